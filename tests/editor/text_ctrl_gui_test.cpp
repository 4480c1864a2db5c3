/*
 * Runs the real TextCtrl inside a real main frame and checks what reaches the screen, the disk,
 * the printer and the keyboard. The EditorTest fixture builds the frame, makes editors on request
 * and puts changed options back afterwards. Some tests call the control's methods, others send it
 * made-up events or simulated key strokes, and Pump lets pending events run before the result is
 * read. Small helpers capture log messages, block writing to a folder, find the preview window,
 * count coloured pixels and read text back out of a PDF.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/prntbase.h>
#include <wx/gtk/print.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/zstream.h>

#include <gtk/gtk.h>

#include <fstream>
#include <regex>

#include "app/main_frame.h"
#include "core/command_table.h"
#include "core/options.h"
#include "editor/goto_dialog.h"
#include "editor/print_out.h"
#include "editor/text_ctrl.h"
#include "find_cases.h"
#include "support/default_settings.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"

namespace {

// Collects error messages instead of showing them.
class LogCapture : public wxLog {
public:
    // Installing the object as the active log target returns the previous one, which the
    // destructor puts back. An instance therefore belongs in a local scope, and nested instances
    // must end in reverse order.
    LogCapture() : m_old(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_old); }
    wxString text;

protected:
    // The level is ignored, so warnings and plain messages are collected as well as errors, one
    // per line.
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text += msg + "\n"; }

private:
    wxLog* m_old;
};

// Owns the frame, the current editor and the list of changed options for one test. Google Test
// calls TearDown before it destroys the fixture, so the frame is told to go first and the options
// are restored after that.
class EditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        vz::test::LoadDefaultSettings();
        frame = new mainFrame(nullptr, wxID_ANY, "Editor", wxDefaultPosition, wxSize(700, 420),
                              wxDEFAULT_FRAME_STYLE);
        // No login dialog: the frame's start-up login is swallowed.
        frame->Bind(wxEVT_MENU, [](wxCommandEvent&) {}, ID_NEW_SESSION);
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion. Pumping events afterwards
        // gives it the chance to happen before the next test builds its own frame.
        frame->Destroy();
        vz::test::Pump(10);
    }
    TextCtrl* MakeEditor(bool fold = false)
    {
        // The editor is a child of the frame and is deleted with it, so tests don't have to free
        // it. A second call only overwrites the pointer; a test that wants a single editor deletes
        // the old one first.
        editor = new TextCtrl(frame, frame, 0, wxID_ANY, fold);
        return editor;
    }
    // Restores an option after the test changed it.
    void SetOption(const wxString& key, const wxString& value)
    {
        // The old value has to be read before the new one is stored. Each call adds an entry, even
        // for a key that was changed before.
        saved.emplace_back(key, Options::GetOption(key));
        Options::AddOption(key, value);
    }
    ~EditorTest() override
    {
        // Going backwards makes the oldest saved value win. If a key is set to "7" and then to
        // "2", the list holds the original and then "7"; the reverse walk writes "7" first and the
        // original last.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            Options::AddOption(it->first, it->second);
    }

    mainFrame* frame = nullptr;
    TextCtrl* editor = nullptr;
    std::vector<std::pair<wxString, wxString>> saved;
};

const char* const kSql =
    "-- monthly totals\n"
    "select deptno, count(*) cnt, 'open' status\n"
    "  from emp /* all rows */\n"
    " where sal > 1500\n"
    "   and nvl(comm, 0) = 0\n"
    " group by deptno;\n"
    "begin\n"
    "  if x then\n"
    "    null;\n"
    "  end if;\n"
    "end;\n";

}  // namespace

TEST_F(EditorTest, ShowsSqlStylesLineNumbersFoldMarginAndBookmark)
{
    MakeEditor(true);
    editor->SetText(kSql);
    // Scintilla styles text lazily, as it is shown. Styling the whole document now makes styles
    // and fold levels readable without depending on what has been painted.
    editor->Colourise(0, -1);
    editor->ToggleBookMark(1);
    editor->ToggleSqlRun(3);
    frame->SetSize(1000, 700);
    frame->Show();
    vz::test::Pump(100);
    // The frame lays out its own panes; give the editor room of its own.
    editor->SetSize(0, 0, 640, 300);
    vz::test::Pump(100);

    // Each row ties a piece of kSql to the style number its first character must carry. The search
    // takes the first occurrence, so a sample must not appear earlier in the text in another role.
    struct {
        const char* text;
        int style;
    } samples[] = {{"select", 5}, {"-- monthly", 2}, {"/* all", 1}, {"'open'", 7}, {"1500", 4},
                   {"count", 16}};
    const wxString all = editor->GetText();
    for (const auto& s : samples) {
        SCOPED_TRACE(s.text);
        int pos = editor->FindText(0, editor->GetLength(), s.text);
        // A sample that is missing gives a negative position, which must not be passed on to
        // GetStyleAt.
        ASSERT_GE(pos, 0);
        EXPECT_EQ(editor->GetStyleAt(pos), s.style);
    }
    EXPECT_EQ(editor->StyleGetForeground(5), wxColour("#0000FF"));
    EXPECT_TRUE(editor->StyleGetBold(5));
    EXPECT_EQ(editor->StyleGetForeground(1), wxColour("#008000"));
    EXPECT_TRUE(editor->StyleGetItalic(1));
    EXPECT_EQ(editor->StyleGetForeground(7), wxColour("#A31515"));
    EXPECT_EQ(editor->StyleGetForeground(4), wxColour("#007F7F"));
    EXPECT_GT(editor->GetMarginWidth(0), 3);
    EXPECT_EQ(editor->GetMarginWidth(1), 16);
    EXPECT_EQ(editor->GetMarginWidth(2), 12);
    EXPECT_TRUE(editor->GetFoldLevel(6) & wxSTC_FOLDLEVELHEADERFLAG) << "begin opens a fold";

    // The picture goes to the folder named by the environment variable, or to the current
    // directory when the variable is not set.
    const char* dir = getenv("VZ_BINARY_DIR");
    wxString path = wxString(dir ? dir : ".") + "/editor_screenshot.png";
    EXPECT_TRUE(vz::test::SaveScreenshot(editor, path));
}

TEST_F(EditorTest, MarginsFollowTheSettings)
{
    // Widths 0 and 1 both size the margin for "_" alone.
    auto lineMargin = [&](const char* width) {
        // The option is set before the probe is constructed, and every call builds a new probe, so
        // each width is measured on a control that started with it. The probe leaves the frame
        // again when the function returns.
        SetOption("View.LineMarginWidth", width);
        TextCtrl probe(frame, frame);
        return probe.GetMarginWidth(0);
    };
    EXPECT_EQ(lineMargin("0"), lineMargin("1"));
    EXPECT_LT(lineMargin("1"), lineMargin("3"));
    // Switching the margin off must win over any configured width, here 3.
    SetOption("View.LineMargin", "false");
    EXPECT_EQ(lineMargin("3"), 0);

    SetOption("View.BookmarkMargin", "false");
    MakeEditor(false);
    EXPECT_EQ(editor->GetMarginWidth(1), 0);
    EXPECT_EQ(editor->GetMarginWidth(2), 0) << "no fold margin without the fold flag";
    EXPECT_EQ(editor->GetEOLMode(), wxSTC_EOL_CRLF);
}

TEST_F(EditorTest, LineNumberMarginFitsTheLargestLineNumber)
{
    SetOption("View.LineMarginWidth", "5");
    MakeEditor();
    // Measured while the document is still empty, as the width to which the margin has to return
    // at the end.
    const int configured = editor->GetMarginWidth(0);

    // 270,057 lines: the last number must show whole, not as "0057".
    editor->SetText(wxString('\n', 270056));
    // A text with n line ends has n + 1 lines, so 270,056 line ends give 270,057 lines. The
    // assertion stops the test if the text was not built as intended.
    ASSERT_EQ(editor->GetLineCount(), 270057);
    EXPECT_GE(editor->GetMarginWidth(0), editor->TextWidth(wxSTC_STYLE_LINENUMBER, "_270057"));

    // Back to a short text, the configured width is the width again.
    editor->SetText("select 1 from dual\n");
    EXPECT_EQ(editor->GetMarginWidth(0), configured);
}

TEST_F(EditorTest, EolModeAboveTwoIsCrLf)
{
    SetOption("Prefs.EolMode", "7");
    MakeEditor();
    EXPECT_EQ(editor->GetEOLMode(), wxSTC_EOL_CRLF);
    // The old editor is removed before the next one is made, because MakeEditor would only
    // overwrite the pointer and leave both as children of the frame.
    delete editor;
    SetOption("Prefs.EolMode", "2");
    MakeEditor();
    EXPECT_EQ(editor->GetEOLMode(), wxSTC_EOL_LF);
}

TEST_F(EditorTest, BookmarksAndBreakpoints)
{
    MakeEditor();
    editor->SetText("a\nb\nc\nd\ne\n");
    editor->ShowNextBookMark(0);
    EXPECT_EQ(editor->GetCurrentLine(), 0) << "no bookmark: nothing moves";
    editor->ToggleBookMark(1);
    editor->ToggleBookMark(3);
    // The argument is the line to search from, and that line itself does not count: from bookmark
    // 1 the next one is 3, and from 3 the search starts over at the top and finds 1.
    editor->ShowNextBookMark(1);
    EXPECT_EQ(editor->GetCurrentLine(), 3);
    editor->ShowNextBookMark(3);
    EXPECT_EQ(editor->GetCurrentLine(), 1) << "wraps to the first bookmark";
    editor->ShowPreviousBookMark(1);
    EXPECT_EQ(editor->GetCurrentLine(), 3) << "wraps to the last bookmark";
    editor->ToggleBookMark(3);
    editor->ShowNextBookMark(1);
    EXPECT_EQ(editor->GetCurrentLine(), 1) << "one bookmark: stays on it";
    editor->RemoveAllBookMarks();
    // MarkerNext takes a bit mask, not a marker number, hence the shift. It returns -1 when no
    // line carries the marker.
    EXPECT_EQ(editor->MarkerNext(0, 1 << TextCtrl::MARKER_BOOKMARK), -1);

    editor->ToggleBreakpoint(2);
    EXPECT_TRUE(editor->HasBreakpoint(2));
    editor->ToggleBreakpoint(2, false);
    // A breakpoint line can carry three markers, 8, 9 and 10. Toggling with false on the existing
    // breakpoint must leave all three set, and toggling with true must then clear all three, so
    // that none stays behind on the line.
    const int all = (1 << 8) | (1 << 9) | (1 << 10);
    EXPECT_EQ(editor->MarkerGet(2) & all, all);
    editor->ToggleBreakpoint(2, true);
    EXPECT_EQ(editor->MarkerGet(2) & all, 0);

    editor->ToggleSqlRun(0);
    editor->ToggleSqlError(0);
    EXPECT_EQ(editor->MarkerGet(0), 1 << TextCtrl::MARKER_SQL_ERROR);
    editor->ToggleSqlRun(1);
    editor->ToggleSqlSelect(1);
    editor->RemoveAllSqlMarks();
    EXPECT_EQ(editor->MarkerGet(0) | editor->MarkerGet(1), 0);
}

TEST_F(EditorTest, MarginClickTogglesBookmarkAndFoldHeadersOnly)
{
    MakeEditor(true);
    editor->SetText(kSql);
    editor->Colourise(0, -1);
    auto click = [&](int margin, int line) {
        // The event is built by hand and sent straight to the handlers, so no mouse and no visible
        // window are needed. The margin number and the position of the line's first character are
        // what identify the click.
        wxStyledTextEvent ev(wxEVT_STC_MARGINCLICK, editor->GetId());
        ev.SetEventObject(editor);
        ev.SetMargin(margin);
        ev.SetPosition(editor->PositionFromLine(line));
        editor->GetEventHandler()->ProcessEvent(ev);
    };
    click(1, 2);
    EXPECT_TRUE(editor->MarkerGet(2) & (1 << TextCtrl::MARKER_BOOKMARK));
    click(2, 8);  // not a fold header
    EXPECT_TRUE(editor->GetFoldExpanded(6));
    click(2, 6);
    EXPECT_FALSE(editor->GetFoldExpanded(6));
}

TEST_F(EditorTest, ReturnIndentsLikeTheLineAbove)
{
    SetOption("Prefs.EolMode", "2");
    MakeEditor();
    editor->SetText("    select 1");
    editor->DocumentEnd();
    // AddText inserts the line end without the notification that typing causes, so the character
    // event is sent separately below. By then the caret already stands at the start of the new
    // line, as it would after Return.
    editor->AddText("\n");
    wxStyledTextEvent ev(wxEVT_STC_CHARADDED, editor->GetId());
    ev.SetEventObject(editor);
    ev.SetKey('\n');
    editor->GetEventHandler()->ProcessEvent(ev);
    // The line above begins with four blanks, so the new line gets four as well, and the caret has
    // to stand behind them and not in column 0.
    EXPECT_EQ(editor->GetLineIndentation(1), 4);
    EXPECT_EQ(editor->GetCurrentPos(), editor->PositionFromLine(1) + 4);
}

TEST_F(EditorTest, FindAndReplaceCasesOnTheControl)
{
    using editor_test::FindOp;
    MakeEditor();
    for (const auto& c : editor_test::FindCases()) {
        SCOPED_TRACE(c.name);
        editor->SetText(editor_test::kFindText);
        // SetText is an undoable change itself. Emptying the history here means that the single
        // Undo further down can only take back the replace all.
        editor->EmptyUndoBuffer();
        editor->SetSelection(c.anchor, c.caret);
        switch (c.op) {
        case FindOp::Find:
            EXPECT_EQ(editor->FindOccurence(c.find, c.direction, c.flags), c.result);
            break;
        case FindOp::Replace:
            // The results of Replace and ReplaceAll are not looked at here; the text and selection
            // checks below tell whether they did the right thing.
            editor->Replace(c.find, c.replacement, c.flags);
            break;
        case FindOp::ReplaceAll:
            editor->ReplaceAll(c.find, c.replacement, c.flags);
            break;
        }
        EXPECT_EQ(editor->GetText(), wxString(c.text));
        if (c.op != FindOp::ReplaceAll) {
            EXPECT_EQ(editor->GetSelectionStart(), c.selStart);
            EXPECT_EQ(editor->GetSelectionEnd(), c.selEnd);
        } else if (c.result) {
            editor->Undo();
            EXPECT_EQ(editor->GetText(), editor_test::kFindText) << "one undo restores all";
        }
    }
}

TEST_F(EditorTest, FindAgainAndWordCommands)
{
    MakeEditor();
    editor->SetText("emp emps x emp");
    EXPECT_FALSE(editor->FindNext()) << "nothing remembered";
    // From inside the first "emp" the word search goes to 11, the last match. It also becomes the
    // remembered search, so FindPrevious still wants whole words: it passes "emps" at 4 and stops
    // at 0.
    editor->GotoPos(1);
    editor->FindNextWord();
    EXPECT_EQ(editor->GetSelectionStart(), 11);
    EXPECT_FALSE(editor->FindNext()) << "no wrap-around";
    EXPECT_TRUE(editor->FindPrevious());
    EXPECT_EQ(editor->GetSelectionStart(), 0);

    editor->GotoPos(5);
    editor->SelectCurrentWord();
    EXPECT_EQ(editor->GetSelectedText(), "emps");
    // Setting the caret again drops the selection, so removing the word is tested from a bare
    // caret within "emps". Only the word goes, and the blanks on both sides of it stay.
    editor->GotoPos(5);
    editor->RemoveCurrentWord();
    EXPECT_EQ(editor->GetText(), "emp  x emp");
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "emp emps x emp");
}

TEST_F(EditorTest, CommentAndCaseAreSingleUndoSteps)
{
    MakeEditor();
    editor->SetText("select x from t");
    editor->EmptyUndoBuffer();
    editor->SetSelection(7, 8);
    // The selection afterwards covers the comment marks too. That is what lets StreamUncomment
    // follow directly, since it expects the marks at both ends of the selection.
    editor->StreamComment("/*", "*/");
    EXPECT_EQ(editor->GetText(), "select /*x*/ from t");
    EXPECT_EQ(editor->GetSelectedText(), "/*x*/");
    editor->StreamUncomment("/*", "*/");
    EXPECT_EQ(editor->GetText(), "select x from t");
    editor->SetSelection(0, 6);
    editor->ChangeSelectionCase(0);
    EXPECT_EQ(editor->GetText(), "SELECT x from t");
    // Three commands were run, so three undos must walk back through them one by one: first the
    // capitals, then the removed marks, then the added marks.
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "select x from t");
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "select /*x*/ from t");
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "select x from t");
}

// ---- files -------------------------------------------------------------------

TEST_F(EditorTest, LoadAndSaveByByteOrderMark)
{
    // With mode 2 lines end in a bare line feed, as in the strings below. Another mode would
    // change the line ends on saving and spoil the byte comparison.
    SetOption("Prefs.EolMode", "2");
    MakeEditor();
    vz::test::TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    const wxString eAcute = wxString::FromUTF8("\xC3\xA9");

    // A UTF-8 file with its mark comes back byte for byte.
    const std::string marked = bom + "select '\xC3\xA9t\xC3\xA9' from dual;\n";
    vz::test::WriteFile(dir.file("marked.sql"), marked);
    ASSERT_TRUE(editor->LoadFile(dir.file("marked.sql"), false));
    // A load that does not keep the undo history starts afresh: the document counts as unmodified
    // and there is no way back to the earlier text.
    EXPECT_FALSE(editor->IsModified());
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_EQ(editor->GetText(), wxString::FromUTF8("select '\xC3\xA9t\xC3\xA9' from dual;\n"));
    ASSERT_TRUE(editor->SaveFile(dir.file("marked.sql")));
    EXPECT_EQ(vz::test::ReadFile(dir.file("marked.sql")), marked);

    // Without a mark: valid UTF-8 is UTF-8, and is saved with the mark.
    vz::test::WriteFile(dir.file("plain.sql"), "caf\xC3\xA9");
    ASSERT_TRUE(editor->LoadFile(dir.file("plain.sql"), false));
    EXPECT_EQ(editor->GetText(), "caf" + eAcute);
    // The file had no mark, but the saved one begins with the three mark bytes, so saving does not
    // reproduce this file byte for byte.
    ASSERT_TRUE(editor->SaveFile(dir.file("plain.sql")));
    EXPECT_EQ(vz::test::ReadFile(dir.file("plain.sql")), bom + "caf\xC3\xA9");

    // Latin-1 byte E9.
    vz::test::WriteFile(dir.file("latin.sql"), "caf\xE9");
    // In UTF-8 the byte E9 opens a sequence of three bytes, and here the text ends right after it.
    // The file is therefore not valid UTF-8 and must be read as Latin-1, where E9 is the same
    // accented letter.
    ASSERT_TRUE(editor->LoadFile(dir.file("latin.sql"), false));
    EXPECT_EQ(editor->GetText(), "caf" + eAcute);

    // Empty and one-character files.
    vz::test::WriteFile(dir.file("empty.sql"), "");
    ASSERT_TRUE(editor->LoadFile(dir.file("empty.sql"), false));
    EXPECT_EQ(editor->GetText(), "");
    vz::test::WriteFile(dir.file("one.sql"), "x");
    ASSERT_TRUE(editor->LoadFile(dir.file("one.sql"), false));
    EXPECT_EQ(editor->GetText(), "x");

    // A missing file leaves the document alone.
    EXPECT_FALSE(editor->LoadFile(dir.file("missing.sql"), false));
    EXPECT_EQ(editor->GetText(), "x");
}

TEST_F(EditorTest, SaveFollowsLineEndAndTrailingBlankSettings)
{
    vz::test::TempDir dir;
    SetOption("Prefs.EolMode", "2");
    SetOption("Prefs.RemoveTrailingSpaces", "true");
    SetOption("Prefs.UndoAfterSave", "true");
    MakeEditor();
    // The text mixes both things to clean up: blanks and a tab before a line end, and line ends of
    // two characters where mode 2 asks for one.
    editor->SetText("a  \t\r\nb\r\n");
    ASSERT_TRUE(editor->SaveFile(dir.file("a.sql")));
    // The literal is split on purpose. A hexadecimal escape takes in all hexadecimal digits that
    // follow, so without the gap the letter a would become part of the last mark byte.
    EXPECT_EQ(vz::test::ReadFile(dir.file("a.sql")), "\xEF\xBB\xBF" "a\nb\n");
    EXPECT_EQ(editor->GetText(), "a\nb\n") << "the document shows the clean-up";
    EXPECT_FALSE(editor->IsModified());
    // The clean-up is an edit like any other, so with this setting the history must survive the
    // save, even though the document counts as unmodified.
    EXPECT_TRUE(editor->CanUndo());
    editor->Undo();
    EXPECT_NE(editor->GetText(), "a\nb\n") << "undo takes back the clean-up first";

    SetOption("Prefs.RemoveTrailingSpaces", "false");
    SetOption("Prefs.UndoAfterSave", "false");
    delete editor;
    SetOption("Prefs.EolMode", "0");
    MakeEditor();
    editor->SetText("a  \nb");
    ASSERT_TRUE(editor->SaveFile(dir.file("b.sql")));
    // Mode 0 turns the line feed into a carriage return and line feed, while the two blanks after
    // a stay, as trimming is now off.
    EXPECT_EQ(vz::test::ReadFile(dir.file("b.sql")), "\xEF\xBB\xBF" "a  \r\nb");
    EXPECT_FALSE(editor->CanUndo()) << "undo history emptied after the save";
}

TEST_F(EditorTest, LoadKeepingUndoStaysModified)
{
    vz::test::TempDir dir;
    MakeEditor();
    editor->SetText("before");
    // Marks "before" as the saved state, so that the modified flag seen after the load can only
    // come from the load itself.
    editor->SetSavePoint();
    vz::test::WriteFile(dir.file("backup.sql"), "after");
    // With true the load is an undoable change: the new text counts as unsaved, and one Undo
    // brings back the text that was there before.
    ASSERT_TRUE(editor->LoadFile(dir.file("backup.sql"), true));
    EXPECT_EQ(editor->GetText(), "after");
    EXPECT_TRUE(editor->IsModified());
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "before");
}

namespace {

// Makes a folder refuse new files, also for root, for as long as it lives.
class ReadOnlyFolder {
public:
    // Permission bits are enough for ordinary users, but root ignores them, so for root the folder
    // gets the immutable flag instead. Not every file system supports that flag, and setting it
    // can be refused. In those cases m_ok stays false and the test has to skip.
    explicit ReadOnlyFolder(const std::string& path) : m_path(path)
    {
        mkdir(path.c_str(), 0755);
        if (geteuid() != 0) {
            m_ok = chmod(path.c_str(), 0555) == 0;
            return;
        }
        int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flags are read first and only one bit is added, so whatever else is set on the
            // folder is kept. The destructor clears the same bit in the same way.
            flags |= FS_IMMUTABLE_FL;
            m_ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            close(fd);
    }
    // Must run before the surrounding temporary folder is removed, because an immutable or
    // read-only folder would resist the clean-up. Declaring this object after the TempDir ensures
    // that order.
    ~ReadOnlyFolder()
    {
        if (geteuid() != 0) {
            chmod(m_path.c_str(), 0755);
            return;
        }
        int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            close(fd);
    }
    bool ok() const { return m_ok; }

private:
    std::string m_path;
    bool m_ok = false;
};

}  // namespace

TEST_F(EditorTest, FailedSaveIsReportedAndLeavesNothingBehind)
{
    MakeEditor();
    editor->SetText("select 1 from dual;\n");
    ASSERT_TRUE(editor->IsModified());

    // A pseudo file system where nothing can be created, and a folder that
    // does not exist.
    for (const char* path : {"/proc/vz_editor_save.sql", "/nonexistent-vz/a.sql"}) {
        SCOPED_TRACE(path);
        // A new capture for each path keeps the message of the first failure from satisfying the
        // check for the second.
        LogCapture log;
        EXPECT_FALSE(editor->SaveFile(path));
        EXPECT_TRUE(editor->IsModified());
        EXPECT_FALSE(editor->GetLastSaveError().empty());
        EXPECT_TRUE(log.text.Contains(path)) << log.text;
        EXPECT_FALSE(wxFileExists(path));
    }

    vz::test::TempDir dir;
    // Declared after the temporary folder, so it is destroyed earlier and the folder is writable
    // again when the clean-up comes.
    ReadOnlyFolder folder(dir.file("ro"));
    if (!folder.ok())
        GTEST_SKIP() << "cannot make a read-only folder here";
    LogCapture log;
    EXPECT_FALSE(editor->SaveFile(dir.file("ro/a.sql")));
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(log.text.Contains("ro/a.sql"));
    wxArrayString files;
    // Hidden files are included, so that a temporary file under a dotted name would be noticed as
    // well.
    wxDir::GetAllFiles(dir.file("ro"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(files.empty());
}

// ---- printing ------------------------------------------------------------------

namespace {

// The preview window that ShowPrintPreviewDialog opened, once it has drawn.
wxPreviewFrame* OpenPreview(TextCtrl* editor)
{
    // The function reports failure as null, both when the editor declines to open a preview and
    // when no preview window turns up. It returns the first preview frame in the list, so callers
    // must close an earlier one and pump events before they open the next.
    if (!editor->ShowPrintPreviewDialog())
        return nullptr;
    vz::test::Pump(100);
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(w))
            return frame;
    return nullptr;
}

}  // namespace

TEST_F(EditorTest, PrintPreviewPaginatesByWhatFits)
{
    MakeEditor();
    wxString text;
    for (int i = 1; i <= 200; ++i)
        text += wxString::Format("select %d from dual;\n", i);
    editor->SetText(text);
    // Sets an edge mode that printing could disturb. The check further down expects it to be in
    // place again once the preview has been laid out.
    editor->SetEdgeMode(wxSTC_EDGE_LINE);
    frame->Show();

    wxPreviewFrame* window = OpenPreview(editor);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), frame);
    const wxRect area = wxGetClientDisplayRect();
    // The expected height of 660 needs a display with room for it, so on a smaller one the test
    // stops here with a clear reason.
    ASSERT_GE(area.height, 700);
    // The toolkit keeps the window as wide as its control bar needs.
    EXPECT_EQ(window->GetSize().y, 660);
    EXPECT_EQ(window->GetSize().x, std::max(560, window->GetMinSize().x));

    wxPrintPreviewBase* preview = window->GetControlBar()->GetPrintPreview();
    auto* printout = dynamic_cast<EditorPrintout*>(preview->GetPrintout());
    ASSERT_NE(printout, nullptr);
    const std::vector<int> starts = printout->GetPageStarts();
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(preview->GetMinPage(), 1);
    EXPECT_EQ(preview->GetMaxPage(), static_cast<int>(starts.size()));
    // Pages begin at line starts, and every full page holds as many lines as
    // the first one.
    const int perPage = editor->LineFromPosition(starts[1]);
    ASSERT_GT(perPage, 0);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(starts[i], editor->PositionFromLine(static_cast<int>(i) * perPage));
    // The division rounds up, so that a partly filled last page counts. With 60 lines a page, (200
    // + 59) / 60 gives 4. The empty line after the last line end adds no page.
    EXPECT_EQ(static_cast<int>(starts.size()), (200 + perPage - 1) / perPage);
    EXPECT_EQ(editor->GetEdgeMode(), wxSTC_EDGE_LINE);
    window->Destroy();
    vz::test::Pump(20);

    // An empty document must still open a preview, but one with no pages: the range is 0 to 0
    // instead of starting at 1.
    editor->SetText("");
    window = OpenPreview(editor);
    ASSERT_NE(window, nullptr);
    preview = window->GetControlBar()->GetPrintPreview();
    EXPECT_EQ(preview->GetMinPage(), 0);
    EXPECT_EQ(preview->GetMaxPage(), 0);
    window->Destroy();
    vz::test::Pump(20);
}

namespace {

// The pixels of the preview's page that show coloured (styled) text.
int ColouredPixels(wxWindow* canvas)
{
    // Pending painting has to be done before the copy is taken, because the pixels are read from
    // the screen and not drawn anew.
    canvas->Update();
    vz::test::Pump(20);
    wxClientDC screen(canvas);
    const wxSize size = canvas->GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC copy(shot);
    copy.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    // A bitmap must be released from the memory device context before it is used elsewhere, here
    // for the conversion to an image.
    copy.SelectObject(wxNullBitmap);
    const wxImage image = shot.ConvertToImage();
    int coloured = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // Black, white and grey have nearly equal channels, so plain text, paper and smoothed
            // grey edges drop out. The keyword colour #0000FF has a spread of 255 and the comment
            // colour #008000 one of 128, and both count.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 80)
                ++coloured;
        }
    return coloured;
}

}  // namespace

// The preview shows the text of its first page as it opens, centred on the
// program's window, each time it is opened, and the toolkit stays quiet.
TEST_F(EditorTest, PrintPreviewShowsTheFirstPageAsItOpens)
{
    // Declared first, so it is destroyed last and stays in place through both openings of the
    // preview.
    vz::test::FailOnToolkitComplaints quiet;
    MakeEditor();
    editor->SetText(kSql);
    frame->SetSize(1000, 760);
    frame->Show();
    vz::test::Pump(50);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        wxPreviewFrame* window = OpenPreview(editor);
        ASSERT_NE(window, nullptr);
        wxPrintPreviewBase* preview = window->GetControlBar()->GetPrintPreview();
        const int first = ColouredPixels(preview->GetCanvas());
        EXPECT_GT(first, 50);
        // Drawn again at another zoom and back: the same page.
        const int zoom = preview->GetZoom();
        // Changing the zoom and putting it back forces the page to be drawn again. The same count
        // shows that the first drawing was already complete.
        preview->SetZoom(zoom + 10);
        vz::test::Pump(20);
        preview->SetZoom(zoom);
        vz::test::Pump(20);
        EXPECT_EQ(ColouredPixels(preview->GetCanvas()), first);

        const wxRect over = frame->GetScreenRect();
        const wxRect shown = window->GetScreenRect();
        // Compares the centres of the two windows. The tolerance of 2 pixels absorbs the halves
        // lost in the integer divisions.
        EXPECT_NEAR(shown.x + shown.width / 2, over.x + over.width / 2, 2);
        EXPECT_NEAR(shown.y + shown.height / 2, over.y + over.height / 2, 2);
        // Close sends the close event, as a user closing the window would, where Destroy would
        // pass it by. The check of the keyboard focus below depends on this route.
        window->Close();
        vz::test::Pump(50);
        EXPECT_EQ(wxWindow::FindFocus(), editor) << "the previewed editor takes the keyboard back";
    }
}

namespace {

// Prints page 1 through the toolkit's own printer (the device a "Print to
// File" as PDF draws on) into a PDF file, without a dialog.
struct PdfJob {
    // The printout is borrowed: it belongs to the caller and must outlive the job. The print data
    // holds the native part that the drawing function needs.
    wxPrintout* printout;
    wxPrintData data;
};
// Handles the draw-page signal and takes the printout through the steps of a print job itself:
// device context, resolution and page size first, then preparation, page range, document start,
// the page and the end calls. The sizes have to be set before OnPreparePrinting, because the
// printout lays out its pages from them.
void DrawPdfPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer pointer)
{
    auto* job = static_cast<PdfJob*>(pointer);
    // The native data must know the GTK context before the device context is created from it,
    // since that context is what the page is drawn on.
    static_cast<wxGtkPrintNativeData*>(job->data.GetNativeData())->SetPrintContext(context);
    wxPrinterDC dc(job->data);
    wxPrintout& out = *job->printout;
    out.SetDC(&dc);
    out.SetPPIScreen(wxGetDisplayPPI());
    out.SetPPIPrinter(dc.GetResolution(), dc.GetResolution());
    out.SetPageSizePixels(dc.GetSize().x, dc.GetSize().y);
    // A device without a usable resolution counts as 72 dots per inch, which avoids a division by
    // zero. At 72, a page 595 pixels wide comes to 595 * 25.4 / 72, cut to 209 millimetres.
    const int resolution = dc.GetResolution() > 0 ? dc.GetResolution() : 72;
    out.SetPageSizeMM(int(dc.GetSize().x * 25.4 / resolution), int(dc.GetSize().y * 25.4 / resolution));
    out.SetPaperRectPixels(wxRect(dc.GetSize()));
    out.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    out.GetPageInfo(&minPage, &maxPage, &from, &to);
    out.OnBeginPrinting();
    out.OnBeginDocument(1, maxPage);
    dc.StartPage();
    // GTK counts pages from 0 and wxWidgets from 1.
    out.OnPrintPage(page + 1);
    dc.EndPage();
    out.OnEndDocument();
    out.OnEndPrinting();
    // The device context is a local variable, so the printout must let go of it before this
    // function returns.
    out.SetDC(nullptr);
}
bool PrintToPdf(wxPrintout& printout, const wxString& path)
{
    // The signal handler gets a pointer to this local job. That works because the operation runs
    // to its end inside gtk_print_operation_run, while the job still exists.
    PdfJob job{&printout, wxPrintData()};
    job.data.ConvertToNative();
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_export_filename(operation, path.utf8_str().data());
    // One page is announced, so the draw-page handler is called once, for page 0.
    gtk_print_operation_set_n_pages(operation, 1);
    g_signal_connect(operation, "draw-page", G_CALLBACK(DrawPdfPage), &job);
    GError* error = nullptr;
    const GtkPrintOperationResult result =
        gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
    // A GError that was filled in belongs to the caller and has to be freed. Its text is not used;
    // the result code alone decides what is returned.
    if (error)
        g_error_free(error);
    g_object_unref(operation);
    return result == GTK_PRINT_OPERATION_RESULT_APPLY;
}

// The text runs of a PDF's pages (from its compressed content streams): the
// text and the position it is set at.
struct PdfRun {
    // The coordinates are those of the text matrix, as the PDF states them, and not pixels of the
    // device context.
    double x, y;
    std::string text;
};
// Reads the file as raw bytes, unpacks whatever lies between the stream keywords and searches the
// result for text operators. It does not interpret the PDF's structure, so it fits the form of
// output that the pattern below describes and is no general PDF reader.
std::vector<PdfRun> PdfTextRuns(const wxString& path)
{
    std::ifstream file(path.fn_str(), std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<PdfRun> runs;
    // Matches a text matrix ending in the x and y position, then a font choice, then the text
    // itself, either as an array with TJ or as a single string with Tj. Groups 1 and 2 are the
    // position, group 3 is the text operator.
    const std::regex setAt("([-0-9.]+) ([-0-9.]+) Tm\\s*/[^ ]+ [0-9.]+ Tf\\s*(\\[[^\\]]*\\]TJ|\\([^)]*\\)Tj)");
    const std::regex literal("\\(([^)]*)\\)");
    for (size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 1)) {
        size_t begin = pdf.find('\n', at);
        const size_t end = pdf.find("endstream", begin);
        // The word "endstream" contains "stream", so the search stops there too. The three
        // characters before the hit tell the two apart.
        if (begin == std::string::npos || end == std::string::npos || pdf.compare(at - 3, 3, "end") == 0)
            continue;
        // The data starts after the line feed that follows the keyword, hence the + 1 at the start
        // and the matching - 1 in the length.
        wxMemoryInputStream packed(pdf.data() + begin + 1, end - begin - 1);
        wxZlibInputStream unpacked(packed, wxZLIB_ZLIB);
        wxMemoryOutputStream text;
        unpacked.Read(text);
        const std::string page(static_cast<const char*>(text.GetOutputStreamBuffer()->GetBufferStart()),
                               text.GetSize());
        for (std::sregex_iterator it(page.begin(), page.end(), setAt), stop; it != stop; ++it) {
            PdfRun run{std::stod((*it)[1]), std::stod((*it)[2]), std::string()};
            const std::string ops = (*it)[3];
            // A TJ array can cut a word into pieces with spacing numbers between them. Only the
            // pieces in parentheses are joined, so [(sel) 12 (ect)] gives "select".
            for (std::sregex_iterator l(ops.begin(), ops.end(), literal), none; l != none; ++l)
                run.text += (*l)[1];
            runs.push_back(run);
        }
    }
    return runs;
}

}  // namespace

TEST_F(EditorTest, APdfPrintoutSetsEveryLineNumberBesideItsLine)
{
    MakeEditor();
    editor->SetText("select *\nfrom emp\nwhere deptno = 10\norder by 1\n");
    // Without a line number margin there would be no numbers on the page to look for.
    ASSERT_GT(editor->GetMarginWidth(0), 0);
    frame->Show();
    vz::test::Pump(20);
    vz::test::TempDir dir;
    const wxString path = dir.file("lines.pdf");
    EditorPrintout printout(editor, "lines");
    ASSERT_TRUE(PrintToPdf(printout, path));
    const std::vector<PdfRun> runs = PdfTextRuns(path);
    ASSERT_FALSE(runs.empty());
    const char* firstWords[] = {"select", "from", "where", "order"};
    for (int line = 1; line <= 4; ++line) {
        SCOPED_TRACE(line);
        const PdfRun* number = nullptr;
        const PdfRun* word = nullptr;
        for (const PdfRun& run : runs) {
            // Set as the number and the spaces after it.
            const std::string n = std::to_string(line);
            if (run.text.size() > n.size() && run.text.compare(0, n.size(), n) == 0 &&
                run.text.find_first_not_of(' ', n.size()) == std::string::npos)
                number = &run;
            if (run.text == firstWords[line - 1])
                word = &run;
        }
        ASSERT_NE(number, nullptr);
        ASSERT_NE(word, nullptr);
        // Number and word must share a baseline, give or take 2 units, with the number on the
        // left.
        EXPECT_NEAR(number->y, word->y, 2.0);
        EXPECT_LT(number->x, word->x);
        EXPECT_GT(number->x, 20.0) << "inside the page's margin";
    }
}

// ---- go to line ----------------------------------------------------------------

TEST_F(EditorTest, GoToLine)
{
    MakeEditor();
    editor->SetText("zero\none two\nthree\nfour\n");  // lines 0..4
    struct Case {
        const char* field;
        const char* primary;
        const char* secondary;
        bool closes;
        int line;
        const char* selected;
    } cases[] = {
        {"1", "0", "0", true, 0, ""},
        {"0", "0", "0", true, 2, ""},
        {"", "0", "0", true, 2, ""},
        {"-4", "0", "0", true, 2, ""},
        {"99", "0", "0", true, 2, ""},
        {"12a", "0", "0", false, 2, ""},
        {"2", "1", "0", true, 1, "one two"},
        {"2", "3", "1", true, 1, "one two"},
        {"2", "3", "0", true, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " modes " << c.primary << "/" << c.secondary);
        SetOption("GoTo.PrimarySelectMode", c.primary);
        SetOption("GoTo.SecondarySelectMode", c.secondary);
        editor->GotoPos(editor->PositionFromLine(2) + 3);
        GoToDialog dialog(frame, editor);
        dialog.Show();
        dialog.GetLineField()->ChangeValue(c.field);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.OnOk(ok);
        EXPECT_EQ(dialog.IsShown(), !c.closes);
        EXPECT_EQ(editor->GetCurrentLine(), c.line);
        // Checked only for rows without a selection, because selecting a line may leave the caret
        // at its end.
        if (c.closes && *c.selected == 0) {
            EXPECT_EQ(editor->GetCurrentPos(), editor->PositionFromLine(c.line));
        }
        if (!c.closes) {
            EXPECT_EQ(editor->GetCurrentPos(), editor->PositionFromLine(2) + 3);
        }
        EXPECT_EQ(editor->GetSelectedText(), c.selected);
    }

    SetOption("GoTo.PrimarySelectMode", "0");
    SetOption("GoTo.AutoBookmark", "true");
    for (bool expected : {true, false}) {
        GoToDialog dialog(frame, editor);
        dialog.GetLineField()->ChangeValue("4");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.OnOk(ok);
        EXPECT_EQ((editor->MarkerGet(3) & (1 << TextCtrl::MARKER_BOOKMARK)) != 0, expected);
    }
}

// ---- events and hooks ----------------------------------------------------------

namespace {

// The hook functions below capture nothing and work through these globals instead. The values
// survive from test to test, so each test sets the ones it relies on.
int g_positionUpdates = 0;
bool g_debuggerOwns = false;
bool g_suspended = false;

// Restores the editor hooks a test installed.
struct HookGuard {
    // Copies the hooks when the guard is created. GetHooks returns a reference to the shared set,
    // so a guard must exist before a test assigns a hook; otherwise the change would last into
    // later tests.
    TextCtrl::Hooks saved = TextCtrl::GetHooks();
    ~HookGuard() { TextCtrl::GetHooks() = saved; }
};

// Builds a menu bar with Edit second and Debug last, like the program's own. "Run" is in the Debug
// menu but is not wanted in the context menu, so it shows that items are picked and not copied
// wholesale. The menus pass to the bar, and the bar passes to the frame it is set on.
wxMenuBar* MakeMenuBar()
{
    auto* bar = new wxMenuBar;
    bar->Append(new wxMenu, "&File");
    auto* edit = new wxMenu;
    edit->Append(6010, "&Undo");
    edit->Append(6011, "&Redo");
    edit->AppendSeparator();
    edit->Append(6012, "Cu&t");
    edit->Append(6013, "&Copy");
    edit->Append(6014, "&Paste");
    edit->Append(6015, "Select &All");
    edit->AppendSeparator();
    edit->Append(6016, "Comment");
    edit->Append(6021, "Describe");
    bar->Append(edit, "&Edit");
    for (const char* title : {"&Search", "&View", "&Session", "&Tools"})
        bar->Append(new wxMenu, title);
    auto* debug = new wxMenu;
    debug->Append(6077, "Run");
    debug->Append(6078, "Run to Cursor");
    debug->Append(6083, "Toggle Breakpoint");
    debug->Append(6085, "Evaluate/Modify");
    debug->Append(6086, "Add Watch");
    bar->Append(debug, "&Debug");
    return bar;
}

}  // namespace

TEST_F(EditorTest, ContextMenuCopiesEditItemsAndEnablesDebugItemsForItsSession)
{
    HookGuard guard;
    {
        // The main frame's own menus: Edit first, the debugger items last.
        TextCtrl probe(frame, frame);
        // The caller owns the menu that CreateContextMenu returns, so it is held in a smart
        // pointer.
        std::unique_ptr<wxMenu> menu(probe.CreateContextMenu());
        ASSERT_GT(menu->GetMenuItemCount(), 5u);
        EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), 6010);
        for (int id : {6078, 6083, 6085, 6086})
            EXPECT_NE(menu->FindItem(id), nullptr) << id;
    }
    frame->SetMenuBar(MakeMenuBar());
    MakeEditor();
    editor->SetText("select 1");
    // Clears the step left by SetText, so that Undo has to appear disabled.
    editor->EmptyUndoBuffer();
    editor->SetSelection(0, 0);

    TextCtrl::GetHooks().debuggerOwnsCurrentSession = [] { return g_debuggerOwns; };
    TextCtrl::GetHooks().debuggerSuspendedOnDebugPanel = [] { return g_suspended; };
    struct Case {
        bool owns, suspended;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "owns " << c.owns << " suspended " << c.suspended);
        g_debuggerOwns = c.owns;
        g_suspended = c.suspended;
        std::unique_ptr<wxMenu> menu(editor->CreateContextMenu());
        // Edit items in order, separators kept, then a separator and the four
        // debugger items in the Debug menu's order.
        std::vector<int> ids;
        // Separators are written as 0, which lets one comparison cover the items, their order and
        // the places of the separators.
        for (wxMenuItem* item : menu->GetMenuItems())
            ids.push_back(item->IsSeparator() ? 0 : item->GetId());
        EXPECT_EQ(ids, (std::vector<int>{6010, 6011, 0, 6012, 6013, 6014, 6015, 0, 6016, 6021, 0,
                                         6078, 6083, 6085, 6086}));
        EXPECT_EQ(menu->FindItem(6012)->GetHelp(), "");
        EXPECT_FALSE(menu->IsEnabled(6010)) << "nothing to undo";
        EXPECT_FALSE(menu->IsEnabled(6012)) << "no selection to cut";
        EXPECT_TRUE(menu->IsEnabled(6015));
        EXPECT_TRUE(menu->IsEnabled(6016));
        // A breakpoint can be toggled as soon as the debugger owns the session; the other three
        // items also need it to be suspended. With owns true and suspended false only 6083 is
        // enabled, and with owns false none of the four is.
        EXPECT_EQ(menu->IsEnabled(6083), c.owns);
        for (int id : {6078, 6085, 6086})
            EXPECT_EQ(menu->IsEnabled(id), c.owns && c.suspended) << id;
    }

    // A new menu is created for the new selection, and now Cut and Copy have something to work on.
    editor->SetSelection(0, 3);
    std::unique_ptr<wxMenu> menu(editor->CreateContextMenu());
    EXPECT_TRUE(menu->IsEnabled(6012));
    EXPECT_TRUE(menu->IsEnabled(6013));
}

TEST_F(EditorTest, PositionDisplayRefreshOnlyWithText)
{
    HookGuard guard;
    // The counter is a global, so it starts from zero here whatever ran before.
    g_positionUpdates = 0;
    TextCtrl::GetHooks().updatePosition = [](kxFrameHost*) { ++g_positionUpdates; };
    MakeEditor();
    frame->Show();
    vz::test::Pump(30);
    editor->GotoPos(0);
    vz::test::Pump(30);
    EXPECT_EQ(g_positionUpdates, 0) << "an empty document refreshes nothing";
    editor->SetText("select (1) from dual");
    // Position 8 lies inside the parentheses. Moving there in a document with text has to reach
    // the hook at least once; the exact number of calls is left open.
    editor->GotoPos(8);
    vz::test::Pump(30);
    EXPECT_GT(g_positionUpdates, 0);
}

TEST_F(EditorTest, ShiftWheelPagesAndHoverAsksTheDebugger)
{
    HookGuard guard;
    MakeEditor();
    wxString text;
    for (int i = 0; i < 300; ++i)
        text += wxString::Format("line %d\n", i);
    editor->SetText(text);
    frame->Show();
    vz::test::Pump(30);

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(editor);
    wheel.m_shiftDown = true;
    // A rotation of -120 with a delta of 120 is one notch towards the user.
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    editor->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_GT(editor->GetCurrentLine(), 0) << "shift and the wheel towards the user page down";

    TextCtrl::GetHooks().cellTips = [](const wxString& word) {
        return word == "line" ? wxString("line = 7") : wxString();
    };
    wxStyledTextEvent dwell(wxEVT_STC_DWELLSTART, editor->GetId());
    dwell.SetEventObject(editor);
    dwell.SetPosition(editor->PositionFromLine(2) + 1);
    editor->GetEventHandler()->ProcessEvent(dwell);
    EXPECT_TRUE(editor->CallTipActive());
    // The end of the dwell must take the tip away again.
    wxStyledTextEvent end(wxEVT_STC_DWELLEND, editor->GetId());
    end.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(end);
    EXPECT_FALSE(editor->CallTipActive());
}

TEST_F(EditorTest, WordCompletionShowsWordsOfTheDocument)
{
    MakeEditor();
    frame->Show();
    editor->SetText("select employee_id, employees from emp e where e.empl");
    editor->DocumentEnd();
    editor->ShowAutoComplete();
    EXPECT_TRUE(editor->AutoCompActive());
    // Closes the first list, so that the check below cannot see it still open.
    editor->AutoCompCancel();
    // No other word in this text begins with x, so the call must not open an empty list.
    editor->SetText("select x");
    editor->DocumentEnd();
    editor->ShowAutoComplete();
    EXPECT_FALSE(editor->AutoCompActive()) << "nothing to offer";
}

// A completion list closes as soon as the typed text no longer begins one of
// its names, and every key it does not use does to the text what it does
// without a list: the keys that end a word, Tab and Return.
TEST_F(EditorTest, ACompletionListLeavesTheKeysItDoesNotUseToTheText)
{
    MakeEditor();
    frame->Show();
    // The simulator sends key strokes to whichever window has the focus, so the editor needs it,
    // and the events must have run before the first key.
    editor->SetFocus();
    vz::test::Pump(50);
    wxUIActionSimulator keys;
    const wxString columns = "select * from emp e, dept d where e.deptno = d.";
    const wxString words = "select employee_id, employees from emp e where e.empl";
    enum List { COLUMNS, WORDS };
    // Rows without a chosen name expect the same text as typing without a list. Rows with one
    // expect the list to complete the name: "dn" and Return give "dname", the only name beginning
    // that way. For "lo " the blank both accepts "loc" and stays in the text.
    const struct {
        List list;
        const char* typed;  // after the list opened
        int key;            // then pressed; 0 for none
        const char* chosen; // what the list put in, or null when the keys pass as without a list
    } rows[] = {
        {COLUMNS, "deptno;", WXK_RETURN, nullptr},
        {COLUMNS, "deptno,", WXK_RETURN, nullptr},
        {COLUMNS, "deptno)", WXK_RETURN, nullptr},
        {COLUMNS, "deptno(", WXK_TAB, nullptr},
        {COLUMNS, "deptno=", WXK_RETURN, nullptr},
        {COLUMNS, "deptno||", WXK_TAB, nullptr},
        {COLUMNS, "deptno<", WXK_RETURN, nullptr},
        {COLUMNS, "deptno+", WXK_RETURN, nullptr},
        {COLUMNS, "deptno-", WXK_TAB, nullptr},
        {COLUMNS, "deptno*", WXK_RETURN, nullptr},
        {COLUMNS, "DEPTNO;", WXK_RETURN, nullptr},
        {COLUMNS, "x", WXK_RETURN, nullptr},
        {COLUMNS, ";", WXK_RETURN, nullptr},
        // Keys the list uses: a name begun and a blank, Return or Tab.
        {COLUMNS, "dn", WXK_RETURN, "dname"},
        {COLUMNS, "DEP", WXK_TAB, "deptno"},
        {COLUMNS, "lo ", 0, "loc "},
        {WORDS, "oyee_id;", WXK_RETURN, nullptr},
        {WORDS, "oyee_id)", WXK_TAB, nullptr},
        {WORDS, "oyees", WXK_RETURN, "employees"},
    };
    // What the keys make of the text when no list is open.
    auto type = [&](const wxString& start, const char* typed, int key) {
        // Plays the same keys on the same text with no list open and returns what they produce.
        // The expectation thus comes from the control itself, including whatever Return or Tab
        // does there, and need not be spelled out in the table.
        editor->SetText(start);
        editor->DocumentEnd();
        keys.Text(typed);
        if (key)
            keys.Char(key);
        vz::test::Pump(50);
        return editor->GetText();
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(wxString::Format("%s then key %d", row.typed, row.key));
        const wxString start = row.list == COLUMNS ? columns : words;
        ASSERT_FALSE(editor->AutoCompActive());
        // Both texts end in a dot and an optional beginning of a name, so the chosen name replaces
        // everything after the last dot: "e.empl" becomes "e.employees", and "d." becomes
        // "d.dname".
        const wxString expected = row.chosen ? start.BeforeLast('.') + "." + row.chosen
                                             : type(start, row.typed, row.key);
        // Working out the expectation may have changed the text, so the starting text is set again
        // before the list is opened.
        editor->SetText(start);
        editor->DocumentEnd();
        if (row.list == COLUMNS)
            editor->ShowColumnList("deptno dname loc");
        else
            editor->ShowAutoComplete();
        ASSERT_TRUE(editor->AutoCompActive());
        keys.Text(row.typed);
        if (row.key)
            keys.Char(row.key);
        vz::test::Pump(50);
        EXPECT_FALSE(editor->AutoCompActive());
        EXPECT_EQ(editor->GetText().utf8_string(), expected.utf8_string());
        // If a row fails with its list still open, this closes it, so that the next row can start
        // clean.
        editor->AutoCompCancel();
    }
}

TEST_F(EditorTest, BraceNextToTheCaretIsHighlightedUntilTheCaretMovesAway)
{
    MakeEditor();
    frame->Show();
    editor->SetText("select (1)) x");
    // The brackets stand at 7, 9 and 10. With caret 10 both neighbours are brackets and the one
    // before the caret wins, giving 9. Caret 11 gives 10 although that bracket has no partner,
    // caret 7 finds the one after it, and carets 13 and 2 have none beside them.
    struct Step {
        int caret;
        int brace;
    } steps[] = {{10, 9}, {11, 10}, {13, -1}, {7, 7}, {2, -1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.caret);
        editor->GotoPos(s.caret);
        // The highlight follows from the control's own update events, so these have to run before
        // it is read.
        vz::test::Pump(30);
        EXPECT_EQ(editor->GetHighlightedBrace(), s.brace);
    }
    EXPECT_EQ(editor->BraceMatch(10), wxSTC_INVALID_POSITION) << "the second ) has no partner";
}
