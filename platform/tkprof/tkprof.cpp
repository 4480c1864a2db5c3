// The tkprof stand-in: formats a SQL trace file of the sandbox server into a
// report of tkprof's shape. See README.md for what it cannot report.
//
//   tkprof tracefile outputfile [explain=user[@db]] [table=schema.table]
//          [print=n] [insert=file] [sys=yes|no] [sort=key[,key...]]
//          [record=file] [aggregate=yes|no] [waits=yes|no]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a trace into per-statement call statistics and prints them with overall totals. ReadTrace
// builds a list of Statement records, using Field and CursorOf to pick values out of each line.
// The main function then merges repeats if asked, sums the totals, and filters, sorts and cuts a
// list of pointers to those records before CallTable and RowSource print each one. The optional
// record and insert files come last and are written from the whole list, not the cut one. The
// order of this key table matters: Options keeps positions in it, and SortValue decodes them by
// range.
const char* const kSortKeys[] = {"prscnt", "prscpu", "prsela", "prsdsk", "prsqry", "prscu",  "prsmis", "execnt",
                                 "execpu", "exeela", "exedsk", "exeqry", "execu",  "exerow", "exemis", "fchcnt",
                                 "fchcpu", "fchela", "fchdsk", "fchqry", "fchcu",  "fchrow", "userid"};

// One call kind's totals: count, cpu and elapsed (microseconds), disk,
// query, current, misses, rows.
struct Calls {
    // The zero defaults matter: a fresh Calls serves as the starting point of a sum.
    long long count = 0, cpu = 0, ela = 0, disk = 0, query = 0, current = 0, misses = 0, rows = 0;
    void Add(const Calls& o)
    {
        count += o.count;
        cpu += o.cpu;
        ela += o.ela;
        disk += o.disk;
        query += o.query;
        current += o.current;
        misses += o.misses;
        rows += o.rows;
    }
};

// One step of an execution plan. `pid` is the `id` of the parent step, and 0 marks a step at the
// top.
struct StatLine {
    int id = 0, pid = 0;
    long long cnt = 0;
    std::string op;
};

// One parsed statement with the sums of its calls. `depth` 0 means it was not recursive; main
// divides the overall totals by this, not by `uid`.
struct Statement {
    std::string text;
    long long uid = 0;
    int depth = 0;
    Calls parse, exec, fetch;
    std::vector<StatLine> plan;
};

// The command line after parsing. A negative `print` means no limit, and `sort` holds positions in
// kSortKeys, in the order given.
struct Options {
    std::string trace, output, explain, table, insert, record;
    int print = -1;
    bool sys = true, aggregate = true, waits = true;
    std::vector<int> sort;
};

// Finds `name=` only where a field can start: at the start of the line or after a comma, blank or
// colon. In "FETCH #3:c=0,cr=4,r=1" a search for "r" first hits "cr=4", rejects it because a "c"
// stands before it, and goes on to return 1. An absent field gives 0, so callers cannot tell it
// from a real zero.
long long Field(const std::string& line, const std::string& name)
{
    for (size_t at = line.find(name + "="); at != std::string::npos; at = line.find(name + "=", at + 1)) {
        const char before = at == 0 ? ',' : line[at - 1];
        if (before == ',' || before == ' ' || before == ':')
            return std::atoll(line.c_str() + at + name.size() + 1);
    }
    return 0;
}

// Reads the digits after the first '#', so "PARSE #3:c=0" gives 3. A line without '#' gives -1.
int CursorOf(const std::string& line)
{
    const size_t hash = line.find('#');
    return hash == std::string::npos ? -1 : std::atoi(line.c_str() + hash + 1);
}

// Leaves `out` untouched when it returns false, so the option keeps its default. Only all-lower or
// all-upper case spellings are accepted.
bool YesNo(const std::string& value, bool& out)
{
    if (value == "yes" || value == "YES")
        out = true;
    else if (value == "no" || value == "NO")
        out = false;
    else
        return false;
    return true;
}

// Returns the exit status 1, so main can report a problem and leave in one statement.
int Usage(const std::string& problem)
{
    if (!problem.empty())
        std::cerr << "tkprof: " << problem << "\n";
    std::cerr << "Usage: tkprof tracefile outputfile [explain= ] [table= ] [print= ] [insert= ] [sys= ] [sort= ]\n"
                 "  [record= ] [aggregate= ] [waits= ]\n";
    return 1;
}

// Stops at the first bad argument, with the reason in `problem`; `o` may then be partly filled.
bool ParseArgs(int argc, char** argv, Options& o, std::string& problem)
{
    if (argc < 3) {
        problem = "a trace file and an output file are required";
        return false;
    }
    o.trace = argv[1];
    o.output = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            problem = "unknown argument " + arg;
            return false;
        }
        const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
        // A bad value for a yes/no option makes its condition false and falls through the chain,
        // so "sys=maybe" ends as an unknown argument.
        if (key == "explain")
            o.explain = value;
        else if (key == "table")
            o.table = value;
        else if (key == "insert")
            o.insert = value;
        else if (key == "record")
            o.record = value;
        else if (key == "print")
            o.print = std::atoi(value.c_str());
        else if ((key == "sys" && YesNo(value, o.sys)) || (key == "aggregate" && YesNo(value, o.aggregate)) ||
                 (key == "waits" && YesNo(value, o.waits)))
            continue;
        else if (key == "sort") {
            std::string list = value;
            // Parentheses are dropped wherever they stand, so "sort=(prsela,exeela)" reads the
            // same as "sort=prsela,exeela".
            list.erase(std::remove(list.begin(), list.end(), '('), list.end());
            list.erase(std::remove(list.begin(), list.end(), ')'), list.end());
            std::stringstream keys(list);
            for (std::string k; std::getline(keys, k, ',');) {
                auto* found = std::find(std::begin(kSortKeys), std::end(kSortKeys), k);
                if (found == std::end(kSortKeys)) {
                    problem = "unknown sort key " + k;
                    return false;
                }
                // Stores the position instead of the name; SortValue works from it, and the report
                // header uses it to get the name back.
                o.sort.push_back(static_cast<int>(found - std::begin(kSortKeys)));
            }
        } else {
            problem = "unknown argument " + arg;
            return false;
        }
    }
    return true;
}

// Collects the statements in trace order. Call and STAT lines count only when their cursor was
// announced by an earlier PARSING section; lines of other kinds are skipped.
std::vector<Statement> ReadTrace(std::istream& in)
{
    std::vector<Statement> statements;
    // Holds indexes and not pointers, because `statements` may move its elements as it grows.
    std::map<int, size_t> open;  // cursor number -> statement
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PARSING IN CURSOR #", 0) == 0) {
            Statement s;
            s.uid = Field(line, "uid");
            s.depth = static_cast<int>(Field(line, "dep"));
            std::string text;
            // Takes the statement text up to its end marker, or to the end of the file if there is
            // none. The line feed goes in only once there is text, so leading blank lines vanish
            // while inner ones stay.
            while (std::getline(in, text) && text != "END OF STMT")
                s.text += (s.text.empty() ? "" : "\n") + text;
            // Must run before the push_back, while the size is still the index the new element
            // will get. A reused cursor number now points to the new statement, and later calls no
            // longer reach the old one.
            open[CursorOf(line)] = statements.size();
            statements.push_back(s);
            continue;
        }
        const bool parse = line.rfind("PARSE #", 0) == 0, exec = line.rfind("EXEC #", 0) == 0,
                   fetch = line.rfind("FETCH #", 0) == 0;
        auto cursor = open.find(CursorOf(line));
        if ((parse || exec || fetch) && cursor != open.end()) {
            // Each trace line is one call, hence the count of 1; Add sums it into the totals of
            // its kind.
            Calls c;
            c.count = 1;
            c.cpu = Field(line, "c");
            c.ela = Field(line, "e");
            c.disk = Field(line, "p");
            c.query = Field(line, "cr");
            c.current = Field(line, "cu");
            c.misses = Field(line, "mis");
            c.rows = Field(line, "r");
            Statement& s = statements[cursor->second];
            (parse ? s.parse : exec ? s.exec : s.fetch).Add(c);
        } else if (line.rfind("STAT #", 0) == 0 && cursor != open.end()) {
            StatLine st;
            st.id = static_cast<int>(Field(line, "id"));
            st.pid = static_cast<int>(Field(line, "pid"));
            st.cnt = Field(line, "cnt");
            // The operation runs from after the opening quote to the last quote on the line, so
            // quotes inside it survive. Without a closing quote the rest of the line is taken.
            const size_t q = line.find("op='");
            if (q != std::string::npos)
                st.op = line.substr(q + 4, line.rfind('\'') > q + 4 ? line.rfind('\'') - q - 4 : std::string::npos);
            statements[cursor->second].plan.push_back(st);
        }
    }
    return statements;
}

// Maps a kSortKeys position to a statement's value: 0 to 6 are parse keys, 7 to 14 execute, 15 to
// 21 fetch, and 22 the user id. "exerow" is 13, so it is field 13 - 7 = 6 of the execute list,
// which is rows. Any change to kSortKeys must be matched in these bounds and in the lists below.
double SortValue(const Statement& s, int key)
{
    const Calls* kinds[] = {&s.parse, &s.exec, &s.fetch};
    if (key == 22)
        return static_cast<double>(s.uid);
    const int kind = key < 7 ? 0 : key < 15 ? 1 : 2;
    const int field = key < 7 ? key : key < 15 ? key - 7 : key - 15;
    const Calls& c = *kinds[kind];
    // Parse and fetch have no rows column of their own in the keys; execute's
    // list has rows before misses.
    const long long parseFields[] = {c.count, c.cpu, c.ela, c.disk, c.query, c.current, c.misses};
    const long long execFields[] = {c.count, c.cpu, c.ela, c.disk, c.query, c.current, c.rows, c.misses};
    // Ends in rows and has no misses, since there is no fetch key for them.
    const long long fetchFields[] = {c.count, c.cpu, c.ela, c.disk, c.query, c.current, c.rows};
    return static_cast<double>(kind == 0 ? parseFields[field] : kind == 1 ? execFields[field] : fetchFields[field]);
}

// Converts microseconds to seconds with two decimals: 1234567 becomes "1.23".
std::string Seconds(long long us)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", us / 1e6);
    return buf;
}

// The widths must stay in step with the heading and rule in CallTable. Misses have no column here;
// main prints them below the table.
void CallLine(std::ostream& out, const char* name, const Calls& c)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-7s %6lld %9s %10s %10lld %10lld %10lld  %10lld\n", name, c.count,
                  Seconds(c.cpu).c_str(), Seconds(c.ela).c_str(), c.disk, c.query, c.current, c.rows);
    out << buf;
}

void CallTable(std::ostream& out, const Calls& parse, const Calls& exec, const Calls& fetch)
{
    const char* rule = "------- ------  -------- ---------- ---------- ---------- ----------  ----------\n";
    out << "call     count       cpu    elapsed       disk      query    current        rows\n" << rule;
    CallLine(out, "Parse", parse);
    CallLine(out, "Execute", exec);
    CallLine(out, "Fetch", fetch);
    out << rule;
    // Works on a copy, so the caller's parse figures stay as they are.
    Calls total = parse;
    total.Add(exec);
    total.Add(fetch);
    CallLine(out, "total", total);
}

// Indents each step one blank deeper than its parent. With steps 1 (parent 0), 2 (parent 1) and 3
// (parent 2) the depths are 0, 1 and 2. This relies on a parent coming before its children: an
// unseen parent counts as depth 0. A statement without a plan prints nothing, not even the
// heading.
void RowSource(std::ostream& out, const std::vector<StatLine>& plan)
{
    if (plan.empty())
        return;
    out << "\nRows (estimated)  Row Source Operation\n"
           "----------------  ---------------------------------------------------\n";
    std::map<int, int> depth;
    for (const StatLine& st : plan) {
        const int d = st.pid == 0 ? 0 : depth[st.pid] + 1;
        depth[st.id] = d;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%16lld", st.cnt);
        out << buf << "  " << std::string(static_cast<size_t>(d), ' ') << st.op << "\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string problem;
    if (!ParseArgs(argc, argv, o, problem))
        return Usage(problem);
    std::ifstream in(o.trace);
    if (!in)
        return Usage("could not open trace file " + o.trace);
    std::vector<Statement> statements = ReadTrace(in);

    if (o.aggregate) {
        std::vector<Statement> merged;
        // Text and user id together form the key, so the same SQL parsed by two users stays two
        // entries.
        std::map<std::pair<std::string, long long>, size_t> seen;
        for (Statement& s : statements) {
            auto key = std::make_pair(s.text, s.uid);
            auto at = seen.find(key);
            if (at == seen.end()) {
                seen[key] = merged.size();
                // The first occurrence fixes the position and depth of the merged entry; later
                // ones add only their calls, and their plan if none is held yet.
                merged.push_back(s);
            } else {
                Statement& m = merged[at->second];
                m.parse.Add(s.parse);
                m.exec.Add(s.exec);
                m.fetch.Add(s.fetch);
                if (m.plan.empty())
                    m.plan = s.plan;
            }
        }
        statements.swap(merged);
    }
    // Summed before the sys filter and the print limit, so the overall totals also cover
    // statements the report does not list.
    Calls userTotals[3], sysTotals[3];
    int userCount = 0, sysCount = 0;
    for (const Statement& s : statements) {
        Calls* t = s.depth == 0 ? userTotals : sysTotals;
        t[0].Add(s.parse);
        t[1].Add(s.exec);
        t[2].Add(s.fetch);
        (s.depth == 0 ? userCount : sysCount)++;
    }
    // Points into `statements`, which must not be changed or resized from here on.
    std::vector<const Statement*> shown;
    for (const Statement& s : statements)
        if (o.sys || s.uid != 0)
            shown.push_back(&s);
    if (!o.sort.empty())
        std::stable_sort(shown.begin(), shown.end(), [&](const Statement* a, const Statement* b) {
            // Several keys are added up, not compared one after another: "prsela,exeela,fchela"
            // sorts by total elapsed time. The largest sum comes first, and the stable sort leaves
            // ties in trace order.
            double x = 0, y = 0;
            for (int k : o.sort) {
                x += SortValue(*a, k);
                y += SortValue(*b, k);
            }
            return x > y;
        });
    // With print=10 and 25 statements, the first 10 after sorting remain. With print=0 none is
    // listed, but the totals still appear.
    if (o.print >= 0 && static_cast<size_t>(o.print) < shown.size())
        shown.resize(static_cast<size_t>(o.print));

    // Opened only after the trace was read, so an unreadable trace file leaves an existing report
    // untouched.
    std::ofstream out(o.output);
    if (!out)
        return Usage("could not open output file " + o.output);
    const char* stars =
        "********************************************************************************\n";
    out << "\nTKPROF: sandbox stand-in\n\nTrace file: " << o.trace << "\nSort options: ";
    if (o.sort.empty())
        out << "default";
    for (size_t i = 0; i < o.sort.size(); ++i)
        out << (i ? "  " : "") << kSortKeys[o.sort[i]];
    out << "\n\n" << stars
        << "count    = number of times OCI procedure was executed\n"
           "cpu      = cpu time in seconds executing\n"
           "elapsed  = elapsed time in seconds executing\n"
           "disk     = number of physical reads of buffers from disk\n"
           "query    = number of buffers gotten for consistent read\n"
           "current  = number of buffers gotten in current mode (usually for update)\n"
           "rows     = number of rows processed by the fetch or execute call\n"
        << stars;
    if (!o.explain.empty())
        out << "\nEXPLAIN PLAN is not run by this stand-in: the row source operations below come from "
               "the trace file.\n";
    for (const Statement* s : shown) {
        out << "\n" << s->text << "\n\n";
        CallTable(out, s->parse, s->exec, s->fetch);
        out << "\nMisses in library cache during parse: " << s->parse.misses << "\n";
        out << "Optimizer mode: ALL_ROWS\n";
        out << "Parsing user id: " << (s->uid == 0 ? std::string("SYS") : std::to_string(s->uid))
            << (s->depth > 0 ? "     (recursive depth: " + std::to_string(s->depth) + ")" : std::string()) << "\n";
        RowSource(out, s->plan);
        out << "\n" << stars;
    }
    out << "\nOVERALL TOTALS FOR ALL NON-RECURSIVE STATEMENTS\n\n";
    CallTable(out, userTotals[0], userTotals[1], userTotals[2]);
    out << "\nMisses in library cache during parse: " << userTotals[0].misses << "\n";
    out << "\n\nOVERALL TOTALS FOR ALL RECURSIVE STATEMENTS\n\n";
    CallTable(out, sysTotals[0], sysTotals[1], sysTotals[2]);
    out << "\nMisses in library cache during parse: " << sysTotals[0].misses << "\n\n";
    out << "    " << userCount << "  user  SQL statements in session.\n";
    out << "    " << sysCount << "  internal SQL statements in session.\n";
    out << "    " << userCount + sysCount << "  SQL statements in session.\n" << stars;
    out << "Trace file: " << o.trace << "\n";
    out << "    " << statements.size() << "  unique SQL statements in trace file.\n" << stars;

    if (!o.record.empty()) {
        std::ofstream rec(o.record);
        // Goes through `statements`, so sys, sort and print have no effect here. Recursive
        // statements are left out.
        for (const Statement& s : statements)
            if (s.depth == 0)
                rec << s.text << " ;\n";
    }
    if (!o.insert.empty()) {
        std::ofstream ins(o.insert);
        ins << "REM  Edit and/or remove the following  CREATE TABLE\n"
               "REM  statement as your needs dictate.\n\n"
               "CREATE TABLE  tkprof_table\n(\n date_of_insert DATE\n,cursor_num NUMBER\n,depth NUMBER\n"
               ",user_id NUMBER\n,parse_cnt NUMBER\n,parse_cpu NUMBER\n,parse_elap NUMBER\n,parse_disk NUMBER\n"
               ",parse_query NUMBER\n,parse_current NUMBER\n,parse_miss NUMBER\n,exe_count NUMBER\n"
               ",exe_cpu NUMBER\n,exe_elap NUMBER\n,exe_disk NUMBER\n,exe_query NUMBER\n,exe_current NUMBER\n"
               ",exe_miss NUMBER\n,exe_rows NUMBER\n,fetch_count NUMBER\n,fetch_cpu NUMBER\n,fetch_elap NUMBER\n"
               ",fetch_disk NUMBER\n,fetch_query NUMBER\n,fetch_current NUMBER\n,fetch_rows NUMBER\n"
               ",sql_statement LONG\n);\n\n";
        int n = 0;
        // The values are matched to the columns by position, so their order must follow the CREATE
        // TABLE above. Misses come before rows for execute, the reverse of the sort keys. Times go
        // in as microseconds, and the number in second place is a running count from 1.
        for (const Statement& s : statements) {
            std::string text = s.text;
            // Doubles each quote so the text fits in a SQL literal: "a'b" becomes "a''b". The
            // search resumes two places on, past both quotes; resuming one place on would find the
            // inserted pair again and never end.
            for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
                text.insert(at, 1, '\'');
            ins << "INSERT INTO tkprof_table VALUES (\n  SYSDATE, " << ++n << ", " << s.depth << ", " << s.uid
                << ",\n  " << s.parse.count << ", " << s.parse.cpu << ", " << s.parse.ela << ", " << s.parse.disk
                << ", " << s.parse.query << ", " << s.parse.current << ", " << s.parse.misses << ",\n  "
                << s.exec.count << ", " << s.exec.cpu << ", " << s.exec.ela << ", " << s.exec.disk << ", "
                << s.exec.query << ", " << s.exec.current << ", " << s.exec.misses << ", " << s.exec.rows
                << ",\n  " << s.fetch.count << ", " << s.fetch.cpu << ", " << s.fetch.ela << ", " << s.fetch.disk
                << ", " << s.fetch.query << ", " << s.fetch.current << ", " << s.fetch.rows << ",\n  '" << text
                << "');\n";
        }
    }
    return 0;
}
