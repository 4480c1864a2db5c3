// Object type methods as Oracle's Object-Relational Developer's Guide and
// PL/SQL Language Reference document them: a member may declare its SELF
// parameter itself (`SELF IN OUT NOCOPY t`, the first parameter), and the
// dictionary's ALL_ARGUMENTS lists each method's arguments, SELF first for
// a member (IN for a function, IN OUT for a procedure). An object table
// (`CREATE TABLE x OF t`) takes constraints on its attributes.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_TYPE_METHODS";

class TypeMethods : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        for (const char* sql : {
                 "CREATE TYPE tm_pt AS OBJECT (x NUMBER, y NUMBER,\n"
                 "  MEMBER FUNCTION dist RETURN NUMBER,\n"
                 "  MEMBER FUNCTION sum_with(SELF IN tm_pt, d NUMBER) RETURN NUMBER,\n"
                 "  MEMBER PROCEDURE move(SELF IN OUT NOCOPY tm_pt, dx NUMBER, dy NUMBER DEFAULT 0),\n"
                 "  MEMBER PROCEDURE reset,\n"
                 "  STATIC FUNCTION origin RETURN tm_pt)",
                 "CREATE TYPE BODY tm_pt AS\n"
                 "  MEMBER FUNCTION dist RETURN NUMBER IS BEGIN RETURN SQRT(x * x + y * y); END;\n"
                 "  MEMBER FUNCTION sum_with(SELF IN tm_pt, d NUMBER) RETURN NUMBER IS\n"
                 "  BEGIN RETURN SELF.x + y + d; END;\n"
                 "  MEMBER PROCEDURE move(SELF IN OUT NOCOPY tm_pt, dx NUMBER, dy NUMBER DEFAULT 0) IS\n"
                 "  BEGIN x := x + dx; SELF.y := SELF.y + dy; END;\n"
                 "  MEMBER PROCEDURE reset IS BEGIN move(-x, -y); END;\n"
                 "  STATIC FUNCTION origin RETURN tm_pt IS BEGIN RETURN tm_pt(0, 0); END;\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
};

// A SELF the member declares is the object it is called on: the caller
// writes only the other arguments, and a procedure's changes reach it.
TEST_F(TypeMethods, DeclaredSelfIsTheObjectCalledOn)
{
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'TM_PT' ORDER BY object_type"),
              "VALID|VALID");
    Expect({
        {"DECLARE p tm_pt := tm_pt(3, 4);\nBEGIN\n  p.move(2);\n  DBMS_OUTPUT.PUT_LINE(p.x || ' ' || p.y);\n"
         "  p.move(1, 2);\n  DBMS_OUTPUT.PUT_LINE(p.x || ' ' || p.y || ' ' || p.sum_with(10));\n"
         "  p.reset;\n  DBMS_OUTPUT.PUT_LINE(p.x || ' ' || p.y || ' ' || p.dist);\nEND;",
         "5 4|6 6 22|0 0 0"},
    });
    EXPECT_EQ(client_->Rows("SELECT tm_pt(1, 2).sum_with(3) FROM dual"), "6");
}

// judgment: a member function whose SELF is IN OUT is refused here (its
// changes could not reach the caller's object); Oracle compiles it.
TEST_F(TypeMethods, MemberFunctionWithSelfInOutIsRefusedClearly)
{
    ASSERT_EQ(client_->Run("CREATE TYPE tm_bad AS OBJECT (n NUMBER,\n"
                           "  MEMBER FUNCTION bump(SELF IN OUT tm_bad) RETURN NUMBER)"),
              "");
    client_->Run("CREATE TYPE BODY tm_bad AS\n"
                 "  MEMBER FUNCTION bump(SELF IN OUT tm_bad) RETURN NUMBER IS\n"
                 "  BEGIN n := n + 1; RETURN n; END;\nEND;");
    EXPECT_EQ(client_->Rows("SELECT line || ':' || text FROM user_errors WHERE name = 'TM_BAD' AND type = 'TYPE BODY'"),
              "2:PLS-00999: implementation restriction (may be temporary) member functions whose SELF is IN OUT");
}

// ALL_ARGUMENTS lists a type's methods under the type (PACKAGE_NAME), in
// the order declared; a member's SELF comes first.
TEST_F(TypeMethods, ArgumentsOfMethodsAreListed)
{
    EXPECT_EQ(client_->Rows("SELECT object_name || ' ' || position || ' ' || NVL(argument_name, '-') || ' ' || "
                            "in_out || ' ' || NVL(type_name, data_type) || ' ' || defaulted FROM user_arguments "
                            "WHERE package_name = 'TM_PT' ORDER BY subprogram_id, sequence"),
              "DIST 0 - OUT NUMBER N|DIST 1 SELF IN TM_PT N|"
              "SUM_WITH 0 - OUT NUMBER N|SUM_WITH 1 SELF IN TM_PT N|SUM_WITH 2 D IN NUMBER N|"
              "MOVE 1 SELF IN/OUT TM_PT N|MOVE 2 DX IN NUMBER N|MOVE 3 DY IN NUMBER Y|"
              "RESET 1 SELF IN/OUT TM_PT N|"
              "ORIGIN 0 - OUT TM_PT N");
    EXPECT_EQ(client_->Rows("SELECT procedure_name || ' ' || subprogram_id FROM user_procedures "
                            "WHERE object_name = 'TM_PT' AND procedure_name IS NOT NULL ORDER BY subprogram_id"),
              "DIST 1|SUM_WITH 2|MOVE 3|RESET 4|ORIGIN 5");
}

// An object table's constraints hold as a relational table's do; those
// without a name get a generated SYS_C name.
TEST_F(TypeMethods, ObjectTableTakesConstraints)
{
    ASSERT_EQ(client_->Run("CREATE TABLE tm_tab OF tm_pt (x PRIMARY KEY, y NOT NULL, CONSTRAINT tm_pos CHECK (y > 0), "
                           "CHECK (x < 100))"),
              "");
    ASSERT_EQ(client_->Run("INSERT INTO tm_tab VALUES (1, 2)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO tm_tab VALUES (2, 5)"), "");
    struct ErrorCase {
        const char* sql;
        const char* error;  // its start
    };
    const ErrorCase cases[] = {
        {"INSERT INTO tm_tab VALUES (1, 3)", "ORA-00001: unique constraint (VZ_TYPE_METHODS.SYS_C"},
        {"INSERT INTO tm_tab VALUES (3, NULL)", "ORA-01400: cannot insert NULL into (\"VZ_TYPE_METHODS\".\"TM_TAB\".\"Y\")"},
        {"INSERT INTO tm_tab VALUES (4, -1)", "ORA-02290: check constraint (VZ_TYPE_METHODS.TM_POS) violated"},
        {"INSERT INTO tm_tab VALUES (400, 1)", "ORA-02290: check constraint (VZ_TYPE_METHODS.SYS_C"},
    };
    for (const ErrorCase& c : cases) {
        const std::string error = client_->Run(c.sql);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.sql << "\n" << error;
    }
    EXPECT_EQ(client_->Rows("SELECT t.x || ':' || t.y FROM tm_tab t ORDER BY t.x"), "1:2|2:5");
    EXPECT_EQ(client_->Rows("SELECT constraint_type || ' ' || SUBSTR(constraint_name, 1, 6) FROM user_constraints "
                            "WHERE table_name = 'TM_TAB' AND (constraint_type = 'P' OR constraint_name = 'TM_POS') "
                            "ORDER BY constraint_type"),
              "C TM_POS|P SYS_C0");
    ASSERT_EQ(client_->Run("DROP TABLE tm_tab PURGE"), "");
}

}  // namespace
