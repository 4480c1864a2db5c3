/*
 * Checks the text sinks: quoting and case of names, literals, column lists, indent, line counts
 * and the two targets, memory and a C stream. Most checks write through the common calls into a
 * TextOutputInMEM and compare its bytes. The stream sink is read back from a temporary file, and
 * its failures are provoked with a device that refuses data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <list>
#include <string>
#include <vector>

#include "metadict/text_output.h"

namespace {

using namespace OraMetaDict;

// Takes the length from GetPosition, so text with NULs inside is compared whole; a sink without a
// buffer gives an empty string.
std::string Text(const TextOutputInMEM& out)
{
    return out.GetBuffer() ? std::string(out.GetBuffer(), out.GetPosition()) : std::string();
}

TEST(TextOutputTest, NamesAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        const char* name;
        const char* upper;
        // Expected from a sink that lowers names. Quoted names keep their case there, since
        // lowering \"Emp\" would name another object.
        const char* lower;
    } cases[] = {
        {"EMP", "EMP", "emp"},
        {"EMP#1", "EMP#1", "emp#1"},
        {"A$B_2", "A$B_2", "a$b_2"},
        {"emp", "\"emp\"", "\"emp\""},
        {"Emp", "\"Emp\"", "\"Emp\""},
        {"1A", "\"1A\"", "\"1A\""},
        {"_A", "\"_A\"", "\"_A\""},
        {"MY TABLE", "\"MY TABLE\"", "\"MY TABLE\""},
        {"A-B", "\"A-B\"", "\"A-B\""},
        {"", "\"\"", "\"\""},
        {"A\"B", "\"A\"B\"", "\"A\"B\""},
    };
    for (const Case& c : cases) {
        TextOutputInMEM upper(false, 16), lower(true, 16);
        upper.SafeWriteDBName(c.name);
        // The second sink is fed a wxString, so both overloads have to follow the same quoting
        // rules.
        lower.SafeWriteDBName(wxString::FromUTF8(c.name));
        EXPECT_EQ(Text(upper), c.upper);
        EXPECT_EQ(Text(lower), c.lower);
    }
    // A default in-memory sink lowers names.
    TextOutputInMEM out;
    out.SafeWriteDBName("EMP");
    EXPECT_EQ(Text(out), "emp");
}

TEST(TextOutputTest, OwnerNamesLiteralsAndColumnLists)
{
    TextOutputInMEM out(false, 0);
    out.PutOwnerAndName("SCOTT", "My Tab", true);
    out.Put("|");
    out.PutOwnerAndName(wxString("SCOTT"), wxString("My Tab"), false);
    out.Put("|");
    out.WriteSQLString("it's");
    out.Put("|");
    out.WriteSQLString("");
    EXPECT_EQ(Text(out), "SCOTT.\"My Tab\"|\"My Tab\"|'it''s'|''");

    out.Erase();
    out.SetIndent(2);
    // The map is written in key order, 0, 1, 2, whatever the order given here. The extra indent of
    // 2 holds for this call only, as the next check shows.
    out.WriteColumns(std::map<int, wxString>{{2, "C"}, {0, "A"}, {1, "b"}}, 2, true);
    EXPECT_EQ(out.GetIndent(), 2);
    out.WriteColumns(std::list<wxString>{"x+1"}, 0, false);
    // An empty list writes nothing, not even a line break.
    out.WriteColumns(std::vector<wxString>{}, 4, true);
    EXPECT_EQ(out.GetIndent(), 2);
    EXPECT_EQ(Text(out), "    A,\n    \"b\",\n    C\n  x+1\n");
}

TEST(TextOutputTest, IndentLinesAndFill)
{
    TextOutputInMEM out(true, 0);
    EXPECT_EQ(out.SetIndent(3), 0);
    // Both calls return the indent in force before them: 0, then 3. The indent is now 2.
    EXPECT_EQ(out.MoveIndent(-1), 3);
    out.PutLine("a");
    out.PutLine(wxString("b"));
    out.PutLine("cdef", 2);
    out.Fill('-', 3);
    // A count of zero or less writes nothing.
    out.Fill('x', 0);
    out.Fill('x', -2);
    out.NewLine();
    EXPECT_EQ(Text(out), "  a\n  b\n  cd\n---\n");
    EXPECT_EQ(out.CountLines(), 4);

    TextOutputInMEM like(false, 8);
    // Takes over the lowering of names and the indent of 2, but not the text; without it the name
    // would come out as EMP.
    like.SetLike(out);
    like.SafeWriteDBName("EMP");
    like.PutIndent();
    EXPECT_EQ(Text(like), "emp  ");
}

TEST(TextOutputTest, LineBreaksCountCrAndLfWithLfCrOnce)
{
    struct Case {
        const char* text;
        int breaks;
    } cases[] = {
        {"x\r\ny", 2}, {"x\n\ry", 1}, {"xy", 0}, {"\n\n", 2}, {"\r\r", 2}, {"a\nb\n\rc\r", 3},
    };
    for (const Case& c : cases) {
        TextOutputInMEM out(false, 0);
        out.Put(c.text);
        EXPECT_EQ(out.CountLines(), c.breaks) << c.text;
        TextOutputInMEM counter(false, 0);
        EXPECT_EQ(counter.countLines(c.text, static_cast<int>(std::strlen(c.text))), c.breaks);
    }
    EXPECT_EQ(TextOutputInMEM().CountLines(), 0);

    TextOutputInMEM counting(false, 0);
    counting.SetCountLines(true);
    counting.Put("a\r\nb");
    counting.NewLine();
    counting.Put("x\ny\n", 2);
    // The three writes add 2, 1 and 1; the last one stops after two characters and so before its
    // second LF.
    EXPECT_EQ(counting.GetLines(), 4);
}

TEST(TextOutputTest, MemorySinkGrowsEraseKeepsTheBufferAndAppends)
{
    TextOutputInMEM out(false, 0);
    out.Put("0123456789");
    // Ten characters and the closing NUL need 11 bytes. The next five need 16, yet the size
    // becomes 21, so growth leaves room to spare.
    EXPECT_EQ(out.GetSize(), 11);
    out.Put("abcde");
    EXPECT_EQ(out.GetSize(), 21);
    EXPECT_STREQ(out.GetBuffer(), "0123456789abcde");

    const char* buffer = out.GetBuffer();
    out.Erase();
    EXPECT_EQ(out.GetPosition(), 0);
    out.Put("xy");
    // The same pointer shows that Erase keeps the memory for the next text.
    EXPECT_EQ(out.GetBuffer(), buffer);
    EXPECT_STREQ(out.GetBuffer(), "xy");

    TextOutputInMEM empty, other(false, 4);
    other.Put("z\n");
    out += empty;
    EXPECT_STREQ(out.GetBuffer(), "xy");
    out += other;
    EXPECT_STREQ(out.GetBuffer(), "xyz\n");
    EXPECT_EQ(out.GetPosition(), 4);

    // Bytes are taken as given, NULs included.
    out.Erase();
    out.Put("a\0b", 3);
    EXPECT_EQ(Text(out), std::string("a\0b", 3));
}

TEST(TextOutputTest, WideTextKeepsNonAsciiCharacters)
{
    TextOutputInMEM out(true, 0);
    // The literal is split because the hex escape would otherwise take the following e as one more
    // digit.
    out.Put(wxString::FromUTF8("Stra\xc3\x9f" "e"));
    // A letter outside ASCII forces quotes, and its case is left alone.
    out.SafeWriteDBName(wxString::FromUTF8("\xc3\x84"));
    EXPECT_EQ(Text(out), "Stra\xc3\x9f" "e\"\xc3\x84\"");
}

TEST(TextOutputTest, FileSinkWritesToTheStream)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        TextOutputInFILE out(file, true);
        out.SetIndent(2);
        out.PutLine("CREATE");
        out.SafeWriteDBName(wxString("EMP"));
        out.Put("xyz", 2);
        out.NewLine();
        // 9 for the indented line, 3 for the name, 2 for the cut text and 1 for the break make 15.
        EXPECT_EQ(out.GetPosition(), 15);
    }
    // The stream outlives the sink and is still open here. C requires a reposition between writing
    // and reading.
    std::rewind(file);
    char text[64] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), 15u);
    EXPECT_STREQ(text, "  CREATE\nempxy\n");
    std::fclose(file);
}

TEST(TextOutputTest, FileSinkThrowsAtTheFirstRefusedWrite)
{
    // On Linux this device opens normally and refuses each write as if the disk were full.
    FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "/dev/full is not available";
    // An empty indent writes nothing, so nothing can fail yet.
    {
        TextOutputInFILE out(full, false);
        EXPECT_NO_THROW(out.PutIndent());
        // So short a text would normally wait in the stdio buffer; the throw shows that the sink
        // does not leave the failure for later.
        EXPECT_THROW(out.Put("CREATE"), std::exception);
    }
    // Clears the stream's error flag, so that the next sink fails by its own write and not by what
    // the last one left.
    std::clearerr(full);
    {
        TextOutputInFILE out(full, false);
        EXPECT_THROW(out.NewLine(), std::exception);
    }
    std::clearerr(full);
    {
        TextOutputInFILE out(full, false);
        EXPECT_THROW(out.Put(wxString("x")), std::exception);
        // A sink that has failed once goes on throwing.
        EXPECT_THROW(out.Put("xyz", 3), std::exception);
    }
    std::clearerr(full);
    {
        TextOutputInFILE out(full, false);
        out.SetIndent(4);
        EXPECT_THROW(out.PutLine("A"), std::exception);
    }
    std::fclose(full);
}

}  // namespace
