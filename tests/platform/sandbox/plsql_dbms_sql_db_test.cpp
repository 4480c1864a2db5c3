// DBMS_SQL through the client layer, with the results Oracle's "PL/SQL
// Packages and Types Reference" (DBMS_SQL) documents: the cursor life cycle
// OPEN_CURSOR, PARSE, BIND_VARIABLE, DEFINE_COLUMN, EXECUTE, FETCH_ROWS,
// COLUMN_VALUE, VARIABLE_VALUE and CLOSE_CURSOR; DDL that runs at PARSE;
// the rows processed by DML; OUT binds of blocks and RETURNING; and the
// errors of a wrong call.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_DBMS_SQL";
class PlsqlDbmsSql : public plsqltest::SampleTableSuite<kUser> {};

// A query: binds by name with or without the colon, defines by position
// (VARCHAR2 with its size), fetched row by row; LAST_ROW_COUNT counts the
// rows fetched; CLOSE_CURSOR sets the number to NULL and IS_OPEN is false.
TEST_F(PlsqlDbmsSql, QueriesBindDefineAndFetch)
{
    Expect({
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; k INTEGER := c; n NUMBER; s VARCHAR2(20); d DATE; r INTEGER;\n"
         "BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'SELECT n, s, DATE ''2024-02-29'' + n FROM t WHERE n >= :lo AND s <> :skip ORDER BY n',\n"
         "                 DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, ':lo', 1);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, 'SKIP', 'two');\n"
         "  DBMS_SQL.DEFINE_COLUMN(c, 1, n);\n"
         "  DBMS_SQL.DEFINE_COLUMN(c, 2, s, 20);\n"
         "  DBMS_SQL.DEFINE_COLUMN(c, 3, d);\n"
         "  r := DBMS_SQL.EXECUTE(c);\n"
         "  WHILE DBMS_SQL.FETCH_ROWS(c) > 0 LOOP\n"
         "    DBMS_SQL.COLUMN_VALUE(c, 1, n); DBMS_SQL.COLUMN_VALUE(c, 2, s); DBMS_SQL.COLUMN_VALUE(c, 3, d);\n"
         "    DBMS_OUTPUT.PUT_LINE(n || ' ' || s || ' ' || TO_CHAR(d, 'YYYY-MM-DD'));\n"
         "  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE('fetched ' || DBMS_SQL.LAST_ROW_COUNT);\n"
         "  IF DBMS_SQL.IS_OPEN(c) THEN DBMS_OUTPUT.PUT_LINE('open'); END IF;\n"
         "  DBMS_SQL.CLOSE_CURSOR(c);\n"
         "  IF c IS NULL AND NOT DBMS_SQL.IS_OPEN(k) THEN DBMS_OUTPUT.PUT_LINE('closed'); END IF;\n"
         "END;",
         "1 one 2024-03-01|3 three 2024-03-03|fetched 2|open|closed"},
        // A number column defined as VARCHAR2 reads as PL/SQL converts it;
        // a cursor parsed again forgets the statement before.
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; s VARCHAR2(20); BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'SELECT n / 4 FROM t WHERE n = 2', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.PARSE(c, 'SELECT v / 40 FROM t WHERE n = :k', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, 'k', 1);\n"
         "  DBMS_SQL.DEFINE_COLUMN(c, 1, s, 20);\n"
         "  IF DBMS_SQL.EXECUTE_AND_FETCH(c, TRUE) = 1 THEN DBMS_SQL.COLUMN_VALUE(c, 1, s); END IF;\n"
         "  DBMS_OUTPUT.PUT_LINE(s); DBMS_SQL.CLOSE_CURSOR(c); END;",
         ".25"},
        // A statement in pieces (VARCHAR2S), joined with line feeds.
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; s DBMS_SQL.VARCHAR2S; n NUMBER; r INTEGER; BEGIN\n"
         "  s(1) := 'SELECT COUNT(*)'; s(2) := 'FROM t'; s(3) := 'WHERE n > 1'; s(4) := 'AND n > 2';\n"
         "  DBMS_SQL.PARSE(c, s, 1, 3, TRUE, DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.DEFINE_COLUMN(c, 1, n); r := DBMS_SQL.EXECUTE_AND_FETCH(c); DBMS_SQL.COLUMN_VALUE(c, 1, n);\n"
         "  DBMS_OUTPUT.PUT_LINE(n); DBMS_SQL.CLOSE_CURSOR(c); END;",
         "2"},
    });
}

// DML returns the rows it processed; RETURNING ... INTO :b hands the value
// to VARIABLE_VALUE; a block's OUT binds come back the same way; the cursor
// runs again with new binds.
TEST_F(PlsqlDbmsSql, DmlAndBlocksHandValuesBack)
{
    Expect({
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; done INTEGER; BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'UPDATE t SET v = v + :d WHERE n <= :k', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, 'd', 1); DBMS_SQL.BIND_VARIABLE(c, 'k', 2);\n"
         "  done := DBMS_SQL.EXECUTE(c); DBMS_OUTPUT.PUT_LINE(done);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, 'k', 3);\n"
         "  done := DBMS_SQL.EXECUTE(c); DBMS_OUTPUT.PUT_LINE(done);\n"
         "  DBMS_SQL.CLOSE_CURSOR(c); END;",
         "2|3"},
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; done INTEGER; nv NUMBER; BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'UPDATE t SET v = v * 2 WHERE n = :k RETURNING v INTO :nv', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, 'k', 3); DBMS_SQL.BIND_VARIABLE(c, 'nv', nv);\n"
         "  done := DBMS_SQL.EXECUTE(c); DBMS_SQL.VARIABLE_VALUE(c, 'nv', nv);\n"
         "  DBMS_OUTPUT.PUT_LINE(done || ' ' || nv); DBMS_SQL.CLOSE_CURSOR(c); END;",
         "1 62"},
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; done INTEGER; r NUMBER; s VARCHAR2(10); BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'BEGIN :r := :a * 2; :s := UPPER(:t) || :a; END;', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, ':a', 21); DBMS_SQL.BIND_VARIABLE(c, ':t', 'abc');\n"
         "  DBMS_SQL.BIND_VARIABLE(c, ':r', r); DBMS_SQL.BIND_VARIABLE(c, ':s', s, 10);\n"
         "  done := DBMS_SQL.EXECUTE(c);\n"
         "  DBMS_SQL.VARIABLE_VALUE(c, ':r', r); DBMS_SQL.VARIABLE_VALUE(c, 's', s);\n"
         "  DBMS_OUTPUT.PUT_LINE(r || ' ' || s); DBMS_SQL.CLOSE_CURSOR(c); END;",
         "42 ABC21"},
        // A block that does not compile fails at PARSE.
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'BEGIN :x := ; END;', DBMS_SQL.NATIVE); DBMS_OUTPUT.PUT_LINE('parsed');\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); DBMS_SQL.CLOSE_CURSOR(c); END;",
         "-6550"},
    });
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// DDL runs at PARSE, without EXECUTE.
TEST_F(PlsqlDbmsSql, DdlRunsAtParse)
{
    Expect({
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'CREATE TABLE dsql_made (x NUMBER)', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.CLOSE_CURSOR(c); END;",
         ""},
    });
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM dsql_made"), "0");
    EXPECT_EQ(client_->Run("DROP TABLE dsql_made"), "");
}

// DESCRIBE_COLUMNS after PARSE: names, Oracle's type codes and sizes;
// TO_REFCURSOR hands an executed query to a REF CURSOR.
TEST_F(PlsqlDbmsSql, DescribeColumnsAndRefCursors)
{
    ASSERT_EQ(client_->Run("CREATE TABLE dsql_desc (id NUMBER(4), name VARCHAR2(10), amount NUMBER(7,2), "
                           "born DATE, flag CHAR(3))"),
              "");
    Expect({
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; n INTEGER; d DBMS_SQL.DESC_TAB; BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'SELECT id, name, amount, born, flag FROM dsql_desc', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.DESCRIBE_COLUMNS(c, n, d);\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  FOR i IN 1 .. n LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(d(i).col_name || ' ' || d(i).col_type || ' ' || d(i).col_max_len || ' ' ||\n"
         "                         d(i).col_precision || ' ' || d(i).col_scale);\n"
         "  END LOOP;\n"
         "  DBMS_SQL.CLOSE_CURSOR(c); END;",
         "5|ID 2 22 4 0|NAME 1 10 0 0|AMOUNT 2 22 7 2|BORN 12 7 0 0|FLAG 96 3 0 0"},
        {"DECLARE c NUMBER := DBMS_SQL.OPEN_CURSOR; r NUMBER; rc SYS_REFCURSOR; s VARCHAR2(20); BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'SELECT s FROM t WHERE n > :k ORDER BY n', DBMS_SQL.NATIVE);\n"
         "  DBMS_SQL.BIND_VARIABLE(c, 'k', 1);\n"
         "  r := DBMS_SQL.EXECUTE(c);\n"
         "  rc := DBMS_SQL.TO_REFCURSOR(c);\n"
         "  LOOP FETCH rc INTO s; EXIT WHEN rc%NOTFOUND; DBMS_OUTPUT.PUT_LINE(s); END LOOP;\n"
         "  CLOSE rc; END;",
         "two|three"},
    });
    EXPECT_EQ(client_->Run("DROP TABLE dsql_desc"), "");
}

// A stored function that counts through DBMS_SQL (its cursor a
// PLS_INTEGER), called from SQL; its error reaches the caller.
TEST_F(PlsqlDbmsSql, StoredUnitsUseDbmsSql)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION dsql_count(p_table VARCHAR2, p_min NUMBER) RETURN NUMBER IS\n"
                           "  c PLS_INTEGER := DBMS_SQL.OPEN_CURSOR;\n"
                           "  cnt NUMBER;\n"
                           "  ignore PLS_INTEGER;\n"
                           "BEGIN\n"
                           "  DBMS_SQL.PARSE(c, 'SELECT COUNT(*) FROM ' || p_table || ' WHERE v >= :m', DBMS_SQL.NATIVE);\n"
                           "  DBMS_SQL.BIND_VARIABLE(c, 'm', p_min);\n"
                           "  DBMS_SQL.DEFINE_COLUMN(c, 1, cnt);\n"
                           "  ignore := DBMS_SQL.EXECUTE_AND_FETCH(c);\n"
                           "  DBMS_SQL.COLUMN_VALUE(c, 1, cnt);\n"
                           "  DBMS_SQL.CLOSE_CURSOR(c);\n"
                           "  RETURN cnt;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT dsql_count('T', 20) FROM dual"), "2");
    EXPECT_EQ(client_->Rows("SELECT dsql_count('NO_SUCH', 20) FROM dual").substr(0, 41),
              "ORA-00942: table or view does not exist\nO");
}

// LAST_ERROR_POSITION: where in the statement PARSE failed, counted from 0;
// 0 after a statement that parsed.
TEST_F(PlsqlDbmsSql, LastErrorPositionPointsAtTheFault)
{
    Expect({
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR;\n"
         "  PROCEDURE try(s VARCHAR2) IS BEGIN DBMS_SQL.PARSE(c, s, DBMS_SQL.NATIVE);\n"
         "    DBMS_OUTPUT.PUT_LINE('ok ' || DBMS_SQL.LAST_ERROR_POSITION);\n"
         "  EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' at ' || DBMS_SQL.LAST_ERROR_POSITION); END;\n"
         "BEGIN\n"
         "  try('SELECT s, no_such_column FROM t');\n"
         "  try('SELECT * FROM no_such_table');\n"
         "  try('UPDATE t SET no_such = 1');\n"
         "  try('SELECT s FROM t');\n"
         "  DBMS_SQL.CLOSE_CURSOR(c); END;",
         "-904 at 10|-942 at 14|-904 at 13|ok 0"},
    });
}

// A cursor stays open across the client's COMMIT, as Oracle's do.
TEST_F(PlsqlDbmsSql, CursorsOutliveCommit)
{
    ASSERT_EQ(client_->Run("CREATE TABLE dsql_hold (c NUMBER)"), "");
    Expect({
        {"DECLARE c NUMBER := DBMS_SQL.OPEN_CURSOR; s VARCHAR2(10); r NUMBER; BEGIN\n"
         "  DBMS_SQL.PARSE(c, 'SELECT s FROM t ORDER BY n', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_COLUMN(c, 1, s, 10);\n"
         "  r := DBMS_SQL.EXECUTE(c); r := DBMS_SQL.FETCH_ROWS(c); DBMS_SQL.COLUMN_VALUE(c, 1, s);\n"
         "  DBMS_OUTPUT.PUT_LINE(s); INSERT INTO dsql_hold VALUES (c); END;",
         "one"},
    });
    ASSERT_EQ(client_->Run("COMMIT"), "");
    Expect({
        {"DECLARE c NUMBER; s VARCHAR2(10); BEGIN SELECT c INTO c FROM dsql_hold;\n"
         "  WHILE DBMS_SQL.FETCH_ROWS(c) > 0 LOOP DBMS_SQL.COLUMN_VALUE(c, 1, s); DBMS_OUTPUT.PUT_LINE(s); END LOOP;\n"
         "  DBMS_SQL.CLOSE_CURSOR(c); END;",
         "two|three"},
    });
    EXPECT_EQ(client_->Run("DROP TABLE dsql_hold"), "");
}

// The errors of a wrong call, as SQLCODE and SQLERRM see them.
TEST_F(PlsqlDbmsSql, WrongCallsRaiseOraclesErrors)
{
    auto block = [](const std::string& body) {
        return "DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; n NUMBER; s VARCHAR2(30); r INTEGER; BEGIN\n" + body +
               "\nEXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); DBMS_SQL.CLOSE_CURSOR(c); END;";
    };
    const std::string cases[][2] = {
        {"DBMS_SQL.PARSE(c, 'SELECT * FROM no_such_table', DBMS_SQL.NATIVE);",
         "ORA-00942: table or view does not exist"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t WHERE n = :a', DBMS_SQL.NATIVE); DBMS_SQL.BIND_VARIABLE(c, 'b', 1);",
         "ORA-01006: bind variable does not exist"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t WHERE n = :a', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_COLUMN(c, 1, n); "
         "r := DBMS_SQL.EXECUTE(c);",
         "ORA-01008: not all variables bound"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t WHERE n = 1', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_COLUMN(c, 1, n); "
         "r := DBMS_SQL.EXECUTE(c); r := DBMS_SQL.FETCH_ROWS(c); r := DBMS_SQL.FETCH_ROWS(c); "
         "DBMS_OUTPUT.PUT_LINE('last ' || r); r := DBMS_SQL.FETCH_ROWS(c);",
         "last 0|ORA-01002: fetch out of sequence"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t WHERE n = 1', DBMS_SQL.NATIVE); r := DBMS_SQL.FETCH_ROWS(c);",
         "ORA-01002: fetch out of sequence"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t WHERE n = 1', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_COLUMN(c, 1, n); "
         "r := DBMS_SQL.EXECUTE_AND_FETCH(c); DBMS_SQL.COLUMN_VALUE(c, 1, s);",
         "ORA-06562: type of out argument must match type of column or bind variable"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_COLUMN(c, 2, n);",
         "ORA-01007: variable not in select list"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_COLUMN(c, 1, n); "
         "r := DBMS_SQL.EXECUTE_AND_FETCH(c, TRUE);",
         "ORA-01422: exact fetch returns more than requested number of rows"},
        {"DBMS_SQL.PARSE(c, 'SELECT n FROM t WHERE n > 5', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_COLUMN(c, 1, n); "
         "r := DBMS_SQL.EXECUTE_AND_FETCH(c, TRUE);",
         "ORA-01403: no data found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(client_->Run(block(c[0])), "");
        EXPECT_EQ(client_->Output(), c[1]);
    }
}

// A cursor number that is not open is ORA-29471, and from then on DBMS_SQL
// refuses the session every call.
TEST(PlsqlDbmsSqlSession, UnknownCursorDeniesTheSession)
{
    plsqltest::Client client("VZ_PLSQL_DBMS_SQL_DENIED");
    ASSERT_TRUE(client.ok());
    EXPECT_EQ(client.Run("DECLARE c INTEGER := 12345; r INTEGER; BEGIN\n"
                         "  IF NOT DBMS_SQL.IS_OPEN(c) THEN DBMS_OUTPUT.PUT_LINE('not open'); END IF;\n"
                         "  BEGIN r := DBMS_SQL.EXECUTE(c);\n"
                         "  EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
                         "  BEGIN c := DBMS_SQL.OPEN_CURSOR;\n"
                         "  EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
                         "END;"),
              "");
    EXPECT_EQ(client.Output(), "not open|-29471|ORA-29471: DBMS_SQL access denied");
}

}  // namespace
