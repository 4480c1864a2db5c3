#pragma once
#include <wx/string.h>

#include <functional>

// The enable and check rules of the frame's commands, as plain functions of
// what the frame knows, so they can be checked over the whole command table
// without a window.

// The kind of the panel that has the keyboard focus (walking up from the
// focused window to the first panel the rules know, or a top-level window).
enum class FocusKind {
    None,          // no window has the focus
    Other,         // a top-level window or a panel no rule knows
    DbTree,
    SqlWindow,
    ObjectPanel,   // an object editor of a kind without a rule of its own
    DbaSession,
    DbaStorage,
    PLSQLeditor,
    ViewPanel,
    MatViewPanel,
    TriggerPanel,
    DebugPanel,
    ExplainPanel,
    PLSQLrun,
    InvalidObjects,
};

struct EditorState {
    bool canUndo = false;
    bool canRedo = false;
    bool hasSelection = false;
    bool hasText = false;
    bool modified = false;
};

struct FrameState {
    bool sessionOpen = false;
    FocusKind focus = FocusKind::None;
    // View and materialized-view editors: their page notebook shows page 0;
    // trigger editors: a text page is shown.
    bool focusOnTextPage = false;
    // The editor of the focused panel, when the panel has one.
    bool hasEditor = false;
    EditorState editor;
    // The schema tree's answer for its selected node.
    std::function<bool(int)> treeAllows;

    double serverVersion = 0;  // major.minor
    bool serverOutput = false;
    wxString sessionName;

    bool debuggerExists = false;
    bool debuggerStopped = false;
    wxString debuggerSessionName;
    bool selectedPageIsDebugPanel = false;
};

enum class Tri { Keep, On, Off };

struct CommandState {
    Tri menu = Tri::Keep;     // the menu item's enabled state
    Tri tool = Tri::Keep;     // the tool's enabled state, on the toolbar that carries it
    Tri check = Tri::Keep;    // menu check mark and tool pressed state
    wxString tooltip;         // empty: unchanged
};

// Whether one of the eight enable rules covers the identifier.
bool HasEnableRule(int id);

// The state a command's item and tool get in the frame's state. Identifiers
// no rule covers come back enabled.
CommandState CommandRule(int id, const FrameState& state);

// The editor the edit and search rules follow exists for the focused panel.
bool FocusHasTextEditor(const FrameState& state);
