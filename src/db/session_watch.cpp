#include "db/session_watch.h"

#include <vector>

#include "db/watch_registry.h"

namespace session_watch {
namespace {

WatchRegistry<Watcher>& Get()
{
    // Never destroyed: sessions may end while static objects go at exit.
    static auto* registry = new WatchRegistry<Watcher>;
    return *registry;
}

}  // namespace

void Watch(Watcher watcher)
{
    Get().Add(std::move(watcher));
}

void Notify(kxConnection& session, SessionChange change)
{
    // Called without the lock held: a watcher may wait for its own thread,
    // which must stay free to finish a lookup.
    for (Watcher& w : Get().Snapshot())
        w(session, change);
}

}  // namespace session_watch
