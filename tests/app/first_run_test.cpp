/*
 * Checks the set of configuration files and templates that CreateFirstTimeConfigFiles puts into a
 * folder. The constants and builders at the top hold the expected texts, and the tests compare
 * them with what is read back from a temporary folder. Some tests also load the written files
 * through Options, so that references between files and continued lines are tested as they are
 * resolved, not just as they are spelled. The later tests call the function again on a folder they
 * have altered, to pin which files it rewrites and which it leaves alone. The presence of
 * Config/Global.cfg decides between the two cases. Options, the file size limit and the signal
 * handling are state of the whole process, so they are set up anew or put back around their use.
 */
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "app/first_run_files.h"
#include "core/options.h"
#include "support/temp_dir.h"

namespace {

using vz::test::ReadFile;
using vz::test::WriteFile;

// Ends every line with a newline, the last one included, so Lines({"a", "b"}) gives "a\nb\n". The
// exact comparisons depend on that final newline, and an empty string in the list gives a blank
// line.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The group carries its own dot: group "Edge." with {"Column", "80"} gives "Edge.Column = 80\n".
// An empty value leaves the blank after the equals sign, as in "Prefs.WorkingDirectory = \n", and
// the load test searches kPrefs for exactly that line.
std::string Pairs(const std::string& group, const std::vector<std::pair<std::string, std::string>>& kv)
{
    std::string text;
    for (const auto& p : kv)
        text += group + p.first + " = " + p.second + "\n";
    return text;
}

// The $(...) references stand here unexpanded, because this is compared with the raw file. The
// blank after "Highlighters = SQL" belongs to the expected text too, although the loaded option
// comes out as "SQL".
const std::string kGlobal = Lines({
    "# Global Options/Imports",
    "# Set some initial paths",
    "# Note that / is used on all platforms as the path separator",
    "Dir.Config = $(ConfigPath)/Config",
    "Dir.Documentation = $(SharePath)/Documentation",
    "Dir.Highlighters = $(ConfigPath)/Highlighters",
    "Dir.Locale = $(SharePath)/Locale",
    "Dir.Templates = $(ConfigPath)/Templates",
    "# An extension of .cfg is assumed, so",
    "# it doesn't need to be specified here",
    "File.Prefs = $(Dir.Config)/Prefs",
    "File.Recent = $(Dir.Config)/RecentFiles",
    "File.Style = $(Dir.Config)/Style",
    "# Import prefs, recent files and styles",
    "import $(File.Prefs)",
    "import $(File.Recent)",
    "import $(File.Style)",
    "# Full Highlighter List",
    "Highlighters = SQL ",
    "# File Filter for the open and save dialogs",
    "# The order of this must correspond to the order in the Highlighters option",
    "FileFilter = SQL files (*.sql)|*.sql|All files (*)|*",
});

// Menlo and Arial are not on Linux desktops: DejaVu Sans Mono and DejaVu Sans.
const std::string kPrefs =
    "# Preferences = \n" +
    Pairs("Prefs.", {{"AllowMultipleInstances", "false"}, {"AutoIndent", "true"},
                     {"BackspaceUnIndents", "true"}, {"BraceHighlighting", "true"},
                     {"BufferedDraw", "true"}, {"DetectExternalChanges", "true"},
                     {"EnableFolding", "true"}, {"EndAtLastLine", "true"}, {"EolMode", "0"},
                     {"HardTabs", "false"}, {"LayoutCache", "1"}, {"RemoveTrailingSpaces", "true"},
                     {"ReverseSort", "false"}, {"ScrollWidth", "4000"}, {"TabIndents", "true"},
                     {"TabSize", "4"}, {"TwoPhaseDraw", "true"}, {"UndoAfterSave", "true"},
                     {"WordWrap", "false"}, {"WorkingDirectory", ""}, {"TraceDirectory", ""}}) +
    "# Doesn't have an effect on some platforms\n" + Pairs("Prefs.", {{"UseAntiAliasing", "true"}}) +
    Pairs("Caret.", {{"Foreground", "#000000"}, {"Period", "500"}, {"Width", "1"}}) +
    Lines({"# 0 = Don't highlight, 1 = highlight line, 2 = highlight col,",
           "# 3 = highlight to end from column, 4 = highlight to start from column,",
           "# 5 = highlight word at pos"}) +
    Pairs("GoTo.", {{"PrimarySelectMode", "0"}, {"SecondarySelectMode", "0"}, {"AutoBookmark", "false"}}) +
    Pairs("SaveAs.", {{"AutoSwitchLanguage", "false"}}) +
    "# Format is the same as the C strftime function\n" + Pairs("DateTime.", {{"Format", "%c"}}) +
    Pairs("View.", {{"Eol", "false"}, {"IndentGuides", "false"}, {"Magnification", "0"},
                    {"Whitespace", "false"}, {"CurrentLine", "false"}, {"ToolBar", "true"},
                    {"StatusBar", "true"}, {"BookmarkMargin", "true"}, {"FoldMargin", "true"},
                    {"LineMargin", "true"}, {"LineMarginWidth", "3"}}) +
    Pairs("Edge.", {{"Column", "80"}, {"Mode", "1"}}) +
    Pairs("TabBar.", {{"FixedWidth", "false"}, {"MultiLine", "true"}, {"ChangeWorkingDirectory", "true"}}) +
    Pairs("Highlighting.", {{"Default", "Text"}, {"Unknown", "Text"}}) +
    Pairs("Styling.", {{"WithinPreprocessor", "false"}}) +
    Pairs("BlockComment.", {{"AddSpace", "true"}, {"AfterWhitespace", "true"}}) +
    Pairs("AutoComplete.", {{"CaseSensitive", "true"}, {"ChooseSingle", "true"}}) +
    Pairs("Font.", {{"FixedWidth", "DejaVu Sans Mono"}}) + "# Font.FixedWidth = Lucida Console\n" +
    Pairs("Font.", {{"VariableWidth", "DejaVu Sans"}}) + "# Change this to 12 for GTK 1\n" +
    Pairs("Font.", {{"Size", "11"}, {"UseFixedWidth", "true"}}) +
    Pairs("Window.", {{"X", "0"}, {"Y", "0"}, {"AlignMultipleInstances", "true"},
                      {"AlwaysOnTop", "false"}, {"AutoSave", "false"}, {"Maximized", "false"},
                      {"Minimized", "false"}});

// Two layers: the Color entries hold plain values and the Style entries refer to them, some adding
// an attribute such as ",italic". SQL.cfg refers to the Style names in turn, so renaming one here
// means changing kSqlTail as well.
const std::string kStyle =
    Lines({"# Style Settings", "# Default color values for certain styles"}) +
    Pairs("Color.", {{"Char", "fore:#7F007F"}, {"Comment", "fore:#008000"}, {"Default", "fore:#000000"},
                     {"Error", "fore:#AAFF00"}, {"Keyword", "fore:#0000FF"}, {"Number", "fore:#007F7F"},
                     {"Operator", "fore:#FF0000"}, {"Preprocessor", "fore:#7F7F00"},
                     {"String", "fore:#A31515"}, {"Whitespace", "fore:#808080"}}) +
    Lines({"# Set some global styles", "Style.Default = $(Color.Default)",
           "Style.LineNumbers = $(Color.Default)", "Style.Brace = fore:#0000FF,bold",
           "Style.BraceBad = fore:#FF0000,bold", "Style.ControlChar = $(Color.Default)",
           "Style.IndentGuide = fore:#C0C0C0", "# Set some default styles",
           "Style.Char = $(Color.Char)", "Style.Comment = $(Color.Comment),italic",
           "Style.Error = $(Color.Error)", "Style.Keyword = $(Color.Keyword),bold",
           "Style.Number = $(Color.Number)", "Style.Operator = $(Color.Operator)",
           "Style.Preprocessor = $(Color.Preprocessor)", "Style.String = $(Color.String)",
           "Style.Whitespace = $(Color.Whitespace)"});

// These entries end right after the equals sign, without the blank that Pairs would put there, so
// they are spelled out as whole lines.
const std::string kRecent = Lines({"# Recent Files List", "RecentFile.1 =", "RecentFile.2 =",
                                   "RecentFile.3 =", "RecentFile.4 =", "RecentFile.5 =",
                                   "RecentFile.6 =", "RecentFile.7 =", "RecentFile.8 =",
                                   "RecentFile.9 ="});

// One blank between words and none at the ends, which is the form Words() returns. The breaks
// between these literals are only for the source and need not match the line breaks in SQL.cfg.
const char* const kKeyWords =
    "absolute action add admin after aggregate alias all allocate alter and any are array as asc "
    "assertion at authorization before begin binary bit blob both breadth by call cascade cascaded "
    "case cast catalog character check class close collate collation column commit completion "
    "connect connection constraint constraints constructor continue corresponding create cross cube "
    "current current_date current_path current_role current_time current_timestamp current_user "
    "cursor cycle data day deallocate declare default deferrable deferred delete depth deref desc "
    "describe descriptor destroy destructor deterministic dictionary diagnostics disconnect distinct "
    "domain drop dynamic each else end end-exec equals escape every except exception exec execute "
    "external false fetch first for foreign found from free full function general get global go goto "
    "grant group grouping having host hour identity ignore immediate in indicator initialize "
    "initially inner inout input insert intersect interval into is isolation iterate join key "
    "language large last lateral leading left less level like limit local localtime localtimestamp "
    "locator map match minute modifies modify module month names national nchar new next no none not "
    "null numeric object of off old on only open operation option or order ordinality out outer "
    "output pad parameter parameters partial path postfix precision prefix preorder prepare preserve "
    "primary prior privileges procedure public read reads recursive ref references referencing "
    "relative restrict return returns revoke right role rollback rollup routine row rows savepoint "
    "schema scroll scope search second section select sequence session session_user set sets size "
    "some| space specific specifictype sql sqlexception sqlstate sqlwarning start state statement "
    "static structure system_user table temporary terminate than then time timestamp timezone_hour "
    "timezone_minute to trailing transaction translation treat trigger true under union unique "
    "unknown unnest update usage user using value values variable varying view when whenever where "
    "with without work write year zone if elsif system flush shared_pool database loop exists exit "
    "analyze compute statistics enable disable package compile debug rownum rowtype type between "
    "nextval nocache cache noorder currval specification buffer_pool keep noparallel parallel "
    "logging nologging refresh fast materialized nomonitoring monitoring directory access cluster "
    "pctfree pctused initrans maxtrans nocompress storage initial minextents maxextents pctincrease "
    "freelists freelist groups index identified tablespace profile flashback purge rename while "
    "bulk collect";

// "round" and "trunc" occur twice, and the expected count of 75 words includes both repeats.
const char* const kKeyWords2 =
    "chartorowid convert hextoraw rawtohex rowidtochar to_char to_date sqlerrm to_multi_byte "
    "to_number to_single_byte decode dump greatest least nvl uid userenv vsize abs ceil cos cosh exp "
    "floor ln log mod power round sign sin sinh sqrt tan tanh trunc add_months last_day "
    "months_between new_time next_day round sysdate trunc avg count max min stddev sum variance "
    "ascii instr instrb length lengthb nlssort chr concat initcap lower lpad ltrim nls_initcap "
    "nls_lower replace body rpad rtrim soundex substr substrb translate upper";

// Compared with the loaded option directly, not through Words(), so here the blanks between the
// words matter as well.
const char* const kKeyWords5 =
    "varchar2 varchar int integer number char binary_integer double decimal numeric float smallint "
    "date long raw nchar blob rowid nclob positive natural clob urowid nvarchar2 boolean real dec "
    "sys_refcursor";

// SQL.cfg apart from the three keyword lists, whose line breaks are free.
const std::string kSqlHead = Lines({"# ------------------------", "# SQL Highlighter Settings",
                                    "# ------------------------", "SQL.Highlighter = sql",
                                    "SQL.FilePatterns = *.sql",
                                    "SQL.FileFilter = SQL files (*.sql)|$(SQL.FilePatterns)|"});
// Compared byte for byte with the end of SQL.cfg, so uneven spacing counts: SQL.Style.16 and
// SQL.Style.19 have no blanks around the equals sign while the other entries do. The line starting
// with "#SQL.Style.9" is a comment in the file, and the entry after it is the one that applies.
const std::string kSqlTail = Lines({
    "SQL.BlockComment = #", "SQL.StreamStart = /*", "SQL.StreamEnd = */", "SQL.IndentWords =",
    "SQL.StatementEnd =", "SQL.StyleIgnore =", "SQL.BlockStart =", "SQL.BlockEnd =", "SQL.Compile =",
    "SQL.Build =", "SQL.Run =", "SQL.Help =", "# ------------------", "# SQL Style Settings",
    "# ------------------", "# Default", "SQL.Style.32 = $(Style.Default)", "# White space",
    "SQL.Style.0 = $(Style.Whitespace)", "# Comment", "SQL.Style.1 = $(Style.Comment)",
    "# Line Comment", "SQL.Style.2 = $(Style.Comment)", "# Doc comment",
    "SQL.Style.3 = $(Style.Comment)", "# Number", "SQL.Style.4 = $(Style.Number)", "# Keyword",
    "SQL.Style.5 = $(Style.Keyword)", "# Double quoted string", "SQL.Style.6 = $(Style.String)",
    "# Single quoted string", "SQL.Style.7 = $(Style.String)", "# Symbols",
    "SQL.Style.8 = fore:#007F7F", "# Preprocessor", "#SQL.Style.9 = $(Style.Preprocessor)",
    "SQL.Style.9 = $(Style.Comment)", "# Operators", "SQL.Style.10 = $(Style.Operator)",
    "# Identifiers", "SQL.Style.11 =", "# End of line where string is not closed",
    "SQL.Style.12 = fore:#000000,back:#E0C0E0,eol", "# SQLPLUS  Comment",
    "SQL.Style.13 = $(Style.Comment)", "# Keywords2: Database objects",
    "SQL.Style.16=fore:#000000,bold", "# Keywords5: User Keywords 1",
    "SQL.Style.19=fore:#800080,bold"});

// The comment block shared by the SQL templates, returned as separate lines so that it can be
// appended to a template's opening lines. `dashes` is the length of the rule under "Comments",
// which differs between templates: 43 for the function and the procedure, 42 for the other four.
std::vector<std::string> Header(const std::string& file, const std::string& purpose, int dashes)
{
    return {"--",
            "-- To modify this template, edit file " + file + " in TEMPLATE",
            "-- directory of VantrelDev",
            "--",
            "-- Purpose: Briefly explain the functionality of the " + purpose,
            "--",
            "-- MODIFICATION HISTORY",
            "-- Person      Date    Comments",
            "-- ---------   ------  " + std::string(dashes, '-')};
}

// What is expected of one template, with different strictness for its parts. `first` and `header`
// together must be the exact start of the file and `last` its exact end, while the pieces in
// `later` need only occur in the given order, with any text between them.
struct Template {
    const char* file;
    std::vector<std::string> first;  // lines before the header block
    std::vector<std::string> header;
    std::vector<std::string> later;  // lines that follow, in this order
    std::string last;                // the text the file ends with
};

// The pieces in `later` are fragments rather than whole lines, so indentation around them is free
// unless a piece contains it. Where blank or comment lines matter, the piece spells out its
// newlines, as in "END;\n--\n--\n". That piece is listed twice for Typbody.txt and must then be
// found at two separate places, because each search goes on behind the previous hit.
std::vector<Template> Templates()
{
    return {
        {"Func.txt",
         {"( param1 IN datatype DEFAULT default_value,", "param2 IN OUT datatype)",
          "RETURN  datatype IS"},
         Header("FUNC.TXT", "function", 43),
         {"-- Declare program variables as shown above", "BEGIN", "statements ;",
          "RETURN return_value ;", "EXCEPTION", "\tWHEN exception_name THEN", "statements ;"},
         "\nEND;\n"},
        {"Proc.txt",
         {"( param1 IN datatype DEFAULT defaultValue,", "     param2 IN OUT datatype)", "   IS"},
         Header("PROC.TXT", "procedure", 43),
         {"-- Declare program variables as shown above", "BEGIN", "statements;", "EXCEPTION",
          "WHEN exception_name THEN", "statements ;"},
         "\nEND; -- Procedure\n"},
        {"Pkgspec.txt",
         {"  IS"},
         Header("PKGSPEC.TXT", "package", 42),
         {"-- Enter package declarations as shown below", "PROCEDURE procedure_name",
          "param1 IN datatype DEFAULT defaultValue", "param2 IN OUT datatype",
          "FUNCTION function_name", "RETURN  datatype;"},
         "\nEND; -- Package spec\n"},
        {"Pkgbody.txt",
         {"IS"},
         Header("PKGBODY.TXT", "package body", 42),
         {"-- Enter procedure, function bodies as shown below", "PROCEDURE procedure_name",
          "-- Enter the procedure variables here. As shown below",
          "datatype  NOT NULL DEFAULT default_value;", "BEGIN", "statements ;", "EXCEPTION",
          "WHEN exception_name THEN", "statements;", "END;",
          "-- Enter further code below as specified in the Package spec."},
         "\nEND;\n"},
        {"Typspec.txt",
         {"AS OBJECT"},
         Header("TYPSPEC.TXT", "type", 42),
         {"--\n--\n\n(\n--\n-- Enter type attributes as shown below\n--\n", "attribute_name   datatype,",
          "-- Enter type methods as shown below", "MEMBER PROCEDURE procedure_name",
          "param1 IN OUT datatype", "param2 IN datatype DEFAULT defaultValue",
          "MEMBER FUNCTION function_name", "RETURN  datatype"},
         "\n)\n\n"},
        {"Typbody.txt",
         {"IS"},
         Header("TYPBODY.TXT", "type body", 42),
         {"--\n--\n\n\n-- Enter type method definitions as shown below\n", "MEMBER PROCEDURE",
          "-- Enter the method variables here. As shown below", "NOT NULL", "BEGIN", "statements ;",
          "EXCEPTION", "WHEN exception_name THEN", "END;\n--\n--\n", "MEMBER FUNCTION",
          "END;\n--\n--\n"},
         "\nEND;\n\n"},
    };
}

// This template is Java, so its header uses "//" and cannot come from Header(). The text stops
// after the class line, and the body is checked piece by piece in the test.
const std::string kJavasHead = Lines({
    "// To modify this template, edit file javas.txt in TEMPLATE", "// directory of VantrelDev", "//",
    "// Purpose: Briefly explain the functionality of the procedure", "//",
    "// MODIFICATION HISTORY", "// Person      Date    Comments",
    "// ---------   ------  " + std::string(43, '-'), "//", "import java.awt.*;",
    "import java.applet.*;", "import java.lang.*;", "", "public class JavaClassName"});

// Brings a keyword list to one blank between words: in wxTOKEN_STRTOK mode empty tokens are
// dropped, so "a   b " becomes "a b". This makes the comparison independent of where the file
// breaks its lines.
std::string Words(const wxString& value)
{
    wxString joined;
    wxStringTokenizer words(value, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens())
        joined += (joined.empty() ? "" : " ") + words.GetNextToken();
    return joined.utf8_string();
}

// True for a file only: wxFileExists answers false for a folder of that name.
bool Exists(const std::string& path)
{
    return wxFileExists(wxString::FromUTF8(path));
}

// Loads Global.cfg, which imports the preferences, recent files and styles, and then SQL.cfg,
// which Global.cfg does not import. The order matters because SQL.cfg uses $(Style...) names that
// come in through those imports. A failed ASSERT in here returns from this helper only, so the
// calling test is marked as failed but still runs on.
void LoadAll(const std::string& config)
{
    // Options is shared by all tests in the process, so each load begins from Initialize.
    Options::Initialize();
    // Global.cfg builds its folders from $(ConfigPath) and $(SharePath) but defines neither, so
    // both must be set before it is loaded.
    Options::AddOption("ConfigPath", wxString::FromUTF8(config));
    Options::AddOption("SharePath", "/usr/share/vantreldev");
    ASSERT_TRUE(Options::LoadOptions(wxString::FromUTF8(config + "/Config/Global.cfg")));
    // The folder is taken from the option just loaded, so this also fails if Dir.Highlighters does
    // not lead to the place where SQL.cfg was written.
    ASSERT_TRUE(Options::LoadOptions(Options::GetOption("Dir.Highlighters") + "/SQL.cfg"));
}

// Lowers the largest file this process may write, so writes fail part way.
class FileSizeLimit {
public:
    // Remembers the old limit and signal handling, then lowers the limit. Writing past the limit
    // raises SIGXFSZ, which ends the process by default; once it is ignored, the write fails with
    // an error that the code under test can handle.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from a copy of the saved values and changes only the soft limit. The hard limit
        // has to stay as it was, since an unprivileged process may raise its soft limit again only
        // up to the hard one.
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undoes the constructor in reverse: the limit goes back up first, so that the low limit is
    // never in force while SIGXFSZ has its former effect again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    // Both the soft and the hard limit as they were before the constructor ran.
    rlimit saved_{};
    // The handler that std::signal returned when SIGXFSZ was set to be ignored.
    void (*previous_)(int) = nullptr;
};

}  // namespace

// A first run into an empty folder. Files with fixed texts are compared whole; SQL.cfg and the
// templates are compared in parts, because their line breaks or the text between the listed pieces
// are left open.
TEST(FirstRun, WritesTheDefaultFilesWithTheirExactTexts)
{
    vz::test::TempDir dir;
    const std::string c = dir.path();
    CreateFirstTimeConfigFiles(wxString::FromUTF8(c));

    EXPECT_EQ(ReadFile(c + "/Config/Global.cfg"), kGlobal);
    EXPECT_EQ(ReadFile(c + "/Config/Prefs.cfg"), kPrefs);
    EXPECT_EQ(ReadFile(c + "/Config/Style.cfg"), kStyle);
    EXPECT_EQ(ReadFile(c + "/Config/RecentFiles.cfg"), kRecent);
    // The expected text is empty, so the file's existence is checked on its own and not left to
    // the comparison of contents.
    EXPECT_TRUE(Exists(c + "/Config/login.xml"));
    EXPECT_EQ(ReadFile(c + "/Config/login.xml"), "");

    // SQL.cfg: fixed head and tail; the keyword lists between them are
    // continued lines that each end in a blank and a backslash.
    std::string sql = ReadFile(c + "/Highlighters/SQL.cfg");
    // An ASSERT, because the offsets used below to cut out the keyword lists are only meaningful
    // if the file starts with this head.
    ASSERT_EQ(sql.compare(0, kSqlHead.size(), kSqlHead), 0) << sql;
    // Without this check a file shorter than the tail would make the unsigned subtraction below
    // wrap around, and substr would throw.
    ASSERT_GE(sql.size(), kSqlTail.size());
    EXPECT_EQ(sql.substr(sql.size() - kSqlTail.size()), kSqlTail);
    std::string middle = sql.substr(kSqlHead.size(), sql.size() - kSqlHead.size() - kSqlTail.size());
    // wxTOKEN_STRTOK drops empty tokens, so the newline at the end of the section does not add an
    // empty line to the array.
    wxArrayString lines = wxStringTokenize(wxString::FromUTF8(middle), "\n", wxTOKEN_STRTOK);
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        // A list ends where the section ends or where the next line opens another list. The prefix
        // "SQL.KeyWords" also matches SQL.KeyWords2, SQL.KeyWords4 and SQL.KeyWords5. The test for
        // the last index must come first, as it keeps lines[i + 1] within the array.
        bool lastOfList = i + 1 == lines.GetCount() || lines[i + 1].StartsWith("SQL.KeyWords");
        EXPECT_TRUE(lastOfList || lines[i].EndsWith(" \\")) << lines[i];
    }
    // From here on the keyword lists are checked as loaded options, with their continued lines
    // joined.
    LoadAll(c);
    EXPECT_EQ(Words(Options::GetOption("SQL.KeyWords")), kKeyWords);
    EXPECT_EQ(Words(Options::GetOption("SQL.KeyWords2")), kKeyWords2);
    EXPECT_EQ(Options::GetOption("SQL.KeyWords4"), "rem~mark pro~mpt");
    EXPECT_EQ(Options::GetOption("SQL.KeyWords5"), kKeyWords5);
    // The delimiter is a blank, so the default mode of wxStringTokenize skips empty tokens as
    // well, and runs of blanks left by joined lines do not raise the count.
    EXPECT_EQ(wxStringTokenize(Options::GetOption("SQL.KeyWords"), " ").GetCount(), 347u);
    EXPECT_EQ(wxStringTokenize(Options::GetOption("SQL.KeyWords2"), " ").GetCount(), 75u);

    for (const Template& t : Templates()) {
        SCOPED_TRACE(t.file);
        std::string text = ReadFile(c + "/template/" + t.file);
        // A copy, since the header lines are appended to it and the template itself is const.
        std::vector<std::string> opening = t.first;
        opening.insert(opening.end(), t.header.begin(), t.header.end());
        EXPECT_EQ(text.compare(0, Lines(opening).size(), Lines(opening)), 0) << text;
        // The search starts behind the opening, so a piece cannot be satisfied by the same words
        // in the header.
        size_t at = Lines(opening).size();
        for (const std::string& piece : t.later) {
            size_t found = text.find(piece, at);
            EXPECT_NE(found, std::string::npos) << "missing in order: " << piece;
            // After a hit the next search starts behind it. After a miss the position stays, so
            // the remaining pieces are still checked and a single missing piece does not make all
            // later ones fail.
            if (found != std::string::npos)
                at = found + piece.size();
        }
        // Guards the subtraction in the next line, which would wrap around for a text shorter than
        // the expected ending.
        ASSERT_GE(text.size(), t.last.size());
        EXPECT_EQ(text.substr(text.size() - t.last.size()), t.last);
    }
    std::string javas = ReadFile(c + "/template/javas.txt");
    EXPECT_EQ(javas.compare(0, kJavasHead.size(), kJavasHead), 0) << javas;
    // Unlike the pieces of the SQL templates, these are each searched from the start of the text,
    // so their order is not part of this check.
    for (const char* piece : {"public void ClassMethod_1()", "try", "return;", "catch (Exception e)",
                              "public void ClassMethod_2()", "try", "return;", "catch (Exception e)"})
        EXPECT_NE(javas.find(piece), std::string::npos) << piece;
    EXPECT_EQ(javas.substr(javas.size() - 4), "}\n\n\n");
}

// Looks at the defaults through Options, picking values that need different handling: references
// across files, characters with a special meaning, numbers, booleans and empty entries.
TEST(FirstRun, DefaultFilesLoadAsTheApplicationReadsThem)
{
    vz::test::TempDir dir;
    CreateFirstTimeConfigFiles(wxString::FromUTF8(dir.path()));
    LoadAll(dir.path());
    EXPECT_EQ(Options::GetOption("Dir.Config"), wxString::FromUTF8(dir.path() + "/Config"));
    EXPECT_EQ(Options::GetOption("Dir.Locale"), "/usr/share/vantreldev/Locale");
    // One reference is resolved here: Color.Comment is "fore:#008000", and Style.Comment adds
    // ",italic" to it.
    EXPECT_EQ(Options::GetOption("Style.Comment"), "fore:#008000,italic");
    // Goes one step further and across files: SQL.Style.1 in SQL.cfg refers to Style.Comment in
    // Style.cfg, which refers to Color.Comment.
    EXPECT_EQ(Options::GetOption("SQL.Style.1"), "fore:#008000,italic");
    EXPECT_EQ(Options::GetOption("SQL.FileFilter"), "SQL files (*.sql)|*.sql|");
    EXPECT_EQ(Options::GetOption("Highlighters"), "SQL");
    EXPECT_EQ(Options::GetOption("Caret.Foreground"), "#000000");
    // A "#" starts a comment only at the beginning of a line; as a value it has to survive
    // loading.
    EXPECT_EQ(Options::GetOption("SQL.BlockComment"), "#");
    EXPECT_EQ(Options::GetOption("Font.FixedWidth"), "DejaVu Sans Mono");
    EXPECT_EQ(Options::GetIntOption("Edge.Column"), 80);
    EXPECT_FALSE(Options::GetBoolOption("Prefs.HardTabs"));
    EXPECT_EQ(Options::GetOption("RecentFile.9"), "");
    // Rewriting a folder into the default preferences file keeps every other line.
    const std::string prefs = dir.path() + "/Config/Prefs.cfg";
    // Changes the option and the file together; the comparison below shows that comments, order
    // and all other entries of the file stay as they were.
    EXPECT_TRUE(Options::ChangeOption("Prefs.WorkingDirectory", "/home/u/sql",
                                      wxString::FromUTF8(prefs)));
    std::string expected = kPrefs;
    // Includes the blank after the equals sign and the newline, exactly as Pairs() wrote the empty
    // value into kPrefs. If they differed, find would return npos and replace would throw.
    std::string line = "Prefs.WorkingDirectory = \n";
    expected.replace(expected.find(line), line.size(), "Prefs.WorkingDirectory = /home/u/sql\n");
    EXPECT_EQ(ReadFile(prefs), expected);
}

// While Global.cfg exists, a further call must leave edited files alone and must not bring back a
// deleted login.xml. The Java template is the exception: it is written whenever it is missing.
TEST(FirstRun, LaterStartsWriteOnlyAMissingJavaTemplate)
{
    vz::test::TempDir dir;
    const std::string c = dir.path();
    CreateFirstTimeConfigFiles(wxString::FromUTF8(c));
    WriteFile(c + "/Config/Prefs.cfg", "Prefs.TabSize = 8\n");
    WriteFile(c + "/template/Func.txt", "mine\n");
    // Two files are deleted to show the difference: javas.txt has to come back, login.xml must
    // stay away.
    wxRemoveFile(wxString::FromUTF8(c + "/template/javas.txt"));
    wxRemoveFile(wxString::FromUTF8(c + "/Config/login.xml"));

    CreateFirstTimeConfigFiles(wxString::FromUTF8(c));
    EXPECT_EQ(ReadFile(c + "/Config/Prefs.cfg"), "Prefs.TabSize = 8\n");
    EXPECT_EQ(ReadFile(c + "/template/Func.txt"), "mine\n");
    EXPECT_EQ(ReadFile(c + "/template/javas.txt").compare(0, kJavasHead.size(), kJavasHead), 0);
    EXPECT_FALSE(Exists(c + "/Config/login.xml"));

    // The second half of the rule: a Java template that exists is kept, even with changed
    // contents.
    WriteFile(c + "/template/javas.txt", "my java\n");
    CreateFirstTimeConfigFiles(wxString::FromUTF8(c));
    EXPECT_EQ(ReadFile(c + "/template/javas.txt"), "my java\n");
}

// Without Global.cfg the call counts as a first run again and overwrites edited preferences,
// highlighter settings and SQL templates. The login file and the Java template may hold the user's
// own data and are written only if they do not exist.
TEST(FirstRun, DeletingGlobalRewritesDefaultsButKeepsLoginsAndJavaTemplate)
{
    vz::test::TempDir dir;
    const std::string c = dir.path();
    CreateFirstTimeConfigFiles(wxString::FromUTF8(c));
    WriteFile(c + "/Config/Prefs.cfg", "Prefs.TabSize = 8\n");
    WriteFile(c + "/Highlighters/SQL.cfg", "SQL.Highlighter = mine\n");
    WriteFile(c + "/template/Proc.txt", "mine\n");
    WriteFile(c + "/Config/login.xml", "<logins/>");
    WriteFile(c + "/template/javas.txt", "my java\n");
    wxRemoveFile(wxString::FromUTF8(c + "/Config/Global.cfg"));

    CreateFirstTimeConfigFiles(wxString::FromUTF8(c));
    EXPECT_EQ(ReadFile(c + "/Config/Global.cfg"), kGlobal);
    EXPECT_EQ(ReadFile(c + "/Config/Prefs.cfg"), kPrefs);
    // The head is enough to prove the rewrite, as the text put there before does not start with
    // it.
    EXPECT_EQ(ReadFile(c + "/Highlighters/SQL.cfg").compare(0, kSqlHead.size(), kSqlHead), 0);
    EXPECT_NE(ReadFile(c + "/template/Proc.txt"), "mine\n");
    EXPECT_EQ(ReadFile(c + "/Config/login.xml"), "<logins/>");
    EXPECT_EQ(ReadFile(c + "/template/javas.txt"), "my java\n");
}

// Simulates a disk that takes only part of a file. The failed run must leave an existing file
// untouched, no partial new file and no temporary file, and a later run without the limit must
// complete the set.
TEST(FirstRun, AWriteThatFailsLeavesNoHalfFileAndKeepsTheOldOne)
{
    // Keeps the log messages that wxWidgets issues for the failing writes out of the test's
    // output.
    wxLogNull quiet;
    vz::test::TempDir dir;
    const std::string c = dir.path();
    // Only the folder and one old file are prepared. Global.cfg is absent, so the call below tries
    // to write the full set, Prefs.cfg included.
    wxFileName::Mkdir(wxString::FromUTF8(c + "/Config"));
    WriteFile(c + "/Config/Prefs.cfg", "Prefs.TabSize = 8\n");
    {
        // The first three lines of Global.cfg already take 25 + 25 + 61 = 111 bytes, so its write
        // breaks off. The limit holds for the whole process, which is why the block around it
        // contains nothing but the call.
        FileSizeLimit limit(100);
        CreateFirstTimeConfigFiles(wxString::FromUTF8(c));
    }
    // A truncated Global.cfg would read as a valid configuration next time.
    EXPECT_FALSE(Exists(c + "/Config/Global.cfg"));
    EXPECT_EQ(ReadFile(c + "/Config/Prefs.cfg"), "Prefs.TabSize = 8\n");
    wxArrayString leftovers;
    // Searches the subfolders too, so a temporary file left beside any of the targets is found.
    wxDir::GetAllFiles(wxString::FromUTF8(c), &leftovers, "*.tmp");
    // The streamed leftovers[0] is evaluated only if the expectation fails, which means the array
    // has an element by then.
    EXPECT_TRUE(leftovers.IsEmpty()) << leftovers[0];

    // Global.cfg is still missing after the failed run, so this call starts over as a first run
    // and now replaces the old Prefs.cfg as well.
    CreateFirstTimeConfigFiles(wxString::FromUTF8(c));
    EXPECT_EQ(ReadFile(c + "/Config/Global.cfg"), kGlobal);
    EXPECT_EQ(ReadFile(c + "/Config/Prefs.cfg"), kPrefs);
}
