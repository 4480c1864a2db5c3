// How PL/SQL resolves what an expression names, as USER_ERRORS and ORA-06550
// report it. Which overload a call means when an argument is a bare NULL: a
// NULL converts to every type alike, so overloads that still differ where
// the NULL goes leave the call undecided (PLS-00307 at the call, the
// statement or item ignored), while a typed NULL, a NULL variable or the
// other arguments pick one as they would for any value. A subquery is SQL's:
// in a PL/SQL expression it is PLS-00405.
#include <string>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlOverloadResolution : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_OVERLOADS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE OR REPLACE PACKAGE fmt IS\n"
                 "  PROCEDURE show(n NUMBER);\n"
                 "  PROCEDURE show(d DATE);\n"
                 "  PROCEDURE show(s VARCHAR2);\n"
                 "  PROCEDURE show(b BOOLEAN);\n"
                 "  FUNCTION f(n NUMBER) RETURN VARCHAR2;\n"
                 "  FUNCTION f(s VARCHAR2) RETURN VARCHAR2;\n"
                 "  FUNCTION g(n NUMBER) RETURN VARCHAR2;\n"
                 "  FUNCTION g(n BINARY_DOUBLE) RETURN VARCHAR2;\n"
                 "  FUNCTION h(a NUMBER, b VARCHAR2) RETURN VARCHAR2;\n"
                 "  FUNCTION h(a VARCHAR2, b NUMBER) RETURN VARCHAR2;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY fmt IS\n"
                 "  PROCEDURE show(n NUMBER) IS BEGIN dbms_output.put_line('number'); END;\n"
                 "  PROCEDURE show(d DATE) IS BEGIN dbms_output.put_line('date'); END;\n"
                 "  PROCEDURE show(s VARCHAR2) IS BEGIN dbms_output.put_line('varchar2'); END;\n"
                 "  PROCEDURE show(b BOOLEAN) IS BEGIN dbms_output.put_line('boolean'); END;\n"
                 "  FUNCTION f(n NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'f number'; END;\n"
                 "  FUNCTION f(s VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'f varchar2'; END;\n"
                 "  FUNCTION g(n NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'g number'; END;\n"
                 "  FUNCTION g(n BINARY_DOUBLE) RETURN VARCHAR2 IS BEGIN RETURN 'g binary_double'; "
                 "END;\n"
                 "  FUNCTION h(a NUMBER, b VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'h number, "
                 "varchar2'; END;\n"
                 "  FUNCTION h(a VARCHAR2, b NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'h varchar2, "
                 "number'; END;\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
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
plsqltest::Client* PlsqlOverloadResolution::client_ = nullptr;

// The block fails to compile: ORA-06550 at the call's first name, then the
// statement Oracle ignores.
TEST_F(PlsqlOverloadResolution, AnUntypedNullLeavesOverloadsOfDifferentTypesUndecided)
{
    struct Case {
        const char* block;
        const char* error;
    };
    const Case cases[] = {
        {"BEGIN\n  fmt.show(NULL);\nEND;",
         "ORA-06550: line 2, column 3:\nPLS-00307: too many declarations of 'SHOW' match this "
         "call\n"
         "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        // Two overloads of different families.
        {"DECLARE\n  v VARCHAR2(20);\nBEGIN\n  v := fmt.f(NULL);\nEND;",
         "ORA-06550: line 4, column 8:\nPLS-00307: too many declarations of 'F' match this call\n"
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored"},
        // A NULL in every argument where each overload takes one of them.
        {"DECLARE\n  v VARCHAR2(20);\nBEGIN\n  v := fmt.h(NULL, NULL);\nEND;",
         "ORA-06550: line 4, column 8:\nPLS-00307: too many declarations of 'H' match this call\n"
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored"},
        // Named notation decides nothing either.
        {"BEGIN\n  IF fmt.f(s => NULL) IS NULL OR fmt.f(n => NULL) IS NULL THEN NULL; END IF;\n"
         "  fmt.show(NULL);\nEND;",
         "ORA-06550: line 3, column 3:\nPLS-00307: too many declarations of 'SHOW' match this "
         "call\n"
         "ORA-06550: line 3, column 3:\nPL/SQL: Statement ignored"},
        // The block's own overloads.
        {"DECLARE\n  PROCEDURE q(n NUMBER) IS BEGIN NULL; END;\n  PROCEDURE q(s VARCHAR2) IS BEGIN "
         "NULL; END;\n"
         "BEGIN\n  q(NULL);\nEND;",
         "ORA-06550: line 5, column 3:\nPLS-00307: too many declarations of 'Q' match this call\n"
         "ORA-06550: line 5, column 3:\nPL/SQL: Statement ignored"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
}

TEST_F(PlsqlOverloadResolution, TypesTheCallShowsStillChooseTheOverload)
{
    plsqltest::ExpectBlocks(
        *client_,
        {
            // A typed NULL and a NULL variable are values of their type.
            {"DECLARE\n  n NUMBER;\n  d DATE;\nBEGIN\n  fmt.show(n);\n  fmt.show(CAST(NULL AS "
             "NUMBER));\n"
             "  fmt.show(d);\n  fmt.show(TO_DATE(NULL));\n  fmt.show(CAST(NULL AS "
             "VARCHAR2(10)));\nEND;",
             "number|number|date|date|varchar2"},
            // The other argument decides: a NUMBER literal is NUMBER as it is.
            {"BEGIN\n  dbms_output.put_line(fmt.h(NULL, 1));\n  dbms_output.put_line(fmt.h(1, "
             "NULL));\n"
             "  dbms_output.put_line(fmt.h(b => NULL, a => 1));\nEND;",
             "h varchar2, number|h number, varchar2|h number, varchar2"},
            // Within the numeric family PL/SQL takes PLS_INTEGER first, then
            // NUMBER, BINARY_FLOAT, BINARY_DOUBLE (judgment: Oracle's
            // documentation states this order for numeric arguments; it is
            // taken to hold for a NULL too).
            {"DECLARE\n  PROCEDURE q(n BINARY_DOUBLE) IS BEGIN "
             "dbms_output.put_line('binary_double'); END;\n"
             "  PROCEDURE q(n NUMBER) IS BEGIN dbms_output.put_line('number'); END;\n"
             "  PROCEDURE q(n PLS_INTEGER) IS BEGIN dbms_output.put_line('pls_integer'); END;\n"
             "BEGIN\n  q(NULL);\n  q(1.5);\n  dbms_output.put_line(fmt.g(NULL));\nEND;",
             "pls_integer|number|g number"},
        });
}

TEST_F(PlsqlOverloadResolution, StoredUnitsListTheUndecidedCalls)
{
    plsqltest::CompileAndExpect(*client_,
                                {
                                    {"OV_NULLS", "PROCEDURE",
                                     "CREATE OR REPLACE PROCEDURE ov_nulls IS\n"
                                     "  v VARCHAR2(20) := fmt.f(NULL);\n"
                                     "BEGIN\n"
                                     "  IF fmt.f(NULL) IS NULL THEN\n"
                                     "    fmt.show(SYSDATE);\n"
                                     "  END IF;\n"
                                     "  fmt.show(NULL);\n"
                                     "END;",
                                     "2/3 PL/SQL: Item ignored|2/21 PLS-00307: too many "
                                     "declarations of 'F' match this call|"
                                     "4/3 PL/SQL: Statement ignored|4/6 PLS-00307: too many "
                                     "declarations of 'F' match this call|"
                                     "7/3 PL/SQL: Statement ignored|7/3 PLS-00307: too many "
                                     "declarations of 'SHOW' match this call"},
                                },
                                Errors);
}

// judgment: the error is placed at the subquery's "(" (Oracle's column for
// PLS-00405 is not confirmed).
TEST_F(PlsqlOverloadResolution, SubqueriesBelongToSqlStatementsOnly)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            {"OV_SUBQ", "FUNCTION",
             "CREATE OR REPLACE FUNCTION ov_subq RETURN NUMBER IS\n"
             "  d NUMBER := (SELECT 1 FROM dual);\n"
             "  x NUMBER;\n"
             "BEGIN\n"
             "  x := (SELECT COUNT(*) FROM user_tables);\n"
             "  IF (SELECT COUNT(*) FROM dual) > 0 THEN\n"
             "    x := 1;\n"
             "  END IF;\n"
             "  WHILE x IN (SELECT 2 FROM dual) LOOP\n"
             "    x := 3;\n"
             "  END LOOP;\n"
             "  RETURN (SELECT 1 FROM dual);\n"
             "END;",
             "2/3 PL/SQL: Item ignored|2/15 PLS-00405: subquery not allowed in this context|"
             "5/3 PL/SQL: Statement ignored|5/8 PLS-00405: subquery not allowed in this context|"
             "6/3 PL/SQL: Statement ignored|6/6 PLS-00405: subquery not allowed in this context|"
             "9/3 PL/SQL: Statement ignored|9/14 PLS-00405: subquery not allowed in this context|"
             "12/3 PL/SQL: Statement ignored|12/10 PLS-00405: subquery not allowed in this "
             "context"},
        },
        Errors);
    ASSERT_EQ(client_->Run("CREATE TABLE ov_t (n NUMBER)"), "");
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE\n  x NUMBER;\nBEGIN\n  SELECT (SELECT 2 FROM dual) + 1 INTO x FROM dual;\n"
             "  INSERT INTO ov_t VALUES ((SELECT 5 FROM dual));\n"
             "  UPDATE ov_t SET n = (SELECT MAX(n) + x FROM ov_t);\n"
             "  FOR r IN (SELECT n FROM ov_t WHERE n IN (SELECT n FROM ov_t)) LOOP\n"
             "    dbms_output.put_line(x || ' ' || r.n);\n  END LOOP;\n  ROLLBACK;\nEND;",
             "3 8"},
        });
}

// A member the body does not define hides none of the body's own errors.
TEST_F(PlsqlOverloadResolution, AMissingMemberHidesNoOtherErrorOfTheBody)
{
    ASSERT_EQ(
        client_->Run("CREATE OR REPLACE PACKAGE ov_pkg IS\n  PROCEDURE a;\n  PROCEDURE b;\nEND;"),
        "");
    plsqltest::CompileAndExpect(*client_,
                                {
                                    {"OV_PKG", "PACKAGE BODY",
                                     "CREATE OR REPLACE PACKAGE BODY ov_pkg IS\n"
                                     "  PROCEDURE a IS\n"
                                     "  BEGIN\n"
                                     "    no_such_proc;\n"
                                     "  END;\n"
                                     "END;",
                                     "3/13 PLS-00323: subprogram or cursor 'B' is declared in a "
                                     "package specification and must be "
                                     "defined in the package body|"
                                     "4/5 PL/SQL: Statement ignored|4/5 PLS-00201: identifier "
                                     "'NO_SUCH_PROC' must be declared"},
                                },
                                Errors);
    const std::string run = client_->Run("BEGIN ov_pkg.a; END;");
    EXPECT_EQ(run.rfind("ORA-04063: package body \"VZ_PLSQL_OVERLOADS.OV_PKG\" has errors", 0), 0u)
        << run;
}

} // namespace
