// Transaction control written as SQL text behaves as in Oracle, the layer's
// own per-statement savepoint never disturbs the user's savepoints, and the
// layer tells whether the transaction holds work a close would lose.
#include <gtest/gtest.h>

#include "ocilib/transaction_end.h"
#include "platform/ocilib/db_fixture.h"

using namespace vz::test;

namespace {

// Runs a statement expected to fail; returns the Oracle error number.
int Fails(OCI_Connection* con, const std::wstring& sql)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    bool ok = OCI_ExecuteStmt(st, sql.c_str());
    OCI_StatementFree(st);
    EXPECT_FALSE(ok) << "succeeded: " << std::string(sql.begin(), sql.end());
    return ok ? 0 : LastCode();
}

}  // namespace

TEST(Transactions, SavepointsCommitAndRollbackAsStatements)
{
    OCI_Connection* con = LoginFreshUser("VZ_TX_TEXT", "pw_tx");
    OCI_Connection* other = LoginScott();
    ASSERT_NE(con, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(Exec(con, L"CREATE TABLE t (n NUMBER PRIMARY KEY)"));
    ASSERT_TRUE(Exec(con, L"GRANT SELECT ON t TO scott"));
    const std::wstring count = L"SELECT COUNT(*) || ':' || NVL(SUM(n), 0) FROM t";

    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(Exec(con, L"SAVEPOINT a"));
    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (2)"));
    ASSERT_TRUE(Exec(con, L"SAVEPOINT b"));
    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (4)"));
    // A failing statement undoes only itself and leaves the savepoints alone.
    EXPECT_EQ(Fails(con, L"INSERT INTO t VALUES (4)"), 1);
    EXPECT_EQ(Scalar(con, count), L"3:7");
    ASSERT_TRUE(Exec(con, L"ROLLBACK TO SAVEPOINT b"));
    EXPECT_EQ(Scalar(con, count), L"2:3");
    // Rolling back to a savepoint keeps it; a later one is gone.
    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (8)"));
    ASSERT_TRUE(Exec(con, L"ROLLBACK TO b"));
    EXPECT_EQ(Scalar(con, count), L"2:3");
    EXPECT_EQ(Fails(con, L"ROLLBACK TO SAVEPOINT nowhere"), 1086);
    EXPECT_EQ(Scalar(con, count), L"2:3") << "an unknown savepoint must not cost the transaction";
    ASSERT_TRUE(Exec(con, L"ROLLBACK WORK TO a"));
    EXPECT_EQ(Scalar(con, count), L"1:1");
    EXPECT_EQ(Scalar(other, L"SELECT COUNT(*) FROM vz_tx_text.t"), L"0");
    ASSERT_TRUE(Exec(con, L"COMMIT WORK"));
    EXPECT_EQ(Scalar(other, L"SELECT COUNT(*) FROM vz_tx_text.t"), L"1");
    // After COMMIT no savepoint is left.
    EXPECT_EQ(Fails(con, L"ROLLBACK TO a"), 1086);

    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (16)"));
    ASSERT_TRUE(Exec(con, L"ROLLBACK"));
    EXPECT_EQ(Scalar(con, count), L"1:1");
    ASSERT_TRUE(Exec(con, L"COMMIT"));
    ASSERT_TRUE(Exec(con, L"ROLLBACK"));

    // SET TRANSACTION opens the transaction; after a change it is too late.
    ASSERT_TRUE(Exec(con, L"SET TRANSACTION READ ONLY"));
    EXPECT_EQ(Scalar(con, count), L"1:1");
    EXPECT_EQ(Fails(con, L"INSERT INTO t VALUES (32)"), 1456);
    ASSERT_TRUE(Exec(con, L"COMMIT"));
    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (32)"));
    EXPECT_EQ(Fails(con, L"SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"), 1453);
    ASSERT_TRUE(Exec(con, L"COMMIT"));
    ASSERT_TRUE(Exec(con, L"SET TRANSACTION NAME 'nightly load'"));
    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (64)"));
    ASSERT_TRUE(Exec(con, L"COMMIT"));
    EXPECT_EQ(Scalar(other, L"SELECT COUNT(*) || ':' || SUM(n) FROM vz_tx_text.t"), L"3:97");
    OCI_ConnectionFree(other);
    OCI_ConnectionFree(con);
}

// What closing a session would lose: only a transaction that wrote holds
// changes; reading, a savepoint alone, rows locked, a refused change, a
// sequence's next number and an ended transaction hold none.
TEST(Transactions, OnlyATransactionThatWroteHoldsChanges)
{
    OCI_Connection* con = LoginFreshUser("VZ_TX_HOLDS", "pw_tx");
    ASSERT_NE(con, nullptr);
    ASSERT_TRUE(Exec(con, L"CREATE TABLE t (n NUMBER)"));
    const auto holds = [con] {
        bool answer = true;
        EXPECT_TRUE(OCI_TransactionHoldsChanges(con, &answer));
        return answer;
    };
    EXPECT_FALSE(holds());
    EXPECT_EQ(Scalar(con, L"SELECT COUNT(*) FROM t"), L"0");
    EXPECT_FALSE(holds());
    ASSERT_TRUE(Exec(con, L"SAVEPOINT a"));
    EXPECT_FALSE(holds());
    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (1)"));
    EXPECT_TRUE(holds());
    ASSERT_TRUE(Exec(con, L"COMMIT"));
    EXPECT_FALSE(holds());
    ASSERT_TRUE(Exec(con, L"BEGIN UPDATE t SET n = 2; END;"));
    EXPECT_TRUE(holds());
    ASSERT_TRUE(OCI_Rollback(con));
    EXPECT_FALSE(holds());
    OCI_Statement* st = OCI_StatementCreate(con);
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT n FROM t FOR UPDATE"));
    EXPECT_FALSE(holds()) << "the rows' locks go with the session, and nothing is lost with them";
    OCI_StatementFree(st);
    ASSERT_TRUE(OCI_Rollback(con));
    EXPECT_FALSE(holds());
    ASSERT_TRUE(Exec(con, L"ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (n)"));
    ASSERT_TRUE(Exec(con, L"CREATE SEQUENCE s"));
    for (const wchar_t* refused : {L"INSERT INTO t VALUES (NULL)", L"BEGIN INSERT INTO t VALUES (NULL); END;"}) {
        EXPECT_EQ(Fails(con, refused), 1400);
        EXPECT_EQ(Scalar(con, L"SELECT COUNT(*) FROM t"), L"1");
        EXPECT_FALSE(holds()) << "a refused change holds none of its rows";
    }
    EXPECT_EQ(Scalar(con, L"SELECT s.NEXTVAL FROM dual"), L"1");
    EXPECT_FALSE(holds()) << "a sequence's number is no work of the transaction";
    EXPECT_EQ(Fails(con, L"INSERT INTO t VALUES (1)"), 1);
    EXPECT_FALSE(holds());
    ASSERT_TRUE(Exec(con, L"INSERT INTO t VALUES (2)"));
    EXPECT_EQ(Fails(con, L"INSERT INTO t VALUES (2)"), 1);
    EXPECT_TRUE(holds()) << "the refused change leaves the earlier one";
    ASSERT_TRUE(OCI_Rollback(con));
    EXPECT_FALSE(holds());
    OCI_ConnectionFree(con);
}
