// Triggers as Oracle's PL/SQL language reference and reference manual
// describe them: a compound trigger's AFTER EACH ROW section runs right after
// its row (BEFORE STATEMENT, then per row BEFORE EACH ROW, the change, AFTER
// EACH ROW, then AFTER STATEMENT), sharing the declarations; ALL_TRIGGER_COLS
// lists the columns a trigger names in UPDATE OF and uses through NEW and
// OLD; a failing trigger owned by another user is named with its owner in
// the ORA-06512 and ORA-04088 lines.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class TriggerRows : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_TRG_ROWS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE src (id NUMBER)",
                 "INSERT INTO src VALUES (1)",
                 "INSERT INTO src VALUES (2)",
                 "INSERT INTO src VALUES (3)",
                 "COMMIT",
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
plsqltest::Client* TriggerRows::client_ = nullptr;

// Each row's AFTER EACH ROW section runs before the next row's BEFORE EACH
// ROW section, and sees the count the BEFORE section of its own row left in
// the shared declarations.
TEST_F(TriggerRows, CompoundAfterEachRowFollowsItsRow)
{
    auto& c = *client_;
    ASSERT_EQ(c.Run("CREATE TABLE cr (id NUMBER PRIMARY KEY, v NUMBER)"), "");
    ASSERT_EQ(c.Run("CREATE OR REPLACE TRIGGER cr_trg\n"
                    "FOR INSERT OR UPDATE OR DELETE ON cr\n"
                    "COMPOUND TRIGGER\n"                               // 1
                    "  n PLS_INTEGER := 0;\n"                          // 2
                    "  BEFORE STATEMENT IS\n"                          // 3
                    "  BEGIN DBMS_OUTPUT.PUT_LINE('BS'); END BEFORE STATEMENT;\n"
                    "  BEFORE EACH ROW IS\n"                           // 5
                    "  BEGIN\n"                                        // 6
                    "    n := n + 1;\n"                                // 7
                    "    DBMS_OUTPUT.PUT_LINE('BR ' || NVL(:NEW.id, :OLD.id) || ' n=' || n);\n"
                    "  END BEFORE EACH ROW;\n"                         // 9
                    "  AFTER EACH ROW IS\n"                            // 10
                    "  BEGIN\n"                                        // 11
                    "    IF :NEW.v < 0 THEN\n"                         // 12
                    "      RAISE_APPLICATION_ERROR(-20005, 'negative ' || :NEW.id);\n"
                    "    END IF;\n"                                    // 14
                    "    DBMS_OUTPUT.PUT_LINE('AR ' || NVL(:NEW.id, :OLD.id) || ' v=' || NVL(:NEW.v, :OLD.v) ||\n"
                    "                         ' n=' || n);\n"          // 16
                    "  END AFTER EACH ROW;\n"                          // 17
                    "  AFTER STATEMENT IS\n"                           // 18
                    "  BEGIN DBMS_OUTPUT.PUT_LINE('AS n=' || n); END AFTER STATEMENT;\n"
                    "END cr_trg;"),
              "");
    c.Output();
    struct Case {
        const char* statement;
        const char* output;
    };
    const Case cases[] = {
        {"INSERT INTO cr SELECT id, id * 10 FROM src",
         "BS|BR 1 n=1|AR 1 v=10 n=1|BR 2 n=2|AR 2 v=20 n=2|BR 3 n=3|AR 3 v=30 n=3|AS n=3"},
        {"UPDATE cr SET v = v + 1 WHERE id <> 2", "BS|BR 1 n=1|AR 1 v=11 n=1|BR 3 n=2|AR 3 v=31 n=2|AS n=2"},
        {"DELETE FROM cr WHERE id >= 2", "BS|BR 2 n=1|AR 2 v=20 n=1|BR 3 n=2|AR 3 v=31 n=2|AS n=2"},
        {"UPDATE cr SET v = 0 WHERE id = 99", "BS|AS n=0"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.Run(k.statement), "") << k.statement;
        EXPECT_EQ(c.Output(), k.output) << k.statement;
    }
    // A row that breaks the key reaches no AFTER EACH ROW section.
    EXPECT_EQ(c.Run("INSERT INTO cr SELECT id - 1, 1 FROM src").rfind("ORA-00001", 0), 0u);
    EXPECT_EQ(c.Output(), "BS|BR 0 n=1|AR 0 v=1 n=1|BR 1 n=2");
    // An error in the section of the second row: the first row's ran, the
    // stack names the trigger at the section's line; nothing stays.
    EXPECT_EQ(c.Run("INSERT INTO cr SELECT id + 10, 2 - id * 2 FROM src"),
              "ORA-20005: negative 12\n"
              "ORA-06512: at \"VZ_TRG_ROWS.CR_TRG\", line 13\n"
              "ORA-04088: error during execution of trigger 'VZ_TRG_ROWS.CR_TRG'");
    EXPECT_EQ(c.Output(), "BS|BR 11 n=1|AR 11 v=0 n=1|BR 12 n=2");
    EXPECT_EQ(c.Rows("SELECT id || ':' || v FROM cr ORDER BY id"), "1:11");
    // Disabled, no section runs; enabled, all of them again.
    ASSERT_EQ(c.Run("ALTER TRIGGER cr_trg DISABLE"), "");
    EXPECT_EQ(c.Run("UPDATE cr SET v = 5"), "");
    EXPECT_EQ(c.Output(), "");
    ASSERT_EQ(c.Run("ALTER TRIGGER cr_trg ENABLE"), "");
    EXPECT_EQ(c.Run("UPDATE cr SET v = 6"), "");
    EXPECT_EQ(c.Output(), "BS|BR 1 n=1|AR 1 v=6 n=1|AS n=1");
    // The dictionary still holds one compound trigger.
    EXPECT_EQ(c.Rows("SELECT trigger_name || ' ' || trigger_type || ' ' || after_row FROM user_triggers "
                     "WHERE table_name = 'CR'"),
              "CR_TRG COMPOUND YES");
    c.Run("ROLLBACK");
    // :NEW cannot be changed after the row is stored.
    EXPECT_EQ(c.Run("CREATE OR REPLACE TRIGGER cr_bad FOR UPDATE ON cr COMPOUND TRIGGER\n"
                    "  AFTER EACH ROW IS BEGIN :NEW.v := 1; END AFTER EACH ROW;\n"
                    "END;")
                  .rfind("ORA-04084: cannot change NEW values for this trigger type", 0),
              0u);
}

// The usual compound audit: rows collected per row, written once in AFTER
// STATEMENT; the collection holds the rows' stored values.
TEST_F(TriggerRows, CompoundCollectsRowsForItsAfterStatement)
{
    auto& c = *client_;
    for (const char* sql : {
             "CREATE TABLE acc (id NUMBER, bal NUMBER DEFAULT 7)",
             "CREATE TABLE acc_audit (id NUMBER, bal NUMBER, seen NUMBER)",
             "CREATE OR REPLACE TRIGGER acc_trg FOR INSERT OR UPDATE ON acc COMPOUND TRIGGER\n"
             "  TYPE rows_t IS TABLE OF acc_audit%ROWTYPE INDEX BY PLS_INTEGER;\n"
             "  g rows_t;\n"
             "  n NUMBER;\n"
             "  AFTER EACH ROW IS\n"
             "  BEGIN\n"
             "    SELECT COUNT(*) INTO n FROM acc_audit;\n"
             "    g(g.COUNT + 1).id := :NEW.id;\n"
             "    g(g.COUNT).bal := :NEW.bal;\n"
             "    g(g.COUNT).seen := n;\n"
             "  END AFTER EACH ROW;\n"
             "  AFTER STATEMENT IS\n"
             "  BEGIN\n"
             "    FOR i IN 1 .. g.COUNT LOOP INSERT INTO acc_audit VALUES (g(i).id, g(i).bal, g(i).seen); END LOOP;\n"
             "  END AFTER STATEMENT;\n"
             "END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    EXPECT_EQ(c.Run("INSERT INTO acc (id) SELECT id FROM src"), "");
    EXPECT_EQ(c.Run("UPDATE acc SET bal = bal * id WHERE id > 1"), "");
    EXPECT_EQ(c.Rows("SELECT id || ':' || bal || ':' || seen FROM acc_audit ORDER BY seen, id"),
              "1:7:0|2:7:0|3:7:0|2:14:3|3:21:3");
    c.Run("ROLLBACK");
}

// INSERTING, UPDATING('col') and DELETING in the AFTER EACH ROW section say
// what the statement that stored the row does.
TEST_F(TriggerRows, CompoundAfterEachRowKnowsItsStatement)
{
    auto& c = *client_;
    for (const char* sql : {
             "CREATE TABLE he (id NUMBER, sal NUMBER, name VARCHAR2(10))",
             "INSERT INTO he VALUES (1, 10, 'a')",
             "INSERT INTO he VALUES (2, 20, 'b')",
             "CREATE OR REPLACE TRIGGER he_cmp FOR INSERT OR UPDATE OR DELETE ON he COMPOUND TRIGGER\n"
             "  AFTER EACH ROW IS\n"
             "  BEGIN\n"
             "    IF INSERTING THEN DBMS_OUTPUT.PUT_LINE('ins ' || :new.id);\n"
             "    ELSIF UPDATING('SAL') THEN DBMS_OUTPUT.PUT_LINE('sal ' || :old.sal || '>' || :new.sal);\n"
             "    ELSIF UPDATING THEN DBMS_OUTPUT.PUT_LINE('upd ' || :new.id);\n"
             "    ELSIF DELETING THEN DBMS_OUTPUT.PUT_LINE('del ' || :old.id);\n"
             "    END IF;\n"
             "  END AFTER EACH ROW;\n"
             "END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    c.Output();
    const plsqltest::BlockCase cases[] = {
        {"UPDATE he SET sal = sal + 1", "sal 10>11|sal 20>21"},
        {"UPDATE he SET name = 'x'", "upd 1|upd 2"},
        {"DELETE FROM he WHERE id = 1", "del 1"},
        {"INSERT INTO he VALUES (3, 1, 'c')", "ins 3"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.Run(k.block), "") << k.block;
        EXPECT_EQ(c.Output(), k.output) << k.block;
    }
    c.Run("ROLLBACK");
}

// ALL_TRIGGER_COLS, USER_TRIGGER_COLS: a row per column the trigger names in
// UPDATE OF (COLUMN_LIST YES) or uses through NEW and OLD in its WHEN
// condition or body (COLUMN_USAGE: NEW IN read, NEW OUT assigned, OLD IN).
TEST_F(TriggerRows, TriggerColumnsCatalog)
{
    auto& c = *client_;
    for (const char* sql : {
             "CREATE TABLE emp2 (id NUMBER, sal NUMBER, comm NUMBER, dept NUMBER, note VARCHAR2(20), "
             "flag VARCHAR2(1))",
             "CREATE OR REPLACE TRIGGER emp2_bu BEFORE UPDATE OF sal, comm, flag ON emp2 FOR EACH ROW\n"
             "WHEN (new.dept = 10)\n"
             "BEGIN\n"
             "  IF :new.sal > :old.sal THEN :new.sal := :new.sal + 1; END IF;\n"
             "  :new.comm := 0;\n"
             "  :new.note := 'x';\n"
             "END;",
             "CREATE OR REPLACE TRIGGER emp2_ai AFTER INSERT ON emp2 REFERENCING NEW AS n FOR EACH ROW\n"
             "BEGIN DBMS_OUTPUT.PUT_LINE(:n.id); END;",
             "CREATE OR REPLACE TRIGGER emp2_bs BEFORE DELETE ON emp2 BEGIN NULL; END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    EXPECT_EQ(c.Rows("SELECT trigger_name || ' ' || column_name || ' ' || column_list || ' ' || column_usage "
                     "FROM user_trigger_cols WHERE table_name = 'EMP2' ORDER BY trigger_name, column_name"),
              "EMP2_AI ID NO NEW IN|"
              // judgment: a column of UPDATE OF that the body never uses shows
              // COLUMN_USAGE NONE (the dictionary view's decode of no usage bits).
              "EMP2_BU COMM YES NEW OUT|EMP2_BU DEPT NO NEW IN|EMP2_BU FLAG YES NONE|EMP2_BU NOTE NO NEW OUT|"
              "EMP2_BU SAL YES NEW IN OUT OLD IN");
    EXPECT_EQ(c.Rows("SELECT DISTINCT trigger_owner || ' ' || table_owner || '.' || table_name FROM all_trigger_cols "
                     "WHERE trigger_name = 'EMP2_BU'"),
              "VZ_TRG_ROWS VZ_TRG_ROWS.EMP2");
    // Made again, it lists what the new body uses; dropped, nothing.
    ASSERT_EQ(c.Run("CREATE OR REPLACE TRIGGER emp2_bu BEFORE UPDATE ON emp2 FOR EACH ROW\n"
                    "BEGIN :new.sal := :old.sal; END;"),
              "");
    EXPECT_EQ(c.Rows("SELECT column_name || ' ' || column_list || ' ' || column_usage FROM user_trigger_cols "
                     "WHERE trigger_name = 'EMP2_BU' ORDER BY column_name"),
              "SAL NO NEW OUT OLD IN");
    ASSERT_EQ(c.Run("DROP TRIGGER emp2_bu"), "");
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM user_trigger_cols WHERE trigger_name = 'EMP2_BU'"), "0");
}

// A trigger fired by another user's statement runs as its owner and is its
// owner's unit: its errors name the owner, whichever kind of trigger it is.
TEST_F(TriggerRows, AnotherUsersTriggerIsNamedWithItsOwner)
{
    auto& owner = *client_;
    for (const char* sql : {
             "CREATE TABLE guarded (id NUMBER)",
             "CREATE OR REPLACE TRIGGER g_br BEFORE INSERT ON guarded FOR EACH ROW\n"
             "BEGIN\n"
             "  IF :new.id = 1 THEN\n"
             "    RAISE_APPLICATION_ERROR(-20001, 'no one');\n"
             "  END IF;\n"
             "END;",
             "CREATE OR REPLACE TRIGGER g_ar AFTER INSERT ON guarded FOR EACH ROW\n"
             "BEGIN\n"
             "  IF :new.id = 2 THEN\n"
             "    RAISE_APPLICATION_ERROR(-20002, 'no two');\n"
             "  END IF;\n"
             "END;",
             "CREATE OR REPLACE TRIGGER g_bs BEFORE DELETE ON guarded\n"
             "BEGIN\n"
             "  RAISE_APPLICATION_ERROR(-20003, 'no deletes');\n"
             "END;",
         })
        ASSERT_EQ(owner.Run(sql), "") << sql;
    plsqltest::Client caller("VZ_TRG_ROWS_CALLER");
    ASSERT_TRUE(caller.ok());
    ASSERT_EQ(owner.Run("GRANT SELECT, INSERT, DELETE ON guarded TO vz_trg_rows_caller"), "");
    struct Case {
        const char* statement;
        const char* error;
    };
    const Case cases[] = {
        {"INSERT INTO vz_trg_rows.guarded VALUES (1)",
         "ORA-20001: no one\nORA-06512: at \"VZ_TRG_ROWS.G_BR\", line 3\n"
         "ORA-04088: error during execution of trigger 'VZ_TRG_ROWS.G_BR'"},
        {"INSERT INTO vz_trg_rows.guarded VALUES (2)",
         "ORA-20002: no two\nORA-06512: at \"VZ_TRG_ROWS.G_AR\", line 3\n"
         "ORA-04088: error during execution of trigger 'VZ_TRG_ROWS.G_AR'"},
        {"DELETE FROM vz_trg_rows.guarded",
         "ORA-20003: no deletes\nORA-06512: at \"VZ_TRG_ROWS.G_BS\", line 2\n"
         "ORA-04088: error during execution of trigger 'VZ_TRG_ROWS.G_BS'"},
    };
    // Twice: the second time the triggers are already compiled in the session.
    for (int round = 0; round < 2; ++round)
        for (const Case& k : cases)
            EXPECT_EQ(caller.Run(k.statement), k.error) << k.statement << " round " << round;
    // A handler of the caller's block takes the error with the trigger's
    // lines, as the statement hands it back.
    caller.Output();
    EXPECT_EQ(caller.Run("BEGIN INSERT INTO vz_trg_rows.guarded VALUES (1);\n"
                         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;"),
              "");
    EXPECT_EQ(caller.Output(), std::string("-20001 ") + cases[0].error);
    // The owner's own statement names them the same way.
    EXPECT_EQ(owner.Run("INSERT INTO guarded VALUES (1)"), cases[0].error);
    EXPECT_EQ(caller.Run("INSERT INTO vz_trg_rows.guarded VALUES (5)"), "");
    EXPECT_EQ(caller.Rows("SELECT COUNT(*) FROM vz_trg_rows.guarded"), "1");
    caller.Run("ROLLBACK");
}

}  // namespace
