// The lexer, the keyword maps and the two analysers under the script parser.

#include "db/statement_analyser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for an analyser and only records what the lexer hands over, so the cutting of lines
// can be checked apart from any analyser's decisions.
struct Collector : SyntaxAnalyser
{
    std::vector<Token> tokens;
    void Clear() override { tokens.clear(); }
    void PutToken(const Token& t) override { tokens.push_back(t); }
};

// Turns a token stream into one string so that a whole case compares at once. Each token is
// followed by a space, the last one too, so expected strings must end with one.
std::string Describe(const std::vector<Token>& tokens)
{
    std::string out;
    for (const Token& t : tokens)
        out += std::to_string(t.kind) + "@" + std::to_string(t.line) + ":" + std::to_string(t.column) +
               "+" + std::to_string(t.length) + " ";
    return out;
}

// Feeds all lines to the same lexer, numbered from 0, because a literal or block comment left open
// on one line goes on in the next.
std::string Lex(const std::vector<const char*>& lines, KeywordMapPtr map)
{
    Collector c;
    PlsSqlParser lexer(&c, map);
    int n = 0;
    for (const char* l : lines)
    {
        // Lengths and columns count characters, not UTF-8 bytes: the Cyrillic letter in one of the
        // cases takes two bytes but adds one to the length of its word.
        const wxString text = wxString::FromUTF8(l);
        lexer.PutLine(n++, text, static_cast<int>(text.length()));
    }
    return Describe(c.tokens);
}

struct LexCase
{
    std::vector<const char*> lines;
    const char* expected;  // kind@line:column+length ...
};

// A zero-length token of kind 51 closes a line at its full length, line feed included: "select
// x;\n" has ten characters, hence 51@0:10+0. A line that ends inside a literal or block comment
// gives none. Token lengths run across lines in the same way: the open literal has 5 characters on
// its first line, line feed included, and 4 on the second, hence 56@0:5+9.
const LexCase kLexCases[] = {
    // Words and delimiters; "x" is no keyword.
    {{"select x;\n"}, "29@0:0+6 0@0:7+1 19@0:8+1 51@0:10+0 "},
    // A literal with a doubled apostrophe is two literals; a line comment runs to the end.
    {{"'a''b' -- note\n"}, "56@0:0+3 56@0:3+3 58@0:7+8 51@0:15+0 "},
    // A literal without its closing apostrophe swallows the line end.
    {{"x := 'abc\n", "def' y\n"}, "0@0:0+1 18@0:2+1 50@0:3+1 56@0:5+9 0@1:5+1 51@1:7+0 "},
    // A block comment over two lines is one token reported where it opened.
    {{"a /* b\n", "c */ d\n"}, "0@0:0+1 58@0:2+9 0@1:5+1 51@1:7+0 "},
    // A minus or slash alone is an ordinary token.
    {{"a-b/c"}, "0@0:0+1 24@0:1+1 0@0:2+1 25@0:3+1 0@0:4+1 51@0:5+0 "},
    // Quoted names and labels.
    {{"\"Mixed\" <<l>>"}, "57@0:0+7 42@0:8+1 42@0:9+1 0@0:10+1 43@0:11+1 43@0:12+1 51@0:13+0 "},
    // A letter above 255 whose low byte is ";" stays inside its word.
    {{"aлb;"}, "0@0:0+3 19@0:3+1 51@0:4+0 "},
    // "--" at the very end of a line.
    {{"a --"}, "0@0:0+1 51@0:4+0 "},
};

class LexTest : public testing::TestWithParam<LexCase>
{
};

TEST_P(LexTest, CutsLinesIntoTokens)
{
    EXPECT_EQ(Lex(GetParam().lines, PlSqlAnalyser::getTokenMap()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lexer, LexTest, testing::ValuesIn(kLexCases));

TEST(KeywordMaps, FirstEntryWinsAndAbbreviationsStopAtTheirShortestForm)
{
    const KeywordMapPtr script = ScriptAnalyser::getTokenMap();
    // An abbreviation is accepted down to a shortest form, and below it the text may still be an
    // entry of its own. TIMIN and TIMI both give 89, but TIM gives 144; COMP gives 67, but COM
    // gives 103. DES and EXI have no entry to fall back on and give -1.
    const struct
    {
        const wchar_t* text;
        int kind;
    } cases[] = {
        {L"AP", 61},   {L"APP", 61},   {L"APPE", 61},  {L"COMP", 67},  {L"COM", 103},
        {L"SHOW", 84}, {L"SHO", 84},   {L"TIMI", 89},  {L"TIMIN", 89}, {L"TIM", 144},
        {L"DESC", 71}, {L"DES", -1},   {L"DEF", 70},   {L"SET", 39},   {L"SE", -1},
        {L"EXIT", 16}, {L"QUIT", 16},  {L"EXI", -1},   {L".", -1},     {L"=", 50},
        {L":", 18},    {L"R", 83},     {L"SERVEROUT", 130}, {L"SERVEROU", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script->Find(c.text), c.kind) << wxString(c.text);
    // The two maps disagree on the same text: "." is 17 here but unknown to the script map. A
    // lexer therefore needs the map of the analyser it feeds.
    const KeywordMapPtr plsql = PlSqlAnalyser::getTokenMap();
    EXPECT_EQ(plsql->Find(L"."), 17);
    EXPECT_EQ(plsql->Find(L"REPLACE"), 47);
    EXPECT_EQ(plsql->Find(L"REPLAC"), -1);
}

struct ScriptLine
{
    const char* line;
    int state;
    int firstKind;  // -1 when no word was kept
    size_t words;
};

// SET begins both a script command and an SQL statement, so the words after it decide, and a line
// that turns out not to be a command keeps no words. The "rem" row stays at stCommand because its
// apostrophe opens a literal that swallows the line end, so the command is never seen to finish;
// only "rem" and "it" are kept.
const ScriptLine kScriptLines[] = {
    {"desc emp\n", ScriptAnalyser::stComplete, 71, 2},
    {"DESCR emp\n", ScriptAnalyser::stComplete, 71, 2},
    {"DES emp\n", ScriptAnalyser::stNotCommand, -1, 0},
    {"set serveroutput on size 100000\n", ScriptAnalyser::stComplete, 39, 5},
    {"set transaction read only;\n", ScriptAnalyser::stNotCommand, -1, 0},
    {"  -- only a comment\n", ScriptAnalyser::stNothing, -1, 0},
    {"\n", ScriptAnalyser::stNothing, -1, 0},
    {"rem it's open\n", ScriptAnalyser::stCommand, 80, 2},
    {"select 1 from dual;\n", ScriptAnalyser::stNotCommand, -1, 0},
};

TEST(ScriptAnalyser, DecidesWhetherALineIsACommand)
{
    for (const ScriptLine& c : kScriptLines)
    {
        // A new analyser and lexer for each row, so that no state or open literal carries over
        // from the row before.
        ScriptAnalyser a;
        PlsSqlParser lexer(&a, ScriptAnalyser::getTokenMap());
        const wxString text = wxString::FromUTF8(c.line);
        lexer.PutLine(0, text, static_cast<int>(text.length()));
        EXPECT_EQ(a.GetState(), c.state) << c.line;
        EXPECT_EQ(a.GetWords().size(), c.words) << c.line;
        // The size check above does not stop the test on failure, so an empty list has to be ruled
        // out before its first word is read.
        if (c.firstKind >= 0 && !a.GetWords().empty())
        {
            EXPECT_EQ(a.GetWords()[0].kind, c.firstKind) << c.line;
        }
    }
}

TEST(ScriptAnalyser, CollectsTheBindNamesOfExecute)
{
    ScriptAnalyser a;
    PlsSqlParser lexer(&a, ScriptAnalyser::getTokenMap());
    const wxString text = wxS("exec :r := pkg.f(:a, :b)\n");
    lexer.PutLine(0, text, static_cast<int>(text.length()));
    std::vector<int> columns;
    for (const Token& t : a.GetExecuteBinds())
        columns.push_back(t.column);
    // These are the columns of the names, one past each colon: r at 6, a at 18, b at 22. The colon
    // of ":=" at column 8 adds no entry.
    EXPECT_EQ(columns, (std::vector<int>{6, 18, 22}));
}

struct UnitCase
{
    const char* text;
    PlSqlAnalyser::ESQLType type;
    int state;
    const char* firstName;   // "" when none
    const char* secondName;  // "" when none
};

// A first name is simply the first word after the opening keywords, so "declare x" gives x and
// "begin null" gives null; a second one appears only after a dot, as in scott.p. Plain SQL has no
// name and is complete at its semicolon, while the other types stay in stBody after one, since
// semicolons also occur inside them.
const UnitCase kUnits[] = {
    {"create or replace package body pk is\n", PlSqlAnalyser::kPackageBody, PlSqlAnalyser::stBody, "pk", ""},
    {"CREATE PROCEDURE scott.p IS\n", PlSqlAnalyser::kProcedure, PlSqlAnalyser::stBody, "scott", "p"},
    {"create package pk as\n", PlSqlAnalyser::kPackage, PlSqlAnalyser::stBody, "pk", ""},
    {"create or replace type body t is\n", PlSqlAnalyser::kTypeBody, PlSqlAnalyser::stBody, "t", ""},
    {"create type t as object (a number);\n", PlSqlAnalyser::kType, PlSqlAnalyser::stBody, "t", ""},
    {"CREATE OR REPLACE TRIGGER trg\n", PlSqlAnalyser::kTrigger, PlSqlAnalyser::stBody, "trg", ""},
    {"create function f return number\n", PlSqlAnalyser::kFunction, PlSqlAnalyser::stBody, "f", ""},
    {"<<outer>>\n", PlSqlAnalyser::kBlock, PlSqlAnalyser::stBody, "outer", ""},
    {"declare x number;\n", PlSqlAnalyser::kBlock, PlSqlAnalyser::stBody, "x", ""},
    {"CREATE TABLE t (a NUMBER);\n", PlSqlAnalyser::kSql, PlSqlAnalyser::stComplete, "", ""},
    {"CREATE OR REPLACE VIEW v AS SELECT 1 FROM DUAL;\n", PlSqlAnalyser::kSql, PlSqlAnalyser::stComplete, "", ""},
    {"select 1 from dual\n", PlSqlAnalyser::kSql, PlSqlAnalyser::stBody, "", ""},
    {"begin null; end;\n", PlSqlAnalyser::kBlock, PlSqlAnalyser::stBody, "null", ""},
};

TEST(PlSqlAnalyser, ClassifiesTheUnitAndReadsItsName)
{
    for (const UnitCase& c : kUnits)
    {
        PlSqlAnalyser a;
        PlsSqlParser lexer(&a, PlSqlAnalyser::getTokenMap());
        const wxString text = wxString::FromUTF8(c.text);
        lexer.PutLine(0, text, static_cast<int>(text.length()));
        EXPECT_EQ(a.GetType(), c.type) << c.text;
        EXPECT_EQ(a.GetState(), c.state) << c.text;
        EXPECT_EQ(a.mustHaveClosingSemicolon(), c.type != PlSqlAnalyser::kSql) << c.text;
        // Kind -1 marks a name that was not found. Cutting by column alone works because each case
        // is put to the lexer as a single line.
        auto cut = [&text](const Token& t) {
            return t.kind == -1 ? wxString() : text.Mid(t.column, t.length);
        };
        EXPECT_EQ(cut(a.GetFirstName()), wxString::FromUTF8(c.firstName)) << c.text;
        EXPECT_EQ(cut(a.GetSecondName()), wxString::FromUTF8(c.secondName)) << c.text;
    }
}

TEST(PlSqlAnalyser, OnlyASlashInColumnZeroOrTheEndOfInputEndsAUnit)
{
    PlSqlAnalyser a;
    PlsSqlParser lexer(&a, PlSqlAnalyser::getTokenMap());
    // None of these may end the unit: the semicolons, the division sign, or the slash with a space
    // before it.
    const char* lines[] = {"begin\n", "  x := a / b;\n", "end;\n", " /\n"};
    int n = 0;
    for (const char* l : lines)
    {
        const wxString text(l);
        lexer.PutLine(n++, text, static_cast<int>(text.length()));
    }
    EXPECT_EQ(a.GetState(), PlSqlAnalyser::stBody);
    // The length of 2 counts the line feed. With the slash in column 0 the unit is complete at
    // last.
    lexer.PutLine(n, wxS("/\n"), 2);
    EXPECT_EQ(a.GetState(), PlSqlAnalyser::stComplete);

    PlSqlAnalyser b;
    PlsSqlParser lexer2(&b, PlSqlAnalyser::getTokenMap());
    lexer2.PutLine(0, wxS("begin null; end;\n"), 17);
    // The end of input completes a unit that no slash has closed.
    lexer2.PutEOF(1);
    EXPECT_EQ(b.GetState(), PlSqlAnalyser::stComplete);
}

TEST(PlSqlAnalyser, BindTokensFollowAColonButNotAssignment)
{
    PlSqlAnalyser a;
    PlsSqlParser lexer(&a, PlSqlAnalyser::getTokenMap());
    // Only :x and :id are binds. The colon of ":=" starts none, and ":no" and ":c" lie inside a
    // literal and a comment, which reach the analyser as single tokens.
    const wxString text = wxS("update t set x = :x where id = :id and y := 1 and z = ':no' -- :c\n");
    lexer.PutLine(0, text, static_cast<int>(text.length()));
    std::vector<wxString> names;
    for (const Token& t : a.GetBindTokens())
        names.push_back(text.Mid(t.column, t.length));
    EXPECT_EQ(names, (std::vector<wxString>{wxS("x"), wxS("id")}));

    // A trigger's :NEW and :OLD are its rows, not binds; a block's are binds.
    const char* units[][2] = {
        {"create or replace trigger t before insert on emp for each row\nbegin :new.sal := :old.sal; end;\n", ""},
        {"create procedure p is begin :x := 1; end;\n", ""},
        {"begin :x := :y; end;\n", "x,y"},
    };
    for (const auto& u : units)
    {
        PlSqlAnalyser b;
        PlsSqlParser unitLexer(&b, PlSqlAnalyser::getTokenMap());
        // The whole unit goes in as one line even where it contains a line feed, so a token's
        // column is its offset in the full text and Mid can cut the name out.
        const wxString unit = wxString::FromUTF8(u[0]);
        unitLexer.PutLine(0, unit, static_cast<int>(unit.length()));
        wxString found;
        for (const Token& t : b.GetBindTokens())
            found += (found.empty() ? wxS("") : wxS(",")) + unit.Mid(t.column, t.length);
        EXPECT_EQ(found, wxString::FromUTF8(u[1])) << u[0];
    }
}

TEST(PlSqlAnalyser, FindMatchTellsFullPartialAndNone)
{
    // Builds tokens that differ only in kind, all at position zero, so the results below rest on
    // the kinds alone.
    auto kinds = [](std::initializer_list<int> ks) {
        std::vector<Token> v;
        for (int k : ks)
            v.push_back(Token{k, 0, 0, 0});
        return v;
    };
    // findMatch returns 0 while the kinds could still grow into a known opening, 1 when they form
    // one, and 2 when they fit none. No tokens at all is still a possible beginning, hence 0. On a
    // full match the type is written through the second argument, which is why it starts as kSql
    // here and is read after each 1.
    PlSqlAnalyser::ESQLType type = PlSqlAnalyser::kSql;
    EXPECT_EQ(PlSqlAnalyser::findMatch(kinds({}), type), 0);
    EXPECT_EQ(PlSqlAnalyser::findMatch(kinds({35, 46}), type), 0);
    EXPECT_EQ(PlSqlAnalyser::findMatch(kinds({35, 3}), type), 1);
    EXPECT_EQ(type, PlSqlAnalyser::kPackage);
    EXPECT_EQ(PlSqlAnalyser::findMatch(kinds({35, 46, 47, 45, 4}), type), 1);
    EXPECT_EQ(type, PlSqlAnalyser::kTypeBody);
    EXPECT_EQ(PlSqlAnalyser::findMatch(kinds({35, 0}), type), 2);
    EXPECT_EQ(PlSqlAnalyser::findMatch(kinds({29}), type), 2);
}

TEST(Tokenizer, ReadsNamesNumbersQuotesAndSkipsComments)
{
    Tokenizer t;
    t.InitFromBuffer(wxS("  -- note \\\n still note\nfoo_1 12.5e3x 'q s' /* c */ (a (b) 'x)') <z> \"n\n"));
    EXPECT_EQ(t.GetToken(), wxS("foo_1"));
    EXPECT_EQ(t.GetLine(), 3);
    // Peeking leaves the token in place, and UngetToken makes the next GetToken return the same
    // one again.
    EXPECT_EQ(t.PeekToken(), wxS("12.5e3x"));
    EXPECT_EQ(t.GetToken(), wxS("12.5e3x"));
    t.UngetToken();
    EXPECT_EQ(t.GetToken(), wxS("12.5e3x"));
    EXPECT_EQ(t.GetToken(), wxS("'q s'"));
    EXPECT_EQ(t.PeekToken(), wxS("("));
    // SkipToChar also consumes the character it stops at, so the next token is the one behind the
    // bracket.
    EXPECT_TRUE(t.SkipToChar('('));
    EXPECT_EQ(t.GetToken(), wxS("a"));
    EXPECT_EQ(t.GetToken(), wxS("("));
    // The bracket is put back because SkipBlock expects to meet the opening one itself.
    t.UngetToken();
    // The nested block is passed over whole, a quoted ")" inside it too.
    EXPECT_TRUE(t.SkipBlock('('));
    EXPECT_EQ(t.GetToken(), wxS("'x)'"));
    EXPECT_EQ(t.GetToken(), wxS(")"));
    EXPECT_EQ(t.GetToken(), wxS("<"));
    // An unclosed quote gives an empty token.
    t.SkipToChar('>');
    // The skip went past ">", so what is left is a double quote that is never closed.
    EXPECT_EQ(t.GetToken(), wxString());
}

}  // namespace
