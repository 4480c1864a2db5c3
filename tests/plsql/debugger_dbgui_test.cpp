// The debugger on the sandbox, driven as a user drives it through the
// Debug Manager: a package procedure stops at its first line and at a
// breakpoint, steps into a function of another package with both on the
// stack, and a variable changed with Evaluate/Modify is what the rest of the
// run sees; watches added from the Debug menu and from Evaluate/Modify show
// their values at each stop, and a hover value goes when the run moves on;
// one added in the Watcher back in the anonymous block shows at the block's
// stops;
// the output (long lines whole) shows at the end; of three
// breakpoints one is deleted and the other two still hit, in a second run of
// the same debugging session too;
// a breakpoint toggled in the package's editor before any debugger ran
// stops a debug run started from the run window, which asks nothing of a
// unit compiled for debug and loads its block into the open Debug Manager;
// the window goes on handling events while the target is waited for; Run
// to Cursor passes a loop as fast as a Continue would, and both cross a
// thousand passes within seconds; Step Over passes over calls and stops at
// a line's next pass; a unit that commits or rolls back stops at its
// breakpoint and ends at once; and closing the window ends the debugging
// session, within seconds during a conditional Continue too.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>

#include "core/command_table.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "plsql/debug_access.h"
#include "plsql/debug_commands.h"
#include "plsql/debug_dialogs.h"
#include "plsql/debug_manager.h"
#include "plsql/debug_session.h"
#include "plsql/debug_target.h"
#include "plsql/debugger_engine.h"
#include "plsql/debugger_pane.h"
#include "plsql/debugger_rules.h"
#include "plsql/plsql_editor.h"
#include "plsql/run_window.h"
#include "plsql/workbench_wiring.h"
#include "stall_meter.h"
#include "support/modal_answers.h"
#include "support/toolkit_log.h"
#include "user_frame.h"

using vz::test::Pump;

namespace {

const char* const kCalcSpec =
    "CREATE OR REPLACE PACKAGE dbg_calc IS\n"
    "  FUNCTION twice(n IN NUMBER) RETURN NUMBER;\n"
    "END dbg_calc;";
const char* const kCalcBody =
    "CREATE OR REPLACE PACKAGE BODY dbg_calc IS\n"      // 1
    "  FUNCTION twice(n IN NUMBER) RETURN NUMBER IS\n"  // 2
    "    r NUMBER;\n"                                   // 3
    "  BEGIN\n"                                         // 4
    "    r := n * 2;\n"                                 // 5
    "    RETURN r;\n"                                   // 6
    "  END twice;\n"                                    // 7
    "END dbg_calc;";
const char* const kMainSpec =
    "CREATE OR REPLACE PACKAGE dbg_main IS\n"
    "  PROCEDURE run(p_start IN NUMBER, p_nap IN NUMBER DEFAULT 0);\n"
    "END dbg_main;";
const char* const kMainBody =
    "CREATE OR REPLACE PACKAGE BODY dbg_main IS\n"                       // 1
    "  PROCEDURE run(p_start IN NUMBER, p_nap IN NUMBER DEFAULT 0) IS\n"  // 2
    "    v_total NUMBER := 0;\n"                                         // 3
    "    v_step  NUMBER := 1;\n"                                         // 4
    "  BEGIN\n"                                                          // 5
    "    v_total := p_start;\n"                                          // 6
    "    v_total := v_total + v_step;\n"                                 // 7
    "    v_total := v_total + v_step;\n"                                 // 8
    "    v_total := v_total + v_step;\n"                                 // 9
    "    v_total := v_total + v_step;\n"                                 // 10
    "    DBMS_OUTPUT.PUT_LINE(RPAD('L', 5000, 'x'));\n"                  // 11
    "    DBMS_OUTPUT.PUT_LINE('middle ' || RPAD('m', 150, 'm'));\n"      // 12
    "    IF p_nap > 0 THEN DBMS_LOCK.SLEEP(p_nap); END IF;\n"            // 13
    "    v_total := v_total + v_step;\n"                                 // 14
    "    v_total := dbg_calc.twice(v_total);\n"                          // 15
    "    DBMS_OUTPUT.PUT_LINE('total=' || v_total);\n"                   // 16
    "  END run;\n"                                                       // 17
    "END dbg_main;";

class DebuggerTest : public UserFrameTest {
protected:
    // The debugging window, its docked pane and the wait loop must leave
    // the toolkit quiet.
    vz::test::FailOnToolkitComplaints failOnComplaints;

    void OpenWithPackages(const char* user)
    {
        // A wait that went wrong ends the test in seconds, not minutes.
        if (Options::GetIntOption("Debug.Timeout") <= 0)
            Options::AddOption("Debug.Timeout", "20");
        Open(user);
        for (const char* sql : {kCalcSpec, kCalcBody, kMainSpec, kMainBody})
            Run(sql);
        RegisterDebuggerCommands();
    }
    void TearDown() override
    {
        UserFrameTest::TearDown();
        // Closing the window ends the debugging session with it.
        EXPECT_EQ(Debuger(), nullptr);
        EXPECT_EQ(Debugee(), nullptr);
        Options::AddOption("Debug.Timeout", "");
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->frame->GetEventHandler()->ProcessEvent(event);
        Pump(20);
    }

    // A session of its own with the packages, debugging switched on and the
    // Debug Manager opened with the script; null when debugging did not start.
    kxDebugPanel* StartManager(const char* user, const wxString& script = "BEGIN\n  dbg_main.run(5);\nEND;\n")
    {
        OpenWithPackages(user);
        kxDebugPanel* manager = OpenManager(script);
        return Debuger() ? manager : nullptr;
    }

    // Switches debugging on and opens the Debug Manager with the script.
    kxDebugPanel* OpenManager(const wxString& script)
    {
        Command(ID_DEBUGGER);
        kxDebugPanel* manager = nullptr;
        for (size_t i = 0; i < frame->tab->GetPageCount(); ++i)
            if (auto* panel = wxDynamicCast(frame->tab->GetPage(i), kxDebugPanel))
                manager = panel;
        if (manager)
            manager->GetScriptEditor()->SetText(script);
        Pump(50);
        if (!Debuger())
            for (const wxString& line : SessionLog())
                ADD_FAILURE() << line;
        return manager;
    }

    static int RunLine(TextCtrl* editor) { return editor->MarkerNext(0, 1 << TextCtrl::MARKER_SQL_RUN); }

    // The Watcher's rows as "name=value " each.
    static std::string WatcherRows()
    {
        wxString rows;
        wxListCtrl* list = DebuggerPane()->GetWatchList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows += list->GetItemText(i, 0) + "=" + list->GetItemText(i, 1) + " ";
        return rows.ToStdString();
    }

    // The stopped unit's tab and its marked line (1-based), checked against
    // what the debugger pane shows.
    // `part`: how the pane names where in the unit it stopped ("(Body)" for
    // a package body, nothing for a procedure).
    static void ExpectStop(kxDebugPanel* manager, const char* unit, int line, const char* part = "(Body)")
    {
        kxSourcePanel* source = manager->GetActiveSourcePanel();
        ASSERT_NE(source, nullptr) << "no source tab for " << unit;
        EXPECT_EQ(source->GetInfo().name, unit);
        EXPECT_EQ(RunLine(source->GetEditor()) + 1, line) << unit;
        ASSERT_NE(DebuggerPane(), nullptr);
        EXPECT_EQ(DebuggerPane()->GetStatusBar()->GetStatusText(1), wxString(unit) + part);
    }

    // Puts the caret on a word of an editor line (0-based).
    static void CaretOn(TextCtrl* editor, int line, const char* word)
    {
        const int at = editor->GetLineText(line).Find(word);
        ASSERT_NE(at, wxNOT_FOUND);
        editor->GotoPos(editor->PositionFromLine(line) + at + 1);
    }

    static void ToggleAt(kxDebugPanel* manager, int line)
    {
        manager->GetActiveSourcePanel()->GetEditor()->GotoLine(line - 1);
        manager->ToggleBreakpoint();
    }

    // Evaluate/Modify on the word at the caret: what it reads first, then,
    // when `value` is given, what it reads after the change.
    wxString Evaluate(vz::test::ModalAnswers& answers, const wxString& value = wxString())
    {
        wxString seen;
        answers.other = [&](wxDialog* dialog) {
            auto* evaluate = dynamic_cast<kxEvaluateDlg*>(dialog);
            if (!evaluate)
                return static_cast<int>(wxID_NONE);
            seen = evaluate->GetResultField()->GetValue();
            if (!value.empty()) {
                evaluate->GetNewValueField()->SetValue(value);
                wxCommandEvent modify(wxEVT_BUTTON, 6001);
                evaluate->OnModify(modify);
                evaluate->GetVariableValue();
                seen += " -> " + evaluate->GetResultField()->GetValue();
            }
            return static_cast<int>(wxID_CANCEL);
        };
        Command(ID_EVALUATE);
        answers.other = nullptr;
        return seen;
    }

    // The target thread's execute returns a moment after the run's end.
    static bool WaitTargetIdle()
    {
        wxStopWatch watch;
        while (Debugee() && Debugee()->IsSQLExists() && watch.Time() < 3000)
            Pump(20);
        return Debugee() && !Debugee()->IsSQLExists();
    }

    wxArrayString SessionLog()
    {
        auto* log = msgManager ? dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()))
                               : nullptr;
        return log ? log->GetLines() : wxArrayString();
    }

    wxArrayString OutputLines()
    {
        auto* log = Debuger() && msgManager ? dynamic_cast<SimpleListLog*>(
                                                  msgManager->FindLog(Debuger()->Session()->GetDisplayName()))
                                            : nullptr;
        return log ? log->GetLines() : wxArrayString();
    }

    std::vector<wxString> StackLines()
    {
        std::vector<wxString> lines;
        wxTreeCtrl* tree = DebuggerPane()->GetStackTree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            lines.push_back(tree->GetItemText(item));
        return lines;
    }
};

TEST_F(DebuggerTest, StepsThroughAPackageProcedureAndChangesAVariable)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_STEPS");
    ASSERT_NE(manager, nullptr);

    // Run stops at the first line of the procedure.
    manager->Run();
    ExpectStop(manager, "DBG_MAIN", 6);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_CONTINUE));
    EXPECT_FALSE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));

    // A breakpoint at line 15 is hit.
    ToggleAt(manager, 15);
    TextCtrl* mainEditor = manager->GetActiveSourcePanel()->GetEditor();
    EXPECT_TRUE(mainEditor->HasBreakpoint(14));
    ASSERT_EQ(Debuger()->Breakpoints().size(), 1u);
    EXPECT_EQ(Debuger()->Breakpoints()[0].line, 15);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_MAIN", 15);
    EXPECT_EQ(DebuggerPane()->GetStatusBar()->GetStatusText(2), "Hit a breakpoint");
    EXPECT_EQ(DebuggerPane()->GetBreakpointList()->GetItemCount(), 1);

    // Evaluate reads the variable; Modify changes it for the rest of the run.
    CaretOn(mainEditor, 14, "v_total");
    EXPECT_EQ(Evaluate(answers, "20"), "10 -> 20");

    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR")) {
        DebugWindowState(true);
        watch_info watch;
        watch.name = "v_total";
        watch.program = "DBG_MAIN";
        watch.owner = "VZ_DEBUG_STEPS";
        watch.scope = 1;
        watch.data_type = "Number";
        Debuger()->watches.push_back(watch);
        DebuggerPane()->RefreshUserWatch();
        Pump(300);
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/debug_manager.png");
        Debuger()->watches.clear();
    }

    // Step Into enters the function of the other package; the stack shows
    // both units, the newest frame on top.
    manager->Continue(kxDebugPanel::ID_STEP_INTO);
    ExpectStop(manager, "DBG_CALC", 5);
    const std::vector<wxString> stack = StackLines();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[0], "--> [Line:5]     r := n * 2;");
    EXPECT_EQ(stack[1], "[Line:15]     v_total := dbg_calc.twice(v_total);");
    CaretOn(manager->GetActiveSourcePanel()->GetEditor(), 4, "n *");
    EXPECT_EQ(Evaluate(answers), "20");

    // The run goes on to its end.
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    EXPECT_EQ(manager->GetNotebook()->GetSelection(), 0);
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

TEST_F(DebuggerTest, ABreakpointOfTheStoredCodeEditorStopsADebugRunFromTheRunWindow)
{
    vz::test::ModalAnswers answers;
    OpenWithPackages("VZ_DEBUG_EDITOR");
    WireWorkbench();
    Run("ALTER PACKAGE dbg_main COMPILE DEBUG");
    Run("ALTER PACKAGE dbg_calc COMPILE DEBUG");

    // Toggle Breakpoint on the body page of the package's editor, before
    // any debugger runs: it starts one and sets the breakpoint there.
    COMMOM::kxObjectInfo unit;
    unit.owner = "VZ_DEBUG_EDITOR";
    unit.name = "DBG_MAIN";
    unit.type = COMMOM::OT_PACKAGE;
    auto* editor = new kxPLSQLeditor(frame->tab, -1, unit, "panel");
    frame->tab->AddObjectPage(editor, unit);
    Pump(50);
    ASSERT_EQ(frame->frame->Panel(), editor);
    editor->GetSource()->SetSelection(1);
    TextCtrl* body = editor->GetSource()->GetEditor(1);
    body->GotoLine(13);
    ASSERT_EQ(Debuger(), nullptr);
    {
        // The editor's own menu offers it as the Debug menu does.
        std::unique_ptr<wxMenu> menu(body->CreateContextMenu());
        ASSERT_NE(menu->FindItem(ID_TOGGLE_BREAKPOINT), nullptr);
        EXPECT_TRUE(menu->IsEnabled(ID_TOGGLE_BREAKPOINT));
        EXPECT_FALSE(menu->IsEnabled(ID_EVALUATE));
    }
    Command(ID_TOGGLE_BREAKPOINT);
    ASSERT_NE(Debuger(), nullptr);
    // The debugger comes with its Debug Manager; the editor stays in front.
    EXPECT_EQ(frame->frame->Panel(), editor);
    ASSERT_EQ(Debuger()->Breakpoints().size(), 1u);
    EXPECT_EQ(Debuger()->Breakpoints()[0].line, 14);
    EXPECT_EQ(Debuger()->Breakpoints()[0].name_space, 2);
    EXPECT_TRUE(body->HasBreakpoint(13));
    // On the declaration page the line is the header's: its procedure
    // declaration holds no code to stop at, and nothing lands on the body's
    // line of that number.
    editor->GetSource()->SetSelection(0);
    TextCtrl* header = editor->GetSource()->GetEditor(0);
    header->GotoLine(1);
    Command(ID_TOGGLE_BREAKPOINT);
    ASSERT_EQ(Debuger()->Breakpoints().size(), 1u);
    EXPECT_FALSE(header->HasBreakpoint(1));
    EXPECT_FALSE(body->HasBreakpoint(1));
    editor->GetSource()->SetSelection(1);

    // The Debug Manager is open, holding another script.
    kxDebugPanel* manager = OpenManager("BEGIN\n  NULL;\nEND;\n");
    ASSERT_NE(manager, nullptr);
    int managers = 0;
    for (size_t i = 0; i < frame->tab->GetPageCount(); ++i)
        managers += wxDynamicCast(frame->tab->GetPage(i), kxDebugPanel) != nullptr;
    EXPECT_EQ(managers, 1);

    // Debug from the run window: the unit has debug information, so nothing
    // is asked, and the open manager takes the call block.
    COMMOM::kxObjectInfo runUnit = unit;
    auto* run = new kxPLSQLrun(frame->tab, -1, runUnit);
    frame->tab->AddNewEditor(run);
    Pump(50);
    run->SetParameterValue("P_START", "5");
    run->RunDebug();
    Pump(50);
    EXPECT_TRUE(answers.messages.empty()) << answers.messages[0];
    EXPECT_EQ(frame->frame->Panel(), manager);
    EXPECT_NE(manager->GetScriptEditor()->GetText().Upper().Find("DBG_MAIN.RUN("), wxNOT_FOUND)
        << manager->GetScriptEditor()->GetText();

    // The run stops at the start of the procedure, then at the editor's
    // breakpoint, which the manager's source tab shows too.
    manager->Run();
    ExpectStop(manager, "DBG_MAIN", 6);
    EXPECT_TRUE(manager->GetActiveSourcePanel()->GetEditor()->HasBreakpoint(13));
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_MAIN", 14);
    EXPECT_EQ(DebuggerPane()->GetStatusBar()->GetStatusText(2), "Hit a breakpoint");
    // Stepping shows the variables as they are now.
    manager->Continue(kxDebugPanel::ID_STEP_OVER);
    ExpectStop(manager, "DBG_MAIN", 15);
    CaretOn(manager->GetActiveSourcePanel()->GetEditor(), 14, "v_total");
    EXPECT_EQ(Evaluate(answers), "10");

    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

TEST_F(DebuggerTest, TheOutputOfARunShowsAtItsEndWithLongLinesWhole)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_OUTPUT");
    ASSERT_NE(manager, nullptr);
    manager->Run();
    ExpectStop(manager, "DBG_MAIN", 6);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    const wxArrayString output = OutputLines();
    EXPECT_NE(output.Index("L" + wxString('x', 4999)), wxNOT_FOUND);
    EXPECT_NE(output.Index("middle m" + wxString('m', 149)), wxNOT_FOUND);
    EXPECT_NE(output.Index("total=20"), wxNOT_FOUND);
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
    EXPECT_TRUE(WaitTargetIdle());
}

TEST_F(DebuggerTest, OfThreeBreakpointsTheTwoLeftHitAtTheirLines)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_BREAKS");
    ASSERT_NE(manager, nullptr);
    manager->Run();
    ExpectStop(manager, "DBG_MAIN", 6);
    for (int line : {7, 9, 14})
        ToggleAt(manager, line);
    ASSERT_EQ(Debuger()->Breakpoints().size(), 3u);
    // The middle one goes: the server's table now has a hole.
    ToggleAt(manager, 9);
    ASSERT_EQ(Debuger()->Breakpoints().size(), 2u);
    EXPECT_FALSE(manager->GetActiveSourcePanel()->GetEditor()->HasBreakpoint(8));

    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_MAIN", 7);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_MAIN", 14);
    EXPECT_EQ(DebuggerPane()->GetStatusBar()->GetStatusText(2), "Hit a breakpoint");
    EXPECT_EQ(DebuggerPane()->GetBreakpointList()->GetItemCount(), 2);
    // The end of the run reads the server's table again, hole and all.
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    ASSERT_EQ(Debuger()->Breakpoints().size(), 2u);
    EXPECT_EQ(Debuger()->Breakpoints()[0].line, 7);
    EXPECT_EQ(Debuger()->Breakpoints()[1].line, 14);
    EXPECT_NE(Debuger()->Breakpoints()[0].number, Debuger()->Breakpoints()[1].number);

    // A second run in the same debugging session stops at the start again,
    // hits the breakpoints left and ends with its output.
    manager->Run();
    ExpectStop(manager, "DBG_MAIN", 6);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_MAIN", 7);
    EXPECT_EQ(DebuggerPane()->GetStatusBar()->GetStatusText(2), "Hit a breakpoint");
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_MAIN", 14);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    const wxArrayString output = OutputLines();
    EXPECT_EQ(std::count(output.begin(), output.end(), "total=20"), 2);
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

TEST_F(DebuggerTest, TheWindowHandlesEventsWhileTheTargetIsWaitedFor)
{
    vz::test::ModalAnswers answers;
    // The target sleeps before it reaches the procedure and again before the
    // breakpoint: the window must not freeze in either wait.
    kxDebugPanel* manager =
        StartManager("VZ_DEBUG_WAITS", "BEGIN\n  DBMS_LOCK.SLEEP(2);\n  dbg_main.run(5, 1);\nEND;\n");
    ASSERT_NE(manager, nullptr);
    {
        StallMeter meter;
        Pump(30);
        manager->Run();
        // Opening the unit's tab and reading its stack take moments of their
        // own on a loaded machine; a frozen window would pause for the whole
        // two seconds of the wait.
        EXPECT_GT(meter.ticks, 20);
        EXPECT_LT(meter.longest, 1000.0);
    }
    ExpectStop(manager, "DBG_MAIN", 6);
    ToggleAt(manager, 14);
    {
        // Stopped: nothing waits.
        StallMeter meter;
        Pump(300);
        EXPECT_LT(meter.longest, 300.0);
    }
    {
        StallMeter meter;
        Pump(30);
        manager->Continue(kxDebugPanel::ID_CONTINUE);
        EXPECT_GT(meter.ticks, 20);
        EXPECT_LT(meter.longest, 300.0);
    }
    ExpectStop(manager, "DBG_MAIN", 14);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

TEST_F(DebuggerTest, RunToCursorPassesALoopAtOnceWithTheWindowAnswering)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_CURSOR", "BEGIN\n  dbg_loop.run(20);\nEND;\n");
    ASSERT_NE(manager, nullptr);
    Run("CREATE OR REPLACE PACKAGE dbg_loop IS\n  PROCEDURE run(p_rows IN NUMBER);\nEND dbg_loop;");
    Run("CREATE OR REPLACE PACKAGE BODY dbg_loop IS\n"       // 1
        "  PROCEDURE run(p_rows IN NUMBER) IS\n"              // 2
        "    v_sum NUMBER := 0;\n"                            // 3
        "  BEGIN\n"                                           // 4
        "    v_sum := 0;\n"                                   // 5
        "    FOR i IN 1 .. p_rows LOOP\n"                     // 6
        "      v_sum := v_sum + i;\n"                         // 7
        "    END LOOP;\n"                                     // 8
        "    DBMS_OUTPUT.PUT_LINE('sum=' || v_sum);\n"        // 9
        "  END run;\n"                                        // 10
        "END dbg_loop;");
    manager->Run();
    ExpectStop(manager, "DBG_LOOP", 5);

    // The caret after the loop: twenty passes lie on the way.
    manager->GetActiveSourcePanel()->GetEditor()->GotoLine(8);
    {
        StallMeter meter;
        Pump(30);
        const auto start = std::chrono::steady_clock::now();
        manager->Continue(kxDebugPanel::ID_CURSOR);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // About what a Continue to a breakpoint there takes, not a round
        // trip per line passed; the window handled its events meanwhile.
        EXPECT_LT(seconds, 5.0);
        EXPECT_GE(meter.ticks, 2);
        EXPECT_LT(meter.longest, 300.0);
    }
    ExpectStop(manager, "DBG_LOOP", 9);
    EXPECT_EQ(DebuggerPane()->GetStatusBar()->GetStatusText(2), "Reached a new line");
    wxString sum;
    EXPECT_EQ(Debuger()->GetValue("v_sum", sum), 0);
    EXPECT_EQ(sum, "210");
    // The cursor's stop leaves no breakpoint behind.
    EXPECT_TRUE(Debuger()->Breakpoints().empty());
    EXPECT_FALSE(manager->GetActiveSourcePanel()->GetEditor()->HasBreakpoint(8));
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    EXPECT_NE(OutputLines().Index("sum=210"), wxNOT_FOUND);
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

// Over a loop of a thousand passes Continue and Run to Cursor stop within
// seconds, the window answering throughout: a breakpoint deleted in the
// loop, a breakpoint elsewhere in the package and the cursor's own stop of
// an earlier run cost the passes nothing. Step Over on a line calling a
// function of the same package, or a stand-alone one, stops at the next
// line of the same unit, the line's next pass included.
TEST_F(DebuggerTest, ALongLoopIsCrossedAtOnceAndStepOverStaysInTheUnit)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_LONG_LOOP", "BEGIN\n  dbg_loop.run(2);\nEND;\n");
    ASSERT_NE(manager, nullptr);
    Run("CREATE OR REPLACE FUNCTION dbg_cube(n IN NUMBER) RETURN NUMBER IS\nBEGIN\n  RETURN n * n * n;\nEND;");
    Run("CREATE OR REPLACE PACKAGE dbg_loop IS\n  PROCEDURE run(p_rows IN NUMBER);\nEND dbg_loop;");
    Run("CREATE OR REPLACE PACKAGE BODY dbg_loop IS\n"        // 1
        "  FUNCTION sq(n IN NUMBER) RETURN NUMBER IS\n"        // 2
        "  BEGIN\n"                                            // 3
        "    RETURN n * n;\n"                                  // 4
        "  END sq;\n"                                          // 5
        "  PROCEDURE run(p_rows IN NUMBER) IS\n"               // 6
        "    v_sum NUMBER := 0;\n"                             // 7
        "  BEGIN\n"                                            // 8
        "    v_sum := 0;\n"                                    // 9
        "    FOR i IN 1 .. p_rows LOOP\n"                      // 10
        "      v_sum := v_sum + sq(i);\n"                      // 11
        "    END LOOP;\n"                                      // 12
        "    FOR i IN 1 .. 2 LOOP\n"                           // 13
        "      v_sum := v_sum + dbg_cube(i);\n"                // 14
        "    END LOOP;\n"                                      // 15
        "    DBMS_OUTPUT.PUT_LINE('sum=' || v_sum);\n"         // 16
        "  END run;\n"                                         // 17
        "END dbg_loop;");
    auto expectSum = [](const char* want) {
        wxString sum;
        EXPECT_EQ(Debuger()->GetValue("v_sum", sum), 0);
        EXPECT_EQ(sum, want);
    };
    // The window answers (no window disabled, no pause of its events) and
    // the stop comes within seconds.
    auto crossAtOnce = [&](int tool) {
        struct EnabledMeter : StallMeter {
            wxWindow* window = nullptr;
            bool disabled = false;
            void Notify() override
            {
                StallMeter::Notify();
                disabled = disabled || !window->IsEnabled();
            }
        } meter;
        meter.window = frame->frame;
        Pump(30);
        const auto start = std::chrono::steady_clock::now();
        manager->Continue(tool);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0);
        EXPECT_LT(meter.longest, 300.0);
        EXPECT_FALSE(meter.disabled);
    };

    // Two passes, stepped over; a breakpoint elsewhere in the package.
    manager->Run();
    ExpectStop(manager, "DBG_LOOP", 9);
    ToggleAt(manager, 16);
    for (int line : {10, 11})
        manager->Continue(kxDebugPanel::ID_STEP_OVER), ExpectStop(manager, "DBG_LOOP", line);
    expectSum("0");
    // Over SQ of the same package, onto the line's next pass.
    manager->Continue(kxDebugPanel::ID_STEP_OVER);
    ExpectStop(manager, "DBG_LOOP", 11);
    expectSum("1");
    for (int line : {13, 14})
        manager->Continue(kxDebugPanel::ID_STEP_OVER), ExpectStop(manager, "DBG_LOOP", line);
    expectSum("5");
    // Over the stand-alone function, each pass stopping.
    manager->Continue(kxDebugPanel::ID_STEP_OVER);
    ExpectStop(manager, "DBG_LOOP", 14);
    expectSum("6");
    manager->Continue(kxDebugPanel::ID_STEP_OVER);
    ExpectStop(manager, "DBG_LOOP", 16);
    expectSum("14");
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ASSERT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    ASSERT_TRUE(WaitTargetIdle());

    // A thousand passes: stopped in the loop, its breakpoint deleted, Run to
    // Cursor after it.
    manager->GetScriptEditor()->SetText("BEGIN\n  dbg_loop.run(1000);\nEND;\n");
    manager->Run();
    ExpectStop(manager, "DBG_LOOP", 9);
    ToggleAt(manager, 11);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_LOOP", 11);
    ToggleAt(manager, 11);
    ToggleAt(manager, 16);
    EXPECT_TRUE(Debuger()->Breakpoints().empty());
    manager->GetActiveSourcePanel()->GetEditor()->GotoLine(15);
    crossAtOnce(kxDebugPanel::ID_CURSOR);
    ExpectStop(manager, "DBG_LOOP", 16);
    expectSum("333833509");
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ASSERT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    ASSERT_TRUE(WaitTargetIdle());

    // The next run: Continue to a breakpoint after the loop.
    manager->Run();
    ExpectStop(manager, "DBG_LOOP", 9);
    ToggleAt(manager, 16);
    crossAtOnce(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_LOOP", 16);
    expectSum("333833509");
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ASSERT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    ASSERT_TRUE(WaitTargetIdle());

    // A condition on a breakpoint in the loop: the passes where it is false
    // cost no more than passes without a breakpoint.
    manager->Run();
    ExpectStop(manager, "DBG_LOOP", 9);
    ToggleAt(manager, 16);
    ToggleAt(manager, 11);
    const int at = FindBreakpointAt(Debuger()->Breakpoints(), "DBG_LOOP", "VZ_DEBUG_LONG_LOOP", 11);
    ASSERT_GE(at, 0);
    Debuger()->SetCondition(at, "i = 500");
    crossAtOnce(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_LOOP", 11);
    wxString pass;
    EXPECT_EQ(Debuger()->GetValue("i", pass), 0);
    EXPECT_EQ(pass, "500");
    expectSum("41541750");
    ToggleAt(manager, 11);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    const wxArrayString output = OutputLines();
    EXPECT_EQ(std::count(output.begin(), output.end(), "sum=333833509"), 3);
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

// Conditions on numbers and texts stop at the pass where they hold, each
// within moments however many passes lie before; a condition that cannot
// be read as written stops at once and says why.
TEST_F(DebuggerTest, ConditionsStopAtThePassWhereTheyHold)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_CONDITIONS", "BEGIN\n  dbg_tags.run(800);\nEND;\n");
    ASSERT_NE(manager, nullptr);
    Run("CREATE OR REPLACE PACKAGE dbg_tags IS\n  PROCEDURE run(p_rows IN NUMBER);\nEND dbg_tags;");
    Run("CREATE OR REPLACE PACKAGE BODY dbg_tags IS\n"  // 1
        "  PROCEDURE run(p_rows IN NUMBER) IS\n"        // 2
        "    v_tag  CHAR(6);\n"                         // 3
        "    v_half NUMBER;\n"                          // 4
        "  BEGIN\n"                                     // 5
        "    FOR i IN 1 .. p_rows LOOP\n"               // 6
        "      v_tag := 'p' || i;\n"                    // 7
        "      v_half := i / 2;\n"                      // 8
        "    END LOOP;\n"                               // 9
        "  END run;\n"                                  // 10
        "END dbg_tags;");
    auto expectValue = [](const char* name, const char* want) {
        wxString value;
        EXPECT_EQ(Debuger()->GetValue(name, value), 0) << name;
        EXPECT_EQ(value, want) << name;
    };
    auto condition = [&](int line, const char* text) {
        const int at = FindBreakpointAt(Debuger()->Breakpoints(), "DBG_TAGS", "VZ_DEBUG_CONDITIONS", line);
        ASSERT_GE(at, 0) << line;
        Debuger()->SetCondition(at, text);
    };
    auto continueWithin = [&](double bound) {
        const auto start = std::chrono::steady_clock::now();
        manager->Continue(kxDebugPanel::ID_CONTINUE);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), bound);
    };
    manager->Run();
    ExpectStop(manager, "DBG_TAGS", 6);
    // A text (padded, as a CHAR is) at one breakpoint; at the other a
    // number, NULL on the first pass (it does not hold then).
    ToggleAt(manager, 8);
    condition(8, "v_tag = 'p300'");
    ToggleAt(manager, 7);
    condition(7, "v_half >= 350.5");
    continueWithin(5.0);
    ExpectStop(manager, "DBG_TAGS", 8);
    expectValue("i", "300");
    expectValue("v_tag", "p300  ");
    continueWithin(5.0);
    ExpectStop(manager, "DBG_TAGS", 7);
    expectValue("i", "702");
    expectValue("v_half", "350.5");
    // Texts by order, a shorter text first: not p702 to p709.
    ToggleAt(manager, 7);
    condition(8, "v_tag >= 'p71'");
    continueWithin(5.0);
    ExpectStop(manager, "DBG_TAGS", 8);
    expectValue("i", "710");
    // A number asked of a text: the next stop there, with the reason.
    condition(8, "v_tag > 5");
    auto told = [] {
        auto* log = msgManager && CurrentSession() ? dynamic_cast<SimpleListLog*>(
                                                         msgManager->FindLog(CurrentSession()->GetDisplayName()))
                                                   : nullptr;
        const wxArrayString lines = log ? log->GetLines() : wxArrayString();
        return std::count_if(lines.begin(), lines.end(), [](const wxString& line) {
            return line.Contains("BreakPoint Condition error: assumed true, Not a valid number");
        });
    };
    const auto before = told();
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_TAGS", 8);
    expectValue("i", "711");
    EXPECT_EQ(told(), before + 1);
    ToggleAt(manager, 8);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

TEST_F(DebuggerTest, AWaitForTheTargetEndsAtTheTimeoutSetting)
{
    // The target sleeps longer than the setting allows a wait to last: the
    // run command gives up after the timeout instead of holding the window.
    Options::AddOption("Debug.Timeout", "1");
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager =
        StartManager("VZ_DEBUG_TIMEOUT", "BEGIN\n  DBMS_LOCK.SLEEP(4);\n  dbg_main.run(5);\nEND;\n");
    ASSERT_NE(manager, nullptr);
    const auto start = std::chrono::steady_clock::now();
    manager->Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(manager->GetActiveSourcePanel(), nullptr);
}

// Debug > Add Watch.. and Evaluate/Modify's Watch add watches of the stopped
// unit that the Watcher shows with their values at this stop and after a
// step, whether the caret was on the name or the name was typed; a value
// shown on hover goes when the run moves on.
TEST_F(DebuggerTest, WatchesAddedFromTheFrameShowTheirValuesAtEachStop)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_WATCH");
    ASSERT_NE(manager, nullptr);
    manager->Run();
    ExpectStop(manager, "DBG_MAIN", 6);
    TextCtrl* editor = manager->GetActiveSourcePanel()->GetEditor();

    // What the watch dialog was preset with, then the user's changes.
    wxString preset;
    auto addWatch = [&](const wxString& typed, int scopeChoice) {
        answers.other = [&](wxDialog* dialog) {
            auto* props = dynamic_cast<kxWatchProperties*>(dialog);
            if (!props)
                return static_cast<int>(wxID_NONE);
            preset = props->GetVariableField()->GetValue() + "@" + props->GetProgramField()->GetValue();
            if (!typed.empty())
                props->GetVariableField()->SetValue(typed);
            props->GetScopeBox()->SetSelection(scopeChoice);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            props->OnOKClick(ok);
            return static_cast<int>(wxID_OK);
        };
        Command(ID_ADD_WATCH);
        answers.other = nullptr;
    };
    // The caret on a name: the dialog offers it.
    CaretOn(editor, 6, "v_total");
    addWatch(wxString(), 2);
    EXPECT_EQ(preset.ToStdString(), "v_total@DBG_MAIN");
    // The caret on no name (the stop leaves it at the line's start): the
    // name is typed, the unit is still the tab's.
    editor->GotoLine(6);
    addWatch("v_step", 0);
    EXPECT_EQ(preset.ToStdString(), "@DBG_MAIN");
    // Evaluate/Modify's Watch button.
    CaretOn(editor, 1, "p_start");
    answers.other = [&](wxDialog* dialog) {
        auto* evaluate = dynamic_cast<kxEvaluateDlg*>(dialog);
        if (!evaluate)
            return static_cast<int>(wxID_NONE);
        // Each of its buttons is whole and inside it.
        evaluate->Layout();
        const wxRect client(evaluate->GetClientSize());
        for (wxWindow* child : evaluate->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child)) {
                EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << button->GetLabel();
                EXPECT_TRUE(client.Contains(button->GetRect())) << button->GetLabel();
            }
        wxCommandEvent watch(wxEVT_BUTTON, 6002);
        evaluate->OnWatch(watch);
        evaluate->OnWatch(watch);  // once is enough
        return static_cast<int>(wxID_CANCEL);
    };
    Command(ID_EVALUATE);
    answers.other = nullptr;

    EXPECT_EQ(WatcherRows(), "p_start=5 v_step=1 v_total=0 ");
    manager->Continue(kxDebugPanel::ID_STEP_OVER);
    ExpectStop(manager, "DBG_MAIN", 7);
    EXPECT_EQ(WatcherRows(), "p_start=5 v_step=1 v_total=5 ");

    // Debug > List All Watches: the unit and the scope chosen.
    wxString listed;
    answers.other = [&](wxDialog* dialog) {
        auto* watches = dynamic_cast<kxWatchesDialog*>(dialog);
        if (!watches)
            return static_cast<int>(wxID_NONE);
        wxListCtrl* list = watches->GetList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            listed += list->GetItemText(i, 0) + " " + list->GetItemText(i, 1) + " " + list->GetItemText(i, 2) + "; ";
        return static_cast<int>(wxID_CANCEL);
    };
    Command(ID_LIST_WATCHES);
    answers.other = nullptr;
    EXPECT_EQ(listed.ToStdString(),
              "VZ_DEBUG_WATCH.DBG_MAIN p_start Local; VZ_DEBUG_WATCH.DBG_MAIN v_step Local; "
              "VZ_DEBUG_WATCH.DBG_MAIN v_total Body; ");

    // A hover over v_total shows its value; a step takes the tip away.
    wxStopWatch parse;
    while (!manager->GetActiveSourcePanel()->IsParsed() && parse.Time() < 5000)
        Pump(20);
    manager->Continue(kxDebugPanel::ID_STEP_OVER);  // the stop takes the parsed outline
    ExpectStop(manager, "DBG_MAIN", 8);
    wxStyledTextEvent dwell(wxEVT_STC_DWELLSTART, editor->GetId());
    dwell.SetEventObject(editor);
    dwell.SetPosition(editor->PositionFromLine(7) + editor->GetLineText(7).Find("v_total") + 1);
    editor->GetEventHandler()->ProcessEvent(dwell);
    EXPECT_TRUE(editor->CallTipActive());
    manager->Continue(kxDebugPanel::ID_STEP_OVER);
    ExpectStop(manager, "DBG_MAIN", 9);
    EXPECT_FALSE(editor->CallTipActive());

    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

// Back in the anonymous block from a package function, the Watcher's own
// Add.. with a typed name and no unit adds a watch of the block: it shows
// with its value at once and at the next stop in the block, and List All
// Watches gives it an empty unit.
TEST_F(DebuggerTest, AWatchOfTheAnonymousBlockShowsAtItsStops)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_BLOCK_WATCH",
                                         "DECLARE\n"                             // 1
                                         "  x NUMBER;\n"                         // 2
                                         "BEGIN\n"                               // 3
                                         "  x := dbg_calc.twice(21);\n"          // 4
                                         "  x := x + 1;\n"                       // 5
                                         "  DBMS_OUTPUT.PUT_LINE('x=' || x);\n"  // 6
                                         "END;\n");
    ASSERT_NE(manager, nullptr);
    manager->Run();
    ExpectStop(manager, "DBG_CALC", 5);
    for (int n = 0; n < 5 && manager->GetActiveSourcePanel(); ++n)
        manager->Continue(kxDebugPanel::ID_STEP_OVER);
    ASSERT_EQ(manager->GetActiveSourcePanel(), nullptr) << "the run did not come back to the block";
    EXPECT_EQ(RunLine(manager->GetScriptEditor()) + 1, 5);
    EXPECT_EQ(DebuggerPane()->GetStatusBar()->GetStatusText(1), "");

    answers.other = [](wxDialog* dialog) {
        auto* props = dynamic_cast<kxWatchProperties*>(dialog);
        if (!props)
            return static_cast<int>(wxID_NONE);
        EXPECT_EQ(props->GetProgramField()->GetValue(), "");
        props->GetVariableField()->SetValue("x");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        props->OnOKClick(ok);
        return static_cast<int>(wxID_OK);
    };
    wxCommandEvent add(wxEVT_MENU, 6002);  // the Watcher's "Add.."
    DebuggerPane()->GetEventHandler()->ProcessEvent(add);
    answers.other = nullptr;
    ASSERT_EQ(Debuger()->watches.size(), 1u);

    EXPECT_EQ(WatcherRows(), "x=42 ");
    manager->Continue(kxDebugPanel::ID_STEP_OVER);
    EXPECT_EQ(RunLine(manager->GetScriptEditor()) + 1, 6);
    EXPECT_EQ(WatcherRows(), "x=43 ");

    wxString unit = "?";
    answers.other = [&](wxDialog* dialog) {
        auto* watches = dynamic_cast<kxWatchesDialog*>(dialog);
        if (!watches)
            return static_cast<int>(wxID_NONE);
        if (watches->GetList()->GetItemCount() == 1)
            unit = watches->GetList()->GetItemText(0, 0);
        return static_cast<int>(wxID_CANCEL);
    };
    Command(ID_LIST_WATCHES);
    answers.other = nullptr;
    EXPECT_EQ(unit.ToStdString(), "");

    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
    EXPECT_NE(OutputLines().Index("x=43"), wxNOT_FOUND);
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

// A stored-code editor opened while the debugger holds breakpoints of its
// unit marks them, a package's on its body page.
TEST_F(DebuggerTest, StoredCodeEditorMarksTheBreakpointsTheDebuggerHolds)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_MARKS");
    ASSERT_NE(manager, nullptr);
    manager->Run();
    ExpectStop(manager, "DBG_MAIN", 6);
    ToggleAt(manager, 9);
    ASSERT_EQ(Debuger()->Breakpoints().size(), 1u);

    COMMOM::kxObjectInfo unit;
    unit.name = "DBG_MAIN";
    unit.owner = "VZ_DEBUG_MARKS";
    unit.type = COMMOM::OT_PACKAGE;
    auto* code = new kxPLSQLeditor(frame->tab, -1, unit, "panel");
    frame->tab->AddPage(code, "PACKAGE - DBG_MAIN", true);
    Pump(50);
    TextCtrl* spec = code->GetSource()->GetEditor(0);
    TextCtrl* body = code->GetSource()->GetEditor(1);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->HasBreakpoint(8));
    EXPECT_FALSE(spec->HasBreakpoint(8));
    EXPECT_EQ(body->MarkerNext(0, 1 << TextCtrl::MARKER_BREAKPOINT), 8);

    manager->Continue(kxDebugPanel::ID_CONTINUE);
    ExpectStop(manager, "DBG_MAIN", 9);
    manager->Continue(kxDebugPanel::ID_CONTINUE);
    EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
}

}  // namespace

// A unit that ends its transaction runs under the debugger as the
// line-mode client runs it: the breakpoint on its COMMIT or ROLLBACK stops,
// Continue ends the run at once with the tools back, and another session
// sees what the unit committed.
TEST_F(DebuggerTest, AUnitThatCommitsOrRollsBackStopsAtItsBreakpointAndEnds)
{
    vz::test::ModalAnswers answers;
    kxDebugPanel* manager = StartManager("VZ_DEBUG_COMMITS");
    ASSERT_NE(manager, nullptr);
    Run("CREATE TABLE dbg_log (tag VARCHAR2(10))");
    struct Case {
        const char* unit;
        const char* ending;
        const char* tag;
        const char* committed;  // rows of the tag another session sees
    } cases[] = {
        {"DBG_COMMITS", "COMMIT", "c", "1"},
        {"DBG_ROLLS_BACK", "ROLLBACK", "r", "0"},
    };
    std::unique_ptr<kxConnection> judge = dbtest::Connect("VZ_DEBUG_COMMITS", "pw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        Run(wxString::Format("CREATE OR REPLACE PROCEDURE %s(p IN VARCHAR2) IS\n"  // 1
                             "BEGIN\n"                                            // 2
                             "  INSERT INTO dbg_log VALUES (p);\n"                // 3
                             "  %s;\n"                                            // 4
                             "  INSERT INTO dbg_log VALUES (p || '+');\n"         // 5
                             "END;",
                             c.unit, c.ending));
        manager->GetScriptEditor()->SetText(wxString::Format("BEGIN\n  %s('%s');\nEND;\n", c.unit, c.tag));
        manager->Run();
        ExpectStop(manager, c.unit, 3, "");
        ToggleAt(manager, 4);
        manager->Continue(kxDebugPanel::ID_CONTINUE);
        ExpectStop(manager, c.unit, 4, "");
        const auto start = std::chrono::steady_clock::now();
        manager->Continue(kxDebugPanel::ID_CONTINUE);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0);
        EXPECT_TRUE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_RUN));
        EXPECT_FALSE(manager->GetToolBar()->GetToolEnabled(kxDebugPanel::ID_CONTINUE));
        EXPECT_TRUE(WaitTargetIdle());
        kxQuery seen(judge.get(), wxString::Format("SELECT count(*) FROM dbg_log WHERE tag = '%s'", c.tag));
        EXPECT_EQ(wxString(seen.readValue()), c.committed);
    }
    for (const wxString& line : SessionLog())
        EXPECT_EQ(line.Find("ORA-"), wxNOT_FOUND) << line;
    EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
}

// What a finished debug run left uncommitted in the debugger's own session
// is not dropped with it: closing the Debug Manager asks, Cancel keeps the
// debugger, and another session then sees what the answer kept.
TEST_F(DebuggerTest, EndingTheDebuggerAsksAboutWorkARunLeftUncommitted)
{
    struct Case {
        const char* user;
        std::deque<int> answers;
        const char* seen;  // rows another session sees afterwards
    } cases[] = {
        {"VZ_DEBUG_LEFT_COMMIT", {wxID_CANCEL, wxID_YES}, "2"},
        {"VZ_DEBUG_LEFT_ROLLBACK", {wxID_NO}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        vz::test::ModalAnswers answers;
        kxDebugPanel* manager = StartManager(c.user, "BEGIN\n  dbg_half('q');\nEND;\n");
        ASSERT_NE(manager, nullptr);
        Run("CREATE TABLE dbg_half_t (n NUMBER, tag VARCHAR2(10))");
        Run("CREATE OR REPLACE PROCEDURE dbg_half(p IN VARCHAR2) IS\n"
            "BEGIN\n"
            "  INSERT INTO dbg_half_t VALUES (1, p || '-a');\n"
            "  COMMIT;\n"
            "  INSERT INTO dbg_half_t VALUES (2, p || '-b');\n"
            "END;");
        manager->Run();
        ExpectStop(manager, "DBG_HALF", 3, "");
        manager->Continue(kxDebugPanel::ID_CONTINUE);
        ASSERT_TRUE(WaitTargetIdle());
        answers.answers = c.answers;
        for (size_t asked = 0; asked < c.answers.size(); ++asked) {
            const int index = frame->tab->GetPageIndex(manager);
            ASSERT_NE(index, wxNOT_FOUND);
            wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->tab->GetId());
            close.SetSelection(index);
            close.SetEventObject(frame->tab);
            frame->tab->GetEventHandler()->ProcessEvent(close);
            const bool kept = c.answers[asked] == wxID_CANCEL;
            EXPECT_EQ(close.IsAllowed(), !kept);
            EXPECT_EQ(Debuger() != nullptr, kept);
            if (!kept)
                frame->tab->DeletePage(index);
        }
        ASSERT_EQ(answers.captions.size(), c.answers.size());
        for (const wxString& caption : answers.captions)
            EXPECT_EQ(caption, "Uncommitted Changes");
        std::unique_ptr<kxConnection> judge = dbtest::Connect(c.user, "pw");
        kxQuery seen(judge.get(), "SELECT count(*) FROM dbg_half_t");
        EXPECT_EQ(wxString(seen.readValue()), c.seen);
        judge->Disconnect();
        EXPECT_TRUE(answers.errors.empty()) << answers.errors[0];
        frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
}

// Whatever closes the debugger while a conditional Continue waits for the
// target (the main window's close box, Session > Disconnect, the Debug
// Manager tab's close box), the debug run ends within seconds: the command
// comes back, the debugger and what was closed go, and the target's server
// process runs nothing any more.
TEST_F(DebuggerTest, ClosingDuringAConditionalContinueEndsTheRunWithinSeconds)
{
    enum Closer { Window, Disconnect, Tab };
    struct Case {
        const char* user;
        Closer closer;
    } cases[] = {
        {"VZ_DEBUG_CLOSE_WINDOW", Window},
        {"VZ_DEBUG_CLOSE_SESSION", Disconnect},
        {"VZ_DEBUG_CLOSE_TAB", Tab},
    };
    std::unique_ptr<kxConnection> dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        vz::test::ModalAnswers answers;
        kxDebugPanel* manager = StartManager(c.user, "BEGIN\n  dbg_count(5000);\nEND;\n");
        ASSERT_NE(manager, nullptr);
        Run("CREATE OR REPLACE PROCEDURE dbg_count(p_rows IN NUMBER) IS\n"  // 1
            "  v_sum NUMBER := 0;\n"                                       // 2
            "BEGIN\n"                                                      // 3
            "  FOR v_i IN 1 .. p_rows LOOP\n"                              // 4
            "    v_sum := v_sum + v_i;\n"                                  // 5
            "  END LOOP;\n"                                                // 6
            "  DBMS_OUTPUT.PUT_LINE('sum=' || v_sum);\n"                   // 7
            "END;");
        manager->Run();
        ASSERT_NE(manager->GetActiveSourcePanel(), nullptr);
        ToggleAt(manager, 5);
        const int at = FindBreakpointAt(Debuger()->Breakpoints(), "DBG_COUNT", c.user, 5);
        ASSERT_GE(at, 0);
        Debuger()->SetCondition(at, "v_i = 99999");

        wxWeakRef<wxWindow> window(frame->frame);
        wxWeakRef<wxWindow> tab(frame->tab);
        wxWeakRef<wxWindow> page(manager);
        wxWeakRef<wxWindow>& closed = c.closer == Window ? window : c.closer == Disconnect ? tab : page;
        std::chrono::steady_clock::time_point asked;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            asked = std::chrono::steady_clock::now();
            if (c.closer == Window) {
                frame->frame->Close();
            } else if (c.closer == Disconnect) {
                wxCommandEvent disconnect(wxEVT_MENU, ID_DISCONNECT);
                disconnect.SetEventObject(frame->frame);
                frame->frame->GetEventHandler()->ProcessEvent(disconnect);
            } else {
                wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->tab->GetId());
                close.SetSelection(frame->tab->GetPageIndex(manager));
                close.SetEventObject(frame->tab);
                frame->tab->GetEventHandler()->ProcessEvent(close);
            }
        });
        timer.StartOnce(500);
        manager->Continue(kxDebugPanel::ID_CONTINUE);
        ASSERT_NE(asked, std::chrono::steady_clock::time_point()) << "the Continue ended before the close";
        wxStopWatch watch;
        while (closed && watch.Time() < 20000)
            Pump(20);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        EXPECT_FALSE(closed);
        EXPECT_LT(seconds, 10.0);
        EXPECT_EQ(Debuger(), nullptr);
        EXPECT_EQ(Debugee(), nullptr);
        // The frame's window and session went with it.
        if (!window)
            frame->frame = nullptr;
        if (!tab)
            frame->tab = nullptr;
        if (frame->tab && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
        // No server process of the user's is left running a call.
        wxString active;
        for (wxStopWatch gone; gone.Time() < 5000; Pump(100)) {
            kxQuery q(dba.get(), wxString::Format("SELECT count(*) FROM v$session WHERE username = '%s' "
                                                  "AND status = 'ACTIVE'",
                                                  c.user));
            active = wxString(q.readValue());
            if (active == "0")
                break;
        }
        EXPECT_EQ(active, "0");
    }
}
