// Conformance: everyday Oracle queries on the SCOTT sample schema, each with
// the answer Oracle documents for it (query structure: ROWNUM, joins,
// headings, hierarchical queries, LISTAGG, analytic functions).
#include <gtest/gtest.h>

#include "db_session.h"

namespace {

// Each test lists queries with the answers they must give, and one helper runs the list in a fresh
// database session, comparing each result as a single flat string. The queries only read, so the
// cases do not depend on one another, but they do depend on the exact rows of the SCOTT tables:
// another employee would change many answers. Because rows are compared in the order they arrive,
// a query returning several rows needs an ORDER BY or a result that can come in one order. Tests
// that need column headings, error codes or bind values open a session of their own.
struct Case {
    // Run as it stands, with no bind values, and printed when the answer differs, so a failure
    // names its query.
    const char* sql;
    // An empty string means that no row came back, as for ROWNUM = 2. One row holding a NULL is
    // <null> instead, as for LISTAGG over commissions that are all NULL.
    const char* rows;  // cells joined by "|", rows by ";", NULL as <null>
};

// Takes a half-open range, so end itself is not read. The function must return void because
// ASSERT_TRUE leaves it with a plain return. That return ends only this helper: the calling test
// goes on with its next statement.
void ExpectRows(const Case* begin, const Case* end)
{
    // One login serves the whole table of cases and ends with the call.
    sbtest::Session s;
    // Without a login every query below would fail too and bury the real cause, so the helper
    // stops here and shows the login error.
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // EXPECT_EQ lets the loop go on after a wrong answer, so one run reports every failing case of
    // the table.
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(s.Rows(c->sql), c->rows) << c->sql;
}

}  // namespace

// A row gets its number as it passes WHERE, before any sort or grouping. ROWNUM <= 3 therefore
// takes SMITH, ALLEN and WARD and then sorts them; sorting first would give ADAMS, ALLEN and
// BLAKE. With GROUP BY, the first four rows are SMITH 20, ALLEN 30, WARD 30 and JONES 20, hence
// 20|2;30|2. ROWNUM = 2 finds nothing: the first candidate would be number 1, is rejected, and the
// next candidate is offered number 1 again.
TEST(ConformanceQueries, RownumIsAssignedBeforeOrderingAndGrouping)
{
    // SCOTT's rows are stored in EMPNO order (SMITH, ALLEN, WARD, JONES, ...),
    // which is the order a full scan meets them in.
    const Case cases[] = {
        {"SELECT ename FROM emp WHERE ROWNUM <= 3 ORDER BY ename", "ALLEN;SMITH;WARD"},
        {"SELECT COUNT(*) FROM emp WHERE ROWNUM <= 3", "3"},
        // a JOIN to an unnamed subquery: the limit still comes before the sort
        {"SELECT ename FROM emp JOIN (SELECT deptno FROM dept WHERE deptno = 10) USING (deptno) "
         "WHERE ROWNUM <= 5 ORDER BY ename DESC",
         "MILLER;KING;CLARK"},
        {"SELECT COUNT(*) FROM (SELECT ename, dname FROM emp JOIN (SELECT deptno, dname FROM dept) USING (deptno) "
         "WHERE ROWNUM <= 3 ORDER BY ename)",
         "3"},
        {"SELECT COUNT(DISTINCT deptno) FROM emp WHERE ROWNUM < 3", "2"},
        {"SELECT deptno, COUNT(*) FROM emp WHERE ROWNUM <= 4 GROUP BY deptno ORDER BY deptno", "20|2;30|2"},
        {"SELECT ename FROM emp e WHERE e.deptno = 30 AND ROWNUM <= 2 ORDER BY e.ename DESC", "WARD;ALLEN"},
        {"SELECT ROWNUM, ename FROM emp WHERE deptno = 10 ORDER BY ename DESC", "3|MILLER;2|KING;1|CLARK"},
        // the top-N idiom: order in a subquery, number outside
        {"SELECT ename FROM (SELECT ename FROM emp ORDER BY sal DESC, ename) WHERE ROWNUM <= 3",
         "KING;FORD;SCOTT"},
        {"SELECT ename FROM emp WHERE ROWNUM = 2", ""},
        {"SELECT COUNT(*) FROM emp WHERE ROWNUM > 1", "0"},
        {"SELECT COUNT(*) FROM emp WHERE ROWNUM >= 1", "14"},
        // several FROM items: the join's rows are numbered, then grouped or
        // sorted (DEPT 30 and DUAL are one row each, so any join method meets
        // EMP's rows in storage order)
        {"SELECT COUNT(*) FROM emp e, dept d WHERE e.deptno = d.deptno AND ROWNUM <= 3", "3"},
        {"SELECT e.ename FROM emp e, dual WHERE ROWNUM <= 3 ORDER BY e.ename", "ALLEN;SMITH;WARD"},
        {"SELECT e.ename, d.dname FROM emp e, dept d WHERE e.deptno = d.deptno AND d.deptno = 30 "
         "AND ROWNUM <= 2 ORDER BY e.ename DESC",
         "WARD|SALES;ALLEN|SALES"},
        {"SELECT SUM(n) FROM (SELECT d.dname, COUNT(*) n FROM emp e, dept d WHERE e.deptno = d.deptno "
         "AND ROWNUM < 6 GROUP BY d.dname)",
         "5"},
        {"SELECT ename FROM emp, (SELECT 1 FROM dual) WHERE ROWNUM <= 2 ORDER BY sal DESC", "ALLEN;SMITH"},
        {"SELECT e.ename FROM emp e JOIN dept d ON e.deptno = d.deptno WHERE d.deptno = 30 AND ROWNUM <= 2 "
         "ORDER BY e.ename DESC",
         "WARD;ALLEN"},
        {"SELECT COUNT(*) FROM emp e LEFT OUTER JOIN dept d ON e.deptno = d.deptno WHERE ROWNUM <= 4", "4"},
        {"SELECT COUNT(DISTINCT ename) FROM emp JOIN dept USING (deptno) CROSS JOIN dual WHERE ROWNUM < 3", "2"},
        // a bound that is no whole number: ROWNUM 2 is past 1.5
        {"SELECT COUNT(*) FROM emp WHERE ROWNUM <= 1.5", "1"},
        {"SELECT COUNT(*) FROM emp WHERE ROWNUM < 2.5", "2"},
        {"SELECT COUNT(*) FROM emp WHERE ROWNUM <= 2 * 2", "4"},
    };
    // The bounds come from the array itself, so an added case runs without any count to update.
    ExpectRows(std::begin(cases), std::end(cases));
}

// NATURAL JOIN matches on every column name the two tables share, here DEPTNO alone. DEPT and
// SALGRADE share none, so their 4 and 5 rows give 4 * 5 = 20. In the outer join OPERATIONS has no
// employee; its one row carries a NULL EMPNO, which COUNT(e.empno) skips, giving 0 where COUNT(*)
// would give 1.
TEST(ConformanceQueries, JoinsSeeOnlyTheColumnsOfTheTables)
{
    // The department counts 3 + 0 + 5 + 6 add up to the 14 of the first case, one joined row for
    // each employee.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM emp NATURAL JOIN dept", "14"},
        {"SELECT dname, loc FROM emp NATURAL JOIN dept WHERE ename = 'KING'", "ACCOUNTING|NEW YORK"},
        {"SELECT d.dname, COUNT(e.empno) FROM dept d NATURAL LEFT OUTER JOIN emp e GROUP BY d.dname "
         "ORDER BY d.dname",
         "ACCOUNTING|3;OPERATIONS|0;RESEARCH|5;SALES|6"},
        {"SELECT deptno, ename FROM emp JOIN dept USING (deptno) WHERE loc = 'NEW YORK' ORDER BY ename",
         "10|CLARK;10|KING;10|MILLER"},
        // no shared column: every row with every row
        {"SELECT COUNT(*) FROM dept NATURAL JOIN salgrade", "20"},
    };
    ExpectRows(std::begin(cases), std::end(cases));
}

TEST(ConformanceQueries, HeadingsAndSyntaxErrors)
{
    // ExpectRows compares only cell text, so this test keeps its own session to read the headings
    // and error codes.
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // A quoted alias keeps its case and spaces, while the unquoted jobs is folded to upper case.
    // AS is optional. The key EMPNO = 7839 limits the answer to KING's row.
    auto r = s.Run("SELECT ename \"Employee Name\", empno AS \"No\", deptno \"dept\", job jobs FROM emp "
                   "WHERE empno = 7839");
    // The headings and cells below mean something only if the query succeeded, so a failure ends
    // the test here.
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    std::vector<std::string> want = {"Employee Name", "No", "dept", "JOBS"};
    // Comparing whole vectors also catches a missing, extra or reordered column.
    EXPECT_EQ(r.columns, want);
    EXPECT_EQ(r.Text(), "KING|7839|10|PRESIDENT");
    // A quoted alias of a subquery must be quoted outside as well: an unquoted No would be looked
    // up as NO and not be found.
    EXPECT_EQ(s.Rows("SELECT \"No\" FROM (SELECT empno \"No\" FROM emp WHERE ename = 'FORD')"), "7902");
    // An empty select list must be refused both with a bare FROM and with a WHERE after it. Both
    // statements use the same session, so it must still answer after the first error.
    for (const char* sql : {"SELECT FROM emp", "SELECT FROM dual WHERE 1 = 1"}) {
        auto e = s.Run(sql);
        // 936 is ORA-00936, "missing expression"; the code is compared as a plain number, without
        // the prefix.
        EXPECT_EQ(e.error.code, 936) << sql << " -> " << e.error.message;
        // A refused statement must not leave rows behind.
        EXPECT_TRUE(e.rows.empty()) << sql;
    }
}

// START WITH picks the roots, CONNECT BY finds the children of each row, and WHERE then drops
// single rows without cutting their branches. A condition inside CONNECT BY does cut: with deptno
// = 10 there, only KING, CLARK and MILLER are reached, so LEVEL = 3 leaves MILLER. PRIOR marks the
// parent's side, so PRIOR mgr = empno climbs from SMITH through FORD and JONES to KING.
TEST(ConformanceQueries, HierarchicalQueries)
{
    // The indent is 2 * (LEVEL - 1) blanks: JONES at level 1 gets none, since LPAD to length 0 is
    // NULL and concatenates as nothing, and ADAMS at level 3 gets four. The level counts 1 + 3 + 8
    // + 2 cover all 14 employees. The climb from SMITH needs no ORDER BY because each step finds a
    // single row.
    const Case cases[] = {
        {"SELECT ename FROM emp START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr ORDER SIBLINGS BY ename",
         "KING;BLAKE;ALLEN;JAMES;MARTIN;TURNER;WARD;CLARK;MILLER;JONES;FORD;SMITH;SCOTT;ADAMS"},
        {"SELECT LPAD(' ', 2 * (LEVEL - 1)) || ename FROM emp WHERE deptno = 20 START WITH ename = 'JONES' "
         "CONNECT BY PRIOR empno = mgr ORDER SIBLINGS BY ename DESC",
         "JONES;  SCOTT;    ADAMS;  FORD;    SMITH"},
        {"SELECT LEVEL, COUNT(*) FROM emp START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr GROUP BY LEVEL "
         "ORDER BY LEVEL",
         "1|1;2|3;3|8;4|2"},
        {"SELECT SYS_CONNECT_BY_PATH(ename, '/') FROM emp WHERE ename = 'ADAMS' START WITH mgr IS NULL "
         "CONNECT BY PRIOR empno = mgr",
         "/KING/JONES/SCOTT/ADAMS"},
        {"SELECT ename, CONNECT_BY_ROOT ename, CONNECT_BY_ISLEAF FROM emp WHERE LEVEL = 2 "
         "START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr ORDER BY ename",
         "BLAKE|KING|0;CLARK|KING|0;JONES|KING|0"},
        {"SELECT COUNT(*) FROM emp WHERE CONNECT_BY_ISLEAF = 1 START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr",
         "8"},
        {"SELECT ename, PRIOR ename FROM emp WHERE ename IN ('KING', 'SCOTT') START WITH mgr IS NULL "
         "CONNECT BY PRIOR empno = mgr ORDER BY ename",
         "KING|<null>;SCOTT|JONES"},
        // bottom up, and a condition on LEVEL in CONNECT BY
        {"SELECT ename FROM emp START WITH ename = 'SMITH' CONNECT BY PRIOR mgr = empno", "SMITH;FORD;JONES;KING"},
        {"SELECT COUNT(*) FROM emp START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr AND LEVEL <= 2", "4"},
        {"SELECT e.ename FROM emp e START WITH e.empno = 7698 CONNECT BY e.mgr = PRIOR e.empno "
         "ORDER SIBLINGS BY e.hiredate",
         "BLAKE;ALLEN;WARD;TURNER;MARTIN;JAMES"},
        // row generators
        {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= 5", "1;2;3;4;5"},
        {"SELECT SUM(LEVEL), COUNT(*) FROM dual CONNECT BY LEVEL <= 100", "5050|100"},
        {"SELECT * FROM (SELECT LEVEL n FROM dual CONNECT BY LEVEL <= 10) WHERE MOD(n, 4) = 0", "4;8"},
        // in a subquery and beside a set operator
        {"SELECT COUNT(*) FROM emp WHERE empno IN (SELECT empno FROM emp START WITH ename = 'BLAKE' "
         "CONNECT BY PRIOR empno = mgr)",
         "6"},
        {"SELECT ename FROM emp WHERE empno = 7839 UNION ALL SELECT ename FROM emp WHERE LEVEL = 3 "
         "START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr AND deptno = 10",
         "KING;MILLER"},
    };
    ExpectRows(std::begin(cases), std::end(cases));
}

// With d.dname = 'SALES' KING's row is dropped, yet BLAKE still shows level 2. With d.loc(+) <>
// 'DALLAS' department 20 finds no partner, so JONES stays with a NULL name. PRIOR d.dname =
// d.dname compares parent and child, so the walk from KING stays in ACCOUNTING: KING, CLARK,
// MILLER, which makes 3.
TEST(ConformanceQueries, HierarchiesOverJoinsAndSubqueries)
{
    // Oracle joins first (join conditions in FROM or WHERE), then walks the
    // hierarchy, then applies the other WHERE conditions: a filter that
    // drops the root leaves its descendants with their levels.
    const Case cases[] = {
        {"SELECT e.ename, d.dname, LEVEL FROM emp e, dept d WHERE e.deptno = d.deptno START WITH e.mgr IS NULL "
         "CONNECT BY PRIOR e.empno = e.mgr ORDER SIBLINGS BY e.ename",
         "KING|ACCOUNTING|1;BLAKE|SALES|2;ALLEN|SALES|3;JAMES|SALES|3;MARTIN|SALES|3;TURNER|SALES|3;WARD|SALES|3;"
         "CLARK|ACCOUNTING|2;MILLER|ACCOUNTING|3;JONES|RESEARCH|2;FORD|RESEARCH|3;SMITH|RESEARCH|4;"
         "SCOTT|RESEARCH|3;ADAMS|RESEARCH|4"},
        // (+) makes DEPT the optional side, its own conditions included
        {"SELECT e.ename, d.dname, LEVEL FROM emp e, dept d WHERE e.deptno = d.deptno(+) AND d.loc(+) <> 'DALLAS' "
         "START WITH e.mgr IS NULL CONNECT BY PRIOR e.empno = e.mgr ORDER SIBLINGS BY e.ename",
         "KING|ACCOUNTING|1;BLAKE|SALES|2;ALLEN|SALES|3;JAMES|SALES|3;MARTIN|SALES|3;TURNER|SALES|3;WARD|SALES|3;"
         "CLARK|ACCOUNTING|2;MILLER|ACCOUNTING|3;JONES|<null>|2;FORD|<null>|3;SMITH|<null>|4;SCOTT|<null>|3;"
         "ADAMS|<null>|4"},
        {"SELECT e.ename, LEVEL FROM emp e, dept d WHERE e.deptno = d.deptno AND d.dname = 'SALES' "
         "START WITH e.mgr IS NULL CONNECT BY PRIOR e.empno = e.mgr ORDER SIBLINGS BY e.ename",
         "BLAKE|2;ALLEN|3;JAMES|3;MARTIN|3;TURNER|3;WARD|3"},
        {"SELECT COUNT(*) FROM emp e JOIN dept d ON e.deptno = d.deptno WHERE d.dname <> 'ACCOUNTING' "
         "START WITH e.mgr IS NULL CONNECT BY PRIOR e.empno = e.mgr",
         "11"},
        {"SELECT e.ename, d.loc FROM emp e INNER JOIN dept d ON e.deptno = d.deptno WHERE d.loc = 'DALLAS' "
         "START WITH e.ename = 'JONES' CONNECT BY PRIOR e.empno = e.mgr ORDER SIBLINGS BY e.ename",
         "JONES|DALLAS;FORD|DALLAS;SMITH|DALLAS;SCOTT|DALLAS;ADAMS|DALLAS"},
        {"SELECT SYS_CONNECT_BY_PATH(e.ename || '@' || d.loc, '/') FROM emp e, dept d "
         "WHERE e.deptno = d.deptno AND e.ename = 'ADAMS' START WITH e.mgr IS NULL CONNECT BY PRIOR e.empno = e.mgr",
         "/KING@NEW YORK/JONES@DALLAS/SCOTT@DALLAS/ADAMS@DALLAS"},
        // the joined rows' columns on both sides of PRIOR
        {"SELECT COUNT(*) FROM emp e, dept d WHERE e.deptno = d.deptno START WITH e.mgr IS NULL "
         "CONNECT BY PRIOR e.empno = e.mgr AND PRIOR d.dname = d.dname",
         "3"},
        {"SELECT e.ename, m.ename FROM emp e LEFT JOIN emp m ON e.mgr = m.empno WHERE LEVEL <= 2 "
         "START WITH e.mgr IS NULL CONNECT BY PRIOR e.empno = e.mgr ORDER SIBLINGS BY e.ename",
         "KING|<null>;BLAKE|KING;CLARK|KING;JONES|KING"},
        {"SELECT ename, dname FROM emp, dept WHERE emp.deptno = dept.deptno AND LEVEL = 4 "
         "START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr ORDER BY ename",
         "ADAMS|RESEARCH;SMITH|RESEARCH"},
        {"SELECT d.dname, CONNECT_BY_ROOT e.ename, CONNECT_BY_ISLEAF FROM emp e, dept d "
         "WHERE d.deptno = e.deptno AND e.ename = 'MILLER' START WITH e.mgr IS NULL CONNECT BY PRIOR e.empno = e.mgr",
         "ACCOUNTING|KING|1"},
        // a subquery's rows have no named type
        {"SELECT COUNT(*) FROM (SELECT empno, mgr FROM emp WHERE deptno = 20) START WITH mgr = 7839 "
         "CONNECT BY PRIOR empno = mgr",
         "5"},
        {"SELECT x.ename, LEVEL FROM (SELECT ename, empno, mgr FROM emp) x START WITH x.ename = 'BLAKE' "
         "CONNECT BY PRIOR x.empno = x.mgr ORDER SIBLINGS BY x.ename",
         "BLAKE|1;ALLEN|2;JAMES|2;MARTIN|2;TURNER|2;WARD|2"},
    };
    ExpectRows(std::begin(cases), std::end(cases));
}

// CONNECT BY is tested only for children, so LEVEL <= 0 still yields the root row. A source of two
// rows gives 2 roots and 2 * 2 children, 6 in all. The large case sums 1 to 1000000, which is
// 1000000 * 1000001 / 2 = 500000500000. ADD_MONTHS counts from January 31 each time, so March
// shows 31 although February stopped at 29.
TEST(ConformanceQueries, RowGenerators)
{
    // Level 1 is the one row of the source whatever the limit; without PRIOR
    // every row of a many-row source is a child of every row.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM dual CONNECT BY LEVEL <= 0", "1"},
        {"SELECT ROWNUM FROM dual CONNECT BY ROWNUM <= 3", "1;2;3"},
        {"SELECT LEVEL FROM dual CONNECT BY LEVEL < 3.5", "1;2;3"},
        {"SELECT LEVEL * 10 n FROM (SELECT 'x' FROM dual) CONNECT BY LEVEL <= 3 ORDER BY n DESC", "30;20;10"},
        {"SELECT TO_CHAR(ADD_MONTHS(DATE '2024-01-31', LEVEL - 1), 'MON-DD') FROM dual CONNECT BY LEVEL <= 3",
         "JAN-31;FEB-29;MAR-31"},
        {"SELECT COUNT(*), SUM(LEVEL) FROM dual CONNECT BY LEVEL <= 1000000", "1000000|500000500000"},
        {"SELECT COUNT(*) FROM (SELECT 1 FROM dual UNION ALL SELECT 2 FROM dual) CONNECT BY LEVEL <= 2", "6"},
    };
    ExpectRows(std::begin(cases), std::end(cases));
    // A Case has no place for bind values and ExpectRows keeps its session to itself, so the bound
    // query needs another one.
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The bind is named without its colon and its value is given as text; the limit must still act
    // as the number 4, making levels 1 to 4.
    EXPECT_EQ(s.Rows("SELECT MAX(LEVEL) FROM dual CONNECT BY LEVEL <= :n", {{"n", "4"}}), "4");
}

// LISTAGG skips NULLs. RANK leaves a gap after a tie and DENSE_RANK does not: FORD and SCOTT share
// 1, then JONES is 3 and 2. RANGE counts by value: MARTIN and WARD both earn 1250, so each counts
// JAMES and the pair, 3. Over dates, WARD was hired two days after ALLEN, inside 30 days but
// outside 1.5. TURNER and MARTIN are exactly 20 days apart, and the bound is inclusive, so TURNER
// counts 2.
TEST(ConformanceQueries, ListaggAndAnalyticFunctions)
{
    // FORD and SCOTT earn the same, so ename in the ROW_NUMBER order is what makes FORD first;
    // without it either could win. NTILE(2) over three rows gives the extra row to the first
    // bucket: 1, 1, 2. LAG without a default yields NULL at the edge, while LEAD returns the
    // 'none' it was given.
    const Case cases[] = {
        {"SELECT deptno, LISTAGG(ename, ',') WITHIN GROUP (ORDER BY ename) FROM emp GROUP BY deptno ORDER BY deptno",
         "10|CLARK,KING,MILLER;20|ADAMS,FORD,JONES,SCOTT,SMITH;30|ALLEN,BLAKE,JAMES,MARTIN,TURNER,WARD"},
        {"SELECT LISTAGG(dname) WITHIN GROUP (ORDER BY deptno DESC) FROM dept",
         "OPERATIONSSALESRESEARCHACCOUNTING"},
        {"SELECT LISTAGG(comm, '; ') WITHIN GROUP (ORDER BY empno) FROM emp WHERE deptno = 10", "<null>"},
        // as an analytic function: the whole partition, in the WITHIN GROUP order
        {"SELECT ename, LISTAGG(ename, ',') WITHIN GROUP (ORDER BY ename DESC) OVER (PARTITION BY deptno) FROM emp "
         "WHERE deptno IN (10, 40) ORDER BY ename",
         "CLARK|MILLER,KING,CLARK;KING|MILLER,KING,CLARK;MILLER|MILLER,KING,CLARK"},
        {"SELECT DISTINCT LISTAGG(ename, '-') WITHIN GROUP (ORDER BY sal, ename) OVER () FROM emp WHERE deptno = 10",
         "MILLER-CLARK-KING"},
        {"SELECT ename, RANK() OVER (ORDER BY sal DESC), DENSE_RANK() OVER (ORDER BY sal DESC) FROM emp "
         "WHERE deptno = 20 ORDER BY sal DESC, ename",
         "FORD|1|1;SCOTT|1|1;JONES|3|2;ADAMS|4|3;SMITH|5|4"},
        {"SELECT deptno, ename FROM (SELECT deptno, ename, ROW_NUMBER() OVER (PARTITION BY deptno "
         "ORDER BY sal DESC, ename) rn FROM emp) WHERE rn = 1 ORDER BY deptno",
         "10|KING;20|FORD;30|BLAKE"},
        {"SELECT ename, COUNT(*) OVER (ORDER BY empno ROWS BETWEEN 1 PRECEDING AND 1 FOLLOWING) FROM emp "
         "WHERE deptno = 10 ORDER BY empno",
         "CLARK|2;KING|3;MILLER|2"},
        {"SELECT ename, COUNT(*) OVER (ORDER BY empno ROWS UNBOUNDED PRECEDING) FROM emp WHERE deptno = 10 "
         "ORDER BY empno",
         "CLARK|1;KING|2;MILLER|3"},
        // the default window with ORDER BY is RANGE: peers count together
        {"SELECT ename, COUNT(*) OVER (ORDER BY sal) FROM emp WHERE deptno = 30 ORDER BY sal, ename",
         "JAMES|1;MARTIN|3;WARD|3;TURNER|4;ALLEN|5;BLAKE|6"},
        {"SELECT ename, COUNT(*) OVER (ORDER BY sal RANGE BETWEEN CURRENT ROW AND UNBOUNDED FOLLOWING) FROM emp "
         "WHERE deptno = 30 ORDER BY sal, ename",
         "JAMES|6;MARTIN|5;WARD|5;TURNER|3;ALLEN|2;BLAKE|1"},
        // a numeric RANGE offset over a DATE key counts days
        {"SELECT ename, COUNT(*) OVER (ORDER BY hiredate RANGE BETWEEN 30 PRECEDING AND CURRENT ROW) FROM emp "
         "WHERE deptno = 30 ORDER BY hiredate",
         "ALLEN|1;WARD|2;BLAKE|1;TURNER|1;MARTIN|2;JAMES|1"},
        {"SELECT ename, COUNT(*) OVER (ORDER BY hiredate RANGE BETWEEN CURRENT ROW AND 20 FOLLOWING) FROM emp "
         "WHERE deptno = 30 ORDER BY hiredate",
         "ALLEN|2;WARD|1;BLAKE|1;TURNER|2;MARTIN|1;JAMES|1"},
        {"SELECT ename, COUNT(*) OVER (ORDER BY hiredate RANGE BETWEEN 1.5 PRECEDING AND 0.5 FOLLOWING) FROM emp "
         "WHERE deptno = 30 AND hiredate < DATE '1981-03-01' ORDER BY hiredate",
         "ALLEN|1;WARD|1"},
        {"SELECT ename, LAG(ename) OVER (ORDER BY empno), LEAD(ename, 1, 'none') OVER (ORDER BY empno) FROM emp "
         "WHERE deptno = 10 ORDER BY empno",
         "CLARK|<null>|KING;KING|CLARK|MILLER;MILLER|KING|none"},
        {"SELECT ename, FIRST_VALUE(ename) OVER (PARTITION BY deptno ORDER BY hiredate), NTILE(2) OVER "
         "(PARTITION BY deptno ORDER BY empno) FROM emp WHERE deptno = 10 ORDER BY empno",
         "CLARK|CLARK|1;KING|CLARK|1;MILLER|CLARK|2"},
    };
    ExpectRows(std::begin(cases), std::end(cases));
}
