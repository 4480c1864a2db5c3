/*
 * Checks CommandRule, which turns a command id and a FrameState into menu, tool, check and tooltip
 * values. Each test fills a FrameState by hand, mostly through OpenSession, asks for a rule,
 * changes a field or two and asks again, so a failure points at the field that decides. The states
 * are local values and no test depends on another having run. Tri knows Keep besides On and Off,
 * which is why some checks compare the exact value and others go through MenuOn.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/command_table.h"
#include "core/enable_rules.h"

namespace {

// Counts Tri::Keep as enabled, since only Off disables an item. A check that must tell On from
// Keep has to compare the menu field itself.
bool MenuOn(int id, const FrameState& s)
{
    return CommandRule(id, s).menu != Tri::Off;
}

// Builds the usual starting point: a session is open and the server version is 11, high enough for
// the recycle bin search. Editor, tree and debugger fields keep their defaults, so a test that
// needs them sets them afterwards.
FrameState OpenSession(FocusKind focus = FocusKind::Other)
{
    FrameState s;
    s.sessionOpen = true;
    s.focus = focus;
    s.sessionName = "SCOTT@ORCL(1)";
    s.serverVersion = 11;
    return s;
}

}  // namespace

TEST(EnableRules, BeforeTheFirstLoginOnlyTheSessionFreeCommandsAreEnabled)
{
    // The whole set is compared, so a command that becomes enabled by mistake fails the test just
    // as a lost one does. A new command that works without a session has to be added here.
    const std::set<int> expected{6042, 6007, 6037, 6038, 6039, 5022, 5009,
                                 6102, 6103, 6104, 5014, 5006};
    for (FocusKind focus : {FocusKind::None, FocusKind::Other}) {
        FrameState s;
        s.focus = focus;
        std::set<int> enabled;
        for (int id : AllMenuCommandIds()) {
            const CommandState st = CommandRule(id, s);
            if (st.menu != Tri::Off)
                enabled.insert(id);
            // A tool never stays enabled where its menu item is not.
            if (ToolbarOf(id) && st.menu == Tri::Off) {
                SCOPED_TRACE(id);
                // Keep is accepted here: the rule may leave a tool as it is, but may not switch it
                // on while the menu item is off.
                EXPECT_NE(st.tool, Tri::On);
            }
        }
        EXPECT_EQ(enabled, expected);
    }
}

TEST(EnableRules, FileCommandsFollowTheFocusedWorksheet)
{
    FrameState s = OpenSession(FocusKind::SqlWindow);
    s.hasEditor = true;
    s.editor.hasText = true;

    // Unchanged text: Save is off, Save As, Print and Print Preview are on in
    // the menu while their tools keep their state.
    EXPECT_EQ(CommandRule(ID_SAVE, s).menu, Tri::Off);
    for (int id : {ID_SAVE_AS, ID_PRINT, ID_PRINT_PREVIEW}) {
        EXPECT_EQ(CommandRule(id, s).menu, Tri::On) << id;
        EXPECT_EQ(CommandRule(id, s).tool, Tri::Keep) << id;
    }
    s.editor.modified = true;
    // Counting from ID_SAVE to ID_PRINT_PREVIEW relies on these ids being consecutive. An id
    // placed between them would be checked here too.
    for (int id = ID_SAVE; id <= ID_PRINT_PREVIEW; ++id)
        EXPECT_EQ(CommandRule(id, s).menu, Tri::On) << id;

    FrameState none = OpenSession(FocusKind::None);
    EXPECT_EQ(CommandRule(ID_SAVE, none).menu, Tri::Off);
    // Menu and tool are decided separately: with a session open but no focused panel, the Save
    // item is off while its tool is on. The pairing checked before the first login does not hold
    // here.
    EXPECT_EQ(CommandRule(ID_SAVE, none).tool, Tri::On);
    EXPECT_EQ(CommandRule(ID_NEW_SQL, none).menu, Tri::On);
    EXPECT_EQ(CommandRule(ID_OPEN_SQL, OpenSession(FocusKind::DbTree)).tool, Tri::On);
    EXPECT_EQ(CommandRule(ID_PRINT, OpenSession(FocusKind::DbTree)).menu, Tri::Off);
}

TEST(EnableRules, EditCommandsFollowTheEditorOfTheFocusedPanel)
{
    FrameState s = OpenSession(FocusKind::SqlWindow);
    // The editor exists but its flags keep their defaults. Undo, Cut and Select All are off in
    // this state, while Paste and Upper need no more than the editor itself.
    s.hasEditor = true;
    EXPECT_EQ(CommandRule(ID_UNDO, s).menu, Tri::Off);
    EXPECT_EQ(CommandRule(ID_CUT, s).tool, Tri::Off);
    EXPECT_EQ(CommandRule(ID_PASTE, s).tool, Tri::On);
    EXPECT_EQ(CommandRule(ID_SELECT_ALL, s).menu, Tri::Off);
    EXPECT_EQ(CommandRule(ID_SELECT_ALL, s).tool, Tri::Keep);
    EXPECT_EQ(CommandRule(ID_UPPER, s).menu, Tri::On);
    // The values are positional and follow the member order of the editor state. Moving a member
    // there changes what this line sets without a change here.
    s.editor = {true, true, true, true, false};
    for (int id : {ID_UNDO, ID_REDO, ID_CUT, ID_COPY, ID_SELECT_ALL})
        EXPECT_EQ(CommandRule(id, s).menu, Tri::On) << id;

    // View, materialized-view and trigger editors only on their text page.
    for (FocusKind kind : {FocusKind::ViewPanel, FocusKind::MatViewPanel, FocusKind::TriggerPanel}) {
        FrameState page = OpenSession(kind);
        page.hasEditor = true;
        // Having an editor is not enough for these panels; the focus must also be on the text
        // page. The same state with focusOnTextPage set turns Paste on.
        EXPECT_FALSE(MenuOn(ID_PASTE, page));
        page.focusOnTextPage = true;
        EXPECT_TRUE(MenuOn(ID_PASTE, page));
    }
    FrameState tree = OpenSession(FocusKind::DbTree);
    EXPECT_FALSE(MenuOn(ID_PASTE, tree));
}

TEST(EnableRules, SearchCommands)
{
    FrameState s = OpenSession(FocusKind::DbTree);
    EXPECT_TRUE(MenuOn(ID_CODE_SEARCH, s));
    EXPECT_TRUE(MenuOn(ID_FIND_OBJECTS, s));
    EXPECT_FALSE(MenuOn(ID_FIND, s));
    // The version is compared with its fraction: 9.2 and 10 are refused, 10.2 and 11 accepted.
    // Cutting the version to a whole number would make 10 and 10.2 look the same and break one of
    // the two checks.
    s.serverVersion = 10;
    EXPECT_FALSE(MenuOn(ID_FIND_RECYCLE, s));
    s.serverVersion = 9.2;
    EXPECT_FALSE(MenuOn(ID_FIND_RECYCLE, s));
    s.serverVersion = 10.2;
    EXPECT_TRUE(MenuOn(ID_FIND_RECYCLE, s));
    s.serverVersion = 11;
    EXPECT_TRUE(MenuOn(ID_FIND_RECYCLE, s));
    FrameState trigger = OpenSession(FocusKind::TriggerPanel);
    EXPECT_FALSE(MenuOn(ID_GOTO, trigger));
    trigger.focusOnTextPage = true;
    EXPECT_TRUE(MenuOn(ID_GOTO, trigger));
    EXPECT_TRUE(MenuOn(ID_FIND_NEXT, OpenSession(FocusKind::DebugPanel)));
    EXPECT_FALSE(MenuOn(ID_FIND_NEXT, OpenSession(FocusKind::ExplainPanel)));
}

TEST(EnableRules, SessionCommandsAndTheServerOutputTool)
{
    FrameState s = OpenSession();
    CommandState out = CommandRule(ID_SERVER_OUTPUT, s);
    EXPECT_EQ(out.tooltip, "Server Output(OFF)");
    EXPECT_EQ(out.check, Tri::Off);
    // One flag drives both the tooltip and the check mark, so the two must change together.
    s.serverOutput = true;
    out = CommandRule(ID_SERVER_OUTPUT, s);
    EXPECT_EQ(out.tooltip, "Server Output(ON)");
    EXPECT_EQ(out.check, Tri::On);

    // Without a focused panel both commands give Keep, which leaves the items as they were instead
    // of disabling them. The other rows give a plain On or Off.
    const struct {
        FocusKind focus;
        Tri apply;
        Tri run;
    } cases[] = {
        {FocusKind::None, Tri::Keep, Tri::Keep},
        {FocusKind::Other, Tri::Off, Tri::Off},
        {FocusKind::DbTree, Tri::Off, Tri::Off},
        {FocusKind::SqlWindow, Tri::Off, Tri::On},
        {FocusKind::ObjectPanel, Tri::On, Tri::Off},
        {FocusKind::TriggerPanel, Tri::On, Tri::Off},
        {FocusKind::PLSQLeditor, Tri::On, Tri::On},
        {FocusKind::DbaSession, Tri::Off, Tri::Off},
        {FocusKind::DbaStorage, Tri::Off, Tri::Off},
        {FocusKind::PLSQLrun, Tri::Off, Tri::On},
        {FocusKind::InvalidObjects, Tri::Off, Tri::On},
        {FocusKind::DebugPanel, Tri::Off, Tri::Off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.focus));
        FrameState f = OpenSession(c.focus);
        EXPECT_EQ(CommandRule(ID_APPLY_CHANGES, f).menu, c.apply);
        EXPECT_EQ(CommandRule(ID_RUN, f).menu, c.run);
    }
    FrameState debug = OpenSession(FocusKind::DebugPanel);
    // The table above has Run off for the debug panel because no debugger exists there. An
    // existing debugger turns it on, and debuggerStopped turns it off again.
    debug.debuggerExists = true;
    EXPECT_EQ(CommandRule(ID_RUN, debug).menu, Tri::On);
    debug.debuggerStopped = true;
    EXPECT_EQ(CommandRule(ID_RUN, debug).menu, Tri::Off);
    // This loop too needs consecutive ids, here from ID_COMMIT to ID_DISCONNECT.
    for (int id = ID_COMMIT; id <= ID_DISCONNECT; ++id)
        EXPECT_TRUE(MenuOn(id, s)) << id;
}

TEST(EnableRules, ObjectCommandsFollowTheSchemaTree)
{
    FrameState s = OpenSession(FocusKind::DbTree);
    // Plays the part of the schema tree and allows just two commands. Extract is refused by it,
    // yet Create stays on, so Create does not depend on the tree's answer.
    s.treeAllows = [](int id) { return id == ID_OBJ_OPEN || id == ID_OBJ_DROP; };
    EXPECT_TRUE(MenuOn(ID_OBJ_OPEN, s));
    EXPECT_TRUE(MenuOn(ID_OBJ_DROP, s));
    EXPECT_FALSE(MenuOn(ID_OBJ_EXTRACT, s));
    EXPECT_TRUE(MenuOn(ID_OBJ_CREATE, s));
    FrameState other = OpenSession(FocusKind::SqlWindow);
    // The same answers are given while a worksheet has the focus: Open goes off, which shows that
    // the rule looks at the focus as well as at the tree.
    other.treeAllows = s.treeAllows;
    EXPECT_FALSE(MenuOn(ID_OBJ_OPEN, other));
    EXPECT_TRUE(MenuOn(ID_OBJ_CREATE, other));
    // With treeAllows left at its default, Open is off even though the tree has the focus.
    FrameState noTree = OpenSession(FocusKind::DbTree);
    EXPECT_FALSE(MenuOn(ID_OBJ_OPEN, noTree));
}

TEST(EnableRules, DebugCommandsBelongToTheDebuggedSession)
{
    FrameState s = OpenSession();
    EXPECT_TRUE(MenuOn(ID_DEBUGGER, s));
    EXPECT_FALSE(MenuOn(ID_TOGGLE_BREAKPOINT, s));
    s.debuggerExists = true;
    // The debugger is tied to a session by name. Breakpoint and list commands need this match,
    // while Evaluate and the step commands also wait for debuggerStopped.
    s.debuggerSessionName = s.sessionName;
    EXPECT_TRUE(MenuOn(ID_TOGGLE_BREAKPOINT, s));
    EXPECT_TRUE(MenuOn(ID_LIST_BREAKPOINTS, s));
    EXPECT_TRUE(MenuOn(ID_LIST_WATCHES, s));
    EXPECT_FALSE(MenuOn(ID_EVALUATE, s));
    EXPECT_FALSE(MenuOn(ID_DBG_STEP_INTO, s));
    s.debuggerStopped = true;
    EXPECT_TRUE(MenuOn(ID_EVALUATE, s));
    EXPECT_TRUE(MenuOn(ID_DEBUGGER_WINDOW, s));
    // Stepping asks for one condition more than Evaluate: the debug panel must be the selected
    // page.
    EXPECT_FALSE(MenuOn(ID_DBG_STEP_INTO, s));
    s.selectedPageIsDebugPanel = true;
    for (int id : {6077, 6078, 6079, 6080, 6081, 6086})
        EXPECT_TRUE(MenuOn(id, s)) << id;

    // Another session selected: the debugger's commands go off.
    s.sessionName = "HR@ORCL(2)";
    // The debugger still exists, is stopped and has its page selected, so the differing session
    // name alone turns these off.
    for (int id : {6077, 6083, 6084, 6085, 6087, 6088})
        EXPECT_FALSE(MenuOn(id, s)) << id;
    EXPECT_TRUE(MenuOn(ID_DEBUGGER, s));
    // Stored code takes a breakpoint only from its own session's debugger.
    s.focus = FocusKind::PLSQLeditor;
    // debuggerExists is still true here, so the exception for the first breakpoint, which holds
    // only before a debugger exists, does not apply.
    EXPECT_FALSE(MenuOn(ID_TOGGLE_BREAKPOINT, s));
}

TEST(EnableRules, ToggleBreakpointInStoredCodeBeforeAnyDebuggerRuns)
{
    // No debugger yet: stored code may start one with its first breakpoint;
    // the rest of the Debug menu waits for it.
    struct Case {
        FocusKind focus;
        bool on;
    } cases[] = {
        {FocusKind::PLSQLeditor, true}, {FocusKind::TriggerPanel, true}, {FocusKind::SqlWindow, false},
        {FocusKind::PLSQLrun, false},   {FocusKind::DbTree, false},
    };
    for (const Case& c : cases) {
        FrameState s = OpenSession(c.focus);
        EXPECT_EQ(MenuOn(ID_TOGGLE_BREAKPOINT, s), c.on) << int(c.focus);
        for (int id : {6077, 6078, 6079, 6080, 6081, 6084, 6085, 6086, 6087, 6088})
            EXPECT_FALSE(MenuOn(id, s)) << id;
    }
    // The focus is on stored code, but no session is open, and the focus alone must not enable the
    // command.
    FrameState closed;
    closed.focus = FocusKind::PLSQLeditor;
    EXPECT_FALSE(MenuOn(ID_TOGGLE_BREAKPOINT, closed));
}

TEST(EnableRules, DbaAndToolCommandsNeedASession)
{
    for (int id : {6090, 6091, 6092, 6094, 6095, 6096, 6097, 6098, 6099}) {
        EXPECT_TRUE(MenuOn(id, OpenSession())) << id;
        EXPECT_FALSE(MenuOn(id, FrameState{})) << id;
    }
    // Tools differ inside this group: Explain's tool is switched on with the session, while the
    // one for ID_DBA_SESSION is left as it is.
    EXPECT_EQ(CommandRule(ID_EXPLAIN, OpenSession()).tool, Tri::On);
    EXPECT_EQ(CommandRule(ID_DBA_SESSION, OpenSession()).tool, Tri::Keep);
}
