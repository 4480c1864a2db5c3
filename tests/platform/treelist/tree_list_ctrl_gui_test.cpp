// The tree-list control as the partition tree, the plan tree and the session
// tree use it: columns, a hidden root, items with texts, images and owned
// data, selection, expansion and the tree events it sends.
#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <vector>

#include "support/gui_helpers.h"
#include "treelist/tree_list_ctrl.h"

namespace {

enum { ID_TREE = 6006 };

// Counts its own deletion in a counter that the fixture holds, so a test can see when the control
// frees an item's data. The counter must outlive the items.
struct CountedData : wxTreeItemData {
    CountedData(int v, int* gone) : value(v), deleted(gone) {}
    ~CountedData() override { ++*deleted; }
    int value;
    int* deleted;
};

class TreeListTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tree list", wxDefaultPosition, wxSize(640, 360));
        tree = new kxTreeListCtrl(frame, ID_TREE, wxDefaultPosition, wxSize(100, 100),
                                  wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // Image 0, the folder, goes to partitions and image 1, the file, to subpartitions.
        // AssignImageList takes the list over, as its wx namesake does, so nothing here deletes
        // it.
        auto* images = new wxImageList(16, 16, true, 1);
        images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)));
        images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
        tree->AssignImageList(images);
        tree->AddColumn("Partition", 250);
        tree->AddColumn("Tablespace", 200);
        tree->AddColumn("Range Values (Less Than)", 150);
        root = tree->AddRoot("Root");
        // Bound on the frame, not the tree, so it also proves that selection events travel up to
        // the parent with the tree's id and object.
        frame->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
            selected.push_back(e.GetItem());
            EXPECT_EQ(e.GetId(), ID_TREE);
            EXPECT_EQ(e.GetEventObject(), tree);
        });
        frame->Show();
        vz::test::Pump();
    }
    void TearDown() override
    {
        // Destroy on a top-level window just queues the deletion; pumping carries it out while
        // `deleted` and `selected` still exist for the handlers and item data to write to.
        frame->Destroy();
        vz::test::Pump();
    }

    // A partition with `subs` subpartitions, every item with counted data.
    wxTreeItemId AddPartition(const wxString& name, int subs)
    {
        // The text given here is column 0, and -1 means no separate image for the selected state.
        // The tree owns the data from here on.
        wxTreeItemId p = tree->AppendItem(root, name, 0, -1, new CountedData(0, &deleted));
        tree->SetItemText(p, 1, "USERS");
        tree->SetItemText(p, 2, "100");
        // Numbering starts at 1 and matches the data's value: the second subpartition of P1 is
        // P1_S2 with value 2.
        for (int i = 1; i <= subs; ++i)
            tree->AppendItem(p, wxString::Format("%s_S%d", name, i), 1, -1,
                             new CountedData(i, &deleted));
        return p;
    }

    std::vector<wxString> TopLevelTexts(int column)
    {
        std::vector<wxString> texts;
        // The cookie holds the position of the walk, so the same one must go from GetFirstChild to
        // each GetNextChild. An item that is not Ok ends the walk.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree->GetFirstChild(root, cookie); i.IsOk();
             i = tree->GetNextChild(root, cookie))
            texts.push_back(tree->GetItemText(i, column));
        return texts;
    }

    wxFrame* frame = nullptr;
    kxTreeListCtrl* tree = nullptr;
    wxTreeItemId root;
    int deleted = 0;
    std::vector<wxTreeItemId> selected;
};

TEST_F(TreeListTest, ColumnsItemsAndEnumeration)
{
    ASSERT_EQ(tree->GetColumnCount(), 3);
    EXPECT_EQ(tree->GetColumnText(2), "Range Values (Less Than)");
    EXPECT_EQ(tree->GetColumnWidth(0), 250);
    EXPECT_EQ(tree->GetColumnWidth(1), 200);

    wxTreeItemId p1 = AddPartition("P1", 2);
    wxTreeItemId p2 = AddPartition("P2", 0);
    tree->SetItemText(p2, 2, "MAXVALUE");

    EXPECT_EQ(tree->GetRootItem(), root);
    EXPECT_EQ(tree->GetItemText(root), "Root");
    EXPECT_EQ(TopLevelTexts(0), (std::vector<wxString>{"P1", "P2"}));
    EXPECT_EQ(TopLevelTexts(2), (std::vector<wxString>{"100", "MAXVALUE"}));
    EXPECT_EQ(tree->GetItemParent(p1), root) << "top-level items hang under the hidden root";
    EXPECT_TRUE(tree->HasChildren(p1));
    EXPECT_FALSE(tree->HasChildren(p2));
    EXPECT_EQ(tree->GetChildrenCount(p1), 2u);
    // Without recursion the root counts P1 and P2; with it, P1's two subpartitions make four. The
    // root itself is not counted.
    EXPECT_EQ(tree->GetChildrenCount(root, false), 2u);
    EXPECT_EQ(tree->GetChildrenCount(root, true), 4u);

    wxTreeItemIdValue cookie;
    wxTreeItemId s1 = tree->GetFirstChild(p1, cookie);
    wxTreeItemId s2 = tree->GetNextChild(p1, cookie);
    // The same cookie has passed both subpartitions, so a third step gives an invalid item.
    EXPECT_FALSE(tree->GetNextChild(p1, cookie).IsOk());
    EXPECT_EQ(tree->GetItemText(s2), "P1_S2");
    EXPECT_EQ(tree->GetItemParent(s1), p1);
    EXPECT_EQ(tree->GetItemText(s1, 1), "") << "a column never set reads empty";
    EXPECT_EQ(tree->GetItemImage(s1), 1);
    EXPECT_EQ(static_cast<CountedData*>(tree->GetItemData(s2))->value, 2);
    // The data knows the item it hangs on, although it was created before that item existed.
    EXPECT_EQ(tree->GetItemData(s2)->GetId(), s2);

    // The hidden root is not a row: the view's top level is the partitions.
    wxDataViewItemArray top;
    // An empty wxDataViewItem stands for the model's invisible top, so this asks for the rows
    // without a parent.
    tree->GetView()->GetModel()->GetChildren(wxDataViewItem(), top);
    EXPECT_EQ(top.size(), 2u);

    tree->SetItemTextColour(p2, *wxRED);
    EXPECT_EQ(tree->GetItemTextColour(p2), *wxRED);
}

TEST_F(TreeListTest, ItemDataIsDeletedWithItsItem)
{
    wxTreeItemId p1 = AddPartition("P1", 2);
    AddPartition("P2", 1);
    wxTreeItemId p3 = AddPartition("P3", 0);

    tree->SetItemData(p3, new CountedData(9, &deleted));
    EXPECT_EQ(deleted, 1) << "replaced data is deleted";

    // Three more deletions, P1 and its two subpartitions, on top of the replaced data: 1 + 3 = 4.
    tree->Delete(p1);
    EXPECT_EQ(deleted, 4) << "the partition and both subpartitions";
    EXPECT_EQ(TopLevelTexts(0), (std::vector<wxString>{"P2", "P3"}));

    // P2, its subpartition and P3 with its replacement data go, 4 + 3 = 7, while the root stays as
    // a valid, empty item.
    tree->DeleteChildren(root);
    EXPECT_EQ(deleted, 7);
    EXPECT_FALSE(tree->HasChildren(root));
    vz::test::Pump();

    AddPartition("P4", 1);
    // P4 and its subpartition make 9. The root was added without counted data, so it adds nothing.
    tree->DeleteRoot();
    EXPECT_EQ(deleted, 9);
    EXPECT_FALSE(tree->GetRootItem().IsOk());

    // What is left when the window goes is deleted with it.
    root = tree->AddRoot("Root");
    AddPartition("P5", 1);
    // The last two items are left to the window's own destruction, which brings the count from 9
    // to 11.
    frame->Destroy();
    // TearDown destroys whatever `frame` points to, so it needs a live window in place of the one
    // just destroyed.
    frame = new wxFrame(nullptr, wxID_ANY, "next");
    vz::test::Pump();
    EXPECT_EQ(deleted, 11);
}

TEST_F(TreeListTest, SelectionExpansionAndEvents)
{
    wxTreeItemId p1 = AddPartition("P1", 2);
    wxTreeItemId p2 = AddPartition("P2", 0);
    EXPECT_FALSE(tree->GetSelection().IsOk());

    tree->SelectItem(p2);
    vz::test::Pump();
    EXPECT_EQ(tree->GetSelection(), p2);
    EXPECT_TRUE(tree->IsSelected(p2));
    EXPECT_EQ(selected, std::vector<wxTreeItemId>{p2}) << "one event for one choice";

    std::vector<wxString> expanding;
    bool veto = true;
    frame->Bind(wxEVT_TREE_ITEM_EXPANDING, [&](wxTreeEvent& e) {
        // Recorded before the veto, so refused attempts are listed too; that is why "P1" appears
        // twice below.
        expanding.push_back(tree->GetItemText(e.GetItem()));
        if (veto)
            e.Veto();
    });
    tree->Expand(p1);
    vz::test::Pump();
    EXPECT_FALSE(tree->IsExpanded(p1)) << "a vetoed expansion does not happen";
    veto = false;
    tree->Expand(p1);
    vz::test::Pump();
    EXPECT_TRUE(tree->IsExpanded(p1));
    EXPECT_EQ(expanding, (std::vector<wxString>{"P1", "P1"}));
    EXPECT_TRUE(tree->IsExpanded(root)) << "the hidden root always shows its children";
    tree->Collapse(p1);
    EXPECT_FALSE(tree->IsExpanded(p1));

    // Activation in the view reaches the owner as a tree event for the item.
    wxTreeItemId activated;
    frame->Bind(wxEVT_TREE_ITEM_ACTIVATED, [&](wxTreeEvent& e) { activated = e.GetItem(); });
    // Built by hand instead of by a mouse click. The view's item carries the same pointer as the
    // tree's item id, which is how the event finds its way back to p1. ProcessWindowEvent runs the
    // handlers before it returns, so no pumping is needed.
    wxDataViewEvent click(wxEVT_DATAVIEW_ITEM_ACTIVATED, tree->GetView(), wxDataViewItem(p1.GetID()));
    tree->GetView()->ProcessWindowEvent(click);
    EXPECT_EQ(activated, p1);

    // p2 is still the selected item here, so this deletes the selection itself.
    tree->Delete(p2);
    vz::test::Pump();
    EXPECT_FALSE(tree->GetSelection().IsOk()) << "a deleted item is no longer selected";
}

TEST_F(TreeListTest, RemovingAColumnMovesTheLaterTextsLeft)
{
    wxTreeItemId p1 = AddPartition("P1", 0);
    tree->SetColumnWidth(0, 220);
    vz::test::Pump();
    // Takes out Tablespace. The range column moves from index 2 to 1, and the "100" in it must
    // move along, replacing "USERS" at that index.
    tree->RemoveColumn(1);
    ASSERT_EQ(tree->GetColumnCount(), 2);
    EXPECT_EQ(tree->GetColumnText(1), "Range Values (Less Than)");
    EXPECT_EQ(tree->GetColumnWidth(0), 220);
    EXPECT_EQ(tree->GetItemText(p1, 0), "P1");
    EXPECT_EQ(tree->GetItemText(p1, 1), "100");

    // A hidden column keeps its index, unlike a removed one, and the view's own column has to
    // follow.
    tree->SetColumnShown(1, false);
    EXPECT_FALSE(tree->IsColumnShown(1));
    EXPECT_TRUE(tree->GetView()->GetColumn(1)->IsHidden());
}

// Built without the fixture because that one passes wxTR_HIDE_ROOT; here the root must be the
// single top row, with its child below it.
TEST(TreeListRootTest, AShownRootIsTheTopRow)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "root");
    auto* tree = new kxTreeListCtrl(frame, wxID_ANY);
    tree->AddColumn("Name");
    wxTreeItemId root = tree->AddRoot("Root");
    wxTreeItemId child = tree->AppendItem(root, "SCOTT.EMP");
    wxDataViewItemArray top;
    tree->GetView()->GetModel()->GetChildren(wxDataViewItem(), top);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].GetID(), root.GetID());
    tree->Expand(root);
    EXPECT_TRUE(tree->IsExpanded(root));
    tree->SelectItem(child);
    EXPECT_EQ(tree->GetSelection(), child);
    frame->Destroy();
    vz::test::Pump();
}

TEST_F(TreeListTest, LooksLikeAPartitionTree)
{
    wxTreeItemId p1 = AddPartition("SALES_Q1", 2);
    AddPartition("SALES_Q2", 1);
    wxTreeItemId p3 = AddPartition("SALES_MAX", 0);
    tree->SetItemText(p3, 2, "MAXVALUE");
    tree->Expand(p1);
    tree->SelectItem(p3);
    // Pumps longer than the other tests, to let the window paint before the picture is taken.
    vz::test::Pump(200);
    const char* dir = std::getenv("VZ_BINARY_DIR");
    // What is checked is that the picture could be saved, not what it shows. Without the
    // environment variable it goes to the current directory.
    EXPECT_TRUE(vz::test::SaveScreenshot(frame, wxString(dir ? dir : ".") + "/treelist.png"));
}

}  // namespace
