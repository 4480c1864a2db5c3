/*
 * Wraps a wxDataViewCtrl in a panel and makes it answer to wxTreeCtrl-style calls and events.
 * Items live as nodes in a kxTreeListModel; a tree item id and a view item both carry the node's
 * pointer, so converting between them needs no lookup. Changes go to the model, which notifies the
 * view, and view events come back through Forward as tree events sent from this panel. Columns are
 * described in m_columns, whose index is also the view's column position and the model's column
 * number. Create has to succeed before columns or items are touched, because it makes both view
 * and model.
 */
#include "treelist/tree_list_ctrl.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>

#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "treelist/tree_list_model.h"

const char kxTreeListCtrlNameStr[] = "treelistctrl";

wxIMPLEMENT_DYNAMIC_CLASS(kxTreeListCtrl, wxPanel);

namespace {

// Translates the tree flags that have a counterpart in the view. wxTR_HIDE_ROOT is not among them,
// since the model handles the root.
long ViewStyle(long treeStyle)
{
    long style = wxBORDER_NONE;
    if (treeStyle & wxTR_MULTIPLE)
        style |= wxDV_MULTIPLE;
    if (treeStyle & wxTR_ROW_LINES)
        style |= wxDV_ROW_LINES;
    return style;
}

// The panel keeps the border and window styles; the tree flags go to the view.
long PanelStyle(long treeStyle)
{
    // The low sixteen bits hold flags whose meaning depends on the window class, so a tree flag
    // left there would be read by the panel as one of its own. For example, 0x02000020 keeps
    // 0x02000000 and loses 0x20 before wxTAB_TRAVERSAL is added.
    return (treeStyle & ~0xFFFFL) | wxTAB_TRAVERSAL;
}

}  // namespace

// Leaves the view and model pointers null for two-step creation; Create must follow before the
// control is used.
kxTreeListCtrl::kxTreeListCtrl() = default;

kxTreeListCtrl::kxTreeListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name)
{
    Create(parent, id, pos, size, style, validator, name);
}

// The view keeps the model, and with it the items and their data, until the
// view itself goes with the other child windows.
kxTreeListCtrl::~kxTreeListCtrl() = default;

bool kxTreeListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style, const wxValidator& validator,
                            const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, PanelStyle(style), name))
        return false;
    // The panel was created without the tree flags, so the full style is stored here. SelectItem
    // depends on this when it tests wxTR_MULTIPLE with HasFlag.
    SetWindowStyleFlag(style);
    SetValidator(validator);

    m_view = new wxDataViewCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                ViewStyle(style));
    m_model = new kxTreeListModel;
    // Set before the view is attached, so the view sees the right top level from its first query.
    m_model->SetHideRoot((style & wxTR_HIDE_ROOT) != 0);
    m_view->AssociateModel(m_model);
    // A new model starts with one reference and AssociateModel adds a second. Dropping the first
    // leaves the view as the holder, so m_model stays usable just as long as the view keeps this
    // model.
    m_model->DecRef();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    // The view fills the control from the start: a control created at its
    // final size gets no size event before the toolkit first places it, and a
    // view left at its own minimum is then placed too small for the scroll
    // bars its wider columns call for.
    wxSize area = GetClientSize();
    // IncTo takes the larger value in each direction: a client area of 300 by 20 and a best size
    // of 100 by 80 give 300 by 80.
    area.IncTo(m_view->GetBestSize());
    m_view->SetSize(area);

    m_view->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
                 [this](wxDataViewEvent& e) { Forward(e, wxEVT_TREE_SEL_CHANGED); });
    m_view->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                 [this](wxDataViewEvent& e) { Forward(e, wxEVT_TREE_ITEM_ACTIVATED); });
    m_view->Bind(wxEVT_DATAVIEW_ITEM_EXPANDING,
                 [this](wxDataViewEvent& e) { Forward(e, wxEVT_TREE_ITEM_EXPANDING); });
    m_view->Bind(wxEVT_DATAVIEW_ITEM_EXPANDED,
                 [this](wxDataViewEvent& e) { Forward(e, wxEVT_TREE_ITEM_EXPANDED); });
    m_view->Bind(wxEVT_DATAVIEW_ITEM_COLLAPSING,
                 [this](wxDataViewEvent& e) { Forward(e, wxEVT_TREE_ITEM_COLLAPSING); });
    m_view->Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED,
                 [this](wxDataViewEvent& e) { Forward(e, wxEVT_TREE_ITEM_COLLAPSED); });
    return true;
}

// Lets items be dragged out as text, with the owner deciding for each drag. The view's begin-drag
// event becomes a tree event that is handled synchronously, so whatever the handler passed to
// SetDragText can be read as soon as ProcessWindowEvent returns.
void kxTreeListCtrl::EnableDragSource()
{
    m_view->EnableDragSource(wxDF_UNICODETEXT);
    m_view->Bind(wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, [this](wxDataViewEvent& e) {
        wxTreeEvent tree(wxEVT_TREE_BEGIN_DRAG, GetId());
        tree.SetEventObject(this);
        tree.SetItem(IdOf(kxTreeListModel::NodeOf(e.GetItem())));
        // Vetoed in advance, so a drag starts only when a handler calls Allow. With no handler at
        // all, the veto stands.
        tree.Veto();
        // Clears the text of the previous drag, which would otherwise be offered again if this
        // handler allows the drag without naming a text.
        m_dragText.clear();
        ProcessWindowEvent(tree);
        if (!tree.IsAllowed() || m_dragText.empty()) {
            e.Veto();
            return;
        }
        e.SetDataObject(new wxTextDataObject(m_dragText));
        e.SetDragFlags(wxDrag_AllowMove);
    });
}

// Sends a tree event for a view event and carries the answer back: a handler's veto of expanding
// or collapsing reaches the view, which then leaves the row as it is. A view event without an item
// gives a tree event with an invalid item id.
void kxTreeListCtrl::Forward(wxDataViewEvent& event, wxEventType type)
{
    wxTreeEvent tree(type, GetId());
    tree.SetEventObject(this);
    tree.SetItem(IdOf(kxTreeListModel::NodeOf(event.GetItem())));
    ProcessWindowEvent(tree);
    if (!tree.IsAllowed())
        event.Veto();
}

// ---- columns

wxDataViewColumn* kxTreeListCtrl::MakeColumn(int index) const
{
    const Column& c = m_columns[index];
    const auto mode = c.editable ? wxDATAVIEW_CELL_EDITABLE : wxDATAVIEW_CELL_INERT;
    wxDataViewRenderer* renderer;
    if (index == 0) {
        renderer = new wxDataViewIconTextRenderer("wxDataViewIconText", mode, c.alignment);
        // A label cut at the column's edge shows that it goes on: cut
        // silently, "Cost: 22094184299" read as "Cost: 2209".
        renderer->EnableEllipsize(wxELLIPSIZE_END);
    } else
        renderer = new wxDataViewTextRenderer("string", mode, c.alignment);
    int flags = wxDATAVIEW_COL_RESIZABLE;
    if (!c.shown)
        flags |= wxDATAVIEW_COL_HIDDEN;
    auto* column = new wxDataViewColumn(c.text, renderer, static_cast<unsigned>(index), c.width,
                                        static_cast<wxAlignment>(c.alignment), flags);
    // The header image is looked up at this point, so the image list has to be set before the
    // column is made. An index of -1, one past the list's end or a missing list leaves the header
    // without a bitmap.
    if (c.image >= 0 && m_images && c.image < m_images->GetImageCount())
        column->SetBitmap(m_images->GetBitmap(c.image));
    return column;
}

// Appends a column and returns its index, so the third column added gets 2. The description is
// stored first because MakeColumn reads it from m_columns, and the model learns the new count
// before the view gets the column.
int kxTreeListCtrl::AddColumn(const wxString& text, int width, int alignment, int image,
                              bool shown, bool editable)
{
    m_columns.push_back({text, width, alignment, image, shown, editable});
    const int index = GetColumnCount() - 1;
    m_model->SetColumnCount(static_cast<unsigned>(m_columns.size()));
    wxDataViewColumn* column = MakeColumn(index);
    m_view->AppendColumn(column);
    // Column 0 carries the expanders, so it is named as soon as it exists.
    if (index == 0)
        m_view->SetExpanderColumn(column);
    return index;
}

// Replaces the view's columns with new ones made from m_columns. A view column keeps the model
// column it was made with, so after column 1 of three is removed, the old column 2 would still ask
// for model column 2 instead of 1.
void kxTreeListCtrl::RebuildColumns()
{
    m_view->ClearColumns();
    m_model->SetColumnCount(static_cast<unsigned>(m_columns.size()));
    for (int i = 0; i < GetColumnCount(); ++i) {
        wxDataViewColumn* column = MakeColumn(i);
        m_view->AppendColumn(column);
        if (i == 0)
            m_view->SetExpanderColumn(column);
    }
}

void kxTreeListCtrl::RemoveColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    // Widths the user dragged survive the rebuild; the last column is left
    // as set, since the view stretches it to the window's edge.
    for (int i = 0; i + 1 < GetColumnCount(); ++i)
        m_columns[i].width = GetColumnWidth(i);
    m_columns.erase(m_columns.begin() + column);
    // Item texts have to shift together with the descriptions, or the columns to the right of the
    // removed one would show their neighbour's texts.
    m_model->RemoveColumnTexts(static_cast<size_t>(column));
    RebuildColumns();
}

wxString kxTreeListCtrl::GetColumnText(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[column].text : wxString();
}

void kxTreeListCtrl::SetColumnText(int column, const wxString& text)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    m_columns[column].text = text;
    m_view->GetColumn(column)->SetTitle(text);
}

int kxTreeListCtrl::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    const int width = m_view->GetColumn(column)->GetWidth();
    // Falls back to the stored width when the view reports none that is positive.
    return width > 0 ? width : m_columns[column].width;
}

void kxTreeListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    m_columns[column].width = width;
    m_view->GetColumn(column)->SetWidth(width);
}

int kxTreeListCtrl::GetColumnAlignment(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[column].alignment
                                                    : static_cast<int>(wxALIGN_LEFT);
}

bool kxTreeListCtrl::IsColumnShown(int column) const
{
    return column >= 0 && column < GetColumnCount() && m_columns[column].shown;
}

// Hiding leaves the column in the view and in m_columns, so the indexes of the other columns do
// not move.
void kxTreeListCtrl::SetColumnShown(int column, bool shown)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    m_columns[column].shown = shown;
    m_view->GetColumn(column)->SetHidden(!shown);
}

bool kxTreeListCtrl::IsColumnEditable(int column) const
{
    return column >= 0 && column < GetColumnCount() && m_columns[column].editable;
}

// ---- images

void kxTreeListCtrl::SetImageList(wxImageList* images)
{
    m_ownedImages.reset();
    m_images = images;
    RefreshIcons();
}

void kxTreeListCtrl::AssignImageList(wxImageList* images)
{
    m_ownedImages.reset(images);
    m_images = images;
    RefreshIcons();
}

// Copies the list into the model as icons at the same indexes, so an item's image number works
// unchanged. Because these are copies, images added to the list later appear only after the list
// is set again.
void kxTreeListCtrl::RefreshIcons()
{
    std::vector<wxIcon> icons;
    if (m_images) {
        for (int i = 0; i < m_images->GetImageCount(); ++i)
            icons.push_back(m_images->GetIcon(i));
    }
    m_model->SetIcons(std::move(icons));
    if (m_view)
        m_view->Refresh();
}

// ---- items

kxTreeListNode* kxTreeListCtrl::Node(const wxTreeItemId& item) const
{
    return static_cast<kxTreeListNode*>(item.GetID());
}

wxTreeItemId kxTreeListCtrl::IdOf(const kxTreeListNode* node) const
{
    return wxTreeItemId(const_cast<kxTreeListNode*>(node));
}

// Gives an invalid view item both for an invalid id and for a hidden root, which has no row.
// Callers test IsOk before passing it to the view.
wxDataViewItem kxTreeListCtrl::ViewItem(const wxTreeItemId& item) const
{
    return m_model->ItemOf(Node(item));
}

wxTreeItemId kxTreeListCtrl::AddRoot(const wxString& text, int image, int selectedImage,
                                     wxTreeItemData* data)
{
    kxTreeListNode* root = m_model->AddRoot(text);
    root->image = image;
    root->selectedImage = selectedImage;
    // The model announced the root before its images were set, so the row is reported once more.
    // AppendItem needs no such step, as it hands the images over with the text.
    m_model->Changed(root);
    const wxTreeItemId id = IdOf(root);
    if (data)
        SetItemData(id, data);
    return id;
}

wxTreeItemId kxTreeListCtrl::AppendItem(const wxTreeItemId& parent, const wxString& text,
                                        int image, int selectedImage, wxTreeItemData* data)
{
    kxTreeListNode* parentNode = Node(parent);
    if (!parentNode) {
        delete data;  // the caller gave it to us; nowhere to keep it
        return wxTreeItemId();
    }
    kxTreeListNode* node = m_model->Append(parentNode, text, image, selectedImage);
    const wxTreeItemId id = IdOf(node);
    if (data)
        SetItemData(id, data);
    return id;
}

void kxTreeListCtrl::Delete(const wxTreeItemId& item)
{
    if (kxTreeListNode* node = Node(item))
        m_model->Remove(node);
}

void kxTreeListCtrl::DeleteChildren(const wxTreeItemId& item)
{
    if (kxTreeListNode* node = Node(item))
        m_model->RemoveChildren(node);
}

void kxTreeListCtrl::DeleteRoot()
{
    if (kxTreeListNode* root = m_model->Root())
        m_model->Remove(root);
}

wxTreeItemId kxTreeListCtrl::GetRootItem() const
{
    return IdOf(m_model->Root());
}

// The root has no parent and gives an invalid id. Children of a hidden root still give that root's
// id, although the view has no row for it.
wxTreeItemId kxTreeListCtrl::GetItemParent(const wxTreeItemId& item) const
{
    const kxTreeListNode* node = Node(item);
    return node ? IdOf(node->parent) : wxTreeItemId();
}

wxTreeItemId kxTreeListCtrl::GetFirstChild(const wxTreeItemId& item,
                                           wxTreeItemIdValue& cookie) const
{
    // A null cookie stands for index 0, so the first child comes from the same code as the later
    // ones.
    cookie = nullptr;
    return GetNextChild(item, cookie);
}

wxTreeItemId kxTreeListCtrl::GetNextChild(const wxTreeItemId& item,
                                          wxTreeItemIdValue& cookie) const
{
    // The cookie is the index of the next child to give.
    const kxTreeListNode* node = Node(item);
    const auto index = reinterpret_cast<size_t>(cookie);
    // With three children the cookie goes from 0 to 3, and the fourth call finds 3 past the end
    // and returns an invalid id. Deleting a child during the walk moves the later ones down, so
    // the next call would skip one.
    if (!node || index >= node->children.size())
        return wxTreeItemId();
    cookie = reinterpret_cast<wxTreeItemIdValue>(index + 1);
    return IdOf(node->children[index].get());
}

bool kxTreeListCtrl::HasChildren(const wxTreeItemId& item) const
{
    const kxTreeListNode* node = Node(item);
    return node && !node->children.empty();
}

// Counts the descendants but not the item itself. An item with two children, one of which has
// three of its own, gives 2 + 3 = 5, or 2 when not recursive.
size_t kxTreeListCtrl::GetChildrenCount(const wxTreeItemId& item, bool recursively) const
{
    const kxTreeListNode* node = Node(item);
    if (!node)
        return 0;
    size_t count = node->children.size();
    if (recursively) {
        for (const auto& child : node->children)
            count += GetChildrenCount(IdOf(child.get()), true);
    }
    return count;
}

wxString kxTreeListCtrl::GetItemText(const wxTreeItemId& item, int column) const
{
    const kxTreeListNode* node = Node(item);
    // The sign is tested before the cast, since -1 would turn into a huge column number. A column
    // the node has no text for gives an empty string.
    return node && column >= 0 ? node->Text(static_cast<size_t>(column)) : wxString();
}

void kxTreeListCtrl::SetItemText(const wxTreeItemId& item, const wxString& text)
{
    SetItemText(item, 0, text);
}

void kxTreeListCtrl::SetItemText(const wxTreeItemId& item, int column, const wxString& text)
{
    kxTreeListNode* node = Node(item);
    // A negative column has to stop here: cast to size_t, it would make SetText try to grow the
    // texts to an enormous size.
    if (!node || column < 0)
        return;
    node->SetText(static_cast<size_t>(column), text);
    m_model->Changed(node);
}

int kxTreeListCtrl::GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which) const
{
    const kxTreeListNode* node = Node(item);
    if (!node)
        return -1;
    // Icon kinds other than wxTreeItemIcon_Selected all refer to the normal image, here and in
    // SetItemImage.
    return which == wxTreeItemIcon_Selected ? node->selectedImage : node->image;
}

void kxTreeListCtrl::SetItemImage(const wxTreeItemId& item, int image, wxTreeItemIcon which)
{
    kxTreeListNode* node = Node(item);
    if (!node)
        return;
    if (which == wxTreeItemIcon_Selected)
        node->selectedImage = image;
    else
        node->image = image;
    m_model->Changed(node);
}

wxColour kxTreeListCtrl::GetItemTextColour(const wxTreeItemId& item) const
{
    const kxTreeListNode* node = Node(item);
    return node ? node->textColour : wxColour();
}

// An invalid colour takes the item back to the view's default text colour, because the model then
// reports no attribute.
void kxTreeListCtrl::SetItemTextColour(const wxTreeItemId& item, const wxColour& colour)
{
    kxTreeListNode* node = Node(item);
    if (!node)
        return;
    node->textColour = colour;
    m_model->Changed(node);
}

wxTreeItemData* kxTreeListCtrl::GetItemData(const wxTreeItemId& item) const
{
    const kxTreeListNode* node = Node(item);
    return node ? node->data.get() : nullptr;
}

// Takes ownership of the data in every case, even for an invalid item, where it is deleted at
// once. Null removes the present data.
void kxTreeListCtrl::SetItemData(const wxTreeItemId& item, wxTreeItemData* data)
{
    kxTreeListNode* node = Node(item);
    if (!node) {
        delete data;
        return;
    }
    // Resetting the pointer to the object it already holds would delete that object and keep a
    // dangling pointer.
    if (node->data.get() == data)
        return;
    // Lets the data name its own item through GetId.
    if (data)
        data->SetId(item);
    node->data.reset(data);
}

// ---- selection and expansion

wxTreeItemId kxTreeListCtrl::GetSelection() const
{
    const wxDataViewItem selected = m_view->GetSelection();
    return IdOf(kxTreeListModel::NodeOf(selected));
}

size_t kxTreeListCtrl::GetSelections(wxArrayTreeItemIds& items) const
{
    items.clear();
    wxDataViewItemArray selected;
    m_view->GetSelections(selected);
    // The view items are turned back into node ids, in the order the view gives them.
    for (const wxDataViewItem& item : selected)
        items.push_back(IdOf(kxTreeListModel::NodeOf(item)));
    return items.size();
}

// Selects or unselects one item. An item without a row, such as a hidden root, is ignored and
// sends no event, and unselecting sends none from here either.
void kxTreeListCtrl::SelectItem(const wxTreeItemId& item, bool select)
{
    const wxDataViewItem viewItem = ViewItem(item);
    if (!viewItem.IsOk())
        return;
    if (!select) {
        m_view->Unselect(viewItem);
        return;
    }
    // Without wxTR_MULTIPLE the new item replaces the old selection; with it, the item joins those
    // already selected.
    if (!HasFlag(wxTR_MULTIPLE))
        m_view->UnselectAll();
    m_view->Select(viewItem);
    // As with a tree control, choosing an item from code tells the owner too.
    wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetItem(item);
    ProcessWindowEvent(event);
}

void kxTreeListCtrl::UnselectAll()
{
    m_view->UnselectAll();
}

bool kxTreeListCtrl::IsSelected(const wxTreeItemId& item) const
{
    const wxDataViewItem viewItem = ViewItem(item);
    return viewItem.IsOk() && m_view->IsSelected(viewItem);
}

void kxTreeListCtrl::Expand(const wxTreeItemId& item)
{
    const wxDataViewItem viewItem = ViewItem(item);
    if (viewItem.IsOk())
        m_view->Expand(viewItem);
}

void kxTreeListCtrl::Collapse(const wxTreeItemId& item)
{
    const wxDataViewItem viewItem = ViewItem(item);
    if (viewItem.IsOk())
        m_view->Collapse(viewItem);
}

bool kxTreeListCtrl::IsExpanded(const wxTreeItemId& item) const
{
    const kxTreeListNode* node = Node(item);
    // Tested before ViewItem, which has no item for a hidden root and would make the answer false.
    if (node && node == m_model->Root() && m_model->HidesRoot())
        return true;  // its children are always in view
    const wxDataViewItem viewItem = ViewItem(item);
    return viewItem.IsOk() && m_view->IsExpanded(viewItem);
}

// Does nothing for an invalid id or a hidden root, as with Expand and Collapse.
void kxTreeListCtrl::EnsureVisible(const wxTreeItemId& item)
{
    const wxDataViewItem viewItem = ViewItem(item);
    if (viewItem.IsOk())
        m_view->EnsureVisible(viewItem);
}
