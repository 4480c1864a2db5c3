/*
 * Runs a worksheet's script on its own thread. Entry feeds the lines to a command parser, which
 * hands each completed statement back to ExecuteSQL through the performer; that runs it on the
 * session and posts a started event, then one done or error event. The queries of SELECTs gather
 * in m_results until the owner takes them after the thread has ended. Two atomic flags stop a run:
 * m_running ends the feeding of lines, m_cancelled also keeps later statements from running.
 */
#include "worksheet/run_thread.h"

#include <wx/event.h>
#include <wx/log.h>

#include <chrono>

#include "db/connection.h"
#include "db/query.h"
#include "db/sql_parse.h"
#include "db/statement_event.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never goes back, so a change of the system time during a run cannot spoil the
// result.
double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// `editable` is what the run asked for, `updatable` what came of it; a run that did not ask gets
// no suffix. Number 3 after 1.234 seconds, asked for but not updatable, reads "[3]: Statement
// process in 1.23 sec (NOT Updateable)".
wxString SelectDoneMessage(int number, double seconds, bool editable, bool updatable)
{
    if (!editable)
        return wxString::Format("[%d]: Statement process in %.2f sec", number, seconds);
    return wxString::Format(updatable ? "[%d]: Statement process in %.2f sec (Updateable)"
                                      : "[%d]: Statement process in %.2f sec (NOT Updateable)",
                            number, seconds);
}

// A PL/SQL block reports no row count. Every type other than insert and update reads "deleted", so
// callers pass only the four types ExecuteSQL sends here.
wxString DmlDoneMessage(int number, int sqlType, unsigned rows, double seconds)
{
    if (sqlType == sqlPlSqlBlock)
        return OtherDoneMessage(number, seconds);
    const char* verb = sqlType == sqlInsert ? "inserted" : sqlType == sqlUpdate ? "updated" : "deleted";
    return wxString::Format("[%i]: %i row(s) %s in %.2f sec", number, static_cast<int>(rows), verb,
                            seconds);
}

wxString OtherDoneMessage(int number, double seconds)
{
    return wxString::Format("[%i]: Statement process in %.2f sec", number, seconds);
}

wxString WarningDoneMessage(int number, double seconds, const wxString& warning)
{
    if (warning.empty())
        return OtherDoneMessage(number, seconds);
    return OtherDoneMessage(number, seconds) + "\nWarning : " + warning;
}

// The pairs come in the order ScanBindNames gives the names. Values for names the statement does
// not use are left out, so one map serves the whole script.
std::vector<std::pair<wxString, wxString>> BindsFor(const wxString& statement,
                                                     const MapParameters& values)
{
    std::vector<std::pair<wxString, wxString>> binds;
    for (const wxString& name : ScanBindNames(statement)) {
        auto it = values.find(name);
        binds.emplace_back(name, it == values.end() ? wxString() : it->second);
    }
    return binds;
}

kxThread::kxThread(wxEvtHandler* target, kxConnection* connection, RunScript script,
                   const MapParameters& values, const RunSettings& settings)
    : wxThread(wxTHREAD_JOINABLE),
      m_target(target),
      m_connection(connection),
      m_script(std::move(script)),
      m_values(values),
      m_settings(settings)
{
    // Create does not start the thread; the owner does. The thread has to exist before its
    // priority can be set, and 50 is the middle of the 0 to 100 scale.
    if (Create() != wxTHREAD_NO_ERROR)
        wxLogError("Can't create download thread!");
    else
        SetPriority(50);
}

kxThread::~kxThread()
{
    // Queries nobody took (the run was abandoned) die with the run.
    for (kxQuery* query : m_results)
        delete query;
}

// The queue owns a heap copy, so the caller may go on changing its event and post it again, as
// ExecuteSQL does for start and end.
void kxThread::Post(const kxStatementEvent& event)
{
    wxQueueEvent(m_target, event.Clone());
}

void kxThread::CancelExecute()
{
    if (!m_running)
        return;
    std::lock_guard<std::mutex> lock(m_cancelLock);
    // Set before the session's call is broken: the exception this raises in ExecuteSQL must find
    // the flag, or a rewritten SELECT would be tried again in its plain form.
    m_cancelled = true;
    m_running = false;
    if (m_connection)
        m_connection->cancelAll();
}

std::vector<kxQuery*> kxThread::TakeResults()
{
    // The swap empties m_results, so the destructor does not delete what the caller now owns, and
    // a second call returns nothing.
    std::vector<kxQuery*> taken;
    taken.swap(m_results);
    return taken;
}

wxThread::ExitCode kxThread::Entry()
{
    const Clock::time_point start = Clock::now();
    kxStatementEvent scriptEvent(kxEVT_STATEMENT, static_cast<int>(GetId()));
    if (m_connection)
        scriptEvent.SetDbAlias(m_connection->GetDisplayName());
    m_counter = 0;

    CommandPerformerImpl performer(*this);
    CommandParser parser(performer, false);
    // The first callback is asked whether to go on: a cancel, a stop on error or a deleted thread
    // ends the feeding.
    RunScriptLines(
        parser, m_script.lines, m_script.firstLine,
        [this] { return m_running && !TestDestroy(); },
        [&](const wxString& message, int line) {
            scriptEvent.SetStatementStatus(STATEMENT_ERROR);
            scriptEvent.SetMessage(message);
            scriptEvent.SetErrorLine(line);
            scriptEvent.SetCurrentLine(line);
            Post(scriptEvent);
        });

    // Written before the finished event goes out, so the figures are complete when it arrives.
    m_timings.totalSeconds = SecondsSince(start);
    m_timings.statements = m_counter;
    scriptEvent.SetStatementStatus(STATEMENT_FINISHED);
    Post(scriptEvent);
    {
        std::lock_guard<std::mutex> lock(m_cancelLock);
        m_running = false;
    }
    return 0;
}

void kxThread::ExecuteSQL(const wxString& sql, int line)
{
    // Once the user pressed Stop, nothing more of the script runs, not even
    // a statement the end of input completes.
    if (m_cancelled)
        return;
    // Counted before the statement runs: the first is [1], and a failed one keeps its number.
    ++m_counter;
    kxStatementEvent event(kxEVT_STATEMENT, static_cast<int>(GetId()));
    if (m_connection)
        event.SetDbAlias(m_connection->GetDisplayName());
    const Clock::time_point start = Clock::now();
    event.SetStatementStatus(STATEMENT_STARTED);
    event.SetCurrentLine(line);
    Post(event);

    const bool editable = m_settings.editable;
    try {
        // The values travel as real bind variables: the statement reaches the
        // server exactly as the user typed it.
        const kxNamedTexts binds = BindsFor(sql, m_values);
        const SQLType type = kxSqlParse::GetStatementType(sql);
        event.SetSqlType(type);
        if (!m_connection)
            throw NotConnectedException();
        // For a rewritten SELECT that fails and then runs in its plain form, the time holds both
        // tries. A statement that ends in an exception adds nothing to databaseSeconds.
        Clock::time_point dbStart = Clock::now();
        if (type == sqlSelect) {
            bool updatable = false;
            kxQuery* query = nullptr;
            wxString rewritten;
            if (editable && kxSqlParse::Modify_SQL(sql, rewritten)) {
                try {
                    query = new kxQuery(m_connection, rewritten, binds, m_settings.fetchSize);
                    updatable = true;
                } catch (const kxConnection::exception&) {
                    // The plain statement runs instead, read-only; unless
                    // the user stopped the run.
                    if (m_cancelled)
                        throw;
                }
            }
            if (!query)
                query = new kxQuery(m_connection, sql, binds, m_settings.fetchSize);
            m_timings.databaseSeconds += SecondsSince(dbStart);
            query->m_editable = updatable;
            m_results.push_back(query);
            event.SetMessage(SelectDoneMessage(m_counter, SecondsSince(start), editable, updatable));
        } else if (type == sqlInsert || type == sqlUpdate || type == sqlDelete ||
                   type == sqlPlSqlBlock) {
            kxQuery query(m_connection, sql, binds, m_connection->GetFetchSize());
            const unsigned rows = query.rowsProcessed();
            m_timings.databaseSeconds += SecondsSince(dbStart);
            event.SetMessage(DmlDoneMessage(m_counter, type, rows, SecondsSince(start)));
        } else {
            std::vector<kxWValue> none;
            // A warning of this call is a new last error of the thread: one
            // left over from an earlier call is still the same object.
            OCI_Error* earlier = OCI_GetLastError();
            m_connection->execute(sql, none);
            OCI_Error* last = OCI_GetLastError();
            wxString warning;
            if (last && last != earlier && OCI_ErrorGetType(last) == OCI_ERR_WARNING)
                warning = wxString(OCI_ErrorGetString(last));
            m_timings.databaseSeconds += SecondsSince(dbStart);
            event.SetMessage(WarningDoneMessage(m_counter, SecondsSince(start), warning));
            // Done, with the warning's number: the worksheet marks the line.
            long code = 0;
            // For a text beginning with ORA-24344, Mid(4, 5) gives 24344; if no number can be read
            // there, no code is set.
            if (warning.StartsWith("ORA-") && warning.Mid(4, 5).ToLong(&code))
                event.SetErrorCode(static_cast<int>(code));
        }
        event.SetStatementStatus(STATEMENT_DONE);
    } catch (const kxConnection::exception& e) {
        // Ends the feeding of lines but leaves m_cancelled false, so IsCancelled tells a user's
        // stop from a stop on error.
        if (m_settings.stopOnError)
            m_running = false;
        event.SetStatementStatus(STATEMENT_ERROR);
        event.SetMessage(wxString::Format("ERROR : %s", wxString(e)));
        event.SetErrorOffset(e.GetPosition());
        event.SetErrorLine(e.line());
        event.SetErrorCode(e.GetCode());
        event.SetErrorPos(e.pos());
    } catch (...) {
        if (m_settings.stopOnError)
            m_running = false;
        event.SetStatementStatus(STATEMENT_ERROR);
        event.SetMessage(wxString::Format("Unknow Error : %s", "Statement canceled"));
    }
    Post(event);
}
