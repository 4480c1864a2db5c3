// V$SQL_PLAN as Oracle documents it: one set of plan rows per child cursor
// of V$SQL, named by the cursor's ADDRESS, HASH_VALUE, SQL_ID and
// CHILD_NUMBER, holding the rows EXPLAIN PLAN gives for the statement
// (statement row 0 without parent, Oracle's operations and options), with
// the plan hash value DBMS_XPLAN prints; statements without a plan have no
// rows; only DBAs read it. The plan is made with the rights of the user who
// ran the statement, never with the reader's or the server's own.
// V$SESSION names the statement a session ran through the client layer,
// not the layer's bookkeeping around it, and a monitor inside a long
// transaction sees sessions come and go.
#include <gtest/gtest.h>

#include <memory>

#include "db_session.h"
#include "plan_table.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

const char kUser[] = "VZ_SQLPLAN";

class SqlPlan : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sbtest::FreshUser(kUser);
        sbtest::Session s(kUser, std::string("pw_") + kUser);
        ASSERT_TRUE(s.ok()) << s.login_error().message;
        for (const char* sql : {kPlanTable, "CREATE TABLE probe (n number primary key, s varchar2(10))",
                                "INSERT INTO probe SELECT level, 'S' || level FROM dual CONNECT BY level <= 50",
                                "COMMIT"}) {
            const sbtest::Result r = s.Run(sql);
            ASSERT_EQ(r.error.code, 0) << sql << ": " << r.error.message;
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(user.ok()) << user.login_error().message;
        ASSERT_TRUE(dba.ok()) << dba.login_error().message;
    }

    // The hash value of the statement the user's session ran last, as the
    // session monitor finds it.
    std::string LastHash()
    {
        const std::string sid = user.Rows("SELECT sys_context('USERENV', 'SESSIONID') FROM dual");
        user.Rows("SELECT s FROM probe WHERE s = 'none'");
        return dba.Rows("SELECT prev_hash_value FROM v$session WHERE sid = :sid", {{"sid", sid}});
    }

    sbtest::Session user{kUser, std::string("pw_") + kUser};
    sbtest::Session dba{"SYSTEM", sandbox::test::SystemPassword()};
};

TEST_F(SqlPlan, ChildCursorsPlanIsWhatExplainPlanGives)
{
    const std::string hash = LastHash();
    ASSERT_NE(hash, "");
    ASSERT_NE(hash, "0");
    // Named as the cursor in V$SQL is.
    const std::string cursor =
        dba.Rows("SELECT address || '|' || sql_id || '|' || child_number FROM v$sql WHERE hash_value = :h "
                 "AND parsing_schema_name = 'VZ_SQLPLAN'",
                 {{"h", hash}});
    ASSERT_NE(cursor, "");
    EXPECT_EQ(dba.Rows("SELECT DISTINCT address || '|' || sql_id || '|' || child_number FROM v$sql_plan "
                       "WHERE hash_value = :h",
                       {{"h", hash}}),
              cursor);

    const std::string plan = dba.Rows(
        "SELECT id, nvl(parent_id, -1), depth, position, operation, nvl(options, '-'), nvl(object_owner, '-'), "
        "nvl(object_name, '-'), nvl(object_type, '-'), nvl(optimizer, '-') FROM v$sql_plan "
        "WHERE hash_value = :h AND child_number = 0 ORDER BY id",
        {{"h", hash}});
    // The statement row carries the cost as its position; the table has
    // never been analysed, so only the shape is fixed.
    const std::string cost =
        dba.Rows("SELECT cost FROM v$sql_plan WHERE hash_value = :h AND id = 0", {{"h", hash}});
    EXPECT_EQ(plan, "0|-1|0|" + cost + "|SELECT STATEMENT|-|-|-|-|ALL_ROWS;" +
                        "1|0|1|1|TABLE ACCESS|FULL|VZ_SQLPLAN|PROBE|TABLE|-");

    // The same rows as EXPLAIN PLAN writes for the statement.
    user.Rows("EXPLAIN PLAN SET STATEMENT_ID = 'p1' FOR SELECT s FROM probe WHERE s = 'none'");
    const char kShape[] = "SELECT id, nvl(parent_id, -1), operation, nvl(options, '-'), nvl(object_name, '-') FROM ";
    EXPECT_EQ(dba.Rows(std::string(kShape) + "v$sql_plan WHERE hash_value = :h ORDER BY id", {{"h", hash}}),
              user.Rows(std::string(kShape) + "plan_table WHERE statement_id = 'p1' ORDER BY id"));
    // DBMS_XPLAN prints the plan's hash value.
    EXPECT_EQ("Plan hash value: " +
                  dba.Rows("SELECT DISTINCT plan_hash_value FROM v$sql_plan WHERE hash_value = :h", {{"h", hash}}),
              user.Rows("SELECT plan_table_output FROM TABLE(dbms_xplan.display('PLAN_TABLE', 'p1', 'BASIC')) "
                        "WHERE plan_table_output LIKE 'Plan hash value%'"));
}

TEST_F(SqlPlan, DmlHasItsStatementRowAndDdlHasNoPlan)
{
    const std::string sid = user.Rows("SELECT sys_context('USERENV', 'SESSIONID') FROM dual");
    const auto last = [&] {
        return dba.Rows("SELECT prev_hash_value FROM v$session WHERE sid = :sid", {{"sid", sid}});
    };
    user.Rows("UPDATE probe SET s = 'T' WHERE n > 100");
    const std::string update = last();
    EXPECT_EQ(dba.Rows("SELECT operation || ' ' || nvl(object_name, '-') FROM v$sql_plan "
                       "WHERE hash_value = :h AND id < 2 ORDER BY id",
                       {{"h", update}}),
              "UPDATE STATEMENT -;UPDATE PROBE");
    user.Rows("INSERT INTO probe VALUES (1000, 'x')");
    EXPECT_EQ(dba.Rows("SELECT operation || ' ' || nvl(object_name, '-') FROM v$sql_plan "
                       "WHERE hash_value = :h ORDER BY id",
                       {{"h", last()}}),
              "INSERT STATEMENT -;LOAD TABLE CONVENTIONAL PROBE");
    user.Rows("ROLLBACK");

    user.Rows("CREATE TABLE probe_ddl (n number)");
    const std::string ddl = last();
    EXPECT_EQ(dba.Rows("SELECT count(*) FROM v$sql WHERE hash_value = :h AND parsing_schema_name = 'VZ_SQLPLAN'", {{"h", ddl}}),
              "1");
    EXPECT_EQ(dba.Rows("SELECT count(*) FROM v$sql_plan WHERE hash_value = :h", {{"h", ddl}}), "0");
}

TEST_F(SqlPlan, PlannedWithTheRightsOfTheUserWhoRanIt)
{
    // A function the planner folds into a constant refuses to run for a
    // superuser: the plan exists only when it is made as its user.
    sbtest::Exec(user,
                 "CREATE FUNCTION \"VZ_GUARD\"() RETURNS int LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN "
                 "IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN "
                 "RAISE EXCEPTION 'planned as %', current_user; END IF; RETURN 1; END $$");
    const std::string sid = user.Rows("SELECT sys_context('USERENV', 'SESSIONID') FROM dual");
    PGresult* ran = PQexec(user.conn(), "SELECT \"VZ_GUARD\"() FROM \"PROBE\" WHERE \"S\" = 'none'");
    EXPECT_EQ(PQresultStatus(ran), PGRES_TUPLES_OK) << PQerrorMessage(user.conn());
    PQclear(ran);
    const std::string hash = dba.Rows("SELECT prev_hash_value FROM v$session WHERE sid = :sid", {{"sid", sid}});
    EXPECT_EQ(dba.Rows("SELECT operation || ' ' || nvl(object_name, '-') FROM v$sql_plan WHERE hash_value = :h "
                       "ORDER BY id",
                       {{"h", hash}}),
              "SELECT STATEMENT -;TABLE ACCESS PROBE");

    // A superuser's statements are not planned again: their names would be
    // resolved anew with the server owner's rights.
    const std::string sys = dba.Rows(
        "SELECT min(hash_value || ',' || child_number) FROM v$sql WHERE parsing_schema_name = 'SYS' "
        "AND upper(sql_text) LIKE 'SELECT%'");
    ASSERT_NE(sys.find(','), std::string::npos) << sys;
    EXPECT_EQ(dba.Rows("SELECT count(*) FROM v$sql_plan WHERE hash_value = :h AND child_number = :c",
                       {{"h", sys.substr(0, sys.find(','))}, {"c", sys.substr(sys.find(',') + 1)}}),
              "0");

    // Only DBAs read the cursor cache.
    sbtest::Session scott;
    ASSERT_TRUE(scott.ok());
    const sbtest::Result refused = scott.Run("SELECT count(*) FROM v$sql_plan");
    EXPECT_EQ(refused.error.code, 942) << refused.error.message;
}

TEST_F(SqlPlan, SessionNamesWhatItsUserRanThroughTheClientLayer)
{
    std::unique_ptr<plsqltest::Client> client(plsqltest::ClientWithSampleTable("VZ_SQLPLAN_CLIENT"));
    ASSERT_TRUE(client->ok());
    const std::string sid = client->Rows("SELECT sys_context('USERENV', 'SESSIONID') FROM dual");
    const auto last = [&] {
        return dba.Rows("SELECT sql_text FROM v$sqlarea WHERE hash_value = "
                        "(SELECT prev_hash_value FROM v$session WHERE sid = :sid)",
                        {{"sid", sid}});
    };
    // A query read through the layer's cursor, with its questions about
    // column types.
    EXPECT_EQ(client->Rows("SELECT s FROM t WHERE v > 15 ORDER BY n"), "two|three");
    // The text the user wrote.
    std::string text = last();
    EXPECT_EQ(text, "SELECT s FROM t WHERE v > 15 ORDER BY n");
    EXPECT_EQ(dba.Rows("SELECT operation || ' ' || nvl(options, '-') || ' ' || nvl(object_name, '-') FROM v$sql_plan "
                       "WHERE hash_value = (SELECT prev_hash_value FROM v$session WHERE sid = :sid) AND id > 0 "
                       "ORDER BY id",
                       {{"sid", sid}}),
              "SORT ORDER BY -;TABLE ACCESS FULL T");
    // A change inside the layer's savepoints, then its commit.
    EXPECT_EQ(client->Run("UPDATE t SET v = v + 1 WHERE n = 1"), "");
    text = last();
    EXPECT_EQ(text, "UPDATE t SET v = v + 1 WHERE n = 1");
    EXPECT_EQ(client->Run("COMMIT"), "");
    EXPECT_EQ(last(), text);
}

TEST_F(SqlPlan, MonitorInATransactionSeesSessionsComeAndGo)
{
    sbtest::Exec(dba, "BEGIN");
    const std::string count = "SELECT count(*) FROM v$session WHERE username = 'VZ_SQLPLAN'";
    const std::string before = dba.Rows(count);
    {
        sbtest::Session another(kUser, std::string("pw_") + kUser);
        ASSERT_TRUE(another.ok());
        EXPECT_EQ(std::stoi(dba.Rows(count)), std::stoi(before) + 1);
        EXPECT_NE(dba.Rows("SELECT count(*) FROM v$process p, v$session s WHERE p.addr = s.paddr "
                           "AND s.username = 'VZ_SQLPLAN'"),
                  before);
    }
    sbtest::Exec(dba, "COMMIT");
}

}  // namespace
