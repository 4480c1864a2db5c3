/*
 * Loads catalog data about a materialized view or its log into the record objects, then adds the
 * storage of the table with the same owner and name. Each load runs two queries in turn: one on
 * the view or log itself, and one built by SegmentQuery and unpacked by ReadSegment, which both
 * loads share. Values are taken by position, so a select list and the reads that follow it have to
 * change together. The column lists of a log are queried separately on the current session and
 * depend on the owner, master and log names already held in the record.
 */
#include "objects/mview_records.h"

#include <wx/log.h>

#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"

namespace {

// The segment columns the two records read from ALL_TABLES, in order; the
// materialized view log adds INSTANCES.
const char* const kSegmentColumns =
    "SELECT v1.tablespace_name, v1.initial_extent, v1.next_extent, v1.min_extents, v1.max_extents, "
    "v1.pct_increase, Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, Nvl(v1.pct_used, 40), "
    "v1.ini_trans, v1.max_trans, TRIM(v1.cache), v1.TEMPORARY, v1.DURATION, v1.IOT_TYPE, v1.LOGGING, "
    "v1.BUFFER_POOL, v1.DEGREE";

// Only the view name is swapped for the DBA one; the alias v1 stays, so the column list fits both.
// INSTANCES goes last, after everything ReadSegment consumes, which lets its caller read it as a
// twentieth value.
wxString SegmentQuery(kxConnection* connection, bool instances)
{
    wxString sql = kSegmentColumns;
    if (instances)
        sql += ", v1.Instances";
    sql += " FROM sys.all_tables v1 WHERE v1.owner = :owner<CHAR[31]> AND v1.table_name = :name<CHAR[31]>";
    if (connection->UseDbaViews())
        sql.Replace("sys.all_tables", "sys.dba_tables");
    return sql;
}

// The twelve storage columns, then cache, the three read and not kept,
// logging, buffer pool and degree.
void ReadSegment(kxQuery& q, OraMetaDict::StorageExt& s, wxString& bufferPool, bool& cache, wxString& degree)
{
    // These nineteen reads match kSegmentColumns one for one. Adding, dropping or moving a column
    // there without the same change here shifts each later value into the wrong field.
    s.m_strTablespaceName = q.readValue();
    s.m_nInitialExtent = q.readValue().toLong();
    s.m_nNextExtent = q.readValue().toLong();
    s.m_nMinExtents = q.readValue().toLong();
    s.m_nMaxExtents = q.readValue().toLong();
    s.m_nPctIncrease = q.readValue().toLong();
    s.m_nFreeLists = q.readValue().toInt();
    s.m_nFreeListGroups = q.readValue().toInt();
    s.m_nPctFree = q.readValue().toInt();
    s.m_nPctUsed = q.readValue().toInt();
    s.m_nIniTrans = q.readValue().toInt();
    s.m_nMaxTrans = q.readValue().toInt();
    // Anything but "N" counts as cached, an empty value included. TRIM in the query matters here,
    // since a padded "N" would not compare equal.
    cache = wxString(q.readValue()) != "N";
    // TEMPORARY, DURATION and IOT_TYPE are read just to step past them, so that the next read gets
    // LOGGING.
    q.readValue();
    q.readValue();
    q.readValue();
    s.m_bLogging = wxString(q.readValue()) != "NO";
    bufferPool = q.readValue();
    degree = wxString(q.readValue()).Trim(false);
}

}  // namespace

// The owner and name are set even without a connection; the other fields then keep their values.
// They also keep them when the query finds no row, so a record used for a second view can still
// show data of the first.
void MaterialView::LoadMView(kxConnection* connection, const wxString& owner, const wxString& name)
{
    m_owner = owner;
    m_name = name;
    if (!connection)
        return;
    wxString sql =
        "SELECT mv.container_name, mv.query, mv.query_len, DECODE(mv.updatable,'Y',1,0), mv.update_log, "
        "mv.master_rollback_seg, mv.master_link, DECODE(mv.rewrite_enabled,'Y',1,0), mv.rewrite_capability, "
        "mv.refresh_mode, DECODE(mv.refresh_method,'FORCE',0,'COMPLETE',1,'FAST',2,'NEVER',3), mv.build_mode, "
        "mv.fast_refreshable, mv.last_refresh_type, mv.last_refresh_date, mv.staleness, mv.after_fast_refresh, "
        "mv.unknown_prebuilt, mv.unknown_plsql_func, mv.unknown_external_table, mv.unknown_consider_fresh, "
        "mv.unknown_import, mv.compile_state, mv.use_no_index, snp.start_with, snp.next, snp.master_owner, "
        "snp.master, snp.error, snp.refresh_group, snp.refresh_method, "
        // The start in full: display text may have lost the century.
        "TO_CHAR(snp.start_with, 'YYYY-MM-DD HH24:MI:SS') "
        "FROM sys.all_mviews mv, sys.ALL_SNAPSHOTS snp "
        "WHERE mv.owner = :owner<CHAR[31]> AND mv.mview_name = :name<CHAR[31]> AND mv.owner = snp.owner AND "
        "mv.mview_name = snp.name";
    // Replace is case-sensitive: the search texts must be spelled exactly as in the statement
    // above, with ALL_SNAPSHOTS in capitals and all_mviews in small letters.
    if (connection->UseDbaViews()) {
        sql.Replace("sys.all_mviews", "sys.dba_mviews");
        sql.Replace("sys.ALL_SNAPSHOTS", "sys.DBA_SNAPSHOTS");
    }
    try {
        kxValueList keys{kxWValue(owner), kxWValue(name)};
        kxQuery q(connection, sql, keys);
        // One pass reads 32 values, the length of the select list. Nothing else in the loop moves
        // the query on, so a missing or extra read would put it out of step with the row.
        while (!q.eof()) {
            m_containerName = q.readValue();
            m_query = q.readValue();
            m_queryLength = q.readValue().toInt();
            m_updatable = q.readValue().toInt() == 1;
            m_updateLog = q.readValue();
            m_masterRollbackSeg = q.readValue();
            m_masterLink = q.readValue();
            m_rewriteEnabled = q.readValue().toInt() == 1;
            m_rewriteCapability = q.readValue();
            m_refreshMode = q.readValue();
            m_refreshMethodCode = q.readValue().toInt();
            m_buildMode = q.readValue();
            m_fastRefreshable = q.readValue();
            m_lastRefreshType = q.readValue();
            m_lastRefreshDate = q.readValue();
            m_staleness = q.readValue();
            m_afterFastRefresh = q.readValue();
            m_unknownPrebuilt = q.readValue();
            m_unknownPlsqlFunc = q.readValue();
            m_unknownExternalTable = q.readValue();
            m_unknownConsiderFresh = q.readValue();
            m_unknownImport = q.readValue();
            m_compileState = q.readValue();
            m_useNoIndex = q.readValue();
            m_startWith = q.readValue();
            m_next = q.readValue();
            m_masterOwner = q.readValue();
            m_master = q.readValue();
            m_error = q.readValue().toInt();
            m_refreshGroup = q.readValue().toInt();
            m_snapshotRefreshMethod = q.readValue();
            // Cleared first, so that a null START WITH leaves an invalid date and not the one of
            // an earlier load. A text such as "2024-03-05 13:05:00" is ISO with a space as
            // separator, which is why the space is passed to the parser.
            m_startWithDate = wxDateTime();
            const wxString start = q.readValue();
            if (!start.empty())
                m_startWithDate.ParseISOCombined(start, ' ');
        }
        // The storage is looked up under the view's own name, not m_containerName. Both queries
        // share one try block, so a failure of the first skips this one too.
        kxValueList tableKeys{kxWValue(owner), kxWValue(name)};
        kxQuery table(connection, SegmentQuery(connection, false), tableKeys);
        while (!table.eof())
            ReadSegment(table, *this, m_bufferPool, m_cache, m_degree);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Works as LoadMView does, with the log table's name as the key. m_master is overwritten from the
// catalog when a row is found, replacing what the constructor set.
void MVLog::LoadMvLog(kxConnection* connection, const wxString& owner, const wxString& name)
{
    m_owner = owner;
    m_name = name;
    if (!connection)
        return;
    wxString sql =
        "SELECT mvl.master,mvl.log_trigger,mvl.rowids,mvl.primary_key,mvl.object_id,mvl.filter_columns,"
        "mvl.sequence,mvl.include_new_values FROM SYS.ALL_MVIEW_LOGS mvl WHERE mvl.log_owner= :owner<CHAR[31]> "
        "AND mvl.log_table = :name<CHAR[31]> ";
    if (connection->UseDbaViews())
        sql.Replace("SYS.ALL_MVIEW_LOGS", "SYS.DBA_MVIEW_LOGS");
    try {
        kxValueList keys{kxWValue(owner), kxWValue(name)};
        kxQuery q(connection, sql, keys);
        while (!q.eof()) {
            m_master = q.readValue();
            m_logTrigger = q.readValue();
            // As with the three flags below, any value other than "NO" sets it, even an empty one.
            m_rowids = wxString(q.readValue()) != "NO";
            m_primaryKey = wxString(q.readValue()) != "NO";
            m_objectId = wxString(q.readValue()) != "NO";
            m_filterColumns = q.readValue();
            m_sequence = wxString(q.readValue()) != "NO";
            m_includeNewValues = q.readValue();
        }
        kxValueList tableKeys{kxWValue(owner), kxWValue(name)};
        kxQuery table(connection, SegmentQuery(connection, true), tableKeys);
        while (!table.eof()) {
            ReadSegment(table, *this, m_bufferPool, m_cache, m_degree);
            // The twentieth column, which SegmentQuery adds when asked for instances. It has to be
            // read after ReadSegment has taken its nineteen.
            m_instances = wxString(table.readValue()).Trim(false);
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Lists the columns of the given table less the primary key columns of m_master, sorted by name.
// With a master of ID, NAME and PRICE keyed on ID, passing the master itself gives NAME and PRICE.
// Without a session the list is empty; after a database error it holds the names read so far.
wxArrayString MVLog::ColumnsBut(const wxString& table, const char* what)
{
    wxArrayString names;
    kxConnection* connection = CurrentSession();
    if (!connection)
        return names;
    wxString sql =
        "SELECT column_name FROM sys.ALL_TAB_COLUMNS WHERE owner = :F1<CHAR[31]> AND table_name = :F2<CHAR[31]> "
        "MINUS SELECT l.column_name FROM sys.all_constraints c, sys.all_cons_columns l "
        "WHERE c.constraint_name = l.constraint_name AND c.owner = l.owner AND c.table_name = l.table_name "
        "AND c.owner = :F5<CHAR[31]> AND c.constraint_type = 'P' AND c.table_name = :F6<CHAR[31]> ORDER BY 1";
    if (connection->UseDbaViews()) {
        sql.Replace("sys.ALL_TAB_COLUMNS", "sys.DBA_TAB_COLUMNS");
        sql.Replace("sys.all_constraints", "sys.DBA_CONSTRAINTS");
        sql.Replace("sys.all_cons_columns", "sys.DBA_CONS_COLUMNS");
    }
    try {
        // The values follow the order of the placeholders: F1, F2, F5, F6. The owner is given
        // twice because each half of the MINUS has its own, and the second half asks for the
        // master whatever table was passed.
        kxValueList keys{kxWValue(m_owner), kxWValue(table), kxWValue(m_owner), kxWValue(m_master)};
        kxQuery q(connection, sql, keys);
        while (!q.eof())
            names.Add(q.readValue());
    } catch (const kxConnection::exception& e) {
        // The caller's text serves as the format string, so it must contain exactly one %s for the
        // error.
        wxLogError(what, wxString(e));
    }
    return names;
}

wxArrayString MVLog::GetAvaiableColumns()
{
    return ColumnsBut(m_master, "MvLog::GetAvaiableColumns : %s");
}

// Needs m_name, the log table, which LoadMvLog sets and the two-argument constructor leaves empty.
wxArrayString MVLog::GetColumnsSelected()
{
    return ColumnsBut(m_name, "MvLog::GetColumnsSelected() : %s");
}
