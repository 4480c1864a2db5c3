// Triggers on another user's table. Oracle's SQL Language Reference (CREATE
// TRIGGER): a trigger in your own schema on your own table needs CREATE
// TRIGGER; one on another user's table, in your schema or in another's,
// needs CREATE ANY TRIGGER (the DBA role holds it), else ORA-01031. The
// trigger belongs to the schema it is made in, runs with its owner's rights
// (the names of its body are the owner's), and its owner drops and switches
// it; it goes with its table.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

using plsqltest::RunAsSystem;

// A table's owner, a trigger's owner granted CREATE ANY TRIGGER, a DBA and
// a user without it who may still write the table.
class ForeignTriggers : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        table_ = new plsqltest::Client("VZ_FT_TAB");
        owner_ = new plsqltest::Client("VZ_FT_TRG");
        dba_ = new plsqltest::Client("VZ_FT_DBA");
        plain_ = new plsqltest::Client("VZ_FT_PLAIN");
        ASSERT_TRUE(table_->ok() && owner_->ok() && dba_->ok() && plain_->ok());
        ASSERT_EQ(RunAsSystem({"GRANT DBA TO vz_ft_dba", "GRANT CREATE ANY TRIGGER TO vz_ft_trg",
                               "COMMIT"}),
                  "");
        for (const char* sql : {"CREATE TABLE ft_tab (n NUMBER, s VARCHAR2(20))",
                                "GRANT SELECT, INSERT, UPDATE ON ft_tab TO vz_ft_plain", "COMMIT"})
            ASSERT_EQ(table_->Run(sql), "") << sql;
        for (const char* sql : {"CREATE TABLE ft_log (msg VARCHAR2(100))",
                                "CREATE OR REPLACE FUNCTION ft_who RETURN VARCHAR2 IS BEGIN RETURN "
                                "'trg owner'; END;"})
            ASSERT_EQ(owner_->Run(sql), "") << sql;
        ASSERT_EQ(dba_->Run("CREATE TABLE ft_dba_log (msg VARCHAR2(100))"), "");
    }
    static void TearDownTestSuite()
    {
        delete plain_;
        delete dba_;
        delete owner_;
        delete table_;
    }
    static std::string Logged(plsqltest::Client& c, const std::string& table)
    {
        std::string rows = c.Rows("SELECT msg FROM " + table + " ORDER BY msg");
        c.Run("DELETE FROM " + table);
        c.Run("COMMIT");
        return rows;
    }
    static inline plsqltest::Client* table_ = nullptr;
    static inline plsqltest::Client* owner_ = nullptr;
    static inline plsqltest::Client* dba_ = nullptr;
    static inline plsqltest::Client* plain_ = nullptr;
};

TEST_F(ForeignTriggers, CreateAnyTriggerMakesThemAndTheyFireWithTheirOwnersRights)
{
    ASSERT_EQ(
        owner_->Run(
            "CREATE OR REPLACE TRIGGER ft_audit BEFORE INSERT ON vz_ft_tab.ft_tab FOR EACH ROW\n"
            "BEGIN\n"
            "  INSERT INTO ft_log VALUES (:new.n || ' ' || ft_who || ' by ' || USER);\n"
            "END;"),
        "");
    ASSERT_EQ(dba_->Run("CREATE OR REPLACE TRIGGER ft_dba_audit AFTER UPDATE ON vz_ft_tab.ft_tab\n"
                        "BEGIN\n"
                        "  INSERT INTO ft_dba_log VALUES ('updated by ' || USER);\n"
                        "END;"),
              "");
    // The trigger's owner keeps it; the dictionary names both owners.
    EXPECT_EQ(
        owner_->Rows(
            "SELECT object_type || ' ' || status FROM user_objects WHERE object_name = 'FT_AUDIT'"),
        "TRIGGER VALID");
    EXPECT_EQ(owner_->Rows(
                  "SELECT trigger_name || ' ' || table_owner || '.' || table_name || ' ' || status "
                  "FROM user_triggers"),
              "FT_AUDIT VZ_FT_TAB.FT_TAB ENABLED");
    EXPECT_EQ(
        dba_->Rows(
            "SELECT owner || '.' || trigger_name FROM dba_triggers WHERE table_owner = 'VZ_FT_TAB' "
            "ORDER BY 1"),
        "VZ_FT_DBA.FT_DBA_AUDIT|VZ_FT_TRG.FT_AUDIT");
    EXPECT_EQ(dba_->Rows("SELECT trigger_name FROM user_triggers"), "FT_DBA_AUDIT");
    EXPECT_EQ(table_->Rows("SELECT COUNT(*) FROM user_triggers"), "0");
    // The table's owner and a user it granted fire them; each body's names
    // are its owner's, tables those users may not read themselves.
    ASSERT_EQ(table_->Run("INSERT INTO ft_tab VALUES (1, 'one')"), "");
    ASSERT_EQ(plain_->Run("INSERT INTO vz_ft_tab.ft_tab VALUES (2, 'two')"), "");
    ASSERT_EQ(plain_->Run("UPDATE vz_ft_tab.ft_tab SET s = 'TWO' WHERE n = 2"), "");
    ASSERT_EQ(table_->Run("COMMIT"), "");
    ASSERT_EQ(plain_->Run("COMMIT"), "");
    EXPECT_EQ(table_->Rows("SELECT COUNT(*) FROM vz_ft_trg.ft_log").rfind("ORA-00942", 0), 0u);
    EXPECT_EQ(Logged(*owner_, "ft_log"), "1 trg owner by VZ_FT_TAB|2 trg owner by VZ_FT_PLAIN");
    EXPECT_EQ(Logged(*dba_, "ft_dba_log"), "updated by VZ_FT_PLAIN");

    // Its owner switches it off and on, and drops it.
    ASSERT_EQ(owner_->Run("ALTER TRIGGER ft_audit DISABLE"), "");
    EXPECT_EQ(owner_->Rows("SELECT status FROM user_triggers WHERE trigger_name = 'FT_AUDIT'"),
              "DISABLED");
    ASSERT_EQ(table_->Run("INSERT INTO ft_tab VALUES (3, 'three')"), "");
    ASSERT_EQ(table_->Run("COMMIT"), "");
    ASSERT_EQ(owner_->Run("ALTER TRIGGER ft_audit ENABLE"), "");
    // The table's owner switches every trigger of its table.
    ASSERT_EQ(table_->Run("ALTER TABLE ft_tab DISABLE ALL TRIGGERS"), "");
    EXPECT_EQ(owner_->Rows("SELECT status FROM user_triggers WHERE trigger_name = 'FT_AUDIT'"),
              "DISABLED");
    ASSERT_EQ(table_->Run("INSERT INTO ft_tab VALUES (3, 'three')"), "");
    ASSERT_EQ(table_->Run("COMMIT"), "");
    ASSERT_EQ(table_->Run("ALTER TABLE ft_tab ENABLE ALL TRIGGERS"), "");
    ASSERT_EQ(table_->Run("INSERT INTO ft_tab VALUES (4, 'four')"), "");
    ASSERT_EQ(table_->Run("COMMIT"), "");
    EXPECT_EQ(Logged(*owner_, "ft_log"), "4 trg owner by VZ_FT_TAB");
    ASSERT_EQ(owner_->Run("DROP TRIGGER ft_audit"), "");
    ASSERT_EQ(dba_->Run("DROP TRIGGER ft_dba_audit"), "");
    ASSERT_EQ(table_->Run("INSERT INTO ft_tab VALUES (5, 'five')"), "");
    ASSERT_EQ(table_->Run("UPDATE ft_tab SET s = s"), "");
    ASSERT_EQ(table_->Run("COMMIT"), "");
    EXPECT_EQ(Logged(*owner_, "ft_log"), "");
    EXPECT_EQ(Logged(*dba_, "ft_dba_log"), "");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_type = 'TRIGGER'"), "0");
}

TEST_F(ForeignTriggers, WithoutCreateAnyTriggerTheCreateIsRefused)
{
    // Writing the table is not enough; no object is made.
    for (const char* ddl :
         {"CREATE TRIGGER ft_mine BEFORE INSERT ON vz_ft_tab.ft_tab FOR EACH ROW BEGIN :new.s := "
          "'x'; END;",
          "CREATE TRIGGER vz_ft_tab.ft_theirs AFTER DELETE ON vz_ft_tab.ft_tab BEGIN NULL; END;"}) {
        std::string error = plain_->Run(ddl);
        EXPECT_EQ(error.rfind("ORA-01031: insufficient privileges", 0), 0u) << ddl << ": " << error;
    }
    EXPECT_EQ(plain_->Rows("SELECT COUNT(*) FROM all_objects WHERE object_type = 'TRIGGER' "
                           "AND object_name IN ('FT_MINE', 'FT_THEIRS')"),
              "0");
    // Nor may it drop or switch another user's trigger on the table.
    ASSERT_EQ(
        owner_->Run(
            "CREATE OR REPLACE TRIGGER ft_kept BEFORE UPDATE ON vz_ft_tab.ft_tab FOR EACH ROW\n"
            "BEGIN :new.s := upper(:new.s); END;"),
        "");
    for (const char* ddl :
         {"DROP TRIGGER vz_ft_trg.ft_kept", "ALTER TRIGGER vz_ft_trg.ft_kept DISABLE"})
        EXPECT_EQ(plain_->Run(ddl).rfind("ORA-01031", 0), 0u) << ddl;
    // What runs on the table's behalf is trigger DDL of a trigger unit's
    // function, nothing else, even for a holder of CREATE ANY TRIGGER.
    for (const char* stmt : {"DROP TABLE \"VZ_FT_TAB\".\"FT_TAB\"",
                             "CREATE OR REPLACE TRIGGER \"FT_X\" BEFORE INSERT ON "
                             "\"VZ_FT_TAB\".\"FT_TAB\" FOR EACH ROW "
                             "EXECUTE FUNCTION \"VZ_FT_TRG\".\"FT_WHO\"()",
                             "CREATE OR REPLACE TRIGGER \"FT_X\" BEFORE INSERT ON "
                             "\"VZ_FT_TAB\".\"FT_TAB\" FOR EACH ROW "
                             "EXECUTE FUNCTION \"VZ_FT_TRG\".\"FT_KEPT$TRG\"(); DROP TABLE "
                             "\"VZ_FT_TAB\".\"FT_TAB\""}) {
        std::string error =
            owner_->Rows("SELECT 1 FROM dual WHERE \"SYS\".\"plsql$foreign_trigger_ddl\"('" +
                         std::string(stmt) + "') IS NULL");
        EXPECT_NE(error.find("ORA-01031"), std::string::npos) << stmt << ": " << error;
    }
    EXPECT_EQ(table_->Rows("SELECT COUNT(*) FROM user_tables WHERE table_name = 'FT_TAB'"), "1");
    ASSERT_EQ(plain_->Run("INSERT INTO vz_ft_tab.ft_tab VALUES (9, 'nine')"), "");
    ASSERT_EQ(plain_->Run("UPDATE vz_ft_tab.ft_tab SET s = 'low' WHERE n = 9"), "");
    EXPECT_EQ(plain_->Rows("SELECT s FROM vz_ft_tab.ft_tab WHERE n = 9"), "LOW");
    ASSERT_EQ(plain_->Run("ROLLBACK"), "");
    ASSERT_EQ(owner_->Run("DROP TRIGGER ft_kept"), "");
}

TEST_F(ForeignTriggers, ErrorsOfItsBodyKeepItInvalidAndItGoesWithItsTable)
{
    // A body's errors are compile errors of the trigger's owner's, at their
    // lines, as for any trigger.
    ASSERT_EQ(table_->Run("CREATE TABLE ft_gone (n NUMBER)"), "");
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE TRIGGER ft_bad BEFORE INSERT ON vz_ft_tab.ft_gone\n"
                          "FOR EACH ROW\n"
                          "BEGIN\n"
                          "  INSERT INTO ft_no_such_table VALUES (:new.n);\n"
                          "END;"),
              "");
    EXPECT_EQ(
        owner_->Rows(
            "SELECT line || '/' || position || ' ' || text FROM user_errors WHERE name = 'FT_BAD' "
            "ORDER BY sequence"),
        "2/3 PL/SQL: SQL Statement ignored|2/15 PL/SQL: ORA-00942: table or view does not exist");
    EXPECT_EQ(owner_->Rows("SELECT status FROM user_objects WHERE object_name = 'FT_BAD'"),
              "INVALID");
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE TRIGGER ft_bad BEFORE INSERT ON vz_ft_tab.ft_gone\n"
                          "FOR EACH ROW\n"
                          "BEGIN\n"
                          "  INSERT INTO ft_log VALUES ('gone ' || :new.n);\n"
                          "END;"),
              "");
    EXPECT_EQ(owner_->Rows("SELECT status FROM user_objects WHERE object_name = 'FT_BAD'"),
              "VALID");
    // Through the recycle bin and back (FLASHBACK TABLE) it still fires,
    // under the name it got there, as Oracle keeps it.
    ASSERT_EQ(table_->Run("DROP TABLE ft_gone"), "");
    ASSERT_EQ(table_->Run("FLASHBACK TABLE ft_gone TO BEFORE DROP"), "");
    ASSERT_EQ(table_->Run("INSERT INTO ft_gone VALUES (7)"), "");
    ASSERT_EQ(table_->Run("COMMIT"), "");
    EXPECT_EQ(Logged(*owner_, "ft_log"), "gone 7");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_triggers WHERE trigger_name LIKE 'BIN$%' "
                           "AND table_name = 'FT_GONE'"),
              "1");
    // The table dropped for good takes the trigger along.
    ASSERT_EQ(table_->Run("DROP TABLE ft_gone PURGE"), "");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_type = 'TRIGGER'"), "0");
}

} // namespace
