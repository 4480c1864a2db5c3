/*
 * Tests the text commands on StringBuffer, an in-memory buffer, so that no window is needed. Each
 * test sets a selection, runs one command and then reads back text, selection, undo steps or
 * bells. Offsets are zero-based and a selection's end is exclusive.
 */
#include <gtest/gtest.h>

#include "editor/text_commands.h"
#include "find_cases.h"

using namespace editor;

TEST(FindReplace, CasesOnAStringBuffer)
{
    for (const auto& c : editor_test::FindCases()) {
        SCOPED_TRACE(c.name);
        StringBuffer buf(editor_test::kFindText);
        EXPECT_EQ(editor_test::RunFindCase(buf, c), c.result);
        EXPECT_EQ(buf.Text(), wxString(c.text));
        // The selection after a replace all is not part of the contract checked here; what counts
        // is that any number of replacements can be undone at once.
        if (c.op != editor_test::FindOp::ReplaceAll) {
            EXPECT_EQ(buf.SelectionStart(), c.selStart);
            EXPECT_EQ(buf.SelectionEnd(), c.selEnd);
        } else if (c.result) {
            EXPECT_EQ(buf.UndoSteps(), 1) << "replace all must be one undo step";
        }
        // A refused replace must be heard exactly once, whereas a failed find makes no statement
        // about the bell here.
        if (c.op == editor_test::FindOp::Replace && !c.result) {
            EXPECT_EQ(buf.Bells(), 1);
        }
    }
}

TEST(FindReplace, FindAgainRepeatsTheRememberedSearchOnly)
{
    StringBuffer buf("one two one two");
    FindMemory memory;
    EXPECT_FALSE(FindAgain(buf, memory, FIND_FORWARD)) << "nothing remembered yet";
    ASSERT_TRUE(FindOccurence(buf, memory, "two", FIND_FORWARD, 0));
    EXPECT_EQ(buf.SelectionStart(), 4);
    ASSERT_TRUE(FindAgain(buf, memory, FIND_FORWARD));
    EXPECT_EQ(buf.SelectionStart(), 12);
    ASSERT_TRUE(FindAgain(buf, memory, FIND_BACKWARD));
    EXPECT_EQ(buf.SelectionStart(), 4);
}

TEST(WordCommands, FindWordSkipsLongerWordsAndUsesTheSelectionAsTyped)
{
    StringBuffer buf("emp emps x emp");
    FindMemory memory;
    // The caret stands inside the first "emp". The word search passes over "emps" at 4, because it
    // looks for whole words, and lands on 11.
    buf.Select(1, 1);
    ASSERT_TRUE(FindCurrentWord(buf, memory, FIND_FORWARD));
    EXPECT_EQ(buf.SelectionStart(), 11);
    EXPECT_EQ(memory.flags, FIND_WHOLE_WORD);

    // With "emp" selected the text is searched as it stands, so the start of "emps" at 4 now
    // counts as a match.
    buf.Select(0, 3);
    ASSERT_TRUE(FindCurrentWord(buf, memory, FIND_FORWARD));
    EXPECT_EQ(buf.SelectionStart(), 4) << "a selection is searched without whole word";
    EXPECT_EQ(memory.flags, 0);
}

TEST(WordCommands, CompletionListsLongerWordsOnceAndNeverTheWordItself)
{
    const wxString text = "select Employee, employee_id, employees, employee_id from emp";
    StringBuffer buf(text + " employee");
    // The caret stands behind the typed "employee", which is the beginning to complete. "Employee"
    // is offered only when case is ignored; the exact spelling "employee" is left out both times,
    // and the repeated "employee_id" is listed once.
    buf.Select(buf.Length(), buf.Length());
    std::vector<wxString> sensitive = CompletionWords(buf, true);
    EXPECT_EQ(sensitive, (std::vector<wxString>{"employee_id", "employees"}));
    std::vector<wxString> anyCase = CompletionWords(buf, false);
    EXPECT_EQ(anyCase, (std::vector<wxString>{"Employee", "employee_id", "employees"}));

    StringBuffer blank("a  b");
    // The caret lies between two blanks, so there is no word to complete.
    blank.Select(2, 2);
    EXPECT_TRUE(CompletionWords(blank, true).empty());
}

TEST(CommentAndCase, StreamCommentWrapsOrInsertsAPairAsOneStep)
{
    StringBuffer buf("select 1 from dual");
    buf.Select(7, 8);
    StreamComment(buf, "/*", "*/");
    EXPECT_EQ(buf.Text(), "select /*1*/ from dual");
    EXPECT_EQ(buf.SelectionStart(), 7);
    EXPECT_EQ(buf.SelectionEnd(), 12);
    EXPECT_EQ(buf.UndoSteps(), 1);

    StringBuffer empty("ab");
    // Without a selection the caret must end between the two marks, at 1 + 2 = 3, ready for typing
    // the comment.
    empty.Select(1, 1);
    StreamComment(empty, "/*", "*/");
    EXPECT_EQ(empty.Text(), "a/**/b");
    EXPECT_EQ(empty.Caret(), 3);
    EXPECT_FALSE(empty.HasSelection());
}

TEST(CommentAndCase, UncommentOnlyAWhollyCommentedSelection)
{
    struct Case {
        const char* text;
        int from, to;
        const char* after;
    } cases[] = {
        {"x /*abc*/ y", 2, 9, "x abc y"},
        {"x /*abc y", 2, 9, "x /*abc y"},       // only starts with the opening
        {"x /**/ y", 2, 6, "x  y"},
        {"x /*/ y", 2, 5, "x /*/ y"},           // opening and closing overlap
        {"/*a*/", 0, 0, "/*a*/"},               // no selection
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StringBuffer buf(c.text);
        buf.Select(c.from, c.to);
        StreamUncomment(buf, "/*", "*/");
        EXPECT_EQ(buf.Text(), c.after);
    }
}

TEST(CommentAndCase, CaseChangesOnlyTheSelection)
{
    StringBuffer buf("Select x From t");
    buf.Select(0, 6);
    ChangeSelectionCase(buf, 0);
    EXPECT_EQ(buf.Text(), "SELECT x From t");
    EXPECT_EQ(buf.SelectedText(), "SELECT");
    buf.Select(9, 13);
    ChangeSelectionCase(buf, 1);
    EXPECT_EQ(buf.Text(), "SELECT x from t");
    buf.Select(2, 2);
    ChangeSelectionCase(buf, 0);
    EXPECT_EQ(buf.Text(), "SELECT x from t");
}

TEST(SelectInLine, ModesAndColumnZero)
{
    struct Case {
        int line, column, mode;
        bool result;
        int from, to;  // selection after; -1 for "unchanged caret 0"
    } cases[] = {
        {1, 0, 1, true, 11, 22},  // whole line without its line end
        {1, 2, 2, true, 13, 14},
        {1, 2, 3, true, 13, 22},
        {1, 2, 4, true, 11, 13},
        {1, 8, 5, true, 18, 22},  // word at the position
        {1, 0, 2, false, 0, 0},
        {1, 0, 3, false, 0, 0},
        {1, 0, 5, false, 0, 0},
        {1, 3, 0, true, 0, 0},    // other modes select nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " column " << c.column);
        StringBuffer buf("first one\r\nsecond line\nthird");
        EXPECT_EQ(SelectText(buf, c.line, c.column, c.mode), c.result);
        EXPECT_EQ(buf.SelectionStart(), c.from);
        EXPECT_EQ(buf.SelectionEnd(), c.to);
    }
}
