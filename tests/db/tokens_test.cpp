// Outline and network-names token records.

#include "db/tokens.h"

#include <gtest/gtest.h>

namespace {

TEST(OutlineToken, ChildrenAreNotOwned)
{
    // Both tokens are on the heap so that the test can choose which goes first.
    auto* root = new Additions::Token();
    EXPECT_EQ(root->line, 0u);
    EXPECT_EQ(root->column, 0);
    EXPECT_EQ(root->page, 0);
    EXPECT_EQ(root->children.GetCount(), 0u);

    auto* child = new Additions::Token(wxString::FromUTF8("процедура"), 7);
    child->kind = Additions::tkProcedure;
    child->scope = Additions::tsPublic;
    root->AddChild(child);
    // A null child is ignored: the count below stays 1.
    root->AddChild(nullptr);
    ASSERT_EQ(root->children.GetCount(), 1u);
    EXPECT_EQ(root->children[0], child);

    // Deleting the root leaves the child to its owner.
    delete root;
    // If the root had deleted its children, these reads would touch freed memory and the delete
    // after them would be a second one.
    EXPECT_EQ(child->name, wxString::FromUTF8("процедура"));
    EXPECT_EQ(child->line, 7u);
    delete child;
}

TEST(TnsToken, KeepsItsValuesWithAnEmptyDescription)
{
    Additions::TnsToken token(wxS("ORCL"), Additions::tnsServiceName, 12);
    EXPECT_EQ(token.text, wxS("ORCL"));
    EXPECT_EQ(token.kind, Additions::tnsServiceName);
    EXPECT_EQ(token.line, 12);
    EXPECT_TRUE(token.description.empty());
    // Pins the enumerator's number, so a change that shifts it shows up here.
    EXPECT_EQ(int(Additions::tkObjType), 288);
}

}  // namespace
