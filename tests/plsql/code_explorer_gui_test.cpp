// The code explorer over a notebook of source pages, without a database:
// member order, images, the jump to an entry's page and name, a parse error
// that keeps the previous outline, and a parse asked for while one runs.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "editor/text_ctrl.h"
#include "plsql/code_explorer.h"
#include "plsql/plsql_editor.h"
#include "objects/plsql_source_panel.h"
#include "support/gui_helpers.h"
#include "support/toolkit_log.h"

using vz::test::Pump;

namespace {

class ExplorerTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "explorer", wxDefaultPosition, wxSize(700, 500));
        // Side by side, each at a size of its own, as the editor lays them out.
        source = new kxPLSQLSource(nullptr, frame, kxPLSQLSource::ID_SOURCE);
        source->SetSize(210, 0, 480, 400);
        explorer = new CodeExplorer(source, frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 400), wxTR_HAS_BUTTONS);
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump(20);
    }
    // Pages are numbered in the order they are added, from 0. The editor is returned so that a
    // test can change the text or read the caret later.
    TextCtrl* AddPage(const wxString& title, const wxString& text)
    {
        auto* page = new kxPLSQLSourcePanel(source, wxID_ANY);
        source->AddPage(page, title);
        page->GetEditor()->SetText(text);
        return page->GetEditor();
    }
    // Starts a parse and pumps events until it is over or 10 seconds have passed. True means that
    // no parse is running any more, not that the text was parsed without error.
    bool Parse()
    {
        explorer->Parse();
        wxStopWatch watch;
        // Pumps at least once, so events already waiting are handled even if the parse is over by
        // then.
        do
            Pump(10);
        while (explorer->IsParsing() && watch.Time() < 10000);
        return !explorer->IsParsing();
    }
    // The outline is root, unit, members: the unit is the root's first child, and the helpers
    // below walk that unit's children.
    wxTreeItemId UnitItem()
    {
        wxTreeItemIdValue c;
        return explorer->GetFirstChild(explorer->GetRootItem(), c);
    }
    std::vector<wxString> Members()
    {
        std::vector<wxString> out;
        wxTreeItemIdValue c;
        const wxTreeItemId unit = UnitItem();
        for (wxTreeItemId i = explorer->GetFirstChild(unit, c); i.IsOk(); i = explorer->GetNextChild(unit, c))
            out.push_back(explorer->GetItemText(i));
        return out;
    }
    // Gives the first member with this text, or an invalid item if there is none.
    wxTreeItemId Member(const wxString& name)
    {
        wxTreeItemIdValue c;
        const wxTreeItemId unit = UnitItem();
        for (wxTreeItemId i = explorer->GetFirstChild(unit, c); i.IsOk(); i = explorer->GetNextChild(unit, c))
            if (explorer->GetItemText(i) == name)
                return i;
        return wxTreeItemId();
    }

    wxFrame* frame = nullptr;
    vz::test::FailOnToolkitComplaints quiet;
    kxPLSQLSource* source = nullptr;
    CodeExplorer* explorer = nullptr;
};

}  // namespace

TEST_F(ExplorerTest, MembersSortedAndEndHidden)
{
    AddPage("Spec", "PACKAGE k AS\n  v NUMBER;\n  CURSOR c IS SELECT 1 FROM dual;\n  PROCEDURE a;\nEND k;\n");
    ASSERT_TRUE(Parse());
    EXPECT_EQ(explorer->GetItemText(explorer->GetRootItem()), "Code Explorer");
    EXPECT_EQ(explorer->GetItemText(UnitItem()), "k");
    EXPECT_EQ(explorer->GetItemImage(UnitItem()), 1);
    // Declared as v, c, a. The cursor comes first, then the variable, then the procedure, so the
    // order goes by kind and not by name alone.
    EXPECT_EQ(Members(), (std::vector<wxString>{"c", "v", "a"}));
    // A spec without a body: nothing is public.
    EXPECT_EQ(explorer->GetItemImage(Member("a")), 4);
    EXPECT_EQ(explorer->GetItemImage(Member("v")), 8);
}

TEST_F(ExplorerTest, ActivationGoesToTheDefinition)
{
    AddPage("Spec", "PACKAGE k AS\n  PROCEDURE p;\n  FUNCTION f RETURN NUMBER;\nEND;\n");
    TextCtrl* body = AddPage("Body",
                             "PACKAGE BODY k AS\n"
                             "  FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\n"
                             "  PROCEDURE q IS BEGIN NULL; END;\n"
                             "  PROCEDURE p IS BEGIN q; END;\n"
                             "END;\n");
    ASSERT_TRUE(Parse());
    // Both pages feed one unit: f and p stand in spec and body but are listed once, and q comes
    // from the body.
    EXPECT_EQ(Members(), (std::vector<wxString>{"f", "p", "q"}));
    // f and p are declared in the spec, so they get the public images, 3 for a function and 2 for
    // a procedure. q is in the body alone and gets 4.
    EXPECT_EQ(explorer->GetItemImage(Member("f")), 3);
    EXPECT_EQ(explorer->GetItemImage(Member("p")), 2);
    EXPECT_EQ(explorer->GetItemImage(Member("q")), 4);

    // Starts on the spec page, so that ending on page 1 can be put down to the activation.
    source->SetSelection(0);
    wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, explorer, Member("p"));
    explorer->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(source->GetSelection(), 1);
    const int pos = body->GetCurrentPos();
    EXPECT_EQ(body->LineFromPosition(pos), 3);
    EXPECT_EQ(body->GetColumn(pos), 12);
}

TEST_F(ExplorerTest, ParseErrorKeepsTheOutlineAndLatestTextWins)
{
    TextCtrl* spec = AddPage("Source", "PROCEDURE p(a NUMBER) IS BEGIN NULL; END;");
    ASSERT_TRUE(Parse());
    EXPECT_EQ(explorer->GetItemText(UnitItem()), "No_Package");
    // Kept for comparing addresses only.
    Additions::Token* shown = explorer->GetRootToken();

    spec->SetText("PROCEDURE p(a NUMBER := 1.5) IS BEGIN NULL; END;");
    ASSERT_TRUE(Parse());
    // The same address shows that the outline was kept. The member list could not tell, as both
    // texts define p.
    EXPECT_EQ(explorer->GetRootToken(), shown);
    EXPECT_EQ(Members(), (std::vector<wxString>{"p"}));

    // Two requests in a row: the outline shown is the one of the last text.
    spec->SetText("PROCEDURE first IS BEGIN NULL; END;");
    // Called directly and not through the helper, which would pump until this parse had ended
    // before the second request was made.
    explorer->Parse();
    spec->SetText("PROCEDURE second IS BEGIN NULL; END;");
    ASSERT_TRUE(Parse());
    EXPECT_EQ(Members(), (std::vector<wxString>{"second"}));
}
