// INSERT, UPDATE and DELETE through join views (Database Administrator's
// Guide, "Modifying a Join View"; SQL Language Reference, UPDATE): the
// change goes to the key-preserved table, whose key is a key of the join
// too; a column of a table that is not key-preserved is ORA-01779 "cannot
// modify a column which maps to a non key-preserved table", columns of two
// tables in one statement ORA-01776 "cannot modify more than one base table
// through a join view", DELETE from a view without exactly one
// key-preserved table ORA-01752. USER_/ALL_/DBA_UPDATABLE_COLUMNS say per
// column whether it is UPDATABLE, INSERTABLE and DELETABLE.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

bool Fails(const std::string& error, const char* code) { return error.rfind(code, 0) == 0; }

class JoinViewDml : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        owner_ = new plsqltest::Client("VZ_JVD_OWN");
        other_ = new plsqltest::Client("VZ_JVD_OTHER");
        ASSERT_TRUE(owner_->ok() && other_->ok());
        for (const char* ddl :
             {"CREATE TABLE jd (deptno NUMBER PRIMARY KEY, dname VARCHAR2(20))",
              "CREATE TABLE je (empno NUMBER PRIMARY KEY, ename VARCHAR2(20), deptno NUMBER REFERENCES jd)",
              // je is key-preserved: jd is joined by its whole primary key.
              "CREATE VIEW jv_ed AS SELECT e.empno, e.ename, e.deptno, d.dname FROM je e, jd d "
              "WHERE e.deptno = d.deptno",
              // The same with JOIN ... ON, the department number taken from jd.
              "CREATE VIEW jv_ed2 AS SELECT e.empno, e.ename, d.deptno, d.dname FROM je e JOIN jd d "
              "ON e.deptno = d.deptno",
              // Joined on no key: neither table is key-preserved.
              "CREATE VIEW jv_nokey AS SELECT e.empno, e.ename, d.dname FROM je e, jd d WHERE e.ename = d.dname",
              "CREATE VIEW jv_one AS SELECT empno, ename, empno * 2 AS twice FROM je"})
            ASSERT_EQ(owner_->Run(ddl), "") << ddl;
    }
    static void TearDownTestSuite()
    {
        delete other_;
        delete owner_;
    }
    void SetUp() override
    {
        for (const char* sql : {"DELETE FROM je", "DELETE FROM jd", "INSERT INTO jd VALUES (10, 'ACC')",
                                "INSERT INTO jd VALUES (20, 'RES')", "INSERT INTO je VALUES (1, 'A', 10)",
                                "INSERT INTO je VALUES (2, 'B', 20)", "INSERT INTO je VALUES (3, 'C', 10)", "COMMIT"})
            ASSERT_EQ(owner_->Run(sql), "") << sql;
    }
    std::string Employees() { return owner_->Rows("SELECT empno || ' ' || ename || ' ' || deptno FROM je ORDER BY 1"); }
    std::string Departments() { return owner_->Rows("SELECT deptno || ' ' || dname FROM jd ORDER BY 1"); }
    static inline plsqltest::Client* owner_ = nullptr;
    static inline plsqltest::Client* other_ = nullptr;
};

TEST_F(JoinViewDml, ChangesGoToTheKeyPreservedTableAndTheRestIsRefused)
{
    struct Case {
        const char* sql;
        const char* error;      // "" when it works
        const char* employees;  // JE afterwards
    };
    const char* const before = "1 A 10|2 B 20|3 C 10";
    const Case cases[] = {
        {"UPDATE jv_ed SET ename = lower(ename) || dname WHERE dname = 'ACC'", "", "1 aACC 10|2 B 20|3 cACC 10"},
        {"UPDATE jv_ed2 SET ename = 'X' WHERE deptno = 20", "", "1 A 10|2 X 20|3 C 10"},
        {"INSERT INTO jv_ed (empno, ename, deptno) VALUES (4, 'D', 20)", "", "1 A 10|2 B 20|3 C 10|4 D 20"},
        {"DELETE FROM jv_ed WHERE dname = 'ACC'", "", "2 B 20"},
        {"DELETE FROM jv_ed2 WHERE empno = 2", "", "1 A 10|3 C 10"},
        {"UPDATE jv_ed SET dname = 'X' WHERE empno = 1", "ORA-01779", before},
        {"UPDATE jv_ed2 SET deptno = 20", "ORA-01779", before},
        {"UPDATE jv_ed SET ename = 'X', dname = 'Y'", "ORA-01776", before},
        {"INSERT INTO jv_ed (empno, dname) VALUES (5, 'Z')", "ORA-01776", before},
        {"INSERT INTO jv_ed VALUES (5, 'E', 10, 'ACC')", "ORA-01776", before},
        {"INSERT INTO jv_ed2 (deptno, dname) VALUES (30, 'OPS')", "ORA-01779", before},
        {"UPDATE jv_nokey SET ename = 'Q'", "ORA-01779", before},
        {"DELETE FROM jv_nokey", "ORA-01752", before},
        {"UPDATE jv_one SET twice = 4", "ORA-01733", before},
    };
    for (const Case& c : cases) {
        const std::string error = owner_->Run(c.sql);
        if (*c.error == '\0')
            EXPECT_EQ(error, "") << c.sql;
        else
            EXPECT_TRUE(Fails(error, c.error)) << c.sql << ": " << error;
        EXPECT_EQ(Employees(), c.employees) << c.sql;
        // The other table never changes.
        EXPECT_EQ(Departments(), "10 ACC|20 RES") << c.sql;
        ASSERT_EQ(owner_->Run("ROLLBACK"), "");
    }
}

TEST_F(JoinViewDml, PlsqlChangesThroughAJoinViewCountTheirRows)
{
    ASSERT_EQ(owner_->Run("BEGIN\n"
                          "  UPDATE jv_ed SET ename = 'Z' WHERE dname = 'ACC';\n"
                          "  DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT);\n"
                          "  DELETE FROM jv_ed WHERE empno = 2;\n"
                          "  DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT);\n"
                          "END;"),
              "");
    EXPECT_EQ(owner_->Output(), "2|1");
    EXPECT_EQ(Employees(), "1 Z 10|3 Z 10");
    // judgment: Oracle refuses this block when it compiles; here the
    // refusal comes when the statement runs, with the same error.
    EXPECT_TRUE(Fails(owner_->Run("BEGIN UPDATE jv_ed SET dname = 'X'; END;"), "ORA-01779"));
    ASSERT_EQ(owner_->Run("ROLLBACK"), "");
}

TEST_F(JoinViewDml, AGranteeChangesThroughTheViewWithTheOwnersRightsOnItsTables)
{
    EXPECT_FALSE(other_->Run("UPDATE vz_jvd_own.jv_ed SET ename = 'O' WHERE empno = 1").empty());
    ASSERT_EQ(owner_->Run("GRANT SELECT, UPDATE ON jv_ed TO vz_jvd_other"), "");
    EXPECT_EQ(other_->Run("UPDATE vz_jvd_own.jv_ed SET ename = 'O' WHERE empno = 1"), "");
    EXPECT_EQ(other_->Run("COMMIT"), "");
    EXPECT_EQ(Employees(), "1 O 10|2 B 20|3 C 10");
    // UPDATE on the view gives no DELETE.
    EXPECT_FALSE(other_->Run("DELETE FROM vz_jvd_own.jv_ed").empty());
    EXPECT_EQ(owner_->Run("REVOKE SELECT, UPDATE ON jv_ed FROM vz_jvd_other"), "");
}

TEST_F(JoinViewDml, UpdatableColumnsSayWhatEachColumnTakes)
{
    EXPECT_EQ(owner_->Rows("SELECT table_name || '.' || column_name || ' ' || updatable || ' ' || insertable || ' ' "
                           "|| deletable FROM user_updatable_columns "
                           "WHERE table_name IN ('JV_ED', 'JV_ED2', 'JV_NOKEY', 'JV_ONE', 'JD') "
                           "ORDER BY table_name, column_name"),
              "JD.DEPTNO YES YES YES|JD.DNAME YES YES YES|"
              "JV_ED.DEPTNO YES YES YES|JV_ED.DNAME NO NO YES|JV_ED.EMPNO YES YES YES|JV_ED.ENAME YES YES YES|"
              "JV_ED2.DEPTNO NO NO YES|JV_ED2.DNAME NO NO YES|JV_ED2.EMPNO YES YES YES|JV_ED2.ENAME YES YES YES|"
              "JV_NOKEY.DNAME NO NO NO|JV_NOKEY.EMPNO NO NO NO|JV_NOKEY.ENAME NO NO NO|"
              "JV_ONE.EMPNO YES YES YES|JV_ONE.ENAME YES YES YES|JV_ONE.TWICE NO NO YES");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM all_updatable_columns WHERE owner = 'VZ_JVD_OWN' "
                           "AND table_name = 'JV_ED'"),
              "4");
    EXPECT_EQ(other_->Rows("SELECT COUNT(*) FROM all_updatable_columns WHERE owner = 'VZ_JVD_OWN'"), "0");
}

}  // namespace
