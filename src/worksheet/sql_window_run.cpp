// Running the worksheet's text: starting and stopping the worker, the
// statement events it posts, the markers, the message pane and the result
// pane.
#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/app.h>

#include <algorithm>
#include <limits>

#include "core/art.h"
#include "core/error_help.h"
#include "core/message_manager.h"
#include "db/command_performer.h"
#include "db/connection.h"
#include "db/pending_edits.h"
#include "db/query.h"
#include "db/sql_parse.h"
#include "db/statement_event.h"
#include "editor/text_ctrl.h"
#include "widgets/menu_tool_bar.h"
#include "worksheet/param_dialog.h"
#include "worksheet/result_tab.h"
#include "worksheet/run_thread.h"
#include "worksheet/sql_window.h"

namespace {

const int kRunTools[] = {kxSqlWindow::ID_NEW_FILE, kxSqlWindow::ID_SAVE, kxSqlWindow::ID_OPEN,
                         kxSqlWindow::ID_PRINT,    kxSqlWindow::ID_EDITABLE,
                         kxSqlWindow::ID_RUN};

bool IsConnectionLost(int code)
{
    return code == 12571 || code == 3114 || code == 3113;
}

void LogToSession(kxConnection* connection, const wxString& text)
{
    if (msgManager)
        msgManager->AppendMsg(Message::Error, wxDateTime::Now().FormatISOTime() + " " + text,
                              connection ? connection->GetDisplayName() : GeneralLogName());
}

}  // namespace

void kxSqlWindow::Executing()
{
    wxCommandEvent run(wxEVT_MENU, ID_RUN);
    run.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(run);
}

RunScript kxSqlWindow::ScriptToRun() const
{
    RunScript script;
    if (m_editor->HasSelection()) {
        const int start = m_editor->GetSelectionStart();
        const int end = m_editor->GetSelectionEnd();
        const int first = m_editor->LineFromPosition(start);
        const int last = m_editor->LineFromPosition(end);
        script.firstLine = first;
        for (int line = first; line <= last; ++line) {
            const int from = line == first ? start : m_editor->PositionFromLine(line);
            const int to = line == last ? end : m_editor->PositionFromLine(line + 1);
            script.lines.push_back(m_editor->GetTextRange(from, to));
        }
    } else {
        // One copy of the text cut at its line ends, as the editor counts
        // them; asking the editor line by line costs far more in a long script.
        script.lines = ScriptLines(m_editor->GetText());
    }
    return script;
}

bool kxSqlWindow::WriteResultEdits()
{
    if (!m_connection)
        return true;
    for (size_t i = 0; i < m_results->GetPageCount(); ++i) {
        auto* holder = dynamic_cast<PendingEditHolder*>(m_results->GetPage(i));
        wxString refusal;
        if (holder && !holder->WritePendingEdit(*m_connection, refusal)) {
            ShowMessagePane();
            m_messages->AppendText(
                wxString::Format(wxGetTranslation("Not run: an edited row of %s could not be "
                                                  "written: %s\n"),
                                 m_results->GetPageText(i), refusal));
            return false;
        }
    }
    return true;
}

void kxSqlWindow::SetRunTools(bool running)
{
    for (int id : kRunTools)
        m_toolBar->EnableTool(id, !running);
    if (wxWindow* pulldown = m_toolBar->FindWindow(ID_OPEN_PULLDOWN))
        pulldown->Enable(!running);
    m_toolBar->EnableTool(ID_STOP, running);
}

void kxSqlWindow::Execute(wxCommandEvent&)
{
    // One run at a time: Ctrl+R and the frame's Run post the command whatever
    // the state of the Run tool.
    if (m_worker)
        return;
    // The results go with the run: an edited row not yet written is written
    // first, and one the database refuses keeps them, shown, for the user.
    if (!WriteResultEdits())
        return;
    m_editor->RemoveAllSqlMarks();
    if (m_outerSplitter->IsSplit()) {
        m_sashPosition = m_outerSplitter->GetSashPosition();
        m_outerSplitter->Unsplit(m_results);
    }
    m_results->DeleteAllPages();
    for (kxQuery* query : m_resultList)
        delete query;
    m_resultList.clear();
    m_messages->Clear();
    m_pendingMessages.clear();
    {
        // Reports of a worker that was stopped and joined are of no use now.
        std::lock_guard<std::mutex> lock(m_inboxLock);
        m_inbox.clear();
    }

    MapParameters values(100);
    if (m_toolBar->GetToolState(ID_SCAN_DEFINES)) {
        bool ok = true;
        try {
            values = kxParamGet::getParam(
                this, m_editor->HasSelection() ? m_editor->GetSelectedText() : m_editor->GetText(),
                ok);
        } catch (const BindNameError& e) {
            // Said where the user looks, not in a box about a program fault.
            ShowMessagePane();
            m_messages->AppendText(wxString::Format("ERROR : %s\n", e.what()));
            return;
        }
        if (!ok)
            return;
    }

    SetRunTools(true);
    RunSettings settings;
    settings.stopOnError = m_toolBar->GetToolState(ID_STOP_ON_ERROR);
    settings.editable = m_editable;
    settings.fetchSize = m_fetchSize;
    m_worker = std::make_unique<kxThread>(this, m_connection, ScriptToRun(), values, settings);
    if (m_worker->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("Can't run thread!");
        m_worker.reset();
        SetRunTools(false);
    }
}

void kxSqlWindow::StopExecute(wxCommandEvent&)
{
    if (m_worker)
        m_worker->CancelExecute();
}

void kxSqlWindow::StopRun()
{
    if (!m_worker)
        return;
    m_worker->CancelExecute();
    m_worker->Wait();
    // The page may stay (a close the user then cancels): the run ends as a
    // stopped run does, its messages shown and the worksheet ready to run.
    DrainStatements(std::numeric_limits<long>::max());
    FlushMessages();
    StopAndWait();
}

void kxSqlWindow::StopAndWait()
{
    if (!m_worker)
        return;
    m_worker->CancelExecute();
    m_worker->Wait();
    for (kxQuery* query : m_worker->TakeResults())
        delete query;
    m_worker.reset();
}

void kxSqlWindow::OnStatementEvent(kxStatementEvent& event)
{
    const bool hadSelection = m_editor->HasSelection();
    const int selStart = m_editor->GetSelectionStart();
    const int selEnd = m_editor->GetSelectionEnd();
    const int line = event.GetCurrentLine();

    switch (event.GetStatementStatus()) {
    case STATEMENT_STARTED:
        m_editor->ToggleSqlRun(line);
        m_editor->GotoPos(m_editor->PositionFromLine(line));
        if (hadSelection)
            m_editor->SetSelection(selStart, selEnd);
        break;
    case STATEMENT_DONE:
        // A unit kept with compilation errors is marked as a failure is.
        if (event.GetErrorCode() != 0)
            m_editor->ToggleSqlError(line);
        else if (event.GetSqlType() != sqlSelect)
            m_editor->ToggleSqlAction(line);
        else
            m_editor->ToggleSqlSelect(line);
        m_pendingMessages << event.GetMessage() << "\n";
        break;
    case STATEMENT_ERROR: {
        m_editor->ToggleSqlError(line);
        // Messages of the server end in a line break; ours are given one.
        wxString message = event.GetMessage();
        if (!message.EndsWith("\n"))
            message << "\n";
        m_pendingMessages << message;
        if (event.GetErrorLine() >= 0)
            m_editor->GotoPos(m_editor->PositionFromLine(event.GetErrorLine()) +
                              std::max(0, event.GetErrorPos()));
        // Asked once the worker has let go of the session.
        if (IsConnectionLost(event.GetErrorCode()))
            m_reconnectWanted = true;
        // The frame logs errors in the session's Output tab.
        event.Skip();
        break;
    }
    case STATEMENT_FINISHED:
        FinishRun();
        break;
    default:
        break;
    }
}

void kxSqlWindow::QueueEvent(wxEvent* event)
{
    if (auto* statement = dynamic_cast<kxStatementEvent*>(event)) {
        {
            std::lock_guard<std::mutex> lock(m_inboxLock);
            m_inbox.emplace_back(statement);
        }
        wxWakeUpIdle();
        return;
    }
    kxPanelBase::QueueEvent(event);
}

bool kxSqlWindow::DrainStatements(long ms)
{
    wxStopWatch watch;
    for (;;) {
        std::unique_ptr<kxStatementEvent> next;
        {
            std::lock_guard<std::mutex> lock(m_inboxLock);
            if (m_inbox.empty())
                return false;
            if (watch.Time() >= ms)
                return true;
            next = std::move(m_inbox.front());
            m_inbox.pop_front();
        }
        // Through the handler chain, so that an error the worksheet passes on
        // reaches the frame's log.
        next->SetEventObject(this);
        GetEventHandler()->ProcessEvent(*next);
    }
}

void kxSqlWindow::OnIdle(wxIdleEvent& event)
{
    const bool more = DrainStatements(20);
    FlushMessages();
    if (more)
        event.RequestMore();
    event.Skip();
}

void kxSqlWindow::ShowMessagePane()
{
    if (m_innerSplitter->IsSplit())
        return;
    // Three message lines, as 50 pixels hold on the desktop the layout was
    // made for; Linux desktop fonts are taller.
    const int height = std::max(50, 3 * m_messages->GetCharHeight() + 14);
    m_innerSplitter->SplitHorizontally(m_editor, m_messages, -height);
    m_toolBar->EnableTool(ID_EXPAND, true);
}

void kxSqlWindow::FlushMessages()
{
    if (m_pendingMessages.empty())
        return;
    // Shown from the first message on: the pane then lays out its lines as
    // they come, where showing it at the end would lay out thousands at once.
    ShowMessagePane();
    m_messages->AppendText(m_pendingMessages);
    m_pendingMessages.clear();
}

void kxSqlWindow::FinishRun()
{
    FlushMessages();
    if (m_worker) {
        m_worker->Wait();
        m_lastTimings = m_worker->GetTimings();
        for (kxQuery* query : m_worker->TakeResults())
            m_resultList.push_back(query);
        m_worker.reset();
    }
    ShowMessagePane();
    ShowResults();
    SetRunTools(false);
    if (m_reconnectWanted) {
        m_reconnectWanted = false;
        OfferReconnect();
    }

    // The lines the run printed are on this worksheet's own session.
    if (m_connection && m_connection->GetServerOutput()) {
        kxBusyGuard guard(*m_connection);
        if (guard.Take() != wxSEMA_NO_ERROR) {
            LogToSession(m_connection, wxString(BusyException(wxEmptyString)));
        } else {
            guard.Release();
            m_connection->PollServerOutput();
        }
    }
    m_editor->EnsureCaretVisible();
}

void kxSqlWindow::ShowResults()
{
    int count = 0;
    for (kxQuery* query : m_resultList) {
        ++count;
        wxWindow* tab = MakeResultTab(m_results, query);
        if (!tab || !m_results->AddPage(tab, wxString::Format("Result%d", count), true)) {
            wxLogError("Add tab Failure");
            if (tab)
                tab->Destroy();
        }
    }
    m_resultList.clear();
    if (count == 0)
        return;
    m_outerSplitter->SplitHorizontally(m_innerSplitter, m_results, m_sashPosition);
    if (m_toolBar->GetToolShortHelp(ID_EXPAND) != "Expand SQL Pane") {
        m_toolBar->SetToolNormalBitmap(ID_EXPAND, FrameBitmapBundle("gridexpand", wxART_TOOLBAR, wxSize(20, 20)));
        m_toolBar->SetToolShortHelp(ID_EXPAND, "Expand SQL Pane");
    }
}

void kxSqlWindow::OnEditorExpand(wxCommandEvent&)
{
    if (m_toolBar->GetToolShortHelp(ID_EXPAND) == "Expand SQL Pane") {
        m_toolBar->SetToolNormalBitmap(ID_EXPAND, FrameBitmapBundle("gridshrink", wxART_TOOLBAR, wxSize(20, 20)));
        m_toolBar->SetToolShortHelp(ID_EXPAND, "Shrink SQL Pane");
        if (m_outerSplitter->IsSplit()) {
            m_sashPosition = m_outerSplitter->GetSashPosition();
            m_outerSplitter->Unsplit(m_results);
        }
    } else {
        m_toolBar->SetToolNormalBitmap(ID_EXPAND, FrameBitmapBundle("gridexpand", wxART_TOOLBAR, wxSize(20, 20)));
        m_toolBar->SetToolShortHelp(ID_EXPAND, "Expand SQL Pane");
        if (!m_outerSplitter->IsSplit())
            m_outerSplitter->SplitHorizontally(m_innerSplitter, m_results, m_sashPosition);
    }
}

void kxSqlWindow::GridRowSelectChanged(wxCommandEvent& event)
{
    if (!m_statusBar)
        return;
    if (m_editor)
        m_statusAtResult = CurrentEditorStatus();
    m_statusBar->SetStatusText(event.GetString(), 0);
    for (int field = 1; field <= 4; ++field)
        m_statusBar->SetStatusText(wxString(), field);
    m_statusBar->SetStatusText(event.GetExtraLong() ? wxString("Updateble") : wxString("Read Only"),
                               5);
}

void kxSqlWindow::OnDataExpand(wxCommandEvent& event)
{
    if (event.GetString() == "Expand Result Tab") {
        if (m_outerSplitter->IsSplit()) {
            m_sashPosition = m_outerSplitter->GetSashPosition();
            m_outerSplitter->Unsplit(m_innerSplitter);
        }
    } else if (!m_outerSplitter->IsSplit()) {
        m_innerSplitter->Show();
        m_results->Show();
        m_outerSplitter->SplitHorizontally(m_innerSplitter, m_results, m_sashPosition);
    }
}

void kxSqlWindow::OfferReconnect()
{
    if (!m_connection)
        return;
    const int answer = wxMessageBox(
        wxString::Format(wxGetTranslation("Not connected to %s, Reconnect ?"),
                         m_connection->GetDisplayName()),
        wxGetTranslation("Confirmation"), wxYES_NO | wxICON_QUESTION, this);
    if (answer != wxYES)
        return;
    try {
        m_connection->Reconnect();
    } catch (const kxConnection::exception& e) {
        LogToSession(m_connection, wxString(e));
    }
}

void kxSqlWindow::OnMessageDoubleClick(wxMouseEvent& event)
{
    long column = 0;
    long line = 0;
    if (!m_messages->PositionToXY(m_messages->GetInsertionPoint(), &column, &line))
        line = 0;
    oerrDlg::oerr(m_messages->GetLineText(line));
    event.Skip();
}
