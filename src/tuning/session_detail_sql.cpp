/*
 * Composes the text and the bound values of each statement the session detail runs; nothing is
 * executed here and no state is kept. Most statements come from SessionWhere, which turns the
 * session key into a condition with placeholders, and Wrap, which sets that condition between a
 * fixed head and an optional tail. An empty key gives an empty condition and then an empty
 * statement, which callers can test with IsEmpty. The heads therefore end exactly where a
 * condition may follow, and a bracket opened in a head is closed by the tail passed with it.
 */
#include "tuning/session_detail_sql.h"

namespace {

// The outer join keeps locks whose id1 matches no object. With id2 = 0 the object's name is shown,
// otherwise id1 behind a prefix: id1 65540 with id2 12 reads TRX-65540. Both b and c have a SID
// column, so the condition added at the end must carry a qualifier.
const char kLocksHead[] =
    "select b.sid, c.username, c.osuser, c.terminal,  decode(b.id2, 0, a.object_name, 'TRX' || "
    "'-'||to_char(b.id1)) object_name,\n"
    "b.type, decode(b.lmode, 0, 'Waiting', 1, 'Null', 2, 'Row Share', 3, 'Row Excl', 4, 'Share', 5, "
    "'Sha Row Exc', 6, 'Exclusive', 'Other') \"LOCK MODE\", decode(b.request, 0, ' ', 1, 'Null', 2, "
    "'Row Share', 3, 'Row Excl', 4, 'Share', 5, 'Sha Row Exc', 6, 'Exclusive', 'Other') \"REQ MODE\" "
    "from dba_objects a, (select * from v$lock) b, (select * from v$session) c where a.object_id (+) = "
    "b.id1 and b.sid = c.sid\n"
    "and c.username is not null and ";

// The open subquery collects the id1 of the locks the selected session waits for, and the outer
// part lists the sessions that hold a blocking lock on the same id1. The condition lands inside
// the subquery, so its unqualified SID means v$lock's, and the tail has to close the bracket.
const char kLockedByHead[] =
    "select  s.USERNAME, s.SID, s.SERIAL#, s.STATUS, s.OSUSER,   s.MACHINE, s.PROGRAM, s.MODULE, "
    "s.ACTION from v$lock l,v$session s\n"
    "where   l.sid = s.sid and l.block=1 and l.id1 in\n"
    "(select id1 from v$lock where ";

// The decode avoids a division by zero: a totalwork of 0 shows 0, while 1 of 3 shows 33.33.
const char kLongOpsHead[] =
    "SELECT  SID,  decode(totalwork, 0, 0, round(100 * sofar/totalwork, 2)) \"Percent\",\n"
    "message \"Message\", start_time, elapsed_seconds, time_remaining  from v$Session_longops where ";

// The classes are flags that can add up, as in 72 = 64 + 8; a sum not listed here gives a null
// class. Only v$sesstat has a SID, so the condition needs no qualifier.
const char kStatisticsHead[] =
    "SELECT  a.sid, decode(b.class,1,'User',2,'Redo',4,'Enqueue',8,'Cache',16,'OS',32,'ParallelServer',"
    "64,'SQL',128,'Debug',72,'SQL & Cache',40,'ParallelServer & Cache')  class,"
    " b.name,a.value from v$sesstat a, v$statname b where (a.statistic#=b.statistic#) and ";

// Ends before WHERE because CursorFiguresQuery adds one of two conditions. InformationPanel looks
// up SORTS, PARSE_CALLS, DISK_READS, BUFFER_GETS, EXECUTIONS and ROWS_PROCESSED by name, and a
// column taken out of this list would count as 0 there.
const char kCursorFigures[] =
    "SELECT  SHARABLE_MEM,PERSISTENT_MEM,RUNTIME_MEM,SORTS,LOADED_VERSIONS,OPEN_VERSIONS,USERS_OPENING,"
    "EXECUTIONS,USERS_EXECUTING,\n"
    "LOADS,FIRST_LOAD_TIME,INVALIDATIONS,PARSE_CALLS,DISK_READS,BUFFER_GETS,ROWS_PROCESSED,COMMAND_TYPE,"
    "OPTIMIZER_MODE,\n"
    "OPTIMIZER_COST,PARSING_USER_ID,PARSING_SCHEMA_ID,KEPT_VERSIONS,ADDRESS,HASH_VALUE,CHILD_NUMBER,MODULE,"
    "MODULE_HASH,ACTION,\n"
    "ACTION_HASH,SERIALIZABLE_ABORTS , TYPE_CHK_HEAP, OUTLINE_CATEGORY,IS_OBSOLETE,LAST_LOAD_TIME,"
    "OUTLINE_SID,ELAPSED_TIME,CPU_TIME,\n"
    "PLAN_HASH_VALUE,FETCHES FROM v$sql\n";

// A sql_hash_value of 0 means that nothing is running, and the previous statement's hash is taken
// instead.
const char kStatementHash[] =
    "select decode(sql_hash_value, 0, prev_hash_value, sql_hash_value) hash  from v$session\nWHERE ";

// The condition followed by text: the values stay bound.
BoundSql Wrap(const wxString& head, BoundSql where, const wxString& tail = wxString())
{
    // Without this check an empty key would leave a head ending in a bare WHERE or AND.
    if (where.IsEmpty())
        return {};
    where.sql = head + where.sql + tail;
    // Heads and tails carry no placeholders of their own, so the order of the values still fits
    // the text.
    return where;
}

}  // namespace

BoundSql SessionWhere(const SessionKey& key, SessionCondition kind, const wxString& qualifier)
{
    if (key.IsEmpty())
        return {};
    switch (kind) {
    case SessionCondition::Sid:
        // The SID is bound as text and converted on the server, so the column is compared as a
        // number. Qualifier "c." and SID 123 give "c.SID = TO_NUMBER(...)" with "123" as its only
        // value.
        return {qualifier + "SID = TO_NUMBER(:sid<char[40]>)", {kxWValue(key.sid)}};
    case SessionCondition::SidSerial:
        // The values must stand in the order of their placeholders, SID first.
        return {"(" + qualifier + "sid = TO_NUMBER(:sid<char[40]>) and " + qualifier +
                    "serial# = TO_NUMBER(:serial<char[40]>))",
                {kxWValue(key.sid), kxWValue(key.serial)}};
    // V$PROCESS has no SID column; its row is found by the address that V$SESSION holds as PADDR.
    case SessionCondition::Process:
        return {qualifier + "addr = :paddr<char[40]>", {kxWValue(key.paddr)}};
    }
    return {};
}

BoundSql SessionPageQuery(int page, const SessionKey& key)
{
    const BoundSql bySid = SessionWhere(key, SessionCondition::Sid);
    switch (page) {
    case kPageSession:
        return Wrap("SELECT * FROM V$SESSION WHERE ", bySid);
    case kPageProcess:
        return Wrap("SELECT  * FROM V$PROCESS WHERE ", SessionWhere(key, SessionCondition::Process));
    case kPageIO:
        return Wrap("SELECT  * FROM V$SESS_IO WHERE ", bySid);
    case kPageLocks:
        return Wrap(kLocksHead, SessionWhere(key, SessionCondition::Sid, "c."), " order by b.sid, b.id2");
    case kPageLockedBy:
        // The tail narrows the subquery to locks not yet granted and closes it.
        return Wrap(kLockedByHead, bySid, " and lmode=0)");
    case kPageAccess:
        return Wrap("SELECT  sid, owner, type, object FROM v$access WHERE ", bySid);
    case kPageLongOps:
        // Oracle reuses SIDs, and long operations stay listed after they end, so the serial number
        // keeps out those of an earlier session.
        return Wrap(kLongOpsHead, SessionWhere(key, SessionCondition::SidSerial), " order by sid");
    case kPageStatistics:
        return Wrap(kStatisticsHead, bySid);
    // The waits, statement and cursor pages have queries elsewhere; they and numbers outside the
    // enum get an empty statement.
    default:
        return {};
    }
}

BoundSql CurrentWaitsQuery(const SessionKey& key)
{
    return Wrap("SELECT  SID, SEQ#,EVENT,WAIT_TIME,SECONDS_IN_WAIT, STATE FROM v$session_wait WHERE ",
                SessionWhere(key, SessionCondition::Sid), " ORDER BY SID");
}

BoundSql TotalWaitsQuery(const SessionKey& key)
{
    return Wrap("SELECT  ROWNUM, SID, EVENT,TOTAL_WAITS,TOTAL_TIMEOUTS,TIME_WAITED,AVERAGE_WAIT , MAX_WAIT, "
                "TIME_WAITED_MICRO FROM v$session_event WHERE ",
                SessionWhere(key, SessionCondition::Sid), " ORDER BY SID");
}

BoundSql StatementHashQuery(const SessionKey& key)
{
    return Wrap(kStatementHash, SessionWhere(key, SessionCondition::Sid));
}

BoundSql StatementTextQuery(const wxString& hash)
{
    // ReadStatementText joins the pieces as they arrive, so the order by PIECE is what makes the
    // text readable.
    return {"SELECT SQL_TEXT FROM  V$SQLTEXT_WITH_NEWLINES\n"
            "WHERE HASH_VALUE=TO_NUMBER(:hash<char[31]>) ORDER BY PIECE",
            {kxWValue(hash)}};
}

BoundSql CursorFiguresQuery(const SessionKey& key, const wxString& address, const wxString& hash)
{
    // A session key takes precedence, and address and hash are then ignored. v$sql has a row for
    // each child cursor, so either form can return several rows.
    if (!key.IsEmpty())
        return Wrap(wxString(kCursorFigures) +
                        "WHERE ( hash_value) = (SELECT decode(sql_hash_value, 0, prev_hash_value, "
                        "sql_hash_value) FROM v$session\nwhere ",
                    SessionWhere(key, SessionCondition::Sid), ")");
    return {wxString(kCursorFigures) +
                "WHERE (address = hextoraw(:addr<CHAR[50]>)) and (hash_value = :hash<CHAR[31]>)",
            {kxWValue(address), kxWValue(hash)}};
}

BoundSql OpenCursorsQuery(const SessionKey& key)
{
    // The grid of OpenCursorSplitter is filled by position, so this column order must match its
    // columns.
    return Wrap("select o.sql_text,o.sid, o.address, o.hash_value, o.user_name, s.schemaname\n"
                "from   v$open_cursor o, v$session s\n"
                "where  o.saddr = s.saddr and o.sid = s.sid\n"
                "and ",
                SessionWhere(key, SessionCondition::Sid, "O."));
}

long FigureValue(const wxString& text)
{
    long value = 0;
    wxString trimmed = text;
    // ToLong succeeds only when the whole text is a number in range: " 42 " gives 42, while "12.5"
    // and an empty text give 0.
    return trimmed.Trim(true).Trim(false).ToLong(&value) ? value : 0;
}

CursorRatio MakeCursorRatio(long value, long executions, long rowsProcessed)
{
    const auto text = [](long v) { return wxString::Format("%ld", v); };
    // The division drops the fraction: 1000 over 3 executions shows 333, and 5 over 8 shows 0.
    return {text(value), executions != 0 ? text(value / executions) : wxString("0"),
            rowsProcessed != 0 ? text(value / rowsProcessed) : wxString("0")};
}
