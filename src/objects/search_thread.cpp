/*
 * Runs a list of SQL statements in order on a worker thread and keeps their rows as strings, one
 * row set per statement. The owner calls Start, waits for the event that Entry queues to the
 * panel, then fetches the result with TakeRows. The mutex guards the state flags and the finished
 * rows, which both threads touch; rows still being collected stay local to Entry.
 */
#include "objects/search_thread.h"

#include <wx/log.h>
#include <wx/translation.h>

#include "core/panel_base.h"
#include "db/connection.h"
#include "db/statement_event.h"

namespace {

std::vector<kxSearchThread::Statement> Plain(const wxArrayString& texts)
{
    std::vector<kxSearchThread::Statement> out;
    for (const wxString& sql : texts)
        out.push_back({sql, {}});
    return out;
}

}  // namespace

kxSearchThread::kxSearchThread(kxPanelBase* panel, kxConnection* connection,
                               wxArrayString& statements)
    : kxSearchThread(panel, connection, Plain(statements))
{
}

kxSearchThread::kxSearchThread(kxPanelBase* panel, kxConnection* connection,
                               std::vector<Statement> statements)
    : wxThread(wxTHREAD_JOINABLE), m_panel(panel), m_connection(connection),
      m_sqls(std::move(statements))
{
}

kxSearchThread::~kxSearchThread()
{
    bool started;
    {
        wxMutexLocker hold(m_lock);
        started = m_started;
    }
    // The lock must be released by now: CancelExecute takes it itself, and Entry needs it to
    // finish while Wait blocks.
    if (started) {
        CancelExecute();
        Wait();
    }
}

bool kxSearchThread::Start()
{
    if (Create() != wxTHREAD_NO_ERROR) {
        wxLogError(_("Can't create search thread!"));
        return false;
    }
    {
        // Set before Run, because a short run could end first and its m_running = false would then
        // be overwritten.
        wxMutexLocker hold(m_lock);
        m_started = m_running = true;
    }
    if (Run() != wxTHREAD_NO_ERROR) {
        wxMutexLocker hold(m_lock);
        m_started = m_running = false;
        wxLogError(_("Can't run thread!"));
        return false;
    }
    return true;
}

void kxSearchThread::CancelExecute()
{
    // Held across cancelAll, so Entry cannot mark the statement as finished in the meantime.
    wxMutexLocker hold(m_lock);
    m_cancelled = true;
    // Only a statement of this run is broken: once it has returned the
    // session may already serve someone else.
    if (m_executing && m_connection)
        m_connection->cancelAll();
}

bool kxSearchThread::IsRunning() const
{
    wxMutexLocker hold(m_lock);
    return m_running;
}

std::vector<kxSearchThread::Rows> kxSearchThread::TakeRows()
{
    wxMutexLocker hold(m_lock);
    // The result is also empty on a second call, since the rows are moved out.
    if (m_running)
        return {};
    return std::move(m_rows);
}

wxThread::ExitCode kxSearchThread::Entry()
{
    kxStatementEvent event(kxEVT_STATEMENT, int(GetId()));
    std::vector<Rows> results;
    try {
        if (!m_connection)
            throw kxConnection::exception(wxS("Not connected"), -1);
        for (Statement& statement : m_sqls) {
            {
                // Test and flag share one lock: a cancel is either seen here or finds m_executing
                // set. One that arrives between two statements thus keeps the second from
                // starting.
                wxMutexLocker hold(m_lock);
                if (m_cancelled)
                    throw kxConnection::exception(
                        wxS("ORA-01013: user requested cancel of current operation"), -1);
                m_executing = true;
            }
            Rows rows;
            {
                kxQuery query(m_connection, statement.sql, statement.binds);
                const int columns = query.columns();
                while (!query.eof()) {
                    std::vector<wxString> row;
                    row.reserve(columns);
                    for (int i = 0; i < columns; ++i)
                        row.push_back(wxString(query.readValue()));
                    rows.push_back(std::move(row));
                }
            }
            {
                wxMutexLocker hold(m_lock);
                m_executing = false;
            }
            // A statement without rows adds an empty set, so results[i] belongs to statement i.
            results.push_back(std::move(rows));
        }
        event.SetStatementStatus(STATEMENT_FINISHED);
    } catch (const wxString& error) {
        {
            wxMutexLocker hold(m_lock);
            m_executing = false;
        }
        // A failed run hands over nothing.
        results.clear();
        event.SetStatementStatus(STATEMENT_ERROR);
        event.SetMessage(error);
    }
    {
        // Rows and flag are published before the event is queued: a panel reacting at once would
        // otherwise find m_running still true and get nothing from TakeRows.
        wxMutexLocker hold(m_lock);
        m_rows = std::move(results);
        m_running = false;
    }
    if (m_panel)
        wxQueueEvent(m_panel, event.Clone());
    return 0;
}
