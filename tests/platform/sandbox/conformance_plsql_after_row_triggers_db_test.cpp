// AFTER row triggers fire in the order Oracle's PL/SQL language reference
// gives ("Order in Which Triggers Fire"): BEFORE statement triggers, then for
// each row its BEFORE row triggers, the row's change with its constraint
// checks, and that row's AFTER row triggers; AFTER statement triggers last.
// Seen through DBMS_OUTPUT, package state, a sequence, errors and the
// dictionary.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class AfterRowTriggers : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_AFTER_ROWS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE src (id NUMBER)",
                 "INSERT INTO src VALUES (1)",
                 "INSERT INTO src VALUES (2)",
                 "INSERT INTO src VALUES (3)",
                 "CREATE TABLE acct (id NUMBER PRIMARY KEY, bal NUMBER CHECK (bal >= 0), note VARCHAR2(20))",
                 "CREATE OR REPLACE PACKAGE seen IS last_id NUMBER; END;",
                 "CREATE OR REPLACE TRIGGER acct_bs BEFORE INSERT OR UPDATE OR DELETE ON acct\n"
                 "BEGIN DBMS_OUTPUT.PUT_LINE('BS'); END;",
                 "CREATE OR REPLACE TRIGGER acct_as AFTER INSERT OR UPDATE OR DELETE ON acct\n"
                 "BEGIN DBMS_OUTPUT.PUT_LINE('AS'); END;",
                 "CREATE OR REPLACE TRIGGER acct_br BEFORE INSERT OR UPDATE OR DELETE ON acct FOR EACH ROW\n"
                 "BEGIN\n"
                 "  seen.last_id := NVL(:new.id, :old.id);\n"
                 "  DBMS_OUTPUT.PUT_LINE('BR ' || seen.last_id);\n"
                 "END;",
                 // Its name sorts before the BEFORE trigger's: names do not decide.
                 "CREATE OR REPLACE TRIGGER acct_ar AFTER INSERT OR UPDATE OR DELETE ON acct FOR EACH ROW\n"
                 "BEGIN\n"
                 "  DBMS_OUTPUT.PUT_LINE('AR ' || NVL(:new.id, :old.id) || ' after BR ' || seen.last_id);\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
        client_->Output();
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* AfterRowTriggers::client_ = nullptr;

// Each row's AFTER row trigger runs right after that row, before the next
// row's BEFORE row trigger; the package variable the BEFORE trigger set is
// still the same row's.
TEST_F(AfterRowTriggers, EachRowsAfterTriggerFollowsItsChange)
{
    auto& c = *client_;
    struct Case {
        const char* statement;
        const char* output;
    };
    const Case cases[] = {
        {"INSERT INTO acct (id, bal) SELECT id, id * 10 FROM src",
         "BS|BR 1|AR 1 after BR 1|BR 2|AR 2 after BR 2|BR 3|AR 3 after BR 3|AS"},
        {"UPDATE acct SET bal = bal + 1 WHERE id IN (1, 3)", "BS|BR 1|AR 1 after BR 1|BR 3|AR 3 after BR 3|AS"},
        {"DELETE FROM acct WHERE id >= 2", "BS|BR 2|AR 2 after BR 2|BR 3|AR 3 after BR 3|AS"},
        {"INSERT INTO acct (id, bal) VALUES (7, 70)", "BS|BR 7|AR 7 after BR 7|AS"},
        // No row: the statement triggers only.
        {"UPDATE acct SET bal = 0 WHERE id = 99", "BS|AS"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.Run(k.statement), "") << k.statement;
        EXPECT_EQ(c.Output(), k.output) << k.statement;
    }
    EXPECT_EQ(c.Rows("SELECT id || ':' || bal FROM acct ORDER BY id"), "1:11|7:70");
    c.Run("ROLLBACK");
    c.Output();
}

// A row that fails its constraint checks never fires its AFTER row trigger
// (the rows before it did); the statement fails with the row's error.
TEST_F(AfterRowTriggers, RowFailingItsChecksFiresNoAfterTrigger)
{
    auto& c = *client_;
    struct Case {
        const char* statement;
        const char* error;   // start of the error
        const char* output;  // what the triggers printed before it
    };
    const Case cases[] = {
        {"INSERT INTO acct (id, bal) SELECT id, 2 - id FROM src", "ORA-02290",
         "BS|BR 1|AR 1 after BR 1|BR 2|AR 2 after BR 2|BR 3"},
        {"INSERT INTO acct (id, bal) SELECT 1, id FROM src", "ORA-00001", "BS|BR 1|AR 1 after BR 1|BR 1"},
        {"INSERT INTO acct (id, bal) VALUES (NULL, 1)", "ORA-01400", "BS|BR "},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.Run(k.statement).rfind(k.error, 0), 0u) << k.statement;
        EXPECT_EQ(c.Output(), k.output) << k.statement;
        EXPECT_EQ(c.Rows("SELECT count(*) FROM acct"), "0") << k.statement;
    }
    // A single row that breaks the key: no AFTER trigger for it.
    ASSERT_EQ(c.Run("INSERT INTO acct (id, bal) VALUES (5, 1)"), "");
    c.Output();
    EXPECT_EQ(c.Run("INSERT INTO acct (id, bal) VALUES (5, 2)").rfind("ORA-00001", 0), 0u);
    EXPECT_EQ(c.Output(), "BS|BR 5");
    c.Run("ROLLBACK");
    c.Output();
}

// What an AFTER row trigger sees and takes: the row as stored (defaults,
// what BEFORE triggers set), its own table after a single-row INSERT (no
// mutating table then), a sequence drawn row by row, WHEN and UPDATE OF.
TEST_F(AfterRowTriggers, AfterTriggerSeesTheStoredRow)
{
    auto& c = *client_;
    for (const char* sql : {
             "CREATE TABLE item (id NUMBER, qty NUMBER DEFAULT 5, tag VARCHAR2(10), price NUMBER)",
             "CREATE SEQUENCE item_seq",
             "CREATE TABLE item_log (seq NUMBER, line VARCHAR2(60))",
             "CREATE OR REPLACE TRIGGER item_bi BEFORE INSERT ON item FOR EACH ROW\n"
             "BEGIN :new.tag := 'T' || :new.id; END;",
             "CREATE OR REPLACE TRIGGER item_ai AFTER INSERT ON item FOR EACH ROW\n"
             "DECLARE n NUMBER;\n"
             "BEGIN\n"
             "  SELECT COUNT(*) INTO n FROM item;\n"
             "  INSERT INTO item_log VALUES (item_seq.NEXTVAL, 'ins ' || :new.id || ' ' || :new.qty || ' ' ||\n"
             "                               :new.tag || ' rows ' || n);\n"
             "END;",
             "CREATE OR REPLACE TRIGGER item_au AFTER UPDATE OF price ON item FOR EACH ROW\n"
             "WHEN (new.price > old.price)\n"
             "BEGIN\n"
             "  INSERT INTO item_log VALUES (item_seq.NEXTVAL, 'up ' || :old.id || ' ' || :old.price || '>' || :new.price);\n"
             "END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    EXPECT_EQ(c.Run("INSERT INTO item (id, price) VALUES (1, 10)"), "");
    EXPECT_EQ(c.Run("INSERT INTO item (id, price) VALUES (2, 20)"), "");
    // Only a price that goes up, only when the SET list names PRICE.
    EXPECT_EQ(c.Run("UPDATE item SET price = price + 5 - 10 * (id - 1)"), "");
    EXPECT_EQ(c.Run("UPDATE item SET qty = 9"), "");
    EXPECT_EQ(c.Rows("SELECT seq || ' ' || line FROM item_log ORDER BY seq"),
              "1 ins 1 5 T1 rows 1|2 ins 2 5 T2 rows 2|3 up 1 10>15");
    c.Run("ROLLBACK");
}

// Switched off, an AFTER row trigger does not fire; FOLLOWS orders AFTER row
// triggers too; the dictionary still shows it as the AFTER EACH ROW trigger
// it is, and nothing more.
TEST_F(AfterRowTriggers, DisableFollowsAndTheDictionary)
{
    auto& c = *client_;
    for (const char* sql : {
             "CREATE TABLE pair (id NUMBER)",
             "CREATE OR REPLACE TRIGGER pair_b AFTER INSERT ON pair FOR EACH ROW\n"
             "BEGIN DBMS_OUTPUT.PUT_LINE('b' || :new.id); END;",
             "CREATE OR REPLACE TRIGGER pair_a AFTER INSERT ON pair FOR EACH ROW FOLLOWS pair_b\n"
             "BEGIN DBMS_OUTPUT.PUT_LINE('a' || :new.id); END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    c.Output();
    EXPECT_EQ(c.Run("INSERT INTO pair SELECT id FROM src WHERE id < 3"), "");
    EXPECT_EQ(c.Output(), "b1|a1|b2|a2");
    ASSERT_EQ(c.Run("ALTER TRIGGER pair_b DISABLE"), "");
    EXPECT_EQ(c.Run("INSERT INTO pair SELECT id FROM src WHERE id < 3"), "");
    EXPECT_EQ(c.Output(), "a1|a2");
    ASSERT_EQ(c.Run("ALTER TRIGGER pair_b ENABLE"), "");
    EXPECT_EQ(c.Run("INSERT INTO pair VALUES (9)"), "");
    EXPECT_EQ(c.Output(), "b9|a9");
    EXPECT_EQ(c.Rows("SELECT trigger_name || ' ' || trigger_type || ' ' || triggering_event || ' ' || status "
                     "FROM user_triggers WHERE table_name = 'PAIR' ORDER BY trigger_name"),
              "PAIR_A AFTER EACH ROW INSERT ENABLED|PAIR_B AFTER EACH ROW INSERT ENABLED");
    EXPECT_EQ(c.Rows("SELECT count(*) FROM user_objects WHERE object_name LIKE 'PAIR%' AND object_type = 'TRIGGER'"),
              "2");
    // Made again as a BEFORE trigger, it fires once per row, before.
    ASSERT_EQ(c.Run("CREATE OR REPLACE TRIGGER pair_b BEFORE INSERT ON pair FOR EACH ROW\n"
                    "BEGIN DBMS_OUTPUT.PUT_LINE('B' || :new.id); END;"),
              "");
    EXPECT_EQ(c.Run("INSERT INTO pair SELECT id FROM src WHERE id < 3"), "");
    EXPECT_EQ(c.Output(), "B1|a1|B2|a2");
    // Dropped, it fires no more.
    ASSERT_EQ(c.Run("DROP TRIGGER pair_a"), "");
    EXPECT_EQ(c.Run("INSERT INTO pair VALUES (4)"), "");
    EXPECT_EQ(c.Output(), "B4");
    c.Run("ROLLBACK");
}

// An error in the AFTER row trigger of the second row: the rows before had
// theirs, the error stack names the trigger and its line once.
TEST_F(AfterRowTriggers, ErrorInAnAfterTriggerNamesThatTrigger)
{
    auto& c = *client_;
    for (const char* sql : {
             "CREATE TABLE guarded (id NUMBER)",
             "CREATE OR REPLACE TRIGGER guarded_ai AFTER INSERT ON guarded FOR EACH ROW\n"
             "BEGIN\n"
             "  IF :new.id = 2 THEN\n"
             "    RAISE_APPLICATION_ERROR(-20002, 'no two');\n"
             "  END IF;\n"
             "  DBMS_OUTPUT.PUT_LINE('ok ' || :new.id);\n"
             "END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    c.Output();
    EXPECT_EQ(c.Run("INSERT INTO guarded SELECT id FROM src"),
              "ORA-20002: no two\n"
              "ORA-06512: at \"VZ_PLSQL_AFTER_ROWS.GUARDED_AI\", line 3\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_AFTER_ROWS.GUARDED_AI'");
    EXPECT_EQ(c.Output(), "ok 1");
    EXPECT_EQ(c.Rows("SELECT count(*) FROM guarded"), "0");
    // Its last row's error as well (the statement's end runs it).
    EXPECT_EQ(c.Run("INSERT INTO guarded VALUES (2)").rfind("ORA-20002: no two\nORA-06512: at \"VZ_PLSQL_AFTER_ROWS."
                                                            "GUARDED_AI\", line 3\nORA-04088",
                                                            0),
              0u);
    // A handler of the statement's block takes it; the rows stay out.
    EXPECT_EQ(c.Run("BEGIN INSERT INTO guarded SELECT id FROM src;\n"
                    "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;"),
              "");
    EXPECT_EQ(c.Output(), "ok 1|-20002");
    EXPECT_EQ(c.Rows("SELECT count(*) FROM guarded"), "0");
    c.Run("ROLLBACK");
}

}  // namespace
