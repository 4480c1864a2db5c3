// The run window on a sandbox session: a procedure with NUMBER, VARCHAR2,
// DATE and SYS_REFCURSOR parameters runs with its values bound, shows its
// OUT values (2.5 as 2.5) and opens the cursor in the viewer; typed text
// that looks like code stays text; values come back after the window is
// made anew; Cancel on the compile question starts no debug run; and the
// snippet pane shows its catalog and pastes at the caret; NULL OUT values
// show empty and an empty IN value passes NULL; a profiled run with COMMIT
// leaves its changes and its profiler run committed.
#include <gtest/gtest.h>

#include <wx/aui/aui.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "db/query.h"
#include "grid/ez_grid.h"
#include "plsql/cursor_viewer.h"
#include "plsql/parameter_file.h"
#include "plsql/profiler_tables.h"
#include "plsql/run_window.h"
#include "plsql/snippet_panel.h"
#include "run_window_fixture.h"
#include "support/modal_answers.h"

using vz::test::Pump;

namespace {

// Takes the run window from typed values to results, then on to its neighbours: the cursor viewer,
// saved parameter files, profiled runs, debug runs and the snippet pane. The tests call the
// methods behind the controls directly, so they pump events wherever a window has to catch up.
// Database effects are read back by query, through the test's own session or, where a commit has
// to be proved, through a second one. The debug tests replace the starter and the active-debugger
// query with functions of their own, so no debugger is needed.
const char* const kUser = "VZ_RUN_WINDOW";

class RunWindowTest : public runtest::RunWindowFixture {
protected:
    RunWindowTest() : RunWindowFixture(kUser) {}

    // Runs once for the suite. The victims rows are there to be counted: as long as three remain,
    // no typed text has run as SQL. nulls_out leaves P_D, P_TS and P_B unassigned when P_IN is
    // NULL, so they come back NULL without an explicit assignment.
    static void SetUpTestSuite()
    {
        runtest::CreateOwner(kUser, {
            "CREATE TABLE victims (id NUMBER)",
            "INSERT INTO victims VALUES (1)",
            "INSERT INTO victims VALUES (2)",
            "INSERT INTO victims VALUES (3)",
            "CREATE OR REPLACE PROCEDURE run_all(p_num IN NUMBER, p_text IN VARCHAR2,\n"
            "  p_when IN DATE, p_half OUT NUMBER, p_echo OUT VARCHAR2, p_day OUT DATE,\n"
            "  p_rows OUT SYS_REFCURSOR) IS\n"
            "BEGIN\n"
            "  p_half := p_num / 2;\n"
            "  p_echo := p_text;\n"
            "  p_day := p_when + 1;\n"
            "  OPEN p_rows FOR SELECT id, 'row ' || id label FROM victims ORDER BY id;\n"
            "END;",
            "CREATE OR REPLACE FUNCTION twice(n IN NUMBER) RETURN NUMBER IS\n"
            "BEGIN\n  RETURN n * 2;\nEND;",
            "CREATE OR REPLACE PROCEDURE nulls_out(p_in IN NUMBER, p_txt IN VARCHAR2,\n"
            "  p_seen OUT VARCHAR2, p_n OUT NUMBER, p_i OUT BINARY_INTEGER, p_d OUT DATE,\n"
            "  p_ts OUT TIMESTAMP, p_b OUT BOOLEAN, p_s OUT VARCHAR2) IS\n"
            "BEGIN\n"
            "  p_seen := NVL(TO_CHAR(p_in), 'null') || '/' || NVL(p_txt, 'null');\n"
            "  p_n := p_in;\n"
            "  p_i := p_in;\n"
            "  p_s := p_txt;\n"
            "  IF p_in IS NOT NULL THEN\n"
            "    p_d := TO_DATE('2020-01-01', 'YYYY-MM-DD') + p_in;\n"
            "    p_ts := TO_TIMESTAMP('2020-01-01 10:00:00', 'YYYY-MM-DD HH24:MI:SS');\n"
            "    p_b := p_in > 0;\n"
            "  END IF;\n"
            "  dbms_output.put_line('nulls_out ran with ' || NVL(TO_CHAR(p_in), 'null'));\n"
            "END;",
            "CREATE TABLE bonus_log (amount NUMBER)",
            "CREATE OR REPLACE PROCEDURE log_bonus(p_amount IN NUMBER) IS\n"
            "BEGIN\n"
            "  FOR i IN 1 .. 3 LOOP\n"
            "    INSERT INTO bonus_log VALUES (p_amount * i);\n"
            "  END LOOP;\n"
            "END;",
        });
        // The profiler's objects are created through a connection of the owner, so that they land
        // in the schema whose runs are profiled. The statements are executed in the order they are
        // supplied, since later ones may depend on earlier ones.
        std::unique_ptr<kxConnection> owner = dbtest::Connect(kUser, "pw");
        std::vector<kxWValue> none;
        for (const ProfilerObjectStatement& step : ProfilerObjectStatements())
            owner->execute(step.sql, none);
        owner->commit();
    }

    // Returns -1 when the query yields no row, so a failed count cannot be taken for an emptied
    // table.
    int Victims()
    {
        kxQuery q(Session(), "select count(*) from victims");
        return q.eof() ? -1 : q.readValue().toInt();
    }
};

}  // namespace

TEST_F(RunWindowTest, RunsWithBoundValuesAndShowsOutValuesAndTheCursor)
{
    kxPLSQLrun* run = Open("RUN_ALL", COMMOM::OT_PROCEDURE);
    ASSERT_EQ(run->GetEntryCombo()->GetCount(), 1u);
    EXPECT_EQ(run->GetEntryCombo()->GetString(0),
              "RUN_ALL(P_NUM,P_TEXT,P_WHEN,P_HALF,P_ECHO,P_DAY,P_ROWS);");
    ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 7);
    // An OUT parameter takes no input, and its cell says so before the run. ResetParameters later
    // clears this text as well.
    EXPECT_EQ(run->GetParameterValue("P_HALF"), "N/A");

    // Pasted into a statement, this text would close the string and the call, delete the rows and
    // comment out the rest. Bound, it is plain data, so P_ECHO must return it unchanged and the
    // three victims must remain.
    const wxString attack = "x'); delete from victims; --";
    ASSERT_TRUE(run->SetParameterValue("P_NUM", "5"));
    ASSERT_TRUE(run->SetParameterValue("P_TEXT", attack));
    ASSERT_TRUE(run->SetParameterValue("P_WHEN", "=SYSDATE"));
    run->RunNormal();
    Pump(50);

    EXPECT_EQ(run->ResultValue("P_HALF"), "2.5") << Log();
    EXPECT_EQ(run->ResultValue("P_ECHO"), attack) << Log();
    EXPECT_FALSE(run->ResultValue("P_DAY").empty());
    EXPECT_EQ(run->ResultValue("P_ROWS"), "(Cursor..)");
    // A bound run leaves four pages in the notebook; the run with DBMS_OUTPUT in the next test
    // leaves three.
    EXPECT_EQ(run->GetNotebook()->GetPageCount(), 4u);
    EXPECT_EQ(Victims(), 3) << "the typed text ran as code";

    // Pictures are taken only when the environment variable is set, and its value is the folder
    // they go to. The longer pump gives the window time to paint first.
    if (const char* shots = std::getenv("VZ_SCREENSHOTS")) {
        Pump(300);
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/run_window.png");
    }
    run->ShowCursor("P_ROWS");
    Pump(50);
    // GetPane returns an invalid entry for an unknown name, not a null pointer, so IsOk has to be
    // asserted before the caption and the window are read.
    wxAuiPaneInfo& pane = frame->frame->GetAuiManager().GetPane("CursorPanel");
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.caption, "Query Results : P_ROWS");
    auto* viewer = dynamic_cast<kxCursorPanel*>(pane.window);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetGrid()->GetNumberRows(), 3);
    // Rows and columns count from 0, so cell (1, 1) is the label of the second row, built from id
    // 2.
    EXPECT_EQ(viewer->GetGrid()->GetCellValue(1, 1), "row 2");
    EXPECT_EQ(viewer->GetStatusBar()->GetStatusText(), "Total Rows: 3");
    if (const char* shots = std::getenv("VZ_SCREENSHOTS")) {
        Pump(300);
        vz::test::SaveScreenshot(viewer, wxString(shots) + "/cursor_viewer.png");
    }
    // Next on the last row moves nowhere and disables Next and Last.
    viewer->LastRecord();
    viewer->NextRecord();
    EXPECT_EQ(viewer->GetGrid()->GetGridCursorRow(), 2);
    EXPECT_FALSE(viewer->GetToolBar()->GetToolEnabled(kxCursorPanel::ID_NEXT));
    // Two steps lead from row 2 to row 0, and Prev must be disabled on arrival, without a further
    // step that goes nowhere.
    viewer->PrevRecord();
    viewer->PrevRecord();
    EXPECT_EQ(viewer->GetGrid()->GetGridCursorRow(), 0);
    EXPECT_FALSE(viewer->GetToolBar()->GetToolEnabled(kxCursorPanel::ID_PREV));
    // Each cursor shows once.
    run->ShowCursor("P_ROWS");
    // A ref cursor can be fetched through once, so reading it again would bring no rows. The three
    // rows must still be there, in the viewer found earlier.
    EXPECT_EQ(viewer->GetGrid()->GetNumberRows(), 3);

    // A value that is no number stops the run before anything is sent.
    run->SetParameterValue("P_NUM", "1); delete from victims; --");
    run->RunNormal();
    EXPECT_TRUE(Log().Contains("is not a number")) << Log();
    EXPECT_EQ(Victims(), 3);
}

TEST_F(RunWindowTest, FunctionResultsAndDbmsOutputMode)
{
    kxPLSQLrun* run = Open("TWICE", COMMOM::OT_FUNCTION);
    ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 1);
    run->SetParameterValue("N", "1.25");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("ReturnValue"), "2.5") << Log();

    // N is not typed again: 1.25 has to survive both the first run and the change of mode for the
    // second run to print 2.5.
    run->GetOutputCheck()->SetValue(true);
    run->RunNormal();
    EXPECT_EQ(run->GetNotebook()->GetPageCount(), 3u);
    // The log is looked up by the session's display name and cast to the list type, because only
    // that type gives access to single lines.
    auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()));
    ASSERT_NE(log, nullptr);
    bool printed = false;
    for (const wxString& line : log->GetLines())
        printed = printed || line.Contains("ReturnValue = 2.5");
    EXPECT_TRUE(printed) << Log();
}

TEST_F(RunWindowTest, NullOutValuesShowEmptyAndEmptyInValuesPassNull)
{
    kxPLSQLrun* run = Open("NULLS_OUT", COMMOM::OT_PROCEDURE);
    ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 9);
    // Without server output the line printed by nulls_out would be discarded, and the check on the
    // log's order at the end would have nothing to find.
    Session()->SetServerOutput(true);
    // P_SEEN is left out because it is never NULL: NVL turns a missing value into the word null,
    // which shows what the procedure really received.
    const char* const outs[] = {"P_N", "P_I", "P_D", "P_TS", "P_B", "P_S"};
    // The order of the cases counts. The middle one fills every output, so the third fails if a
    // value from the previous run stays on show where a NULL came back. With 2 and x, P_SEEN reads
    // 2/x and P_B is true.
    const struct {
        const char* in;
        const char* txt;
        const char* seen;
        bool nulls;
    } cases[] = {
        {"", "", "null/null", true},
        {"2", "x", "2/x", false},
        // A NULL after a run that returned values.
        {"", "", "null/null", true},
    };
    for (const auto& c : cases) {
        run->SetParameterValue("P_IN", c.in);
        run->SetParameterValue("P_TXT", c.txt);
        run->RunNormal();
        EXPECT_EQ(run->ResultValue("P_SEEN"), c.seen) << Log();
        for (const char* name : outs)
            EXPECT_EQ(run->ResultValue(name).empty(), c.nulls) << name << " " << run->ResultValue(name);
    }
    EXPECT_EQ(run->ResultValue("P_B"), "");
    // The run's DBMS_OUTPUT comes with the run, not with the next statement.
    const wxArrayString lines = Lines();
    // Keeps size() - 2 from wrapping round on a short log. The procedure's line must stand just
    // before the closing one, which proves that the output was fetched before the run was reported
    // as ended.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].Contains("nulls_out ran with null")) << Log();
    EXPECT_TRUE(lines.Last().Contains("End Executing")) << Log();
}

TEST_F(RunWindowTest, AProfiledRunWithCommitLeavesItsChangesAndItsRunCommitted)
{
    kxPLSQLrun* run = Open("LOG_BONUS", COMMOM::OT_PROCEDURE);
    run->SetParameterValue("P_AMOUNT", "40");
    run->GetProfileCheck()->SetValue(true);
    run->GetCommentText()->SetValue("bonus run");
    // Entry 1 is the choice that commits after the run. Nothing else in this test commits, so what
    // the second session sees depends on it.
    run->GetCommitChoice()->SetSelection(1);
    run->RunNormal();
    EXPECT_FALSE(Log().Contains("ORA-")) << Log();

    // Another session sees both at once.
    std::unique_ptr<kxConnection> other = dbtest::Connect(kUser, "pw");
    // Reads the first value of a query on the second connection. Oracle shows a session no
    // uncommitted changes of another, so a missing commit turns up here as an empty sum or a count
    // of 0.
    const auto one = [&](const char* sql) {
        kxQuery q(other.get(), sql);
        return q.eof() ? wxString() : wxString(q.readValue());
    };
    // log_bonus inserts the amount times 1, 2 and 3: 40 + 80 + 120 = 240. The profiler run is
    // found by its comment, which keeps other runs out of the count.
    EXPECT_EQ(one("select sum(amount) from bonus_log"), "240");
    EXPECT_EQ(one("select count(*) from plsql_profiler_runs where run_comment = 'bonus run'"), "1");
    EXPECT_NE(one("select count(*) from plsql_profiler_data d join plsql_profiler_runs r on r.runid = d.runid "
                  "where r.run_comment = 'bonus run'"),
              "0");
}

TEST_F(RunWindowTest, ValuesComeBackInANewWindowAndResetEmptiesThem)
{
    // Umlauts, a long dash, Japanese characters and quotes together test both the encoding and the
    // quoting, in the database and in the parameter file. FromUTF8 decodes the literal the same
    // way under any locale.
    const wxString text = wxString::FromUTF8("Grüße – 東京 'quoted'");
    {
        kxPLSQLrun* run = Open("RUN_ALL", COMMOM::OT_PROCEDURE);
        run->SetParameterValue("P_NUM", "7");
        run->SetParameterValue("P_TEXT", text);
        run->RunNormal();
        EXPECT_EQ(run->ResultValue("P_ECHO"), text) << Log();
        EXPECT_TRUE(wxFileExists(run->DefaultParameterPath()));
        // The first window has to be gone before the second opens, so that the values can come
        // only from what was saved. The inner scope ends with it, leaving no name for the
        // destroyed window.
        frame->tab->DeletePage(frame->tab->GetPageIndex(run));
        Pump(50);
    }
    kxPLSQLrun* again = Open("RUN_ALL", COMMOM::OT_PROCEDURE);
    EXPECT_EQ(again->GetParameterValue("P_TEXT"), text);
    EXPECT_EQ(again->GetParameterValue("P_NUM"), "7");
    again->ResetParameters();
    EXPECT_EQ(again->GetParameterValue("P_HALF"), "");
    EXPECT_EQ(again->GetParameterValue("P_TEXT"), "");
}

TEST_F(RunWindowTest, CancelOnTheCompileQuestionStartsNoDebugRun)
{
    kxPLSQLrun* run = Open("TWICE", COMMOM::OT_FUNCTION);
    run->SetParameterValue("N", "3");
    // The starter records the block instead of launching a debugger, so an empty list proves that
    // no debug run began.
    std::vector<wxString> started;
    SetDebugRunStarter([&started](const wxString& block) { started.push_back(block); });

    vz::test::ModalAnswers answers;
    // The answers are used in order: Cancel for the first RunDebug, No for the second. No declines
    // the compilation but still starts the run, while Cancel gives up both.
    answers.answers = {wxID_CANCEL, wxID_NO};
    run->RunDebug();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].Contains("has not been compiled with debug information"));
    EXPECT_TRUE(started.empty());

    run->RunDebug();
    ASSERT_EQ(started.size(), 1u);
    // The debug block holds the typed 3 as a literal in the call instead of a bind, and it prints
    // the result with DBMS_OUTPUT.
    EXPECT_NE(started[0].Find("ReturnValue := TWICE(3);"), wxNOT_FOUND) << started[0];
    EXPECT_NE(started[0].Find("dbms_output.put_line"), wxNOT_FOUND);

    // While a debugger runs, OUT values go to DBMS_OUTPUT and the box is fixed.
    SetDebuggerActiveQuery([] { return true; });
    // UpdateWindowUI applies the enabled state at once; otherwise the box would change only when
    // the event loop next goes idle. The same call is needed again after the query is cleared.
    run->GetOutputCheck()->UpdateWindowUI();
    EXPECT_TRUE(run->GetOutputCheck()->GetValue());
    EXPECT_FALSE(run->GetOutputCheck()->IsEnabled());
    SetDebuggerActiveQuery(nullptr);
    run->GetOutputCheck()->UpdateWindowUI();
    EXPECT_TRUE(run->GetOutputCheck()->IsEnabled());
}

TEST_F(RunWindowTest, SnippetPaneShowsTheCatalogAndPastesAtTheCaret)
{
    ToggleSnippetPane(frame->frame);
    Pump(50);
    wxAuiPaneInfo& pane = frame->frame->GetAuiManager().GetPane("Code Snippet");
    ASSERT_TRUE(pane.IsOk());
    EXPECT_TRUE(pane.IsShown());
    auto* panel = dynamic_cast<kxCodeSnippetPanel*>(pane.window);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(wxFileExists(panel->GetFilePath()));

    wxTreeCtrl* tree = panel->GetTree();
    // The cookie holds the position among the root's children. GetNextChild further down continues
    // from it and so returns the second child.
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(tree->GetItemText(first), "Oracle Syntax");
    EXPECT_TRUE(tree->IsExpanded(first));
    EXPECT_EQ(tree->GetItemText(tree->GetNextChild(tree->GetRootItem(), cookie)),
              "User Define Code and SQL");

    // Find "USE_NL" and paste it into a worksheet at its caret.
    wxTreeItemId found;
    // A std::function, because the lambda has to call itself by name. Each level keeps its own
    // cookie, since a shared one would lose its place during the recursion, and the loops stop as
    // soon as found is set.
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
        wxTreeItemIdValue c;
        for (wxTreeItemId child = tree->GetFirstChild(item, c); child.IsOk() && !found.IsOk();
             child = tree->GetNextChild(item, c)) {
            if (tree->GetItemText(child) == "USE_NL")
                found = child;
            walk(child);
        }
    };
    walk(tree->GetRootItem());
    ASSERT_TRUE(found.IsOk());
    tree->SelectItem(found);
    EXPECT_TRUE(panel->GetInfoText()->GetValue().Contains("Nested Loops"));

    kxSqlWindow* sheet = frame->AddSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->GetEditor()->SetText("select /*+  */ * from emp");
    sheet->GetEditor()->GotoPos(11);
    panel->PasteToEditor();
    EXPECT_EQ(sheet->GetEditor()->GetText(), "select /*+ USE_NL( table1 table2 ...) */ * from emp");
    if (const char* shots = std::getenv("VZ_SCREENSHOTS")) {
        Pump(300);
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/snippet_pane.png");
    }

    // The second toggle hides the pane but leaves it registered with the manager, so it can still
    // be looked up by name.
    ToggleSnippetPane(frame->frame);
    EXPECT_FALSE(frame->frame->GetAuiManager().GetPane("Code Snippet").IsShown());
}
