/*
 * Checks how an error code is found in a message and how its heading, cause and action are cut out
 * of the help text. The first tests use small inputs made in the code; the ones on the shipped
 * help file find it through VZ_SOURCE_DIR and fail when that is not set. The last test scans the
 * program's own sources for the codes they raise and demands a usable help entry for each, so
 * raising a new code means adding its help.
 */
#include <gtest/gtest.h>

#include <wx/textfile.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/error_help.h"
#include "support/temp_dir.h"

TEST(ErrorHelp, TheFirstOraCodeWinsThenTheFirstPlsCode)
{
    // An ORA code wins even when a PLS code stands before it, as in the second row. Numbers
    // shorter than five digits and lower case prefixes give an empty result.
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"12:00:01 ORA-06550: line 1, column 7:\nPLS-00201: identifier", "ORA-06550"},
        {"PLS-00201: identifier 'X' must be declared ORA-06550", "ORA-06550"},
        {"PLS-00201", "PLS-00201"},
        {"ORA-1", ""},
        {"ORA-0094", ""},
        {"no error code in this line", ""},
        {"ora-00942 lower case", ""},
        {"xx ORA-00942", "ORA-00942"},
        {"100% failed: ORA-01013 %s", "ORA-01013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindErrorCode(c.text), c.code);
    }
}

TEST(ErrorHelp, CauseAndActionAreCutAtTheirMarkersAndTheNextCode)
{
    wxArrayString lines;
    for (const char* line :
         {"ORA-00001: first", "Cause: one", "two", "three", "Action: do this", "and that",
          "ORA-00002: second", "Cause: c2", "Action: a2", "PLS-00003: third", "Cause: only cause",
          "Action: act", "Cause: a later cause line goes to the action", "ORA-00004: fourth"})
        lines.Add(line);

    // The text keeps the blank after its marker, and each line gets a line feed, so a cause over
    // three lines comes back as " one\ntwo\nthree\n".
    OerrEntry first = LookupErrorCode(lines, "ORA-00001");
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.heading, "ORA-00001: first\n");
    EXPECT_EQ(first.cause, " one\ntwo\nthree\n");
    EXPECT_EQ(first.action, " do this\nand that\n");

    OerrEntry second = LookupErrorCode(lines, "ORA-00002");
    EXPECT_EQ(second.cause, " c2\n");
    EXPECT_EQ(second.action, " a2\n");

    // The markers count only in their order: once the action has begun, a later "Cause:" line is
    // ordinary text of it. The PLS entry also shows that either prefix ends the entry before it.
    OerrEntry third = LookupErrorCode(lines, "PLS-00003");
    EXPECT_EQ(third.cause, " only cause\n");
    EXPECT_EQ(third.action, " act\nCause: a later cause line goes to the action\n");

    // The last entry has neither markers nor a following code to stop at; it still counts as
    // found, with an empty cause.
    OerrEntry last = LookupErrorCode(lines, "ORA-00004");
    EXPECT_TRUE(last.found);
    EXPECT_TRUE(last.cause.empty());

    OerrEntry missing = LookupErrorCode(lines, "ORA-99999");
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.heading.StartsWith("The requested Oracle error message code could not"));
    EXPECT_TRUE(missing.cause.empty());
    EXPECT_TRUE(missing.action.empty());
}

TEST(ErrorHelp, AMissingFileGivesTheNotFoundText)
{
    // The folder is new and nothing writes oerr.txt into it, so the lookup has no file to open.
    // The caller still gets a heading to show.
    vz::test::TempDir dir;
    OerrEntry entry = LookupErrorCodeInFile(dir.file("oerr.txt"), "ORA-00942");
    EXPECT_FALSE(entry.found);
    EXPECT_FALSE(entry.heading.empty());
}

TEST(ErrorHelp, TheShippedFileExplainsTheErrorsTheProgramRaises)
{
    const char* source = std::getenv("VZ_SOURCE_DIR");
    // Must come before the path is built, since a null pointer cannot be turned into a wxString.
    // ASSERT leaves the test here, where EXPECT would go on.
    ASSERT_NE(source, nullptr);
    const wxString file = wxString(source) + "/resources/oerr/oerr.txt";
    for (const char* code :
         {"ORA-00001", "ORA-00054", "ORA-00900", "ORA-00904", "ORA-00933", "ORA-00942",
          "ORA-01013", "ORA-01017", "ORA-01403", "ORA-01400", "ORA-03113", "ORA-03114",
          "ORA-06550", "ORA-12154", "ORA-28001", "PLS-00103", "PLS-00201", "PLS-00302",
          "PLS-00306"}) {
        SCOPED_TRACE(code);
        OerrEntry entry = LookupErrorCodeInFile(file, code);
        EXPECT_TRUE(entry.found);
        EXPECT_TRUE(entry.heading.StartsWith(code));
        EXPECT_GT(entry.cause.length(), 10u);
        EXPECT_GT(entry.action.length(), 5u);
        // Exactly one line feed means that cause and action each take a single line in the shipped
        // file.
        EXPECT_EQ(entry.cause.Freq('\n'), 1u);
        EXPECT_EQ(entry.action.Freq('\n'), 1u);
    }
}

namespace {

// The cast is needed because std::isalnum is undefined for negative values, which a plain char can
// hold for bytes above 127. The dollar sign counts because plsql$fail is one of the names searched
// for.
bool NameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The ORA- codes a source line raises or reports: "ORA-nnnnn" written out,
// or the number given first to one of the calls that raise by number.
void CodesOfLine(const std::string& line, std::set<int>& codes)
{
    for (size_t at = line.find("ORA-"); at != std::string::npos; at = line.find("ORA-", at + 4)) {
        size_t d = at + 4;
        while (d < line.size() && d < at + 9 && std::isdigit(static_cast<unsigned char>(line[d])))
            ++d;
        // Only a full five digits count: "ORA-00942" gives 942, while "ORA-942" is passed over.
        if (d == at + 9)
            codes.insert(std::stoi(line.substr(at + 4, 5)));
    }
    static const char* const raisers[] = {"ora_error(", "ora_raise(", "plsql$fail(", "OracleError::Make(",
                                          "DbError::Make(", "SetError(", "make(", "fail(", "error_code = "};
    for (const char* raiser : raisers) {
        const std::string r = raiser;
        for (size_t at = line.find(r); at != std::string::npos; at = line.find(r, at + 1)) {
            // Skips a match that is the tail of a longer name. In "plsql$fail(" the shorter
            // "fail(" is also found, but the dollar sign before it rejects that match, and the
            // longer entry handles the call.
            if (at > 0 && NameChar(line[at - 1]))
                continue;
            size_t p = at + r.size();
            while (p < line.size() && line[p] == ' ')
                ++p;
            // Codes may be written negative; the sign is dropped, so "SetError(-942, " gives 942.
            if (p < line.size() && line[p] == '-')
                ++p;
            size_t digits = p;
            while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])))
                ++p;
            // No digits means that the argument is a variable or an expression. The limit of five
            // also keeps std::stoi within the range of int.
            if (p == digits || p - digits > 5)
                continue;
            const int code = std::stoi(line.substr(digits, p - digits));
            while (p < line.size() && line[p] == ' ')
                ++p;
            // A comma must follow, so the number is a whole first argument: "fail(942 + n, " adds
            // nothing. The semicolon is accepted only for "error_code = ", the one entry that ends
            // in a blank.
            if (p < line.size() && (line[p] == ',' || (r.back() == ' ' && line[p] == ';')))
                codes.insert(code);
        }
    }
}

// Every code raised in the sandbox server (its translator, SQL and server
// module) and in the program with its client layer, comment lines left out.
std::set<int> CodesRaisedInSources(const std::string& source)
{
    namespace fs = std::filesystem;
    std::set<int> codes;
    for (const char* folder : {"platform/sandbox", "platform/ora_translate", "platform/ocilib", "src"}) {
        // The iterator throws when a folder does not exist, so a renamed folder fails the test and
        // is not silently left out.
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (ext != ".cpp" && ext != ".h" && ext != ".c" && ext != ".sql" && ext != ".sh"))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const size_t first = line.find_first_not_of(" \t");
                // A blank line has no first character, and substr would throw for npos. After this
                // check, start holds at least one character, so start[0] can be read below.
                if (first == std::string::npos)
                    continue;
                const std::string start = line.substr(first, 2);
                if (start == "//" || start == "/*" || start == "--" || start[0] == '*' ||
                    (ext == ".sh" && start[0] == '#'))
                    continue;
                CodesOfLine(line, codes);
            }
        }
    }
    return codes;
}

}  // namespace

TEST(ErrorHelp, EveryErrorTheSandboxOrTheProgramRaisesHasItsHelp)
{
    const char* source = std::getenv("VZ_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::set<int> codes = CodesRaisedInSources(source);
    // The scan must see the sandbox's errors at all (its folders moved?).
    ASSERT_GT(codes.size(), 200u);
    // A few known codes guard against a scan that finds many numbers but misses one way of raising
    // them.
    for (int must : {54, 1476, 4098, 38312})
        EXPECT_TRUE(codes.count(must)) << must;

    wxTextFile file(wxString(source) + "/resources/oerr/oerr.txt");
    ASSERT_TRUE(file.Open(wxConvUTF8));
    // The lines are read once and searched for each code, which saves opening the file again for
    // every lookup.
    wxArrayString lines;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        lines.Add(file[i]);
    for (int code : codes) {
        // The set holds plain numbers, so the zeros have to be put back: 54 becomes "ORA-00054".
        const wxString name = wxString::Format("ORA-%05d", code);
        SCOPED_TRACE(name.ToStdString());
        const OerrEntry entry = LookupErrorCode(lines, name);
        EXPECT_TRUE(entry.found);
        EXPECT_TRUE(entry.heading.StartsWith(name + ": "));
        // Trim changes the string it is called on, so it works on a copy of the constant entry. It
        // removes the line feed at the end, which must not count towards the length.
        EXPECT_GT(wxString(entry.cause).Trim().length(), 10u);
        EXPECT_GT(wxString(entry.action).Trim().length(), 5u);
    }
}
