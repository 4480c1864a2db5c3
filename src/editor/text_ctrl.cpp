/*
 * Implements the SQL editor control on top of wxStyledTextCtrl. Search, replace, comment, case and
 * word commands wrap the control in a short-lived Buffer and hand it to the functions of the
 * editor namespace, so this code mostly holds what is tied to the control: margins, markers,
 * menus, tips, completion and files. The constructor sets everything up in a fixed order, and
 * afterwards control events drive the handlers through the event table. Links to the frame, the
 * debugger and column lookup go through one shared set of hooks, which are tested before they are
 * called.
 */
#include "editor/text_ctrl.h"
#include "editor/layout_rules.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <memory>

#include "core/encoding_detector.h"
#include "core/frame_host.h"
#include "core/options.h"
#include "core/preferences.h"
#include "db/sql_parse.h"
#include "editor/autocomplete.h"
#include "editor/editor_font.h"
#include "editor/file_text.h"
#include "editor/marker_images.h"
#include "editor/styled_text_setup.h"

namespace {

// The event table routes the whole range from ID_COMPLETE to ID_COPY_WORD to OnWordCommand, so a
// new id belongs between those two and needs a case there.
enum { ID_COMPLETE = 0, ID_FIND_NEXT_WORD, ID_FIND_PREVIOUS_WORD, ID_SELECT_WORD, ID_REMOVE_WORD,
       ID_COPY_WORD };

enum { MARGIN_LINES = 0, MARGIN_SYMBOLS = 1, MARGIN_FOLD = 2 };

// Edit menu commands of the main frame that the context menu enables itself.
enum {
    // Unnumbered entries count on from the one before: CMD_REDO is 6011 and CMD_SELECT_ALL 6015.
    // CreateContextMenu looks items up by these ids, so they must equal the ids used in the main
    // menu.
    CMD_UNDO = 6010, CMD_REDO, CMD_CUT, CMD_COPY, CMD_PASTE, CMD_SELECT_ALL,
    CMD_COMMENT = 6016, CMD_DESCRIBE_AT_CURSOR = 6021,
    CMD_RUN_TO_CURSOR = 6078, CMD_TOGGLE_BREAKPOINT = 6083, CMD_EVALUATE = 6085,
    CMD_ADD_WATCH = 6086,
};

// These are zero-based positions in the menu bar, not ids; moving a menu in the main frame means
// changing them here.
const int kEditMenu = 1;
const int kDebugMenu = 6;

// Reads three hex pairs at offsets 1, 3 and 5, skipping the first character: "#FF8000" gives 255,
// 128, 0. A pair that is cut off or not hex counts as 0, so an empty setting gives black.
wxColour ParseCaretColour(const wxString& text)
{
    auto pair = [&](size_t at) {
        unsigned long v = 0;
        if (text.length() < at + 2 || !text.substr(at, 2).ToULong(&v, 16))
            return 0;
        return static_cast<int>(v);
    };
    return wxColour(pair(1), pair(3), pair(5));
}

bool IsBrace(int c)
{
    return c == '{' || c == '}' || c == '[' || c == ']' || c == '(' || c == ')';
}

}  // namespace

// The control seen through the interface of the text commands.
class TextCtrl::Buffer : public editor::EditBuffer {
public:
    // Holds only a reference, so a Buffer must not outlive its control; the commands below create
    // one on the stack for each call.
    explicit Buffer(TextCtrl& c) : m_c(c) {}

    int Length() const override { return m_c.GetLength(); }
    wxString Range(int from, int to) const override { return m_c.GetTextRange(from, to); }
    int PositionLength(const wxString& text) const override
    {
        // Positions in the control are UTF-8 bytes, so "é" has length 2 here although it is one
        // character.
        return static_cast<int>(text.utf8_str().length());
    }
    int Anchor() const override { return m_c.GetAnchor(); }
    int Caret() const override { return m_c.GetCurrentPos(); }
    // The second argument becomes the caret, so an anchor behind the caret or ahead of it keeps
    // its direction.
    void Select(int anchor, int caret) override { m_c.SetSelection(anchor, caret); }
    int Find(const wxString& what, int from, int to, int flags, int* matchEnd) override
    {
        return m_c.FindText(from, to, what, flags, matchEnd);
    }
    void Replace(int from, int to, const wxString& text) override
    {
        // The target is a range kept apart from the selection, so text can be replaced without
        // selecting it first.
        m_c.SetTargetStart(from);
        m_c.SetTargetEnd(to);
        m_c.ReplaceTarget(text);
    }
    // With true only word characters count: at a position that touches no word, start and end both
    // equal the position and the word is empty.
    int WordStart(int pos) const override { return m_c.WordStartPosition(pos, true); }
    int WordEnd(int pos) const override { return m_c.WordEndPosition(pos, true); }
    int LineStart(int line) const override { return m_c.PositionFromLine(line); }
    int LineEnd(int line) const override { return m_c.GetLineEndPosition(line); }
    void BeginUndoAction() override { m_c.BeginUndoAction(); }
    void EndUndoAction() override { m_c.EndUndoAction(); }
    void Bell() override { wxBell(); }
    void ShowCaret() override { m_c.EnsureCaretVisible(); }

private:
    TextCtrl& m_c;
};

wxBEGIN_EVENT_TABLE(TextCtrl, wxStyledTextCtrl)
    EVT_MENU_RANGE(ID_COMPLETE, ID_COPY_WORD, TextCtrl::OnWordCommand)
    EVT_MOUSEWHEEL(TextCtrl::MouseWheel)
    EVT_RIGHT_UP(TextCtrl::OnRightUp)
    EVT_STC_CHARADDED(wxID_ANY, TextCtrl::CharAdded)
    EVT_STC_MARGINCLICK(wxID_ANY, TextCtrl::MarginClicked)
    EVT_STC_UPDATEUI(wxID_ANY, TextCtrl::PosChange)
    EVT_STC_MODIFIED(wxID_ANY, TextCtrl::OnModified)
    EVT_STC_DWELLSTART(wxID_ANY, TextCtrl::OnDwellStart)
    EVT_STC_DWELLEND(wxID_ANY, TextCtrl::OnDwellEnd)
wxEND_EVENT_TABLE()

void TextCtrl::UpdateFramePosition(kxFrameHost* frame)
{
    frame->UpdatePos();
}

void TextCtrl::MarkFramePageModified(kxFrameHost* frame)
{
    frame->SetTabModified();
}

TextCtrl::Hooks& TextCtrl::GetHooks()
{
    // One instance serves all editors. Being a local static, it is built on first use, so code
    // that fills in hooks during start-up does not depend on initialization order.
    static Hooks hooks;
    return hooks;
}

TextCtrl::TextCtrl(wxWindow* parent, kxFrameHost* frame, long style, int id, bool fold)
    : wxStyledTextCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style),
      m_braceHighlighting(true), m_fold(fold), m_bracePosition(-1), m_frame(frame)
{
    // A list stays open only while the typed text begins one of its names:
    // left open under a name it cannot complete, it took the next Return or
    // Tab for itself, and the text never got them.
    AutoCompSetAutoHide(true);
    // Typing a space while a list is open accepts the selected entry and then adds the space.
    AutoCompSetFillUps(" ");
    // The list is searched in the order its case rule sorts it, whatever
    // order it is shown in: column names come sorted as the dictionary
    // sorts upper-case names ("EMP_NO" after "EMPNO"), which a search over
    // the lower-case list misses.
    AutoCompSetOrder(wxSTC_ORDER_CUSTOM);
    // The mouse must rest for 1000 milliseconds before OnDwellStart is called.
    SetMouseDwellTime(1000);

    SetupFont();

    // The control binds Ctrl+U and Ctrl+Shift+U to its own case commands; clearing them leaves the
    // keys free for the application.
    CmdKeyClear('U', wxSTC_KEYMOD_CTRL);
    CmdKeyClear('U', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT);
    SetEOLMode(editor::NormalEolMode(Options::GetIntOption("Prefs.EolMode")));
    // Limits change notifications to inserted and deleted text, so OnModified is not called for
    // marker, style or fold changes.
    SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT);

    SetupOptions();
    SetupMarginsAndMarkers();
    SetupHighlighter();

    // Set after SetupHighlighter, so this font holds whatever the highlighting did to the line
    // number style.
    StyleSetFont(wxSTC_STYLE_LINENUMBER,
                 wxFont(7, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                        editor::LinuxFontFace(Options::GetOption("Font.VariableWidth"))));
    // The margin is measured in the line numbers' own font.
    m_lineNumberSample.clear();
    // SetupMarginsAndMarkers has already measured once. Without the emptied sample this call would
    // find the same text, return early and keep the width of the earlier font.
    FitLineNumberMargin();

    // These keys arrive as menu events with the given ids and so end in OnWordCommand.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, WXK_RETURN, ID_COMPLETE},
        {wxACCEL_CTRL, WXK_F3, ID_FIND_NEXT_WORD},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F3, ID_FIND_PREVIOUS_WORD},
        {wxACCEL_CTRL, 'K', ID_SELECT_WORD},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'K', ID_REMOVE_WORD},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'C', ID_COPY_WORD},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
    SetCompletionSession(Connection());
    SetFocus();
}

namespace {

// The editor showing the debugger's value tip, if any.
TextCtrl* g_cellTipEditor = nullptr;

}  // namespace

TextCtrl::~TextCtrl()
{
    // Keeps CancelCellTip from reaching a destroyed editor through the global pointer.
    if (g_cellTipEditor == this)
        g_cellTipEditor = nullptr;
}

void TextCtrl::CancelCellTip()
{
    // The pointer is cleared before the tip is cancelled, so nothing set off by the cancel finds
    // an old owner. The tip may already have closed by itself, hence the CallTipActive test.
    TextCtrl* editor = g_cellTipEditor;
    g_cellTipEditor = nullptr;
    if (editor && editor->CallTipActive())
        editor->CallTipCancel();
}

void TextCtrl::SetCompletionSession(kxConnection* session)
{
    // An editor without a session keeps no thread.
    m_producer.reset();
    // The previous producer is gone before this one is created, so two never exist side by side
    // for one editor. A null session just leaves m_producer empty.
    if (session)
        m_producer = std::make_unique<kxAutoCompleteProducer>(session);
}

// Finds the table that the text at the caret refers to, fetches its column names and shows them as
// a list. Owner and table are upper-cased before the lookup; with no columns found, no list opens.
void TextCtrl::LookUpColumnsAtCaret(TextCtrl* editor)
{
    // With "é." before the caret, the caret is at byte 3 while the parser needs 2, so the text up
    // to the caret is fetched and its characters counted.
    const int caret = editor->GetCurrentPos();
    // The parser counts characters; the control counts bytes.
    const int at = static_cast<int>(editor->GetTextRange(0, caret).length());
    wxString owner;
    const wxString table = kxSqlParse::parse_autolookup(at, editor->GetText(), owner).Upper();
    const long delay = OptManager ? OptManager->GetValueInt(kxOptions::CODE_COMPLETION_DELAY) : 0;
    const wxString columns = autocomplete::LookUpColumns(editor->m_producer.get(),
                                                         owner.Upper(), table, delay);
    if (!columns.empty())
        editor->ShowColumnList(columns);
}

// The case rule is set on each call because ShowAutoComplete changes the same setting to follow
// its own option.
void TextCtrl::ShowColumnList(const wxString& columns)
{
    // A name in SQL is the same name in any case: "DEPT" goes on to "deptno".
    AutoCompSetIgnoreCase(true);
    // The 0 says that no part of the name has been typed yet, so choosing an entry replaces
    // nothing before the caret.
    AutoCompShow(0, columns);
}

void TextCtrl::SetupFont()
{
    int size = 0;
    wxString face;
    editor::ParseFontPreference(editor::EditorFontPreference(), size, face);
    StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                             wxFONTWEIGHT_NORMAL, false, face));
}

void TextCtrl::SetupOptions()
{
    // PosChange reads this copy on every caret move instead of the option, so a changed preference
    // takes effect only when SetupOptions runs again.
    m_braceHighlighting = Options::GetBoolOption("Prefs.BraceHighlighting");
    editor::ApplyEditorOptions(*this);
    SetCaretForeground(ParseCaretColour(Options::GetOption("Caret.Foreground")));
    SetFoldFlags(wxSTC_FOLDFLAG_LINEAFTER_CONTRACTED);
    ApplyLexerProperties();
}

void TextCtrl::ApplyLexerProperties()
{
    // Lexer properties are strings, and this one preference switches all four fold properties
    // together. SetupHighlighter passes this method on as a callback because the values have to be
    // set again for a new lexer.
    const wxString fold = Options::GetBoolOption("Prefs.EnableFolding") ? "1" : "0";
    SetProperty("fold", fold);
    SetProperty("fold.at.else", fold);
    SetProperty("fold.comment", fold);
    SetProperty("fold.preprocessor", fold);
    editor::ApplyPreprocessorStyling(*this);
}

void TextCtrl::SetupMarginsAndMarkers()
{
    SetMarginType(MARGIN_LINES, wxSTC_MARGIN_NUMBER);
    // An empty sample forces FitLineNumberMargin to set the width. Otherwise a margin that was
    // hidden with width 0 would stay hidden when the option is turned on again and the sample has
    // not changed.
    m_lineNumberSample.clear();
    FitLineNumberMargin();

    SetMarginType(MARGIN_SYMBOLS, wxSTC_MARGIN_SYMBOL);
    // The mask has one bit for each marker number this margin draws. MARKER_BREAKPOINT_LINE and
    // MARKER_SQL_RUN_LINE are left out on purpose: a marker that no margin shows colours the
    // background of its line instead.
    SetMarginMask(MARGIN_SYMBOLS, (1 << MARKER_BOOKMARK) | (1 << MARKER_BREAKPOINT) |
                                      (1 << MARKER_BREAKPOINT_DISABLED) | (1 << MARKER_SQL_SELECT) |
                                      (1 << MARKER_SQL_RUN) | (1 << MARKER_SQL_ERROR) |
                                      (1 << MARKER_SQL_ACTION));
    // Without this, clicks in the margin would not reach MarginClicked.
    SetMarginSensitive(MARGIN_SYMBOLS, true);
    // Width 0 only hides the symbols; the markers stay on their lines and navigation between
    // bookmarks still finds them.
    SetMarginWidth(MARGIN_SYMBOLS, Options::GetBoolOption("View.BookmarkMargin") ? 16 : 0);

    SetMarginType(MARGIN_FOLD, wxSTC_MARGIN_SYMBOL);
    SetMarginMask(MARGIN_FOLD, wxSTC_MASK_FOLDERS);
    if (m_fold) {
        SetMarginSensitive(MARGIN_FOLD, true);
        SetMarginWidth(MARGIN_FOLD, Options::GetBoolOption("View.FoldMargin") ? 12 : 0);
        const wxColour white(*wxWHITE);
        const wxColour grey(*wxLIGHT_GREY);
        MarkerDefine(wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS, white, grey);
        MarkerDefine(wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUSCONNECTED, white, grey);
        MarkerDefine(wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_TCORNER, white, grey);
        MarkerDefine(wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS, white, grey);
        MarkerDefine(wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUSCONNECTED, white, grey);
        MarkerDefine(wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_VLINE, white, grey);
        MarkerDefine(wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_LCORNER, white, grey);
    } else {
        SetMarginWidth(MARGIN_FOLD, 0);
    }

    using editor::MarkerImage;
    MarkerDefineBitmap(MARKER_BOOKMARK, editor::MakeMarkerBitmap(MarkerImage::Bookmark));
    MarkerDefineBitmap(MARKER_BREAKPOINT, editor::MakeMarkerBitmap(MarkerImage::Stop));
    MarkerDefineBitmap(MARKER_BREAKPOINT_DISABLED, editor::MakeMarkerBitmap(MarkerImage::StopDisabled));
    MarkerDefineBitmap(MARKER_SQL_SELECT, editor::MakeMarkerBitmap(MarkerImage::QueryDone));
    MarkerDefineBitmap(MARKER_SQL_RUN, editor::MakeMarkerBitmap(MarkerImage::RunArrow));
    MarkerDefineBitmap(MARKER_SQL_ERROR, editor::MakeMarkerBitmap(MarkerImage::Error));
    MarkerDefineBitmap(MARKER_SQL_ACTION, editor::MakeMarkerBitmap(MarkerImage::ActionDone));
    MarkerDefine(MARKER_BREAKPOINT_LINE, wxSTC_MARK_BACKGROUND);
    MarkerDefine(MARKER_SQL_RUN_LINE, wxSTC_MARK_BACKGROUND);
    // The source page of stored code shows breakpoints and the running line
    // by their symbols only.
    if (!m_fold) {
        MarkerSetBackground(MARKER_BREAKPOINT_LINE, wxColour(0, 255, 255));
        MarkerSetBackground(MARKER_SQL_RUN_LINE, wxColour(171, 61, 61));
    }
}

void TextCtrl::FitLineNumberMargin()
{
    if (!Options::GetBoolOption("View.LineMargin")) {
        SetMarginWidth(MARGIN_LINES, 0);
        return;
    }
    // Line numbers: wide enough for the sample "_99..." of the configured
    // length, or of the largest line number when that is longer.
    const wxString sample = editor::LineNumberSample(
        Options::GetIntOption("View.LineMarginWidth"), GetLineCount());
    // Called whenever the number of lines changes, so text is measured again only when the sample
    // itself differs.
    if (sample == m_lineNumberSample)
        return;
    m_lineNumberSample = sample;
    // The 3 extra pixels keep the digits off the margin's edge.
    SetMarginWidth(MARGIN_LINES, TextWidth(wxSTC_STYLE_LINENUMBER, sample) + 3);
}

void TextCtrl::OnModified(wxStyledTextEvent& event)
{
    // The count is negative when lines are deleted, so testing for non-zero covers both growing
    // and shrinking.
    if (event.GetLinesAdded() != 0)
        FitLineNumberMargin();
    // m_frame may be null; such an editor has no tab to mark.
    if (m_frame && (event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)))
        m_modifiedMark.Request();
    event.Skip();
}

void TextCtrl::MarkPageModified()
{
    // Only an editor on the frame's selected page: the mark goes to that
    // page, never to it for an editor of a dialog, a pane or a tab behind it.
    // A text loaded and then marked saved is no change.
    if (!GetModify() || !GetHooks().markPageModified)
        return;
    // m_frame is used without a test here; OnModified asks for the mark only when there is a
    // frame.
    wxWindow* page = m_frame->Panel();
    // IsDescendant climbs from this editor through its parents, so the editor may be nested at any
    // depth inside the page.
    if (page && page->IsDescendant(this))
        GetHooks().markPageModified(m_frame);
}

void TextCtrl::SetupHighlighter()
{
    // A new lexer starts from its own defaults; hand it the properties again.
    editor::ApplySqlHighlighting(*this, [this] { ApplyLexerProperties(); });
}

// ---- markers ----------------------------------------------------------------

void TextCtrl::ToggleBookMark(int line)
{
    // MarkerGet returns a bit mask of the line's markers. The control stores a marker added twice
    // as two copies and MarkerDelete takes away one, which is why markers are added through
    // AddMarkerOnce.
    if (MarkerGet(line) & (1 << MARKER_BOOKMARK))
        MarkerDelete(line, MARKER_BOOKMARK);
    else
        editor::AddMarkerOnce(*this, line, MARKER_BOOKMARK);
}

void TextCtrl::ShowNextBookMark(int line)
{
    int next = MarkerNext(line + 1, 1 << MARKER_BOOKMARK);
    if (next < 0)
        next = MarkerNext(0, 1 << MARKER_BOOKMARK);
    if (next >= 0)
        GotoLine(next);
}

void TextCtrl::ShowPreviousBookMark(int line)
{
    int previous = line > 0 ? MarkerPrevious(line - 1, 1 << MARKER_BOOKMARK) : -1;
    if (previous < 0)
        previous = MarkerPrevious(GetLineCount() - 1, 1 << MARKER_BOOKMARK);
    if (previous >= 0)
        GotoLine(previous);
}

void TextCtrl::RemoveAllBookMarks()
{
    MarkerDeleteAll(MARKER_BOOKMARK);
}

void TextCtrl::ToggleBreakpoint(int line)
{
    // Only the enabled symbol decides; a disabled one on the line is neither tested nor removed
    // here. Symbol and line marker are set and cleared together.
    if (HasBreakpoint(line)) {
        MarkerDelete(line, MARKER_BREAKPOINT);
        MarkerDelete(line, MARKER_BREAKPOINT_LINE);
    } else {
        editor::AddMarkerOnce(*this, line, MARKER_BREAKPOINT);
        editor::AddMarkerOnce(*this, line, MARKER_BREAKPOINT_LINE);
    }
}

// Unlike the overload with one argument, this does not look at the current state. With remove set
// it clears both kinds of symbol and the line marker; otherwise it adds the disabled symbol and
// the line marker, and an enabled symbol already there stays.
void TextCtrl::ToggleBreakpoint(int line, bool remove)
{
    if (remove) {
        MarkerDelete(line, MARKER_BREAKPOINT_DISABLED);
        MarkerDelete(line, MARKER_BREAKPOINT_LINE);
        MarkerDelete(line, MARKER_BREAKPOINT);
    } else {
        editor::AddMarkerOnce(*this, line, MARKER_BREAKPOINT_DISABLED);
        editor::AddMarkerOnce(*this, line, MARKER_BREAKPOINT_LINE);
    }
}

bool TextCtrl::HasBreakpoint(int line)
{
    return (MarkerGet(line) & (1 << MARKER_BREAKPOINT)) != 0;
}

bool TextCtrl::HasBreakpointDisable(int line)
{
    return (MarkerGet(line) & (1 << MARKER_BREAKPOINT_DISABLED)) != 0;
}

void TextCtrl::RemoveAllBreakpoint()
{
    MarkerDeleteAll(MARKER_BREAKPOINT);
    MarkerDeleteAll(MARKER_BREAKPOINT_LINE);
    MarkerDeleteAll(MARKER_BREAKPOINT_DISABLED);
}

// Only adds the running marks and leaves those of other lines alone. ToggleSqlSelect,
// ToggleSqlAction and ToggleSqlError later swap them for a result symbol on the same line.
void TextCtrl::ToggleSqlRun(int line)
{
    editor::AddMarkerOnce(*this, line, MARKER_SQL_RUN);
    editor::AddMarkerOnce(*this, line, MARKER_SQL_RUN_LINE);
}

void TextCtrl::ToggleSqlSelect(int line)
{
    MarkerDelete(line, MARKER_SQL_RUN);
    MarkerDelete(line, MARKER_SQL_RUN_LINE);
    editor::AddMarkerOnce(*this, line, MARKER_SQL_SELECT);
}

void TextCtrl::ToggleSqlAction(int line)
{
    MarkerDelete(line, MARKER_SQL_RUN);
    MarkerDelete(line, MARKER_SQL_RUN_LINE);
    editor::AddMarkerOnce(*this, line, MARKER_SQL_ACTION);
}

void TextCtrl::ToggleSqlError(int line)
{
    MarkerDelete(line, MARKER_SQL_RUN);
    MarkerDelete(line, MARKER_SQL_RUN_LINE);
    editor::AddMarkerOnce(*this, line, MARKER_SQL_ERROR);
}

// Clears the running marks on all lines but keeps the result symbols; RemoveAllSqlMarks clears
// those as well.
void TextCtrl::RemoveSqlRunMarks()
{
    MarkerDeleteAll(MARKER_SQL_RUN);
    MarkerDeleteAll(MARKER_SQL_RUN_LINE);
}

void TextCtrl::RemoveAllSqlMarks()
{
    RemoveSqlRunMarks();
    MarkerDeleteAll(MARKER_SQL_ERROR);
    MarkerDeleteAll(MARKER_SQL_ACTION);
    MarkerDeleteAll(MARKER_SQL_SELECT);
}

// ---- queries and small edits --------------------------------------------------

bool TextCtrl::HasSelection()
{
    return GetSelectionStart() != GetSelectionEnd();
}

void TextCtrl::GetSelection(int* start, int* end)
{
    long s = 0, e = 0;
    // This overload hides the base class method of the same name, so the call must be qualified.
    // The base method works with long values, which are narrowed to int below; either output
    // pointer may be null.
    wxStyledTextCtrl::GetSelection(&s, &e);
    if (start)
        *start = static_cast<int>(s);
    if (end)
        *end = static_cast<int>(e);
}

bool TextCtrl::HasText()
{
    return GetLength() > 0;
}

wxString TextCtrl::GetTextUnderCursor()
{
    Buffer buf(*this);
    return editor::WordAt(buf, GetCurrentPos());
}

int TextCtrl::GetLastLine()
{
    // The result is zero-based, so an empty document gives 0.
    return LineFromPosition(GetLength());
}

int TextCtrl::GetX()
{
    // Counts columns as displayed: after one leading tab with tab width 4 the result is 4, not 1.
    return GetColumn(GetCurrentPos());
}

int TextCtrl::GetCurrentChar()
{
    // Returns a single byte, so for a character outside ASCII it is only the first part of its
    // UTF-8 form. At the end of the text the result is 0.
    return GetCharAt(GetCurrentPos());
}

int TextCtrl::GetPreviousChar()
{
    const int pos = GetCurrentPos();
    // PositionBefore steps back over a whole character, which may be several bytes. At the start
    // of the document 0 stands for no character.
    return pos > 0 ? GetCharAt(PositionBefore(pos)) : 0;
}

void TextCtrl::ReplaceText(int start, int end, const wxString& text)
{
    // Both ends are byte positions; equal ends mean a plain insertion.
    if (start == end) {
        InsertText(start, text);
    } else {
        SetTargetStart(start);
        SetTargetEnd(end);
        ReplaceTarget(text);
    }
}

void TextCtrl::ReplaceCurrentWord(const wxString& text)
{
    Buffer buf(*this);
    editor::ReplaceWordAt(buf, GetCurrentPos(), text);
}

bool TextCtrl::SelectText(int line, int column, int mode)
{
    Buffer buf(*this);
    return editor::SelectText(buf, line, column, mode);
}

// ---- search, comments, case ---------------------------------------------------

bool TextCtrl::FindOccurence(const wxString& text, int direction, int flags)
{
    Buffer buf(*this);
    // m_find belongs to this editor and keeps the text and flags, which FindNext and FindPrevious
    // then repeat.
    return editor::FindOccurence(buf, m_find, text, direction, flags);
}

bool TextCtrl::FindNext()
{
    Buffer buf(*this);
    return editor::FindAgain(buf, m_find, editor::FIND_FORWARD);
}

bool TextCtrl::FindPrevious()
{
    Buffer buf(*this);
    return editor::FindAgain(buf, m_find, editor::FIND_BACKWARD);
}

void TextCtrl::Replace(const wxString& find, const wxString& replacement, int flags)
{
    Buffer buf(*this);
    editor::ReplaceSelection(buf, m_find, find, replacement, flags);
}

void TextCtrl::ReplaceAll(const wxString& find, const wxString& replacement, int flags)
{
    Buffer buf(*this);
    // m_find is not passed, so replacing everything leaves the remembered search as it was. The
    // number of replacements is dropped.
    editor::ReplaceAll(buf, find, replacement, flags);
}

void TextCtrl::StreamComment(const wxString& opening, const wxString& closing)
{
    Buffer buf(*this);
    editor::StreamComment(buf, opening, closing);
}

void TextCtrl::StreamUncomment(const wxString& opening, const wxString& closing)
{
    Buffer buf(*this);
    editor::StreamUncomment(buf, opening, closing);
}

void TextCtrl::ChangeSelectionCase(int mode)
{
    Buffer buf(*this);
    editor::ChangeSelectionCase(buf, mode);
}

// ---- word commands ------------------------------------------------------------

void TextCtrl::OnWordCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_COMPLETE: ShowAutoComplete(); break;
    case ID_FIND_NEXT_WORD: FindNextWord(); break;
    case ID_FIND_PREVIOUS_WORD: FindPreviousWord(); break;
    case ID_SELECT_WORD: SelectCurrentWord(); break;
    case ID_REMOVE_WORD: RemoveCurrentWord(); break;
    case ID_COPY_WORD: CopyCurrentWord(); break;
    }
}

void TextCtrl::ShowAutoComplete()
{
    Buffer buf(*this);
    const wxString word = editor::WordAt(buf, GetCurrentPos());
    const bool caseSensitive = Options::GetBoolOption("AutoComplete.CaseSensitive");
    std::vector<wxString> words = editor::CompletionWords(buf, caseSensitive);
    // The list is matched by the same case rule that was used to collect its words, so further
    // typing narrows it consistently.
    AutoCompSetIgnoreCase(!caseSensitive);
    if (words.empty())
        return;
    wxString list;
    for (const wxString& w : words) {
        if (!list.empty())
            list += ' ';
        // A space is the control's default separator between entries.
        list += w;
    }
    // The first argument is the length already entered, in bytes: for "dép" it is 4, not 3.
    AutoCompShow(buf.PositionLength(word), list);
}

void TextCtrl::FindCurrentWord(int direction)
{
    Buffer buf(*this);
    editor::FindCurrentWord(buf, m_find, direction);
}

void TextCtrl::FindNextWord()
{
    FindCurrentWord(editor::FIND_FORWARD);
}

void TextCtrl::FindPreviousWord()
{
    FindCurrentWord(editor::FIND_BACKWARD);
}

void TextCtrl::SelectCurrentWord()
{
    const int pos = GetCurrentPos();
    // With no word at the caret both ends are equal, and any existing selection collapses to the
    // caret.
    SetSelection(WordStartPosition(pos, true), WordEndPosition(pos, true));
}

void TextCtrl::RemoveCurrentWord()
{
    ReplaceCurrentWord(wxString());
}

void TextCtrl::CopyCurrentWord()
{
    const wxString word = GetTextUnderCursor();
    // Opening fails while another program holds the clipboard; then nothing is copied and no
    // message is shown.
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(word));
        wxTheClipboard->Close();
    }
}

// ---- events -------------------------------------------------------------------

void TextCtrl::MouseWheel(wxMouseEvent& event)
{
    // Shift with the wheel moves one page per event, however large the rotation. Returning without
    // Skip keeps the normal scrolling from being added to it.
    if (event.ShiftDown() && event.GetWheelRotation() != 0) {
        if (event.GetWheelRotation() < 0)
            PageDown();
        else
            PageUp();
        return;
    }
    event.Skip();
}

// Builds a fresh menu from copies of the Edit menu and four items of the Debug menu, then sets
// their enabled states for this editor. The caller owns the result. Without a frame or menu bar it
// holds only the separator.
wxMenu* TextCtrl::CreateContextMenu()
{
    wxMenuBar* bar = m_frame ? m_frame->FrameWindow()->GetMenuBar() : nullptr;
    auto* menu = new wxMenu;
    auto copyItem = [&](const wxMenuItem* item) {
        // A menu item can belong to one menu only, so a new one with the same id is made; the
        // shared id lets the frame handle the command as if it came from its own menu.
        auto* copy = new wxMenuItem(menu, item->GetId(), item->GetItemLabel(), wxEmptyString);
        if (item->GetBitmap().IsOk())
            copy->SetBitmap(item->GetBitmap());
        menu->Append(copy);
    };
    if (bar && bar->GetMenuCount() > static_cast<size_t>(kEditMenu)) {
        for (const wxMenuItem* item : bar->GetMenu(kEditMenu)->GetMenuItems()) {
            if (item->IsSeparator())
                menu->AppendSeparator();
            else
                copyItem(item);
        }
    }
    const bool selected = HasSelection();
    const struct {
        int id;
        bool on;
    } states[] = {
        {CMD_UNDO, CanUndo()}, {CMD_REDO, CanRedo()}, {CMD_PASTE, CanPaste()},
        {CMD_CUT, selected},   {CMD_COPY, selected},  {CMD_SELECT_ALL, HasText()},
    };
    // The menu is copied from the frame, so an id may be absent; FindItem is asked first because
    // Enable expects an existing item.
    for (const auto& s : states)
        if (menu->FindItem(s.id))
            menu->Enable(s.id, s.on);
    // Runs through the ids 6016 to 6021 and enables whichever the menu contains.
    for (int id = CMD_COMMENT; id <= CMD_DESCRIBE_AT_CURSOR; ++id)
        if (menu->FindItem(id))
            menu->Enable(id, true);

    menu->AppendSeparator();
    if (bar && bar->GetMenuCount() > static_cast<size_t>(kDebugMenu)) {
        for (const wxMenuItem* item : bar->GetMenu(kDebugMenu)->GetMenuItems()) {
            const int id = item->GetId();
            if (id != CMD_RUN_TO_CURSOR && id != CMD_TOGGLE_BREAKPOINT && id != CMD_EVALUATE &&
                id != CMD_ADD_WATCH)
                continue;
            copyItem(item);
            // Only a starting value: the hook results further down set the state of all four debug
            // items again.
            menu->Enable(id, item->IsEnabled());
        }
    }
    // A hook that is not set counts as false. Suspended also requires that the debugger owns the
    // current session.
    const Hooks& hooks = GetHooks();
    const bool owns = hooks.debuggerOwnsCurrentSession && hooks.debuggerOwnsCurrentSession();
    const bool suspended =
        owns && hooks.debuggerSuspendedOnDebugPanel && hooks.debuggerSuspendedOnDebugPanel();
    // The breakpoint hook decides alone when it is set; otherwise owning the session is enough.
    if (menu->FindItem(CMD_TOGGLE_BREAKPOINT))
        menu->Enable(CMD_TOGGLE_BREAKPOINT, hooks.breakpointToggleOn ? hooks.breakpointToggleOn() : owns);
    for (int id : {CMD_ADD_WATCH, CMD_EVALUATE, CMD_RUN_TO_CURSOR})
        if (menu->FindItem(id))
            menu->Enable(id, suspended);
    return menu;
}

void TextCtrl::OnRightUp(wxMouseEvent& event)
{
    // The popup call returns only after the user has chosen or dismissed the menu, so it can be
    // freed at the end of this function.
    std::unique_ptr<wxMenu> menu(CreateContextMenu());
    // A chosen command goes to the main frame, which owns these handlers.
    const int chosen = GetPopupMenuSelectionFromUser(*menu, event.GetPosition());
    if (chosen != wxID_NONE && m_frame) {
        wxCommandEvent command(wxEVT_MENU, chosen);
        command.SetEventObject(this);
        // ProcessEvent runs the handler before it returns, with this editor as the event's source.
        m_frame->FrameWindow()->GetEventHandler()->ProcessEvent(command);
    }
}

void TextCtrl::CharAdded(wxStyledTextEvent& event)
{
    const int ch = event.GetKey();
    // Without preferences (before the first login) there is no session to
    // look columns up in.
    if (ch == '.' && GetHooks().dotLookup && OptManager &&
        OptManager->GetValueBool(kxOptions::AUTO_DOT_LOOKUP)) {
        wxBusyCursor busy;
        GetHooks().dotLookup(this);
    }
    const int eol = GetEOLMode();
    // In CRLF mode '\r' and '\n' are reported separately; waiting for '\n' indents once, after the
    // break is complete.
    const bool lineEnded = (eol == wxSTC_EOL_CR) ? ch == '\r' : ch == '\n';
    if (!lineEnded)
        return;
    const int line = GetCurrentLine();
    // The caret is already on the new line, so the indentation comes from the line above, measured
    // in columns. If that line has none, nothing is done.
    const int indent = line > 0 ? GetLineIndentation(line - 1) : 0;
    if (indent < 1)
        return;
    SetLineIndentation(line, indent);
    int offset = indent;
    if (GetUseTabs() && GetTabWidth() > 0)
        offset = indent / GetTabWidth();
    GotoPos(PositionFromLine(line) + offset);
}

void TextCtrl::MarginClicked(wxStyledTextEvent& event)
{
    const int line = LineFromPosition(event.GetPosition());
    if (event.GetMargin() == MARGIN_SYMBOLS) {
        // A click in the symbol margin sets or clears a bookmark, never a breakpoint, although
        // both are drawn there.
        ToggleBookMark(line);
    } else if (event.GetMargin() == MARGIN_FOLD) {
        // Only a line that starts a fold can be toggled; clicks beside other lines do nothing.
        if (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG)
            ToggleFold(line);
    }
}

void TextCtrl::PosChange(wxStyledTextEvent& event)
{
    // Skipped first, so other handlers still get the event when this one returns early.
    event.Skip();
    if (GetLength() == 0)
        return;
    if (GetHooks().updatePosition && m_frame)
        GetHooks().updatePosition(m_frame);
    if (m_braceHighlighting)
        HighlightBraces();
}

void TextCtrl::HighlightBraces()
{
    const int caret = GetCurrentPos();
    int candidate = -1;
    // The character before the caret takes precedence: in ")(" with the caret between the two, the
    // closing brace is the candidate. Otherwise the one after the caret is tried.
    if (caret > 0 && IsBrace(GetCharAt(caret - 1)))
        candidate = caret - 1;
    else if (IsBrace(GetCharAt(caret)))
        candidate = caret;

    const bool guides = GetIndentationGuides() != wxSTC_IV_NONE;
    if (candidate >= 0) {
        const int match = BraceMatch(candidate);
        if (match == wxSTC_INVALID_POSITION) {
            BraceBadLight(candidate);
        } else {
            BraceHighlight(candidate, match);
            if (guides) {
                // The guide belongs in the brace's own column. If the brace lies before the caret,
                // that is one less than the caret's column: caret at column 5, guide at 4.
                int column = GetColumn(caret);
                if (candidate < caret)
                    --column;
                SetHighlightGuide(column);
            }
        }
        // Remembers that a highlight is showing, so the branch below clears it once and not on
        // every later caret move.
        m_bracePosition = candidate;
    } else if (m_bracePosition != -1) {
        BraceHighlight(wxSTC_INVALID_POSITION, wxSTC_INVALID_POSITION);
        if (guides)
            SetHighlightGuide(0);
        m_bracePosition = -1;
    }
}

void TextCtrl::OnDwellStart(wxStyledTextEvent& event)
{
    const int pos = event.GetPosition();
    // The position is negative when the mouse does not rest near any text.
    if (pos < 0)
        return;
    // Takes the word under the mouse, which need not be the one at the caret.
    wxString word = GetTextRange(WordStartPosition(pos, true), WordEndPosition(pos, true));
    word.Trim(true);
    if (word.empty() || !GetHooks().cellTips)
        return;
    const wxString tip = GetHooks().cellTips(word);
    if (tip.empty())
        return;
    // Only one tip is tracked for all editors, so one still open elsewhere is closed before this
    // editor becomes the owner.
    CancelCellTip();
    CallTipShow(pos, tip);
    g_cellTipEditor = this;
}

void TextCtrl::OnDwellEnd(wxStyledTextEvent&)
{
    // Gives up ownership only if this editor has it; a tip owned by another editor stays
    // registered.
    if (g_cellTipEditor == this)
        g_cellTipEditor = nullptr;
    if (CallTipActive())
        CallTipCancel();
}

// ---- files ------------------------------------------------------------------

bool TextCtrl::LoadFile(const wxString& path, bool keepUndo)
{
    wxFile file;
    {
        wxLogNull quiet;  // callers report the failure in their own words
        if (!file.Open(path, wxFile::read))
            return false;
    }
    const wxFileOffset length = file.Length();
    // Every failure, here and below, returns before SetText, so the document keeps its content
    // when loading fails.
    if (length < 0)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    // A short read counts as a failure. An empty file skips the read and goes on with no bytes.
    if (length > 0 && file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return false;

    const size_t prefix = editor::DetectorPrefixLength(bytes);
    // The detector sees only the prefix, while DecodeFileText converts all the bytes with the
    // encoding found.
    const int code = EncodingDetector::GetEncoding(
        reinterpret_cast<const unsigned char*>(bytes.data()), prefix);
    wxString text;
    if (!editor::DecodeFileText(bytes, code, text))
        return false;

    SetText(text);
    // With keepUndo the load remains an edit that can be undone and no save point is set;
    // otherwise the loaded text becomes the unmodified starting state.
    if (!keepUndo) {
        EmptyUndoBuffer();
        SetSavePoint();
    }
    return true;
}

void TextCtrl::RemoveTrailingWhiteSpace()
{
    // Groups the edits, so a single undo brings back all the blanks.
    BeginUndoAction();
    for (int line = 0; line < GetLineCount(); ++line) {
        const int start = PositionFromLine(line);
        const int end = GetLineEndPosition(line);
        int pos = end;
        // Stops at the line start, so a line of blanks only becomes empty and the line break
        // before it is not touched.
        while (pos > start && (GetCharAt(pos - 1) == ' ' || GetCharAt(pos - 1) == '\t'))
            --pos;
        // Lines without trailing blanks are left out, so they add no edits to the undo history.
        if (pos < end) {
            SetTargetStart(pos);
            SetTargetEnd(end);
            ReplaceTarget(wxString());
        }
    }
    EndUndoAction();
}

bool TextCtrl::SaveFile(const wxString& path)
{
    const bool trim = Options::GetBoolOption("Prefs.RemoveTrailingSpaces");
    const wxString original = GetText();
    wxString text = original;
    if (trim)
        text = editor::RemoveTrailingBlanks(text);
    // Works on a copy of the text: what is written already has its blanks trimmed, if that is
    // wanted, and its line ends in the editor's mode.
    text = editor::ConvertLineEnds(text, GetEOLMode());

    // The document is cleaned up only once the file holds the cleaned text,
    // so a failed save leaves the document as the user had it.
    wxString error;
    if (!editor::WriteFileAtomically(path, editor::EncodeFileText(text), error)) {
        // Kept as well as logged; the next successful save clears it.
        m_saveError = error;
        wxLogError("Could not save \"%s\": %s", path, error);
        return false;
    }
    m_saveError.clear();

    // When cleaning changed nothing, the document is not edited and the undo history gains no
    // step. Otherwise it is edited in place to match the file, which keeps markers that replacing
    // the whole text would lose.
    if (text != original) {
        if (trim)
            RemoveTrailingWhiteSpace();
        ConvertEOLs(GetEOLMode());
    }
    // Must follow the clean-up: set earlier, those edits would show the document as modified right
    // after saving.
    SetSavePoint();
    // Unless the preference is on, the history is dropped and edits made before the save can no
    // longer be undone.
    if (!Options::GetBoolOption("Prefs.UndoAfterSave"))
        EmptyUndoBuffer();
    return true;
}
