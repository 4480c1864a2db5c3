#include "plsql/debug_target.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "db/connection.h"
#include "db/statement_event.h"
#include "plsql/debug_statement.h"
#include "plsql/debugger_sql.h"

kxDebugee::kxDebugee(kxConnection* current, wxString& debug_id, wxEvtHandler* handler)
    : wxThread(wxTHREAD_JOINABLE)
{
    if (Create() != wxTHREAD_NO_ERROR)
        wxLogError(wxGetTranslation("Can't create download thread!"));
    ready = true;
    stop = false;
    notify = handler;
    try {
        session = new kxConnection(*current);
        std::vector<kxWValue> none;
        session->execute(SQLServerOutputOn, none);
        session->execute(SQLDebugEnable, none);
        DebugStatement st(*session, SQLDebugInit);
        st.OutText(L":f2", 201);
        st.Execute();
        debug_id = st.Text(L":f2");
    } catch (const kxConnection::exception& e) {
        ready = false;
        PostError(wxGetTranslation("%s Initail Debug Session failed: %s"), e, e.GetPosition(), e.line(), e.pos());
    }
    wake = new wxCondition(lock);
}

kxDebugee::~kxDebugee()
{
    if (session) {
        session->Disconnect();
        delete session;
    }
    delete wake;
}

void kxDebugee::PostError(const wxString& format, const wxString& message, int position, int line, int column)
{
    wxEvtHandler* to = notify;
    if (!to)
        return;
    kxStatementEvent event(kxEVT_STATEMENT, static_cast<int>(GetId()));
    event.SetStatementStatus(STATEMENT_ERROR);
    event.SetMessage(wxString::Format(format, wxDateTime::Now().FormatISOTime(), message));
    event.SetErrorOffset(position);
    event.SetCurrentLine(0);
    event.SetErrorLine(line);
    event.SetErrorPos(column);
    if (session)
        event.SetDbAlias(session->GetDisplayName());
    to->AddPendingEvent(event);
}

void kxDebugee::SetSQL(const wxString& block)
{
    wxMutexLocker guard(lock);
    pending_sql = block;
    handed = true;
    busy = true;
    wake->Signal();
}

void kxDebugee::SetAbort()
{
    wxMutexLocker guard(lock);
    stop = true;
    wake->Signal();
}

bool kxDebugee::IsSQLExists()
{
    return busy;
}

bool kxDebugee::WaitIdle(int ms)
{
    for (int waited = 0; busy && waited < ms; waited += 5)
        wxMilliSleep(5);
    return !busy;
}

wxThread::ExitCode kxDebugee::Entry()
{
    while (!TestDestroy()) {
        wxString block;
        {
            wxMutexLocker guard(lock);
            if (stop)
                break;
            if (pending_sql.empty())
                wake->Wait();
            if (stop)
                break;
            if (pending_sql.empty())
                continue;
            block = pending_sql;
            handed = false;
        }
        // The lock is free while the block runs: a stop request is taken
        // at once, even from a run that never comes back by itself.
        try {
            std::vector<kxWValue> none;
            session->execute(block, none);
        } catch (const kxConnection::exception& e) {
            PostError(wxGetTranslation("%s Debugee::Target session: %s"), e, e.GetPosition(), e.line(), e.pos());
            if (session->GetVersion() < 11 && e.GetCode() == 6550) {
                try {
                    std::vector<kxWValue> none;
                    session->execute(SQLInvalidHint, none);
                } catch (const kxConnection::exception&) {
                    // Only a hint: its failure changes nothing.
                }
            }
        }
        wxMutexLocker guard(lock);
        // A block handed meanwhile runs next.
        if (!handed) {
            pending_sql.clear();
            busy = false;
        }
    }
    return 0;
}

bool kxDebugee::EndRun(int ms)
{
    if (!busy)
        return true;
    // A cancel ends a run that still executes; one held where the server
    // does not take cancels (waiting for a debugger that has gone) ends
    // when its connection is cut.
    if (session)
        session->cancelAll();
    if (WaitIdle(ms / 2))
        return true;
    if (session)
        session->sever();
    return WaitIdle(ms / 2);
}

void kxDebugee::OnExit()
{
    // The condition goes with the object (its destructor), which outlives
    // the thread's run.
}
