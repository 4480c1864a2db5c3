// Loads one table with its overflow segment, cluster key, partitions and columns.
#include <boost/make_shared.hpp>

#include "db/connection.h"
#include "metadict/loader.h"
#include "metadict/loader_support.h"

namespace OraMetaDict {

using namespace loader_detail;

// load_tables reads this list by position. The outer join keeps a table that has no row in the
// comments view. Nvl turns null freelist numbers into 1 and a null PCT_USED into 40, and TRIM lets
// CACHE be compared with a bare N.
const wxString SQLTable =
    "SELECT /*+RULE*/ v1.owner,v1.table_name,v1.tablespace_name,v1.cluster_name,v1.cluster_owner,"
    "v1.initial_extent,v1.next_extent,v1.min_extents,v1.max_extents,v1.pct_increase,"
    "Nvl(v1.freelists, 1),Nvl(v1.freelist_groups, 1),v1.pct_free,Nvl(v1.pct_used, 40),v1.ini_trans,"
    "v1.max_trans,TRIM(v1.cache),v1.TEMPORARY,v1.DURATION,v1.IOT_TYPE,v1.LOGGING, v1.BUFFER_POOL,"
    "v1.DEGREE, v2.comments, v1.partitioned, v1.row_movement FROM sys.all_all_tables v1, "
    "sys.all_tab_comments v2 WHERE v1.owner = :owner<CHAR[31> AND v1.table_name = :name<CHAR[31> "
    "AND v1.owner = v2.owner(+) AND v1.table_name = v2.table_name(+)";
// Starts with the columns of SQLTable in the same order and adds OBJECT_ID_TYPE, TABLE_TYPE_OWNER
// and TABLE_TYPE at the end, so load_tables can use one set of reads for the shared part.
const wxString SQLTableObject =
    "SELECT /*+RULE*/ v1.owner,v1.table_name,v1.tablespace_name,v1.cluster_name,v1.cluster_owner,"
    "v1.initial_extent,v1.next_extent,v1.min_extents,v1.max_extents,v1.pct_increase,"
    "Nvl(v1.freelists, 1),Nvl(v1.freelist_groups, 1),v1.pct_free,Nvl(v1.pct_used, 40),v1.ini_trans,"
    "v1.max_trans,TRIM(v1.cache),v1.TEMPORARY,v1.DURATION,v1.IOT_TYPE,v1.LOGGING, v1.BUFFER_POOL,"
    "v1.DEGREE, v2.comments, v1.partitioned, v1.row_movement, v1.object_id_type, "
    "v1.table_type_owner, v1.table_type FROM sys.all_object_tables v1, sys.all_tab_comments v2 "
    "WHERE v1.owner = :owner<CHAR[31> AND v1.table_name = :name<CHAR[31> AND v1.owner = "
    "v2.owner(+) AND v1.table_name = v2.table_name(+)";
// Starts from the primary key index of an index-organized table and outer-joins the overflow
// segment. A table without overflow therefore still gives a row, with PCT_THRESHOLD and
// INCLUDE_COLUMN from the index and nulls for the segment, apart from the columns that Nvl fills.
const wxString SQLTableOverflow =
    "SELECT /*+RULE*/v2.tablespace_name,v2.ini_trans,v2.max_trans,v2.initial_extent,"
    "v2.next_extent,v2.min_extents,v2.max_extents,v2.pct_increase,Nvl(v2.freelists, 1),"
    "Nvl(v2.freelist_groups, 1),v2.pct_free,Nvl(v2.pct_used, 40),v2.logging, v1.compression,"
    "v1.prefix_length,v1.pct_threshold,v1.include_column FROM sys.all_indexes v1, "
    "sys.all_all_tables v2 WHERE v1.index_type = 'IOT - TOP' AND v1.table_owner = v2.owner(+) AND "
    "v1.table_name = v2.iot_name(+) AND v2.iot_type(+) = 'IOT_OVERFLOW' AND v1.table_owner = "
    ":owner<CHAR[13]> AND v1.table_name = :name<CHAR[31> ";
const wxString SQLTableOverflowObject =
    "SELECT /*+RULE*/v2.tablespace_name,v2.ini_trans,v2.max_trans,v2.initial_extent,"
    "v2.next_extent,v2.min_extents,v2.max_extents,v2.pct_increase,Nvl(v2.freelists, 1),"
    "Nvl(v2.freelist_groups, 1),v2.pct_free,Nvl(v2.pct_used, 40),v2.logging, v1.compression,"
    "v1.prefix_length,v1.pct_threshold,v1.include_column FROM sys.all_indexes v1, "
    "sys.all_object_tables v2 WHERE v1.index_type = 'IOT - TOP' AND v1.table_owner = v2.owner(+) "
    "AND v1.table_name = v2.iot_name(+) AND v1.table_owner = :owner<CHAR[13]> AND v1.table_name "
    "= :name<CHAR[31> ";
// Pairs each clustered column of the table with the cluster key column it feeds. The row in t
// describes the cluster, since t.table_name is joined to c.cluster_name, so COLUMN_ID is the
// position in the cluster key and not in the table.
const wxString SQLClusterColumn =
    "SELECT c.tab_column_name,t.column_id FROM  SYS.all_tab_columns t, SYS.dba_clu_columns c "
    "WHERE t.table_name = c.cluster_name AND t.column_name = c.clu_column_name AND c.cluster_name "
    "= :clu_name<CHAR[31> AND c.table_name = :tab_name<CHAR[31]> AND t.owner = c.owner AND "
    "c.owner = :own<CHAR[31]>";
// v3 adds no column to the result; joining it limits the rows to tables, so a view of that name
// gives none. There is no ORDER BY, because LoadTables places each column by its COLUMN_ID.
const wxString SQLTableColumn =
    "SELECT /*+RULE*/ v1.owner,v1.table_name,v1.column_id,v1.column_name,v1.data_type,"
    "v1.data_precision,v1.data_scale,v1.data_length,v1.nullable,v1.data_default,v2.comments, "
    "v1.character_set_name,v1.char_length FROM sys.all_tab_columns v1, sys.all_col_comments v2, "
    "sys.all_all_tables v3 WHERE v1.owner = :owner<CHAR[31]> AND v1.table_name = :name<CHAR[31> "
    "AND v1.owner = v2.owner AND v1.table_name = v2.table_name AND v1.owner = v3.owner AND "
    "v1.table_name = v3.table_name AND v1.column_name = v2.column_name";

namespace {

// These are the defaults for new partitions. After the tablespace, the order is the one
// ReadExtents and ReadSpace expect.
const char* const kPartTable =
    "select v1.partitioning_type,v1.subpartitioning_type,v1.def_tablespace_name,"
    "v1.def_initial_extent,v1.def_next_extent,v1.def_min_extents,v1.def_max_extents,"
    "v1.def_pct_increase,Nvl(v1.def_freelists, 1),Nvl(v1.def_freelist_groups, 1),v1.def_pct_free,"
    "Nvl(v1.def_pct_used, 40),v1.def_ini_trans,v1.def_max_trans,v1.def_logging,v1.def_buffer_pool "
    "from SYS.ALL_PART_TABLES v1 where v1.owner = :own<CHAR[31> AND v1.table_name = "
    ":name<CHAR[31]>";
// The partition data of an index-organized table belongs to its index. The constant 0 stands in
// the PCT_USED slot, which indexes do not have, so that the reads for kPartTable work here too.
// INDEX_NAME comes last, as the one extra column.
const char* const kPartIot =
    "select v1.partitioning_type,v1.subpartitioning_type,v1.def_tablespace_name,"
    "v1.def_initial_extent,v1.def_next_extent,v1.def_min_extents,v1.def_max_extents,"
    "v1.def_pct_increase,Nvl(v1.def_freelists, 1),Nvl(v1.def_freelist_groups, 1),v1.def_pct_free,"
    "0 def_pct_used,v1.def_ini_trans,v1.def_max_trans,v1.def_logging,v1.def_buffer_pool, "
    "v1.index_name from SYS.ALL_PART_INDEXES v1 where v1.owner = :own<CHAR[31> AND v1.table_name "
    "= :name<CHAR[31]>";
// Both key queries return the column name and then its position, which lets one lambda in
// load_partitioning run either of them.
const char* const kPartKeys =
    "select column_name,column_position from sys.all_part_key_columns where owner = "
    ":own<CHAR[31> AND NAME = :name<CHAR[31]> and TRIM(object_type) = 'TABLE'";
const char* const kSubpartKeys =
    "select column_name,column_position from sys.all_subpart_key_columns where owner = "
    ":own<CHAR[31> AND NAME = :name<CHAR[31]> and TRIM(object_type) = 'TABLE'";
// The order up to BUFFER_POOL is shared with kIotPartitions, so load_partitions has one loop for
// both. SUBPARTITION_COUNT decides whether a further query is made for the partition.
const char* const kPartitions =
    "SELECT v1.partition_name, v1.tablespace_name, v1.partition_position, v1.high_value, "
    "v1.subpartition_count, v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, "
    "v1.pct_increase, Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, "
    "Nvl(v1.pct_used, 40), v1.ini_trans, v1.max_trans, v1.buffer_pool FROM "
    "sys.all_tab_partitions v1 where v1.TABLE_OWNER =:own<CHAR[31]> AND v1.table_name = "
    ":name<CHAR[31]> order by v1.partition_position";
// Here :name is the name of the index, not of the table. The 0 fills the PCT_USED slot to keep the
// columns in line with kPartitions.
const char* const kIotPartitions =
    "SELECT v1.partition_name, v1.tablespace_name, v1.partition_position, v1.high_value, "
    "v1.subpartition_count, v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, "
    "v1.pct_increase, Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, 0 pct_used, "
    "v1.ini_trans, v1.max_trans, v1.buffer_pool FROM sys.all_ind_partitions v1 where "
    "v1.index_owner =:own<CHAR[31]> AND v1.index_name = :name<CHAR[31]> order by "
    "v1.partition_position";
// HIGH_VALUE stands at the end, so everything before it can be read the same way as in
// kSubpartitions8, which lacks that column.
const char* const kSubpartitions9 =
    "select v1.subpartition_name, v1.tablespace_name, v1.subpartition_position, "
    "v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, v1.pct_increase, "
    "Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, Nvl(v1.pct_used, 40), "
    "v1.ini_trans, v1.max_trans, v1.buffer_pool, v1.high_value from SYS.all_tab_subpartitions v1 "
    "WHERE v1.table_owner = :own<CHAR[31]> AND v1.table_name = :name<CHAR[31]> AND "
    "v1.partition_name = :Pname<CHAR[31]> order by v1.subpartition_position";
const char* const kSubpartitions8 =
    "select v1.subpartition_name, v1.tablespace_name, v1.subpartition_position, "
    "v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, v1.pct_increase, "
    "Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, Nvl(v1.pct_used, 40), "
    "v1.ini_trans, v1.max_trans, v1.buffer_pool from SYS.all_tab_subpartitions v1 WHERE "
    "v1.table_owner = :own<CHAR[31]> AND v1.table_name = :name<CHAR[31]> AND v1.partition_name = "
    ":Pname<CHAR[31]> order by v1.subpartition_position";

// The match is exact and in upper case. Any other text, the catalog's NONE included, gives
// PARTITION_NONE, and for the subpartition type that means no subpartition keys are looked up.
int PartitionTypeOf(const wxString& text)
{
    if (text == "HASH")
        return PARTITION_HASH;
    if (text == "LIST")
        return PARTITION_LIST;
    if (text == "RANGE")
        return PARTITION_RANGE;
    return PARTITION_NONE;
}

// Takes strings that are already wxString, such as the fields of a Table. For the raw owner and
// name pointers the code below calls loader_detail::Binds, which also accepts null.
kxValueList Binds(std::initializer_list<wxString> values)
{
    return kxValueList(values.begin(), values.end());
}

// One partition or subpartition row from its extents on; the name, tablespace
// and position were read by the caller.
void ReadPartitionStorage(kxQuery& q, Partition& p)
{
    // The order is fixed by the four partition queries: five extent numbers, six space numbers,
    // then BUFFER_POOL.
    ReadExtents(q, p);
    ReadSpace(q, p);
    p.m_strBufferPool = Text(q);
}

// Fills the table's partitions and runs one more query for each partition that has subpartitions.
// It needs m_nTableType, and for an index-organized table also the index name that
// load_partitioning stores. Errors are reported here, so the partitions read so far are kept.
void load_partitions(kxConnection& session, Table& table)
{
    try {
        const bool iot = table.m_nTableType == 2;
        wxString sql;
        kxValueList binds;
        if (iot) {
            // Without an index name there is nothing to look the partitions up by.
            if (table.m_setConstraints.empty())
                return;
            sql = SwitchViews(session, kIotPartitions,
                              {{"sys.all_ind_partitions", "sys.dba_ind_partitions"}});
            // load_partitioning put the index name into this set; the first entry is used.
            binds = Binds({table.m_strOwner, *table.m_setConstraints.begin()});
        } else {
            sql = SwitchViews(session, kPartitions,
                              {{"sys.all_tab_partitions", "sys.dba_tab_partitions"}});
            binds = Binds({table.m_strOwner, table.m_strName});
        }
        kxQuery q(&session, sql, binds);
        while (!q.eof()) {
            auto part = boost::make_shared<Partition>();
            part->m_strName = Text(q);
            part->m_strTablespaceName = Text(q);
            const int position = Int(q);
            part->m_strHighValue = Text(q);
            const int subpartitions = Int(q);
            ReadPartitionStorage(q, *part);
            // The partition enters the map before its subpartitions are read. The map shares the
            // object with part, so the subpartitions added below show up there, and a failure in
            // between keeps the partition. PARTITION_POSITION 1 becomes key 0.
            table.m_mapPartitions[position - 1] = part;
            if (subpartitions <= 0)
                continue;
            // The version picks the query and, further down, whether a last column is read. Both
            // uses must agree, or the reads would run past the end of the row.
            const bool withHighValue = session.GetVersion() >= 9.0;
            const wxString subSql =
                SwitchViews(session, withHighValue ? kSubpartitions9 : kSubpartitions8,
                            {{"SYS.all_tab_subpartitions", "SYS.dba_tab_subpartitions"}});
            // Subpartitions are looked up by the table's name, for an index-organized table as
            // well.
            kxValueList subBinds = Binds({table.m_strOwner, table.m_strName, part->m_strName});
            kxQuery sq(&session, subSql, subBinds);
            while (!sq.eof()) {
                auto sub = boost::make_shared<Partition>();
                sub->m_strName = Text(sq);
                sub->m_strTablespaceName = Text(sq);
                const int subPosition = Int(sq);
                ReadPartitionStorage(sq, *sub);
                if (withHighValue)
                    sub->m_strHighValue = Text(sq);
                part->m_mapSubpartitions[subPosition - 1] = sub;
            }
        }
    } catch (const kxConnection::exception& e) {
        ReportError(session, e);
    }
}

// Has no handler of its own: a database error goes up to load_tables and ends the load of that
// table, clusters and partitions included. The binds are the owner and name used for the table
// query.
void load_overflow(kxConnection& session, Table& table, kxValueList& binds)
{
    const wxString sql = SwitchViews(session, SQLTableOverflow,
                                     {{"sys.all_indexes", "sys.dba_indexes"},
                                      {"sys.all_all_tables", "sys.dba_all_tables"},
                                      {"sys.all_object_tables", "sys.dba_object_tables"}});
    kxQuery q(&session, sql, binds);
    if (q.eof())
        return;
    StorageExt& o = table.m_IOTOverflow;
    o.m_strTablespaceName = Text(q);
    // INI_TRANS and MAX_TRANS come before the extents in this query, so ReadSpace, which expects
    // them last, cannot be used.
    o.m_nIniTrans = Int(q);
    o.m_nMaxTrans = Int(q);
    ReadExtents(q, o);
    o.m_nFreeLists = Int(q);
    o.m_nFreeListGroups = Int(q);
    o.m_nPctFree = Int(q);
    o.m_nPctUsed = Int(q);
    o.m_bLogging = Is(q, wxS("YES"));
    // Both belong to the index and are read only to get to PCT_THRESHOLD.
    q.readValue();  // compression
    q.readValue();  // prefix length
    table.m_nIOTPctThreshold = Int(q);
    table.m_nIOTIncludeColumn = Int(q);
}

// Catches its own errors. If the session may not read the view, that is reported and the rest of
// the table still loads.
void load_cluster_columns(kxConnection& session, Table& table)
{
    try {
        // DBA_CLU_COLUMNS is for DBAs; Oracle has no ALL_ form, and a user
        // finds the mapping of its own clusters in USER_CLU_COLUMNS.
        wxString sql =
            SwitchViews(session, SQLClusterColumn, {{"SYS.all_tab_columns", "SYS.dba_tab_columns"}});
        // USER_CLU_COLUMNS has no owner column, so the subquery supplies USER under that name.
        // Keeping the alias c leaves the remaining conditions of the query valid as they are.
        if (!session.UseDbaViews() && table.m_strClusterOwner == session.GetUser())
            sql.Replace("SYS.dba_clu_columns c", "(SELECT USER owner, u.* FROM SYS.user_clu_columns u) c");
        // The order follows the placeholders: cluster, table, then the owner of the cluster, which
        // may differ from the owner of the table.
        kxValueList binds =
            Binds({table.m_strClusterName, table.m_strName, table.m_strClusterOwner});
        kxQuery q(&session, sql, binds);
        while (!q.eof()) {
            const wxString column = Text(q);
            // If table column DEPT feeds the key column with COLUMN_ID 2, DEPT is stored under key
            // 1.
            table.m_mapClusterColumns[Int(q) - 1] = column;
        }
    } catch (const kxConnection::exception& e) {
        ReportError(session, e);
    }
}

// Reads the partitioning methods and the defaults for new partitions, then the key columns. It
// must run before load_partitions, which needs the index name stored here.
void load_partitioning(kxConnection& session, Table& table)
{
    try {
        const bool iot = table.m_nTableType == 2;
        const wxString sql =
            iot ? SwitchViews(session, kPartIot, {{"SYS.ALL_PART_INDEXES", "SYS.DBA_PART_INDEXES"}})
                : SwitchViews(session, kPartTable, {{"SYS.ALL_PART_TABLES", "SYS.DBA_PART_TABLES"}});
        kxValueList binds = Binds({table.m_strOwner, table.m_strName});
        {
            kxQuery q(&session, sql, binds);
            while (!q.eof()) {
                table.m_nPartitionType = PartitionTypeOf(Text(q));
                table.m_nSubpartitionType = PartitionTypeOf(Text(q));
                // A partitioned table has no segment of its own, so the partition defaults replace
                // the tablespace and storage values that load_tables has just stored.
                table.m_strTablespaceName = Text(q);
                ReadExtents(q, table);
                ReadSpace(q, table);
                // Only an explicit NO switches logging off; a null or the catalog's NONE counts as
                // logging.
                table.m_bLogging = Text(q) != wxS("NO");
                table.m_strBufferPool = Text(q);
                // The extra column exists in kPartIot alone, so it must not be read for other
                // tables.
                if (iot)
                    table.m_setConstraints.insert(Text(q));
            }
        }
        // Runs one key query and stores the columns under position minus 1. It uses the owner and
        // table name bound above, and its errors end up in the handler of this function.
        const auto keys = [&](const char* text, const char* from, const char* to,
                              std::map<int, wxString>& into) {
            kxQuery q(&session, SwitchViews(session, text, {{from, to}}), binds);
            while (!q.eof()) {
                const wxString column = Text(q);
                into[Int(q) - 1] = column;
            }
        };
        keys(kPartKeys, "sys.all_part_key_columns", "sys.dba_part_key_columns",
             table.m_mapPartKeyColumns);
        // A table without subpartitions has no such keys, so the query is spared.
        if (table.m_nSubpartitionType != PARTITION_NONE)
            keys(kSubpartKeys, "sys.all_subpart_key_columns", "sys.dba_subpart_key_columns",
                 table.m_mapSubpartKeyColumns);
    } catch (const kxConnection::exception& e) {
        ReportError(session, e);
    }
}

// Creates the table from its catalog row and then runs the follow-up queries that the row calls
// for. The follow-ups depend on fields set from the row, so they come after its last column has
// been read.
void load_tables(kxConnection& session, Dictionary& dictionary, const char* owner,
                 const char* name, bool objectTable)
{
    try {
        const wxString sql = SwitchViews(session, objectTable ? SQLTableObject : SQLTable,
                                         {{"sys.all_all_tables", "sys.dba_all_tables"},
                                          {"sys.all_tab_comments", "sys.dba_tab_comments"},
                                          {"sys.all_object_tables", "sys.dba_object_tables"}});
        kxValueList binds = loader_detail::Binds({owner, name});
        kxQuery q(&session, sql, binds);
        while (!q.eof()) {
            // The old table is dropped only once a row has arrived. If the query finds nothing, a
            // table from an earlier load stays as it was. The key is the caller's owner and name,
            // the same pair LoadTables uses for its lookup.
            DestroyQuietly([&] { dictionary.DestroyTable(owner, name); });
            Table& t = dictionary.CreateTable(owner, name);
            t.m_strOwner = Text(q);
            t.m_strName = Text(q);
            t.m_strTablespaceName = Text(q);
            t.m_strClusterName = Text(q);
            t.m_strClusterOwner = Text(q);
            ReadExtents(q, t);
            ReadSpace(q, t);
            // Any value but N counts as cached.
            t.m_bCache = Text(q) != wxS("N");
            // 1 marks a temporary table, 0 any other; 2, for an index-organized table, is set
            // further down once the whole row has been read.
            t.m_nTableType = Is(q, wxS("Y")) ? 1 : 0;
            // Anything but SYS$TRANSACTION gives 2, a null from a permanent table included, so the
            // value has a meaning only when m_nTableType is 1.
            t.m_nDuration = Is(q, wxS("SYS$TRANSACTION")) ? 1 : 2;
            // Held back until the row is finished, since acting on it starts another query and
            // overrides the type set above.
            const wxString iotType = Text(q);
            // A partitioned table has a null here, which counts as logging until load_partitioning
            // sets the default.
            t.m_bLogging = Text(q) != wxS("NO");
            t.m_strBufferPool = Text(q);
            t.m_strDegree = TrimLeft(Text(q));
            t.m_strComments = Text(q);
            t.m_bPartitioned = Is(q, wxS("YES"));
            t.m_bRowMovement = Is(q, wxS("ENABLED"));
            // SQLTable ends with ROW_MOVEMENT; the three further columns come only from
            // SQLTableObject.
            if (objectTable) {
                t.m_strObjectIdType = Text(q);
                t.m_strTableTypeOwner = Text(q);
                t.m_strTableType = Text(q);
            }
            // The exact match leaves out IOT_OVERFLOW, the type of an overflow segment. Type 2
            // must be set before the partition calls below, because it tells them to read from the
            // index views.
            if (iotType == wxS("IOT")) {
                t.m_nTableType = 2;
                load_overflow(session, t, binds);
            }
            if (!t.m_strClusterName.empty())
                load_cluster_columns(session, t);
            if (t.m_bPartitioned) {
                // The order matters: for an index-organized table, load_partitions returns at once
                // if this call has not stored the index name.
                load_partitioning(session, t);
                load_partitions(session, t);
            }
        }
    } catch (const kxConnection::exception& e) {
        ReportError(session, e);
    }
}

}  // namespace

// Loads the table first and its columns second. Errors in the first step are reported inside
// load_tables and do not stop the second, which then works on whatever table the dictionary holds
// under this key.
void Loader::LoadTables(const char* owner, const char* name, bool objectTable)
{
    load_tables(m_Connection, m_Dictionary, owner, name, objectTable);
    try {
        const wxString sql = SwitchViews(m_Connection, SQLTableColumn,
                                         {{"sys.all_tab_columns", "sys.dba_tab_columns"},
                                          {"sys.all_col_comments", "sys.dba_col_comments"},
                                          {"sys.all_all_tables", "sys.dba_all_tables"},
                                          {"sys.all_object_tables", "sys.dba_object_tables"}});
        kxValueList binds = loader_detail::Binds({owner, name});
        kxQuery q(&m_Connection, sql, binds);
        // Throws XNotFound if load_tables created no table and none was there from an earlier
        // load.
        Table& table = m_Dictionary.LookupTable(owner, name);
        while (!q.eof()) {
            // The query is already limited to one table, so its owner and name are read only to
            // reach COLUMN_ID.
            q.readValue();  // owner
            q.readValue();  // table name
            const int id = Int(q);
            auto column = boost::make_shared<TabColumn>();
            column->m_strColumnName = Text(q);
            column->m_strDataType = Text(q);
            column->m_nDataPrecision = Int(q);
            column->m_nDataScale = Int(q);
            column->m_nDataLength = Int(q);
            column->m_bNullable = Is(q, wxS("Y"));
            column->m_strDataDefault = Text(q);
            column->m_strComments = Text(q);
            const wxString charset = Text(q);
            const int charLength = Int(q);
            // A character set is present only for character data. The length in characters then
            // replaces the one in bytes: VARCHAR2(10 CHAR) in a database with four-byte characters
            // has DATA_LENGTH 40 and CHAR_LENGTH 10, and 10 is kept.
            if (!charset.empty())
                column->m_nDataLength = charLength;
            // COLUMN_ID starts at 1, so the first column gets key 0. The map puts the columns in
            // order, however the rows arrive.
            table.m_mapColumns[id - 1] = column;
        }
    } catch (const XNotFound& e) {
        // This error comes from the dictionary and not from the database, so it goes to the
        // General log instead of a session's.
        ReportErrorTo(wxS("General"), wxString::Format(wxS("Internal error - %s"), e.what()));
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
}

}  // namespace OraMetaDict
