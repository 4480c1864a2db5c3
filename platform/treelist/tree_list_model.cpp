/*
 * Keeps the node tree and answers the view's questions about it. Each node owns its children
 * through unique pointers, so dropping one frees its whole subtree and item data. Changes to the
 * tree's shape are announced to the view, which then calls back into GetChildren, GetParent and
 * GetValue; the tree therefore has to be consistent at the moment of each notice. ItemOf and
 * NodeOf translate between nodes and view items, and an invalid item stands for the top level,
 * which is how a hidden root's children become top-level rows.
 */
#include "treelist/tree_list_model.h"

#include <algorithm>

const wxString& kxTreeListNode::Text(size_t column) const
{
    // The method returns a reference, so the empty text must outlive the call.
    static const wxString empty;
    return column < texts.size() ? texts[column] : empty;
}

void kxTreeListNode::SetText(size_t column, const wxString& text)
{
    // Setting column 3 on a node with one text grows it to four and leaves columns 1 and 2 empty.
    if (column >= texts.size())
        texts.resize(column + 1);
    texts[column] = text;
}

// Replaces an existing root together with everything below it. Only a shown root is announced,
// with an invalid item as its parent; a hidden one has no row to add.
kxTreeListNode* kxTreeListModel::AddRoot(const wxString& text)
{
    if (m_root)
        Remove(m_root.get());
    m_root = std::make_unique<kxTreeListNode>();
    m_root->SetText(0, text);
    if (!m_hideRoot)
        ItemAdded(wxDataViewItem(), ItemOf(m_root.get()));
    return m_root.get();
}

// Adds a last child to `parent`, which must not be null. Under a hidden root, ItemOf(parent) is
// invalid, so the view receives a top-level row.
kxTreeListNode* kxTreeListModel::Append(kxTreeListNode* parent, const wxString& text,
                                        int image, int selectedImage)
{
    auto node = std::make_unique<kxTreeListNode>();
    node->parent = parent;
    node->SetText(0, text);
    node->image = image;
    node->selectedImage = selectedImage;
    kxTreeListNode* added = node.get();
    // The node is complete and in its parent's list before the notice, since the view may ask for
    // it at once. The raw pointer was taken earlier because the move empties `node`.
    parent->children.push_back(std::move(node));
    ItemAdded(ItemOf(parent), ItemOf(added));
    return added;
}

void kxTreeListModel::Remove(kxTreeListNode* node)
{
    if (node == m_root.get()) {
        // The view is told before the nodes go, as it may still ask for them.
        if (m_hideRoot) {
            // The view has no item for a hidden root, so its children are reported as deleted
            // instead.
            RemoveChildren(node);
        } else {
            ItemDeleted(wxDataViewItem(), ItemOf(node));
        }
        m_root.reset();
        return;
    }
    kxTreeListNode* parent = node->parent;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [node](const auto& child) { return child.get() == node; });
    if (it == siblings.end())
        return;
    // The node leaves the child list before the view is told, so GetChildren no longer names it,
    // but `owned` keeps it alive until the notice has been handled.
    std::unique_ptr<kxTreeListNode> owned = std::move(*it);
    siblings.erase(it);
    ItemDeleted(ItemOf(parent), ItemOf(node));
}

void kxTreeListModel::RemoveChildren(kxTreeListNode* node)
{
    if (node->children.empty())
        return;
    std::vector<std::unique_ptr<kxTreeListNode>> gone;
    // The swap makes the node childless for queries during the notice, while `gone` keeps the old
    // children alive until the method returns.
    gone.swap(node->children);
    wxDataViewItemArray items;
    for (const auto& child : gone)
        items.push_back(ItemOf(child.get()));
    ItemsDeleted(ItemOf(node), items);
}

void kxTreeListModel::SetHideRoot(bool hide)
{
    if (hide == m_hideRoot)
        return;
    m_hideRoot = hide;
    // Showing or hiding the root moves every row by one level, so the view is told to read the
    // whole tree again.
    Cleared();
}

void kxTreeListModel::Changed(kxTreeListNode* node)
{
    if (node == m_root.get() && m_hideRoot)
        return;
    ItemChanged(ItemOf(node));
}

// Walks the tree with its own stack instead of recursion. Removing column 1 turns the texts a, b,
// c into a, c; a node with a single text is left alone. The view is not notified here, so the
// caller rebuilds its columns afterwards.
void kxTreeListModel::RemoveColumnTexts(size_t column)
{
    std::vector<kxTreeListNode*> pending;
    if (m_root)
        pending.push_back(m_root.get());
    while (!pending.empty()) {
        kxTreeListNode* node = pending.back();
        pending.pop_back();
        if (column < node->texts.size())
            node->texts.erase(node->texts.begin() + column);
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
}

void kxTreeListModel::SetIcons(std::vector<wxIcon> icons)
{
    m_icons = std::move(icons);
}

// The const_cast is needed because a view item holds a plain void pointer.
wxDataViewItem kxTreeListModel::ItemOf(const kxTreeListNode* node) const
{
    if (!node || (node == m_root.get() && m_hideRoot))
        return wxDataViewItem();
    return wxDataViewItem(const_cast<kxTreeListNode*>(node));
}

wxString kxTreeListModel::GetColumnType(unsigned int column) const
{
    return column == 0 ? "wxDataViewIconText" : "string";
}

void kxTreeListModel::GetValue(wxVariant& value, const wxDataViewItem& item,
                               unsigned int column) const
{
    const kxTreeListNode* node = NodeOf(item);
    if (column != 0) {
        value = node->Text(column);
        return;
    }
    wxIcon icon;
    // An index of -1 or one past the icons leaves the icon empty, and the text is still shown.
    if (node->image >= 0 && static_cast<size_t>(node->image) < m_icons.size())
        icon = m_icons[node->image];
    value << wxDataViewIconText(node->Text(0), icon);
}

// Stores what was edited in the view. For column 0 only the text is taken over, so the node keeps
// its image index. Returning true lets the caller treat the change as made and notify the views.
bool kxTreeListModel::SetValue(const wxVariant& value, const wxDataViewItem& item,
                               unsigned int column)
{
    kxTreeListNode* node = NodeOf(item);
    if (column == 0) {
        wxDataViewIconText iconText;
        iconText << value;
        node->SetText(0, iconText.GetText());
    } else {
        node->SetText(column, value.GetString());
    }
    return true;
}

// The column number is ignored, so a node's colour applies to its whole row. Returning false
// leaves the default look.
bool kxTreeListModel::GetAttr(const wxDataViewItem& item, unsigned int,
                              wxDataViewItemAttr& attr) const
{
    const kxTreeListNode* node = NodeOf(item);
    if (!node->textColour.IsOk())
        return false;
    attr.SetColour(node->textColour);
    return true;
}

wxDataViewItem kxTreeListModel::GetParent(const wxDataViewItem& item) const
{
    const kxTreeListNode* node = NodeOf(item);
    if (!node || !node->parent)
        return wxDataViewItem();
    // For a child of the hidden root this is an invalid item, which matches the top level that
    // GetChildren lists it under.
    return ItemOf(node->parent);
}

bool kxTreeListModel::IsContainer(const wxDataViewItem& item) const
{
    // Any item may get children later; the view shows an expander only
    // where there are some.
    (void)item;
    return true;
}

// An invalid item asks for the top level. With three children below the root, the answer is 1 when
// the root is shown, 3 when it is hidden, and 0 when there is no root at all.
unsigned int kxTreeListModel::GetChildren(const wxDataViewItem& item,
                                          wxDataViewItemArray& children) const
{
    const kxTreeListNode* node = NodeOf(item);
    if (!node) {
        if (!m_root)
            return 0;
        if (!m_hideRoot) {
            children.push_back(ItemOf(m_root.get()));
            return 1;
        }
        node = m_root.get();
    }
    for (const auto& child : node->children)
        children.push_back(ItemOf(child.get()));
    return static_cast<unsigned int>(node->children.size());
}
