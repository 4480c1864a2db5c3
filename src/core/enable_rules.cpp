/*
 * Decides from a snapshot of the frame whether a command is enabled, and for some commands also
 * its check mark and tooltip. CommandRule finds the identifier's range in kRules and calls that
 * range's rule, which reads only the FrameState it is given and changes nothing. A closed session
 * is tested first in most rules and turns their commands off. An identifier outside the ranges is
 * enabled.
 */
#include "core/enable_rules.h"

#include "core/command_table.h"

namespace {

CommandState Both(bool on)
{
    CommandState s;
    s.menu = s.tool = on ? Tri::On : Tri::Off;
    return s;
}

// Leaves the tool field at its default, for commands whose rule speaks only for the menu.
CommandState MenuOnly(bool on)
{
    CommandState s;
    s.menu = on ? Tri::On : Tri::Off;
    return s;
}

// Both ends are included.
bool In(int id, int first, int last)
{
    return id >= first && id <= last;
}

// The two Dba panels count here, so SessionRule has to exclude them again for Apply Changes.
bool IsObjectEditor(FocusKind k)
{
    switch (k) {
    case FocusKind::ObjectPanel:
    case FocusKind::PLSQLeditor:
    case FocusKind::ViewPanel:
    case FocusKind::MatViewPanel:
    case FocusKind::TriggerPanel:
    case FocusKind::DbaSession:
    case FocusKind::DbaStorage:
        return true;
    default:
        return false;
    }
}

CommandState FileRule(int id, const FrameState& s)
{
    if (!s.sessionOpen)
        return Both(false);
    if (id == ID_NEW_SQL || id == ID_OPEN_SQL)
        return Both(true);
    // With no focused panel, the menu and the toolbar deliberately get different answers.
    if (s.focus == FocusKind::None) {
        CommandState st;
        st.menu = Tri::Off;
        st.tool = Tri::On;
        return st;
    }
    if (s.focus == FocusKind::SqlWindow && s.hasEditor) {
        if (s.editor.modified)
            return Both(true);
        // Covers Save As, Print and Print Preview (6004 to 6006). For unmodified text, Save (6003)
        // fails this test and ends up off.
        if (id >= ID_SAVE_AS && s.editor.hasText)
            return MenuOnly(true);
    }
    return Both(false);
}

CommandState EditRule(int id, const FrameState& s)
{
    if (!s.sessionOpen || !FocusHasTextEditor(s))
        return Both(false);
    const EditorState& e = s.editor;
    switch (id) {
    case ID_UNDO:
        return Both(e.canUndo);
    case ID_REDO:
        return Both(e.canRedo);
    case ID_CUT:
    case ID_COPY:
        return Both(e.hasSelection);
    // The clipboard is not consulted.
    case ID_PASTE:
        return Both(true);
    case ID_SELECT_ALL:
        return MenuOnly(e.hasText);
    default:
        return Both(true);
    }
}

CommandState SearchRule(int id, const FrameState& s)
{
    if (!s.sessionOpen)
        return Both(false);
    if (id == ID_CODE_SEARCH || id == ID_FIND_OBJECTS)
        return MenuOnly(true);
    // Strictly greater: version 10 gives off, 11 gives on.
    if (id == ID_FIND_RECYCLE)
        return MenuOnly(s.serverVersion > 10);
    bool on = false;
    switch (s.focus) {
    case FocusKind::SqlWindow:
    case FocusKind::DebugPanel:
    case FocusKind::PLSQLeditor:
    case FocusKind::ViewPanel:
        on = true;
        break;
    // A trigger panel counts only while its text page is in front.
    case FocusKind::TriggerPanel:
        on = s.focusOnTextPage;
        break;
    default:
        break;
    }
    return Both(on);
}

CommandState SessionRule(int id, const FrameState& s)
{
    if (!s.sessionOpen)
        return Both(false);
    switch (id) {
    case ID_DB_EXPLORER:
        return Both(true);
    case ID_SERVER_OUTPUT: {
        CommandState st = Both(true);
        st.check = s.serverOutput ? Tri::On : Tri::Off;
        st.tooltip = s.serverOutput ? "Server Output(ON)" : "Server Output(OFF)";
        return st;
    }
    case ID_APPLY_CHANGES:
        // Returns the default state instead of an explicit off.
        if (s.focus == FocusKind::None)
            return CommandState{};
        return Both(IsObjectEditor(s.focus) && s.focus != FocusKind::DbaSession &&
                    s.focus != FocusKind::DbaStorage);
    case ID_RUN: {
        if (s.focus == FocusKind::None)
            return CommandState{};
        // A debug panel allows Run only while its debugger exists and is not stopped.
        bool on = s.focus == FocusKind::PLSQLrun || s.focus == FocusKind::PLSQLeditor ||
                  s.focus == FocusKind::SqlWindow || s.focus == FocusKind::InvalidObjects ||
                  (s.focus == FocusKind::DebugPanel && s.debuggerExists && !s.debuggerStopped);
        return Both(on);
    }
    default:
        if (In(id, ID_COMMIT, ID_DISCONNECT))
            return Both(true);
        return CommandState{};
    }
}

CommandState ObjectRule(int id, const FrameState& s)
{
    if (!s.sessionOpen)
        return Both(false);
    if (In(id, 6053, 6055))
        return Both(true);
    // The callback is tested before the call because it may be unset; unset means off.
    if (s.focus == FocusKind::DbTree)
        return Both(s.treeAllows && s.treeAllows(id));
    return Both(false);
}

CommandState DebugRule(int id, const FrameState& s)
{
    // True only when the debugger belongs to the session in the snapshot; another session's
    // debugger does not count.
    const bool d = s.sessionOpen && s.debuggerExists && s.sessionName == s.debuggerSessionName;
    // Stepping and Add Watch also need the debug panel to be the selected page, unlike Evaluate
    // below.
    if (In(id, ID_DBG_CONTINUE, ID_DBG_STEP_OUT) || id == ID_ADD_WATCH)
        return MenuOnly(d && s.selectedPageIsDebugPanel && s.debuggerStopped);
    if (id == ID_EVALUATE || id == ID_DEBUGGER_WINDOW)
        return MenuOnly(d && s.debuggerStopped);
    if (id == ID_TOGGLE_BREAKPOINT) {
        // Before any debugger runs, a breakpoint toggled in stored code
        // starts one for the session.
        const bool storedCode = s.focus == FocusKind::PLSQLeditor || s.focus == FocusKind::TriggerPanel;
        return MenuOnly(d || (s.sessionOpen && !s.debuggerExists && storedCode));
    }
    if (id == ID_LIST_BREAKPOINTS || id == ID_LIST_WATCHES)
        return MenuOnly(d);
    if (id == ID_DEBUGGER)
        return MenuOnly(s.sessionOpen);
    return CommandState{};
}

// The identifier is unnamed because every Dba command gets the same answer; the parameter stays to
// fit the kRules signature.
CommandState DbaRule(int, const FrameState& s)
{
    return MenuOnly(s.sessionOpen);
}

CommandState ToolRule(int, const FrameState& s)
{
    return Both(s.sessionOpen);
}

// The identifier range of each rule, the same ranges the frame binds the
// rules' update events to.
const struct {
    // Ranges are inclusive and must not overlap, since the first match wins.
    int first;
    int last;
    // A rule receives only identifiers from its own range; FileRule's open-ended test against
    // ID_SAVE_AS relies on that.
    CommandState (*rule)(int id, const FrameState& s);
} kRules[] = {
    {6001, 6006, FileRule},    {6010, 6021, EditRule},  {6023, 6034, SearchRule},
    {6043, 6051, SessionRule}, {6053, 6074, ObjectRule}, {6076, 6088, DebugRule},
    {6089, 6092, DbaRule},     {6094, 6101, ToolRule},
};

}  // namespace

// EditRule calls this before it reads the editor's state. Panels with several pages qualify only
// on their text page.
bool FocusHasTextEditor(const FrameState& s)
{
    if (!s.hasEditor)
        return false;
    switch (s.focus) {
    case FocusKind::SqlWindow:
    case FocusKind::DebugPanel:
    case FocusKind::ExplainPanel:
    case FocusKind::PLSQLeditor:
        return true;
    case FocusKind::ViewPanel:
    case FocusKind::MatViewPanel:
    case FocusKind::TriggerPanel:
        return s.focusOnTextPage;
    default:
        return false;
    }
}

// Tells a command that a rule enabled from one that is on merely because no range covers it.
bool HasEnableRule(int id)
{
    for (const auto& range : kRules)
        if (In(id, range.first, range.last))
            return true;
    return false;
}

// For 6047 the first three ranges fail, 6043 to 6051 matches, and SessionRule answers.
CommandState CommandRule(int id, const FrameState& s)
{
    for (const auto& range : kRules)
        if (In(id, range.first, range.last))
            return range.rule(id, s);
    // This keeps New Session (6042) available when no session is open.
    return Both(true);
}
