// Nested tables and VARRAYs through the client layer, with the results
// Oracle's PL/SQL Language Reference documents ("Collection Methods",
// "Collection Exceptions", FORALL, records in DML): atomically NULL
// collections, DELETE(n) and the holes it leaves, EXTEND(n, i), TRIM
// counting deleted elements, FORALL over INDICES OF / VALUES OF with
// SQL%BULK_ROWCOUNT and SAVE EXCEPTIONS, package VARRAY limits, and
// UPDATE ... SET ROW.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_COLLECTIONS";
class PlsqlCollections : public plsqltest::SampleTableSuite<kUser> {};

// A declared nested table or VARRAY is atomically NULL until something is
// assigned; an empty constructor is not NULL. Only EXISTS may be applied to
// a NULL collection; everything else is COLLECTION_IS_NULL.
TEST_F(PlsqlCollections, DeclaredCollectionsAreAtomicallyNull)
{
    const std::string handler =
        " EXCEPTION WHEN COLLECTION_IS_NULL THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;";
    const std::string is_null = "-6531 ORA-06531: Reference to uninitialized collection";
    Expect({
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t; w t := t(1, 2); BEGIN\n"
         "  IF v IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); END IF;\n"
         "  v := t(); IF v IS NOT NULL THEN DBMS_OUTPUT.PUT_LINE('empty ' || v.COUNT); END IF;\n"
         "  v := NULL; IF v IS NULL THEN DBMS_OUTPUT.PUT_LINE('null again'); END IF;\n"
         "  v := w; DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v(2));\n"
         "  v := NULL; IF NOT v.EXISTS(1) THEN DBMS_OUTPUT.PUT_LINE('exists false'); END IF; END;",
         "null|empty 0|null again|2 2|exists false"},
        {("DECLARE TYPE t IS TABLE OF NUMBER; v t; BEGIN DBMS_OUTPUT.PUT_LINE(v.COUNT);" + handler).c_str(),
         is_null.c_str()},
        {("DECLARE TYPE t IS TABLE OF NUMBER; v t; BEGIN v(1) := 5;" + handler).c_str(), is_null.c_str()},
        {("DECLARE TYPE t IS TABLE OF NUMBER; v t; BEGIN DBMS_OUTPUT.PUT_LINE(v(1));" + handler).c_str(),
         is_null.c_str()},
        {("DECLARE TYPE t IS TABLE OF NUMBER; v t; BEGIN v.EXTEND;" + handler).c_str(), is_null.c_str()},
        {("DECLARE TYPE t IS TABLE OF NUMBER; v t; BEGIN v.DELETE;" + handler).c_str(), is_null.c_str()},
        {("DECLARE TYPE t IS TABLE OF NUMBER; v t; BEGIN DBMS_OUTPUT.PUT_LINE(v.FIRST);" + handler).c_str(),
         is_null.c_str()},
        {("DECLARE TYPE a IS VARRAY(3) OF NUMBER; v a; BEGIN IF v IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); "
          "END IF; v.EXTEND;" + handler).c_str(),
         ("null|" + is_null).c_str()},
        {("DECLARE TYPE a IS VARRAY(3) OF NUMBER; v a; BEGIN v.TRIM;" + handler).c_str(), is_null.c_str()},
        // Index-by tables are never NULL; a record's collection field is.
        {"DECLARE TYPE a IS TABLE OF NUMBER INDEX BY PLS_INTEGER; v a; TYPE t IS TABLE OF NUMBER; "
         "TYPE r_t IS RECORD (id NUMBER, items t); r r_t; BEGIN DBMS_OUTPUT.PUT_LINE(v.COUNT); "
         "IF r.items IS NULL THEN DBMS_OUTPUT.PUT_LINE('field null'); END IF; END;",
         "0|field null"},
        // BULK COLLECT of no rows gives an empty collection, not NULL.
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t; BEGIN SELECT n BULK COLLECT INTO v FROM t WHERE n > 99; "
         "IF v IS NOT NULL THEN DBMS_OUTPUT.PUT_LINE('empty ' || v.COUNT); END IF; END;",
         "empty 0"},
    });
}

// Package-level collections and OUT parameters start NULL too.
TEST_F(PlsqlCollections, PackageCollectionsAndOutParametersStartNull)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE coll_state IS\n"
                           "  TYPE list_t IS TABLE OF NUMBER;\n"
                           "  items list_t;\n"
                           "  PROCEDURE fill(o OUT list_t);\n"
                           "  PROCEDURE push(x NUMBER);\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY coll_state IS\n"
                           "  PROCEDURE fill(o OUT list_t) IS\n"
                           "  BEGIN\n"
                           "    IF o IS NULL THEN DBMS_OUTPUT.PUT_LINE('out null'); END IF;\n"
                           "    o := list_t(7);\n"
                           "  END;\n"
                           "  PROCEDURE push(x NUMBER) IS\n"
                           "  BEGIN\n"
                           "    IF items IS NULL THEN items := list_t(); END IF;\n"
                           "    items.EXTEND; items(items.LAST) := x;\n"
                           "  END;\n"
                           "END;"),
              "");
    Expect({
        {"DECLARE v coll_state.list_t; BEGIN IF coll_state.items IS NULL THEN DBMS_OUTPUT.PUT_LINE('pkg null'); "
         "END IF; coll_state.fill(v); coll_state.push(4); coll_state.push(5); "
         "DBMS_OUTPUT.PUT_LINE(v(1) || ' ' || coll_state.items.COUNT); END;",
         "pkg null|out null|7 2"},
    });
}

// A package's nested tables take DELETE(n) too: the holes last with the
// package's state, its members and other units see them (COUNT, NEXT, a
// deleted element is NO_DATA_FOUND), SQL sees the elements left, a copy
// keeps them and a new value has none.
TEST_F(PlsqlCollections, PackageNestedTablesKeepTheirHoles)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE holes_pkg AS\n"
                           "  TYPE nt IS TABLE OF NUMBER;\n"
                           "  g nt := nt(10, 20, 30, 40);\n"
                           "  PROCEDURE drop_at(n PLS_INTEGER);\n"
                           "  FUNCTION listing RETURN VARCHAR2;\n"
                           "  FUNCTION total RETURN NUMBER;\n"
                           "  PROCEDURE reset;\n"
                           "  PROCEDURE refill;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY holes_pkg AS\n"
                           "  h nt := nt(1, 2, 3);\n"
                           "  PROCEDURE drop_at(n PLS_INTEGER) IS BEGIN g.DELETE(n); h.DELETE(n, n + 1); END;\n"
                           "  FUNCTION listing RETURN VARCHAR2 IS\n"
                           "    r VARCHAR2(200);\n"
                           "    i PLS_INTEGER;\n"
                           "  BEGIN\n"
                           "    i := g.FIRST;\n"
                           "    WHILE i IS NOT NULL LOOP r := r || i || '=' || g(i) || ' '; i := g.NEXT(i); END LOOP;\n"
                           "    RETURN r || g.COUNT || ' ' || g.LAST || ' ' || h.COUNT || "
                           "CASE WHEN h.EXISTS(2) THEN 'y' ELSE 'n' END;\n"
                           "  END;\n"
                           "  FUNCTION total RETURN NUMBER IS s NUMBER;\n"
                           "  BEGIN SELECT SUM(column_value) INTO s FROM TABLE(g); RETURN s; END;\n"
                           "  PROCEDURE reset IS BEGIN g := nt(7, 8); END;\n"
                           "  PROCEDURE refill IS BEGIN SELECT n BULK COLLECT INTO g FROM t WHERE n < 3 ORDER BY n; END;\n"
                           "END;"),
              "");
    Expect({
        {"BEGIN DBMS_OUTPUT.PUT_LINE(holes_pkg.listing); holes_pkg.drop_at(2); END;", "1=10 2=20 3=30 4=40 4 4 3y"},
        {"DECLARE v holes_pkg.nt; BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(holes_pkg.listing || ' ' || holes_pkg.total || ' ' || holes_pkg.g.COUNT || ' ' || "
         "holes_pkg.g.NEXT(1));\n"
         "  v := holes_pkg.g;\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v.NEXT(1));\n"
         "  DBMS_OUTPUT.PUT_LINE(holes_pkg.g(2));\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('no 2');\nEND;",
         "1=10 3=30 4=40 3 4 1n 80 3 3|3 3|no 2"},
        {"BEGIN holes_pkg.reset; DBMS_OUTPUT.PUT_LINE(holes_pkg.listing); END;", "1=7 2=8 2 2 1n"},
        // BULK COLLECT gives it rows 1..n and no holes.
        {"BEGIN holes_pkg.drop_at(1); holes_pkg.refill; DBMS_OUTPUT.PUT_LINE(holes_pkg.listing); END;",
         "1=1 2=2 2 2 0n"},
    });
}

// Variables and parameters of a schema's collection types take the same
// methods as those of a block's own types: EXTEND, TRIM, DELETE(n) with its
// holes, a VARRAY's limit. SQL sees what is left of a nested table with
// holes (TABLE(v)): the remaining elements, whose BULK COLLECT renumbers
// them from 1.
TEST_F(PlsqlCollections, SchemaCollectionTypesTakeMethodsAndHoles)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE sc_nums AS TABLE OF NUMBER"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE sc_three AS VARRAY(3) OF NUMBER"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE sc_grow(p IN OUT sc_nums, q IN OUT sc_three) IS\n"
                           "BEGIN\n  p.EXTEND(2);\n  p(p.LAST) := 99;\n  q.EXTEND;\n  q(q.LAST) := 7;\nEND;"),
              "");
    Expect({
        {"DECLARE v sc_nums := sc_nums(10, 20, 30, 40, 50); i PLS_INTEGER; BEGIN\n"
         "  v.EXTEND; v(6) := 60; v.TRIM(2); v.DELETE(2); v.DELETE(3, 3);\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v.FIRST || ' ' || v.LAST || ' ' || v.NEXT(1) || ' ' || "
         "CASE WHEN v.EXISTS(2) THEN 'y' ELSE 'n' END);\n"
         "  i := v.FIRST; WHILE i IS NOT NULL LOOP DBMS_OUTPUT.PUT_LINE(i || '=' || v(i)); i := v.NEXT(i); END LOOP;\n"
         "END;",
         "2 1 4 4 n|1=10|4=40"},
        {"DECLARE v sc_nums := sc_nums(10, 20, 30, 40); n NUMBER; s NUMBER; BEGIN\n"
         "  v.DELETE(2);\n"
         "  SELECT COUNT(*), SUM(column_value) INTO n, s FROM TABLE(v);\n"
         "  DBMS_OUTPUT.PUT_LINE(n || ' ' || s);\n"
         "  FOR r IN (SELECT column_value c FROM TABLE(v) ORDER BY 1 DESC) LOOP DBMS_OUTPUT.PUT_LINE(r.c); END LOOP;\n"
         "  SELECT column_value BULK COLLECT INTO v FROM TABLE(v);\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v.LAST || ' ' || v(2));\n"
         "END;",
         "3 80|40|30|10|3 3 30"},
        {"DECLARE v sc_nums := sc_nums(1, 2); w sc_three := sc_three(1, 2); BEGIN\n"
         "  sc_grow(v, w);\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v(4) || ' ' || w.COUNT || ' ' || w(3) || ' ' || w.LIMIT);\n"
         "  sc_grow(v, w);\n"
         "EXCEPTION WHEN SUBSCRIPT_OUTSIDE_LIMIT THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "4 99 3 7 3|ORA-06532: Subscript outside of limit"},
    });
    // An IN OUT or OUT parameter takes DELETE(n) and keeps its holes while
    // the routine runs; one whose holes were filled or replaced goes back.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE sc_drop_first(p IN OUT sc_nums, refill BOOLEAN) IS\nBEGIN\n"
                           "  p.DELETE(1);\n  DBMS_OUTPUT.PUT_LINE(p.COUNT || ' ' || p.FIRST);\n"
                           "  IF refill THEN p(1) := 100; END IF;\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE sc_fresh(p OUT sc_nums) IS\nBEGIN\n"
                           "  p := sc_nums(1, 2, 3);\n  p.DELETE(2);\n"
                           "  IF p.COUNT = 2 THEN p := sc_nums(9); RETURN; END IF;\nEND;"),
              "");
    Expect({
        {"DECLARE v sc_nums := sc_nums(5, 6, 7); w sc_nums; BEGIN\n"
         "  sc_drop_first(v, TRUE);\n  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v(1));\n"
         "  sc_fresh(w);\n  DBMS_OUTPUT.PUT_LINE(w.COUNT || ' ' || w(1));\nEND;",
         "2 2|3 100|1 9"},
    });
    // Holes cannot go back to the caller: refused, never handed back as
    // elements that exist.
    std::string refused = client_->Run("DECLARE v sc_nums := sc_nums(5, 6); BEGIN sc_drop_first(v, FALSE); END;");
    EXPECT_NE(refused.find("PLS-00999"), std::string::npos) << refused;
    // An IN parameter is read-only: no method may change it.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE sc_in(p sc_nums) IS\nBEGIN\n  p.EXTEND;\nEND;"), "");
    EXPECT_EQ(client_->Rows("SELECT line || ' ' || text FROM user_errors WHERE name = 'SC_IN' AND text LIKE 'PLS-%'"),
              "3 PLS-00363: expression 'P' cannot be used as an assignment target");
    // A VARRAY of the schema has no holes either.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE sc_varray_delete IS\n  v sc_three := sc_three(1, 2);\nBEGIN\n"
                           "  v.DELETE(1);\nEND;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT line || ' ' || text FROM user_errors WHERE name = 'SC_VARRAY_DELETE' "
                            "AND text LIKE 'PLS-00306%'"),
              "4 PLS-00306: wrong number or types of arguments in call to 'DELETE'");
}

// A nested table column keeps NULL and empty apart, in SQL and in PL/SQL.
TEST_F(PlsqlCollections, NestedTableColumnsKeepNullAndEmptyApart)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE num_list AS TABLE OF NUMBER"), "");
    ASSERT_EQ(client_->Run("CREATE TABLE nt_tab (id NUMBER, vals num_list) NESTED TABLE vals STORE AS nt_vals"), "");
    ASSERT_EQ(client_->Run("INSERT INTO nt_tab VALUES (1, NULL)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO nt_tab VALUES (2, num_list())"), "");
    EXPECT_EQ(client_->Rows("SELECT id || ':' || CASE WHEN vals IS NULL THEN 'null' ELSE 'empty' END FROM nt_tab "
                            "ORDER BY id"),
              "1:null|2:empty");
    Expect({
        {"DECLARE v num_list; BEGIN SELECT vals INTO v FROM nt_tab WHERE id = 1; "
         "IF v IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); END IF; "
         "SELECT vals INTO v FROM nt_tab WHERE id = 2; DBMS_OUTPUT.PUT_LINE(v.COUNT); END;",
         "null|0"},
    });
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// DELETE(n) and DELETE(m, n) leave holes that keep their places: COUNT drops,
// FIRST/LAST/NEXT/PRIOR pass them by, EXISTS is false, reading one is
// NO_DATA_FOUND and assigning brings it back.
TEST_F(PlsqlCollections, DeleteLeavesHolesInNestedTables)
{
    Expect({
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(10, 20, 30, 40, 50); i PLS_INTEGER; BEGIN\n"
         "  v.DELETE(2); v.DELETE(4, 5);\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v.FIRST || ' ' || v.LAST || ' ' || v.NEXT(1) || ' ' || v.PRIOR(3) "
         "|| ' ' || CASE WHEN v.EXISTS(2) THEN 'y' ELSE 'n' END || CASE WHEN v.EXISTS(3) THEN 'y' ELSE 'n' END);\n"
         "  i := v.FIRST; WHILE i IS NOT NULL LOOP DBMS_OUTPUT.PUT_LINE(i || '=' || v(i)); i := v.NEXT(i); END LOOP;\n"
         "  v.DELETE(1); DBMS_OUTPUT.PUT_LINE(v.FIRST || ' ' || v.LAST || ' ' || v.COUNT);\n"
         "  IF v IS NOT NULL THEN DBMS_OUTPUT.PUT_LINE('not null'); END IF;\n"
         "END;",
         "2 1 3 3 1 ny|1=10|3=30|3 3 1|not null"},
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(10, 20, 30); x NUMBER; BEGIN v.DELETE(2); x := v(2); "
         "EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-01403: no data found"},
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(10, 20, 30); BEGIN v.DELETE(2); v(2) := 99; "
         "DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v(2) || ' ' || v.NEXT(1)); END;",
         "3 99 2"},
        // DELETE(m, n) with m > n deletes nothing; DELETE empties the table.
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(1, 2, 3); BEGIN v.DELETE(3, 1); DBMS_OUTPUT.PUT_LINE(v.COUNT); "
         "v.DELETE; DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || NVL(v.FIRST, 0)); v.EXTEND; "
         "DBMS_OUTPUT.PUT_LINE(v.COUNT); END;",
         "3|0 0|1"},
        // TRIM counts deleted elements ("TRIM Collection Method" example).
        {"DECLARE TYPE t IS TABLE OF NUMBER; nt t := t(11, 22, 33, 44, 55, 66); BEGIN nt.TRIM; nt.DELETE(4); "
         "nt.TRIM(2); DBMS_OUTPUT.PUT_LINE(nt.COUNT || ' ' || nt.LAST || ' ' || nt(3)); END;",
         "3 3 33"},
        // EXTEND after a deleted last element appends past it, and
        // EXTEND(n, i) copies element i ("EXTEND Collection Method" example).
        {"DECLARE TYPE t IS TABLE OF NUMBER; nt t := t(11, 22, 33); BEGIN nt.EXTEND(2, 1); nt.DELETE(5); nt.EXTEND; "
         "DBMS_OUTPUT.PUT_LINE(nt.COUNT || ' ' || nt.LAST || ' ' || nt(4) || ' ' || NVL(nt(6), -1) || ' ' || "
         "CASE WHEN nt.EXISTS(5) THEN 'y' ELSE 'n' END); END;",
         "5 6 11 -1 n"},
        // A copy keeps the holes.
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(1, 2, 3); w t; BEGIN v.DELETE(2); w := v; "
         "DBMS_OUTPUT.PUT_LINE(w.COUNT || ' ' || w.NEXT(1)); END;",
         "2 3"},
        // A VARRAY extends with copies too, within its limit.
        {"DECLARE TYPE a IS VARRAY(4) OF VARCHAR2(5); v a := a('x', 'y'); BEGIN v.EXTEND(2, 2); "
         "DBMS_OUTPUT.PUT_LINE(v.COUNT || v(3) || v(4)); v.EXTEND; EXCEPTION WHEN SUBSCRIPT_OUTSIDE_LIMIT THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "4yy|ORA-06532: Subscript outside of limit"},
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(1, 2); BEGIN v.TRIM(3); EXCEPTION WHEN SUBSCRIPT_BEYOND_COUNT "
         "THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-06533: Subscript beyond count"},
    });
    // A local routine's IN parameter takes the holes along, in a function
    // call and in a procedure call.
    Expect({
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(1, 2, 3); n NUMBER;\n"
         "  FUNCTION cnt(x t) RETURN NUMBER IS BEGIN RETURN x.COUNT; END;\n"
         "  PROCEDURE show(x t) IS BEGIN DBMS_OUTPUT.PUT_LINE(x.FIRST || ' ' || x.NEXT(x.FIRST)); END;\n"
         "BEGIN v.DELETE(1); n := cnt(v); DBMS_OUTPUT.PUT_LINE(n || ' ' || cnt(v) * 10); show(v); END;",
         "2 20|2 3"},
    });
    // Where holes cannot travel with a nested table handed on whole (a
    // variable a local routine reads from its block): refused, never
    // passed on as elements that exist.
    std::string refused = client_->Run("DECLARE TYPE t IS TABLE OF NUMBER; v t := t(1, 2); "
                                       "PROCEDURE show IS BEGIN DBMS_OUTPUT.PUT_LINE(v.COUNT); END; "
                                       "BEGIN v.DELETE(1); show; END;");
    EXPECT_NE(refused.find("PLS-00999"), std::string::npos) << refused;
    // A VARRAY has no holes: DELETE takes no index there.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE varray_delete IS\n"
                           "  TYPE a IS VARRAY(3) OF NUMBER;\n"
                           "  v a := a(1, 2);\n"
                           "BEGIN\n"
                           "  v.DELETE(1);\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT line || ' ' || text FROM user_errors WHERE name = 'VARRAY_DELETE' "
                            "AND text LIKE 'PLS-00306%'"),
              "5 PLS-00306: wrong number or types of arguments in call to 'DELETE'");
}

// FORALL over the indexes or the values of a collection, with the rows of
// each statement in SQL%BULK_ROWCOUNT and their sum in SQL%ROWCOUNT.
TEST_F(PlsqlCollections, ForallRunsOverIndicesAndValuesOf)
{
    Expect({
        {"DECLARE TYPE t_ids IS TABLE OF NUMBER; ids t_ids := t_ids(1, 2, 3); total NUMBER; BEGIN ids.DELETE(2);\n"
         "  FORALL i IN INDICES OF ids UPDATE t SET v = v + 1 WHERE n = ids(i);\n"
         "  DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT || ' ' || SQL%BULK_ROWCOUNT(1) || ' ' || SQL%BULK_ROWCOUNT(3));\n"
         "  SELECT SUM(v) INTO total FROM t; DBMS_OUTPUT.PUT_LINE(total); ROLLBACK; END;",
         "2 1 1|62"},
        {"DECLARE TYPE t_ids IS TABLE OF NUMBER; ids t_ids := t_ids(1, 2, 3); total NUMBER; BEGIN\n"
         "  FORALL i IN INDICES OF ids BETWEEN 2 AND 3 UPDATE t SET v = 0 WHERE n = ids(i);\n"
         "  SELECT SUM(v) INTO total FROM t; DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT || ' ' || total); ROLLBACK; END;",
         "1 10"},
        {"DECLARE TYPE t_ids IS TABLE OF NUMBER; ids t_ids := t_ids(3, 2, 1); TYPE idx_t IS TABLE OF PLS_INTEGER "
         "INDEX BY PLS_INTEGER; idx idx_t; total NUMBER; BEGIN idx(1) := 3; idx(5) := 1;\n"
         "  FORALL i IN VALUES OF idx UPDATE t SET v = v * 2 WHERE n = ids(i);\n"
         "  DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT || ' ' || SQL%BULK_ROWCOUNT(3) || ' ' || SQL%BULK_ROWCOUNT(1));\n"
         "  SELECT SUM(v) INTO total FROM t; DBMS_OUTPUT.PUT_LINE(total); ROLLBACK; END;",
         "2 1 1|100"},
        {"DECLARE TYPE t_ids IS TABLE OF NUMBER; ids t_ids := t_ids(1, 3); BEGIN\n"
         "  FORALL i IN 1..ids.COUNT DELETE FROM t WHERE n <= ids(i);\n"
         "  DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT || ' ' || SQL%BULK_ROWCOUNT(1) || ' ' || SQL%BULK_ROWCOUNT(2));\n"
         "  ROLLBACK; END;",
         "3 1 2"},
    });
}

// SAVE EXCEPTIONS: every iteration runs; the failed ones are undone alone
// and listed in SQL%BULK_EXCEPTIONS, and the statement ends with ORA-24381.
TEST_F(PlsqlCollections, ForallSavesExceptions)
{
    Expect({
        {"DECLARE TYPE n_t IS TABLE OF NUMBER; d n_t := n_t(1, 0, 2); errs EXCEPTION; "
         "PRAGMA EXCEPTION_INIT(errs, -24381); total NUMBER; BEGIN\n"
         "  FORALL i IN 1..d.COUNT SAVE EXCEPTIONS UPDATE t SET v = v / d(i) WHERE n = i;\n"
         "EXCEPTION WHEN errs THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQL%BULK_EXCEPTIONS.COUNT || ' ' || "
         "SQL%BULK_EXCEPTIONS(1).ERROR_INDEX || ' ' || SQL%BULK_EXCEPTIONS(1).ERROR_CODE || ' ' || "
         "SQLERRM(-SQL%BULK_EXCEPTIONS(1).ERROR_CODE));\n"
         "  SELECT SUM(v) INTO total FROM t; DBMS_OUTPUT.PUT_LINE(total); ROLLBACK;\n"
         "END;",
         "-24381 1 2 1476 ORA-01476: divisor is equal to zero|45"},
    });
    EXPECT_EQ(client_->Run("DECLARE\n  TYPE n_t IS TABLE OF NUMBER;\n  d n_t := n_t(0, 1);\nBEGIN\n"
                           "  FORALL i IN 1..d.COUNT SAVE EXCEPTIONS\n    UPDATE t SET v = v / d(i) WHERE n = i;\nEND;"),
              "ORA-24381: error(s) in array DML\nORA-06512: at line 5");
    EXPECT_EQ(client_->Rows("SELECT v FROM t ORDER BY n"), "10|20|30");
    // Without SAVE EXCEPTIONS a handled failure keeps the iterations before it.
    Expect({
        {"DECLARE TYPE n_t IS TABLE OF NUMBER; d n_t := n_t(1, 0, 2); total NUMBER; BEGIN\n"
         "  BEGIN FORALL i IN 1..d.COUNT UPDATE t SET v = v + 100 / d(i) WHERE n = i;\n"
         "  EXCEPTION WHEN ZERO_DIVIDE THEN NULL; END;\n"
         "  SELECT SUM(v) INTO total FROM t; DBMS_OUTPUT.PUT_LINE(total); ROLLBACK; END;",
         "160"},
    });
}

// A package's VARRAY type keeps its limit, in the package and outside it.
TEST_F(PlsqlCollections, PackageVarraysKeepTheirLimit)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE lim IS\n"
                           "  TYPE three_t IS VARRAY(3) OF NUMBER;\n"
                           "  v three_t := three_t(1, 2);\n"
                           "  FUNCTION room RETURN NUMBER;\n"
                           "  PROCEDURE grow;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY lim IS\n"
                           "  FUNCTION room RETURN NUMBER IS w three_t := three_t(); BEGIN\n"
                           "    RETURN v.LIMIT - v.COUNT + w.LIMIT;\n"
                           "  END;\n"
                           "  PROCEDURE grow IS BEGIN v.EXTEND; END;\n"
                           "END;"),
              "");
    Expect({
        {"BEGIN DBMS_OUTPUT.PUT_LINE(lim.room); lim.grow; DBMS_OUTPUT.PUT_LINE(lim.room); lim.grow; "
         "EXCEPTION WHEN SUBSCRIPT_OUTSIDE_LIMIT THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "4|3|ORA-06532: Subscript outside of limit"},
        {"DECLARE x lim.three_t; BEGIN x := lim.v; DBMS_OUTPUT.PUT_LINE(x.LIMIT || ' ' || x.COUNT); x.EXTEND; "
         "EXCEPTION WHEN SUBSCRIPT_OUTSIDE_LIMIT THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "3 3|ORA-06532: Subscript outside of limit"},
    });
}

// A record of the table's row type as a whole row: UPDATE ... SET ROW and
// INSERT ... VALUES.
TEST_F(PlsqlCollections, RecordsUpdateAndInsertWholeRows)
{
    Expect({
        {"DECLARE r t%ROWTYPE; x VARCHAR2(40); BEGIN SELECT * INTO r FROM t WHERE n = 2; r.s := 'deux'; r.v := 22;\n"
         "  UPDATE t SET ROW = r WHERE n = 2; DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT);\n"
         "  r.n := 4; r.s := 'four'; INSERT INTO t VALUES r;\n"
         "  SELECT LISTAGG(n || s || v, ',') WITHIN GROUP (ORDER BY n) INTO x FROM t; DBMS_OUTPUT.PUT_LINE(x);\n"
         "  ROLLBACK; END;",
         "1|1one10,2deux22,3three30,4four22"},
    });
}

}  // namespace
