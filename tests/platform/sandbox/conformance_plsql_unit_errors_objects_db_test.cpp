// Calls of units that have errors, and object tables, as Oracle's
// documentation and its error messages describe them: a package or type
// whose body has errors cannot be loaded, so a PL/SQL call of any of its
// members fails with ORA-04063 "package body ... has errors" and ORA-06508
// "could not find program unit being called", then the caller's ORA-06512
// lines (never a line of the unit that did not run); SQL reports ORA-04063
// alone, and an INVALID standalone routine ORA-06575. An object table's
// rows are its type's objects: a whole object inserted is one row of its
// attributes, and VALUE(alias) is the row as an object.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_UNIT_ERRORS";

class PlsqlUnitErrorsObjects : public plsqltest::SampleTableSuite<kUser> {
protected:
    static std::string Ok(const std::string& sql) { return client_->Run(sql); }
};

TEST_F(PlsqlUnitErrorsObjects, MembersOfABodyWithErrorsFailAtTheCallersLine)
{
    ASSERT_EQ(Ok("CREATE OR REPLACE PACKAGE p IS\n"
                 "  g NUMBER := 5;\n"
                 "  PROCEDURE pr(n NUMBER);\n"
                 "  FUNCTION f(n NUMBER) RETURN NUMBER;\n"
                 "END;"),
              "");
    const std::string good = "CREATE OR REPLACE PACKAGE BODY p IS\n"
                             "  PROCEDURE pr(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('pr ' || n); END;\n"
                             "  FUNCTION f(n NUMBER) RETURN NUMBER IS BEGIN RETURN n * 2; END;\n"
                             "END;";
    ASSERT_EQ(Ok(good), "");
    ASSERT_EQ(Ok("CREATE OR REPLACE PROCEDURE call_pr IS\nBEGIN\n  NULL;\n  p.pr(1);\nEND;"), "");
    ASSERT_EQ(Ok("CREATE OR REPLACE PROCEDURE call_f IS\n  v NUMBER;\nBEGIN\n  v := p.f(1);\nEND;"), "");
    ASSERT_EQ(Ok("CREATE OR REPLACE PROCEDURE query_f IS\n  v NUMBER;\nBEGIN\n  SELECT p.f(1) INTO v FROM dual;\nEND;"),
              "");
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE twice_t AS OBJECT (n NUMBER, MEMBER FUNCTION twice RETURN NUMBER);"), "");
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE BODY twice_t AS\n"
                 "  MEMBER FUNCTION twice RETURN NUMBER IS BEGIN RETURN n * 2; END;\nEND;"),
              "");
    client_->Output();
    ASSERT_EQ(Ok("BEGIN call_pr; call_f; query_f; DBMS_OUTPUT.PUT_LINE(twice_t(4).twice()); END;"), "");
    EXPECT_EQ(client_->Output(), "pr 1|8");

    // The bodies get errors (the old ones must not run on).
    ASSERT_EQ(Ok("CREATE OR REPLACE PACKAGE BODY p IS\n"
                  "  PROCEDURE pr(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('new ' || n); END;\n"
                  "  FUNCTION f(n NUMBER) RETURN NUMBER IS BEGIN RETURN n * no_such_name; END;\n"
                  "END;"),
              "");
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE BODY twice_t AS\n"
                 "  MEMBER FUNCTION twice RETURN NUMBER IS BEGIN RETURN n * no_such_name; END;\nEND;"),
              "");
    ASSERT_EQ(client_->Rows("SELECT object_name || ' ' || object_type FROM user_objects WHERE status = 'INVALID' "
                            "ORDER BY 1"),
              "P PACKAGE BODY|TWICE_T TYPE BODY");
    const std::string body = "ORA-04063: package body \"VZ_UNIT_ERRORS.P\" has errors\n"
                             "ORA-06508: PL/SQL: could not find program unit being called: \"VZ_UNIT_ERRORS.P\"\n";
    struct Case {
        const char* sql;
        std::string error;
    } cases[] = {
        {"BEGIN p.pr(1); END;", body + "ORA-06512: at line 1"},
        {"BEGIN call_pr; END;", body + "ORA-06512: at \"VZ_UNIT_ERRORS.CALL_PR\", line 4\nORA-06512: at line 1"},
        // A function in an expression, in a unit and in a block.
        {"BEGIN call_f; END;", body + "ORA-06512: at \"VZ_UNIT_ERRORS.CALL_F\", line 4\nORA-06512: at line 1"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  IF p.f(2) > 0 THEN\n    v := 1;\n  END IF;\nEND;", body + "ORA-06512: at line 4"},
        // judgment: reading a variable instantiates the package, whose body
        // cannot be loaded, as Oracle does for any reference to it.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := p.g;\nEND;", body + "ORA-06512: at line 4"},
        // judgment: a query inside PL/SQL fails as the query alone does,
        // then the unit's line.
        {"BEGIN query_f; END;",
         "ORA-04063: package body \"VZ_UNIT_ERRORS.P\" has errors\n"
         "ORA-06512: at \"VZ_UNIT_ERRORS.QUERY_F\", line 4\nORA-06512: at line 1"},
        // judgment: Oracle's PL/SQL loads a type body as it loads a
        // package body.
        {"DECLARE\n  v twice_t := twice_t(3);\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(v.twice);\nEND;",
         "ORA-04063: type body \"VZ_UNIT_ERRORS.TWICE_T\" has errors\n"
         "ORA-06508: PL/SQL: could not find program unit being called: \"VZ_UNIT_ERRORS.TWICE_T\"\n"
         "ORA-06512: at line 4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ok(c.sql), c.error) << c.sql;
        EXPECT_EQ(client_->Output(), "") << c.sql;
    }
    // SQL names the unit's errors alone.
    EXPECT_EQ(client_->Rows("SELECT p.f(5) FROM dual"), "ORA-04063: package body \"VZ_UNIT_ERRORS.P\" has errors");
    EXPECT_EQ(client_->Rows("SELECT twice_t(2).twice() FROM dual"),
              "ORA-04063: type body \"VZ_UNIT_ERRORS.TWICE_T\" has errors");
    // A handler sees ORA-04063 and the backtrace of the caller's line.
    EXPECT_EQ(Ok("DECLARE\n  v NUMBER;\nBEGIN\n  v := p.f(1);\nEXCEPTION\n  WHEN OTHERS THEN\n"
                 "    DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\n"
                 "    DBMS_OUTPUT.PUT_LINE(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE);\nEND;"),
              "");
    EXPECT_EQ(client_->Output(), "-4063 ORA-04063: package body \"VZ_UNIT_ERRORS.P\" has errors|ORA-06512: at line 4\n");
    EXPECT_EQ(Ok("BEGIN\n  p.pr(1);\nEXCEPTION\n  WHEN OTHERS THEN\n"
                 "    DBMS_OUTPUT.PUT_LINE(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE);\nEND;"),
              "");
    EXPECT_EQ(client_->Output(), "ORA-06512: at line 2\n");

    // Mended, the callers run the new body.
    ASSERT_EQ(Ok(good), "");
    EXPECT_EQ(Ok("BEGIN call_f; query_f; p.pr(7); END;"), "");
    EXPECT_EQ(client_->Output(), "pr 7");
}

// An INVALID standalone procedure: a block naming it does not compile
// (PLS-00905), and SQL's CALL reports ORA-06575 without a line of it.
TEST_F(PlsqlUnitErrorsObjects, InvalidStandaloneProcedures)
{
    ASSERT_EQ(Ok("CREATE OR REPLACE PROCEDURE broken IS\nBEGIN\n  no_such_name := 1;\nEND;"), "");
    ASSERT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'BROKEN'"), "INVALID");
    EXPECT_EQ(Ok("BEGIN\n  broken;\nEND;"),
              "ORA-06550: line 2, column 3:\nPLS-00905: object VZ_UNIT_ERRORS.BROKEN is invalid\n"
              "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored");
    EXPECT_EQ(Ok("CALL broken()"), "ORA-06575: Package or function BROKEN is in an invalid state");
}


TEST_F(PlsqlUnitErrorsObjects, ObjectTablesTakeAndGiveWholeObjects)
{
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE pt AS OBJECT (n NUMBER, s VARCHAR2(10));"), "");
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE one_t AS OBJECT (n NUMBER);"), "");
    ASSERT_EQ(Ok("CREATE TABLE pts OF pt"), "");
    ASSERT_EQ(Ok("CREATE TABLE ones OF one_t"), "");
    for (const char* sql : {
             "INSERT INTO pts VALUES (pt(1, 'a'))",
             "INSERT INTO pts VALUES (2, 'b')",  // the attributes as columns
             "INSERT INTO pts (s, n) VALUES ('c', 3)",
             "INSERT INTO pts SELECT pt(n + 3, s) FROM t WHERE n < 3",
             "INSERT INTO pts VALUES (pt(6, 'f'))",
             "INSERT INTO ones VALUES (one_t(1))",
             "INSERT INTO ones VALUES (2)",
         })
        EXPECT_EQ(Ok(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT n || s FROM pts ORDER BY n"), "1a|2b|3c|4one|5two|6f");
    EXPECT_EQ(client_->Rows("SELECT n FROM ones ORDER BY n"), "1|2");
    EXPECT_EQ(client_->Rows("SELECT VALUE(p).s FROM pts p WHERE VALUE(p) = pt(2, 'b')"), "b");
    // In PL/SQL: into an object variable, and a variable's object as a row.
    Expect({{"DECLARE\n"
             "  v pt;\n"
             "  k NUMBER;\n"
             "BEGIN\n"
             "  SELECT VALUE(x) INTO v FROM pts x WHERE x.n = 2;\n"
             "  DBMS_OUTPUT.PUT_LINE(v.n || v.s);\n"
             "  v.n := 7;\n"
             "  INSERT INTO pts VALUES (v) RETURNING n INTO k;\n"
             "  DBMS_OUTPUT.PUT_LINE(k);\n"
             "  FOR r IN (SELECT y.n FROM pts y WHERE VALUE(y) = v) LOOP\n"
             "    DBMS_OUTPUT.PUT_LINE(r.n);\n"
             "  END LOOP;\n"
             "END;",
             "2b|7|7"}});
}

// A constructor's object takes its attributes and its member functions, the
// latter with or without parentheses, as any object does.
TEST_F(PlsqlUnitErrorsObjects, MembersOfAConstructorsObject)
{
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE tw AS OBJECT (n NUMBER, MEMBER FUNCTION twice RETURN NUMBER);"), "");
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE BODY tw AS\n"
                 "  MEMBER FUNCTION twice RETURN NUMBER IS BEGIN RETURN n * 2; END;\nEND;"),
              "");
    Expect({
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := tw(4).twice;\n  DBMS_OUTPUT.PUT_LINE(v);\nEND;", "8"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(tw(4).twice || ' ' || tw(5).twice() || ' ' || tw(6).n);\nEND;", "8 10 6"},
        {"BEGIN\n  IF tw(1).twice = 2 AND tw(3).n > 2 THEN\n    DBMS_OUTPUT.PUT_LINE('yes');\n  END IF;\nEND;", "yes"},
    });
}

}  // namespace
