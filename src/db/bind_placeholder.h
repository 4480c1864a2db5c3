#pragma once
// Typed bind placeholders: ":name<type[size],direction>" in SQL held by the
// program. The annotation tells the statement layer how to bind the value;
// the server only ever sees ":name".
#include <wx/string.h>

#include <vector>

struct BindPlaceholder {
    size_t start = 0;      // index of the colon in the annotated text
    size_t length = 0;     // characters from the colon to the closing ">"
    wxString name;         // the colon and the name, as sent to the server
    wxString type;         // as written; compare without regard to case
    wxString size;         // the digits between the square brackets, may be empty
    wxString direction;    // as written; may be empty

    // "OUT" in any case marks a value the statement returns.
    bool IsOut() const { return direction.CmpNoCase(wxS("OUT")) == 0; }
    // The bracketed size, -1 when none was written.
    int Size() const;
    wxString LowerType() const { return type.Lower(); }
};

// Every placeholder of the text, in text order; each search starts after the
// previous match.
std::vector<BindPlaceholder> FindBindPlaceholders(const wxString& sql);

// The text with each placeholder cut down to its colon and name; everything
// between placeholders stays exactly as written.
wxString ReduceBindPlaceholders(const wxString& sql);
