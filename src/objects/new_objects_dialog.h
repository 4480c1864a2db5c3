#pragma once
// "New Items": the kinds of schema object that can be created, as icons; the
// chosen kind goes to the object-creation factory.
#include <wx/dialog.h>

class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxNotebook;

class kxNewObjectsDlg : public wxDialog {
  public:
    enum { ID_LIST = 6000 };

    kxNewObjectsDlg();
    kxNewObjectsDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                    const wxSize& size, long style);
    ~kxNewObjectsDlg() override;

    wxListCtrl* GetList() const { return m_list; }

  private:
    void Init() {}
    void CreateControls();
    void CreateImageList();
    // Hands the kind of the item to the factory, then ends the dialog.
    void Choose(long item);

    void OnOk(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void ListItemSelected(wxListEvent& event);
    void ListItemActivated(wxListEvent& event);

    wxNotebook* m_notebook = nullptr;
    wxListCtrl* m_list = nullptr;
    wxImageList* m_icons = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxNewObjectsDlg);
};
