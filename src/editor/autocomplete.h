#pragma once
// Column completion after a dot: one producer thread per editor fetches
// column lists from its session's dictionary into the column cache, and a
// consumer thread per missed lookup wakes the waiting editor when the list
// has come. The editor never waits longer than the configured delay.
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <deque>
#include <memory>
#include <utility>

#include "db/session_watch.h"

class kxConnection;

class kxAutoCompleteProducer : public wxThread {
public:
    // Starts the thread; with a null session it does nothing.
    explicit kxAutoCompleteProducer(kxConnection* session);
    // Asks the thread to end and waits for it: a lookup in progress stops
    // after its current row.
    ~kxAutoCompleteProducer() override;

    // Queues a lookup and returns at once; a lookup in progress finishes
    // first. An empty owner means the user's own object or a public synonym.
    void SetObjects(const wxString& owner, const wxString& object);
    void ForceExit();

    // The session it looks up in; null once the session ended.
    kxConnection* GetSession() const;
    // True while a lookup runs or waits to run.
    bool IsBusy() const;

private:
    ExitCode Entry() override;
    void Lookup(kxConnection& session, const wxString& owner, const wxString& object);
    bool ResolveOwner(kxConnection& session, wxString& owner, wxString& object);
    bool Stopping() const { return m_exit || m_cancel; }

    // Called on the thread that disconnects, reconnects or deletes the
    // session; returns once this thread no longer uses it.
    void OnSessionChange(kxConnection& session, SessionChange change);
    friend struct ProducerRegistry;

    std::deque<std::pair<wxString, wxString>> m_requests;  // owner, object
    std::atomic<bool> m_exit{false};
    mutable wxMutex m_mutex;
    std::unique_ptr<wxCondition> m_condition;  // a request or the exit
    std::unique_ptr<wxCondition> m_idle;       // the end of a lookup
    kxConnection* m_session = nullptr;
    bool m_suspended = false;  // while its session reconnects
    bool m_busy = false;       // a lookup uses the session
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};

class kxAutoCompleteConsumer : public wxThread {
public:
    // Starts the thread: it waits at most `timeoutMs` for the entry `key` of
    // `session` and then, under `mutex`, broadcasts `condition`.
    kxAutoCompleteConsumer(wxMutex* mutex, wxCondition* condition, const kxConnection* session,
                           const wxString& key, long timeoutMs);
    ~kxAutoCompleteConsumer() override;

    // Ends the thread without a signal and waits for it.
    void Stop();

private:
    ExitCode Entry() override;

    std::atomic<bool> m_stop{false};
    wxMutex* m_mutex;
    wxCondition* m_condition;
    const kxConnection* m_session;
    wxString m_key;
    long m_timeoutMs;
    bool m_running = false;
};

namespace autocomplete {

// The process-wide mutex and condition at which the editor waits for a
// column list.
wxMutex& WaitMutex();
wxCondition& WaitCondition();

// The dot lookup: the column list of `table` (and `owner`, when written) in
// the producer's session, from the cache or waiting at most `delayMs` for
// the producer; empty when none came in time.
wxString LookUpColumns(kxAutoCompleteProducer* producer, const wxString& owner,
                       const wxString& table, long delayMs);

}  // namespace autocomplete
