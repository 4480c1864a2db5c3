#pragma once
// The frame's "Open Object at Cursor" and "Describe Object at Cursor": the
// name under the caret of the current editor ([owner.]name, or
// owner.package.procedure) found in the catalog and opened in its editor
// tab or added to the session's Describe pane.
#include <wx/string.h>

class TextCtrl;
class kxConnection;
class kxDescribe;
class wxWindow;

// The characters of a name under the caret: an owner, a point and a name
// count as one word.
extern const char* const kObjectWordChars;

// The word at the caret read with those characters, upper-cased; the
// editor's own word characters are kept. Empty without an editor or word.
wxString ObjectWordAtCursor(TextCtrl* editor);

// Where a word leads: the owner and name found, or an empty owner with the
// text of the information line that says so (empty for no line).
struct ObjectLookup {
    wxString owner;
    wxString name;
    wxString missing;
};

// Open: an owner that is no user is the object's name instead; owner,
// package and procedure find the package. Without an owner the session's
// user owns it, else a public synonym of that name.
ObjectLookup FindObjectToOpen(kxConnection& session, const wxString& word);
// Describe: the text before the first point is the owner; without one the
// session's user owns it, else a public synonym, which leads to its target.
ObjectLookup FindObjectToDescribe(kxConnection& session, const wxString& word);

// The Describe pane of the frame's current session ("Describe : " and its
// display name), made on first use; null without a session.
kxDescribe* DescribePane(wxWindow* frame);
// Adds owner.name to that pane and shows it; the schema tree's Describe.
void DescribeObj(wxWindow* frame, const wxString& owner, const wxString& name);

void OpenObjectAtCursor(wxWindow* frame);
void DescribeObjectAtCursor(wxWindow* frame);
