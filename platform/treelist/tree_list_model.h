#pragma once
// The items of a tree-list control: a tree of nodes, each with one text per
// column, an image, a text colour and item data that the node owns. It is
// the data model the view behind kxTreeListCtrl shows. A hidden root keeps
// its children at the top level of the view.
#include <wx/colour.h>
#include <wx/dataview.h>
#include <wx/treebase.h>

#include <memory>
#include <vector>

struct kxTreeListNode {
    kxTreeListNode* parent = nullptr;
    std::vector<std::unique_ptr<kxTreeListNode>> children;
    std::vector<wxString> texts;  // one per column, grown on demand
    int image = -1;
    int selectedImage = -1;
    wxColour textColour;
    std::unique_ptr<wxTreeItemData> data;

    const wxString& Text(size_t column) const;
    void SetText(size_t column, const wxString& text);
};

class kxTreeListModel : public wxDataViewModel {
public:
    kxTreeListModel() = default;

    kxTreeListNode* Root() const { return m_root.get(); }
    kxTreeListNode* AddRoot(const wxString& text);
    kxTreeListNode* Append(kxTreeListNode* parent, const wxString& text, int image,
                           int selectedImage);
    // Removes `node` with its children; their item data are deleted.
    void Remove(kxTreeListNode* node);
    void RemoveChildren(kxTreeListNode* node);

    void SetHideRoot(bool hide);
    bool HidesRoot() const { return m_hideRoot; }

    // The node's text, image or colour changed: the view redraws its row.
    void Changed(kxTreeListNode* node);
    // A column's texts were dropped, the ones after it move one place left.
    void RemoveColumnTexts(size_t column);

    // Icons for column 0, by image index; empty when there is no image list.
    void SetIcons(std::vector<wxIcon> icons);

    static kxTreeListNode* NodeOf(const wxDataViewItem& item)
    {
        return static_cast<kxTreeListNode*>(item.GetID());
    }
    // The view's item for `node`: none for the hidden root.
    wxDataViewItem ItemOf(const kxTreeListNode* node) const;

    unsigned int GetColumnCount() const override { return m_columnCount; }
    void SetColumnCount(unsigned int count) { m_columnCount = count; }
    wxString GetColumnType(unsigned int column) const override;
    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int column) const override;
    bool SetValue(const wxVariant& value, const wxDataViewItem& item, unsigned int column) override;
    bool GetAttr(const wxDataViewItem& item, unsigned int column, wxDataViewItemAttr& attr) const override;
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;

private:
    std::unique_ptr<kxTreeListNode> m_root;
    bool m_hideRoot = false;
    unsigned int m_columnCount = 0;
    std::vector<wxIcon> m_icons;
};
