// Accounts as Oracle documents them: CREATE / ALTER USER clauses read back
// through DBA_USERS and DBA_TS_QUOTAS, roles and system privileges through
// DBA_ROLES, DBA_ROLE_PRIVS and DBA_SYS_PRIVS, locked accounts, database
// links that reach the server, and queues of SYS.DBMS_AQADM.
#include <gtest/gtest.h>

#include <string>

#include "db_session.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

// The session is a function-local static, so the first call logs in and the later calls in the
// process share that one login. Tests here look up SYSTEM through this function rather than
// opening their own session, and whatever they create as SYSTEM stays in the database for the next
// run unless a statement drops it.
sbtest::Session& System()
{
    static sbtest::Session session("SYSTEM", sandbox::test::SystemPassword());
    return session;
}

// The result of the drop is ignored on purpose: on a database where the user was never made, the
// statement fails and the test should still go on. CASCADE is needed because Oracle refuses to
// drop a user who still owns objects. The name goes in unquoted, so it is folded to upper case.
void Drop(const std::string& user)
{
    System().Run("DROP USER " + user + " CASCADE");
}

}  // namespace

TEST(SandboxAccounts, UserClausesReadBackThroughTheDbaViews)
{
    Drop("VZ_ACC_U1");
    // A role belongs to no user, so dropping the account leaves it in place. Without this line a
    // second run would fail at CREATE ROLE below with ORA-01921.
    System().Run("DROP ROLE VZ_ACC_R1");
    ASSERT_EQ(System().Run("CREATE USER VZ_ACC_U1 IDENTIFIED BY \"two words\" DEFAULT TABLESPACE USERS "
                           "TEMPORARY TABLESPACE TEMP QUOTA 100K ON USERS QUOTA UNLIMITED ON SYSAUX "
                           "PROFILE MONITORING_PROFILE ACCOUNT UNLOCK")
                  .error.code,
              0);
    // Rows() gives the result as one string, with columns joined by '|', rows by ';' and a null
    // written as <null>. The password column has to read as null even though a password was just
    // set.
    EXPECT_EQ(System().Rows("SELECT account_status, default_tablespace, temporary_tablespace, profile, password "
                            "FROM dba_users WHERE username = 'VZ_ACC_U1'"),
              "OPEN|USERS|TEMP|MONITORING_PROFILE|<null>");
    // Quotas are kept in bytes: 100K is 100 * 1024 = 102400, while UNLIMITED reads back as -1. The
    // ORDER BY is needed since two rows are compared as one string.
    EXPECT_EQ(System().Rows("SELECT tablespace_name, max_bytes FROM dba_ts_quotas WHERE username = 'VZ_ACC_U1' "
                            "ORDER BY 1"),
              "SYSAUX|-1;USERS|102400");
    ASSERT_EQ(System().Run("CREATE ROLE VZ_ACC_R1").error.code, 0);
    EXPECT_EQ(System().Rows("SELECT role FROM dba_roles WHERE role = 'VZ_ACC_R1'"), "VZ_ACC_R1");
    // Roles and system privileges are mixed in one GRANT, and each must end up in its own view.
    // CONNECT also carries the right to log in, which the sessions opened below depend on.
    ASSERT_EQ(System().Run("GRANT CONNECT, VZ_ACC_R1, CREATE TABLE, UNLIMITED TABLESPACE TO VZ_ACC_U1").error.code,
              0);
    // No DEFAULT ROLE clause has been given yet, so both granted roles count as default roles.
    EXPECT_EQ(System().Rows("SELECT granted_role, default_role FROM dba_role_privs WHERE grantee = 'VZ_ACC_U1' "
                            "ORDER BY 1"),
              "CONNECT|YES;VZ_ACC_R1|YES");
    // The quoted password, blank and case included, is the login's.
    EXPECT_TRUE(sbtest::Session("VZ_ACC_U1", "two words").ok());
    // The same words in another case must be refused with ORA-01017, which shows that the quoted
    // password was not folded to upper case.
    EXPECT_EQ(sbtest::Session("VZ_ACC_U1", "TWO WORDS").login_error().code, 1017);
    // Only privileges granted directly are listed. What the user holds through CONNECT must not
    // appear here.
    EXPECT_EQ(System().Rows("SELECT privilege FROM dba_sys_privs WHERE grantee = 'VZ_ACC_U1' ORDER BY 1"),
              "CREATE TABLE;UNLIMITED TABLESPACE");
    // ALL EXCEPT changes only the default flag: the role stays granted, so its row remains and
    // turns from YES to NO.
    ASSERT_EQ(System().Run("ALTER USER VZ_ACC_U1 DEFAULT ROLE ALL EXCEPT VZ_ACC_R1").error.code, 0);
    EXPECT_EQ(System().Rows("SELECT granted_role, default_role FROM dba_role_privs WHERE grantee = 'VZ_ACC_U1' "
                            "ORDER BY 1"),
              "CONNECT|YES;VZ_ACC_R1|NO");
    // The line breaks between the clauses and after the last one are part of the test. A quota of
    // zero removes the USERS row instead of leaving one with 0, and 5M becomes 5 * 1024 * 1024 =
    // 5242880, so a single row is left and no ORDER BY is needed.
    ASSERT_EQ(System().Run("ALTER USER VZ_ACC_U1\nQUOTA 0K ON USERS\nQUOTA 5M ON SYSAUX\n").error.code, 0);
    EXPECT_EQ(System().Rows("SELECT tablespace_name, max_bytes FROM dba_ts_quotas WHERE username = 'VZ_ACC_U1'"),
              "SYSAUX|5242880");
    // One REVOKE takes back a role and a system privilege together. The counts below then find
    // CONNECT as the one role left and UNLIMITED TABLESPACE as the one privilege. The role itself
    // still exists, and the error cases rely on that.
    ASSERT_EQ(System().Run("REVOKE VZ_ACC_R1, CREATE TABLE FROM VZ_ACC_U1").error.code, 0);
    EXPECT_EQ(System().Rows("SELECT count(*) FROM dba_role_privs WHERE grantee = 'VZ_ACC_U1'"), "1");
    EXPECT_EQ(System().Rows("SELECT privilege FROM dba_sys_privs WHERE grantee = 'VZ_ACC_U1'"),
              "UNLIMITED TABLESPACE");

    // Errors Oracle documents for these clauses.
    struct Case {
        const char* sql;
        // The number of the ORA error without its leading zeros, so 959 stands for ORA-00959.
        int code;
    } cases[] = {
        {"ALTER USER VZ_ACC_U1 DEFAULT TABLESPACE NOSUCH", 959},
        {"ALTER USER VZ_ACC_U1 TEMPORARY TABLESPACE USERS", 12911},
        {"ALTER USER VZ_ACC_U1 PROFILE NOSUCH", 2380},
        {"ALTER USER VZ_ACC_U1 DEFAULT ROLE VZ_ACC_R1", 1955},
        {"GRANT CREATE NOTHING TO VZ_ACC_U1", 990},
        {"GRANT NOSUCHROLE TO VZ_ACC_U1", 1919},
        {"GRANT CONNECT TO NOSUCHUSER", 1917},
        {"CREATE ROLE VZ_ACC_R1", 1921},
        {"ALTER USER VZ_ACC_U1 QUOTA lots ON USERS", 922},
    };
    // These cases lean on the state reached above. DEFAULT ROLE VZ_ACC_R1 gives 1955 because the
    // role was revoked from the user, and CREATE ROLE VZ_ACC_R1 gives 1921 because the role was
    // not dropped. Moving the loop before the REVOKE would change the first of these.
    for (const Case& c : cases)
        EXPECT_EQ(System().Run(c.sql).error.code, c.code) << c.sql;
}

TEST(SandboxAccounts, LockedAndExpiredAccountsRefuseTheLogin)
{
    Drop("VZ_ACC_U2");
    ASSERT_EQ(System().Run("CREATE USER VZ_ACC_U2 IDENTIFIED BY pw2 ACCOUNT LOCK").error.code, 0);
    ASSERT_EQ(System().Run("GRANT CONNECT TO VZ_ACC_U2").error.code, 0);
    EXPECT_EQ(System().Rows("SELECT account_status FROM dba_users WHERE username = 'VZ_ACC_U2'"), "LOCKED");
    // The two logins differ only in the password. The right one learns that the account is locked,
    // ORA-28000, while a wrong one gets the plain ORA-01017, so the lock shows only to someone who
    // knows the password.
    EXPECT_EQ(sbtest::Session("VZ_ACC_U2", "pw2").login_error().code, 28000);
    EXPECT_EQ(sbtest::Session("VZ_ACC_U2", "wrong").login_error().code, 1017);
    // Expiry and lock are separate states. Expiring the password must not release the lock, so the
    // status names both.
    ASSERT_EQ(System().Run("ALTER USER VZ_ACC_U2 PASSWORD EXPIRE").error.code, 0);
    EXPECT_EQ(System().Rows("SELECT account_status FROM dba_users WHERE username = 'VZ_ACC_U2'"),
              "EXPIRED & LOCKED");
    // Unlocking clears only the lock, so the same password now meets the expiry, ORA-28001.
    ASSERT_EQ(System().Run("ALTER USER VZ_ACC_U2 ACCOUNT UNLOCK").error.code, 0);
    EXPECT_EQ(sbtest::Session("VZ_ACC_U2", "pw2").login_error().code, 28001);
    // Setting a new password ends the expiry as well, and the login that follows succeeds with no
    // further ALTER.
    ASSERT_EQ(System().Run("ALTER USER VZ_ACC_U2 IDENTIFIED BY pw3").error.code, 0);
    EXPECT_TRUE(sbtest::Session("VZ_ACC_U2", "pw3").ok());
    EXPECT_EQ(System().Rows("SELECT count(*) FROM sys.system_privilege_map WHERE name = 'CREATE SESSION'"), "1");
    // A profile has one row for each resource it limits, so the test asks only that DEFAULT has
    // rows and does not fix their number.
    EXPECT_NE(System().Rows("SELECT count(*) FROM dba_profiles WHERE profile = 'DEFAULT'"), "0");
}

TEST(SandboxAccounts, DatabaseLinksReachTheServerTheyName)
{
    const std::string pw = sbtest::FreshUser("VZ_ACC_LINK");
    // The link below is created by the user itself, which needs this privilege on top of what
    // FreshUser gives.
    ASSERT_EQ(System().Run("GRANT CREATE DATABASE LINK TO VZ_ACC_LINK").error.code, 0);
    sbtest::Session user("VZ_ACC_LINK", pw);
    ASSERT_TRUE(user.ok());
    // The link points back at the server the tests already run on, so no second database is
    // needed, yet the statements still go through a remote login.
    const std::string target = sandbox::test::ConnectString();
    ASSERT_EQ(user.Run("CREATE DATABASE LINK SCOTT_LINK CONNECT TO scott IDENTIFIED BY \"" +
                       sandbox::test::ScottPassword() + "\" USING '" + target + "'")
                  .error.code,
              0);
    // The user name was written unquoted and reads back in upper case, while the host is a string
    // literal and must come back exactly as given.
    EXPECT_EQ(user.Rows("SELECT username, host FROM user_db_links"), "SCOTT|" + target);
    // An unqualified table name after a link is looked up in the schema of the remote login, here
    // SCOTT, and not in that of VZ_ACC_LINK. The next two queries add a schema name and write the
    // link in either case.
    EXPECT_EQ(user.Rows("select count(*) from emp@scott_link"), "14");
    EXPECT_EQ(user.Rows("select ename from scott.emp@SCOTT_LINK where empno = 7839"), "KING");
    EXPECT_EQ(user.Rows("select count(*) from sys.all_users@scott_link where username = 'SCOTT'"), "1");
    // A missing table behind a working link is ORA-00942, while a missing link is ORA-02019. The
    // two must not be confused.
    EXPECT_EQ(user.Run("select * from nosuch@scott_link").error.code, 942);
    EXPECT_EQ(user.Run("select * from emp@nosuch_link").error.code, 2019);
    // A wrong password is the remote login's error.
    ASSERT_EQ(user.Run("CREATE DATABASE LINK BAD_LINK CONNECT TO scott IDENTIFIED BY wrong USING '" + target + "'")
                  .error.code,
              0);
    // Creating BAD_LINK succeeded because CREATE DATABASE LINK does not try the login. The bad
    // password only comes to light when the link is first used.
    EXPECT_EQ(user.Run("select count(*) from dept@bad_link").error.code, 1017);
    ASSERT_EQ(user.Run("DROP DATABASE LINK SCOTT_LINK").error.code, 0);
    // The link was used successfully before the drop, so this also checks that no connection kept
    // from those queries answers for it.
    EXPECT_EQ(user.Run("select count(*) from emp@scott_link").error.code, 2019);
}

TEST(SandboxAccounts, QueuesOfDbmsAqadmAreKept)
{
    // Through the client layer, which runs PL/SQL blocks.
    plsqltest::Client user("VZ_ACC_AQ");
    ASSERT_TRUE(user.ok());
    // Run() of this client returns the error text, and an empty string means success. That differs
    // from sbtest::Session, whose Run() returns a result holding an error code.
    ASSERT_EQ(user.Run("begin sys.dbms_aqadm.create_queue_table(queue_table => 'QT1', "
                       "queue_payload_type => 'RAW'); end;"),
              "");
    ASSERT_EQ(user.Run("begin sys.dbms_aqadm.create_queue(queue_name => 'Q1', queue_table => 'QT1', "
                       "max_retries => 3, comment => 'first'); sys.dbms_aqadm.start_queue('Q1'); end;"),
              "");
    // This client separates rows with '|', so the columns are joined with commas inside the query.
    // The queue table brings its own exception queue, AQ$_QT1_E, which nobody created by name and
    // which is not started. For Q1, the delay and retention that were not passed read as 0.
    EXPECT_EQ(user.Rows("SELECT name || ',' || queue_table || ',' || queue_type || ',' || max_retries || ',' || "
                        "retry_delay || ',' || retention || ',' || user_comment || ',' || trim(enqueue_enabled) "
                        "FROM all_queues WHERE owner = 'VZ_ACC_AQ' ORDER BY name"),
              "AQ$_QT1_E,QT1,EXCEPTION_QUEUE,0,0,0,exception queue,NO|Q1,QT1,NORMAL_QUEUE,3,0,0,first,YES");
    // The queue is named with its schema here and without it elsewhere. Only retry_delay is
    // passed, so max_retries must keep its 3.
    ASSERT_EQ(user.Run("begin sys.dbms_aqadm.alter_queue(queue_name => 'VZ_ACC_AQ.Q1', retry_delay => 60); end;"),
              "");
    EXPECT_EQ(user.Rows("SELECT max_retries || ',' || retry_delay FROM user_queues WHERE name = 'Q1'"), "3,60");
    EXPECT_NE(user.Run("begin sys.dbms_aqadm.alter_queue(queue_name => 'NOSUCH', max_retries => 1); end;")
                  .find("ORA-24010"),
              std::string::npos);
    EXPECT_NE(user.Run("begin sys.dbms_aqadm.create_queue(queue_name => 'Q2', queue_table => 'NOSUCH'); end;")
                  .find("ORA-24002"),
              std::string::npos);
}

// A queue is stopped before it is dropped, its table goes once its queues
// have, and its privileges show it to the grantee.
TEST(SandboxAccounts, QueuesStopDropAndGrantTheirPrivileges)
{
    plsqltest::Client owner("VZ_ACC_AQO");
    plsqltest::Client grantee("VZ_ACC_AQG");
    ASSERT_TRUE(owner.ok() && grantee.ok());
    ASSERT_EQ(owner.Run("begin sys.dbms_aqadm.create_queue_table(queue_table => 'QT', queue_payload_type => 'RAW'); "
                        "sys.dbms_aqadm.create_queue(queue_name => 'Q', queue_table => 'QT'); "
                        "sys.dbms_aqadm.start_queue(queue_name => 'Q'); end;"),
              "");
    const std::string seen = "SELECT count(*) FROM all_queues WHERE owner = 'VZ_ACC_AQO' AND name = 'Q'";
    // The reading before the grant, without which the count of 1 further down would prove nothing.
    EXPECT_EQ(grantee.Rows(seen), "0");
    // As the grant writer spells the call.
    ASSERT_EQ(owner.Run("begin Dbms_Aqadm.Grant_Queue_Privilege('enqueue', 'VZ_ACC_AQO.Q','VZ_ACC_AQG', FALSE); "
                        "sys.dbms_aqadm.grant_queue_privilege(privilege => 'DEQUEUE', queue_name => 'Q', "
                        "grantee => 'VZ_ACC_AQG', grant_option => TRUE); end;"),
              "");
    // The grantee reads through a session of its own, so the grants have to be committed before it
    // can see them. The revoke below is committed for the same reason.
    ASSERT_EQ(owner.Run("COMMIT"), "");
    EXPECT_EQ(grantee.Rows(seen), "1");
    // The privilege was passed once in lower case and once in upper case, and both read back in
    // upper case. The grant option FALSE becomes NO and TRUE becomes YES.
    EXPECT_EQ(owner.Rows("SELECT privilege || ',' || grantable FROM all_tab_privs WHERE table_name = 'Q' "
                         "AND table_schema = 'VZ_ACC_AQO' ORDER BY 1"),
              "DEQUEUE,YES|ENQUEUE,NO");
    EXPECT_NE(owner.Run("begin sys.dbms_aqadm.grant_queue_privilege('BROWSE', 'Q', 'VZ_ACC_AQG'); end;")
                  .find("ORA-00990"),
              std::string::npos);
    EXPECT_NE(owner.Run("begin sys.dbms_aqadm.drop_queue('Q'); end;").find("ORA-24011"), std::string::npos)
        << "a started queue is stopped first";
    // Called with the queue name alone, stop_queue ends both enqueue and dequeue, as the next
    // query confirms.
    ASSERT_EQ(owner.Run("begin sys.dbms_aqadm.stop_queue('Q'); end;"), "");
    EXPECT_EQ(owner.Rows("SELECT trim(enqueue_enabled) || ',' || trim(dequeue_enabled) FROM user_queues "
                         "WHERE name = 'Q'"),
              "NO,NO");
    EXPECT_NE(owner.Run("begin sys.dbms_aqadm.drop_queue_table('QT'); end;").find("ORA-24012"), std::string::npos)
        << "a queue is still in it";
    // ALL takes back ENQUEUE and DEQUEUE in one call. With neither left, the queue disappears from
    // the grantee's ALL_QUEUES.
    ASSERT_EQ(owner.Run("begin sys.dbms_aqadm.revoke_queue_privilege('ALL', 'Q', 'VZ_ACC_AQG'); end;"), "");
    ASSERT_EQ(owner.Run("COMMIT"), "");
    EXPECT_EQ(grantee.Rows(seen), "0");
    ASSERT_EQ(owner.Run("begin sys.dbms_aqadm.drop_queue('Q'); sys.dbms_aqadm.drop_queue_table('QT'); end;"), "");
    EXPECT_EQ(owner.Rows("SELECT count(*) FROM user_queues"), "0");
    EXPECT_EQ(owner.Rows("SELECT count(*) FROM user_queue_tables"), "0");
    // FORCE takes the queues with the table.
    ASSERT_EQ(owner.Run("begin sys.dbms_aqadm.create_queue_table('QT2', 'RAW'); "
                        "sys.dbms_aqadm.create_queue('Q2', 'QT2'); "
                        "sys.dbms_aqadm.drop_queue_table(queue_table => 'QT2', force => TRUE); end;"),
              "");
    EXPECT_EQ(owner.Rows("SELECT count(*) FROM user_queues"), "0");
}

TEST(SandboxAccounts, SequenceOptionsAndPublicSynonymsReadBack)
{
    const std::string pw = sbtest::FreshUser("VZ_ACC_SEQ");
    sbtest::Session user("VZ_ACC_SEQ", pw);
    ASSERT_TRUE(user.ok());
    ASSERT_EQ(user.Run("CREATE SEQUENCE S1 START WITH 5 INCREMENT BY 2 MAXVALUE 9 CACHE 2 CYCLE ORDER ").error.code, 0);
    // MINVALUE was not given and reads as 1. A cycle runs through 1, 3, 5, 7 and 9, so a cache of
    // 2 fits within it, as Oracle demands of a cycling sequence.
    EXPECT_EQ(user.Rows("SELECT min_value, max_value, increment_by, cycle_flag, cache_size FROM user_sequences"),
              "1|9|2|Y|2");
    // The first value is that of START WITH, not the minimum.
    EXPECT_EQ(user.Rows("SELECT s1.nextval FROM dual"), "5");
    ASSERT_EQ(user.Run("ALTER SEQUENCE S1 NOCACHE NOCYCLE NOORDER ").error.code, 0);
    // NOCACHE is shown as a cache size of 0.
    EXPECT_EQ(user.Rows("SELECT cycle_flag, cache_size FROM user_sequences"), "N|0");

    Drop("VZ_ACC_SYN");
    sbtest::FreshUser("VZ_ACC_SYN");
    ASSERT_EQ(System().Run("CREATE PUBLIC SYNONYM VZ_ACC_EMP FOR SCOTT.EMP").error.code, 0);
    sbtest::Session scott;
    ASSERT_EQ(scott.Run("GRANT SELECT ON EMP TO VZ_ACC_SYN").error.code, 0);
    // The password is spelled out here rather than taken from FreshUser's return value, so this
    // line must change if FreshUser builds its passwords differently.
    sbtest::Session other("VZ_ACC_SYN", "pw_VZ_ACC_SYN");
    EXPECT_EQ(other.Rows("SELECT count(*) FROM vz_acc_emp"), "14");
    // A public synonym lends a name and no rights. This user resolves the same name but was never
    // granted EMP, so it gets ORA-00942.
    EXPECT_EQ(user.Run("SELECT count(*) FROM vz_acc_emp").error.code, 942);
    EXPECT_EQ(System().Rows("SELECT table_owner, table_name FROM all_synonyms WHERE owner = 'PUBLIC' "
                            "AND synonym_name = 'VZ_ACC_EMP'"),
              "SCOTT|EMP");
    // No account owns a public synonym, so dropping the test users would not remove it and the
    // next run's CREATE would fail.
    System().Run("DROP PUBLIC SYNONYM VZ_ACC_EMP");
    // SCOTT's sample data is shared: its grants are as they were.
    EXPECT_EQ(scott.Run("REVOKE SELECT ON EMP FROM VZ_ACC_SYN").error.code, 0);
}

TEST(SandboxAccounts, RemoteSynonymsReadThroughTheirLink)
{
    const std::string pw = sbtest::FreshUser("VZ_ACC_RSYN");
    sbtest::Session user("VZ_ACC_RSYN", pw);
    ASSERT_TRUE(user.ok());
    ASSERT_EQ(user.Run("CREATE DATABASE LINK SL CONNECT TO scott IDENTIFIED BY \"" + sandbox::test::ScottPassword() +
                       "\" USING '" + sandbox::test::ConnectString() + "'")
                  .error.code,
              0);
    // The message is compared instead of the code, so a failure prints Oracle's own text.
    ASSERT_EQ(user.Run("CREATE SYNONYM REMOTE_DEPT FOR scott.dept@sl").error.message, "");
    EXPECT_EQ(user.Rows("SELECT count(*) FROM remote_dept"), "4");
    // The link is stored in a column apart from the table name, and all three parts are folded to
    // upper case.
    EXPECT_EQ(user.Rows("SELECT table_owner, table_name, db_link FROM user_synonyms"), "SCOTT|DEPT|SL");
    // The link is looked up when the synonym is created, so the mistake shows here and not at the
    // first query.
    EXPECT_EQ(user.Run("CREATE SYNONYM NOWHERE FOR scott.dept@no_link").error.code, 2019);
    EXPECT_EQ(user.Run("DROP SYNONYM REMOTE_DEPT").error.code, 0);
}
