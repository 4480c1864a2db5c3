// Arguments of calls to stored units through the client layer, converted
// as Oracle's PL/SQL Language Reference and SQL Language Reference
// ("Implicit Data Conversion") document: NUMBER and DATE to VARCHAR2 (TO_CHAR
// without a model, NLS_DATE_FORMAT DD-MON-RR), character to NUMBER and DATE
// (ORA-06502 in PL/SQL, ORA-01722 in SQL when it does not convert), NUMBER to
// PLS_INTEGER (rounded); a function's %ROWTYPE and %TYPE results and
// parameters; wrong arguments stay PLS-00306.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_ARG_CONV";

class PlsqlArgConversions : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        SampleTableSuite::SetUpTestSuite();
        for (const char* unit : {
                 "CREATE OR REPLACE PROCEDURE show_v(p VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('v=' || p); END;",
                 "CREATE OR REPLACE PROCEDURE show_n(p NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('n=' || p); END;",
                 "CREATE OR REPLACE PROCEDURE show_i(p PLS_INTEGER) IS BEGIN DBMS_OUTPUT.PUT_LINE('i=' || p); END;",
                 "CREATE OR REPLACE PROCEDURE show_nat(p NATURAL) IS BEGIN DBMS_OUTPUT.PUT_LINE('nat=' || p); END;",
                 "CREATE OR REPLACE PROCEDURE show_d(p DATE) IS\n"
                 "BEGIN\n  DBMS_OUTPUT.PUT_LINE('d=' || TO_CHAR(p, 'YYYY-MM-DD'));\nEND;",
                 "CREATE OR REPLACE PROCEDURE show_bd(p BINARY_DOUBLE) IS\n"
                 "BEGIN\n  IF p = 2.5 THEN DBMS_OUTPUT.PUT_LINE('bd=2.5'); END IF;\nEND;",
                 "CREATE OR REPLACE FUNCTION bracket(p VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN '[' || p || ']'; END;",
                 "CREATE OR REPLACE FUNCTION twice(p NUMBER) RETURN NUMBER IS BEGIN RETURN p * 2; END;",
                 // The string reaches show_n on line 4.
                 "CREATE OR REPLACE PROCEDURE relay(s VARCHAR2) IS\nBEGIN\n  NULL;\n  show_n(s);\nEND;",
                 "CREATE OR REPLACE PACKAGE fmt IS\n"
                 "  FUNCTION pair(a NUMBER, b VARCHAR2 DEFAULT 'x', c DATE DEFAULT NULL) RETURN VARCHAR2;\n"
                 "  PROCEDURE put(n NUMBER);\n"
                 "  PROCEDURE put(s VARCHAR2);\n"
                 "  PROCEDURE two(a NUMBER);\n"
                 "  PROCEDURE two(a NUMBER, b VARCHAR2);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY fmt IS\n"
                 "  FUNCTION pair(a NUMBER, b VARCHAR2 DEFAULT 'x', c DATE DEFAULT NULL) RETURN VARCHAR2 IS\n"
                 "  BEGIN RETURN (a + 1) || '/' || b || '/' || TO_CHAR(c, 'YYYY'); END;\n"
                 "  PROCEDURE put(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('number ' || n); END;\n"
                 "  PROCEDURE put(s VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('string ' || s); END;\n"
                 "  PROCEDURE two(a NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('one ' || a); END;\n"
                 "  PROCEDURE two(a NUMBER, b VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('two ' || a || b); END;\n"
                 "END;"})
            ASSERT_EQ(client_->Run(unit), "") << unit;
    }
};

TEST_F(PlsqlArgConversions, ArgumentsTakeTheParametersTypes)
{
    Expect({
        // NUMBER and DATE to VARCHAR2: TO_CHAR without a model.
        {"DECLARE n NUMBER := 12.5; h NUMBER := 0.5; d DATE := DATE '2024-03-05';\n"
         "BEGIN show_v(n); show_v(h); show_v(7); show_v(d); show_v(n * 2); END;",
         "v=12.5|v=.5|v=7|v=05-MAR-24|v=25"},
        // Character values to NUMBER: blanks around and an exponent are read.
        {"DECLARE s VARCHAR2(10) := '42'; c CHAR(4) := ' 7'; BEGIN show_n(s); show_n(c); show_n('1e3'); "
         "show_n(NULL); END;",
         "n=42|n=7|n=1000|n="},
        // NUMBER to PLS_INTEGER and its subtypes: rounded.
        {"DECLARE n NUMBER := 12.5; m NUMBER := -2.5; BEGIN show_i(n); show_i(m); show_i('7.5'); show_nat(3.4); END;",
         "i=13|i=-3|i=8|nat=3"},
        // To BINARY_DOUBLE.
        {"DECLARE s VARCHAR2(5) := '2.5'; n NUMBER := 2.5; BEGIN show_bd(s); show_bd(n); show_bd(2.5); END;",
         "bd=2.5|bd=2.5|bd=2.5"},
        // Character values to DATE: NLS_DATE_FORMAT, RR years.
        {"DECLARE s VARCHAR2(20) := '05-MAR-24'; BEGIN show_d(s); show_d('01-JAN-99'); END;",
         "d=2024-03-05|d=1999-01-01"},
        // Functions in expressions, package members, named notation, defaults.
        {"DECLARE n NUMBER := 41; s VARCHAR2(5) := '9'; d DATE := DATE '2031-01-01';\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(bracket(n) || twice(s));\n"
         "  DBMS_OUTPUT.PUT_LINE(fmt.pair(s));\n"
         "  DBMS_OUTPUT.PUT_LINE(fmt.pair(b => n, a => s, c => '02-FEB-03'));\n"
         "  DBMS_OUTPUT.PUT_LINE(fmt.pair('1', 2, d));\n"
         "  show_v(p => n);\n"
         "END;",
         "[41]18|10/x/|10/41/2003|2/2/2031|v=41"},
        // Overloads: the exact type picks; where only one overload fits the
        // call, its parameters convert the arguments.
        {"BEGIN fmt.put(5); fmt.put('5'); fmt.two('3'); fmt.two('3', 4); END;",
         "number 5|string 5|one 3|two 34"},
    });
    // CALL from the client.
    EXPECT_EQ(client_->Run("CALL show_v(12.5)"), "");
    EXPECT_EQ(client_->Run("CALL fmt.put(n => '6')"), "");
    EXPECT_EQ(client_->Output(), "v=12.5|number 6");
    // A stored unit calling another, and an anonymous block with binds.
    Expect({{"BEGIN relay('12'); END;", "n=12"}});
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    ASSERT_NE(st, nullptr);
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN show_v(:n); show_n(:s); END;"));
    double n = 3.25;
    wchar_t s[8] = L"64";
    ASSERT_TRUE(OCI_BindDouble(st, L":n", &n));
    ASSERT_TRUE(OCI_BindString(st, L":s", s, 7));
    EXPECT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    OCI_StatementFree(st);
    EXPECT_EQ(client_->Output(), "v=3.25|n=64");
}

TEST_F(PlsqlArgConversions, OutValuesConvertBackIntoTheVariables)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE halves(a IN NUMBER, h OUT NUMBER, tag IN OUT VARCHAR2,\n"
                           "  d IN OUT DATE) IS\n"
                           "BEGIN\n  h := a / 2;\n  tag := tag || '0';\n  d := d + 1;\nEND;"),
              "");
    Expect({
        // NUMBER OUT into VARCHAR2, VARCHAR2 IN OUT from and into NUMBER,
        // DATE IN OUT from and into VARCHAR2 (NLS_DATE_FORMAT).
        {"DECLARE s VARCHAR2(20); n NUMBER := 7; d VARCHAR2(20) := '05-MAR-24'; i PLS_INTEGER;\n"
         "BEGIN\n"
         "  halves(3, s, n, d);\n"
         "  DBMS_OUTPUT.PUT_LINE(s || ' ' || n || ' ' || d);\n"
         "  halves(a => '5', h => i, tag => s, d => d);\n"
         "  DBMS_OUTPUT.PUT_LINE(i || ' ' || s || ' ' || d);\n"
         "END;",
         "1.5 70 06-MAR-24|3 1.50 07-MAR-24"},
        // A value that does not fit the variable is VALUE_ERROR, after the
        // call; the variable keeps its value.
        {"DECLARE s VARCHAR2(2) := 'ab'; n NUMBER := 1; d DATE := SYSDATE;\n"
         "BEGIN\n"
         "  halves(1, n, s, d);\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('value error, s=' || s);\n"
         "END;",
         "value error, s=ab"},
    });
}

// A caller is compiled again on its next call after a unit it calls
// changed. (The sandbox compiles it again from its first translation: an
// argument converted for the old parameter's type keeps that conversion,
// and the caller stays INVALID until it is created again. Arguments that
// needed no conversion are left as written, so such calls still run.)
TEST_F(PlsqlArgConversions, CallersOfAUnitWhoseParameterChangedTypeStillRun)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE retyped(p VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('v ' || p); "
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE retyped_caller IS\nBEGIN\n  retyped('5');\n  retyped(NULL);\nEND;"),
              "");
    Expect({{"BEGIN retyped_caller; END;", "v 5|v "}});
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE retyped(p NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('n ' || p); "
                           "END;"),
              "");
    Expect({{"BEGIN retyped_caller; END;", "n 5|n "}});
}

TEST_F(PlsqlArgConversions, AnotherSchemasUnitsConvertToo)
{
    plsqltest::Client owner("VZ_PLSQL_ARG_OWNER");
    ASSERT_TRUE(owner.ok());
    for (const char* unit : {
             "CREATE OR REPLACE PROCEDURE oshow(p VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('o=' || p); END;",
             "CREATE OR REPLACE PACKAGE opk IS PROCEDURE put(n NUMBER); FUNCTION f(s VARCHAR2) RETURN VARCHAR2; END;",
             "CREATE OR REPLACE PACKAGE BODY opk IS\n"
             "  PROCEDURE put(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('put ' || (n + 1)); END;\n"
             "  FUNCTION f(s VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN '<' || s || '>'; END;\n"
             "END;",
             "GRANT EXECUTE ON oshow TO vz_plsql_arg_conv",
             "GRANT EXECUTE ON opk TO vz_plsql_arg_conv"})
        ASSERT_EQ(owner.Run(unit), "") << unit;
    Expect({{"DECLARE n NUMBER := 5; s VARCHAR2(5) := '6';\n"
             "BEGIN\n"
             "  vz_plsql_arg_owner.oshow(n);\n"
             "  vz_plsql_arg_owner.opk.put(s);\n"
             "  DBMS_OUTPUT.PUT_LINE(vz_plsql_arg_owner.opk.f(n));\n"
             "END;",
             "o=5|put 7|<5>"}});
    EXPECT_EQ(client_->Rows("SELECT vz_plsql_arg_owner.opk.f(9) FROM dual"), "<9>");
}

TEST_F(PlsqlArgConversions, SqlCallsConvertArgumentsToo)
{
    EXPECT_EQ(client_->Rows("SELECT bracket(12) || bracket(0.5) FROM dual"), "[12][.5]");
    EXPECT_EQ(client_->Rows("SELECT twice(s) FROM (SELECT '21' s FROM dual)"), "42");
    EXPECT_EQ(client_->Rows("SELECT s FROM t WHERE bracket(n) = '[2]'"), "two");
    EXPECT_EQ(client_->Rows("SELECT fmt.pair('4', n) FROM t WHERE n = 3"), "5/3/");
    // In SQL a string that is no number is ORA-01722.
    EXPECT_EQ(client_->Rows("SELECT twice(s) FROM t WHERE n = 1").rfind("ORA-01722: invalid number", 0), 0u)
        << client_->Rows("SELECT twice(s) FROM t WHERE n = 1");
}

TEST_F(PlsqlArgConversions, ValuesThatDoNotConvertFailTheCall)
{
    // In PL/SQL the call fails with VALUE_ERROR on the caller's line.
    EXPECT_EQ(client_->Run("BEGIN\n  show_n('abc');\nEND;"),
              "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\n"
              "ORA-06512: at line 2");
    EXPECT_EQ(client_->Run("BEGIN relay('x1'); END;"),
              "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\n"
              "ORA-06512: at \"VZ_PLSQL_ARG_CONV.RELAY\", line 4\nORA-06512: at line 1");
    // A call written over several lines keeps the lines after it the user's.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE relay2(s VARCHAR2) IS\nBEGIN\n  show_v(\n    p => s -- text\n"
                           "  );\n  show_n(s);\nEND;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN relay2('x2'); END;"),
              "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\n"
              "ORA-06512: at \"VZ_PLSQL_ARG_CONV.RELAY2\", line 6\nORA-06512: at line 1");
    client_->Output();
    Expect({{"BEGIN show_n('x'); EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('caught ' || SQLCODE); END;",
             "caught -6502"},
            {"BEGIN show_d('not a date'); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('caught'); END;",
             "caught"}});
    // Beyond PLS_INTEGER's range. (Oracle's text for a NUMBER too large for a
    // PLS_INTEGER parameter is taken to be the numeric overflow of PLS_INTEGER
    // assignments; not confirmed in the documentation.)
    EXPECT_EQ(client_->Run("BEGIN show_i(3000000000); END;").rfind("ORA-01426: numeric overflow", 0), 0u);
}

TEST_F(PlsqlArgConversions, WrongArgumentsStayWrong)
{
    // Conversions Oracle does not make implicitly, a record for a scalar, a
    // missing or unknown argument, one too many.
    for (const char* block : {
             "DECLARE b BOOLEAN := TRUE; BEGIN show_v(b); END;",
             "DECLARE d DATE := SYSDATE; BEGIN show_n(d); END;",
             "BEGIN show_d(5); END;",
             "DECLARE r t%ROWTYPE; BEGIN show_v(r); END;",
             "BEGIN show_v(q => 1); END;",
             "BEGIN show_v(1, 2); END;",
             "BEGIN show_v; END;",
         }) {
        std::string error = client_->Run(block);
        EXPECT_NE(error.find("PLS-00306: wrong number or types of arguments in call to 'SHOW_"), std::string::npos)
            << block << "\n" << error;
    }
    std::string error = client_->Run("BEGIN fmt.pair(); END;");
    EXPECT_NE(error.find("PLS-00306"), std::string::npos) << error;
}

TEST_F(PlsqlArgConversions, OverloadsArePickedByWhatConvertsImplicitly)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE pick IS\n"
                           "  PROCEDURE r(a NUMBER);\n  PROCEDURE r(a VARCHAR2);\n"
                           "  PROCEDURE s(a VARCHAR2);\n  PROCEDURE s(a DATE);\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY pick IS\n"
                           "  PROCEDURE r(a NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('r number ' || a); END;\n"
                           "  PROCEDURE r(a VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('r varchar2 ' || a); END;\n"
                           "  PROCEDURE s(a VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('s varchar2 ' || a); END;\n"
                           "  PROCEDURE s(a DATE) IS BEGIN DBMS_OUTPUT.PUT_LINE('s date ' || TO_CHAR(a, 'YYYY')); END;\n"
                           "END;"),
              "");
    // The same family wins; else the one overload the value converts to
    // (a DATE converts to VARCHAR2, not to NUMBER; a NUMBER to VARCHAR2,
    // not to DATE).
    Expect({{"DECLARE d DATE := DATE '2024-03-05'; n NUMBER := 1.5; i PLS_INTEGER := 2; c CHAR(2) := 'ab';\n"
             "BEGIN pick.r(n); pick.r(i); pick.r(c); pick.r(d); pick.s(n); pick.s(d); pick.s('x'); END;",
             "r number 1.5|r number 2|r varchar2 ab|r varchar2 05-MAR-24|s varchar2 1.5|s date 2024|s varchar2 x"}});
}

TEST_F(PlsqlArgConversions, CallsThatMatchSeveralOverloadsAreRefused)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE amb IS\n"
                           "  FUNCTION g(a NUMBER) RETURN NUMBER;\n"
                           "  FUNCTION g(a NUMBER, b NUMBER DEFAULT 0) RETURN NUMBER;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY amb IS\n"
                           "  FUNCTION g(a NUMBER) RETURN NUMBER IS BEGIN RETURN 1; END;\n"
                           "  FUNCTION g(a NUMBER, b NUMBER DEFAULT 0) RETURN NUMBER IS BEGIN RETURN 2; END;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("DECLARE n NUMBER; BEGIN n := amb.g('1'); END;").substr(0, 85),
              "ORA-06550: line 1, column 30:\nPLS-00307: too many declarations of 'G' match this call");
    EXPECT_EQ(client_->Rows("SELECT amb.g(1) FROM dual"),
              "ORA-06553: PLS-307: too many declarations of 'G' match this call");
    Expect({{"BEGIN DBMS_OUTPUT.PUT_LINE(amb.g('1', '2')); END;", "2"}});
}

TEST_F(PlsqlArgConversions, RowtypeAndColumnTypesInSignatures)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION row_of(p_n t.n%TYPE) RETURN t%ROWTYPE IS r t%ROWTYPE;\n"
                           "BEGIN SELECT * INTO r FROM t WHERE n = p_n; RETURN r; END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION name_of(p_n t.n%TYPE) RETURN t.s%TYPE IS\n"
                           "BEGIN RETURN row_of(p_n).s; END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE rows_api IS\n"
                           "  TYPE brief_t IS RECORD (n NUMBER, s VARCHAR2(20));\n"
                           "  FUNCTION brief(p NUMBER) RETURN brief_t;\n"
                           "  PROCEDURE show(r t%ROWTYPE);\n"
                           "  FUNCTION total(r t%ROWTYPE) RETURN t.v%TYPE;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY rows_api IS\n"
                           "  FUNCTION brief(p NUMBER) RETURN brief_t IS b brief_t;\n"
                           "  BEGIN SELECT n, s INTO b FROM t WHERE n = p; RETURN b; END;\n"
                           "  PROCEDURE show(r t%ROWTYPE) IS BEGIN DBMS_OUTPUT.PUT_LINE(r.s || ':' || r.v); END;\n"
                           "  FUNCTION total(r t%ROWTYPE) RETURN t.v%TYPE IS BEGIN RETURN r.n + r.v; END;\n"
                           "END;"),
              "");
    Expect({{"DECLARE r t%ROWTYPE; b rows_api.brief_t;\n"
             "BEGIN\n"
             "  r := row_of(2);\n"
             "  rows_api.show(r);\n"
             "  b := rows_api.brief('3');\n"
             "  DBMS_OUTPUT.PUT_LINE(b.s || ' ' || name_of(1) || ' ' || row_of(3).v || ' ' || rows_api.total(r));\n"
             "  DBMS_OUTPUT.PUT_LINE(rows_api.brief(1).s);\n"
             "END;",
             "two:20|three one 30 22|one"}});
    EXPECT_EQ(client_->Rows("SELECT name_of(2) FROM dual"), "two");
    // ALL_ARGUMENTS: a %TYPE has the column's type; a %ROWTYPE is a PL/SQL
    // RECORD whose fields (the table's columns) follow one level deeper.
    // (Recent releases may list the fields differently; the listing at
    // DATA_LEVEL 1 is the one of the reference's description of DATA_LEVEL.)
    const std::string arguments = "SELECT object_name || ':' || position || ':' || data_level || ':' || "
                                  "NVL(argument_name, '-') || ':' || data_type FROM user_arguments "
                                  "WHERE object_name IN ('ROW_OF', 'NAME_OF') ORDER BY object_name, sequence";
    const std::string rows = "NAME_OF:0:0:-:VARCHAR2|NAME_OF:1:0:P_N:NUMBER|ROW_OF:0:0:-:PL/SQL RECORD|"
                             "ROW_OF:1:1:N:NUMBER|ROW_OF:2:1:S:VARCHAR2|ROW_OF:3:1:V:NUMBER|ROW_OF:1:0:P_N:NUMBER";
    EXPECT_EQ(client_->Rows(arguments), rows);
    ASSERT_EQ(client_->Run("ALTER FUNCTION row_of COMPILE"), "");
    EXPECT_EQ(client_->Rows(arguments), rows);
    // A t.c%TYPE parameter converts to the column's type.
    Expect({{"DECLARE s VARCHAR2(5) := ' 3'; BEGIN DBMS_OUTPUT.PUT_LINE(name_of(s)); END;", "three"}});
}

}  // namespace
