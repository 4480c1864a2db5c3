/*
 * Builds the SQL that lists, reads, submits and changes DBMS_JOB jobs, and translates between
 * interval expressions and the radio buttons that stand for them. Nothing here runs a statement;
 * callers get text whose typed binds, such as :job<int,in>, they must fill. PresetInterval and
 * TypedInterval turn a choice into an expression, and ChoiceOfInterval goes the other way,
 * comparing with PresetInterval's own strings so that both directions share one list.
 */
#include "tuning/job_queries.h"

#include <wx/wxcrt.h>

namespace job_sql {

namespace {

// Shared by the three branches of JobList, since UNION ALL needs matching columns. It follows a
// branch's status literal and comma and ends with the FROM clause, so a WHERE must come next.
const char* const kJobColumns =
    "(b.priv_user) \"Job Owner\", \n"
    "TO_CHAR (b.this_date,'MM/DD/YYYY hh24:mi:ss') start_time,\n"
    "TO_CHAR (b.next_date,'MM/DD/YYYY hh24:mi:ss') next_time,\n"
    "TO_CHAR (b.last_date,'MM/DD/YYYY hh24:mi:ss') Last_Date,\n"
    "b.interval, broken,b.failures, b.what  FROM all_jobs b \n";

}  // namespace

wxString JobList(bool dbaViews)
{
    // The conditions exclude one another, so UNION ALL does not repeat a job: one with this_date
    // set is Running whatever its broken flag, and only the others are split by that flag.
    wxString sql = wxString("SELECT\nb.job,'Running' status,") + kJobColumns +
                   "where  b.THIS_DATE is not null \n"
                   "UNION ALL\n"
                   "SELECT b.job,'Scheduled' status," + kJobColumns +
                   "where b.THIS_DATE is null  and broken = 'N'\n"
                   "UNION ALL\n"
                   "SELECT b.job,'Pending' status," + kJobColumns +
                   "where b.THIS_DATE is null  and broken = 'Y'";
    // Replaces the view name in all three branches at once. The match is case-sensitive, so
    // kJobColumns must keep it in lower case.
    if (dbaViews)
        sql.Replace("all_jobs", "dba_jobs");
    return sql;
}

wxString JobDetail(bool dbaViews)
{
    // The dates whole, whatever the session's or the user's date format:
    // the broken date, 1 January 4000, must not come back as 2000.
    return wxString::Format("SELECT LOG_USER, PRIV_USER, SCHEMA_USER, "
                            "TO_CHAR(LAST_DATE, 'YYYY-MM-DD HH24:MI:SS') LAST_DATE, "
                            "TO_CHAR(NEXT_DATE, 'YYYY-MM-DD HH24:MI:SS') NEXT_DATE, BROKEN, INTERVAL, WHAT "
                            "FROM SYS.%s WHERE JOB = :jobid<int>",
                            dbaViews ? "DBA_JOBS" : "ALL_JOBS");
}

// The block holds no COMMIT: the job queue sees the new job only once the session commits.
const char* const kSubmit =
    "DECLARE\n"
    "v_jobnum NUMBER;\n"
    "BEGIN\n"
    "\tSYS.DBMS_JOB.SUBMIT(v_jobnum,:what<CHAR[4000],in>, :ndate<timestamp,in>,:interval<CHAR[201],in>);\n"
    " SELECT v_jobnum INTO :ret<CHAR[25],out> FROM sys.DUAL;\n"
    "END;\n";

const char* const kChangeWhat = "begin\n sys.dbms_job.what( :job<int,in>,:what<CHAR[4000],in>); \nend;";
const char* const kChangeInterval = "begin\n sys.dbms_job.interval(:job<int,in>,:interval<CHAR[201],in>); \nend;\n";
const char* const kNextDate =
    "begin\n sys.dbms_job.next_date(:job<int,in>,:next_date<timestamp,in>); \nend;\n";
// The flag is bound as an int and converted in the block, because DBMS_JOB.BROKEN takes a PL/SQL
// BOOLEAN.
const char* const kBroken =
    "declare\n"
    "doa__boolean1 boolean := sys.diutil.int_to_bool(:broken<int,in>);\n"
    "begin\n"
    "sys.dbms_job.broken(:job<int,in>, broken => doa__boolean1, next_date => :next_date<timestamp,in>);\n"
    "end;\n";
const char* const kRemove = "begin\nsys.dbms_job.remove(:job<int>);\nend;";
const char* const kRun = "begin\nsys.dbms_job.run(:job<int>);\nend;";

// Keep these strings in lower case and without blanks: ChoiceOfInterval compares them with text
// that Plain has reduced to that form.
wxString PresetInterval(int radioId)
{
    switch (radioId) {
    case 6002:
        return "sysdate+1/(24*60)";
    case 6003:
        return "sysdate+5/(24*60)";
    case 6004:
        return "sysdate+15/(24*60)";
    case 6005:
        return "sysdate+30/(24*60)";
    case 6007:
        return "sysdate+1/24";
    case 6009:
        return "sysdate+1";
    default:
        return wxString();
    }
}

wxString TypedInterval(int fieldId, const wxString& number)
{
    switch (fieldId) {
    case 6012:
        return wxString::Format("sysdate+%s/(24*60)", number);
    case 6013:
        return wxString::Format("sysdate+%s/24", number);
    case 6014:
        return wxString::Format("sysdate+%s", number);
    default:
        return wxString();
    }
}

namespace {

// Case and blanks do not make another expression.
wxString Plain(const wxString& expression)
{
    wxString plain;
    for (wxUniChar c : expression)
        if (!wxIsspace(c))
            plain += wxTolower(c);
    return plain;
}

bool IsNumber(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
        if (!wxIsdigit(c))
            return false;
    return true;
}

}  // namespace

// Presets are tried first, so "SYSDATE + 1" gives 6009 and not the days choice with 1.
// "sysdate+90/(24*60)" matches no preset and gives 6006 with "90"; "sysdate+1.5" fails IsNumber
// and stays the free expression.
IntervalChoice ChoiceOfInterval(const wxString& interval)
{
    IntervalChoice choice;
    const wxString plain = Plain(interval);
    for (int id = 6002; id <= 6011; ++id) {
        const wxString preset = PresetInterval(id);
        if (!preset.empty() && plain == preset) {
            choice.radioId = id;
            return choice;
        }
    }
    wxString rest;
    if (!plain.StartsWith("sysdate+", &rest))
        return choice;
    static const struct {
        const char* suffix;
        int radioId;
    } kTyped[] = {{"/(24*60)", 6006}, {"/24", 6008}, {"", 6010}};
    for (const auto& typed : kTyped) {
        wxString number = rest;
        if (*typed.suffix && !rest.EndsWith(typed.suffix, &number))
            continue;
        if (IsNumber(number)) {
            choice.radioId = typed.radioId;
            choice.number = number;
            return choice;
        }
    }
    return choice;
}

bool RunsOnce(const wxString& interval)
{
    const wxString plain = Plain(interval);
    return plain.empty() || plain == "null";
}

}  // namespace job_sql
