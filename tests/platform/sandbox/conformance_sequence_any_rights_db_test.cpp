// Rights on sequences and the ANY privileges for units, views, sequences
// and indexes (SQL Language Reference, GRANT): SELECT on a sequence lets the
// grantee use seq.NEXTVAL and seq.CURRVAL, in SQL and PL/SQL; ALTER on it
// lets the grantee ALTER SEQUENCE; SELECT, ALTER are the only object
// privileges for sequences (ORA-02205). EXECUTE ANY PROCEDURE calls any
// user's procedures, functions and packages, SELECT ANY SEQUENCE takes any
// user's sequence values, and both belong to the DBA role. CREATE ANY VIEW,
// CREATE ANY SEQUENCE, CREATE ANY INDEX and ALTER ANY TABLE granted on their
// own make and change objects in another user's schema. Without a right the
// statements fail with ORA-01031. After ALTER SESSION SET CURRENT_SCHEMA the
// plain names of dynamic SQL are that schema's too: EXECUTE IMMEDIATE
// 'CREATE PROCEDURE p ...' makes the unit there. A type is its owner's
// until granted: EXECUTE on it (or EXECUTE ANY TYPE) lets a user make a
// table of it or with a column of it, declare PL/SQL variables of it and
// call its constructor (Object-Relational Developer's Guide, privileges on
// object types); without it the type is unknown to the user: ORA-00902 in a
// table's definition, PLS-00201 in PL/SQL. Nothing of a user's is granted
// to PUBLIC unless the user grants it, and ALL_TAB_PRIVS lists each grant
// once, as it was made. A synonym of a sequence, private or public, stands
// for the sequence: syn.NEXTVAL and syn.CURRVAL are its values, in SQL and
// PL/SQL, for the owner and for a user holding SELECT on the sequence.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::RunAsSystem;

bool Fails(const std::string& error, const char* code) { return error.rfind(code, 0) == 0; }

// A schema's owner, a user it grants to, a DBA and a user granted ANY
// privileges one by one.
class SequenceAnyRights : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        owner_ = new plsqltest::Client("VZ_SQR_OWN");
        grantee_ = new plsqltest::Client("VZ_SQR_USE");
        dba_ = new plsqltest::Client("VZ_SQR_DBA");
        any_ = new plsqltest::Client("VZ_SQR_ANY");
        ASSERT_TRUE(owner_->ok() && grantee_->ok() && dba_->ok() && any_->ok());
        ASSERT_EQ(RunAsSystem({"GRANT DBA TO vz_sqr_dba"}), "");
        for (const char* ddl :
             {"CREATE SEQUENCE own_s START WITH 100 NOCACHE", "CREATE TABLE own_t (n NUMBER)",
              "CREATE OR REPLACE PROCEDURE own_p IS BEGIN DBMS_OUTPUT.PUT_LINE('own_p ran'); END;",
              "CREATE OR REPLACE FUNCTION own_f RETURN NUMBER IS BEGIN RETURN 42; END;",
              "CREATE OR REPLACE PACKAGE own_pkg IS FUNCTION next_n RETURN NUMBER; END;",
              "CREATE OR REPLACE PACKAGE BODY own_pkg IS FUNCTION next_n RETURN NUMBER IS BEGIN "
              "RETURN own_s.NEXTVAL; END; END;",
              "CREATE TYPE own_obj AS OBJECT (a NUMBER)", "CREATE TYPE own_list AS TABLE OF NUMBER",
              "CREATE SYNONYM own_syn FOR own_t"})
            ASSERT_EQ(owner_->Run(ddl), "") << ddl;
    }
    static void TearDownTestSuite()
    {
        delete any_;
        delete dba_;
        delete grantee_;
        delete owner_;
    }
    static inline plsqltest::Client* owner_ = nullptr;
    static inline plsqltest::Client* grantee_ = nullptr;
    static inline plsqltest::Client* dba_ = nullptr;
    static inline plsqltest::Client* any_ = nullptr;
};

TEST_F(SequenceAnyRights, SelectOnASequenceGivesNextvalAndCurrvalAlterGivesAlterSequence)
{
    // Nothing granted yet.
    EXPECT_TRUE(Fails(grantee_->Run("SELECT vz_sqr_own.own_s.NEXTVAL FROM dual"), "ORA-01031"));
    EXPECT_TRUE(Fails(grantee_->Run("ALTER SEQUENCE vz_sqr_own.own_s INCREMENT BY 10"), "ORA-01031"));

    // ALL on a sequence is SELECT and ALTER; no other privilege is a sequence's.
    ASSERT_EQ(owner_->Run("GRANT ALL ON own_s TO vz_sqr_use"), "");
    EXPECT_EQ(owner_->Rows("SELECT privilege FROM user_tab_privs WHERE grantee = 'VZ_SQR_USE' ORDER BY 1"),
              "ALTER|SELECT");
    ASSERT_EQ(owner_->Run("REVOKE ALL ON own_s FROM vz_sqr_use"), "");
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_tab_privs WHERE grantee = 'VZ_SQR_USE'"), "0");
    for (const char* grant : {"GRANT INDEX ON own_s TO vz_sqr_use", "GRANT UPDATE ON own_s TO vz_sqr_use",
                              "GRANT INSERT ON own_s TO vz_sqr_use", "GRANT SELECT, DELETE ON own_s TO vz_sqr_use"})
        EXPECT_TRUE(Fails(owner_->Run(grant), "ORA-02205")) << grant;
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_tab_privs WHERE grantee = 'VZ_SQR_USE'"), "0");

    ASSERT_EQ(owner_->Run("GRANT SELECT ON own_s TO vz_sqr_use"), "");
    ASSERT_EQ(owner_->Run("GRANT ALTER ON own_s TO vz_sqr_use"), "");
    EXPECT_EQ(owner_->Rows("SELECT table_name || ' ' || privilege FROM user_tab_privs WHERE grantee = 'VZ_SQR_USE' "
                           "ORDER BY privilege"),
              "OWN_S ALTER|OWN_S SELECT");

    EXPECT_EQ(grantee_->Rows("SELECT vz_sqr_own.own_s.NEXTVAL FROM dual"), "100");
    EXPECT_EQ(grantee_->Rows("SELECT vz_sqr_own.own_s.CURRVAL FROM dual"), "100");
    ASSERT_EQ(grantee_->Run("DECLARE n NUMBER; BEGIN n := vz_sqr_own.own_s.NEXTVAL; DBMS_OUTPUT.PUT_LINE(n); "
                            "SELECT vz_sqr_own.own_s.CURRVAL INTO n FROM dual; DBMS_OUTPUT.PUT_LINE(n); END;"),
              "");
    EXPECT_EQ(grantee_->Output(), "101|101");
    EXPECT_EQ(grantee_->Run("ALTER SEQUENCE vz_sqr_own.own_s INCREMENT BY 10"), "");
    EXPECT_EQ(grantee_->Rows("SELECT vz_sqr_own.own_s.NEXTVAL FROM dual"), "111");
    // The sequence stays its owner's.
    EXPECT_EQ(owner_->Rows("SELECT increment_by FROM user_sequences WHERE sequence_name = 'OWN_S'"), "10");

    ASSERT_EQ(owner_->Run("REVOKE SELECT, ALTER ON own_s FROM vz_sqr_use"), "");
    EXPECT_TRUE(Fails(grantee_->Run("SELECT vz_sqr_own.own_s.NEXTVAL FROM dual"), "ORA-01031"));
    EXPECT_TRUE(Fails(grantee_->Run("ALTER SEQUENCE vz_sqr_own.own_s INCREMENT BY 1"), "ORA-01031"));
    EXPECT_EQ(owner_->Run("ALTER SEQUENCE own_s INCREMENT BY 1"), "");
}

TEST_F(SequenceAnyRights, ADbaCallsAnotherUsersUnitsAndTakesItsSequenceValuesWithoutGrants)
{
    ASSERT_EQ(dba_->Run("BEGIN vz_sqr_own.own_p; END;"), "");
    EXPECT_EQ(dba_->Output(), "own_p ran");
    EXPECT_EQ(dba_->Rows("SELECT vz_sqr_own.own_f FROM dual"), "42");
    const std::string next = dba_->Rows("SELECT vz_sqr_own.own_s.NEXTVAL FROM dual");
    EXPECT_EQ(dba_->Rows("SELECT vz_sqr_own.own_pkg.next_n - " + next + " FROM dual"), "1");
    // What the ANY privileges reach is no grant of the owner's.
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM user_tab_privs"), "0");
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM dba_tab_privs WHERE grantee LIKE 'SYS$%'"), "0");
    // A unit made after the grant of DBA is reached as well.
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE FUNCTION later_f RETURN NUMBER IS BEGIN RETURN 7; END;"), "");
    EXPECT_EQ(dba_->Rows("SELECT vz_sqr_own.later_f FROM dual"), "7");
    // A user without the privileges does not.
    EXPECT_TRUE(Fails(grantee_->Run("BEGIN vz_sqr_own.own_p; END;"), "ORA-"));
    EXPECT_TRUE(Fails(grantee_->Run("SELECT vz_sqr_own.own_s.NEXTVAL FROM dual"), "ORA-01031"));
    EXPECT_EQ(owner_->Run("DROP FUNCTION later_f"), "");
}

TEST_F(SequenceAnyRights, AnyPrivilegesGrantedOneByOneWorkUntilRevoked)
{
    struct Case {
        const char* privilege;
        const char* sql;    // works while the privilege is held
        const char* error;  // what it gives once revoked
    };
    const Case cases[] = {
        {"EXECUTE ANY PROCEDURE", "BEGIN vz_sqr_own.own_p; END;", "ORA-"},
        {"SELECT ANY SEQUENCE", "SELECT vz_sqr_own.own_s.NEXTVAL FROM dual", "ORA-01031"},
        {"CREATE ANY VIEW", "CREATE OR REPLACE VIEW vz_sqr_own.any_v AS SELECT n FROM vz_sqr_own.own_t",
         "ORA-01031"},
        {"CREATE ANY SEQUENCE", "CREATE SEQUENCE vz_sqr_own.any_s%", "ORA-01031"},
        // judgment: a table the user holds nothing on is one it cannot see
        {"CREATE ANY INDEX", "CREATE INDEX vz_sqr_own.any_i% ON vz_sqr_own.own_t (n)", "ORA-00942"},
        {"ALTER ANY TABLE", "ALTER TABLE vz_sqr_own.own_t ADD (c% NUMBER)", "ORA-"},
        {"EXECUTE ANY TYPE", "CREATE TABLE typed% (c vz_sqr_own.own_obj)", "ORA-00902"},
    };
    auto numbered = [](const char* sql, int k) {
        std::string s = sql;
        const size_t at = s.find('%');
        return at == std::string::npos ? s : s.replace(at, 1, std::to_string(k));
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Fails(any_->Run(numbered(c.sql, 1)), c.error)) << c.sql;
        ASSERT_EQ(RunAsSystem({std::string("GRANT ") + c.privilege + " TO vz_sqr_any"}), "");
        EXPECT_EQ(any_->Run(numbered(c.sql, 2)), "") << c.privilege;
        ASSERT_EQ(RunAsSystem({std::string("REVOKE ") + c.privilege + " FROM vz_sqr_any"}), "");
        EXPECT_TRUE(Fails(any_->Run(numbered(c.sql, 3)), c.error)) << c.sql;
    }
    EXPECT_EQ(any_->Output(), "own_p ran");
    // What they made is the owner's.
    EXPECT_EQ(owner_->Rows("SELECT object_name || ' ' || object_type FROM user_objects "
                           "WHERE object_name LIKE 'ANY%' ORDER BY 1"),
              "ANY_I2 INDEX|ANY_S2 SEQUENCE|ANY_V VIEW");
    EXPECT_EQ(owner_->Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'OWN_T' ORDER BY column_id"),
              "N|C2");
    EXPECT_EQ(any_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name LIKE 'ANY%'"), "0");
    for (const char* ddl : {"DROP VIEW any_v", "DROP SEQUENCE any_s2", "DROP INDEX any_i2",
                            "ALTER TABLE own_t DROP COLUMN c2"})
        EXPECT_EQ(owner_->Run(ddl), "") << ddl;
    EXPECT_EQ(any_->Run("DROP TABLE typed2 PURGE"), "");
}

TEST_F(SequenceAnyRights, ATypeIsItsOwnersUntilGrantedExecute)
{
    // Nothing of the owner's is PUBLIC's, nor listed as if it were.
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM dba_tab_privs WHERE owner = 'VZ_SQR_OWN'"), "0");
    EXPECT_EQ(grantee_->Rows("SELECT COUNT(*) FROM all_tab_privs WHERE table_schema = 'VZ_SQR_OWN'"), "0");
    EXPECT_EQ(grantee_->Rows("SELECT COUNT(*) FROM all_types WHERE owner = 'VZ_SQR_OWN'"), "0");

    struct Use {
        const char* sql;
        const char* refused;  // what a user without EXECUTE on the types gets
    };
    const Use uses[] = {
        {"CREATE TABLE use_col (c vz_sqr_own.own_obj)", "ORA-00902: invalid datatype"},
        {"CREATE TABLE use_obj OF vz_sqr_own.own_obj", "ORA-00902: invalid datatype"},
        {"CREATE TABLE use_list (c vz_sqr_own.own_list) NESTED TABLE c STORE AS use_list_c",
         "ORA-00902: invalid datatype"},
        {"DECLARE v vz_sqr_own.own_obj; BEGIN v := NULL; END;",
         "PLS-00201: identifier 'VZ_SQR_OWN.OWN_OBJ' must be declared"},
        {"DECLARE v vz_sqr_own.own_list;\nBEGIN\n  v := vz_sqr_own.own_list(4, 5);\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT);\nEND;",
         "PLS-00201: identifier 'VZ_SQR_OWN.OWN_LIST' must be declared"},
        {"CREATE OR REPLACE PROCEDURE use_p(p vz_sqr_own.own_obj) IS BEGIN NULL; END;", nullptr},
    };
    auto compiled = [&] { return grantee_->Rows("SELECT status FROM user_objects WHERE object_name = 'USE_P'"); };
    for (const Use& u : uses) {
        const std::string error = grantee_->Run(u.sql);
        if (u.refused)
            EXPECT_NE(error.find(u.refused), std::string::npos) << u.sql << ": " << error;
    }
    EXPECT_EQ(compiled(), "INVALID");
    EXPECT_EQ(grantee_->Rows("SELECT COUNT(*) FROM user_tables"), "0");
    // A constructor is the type's: no call without the grant.
    EXPECT_NE(grantee_->Run("SELECT vz_sqr_own.own_obj(6).a FROM dual"), "");
    EXPECT_NE(grantee_->Run("SELECT vz_sqr_own.own_list(6) FROM dual"), "");

    // The owner's grant lets the user do all of it; a DBA (EXECUTE ANY
    // TYPE) needed none.
    for (const char* user_use : {"CREATE TABLE dba_col (c vz_sqr_own.own_obj)", "DROP TABLE dba_col PURGE",
                                 "DECLARE v vz_sqr_own.own_obj; BEGIN v := NULL; END;"})
        EXPECT_EQ(dba_->Run(user_use), "") << user_use;
    for (const char* grant : {"GRANT EXECUTE ON own_obj TO vz_sqr_use", "GRANT EXECUTE ON own_list TO vz_sqr_use",
                              "GRANT EXECUTE ON own_pkg TO vz_sqr_use"})
        ASSERT_EQ(owner_->Run(grant), "") << grant;
    for (const Use& u : uses)
        EXPECT_EQ(grantee_->Run(u.sql), "") << u.sql;
    EXPECT_EQ(grantee_->Output(), "2");
    EXPECT_EQ(compiled(), "VALID");
    EXPECT_EQ(grantee_->Rows("SELECT vz_sqr_own.own_obj(6).a FROM dual"), "6");
    EXPECT_EQ(grantee_->Run("SELECT vz_sqr_own.own_list(6) FROM dual"), "");
    EXPECT_EQ(grantee_->Rows("SELECT type_name FROM all_types WHERE owner = 'VZ_SQR_OWN' ORDER BY 1"),
              "OWN_LIST|OWN_OBJ");
    // One row for each grant made, under the name it was made on.
    EXPECT_EQ(grantee_->Rows("SELECT table_name || ' ' || privilege || ' ' || grantor || ' ' || grantee "
                             "FROM all_tab_privs WHERE table_schema = 'VZ_SQR_OWN' ORDER BY 1"),
              "OWN_LIST EXECUTE VZ_SQR_OWN VZ_SQR_USE|OWN_OBJ EXECUTE VZ_SQR_OWN VZ_SQR_USE|"
              "OWN_PKG EXECUTE VZ_SQR_OWN VZ_SQR_USE");

    for (const char* ddl : {"DROP PROCEDURE use_p", "DROP TABLE use_col PURGE", "DROP TABLE use_obj PURGE",
                            "DROP TABLE use_list PURGE"})
        EXPECT_EQ(grantee_->Run(ddl), "") << ddl;
    // Taken back, it is gone again.
    for (const char* revoke : {"REVOKE EXECUTE ON own_obj FROM vz_sqr_use", "REVOKE EXECUTE ON own_list FROM vz_sqr_use",
                               "REVOKE EXECUTE ON own_pkg FROM vz_sqr_use"})
        ASSERT_EQ(owner_->Run(revoke), "") << revoke;
    EXPECT_NE(grantee_->Run(uses[0].sql).find(uses[0].refused), std::string::npos);
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM dba_tab_privs WHERE owner = 'VZ_SQR_OWN'"), "0");
}

TEST_F(SequenceAnyRights, DynamicDdlAfterCurrentSchemaMakesItsObjectsInThatSchema)
{
    ASSERT_EQ(dba_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sqr_own"), "");
    // Texts from variables are translated while the block runs, not before.
    EXPECT_EQ(dba_->Run("DECLARE\n"
                        "  v_unit VARCHAR2(200) := 'CREATE OR REPLACE PROCEDURE dyn_p IS BEGIN NULL; END;';\n"
                        "  v_table VARCHAR2(200) := 'CREATE TABLE dyn_t (n NUMBER)';\n"
                        "BEGIN\n"
                        "  EXECUTE IMMEDIATE v_unit;\n"
                        "  EXECUTE IMMEDIATE v_table;\n"
                        "  EXECUTE IMMEDIATE 'INSERT INTO dyn_t VALUES (' || 5 || ')';\n"
                        "END;"),
              "");
    // A definer's rights unit works in its owner's schema, an invoker's
    // rights one in the current schema.
    ASSERT_EQ(any_->Run("CREATE OR REPLACE PROCEDURE mk_def(p_sql VARCHAR2) IS BEGIN EXECUTE IMMEDIATE p_sql; END;"),
              "");
    ASSERT_EQ(any_->Run("CREATE OR REPLACE PROCEDURE mk_inv(p_sql VARCHAR2) AUTHID CURRENT_USER IS "
                        "BEGIN EXECUTE IMMEDIATE p_sql; END;"),
              "");
    EXPECT_EQ(dba_->Run("BEGIN vz_sqr_any.mk_def('CREATE TABLE dyn_def (n NUMBER)'); END;"), "");
    EXPECT_EQ(dba_->Run("BEGIN vz_sqr_any.mk_inv('CREATE TABLE dyn_inv (n NUMBER)'); END;"), "");
    ASSERT_EQ(dba_->Run("ALTER SESSION SET CURRENT_SCHEMA = vz_sqr_dba"), "");
    EXPECT_EQ(dba_->Run("COMMIT"), "");
    EXPECT_EQ(owner_->Rows("SELECT object_name || ' ' || object_type FROM user_objects "
                           "WHERE object_name LIKE 'DYN%' ORDER BY 1"),
              "DYN_INV TABLE|DYN_P PROCEDURE|DYN_T TABLE");
    EXPECT_EQ(any_->Rows("SELECT object_name FROM user_objects WHERE object_name LIKE 'DYN%'"), "DYN_DEF");
    EXPECT_EQ(owner_->Rows("SELECT n FROM dyn_t"), "5");
    EXPECT_EQ(dba_->Rows("SELECT COUNT(*) FROM user_objects"), "0");
    for (const char* ddl : {"DROP PROCEDURE dyn_p", "DROP TABLE dyn_t PURGE", "DROP TABLE dyn_inv PURGE"})
        EXPECT_EQ(owner_->Run(ddl), "") << ddl;
    for (const char* ddl : {"DROP PROCEDURE mk_def", "DROP PROCEDURE mk_inv", "DROP TABLE dyn_def PURGE"})
        EXPECT_EQ(any_->Run(ddl), "") << ddl;
}

TEST_F(SequenceAnyRights, ASequencesSynonymsGiveItsValues)
{
    ASSERT_EQ(RunAsSystem({"GRANT CREATE SYNONYM TO vz_sqr_own", "GRANT CREATE SYNONYM TO vz_sqr_use",
                           "CREATE OR REPLACE PUBLIC SYNONYM vz_sqr_pub_s FOR vz_sqr_own.syn_s"}),
              "");
    for (const char* ddl : {"CREATE SEQUENCE syn_s START WITH 1 NOCACHE", "CREATE SYNONYM syn_s_syn FOR syn_s",
                            "CREATE SYNONYM syn_s_syn2 FOR syn_s_syn", "GRANT SELECT ON syn_s TO vz_sqr_use"})
        ASSERT_EQ(owner_->Run(ddl), "") << ddl;
    ASSERT_EQ(grantee_->Run("CREATE SYNONYM my_s FOR vz_sqr_own.syn_s"), "");
    struct Case {
        plsqltest::Client* who;
        const char* sql;  // a query, or a block whose output is shown
        const char* shown;
    };
    const Case cases[] = {
        {owner_, "SELECT syn_s_syn.NEXTVAL FROM dual", "1"},
        {owner_, "SELECT syn_s_syn.CURRVAL || ' ' || syn_s.CURRVAL FROM dual", "1 1"},
        {owner_, "SELECT syn_s_syn2.NEXTVAL || ' ' || syn_s_syn.CURRVAL FROM dual", "2 2"},
        {owner_, "SELECT vz_sqr_own.syn_s_syn.NEXTVAL FROM dual", "3"},
        {owner_, "SELECT vz_sqr_pub_s.NEXTVAL FROM dual", "4"},
        {owner_, "DECLARE n NUMBER; BEGIN n := syn_s_syn.NEXTVAL; DBMS_OUTPUT.PUT_LINE(n); "
                 "n := syn_s_syn.CURRVAL; DBMS_OUTPUT.PUT_LINE(n); END;",
         "5|5"},
        {grantee_, "SELECT vz_sqr_own.syn_s_syn.NEXTVAL FROM dual", "6"},
        {grantee_, "SELECT vz_sqr_pub_s.NEXTVAL || ' ' || vz_sqr_pub_s.CURRVAL FROM dual", "7 7"},
        {grantee_, "SELECT my_s.NEXTVAL FROM dual", "8"},
        {grantee_, "DECLARE n NUMBER; BEGIN n := vz_sqr_pub_s.NEXTVAL; DBMS_OUTPUT.PUT_LINE(n); "
                   "SELECT my_s.CURRVAL INTO n FROM dual; DBMS_OUTPUT.PUT_LINE(n); END;",
         "9|9"},
        {any_, "SELECT vz_sqr_pub_s.NEXTVAL FROM dual", "ORA-"},
    };
    for (const Case& c : cases) {
        std::string shown;
        if (std::string(c.sql).rfind("SELECT", 0) == 0) {
            shown = c.who->Rows(c.sql);
        } else {
            shown = c.who->Run(c.sql);
            if (shown.empty())
                shown = c.who->Output();
        }
        if (std::string(c.shown) == "ORA-") {
            EXPECT_TRUE(Fails(shown, "ORA-")) << c.sql << ": " << shown;
        } else {
            EXPECT_EQ(shown, c.shown) << c.sql;
        }
    }
    EXPECT_EQ(grantee_->Run("DROP SYNONYM my_s"), "");
    EXPECT_EQ(RunAsSystem({"DROP PUBLIC SYNONYM vz_sqr_pub_s"}), "");
    for (const char* ddl : {"DROP SYNONYM syn_s_syn2", "DROP SYNONYM syn_s_syn", "DROP SEQUENCE syn_s"})
        EXPECT_EQ(owner_->Run(ddl), "") << ddl;
}

}  // namespace
