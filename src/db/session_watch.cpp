#include "db/session_watch.h"

#include <wx/thread.h>

#include <vector>

namespace session_watch {
namespace {

struct Registry {
    wxMutex lock;
    std::vector<Watcher> watchers;
};

Registry& Get()
{
    // Never destroyed: sessions may end while static objects go at exit.
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

void Watch(Watcher watcher)
{
    Registry& r = Get();
    wxMutexLocker lock(r.lock);
    r.watchers.push_back(std::move(watcher));
}

void Notify(kxConnection& session, SessionChange change)
{
    // Called without the lock held: a watcher may wait for its own thread,
    // which must stay free to finish a lookup.
    std::vector<Watcher> watchers;
    {
        Registry& r = Get();
        wxMutexLocker lock(r.lock);
        watchers = r.watchers;
    }
    for (Watcher& w : watchers)
        w(session, change);
}

}  // namespace session_watch
