// Conformance: materialized views and their logs as Oracle documents them:
// BUILD IMMEDIATE / DEFERRED, the refresh kinds and modes, a schedule that is
// kept and shown, DBMS_MVIEW / DBMS_SNAPSHOT.REFRESH, ON COMMIT, the logs,
// and the errors Oracle gives where it refuses.
#include <gtest/gtest.h>

#include <memory>

#include "db_session.h"

namespace {

// Runs materialized view and log statements through a live session, then compares the dictionary
// views, the stored rows and the error codes with expected text. Each test starts from an orders
// table with two rows, so the expected counts follow from those rows plus whatever the test
// inserts or deletes. Statements expected to fail go through Code, the others through Rows, which
// gives columns joined by a bar and rows by a semicolon. Inside a test each step builds on the
// views and logs left by the steps before it, so their order matters.
class SandboxMViews : public testing::Test {
protected:
    void SetUp() override
    {
        // FreshUser has to come first, because the session logs in with the password it returns.
        pw = sbtest::FreshUser("VZ_MVIEWS");
        s = std::make_unique<sbtest::Session>("VZ_MVIEWS", pw);
        // A fatal failure here makes gtest skip the test body, so no test goes on with a session
        // that did not log in.
        ASSERT_TRUE(s->ok()) << s->login_error().message;
        s->Rows("CREATE TABLE orders (id NUMBER PRIMARY KEY, customer_id NUMBER, amount NUMBER)");
        // The amounts 5.5 and 7 lie on either side of the filter amount > 6, so big_orders starts
        // with exactly one row.
        s->Rows("INSERT INTO orders VALUES (1, 10, 5.5)");
        s->Rows("INSERT INTO orders VALUES (2, 20, 7)");
    }
    // Gives 0 on success and otherwise the bare number of the error, so ORA-01732 compares as
    // 1732. The statement really runs, and its effects stay if it succeeds.
    int Code(const std::string& sql)
    {
        auto r = s->Run(sql);
        return r.error.failed() ? r.error.code : 0;
    }
    std::string pw;
    std::unique_ptr<sbtest::Session> s;
};

TEST_F(SandboxMViews, BuildRefreshAndTheDictionary)
{
    s->Rows("CREATE MATERIALIZED VIEW big_orders BUILD IMMEDIATE REFRESH COMPLETE ON DEMAND "
            "AS SELECT id, amount FROM orders WHERE amount > 6");
    // Without a REFRESH clause the view reports the defaults DEMAND and FORCE, and BUILD DEFERRED
    // leaves it empty until its first refresh.
    s->Rows("CREATE MATERIALIZED VIEW later BUILD DEFERRED AS SELECT * FROM orders");
    EXPECT_EQ(s->Rows("SELECT id, amount FROM big_orders"), "2|7");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM later"), "0");
    // BIG_ORDERS was filled at creation, which counts as a COMPLETE refresh. LATER has never been
    // filled, hence NA and UNUSABLE.
    EXPECT_EQ(s->Rows("SELECT mview_name, container_name, refresh_mode, refresh_method, build_mode, "
                      "last_refresh_type, staleness, updatable FROM user_mviews ORDER BY 1"),
              "BIG_ORDERS|BIG_ORDERS|DEMAND|COMPLETE|IMMEDIATE|COMPLETE|FRESH|N;"
              "LATER|LATER|DEMAND|FORCE|DEFERRED|NA|UNUSABLE|N");
    EXPECT_EQ(s->Rows("SELECT query FROM user_mviews WHERE mview_name = 'BIG_ORDERS'"),
              "SELECT id, amount FROM orders WHERE amount > 6");
    // The same column name means something else here: refresh_method tells how rows are
    // identified, while type carries COMPLETE or FORCE.
    EXPECT_EQ(s->Rows("SELECT name, master_owner, master, refresh_method, type FROM user_snapshots ORDER BY 1"),
              "BIG_ORDERS|VZ_MVIEWS|ORDERS|PRIMARY KEY|COMPLETE;LATER|VZ_MVIEWS|ORDERS|PRIMARY KEY|FORCE");
    // The container is a table of the view's name, read only.
    EXPECT_EQ(s->Rows("SELECT table_name FROM user_tables WHERE table_name IN ('BIG_ORDERS', 'LATER') ORDER BY 1"),
              "BIG_ORDERS;LATER");
    // ORA-01732: without FOR UPDATE the view takes no DML.
    EXPECT_EQ(Code("DELETE FROM big_orders"), 1732);
    // Oracle lists both the container table and the view in the object views.
    EXPECT_EQ(s->Rows("SELECT object_type, status FROM user_objects WHERE object_name = 'BIG_ORDERS' "
                      "ORDER BY 1"),
              "MATERIALIZED VIEW|VALID;TABLE|VALID");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM all_objects WHERE owner = 'VZ_MVIEWS' "
                      "AND object_type = 'MATERIALIZED VIEW'"),
              "2");

    // An inserted master row shows after a refresh, not before.
    s->Rows("INSERT INTO orders VALUES (3, 30, 9)");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM big_orders"), "1");
    // The two letters pair with the two names in the list. Order 3 with amount 9 passes the filter
    // and joins order 2 in big_orders, while later receives all three orders.
    s->Rows("BEGIN DBMS_MVIEW.REFRESH('big_orders, later', 'CC'); END;");
    EXPECT_EQ(s->Rows("SELECT id FROM big_orders ORDER BY id"), "2;3");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM later"), "3");
    EXPECT_EQ(s->Rows("SELECT last_refresh_type, staleness FROM user_mviews WHERE mview_name = 'LATER'"),
              "COMPLETE|FRESH");
    // The method is read one letter per view: FORCE is F, a fast refresh,
    // which needs a log.
    const char* block = "BEGIN\nDBMS_SNAPSHOT.REFRESH(\nlist => '\"VZ_MVIEWS\".\"LATER\"',\nmethod => '%s',\n"
                        "rollback_seg => '',\npush_deferred_rpc => FALSE,\nrefresh_after_errors => FALSE\n);\nEND;";
    // The filled-in block stays under 200 characters, and snprintf would cut a longer one short
    // instead of writing past the end.
    char sql[400];
    std::snprintf(sql, sizeof sql, block, "FORCE");
    EXPECT_EQ(Code(sql), 12004);
    // Removing order 1 gives the next refresh something to show: later must fall from 3 rows to 2.
    s->Rows("DELETE FROM orders WHERE id = 1");
    std::snprintf(sql, sizeof sql, block, "COMPLETE");
    s->Rows(sql);
    EXPECT_EQ(s->Rows("SELECT count(*) FROM later"), "2");

    // ORA-12003 stands for an unknown view, both here and in the second DROP below.
    EXPECT_EQ(Code("BEGIN DBMS_MVIEW.REFRESH('nothing'); END;"), 12003);
    s->Rows("DROP MATERIALIZED VIEW later");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM user_mviews WHERE mview_name = 'LATER'"), "0");
    // The container table must disappear together with the view.
    EXPECT_EQ(s->Rows("SELECT count(*) FROM user_tables WHERE table_name = 'LATER'"), "0");
    EXPECT_EQ(Code("DROP MATERIALIZED VIEW later"), 12003);
}

TEST_F(SandboxMViews, ScheduleOptionsAndAlter)
{
    // START WITH and NEXT set a schedule, yet the refresh mode is still reported as DEMAND.
    // Keywords in mixed case and options spread over several lines must be accepted.
    s->Rows("CREATE MATERIALIZED VIEW sched\nCACHE\nPARALLEL 4\nPCTFREE 20\nBUILD DEFERRED\n"
            "REFRESH Force START WITH to_date('05-03-2031 12:30 PM','DD-MM-YYYY HH12:MI PM')\nNEXT sysdate + 1\n"
            " WITH Rowid\nENABLE QUERY REWRITE\nFOR UPDATE \nAS\nselect id, customer_id from orders");
    EXPECT_EQ(s->Rows("SELECT refresh_mode, refresh_method, updatable, rewrite_enabled FROM user_mviews"),
              "DEMAND|FORCE|Y|Y");
    // The mask reads the day first, so 05-03-2031 is 5 March. NEXT is kept as the text of the
    // expression, not as a computed date.
    EXPECT_EQ(s->Rows("SELECT to_char(start_with, 'YYYY-MM-DD HH24:MI'), next, refresh_method FROM user_snapshots"),
              "2031-03-05 12:30|sysdate + 1|ROWID");
    // TRIM keeps the comparison independent of padding in the dictionary values.
    EXPECT_EQ(s->Rows("SELECT TRIM(cache), TRIM(degree), pct_free FROM user_tables WHERE table_name = 'SCHED'"),
              "Y|4|20");
    // FOR UPDATE: the container takes DML.
    s->Rows("INSERT INTO sched VALUES (99, 1)");

    // The PM in the mask accepts either half of the day, so 01:05 AM becomes 01:05. NOPARALLEL
    // shows as degree 1.
    s->Rows("ALTER MATERIALIZED VIEW  sched\nNOCACHE\nNOPARALLEL\nREFRESH Complete "
            "START WITH to_date('01-01-2032 01:05 AM','DD-MM-YYYY HH12:MI PM')\nNEXT sysdate + 7\n WITH Primary Key\n");
    EXPECT_EQ(s->Rows("SELECT to_char(start_with, 'YYYY-MM-DD HH24:MI'), next, refresh_method, type "
                      "FROM user_snapshots"),
              "2032-01-01 01:05|sysdate + 7|PRIMARY KEY|COMPLETE");
    EXPECT_EQ(s->Rows("SELECT TRIM(cache), TRIM(degree) FROM user_tables WHERE table_name = 'SCHED'"), "N|1");

    // Grouping leaves no one-to-one match between view rows and master rows, so user_snapshots
    // reports COMPLEX instead of a key or rowid.
    s->Rows("CREATE MATERIALIZED VIEW frozen NEVER REFRESH AS SELECT customer_id, count(*) n FROM orders "
            "GROUP BY customer_id");
    EXPECT_EQ(s->Rows("SELECT refresh_mode, refresh_method, fast_refreshable FROM user_mviews "
                      "WHERE mview_name = 'FROZEN'"),
              "NEVER|NEVER|NO");
    EXPECT_EQ(s->Rows("SELECT refresh_method FROM user_snapshots WHERE name = 'FROZEN'"), "COMPLEX");
    // ORA-23538: NEVER REFRESH refuses even an explicit complete refresh.
    EXPECT_EQ(Code("BEGIN DBMS_MVIEW.REFRESH('FROZEN', 'C'); END;"), 23538);
    EXPECT_EQ(Code("CREATE MATERIALIZED VIEW frozen AS SELECT * FROM orders"), 955);
}

TEST_F(SandboxMViews, LogsFastRefreshAndOnCommit)
{
    // ORA-23413: a fast refresh needs a log on the master. The failed CREATE must leave the name
    // quick free, as it is used again below.
    EXPECT_EQ(Code("CREATE MATERIALIZED VIEW quick REFRESH FAST AS SELECT * FROM orders"), 23413);
    s->Rows("CREATE MATERIALIZED VIEW LOG ON orders\nLOGGING\nNOCACHE\nWITH ROWID, SEQUENCE (amount) "
            "INCLUDING NEW VALUES");
    // Naming amount in the log makes filter_columns YES, while primary_key stays NO until the
    // ALTER below.
    EXPECT_EQ(s->Rows("SELECT master, log_table, rowids, primary_key, object_id, filter_columns, sequence, "
                      "include_new_values FROM user_mview_logs"),
              "ORDERS|MLOG$_ORDERS|YES|NO|NO|YES|YES|YES");
    // The log table holds the recorded columns and Oracle's bookkeeping ones.
    EXPECT_EQ(s->Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'MLOG$_ORDERS' "
                      "AND column_name IN ('AMOUNT', 'ID', 'M_ROW$$', 'SEQUENCE$$', 'SNAPTIME$$') ORDER BY 1"),
              "AMOUNT;M_ROW$$;SEQUENCE$$;SNAPTIME$$");
    // ORA-12000: a master table has at most one log.
    EXPECT_EQ(Code("CREATE MATERIALIZED VIEW LOG ON orders"), 12000);
    // This adds two things at once, the key column ID and the filter column CUSTOMER_ID, and both
    // must turn up as columns of the log table.
    s->Rows("ALTER MATERIALIZED VIEW LOG ON orders\nLOGGING\nNOCACHE\nADD PRIMARY KEY(customer_id)");
    EXPECT_EQ(s->Rows("SELECT primary_key, filter_columns FROM user_mview_logs"), "YES|YES");
    EXPECT_EQ(s->Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'MLOG$_ORDERS' "
                      "AND column_name IN ('AMOUNT', 'CUSTOMER_ID', 'ID') ORDER BY 1"),
              "AMOUNT;CUSTOMER_ID;ID");
    // ORA-12027: amount has been recorded since the log was created, so adding it again is a
    // duplicate.
    EXPECT_EQ(Code("ALTER MATERIALIZED VIEW LOG ON orders ADD (amount)"), 12027);

    s->Rows("CREATE MATERIALIZED VIEW quick REFRESH FAST ON COMMIT AS SELECT id, amount FROM orders");
    EXPECT_EQ(s->Rows("SELECT refresh_mode, refresh_method FROM user_mviews"), "COMMIT|FAST");
    // The explicit transaction keeps the insert open, so the view can be read before and after the
    // commit: 2 rows, then 3. Even the inserting session sees no change before COMMIT.
    sbtest::Exec(*s, "BEGIN");
    s->Rows("INSERT INTO orders VALUES (3, 30, 1)");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM quick"), "2");
    s->Rows("COMMIT");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM quick"), "3");
    // No trigger of the user's shows for it.
    EXPECT_EQ(s->Rows("SELECT count(*) FROM user_triggers"), "0");
    // A view refreshed on commit still accepts a refresh by hand, and F is allowed now that orders
    // has a log.
    s->Rows("BEGIN DBMS_SNAPSHOT.REFRESH('QUICK', 'F'); END;");
    EXPECT_EQ(s->Rows("SELECT last_refresh_type FROM user_mviews"), "FAST");

    s->Rows("DROP MATERIALIZED VIEW quick");
    s->Rows("DROP MATERIALIZED VIEW LOG ON orders");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM user_mview_logs"), "0");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM user_tables WHERE table_name = 'MLOG$_ORDERS'"), "0");
    // ORA-12002: there is no log left to drop.
    EXPECT_EQ(Code("DROP MATERIALIZED VIEW LOG ON orders"), 12002);
    // After the view is gone a commit refreshes nothing.
    s->Rows("INSERT INTO orders VALUES (4, 40, 1)");
}

TEST_F(SandboxMViews, CollectionTypesOfEveryElementKindAreColumnTypes)
{
    s->Rows("CREATE TYPE amounts_t AS VARRAY(3) OF NUMBER(10,2)");
    s->Rows("CREATE TYPE stamps_t AS TABLE OF TIMESTAMP(3) WITH TIME ZONE");
    s->Rows("CREATE TYPE spans_t AS TABLE OF INTERVAL DAY(2) TO SECOND(3)");
    s->Rows("CREATE TYPE months_t AS VARRAY(2) OF INTERVAL YEAR TO MONTH");
    s->Rows("CREATE TABLE holder (id NUMBER, amounts amounts_t, stamps stamps_t, spans spans_t)");
    // The array holds two of its three allowed elements. The collections left out of the column
    // list stay null.
    s->Rows("INSERT INTO holder (id, amounts) VALUES (1, amounts_t(1.5, 2))");
    EXPECT_EQ(s->Rows("SELECT data_type FROM user_tab_columns WHERE table_name = 'HOLDER' ORDER BY column_id"),
              "NUMBER;AMOUNTS_T;STAMPS_T;SPANS_T");
    // Only the arrays have an upper bound. For an interval, precision and scale hold the leading
    // and fractional digits, so DAY(2) TO SECOND(3) gives 2 and 3, and YEAR without a number gives
    // the default 2. A timestamp has only a scale.
    EXPECT_EQ(s->Rows("SELECT type_name, coll_type, upper_bound, elem_type_name, precision, scale FROM "
                      "user_coll_types ORDER BY type_name"),
              "AMOUNTS_T|VARYING ARRAY|3|NUMBER|10|2;MONTHS_T|VARYING ARRAY|2|INTERVAL YEAR(2) TO MONTH|2|0;SPANS_T|TABLE|<null>|INTERVAL DAY(2) TO SECOND(3)|2|3;"
              "STAMPS_T|TABLE|<null>|TIMESTAMP(3) WITH TIME ZONE|<null>|3");
    // MONTHS_T is listed although no column uses it.
    EXPECT_EQ(s->Rows("SELECT type_name FROM user_types WHERE typecode = 'COLLECTION' ORDER BY 1"),
              "AMOUNTS_T;MONTHS_T;SPANS_T;STAMPS_T");
}

}  // namespace
