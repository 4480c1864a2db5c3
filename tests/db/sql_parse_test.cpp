// Statement classes, the whole-word search, the ROWID rewrite of an editable
// SELECT, the alias look-up of column completion and the script splitter.

#include "db/sql_parse.h"

#include <gtest/gtest.h>

namespace {

// Only leading white space is skipped before the first word is compared, in either case. A
// comment, a parenthesis or a label in front therefore gives sqlOther, and so does a query that
// begins with WITH. The word has to match as a whole: selectx is not a select.
TEST(StatementType, FollowsTheFirstWord)
{
    const struct
    {
        const char* sql;
        SQLType type;
    } cases[] = {
        {"  select * from dual", sqlSelect},
        {"SELECT\n1 from dual", sqlSelect},
        {"insert into t values (1)", sqlInsert},
        {"\t\r\nUpdate t set a = 1", sqlUpdate},
        {"delete t", sqlDelete},
        {"begin null; end;", sqlPlSqlBlock},
        {"DECLARE x number; begin null; end;", sqlPlSqlBlock},
        {"(select 1 from dual)", sqlOther},
        {"with q as (select 1 from dual) select * from q", sqlOther},
        {"/* c */ select 1 from dual", sqlOther},
        {"<<l>> begin null; end;", sqlOther},
        {"selectx from t", sqlOther},
        {"", sqlOther},
        {"merge into t using s on (1=1)", sqlOther},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kxSqlParse::GetStatementType(c.sql), c.type) << c.sql;
}

// The result is the position of the first whole-word match, counted from 0, or -1 without one. In
// "SELECT afrom FROM t" the from inside afrom is passed over and the answer is 13. An underscore
// belongs to the word, so from_date does not match either.
TEST(ExactMatch, FindsWholeWordsWithoutRegardToCase)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* word;
        int index;
    } cases[] = {
        {L"SELECT a FROM t", L"from", 9},
        {L"SELECT afrom FROM t", L"FROM", 13},
        {L"from t", L"FROM", 0},
        {L"select 1 from", L"FROM", 9},
        {L"select 1\nfrom\tt", L"FROM", 9},
        {L"select x.from_date from t", L"FROM", 19},
        {L"fro", L"FROM", -1},
        {L"select 1", L"FROM", -1},
        {L"ünïcode FROM", L"from", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kxSqlParse::ExactMatch(c.text, c.word), c.index) << wxString(c.text);
    // A null text or a null word is an allowed argument and counts as not found.
    EXPECT_EQ(kxSqlParse::ExactMatch(nullptr, L"FROM"), -1);
    EXPECT_EQ(kxSqlParse::ExactMatch(L"FROM", nullptr), -1);
}

// One statement with the expected answer of Modify_SQL. The strings are UTF-8, since some names
// are Cyrillic.
struct RewriteCase
{
    const char* sql;
    // The expected return value: true when a ROWID column was added.
    bool rewritten;
    const char* out;  // the statement itself when not rewritten
};

// The rewrite puts a ROWID column, qualified by the alias or else by the table name, in front of
// the white space before FROM. That is why two blanks, or a blank and a line break, stand there
// afterwards. A lone * must be qualified as well, because Oracle does not accept further columns
// beside a bare one: "SELECT * FROM emp" becomes "SELECT emp.*,emp.ROWID  FROM emp". The * of a
// multiplication stays. Keywords inside quotes, comments or a subquery of the where clause must
// not stop the rewrite, and two tables in the list do.
const RewriteCase kRewrites[] = {
    {"SELECT * FROM emp", true, "SELECT emp.*,emp.ROWID  FROM emp"},
    {"select e.ename from emp e where e.sal > 0", true, "select e.ename,e.ROWID  from emp e where e.sal > 0"},
    {"select *\nfrom scott.emp e\nwhere 1 = 1", true, "select e.*,e.ROWID \nfrom scott.emp e\nwhere 1 = 1"},
    {"SELECT a, * FROM t", true, "SELECT a, t.*,t.ROWID  FROM t"},
    {"SELECT a FROM t1, t2", false, nullptr},
    // The table list ends at the next clause, whichever it is.
    {"SELECT * FROM emp ORDER BY a, b", true, "SELECT emp.*,emp.ROWID  FROM emp ORDER BY a, b"},
    {"select * from emp order by ename", true, "select emp.*,emp.ROWID  from emp order by ename"},
    {"SELECT * FROM emp e\nORDER BY e.ename", true, "SELECT e.*,e.ROWID  FROM emp e\nORDER BY e.ename"},
    {"SELECT * FROM emp WHERE 1 = 1 ORDER BY a", true,
     "SELECT emp.*,emp.ROWID  FROM emp WHERE 1 = 1 ORDER BY a"},
    {"SELECT * FROM emp FOR UPDATE", true, "SELECT emp.*,emp.ROWID  FROM emp FOR UPDATE"},
    {"SELECT * FROM emp e FOR UPDATE OF e.sal", true, "SELECT e.*,e.ROWID  FROM emp e FOR UPDATE OF e.sal"},
    {"SELECT ename FROM emp CONNECT BY PRIOR empno = mgr", true,
     "SELECT ename,emp.ROWID  FROM emp CONNECT BY PRIOR empno = mgr"},
    {"SELECT ename FROM emp START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr", true,
     "SELECT ename,emp.ROWID  FROM emp START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr"},
    {"SELECT \"order\" FROM t ORDER BY \"order\"", true,
     "SELECT \"order\",t.ROWID  FROM t ORDER BY \"order\""},
    // A word that only starts like a clause is an alias.
    {"SELECT * FROM emp orders", true, "SELECT orders.*,orders.ROWID  FROM emp orders"},
    {"SELECT (SELECT max(x) FROM t2) m FROM t1", true, "SELECT (SELECT max(x),m.ROWID  FROM t2) m FROM t1"},
    {"update emp set sal = 1", false, nullptr},
    {"select sysdate", false, nullptr},
    {"SELECT 1 FROM", false, nullptr},
    // Adding ROWID would change the result or make it invalid.
    {"SELECT count(*) FROM t", false, nullptr},
    {"SELECT max(sal) FROM emp e WHERE e.deptno = 10", false, nullptr},
    {"select SUM (sal) from emp", false, nullptr},
    {"SELECT DISTINCT deptno FROM emp", false, nullptr},
    {"select unique job from emp", false, nullptr},
    {"SELECT /*+ first_rows */ distinct job FROM emp", false, nullptr},
    {"SELECT job FROM emp GROUP BY job", false, nullptr},
    {"SELECT job FROM emp WHERE sal > 0 group\n  by job", false, nullptr},
    {"SELECT a FROM t UNION SELECT b FROM u", false, nullptr},
    {"SELECT a FROM t union all SELECT b FROM u", false, nullptr},
    {"SELECT a FROM t MINUS SELECT b FROM u", false, nullptr},
    {"SELECT a FROM t INTERSECT SELECT b FROM u", false, nullptr},
    {"SELECT a FROM t HAVING 1 = 1", false, nullptr},
    // Still one row per table row: these stay editable.
    {"SELECT ename, rank() over (order by sal) r FROM emp", true,
     "SELECT ename, rank() over (order by sal) r,emp.ROWID  FROM emp"},
    {"SELECT * FROM emp WHERE deptno IN (SELECT deptno FROM dept GROUP BY deptno)", true,
     "SELECT emp.*,emp.ROWID  FROM emp WHERE deptno IN (SELECT deptno FROM dept GROUP BY deptno)"},
    {"SELECT * FROM emp WHERE ename = 'a union b'", true,
     "SELECT emp.*,emp.ROWID  FROM emp WHERE ename = 'a union b'"},
    {"SELECT 'x from y' lbl FROM t", true, "SELECT 'x from y' lbl,t.ROWID  FROM t"},
    {"SELECT * FROM emp -- where to go", true, "SELECT emp.*,emp.ROWID  FROM emp -- where to go"},
    {"SELECT a * 2 FROM t", true, "SELECT a * 2,t.ROWID  FROM t"},
    {"SELECT имя FROM люди л", true, "SELECT имя,л.ROWID  FROM люди л"},
    // The schema tree's Edit Data query.
    {"SELECT * FROM \"SCOTT\".\"EMP\"", true,
     "SELECT \"SCOTT\".\"EMP\".*,\"SCOTT\".\"EMP\".ROWID  FROM \"SCOTT\".\"EMP\""},
};

// Carries no state, it only turns the rows of kRewrites into separate tests, so one failing row
// does not hide the others.
class RewriteTest : public testing::TestWithParam<RewriteCase>
{
};

TEST_P(RewriteTest, AddsRowidOnlyWhereItKeepsTheMeaning)
{
    const RewriteCase& c = GetParam();
    const wxString sql = wxString::FromUTF8(c.sql);
    // Filled beforehand, so that a call which returns false without setting the output is caught.
    wxString out = wxS("left over");
    EXPECT_EQ(kxSqlParse::Modify_SQL(sql, out), c.rewritten) << c.sql;
    // For a refused statement the output has to equal the input, so a caller can run it whatever
    // the return value was.
    EXPECT_EQ(out, c.out ? wxString::FromUTF8(c.out) : sql) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(EditableSelect, RewriteTest, testing::ValuesIn(kRewrites));

// The look-up takes the name before the typed full stop and searches the from list for the table
// that carries it as alias. Table names come back in upper case, and the owner is returned through
// the last argument.
TEST(AutoLookup, FindsTheTableBehindAnAlias)
{
    const struct
    {
        const char* text;
        const char* typed;  // the text up to and including the typed full stop
        const char* table;
        const char* owner;
    } cases[] = {
        {"select e. from emp e where 1=1", "select e.", "EMP", ""},
        {"select e. from scott.emp e", "select e.", "EMP", "SCOTT"},
        {"select e. from emp  e", "select e.", "E", ""},
        {"select a, s.e. from emp e", "select a, s.e.", "EMP", "s"},
        {"select x from dept d, emp e where e.", "select x from dept d, emp e where e.", "EMP", ""},
        {"select x from dept d, emp e where d.", "select x from dept d, emp e where d.", "DEPT", ""},
        {"select e. from emp e;\nselect 1 from dual", "select e.", "EMP", ""},
        {"update t set e.", "update t set e.", "E", ""},
        {"e.", "e.", "", ""},
    };
    for (const auto& c : cases)
    {
        // Starts empty, so the cases without an owner expect it to stay so.
        wxString owner;
        // The position lies just behind the full stop and counts characters: "select e." gives 9.
        const int pos = static_cast<int>(wxString::FromUTF8(c.typed).length());
        EXPECT_EQ(kxSqlParse::parse_autolookup(pos, wxString::FromUTF8(c.text), owner),
                  wxString::FromUTF8(c.table))
            << c.text;
        EXPECT_EQ(owner, wxString::FromUTF8(c.owner)) << c.text;
    }
}

// A plain statement ends at its semicolon, which is dropped. A block or a create procedure runs up
// to the line with the slash, keeps its inner semicolons and the last line break, and loses the
// slash. Comments, REM lines and show errors produce no record.
TEST(ScriptSplitting, MakesOneRecordPerStatement)
{
    wxString script = wxS("-- heading\n"
                          "select 1 from dual;\n"
                          "\n"
                          "REM a note\n"
                          "show errors\n"
                          "/* a block\n"
                          "   comment */\n"
                          "update t set a = 2;\n"
                          "begin\n"
                          "  null;\n"
                          "end;\n"
                          "/\n"
                          "create or replace procedure p is begin null; end;\n"
                          "/\n"
                          "delete t");
    kxSqlParse parse(script, 0);
    const auto& records = parse.GetStatements();
    // An ASSERT, because the lines below index the records and must not run with fewer than five.
    ASSERT_EQ(records.size(), 5u);
    // The heading line takes 10 characters and a line break, so the first statement starts at 11.
    EXPECT_EQ(records[0]->start, 11);
    EXPECT_EQ(records[0]->text, wxS("select 1 from dual"));
    EXPECT_EQ(records[0]->type, sqlSelect);
    EXPECT_EQ(records[1]->text, wxS("update t set a = 2"));
    EXPECT_EQ(records[1]->type, sqlUpdate);
    EXPECT_EQ(records[2]->text, wxS("begin\n  null;\nend;\n"));
    EXPECT_EQ(records[2]->type, sqlPlSqlBlock);
    EXPECT_EQ(records[3]->text, wxS("create or replace procedure p is begin null; end;\n"));
    // The type follows the first word, and create is none of the known ones, although the text is
    // split like a block.
    EXPECT_EQ(records[3]->type, sqlOther);
    // The last statement has no terminator and ends with the script.
    EXPECT_EQ(records[4]->text, wxS("delete t"));
    EXPECT_EQ(records[4]->type, sqlDelete);
    // The start is an offset into the whole script, so it must still be right after the skipped
    // comments and commands.
    EXPECT_EQ(script.Mid(records[1]->start, 6), wxS("update"));
}

// A labelled block is one statement up to its slash, like an unlabelled one.
TEST(ScriptSplitting, KeepsALabelledBlockWhole)
{
    // GetStatementType answers sqlOther for a text that begins with a label, so that type alone
    // cannot tell the splitter that these semicolons belong to a block. Split at each of them, the
    // script would yield more than two records.
    wxString script = wxS("<<outer>> declare\n  x number := 1;\nbegin\n  null;\nend outer;\n/\nselect 1 from dual;\n");
    kxSqlParse parse(script, 0);
    const auto& records = parse.GetStatements();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->text, wxS("<<outer>> declare\n  x number := 1;\nbegin\n  null;\nend outer;\n"));
    EXPECT_EQ(records[1]->text, wxS("select 1 from dual"));
}

}  // namespace
