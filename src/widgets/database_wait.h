#pragma once
// Database calls that a window command makes and that the server may hold
// (a lock another session keeps, a long DDL): they run on a thread of their
// own. A call that ends at once is simply waited for; after that the window
// thread goes back to its events, so the windows paint while the user's
// input to them is held back, and after a short delay a small modal box
// centred on the command's window offers Cancel, which asks the server to
// break the call: the call then fails with the server's error (ORA-01013),
// and that error reaches the caller as any other.
#include <wx/string.h>

#include <functional>

class kxConnection;
class wxWindow;

namespace database_wait {

// Runs `work` and returns when it has ended, with its exception rethrown on
// the calling thread. `work` may use `session` (and values the caller owns),
// nothing of a window. Off the window thread, or without an application,
// it simply runs `work`.
void Run(wxWindow* parent, kxConnection& session, const std::function<void()>& work);

// Runs one statement as written, with no binds, through Run.
void Execute(wxWindow* parent, kxConnection& session, const wxString& sql);

// How long a call runs before the box shows, in milliseconds (tests shorten
// or lengthen it).
int Delay();
void SetDelay(int milliseconds);

// The box of the call waiting now, once it shows in its place (null when
// none shows): tests press its Cancel.
wxWindow* ShownBox();

}  // namespace database_wait
