// What the table editor's other kinds of table need of the server, by
// Oracle's rules: partition-extended names in queries, an external table
// that returns its file's rows and takes ALTERs of its definition, an
// index-organized table's ALTERs and overflow segment, and an object table
// with its object identifier clauses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace {

TEST(SandboxTableKinds, PartitionExtendedNamesReachOnePartition)
{
    std::string pw = sbtest::FreshUser("VZ_PNAMES");
    sbtest::Session s("VZ_PNAMES", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE t (id NUMBER, c VARCHAR2(5)) PARTITION BY RANGE (id) SUBPARTITION BY HASH (c) "
           "(PARTITION p1 VALUES LESS THAN (10) (SUBPARTITION p1_a, SUBPARTITION p1_b), "
           "PARTITION p2 VALUES LESS THAN (MAXVALUE))");
    for (const char* row : {"1, 'a'", "2, 'b'", "3, 'c'", "10, 'd'"})
        s.Rows(std::string("INSERT INTO t VALUES (") + row + ")");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM t PARTITION (p1)"), "3");
    EXPECT_EQ(s.Rows("SELECT x.id FROM t PARTITION (p2) x"), "10");
    EXPECT_EQ(s.Rows("SELECT (SELECT COUNT(*) FROM t SUBPARTITION (p1_a)) + "
                     "(SELECT COUNT(*) FROM t SUBPARTITION (p1_b)) FROM dual"),
              "3");
    s.Rows("DELETE FROM t PARTITION (p2)");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM t"), "3");
    // An analytic PARTITION BY is left alone.
    EXPECT_EQ(s.Rows("SELECT MAX(n) FROM (SELECT ROW_NUMBER() OVER (PARTITION BY c ORDER BY id) n FROM t)"), "1");
}

TEST(SandboxTableKinds, ExternalTableReturnsItsFileAndTakesAlters)
{
    char folder[] = "/tmp/vz-ext-db-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    chmod(folder, 0755);
    const std::string dir = folder;
    std::ofstream(dir + "/a.csv") << "1;\"x; y\"\n2;z\nbad;w\n";
    std::ofstream(dir + "/b.csv") << "3;q\n";
    chmod((dir + "/a.csv").c_str(), 0644);
    chmod((dir + "/b.csv").c_str(), 0644);
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    system.Rows("CREATE OR REPLACE DIRECTORY vz_ext_db AS '" + dir + "'");
    std::string pw = sbtest::FreshUser("VZ_EXT_DB");
    sbtest::Session s("VZ_EXT_DB", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The table's owner reads its files through the directory.
    system.Rows("GRANT READ ON DIRECTORY vz_ext_db TO vz_ext_db");

    s.Rows("CREATE TABLE e (id NUMBER, v VARCHAR2(10)) ORGANIZATION EXTERNAL (TYPE oracle_loader "
           "DEFAULT DIRECTORY vz_ext_db ACCESS PARAMETERS (FIELDS TERMINATED BY ';' OPTIONALLY ENCLOSED BY '\"') "
           "LOCATION ('a.csv')) REJECT LIMIT UNLIMITED");
    // The record that does not convert is rejected.
    EXPECT_EQ(s.Rows("SELECT id, v FROM e ORDER BY id"), "1|x; y;2|z");
    s.Rows("ALTER TABLE e LOCATION ('a.csv', vz_ext_db:'b.csv')");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM e"), "3");
    EXPECT_EQ(s.Rows("SELECT location FROM user_external_locations ORDER BY 1"), "a.csv;b.csv");
    EXPECT_EQ(s.Run("ALTER TABLE e REJECT LIMIT 0").error.code, 29913);
    s.Rows("ALTER TABLE e LOCATION ('b.csv')");
    s.Rows("ALTER TABLE e REJECT LIMIT 0");
    EXPECT_EQ(s.Rows("SELECT reject_limit FROM user_external_tables"), "0");
    EXPECT_EQ(s.Run("ALTER TABLE e LOCATION ('../etc/passwd')").error.code, 29913);
    s.Rows("CREATE TABLE plain (id NUMBER)");
    EXPECT_EQ(s.Run("ALTER TABLE plain REJECT LIMIT 5").error.code, 30657);
    system.Rows("DROP DIRECTORY vz_ext_db");
    std::remove((dir + "/a.csv").c_str());
    std::remove((dir + "/b.csv").c_str());
    rmdir(folder);
}

TEST(SandboxTableKinds, IndexOrganizedAltersAndOverflowSegment)
{
    std::string pw = sbtest::FreshUser("VZ_IOT_DB");
    sbtest::Session s("VZ_IOT_DB", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE d (id NUMBER, t VARCHAR2(20), n VARCHAR2(100), CONSTRAINT d_pk PRIMARY KEY (id)) "
           "ORGANIZATION INDEX");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_all_tables WHERE iot_name = 'D'"), "0");
    s.Rows("ALTER TABLE d PCTTHRESHOLD 30");
    s.Rows("ALTER TABLE d ADD OVERFLOW TABLESPACE users");
    s.Rows("ALTER TABLE d INCLUDING t");
    EXPECT_EQ(s.Rows("SELECT pct_threshold, include_column FROM user_indexes WHERE index_name = 'D_PK'"), "30|2");
    EXPECT_EQ(s.Rows("SELECT iot_type, tablespace_name FROM user_all_tables WHERE iot_name = 'D'"),
              "IOT_OVERFLOW|USERS");
    // Looked up by its own name and owner, as the catalog loader asks for a table.
    const std::string segment = s.Rows("SELECT table_name FROM user_all_tables WHERE iot_name = 'D'");
    EXPECT_EQ(segment.rfind("SYS_IOT_OVER_", 0), 0u) << segment;
    EXPECT_EQ(s.Rows("SELECT iot_name, iot_type FROM all_all_tables WHERE owner = 'VZ_IOT_DB' AND table_name = '" +
                     segment + "'"),
              "D|IOT_OVERFLOW");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM all_all_tables WHERE owner = 'VZ_IOT_DB' AND table_name = 'D'"), "1");
    EXPECT_EQ(s.Run("ALTER TABLE d INCLUDING nosuch").error.code, 904);
    s.Rows("CREATE TABLE h (id NUMBER)");
    EXPECT_EQ(s.Run("ALTER TABLE h PCTTHRESHOLD 30").error.code, 25182);

    // Only the owner, a DBA or a holder of ALTER ANY TABLE changes the options
    // (an external table's go through the same check): a reader is refused, a
    // stranger is not told the table exists, and nothing changes.
    std::string other_pw = sbtest::FreshUser("VZ_IOT_OTHER");
    sbtest::Session other("VZ_IOT_OTHER", other_pw);
    ASSERT_TRUE(other.ok()) << other.login_error().message;
    EXPECT_EQ(other.Run("ALTER TABLE vz_iot_db.d PCTTHRESHOLD 40").error.code, 942);
    s.Rows("GRANT SELECT ON d TO vz_iot_other");
    EXPECT_EQ(other.Run("ALTER TABLE vz_iot_db.d PCTTHRESHOLD 40").error.code, 1031);
    EXPECT_EQ(s.Rows("SELECT pct_threshold FROM user_indexes WHERE index_name = 'D_PK'"), "30");
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    system.Rows("ALTER TABLE vz_iot_db.d PCTTHRESHOLD 40");
    EXPECT_EQ(s.Rows("SELECT pct_threshold FROM user_indexes WHERE index_name = 'D_PK'"), "40");
}

TEST(SandboxTableKinds, ObjectTablesTakeTheirIdentifierClauses)
{
    std::string pw = sbtest::FreshUser("VZ_OBJT_DB");
    sbtest::Session s("VZ_OBJT_DB", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TYPE addr_t AS OBJECT (street VARCHAR2(30), city VARCHAR2(20))");
    s.Rows("CREATE TABLE a1 OF addr_t OBJECT IDENTIFIER IS SYSTEM GENERATED OIDINDEX a1_oid");
    s.Rows("CREATE TABLE a2 OF addr_t (CONSTRAINT a2_pk PRIMARY KEY (street)) OBJECT IDENTIFIER IS PRIMARY KEY");
    EXPECT_EQ(s.Rows("SELECT table_name, table_type FROM user_object_tables ORDER BY 1"),
              "A1|ADDR_T;A2|ADDR_T");
    EXPECT_EQ(s.Rows("SELECT constraint_type FROM user_constraints WHERE constraint_name = 'A2_PK'"), "P");
}

}  // namespace
