// The plan tree shown: nesting by parent id, the column texts, the red full
// scans, rows whose parent is missing, and an empty statement id.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "tuning/plan_tree.h"

namespace {

// Builds small plans by hand and checks the tree control that displays them. Rows go in one at a
// time, parents before children, and each is hung under the item whose id matches its parent id.
// The tests then walk the items to compare texts, icons, colours and nesting. No database is
// involved, so the tree holds just what a test adds.
PlanRow Row(int id, int parent, const char* operation, const char* options, const char* object = "", int cost = 0)
{
    PlanRow r;
    r.id = id;
    r.parentId = parent;
    r.operation = operation;
    r.options = options;
    if (*object) {
        r.objectOwner = "SCOTT";
        r.objectName = object;
    }
    r.cost = cost;
    r.cardinality = id * 10;
    return r;
}

// Steps through the siblings until the index runs out; an index past the last child returns an
// invalid item, so a missing row shows up as a failed check on its text or data.
wxTreeItemId Child(kxPlanTree& tree, const wxTreeItemId& parent, int index)
{
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree.GetFirstChild(parent, cookie);
    while (item.IsOk() && index-- > 0)
        item = tree.GetNextChild(parent, cookie);
    return item;
}

// Each test gets a new frame and tree. The tree is a child window of the frame and is deleted with
// it, so it must not be deleted separately.
class PlanTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "plan");
        tree = new kxPlanTree(frame, 6005, wxDefaultPosition, wxSize(100, 100), wxTR_HAS_BUTTONS);
    }
    void TearDown() override { frame->Destroy(); }
    wxFrame* frame = nullptr;
    kxPlanTree* tree = nullptr;
};

TEST_F(PlanTreeTest, ColumnsAndImages)
{
    ASSERT_EQ(tree->GetColumnCount(), 9);
    EXPECT_EQ(tree->GetColumnText(0), "Operation");
    EXPECT_EQ(tree->GetColumnText(4), "Costs");
    EXPECT_EQ(tree->GetColumnAlignment(2), wxALIGN_RIGHT);
    EXPECT_EQ(tree->GetColumnWidth(0), 250);
    ASSERT_NE(tree->GetImageList(), nullptr);
    // Nineteen images cover the icon numbers 0 to 18 that OptionsToId is tested to return.
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), 19);
    EXPECT_FALSE(tree->m_useSqlPlan);
    // A size of -1 removes the image list instead of building one.
    tree->CreateImageList(-1);
    EXPECT_EQ(tree->GetImageList(), nullptr);
}

TEST_F(PlanTreeTest, RowsNestByParentAndOrphansStayHidden)
{
    // The first row names itself as parent, yet it becomes the root.
    ASSERT_TRUE(tree->AddRow(Row(0, 0, "SELECT STATEMENT", "", "", 4)));
    ASSERT_TRUE(tree->AddRow(Row(1, 0, "HASH JOIN", "", "", 4)));
    ASSERT_TRUE(tree->AddRow(Row(2, 1, "TABLE ACCESS", "FULL", "DEPT", 2)));
    ASSERT_TRUE(tree->AddRow(Row(3, 1, "TABLE ACCESS", "BY INDEX ROWID", "EMP", 2)));
    ASSERT_TRUE(tree->AddRow(Row(4, 3, "INDEX", "RANGE SCAN", "EMP_SAL")));
    // Parent 5 was never added, so row 6 is refused; row 7 then fails too, because its parent 6 is
    // not in the tree.
    EXPECT_FALSE(tree->AddRow(Row(6, 5, "INDEX", "RANGE SCAN", "LOST")));
    EXPECT_FALSE(tree->AddRow(Row(7, 6, "INDEX", "RANGE SCAN", "LOST_CHILD")));
    tree->ExpandFromRoot();

    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemData(root), nullptr);
    EXPECT_EQ(tree->GetItemImage(root), 14);
    // The recursive count leaves out the root itself: rows 1 to 4 are in, the two orphans are not.
    EXPECT_EQ(tree->GetChildrenCount(root, true), 4u);
    const wxTreeItemId join = Child(*tree, root, 0);
    EXPECT_EQ(tree->GetItemText(join), "HASH JOIN   Cost: 4");
    EXPECT_EQ(tree->GetItemImage(join), 3);
    const wxTreeItemId full = Child(*tree, join, 0);
    EXPECT_EQ(tree->GetItemText(full, 1), "DEPT");
    // Row() sets the cardinality to ten times the id, so row 2 shows 20.
    EXPECT_EQ(tree->GetItemText(full, 2), "20");
    EXPECT_EQ(tree->GetItemText(full, 3), "0");
    EXPECT_EQ(tree->GetItemText(full, 4), "2");
    EXPECT_EQ(tree->GetItemTextColour(full), *wxRED);
    const wxTreeItemId byRowid = Child(*tree, join, 1);
    // Table access alone does not turn an item red; this row differs from the red one in its
    // options.
    EXPECT_NE(tree->GetItemTextColour(byRowid), *wxRED);
    // Items below the root carry their plan id as item data, while the root has none, so code
    // reading it must allow for null.
    auto* data = dynamic_cast<kxPlanItemData*>(tree->GetItemData(byRowid));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetId(), 3);
    const wxTreeItemId range = Child(*tree, byRowid, 0);
    EXPECT_EQ(tree->GetItemImage(range), 8);
    EXPECT_TRUE(tree->IsExpanded(byRowid));
}

TEST_F(PlanTreeTest, EmptyStatementIdKeepsThePlan)
{
    // The row gives Refresh something to lose: if it cleared the tree before looking at the empty
    // id, the root would be gone.
    tree->AddRow(Row(0, 0, "SELECT STATEMENT", ""));
    tree->Refresh("", "SCOTT", "PLAN_TABLE");
    EXPECT_TRUE(tree->GetRootItem().IsOk());
}

}  // namespace
