#pragma once
// A process-wide list of callbacks that any thread may add to and tell.
#include <wx/thread.h>

#include <utility>
#include <vector>

template <typename Watcher>
class WatchRegistry {
public:
    void Add(Watcher watcher)
    {
        wxMutexLocker lock(m_lock);
        m_watchers.push_back(std::move(watcher));
    }

    // A copy, so that the watchers run without the lock held: a watcher may
    // wait for another thread that is about to tell the same list.
    std::vector<Watcher> Snapshot()
    {
        wxMutexLocker lock(m_lock);
        return m_watchers;
    }

private:
    wxMutex m_lock;
    std::vector<Watcher> m_watchers;
};
