// What the catalog says of constraints, directories, partitions and
// index-organized tables, as Oracle documents it, whatever state or
// neighbour the object has.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace {

TEST(SandboxCatalogStates, DisabledForeignKeyKeepsItsType)
{
    std::string pw = sbtest::FreshUser("VZ_CAT_FK");
    sbtest::Session s("VZ_CAT_FK", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Rows() is used for DDL too, and its result is dropped. A statement that fails here shows up
    // only through the checks that follow.
    s.Rows("CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)");
    s.Rows("CREATE TABLE c (id NUMBER, p_id NUMBER CONSTRAINT c_p_fk REFERENCES p)");
    // The names were written unquoted, so the catalog holds them in upper case and the literal
    // must match that.
    const std::string read = "SELECT constraint_type, status, r_constraint_name FROM user_constraints "
                             "WHERE constraint_name = 'C_P_FK'";
    EXPECT_EQ(s.Rows(read), "R|ENABLED|P_PK");
    // Disabling may change the status and nothing else: the type stays R and the referenced key is
    // still named, so tools reading the catalog can rebuild the constraint.
    s.Rows("ALTER TABLE c DISABLE CONSTRAINT c_p_fk");
    EXPECT_EQ(s.Rows(read), "R|DISABLED|P_PK");
    // Counted by table and type rather than by name, so a second row for the same key under
    // another name would be noticed.
    EXPECT_EQ(s.Rows("SELECT count(*) FROM user_constraints WHERE table_name = 'C' AND constraint_type = 'R'"), "1");
    s.Rows("ALTER TABLE c ENABLE CONSTRAINT c_p_fk");
    EXPECT_EQ(s.Rows(read), "R|ENABLED|P_PK");
}

// Directories belong to SYS; a user sees and uses those it was granted.
TEST(SandboxCatalogStates, DirectoryGrantsShowTheDirectoryAndFeedAnExternalTable)
{
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char folder[] = "/tmp/vz-dirgrant-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // mkdtemp makes the folder with mode 0700. The database server may run under another account,
    // so the folder and the files in it are opened for reading.
    chmod(folder, 0755);
    const std::string dir = folder;
    // The stream is a temporary that closes at the end of the statement, so the rows are on disk
    // before the server reads them.
    std::ofstream(dir + "/n.csv") << "1,a\n2,b\n";
    chmod((dir + "/n.csv").c_str(), 0644);
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    // OR REPLACE gets past a directory object left by a run that stopped halfway.
    system.Rows("CREATE OR REPLACE DIRECTORY vz_cat_dir AS '" + dir + "'");
    std::string pw = sbtest::FreshUser("VZ_CAT_DIR");
    sbtest::Session s("VZ_CAT_DIR", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    const std::string seen = "SELECT count(*) FROM all_directories WHERE directory_name = 'VZ_CAT_DIR'";
    EXPECT_EQ(s.Rows(seen), "0");
    // What Oracle refuses, and says so.
    struct Refused {
        // The session that sends the statement, since the same kind of GRANT fails for a different
        // reason depending on who asks.
        sbtest::Session* who;
        const char* sql;
        int code;
    } refused[] = {
        {&s, "GRANT READ ON DIRECTORY vz_cat_dir TO scott", 942},
        {&system, "GRANT SELECT ON DIRECTORY vz_cat_dir TO vz_cat_dir", 22928},
        {&system, "GRANT READ ON DIRECTORY vz_cat_nowhere TO vz_cat_dir", 942},
        {&system, "GRANT READ ON DIRECTORY vz_cat_dir TO vz_cat_nobody", 1917},
        {&system, "REVOKE READ ON DIRECTORY vz_cat_dir FROM vz_cat_dir", 1927},
    };
    // These run before any grant is made, and two of them need that. The user cannot see the
    // directory yet, so its own GRANT gets ORA-00942 and not the 1031 it gets later, and the
    // REVOKE finds nothing to take back, ORA-01927.
    for (const Refused& r : refused)
        EXPECT_EQ(r.who->Run(r.sql).error.code, r.code) << r.sql;

    system.Rows("GRANT READ, WRITE ON DIRECTORY vz_cat_dir TO vz_cat_dir");
    EXPECT_EQ(s.Rows(seen), "1");
    // The grantor is the user who ran the GRANT, SYSTEM, while the schema is SYS as the
    // directory's owner.
    EXPECT_EQ(s.Rows("SELECT grantor, table_schema, privilege, grantable FROM all_tab_privs "
                     "WHERE table_name = 'VZ_CAT_DIR' ORDER BY privilege"),
              "SYSTEM|SYS|READ|NO;SYSTEM|SYS|WRITE|NO");
    s.Rows("CREATE TABLE n (id NUMBER, v VARCHAR2(5)) ORGANIZATION EXTERNAL (TYPE oracle_loader "
           "DEFAULT DIRECTORY vz_cat_dir ACCESS PARAMETERS (FIELDS TERMINATED BY ',') LOCATION ('n.csv'))");
    EXPECT_EQ(s.Rows("SELECT id, v FROM n ORDER BY id"), "1|a;2|b");
    // Without the grant option the grantee passes nothing on.
    EXPECT_EQ(s.Run("GRANT READ ON DIRECTORY vz_cat_dir TO scott").error.code, 1031);

    // Either privilege alone is enough to show the directory, so it stays visible while READ
    // remains and goes only after REVOKE ALL.
    system.Rows("REVOKE WRITE ON DIRECTORY vz_cat_dir FROM vz_cat_dir");
    EXPECT_EQ(s.Rows(seen), "1");
    system.Rows("REVOKE ALL ON DIRECTORY vz_cat_dir FROM vz_cat_dir");
    EXPECT_EQ(s.Rows(seen), "0");
    // Without READ the owner's table reads no file: not the one it read
    // before, nor a new one.
    std::ofstream(dir + "/m.csv") << "3,c\n";
    chmod((dir + "/m.csv").c_str(), 0644);
    // The whole three-line message is compared once. The last line says the directory was not
    // found rather than that access is missing.
    const char* refused_read = "ORA-29913: error in executing ODCIEXTTABLEOPEN callout\nORA-29400: data cartridge "
                               "error\nKUP-04080: directory object VZ_CAT_DIR not found";
    EXPECT_EQ(s.Run("SELECT id, v FROM n ORDER BY id").error.message, refused_read);
    // SYSTEM granted this directory in the first place and still cannot read the table. The right
    // that counts is that of the table's owner, not of whoever runs the query.
    EXPECT_EQ(system.Run("SELECT count(*) FROM vz_cat_dir.n").error.code, 29913);
    // Changing the location does not open the file, so the refusal comes with the next query.
    s.Rows("ALTER TABLE n LOCATION ('m.csv')");
    EXPECT_EQ(s.Run("SELECT id, v FROM n").error.code, 29913);
    // A condition that no row could meet must not hide the error: the file has to be opened before
    // any row is filtered out.
    EXPECT_EQ(s.Run("SELECT count(*) FROM n WHERE id > 100").error.code, 29913);
    // READ through PUBLIC counts as the owner's.
    system.Rows("GRANT READ ON DIRECTORY vz_cat_dir TO PUBLIC");
    s.Rows("ALTER TABLE n LOCATION ('m.csv')");
    // The row comes from m.csv, which shows that the new location took effect and that nothing is
    // left over from n.csv.
    EXPECT_EQ(s.Rows("SELECT id, v FROM n"), "3|c");
    system.Rows("REVOKE READ ON DIRECTORY vz_cat_dir FROM PUBLIC");
    EXPECT_EQ(s.Run("SELECT id, v FROM n").error.code, 29913);
    std::remove((dir + "/m.csv").c_str());
    // A grant does not outlive its directory.
    system.Rows("GRANT READ ON DIRECTORY vz_cat_dir TO PUBLIC");
    EXPECT_EQ(s.Rows(seen), "1");
    system.Rows("DROP DIRECTORY vz_cat_dir");
    // The directory returns under the same name and path, so a grant remembered by name alone
    // would come back to life here. The count of 0 proves that it does not.
    system.Rows("CREATE DIRECTORY vz_cat_dir AS '" + dir + "'");
    EXPECT_EQ(s.Rows(seen), "0");
    system.Rows("DROP DIRECTORY vz_cat_dir");
    std::remove((dir + "/n.csv").c_str());
    // rmdir removes only an empty folder, so both files have to be deleted before it.
    rmdir(folder);
}

// A user reads no other user's type text and no directory or queue grant
// that ALL_SOURCE and ALL_TAB_PRIVS would not show it, whichever way it
// asks.
TEST(SandboxCatalogStates, UsersReadNoTextNorGrantOfAnothers)
{
    std::string pw = sbtest::FreshUser("VZ_CAT_OWNS");
    sbtest::Session owner("VZ_CAT_OWNS", pw);
    std::string pw2 = sbtest::FreshUser("VZ_CAT_PEEKS");
    sbtest::Session peeker("VZ_CAT_PEEKS", pw2);
    std::string pw3 = sbtest::FreshUser("VZ_CAT_GETS");
    sbtest::Session grantee("VZ_CAT_GETS", pw3);
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(owner.ok() && peeker.ok() && grantee.ok() && system.ok());
    owner.Rows("CREATE TYPE vz_cat_secret_t AS OBJECT (secret NUMBER)");
    // The queue is never started, because only its entries in the catalog matter here.
    owner.Rows("BEGIN DBMS_AQADM.CREATE_QUEUE_TABLE('QT', 'RAW'); DBMS_AQADM.CREATE_QUEUE('Q', 'QT'); "
               "DBMS_AQADM.GRANT_QUEUE_PRIVILEGE('ENQUEUE', 'Q', 'VZ_CAT_GETS'); END;");
    EXPECT_EQ(owner.Rows("SELECT count(*) FROM user_source WHERE name = 'VZ_CAT_SECRET_T'"), "1");
    EXPECT_EQ(system.Rows("SELECT count(*) FROM dba_source WHERE name = 'VZ_CAT_SECRET_T'"), "1");
    // A user without rights gets no row and no error, just as if the type did not exist.
    EXPECT_EQ(peeker.Rows("SELECT count(*) FROM all_source WHERE name = 'VZ_CAT_SECRET_T'"), "0");

    struct Case {
        sbtest::Session* who;
        const char* sql;  // as the server takes it
        // The expected first column of the first row.
        const char* rows;  // "" when refused
    } cases[] = {
        {&peeker, "SELECT source FROM \"SYS\".sandbox_type_source", ""},
        {&peeker, "SELECT count(*) FROM \"SYS\".named_privileges() WHERE owner = 'VZ_CAT_OWNS'", "0"},
        {&peeker, "SELECT count(*) FROM \"SYS\".sandbox_named_privs WHERE owner = 'VZ_CAT_OWNS'", "0"},
        {&grantee, "SELECT grantee || ',' || privilege FROM \"SYS\".named_privileges() WHERE owner = 'VZ_CAT_OWNS'",
         "VZ_CAT_GETS,ENQUEUE"},
        {&owner, "SELECT count(*) FROM \"SYS\".named_privileges() WHERE owner = 'VZ_CAT_OWNS'", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The text goes straight to libpq on the session's own connection, past the layer that
        // takes Oracle's SQL. That way the checks reach the relations and the function beneath the
        // catalog views, where a filter placed only in the views would not help.
        PGresult* r = PQexec(c.who->conn(), c.sql);
        if (*c.rows == '\0') {
            EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
        } else {
            ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
            // The expected value is made a std::string so that the texts are compared and not two
            // pointers. The value belongs to the result and is gone after PQclear, so it has to be
            // checked first.
            EXPECT_EQ(PQgetvalue(r, 0, 0), std::string(c.rows));
        }
        PQclear(r);
    }
    // The same grant seen through the Oracle view: it shows to the one who received it and not to
    // a third user.
    const std::string queue_grants = "SELECT count(*) FROM all_tab_privs WHERE table_schema = 'VZ_CAT_OWNS' "
                                     "AND table_name = 'Q'";
    EXPECT_EQ(peeker.Rows(queue_grants), "0");
    EXPECT_EQ(grantee.Rows(queue_grants), "1");
    EXPECT_EQ(system.Rows("SELECT count(*) FROM dba_tab_privs WHERE owner = 'VZ_CAT_OWNS' AND table_name = 'Q'"), "1");
    // The grants still work for those who hold them.
    EXPECT_EQ(grantee.Rows("SELECT count(*) FROM all_queues WHERE owner = 'VZ_CAT_OWNS'"), "1");
    EXPECT_EQ(peeker.Rows("SELECT count(*) FROM all_queues WHERE owner = 'VZ_CAT_OWNS'"), "0");
}

// Only DDL moves LAST_DDL_TIME; CREATED stays as the table was made,
// whatever the ALTER (adding a column rebuilds the hidden row identity
// column at the end, which dropped the table's times with it).
TEST(SandboxCatalogStates, AltersKeepATablesCreationTime)
{
    std::string pw = sbtest::FreshUser("VZ_CAT_TIMES");
    sbtest::Session s("VZ_CAT_TIMES", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The schema's creation time, which a lost time falls back to, is
    // another second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    s.Rows("CREATE TABLE t (id NUMBER, v VARCHAR2(10), w NUMBER)");
    s.Rows("CREATE TABLE o (id NUMBER CONSTRAINT o_pk PRIMARY KEY, v NUMBER) ORGANIZATION INDEX");
    // Both times in one string, parted by a comma, so that one reading serves two checks: the part
    // before the comma is CREATED, and the whole string also changes with LAST_DDL_TIME.
    const std::string times = "SELECT to_char(created, 'YYYY-MM-DD HH24:MI:SS') || ',' || "
                              "to_char(last_ddl_time, 'YYYY-MM-DD HH24:MI:SS') FROM user_objects "
                              "WHERE object_name = 'T'";
    const std::string made = s.Rows(times);
    const std::string created = made.substr(0, made.find(','));
    // The times are kept to the second. Waiting 1.1 seconds makes sure that any ALTER below falls
    // in a later second than the CREATE, since otherwise an unchanged string would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The order matters: x is added, renamed to y and then dropped as y, and the key is added
    // before it is dropped.
    for (const char* ddl : {"ALTER TABLE t ADD (x NUMBER)", "ALTER TABLE t MODIFY (v VARCHAR2(20))",
                            "ALTER TABLE t RENAME COLUMN x TO y", "ALTER TABLE t DROP COLUMN y",
                            "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (id)", "ALTER TABLE t DROP CONSTRAINT t_pk",
                            "ALTER TABLE t ADD (z NUMBER DEFAULT 1 NOT NULL)", "ALTER TABLE t DROP (w)",
                            "ALTER TABLE t ADD (u NUMBER)"}) {
        SCOPED_TRACE(ddl);
        s.Rows(ddl);
        const std::string now = s.Rows(times);
        EXPECT_EQ(now.substr(0, now.find(',')), created);
        // Compared with the reading taken after CREATE and not with the one before this ALTER. The
        // loop does not wait, so two statements in a row may share a second.
        EXPECT_NE(now, made);
    }
    // After all the ALTERs, the table's time must still differ from the account's. The first wait,
    // before the CREATE, is what keeps the two apart.
    EXPECT_EQ(s.Rows("SELECT count(*) FROM user_objects WHERE object_name = 'T' AND created = "
                     "(SELECT created FROM user_users)"),
              "0");
    // The table stays what it was made as.
    s.Rows("ALTER TABLE o ADD (w NUMBER)");
    EXPECT_EQ(s.Rows("SELECT iot_type FROM user_tables WHERE table_name = 'O'"), "IOT");
}

// Partition names are unique within their table only.
TEST(SandboxCatalogStates, OnePartitionNameInTwoTables)
{
    std::string pw = sbtest::FreshUser("VZ_CAT_PART");
    sbtest::Session s("VZ_CAT_PART", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE r (id NUMBER) PARTITION BY RANGE (id) (PARTITION p1 VALUES LESS THAN (10), "
           "PARTITION p2 VALUES LESS THAN (MAXVALUE))");
    s.Rows("CREATE TABLE l (code VARCHAR2(2)) PARTITION BY LIST (code) (PARTITION p1 VALUES ('A'), "
           "PARTITION p9 VALUES (DEFAULT))");
    // The names clash on two levels here: p1 is a partition in all three tables, and p2 is a
    // subpartition of C but a partition of R.
    s.Rows("CREATE TABLE c (id NUMBER, code VARCHAR2(2)) PARTITION BY RANGE (id) SUBPARTITION BY LIST (code) "
           "(PARTITION p1 VALUES LESS THAN (10) (SUBPARTITION p2 VALUES ('A'), SUBPARTITION p9 VALUES (DEFAULT)))");
    // The rows are chosen so that each partition can be told apart: 1 is below 10 and goes to R's
    // p1, 20 goes to p2, 'B' matches no list and goes to L's DEFAULT partition p9, and (5, 'A')
    // lands in C's p1 and its subpartition p2.
    s.Rows("INSERT INTO r VALUES (1)");
    s.Rows("INSERT INTO r VALUES (20)");
    s.Rows("INSERT INTO l VALUES ('A')");
    s.Rows("INSERT INTO l VALUES ('B')");
    s.Rows("INSERT INTO c VALUES (5, 'A')");
    EXPECT_EQ(s.Rows("SELECT table_name, partition_name, partition_position FROM user_tab_partitions "
                     "ORDER BY table_name, partition_position"),
              "C|P1|1;L|P1|1;L|P9|2;R|P1|1;R|P2|2");
    EXPECT_EQ(s.Rows("SELECT partition_name, subpartition_name FROM user_tab_subpartitions WHERE table_name = 'C' "
                     "ORDER BY 2"),
              "P1|P2;P1|P9");
    // Each table's P1 holds that table's rows.
    EXPECT_EQ(s.Rows("SELECT id FROM r PARTITION (p1)"), "1");
    EXPECT_EQ(s.Rows("SELECT code FROM l PARTITION (p1)"), "A");
    // The schema name in front of the table must not get in the way of finding the partition.
    EXPECT_EQ(s.Rows("SELECT id FROM vz_cat_part.c PARTITION (p1)"), "5");
    EXPECT_EQ(s.Rows("SELECT code FROM c SUBPARTITION (p2)"), "A");
    EXPECT_EQ(s.Rows("SELECT count(*) FROM r PARTITION (p2)"), "1");
    // The delete is limited to one partition of L. 'B' in p9 survives, and R keeps both its rows
    // although it has a p1 as well.
    s.Rows("DELETE FROM l PARTITION (p1)");
    EXPECT_EQ(s.Rows("SELECT code FROM l"), "B");
    EXPECT_EQ(s.Rows("SELECT count(*) FROM r"), "2");
    // p2 exists in R and C but not in L, so a lookup by name across the schema would wrongly find
    // one. The answer must be ORA-02149.
    EXPECT_EQ(s.Run("SELECT * FROM l PARTITION (p2)").error.code, 2149);
    // PURGE keeps the table out of the recycle bin. Dropping R takes its two partitions from the
    // list and leaves the P1 of the other tables.
    s.Rows("DROP TABLE r PURGE");
    EXPECT_EQ(s.Rows("SELECT table_name || '.' || partition_name FROM user_tab_partitions ORDER BY 1"),
              "C.P1;L.P1;L.P9");
}

TEST(SandboxCatalogStates, IndexOrganizedCompressIsTheKeyIndexs)
{
    std::string pw = sbtest::FreshUser("VZ_CAT_IOT");
    sbtest::Session s("VZ_CAT_IOT", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // COMPRESS without a number takes all key columns but the last as the prefix, so a key of
    // three columns gives a prefix length of 2.
    s.Rows("CREATE TABLE d (a NUMBER, b NUMBER, c NUMBER, v VARCHAR2(10), CONSTRAINT d_pk PRIMARY KEY (a, b, c)) "
           "ORGANIZATION INDEX COMPRESS");
    s.Rows("CREATE TABLE e (a NUMBER, b NUMBER, CONSTRAINT e_pk PRIMARY KEY (a, b)) ORGANIZATION INDEX COMPRESS 1 "
           "PCTTHRESHOLD 30");
    s.Rows("CREATE TABLE f (a NUMBER, b NUMBER, CONSTRAINT f_pk PRIMARY KEY (a, b)) ORGANIZATION INDEX NOCOMPRESS");
    // Each index shows one form of the clause: D the derived prefix, E the given 1 with its own
    // threshold of 30, and F no prefix at all, which reads as null. Where PCTTHRESHOLD was not
    // given it reads as 50.
    EXPECT_EQ(s.Rows("SELECT index_name, index_type, compression, prefix_length, pct_threshold FROM user_indexes "
                     "ORDER BY 1"),
              "D_PK|IOT - TOP|ENABLED|2|50;E_PK|IOT - TOP|ENABLED|1|30;F_PK|IOT - TOP|DISABLED|<null>|50");
    // A key of one column has no shorter prefix to compress, ORA-25193. With two columns the
    // longest prefix allowed is 1, so COMPRESS 2 below fails with ORA-25194.
    EXPECT_EQ(s.Run("CREATE TABLE g (a NUMBER PRIMARY KEY) ORGANIZATION INDEX COMPRESS").error.code, 25193);
    EXPECT_EQ(s.Run("CREATE TABLE g (a NUMBER, b NUMBER, PRIMARY KEY (a, b)) ORGANIZATION INDEX COMPRESS 2")
                  .error.code,
              25194);
    // A refused CREATE must leave nothing behind, neither from the first attempt nor from the
    // second.
    EXPECT_EQ(s.Rows("SELECT count(*) FROM user_tables WHERE table_name = 'G'"), "0");
}

}  // namespace
