/*
 * Checks the helpers that step over blanks, comments and names in SQL text. The skip functions are
 * judged by how many characters they pass, the word functions by the start and length they hand
 * back, and write_text_block by what reaches an in-memory sink. The tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "metadict/sql_scan.h"
#include "metadict/text_output.h"

namespace {

using namespace OraMetaDict;

TEST(SqlScanTest, SpaceLinesAndTextBlocks)
{
    EXPECT_EQ(count_lines("a\nb\r\nc\n", 4), 1);
    // The NUL at offset 3 ends the count although the length of 6 reaches past it, so the last two
    // breaks are not seen.
    EXPECT_EQ(count_lines("a\nb\0\n\n", 6), 1);
    EXPECT_EQ(skip_space(" \t\n x"), 4);
    EXPECT_EQ(skip_space(nullptr), 0);
    EXPECT_EQ(skip_back_space("ab  \n", 5), 2);
    EXPECT_EQ(skip_back_space("   ", 3), 0);
    EXPECT_EQ(skip_back_space("ab", 0), 0);

    TextOutputInMEM out(false, 0);
    out.SetIndent(2);
    write_text_block(out, "select 1 \n\t ", 12, false, true);
    write_text_block(out, "skipped", 7, true, false);
    EXPECT_STREQ(out.GetBuffer(), "  select 1\n");
}

TEST(SqlScanTest, CommentsAreSkippedUpToWhatFollows)
{
    struct Case {
        const char* text;
        // Offset of the first character that is neither blank nor comment; a comment left open
        // runs to the end of the text.
        int skipped;
    } cases[] = {
        {"  -- note\nABC", 10},
        {"/* ab */ABC", 8},
        {"/*1234*/ABC", 8},
        {"/* x */ABC", 7},
        {"-A", 0},
        {"/A", 0},
        {"-- open to the end", 18},
        {"/* never closed", 15},
        {" /**/ -- c\n\t/* d */ x", 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skip_space_and_comments(c.text), c.skipped) << c.text;
    EXPECT_EQ(skip_space_and_comments(nullptr), 0);
}

TEST(SqlScanTest, WordsAndNames)
{
    const char* start;
    int length;
    get_word_SP("  ,(hello) world", start, length);
    EXPECT_EQ(std::string(start, length), "hello");
    get_word_SP(nullptr, start, length);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(length, 0);

    get_word_ID(" /* c */ EMP$#_1 rest", start, length);
    EXPECT_EQ(std::string(start, length), "EMP$#_1");
    get_word_ID("\"My Tab\" x", start, length);
    EXPECT_EQ(std::string(start, length), "\"My Tab\"");
    // An unclosed quote takes the rest of the text, opening quote included.
    get_word_ID("\"open", start, length);
    EXPECT_EQ(std::string(start, length), "\"open");
    get_word_ID("  (", start, length);
    EXPECT_EQ(length, 0);

    // SCOTT, the spaced dot and EMP make 5 + 3 + 3 = 11; the blank after the name is not counted.
    EXPECT_EQ(skip_db_name("SCOTT . EMP AS"), 11);
    EXPECT_EQ(skip_db_name("EMP AS"), 3);
    EXPECT_EQ(skip_db_name("\"My Tab\" AS"), 8);
    EXPECT_EQ(skip_db_name("s.\"T x\"(a)"), 7);
    EXPECT_EQ(skip_db_name("s /* c */ . t x"), 13);
}

}  // namespace
