// What the client layer relies on besides the server text: placeholders,
// out values, statement kinds and the way back to the caller's offsets.
#include <gtest/gtest.h>

#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace {

using sandbox::StatementType;

TEST(SandboxTranslatorContract, PlaceholdersOutValuesAndKinds)
{
    struct Case {
        const char* sql;
        std::vector<std::string> binds, into;
        StatementType type;
        bool rows;
    } cases[] = {
        {"SELECT ename FROM emp WHERE deptno = :d AND sal > :d", {"d", "d"}, {}, StatementType::Select, true},
        {"WITH x AS (SELECT 1 n FROM dual) SELECT n FROM x", {}, {}, StatementType::Select, true},
        {"UPDATE emp SET sal = :1 WHERE empno = :2", {"1", "2"}, {}, StatementType::Update, false},
        {"INSERT INTO t (a) VALUES (:a) RETURNING ROWID INTO :rid", {"a"}, {"rid"}, StatementType::Insert, true},
        {"DELETE t WHERE a = :a RETURNING b, c INTO :b, :c", {"a"}, {"b", "c"}, StatementType::Delete, true},
        {"BEGIN :x := upper(:y); END;", {"y"}, {"x"}, StatementType::Begin, true},
        // A stored function runs in the block's procedure, whose stack has the block's line.
        {"BEGIN :x := f(:y); END;", {"X", "Y"}, {"X", "Y"}, StatementType::Begin, true},
        {"BEGIN dbms_output.put_line(:msg); END;", {"msg"}, {}, StatementType::Begin, false},
        {"SELECT 'a:b', \":c\" FROM dual -- :d\n", {}, {}, StatementType::Select, true},
        {"CREATE TABLE t (a NUMBER);", {}, {}, StatementType::Create, false},
    };
    for (const auto& c : cases) {
        sandbox::SessionState st;
        auto t = sandbox::Translate(c.sql, st);
        EXPECT_EQ(t.binds, c.binds) << c.sql;
        EXPECT_EQ(t.into, c.into) << c.sql;
        EXPECT_EQ(t.type, c.type) << c.sql;
        EXPECT_EQ(t.returns_rows, c.rows) << c.sql;
        EXPECT_FALSE(t.local_only) << c.sql;
        EXPECT_EQ(t.text.find(';'), std::string::npos) << c.sql << " -> " << t.text;
    }
}

TEST(SandboxTranslatorContract, BindsThatAreAWholeSideOfAComparison)
{
    // A string bound there is a VARCHAR2; a SET assignment, an operand of
    // arithmetic or a function's argument is typed by where it stands.
    struct Case {
        const char* sql;
        std::vector<int> compared;
    } cases[] = {
        {"SELECT 1 FROM t WHERE a = :a AND :b < b AND c IN (:c, :d) AND e = :e + 1 AND f = g(:f)", {1, 2, 3, 4}},
        {"UPDATE t SET a = :a, b = :b WHERE c = :c", {3}},
        {"UPDATE t SET a = CASE WHEN b = :b THEN 1 END, c = (SELECT d FROM u WHERE e = :e)", {1, 2}},
        {"INSERT INTO t (a, b) VALUES (:a, :b)", {}},
        {"MERGE INTO t USING s ON (t.a = :a) WHEN MATCHED THEN UPDATE SET t.b = :b", {1}},
        {"SELECT 1 FROM t WHERE a || :a = 'x' AND b <> :b", {2}},
    };
    for (const auto& c : cases) {
        sandbox::SessionState st;
        const auto tr = sandbox::Translate(c.sql, st);
        EXPECT_EQ(tr.compared_binds, c.compared) << c.sql << " -> " << tr.text;
    }
}

TEST(SandboxTranslatorContract, SessionStatementsUpdateTheState)
{
    sandbox::SessionState st;
    auto t = sandbox::Translate("ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY HH24:MI'", st);
    EXPECT_EQ(st.nls_date_format, "DD.MM.YYYY HH24:MI");
    EXPECT_FALSE(t.local_only);
    t = sandbox::Translate("alter session set nls_timestamp_format = 'YYYY'", st);
    EXPECT_EQ(st.nls_timestamp_format, "YYYY");
    t = sandbox::Translate("ALTER SESSION SET OPTIMIZER_MODE = ALL_ROWS", st);
    EXPECT_TRUE(t.local_only);
}

TEST(SandboxTranslatorContract, ServerOffsetsMapBackToTheCallersText)
{
    sandbox::SessionState st;
    std::string sql = "select ename, nvl(comm, 0) from emp where deptno = :d and bogus = 1";
    auto t = sandbox::Translate(sql, st);
    // Every name the caller wrote keeps its offset through the rewriting.
    for (const char* word : {"emp", "deptno", "bogus"}) {
        std::string quoted = "\"" + sandbox::Upper(word) + "\"";
        size_t server = t.text.find(quoted);
        ASSERT_NE(server, std::string::npos) << t.text;
        EXPECT_EQ(t.OriginalOffset(static_cast<int>(server)), static_cast<int>(sql.find(word))) << word;
    }
    auto e = sandbox::MapServerError("42703", "column \"bogus\" does not exist",
                                     static_cast<int>(t.text.find("\"BOGUS\"")) + 1, &t);
    EXPECT_EQ(e.code, 904);
    EXPECT_EQ(e.offset, static_cast<int>(sql.find("bogus")));
    EXPECT_EQ(e.message, "ORA-00904: \"BOGUS\": invalid identifier");
}

TEST(SandboxTranslatorContract, OpenForHandsTheQueryToTheClientAsACursor)
{
    sandbox::SessionState st;
    std::string sql = "begin\n  open :rc for select ename from emp where deptno = :d and bogus = :d;\nend;";
    auto t = sandbox::Translate(sql, st);
    EXPECT_TRUE(t.opens_cursor);
    EXPECT_EQ(t.type, StatementType::Begin);
    EXPECT_TRUE(t.returns_rows);
    EXPECT_EQ(t.binds, (std::vector<std::string>{"d", "d"}));
    EXPECT_EQ(t.into, std::vector<std::string>{"rc"});
    EXPECT_EQ(t.text.rfind("select \"ENAME\" from \"EMP\"", 0), 0u) << t.text;
    EXPECT_EQ(t.text.find(';'), std::string::npos) << t.text;
    size_t server = t.text.find("\"BOGUS\"");
    ASSERT_NE(server, std::string::npos) << t.text;
    EXPECT_EQ(t.OriginalOffset(static_cast<int>(server)), static_cast<int>(sql.find("bogus")));

    // Anything more than one OPEN stays an ordinary block.
    for (const char* other : {"BEGIN OPEN :c FOR SELECT 1 FROM dual; :x := 1; END;",
                              "BEGIN :x := 1; OPEN :c FOR SELECT 1 FROM dual; END;",
                              "BEGIN OPEN :c FOR UPDATE emp SET sal = 1; END;"})
        EXPECT_FALSE(sandbox::Translate(other, st).opens_cursor) << other;
}

TEST(SandboxTranslatorContract, ServerErrorsBecomeOracleErrors)
{
    struct Case {
        const char* sqlstate;
        const char* message;
        int code;
    } cases[] = {
        {"42P01", "relation \"x\" does not exist", 942},
        {"23505", "duplicate key value violates unique constraint \"PK\"", 1},
        {"55P03", "could not obtain lock on row", 54},
        {"57014", "canceling statement due to user request", 1013},
        {"08006", "connection lost", 3113},
        {"08003", "no connection", 3114},
        {"", "server closed the connection unexpectedly", 3113},
        {"P0002", "query returned no rows", 1403},
        {"XX000", "ORA-01918: user 'X' does not exist", 1918},
        {"22012", "division by zero", 1476},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sandbox::MapServerError(c.sqlstate, c.message, 0, nullptr).code, c.code) << c.message;
}

// The server names neither the column nor the length of a value too long for
// it; the statement does, when the value is a literal.
TEST(SandboxTranslatorContract, ValueTooLargeNamesTheColumnWhenTheStatementShowsIt)
{
    struct Case {
        const char* server_sql;
        const char* message;
    } cases[] = {
        {"INSERT INTO \"T\" (\"A\", \"B\") VALUES (1, 'abcdef')",
         "ORA-12899: value too large for column \"T\".\"B\" (actual: 6, maximum: 3)"},
        {"INSERT INTO \"S\".\"T\" (\"A\", \"B\") VALUES (lower('x'), 'abcdef')",
         "ORA-12899: value too large for column \"S\".\"T\".\"B\" (actual: 6, maximum: 3)"},
        {"UPDATE \"T\" SET \"A\" = 'x', \"B\" = 'ÄÖÜÄ' WHERE \"C\" = 'zzzzzzzz'",
         "ORA-12899: value too large for column \"T\".\"B\" (actual: 4, maximum: 3)"},
        // an expression, a bind or no column list: only the maximum is known
        {"INSERT INTO \"T\" (\"A\") VALUES ('ab' OPERATOR(\"SYS\".||) 'cdef')",
         "ORA-12899: value too large for column (maximum: 3)"},
        {"INSERT INTO \"T\" (\"A\") VALUES ($1)", "ORA-12899: value too large for column (maximum: 3)"},
        {"INSERT INTO \"T\" VALUES ('abcdef')", "ORA-12899: value too large for column (maximum: 3)"},
    };
    for (const auto& c : cases) {
        sandbox::Translation t;
        t.text = c.server_sql;
        EXPECT_EQ(sandbox::MapServerError("22001", "value too long for type character varying(3)", 0, &t).message,
                  c.message)
            << c.server_sql;
    }
}

}  // namespace

// `schema.name(` is a table with its column list where a statement names a
// table, and another schema's function everywhere else. Taken for a call, a
// DBA's CREATE TABLE scott.t (...) made a table called "SCOTT.T" in the DBA's
// own schema and reported success.
TEST(SandboxTranslatorContract, SchemaQualifiedTablesWithColumnListsStayTables)
{
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"create table scott.t1(a number)", "\"SCOTT\".\"T1\"(\"A\""},
        {"create global temporary table scott.t1(a number)", "\"SCOTT\".\"T1\"(\"A\""},
        {"insert into scott.dept(deptno) values (1)", "\"SCOTT\".\"DEPT\"(\"DEPTNO\")"},
        {"merge into scott.dept(x) d using dual on (1=1) when matched then update set dname = 1",
         "\"SCOTT\".\"DEPT\"(\"X\")"},
        {"create table t2(a number references scott.dept(deptno))", "references \"SCOTT\".\"DEPT\"(\"DEPTNO\")"},
        {"create index i1 on scott.dept(dname)", "\"SCOTT\".\"DEPT\"(\"DNAME\")"},
        {"create view scott.v1(a) as select 1 from dual", "\"SCOTT\".\"V1\"(\"A\")"},
        // Calls stay calls, also after ON and INTO of other statements.
        {"select scott.f(1) from dual", "\"SCOTT.F\"(1)"},
        {"select * from a join b on scott.f(1) = 1", "on \"SCOTT.F\"(1)"},
        {"insert into t values (scott.f(1))", "(\"SCOTT.F\"(1))"},
    };
    for (const auto& c : cases) {
        sandbox::SessionState st;
        const auto t = sandbox::Translate(c.sql, st);
        EXPECT_NE(t.text.find(c.expected), std::string::npos) << c.sql << "\n -> " << t.text;
    }
}

namespace {

// Whether every byte sequence of s is a whole UTF-8 character.
bool WholeCharacters(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

}  // namespace

TEST(SandboxTranslatorContract, NamesMadeFromTextEndOnWholeCharacters)
{
    sandbox::SessionState st;
    st.user = "SCOTT";
    // A remote table's local name keeps 40 bytes of "user/owner.table@link"
    // when the whole is too long for a name: the 40th byte here falls at
    // each place inside a character of two, three and four bytes.
    for (const char* character : {"\xC3\xAB", "\xE5\x8C\x97", "\xF0\x9F\x98\x80"}) {
        for (size_t fill = 30; fill < 40; ++fill) {
            const std::string table = "\"" + std::string(fill, 'T') + character + std::string(30, 'x') + "\"";
            SCOPED_TRACE(table);
            const auto tr = sandbox::Translate("SELECT * FROM " + table + "@remote", st);
            EXPECT_TRUE(WholeCharacters(tr.text)) << tr.text;
            for (const auto& before : tr.before)
                EXPECT_TRUE(WholeCharacters(before)) << before;
        }
    }
}
