// The Explain Plan tab on a sandbox session: a join explained from a
// statement that still carries its script terminator shows the statement, a
// join and two table accesses with costs in the tree and the DBMS_XPLAN text;
// the plan table is created on request; ids and history; refused names;
// saved plans browsed and deleted.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "diff/diff_text_ctrl.h"
#include "objects/frame_access.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "tuning/explain_panel.h"
#include "tuning/explain_statements.h"
#include "tuning/plan_tree.h"
#include "worksheet/data_grid.h"

using vz::test::Pump;

namespace {

// Selecting d.dname keeps dept in the plan: emp.deptno is a foreign key to dept's primary key, so
// without a dept column the optimizer could drop the join altogether.
const char kJoin[] = "select e.ename, d.dname from emp e, dept d where e.deptno = d.deptno and e.sal > 1000";

// Direct children only, in tree order; a leaf gives an empty vector. The cookie carries the
// position from GetFirstChild to GetNextChild, and an id that is not OK ends the walk.
std::vector<wxTreeItemId> Children(kxPlanTree& tree, const wxTreeItemId& parent)
{
    std::vector<wxTreeItemId> items;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId i = tree.GetFirstChild(parent, cookie); i.IsOk(); i = tree.GetNextChild(parent, cookie))
        items.push_back(i);
    return items;
}

// The schema is made once for the suite, while each test gets its own session, frame and tab. The
// plan table one test creates therefore stays for the next: JoinExplainedIntoANewPlanTable needs
// it absent and so comes first, and the tests after it must work whether it exists or not.
class ExplainTabTest : public testing::Test {
protected:
    // dept comes before emp, in tables and in rows, because emp's foreign key refers to it. The
    // final COMMIT makes the rows visible to the sessions that SetUp opens.
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("VZ_EXPLAIN_TAB", "pw");
        auto session = dbtest::Connect("VZ_EXPLAIN_TAB", "pw");
        for (const char* sql : {"CREATE TABLE dept (deptno number(2) primary key, dname varchar2(14))",
                                "CREATE TABLE emp (empno number(4) primary key, ename varchar2(10), "
                                "sal number(7,2), deptno number(2) references dept)",
                                "INSERT INTO dept VALUES (10, 'ACCOUNTING')", "INSERT INTO dept VALUES (20, 'RESEARCH')",
                                "INSERT INTO emp VALUES (1, 'KING', 5000, 10)",
                                "INSERT INTO emp VALUES (2, 'SMITH', 800, 20)", "COMMIT"}) {
            std::vector<kxWValue> none;
            session->execute(sql, none);
        }
    }

    void SetUp() override
    {
        // release() gives the raw session to the frame, so the fixture no longer frees it.
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect("VZ_EXPLAIN_TAB", "pw").release());
        SetObjectsFrame(frame->frame);
        // The tab is a child window of the notebook and is destroyed with it: the fixture's
        // pointer is borrowed and dangles once the frame is reset.
        tab = new kxExplainPanel(frame->tab, -1, COMMOM::kxObjectInfo());
        frame->tab->AddNewEditor(tab);
        Pump(50);
    }
    // The global frame pointer is cleared as well, or the next test's code could reach a destroyed
    // frame.
    void TearDown() override
    {
        frame.reset();
        SetObjectsFrame(nullptr);
    }

    // Declared before the frame, so it is destroyed after it and the directory outlives the frame
    // that was given it.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    kxExplainPanel* tab = nullptr;
};

TEST_F(ExplainTabTest, JoinExplainedIntoANewPlanTable)
{
    // No plan table yet: the new tab logs nothing before the question.
    auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(frame->tab->GetConnection()->GetDisplayName()));
    // A missing log counts as an empty one. The joined lines are evaluated only on failure, and
    // the check can fail only when log is not null.
    EXPECT_TRUE(!log || log->GetLines().empty()) << wxJoin(log->GetLines(), '\n');
    EXPECT_EQ(tab->GetOwnerField()->GetValue(), "VZ_EXPLAIN_TAB");
    EXPECT_EQ(tab->GetTableField()->GetValue(), "PLAN_TABLE");
    vz::test::ModalAnswers answers;
    // The answer has to be queued before SetSQL, which raises the question while it runs.
    answers.answers.push_back(wxID_YES);
    tab->GetCommentField()->SetValue("first try");
    // SetSQL explains at once, without a further click. The semicolon and slash are script syntax
    // the server would refuse inside EXPLAIN PLAN, so a plan in the tree shows that they were cut
    // off first.
    tab->SetSQL(wxString(kJoin) + ";\n/\n");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Plan table does not exist. Create It ?");

    // The test never filled in this field, so the ten-digit id was generated by the panel.
    const wxString id = tab->GetStatementIdField()->GetValue();
    EXPECT_EQ(id.length(), 10u);
    EXPECT_TRUE(id.IsNumber());

    kxPlanTree& tree = *tab->GetPlanTree();
    const wxTreeItemId root = tree.GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_TRUE(tree.GetItemText(root).StartsWith("SELECT STATEMENT")) << tree.GetItemText(root);
    EXPECT_NE(tree.GetItemText(root).Find("[ALL_ROWS] Cost: "), wxNOT_FOUND) << tree.GetItemText(root);
    const auto top = Children(tree, root);
    ASSERT_EQ(top.size(), 1u);
    const wxString join = tree.GetItemText(top[0]);
    // Which join method is used is the optimizer's choice, so each of the three passes.
    EXPECT_TRUE(join.StartsWith("HASH JOIN") || join.StartsWith("NESTED LOOPS") || join.StartsWith("MERGE JOIN"))
        << join;
    int accesses = 0;
    // A depth-first walk with an explicit stack, since the accesses need not sit right under the
    // join: a merge join, for example, can hold one of them below a SORT JOIN step. Steps without
    // the table prefix are walked through but not counted.
    std::vector<wxTreeItemId> pending{top[0]};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        for (const wxTreeItemId& child : Children(tree, item)) {
            pending.push_back(child);
            const wxString label = tree.GetItemText(child);
            if (label.StartsWith("TABLE TABLE ACCESS")) {
                ++accesses;
                EXPECT_NE(label.Find("VZ_EXPLAIN_TAB."), wxNOT_FOUND) << label;
                EXPECT_NE(label.Find("Cost: "), wxNOT_FOUND) << label;
                // Column 4 is the cost.
                EXPECT_NE(tree.GetItemText(child, 4), "0");
            }
        }
    }
    EXPECT_EQ(accesses, 2);

    const wxString xplan = tab->GetXPlanText()->GetText();
    EXPECT_NE(xplan.Find("|   0 | SELECT STATEMENT"), wxNOT_FOUND) << xplan;
    // emp is indexed on empno alone, which the query does not use, so at least this table must be
    // scanned in full.
    EXPECT_NE(xplan.Find("TABLE ACCESS FULL"), wxNOT_FOUND) << xplan;
    // The history keeps the text as it was given, terminator included, under the generated id.
    EXPECT_EQ(tab->ReadINIHistory(id), wxString(kJoin) + ";\n/\n");

    // The comment went to the statement row as a bound value.
    kxValueList values{kxWValue(id)};
    // The placeholder carries its own type and size: 31 characters leave room for 30 and the
    // terminating null. Row 0 is the root of the statement's plan.
    kxQuery remarks(CurrentSession(), "SELECT remarks FROM plan_table WHERE statement_id = :id<char[31]> AND id = 0",
                    values);
    ASSERT_FALSE(remarks.eof());
    EXPECT_EQ(wxString(remarks.readValue()), "first try");

    // A picture for the reviewer when asked for one.
    if (const char* shots = std::getenv("VZ_SHOT_DIR")) {
        tab->GetPlanTree()->GetView()->SetFocus();
        Pump(500);
        // Synchronous, so that the picture is taken before the format changes below.
        wxExecute(wxString("import -window root ") + shots + "/explain_plan_tree.png", wxEXEC_SYNC);
    }

    // BASIC drops the figures.
    tab->GetFormatBox()->SetValue("Basic");
    // Setting the value from code does not send the selection event, so the test sends what a
    // user's pick would.
    wxCommandEvent pick(wxEVT_COMBOBOX, kxExplainPanel::ID_FORMAT);
    tab->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(tab->GetXPlanText()->GetText().Find("Bytes"), wxNOT_FOUND);
}

TEST_F(ExplainTabTest, ExistingIdWithoutOverwriteExplainsNothing)
{
    vz::test::ModalAnswers answers;
    answers.answers.push_back(wxID_YES);
    // The slash separates groups in a wxConfig path and the apostrophe ends an SQL string, so this
    // id gets through both stores only if each treats it as plain data.
    tab->GetStatementIdField()->SetValue("a/b's");
    tab->SetSQL("select * from dept");
    ASSERT_TRUE(tab->IsStatementExists("a/b's"));
    EXPECT_EQ(tab->ReadINIHistory("a/b's"), "select * from dept");

    // With overwriting off the second statement must leave no trace: the history still holds the
    // first one.
    tab->GetOverwriteBox()->SetValue(false);
    tab->SetSQL("select * from emp");
    EXPECT_EQ(tab->ReadINIHistory("a/b's"), "select * from dept");

    tab->GetOverwriteBox()->SetValue(true);
    tab->SetSQL("select * from emp");
    EXPECT_EQ(tab->ReadINIHistory("a/b's"), "select * from emp");
    // The bar and the spaces match a whole cell of the plan's table, not a part of some longer
    // name.
    EXPECT_NE(tab->GetXPlanText()->GetText().Find("| EMP "), wxNOT_FOUND) << tab->GetXPlanText()->GetText();
}

TEST_F(ExplainTabTest, NamesThatAreNotPlainNeverReachTheServer)
{
    vz::test::ModalAnswers answers;
    tab->GetTableField()->SetValue("PLAN_TABLE; DROP TABLE EMP");
    tab->SetSQL("select * from emp");
    // No answer is queued: the name is refused before the panel even asks whether to create such a
    // table.
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_FALSE(tab->GetPlanTree()->GetRootItem().IsOk());
    tab->GetTableField()->SetValue("PLAN_TABLE");
}

TEST_F(ExplainTabTest, SavedPlansBrowsedAndDeleted)
{
    vz::test::ModalAnswers answers;
    answers.answers.push_back(wxID_YES);
    tab->GetStatementIdField()->SetValue("ONE");
    tab->SetSQL("select * from dept");
    // SetSQL files the plan under the id in the field at that moment, so the id is set first each
    // time.
    tab->GetStatementIdField()->SetValue("TWO");
    tab->SetSQL("select * from emp");

    wxCommandEvent refresh(wxEVT_BUTTON, kxExplainPanel::ID_REFRESH);
    tab->GetEventHandler()->ProcessEvent(refresh);
    kxDataGrid* grid = tab->GetGrid();
    // At least two, not exactly two: plans from earlier tests may still be in the table. For the
    // same reason the row is looked up by its id below.
    ASSERT_GE(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetNumberCols(), 5);

    int row = -1;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        if (grid->GetCellValue(r, 0) == "ONE")
            row = r;
    ASSERT_GE(row, 0);
    // Going to another row first makes the next move a real change of row, even if the cursor
    // already stood on ONE. With ONE in row 0 the cursor goes to 1 and back.
    grid->SetGridCursor(row == 0 ? 1 : 0, 0);
    grid->SetGridCursor(row, 0);
    EXPECT_EQ(tab->GetSqlViewer()->GetText(), "select * from dept");
    EXPECT_NE(tab->GetXPlanText()->GetText().Find("DEPT"), wxNOT_FOUND);

    answers.answers.push_back(wxID_YES);
    wxCommandEvent remove(wxEVT_BUTTON, kxExplainPanel::ID_DELETE);
    tab->GetEventHandler()->ProcessEvent(remove);
    // The last message, because the question about creating the plan table comes before it when
    // this test runs alone.
    EXPECT_EQ(answers.messages.back(), "Delete execution plan for ONE ?");
    EXPECT_FALSE(tab->IsStatementExists("ONE"));
    EXPECT_EQ(tab->ReadINIHistory("ONE"), "");
    EXPECT_TRUE(tab->IsStatementExists("TWO"));
}

// The optimizer's estimates run past 32 bits (a join of five dictionary
// views costs trillions) and even past 64: the tree shows each figure as the
// plan table holds it, never wrapped or rounded.
TEST_F(ExplainTabTest, PlanFiguresPastThirtyTwoBitsShowAsThePlanTableHoldsThem)
{
    kxConnection* session = frame->tab->GetConnection();
    std::vector<kxWValue> none;
    // Created directly, so the test runs alone and no question comes up.
    if (!tab->IsPlanTableExists())
        session->execute(CreatePlanTableStatement("VZ_EXPLAIN_TAB", "PLAN_TABLE"), none);
    // 2147483648 is 2^31, one more than a signed 32-bit integer holds; the cost is past 2^32 as
    // well.
    session->execute("INSERT INTO plan_table (statement_id, id, operation, optimizer, cost, cardinality, "
                     "bytes) VALUES ('BIG', 0, 'SELECT STATEMENT', 'ALL_ROWS', 4447680484090, 2147483648, "
                     "298077632)",
                     none);
    // The cost is 2^63, one past the signed 64-bit range. The cardinality is past 2^64 and has
    // more digits than a double keeps, and 4294967296 is 2^32, which would wrap to 0 in 32 bits.
    // Parent 0 hangs this row under the root.
    session->execute("INSERT INTO plan_table (statement_id, id, parent_id, operation, options, cost, "
                     "cardinality, bytes) VALUES ('BIG', 1, 0, 'MERGE JOIN', 'CARTESIAN', "
                     "9223372036854775808, 12345678901234567890123, 4294967296)",
                     none);
    kxPlanTree& tree = *tab->GetPlanTree();
    // Refresh only reads the stored rows, nothing is explained. The tree keeps its own text, so
    // the rows can be deleted before the checks and do not show up in other tests.
    tree.Refresh("BIG", "VZ_EXPLAIN_TAB", "PLAN_TABLE");
    session->execute("DELETE FROM plan_table WHERE statement_id = 'BIG'", none);

    const wxTreeItemId root = tree.GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree.GetItemText(root), "SELECT STATEMENT   [ALL_ROWS] Cost: 4447680484090");
    // Columns 2, 3 and 4 are cardinality, bytes and cost.
    EXPECT_EQ(tree.GetItemText(root, 2), "2147483648");
    EXPECT_EQ(tree.GetItemText(root, 3), "298077632");
    EXPECT_EQ(tree.GetItemText(root, 4), "4447680484090");
    const auto top = Children(tree, root);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(tree.GetItemText(top[0]), "MERGE JOIN CARTESIAN  Cost: 9223372036854775808");
    EXPECT_EQ(tree.GetItemText(top[0], 2), "12345678901234567890123");
    EXPECT_EQ(tree.GetItemText(top[0], 3), "4294967296");
    EXPECT_EQ(tree.GetItemText(top[0], 4), "9223372036854775808");
    // Wide enough to be read whole, once laid out.
    Pump(100);
    wxClientDC dc(tree.GetView());
    dc.SetFont(tree.GetView()->GetFont());
    // Strictly wider than the text measured in the tree's own font, since a cell also needs some
    // margin.
    EXPECT_GT(tree.GetColumnWidth(2), dc.GetTextExtent("12345678901234567890123").x);
    EXPECT_GT(tree.GetColumnWidth(4), dc.GetTextExtent("9223372036854775808").x);
}

}  // namespace

namespace {

// Explain Plan of a worksheet holding two statements explains the one the
// caret is in, as the worksheet's run cuts them, or says why it explains
// none; the server is never handed both as one.
TEST_F(ExplainTabTest, AWorksheetOfTwoStatementsExplainsTheOneAtTheCaret)
{
    vz::test::ModalAnswers answers;
    // One answer is enough for all cases: the table created in the first is there for the rest.
    answers.answers.push_back(wxID_YES);
    RegisterExplainTab();
    kxSqlWindow* sheet = frame->AddSheet();
    ASSERT_NE(sheet, nullptr);
    const wxString script = "select * from dept;\n\nselect ename\n  from emp;\n";
    const struct {
        int caretLine;
        const char* explained;  // a table the plan reads, or null for none
    } cases[] = {{0, "DEPT"}, {3, "EMP"}, {2, "EMP"}, {1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caretLine);
        sheet->GetEditor()->SetText(script);
        sheet->GetEditor()->GotoLine(c.caretLine);
        // The command works on the selected page, and the previous case closed the page it had
        // opened, so the sheet is selected again.
        frame->tab->SetSelection(frame->tab->GetPageIndex(sheet));
        // The count before the command is also the index of the page it appends.
        const size_t pages = frame->tab->GetPageCount();
        wxCommandEvent command(wxEVT_MENU, 6094);
        frame->frame->GetEventHandler()->ProcessEvent(command);
        Pump(100);
        ASSERT_EQ(frame->tab->GetPageCount(), pages + 1);
        auto* explain = dynamic_cast<kxExplainPanel*>(frame->tab->GetPage(pages));
        ASSERT_NE(explain, nullptr);
        // The new tab takes over the whole script, even though at most one statement of it is
        // explained.
        EXPECT_EQ(explain->GetSqlEditor()->GetText(), script);
        const wxString xplan = explain->GetXPlanText()->GetText();
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(frame->tab->GetConnection()->GetDisplayName()));
        const wxString said = log ? wxJoin(log->GetLines(), '\n') : wxString();
        if (c.explained) {
            EXPECT_NE(xplan.Find(wxString("| ") + c.explained + " "), wxNOT_FOUND) << xplan << said;
            // The wxString makes this a comparison of text, not of pointers. The other statement's
            // table must be absent, or both were explained.
            EXPECT_EQ(xplan.Find(c.explained == wxString("EMP") ? "| DEPT " : "| EMP "), wxNOT_FOUND) << xplan;
        } else {
            EXPECT_TRUE(xplan.empty()) << xplan;
            EXPECT_NE(said.Find("2 statements and the caret is in none of them"), wxNOT_FOUND) << said;
        }
        // Closing the tab brings the page count back for the next case.
        frame->tab->DeletePage(pages);
        Pump(20);
    }
}

}  // namespace
