#pragma once
// The debugger's modal dialogs: all breakpoints, all watches, one
// breakpoint's properties, a new watch, and evaluate/modify of a variable.
#include <wx/dialog.h>

#include <vector>

#include "objects/debug_records.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListCtrl;
class wxRadioBox;
class wxTextCtrl;

// The selected rows of a report list, top to bottom.
std::vector<long> SelectedListItems(wxListCtrl* list);

// Appends a watch to the debugger's list and has the debugger pane show it
// when it belongs to the stopped unit.
void AddWatch(std::vector<watch_info>& list, const watch_info& watch);

class kxBreakpointPanel : public wxDialog {
public:
    kxBreakpointPanel(wxWindow* parent, std::vector<breakpoint_info>& list);
    wxListCtrl* GetList() const { return m_list; }
    void OnEdit(wxCommandEvent&);
    void OnDelete(wxCommandEvent&);

private:
    void Fill();
    std::vector<breakpoint_info>& m_breakpoints;
    wxListCtrl* m_list = nullptr;
};

class kxWatchesDialog : public wxDialog {
public:
    kxWatchesDialog(wxWindow* parent, std::vector<watch_info>& list);
    wxListCtrl* GetList() const { return m_list; }
    void OnDelete(wxCommandEvent&);

private:
    std::vector<watch_info>& m_watches;
    wxListCtrl* m_list = nullptr;
};

class kxBreakpointProperties : public wxDialog {
public:
    kxBreakpointProperties(wxWindow* parent, std::vector<breakpoint_info>& list, breakpoint_info& bp);
    void OnOKClick(wxCommandEvent&);

    wxTextCtrl* GetLineField() const { return m_line; }
    wxTextCtrl* GetConditionField() const { return m_condition; }
    wxCheckBox* GetEnableBox() const { return m_enable; }

private:
    void Init();
    void InitValue();
    std::vector<breakpoint_info>& m_list;
    breakpoint_info& m_bp;
    wxComboBox* m_program = nullptr;
    wxTextCtrl* m_line = nullptr;
    wxTextCtrl* m_condition = nullptr;
    wxCheckBox* m_enable = nullptr;
};

class kxWatchProperties : public wxDialog {
public:
    kxWatchProperties(wxWindow* parent, std::vector<watch_info>& list, watch_info& preset);
    void OnOKClick(wxCommandEvent&);
    void OnBrowse(wxCommandEvent&);

    wxTextCtrl* GetVariableField() const { return m_variable; }
    wxTextCtrl* GetProgramField() const { return m_program; }
    wxRadioBox* GetScopeBox() const { return m_scope; }

private:
    void Init();
    void InitValue();
    std::vector<watch_info>& m_list;
    watch_info& m_preset;
    wxTextCtrl* m_variable = nullptr;
    wxTextCtrl* m_program = nullptr;
    wxRadioBox* m_scope = nullptr;
    wxComboBox* m_type = nullptr;
    wxCheckBox* m_array = nullptr;
};

// The assignment that sets a variable to a text as the user typed it.
wxString AssignmentStatement(const wxString& variable, const wxString& value);

class kxEvaluateDlg : public wxDialog {
public:
    kxEvaluateDlg(wxWindow* parent, const wxString& variable);
    void GetVariableValue();
    void OnGetValue(wxCommandEvent&) { GetVariableValue(); }
    void OnModify(wxCommandEvent&);
    // Watches the variable in the unit the run stopped in.
    void OnWatch(wxCommandEvent&);

    wxTextCtrl* GetVariableField() const { return m_variable; }
    wxTextCtrl* GetResultField() const { return m_result; }
    wxTextCtrl* GetNewValueField() const { return m_newValue; }

private:
    void Init();
    wxTextCtrl* m_variable = nullptr;
    wxTextCtrl* m_result = nullptr;
    wxTextCtrl* m_newValue = nullptr;
};
