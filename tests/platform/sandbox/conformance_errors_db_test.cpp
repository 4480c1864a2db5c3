// The Oracle error, number and text, for everyday mistakes: what Oracle's
// error reference gives for each, never a server message under ORA-20000.
#include <gtest/gtest.h>

#include "db_session.h"

namespace {

// Runs statements that have to fail and compares the complete error text with the expected one.
// Both tests build a list of statement and message pairs and hand it, with a session, to one
// helper that runs them in order on that session. The queries read emp, dept and emp_seq through a
// default session; the data changes run as a fresh user whose tables, rows and used-up sequence
// must be in place first. A last query reads emp2 back to show that the refused statements left
// its row alone.
struct ErrorCase {
    const char* sql;
    const char* message;  // the whole "ORA-nnnnn: text"
};

// The statements share one session, so a case can depend on what ran before it, and the session
// has to stay usable after an error for the next case to give its own message. A mismatch is
// reported with its SQL and the list goes on.
void ExpectErrors(sbtest::Session& s, const std::vector<ErrorCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(s.Run(c.sql).error.message, c.message) << c.sql;
}

TEST(OracleConformance, QueriesFailWithOracleErrors)
{
    // The session has to be a new one: the emp_seq.CURRVAL case at the end of the list expects
    // that no NEXTVAL of that sequence has run in it.
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Several cases fail on data, not on syntax, so emp needs rows. In ename = 10 the column is
    // converted, not the literal, and a name is no number. MOD(1, 0) is 1 in Oracle, so the error
    // beside it comes from 1/(sal - sal). The bytes c3 a9 are one character but two bytes, too
    // long for VARCHAR2(1) counted in bytes.
    ExpectErrors(s, {
        {"SELECT TO_NUMBER('abc') FROM dual", "ORA-01722: invalid number"},
        {"SELECT 'x' * 2 FROM dual", "ORA-01722: invalid number"},
        {"SELECT COUNT(*) FROM emp WHERE ename = 10", "ORA-01722: invalid number"},
        {"SELECT COUNT(*) FROM emp WHERE TO_CHAR(empno) * 1 = 'seven'", "ORA-01722: invalid number"},
        {"SELECT 1/0 FROM dual", "ORA-01476: divisor is equal to zero"},
        {"SELECT MOD(1, 0) + 1/(sal - sal) FROM emp", "ORA-01476: divisor is equal to zero"},
        {"SELECT TO_DATE('ab-01-2020', 'DD-MM-YYYY') FROM dual",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"SELECT TO_DATE('01-XYZ-2020', 'DD-MON-YYYY') FROM dual", "ORA-01843: not a valid month"},
        {"SELECT TO_DATE('32-01-2020', 'DD-MM-YYYY') FROM dual",
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"SELECT TO_DATE('01-13-2020', 'DD-MM-YYYY') FROM dual", "ORA-01843: not a valid month"},
        {"SELECT TO_DATE('30-02-2020', 'DD-MM-YYYY') FROM dual", "ORA-01839: date not valid for month specified"},
        {"SELECT TO_DATE('2020-01-01 25:00', 'YYYY-MM-DD HH24:MI') FROM dual",
         "ORA-01850: hour must be between 0 and 23"},
        {"SELECT TO_DATE('2020-01-01 10:30', 'YYYY-MM-DD') FROM dual",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"SELECT COUNT(*) FROM emp WHERE hiredate > 'abc'",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"SELECT NEXT_DAY(SYSDATE, 'FUNDAY') FROM dual", "ORA-01846: not a valid day of the week"},
        {"SELECT TO_CHAR(1, '9X9') FROM dual", "ORA-01481: invalid number format model"},
        {"SELECT TO_CHAR(SYSDATE, 'DD-ZZ') FROM dual", "ORA-01821: date format not recognized"},
        {"SELECT TRUNC(SYSDATE, 'XX') FROM dual", "ORA-01899: bad precision specifier"},
        {"SELECT TO_CHAR(SYSDATE, 'Month', 'NLS_DATE_LANGUAGE = KLINGON') FROM dual",
         "ORA-12702: invalid NLS parameter string used in SQL function"},
        {"SELECT deptno, ename FROM emp GROUP BY deptno", "ORA-00979: not a GROUP BY expression"},
        {"SELECT ename FROM emp WHERE COUNT(*) > 1", "ORA-00934: group function is not allowed here"},
        {"SELECT deptno FROM emp, dept", "ORA-00918: column ambiguously defined"},
        {"SELECT (SELECT ename FROM emp) FROM dual", "ORA-01427: single-row subquery returns more than one row"},
        {"SELECT SQRT(-1) FROM dual", "ORA-01428: argument is out of range"},
        // a literal too long for its CAST is refused; a column's value is cut
        {"SELECT CAST('long' AS VARCHAR2(2)) FROM dual", "ORA-25137: Data value out of range"},
        {"SELECT CAST('\xc3\xa9' AS VARCHAR2(1)) FROM dual", "ORA-25137: Data value out of range"},
        {"SELECT x.ename FROM emp e", "ORA-00904: \"X\".\"ENAME\": invalid identifier"},
        {"SELECT ename FROM emp ORDER BY 5", "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"},
        {"SELECT COUNT(*) FROM emp WHERE empno IN (SELECT empno, ename FROM emp)", "ORA-00913: too many values"},
        {"SELECT empno, ename FROM emp UNION SELECT deptno FROM dept",
         "ORA-01789: query block has incorrect number of result columns"},
        {"SELECT empno FROM emp UNION SELECT dname FROM dept",
         "ORA-01790: expression must have same datatype as corresponding expression"},
        {"SELECT nosuch_seq.NEXTVAL FROM dual", "ORA-02289: sequence does not exist"},
        // a quote left open
        {"SELECT 'a FROM dual", "ORA-01756: quoted string not properly terminated"},
        {"SELECT \"a FROM dual", "ORA-01740: missing double quote in identifier"},
        // CURRVAL needs a NEXTVAL in this session first
        {"SELECT emp_seq.CURRVAL FROM dual", "ORA-08002: sequence EMP_SEQ.CURRVAL is not yet defined in this session"},
    });
}

TEST(OracleConformance, DataChangesFailWithOracleErrors)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_ERRORS");
    sbtest::Session s("VZ_CONF_ERRORS", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The constraints are named because the messages quote them; a generated name could not be
    // written into the expected text. NUMBER(2) holds at most 99, which is why deptno 100 is
    // refused with ORA-01438.
    s.Rows("CREATE TABLE dept2 (deptno NUMBER(2) CONSTRAINT pk_dept2 PRIMARY KEY, dname VARCHAR2(14) NOT NULL)");
    // REFERENCES without a column list means the primary key of dept2, so that table must be
    // created first. Against the limit of 10 for ename, the error counts characters: eleven
    // umlauts are reported as 11, though they take 22 bytes in UTF-8.
    s.Rows("CREATE TABLE emp2 (empno NUMBER(4) CONSTRAINT pk_emp2 PRIMARY KEY, ename VARCHAR2(10) NOT NULL, "
           "deptno NUMBER(2) CONSTRAINT fk_emp2_dept2 REFERENCES dept2)");
    s.Rows("CREATE SEQUENCE two_seq MAXVALUE 2");
    s.Rows("INSERT INTO dept2 VALUES (10, 'ACCOUNTING')");
    s.Rows("INSERT INTO emp2 VALUES (1, 'KING', 10)");
    // Two calls use up the values 1 and 2, so the NEXTVAL in the list below is the third and goes
    // past MAXVALUE.
    s.Rows("SELECT two_seq.NEXTVAL FROM dual");
    s.Rows("SELECT two_seq.NEXTVAL FROM dual");
    // The values are chosen so that one rule breaks at a time: employee 2 has an unused key but no
    // parent 99, while JONES has a valid parent but reuses key 1. The DELETE and the DROP of dept2
    // are refused because of emp2's foreign key, the DELETE through KING's row. Three statements
    // use the table name bad, which works only while each of them fails.
    ExpectErrors(s, {
        {"INSERT INTO emp2 VALUES (2, 'SMITH', 99)",
         "ORA-02291: integrity constraint (VZ_CONF_ERRORS.FK_EMP2_DEPT2) violated - parent key not found"},
        {"DELETE FROM dept2 WHERE deptno = 10",
         "ORA-02292: integrity constraint (VZ_CONF_ERRORS.FK_EMP2_DEPT2) violated - child record found"},
        {"INSERT INTO emp2 VALUES (1, 'JONES', 10)", "ORA-00001: unique constraint (VZ_CONF_ERRORS.PK_EMP2) violated"},
        {"UPDATE emp2 SET ename = NULL WHERE empno = 1",
         "ORA-01407: cannot update (\"VZ_CONF_ERRORS\".\"EMP2\".\"ENAME\") to NULL"},
        {"INSERT INTO emp2 (empno, ename) VALUES (3, NULL)",
         "ORA-01400: cannot insert NULL into (\"VZ_CONF_ERRORS\".\"EMP2\".\"ENAME\")"},
        {"INSERT INTO emp2 (empno, ename, deptno) VALUES (3, 'ABCDEFGHIJKL', 10)",
         "ORA-12899: value too large for column \"EMP2\".\"ENAME\" (actual: 12, maximum: 10)"},
        {"UPDATE emp2 SET ename = 'ÄÖÜÄÖÜÄÖÜÄÖ' WHERE empno = 1",
         "ORA-12899: value too large for column \"EMP2\".\"ENAME\" (actual: 11, maximum: 10)"},
        {"INSERT INTO dept2 VALUES (100, 'TOO BIG')",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"SELECT two_seq.NEXTVAL FROM dual",
         "ORA-08004: sequence TWO_SEQ.NEXTVAL exceeds MAXVALUE and cannot be instantiated"},
        {"CREATE SEQUENCE bad_seq MINVALUE 5 MAXVALUE 5", "ORA-04004: MINVALUE must be less than MAXVALUE"},
        {"INSERT INTO emp2 (empno, empno) VALUES (5, 5)", "ORA-00957: duplicate column name"},
        {"INSERT INTO emp2 (empno, ename) VALUES (5, 'A', 10)", "ORA-00913: too many values"},
        {"INSERT INTO emp2 (empno, ename, deptno) VALUES (5, 'A')", "ORA-00947: not enough values"},
        {"CREATE TABLE bad (a NUMBER PRIMARY KEY, b NUMBER PRIMARY KEY)",
         "ORA-02260: table can have only one primary key"},
        {"CREATE TABLE bad (a NUMBER REFERENCES emp2 (ename))",
         "ORA-02270: no matching unique or primary key for this column-list"},
        {"ALTER TABLE emp2 ADD (ename VARCHAR2(5))", "ORA-01430: column being added already exists in table"},
        {"CREATE TABLE bad (a VARCHAR3(10))", "ORA-00902: invalid datatype"},
        {"DROP TABLE dept2", "ORA-02449: unique/primary keys in table referenced by foreign keys"},
    });
    // None of the failures changed anything.
    EXPECT_EQ(s.Rows("SELECT empno, ename, deptno FROM emp2"), "1|KING|10");
}

}  // namespace
