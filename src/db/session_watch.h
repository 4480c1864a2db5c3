#pragma once
// Threads that use a session on their own (the column lookup of the editors)
// must let go of it before its client handles are freed. The session tells
// them, on the thread that disconnects, reconnects or deletes it, before it
// touches its handles; a watcher returns only once it no longer uses them.
#include <functional>

class kxConnection;

enum class SessionChange {
    Ending,        // disconnected or deleted: forget the session for good
    Reconnecting,  // its handles are about to be replaced: stop using them
    Reconnected,   // the new handles are ready (also after a failed reconnect)
};

namespace session_watch {

using Watcher = std::function<void(kxConnection& session, SessionChange change)>;

// Watchers stay for the life of the process: register one per kind of
// user, which keeps its own list of what it must let go.
void Watch(Watcher watcher);
void Notify(kxConnection& session, SessionChange change);

}  // namespace session_watch
