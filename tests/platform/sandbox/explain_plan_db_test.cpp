// EXPLAIN PLAN and DBMS_XPLAN.DISPLAY as Oracle documents them: the plan
// table's rows (statement row 0, operations and options by Oracle's names,
// parents, costs), SET STATEMENT_ID and INTO, statements with binds, DML,
// and the text DISPLAY gives for a plan and for a missing one.
#include <gtest/gtest.h>

#include <map>

#include "db_session.h"
#include "plan_table.h"

namespace {

// One plan_table row as Plan() reads it. Nulls are flattened here: parent and cost become -1,
// options and object become an empty string, so the tests can compare plain values.
struct PlanRow {
    int id, parent;
    std::string operation, options, object;
    long cost;
};

// The tables and plan_table are shared by the whole suite, while each test gets a session of its
// own. Rows in plan_table can pile up from one test to the next, so a new test needs statement ids
// no other test uses; Plan() would otherwise return two plans mixed together.
class ExplainPlan : public testing::Test {
protected:
    // Runs once, before the first test. The session is local to this function and the tests read
    // through sessions of their own, so the inserted rows have to be committed.
    static void SetUpTestSuite()
    {
        sbtest::FreshUser("VZ_EXPLAIN");
        sbtest::Session s("VZ_EXPLAIN", "pw_VZ_EXPLAIN");
        ASSERT_TRUE(s.ok()) << s.login_error().message;
        // Order matters: emp references dept, so dept is created and filled first. mod(level, 4) *
        // 10 + 10 yields 10 to 40 (level 7 gives 40), exactly the four departments inserted.
        // mod(level, 5000) over 20000 rows gives each salary from 0 to 4999 four times, which is
        // what makes the salary filters below selective or not.
        for (const char* sql : {kPlanTable,
                                "CREATE TABLE dept (deptno number(2) primary key, dname varchar2(14))",
                                "CREATE TABLE emp (empno number(6) primary key, ename varchar2(10), sal number(7,2), "
                                "deptno number(2) references dept)",
                                "INSERT INTO dept SELECT level * 10, 'D' || level FROM dual CONNECT BY level <= 4",
                                "INSERT INTO emp SELECT level, 'E' || level, mod(level, 5000), mod(level, 4) * 10 + 10 "
                                "FROM dual CONNECT BY level <= 20000",
                                "COMMIT"})
        {
            const sbtest::Result r = s.Run(sql);
            ASSERT_EQ(r.error.code, 0) << sql << ": " << r.error.message;
        }
    }

    // The member session has already tried to log in when this runs. A fatal failure here makes
    // googletest skip the test body, so no test works on a dead session.
    void SetUp() override { ASSERT_TRUE(s.ok()) << s.login_error().message; }

    // Reads a plan back in id order, so plan[0] is the statement row. The id travels as a bind,
    // which lets an id holding a quote be looked up without escaping. A failed query is reported
    // with EXPECT, since ASSERT can't be used in a function that returns a value.
    std::vector<PlanRow> Plan(const std::string& id)
    {
        sbtest::Result r = s.Run("SELECT id, nvl(parent_id, -1), operation, options, object_name, nvl(cost, -1) "
                                 "FROM plan_table WHERE statement_id = :id ORDER BY id",
                                 {{"id", id}});
        EXPECT_EQ(r.error.code, 0) << r.error.message;
        std::vector<PlanRow> rows;
        // Null text arrives as the string "<null>" and is turned into an empty one. The two
        // numbers that may be null were replaced by -1 in the query, because std::stoi and
        // std::stol throw on text that is no number.
        for (auto& row : r.rows)
            rows.push_back({std::stoi(row[0]), std::stoi(row[1]), row[2], row[3] == "<null>" ? "" : row[3],
                            row[4] == "<null>" ? "" : row[4], std::stol(row[5])});
        return rows;
    }

    // The two empty strings mean different things: an empty object matches any object, but empty
    // options match only a row that has no options.
    static bool Has(const std::vector<PlanRow>& plan, const std::string& operation, const std::string& options,
                    const std::string& object = "")
    {
        for (const auto& r : plan)
            if (r.operation == operation && r.options == options && (object.empty() || r.object == object))
                return true;
        return false;
    }

    sbtest::Session s{"VZ_EXPLAIN", "pw_VZ_EXPLAIN"};
};

TEST_F(ExplainPlan, JoinGivesStatementJoinAndTwoTableAccesses)
{
    auto r = s.Run("EXPLAIN PLAN SET STATEMENT_ID = 'join' INTO plan_table FOR select e.ename, d.dname "
                   "from emp e, dept d where e.deptno = d.deptno and e.sal > 1000");
    ASSERT_EQ(r.error.code, 0) << r.error.message;
    const auto plan = Plan("join");
    // Statement row, join and two table accesses make four; an index step may add more. Being
    // fatal, the check also guards plan[0] and plan[1] below.
    ASSERT_GE(plan.size(), 4u);
    EXPECT_EQ(plan[0].id, 0);
    EXPECT_EQ(plan[0].parent, -1);
    EXPECT_EQ(plan[0].operation, "SELECT STATEMENT");
    EXPECT_GT(plan[0].cost, 0);
    // The join method is the optimizer's choice, so any of the three is accepted.
    EXPECT_TRUE(plan[1].operation == "HASH JOIN" || plan[1].operation == "NESTED LOOPS" ||
                plan[1].operation == "MERGE JOIN")
        << plan[1].operation;
    EXPECT_EQ(plan[1].parent, 0);
    int accesses = 0;
    for (const auto& row : plan) {
        if (row.operation == "TABLE ACCESS") {
            ++accesses;
            EXPECT_TRUE(row.object == "EMP" || row.object == "DEPT") << row.object;
            EXPECT_GT(row.cost, 0);
        }
        if (row.id > 0) {
            EXPECT_LT(row.parent, row.id) << "parents come first";
        }
    }
    EXPECT_EQ(accesses, 2);
    // The statement row carries the optimizer and the position of its cost.
    EXPECT_EQ(s.Rows("SELECT optimizer, position - cost FROM plan_table WHERE statement_id = 'join' AND id = 0"),
              "ALL_ROWS|0");
}

TEST_F(ExplainPlan, IndexAccessByOracleNames)
{
    ASSERT_EQ(s.Run("CREATE INDEX emp_sal_ix ON emp(sal)").error.code, 0);
    // Run after the index exists, so that the optimizer has figures for both the table and the new
    // index when it plans the next query.
    ASSERT_EQ(s.Run("ANALYZE TABLE emp COMPUTE STATISTICS").error.code, 0);
    // Salaries 4996 to 4999 occur four times each, so the filter keeps 16 of 20000 rows and the
    // index is the cheap way in.
    ASSERT_EQ(s.Run("EXPLAIN PLAN SET STATEMENT_ID = 'range' FOR select ename from emp where sal > 4995").error.code, 0);
    auto plan = Plan("range");
    EXPECT_TRUE(Has(plan, "INDEX", "RANGE SCAN", "EMP_SAL_IX"));
    EXPECT_TRUE(Has(plan, "TABLE ACCESS", "BY INDEX ROWID", "EMP") ||
                Has(plan, "TABLE ACCESS", "BY INDEX ROWID BATCHED", "EMP"));

    ASSERT_EQ(s.Run("EXPLAIN PLAN SET STATEMENT_ID = 'unique' FOR select ename from emp where empno = 7").error.code, 0);
    plan = Plan("unique");
    // Statement, table access and index scan, nothing else. The scan is the child of the table
    // access, since it supplies the rowids the table is read by.
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[1].operation + " " + plan[1].options, "TABLE ACCESS BY INDEX ROWID");
    EXPECT_EQ(plan[2].operation + " " + plan[2].options, "INDEX UNIQUE SCAN");
    EXPECT_EQ(plan[2].parent, 1);
    // emp is shared by the suite, so the extra index is taken away before other tests plan queries
    // on it.
    ASSERT_EQ(s.Run("DROP INDEX emp_sal_ix").error.code, 0);
}

TEST_F(ExplainPlan, OperationsOfCommonShapes)
{
    const struct {
        const char* sql;
        const char* operation;
        const char* options;
    } cases[] = {
        {"select * from emp", "TABLE ACCESS", "FULL"},
        {"select count(*) from emp", "SORT", "AGGREGATE"},
        {"select * from emp order by ename", "SORT", "ORDER BY"},
        {"select deptno from emp union all select deptno from dept", "UNION-ALL", ""},
        {"select deptno from emp minus select deptno from dept", "MINUS", ""},
        {"select * from emp where rownum <= 3", "COUNT", "STOPKEY"},
        {"select sysdate from dual", "FAST DUAL", ""},
        {"select * from dept where deptno = 10 for update", "FOR UPDATE", ""},
        {"select * from emp e where not exists (select 1 from dept d where d.deptno = e.deptno)", "HASH JOIN", "ANTI"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each shape is stored under its own id, shape1, shape2 and so on, so Has() searches the
        // plan of that one query.
        const std::string id = "shape" + std::to_string(++n);
        auto r = s.Run("EXPLAIN PLAN SET STATEMENT_ID = '" + id + "' FOR " + c.sql);
        ASSERT_EQ(r.error.code, 0) << c.sql << ": " << r.error.message;
        const auto plan = Plan(id);
        bool found = Has(plan, c.operation, c.options);
        // For the anti join the options are what counts: ANTI may sit on any of the three join
        // methods, depending on cost.
        if (!found && std::string(c.operation) == "HASH JOIN")
            found = Has(plan, "NESTED LOOPS", c.options) || Has(plan, "MERGE JOIN", c.options);
        EXPECT_TRUE(found) << c.sql << " has no " << c.operation << " " << c.options;
    }
}

TEST_F(ExplainPlan, DmlBindsQuotesAndMissingTable)
{
    // The bind :e gets no value, as the statement is planned and not run. The doubled quote is SQL
    // escaping, so the stored id is it's, which is what Plan() asks for.
    ASSERT_EQ(s.Run("EXPLAIN PLAN SET STATEMENT_ID = 'it''s' FOR update emp set sal = sal + 1 where empno = :e")
                  .error.code,
              0);
    auto plan = Plan("it's");
    ASSERT_GE(plan.size(), 3u);
    EXPECT_EQ(plan[0].operation, "UPDATE STATEMENT");
    EXPECT_EQ(plan[1].operation, "UPDATE");
    EXPECT_EQ(plan[1].object, "EMP");

    ASSERT_EQ(s.Run("EXPLAIN PLAN SET STATEMENT_ID = 'del' FOR delete from emp where deptno = :d").error.code, 0);
    EXPECT_EQ(Plan("del")[0].operation, "DELETE STATEMENT");

    // ORA-00942, table or view does not exist, concerns the INTO table here; the query on dual is
    // valid.
    auto missing = s.Run("EXPLAIN PLAN INTO no_such_table FOR select * from dual");
    EXPECT_EQ(missing.error.code, 942) << missing.error.message;
    // The id has to be a quoted literal; the bare x gives ORA-01780.
    auto bad = s.Run("EXPLAIN PLAN SET STATEMENT_ID = x FOR select * from dual");
    EXPECT_EQ(bad.error.code, 1780) << bad.error.message;
    // Two statements are no statement to explain: refused, nothing planned.
    auto two = s.Run("EXPLAIN PLAN SET STATEMENT_ID = 'two' FOR select * from dept;\nselect * from emp");
    EXPECT_EQ(two.error.code, 911) << two.error.message;
    EXPECT_TRUE(Plan("two").empty());
}

TEST_F(ExplainPlan, XplanDisplayText)
{
    ASSERT_EQ(s.Run("EXPLAIN PLAN SET STATEMENT_ID = 'xp' FOR select ename from emp where sal > 10").error.code, 0);
    // All three arguments are binds, and the plan table is named with its schema; the later calls
    // pass literals and a bare table name.
    sbtest::Result typical =
        s.Run("SELECT * FROM TABLE(SYS.DBMS_XPLAN.DISPLAY(:t, :i, :f))",
              {{"t", "VZ_EXPLAIN.PLAN_TABLE"}, {"i", "xp"}, {"f", "TYPICAL"}});
    ASSERT_EQ(typical.error.code, 0) << typical.error.message;
    ASSERT_EQ(typical.columns.size(), 1u);
    EXPECT_EQ(typical.columns[0], "PLAN_TABLE_OUTPUT");
    std::string text;
    for (auto& row : typical.rows)
        text += row[0] + "\n";
    EXPECT_NE(text.find("Plan hash value: "), std::string::npos) << text;
    EXPECT_NE(text.find("| Id  | Operation"), std::string::npos) << text;
    EXPECT_NE(text.find("|   0 | SELECT STATEMENT"), std::string::npos) << text;
    // The operation is indented by one space per level of depth: the statement row has one space
    // after the bar, its child two.
    EXPECT_NE(text.find("|   1 |  TABLE ACCESS FULL | EMP "), std::string::npos) << text;
    EXPECT_NE(text.find(" Rows  | Bytes |"), std::string::npos) << text;

    // BASIC leaves out the estimates, so no line may contain the Rows heading.
    sbtest::Result basic = s.Run("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY('PLAN_TABLE', 'xp', 'BASIC'))");
    ASSERT_EQ(basic.error.code, 0) << basic.error.message;
    for (auto& row : basic.rows)
        EXPECT_EQ(row[0].find("Rows"), std::string::npos) << row[0];

    // No statement id: the plan explained last.
    sbtest::Result last = s.Run("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY())");
    ASSERT_EQ(last.error.code, 0) << last.error.message;
    EXPECT_NE(last.Text().find("TABLE ACCESS FULL"), std::string::npos) << last.Text();

    // A missing plan is no SQL error: the query succeeds and the message comes back as its output
    // row.
    sbtest::Result none = s.Run("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY('PLAN_TABLE', 'nothing'))");
    ASSERT_EQ(none.error.code, 0) << none.error.message;
    EXPECT_EQ(none.Text(), "Error: cannot fetch plan for statement_id 'nothing'");
}

// Rows, Bytes and Cost keep DBMS_XPLAN's five characters: a figure of more
// than five digits is divided by 1000 (bytes by 1024) until four digits are
// left and carries K, M, G, T, P or E; never its first five digits, which
// read as another number.
TEST_F(ExplainPlan, XplanFiguresPastFiveDigitsTakeSuffixes)
{
    // The rows are written by hand instead of by EXPLAIN PLAN, so the figures are known exactly
    // and don't depend on the optimizer.
    for (const char* sql :
         {"INSERT INTO plan_table (statement_id, id, operation, cost, cardinality, bytes) "
          "VALUES ('big', 0, 'SELECT STATEMENT', 4447680484090, 614656, 298077632)",
          "INSERT INTO plan_table (statement_id, id, parent_id, operation, options, object_name, cost, "
          "cardinality, bytes) VALUES ('big', 1, 0, 'TABLE ACCESS', 'FULL', 'EMP', 99999, 100000, 10000000)",
          "INSERT INTO plan_table (statement_id, id, parent_id, operation, options, object_name, cost, "
          "cardinality, bytes) VALUES ('big', 2, 1, 'INDEX', 'FULL SCAN', 'EMP_PK', 12, 99999999, "
          "1234567890123456789012)"}) {
        const sbtest::Result r = s.Run(sql);
        ASSERT_EQ(r.error.code, 0) << sql << ": " << r.error.message;
    }
    // Worked by hand: 614656 / 1000 gives 614K. 298077632 / 1024 is 291091, still too long, and
    // once more gives 284M. 99999 has five digits and stays, while 100000 becomes 100K. Fractions
    // are cut, not rounded: 99999999 becomes 99999K, then 99M. The largest byte count takes six
    // divisions by 1024 to reach 1070E.
    sbtest::Result plan = s.Run("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY('PLAN_TABLE', 'big'))");
    ASSERT_EQ(plan.error.code, 0) << plan.error.message;
    const std::string text = plan.Text();
    // Rows | Bytes | Cost of each line.
    for (const char* figures : {"|  614K |  284M | 4447G |", "|  100K | 9765K | 99999 |", "|   99M | 1070E |    12 |"})
        EXPECT_NE(text.find(figures), std::string::npos) << figures << "\n" << text;
    // Removes the handmade plan, which no EXPLAIN PLAN produced, once its text has been captured.
    s.Run("DELETE FROM plan_table WHERE statement_id = 'big'");
}

}  // namespace
