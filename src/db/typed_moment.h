#pragma once
// The value a user's text makes of a DATE or TIMESTAMP cell. The text is
// typed over what the user's formats show, which may hide parts of the
// value: the century of a two-digit year, the seconds, the time of a date
// shown without one. What the text does not carry stays as the cell held it.
#include <wx/string.h>

#include "db/value.h"

// `current` is the cell's value before the change (null or NULL for a new
// one). A text no format reads stays plain text: binding it reports it.
kxWValue TypedDate(const wxString& text, const kxWValue* current);
kxWValue TypedTimestamp(const wxString& text, const kxWValue* current);
