// A traced session's statements through the tkprof stand-in: the report
// lists each statement with the counts and rows that were run, whether the
// session traced itself (ALTER SESSION SET SQL_TRACE) or a DBA traced it
// (DBMS_MONITOR).
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <memory>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "tuning/tkprof_command.h"
#include "tuning/tkprof_dialog.h"

namespace {

wxString One(kxConnection& session, const wxString& sql)
{
    kxQuery query(&session, sql);
    return query.eof() ? wxString() : wxString(query.readValue());
}

void Exec(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

long FetchAll(kxConnection& session, const wxString& sql, int bound)
{
    kxValueList values{kxWValue(bound)};
    kxQuery query(&session, sql, values);
    long rows = 0;
    while (!query.eof()) {
        for (int c = 0; c < query.columns(); ++c)
            query.readValue();
        ++rows;
    }
    return rows;
}

// The figures of one call line ("Parse", "Execute", "Fetch", "total") of the
// first statement in the report whose text holds `fragment`.
std::vector<long> CallFigures(const wxString& report, const wxString& fragment, const wxString& call)
{
    const int at = report.Find(fragment);
    if (at == wxNOT_FOUND)
        return {};
    wxStringTokenizer lines(report.Mid(at), "\n");
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        if (!line.StartsWith(call + " "))
            continue;
        std::vector<long> figures;
        wxStringTokenizer words(line.Mid(call.length()), " ");
        while (words.HasMoreTokens()) {
            double v = 0;
            words.GetNextToken().ToCDouble(&v);
            figures.push_back(static_cast<long>(v));
        }
        return figures;  // count, cpu, elapsed, disk, query, current, rows
    }
    return {};
}

wxString TraceFile(kxConnection& session, const wxString& sid)
{
    const wxString dest = One(session, "select value from v$parameter where name = 'user_dump_dest'");
    return dest + "/orcl_ora_" + sid + ".trc";
}

wxString Tkprof(const wxString& trace, const std::vector<wxString>& options)
{
    const char* binary = std::getenv("VZ_BINARY_DIR");
    std::vector<wxString> argv{wxString(binary ? binary : ".") + "/bin/tkprof", trace, trace + ".txt"};
    argv.insert(argv.end(), options.begin(), options.end());
    EXPECT_EQ(RunTkprof(argv, wxString()), 0);
    wxString report;
    wxFFile(trace + ".txt").ReadAll(&report);
    wxRemoveFile(trace + ".txt");
    return report;
}

class TraceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("VZ_TRACE", "pw");
        auto s = dbtest::Connect("VZ_TRACE", "pw");
        Exec(*s, "create table t (n number)");
        Exec(*s, "insert into t select level from dual connect by level <= 5");
        Exec(*s, "commit");
    }
};

TEST_F(TraceTest, OwnTraceReportsWhatRan)
{
    auto s = dbtest::Connect("VZ_TRACE", "pw");
    Exec(*s, "ALTER SESSION SET SQL_TRACE = TRUE");
    EXPECT_EQ(One(*s, "select value from v$parameter where name = 'sql_trace'"), "TRUE");
    EXPECT_EQ(FetchAll(*s, "select n from t where n > :lo<int,in>", 2), 3);
    EXPECT_EQ(FetchAll(*s, "select n from t where n > :lo<int,in>", 4), 1);
    Exec(*s, "update t set n = n where n <= 2");
    Exec(*s, "ALTER SESSION SET SQL_TRACE = FALSE");
    Exec(*s, "rollback");
    const wxString trace = TraceFile(*s, One(*s, "select sys_context('USERENV', 'SESSIONID') from dual"));
    ASSERT_TRUE(wxFileName::FileExists(trace)) << trace;

    const wxString report = Tkprof(trace, {"sys=no", "sort=(exeela)"});
    const wxString select = "select n from t where n > :lo";
    ASSERT_NE(report.Find(select), wxNOT_FOUND) << report;
    auto parse = CallFigures(report, select, "Parse");
    auto exec = CallFigures(report, select, "Execute");
    auto fetch = CallFigures(report, select, "Fetch");
    ASSERT_EQ(fetch.size(), 7u) << report;
    EXPECT_EQ(parse[0], 2);
    EXPECT_EQ(exec[0], 2);
    EXPECT_EQ(fetch[0], 2);
    EXPECT_EQ(fetch[6], 4) << "3 rows and 1 row";

    const wxString update = "update t set n = n where n <= 2";
    auto updated = CallFigures(report, update, "Execute");
    ASSERT_EQ(updated.size(), 7u) << report;
    EXPECT_EQ(updated[0], 1);
    EXPECT_EQ(updated[6], 2);
    EXPECT_EQ(CallFigures(report, update, "Fetch")[0], 0);
    EXPECT_NE(report.Find("TABLE ACCESS FULL T"), wxNOT_FOUND) << report;
    // The client layer's own dictionary questions are left out.
    EXPECT_EQ(report.Find("ora_column_type"), wxNOT_FOUND) << report;
    // The select, the update and the question about sql_trace.
    EXPECT_NE(report.Find("3  user  SQL statements in session."), wxNOT_FOUND) << report;

    // print=1 keeps the statement that took longest to execute.
    const wxString first = Tkprof(trace, {"sys=no", "print=1", "sort=(execnt)"});
    EXPECT_NE(first.Find(select), wxNOT_FOUND);
    EXPECT_EQ(first.Find(update), wxNOT_FOUND);
    wxRemoveFile(trace);
}

TEST_F(TraceTest, DbaTracesAnotherSession)
{
    auto user = dbtest::Connect("VZ_TRACE", "pw");
    auto dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    const wxString sid = One(*user, "select sys_context('USERENV', 'SESSIONID') from dual");
    Exec(*dba, "BEGIN DBMS_MONITOR.SESSION_TRACE_ENABLE(" + sid + ", 1, TRUE, FALSE); END;");
    EXPECT_EQ(FetchAll(*user, "select n from t where n > :lo<int,in>", 0), 5);
    Exec(*dba, "BEGIN DBMS_MONITOR.SESSION_TRACE_DISABLE(" + sid + ", 1); END;");
    const wxString trace = TraceFile(*user, sid);
    ASSERT_TRUE(wxFileName::FileExists(trace)) << trace;
    const wxString report = Tkprof(trace, {"sys=no"});
    auto fetch = CallFigures(report, "select n from t where n > :lo", "Fetch");
    ASSERT_EQ(fetch.size(), 7u) << report;
    EXPECT_EQ(fetch[6], 5);

    // A user may not trace someone else.
    auto other = dbtest::Connect("SCOTT", dbtest::Login().scottPassword);
    try {
        Exec(*other, "BEGIN DBMS_MONITOR.SESSION_TRACE_ENABLE(" + sid + ", 1, TRUE, FALSE); END;");
        ADD_FAILURE() << "tracing another session needs DBA rights";
    } catch (const kxConnection::exception& e) {
        EXPECT_EQ(e.GetCode(), 1031) << wxString(e);
    }
    wxRemoveFile(trace);
}

// Traced as the session browser traces (DBMS_SYSTEM.SET_EV), a session's
// report shows what its client sent, in the text the user typed, and its
// server output as the call the client made; nothing of the translation or
// of the client layer's own steps.
TEST_F(TraceTest, ReportShowsTheTextTheClientSent)
{
    auto user = dbtest::Connect("VZ_TRACE", "pw");
    auto dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    const wxString sid = One(*user, "select sys_context('USERENV', 'SESSIONID') from dual");
    const wxString serial = One(*dba, "select serial# from v$session where sid = " + sid);
    Exec(*dba, "begin sys.dbms_system.set_ev(" + sid + ", " + serial + ", 10046, 8, ''); end;");
    user->SetServerOutput(true);
    const wxString query = "SELECT n, n * 2 AS twice\n  FROM t WHERE n BETWEEN 2 AND 3 ORDER BY n DESC";
    {
        kxQuery rows(user.get(), query);
        int n = 0;
        for (; !rows.eof(); ++n)
            rows.readValue(), rows.readValue();
        EXPECT_EQ(n, 2);
    }
    Exec(*user, "begin dbms_output.put_line('traced'); end;");
    user->PollServerOutput();
    // What the user's statements say about passwords keeps them in; a
    // password never lands in a trace file.
    const wxString mentions = "select count(*) from t where 'PASSWORD' <> 'IDENTIFIED' -- password";
    One(*user, mentions);
    Exec(*user, "begin execute immediate 'alter user vz_trace identified by pw'; end;");
    Exec(*dba, "begin sys.dbms_system.set_ev(" + sid + ", " + serial + ", 10046, 0, ''); end;");
    const wxString trace = TraceFile(*user, sid);
    ASSERT_TRUE(wxFileName::FileExists(trace)) << trace;

    const wxString report = Tkprof(trace, {"sys=yes"});
    EXPECT_NE(report.Find(query), wxNOT_FOUND) << report;
    EXPECT_EQ(CallFigures(report, query, "Fetch").at(6), 2) << report;
    EXPECT_NE(report.Find("begin dbms_output.put_line('traced'); end;"), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find("BEGIN DBMS_OUTPUT.GET_LINES(:lines, :numlines); END;"), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find(mentions), wxNOT_FOUND) << report;
    for (const char* server : {"dbms_output.get_lines(", "\"T\"", "$1", "pg_catalog", "pg_temp", "\"SYS\"", "vz_",
                               "SAVEPOINT", "FETCH FORWARD", "plsql$", "identified by", "ora_account"})
        EXPECT_EQ(report.Find(server), wxNOT_FOUND) << server << "\n" << report;
    wxRemoveFile(trace);
}

// The server that runs the database is found by its SMON background
// process, whatever the platform names its programs.
TEST(ServerInformation, SmonMatchesOnEveryPlatform)
{
    auto s = dbtest::Connect("SCOTT", dbtest::Login().scottPassword);
    wxString sql = kServerMachineQuery;
    ASSERT_TRUE(sql.Replace("v$session",
                            "(select 'unixhost' machine, 'oracle@unixhost (SMON)' program, 'BACKGROUND' type from dual "
                            "union all select 'winhost', 'ORACLE.EXE (SMON)', 'BACKGROUND' from dual "
                            "union all select 'pmonhost', 'oracle@pmonhost (PMON)', 'BACKGROUND' from dual "
                            "union all select 'client', 'sqlplus@client (TNS V1-V3)', 'USER' from dual) v") == 1);
    sql += " order by 1";
    kxQuery query(s.get(), sql);
    wxString machines;
    while (!query.eof())
        machines += wxString(query.readValue()) + ";";
    EXPECT_EQ(machines, "unixhost;winhost;");
}

}  // namespace
