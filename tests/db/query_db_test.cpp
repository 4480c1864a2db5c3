/*
 * Runs queries against a live database session and checks what goes in and what comes back. The
 * fixture opens a session on the sample tables before each test, and tests that write swap it for
 * a user of their own. A query binds and executes inside its constructor, so counts, columns and
 * errors are there as soon as it is built. Rows are then read by calling eof() once per row,
 * followed by one read per column from left to right. Failures arrive as kxConnection::exception,
 * from the constructor or from a later eof().
 */
#include <gtest/gtest.h>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

class QueryDbTest : public testing::Test {
protected:
    // SCOTT's sample data for reading; tables of its own for writing.
    void SetUp() override { c = dbtest::ConnectScott(); }
    // Closes the sample session first, then recreates the user and puts its session in `c`, so
    // from here on Exec and new queries run as that user. Queries built earlier belong to the
    // closed session and must be finished with before the call. The callers each pass a different
    // name, so their tables do not meet.
    void UseOwnUser(const char* name)
    {
        c->Disconnect();
        dbtest::RecreateUser(name, "pw");
        c = dbtest::Connect(name, "pw");
    }
    // Runs after the locals of the test body are gone, so no query is still open here. `c` is null
    // when SetUp raised before a session was assigned.
    void TearDown() override
    {
        if (c)
            c->Disconnect();
    }
    // For statements without placeholders: execute wants a value list, so it gets an empty one.
    void Exec(const wxString& sql)
    {
        std::vector<kxWValue> none;
        c->execute(sql, none);
    }
    // The session of the running test. Queries take the bare pointer, so it has to stay in place
    // while they are read.
    std::unique_ptr<kxConnection> c;
};

TEST_F(QueryDbTest, TypedBindsAreReducedAndBoundInOrder)
{
    kxValueList values = {kxWValue(7788), kxWValue(wxString("SCOTT"))};
    // The sql carries a carriage return on purpose. GetSql must give it back with a plain line
    // feed but with the type annotations still in place, although the server gets bare names.
    // Values go to placeholders by position: 7788 to :id, SCOTT to :own.
    kxQuery q(c.get(),
              "select ename, empno, sal, hiredate from emp\r\n where empno = :id<int,in> "
              "and ename = :own<CHAR[31],in>",
              values);
    EXPECT_EQ(q.GetSql(), "select ename, empno, sal, hiredate from emp\n where empno = "
                          ":id<int,in> and ename = :own<CHAR[31],in>");
    ASSERT_EQ(q.columns(), 4);
    ASSERT_FALSE(q.eof());
    // Each readValue() moves one column to the right, so the four calls must follow the order of
    // the select list.
    const kxWValue ename = q.readValue();
    const kxWValue empno = q.readValue();
    const kxWValue sal = q.readValue();
    const kxWValue hiredate = q.readValue();
    EXPECT_TRUE(ename.isString());
    EXPECT_EQ(wxString(ename), "SCOTT");
    EXPECT_TRUE(empno.isInt());
    EXPECT_EQ(empno.toInt(), 7788);
    EXPECT_TRUE(sal.isDouble());
    EXPECT_EQ(wxString(sal), "3000");
    // A date column is delivered as text, not as a date type of its own.
    EXPECT_TRUE(hiredate.isString());
    EXPECT_FALSE(hiredate.isNull());
    // With the four columns read, this call looks for a second row, and the key 7788 matches only
    // one.
    EXPECT_TRUE(q.eof());

    const auto d = q.describe();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].m_colName, "ENAME");
    // The size is the column width plus one: ENAME holds 10 characters, which gives char[11].
    EXPECT_EQ(d[0].m_placeholderType, "char[11]");
    EXPECT_EQ(d[0].m_sqlTypeName, "VARCHAR2");
    EXPECT_EQ(d[1].m_placeholderType, "int");
    EXPECT_TRUE(d[1].m_numeric);
    EXPECT_EQ(d[2].m_placeholderType, "double");
    EXPECT_EQ(d[3].m_placeholderType, "date");
    EXPECT_EQ(d[3].m_sqlTypeName, "DATE");
}

TEST_F(QueryDbTest, ANameUsedTwiceTakesTwoValuesAndAnIntBindsToChar)
{
    // Values are matched to placeholder occurrences and not to names: the first :n takes SMITH,
    // the second ALLEN, and :e takes 7900. The number is turned into text for the char bind and
    // compared with to_char(empno). The three conditions hit three different employees, so the
    // count is 3. Were both :n given the same value, it would be 2.
    kxValueList values = {kxWValue(wxString("SMITH")), kxWValue(wxString("ALLEN")),
                          kxWValue(7900)};
    kxQuery q(c.get(),
              "select count(*) from emp where ename = :n<CHAR[11]> or ename = :n<CHAR[11]> "
              "or to_char(empno) = :e<char[10]>",
              values);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.readValue().toInt(), 3);
}

TEST_F(QueryDbTest, NumbersKeepTheirValue)
{
    // The five columns cover the numeric results: a long fraction, a small integer, an integer
    // beyond 32 bits, a short fraction and the maximum of an integer column.
    kxQuery q(c.get(), "select avg(sal), count(*), 12345678901234, 2.5, max(empno) from emp");
    ASSERT_FALSE(q.eof());
    const kxWValue avg = q.readValue();
    EXPECT_TRUE(avg.isDouble());
    // Every digit the server gives, not the 15 of a double.
    EXPECT_TRUE(wxString(avg).StartsWith("2073.21428571428571428571428571428571"))
        << wxString(avg).utf8_str().data();
    // The salaries add up to 29025 over 14 rows, so the quotient is 2073.2142857 and so on. The
    // text keeps more digits than the double can.
    EXPECT_DOUBLE_EQ(avg.toDouble(), 29025.0 / 14);
    const kxWValue count = q.readValue();
    EXPECT_TRUE(count.isInt());
    EXPECT_EQ(count.toInt(), 14);
    const kxWValue big = q.readValue();
    // 12345678901234 exceeds 2147483647, so it must come back as a long and not be cut to an int.
    EXPECT_TRUE(big.isLong());
    EXPECT_EQ(wxString(big), "12345678901234");
    EXPECT_EQ(wxString(q.readValue()), "2.5");
    EXPECT_EQ(q.readValue().toInt(), 7934);
}

TEST_F(QueryDbTest, NullsAndEmptyTextsAreSentAsNull)
{
    UseOwnUser("VZ_DATA_QNULL");
    Exec("create table q_null_t (i number(5), d number(7,2), s varchar2(10), dt date, "
         "ts timestamp)");
    // Two ways to say null: a value without content for the numbers, and an empty text for char,
    // date and timestamp. An empty text must not be parsed as a date, which would raise an error.
    kxValueList values = {kxWValue(), kxWValue(), kxWValue(wxString()), kxWValue(wxString()),
                          kxWValue(wxString())};
    kxQuery ins(c.get(),
                "insert into q_null_t values (:i<int>, :d<double>, :s<char>, :dt<date>, "
                ":ts<timestamp>)",
                values);
    EXPECT_EQ(ins.rowsProcessed(), 1u);
    // The insert is not committed, but the same session sees its own row.
    kxQuery q(c.get(), "select i, d, s, dt, ts from q_null_t");
    ASSERT_FALSE(q.eof());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(q.readValue().isNull()) << "column " << i;
    Exec("drop table q_null_t");
}

TEST_F(QueryDbTest, ReturningOutPlaceholderYieldsTheRowid)
{
    UseOwnUser("VZ_DATA_QRET");
    Exec("create table q_ret_t (id number(5))");
    kxValueList values = {kxWValue(1)};
    // Only :id takes a value, so the list has one entry although the statement has two
    // placeholders. The out placeholder needs a size for its buffer, and a rowid text of 18
    // characters fits in 25. Its result is then read like a select with one column and one row.
    kxQuery q(c.get(),
              "insert into q_ret_t values (:id<int>) RETURNING ROWID INTO :DEVL_ID<CHAR[25],out>",
              values);
    EXPECT_TRUE(q.HasOut());
    ASSERT_EQ(q.columns(), 1);
    ASSERT_FALSE(q.eof());
    const wxString rowid = q.readValue();
    EXPECT_FALSE(rowid.empty());
    EXPECT_TRUE(q.eof());
    // Feeding the rowid back into a where clause proves that it is the complete address of the new
    // row and not just some text.
    kxValueList byRowid = {kxWValue(rowid)};
    kxQuery check(c.get(), "select id from q_ret_t where rowid = :r<char[25]>", byRowid);
    ASSERT_FALSE(check.eof());
    EXPECT_EQ(check.readValue().toInt(), 1);
    Exec("drop table q_ret_t");
}

TEST_F(QueryDbTest, LobLongDateAndTimestampRoundTrip)
{
    UseOwnUser("VZ_DATA_QLOB");
    Exec("create table q_lob_t (c clob, b blob, l long, d date, t timestamp)");
    // The text has 3200 letters and one two-byte character, so 3201 characters but 3202 bytes in
    // UTF-8. A mix-up of the two lengths would lose or damage the last character.
    wxString text;
    for (int i = 0; i < 3200; ++i)
        text += wxUniChar(L'a' + i % 26);
    text += wxString::FromUTF8("\xC3\xBC");
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::unique_ptr<kxWValue> clob(kxWValue::createBinary(utf8.data(), utf8.length()));
    // The first byte is zero, so the length has to be passed: taken as a C string, the data would
    // be empty.
    std::unique_ptr<kxWValue> blob(kxWValue::createBinary("\x00\x01\xFF", 3));
    std::unique_ptr<kxWValue> lng(kxWValue::createBinary("long text", 9));
    kxValueList values = {*clob, *blob, *lng, kxWValue(wxString("15-01-09 10:30 AM")),
                          kxWValue(wxString("15-01-09 10:30:15.12345"))};
    kxQuery ins(c.get(),
                "insert into q_lob_t values (:c<clob>, :b<blob>, :l<long>, :d<date>, "
                ":t<timestamp>)",
                values);
    c->commit();

    kxQuery q(c.get(), "select c, b, l, d, t from q_lob_t");
    ASSERT_FALSE(q.eof());
    const kxWValue c1 = q.readValue();
    EXPECT_TRUE(c1.isString());
    EXPECT_EQ(wxString(c1), text);
    const kxWValue b1 = q.readValue();
    EXPECT_TRUE(b1.isBinary());
    // Binary data turns into text as two hex digits per byte, so 00 01 FF reads 0001FF.
    EXPECT_EQ(wxString(b1), "0001FF");
    EXPECT_EQ(wxString(q.readValue()), "long text");
    EXPECT_EQ(wxString(q.readValue()), "15-01-09 10:30 AM");
    // A TIMESTAMP shows the six fractional digits it holds.
    EXPECT_EQ(wxString(q.readValue()), "15-01-09 10:30:15.123450");
    EXPECT_TRUE(q.eof());

    kxQuery q1(c.get(), "select l, b from q_lob_t");
    ASSERT_FALSE(q1.eof());
    // Unlike readValue(), readValue1() hands over an object that the caller must delete, hence the
    // unique_ptr.
    std::unique_ptr<kxWValue> l1(q1.readValue1());
    EXPECT_EQ(wxString(*l1), "long text");
    std::unique_ptr<kxWValue> b2(q1.readValue1());
    EXPECT_EQ(wxString(*b2), "0001FF");
    Exec("drop table q_lob_t");
}

// The constructor must refuse these binds itself. An m_code of 0 marks such an error, while one
// from the server carries its number. Conversion is strict for numbers: the text "1" is no int and
// the int 1 is no double, although an int may go to a char.
TEST_F(QueryDbTest, BadValuesRaiseClearErrorsAndFreeTheSession)
{
    struct Case {
        const char* what;
        const char* sql;
        kxValueList values;
    };
    const Case cases[] = {
        {"too few values", "select 1 from dual where 1 = :a<int> and 2 = :b<int>", {kxWValue(1)}},
        {"text to int", "select 1 from dual where 1 = :a<int>", {kxWValue(wxString("1"))}},
        {"int to double", "select 1 from dual where 1 = :a<double>", {kxWValue(1)}},
        {"date text", "select 1 from dual where sysdate > :a<date>",
         {kxWValue(wxString("not a date"))}},
        {"timestamp text", "select 1 from dual where systimestamp > :a<timestamp>",
         {kxWValue(wxString("31-02-09 99:99:99.0"))}},
        {"out without size",
         "insert into no_table values (:a<char>) returning rowid into :r<char,out>",
         {kxWValue(wxString("N"))}},
    };
    for (const Case& cs : cases) {
        // The case table is const, so each round gives the query a list of its own.
        kxValueList values = cs.values;
        try {
            kxQuery q(c.get(), cs.sql, values);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << cs.what << ": no error";
        } catch (const kxConnection::exception& e) {
            EXPECT_EQ(e.m_code, 0) << cs.what << ": " << wxString(e);
            EXPECT_FALSE(wxString(e).empty()) << cs.what;
        }
    }
    // Every failure released the guard.
    kxQuery q(c.get(), "select 1 from dual");
    EXPECT_FALSE(q.eof());
    c->rollback();
}

TEST_F(QueryDbTest, AnnotationsWithoutValuesReachTheServerAndFail)
{
    try {
        // Without a value list the annotations are not reduced, so the server sees :a<int> as
        // written and rejects it with an error number of its own. The exception keeps the
        // statement text in m_sql.
        kxQuery q(c.get(), "select 1 from dual where 1 = :a<int>");
        FAIL();
    } catch (const kxConnection::exception& e) {
        EXPECT_NE(e.m_code, 0);
        EXPECT_EQ(e.m_sql, "select 1 from dual where 1 = :a<int>");
    }
}

TEST_F(QueryDbTest, AFetchErrorIsNotTheEndOfTheRows)
{
    kxValueList none;
    // With a fetch size of 1, rows 1 and 2 arrive before the failing one: 10 / 2 is 5, 10 / 1 is
    // 10, and row 3 divides by zero. A larger fetch size could hit the error while the good rows
    // are still on their way.
    kxQuery q(c.get(), "select 10 / (3 - rownum) from emp", none, 1);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.readValue().toInt(), 5);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.readValue().toInt(), 10);
    try {
        q.eof();
        FAIL() << "a division by zero ended the rows quietly";
    } catch (const kxConnection::exception& e) {
        // 1476 is Oracle's number for a division by zero.
        EXPECT_EQ(e.m_code, 1476);
    }

    // The same failure on the first row leaves the constructor, and the
    // session is free again.
    try {
        kxQuery first(c.get(), "select 10 / (1 - rownum) from emp", none, 1);
        ADD_FAILURE() << "the failed first row passed for an empty result";
    } catch (const kxConnection::exception& e) {
        EXPECT_EQ(e.m_code, 1476);
    }
    kxQuery again(c.get(), "select 1 from dual");
    EXPECT_FALSE(again.eof());
}

TEST_F(QueryDbTest, EmptyResultAndRowCounts)
{
    {
        kxQuery none(c.get(), "select * from emp where 1 = 0");
        EXPECT_TRUE(none.eof());
        kxQuery all(c.get(), "select empno from emp");
        int rows = 0;
        // Each eof() call moves on to the next row even when no column was read. That makes this
        // loop count rows, and it means that a second call for the same row would skip it.
        while (!all.eof())
            ++rows;
        EXPECT_EQ(rows, 14);
        EXPECT_EQ(all.rowsProcessed(), 14u);
    }
    UseOwnUser("VZ_DATA_QCOUNT");
    Exec("create table q_count_t (n number(5))");
    for (int i = 1; i <= 4; ++i)
        Exec(wxString::Format("insert into q_count_t values (%d)", i));
    // Of the values 1 to 4, three are greater than 1, so three rows are updated.
    kxQuery upd(c.get(), "update q_count_t set n = n + 1 where n > 1");
    EXPECT_EQ(upd.rowsProcessed(), 3u);
}

}  // namespace
