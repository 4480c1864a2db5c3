/*
 * Declares a modal dialog that takes a table and its query, offers the query's columns for sorting
 * and filtering, and returns the result as text to append to a SELECT. A caller shows it and,
 * after wxID_OK, asks GetCondition; the static ReadInit functions give the saved text without
 * creating a dialog.
 */
#pragma once
// Sort order and WHERE condition of a table's data, built from its columns
// or typed, checked on the server and kept in TABLEFILTER.INI.
#include <wx/dialog.h>

#include <vector>

#include "db/query.h"

class wxAuiNotebook;
class wxListBox;
class wxRadioBox;
class wxComboBox;
class wxTextCtrl;
class wxAutoComboBox;

// Show it with ShowModal, since OnOK finishes with EndModal.
class kxTableFilterDlg : public wxDialog {
public:
    // Several ids share a handler that tells them apart by value, as ID_ASC and ID_DESC do in
    // OnSortAdd, so each must stay distinct.
    enum {
        ID_REMOVE = 6000,
        ID_ASC = 6001,
        ID_DESC = 6002,
        ID_UP = 6003,
        ID_DOWN = 6004,
        ID_ADD_OPEN = 6005,
        ID_ADD_CLOSE = 6006,
        ID_ADD = 6007,
        ID_OR = 6008,
        ID_AND = 6009,
        ID_CLEAR_SORT = 6010,
        ID_CLEAR_FILTER = 6011,
        ID_OPERATOR = 6012,
    };

    kxTableFilterDlg(const wxString& owner, const wxString& table, kxQuery* query, wxWindow* parent,
                     int id = -1, const wxString& title = wxS("Table Sort/Filter"),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(650, 367),
                     long style = wxDEFAULT_DIALOG_STYLE);

    wxString GetCondition() const;
    // The saved text for the table, checked on the current session first.
    static wxString ReadInit(const wxString& owner, const wxString& table);
    static wxString ReadInit(const wxString& owner, const wxString& table, kxConnection* session);

    // The controls behind these accessors belong to the dialog's window tree and are destroyed
    // with it; callers must not delete them or keep the pointers longer.
    wxListBox* columnList() const { return m_columns; }
    wxListBox* sortList() const { return m_sort; }
    wxRadioBox* nullsBox() const { return m_nulls; }
    wxAutoComboBox* columnBox() const { return m_columnBox; }
    wxComboBox* operatorBox() const { return m_operator; }
    wxTextCtrl* value1Box() const { return m_value1; }
    wxTextCtrl* value2Box() const { return m_value2; }
    wxTextCtrl* conditionBox() const { return m_condition; }

private:
    wxWindow* BuildSortPage(wxWindow* parent);
    wxWindow* BuildFilterPage(wxWindow* parent);
    void FillColumns(kxQuery* query);
    void LoadSaved();
    bool ValidateSQL();
    void OnSortAdd(wxCommandEvent& event);
    void OnSortRemove(wxCommandEvent& event);
    void OnSortMove(wxCommandEvent& event);
    void OnClearSort(wxCommandEvent& event);
    void OnAddWhere(wxCommandEvent& event);
    void OnOperator(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    bool IsNumeric(const wxString& column) const;

    wxString m_owner;
    wxString m_table;
    // Borrowed from the query and not released here. ValidateSQL uses it when Connection() gives
    // null, so it must stay valid while the dialog is open.
    kxConnection* m_querySession = nullptr;
    // The dialog's own copy of the column descriptions, used for column names and for IsNumeric;
    // it is empty without a query.
    std::vector<kxQuery::queryDescribe> m_describe;
    wxAuiNotebook* m_book = nullptr;
    wxListBox* m_columns = nullptr;
    wxListBox* m_sort = nullptr;
    wxRadioBox* m_nulls = nullptr;
    wxAutoComboBox* m_columnBox = nullptr;
    wxComboBox* m_operator = nullptr;
    wxTextCtrl* m_value1 = nullptr;
    wxTextCtrl* m_value2 = nullptr;
    wxTextCtrl* m_condition = nullptr;
};
