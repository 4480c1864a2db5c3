// Conformance: the statements a user runs on an ordinary day against the SCOTT
// sample schema, each with the answer Oracle documents for that data (joins,
// subqueries, analytic and group functions, strings, dates, set operators,
// data changes, sequences, the dictionary after DDL, and the errors).
#include <gtest/gtest.h>

#include <string>

#include "ocilib/text.h"
#include "platform/ocilib/db_fixture.h"

using namespace vz::test;

namespace {

// Runs SQL statements through the OCILIB client calls and compares each answer, flattened to one
// string, with the expected text. Run turns a statement's rows or error into that string, and
// Expect takes a list of cases through it in order on one connection. Five tests only read the
// SCOTT sample data, so their cases stand alone. The last two build their own tables, and there a
// statement relies on the rows, sequence positions and objects left by those before it; as a
// failed comparison does not stop the list, one wrong change can bring down later cases too.
struct Case {
    // Held as narrow text, which Run widens for the client call; Expect also prints it when the
    // comparison fails.
    const char* sql;
    // An empty string stands for no rows at all, which covers both a query that finds nothing and
    // a statement that returns no result set. The separators are not escaped, so a bar inside a
    // value looks the same as one between cells.
    const char* rows;  // cells joined by "|", rows by ";", NULL as <null>; or the whole "ORA-nnnnn: ..." error
};

// The rows as the client layer gives them to the program (numbers and dates
// in Oracle's text forms), or the error.
std::string Run(OCI_Connection* con, const char* sql)
{
    // A new statement for each call keeps cursors apart, while the transaction, savepoints and
    // sequence values live on in the connection and carry over to the next case.
    OCI_Statement* st = OCI_StatementCreate(con);
    std::string out;
    // The widened temporary lives until the whole condition has been evaluated, so the pointer
    // from c_str() stays valid for the length of the call.
    if (!OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        out = LastError();
    } else if (OCI_Resultset* rs = OCI_GetResultset(st)) {
        // When no result set comes back, neither branch touches out, and the empty string that
        // results is what the cases for CREATE, INSERT and the like expect.
        unsigned columns = OCI_GetColumnCount(rs);
        for (int row = 0; OCI_FetchNext(rs); ++row) {
            // The separator goes in front of later rows, so the text never ends in a semicolon.
            if (row)
                out += ";";
            // OCILIB counts columns from 1, hence the inclusive upper bound.
            for (unsigned c = 1; c <= columns; ++c) {
                // Whatever the column's type, the value is fetched as text, so the expected
                // strings also pin down how numbers and dates are formatted: 1 / 4 has to arrive
                // as 0.25. A null pointer means SQL NULL.
                const wchar_t* v = OCI_GetString(rs, c);
                out += (c > 1 ? "|" : "") + (v ? ocilib::Narrow(v) : std::string("<null>"));
            }
        }
        // OCI_FetchNext returns false at the end of the rows and also on failure, so the error has
        // to be asked for after the loop. The error text replaces rows already gathered, which
        // gives a case the same answer whether the server fails at execution or while fetching.
        if (OCI_GetLastError())
            out = LastError();
    }
    // Reached on the error paths as well. The cell texts have been copied into out by now, so
    // nothing still points into the result set that goes away with the statement.
    OCI_StatementFree(st);
    return out;
}

// The comparison is exact, including the order of rows, so a new case that returns several rows
// needs an ORDER BY without ties. Callers must pass a live connection, as it is not checked here.
void Expect(OCI_Connection* con, std::initializer_list<Case> cases)
{
    // Failures in a list all report this same source line, so the statement is added to the
    // message to tell which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(Run(con, c.sql), c.rows) << c.sql;
}

}  // namespace

// The answers rest on 14 employees in departments 10, 20 and 30, with nobody in 40. That is why
// the full outer join counts 15: 14 matched rows and one for OPERATIONS alone. COUNT(e.empno)
// gives that department 0 because the outer join fills empno with NULL, where COUNT(*) would give
// 1. In the third case the (+) on e.job makes the test part of the join; without it only 10|KING
// would be left.
TEST(ConformanceEveryday, JoinsAndSubqueries)
{
    OCI_Connection* con = LoginScott();
    // ASSERT leaves the test at once, so after a failed login no statement is run on a null
    // connection.
    ASSERT_NE(con, nullptr);
    // The correlated average is taken per department: 1566.67 in department 30 lets ALLEN through
    // with 1600, although the average over the whole table, about 2073, shuts him out in the case
    // before. FORD and SCOTT both earn 3000, so ename as second key decides that skipping KING
    // yields FORD;SCOTT. Descending order puts NULL first, hence BLAKE and JAMES ahead of MARTIN's
    // 1400. ALLEN's annual figure is 1600 * 12 + 300 = 19500; for an employee without commission,
    // NVL keeps the sum from turning NULL.
    Expect(con, {
        {"SELECT e.ename, d.dname FROM emp e, dept d WHERE e.deptno = d.deptno AND e.sal > 2900 ORDER BY e.ename",
         "FORD|RESEARCH;JONES|RESEARCH;KING|ACCOUNTING;SCOTT|RESEARCH"},
        {"SELECT d.dname, COUNT(e.empno) FROM dept d, emp e WHERE d.deptno = e.deptno(+) GROUP BY d.dname "
         "ORDER BY d.dname",
         "ACCOUNTING|3;OPERATIONS|0;RESEARCH|5;SALES|6"},
        {"SELECT d.deptno, e.ename FROM dept d, emp e WHERE d.deptno = e.deptno(+) AND e.job(+) = 'PRESIDENT' "
         "ORDER BY d.deptno",
         "10|KING;20|<null>;30|<null>;40|<null>"},
        {"SELECT w.ename, m.ename FROM emp w, emp m WHERE w.mgr = m.empno AND m.ename = 'JONES' ORDER BY w.ename",
         "FORD|JONES;SCOTT|JONES"},
        {"SELECT e.ename, s.grade FROM emp e, salgrade s WHERE e.sal BETWEEN s.losal AND s.hisal AND e.deptno = 10 "
         "ORDER BY e.ename",
         "CLARK|4;KING|5;MILLER|2"},
        {"SELECT COUNT(*) FROM emp e FULL OUTER JOIN dept d ON e.deptno = d.deptno", "15"},
        {"SELECT dname, COUNT(empno) FROM dept LEFT JOIN emp USING (deptno) GROUP BY dname ORDER BY 2 DESC, 1",
         "SALES|6;RESEARCH|5;ACCOUNTING|3;OPERATIONS|0"},
        {"SELECT ename FROM emp WHERE sal > (SELECT AVG(sal) FROM emp) ORDER BY ename",
         "BLAKE;CLARK;FORD;JONES;KING;SCOTT"},
        {"SELECT ename, sal FROM emp e WHERE sal > (SELECT AVG(sal) FROM emp WHERE deptno = e.deptno) ORDER BY ename",
         "ALLEN|1600;BLAKE|2850;FORD|3000;JONES|2975;KING|5000;SCOTT|3000"},
        {"SELECT dname FROM dept d WHERE NOT EXISTS (SELECT 1 FROM emp e WHERE e.deptno = d.deptno)", "OPERATIONS"},
        // NOT IN over a list with a NULL is never true
        {"SELECT COUNT(*) FROM emp WHERE empno NOT IN (SELECT mgr FROM emp)", "0"},
        {"SELECT ename FROM emp WHERE (job, deptno) IN (SELECT job, deptno FROM emp WHERE ename = 'FORD') "
         "ORDER BY ename",
         "FORD;SCOTT"},
        {"SELECT dname, (SELECT COUNT(*) FROM emp e WHERE e.deptno = d.deptno) n FROM dept d ORDER BY deptno",
         "ACCOUNTING|3;RESEARCH|5;SALES|6;OPERATIONS|0"},
        {"SELECT ename FROM emp WHERE sal > ALL (SELECT sal FROM emp WHERE deptno = 30) ORDER BY ename",
         "FORD;JONES;KING;SCOTT"},
        {"SELECT ename FROM emp WHERE sal = ANY (3000, 5000) ORDER BY ename", "FORD;KING;SCOTT"},
        {"WITH d AS (SELECT deptno, SUM(sal) s FROM emp GROUP BY deptno) SELECT deptno, s FROM d WHERE s > 9000 "
         "ORDER BY deptno",
         "20|10875;30|9400"},
        {"SELECT * FROM emp_dept_v WHERE ename = 'KING'", "7839|KING|PRESIDENT|ACCOUNTING|NEW YORK"},
        {"SELECT COUNT(*) FROM employees", "14"},
        {"SELECT ename FROM emp ORDER BY sal DESC, ename FETCH FIRST 3 ROWS ONLY", "KING;FORD;SCOTT"},
        {"SELECT ename FROM emp ORDER BY sal DESC, ename OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY", "FORD;SCOTT"},
        {"SELECT ename, comm FROM emp WHERE deptno = 30 ORDER BY comm DESC, ename",
         "BLAKE|<null>;JAMES|<null>;MARTIN|1400;WARD|500;ALLEN|300;TURNER|0"},
        {"SELECT ename FROM emp WHERE sal BETWEEN 1250 AND 1500 ORDER BY sal, ename", "MARTIN;WARD;MILLER;TURNER"},
        {"SELECT ename FROM emp WHERE ename LIKE '_A%' ORDER BY ename", "JAMES;MARTIN;WARD"},
        {"SELECT ename, sal * 12 + NVL(comm, 0) annual FROM emp WHERE ename = 'ALLEN'", "ALLEN|19500"},
        {"SELECT USER, 'O''Brien', q'[it's]' FROM dual", "SCOTT|O'Brien|it's"},
        {"SELECT q'{a'b}', Q'!x!' FROM dual", "a'b|x"},
        {"SELECT COUNT(*) FROM emp WHERE job <> ALL ('CLERK', 'SALESMAN')", "6"},
    });
    // Comparisons that failed above do not leave the test, so the connection is released in that
    // case too.
    OCI_ConnectionFree(con);
}

// Ties are where the ranking functions differ. FORD and SCOTT share 3000 and rank 1; JONES then
// gets 3 from RANK, which leaves a gap, and 2 from DENSE_RANK. NTILE(2) over five rows puts the
// odd one in the first bucket, so the split is three and two. RANGE 100 PRECEDING counts by salary
// and not by row: ALLEN at 1600 also takes in TURNER at 1500, and MARTIN and WARD at 1250 count
// each other.
TEST(ConformanceEveryday, AnalyticAndGroupFunctions)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    // Sorted, the seventh and eighth of the 14 salaries are 1500 and 1600, so PERCENTILE_CONT and
    // MEDIAN interpolate to 1550 while PERCENTILE_DISC picks the existing 1500. COVAR_POP uses
    // only the four rows of department 30 that have a commission: the products of the deviations
    // add up to -225000, divided by 4 is -56250. In the GROUPING SETS case the two analysts total
    // exactly 6000 and drop out, as HAVING asks for more. WITH TIES returns three names for two
    // rows because FORD and SCOTT earn the same.
    Expect(con, {
        {"SELECT ename, RANK() OVER (ORDER BY sal DESC) FROM emp WHERE deptno = 20 ORDER BY 2, 1",
         "FORD|1;SCOTT|1;JONES|3;ADAMS|4;SMITH|5"},
        {"SELECT ename, DENSE_RANK() OVER (ORDER BY sal DESC) FROM emp WHERE deptno = 20 ORDER BY 2, 1",
         "FORD|1;SCOTT|1;JONES|2;ADAMS|3;SMITH|4"},
        {"SELECT deptno, ename FROM (SELECT deptno, ename, ROW_NUMBER() OVER (PARTITION BY deptno "
         "ORDER BY sal DESC, ename) rn FROM emp) WHERE rn = 1 ORDER BY deptno",
         "10|KING;20|FORD;30|BLAKE"},
        {"SELECT ename, SUM(sal) OVER (ORDER BY empno) FROM emp WHERE deptno = 10 ORDER BY empno",
         "CLARK|2450;KING|7450;MILLER|8750"},
        {"SELECT ename, LAG(ename) OVER (ORDER BY hiredate), LEAD(ename, 1, 'none') OVER (ORDER BY hiredate) "
         "FROM emp WHERE deptno = 10 ORDER BY hiredate",
         "CLARK|<null>|KING;KING|CLARK|MILLER;MILLER|KING|none"},
        {"SELECT ename, ROUND(RATIO_TO_REPORT(sal) OVER () * 100, 2) FROM emp WHERE deptno = 10 ORDER BY ename",
         "CLARK|28;KING|57.14;MILLER|14.86"},
        {"SELECT ename, NTILE(2) OVER (ORDER BY sal) FROM emp WHERE deptno = 20 ORDER BY sal, ename",
         "SMITH|1;ADAMS|1;JONES|1;FORD|2;SCOTT|2"},
        {"SELECT ename, FIRST_VALUE(ename) OVER (PARTITION BY deptno ORDER BY hiredate) FROM emp "
         "WHERE job = 'CLERK' ORDER BY ename",
         "ADAMS|SMITH;JAMES|JAMES;MILLER|MILLER;SMITH|SMITH"},
        {"SELECT deptno, MAX(ename) KEEP (DENSE_RANK FIRST ORDER BY sal DESC) FROM emp GROUP BY deptno "
         "ORDER BY deptno",
         "10|KING;20|SCOTT;30|BLAKE"},
        {"SELECT deptno, MIN(ename) KEEP (DENSE_RANK LAST ORDER BY hiredate) FROM emp GROUP BY deptno "
         "ORDER BY deptno",
         "10|MILLER;20|ADAMS;30|JAMES"},
        {"SELECT ename, ROUND(1 / RATIO_TO_REPORT(sal) OVER (PARTITION BY deptno), 4) FROM emp WHERE deptno = 10 "
         "ORDER BY ename",
         "CLARK|3.5714;KING|1.75;MILLER|6.7308"},
        {"SELECT COUNT(comm), SUM(comm), COUNT(*), COUNT(DISTINCT job) FROM emp", "4|2200|14|5"},
        {"SELECT deptno, ROUND(AVG(sal), 2), MIN(hiredate) FROM emp GROUP BY deptno ORDER BY deptno",
         "10|2916.67|09-JUN-81;20|2175|17-DEC-80;30|1566.67|20-FEB-81"},
        {"SELECT deptno, SUM(sal) FROM emp GROUP BY ROLLUP(deptno) ORDER BY deptno",
         "10|8750;20|10875;30|9400;<null>|29025"},
        {"SELECT deptno, job, COUNT(*) FROM emp WHERE deptno < 20 GROUP BY CUBE(deptno, job) ORDER BY deptno, job",
         "10|CLERK|1;10|MANAGER|1;10|PRESIDENT|1;10|<null>|3;<null>|CLERK|1;<null>|MANAGER|1;<null>|PRESIDENT|1;"
         "<null>|<null>|3"},
        // a key WHERE holds constant is still a key: the grouping rows make it NULL (by name, alias, position)
        {"SELECT deptno, job, SUM(sal) FROM emp WHERE deptno = 10 GROUP BY CUBE(deptno, job) ORDER BY deptno, job",
         "10|CLERK|1300;10|MANAGER|2450;10|PRESIDENT|5000;10|<null>|8750;<null>|CLERK|1300;<null>|MANAGER|2450;"
         "<null>|PRESIDENT|5000;<null>|<null>|8750"},
        {"SELECT e.deptno d, e.job, COUNT(*) FROM emp e WHERE e.deptno = 10 AND e.job = 'CLERK' "
         "GROUP BY ROLLUP(e.deptno, e.job) ORDER BY d DESC, 2 NULLS FIRST",
         "<null>|<null>|1;10|<null>|1;10|CLERK|1"},
        {"SELECT deptno, job, SUM(sal) FROM emp GROUP BY GROUPING SETS ((deptno), (job)) HAVING SUM(sal) > 6000 "
         "ORDER BY 3",
         "<null>|MANAGER|8275;10|<null>|8750;30|<null>|9400;20|<null>|10875"},
        {"SELECT DECODE(GROUPING(deptno), 1, 'ALL', deptno), COUNT(*) FROM emp GROUP BY ROLLUP(deptno) ORDER BY 1",
         "10|3;20|5;30|6;ALL|14"},
        // statistics and ordered-set aggregates Oracle shares with the standard
        {"SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY sal), PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY sal), "
         "MEDIAN(sal) FROM emp",
         "1550|1500|1550"},
        {"SELECT COVAR_POP(sal, comm), REGR_COUNT(sal, comm), VAR_POP(comm) FROM emp WHERE deptno = 30", "-56250|4|272500"},
        {"SELECT ename, NTH_VALUE(ename, 2) OVER (ORDER BY sal DESC ROWS BETWEEN UNBOUNDED PRECEDING AND "
         "UNBOUNDED FOLLOWING) FROM emp WHERE deptno = 10 ORDER BY 1",
         "CLARK|CLARK;KING|CLARK;MILLER|CLARK"},
        {"SELECT ename FROM (SELECT ename FROM emp ORDER BY sal DESC FETCH FIRST 2 ROWS WITH TIES) ORDER BY 1",
         "FORD;KING;SCOTT"},
        {"SELECT ename, COUNT(*) OVER (ORDER BY sal RANGE 100 PRECEDING) FROM emp WHERE deptno = 30 ORDER BY sal, ename",
         "JAMES|1;MARTIN|2;WARD|2;TURNER|1;ALLEN|2;BLAKE|1"},
        // TIMESTAMP names USER_OBJECTS' column where a select item or condition starts
        {"SELECT COUNT(*) FROM (SELECT timestamp FROM user_objects WHERE object_name = 'EMP' AND timestamp IS NOT NULL)",
         "1"},
        // an alias right after END or NULL
        {"SELECT CASE WHEN sal > 2000 THEN 'HIGH' ELSE 'LOW' END c, NULL n, COUNT(*) FROM emp "
         "GROUP BY CASE WHEN sal > 2000 THEN 'HIGH' ELSE 'LOW' END ORDER BY c",
         "HIGH|<null>|6;LOW|<null>|8"},
        {"SELECT job, COUNT(*) FROM emp GROUP BY job HAVING COUNT(*) > 2 ORDER BY job", "CLERK|4;MANAGER|3;SALESMAN|4"},
        {"SELECT LISTAGG(ename, ',') WITHIN GROUP (ORDER BY ename) FROM emp WHERE deptno = 10", "CLARK,KING,MILLER"},
        {"SELECT job FROM emp WHERE deptno = 10 UNION SELECT job FROM emp WHERE deptno = 30 ORDER BY 1",
         "CLERK;MANAGER;PRESIDENT;SALESMAN"},
        {"SELECT job FROM emp WHERE deptno = 10 MINUS SELECT job FROM emp WHERE deptno = 20", "PRESIDENT"},
        {"SELECT job FROM emp WHERE deptno = 10 INTERSECT SELECT job FROM emp WHERE deptno = 20 ORDER BY job",
         "CLERK;MANAGER"},
        {"SELECT COUNT(*) FROM (SELECT deptno FROM emp UNION ALL SELECT deptno FROM dept)", "18"},
        {"SELECT DISTINCT deptno FROM emp ORDER BY deptno DESC", "30;20;10"},
    });
    OCI_ConnectionFree(con);
}

// Oracle treats an empty string as NULL: LENGTH('') is NULL, yet concatenation skips the NULL and
// gives xy. In CORPORATE FLOOR, OR starts at 2, 5 and 14; the second hit from position 3 is 14,
// and searching backwards from the third character from the end it is 2. MOD(11, 4) is 3, but
// REMAINDER measures from the nearest multiple, 12, and gives -1. Only KING comes back from the
// LOWER and UPPER case, since upper-cased names cannot equal 'ford'.
TEST(ConformanceEveryday, ExpressionsStringsAndDates)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    // CLARK was hired on 9 June 1981, so by 23 January 1982 seven months and 14 days have passed;
    // Oracle counts the rest in 31sts, and 7 + 14/31 rounds to 7.4516. The gap from 1 February to
    // 1 March 2024 is 29 days because of the leap year, and adding 1.5 to a date lands on noon of
    // the next day. The error cases compare the full message: NOSUCH appears in capitals because
    // unquoted names are folded to upper case.
    Expect(con, {
        {"SELECT ename, DECODE(deptno, 10, 'A', 20, 'R', 'O') FROM emp WHERE empno IN (7369, 7499, 7839) "
         "ORDER BY empno",
         "SMITH|R;ALLEN|O;KING|A"},
        {"SELECT ename, NVL2(comm, 'Y', 'N'), NVL(comm, 0) FROM emp WHERE deptno = 30 AND sal < 1300 ORDER BY ename",
         "JAMES|N|0;MARTIN|Y|1400;WARD|Y|500"},
        {"SELECT ename, CASE WHEN sal >= 3000 THEN 'HIGH' WHEN sal >= 2000 THEN 'MID' ELSE 'LOW' END FROM emp "
         "WHERE deptno = 20 ORDER BY empno",
         "SMITH|LOW;JONES|MID;SCOTT|HIGH;ADAMS|LOW;FORD|HIGH"},
        {"SELECT DECODE(comm, NULL, 'none', comm) FROM emp WHERE empno IN (7369, 7499) ORDER BY empno", "none;300"},
        {"SELECT CASE deptno WHEN 10 THEN 'ACC' WHEN 20 THEN 'RES' END FROM dept ORDER BY deptno",
         "ACC;RES;<null>;<null>"},
        {"SELECT COALESCE(comm, mgr, 0), NULLIF(job, 'CLERK') FROM emp WHERE empno IN (7839, 7900) ORDER BY empno",
         "0|PRESIDENT;7698|<null>"},
        {"SELECT INITCAP('hello wORLD'), UPPER('abc'), LOWER('ABC'), LENGTH('Oracle'), SUBSTR('Oracle', 2, 3), "
         "SUBSTR('Oracle', -3) FROM dual",
         "Hello World|ABC|abc|6|rac|cle"},
        {"SELECT INSTR('CORPORATE FLOOR', 'OR', 3, 2), INSTR('CORPORATE FLOOR', 'OR', -3, 2) FROM dual", "14|2"},
        {"SELECT LPAD('abc', 6, '*'), RPAD('abc', 2), TRIM('  x  '), LTRIM('xxabc', 'x'), RTRIM('abcyy', 'y'), "
         "TRIM(LEADING '0' FROM '0012') FROM dual",
         "***abc|ab|x|abc|abc|12"},
        {"SELECT REPLACE('JACK and JUE', 'J', 'BL'), TRANSLATE('SQL*Plus', '*', '_') FROM dual",
         "BLACK and BLUE|SQL_Plus"},
        {"SELECT CONCAT('a', NULL), 'x' || NULL || 'y', LENGTH('') FROM dual", "a|xy|<null>"},
        {"SELECT REGEXP_SUBSTR('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,'), "
         "REGEXP_REPLACE('abc123', '[0-9]', '#'), REGEXP_INSTR('abc123', '[0-9]'), REGEXP_COUNT('a,b,c', ',') "
         "FROM dual",
         ", Redwood Shores,|abc###|4|2"},
        {"SELECT ASCII('A'), CHR(66), SOUNDEX('SMITH') FROM dual", "65|B|S530"},
        {"SELECT ename FROM emp WHERE LOWER(ename) = 'king' OR UPPER(ename) = 'ford' ORDER BY 1", "KING"},
        {"SELECT ROUND(15.193, 1), ROUND(15.193, -1), TRUNC(15.79, 1), MOD(11, 4), CEIL(15.7), FLOOR(-15.7), "
         "SIGN(-3), ABS(-2.5) FROM dual",
         "15.2|20|15.7|3|16|-16|-1|2.5"},
        {"SELECT REMAINDER(11, 4), MOD(-11, 4), POWER(2, 3), TRUNC(-2.7) FROM dual", "-1|-3|8|-2"},
        {"SELECT TO_NUMBER('1,234.50', '9,999.99'), TO_NUMBER('12.5') * 2 FROM dual", "1234.5|25"},
        {"SELECT CAST(sal AS VARCHAR2(10)), TO_CHAR(sal, 'FM$9,999.00') FROM emp WHERE empno = 7839",
         "5000|$5,000.00"},
        {"SELECT hiredate, TO_CHAR(hiredate, 'DD-MON-YYYY') FROM emp WHERE ename = 'KING'", "17-NOV-81|17-NOV-1981"},
        {"SELECT ename FROM emp WHERE hiredate BETWEEN '01-JAN-81' AND '31-MAR-81' ORDER BY hiredate", "ALLEN;WARD"},
        {"SELECT TO_CHAR(ADD_MONTHS(hiredate, 6), 'YYYY-MM-DD'), ROUND(MONTHS_BETWEEN(DATE '1982-01-23', hiredate), 4) "
         "FROM emp WHERE ename = 'CLARK'",
         "1981-12-09|7.4516"},
        {"SELECT COUNT(*) FROM emp WHERE EXTRACT(YEAR FROM hiredate) = 1981", "10"},
        {"SELECT TO_CHAR(TRUNC(DATE '2024-05-17', 'MM'), 'YYYY-MM-DD'), TO_CHAR(LAST_DAY(DATE '2024-02-10'), 'DD'), "
         "TO_CHAR(NEXT_DAY(DATE '2024-05-17', 'MONDAY'), 'YYYY-MM-DD') FROM dual",
         "2024-05-01|29|2024-05-20"},
        {"SELECT TO_CHAR(DATE '2024-03-05', 'fmDay, DD Month YYYY') FROM dual", "Tuesday, 5 March 2024"},
        {"SELECT DATE '2024-03-01' - DATE '2024-02-01', TO_CHAR(DATE '2024-01-01' + 1.5, 'YYYY-MM-DD HH24:MI') "
         "FROM dual",
         "29|2024-01-02 12:00"},
        {"SELECT ename FROM emp WHERE TO_CHAR(hiredate, 'MON') = 'DEC' ORDER BY ename", "FORD;JAMES;SMITH"},
        {"SELECT MAX(hiredate), GREATEST(MIN(hiredate), DATE '1981-01-01') FROM emp", "23-MAY-87|01-JAN-81"},
        {"SELECT TO_DATE('2024-02-30', 'YYYY-MM-DD') FROM dual",
         "ORA-01839: date not valid for month specified"},
        {"SELECT ename FROM emp WHERE empno = (SELECT empno FROM emp WHERE deptno = 10)",
         "ORA-01427: single-row subquery returns more than one row"},
        {"SELECT deptno, COUNT(*) FROM emp", "ORA-00937: not a single-group group function"},
        {"SELECT deptno, ename, COUNT(*) FROM emp GROUP BY deptno", "ORA-00979: not a GROUP BY expression"},
        {"SELECT 1 / 0 FROM dual", "ORA-01476: divisor is equal to zero"},
        {"SELECT nosuch FROM emp", "ORA-00904: \"NOSUCH\": invalid identifier"},
        {"SELECT * FROM nosuch", "ORA-00942: table or view does not exist"},
        {"SELECT TO_NUMBER('12a') FROM dual", "ORA-01722: invalid number"},
    });
    OCI_ConnectionFree(con);
}

// The layout of formatted values counts to the last blank. 'Day' pads to nine characters, so
// Tuesday is followed by two blanks, then the bar that the query itself appends, then the bar
// between cells. The number formats keep a place for the sign, which leaves one blank before
// 1,234,567.89. Adding 12 months to 29 February 2024 gives the last day of February 2025, and
// rounding 16 July to the month goes up to 1 August.
TEST(ConformanceEveryday, ReportsFormatsAndTheSchema)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    // ROWNUM is handed out before the ORDER BY of its own query, so OPERATIONS shows 4 in a list
    // sorted by name. The paging case therefore sorts in the innermost query and numbers outside
    // it; rows 3 to 5 are left once rn > 2 is applied a level further out. TURNER's commission of
    // 0 is neither positive nor NULL, which makes 13 of 14. The counts from user_objects and
    // all_tables depend on what the sample schema holds, so adding an object to it means changing
    // them.
    Expect(con, {
        {"SELECT ename, hiredate FROM emp WHERE hiredate > '31-DEC-81' ORDER BY hiredate",
         "MILLER|23-JAN-82;SCOTT|19-APR-87;ADAMS|23-MAY-87"},
        {"SELECT TO_CHAR(hiredate, 'Day') || '|', TO_CHAR(hiredate, 'fmDdth Month') FROM emp WHERE ename = 'KING'",
         "Tuesday  ||17th November"},
        {"SELECT TO_CHAR(1234567.891, '9G999G999D99'), TO_CHAR(sal, '$99,999.99') FROM emp WHERE empno = 7839",
         " 1,234,567.89|  $5,000.00"},
        {"SELECT ROUND(DATE '2024-07-16', 'MONTH'), ADD_MONTHS(DATE '2024-02-29', 12), NEXT_DAY(DATE '2024-05-17', 'FRI') "
         "FROM dual",
         "01-AUG-24|28-FEB-25|24-MAY-24"},
        {"SELECT TRUNC(MONTHS_BETWEEN(DATE '2000-01-01', hiredate) / 12) FROM emp WHERE ename = 'KING'", "18"},
        {"SELECT EXTRACT(MONTH FROM DATE '2024-03-05'), EXTRACT(DAY FROM DATE '2024-03-05'), "
         "ROUND((TO_DATE('2023-08-15 13:45', 'YYYY-MM-DD HH24:MI') - DATE '2023-08-15') * 24, 2) FROM dual",
         "3|5|13.75"},
        {"SELECT TO_CHAR(TO_DATE('15-08-2023', 'DD-MM-YYYY'), 'DD Mon YYYY') FROM dual", "15 Aug 2023"},
        {"SELECT SUBSTR(ename, 1, 1) || LOWER(SUBSTR(ename, 2)), LENGTH(ename), LPAD(sal, 8, '0') FROM emp "
         "WHERE empno = 7369",
         "Smith|5|00000800"},
        {"SELECT ename FROM emp WHERE REGEXP_LIKE(ename, '^J') ORDER BY ename", "JAMES;JONES"},
        {"SELECT COUNT(*) FROM emp WHERE comm > 0 OR comm IS NULL", "13"},
        {"SELECT NVL(TO_CHAR(comm), 'N/A'), MAX(sal) - MIN(sal) FROM emp WHERE empno = 7369 GROUP BY comm",
         "N/A|0"},
        {"SELECT MEDIAN(sal), MAX(sal) - MIN(sal) FROM emp", "1550|4200"},
        {"SELECT deptno, LISTAGG(job, ',') WITHIN GROUP (ORDER BY job) FROM (SELECT DISTINCT deptno, job FROM emp) "
         "GROUP BY deptno ORDER BY deptno",
         "10|CLERK,MANAGER,PRESIDENT;20|ANALYST,CLERK,MANAGER;30|CLERK,MANAGER,SALESMAN"},
        {"SELECT e.ename FROM emp e WHERE e.empno IN (SELECT mgr FROM emp) ORDER BY 1",
         "BLAKE;CLARK;FORD;JONES;KING;SCOTT"},
        {"SELECT * FROM dept WHERE deptno = 40", "40|OPERATIONS|BOSTON"},
        {"SELECT ROWNUM, dname FROM dept ORDER BY dname", "1|ACCOUNTING;4|OPERATIONS;2|RESEARCH;3|SALES"},
        {"SELECT * FROM (SELECT ename, sal, ROWNUM rn FROM (SELECT ename, sal FROM emp ORDER BY sal DESC, ename) "
         "WHERE ROWNUM <= 5) WHERE rn > 2",
         "SCOTT|3000|3;JONES|2975|4;BLAKE|2850|5"},
        {"SELECT COUNT(*) FROM emp, dept", "56"},
        {"SELECT CASE WHEN NULL = NULL THEN 'eq' ELSE 'ne' END, NVL(NULL, 'x'), NULLIF(1, 1), COALESCE(NULL, NULL, 3) "
         "FROM dual",
         "ne|x|<null>|3"},
        {"SELECT 10 / 4, MOD(10, 3), 7 / 2 * 2, 'abc' || 123 || DATE '2024-01-05' FROM dual", "2.5|1|7|abc12305-JAN-24"},
        {"SELECT COUNT(*) FROM dept WHERE dname = 'sales'", "0"},
        {"SELECT ename FROM emp WHERE job = 'CLERK' AND (sal > 1000 OR deptno = 30) ORDER BY ename",
         "ADAMS;JAMES;MILLER"},
        {"SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA'), SYS_CONTEXT('USERENV', 'SESSION_USER') FROM dual",
         "SCOTT|SCOTT"},
        {"SELECT INSTR('Hello', 'l'), INSTR('Hello', 'z') FROM dual", "3|0"},
        {"SELECT ename, sal FROM emp WHERE sal IN (SELECT MAX(sal) FROM emp GROUP BY deptno) ORDER BY ename",
         "BLAKE|2850;FORD|3000;KING|5000;SCOTT|3000"},
        {"SELECT object_type, COUNT(*) FROM user_objects GROUP BY object_type ORDER BY 1",
         "INDEX|3;SEQUENCE|1;SYNONYM|1;TABLE|4;VIEW|1"},
        {"SELECT column_name FROM user_cons_columns WHERE constraint_name = 'FK_DEPTNO'", "DEPTNO"},
        {"SELECT comments FROM user_tab_comments WHERE table_name = 'EMP'", "Employees of the company"},
        {"SELECT COUNT(*) FROM all_tables WHERE owner = 'SCOTT'", "4"},
    });
    OCI_ConnectionFree(con);
}

// PIVOT groups by the columns that it does not mention, so the inner queries select only what is
// needed; with empno among them, each employee would get a row of his own. In the clerk and
// manager case no such column remains, which gives a single row, and KING is lost because his job
// is not in the list. Column names join the two aliases, as in acc_total. UNPIVOT leaves out NULL
// but keeps 0, so TURNER has a COMM row and BLAKE has none.
TEST(ConformanceEveryday, WindowsPivotsAndRecursiveWith)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    // The recursive query adds 1 + 2 + 3 + 4 + 5 = 15 and ends because n < 5 finds no further row.
    // The chain starts at KING and goes by way of JONES and SCOTT to ADAMS, four levels, and the
    // count of 14 shows that nobody is missed or reached twice. WIDTH_BUCKET cuts 1000 to 5000
    // into steps of 1000: 2500 falls into bucket 2, and 800, below the range, into 0. One month
    // before 23 May 1987 is 23 April, so SCOTT, hired on 19 April, just misses.
    Expect(con, {
        {"SELECT ename, SUM(sal) OVER (PARTITION BY deptno ORDER BY hiredate ROWS BETWEEN UNBOUNDED PRECEDING "
         "AND CURRENT ROW) FROM emp WHERE deptno = 10 ORDER BY hiredate",
         "CLARK|2450;KING|7450;MILLER|8750"},
        {"SELECT ename, LAST_VALUE(ename) OVER (ORDER BY sal ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED "
         "FOLLOWING) FROM emp WHERE deptno = 10 ORDER BY sal",
         "MILLER|KING;CLARK|KING;KING|KING"},
        {"SELECT TO_CHAR(hiredate, 'Q'), COUNT(*) FROM emp GROUP BY TO_CHAR(hiredate, 'Q') ORDER BY 1",
         "1|3;2|5;3|2;4|4"},
        {"SELECT TO_CHAR(hiredate, 'YYYY') yr, COUNT(*) FROM emp GROUP BY TO_CHAR(hiredate, 'YYYY') ORDER BY yr",
         "1980|1;1981|10;1982|1;1987|2"},
        {"SELECT deptno, SUM(DECODE(job, 'CLERK', 1, 0)) clerks FROM emp GROUP BY deptno ORDER BY deptno",
         "10|1;20|2;30|1"},
        {"SELECT * FROM (SELECT deptno, job FROM emp) PIVOT (COUNT(*) FOR deptno IN (10, 20, 30)) ORDER BY job",
         "ANALYST|0|2|0;CLERK|1|2|1;MANAGER|1|1|1;PRESIDENT|1|0|0;SALESMAN|0|0|4"},
        {"SELECT job, acc_total, res_n FROM (SELECT job, deptno, sal FROM emp) "
         "PIVOT (SUM(sal) AS total, COUNT(*) AS n FOR deptno IN (10 AS acc, 20 AS res)) p "
         "WHERE p.job IN ('CLERK', 'MANAGER') ORDER BY job",
         "CLERK|1300|2;MANAGER|2450|1"},
        {"SELECT * FROM (SELECT ename, job FROM emp WHERE deptno = 10) PIVOT (MAX(ename) FOR job IN "
         "('CLERK' AS clerk, 'MANAGER' AS manager))",
         "MILLER|CLARK"},
        // UNPIVOT: the other columns, then the name and the value; NULL values only when included
        {"SELECT empno, what, amount FROM (SELECT empno, sal, comm FROM emp WHERE deptno = 30) "
         "UNPIVOT (amount FOR what IN (sal, comm)) ORDER BY empno, what",
         "7499|COMM|300;7499|SAL|1600;7521|COMM|500;7521|SAL|1250;7654|COMM|1400;7654|SAL|1250;7698|SAL|2850;"
         "7844|COMM|0;7844|SAL|1500;7900|SAL|950"},
        {"SELECT * FROM (SELECT empno, sal, comm FROM emp WHERE empno IN (7698, 7499)) UNPIVOT INCLUDE NULLS "
         "(amount FOR what IN (sal AS 'Salary', comm AS 'Commission')) u ORDER BY 1, 2",
         "7499|Commission|300;7499|Salary|1600;7698|Commission|<null>;7698|Salary|2850"},
        {"SELECT deptno, col, val FROM dept UNPIVOT (val FOR col IN (dname, loc)) WHERE deptno = 10 ORDER BY col",
         "10|DNAME|ACCOUNTING;10|LOC|NEW YORK"},
        {"WITH t (n) AS (SELECT 1 FROM dual UNION ALL SELECT n + 1 FROM t WHERE n < 5) SELECT SUM(n) FROM t", "15"},
        {"WITH chain (empno, ename, lvl) AS (SELECT empno, ename, 1 FROM emp WHERE mgr IS NULL UNION ALL "
         "SELECT e.empno, e.ename, c.lvl + 1 FROM emp e JOIN chain c ON e.mgr = c.empno) "
         "SELECT MAX(lvl), COUNT(*) FROM chain",
         "4|14"},
        {"SELECT BITAND(6, 3), WIDTH_BUCKET(800, 1000, 5000, 4), WIDTH_BUCKET(2500, 1000, 5000, 4) FROM dual",
         "2|0|2"},
        // the bytes Oracle stores: CHAR literal, VARCHAR2, NUMBER in base 100, DATE in seven bytes
        {"SELECT DUMP('abc'), DUMP(ename), DUMP(sal), DUMP(hiredate), DUMP(-123.45), DUMP(comm) FROM emp "
         "WHERE empno = 7369",
         "Typ=96 Len=3: 97,98,99|Typ=1 Len=5: 83,77,73,84,72|Typ=2 Len=2: 194,9|Typ=12 Len=7: 119,180,12,17,1,1,1|"
         "Typ=2 Len=5: 61,100,78,56,102|NULL"},
        // VSIZE is the length DUMP shows; a two-byte character counts two
        {"SELECT VSIZE('abc'), VSIZE(ename), VSIZE(sal), VSIZE(hiredate), VSIZE(-123.45), VSIZE(comm), "
         "VSIZE('\u00e9') FROM emp WHERE empno = 7369",
         "3|5|2|7|5|<null>|2"},
        {"SELECT ename FROM emp e WHERE EXISTS (SELECT NULL FROM dept d WHERE d.deptno = e.deptno AND d.loc = 'DALLAS') "
         "ORDER BY 1",
         "ADAMS;FORD;JONES;SCOTT;SMITH"},
        {"SELECT NVL(MAX(sal), 0), COUNT(*) FROM emp WHERE deptno = 40", "0|0"},
        {"SELECT COUNT(*) FROM emp WHERE hiredate >= ADD_MONTHS(DATE '1987-05-23', -1)", "1"},
        {"SELECT e.*, d.dname FROM emp e JOIN dept d ON e.deptno = d.deptno WHERE e.empno = 7839",
         "7839|KING|PRESIDENT|<null>|17-NOV-81|5000|<null>|10|ACCOUNTING"},
    });
    OCI_ConnectionFree(con);
}

// The sequence starts at 100, so KING gets 100, the three clerks 101 to 103, and CURRVAL reads
// 103; asked for before any NEXTVAL, it is an error. Salaries add up to 5000 + 1100 + 1200 + 1300
// = 8600. After the raise and the two updates the average is (5000 + 1430 + 3000 + 1430) / 4 =
// 2715, so the delete takes CLERK1 and CLERK3 and leaves CLERK2 and KING. Moving or dropping one
// of these steps changes the answers after it.
TEST(ConformanceEveryday, DataChangesSequencesAndTheDictionary)
{
    // The user has to start without tables: the cases create dept and emp without dropping them
    // first, and user_tables must list just these two. The name is part of the expected
    // constraint, NULL and view errors, so it cannot be changed here alone.
    OCI_Connection* con = LoginFreshUser("VZ_EVERYDAY", "everyday");
    ASSERT_NE(con, nullptr);
    // The rejected inserts leave no row behind and do not end the session, so the list can go on
    // after them. last_number is 120, not 104, because the dictionary records the first value
    // beyond the 20 cached ones, 100 to 119. ROLLBACK finds nothing to undo: CREATE VIEW, like
    // other DDL, has already committed the changes before it, and both employees remain. Dropping
    // emp does not remove emp_v; the view stays in the dictionary and fails only when queried,
    // with ORA-04063 instead of a missing table.
    Expect(con, {
        {"CREATE TABLE dept (deptno NUMBER(2) CONSTRAINT pk_dept PRIMARY KEY, dname VARCHAR2(14), loc VARCHAR2(13))",
         ""},
        {"CREATE TABLE emp (empno NUMBER(4) CONSTRAINT pk_emp PRIMARY KEY, ename VARCHAR2(10) NOT NULL, "
         "job VARCHAR2(9), sal NUMBER(7,2), hiredate DATE DEFAULT SYSDATE, "
         "deptno NUMBER(2) CONSTRAINT fk_emp_dept REFERENCES dept)",
         ""},
        {"CREATE SEQUENCE emp_seq START WITH 100", ""},
        {"SELECT emp_seq.CURRVAL FROM dual",
         "ORA-08002: sequence EMP_SEQ.CURRVAL is not yet defined in this session"},
        {"INSERT INTO dept VALUES (10, 'ACCOUNTING', 'NEW YORK')", ""},
        {"INSERT INTO dept (deptno, dname) VALUES (20, 'RESEARCH')", ""},
        {"INSERT INTO emp (empno, ename, job, sal, deptno) VALUES (emp_seq.NEXTVAL, 'KING', 'PRESIDENT', 5000, 10)",
         ""},
        {"INSERT INTO emp (empno, ename, job, sal, deptno) SELECT emp_seq.NEXTVAL, 'CLERK' || LEVEL, 'CLERK', "
         "1000 + LEVEL * 100, 20 FROM dual CONNECT BY LEVEL <= 3",
         ""},
        {"SELECT emp_seq.CURRVAL, COUNT(*), SUM(sal) FROM emp", "103|4|8600"},
        {"UPDATE emp SET sal = sal * 1.1 WHERE deptno = (SELECT deptno FROM dept WHERE dname = 'RESEARCH')", ""},
        {"SELECT ename, sal FROM emp WHERE deptno = 20 ORDER BY ename", "CLERK1|1210;CLERK2|1320;CLERK3|1430"},
        {"UPDATE emp e SET sal = (SELECT MAX(sal) FROM emp x WHERE x.deptno = e.deptno) WHERE ename = 'CLERK1'", ""},
        {"SELECT sal FROM emp WHERE ename = 'CLERK1'", "1430"},
        {"UPDATE emp SET (job, sal) = (SELECT 'ANALYST', 3000 FROM dual) WHERE ename = 'CLERK2'", ""},
        {"SELECT job, sal FROM emp WHERE ename = 'CLERK2'", "ANALYST|3000"},
        {"DELETE FROM emp WHERE sal < (SELECT AVG(sal) FROM emp) AND deptno = 20", ""},
        {"SELECT ename FROM emp ORDER BY ename", "CLERK2;KING"},
        {"MERGE INTO dept d USING (SELECT 20 deptno, 'DALLAS' loc FROM dual UNION ALL SELECT 30, 'CHICAGO' FROM dual) "
         "s ON (d.deptno = s.deptno) WHEN MATCHED THEN UPDATE SET d.loc = s.loc "
         "WHEN NOT MATCHED THEN INSERT (deptno, dname, loc) VALUES (s.deptno, 'SALES', s.loc)",
         ""},
        {"SELECT deptno, dname, loc FROM dept ORDER BY deptno",
         "10|ACCOUNTING|NEW YORK;20|RESEARCH|DALLAS;30|SALES|CHICAGO"},
        {"SELECT COUNT(*) FROM emp WHERE TRUNC(hiredate) = TRUNC(SYSDATE)", "2"},
        {"INSERT INTO emp (empno, ename, deptno) VALUES (1, 'X', 99)",
         "ORA-02291: integrity constraint (VZ_EVERYDAY.FK_EMP_DEPT) violated - parent key not found"},
        {"INSERT INTO emp (empno, ename) VALUES (100, 'X')",
         "ORA-00001: unique constraint (VZ_EVERYDAY.PK_EMP) violated"},
        {"INSERT INTO emp (empno) VALUES (2)", "ORA-01400: cannot insert NULL into (\"VZ_EVERYDAY\".\"EMP\".\"ENAME\")"},
        {"INSERT INTO emp (empno, ename) VALUES ('abc', 'X')", "ORA-01722: invalid number"},
        {"ALTER TABLE emp ADD (comm NUMBER(7,2))", ""},
        {"UPDATE emp SET comm = 100 WHERE ename = 'KING'", ""},
        {"SELECT ename, comm FROM emp WHERE comm IS NOT NULL", "KING|100"},
        {"CREATE INDEX emp_ename_ix ON emp (ename)", ""},
        {"CREATE VIEW emp_v AS SELECT ename, sal FROM emp WHERE deptno = 10", ""},
        {"SELECT * FROM emp_v", "KING|5000"},
        {"SELECT table_name FROM user_tables ORDER BY table_name", "DEPT;EMP"},
        {"SELECT column_name, data_type, data_length, data_precision, data_scale, nullable FROM user_tab_columns "
         "WHERE table_name = 'EMP' ORDER BY column_id",
         "EMPNO|NUMBER|22|4|0|N;ENAME|VARCHAR2|10|<null>|<null>|N;JOB|VARCHAR2|9|<null>|<null>|Y;"
         "SAL|NUMBER|22|7|2|Y;HIREDATE|DATE|7|<null>|<null>|Y;DEPTNO|NUMBER|22|2|0|Y;COMM|NUMBER|22|7|2|Y"},
        {"SELECT constraint_name, constraint_type, r_constraint_name FROM user_constraints "
         "WHERE table_name = 'EMP' AND constraint_type IN ('P', 'R') ORDER BY 1",
         "FK_EMP_DEPT|R|PK_DEPT;PK_EMP|P|<null>"},
        {"SELECT index_name, uniqueness FROM user_indexes WHERE table_name = 'EMP' ORDER BY 1",
         "EMP_ENAME_IX|NONUNIQUE;PK_EMP|UNIQUE"},
        {"SELECT object_name, object_type, status FROM user_objects WHERE object_type IN ('VIEW', 'SEQUENCE') "
         "ORDER BY 1",
         "EMP_SEQ|SEQUENCE|VALID;EMP_V|VIEW|VALID"},
        {"SELECT sequence_name, min_value, increment_by, cache_size, last_number FROM user_sequences",
         "EMP_SEQ|1|1|20|120"},
        {"ROLLBACK", ""},
        {"SELECT COUNT(*) FROM emp", "2"},
        {"DROP TABLE emp", ""},
        {"SELECT COUNT(*) FROM user_tables", "1"},
        {"SELECT COUNT(*) FROM emp_v", "ORA-04063: view \"VZ_EVERYDAY.EMP_V\" has errors"},
    });
    OCI_ConnectionFree(con);
}

// CHAR(5) pads 'AB' with three blanks, which show before the appended bar, yet code = 'AB' still
// matches because such comparisons ignore the padding. The sequence s1 runs through the whole
// list: 1 for the query on dual, 2 and 3 for the two staff rows, then 4 for the last insert, where
// both NEXTVALs share it and give 4|104. Another use of s1 in between would shift that result.
TEST(ConformanceEveryday, TablesCopiedChangedAndCounted)
{
    // A different user from the test before, so neither depends on what the other created, and s1
    // and the identity columns begin at their first values.
    OCI_Connection* con = LoginFreshUser("VZ_EVERYDAY2", "everyday");
    ASSERT_NE(con, nullptr);
    // WHERE 1 = 0 copies the columns without rows. INSERT ALL then writes two rows for each source
    // row: 10.5 and 21 for ann, 20 and 40 for bob. Adding 1 to ann's rows gives 11.5 + 22 + 20 +
    // 40 = 93.5, and only bob's 40 is above 30, so three rows outlive the delete. In tickets, seat
    // takes 10 from its generator but accepts the given 99, while id refuses a supplied value. No
    // DDL may come between SAVEPOINT and ROLLBACK TO, since its commit would discard the
    // savepoint.
    Expect(con, {
        {"CREATE TABLE staff (id NUMBER, name VARCHAR2(10), code CHAR(5), pay NUMBER(8,2))", ""},
        {"INSERT INTO staff (id, name, code, pay) VALUES (1, 'ann', 'AB', 10.5)", ""},
        {"INSERT INTO staff (id, name, code, pay) SELECT 2, 'bob', 'CD', 20 FROM dual", ""},
        {"SELECT id, name, code || '|', pay FROM staff ORDER BY id", "1|ann|AB   ||10.5;2|bob|CD   ||20"},
        {"SELECT COUNT(*) FROM staff WHERE code = 'AB'", "1"},
        {"CREATE SEQUENCE s1", ""},
        // a row takes one value of a sequence however often it names NEXTVAL
        {"SELECT s1.NEXTVAL, s1.NEXTVAL, s1.CURRVAL FROM dual", "1|1|1"},
        {"SELECT s1.NEXTVAL FROM staff ORDER BY 1", "2;3"},
        {"CREATE TABLE staff_copy AS SELECT name, pay FROM staff WHERE 1 = 0", ""},
        {"SELECT COUNT(*) FROM staff_copy", "0"},
        {"INSERT ALL INTO staff_copy (name, pay) VALUES (name, pay) INTO staff_copy (name, pay) VALUES (name, pay * 2) "
         "SELECT name, pay FROM staff",
         ""},
        {"SELECT name, pay FROM staff_copy ORDER BY pay", "ann|10.5;bob|20;ann|21;bob|40"},
        {"ALTER TABLE staff_copy MODIFY (name VARCHAR2(20))", ""},
        {"ALTER TABLE staff_copy RENAME COLUMN pay TO salary", ""},
        {"SELECT column_name, data_length FROM user_tab_columns WHERE table_name = 'STAFF_COPY' ORDER BY column_id",
         "NAME|20;SALARY|22"},
        {"UPDATE staff_copy SET salary = salary + 1 WHERE name = 'ann'", ""},
        {"SELECT SUM(salary) FROM staff_copy", "93.5"},
        {"CREATE TABLE tickets (id NUMBER GENERATED ALWAYS AS IDENTITY, seat NUMBER GENERATED BY DEFAULT ON NULL "
         "AS IDENTITY (START WITH 10 INCREMENT BY 5), note VARCHAR2(10))",
         ""},
        {"INSERT INTO tickets (note) VALUES ('a')", ""},
        {"INSERT INTO tickets (seat, note) VALUES (99, 'b')", ""},
        {"SELECT id, seat, note, id / 4 FROM tickets ORDER BY id", "1|10|a|0.25;2|99|b|0.5"},
        {"INSERT INTO tickets (id, note) VALUES (5, 'x')",
         "ORA-32795: cannot insert into a generated always identity column"},
        {"UPDATE tickets SET id = 7", "ORA-32796: cannot update a generated always identity column"},
        {"DELETE staff_copy WHERE salary > 30", ""},
        {"SELECT COUNT(*) FROM staff_copy", "3"},
        {"TRUNCATE TABLE staff_copy", ""},
        {"SELECT COUNT(*) FROM staff_copy", "0"},
        {"COMMENT ON TABLE staff IS 'People'", ""},
        {"SELECT comments FROM user_tab_comments WHERE table_name = 'STAFF'", "People"},
        {"CREATE OR REPLACE VIEW staff_v (who, amount) AS SELECT name, pay FROM staff", ""},
        {"SELECT who, amount FROM staff_v ORDER BY who", "ann|10.5;bob|20"},
        {"CREATE SYNONYM people FOR staff", ""},
        {"SELECT COUNT(*) FROM people", "2"},
        {"SAVEPOINT before_delete", ""},
        {"DELETE FROM staff", ""},
        {"ROLLBACK TO before_delete", ""},
        {"SELECT COUNT(*) FROM staff", "2"},
        {"INSERT INTO staff_copy (name, salary) VALUES (s1.NEXTVAL, s1.NEXTVAL + 100)", ""},
        {"SELECT name, salary FROM staff_copy", "4|104"},
        {"UPDATE staff SET pay = 'abc'", "ORA-01722: invalid number"},
    });
    OCI_ConnectionFree(con);
}
