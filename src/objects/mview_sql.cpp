/*
 * Builds the SQL text for creating, altering and refreshing materialized views and for their logs,
 * from plain structs and values, without touching a window or a connection. Each statement is put
 * together clause by clause in a fixed order, and the isNew flag decides which clauses appear.
 * Names in the definitions are inserted as given, whereas the refresh block leaves them to bind
 * values that a separate function supplies in matching order.
 */
#include "objects/mview_sql.h"

namespace {

// A name as a quoted identifier, exactly as stored.
wxString QuotedName(const wxString& name)
{
    // Doubling keeps an inner quote from ending the identifier: A"B becomes "A""B".
    wxString doubled = name;
    doubled.Replace("\"", "\"\"");
    return "\"" + doubled + "\"";
}

// "Default" writes nothing, so the server's setting stands. Text other than the three words is
// taken as a degree: "8" gives PARALLEL 8.
wxString ParallelClause(const wxString& text)
{
    if (text == "Default")
        return wxString();
    if (text == "No")
        return "NOPARALLEL\n";
    if (text == "Yes")
        return "PARALLEL\n";
    return "PARALLEL " + text + "\n";
}

}  // namespace

wxString StartWithClause(const wxDateTime& date, int hour, int minute)
{
    // A date never picked is no date to write: the schedule starts today.
    const wxDateTime day = date.IsValid() ? date : wxDateTime::Today();
    // Turns 0 to 23 into the 12-hour clock: 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    // Months count from 0 in wxDateTime, hence the 1 added below. 5 March 2024 at 13:05 is written
    // '05-03-2024 01:05 PM'.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return wxString::Format("START WITH to_date('%02d-%02d-%4d %02d:%02d %s','DD-MM-YYYY HH12:MI PM')\n",
                            day.GetDay(), static_cast<int>(day.GetMonth()) + 1, day.GetYear(), hour12, minute,
                            hour < 12 ? "AM" : "PM");
}

// An ALTER carries only cache, parallel, refresh and master segment clauses; storage, build,
// index, local segment, FOR UPDATE and the query are written for a new view alone.
wxString MatViewStatement(const MatViewDefinition& view)
{
    wxString sql;
    if (view.isNew) {
        sql = wxString::Format("CREATE MATERIALIZED VIEW %s\n", view.name);
        if (view.cache)
            sql += "CACHE\n";
    } else {
        sql = wxString::Format("ALTER MATERIALIZED VIEW  %s\n", view.name);
        // An existing view may be cached already, so switching that off has to be spelled out; a
        // new one just omits the word.
        sql += view.cache ? "CACHE\n" : "NOCACHE\n";
    }
    sql += ParallelClause(view.parallel);
    if (view.isNew) {
        sql += view.storage;
        sql += view.buildImmediate ? "BUILD IMMEDIATE\n" : "BUILD DEFERRED\n";
        if (view.usingIndex)
            sql += "USING INDEX\n" + view.indexStorage;
    }
    const bool never = view.mode == MatViewDefinition::NEVER;
    if (!never)
        sql += "REFRESH " + view.refreshType + " ";
    if (view.isNew && view.mode == MatViewDefinition::ON_DEMAND)
        sql += "ON DEMAND";
    if (view.isNew && view.mode == MatViewDefinition::ON_COMMIT)
        sql += "ON COMMIT";
    if (view.mode == MatViewDefinition::AUTOMATIC) {
        sql += StartWithClause(view.startDate, view.hour, view.minute);
        sql += "NEXT " + view.next + "\n";
    }
    if (never)
        sql += "NEVER REFRESH";
    // Separates ON DEMAND, ON COMMIT or NEVER REFRESH, which end without a space, from the next
    // clause.
    sql += " ";
    // "Complex" has no WITH clause, and since the rewrite option is nested here it is dropped as
    // well, as it is for a view that never refreshes.
    if (!never && view.method != "Complex") {
        sql += "WITH " + view.method + "\n";
        if (view.isNew && view.queryRewrite)
            sql += "ENABLE QUERY REWRITE\n";
    }
    const bool local = view.isNew && !view.localSegment.empty();
    if (local)
        sql += "USING LOCAL ROLLBACK SEGMENT \"" + view.localSegment + "\"";
    // Written only if the field was edited and isn't empty. It continues the USING of a local
    // segment when there is one; otherwise a new view names the default local segment first, and
    // an ALTER starts its own USING.
    if (view.masterSegmentEdited && !view.masterSegment.empty()) {
        if (local)
            sql += "MASTER ROLLBACK SEGMENT \"" + view.masterSegment + "\"";
        else if (view.isNew)
            sql += "USING DEFAULT LOCAL ROLLBACK SEGMENT \nMASTER ROLLBACK SEGMENT \"" + view.masterSegment + "\"";
        else
            sql += "\nUSING MASTER ROLLBACK SEGMENT \"" + view.masterSegment + "\"";
    }
    if (view.isNew) {
        if (view.updatable)
            sql += "FOR UPDATE ";
        // The query comes last, because everything after AS belongs to it.
        sql += "\nAS\n" + view.query;
    }
    return sql;
}

wxString RefreshMethodLetter(const wxString& method)
{
    // The server reads `method` one letter per view of the list: a word
    // would ask for the refresh its first letter names ("FORCE" is F, fast).
    const wxString upper = method.Upper();
    if (upper == "COMPLETE")
        return "C";
    if (upper == "FAST")
        return "F";
    return "?";
}

wxString RefreshBlock(const wxString& method, bool pushDeferredRpc, bool refreshAfterErrors)
{
    // Only a single letter and TRUE or FALSE are formatted in. "Complete" with push alone ticked
    // gives method 'C', push_deferred_rpc TRUE and refresh_after_errors FALSE.
    return wxString::Format("BEGIN\nDBMS_SNAPSHOT.REFRESH(\nlist => :list<CHAR[600],in>,\nmethod => '%s',\n"
                            "rollback_seg => :segment<CHAR[300],in>,\npush_deferred_rpc => %s,\n"
                            "refresh_after_errors => %s\n);\nEND;",
                            RefreshMethodLetter(method), pushDeferredRpc ? "TRUE" : "FALSE",
                            refreshAfterErrors ? "TRUE" : "FALSE");
}

std::vector<wxString> RefreshValues(const wxString& owner, const wxString& name, const wxString& segment)
{
    // Owner and name are quoted apart, so the dot between them stays a separator: SCOTT and Emp
    // give "SCOTT"."Emp". An empty segment stays empty, as quoting it would yield a pair of quotes
    // instead of no value.
    return {QuotedName(owner) + "." + QuotedName(name), segment.empty() ? wxString() : QuotedName(segment)};
}

wxString MvLogStatement(const MvLogDefinition& log)
{
    wxString sql = wxString::Format(log.isNew ? "CREATE MATERIALIZED VIEW LOG ON %s\n" : "ALTER MATERIALIZED VIEW LOG ON %s\n",
                                    log.master);
    sql += log.storage;
    if (log.parallel && log.degree != "Default")
        sql += ParallelClause(log.degree);
    sql += log.logging ? "LOGGING\n" : "NOLOGGING\n";
    sql += log.cache ? "CACHE\n" : "NOCACHE\n";
    wxString options;
    if (log.rowid)
        options += "ROWID,";
    if (log.primaryKey)
        options += "PRIMARY KEY,";
    if (log.objectId)
        options += "OBJECT ID,";
    if (log.sequence)
        options += "SEQUENCE,";
    // The trailing comma goes before the column list is attached: ROWID and SEQUENCE with columns
    // A and B end up as ROWID,SEQUENCE(A,B).
    if (!options.empty())
        options.RemoveLast();
    wxString columns;
    for (const wxString& column : log.columns)
        columns += column + ",";
    if (!columns.empty()) {
        columns.RemoveLast();
        options += "(" + columns + ")";
    }
    // With no option and no column the keyword is left out too, since WITH or ADD can't stand
    // alone.
    if (!options.empty())
        sql += (log.isNew ? "WITH " : "ADD ") + options;
    // A new log excludes new values by default, so only an ALTER needs to say EXCLUDING.
    if (log.newValuesClause) {
        if (log.including)
            sql += "INCLUDING NEW VALUES\n";
        else if (!log.isNew)
            sql += "EXCLUDING NEW VALUES\n";
    }
    return sql;
}
