/*
 * Sends values of many kinds through binds and reads them back: numbers, text, dates, large
 * objects, LONGs, composite types, cursors and block results. The tests share one connection,
 * opened once for a freshly made user, and each starts with an empty, committed T_VAL. Binds hold
 * the address of a variable, so a statement is prepared and bound once and then run again after
 * the variable changes. Several tests also check what a call leaves behind: the open transaction,
 * the locks and the state of the session.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include <libpq-fe.h>

#include "ocilib/text.h"
#include "platform/ocilib/db_fixture.h"
#include "sandbox/endpoint.h"
#include "sandbox/test_access.h"

using namespace vz::test;

namespace {

// Keeps one connection and one table for the whole suite, which saves a new user for each test.
// Tests that make further tables must use other names, since the clean-up between tests touches
// T_VAL alone.
class Values : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        con_ = LoginFreshUser("VZ_OCI_VALUES", "values");
        ASSERT_NE(con_, nullptr);
        ASSERT_TRUE(Exec(con_, L"CREATE TABLE T_VAL (ID NUMBER(10), TXT CLOB, BIN BLOB, D DATE, TS TIMESTAMP(6), "
                               L"NOTE VARCHAR2(100))"));
    }
    static void TearDownTestSuite()
    {
        // The connection is null when the login in the set-up failed, and this runs even then.
        if (con_)
            OCI_ConnectionFree(con_);
        con_ = nullptr;
    }
    void SetUp() override
    {
        // The commit makes the empty table the starting point of the transaction, so a rollback
        // inside a test returns to zero rows instead of bringing back those of the test before.
        ASSERT_TRUE(Exec(con_, L"DELETE FROM T_VAL"));
        ASSERT_TRUE(OCI_Commit(con_));
    }

    // Rows with ID 1 .. n, inserted one by one through a bind.
    static void Fill(int n)
    {
        OCI_Statement* st = OCI_StatementCreate(con_);
        int id = 0;
        ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_VAL (ID) VALUES (:ID)"));
        // Binds the address of id, not its present value; the loop below changes id, and each run
        // sends the number it then holds. The rows stay uncommitted, so a test that rolls back
        // later must commit first.
        ASSERT_TRUE(OCI_BindInt(st, L":ID", &id));
        for (id = 1; id <= n; ++id)
            ASSERT_TRUE(OCI_Execute(st)) << LastError();
        OCI_StatementFree(st);
    }

    // Runs `sql` on the server directly, past the translator, as the test's user.
    static void ServerExec(const char* sql)
    {
        // Opens a separate server connection for statements the translator does not take. What it
        // creates is seen by the shared session because it is the same user and the work is
        // committed when the string has run.
        sandbox::SessionState state;
        sandbox::OracleError err;
        PGconn* pg = sandbox::Connect(sandbox::test::ConnectString(), "VZ_OCI_VALUES", "values",
                                      sandbox::LoginMode::Normal, state, err);
        ASSERT_NE(pg, nullptr) << err.message;
        // PQexec runs a string of several statements as one transaction and returns the last
        // result. If one fails, the rest are skipped and the earlier ones undone, so the single
        // status check covers them all.
        PGresult* r = PQexec(pg, sql);
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(pg);
        PQclear(r);
        PQfinish(pg);
    }

    // Another session drops `table`; a lock left behind would hold it up, and
    // a watchdog then breaks the wait so that the drop fails.
    static void DropFromAnotherSession(const std::wstring& table)
    {
        OCI_Connection* other = Login(L"VZ_OCI_VALUES", L"values");
        ASSERT_NE(other, nullptr);
        std::atomic<bool> finished{false};
        // Gives the drop about five seconds, 50 turns of 100 ms, and then breaks it. Without this
        // a lock left behind would hang the test run instead of failing it.
        std::thread watchdog([&] {
            for (int k = 0; k < 50 && !finished; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!finished)
                OCI_Break(other);
        });
        EXPECT_TRUE(Exec(other, L"DROP TABLE " + table));
        // Set before the join so that the watchdog leaves its loop at the next turn; it has to end
        // before the connection it may break is freed.
        finished = true;
        watchdog.join();
        OCI_ConnectionFree(other);
    }

    static OCI_Connection* con_;
};

OCI_Connection* Values::con_ = nullptr;

}  // namespace

TEST_F(Values, ReturningRowidFindsTheRow)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_VAL (ID, NOTE) VALUES (:ID, :NOTE) RETURNING ROWID INTO :RID"));
    int id = 42;
    wchar_t note[] = L"answer";
    ASSERT_TRUE(OCI_BindInt(st, L":ID", &id)) << LastError();
    ASSERT_TRUE(OCI_BindString(st, L":NOTE", note, 0)) << LastError();
    // Room for 24 characters, more than the 18 that a row identity takes in the next test.
    ASSERT_TRUE(OCI_RegisterString(st, L":RID", 24));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(OCI_GetAffectedRows(st), 1u);
    // The returned value is read like a query's row, through a result set of the INSERT; one
    // inserted row gives exactly one.
    OCI_Resultset* rs = OCI_GetResultset(st);
    ASSERT_NE(rs, nullptr) << LastError();
    ASSERT_TRUE(OCI_FetchNext(rs)) << LastError();
    ASSERT_NE(OCI_GetString(rs, 1), nullptr);
    std::wstring rowid = OCI_GetString(rs, 1);
    EXPECT_FALSE(rowid.empty());
    EXPECT_FALSE(OCI_FetchNext(rs));

    ASSERT_TRUE(OCI_Prepare(st, L"SELECT ID, NOTE FROM T_VAL WHERE ROWID = :R"));
    // The bind takes a writable, zero-terminated buffer, so the text is copied into a vector,
    // which must live until the statement has run.
    std::vector<wchar_t> buf(rowid.begin(), rowid.end());
    buf.push_back(0);
    ASSERT_TRUE(OCI_BindString(st, L":R", buf.data(), 0));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    rs = OCI_GetResultset(st);
    ASSERT_TRUE(OCI_FetchNext(rs)) << LastError();
    EXPECT_EQ(OCI_GetInt(rs, 1), 42);
    EXPECT_STREQ(OCI_GetString(rs, 2), L"answer");
    OCI_StatementFree(st);
}

TEST_F(Values, RowidOfASchemaQualifiedTableIsAColumnOfItsOwn)
{
    // The worksheet makes a query editable by adding owner.table.ROWID after
    // owner.table.*: every table column and the row identity must come back.
    ASSERT_TRUE(Exec(con_, L"INSERT INTO T_VAL (ID, NOTE) VALUES (7, 'seven')"));
    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT \"VZ_OCI_VALUES\".\"T_VAL\".*,\"VZ_OCI_VALUES\".\"T_VAL\".ROWID "
                                    L"FROM \"VZ_OCI_VALUES\".\"T_VAL\"")) << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    ASSERT_NE(rs, nullptr);
    // Six table columns and the row identity after them make seven, so the star must bring in no
    // hidden column and must not swallow the ROWID.
    ASSERT_EQ(OCI_GetColumnCount(rs), 7u);
    EXPECT_STREQ(OCI_ColumnGetName(OCI_GetColumn(rs, 6)), L"NOTE");
    EXPECT_STREQ(OCI_ColumnGetName(OCI_GetColumn(rs, 7)), L"ROWID");
    ASSERT_TRUE(OCI_FetchNext(rs)) << LastError();
    EXPECT_STREQ(OCI_GetString(rs, 6), L"seven");
    EXPECT_EQ(std::wstring(OCI_GetString(rs, 7)).size(), 18u);
    OCI_StatementFree(st);
}

TEST_F(Values, ClobWrittenInPiecesAndBlobReadBackWhole)
{
    std::wstring text;
    // Each third character, from the first on, is the accented one; the others run through the
    // alphabet, so k = 1 gives 'b' and k = 28 gives 'c'. A lost or swapped piece would therefore
    // show in the comparison.
    for (int k = 0; k < 201; ++k)
        text += static_cast<wchar_t>(k % 3 ? L'a' + k % 26 : 0x00E9);  // with a character outside ASCII
    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_VAL (ID, TXT, BIN) VALUES (1, :TXT, :BIN)"));
    OCI_Lob* clob = OCI_LobCreate(con_, OCI_CLOB);
    // Lengths of a CLOB count characters, not bytes: 100 and then 101 make the 201 that are read
    // back, although the accented letter takes more than one byte in UTF-8.
    ASSERT_EQ(OCI_LobWrite(clob, text.data(), 100), 100u);
    ASSERT_EQ(OCI_LobWrite(clob, text.data() + 100, 101), 101u);
    OCI_Lob* blob = OCI_LobCreate(con_, OCI_BLOB);
    // Bytes that text handling tends to spoil: a zero, a line feed, one that is not valid UTF-8, a
    // backslash and a quote.
    char bytes[] = {'\x00', '\x0A', '\xFF', '\\', '\''};
    ASSERT_EQ(OCI_LobWrite(blob, bytes, sizeof bytes), sizeof bytes);
    ASSERT_TRUE(OCI_BindLob(st, L":TXT", clob));
    ASSERT_TRUE(OCI_BindLob(st, L":BIN", blob));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    // Both objects are freed right after the run, so the row read below cannot depend on them.
    OCI_LobFree(clob);
    OCI_LobFree(blob);

    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT TXT, BIN FROM T_VAL WHERE ID = 1")) << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    EXPECT_EQ(OCI_ColumnGetType(OCI_GetColumn(rs, 1)), OCI_CDT_LOB);
    EXPECT_EQ(OCI_ColumnGetSubType(OCI_GetColumn(rs, 1)), OCI_CLOB);
    EXPECT_EQ(OCI_ColumnGetSubType(OCI_GetColumn(rs, 2)), OCI_BLOB);
    ASSERT_TRUE(OCI_FetchNext(rs)) << LastError();
    OCI_Lob* back = OCI_GetLob(rs, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(OCI_LobGetLength(back), 201u);
    std::wstring whole;
    // Smaller than the value on purpose: 201 characters do not fit into 150, so the loop has to
    // read more than once.
    wchar_t piece[150];
    for (;;) {
        // The count goes in as the room available and comes out as the characters read, so it must
        // be set anew on each turn.
        unsigned chars = 150, nbytes = 0;
        if (!OCI_LobRead2(back, piece, &chars, &nbytes))
            break;
        whole.append(piece, chars);
    }
    // The loop ends both at the end of the value and on a failure; no error here means it was the
    // end.
    EXPECT_EQ(OCI_GetLastError(), nullptr);
    EXPECT_EQ(whole, text);
    OCI_Lob* bin = OCI_GetLob(rs, 2);
    ASSERT_EQ(OCI_LobGetLength(bin), sizeof bytes);
    char out[8] = {};
    EXPECT_EQ(OCI_LobRead(bin, out, sizeof out), sizeof bytes);
    // Compares with an explicit length, because the first byte is zero and a plain C string would
    // end there.
    EXPECT_EQ(std::string(out, sizeof bytes), std::string(bytes, sizeof bytes));
    OCI_StatementFree(st);
}

TEST_F(Values, DateAndTimestampRoundTripThroughTheServer)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_VAL (ID, D, TS) VALUES (2, :D, :TS)"));
    OCI_Date* d = OCI_DateCreate(nullptr);
    ASSERT_TRUE(OCI_DateFromText(d, L"17-Dec-1980 13:45:10", L"DD-Mon-RRRR HH24:MI:SS"));
    OCI_Timestamp* ts = OCI_TimestampCreate(nullptr, OCI_TIMESTAMP);
    // Five fraction digits, for a column that keeps six, so a loss to whole seconds or
    // milliseconds would show.
    ASSERT_TRUE(OCI_TimestampFromText(ts, L"01-Mar-2024 09:08:07.12345", L"DD-Mon-RRRR HH24:MI:SS.FF5"));
    ASSERT_TRUE(OCI_BindDate(st, L":D", d));
    ASSERT_TRUE(OCI_BindTimestamp(st, L":TS", ts));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    OCI_DateFree(d);
    OCI_TimestampFree(ts);

    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT D, TS FROM T_VAL WHERE ID = 2")) << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    EXPECT_EQ(OCI_ColumnGetType(OCI_GetColumn(rs, 2)), OCI_CDT_TIMESTAMP);
    ASSERT_TRUE(OCI_FetchNext(rs)) << LastError();
    wchar_t text[260];
    OCI_Date* dback = OCI_GetDate(rs, 1);
    ASSERT_NE(dback, nullptr);
    ASSERT_TRUE(OCI_DateToText(dback, L"DD-Mon-RRRR HH24:MI:SS", 260, text));
    EXPECT_STREQ(text, L"17-Dec-1980 13:45:10");
    OCI_Timestamp* tback = OCI_GetTimestamp(rs, 2);
    ASSERT_NE(tback, nullptr);
    ASSERT_TRUE(OCI_TimestampToText(tback, L"DD-Mon-RRRR HH24:MI:SS.FF5", 260, text, 5));
    EXPECT_STREQ(text, L"01-Mar-2024 09:08:07.12345");
    // The column's own text follows the session's date format.
    ASSERT_TRUE(Exec(con_, L"ALTER SESSION SET NLS_DATE_FORMAT = 'DD-Mon-RRRR HH24:MI:SS'"));
    // The same date as before, but turned into text by the session's format rather than by a
    // format given in the call.
    EXPECT_EQ(Scalar(con_, L"SELECT D FROM T_VAL WHERE ID = 2"), L"17-Dec-1980 13:45:10");
    OCI_StatementFree(st);
}

TEST_F(Values, FetchFailureIsToldApartFromTheEnd)
{
    Fill(14);
    OCI_Statement* st = OCI_StatementCreate(con_);
    OCI_SetFetchSize(st, 3);
    // Row 9 of 14 divides by zero, in the third round trip.
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT ID, 1 / (ID - 9) FROM (SELECT ID FROM T_VAL ORDER BY ID) S"))
        << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    int rows = 0;
    while (OCI_FetchNext(rs))
        ++rows;
    // The batches are 1-3, 4-6 and 7-9. The third fails as a whole, so rows 7 and 8 are not
    // delivered although they could be computed, and six rows remain.
    EXPECT_EQ(rows, 6);
    // A failed fetch returns false just as the end does, so the error is what tells them apart; a
    // caller that skips this check would take six rows for the full result.
    ASSERT_NE(OCI_GetLastError(), nullptr);
    EXPECT_EQ(LastCode(), 1476) << LastError();
    // The failure spoiled neither the session nor the work done before it.
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL"), L"14");
    OCI_StatementFree(st);
}

TEST_F(Values, RowsComeInFetchSizeBatchesAcrossCommits)
{
    Fill(14);
    // Makes the 14 rows permanent, so the rollback further down undoes just the DELETE.
    ASSERT_TRUE(OCI_Commit(con_));
    OCI_Statement* st = OCI_StatementCreate(con_);
    // After the first fetch, rows beyond the first four are still to come, so the commit and the
    // rollback happen while the cursor is needed.
    OCI_SetFetchSize(st, 4);
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT ID FROM T_VAL ORDER BY ID")) << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    ASSERT_TRUE(OCI_FetchNext(rs));
    EXPECT_EQ(OCI_GetInt(rs, 1), 1);
    // Other statements, a commit and a rollback in between: the open cursor goes on.
    ASSERT_TRUE(Exec(con_, L"UPDATE T_VAL SET NOTE = 'x' WHERE ID = 1"));
    ASSERT_TRUE(OCI_Commit(con_));
    ASSERT_TRUE(Exec(con_, L"DELETE FROM T_VAL WHERE ID = 9"));
    ASSERT_TRUE(OCI_Rollback(con_));
    // Counts the row fetched before the other statements ran; together with the 13 left this makes
    // 14.
    int rows = 1;
    while (OCI_FetchNext(rs))
        ++rows;
    EXPECT_EQ(OCI_GetLastError(), nullptr) << LastError();
    // Row 9 was deleted and restored while the cursor was open, and it must be neither missing nor
    // doubled.
    EXPECT_EQ(rows, 14);
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL WHERE NOTE = 'x'"), L"1");
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL"), L"14");
    OCI_StatementFree(st);
}

TEST_F(Values, FailedStatementUndoesOnlyItself)
{
    ASSERT_TRUE(Exec(con_, L"INSERT INTO T_VAL (ID) VALUES (1)"));
    OCI_Statement* st = OCI_StatementCreate(con_);
    EXPECT_FALSE(OCI_ExecuteStmt(st, L"INSERT INTO T_VAL (ID) VALUES ('not a number')"));
    EXPECT_EQ(LastCode(), 1722) << LastError();
    OCI_StatementFree(st);
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL"), L"1");
    // Takes the count from 1 to 0, which shows that the first insert was still pending: the failed
    // statement neither undid nor committed it.
    ASSERT_TRUE(OCI_Rollback(con_));
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL"), L"0");
}

TEST_F(Values, NameUsedTwiceTakesTwoValuesAndNullBinds)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_VAL (ID, NOTE) VALUES (:V, :V)"));
    int id = 5;
    wchar_t note[] = L"five";
    ASSERT_TRUE(OCI_BindInt(st, L":V", &id));
    // In an INSERT each bind call for a repeated name fills the next place: the first :V gets the
    // number 5, the second the text. The two may even differ in type.
    ASSERT_TRUE(OCI_BindString(st, L":V", note, 0));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(Scalar(con_, L"SELECT NOTE FROM T_VAL WHERE ID = 5"), L"five");

    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_VAL (ID, NOTE, D) VALUES (6, :N, :D)"));
    // An empty string is NULL in Oracle, so this must be stored as NULL without being marked so,
    // unlike the date below.
    wchar_t empty[] = L"";
    OCI_Date* d = OCI_DateCreate(nullptr);
    ASSERT_TRUE(OCI_BindString(st, L":N", empty, 0));
    ASSERT_TRUE(OCI_BindDate(st, L":D", d));
    ASSERT_TRUE(OCI_BindSetNull(OCI_GetBind2(st, L":D")));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL WHERE ID = 6 AND NOTE IS NULL AND D IS NULL"), L"1");
    OCI_DateFree(d);

    // Refused at the bind, with ORA-01036, because the prepared text has no such name; nothing is
    // run.
    EXPECT_FALSE(OCI_BindInt(st, L":NO_SUCH_NAME", &id));
    EXPECT_EQ(LastCode(), 1036);
    OCI_StatementFree(st);
}

TEST_F(Values, OneCallAtATimeFromSeveralThreads)
{
    Fill(14);
    std::vector<std::thread> threads;
    // One slot for each thread, so the threads write to different elements and need no lock around
    // them.
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &ok] {
            for (int k = 0; k < 25; ++k) {
                OCI_Statement* st = OCI_StatementCreate(con_);
                // Two rows at a time turn 14 rows into seven batches, which gives the threads'
                // calls many chances to fall between one another on the shared connection.
                OCI_SetFetchSize(st, 2);
                if (OCI_ExecuteStmt(st, L"SELECT ID FROM T_VAL")) {
                    OCI_Resultset* rs = OCI_GetResultset(st);
                    int rows = 0;
                    while (OCI_FetchNext(rs))
                        ++rows;
                    // A round counts if all rows came and this thread has no error; 25 good rounds
                    // in each of the four threads are expected in the end.
                    if (rows == 14 && !OCI_GetLastError())
                        ++ok[static_cast<size_t>(t)];
                }
                OCI_StatementFree(st);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(ok, std::vector<int>(4, 25));
}

TEST_F(Values, LongWrittenAfterExecuteInPieces)
{
    ASSERT_TRUE(Exec(con_, L"CREATE TABLE T_LONG (ID NUMBER, TXT LONG)"));
    std::wstring text(202, L'q');
    // Lies in the second piece, which covers 101 to 201, so the later write is tested with a
    // character outside ASCII too.
    text[150] = L'\u00E9';
    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_LONG (ID, TXT) VALUES (1, :TXT)"));
    OCI_Long* lg = OCI_LongCreate(st, OCI_CLONG);
    // Announces the full length of 202 characters, which the two writes of 101 below add up to.
    ASSERT_TRUE(OCI_BindLong(st, L":TXT", lg, static_cast<unsigned>(text.size())));
    // The data layer executes first and then writes the value in pieces of 101.
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(OCI_LongWrite(lg, text.data(), 101), 101u);
    EXPECT_EQ(OCI_LongWrite(lg, text.data() + 101, 101), 101u) << LastError();
    // Writing nothing is allowed and reports 0 characters.
    EXPECT_EQ(OCI_LongWrite(lg, text.data(), 0), 0u);
    EXPECT_TRUE(OCI_LongFree(lg)) << LastError();
    // The statement type and row count are asked for after the pieces and the free, and must still
    // be those of the one INSERT.
    EXPECT_EQ(OCI_GetStatementType(st), OCI_CST_INSERT);
    EXPECT_EQ(OCI_GetAffectedRows(st), 1u);

    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT TXT FROM T_LONG")) << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    EXPECT_EQ(OCI_ColumnGetType(OCI_GetColumn(rs, 1)), OCI_CDT_LONG);
    ASSERT_TRUE(OCI_FetchNext(rs));
    OCI_Long* back = OCI_GetLong(rs, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(OCI_LongGetSize(back), 202u);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(OCI_LongGetBuffer(back))), text);
    OCI_StatementFree(st);
    // Dropped by hand, since the clean-up between tests empties T_VAL and leaves other tables
    // alone.
    ASSERT_TRUE(Exec(con_, L"DROP TABLE T_LONG"));
}

TEST_F(Values, BlockOutValuesReachTheBoundVariables)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :o_n := 6 * 7;\n  :o_s := 'forty' || 'two';\n  :o_x := 2.5;\nEND;"));
    int n = 0;
    double x = 0;
    // The bind below names 19 characters, which leaves the last of the 20 places for the closing
    // zero.
    wchar_t s[20] = L"";
    ASSERT_TRUE(OCI_BindInt(st, L":o_n", &n)) << LastError();
    ASSERT_TRUE(OCI_BindString(st, L":o_s", s, 19)) << LastError();
    ASSERT_TRUE(OCI_BindDouble(st, L":o_x", &x)) << LastError();
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    // The variables began as 0 and empty, so these values can only have come from the block.
    EXPECT_EQ(n, 42);
    EXPECT_STREQ(s, L"fortytwo");
    EXPECT_DOUBLE_EQ(x, 2.5);
    OCI_StatementFree(st);
}

TEST_F(Values, BlockOutValuesTellNullFromAValue)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    int n = 7;
    double x = 7;
    wchar_t s[20] = L"seven";
    OCI_Date* d = OCI_DateCreate(nullptr);
    OCI_Timestamp* t = OCI_TimestampCreate(nullptr, OCI_TIMESTAMP);
    const wchar_t* const names[] = {L":o_n", L":o_x", L":o_s", L":o_d", L":o_t"};
    // Needed after each prepare, which starts the statement without binds. An ASSERT in here
    // leaves the lambda and not the test.
    const auto bindAll = [&] {
        ASSERT_TRUE(OCI_BindInt(st, L":o_n", &n)) << LastError();
        ASSERT_TRUE(OCI_BindDouble(st, L":o_x", &x)) << LastError();
        ASSERT_TRUE(OCI_BindString(st, L":o_s", s, 19)) << LastError();
        ASSERT_TRUE(OCI_BindDate(st, L":o_d", d)) << LastError();
        ASSERT_TRUE(OCI_BindTimestamp(st, L":o_t", t)) << LastError();
    };
    // One set of variables passes through NULL, a value and NULL again, so a null mark left over
    // from an earlier run would show.
    const struct {
        const wchar_t* block;
        bool null;
    } cases[] = {
        {L"BEGIN\n  :o_n := NULL;\n  :o_x := NULL;\n  :o_s := NULL;\n  :o_d := NULL;\n  :o_t := NULL;\nEND;",
         true},
        {L"BEGIN\n  :o_n := 0;\n  :o_x := 0;\n  :o_s := 'x';\n  :o_d := SYSDATE;\n  :o_t := SYSTIMESTAMP;\nEND;",
         false},
        // A value that is there in one run and NULL in the next.
        {L"DECLARE\n  v NUMBER;\nBEGIN\n  :o_n := v;\n  :o_x := v;\n  :o_s := '';\n  :o_d := NULL;\n  :o_t := NULL;\nEND;",
         true},
    };
    ASSERT_TRUE(OCI_Prepare(st, cases[0].block));
    bindAll();
    // Before a run, only what was set NULL to be sent is NULL.
    EXPECT_FALSE(OCI_BindIsNull(OCI_GetBind2(st, L":o_n")));
    // Marks the input as NULL by hand; the first turn of the loop prepares and binds again, so the
    // mark does not reach any run.
    ASSERT_TRUE(OCI_BindSetNull(OCI_GetBind2(st, L":o_x")));
    EXPECT_TRUE(OCI_BindIsNull(OCI_GetBind2(st, L":o_x")));
    for (const auto& c : cases) {
        ASSERT_TRUE(OCI_Prepare(st, c.block));
        bindAll();
        ASSERT_TRUE(OCI_Execute(st)) << LastError();
        // Looks at all five types in each case, including the 0 of the second, which must not be
        // taken for NULL.
        for (const wchar_t* name : names)
            EXPECT_EQ(OCI_BindIsNull(OCI_GetBind2(st, name)), c.null) << c.block << " " << name;
    }
    // After a NULL the number reads 0, just as after the real 0 of the run before, so the variable
    // alone cannot tell the two apart; OCI_BindIsNull can. The text went from "x" to empty.
    EXPECT_EQ(n, 0);
    EXPECT_STREQ(s, L"");
    EXPECT_FALSE(OCI_BindIsNull(nullptr));
    OCI_DateFree(d);
    OCI_TimestampFree(t);
    OCI_StatementFree(st);
}

TEST_F(Values, ReadersHoldNoLocksOnceTheirRowsAreRead)
{
    ASSERT_TRUE(Exec(con_, L"CREATE TABLE T_LOCK (ID NUMBER)"));
    ASSERT_TRUE(Exec(con_, L"INSERT INTO T_LOCK (ID) VALUES (1)"));
    // Ends the transaction that made and filled the table, so its own locks cannot be what holds
    // up the drop.
    ASSERT_TRUE(OCI_Commit(con_));
    // No commit follows this read, so a lock it kept would still be there when the other session
    // tries the drop.
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_LOCK"), L"1");

    // Another session changes the table's definition; a reader's lock would
    // hold it up.
    DropFromAnotherSession(L"T_LOCK");
}

TEST_F(Values, ObjectsAndCollections)
{
    // The sandbox's own composite types and arrays, made on the server directly.
    ASSERT_NO_FATAL_FAILURE(
        ServerExec("CREATE TYPE \"ADDR_T\" AS (\"STREET\" varchar(30), \"NO\" numeric);"
                   "CREATE TABLE \"T_OBJ\" (\"ID\" numeric, \"A\" \"ADDR_T\", \"L\" numeric[], "
                   "\"AL\" \"ADDR_T\"[]);"
                   "INSERT INTO \"T_OBJ\" VALUES (1, ROW('Main \"St\"', 12), ARRAY[1, 2, 3], "
                   "ARRAY[ROW('a,b', 1)::\"ADDR_T\", NULL])"));

    OCI_Statement* st = OCI_StatementCreate(con_);
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT A, L, AL FROM T_OBJ")) << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    OCI_Column* a = OCI_GetColumn(rs, 1);
    EXPECT_EQ(OCI_ColumnGetType(a), OCI_CDT_OBJECT);
    OCI_TypeInfo* ti = OCI_ColumnGetTypeInfo(a);
    ASSERT_NE(ti, nullptr);
    EXPECT_STREQ(OCI_TypeInfoGetName(ti), L"ADDR_T");
    ASSERT_EQ(OCI_TypeInfoGetColumnCount(ti), 2u);
    EXPECT_STREQ(OCI_ColumnGetName(OCI_TypeInfoGetColumn(ti, 1)), L"STREET");
    EXPECT_EQ(OCI_ColumnGetType(OCI_TypeInfoGetColumn(ti, 2)), OCI_CDT_NUMERIC);
    OCI_Column* l = OCI_GetColumn(rs, 2);
    EXPECT_EQ(OCI_ColumnGetType(l), OCI_CDT_COLLECTION);
    OCI_TypeInfo* lti = OCI_ColumnGetTypeInfo(l);
    ASSERT_NE(lti, nullptr);
    // A collection's type is described by a single column, the one that stands for its elements.
    ASSERT_EQ(OCI_TypeInfoGetColumnCount(lti), 1u);
    EXPECT_EQ(OCI_ColumnGetType(OCI_TypeInfoGetColumn(lti, 1)), OCI_CDT_NUMERIC);

    ASSERT_TRUE(OCI_FetchNext(rs)) << LastError();
    OCI_Object* obj = OCI_GetObject(rs, 1);
    ASSERT_NE(obj, nullptr);
    // The attribute is stored as STREET and found here in lower case: names are matched without
    // regard to case.
    EXPECT_FALSE(OCI_ObjectIsNull(obj, L"street"));
    EXPECT_STREQ(OCI_ObjectGetString(obj, L"STREET"), L"Main \"St\"");
    EXPECT_EQ(OCI_ObjectGetInt(obj, L"NO"), 12);
    // Read as text, an object looks like a constructor call, with strings in single quotes and the
    // double quotes inside left as they are.
    EXPECT_STREQ(OCI_GetString(rs, 1), L"ADDR_T('Main \"St\"', 12)");

    OCI_Coll* coll = OCI_GetColl(rs, 2);
    ASSERT_NE(coll, nullptr);
    OCI_Iter* it = OCI_IterCreate(coll);
    std::vector<int> items;
    // The iterator returns null after the last element and on failure alike, hence the look at the
    // error after the loop.
    while (OCI_Elem* e = OCI_IterGetNext(it))
        items.push_back(OCI_ElemGetInt(e));
    EXPECT_EQ(OCI_GetLastError(), nullptr);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3}));
    OCI_IterFree(it);
    OCI_CollFree(coll);

    it = OCI_IterCreate(OCI_GetColl(rs, 3));
    OCI_Elem* first = OCI_IterGetNext(it);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(OCI_ElemIsNull(first));
    EXPECT_STREQ(OCI_ObjectGetString(OCI_ElemGetObject(first), L"STREET"), L"a,b");
    OCI_Elem* second = OCI_IterGetNext(it);
    ASSERT_NE(second, nullptr);
    // A NULL element still has a handle of its own; a null pointer, as from the next call, means
    // there are no more elements.
    EXPECT_TRUE(OCI_ElemIsNull(second));
    EXPECT_EQ(OCI_IterGetNext(it), nullptr);
    OCI_IterFree(it);
    OCI_StatementFree(st);
}

TEST_F(Values, RefCursorOutBindYieldsTheQueryRows)
{
    Fill(5);
    ASSERT_TRUE(OCI_Commit(con_));
    OCI_Statement* st = OCI_StatementCreate(con_);
    OCI_Statement* cur = OCI_StatementCreate(con_);
    // Set on the statement that receives the cursor, since its rows are fetched there: 2, 3 and
    // then 4, 5.
    ASSERT_TRUE(OCI_SetFetchSize(cur, 2));
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  OPEN :c FOR SELECT ID, 'row ' || ID AS LABEL FROM T_VAL "
                                L"WHERE ID > :lo ORDER BY ID;\nEND;"));
    int lo = 1;
    ASSERT_TRUE(OCI_BindStatement(st, L":c", cur)) << LastError();
    ASSERT_TRUE(OCI_BindInt(st, L":lo", &lo)) << LastError();
    ASSERT_TRUE(OCI_Execute(st)) << LastError();

    // Rows arrive over several batches, and a commit in between keeps the cursor.
    OCI_Resultset* rs = OCI_GetResultset(cur);
    ASSERT_NE(rs, nullptr) << LastError();
    EXPECT_STREQ(OCI_ColumnGetName(OCI_GetColumn(rs, 2)), L"LABEL");
    std::vector<int> ids;
    while (OCI_FetchNext(rs)) {
        ids.push_back(OCI_GetInt(rs, 1));
        EXPECT_EQ(std::wstring(OCI_GetString(rs, 2)), L"row " + std::to_wstring(ids.back()));
        // Commits after the first row, while the second batch is still to be fetched, so the
        // cursor has to outlive the transaction it was opened in.
        if (ids.size() == 1) {
            ASSERT_TRUE(OCI_Commit(con_));
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5}));

    // Running the block again replaces the rows with the new cursor's.
    lo = 3;
    // The bind still points to lo, so the run sends 3 without a new bind, and the rows with ID 4
    // and 5 remain.
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    // Asked for again, because the run gave the statement a new cursor and with it a new result
    // set.
    rs = OCI_GetResultset(cur);
    ASSERT_NE(rs, nullptr) << LastError();
    ids.clear();
    while (OCI_FetchNext(rs))
        ids.push_back(OCI_GetInt(rs, 1));
    EXPECT_EQ(ids, (std::vector<int>{4, 5}));

    // An error in the query points into the caller's block.
    std::wstring bad = L"BEGIN OPEN :c FOR SELECT NOSUCH FROM T_VAL; END;";
    ASSERT_TRUE(OCI_Prepare(st, bad.c_str()));
    ASSERT_TRUE(OCI_BindStatement(st, L":c", cur));
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(LastCode(), 904);
    // Counts from 0 in the text as the caller wrote it: "BEGIN OPEN :c FOR SELECT " has 25
    // characters, so the unknown column is at 25, not at 7 as within the query alone.
    EXPECT_EQ(OCI_GetSqlErrorPos(st), bad.find(L"NOSUCH")) << LastError();
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL"), L"5");

    // As with a query, a cursor read to its end leaves no lock behind: another
    // session may drop its table.
    ASSERT_TRUE(Exec(con_, L"CREATE TABLE T_RC (ID NUMBER)"));
    ASSERT_TRUE(Exec(con_, L"INSERT INTO T_RC (ID) VALUES (1)"));
    ASSERT_TRUE(OCI_Commit(con_));
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN OPEN :c FOR SELECT ID FROM T_RC; END;"));
    ASSERT_TRUE(OCI_BindStatement(st, L":c", cur));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    rs = OCI_GetResultset(cur);
    ASSERT_NE(rs, nullptr);
    EXPECT_TRUE(OCI_FetchNext(rs));
    // This second fetch matters: it is the one that meets the end of the cursor, after which the
    // lock must be gone, even with both statements still open.
    EXPECT_FALSE(OCI_FetchNext(rs));
    ASSERT_NO_FATAL_FAILURE(DropFromAnotherSession(L"T_RC"));
    OCI_StatementFree(cur);
    OCI_StatementFree(st);
}

TEST_F(Values, StoredFunctionsAndProceduresCalledFromABlock)
{
    // Stored units are made on the server directly: the translator does not
    // take PL/SQL unit definitions.
    ASSERT_NO_FATAL_FAILURE(
        ServerExec("CREATE FUNCTION \"ADD_TAX\"(amount numeric, rate numeric) RETURNS numeric "
                   "LANGUAGE sql AS 'SELECT round(amount * (1 + rate / 100), 2)';"
                   "CREATE FUNCTION \"NOTE_ROW\"(id numeric, note text) RETURNS void LANGUAGE plpgsql "
                   "AS $$ BEGIN INSERT INTO \"T_VAL\" (\"ID\", \"NOTE\") VALUES (id, note); END $$"));

    OCI_Statement* st = OCI_StatementCreate(con_);
    // Calls the function by its bare name and through its schema, and hands the first call's
    // result to the second, so :gross is written and then read within one block.
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :gross := add_tax(:net, 10);\n  :again := vz_oci_values.add_tax(:gross, 0);\n"
                                L"  note_row(:id, 'row ' || :id);\nEND;"));
    double net = 19.99, gross = 0, again = 0;
    int id = 7;
    ASSERT_TRUE(OCI_BindDouble(st, L":net", &net));
    ASSERT_TRUE(OCI_BindInt(st, L":id", &id));
    // One bind by name serves each place in the block where the name stands, both for :gross and
    // for :id.
    ASSERT_TRUE(OCI_BindDouble(st, L":gross", &gross));
    ASSERT_TRUE(OCI_BindDouble(st, L":again", &again));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    // 19.99 * 1.10 = 21.989, which the function rounds to 21.99; the second call adds 0 percent
    // and keeps it.
    EXPECT_DOUBLE_EQ(gross, 21.99);
    EXPECT_DOUBLE_EQ(again, 21.99);
    EXPECT_EQ(Scalar(con_, L"SELECT NOTE FROM T_VAL WHERE ID = 7"), L"row 7");

    // An unknown unit is the server's error in Oracle's words, and the session goes on.
    EXPECT_FALSE(OCI_ExecuteStmt(st, L"BEGIN :x := no_such_fn(1); END;"));
    EXPECT_NE(LastCode(), 0) << LastError();
    // The row that the procedure wrote is not committed yet, so finding it shows that the failed
    // block undid nothing but itself.
    EXPECT_EQ(Scalar(con_, L"SELECT COUNT(*) FROM T_VAL"), L"1");
    OCI_StatementFree(st);
}

namespace {

// Doubles bound through the client reach the server as the decimal they
// stand for: a NUMBER column shows 19.99, not 19.989999999999998, and both a
// NUMBER and a BINARY_DOUBLE column read back the very same double.
TEST_F(Values, BoundDoublesKeepTheirValueAndShowTheirShortText)
{
    ASSERT_TRUE(Exec(con_, L"CREATE TABLE T_DBL (ID NUMBER(4), N NUMBER, F BINARY_DOUBLE)"));
    // One double and the text expected from each column. NUMBER shows plain digits, so 1e125 is a
    // 1 with 125 zeros and 1.5e-100 has 99 zeros after the point before 15, while BINARY_DOUBLE
    // switches to an exponent for very large and very small values.
    struct Case {
        double v;
        std::wstring number_text;  // as the NUMBER column shows it
        std::wstring double_text;  // as the BINARY_DOUBLE column shows it
    } cases[] = {
        {19.99, L"19.99", L"19.99"},
        {0.1, L"0.1", L"0.1"},
        {0.1 + 0.2, L"0.30000000000000004", L"0.30000000000000004"},
        {1e-7, L"0.0000001", L"1e-07"},
        {123456789012345678.0, L"123456789012345680", L"1.2345678901234568e+17"},
        {-0.0, L"0", L"-0"},
        {-1234.5, L"-1234.5", L"-1234.5"},
        {1e125, L"1" + std::wstring(125, L'0'), L"1e+125"},
        {1.5e-100, L"0." + std::wstring(99, L'0') + L"15", L"1.5e-100"},
    };
    OCI_Statement* st = OCI_StatementCreate(con_);
    int id = 0;
    double value = 0;
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO T_DBL (ID, N, F) VALUES (:id, :v, :v)"));
    ASSERT_TRUE(OCI_BindInt(st, L":id", &id));
    ASSERT_TRUE(OCI_BindDouble(st, L":v", &value));
    // The name stands twice in the INSERT and so needs two binds; both point to the same variable,
    // so N and F get the same double.
    ASSERT_TRUE(OCI_BindDouble(st, L":v", &value));
    for (const auto& c : cases) {
        value = c.v;
        ++id;
        ASSERT_TRUE(OCI_Execute(st)) << LastError();
    }
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT ID, N, F FROM T_DBL ORDER BY ID"));
    OCI_Resultset* rs = OCI_GetResultset(st);
    for (const auto& c : cases) {
        ASSERT_TRUE(OCI_FetchNext(rs));
        const wchar_t* n = OCI_GetString(rs, 2);
        const wchar_t* f = OCI_GetString(rs, 3);
        // A string cannot be built from a null pointer, so a NULL column is turned into a visible
        // text and the comparison fails cleanly.
        EXPECT_EQ(std::wstring(n ? n : L"<null>"), c.number_text);
        EXPECT_EQ(std::wstring(f ? f : L"<null>"), c.double_text);
        // Compares exactly, with no tolerance, because a change in the last bit is what this test
        // looks for. The case -0.0 passes although NUMBER shows 0, since the two zeros compare
        // equal.
        EXPECT_EQ(OCI_GetDouble(rs, 2), c.v) << ocilib::Narrow(c.double_text);
        EXPECT_EQ(OCI_GetDouble(rs, 3), c.v) << ocilib::Narrow(c.double_text);
    }
    EXPECT_FALSE(OCI_FetchNext(rs));

    // An out double comes back exact too.
    double out = 0;
    // The sum is not the double nearest to 0.3, so text cut to fewer digits on the way would come
    // back as another number.
    value = 0.1 + 0.2;
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN :o := :v; END;"));
    ASSERT_TRUE(OCI_BindDouble(st, L":v", &value));
    ASSERT_TRUE(OCI_BindDouble(st, L":o", &out));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(out, value);
    OCI_StatementFree(st);
}

}  // namespace
