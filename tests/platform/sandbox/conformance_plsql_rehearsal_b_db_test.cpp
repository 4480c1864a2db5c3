// Everyday triggers, compile errors and the dictionary as a developer meets
// them, against what Oracle documents: a WHEN condition naming :NEW refuses
// the CREATE (ORA-25000), a missing trigger is ORA-04080 to DROP and ALTER,
// a package specification's function of an undeclared result type is
// PLS-00201, and the dictionary's views declare their columns' lengths and
// DATE types (the line client sizes its columns by them).
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class RehearsalB : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_REHEARSAL_B");
        ASSERT_TRUE(client_->ok());
        ASSERT_EQ(client_->Run("CREATE TABLE rb_t (id NUMBER PRIMARY KEY, v VARCHAR2(10))"), "");
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static std::string Errors(const std::string& name, const std::string& type)
    {
        return plsqltest::UnitErrors(*client_, name, type);
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* RehearsalB::client_ = nullptr;

TEST_F(RehearsalB, TriggerStatementsOracleRefuses)
{
    auto& c = *client_;
    struct Case {
        const char* sql;
        const char* error;
    };
    const Case cases[] = {
        // The WHEN condition names the rows without a colon.
        {"CREATE OR REPLACE TRIGGER rb_when BEFORE INSERT ON rb_t FOR EACH ROW\n"
         "WHEN (:new.id > 0)\nBEGIN\n  NULL;\nEND;",
         "ORA-25000: invalid use of bind variable in trigger WHEN clause"},
        {"CREATE OR REPLACE TRIGGER rb_when BEFORE UPDATE ON rb_t FOR EACH ROW\n"
         "WHEN (new.id > 0 AND :old.v IS NULL)\nBEGIN\n  NULL;\nEND;",
         "ORA-25000: invalid use of bind variable in trigger WHEN clause"},
        {"DROP TRIGGER rb_nothere", "ORA-04080: trigger 'RB_NOTHERE' does not exist"},
        {"ALTER TRIGGER rb_nothere COMPILE", "ORA-04080: trigger 'RB_NOTHERE' does not exist"},
        {"ALTER TRIGGER rb_nothere DISABLE", "ORA-04080: trigger 'RB_NOTHERE' does not exist"},
        // Other units stay ORA-04043.
        {"DROP PROCEDURE rb_nothere", "ORA-04043: object RB_NOTHERE does not exist"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.Run(k.sql), k.error) << k.sql;
    EXPECT_EQ(c.Rows("SELECT count(*) FROM user_objects WHERE object_name = 'RB_WHEN'"), "0");

    // Without the colon the condition decides.
    ASSERT_EQ(c.Run("CREATE OR REPLACE TRIGGER rb_when BEFORE INSERT ON rb_t FOR EACH ROW\n"
                    "WHEN (new.id > 0)\nBEGIN\n  :new.v := 'positive';\nEND;"),
              "");
    EXPECT_EQ(c.Run("INSERT INTO rb_t (id) VALUES (1)"), "");
    EXPECT_EQ(c.Run("INSERT INTO rb_t (id) VALUES (-1)"), "");
    EXPECT_EQ(c.Rows("SELECT id || ':' || v FROM rb_t ORDER BY id"), "-1:|1:positive");
    EXPECT_EQ(c.Run("DROP TRIGGER rb_when"), "");
    c.Run("ROLLBACK");
}

// A specification's function whose result type nothing declares: its
// declaration is ignored, as for a parameter's type, and the package is
// INVALID.
TEST_F(RehearsalB, SpecificationResultTypeMustBeDeclared)
{
    plsqltest::CompileAndExpect(*client_,
                                {
                                    {"RB_SPEC_RET", "PACKAGE",
                                     "CREATE OR REPLACE PACKAGE rb_spec_ret AS\n"
                                     "  FUNCTION total RETURN NUMBR;\n"
                                     "END;",
                                     "2/3 PL/SQL: Declaration ignored|"
                                     "2/25 PLS-00201: identifier 'NUMBR' must be declared"},
                                    {"RB_SPEC_OK", "PACKAGE",
                                     "CREATE OR REPLACE PACKAGE rb_spec_ok AS\n"
                                     "  TYPE t_ids IS TABLE OF NUMBER;\n"
                                     "  SUBTYPE t_name IS VARCHAR2(30);\n"
                                     "  FUNCTION ids RETURN t_ids;\n"
                                     "  FUNCTION name_of RETURN t_name;\n"
                                     "  FUNCTION row_of RETURN rb_t%ROWTYPE;\n"
                                     "  FUNCTION v_of RETURN rb_t.v%TYPE;\n"
                                     "  FUNCTION cur RETURN SYS_REFCURSOR;\n"
                                     "  FUNCTION ok RETURN BOOLEAN;\n"
                                     "END;",
                                     ""},
                                },
                                Errors);
}

// A statement that lacks its ";" before a call on the next line: Oracle
// reports the call's first name and goes on as if the ";" were there;
// expressions that go on over several lines stay valid.
TEST_F(RehearsalB, MissingSemicolonBeforeACall)
{
    const char* after_number =
        "PLS-00103: Encountered the symbol \"DBMS_OUTPUT\" when expecting one of the following:\n\n"
        "   * & = - + ; < / > at in is mod remainder not rem\n"
        "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
        "   like4 likec between || multiset member submultiset\n"
        "The symbol \";\" was substituted for \"DBMS_OUTPUT\" to continue.";
    plsqltest::CompileAndExpect(*client_,
                                {
                                    {"RB_NO_SEMI", "PROCEDURE",
                                     "CREATE OR REPLACE PROCEDURE rb_no_semi IS\n"
                                     "  v NUMBER;\n"
                                     "BEGIN\n"
                                     "  v := 1\n"
                                     "  DBMS_OUTPUT.PUT_LINE(v);\n"
                                     "END;",
                                     (std::string("5/3 ") + after_number).c_str()},
                                    {"RB_LONG_EXPR", "PROCEDURE",
                                     "CREATE OR REPLACE PROCEDURE rb_long_expr IS\n"
                                     "  v NUMBER := 7;\n"
                                     "  b BOOLEAN;\n"
                                     "BEGIN\n"
                                     "  v := v\n"
                                     "    MOD 2;\n"
                                     "  b := v\n"
                                     "    IN (1, 2);\n"
                                     "  v := CASE WHEN v > 0 THEN 1\n"
                                     "            ELSE 2 END;\n"
                                     "  v := LENGTH('abc')\n"
                                     "    + v;\n"
                                     "END;",
                                     ""},
                                },
                                Errors);
}

// A cursor variable read or closed before it was opened: ORA-01001 at the
// statement's line, not a compile error.
TEST_F(RehearsalB, UnopenedCursorVariableIsAnInvalidCursor)
{
    auto& c = *client_;
    ASSERT_EQ(c.Run("CREATE OR REPLACE PROCEDURE rb_fetch IS\n"
                    "  c SYS_REFCURSOR;\n"
                    "  v NUMBER;\n"
                    "BEGIN\n"
                    "  FETCH c INTO v;\n"
                    "END;"),
              "");
    struct Case {
        const char* block;
        const char* error;
    };
    const Case cases[] = {
        {"BEGIN\n  rb_fetch;\nEND;",
         "ORA-01001: invalid cursor\nORA-06512: at \"VZ_PLSQL_REHEARSAL_B.RB_FETCH\", line 5\nORA-06512: at line 2"},
        {"DECLARE\n  c SYS_REFCURSOR;\nBEGIN\n  CLOSE c;\nEND;", "ORA-01001: invalid cursor\nORA-06512: at line 4"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.Run(k.block), k.error) << k.block;
}

// Oracle's dictionary declares these lengths; a view that unites several
// sources must not lose them (a client would show the column 4000 wide).
TEST_F(RehearsalB, DictionaryViewsDeclareTheirColumns)
{
    auto& c = *client_;
    struct Case {
        const char* view;
        const char* column;
        const char* type;  // DATA_TYPE(DATA_LENGTH), or DATA_TYPE alone
    };
    // judgment: the lengths are the sandbox's own declarations (Oracle 12c's),
    // which Oracle's documentation gives for these columns.
    const Case cases[] = {
        {"USER_OBJECTS", "OBJECT_NAME", "VARCHAR2(128)"},
        {"USER_OBJECTS", "OBJECT_TYPE", "VARCHAR2(23)"},
        {"USER_OBJECTS", "STATUS", "VARCHAR2(7)"},
        {"USER_OBJECTS", "CREATED", "DATE"},
        {"ALL_OBJECTS", "OWNER", "VARCHAR2(128)"},
        {"ALL_OBJECTS", "LAST_DDL_TIME", "DATE"},
        {"USER_ERRORS", "TEXT", "VARCHAR2(4000)"},
        {"USER_CONSTRAINTS", "CONSTRAINT_TYPE", "VARCHAR2(1)"},
        {"USER_CONSTRAINTS", "STATUS", "VARCHAR2(8)"},
        {"USER_CONS_COLUMNS", "COLUMN_NAME", "VARCHAR2(4000)"},
        {"USER_PROCEDURES", "OBJECT_TYPE", "VARCHAR2(13)"},
        {"USER_PROCEDURES", "AUTHID", "VARCHAR2(12)"},
        {"USER_DEPENDENCIES", "TYPE", "VARCHAR2(18)"},
        {"USER_DEPENDENCIES", "REFERENCED_NAME", "VARCHAR2(128)"},
        {"USER_SEGMENTS", "SEGMENT_TYPE", "VARCHAR2(18)"},
        {"SESSION_PRIVS", "PRIVILEGE", "VARCHAR2(40)"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.Rows(std::string("SELECT data_type || DECODE(data_type, 'DATE', '', "
                                     "'(' || data_length || ')') FROM all_tab_columns "
                                     "WHERE owner = 'SYS' AND table_name = '") +
                         k.view + "' AND column_name = '" + k.column + "'"),
                  k.type)
            << k.view << "." << k.column;
    // The values come through as before.
    EXPECT_EQ(c.Rows("SELECT object_type || ' ' || status FROM user_objects WHERE object_name = 'RB_T'"),
              "TABLE VALID");
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM user_objects WHERE created > SYSDATE - 1 AND object_name = 'RB_T'"),
              "1");
}

}  // namespace
