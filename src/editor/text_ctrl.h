#pragma once
// The styled text editor under every SQL and PL/SQL view of the program.
#include <wx/stc/stc.h>

#include <memory>

#include "editor/text_commands.h"
#include "widgets/deferred_call.h"

class kxAutoCompleteProducer;
class kxConnection;
class kxFrameHost;

class TextCtrl : public wxStyledTextCtrl {
public:
    enum {
        MARKER_BOOKMARK = 7,
        MARKER_BREAKPOINT = 8,
        MARKER_BREAKPOINT_DISABLED = 9,
        MARKER_BREAKPOINT_LINE = 10,
        MARKER_SQL_SELECT = 11,
        MARKER_SQL_RUN = 12,
        MARKER_SQL_ERROR = 13,
        MARKER_SQL_ACTION = 14,
        MARKER_SQL_RUN_LINE = 15,
    };

    // What the editor asks of the debugger and of the main frame's other
    // parts that are built elsewhere. A hook left empty answers "no debugger",
    // "not suspended" or does nothing.
    static void UpdateFramePosition(kxFrameHost* frame);
    static void MarkFramePageModified(kxFrameHost* frame);
    // Shows the columns of the table or alias before the caret's dot.
    static void LookUpColumnsAtCaret(TextCtrl* editor);

    struct Hooks {
        // Tip text for a word under the mouse while a debugger runs.
        wxString (*cellTips)(const wxString& word) = nullptr;
        // Whether the open debugger works on the session of the current page.
        bool (*debuggerOwnsCurrentSession)() = nullptr;
        // Whether the debugged program is suspended and the selected page is
        // the debug panel.
        bool (*debuggerSuspendedOnDebugPanel)() = nullptr;
        // Whether Toggle Breakpoint may run on the selected page; without
        // it, only while the debugger works on the current session.
        bool (*breakpointToggleOn)() = nullptr;
        // Refreshes the position display of the selected page; the main
        // frame's own refresh unless replaced.
        void (*updatePosition)(kxFrameHost* frame) = &UpdateFramePosition;
        // Marks the selected page of the current session as modified; the
        // main frame's own mark unless replaced.
        void (*markPageModified)(kxFrameHost* frame) = &MarkFramePageModified;
        // The dot lookup of column names; runs when a "." is typed and the
        // "Automatic Dot Lookup" preference is on.
        void (*dotLookup)(TextCtrl* editor) = &LookUpColumnsAtCaret;
    };
    static Hooks& GetHooks();

    // Withdraws the debugger's value tip from whichever editor shows it: the
    // value belongs to a stop the run is leaving. The mouse that would end
    // the tip has usually gone to a step button, away from the editor.
    static void CancelCellTip();

    TextCtrl(wxWindow* parent, kxFrameHost* frame, long style = 0, int id = wxID_ANY,
             bool fold = false);
    ~TextCtrl() override;

    // Markers.
    void ToggleBookMark(int line);
    void ShowNextBookMark(int line);
    void ShowPreviousBookMark(int line);
    void RemoveAllBookMarks();
    void ToggleBreakpoint(int line);
    void ToggleBreakpoint(int line, bool remove);
    bool HasBreakpoint(int line);
    bool HasBreakpointDisable(int line);
    void RemoveAllBreakpoint();
    void ToggleSqlRun(int line);
    void ToggleSqlSelect(int line);
    void ToggleSqlAction(int line);
    void ToggleSqlError(int line);
    void RemoveSqlRunMarks();
    void RemoveAllSqlMarks();

    // Queries and small edits.
    bool HasSelection();
    void GetSelection(int* start, int* end);
    bool HasText();
    wxString GetTextUnderCursor();
    int GetLastLine();
    int GetX();
    int GetCurrentChar();
    int GetPreviousChar();
    void ReplaceText(int start, int end, const wxString& text);
    void ReplaceCurrentWord(const wxString& text);
    bool SelectText(int line, int column, int mode);

    // Search and replace; direction 0 forward, 1 backward.
    bool FindOccurence(const wxString& text, int direction, int flags);
    bool FindNext();
    bool FindPrevious();
    void Replace(const wxString& find, const wxString& replacement, int flags);
    void ReplaceAll(const wxString& find, const wxString& replacement, int flags);

    // Comments and case.
    void StreamComment(const wxString& opening, const wxString& closing);
    void StreamUncomment(const wxString& opening, const wxString& closing);
    void ChangeSelectionCase(int mode);

    // Offers the column names of a table after a dot (blank-separated, in
    // the order to show).
    void ShowColumnList(const wxString& columns);

    // Word commands (the editor's own accelerators).
    void ShowAutoComplete();
    void FindCurrentWord(int direction);
    void FindNextWord();
    void FindPreviousWord();
    void SelectCurrentWord();
    void RemoveCurrentWord();
    void CopyCurrentWord();

    // Files. LoadFile keeps the document when the file cannot be read.
    // SaveFile writes through a temporary file and renames it over the target,
    // so a failed save never leaves a half-written file; on failure it logs
    // the reason, keeps the document modified and returns false.
    bool LoadFile(const wxString& path, bool keepUndo);
    bool SaveFile(const wxString& path);
    void RemoveTrailingWhiteSpace();
    // Why the last save failed; empty after a successful one.
    const wxString& GetLastSaveError() const { return m_saveError; }

    bool ShowPrintPreviewDialog();

    // The right-button menu: the main frame's Edit menu and its debugger
    // items, enabled for this editor. The caller owns it.
    wxMenu* CreateContextMenu();

    // Columns offered after a dot come from this session's dictionary. The
    // constructor takes the session current then; a view that belongs to
    // another session (or was made before any) names its own here.
    void SetCompletionSession(kxConnection* session);

    kxFrameHost* GetMainFrame() const { return m_frame; }
    // Position of the brace shown highlighted (matched or bad), or -1.
    int GetHighlightedBrace() const { return m_bracePosition; }
    bool IsFoldEditor() const { return m_fold; }

private:
    class Buffer;

    void SetupFont();
    void SetupOptions();
    void SetupMarginsAndMarkers();
    // Widens (or narrows back) the line-number margin to the document's
    // largest line number; the configured width stays the least.
    void FitLineNumberMargin();
    void OnModified(wxStyledTextEvent& event);
    // After a text change: the page showing this editor gets its modified
    // mark, unless the change was a load that ended unmodified.
    void MarkPageModified();
    void SetupHighlighter();
    void ApplyLexerProperties();

    void OnWordCommand(wxCommandEvent& event);
    void MouseWheel(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void CharAdded(wxStyledTextEvent& event);
    void MarginClicked(wxStyledTextEvent& event);
    void PosChange(wxStyledTextEvent& event);
    void OnDwellStart(wxStyledTextEvent& event);
    void OnDwellEnd(wxStyledTextEvent& event);

    void HighlightBraces();

    bool m_braceHighlighting = true;
    bool m_fold = false;
    editor::FindMemory m_find;
    int m_bracePosition = -1;
    kxFrameHost* m_frame = nullptr;
    wxString m_saveError;
    wxString m_lineNumberSample;
    std::unique_ptr<kxAutoCompleteProducer> m_producer;
    DeferredCall m_modifiedMark{*this, [this] { MarkPageModified(); }};

    wxDECLARE_EVENT_TABLE();
};
