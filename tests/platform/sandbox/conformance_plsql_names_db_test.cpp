// How PL/SQL resolves names inside its SQL and inside object types, with
// the results Oracle's PL/SQL language reference documents: a bare name in
// SQL is a column first, then a function without arguments; collection
// elements and record fields are values in SQL; objects without a MAP or
// ORDER method cannot be sorted (ORA-22950); methods call one another bare
// on SELF; user types keep their names even where the server has a type of
// the same name.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

// A string literal can't be a template argument, but a named constexpr array at namespace scope
// can, so the user name is held here and passed to the suite below.
constexpr char kUser[] = "VZ_PLSQL_NAMES";
// Adds no setup of its own: each test creates the units it needs through the inherited client_.
// The expected results count on t holding n = 1, 2, 3 with s = 'one', 'two', 'three', so a test
// that writes to t must roll back or delete its rows before the next case reads it.
class PlsqlNames : public plsqltest::SampleTableSuite<kUser> {};

// The functions two and s are chosen against the columns of t: two matches no column, s matches
// one. The last check compares only the start of the error, and its column 32 is where
// nothing_here begins in the one-line block, so rewording that block moves the number.
TEST_F(PlsqlNames, BareNamesInSqlAreColumnsFirstThenFunctions)
{
    // Order matters: two exists before count_upto uses it bare in a WHERE clause, and the
    // specification of rates comes before its body. ASSERT stops at the first unit that fails,
    // since the cases below would otherwise report errors that only follow from it.
    for (const char* unit : {
             "CREATE OR REPLACE FUNCTION two RETURN NUMBER IS BEGIN RETURN 2; END;",
             "CREATE OR REPLACE FUNCTION s RETURN VARCHAR2 IS BEGIN RETURN 'function s'; END;",
             "CREATE OR REPLACE PACKAGE rates IS FUNCTION base RETURN NUMBER; END;",
             "CREATE OR REPLACE PACKAGE BODY rates IS FUNCTION base RETURN NUMBER IS BEGIN RETURN 7; END; END;",
             "CREATE OR REPLACE PROCEDURE count_upto IS c NUMBER; BEGIN\n"
             "  SELECT COUNT(*) INTO c FROM t WHERE n <= two;\n"
             "  DBMS_OUTPUT.PUT_LINE(c);\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(unit), "") << unit;
    // Each pair is a block and its output, with "|" between lines. The cursor adds two to n = 1,
    // 2, 3 and gives 3|4|5. In the INSERT case the new row is (7, 'function s', 2), the UPDATE
    // makes its v 2 * 100 = 200, and the ROLLBACK takes the row out of t again.
    Expect({
        {"DECLARE x NUMBER; BEGIN SELECT two INTO x FROM dual; DBMS_OUTPUT.PUT_LINE(x); END;", "2"},
        {"DECLARE x VARCHAR2(20); BEGIN SELECT s INTO x FROM t WHERE n = two; DBMS_OUTPUT.PUT_LINE(x); END;", "two"},
        // The column s of t wins; without a table that has one, the function.
        {"DECLARE x VARCHAR2(20); BEGIN SELECT s INTO x FROM t WHERE n = 1; DBMS_OUTPUT.PUT_LINE(x); END;", "one"},
        {"DECLARE x VARCHAR2(20); BEGIN SELECT s INTO x FROM dual; DBMS_OUTPUT.PUT_LINE(x); END;", "function s"},
        // A subquery's column of that name wins too.
        {"DECLARE x VARCHAR2(20); BEGIN SELECT s INTO x FROM (SELECT 'inner' s FROM dual); "
         "DBMS_OUTPUT.PUT_LINE(x); END;",
         "inner"},
        {"BEGIN count_upto; END;", "2"},
        {"DECLARE CURSOR c IS SELECT n + two AS k FROM t ORDER BY n; BEGIN FOR r IN c LOOP "
         "DBMS_OUTPUT.PUT_LINE(r.k); END LOOP; END;",
         "3|4|5"},
        // INSERT's values see no table's columns: s is the function there.
        {"BEGIN INSERT INTO t VALUES (rates.base, s, two); UPDATE t SET v = two * 100 WHERE n = rates.base; "
         "FOR r IN (SELECT s, v FROM t WHERE n = 7) LOOP DBMS_OUTPUT.PUT_LINE(r.s || ' ' || r.v); END LOOP; "
         "ROLLBACK; END;",
         "function s 200"},
    });
    // A name that is neither stays an unknown column.
    EXPECT_EQ(client_->Run("DECLARE x NUMBER; BEGIN SELECT nothing_here INTO x FROM dual; END;")
                  .rfind("ORA-06550: line 1, column 32:\nPL/SQL: ORA-00904: \"NOTHING_HERE\": invalid identifier", 0),
              0u);
}

// In SQL text ids(i) looks just like a function call, and rows_(2).n like a field of a call's
// result. Both have to be resolved against the block's variables, and their values handed to the
// statement.
TEST_F(PlsqlNames, CollectionElementsAndRecordFieldsAreValuesInSql)
{
    // An index-by type cannot be created on its own in the schema, so a package holds it. The
    // procedure and its caller must both name keys.list, because two separately declared
    // collection types are different types even with the same definition.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE keys IS TYPE list IS TABLE OF NUMBER INDEX BY PLS_INTEGER; END;"),
              "");
    // A nested table type of the schema, for the last case: ns is declared with it and needs no
    // TYPE in the block.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE numl AS TABLE OF NUMBER"), "");
    // The loop runs from 1 to p.COUNT, so callers must fill the indexes from 1 without gaps;
    // reading a missing one would raise NO_DATA_FOUND. With l(1) = 2 and l(2) = 1 it prints two,
    // then one, which shows that index order decides and not the order of rows in t.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE names_of(p keys.list) IS x VARCHAR2(10); BEGIN\n"
                           "  FOR i IN 1 .. p.COUNT LOOP\n"
                           "    SELECT s INTO x FROM t WHERE n = p(i);\n"
                           "    DBMS_OUTPUT.PUT_LINE(x);\n"
                           "  END LOOP;\n"
                           "END;"),
              "");
    // In the first case, i = 2 has ids(i) = 3: the row (53, 'copy', 3) is inserted, its v becomes
    // 3 * 2 = 6, and DELETE returns that 6 into x over the earlier 30, giving "three 6". The
    // DELETE also restores t for the later cases, as there is no ROLLBACK. In the last case
    // ns.LAST is 3 and ns(3) is 2, hence "two".
    Expect({
        {"DECLARE TYPE aa IS TABLE OF NUMBER INDEX BY BINARY_INTEGER; ids aa; x NUMBER; y VARCHAR2(10); BEGIN\n"
         "  ids(1) := 1; ids(2) := 3;\n"
         "  FOR i IN 1 .. 2 LOOP\n"
         "    SELECT ids(i) * 10 INTO x FROM dual;\n"
         "    INSERT INTO t VALUES (ids(i) + 50, 'copy', ids(i));\n"
         "    SELECT s INTO y FROM t WHERE n = ids(i);\n"
         "    UPDATE t SET v = ids(i) * 2 WHERE n = ids(i) + 50;\n"
         "    DELETE FROM t WHERE n = ids(i) + 50 RETURNING v INTO x;\n"
         "    DBMS_OUTPUT.PUT_LINE(y || ' ' || x);\n"
         "  END LOOP;\n"
         "END;",
         "one 2|three 6"},
        {"DECLARE TYPE nt IS TABLE OF t%ROWTYPE; rows_ nt; x VARCHAR2(10); BEGIN\n"
         "  SELECT * BULK COLLECT INTO rows_ FROM t ORDER BY n;\n"
         "  SELECT s INTO x FROM t WHERE n = rows_(2).n;\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "  SELECT rows_(3).s || '!' INTO x FROM dual;\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "END;",
         "two|three!"},
        {"DECLARE TYPE va IS VARRAY(3) OF VARCHAR2(10); w va := va('a', 'b'); TYPE aa IS TABLE OF VARCHAR2(10) "
         "INDEX BY VARCHAR2(10); m aa; r t%ROWTYPE; x VARCHAR2(10); BEGIN\n"
         "  m('k') := 'kv'; r.n := 3;\n"
         "  SELECT w(2) || m('k') INTO x FROM dual;\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "  SELECT s INTO x FROM t WHERE n = r.n;\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "END;",
         "bkv|three"},
        // A parameter of another package's index-by type.
        {"DECLARE l keys.list; BEGIN l(1) := 2; l(2) := 1; names_of(l); END;", "two|one"},
        // A collection type of the schema has its methods too.
        {"DECLARE ns numl := numl(3, 1, 2); x VARCHAR2(10); k PLS_INTEGER; BEGIN\n"
         "  k := ns.LAST;\n"
         "  SELECT s INTO x FROM t WHERE n = ns(k);\n"
         "  DBMS_OUTPUT.PUT_LINE(ns.COUNT || ' ' || ns.FIRST || ' ' || ns.NEXT(1) || ' ' || x);\n"
         "  IF ns.EXISTS(3) AND NOT ns.EXISTS(4) THEN DBMS_OUTPUT.PUT_LINE('3 of 3'); END IF;\n"
         "END;",
         "3 1 2 two|3 of 3"},
    });
}

// Sorting needs an order between objects, while equality needs only their attributes, so the same
// column must fail in one kind of query and work in the other.
TEST_F(PlsqlNames, ObjectsWithoutMapOrOrderCannotBeSorted)
{
    // Rows 1 and 3 hold equal objects and row 2 a different one. The equality checks below rely on
    // this: the self-join pairs 1 with 3 and leaves 2 out.
    for (const char* statement : {
             "CREATE OR REPLACE TYPE pos AS OBJECT (x NUMBER, y NUMBER)",
             "CREATE TABLE marks (id NUMBER, at pos)",
             "INSERT INTO marks VALUES (1, pos(2, 1))",
             "INSERT INTO marks VALUES (2, pos(1, 5))",
             "INSERT INTO marks VALUES (3, pos(2, 1))",
         })
        ASSERT_EQ(client_->Run(statement), "") << statement;
    // DISTINCT, GROUP BY and UNION have no ORDER BY but must bring equal objects together, so they
    // are refused with the same error. Rows hands back the error text in place of rows, which lets
    // one comparison serve here.
    for (const char* query : {
             "SELECT id FROM marks ORDER BY at",
             "SELECT DISTINCT at FROM marks",
             "SELECT COUNT(*) FROM marks GROUP BY at",
             "SELECT at FROM marks UNION SELECT at FROM marks",
         })
        EXPECT_EQ(client_->Rows(query), "ORA-22950: cannot ORDER objects without MAP or ORDER method") << query;
    // Equality still compares attribute by attribute.
    EXPECT_EQ(client_->Rows("SELECT m.id FROM marks m, marks o WHERE m.at = o.at AND m.id <> o.id ORDER BY 1"), "1|3");
    // Only row 2 differs from pos(2, 1), having x = 1 and y = 5.
    EXPECT_EQ(client_->Rows("SELECT id FROM marks WHERE at <> pos(2, 1)"), "2");
    // IN needs equality only. The subquery gives pos(1, 5), which matches just the row it came
    // from.
    EXPECT_EQ(client_->Rows("SELECT id FROM marks WHERE at IN (SELECT at FROM marks WHERE id = 2)"), "2");
    // Unlike the UNION above, UNION ALL removes no duplicates and the select lists hold plain
    // numbers, so no object is compared: the count 3, then the constant 1.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM marks UNION ALL SELECT 1 FROM dual"), "3|1");
    // Statistics sample the values and sort them: that must not fail.
    EXPECT_EQ(client_->Run("ANALYZE TABLE marks COMPUTE STATISTICS"), "");
    // The ordering goes with the type.
    EXPECT_EQ(client_->Run("DROP TABLE marks PURGE"), "");
    // This has to follow the DROP TABLE: without FORCE, a type that a table column still uses
    // cannot be dropped.
    EXPECT_EQ(client_->Run("DROP TYPE pos"), "");
    // Plain CREATE, not CREATE OR REPLACE, so it succeeds only if the old pos is really gone. The
    // new type has a single attribute and shares nothing but the name.
    EXPECT_EQ(client_->Run("CREATE TYPE pos AS OBJECT (x NUMBER)"), "");
    EXPECT_EQ(client_->Run("DROP TYPE pos"), "");
}

TEST_F(PlsqlNames, MethodsCallOneAnotherBareOnSelf)
{
    // Made twice: the type made again drops its constructor with it.
    for (int round = 0; round < 2; ++round) {
        // In the second round this replaces a type that already has a body and a constructor. The
        // static function unit returns tile itself, so the type is named inside its own
        // declaration.
        ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE tile AS OBJECT (\n"
                               "  len NUMBER, wid NUMBER,\n"
                               "  MEMBER FUNCTION area RETURN NUMBER,\n"
                               "  MEMBER FUNCTION twice RETURN NUMBER,\n"
                               "  MEMBER FUNCTION plus(k NUMBER) RETURN NUMBER,\n"
                               "  MEMBER PROCEDURE grow(f NUMBER),\n"
                               "  MEMBER PROCEDURE grow_twice,\n"
                               "  STATIC FUNCTION unit RETURN tile,\n"
                               "  STATIC FUNCTION unit_area RETURN NUMBER\n"
                               ")"),
                  "");
        // twice calls area both with and without parentheses and comes to 2 * area: for a 2 by 3
        // tile, 6 * 2 + 6 - 6 = 12. grow_twice calls grow bare and then through SELF, and both
        // must change the same object. The static functions have no SELF, so unit_area takes its
        // object from unit().
        ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE BODY tile AS\n"
                               "  MEMBER FUNCTION area RETURN NUMBER IS BEGIN RETURN len * wid; END;\n"
                               "  MEMBER FUNCTION twice RETURN NUMBER IS BEGIN RETURN area * 2 + area() - area; END;\n"
                               "  MEMBER FUNCTION plus(k NUMBER) RETURN NUMBER IS x NUMBER; BEGIN\n"
                               "    x := twice;\n"
                               "    RETURN x + k;\n"
                               "  END;\n"
                               "  MEMBER PROCEDURE grow(f NUMBER) IS BEGIN len := len * f; END;\n"
                               "  MEMBER PROCEDURE grow_twice IS BEGIN grow(2); SELF.grow(3); END;\n"
                               "  STATIC FUNCTION unit RETURN tile IS BEGIN RETURN NEW tile(1, 1); END;\n"
                               "  STATIC FUNCTION unit_area RETURN NUMBER IS BEGIN RETURN unit().area(); END;\n"
                               "END;"),
                  "");
    }
    // Checks that the second round left both the type and its body compiled. The name is in upper
    // case because the dictionary stores unquoted names that way. If the check fails, the message
    // includes the compile errors from user_errors.
    EXPECT_EQ(client_->Rows("SELECT object_type || ' ' || status FROM user_objects WHERE object_name = 'TILE' "
                            "AND object_type LIKE 'TYPE%' ORDER BY object_type"),
              "TYPE VALID|TYPE BODY VALID")
        << client_->Rows("SELECT line || ':' || position || ' ' || text FROM user_errors WHERE name = 'TILE'");
    // A standalone function that returns a tile, so methods can also be called on the result of an
    // ordinary call. It is created after both rounds because it depends on the type.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION square(a NUMBER) RETURN tile IS BEGIN RETURN tile(a, a); END;"),
              "");
    // For tile(2, 3), twice is 12 and plus(1) is 13; grow_twice then makes len 2 * 2 * 3 = 12. The
    // second block adds 4 * 5 = 20 to square(2).plus(1), which is 4 * 2 + 1 = 9, giving 29.
    Expect({
        {"DECLARE r tile := tile(2, 3); BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(r.twice || ' ' || r.plus(1));\n"
         "  r.grow_twice;\n"
         "  DBMS_OUTPUT.PUT_LINE(r.len);\n"
         "  DBMS_OUTPUT.PUT_LINE(tile.unit_area || ' ' || tile.unit().area() || ' ' || square(3).area());\n"
         "END;",
         "12 13|12|1 1 9"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(tile(4, 5).area() + square(2).plus(1)); END;", "29"},
    });
}

TEST_F(PlsqlNames, UserTypesNamedLikeServerTypesAreTheUsers)
{
    // Types come before what uses them: point before path and wallet, money before doubled, circle
    // before shift. The names stand in every position a type can take here: attribute holder,
    // element type, column, parameter, return value and constructor.
    for (const char* statement : {
             "CREATE OR REPLACE TYPE money AS OBJECT (amount NUMBER, cur VARCHAR2(3))",
             "CREATE OR REPLACE TYPE point AS OBJECT (x NUMBER, y NUMBER, MEMBER FUNCTION norm RETURN NUMBER)",
             "CREATE OR REPLACE TYPE BODY point AS MEMBER FUNCTION norm RETURN NUMBER IS BEGIN RETURN x + y; END; END;",
             "CREATE OR REPLACE TYPE circle AS OBJECT (r NUMBER)",
             "CREATE OR REPLACE TYPE path AS TABLE OF point",
             "CREATE TABLE wallet (id NUMBER, m money, p point)",
             "INSERT INTO wallet VALUES (1, money(5, 'EUR'), point(1, 2))",
             "CREATE OR REPLACE FUNCTION doubled(m money) RETURN money IS BEGIN RETURN money(m.amount * 2, m.cur); END;",
             "CREATE OR REPLACE PROCEDURE shift(a IN OUT point, b OUT circle) IS BEGIN a.x := a.x + 1; "
             "b := circle(a.x); END;",
         })
        ASSERT_EQ(client_->Run(statement), "") << statement;
    // The variables m and p share their names with wallet's columns: in SELECT m INTO m the first
    // is the column and the second the variable, so 10USD becomes 5EUR. doubled then makes the
    // amount 10, and shift raises p.x from 1 to 2 and builds the circle from that new x.
    Expect({
        {"DECLARE m money := money(10, 'USD'); p point := point(3, 4); c circle := circle(2); "
         "pa path := path(point(1, 2), point(5, 6)); BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(m.amount || m.cur || ' ' || p.norm || ' ' || c.r || ' ' || pa(2).y);\n"
         "  SELECT m INTO m FROM wallet WHERE id = 1;\n"
         "  SELECT p INTO p FROM wallet WHERE id = 1;\n"
         "  DBMS_OUTPUT.PUT_LINE(m.amount || m.cur || ' ' || p.norm);\n"
         "  m := doubled(m);\n"
         "  shift(p, c);\n"
         "  DBMS_OUTPUT.PUT_LINE(m.amount || ' ' || p.x || ' ' || c.r);\n"
         "END;",
         "10USD 7 2 6|5EUR 3|10 2 2"},
    });
    // The block above changed only its own variables, so the stored row still gives EUR and 1 + 2
    // = 3. The alias w is required: Oracle reaches attributes and methods of an object column only
    // through a table alias.
    EXPECT_EQ(client_->Rows("SELECT w.m.cur || ' ' || w.p.norm() FROM wallet w"), "EUR 3");
}

}  // namespace
