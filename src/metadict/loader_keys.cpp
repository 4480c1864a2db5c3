// Loads one index, one constraint with the key it references, or one cluster.
#include <boost/make_shared.hpp>

#include "db/connection.h"
#include "metadict/loader.h"
#include "metadict/loader_support.h"

namespace OraMetaDict {

using namespace loader_detail;

// Both halves return 28 columns, so one loop can read them. The leading 1 or 2 tells an index row
// from a column row. A column row reuses the slots of the index row: TABLE_TYPE carries the column
// name, INITIAL_EXTENT the column position and DEGREE the sort direction. NULL and To_Number(NULL)
// fill the rest and keep the types of the two halves alike. A column added to one half needs a
// partner in the other, and the skip loops in loadIndexes have to follow.
const wxString SQLIndex =
    "SELECT /*+RULE*/ 1,owner,index_name,INDEX_TYPE,table_owner,table_name,table_type,uniqueness,"
    "tablespace_name,initial_extent,next_extent,min_extents,max_extents,pct_increase,"
    "Nvl(freelists, 1),Nvl(freelist_groups, 1),pct_free,ini_trans,max_trans,TEMPORARY,GENERATED,"
    "LOGGING,COMPRESSION,PREFIX_LENGTH,ITYP_OWNER,ITYP_NAME,PARAMETERS, DEGREE FROM sys.all_indexes "
    "WHERE owner = :owner<CHAR[31]> AND INDEX_NAME = :name<CHAR[31]> UNION ALL SELECT "
    "2,v2.index_owner,v2.index_name,NULL,v2.table_owner,v2.table_name,v2.column_name,NULL,NULL,"
    "v2.column_position,To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),"
    "To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),NULL,NULL,"
    "NULL,NULL,To_Number(NULL),NULL,NULL,NULL, v2.descend FROM sys.all_indexes v1, "
    "sys.all_ind_columns v2 WHERE v2.index_owner = v1.owner AND v2.index_name = v1.index_name AND "
    "v1.owner  = :owner2<CHAR[31]> AND v1.index_name = :name2<CHAR[31]>";
// The second half follows R_OWNER and R_CONSTRAINT_NAME to the key that a foreign key references.
// For a constraint that references nothing these are null, the join matches no row and the first
// half alone answers. Both halves list the same 13 columns in the order main_loop reads them.
const wxString SQLConstraint =
    "SELECT /*+RULE*/ owner,table_name,constraint_type,constraint_name,r_owner,r_constraint_name,"
    "delete_rule,status,search_condition,GENERATED,DEFERRABLE,DEFERRED, VALIDATED FROM "
    "sys.all_constraints WHERE owner = :owner<CHAR[31]> AND constraint_name = :name<CHAR[31]> "
    "UNION ALL SELECT /*+RULE*/ v2.owner,v2.table_name,v2.constraint_type,v2.constraint_name,"
    "v2.r_owner,v2.r_constraint_name,v2.delete_rule,v2.status,v2.search_condition,V2.GENERATED,"
    "V2.DEFERRABLE,V2.DEFERRED, V2.VALIDATED FROM sys.all_constraints v1, sys.all_constraints v2 "
    "WHERE v2.owner = v1.r_owner AND v2.constraint_name = v1.r_constraint_name AND v1.owner = "
    ":owner2<CHAR[31]> AND v1.constraint_name = :name2<CHAR[31]>";
// Covers the same two constraints as SQLConstraint. Each row repeats the owner and constraint
// name, which is how load_constraint_column tells the columns of the foreign key from those of the
// referenced key.
const wxString SQLConstraintColumns =
    "SELECT /*+RULE*/ v1.owner,v1.constraint_name,v1.column_name,v1.position FROM "
    "sys.all_cons_columns v1, sys.all_constraints v2 WHERE v1.owner = :owner<CHAR[31]> AND "
    "v1.constraint_name = :name<CHAR[31]> AND v1.owner = v2.owner AND v1.constraint_name = "
    "v2.constraint_name UNION ALL SELECT /*+RULE*/ v3.owner,v3.constraint_name,v3.column_name,"
    "v3.position FROM sys.all_constraints v1, sys.all_constraints v2, sys.all_cons_columns v3 "
    "WHERE v2.owner = v1.r_owner AND v2.constraint_name = v1.r_constraint_name AND v3.owner = "
    "v2.owner AND v3.table_name = v2.table_name AND v3.constraint_name = v2.constraint_name AND "
    "v1.owner = :owner2<CHAR[31]> AND v1.constraint_name = :name2<CHAR[31]>";
// Null freelist numbers come back as 1 and a null PCT_USED as 40. LoadClusters reads by position,
// so this list and its assignments must change together.
const wxString SQLCluster =
    "SELECT /*+RULE*/ owner,cluster_name,tablespace_name,pct_free,Nvl(pct_used, 40),key_size,"
    "ini_trans,max_trans,initial_extent,next_extent,min_extents,max_extents,pct_increase,"
    "Nvl(freelists, 1),Nvl(freelist_groups, 1),cluster_type,function,hashkeys,cache,degree FROM "
    "sys.all_clusters WHERE owner = :owner<CHAR[31]> AND cluster_name = :name<CHAR[31]> ";
// Oracle lists the columns of a cluster in ALL_TAB_COLUMNS as well, with the cluster's name in
// TABLE_NAME, so :name takes the cluster name.
const wxString SQLClusterColumns =
    "SELECT /*+RULE*/ owner,table_name,column_id,column_name,data_type,data_length,"
    "data_precision,data_scale,nullable FROM sys.all_tab_columns v1 WHERE owner = "
    ":owner<CHAR[31]> AND table_name = :name<CHAR[31]> AND global_stats ='NO' ";

namespace {

// From INDEX_TYPE on, this list must match the first half of SQLIndex, because ReadIndexRow reads
// the rows of both. USER_INDEXES has no owner column, so the row starts with the index name.
const char* const kUserIndex =
    "SELECT /*+RULE*/ index_name,INDEX_TYPE,table_owner,table_name,table_type,uniqueness,"
    "tablespace_name,initial_extent,next_extent,min_extents,max_extents,pct_increase,"
    "Nvl(freelists, 1),Nvl(freelist_groups, 1),pct_free,ini_trans,max_trans,TEMPORARY,GENERATED,"
    "LOGGING,COMPRESSION,PREFIX_LENGTH,ITYP_OWNER,ITYP_NAME,PARAMETERS, DEGREE FROM user_indexes "
    "WHERE INDEX_NAME = :name<CHAR[31]> ";
const char* const kHashExpression =
    "SELECT hash_expression FROM SYS.ALL_CLUSTER_HASH_EXPRESSIONS WHERE owner = :owner<CHAR[13]> "
    "and cluster_name = :name<31>";

// INDEX_TYPE through DEGREE of an index row.
void ReadIndexRow(kxQuery& q, Index& index)
{
    // A reverse-key index sets only the flag and not the type number. NORMAL, and any type not
    // named below, leaves m_nType as CreateIndex set it.
    const wxString type = Text(q);
    if (type == wxS("NORMAL/REV")) {
        index.m_bReverse = true;
    } else if (type == wxS("BITMAP")) {
        index.m_nType = 1;
    } else if (type == wxS("CLUSTER")) {
        index.m_nType = 2;
    } else if (type == wxS("FUNCTION-BASED NORMAL")) {
        index.m_nType = 3;
    } else if (type == wxS("IOT - TOP")) {
        index.m_nType = 4;
    } else if (type == wxS("DOMAIN")) {
        index.m_nType = 5;
    }
    index.m_strTableOwner = Text(q);
    index.m_strTableName = Text(q);
    // Values arrive strictly in SELECT order, so a column that is not kept must still be read.
    // Without this call the table type would be compared with UNIQUE and each later field would
    // shift by one.
    q.readValue();  // table type
    index.m_bUnique = Is(q, wxS("UNIQUE"));
    index.m_strTablespaceName = Text(q);
    ReadExtents(q, index);
    // ReadSpace does not fit here: it expects PCT_USED right after PCT_FREE, and the index queries
    // return no such column.
    index.m_nFreeLists = Int(q);
    index.m_nFreeListGroups = Int(q);
    index.m_nPctFree = Int(q);
    // No column backs this field; -1 lies outside the range of a percentage.
    index.m_nPctUsed = -1;
    index.m_nIniTrans = Int(q);
    index.m_nMaxTrans = Int(q);
    // The catalog writes Y or N here.
    index.m_bTemporary = Is(q, wxS("Y"));
    index.m_bGenerated = Is(q, wxS("Y"));
    index.m_bLogging = Is(q, wxS("YES"));
    index.m_bCompress = Is(q, wxS("ENABLED"));
    // The prefix length is read in either case to keep the position in the row, but stored only
    // for a compressed index.
    const int prefix = Int(q);
    if (index.m_bCompress)
        index.m_nCompressionPrefixLength = prefix;
    q.readValue();  // ITYP_OWNER
    q.readValue();  // ITYP_NAME
    q.readValue();  // PARAMETERS
    index.m_strDegree = Text(q);
}

// Takes all four values before the lookup, so the row is used up even when its constraint is not
// in the dictionary and the column is dropped. Positions count from 1 in the catalog and from 0 in
// the map: POSITION 2 is stored under key 1.
void load_constraint_column(kxQuery& q, Dictionary& dictionary)
{
    const wxString owner = Text(q);
    const wxString name = Text(q);
    const wxString column = Text(q);
    const int position = Int(q);
    try {
        dictionary.LookupConstraint(owner.utf8_str(), name.utf8_str()).m_mapColumns[position - 1] =
            column;
    } catch (const XNotFound&) {
    }
}

// Loads in two passes: the first creates the constraints, the second hangs the columns on them, so
// the order cannot be swapped. The two flags are unnamed and have no effect. A database error in
// either pass is reported and ends the load; constraints created before it stay in the dictionary.
void main_loop(kxConnection& session, Dictionary& dictionary, const wxString& constraintSql,
               const wxString& columnSql, const char* owner, const char* name, bool, bool)
{
    try {
        // Each half of the UNION ALL has its own pair of placeholders, so the owner and name are
        // given twice.
        kxValueList binds = loader_detail::Binds({owner, name, owner, name});
        {
            // The inner block destroys the first query before the column query is opened.
            const wxString sql =
                SwitchViews(session, constraintSql, {{"sys.all_constraints", "sys.dba_constraints"}});
            kxQuery q(&session, sql, binds);
            while (!q.eof()) {
                // The key comes from the row and not from the arguments, because the second half
                // of the query returns the referenced constraint, which has its own name and may
                // have another owner.
                const wxString rowOwner = Text(q);
                const wxString table = Text(q);
                const wxString type = Text(q);
                const wxString rowName = Text(q);
                // The buffers may point into rowOwner and rowName, so those strings must live at
                // least as long as the buffers.
                const wxScopedCharBuffer o = rowOwner.utf8_str();
                const wxScopedCharBuffer n = rowName.utf8_str();
                // A reload replaces the object: the old one goes first, so no columns or settings
                // of an earlier load remain.
                DestroyQuietly([&] { dictionary.DestroyConstraint(o, n); });
                Constraint& c = dictionary.CreateConstraint(o, n);
                c.m_strOwner = rowOwner;
                c.m_strTableName = table;
                c.m_strType = type;
                c.m_strName = rowName;
                c.m_strROwner = Text(q);
                c.m_strRConstraintName = Text(q);
                c.m_strDeleteRule = Text(q);
                c.m_strStatus = Text(q);
                const wxString condition = Text(q);
                c.m_bGenerated = Is(q, wxS("GENERATED NAME"));
                c.m_bDeferrable = Is(q, wxS("DEFERRABLE"));
                c.m_bDeferred = Is(q, wxS("DEFERRED"));
                c.m_bValidated = Is(q, wxS("VALIDATED"));
                c.m_strSearchCondition = condition;
            }
        }
        // This query names two catalog views, and both have to be switched to read from the same
        // family.
        const wxString sql = SwitchViews(session, columnSql,
                                         {{"sys.all_constraints", "sys.dba_constraints"},
                                          {"sys.all_cons_columns", "sys.dba_cons_columns"}});
        kxQuery q(&session, sql, binds);
        while (!q.eof())
            load_constraint_column(q, dictionary);
    } catch (const kxConnection::exception& e) {
        ReportError(session, e);
    }
}

// Adds one column to a cluster that is already in the dictionary, so LoadClusters calls it only
// after its first query has created the cluster.
void load_clu_columns(kxQuery& q, Dictionary& dictionary)
{
    const wxString owner = Text(q);
    const wxString name = Text(q);
    Cluster* cluster = nullptr;
    try {
        cluster = &dictionary.LookupCluster(owner.utf8_str(), name.utf8_str());
    } catch (const XNotFound&) {
        return;
    }
    auto column = boost::make_shared<Column>();
    const int id = Int(q);
    column->m_strColumnName = Text(q);
    column->m_strDataType = Text(q);
    column->m_nDataLength = Int(q);
    column->m_nDataPrecision = Int(q);
    column->m_nDataScale = Int(q);
    column->m_bNullable = Is(q, wxS("Y"));
    // The key is COLUMN_ID itself, so the first column sits at 1, while the table loader keys its
    // columns from 0.
    cluster->m_mapColumns[id] = column;
}

}  // namespace

// The extra flag is passed on, but loadIndexes leaves its three flags unnamed, so its value
// changes nothing.
void Loader::LoadIndexes(const char* owner, const char* name, bool unused)
{
    loadIndexes(owner, name, false, false, unused);
}

// Reads index rows and column rows from one query. The index row must come before its column rows,
// since a column is attached to the index found in the dictionary at that moment.
void Loader::loadIndexes(const char* owner, const char* name, bool, bool, bool)
{
    try {
        kxValueList binds = loader_detail::Binds({owner, name, owner, name});
        const wxString sql = SwitchViews(m_Connection, SQLIndex,
                                         {{"sys.all_indexes", "sys.dba_indexes"},
                                          {"sys.all_ind_columns", "sys.dba_ind_columns"}});
        kxQuery q(&m_Connection, sql, binds);
        while (!q.eof()) {
            const int kind = Int(q);
            const wxString ownerText = Text(q);
            const wxString nameText = Text(q);
            const wxScopedCharBuffer rowOwner = ownerText.utf8_str();
            const wxScopedCharBuffer rowName = nameText.utf8_str();
            if (kind == 1) {
                // Dropping the old index also drops its column maps, which the rows of kind 2 then
                // fill anew.
                DestroyQuietly([&] { m_Dictionary.DestroyIndex(rowOwner, rowName); });
                ReadIndexRow(q, m_Dictionary.CreateIndex(rowOwner, rowName));
                continue;
            }
            Index* index = nullptr;
            try {
                index = &m_Dictionary.LookupIndex(rowOwner, rowName);
            } catch (const XNotFound&) {
                continue;
            }
            // Slots 4 to 6 hold a NULL, the table owner and the table name, none of them needed
            // here. Kind, owner and name were slots 1 to 3.
            for (int i = 4; i <= 6; ++i)
                q.readValue();
            const wxString column = Text(q);
            // Slots 8 and 9 are NULL in a column row.
            q.readValue();
            q.readValue();
            // Slot 10 is COLUMN_POSITION, which starts at 1. The second column of an index gives 2
            // - 1 = 1 as its key in both maps.
            const int key = Int(q) - 1;
            // Seventeen filler slots lie between the position and the last column. The count must
            // be exact, or the next row would start in the middle of this one.
            for (int i = 11; i <= 27; ++i)
                q.readValue();
            index->m_mapColumns.emplace(key, column);
            // Slot 28 is DEGREE in an index row and DESCEND in a column row.
            index->m_mapDescend[key] = Text(q);
        }
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
}

// Reads the session user's own indexes, so the caller's owner serves only as the dictionary key
// and is not part of the query. Only the attributes of the index are loaded, not its columns.
void Loader::LoadUserIndexes(const char* owner, const char* name, bool)
{
    try {
        kxValueList binds = loader_detail::Binds({name});
        kxQuery q(m_Connection, kUserIndex, binds);
        while (!q.eof()) {
            const wxString nameText = Text(q);
            const wxScopedCharBuffer indexName = nameText.utf8_str();
            ReadIndexRow(q, m_Dictionary.CreateIndex(owner, indexName));
        }
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
}

// Loads the constraint and, for a foreign key, the key it references. The flag goes to a parameter
// that main_loop ignores, so this gives the same result as loadConstraints.
void Loader::LoadConstraints(const char* owner, const char* name, bool unused)
{
    main_loop(m_Connection, m_Dictionary, SQLConstraint, SQLConstraintColumns, owner, name, unused,
              false);
}

void Loader::loadConstraints(const char* owner, const char* name, bool a, bool b)
{
    main_loop(m_Connection, m_Dictionary, SQLConstraint, SQLConstraintColumns, owner, name, a, b);
}

void Loader::LoadRefFkConstraints(const char*, const char*, bool) {}

// Creates the cluster from the first query, with a nested query for a hash expression, then adds
// the columns from a second one. The same owner and name bind both main queries. A database error
// outside the nested query is reported and ends the load.
void Loader::LoadClusters(const char* owner, const char* name, bool)
{
    try {
        kxValueList binds = loader_detail::Binds({owner, name});
        const wxString sql =
            SwitchViews(m_Connection, SQLCluster, {{"sys.all_clusters", "sys.dba_clusters"}});
        int rows = 0;
        {
            kxQuery q(&m_Connection, sql, binds);
            while (!q.eof()) {
                ++rows;
                const wxString rowOwner = Text(q);
                const wxString rowName = Text(q);
                const wxScopedCharBuffer o = rowOwner.utf8_str();
                const wxScopedCharBuffer n = rowName.utf8_str();
                DestroyQuietly([&] { m_Dictionary.DestroyCluster(o, n); });
                Cluster& c = m_Dictionary.CreateCluster(o, n);
                c.m_strOwner = rowOwner;
                c.m_strName = rowName;
                c.m_strTablespaceName = Text(q);
                c.m_nPctFree = Int(q);
                c.m_nPctUsed = Int(q);
                c.m_strSize = Text(q);
                c.m_nIniTrans = Int(q);
                c.m_nMaxTrans = Int(q);
                ReadExtents(q, c);
                c.m_nFreeLists = Int(q);
                c.m_nFreeListGroups = Int(q);
                c.m_bIsHash = Is(q, wxS("HASH"));
                // Kept in a local because it only decides, further down, whether a hash expression
                // has to be fetched.
                const wxString function = Text(q);
                c.m_strHashKeys = Text(q);
                // Oracle pads CACHE and DEGREE with blanks on the left; untrimmed, "    Y" would
                // not equal "Y".
                c.m_bCache = TrimLeft(Text(q)) == wxS("Y");
                c.m_strDegree = TrimLeft(Text(q));
                if (c.m_bIsHash && function == wxS("HASH EXPRESSION")) {
                    // This handler keeps a failure local: the error is reported, the cluster stays
                    // without its expression and the columns are still loaded.
                    try {
                        kxValueList hashBinds{kxWValue(c.m_strOwner), kxWValue(c.m_strName)};
                        // SwitchViews matches case, so the pair repeats the upper case used in
                        // kHashExpression.
                        const wxString hashSql = SwitchViews(
                            m_Connection, kHashExpression,
                            {{"SYS.ALL_CLUSTER_HASH_EXPRESSIONS", "SYS.DBA_CLUSTER_HASH_EXPRESSIONS"}});
                        kxQuery h(&m_Connection, hashSql, hashBinds);
                        // Each row overwrites the one before, so the last one would stay if there
                        // were several.
                        while (!h.eof())
                            c.m_strHashExpression = Text(h);
                    } catch (const kxConnection::exception& e) {
                        ReportError(m_Connection, e);
                    }
                }
            }
        }
        // Without a cluster row there is nothing to attach columns to, so the second query is
        // spared.
        if (rows == 0)
            return;
        const wxString columnSql = SwitchViews(m_Connection, SQLClusterColumns,
                                               {{"sys.all_tab_columns", "sys.dba_tab_columns"}});
        kxQuery q(&m_Connection, columnSql, binds);
        while (!q.eof())
            load_clu_columns(q, m_Dictionary);
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
}

}  // namespace OraMetaDict
