#pragma once
// The session browser's filter dialog: the named conditions of
// SESSION_FILTER.INI listed, edited, added and deleted on a working copy that
// reaches the file only on Close.
#include <wx/dialog.h>

class TextCtrl;
class wxButton;
class wxComboBox;
class wxStyledTextEvent;

class FilterDlg : public wxDialog {
public:
    enum { ID_FILTER = 6000, ID_ADD, ID_DELETE, ID_APPLY, ID_CLOSE };

    FilterDlg() = default;
    FilterDlg(wxWindow* parent, int id, const wxString& title);

    void WriteINI();

    int current = -1;
    bool changed = false;

    wxComboBox* Filters() const { return m_filters; }
    TextCtrl* Editor() const { return m_editor; }
    wxButton* ApplyButton() const { return m_apply; }

    void OnFilterChanged(wxCommandEvent& event);
    void OnTextModified(wxStyledTextEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

private:
    void CreateControl();
    void InitialCombo();
    // Leaves without writing anything; the opener sees no change.
    void Discard();
    // Puts the condition of entry `index` into the editor without counting
    // as an edit.
    void ShowCondition(int index);
    // Asks whether to keep an edit not applied; Yes stores it in the current entry.
    void OfferToKeepEdit();
    void StoreEdit();
    wxString ConditionOf(int index) const;

    wxComboBox* m_filters = nullptr;
    TextCtrl* m_editor = nullptr;
    wxButton* m_apply = nullptr;
    bool m_loading = false;
};
