#pragma once
// "Save On Exit Confirmation": the unsaved pages a close would lose, each
// with a check box; the checked ones are saved before the close goes on.
#include <wx/dialog.h>

class wxCheckListBox;

class kxExitDlg : public wxDialog {
public:
    kxExitDlg(wxWindow* parent, int id, const wxString& title);

    wxCheckListBox* GetList() const { return m_list; }

    void OnOKClick(wxCommandEvent& event);
    void OnSelectAllClick(wxCommandEvent& event);
    void OnClearAllClick(wxCommandEvent& event);

private:
    void CheckAll(bool check);

    wxCheckListBox* m_list = nullptr;
};
