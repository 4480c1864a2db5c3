// Oracle's recycle bin and the object kinds the server has no counterpart
// for, through Oracle DDL: what the dictionary shows and what survives.
#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace {

// Rows gives a result as one string, columns joined by '|' and rows by ';', so each expectation
// checks values, count and order at once. Run is used where the error code or the affected count
// matters. The steps form one chain: drop, reuse the name, restore under another name, and each
// check relies on the state left by the one before.
TEST(SandboxRecycleBin, DropMovesTheTableToTheBinAndFlashbackRestoresItWithItsRows)
{
    // The user name is this test's own. The USER_ views below are compared as whole results, so a
    // name shared with another test would bring in foreign objects.
    std::string pw = sbtest::FreshUser("VZ_BIN");
    sbtest::Session s("VZ_BIN", pw);
    // ASSERT rather than EXPECT: without a login none of the later statements means anything, so
    // the test stops here and prints the login error.
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE t (id NUMBER CONSTRAINT t_pk PRIMARY KEY, v VARCHAR2(10))");
    s.Rows("CREATE INDEX t_v ON t (v)");
    s.Rows("INSERT INTO t VALUES (1, 'a')");
    s.Rows("INSERT INTO t VALUES (2, 'b')");
    s.Rows("DROP TABLE t");

    // One DROP bins three objects, the table and its two indexes. Only the table can be undropped
    // by itself; the indexes come back with it, hence NO in their can_undrop column.
    EXPECT_EQ(s.Rows("SELECT original_name, operation, type, can_undrop, can_purge FROM user_recyclebin "
                     "ORDER BY original_name"),
              "T|DROP|TABLE|YES|YES;T_PK|DROP|INDEX|NO|YES;T_V|DROP|INDEX|NO|YES");
    // The pattern fixes both ends of the generated name, BIN$ in front and ==$0 behind, and leaves
    // the middle open because it differs from run to run. Three matches are the table, T_PK and
    // T_V.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM recyclebin WHERE object_name LIKE 'BIN$%==$0'"), "3");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables"), "0");
    // ORA-00942: the binned table can no longer be reached by its old name, although its rows
    // still exist.
    EXPECT_EQ(s.Run("SELECT * FROM t").error.code, 942);
    // The name is free again while the old table waits in the bin.
    s.Rows("CREATE TABLE t (x NUMBER)");
    // ORA-38312: the original name now belongs to the new table, so the restore is refused and the
    // binned one stays where it is. The next statement depends on that when it restores the same
    // table as t_old.
    EXPECT_EQ(s.Run("FLASHBACK TABLE t TO BEFORE DROP").error.code, 38312);
    s.Rows("FLASHBACK TABLE t TO BEFORE DROP RENAME TO t_old");
    EXPECT_EQ(s.Rows("SELECT id, v FROM t_old ORDER BY id"), "1|a;2|b");
    EXPECT_EQ(s.Rows("SELECT table_name FROM user_tables ORDER BY 1"), "T;T_OLD");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_recyclebin"), "0");
    // As in Oracle, the restored table's indexes keep their bin names.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_indexes WHERE table_name = 'T_OLD' AND index_name LIKE 'BIN$%'"),
              "2");
    // The bin is empty by now while a live T exists. The expected code is ORA-38305, object not in
    // the recycle bin, and not the name clash of before, so the lookup in the bin has to come
    // before the check of the name.
    EXPECT_EQ(s.Run("FLASHBACK TABLE t TO BEFORE DROP").error.code, 38305);
}

// Four tables cover the ways out: a is purged by its DROP, b is purged by name from the bin, c and
// d leave with the whole bin. The order matters because each listing of the bin is compared in
// full.
TEST(SandboxRecycleBin, PurgeAndDropPurgeSkipTheBin)
{
    std::string pw = sbtest::FreshUser("VZ_BIN_PURGE");
    sbtest::Session s("VZ_BIN_PURGE", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    for (const char* t : {"a", "b", "c", "d"})
        s.Rows(std::string("CREATE TABLE ") + t + " (id NUMBER)");
    s.Rows("DROP TABLE a PURGE");
    s.Rows("DROP TABLE b");
    s.Rows("DROP TABLE c");
    // CASCADE CONSTRAINTS alone doesn't imply PURGE, so D has to turn up in the bin beside B and
    // C.
    s.Rows("DROP TABLE d CASCADE CONSTRAINTS");
    EXPECT_EQ(s.Rows("SELECT original_name FROM user_recyclebin ORDER BY 1"), "B;C;D");
    s.Rows("PURGE TABLE b");
    EXPECT_EQ(s.Rows("SELECT original_name FROM user_recyclebin ORDER BY 1"), "C;D");
    // ORA-38307: B was purged two statements earlier, so a second purge finds nothing under that
    // name.
    EXPECT_EQ(s.Run("PURGE TABLE b").error.code, 38307);
    s.Rows("PURGE RECYCLEBIN");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_recyclebin"), "0");
    // An empty bin view isn't proof enough. This makes sure that the purged tables haven't stayed
    // behind as objects under some generated name.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_type = 'TABLE'"), "0");

    // A DBA sees every user's bin. (Emptying it is left out here: it would
    // empty the bins of tests running beside this one.)
    s.Rows("CREATE TABLE e (id NUMBER)");
    s.Rows("DROP TABLE e");
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    // The bin was emptied above, so E is this owner's one entry. The filter on owner is needed
    // because the DBA view also holds the bins of users from other tests.
    EXPECT_EQ(system.Rows("SELECT owner, original_name FROM dba_recyclebin WHERE owner = 'VZ_BIN_PURGE'"),
              "VZ_BIN_PURGE|E");
    // Run as the ordinary user on purpose: ORA-01031 refuses it before anything is emptied, so
    // neighbouring tests keep their bins.
    EXPECT_EQ(s.Run("PURGE DBA_RECYCLEBIN").error.code, 1031);
}

// A parent table with a live foreign key on it can't be dropped plainly. With CASCADE CONSTRAINTS
// it goes to the bin and the child stays, without its foreign key.
TEST(SandboxRecycleBin, ForeignKeysDecideAsInOracle)
{
    std::string pw = sbtest::FreshUser("VZ_BIN_FK");
    sbtest::Session s("VZ_BIN_FK", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE p (id NUMBER PRIMARY KEY)");
    s.Rows("CREATE TABLE c (id NUMBER CONSTRAINT c_fk REFERENCES p)");
    // ORA-02449, keys referenced by foreign keys. The check after it makes sure that the refused
    // DROP has put nothing in the bin.
    EXPECT_EQ(s.Run("DROP TABLE p").error.code, 2449);
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_recyclebin"), "0");
    s.Rows("DROP TABLE p CASCADE CONSTRAINTS");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_constraints WHERE table_name = 'C' AND constraint_type = 'R'"), "0");
    // The unnamed primary key's index is named after its generated constraint name.
    EXPECT_EQ(s.Rows("SELECT CASE WHEN REGEXP_LIKE(original_name, '^SYS_C[0-9]+$') THEN 'SYS_Cn' "
                     "ELSE original_name END, type FROM user_recyclebin ORDER BY 2 DESC"),
              "P|TABLE;SYS_Cn|INDEX");
}

// The schema tree drops a table with quoted names and CASCADE CONSTRAINT
// (Oracle takes the singular too): without PURGE it goes to the bin, and
// comes back with its rows, whatever its kind.
TEST(SandboxRecycleBin, TheTreesDropKeepsEveryKindOfTableInTheBin)
{
    std::string pw = sbtest::FreshUser("VZ_BIN_TREE");
    sbtest::Session s("VZ_BIN_TREE", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE zz_heap (id NUMBER PRIMARY KEY, v VARCHAR2(10))");
    s.Rows("CREATE TABLE zz_list (id NUMBER, region VARCHAR2(10)) PARTITION BY LIST (region) "
           "(PARTITION p_east VALUES ('EAST'), PARTITION p_west VALUES ('WEST'))");
    s.Rows("CREATE TABLE zz_iot (id NUMBER, v VARCHAR2(10), CONSTRAINT zz_iot_pk PRIMARY KEY (id)) "
           "ORGANIZATION INDEX");
    s.Rows("INSERT INTO zz_heap VALUES (1, 'a')");
    s.Rows("INSERT INTO zz_list VALUES (1, 'EAST')");
    s.Rows("INSERT INTO zz_list VALUES (2, 'WEST')");
    s.Rows("INSERT INTO zz_iot VALUES (7, 'x')");
    s.Rows("COMMIT");
    // Quoted names aren't folded to upper case, so they must be spelled as the dictionary stores
    // them. The FLASHBACK loop further down uses unquoted lower case names, which fold to the same
    // ones.
    for (const char* table : {"ZZ_HEAP", "ZZ_LIST", "ZZ_IOT"})
        s.Rows(std::string("DROP TABLE \"VZ_BIN_TREE\".\"") + table + "\" CASCADE CONSTRAINT");
    // The filter on type leaves out the binned primary key indexes, which have rows of their own
    // in the view.
    EXPECT_EQ(s.Rows("SELECT original_name FROM user_recyclebin WHERE type = 'TABLE' ORDER BY 1"),
              "ZZ_HEAP;ZZ_IOT;ZZ_LIST");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables"), "0");
    for (const char* table : {"zz_heap", "zz_list", "zz_iot"})
        s.Rows(std::string("FLASHBACK TABLE ") + table + " TO BEFORE DROP");
    EXPECT_EQ(s.Rows("SELECT id, v FROM zz_heap"), "1|a");
    // EAST and WEST lie in different partitions, so getting both rows shows that the partitions
    // went to the bin and came back together with their table.
    EXPECT_EQ(s.Rows("SELECT id, region FROM zz_list ORDER BY id"), "1|EAST;2|WEST");
    EXPECT_EQ(s.Rows("SELECT id, v FROM zz_iot"), "7|x");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_recyclebin WHERE type = 'TABLE'"), "0");
    // CASCADE CONSTRAINT PURGE still drops it for good.
    s.Rows("DROP TABLE zz_heap CASCADE CONSTRAINT PURGE");
    // Filtered by name, so that whatever else the bin may hold can't decide the result.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_recyclebin WHERE original_name = 'ZZ_HEAP'"), "0");
}

// Builds one object of each kind, reads every dictionary view that describes it, then drops the
// cluster. The refused statements in between must leave nothing behind, since the later listings
// name every table and cluster of the user.
TEST(SandboxKinds, ClustersIndexOrganizedAndExternalTablesShowAsOracleKindsThem)
{
    std::string pw = sbtest::FreshUser("VZ_KINDS");
    sbtest::Session s("VZ_KINDS", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE CLUSTER emp_dept (deptno NUMBER(2)) SIZE 600 TABLESPACE users");
    // Oracle raises HASHKEYS to a prime number: 100 is asked for here and 101 is what
    // USER_CLUSTERS reports below.
    s.Rows("CREATE CLUSTER hc (id NUMBER) HASHKEYS 100 HASH IS MOD(id, 97)");
    s.Rows("CREATE TABLE dept_c (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14)) CLUSTER emp_dept (deptno)");
    s.Rows("CREATE TABLE iot (id NUMBER, name VARCHAR2(20), note VARCHAR2(100), CONSTRAINT iot_pk PRIMARY KEY (id)) "
           "ORGANIZATION INDEX PCTTHRESHOLD 20 INCLUDING name OVERFLOW TABLESPACE users");
    // ORA-25175: an index organized table is stored in its primary key's index, so it can't be
    // made without one.
    EXPECT_EQ(s.Run("CREATE TABLE iot2 (id NUMBER) ORGANIZATION INDEX").error.code, 25175);
    // ORA-00943: the named cluster doesn't exist. X mustn't be left behind half made, as the
    // listing of tables below would show it.
    EXPECT_EQ(s.Run("CREATE TABLE x (d NUMBER) CLUSTER nosuch (d)").error.code, 943);

    // EMP_DEPT was given SIZE 600 and no HASHKEYS, so it is an INDEX cluster with 0 hash keys. HC
    // has no SIZE, hence the null key_size, and its own expression makes the function column read
    // HASH EXPRESSION.
    EXPECT_EQ(s.Rows("SELECT cluster_name, cluster_type, key_size, function, hashkeys FROM user_clusters "
                     "ORDER BY 1"),
              "EMP_DEPT|INDEX|600|<null>|0;HC|HASH|<null>|HASH EXPRESSION|101");
    EXPECT_EQ(s.Rows("SELECT hash_expression FROM user_cluster_hash_expressions"), "MOD(id, 97)");
    EXPECT_EQ(s.Rows("SELECT cluster_name, clu_column_name, table_name, tab_column_name FROM user_clu_columns"),
              "EMP_DEPT|DEPTNO|DEPT_C|DEPTNO");
    EXPECT_EQ(s.Rows("SELECT object_name, object_type FROM user_objects WHERE object_type IN ('CLUSTER', 'TABLE') "
                     "ORDER BY 1"),
              "DEPT_C|TABLE;EMP_DEPT|CLUSTER;HC|CLUSTER;IOT|TABLE");
    // IOT shows no tablespace here because its rows live in the index IOT_PK and not in a table
    // segment. DEPT_C carries the name of its cluster.
    EXPECT_EQ(s.Rows("SELECT table_name, cluster_name, iot_type, tablespace_name FROM user_tables ORDER BY 1"),
              "DEPT_C|EMP_DEPT|<null>|USERS;IOT|<null>|IOT|<null>");
    // include_column holds the position of the INCLUDING column, not its name: id is 1 and name is
    // 2, so the columns after name, here note, may go to the overflow segment.
    EXPECT_EQ(s.Rows("SELECT index_type, pct_threshold, include_column FROM user_indexes WHERE index_name = 'IOT_PK'"),
              "IOT - TOP|20|2");
    // The cluster's key columns are its columns.
    EXPECT_EQ(s.Rows("SELECT column_name, data_type, data_precision FROM user_tab_columns "
                     "WHERE table_name = 'EMP_DEPT'"),
              "DEPTNO|NUMBER|2");
    s.Rows("INSERT INTO iot VALUES (1, 'x', 'y')");
    EXPECT_EQ(s.Rows("SELECT name FROM iot"), "x");

    // ORA-00951, cluster not empty: DEPT_C is still in it. INCLUDING TABLES on the next line is
    // what lets the drop through, and it takes DEPT_C along.
    EXPECT_EQ(s.Run("DROP CLUSTER emp_dept").error.code, 951);
    s.Rows("DROP CLUSTER emp_dept INCLUDING TABLES");
    EXPECT_EQ(s.Rows("SELECT cluster_name FROM user_clusters"), "HC");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables WHERE table_name = 'DEPT_C'"), "0");
}

// Two sessions share the work, since public links and directories need rights that the ordinary
// user lacks: each is refused to s with ORA-01031 and then made by SYSTEM. These objects don't
// belong to the test's user, so they are dropped by hand at the end.
TEST(SandboxKinds, LinksDirectoriesLibrariesAndExternalTablesKeepTheirDefinitions)
{
    std::string pw = sbtest::FreshUser("VZ_LINKS");
    sbtest::Session s("VZ_LINKS", pw);
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE DATABASE LINK back.world CONNECT TO scott IDENTIFIED BY tiger USING 'orcl'");
    // ORA-02011, duplicate database link name: the second definition differs, but the name alone
    // decides, and it is compared after folding to upper case.
    EXPECT_EQ(s.Run("CREATE DATABASE LINK back.world USING 'orcl'").error.code, 2011);
    EXPECT_EQ(s.Run("CREATE PUBLIC DATABASE LINK pub USING 'orcl'").error.code, 1031);
    system.Rows("CREATE PUBLIC DATABASE LINK vz_pub USING 'orcl'");
    // Other tests may have public links too, so the query asks for these two by name. The unquoted
    // link name and user come back in upper case, while the quoted host keeps the case it was
    // written in.
    EXPECT_EQ(s.Rows("SELECT owner, db_link, username, host FROM all_db_links WHERE owner IN ('VZ_LINKS', 'PUBLIC') "
                     "AND db_link IN ('BACK.WORLD', 'VZ_PUB') ORDER BY 1"),
              "PUBLIC|VZ_PUB|<null>|orcl;VZ_LINKS|BACK.WORLD|SCOTT|orcl");
    EXPECT_EQ(s.Rows("SELECT object_type FROM user_objects WHERE object_name = 'BACK.WORLD'"), "DATABASE LINK");

    EXPECT_EQ(s.Run("CREATE DIRECTORY vz_dir AS '/tmp'").error.code, 1031);
    system.Rows("CREATE OR REPLACE DIRECTORY vz_dir AS '/data/in'");
    // SYSTEM made the directory, yet the owner reads SYS: Oracle directories aren't in the schema
    // of the user who creates them.
    EXPECT_EQ(system.Rows("SELECT owner, directory_path FROM dba_directories WHERE directory_name = 'VZ_DIR'"),
              "SYS|/data/in");
    s.Rows("CREATE LIBRARY vz_lib AS '/usr/lib/libm.so'");
    EXPECT_EQ(s.Rows("SELECT library_name, file_spec, dynamic, status FROM user_libraries"),
              "VZ_LIB|/usr/lib/libm.so|Y|VALID");

    // The two files name their directory in different ways: a.csv has none and takes the DEFAULT
    // DIRECTORY, b.csv names vz_dir itself. The locations view must show VZ_DIR for both. The
    // access parameters are kept as plain text, without the outer parentheses.
    s.Rows("CREATE TABLE ext (id NUMBER, name VARCHAR2(20)) ORGANIZATION EXTERNAL (TYPE oracle_loader "
           "DEFAULT DIRECTORY vz_dir ACCESS PARAMETERS (RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ',') "
           "LOCATION ('a.csv', vz_dir:'b.csv')) REJECT LIMIT UNLIMITED");
    EXPECT_EQ(s.Rows("SELECT type_name, default_directory_name, reject_limit, access_parameters FROM "
                     "user_external_tables"),
              "ORACLE_LOADER|VZ_DIR|UNLIMITED|RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ','");
    EXPECT_EQ(s.Rows("SELECT location, directory_name FROM user_external_locations ORDER BY 1"),
              "a.csv|VZ_DIR;b.csv|VZ_DIR");

    // The external table still refers to vz_dir when the directory is dropped below, so that drop
    // mustn't be held up by a table that uses it.
    s.Rows("DROP DATABASE LINK back.world");
    system.Rows("DROP PUBLIC DATABASE LINK vz_pub");
    system.Rows("DROP DIRECTORY vz_dir");
    s.Rows("DROP LIBRARY vz_lib");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_type IN ('DATABASE LINK', 'LIBRARY')"), "0");
    EXPECT_EQ(system.Rows("SELECT COUNT(*) FROM dba_directories WHERE directory_name = 'VZ_DIR'"), "0");
}

// The table views as the schema tree asks them, by owner: each kind in its
// own view, and another user sees only what it may reach (a DBA everything).
TEST(SandboxKinds, TableViewsByOwnerShowEachKindToWhoMayReachIt)
{
    std::string pw = sbtest::FreshUser("VZ_TBL_VIEWS");
    sbtest::Session s("VZ_TBL_VIEWS", pw);
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    sbtest::Session scott;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // This name differs from the directory of the links test. Directories are shared by the whole
    // database, so tests running side by side would replace and drop each other's.
    system.Rows("CREATE OR REPLACE DIRECTORY vz_tv_dir AS '/data/in'");
    s.Rows("CREATE TABLE plain (id NUMBER)");
    s.Rows("CREATE TABLE secret (id NUMBER)");
    s.Rows("CREATE TABLE ext (id NUMBER) ORGANIZATION EXTERNAL (DEFAULT DIRECTORY vz_tv_dir LOCATION ('a.csv'))");
    s.Rows("CREATE TYPE vz_point AS OBJECT (x NUMBER, y NUMBER)");
    s.Rows("CREATE TABLE points OF vz_point");

    const std::string owner = "WHERE owner = 'VZ_TBL_VIEWS'";
    // num_rows is null because no statistics were gathered for these new tables. EXT has no
    // tablespace because its data lies in files outside the database.
    EXPECT_EQ(s.Rows("SELECT table_name, num_rows, tablespace_name FROM all_tables " + owner +
                     " AND table_name IN ('PLAIN', 'EXT') ORDER BY 1"),
              "EXT|<null>|<null>;PLAIN|<null>|USERS");
    EXPECT_EQ(s.Rows("SELECT table_name, table_type_owner, table_type, object_id_type FROM all_object_tables " +
                     owner),
              "POINTS|VZ_TBL_VIEWS|VZ_POINT|SYSTEM GENERATED");
    EXPECT_EQ(s.Rows("SELECT table_name, default_directory_name FROM all_external_tables " + owner), "EXT|VZ_TV_DIR");

    EXPECT_EQ(scott.Rows("SELECT COUNT(*) FROM all_tables " + owner), "0");
    EXPECT_EQ(scott.Rows("SELECT COUNT(*) FROM all_external_tables " + owner), "0");
    s.Rows("GRANT SELECT ON plain TO scott");
    // The grant covers PLAIN alone, so SECRET and EXT have to stay hidden from scott.
    EXPECT_EQ(scott.Rows("SELECT table_name FROM all_tables " + owner), "PLAIN");
    // An object table is no relational table: ALL_OBJECT_TABLES and
    // ALL_ALL_TABLES hold it, ALL_TABLES does not.
    EXPECT_EQ(system.Rows("SELECT table_name FROM all_tables " + owner + " ORDER BY 1"), "EXT;PLAIN;SECRET");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables WHERE table_name = 'POINTS'"), "0");
    // Three are EXT, PLAIN and SECRET; the object table POINTS is the fourth and is counted only
    // by the ALL_ALL_TABLES query that follows.
    EXPECT_EQ(system.Rows("SELECT COUNT(*) FROM dba_tables " + owner), "3");
    EXPECT_EQ(system.Rows("SELECT table_name FROM all_all_tables " + owner + " ORDER BY 1"),
              "EXT;PLAIN;POINTS;SECRET");
    EXPECT_EQ(system.Rows("SELECT table_name FROM all_external_tables " + owner), "EXT");
    system.Rows("DROP DIRECTORY vz_tv_dir");
}

// Sessions a and b stay open throughout under the same user, so any separation of rows comes from
// the session and not from the owner. In the names, gs keeps its rows over a commit, gt and gd
// don't. The later steps depend on the exact rows left by the earlier ones.
TEST(SandboxKinds, GlobalTemporaryTableRowsArePrivateToTheirSessionOrTransaction)
{
    std::string pw = sbtest::FreshUser("VZ_GTT");
    sbtest::Session a("VZ_GTT", pw);
    sbtest::Session b("VZ_GTT", pw);
    ASSERT_TRUE(a.ok() && b.ok()) << a.login_error().message;
    a.Rows("CREATE GLOBAL TEMPORARY TABLE gs (id NUMBER, v VARCHAR2(10)) ON COMMIT PRESERVE ROWS");
    a.Rows("CREATE GLOBAL TEMPORARY TABLE gt (id NUMBER PRIMARY KEY) ON COMMIT DELETE ROWS");
    // No ON COMMIT clause: Oracle then takes DELETE ROWS, which is why GD shows SYS$TRANSACTION
    // below just like GT.
    a.Rows("CREATE GLOBAL TEMPORARY TABLE gd (id NUMBER)");
    EXPECT_EQ(a.Rows("SELECT table_name, temporary, duration FROM user_tables ORDER BY 1"),
              "GD|Y|SYS$TRANSACTION;GS|Y|SYS$SESSION;GT|Y|SYS$TRANSACTION");
    EXPECT_EQ(a.Rows("SELECT object_name, temporary FROM user_objects WHERE object_type = 'TABLE' ORDER BY 1"),
              "GD|Y;GS|Y;GT|Y");
    // The definition is every session's; the rows are each session's own.
    EXPECT_EQ(b.Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'GS' ORDER BY column_id"),
              "ID;V");
    a.Rows("INSERT INTO gs VALUES (1, 'a')");
    b.Rows("INSERT INTO gs VALUES (2, 'b')");
    b.Rows("INSERT INTO gs VALUES (3, 'c')");
    EXPECT_EQ(a.Rows("SELECT id, v FROM gs"), "1|a");
    EXPECT_EQ(b.Rows("SELECT id, v FROM gs ORDER BY id"), "2|b;3|c");
    // The table holds three rows in all, but neither statement has a WHERE clause, so an affected
    // count of 1 shows that UPDATE and DELETE reach only the session's own row. The rows of b are
    // read again below to confirm it.
    EXPECT_EQ(a.Run("UPDATE gs SET v = 'x'").affected, 1);
    EXPECT_EQ(a.Run("DELETE FROM gs").affected, 1);
    EXPECT_EQ(b.Rows("SELECT id, v FROM gs ORDER BY id"), "2|b;3|c");
    // A new session starts empty; rows of an ended one are gone.
    {
        sbtest::Session c("VZ_GTT", pw);
        EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM gs"), "0");
        c.Rows("INSERT INTO gs VALUES (4, 'd')");
    }
    sbtest::Session d("VZ_GTT", pw);
    EXPECT_EQ(d.Rows("SELECT COUNT(*) FROM gs"), "0");

    // ON COMMIT DELETE ROWS: the rows last until the transaction ends.
    sbtest::Exec(a, "BEGIN");
    a.Rows("INSERT INTO gt VALUES (1)");
    a.Rows("INSERT INTO gt VALUES (2)");
    EXPECT_EQ(a.Rows("SELECT COUNT(*) FROM gt"), "2");
    EXPECT_EQ(b.Rows("SELECT COUNT(*) FROM gt"), "0");
    b.Rows("INSERT INTO gt VALUES (3)");
    sbtest::Exec(a, "COMMIT");
    EXPECT_EQ(a.Rows("SELECT COUNT(*) FROM gt"), "0");
    // Key 1 was used in the transaction that has just ended, so the primary key has to accept it
    // again.
    a.Rows("INSERT INTO gt VALUES (1)");
    sbtest::Exec(a, "BEGIN");
    a.Rows("INSERT INTO gd VALUES (7)");
    sbtest::Exec(a, "ROLLBACK");
    EXPECT_EQ(a.Rows("SELECT COUNT(*) FROM gd"), "0");
    // Rows of ended sessions stay out of sight until a later insert removes
    // them (the cleanup's switch shows them).
    sbtest::Exec(a, "SET sandbox.gtt_cleanup = 'on'");
    // With the switch on, a sees row 4 of the ended session c but not rows 2 and 3, because b is
    // still connected. Its own row 1 was deleted earlier.
    EXPECT_EQ(a.Rows("SELECT id FROM gs"), "4");
    // The switch goes off before the inserts, so that they run as in an ordinary session and any
    // cleanup is their own doing.
    sbtest::Exec(a, "RESET sandbox.gtt_cleanup");
    a.Rows("INSERT INTO gs VALUES (5, 'e')");
    a.Rows("INSERT INTO gs VALUES (6, 'f')");
    sbtest::Exec(a, "SET sandbox.gtt_cleanup = 'on'");
    // Row 4 is gone and 5 and 6 remain: the insert removed the leftover of the ended session and
    // no row of the current one. The read through b below shows that a live session's rows weren't
    // touched either.
    EXPECT_EQ(a.Rows("SELECT id FROM gs ORDER BY id"), "5;6");
    sbtest::Exec(a, "RESET sandbox.gtt_cleanup");
    EXPECT_EQ(b.Rows("SELECT id FROM gs ORDER BY id"), "2;3");
    // A new column keeps every session's rows its own and comes before ROWID.
    a.Rows("ALTER TABLE gs ADD (w NUMBER)");
    // A positional insert of three values works only if w is the third visible column, so this
    // also checks where the new column was put.
    a.Rows("INSERT INTO gs VALUES (7, 'g', 1)");
    EXPECT_EQ(a.Rows("SELECT id, v, w FROM gs ORDER BY id"), "5|e|<null>;6|f|<null>;7|g|1");
    EXPECT_EQ(b.Rows("SELECT id, v, w FROM gs ORDER BY id"), "2|b|<null>;3|c|<null>");
    // A temporary table never goes to the recycle bin.
    a.Rows("DROP TABLE gd");
    EXPECT_EQ(a.Rows("SELECT COUNT(*) FROM user_recyclebin"), "0");
}

// Covers definitions in which the user leaves something out and the dictionary fills it in: the
// columns of a cluster index, and the subpartitions that come from a template.
TEST(SandboxKinds, ClusterIndexIntervalAndSubpartitionTemplate)
{
    std::string pw = sbtest::FreshUser("VZ_KINDS2");
    sbtest::Session s("VZ_KINDS2", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE CLUSTER c (deptno NUMBER(2), kind VARCHAR2(5)) SIZE 512");
    s.Rows("CREATE INDEX c_ix ON CLUSTER c TABLESPACE users");
    // The index names no columns, as they are the cluster key's. There is no table in the cluster
    // yet, so table_name gives the cluster itself, marked by table_type CLUSTER.
    EXPECT_EQ(s.Rows("SELECT index_name, table_name, table_type, uniqueness FROM user_indexes"),
              "C_IX|C|CLUSTER|NONUNIQUE");
    EXPECT_EQ(s.Rows("SELECT column_name, column_position FROM user_ind_columns WHERE index_name = 'C_IX' "
                     "ORDER BY 2"),
              "DEPTNO|1;KIND|2");
    // ORA-02033: a cluster takes only one cluster index. On the next line the cluster itself is
    // missing, which gives ORA-00943 instead.
    EXPECT_EQ(s.Run("CREATE INDEX c_ix2 ON CLUSTER c").error.code, 2033);
    EXPECT_EQ(s.Run("CREATE INDEX x_ix ON CLUSTER no_such").error.code, 943);

    s.Rows("CREATE TABLE iv (id NUMBER, d DATE) PARTITION BY RANGE (id) INTERVAL (100) "
           "(PARTITION p0 VALUES LESS THAN (100))");
    // p1 lists no subpartitions and gets the template's, named partition_subpartition: P1_E and
    // P1_W. p2 brings its own list, which replaces the template, so it has P2_ALL alone.
    s.Rows("CREATE TABLE st (id NUMBER, region VARCHAR2(10)) PARTITION BY RANGE (id) "
           "SUBPARTITION BY LIST (region) SUBPARTITION TEMPLATE "
           "(SUBPARTITION e VALUES ('EAST'), SUBPARTITION w VALUES ('WEST')) "
           "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (20) "
           "(SUBPARTITION p2_all VALUES (DEFAULT)))");
    // The default subpartition count is the size of the template, 2 for ST, even though p2 has
    // only one subpartition. IV has none, so it shows 0.
    EXPECT_EQ(s.Rows("SELECT table_name, partitioning_type, subpartitioning_type, def_subpartition_count, "
                     "interval FROM user_part_tables ORDER BY 1"),
              "IV|RANGE|NONE|0|100;ST|RANGE|LIST|2|<null>");
    EXPECT_EQ(s.Rows("SELECT table_name, subpartition_name, subpartition_position, tablespace_name, high_bound "
                     "FROM user_subpartition_templates ORDER BY subpartition_position"),
              "ST|E|1|<null>|'EAST';ST|W|2|<null>|'WEST'");
    EXPECT_EQ(s.Rows("SELECT partition_name, subpartition_name FROM user_tab_subpartitions ORDER BY 1, 2"),
              "P1|P1_E;P1|P1_W;P2|P2_ALL");
    // Goes down both levels: id 1 is below 10, which picks p1, and WEST picks the subpartition
    // P1_W made from the template.
    s.Rows("INSERT INTO st VALUES (1, 'WEST')");
    EXPECT_EQ(s.Rows("SELECT id, region FROM st"), "1|WEST");
}

TEST(SandboxKinds, OraclePartitionClausesMakeServerPartitions)
{
    std::string pw = sbtest::FreshUser("VZ_PARTS");
    sbtest::Session s("VZ_PARTS", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE sales (id NUMBER, region VARCHAR2(10), amt NUMBER) "
           "PARTITION BY RANGE (id) (PARTITION p1 VALUES LESS THAN (100) TABLESPACE users, "
           "PARTITION p2 VALUES LESS THAN (MAXVALUE))");
    s.Rows("CREATE TABLE regions (id NUMBER, region VARCHAR2(10)) PARTITION BY LIST (region) "
           "(PARTITION east VALUES ('EAST', 'NORTH'), PARTITION other VALUES (DEFAULT))");
    s.Rows("CREATE TABLE h (id NUMBER) PARTITION BY HASH (id) PARTITIONS 3");
    s.Rows("CREATE TABLE comp (id NUMBER, k NUMBER) PARTITION BY RANGE (id) SUBPARTITION BY HASH (k) "
           "SUBPARTITIONS 2 (PARTITION c1 VALUES LESS THAN (10), PARTITION c2 VALUES LESS THAN (20))");
    // 5 is below 100 and goes to p1, 500 goes to p2. The sum at the end, 1 + 2 = 3, shows that a
    // query on the table reads both partitions.
    s.Rows("INSERT INTO sales VALUES (5, 'EAST', 1)");
    s.Rows("INSERT INTO sales VALUES (500, 'WEST', 2)");
    // partition_count counts the top level only: COMP has 2 here, and its 2 x 2 = 4 subpartitions
    // are checked separately below.
    EXPECT_EQ(s.Rows("SELECT table_name, partitioning_type, subpartitioning_type, partition_count "
                     "FROM user_part_tables ORDER BY 1"),
              "COMP|RANGE|HASH|2;H|HASH|NONE|3;REGIONS|LIST|NONE|2;SALES|RANGE|NONE|2");
    // The bounds come back as text, so list values keep their quotes. REGIONS sorts before SALES,
    // though the table name itself isn't selected.
    EXPECT_EQ(s.Rows("SELECT partition_name, high_value, partition_position FROM user_tab_partitions "
                     "WHERE table_name IN ('SALES', 'REGIONS') ORDER BY table_name, partition_position"),
              "EAST|'EAST', 'NORTH'|1;OTHER|DEFAULT|2;P1|100|1;P2|MAXVALUE|2");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tab_subpartitions WHERE table_name = 'COMP'"), "4");
    // Partitions mustn't be listed as tables of their own, so the count is the four tables created
    // above.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables"), "4");
    EXPECT_EQ(s.Rows("SELECT SUM(amt) FROM sales"), "3");
}

// Every ALTER TABLE form works on a range, list, hash or composite
// partitioned table as on a plain one, and the dictionary follows.
TEST(SandboxKinds, AltersOfPartitionedTablesWorkAsOnPlainOnes)
{
    std::string pw = sbtest::FreshUser("VZ_PART_ALTERS");
    sbtest::Session s("VZ_PART_ALTERS", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE r (id NUMBER, code VARCHAR2(5)) PARTITION BY RANGE (id) "
           "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))");
    s.Rows("CREATE TABLE l (id NUMBER, code VARCHAR2(5)) PARTITION BY LIST (code) "
           "(PARTITION e VALUES ('A'), PARTITION o VALUES (DEFAULT))");
    s.Rows("CREATE TABLE h (id NUMBER, code VARCHAR2(5)) PARTITION BY HASH (id) PARTITIONS 3");
    s.Rows("CREATE TABLE c (id NUMBER, code VARCHAR2(5)) PARTITION BY RANGE (id) SUBPARTITION BY LIST (code) "
           "(PARTITION c1 VALUES LESS THAN (10) (SUBPARTITION c1a VALUES ('A'), SUBPARTITION c1o VALUES (DEFAULT)), "
           "PARTITION c2 VALUES LESS THAN (MAXVALUE))");
    // Each # stands for the table name. The order is part of the test: w is added, changed and
    // renamed to w2 before constraints and an index use it, and these are dropped before w2 is.
    // The primary key is never dropped, and the checks after the loop rely on it.
    const char* const alters[] = {
        "ALTER TABLE # ADD (w NUMBER)",
        "ALTER TABLE # ADD (v VARCHAR2(10) DEFAULT 'x' NOT NULL, u DATE)",
        "ALTER TABLE # MODIFY (w NUMBER(8,2))",
        "ALTER TABLE # MODIFY (v VARCHAR2(20) NULL)",
        "ALTER TABLE # RENAME COLUMN w TO w2",
        "COMMENT ON COLUMN #.w2 IS 'kept'",
        "ALTER TABLE # ADD CONSTRAINT #_ck CHECK (w2 > 0)",
        // a key with the partition key is a key of each partition
        "ALTER TABLE # ADD CONSTRAINT #_pk PRIMARY KEY (id, code)",
        "ALTER TABLE # ADD CONSTRAINT #_uk UNIQUE (code, id, w2)",
        "CREATE INDEX #_ix ON # (w2)",
        "ALTER TABLE # DROP CONSTRAINT #_uk",
        "ALTER TABLE # DROP CONSTRAINT #_ck",
        "DROP INDEX #_ix",
        "ALTER TABLE # DROP (w2)",
        "ALTER TABLE # DROP COLUMN u",
        "ALTER TABLE # DROP COLUMN v",
    };
    // The names are single letters because the code below folds only the first character to get
    // the dictionary's spelling.
    for (std::string table : {"r", "l", "h", "c"}) {
        s.Rows("INSERT INTO " + table + " VALUES (1, 'A')");
        s.Rows("INSERT INTO " + table + " VALUES (20, 'B')");
        for (std::string alter : alters) {
            // Replaces every #, so that one statement can name both the table and an object called
            // after it: for r, "# ADD CONSTRAINT #_ck" becomes "r ADD CONSTRAINT r_ck". The loop
            // ends because no table name contains a # itself.
            for (size_t at; (at = alter.find('#')) != std::string::npos;)
                alter.replace(at, 1, table);
            sbtest::Result r = s.Run(alter);
            EXPECT_EQ(r.error.code, 0) << alter << ": " << r.error.message;
            // Matches the first statement alone. The insert has to happen here, while w is the
            // table's third and last column: the next ALTER adds v and u, and three values would
            // no longer fit.
            if (alter.find("ADD (w") != std::string::npos) {
                // A positional INSERT fills the new column, not the row identity.
                s.Rows("INSERT INTO " + table + " VALUES (3, 'A', 7)");
                EXPECT_EQ(s.Rows("SELECT w FROM " + table + " WHERE id = 3"), "7");
            }
        }
        const std::string upper(1, static_cast<char>(std::toupper(table[0])));
        // The two original columns are left, in their old order. Both were created nullable; the N
        // comes from the primary key on (id, code).
        EXPECT_EQ(s.Rows("SELECT column_name || ':' || data_type || ':' || nullable FROM user_tab_columns "
                         "WHERE table_name = '" + upper + "' ORDER BY column_id"),
                  "ID:NUMBER:N;CODE:VARCHAR2:N")
            << table;
        // Names starting with SYS are left out because generated constraints would otherwise add
        // rows. P alone shows that the unique and check constraints are really gone.
        EXPECT_EQ(s.Rows("SELECT constraint_type FROM user_constraints WHERE table_name = '" + upper +
                         "' AND constraint_type IN ('P', 'U', 'C') AND constraint_name NOT LIKE 'SYS%'"),
                  "P")
            << table;
        // The rows lived through all the changes: 1, 20 and the 3 added halfway, which makes three
        // rows and 1 + 20 + 3 = 24.
        EXPECT_EQ(s.Rows("SELECT COUNT(*), SUM(id) FROM " + table), "3|24") << table;
        // ORA-00001: the pair (1, 'A') is already there, so the primary key is still enforced and
        // not merely listed.
        EXPECT_EQ(s.Run("INSERT INTO " + table + " VALUES (1, 'A')").error.code, 1) << table;
    }
    // Oracle keeps a key without the partition key in one global index; the
    // server's indexes are per partition and cannot: the refusal says so in
    // Oracle's words, on every path, and leaves the table as it was.
    for (const char* refused : {"ALTER TABLE r ADD CONSTRAINT r_uk UNIQUE (code)", "CREATE UNIQUE INDEX r_ux ON r (code)",
                                "CREATE TABLE g (id NUMBER PRIMARY KEY, d DATE) PARTITION BY RANGE (d) "
                                "(PARTITION g1 VALUES LESS THAN (MAXVALUE))"}) {
        sbtest::Result r = s.Run(refused);
        EXPECT_EQ(r.error.code, 14039) << refused << ": " << r.error.message;
    }
    s.Rows("CREATE TABLE outcome (said VARCHAR2(200))");
    // The handler is bound to error number -14039, so a row reaches outcome only if dynamic SQL
    // inside PL/SQL raises just that number. Any other error would pass it by and leave the table
    // empty.
    s.Rows("DECLARE\n  taken EXCEPTION;\n  PRAGMA EXCEPTION_INIT(taken, -14039);\nBEGIN\n"
           "  EXECUTE IMMEDIATE 'ALTER TABLE r ADD CONSTRAINT r_uk UNIQUE (code)';\n"
           "EXCEPTION WHEN taken THEN\n  INSERT INTO outcome VALUES (SQLERRM);\nEND;");
    EXPECT_EQ(s.Rows("SELECT said FROM outcome"),
              "ORA-14039: partitioning columns must form a subset of key columns of a UNIQUE index");
    // The one index left is that of the primary key r_pk. Each refused statement must therefore
    // have taken back whatever it had begun.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_indexes WHERE table_name = 'R'"), "1");
}

// Whatever DDL a range, list, hash or composite table takes, its row and
// statement triggers go on firing, can be made again and dropped, and the
// table can be dropped, brought back from the recycle bin and purged.
TEST(SandboxKinds, PartitionedTablesKeepTheirTriggersThroughEveryDdl)
{
    std::string pw = sbtest::FreshUser("VZ_PART_TRIGGERS");
    sbtest::Session s("VZ_PART_TRIGGERS", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE fired (what VARCHAR2(20))");
    // Every kind calls its partitions b1 and bmax, so the partition statements below fit more than
    // one of them. Ids below 100, or the values 'a' and 'b', belong to b1 in the range and list
    // tables.
    const std::pair<const char*, const char*> kinds[] = {
        {"range", "PARTITION BY RANGE (id) (PARTITION b1 VALUES LESS THAN (100), "
                  "PARTITION bmax VALUES LESS THAN (MAXVALUE))"},
        {"list", "PARTITION BY LIST (r) (PARTITION b1 VALUES ('a', 'b'), PARTITION bmax VALUES (DEFAULT))"},
        {"hash", "PARTITION BY HASH (id) (PARTITION b1, PARTITION bmax)"},
        {"range-hash", "PARTITION BY RANGE (id) SUBPARTITION BY HASH (r) SUBPARTITIONS 2 "
                       "(PARTITION b1 VALUES LESS THAN (100), PARTITION bmax VALUES LESS THAN (MAXVALUE))"},
    };
    // What runs before the triggers are made, what runs after them, and on
    // which kinds of table ("" for all).
    struct Ddl {
        std::vector<const char*> before, after;
        std::string kinds;
    };
    // The first entry drops a column before the triggers exist and adds one afterwards; the others
    // change the table with its triggers in place. The partition entries that drop bmax put a
    // partition in its stead which takes the same values, because the loop later inserts a row
    // that belongs there.
    const Ddl ddls[] = {
        {{"ALTER TABLE t DROP COLUMN d"}, {"ALTER TABLE t ADD (z VARCHAR2(5))"}, ""},
        {{}, {"ALTER TABLE t DROP COLUMN d"}, ""},
        {{}, {"ALTER TABLE t MODIFY (d NUMBER(10,2))"}, ""},
        {{}, {"ALTER TABLE t RENAME COLUMN d TO d2"}, ""},
        {{}, {"CREATE INDEX t_ix ON t (d)"}, ""},
        {{}, {"ALTER TABLE t ADD CONSTRAINT t_ck CHECK (id > 0)"}, ""},
        {{}, {"ALTER TABLE t ADD CONSTRAINT t_uk UNIQUE (id, r)"}, ""},
        {{}, {"ALTER TRIGGER t_bir DISABLE", "ALTER TRIGGER t_bir ENABLE"}, ""},
        {{}, {"ALTER TABLE t DISABLE ALL TRIGGERS", "ALTER TABLE t ENABLE ALL TRIGGERS"}, ""},
        // Partitions added, dropped and split (rows move without firing).
        {{}, {"ALTER TABLE t DROP PARTITION bmax", "ALTER TABLE t ADD PARTITION b3 VALUES LESS THAN (MAXVALUE)"},
         "range range-hash"},
        {{}, {"ALTER TABLE t DROP PARTITION bmax", "ALTER TABLE t ADD PARTITION b3 VALUES (DEFAULT)"}, "list"},
        {{}, {"ALTER TABLE t ADD PARTITION b3"}, "hash"},
        {{}, {"ALTER TABLE t SPLIT PARTITION b1 AT (50) INTO (PARTITION b0, PARTITION b1)"}, "range range-hash"},
        {{}, {"ALTER TABLE t SPLIT PARTITION b1 VALUES ('a') INTO (PARTITION b0, PARTITION b1)"}, "list"},
    };
    // One trigger for each row and statement timing of an insert, and one compound trigger. Each
    // writes its own tag, row triggers with the id, so the log tells which of them fired and for
    // which row.
    const char* const triggers[] = {
        "CREATE OR REPLACE TRIGGER t_bir BEFORE INSERT ON t FOR EACH ROW\n"
        "BEGIN INSERT INTO fired VALUES ('bir ' || :new.id); END;",
        "CREATE OR REPLACE TRIGGER t_air AFTER INSERT ON t FOR EACH ROW\n"
        "BEGIN INSERT INTO fired VALUES ('air ' || :new.id); END;",
        "CREATE OR REPLACE TRIGGER t_bis BEFORE INSERT ON t\nBEGIN INSERT INTO fired VALUES ('bis'); END;",
        "CREATE OR REPLACE TRIGGER t_ais AFTER INSERT ON t\nBEGIN INSERT INTO fired VALUES ('ais'); END;",
        "CREATE OR REPLACE TRIGGER t_c FOR INSERT ON t COMPOUND TRIGGER\n"
        "AFTER EACH ROW IS BEGIN INSERT INTO fired VALUES ('c ' || :new.id); END AFTER EACH ROW;\nEND;",
    };
    // Uses EXPECT, so a failing statement is reported with its kind and DDL and the remaining
    // combinations still run.
    auto run = [&](const std::string& sql, const std::string& where) {
        sbtest::Result r = s.Run(sql);
        EXPECT_EQ(r.error.code, 0) << where << ": " << sql << ": " << r.error.message;
    };
    // Empties the log after reading it, so each check sees only what fired since the last one. The
    // entries are sorted by text: the checks cover which triggers fired, not in what order.
    auto fired = [&] {
        std::string f = s.Rows("SELECT LISTAGG(what, ',') WITHIN GROUP (ORDER BY what) FROM fired");
        s.Rows("DELETE FROM fired");
        return f;
    };
    for (const auto& [kind, partitioning] : kinds) {
        for (const Ddl& ddl : ddls) {
            // Blanks are put around both strings so that only whole words match. Otherwise "hash"
            // would be found inside "range-hash", and a statement meant for range tables would be
            // run on a hash table.
            if (!ddl.kinds.empty() && (" " + ddl.kinds + " ").find(std::string(" ") + kind + " ") == std::string::npos)
                continue;
            const std::string where = std::string(kind) + ", " + ddl.after.back();
            run(std::string("CREATE TABLE t (id NUMBER, r VARCHAR2(10), d NUMBER) ") + partitioning, where);
            // Inserted before any trigger exists, so it is never logged. In range and list tables
            // it lies in b1, so dropping bmax doesn't lose it. Splitting b1 at 50, or by 'a',
            // moves it, and an "air 60" in the log would show that the move had fired triggers.
            run("INSERT INTO t (id, r) VALUES (60, 'b')", where);
            for (const char* sql : ddl.before)
                run(sql, where);
            for (const char* trigger : triggers)
                run(trigger, where);
            for (const char* sql : ddl.after)
                run(sql, where);
            // Columns are named here because the DDL may have dropped d or added z. Id 5 with 'a'
            // falls in the new partition b0 after a split, so the triggers must fire there too.
            run("INSERT INTO t (id, r) VALUES (5, 'a')", where);
            EXPECT_EQ(fired(), "air 5,ais,bir 5,bis,c 5") << where;
            // Made again, the trigger runs its new body.
            run("CREATE OR REPLACE TRIGGER t_bir BEFORE INSERT ON t FOR EACH ROW\n"
                "BEGIN INSERT INTO fired VALUES ('new ' || :new.id); END;",
                where);
            run("DROP TRIGGER t_ais", where);
            // In range and list tables this row goes to bmax, or to b3 where that has replaced it.
            // The log must now show "new" in place of "bir", and no "ais", as that trigger has
            // just been dropped.
            run("INSERT INTO t (id, r) VALUES (150, 'z')", where);
            EXPECT_EQ(fired(), "air 150,bis,c 150,new 150") << where;
            // Back from the recycle bin, the table takes rows and fires its
            // triggers under their bin names.
            run("DROP TABLE t", where);
            run("FLASHBACK TABLE t TO BEFORE DROP", where);
            run("INSERT INTO t (id, r) VALUES (7, 'b')", where);
            EXPECT_EQ(fired(), "air 7,bis,c 7,new 7") << where;
            // Four rows are 60, 5, 150 and 7: neither the partition changes nor the trip through
            // the bin has lost or doubled one.
            EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM t"), "4") << where;
            run("DROP TABLE t PURGE", where);
            // Counts everything except the log table. Triggers or indexes that outlived the purge
            // under their bin names would be found here, and would also disturb the next round,
            // which creates t again.
            EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_type <> 'TABLE' "
                             "OR object_name <> 'FIRED'"),
                      "0")
                << where;
        }
    }
}

// ADD, DROP and SPLIT PARTITION keep Oracle's rules and errors, move the
// rows where the new bounds put them, and the dictionary lists the
// partitions in Oracle's order (the halves of a split in its place).
TEST(SandboxKinds, PartitionsAreAddedDroppedAndSplitAsInOracle)
{
    std::string pw = sbtest::FreshUser("VZ_PART_DDL");
    sbtest::Session s("VZ_PART_DDL", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Fills the tables with known rows: r gets 10, 20 up to 190, so 9 in r1 and 10 in r2; l gets
    // one row for each letter; h gets 1 to 20. ASSERT is used because every later count depends on
    // them.
    for (const char* sql : {
             "CREATE TABLE r (id NUMBER) PARTITION BY RANGE (id) "
             "(PARTITION r1 VALUES LESS THAN (100), PARTITION r2 VALUES LESS THAN (200))",
             "CREATE TABLE l (c VARCHAR2(5)) PARTITION BY LIST (c) "
             "(PARTITION l1 VALUES ('a', 'b', 'c'), PARTITION l2 VALUES ('d'))",
             "CREATE TABLE h (id NUMBER) PARTITION BY HASH (id) (PARTITION h1, PARTITION h2)",
             "INSERT INTO r SELECT LEVEL * 10 FROM dual CONNECT BY LEVEL <= 19",
             "INSERT INTO l SELECT 'a' FROM dual UNION ALL SELECT 'b' FROM dual UNION ALL SELECT 'c' FROM dual "
             "UNION ALL SELECT 'd' FROM dual",
             "INSERT INTO h SELECT LEVEL FROM dual CONNECT BY LEVEL <= 20",
         })
        ASSERT_EQ(s.Run(sql).error.code, 0) << sql;
    // The statements run in this order, each on the state left by those before it; 0 means
    // success. A refused one must change nothing: r3 keeps its bound of 300 after the attempt with
    // 400. The last one names all four partitions that l has by then, and ORA-14083 keeps a table
    // from losing its last partition.
    const std::pair<const char*, int> statements[] = {
        {"ALTER TABLE r ADD PARTITION r3 VALUES LESS THAN (300)", 0},
        {"ALTER TABLE r ADD PARTITION r3 VALUES LESS THAN (400)", 14013},
        {"ALTER TABLE r ADD PARTITION r0 VALUES LESS THAN (50)", 14074},
        {"ALTER TABLE r ADD PARTITION r0 VALUES ('x')", 14311},
        {"ALTER TABLE r SPLIT PARTITION r1 AT (500) INTO (PARTITION r1a, PARTITION r1b)", 14080},
        {"ALTER TABLE r SPLIT PARTITION r1 AT (50) INTO (PARTITION r1a, PARTITION r1b)", 0},
        {"ALTER TABLE r DROP PARTITION r1b", 0},  // its values are r2's now
        {"ALTER TABLE r DROP PARTITION rx", 2149},
        {"ALTER TABLE r ADD PARTITION rmax VALUES LESS THAN (MAXVALUE)", 0},
        {"ALTER TABLE r ADD PARTITION r4 VALUES LESS THAN (500)", 14074},
        {"ALTER TABLE l ADD PARTITION l3 VALUES ('e', 'f')", 0},
        {"ALTER TABLE l ADD PARTITION l4 VALUES ('f')", 14312},
        {"ALTER TABLE l ADD PARTITION l4 VALUES LESS THAN ('z')", 14310},
        {"ALTER TABLE l SPLIT PARTITION l1 VALUES ('z') INTO (PARTITION l1a, PARTITION l1b)", 14313},
        {"ALTER TABLE l SPLIT PARTITION l1 VALUES ('a', 'b', 'c') INTO (PARTITION l1a, PARTITION l1b)", 14314},
        {"ALTER TABLE l SPLIT PARTITION l1 VALUES ('b') INTO (PARTITION l1b, PARTITION l1)", 0},
        {"ALTER TABLE l ADD PARTITION ld VALUES (DEFAULT)", 0},
        {"ALTER TABLE l ADD PARTITION l5 VALUES ('g')", 14323},
        {"ALTER TABLE l DROP PARTITION l2", 0},  // 'd' goes to the DEFAULT partition now
        {"ALTER TABLE h ADD PARTITION h3", 0},
        {"ALTER TABLE h DROP PARTITION h1", 14255},
        {"ALTER TABLE h SPLIT PARTITION h1 AT (5)", 14255},
        {"ALTER TABLE h DROP PARTITION h1, h2, h3", 14255},
        {"ALTER TABLE l DROP PARTITION l1b, l1, l3, ld", 14083},
    };
    for (const auto& [sql, code] : statements) {
        sbtest::Result r = s.Run(sql);
        EXPECT_EQ(r.error.code, code) << sql << ": " << r.error.message;
    }
    // Hash partitions have no bound, so nothing follows their second colon. R1A stands where r1
    // was, and L1B comes before L1 because the split named it first. L2 and R1B are gone.
    EXPECT_EQ(s.Rows("SELECT table_name || ':' || partition_name || ':' || high_value FROM user_tab_partitions "
                     "ORDER BY table_name, partition_position"),
              "H:H1:;H:H2:;H:H3:;"
              "L:L1B:'b';L:L1:'a', 'c';L:L3:'e', 'f';L:LD:DEFAULT;"
              "R:R1A:50;R:R2:200;R:R3:300;R:RMAX:MAXVALUE");
    // Rows of the dropped partitions are gone, the others where their values belong.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM r PARTITION (r1a)"), "4");
    EXPECT_EQ(s.Rows("SELECT COUNT(*), MIN(id) FROM r PARTITION (r2)"), "10|100");
    // 70 once belonged to r1b. With that partition gone, r2 takes everything from 50 up to 200, so
    // its count goes from 10 to 11. An INSERT returns no rows, hence the empty string.
    EXPECT_EQ(s.Rows("INSERT INTO r VALUES (70)"), "");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM r PARTITION (r2)"), "11");
    EXPECT_EQ(s.Rows("SELECT c FROM l PARTITION (l1b)"), "b");
    // The old 'd' row went with l2. A new one has no partition that lists its value, so it has to
    // land in ld, the DEFAULT partition.
    EXPECT_EQ(s.Rows("INSERT INTO l VALUES ('d')"), "");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM l PARTITION (ld)"), "1");
    // Adding h3 may move rows but not lose or double them: 20 rows, and 1 to 20 add up to 210.
    EXPECT_EQ(s.Rows("SELECT COUNT(*), SUM(id) FROM h"), "20|210");
    // How many rows move to h3 depends on the hash function, so the check asks only that some did.
    EXPECT_NE(s.Rows("SELECT COUNT(*) FROM h PARTITION (h3)"), "0");
}

}  // namespace
