// Splits a generated script of about 10 MB and 100,000 statements through
// the script parser the way a worksheet run feeds it, and prints the time.

#include "db/command_performer.h"

#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Counter : SqlExecutor
{
    long statements = 0;
    size_t characters = 0;
    void ExecuteSQL(const wxString& sql, int) override
    {
        ++statements;
        characters += sql.length();
    }
};

// Three kinds of statements in turn: a one-line query, a three-line update
// with a comment and a literal holding ";" and "/", and a PL/SQL block ended
// by "/"; every third statement is followed by a PROMPT command line.
std::vector<wxString> MakeScript(int statements, size_t& bytes)
{
    std::vector<wxString> lines;
    lines.reserve(statements * 3);
    bytes = 0;
    auto add = [&](const wxString& s) {
        lines.push_back(s);
        bytes += s.utf8_str().length();
    };
    for (int i = 0; i < statements; ++i)
    {
        switch (i % 3)
        {
        case 0:
            add(wxString::Format(wxS("select empno, ename, job, mgr, sal, deptno "
                                     "from scott.emp where empno = %d;\n"),
                                 i));
            break;
        case 1:
            add(wxS("update scott.emp e -- keep the audit trail\n"));
            add(wxString::Format(wxS("   set e.note = 'a;b/c ünïcödé %d', e.sal = e.sal * 1.05\n"), i));
            add(wxS(" where e.empno = :empno;\n"));
            break;
        default:
            add(wxS("begin\n"));
            add(wxString::Format(wxS("  dbms_output.put_line('row %d; done'); null; /* note */\n"), i));
            add(wxS("end;\n"));
            add(wxS("/\n"));
            add(wxString::Format(wxS("prompt step %d done\n"), i));
            break;
        }
    }
    return lines;
}

}  // namespace

int main()
{
    wxInitializer init;
    const int units = 100000;  // statements
    size_t bytes = 0;
    const std::vector<wxString> lines = MakeScript(units, bytes);

    Counter counter;
    CommandPerformerImpl performer(counter);
    CommandParser parser(performer, false);

    const auto t0 = std::chrono::steady_clock::now();
    RunScriptLines(parser, lines, 0, nullptr, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();

    std::printf("script: %.1f MB, %zu lines, %ld statements handed over (%d expected)\n",
                bytes / 1e6, lines.size(), counter.statements, units);
    std::printf("split time: %.1f ms (%.1f MB/s)\n", ms, bytes / 1e6 / (ms / 1000.0));
    return counter.statements == units ? 0 : 1;
}
