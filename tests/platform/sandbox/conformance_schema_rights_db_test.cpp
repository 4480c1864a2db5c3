// Schemas and rights as Oracle has them (SQL Language Reference, ALTER
// SESSION and the object privileges; Database Security Guide):
// - ALTER SESSION SET CURRENT_SCHEMA = s makes s the schema of every
//   unqualified name, DDL included: CREATE TABLE t makes S.T (which needs
//   CREATE ANY TABLE), CREATE FUNCTION f makes S.F. The rights stay the
//   session user's, and USER stays that user. A user that does not exist is
//   ORA-01435 "user does not exist".
// - A DBA's DROP TABLE other.t puts the table into that user's recycle bin,
//   as the owner's own DROP does.
// - A user holding some privilege on another user's table but not the one a
//   statement needs gets ORA-01031 "insufficient privileges"; only a table
//   it holds nothing on "does not exist" for it (ORA-00942).
// - GRANT (SQL Language Reference): only the object's owner, a user holding
//   the privilege WITH GRANT OPTION, or one holding GRANT ANY OBJECT
//   PRIVILEGE (a DBA) grants it; anyone else gets ORA-01031, or ORA-00942
//   for an object it cannot see. A grant on a synonym is a grant on the
//   object the synonym names, and so is a REVOKE; a REVOKE takes the
//   privilege also from whom the grantee passed it on to.
// - REVOKE (SQL Language Reference): a user revokes only the privileges it
//   granted; a DBA (GRANT ANY OBJECT PRIVILEGE) those the owner granted.
//   Any other, and one nobody granted, is ORA-01927 "cannot REVOKE
//   privileges you did not grant".
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

using plsqltest::RunAsSystem;

bool Fails(const std::string& error, const char* code) { return error.rfind(code, 0) == 0; }

// A schema's owner, a user granted DBA, and a user with no ANY privilege.
class SchemaRights : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        owner_ = new plsqltest::Client("VZ_SR_OWN");
        dba_ = new plsqltest::Client("VZ_SR_DBA");
        plain_ = new plsqltest::Client("VZ_SR_PLAIN");
        ASSERT_TRUE(owner_->ok() && dba_->ok() && plain_->ok());
        ASSERT_EQ(RunAsSystem({"GRANT DBA TO vz_sr_dba"}), "");
        ASSERT_EQ(owner_->Run("CREATE TABLE own_t (n NUMBER PRIMARY KEY, s VARCHAR2(20))"), "");
        ASSERT_EQ(owner_->Run("INSERT INTO own_t VALUES (1, 'one')"), "");
        ASSERT_EQ(owner_->Run("COMMIT"), "");
    }
    static void TearDownTestSuite()
    {
        delete plain_;
        delete dba_;
        delete owner_;
    }
    static inline plsqltest::Client* owner_ = nullptr;
    static inline plsqltest::Client* dba_ = nullptr;
    static inline plsqltest::Client* plain_ = nullptr;
};

TEST_F(SchemaRights, CurrentSchemaTakesUnqualifiedDdlAndUnitsWithTheLoginsRights)
{
    ASSERT_EQ(dba_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sr_own"), "");
    for (const char* sql :
         {"CREATE TABLE cs_t (n NUMBER PRIMARY KEY, s VARCHAR2(20))", "CREATE SEQUENCE cs_s START WITH 5",
          "CREATE VIEW cs_v AS SELECT n, s FROM cs_t", "CREATE INDEX cs_i ON cs_t (s)",
          "ALTER TABLE cs_t ADD (d DATE)", "CREATE SYNONYM cs_syn FOR cs_t",
          "CREATE OR REPLACE FUNCTION cs_f RETURN NUMBER IS n NUMBER;\n"
          "BEGIN SELECT COUNT(*) INTO n FROM own_t; RETURN n; END;",
          "CREATE OR REPLACE PACKAGE cs_pkg IS PROCEDURE add(p_s VARCHAR2); END;",
          "CREATE OR REPLACE PACKAGE BODY cs_pkg IS\n"
          "  PROCEDURE add(p_s VARCHAR2) IS BEGIN INSERT INTO cs_t (n, s) VALUES (cs_s.NEXTVAL, p_s); END;\n"
          "END;",
          "INSERT INTO cs_t (n, s) VALUES (1, 'plain')", "COMMIT"})
        EXPECT_EQ(dba_->Run(sql), "") << sql;
    // They are the schema's user's own, and none is the login's.
    EXPECT_EQ(owner_->Rows("SELECT object_name || ' ' || object_type || ' ' || status FROM user_objects "
                           "WHERE object_name LIKE 'CS%' ORDER BY object_name, object_type"),
              "CS_F FUNCTION VALID|CS_I INDEX VALID|CS_PKG PACKAGE VALID|CS_PKG PACKAGE BODY VALID|"
              "CS_S SEQUENCE VALID|CS_SYN SYNONYM VALID|CS_T TABLE VALID|CS_V VIEW VALID");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_source WHERE name = 'CS_F'"), "2");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'CS_T'"), "3");
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM user_objects"), "0");
    ASSERT_EQ(owner_->Run("BEGIN cs_pkg.add('unit'); COMMIT; END;"), "");
    EXPECT_EQ(owner_->Rows("SELECT cs_f FROM dual"), "1");

    // Queries find them there; USER is still the login.
    EXPECT_EQ(dba_->Rows("SELECT n || ' ' || s FROM cs_v ORDER BY n"), "1 plain|5 unit");
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM cs_syn"), "2");
    EXPECT_EQ(dba_->Rows("SELECT USER || ' ' || SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') FROM dual"),
              "VZ_SR_DBA VZ_SR_OWN");

    // DROP takes the same schema.
    for (const char* sql : {"DROP SYNONYM cs_syn", "DROP VIEW cs_v", "DROP INDEX cs_i", "DROP SEQUENCE cs_s",
                            "DROP PACKAGE cs_pkg", "DROP FUNCTION cs_f", "DROP TABLE cs_t PURGE"})
        EXPECT_EQ(dba_->Run(sql), "") << sql;
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name LIKE 'CS%'"), "0");

    // No such user: the schema stays the one before.
    EXPECT_TRUE(Fails(dba_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sr_nobody"),
                      "ORA-01435: user does not exist"));
    EXPECT_EQ(dba_->Run("CREATE TABLE cs_again (n NUMBER)"), "");
    EXPECT_EQ(owner_->Rows("SELECT table_name FROM user_tables WHERE table_name = 'CS_AGAIN'"), "CS_AGAIN");
    EXPECT_EQ(dba_->Run("DROP TABLE cs_again PURGE"), "");
    ASSERT_EQ(dba_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sr_dba"), "");
    EXPECT_EQ(dba_->Run("CREATE TABLE own_again (n NUMBER)"), "");
    EXPECT_EQ(dba_->Rows("SELECT table_name FROM user_tables"), "OWN_AGAIN");
    EXPECT_EQ(dba_->Run("DROP TABLE own_again PURGE"), "");

    // Set by a block's dynamic SQL, it holds for the statements after it.
    ASSERT_EQ(dba_->Run("BEGIN EXECUTE IMMEDIATE 'ALTER SESSION SET CURRENT_SCHEMA = vz_sr_own'; END;"), "");
    EXPECT_EQ(dba_->Run("CREATE OR REPLACE PROCEDURE cs_p IS BEGIN NULL; END;"), "");
    EXPECT_EQ(owner_->Rows("SELECT object_name FROM user_objects WHERE object_name = 'CS_P'"), "CS_P");
    EXPECT_EQ(dba_->Run("DROP PROCEDURE cs_p"), "");
    ASSERT_EQ(dba_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sr_dba"), "");
}

TEST_F(SchemaRights, CurrentSchemaGivesNoRightOfItsOwn)
{
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE FUNCTION own_f RETURN VARCHAR2 IS BEGIN RETURN 'own_f'; END;"), "");
    ASSERT_EQ(owner_->Run("GRANT SELECT ON own_t TO vz_sr_plain"), "");
    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON own_f TO vz_sr_plain"), "");
    ASSERT_EQ(plain_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sr_own"), "");
    // What it was granted it names without the owner.
    EXPECT_EQ(plain_->Rows("SELECT s FROM own_t"), "one");
    EXPECT_EQ(plain_->Rows("SELECT own_f FROM dual"), "own_f");
    ASSERT_EQ(plain_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(own_f); END;"), "");
    EXPECT_EQ(plain_->Output(), "own_f");
    // What needs an ANY privilege it may not do.
    for (const char* sql : {"CREATE TABLE plain_t (n NUMBER)",
                            "CREATE OR REPLACE PROCEDURE plain_p IS BEGIN NULL; END;", "CREATE SEQUENCE plain_s"})
        EXPECT_TRUE(Fails(plain_->Run(sql), "ORA-01031: insufficient privileges")) << sql << ": " << plain_->Run(sql);
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name LIKE 'PLAIN%'"), "0");
    EXPECT_EQ(plain_->Rows("SELECT COUNT(*) FROM user_objects"), "0");
    ASSERT_EQ(plain_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sr_plain"), "");
    ASSERT_EQ(owner_->Run("REVOKE SELECT ON own_t FROM vz_sr_plain"), "");
    ASSERT_EQ(owner_->Run("DROP FUNCTION own_f"), "");
}

TEST_F(SchemaRights, ADbaDropsAnotherUsersTableIntoItsRecycleBin)
{
    ASSERT_EQ(owner_->Run("CREATE TABLE bin_t (n NUMBER)"), "");
    ASSERT_EQ(owner_->Run("INSERT INTO bin_t VALUES (42)"), "");
    ASSERT_EQ(owner_->Run("COMMIT"), "");
    EXPECT_EQ(dba_->Run("DROP TABLE vz_sr_own.bin_t"), "");
    EXPECT_EQ(owner_->Rows("SELECT original_name || ' ' || type FROM user_recyclebin"), "BIN_T TABLE");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_tables WHERE table_name = 'BIN_T'"), "0");
    EXPECT_EQ(dba_->Run("FLASHBACK TABLE vz_sr_own.bin_t TO BEFORE DROP"), "");
    EXPECT_EQ(owner_->Rows("SELECT n FROM bin_t"), "42");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_recyclebin"), "0");
    EXPECT_EQ(dba_->Run("DROP TABLE vz_sr_own.bin_t"), "");
    EXPECT_EQ(dba_->Run("PURGE TABLE vz_sr_own.bin_t"), "");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_recyclebin"), "0");
    // A user without DROP ANY TABLE drops nothing of another's.
    ASSERT_EQ(owner_->Run("CREATE TABLE bin_t (n NUMBER)"), "");
    EXPECT_TRUE(Fails(plain_->Run("DROP TABLE vz_sr_own.bin_t"), "ORA-00942")) << plain_->Run("DROP TABLE vz_sr_own.bin_t");
    EXPECT_EQ(owner_->Run("DROP TABLE bin_t PURGE"), "");
}

TEST_F(SchemaRights, APrivilegeOnTheTableMakesTheRefusalInsufficientPrivileges)
{
    struct Case {
        const char* grant;  // what the owner grants first ("" for nothing)
        const char* sql;
        const char* error;  // the start of the error
    };
    const Case cases[] = {
        {"", "UPDATE vz_sr_own.own_t SET s = 'x'", "ORA-00942: table or view does not exist"},
        {"", "SELECT s FROM vz_sr_own.own_t", "ORA-00942: table or view does not exist"},
        {"GRANT SELECT ON own_t TO vz_sr_plain", "UPDATE vz_sr_own.own_t SET s = 'x'",
         "ORA-01031: insufficient privileges"},
        {"GRANT SELECT ON own_t TO vz_sr_plain", "DELETE FROM vz_sr_own.own_t",
         "ORA-01031: insufficient privileges"},
        {"GRANT SELECT ON own_t TO vz_sr_plain", "INSERT INTO vz_sr_own.own_t VALUES (2, 'two')",
         "ORA-01031: insufficient privileges"},
        {"GRANT INSERT ON own_t TO vz_sr_plain", "SELECT s FROM vz_sr_own.own_t",
         "ORA-01031: insufficient privileges"},
        // A column's privilege makes the table visible too.
        {"GRANT UPDATE (s) ON own_t TO vz_sr_plain", "DELETE FROM vz_sr_own.own_t",
         "ORA-01031: insufficient privileges"},
    };
    for (const Case& c : cases) {
        if (*c.grant) {
            ASSERT_EQ(owner_->Run(c.grant), "") << c.grant;
        }
        const std::string got = plain_->Run(c.sql);
        EXPECT_TRUE(Fails(got, c.error)) << c.grant << " / " << c.sql << ": " << got;
        if (*c.grant) {
            ASSERT_EQ(owner_->Run("REVOKE ALL ON own_t FROM vz_sr_plain"), "");
        }
    }
    // In PL/SQL the error is the same, and a handler sees its code.
    ASSERT_EQ(owner_->Run("GRANT SELECT ON own_t TO vz_sr_plain"), "");
    ASSERT_EQ(plain_->Run("BEGIN\n"
                          "  EXECUTE IMMEDIATE 'UPDATE vz_sr_own.own_t SET s = ''x''';\n"
                          "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\n"
                          "END;"),
              "");
    EXPECT_EQ(plain_->Output(), "-1031 ORA-01031: insufficient privileges");
    ASSERT_EQ(owner_->Run("REVOKE ALL ON own_t FROM vz_sr_plain"), "");
    EXPECT_EQ(owner_->Rows("SELECT n || ' ' || s FROM own_t"), "1 one");
}

TEST_F(SchemaRights, AnyTablePrivilegesGrantedOneByOneWork)
{
    plsqltest::Client any("VZ_SR_ANY");
    ASSERT_TRUE(any.ok());
    ASSERT_EQ(RunAsSystem({"GRANT CREATE ANY TABLE, SELECT ANY TABLE, INSERT ANY TABLE, UPDATE ANY TABLE, "
                           "DELETE ANY TABLE TO vz_sr_any"}),
              "");
    for (const char* sql : {"CREATE TABLE vz_sr_own.any_t (n NUMBER PRIMARY KEY, s VARCHAR2(10))",
                            "INSERT INTO vz_sr_own.any_t VALUES (1, 'one')",
                            "INSERT INTO vz_sr_own.any_t SELECT n + 1, s FROM vz_sr_own.own_t",
                            "UPDATE vz_sr_own.any_t SET s = upper(s) WHERE n = 2",
                            "DELETE FROM vz_sr_own.any_t WHERE n = 1", "COMMIT"})
        EXPECT_EQ(any.Run(sql), "") << sql;
    EXPECT_EQ(any.Rows("SELECT n || ' ' || s FROM vz_sr_own.any_t"), "2 ONE");
    EXPECT_EQ(owner_->Rows("SELECT owner || ' ' || table_name FROM all_tables WHERE table_name = 'ANY_T'"),
              "VZ_SR_OWN ANY_T");
    EXPECT_EQ(any.Rows("SELECT COUNT(*) FROM user_objects"), "0");
    // They go with REVOKE: the table it still reads refuses the change
    // with ORA-01031, and what it no longer reads "does not exist".
    ASSERT_EQ(RunAsSystem({"REVOKE UPDATE ANY TABLE, CREATE ANY TABLE FROM vz_sr_any"}), "");
    EXPECT_TRUE(Fails(any.Run("UPDATE vz_sr_own.any_t SET s = 'x'"), "ORA-01031: insufficient privileges"));
    EXPECT_TRUE(Fails(any.Run("CREATE TABLE vz_sr_own.any_t2 (n NUMBER)"), "ORA-01031: insufficient privileges"));
    ASSERT_EQ(RunAsSystem({"REVOKE SELECT ANY TABLE FROM vz_sr_any"}), "");
    EXPECT_TRUE(Fails(any.Rows("SELECT s FROM vz_sr_own.any_t"), "ORA-00942: table or view does not exist"));
    // Granted through a role, they work as well.
    ASSERT_EQ(RunAsSystem({"CREATE ROLE vz_sr_readers", "GRANT SELECT ANY TABLE TO vz_sr_readers",
                           "GRANT vz_sr_readers TO vz_sr_any"}),
              "");
    plsqltest::Client again("VZ_SR_ANY", plsqltest::Client::kExisting);
    EXPECT_EQ(again.Rows("SELECT s FROM vz_sr_own.any_t"), "ONE");
    EXPECT_EQ(RunAsSystem({"DROP ROLE vz_sr_readers"}), "");
    EXPECT_EQ(owner_->Run("DROP TABLE any_t PURGE"), "");
}

TEST_F(SchemaRights, AGrantReachesTheObjectItsNameStandsForOrIsRefused)
{
    plsqltest::Client grantee("VZ_SR_GRANTEE");
    ASSERT_TRUE(grantee.ok());
    ASSERT_EQ(RunAsSystem({"GRANT CREATE SYNONYM TO vz_sr_own"}), "");
    for (const char* sql : {"CREATE SEQUENCE g_seq", "CREATE TABLE g_tab (n NUMBER)", "CREATE OR REPLACE FUNCTION g_f(n NUMBER) RETURN NUMBER IS\n"
                                                     "BEGIN\n  RETURN n * 2;\nEND;",
                            "CREATE SYNONYM g_t_syn FOR own_t", "CREATE SYNONYM g_syn_syn FOR g_t_syn",
                            "CREATE SYNONYM g_seq_syn FOR g_seq", "CREATE SYNONYM g_f_syn FOR g_f"})
        ASSERT_EQ(owner_->Run(sql), "") << sql;
    struct Case {
        char who;           // O the owner, P the plain user, D the DBA
        const char* grant;  // what that user runs
        const char* error;  // the start of its error; "" for none
        const char* check;  // then run by the grantee ("" for nothing)
        const char* shown;  // its rows, or the start of its error
    };
    const Case cases[] = {
        // Held without the grant option: refused, and nothing reaches the grantee.
        {'O', "GRANT SELECT, UPDATE (s) ON own_t TO vz_sr_plain", "", "", ""},
        {'P', "GRANT SELECT ON vz_sr_own.own_t TO vz_sr_grantee", "ORA-01031", "SELECT COUNT(*) FROM vz_sr_own.own_t",
         "ORA-00942"},
        {'P', "GRANT UPDATE (s) ON vz_sr_own.own_t TO vz_sr_grantee", "ORA-01031", "", ""},
        {'O', "GRANT EXECUTE ON g_f TO vz_sr_plain", "", "", ""},
        {'P', "GRANT EXECUTE ON vz_sr_own.g_f TO vz_sr_grantee", "ORA-01031", "SELECT vz_sr_own.g_f(1) FROM dual",
         "ORA-"},
        // Not held at all: the object is not there for the grantor.
        {'P', "GRANT SELECT ON vz_sr_own.g_tab TO vz_sr_grantee", "ORA-00942", "", ""},
        // Held with it: passed on, and only what is held so.
        {'O', "GRANT SELECT ON own_t TO vz_sr_plain WITH GRANT OPTION", "", "", ""},
        {'P', "GRANT SELECT ON vz_sr_own.own_t TO vz_sr_grantee", "", "SELECT COUNT(*) FROM vz_sr_own.own_t", "1"},
        // A REVOKE of what its user did not grant (nor a DBA in the owner's
        // name) is refused, and the grantee keeps it.
        {'O', "REVOKE SELECT ON own_t FROM vz_sr_grantee", "ORA-01927", "SELECT COUNT(*) FROM vz_sr_own.own_t", "1"},
        {'D', "REVOKE SELECT ON vz_sr_own.own_t FROM vz_sr_grantee", "ORA-01927", "SELECT COUNT(*) FROM vz_sr_own.own_t",
         "1"},
        {'P', "REVOKE SELECT, INSERT ON vz_sr_own.own_t FROM vz_sr_grantee", "ORA-01927",
         "SELECT COUNT(*) FROM vz_sr_own.own_t", "1"},
        {'P', "REVOKE UPDATE ON vz_sr_own.own_t FROM vz_sr_grantee", "ORA-01927", "", ""},
        {'P', "REVOKE SELECT ON vz_sr_own.g_tab FROM vz_sr_grantee", "ORA-00942", "", ""},
        {'O', "REVOKE INSERT ON own_t FROM vz_sr_grantee", "ORA-01927", "", ""},
        {'O', "REVOKE SELECT ON own_t FROM PUBLIC", "ORA-01927", "", ""},
        {'O', "REVOKE ALL ON g_tab FROM vz_sr_grantee", "ORA-01927", "", ""},
        {'O', "REVOKE DELETE ON g_t_syn FROM vz_sr_grantee", "ORA-01927", "", ""},
        {'O', "REVOKE SELECT ON g_seq_syn FROM vz_sr_grantee", "ORA-01927", "", ""},
        {'O', "REVOKE ALTER ON g_seq FROM vz_sr_grantee", "ORA-01927", "", ""},
        {'P', "GRANT SELECT, INSERT ON vz_sr_own.own_t TO vz_sr_grantee", "ORA-01031", "", ""},
        {'O', "GRANT EXECUTE ON g_f TO vz_sr_plain WITH GRANT OPTION", "", "", ""},
        {'P', "GRANT EXECUTE ON vz_sr_own.g_f TO vz_sr_grantee", "", "SELECT vz_sr_own.g_f(2) FROM dual", "4"},
        {'O', "REVOKE EXECUTE ON g_f FROM vz_sr_grantee", "ORA-01927", "SELECT vz_sr_own.g_f(2) FROM dual", "4"},
        {'O', "REVOKE EXECUTE ON g_f_syn FROM vz_sr_grantee", "ORA-01927", "SELECT vz_sr_own.g_f(2) FROM dual", "4"},
        // The owner's REVOKE takes along what was passed on.
        {'O', "REVOKE SELECT ON own_t FROM vz_sr_plain", "", "SELECT COUNT(*) FROM vz_sr_own.own_t", "ORA-00942"},
        // Through synonyms: the object each names gets the privilege.
        {'O', "GRANT SELECT ON g_t_syn TO vz_sr_grantee", "",
         "SELECT COUNT(*) FROM vz_sr_own.own_t UNION ALL SELECT COUNT(*) FROM vz_sr_own.g_t_syn", "1|1"},
        {'O', "REVOKE SELECT ON g_syn_syn FROM vz_sr_grantee", "", "SELECT COUNT(*) FROM vz_sr_own.own_t",
         "ORA-00942"},
        {'O', "GRANT SELECT ON g_seq_syn TO vz_sr_grantee", "", "SELECT vz_sr_own.g_seq.NEXTVAL FROM dual", "1"},
        {'O', "GRANT ALTER ON g_seq_syn TO vz_sr_grantee", "", "ALTER SEQUENCE vz_sr_own.g_seq INCREMENT BY 5", ""},
        {'D', "GRANT UPDATE ON vz_sr_own.g_syn_syn TO vz_sr_grantee", "", "UPDATE vz_sr_own.own_t SET s = 'one'", ""},
        // A DBA takes back what the owner granted, through a synonym too.
        {'D', "REVOKE UPDATE ON vz_sr_own.g_syn_syn FROM vz_sr_grantee", "", "UPDATE vz_sr_own.own_t SET s = 'one'",
         "ORA-00942"},
        {'D', "GRANT UPDATE ON vz_sr_own.own_t TO vz_sr_grantee", "", "UPDATE vz_sr_own.own_t SET s = 'one'", ""},
        {'O', "REVOKE EXECUTE ON g_f FROM vz_sr_plain", "", "SELECT vz_sr_own.g_f(3) FROM dual", "ORA-"},
        {'O', "GRANT EXECUTE ON g_f_syn TO vz_sr_grantee", "", "SELECT vz_sr_own.g_f(3) FROM dual", "6"},
    };
    for (const Case& c : cases) {
        plsqltest::Client& by = c.who == 'O' ? *owner_ : c.who == 'P' ? *plain_ : *dba_;
        const std::string got = by.Run(c.grant);
        if (*c.error) {
            EXPECT_TRUE(Fails(got, c.error)) << c.grant << ": " << got;
        } else {
            EXPECT_EQ(got, "") << c.grant;
        }
        if (!*c.check)
            continue;
        const std::string shown = std::string(c.check).rfind("SELECT", 0) == 0 ? grantee.Rows(c.check)
                                                                                 : grantee.Run(c.check);
        if (std::string(c.shown).rfind("ORA-", 0) == 0) {
            EXPECT_TRUE(Fails(shown, c.shown)) << c.grant << " / " << c.check << ": " << shown;
        } else {
            EXPECT_EQ(shown, c.shown) << c.grant << " / " << c.check;
        }
    }
    // The dictionary lists the grants on the objects, none on a synonym.
    EXPECT_EQ(owner_->Rows("SELECT DISTINCT table_name FROM user_tab_privs WHERE grantee = 'VZ_SR_GRANTEE' "
                           "ORDER BY 1"),
              "G_F|G_SEQ|OWN_T");
    for (const char* sql : {"REVOKE ALL ON own_t FROM vz_sr_plain", "REVOKE ALL ON own_t FROM vz_sr_grantee"})
        ASSERT_EQ(owner_->Run(sql), "") << sql;
}

}  // namespace
