#pragma once
// What the search tabs (objects, source, recycle bin) share: one search at a
// time on a search thread that the tab owns, the Search button that turns
// into Stop while it runs, and the status field that tells the outcome.
#include <wx/button.h>
#include <wx/statusbr.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/panel_base.h"
#include "objects/search_thread.h"

class kxStatementEvent;

class kxSearchTab : public kxPanelBase {
public:
    kxSearchTab() = default;
    kxSearchTab(wxWindow* parent, int id);
    // Breaks a search still running and waits for it: the thread posts to
    // this tab and uses its session.
    ~kxSearchTab() override;

    // Starts a search of these statements; nothing while one runs.
    void StartSearch(std::vector<kxSearchThread::Statement> statements);
    // From Start until its status event has been handled.
    bool IsSearching() const { return m_thread != nullptr; }
    const kxSearchThread* GetSearchThread() const { return m_thread.get(); }
    wxButton* GetSearchButton() const { return m_searchButton; }
    wxStatusBar* GetStatusBar() const { return m_statusBar; }

protected:
    // The Search button: Stop while a search runs (harmless when it has just
    // ended and its event is still on its way), else a new search.
    void SearchOrStop(const std::function<std::vector<kxSearchThread::Statement>()>& statements);
    void HandleStatementEvent(kxStatementEvent& event);
    void SetSearchControls(wxButton* button, wxStatusBar* statusBar, int messageField);

    virtual void ClearResults() = 0;
    // Loads the rows of a finished search; returns the message to show.
    virtual wxString LoadResults(std::vector<kxSearchThread::Rows>& rows) = 0;

private:
    wxButton* m_searchButton = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    int m_messageField = 0;
    std::unique_ptr<kxSearchThread> m_thread;

    wxDECLARE_ABSTRACT_CLASS(kxSearchTab);
};
