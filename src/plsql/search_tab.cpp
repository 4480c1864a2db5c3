/*
 * Runs one search at a time for a tab. SearchOrStop builds the statements only when idle,
 * StartSearch hands them to a thread, and HandleStatementEvent loads the rows and ends the search.
 * A non-null m_thread marks a running search, and SetSearchControls must come first because the
 * button and status bar start out null.
 */
#include "plsql/search_tab.h"

#include <wx/translation.h>

#include "db/statement_event.h"
#include "objects/frame_access.h"

wxIMPLEMENT_ABSTRACT_CLASS(kxSearchTab, kxPanelBase);

kxSearchTab::kxSearchTab(wxWindow* parent, int id) : kxPanelBase(parent, id, COMMOM::kxObjectInfo()) {}

kxSearchTab::~kxSearchTab()
{
    m_thread.reset();
}

void kxSearchTab::SetSearchControls(wxButton* button, wxStatusBar* statusBar, int messageField)
{
    m_searchButton = button;
    m_statusBar = statusBar;
    m_messageField = messageField;
}

void kxSearchTab::SearchOrStop(const std::function<std::vector<kxSearchThread::Statement>()>& statements)
{
    if (m_thread) {
        // m_thread stays set after the cancel, so the tab counts as searching until the status
        // event arrives.
        m_thread->CancelExecute();
        return;
    }
    StartSearch(statements());
}

void kxSearchTab::StartSearch(std::vector<kxSearchThread::Statement> statements)
{
    if (m_thread)
        return;
    ClearResults();
    m_searchButton->SetLabel(_("&Stop"));
    m_statusBar->SetStatusText(_("Start searching .."), m_messageField);
    m_thread = std::make_unique<kxSearchThread>(this, CurrentSession(), std::move(statements));
    if (!m_thread->Start()) {
        m_thread.reset();
        m_searchButton->SetLabel(_("&Search"));
        m_statusBar->SetStatusText(wxString(), m_messageField);
    }
}

void kxSearchTab::HandleStatementEvent(kxStatementEvent& event)
{
    // The id check keeps a late event of an earlier search from ending the current one.
    if (!m_thread || event.GetId() != int(m_thread->GetId()))
        return;
    wxString message;
    if (event.GetStatementStatus() == STATEMENT_FINISHED) {
        // The rows must be taken before the reset below destroys the thread object.
        std::vector<kxSearchThread::Rows> rows = m_thread->TakeRows();
        message = LoadResults(rows);
    } else if (event.GetStatementStatus() == STATEMENT_ERROR) {
        message = event.GetMessage();
    }
    m_thread.reset();
    m_searchButton->SetLabel(_("&Search"));
    m_statusBar->SetStatusText(message, m_messageField);
}
