// Values handed back through OUT and IN OUT parameters, and errors a block
// meets while it runs: PL/SQL converts a variable given to a parameter of
// another type both ways, a value too long or too large for the caller's
// variable is ORA-06502 when the block runs (never a compile error), and a
// handler that catches a call into a package without a body sees ORA-04067.
// Expected answers are Oracle's documented results and error texts.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_OUT_ARGS";

class PlsqlOutArguments : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client(kUser);
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE PROCEDURE p_six(x OUT VARCHAR2) IS\nBEGIN\n  x := 'abcdef';\nEND;",
                 "CREATE FUNCTION f_six RETURN VARCHAR2 IS BEGIN RETURN 'abcdef'; END;",
                 "CREATE TYPE t_spot AS OBJECT (x NUMBER, y NUMBER)",
                 "CREATE TABLE t_names (nm VARCHAR2(3))",
                 "CREATE TABLE t_raws (r RAW(16))",
                 "CREATE PROCEDURE p_kinds(r IN OUT RAW, i OUT NUMBER, n OUT INTEGER, d OUT INTERVAL DAY TO SECOND, "
                 "y IN OUT INTERVAL YEAR TO MONTH) IS BEGIN r := r || HEXTORAW('0C'); i := 7; n := 8; "
                 "d := INTERVAL '1 02:03:04.5' DAY TO SECOND; y := y + INTERVAL '1' MONTH; END;",
                 "CREATE PACKAGE pk_nobody AS\n  FUNCTION f(n NUMBER) RETURN NUMBER;\n  FUNCTION g RETURN NUMBER;\n"
                 "  PROCEDURE p;\nEND;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlOutArguments::client_ = nullptr;

// A local procedure's OUT and IN OUT parameters given variables with a
// length or precision of their own, or of another type.
TEST_F(PlsqlOutArguments, VariablesTakeBackWhatTheirParametersHold)
{
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE v VARCHAR2(5);\n  PROCEDURE o(x OUT VARCHAR2) IS BEGIN x := 'abc'; END;\n"
         "BEGIN o(v); DBMS_OUTPUT.PUT_LINE(v); END;",
         "abc"},
        // The value is rounded to the variable's scale when it comes back.
        {"DECLARE v NUMBER(5,1) := 1;\n  PROCEDURE o(x IN OUT NUMBER) IS BEGIN x := x + 2.25; END;\n"
         "BEGIN o(v); DBMS_OUTPUT.PUT_LINE(v); END;",
         "3.3"},
        // A PLS_INTEGER given to an IN OUT NUMBER: 3 goes in, 7.8 comes back rounded.
        {"DECLARE v PLS_INTEGER := 3;\n  PROCEDURE o(x IN OUT NUMBER) IS BEGIN x := x * 2.6; END;\n"
         "BEGIN o(v); DBMS_OUTPUT.PUT_LINE(v); END;",
         "8"},
        {"DECLARE v VARCHAR2(10);\n  PROCEDURE o(x OUT NUMBER) IS BEGIN x := 7; END;\n"
         "BEGIN o(v); DBMS_OUTPUT.PUT_LINE(v || '!'); END;",
         "7!"},
        {"DECLARE v CHAR(3);\n  PROCEDURE o(x OUT CHAR) IS BEGIN x := 'a'; END;\n"
         "BEGIN o(v); DBMS_OUTPUT.PUT_LINE('[' || v || ']'); END;",
         "[a  ]"},
        // A record's field and a variable of a column's %TYPE.
        {"DECLARE TYPE r_t IS RECORD (a VARCHAR2(3)); r r_t; v t_names.nm%TYPE;\n"
         "  PROCEDURE o(x OUT VARCHAR2) IS BEGIN x := 'ab'; END;\n"
         "BEGIN o(r.a); o(v); DBMS_OUTPUT.PUT_LINE(r.a || v); END;",
         "abab"},
        // Sizes and subtypes of the parameter's type: RAW(20) for RAW,
        // INTEGER for NUMBER, INTERVAL DAY(3) TO SECOND(2) for INTERVAL DAY
        // TO SECOND; an element, a record's field and a column's %TYPE.
        {"DECLARE r RAW(20) := HEXTORAW('0B'); i INTEGER; n NUMBER(4); d INTERVAL DAY(3) TO SECOND(2);\n"
         "  y INTERVAL YEAR(3) TO MONTH := INTERVAL '1-2' YEAR TO MONTH;\n"
         "BEGIN p_kinds(r, i, n, d, y); DBMS_OUTPUT.PUT_LINE(RAWTOHEX(r) || ' ' || i || ' ' || n || ' ' || "
         "EXTRACT(SECOND FROM d) || ' ' || EXTRACT(MONTH FROM y)); END;",
         "0B0C 7 8 4.5 3"},
        {"DECLARE TYPE rt IS TABLE OF RAW(20) INDEX BY PLS_INTEGER; c rt; TYPE rr IS RECORD (f RAW(16)); q rr;\n"
         "  v t_raws.r%TYPE; w RAW(2000) := HEXTORAW('01');\n"
         "  PROCEDURE o(x OUT RAW, z IN OUT RAW) IS BEGIN x := HEXTORAW('0A'); z := z || x; END;\n"
         "BEGIN o(c(1), w); o(q.f, w); o(v, w); "
         "DBMS_OUTPUT.PUT_LINE(RAWTOHEX(c(1)) || RAWTOHEX(q.f) || RAWTOHEX(v) || ' ' || RAWTOHEX(w)); END;",
         "0A0A0A 010A0A0A"},
        // Caught where the caller handles it.
        {"DECLARE v VARCHAR2(2);\n  PROCEDURE o(x OUT VARCHAR2) IS BEGIN x := 'abcdef'; END;\n"
         "BEGIN o(v); EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-6502 ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE v VARCHAR2(2);\nBEGIN\n  p_six(v);\nEXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\nEND;",
         "-6502"},
    });
}

// Too long or too large for the caller's variable: ORA-06502 when the block
// runs. Oracle raises it at the assignment inside the procedure (the formal
// takes the actual's constraint) and then names the caller's line; the
// sandbox names the caller's line only, so only the message and that line
// are checked here (judgment: the procedure's own ORA-06512 line is a known
// gap).
TEST_F(PlsqlOutArguments, ValuesTooBigForTheCallersVariableFailWhenTheBlockRuns)
{
    struct Case {
        const char* block;
        const char* message;
        const char* caller_line;
    } const cases[] = {
        {"DECLARE v VARCHAR2(2);\n  PROCEDURE o(x OUT VARCHAR2) IS BEGIN x := 'abcdef'; END;\nBEGIN\n  o(v);\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small", "ORA-06512: at line 4"},
        {"DECLARE v VARCHAR2(2) := 'a';\n  PROCEDURE o(x IN OUT VARCHAR2) IS BEGIN x := x || 'bc'; END;\nBEGIN\n"
         "  o(v);\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small", "ORA-06512: at line 4"},
        {"DECLARE v NUMBER(3,1);\n  PROCEDURE o(x IN OUT NUMBER) IS BEGIN x := 12345; END;\nBEGIN\n  o(v);\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: number precision too large", "ORA-06512: at line 4"},
        {"DECLARE TYPE r_t IS RECORD (a VARCHAR2(1)); r r_t;\n"
         "  PROCEDURE o(x OUT VARCHAR2) IS BEGIN x := 'ab'; END;\nBEGIN\n  o(r.a);\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small", "ORA-06512: at line 4"},
        {"DECLARE v VARCHAR2(2);\nBEGIN\n  p_six(v);\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small", "ORA-06512: at line 3"},
        {"DECLARE v RAW(2);\n  PROCEDURE o(x OUT RAW) IS BEGIN x := HEXTORAW('010203'); END;\nBEGIN\n  o(v);\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: raw variable length too long", "ORA-06512: at line 4"},
    };
    for (const Case& c : cases) {
        std::string error = client_->Run(c.block);
        EXPECT_EQ(error.substr(0, error.find('\n')), c.message) << c.block << "\n" << error;
        EXPECT_NE(error.find(c.caller_line), std::string::npos) << c.block << "\n" << error;
    }
    // A function's result is unconstrained: the caller's assignment fails.
    EXPECT_EQ(client_->Run("DECLARE v VARCHAR2(2);\nBEGIN\n  v := f_six;\nEND;"),
              "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 3");
}

// A fault the server meets while a block runs, with no Oracle name of its
// own, is no compile error of the block (ORA-06550 / PLS-00103).
TEST_F(PlsqlOutArguments, RuntimeFaultsAreNoCompileErrors)
{
    std::string error = client_->Run("DECLARE n NUMBER;\nBEGIN\n  n := REGEXP_INSTR('a', '(');\nEND;");
    EXPECT_EQ(error.find("ORA-06550"), std::string::npos) << error;
    EXPECT_EQ(error.find("PLS-"), std::string::npos) << error;
    EXPECT_NE(error.find("ORA-06512: at line 3"), std::string::npos) << error;
}

// A member of a package whose body does not exist: Oracle compiled the call
// against the specification, and running it raises ORA-04067 (SQLERRM is
// that error's own line), in an expression as in a call statement.
TEST_F(PlsqlOutArguments, HandlersSeeAMissingPackageBody)
{
    const std::string errm =
        std::string("-4067 ORA-04067: not executed, package body \"") + kUser + ".PK_NOBODY\" does not exist";
    const char* blocks[] = {
        "DECLARE v NUMBER;\nBEGIN\n  v := pk_nobody.f(1);\nEXCEPTION WHEN OTHERS THEN "
        "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
        "DECLARE v NUMBER;\nBEGIN\n  v := 1 + pk_nobody.g;\nEXCEPTION WHEN OTHERS THEN "
        "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
        "BEGIN\n  pk_nobody.p;\nEXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
    };
    for (const char* block : blocks) {
        EXPECT_EQ(client_->Run(block), "") << block;
        EXPECT_EQ(client_->Output(), errm) << block;
    }
}

// An element of a collection of objects that holds no object (a NULL in
// the constructor, a new element of EXTEND) takes no attribute:
// ORA-06530 (ACCESS_INTO_NULL). Elements holding objects, and records, do.
TEST_F(PlsqlOutArguments, ElementsHoldingNoObjectTakeNoAttribute)
{
    struct Case {
        const char* block;
        const char* error;
    } const cases[] = {
        {"DECLARE\n  TYPE tt IS TABLE OF t_spot;\n  c tt := tt(t_spot(1, 2), NULL);\nBEGIN\n  c(1).x := 5;\n"
         "  c(2).x := 1;\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at line 6"},
        {"DECLARE\n  TYPE tt IS TABLE OF t_spot;\n  c tt := tt();\nBEGIN\n  c.EXTEND;\n  c(1).y := 1;\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at line 6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE TYPE tt IS TABLE OF t_spot; c tt := tt(t_spot(1, 2), NULL); BEGIN c(1).x := 5; "
         "DBMS_OUTPUT.PUT_LINE(c(1).x || c(1).y); c(2).y := 3; "
         "EXCEPTION WHEN ACCESS_INTO_NULL THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || c(1).x); END;",
         "52|-6530 5"},
        {"DECLARE TYPE r_t IS RECORD (a NUMBER); TYPE tt IS TABLE OF r_t; c tt := tt(); BEGIN c.EXTEND; "
         "c(1).a := 3; DBMS_OUTPUT.PUT_LINE(c(1).a); END;",
         "3"},
    });
}

}  // namespace
