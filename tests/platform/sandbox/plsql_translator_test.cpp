// The PL/SQL translator without a server: bodies keep the user's lines,
// syntax errors carry Oracle's numbers and positions, unit statements become
// the compile calls, and server stacks become ORA-06512 lines.
#include <gtest/gtest.h>

#include <sstream>

#include "sandbox/plsql_spec_registry.h"
#include "sandbox/plsql_stack.h"
#include "sandbox/translator.h"

namespace {

sandbox::Translation Tr(const std::string& sql)
{
    sandbox::SessionState st;
    st.user = "SCOTT";
    return sandbox::Translate(sql, st);
}

// Line `n` (1-based) of the first PL/pgSQL body in `ddl`.
std::string BodyLine(const std::string& ddl, int n)
{
    size_t b = ddl.find("$plsql$");
    std::string body = ddl.substr(b + 7, ddl.rfind("$plsql$") - b - 7);
    std::istringstream in(body);
    std::string line;
    for (int k = 0; k < n && std::getline(in, line); ++k) {
    }
    return line;
}

TEST(PlsqlTranslator, BodiesKeepTheUsersLines)
{
    auto tr = Tr("CREATE OR REPLACE PROCEDURE p(a NUMBER) IS\n"
                 "  v NUMBER := 0;\n"
                 "BEGIN\n"
                 "  v := a\n"
                 "       * 2;\n"
                 "  IF v > 10 THEN\n"
                 "    RAISE_APPLICATION_ERROR(-20001, 'big');\n"
                 "  END IF;\n"
                 "END;");
    ASSERT_EQ(tr.type, sandbox::StatementType::Create);
    // The unit's statements sit in the compile call's p_ddl.
    std::string text = tr.text;
    size_t b = text.find("CREATE OR REPLACE PROCEDURE");
    ASSERT_NE(b, std::string::npos) << text;
    std::string ddl = text.substr(b);
    for (size_t at = ddl.find("''"); at != std::string::npos; at = ddl.find("''", at + 1))
        ddl.erase(at, 1);
    EXPECT_NE(BodyLine(ddl, 1).find("#variable_conflict use_column"), std::string::npos);
    EXPECT_NE(BodyLine(ddl, 2).find("\"V\" numeric := 0"), std::string::npos) << ddl;
    EXPECT_NE(BodyLine(ddl, 4).find("\"V\"  := \"A\""), std::string::npos) << ddl;
    EXPECT_NE(BodyLine(ddl, 6).find("IF (\"V\" > 10"), std::string::npos) << ddl;
    EXPECT_NE(BodyLine(ddl, 7).find("RAISE EXCEPTION"), std::string::npos) << ddl;
    EXPECT_NE(text.find("\"object_name\":\"P\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"argument_name\":\"A\",\"data_type\":\"NUMBER\",\"in_out\":\"IN\""), std::string::npos);
}

TEST(PlsqlTranslator, PackageSpecificationsListTheirArguments)
{
    auto tr = Tr("CREATE OR REPLACE PACKAGE pkg IS\n"
                 "  PROCEDURE put(p NUMBER);\n"
                 "  PROCEDURE put(p VARCHAR2, q OUT DATE);\n"
                 "  FUNCTION get RETURN BOOLEAN;\n"
                 "END;");
    for (const char* row :
         {"{\"object_name\":\"PUT\",\"package_name\":\"PKG\",\"subprogram_id\":1,\"overload\":\"1\",\"position\":1,"
          "\"sequence\":1,\"data_level\":0,\"argument_name\":\"P\",\"data_type\":\"NUMBER\",\"in_out\":\"IN\"",
          "\"subprogram_id\":2,\"overload\":\"2\",\"position\":2,\"sequence\":2,\"data_level\":0,\"argument_name\":"
          "\"Q\",\"data_type\":\"DATE\",\"in_out\":\"OUT\"",
          "{\"object_name\":\"GET\",\"package_name\":\"PKG\",\"subprogram_id\":3,\"overload\":null,\"position\":0,"
          "\"sequence\":1,\"data_level\":0,\"argument_name\":null,\"data_type\":\"PL/SQL BOOLEAN\",\"in_out\":\"OUT\""})
        EXPECT_NE(tr.text.find(row), std::string::npos) << row << "\n" << tr.text;
}

TEST(PlsqlTranslator, SyntaxErrorsAreStoredWithTheUnit)
{
    auto tr = Tr("CREATE PROCEDURE broken IS\nBEGIN\n  x := 1\n  y := 2;\nEND;");
    EXPECT_NE(tr.text.find("\"line\":4,\"position\":3,\"text\":\"PLS-00103: Encountered the symbol \\\"Y\\\" when "
                           "expecting one of the following:"),
              std::string::npos)
        << tr.text;
    EXPECT_NE(tr.text.find("ARRAY[]::text[]"), std::string::npos);  // nothing to run
    EXPECT_NE(tr.text.find(", false)"), std::string::npos);         // CREATE without OR REPLACE
}

// A compound trigger's lines count from its COMPOUND TRIGGER line.
TEST(PlsqlTranslator, CompoundTriggerSyntaxErrorsStandWhereTheyAre)
{
    struct Case {
        const char* sql;
        const char* where;  // "line":L,"position":P,... "symbol"
        bool stand_in;      // the head was read: a trigger that does nothing yet goes on the table
    } cases[] = {
        {"CREATE TRIGGER c FOR INSERT ON t\nCOMPOUND TRIGGER\n  AFTER ROW IS BEGIN NULL; END AFTER ROW;\nEND;",
         "\"line\":2,\"position\":9,\"text\":\"PLS-00103: Encountered the symbol \\\"ROW\\\"", true},
        {"CREATE TRIGGER c FOR INSERT ON t\nCOMPOUND TRIGGER\n  AFTER STATEMENT\n  BEGIN NULL; END AFTER STATEMENT;\nEND;",
         "\"line\":3,\"position\":3,\"text\":\"PLS-00103: Encountered the symbol \\\"BEGIN\\\"", true},
        {"CREATE TRIGGER c AFTER INSERT ON t\nCOMPOUND TRIGGER\n  AFTER STATEMENT IS BEGIN NULL; END AFTER STATEMENT;\nEND;",
         "\"line\":2,\"position\":1,\"text\":\"PLS-00103: Encountered the symbol \\\"COMPOUND\\\"", false},
        {"CREATE TRIGGER c FOR INSERT ON t\nCOMPOUND TRIGGER\n  n NUMBER;\nEND;",
         "\"line\":3,\"position\":1,\"text\":\"PLS-00103: Encountered the symbol \\\"END\\\"", true},
    };
    for (const Case& c : cases) {
        auto tr = Tr(c.sql);
        EXPECT_NE(tr.text.find(c.where), std::string::npos) << c.sql << "\n" << tr.text;
        // No code of the block goes to the server, only what stands in for it.
        if (c.stand_in)
            EXPECT_NE(tr.text.find("BEFORE INSERT ON \"SCOTT\".\"T\" FOR EACH STATEMENT EXECUTE FUNCTION"),
                      std::string::npos)
                << c.sql << "\n" << tr.text;
        else
            EXPECT_NE(tr.text.find("ARRAY[]::text[]"), std::string::npos) << c.sql;
    }
}

TEST(PlsqlTranslator, UnitStatementsBecomeServerCalls)
{
    struct Case {
        const char* sql;
        const char* text;
    } cases[] = {
        // Without REUSE SETTINGS a compile takes the session's warnings.
        {"ALTER PROCEDURE p COMPILE",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('SCOTT', 'P', 'PROCEDURE', false, 'DISABLE:ALL')"},
        {"ALTER PACKAGE hr.pkg COMPILE DEBUG BODY",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('HR', 'PKG', 'PACKAGE BODY', true, 'DISABLE:ALL')"},
        {"ALTER PACKAGE pkg COMPILE SPECIFICATION REUSE SETTINGS",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('SCOTT', 'PKG', 'SPECIFICATION', false, NULL)"},
        {"ALTER FUNCTION f COMPILE DEBUG PLSQL_WARNINGS= 'ENABLE:SEVERE'",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('SCOTT', 'F', 'FUNCTION', true, "
         "'DISABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE')"},
        {"DROP JAVA SOURCE \"Hello\"", "SELECT \"SYS\".\"PLSQL$DROP\"('SCOTT', 'Hello', 'JAVA SOURCE')"},
        {"ALTER JAVA SOURCE hr.\"Hello\" COMPILE", "SELECT \"SYS\".\"JAVA$COMPILE\"('HR', 'Hello')"},
        {"CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS\nclass Hello {}",
         "SELECT \"SYS\".\"JAVA$CREATE\"('SCOTT', 'Hello', 'class Hello {}', true)"},
        {"DROP PACKAGE BODY pkg", "SELECT \"SYS\".\"PLSQL$DROP\"('SCOTT', 'PKG', 'PACKAGE BODY')"},
        {"DROP FUNCTION \"MixedFn\"", "SELECT \"SYS\".\"PLSQL$DROP\"('SCOTT', 'MixedFn', 'FUNCTION')"},
        {"ALTER TRIGGER trg DISABLE", "SELECT \"SYS\".\"PLSQL$ENABLE_TRIGGER\"('SCOTT', 'TRG', false)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tr(c.sql).text, c.text) << c.sql;
}

TEST(PlsqlTranslator, BlocksBecomeTemporaryProceduresWithInOutBinds)
{
    auto tr = Tr("DECLARE v NUMBER := :a; BEGIN :r := v + :a; END;");
    ASSERT_EQ(tr.setup.size(), 1u);
    EXPECT_EQ(tr.binds, (std::vector<std::string>{"A", "R"}));
    EXPECT_EQ(tr.into, tr.binds);
    EXPECT_NE(tr.setup[0].find("(INOUT \"B$A\" $TYPE1$, INOUT \"B$R\" $TYPE2$)"), std::string::npos) << tr.setup[0];
    EXPECT_EQ(tr.text.rfind("CALL pg_temp.\"ANON$", 0), 0u) << tr.text;
    EXPECT_FALSE(tr.block_commits);
    EXPECT_TRUE(Tr("BEGIN INSERT INTO t VALUES (1); COMMIT; END;").block_commits);
    // A syntax error is the block's ORA-06550 at the line and column.
    EXPECT_NE(Tr("BEGIN\n  NULL\nEND;").text.find("line 3, column 1:\nPLS-00103: Encountered the symbol \"END\""),
              std::string::npos);
}

TEST(PlsqlTranslator, ServerStacksBecomeOracleStacks)
{
    std::string context =
        "PL/pgSQL function \"SYS\".\"PLSQL$APPLICATION_ERROR\"(numeric,text) line 4 at RAISE\n"
        "PL/pgSQL function \"CHECK_BAL\"(numeric) line 6 at RAISE\n"
        "SQL statement \"CALL \"CHECK_BAL\"(\"P_ID\")\"\n"
        "PL/pgSQL function \"HR\".\"BANK.RUN\"(numeric) line 4 at CALL\n"
        "PL/pgSQL function \"EMP_AUDIT$TRG\"() line 3 at SQL statement\n"
        "PL/pgSQL function pg_temp_3.\"ANON$0a1b2c3d\"(numeric) line 2 at CALL";
    EXPECT_EQ(sandbox::plsql::ErrorStack(context, "SCOTT"),
              "\nORA-06512: at \"SCOTT.CHECK_BAL\", line 6"
              "\nORA-06512: at \"HR.BANK\", line 4"
              "\nORA-06512: at \"SCOTT.EMP_AUDIT\", line 3"
              "\nORA-04088: error during execution of trigger 'SCOTT.EMP_AUDIT'"
              "\nORA-06512: at line 2");
    EXPECT_EQ(sandbox::plsql::ErrorStack("PL/pgSQL function to_number(text) line 3 at RAISE", "SCOTT"), "");
    // An autonomous unit: its body's frame (from its own session) names the
    // unit; the routine that handed the call over adds no line of its own.
    EXPECT_EQ(sandbox::plsql::ErrorStack("PL/pgSQL function \"SCOTT\".\"LOG_MSG$AT\"(text) line 4 at SQL statement\n"
                                         "SQL statement \"CALL \"SCOTT\".\"LOG_MSG$AT\"('x'::text)\"\n"
                                         "PL/pgSQL function \"SCOTT\".\"LOG_MSG\"(text) line 6 at assignment\n"
                                         "PL/pgSQL function \"SCOTT\".\"LOG_MSG\"(text) line 9 at CALL",
                                         "SCOTT"),
              "\nORA-06512: at \"SCOTT.LOG_MSG\", line 4\nORA-06512: at \"SCOTT.LOG_MSG\", line 9");
    // A package whose initialisation fails: its body's line, then the
    // caller's; the member and variable that set it up lazily are not
    // frames of Oracle's, which instantiates the package before the call.
    EXPECT_EQ(sandbox::plsql::ErrorStack("PL/pgSQL function \"SCOTT\".\"INITFAIL.$BODY$INIT\"() line 4 at PERFORM\n"
                                         "SQL statement \"SELECT \"SCOTT\".\"INITFAIL.$BODY$INIT\"()\"\n"
                                         "PL/pgSQL function \"SCOTT\".\"INITFAIL.$INIT\"() line 1 at EXECUTE\n"
                                         "PL/pgSQL function \"SCOTT\".\"INITFAIL.G\"() line 1 at PERFORM\n"
                                         "PL/pgSQL function \"SCOTT\".\"INITFAIL.GET\"() line 2 at RETURN\n"
                                         "PL/pgSQL function \"SCOTT\".\"USES_IT\"() line 5 at assignment\n"
                                         "PL/pgSQL function pg_temp_3.\"ANON$0a1b\"() line 2 at CALL",
                                         "SCOTT"),
              "\nORA-06512: at \"SCOTT.INITFAIL\", line 4\nORA-06512: at \"SCOTT.USES_IT\", line 5"
              "\nORA-06512: at line 2");
    // A package entered after its state was discarded: the call into it
    // fails at the caller's line, not in the member.
    EXPECT_EQ(sandbox::plsql::ErrorStack("PL/pgSQL function \"SCOTT\".\"P.$INIT\"() line 1 at IF\n"
                                         "PL/pgSQL function \"SCOTT\".\"P.SHOW\"() line 2 during statement block "
                                         "local variable initialization\n"
                                         "PL/pgSQL function \"SCOTT\".\"RUNNER\"() line 4 at CALL\n"
                                         "PL/pgSQL function pg_temp_3.\"ANON$0a1b\"() line 1 at CALL",
                                         "SCOTT"),
              "\nORA-06512: at \"SCOTT.RUNNER\", line 4\nORA-06512: at line 1");
}

TEST(PlsqlSpecRegistry, KeptTextGivesBackEverySpecification)
{
    sandbox::plsql::PackageSpec spec;
    spec.variables = {{"G", "numeric"}};
    spec.types = {{"PAIR", "\"S\".\"P.PAIR\""}};
    spec.elements = {{"NAMES", "text"}};
    spec.assoc_keys = {{"BY_NAME", "text"}};
    spec.collection_vars = {{"L", "text"}};
    spec.assoc_vars = {{"L", "text"}};
    spec.cursors = {{"C", "(p numeric) FOR SELECT 1\n\tFROM x WHERE y = 'a\\b'"}};
    spec.out_functions["F"] = {{"A", "IN", "NUMBER", "numeric", false}, {"B", "IN/OUT", "VARCHAR2", "text", true}};
    spec.attributes = {"LEN", "WID"};
    spec.methods = {{"AREA", "MEMBER"}};
    spec.exception_codes = {{"E", -20001}};
    spec.exceptions = {"E", "F"};
    spec.functions = {"F", "G2"};
    sandbox::plsql::PackageSpec back;
    ASSERT_TRUE(sandbox::plsql::ParseSpec(sandbox::plsql::SerializeSpec(spec), back));
    EXPECT_EQ(sandbox::plsql::SerializeSpec(back), sandbox::plsql::SerializeSpec(spec));
    EXPECT_EQ(back.cursors, spec.cursors);
    ASSERT_EQ(back.out_functions["F"].size(), 2u);
    EXPECT_EQ(back.out_functions["F"][1].mode, "IN/OUT");
    EXPECT_TRUE(back.out_functions["F"][1].defaulted);
    EXPECT_EQ(back.attributes, spec.attributes);
    EXPECT_FALSE(sandbox::plsql::ParseSpec("not a spec", back));
}

// What the server keeps wins over what this process compiled itself: another
// session may have replaced the unit since.
TEST(PlsqlSpecRegistry, TheSessionsServerIsAskedFirst)
{
    sandbox::SessionState st;
    st.user = "SCOTT";
    std::map<std::string, std::string> server;
    std::map<std::string, int> asked;
    st.unit_spec = [&](const std::string& owner, const std::string& name) -> std::optional<std::string> {
        ++asked[owner + "." + name];
        auto it = server.find(owner + "." + name);
        return it == server.end() ? std::string() : it->second;
    };
    // Compiled here with an OUT parameter; the server says it has none now.
    sandbox::Translate("CREATE OR REPLACE FUNCTION reg_f(a OUT NUMBER) RETURN NUMBER IS BEGIN a := 1; RETURN 2; END;",
                       st);
    auto tr = sandbox::Translate("DECLARE x NUMBER; y NUMBER; BEGIN x := reg_f(y); END;", st);
    EXPECT_EQ(tr.setup.back().find("\"OUT$\" :="), std::string::npos) << tr.setup.back();
    // And the other way round, asked once per unit and statement.
    sandbox::plsql::PackageSpec spec;
    spec.out_functions["REG_G"] = {{"A", "OUT", "NUMBER", "numeric", false}};
    server["SCOTT.REG_G"] = sandbox::plsql::SerializeSpec(spec);
    asked.clear();
    tr = sandbox::Translate("DECLARE x NUMBER; y NUMBER; BEGIN x := reg_g(y); x := reg_g(y); END;", st);
    EXPECT_NE(tr.setup.back().find("\"OUT$\" :="), std::string::npos) << tr.setup.back();
    EXPECT_EQ(asked["SCOTT.REG_G"], 1);
}

// Every question is a round trip to the server: a table of a FROM list and
// Oracle's own functions are no unit's, whatever they are called; a name
// that may be a package's function is still asked for.
TEST(PlsqlSpecRegistry, TablesAndOracleFunctionsAreNoUnitLookups)
{
    const struct {
        const char* sql;
        const char* asked;  // the units asked for, in order
    } cases[] = {
        {"SELECT v1.owner FROM sys.all_tab_columns v1, sys.all_col_comments v2, sys.all_all_tables v3 "
         "WHERE v1.owner = v2.owner AND v1.owner = v3.owner",
         ""},
        {"SELECT Nvl(v1.pct_used, 40), TRIM(v1.cache), DECODE(v2.comments, NULL, 0, 1) FROM sys.all_all_tables v1, "
         "sys.all_tab_comments v2 WHERE v1.owner = v2.owner(+) AND v1.table_name = v2.table_name(+)",
         ""},
        {"SELECT e.ename FROM dept d JOIN scott.emp e ON e.deptno = d.deptno", ""},
        {"SELECT x, pkg.fn FROM dual", "SCOTT.PKG PKG.FN "},
        {"SELECT pkg.fn FROM dual, scott.emp", "SCOTT.PKG PKG.FN "},
        {"SELECT my_fn(1) FROM dual", "SCOTT.MY_FN "},
    };
    for (const auto& c : cases) {
        sandbox::SessionState st;
        st.user = "SCOTT";
        std::string asked;
        st.unit_spec = [&](const std::string& owner, const std::string& name) -> std::optional<std::string> {
            asked += owner + "." + name + " ";
            return std::string();
        };
        sandbox::Translate(c.sql, st);
        EXPECT_EQ(asked, c.asked) << c.sql;
    }
}

}  // namespace
