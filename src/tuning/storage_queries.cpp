/*
 * Holds the SQL of the tablespace monitor as constants, so that the window code carries no
 * statements. The two tablespace lists take no parameters, while each detail statement has exactly
 * one bind, which fits the one-value list its callers pass. The tablespace name must stay the
 * first column of both lists, because the selected name is read back from there.
 */
#include "tuning/storage_queries.h"

namespace storage_sql {

const char* const kTablespaceStatus =
    "Select TABLESPACE_NAME \"Tablespace\", CONTENTS \"Contants\", STATUS \"Status\" from SYS.dba_TABLESPACES order by 1";

// Free extents are summed per file before the join; joined directly, a file's size would count
// once for each free extent. A file of 100 MB with 25 MB free gives 75 used and 75 percent.
const char* const kSpaceUsage =
    "SELECT   TABLESPACE_NAME Tablespace,\n"
    "Round(SUM(alloc) / 1048576,2) \"MB Alocated\",\n"
    "Round(SUM(free) / 1048576,2) \"MB Free\",\n"
    "Round(SUM(used) / 1048576,2) \"MB Used\",\n"
    "Round((SUM(used)) * 100 / SUM(alloc),2) \"Precent Used\",\n"
    "COUNT(* ) Files\n"
    "\tFROM     (SELECT F.TABLESPACE_NAME,\n"
    "\t\t\t\t\t F.FILE_NAME,\n"
    "\t\t\t\t\t F.BYTES               AS alloc,\n"
    "\t\t\t\t\t NVL(S.FREEBYTES, 0)   AS free,\n"
    "\t\t\t\t\t F.BYTES - NVL(S.FREEBYTES, 0) AS used\n"
    "\t\t\t  FROM   SYS.DBA_DATA_FILES F,\n"
    "\t\t\t\t\t (SELECT   FILE_ID,\n"
    "\t\t\t\t\t\t\t   SUM(BYTES)  AS freebytes\n"
    "\t\t\t\t\t  FROM     SYS.DBA_FREE_SPACE\n"
    "\t\t\t\t\t  GROUP BY FILE_ID) S\n"
    "\t\t\t  WHERE  F.FILE_ID = S.FILE_ID (+))\n"
    "\tGROUP BY TABLESPACE_NAME ORDER BY 1\n";

const char* const kFullDetail = "Select * from SYS.DBA_TABLESPACES where tablespace_name= :tname<CHAR[31]>";

const char* const kTables =
    "Select OWNER,TABLE_NAME \"Table Name\",BLOCKS \"Blocks\",NUM_ROWS \"Rows\",\n"
    "INITIAL_EXTENT \"Initial Extent\",NEXT_EXTENT \"Next Extentt\" from \n"
    "SYS.ALL_TABLES WHERE TABLESPACE_NAME= :tname<CHAR[31]> ORDER BY BLOCKS desc";

const char* const kIndexes =
    "Select OWNER,INDEX_NAME \"Index Name\",leaf_BLOCKS \"Leaf Blocks\",\n"
    "distinct_keys \"Distinct Keys\",INITIAL_EXTENT \"Initial Extent\",NEXT_EXTENT \"Next Extentt\"\n"
    "from SYS.ALL_INDEXES WHERE TABLESPACE_NAME=:tname<CHAR[31]> ORDER BY LEAF_BLOCKS desc";

const char* const kUserQuotas =
    "Select USERNAME \"User\", BLOCKS \"Blocks\", MAX_BLOCKS \"Max Blocks\"\n"
    "from DBA_TS_QUOTAs WHERE TABLESPACE_NAME =:tname<CHAR[31]> order by 1";

// INCREMENT_BY counts blocks, so it is multiplied by the block size found as user_bytes /
// user_blocks: 1280 blocks of 8192 bytes are 10 MB.
const char* const kFiles =
    "SELECT FILE_NAME \"File\", round(BYTES / 1048576,2) \"MB Allocated\",\n"
    "AUTOEXTENSIBLE \"Auto Extent\", \n"
    "round(INCREMENT_BY *(user_bytes / user_blocks) / 1048576,2) \"Extend By(MB)\"\n"
    "FROM SYS.DBA_DATA_FILES WHERE TABLESPACE_NAME = :tname<CHAR[31]> order by 1";

const char* const kSegments =
    "SELECT   OWNER,SEGMENT_NAME \"Segment\",SEGMENT_TYPE \"Type\",\n"
    "BYTES \"Bytes Alloc\",BLOCKS \"Blocks Alloc\", EXTENTS \"Extents\",\n"
    "INITIAL_EXTENT \"Initial Extent\", NEXT_EXTENT \"Next Extent\",\n"
    "PCT_INCREASE \"Pct Increase\", BUFFER_POOL \"Buffer Pool\" \n"
    " FROM SYS.DBA_SEGMENTS WHERE TABLESPACE_NAME = :tname<CHAR[31]> ORDER BY 1, 2";

// The numbers follow the PAGE_ constants of kxDbaStorage, so a change in their order has to be
// made here too.
wxString PageQuery(int page)
{
    switch (page) {
    case 1:
        return kTables;
    case 2:
        return kIndexes;
    case 3:
        return kUserQuotas;
    case 4:
        return kFiles;
    case 5:
        return kSegments;
    default:
        return wxString();
    }
}

}  // namespace storage_sql
