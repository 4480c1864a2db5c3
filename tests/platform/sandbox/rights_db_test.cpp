// What the accounts may do on the server: SYSTEM has a DBA's rights and no
// more; no account reaches the server's files, programs or superuser.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <string>
#include <thread>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace {

// The SQLSTATE of a raw server statement, "" when it succeeded.
std::string StateOf(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    ExecStatusType st = PQresultStatus(r);
    std::string state;
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        state = code && *code ? code : "?";
    }
    PQclear(r);
    return state;
}

std::string Scalar(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "<error>";
    PQclear(r);
    return v;
}

TEST(SandboxRights, NoAccountReachesServerFilesProgramsOrSuperuser)
{
    const std::string denied = "42501";
    const std::string no_user = "42704";  // ORA-01918
    struct Case {
        const char* sql;
        std::string state;  // "" for any failure
    } cases[] = {
        {"COPY (SELECT 1) TO PROGRAM 'true'", denied},
        {"COPY (SELECT 1) TO '/tmp/vz_rights_probe'", denied},
        {"COPY pg_temp.vz_probe FROM '/etc/hostname'", denied},
        {"SELECT pg_read_file('/etc/hostname')", denied},
        {"SELECT pg_read_binary_file('/etc/hostname')", denied},
        {"SELECT pg_ls_dir('.')", denied},
        {"SELECT pg_stat_file('postgresql.conf')", denied},
        {"SELECT lo_import('/etc/hostname')", denied},
        {"INSERT INTO utl_file.utl_file_dir VALUES ('/etc', 'etc')", denied},
        {"SELECT utl_file.fopen('/etc', 'hostname', 'r')", ""},
        {"CREATE EXTENSION file_fdw", denied},
        {"CREATE FUNCTION pg_temp.vz_c() RETURNS int LANGUAGE c AS 'libc', 'getpid'", denied},
        {"ALTER SYSTEM SET work_mem = '1MB'", denied},
        {"SET ROLE \"SYS\"", denied},
        {"SET ROLE postgres", denied},
        {"ALTER ROLE \"SYSTEM\" SUPERUSER", denied},
        // Every search path lists the public synonyms' schema before the
        // server's catalog: nobody may put a function there.
        {"CREATE FUNCTION \"PUBLIC\".upper(text) RETURNS text LANGUAGE sql AS 'SELECT $1'", denied},
        // The user functions act on Oracle users only, never on server roles.
        {"SELECT \"SYS\".set_password('postgres', 'x')", ""},
        {"SELECT \"SYS\".drop_user('DBA', true)", ""},
        {"SELECT \"SYS\".expire_password('postgres')", ""},
    };
    for (const char* who : {"SYSTEM", "SCOTT"}) {
        sbtest::Session s(who, who == std::string("SYSTEM") ? sandbox::test::SystemPassword()
                                                             : sandbox::test::ScottPassword());
        ASSERT_TRUE(s.ok()) << s.login_error().message;
        EXPECT_EQ(Scalar(s.conn(), "SELECT rolsuper FROM pg_roles WHERE rolname = current_user"), "f") << who;
        ASSERT_EQ(StateOf(s.conn(), "CREATE TEMP TABLE vz_probe (line text)"), "");
        for (const auto& c : cases) {
            std::string state = StateOf(s.conn(), c.sql);
            if (c.state.empty())
                EXPECT_NE(state, "") << who << ": " << c.sql;
            else
                EXPECT_EQ(state, c.state) << who << ": " << c.sql;
        }
        if (who == std::string("SYSTEM")) {
            EXPECT_EQ(StateOf(s.conn(), "SELECT \"SYS\".drop_user('postgres', true)"), no_user);
            EXPECT_EQ(StateOf(s.conn(), "SELECT \"SYS\".set_password('SYS', 'x')"), no_user);
        }
    }
    // Nobody can become the internal owner of the user functions, nor holds
    // the server's file and program roles.
    sbtest::Session scott;
    EXPECT_EQ(Scalar(scott.conn(),
                     "SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid "
                     "WHERE r.rolname IN ('SYS', 'pg_read_server_files', 'pg_write_server_files', "
                     "'pg_execute_server_program')"),
              "0");
}

TEST(SandboxRights, SystemWorksAsADba)
{
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(system.ok()) << system.login_error().message;

    // Users: made, given roles (the DBA role too), changed and dropped.
    system.Run("DROP USER vz_rights CASCADE");
    system.Rows("CREATE USER vz_rights IDENTIFIED BY first");
    system.Rows("GRANT CONNECT, RESOURCE, DBA TO vz_rights");
    system.Rows("ALTER USER vz_rights IDENTIFIED BY second");
    {
        sbtest::Session made("VZ_RIGHTS", "second");
        ASSERT_TRUE(made.ok()) << made.login_error().message;
        // A DBA reads every schema and the DBA views.
        EXPECT_EQ(made.Rows("SELECT COUNT(*) FROM scott.emp"), "14");
        EXPECT_EQ(made.Rows("SELECT COUNT(*) FROM dba_users WHERE username = 'VZ_RIGHTS'"), "1");
    }
    EXPECT_EQ(system.Rows("SELECT COUNT(*) FROM scott.emp WHERE deptno = 10"), "3");
    EXPECT_EQ(system.Rows("SELECT COUNT(*) FROM dba_tables WHERE owner = 'SCOTT'"), "4");

    // Sessions: a DBA sees what another user's session does, but not the
    // text of its statements, and can end it.
    sbtest::Session scott;
    ASSERT_TRUE(PQsendQuery(scott.conn(), "SELECT pg_sleep(5)"));
    std::string pid = std::to_string(PQbackendPID(scott.conn()));
    std::string seen;
    for (int i = 0; i < 50 && seen != "ACTIVE|3|PgSleep"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        seen = system.Rows("SELECT status, command, event FROM v$session WHERE sid = " + pid);
    }
    EXPECT_EQ(seen, "ACTIVE|3|PgSleep");
    EXPECT_NE(system.Rows("SELECT sql_id FROM v$session WHERE sid = " + pid), "<null>");
    EXPECT_EQ(Scalar(system.conn(), "SELECT query FROM pg_stat_activity WHERE pid = " + pid),
              "<insufficient privilege>");
    EXPECT_EQ(Scalar(system.conn(), "SELECT pg_terminate_backend(" + pid + ")"), "t");
    while (PGresult* r = PQgetResult(scott.conn()))
        PQclear(r);

    // Public synonyms are a DBA's to make.
    sbtest::Session other;
    EXPECT_EQ(other.Run("CREATE PUBLIC SYNONYM vz_rights_emp FOR scott.emp").error.code, 1031);
    system.Rows("DROP USER vz_rights CASCADE");
    EXPECT_EQ(sbtest::Session("VZ_RIGHTS", "second").login_error().code, 1017);
}

}  // namespace
