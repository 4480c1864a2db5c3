// PL/SQL language constructs through the client layer, with the results
// Oracle's PL/SQL language reference documents for them: index-by tables
// with holes and string keys, package cursors, functions with OUT
// parameters, named notation past defaulted parameters, GOTO.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

// This is a named array because a string literal cannot itself be a template argument. The same
// name is spelled out again inside the tests, in lower case in calls such as
// vz_plsql_language.twice and in upper case in the expected error stack of jobs.next_locked, so
// renaming the schema means changing those strings too.
constexpr char kUser[] = "VZ_PLSQL_LANGUAGE";
// The tests lean on rows of the suite's table t: n runs 1, 2, 3 with s 'one', 'two', 'three', and
// of these just 'two' and 'three' have v above 15. A test that inserts into t has to undo it, or
// counts and listings elsewhere change. Units are created with CREATE OR REPLACE, so a name used
// by two tests gets the version that the running test needs.
class PlsqlLanguage : public plsqltest::SampleTableSuite<kUser> {};

// Each block prints what it finds and the expected text joins its output lines with '|'. The walks
// start at FIRST or LAST and stop when NEXT or PRIOR gives NULL, which is the way to visit keys
// with gaps between them.
TEST_F(PlsqlLanguage, IndexByTablesKeepHolesAndStringKeysInKeyOrder)
{
    // In the byte order case the keys sort B, a, b, and NEXT('ba') is NULL because nothing sorts
    // after it, hence the lone '.'. In the sparse case the keys are -5, 3, 10, 100. With 3
    // deleted, NEXT(4) is 10 and PRIOR(4) is -5, although 4 was never a key. DELETE(-10, 10) then
    // leaves just 100. In the record case BULK COLLECT fills keys 1 to 3 and assigning a field of
    // rs(7) creates a fourth element.
    Expect({
        // The reference's example: string keys come back sorted, a key
        // assigned again keeps one element.
        {"DECLARE\n"
         "  TYPE population IS TABLE OF NUMBER INDEX BY VARCHAR2(64);\n"
         "  city_population population;\n"
         "  i VARCHAR2(64);\n"
         "BEGIN\n"
         "  city_population('Smallville') := 2000;\n"
         "  city_population('Midland') := 750000;\n"
         "  city_population('Megalopolis') := 1000000;\n"
         "  city_population('Smallville') := 2001;\n"
         "  i := city_population.FIRST;\n"
         "  WHILE i IS NOT NULL LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('Population of ' || i || ' is ' || city_population(i));\n"
         "    i := city_population.NEXT(i);\n"
         "  END LOOP;\n"
         "END;",
         "Population of Megalopolis is 1000000|Population of Midland is 750000|Population of Smallville is 2001"},
        // Byte order: upper case before lower case.
        {"DECLARE TYPE m IS TABLE OF NUMBER INDEX BY VARCHAR2(10); v m; BEGIN v('b') := 1; v('B') := 2; v('a') := 3; "
         "DBMS_OUTPUT.PUT_LINE(v.FIRST || v.NEXT(v.FIRST) || v.LAST || v.PRIOR('b') || v.NEXT('ba') || '.'); END;",
         "Baba."},
        // Sparse integer keys: negative, far apart, an element holding NULL.
        {"DECLARE TYPE t IS TABLE OF VARCHAR2(10) INDEX BY PLS_INTEGER; v t; k PLS_INTEGER; BEGIN\n"
         "  v(10) := 'ten'; v(-5) := 'minus'; v(3) := 'three'; v(100) := NULL;\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v.FIRST || ' ' || v.LAST);\n"
         "  v.DELETE(3);\n"
         "  IF NOT v.EXISTS(3) AND v.EXISTS(100) THEN DBMS_OUTPUT.PUT_LINE('3 gone, 100 kept'); END IF;\n"
         "  k := v.LAST;\n"
         "  WHILE k IS NOT NULL LOOP DBMS_OUTPUT.PUT_LINE(k || '=' || NVL(v(k), '-')); k := v.PRIOR(k); END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(v.NEXT(4) || ' ' || v.PRIOR(4) || ' ' || NVL(TO_CHAR(v.NEXT(100)), 'none'));\n"
         "  v.DELETE(-10, 10); DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v.FIRST);\n"
         "  v.DELETE; DBMS_OUTPUT.PUT_LINE(v.COUNT || NVL(TO_CHAR(v.FIRST), 'empty'));\n"
         "END;",
         "4 -5 100|3 gone, 100 kept|100=-|10=ten|-5=minus|10 -5 none|1 100|0empty"},
        // Records as elements, filled by BULK COLLECT (keys 1..n) and by field.
        {"DECLARE TYPE rt IS TABLE OF t%ROWTYPE INDEX BY PLS_INTEGER; rs rt;\n"
         "  TYPE st IS TABLE OF VARCHAR2(20) INDEX BY BINARY_INTEGER; ss st;\n"
         "BEGIN\n"
         "  SELECT * BULK COLLECT INTO rs FROM t ORDER BY n;\n"
         "  SELECT s BULK COLLECT INTO ss FROM t ORDER BY n DESC;\n"
         "  rs(7).s := 'seven';\n"
         "  DBMS_OUTPUT.PUT_LINE(rs.COUNT || ' ' || rs(2).s || ' ' || ss(1) || ' ' || ss.LAST || ' ' || rs(7).s);\n"
         "END;",
         "4 two three 3 seven"},
        // A missing element is NO_DATA_FOUND, which a handler can catch.
        {"DECLARE TYPE m IS TABLE OF NUMBER INDEX BY VARCHAR2(10); v m; BEGIN v('a') := 1; "
         "DBMS_OUTPUT.PUT_LINE(v('b')); EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('no b'); END;",
         "no b"},
    });
    EXPECT_EQ(client_->Run("DECLARE TYPE m IS TABLE OF NUMBER INDEX BY PLS_INTEGER; v m;\nBEGIN\n  v(1) := 1;\n"
                           "  v(2) := v(3);\nEND;"),
              "ORA-01403: no data found\nORA-06512: at line 4");
}

// The package holds its table in the session, and the cases below build on what the earlier ones
// stored there.
TEST_F(PlsqlLanguage, PackagesKeepIndexByTablesAndTakeThemAsParameters)
{
    // The type map_t is declared in the specification so that a calling block can declare a
    // cache.map_t variable, receive one from snapshot and pass it to total.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE cache IS\n"
                           "  TYPE map_t IS TABLE OF NUMBER INDEX BY VARCHAR2(30);\n"
                           "  PROCEDURE put(k VARCHAR2, v NUMBER);\n"
                           "  FUNCTION get(k VARCHAR2) RETURN NUMBER;\n"
                           "  FUNCTION size_of RETURN NUMBER;\n"
                           "  FUNCTION total(m map_t) RETURN NUMBER;\n"
                           "  FUNCTION snapshot RETURN map_t;\n"
                           "END;"),
              "");
    // The table g is declared in the body, so callers reach it through the subprograms alone. The
    // function get asks EXISTS first because reading an absent key would raise NO_DATA_FOUND, and
    // it returns NULL instead. The function total walks its parameter m, not g, which lets it add
    // up a table the caller has changed.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY cache IS\n"
                           "  g map_t;\n"
                           "  PROCEDURE put(k VARCHAR2, v NUMBER) IS BEGIN g(k) := v; END;\n"
                           "  FUNCTION get(k VARCHAR2) RETURN NUMBER IS\n"
                           "  BEGIN\n"
                           "    IF g.EXISTS(k) THEN RETURN g(k); END IF;\n"
                           "    RETURN NULL;\n"
                           "  END;\n"
                           "  FUNCTION size_of RETURN NUMBER IS BEGIN RETURN g.COUNT; END;\n"
                           "  FUNCTION total(m map_t) RETURN NUMBER IS\n"
                           "    k VARCHAR2(30) := m.FIRST; s NUMBER := 0;\n"
                           "  BEGIN\n"
                           "    WHILE k IS NOT NULL LOOP s := s + m(k); k := m.NEXT(k); END LOOP;\n"
                           "    RETURN s;\n"
                           "  END;\n"
                           "  FUNCTION snapshot RETURN map_t IS BEGIN RETURN g; END;\n"
                           "END;"),
              "");
    // The order of the cases matters. The first leaves a = 1 and b = 3, the second put of 'b'
    // having replaced its value. The next block adds c = 10 to its snapshot, so the copy has 3
    // elements and a total of 1 + 3 + 10 = 14, while size_of still says 2. The last case
    // multiplies that 2 by 10 inside SQL.
    Expect({
        {"BEGIN cache.put('b', 2); cache.put('a', 1); cache.put('b', 3); "
         "DBMS_OUTPUT.PUT_LINE(cache.get('b') || ' ' || cache.size_of || ' ' || NVL(cache.get('zz'), -1)); END;",
         "3 2 -1"},
        // The state lasts for the session; a copy goes out and comes back.
        {"DECLARE m cache.map_t; BEGIN m := cache.snapshot; m('c') := 10; "
         "DBMS_OUTPUT.PUT_LINE(m.COUNT || ' ' || cache.total(m) || ' ' || cache.size_of); END;",
         "3 14 2"},
        {"DECLARE n NUMBER; BEGIN SELECT cache.size_of * 10 INTO n FROM dual; DBMS_OUTPUT.PUT_LINE(n); END;", "20"},
    });
    // A function without parameters is called without parentheses in SQL too.
    EXPECT_EQ(client_->Rows("SELECT cache.size_of FROM dual"), "2");
    // Two dotted names of different kinds stand in one expression: cache.size_of is a package
    // function giving 2, and t.n is a column giving 1.
    EXPECT_EQ(client_->Rows("SELECT cache.size_of + t.n FROM t WHERE t.n = 1"), "3");
}

// DELETE(n) and DELETE(m, n) of index-by tables that are package variables
// and parameters, with FIRST/NEXT walking the keys left; one member hands
// the package's collection to another whose parameter has the package's type.
TEST_F(PlsqlLanguage, IndexByPackageVariablesAndParametersLoseKeys)
{
    // The variables names and nums are public here, unlike the table in the cache package, so a
    // block can index them directly as keyed.nums(3).
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE keyed IS\n"
                           "  TYPE by_name IS TABLE OF VARCHAR2(20) INDEX BY VARCHAR2(10);\n"
                           "  TYPE by_int IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                           "  names by_name;\n"
                           "  nums by_int;\n"
                           "  PROCEDURE fill(p IN OUT by_int);\n"
                           "  PROCEDURE show(p by_int);\n"
                           "  PROCEDURE state;\n"
                           "END;"),
              "");
    // Deleting the range 100 to 200 in fill matches no key and must do nothing, not fail. In state
    // the range 'a' to 'b' is deleted after 'b' itself has gone: the bounds need not be existing
    // keys, and 'c' is what remains. The procedure show asks PRIOR(10) whether or not 10 is a key,
    // so with key 3 alone it answers 3.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY keyed IS\n"
                           "  PROCEDURE fill(p IN OUT by_int) IS\n"
                           "  BEGIN\n"
                           "    p(10) := 1; p(-5) := 2; p(7) := 3;\n"
                           "    p.DELETE(7); p.DELETE(100, 200);\n"
                           "  END;\n"
                           "  PROCEDURE show(p by_int) IS\n"
                           "    k PLS_INTEGER;\n"
                           "  BEGIN\n"
                           "    k := p.FIRST;\n"
                           "    WHILE k IS NOT NULL LOOP DBMS_OUTPUT.PUT_LINE(k || '=' || p(k)); k := p.NEXT(k); END LOOP;\n"
                           "    DBMS_OUTPUT.PUT_LINE(p.COUNT || ' ' || p.LAST || ' ' || p.PRIOR(10));\n"
                           "  END;\n"
                           "  PROCEDURE state IS\n"
                           "    k VARCHAR2(10);\n"
                           "  BEGIN\n"
                           "    names('b') := 'B'; names('a') := 'A'; names('c') := 'C'; names.DELETE('b');\n"
                           "    k := names.FIRST;\n"
                           "    WHILE k IS NOT NULL LOOP DBMS_OUTPUT.PUT_LINE(k || names(k)); k := names.NEXT(k); END LOOP;\n"
                           "    names.DELETE('a', 'b');\n"
                           "    DBMS_OUTPUT.PUT_LINE(names.COUNT || names.FIRST);\n"
                           "    nums(3) := 30; nums(1) := 10; nums(2) := 20; nums.DELETE(1, 2);\n"
                           "    show(nums);\n"
                           "  END;\n"
                           "END;"),
              "");
    // In the first case fill leaves -5 and 10 in a variable of the block, passed IN OUT, so the
    // package's own tables are still empty when state runs. It prints names as aA and cC, then 1c
    // after the range delete. Then show prints 3=30 and the count, last key and PRIOR(10) of nums.
    // The final line reads the package variables from outside and finds one element left in each.
    Expect({
        {"DECLARE x keyed.by_int; BEGIN keyed.fill(x); keyed.show(x); END;", "-5=2|10=1|2 10 -5"},
        {"BEGIN keyed.state; DBMS_OUTPUT.PUT_LINE(keyed.nums.COUNT || ' ' || keyed.nums(3) || ' ' || keyed.names.COUNT); "
         "END;",
         "aA|cC|1c|3=30|1 3 3|1 30 1"},
    });
}

// Unlike an index-by table, a nested table has to be constructed and extended before an element
// can be assigned, and here both happen on a package variable.
TEST_F(PlsqlLanguage, PackagesKeepNestedTablesOfTheirOwn)
{
    // The initial value list_t() makes items an empty table. Without it the variable would be NULL
    // and the first EXTEND in push would raise COLLECTION_IS_NULL.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE queue IS\n"
                           "  TYPE list_t IS TABLE OF VARCHAR2(10);\n"
                           "  items list_t := list_t();\n"
                           "  PROCEDURE push(x VARCHAR2);\n"
                           "  FUNCTION joined RETURN VARCHAR2;\n"
                           "END;"),
              "");
    // EXTEND has to come before the assignment in push: it appends a NULL element, and LAST is
    // then the index of that new place. The loop over 1..COUNT in joined is enough because nothing
    // here deletes from items, so its indexes have no gaps.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY queue IS\n"
                           "  PROCEDURE push(x VARCHAR2) IS BEGIN items.EXTEND; items(items.LAST) := x; END;\n"
                           "  FUNCTION joined RETURN VARCHAR2 IS\n"
                           "    r VARCHAR2(100);\n"
                           "  BEGIN\n"
                           "    FOR i IN 1..items.COUNT LOOP r := r || items(i); END LOOP;\n"
                           "    RETURN r;\n"
                           "  END;\n"
                           "END;"),
              "");
    // The single line of output is 'ab' from joined, the count 2, the second element 'b' and the
    // last index 2.
    Expect({{"BEGIN queue.push('a'); queue.push('b'); DBMS_OUTPUT.PUT_LINE(queue.joined || queue.items.COUNT || queue.items(2) || queue.items.LAST); END;",
             "ab2b2"}});
}

// A package variable belongs to the session and not to the transaction, so neither a ROLLBACK nor
// a failing block may put back its old value.
TEST_F(PlsqlLanguage, PackageStateOutlivesARollback)
{
    // A specification that declares nothing but a variable needs no body.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE tally IS n NUMBER := 0; END;"), "");
    // The block sets the variable and inserts the row without committing, so the ROLLBACK that
    // follows has a row to undo next to a value it must leave alone.
    EXPECT_EQ(client_->Run("BEGIN tally.n := 5; INSERT INTO t VALUES (99, 'gone', 0); END;"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    // The row went with the transaction; the variable keeps its value.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM t WHERE n = 99"), "0");
    // Output hands over the lines printed so far and forgets them. Calling it here and dropping
    // the result keeps output of earlier blocks out of the comparison with "5" below.
    client_->Output();
    // Reading the variable from a new block shows that the package was not initialised again in
    // between; that would give 0.
    EXPECT_EQ(client_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(tally.n); END;"), "");
    EXPECT_EQ(client_->Output(), "5");
    // So it does when the statement that set it fails.
    EXPECT_EQ(client_->Run("BEGIN tally.n := 7; RAISE_APPLICATION_ERROR(-20001, 'after the change'); END;").substr(0, 10),
              "ORA-20001:");
    // The failing block had set the variable to 7 before raising its error. Seeing 5 here would
    // mean the assignment had been undone together with the statement.
    EXPECT_EQ(client_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(tally.n); END;"), "");
    EXPECT_EQ(client_->Output(), "7");
}

// The cursor c lives in the package, so its position carries over from one client call to the
// next. The cases therefore have to run in the order written.
TEST_F(PlsqlLanguage, PackageCursorsStayOpenAcrossCalls)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE feed IS\n"
                           "  CURSOR c IS SELECT s FROM t ORDER BY n;\n"
                           "  PROCEDURE open_it;\n"
                           "  FUNCTION next_s RETURN VARCHAR2;\n"
                           "  FUNCTION state RETURN VARCHAR2;\n"
                           "  PROCEDURE close_it;\n"
                           "  FUNCTION above(p NUMBER) RETURN VARCHAR2;\n"
                           "END;"),
              "");
    // The function next_s appends %ROWCOUNT to the fetched text, so 'two2' shows both the row and
    // the cursor's position. In the query of big, v is the column of t: the local variable v of
    // next_s is not in scope there. The FOR loop in above opens and closes big by itself, so it
    // leaves no state behind.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY feed IS\n"
                           "  CURSOR big(p_min NUMBER) IS SELECT s FROM t WHERE v > p_min ORDER BY n;\n"
                           "  PROCEDURE open_it IS BEGIN OPEN c; END;\n"
                           "  FUNCTION next_s RETURN VARCHAR2 IS\n"
                           "    v VARCHAR2(20);\n"
                           "  BEGIN\n"
                           "    FETCH c INTO v;\n"
                           "    IF c%NOTFOUND THEN RETURN 'end'; END IF;\n"
                           "    RETURN v || c%ROWCOUNT;\n"
                           "  END;\n"
                           "  FUNCTION state RETURN VARCHAR2 IS\n"
                           "  BEGIN\n"
                           "    RETURN CASE WHEN c%ISOPEN THEN 'open' ELSE 'closed' END;\n"
                           "  END;\n"
                           "  PROCEDURE close_it IS BEGIN CLOSE c; END;\n"
                           "  FUNCTION above(p NUMBER) RETURN VARCHAR2 IS\n"
                           "    r VARCHAR2(100);\n"
                           "  BEGIN\n"
                           "    FOR x IN big(p) LOOP r := r || x.s || ','; END LOOP;\n"
                           "    RETURN r;\n"
                           "  END;\n"
                           "END;"),
              "");
    // The first block asks for the state before the cursor was ever opened, which %ISOPEN allows,
    // and leaves c open after two rows. The second takes the third row and then reaches the end,
    // which does not close the cursor, so opening it again in the third block raises
    // CURSOR_ALREADY_OPEN. After a close and a new open, fetching starts over at 'one1'. The limit
    // 15 in the last case picks rows by v, not by n.
    Expect({
        {"BEGIN DBMS_OUTPUT.PUT_LINE(feed.state); feed.open_it; DBMS_OUTPUT.PUT_LINE(feed.state); "
         "DBMS_OUTPUT.PUT_LINE(feed.next_s); DBMS_OUTPUT.PUT_LINE(feed.next_s); END;",
         "closed|open|one1|two2"},
        // The next call goes on where the last one stopped.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(feed.next_s); DBMS_OUTPUT.PUT_LINE(feed.next_s); END;", "three3|end"},
        {"BEGIN feed.open_it; EXCEPTION WHEN CURSOR_ALREADY_OPEN THEN DBMS_OUTPUT.PUT_LINE('already open'); END;",
         "already open"},
        {"BEGIN feed.close_it; DBMS_OUTPUT.PUT_LINE(feed.state); feed.open_it; DBMS_OUTPUT.PUT_LINE(feed.next_s); "
         "feed.close_it; END;",
         "closed|one1"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(feed.above(15)); END;", "two,three,"},
    });
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// An open cursor survives COMMIT and ROLLBACK and goes on from where it
// was, with its attributes; one that locks its rows (FOR UPDATE) stays open
// but fetching from it fails with ORA-01002.
TEST_F(PlsqlLanguage, OpenCursorsSurviveCommitAndRollback)
{
    // The ids are copied from t, so they are 1, 2 and 3. The column done records which case last
    // updated and committed a row.
    ASSERT_EQ(client_->Run("CREATE TABLE todo (id NUMBER, done VARCHAR2(1))"), "");
    ASSERT_EQ(client_->Run("INSERT INTO todo SELECT n, 'N' FROM t"), "");
    // The rows are committed so that the ROLLBACK in a case below undoes that case's UPDATE and
    // nothing of this setup.
    ASSERT_EQ(client_->Run("COMMIT"), "");
    // The two cursors differ just in FOR UPDATE, which decides whether fetching may go on after a
    // COMMIT.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE jobs IS\n"
                           "  CURSOR pending IS SELECT id FROM todo ORDER BY id;\n"
                           "  CURSOR locked IS SELECT id FROM todo ORDER BY id FOR UPDATE;\n"
                           "  FUNCTION next_id RETURN NUMBER;\n"
                           "  FUNCTION next_locked RETURN NUMBER;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY jobs IS\n"
                           "  FUNCTION next_id RETURN NUMBER IS\n    v NUMBER;\n  BEGIN\n"
                           "    IF NOT pending%ISOPEN THEN OPEN pending; END IF;\n"
                           "    FETCH pending INTO v;\n"
                           "    RETURN CASE WHEN pending%FOUND THEN v * 10 + pending%ROWCOUNT END;\n"
                           "  END;\n"
                           "  FUNCTION next_locked RETURN NUMBER IS\n    v NUMBER;\n  BEGIN\n"
                           "    IF NOT locked%ISOPEN THEN OPEN locked; END IF;\n"
                           "    FETCH locked INTO v;\n"
                           "    RETURN v;\n"
                           "  END;\n"
                           "END;"),
              "");
    // A COMMIT issued by a separate stored unit has to leave the caller's cursors open just as one
    // written in the block does.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE save_all IS BEGIN COMMIT; END;"), "");
    // The cases share the table and the package cursors, so order matters. The calls of next_id
    // give 11 and 22 around save_all, then 33 and the end in a later block, with the client's own
    // COMMIT between them. The last case opens jobs.locked, fetches two rows and leaves it open
    // for the checks that follow.
    Expect({
        // A local cursor across COMMIT in its loop, and across ROLLBACK.
        {"DECLARE\n  CURSOR c IS SELECT id FROM todo ORDER BY id;\n  v NUMBER;\nBEGIN\n  OPEN c;\n  LOOP\n"
         "    FETCH c INTO v;\n    EXIT WHEN c%NOTFOUND;\n    UPDATE todo SET done = 'Y' WHERE id = v;\n    COMMIT;\n"
         "    DBMS_OUTPUT.PUT_LINE(v || ':' || c%ROWCOUNT || ':' || CASE WHEN c%ISOPEN THEN 'open' END);\n"
         "  END LOOP;\n  DBMS_OUTPUT.PUT_LINE('rows ' || c%ROWCOUNT);\n  CLOSE c;\nEND;",
         "1:1:open|2:2:open|3:3:open|rows 3"},
        {"DECLARE CURSOR c IS SELECT id FROM todo ORDER BY id; v NUMBER; BEGIN OPEN c; FETCH c INTO v; "
         "UPDATE todo SET done = 'N'; ROLLBACK; FETCH c INTO v; DBMS_OUTPUT.PUT_LINE(v || ' ' || c%ROWCOUNT); "
         "CLOSE c; END;",
         "2 2"},
        // A cursor FOR loop that commits as it goes.
        {"BEGIN FOR r IN (SELECT id FROM todo ORDER BY id) LOOP UPDATE todo SET done = 'Z' WHERE id = r.id; COMMIT; "
         "DBMS_OUTPUT.PUT_LINE(r.id); END LOOP; END;",
         "1|2|3"},
        // A package cursor across a COMMIT in a unit the block calls, the
        // client's own, and one in the block.
        {"DECLARE a NUMBER; BEGIN a := jobs.next_id; save_all; DBMS_OUTPUT.PUT_LINE(a || ' ' || jobs.next_id); END;",
         "11 22"},
        {"COMMIT", ""},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(jobs.next_id); COMMIT; DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(jobs.next_id), 'end')); "
         "END;",
         "33|end"},
        // FOR UPDATE: still open, but fetching after COMMIT is out of sequence.
        {"DECLARE CURSOR c IS SELECT id FROM todo FOR UPDATE; v NUMBER; BEGIN OPEN c; FETCH c INTO v; COMMIT;\n"
         "  IF c%ISOPEN THEN DBMS_OUTPUT.PUT_LINE('open'); END IF;\n"
         "  BEGIN FETCH c INTO v; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;\n"
         "  CLOSE c; IF NOT c%ISOPEN THEN DBMS_OUTPUT.PUT_LINE('closed'); END IF;\nEND;",
         "open|-1002 ORA-01002: fetch out of sequence|closed"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(jobs.next_locked); DBMS_OUTPUT.PUT_LINE(jobs.next_locked); END;", "1|2"},
    });
    EXPECT_EQ(client_->Run("BEGIN\n  FOR r IN (SELECT id FROM todo ORDER BY id FOR UPDATE) LOOP\n"
                           "    DBMS_OUTPUT.PUT_LINE(r.id);\n    COMMIT;\n  END LOOP;\nEND;"),
              "ORA-01002: fetch out of sequence\nORA-06512: at line 2");
    // One line of output confirms that the loop body ran once before the error.
    EXPECT_EQ(client_->Output(), "1");
    EXPECT_EQ(client_->Run("COMMIT"), "");
    EXPECT_EQ(client_->Run("DECLARE\n  v NUMBER;\nBEGIN\n  v := jobs.next_locked;\nEND;"),
              "ORA-01002: fetch out of sequence\nORA-06512: at \"VZ_PLSQL_LANGUAGE.JOBS\", line 13\n"
              "ORA-06512: at line 4");
    // The value 'Z' comes from the cursor FOR loop that committed after each row. The cases after
    // it update nothing, and the failed fetches have not disturbed the committed rows.
    EXPECT_EQ(client_->Rows("SELECT done FROM todo ORDER BY id"), "Z|Z|Z");
    // The loop's failed fetch is an error of the block around it: the
    // handler that names it takes it (not one that does not), and the work
    // committed before stays.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE mark_all(p_done VARCHAR2) IS\n"
                           "  CURSOR c IS SELECT id FROM todo ORDER BY id FOR UPDATE;\n"
                           "BEGIN\n"
                           "  FOR r IN c LOOP\n"
                           "    UPDATE todo SET done = p_done WHERE id = r.id;\n"
                           "    COMMIT;\n"
                           "  END LOOP;\n"
                           "EXCEPTION WHEN OTHERS THEN\n"
                           "  DBMS_OUTPUT.PUT_LINE('proc ' || SQLCODE);\n"
                           "END;"),
              "");
    // Both cases update and commit row 1 and then fail on the fetch of row 2. In the second, the
    // inner handler names INVALID_CURSOR, which is ORA-01001 and does not match ORA-01002, so the
    // error passes on to the outer block.
    Expect({
        {"BEGIN mark_all('L'); END;", "proc -1002"},
        {"BEGIN\n  BEGIN\n    FOR r IN (SELECT id FROM todo ORDER BY id FOR UPDATE) LOOP\n"
         "      UPDATE todo SET done = 'M' WHERE id = r.id;\n      COMMIT;\n    END LOOP;\n"
         "  EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE('inner');\n  END;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('outer ' || SQLERRM);\nEND;",
         "outer ORA-01002: fetch out of sequence"},
    });
    // Row 1 went from 'Z' to 'L' and then to 'M', each time committed before the failing fetch.
    // Rows 2 and 3 were never reached and keep 'Z'.
    EXPECT_EQ(client_->Rows("SELECT done FROM todo ORDER BY id"), "M|Z|Z");
}

// The functions are called from blocks and not from queries, since SQL does not accept a function
// that has OUT parameters. Each call has two results to check, the returned value and the variable
// passed in.
TEST_F(PlsqlLanguage, FunctionsHandBackOutParameters)
{
    // For 'Ada Lovelace' the blank is at position 4, so the last name starts at 5 and the first
    // name takes the 3 characters before the blank.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION split_name(p_full VARCHAR2, p_last OUT VARCHAR2) RETURN VARCHAR2 IS\n"
                           "BEGIN\n"
                           "  p_last := SUBSTR(p_full, INSTR(p_full, ' ') + 1);\n"
                           "  RETURN SUBSTR(p_full, 1, INSTR(p_full, ' ') - 1);\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE conv IS\n"
                           "  FUNCTION parse(s VARCHAR2, n OUT NUMBER) RETURN BOOLEAN;\n"
                           "END;"),
              "");
    // TO_NUMBER raises VALUE_ERROR when PL/SQL evaluates it and INVALID_NUMBER when SQL does, and
    // the handler takes both, so bad text becomes FALSE either way.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY conv IS\n"
                           "  FUNCTION parse(s VARCHAR2, n OUT NUMBER) RETURN BOOLEAN IS\n"
                           "  BEGIN\n"
                           "    n := TO_NUMBER(s);\n"
                           "    RETURN TRUE;\n"
                           "  EXCEPTION WHEN VALUE_ERROR OR INVALID_NUMBER THEN\n"
                           "    RETURN FALSE;\n"
                           "  END;\n"
                           "END;"),
              "");
    // The second call of split_name gives its arguments in reverse order, so it works only if they
    // are bound by name. Calling bump turns n from 5 into 6 and returns 60. Then fresh receives
    // the same variable holding 6, yet sees NULL and returns -1, and since it assigns nothing, n
    // is NULL afterwards. The BOOLEAN result of parse goes into a variable and is tested with IF,
    // because PUT_LINE does not print that type.
    Expect({
        {"DECLARE f VARCHAR2(20); l VARCHAR2(20); BEGIN f := split_name('Ada Lovelace', l); "
         "DBMS_OUTPUT.PUT_LINE(f || '/' || l); f := split_name(p_last => l, p_full => 'Alan Turing'); "
         "DBMS_OUTPUT.PUT_LINE(f || '/' || l); END;",
         "Ada/Lovelace|Alan/Turing"},
        // IN OUT comes in and goes out; OUT starts empty inside the function.
        {"DECLARE n NUMBER := 5; r NUMBER;\n"
         "  FUNCTION bump(x IN OUT NUMBER) RETURN NUMBER IS BEGIN x := x + 1; RETURN x * 10; END;\n"
         "  FUNCTION fresh(x OUT NUMBER) RETURN NUMBER IS BEGIN RETURN NVL(x, -1); END;\n"
         "BEGIN r := bump(n); DBMS_OUTPUT.PUT_LINE(n || ' ' || r); r := fresh(n); "
         "DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(n), 'null') || ' ' || r); END;",
         "6 60|null -1"},
        {"DECLARE ok BOOLEAN; n NUMBER; BEGIN ok := conv.parse('42', n); IF ok THEN DBMS_OUTPUT.PUT_LINE(n + 1); END IF; "
         "ok := conv.parse('x', n); IF NOT ok THEN DBMS_OUTPUT.PUT_LINE('not a number'); END IF; END;",
         "43|not a number"},
    });
}

// Here the parameter with a default comes before the one without, so a caller who wants the
// default can supply the name just by named notation.
TEST_F(PlsqlLanguage, NamedNotationReachesParametersAfterDefaultedOnes)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE greet(p_greeting VARCHAR2 := 'Hello', p_name VARCHAR2) IS\n"
                           "BEGIN\n  DBMS_OUTPUT.PUT_LINE(p_greeting || ', ' || p_name);\nEND;"),
              "");
    // The three calls cover the default left in place, both arguments by position, and both by
    // name in the opposite order.
    Expect({{"BEGIN greet(p_name => 'Ann'); greet('Hi', 'Bob'); greet(p_name => 'Cy', p_greeting => 'Hey'); END;",
             "Hello, Ann|Hi, Bob|Hey, Cy"}});
    // Leaving out the parameter without a default is refused.
    std::string error = client_->Run("BEGIN greet('Hi'); END;");
    // The single value binds by position to p_greeting, which leaves p_name without one. The
    // message is searched for, not compared whole, because text giving the position comes with it.
    EXPECT_NE(error.find("PLS-00306: wrong number or types of arguments in call to 'GREET'"), std::string::npos)
        << error;
}

// A name that nothing in scope declares is a call of a function without
// arguments; declared names (variables, parameters, cursors, local
// routines) and, inside SQL, columns come first.
TEST_F(PlsqlLanguage, FunctionsWithoutArgumentsAreCalledByTheirName)
{
    // The units are created in this order because the body of cfg calls next_id, which must exist
    // by then. Some names clash on purpose: the function s has the name of a column of t, and
    // plus_one has a parameter called next_id. The function label calls rate without and with the
    // package name, and both must find the same function.
    for (const char* unit : {
             "CREATE OR REPLACE FUNCTION next_id RETURN NUMBER IS BEGIN RETURN 42; END;",
             "CREATE OR REPLACE FUNCTION is_ready RETURN BOOLEAN IS BEGIN RETURN TRUE; END;",
             "CREATE OR REPLACE FUNCTION twice(p NUMBER) RETURN NUMBER IS BEGIN RETURN 2 * p; END;",
             "CREATE OR REPLACE FUNCTION s RETURN VARCHAR2 IS BEGIN RETURN 'function s'; END;",
             "CREATE OR REPLACE FUNCTION step(p NUMBER := 5) RETURN NUMBER IS BEGIN RETURN p; END;",
             "CREATE OR REPLACE FUNCTION plus_one(next_id NUMBER) RETURN NUMBER IS BEGIN RETURN next_id + 1; END;",
             "CREATE OR REPLACE PACKAGE cfg IS FUNCTION rate RETURN NUMBER; FUNCTION label RETURN VARCHAR2; END;",
             "CREATE OR REPLACE PACKAGE BODY cfg IS\n"
             "  FUNCTION rate RETURN NUMBER IS BEGIN RETURN 3; END;\n"
             "  FUNCTION label RETURN VARCHAR2 IS BEGIN RETURN 'rate ' || rate || '/' || cfg.rate || '/' || next_id; END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(unit), "") << unit;
    // In the WHILE case NOT is_ready is false, so the loop depends on n < 2 and stops at 2.
    // Passing step without parentheses to twice uses its default 5 and gives 10. The call
    // plus_one(1) gives 2 where the function next_id would have made 43, which shows the parameter
    // winning. With s, the query yields the column's 'one', while the bare s in PUT_LINE calls the
    // function.
    Expect({
        {"DECLARE x NUMBER; BEGIN x := next_id; DBMS_OUTPUT.PUT_LINE(x); END;", "42"},
        {"BEGIN IF is_ready THEN DBMS_OUTPUT.PUT_LINE('ready'); END IF; END;", "ready"},
        {"DECLARE n NUMBER := 0; BEGIN WHILE NOT is_ready OR n < 2 LOOP n := n + 1; END LOOP; "
         "DBMS_OUTPUT.PUT_LINE(n); END;",
         "2"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(twice(next_id)); DBMS_OUTPUT.PUT_LINE(twice(p => step)); END;", "84|10"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(cfg.label || ' ' || cfg.rate * next_id); END;", "rate 3/3/42 126"},
        {"DECLARE v NUMBER; BEGIN FOR i IN 1 .. cfg.rate LOOP v := i; END LOOP; DBMS_OUTPUT.PUT_LINE(v); END;", "3"},
        // Local scope first: a variable, a parameter, a local function.
        {"DECLARE next_id NUMBER := 7; BEGIN DBMS_OUTPUT.PUT_LINE(next_id); END;", "7"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(plus_one(1)); END;", "2"},
        {"DECLARE FUNCTION next_id RETURN NUMBER IS BEGIN RETURN 5; END; BEGIN DBMS_OUTPUT.PUT_LINE(next_id); END;",
         "5"},
        // In SQL the column wins; in PL/SQL the function is called.
        {"DECLARE v VARCHAR2(20); BEGIN SELECT s INTO v FROM t WHERE n = 1; DBMS_OUTPUT.PUT_LINE(v || ', ' || s); END;",
         "one, function s"},
        {"DECLARE CURSOR c IS SELECT s FROM t ORDER BY n; BEGIN FOR r IN c LOOP DBMS_OUTPUT.PUT_LINE(r.s); EXIT; "
         "END LOOP; END;",
         "one"},
    });
    // From SQL a package's function needs no parentheses either.
    EXPECT_EQ(client_->Rows("SELECT cfg.rate * 2 FROM dual"), "6");
    // A name that is nothing at all is still PLS-00201, where it stands.
    EXPECT_EQ(client_->Run("DECLARE\n  x NUMBER;\nBEGIN\n  x := nowhere_fn + 1;\nEND;"),
              "ORA-06550: line 4, column 8:\nPLS-00201: identifier 'NOWHERE_FN' must be declared\n"
              "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored");
}

// A second client plays a user who does not own the units. The test goes through no grant, grant,
// a name clash and revoke in that order, and each step relies on the one before.
TEST_F(PlsqlLanguage, OtherSchemasCallUnitsTheyMayExecute)
{
    // The parameter is called x here but p in the version made for
    // FunctionsWithoutArgumentsAreCalledByTheirName, which calls twice(p => step). Each test
    // creates its own version, so they can run in either order.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION twice(x NUMBER) RETURN NUMBER IS BEGIN RETURN 2 * x; END;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE note(p_text VARCHAR2, p_len OUT NUMBER) IS BEGIN "
                           "DBMS_OUTPUT.PUT_LINE('note ' || p_text); p_len := LENGTH(p_text); END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE tools IS FUNCTION thrice(x NUMBER) RETURN NUMBER; END;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY tools IS FUNCTION thrice(x NUMBER) RETURN NUMBER IS "
                           "BEGIN RETURN 3 * x; END; END;"),
              "");
    // This client connects under its own name, the one the GRANT statements below use in lower
    // case. It must keep its own output too, since what the units print is read from it and not
    // from client_.
    plsqltest::Client other("VZ_PLSQL_OTHER");
    ASSERT_TRUE(other.ok());
    // Units are their owner's until granted.
    EXPECT_NE(other.Rows("SELECT vz_plsql_language.twice(4) FROM dual").substr(0, 4), "8");
    // EXECUTE is granted unit by unit. For the package it covers the whole of tools, so its member
    // functions need no grant of their own.
    for (const char* unit : {"twice", "note", "tools"})
        ASSERT_EQ(client_->Run(std::string("GRANT EXECUTE ON ") + unit + " TO vz_plsql_other"), "") << unit;
    // The sum is 2 * 4 plus 3 * 1. The second term needs a name of three parts: schema, package
    // and function.
    EXPECT_EQ(other.Rows("SELECT vz_plsql_language.twice(4) + vz_plsql_language.tools.thrice(1) FROM dual"), "11");
    other.Output();
    // First n becomes 10 + 6 = 16, then note overwrites it through its OUT parameter with the
    // length of 'hi'. Printing 2 and not 16 shows that the value came back across the schemas.
    EXPECT_EQ(other.Run("DECLARE n NUMBER; BEGIN n := vz_plsql_language.twice(5) + vz_plsql_language.tools.thrice(2); "
                        "vz_plsql_language.note('hi', n); DBMS_OUTPUT.PUT_LINE(n); END;"),
              "");
    EXPECT_EQ(other.Output(), "note hi|2");
    // A package of the caller's own with the owner's name comes first.
    ASSERT_EQ(other.Run("CREATE OR REPLACE PACKAGE vz_plsql_language IS FUNCTION twice(x NUMBER) RETURN NUMBER; END;"),
              "");
    // The function in this package negates its argument, so a result tells at once which twice was
    // called: 8 from the other schema, -4 from here.
    ASSERT_EQ(other.Run("CREATE OR REPLACE PACKAGE BODY vz_plsql_language IS FUNCTION twice(x NUMBER) RETURN NUMBER "
                        "IS BEGIN RETURN -x; END; END;"),
              "");
    // This is the very query text that reached the other schema's function earlier. The first part
    // of the name is now looked up as a package of the caller before it is taken as a schema.
    EXPECT_EQ(other.Rows("SELECT vz_plsql_language.twice(4) FROM dual"), "-4");
    ASSERT_EQ(client_->Run("REVOKE EXECUTE ON tools FROM vz_plsql_other"), "");
    EXPECT_NE(other.Rows("SELECT vz_plsql_language.tools.thrice(1) FROM dual"), "3");
    EXPECT_EQ(client_->Run("GRANT EXECUTE ON no_such_unit TO vz_plsql_other").substr(0, 10), "ORA-04042:");
}

// The trigger writes down which UPDATING tests were true for each row, and the grouped log is
// compared at the end.
TEST_F(PlsqlLanguage, UpdatingNamesTheColumnsOfTheSetList)
{
    ASSERT_EQ(client_->Run("CREATE TABLE pay (id NUMBER, sal NUMBER, comm NUMBER)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO pay VALUES (1, 100, 5)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO pay VALUES (2, 200, 7)"), "");
    ASSERT_EQ(client_->Run("CREATE TABLE pay_log (at NUMBER, what VARCHAR2(40))"), "");
    // The column name given to UPDATING may be in either case, as 'SAL' and 'comm' show. The local
    // procedure log inserts from SELECT COUNT(*), which gives exactly one row even while pay_log
    // is empty, so the first entry is not lost.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER pay_watch AFTER UPDATE ON pay FOR EACH ROW\n"
                           "DECLARE\n"
                           "  PROCEDURE log(w VARCHAR2) IS\n"
                           "  BEGIN\n"
                           "    INSERT INTO pay_log SELECT COUNT(*) + 1, w FROM pay_log;\n"
                           "  END;\n"
                           "BEGIN\n"
                           "  IF UPDATING('SAL') THEN log(:NEW.id || ' sal ' || :OLD.sal || '->' || :NEW.sal); END IF;\n"
                           "  IF UPDATING('comm') THEN log(:NEW.id || ' comm'); END IF;\n"
                           "  IF UPDATING THEN log(:NEW.id || ' any'); END IF;\n"
                           "END;"),
              "");
    // A column set to its own value is still being updated; one the SET
    // list leaves out is not, in every row of the statement.
    EXPECT_EQ(client_->Run("UPDATE pay SET sal = sal WHERE id = 1"), "");
    // Row 1 logs comm and any here but not sal, because the SET list does not name sal.
    EXPECT_EQ(client_->Run("UPDATE pay SET comm = 6 WHERE id = 1"), "");
    // Both rows are updated, so sal is logged twice: row 1 goes from 100 to 101 and row 2 from 200
    // to 201.
    EXPECT_EQ(client_->Run("UPDATE pay SET sal = sal + 1, id = id"), "");
    // Neither sal nor comm is in this list, so each row adds just its 'any' entry. With the three
    // updates before it, row 1 reaches four of them and row 2 two.
    EXPECT_EQ(client_->Run("UPDATE pay SET id = id"), "");
    // (Rows of one statement come in no particular order.)
    EXPECT_EQ(client_->Rows("SELECT what || ' x' || COUNT(*) FROM pay_log GROUP BY what ORDER BY what"),
              "1 any x4|1 comm x1|1 sal 100->100 x1|1 sal 100->101 x1|2 any x2|2 sal 200->201 x1");
    // The helpers are no objects of their own.
    EXPECT_EQ(client_->Rows("SELECT object_name FROM user_objects WHERE object_type = 'TRIGGER'"), "PAY_WATCH");
    EXPECT_EQ(client_->Rows("SELECT trigger_name FROM user_triggers"), "PAY_WATCH");
    // With the trigger dropped, the UPDATE that follows has to run without it. The final ROLLBACK
    // takes that UPDATE back.
    EXPECT_EQ(client_->Run("DROP TRIGGER pay_watch"), "");
    EXPECT_EQ(client_->Run("UPDATE pay SET sal = 0"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// Each part continues with the rows the one before left in sp_t, so the expected lists below
// depend on the order of the blocks.
TEST_F(PlsqlLanguage, RollbackToASavepointUndoesTheWorkSinceIt)
{
    ASSERT_EQ(client_->Run("CREATE TABLE sp_t (n NUMBER)"), "");
    // A handler rolls back one row's work and the loop goes on.
    Expect({{"BEGIN\n"
             "  FOR i IN 1..3 LOOP\n"
             "    SAVEPOINT row_start;\n"
             "    BEGIN\n"
             "      INSERT INTO sp_t VALUES (i);\n"
             "      IF i = 2 THEN RAISE_APPLICATION_ERROR(-20001, 'bad row'); END IF;\n"
             "    EXCEPTION WHEN OTHERS THEN\n"
             "      ROLLBACK TO row_start;\n"
             "      DBMS_OUTPUT.PUT_LINE('skipped ' || i);\n"
             "    END;\n"
             "  END LOOP;\n"
             "END;",
             "skipped 2"}});
    // SAVEPOINT row_start is set again on each pass and so moves forward. In pass 2 the rollback
    // removes the row 2 inserted in that pass and keeps row 1 from the pass before.
    EXPECT_EQ(client_->Rows("SELECT n FROM sp_t ORDER BY n"), "1|3");
    // Work before the savepoint stays, work after it goes.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE move_row(p NUMBER) IS\n"
                           "BEGIN\n"
                           "  UPDATE sp_t SET n = n * 10 WHERE n = 1;\n"
                           "  SAVEPOINT do_insert;\n"
                           "  INSERT INTO sp_t VALUES (p);\n"
                           "  DELETE FROM sp_t WHERE n = 3;\n"
                           "  IF p > 50 THEN\n"
                           "    ROLLBACK TO SAVEPOINT do_insert;\n"
                           "  END IF;\n"
                           "END;"),
              "");
    // With 99 the procedure rolls back. Row 1 has become 10 before the savepoint and stays so,
    // while the insert of 99 and the delete of 3 are both undone, which leaves 3 and 10.
    EXPECT_EQ(client_->Run("BEGIN move_row(99); END;"), "");
    EXPECT_EQ(client_->Rows("SELECT n FROM sp_t ORDER BY n"), "3|10");
    // With 5 there is no rollback, so the insert and the delete of 3 stand. The UPDATE finds no
    // row with n = 1 this time, since that row is already 10.
    EXPECT_EQ(client_->Run("BEGIN move_row(5); END;"), "");
    EXPECT_EQ(client_->Rows("SELECT n FROM sp_t ORDER BY n"), "5|10");
    // Statements after the ROLLBACK TO in the same list run on.
    EXPECT_EQ(client_->Run("BEGIN SAVEPOINT a; INSERT INTO sp_t VALUES (7); ROLLBACK TO a; "
                           "INSERT INTO sp_t VALUES (8); END;"),
              "");
    // Row 7 was inserted after the savepoint and is gone; row 8 shows that the block continued
    // after the rollback.
    EXPECT_EQ(client_->Rows("SELECT n FROM sp_t WHERE n IN (7, 8)"), "8");
    // And so do those after it in an IF's arm.
    EXPECT_EQ(client_->Run("BEGIN SAVEPOINT a; INSERT INTO sp_t VALUES (17); IF 1 = 1 THEN ROLLBACK TO a; "
                           "INSERT INTO sp_t VALUES (18); END IF; END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT n FROM sp_t WHERE n IN (17, 18)"), "18");
    // Those after it in a loop's list are not carried out here: the block
    // fails rather than running them wrongly.
    std::string error = client_->Run("BEGIN SAVEPOINT a; INSERT INTO sp_t VALUES (7); FOR i IN 1 .. 1 LOOP "
                                     "ROLLBACK TO a; INSERT INTO sp_t VALUES (8); END LOOP; END;");
    // The 33 characters compared include the line break, so the message has to end right after
    // 'feature' and more lines may follow.
    EXPECT_EQ(error.substr(0, 33), "ORA-03001: unimplemented feature\n") << error;
    EXPECT_EQ(client_->Run("BEGIN ROLLBACK TO nowhere; END;").substr(0, 10), "ORA-01086:");
    // That error is the statement's, which the block's handler takes.
    Expect({{"BEGIN INSERT INTO sp_t VALUES (9); ROLLBACK TO SAVEPOINT nowhere; DBMS_OUTPUT.PUT_LINE('on'); "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1086 ORA-01086: savepoint 'NOWHERE' never established in this session or is invalid"}});
    // The failed ROLLBACK TO undoes nothing. Row 9 was inserted before it, and because the handler
    // took the error, the block ended normally and kept the row.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM sp_t WHERE n = 9"), "1");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// The type has a constructor of its own beside the one that comes with its attributes, and the two
// are told apart by the number of arguments.
TEST_F(PlsqlLanguage, ObjectTypesHaveMethodsAndConstructors)
{
    // The constructor written here takes one side. The call rect(2, 3) still uses the built-in
    // constructor, which takes a value for each attribute in the order len, wid.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE rect AS OBJECT (\n"
                           "  len NUMBER,\n"
                           "  wid NUMBER,\n"
                           "  MEMBER FUNCTION area RETURN NUMBER,\n"
                           "  MEMBER PROCEDURE scale(f NUMBER),\n"
                           "  STATIC FUNCTION square(s NUMBER) RETURN rect,\n"
                           "  STATIC FUNCTION square_area(s NUMBER) RETURN NUMBER,\n"
                           "  CONSTRUCTOR FUNCTION rect(side NUMBER) RETURN SELF AS RESULT\n"
                           ")"),
              "");
    // The procedure scale writes one attribute bare and one through SELF, and both must change the
    // object it was called on. The constructor fills the attributes and ends with a bare RETURN,
    // as the result is SELF. The function square_area returns a number, so that a query can check
    // the static functions without handling an object.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE BODY rect AS\n"
                           "  MEMBER FUNCTION area RETURN NUMBER IS\n"
                           "  BEGIN\n"
                           "    RETURN len * wid;\n"
                           "  END;\n"
                           "  MEMBER PROCEDURE scale(f NUMBER) IS\n"
                           "  BEGIN\n"
                           "    len := len * f;\n"
                           "    SELF.wid := SELF.wid * f;\n"
                           "  END;\n"
                           "  STATIC FUNCTION square(s NUMBER) RETURN rect IS BEGIN RETURN rect(s, s); END;\n"
                           "  STATIC FUNCTION square_area(s NUMBER) RETURN NUMBER IS r rect := rect.square(s); BEGIN RETURN r.area; END;\n"
                           "  CONSTRUCTOR FUNCTION rect(side NUMBER) RETURN SELF AS RESULT IS\n"
                           "  BEGIN\n"
                           "    len := side;\n"
                           "    wid := side;\n"
                           "    RETURN;\n"
                           "  END;\n"
                           "END;"),
              "");
    // The specification and the body are two objects with a status each. If one is invalid, the
    // failure message lists the compile errors stored for the type.
    EXPECT_EQ(client_->Rows("SELECT object_type || ' ' || status FROM user_objects WHERE object_name = 'RECT' "
                            "ORDER BY object_type"),
              "TYPE VALID|TYPE BODY VALID")
        << client_->Rows("SELECT line || ':' || position || ' ' || text FROM user_errors WHERE name = 'RECT'");
    // The area is 2 * 3 = 6, and scaling by 2 makes it 4 by 6, which is 24. That shows the
    // procedure changed r itself and not a copy. The method area is called with and without
    // parentheses. The final '44' is len and wid side by side, both set by the one-argument
    // constructor.
    Expect({{"DECLARE r rect := rect(2, 3); q rect; BEGIN\n"
             "  DBMS_OUTPUT.PUT_LINE(r.area);\n"
             "  r.scale(2);\n"
             "  DBMS_OUTPUT.PUT_LINE(r.len || 'x' || r.wid || '=' || r.area());\n"
             "  q := rect.square(5);\n"
             "  DBMS_OUTPUT.PUT_LINE(q.area);\n"
             "  q := rect(4);\n"
             "  DBMS_OUTPUT.PUT_LINE(q.len || q.wid);\n"
             "END;",
             "6|4x6=24|25|44"}});
    EXPECT_EQ(client_->Rows("SELECT rect.square_area(3) FROM dual"), "9");
    EXPECT_EQ(client_->Run("DROP TYPE rect"), "");
    // The object names are the same for the type and its body, so a count of 0 shows that DROP
    // TYPE removed both.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'RECT'"), "0");
}

// A NOT INSTANTIABLE type has no values: its constructor fails with
// ORA-22826 in SQL and in PL/SQL (where Oracle already refuses the call at
// compile time, PLS-00713). Subtypes (UNDER) are not built: the sandbox
// refuses them at compile with an implementation restriction, never taking
// one as a type of its own.
TEST_F(PlsqlLanguage, NotInstantiableTypesMakeNoValues)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE ni_shape AS OBJECT (name VARCHAR2(20), sides NUMBER) "
                           "NOT FINAL NOT INSTANTIABLE"),
              "");
    // Here the two clauses stand in the opposite order, and the type declares a method for which
    // no body is created. Constructing it must be refused for the same reason as ni_shape.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE ni_named AS OBJECT (name VARCHAR2(20),\n"
                           "  MEMBER FUNCTION label RETURN VARCHAR2) NOT INSTANTIABLE NOT FINAL;"),
              "");
    // This type is the counterpart to the other two: NOT FINAL alone must not stop a type from
    // having values.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE ni_plain AS OBJECT (name VARCHAR2(20), sides NUMBER) NOT FINAL"),
              "");
    // The text is SQLCODE, a blank and SQLERRM, as the handlers in the two refused cases print
    // them.
    const char* const refused = "-22826 ORA-22826: cannot construct an instance of a non instantiable type";
    // The first two blocks would print 'made' if the constructor returned, so a value made by
    // mistake shows up as different output. The third prints the 4 stored in sides.
    Expect({
        {"DECLARE s ni_shape; BEGIN s := ni_shape('x', 3); DBMS_OUTPUT.PUT_LINE('made');\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         refused},
        {"DECLARE s ni_named; BEGIN s := ni_named('x'); DBMS_OUTPUT.PUT_LINE('made');\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         refused},
        {"DECLARE s ni_plain := ni_plain('x', 4); BEGIN DBMS_OUTPUT.PUT_LINE(s.sides); END;", "4"},
    });
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // error begins with the message and lets other lines follow it.
    std::string sql = client_->Run("SELECT ni_shape('y', 2) FROM dual");
    EXPECT_EQ(sql.rfind("ORA-22826: cannot construct an instance of a non instantiable type", 0), 0u) << sql;
    // The CREATE itself reports nothing: the compile error is stored with the type and is read
    // from user_errors by the query below.
    EXPECT_EQ(client_->Run("CREATE OR REPLACE TYPE ni_square UNDER ni_plain (side NUMBER)"), "");
    EXPECT_EQ(client_->Rows("SELECT text FROM user_errors WHERE name = 'NI_SQUARE'"),
              "PLS-00999: implementation restriction (may be temporary) object types UNDER another type");
}

// The blocks jump out of loops, IF arms and inner blocks. What must not be printed or assigned is
// placed between the GOTO and its label, so a jump that falls short changes the output.
TEST_F(PlsqlLanguage, GotoJumpsForwardToALabel)
{
    // For 37 the loop tries 2 to 6 and finds no divisor, so print_now is reached in the normal
    // way. For 35 the divisor 5 is found and the jump skips the assignment of ' is a prime
    // number'. The NULL after next_i is there because a label must be followed by a statement. In
    // the last case the first jump leaves the inner block and passes 'b', 'c' and 'd', and the
    // second passes 'f'.
    Expect({
        // The reference's example.
        {"DECLARE\n  p VARCHAR2(30);\n  n PLS_INTEGER := 37;\nBEGIN\n"
         "  FOR j IN 2..ROUND(SQRT(n)) LOOP\n"
         "    IF n MOD j = 0 THEN\n      p := ' is not a prime number';\n      GOTO print_now;\n    END IF;\n"
         "  END LOOP;\n"
         "  p := ' is a prime number';\n"
         "  <<print_now>>\n"
         "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(n) || p);\n"
         "END;",
         "37 is a prime number"},
        {"DECLARE p VARCHAR2(30); n PLS_INTEGER := 35; BEGIN FOR j IN 2..ROUND(SQRT(n)) LOOP IF MOD(n, j) = 0 THEN "
         "p := ' is not a prime number'; GOTO print_now; END IF; END LOOP; p := ' is a prime number'; "
         "<<print_now>> DBMS_OUTPUT.PUT_LINE(TO_CHAR(n) || p); END;",
         "35 is not a prime number"},
        // To a label at the end of a loop body: the loop goes on.
        {"BEGIN FOR i IN 1..5 LOOP IF MOD(i, 2) = 0 THEN GOTO next_i; END IF; DBMS_OUTPUT.PUT_LINE(i); "
         "<<next_i>> NULL; END LOOP; END;",
         "1|3|5"},
        // Out of an inner block to a label of the enclosing one; two labels.
        {"BEGIN BEGIN DBMS_OUTPUT.PUT_LINE('a'); GOTO done; DBMS_OUTPUT.PUT_LINE('b'); END; "
         "DBMS_OUTPUT.PUT_LINE('c'); <<first>> DBMS_OUTPUT.PUT_LINE('d'); <<done>> DBMS_OUTPUT.PUT_LINE('e'); "
         "GOTO last; DBMS_OUTPUT.PUT_LINE('f'); <<last>> NULL; END;",
         "a|e"},
    });
}

}  // namespace
