#pragma once
// Starts the outline parse of a unit's text on a thread of its own; the
// PL/SQL editor's parser installs itself here. The thread fills `root` and
// then posts kxStatementEvent status 3 (or -1 with a message) to `notify`.
// False when no parser is installed or the thread could not start.
#include <functional>

#include <wx/string.h>

class wxEvtHandler;
namespace Additions {
class Token;
}

using OutlineParserStarter = std::function<bool(wxEvtHandler* notify, Additions::Token* root,
                                                const wxString& specText, const wxString& bodyText)>;
void SetOutlineParserStarter(OutlineParserStarter starter);
bool StartOutlineParse(wxEvtHandler* notify, Additions::Token* root, const wxString& specText,
                       const wxString& bodyText);

// Frees a token tree, children first.
void FreeTokenTree(Additions::Token* root);
