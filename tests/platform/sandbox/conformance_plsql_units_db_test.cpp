// Stored PL/SQL units through the client layer: procedures and functions
// with default, named and OUT parameters, functions called from SQL,
// packages that keep state for the session, triggers, COMMIT inside a
// procedure, and the ORA-06512 stack at the units' own lines.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

class PlsqlUnits : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_UNITS");
        ASSERT_TRUE(client_->ok());
        ASSERT_EQ(client_->Run("CREATE TABLE acct (id NUMBER PRIMARY KEY, owner VARCHAR2(20), bal NUMBER)"), "");
        ASSERT_EQ(client_->Run("INSERT INTO acct VALUES (1, 'ann', 100)"), "");
        ASSERT_EQ(client_->Run("INSERT INTO acct VALUES (2, 'bob', 50)"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlUnits::client_ = nullptr;

TEST_F(PlsqlUnits, ProceduresTakeDefaultNamedAndOutParameters)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE deposit(p_id IN NUMBER, p_amount IN NUMBER DEFAULT 10) IS\n"
                           "BEGIN\n"
                           "  UPDATE acct SET bal = bal + p_amount WHERE id = p_id;\n"
                           "END deposit;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN deposit(1); deposit(p_amount => 5, p_id => 2); END;"), "");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct ORDER BY id"), "110|55");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");

    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE balance_of(p_id NUMBER, p_bal OUT NUMBER, p_note IN OUT VARCHAR2) "
                           "IS BEGIN SELECT bal INTO p_bal FROM acct WHERE id = p_id; p_note := p_note || '!'; END;"),
              "");
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    int id = 2, bal = 0;
    wchar_t note[32] = L"hi";
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN balance_of(:id, :bal, :note); END;"));
    ASSERT_TRUE(OCI_BindInt(st, L":id", &id));
    ASSERT_TRUE(OCI_BindInt(st, L":bal", &bal));
    ASSERT_TRUE(OCI_BindString(st, L":note", note, 31));
    ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    EXPECT_EQ(bal, 50);
    EXPECT_EQ(ocilib::Narrow(note), "hi!");
    OCI_StatementFree(st);
    // Called from another unit, the OUT values land in its variables.
    client_->Output();
    EXPECT_EQ(client_->Run("DECLARE b NUMBER; n VARCHAR2(10) := 'x'; BEGIN balance_of(1, b, n); "
                           "DBMS_OUTPUT.PUT_LINE(b || n); END;"),
              "");
    EXPECT_EQ(client_->Output(), "100x!");
}

TEST_F(PlsqlUnits, FunctionsAreCallableFromSql)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION with_tax(p_amount NUMBER, p_rate NUMBER := 0.2) RETURN NUMBER IS\n"
                           "BEGIN\n  RETURN p_amount * (1 + p_rate);\nEND;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT with_tax(bal) FROM acct ORDER BY id"), "120|60");
    EXPECT_EQ(client_->Rows("SELECT with_tax(100, 0.5) FROM dual"), "150");
    EXPECT_EQ(client_->Rows("SELECT owner FROM acct WHERE with_tax(bal) > 100"), "ann");
}

TEST_F(PlsqlUnits, PackagesKeepStateForTheSession)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE counter IS\n"
                           "  g_step NUMBER := 1;\n"
                           "  PROCEDURE bump;\n"
                           "  FUNCTION current_value RETURN NUMBER;\n"
                           "END counter;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY counter IS\n"
                           "  g_value NUMBER;\n"
                           "  PROCEDURE bump IS\n"
                           "  BEGIN\n"
                           "    g_value := g_value + g_step;\n"
                           "  END bump;\n"
                           "  FUNCTION current_value RETURN NUMBER IS\n"
                           "  BEGIN\n"
                           "    RETURN g_value;\n"
                           "  END;\n"
                           "BEGIN\n"
                           "  g_value := 100;\n"
                           "END counter;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT counter.current_value() FROM dual"), "100");
    EXPECT_EQ(client_->Run("BEGIN counter.bump; counter.bump; END;"), "");
    EXPECT_EQ(client_->Run("BEGIN counter.g_step := 10; counter.bump; END;"), "");
    EXPECT_EQ(client_->Rows("SELECT counter.current_value() FROM dual"), "112");
}

TEST_F(PlsqlUnits, TriggersSeeNewOldAndTheEvent)
{
    ASSERT_EQ(client_->Run("CREATE TABLE acct_log (what VARCHAR2(10), id NUMBER, old_bal NUMBER, new_bal NUMBER)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER acct_upper BEFORE INSERT OR UPDATE ON acct FOR EACH ROW\n"
                           "BEGIN\n  :NEW.owner := UPPER(:NEW.owner);\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER acct_audit AFTER INSERT OR UPDATE OR DELETE ON acct\n"
                           "FOR EACH ROW WHEN (NVL(new.bal, 0) <> 999)\n"
                           "DECLARE\n  w VARCHAR2(10);\nBEGIN\n"
                           "  IF INSERTING THEN w := 'ins'; ELSIF UPDATING THEN w := 'upd'; ELSE w := 'del'; END IF;\n"
                           "  INSERT INTO acct_log VALUES (w, NVL(:NEW.id, :OLD.id), :OLD.bal, :NEW.bal);\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("INSERT INTO acct VALUES (3, 'cy', 1)"), "");
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = 2 WHERE id = 3"), "");
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = 999 WHERE id = 3"), "");
    EXPECT_EQ(client_->Run("DELETE FROM acct WHERE id = 3"), "");
    EXPECT_EQ(client_->Rows("SELECT what || ':' || old_bal || ':' || new_bal FROM acct_log ORDER BY what"),
              "del:999:|ins::1|upd:1:2");
    EXPECT_EQ(client_->Run("INSERT INTO acct VALUES (4, 'dee', 1)"), "");
    EXPECT_EQ(client_->Rows("SELECT owner FROM acct WHERE id = 4"), "DEE");
    EXPECT_EQ(client_->Run("ALTER TRIGGER acct_upper DISABLE"), "");
    EXPECT_EQ(client_->Run("UPDATE acct SET owner = 'dee' WHERE id = 4"), "");
    EXPECT_EQ(client_->Rows("SELECT owner FROM acct WHERE id = 4"), "dee");
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_upper"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_audit"), "");
    // The DDL above committed the rows, as Oracle's does.
    EXPECT_EQ(client_->Run("DELETE FROM acct WHERE id > 2"), "");
    EXPECT_EQ(client_->Run("COMMIT"), "");
}

TEST_F(PlsqlUnits, RefCursorsComeBackThroughBindsAndOutParameters)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE owners(p_min NUMBER, p_rows OUT SYS_REFCURSOR) IS\n"
                           "BEGIN\n  OPEN p_rows FOR SELECT owner FROM acct WHERE bal >= p_min ORDER BY id;\nEND;"),
              "");
    for (const wchar_t* block : {L"BEGIN owners(0, :c); END;",
                                 L"DECLARE m NUMBER := 60; BEGIN OPEN :c FOR SELECT owner FROM acct WHERE bal >= m; END;"}) {
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        OCI_Statement* cur = OCI_StatementCreate(client_->con());
        ASSERT_TRUE(OCI_Prepare(st, block));
        ASSERT_TRUE(OCI_BindStatement(st, L":c", cur));
        ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
        OCI_Resultset* rs = OCI_GetResultset(cur);
        ASSERT_NE(rs, nullptr) << plsqltest::LastError();
        std::string owners;
        while (OCI_FetchNext(rs))
            owners += ocilib::Narrow(OCI_GetString(rs, 1)) + ";";
        EXPECT_EQ(owners, std::wstring(block).find(L"owners(0") != std::wstring::npos ? "ann;bob;" : "ann;");
        OCI_StatementFree(cur);
        OCI_StatementFree(st);
    }
}

TEST_F(PlsqlUnits, TriggerErrorsNameTheTrigger)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER acct_guard BEFORE UPDATE ON acct\n"
                           "REFERENCING NEW AS n OLD AS o FOR EACH ROW WHEN (n.bal < 0)\n"
                           "BEGIN\n"
                           "  RAISE_APPLICATION_ERROR(-20100, 'negative balance for ' || :o.owner);\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = -1 WHERE id = 1"),
              "ORA-20100: negative balance for ann\n"
              "ORA-06512: at \"VZ_PLSQL_UNITS.ACCT_GUARD\", line 2\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_UNITS.ACCT_GUARD'");
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = 1 WHERE id = 1"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_guard"), "");
}

// A compound trigger's declarations are shared by its timing points and
// start afresh with each triggering statement; the row sections collect
// and the statement's AFTER section reads the table the statement changed.
TEST_F(PlsqlUnits, CompoundTriggersShareStateAcrossTheirTimingPoints)
{
    ASSERT_EQ(client_->Run("CREATE TABLE pay (id NUMBER, sal NUMBER)"), "");
    ASSERT_EQ(client_->Run("CREATE TABLE pay_log (seq NUMBER, what VARCHAR2(10), n NUMBER, ids VARCHAR2(100), total NUMBER)"),
              "");
    const char* trigger = "CREATE OR REPLACE TRIGGER pay_audit\n"                  // 1
                          "FOR INSERT OR UPDATE OR DELETE ON pay\n"                // 2
                          "COMPOUND TRIGGER\n"                                     // 3
                          "  TYPE id_list IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                          "  g_ids id_list;\n"                                     // 5
                          "  g_rows NUMBER := 0;\n"                                // 6
                          "  g_what VARCHAR2(10);\n"                               // 7
                          "  g_list VARCHAR2(100);\n"                              // 8
                          "  BEFORE STATEMENT IS\n"                                // 9
                          "  BEGIN\n"                                              // 10
                          "    g_what := CASE WHEN INSERTING THEN 'ins' WHEN UPDATING THEN 'upd' ELSE 'del' END;\n"
                          "  END BEFORE STATEMENT;\n"                              // 12
                          "  BEFORE EACH ROW IS\n"                                 // 13
                          "  BEGIN\n"                                              // 14
                          "    IF INSERTING THEN :NEW.sal := NVL(:NEW.sal, 100); END IF;\n"
                          "    IF :NEW.sal < 0 THEN\n"                             // 16
                          "      RAISE_APPLICATION_ERROR(-20001, 'negative pay for ' || :NEW.id);\n"
                          "    END IF;\n"                                          // 18
                          "  END BEFORE EACH ROW;\n"                               // 19
                          "  AFTER EACH ROW IS\n"                                  // 20
                          "  BEGIN\n"                                              // 21
                          "    g_rows := g_rows + 1;\n"                            // 22
                          "    g_ids(g_rows) := NVL(:NEW.id, :OLD.id);\n"          // 23
                          "  END AFTER EACH ROW;\n"                                // 24
                          "  AFTER STATEMENT IS\n"                                 // 25
                          "  BEGIN\n"                                              // 26
                          "    FOR i IN 1 .. g_ids.COUNT LOOP\n"                   // 27
                          "      g_list := g_list || g_ids(i) || ';'; SELECT g_list INTO g_list FROM dual;\n"
                          "    END LOOP;\n"                                        // 29
                          "    INSERT INTO pay_log SELECT (SELECT COUNT(*) FROM pay_log) + 1, g_what, g_rows, g_list, SUM(sal)\n"
                          "      FROM pay;\n"                                      // 31
                          "  END AFTER STATEMENT;\n"                               // 32
                          "END pay_audit;";
    ASSERT_EQ(client_->Run(trigger), "");
    EXPECT_EQ(client_->Rows("SELECT line || ',' || position || ' ' || text FROM user_errors WHERE name = 'PAY_AUDIT'"), "");
    for (const char* sql : {"INSERT INTO pay (id) SELECT id FROM acct ORDER BY id", "INSERT INTO pay VALUES (3, 40)",
                            "UPDATE pay SET sal = sal * 2 WHERE id < 3", "UPDATE pay SET sal = 0 WHERE id > 10",
                            "DELETE FROM pay WHERE id = 3"})
        EXPECT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT seq || ':' || what || ':' || n || ':' || ids || ':' || total FROM pay_log ORDER BY seq"),
              "1:ins:2:1;2;:200|2:ins:1:3;:240|3:upd:2:1;2;:440|4:upd:0::440|5:del:1:3;:400");
    // An error in a section names the trigger and the section's own line;
    // the statement's rows and the section's work are undone.
    EXPECT_EQ(client_->Run("UPDATE pay SET sal = -1 WHERE id = 2"),
              "ORA-20001: negative pay for 2\n"
              "ORA-06512: at \"VZ_PLSQL_UNITS.PAY_AUDIT\", line 15\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_UNITS.PAY_AUDIT'");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) || ' ' || SUM(sal) FROM pay"), "2 400");

    // The dictionary: one trigger of type COMPOUND with its timing points,
    // its source as written, one object.
    EXPECT_EQ(client_->Rows("SELECT trigger_type || '|' || triggering_event || '|' || table_name || '|' || "
                            "before_statement || before_row || after_row || after_statement || instead_of_row || '|' || "
                            "status FROM user_triggers WHERE trigger_name = 'PAY_AUDIT'"),
              "COMPOUND|INSERT OR UPDATE OR DELETE|PAY|YESYESYESYESNO|ENABLED");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_triggers WHERE table_name = 'PAY'"), "1");
    EXPECT_EQ(client_->Rows("SELECT SUBSTR(trigger_body, 1, 16) FROM user_triggers WHERE trigger_name = 'PAY_AUDIT'"),
              "COMPOUND TRIGGER");
    EXPECT_EQ(client_->Rows("SELECT object_type || ' ' || status FROM user_objects WHERE object_name = 'PAY_AUDIT'"),
              "TRIGGER VALID");
    EXPECT_EQ(client_->Rows("SELECT RTRIM(text, CHR(10)) FROM user_source WHERE name = 'PAY_AUDIT' AND line IN (1, 20) "
                            "ORDER BY line"),
              "TRIGGER pay_audit|  AFTER EACH ROW IS");

    // Disabled and enabled as one trigger.
    EXPECT_EQ(client_->Run("ALTER TRIGGER pay_audit DISABLE"), "");
    EXPECT_EQ(client_->Run("UPDATE pay SET sal = -5 WHERE id = 1"), "");
    EXPECT_EQ(client_->Run("ALTER TRIGGER pay_audit ENABLE"), "");
    EXPECT_EQ(client_->Run("UPDATE pay SET sal = 5 WHERE id = 1"), "");
    EXPECT_EQ(client_->Rows("SELECT what || n || ids FROM pay_log WHERE seq = 6"), "upd11;");

    // Compiled again on request, and after its table changed on its next
    // firing, state and all.
    auto status = [] { return client_->Rows("SELECT status FROM user_objects WHERE object_name = 'PAY_AUDIT'"); };
    EXPECT_EQ(client_->Run("ALTER TRIGGER pay_audit COMPILE"), "");
    EXPECT_EQ(status(), "VALID");
    ASSERT_EQ(client_->Run("ALTER TABLE pay ADD (note VARCHAR2(5))"), "");
    EXPECT_EQ(status(), "INVALID");
    EXPECT_EQ(client_->Run("UPDATE pay SET sal = 6 WHERE id IN (1, 2)"), "");
    EXPECT_EQ(status(), "VALID");
    EXPECT_EQ(client_->Rows("SELECT what || n FROM pay_log WHERE seq = 7"), "upd2");

    // Errors of a section are the unit's, at its lines.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER pay_bad\nFOR UPDATE ON pay\nCOMPOUND TRIGGER\n"
                           "  n NUMBER;\n  AFTER STATEMENT IS\n  BEGIN\n    SELECT nope INTO n FROM pay;\n"
                           "  END AFTER STATEMENT;\nEND;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT line || ',' || position || ' ' || text FROM user_errors WHERE name = 'PAY_BAD' "
                            "ORDER BY \"SEQUENCE\""),
              "5,5 PL/SQL: SQL Statement ignored|5,12 PL/SQL: ORA-00904: \"NOPE\": invalid identifier");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'PAY_BAD'"), "INVALID");
    EXPECT_EQ(client_->Run("DROP TRIGGER pay_bad"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER pay_audit"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name LIKE 'PAY_%' AND object_type = 'TRIGGER'"),
              "0");
    EXPECT_EQ(client_->Run("DROP TABLE pay PURGE"), "");
    EXPECT_EQ(client_->Run("DROP TABLE pay_log PURGE"), "");
}

// On a view a compound trigger has its INSTEAD OF EACH ROW section; its
// declarations may hold subprograms that use the shared state.
TEST_F(PlsqlUnits, CompoundTriggersOnViewsHaveInsteadOfRowSections)
{
    ASSERT_EQ(client_->Run("CREATE TABLE names (id NUMBER, name VARCHAR2(20))"), "");
    ASSERT_EQ(client_->Run("CREATE VIEW names_v AS SELECT id, name FROM names"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER names_v_io\n"
                           "FOR INSERT ON names_v\n"
                           "COMPOUND TRIGGER\n"
                           "  g_n NUMBER := 0;\n"
                           "  PROCEDURE note(p VARCHAR2) IS\n"
                           "  BEGIN\n"
                           "    g_n := g_n + 1;\n"
                           "    DBMS_OUTPUT.PUT_LINE(g_n || ' ' || p);\n"
                           "  END;\n"
                           "  INSTEAD OF EACH ROW IS\n"
                           "  BEGIN\n"
                           "    INSERT INTO names VALUES (:NEW.id, UPPER(:NEW.name));\n"
                           "    note(:NEW.name);\n"
                           "  END INSTEAD OF EACH ROW;\n"
                           "END;"),
              "");
    client_->Output();
    EXPECT_EQ(client_->Run("INSERT INTO names_v SELECT id, owner FROM acct ORDER BY id"), "");
    EXPECT_EQ(client_->Output(), "1 ann|2 bob");
    EXPECT_EQ(client_->Run("INSERT INTO names_v VALUES (9, 'cy')"), "");
    EXPECT_EQ(client_->Output(), "1 cy");
    EXPECT_EQ(client_->Rows("SELECT name FROM names ORDER BY id"), "ANN|BOB|CY");
    EXPECT_EQ(client_->Rows("SELECT trigger_type || ' ' || base_object_type || ' ' || before_statement || before_row || "
                            "after_row || after_statement || instead_of_row FROM user_triggers "
                            "WHERE trigger_name = 'NAMES_V_IO'"),
              "COMPOUND VIEW NONONONOYES");
    EXPECT_EQ(client_->Run("DROP VIEW names_v"), "");
    EXPECT_EQ(client_->Run("DROP TABLE names PURGE"), "");
}

TEST_F(PlsqlUnits, ErrorsCarryTheStackOfUnitsAndLines)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE check_bal(p_id NUMBER) IS\n"
                           "  v NUMBER;\n"
                           "BEGIN\n"
                           "  SELECT bal INTO v FROM acct WHERE id = p_id;\n"
                           "  IF v < 1000 THEN\n"
                           "    RAISE_APPLICATION_ERROR(-20010, 'Balance too low: ' || v);\n"
                           "  END IF;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE bank IS PROCEDURE run(p_id NUMBER); END;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY bank IS\n"
                           "  PROCEDURE run(p_id NUMBER) IS\n"
                           "  BEGIN\n"
                           "    check_bal(p_id);\n"
                           "  END;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN\n  bank.run(1);\nEND;"),
              "ORA-20010: Balance too low: 100\n"
              "ORA-06512: at \"VZ_PLSQL_UNITS.CHECK_BAL\", line 6\n"
              "ORA-06512: at \"VZ_PLSQL_UNITS.BANK\", line 4\n"
              "ORA-06512: at line 2");
    EXPECT_EQ(client_->Run("BEGIN check_bal(99); END;"),
              "ORA-01403: no data found\n"
              "ORA-06512: at \"VZ_PLSQL_UNITS.CHECK_BAL\", line 4\n"
              "ORA-06512: at line 1");
}

TEST_F(PlsqlUnits, CommitInsideAProcedureEndsTheTransaction)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE add_acct(p_id NUMBER) IS BEGIN\n"
                           "  INSERT INTO acct VALUES (p_id, 'new', 0);\n  COMMIT;\nEND;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN add_acct(10); END;"), "");
    EXPECT_EQ(client_->Run("DECLARE n NUMBER := 11; BEGIN INSERT INTO acct VALUES (n, 'blk', 0); COMMIT; END;"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT id FROM acct WHERE id >= 10 ORDER BY id"), "10|11");
    EXPECT_EQ(client_->Run("DELETE FROM acct WHERE id >= 10"), "");
    EXPECT_EQ(client_->Run("COMMIT"), "");
}

TEST_F(PlsqlUnits, DroppedUnitsAreGone)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE short_lived IS BEGIN NULL; END;"), "");
    EXPECT_EQ(client_->Run("BEGIN short_lived; END;"), "");
    EXPECT_EQ(client_->Run("DROP PROCEDURE short_lived"), "");
    EXPECT_NE(client_->Run("BEGIN short_lived; END;"), "");
    EXPECT_EQ(client_->Run("DROP PROCEDURE short_lived").substr(0, 10), "ORA-04043:");
}

TEST_F(PlsqlUnits, SyntaxErrorsStillCompileTheUnit)
{
    // OCI reports a unit with errors as success with a warning.
    EXPECT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE broken IS\nBEGIN\n  x := ;\nEND;"), "");
}

TEST_F(PlsqlUnits, AnAssignmentToAnUndeclaredNameIsPls00201)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE assigns IS\nBEGIN\n  NULL;\n  nowhere := 1;\nEND;"), "");
    EXPECT_EQ(client_->Rows("SELECT line || ',' || position || ' ' || text FROM user_errors "
                            "WHERE name = 'ASSIGNS' AND text LIKE 'PLS%'"),
              "4,3 PLS-00201: identifier 'NOWHERE' must be declared");
    EXPECT_EQ(client_->Run("DROP PROCEDURE assigns"), "");
}

TEST_F(PlsqlUnits, AUnitCompiledWithErrorsSucceedsWithWarning24344)
{
    struct Case {
        const char* sql;
        bool warns;
    } cases[] = {
        {"CREATE OR REPLACE PROCEDURE warned IS\nBEGIN\n  x := ;\nEND;", true},  // syntax
        {"CREATE OR REPLACE PROCEDURE warned IS\n  v NUMBER;\nBEGIN\n  SELECT nope INTO v FROM acct;\nEND;",
         true},  // semantics
        {"ALTER PROCEDURE warned COMPILE", true},
        {"CREATE OR REPLACE PACKAGE warned_pkg IS PROCEDURE p; END;", false},
        {"CREATE OR REPLACE PACKAGE BODY warned_pkg IS PROCEDURE p IS BEGIN missing_one; END; END;", true},
        {"ALTER PACKAGE warned_pkg COMPILE BODY", true},
        {"CREATE OR REPLACE PROCEDURE warned IS BEGIN NULL; END;", false},
        {"ALTER PROCEDURE warned COMPILE", false},
    };
    // Leaves an error of the server's as the thread's last one, so what a
    // case leaves behind is its own.
    auto fail = [] {
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        EXPECT_FALSE(OCI_ExecuteStmt(st, L"SELECT FROM dual"));
        OCI_StatementFree(st);
    };
    OCI_EnableWarnings(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        fail();
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        EXPECT_TRUE(OCI_ExecuteStmt(st, ocilib::Widen(c.sql).c_str())) << plsqltest::LastError();
        OCI_Error* err = OCI_GetLastError();
        bool warned = err && OCI_ErrorGetType(err) == OCI_ERR_WARNING;
        EXPECT_EQ(warned, c.warns);
        if (warned) {
            EXPECT_EQ(OCI_ErrorGetOCICode(err), 24344);
            EXPECT_EQ(ocilib::Narrow(OCI_ErrorGetString(err)), "ORA-24344: success with compilation error");
        }
        OCI_StatementFree(st);
    }
    // Off (the default): nothing is reported.
    OCI_EnableWarnings(false);
    fail();
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    EXPECT_TRUE(OCI_ExecuteStmt(st, L"CREATE OR REPLACE PROCEDURE warned IS BEGIN missing_one; END;"));
    EXPECT_EQ(OCI_ErrorGetType(OCI_GetLastError()), OCI_ERR_ORACLE);
    OCI_StatementFree(st);
    EXPECT_EQ(client_->Run("DROP PROCEDURE warned"), "");
    EXPECT_EQ(client_->Run("DROP PACKAGE warned_pkg"), "");
}

TEST_F(PlsqlUnits, AnInvalidUnitIsCompiledAgainOnItsNextCall)
{
    ASSERT_EQ(client_->Run("CREATE TABLE rates (code VARCHAR2(3), rate NUMBER)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO rates VALUES ('EUR', 2)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_rate(p_code VARCHAR2) IS\n  v NUMBER;\nBEGIN\n"
                           "  SELECT rate INTO v FROM rates WHERE code = p_code;\n  DBMS_OUTPUT.PUT_LINE(v);\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE rate_pkg IS PROCEDURE show(p_code VARCHAR2); END;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY rate_pkg IS\n  PROCEDURE show(p_code VARCHAR2) IS\n"
                           "    v NUMBER;\n  BEGIN\n    SELECT rate * 10 INTO v FROM rates WHERE code = p_code;\n"
                           "    DBMS_OUTPUT.PUT_LINE(v);\n  END;\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_both IS BEGIN rate_pkg.show('EUR'); END;"), "");
    auto status = [](const std::string& name) {
        return client_->Rows("SELECT object_type || ' ' || status FROM user_objects WHERE object_name = '" + name +
                             "' ORDER BY object_type");
    };
    struct Case {
        const char* call;    // the block that calls the unit
        const char* output;  // what it prints
        const char* unit;    // the unit that must be VALID afterwards
        const char* after;   // its USER_OBJECTS rows then
    } cases[] = {
        {"BEGIN show_rate('EUR'); END;", "2", "SHOW_RATE", "PROCEDURE VALID"},
        {"BEGIN vz_plsql_units.show_rate('EUR'); END;", "2", "SHOW_RATE", "PROCEDURE VALID"},
        {"BEGIN rate_pkg.show('EUR'); END;", "20", "RATE_PKG", "PACKAGE VALID|PACKAGE BODY VALID"},
        // Called from a unit: the package it calls is compiled again too.
        {"BEGIN show_both; END;", "20", "RATE_PKG", "PACKAGE VALID|PACKAGE BODY VALID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(client_->Run("ALTER TABLE rates ADD (note VARCHAR2(20))"), "");
        ASSERT_EQ(client_->Run("ALTER TABLE rates DROP COLUMN note"), "");
        EXPECT_NE(status(c.unit).find("INVALID"), std::string::npos);
        client_->Output();
        EXPECT_EQ(client_->Run(c.call), "");
        EXPECT_EQ(client_->Output(), c.output);
        EXPECT_EQ(status(c.unit), c.after);
    }

    // A change the unit cannot survive: the call fails and the unit stays
    // INVALID.
    ASSERT_EQ(client_->Run("ALTER TABLE rates RENAME COLUMN rate TO pct"), "");
    EXPECT_EQ(client_->Run("BEGIN show_rate('EUR'); END;"),
              "ORA-06550: line 1, column 7:\nPLS-00905: object VZ_PLSQL_UNITS.SHOW_RATE is invalid\n"
              "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored");
    EXPECT_EQ(status("SHOW_RATE"), "PROCEDURE INVALID");
}

TEST_F(PlsqlUnits, ErrorsFoundOnNextUseAreKeptThoughTheCallFails)
{
    auto run = [](const std::string& sql) { return client_->Run(sql); };
    ASSERT_EQ(run("CREATE TABLE fees (kind VARCHAR2(3), amount NUMBER)"), "");
    ASSERT_EQ(run("INSERT INTO fees VALUES ('A', 5)"), "");
    ASSERT_EQ(run("COMMIT"), "");
    ASSERT_EQ(run("CREATE OR REPLACE FUNCTION fee_of(p_kind VARCHAR2) RETURN NUMBER IS\n  v NUMBER;\nBEGIN\n"
                  "  SELECT amount INTO v FROM fees WHERE kind = p_kind;\n  RETURN v;\nEND;"),
              "");
    ASSERT_EQ(run("CREATE OR REPLACE PROCEDURE show_fee(p_kind VARCHAR2) IS\nBEGIN\n"
                  "  DBMS_OUTPUT.PUT_LINE(fee_of(p_kind));\nEND;"),
              "");
    ASSERT_EQ(run("CREATE OR REPLACE PACKAGE fee_pkg IS\n  base NUMBER := fee_of('A');\nEND;"), "");
    ASSERT_EQ(run("CREATE OR REPLACE PACKAGE fee_report IS PROCEDURE show; END;"), "");
    ASSERT_EQ(run("CREATE OR REPLACE PACKAGE BODY fee_report IS\n  PROCEDURE show IS\n    v NUMBER;\n  BEGIN\n"
                  "    SELECT SUM(amount) INTO v FROM fees;\n  END;\nEND;"),
              "");
    client_->Output();
    ASSERT_EQ(run("BEGIN show_fee('A'); DBMS_OUTPUT.PUT_LINE(fee_pkg.base); END;"), "");
    EXPECT_EQ(client_->Output(), "5|5");

    ASSERT_EQ(run("ALTER TABLE fees RENAME COLUMN amount TO amt"), "");
    struct Case {
        const char* block;
        const char* error;
    } cases[] = {
        // A function in an expression, a procedure that calls it, and a
        // package whose initialisation does.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := 2 * fee_of('A');\nEND;",
         "ORA-06550: line 4, column 12:\nPLS-00905: object VZ_PLSQL_UNITS.FEE_OF is invalid\n"
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored"},
        {"BEGIN NULL; show_fee('A'); END;",
         "ORA-06550: line 1, column 13:\nPLS-00905: object VZ_PLSQL_UNITS.SHOW_FEE is invalid\n"
         "ORA-06550: line 1, column 13:\nPL/SQL: Statement ignored"},
        {"BEGIN\n  show_fee('A');\nEND;",
         "ORA-06550: line 2, column 3:\nPLS-00905: object VZ_PLSQL_UNITS.SHOW_FEE is invalid\n"
         "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := fee_pkg.base;\nEND;",
         "ORA-06550: line 4, column 8:\nPLS-00905: object VZ_PLSQL_UNITS.FEE_PKG is invalid\n"
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored"},
    };
    for (const Case& c : cases) {
        client_->Output();
        EXPECT_EQ(run(c.block), c.error) << c.block;
        EXPECT_EQ(client_->Output(), "") << c.block;
    }
    // Callers depend on a package's specification: a body with errors
    // fails only when the block runs.
    EXPECT_EQ(run("BEGIN fee_report.show; END;"),
              "ORA-04063: package body \"VZ_PLSQL_UNITS.FEE_REPORT\" has errors\n"
              "ORA-06508: PL/SQL: could not find program unit being called: \"VZ_PLSQL_UNITS.FEE_REPORT\"\n"
              "ORA-06512: at line 1");
    // Called from SQL.
    EXPECT_EQ(client_->Rows("SELECT fee_of('A') FROM dual"),
              "ORA-06575: Package or function FEE_OF is in an invalid state");
    EXPECT_EQ(run("UPDATE fees SET kind = 'B' WHERE fee_of(kind) > 0"),
              "ORA-06575: Package or function FEE_OF is in an invalid state");
    auto errors = [](const char* name) {
        return client_->Rows(std::string("SELECT line || ',' || position || ' ' || text FROM user_errors "
                                         "WHERE name = '") +
                             name + "' ORDER BY \"SEQUENCE\"");
    };
    // The failed calls rolled back; what the compiles found stays, as
    // Oracle keeps it.
    EXPECT_EQ(run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT object_name || ' ' || object_type || ' ' || status FROM user_objects "
                            "WHERE object_name IN ('FEE_OF', 'SHOW_FEE', 'FEE_PKG', 'FEE_REPORT') ORDER BY 1"),
              "FEE_OF FUNCTION INVALID|FEE_PKG PACKAGE INVALID|FEE_REPORT PACKAGE BODY INVALID|"
              "FEE_REPORT PACKAGE VALID|SHOW_FEE PROCEDURE INVALID");
    EXPECT_EQ(errors("FEE_REPORT"), "5,5 PL/SQL: SQL Statement ignored|5,16 PL/SQL: ORA-00904: \"AMOUNT\": invalid identifier");
    // In the order of SHOW ERRORS: by line and column.
    EXPECT_EQ(errors("FEE_OF"), "4,3 PL/SQL: SQL Statement ignored|4,10 PL/SQL: ORA-00904: \"AMOUNT\": invalid identifier");
    EXPECT_EQ(errors("SHOW_FEE"), "3,3 PL/SQL: Statement ignored|3,24 PLS-00905: object VZ_PLSQL_UNITS.FEE_OF is invalid");
    EXPECT_NE(errors("FEE_PKG").find("2,18 PLS-00905: object VZ_PLSQL_UNITS.FEE_OF is invalid"), std::string::npos);

    // Mended: the next use compiles what it needs and runs.
    ASSERT_EQ(run("ALTER TABLE fees RENAME COLUMN amt TO amount"), "");
    EXPECT_EQ(client_->Rows("SELECT fee_of('A') FROM dual"), "5");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'FEE_OF'"), "VALID");
    EXPECT_EQ(run("BEGIN show_fee('A'); END;"), "");
    EXPECT_EQ(client_->Output(), "5");
    EXPECT_EQ(client_->Rows("SELECT object_name || ' ' || status FROM user_objects "
                            "WHERE object_name IN ('FEE_OF', 'SHOW_FEE') ORDER BY 1"),
              "FEE_OF VALID|SHOW_FEE VALID");
    EXPECT_EQ(errors("SHOW_FEE"), "");
}

// A dropped table takes its triggers along. PURGE removes them for good, so
// their names are free; into the recycle bin they go under BIN$ names, and
// FLASHBACK brings them back working, still under those names.
TEST_F(PlsqlUnits, DroppingATableTakesItsTriggersAlong)
{
    const std::string trigger = "CREATE TRIGGER bump BEFORE INSERT ON %T FOR EACH ROW\n"
                                "BEGIN\n  :NEW.id := :NEW.id + 1;\nEND;";
    auto on = [&](const std::string& table) {
        std::string sql = trigger;
        sql.replace(sql.find("%T"), 2, table);
        return sql;
    };
    auto listed = [](const std::string& name) {
        return client_->Rows("SELECT 'o' FROM user_objects WHERE object_name = '" + name +
                             "' UNION ALL SELECT 't' FROM user_triggers WHERE trigger_name = '" + name +
                             "' UNION ALL SELECT 's' FROM user_source WHERE name = '" + name + "' AND line = 1");
    };
    ASSERT_EQ(client_->Run("CREATE TABLE bumped (id NUMBER)"), "");
    ASSERT_EQ(client_->Run(on("bumped")), "");
    EXPECT_EQ(listed("BUMP"), "o|t|s");
    EXPECT_EQ(client_->Run("DROP TABLE bumped PURGE"), "");
    EXPECT_EQ(listed("BUMP"), "");

    // The name is free again.
    ASSERT_EQ(client_->Run("CREATE TABLE bumped2 (id NUMBER)"), "");
    ASSERT_EQ(client_->Run(on("bumped2")), "");
    EXPECT_EQ(client_->Run("DROP TABLE bumped2"), "");
    EXPECT_EQ(listed("BUMP"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_recyclebin WHERE original_name = 'BUMP' AND type = 'TRIGGER'"),
              "1");
    ASSERT_EQ(client_->Run("CREATE TABLE bumped3 (id NUMBER)"), "");
    ASSERT_EQ(client_->Run(on("bumped3")), "");

    EXPECT_EQ(client_->Run("FLASHBACK TABLE bumped2 TO BEFORE DROP"), "");
    const std::string bin = client_->Rows("SELECT trigger_name FROM user_triggers WHERE table_name = 'BUMPED2'");
    EXPECT_EQ(bin.rfind("BIN$", 0), 0u) << bin;
    EXPECT_EQ(listed(bin), "o|t|s");
    EXPECT_EQ(client_->Run("INSERT INTO bumped2 VALUES (1)"), "");
    EXPECT_EQ(client_->Run("INSERT INTO bumped3 VALUES (10)"), "");
    EXPECT_EQ(client_->Rows("SELECT id FROM bumped2 UNION ALL SELECT id FROM bumped3"), "2|11");
    // The renamed table made the trigger INVALID; compiled again on firing,
    // it is still the one trigger of its table.
    EXPECT_EQ(client_->Rows("SELECT trigger_name FROM user_triggers WHERE table_name = 'BUMPED2'"), bin);
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = '" + bin + "'"), "VALID");
    EXPECT_EQ(client_->Run("DROP TABLE bumped2 PURGE"), "");
    EXPECT_EQ(listed(bin), "");
    EXPECT_EQ(client_->Run("DROP TABLE bumped3 PURGE"), "");
    EXPECT_EQ(listed("BUMP"), "");
}

// An INVALID trigger is compiled again when it next fires; when that fails,
// the statement fails with ORA-04098 alone and the old body does not run.
TEST_F(PlsqlUnits, AnInvalidTriggerIsCompiledAgainBeforeItFires)
{
    ASSERT_EQ(client_->Run("CREATE TABLE src (id NUMBER)"), "");
    ASSERT_EQ(client_->Run("CREATE TABLE tally (id NUMBER, v NUMBER)"), "");
    ASSERT_EQ(client_->Run("CREATE TRIGGER src_copy AFTER INSERT ON src FOR EACH ROW\n"
                           "BEGIN\n  INSERT INTO tally (id, v) VALUES (:NEW.id, :NEW.id * 10);\nEND;"),
              "");
    auto status = [] {
        return client_->Rows("SELECT status FROM user_objects WHERE object_name = 'SRC_COPY'");
    };
    ASSERT_EQ(client_->Run("ALTER TABLE tally ADD (note VARCHAR2(5))"), "");
    EXPECT_EQ(status(), "INVALID");
    EXPECT_EQ(client_->Run("INSERT INTO src VALUES (1)"), "");
    EXPECT_EQ(status(), "VALID");

    ASSERT_EQ(client_->Run("ALTER TABLE tally RENAME COLUMN v TO w"), "");
    EXPECT_EQ(client_->Run("INSERT INTO src VALUES (2)"),
              "ORA-04098: trigger 'VZ_PLSQL_UNITS.SRC_COPY' is invalid and failed re-validation");
    EXPECT_EQ(status(), "INVALID");
    EXPECT_NE(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'SRC_COPY'"), "0");
    EXPECT_EQ(client_->Rows("SELECT id FROM src UNION ALL SELECT id FROM tally"), "1|1");

    ASSERT_EQ(client_->Run("ALTER TABLE tally RENAME COLUMN w TO v"), "");
    EXPECT_EQ(client_->Run("INSERT INTO src VALUES (3)"), "");
    EXPECT_EQ(status(), "VALID");
    EXPECT_EQ(client_->Rows("SELECT v FROM tally ORDER BY id"), "10|30");
    EXPECT_EQ(client_->Run("DROP TABLE src PURGE"), "");
    EXPECT_EQ(client_->Run("DROP TABLE tally PURGE"), "");
}

// Oracle counts a trigger's lines from its PL/SQL block: the DECLARE (or
// BEGIN) line is line 1, whatever the header above it holds. Compile
// errors and the ORA-06512 stack use those
// lines, while USER_SOURCE keeps the whole text from TRIGGER on.
TEST_F(PlsqlUnits, TriggerLinesCountFromTheTriggersBlock)
{
    const char* floor = "CREATE OR REPLACE TRIGGER acct_floor\n"             // source 1
                        "BEFORE UPDATE OF bal ON acct\n"                     // 2
                        "REFERENCING NEW AS n OLD AS o\n"                    // 3
                        "FOR EACH ROW\n"                                     // 4
                        "DECLARE\n"                                          // block 1
                        "  too_low EXCEPTION;\n"                             // 2
                        "  floor_bal CONSTANT NUMBER := 0;\n"                // 3
                        "BEGIN\n"                                            // 4
                        "  IF :n.bal = -5 THEN\n"                            // 5
                        "    BEGIN\n"                                        // 6
                        "      RAISE too_low;\n"                             // 7
                        "    EXCEPTION WHEN too_low THEN\n"                  // 8
                        "      DBMS_OUTPUT.PUT_LINE('handled');\n"
                        "    END;\n"                                         // 10
                        "    :n.bal := floor_bal;\n"                         // 11
                        "  ELSIF :n.bal < floor_bal THEN\n"                  // 12
                        "    RAISE_APPLICATION_ERROR(-20102, 'below the floor');\n"  // 13
                        "  END IF;\n"                                        // 14
                        "END;";
    ASSERT_EQ(client_->Run(floor), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'ACCT_FLOOR'"), "0");
    EXPECT_EQ(client_->Rows("SELECT text FROM user_source WHERE name = 'ACCT_FLOOR' AND line IN (1, 5) ORDER BY line"),
              "TRIGGER acct_floor\n|DECLARE\n");
    client_->Output();
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = -5 WHERE id = 2"), "");
    EXPECT_EQ(client_->Output(), "handled");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct WHERE id = 2"), "0");
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = -1 WHERE id = 1"),
              "ORA-20102: below the floor\n"
              "ORA-06512: at \"VZ_PLSQL_UNITS.ACCT_FLOOR\", line 13\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_UNITS.ACCT_FLOOR'");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_floor"), "");

    // Compile errors, from the parser and from the checks after it, at
    // the block's lines and columns; a block that starts on the header's
    // last line counts its columns from DECLARE.
    struct Case {
        const char* sql;
        const char* errors;  // line,position text; ...
    } cases[] = {
        {"CREATE OR REPLACE TRIGGER acct_bad\n"
         "AFTER INSERT ON acct\n"
         "FOR EACH ROW\n"
         "DECLARE\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  n := ;\n"
         "END;",
         "4,8 PLS-00103: Encountered the symbol \";\""},
        {"CREATE OR REPLACE TRIGGER acct_bad\n"
         "AFTER INSERT ON acct\n"
         "FOR EACH ROW\n"
         "DECLARE\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  SELECT nosuch INTO n FROM acct WHERE id = :NEW.id;\n"
         "END;",
         "4,3 PL/SQL: SQL Statement ignored|4,10 PL/SQL: ORA-00904: \"NOSUCH\": invalid identifier"},
        {"CREATE OR REPLACE TRIGGER acct_bad\n"
         "AFTER INSERT ON acct FOR EACH ROW DECLARE n NUMBER := ; BEGIN\n"
         "  NULL;\n"
         "END;",
         "1,21 PLS-00103: Encountered the symbol \";\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_EQ(client_->Run(c.sql), "");
        EXPECT_EQ(client_->Rows("SELECT line || ',' || position || ' ' || "
                                "CASE WHEN text LIKE 'PLS-00103%' THEN SUBSTR(text, 1, 37) "
                                "ELSE text END FROM user_errors WHERE name = 'ACCT_BAD' ORDER BY line, position"),
                  c.errors);
    }
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_bad"), "");
}

}  // namespace
