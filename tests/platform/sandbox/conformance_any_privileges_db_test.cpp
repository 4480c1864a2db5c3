// A DBA's ANY privileges. Oracle's DBA role holds CREATE ANY TABLE, CREATE
// ANY VIEW, CREATE ANY SEQUENCE, CREATE ANY INDEX, CREATE ANY PROCEDURE,
// CREATE ANY TRIGGER, CREATE ANY TYPE, INSERT / UPDATE / DELETE ANY TABLE
// and DROP ANY ...: a DBA makes objects in another user's schema (they
// belong to that schema's user: OWNER in ALL_OBJECTS, the owner replaces
// and drops them), changes that user's rows, and a unit it makes there finds
// its plain names in its owner's schema and runs with its owner's rights
// (PL/SQL Language Reference, definer's rights). Without those privileges
// the same statements fail: ORA-01031 for DDL, ORA-00942 for a table the
// user holds no privilege on.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

using plsqltest::RunAsSystem;

bool Fails(const std::string& error, const char* code) { return error.rfind(code, 0) == 0; }

// A schema's owner, a user granted DBA, and a user with no ANY privilege.
class AnyPrivileges : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        owner_ = new plsqltest::Client("VZ_ANY_OWN");
        dba_ = new plsqltest::Client("VZ_ANY_DBA");
        plain_ = new plsqltest::Client("VZ_ANY_PLAIN");
        ASSERT_TRUE(owner_->ok() && dba_->ok() && plain_->ok());
        ASSERT_EQ(RunAsSystem({"GRANT DBA TO vz_any_dba"}), "");
        ASSERT_EQ(owner_->Run("CREATE TABLE own_t (n NUMBER PRIMARY KEY, who VARCHAR2(30))"), "");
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

TEST_F(AnyPrivileges, ADbasObjectsInAnotherSchemaBelongToThatSchemasUser)
{
    for (const char* ddl :
         {"CREATE TABLE vz_any_own.any_t (n NUMBER PRIMARY KEY, s VARCHAR2(20))",
          "CREATE SEQUENCE vz_any_own.any_s START WITH 10",
          // A view's query resolves in the session's schema: qualified here.
          "CREATE VIEW vz_any_own.any_v AS SELECT n, s FROM vz_any_own.any_t",
          "CREATE INDEX vz_any_own.any_i ON vz_any_own.any_t (s)",
          "CREATE TYPE vz_any_own.any_obj AS OBJECT (a NUMBER)",
          "CREATE OR REPLACE PROCEDURE vz_any_own.any_p IS BEGIN NULL; END;",
          "CREATE OR REPLACE PACKAGE vz_any_own.any_pkg IS FUNCTION f RETURN NUMBER; END;",
          "CREATE OR REPLACE PACKAGE BODY vz_any_own.any_pkg IS FUNCTION f RETURN NUMBER IS BEGIN "
          "RETURN 7; END; END;",
          "CREATE OR REPLACE TRIGGER vz_any_own.any_trg BEFORE INSERT ON vz_any_own.any_t FOR EACH "
          "ROW BEGIN :new.s := upper(:new.s); END;"})
        EXPECT_EQ(dba_->Run(ddl), "") << ddl;
    // SYSTEM is a DBA too.
    EXPECT_EQ(RunAsSystem({"CREATE TABLE vz_any_own.any_sys_t (n NUMBER)"}), "");

    const char* made =
        "ANY_I INDEX VALID|ANY_OBJ TYPE VALID|ANY_P PROCEDURE VALID|ANY_PKG PACKAGE VALID|"
        "ANY_PKG PACKAGE BODY VALID|ANY_S SEQUENCE VALID|ANY_SYS_T TABLE VALID|ANY_T TABLE VALID|"
        "ANY_TRG TRIGGER VALID|ANY_V VIEW VALID";
    EXPECT_EQ(owner_->Rows("SELECT object_name || ' ' || object_type || ' ' || status FROM user_objects "
                           "WHERE object_name LIKE 'ANY%' ORDER BY object_name, object_type"),
              made);
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM all_objects WHERE object_name LIKE 'ANY%' "
                         "AND owner <> 'VZ_ANY_OWN'"),
              "0");
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM user_objects"), "0");
    EXPECT_EQ(owner_->Rows("SELECT index_name || ' ' || table_owner || '.' || table_name FROM user_indexes "
                           "WHERE index_name = 'ANY_I'"),
              "ANY_I VZ_ANY_OWN.ANY_T");

    // They work as the owner's own: the trigger fires, the sequence counts.
    ASSERT_EQ(owner_->Run("INSERT INTO any_t VALUES (any_s.NEXTVAL, 'low')"), "");
    EXPECT_EQ(owner_->Rows("SELECT n || ' ' || s FROM any_v"), "10 LOW");
    EXPECT_EQ(owner_->Rows("SELECT any_pkg.f FROM dual"), "7");

    // The owner replaces, grants and drops them as its own.
    for (const char* ddl :
         {"CREATE OR REPLACE PROCEDURE any_p IS BEGIN DBMS_OUTPUT.PUT_LINE('mine'); END;",
          "GRANT EXECUTE ON any_p TO vz_any_plain", "DROP TRIGGER any_trg", "DROP VIEW any_v",
          "DROP SEQUENCE any_s", "DROP PACKAGE any_pkg", "DROP TABLE any_t PURGE", "DROP TABLE any_sys_t PURGE",
          "DROP TYPE any_obj"})
        EXPECT_EQ(owner_->Run(ddl), "") << ddl;
    ASSERT_EQ(plain_->Run("BEGIN vz_any_own.any_p; END;"), "");
    EXPECT_EQ(plain_->Output(), "mine");
    // And a DBA drops what is left.
    EXPECT_EQ(dba_->Run("DROP PROCEDURE vz_any_own.any_p"), "");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name LIKE 'ANY%'"), "0");
}

TEST_F(AnyPrivileges, AUnitMadeInAnotherSchemaUsesItsOwnersNamesAndRights)
{
    ASSERT_EQ(dba_->Run("CREATE OR REPLACE PACKAGE vz_any_own.cnt_pkg IS\n"
                        "  FUNCTION rows_now RETURN NUMBER;\n"
                        "  PROCEDURE add(p_n NUMBER);\n"
                        "END;"),
              "");
    ASSERT_EQ(dba_->Run("CREATE OR REPLACE PACKAGE BODY vz_any_own.cnt_pkg IS\n"
                        "  FUNCTION rows_now RETURN NUMBER IS n NUMBER;\n"
                        "  BEGIN SELECT COUNT(*) INTO n FROM own_t; RETURN n; END;\n"
                        "  PROCEDURE add(p_n NUMBER) IS\n"
                        "  BEGIN INSERT INTO own_t VALUES (p_n, USER); END;\n"
                        "END;"),
              "");
    EXPECT_EQ(owner_->Rows("SELECT status FROM user_objects WHERE object_name = 'CNT_PKG' ORDER BY object_type"),
              "VALID|VALID");
    // A user granted only EXECUTE writes the owner's table through it; USER
    // stays the one who logged in.
    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON cnt_pkg TO vz_any_plain"), "");
    ASSERT_EQ(plain_->Run("BEGIN vz_any_own.cnt_pkg.add(1); vz_any_own.cnt_pkg.add(2); END;"), "");
    EXPECT_EQ(plain_->Rows("SELECT vz_any_own.cnt_pkg.rows_now FROM dual"), "2");
    ASSERT_EQ(plain_->Run("COMMIT"), "");
    EXPECT_EQ(owner_->Rows("SELECT n || ' ' || who FROM own_t ORDER BY n"), "1 VZ_ANY_PLAIN|2 VZ_ANY_PLAIN");

    // Its compile errors are the owner's, at the unit's own lines.
    dba_->Run("CREATE OR REPLACE PROCEDURE vz_any_own.bad_p IS\n"
              "  n NUMBER;\n"
              "BEGIN\n"
              "  SELECT COUNT(*) INTO n FROM no_such_t;\n"
              "END;");
    EXPECT_EQ(plsqltest::UnitErrors(*owner_, "BAD_P", "PROCEDURE"),
              "4/3 PL/SQL: SQL Statement ignored|4/31 PL/SQL: ORA-00942: table or view does not exist");
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM user_errors"), "0");
    for (const char* ddl : {"DROP PACKAGE cnt_pkg", "DROP PROCEDURE bad_p", "DELETE FROM own_t", "COMMIT"})
        EXPECT_EQ(owner_->Run(ddl), "") << ddl;
}

TEST_F(AnyPrivileges, ADbaChangesAnotherUsersRowsAndAPlainUserDoesNot)
{
    struct Case {
        const char* sql;
        const char* dba;    // "" when it works for the DBA
        const char* plain;  // the error a user without ANY privileges gets
    };
    const Case cases[] = {
        {"INSERT INTO vz_any_own.own_t VALUES (5, 'five')", "", "ORA-00942"},
        {"UPDATE vz_any_own.own_t SET who = 'FIVE' WHERE n = 5", "", "ORA-00942"},
        {"DELETE FROM vz_any_own.own_t WHERE n = 5", "", "ORA-00942"},
        {"CREATE TABLE vz_any_own.plain_t (n NUMBER)", "", "ORA-01031"},
        {"CREATE OR REPLACE PROCEDURE vz_any_own.plain_p IS BEGIN NULL; END;", "", "ORA-01031"},
        {"CREATE SEQUENCE vz_any_own.plain_s", "", "ORA-01031"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Fails(plain_->Run(c.sql), c.plain)) << c.sql << ": " << plain_->Run(c.sql);
        EXPECT_EQ(dba_->Run(c.sql), c.dba) << c.sql;
    }
    EXPECT_EQ(dba_->Run("COMMIT"), "");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM own_t"), "0");
    EXPECT_EQ(owner_->Rows("SELECT object_name FROM user_objects WHERE object_name LIKE 'PLAIN%' "
                           "ORDER BY 1"),
              "PLAIN_P|PLAIN_S|PLAIN_T");
    for (const char* ddl : {"DROP TABLE plain_t PURGE", "DROP PROCEDURE plain_p", "DROP SEQUENCE plain_s"})
        EXPECT_EQ(owner_->Run(ddl), "") << ddl;
    // SYS's schema is no user's: ANY privileges do not reach it (judgment:
    // Oracle refuses a DBA's DDL in SYS's schema with ORA-01031 as well).
    EXPECT_TRUE(Fails(dba_->Run("CREATE TABLE sys.vz_any_x (n NUMBER)"), "ORA-01031"));
}

TEST_F(AnyPrivileges, TheyComeAndGoWithTheDbaRole)
{
    plsqltest::Client other("VZ_ANY_LATER");
    ASSERT_TRUE(other.ok());
    // Not yet a DBA: its DDL in another schema is refused, and SYSTEM may
    // make objects in its schema.
    EXPECT_TRUE(Fails(other.Run("CREATE TABLE vz_any_own.later_t (n NUMBER)"), "ORA-01031"));
    EXPECT_EQ(RunAsSystem({"CREATE TABLE vz_any_later.by_system (n NUMBER)"}), "");
    ASSERT_EQ(RunAsSystem({"GRANT DBA TO vz_any_later"}), "");
    EXPECT_EQ(other.Run("CREATE TABLE vz_any_own.later_t (n NUMBER)"), "");
    EXPECT_EQ(other.Run("DROP TABLE vz_any_own.later_t PURGE"), "");
    ASSERT_EQ(RunAsSystem({"REVOKE DBA FROM vz_any_later"}), "");
    EXPECT_TRUE(Fails(other.Run("CREATE TABLE vz_any_own.later_t (n NUMBER)"), "ORA-01031"));
    EXPECT_TRUE(Fails(other.Run("INSERT INTO vz_any_own.own_t VALUES (9, 'x')"), "ORA-00942"));
    EXPECT_EQ(RunAsSystem({"DROP TABLE vz_any_later.by_system PURGE"}), "");
    EXPECT_EQ(other.Rows("SELECT COUNT(*) FROM user_objects"), "0");
}

}  // namespace
