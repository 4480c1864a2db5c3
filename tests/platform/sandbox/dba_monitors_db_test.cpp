// What the DBA monitors read and do, as Oracle documents it: the dynamic
// performance views, ALTER SYSTEM KILL SESSION, DBMS_JOB with its queue,
// and the data files and free space of the tablespaces.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

#include "ocilib/text.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

using plsqltest::Client;
using plsqltest::LastError;
using plsqltest::WaitFor;

// A SYSTEM session through the client layer.
class DbaSession {
public:
    DbaSession()
    {
        OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
        con_ = OCI_ConnectionCreate(ocilib::Widen(sandbox::test::ConnectString()).c_str(), L"SYSTEM",
                                    ocilib::Widen(sandbox::test::SystemPassword()).c_str(), OCI_SESSION_DEFAULT);
        EXPECT_NE(con_, nullptr) << LastError();
    }
    ~DbaSession()
    {
        if (con_)
            OCI_ConnectionFree(con_);
    }
    std::string Run(const std::string& sql)
    {
        OCI_Statement* st = OCI_StatementCreate(con_);
        bool ok = OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str());
        std::string error = ok ? "" : LastError();
        OCI_StatementFree(st);
        return error;
    }
    // Cells of every row: "|" between cells, ";" between rows.
    std::string Rows(const std::string& sql)
    {
        OCI_Statement* st = OCI_StatementCreate(con_);
        std::string out;
        if (!OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
            out = LastError();
        } else if (OCI_Resultset* rs = OCI_GetResultset(st)) {
            int n = OCI_GetColumnCount(rs);
            bool first_row = true;
            while (OCI_FetchNext(rs)) {
                out += first_row ? "" : ";";
                first_row = false;
                for (int i = 1; i <= n; ++i) {
                    const wchar_t* s = OCI_GetString(rs, i);
                    out += (i > 1 ? "|" : "") + (s ? ocilib::Narrow(s) : std::string("<null>"));
                }
            }
        }
        OCI_StatementFree(st);
        return out;
    }

private:
    OCI_Connection* con_ = nullptr;
};

std::string SidSerial(DbaSession& dba, const std::string& user)
{
    return dba.Rows("SELECT sid || ',' || serial# FROM v$session WHERE username = '" + user + "'");
}

TEST(DbaKillSession, EndsTheOtherSessionWhoseNextCallFails)
{
    Client victim("VZ_KILL_VICTIM");
    ASSERT_TRUE(victim.ok());
    DbaSession dba;
    std::string target = SidSerial(dba, "VZ_KILL_VICTIM");
    ASSERT_NE(target.find(','), std::string::npos) << target;
    std::string own = dba.Rows("SELECT sid || ',' || serial# FROM v$session WHERE audsid = SYS_CONTEXT('USERENV', 'SESSIONID')");
    std::string sid = target.substr(0, target.find(','));

    struct Case {
        std::string statement;
        const char* error;  // the start of the error, "" for success
    };
    const Case refused[] = {
        {"ALTER SYSTEM KILL SESSION '" + sid + ",1'", "ORA-00030"},
        {"ALTER SYSTEM KILL SESSION 'abc'", "ORA-00026"},
        {"ALTER SYSTEM KILL SESSION '" + own + "'", "ORA-00027"},
        {"ALTER SYSTEM DISCONNECT SESSION '" + target + "'", "ORA-02065"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(dba.Run(c.statement).rfind(c.error, 0), 0u) << c.statement << ": " << dba.Run(c.statement);
    // Only a DBA may end sessions.
    EXPECT_EQ(victim.Run("ALTER SYSTEM KILL SESSION '" + own + "' IMMEDIATE").rfind("ORA-01031", 0), 0u);
    EXPECT_EQ(victim.Rows("SELECT COUNT(*) FROM dual"), "1");

    EXPECT_EQ(dba.Run("ALTER SYSTEM KILL SESSION '" + target + "' IMMEDIATE"), "");
    std::string next = victim.Run("SELECT COUNT(*) FROM dual");
    EXPECT_TRUE(next.rfind("ORA-00028", 0) == 0 || next.rfind("ORA-03113", 0) == 0) << next;
    EXPECT_NE(victim.Run("SELECT COUNT(*) FROM dual"), "");
    EXPECT_EQ(SidSerial(dba, "VZ_KILL_VICTIM"), "");
}

// DISCONNECT SESSION ... POST_TRANSACTION lets the transaction in progress
// end, commit or rollback, and then ends the session; a session without a
// transaction, and IMMEDIATE, end at once (the transaction is lost).
TEST(DbaKillSession, DisconnectPostTransactionEndsTheSessionWhenItsTransactionEnds)
{
    DbaSession dba;
    auto ended = [&](const std::string& user) { return WaitFor([&] { return SidSerial(dba, user); }, "", 5).empty(); };
    auto failed = [](const std::string& error) {
        return error.rfind("ORA-00028", 0) == 0 || error.rfind("ORA-03113", 0) == 0;
    };
    const struct {
        const char* user;
        bool in_transaction;
        const char* options;
        const char* end;  // how the transaction ends, nullptr when the session ends at once
        const char* rows;  // the rows of kept afterwards
    } cases[] = {
        {"VZ_DISCONNECT_COMMIT", true, "POST_TRANSACTION", "COMMIT", "2"},
        {"VZ_DISCONNECT_ROLLBACK", true, "POST_TRANSACTION", "ROLLBACK", "0"},
        {"VZ_DISCONNECT_IDLE", false, "POST_TRANSACTION", nullptr, "0"},
        {"VZ_DISCONNECT_NOW", true, "IMMEDIATE", nullptr, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        Client victim(c.user);
        ASSERT_TRUE(victim.ok());
        ASSERT_EQ(victim.Run("CREATE TABLE kept (n NUMBER)"), "");
        ASSERT_EQ(victim.Run("GRANT SELECT ON kept TO PUBLIC"), "");
        if (c.in_transaction) {
            ASSERT_EQ(victim.Run("INSERT INTO kept VALUES (1)"), "");
        }
        const std::string target = SidSerial(dba, c.user);
        ASSERT_NE(target.find(','), std::string::npos) << target;
        EXPECT_EQ(dba.Run("ALTER SYSTEM DISCONNECT SESSION '" + target + "' " + c.options), "");
        if (c.end) {
            // The transaction goes on until the session ends it.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(victim.Run("INSERT INTO kept VALUES (2)"), "");
            EXPECT_EQ(SidSerial(dba, c.user), target);
            EXPECT_EQ(victim.Run(c.end), "");
        }
        EXPECT_TRUE(ended(c.user));
        const std::string next = victim.Run("SELECT COUNT(*) FROM dual");
        EXPECT_TRUE(failed(next)) << next;
        EXPECT_EQ(dba.Rows(std::string("SELECT COUNT(*) FROM ") + c.user + ".kept"), c.rows);
    }
}

// How long a session has waited is counted on the clock, also by an
// observer whose transaction began before the wait did.
TEST(DbaSessionWaits, SecondsInWaitAreNeverNegative)
{
    Client idle("VZ_WAIT_IDLE");
    ASSERT_TRUE(idle.ok());
    ASSERT_EQ(idle.Run("CREATE TABLE t (n NUMBER)"), "");
    DbaSession dba;
    // The write keeps the observer's transaction open from here on.
    ASSERT_EQ(dba.Run("INSERT INTO vz_wait_idle.t VALUES (1)"), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_EQ(idle.Rows("SELECT COUNT(*) FROM dual"), "1");
    // Idle for well under a second: no observer sees more, nor less than 0.
    const std::string seconds = dba.Rows("SELECT w.seconds_in_wait, s.last_call_et FROM v$session_wait w, v$session s "
                                         "WHERE w.sid = s.sid AND s.username = 'VZ_WAIT_IDLE'");
    EXPECT_TRUE(seconds == "0|0" || seconds == "0|1" || seconds == "1|0" || seconds == "1|1") << seconds;
    EXPECT_EQ(dba.Run("ROLLBACK"), "");
}

// DBMS_SYSTEM on another session: only a DBA, only a session that is
// connected with that serial number, only what the sandbox can honour.
TEST(DbaSystemPackage, ActsOnlyOnAConnectedSessionForADba)
{
    Client target("VZ_SYSTEM_TARGET");
    ASSERT_TRUE(target.ok());
    DbaSession dba;
    const std::string pair = SidSerial(dba, "VZ_SYSTEM_TARGET");
    ASSERT_NE(pair.find(','), std::string::npos) << pair;
    const std::string sid = pair.substr(0, pair.find(','));
    const std::string serial = pair.substr(pair.find(',') + 1);
    const std::string wrongSerial = std::to_string((std::stol(serial) + 1) % 65536);
    const struct {
        std::string block;
        const char* error;  // the start of the error, "" for success
    } cases[] = {
        {"begin sys.dbms_system.set_ev(" + sid + ", " + wrongSerial + ", 10046, 8, ''); end;", "ORA-00030"},
        {"begin sys.dbms_system.set_bool_param_in_session(" + sid + ", " + wrongSerial + ", 'sql_trace', true); end;",
         "ORA-00030"},
        {"begin sys.dbms_system.set_ev(" + sid + ", " + serial + ", 10053, 1, ''); end;", "ORA-02194"},
        {"begin sys.dbms_system.set_int_param_in_session(" + sid + ", " + serial + ", 'sort_area_size', 1); end;",
         "ORA-02248"},
        {"begin sys.dbms_system.set_int_param_in_session(" + sid + ", " + serial + ", 'max_dump_file_size', 1); end;",
         ""},
        {"begin sys.dbms_system.set_bool_param_in_session(" + sid + ", " + serial + ", 'timed_statistics', false); "
         "end;",
         ""},
        {"begin sys.dbms_system.set_ev(" + sid + ", " + serial + ", 10046, 12, ''); end;", ""},
    };
    for (const auto& c : cases) {
        const std::string error = dba.Run(c.block);
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.block << ": " << error;
        if (!*c.error) {
            EXPECT_EQ(error, "") << c.block;
        }
    }
    // Not a DBA: refused, whoever the target is.
    EXPECT_NE(target.Run("begin sys.dbms_system.set_ev(" + sid + ", " + serial + ", 10046, 0, ''); end;"), "");

    // Level 0 stops the trace; one block of 512 bytes holds the header only,
    // then Oracle's notice.
    ASSERT_EQ(target.Rows("SELECT COUNT(*) FROM dual"), "1");
    ASSERT_EQ(dba.Run("begin sys.dbms_system.set_ev(" + sid + ", " + serial + ", 10046, 0, ''); end;"), "");
    const std::string dest = dba.Rows("SELECT value FROM v$parameter WHERE name = 'user_dump_dest'");
    std::ifstream file(dest + "/orcl_ora_" + sid + ".trc", std::ios::binary);
    ASSERT_TRUE(file.good()) << dest;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_LE(text.size(), 512u + 50u);
    EXPECT_EQ(text.substr(text.size() - 47), "*** DUMP FILE SIZE IS LIMITED TO 512 BYTES ***\n");
}

TEST(DbaJobs, QueueRunsDueJobsAsTheirOwnerAndKeepsTheirState)
{
    Client owner("VZ_JOB_OWNER");
    ASSERT_TRUE(owner.ok());
    ASSERT_EQ(owner.Run("CREATE TABLE job_log (who VARCHAR2(30), at DATE)"), "");
    // The job manager's submit block, with an every-minute interval.
    ASSERT_EQ(owner.Run("DECLARE v_jobnum NUMBER; BEGIN "
                        "SYS.DBMS_JOB.SUBMIT(v_jobnum, 'insert into job_log values (user, sysdate);', SYSDATE, "
                        "'sysdate+1/(24*60)'); END;"),
              "");
    std::string job = owner.Rows("SELECT job FROM user_jobs");
    ASSERT_FALSE(job.empty());
    // Uncommitted, the queue does not see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(owner.Rows("SELECT COUNT(*) FROM job_log"), "0");
    ASSERT_EQ(owner.Run("COMMIT"), "");

    EXPECT_EQ(WaitFor([&] { return owner.Rows("SELECT who FROM job_log"); }, "VZ_JOB_OWNER", 15), "VZ_JOB_OWNER");
    EXPECT_EQ(WaitFor([&] { return owner.Rows("SELECT COUNT(*) FROM user_jobs WHERE last_date IS NOT NULL"); }, "1", 5),
              "1");
    // The next run is a minute after the start of this one.
    EXPECT_EQ(owner.Rows("SELECT round((next_date - last_date) * 24 * 60) || ' ' || broken || ' ' || failures || ' ' "
                         "|| NVL(TO_CHAR(this_date), 'idle') FROM user_jobs"),
              "1 N 0 idle");

    // The job dialog's broken block: broken jobs wait for 1 January 4000.
    ASSERT_EQ(owner.Run("declare doa__boolean1 boolean := sys.diutil.int_to_bool(1); begin "
                        "sys.dbms_job.broken(" + job + ", broken => doa__boolean1, next_date => SYSDATE); end;"),
              "");
    EXPECT_EQ(owner.Rows("SELECT broken || ' ' || TO_CHAR(next_date, 'YYYY-MM-DD') FROM user_jobs"), "Y 4000-01-01");
    ASSERT_EQ(owner.Run("begin sys.dbms_job.interval(" + job + ", 'sysdate+1'); end;"), "");
    ASSERT_EQ(owner.Run("begin sys.dbms_job.what(" + job + ", 'null;'); end;"), "");
    EXPECT_EQ(owner.Rows("SELECT interval || ' ' || what FROM user_jobs"), "sysdate+1 null;");

    // Jobs belong to their owner: other users, even DBAs, cannot touch them.
    DbaSession dba;
    EXPECT_EQ(dba.Run("begin sys.dbms_job.remove(" + job + "); end;").rfind("ORA-23421", 0), 0u);
    EXPECT_EQ(dba.Rows("SELECT log_user || ' ' || priv_user || ' ' || schema_user FROM dba_jobs WHERE job = " + job),
              "VZ_JOB_OWNER VZ_JOB_OWNER VZ_JOB_OWNER");
    EXPECT_EQ(owner.Run("begin sys.dbms_job.remove(" + job + "); end;"), "");
    ASSERT_EQ(owner.Run("COMMIT"), "");
    EXPECT_EQ(owner.Rows("SELECT COUNT(*) FROM user_jobs"), "0");

    // Refusals Oracle documents.
    EXPECT_EQ(owner.Run("begin sys.dbms_job.remove(999999); end;").rfind("ORA-23421", 0), 0u);
    EXPECT_EQ(owner.Run("DECLARE j NUMBER; BEGIN SYS.DBMS_JOB.SUBMIT(j, 'null;', SYSDATE, 'sysdate-1'); END;")
                  .rfind("ORA-23420", 0),
              0u);
}

TEST(DbaJobs, FailingJobCountsFailuresAndRunRunsNowInTheSession)
{
    Client owner("VZ_JOB_FAILS");
    ASSERT_TRUE(owner.ok());
    ASSERT_EQ(owner.Run("CREATE TABLE t (n NUMBER)"), "");
    ASSERT_EQ(owner.Run("DECLARE j NUMBER; BEGIN "
                        "DBMS_JOB.SUBMIT(j, 'insert into missing_table values (1);', SYSDATE, 'sysdate+1'); END;"),
              "");
    ASSERT_EQ(owner.Run("COMMIT"), "");
    EXPECT_EQ(WaitFor([&] { return owner.Rows("SELECT failures || ' ' || broken FROM user_jobs"); }, "1 N", 15), "1 N");
    // Retried a minute later, not at once.
    EXPECT_EQ(owner.Rows("SELECT CASE WHEN next_date > SYSDATE THEN 'later' END FROM user_jobs"), "later");

    // A job that runs once: RUN does it in this session and the job is done.
    ASSERT_EQ(owner.Run("DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, 'insert into t values (42);', "
                        "SYSDATE + 1, NULL); DBMS_JOB.RUN(j); END;"),
              "");
    EXPECT_EQ(owner.Rows("SELECT n FROM t"), "42");
    EXPECT_EQ(owner.Rows("SELECT COUNT(*) FROM user_jobs WHERE what LIKE '%42%'"), "0");
    ASSERT_EQ(owner.Run("ROLLBACK"), "");
}

TEST(DbaViews, SessionStatementLocksAndParametersAreTheServersOwn)
{
    Client holder("VZ_LOCK_HOLDER");
    ASSERT_TRUE(holder.ok());
    ASSERT_EQ(holder.Run("CREATE TABLE locked_t (n NUMBER)"), "");
    ASSERT_EQ(holder.Run("INSERT INTO locked_t VALUES (1)"), "");
    ASSERT_EQ(holder.Run("COMMIT"), "");
    ASSERT_EQ(holder.Run("GRANT UPDATE, SELECT ON locked_t TO PUBLIC"), "");

    DbaSession dba;
    std::string sid = dba.Rows("SELECT sid FROM v$session WHERE username = 'VZ_LOCK_HOLDER'");
    // A row lock held and waited for.
    ASSERT_EQ(holder.Run("UPDATE locked_t SET n = 2"), "");
    Client waiter("VZ_LOCK_WAITER");
    ASSERT_TRUE(waiter.ok());
    std::string waited;
    std::thread blocked([&] { waited = waiter.Run("UPDATE vz_lock_holder.locked_t SET n = 3"); });
    EXPECT_EQ(WaitFor([&] { return dba.Rows("SELECT COUNT(*) FROM v$session WHERE username = 'VZ_LOCK_WAITER' "
                                            "AND blocking_session = " + sid); },
                      "1", 5),
              "1");
    std::string wsid = dba.Rows("SELECT sid FROM v$session WHERE username = 'VZ_LOCK_WAITER'");
    EXPECT_EQ(dba.Rows("SELECT type || ' ' || request FROM v$lock WHERE request > 0 AND sid = " + wsid), "TX 6");
    EXPECT_EQ(dba.Rows("SELECT DISTINCT type || ' ' || block FROM v$lock WHERE block = 1 AND sid = " + sid), "TX 1");
    EXPECT_EQ(dba.Rows("SELECT owner || '.' || object || ' ' || type FROM v$access WHERE sid = " + sid),
              "VZ_LOCK_HOLDER.LOCKED_T TABLE");
    // The session detail reads the running statement through its hash value,
    // before its first execution has ended.
    std::string hash = dba.Rows("select decode(sql_hash_value, 0, prev_hash_value, sql_hash_value) hash from v$session "
                                "WHERE sid = " + wsid);
    ASSERT_NE(hash, "0");
    std::string text = dba.Rows("SELECT SQL_TEXT FROM V$SQLTEXT_WITH_NEWLINES WHERE HASH_VALUE=TO_NUMBER('" + hash +
                                "') ORDER BY PIECE");
    std::string joined;
    for (char c : text)
        if (c != ';')
            joined += c;
    // As the waiter wrote it.
    EXPECT_EQ(joined, "UPDATE vz_lock_holder.locked_t SET n = 3") << text;
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$sqlarea WHERE hash_value = " + hash), "1");
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$open_cursor WHERE sid = " + wsid), "1");
    // The session filter "LOCK AND LOCK BY USER" finds both (other tests'
    // sessions may hold locks of their own meanwhile).
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$session s WHERE exists ( select null from v$lock l\n"
                       "where  l.sid=s.sid and (l.request!=0 or l.block=1)) "
                       "AND s.username IN ('VZ_LOCK_HOLDER', 'VZ_LOCK_WAITER')"),
              "2");
    ASSERT_EQ(holder.Run("ROLLBACK"), "");
    blocked.join();
    EXPECT_EQ(waited, "");
    ASSERT_EQ(waiter.Run("ROLLBACK"), "");

    // The trace dialog's server values.
    EXPECT_EQ(dba.Rows("select name, value from v$parameter\nwhere name in ('timed_statistics', 'timed_os_statistics', "
                       "'max_dump_file_size') ORDER BY name"),
              "max_dump_file_size|unlimited;timed_os_statistics|0;timed_statistics|TRUE");
    EXPECT_EQ(dba.Rows("SELECT value FROM v$parameter WHERE name = 'db_block_size'"), "8192");
    EXPECT_EQ(dba.Rows("SELECT name || ' ' || open_mode FROM v$database"), "ORCL READ WRITE");
    EXPECT_EQ(dba.Rows("SELECT status FROM v$instance"), "OPEN");
    // Every view the monitors read answers; figures the server does not
    // keep are NULL, never zero.
    for (const char* view : {"v$process", "v$session_wait", "v$session_event", "v$sess_io", "v$sesstat", "v$statname",
                             "v$sqlarea", "v$session_longops"})
        EXPECT_EQ(dba.Rows(std::string("SELECT COUNT(*) * 0 FROM ") + view), "0") << view;
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$process p, v$session s WHERE p.addr = s.paddr AND s.sid = " + sid), "1");
    // The client's operating system process, as the client tells it.
    EXPECT_EQ(dba.Rows("SELECT process || ' ' || program || ' ' || module FROM v$session WHERE sid = " + sid),
              std::to_string(::getpid()) + " vantrel vantrel");
    // Buffer counts are kept per session nowhere; disk reads and CPU time
    // are, by the session's own server process.
    EXPECT_EQ(dba.Rows("SELECT NVL(TO_CHAR(block_gets), 'unknown') || ' ' || NVL(TO_CHAR(consistent_gets), 'unknown') "
                       "|| ' ' || CASE WHEN physical_reads >= 0 THEN 'counted' END FROM v$sess_io WHERE sid = " + sid),
              "unknown unknown counted");
    EXPECT_EQ(dba.Rows("SELECT value FROM v$sesstat a, v$statname b WHERE a.statistic# = b.statistic# "
                       "AND b.name = 'logons current' AND a.sid = " + sid),
              "1");
    // Users without the DBA role see none of it.
    EXPECT_EQ(holder.Rows("SELECT COUNT(*) FROM v$sql").rfind("ORA-00942", 0), 0u);
}

// CPU used by this session counts the CPU time of the session's calls in
// hundredths of a second, and 'physical reads' the blocks it read from
// disk, the same figure V$SESS_IO shows; a busy call adds to the first.
TEST(DbaViews, SessionStatisticsCountCpuAndDiskReads)
{
    Client busy("VZ_STATS_BUSY");
    ASSERT_TRUE(busy.ok());
    DbaSession dba;
    const std::string sid = dba.Rows("SELECT sid FROM v$session WHERE username = 'VZ_STATS_BUSY'");
    auto stat = [&](const std::string& name) {
        return dba.Rows("SELECT value FROM v$sesstat a, v$statname b WHERE a.statistic# = b.statistic# AND b.name = '" +
                        name + "' AND a.sid = " + sid);
    };
    const std::string before = stat("CPU used by this session");
    ASSERT_FALSE(before.empty());
    ASSERT_NE(before, "<null>");
    ASSERT_EQ(busy.Run("DECLARE x NUMBER := 0; BEGIN FOR i IN 1 .. 3000000 LOOP x := x + MOD(i, 7); END LOOP; END;"),
              "");
    const std::string after = stat("CPU used by this session");
    EXPECT_GE(std::stol(after) - std::stol(before), 20) << before << " -> " << after;
    const std::string reads = stat("physical reads");
    ASSERT_NE(reads, "<null>");
    EXPECT_GE(std::stol(reads), 0);
    EXPECT_EQ(dba.Rows("SELECT physical_reads FROM v$sess_io WHERE sid = " + sid), reads);
    // Figures of a session that is gone are gone with it.
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$sesstat WHERE sid = -1"), "0");
}

// A text as a literal of Oracle SQL.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The cursor cache shows each statement as the user wrote it, named by that
// text as Oracle names cursors: texts differing in case or literals are
// cursors of their own, one text run again is one cursor; no text names a
// password; V$SESSION, V$SQLTEXT_WITH_NEWLINES and V$SQL_PLAN find the
// cursor through its SQL_ID, HASH_VALUE and ADDRESS.
TEST(DbaSqlTexts, CursorsAreTheTextsTheUserSent)
{
    Client user("VZ_SQL_TEXTS");
    ASSERT_TRUE(user.ok());
    DbaSession dba;
    // Comment ends, percent escapes and quotes in the text.
    const std::string create = "CREATE TABLE texts_t (n NUMBER, s VARCHAR2(40))";
    const std::string insert = "insert into texts_t values (1, 'a*/b /* c %2A %25')";
    const std::string query = "SELECT n FROM texts_t WHERE s = 'a*/b /* c %2A %25' /* the row */";
    const std::string lower = "select n from texts_t where s = 'none'";
    const std::string block = "BEGIN\n  UPDATE texts_t SET n = n + 1;\nEND;";
    ASSERT_EQ(user.Run(create), "");
    ASSERT_EQ(user.Run(insert), "");
    ASSERT_EQ(user.Rows(query), "1");
    ASSERT_EQ(user.Run(block), "");
    ASSERT_EQ(user.Rows(query), "2");
    ASSERT_EQ(user.Rows(lower), "");
    const struct {
        std::string text;
        const char* executions_and_command;
    } cursors[] = {
        {create, "1 1"}, {insert, "1 2"}, {query, "2 3"}, {lower, "1 3"}, {block, "1 47"},
    };
    for (const auto& c : cursors)
        EXPECT_EQ(dba.Rows("SELECT executions || ' ' || command_type FROM v$sql WHERE parsing_schema_name = "
                           "'VZ_SQL_TEXTS' AND sql_fulltext = " + Quoted(c.text) + " AND sql_text = " +
                           Quoted(c.text)),
                  c.executions_and_command)
            << c.text;

    // The client layer's steps around them are none of the user's.
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$sql WHERE parsing_schema_name = 'VZ_SQL_TEXTS' AND (sql_text LIKE "
                       "'FETCH %' OR sql_text LIKE 'CLOSE %' OR sql_text LIKE '%SAVEPOINT%' OR sql_text = 'BEGIN')"),
              "0");

    // The session's last statement is the query's cursor, found by its names.
    const std::string names = dba.Rows("SELECT prev_sql_id || ' ' || prev_hash_value || ' ' || prev_sql_addr "
                                       "FROM v$session WHERE username = 'VZ_SQL_TEXTS'");
    EXPECT_EQ(dba.Rows("SELECT sql_id || ' ' || hash_value || ' ' || address FROM v$sql WHERE sql_fulltext = " +
                       Quoted(lower)),
              names);
    const std::string id = names.substr(0, names.find(' '));
    EXPECT_EQ(dba.Rows("SELECT CASE WHEN COUNT(*) > 0 THEN 'planned' END FROM v$sql_plan WHERE sql_id = '" + id + "'"),
              "planned");

    // A long text: the first 1000 characters, and pieces of 64 in order.
    std::string longer = "SELECT n";
    for (int k = 0; longer.size() < 1500; ++k)
        longer += "\n     , n + " + std::to_string(k) + " AS c" + std::to_string(k);
    longer += "\n  FROM texts_t";
    ASSERT_EQ(user.Rows(longer), "2");
    const std::string hash = dba.Rows("SELECT hash_value FROM v$sql WHERE sql_fulltext = " + Quoted(longer));
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(dba.Rows("SELECT sql_text FROM v$sql WHERE hash_value = " + hash), longer.substr(0, 1000));
    const std::string pieces = dba.Rows("SELECT piece || '=' || sql_text FROM v$sqltext_with_newlines "
                                        "WHERE hash_value = " + hash + " ORDER BY piece");
    std::string want;
    for (size_t at = 0, piece = 0; at < longer.size(); at += 64, ++piece)
        want += (piece ? ";" : "") + std::to_string(piece) + "=" + longer.substr(at, 64);
    EXPECT_EQ(pieces, want);

    // Errors point into the text the user wrote.
    const struct {
        std::string sql;
        unsigned offset;
    } errors[] = {
        {"SELECT nosuch FROM texts_t", 7},
        {"SELECT n FROM texts_t WHERE", 27},
    };
    for (const auto& e : errors) {
        OCI_Statement* st = OCI_StatementCreate(user.con());
        EXPECT_FALSE(OCI_ExecuteStmt(st, ocilib::Widen(e.sql).c_str())) << e.sql;
        EXPECT_EQ(OCI_GetSqlErrorPos(st), e.offset) << e.sql;
        OCI_StatementFree(st);
    }

    // A statement naming a password never shows, nor does its password.
    ASSERT_EQ(user.Run("ALTER USER vz_sql_texts IDENTIFIED BY Secret_pw9 REPLACE pw"), "");
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$sql WHERE upper(sql_fulltext) LIKE '%SECRET_PW9%' "
                       "OR upper(sql_fulltext) LIKE '%IDENTIFIED%'"),
              "0");
}

// A session in a PL/SQL call names that call as its statement, as one in a
// long query names the query: the session browser's Current Statement reads
// its text through the hash value, and the other names point at it too.
TEST(DbaSqlTexts, ASessionInACallNamesTheCall)
{
    Client user("VZ_IN_CALL");
    ASSERT_TRUE(user.ok());
    ASSERT_EQ(user.Run("CREATE PROCEDURE nap (s NUMBER) IS BEGIN dbms_lock.sleep(s); END;"), "");
    DbaSession dba;
    const std::string sid = dba.Rows("SELECT sid FROM v$session WHERE username = 'VZ_IN_CALL'");
    ASSERT_FALSE(sid.empty());
    for (const std::string call : {"BEGIN dbms_lock.sleep(2); END;", "BEGIN\n  nap(2);\nEND;",
                                   "DECLARE\n  n NUMBER := 2;\nBEGIN\n  dbms_lock.sleep(n);\nEND;"}) {
        SCOPED_TRACE(call);
        ASSERT_EQ(user.Rows("SELECT 'before' FROM dual"), "before");
        std::string error = "unrun";
        std::thread running([&] { error = user.Run(call); });
        const std::string text = WaitFor(
            [&] {
                const std::string hash = dba.Rows("select decode(sql_hash_value, 0, prev_hash_value, sql_hash_value) "
                                                  "hash from v$session WHERE sid = " + sid);
                return dba.Rows("SELECT SQL_TEXT FROM V$SQLTEXT_WITH_NEWLINES WHERE HASH_VALUE=TO_NUMBER('" + hash +
                                "') ORDER BY PIECE");
            },
            call, 5);
        EXPECT_EQ(text, call);  // one piece
        EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM v$session s, v$sql q WHERE s.sid = " + sid +
                           " AND q.sql_id = s.sql_id AND q.address = s.sql_address AND q.hash_value = s.sql_hash_value "
                           "AND q.sql_fulltext = " + Quoted(call)),
                  "1");
        running.join();
        EXPECT_EQ(error, "");
    }
}

TEST(DbaStorage, TablespacesGrowWithTheirSegments)
{
    Client owner("VZ_STORAGE_FILL");
    ASSERT_TRUE(owner.ok());
    ASSERT_EQ(owner.Run("CREATE TABLE big_t (n NUMBER, s VARCHAR2(400))"), "");
    DbaSession dba;
    // The storage monitor's "Space Usage" view, as Oracle's DBA_DATA_FILES
    // and DBA_FREE_SPACE make it; TEMP has temp files, not data files.
    const std::string usage = "SELECT TABLESPACE_NAME, SUM(f.bytes - NVL(s.free, 0)) FROM SYS.DBA_DATA_FILES f, "
                              "(SELECT FILE_ID, SUM(BYTES) free FROM SYS.DBA_FREE_SPACE GROUP BY FILE_ID) s "
                              "WHERE f.file_id = s.file_id (+) AND TABLESPACE_NAME = 'USERS' GROUP BY TABLESPACE_NAME";
    EXPECT_EQ(dba.Rows("SELECT tablespace_name FROM dba_data_files ORDER BY file_id"), "SYSTEM;SYSAUX;UNDOTBS1;USERS");
    // Free space and used space add up to the file, less its header.
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM dba_data_files f WHERE f.bytes - 65536 < "
                       "NVL((SELECT SUM(bytes) FROM dba_free_space s WHERE s.file_id = f.file_id), 0)"),
              "0");
    std::string before = dba.Rows(usage);
    std::string seg_before = dba.Rows("SELECT bytes FROM dba_segments WHERE owner = 'VZ_STORAGE_FILL'");
    ASSERT_EQ(owner.Run("INSERT INTO big_t SELECT LEVEL, RPAD('x', 400, 'x') FROM dual CONNECT BY LEVEL <= 20000"), "");
    ASSERT_EQ(owner.Run("COMMIT"), "");
    std::string after = dba.Rows(usage);
    std::string seg_after = dba.Rows("SELECT bytes FROM dba_segments WHERE owner = 'VZ_STORAGE_FILL'");
    auto bytes = [](const std::string& row) { return std::stod(row.substr(row.find('|') + 1)); };
    ASSERT_NE(before.find('|'), std::string::npos) << before;
    EXPECT_GT(bytes(after) - bytes(before), 8e6) << before << " -> " << after;
    EXPECT_GT(std::stod(seg_after), std::stod(seg_before) + 8e6);
    EXPECT_EQ(dba.Rows("SELECT COUNT(*) FROM dba_segments WHERE owner = 'VZ_STORAGE_FILL' AND tablespace_name = 'USERS'"),
              "1");
}

}  // namespace
