#pragma once
// The "Find Objects" tool tab: finds the schema objects of the current
// session by name pattern (optionally owner, dot, name), status, type and
// the period of their last change, on a search thread, and opens a found
// object in its editor.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/statusbr.h>

#include <memory>

#include "objects/search_thread.h"
#include "plsql/search_tab.h"

class kxListCtrl;
class kxStatementEvent;

// "owner.name" as the search tabs read it: split at the dots, an empty piece
// after the last dot dropped; exactly two pieces are owner and name,
// otherwise the whole text is the name.
void SplitSearchName(const wxString& text, wxString& owner, wxString& name);
// The test a period choice ("Today", "Last Week" ...) appends to a truncated
// date column; empty for "Anytime".
wxString SearchPeriodTest(const wxString& period);

// The search statement for the form's values: the patterns the user typed
// travel as bind values; status, type and period come from fixed lists.
kxSearchThread::Statement ObjectSearchStatement(const wxString& nameText, const wxString& status,
                                                const wxString& type, const wxString& period,
                                                bool dbaViews, double serverVersion);

class kxSearchObject : public kxSearchTab {
public:
    enum { ID_LIST = 6000, ID_SEARCH = 6001 };

    kxSearchObject() = default;
    kxSearchObject(wxWindow* parent, int id);

    void init() override;
    TextCtrl* GetEditor() override { return nullptr; }

    kxSearchThread::Statement BuildSearchSql() const;

    void OnSearch(wxCommandEvent& event);
    void OnStatementEvent(kxStatementEvent& event);

    kxListCtrl* GetList() const { return m_list; }
    wxComboBox* GetNameBox() const { return m_name; }
    wxChoice* GetStatusChoice() const { return m_status; }
    wxChoice* GetTypeChoice() const { return m_type; }
    wxChoice* GetPeriodChoice() const { return m_period; }

private:
    wxComboBox* m_name = nullptr;
    wxChoice* m_status = nullptr;
    wxButton* m_search = nullptr;
    wxChoice* m_type = nullptr;
    wxChoice* m_period = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    kxListCtrl* m_list = nullptr;

    void ClearResults() override;
    wxString LoadResults(std::vector<kxSearchThread::Rows>& rows) override;

    wxDECLARE_DYNAMIC_CLASS(kxSearchObject);
    wxDECLARE_EVENT_TABLE();
};

// Lets the main frame open the search tabs for its Code Search, Find Objects
// and Find Recycle Bin Objects commands.
void RegisterSearchTabs();
