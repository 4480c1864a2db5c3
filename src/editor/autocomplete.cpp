/*
 * Looks up a table's column names on a background thread and lets the caller wait a limited time
 * for them. LookUpColumns asks the column cache first, then queues a request with the producer;
 * the producer's thread runs the queries and stores the list in the cache. A short-lived consumer
 * thread waits on the cache and wakes the caller when the list is there. Session changes reach the
 * producers through a registry, which makes a running lookup stop before the session is given up.
 * The registry's lock is taken before a producer's mutex, never after it.
 */
#include "editor/autocomplete.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <chrono>
#include <set>

#include "db/connection.h"
#include "db/query.h"
#include "editor/column_cache.h"

namespace {

const char* const kObjectCheckSql =
    "SELECT object_type FROM SYS.ALL_OBJECTS WHERE owner = :F1<CHAR[13]> AND OBJECT_NAME = "
    ":name<CHAR[31]>";
const char* const kSynonymTargetSql =
    "select table_owner,table_name from all_synonyms where OWNER = :F1<CHAR[13]> AND "
    "SYNONYM_NAME = :F2<CHAR[31>";
const char* const kColumnsSql =
    "SELECT COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS WHERE OWNER = :F1<CHAR[35]> AND TABLE_NAME = "
    ":F2<CHAR[35]> order by COLUMN_NAME";

// Starts a joinable thread; logs and answers false when it cannot.
bool StartThread(wxThread& thread)
{
    // A false answer leaves no running thread, so callers keep it in m_running and join only a
    // thread that runs.
    if (thread.Create() != wxTHREAD_NO_ERROR) {
        wxLogError(_("Can't create download thread!"));
        return false;
    }
    if (thread.Run() != wxTHREAD_NO_ERROR) {
        wxLogError(_("Can't start download thread!"));
        return false;
    }
    return true;
}

}  // namespace

// Every live producer, for the session watcher to find those of a session.
struct ProducerRegistry {
    // Guards `producers`, and is held during the calls into them.
    wxMutex lock;
    std::set<kxAutoCompleteProducer*> producers;

    static ProducerRegistry& Get()
    {
        // Made on first use and never deleted, so it outlives the producers; the session watcher
        // is registered once along with it.
        static ProducerRegistry* registry = [] {
            auto* r = new ProducerRegistry;
            session_watch::Watch([](kxConnection& session, SessionChange change) {
                Get().OnSessionChange(session, change);
            });
            return r;
        }();
        return *registry;
    }

    void OnSessionChange(kxConnection& session, SessionChange change)
    {
        {
            // A producer's destructor needs this lock to remove itself, so none can vanish while
            // the loop calls it.
            wxMutexLocker hold(lock);
            for (kxAutoCompleteProducer* p : producers)
                p->OnSessionChange(session, change);
        }
        // Only now no producer can store for the session any more.
        if (change == SessionChange::Ending)
            kxColumnCache::Instance().Forget(&session);
    }
};

// ---- producer ---------------------------------------------------------------

kxAutoCompleteProducer::kxAutoCompleteProducer(kxConnection* session)
    : wxThread(wxTHREAD_JOINABLE),
      m_condition(new wxCondition(m_mutex)),
      m_idle(new wxCondition(m_mutex)),
      m_session(session)
{
    // Registered before the thread starts, so no session change is missed once lookups can run.
    ProducerRegistry& registry = ProducerRegistry::Get();
    {
        wxMutexLocker hold(registry.lock);
        registry.producers.insert(this);
    }
    if (session)
        m_running = StartThread(*this);
}

kxAutoCompleteProducer::~kxAutoCompleteProducer()
{
    {
        // Leaving the registry comes first: after that no session change can reach an object that
        // is being taken down. The lock is released before the join, so other producers are not
        // held up by it.
        ProducerRegistry& registry = ProducerRegistry::Get();
        wxMutexLocker hold(registry.lock);
        registry.producers.erase(this);
    }
    ForceExit();
    // The thread uses the members, so they may only go once it has ended.
    if (m_running)
        Wait();
}

// Queues a lookup unless the same pair is waiting already. A request the thread has taken is no
// longer in the queue, so asking again during its lookup queues it once more.
void kxAutoCompleteProducer::SetObjects(const wxString& owner, const wxString& object)
{
    wxMutexLocker lock(m_mutex);
    const std::pair<wxString, wxString> request(owner, object);
    for (const auto& waiting : m_requests)
        if (waiting == request)
            return;
    m_requests.push_back(request);
    m_condition->Signal();
}

void kxAutoCompleteProducer::ForceExit()
{
    wxMutexLocker lock(m_mutex);
    // Set under the mutex, so the thread cannot miss it between testing the flag and going to
    // sleep.
    m_exit = true;
    m_condition->Signal();
}

kxConnection* kxAutoCompleteProducer::GetSession() const
{
    wxMutexLocker lock(m_mutex);
    return m_session;
}

bool kxAutoCompleteProducer::IsBusy() const
{
    wxMutexLocker lock(m_mutex);
    // The flag covers the request that has left the queue but is not finished.
    return m_busy || !m_requests.empty();
}

// A reconnect lets the thread go on; an ending session is dropped together with its requests. Any
// other change suspends the thread but keeps the queue, so the waiting requests run after a
// reconnect. Except for a reconnect, it returns only when no lookup uses the session.
void kxAutoCompleteProducer::OnSessionChange(kxConnection& session, SessionChange change)
{
    wxMutexLocker lock(m_mutex);
    if (m_session != &session)
        return;
    if (change == SessionChange::Reconnected) {
        m_suspended = false;
        m_condition->Signal();
        return;
    }
    if (change == SessionChange::Ending) {
        m_session = nullptr;
        m_requests.clear();
    } else {
        m_suspended = true;
    }
    if (m_busy) {
        // A lookup may wait for a slow server: break its statement, then
        // wait until the thread has put the session down.
        m_cancel = true;
        session.cancelAll();
        // Wait releases m_mutex while it sleeps; otherwise Entry could not take it to clear
        // m_busy.
        while (m_busy)
            m_idle->Wait();
    }
}

wxThread::ExitCode kxAutoCompleteProducer::Entry()
{
    for (;;) {
        wxString owner, object;
        kxConnection* session = nullptr;
        {
            wxMutexLocker lock(m_mutex);
            // Tested again after every wake-up, since a signal may come for a new request, a
            // reconnect or the exit. The exit wins over requests still queued.
            while (!m_exit && (m_requests.empty() || !m_session || m_suspended))
                m_condition->Wait();
            if (m_exit)
                break;
            owner = m_requests.front().first;
            object = m_requests.front().second;
            m_requests.pop_front();
            session = m_session;
            // Set in the same locked step that takes the session, so OnSessionChange sees either a
            // thread that has not taken it or one it must wait for.
            m_busy = true;
            // A cancel meant for an earlier lookup must not stop this one.
            m_cancel = false;
        }
        // Runs without the mutex, so new requests and session changes need not wait for the
        // database.
        Lookup(*session, owner, object);
        wxMutexLocker lock(m_mutex);
        m_busy = false;
        m_idle->Broadcast();
    }
    return nullptr;
}

// Fills in the owner of a name typed without one and may replace `object` as well. The session
// user's own objects come first, then PUBLIC. A public synonym EMP for HR.EMPLOYEES turns the pair
// into HR and EMPLOYEES. `owner` must come in empty, because an owner still empty at the end means
// not found.
bool kxAutoCompleteProducer::ResolveOwner(kxConnection& session, wxString& owner, wxString& object)
{
    {
        kxValueList values{kxWValue(session.GetUser().Upper()), kxWValue(object)};
        kxQuery check(&session, kObjectCheckSql, values);
        if (!check.eof()) {
            owner = session.GetUser().Upper();
            return true;
        }
    }
    kxValueList values{kxWValue(wxString("PUBLIC")), kxWValue(object)};
    kxQuery check(&session, kObjectCheckSql, values);
    while (!Stopping() && !check.eof()) {
        const wxString type = check.readValue();
        if (type != "SYNONYM") {
            owner = "PUBLIC";
            continue;
        }
        kxValueList names{kxWValue(wxString("PUBLIC")), kxWValue(object)};
        kxQuery target(&session, kSynonymTargetSql, names);
        while (!Stopping() && !target.eof()) {
            // The values are read in the order of the select list, owner first and then table
            // name.
            owner = target.readValue();
            object = target.readValue();
        }
    }
    return !owner.empty() && !Stopping();
}

void kxAutoCompleteProducer::Lookup(kxConnection& session, const wxString& requestedOwner,
                                    const wxString& requestedObject)
{
    // Works on copies, since ResolveOwner may change both names and the requested ones are needed
    // again for the second cache key.
    wxString owner = requestedOwner;
    wxString object = requestedObject;
    try {
        if (owner.empty() && !ResolveOwner(session, owner, object))
            return;
        kxValueList values{kxWValue(owner), kxWValue(object)};
        kxQuery columns(&session, kColumnsSql, values);
        wxString text;
        // Columns ID and NAME become "id name": lower case, parted by single spaces, with none at
        // the end.
        while (!Stopping() && !columns.eof()) {
            text += wxString(columns.readValue());
            text += ' ';
        }
        // A list cut short is not the table's list.
        if (Stopping())
            return;
        text.Trim(true);
        text.MakeLower();
        // An empty result is not stored, so a later request asks the database again.
        if (text.empty())
            return;
        kxColumnCache& cache = kxColumnCache::Instance();
        cache.Store(&session, kxColumnCache::Key(owner, object), text);
        // A name typed without owner is found again under what it stood
        // for in this session, never under another owner's table.
        if (requestedOwner.empty())
            cache.Store(&session, kxColumnCache::Key(wxString(), requestedObject), text);
    } catch (...) {
        // Unknown names, busy sessions and database errors only mean no
        // list: the editor's wait ends with its delay.
    }
}

// ---- consumer ---------------------------------------------------------------

kxAutoCompleteConsumer::kxAutoCompleteConsumer(wxMutex* mutex, wxCondition* condition,
                                               const kxConnection* session, const wxString& key,
                                               long timeoutMs)
    : wxThread(wxTHREAD_JOINABLE),
      m_mutex(mutex),
      m_condition(condition),
      m_session(session),
      m_key(key),
      m_timeoutMs(timeoutMs)
{
    m_running = StartThread(*this);
}

kxAutoCompleteConsumer::~kxAutoCompleteConsumer()
{
    Stop();
}

// May be called more than once; the destructor calls it too, and after the first join it does
// nothing.
void kxAutoCompleteConsumer::Stop()
{
    if (!m_running)
        return;
    // Set before Wake, so that the woken thread finds it.
    m_stop = true;
    kxColumnCache::Instance().Wake();
    Wait();
    m_running = false;
}

wxThread::ExitCode kxAutoCompleteConsumer::Entry()
{
    // After a timeout or a stop there is nothing to announce; the waiting caller has a deadline of
    // its own.
    if (!kxColumnCache::Instance().WaitFor(m_session, m_key, m_stop, m_timeoutMs) || m_stop)
        return nullptr;
    // LookUpColumns holds this mutex until it sleeps, so the broadcast cannot come before its
    // wait.
    wxMutexLocker lock(*m_mutex);
    m_condition->Broadcast();
    return nullptr;
}

// ---- the editor's wait ----------------------------------------------------------

namespace autocomplete {

wxMutex& WaitMutex()
{
    static wxMutex* mutex = new wxMutex;
    return *mutex;
}

wxCondition& WaitCondition()
{
    // Bound to WaitMutex, which a caller must hold when it waits on this condition. Neither object
    // is ever deleted.
    static wxCondition* condition = new wxCondition(WaitMutex());
    return *condition;
}

// Gives the columns as one text, or an empty one when there is no session or table, or when the
// delay runs out. A list that comes too late still reaches the cache for the next call. The
// session pointer serves only as part of the cache key here and is not followed.
wxString LookUpColumns(kxAutoCompleteProducer* producer, const wxString& owner,
                       const wxString& table, long delayMs)
{
    kxConnection* session = producer ? producer->GetSession() : nullptr;
    if (!session || table.empty())
        return wxString();
    kxColumnCache& cache = kxColumnCache::Instance();
    const wxString key = kxColumnCache::Key(owner, table);
    wxString columns;
    if (cache.Find(session, key, &columns))
        return columns;

    producer->SetObjects(owner, table);
    WaitCondition();  // made before the lock is taken
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the delay right when the system time is changed.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(delayMs);
    std::unique_ptr<kxAutoCompleteConsumer> consumer;
    {
        // Held from before the consumer starts until the wait begins, so its
        // signal can only come while this thread waits.
        wxMutexLocker lock(WaitMutex());
        consumer.reset(new kxAutoCompleteConsumer(&WaitMutex(), &WaitCondition(), session, key,
                                                  delayMs));
        // The cache decides, not the signal: a list stored before the first wait is found at once,
        // and a wake-up without one leads to another wait. With a delay of 500 ms and a wake-up
        // after 200, the next wait lasts at most 300.
        while (!cache.Find(session, key, &columns)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - Clock::now())
                                  .count();
            // Leaves before the cast below, where a negative rest would become a huge unsigned
            // wait.
            if (left <= 0)
                break;
            WaitCondition().WaitTimeout(static_cast<unsigned long>(left));
        }
    }
    // Joined without the lock: a consumer about to signal needs it.
    consumer->Stop();
    return columns;
}

}  // namespace autocomplete
