/*
 * Counts the transaction ends of each session under its address and passes them on to the
 * registered watchers. Ended raises the count first, then calls the watchers with the new number.
 * A session without an entry reads as 0.
 */
#include "db/transaction_watch.h"

#include <map>

#include "db/watch_registry.h"

namespace transaction_watch {
namespace {

WatchRegistry<Watcher>& Get()
{
    // Never destroyed: a session may commit while static objects go at exit.
    static auto* registry = new WatchRegistry<Watcher>;
    return *registry;
}

}  // namespace

void Watch(Watcher watcher)
{
    Get().Add(std::move(watcher));
}

namespace {

struct Counts {
    wxMutex lock;
    std::map<const kxConnection*, unsigned long> ends;
};

Counts& TheCounts()
{
    static auto* counts = new Counts;
    return *counts;
}

}  // namespace

unsigned long Number(const kxConnection& session)
{
    Counts& c = TheCounts();
    wxMutexLocker lock(c.lock);
    const auto it = c.ends.find(&session);
    return it == c.ends.end() ? 0 : it->second;
}

void Ended(kxConnection& session, TransactionEnd end)
{
    unsigned long number = 0;
    {
        Counts& c = TheCounts();
        wxMutexLocker lock(c.lock);
        number = ++c.ends[&session];
    }
    // The count's lock is released by now, so a watcher can call Number without deadlocking.
    for (Watcher& w : Get().Snapshot())
        w(session, end, number);
}

void Forget(const kxConnection& session)
{
    Counts& c = TheCounts();
    wxMutexLocker lock(c.lock);
    // A later session at the same address would otherwise inherit the count.
    c.ends.erase(&session);
}

}  // namespace transaction_watch
