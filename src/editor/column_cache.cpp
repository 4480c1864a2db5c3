/*
 * Keeps column lists in one map keyed by session and table key, with a single mutex and condition
 * guarding all access. Store and Wake broadcast under the mutex that WaitFor holds while it
 * checks, so no wake-up can fall between a waiter's check and its sleep.
 */
#include "editor/column_cache.h"

#include <chrono>

kxColumnCache& kxColumnCache::Instance()
{
    // Never destroyed: producer threads may still store while statics go.
    static kxColumnCache* cache = new kxColumnCache;
    return *cache;
}

// The condition is built on m_lock, so m_lock must stay declared before m_changed.
kxColumnCache::kxColumnCache() : m_changed(m_lock) {}

wxString kxColumnCache::Key(const wxString& owner, const wxString& table)
{
    return wxString::Format("%s.%s", owner, table);
}

bool kxColumnCache::Find(const kxConnection* session, const wxString& key, wxString* columns) const
{
    wxMutexLocker lock(m_lock);
    const auto it = m_entries.find({session, key});
    if (it == m_entries.end())
        return false;
    // A null `columns` only asks whether the entry exists; on a miss the caller's string is left
    // untouched.
    if (columns)
        *columns = it->second;
    return true;
}

void kxColumnCache::Store(const kxConnection* session, const wxString& key, const wxString& columns)
{
    wxMutexLocker lock(m_lock);
    m_entries[{session, key}] = columns;
    // Waiters for different keys share this condition, so all are woken and each checks for its
    // own entry.
    m_changed.Broadcast();
}

void kxColumnCache::Forget(const kxConnection* session)
{
    wxMutexLocker lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.first == session)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

bool kxColumnCache::WaitFor(const kxConnection* session, const wxString& key,
                            const std::atomic<bool>& stop, long timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // A fixed deadline keeps broadcasts for other keys from prolonging the wait: after one at 300
    // ms of 1000, about 700 remain.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    wxMutexLocker lock(m_lock);
    for (;;) {
        // Tested before the stop flag and the time, so an entry already present gives true even
        // with a zero timeout.
        if (m_entries.count({session, key}))
            return true;
        if (stop)
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        m_changed.WaitTimeout(static_cast<unsigned long>(left));
    }
}

void kxColumnCache::Wake()
{
    wxMutexLocker lock(m_lock);
    m_changed.Broadcast();
}
