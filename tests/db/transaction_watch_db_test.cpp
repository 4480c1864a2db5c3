/*
 * Runs statements on a live database session and checks which ends of its transaction the watch
 * reports. One session does the work, while a second one holds an uncommitted key for the cases in
 * which a commit has to wait. A callback registered once appends what it is told to a static list,
 * and a table gives for each case the action, the ends expected, whether it throws and what the
 * error must contain. Every case starts with an open transaction and an emptied list, and both
 * sessions are rolled back after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction_watch.h"

namespace {

// What ended the session's transaction, and how, is told by the session
// itself, whatever road it took: result tabs keep, read again or put back
// what their grids wrote by it.
TEST(TransactionWatchDbTest, TheSessionTellsEveryEndOfItsTransaction)
{
    dbtest::RecreateUser("TXN_WATCH", "pw");
    auto session = dbtest::Connect("TXN_WATCH", "pw");
    kxConnection* mine = session.get();
    // Objects come before those that use them: t before mv and p_ddl, p_rb before p_deep and the
    // trigger. The key of d is deferred, so a duplicate is accepted by the insert and refused only
    // by the commit, which the first cases in the table need.
    for (const char* sql :
         {"create table t (n number)", "insert into t values (1)", "commit",
          "create table u (n number)", "create table w (n number)",
          "create materialized view mv as select n from t",
          "create or replace procedure p_cm is begin commit; end;",
          "create or replace procedure p_rb is begin rollback; end;",
          "create or replace procedure p_deep is begin p_rb; end;",
          "create or replace procedure p_ddl is begin "
          "execute immediate 'create or replace view v as select n from t'; end;",
          "create or replace procedure p_auto is pragma autonomous_transaction; begin "
          "insert into w values (7); commit; end;",
          "create or replace function f_cm return number is begin commit; return 1; end;",
          "create or replace trigger u_rb before insert on u for each row begin p_rb; end;",
          "create table d (n number primary key deferrable initially deferred)"})
        kxQuery(mine, wxString(sql));
    // Holds a key of d uncommitted: a commit of the same key waits for it.
    auto other = dbtest::Connect("TXN_WATCH", "pw");

    // Static because the callback stays registered after the test body returns; a list on the
    // stack would be gone when a later end is told.
    static std::vector<std::pair<const kxConnection*, std::pair<TransactionEnd, unsigned long>>>
        told;
    // Keeps the registration to one when the test runs again in the same process, as with gtest's
    // repeat option.
    static bool watching = false;
    if (!watching) {
        watching = true;
        transaction_watch::Watch([](kxConnection& s, TransactionEnd end, unsigned long number) {
            told.push_back({&s, {end, number}});
        });
    }
    // A failing statement leaves as an exception, which the loop over the cases catches.
    const auto run = [mine](const char* sql) {
        std::vector<kxWValue> none;
        mine->execute(wxString::FromUTF8(sql), none);
    };

    // A commit of a key the other session holds, cancelled while it waits.
    const auto cancelledWhileWaiting = [&](const std::function<void()>& commit) {
        // Both sessions insert key 2. The check is deferred, so this session's insert returns and
        // it is the commit that waits for the other session.
        kxQuery(other.get(), wxS("insert into d values (2)"));
        run("insert into d values (2)");
        std::atomic<bool> done{false};
        std::thread breaker([&] {
            // The first cancel comes after 400 ms, to give the commit time to start waiting, and
            // further ones follow every 100 ms in case it came too early. The count bounds the
            // thread's life to about 400 + 99 * 100 = 10,300 ms of sleeping.
            for (int k = 0; k < 100 && !done; ++k) {
                std::this_thread::sleep_for(std::chrono::milliseconds(k == 0 ? 400 : 100));
                mine->cancelAll();
            }
        });
        // Stops and joins the thread on every way out, above all when the cancelled commit throws:
        // destroying a std::thread that is still joinable ends the program. It is declared after
        // the thread and the flag, so it is destroyed before them.
        struct Join {
            std::thread& t;
            std::atomic<bool>& done;
            ~Join()
            {
                done = true;
                t.join();
            }
        } join{breaker, done};
        commit();
    };
    // Neither insert fails here; the broken key comes to light at the commit that the case issues
    // next.
    const auto duplicateKeys = [&] {
        run("insert into d values (1)");
        run("insert into d values (1)");
    };

    using Ends = std::vector<TransactionEnd>;
    // The rows run in this order and some lean on earlier ones: "drop" removes the table t2 that
    // "create" made.
    const struct {
        const char* name;
        std::function<void()> end;
        // The ends in the order they are told; an empty list means that the action must report
        // none.
        Ends ends;
        // Independent of the ends: the failing drop throws and still reports a commit, while the
        // failing update throws and reports nothing.
        bool fails = false;
        // A commit that rolled the transaction back says so, and why.
        std::vector<const char*> says = {};
    } cases[] = {
        {"session commit of a deferred key refused",
         [&] {
             // commit() is expected to add a sentence of its own to the server's message; the rows
             // that commit by a block or a plain statement look for the ORA texts alone.
             duplicateKeys();
             mine->commit();
         },
         {TransactionEnd::RolledBack}, true,
         {"was rolled back instead of committed", "ORA-02091: transaction rolled back\nORA-00001"}},
        {"session commit cancelled while a deferred key waits",
         [&] { cancelledWhileWaiting([&] { mine->commit(); }); },
         {TransactionEnd::RolledBack}, true,
         {"was rolled back instead of committed", "ORA-02091: transaction rolled back\nORA-01013"}},
        // The run window's "Issue COMMIT" is such a block.
        {"block COMMIT of a deferred key refused",
         [&] {
             duplicateKeys();
             run("begin commit; end;");
         },
         {TransactionEnd::RolledBack}, true, {"ORA-02091: transaction rolled back\nORA-00001"}},
        {"COMMIT cancelled while a deferred key waits",
         [&] { cancelledWhileWaiting([&] { run("commit"); }); }, {TransactionEnd::RolledBack}, true,
         {"ORA-02091: transaction rolled back\nORA-01013"}},
        {"commit", [&] { run("commit"); }, {TransactionEnd::Committed}},
        {"commit work", [&] { run("  COMMIT WORK"); }, {TransactionEnd::Committed}},
        {"rollback", [&] { run("rollback"); }, {TransactionEnd::RolledBack}},
        {"commented rollback", [&] { run("-- undo it all\nRollback work"); },
         {TransactionEnd::RolledBack}},
        {"session commit", [&] { mine->commit(); }, {TransactionEnd::Committed}},
        {"session rollback", [&] { mine->rollback(); }, {TransactionEnd::RolledBack}},
        {"rollback to savepoint",
         [&] {
             // The savepoint is set after the loop's own update, so going back to it undoes only
             // the second update. The transaction stays open, hence ToSavepoint and not
             // RolledBack.
             run("savepoint before_edit");
             run("update t set n = n + 1");
             run("ROLLBACK WORK TO before_edit");
         },
         {TransactionEnd::ToSavepoint}},
        {"create", [&] { run("create table t2 (n number)"); }, {TransactionEnd::Committed}},
        {"drop", [&] { run("drop table t2"); }, {TransactionEnd::Committed}},
        // The commit before a DDL statement stands when the statement fails.
        {"failing drop", [&] { run("drop table nosuch"); }, {TransactionEnd::Committed}, true},
        {"alter table", [&] { run("alter table t add (m number)"); }, {TransactionEnd::Committed}},
        {"block commit", [&] { run("begin commit; end;"); }, {TransactionEnd::Committed}},
        {"block rollback", [&] { run("begin rollback; end;"); }, {TransactionEnd::RolledBack}},
        // The transaction written in went with the rollback, whatever came after.
        {"block rollback then commit",
         [&] { run("begin rollback; update t set n = 5; commit; end;"); },
         {TransactionEnd::RolledBack}},
        // The block's own text ends nothing: a unit it calls does.
        {"called unit commits", [&] { run("begin p_cm; end;"); }, {TransactionEnd::Committed}},
        {"called unit rolls back", [&] { run("begin p_rb; end;"); }, {TransactionEnd::RolledBack}},
        {"unit two calls deep rolls back", [&] { run("begin p_deep; end;"); },
         {TransactionEnd::RolledBack}},
        {"CALL of a unit that rolls back", [&] { run("call p_rb()"); }, {TransactionEnd::RolledBack}},
        {"called unit running DDL", [&] { run("begin p_ddl; end;"); }, {TransactionEnd::Committed}},
        {"CALL of a built-in that commits", [&] { run("call dbms_mview.refresh('MV')"); },
         {TransactionEnd::Committed}},
        // These end no transaction of the caller's: an autonomous unit ends
        // its own, and a query's function or a trigger may not end one.
        {"autonomous unit commits its own", [&] { run("begin p_auto; end;"); }, {}},
        {"function in a query commits", [&] { run("select f_cm from dual"); }, {}, true},
        {"trigger rolls back", [&] { run("insert into u values (1)"); }, {}, true},
        {"block writing", [&] { run("begin update t set n = 2; end;"); }, {}},
        {"alter session", [&] { run("alter session set nls_date_format = 'YYYY'"); }, {}},
        {"savepoint", [&] { run("savepoint before_edit"); }, {}},
        {"update", [&] { run("update t set n = 1"); }, {}},
        {"failing update", [&] { run("update t set n = 'x'"); }, {}, true},
    };
    for (const auto& c : cases) {
        // Gives the case a transaction to end. The list is emptied only afterwards, so that
        // neither this update nor the rollbacks of the previous case count.
        run("update t set n = n + 1");
        told.clear();
        const unsigned long before = transaction_watch::Number(*mine);
        bool failed = false;
        wxString error;
        try {
            c.end();
        } catch (const kxConnection::exception& e) {
            failed = true;
            error = e;
        }
        EXPECT_EQ(failed, c.fails) << c.name;
        for (const char* said : c.says)
            EXPECT_TRUE(error.Contains(wxString::FromUTF8(said))) << c.name << ": " << error;
        Ends ends;
        // Each end must carry the next number: if it was 7 before, a single end is told with 8 and
        // Number() then gives 8. Without an end it stays 7.
        unsigned long number = before;
        // The callback is handed the session with each end, so only entries of the working session
        // are judged.
        for (const auto& t : told)
            if (t.first == mine) {
                ends.push_back(t.second.first);
                EXPECT_EQ(t.second.second, ++number) << c.name;
            }
        EXPECT_EQ(ends, c.ends) << c.name;
        EXPECT_EQ(transaction_watch::Number(*mine), number) << c.name;
        // Cases that fail or only write leave the transaction open, and this closes it. The other
        // session's rollback gives up key 2, so the next waiting case can insert it again.
        mine->rollback();
        other->rollback();
    }

    // A disconnect ends it too; how, nothing here can tell.
    run("update t set n = n + 1");
    // Drops what the last case's rollbacks may have added, as exactly one entry is expected below.
    told.clear();
    mine->Disconnect();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, mine);
    EXPECT_EQ(told[0].second.first, TransactionEnd::Ended);
}

}  // namespace
