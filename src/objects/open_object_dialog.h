#pragma once
// The "Select Object" dialog: a schema's objects of one type, filtered by a
// name pattern, as a list or a report; the chosen object is opened in its
// editor or handed back to the caller.
#include <wx/dialog.h>

#include <memory>

#include "core/object_info.h"
#include <vector>

#include "db/value.h"

typedef std::vector<kxWValue> kxValueList;

class CSystemImageList;
class kxConnection;
class wxBitmapComboBox;
class wxBoxSizer;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;
class wxToolBar;

enum UseBy {
    USEBY_OPEN = 0,    // open the chosen object in an editor tab
    USEBY_SELECT = 1,  // only return the chosen object
    USEBY_PROGRAM = 2, // only return the chosen stored program
};

// The listing query for the dialog's filters; its bind values are appended
// to `binds` in placeholder order.
struct OpenDbFilter {
    wxString owner;
    wxString pattern; // upper-cased by the dialog
    bool listView = false;
    COMMOM::ObjectType type = COMMOM::OT_NONE;
    UseBy use = USEBY_OPEN;
    bool dbaViews = false;
};
wxString OpenDbListingSql(const OpenDbFilter& filter, kxValueList& binds);

class kxOpenDb : public wxDialog {
  public:
    enum {
        ID_SCHEMA = 6000,
        ID_TYPE = 6001,
        ID_LIST = 6002,
        ID_LIST_VIEW = 6003,
        ID_REPORT_VIEW = 6004,
        ID_OPEN = 6005,
        ID_NAME = 6007,
    };

    kxOpenDb();
    kxOpenDb(kxConnection* connection, COMMOM::ObjectType type, wxWindow* parent, UseBy use,
             wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
             long style);
    ~kxOpenDb() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);

    wxString GetSQL(kxValueList& binds) const;
    // Opens the object in its editor tab when the dialog is for opening.
    void OpenObject(const COMMOM::kxObjectInfo& info);

    COMMOM::kxObjectInfo m_info;

    // The controls, for tests and callers that drive the dialog like a user.
    wxBitmapComboBox* GetSchemaBox() const { return m_schema; }
    wxBitmapComboBox* GetTypeBox() const { return m_typeBox; }
    wxListCtrl* GetList() const { return m_list; }
    wxTextCtrl* GetNameBox() const { return m_name; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    // Lists again for the current filters, as a filter change does.
    void Reload();

  private:
    void Init();
    void CreateControls();
    void Initial();
    void FillList();
    void RecreateList();
    wxListCtrl* MakeList(bool listView);
    bool IsListView() const;
    // Presses one view tool, releases the other and rebuilds the list; a
    // click on the tool already pressed changes nothing.
    void SwitchView(int pressed, int other);
    COMMOM::ObjectType RowType(long row) const;

    void SchemaChanged(wxCommandEvent& event);
    void OnTypeChanged(wxCommandEvent& event);
    void ListItemSelected(wxListEvent& event);
    void ListItemActivated(wxListEvent& event);
    void OnListView(wxCommandEvent& event);
    void OnReportView(wxCommandEvent& event);
    void Open(wxCommandEvent& event);
    void OnNamePressEnter(wxCommandEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    wxBitmapComboBox* m_schema = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxButton* m_open = nullptr;
    wxBitmapComboBox* m_typeBox = nullptr;
    wxButton* m_cancel = nullptr;
    COMMOM::ObjectType m_type = COMMOM::OT_NONE;
    UseBy m_use = USEBY_OPEN;
    std::unique_ptr<CSystemImageList> m_icons;
    kxConnection* m_connection = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxOpenDb);
};
