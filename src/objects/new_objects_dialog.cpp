/*
 * Shows a list of the object types that can be created and passes the chosen one to
 * kxObjectPanel::CreateNewObjects. The table kItems drives both the image list and the rows, so an
 * item's position is at once its row and its icon index. The OK button and a double-click both end
 * in Choose, which hides the dialog, starts the creation and sets the result.
 */
#include "objects/new_objects_dialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "core/object_info.h"
#include "objects/object_panel.h"
#include "widgets/system_image_list.h"

using namespace COMMOM;

wxIMPLEMENT_DYNAMIC_CLASS(kxNewObjectsDlg, wxDialog);

namespace {

// The label is kept untranslated and goes through wxGetTranslation when the row is inserted.
struct NewItem {
    const char* label;
    ObjectType type;
};

// In the order the list shows them; each item's icon is its type's.
const NewItem kItems[] = {
    {"Table", OT_TABLE},
    {"Materialize View Log", OT_MVIEW_LOG},
    {"Index", OT_INDEX},
    {"Procedure", OT_PROCEDURE},
    {"Function", OT_FUNCTION},
    {"Package", OT_PACKAGE},
    {"Package Body", OT_PACKAGE_BODY},
    {"Trigger", OT_TRIGGER},
    {"Sequence", OT_SEQUENCE},
    {"Cluster", OT_CLUSTER},
    {"Object Type", OT_TYPE},
    {"Type Body", OT_TYPE_BODY},
    {"Synonym", OT_SYNONYM},
    {"Database Link", OT_DB_LINK},
    {"Constraint", OT_PRIMARY_KEY},
    {"User", OT_USER},
    {"Directory", OT_DIRECTORY},
    {"Collection", OT_COLLECTION},
    {"Java Source", OT_JAVA_SOURCE},
    {"Materialize View", OT_MVIEW},
    {"View", OT_VIEW},
};

}  // namespace

kxNewObjectsDlg::kxNewObjectsDlg() = default;

kxNewObjectsDlg::kxNewObjectsDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    // With this style, command events stop at the dialog instead of travelling on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    Centre(wxBOTH);
}

// SetImageList leaves the image list with the caller, unlike AssignImageList, so it is deleted
// here. For a default-constructed dialog the pointer is null and the delete does nothing.
kxNewObjectsDlg::~kxNewObjectsDlg()
{
    delete m_icons;
}

void kxNewObjectsDlg::CreateImageList()
{
    // The last argument only reserves room; the icons are added one by one below.
    m_icons = new wxImageList(16, 16, true, static_cast<int>(std::size(kItems)));
    for (const NewItem& item : kItems) {
        // Directories have no type icon of their own: a folder.
        const wxBitmap icon =
            item.type == OT_DIRECTORY
                ? wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16))
                : ObjectTypeBitmap(item.type);
        // One icon must be added per item, in table order. Skipping one would shift the icons of
        // the rows after it.
        m_icons->Add(icon);
    }
}

void kxNewObjectsDlg::CreateControls()
{
    // The icons have to exist before the list control is given them.
    CreateImageList();
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBK_TOP);
    m_list = new wxListCtrl(m_notebook, ID_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_LIST | wxLC_SINGLE_SEL);
    // The same set serves both sizes; the wxLC_LIST view draws from the small one.
    m_list->SetImageList(m_icons, wxIMAGE_LIST_NORMAL);
    m_list->SetImageList(m_icons, wxIMAGE_LIST_SMALL);
    long position = 0;
    for (const NewItem& item : kItems) {
        // The position is both row and icon index: "Index" is third in the table, so it gets row 2
        // and icon 2.
        const long at =
            m_list->InsertItem(position, wxGetTranslation(item.label), static_cast<int>(position));
        // The type travels with the row, so Choose does not have to go back to the table.
        m_list->SetItemData(at, item.type);
        ++position;
    }
    m_notebook->AddPage(m_list, wxGetTranslation("Databases"));
    main->Add(m_notebook, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 2);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    main->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(5, 5, 1, wxEXPAND, 0);
    auto* ok = new wxButton(this, wxID_OK, wxGetTranslation("&OK"));
    // Starts disabled, as nothing is selected yet; OnUpdateUI enables it.
    ok->Disable();
    row->Add(ok, 0, wxALL, 2);
    auto* cancel = new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel"));
    cancel->SetDefault();
    row->Add(cancel, 0, wxALL, 2);

    Bind(wxEVT_BUTTON, &kxNewObjectsDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_UPDATE_UI, &kxNewObjectsDlg::OnUpdateUI, this, wxID_OK);
    Bind(wxEVT_LIST_ITEM_SELECTED, &kxNewObjectsDlg::ListItemSelected, this, ID_LIST);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &kxNewObjectsDlg::ListItemActivated, this, ID_LIST);
}

// Polled by wxWidgets, so OK follows the selection without any work in ListItemSelected.
void kxNewObjectsDlg::OnUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_list->GetSelectedItemCount() > 0);
}

void kxNewObjectsDlg::ListItemSelected(wxListEvent&) {}

void kxNewObjectsDlg::OnOk(wxCommandEvent&)
{
    // Starting at -1 searches from the first row; a result of -1 means nothing is selected, and
    // the dialog stays open.
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item != -1)
        Choose(item);
}

void kxNewObjectsDlg::ListItemActivated(wxListEvent& event)
{
    Choose(event.GetIndex());
}

// Both ways of choosing end here. The row must be valid, as its item data is read without a check.
// Hiding does not destroy the list, so it can still be read afterwards.
void kxNewObjectsDlg::Choose(long item)
{
    Hide();
    // Only the type is filled in; the other fields keep their defaults.
    kxObjectInfo info;
    info.type = static_cast<ObjectType>(m_list->GetItemData(item));
    kxObjectPanel::CreateNewObjects(info);
    // Hiding a modal dialog already ends its modal run (the toolkit does so):
    // only the result is left to set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
