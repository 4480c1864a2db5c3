// The describe tree on sandbox sessions: a table and a view with their
// column types and nullability, the drag text of selected entries, and
// loading into the dictionary of the tree's own session only.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "metadict/dictionary.h"
#include "metadict/loader_host.h"
#include "plsql/describe_tree.h"
#include "support/gui_helpers.h"

using vz::test::Pump;

namespace {

void ExecuteQuietly(kxConnection& session, const wxString& sql)
{
    try {
        std::vector<kxWValue> none;
        session.execute(sql, none);
    } catch (const kxConnection::exception&) {
    }
}

std::vector<wxString> Children(kxDescribe* tree, const wxTreeItemId& item, int column)
{
    std::vector<wxString> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId i = tree->GetFirstChild(item, cookie); i.IsOk(); i = tree->GetNextChild(item, cookie))
        out.push_back(tree->GetItemText(i, column));
    return out;
}

// The error lines the catalog loaders write, whatever log they name.
struct RecordingHost : OraMetaDict::LoaderHost {
    void AppendError(const wxString& text, const wxString&) override { lines.push_back(text); }
    std::vector<wxString> lines;
};

}  // namespace

TEST(DescribeWidthsTest, FollowThePaneWidth)
{
    const DescribeWidths narrow = DescribeColumnWidths(252);
    EXPECT_EQ(narrow.name, 68);
    EXPECT_EQ(narrow.type, 100);
    EXPECT_EQ(narrow.null, 100);
    const DescribeWidths wide = DescribeColumnWidths(1000);
    EXPECT_EQ(wide.name, 368);
    EXPECT_EQ(wide.type, 368);
    EXPECT_EQ(wide.null, 200);
}

TEST(DescribeTreeTest, TablesViewsDragTextAndOwnDictionary)
{
    // A schema of its own: other tests count and read SCOTT's tables and views.
    dbtest::RecreateUser("VZ_DESC", "pw_desc");
    std::unique_ptr<kxConnection> mine = dbtest::Connect("VZ_DESC", "pw_desc");
    std::unique_ptr<kxConnection> other = dbtest::Connect("VZ_DESC", "pw_desc");
    ExecuteQuietly(*mine, "CREATE TABLE VZ_DESC_T (ID NUMBER(6,2) NOT NULL, NAME VARCHAR2(20))");
    ExecuteQuietly(*mine, "CREATE VIEW VZ_DESC_V AS SELECT NAME FROM VZ_DESC_T");

    auto* frame = new wxFrame(nullptr, wxID_ANY, "describe", wxDefaultPosition, wxSize(600, 400));
    auto* tree = new kxDescribe(mine.get(), frame, wxID_ANY, wxDefaultPosition, wxSize(500, 300),
                                wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_MULTIPLE, "describe");
    frame->Show();
    Pump(50);

    ExecuteQuietly(*mine, "CREATE OR REPLACE PACKAGE VZ_DESC_PKG AS PROCEDURE P; END;");
    ExecuteQuietly(*mine, "CREATE OR REPLACE FUNCTION VZ_DESC_F RETURN NUMBER IS BEGIN RETURN 1; END;");
    {
        // Neither a table nor a view is a broken dictionary: nothing is
        // described and no loader reports an error.
        RecordingHost host;
        OraMetaDict::ThreadLoaderHost scope(host);
        ASSERT_TRUE(tree->AppendObject("VZ_DESC", "VZ_DESC_T"));
        ASSERT_TRUE(tree->AppendObject("VZ_DESC", "VZ_DESC_V"));
        EXPECT_FALSE(tree->AppendObject("VZ_DESC", "VZ_NO_SUCH_THING"));
        EXPECT_FALSE(tree->AppendObject("VZ_DESC", "VZ_DESC_PKG"));
        EXPECT_FALSE(tree->AppendObject("VZ_DESC", "VZ_DESC_F"));
        EXPECT_TRUE(host.lines.empty()) << host.lines.front();
    }
    EXPECT_EQ(Children(tree, tree->GetRoot(), 0), (std::vector<wxString>{"VZ_DESC.VZ_DESC_T", "VZ_DESC.VZ_DESC_V"}));
    wxTreeItemIdValue cookie;
    const wxTreeItemId table = tree->GetFirstChild(tree->GetRoot(), cookie);
    const wxTreeItemId view = tree->GetNextChild(tree->GetRoot(), cookie);
    EXPECT_EQ(tree->GetItemImage(table), 0);
    EXPECT_EQ(tree->GetItemImage(view), 1);
    EXPECT_EQ(Children(tree, table, 0), (std::vector<wxString>{"ID", "NAME"}));
    EXPECT_EQ(Children(tree, table, 1), (std::vector<wxString>{"NUMBER(6,2)", "VARCHAR2(20)"}));
    EXPECT_EQ(Children(tree, table, 2), (std::vector<wxString>{"No", "Yes"}));
    EXPECT_EQ(Children(tree, view, 0), (std::vector<wxString>{"NAME"}));

    // Both the dictionary entries went to the tree's session.
    EXPECT_NO_THROW(mine->m_dictionary->LookupTable("VZ_DESC", "VZ_DESC_T"));
    EXPECT_THROW(other->m_dictionary->LookupTable("VZ_DESC", "VZ_DESC_T"), OraMetaDict::XNotFound);

    tree->UnselectAll();
    tree->SelectItem(table);
    wxTreeItemIdValue c2;
    const wxTreeItemId id = tree->GetFirstChild(table, c2);
    const wxTreeItemId name = tree->GetNextChild(table, c2);
    tree->SelectItem(id);
    tree->SelectItem(name);
    EXPECT_EQ(tree->SelectedText(), "VZ_DESC.VZ_DESC_T,ID,NAME");

    frame->Destroy();
    Pump(20);
}
