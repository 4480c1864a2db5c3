// DBMS_PROFILER on the sandbox: a run records what ran between start and
// stop (also when the same code ran before), the members of a package body
// are one unit at the body's own lines, lines that did not run are there
// with 0 occurrences, and times are nanoseconds.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "plsql/profiler_tables.h"

namespace {

const char kSpec[] =
    "create or replace package prof_pkg as\n"
    "  procedure work(n number);\n"
    "  function twice(x number) return number;\n"
    "end;";
const char kBody[] =
    "create or replace package body prof_pkg as\n"  // 1
    "  function twice(x number) return number is\n"   // 2
    "  begin\n"                                        // 3
    "    return x * 2;\n"                              // 4
    "  end;\n"                                         // 5
    "  procedure work(n number) is\n"                  // 6
    "    s number := 0;\n"                             // 7
    "  begin\n"                                        // 8
    "    for i in 1 .. n loop\n"                       // 9
    "      s := s + twice(i);\n"                       // 10
    "    end loop;\n"                                  // 11
    "    if s < 0 then\n"                              // 12
    "      s := 0;\n"                                  // 13
    "    end if;\n"                                    // 14
    "  end;\n"                                         // 15
    "end;";                                            // 16

class SandboxProfilerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("VZ_PROFILER", "pw");
        std::unique_ptr<kxConnection> s = dbtest::Connect("VZ_PROFILER", "pw");
        for (const ProfilerObjectStatement& step : ProfilerObjectStatements())
            Run(*s, step.sql);
        Run(*s, kSpec);
        Run(*s, kBody);
    }
    void SetUp() override { session = dbtest::Connect("VZ_PROFILER", "pw"); }

    static void Run(kxConnection& s, const wxString& sql)
    {
        std::vector<kxWValue> none;
        try {
            s.execute(sql, none);
        } catch (const kxConnection::exception& e) {
            FAIL() << sql << ": " << e;
        }
    }
    // The rows of a query as texts.
    std::vector<std::vector<wxString>> Rows(const wxString& sql, kxValueList values = {})
    {
        std::vector<std::vector<wxString>> out;
        try {
            kxQuery q(session.get(), sql, values);
            while (!q.eof()) {
                std::vector<wxString> row;
                for (int i = 0; i < q.columns(); ++i)
                    row.push_back(wxString(q.readValue()));
                out.push_back(row);
            }
        } catch (const kxConnection::exception& e) {
            ADD_FAILURE() << sql << ": " << e;
        }
        return out;
    }
    int LastRun()
    {
        long run = 0;
        Rows("select max(runid) from plsql_profiler_runs")[0][0].ToLong(&run);
        return int(run);
    }
    // line -> occurrences of the package body's unit in that run.
    std::map<int, long> Occurrences(int run)
    {
        kxValueList v{kxWValue(run)};
        std::map<int, long> out;
        for (const auto& row :
             Rows("select d.line#, d.total_occur from plsql_profiler_data d, plsql_profiler_units u "
                  "where u.runid = :r<int,in> and d.runid = u.runid and d.unit_number = u.unit_number "
                  "and u.unit_type = 'PACKAGE BODY' order by d.line#",
                  v)) {
            long line = 0, occur = 0;
            row[0].ToLong(&line);
            row[1].ToLong(&occur);
            out[int(line)] = occur;
        }
        return out;
    }

    std::unique_ptr<kxConnection> session;
};

}  // namespace

TEST_F(SandboxProfilerTest, ARunRecordsThePackageBodyAsOneUnitAtItsOwnLines)
{
    // Work done before the start is not part of the run.
    Run(*session, "begin prof_pkg.work(4); end;");
    Run(*session,
        "begin\n"
        "  dbms_profiler.start_profiler('seven');\n"
        "  prof_pkg.work(7);\n"
        "  dbms_profiler.stop_profiler;\n"
        "end;");
    const int run = LastRun();
    ASSERT_GT(run, 0);

    kxValueList v{kxWValue(run)};
    const auto runs = Rows("select run_comment, run_owner, run_total_time from plsql_profiler_runs "
                           "where runid = :r<int,in>",
                           v);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0][0], "seven");
    EXPECT_EQ(runs[0][1], "VZ_PROFILER");
    double total = 0;
    EXPECT_TRUE(runs[0][2].ToDouble(&total) && total > 0) << runs[0][2];

    const auto units = Rows("select unit_type, unit_owner, unit_name, total_time, "
                            "to_char(unit_timestamp, 'YYYY-MM-DD'||chr(58)||'HH24'||chr(58)||'MI'||chr(58)||'SS') "
                            "from plsql_profiler_units "
                            "where runid = :r<int,in> and unit_type <> 'ANONYMOUS BLOCK'",
                            v);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0][0], "PACKAGE BODY");
    EXPECT_EQ(units[0][1], "VZ_PROFILER");
    EXPECT_EQ(units[0][2], "PROF_PKG");
    // The unit's stamp is the object's, so a browser can tell whether the
    // stored source is still the one that was profiled.
    const auto stamp = Rows("select o.timestamp from user_objects o where object_name = 'PROF_PKG' "
                            "and object_type = 'PACKAGE BODY'");
    ASSERT_EQ(stamp.size(), 1u);
    EXPECT_EQ(units[0][4], stamp[0][0]);

    // Both members at the body's lines; a line that did not run is there with 0.
    const auto occur = Occurrences(run);
    EXPECT_EQ(occur.at(4), 7) << "return x * 2";
    EXPECT_EQ(occur.at(10), 7) << "s := s + twice(i)";
    EXPECT_EQ(occur.at(12), 1) << "if s < 0";
    EXPECT_EQ(occur.at(13), 0) << "s := 0";
    EXPECT_EQ(occur.count(1), 0u);

    // Times are nanoseconds; the run's time is its lines' times together
    // (what the browser's run summary shows against its line lists).
    const auto sums = Rows("select sum(total_time), min(total_time) from plsql_profiler_data "
                           "where runid = :r<int,in>",
                           v);
    double lines = 0, smallest = -1;
    sums[0][0].ToDouble(&lines);
    sums[0][1].ToDouble(&smallest);
    EXPECT_GT(lines, 1000.0);  // at least a microsecond for 7 loop turns and calls
    EXPECT_DOUBLE_EQ(lines, total);
    EXPECT_GE(smallest, 0.0);
}

TEST_F(SandboxProfilerTest, RunsCountOnlyTheirOwnWorkAndTheQualifiedFormsWork)
{
    Run(*session,
        "begin\n"
        "  sys.dbms_profiler.start_profiler('first');\n"
        "  prof_pkg.work(5);\n"
        "  sys.dbms_profiler.stop_profiler;\n"
        "end;");
    const int first = LastRun();
    // Started and stopped in statements of their own, with a flush between.
    Run(*session, "begin dbms_profiler.start_profiler('second'); end;");
    Run(*session, "begin prof_pkg.work(2); end;");
    Run(*session, "begin dbms_profiler.flush_data; end;");
    EXPECT_EQ(Occurrences(LastRun()).at(10), 2);
    Run(*session, "begin prof_pkg.work(1); end;");
    Run(*session, "begin dbms_profiler.stop_profiler; end;");
    const int second = LastRun();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Occurrences(first).at(10), 5);
    EXPECT_EQ(Occurrences(second).at(10), 3);

    // Paused work is not counted; a stop without a start records nothing.
    Run(*session,
        "begin\n"
        "  dbms_profiler.start_profiler('paused');\n"
        "  prof_pkg.work(2);\n"
        "  dbms_profiler.pause_profiler;\n"
        "  prof_pkg.work(9);\n"
        "  dbms_profiler.resume_profiler;\n"
        "  prof_pkg.work(1);\n"
        "  dbms_profiler.stop_profiler;\n"
        "end;");
    EXPECT_EQ(Occurrences(LastRun()).at(10), 3);
    const int last = LastRun();
    Run(*session, "begin dbms_profiler.stop_profiler; end;");
    EXPECT_EQ(LastRun(), last);
}

TEST_F(SandboxProfilerTest, StartingWithoutTheTablesFailsInsteadOfProfilingNothing)
{
    std::unique_ptr<kxConnection> scott = dbtest::ConnectScott();
    std::vector<kxWValue> none;
    try {
        scott->execute("begin dbms_profiler.start_profiler('x'); end;", none);
        FAIL() << "no error";
    } catch (const kxConnection::exception& e) {
        EXPECT_TRUE(e.Contains("ORA-06528")) << e;
    }
}
