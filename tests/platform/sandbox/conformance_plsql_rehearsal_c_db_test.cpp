// Everyday PL/SQL and SQL from a rehearsal, against Oracle's documented
// behaviour: REGEXP_REPLACE without a replacement (or with '' or NULL)
// removes what matches, a field of a record type starts with that type's
// field defaults, and a dropped child table no longer holds its parent
// (the recycle bin keeps no foreign keys to other tables).
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class RehearsalC : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_REHEARSAL_C");
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* RehearsalC::client_ = nullptr;

TEST_F(RehearsalC, RegexpReplaceWithoutAReplacementRemovesTheMatches)
{
    struct Case {
        const char* expr;
        const char* value;
    };
    const Case cases[] = {
        {"REGEXP_REPLACE('A man, a plan', '[^[:alnum:]]', '')", "Amanaplan"},
        {"REGEXP_REPLACE('A man, a plan', '[^[:alnum:]]')", "Amanaplan"},
        {"REGEXP_REPLACE('a-b-c', '-', NULL)", "abc"},
        {"REGEXP_REPLACE('aXbxc', 'x', '', 1, 0, 'i')", "abc"},
        {"REGEXP_REPLACE('a-b-c', '-', '+')", "a+b+c"},
        {"REGEXP_REPLACE('a-b-c', '-', '+', 1, 2)", "a-b+c"},
        {"REGEXP_REPLACE('a-b-c', '-', '+', 3)", "a-b+c"},
        // Nothing left is NULL, as Oracle has no empty string.
        {"NVL(REGEXP_REPLACE('xx', 'x'), 'null')", "null"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(client_->Rows(std::string("SELECT ") + k.expr + " FROM dual"), k.value) << k.expr;
        EXPECT_EQ(client_->Run(std::string("BEGIN DBMS_OUTPUT.PUT_LINE(") + k.expr + "); END;"), "") << k.expr;
        EXPECT_EQ(client_->Output(), k.value) << k.expr;
    }
    // NUMBER variables give the position and occurrence.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n  n NUMBER := 2;\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(REGEXP_REPLACE('a-b-c', '-', '+', 1, n));\nEND;", "a-b+c"},
    });
}

TEST_F(RehearsalC, RecordFieldsOfRecordTypesStartWithTheirDefaults)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE rc_types IS\n"
                           "  TYPE t_addr IS RECORD (street VARCHAR2(30), city VARCHAR2(20) := 'LONDON');\n"
                           "  TYPE t_person IS RECORD (name VARCHAR2(20), home t_addr);\n"
                           "END;"),
              "");
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  TYPE t_addr IS RECORD (street VARCHAR2(30), city VARCHAR2(20) := 'LONDON');\n"
         "  TYPE t_person IS RECORD (name VARCHAR2(20), home t_addr, work t_addr);\n"
         "  p t_person;\n"
         "  q t_person;\n"
         "BEGIN\n"
         "  q := p;\n"
         "  q.home.city := 'PARIS';\n"
         "  DBMS_OUTPUT.PUT_LINE(p.home.city || ' ' || p.work.city || ' ' || q.home.city || ' ' || q.work.city);\n"
         "END;",
         "LONDON LONDON PARIS LONDON"},
        {"DECLARE\n  p rc_types.t_person;\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(p.home.city);\nEND;", "LONDON"},
    });
    EXPECT_EQ(client_->Run("DROP PACKAGE rc_types"), "");
}

TEST_F(RehearsalC, ADroppedChildTableLetsItsParentGo)
{
    ASSERT_EQ(client_->Run("CREATE TABLE rc_dept (deptno NUMBER PRIMARY KEY)"), "");
    ASSERT_EQ(client_->Run("CREATE TABLE rc_emp (empno NUMBER PRIMARY KEY, deptno NUMBER REFERENCES rc_dept)"), "");
    EXPECT_EQ(client_->Run("DROP TABLE rc_dept"),
              "ORA-02449: unique/primary keys in table referenced by foreign keys");
    EXPECT_EQ(client_->Run("DROP TABLE rc_emp"), "");
    EXPECT_EQ(client_->Run("DROP TABLE rc_dept"), "");
    // Back from the bin, the child has its own key but no foreign key.
    EXPECT_EQ(client_->Run("FLASHBACK TABLE rc_emp TO BEFORE DROP"), "");
    EXPECT_EQ(client_->Rows("SELECT constraint_type FROM user_constraints WHERE table_name = 'RC_EMP' ORDER BY 1"), "P");
    EXPECT_EQ(client_->Run("INSERT INTO rc_emp VALUES (1, 99)"), "");
    client_->Run("ROLLBACK");
    EXPECT_EQ(client_->Run("DROP TABLE rc_emp PURGE"), "");
}

// judgment: Oracle runs a GOTO to a label before it; the sandbox refuses
// it plainly, at the GOTO, rather than with a misleading syntax error.
TEST_F(RehearsalC, AGotoBackIsRefusedPlainly)
{
    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER := 0;\nBEGIN\n  <<again>>\n  n := n + 1;\n"
                           "  IF n < 3 THEN\n    GOTO again;\n  END IF;\nEND;"),
              "ORA-06550: line 7, column 5:\n"
              "PLS-00999: implementation restriction (may be temporary) GOTO to a label before it");
}

}  // namespace
