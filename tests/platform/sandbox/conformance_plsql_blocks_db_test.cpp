// Anonymous PL/SQL blocks through the client layer: what they print with
// DBMS_OUTPUT and the errors they end with, as Oracle's PL/SQL language
// reference documents them.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

// Runs anonymous PL/SQL blocks in one schema and compares exact text: the lines a block prints, or
// the error it ends with. Expect takes pairs of block and printed output, with the lines joined by
// a bar. The error tables go through client_->Run, which gives the error text, or an empty string
// on success. Cases share the table t, so the ones that update its rows end in ROLLBACK and later
// cases still find the same numbers.
constexpr char kUser[] = "VZ_PLSQL_BLOCKS";
// The user name is a named array because a template argument of pointer type cannot be a string
// literal. The expected values rest on three rows of t: n 1, 2, 3 with v 10, 20, 30 and s 'one',
// 'two', 'three'. Changing that sample data changes sums such as 60 and 140 further down.
class PlsqlBlocks : public plsqltest::SampleTableSuite<kUser> {};

// Where a variable has the name of a column, as in SELECT v INTO v, the select list means the
// column and INTO means the variable. The nested blocks that both declare a print 2 and then 1,
// since the inner a hides the outer one only until its END.
TEST_F(PlsqlBlocks, DeclarationsAndControlFlow)
{
    // The WHILE case goes 1, 3, 9, 27, 81, 243 and stops because 243 is no longer below 100. In
    // the case with comments the newlines inside the literal matter: each ends a -- comment, and
    // without them the rest of the block would be commented out. Its result is (1 + 2) * 2 = 6.
    Expect({
        {"DECLARE v NUMBER := 10; BEGIN v := v * 2; DBMS_OUTPUT.PUT_LINE('v=' || v); END;", "v=20"},
        {"DECLARE n NUMBER := 15; BEGIN\n IF n < 10 THEN DBMS_OUTPUT.PUT_LINE('small');\n ELSIF n < 20 THEN "
         "DBMS_OUTPUT.PUT_LINE('medium');\n ELSE DBMS_OUTPUT.PUT_LINE('large'); END IF;\nEND;",
         "medium"},
        {"DECLARE g CHAR(1) := 'B'; BEGIN CASE g WHEN 'A' THEN DBMS_OUTPUT.PUT_LINE('Excellent'); WHEN 'B' THEN "
         "DBMS_OUTPUT.PUT_LINE('Very Good'); ELSE DBMS_OUTPUT.PUT_LINE('No such grade'); END CASE; END;",
         "Very Good"},
        {"DECLARE x NUMBER := 0; BEGIN LOOP x := x + 1; EXIT WHEN x >= 3; END LOOP; DBMS_OUTPUT.PUT_LINE(x); END;",
         "3"},
        {"DECLARE x NUMBER := 1; BEGIN WHILE x < 100 LOOP x := x * 3; END LOOP; DBMS_OUTPUT.PUT_LINE(x); END;",
         "243"},
        {"BEGIN FOR i IN 1..3 LOOP DBMS_OUTPUT.PUT_LINE(i); END LOOP; END;", "1|2|3"},
        {"BEGIN FOR i IN REVERSE 1..3 LOOP DBMS_OUTPUT.PUT_LINE(i); END LOOP; END;", "3|2|1"},
        {"DECLARE s VARCHAR2(100); BEGIN FOR r IN (SELECT s FROM t ORDER BY n) LOOP s := s || r.s || ','; END LOOP; "
         "DBMS_OUTPUT.PUT_LINE(s); END;",
         "one,two,three,"},
        {"DECLARE v t.v%TYPE; r t%ROWTYPE; BEGIN SELECT v INTO v FROM t WHERE n = 2; SELECT * INTO r FROM t WHERE n = 3; "
         "DBMS_OUTPUT.PUT_LINE(v || ' ' || r.s); END;",
         "20 three"},
        {"DECLARE TYPE pair IS RECORD (a NUMBER, b VARCHAR2(10)); p pair; BEGIN p.a := 7; p.b := 'x'; "
         "DBMS_OUTPUT.PUT_LINE(p.b || p.a); END;",
         "x7"},
        {"DECLARE FUNCTION sq(x NUMBER) RETURN NUMBER IS BEGIN RETURN x * x; END; PROCEDURE say(m VARCHAR2) IS BEGIN "
         "DBMS_OUTPUT.PUT_LINE('>' || m); END; BEGIN say(sq(4)); END;",
         ">16"},
        {"DECLARE v NUMBER := 1 -- one\n + 2; /* the sum\n of both */ BEGIN v := v -- twice\n * 2;\n"
         "DBMS_OUTPUT.PUT_LINE(v); END;",
         "6"},
        {"DECLARE total NUMBER := 0; PROCEDURE add(x NUMBER) IS BEGIN total := total + x; END; "
         "FUNCTION twice RETURN NUMBER IS BEGIN RETURN total * 2; END; BEGIN add(1); add(x => 2); "
         "DBMS_OUTPUT.PUT_LINE(total || ' ' || twice); END;",
         "3 6"},
        {"BEGIN <<outer>> DECLARE a NUMBER := 1; BEGIN DECLARE a NUMBER := 2; BEGIN DBMS_OUTPUT.PUT_LINE(a); END; "
         "DBMS_OUTPUT.PUT_LINE(a); END; END;",
         "2|1"},
    });
}

// Covers explicit cursors, cursor FOR loops, ref cursors, the implicit SQL cursor and dynamic SQL.
// A DELETE that matches no row is no error; it only sets SQL%NOTFOUND, whereas a SELECT INTO
// without a row raises an exception.
TEST_F(PlsqlBlocks, CursorsAndRowCounts)
{
    // In the first case EXIT WHEN has to stand between FETCH and the print: the fetch that finds
    // no row leaves v as it was, so 'three' would be printed twice. c%ROWCOUNT counts the rows
    // fetched so far, hence 1:two although n is 2 there. The t2 case needs EXECUTE IMMEDIATE for
    // each statement, as a static INSERT into t2 would not compile while the table does not exist
    // yet.
    Expect({
        {"DECLARE CURSOR c(p_min NUMBER) IS SELECT s FROM t WHERE n >= p_min ORDER BY n; v VARCHAR2(20); BEGIN\n"
         " DBMS_OUTPUT.PUT_LINE(CASE WHEN c%ISOPEN THEN 'open' ELSE 'closed' END);\n OPEN c(2);\n LOOP FETCH c INTO v; "
         "EXIT WHEN c%NOTFOUND; DBMS_OUTPUT.PUT_LINE(c%ROWCOUNT || ':' || v); END LOOP;\n CLOSE c;\nEND;",
         "closed|1:two|2:three"},
        {"DECLARE CURSOR c IS SELECT n FROM t ORDER BY n DESC; BEGIN FOR r IN c LOOP DBMS_OUTPUT.PUT_LINE(r.n); END "
         "LOOP; END;",
         "3|2|1"},
        {"BEGIN UPDATE t SET v = v WHERE n > 1; DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); DELETE FROM t WHERE n = 99; "
         "IF SQL%NOTFOUND THEN DBMS_OUTPUT.PUT_LINE('none'); END IF; ROLLBACK; END;",
         "2|none"},
        {"DECLARE c SYS_REFCURSOR; v NUMBER; BEGIN OPEN c FOR SELECT v FROM t WHERE n = 1; FETCH c INTO v; CLOSE c; "
         "DBMS_OUTPUT.PUT_LINE(v); END;",
         "10"},
        {"DECLARE n NUMBER; BEGIN EXECUTE IMMEDIATE 'SELECT COUNT(*) FROM t WHERE n > :1' INTO n USING 1; "
         "DBMS_OUTPUT.PUT_LINE(n); END;",
         "2"},
        {"DECLARE n NUMBER; BEGIN EXECUTE IMMEDIATE 'CREATE TABLE t2 (x NUMBER)'; EXECUTE IMMEDIATE "
         "'INSERT INTO t2 VALUES (:v)' USING 42; EXECUTE IMMEDIATE 'SELECT x FROM t2' INTO n; "
         "EXECUTE IMMEDIATE 'DROP TABLE t2'; "
         "DBMS_OUTPUT.PUT_LINE(n); END;",
         "42"},
    });
}

// SQLCODE is the negative error number, with two exceptions seen here: NO_DATA_FOUND gives 100
// rather than -1403, and a user's own exception without EXCEPTION_INIT gives 1.
TEST_F(PlsqlBlocks, HandlersSeeOraclesCodesAndMessages)
{
    Expect({
        {"DECLARE v NUMBER; BEGIN SELECT v INTO v FROM t WHERE n = 99; EXCEPTION WHEN NO_DATA_FOUND THEN "
         "DBMS_OUTPUT.PUT_LINE('none ' || SQLCODE); END;",
         "none 100"},
        {"DECLARE v NUMBER; BEGIN SELECT v INTO v FROM t; EXCEPTION WHEN TOO_MANY_ROWS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-01422: exact fetch returns more than requested number of rows"},
        {"DECLARE x NUMBER := 0; BEGIN x := 1 / x; EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' "
         "|| SQLERRM); END;",
         "-1476 ORA-01476: divisor is equal to zero"},
        {"DECLARE e EXCEPTION; BEGIN RAISE e; EXCEPTION WHEN e THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); "
         "END;",
         "1 User-Defined Exception"},
        {"DECLARE low EXCEPTION; PRAGMA EXCEPTION_INIT(low, -20001); BEGIN RAISE_APPLICATION_ERROR(-20001, 'Salary "
         "too low'); EXCEPTION WHEN low THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-20001: Salary too low"},
        {"BEGIN BEGIN RAISE NO_DATA_FOUND; EXCEPTION WHEN TOO_MANY_ROWS THEN DBMS_OUTPUT.PUT_LINE('wrong'); END; "
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('outer ' || SQLCODE); END;",
         "outer 100"},
        {"BEGIN RAISE_APPLICATION_ERROR(-20500, 'x'); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-20500"},
    });
}

TEST_F(PlsqlBlocks, UnhandledErrorsEndWithTheStackAtTheUsersLines)
{
    struct Case {
        const char* block;
        const char* error;
    } cases[] = {
        {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'Salary too low'); END;",
         "ORA-20001: Salary too low\nORA-06512: at line 1"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  SELECT v INTO v FROM t WHERE n = 99;\nEND;",
         "ORA-01403: no data found\nORA-06512: at line 4"},
        {"DECLARE\n  e EXCEPTION;\nBEGIN\n  NULL;\n  RAISE e;\nEND;",
         "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-06512: at line 5"},
        {"BEGIN\n  RAISE_APPLICATION_ERROR(-1, 'x');\nEND;",
         "ORA-21000: error number argument to raise_application_error of -1 is out of range\nORA-06512: at line 2"},
    };
    // The whole text is compared, so an extra or missing ORA-06512 line fails the case too.
    for (const auto& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
    // The session goes on after a failed block.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM t"), "3");
}

TEST_F(PlsqlBlocks, SyntaxErrorsArePls00103AtTheLineAndColumn)
{
    struct Case {
        const char* block;
        const char* start;  // the error's first lines
    } cases[] = {
        {"DECLARE\n  x NUMBER;\nBEGIN\n  x := 1\nEND;",
         "ORA-06550: line 5, column 1:\nPLS-00103: Encountered the symbol \"END\" when expecting one of the following:"},
        {"BEGIN\n  IF 1 = 1 THEN\n    NULL;\n  END;\nEND;",
         "ORA-06550: line 4, column 6:\nPLS-00103: Encountered the symbol \";\" when expecting one of the following:"},
        {"DECLARE x NUMBER := 2; BEGIN\n  IF x > 1\n    NULL;\n  END IF;\nEND;",
         "ORA-06550: line 3, column 5:\nPLS-00103: Encountered the symbol \"NULL\" when expecting one of the following:"},
        {"BEGIN\n  NULL;", "ORA-06550: line 2, column 8:\nPLS-00103: Encountered the symbol \"end-of-file\" when "
                           "expecting one of the following:"},
    };
    for (const auto& c : cases) {
        std::string e = client_->Run(c.block);
        // Only the start is compared, because the list of symbols the parser would have accepted
        // follows it. An error shorter than start, or an empty one from a block that ran, is
        // returned whole by substr and simply fails the comparison.
        EXPECT_EQ(e.substr(0, std::string(c.start).size()), c.start) << c.block << "\n" << e;
    }
}

// Each error comes as two entries: first the cause at the name in question, then the ignored
// statement at its own start. For the DELETE these are column 15, where the table name begins, and
// column 3. Names are reported in upper case, as unquoted identifiers are folded. The last check
// cuts at 31 characters: the position line, its newline and the first letter of the message.
TEST_F(PlsqlBlocks, SemanticErrorsAreFoundBeforeTheBlockRuns)
{
    struct Case {
        const char* block;
        const char* error;
    } cases[] = {
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE('ran');\n  DELETE FROM no_such_table;\nEND;",
         "ORA-06550: line 3, column 15:\nPL/SQL: ORA-00942: table or view does not exist\n"
         "ORA-06550: line 3, column 3:\nPL/SQL: SQL Statement ignored"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  DBMS_OUTPUT.PUT_LINE('ran');\n  SELECT nope INTO v FROM t WHERE n = 1;\nEND;",
         "ORA-06550: line 5, column 10:\nPL/SQL: ORA-00904: \"NOPE\": invalid identifier\n"
         "ORA-06550: line 5, column 3:\nPL/SQL: SQL Statement ignored"},
        // An assignment to a name declared nowhere.
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE('ran');\n  undeclared_x := 1;\nEND;",
         "ORA-06550: line 3, column 3:\nPLS-00201: identifier 'UNDECLARED_X' must be declared\n"
         "ORA-06550: line 3, column 3:\nPL/SQL: Statement ignored"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  DBMS_OUTPUT.PUT_LINE('ran');\n  v := no_such_fn(1);\nEND;",
         "ORA-06550: line 5, column 8:\nPLS-00201: identifier 'NO_SUCH_FN' must be declared\n"
         "ORA-06550: line 5, column 3:\nPL/SQL: Statement ignored"},
    };
    for (const auto& c : cases) {
        // Takes away whatever earlier blocks printed, so that the check after Run sees the output
        // of this block alone. Each block prints 'ran' ahead of its faulty statement, which would
        // show up if execution had started.
        client_->Output();
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
        // Nothing ran: a block with errors is never executed.
        EXPECT_EQ(client_->Output(), "") << c.block;
    }
    // An exception handler of the block cannot catch its compile errors.
    EXPECT_EQ(client_->Run("BEGIN\n  DELETE FROM no_such_table;\nEXCEPTION WHEN OTHERS THEN NULL;\nEND;")
                  .substr(0, 31),
              "ORA-06550: line 2, column 15:\nP");
}

// Unlike the other tests this one uses the OCILIB statement directly, since Run takes only the
// text of a block and has no way to pass host variables.
TEST_F(PlsqlBlocks, BindsAreInAndOutValuesOfTheBlock)
{
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    int a = 20, r = 0;
    wchar_t text[64] = L"ab";
    // The placeholder :s occurs twice in the block but is one variable, as binding here goes by
    // name. It is read and written by the same assignment, so its buffer serves as input and
    // output.
    ASSERT_TRUE(OCI_Prepare(st, L"DECLARE v NUMBER := :a; BEGIN\n  :r := v * 2 + 1;\n  :s := :s || 'c';\nEND;"));
    // Binding hands over the address, not the present value. The variables must stay alive until
    // the last execute, and a value set between two executes is picked up without binding again.
    ASSERT_TRUE(OCI_BindInt(st, L":a", &a));
    ASSERT_TRUE(OCI_BindInt(st, L":r", &r));
    // The length excludes the terminator, so 63 is the most that the array of 64 can hold.
    ASSERT_TRUE(OCI_BindString(st, L":s", text, 63));
    ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    // 20 * 2 + 1 = 41, which also shows that the integer bound as :a reached the declaration
    // section before the body ran.
    EXPECT_EQ(r, 41);
    EXPECT_EQ(ocilib::Narrow(text), "abc");
    // The block only reads :a, so the host variable comes back unchanged.
    EXPECT_EQ(a, 20);
    // Run again with other values: the same block, a new result.
    a = 5;
    // No new prepare or bind comes before this: the second execute reads a as 5 and writes 5 * 2 +
    // 1 = 11 over the earlier 41.
    ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    EXPECT_EQ(r, 11);
    OCI_StatementFree(st);
}

// USING arguments go to a dynamic block by position, and the mode written before each one (IN by
// default, OUT, IN OUT) decides whether a value travels in, out or both ways.
TEST_F(PlsqlBlocks, DynamicBlocksBindByPositionAndHandOutValuesBack)
{
    // The helper procedures are created with ASSERT_EQ, since the cases below call them and would
    // otherwise fail with misleading errors.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE calc_stats(w NUMBER, x NUMBER, y NUMBER, z NUMBER) IS "
                           "BEGIN DBMS_OUTPUT.PUT_LINE(w + x + y + z); END;"),
              "");
    // One parameter of each mode, so a single call shows a value going in, one coming out and one
    // changed in place: 41 gives b = 42, and 'hi' becomes 'hi!'.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE next_of(a IN NUMBER, b OUT NUMBER, c IN OUT VARCHAR2) IS "
                           "BEGIN b := a + 1; c := c || '!'; END;"),
              "");
    // Here the statement arrives as a parameter and the bind target is itself an OUT parameter, so
    // the value has to pass through two levels to reach the caller: the block's :s, then r, then
    // v.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE run_dynamic(stmt VARCHAR2, r OUT NUMBER) IS "
                           "BEGIN EXECUTE IMMEDIATE stmt USING OUT r; END;"),
              "");
    // In the calc_stats case :x stands three times and :y once, yet USING has two arguments: a = 4
    // fills w, x and z, b = 7 fills y, and the sum is 19. A plain SQL statement would instead need
    // an argument for each occurrence. Quotes inside a dynamic text are doubled, as it is a PL/SQL
    // string within the block.
    Expect({
        {"DECLARE v NUMBER; BEGIN EXECUTE IMMEDIATE 'BEGIN :x := 42; END;' USING OUT v; DBMS_OUTPUT.PUT_LINE(v); END;",
         "42"},
        // One argument per distinct placeholder name (the reference's calc_stats example).
        {"DECLARE a NUMBER := 4; b NUMBER := 7; plsql_block VARCHAR2(100); BEGIN\n"
         "  plsql_block := 'BEGIN calc_stats(:x, :x, :y, :x); END;';\n"
         "  EXECUTE IMMEDIATE plsql_block USING a, b;\nEND;",
         "19"},
        {"DECLARE v NUMBER := 5; BEGIN EXECUTE IMMEDIATE 'BEGIN :x := :x * 2; END;' USING IN OUT v; "
         "DBMS_OUTPUT.PUT_LINE(v); END;",
         "10"},
        {"DECLARE b NUMBER; c VARCHAR2(10) := 'hi'; BEGIN EXECUTE IMMEDIATE 'BEGIN next_of(:a, :b, :c); END;' "
         "USING 41, OUT b, IN OUT c; DBMS_OUTPUT.PUT_LINE(b || ' ' || c); END;",
         "42 hi!"},
        // IN arguments keep their values whatever the block does with its own.
        {"DECLARE a NUMBER := 1; b NUMBER; BEGIN EXECUTE IMMEDIATE 'DECLARE n NUMBER := :a; BEGIN :r := n * 9; END;' "
         "USING a, OUT b; DBMS_OUTPUT.PUT_LINE(a || ' ' || b); END;",
         "1 9"},
        {"DECLARE v NUMBER; BEGIN run_dynamic('BEGIN SELECT SUM(v) INTO :s FROM t; END;', v); "
         "DBMS_OUTPUT.PUT_LINE(v); END;",
         "60"},
        // A statement held in a variable that is not a block is still SQL.
        {"DECLARE s VARCHAR2(100) := 'UPDATE t SET v = v WHERE n > :1'; BEGIN EXECUTE IMMEDIATE s USING 1; "
         "DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); ROLLBACK; END;",
         "2"},
        // Errors of the block reach the caller's handlers with Oracle's codes.
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN RAISE_APPLICATION_ERROR(-20001, ''boom''); END;'; EXCEPTION WHEN OTHERS "
         "THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-20001 ORA-20001: boom"},
    });
    struct Case {
        const char* block;
        const char* error;
    } cases[] = {
        {"BEGIN\n  EXECUTE IMMEDIATE 'BEGIN\n RAISE_APPLICATION_ERROR(-20001, ''boom''); END;';\nEND;",
         "ORA-20001: boom\nORA-06512: at line 2\nORA-06512: at line 2"},
        {"DECLARE v NUMBER; BEGIN EXECUTE IMMEDIATE 'BEGIN :a := :b; END;' USING OUT v; END;",
         "ORA-01008: not all variables bound\nORA-06512: at line 1"},
        {"DECLARE v NUMBER; BEGIN EXECUTE IMMEDIATE 'BEGIN :a := 1; END;' USING OUT v, 2; END;",
         "ORA-01006: bind variable does not exist\nORA-06512: at line 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
}

// The job's text is a whole block with its own DECLARE, kept as a string and run by DBMS_JOB
// rather than sent by the client.
TEST_F(PlsqlBlocks, AJobsDeclareBlockRunsThroughTheServersTranslator)
{
    ASSERT_EQ(client_->Run("CREATE TABLE job_out (x NUMBER)"), "");
    // SUBMIT returns the job number in j, and RUN uses it to execute the job at once in this
    // session. The start date a day ahead keeps the job queue from running it meanwhile, and the
    // NULL interval means that it does not repeat.
    EXPECT_EQ(client_->Run("DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, 'DECLARE n NUMBER := 6; BEGIN "
                           "INSERT INTO job_out VALUES (n * 7); END;', SYSDATE + 1, NULL); DBMS_JOB.RUN(j); END;"),
              "");
    // The job's block inserts 6 * 7. Rows joins rows with a bar, so a plain 42 also proves that
    // the job ran exactly once.
    EXPECT_EQ(client_->Rows("SELECT x FROM job_out"), "42");
    EXPECT_EQ(client_->Run("DROP TABLE job_out"), "");
}

}  // namespace

namespace {

// Nested tables and varrays must be initialised by a constructor, even an empty one such as v3(),
// before EXTEND or an element assignment. An index-by table needs neither, and BULK COLLECT
// creates the collection it fills.
TEST_F(PlsqlBlocks, CollectionsBulkCollectAndForall)
{
    // With LIMIT 2 the three rows come as batches of two and one. c%NOTFOUND is already true after
    // the short batch, so EXIT must follow the inner loop or 3three would be lost. EXISTS(3) after
    // TRIM is false rather than an error, so '3?' is not printed. The FORALL case adds 1 to the
    // rows with n 1 and 3, turning the sum 60 into 62, before it rolls back.
    Expect({
        {"DECLARE TYPE num_tab IS TABLE OF NUMBER INDEX BY PLS_INTEGER; t num_tab; BEGIN t(1) := 10; t(2) := 20; "
         "DBMS_OUTPUT.PUT_LINE(t.COUNT || ' ' || t(2) || ' ' || t.FIRST || '-' || t.LAST); END;",
         "2 20 1-2"},
        {"DECLARE TYPE names_t IS TABLE OF VARCHAR2(10); n names_t := names_t('a', 'b'); BEGIN n.EXTEND; "
         "n(n.LAST) := 'c'; FOR i IN 1..n.COUNT LOOP DBMS_OUTPUT.PUT_LINE(i || n(i)); END LOOP; n.TRIM; "
         "DBMS_OUTPUT.PUT_LINE(n.COUNT); IF n.EXISTS(3) THEN DBMS_OUTPUT.PUT_LINE('3?'); END IF; END;",
         "1a|2b|3c|2"},
        {"DECLARE TYPE v3 IS VARRAY(3) OF NUMBER; v v3 := v3(); BEGIN v.EXTEND(2); v(1) := 5; "
         "DBMS_OUTPUT.PUT_LINE(v.COUNT || ':' || v(1) || ':' || NVL(v(2), -1)); END;",
         "2:5:-1"},
        {"DECLARE TYPE s_t IS TABLE OF VARCHAR2(20); s s_t; BEGIN SELECT s BULK COLLECT INTO s FROM t ORDER BY n; "
         "DBMS_OUTPUT.PUT_LINE(s.COUNT || s(3)); END;",
         "3three"},
        {"DECLARE CURSOR c IS SELECT n, s FROM t ORDER BY n; TYPE n_t IS TABLE OF NUMBER; TYPE s_t IS TABLE OF "
         "VARCHAR2(20); ns n_t; ss s_t; BEGIN OPEN c; LOOP FETCH c BULK COLLECT INTO ns, ss LIMIT 2; "
         "FOR i IN 1..ns.COUNT LOOP DBMS_OUTPUT.PUT_LINE(ns(i) || ss(i)); END LOOP; EXIT WHEN c%NOTFOUND; END LOOP; "
         "DBMS_OUTPUT.PUT_LINE(c%ROWCOUNT); CLOSE c; END;",
         "1one|2two|3three|3"},
        {"DECLARE TYPE r_t IS TABLE OF t%ROWTYPE; rs r_t; c SYS_REFCURSOR; BEGIN OPEN c FOR SELECT * FROM t "
         "ORDER BY n DESC; FETCH c BULK COLLECT INTO rs; CLOSE c; DBMS_OUTPUT.PUT_LINE(rs.COUNT || rs(1).s); END;",
         "3three"},
        {"DECLARE TYPE ids_t IS TABLE OF NUMBER; ids ids_t := ids_t(1, 3); total NUMBER; BEGIN\n"
         "  FORALL i IN 1..ids.COUNT UPDATE t SET v = v + 1 WHERE n = ids(i);\n"
         "  SELECT SUM(v) INTO total FROM t; DBMS_OUTPUT.PUT_LINE(total); ROLLBACK; END;",
         "62"},
    });
}

}  // namespace

namespace {

// Covers implicit conversion between numbers and strings, null handling, conditions and the common
// built-in functions inside a block, where no SQL statement need be involved.
TEST_F(PlsqlBlocks, EverydayExpressionsConvertAsOracleDoes)
{
    // Division binds tighter than ||, so 'n=' || v / 2 joins 3.5 to the text. Joining NULL adds
    // nothing, which leaves s as 'x' with length 1 and prints x1. The last total is 10 * 1 + 20 *
    // 2 + 30 * 3 = 140; the FM in its format drops the leading blanks, and no group separator
    // shows below a thousand.
    Expect({
        {"DECLARE d DATE := TO_DATE('2024-03-15', 'YYYY-MM-DD'); BEGIN DBMS_OUTPUT.PUT_LINE(TO_CHAR(d, 'YYYY') || "
         "'/' || TO_CHAR(ADD_MONTHS(d, 1), 'MM')); END;",
         "2024/04"},
        {"DECLARE v NUMBER := 7; s VARCHAR2(30); BEGIN s := 'n=' || v / 2; DBMS_OUTPUT.PUT_LINE(s); "
         "DBMS_OUTPUT.PUT_LINE(v / 2); END;",
         "n=3.5|3.5"},
        {"DECLARE s VARCHAR2(10); BEGIN IF s IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); END IF; "
         "s := NVL(s, 'x') || NULL; DBMS_OUTPUT.PUT_LINE(s || LENGTH(s)); END;",
         "null|x1"},
        {"DECLARE d DATE := SYSDATE; BEGIN IF CASE WHEN d - 1 < d THEN 1 END = 1 AND d IS NOT NULL "
         "AND 2 BETWEEN 1 AND 3 AND 'a' IN ('a', 'b') AND NOT (1 > 2) THEN DBMS_OUTPUT.PUT_LINE('yes'); END IF; END;",
         "yes"},
        {"DECLARE b BOOLEAN := FALSE; n PLS_INTEGER := 3; BEGIN IF NOT b AND n > 2 THEN "
         "DBMS_OUTPUT.PUT_LINE('ok ' || MOD(n, 2)); END IF; END;",
         "ok 1"},
        {"DECLARE CURSOR c IS SELECT s FROM t WHERE n = 2; v VARCHAR2(20); BEGIN OPEN c; FETCH c INTO v; "
         "IF c%FOUND THEN DBMS_OUTPUT.PUT_LINE(UPPER(v)); END IF; CLOSE c; END;",
         "TWO"},
        {"DECLARE total NUMBER := 0; BEGIN FOR r IN (SELECT n, v FROM t) LOOP total := total + r.v * r.n; END LOOP; "
         "DBMS_OUTPUT.PUT_LINE(TO_CHAR(total, 'FM999,999.00')); END;",
         "140.00"},
    });
}

}  // namespace
