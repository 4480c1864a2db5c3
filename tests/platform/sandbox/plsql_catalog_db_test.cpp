// Stored PL/SQL units on the server: what a compile keeps (source, status,
// errors at the user's lines, arguments, settings, dependencies), what the
// catalog views show of it, invalidation, and who may write it. The units
// are handed over as the client's translator hands them: the user's text
// and the PL/pgSQL to run, padded so that body line k is line k of the unit.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "db_session.h"
#include "sandbox/instance.h"

namespace {

// A Unit is one compile request. Compile hands its fields to PLSQL$COMPILE as text parameters, and
// Call brings back either the first value or the mapped error text, so a test compares a single
// string. The tests then read the catalog views through a Session to see what was stored. The
// fixture creates one schema with a STAFF table for the whole suite, and units or row changes left
// by one test are still there for the next. Initialisers rely on the field order, and the last
// three fields are JSON texts that default to empty.
struct Unit {
    std::string owner, name, type, source;
    std::vector<std::string> ddl;
    std::string errors = "[]", arguments = "[]", settings = "{}";
};

// Builds the text form of a PostgreSQL array, to be cast with ::text[]. Each item is quoted, so
// commas, braces, line breaks and empty strings inside the DDL stay part of the item. Items a"b
// and c become {"a\"b","c"}, and an empty list becomes {}, an array with no elements.
std::string ArrayLiteral(const std::vector<std::string>& items)
{
    std::string out = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        out += i ? ",\"" : "\"";
        for (char c : items[i]) {
            // Inside a quoted array element a bare quote would end the element and a bare
            // backslash would swallow the next character, so both get a backslash in front.
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// Runs one server statement with text parameters; the first value of the
// first row, or the Oracle error text.
std::string Call(PGconn* conn, const std::string& sql, const std::vector<std::string>& params)
{
    // These pointers borrow the strings in params, which therefore has to stay unchanged until
    // PQexecParams returns.
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    // No parameter types are passed, so the server infers them, which is why statements cast
    // arrays, jsonb and booleans themselves. The final 0 asks for text results: a boolean arrives
    // as "t" and a count as its digits.
    PGresult* r = PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0);
    // Stays empty when a statement succeeds without returning a row, such as CALL or ALTER TABLE.
    // Tests therefore read "" as success, while SQL NULL is kept apart as "<null>".
    std::string out;
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        out = sandbox::MapResultError(r, nullptr).message;
    else if (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0)
        out = PQgetisnull(r, 0, 0) ? "<null>" : PQgetvalue(r, 0, 0);
    PQclear(r);
    return out;
}

// Returns the number of stored errors as text, "0" for a VALID unit, or the ORA- message when the
// compile is refused outright. Warnings are not in the count. With replace false, a unit that
// already exists is refused instead of replaced.
std::string Compile(PGconn* conn, const Unit& u, bool replace = true)
{
    return Call(conn,
                "SELECT \"SYS\".\"PLSQL$COMPILE\"($1, $2, $3, $4, $5::text[], $6::jsonb, $7::jsonb, $8::jsonb, "
                "$9::boolean)",
                {u.owner, u.name, u.type, u.source, ArrayLiteral(u.ddl), u.errors, u.arguments, u.settings,
                 replace ? "true" : "false"});
}

// The same schema name is written out in the DDL texts and in several expected results, so
// changing it here alone would make them disagree.
const char* kOwner = "VZ_PLSQL_CAT";

Unit RaiseSal()
{
    Unit u{kOwner, "RAISE_SAL", "PROCEDURE",
           "PROCEDURE raise_sal(p_empno NUMBER, p_pct NUMBER DEFAULT 10) IS\n"
           "  v_sal NUMBER;\n"
           "BEGIN\n"
           "  SELECT sal INTO v_sal FROM staff WHERE empno = p_empno;\n"
           "  UPDATE staff SET sal = v_sal * (1 + p_pct / 100) WHERE empno = p_empno;\n"
           "END;\n",
           {R"(CREATE OR REPLACE PROCEDURE "VZ_PLSQL_CAT"."RAISE_SAL"("P_EMPNO" numeric, "P_PCT" numeric DEFAULT 10)
LANGUAGE plpgsql AS $b$#variable_conflict use_column
DECLARE "V_SAL" numeric;
BEGIN
  SELECT "SAL" INTO "V_SAL" FROM "VZ_PLSQL_CAT"."STAFF" WHERE "EMPNO" = "P_EMPNO";
  UPDATE "VZ_PLSQL_CAT"."STAFF" SET "SAL" = "V_SAL" * (1 + "P_PCT" / 100) WHERE "EMPNO" = "P_EMPNO";
END $b$)"}};
    // One entry per parameter. P_PCT carries defaulted "Y" because the source gives it DEFAULT 10,
    // and the user_arguments check expects these same values back.
    u.arguments =
        R"([{"object_name":"RAISE_SAL","subprogram_id":1,"position":1,"sequence":1,"argument_name":"P_EMPNO","data_type":"NUMBER","in_out":"IN","defaulted":"N","pls_type":"NUMBER"},
            {"object_name":"RAISE_SAL","subprogram_id":1,"position":2,"sequence":2,"argument_name":"P_PCT","data_type":"NUMBER","in_out":"IN","defaulted":"Y","pls_type":"NUMBER"}])";
    u.settings =
        R"({"plsql_debug":false,"plsql_optimize_level":2,"plsql_code_type":"INTERPRETED","plsql_warnings":"DISABLE:ALL","nls_length_semantics":"BYTE"})";
    return u;
}

// FUNCTION name RETURN NUMBER returning a constant.
Unit Constant(const std::string& name, const std::string& value)
{
    return Unit{kOwner, name, "FUNCTION",
                "FUNCTION " + name + " RETURN NUMBER IS\nBEGIN\n  RETURN " + value + ";\nEND;",
                {"CREATE OR REPLACE FUNCTION \"VZ_PLSQL_CAT\".\"" + name +
                 "\"() RETURNS numeric LANGUAGE plpgsql AS $b$\nBEGIN\n  RETURN " + value + ";\nEND $b$"}};
}

class PlsqlCatalog : public ::testing::Test {
protected:
    // Runs once before the first test. If the login fails, the ASSERT returns from here before
    // STAFF is created.
    static void SetUpTestSuite()
    {
        // The string lives on the heap from here until TearDownTestSuite, and each test logs in
        // with it to open its own session.
        password_ = new std::string(sbtest::FreshUser(kOwner));
        sbtest::Session s(kOwner, *password_);
        ASSERT_TRUE(s.ok()) << s.login_error().message;
        s.Rows("CREATE TABLE staff (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2))");
        s.Rows("INSERT INTO staff VALUES (1, 'KING', 5000)");
    }
    static void TearDownTestSuite() { delete password_; }
    static std::string* password_;
};
std::string* PlsqlCatalog::password_ = nullptr;

TEST_F(PlsqlCatalog, ServerPreloadsTheDebuggerAndTheChecks)
{
    sbtest::Session s(kOwner, *password_);
    // Only a preloaded pg_stat_statements answers; the same setting loads the others.
    EXPECT_EQ(Call(s.conn(), "SELECT COUNT(*) >= 0 FROM pg_stat_statements", {}), "t");
    // The names are joined in alphabetical order, so a missing extension shows up as a gap in the
    // compared string.
    EXPECT_EQ(Call(s.conn(),
                   "SELECT string_agg(extname, ',' ORDER BY extname) FROM pg_extension "
                   "WHERE extname IN ('plpgsql_check', 'pldbgapi', 'pg_stat_statements')",
                   {}),
              "pg_stat_statements,pldbgapi,plpgsql_check");
}

TEST_F(PlsqlCatalog, ValidUnitIsKeptWithSourceArgumentsSettingsAndDependencies)
{
    sbtest::Session s(kOwner, *password_);
    ASSERT_EQ(Compile(s.conn(), RaiseSal()), "0");
    // Rows puts | between columns and ; between rows, and prints NULL as <null>. The expected
    // strings throughout the tests use this form.
    EXPECT_EQ(s.Rows("SELECT object_type, status FROM user_objects WHERE object_name = 'RAISE_SAL'"),
              "PROCEDURE|VALID");
    // A NULL in either date would make the condition unknown and the count 0, so this also proves
    // that both dates are filled in.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'RAISE_SAL' "
                     "AND created <= last_ddl_time AND last_ddl_time >= SYSDATE - 1"),
              "1");
    // Line by line as written, each with its end of line.
    EXPECT_EQ(s.Rows("SELECT line, text FROM user_source WHERE name = 'RAISE_SAL' AND line IN (1, 3, 6) ORDER BY line"),
              "1|PROCEDURE raise_sal(p_empno NUMBER, p_pct NUMBER DEFAULT 10) IS\n;3|BEGIN\n;6|END;\n");
    // The source ends with a line break after END;, and that must not count as a seventh, empty
    // line.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_source WHERE name = 'RAISE_SAL'"), "6");
    EXPECT_EQ(s.Rows("SELECT argument_name, position, data_type, in_out, defaulted FROM user_arguments "
                     "WHERE object_name = 'RAISE_SAL' ORDER BY \"SEQUENCE\""),
              "P_EMPNO|1|NUMBER|IN|N;P_PCT|2|NUMBER|IN|Y");
    EXPECT_EQ(s.Rows("SELECT object_name, procedure_name, object_type FROM user_procedures WHERE object_name = 'RAISE_SAL'"),
              "RAISE_SAL|<null>|PROCEDURE");
    EXPECT_EQ(s.Rows("SELECT plsql_optimize_level, plsql_code_type, plsql_debug, plsql_warnings, nls_length_semantics "
                     "FROM user_plsql_object_settings WHERE name = 'RAISE_SAL'"),
              "2|INTERPRETED|FALSE|DISABLE:ALL|BYTE");
    // STAFF is the table the body uses. STANDARD appears nowhere in the unit, yet it is listed as
    // a dependency, so queries about other units either expect it too or filter by owner.
    EXPECT_EQ(s.Rows("SELECT referenced_owner, referenced_name, referenced_type, dependency_type FROM user_dependencies "
                     "WHERE name = 'RAISE_SAL' ORDER BY referenced_name"),
              "VZ_PLSQL_CAT|STAFF|TABLE|HARD;SYS|STANDARD|PACKAGE|HARD");
    EXPECT_EQ(Call(s.conn(), "CALL \"VZ_PLSQL_CAT\".\"RAISE_SAL\"(1, 10)", {}), "");
    // 5000 * (1 + 10 / 100) = 5500, printed with two decimals because the column is NUMBER(7,2).
    // The update stays in STAFF for later tests.
    EXPECT_EQ(s.Rows("SELECT sal FROM staff WHERE empno = 1"), "5500.00");
    // A unit is its owner's until granted: other users neither run nor see it.
    sbtest::Session scott;
    // Only some error text is required here, not a particular message.
    EXPECT_NE(Call(scott.conn(), "CALL \"VZ_PLSQL_CAT\".\"RAISE_SAL\"(1, 10)", {}), "");
    EXPECT_EQ(scott.Rows("SELECT COUNT(*) FROM all_source WHERE owner = 'VZ_PLSQL_CAT'"), "0");
}

TEST_F(PlsqlCatalog, SemanticErrorsAreKeptAtTheUsersLinesAndTheUnitCannotBeCalled)
{
    sbtest::Session s(kOwner, *password_);
    // Four statements fail, each for its own reason: an unknown column, a missing table, an
    // undeclared variable and an unknown function. The missing table stands on a line of its own,
    // so the error line can differ from the line where the statement starts.
    Unit u{kOwner, "BAD_PROC", "PROCEDURE",
           "PROCEDURE bad_proc IS\n"
           "  v NUMBER;\n"
           "BEGIN\n"
           "  SELECT salary INTO v FROM staff;\n"
           "  SELECT 1 INTO v FROM\n"
           "    nosuch_table;\n"
           "  v := w + 1;\n"
           "  v := no_fn(1);\n"
           "END;",
           {R"(CREATE OR REPLACE PROCEDURE "VZ_PLSQL_CAT"."BAD_PROC"() LANGUAGE plpgsql AS $b$#variable_conflict use_column
DECLARE "V" numeric;
BEGIN
  SELECT "SALARY" INTO "V" FROM "VZ_PLSQL_CAT"."STAFF";
  SELECT 1 INTO "V" FROM
    "VZ_PLSQL_CAT"."NOSUCH_TABLE";
  "V" := "W" + 1;
  "V" := "VZ_PLSQL_CAT"."NO_FN"(1);
END $b$)"}};
    // Each of the four bad statements gives two rows, one where the statement begins and one at
    // the cause, hence 8.
    ASSERT_EQ(Compile(s.conn(), u), "8");
    EXPECT_EQ(s.Rows("SELECT \"SEQUENCE\", line, position, text, attribute, message_number FROM user_errors "
                     "WHERE name = 'BAD_PROC' ORDER BY \"SEQUENCE\""),
              "1|4|3|PL/SQL: SQL Statement ignored|ERROR|0;"
              "2|4|10|PL/SQL: ORA-00904: \"SALARY\": invalid identifier|ERROR|0;"
              "3|5|3|PL/SQL: SQL Statement ignored|ERROR|0;"
              "4|6|5|PL/SQL: ORA-00942: table or view does not exist|ERROR|0;"
              "5|7|3|PL/SQL: Statement ignored|ERROR|0;"
              "6|7|8|PLS-00201: identifier 'W' must be declared|ERROR|201;"
              "7|8|3|PL/SQL: Statement ignored|ERROR|0;"
              "8|8|8|PLS-00201: identifier 'NO_FN' must be declared|ERROR|201");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'BAD_PROC'"), "INVALID");
    // Calling the stored but INVALID unit gives Oracle's message about its state, not the failure
    // of its first bad statement.
    EXPECT_EQ(Call(s.conn(), "CALL \"VZ_PLSQL_CAT\".\"BAD_PROC\"()", {}),
              "ORA-06575: Package or function BAD_PROC is in an invalid state");

    // Syntax errors come from the translator; the unit is kept with them.
    Unit syntax{kOwner, "BAD_SYNTAX", "FUNCTION", "FUNCTION bad_syntax RETURN NUMBER IS\nBEGIN\n  RETURN 1 +;\nEND;", {}};
    // With no DDL to run, the error list handed over is the only source of errors. Position 13 is
    // the semicolon in "  RETURN 1 +;".
    syntax.errors = R"([{"line":3,"position":13,"text":"PLS-00103: Encountered the symbol \";\" when expecting one of the following:","attribute":"ERROR","message_number":103}])";
    ASSERT_EQ(Compile(s.conn(), syntax), "1");
    EXPECT_EQ(s.Rows("SELECT line, position, message_number FROM user_errors WHERE name = 'BAD_SYNTAX'"), "3|13|103");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'BAD_SYNTAX'"), "INVALID");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_source WHERE name = 'BAD_SYNTAX'"), "4");

    // Mended, the same unit becomes VALID and its errors go.
    ASSERT_EQ(Compile(s.conn(), Constant("BAD_SYNTAX", "1")), "0");
    // Warnings, when the settings ask for them, leave the unit VALID.
    Unit warned = Constant("WARNED", "1");
    warned.source = "FUNCTION warned RETURN NUMBER IS\nBEGIN\n  RETURN 1;\n  dbms_output.put_line('x');\nEND;";
    warned.ddl = {"CREATE OR REPLACE FUNCTION \"VZ_PLSQL_CAT\".\"WARNED\"() RETURNS numeric LANGUAGE plpgsql AS "
                  "$b$\nBEGIN\n  RETURN 1;\n  PERFORM dbms_output.put_line('x');\nEND $b$"};
    warned.settings = R"({"plsql_warnings":"ENABLE:ALL"})";
    // One warning row is stored, yet the result is "0", because only errors count.
    ASSERT_EQ(Compile(s.conn(), warned), "0");
    EXPECT_EQ(s.Rows("SELECT line, position, text, attribute, message_number FROM user_errors WHERE name = 'WARNED'"),
              "4|3|PLW-06002: Unreachable code|WARNING|6002");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'WARNED'"), "VALID");
    // Compiling again with warnings off must also clear the row left by the previous compile.
    warned.settings = R"({"plsql_warnings":"DISABLE:ALL"})";
    ASSERT_EQ(Compile(s.conn(), warned), "0");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'WARNED'"), "0");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'BAD_SYNTAX'"), "0");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'BAD_SYNTAX'"), "VALID");
}

TEST_F(PlsqlCatalog, CreateDropAndRecompileFollowOraclesRules)
{
    sbtest::Session s(kOwner, *password_);
    Unit one = Constant("ONE", "1");
    ASSERT_EQ(Compile(s.conn(), one), "0");
    EXPECT_EQ(Compile(s.conn(), one, false), "ORA-00955: name is already used by an existing object");
    // Only the type changes here, and then the name. The DDL still names the function ONE, which
    // PostgreSQL would replace without complaint, so the refusal has to come from comparing name
    // and type with existing objects. Functions, procedures and tables share one set of names, and
    // replace does not reach across types.
    Unit clash = one;
    clash.type = "PROCEDURE";
    EXPECT_EQ(Compile(s.conn(), clash), "ORA-00955: name is already used by an existing object");
    clash.name = "STAFF";
    EXPECT_EQ(Compile(s.conn(), clash), "ORA-00955: name is already used by an existing object");
    // A changed result type replaces the routine instead of failing.
    Unit text_one = one;
    // PostgreSQL's CREATE OR REPLACE FUNCTION refuses a different result type, so the compile has
    // to remove the old routine first. The source still says RETURN NUMBER; the value 'one' can
    // only come from this DDL.
    text_one.ddl = {R"(CREATE OR REPLACE FUNCTION "VZ_PLSQL_CAT"."ONE"() RETURNS text LANGUAGE plpgsql AS $b$
BEGIN
  RETURN 'one';
END $b$)"};
    ASSERT_EQ(Compile(s.conn(), text_one), "0");
    EXPECT_EQ(Call(s.conn(), "SELECT \"VZ_PLSQL_CAT\".\"ONE\"()", {}), "one");
    // Recompiling takes no source, so it works from what was stored. The last argument turns
    // debugging on, which the next query shows as plsql_debug TRUE.
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$RECOMPILE\"($1, 'ONE', 'FUNCTION', true)", {kOwner}), "0");
    EXPECT_EQ(s.Rows("SELECT plsql_debug FROM user_plsql_object_settings WHERE name = 'ONE'"), "TRUE");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$DROP\"($1, 'ONE', 'FUNCTION')", {kOwner}), "");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'ONE'"), "0");
    // Looks in PostgreSQL's own catalog as well, since the views could lose the unit while its
    // routine lived on.
    EXPECT_EQ(Call(s.conn(), "SELECT COUNT(*) FROM pg_proc WHERE proname = 'ONE'", {}), "0");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$DROP\"($1, 'ONE', 'FUNCTION')", {kOwner}),
              "ORA-04043: object ONE does not exist");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$RECOMPILE\"($1, 'ONE', 'FUNCTION', false)", {kOwner}),
              "ORA-04043: object ONE does not exist");
}

TEST_F(PlsqlCatalog, PackagesListMembersAndBodiesFollowTheirSpecification)
{
    sbtest::Session s(kOwner, *password_);
    Unit spec{kOwner, "PAY", "PACKAGE",
              "PACKAGE pay IS\n  FUNCTION total RETURN NUMBER;\n  PROCEDURE bump(p NUMBER);\nEND pay;", {}};
    // The entry with position 0 and no argument_name is the result of TOTAL; real parameters start
    // at position 1, as P of BUMP does. The specification has no DDL, so these entries and its
    // source are what it hands over.
    spec.arguments = R"([{"object_name":"TOTAL","package_name":"PAY","subprogram_id":1,"position":0,"sequence":1,"data_type":"NUMBER","in_out":"OUT"},
                         {"object_name":"BUMP","package_name":"PAY","subprogram_id":2,"position":1,"sequence":1,"argument_name":"P","data_type":"NUMBER","in_out":"IN"}])";
    ASSERT_EQ(Compile(s.conn(), spec), "0");
    Unit body{kOwner, "PAY", "PACKAGE BODY",
              "PACKAGE BODY pay IS\n"
              "  FUNCTION total RETURN NUMBER IS\n"
              "  BEGIN\n"
              "    FOR r IN (SELECT SUM(sal) s FROM staff) LOOP RETURN r.s; END LOOP;\n"
              "  END;\n"
              "  PROCEDURE bump(p NUMBER) IS BEGIN UPDATE staff SET sal = sal + p; END;\n"
              "END pay;",
              {"CREATE OR REPLACE FUNCTION \"VZ_PLSQL_CAT\".\"PAY.TOTAL\"() RETURNS numeric LANGUAGE plpgsql AS "
               "$b$\n\nBEGIN\n    RETURN (SELECT SUM(\"SAL\") FROM \"VZ_PLSQL_CAT\".\"STAFF\");\nEND $b$",
               "CREATE OR REPLACE PROCEDURE \"VZ_PLSQL_CAT\".\"PAY.BUMP\"(\"P\" numeric) LANGUAGE plpgsql AS "
               "$b$\n\n\n\n\nBEGIN UPDATE \"VZ_PLSQL_CAT\".\"STAFF\" SET \"SAL\" = \"SAL\" + \"P\"; END $b$"}};
    ASSERT_EQ(Compile(s.conn(), body), "0");
    EXPECT_EQ(s.Rows("SELECT object_type, status FROM user_objects WHERE object_name = 'PAY' ORDER BY 1"),
              "PACKAGE|VALID;PACKAGE BODY|VALID");
    // The package itself is listed as subprogram 0 without a procedure name, and its members
    // follow with their own numbers.
    EXPECT_EQ(s.Rows("SELECT procedure_name, subprogram_id FROM user_procedures WHERE object_name = 'PAY' "
                     "ORDER BY subprogram_id"),
              "<null>|0;TOTAL|1;BUMP|2");
    // The body depends on its own specification, in line with it becoming INVALID below when the
    // specification changes.
    EXPECT_EQ(s.Rows("SELECT referenced_name, referenced_type FROM user_dependencies "
                     "WHERE name = 'PAY' AND type = 'PACKAGE BODY' ORDER BY 1"),
              "PAY|PACKAGE;STAFF|TABLE;STANDARD|PACKAGE");
    // The body's members are no objects of their own.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name LIKE 'PAY.%'"), "0");

    // A unit that calls the package depends on the specification.
    Unit caller{kOwner, "PAY_REPORT", "FUNCTION", "FUNCTION pay_report RETURN NUMBER IS\nBEGIN\n  RETURN pay.total;\nEND;",
                {R"(CREATE OR REPLACE FUNCTION "VZ_PLSQL_CAT"."PAY_REPORT"() RETURNS numeric LANGUAGE plpgsql AS $b$
BEGIN
  RETURN "VZ_PLSQL_CAT"."PAY.TOTAL"();
END $b$)"}};
    // The DDL calls the routine "PAY.TOTAL", but the dependency must be recorded on the package
    // PAY.
    ASSERT_EQ(Compile(s.conn(), caller), "0");
    EXPECT_EQ(s.Rows("SELECT referenced_name, referenced_type FROM user_dependencies "
                     "WHERE name = 'PAY_REPORT' AND referenced_owner = 'VZ_PLSQL_CAT'"),
              "PAY|PACKAGE");
    // The same specification again changes nothing; a new one leaves the
    // body and the callers INVALID.
    ASSERT_EQ(Compile(s.conn(), spec), "0");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name IN ('PAY', 'PAY_REPORT') AND status = 'VALID'"),
              "3");
    // Only the source differs, by one added variable; the arguments stay the same. That is enough
    // to count as a new specification.
    spec.source = "PACKAGE pay IS\n  FUNCTION total RETURN NUMBER;\n  PROCEDURE bump(p NUMBER);\n  limit_sal NUMBER;\nEND pay;";
    ASSERT_EQ(Compile(s.conn(), spec), "0");
    EXPECT_EQ(s.Rows("SELECT object_name, object_type, status FROM user_objects "
                     "WHERE object_name IN ('PAY', 'PAY_REPORT') ORDER BY 1, 2"),
              "PAY|PACKAGE|VALID;PAY|PACKAGE BODY|INVALID;PAY_REPORT|FUNCTION|INVALID");
    // Another user may not compile in the schema: the unit is left as it is.
    sbtest::Session scott;
    // For a user who may not compile here the call still returns "0" and raises nothing. A zero
    // therefore does not prove the unit is VALID; the status has to be read separately.
    EXPECT_EQ(Call(scott.conn(), "SELECT \"SYS\".\"PLSQL$VALIDATE\"($1, 'PAY')", {kOwner}), "0");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'PAY' AND object_type = 'PACKAGE BODY'"),
              "INVALID");
    // PLSQL$VALIDATE takes a name without a type, so this one call covers the specification and
    // the body. Together with PAY_REPORT that makes the 3 VALID objects counted below.
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$VALIDATE\"($1, 'PAY')", {kOwner}), "0");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$VALIDATE\"($1, 'PAY_REPORT')", {kOwner}), "0");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name IN ('PAY', 'PAY_REPORT') AND status = 'VALID'"),
              "3");

    // A body that leaves a member out takes its routine away.
    body.ddl.pop_back();
    ASSERT_EQ(Compile(s.conn(), body), "0");
    // Only PAY.TOTAL is left. The dot is an ordinary character in LIKE, so the pattern cannot
    // match PAY_REPORT.
    EXPECT_EQ(Call(s.conn(), "SELECT COUNT(*) FROM pg_proc WHERE proname LIKE 'PAY.%'", {}), "1");
    // DROP PACKAGE takes the body along.
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$DROP\"($1, 'PAY', 'PACKAGE')", {kOwner}), "");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'PAY'"), "0");
    EXPECT_EQ(Call(s.conn(), "SELECT COUNT(*) FROM pg_proc WHERE proname LIKE 'PAY.%'", {}), "0");
    // Dropping the package does not drop its caller, which stays in the catalog as INVALID.
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'PAY_REPORT'"), "INVALID");
}

TEST_F(PlsqlCatalog, ChangingOrDroppingATableInvalidatesItsUnitsUntilTheyAreCheckedAgain)
{
    sbtest::Session s(kOwner, *password_);
    s.Rows("CREATE TABLE temp_rates (id NUMBER, rate NUMBER)");
    Unit u{kOwner, "RATE_OF", "FUNCTION", "FUNCTION rate_of(p NUMBER) RETURN NUMBER IS\n  r NUMBER;\nBEGIN\n  SELECT rate INTO r FROM temp_rates WHERE id = p;\n  RETURN r;\nEND;",
           {R"(CREATE OR REPLACE FUNCTION "VZ_PLSQL_CAT"."RATE_OF"("P" numeric) RETURNS numeric LANGUAGE plpgsql AS $b$#variable_conflict use_column
DECLARE "R" numeric;
BEGIN
  SELECT "RATE" INTO "R" FROM "VZ_PLSQL_CAT"."TEMP_RATES" WHERE "ID" = "P";
  RETURN "R";
END $b$)"}};
    ASSERT_EQ(Compile(s.conn(), u), "0");
    // The new column is not used by RATE_OF, yet any change to the table marks the unit INVALID
    // until it is validated again.
    s.Rows("ALTER TABLE temp_rates ADD (note VARCHAR2(10))");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'RATE_OF'"), "INVALID");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$VALIDATE\"($1, 'RATE_OF')", {kOwner}), "0");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'RATE_OF'"), "VALID");
    s.Rows("DROP TABLE temp_rates");
    EXPECT_EQ(s.Rows("SELECT status FROM user_objects WHERE object_name = 'RATE_OF'"), "INVALID");
    // The one failing SELECT gives the usual pair of rows, so the count is 2. This time the errors
    // come from checking the stored unit again, not from a new compile.
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$VALIDATE\"($1, 'RATE_OF')", {kOwner}), "2");
    // In "  SELECT rate INTO r FROM temp_rates" the table name begins at column 27.
    EXPECT_EQ(s.Rows("SELECT line, position, text FROM user_errors WHERE name = 'RATE_OF' ORDER BY \"SEQUENCE\""),
              "4|3|PL/SQL: SQL Statement ignored;4|27|PL/SQL: ORA-00942: table or view does not exist");
    EXPECT_EQ(Call(s.conn(), "SELECT \"VZ_PLSQL_CAT\".\"RATE_OF\"(1)", {}),
              "ORA-06575: Package or function RATE_OF is in an invalid state");
}

TEST_F(PlsqlCatalog, TriggersAreKeptEnabledAndDisabledAndRefusedOnMissingTables)
{
    sbtest::Session s(kOwner, *password_);
    Unit t{kOwner, "STAFF_BIU", "TRIGGER",
           "TRIGGER staff_biu BEFORE INSERT OR UPDATE ON staff FOR EACH ROW\nBEGIN\n  :new.ename := UPPER(:new.ename);\nEND;",
           {R"(CREATE OR REPLACE FUNCTION "VZ_PLSQL_CAT"."STAFF_BIU$TRG"() RETURNS trigger LANGUAGE plpgsql AS $b$
BEGIN
  NEW."ENAME" := upper(NEW."ENAME");
  RETURN NEW;
END $b$)",
            R"(CREATE TRIGGER "STAFF_BIU" BEFORE INSERT OR UPDATE ON "VZ_PLSQL_CAT"."STAFF" FOR EACH ROW EXECUTE FUNCTION "VZ_PLSQL_CAT"."STAFF_BIU$TRG"())"}};
    // CREATE TRIGGER is written without OR REPLACE, so the second compile succeeds only if the
    // earlier trigger is removed before the DDL runs.
    ASSERT_EQ(Compile(s.conn(), t), "0");
    // Made again under its name, as CREATE OR REPLACE TRIGGER does.
    ASSERT_EQ(Compile(s.conn(), t), "0");
    EXPECT_EQ(s.Rows("SELECT object_type, status FROM user_objects WHERE object_name = 'STAFF_BIU'"), "TRIGGER|VALID");
    EXPECT_EQ(s.Rows("SELECT referenced_name, referenced_type FROM user_dependencies WHERE name = 'STAFF_BIU' ORDER BY 1"),
              "STAFF|TABLE;STANDARD|PACKAGE");
    s.Rows("INSERT INTO staff VALUES (2, 'blake', 100)");
    EXPECT_EQ(s.Rows("SELECT ename FROM staff WHERE empno = 2"), "BLAKE");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$ENABLE_TRIGGER\"($1, 'STAFF_BIU', false)", {kOwner}), "");
    s.Rows("INSERT INTO staff VALUES (3, 'ward', 100)");
    // The lower-case name shows that the disabled trigger did not fire, whereas 'blake' was turned
    // into BLAKE above.
    EXPECT_EQ(s.Rows("SELECT ename FROM staff WHERE empno = 3"), "ward");
    // Switching a trigger leaves the table's other users VALID.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_dependencies d JOIN user_objects o ON o.object_name = d.name "
                     "AND o.object_type = d.type WHERE d.referenced_name = 'STAFF' AND o.status = 'INVALID'"),
              "0");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$ENABLE_TRIGGER\"($1, 'NONE', true)", {kOwner}),
              "ORA-04080: trigger 'NONE' does not exist");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$DROP\"($1, 'STAFF_BIU', 'TRIGGER')", {kOwner}), "");
    EXPECT_EQ(Call(s.conn(), "SELECT COUNT(*) FROM pg_trigger WHERE tgname = 'STAFF_BIU'", {}), "0");

    Unit missing = t;
    missing.name = "GHOST_BI";
    missing.ddl = {R"(CREATE OR REPLACE FUNCTION "VZ_PLSQL_CAT"."GHOST_BI$TRG"() RETURNS trigger LANGUAGE plpgsql AS $b$
BEGIN
  RETURN NEW;
END $b$)",
                   R"(CREATE TRIGGER "GHOST_BI" BEFORE INSERT ON "VZ_PLSQL_CAT"."GHOST" FOR EACH ROW EXECUTE FUNCTION "VZ_PLSQL_CAT"."GHOST_BI$TRG"())"};
    // A missing table inside a procedure body is kept as an error row, but here CREATE TRIGGER
    // itself fails and the whole compile is refused. The error also undoes the function created by
    // the first statement, and no unit is stored.
    EXPECT_EQ(Compile(s.conn(), missing), "ORA-00942: table or view does not exist");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'GHOST_BI'"), "0");
}

TEST_F(PlsqlCatalog, ObjectTypesAreReplacedWithTheirBodyAndKeptWhileTablesUseThem)
{
    sbtest::Session s(kOwner, *password_);
    // The same column list goes into the source and the DDL. CREATE TYPE has no OR REPLACE form,
    // so compiling POINT a second time needs the old type removed first, along with the routine
    // that takes it as a parameter.
    auto type_of = [](const std::string& columns) {
        return Unit{kOwner, "POINT", "TYPE", "TYPE point AS OBJECT (" + columns + ")",
                    {"CREATE TYPE \"VZ_PLSQL_CAT\".\"POINT\" AS (" + columns + ")"}};
    };
    ASSERT_EQ(Compile(s.conn(), type_of("\"X\" numeric, \"Y\" numeric")), "0");
    // The member function receives its object as the parameter SELF. The parentheses in
    // ("SELF")."X" make it a field of that value; without them SELF would be read as a table name.
    Unit body{kOwner, "POINT", "TYPE BODY",
              "TYPE BODY point AS\n  MEMBER FUNCTION dist RETURN NUMBER IS\n  BEGIN\n    RETURN x + y;\n  END;\nEND;",
              {R"(CREATE OR REPLACE FUNCTION "VZ_PLSQL_CAT"."POINT.DIST"("SELF" "VZ_PLSQL_CAT"."POINT") RETURNS numeric
LANGUAGE plpgsql AS $b$

BEGIN
    RETURN ("SELF")."X" + ("SELF")."Y";
END $b$)"}};
    ASSERT_EQ(Compile(s.conn(), body), "0");
    EXPECT_EQ(s.Rows("SELECT object_type, status FROM user_objects WHERE object_name = 'POINT' ORDER BY 1"),
              "TYPE|VALID;TYPE BODY|VALID");
    // A new form of the type leaves the body waiting for its next compile.
    ASSERT_EQ(Compile(s.conn(), type_of("\"X\" numeric, \"Y\" numeric, \"Z\" numeric")), "0");
    EXPECT_EQ(s.Rows("SELECT object_type, status FROM user_objects WHERE object_name = 'POINT' ORDER BY 1"),
              "TYPE|VALID;TYPE BODY|INVALID");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$VALIDATE\"($1, 'POINT')", {kOwner}), "0");
    // The row has three fields, so the call works only if the routine was built again for the new
    // form of the type: 3 + 4 = 7.
    EXPECT_EQ(Call(s.conn(), "SELECT \"VZ_PLSQL_CAT\".\"POINT.DIST\"(ROW(3, 4, 0)::\"VZ_PLSQL_CAT\".\"POINT\")", {}), "7");
    s.Rows("CREATE TABLE shapes (p NUMBER)");
    // Call sends this to PostgreSQL as written, and the dependency of SHAPES on POINT must be seen
    // all the same.
    EXPECT_EQ(Call(s.conn(), "ALTER TABLE \"VZ_PLSQL_CAT\".\"SHAPES\" ADD \"AT\" \"VZ_PLSQL_CAT\".\"POINT\"", {}), "");
    EXPECT_EQ(s.Rows("SELECT referenced_name, referenced_type FROM user_dependencies WHERE name = 'SHAPES'"),
              "POINT|TYPE");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$DROP\"($1, 'POINT', 'TYPE')", {kOwner}),
              "ORA-02303: cannot drop or replace a type with type or table dependents");
    // The refused drop leaves both objects in place, the type and its body.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'POINT'"), "2");
    // a table in the recycle bin still uses the type
    s.Rows("DROP TABLE shapes PURGE");
    EXPECT_EQ(Call(s.conn(), "SELECT \"SYS\".\"PLSQL$DROP\"($1, 'POINT', 'TYPE')", {kOwner}), "");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'POINT'"), "0");
}

TEST_F(PlsqlCatalog, NobodyWritesAnotherSchemasUnitsOrSysTables)
{
    sbtest::Session scott;
    ASSERT_TRUE(scott.ok());
    Unit u = RaiseSal();
    // The DDL still names RAISE_SAL, so a compile that got as far as running it would replace the
    // owner's routine. The unit also names the right owner, so the refusal must depend on who is
    // logged in.
    u.name = "INTRUDER";
    EXPECT_EQ(Compile(scott.conn(), u), "ORA-01031: insufficient privileges");
    EXPECT_EQ(Call(scott.conn(), "SELECT \"SYS\".\"PLSQL$DROP\"($1, 'RAISE_SAL', 'PROCEDURE')", {kOwner}),
              "ORA-01031: insufficient privileges");
    // Calling plsql$store directly is refused with the same message, so going round PLSQL$COMPILE
    // gains nothing.
    EXPECT_EQ(Call(scott.conn(),
                   "SELECT \"SYS\".plsql$store($1, 'X', 'PROCEDURE', 'x', '{}', '[]', '{}', '{}', '{}', '[]', '[]', '[]')",
                   {kOwner}),
              "ORA-01031: insufficient privileges");
    for (const char* sql : {"INSERT INTO \"SYS\".plsql_units (owner, name, type, status, source, ddl) "
                            "VALUES ('SCOTT', 'X', 'PROCEDURE', 'VALID', '', '{}')",
                            "UPDATE \"SYS\".plsql_units SET status = 'VALID'",
                            "DELETE FROM \"SYS\".plsql_errors",
                            "SELECT \"SYS\".plsql$invalidate('[]')"}) {
        // The exact message is left open. A write that went through would return "", and the
        // statement is printed to show which one it was.
        EXPECT_NE(Call(scott.conn(), sql, {}), "") << sql;
    }
    // Nothing of the other schema changed hands.
    sbtest::Session owner(kOwner, *password_);
    // Read in the owner's session, because SCOTT's user_objects would not show a unit stored under
    // the other schema.
    EXPECT_EQ(owner.Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'INTRUDER'"), "0");
}

}  // namespace
