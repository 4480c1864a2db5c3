// The view editor on a sandbox session: a view's text comes back whole and
// unrestricted, a new view is created with its comments, a restriction
// clause survives the round trip through the server, and a name that is
// taken is refused by the name dialog and never shows the other object's
// status after a failed CREATE.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/create_object_dialog.h"
#include "objects/frame_access.h"
#include "objects/plsql_source_panel.h"
#include "objects/view_panel.h"
#include "support/toolkit_log.h"
#include "support/modal_answers.h"

using namespace COMMOM;

namespace {

// The values stand in the SQL as literals, so the list passed along is empty. A statement the
// server refuses comes out as a thrown wxString, which fails a test that does not expect it.
void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// Returns the first value of the first row. A query without rows gives an empty string instead of
// reading a row that is not there.
wxString Scalar(kxConnection& session, const wxString& sql)
{
    kxQuery q(&session, sql);
    return q.eof() ? wxString() : wxString(q.readValue());
}

const char* const kOwner = "VZ_VIEW";

// Gives each test a fresh schema with three employees, two in department 10 and one in 20, and a
// frame connected as its owner. The objects frame and the listing session are set outside the
// fixture, so SetUp points them at this frame and TearDown clears them again.
class ViewPanelTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // A schema of its own: other tests count and read SCOTT's objects.
        dbtest::RecreateUser(kOwner, "pw_view");
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(kOwner, "pw_view").release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(Session());
        Execute(*Session(), "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), DEPTNO NUMBER(2))");
        Execute(*Session(), "INSERT INTO EMP VALUES (7782, 'CLARK', 10)");
        Execute(*Session(), "INSERT INTO EMP VALUES (7839, 'KING', 10)");
        Execute(*Session(), "INSERT INTO EMP VALUES (7369, 'SMITH', 20)");
        Execute(*Session(), "COMMIT");
    }
    void TearDown() override
    {
        // Both outside pointers are cleared while the session and the frame still exist, so
        // neither is left dangling. Disconnect has to come before the reset, since the connection
        // is reached through the frame's tab.
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    // Status 0 opens a view that exists and 1 starts a new one. The panel gets the tab as its
    // parent window, which deletes its children, so the tests keep a plain pointer and never
    // delete it.
    kxViewPanel* Open(const char* name, int status)
    {
        kxObjectInfo info;
        info.owner = kOwner;
        info.name = name;
        info.type = OT_VIEW;
        info.status = status;
        return new kxViewPanel(frame->tab, -1, info, "panel");
    }
    // The name must be given in upper case, as the dictionary stores unquoted names.
    wxString TextOf(const char* view)
    {
        return Scalar(*Session(), wxString::Format("SELECT TEXT FROM ALL_VIEWS WHERE VIEW_NAME = '%s'", view));
    }

    // Members are destroyed in reverse order, so this check and the config directory both outlast
    // the frame that is built on them.
    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

}  // namespace

TEST_F(ViewPanelTest, QueryWithAWithClauseOpensAndSavesWhole)
{
    // WITH opens the query as a subquery clause and turns up again inside the string 'WITHDRAWN'.
    // Neither is a trailing restriction, so the text must not be cut at either place and the box
    // must stay unchecked.
    const wxString query = "with t as (select * from emp) select * from t where ename <> 'WITHDRAWN'";
    Execute(*Session(), "CREATE VIEW VW_WITHDRAWN AS " + query);
    kxViewPanel* panel = Open("VW_WITHDRAWN", 0);
    EXPECT_EQ(panel->m_query->GetText(), query);
    EXPECT_FALSE(panel->m_with->IsChecked());
    EXPECT_FALSE(panel->m_readOnly->IsEnabled());
    EXPECT_TRUE(panel->GetSQLs().empty()) << "an unchanged view sends nothing";
    EXPECT_EQ(panel->m_notebook->GetPageCount(), 6u);

    // SetValue sends a text event, unlike ChangeValue, and that is how the panel learns of the
    // edit and moves from status 0 to 2.
    panel->m_comment->SetValue("Staff still with us");
    ASSERT_EQ(panel->GetObjectInfo().status, 2);
    const wxArrayString sqls = panel->GetSQLs();
    // Changing just the comment still sends the view's own statement first, which is why the query
    // has to come through it whole.
    ASSERT_EQ(sqls.size(), 2u);
    EXPECT_TRUE(sqls[0].EndsWith(query)) << sqls[0];
    EXPECT_FALSE(sqls[0].Upper().Contains("READ ONLY")) << sqls[0];
    ASSERT_TRUE(panel->Compile());

    EXPECT_EQ(TextOf("VW_WITHDRAWN"), query);
    EXPECT_EQ(Scalar(*Session(), "SELECT READ_ONLY FROM ALL_VIEWS WHERE VIEW_NAME = 'VW_WITHDRAWN'"), "N");
    // The server records a restriction as a constraint on the view, so a count of zero shows that
    // saving added none.
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM ALL_CONSTRAINTS WHERE TABLE_NAME = 'VW_WITHDRAWN'"), "0");
    EXPECT_EQ(panel->m_query->GetText(), query);
    EXPECT_FALSE(panel->m_with->IsChecked());
}

TEST_F(ViewPanelTest, NewViewIsCreatedWithItsCommentsAndReopensWithAllPages)
{
    kxViewPanel* panel = Open("VW_NEW", 1);
    EXPECT_EQ(panel->m_notebook->GetPageCount(), 4u);
    panel->m_columnList->SetValue("NO, NAME");
    panel->m_query->SetText("select empno, ename from emp");
    panel->m_comment->SetValue("Who's who");
    const wxArrayString sqls = panel->GetSQLs();
    ASSERT_EQ(sqls.size(), 2u);
    EXPECT_TRUE(sqls[0].StartsWith("CREATE VIEW VW_NEW (\nNO, NAME\n)\nAS\n")) << sqls[0];
    EXPECT_EQ(sqls[1], "COMMENT ON TABLE VW_NEW IS 'Who''s who'");
    ASSERT_TRUE(panel->Compile());

    // Compile turns the new object into an existing one: status goes from 1 to 0, the pages from
    // four to six, and the fields are read back. That is why "NO, NAME" returns as "NO,NAME",
    // without its space.
    EXPECT_EQ(panel->GetObjectInfo().status, 0);
    EXPECT_EQ(panel->m_notebook->GetPageCount(), 6u);
    ASSERT_EQ(panel->m_columns->GetNumberRows(), 2);
    EXPECT_EQ(panel->m_columns->GetCellValue(1, 0), "NAME");
    EXPECT_EQ(panel->m_columnList->GetValue(), "NO,NAME");
    EXPECT_EQ(panel->m_comment->GetValue(), "Who's who");

    // Row 1 is the view's second column, NAME; grid column 0 holds the names and column 2 the
    // comments. The change event that a user's edit would cause is then sent by hand so that the
    // panel takes note of it.
    panel->m_columns->SetCellValue(1, 2, "Surname");
    panel->m_columns->SendEvent(vzgrid::wxEVT_GRID_CELL_CHANGE, 1, 2);
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(Scalar(*Session(), "SELECT COMMENTS FROM ALL_COL_COMMENTS WHERE TABLE_NAME = 'VW_NEW' "
                                 "AND COLUMN_NAME = 'NAME'"),
              "Surname");
}

TEST_F(ViewPanelTest, RestrictionClauseIsKeptAsTheViewsConstraint)
{
    Execute(*Session(), "CREATE VIEW VW_RESTRICTED AS SELECT EMPNO, ENAME, DEPTNO FROM EMP WHERE DEPTNO = 10\n"
                        "WITH CHECK OPTION CONSTRAINT VW_RESTRICTED_CK");
    // The clause is found in two places on the server: at the end of the view's text and as a
    // constraint of type V.
    EXPECT_EQ(TextOf("VW_RESTRICTED"), "SELECT EMPNO, ENAME, DEPTNO FROM EMP WHERE DEPTNO = 10\n"
                                        "WITH CHECK OPTION CONSTRAINT VW_RESTRICTED_CK");
    EXPECT_EQ(Scalar(*Session(), "SELECT CONSTRAINT_TYPE || ' ' || CONSTRAINT_NAME FROM ALL_CONSTRAINTS "
                                 "WHERE TABLE_NAME = 'VW_RESTRICTED'"),
              "V VW_RESTRICTED_CK");
    // Department 20 lies outside the view's DEPTNO = 10, so the check option must refuse the row.
    EXPECT_THROW(Execute(*Session(), "INSERT INTO VW_RESTRICTED VALUES (9990, 'OUTSIDE', 20)"), wxString);

    kxViewPanel* panel = Open("VW_RESTRICTED", 0);
    EXPECT_TRUE(panel->m_with->IsChecked());
    EXPECT_TRUE(panel->m_checkOption->GetValue());
    EXPECT_EQ(panel->m_constraint->GetValue(), "VW_RESTRICTED_CK");
    EXPECT_TRUE(panel->GetSQLs().empty());

    panel->m_readOnly->SetValue(true);
    // Setting a radio button from code sends no event, so the one a click would cause is built and
    // processed here.
    wxCommandEvent picked(wxEVT_RADIOBUTTON, kxViewPanel::ID_READ_ONLY);
    picked.SetEventObject(panel->m_readOnly);
    panel->m_readOnly->GetEventHandler()->ProcessEvent(picked);
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    // The old clause has to be taken off the query before the new one is added; two restrictions
    // in a row would not be valid SQL. No comment changed, so this is the sole statement.
    EXPECT_TRUE(panel->GetSQLs()[0].EndsWith("DEPTNO = 10\nWITH READ ONLY")) << panel->GetSQLs()[0];
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(Scalar(*Session(), "SELECT READ_ONLY FROM ALL_VIEWS WHERE VIEW_NAME = 'VW_RESTRICTED'"), "Y");
    // A read-only restriction is a constraint of type O. No name was sent, so the server made one
    // up, and the panel leaves its name box empty instead of showing it.
    EXPECT_EQ(Scalar(*Session(), "SELECT CONSTRAINT_TYPE || ' ' || GENERATED FROM ALL_CONSTRAINTS "
                                 "WHERE TABLE_NAME = 'VW_RESTRICTED'"),
              "O GENERATED NAME");
    try {
        // Setting ENAME to itself changes no data. The catch looks for ORA-42399, so a refusal for
        // some other reason does not pass.
        Execute(*Session(), "UPDATE VW_RESTRICTED SET ENAME = ENAME");
        ADD_FAILURE() << "a read-only view took an update";
    } catch (const wxString& e) {
        EXPECT_TRUE(e.Contains("ORA-42399")) << e;
    }
    EXPECT_TRUE(panel->m_with->IsChecked());
    EXPECT_TRUE(panel->m_readOnly->GetValue());
    EXPECT_EQ(panel->m_constraint->GetValue(), "");

    // A checkbox set from code is just as silent, so its event is sent by hand too.
    panel->m_with->SetValue(false);
    wxCommandEvent unchecked(wxEVT_CHECKBOX, kxViewPanel::ID_WITH);
    unchecked.SetEventObject(panel->m_with);
    panel->m_with->GetEventHandler()->ProcessEvent(unchecked);
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM ALL_CONSTRAINTS WHERE TABLE_NAME = 'VW_RESTRICTED'"), "0");
    // The same kind of update now has to go through, since Execute would throw if the view were
    // still read-only. The rollback ends the transaction it opened.
    Execute(*Session(), "UPDATE VW_RESTRICTED SET ENAME = ENAME WHERE EMPNO = 7782");
    Execute(*Session(), "ROLLBACK");
}

// The error tree under the query is the shared one: its entries carry the
// error and warning images, and choosing one selects its text in the query.
TEST_F(ViewPanelTest, ChosenErrorSelectsItsTextInTheQuery)
{
    Execute(*Session(), "CREATE VIEW VW_NAMES AS SELECT ename\nFROM emp");
    kxViewPanel* panel = Open("VW_NAMES", 0);
    // The panel becomes a page of the tab and pending events get time to run before the tree is
    // used.
    frame->tab->AddObjectPage(panel, panel->GetObjectInfo());
    vz::test::Pump(50);
    wxTreeCtrl* tree = panel->m_errors;
    ASSERT_NE(tree->GetImageList(), nullptr);
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), 2);
    const wxTreeItemId entry = tree->AppendItem(tree->GetRootItem(), "[1]: ORA-00904: invalid identifier", 0, -1,
                                                new ErrMessageItemData(2, 6));
    // Shown under the query as an invalid view shows it.
    panel->m_errors->Show();
    // A negative sash position sets the height of the lower pane, here 100 pixels for the errors.
    panel->m_splitter->SplitHorizontally(panel->m_upper, panel->m_errors, -100);
    vz::test::Pump(20);
    // SelectItem sends the selection event itself, so nothing has to be sent by hand.
    tree->SelectItem(entry);
    EXPECT_EQ(panel->m_query->GetSelectedText(), "emp");
    EXPECT_EQ(panel->m_query->LineFromPosition(panel->m_query->GetSelectionStart()), 1);
}

TEST_F(ViewPanelTest, ATakenNameIsRefusedAndAFailedCreateShowsNoStatusOfTheOther)
{
    Execute(*Session(), "CREATE VIEW EMP_V AS SELECT * FROM EMP");
    // taken is the type of the object that holds the name, or empty when the wanted type may use
    // it. Tables, views and sequences share one namespace, so a view's name also blocks a table or
    // a sequence.
    const struct {
        ObjectType type;
        const char* name;
        const char* taken;
    } cases[] = {
        {OT_VIEW, "EMP_V", "VIEW"},
        {OT_VIEW, "EMP", "TABLE"},
        {OT_TABLE, "EMP_V", "VIEW"},
        {OT_SEQUENCE, "EMP_V", "VIEW"},
        {OT_VIEW, "FREE_V", ""},
        // Other namespaces: an index or a trigger may share a view's name.
        {OT_INDEX, "EMP_V", ""},
        {OT_TRIGGER, "EMP_V", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExistingObjectType(Session(), c.type, kOwner, c.name), c.taken) << c.name;

    // The name dialog says so and stays open.
    vz::test::ModalAnswers answers;
    kxObjectInfo info;
    info.type = OT_VIEW;
    kxCreateObjectDlg dialog(info, frame->frame, -1, "Create View", wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_DIALOG_STYLE);
    // ShowModal does not return until the dialog closes, so the input is queued first and runs
    // inside the dialog's own event loop. The taken name must leave the dialog modal; the free one
    // closes it with wxID_OK.
    dialog.CallAfter([&dialog] {
        const auto pressOk = [&dialog] {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog.FindWindow(wxID_OK));
            dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        };
        dialog.GetNameBox()->ChangeValue("emp_v");
        pressOk();
        EXPECT_TRUE(dialog.IsModal());
        dialog.GetNameBox()->ChangeValue("free_v");
        pressOk();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // One message for two presses of OK: the free name raised none.
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].StartsWith("ORA-00955")) << answers.messages[0];
    EXPECT_NE(answers.messages[0].Find("VIEW"), wxNOT_FOUND) << answers.messages[0];
    // The name was typed in lower case and comes back in upper case, the form in which the
    // dictionary holds it.
    EXPECT_EQ(dialog.GetObjectInfo().name, "FREE_V");

    // An editor opened on a taken name anyway: its CREATE fails and it still
    // reads as a new object, not as the valid view that holds the name.
    kxViewPanel* panel = Open("EMP_V", 1);
    // Status 1 makes this a plain CREATE without OR REPLACE, so the server refuses it and the
    // existing view keeps its own query.
    panel->m_query->SetText("select empno from emp");
    EXPECT_FALSE(panel->Compile());
    EXPECT_EQ(panel->GetObjectInfo().status, 1);
    EXPECT_EQ(panel->m_statusBar->GetStatusText(2), "New Object");
    EXPECT_EQ(panel->m_statusBar->GetStatusText(0), "");
}
