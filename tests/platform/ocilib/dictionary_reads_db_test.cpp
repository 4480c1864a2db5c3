// Reads of the data dictionary that the layer keeps as prepared server
// statements answer as any query does: each run with its own binds, after
// DDL with what the DDL made, and without touching the transaction.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "platform/ocilib/db_fixture.h"

using namespace vz::test;

namespace {

const wchar_t kColumns[] =
    L"SELECT /*+RULE*/ v1.column_name, v1.data_type, v2.comments FROM sys.all_tab_columns v1, "
    L"sys.all_col_comments v2, sys.all_all_tables v3 WHERE v1.owner = :owner AND v1.table_name = :name "
    L"AND v1.owner = v2.owner AND v1.table_name = v2.table_name AND v1.owner = v3.owner AND "
    L"v1.table_name = v3.table_name AND v1.column_name = v2.column_name ORDER BY v1.column_id";

// The rows of `sql` with its binds, one "a/b/c" text per row; "error N"
// when it fails.
std::vector<std::wstring> Rows(OCI_Connection* con, const std::wstring& sql,
                               std::vector<std::pair<std::wstring, std::wstring>> binds, unsigned fetch_size = 20)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    std::vector<std::wstring> rows;
    std::vector<std::vector<wchar_t>> buffers;
    OCI_SetFetchSize(st, fetch_size);
    EXPECT_TRUE(OCI_Prepare(st, sql.c_str())) << LastError();
    for (auto& b : binds) {
        buffers.emplace_back(b.second.begin(), b.second.end());
        buffers.back().push_back(L'\0');
    }
    for (size_t k = 0; k < binds.size(); ++k)
        EXPECT_TRUE(OCI_BindString(st, binds[k].first.c_str(), buffers[k].data(), 0)) << LastError();
    if (!OCI_Execute(st)) {
        rows.push_back(L"error " + std::to_wstring(LastCode()));
    } else if (OCI_Resultset* rs = OCI_GetResultset(st)) {
        while (OCI_FetchNext(rs)) {
            std::wstring row;
            for (unsigned c = 1; c <= OCI_GetColumnCount(rs); ++c) {
                const wchar_t* s = OCI_GetString(rs, c);
                row += (c > 1 ? L"/" : L"") + std::wstring(s ? s : L"");
            }
            rows.push_back(row);
        }
    }
    OCI_StatementFree(st);
    return rows;
}

}  // namespace

TEST(DictionaryReads, KeptStatementsFollowBindsDdlAndTransactions)
{
    OCI_Connection* con = LoginFreshUser("VZ_KEPT_READS", "pw_kept");
    ASSERT_NE(con, nullptr);
    for (int t = 1; t <= 8; ++t) {
        const std::wstring n = std::to_wstring(t);
        ASSERT_TRUE(Exec(con, L"CREATE TABLE t" + n + L" (id NUMBER, c" + n + L" VARCHAR2(10))"));
        ASSERT_TRUE(Exec(con, L"COMMENT ON COLUMN t" + n + L".c" + n + L" IS 'note " + n + L"'"));
    }
    // More runs than the server needs before it plans the statement once
    // for all binds: every run still reads its own table.
    for (int t = 1; t <= 8; ++t) {
        const std::wstring n = std::to_wstring(t);
        EXPECT_EQ(Rows(con, kColumns, {{L":owner", L"VZ_KEPT_READS"}, {L":name", L"T" + n}}),
                  (std::vector<std::wstring>{L"ID/NUMBER/", L"C" + n + L"/VARCHAR2/note " + n}))
            << "table T" << n;
    }
    // DDL is seen by the next run of the same statement.
    ASSERT_TRUE(Exec(con, L"ALTER TABLE t1 ADD (d DATE)"));
    EXPECT_EQ(Rows(con, kColumns, {{L":owner", L"VZ_KEPT_READS"}, {L":name", L"T1"}}),
              (std::vector<std::wstring>{L"ID/NUMBER/", L"C1/VARCHAR2/note 1", L"D/DATE/"}));
    ASSERT_TRUE(Exec(con, L"DROP TABLE t2"));
    EXPECT_TRUE(Rows(con, kColumns, {{L":owner", L"VZ_KEPT_READS"}, {L":name", L"T2"}}).empty());

    // Inside a transaction that wrote, after a failed statement: the read
    // neither ends nor spoils it.
    ASSERT_TRUE(Exec(con, L"INSERT INTO t3 VALUES (1, 'x')"));
    OCI_Statement* bad = OCI_StatementCreate(con);
    EXPECT_FALSE(OCI_ExecuteStmt(bad, L"INSERT INTO t3 VALUES ('not a number', 'y')"));
    OCI_StatementFree(bad);
    EXPECT_EQ(Rows(con, kColumns, {{L":owner", L"VZ_KEPT_READS"}, {L":name", L"T3"}}).size(), 2u);
    ASSERT_TRUE(Exec(con, L"ROLLBACK"));
    EXPECT_EQ(Scalar(con, L"SELECT COUNT(*) FROM t3"), L"0");

    // A result longer than the fetch size comes back whole, and a statement
    // the server refuses reports the error a query reports.
    EXPECT_EQ(Rows(con, L"SELECT table_name FROM sys.user_tables ORDER BY 1", {}, 2),
              (std::vector<std::wstring>{L"T1", L"T3", L"T4", L"T5", L"T6", L"T7", L"T8"}));
    EXPECT_EQ(Rows(con, L"SELECT no_such_column FROM sys.user_tables WHERE table_name = :n", {{L":n", L"T1"}}),
              (std::vector<std::wstring>{L"error 904"}));
    EXPECT_EQ(Rows(con, L"SELECT 1 / 0 FROM sys.user_tables WHERE table_name = :n", {{L":n", L"T1"}}),
              (std::vector<std::wstring>{L"error 1476"}));
    OCI_ConnectionFree(con);
}
