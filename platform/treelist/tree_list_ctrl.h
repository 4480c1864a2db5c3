#pragma once
// A tree with columns: column 0 is the tree column with the expanders and
// the item images, the other columns show one text per item. Items carry
// item data that the control owns and deletes with the item. It sends the
// tree events of wxTreeCtrl (selection changed, item activated, expanding,
// expanded, collapsing, collapsed) with its own id and the affected item,
// so owners handle it as they would a tree control.
//
// Styles: the wxTR_* flags; wxTR_HIDE_ROOT keeps the root's children at the
// top level, wxTR_MULTIPLE allows several selected items, wxTR_ROW_LINES
// draws alternate row backgrounds.
#include <wx/dataview.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/treebase.h>

#include <memory>
#include <vector>

class kxTreeListModel;
struct kxTreeListNode;

extern const char kxTreeListCtrlNameStr[];

class kxTreeListCtrl : public wxPanel {
public:
    kxTreeListCtrl();
    kxTreeListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxTR_DEFAULT_STYLE, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = kxTreeListCtrlNameStr);
    ~kxTreeListCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTR_DEFAULT_STYLE, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = kxTreeListCtrlNameStr);

    // Columns.
    int AddColumn(const wxString& text, int width = 100, int alignment = wxALIGN_LEFT,
                  int image = -1, bool shown = true, bool editable = false);
    void RemoveColumn(int column);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    wxString GetColumnText(int column) const;
    void SetColumnText(int column, const wxString& text);
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    int GetColumnAlignment(int column) const;
    bool IsColumnShown(int column) const;
    void SetColumnShown(int column, bool shown = true);
    bool IsColumnEditable(int column) const;

    // Images: the list's entries are what the item image indexes name.
    void SetImageList(wxImageList* images);     // not owned
    void AssignImageList(wxImageList* images);  // owned from now on
    wxImageList* GetImageList() const { return m_images; }

    // Items.
    wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1,
                         wxTreeItemData* data = nullptr);
    wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                            int selectedImage = -1, wxTreeItemData* data = nullptr);
    // Deletes the item with its children and their item data.
    void Delete(const wxTreeItemId& item);
    void DeleteChildren(const wxTreeItemId& item);
    void DeleteRoot();

    wxTreeItemId GetRootItem() const;
    wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
    wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    bool HasChildren(const wxTreeItemId& item) const;
    size_t GetChildrenCount(const wxTreeItemId& item, bool recursively = true) const;

    wxString GetItemText(const wxTreeItemId& item, int column = 0) const;
    void SetItemText(const wxTreeItemId& item, const wxString& text);
    void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
    int GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which = wxTreeItemIcon_Normal) const;
    void SetItemImage(const wxTreeItemId& item, int image,
                      wxTreeItemIcon which = wxTreeItemIcon_Normal);
    wxColour GetItemTextColour(const wxTreeItemId& item) const;
    void SetItemTextColour(const wxTreeItemId& item, const wxColour& colour);
    // The item data; owned by the control. Setting new data deletes the old.
    wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
    void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);

    // Selection and expansion.
    wxTreeItemId GetSelection() const;
    size_t GetSelections(wxArrayTreeItemIds& items) const;
    void SelectItem(const wxTreeItemId& item, bool select = true);
    void UnselectAll();
    bool IsSelected(const wxTreeItemId& item) const;
    void Expand(const wxTreeItemId& item);
    void Collapse(const wxTreeItemId& item);
    bool IsExpanded(const wxTreeItemId& item) const;
    void EnsureVisible(const wxTreeItemId& item);

    // Dragging items out as text: once enabled, a drag sends the tree's
    // begin-drag event (vetoed unless the handler allows it); the handler
    // names the text with SetDragText.
    void EnableDragSource();
    void SetDragText(const wxString& text) { m_dragText = text; }

    // The view inside, for what the tree itself does not offer.
    wxDataViewCtrl* GetView() const { return m_view; }

private:
    struct Column {
        wxString text;
        int width;
        int alignment;
        int image;
        bool shown;
        bool editable;
    };

    kxTreeListNode* Node(const wxTreeItemId& item) const;
    wxTreeItemId IdOf(const kxTreeListNode* node) const;
    wxDataViewItem ViewItem(const wxTreeItemId& item) const;
    wxDataViewColumn* MakeColumn(int index) const;
    void RebuildColumns();
    void RefreshIcons();
    void Forward(wxDataViewEvent& event, wxEventType type);

    wxDataViewCtrl* m_view = nullptr;
    kxTreeListModel* m_model = nullptr;  // reference held by m_view
    std::vector<Column> m_columns;
    wxImageList* m_images = nullptr;
    std::unique_ptr<wxImageList> m_ownedImages;
    wxString m_dragText;

    wxDECLARE_DYNAMIC_CLASS(kxTreeListCtrl);
};
