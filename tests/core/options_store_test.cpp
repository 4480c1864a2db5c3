/*
 * Runs the Options store against a table of small configuration files and checks what the store
 * then answers and what is left on disk. Each row from Cases describes the files to write, the
 * options to preset, and a load or a single change. One test walks the rows in a fixed order:
 * Initialize, write files, preset, load or change, compare. The store is reached through static
 * calls and outlives a row, so every pass begins with Initialize; the second test checks that this
 * drops options added earlier.
 */
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "core/options.h"
#include "support/temp_dir.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One behaviour of the option store. Files are written into a fresh folder
// ("{T}" in names, contents and presets stands for it); then `load` is loaded
// or `change` applied, and the store and files are checked.
struct OptionCase {
    const char* name;
    // Names are relative to the fresh folder and may hold a subfolder, as in "sub/c.cfg".
    Pairs files = {};
    // Added after Initialize and before the load, so a loaded file can refer to these keys.
    Pairs preset = {};
    // File name inside the fresh folder; null skips the load.
    const char* load = nullptr;
    // A null key skips the change step.
    struct Change {
        const char* key = nullptr;
        const char* value = nullptr;
        const char* file = nullptr;
        // The expected return value: true when an existing line got the new value, false when the
        // line was appended, the file was created or the change did not reach the file.
        bool rewritten = false;
        const char* fileAfter = nullptr;  // null: the file must not exist
    } change = {};
    // A key that is not in the store reads as "", so expecting "" covers both an absent key and an
    // empty value.
    Pairs expect = {};
    std::vector<std::pair<std::string, long>> ints = {};
    std::vector<std::pair<std::string, bool>> bools = {};
    // Looked at only when `load` is set.
    bool loadFails = false;
};

// The search resumes where the replacement was put, so `dir` must not contain "{T}" itself.
std::string Sub(std::string text, const std::string& dir)
{
    for (size_t at = text.find("{T}"); at != std::string::npos; at = text.find("{T}", at))
        text.replace(at, 3, dir);
    return text;
}

bool Exists(const std::string& path)
{
    return wxFileExists(wxString::FromUTF8(path));
}

// Puts the little-endian byte order mark first and then widens each byte with a zero high byte.
// This holds for code points up to U+00FF, not just ASCII: "\xE9" becomes E9 00, which is U+00E9.
std::string Utf16le(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Serves both as the file written and as the content expected after a refused change, so the two
// cannot drift apart.
const char* const kPrefsHead =
    "# Preferences = \nPrefs.WordWrap = false\nPrefs.WorkingDirectory = \nPrefs.TraceDirectory = \n";

// The rows are filled by position, in the order files, preset, load, change, expect, ints, bools.
// A new field in the middle of OptionCase would shift every row after it.
std::vector<OptionCase> Cases()
{
    std::vector<OptionCase> c;
    c.push_back({"value keeps pipes, parentheses and stars",
                 {{"a.cfg", "FileFilter = SQL files (*.sql)|*.sql|All files (*)|*\n"}},
                 {},
                 "a.cfg",
                 {},
                 {{"FileFilter", "SQL files (*.sql)|*.sql|All files (*)|*"}}});
    // References are resolved while the file is read, not when a value is fetched: Color.Default
    // follows Style.Default, so that reference stays as text, while SQL.FilePatterns is already
    // known and is replaced both times in Twice.
    c.push_back({"reference to an earlier key, to a later one, to none, and an unclosed one",
                 {{"a.cfg",
                   "Style.Default = $(Color.Default)\n"
                   "SQL.FilePatterns = *.sql\n"
                   "SQL.FileFilter = SQL files (*.sql)|$(SQL.FilePatterns)|\n"
                   "Twice = $(SQL.FilePatterns)-$(SQL.FilePatterns)-$(Nope)\n"
                   "Open = x $(SQL.FilePatterns\n"
                   "Color.Default = fore:#000000\n"
                   "Home = $(ConfigPath)/Config\n"}},
                 {{"ConfigPath", "/home/u/.vantrel"}},
                 "a.cfg",
                 {},
                 {{"Style.Default", "$(Color.Default)"},
                  {"SQL.FileFilter", "SQL files (*.sql)|*.sql|"},
                  {"Twice", "*.sql-*.sql-$(Nope)"},
                  {"Open", "x $(SQL.FilePatterns"},
                  {"Home", "/home/u/.vantrel/Config"}}});
    // The key ends at the first '=', so Two keeps "a = b". Blanks and the carriage return around
    // key and value are dropped, and a '#' starts a comment only as the first non-blank character
    // of a line.
    c.push_back({"comments, hashes in values, lines without '=', blanks and CRLF",
                 {{"a.cfg",
                   "# Caret.Width = 9\n"
                   "  \t# Caret.Period = 9\n"
                   "Caret.Foreground = #000000\r\n"
                   "just words\n"
                   "   \n"
                   "\n"
                   "  Edge.Column\t=  80 \r\n"
                   "Two = a = b\n"
                   "Prefs.WorkingDirectory = \n"
                   " = no key\n"}},
                 {},
                 "a.cfg",
                 {},
                 {{"Caret.Width", ""},
                  {"Caret.Period", ""},
                  {"Caret.Foreground", "#000000"},
                  {"Edge.Column", "80"},
                  {"Two", "a = b"},
                  {"Prefs.WorkingDirectory", ""},
                  {"", ""}}});
    // Words is built from "alpha beta ", then "gamma $(X) ", then "delta=epsilon". The comment
    // line between them does not end the continuation, the indent of a joined line is dropped, and
    // the joined text is neither expanded nor split into a key, although X is already known. Last
    // shows that the blank before the backslash survives when no line follows.
    c.push_back({"continuation over a comment line, unexpanded joined lines, end of file",
                 {{"a.cfg",
                   "X = 1\n"
                   "Words = alpha beta \\\n"
                   "# skipped = yes\n"
                   "   gamma $(X) \\\n"
                   "delta=epsilon\n"
                   "Last = end \\\n"}},
                 {},
                 "a.cfg",
                 {},
                 {{"Words", "alpha beta gamma $(X) delta=epsilon"}, {"delta", ""}, {"Last", "end "}}});
    c.push_back({"Dir. and File. values get forward slashes, others keep backslashes",
                 {{"a.cfg",
                   "Dir.Config = C:\\cfg\\x\n"
                   "File.Prefs = a\\b\n"
                   "Other = a\\b\n"}},
                 {},
                 "a.cfg",
                 {},
                 {{"Dir.Config", "C:/cfg/x"}, {"File.Prefs", "a/b"}, {"Other", "a\\b"}}});
    // Import names leave out ".cfg". B2 shows that an import takes effect where it stands: b.cfg
    // sets "from b" and the later line in a.cfg overrides it, which would not happen if imports
    // were put off to the end. The missing import does not make the load fail, and both files
    // import themselves to prove that loading still ends.
    c.push_back({"imports load in place, relative to Path; later lines override; cycles end",
                 {{"a.cfg",
                   "A = from a\n"
                   "import {T}/b\n"
                   "import sub\\c \n"
                   "import {T}/missing\n"
                   "B2 = overridden\n"
                   "import {T}/a\n"},
                  {"b.cfg", "A = from b\nB = $(A)\nB2 = from b\nimport {T}/b\n"},
                  {"sub/c.cfg", "C = from c\n"}},
                 {{"Path", "{T}"}},
                 "a.cfg",
                 {},
                 {{"A", "from b"}, {"B", "from b"}, {"B2", "overridden"}, {"C", "from c"}}});
    c.push_back({"a UTF-16 file with its mark is read; invalid UTF-8 adds nothing",
                 {{"a.cfg", Utf16le("U = v\xE9\n")}},
                 {},
                 "a.cfg",
                 {},
                 {{"U", "v\xC3\xA9"}}});
    // C3 announces a two-byte sequence, but 28 is no continuation byte. Good comes before the
    // broken line and must still be absent, so a file is accepted as a whole or not at all.
    c.push_back({"invalid UTF-8 adds no options at all",
                 {{"b.cfg", "Good = 1\nBad = \xC3\x28\n"}},
                 {},
                 "b.cfg",
                 {},
                 {{"Good", ""}}});
    // Set afterwards because loadFails is the last field and the row would otherwise have to spell
    // out the empty ones before it.
    c.back().loadFails = true;
    // A number must fill the whole value, so "12 3" and "12a" give 0, and one too large for long
    // stops at LONG_MAX or LONG_MIN. For booleans only the exact texts "0" and "false" count as
    // false; an empty, missing or differently cased value is true.
    c.push_back({"integers and booleans",
                 {},
                 {{"I1", "+12"}, {"I2", "-7"}, {"I3", "12 3"}, {"I4", "12a"}, {"I5", ""},
                  {"I6", "99999999999999999999"}, {"I7", "-99999999999999999999"}, {"I8", "-"},
                  {"B1", "0"}, {"B2", "false"}, {"B3", ""}, {"B4", "true"}, {"B5", "1"},
                  {"B6", "True"}, {"B7", "FALSE"}, {"B8", "no"}},
                 nullptr,
                 {},
                 {},
                 {{"I1", 12}, {"I2", -7}, {"I3", 0}, {"I4", 0}, {"I5", 0}, {"I6", LONG_MAX},
                  {"I7", LONG_MIN}, {"I8", 0}, {"Missing", 0}},
                 {{"B1", false}, {"B2", false}, {"B3", true}, {"B4", true}, {"B5", true},
                  {"B6", true}, {"B7", true}, {"B8", true}, {"Missing", true}}});
    c.push_back({"ChangeOption rewrites the exact key's line",
                 {{"Prefs.cfg", kPrefsHead}},
                 {},
                 nullptr,
                 {"Prefs.WorkingDirectory", "/home/u/sql", "{T}/Prefs.cfg", true,
                  "# Preferences = \nPrefs.WordWrap = false\nPrefs.WorkingDirectory = /home/u/sql\n"
                  "Prefs.TraceDirectory = \n"},
                 {{"Prefs.WorkingDirectory", "/home/u/sql"}}});
    // The first three lines contain the key's text without being its line. The fourth is the
    // match: its indent and CRLF ending stay, and only the value changes. The fifth shows that a
    // later duplicate is left alone.
    c.push_back({"ChangeOption skips comments, longer keys and keys inside values",
                 {{"p.cfg",
                   "# Prefs.WorkingDirectory = old\n"
                   "Prefs.WorkingDirectoryOld = x\n"
                   "Note = see Prefs.WorkingDirectory = y\n"
                   "  Prefs.WorkingDirectory = a\r\n"
                   "Prefs.WorkingDirectory = second\n"}},
                 {},
                 nullptr,
                 {"Prefs.WorkingDirectory", "/b", "{T}/p.cfg", true,
                  "# Prefs.WorkingDirectory = old\n"
                  "Prefs.WorkingDirectoryOld = x\n"
                  "Note = see Prefs.WorkingDirectory = y\n"
                  "  Prefs.WorkingDirectory = /b\r\n"
                  "Prefs.WorkingDirectory = second\n"},
                 {{"Prefs.WorkingDirectory", "/b"}}});
    // The new line is added as a line break plus the text, with no break after it. As this file
    // already ends in one, a blank line appears in between.
    c.push_back({"ChangeOption appends when only a comment names the key",
                 {{"p.cfg", "# Prefs.TraceDirectory = /old\nA = 1\n"}},
                 {},
                 nullptr,
                 {"Prefs.TraceDirectory", "/t", "{T}/p.cfg", false,
                  "# Prefs.TraceDirectory = /old\nA = 1\n\nPrefs.TraceDirectory = /t"},
                 {{"Prefs.TraceDirectory", "/t"}}});
    // The value spans "one \" and "  two", so both give way to "K = new"; left behind, "two" would
    // be a stray line. The comment between them is kept.
    c.push_back({"ChangeOption replaces a continued value with its joined lines",
                 {{"p.cfg", "K = one \\\n# note\n  two\nNext = 1\n"}},
                 {},
                 nullptr,
                 {"K", "new", "{T}/p.cfg", true, "K = new\n# note\nNext = 1\n"},
                 {{"K", "new"}}});
    c.push_back({"ChangeOption creates a missing file",
                 {},
                 {},
                 nullptr,
                 {"Prefs.WorkingDirectory", "/w", "{T}/new.cfg", false,
                  "\nPrefs.WorkingDirectory = /w"},
                 {{"Prefs.WorkingDirectory", "/w"}}});
    // Written out as it is, this value would add a second line that sets Prefs.TraceDirectory. A
    // refusal leaves the store alone too, so the preset "/keep" must remain.
    c.push_back({"ChangeOption refuses a line break and a trailing backslash",
                 {{"Prefs.cfg", kPrefsHead}},
                 {{"Prefs.WorkingDirectory", "/keep"}},
                 nullptr,
                 {"Prefs.WorkingDirectory", "/evil\nPrefs.TraceDirectory = /x", "{T}/Prefs.cfg",
                  false, kPrefsHead},
                 {{"Prefs.WorkingDirectory", "/keep"}, {"Prefs.TraceDirectory", ""}}});
    // At the end of a line the backslash would mark a continuation and pull the
    // Prefs.TraceDirectory line into this value.
    c.push_back({"ChangeOption refuses a value ending in a backslash",
                 {{"Prefs.cfg", kPrefsHead}},
                 {},
                 nullptr,
                 {"Prefs.WorkingDirectory", "/odd\\", "{T}/Prefs.cfg", false, kPrefsHead},
                 {{"Prefs.WorkingDirectory", ""}}});
    // Unlike a refused value, this change does reach the store; just the file keeps its bytes.
    c.push_back({"ChangeOption never overwrites a file it cannot decode",
                 {{"p.cfg", "A = \xC3\x28\n"}},
                 {},
                 nullptr,
                 {"A", "b", "{T}/p.cfg", false, "A = \xC3\x28\n"},
                 {{"A", "b"}}});
    return c;
}

}  // namespace

TEST(OptionStore, BehavesAsTheFileFormatSays)
{
    wxLogNull quiet;  // the refusals and bad files log errors by design
    for (const OptionCase& oc : Cases()) {
        SCOPED_TRACE(oc.name);
        vz::test::TempDir dir;
        const std::string& t = dir.path();
        Options::Initialize();
        for (const auto& f : oc.files) {
            std::string path = t + "/" + f.first;
            size_t slash = path.rfind('/');
            // The path always has a slash, since one is put after the folder. The full flag
            // creates missing parents, which "sub/c.cfg" needs.
            wxFileName::Mkdir(wxString::FromUTF8(path.substr(0, slash)), wxS_DIR_DEFAULT,
                              wxPATH_MKDIR_FULL);
            vz::test::WriteFile(path, Sub(f.second, t));
        }
        // Has to come before the load: $(ConfigPath) and imports relative to Path are resolved
        // while the file is read.
        for (const auto& p : oc.preset)
            Options::AddOption(wxString::FromUTF8(p.first), wxString::FromUTF8(Sub(p.second, t)));
        if (oc.load) {
            EXPECT_EQ(Options::LoadOptions(wxString::FromUTF8(t + "/" + oc.load)), !oc.loadFails);
        }
        if (oc.change.key) {
            std::string file = Sub(oc.change.file, t);
            EXPECT_EQ(Options::ChangeOption(oc.change.key, wxString::FromUTF8(oc.change.value),
                                            wxString::FromUTF8(file)),
                      oc.change.rewritten);
            // Compared as it stands, without replacing "{T}", so the expected content has to be
            // literal.
            if (oc.change.fileAfter) {
                EXPECT_EQ(vz::test::ReadFile(file), oc.change.fileAfter);
            } else {
                EXPECT_FALSE(Exists(file));
            }
        }
        for (const auto& e : oc.expect)
            EXPECT_EQ(Options::GetOption(wxString::FromUTF8(e.first)).utf8_string(), e.second)
                << "key " << e.first;
        for (const auto& i : oc.ints)
            EXPECT_EQ(Options::GetIntOption(i.first), i.second) << "key " << i.first;
        for (const auto& b : oc.bools)
            EXPECT_EQ(Options::GetBoolOption(b.first), b.second) << "key " << b.first;
    }
}

// The second Initialize must remove Extra, which the table test relies on to keep its rows apart.
TEST(OptionStore, InitializeAddsTheBuiltInKeys)
{
    Options::Initialize();
    Options::AddOption("Extra", "1");
    Options::Initialize();
    EXPECT_EQ(Options::GetOption("Extra"), "");
    EXPECT_EQ(Options::GetOption("Prefs.AutoDocComment"), "false");
    EXPECT_EQ(Options::GetOption("_LINUX_"), "1");
    EXPECT_FALSE(Options::GetOption("Support.Email").empty());
    // Integer division, so a width of 1367 expects 683.
    EXPECT_EQ(Options::GetIntOption("HalfScreenWidth"), Options::GetIntOption("ScreenWidth") / 2);
}
