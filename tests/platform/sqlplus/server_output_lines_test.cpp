// DBMS_OUTPUT lines fitted to LINESIZE as SET SERVEROUTPUT's FORMAT says:
// WORD_WRAPPED breaks between words and left-justifies each piece, WRAPPED
// cuts every LINESIZE places and keeps blanks, TRUNCATED keeps the first
// LINESIZE places.
#include <gtest/gtest.h>

#include "sqlplus/result_format.h"

namespace {

using sqlplus::OutputFormat;

TEST(ServerOutputLines, FitTheLineSize)
{
    const struct {
        const char* line;
        size_t width;
        OutputFormat format;
        std::vector<std::string> shown;
    } cases[] = {
        {"short", 80, OutputFormat::WordWrapped, {"short"}},
        {"", 80, OutputFormat::WordWrapped, {""}},
        {"   ", 80, OutputFormat::WordWrapped, {""}},
        {"   indented", 80, OutputFormat::WordWrapped, {"indented"}},
        {"   indented", 80, OutputFormat::Wrapped, {"   indented"}},
        {"   indented", 80, OutputFormat::Truncated, {"   indented"}},
        // judgment: the blank a line breaks at is not shown at either end.
        {"The quick brown fox jumps over the lazy dog", 15, OutputFormat::WordWrapped,
         {"The quick brown", "fox jumps over", "the lazy dog"}},
        {"The quick brown fox jumps over the lazy dog", 15, OutputFormat::Wrapped,
         {"The quick brown", " fox jumps over", " the lazy dog"}},
        {"The quick brown fox jumps over the lazy dog", 15, OutputFormat::Truncated, {"The quick brown"}},
        // A word wider than the line is cut where the line ends.
        {"abcdefghijkl mn", 5, OutputFormat::WordWrapped, {"abcde", "fghij", "kl mn"}},
        {"exactly10!", 10, OutputFormat::WordWrapped, {"exactly10!"}},
        {"exactly10! next", 10, OutputFormat::WordWrapped, {"exactly10!", "next"}},
        // Characters, not bytes, are counted.
        {"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", 4, OutputFormat::WordWrapped, {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}},
        {"\xc3\xa9t\xc3\xa9\xc3\xa9", 3, OutputFormat::Truncated, {"\xc3\xa9t\xc3\xa9"}},
        // A line break in the line ends a line there (a backtrace's last
        // one leaves an empty line); each line is fitted on its own.
        {"ORA-06512: at \"S.P\", line 4\nORA-06512: at line 2\n", 80, OutputFormat::WordWrapped,
         {"ORA-06512: at \"S.P\", line 4", "ORA-06512: at line 2", ""}},
        {"first line\n  second words here", 12, OutputFormat::WordWrapped, {"first line", "second words", "here"}},
        {"ab\n  cd", 80, OutputFormat::Wrapped, {"ab", "  cd"}},
        {"abcdef\nxy", 3, OutputFormat::Truncated, {"abc", "xy"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlplus::OutputLines(c.line, c.width, c.format), c.shown)
            << c.line << " in " << c.width << " places, format " << static_cast<int>(c.format);
}

}  // namespace
