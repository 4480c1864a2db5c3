/*
 * Debugs PL/SQL through a second connection, copied from the current one, which attaches to the
 * target session and sends it breakpoint, continue and value statements. Calls that may wait for
 * the target go through m_calls, which runs them on a worker thread while the window stays alive;
 * short queries run directly on the calling thread through m_kept. ContinueExecution fills a
 * runtime_info, ShowRuntimeResult turns it into stack, status and output, and last_stop keeps the
 * last named unit for later value lookups. The breakpoints list mirrors the server's and is
 * reconciled by SyncBreakpoint after Sync. The connection must outlive both m_calls and m_kept, so
 * teardown order matters.
 */
#include "plsql/debugger_engine.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <memory>

#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "plsql/condition_parser.h"
#include "plsql/condition_pass_block.h"
#include "plsql/debug_access.h"
#include "plsql/debug_broadcast.h"
#include "plsql/debug_dialogs.h"
#include "plsql/debug_session.h"
#include "plsql/debug_statement.h"
#include "plsql/debug_target.h"
#include "plsql/debug_wait.h"
#include "plsql/debugger_pane.h"
#include "plsql/debugger_rules.h"
#include "plsql/debugger_sql.h"

namespace {

// Bounds the loops that run a target to its end: a target that never
// reports the end (a breakpoint in an endless loop) must not hold the
// window for ever.
constexpr int kMaxEndContinues = 200;
// Bounds the steps of Run to Cursor towards a line that is never reached.
constexpr int kMaxCursorSteps = 10000;
// DBMS_DEBUG's reason for a run that has ended.
constexpr int kReasonKnlExit = 25;
// The passes over false conditions one call goes (the server's, at each a
// continue); the caller goes on after.
constexpr int kMaxConditionPasses = 1000;

wxString Now()
{
    return wxDateTime::Now().FormatISOTime();
}

// Messages go to the current session's log, or to the general log when no session is current.
wxString CurrentLogName()
{
    if (kxConnection* s = CurrentSession())
        return s->GetDisplayName();
    return GeneralLogName();
}

// Without a message manager the text is dropped silently.
void OutputError(const wxString& text, const wxString& logName)
{
    if (msgManager)
        msgManager->AppendMsg(Message::Error, text, logName);
}

}  // namespace

// Attaches to the session named by id, or throws with everything it opened closed again.
kxDebuger::kxDebuger(kxConnection* current, const wxString& id, kxDebuggerPanel*)
    : session(nullptr), target_id(id), m_calls(std::make_unique<DebugCallThread>())
{
    session = new kxConnection(*current);
    m_kept = std::make_unique<DebugCalls>(*session);
    // Run calls this on the waiting thread while the worker is still inside a statement, so it
    // must be a call that can reach the session from another thread.
    m_calls->SetBreak([this] { session->cancelAll(); });
    // The target is looked up at every check instead of being captured, so one that has gone
    // meanwhile counts as ended too.
    m_calls->SetTargetEnded([] {
        kxDebugee* target = Debugee();
        return !target || !target->IsSQLExists();
    });
    m_timeout = DebugTimeoutSeconds();
    try {
        // The target wait flag is left off: before a run exists the target has no SQL of its own,
        // and the ended check would break the attach after its grace time.
        m_calls->Run([this] {
            DebugStatement st(*session, SQLAttach);
            st.BindText(L":sess", target_id);
            st.BindInt(L":timeout", m_timeout);
            st.Execute();
        });
    } catch (...) {
        // A constructor that throws gets no destructor call, so the cleanup is repeated here.
        // Resetting m_calls joins the worker, and m_kept refers to *session, so both have to go
        // before the delete.
        m_calls.reset();
        m_kept.reset();
        session->Disconnect();
        delete session;
        throw;
    }
}

// Detaches on the calling thread, then takes things down in the order their dependencies need:
// worker thread, kept statements, connection.
kxDebuger::~kxDebuger()
{
    try {
        std::vector<kxWValue> none;
        session->execute(SQLDetachSession, none);
    } catch (const kxConnection::exception&) {
        // The session may be gone already; it is closed below in any case.
    }
    m_calls.reset();
    m_kept.reset();
    session->Disconnect();
    delete session;
}

// Covers only calls made through m_calls; a statement run directly on m_kept does not show up
// here. The deferred page close polls this before it stops the debugger.
bool kxDebuger::Busy()
{
    return m_calls && m_calls->Busy();
}

// Event handlers run inside this call, so breakpoints, watches and other shared state may have
// changed when it returns.
void kxDebuger::LetWindowAnswer()
{
    if (m_calls)
        m_calls->Yield();
}

// Stays true until ForgetCloseAsked is called, so a command made of several calls can test it
// between them.
bool kxDebuger::CloseAsked() const
{
    return m_calls && m_calls->CloseAsked();
}

void kxDebuger::ForgetCloseAsked()
{
    if (m_calls)
        m_calls->ForgetCloseAsked();
}

// A failed query is logged and reported as not running, so false does not prove that the target is
// idle.
bool kxDebuger::IsTargetRunning()
{
    try {
        DebugStatement st(*m_kept, SQLTargetRunning);
        st.OutInt(L":ret");
        st.Execute();
        return st.Int(L":ret") > 0;
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("kxDebuger:IsTargetRunning: %s"), wxString(e));
        return false;
    }
}

// Returns an empty string when the query fails.
wxString kxDebuger::GetProbeVersion()
{
    try {
        DebugStatement st(*m_kept, SQLVersion);
        st.OutText(L":ret", 11);
        st.Execute();
        return st.Text(L":ret");
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("ERROR : %s"), wxString(e));
        return wxString();
    }
}

// Waits until the target's run reaches the debugger and returns the reason of that stop. The
// result is kReasonKnlExit when the target's call ended first, and -1 when the server answers 31,
// which is reported here. Other connection errors are thrown on to the caller.
int kxDebuger::Sync()
{
    int ret = 0, reason = 0;
    try {
        m_calls->Run(
            [&] {
                DebugStatement st(*m_kept, SQLSync);
                st.OutInt(L":ret");
                st.OutInt(L":reason");
                st.Execute();
                ret = st.Int(L":ret");
                reason = st.Int(L":reason");
            },
            true);
    } catch (const kxConnection::exception&) {
        // The target's call ended before its run reached the debugger (the
        // block failed at once): the run is over; the target told why.
        if (!m_calls->GaveUp())
            throw;
        return kReasonKnlExit;
    }
    // Done for every answer, code 31 included, before the code is looked at; it is skipped only
    // when the wait was given up or threw.
    SyncBreakpoint();
    if (ret == 31) {
        OutputError(wxString::Format("%s %s", Now(), ErrorToString(ret)), session->GetDisplayName());
        return -1;
    }
    return reason;
}

// Lets the target run until its next stop. On 0, info describes the stop, or holds only
// kReasonKnlExit if the target's call ended during the wait. On any other code info is left as it
// was; -1 means a connection error, already reported.
int kxDebuger::ContinueExecution(int flags, runtime_info& info)
{
    // A value shown on hover is the stop's; the run is leaving it.
    TextCtrl::CancelCellTip();
    int ret = 0;
    // The worker fills a copy, so a statement that throws halfway cannot leave the caller's info
    // half updated.
    runtime_info got = info;
    // Taken before the call starts: the user can edit breakpoints while the window answers, and
    // the worker must not read that list meanwhile.
    const std::vector<ServerCondition> conditions = ServerConditions(breakpoints);
    const wxString sql = conditions.empty() ? wxString(SQLContinue) : ContinuePastFalseConditions(conditions);
    try {
        m_calls->Run([&] {
            DebugStatement st(*m_kept, sql);
            st.BindInt(L":break", flags);
            if (!conditions.empty()) {
                st.BindInt(L":most", kMaxConditionPasses);
                for (size_t k = 0; k < conditions.size(); ++k) {
                    // Bind names count from 1 and have to match the generated block: the first
                    // condition uses :b1, :n1 and :v1, the second :b2, :n2 and :v2.
                    const std::wstring n = std::to_wstring(k + 1);
                    st.BindInt((L":b" + n).c_str(), conditions[k].number);
                    st.BindText((L":n" + n).c_str(), conditions[k].name);
                    st.BindText((L":v" + n).c_str(), conditions[k].value);
                }
            }
            st.OutInt(L":ret");
            st.OutInt(L":reason");
            st.OutText(L":name", 31);
            st.OutText(L":owner", 31);
            st.OutInt(L":line");
            st.OutInt(L":namespace");
            st.OutInt(L":breakpoint");
            st.Execute();
            // The outputs are read inside the work because the statement lives and ends there.
            ret = st.Int(L":ret");
            if (ret == 0) {
                got.reason = st.Int(L":reason");
                got.program.name = st.Text(L":name");
                got.program.owner = st.Text(L":owner");
                got.line = st.Int(L":line");
                got.program.name_space = st.Int(L":namespace");
                got.breakpoint = st.Int(L":breakpoint");
            }
        }, true);
    } catch (const kxConnection::exception& e) {
        // Tells a wait that was broken because the target had ended from a real connection error;
        // both arrive as the same exception type.
        if (m_calls->GaveUp()) {
            // The target's call ended under the wait (its run failed): the
            // run is over; the target told why.
            info = runtime_info();
            info.reason = kReasonKnlExit;
            return 0;
        }
        OutputError(wxString::Format(wxGetTranslation("%s Target session: %s"), Now(), wxString(e)), CurrentLogName());
        return -1;
    }
    if (ret == 0)
        info = got;
    return ret;
}

// Tries three ways in turn: an enabled, unconditional breakpoint already on the line, a temporary
// one set for this run, and finally repeated continues with the caller's flags. An example: the
// temporary breakpoint gets number 7 and the run stops with reason 3 at breakpoint 7; the caller
// then sees reason 9 and breakpoint 0. A stop at breakpoint 4 on the way is passed on unchanged.
int kxDebuger::ContinueToCursor(int flags, runtime_info& info, program_info& target)
{
    // Stepping to the line costs a round trip to the server for every line
    // on the way, each loop pass included: the target runs there at full
    // speed instead, to a breakpoint of its own taken off at the stop.
    // A unit is named with its namespace; the anonymous block being run has
    // neither.
    if (target.line > 0 && (target.name.empty() ? target.name_space == 0 : target.name_space > 0)) {
        const int at = FindBreakpointAt(breakpoints, target.name, target.owner, target.line);
        if (at >= 0 && breakpoints[at].status == 1 && breakpoints[at].condition.empty())
            return ContinueExecution(kBreakNone | (flags & kBreakException), info);
        // Setting and taking off the breakpoint are calls of their own: the
        // window answers during them too.
        int number = 0;
        // Starts as a failure so that a Run that throws falls through to stepping.
        int set = -1;
        try {
            m_calls->Run([&] { set = SetHiddenBreakpoint(target, number); });
        } catch (const kxConnection::exception&) {
            set = -1;
        }
        if (set == 0) {
            // Only the exception bit of the caller's flags is kept; step flags would stop the
            // target before the line.
            const int result = ContinueExecution(kBreakNone | (flags & kBreakException), info);
            try {
                // Taken off whatever the result, also when the run stopped elsewhere. A failure
                // here is only logged, because the stop itself is still valid.
                m_calls->Run([&] { DeleteOnServer(number); });
            } catch (const kxConnection::exception& e) {
                wxLogError(wxGetTranslation("kxDebuger::ClearBreakpoint : %s"), wxString(e));
            }
            // Arrived: the stop is the cursor's, no breakpoint of the user's.
            if (result == 0 && info.reason == 3 && info.breakpoint == number) {
                info.reason = 9;
                info.breakpoint = 0;
            }
            return result;
        }
    }
    for (int n = 0;; ++n) {
        const int result = ContinueExecution(flags, info);
        // Tested after the continue, so the last permitted step still hands its result to the
        // caller even though the line was not reached.
        if (n + 1 >= kMaxCursorSteps)
            return result;
        if (result != 0)
            return result;
        // The end of the run or a breakpoint stops the search short of the line; the caller reads
        // info.reason to tell which.
        if (info.reason == 25 || info.reason == 3)
            return 0;
        if (info.program.name == target.name && info.program.owner == target.owner && info.line == target.line)
            return result;
    }
}

// Shows the outcome of a continue. Any nonzero result except 31 is dropped without display, unless
// the reason is 17.
void kxDebuger::ShowRuntimeResult(int result, runtime_info& info, int trigger_offset)
{
    // In these two cases the debugger has to synchronise again before there is a stop to show.
    // Sync yields only a reason, so info keeps the unit and line it came with.
    if (info.reason == 17 || result == 31) {
        try {
            info.reason = Sync();
        } catch (const kxConnection::exception& e) {
            OutputError(wxString::Format(wxGetTranslation("%s Target session: %s"), Now(), wxString(e)),
                        CurrentLogName());
            return;
        }
        result = 0;
        // Sync has already written the error to the log.
        if (info.reason < 0)
            return;
    } else if (result != 0) {
        return;
    }
    if (info.reason != 25) {
        // last_stop changes only for named units. After a stop in an anonymous block it still
        // names the earlier unit, and GetValue and GetCellTips go on using that one.
        if (!info.program.name.empty()) {
            ShowBackTrace(trigger_offset);
            last_stop.program.name = info.program.name;
            last_stop.program.owner = info.program.owner;
        } else if (info.reason != 2) {
            ShowBackTrace(trigger_offset);
        }
        if (kxDebuggerPanel* pane = DebuggerPane())
            pane->SetStatusMessage(info);
        PollServerOutput();
        return;
    }
    // The run has ended: its line marks are removed and the output still waiting is collected.
    RemovePreviousRunMarks();
    PollServerOutput();
}

// Frames are read from 1 up to the depth and added in that order, the last one marked as current:
// with depth 3 the arrow stands at the third entry.
void kxDebuger::ShowBackTrace(int trigger_offset)
{
    kxDebuggerPanel* pane = DebuggerPane();
    if (!pane)
        return;
    // Cleared before the first query, so a failure leaves an empty or partial stack, not that of
    // an earlier stop.
    pane->ClearStack();
    try {
        DebugStatement info(*m_kept, SQLRuntimeInfo);
        info.OutInt(L":ret");
        info.OutInt(L":depth");
        info.Execute();
        if (info.Int(L":ret") != 0) {
            wxLogError(wxGetTranslation("kxDebuger::ShowBackTrace, Failed to get runtime info (Reason %d)"),
                       info.Int(L":ret"));
            return;
        }
        const int depth = info.Int(L":depth");
        for (int i = 1; i <= depth; ++i) {
            DebugStatement st(*m_kept, SQLStackTrace);
            st.BindInt(L":num", i);
            st.OutText(L":name", 101);
            st.OutText(L":owner", 101);
            st.OutText(L":type", 101);
            st.OutInt(L":line");
            st.Execute();
            const wxString name = st.Text(L":name");
            const wxString owner = st.Text(L":owner");
            int line = st.Int(L":line");
            wxString text;
            if (!name.empty()) {
                if (st.Text(L":type") == "TRIGGER")
                    line += trigger_offset;
                kxValueList values{kxWValue(owner), kxWValue(name), kxWValue(line)};
                kxQuery q(session, wxString(SQLFrameSource), values);
                wxString source;
                if (!q.eof())
                    source = wxString(q.readValue());
                source.Trim(true);
                text = source.empty() ? wxString(wxGetTranslation("<Source not avaible>"))
                                      : wxString::Format("[Line:%d] %s", line, source);
            } else if (line < 1) {
                text = wxGetTranslation("<Source not avaible>");
            } else {
                wxString source;
                // Has its own handler so that one unreadable line costs only its text; the frame
                // is still listed with its number.
                try {
                    DebugStatement src(*session, SQLAnonymous);
                    src.BindInt(L":numF", line);
                    src.BindInt(L":numL", line);
                    src.OutText(L":ret", 2001);
                    src.Execute();
                    source = src.Text(L":ret");
                } catch (const kxConnection::exception& e) {
                    wxLogError(wxGetTranslation("ERROR : %s"), wxString(e));
                }
                text = wxString::Format("[Line:%d] %s", line, source);
            }
            if (i == depth)
                text = "--> " + text;
            pane->AddStack(text);
        }
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("kxDebuger::ShowBackTrace : %s"), wxString(e));
    }
}

// Moves waiting server output into the message log. If the target is idle, it is first given a
// small statement to run, so that there is a run to synchronise with while polling, and that run
// is finished afterwards.
void kxDebuger::PollServerOutput()
{
    bool started = false;
    try {
        if (!IsTargetRunning() && Debugee() && !Debugee()->IsSQLExists()) {
            Debugee()->SetSQL(SQLOutputMarker);
            started = true;
            Sync();
        }
        // The server ends the loop with a nonzero code; the bound holds if it never does.
        for (int n = 0; n < 100000; ++n) {
            DebugStatement st(*m_kept, SQLDebugOutputPoll);
            st.OutInt(L":ret");
            st.OutText(L":line", kOutputLineCapacity);
            st.Execute();
            if (st.Int(L":ret") != 0)
                break;
            const wxString line = st.Text(L":line");
            if (!line.empty() && line != ".. PL/SQL .." && msgManager)
                msgManager->AppendMsg(Message::ServerOutput, line, session->GetDisplayName());
        }
    } catch (const kxConnection::exception& e) {
        OutputError(wxString::Format(wxGetTranslation("%s ERROR : %s"), Now(), wxString(e)), CurrentLogName());
    }
    // Outside the try block on purpose of order: a poll that failed midway must still bring the
    // run started above to its end.
    if (started) {
        RunToEnd(0);
        // The next run may be started at once: the target's execute call
        // returns a moment after the end.
        if (Debugee())
            Debugee()->WaitIdle(1000);
    }
}

// The stops met on the way stay in a local info and are not displayed.
void kxDebuger::RunToEnd(int flags)
{
    runtime_info info;
    ContinueUntilEnd([&](runtime_info& at) { return ContinueExecution(flags, at); }, info, kMaxEndContinues);
}

void kxDebuger::RemovePreviousRunMarks()
{
    RemoveRunMarks(last_stop.program.name);
}

// Callers change the list first and announce afterwards, so a listener that looks at the
// breakpoints finds the new state. Status 0 in the event means the breakpoint was cleared.
void kxDebuger::Announce(const breakpoint_info& bp)
{
    kxBreakpointEvent event(kxEVT_BREAKPOINT, -1);
    event.SetBreakpointInfo(bp);
    BroadcastBreakpoint(event);
}

// Returns the server's code and adds to the list only on 0, when the server has given a number. It
// does not look for an entry already at that line, and connection errors pass to the caller.
int kxDebuger::SetBreakpoint(int name_space, const wxString& name, const wxString& owner, int line)
{
    DebugStatement st(*m_kept, SQLBreakpoint);
    st.BindInt(L":type", name_space);
    st.BindText(L":name", name);
    st.BindText(L":schema", owner);
    st.BindInt(L":line", line);
    st.OutInt(L":ret");
    st.OutInt(L":bnum");
    st.Execute();
    const int ret = st.Int(L":ret");
    if (ret == 12)
        OutputError(wxGetTranslation("Can not enable breakpoint, not a valid line."), session->GetDisplayName());
    else if (ret == 16)
        OutputError(wxGetTranslation("Can not enable breakpoint, not a valid object. Perhaps needs to compile."),
                    session->GetDisplayName());
    if (ret != 0)
        return ret;
    breakpoint_info bp;
    bp.name = name;
    bp.owner = owner;
    bp.line = line;
    bp.status = 1;
    bp.number = st.Int(L":bnum");
    bp.name_space = name_space;
    breakpoints.push_back(bp);
    Announce(bp);
    return 0;
}

// Sends the same statement as SetBreakpoint but neither lists nor announces the result, so the
// caller must keep the number and delete it. It runs on the worker thread, so it has to stay clear
// of the breakpoints list and the window.
int kxDebuger::SetHiddenBreakpoint(const program_info& where, int& number)
{
    try {
        DebugStatement st(*m_kept, SQLBreakpoint);
        st.BindInt(L":type", where.name_space);
        st.BindText(L":name", where.name);
        st.BindText(L":schema", where.owner);
        st.BindInt(L":line", where.line);
        st.OutInt(L":ret");
        st.OutInt(L":bnum");
        st.Execute();
        number = st.Int(L":bnum");
        return st.Int(L":ret");
    } catch (const kxConnection::exception&) {
        // Stepping there is the way left.
        return -1;
    }
}

// The server is changed first and the list only if it agreed, so a refusal leaves both as they
// were. A number missing from the list still returns 0, without an announcement.
int kxDebuger::SetBreakpointState(int number, bool enable)
{
    DebugStatement st(*m_kept, enable ? SQLBreakpointEnable : SQLBreakpointDisable);
    st.BindInt(L":num", number);
    st.OutInt(L":ret");
    st.Execute();
    const int ret = st.Int(L":ret");
    if (ret != 0)
        return ret;
    for (breakpoint_info& bp : breakpoints)
        if (bp.number == number) {
            bp.status = enable ? 1 : 4;
            Announce(bp);
            break;
        }
    return 0;
}

int kxDebuger::DisableBreakpoint(int number)
{
    return SetBreakpointState(number, false);
}

int kxDebuger::EnableBreakpoint(int number)
{
    return SetBreakpointState(number, true);
}

// Leaves the breakpoints list alone: callers with a listed breakpoint erase it themselves, and
// ContinueToCursor uses this on the worker thread for one that is not listed.
int kxDebuger::DeleteOnServer(int number)
{
    DebugStatement st(*m_kept, SQLClearBreakpoint);
    st.BindInt(L":bnum", number);
    st.OutInt(L":ret");
    st.Execute();
    return st.Int(L":ret");
}

// Finds the entry by unit, owner and line, not by the number in bp. If the server refuses the
// deletion, the entry stays and nothing is announced.
void kxDebuger::ClearBreakpoint(breakpoint_info& bp)
{
    const int at = FindBreakpointAt(breakpoints, bp.name, bp.owner, bp.line);
    if (at < 0)
        return;
    breakpoint_info& entry = breakpoints[at];
    if (entry.number != 0 && entry.number != kClearedUnknown) {
        if (DeleteOnServer(entry.number) != 0)
            return;
        entry.status = 0;
        // entry refers into the vector and is no longer valid after the erase, so the event needs
        // a copy.
        const breakpoint_info copy = entry;
        breakpoints.erase(breakpoints.begin() + at);
        Announce(copy);
        return;
    }
    // There is no server number to delete by, so the entry is kept and marked instead of erased.
    entry.number = kClearedUnknown;
    entry.status = 0;
    Announce(entry);
}

// A number that is not listed is skipped, and a failed one is logged without holding up the rest.
void kxDebuger::ClearBreakpointNumbers(const std::vector<int>& numbers)
{
    for (int number : numbers)
        for (const breakpoint_info& bp : breakpoints)
            if (bp.number == number) {
                // A copy, because ClearBreakpoint may erase the very element that bp refers to.
                breakpoint_info target = bp;
                try {
                    ClearBreakpoint(target);
                } catch (const kxConnection::exception& e) {
                    wxLogError("%s", wxString(e));
                }
                // Needed after a possible erase, which invalidates the iterators of this loop.
                break;
            }
}

// Walks the server's breakpoints by asking for the next index after the last one seen. With
// indexes 2 and 5 it asks after 0, 2 and 5; the last answer is not above 5 and ends the walk.
void kxDebuger::SyncBreakpoint()
{
    try {
        int after = 0;
        // The server's indexes rise; a bound keeps a faulty answer from looping.
        for (int n = 0; n < 10000; ++n) {
            DebugStatement st(*m_kept, SQLBreakpointNext);
            st.BindInt(L":after", after);
            st.OutInt(L":num");
            st.OutText(L":name", 31);
            st.OutText(L":owner", 31);
            st.OutInt(L":line");
            st.OutInt(L":status");
            st.Execute();
            const int b = st.Int(L":num");
            if (b <= after)
                break;
            after = b;
            int index = -1;
            switch (ApplyServerBreakpoint(breakpoints, b, st.Text(L":name"), st.Text(L":owner"), st.Int(L":line"),
                                          index)) {
            case ServerBreakpointAction::Delete:
                try {
                    // The list entry goes only once the server has deleted its own. An error here
                    // is caught inside the loop, so the remaining breakpoints are still visited.
                    if (DeleteOnServer(b) == 0)
                        breakpoints.erase(breakpoints.begin() + index);
                    else
                        wxLogError(wxGetTranslation("kxDebuger::ClearBreakpoint(line).."));
                } catch (const kxConnection::exception& e) {
                    wxLogError(wxGetTranslation("kxDebuger::ClearBreakpoint : %s"), wxString(e));
                }
                break;
            case ServerBreakpointAction::Disable:
                // Matches by number, so the entry must carry b by now for its status to change and
                // be announced. An exception from here ends the whole walk.
                DisableBreakpoint(b);
                break;
            case ServerBreakpointAction::None:
                break;
            }
        }
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("kxDebuger::SyncBreakpoint : %s"), wxString(e));
    }
}

// Nothing is sent to the server here; the next ContinueExecution reads the condition from the
// list. An index out of range is ignored.
void kxDebuger::SetCondition(size_t index, const wxString& condition)
{
    if (index < breakpoints.size())
        breakpoints[index].condition = condition;
}

// The pointer is into the vector and must not be kept across anything that adds or clears a
// breakpoint. Null for an index out of range.
breakpoint_info* kxDebuger::EditableBreakpoint(size_t index)
{
    return index < breakpoints.size() ? &breakpoints[index] : nullptr;
}

// value is set for failure codes as well, as a text derived from the code. Connection errors are
// thrown.
int kxDebuger::LocalValue(const wxString& name, wxString& value)
{
    DebugStatement st(*m_kept, SQLLocalWatch);
    st.BindText(L":name", name);
    st.OutInt(L":ret");
    st.OutText(L":val", 2001);
    st.Execute();
    const int ret = st.Int(L":ret");
    value = LocalValueText(ret, st.Text(L":val"));
    return ret;
}

// Reads a variable at the current stop. Code 18 means an indexed table named without an index; its
// elements are then gathered into value, but 18 is still returned, so a caller must not take every
// nonzero code as having no text.
int kxDebuger::GetValue(const wxString& name, wxString& value)
{
    int ret = 0;
    try {
        ret = LocalValue(name, value);
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("kxDebuger::GetValue : %s"), wxString(e));
        return -1;
    }
    if (ret != 18)
        return ret;
    value = wxGetTranslation("The object is a table, but no index was provided.");
    try {
        DebugStatement st(*m_kept, SQLIndexVarNum);
        // The element count is looked up in the last named unit, which need not be the one now
        // stopped in if that is an anonymous block.
        st.BindText(L":object", last_stop.program.name);
        st.BindText(L":owner", last_stop.program.owner);
        st.BindText(L":name", name);
        st.OutInt(L":ret");
        st.Execute();
        const int n = st.Int(L":ret");
        if (n < 1) {
            value = name + "()";
            return ret;
        }
        std::vector<wxString> elements;
        // With n = 3 and the name t this reads t(1), t(2) and t(3). The first element that fails
        // ends the list, so if t(2) cannot be read only t(1) is shown.
        for (int i = 1; i <= n; ++i) {
            wxString element;
            if (LocalValue(wxString::Format("%s(%d)", name, i), element) != 0)
                break;
            elements.push_back(element);
        }
        value = IndexedValueText(elements);
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("ERROR : %s"), wxString(e));
    }
    return ret;
}

// Takes the unit from where, not from last_stop. Empty on a connection error; a server code is
// turned into text.
wxString kxDebuger::GetValueGlobal(const wxString& name, runtime_info& where)
{
    try {
        DebugStatement st(*m_kept, SQLGlobalWatch);
        st.BindText(L":object", where.program.name);
        st.BindText(L":owner", where.program.owner);
        st.BindText(L":name", name);
        st.OutInt(L":ret");
        st.OutText(L":val", 2001);
        st.OutInt(L":namespace");
        st.Execute();
        return GlobalValueText(st.Int(L":ret"), st.Text(L":val"));
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("kxDebuger::GetValueGlobal : %s"), wxString(e));
        return wxString();
    }
}

// Returns 0 or the server's code, and -1 on a connection error, which is logged.
int kxDebuger::SetValue(const wxString& assignment)
{
    try {
        DebugStatement st(*m_kept, SQLEvaluate);
        st.BindText(L":value", assignment);
        st.OutInt(L":ret");
        st.Execute();
        return st.Int(L":ret");
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("kxDebuger::SetValue : %s"), wxString(e));
        return -1;
    }
}

// Leans towards stopping: when the value cannot be read or compared, the condition counts as met
// and the reason is logged. Code 32 is the exception and counts as not met, silently. A whole
// table returns 18 from GetValue and so counts as met.
bool kxDebuger::IsHitBreakpointCondition(const wxString& condition)
{
    kxConditionParser parser(condition);
    wxString value;
    const int ret = GetValue(parser.GetName(), value);
    if (ret == 32)
        return false;
    if (ret != 0) {
        OutputError(wxString::Format(wxGetTranslation("%s BreakPoint Condition value error: assumed true, %s"),
                                     Now(), value),
                    CurrentLogName());
        return true;
    }
    try {
        return parser.Compare(value.Trim(true));
    } catch (const char* error) {
        OutputError(wxString::Format(wxGetTranslation("%s BreakPoint Condition error: assumed true, %s"), Now(),
                                     wxString(error)),
                    CurrentLogName());
        return true;
    }
}

// The Busy test has to come before IsTargetRunning, which itself runs a statement on the session.
wxString kxDebuger::GetCellTips(const wxString& word)
{
    // A hover while a wait for the target is in flight must not use the
    // session the wait holds.
    if (!parse_tree || m_calls->Busy() || !IsTargetRunning())
        return wxString();
    wxString value;
    switch (FindTipScope(parse_tree, word, last_stop.program.name)) {
    case TipScope::Package:
        value = GetValueGlobal(word, last_stop);
        break;
    case TipScope::Local:
        // The code is ignored, so the tip shows the explanatory text when the value cannot be
        // read.
        GetValue(word, value);
        break;
    case TipScope::None:
        return wxString();
    }
    return wxString::Format("%s=%s", word, value);
}

// Without an application object the dialog simply has no parent.
void kxDebuger::ShowBreakpoints()
{
    kxBreakpointPanel dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, breakpoints);
    dialog.ShowModal();
}

void kxDebuger::ShowWatches()
{
    kxWatchesDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, watches);
    dialog.ShowModal();
}
