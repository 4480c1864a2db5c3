// Every catalog text the schema browser and the loaders send, run on the
// sandbox in its ALL_ form (as the fixture's owner) and its DBA_ form (as a
// DBA), over one schema that holds an object of each kind the texts read.
// The expected rows are what Oracle answers for that schema.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "sandbox/endpoint.h"
#include "sandbox/test_access.h"
#include "sandbox_session.h"

namespace {

using namespace OraMetaDict;

// Sends each catalog query to a prepared schema and compares the rows with written answers, once
// through the ALL_ views as the schema's owner and once through the DBA_ views as a DBA. The
// suite's setup builds the schema once for both runs, and each test opens its own session on it. A
// text goes from the table through the DBA_ renaming, if needed, to the query, whose rows become
// plain strings that are matched cell by cell. The last tests read the same schema through the
// program's own loader, so a change to a fixture object can alter the answers of many entries at
// once.
std::unique_ptr<kxConnection> Connect(const char* user, const std::string& password)
{
    return SandboxSession(user, password);
}

// One text with its input and its answer. The same SQL may stand in several entries with other
// binds, because a partitioned, a clustered and a temporary table each fill different columns of
// the same query.
struct CatalogText {
    // Appears in the trace of a failure and at the start of a dumped line, so it should be unique
    // enough to find the entry by.
    const char* name;
    // The type notes in angle brackets after the bind names are part of the text. They differ from
    // entry to entry and have to stay as the program has them, or the test would run a query that
    // the program never sends.
    const char* sql;  // as the program sends it, in its ALL_ form
    // Values in the order in which the placeholders stand in the text, one for each placeholder. A
    // text that asks for the same thing twice under two names needs the value twice: the index
    // texts use :owner, :name, :owner2 and :name2 and so list four values. The order is not always
    // owner first; the view text, for one, takes the name before the owner.
    std::vector<const char*> binds;
    // a: the text has no DBA_ form; d: it is a DBA text only; u: rows come in
    // no defined order; c: the answer holds these rows among others.
    const char* flags;
    // Null means that the DBA_ text follows from the ALL_ text by renaming views. An own text is
    // needed where more than the view name differs: the DBA_ privileges view calls the schema
    // column owner instead of table_schema, the DBA_ recycle bin has to be joined on the owner as
    // well, and the text for what an object depends on keeps all_objects in its inner query.
    const char* dba_sql;  // the DBA text where the program has one of its own
    // Cells by "|", rows by ";", NULL as "<null>"; "*" matches any cell.
    const char* expected;
};

// An empty answer means that the query must give no rows, as for the object-table query on a
// relational table. The lists of tables name every table of the fixture, so a new one has to be
// added to each of them. Where such a list ends in "*", that row is the dropped acc_gone, which
// stays in the object list under a name made up by the server; the text that filters out the
// recycle bin must not show it. The hash cluster is created with 10 hash keys and answers 11,
// because Oracle rounds the number up to a prime.
const CatalogText kTexts[] = {
    {"TableOfPartitionedIot", R"SQL(SELECT /*+RULE*/ v1.owner,v1.table_name,v1.tablespace_name,v1.cluster_name,v1.cluster_owner,v1.initial_extent,v1.next_extent,v1.min_extents,v1.max_extents,v1.pct_increase,Nvl(v1.freelists, 1),Nvl(v1.freelist_groups, 1),v1.pct_free,Nvl(v1.pct_used, 40),v1.ini_trans,v1.max_trans,TRIM(v1.cache),v1.TEMPORARY,v1.DURATION,v1.IOT_TYPE,v1.LOGGING, v1.BUFFER_POOL,v1.DEGREE, v2.comments, v1.partitioned, v1.row_movement FROM sys.all_all_tables v1, sys.all_tab_comments v2 WHERE v1.owner = :owner<CHAR[31> AND v1.table_name = :name<CHAR[31> AND v1.owner = v2.owner(+) AND v1.table_name = v2.table_name(+))SQL",
     {"ACC", "ACC_PIOT"}, "", nullptr, "ACC|ACC_PIOT|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|1|<null>|40|<null>|<null>|N|N|<null>|IOT|<null>|DEFAULT|1|<null>|YES|DISABLED"},
    {"TableInCluster", R"SQL(SELECT /*+RULE*/ v1.owner,v1.table_name,v1.tablespace_name,v1.cluster_name,v1.cluster_owner,v1.initial_extent,v1.next_extent,v1.min_extents,v1.max_extents,v1.pct_increase,Nvl(v1.freelists, 1),Nvl(v1.freelist_groups, 1),v1.pct_free,Nvl(v1.pct_used, 40),v1.ini_trans,v1.max_trans,TRIM(v1.cache),v1.TEMPORARY,v1.DURATION,v1.IOT_TYPE,v1.LOGGING, v1.BUFFER_POOL,v1.DEGREE, v2.comments, v1.partitioned, v1.row_movement FROM sys.all_all_tables v1, sys.all_tab_comments v2 WHERE v1.owner = :owner<CHAR[31> AND v1.table_name = :name<CHAR[31> AND v1.owner = v2.owner(+) AND v1.table_name = v2.table_name(+))SQL",
     {"ACC", "ACC_DEPT"}, "", nullptr, "ACC|ACC_DEPT|USERS|ACC_CLU|ACC|65536|1048576|1|2147483645|<null>|1|1|10|40|1|255|N|N|<null>|<null>|YES|DEFAULT|1|<null>|NO|DISABLED"},
    {"TemporaryTable", R"SQL(SELECT /*+RULE*/ v1.owner,v1.table_name,v1.tablespace_name,v1.cluster_name,v1.cluster_owner,v1.initial_extent,v1.next_extent,v1.min_extents,v1.max_extents,v1.pct_increase,Nvl(v1.freelists, 1),Nvl(v1.freelist_groups, 1),v1.pct_free,Nvl(v1.pct_used, 40),v1.ini_trans,v1.max_trans,TRIM(v1.cache),v1.TEMPORARY,v1.DURATION,v1.IOT_TYPE,v1.LOGGING, v1.BUFFER_POOL,v1.DEGREE, v2.comments, v1.partitioned, v1.row_movement FROM sys.all_all_tables v1, sys.all_tab_comments v2 WHERE v1.owner = :owner<CHAR[31> AND v1.table_name = :name<CHAR[31> AND v1.owner = v2.owner(+) AND v1.table_name = v2.table_name(+))SQL",
     {"ACC", "ACC_TMP"}, "", nullptr, "ACC|ACC_TMP|*|<null>|<null>|*|*|*|*|*|*|*|*|*|*|*|N|Y|SYS$TRANSACTION|<null>|*|DEFAULT|1|<null>|NO|DISABLED"},
    {"ObjectTableOfRelationalTable", R"SQL(SELECT /*+RULE*/ v1.owner,v1.table_name,v1.tablespace_name,v1.cluster_name,v1.cluster_owner,v1.initial_extent,v1.next_extent,v1.min_extents,v1.max_extents,v1.pct_increase,Nvl(v1.freelists, 1),Nvl(v1.freelist_groups, 1),v1.pct_free,Nvl(v1.pct_used, 40),v1.ini_trans,v1.max_trans,TRIM(v1.cache),v1.TEMPORARY,v1.DURATION,v1.IOT_TYPE,v1.LOGGING, v1.BUFFER_POOL,v1.DEGREE, v2.comments, v1.partitioned, v1.row_movement, v1.object_id_type, v1.table_type_owner, v1.table_type FROM sys.all_object_tables v1, sys.all_tab_comments v2 WHERE v1.owner = :owner<CHAR[31> AND v1.table_name = :name<CHAR[31> AND v1.owner = v2.owner(+) AND v1.table_name = v2.table_name(+))SQL",
     {"ACC", "ACC_EMP"}, "", nullptr, ""},
    {"IotOverflow", R"SQL(SELECT /*+RULE*/v2.tablespace_name,v2.ini_trans,v2.max_trans,v2.initial_extent,v2.next_extent,v2.min_extents,v2.max_extents,v2.pct_increase,Nvl(v2.freelists, 1),Nvl(v2.freelist_groups, 1),v2.pct_free,Nvl(v2.pct_used, 40),v2.logging, v1.compression,v1.prefix_length,v1.pct_threshold,v1.include_column FROM sys.all_indexes v1, sys.all_all_tables v2 WHERE v1.index_type = 'IOT - TOP' AND v1.table_owner = v2.owner(+) AND v1.table_name = v2.iot_name(+) AND v2.iot_type(+) = 'IOT_OVERFLOW' AND v1.table_owner = :owner<CHAR[13]> AND v1.table_name = :name<CHAR[31> )SQL",
     {"ACC", "ACC_PIOT"}, "", nullptr, "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|1|<null>|40|<null>|DISABLED|<null>|50|<null>"},
    {"IotOverflowObject", R"SQL(SELECT /*+RULE*/v2.tablespace_name,v2.ini_trans,v2.max_trans,v2.initial_extent,v2.next_extent,v2.min_extents,v2.max_extents,v2.pct_increase,Nvl(v2.freelists, 1),Nvl(v2.freelist_groups, 1),v2.pct_free,Nvl(v2.pct_used, 40),v2.logging, v1.compression,v1.prefix_length,v1.pct_threshold,v1.include_column FROM sys.all_indexes v1, sys.all_object_tables v2 WHERE v1.index_type = 'IOT - TOP' AND v1.table_owner = v2.owner(+) AND v1.table_name = v2.iot_name(+) AND v1.table_owner = :owner<CHAR[13]> AND v1.table_name = :name<CHAR[31> )SQL",
     {"ACC", "ACC_PIOT"}, "", nullptr, "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|1|<null>|40|<null>|DISABLED|<null>|50|<null>"},
    {"ClusterKeyColumnOfTable", R"SQL(SELECT c.tab_column_name,t.column_id FROM  SYS.all_tab_columns t, SYS.dba_clu_columns c WHERE t.table_name = c.cluster_name AND t.column_name = c.clu_column_name AND c.cluster_name = :clu_name<CHAR[31> AND c.table_name = :tab_name<CHAR[31]> AND t.owner = c.owner AND c.owner = :own<CHAR[31]>)SQL",
     {"ACC_CLU", "ACC_DEPT", "ACC"}, "d", nullptr, "DEPTNO|1"},
    {"PartitioningOfTable", R"SQL(select v1.partitioning_type,v1.subpartitioning_type,v1.def_tablespace_name,v1.def_initial_extent,v1.def_next_extent,v1.def_min_extents,v1.def_max_extents,v1.def_pct_increase,Nvl(v1.def_freelists, 1),Nvl(v1.def_freelist_groups, 1),v1.def_pct_free,Nvl(v1.def_pct_used, 40),v1.def_ini_trans,v1.def_max_trans,v1.def_logging,v1.def_buffer_pool from SYS.ALL_PART_TABLES v1 where v1.owner = :own<CHAR[31> AND v1.table_name = :name<CHAR[31]>)SQL",
     {"ACC", "ACC_SALES"}, "", nullptr, "RANGE|LIST|USERS|DEFAULT|DEFAULT|DEFAULT|DEFAULT|DEFAULT|1|1|10|40|1|255|NONE|DEFAULT"},
    {"PartitioningOfIot", R"SQL(select v1.partitioning_type,v1.subpartitioning_type,v1.def_tablespace_name,v1.def_initial_extent,v1.def_next_extent,v1.def_min_extents,v1.def_max_extents,v1.def_pct_increase,Nvl(v1.def_freelists, 1),Nvl(v1.def_freelist_groups, 1),v1.def_pct_free,0 def_pct_used,v1.def_ini_trans,v1.def_max_trans,v1.def_logging,v1.def_buffer_pool, v1.index_name from SYS.ALL_PART_INDEXES v1 where v1.owner = :own<CHAR[31> AND v1.table_name = :name<CHAR[31]>)SQL",
     {"ACC", "ACC_PIOT"}, "", nullptr, "RANGE|NONE|USERS|DEFAULT|DEFAULT|DEFAULT|DEFAULT|DEFAULT|1|1|10|0|2|255|NONE|DEFAULT|ACC_PIOT_PK"},
    {"PartitionKeyColumns", R"SQL(select column_name,column_position from sys.all_part_key_columns where owner = :own<CHAR[31> AND NAME = :name<CHAR[31]> and TRIM(object_type) = 'TABLE')SQL",
     {"ACC", "ACC_SALES"}, "", nullptr, "ID|1"},
    {"SubpartitionKeyColumns", R"SQL(select column_name,column_position from sys.all_subpart_key_columns where owner = :own<CHAR[31> AND NAME = :name<CHAR[31]> and TRIM(object_type) = 'TABLE')SQL",
     {"ACC", "ACC_SALES"}, "", nullptr, "REGION|1"},
    {"PartitionsOfTable", R"SQL(SELECT v1.partition_name, v1.tablespace_name, v1.partition_position, v1.high_value, v1.subpartition_count, v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, v1.pct_increase, Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, Nvl(v1.pct_used, 40), v1.ini_trans, v1.max_trans, v1.buffer_pool FROM sys.all_tab_partitions v1 where v1.TABLE_OWNER =:own<CHAR[31]> AND v1.table_name = :name<CHAR[31]> order by v1.partition_position)SQL",
     {"ACC", "ACC_SALES"}, "", nullptr, "P1|USERS|1|100|0|65536|1048576|1|2147483645|<null>|1|1|10|40|1|255|DEFAULT;P2|USERS|2|MAXVALUE|2|65536|1048576|1|2147483645|<null>|1|1|10|40|1|255|DEFAULT"},
    {"PartitionsOfIot", R"SQL(SELECT v1.partition_name, v1.tablespace_name, v1.partition_position, v1.high_value, v1.subpartition_count, v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, v1.pct_increase, Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, 0 pct_used, v1.ini_trans, v1.max_trans, v1.buffer_pool FROM sys.all_ind_partitions v1 where v1.index_owner =:own<CHAR[31]> AND v1.index_name = :name<CHAR[31]> order by v1.partition_position)SQL",
     {"ACC", "ACC_PIOT_PK"}, "", nullptr, "Q1|USERS|1|1000|0|65536|1048576|1|2147483645|<null>|1|1|10|0|2|255|DEFAULT;Q2|USERS|2|MAXVALUE|0|65536|1048576|1|2147483645|<null>|1|1|10|0|2|255|DEFAULT"},
    {"Subpartitions", R"SQL(select v1.subpartition_name, v1.tablespace_name, v1.subpartition_position, v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, v1.pct_increase, Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, Nvl(v1.pct_used, 40), v1.ini_trans, v1.max_trans, v1.buffer_pool, v1.high_value from SYS.all_tab_subpartitions v1 WHERE v1.table_owner = :own<CHAR[31]> AND v1.table_name = :name<CHAR[31]> AND v1.partition_name = :Pname<CHAR[31]> order by v1.subpartition_position)SQL",
     {"ACC", "ACC_SALES", "P2"}, "", nullptr, "P2_E|USERS|1|65536|1048576|1|2147483645|<null>|1|1|10|40|1|255|DEFAULT|'EAST', 'NORTH';P2_D|USERS|2|65536|1048576|1|2147483645|<null>|1|1|10|40|1|255|DEFAULT|DEFAULT"},
    {"SubpartitionsBeforeNine", R"SQL(select v1.subpartition_name, v1.tablespace_name, v1.subpartition_position, v1.initial_extent, v1.next_extent, v1.min_extent, v1.max_extent, v1.pct_increase, Nvl(v1.freelists, 1), Nvl(v1.freelist_groups, 1), v1.pct_free, Nvl(v1.pct_used, 40), v1.ini_trans, v1.max_trans, v1.buffer_pool from SYS.all_tab_subpartitions v1 WHERE v1.table_owner = :own<CHAR[31]> AND v1.table_name = :name<CHAR[31]> AND v1.partition_name = :Pname<CHAR[31]> order by v1.subpartition_position)SQL",
     {"ACC", "ACC_SALES", "P2"}, "", nullptr, "P2_E|USERS|1|65536|1048576|1|2147483645|<null>|1|1|10|40|1|255|DEFAULT;P2_D|USERS|2|65536|1048576|1|2147483645|<null>|1|1|10|40|1|255|DEFAULT"},
    {"TableColumns", R"SQL(SELECT /*+RULE*/ v1.owner,v1.table_name,v1.column_id,v1.column_name,v1.data_type,v1.data_precision,v1.data_scale,v1.data_length,v1.nullable,v1.data_default,v2.comments, v1.character_set_name,v1.char_length FROM sys.all_tab_columns v1, sys.all_col_comments v2, sys.all_all_tables v3 WHERE v1.owner = :owner<CHAR[31]> AND v1.table_name = :name<CHAR[31> AND v1.owner = v2.owner AND v1.table_name = v2.table_name AND v1.owner = v3.owner AND v1.table_name = v3.table_name AND v1.column_name = v2.column_name)SQL",
     {"ACC", "ACC_EMP"}, "", nullptr, "ACC|ACC_EMP|1|EMPNO|NUMBER|4|0|22|N|<null>|<null>|<null>|0;ACC|ACC_EMP|2|DEPTNO|NUMBER|2|0|22|Y|<null>|<null>|<null>|0;ACC|ACC_EMP|3|ENAME|VARCHAR2|<null>|<null>|10|Y|<null>|Name|CHAR_CS|10;ACC|ACC_EMP|4|HIREDATE|DATE|<null>|<null>|7|Y|<null>|<null>|<null>|0"},
    {"FunctionBasedIndexWithColumns", R"SQL(SELECT /*+RULE*/ 1,owner,index_name,INDEX_TYPE,table_owner,table_name,table_type,uniqueness,tablespace_name,initial_extent,next_extent,min_extents,max_extents,pct_increase,Nvl(freelists, 1),Nvl(freelist_groups, 1),pct_free,ini_trans,max_trans,TEMPORARY,GENERATED,LOGGING,COMPRESSION,PREFIX_LENGTH,ITYP_OWNER,ITYP_NAME,PARAMETERS, DEGREE FROM sys.all_indexes WHERE owner = :owner<CHAR[31]> AND INDEX_NAME = :name<CHAR[31]> UNION ALL SELECT 2,v2.index_owner,v2.index_name,NULL,v2.table_owner,v2.table_name,v2.column_name,NULL,NULL,v2.column_position,To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),NULL,NULL,NULL,NULL,To_Number(NULL),NULL,NULL,NULL, v2.descend FROM sys.all_indexes v1, sys.all_ind_columns v2 WHERE v2.index_owner = v1.owner AND v2.index_name = v1.index_name AND v1.owner  = :owner2<CHAR[31]> AND v1.index_name = :name2<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP_FX", "ACC", "ACC_EMP_FX"}, "", nullptr, "1|ACC|ACC_EMP_FX|FUNCTION-BASED NORMAL|ACC|ACC_EMP|TABLE|NONUNIQUE|USERS|65536|1048576|1|2147483645|<null>|1|1|10|2|255|N|N|YES|DISABLED|<null>|<null>|<null>|<null>|1;2|ACC|ACC_EMP_FX|<null>|ACC|ACC_EMP|upper(\"ENAME\")|<null>|<null>|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ASC"},
    {"BitmapIndexWithColumns", R"SQL(SELECT /*+RULE*/ 1,owner,index_name,INDEX_TYPE,table_owner,table_name,table_type,uniqueness,tablespace_name,initial_extent,next_extent,min_extents,max_extents,pct_increase,Nvl(freelists, 1),Nvl(freelist_groups, 1),pct_free,ini_trans,max_trans,TEMPORARY,GENERATED,LOGGING,COMPRESSION,PREFIX_LENGTH,ITYP_OWNER,ITYP_NAME,PARAMETERS, DEGREE FROM sys.all_indexes WHERE owner = :owner<CHAR[31]> AND INDEX_NAME = :name<CHAR[31]> UNION ALL SELECT 2,v2.index_owner,v2.index_name,NULL,v2.table_owner,v2.table_name,v2.column_name,NULL,NULL,v2.column_position,To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),NULL,NULL,NULL,NULL,To_Number(NULL),NULL,NULL,NULL, v2.descend FROM sys.all_indexes v1, sys.all_ind_columns v2 WHERE v2.index_owner = v1.owner AND v2.index_name = v1.index_name AND v1.owner  = :owner2<CHAR[31]> AND v1.index_name = :name2<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP_BX", "ACC", "ACC_EMP_BX"}, "", nullptr, "1|ACC|ACC_EMP_BX|BITMAP|ACC|ACC_EMP|TABLE|NONUNIQUE|USERS|65536|1048576|1|2147483645|<null>|1|1|10|2|255|N|N|YES|DISABLED|<null>|<null>|<null>|<null>|1;2|ACC|ACC_EMP_BX|<null>|ACC|ACC_EMP|DEPTNO|<null>|<null>|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ASC"},
    {"DescendingIndexWithColumns", R"SQL(SELECT /*+RULE*/ 1,owner,index_name,INDEX_TYPE,table_owner,table_name,table_type,uniqueness,tablespace_name,initial_extent,next_extent,min_extents,max_extents,pct_increase,Nvl(freelists, 1),Nvl(freelist_groups, 1),pct_free,ini_trans,max_trans,TEMPORARY,GENERATED,LOGGING,COMPRESSION,PREFIX_LENGTH,ITYP_OWNER,ITYP_NAME,PARAMETERS, DEGREE FROM sys.all_indexes WHERE owner = :owner<CHAR[31]> AND INDEX_NAME = :name<CHAR[31]> UNION ALL SELECT 2,v2.index_owner,v2.index_name,NULL,v2.table_owner,v2.table_name,v2.column_name,NULL,NULL,v2.column_position,To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),To_Number(NULL),NULL,NULL,NULL,NULL,To_Number(NULL),NULL,NULL,NULL, v2.descend FROM sys.all_indexes v1, sys.all_ind_columns v2 WHERE v2.index_owner = v1.owner AND v2.index_name = v1.index_name AND v1.owner  = :owner2<CHAR[31]> AND v1.index_name = :name2<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP_DX", "ACC", "ACC_EMP_DX"}, "", nullptr, "1|ACC|ACC_EMP_DX|FUNCTION-BASED NORMAL|ACC|ACC_EMP|TABLE|NONUNIQUE|USERS|65536|1048576|1|2147483645|<null>|1|1|10|2|255|N|N|YES|DISABLED|<null>|<null>|<null>|<null>|1;2|ACC|ACC_EMP_DX|<null>|ACC|ACC_EMP|HIREDATE|<null>|<null>|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|DESC"},
    {"UserIndex", R"SQL(SELECT /*+RULE*/ index_name,INDEX_TYPE,table_owner,table_name,table_type,uniqueness,tablespace_name,initial_extent,next_extent,min_extents,max_extents,pct_increase,Nvl(freelists, 1),Nvl(freelist_groups, 1),pct_free,ini_trans,max_trans,TEMPORARY,GENERATED,LOGGING,COMPRESSION,PREFIX_LENGTH,ITYP_OWNER,ITYP_NAME,PARAMETERS, DEGREE FROM user_indexes WHERE INDEX_NAME = :name<CHAR[31]> )SQL",
     {"ACC_EMP_BX"}, "a", nullptr, "ACC_EMP_BX|BITMAP|ACC|ACC_EMP|TABLE|NONUNIQUE|USERS|65536|1048576|1|2147483645|<null>|1|1|10|2|255|N|N|YES|DISABLED|<null>|<null>|<null>|<null>|1"},
    {"ForeignKeyAndItsKey", R"SQL(SELECT /*+RULE*/ owner,table_name,constraint_type,constraint_name,r_owner,r_constraint_name,delete_rule,status,search_condition,GENERATED,DEFERRABLE,DEFERRED, VALIDATED FROM sys.all_constraints WHERE owner = :owner<CHAR[31]> AND constraint_name = :name<CHAR[31]> UNION ALL SELECT /*+RULE*/ v2.owner,v2.table_name,v2.constraint_type,v2.constraint_name,v2.r_owner,v2.r_constraint_name,v2.delete_rule,v2.status,v2.search_condition,V2.GENERATED,V2.DEFERRABLE,V2.DEFERRED, V2.VALIDATED FROM sys.all_constraints v1, sys.all_constraints v2 WHERE v2.owner = v1.r_owner AND v2.constraint_name = v1.r_constraint_name AND v1.owner = :owner2<CHAR[31]> AND v1.constraint_name = :name2<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP_FK", "ACC", "ACC_EMP_FK"}, "", nullptr, "ACC|ACC_EMP|R|ACC_EMP_FK|ACC|ACC_DEPT_PK|NO ACTION|ENABLED|<null>|USER NAME|NOT DEFERRABLE|IMMEDIATE|VALIDATED;ACC|ACC_DEPT|P|ACC_DEPT_PK|<null>|<null>|<null>|ENABLED|<null>|USER NAME|NOT DEFERRABLE|IMMEDIATE|VALIDATED"},
    {"CheckConstraint", R"SQL(SELECT /*+RULE*/ owner,table_name,constraint_type,constraint_name,r_owner,r_constraint_name,delete_rule,status,search_condition,GENERATED,DEFERRABLE,DEFERRED, VALIDATED FROM sys.all_constraints WHERE owner = :owner<CHAR[31]> AND constraint_name = :name<CHAR[31]> UNION ALL SELECT /*+RULE*/ v2.owner,v2.table_name,v2.constraint_type,v2.constraint_name,v2.r_owner,v2.r_constraint_name,v2.delete_rule,v2.status,v2.search_condition,V2.GENERATED,V2.DEFERRABLE,V2.DEFERRED, V2.VALIDATED FROM sys.all_constraints v1, sys.all_constraints v2 WHERE v2.owner = v1.r_owner AND v2.constraint_name = v1.r_constraint_name AND v1.owner = :owner2<CHAR[31]> AND v1.constraint_name = :name2<CHAR[31]>)SQL",
     {"ACC", "ACC_BUDGET_CK", "ACC", "ACC_BUDGET_CK"}, "", nullptr, "ACC|ACC_DEPT|C|ACC_BUDGET_CK|<null>|<null>|<null>|ENABLED|budget > 0|USER NAME|NOT DEFERRABLE|IMMEDIATE|VALIDATED"},
    {"ForeignKeyColumns", R"SQL(SELECT /*+RULE*/ v1.owner,v1.constraint_name,v1.column_name,v1.position FROM sys.all_cons_columns v1, sys.all_constraints v2 WHERE v1.owner = :owner<CHAR[31]> AND v1.constraint_name = :name<CHAR[31]> AND v1.owner = v2.owner AND v1.constraint_name = v2.constraint_name UNION ALL SELECT /*+RULE*/ v3.owner,v3.constraint_name,v3.column_name,v3.position FROM sys.all_constraints v1, sys.all_constraints v2, sys.all_cons_columns v3 WHERE v2.owner = v1.r_owner AND v2.constraint_name = v1.r_constraint_name AND v3.owner = v2.owner AND v3.table_name = v2.table_name AND v3.constraint_name = v2.constraint_name AND v1.owner = :owner2<CHAR[31]> AND v1.constraint_name = :name2<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP_FK", "ACC", "ACC_EMP_FK"}, "", nullptr, "ACC|ACC_EMP_FK|DEPTNO|1;ACC|ACC_DEPT_PK|DEPTNO|1"},
    {"IndexCluster", R"SQL(SELECT /*+RULE*/ owner,cluster_name,tablespace_name,pct_free,Nvl(pct_used, 40),key_size,ini_trans,max_trans,initial_extent,next_extent,min_extents,max_extents,pct_increase,Nvl(freelists, 1),Nvl(freelist_groups, 1),cluster_type,function,hashkeys,cache,degree FROM sys.all_clusters WHERE owner = :owner<CHAR[31]> AND cluster_name = :name<CHAR[31]> )SQL",
     {"ACC", "ACC_CLU"}, "", nullptr, "ACC|ACC_CLU|USERS|10|40|512|2|255|65536|1048576|1|2147483645|<null>|1|1|INDEX|<null>|0|N|1"},
    {"HashCluster", R"SQL(SELECT /*+RULE*/ owner,cluster_name,tablespace_name,pct_free,Nvl(pct_used, 40),key_size,ini_trans,max_trans,initial_extent,next_extent,min_extents,max_extents,pct_increase,Nvl(freelists, 1),Nvl(freelist_groups, 1),cluster_type,function,hashkeys,cache,degree FROM sys.all_clusters WHERE owner = :owner<CHAR[31]> AND cluster_name = :name<CHAR[31]> )SQL",
     {"ACC", "ACC_HC"}, "", nullptr, "ACC|ACC_HC|USERS|10|40|<null>|2|255|65536|1048576|1|2147483645|<null>|1|1|HASH|HASH EXPRESSION|11|N|1"},
    {"ClusterColumns", R"SQL(SELECT /*+RULE*/ owner,table_name,column_id,column_name,data_type,data_length,data_precision,data_scale,nullable FROM sys.all_tab_columns v1 WHERE owner = :owner<CHAR[31]> AND table_name = :name<CHAR[31]> AND global_stats ='NO' )SQL",
     {"ACC", "ACC_CLU"}, "", nullptr, "ACC|ACC_CLU|1|DEPTNO|NUMBER|22|2|0|Y"},
    {"ClusterHashExpression", R"SQL(SELECT hash_expression FROM SYS.ALL_CLUSTER_HASH_EXPRESSIONS WHERE owner = :owner<CHAR[13]> and cluster_name = :name<31>)SQL",
     {"ACC", "ACC_HC"}, "", nullptr, "MOD(code, 7)"},
    {"View", R"SQL(SELECT /*+RULE*/ v1.owner,v1.view_name,v1.text,v2.comments FROM sys.all_views v1, sys.all_tab_comments v2 WHERE v1.view_name = :name<CHAR[31]> AND v1.owner = :owner<CHAR[31]> AND v1.owner = v2.owner AND v1.view_name = v2.table_name)SQL",
     {"ACC_V", "ACC"}, "", nullptr, "ACC|ACC_V|SELECT empno, ename FROM acc_emp|Names"},
    {"ViewColumns", R"SQL(SELECT /*+RULE*/ v1.owner,v1.table_name,v1.column_name,v1.column_id,v1.data_type,v1.data_precision,v1.data_scale,v1.data_length,v1.nullable,v2.comments FROM sys.all_tab_columns v1, sys.all_col_comments v2, sys.all_views v3 WHERE v1.owner = :owner<CHAR[31]> AND v1.table_name = :name<CHAR[31]> AND v1.owner = v2.owner AND v1.table_name = v2.table_name AND v1.column_name = v2.column_name AND v1.owner = v3.owner AND v1.table_name = v3.view_name)SQL",
     {"ACC", "ACC_V"}, "", nullptr, "ACC|ACC_V|EMPNO|1|NUMBER|4|0|22|Y|<null>;ACC|ACC_V|ENAME|2|VARCHAR2|<null>|<null>|10|Y|<null>"},
    {"Trigger", R"SQL(SELECT /*+RULE*/ owner,trigger_name,table_owner,table_name,referencing_names,when_clause,description,trigger_body,status,ACTION_TYPE, TRIGGER_TYPE,TRIGGERING_EVENT, BASE_OBJECT_TYPE FROM sys.all_triggers WHERE OWNER = :owner<CHAR[31>  and trigger_name= :name<CHAR[31> )SQL",
     {"ACC", "ACC_TRG"}, "", nullptr, "ACC|ACC_TRG|ACC|ACC_DEPT|REFERENCING NEW AS NEW OLD AS OLD|<null>|ACC_TRG\nBEFORE INSERT OR UPDATE ON ACC_DEPT\nFOR EACH ROW\n|*|ENABLED|PL/SQL     |BEFORE EACH ROW|INSERT OR UPDATE|TABLE"},
    {"TriggersOfTable", R"SQL(SELECT /*+RULE*/ owner,trigger_name,table_owner,table_name,referencing_names,when_clause,description,trigger_body,status,ACTION_TYPE,TRIGGER_TYPE,TRIGGERING_EVENT, BASE_OBJECT_TYPE FROM sys.all_triggers WHERE TABLE_OWNER = :owner<CHAR[31>  and TABLE_name= :name<CHAR[31> )SQL",
     {"ACC", "ACC_DEPT"}, "", nullptr, "ACC|ACC_TRG|ACC|ACC_DEPT|REFERENCING NEW AS NEW OLD AS OLD|<null>|ACC_TRG\nBEFORE INSERT OR UPDATE ON ACC_DEPT\nFOR EACH ROW\n|*|ENABLED|PL/SQL     |BEFORE EACH ROW|INSERT OR UPDATE|TABLE"},
    {"SequenceWithDefaultMaxvalue", R"SQL(SELECT  sequence_owner,sequence_name,min_value,max_value,increment_by,cycle_flag,order_flag,cache_size,last_number FROM sys.all_sequences WHERE sequence_owner = :owner<CHAR[31]> AND sequence_name = :name<CHAR[31]>)SQL",
     {"ACC", "ACC_SEQ"}, "", nullptr, "ACC|ACC_SEQ|1|9999999999999999999999999999|1|N|N|20|1"},
    {"PrivateSynonym", R"SQL(SELECT /*+RULE*/ owner,synonym_name,table_owner,table_name,db_link FROM sys.all_synonyms WHERE owner = :owner<CHAR[31]>  AND synonym_name = :name<CHAR[31]>)SQL",
     {"ACC", "ACC_SYN"}, "", nullptr, "ACC|ACC_SYN|ACC|ACC_EMP|<null>"},
    {"PublicSynonym", R"SQL(SELECT /*+RULE*/ owner,synonym_name,table_owner,table_name,db_link FROM sys.all_synonyms WHERE owner = :owner<CHAR[31]>  AND synonym_name = :name<CHAR[31]>)SQL",
     {"PUBLIC", "ACC_PUB"}, "", nullptr, "PUBLIC|ACC_PUB|ACC|ACC_EMP|<null>"},
    {"DatabaseLink", R"SQL(SELECT /*+RULE*/ owner,db_link,username,host FROM  SYS.all_db_links WHERE owner = :own<CHAR[31]> and db_link = :name<CHAR[129]>)SQL",
     {"ACC", "ACC_LINK"}, "", nullptr, "ACC|ACC_LINK|SCOTT|orcl"},
    {"CompileErrors", R"SQL(SELECT LINE,POSITION,TEXT,DECODE(attribute,'ERROR',0,1) attr FROM ALL_ERRORS WHERE OWNER = :a1<CHAR[31]> and NAME = :b1<CHAR[31]>  AND TYPE = :b2<CHAR[13]> ORDER BY SEQUENCE )SQL",
     {"ACC", "ACC_PKG", "PACKAGE BODY"}, "", nullptr, "5|5|PL/SQL: SQL Statement ignored|0;5|33|PL/SQL: ORA-00942: table or view does not exist|0"},
    {"CompileErrorsBeforeTen", R"SQL(SELECT LINE,POSITION,TEXT   FROM ALL_ERRORS WHERE OWNER = :a1<CHAR[31]> and NAME = :b1<CHAR[31]>  AND TYPE = :b2<CHAR[13]> ORDER BY SEQUENCE )SQL",
     {"ACC", "ACC_PKG", "PACKAGE"}, "", nullptr, ""},
    {"CompileDependOn", R"SQL(SELECT a.owner,a.object_name,a.object_type FROM SYS.all_objects a where a.owner not in ('SYS','SYSTEM')  AND a.object_id in ( SELECT DISTINCT dep.referenced_object_id from public_dependency dep WHERE exists ( select null from all_objects obj WHERE obj.OWNER =:F1<CHAR[31]> AND obj.OBJECT_NAME = :F2<CHAR[31]> AND obj.OBJECT_TYPE = :F3<CHAR[31]> AND  obj.object_id = dep.object_id) ) ORDER by a.owner, a.object_name)SQL",
     {"ACC", "ACC_PKG", "PACKAGE BODY"}, "", R"SQL(SELECT a.owner,a.object_name,a.object_type FROM SYS.dba_objects a where a.owner not in ('SYS','SYSTEM')  AND a.object_id in ( SELECT DISTINCT dep.referenced_object_id from public_dependency dep WHERE exists ( select null from all_objects obj WHERE obj.OWNER =:F1<CHAR[31]> AND obj.OBJECT_NAME = :F2<CHAR[31]> AND obj.OBJECT_TYPE = :F3<CHAR[31]> AND  obj.object_id = dep.object_id) ) ORDER by a.owner, a.object_name)SQL",
     "ACC|ACC_PKG|PACKAGE"},
    {"CompileDependent", R"SQL(SELECT owner,name ,type  FROM SYS.ALL_DEPENDENCIES where referenced_owner =:F1<CHAR[31]> AND referenced_name =:F2<CHAR[31]> order by name)SQL",
     {"ACC", "ACC_PKG"}, "", nullptr, "ACC|ACC_PKG|PACKAGE BODY"},
    {"DependentObjectsFolder", R"SQL(SELECT owner,name ,type  FROM SYS.ALL_DEPENDENCIES where referenced_owner =:F1<CHAR[31]> AND referenced_name =:F2<CHAR[31]> AND REFERENCED_TYPE = :F3<CHAR[31]> order by name)SQL",
     {"ACC", "ACC_PKG", "PACKAGE"}, "", nullptr, "ACC|ACC_PKG|PACKAGE BODY"},
    {"DependOnFolder", R"SQL(SELECT a.owner,a.object_name,a.object_type FROM sys.all_objects a where a.object_id in ( SELECT DISTINCT dep.referenced_object_id from public_dependency dep WHERE exists ( select null from sys.all_objects obj WHERE obj.OWNER =:F1<CHAR[31]> AND obj.OBJECT_NAME = :F2<CHAR[31]> AND obj.OBJECT_TYPE = :F3<CHAR[31]> AND  obj.object_id = dep.object_id) ) ORDER by a.owner, a.object_name)SQL",
     {"ACC", "ACC_V", "VIEW"}, "", nullptr, "ACC|ACC_EMP|TABLE"},
    {"ObjectListDependents", R"SQL(SELECT owner||'.'||name dname,type  FROM SYS.ALL_DEPENDENCIES where referenced_owner =:F1<CHAR[31]> AND referenced_name =:F2<CHAR[31]> order by dname)SQL",
     {"ACC", "ACC_PKG"}, "", nullptr, "ACC.ACC_PKG|PACKAGE BODY"},
    {"ObjectListDependsOn", R"SQL(SELECT a.owner||'.'||a.object_name name,a.object_type FROM SYS.all_objects a where a.object_id in ( SELECT DISTINCT dep.referenced_object_id from public_dependency dep WHERE exists ( select null from SYS.all_objects obj WHERE obj.OWNER =:F1<CHAR[31]> AND obj.OBJECT_NAME = :F2<CHAR[31]> AND obj.OBJECT_TYPE = :F3<CHAR[31]> AND  obj.object_id = dep.object_id) ) ORDER by a.owner, a.object_name)SQL",
     {"ACC", "ACC_V", "VIEW"}, "", nullptr, "ACC.ACC_EMP|TABLE"},
    {"Tablespaces", R"SQL(SELECT /*+RULE*/ tablespace_name,initial_extent,next_extent,min_extents,max_extents,pct_increase FROM user_tablespaces)SQL",
     {}, "ac", nullptr, "USERS|65536|<null>|1|2147483645|<null>"},
    {"User", R"SQL(select username,default_tablespace from user_users)SQL",
     {}, "a", nullptr, "ACC|USERS"},
    {"ListColumns", R"SQL(select a.COLUMN_NAME from sys.all_tab_columns  A where A.owner= :F1<CHAR[31]> AND a.table_name = :F2<CHAR[31]> order by a.column_id)SQL",
     {"ACC", "ACC_EMP"}, "", nullptr, "EMPNO;DEPTNO;ENAME;HIREDATE"},
    {"ListSchema", R"SQL(select username from sys.all_users where exists (select 'x' from sys.all_objects where owner=username)  order by username)SQL",
     {}, "c", nullptr, "ACC"},
    {"ListDbObjects", R"SQL(SELECT a.object_name from sys.all_objects A where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> order by object_name)SQL",
     {"ACC", "TABLE"}, "", nullptr, "ACC_DEPT;ACC_EMP;ACC_EXT;ACC_PIOT;ACC_SALES;ACC_TMP;*"},
    {"ListDbObjectsBeforeTheRecycleBinFilter", R"SQL(SELECT a.object_name from sys.all_objects A where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> )SQL",
     {"ACC", "TABLE"}, "u", nullptr, "ACC_DEPT;ACC_EMP;ACC_EXT;ACC_PIOT;ACC_SALES;ACC_TMP;*"},
    {"ListDbObjectsWithoutTheRecycleBin",
     R"SQL(SELECT a.object_name from sys.all_objects A where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> AND NOT EXISTS ( SELECT NULL FROM USER_RECYCLEBIN bin where a.object_name = bin.object_name) order by object_name)SQL",
     {"ACC", "TABLE"}, "",
     R"SQL(SELECT a.object_name from sys.dba_objects A where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> AND NOT EXISTS ( SELECT NULL FROM DBA_RECYCLEBIN bin where a.owner = bin.owner AND a.object_name = bin.object_name) order by object_name)SQL",
     "ACC_DEPT;ACC_EMP;ACC_EXT;ACC_PIOT;ACC_SALES;ACC_TMP"},
    {"GetObjectType", R"SQL(select object_type from sys.all_objects where owner= :F1<CHAR[35]> AND object_name = :F2<CHAR[35]>)SQL",
     {"ACC", "ACC_CLU"}, "", nullptr, "CLUSTER"},
    {"RecycleBin", R"SQL(SELECT user owner ,original_name from user_recyclebin)SQL",
     {}, "a", R"SQL(SELECT owner ,original_name from dba_recyclebin)SQL", "ACC|ACC_GONE"},
    {"DbaRecycleBin", R"SQL(SELECT owner ,original_name from dba_recyclebin)SQL",
     {}, "dc", nullptr, "ACC|ACC_GONE"},
    {"Users", R"SQL(select username from sys.all_users order by username)SQL",
     {}, "c", nullptr, "ACC"},
    {"UsersWithOwnUser", R"SQL(select username from sys.all_users where exists (select 'x' from sys.all_objects where owner=username) union select user from dual order by 1)SQL",
     {}, "c", nullptr, "ACC"},
    {"GrantedRoles", R"SQL(SELECT GRANTED_ROLE FROM DBA_ROLE_PRIVS WHERE GRANTEE = :own<CHAR[31],in>)SQL",
     {"ACC"}, "d", nullptr, "CONNECT;RESOURCE"},
    {"ObjectPrivilegesOfUser", R"SQL(SELECT P.PRIVILEGE||' on '|| O.object_type ||' '||P.OWNER||'.'||TABLE_NAME FROM DBA_TAB_PRIVS P, DBA_OBJECTS O WHERE GRANTEE =:own<CHAR[31],in> AND o.owner = p.owner and o.object_name = p.table_name ORDER BY p.table_name)SQL",
     {"SCOTT"}, "dc", nullptr, "SELECT on TABLE ACC.ACC_EMP"},
    {"SystemPrivilegesOfUser", R"SQL(SELECT privilege FROM DBA_SYS_PRIVS WHERE GRANTEE = :own<CHAR[31],in>)SQL",
     {"ACC"}, "d", nullptr, ""},
    {"EnabledRoles", R"SQL(SELECT ROLE FROM SESSION_ROLES)SQL",
     {}, "ac", nullptr, "CONNECT;RESOURCE"},
    {"SessionPrivileges", R"SQL(SELECT privilege FROM SESSION_PRIVS order by privilege)SQL",
     {}, "ac", nullptr, "CREATE SESSION;CREATE TABLE"},
    {"Directories", R"SQL(select owner,directory_name,directory_path from sys.all_directories)SQL",
     {}, "dc", nullptr, "SYS|ACC_DIR|/data/acc"},
    {"TablesFolder", R"SQL(SELECT tbl.TABLE_NAME,decode(tbl.PARTITIONED,'YES',1,0) , DECODE(tbl.IOT_TYPE,'IOT',1,0),decode(tbl.temporary,'Y',1,0),0 table_type FROM SYS.ALL_TABLES tbl WHERE tbl.OWNER =:F1<CHAR[31]> AND tbl.nested != 'YES' AND NVL(IOT_TYPE,' ') != 'IOT_OVERFLOW' AND NOT EXISTS (SELECT NULL FROM SYS.ALL_EXTERNAL_TABLES ext WHERE ext.owner = tbl.owner and ext.table_name = tbl.table_name) UNION SELECT TABLE_NAME,decode(PARTITIONED,'YES',1,0) , DECODE(IOT_TYPE,'IOT',1,0),decode(temporary,'Y',1,0),1 table_type FROM SYS.ALL_OBJECT_TABLES WHERE OWNER =:F2<CHAR[31]>  AND nested != 'YES' UNION SELECT TABLE_NAME,0 ,0 , 0, 2 table_type FROM SYS.ALL_EXTERNAL_TABLES WHERE OWNER =:F3<CHAR[31]> ORDER BY 1)SQL",
     {"ACC", "ACC", "ACC"}, "", nullptr, "ACC_DEPT|0|0|0|0;ACC_EMP|0|0|0|0;ACC_EXT|0|0|0|2;ACC_PIOT|1|1|0|0;ACC_SALES|1|0|0|0;ACC_TMP|0|0|1|0"},
    {"ViewsFolder", R"SQL(SELECT a.object_name,a.status from sys.all_objects a where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> order by a.object_name)SQL",
     {"ACC", "VIEW"}, "", nullptr, "ACC_V|VALID"},
    {"ClustersFolder", R"SQL(SELECT object_name,status FROM SYS.ALL_OBJECTS where owner = :F1<CHAR[13> AND object_type = :F2<CHAR[19]> ORDER BY object_name)SQL",
     {"ACC", "CLUSTER"}, "", nullptr, "ACC_CLU|VALID;ACC_HC|VALID"},
    {"StoredCodeFolder", R"SQL(SELECT a.object_name,a.status,decode(pr.debuginfo,'T','Y','N') dinfo from sys.all_objects a, sys.all_probe_objects pr where a.object_id = pr.object_id(+) AND a.owner = pr.owner(+) AND a.object_type = pr.object_type(+) and A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> order by a.object_name)SQL",
     {"ACC", "SEQUENCE"}, "", nullptr, "ACC_SEQ|VALID|N"},
    {"TriggersFolder", R"SQL(select trg.trigger_name,trg.trigger_type,trg.triggering_event,trg.table_owner,trg.table_name, decode(trg.status,'ENABLED',1,0) , obj.status obj_status,decode(pr.debuginfo,'T','Y','N') dinfo  from sys.all_triggers trg,sys.all_objects obj,sys.all_probe_objects pr where obj.object_id = pr.object_id(+) AND obj.owner = pr.owner(+) AND obj.object_type = pr.object_type(+) AND trg.owner = :F1<CHAR[13]>  AND trg.owner = obj.owner  AND trg.trigger_name = obj.object_name order by trg.trigger_name)SQL",
     {"ACC"}, "", nullptr, "ACC_TRG|BEFORE EACH ROW|INSERT OR UPDATE|ACC|ACC_DEPT|1|VALID|N"},
    {"SynonymsFolder", R"SQL(SELECT synonym_name,table_owner,table_name,db_link FROM SYS.ALL_SYNONYMS WHERE OWNER = :F1<CHAR[13>)SQL",
     {"ACC"}, "", nullptr, "ACC_SYN|ACC|ACC_EMP|<null>"},
    {"DatabaseLinksFolder", R"SQL(select DB_LINK from SYS.ALL_DB_LINKS where owner = :F1<CHAR[31]>)SQL",
     {"ACC"}, "", nullptr, "ACC_LINK"},
    {"MaterializedViewsFolder", R"SQL(select mview_name,compile_state from sys.all_mviews sn WHERE sn.OWNER = :F1<CHAR[13> order by mview_name)SQL",
     {"ACC"}, "", nullptr, ""},
    {"MaterializedViewLogsFolder", R"SQL(select log_table from sys.all_mview_logs sn WHERE sn.log_owner = :F1<CHAR[13> order by log_table)SQL",
     {"ACC"}, "", nullptr, ""},
    {"LibrariesFolder", R"SQL(SELECT library_name,status FROM SYS.ALL_LIBRARIES where owner = :F2<CHAR[13> ORDER BY library_name)SQL",
     {"ACC"}, "", nullptr, "ACC_LIB|VALID"},
    {"QueuesFolder", R"SQL(SELECT name FROM SYS.ALL_QUEUES where owner = :F2<CHAR[13> ORDER BY name)SQL",
     {"ACC"}, "", nullptr, ""},
    {"OverflowAndNestedTables", R"SQL(SELECT table_name,decode(nested,'YES',TABLE_NAME||' (Nested Table Storage)',TABLE_NAME||' (IOT OverFlow for '||iot_name||')')  FROM SYS.ALL_OBJECT_TABLES WHERE OWNER = :F1<CHAR[13> and (nested = 'YES' OR IOT_TYPE = 'IOT_OVERFLOW') union SELECT table_name,decode(nested,'YES',TABLE_NAME||' (Nested Table Storage)',TABLE_NAME||' (IOT OverFlow for '||iot_name||')') FROM SYS.ALL_TABLES WHERE OWNER = :F2<CHAR[13> and (nested = 'YES' OR IOT_TYPE  = 'IOT_OVERFLOW') order by 1)SQL",
     {"ACC", "ACC"}, "", nullptr, ""},
    {"TablesOfCluster", R"SQL(SELECT tbl.TABLE_NAME FROM SYS.ALL_TABLES tbl WHERE tbl.OWNER =:F1<CHAR[13]> AND tbl.cluster_name = :name<CHAR[31]> AND tbl.nested != 'YES' order by tbl.table_name)SQL",
     {"ACC", "ACC_CLU"}, "", nullptr, "ACC_DEPT"},
    {"IndexesOfCluster", R"SQL(select Index_name,'Index' index_type from user_indexes where TABLE_NAME =:F2<CHAR[31]>  AND TABLE_TYPE = 'CLUSTER' order by index_name)SQL",
     {"ACC_CLU"}, "a", nullptr, ""},
    {"ConstraintsOfTable", R"SQL(select owner,constraint_name,constraint_type,r_constraint_name,search_condition,DECODE(status,'ENABLED',1,0) from sys.all_constraints where owner =:F1<CHAR[31]> AND table_name = :F2<CHAR[31]> ORDER BY constraint_name)SQL",
     {"ACC", "ACC_DEPT"}, "", nullptr, "ACC|ACC_BUDGET_CK|C|<null>|budget > 0|1;ACC|ACC_DEPT_PK|P|<null>|<null>|1;ACC|ACC_DEPT_UK|U|<null>|<null>|1"},
    {"IndexesOfTable", R"SQL(select owner,index_name from sys.all_indexes where table_owner =:F1<CHAR[31]> AND table_name = :F2<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP"}, "u", nullptr, "ACC|ACC_EMP_BX;ACC|ACC_EMP_DX;ACC|ACC_EMP_FX;ACC|ACC_EMP_PK"},
    {"IndexesOfTableByName", R"SQL(select owner||'.'||Index_name Iname,'Index' index_type from sys.all_indexes where table_owner =:F1<CHAR[31]> AND TABLE_NAME =:F2<CHAR[31]> order by iname)SQL",
     {"ACC", "ACC_EMP"}, "", nullptr, "ACC.ACC_EMP_BX|Index;ACC.ACC_EMP_DX|Index;ACC.ACC_EMP_FX|Index;ACC.ACC_EMP_PK|Index"},
    {"ConstraintsOfTableByName", R"SQL(select owner||'.'||constraint_name cname,decode(constraint_type,'P','Primary','R','Foreign','C','Check','U','Unique') constraint_type  from sys.all_constraints where owner= :F1<CHAR[31]> AND table_name = :F2<CHAR[31]> order by cname)SQL",
     {"ACC", "ACC_EMP"}, "", nullptr, "ACC.ACC_EMP_FK|Foreign;ACC.ACC_EMP_PK|Primary"},
    {"TriggersOfTableByName", R"SQL(select owner||'.'||trigger_name TNAME,'Trigger' type from SYS.ALL_TRIGGERS where table_owner =:F1<CHAR[31]> AND TABLE_NAME =:F2<CHAR[31]> order by tname)SQL",
     {"ACC", "ACC_DEPT"}, "", nullptr, "ACC.ACC_TRG|Trigger"},
    {"TriggersOfTableWithDebugInfo", R"SQL(select trg.owner, trg.trigger_name,decode(trg.status,'ENABLED',1,0),decode(pr.debuginfo,'T','Y','N') dinfo  from sys.all_triggers trg,sys.all_probe_objects pr where trg.table_owner = pr.owner(+) AND trg.trigger_name = pr.object_name(+) and pr.object_type(+) = 'TRIGGER' and trg.table_owner =:F1<CHAR[31]> AND trg.table_name = :F2<CHAR[31]>)SQL",
     {"ACC", "ACC_DEPT"}, "", nullptr, "ACC|ACC_TRG|1|N"},
    {"ConstraintColumns", R"SQL(select column_name from sys.all_cons_columns where owner =:F1<CHAR[31]> AND constraint_name = :F2<CHAR[31]> order by position)SQL",
     {"ACC", "ACC_EMP_PK"}, "", nullptr, "EMPNO"},
    {"IndexColumns", R"SQL(select column_name from sys.all_ind_columns where index_owner = :F1<CHAR[31]> AND index_name =:F2<CHAR[31]> order by column_position)SQL",
     {"ACC", "ACC_EMP_PK"}, "", nullptr, "EMPNO"},
    {"ForeignKeyColumnPairs", R"SQL(select ocol.column_name ||' --> '||rcol.column_name colname from sys.all_cons_columns ocol ,sys.all_constraints r, sys.all_cons_columns rcol where r.owner =:F1<CHAR[31]> AND r.constraint_name = :F2<CHAR[31]> and r.owner = ocol.owner  AND r.constraint_name = ocol.constraint_name and r.r_constraint_name = rcol.constraint_name and r.r_owner = rcol.owner and ocol.position = rcol.position  ORDER BY ocol.position)SQL",
     {"ACC", "ACC_EMP_FK"}, "", nullptr, "DEPTNO --> DEPTNO"},
    {"PrivilegesOfObject", R"SQL(SELECT privilege||' to '||grantee||decode(grantable,'NO',NULL,' With GRANT Option') FROM SYS.ALL_TAB_PRIVS  where table_schema =:F1<CHAR[31]> AND table_name = :F2<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP"}, "", R"SQL(SELECT privilege||' to '||grantee||decode(grantable,'NO',NULL,' With GRANT Option') FROM SYS.DBA_TAB_PRIVS  where owner =:F1<CHAR[31]> AND table_name = :F2<CHAR[31]>)SQL", "SELECT to SCOTT With GRANT Option"},
    {"MaterializedViewLogOfTable", R"SQL(SELECT MASTER FROM ALL_MVIEW_LOGS WHERE log_owner = :owner<CHAR[31]> AND LOG_TABLE = :name<CHAR[31]>)SQL",
     {"ACC", "ACC_EMP"}, "", nullptr, ""},
    {"SearchObjects", R"SQL(SELECT a.object_name,  a.object_type,a.created,a.last_ddl_time,a.status   from sys.all_objects A where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> AND a.object_name like :F3<CHAR[31]> )SQL",
     {"ACC", "SEQUENCE", "ACC%"}, "", nullptr, "ACC_SEQ|SEQUENCE|*|*|VALID"},
    {"SearchObjectsWithStatus", R"SQL(SELECT a.object_name,  a.object_type,a.status from sys.all_objects A where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> AND a.object_name like :F3<CHAR[31]> )SQL",
     {"ACC", "TABLE", "ACC_S%"}, "", nullptr, "ACC_SALES|TABLE|VALID"},
};

// Flags are single letters in any combination, such as "dc" for a text that only a DBA runs and
// whose answer is part of a longer list. Each entry needs at least an empty string here, since a
// null pointer cannot be made into a std::string.
bool Has(const char* flags, char f)
{
    return std::string(flags).find(f) != std::string::npos;
}

// Cuts a text at each separator and keeps empty pieces, so "a||b" gives three. It serves both
// levels of an expected answer, first ";" between rows and then "|" between cells. There is no
// escape for either character. A cell that holds a semicolon, such as the body of a trigger, can
// therefore stand in an expected answer only as "*".
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    // Without this an empty text would give one empty piece, and an entry that expects no rows
    // would wait for one blank row.
    if (text.empty())
        return out;
    size_t start = 0;
    // Each round adds the piece before the separator found and goes on just behind it. For "1|N|N"
    // it adds "1" and the first "N" and then finds no more separators.
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    // What follows the last separator is a piece too, even when it is empty. A text without a
    // separator comes out whole here.
    out.push_back(text.substr(start));
    return out;
}

// The two sides are not interchangeable: "*" is a wildcard only in the expected row. It stands for
// exactly one cell, so "ACC_SEQ|SEQUENCE|*|*|VALID" accepts any two dates but still needs five
// cells.
bool RowMatches(const std::string& expected, const std::string& actual)
{
    std::vector<std::string> e = Split(expected, '|'), a = Split(actual, '|');
    // The loop below uses one index for both lists and would read past the end of a shorter actual
    // row. The check also reports a query that has gained or lost a column.
    if (e.size() != a.size())
        return false;
    // Cells are compared letter by letter, with case and trailing blanks. The action type of a
    // trigger, for instance, has to come back with the blanks that pad it after "PL/SQL".
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i] != "*" && e[i] != a[i])
            return false;
    return true;
}

// The DBA_ form: each ALL_ view of the text by its DBA_ name, in the case
// the text writes it.
std::string DbaForm(const CatalogText& c)
{
    // A text of its own is sent unchanged. Views in it that still carry the ALL_ prefix are meant
    // to stay and must not pass through the renaming below.
    if (c.dba_sql)
        return c.dba_sql;
    std::string sql = c.sql;
    // Some texts write the views in lower case and others in capitals, so each spelling gets a
    // pass of its own, and the replacement keeps the case. Other spellings, such as "All_", would
    // be left alone.
    for (const char* from : {"all_", "ALL_"}) {
        // Old and new prefix are both four characters long. A replacement therefore shifts nothing
        // behind it, and the step of four in the loop lands just after the prefix whether it was
        // replaced or skipped.
        const std::string to = from[0] == 'a' ? "dba_" : "DBA_";
        for (size_t at = 0; (at = sql.find(from, at)) != std::string::npos; at += 4) {
            // A prefix counts only at the start of a name. In sys.all_all_tables the first "all_"
            // follows a dot and is replaced; the second now follows an underscore and stays, which
            // gives sys.dba_all_tables as wanted. At the very start of the text a blank stands in
            // for the missing character. The cast below is needed because isalnum is not defined
            // for negative char values.
            const char before = at ? sql[at - 1] : ' ';
            // The debugger's view has no DBA_ form; the program never switches it.
            if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' ||
                sql.compare(at, 17, "all_probe_objects") == 0)
                continue;
            sql.replace(at, 4, to);
        }
    }
    // Texts without an ALL_ view come back as they were, among them those that name DBA_ views
    // from the start.
    return sql;
}

// Runs one text and turns each row into a single string of the form that the expected answers use.
// An error from the server leaves as a kxConnection::exception; the big table test catches it for
// each text, while the package test lets it end the test.
std::vector<std::string> Rows(kxConnection& session, const std::string& sql, const std::vector<const char*>& binds)
{
    // Declared before the query, so the bound values are destroyed after it.
    kxValueList values;
    // Every bind goes in as text, in the order of the list. A text without placeholders simply
    // gets an empty list.
    for (const char* b : binds)
        values.emplace_back(wxString::FromUTF8(b));
    kxQuery q(&session, wxString::FromUTF8(sql), values);
    std::vector<std::string> rows;
    // The end is tested before the first read, so a query without rows gives an empty vector and
    // not an error.
    while (!q.eof()) {
        std::string row;
        // readValue takes no column number and nothing here moves to the next row, so the cells
        // come one after another. Every cell of a row has to be read, also one that the expected
        // answer leaves open with "*", or the following rows would be put together from shifted
        // cells.
        for (int i = 0; i < q.columns(); ++i) {
            kxWValue v = q.readValue();
            // A NULL is written out as a word, so it stays different from an empty text, which
            // would leave nothing between two separators. The separator goes before each cell but
            // the first: ACC, NULL and 1 become "ACC|<null>|1".
            row += (i ? "|" : "") + (v.isNull() ? std::string("<null>") : std::string(wxString(v).utf8_str()));
        }
        rows.push_back(row);
    }
    return rows;
}

// The parameter chooses the view of the dictionary: false is the owner with the ALL_ views, true a
// DBA with the DBA_ views. The schema itself lives on the server and not in the fixture object,
// which holds no more than the session of the running test.
class CatalogTextsTest : public testing::TestWithParam<bool> {
protected:
    // Runs once for both parameter values, since they belong to one instantiation. All tests share
    // what is built here, so they have to leave the schema as they found it. The steps depend on
    // each other: first the user, then the directory, the user's own objects, the public synonym
    // and last the trigger, which needs acc_dept.
    static void SetUpTestSuite()
    {
        // The call answers with an error text, and an empty one means success. The statements
        // below create their tables without OR REPLACE, so they need a schema in which these names
        // are free. Without the user nothing else can work, hence the assertion that ends the
        // setup.
        ASSERT_EQ(sandbox::test::RecreateUser("ACC", "pw"), "");
        // A DBA session next to the owner's: the directory and the public synonym lie outside the
        // ACC schema, and the owner holds no more than the roles CONNECT and RESOURCE.
        auto system = Connect("SYSTEM", sandbox::test::SystemPassword());
        // A local of this static function, closed again before the setup ends. The member of the
        // same name belongs to the single tests and does not exist yet.
        auto c = Connect("ACC", "pw");
        // The order matters. The cluster has to exist before acc_dept is stored in it, acc_dept
        // before the foreign key of acc_emp refers to it, and acc_emp before its indexes,
        // comments, view and grant. Names are written without quotes, so the dictionary holds them
        // in capitals, which is how the binds and answers spell them. The table acc_missing is
        // never created, which leaves the package body with a compile error, and acc_gone is
        // created only to be dropped, so that the recycle bin has an entry.
        const char* const ddl[] = {
            "CREATE TABLE acc_sales (id NUMBER(10) NOT NULL, region VARCHAR2(10), amt NUMBER) "
            "PARTITION BY RANGE (id) SUBPARTITION BY LIST (region) "
            "(PARTITION p1 VALUES LESS THAN (100), PARTITION p2 VALUES LESS THAN (MAXVALUE) "
            "(SUBPARTITION p2_e VALUES ('EAST', 'NORTH'), SUBPARTITION p2_d VALUES (DEFAULT)))",
            "CREATE TABLE acc_piot (id NUMBER, name VARCHAR2(20), CONSTRAINT acc_piot_pk PRIMARY KEY (id)) "
            "ORGANIZATION INDEX PARTITION BY RANGE (id) "
            "(PARTITION q1 VALUES LESS THAN (1000), PARTITION q2 VALUES LESS THAN (MAXVALUE))",
            "CREATE CLUSTER acc_clu (deptno NUMBER(2)) SIZE 512",
            "CREATE CLUSTER acc_hc (code NUMBER) HASHKEYS 10 HASH IS MOD(code, 7)",
            "CREATE TABLE acc_dept (deptno NUMBER(2) CONSTRAINT acc_dept_pk PRIMARY KEY, "
            "dname VARCHAR2(14) CONSTRAINT acc_dept_uk UNIQUE, "
            "budget NUMBER CONSTRAINT acc_budget_ck CHECK (budget > 0)) CLUSTER acc_clu (deptno)",
            "CREATE TABLE acc_emp (empno NUMBER(4) CONSTRAINT acc_emp_pk PRIMARY KEY, "
            "deptno NUMBER(2) CONSTRAINT acc_emp_fk REFERENCES acc_dept, ename VARCHAR2(10), hiredate DATE)",
            "CREATE BITMAP INDEX acc_emp_bx ON acc_emp (deptno)",
            "CREATE INDEX acc_emp_fx ON acc_emp (UPPER(ename))",
            "CREATE INDEX acc_emp_dx ON acc_emp (hiredate DESC)",
            "COMMENT ON TABLE acc_emp IS 'Employees'",
            "COMMENT ON COLUMN acc_emp.ename IS 'Name'",
            "CREATE VIEW acc_v AS SELECT empno, ename FROM acc_emp",
            "COMMENT ON TABLE acc_v IS 'Names'",
            "CREATE SEQUENCE acc_seq",
            "CREATE SYNONYM acc_syn FOR acc_emp",
            "CREATE DATABASE LINK acc_link CONNECT TO scott IDENTIFIED BY tiger USING 'orcl'",
            "CREATE LIBRARY acc_lib AS '/usr/lib/acc.so'",
            "CREATE TABLE acc_ext (id NUMBER) ORGANIZATION EXTERNAL (TYPE oracle_loader DEFAULT DIRECTORY "
            "acc_dir LOCATION ('acc.csv'))",
            "GRANT SELECT ON acc_emp TO scott WITH GRANT OPTION",
            "CREATE GLOBAL TEMPORARY TABLE acc_tmp (id NUMBER) ON COMMIT DELETE ROWS",
            "CREATE PACKAGE acc_pkg AS\n  PROCEDURE p;\nEND;",
            "CREATE PACKAGE BODY acc_pkg AS\n  PROCEDURE p IS\n    n NUMBER;\n  BEGIN\n"
            "    SELECT COUNT(*) INTO n FROM acc_missing;\n  END;\nEND;",
            "CREATE TABLE acc_gone (id NUMBER)",
            "DROP TABLE acc_gone",
        };
        // None of the statements has placeholders, but execute still takes a list of values.
        std::vector<kxWValue> none;
        // Wraps each statement so that a failure names the statement and the server's message and
        // the setup goes on. One broken statement is then reported together with all those that
        // depend on it, instead of hiding them.
        auto run = [&](kxConnection& session, const char* sql) {
            try {
                session.execute(sql, none);
            } catch (const kxConnection::exception& e) {
                // This marks the test run as failed without leaving the function, unlike the
                // assertions around it.
                ADD_FAILURE() << sql << ": " << e.utf8_str();
            }
        };
        // Has to come before the list, because the external table acc_ext names this directory as
        // its default. Directories belong to SYS and not to ACC, so one may be left over from an
        // interrupted run; OR REPLACE copes with that.
        run(*system, "CREATE OR REPLACE DIRECTORY acc_dir AS '/data/acc'");
        for (const char* sql : ddl)
            run(*c, sql);
        // Public synonyms belong to PUBLIC, so this one too can outlive the ACC schema and is
        // created with OR REPLACE. The target needs its schema name, as SYSTEM has no acc_emp of
        // its own.
        run(*system, "CREATE OR REPLACE PUBLIC SYNONYM acc_pub FOR acc.acc_emp");
        c->Disconnect();
        system->Disconnect();
        // Triggers are written in the server's terms until the sandbox
        // compiles PL/SQL.
        sandbox::SessionState state;
        // Filled in by the connection call below together with the session state; its message is
        // what the assertion prints when no connection comes back.
        sandbox::OracleError err;
        // This goes to the PostgreSQL server behind the sandbox directly, past the program's
        // connection class, because the trigger is written in that server's own language. The
        // connection is a plain libpq handle, which this function has to close itself.
        PGconn* conn = sandbox::Connect(sandbox::test::ConnectString(), "ACC", "pw", sandbox::LoginMode::Normal,
                                        state, err);
        // Ends the setup here when the login failed, so the statements below are never sent over a
        // null connection.
        ASSERT_NE(conn, nullptr) << err.message;
        // Both statements go in one string. PostgreSQL runs them as one transaction and libpq
        // returns the last result, or the error that stopped them, so a single check covers both.
        // The names are quoted because PostgreSQL turns unquoted ones into lower case, while the
        // sandbox's catalog holds capitals. The function returns NEW, which lets the row through
        // unchanged; returning NULL from a BEFORE trigger would suppress the insert or update.
        PGresult* r = PQexec(conn, "CREATE FUNCTION \"ACC\".\"ACC_TRG_FN\"() RETURNS trigger LANGUAGE plpgsql "
                                   "AS $$BEGIN RETURN NEW; END$$;"
                                   "CREATE TRIGGER \"ACC_TRG\" BEFORE INSERT OR UPDATE ON \"ACC\".\"ACC_DEPT\" "
                                   "FOR EACH ROW EXECUTE FUNCTION \"ACC\".\"ACC_TRG_FN\"();");
        // Neither statement gives rows, so success is COMMAND_OK and not TUPLES_OK. The error text
        // belongs to the result and has to be read before the result is cleared.
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        // A result is not released with its connection, so both calls are needed.
        PQclear(r);
        PQfinish(conn);
    }

    // Removes only the two objects that lie outside the ACC schema. The schema itself stays on the
    // server after the run, with everything the setup made in it.
    static void TearDownTestSuite()
    {
        auto system = Connect("SYSTEM", sandbox::test::SystemPassword());
        std::vector<kxWValue> none;
        // The try stands inside the loop, so a drop that fails does not keep the other from
        // running. Errors are passed over on purpose of the cleanup: after a setup that stopped
        // early, either object may not exist.
        for (const char* sql : {"DROP PUBLIC SYNONYM acc_pub", "DROP DIRECTORY acc_dir"})
            try {
                system->execute(sql, none);
            } catch (const kxConnection::exception&) {
            }
        system->Disconnect();
    }

    // Each test gets a session of its own, so neither the login nor the choice of views carries
    // over from one test to the next.
    void SetUp() override
    {
        if (GetParam()) {
            c = Connect("SYSTEM", sandbox::test::SystemPassword());
            // The table test renames the views by itself, but the loader tests bring no SQL of
            // their own. For them this switch is what asks for the DBA_ views; without it they
            // would merely repeat the first run under another user.
            c->SetUseDbaViews(true);
        } else {
            // The owner's login also matters for texts on USER_ views and on the session's own
            // roles and privileges. They answer for whoever is logged in, so their expected rows
            // hold only here, and their entries carry the flag "a".
            c = Connect("ACC", "pw");
        }
    }
    // Runs after a failed assertion as well, so the session is closed in any case. The object
    // itself goes with the fixture, which is created anew for each test.
    void TearDown() override { c->Disconnect(); }

    // Opened for each test according to the parameter. The loader tests also use the dictionary
    // that hangs on it, and a reference to a table found there is good only while the session
    // object lives.
    std::unique_ptr<kxConnection> c;
};

// Goes through the whole table in one test. The checks inside do not end the test, so one run
// reports every text that is wrong and not only the first.
TEST_P(CatalogTextsTest, EveryTextGivesOraclesRows)
{
    const bool dba = GetParam();
    // Only the presence of the variable counts, not its value. When it is set, rows are printed
    // instead of compared, so a pass then says no more than that no text raised an error.
    const bool dump = std::getenv("VZ_DUMP_CATALOG_TEXTS") != nullptr;
    for (const CatalogText& text : kTexts) {
        // An entry with neither letter runs in both forms and must give the same rows in both, as
        // there is only one expected answer. "a" keeps an entry out of the DBA run and "d" out of
        // the owner's run; an entry with both would never run.
        if ((dba && Has(text.flags, 'a')) || (!dba && Has(text.flags, 'd')))
            continue;
        // Adds the entry's name to each failure until the end of this round. All texts share one
        // test, so without it a failure would not say which one it belongs to.
        SCOPED_TRACE(text.name);
        const std::string sql = dba ? DbaForm(text) : text.sql;
        std::vector<std::string> rows;
        // An error in one text must not end the loop. Left uncaught, the exception would end the
        // test, and the entries after it would go unchecked.
        try {
            rows = Rows(*c, sql, text.binds);
        } catch (const kxConnection::exception& e) {
            // Prints the text as it was sent, after the renaming, so a view without a DBA_ form
            // can be recognised from the message.
            ADD_FAILURE() << sql << "\n" << e.utf8_str();
            continue;
        }
        // An empty answer gives an empty list, so the query must then return no rows at all.
        std::vector<std::string> expected = Split(text.expected, ';');
        // Only the actual rows are sorted, so the answer of a "u" entry has to be written in
        // sorted order. In the object list the wildcard row can stand last because Oracle's
        // recycle bin names begin with "BIN$", which sorts after "ACC_".
        if (Has(text.flags, 'u'))
            std::sort(rows.begin(), rows.end());
        // Comes after the sorting, so the printed rows have the order in which they would be
        // compared. They are joined as in the table and can be set beside its answers, but cells
        // written as "*" there appear with their real values.
        if (dump) {
            std::string joined;
            for (const std::string& r : rows)
                joined += (joined.empty() ? "" : ";") + r;
            std::printf("%s %s\n", text.name, joined.c_str());
            continue;
        }
        // For lists whose full content depends on the server or on other schemas, such as users,
        // tablespaces or session privileges. Each expected row has to match some actual row;
        // further rows and the order do not matter. The exact comparison below would fail on the
        // first extra row, so the round ends here.
        if (Has(text.flags, 'c')) {
            // One check for each expected row, so every missing one is named by itself.
            for (const std::string& e : expected)
                EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return RowMatches(e, r); }))
                    << "missing row " << e;
            continue;
        }
        // Compares the number of rows first. With 2 expected and 3 actual rows the loop below does
        // not start, so it can never index past the shorter list, and it stops at the first row
        // that differs.
        bool same = rows.size() == expected.size();
        // The position counts here, also for texts that have no ORDER BY, such as the one for
        // table columns. If the server may return such rows in another order, the entry needs the
        // flag "u".
        for (size_t i = 0; same && i < rows.size(); ++i)
            same = RowMatches(expected[i], rows[i]);
        // Put together again in the form of the table, so that the two lines of the message can be
        // compared by eye.
        std::string got;
        for (const std::string& r : rows)
            got += (got.empty() ? "" : ";") + r;
        EXPECT_TRUE(same) << "expected " << text.expected << "\n     got " << got;
    }
}


// The errors and dependencies of the fixture's package are in the table
// above; here its two parts stand as compiled.
TEST_P(CatalogTextsTest, PackageWithACompileErrorListsItsErrors)
{
    // Built by hand because this query is not part of the table. Both views have the same columns,
    // so only the prefix changes. The sorting puts PACKAGE before PACKAGE BODY, as the comparison
    // expects.
    const std::string sql = std::string("SELECT object_type, status FROM sys.") +
                            (GetParam() ? "dba" : "all") +
                            "_objects WHERE owner = 'ACC' AND object_name = 'ACC_PKG' ORDER BY object_type";
    // The owner and the object name are written into the text, so there is nothing to bind.
    std::vector<std::string> rows = Rows(*c, sql, {});
    EXPECT_EQ(rows, (std::vector<std::string>{"PACKAGE|VALID", "PACKAGE BODY|INVALID"}));
}

TEST_P(CatalogTextsTest, PartitionedIndexOrganizedTableLoads)
{
    {
        // The loader works on the test's session and fills the dictionary that belongs to it. It
        // is a local, so it is gone before TearDown closes the session.
        Loader loader(*c, c->m_dictionary);
        loader.LoadTables("ACC", "ACC_PIOT", false);
        // A reference into the dictionary and not a copy, taken only after the load that puts the
        // table there.
        const Table& t = c->m_dictionary->LookupTable("ACC", "ACC_PIOT");
        // The kinds seen in these tests are 2 for an index-organized table, 1 for a temporary one
        // and 0 for a plain one.
        EXPECT_EQ(t.m_nTableType, 2);
        EXPECT_TRUE(t.m_bPartitioned);
        // For this table the catalog answers RANGE for the partitioning and NONE for the
        // subpartitioning; the loader has to turn these words into 1 and 0.
        EXPECT_EQ(t.m_nPartitionType, 1);
        EXPECT_EQ(t.m_nSubpartitionType, 0);
        // The size is asserted first, because reading the first element of an empty set is
        // undefined. The primary key is the only constraint, since the statement gives the table
        // no other.
        ASSERT_EQ(t.m_setConstraints.size(), 1u);
        EXPECT_EQ(*t.m_setConstraints.begin(), "ACC_PIOT_PK");
        // The CREATE statement sets no threshold, so this is Oracle's default. It comes from the
        // table's primary key index, as the overflow entry above shows.
        EXPECT_EQ(t.m_nIOTPctThreshold, 50);
        // The table's own catalog row has NULL as tablespace. USERS is found only in the rows for
        // the partitioned index and its partitions, so this checks that the loader takes it from
        // there.
        EXPECT_EQ(t.m_strTablespaceName, "USERS");
        // The query for the table itself replaces a missing value by 40, while the one for index
        // partitioning answers a fixed 0. A 40 here would mean that the general value had been
        // left standing.
        EXPECT_EQ(t.m_nPctUsed, 0);
        // Keys start at 0 although the catalog counts positions from 1, so the first key column is
        // found under 0. The same shift holds for the partitions and columns below. The size is
        // asserted before at(), which throws for a missing key.
        ASSERT_EQ(t.m_mapPartKeyColumns.size(), 1u);
        EXPECT_EQ(t.m_mapPartKeyColumns.at(0), "ID");
        ASSERT_EQ(t.m_mapPartitions.size(), 2u);
        EXPECT_EQ(t.m_mapPartitions.at(0)->m_strName, "Q1");
        // Kept as text, since the limit of the last partition is the word MAXVALUE and not a
        // number.
        EXPECT_EQ(t.m_mapPartitions.at(0)->m_strHighValue, "1000");
        // The fixed 0 has to reach each partition too and not just the table as a whole.
        EXPECT_EQ(t.m_mapPartitions.at(0)->m_nPctUsed, 0);
        EXPECT_EQ(t.m_mapPartitions.at(1)->m_strHighValue, "MAXVALUE");
        ASSERT_EQ(t.m_mapColumns.size(), 2u);
        // NAME is the second column, so its key is 1; its length is the 20 from VARCHAR2(20).
        EXPECT_EQ(t.m_mapColumns.at(1)->m_strColumnName, "NAME");
        EXPECT_EQ(t.m_mapColumns.at(1)->m_nDataLength, 20);
    }
}

// Loads a plain table as well, to show that the values for the temporary one are not just what
// every table gets.
TEST_P(CatalogTextsTest, TemporaryTableLoadsWithItsDuration)
{
    Loader loader(*c, c->m_dictionary);
    // Both tables go into the same dictionary before either is looked up, so the second load must
    // not overwrite the first, and no reference is held while the dictionary still grows.
    loader.LoadTables("ACC", "ACC_TMP", false);
    loader.LoadTables("ACC", "ACC_EMP", false);
    const Table& tmp = c->m_dictionary->LookupTable("ACC", "ACC_TMP");
    EXPECT_EQ(tmp.m_nTableType, 1);
    // The table was created with ON COMMIT DELETE ROWS, for which the catalog gives the duration
    // SYS$TRANSACTION. The loader turns that into 1.
    EXPECT_EQ(tmp.m_nDuration, 1);
    ASSERT_EQ(tmp.m_mapColumns.size(), 1u);
    EXPECT_EQ(tmp.m_mapColumns.at(0)->m_strColumnName, "ID");
    const Table& plain = c->m_dictionary->LookupTable("ACC", "ACC_EMP");
    EXPECT_EQ(plain.m_nTableType, 0);
    // A table that is not temporary has no duration in the catalog and is loaded with 2, so 2 must
    // not be read as a kind of temporary table.
    EXPECT_EQ(plain.m_nDuration, 2);
}

// Makes each test above run twice, first for the owner and then for the DBA. The function supplies
// the end of the test names, such as EveryTextGivesOraclesRows/Dba, so that one form can be picked
// with a test filter. These endings must differ from each other and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(AllAndDbaViews, CatalogTextsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Dba" : "All"; });

}  // namespace
