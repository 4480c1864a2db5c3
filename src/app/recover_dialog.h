#pragma once
// "Select files to recover": the documents a crash left behind, offered at
// the next login.
#include <wx/dialog.h>

class wxListCtrl;

class kxRecover : public wxDialog {
public:
    kxRecover(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);

    // Whether recover.ini records any document.
    static bool IsNeedRecover();
    // Deletes the backup files and the recovery file.
    static void ClearRecoverData();

    void ReadRecoverIni();
    wxListCtrl* GetList() const { return m_list; }

    void SelectAll(wxCommandEvent& event);
    void Remove(wxCommandEvent& event);

private:
    wxListCtrl* m_list = nullptr;
};
