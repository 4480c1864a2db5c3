#pragma once
// The "Find Recycle Bin" tool tab: lists dropped objects from the recycle
// bin by name, owner, drop SCN, type and drop time; purges a dropped table
// or index and restores a dropped table, under its old or a new name.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <memory>

#include "objects/search_thread.h"
#include "plsql/search_tab.h"

class kxListCtrl;
class kxStatementEvent;

// The search statement; the name pattern, owner pattern and SCN travel as
// bind values, type and period come from fixed lists.
kxSearchThread::Statement RecycleSearchStatement(const wxString& nameText, const wxString& scn,
                                                 const wxString& type, const wxString& period, bool dbaViews);
// An identifier as a statement takes it: always in double quotes with
// inner double quotes doubled.
wxString QuotedIdentifier(const wxString& name);
// A name the user typed as an identifier: unchanged when simple or already
// quoted cleanly, otherwise quoted.
wxString UserIdentifier(const wxString& name);
wxString PurgeStatement(const wxString& type, const wxString& owner, const wxString& binName);
wxString FlashbackStatement(const wxString& owner, const wxString& binName, const wxString& originalName,
                            const wxString& newName);

class RenameDlg : public wxDialog {
public:
    RenameDlg(const wxString& originalName, wxWindow* parent, int id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_DIALOG_STYLE);
    wxString GetNewName() const { return m_newName->GetValue(); }
    wxTextCtrl* GetNewNameField() const { return m_newName; }

private:
    wxTextCtrl* m_originalName = nullptr;
    wxTextCtrl* m_newName = nullptr;
};

class kxSearchRecyclePanel : public kxSearchTab {
public:
    enum { ID_LIST = 6000, ID_SEARCH = 6001, ID_COPY = 6002, ID_SELECT_ALL = 6003, ID_PURGE = 6004,
           ID_FLASHBACK = 6005 };

    kxSearchRecyclePanel() = default;
    kxSearchRecyclePanel(wxWindow* parent, int id);

    void init() override;
    TextCtrl* GetEditor() override { return nullptr; }

    kxSearchThread::Statement BuildSearchSql() const;
    void CopySelectedText();
    void Purge();
    void FlashBack();

    void OnSearch(wxCommandEvent& event);
    void OnStatementEvent(kxStatementEvent& event);
    void OnRecycleMenu(wxCommandEvent& event);
    // The context menu's entries for the current selection (ids in order).
    std::vector<int> MenuEntries() const;

    kxListCtrl* GetList() const { return m_list; }
    wxComboBox* GetNameBox() const { return m_name; }
    wxTextCtrl* GetScnField() const { return m_scn; }
    wxChoice* GetTypeChoice() const { return m_type; }
    wxChoice* GetPeriodChoice() const { return m_period; }

private:
    void OnColRightClicked(wxListEvent& event);
    // Owner, recycle-bin name, original name and type of the first selected row.
    bool FirstSelected(wxString& owner, wxString& binName, wxString& original, wxString& type) const;
    void RunAndSearchAgain(const wxString& sql, const wxString& success);

    wxComboBox* m_name = nullptr;
    wxTextCtrl* m_scn = nullptr;
    wxButton* m_search = nullptr;
    wxChoice* m_type = nullptr;
    wxChoice* m_period = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    kxListCtrl* m_list = nullptr;

    void ClearResults() override;
    wxString LoadResults(std::vector<kxSearchThread::Rows>& rows) override;

    wxDECLARE_DYNAMIC_CLASS(kxSearchRecyclePanel);
    wxDECLARE_EVENT_TABLE();
};
