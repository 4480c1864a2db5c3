// Everyday Oracle expressions on the SCOTT schema, with the answers Oracle's
// documentation gives: NUMBER arithmetic, implicit conversions, date
// arithmetic and date functions, format models. Each table runs through the
// translator as SCOTT; values come back as the server's text, so numbers and
// dates are compared through TO_CHAR where Oracle defines the text.
#include <gtest/gtest.h>

#include <set>

#include "db_session.h"

namespace {

// Sends lists of queries to a session and compares each whole result, joined into one string, with
// the expected text. Cells of integer or numeric type first pass through a normaliser, so the
// server's way of writing zeros makes no difference; other cells are compared as they come, which
// keeps the TO_CHAR and || cases exact. Tests that only read emp, dept or dual use a default
// session, and those that create tables use a fresh user. A changed NLS_DATE_FORMAT lasts as long
// as its session, so each format gets a session of its own.
struct Case {
    const char* sql;
    // Row order counts, so the queries here that return several rows carry an ORDER BY.
    const char* rows;  // cells joined by "|", rows by ";", NULL as <null>
};

// A number as Oracle writes it: no trailing zeros, no zero before the point.
std::string OracleNumber(std::string v)
{
    // Zeros may be cut only behind a decimal point: 100 has to stay 100, and in a value with an
    // exponent the last zero can belong to the exponent.
    if (v.find('.') != std::string::npos && v.find_first_of("eE") == std::string::npos) {
        // The point itself stops this loop, so back() is not called on an empty string. 3.5000
        // becomes 3.5, and 5.000 becomes "5." and loses its point next.
        while (v.back() == '0')
            v.pop_back();
        if (v.back() == '.')
            v.pop_back();
    }
    // rfind with position 0 tests for a prefix. 0.25 becomes .25 and -0.25 becomes -.25, while
    // 10.5 is left alone.
    if (v.rfind("0.", 0) == 0)
        v.erase(0, 1);
    else if (v.rfind("-0.", 0) == 0)
        v.erase(1, 1);
    // An input such as .00 has lost its zeros and its point by now and is empty; it is still the
    // number 0.
    return v.empty() || v == "-" ? "0" : v;
}

// Failures are reported with EXPECT, so one bad query does not hide the cases after it. The
// caller's session is used as it stands, including its date format.
void RunCases(sbtest::Session& s, const std::vector<Case>& cases)
{
    // A type not in this set is left as the server wrote it. A TO_CHAR result is text, so its .25
    // must arrive without the leading zero.
    static const std::set<unsigned> numeric = {20, 21, 23, 1700};  // int8, int2, int4, numeric
    for (const auto& c : cases) {
        auto r = s.Run(c.sql);
        EXPECT_FALSE(r.error.failed()) << c.sql << "\n  -> " << r.error.message;
        // Taken by reference because the cells are rewritten in place before Text() is compared.
        for (auto& row : r.rows)
            for (size_t i = 0; i < row.size(); ++i)
                if (numeric.count(r.types[i]) && row[i] != "<null>")
                    row[i] = OracleNumber(row[i]);
        EXPECT_EQ(r.Text(), c.rows) << c.sql;
    }
}

// Integer division would show at once: 7/2 would be 3 instead of 3.5, and 5/2*2 would be 4 instead
// of 5. ROUND(-7/2) is -4 because halves round away from zero. AVG(comm) skips NULLs: 2200 over
// the four employees with a commission is 550, not 2200 over 14.
TEST(OracleConformance, NumberArithmeticIsNeverIntegerArithmetic)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    RunCases(s, {
        {"SELECT 7/2, -7/2, 5/2*2, 1/4 FROM dual", "3.5|-3.5|5|.25"},
        {"SELECT TO_CHAR(1/3), TO_CHAR(2/3) FROM dual",
         ".3333333333333333333333333333333333333333|.6666666666666666666666666666666666666667"},
        {"SELECT ROUND(7/2), TRUNC(7/2), MOD(7, 2), ROUND(-7/2) FROM dual", "4|3|1|-4"},
        {"SELECT empno/100, TO_CHAR(sal/8) FROM emp WHERE empno = 7369", "73.69|100"},
        {"SELECT COUNT(*) FROM emp WHERE sal/2 > 1400.5", "5"},
        {"SELECT ROUND(AVG(sal), 2), AVG(comm), AVG(sal * 2) / 2 - AVG(sal) FROM emp", "2073.21|550|0"},
        // literals are NUMBERs, not 32-bit integers
        {"SELECT 100000 * 100000, 2147483647 + 1, -2147483647 - 10 FROM dual", "10000000000|2147483648|-2147483657"},
        // GREATEST and LEAST are NULL as soon as one argument is
        {"SELECT GREATEST(1, NULL, 3), LEAST(NULL, 2), GREATEST(3, 1, 2), LEAST(3, 1, 2) FROM dual",
         "<null>|<null>|3|1"},
        {"SELECT GREATEST('apple', 'banana'), LEAST('apple', 'banana') FROM dual", "banana|apple"},
        {"SELECT TO_CHAR(GREATEST(sal, 1000)), TO_CHAR(LEAST(sal, comm)) FROM emp WHERE empno IN (7369, 7499) "
         "ORDER BY empno",
         "1000|<null>;1600|300"},
        // a fraction of a day moves the time
        {"SELECT TO_CHAR(DATE '1980-12-17' + 0.5, 'YYYY-MM-DD HH24:MI:SS'), "
         "TO_CHAR(DATE '1980-12-17' + 1/24, 'HH24:MI:SS'), TO_CHAR(DATE '1980-12-17' + 1/1440, 'HH24:MI:SS'), "
         "TO_CHAR(DATE '1980-12-17' + 1/86400, 'HH24:MI:SS') FROM dual",
         "1980-12-17 12:00:00|01:00:00|00:01:00|00:00:01"},
        {"SELECT TO_CHAR(hiredate + 1.25, 'YYYY-MM-DD HH24:MI'), TO_CHAR(hiredate - 0.5, 'YYYY-MM-DD HH24:MI'), "
         "TO_CHAR(2 + hiredate, 'YYYY-MM-DD'), TO_CHAR(hiredate - '1', 'YYYY-MM-DD') FROM emp WHERE empno = 7369",
         "1980-12-18 06:00|1980-12-16 12:00|1980-12-19|1980-12-16"},
    });
}

// SQRT(2) is expected with 39 digits, which with the point makes the length 40. The NAN and
// INFINITE conditions are joined by AND, so a count of 1 needs them all true. On a NULL both IS
// NAN and IS NOT NAN are unknown, so the CASE falls through to its ELSE.
TEST(OracleConformance, NumberFunctionsPaddingCastsAndBinds)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    RunCases(s, {
        // exact where the value is; the documentation's examples otherwise
        {"SELECT POWER(2, 10), SQRT(16), POWER(3, 2), POWER(2, -2), POWER(-2, 3), EXP(0), LN(1) FROM dual",
         "1024|4|9|.25|-8|1|0"},
        {"SELECT ROUND(SQRT(26), 8), ROUND(LN(95), 8), ROUND(EXP(4), 5), SQRT('2.25') FROM dual",
         "5.09901951|4.55387689|54.59815|1.5"},
        {"SELECT TO_CHAR(SQRT(2)), LENGTH(TO_CHAR(POWER(2, 0.5))) FROM dual",
         "1.41421356237309504880168872420969807857|40"},
        {"SELECT POWER(sal, 2), SQRT(sal * 2) FROM emp WHERE empno = 7369", "640000|40"},
        // padding to nothing gives the empty string, which is NULL
        {"SELECT RPAD('abc', 0), LPAD('abc', 0), NVL(RPAD(ename, 0), 'none'), RPAD(ename, 7, '*') FROM emp "
         "WHERE empno = 7369",
         "<null>|<null>|none|SMITH**"},
        {"SELECT CAST('ab' AS VARCHAR2(2)), CAST(ename AS VARCHAR2(2)) FROM emp WHERE empno = 7369", "ab|SM"},
        // the trigonometric functions of NUMBERs are NUMBERs and write as them
        {"SELECT TO_CHAR(COS(0)), 'x' || SIN(0), TO_CHAR(ATAN2(0, 1)), TANH(0) || COSH(0) FROM dual", "1|x0|0|01"},
        // IS [NOT] NAN and IS [NOT] INFINITE; a NUMBER is neither, and NULL
        // is unknown
        {"SELECT COUNT(*) FROM dual WHERE BINARY_DOUBLE_NAN IS NAN AND 1d IS NOT NAN AND BINARY_FLOAT_NAN IS NAN "
         "AND -BINARY_DOUBLE_INFINITY IS INFINITE AND BINARY_FLOAT_INFINITY IS INFINITE AND 1e300d IS NOT INFINITE "
         "AND BINARY_DOUBLE_NAN IS NOT INFINITE AND 1 + 1 IS NOT NAN AND 5 IS NOT INFINITE AND NOT 2d IS NAN",
         "1"},
        {"SELECT CASE WHEN CAST(NULL AS BINARY_DOUBLE) IS NAN THEN 'nan' WHEN CAST(NULL AS BINARY_DOUBLE) IS NOT NAN "
         "THEN 'number' ELSE 'unknown' END, CASE WHEN CAST(NULL AS BINARY_DOUBLE) IS NOT INFINITE THEN 'finite' "
         "ELSE 'unknown' END FROM dual",
         "unknown|unknown"},
    });
    // NUMBER results, not BINARY_DOUBLE
    auto typed = s.Run("SELECT POWER(2, 10), SQRT(2), LN(2), EXP(1), COS(1), ATAN2(1, 2) FROM dual");
    // Stops here on an error, since a result without types would let the loop below pass without
    // checking anything. The types need their own check because 1024 reads the same whether it is
    // a NUMBER or a binary double.
    ASSERT_FALSE(typed.error.failed()) << typed.error.message;
    for (unsigned type : typed.types)
        EXPECT_EQ(type, 1700u);
    // a bind beside an integer is a NUMBER
    EXPECT_EQ(s.Rows("SELECT TO_CHAR(:x + 1), TO_CHAR(2 * :x), TO_CHAR(1 - :x) FROM dual", {{"x", "1.5"}}),
              "2.5|3|-.5");
}

TEST(OracleConformance, IntegerColumnsDivideAsNumbers)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_NUMBERS");
    sbtest::Session s("VZ_CONF_NUMBERS", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Both a and b hold whole numbers, so a/b is where an integer division would show.
    s.Rows("CREATE TABLE n (a INTEGER, b NUMBER(38), c NUMBER(5, 2), d DATE)");
    s.Rows("INSERT INTO n VALUES (7, 2, 2.50, TO_DATE('2020-01-01 06:00', 'YYYY-MM-DD HH24:MI'))");
    // With a = 7, b = 2 and c = 2.5, a/b is 3.5 and a/c is 2.8. Added to 1 January 06:00, 3.5 days
    // give 4 January 18:00; taking off 2.5 days gives 29 December 18:00.
    RunCases(s, {
        {"SELECT a/b, ROUND(b/a, 6), a/c, (a + b) / 2, MOD(a, b) FROM n", "3.5|.285714|2.8|4.5|1"},
        {"SELECT TO_CHAR(d + a/b, 'YYYY-MM-DD HH24:MI'), TO_CHAR(d - c, 'YYYY-MM-DD HH24:MI') FROM n",
         "2020-01-04 18:00|2019-12-29 18:00"},
        {"SELECT COUNT(*) FROM n WHERE a/b = 3.5 AND c * 2 = '5' AND TO_CHAR(a) = 7", "1"},
    });
    // Has to come after the cases above, which count on a being 7.
    s.Rows("UPDATE n SET a = a / b");
    RunCases(s, {{"SELECT a FROM n", "4"}});  // 3.5 rounded into an INTEGER column
}

TEST(OracleConformance, StringsConvertToNumbersAndDatesImplicitly)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // When a string meets a number the string is converted: TO_CHAR(sal) > 2900 compares amounts,
    // not letters. BETWEEN includes its ends, so 7839, 7844, 7876 and 7900 make 4. The date
    // literals rely on the session's default DD-MON-RR format. LIKE turns it round and reads the
    // number or date as text, so '%81' matches the year at the end of 17-NOV-81.
    RunCases(s, {
        {"SELECT '3' * '4', '10' / '4', '1.5' + 1, ' 7 ' - 2, '2' * 2.5, TO_CHAR(deptno) * 2 FROM dept WHERE deptno = 10",
         "12|2.5|2.5|5|5|20"},
        {"SELECT ename FROM emp WHERE empno = '7839'", "KING"},
        {"SELECT ROUND('3.7'), TRUNC('3.7'), ROUND('3.14159', 2), ABS(TO_CHAR(-3)), MOD('10', 3) FROM dual",
         "4|3|3.14|3|1"},
        {"SELECT COUNT(*) FROM emp WHERE TO_CHAR(deptno) = 10", "3"},
        {"SELECT ename FROM emp WHERE TO_CHAR(sal) > 2900 ORDER BY empno", "JONES;SCOTT;KING;FORD"},
        {"SELECT COUNT(*) FROM emp WHERE deptno IN ('10', '20')", "8"},
        {"SELECT COUNT(*) FROM emp WHERE TO_CHAR(empno) BETWEEN 7800 AND 7900", "4"},
        {"SELECT COUNT(*) FROM emp WHERE hiredate > '01-JAN-82'", "3"},
        {"SELECT COUNT(*) FROM emp WHERE hiredate BETWEEN '01-JAN-81' AND '31-DEC-81'", "10"},
        {"SELECT ename FROM emp WHERE hiredate = '17-DEC-80'", "SMITH"},
        // two-digit years follow RR: 50-99 are 19xx
        {"SELECT COUNT(*) FROM emp WHERE hiredate > '01-JAN-55'", "14"},
        {"SELECT COUNT(*) FROM emp WHERE '31-DEC-69' < hiredate", "14"},
        {"SELECT COUNT(*) FROM dual WHERE SYSDATE > '01-JAN-20' AND SYSTIMESTAMP > '01-JAN-20'", "1"},
        {"SELECT COUNT(*) FROM emp WHERE hiredate LIKE '%81'", "10"},
        {"SELECT COUNT(*) FROM emp WHERE sal LIKE '1%' AND hiredate NOT LIKE '%DEC%'", "6"},
        {"SELECT ename FROM emp WHERE hiredate = TO_CHAR(DATE '1980-12-17', 'DD-MON-RR')", "SMITH"},
        // numbers and dates in || read as TO_CHAR without a model writes them
        {"SELECT ename || ' earns ' || sal, 'Hired ' || hiredate FROM emp WHERE empno = 7369",
         "SMITH earns 800|Hired 17-DEC-80"},
        {"SELECT LENGTH(sal), SUBSTR(hiredate, 4, 3), LPAD(sal, 8, '*'), INSTR(sal, '0'), RPAD(empno, 6, '.') "
         "FROM emp WHERE empno = 7369",
         "3|DEC|*****800|2|7369.."},
        {"SELECT 'x' || 0.5, 'x' || -0.25, 'x' || 10, 1 || 2, comm || '' FROM emp WHERE empno = 7499",
         "x.5|x-.25|x10|12|300"},
    });
    // The session's date format reads and writes dates from then on.
    sbtest::Session iso;
    ASSERT_TRUE(iso.ok());
    // Set on a session of its own, so the cases above keep the default format.
    iso.Rows("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'");
    RunCases(iso, {
        {"SELECT ename FROM emp WHERE hiredate = '1980-12-17'", "SMITH"},
        {"SELECT TO_CHAR(hiredate), 'on ' || hiredate FROM emp WHERE empno = 7369", "1980-12-17|on 1980-12-17"},
    });
    // a month-first format reads string literals month first
    sbtest::Session us;
    ASSERT_TRUE(us.ok());
    us.Rows("ALTER SESSION SET NLS_DATE_FORMAT = 'MM/DD/YYYY'");
    // 05/01/1981 tells the two orders apart: month first it is 1 May, when BLAKE was hired, while
    // day first it would be 5 January and find nobody.
    RunCases(us, {
        {"SELECT ename FROM emp WHERE hiredate = '12/17/1980'", "SMITH"},
        {"SELECT ename FROM emp WHERE hiredate = '05/01/1981'", "BLAKE"},
        {"SELECT COUNT(*) FROM emp WHERE hiredate BETWEEN '01/01/1981' AND '12/31/1981'", "10"},
    });
    // a month name where the model has MM: MON and MONTH stand in for MM
    sbtest::Session mm;
    ASSERT_TRUE(mm.ok());
    mm.Rows("ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MM-RR'");
    // The IN list gives 3 because SMITH was hired on 17 December 1980 and both JAMES and FORD on 3
    // December 1981.
    RunCases(mm, {
        {"SELECT COUNT(*) FROM emp WHERE hiredate > '01-JAN-82'", "3"},
        // strings in an IN list are read in NLS_DATE_FORMAT too
        {"SELECT COUNT(*) FROM emp WHERE hiredate IN ('17-12-80', '03-12-81')", "3"},
        {"SELECT TO_CHAR(TO_DATE('17-DEC-1980', 'DD-MM-YYYY'), 'YYYY-MM-DD'), "
         "TO_CHAR(TO_DATE('17-DECEMBER-1980', 'DD-MM-YYYY'), 'YYYY-MM-DD') FROM dual",
         "1980-12-17|1980-12-17"},
    });
}

TEST(OracleConformance, NumbersAndDatesBecomeTextAsToCharWritesThem)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_TEXT");
    sbtest::Session s("VZ_CONF_TEXT", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE t (v VARCHAR2(20))");
    s.Rows("CREATE TABLE e (sal NUMBER(7, 2), hired DATE)");
    s.Rows("INSERT INTO e VALUES (800, TO_DATE('1980-12-17', 'YYYY-MM-DD'))");
    // A number, a date and a NUMBER(7, 2) column go into a VARCHAR2 without TO_CHAR. They must be
    // stored as .5, 17-DEC-80 and 800, not as 0.5, an ISO date or 800.00.
    s.Rows("INSERT INTO t VALUES (0.5)");
    s.Rows("INSERT INTO t SELECT hired FROM e");
    s.Rows("INSERT INTO t SELECT sal FROM e");
    // The sum 0.1d + 0.2d needs 17 digits to read back as the same double, whereas 0.1d needs one.
    // 0.1f must be written from its single-precision value; widened to a double first it would
    // show as 0.10000000149011612.
    RunCases(s, {
        {"SELECT v FROM t ORDER BY v", ".5;17-DEC-80;800"},
        {"SELECT CAST(sal AS VARCHAR2(10)), CAST(hired AS VARCHAR2(20)), CAST(-0.25 AS VARCHAR2(5)) FROM e",
         "800|17-DEC-80|-.25"},
        // A BINARY_DOUBLE or BINARY_FLOAT is written with the fewest digits
        // that read back as the same value, in scientific form; it is no
        // NUMBER, so neither its digits nor its range are NUMBER's.
        {"SELECT TO_CHAR(0.1d + 0.2d), TO_CHAR(1e300d), TO_CHAR(0.1d), TO_CHAR(2.5f), TO_CHAR(-1.5e-7d), "
         "TO_CHAR(123456789d), TO_CHAR(0.1f) FROM dual",
         "3.0000000000000004E-001|1.0E+300|1.0E-001|2.5E+000|-1.5E-007|1.23456789E+008|1.0E-001"},
        {"SELECT 'x' || 1e300d, 0.5d || 'y', 0.25f || '', TO_CHAR(BINARY_DOUBLE_INFINITY), "
         "TO_CHAR(-BINARY_FLOAT_INFINITY), TO_CHAR(BINARY_DOUBLE_NAN), CAST(1e-300d AS VARCHAR2(20)) FROM dual",
         "x1.0E+300|5.0E-001y|2.5E-001|Inf|-Inf|Nan|1.0E-300"},
    });
    // Stored into a VARCHAR2, a binary number is that text too.
    s.Rows("CREATE TABLE b (v VARCHAR2(30))");
    // 1e300 lies beyond the range of NUMBER, so it cannot take a detour through that type on its
    // way into the column.
    s.Rows("INSERT INTO b VALUES (1e300d)");
    s.Rows("INSERT INTO b SELECT 0.1d + 0.2d FROM dual");
    RunCases(s, {{"SELECT v FROM b ORDER BY v", "1.0E+300;3.0000000000000004E-001"}});
}

TEST(OracleConformance, DateArithmeticAndDateFunctions)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The dates sit on the edges of the rules. ROUND to 'MM' goes up from the 16th, so 17 May
    // gives 1 June and 15 May gives 1 May. 20 May 1981 is a Wednesday: 'DAY' goes back to Sunday
    // the 17th, 'IW' to Monday the 18th. From 1 January to 2 February is 1 + 1/31 = 1.03225806
    // months. NEXT_DAY is strictly later, so from Tuesday 20 October it gives the 27th.
    RunCases(s, {
        // DATE - DATE is a number of days
        {"SELECT DATE '2020-03-15' - DATE '2020-03-01', "
         "TO_DATE('02-01-2020 12:00', 'DD-MM-YYYY HH24:MI') - TO_DATE('01-01-2020', 'DD-MM-YYYY') FROM dual",
         "14|1.5"},
        {"SELECT MAX(hiredate) - MIN(hiredate) FROM emp", "2348"},
        // a DATE that passed through LAG or GREATEST is still a DATE
        {"SELECT hiredate - LAG(hiredate) OVER (ORDER BY hiredate), GREATEST(hiredate, DATE '1981-06-01') - hiredate "
         "FROM emp WHERE deptno = 10 ORDER BY hiredate",
         "<null>|0;161|0;67|0"},
        // TIMESTAMP - TIMESTAMP is an INTERVAL DAY TO SECOND
        {"SELECT EXTRACT(DAY FROM x), EXTRACT(HOUR FROM x), EXTRACT(MINUTE FROM x) FROM "
         "(SELECT TIMESTAMP '2020-01-02 10:00:00' - TIMESTAMP '2020-01-01 08:30:00' x FROM dual)",
         "1|1|30"},
        {"SELECT EXTRACT(DAY FROM (CAST(hiredate AS TIMESTAMP) - CAST(DATE '1980-12-16' AS TIMESTAMP))) FROM emp "
         "WHERE empno = 7369",
         "1"},
        {"SELECT SYSDATE - SYSDATE, COUNT(*) FROM dual WHERE SYSDATE + 1 > SYSDATE AND SYSDATE - 1/24 < SYSDATE "
         "AND TRUNC(SYSDATE) <= SYSDATE",
         "0|1"},
        {"SELECT COUNT(*) FROM emp WHERE SYSDATE - hiredate > 365 * 30", "14"},
        {"SELECT ROUND((DATE '1981-01-01' - hiredate) * 24) FROM emp WHERE empno = 7369", "360"},
        // TRUNC and ROUND with format units
        {"SELECT TO_CHAR(TRUNC(DATE '1981-05-17', 'MM'), 'YYYY-MM-DD'), "
         "TO_CHAR(TRUNC(DATE '1981-05-17', 'YYYY'), 'YYYY-MM-DD'), TO_CHAR(TRUNC(DATE '1981-05-17', 'Q'), 'YYYY-MM-DD'), "
         "TO_CHAR(TRUNC(DATE '1981-05-20', 'DAY'), 'YYYY-MM-DD'), TO_CHAR(TRUNC(DATE '1981-05-20', 'IW'), 'YYYY-MM-DD') "
         "FROM dual",
         "1981-05-01|1981-01-01|1981-04-01|1981-05-17|1981-05-18"},
        {"SELECT TO_CHAR(ROUND(DATE '1981-05-17', 'MM'), 'YYYY-MM-DD'), "
         "TO_CHAR(ROUND(DATE '1981-05-15', 'MM'), 'YYYY-MM-DD'), TO_CHAR(ROUND(DATE '1981-07-01', 'YYYY'), 'YYYY-MM-DD'), "
         "TO_CHAR(ROUND(TO_DATE('1981-05-17 13:00', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD HH24:MI') FROM dual",
         "1981-06-01|1981-05-01|1982-01-01|1981-05-18 00:00"},
        {"SELECT TO_CHAR(TRUNC(TO_DATE('1981-05-17 13:47:12', 'YYYY-MM-DD HH24:MI:SS'), 'HH24'), 'HH24:MI:SS'), "
         "TO_CHAR(TRUNC(TO_DATE('1981-05-17 13:47:12', 'YYYY-MM-DD HH24:MI:SS')), 'YYYY-MM-DD HH24:MI:SS') FROM dual",
         "13:00:00|1981-05-17 00:00:00"},
        {"SELECT TO_CHAR(TRUNC(hiredate, 'YEAR') + 1, 'YYYY-MM-DD') FROM emp WHERE empno = 7369", "1980-01-02"},
        // ADD_MONTHS keeps the end of the month
        {"SELECT TO_CHAR(ADD_MONTHS(DATE '1981-01-31', 1), 'YYYY-MM-DD'), "
         "TO_CHAR(ADD_MONTHS(DATE '1980-02-29', 12), 'YYYY-MM-DD'), TO_CHAR(ADD_MONTHS(DATE '1981-02-28', 1), 'YYYY-MM-DD'), "
         "TO_CHAR(ADD_MONTHS(DATE '1981-03-15', -1), 'YYYY-MM-DD'), "
         "TO_CHAR(ADD_MONTHS(TO_DATE('1981-03-15 10:30', 'YYYY-MM-DD HH24:MI'), 2), 'YYYY-MM-DD HH24:MI') FROM dual",
         "1981-02-28|1981-02-28|1981-03-31|1981-02-15|1981-05-15 10:30"},
        {"SELECT TO_CHAR(ADD_MONTHS(hiredate, 12), 'YYYY-MM-DD') FROM emp WHERE empno = 7369", "1981-12-17"},
        // MONTHS_BETWEEN: whole months for the same day or two month ends, else 31-day months
        {"SELECT ROUND(MONTHS_BETWEEN(TO_DATE('02-02-1995', 'MM-DD-YYYY'), TO_DATE('01-01-1995', 'MM-DD-YYYY')), 8), "
         "MONTHS_BETWEEN(DATE '1995-02-28', DATE '1995-01-31'), MONTHS_BETWEEN(DATE '1995-01-01', DATE '1995-03-01'), "
         "ROUND(MONTHS_BETWEEN(DATE '1995-03-16', DATE '1995-03-01'), 6) FROM dual",
         "1.03225806|1|-2|.483871"},
        {"SELECT TRUNC(MONTHS_BETWEEN(DATE '1987-05-23', hiredate)) FROM emp WHERE empno = 7369", "77"},
        // LAST_DAY and NEXT_DAY keep the time of day
        {"SELECT TO_CHAR(LAST_DAY(DATE '2020-02-10'), 'YYYY-MM-DD'), TO_CHAR(LAST_DAY(hiredate), 'YYYY-MM-DD'), "
         "TO_CHAR(LAST_DAY(TO_DATE('1981-04-02 08:15', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD HH24:MI') "
         "FROM emp WHERE empno = 7369",
         "2020-02-29|1980-12-31|1981-04-30 08:15"},
        {"SELECT TO_CHAR(NEXT_DAY(DATE '2009-10-15', 'TUESDAY'), 'YYYY-MM-DD'), "
         "TO_CHAR(NEXT_DAY(DATE '2009-10-15', 'tue'), 'YYYY-MM-DD'), "
         "TO_CHAR(NEXT_DAY(DATE '2009-10-20', 'TUESDAY'), 'YYYY-MM-DD'), "
         "TO_CHAR(NEXT_DAY(TO_DATE('2009-10-15 09:30', 'YYYY-MM-DD HH24:MI'), 'Sunday'), 'YYYY-MM-DD HH24:MI') FROM dual",
         "2009-10-20|2009-10-20|2009-10-27|2009-10-18 09:30"},
    });
}

// SYSDATE, SYSTIMESTAMP and their kin are evaluated once per statement: a
// later statement of the same transaction sees a later moment.
TEST(OracleConformance, DateTimeFunctionsGiveTheStatementsMoment)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // SYSDATE and CURRENT_DATE carry whole seconds only, while the timestamps are written with
    // fractions; this decides how long the pause below has to be.
    const std::string moments =
        "SELECT TO_CHAR(SYSDATE, 'HH24:MI:SS'), TO_CHAR(SYSTIMESTAMP, 'HH24:MI:SS.FF6'), "
        "TO_CHAR(CURRENT_TIMESTAMP, 'HH24:MI:SS.FF6'), TO_CHAR(LOCALTIMESTAMP, 'HH24:MI:SS.FF6'), "
        "TO_CHAR(CURRENT_DATE, 'HH24:MI:SS'), TO_CHAR(CURRENT_TIMESTAMP(3), 'HH24:MI:SS.FF3') FROM dual";
    // Both queries must run in one transaction. In separate ones, a clock that stands still for a
    // whole transaction would still give two different moments and the test would prove nothing.
    sbtest::Exec(s, "BEGIN");
    auto first = s.Run(moments);
    // Longer than one second, so that even the columns written as HH24:MI:SS must change between
    // the two queries.
    s.Rows("BEGIN DBMS_SESSION.SLEEP(1.1); END;");
    auto second = s.Run(moments);
    // Ends the transaction before the checks, because a failing ASSERT leaves the test at once.
    sbtest::Exec(s, "ROLLBACK");
    ASSERT_FALSE(first.error.failed() || second.error.failed()) << first.error.message << second.error.message;
    // The loop below indexes the first row of both results, so each must have exactly one.
    ASSERT_EQ(first.rows.size(), 1u);
    ASSERT_EQ(second.rows.size(), 1u);
    for (size_t i = 0; i < first.rows[0].size(); ++i)
        EXPECT_NE(first.rows[0][i], second.rows[0][i]) << "column " << i + 1 << " did not move in the transaction";
}

TEST(OracleConformance, NumberFormatModels)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Brackets show the blanks Oracle pads with.
    RunCases(s, {
        {"SELECT '[' || TO_CHAR(1234.5, '9,999.99') || ']', '[' || TO_CHAR(-1234.5, '9,999.99') || ']' FROM dual",
         "[ 1,234.50]|[-1,234.50]"},
        {"SELECT '[' || TO_CHAR(0.5, '99.99') || ']', '[' || TO_CHAR(-0.5, '99.99') || ']', "
         "'[' || TO_CHAR(0, '999') || ']', '[' || TO_CHAR(0, '99.99') || ']', '[' || TO_CHAR(0.5, '0.99') || ']' "
         "FROM dual",
         "[   .50]|[  -.50]|[   0]|[   .00]|[ 0.50]"},
        {"SELECT TO_CHAR(12345, '999'), TO_CHAR(-1000, '999'), TO_CHAR(1.5, '.99') FROM dual", "####|####|####"},
        {"SELECT '[' || TO_CHAR(5, '$9,999') || ']', '[' || TO_CHAR(1234, '$9,999.00') || ']', "
         "'[' || TO_CHAR(-1234, '$9,999') || ']' FROM dual",
         "[     $5]|[ $1,234.00]|[-$1,234]"},
        {"SELECT TO_CHAR(1234.567, 'FM9,999.99'), TO_CHAR(0.5, 'FM990.00'), TO_CHAR(-5, 'FM999') FROM dual",
         "1,234.57|0.50|-5"},
        {"SELECT '[' || TO_CHAR(5, '0999') || ']', '[' || TO_CHAR(1234, '99G999D99') || ']' FROM dual",
         "[ 0005]|[  1,234.00]"},
        {"SELECT '[' || TO_CHAR(-5, '999MI') || ']', '[' || TO_CHAR(5, '999MI') || ']', "
         "'[' || TO_CHAR(-5, '999PR') || ']', '[' || TO_CHAR(5, '999PR') || ']' FROM dual",
         "[  5-]|[  5 ]|[  <5>]|[   5 ]"},
        {"SELECT '[' || TO_CHAR(-5, 'S999') || ']', '[' || TO_CHAR(5, 'S999') || ']', '[' || TO_CHAR(5, '999S') || ']' "
         "FROM dual",
         "[  -5]|[  +5]|[  5+]"},
        {"SELECT '[' || TO_CHAR(123456, '9.9EEEE') || ']', '[' || TO_CHAR(0.00012, '9.99EEEE') || ']', "
         "'[' || TO_CHAR(-1234.5, '9.9EEEE') || ']', '[' || TO_CHAR(0, '9.9EEEE') || ']' FROM dual",
         "[ 1.2E+05]|[ 1.20E-04]|[-1.2E+03]|[ 0.0E+00]"},
        // an exponent of three digits widens the result by one position
        {"SELECT '[' || TO_CHAR(1E100, '9.99EEEE') || ']', '[' || TO_CHAR(1E300D, '9.9EEEE') || ']', "
         "'[' || TO_CHAR(-1E200D, '9.9EEEE') || ']', '[' || TO_CHAR(1E-300D, '9.9EEEE') || ']', "
         "'[' || TO_CHAR(1.5E-130, '9.9EEEE') || ']', '[' || TO_CHAR(1E300D, 'FM9.9EEEE') || ']', "
         "'[' || TO_CHAR(9.99E99, '9.9EEEE') || ']' FROM dual",
         "[ 1.00E+100]|[ 1.0E+300]|[-1.0E+200]|[ 1.0E-300]|[ 1.5E-130]|[1.0E+300]|[ 1.0E+100]"},
        {"SELECT '[' || TO_CHAR(255, 'XX') || ']', TO_CHAR(255, 'FMxx'), '[' || TO_CHAR(1999, 'RN') || ']', "
         "TO_CHAR(1999, 'FMrn'), '[' || TO_CHAR(12.34, '99V99') || ']', '[' || TO_CHAR(0, 'B999') || ']' FROM dual",
         "[ FF]|ff|[        MCMXCIX]|mcmxcix|[ 1234]|[    ]"},
        {"SELECT TO_CHAR(sal, '$99,990.00'), TO_CHAR(comm, '9,990') FROM emp WHERE empno = 7654",
         "  $1,250.00| 1,400"},
        {"SELECT TO_CHAR(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.'''), "
         "TO_CHAR(TO_DATE('17-DEC-1980', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = AMERICAN'), 'Mon DD', "
         "'NLS_DATE_LANGUAGE = ENGLISH') FROM dual",
         " 1.234,50|Dec 17"},
        // no model: as few characters as the value needs
        {"SELECT TO_CHAR(0.5), TO_CHAR(-0.25), TO_CHAR(100), TO_CHAR(1.50), TO_CHAR(sal), TO_CHAR(-7) "
         "FROM emp WHERE empno = 7369",
         ".5|-.25|100|1.5|800|-7"},
    });
}

TEST(OracleConformance, DateFormatModels)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // A one-digit day and minutes and seconds below ten, so that padding zeros show and their
    // removal by FM can be seen.
    const char* d = "TO_DATE('1980-12-07 13:05:09', 'YYYY-MM-DD HH24:MI:SS')";
    auto q = [&](const std::string& models) { return "SELECT " + models + " FROM dual"; };
    // The model is pasted between single quotes and must contain none itself. The brackets make
    // trailing blanks visible, such as those after a month name.
    auto f = [&](const char* model) { return std::string("'[' || TO_CHAR(") + d + ", '" + model + "') || ']'"; };
    // The cases below keep only the c_str() pointers, so this vector must outlive RunCases and
    // stay unchanged until it returns.
    std::vector<std::string> sql = {
        q(f("Month DD, YYYY") + ", " + f("FMMonth DD, YYYY") + ", " + f("fmmonth") + ", " + f("MONTH")),
        q(f("Day") + ", " + f("FMDay") + ", " + f("DY") + ", " + f("Mon")),
        q(f("DDTH") + ", " + f("FMDDth") + ", " + f("DDSP") + ", " + f("DdSpTh") + ", " + f("Year")),
        // FM switches padding off and on again
        q(f("FMDD-FMMM-YYYY") + ", " + f("FMHH:MI AM") + ", " + f("HH24:MI:SS") + ", " + f("Q \"quarter\"")),
        "SELECT TO_CHAR(hiredate), TO_CHAR(hiredate, 'DD-MON-RR'), TO_CHAR(hiredate, 'J') FROM emp WHERE empno = 7369",
    };
    // Month and day names are padded to nine characters: December gets one blank, Sunday three.
    // The case of the model sets the case of the result, as in MONTH and fmmonth. FM also strips
    // the minutes, so 13:05 becomes 1:5, and AM in the model prints PM because the time decides.
    RunCases(s, {
        {sql[0].c_str(), "[December  07, 1980]|[December 7, 1980]|[december]|[DECEMBER ]"},
        {sql[1].c_str(), "[Sunday   ]|[Sunday]|[SUN]|[Dec]"},
        {sql[2].c_str(), "[07TH]|[7th]|[SEVEN]|[Seventh]|[Nineteen Eighty]"},
        {sql[3].c_str(), "[7-12-1980]|[1:5 PM]|[13:05:09]|[4 quarter]"},
        {sql[4].c_str(), "17-DEC-80|17-DEC-80|2444591"},
    });
}

}  // namespace
