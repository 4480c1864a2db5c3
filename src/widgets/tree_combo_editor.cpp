/*
 * Feeds a grid cell editor whose combo box drops down a tree of data type names. The editor makes
 * the combo, attaches the tree as its popup and only then fills the fixed branches; the user-type
 * branch stays empty until it is expanded, when one query fills it, grouped by owner. A click on a
 * leaf's label stores that item and dismisses the popup, and the combo then takes its new text
 * from GetStringValue. The grid's own value changes only in EndEdit, which compares the combo's
 * text with the one BeginEdit stored.
 */
#include "widgets/tree_combo_editor.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/log.h>

#include <map>

#include "core/frame_host.h"
#include "db/connection.h"
#include "db/query.h"

namespace typetree {

const char* const kBuiltIn[17] = {"VARCHAR2", "NUMBER", "DATE",  "CHAR",  "LONG",     "LONG RAW",
                                  "RAW",      "ROWID",  "FLOAT", "INTEGER", "NCHAR",  "NVARCHAR2",
                                  "BLOB",     "CLOB",   "NCLOB", "BFILE", "UROWID"};
const char* const kAnsi[8] = {"CHARACTER",          "CHAR",          "CHARACTER VARYING", "CHAR VARYING",
                              "VARCHAR",            "NATIONAL CHARACTER", "NATIONAL CHAR", "NCHAR"};

std::vector<UserType> ReadUserTypes(kxConnection* session)
{
    std::vector<UserType> types;
    // Without a session the list is empty and no query is made.
    if (!session)
        return types;
    try {
        kxQuery query(session,
                      wxString("select NVL(t.owner,'DEFAULT'), t.type_name from SYS.all_types t where t.typecode "
                               "IN ('OBJECT','COLLECTION') AND t.INCOMPLETE ='NO'"));
        while (!query.eof()) {
            UserType type;
            // The reads follow the select list, owner before name, so a change to one needs the
            // same change to the other.
            type.owner = query.readValue();
            type.name = query.readValue();
            types.push_back(type);
        }
    } catch (const kxConnection::exception& e) {
        // The error is logged and goes no further; rows read before it are still returned.
        wxLogError("ERROR : %s", wxString(e));
    }
    return types;
}

}  // namespace typetree

namespace {

// The image values are positions in the image list, so they must match the order in which
// BuildTree adds the bitmaps. Create gives the tree kTreeId, the id by which the event table picks
// out its expanding events.
enum { kTreeId = 1, kBuiltInImage = 0, kAnsiImage = 1, kUserImage = 2 };

}  // namespace

wxBEGIN_EVENT_TABLE(TreeCtrlComboPopup, wxTreeCtrl)
    EVT_MOTION(TreeCtrlComboPopup::OnMouseMove)
    EVT_LEFT_DOWN(TreeCtrlComboPopup::OnMouseClick)
    EVT_TREE_ITEM_EXPANDING(kTreeId, TreeCtrlComboPopup::OnExpanding)
wxEND_EVENT_TABLE()

bool TreeCtrlComboPopup::Create(wxWindow* parent)
{
    return wxTreeCtrl::Create(parent, kTreeId, wxPoint(0, 0), wxDefaultSize,
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_SIMPLE,
                              wxDefaultValidator, "treeCtrl");
}

wxSize TreeCtrlComboPopup::GetAdjustedSize(int minWidth, int, int maxHeight)
{
    // The preferred height is ignored. A minWidth of 100 gives 220 and one of 300 gives 300; the
    // height is 250 unless maxHeight is smaller.
    return wxSize(std::max(220, minWidth), std::min(250, maxHeight));
}

void TreeCtrlComboPopup::BuildTree()
{
    auto* images = new wxImageList(16, 16, true);
    images->Add(wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)));
    // AssignImageList hands the list over to the tree, which deletes it; SetImageList would leave
    // that to the caller.
    AssignImageList(images);
    const wxTreeItemId root = AddRoot("<hidden_root>");
    const wxTreeItemId builtIn = AppendItem(root, "Build-In", kBuiltInImage);
    for (const char* name : typetree::kBuiltIn)
        AppendItem(builtIn, name, kBuiltInImage);
    const wxTreeItemId ansi = AppendItem(root, "ANSI", kAnsiImage);
    for (const char* name : typetree::kAnsi)
        AppendItem(ansi, name, kAnsiImage);
    m_user = AppendItem(root, "User Defined", kUserImage);
    // The branch has no children yet. This flag gives it an expand button, without which
    // OnExpanding would not be reached, and keeps Choose from taking it for a leaf.
    SetItemHasChildren(m_user, true);
}

// Searches depth first and returns the first exact, case-sensitive match, or an invalid id. CHAR
// stands in both fixed lists, and the built-in one is found because its branch comes first. User
// types can be found only after their branch has been filled.
wxTreeItemId TreeCtrlComboPopup::FindText(const wxTreeItemId& from, const wxString& text) const
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(from, cookie); child.IsOk(); child = GetNextChild(from, cookie)) {
        if (GetItemText(child) == text)
            return child;
        const wxTreeItemId inner = FindText(child, text);
        if (inner.IsOk())
            return inner;
    }
    return wxTreeItemId();
}

void TreeCtrlComboPopup::SetStringValue(const wxString& text)
{
    const wxTreeItemId root = GetRootItem();
    // There is no root before BuildTree has run, and so nothing to search.
    if (!root.IsOk())
        return;
    const wxTreeItemId found = FindText(root, text);
    if (found.IsOk()) {
        m_chosen = found;
        SelectItem(found);
    }
}

wxString TreeCtrlComboPopup::GetStringValue() const
{
    return m_chosen.IsOk() ? GetItemText(m_chosen) : wxString();
}

void TreeCtrlComboPopup::Choose(const wxTreeItemId& item)
{
    // Only leaves can be chosen. The ItemHasChildren test is needed for the user branch before it
    // is filled, when its child count is still zero.
    if (!item.IsOk() || GetChildrenCount(item, true) > 0 || ItemHasChildren(item))
        return;
    m_chosen = item;
    Dismiss();
}

void TreeCtrlComboPopup::OnMouseMove(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // Hovering only moves the highlight; m_chosen changes on a click or in SetStringValue.
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMLABEL))
        SelectItem(item);
    event.Skip();
}

void TreeCtrlComboPopup::OnMouseClick(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // Only a hit on the label chooses. A press on an expand button reaches the tree through Skip.
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMLABEL))
        Choose(item);
    event.Skip();
}

void TreeCtrlComboPopup::OnExpanding(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    // Branches that already have children are left alone, so a filled user branch is not read
    // twice. One that stayed empty after a failed read is read again when next expanded.
    if (!item.IsOk() || GetChildrenCount(item, false) > 0)
        return;
    // Maps each owner to its node. Rows (A, X), (B, Y), (A, Z) give A holding X and Z, then B
    // holding Y, even when an owner's rows are not adjacent.
    std::map<wxString, wxTreeItemId> owners;
    for (const typetree::UserType& type : typetree::ReadUserTypes(m_session ? m_session() : Connection())) {
        auto it = owners.find(type.owner);
        if (it == owners.end())
            it = owners.emplace(type.owner, AppendItem(item, type.owner, kUserImage)).first;
        AppendItem(it->second, type.name, kUserImage);
    }
}

void TreeComboEditor::Create(wxWindow* parent, wxWindowID, wxEvtHandler* evtHandler)
{
    auto* combo = new wxComboCtrl(parent, -1, wxString(), wxDefaultPosition, wxDefaultSize, 0x200000,
                                  wxDefaultValidator, "comboBox");
    m_popup = new TreeCtrlComboPopup;
    combo->SetPopupControl(m_popup);
    // The tree window exists only once SetPopupControl has created it, so the branches must be
    // added after that call.
    m_popup->BuildTree();
    combo->SetValue("VARCHAR2");
    m_control = combo;
    wxGridCellEditor::Create(parent, -1, evtHandler);
}

void TreeComboEditor::SetSize(const wxRect& rectOrig)
{
    // Grows the editor a little over the cell's borders without starting left of or above zero. A
    // cell at x 50 of width 80 gives x 48 and width 84; at x 1 the step is 1, giving x 0 and width
    // 82.
    wxRect rect(rectOrig);
    const int dx = rect.x > 2 ? 2 : 1;
    const int dy = rect.y > 2 ? 2 : 1;
    rect.x = std::max(0, rect.x - dx);
    rect.y = std::max(0, rect.y - dy);
    rect.width = rectOrig.width + 2 * dx;
    rect.height = rectOrig.height + 2 * dy;
    wxGridCellEditor::SetSize(rect);
}

void TreeComboEditor::BeginEdit(int row, int col, vzgrid::wxGrid* grid)
{
    // The flag is raised before SetFocus below, while the focus is still to move.
    if (auto* handler = dynamic_cast<vzgrid::wxGridCellEditorEvtHandler*>(m_control->GetEventHandler()))
        handler->SetInSetFocus(true);
    m_startValue = grid->GetTable()->GetValue(row, col);
    Combo()->SetValue(m_startValue);
    Combo()->SetInsertionPointEnd();
    Combo()->SetFocus();
}

// Returns true only when the text differs from the starting one and has been written to the table.
bool TreeComboEditor::EndEdit(int row, int col, vzgrid::wxGrid* grid)
{
    const wxString text = Combo()->GetValue();
    if (text == m_startValue)
        return false;
    grid->GetTable()->SetValue(row, col, text);
    return true;
}

void TreeComboEditor::Reset()
{
    Combo()->SetValue(m_startValue);
    Combo()->SetInsertionPointEnd();
}

wxString TreeComboEditor::GetValue() const
{
    return Combo()->GetValue();
}
