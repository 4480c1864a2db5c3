// What Oracle's compiler lists after a declaration it cannot take: a
// variable of a type nothing declares is "PL/SQL: Item ignored" with
// PLS-00201 at the type's name, and then every statement that uses the
// variable is "PL/SQL: Statement ignored" with PLS-00320 at the use; a NOT
// NULL variable without a value is PLS-00218 alone. Neither hides the unit's
// other errors.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlIgnoredUses : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_IGNORED_USES");
        ASSERT_TRUE(client_->ok());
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
plsqltest::Client* PlsqlIgnoredUses::client_ = nullptr;

const std::string k320 = "PLS-00320: the declaration of the type of this expression is incomplete or malformed";

struct UseCase {
    const char* name;
    const char* type;  // USER_ERRORS.TYPE
    const char* ddl;
    const char* alter;  // compiles it again from its kept source
    std::string errors;
};

TEST_F(PlsqlIgnoredUses, EachUseOfAVariableOfNoTypeIsListed)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE u_pkg IS\n"
                           "  FUNCTION ok RETURN NUMBER;\n"
                           "  FUNCTION bad RETURN NUMBER;\n"
                           "END;"),
              "");
    const UseCase cases[] = {
        // An assignment's target and value, a call's argument and a
        // condition each; the unit's other errors are still listed.
        // judgment: the IF's row is at the name in its condition, the
        // query's at its INTO target.
        {"U_USES", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE u_uses IS\n"
         "  v no_such_type;\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  v := 1;\n"
         "  n := v + 1;\n"
         "  dbms_output.put_line(v);\n"
         "  IF v IS NULL THEN\n"
         "    NULL;\n"
         "  END IF;\n"
         "  SELECT 1 INTO v FROM dual;\n"
         "  n := nosuch;\n"
         "END;",
         "ALTER PROCEDURE u_uses COMPILE",
         "2/3 PL/SQL: Item ignored|2/5 PLS-00201: identifier 'NO_SUCH_TYPE' must be declared|"
         "5/3 PL/SQL: Statement ignored|5/3 " + k320 + "|6/3 PL/SQL: Statement ignored|6/8 " + k320 +
             "|7/3 PL/SQL: Statement ignored|7/24 " + k320 + "|8/3 PL/SQL: Statement ignored|8/6 " + k320 +
             "|11/3 PL/SQL: SQL Statement ignored|11/17 " + k320 +
             "|12/3 PL/SQL: Statement ignored|12/8 PLS-00201: identifier 'NOSUCH' must be declared"},
        // A function of a package body beside one that compiles.
        {"U_PKG", "PACKAGE BODY",
         "CREATE OR REPLACE PACKAGE BODY u_pkg IS\n"
         "  FUNCTION ok RETURN NUMBER IS BEGIN RETURN 1; END;\n"
         "  FUNCTION bad RETURN NUMBER IS\n"
         "    n NUMBER := 2;\n"
         "    w no_such_type;\n"
         "  BEGIN\n"
         "    RETURN w;\n"
         "  END;\n"
         "END;",
         "ALTER PACKAGE u_pkg COMPILE BODY",
         "5/5 PL/SQL: Item ignored|5/7 PLS-00201: identifier 'NO_SUCH_TYPE' must be declared|"
         "7/5 PL/SQL: Statement ignored|7/12 " + k320},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        client_->Run(c.ddl);
        EXPECT_EQ(Errors(c.name, c.type), c.errors);
        client_->Run(c.alter);
        EXPECT_EQ(Errors(c.name, c.type), c.errors);
        EXPECT_EQ(client_->Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + c.name +
                                "' AND object_type = '" + c.type + "'"),
                  "INVALID");
    }
}

TEST_F(PlsqlIgnoredUses, ANotNullVariableWithoutAValueHidesNoOtherError)
{
    // judgment: PLS-00218 stands alone at the variable's name.
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  n NUMBER NOT NULL;\n"
                           "  m NUMBER;\n"
                           "BEGIN\n"
                           "  m := nosuch;\n"
                           "END;"),
              "ORA-06550: line 2, column 3:\n"
              "PLS-00218: a variable declared NOT NULL must have an initialization assignment\n"
              "ORA-06550: line 5, column 8:\nPLS-00201: identifier 'NOSUCH' must be declared\n"
              "ORA-06550: line 5, column 3:\nPL/SQL: Statement ignored");
    plsqltest::CompileAndExpect(*client_,
                                {{"U_NOT_NULL", "PROCEDURE",
                                  "CREATE OR REPLACE PROCEDURE u_not_null IS\n"
                                  "  n NUMBER NOT NULL;\n"
                                  "BEGIN\n"
                                  "  n := nosuch;\n"
                                  "END;",
                                  "2/3 PLS-00218: a variable declared NOT NULL must have an initialization assignment|"
                                  "4/3 PL/SQL: Statement ignored|4/8 PLS-00201: identifier 'NOSUCH' must be declared"}},
                                &Errors);
}

// An overloaded call whose argument's type shows only in what it reads: a
// scalar subquery's column in SQL, a local function's result of a column's
// %TYPE. Oracle converts it to the one overload that can take it.
TEST_F(PlsqlIgnoredUses, AnOverloadTakesAQueryColumnOrAColumnTypedResult)
{
    for (const char* sql : {
             "ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'",
             "CREATE TABLE u_emp (empno NUMBER(4), sal NUMBER(7,2), hiredate DATE)",
             "INSERT INTO u_emp VALUES (7369, 800, DATE '1980-12-17')",
             "COMMIT",
             "CREATE OR REPLACE PACKAGE u_show IS\n"
             "  FUNCTION what(v VARCHAR2) RETURN VARCHAR2;\n"
             "  FUNCTION what(b BOOLEAN) RETURN VARCHAR2;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY u_show IS\n"
             "  FUNCTION what(v VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'text ' || v; END;\n"
             "  FUNCTION what(b BOOLEAN) RETURN VARCHAR2 IS BEGIN RETURN 'boolean'; END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION u_picks RETURN VARCHAR2 IS\n"
                           "  s VARCHAR2(400);\n"
                           "  FUNCTION pay RETURN u_emp.sal%TYPE IS BEGIN RETURN 800; END;\n"
                           "  FUNCTION hired RETURN u_emp.hiredate%TYPE IS BEGIN RETURN DATE '1980-12-17'; END;\n"
                           "BEGIN\n"
                           "  SELECT u_show.what((SELECT sal FROM u_emp WHERE empno = 7369)) INTO s FROM dual;\n"
                           "  RETURN s || '; ' || u_show.what(pay) || '; ' || u_show.what(pay()) || '; ' ||\n"
                           "         u_show.what(hired);\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("U_PICKS", "FUNCTION"), "");
    EXPECT_EQ(client_->Rows("SELECT u_picks FROM dual"), "text 800; text 800; text 800; text 17-DEC-80");
}

}  // namespace
