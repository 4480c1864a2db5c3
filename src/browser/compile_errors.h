#pragma once
// How one row of the catalog's compile errors reads in the Output pane.
#include <wx/arrstr.h>
#include <wx/string.h>

// The lines of error number `count`: "[count]: Error(line,position): text",
// one per non-empty line of the message; warnings say so.
wxArrayString CompileErrorLines(int count, const wxString& line, const wxString& position,
                                const wxString& text, bool warning);
