// Everyday triggers as Oracle's documentation describes them: what a
// trigger may not name or assign refuses its CREATE (ORA-04082, ORA-04084,
// ORA-04085), ALTER TABLE switches all of a table's triggers, and errors
// raised in triggers fired by triggers show each trigger once in the stack.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

// Runs trigger DDL and DML through one client and compares the text that comes back: Run gives an
// empty string on success and the Oracle error text otherwise, and Rows gives the rows joined by a
// bar. The suite makes staff and staff_log once, and the tests share them, so what one test
// commits or leaves enabled reaches the next. For that reason each test drops the triggers it put
// on these two tables, or lets them go with a table of its own. DDL commits, so a ROLLBACK that
// should undo rows has to come before the DROP statements.
class EverydayTriggers : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The name given here is also the schema that owns the objects: the expected error stacks,
        // table owners and qualified names below spell it out, so a change here has to be made in
        // them too.
        client_ = new plsqltest::Client("VZ_PLSQL_TRG_EVERYDAY");
        ASSERT_TRUE(client_->ok());
        // staff has a primary key, so rows left by one test can collide with the ids of another;
        // staff_log has none and takes the same id any number of times.
        for (const char* sql : {
                 "CREATE TABLE staff (id NUMBER PRIMARY KEY, name VARCHAR2(20), sal NUMBER)",
                 "CREATE TABLE staff_log (id NUMBER)",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    // Static because the suite-level hooks are static. All tests use this one session, so rows not
    // yet committed stay visible to later statements until a ROLLBACK.
    static plsqltest::Client* client_;
};
plsqltest::Client* EverydayTriggers::client_ = nullptr;

// Oracle refuses these triggers at CREATE, with no trigger made.
TEST_F(EverydayTriggers, WhatATriggerMayNotTouchRefusesItsCreate)
{
    auto& c = *client_;
    struct Case {
        const char* create;
        const char* error;
    };
    // Each case breaks one rule. An AFTER row trigger comes too late to change :new, whether by :=
    // or as the target of SELECT INTO. :old may not be assigned even in a BEFORE row trigger.
    // Without FOR EACH ROW there is no current row, so merely reading :new.name is refused.
    const Case cases[] = {
        {"CREATE OR REPLACE TRIGGER bad_trg AFTER INSERT ON staff FOR EACH ROW\n"
         "BEGIN\n  :new.sal := 0;\nEND;",
         "ORA-04084: cannot change NEW values for this trigger type"},
        {"CREATE OR REPLACE TRIGGER bad_trg AFTER UPDATE ON staff FOR EACH ROW\n"
         "BEGIN\n  SELECT 1 INTO :new.sal FROM dual;\nEND;",
         "ORA-04084: cannot change NEW values for this trigger type"},
        {"CREATE OR REPLACE TRIGGER bad_trg BEFORE UPDATE ON staff FOR EACH ROW\n"
         "BEGIN\n  :old.sal := 0;\nEND;",
         "ORA-04085: cannot change the value of an OLD reference variable"},
        {"CREATE OR REPLACE TRIGGER bad_trg BEFORE INSERT ON staff\n"
         "BEGIN\n  DBMS_OUTPUT.PUT_LINE(:new.name);\nEND;",
         "ORA-04082: NEW or OLD references not allowed in table level triggers"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.Run(k.create), k.error) << k.create;
        // All cases use one trigger name, so a single trigger left behind would turn this count to
        // 1. It is also what separates a refused CREATE from one that fails to compile, which
        // keeps an INVALID object. The name is in upper case because the CREATE does not quote it.
        EXPECT_EQ(c.Rows("SELECT count(*) FROM user_objects WHERE object_name = 'BAD_TRG'"), "0") << k.create;
    }
    // A BEFORE row trigger sets :NEW; an AFTER row trigger reads it.
    EXPECT_EQ(c.Run("CREATE OR REPLACE TRIGGER good_trg BEFORE INSERT ON staff FOR EACH ROW\n"
                    "BEGIN :new.sal := NVL(:new.sal, 100); END;"),
              "");
    // Left in place, it would fill sal with 100 on every later insert into staff that gives no
    // salary.
    EXPECT_EQ(c.Run("DROP TRIGGER good_trg"), "");
}

// ALTER TABLE t DISABLE | ENABLE ALL TRIGGERS switches every trigger of the
// table, as ALTER TRIGGER does one; the dictionary shows it.
TEST_F(EverydayTriggers, AlterTableSwitchesAllItsTriggers)
{
    auto& c = *client_;
    // The two triggers leave their marks in different places: staff_bi changes the stored name and
    // staff_ai adds a row to staff_log. The checks can therefore tell which of them fired.
    for (const char* sql : {
             "CREATE OR REPLACE TRIGGER staff_bi BEFORE INSERT ON staff FOR EACH ROW\n"
             "BEGIN :new.name := UPPER(:new.name); END;",
             "CREATE OR REPLACE TRIGGER staff_ai AFTER INSERT ON staff FOR EACH ROW\n"
             "BEGIN INSERT INTO staff_log VALUES (:new.id); END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    // Reads the state anew at each call. The sort puts STAFF_AI before STAFF_BI, although they
    // were created the other way round.
    auto states = [&] {
        return c.Rows("SELECT trigger_name || ' ' || status FROM user_triggers WHERE table_name = 'STAFF' "
                      "ORDER BY trigger_name");
    };
    ASSERT_EQ(c.Run("ALTER TABLE staff DISABLE ALL TRIGGERS"), "");
    EXPECT_EQ(states(), "STAFF_AI DISABLED|STAFF_BI DISABLED");
    // With both triggers off, the name stays in lower case and nothing is logged. The ALTER TABLE
    // that follows is DDL and commits this row.
    EXPECT_EQ(c.Run("INSERT INTO staff (id, name) VALUES (1, 'ann')"), "");
    ASSERT_EQ(c.Run("ALTER TABLE staff ENABLE ALL TRIGGERS"), "");
    EXPECT_EQ(states(), "STAFF_AI ENABLED|STAFF_BI ENABLED");
    EXPECT_EQ(c.Run("INSERT INTO staff (id, name) VALUES (2, 'bob')"), "");
    // Row 1 went in while the triggers were disabled and keeps ann; row 2 went in after they were
    // enabled and became BOB.
    EXPECT_EQ(c.Rows("SELECT name FROM staff ORDER BY id"), "ann|BOB");
    EXPECT_EQ(c.Rows("SELECT id FROM staff_log"), "2");
    // rfind with position 0 can match only at the start, so this is a prefix test: the error code
    // has to come first, and the rest of the message is left open.
    EXPECT_EQ(c.Run("ALTER TABLE no_such_table ENABLE ALL TRIGGERS").rfind("ORA-00942", 0), 0u);
    // Undoes row 2 and its log entry only, since row 1 was already committed. It has to precede
    // the drops, which would commit row 2 as well.
    c.Run("ROLLBACK");
    for (const char* sql : {"DROP TRIGGER staff_bi", "DROP TRIGGER staff_ai"})
        ASSERT_EQ(c.Run(sql), "") << sql;
}

// An error in a trigger that an AFTER row trigger's statement fired: each
// trigger once, innermost first, with ORA-04088 after its line.
TEST_F(EverydayTriggers, ErrorOfATriggerFiredByATrigger)
{
    auto& c = *client_;
    // The row with id 1 that the previous test committed would violate the primary key when the
    // three-row insert below reaches id 1, and the expected trigger error would never appear. When
    // this test runs alone, the deletes simply find nothing.
    for (const char* sql : {
             // (ALTER TABLE, a DDL statement, committed the rows before)
             "DELETE FROM staff", "DELETE FROM staff_log", "COMMIT",
             "CREATE OR REPLACE TRIGGER staff_log_bi BEFORE INSERT ON staff_log FOR EACH ROW\n"
             "BEGIN\n"
             "  IF :new.id > 1 THEN\n"
             "    RAISE_APPLICATION_ERROR(-20040, 'too big ' || :new.id);\n"
             "  END IF;\n"
             "END;",
             "CREATE OR REPLACE TRIGGER staff_ai AFTER INSERT ON staff FOR EACH ROW\n"
             "BEGIN\n"
             "  INSERT INTO staff_log VALUES (:new.id);\n"
             "END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    const char* want =
        "ORA-20040: too big 2\n"
        "ORA-06512: at \"VZ_PLSQL_TRG_EVERYDAY.STAFF_LOG_BI\", line 3\n"
        "ORA-04088: error during execution of trigger 'VZ_PLSQL_TRG_EVERYDAY.STAFF_LOG_BI'\n"
        "ORA-06512: at \"VZ_PLSQL_TRG_EVERYDAY.STAFF_AI\", line 2\n"
        "ORA-04088: error during execution of trigger 'VZ_PLSQL_TRG_EVERYDAY.STAFF_AI'";
    // The second row's (run when the third starts) and the last row's.
    EXPECT_EQ(c.Run("INSERT INTO staff (id) SELECT LEVEL FROM dual CONNECT BY LEVEL <= 3"), want);
    // The single-row form has to give exactly the same text as the three-row insert, where id 1
    // passes the check for values above 1 and id 2 is the first to fail.
    EXPECT_EQ(c.Run("INSERT INTO staff (id) VALUES (2)"), want);
    // In the three-row insert, the log row for id 1 had already been written when id 2 failed. A
    // failing statement is undone as a whole, including what its triggers did, so the count is 0.
    EXPECT_EQ(c.Rows("SELECT count(*) FROM staff_log"), "0");
    // A handler's backtrace names the same lines, then the block's.
    c.Output();
    // The handler catches the error, so Run reports success and the backtrace arrives only through
    // the output. Newlines become semicolons to keep it on one line.
    EXPECT_EQ(c.Run("BEGIN\n"
                    "  INSERT INTO staff (id) VALUES (2);\n"
                    "EXCEPTION WHEN OTHERS THEN\n"
                    "  DBMS_OUTPUT.PUT_LINE(REPLACE(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10), ';'));\n"
                    "END;"),
              "");
    EXPECT_EQ(c.Output(), "ORA-06512: at \"VZ_PLSQL_TRG_EVERYDAY.STAFF_LOG_BI\", line 3;"
                          "ORA-06512: at \"VZ_PLSQL_TRG_EVERYDAY.STAFF_AI\", line 2;ORA-06512: at line 2;");
    c.Run("ROLLBACK");
    // staff_log_bi rejects ids above 1, so if it stayed, later tests that log values such as 2 or
    // 101 would fail.
    for (const char* sql : {"DROP TRIGGER staff_log_bi", "DROP TRIGGER staff_ai"})
        ASSERT_EQ(c.Run(sql), "") << sql;
}

// A trigger whose block does not compile is kept, INVALID among the objects,
// and USER_TRIGGERS lists it as it was written, so that it can be opened and
// mended; its DROP, or its table's, removes it.
TEST_F(EverydayTriggers, ATriggerThatDoesNotCompileIsListedAsWritten)
{
    auto& c = *client_;
    // The INSTEAD OF case needs a view to be created on.
    ASSERT_EQ(c.Run("CREATE OR REPLACE VIEW staff_v AS SELECT id, name FROM staff"), "");
    // create is run as it stands; row and body are what USER_TRIGGERS should then return for it,
    // the body compared separately because it can span lines.
    struct Case {
        const char* create;
        const char* row;  // type; events; table; base type; status; WHEN
        const char* body;
    };
    // Every body has a syntax error, such as a semicolon missing before END or after a
    // declaration, while its head is well formed and can still be listed. In the second case the
    // quoted ')' must not close the WHEN condition. In the compound case the body starts at
    // COMPOUND TRIGGER, and UPDATE OF sal is listed as plain UPDATE.
    const Case cases[] = {
        {"CREATE OR REPLACE TRIGGER bad_trg BEFORE INSERT OR UPDATE ON staff FOR EACH ROW\n"
         "BEGIN :new.name := UPPER(:new.name) END;",
         "BEFORE EACH ROW;INSERT OR UPDATE;VZ_PLSQL_TRG_EVERYDAY.STAFF;TABLE;ENABLED;",
         "BEGIN :new.name := UPPER(:new.name) END;"},
        // A body not begun as a block begins after the head's last clause.
        {"CREATE OR REPLACE TRIGGER bad_trg AFTER DELETE ON \"VZ_PLSQL_TRG_EVERYDAY\".staff\n"
         "REFERENCING OLD AS o FOR EACH ROW DISABLE WHEN (o.name <> ')')\n"
         "INSERT INTO staff_log VALUES (:o.id);",
         "AFTER EACH ROW;DELETE;VZ_PLSQL_TRG_EVERYDAY.STAFF;TABLE;DISABLED;o.name <> ')'",
         "INSERT INTO staff_log VALUES (:o.id);"},
        {"CREATE OR REPLACE TRIGGER bad_trg INSTEAD OF UPDATE ON staff_v\n"
         "DECLARE\n  n NUMBER\nBEGIN\n  NULL;\nEND;",
         "INSTEAD OF;UPDATE;VZ_PLSQL_TRG_EVERYDAY.STAFF_V;VIEW;ENABLED;", "DECLARE\n  n NUMBER\nBEGIN\n  NULL;\nEND;"},
        {"CREATE OR REPLACE TRIGGER bad_trg FOR UPDATE OF sal ON staff COMPOUND TRIGGER\n"
         "  AFTER EACH ROW IS BEGIN NULL END AFTER EACH ROW;\nEND;",
         "COMPOUND;UPDATE;VZ_PLSQL_TRG_EVERYDAY.STAFF;TABLE;ENABLED;",
         "COMPOUND TRIGGER\n  AFTER EACH ROW IS BEGIN NULL END AFTER EACH ROW;\nEND;"},
    };
    // Concatenation treats NULL as empty text, so a trigger without a WHEN clause gives a row that
    // ends in the semicolon after its status.
    const std::string row = "SELECT trigger_type || ';' || triggering_event || ';' || table_owner || '.' || "
                            "table_name || ';' || base_object_type || ';' || status || ';' || when_clause "
                            "FROM user_triggers WHERE trigger_name = 'BAD_TRG'";
    for (const Case& k : cases) {
        // Creation succeeds in spite of the compile error: Run returns an empty string, and the
        // failure shows only in the object's status.
        EXPECT_EQ(c.Run(k.create), "") << k.create;
        EXPECT_EQ(c.Rows("SELECT status FROM user_objects WHERE object_name = 'BAD_TRG'"), "INVALID") << k.create;
        EXPECT_EQ(c.Rows(row), k.row) << k.create;
        EXPECT_EQ(c.Rows("SELECT trigger_body FROM user_triggers WHERE trigger_name = 'BAD_TRG'"), k.body)
            << k.create;
        // Each case replaces the one before it, even when the trigger moves from staff to staff_v
        // and back, so exactly one is listed. The count also depends on earlier tests having
        // dropped their triggers on staff.
        EXPECT_EQ(c.Rows("SELECT count(*) FROM all_triggers WHERE table_name IN ('STAFF', 'STAFF_V')"), "1");
    }
    // A trigger that compiled and is replaced by one that does not: listed once.
    ASSERT_EQ(c.Run("CREATE OR REPLACE TRIGGER bad_trg BEFORE INSERT ON staff FOR EACH ROW\n"
                    "BEGIN :new.sal := 1; END;"),
              "");
    ASSERT_EQ(c.Run(cases[0].create), "");
    // If the compiled trigger were still listed beside the broken one, Rows would join two bodies
    // with a bar and the comparison would fail.
    EXPECT_EQ(c.Rows("SELECT trigger_body FROM user_triggers WHERE trigger_name = 'BAD_TRG'"), cases[0].body);
    ASSERT_EQ(c.Run("DROP TRIGGER bad_trg"), "");
    EXPECT_EQ(c.Rows("SELECT count(*) FROM user_triggers WHERE trigger_name = 'BAD_TRG'"), "0");

    ASSERT_EQ(c.Run("CREATE TABLE staff_tmp (id NUMBER)"), "");
    // There is no FOR EACH ROW here, which makes it a statement trigger, and the missing semicolon
    // after NULL keeps it from compiling.
    ASSERT_EQ(c.Run("CREATE TRIGGER tmp_trg BEFORE INSERT ON staff_tmp BEGIN NULL END;"), "");
    EXPECT_EQ(c.Rows("SELECT trigger_type FROM user_triggers WHERE trigger_name = 'TMP_TRG'"), "BEFORE STATEMENT");
    ASSERT_EQ(c.Run("DROP TABLE staff_tmp PURGE"), "");
    // The trigger was never dropped by name: dropping its table has to remove a trigger kept with
    // errors too.
    EXPECT_EQ(c.Rows("SELECT count(*) FROM user_objects WHERE object_name = 'TMP_TRG'"), "0");
    ASSERT_EQ(c.Run("DROP VIEW staff_v"), "");
}

// A head is read token by token: comments in any gap, literals and quoted
// names holding BEGIN, DECLARE, WHEN or ON, compound and INSTEAD OF
// triggers, FOLLOWS. USER_TRIGGERS gives back what was written, whether the
// trigger compiled or was kept with errors.
TEST_F(EverydayTriggers, HeadsReadBackAsWritten)
{
    auto& c = *client_;
    // The quoted column exists only under its lower-case name, so the UPDATE OF list below has to
    // quote it as well.
    ASSERT_EQ(c.Run("CREATE TABLE hd (id NUMBER, job VARCHAR2(10), \"sal\" NUMBER)"), "");
    ASSERT_EQ(c.Run("CREATE VIEW hd_v AS SELECT id, job FROM hd"), "");
    // name is the dictionary's spelling, used both to look the trigger up and to drop it: HD_TRG
    // for an unquoted name, hd_Trg for the one created in quotes.
    struct Case {
        const char* name;
        const char* create;
        const char* status;  // USER_OBJECTS
        // type~events~table~referencing~when~status~description
        const char* row;
        const char* body;
    };
    const Case cases[] = {
        {"HD_TRG",
         "CREATE OR REPLACE TRIGGER hd_trg BEFORE UPDATE ON hd FOR EACH ROW WHEN (new.job = 'BEGIN') "
         "BEGIN NULL; END;",
         "VALID",
         "BEFORE EACH ROW~UPDATE~HD~REFERENCING NEW AS NEW OLD AS OLD~new.job = 'BEGIN'~ENABLED~"
         "hd_trg BEFORE UPDATE ON hd FOR EACH ROW\n",
         "BEGIN NULL; END;"},
        {"HD_TRG",
         "CREATE OR REPLACE TRIGGER /* a */ hd_trg /* b */ BEFORE -- c\n"
         "INSERT /* d */ OR /* e */ DELETE /* on x */ ON /* f */ hd /* g */ REFERENCING /* h */ NEW /* i */ AS nn -- k\n"
         "FOR /* l */ EACH /* m */ ROW /* n */ WHEN /* o */ (nn.job /* p ) */ = 'x') -- q\n"
         "BEGIN NULL END;",
         "INVALID",
         "BEFORE EACH ROW~INSERT OR DELETE~HD~REFERENCING NEW AS nn OLD AS OLD~nn.job /* p ) */ = 'x'~ENABLED~"
         "hd_trg /* b */ BEFORE -- c\n"
         "INSERT /* d */ OR /* e */ DELETE /* on x */ ON /* f */ hd /* g */ REFERENCING /* h */ NEW /* i */ AS nn -- k\n"
         "FOR /* l */ EACH /* m */ ROW\n",
         "-- q\nBEGIN NULL END;"},
        {"HD_TRG",
         "CREATE OR REPLACE TRIGGER hd_trg\n-- keep names upper case\nBEFORE INSERT ON hd\nFOR EACH ROW\n"
         "BEGIN\n  :new.job := UPPER(:new.job)\nEND;",
         "INVALID",
         "BEFORE EACH ROW~INSERT~HD~REFERENCING NEW AS NEW OLD AS OLD~~ENABLED~"
         "hd_trg\n-- keep names upper case\nBEFORE INSERT ON hd\nFOR EACH ROW\n",
         "BEGIN\n  :new.job := UPPER(:new.job)\nEND;"},
        {"hd_Trg",
         "CREATE OR REPLACE TRIGGER \"hd_Trg\" AFTER UPDATE OF job, \"sal\" ON \"HD\" FOR EACH ROW "
         "WHEN (new.job IN ('DECLARE', 'WHEN', ' ON ', 'it''s (')) DECLARE n NUMBER; BEGIN n := 1; END;",
         "VALID",
         "AFTER EACH ROW~UPDATE~HD~REFERENCING NEW AS NEW OLD AS OLD~new.job IN ('DECLARE', 'WHEN', ' ON ', 'it''s (')~"
         "ENABLED~\"hd_Trg\" AFTER UPDATE OF job, \"sal\" ON \"HD\" FOR EACH ROW\n",
         "DECLARE n NUMBER; BEGIN n := 1; END;"},
        {"HD_TRG",
         "CREATE OR REPLACE TRIGGER hd_trg BEFORE DELETE ON vz_plsql_trg_everyday . hd FOR EACH ROW DISABLE "
         "WHEN (old.job <> q'[BEGIN]') BEGIN NULL; END;",
         "VALID",
         "BEFORE EACH ROW~DELETE~HD~REFERENCING NEW AS NEW OLD AS OLD~old.job <> q'[BEGIN]'~DISABLED~"
         "hd_trg BEFORE DELETE ON vz_plsql_trg_everyday . hd FOR EACH ROW DISABLE\n",
         "BEGIN NULL; END;"},
        {"HD_TRG",
         "CREATE OR REPLACE TRIGGER hd_trg FOR INSERT ON hd /* BEGIN */ COMPOUND TRIGGER\n"
         "  BEFORE STATEMENT IS BEGIN NULL; END BEFORE STATEMENT;\nEND hd_trg;",
         "VALID", "COMPOUND~INSERT~HD~REFERENCING NEW AS NEW OLD AS OLD~~ENABLED~hd_trg FOR INSERT ON hd\n",
         "/* BEGIN */ COMPOUND TRIGGER\n  BEFORE STATEMENT IS BEGIN NULL; END BEFORE STATEMENT;\nEND hd_trg;"},
        {"HD_V_TRG",
         "CREATE OR REPLACE TRIGGER hd_v_trg INSTEAD OF INSERT ON hd_v FOR EACH ROW\nBEGIN NULL; END;", "VALID",
         "INSTEAD OF~INSERT~HD_V~REFERENCING NEW AS NEW OLD AS OLD~~ENABLED~"
         "hd_v_trg INSTEAD OF INSERT ON hd_v FOR EACH ROW\n",
         "BEGIN NULL; END;"},
    };
    // Ends inside an open quote, so each use appends the trigger name and the closing quote.
    const std::string fields = "SELECT trigger_type || '~' || triggering_event || '~' || table_name || '~' || "
                               "referencing_names || '~' || when_clause || '~' || status || '~' || description "
                               "FROM user_triggers WHERE trigger_name = '";
    for (const Case& k : cases) {
        EXPECT_EQ(c.Run(k.create), "") << k.create;
        EXPECT_EQ(c.Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + k.name + "'"),
                  k.status)
            << k.create;
        EXPECT_EQ(c.Rows(fields + k.name + "'"), k.row) << k.create;
        EXPECT_EQ(c.Rows(std::string("SELECT trigger_body FROM user_triggers WHERE trigger_name = '") + k.name + "'"),
                  k.body)
            << k.create;
        // The quotes are needed for hd_Trg, which would otherwise be folded to upper case; the
        // names already in upper case match either way.
        ASSERT_EQ(c.Run(std::string("DROP TRIGGER \"") + k.name + "\""), "") << k.create;
    }

    // FOLLOWS, with a comment and the trigger's owner.
    ASSERT_EQ(c.Run("CREATE TRIGGER hd_a BEFORE INSERT ON hd FOR EACH ROW BEGIN NULL; END;"), "");
    // The trigger named by FOLLOWS has to exist first, so hd_a is created before this one. The
    // name inside the comment, hd_x, must not be taken for the reference.
    ASSERT_EQ(c.Run("CREATE TRIGGER hd_b BEFORE INSERT ON hd FOR EACH ROW FOLLOWS /* hd_x */ "
                    "vz_plsql_trg_everyday.hd_a WHEN (new.id > 0) BEGIN NULL; END;"),
              "");
    // The reference is written in lower case without quotes, so the dictionary gives owner and
    // trigger in upper case, while the description below keeps the spelling of the source.
    EXPECT_EQ(c.Rows("SELECT referenced_trigger_owner || '.' || referenced_trigger_name || ' ' || ordering_type "
                     "FROM user_trigger_ordering WHERE trigger_name = 'HD_B'"),
              "VZ_PLSQL_TRG_EVERYDAY.HD_A FOLLOWS");
    EXPECT_EQ(c.Rows(fields + "HD_B'"),
              "BEFORE EACH ROW~INSERT~HD~REFERENCING NEW AS NEW OLD AS OLD~new.id > 0~ENABLED~"
              "hd_b BEFORE INSERT ON hd FOR EACH ROW FOLLOWS /* hd_x */ vz_plsql_trg_everyday.hd_a\n");
    ASSERT_EQ(c.Run("DROP VIEW hd_v"), "");
    // hd_a and hd_b have no drop of their own because they go with their table.
    ASSERT_EQ(c.Run("DROP TABLE hd PURGE"), "");
}

// As in Oracle, a statement that would fire an enabled trigger kept with
// errors fails with ORA-04098; a disabled one, or another event, lets it by.
TEST_F(EverydayTriggers, DmlFiringATriggerKeptWithErrorsFails)
{
    auto& c = *client_;
    ASSERT_EQ(c.Run("CREATE TABLE kw (id NUMBER, job VARCHAR2(10))"), "");
    // All three are BEFORE INSERT triggers under one name, so each pass replaces the trigger of
    // the pass before.
    const char* bad[] = {
        // a syntax error
        "CREATE OR REPLACE TRIGGER kw_trg BEFORE INSERT ON kw FOR EACH ROW BEGIN :new.job := 'x' END;",
        // a name that nothing declares
        "CREATE OR REPLACE TRIGGER kw_trg BEFORE INSERT ON kw FOR EACH ROW BEGIN kw_nosuch(:new.id); END;",
        // a statement trigger, its head broken by comments
        "CREATE OR REPLACE TRIGGER /* t */ kw_trg -- c\nBEFORE /* x */ INSERT ON kw BEGIN NULL END;",
    };
    for (const char* create : bad) {
        ASSERT_EQ(c.Run(create), "") << create;
        ASSERT_EQ(c.Rows("SELECT status FROM user_objects WHERE object_name = 'KW_TRG'"), "INVALID") << create;
        // The invalid trigger is enabled and its event matches, so the insert fails and adds no
        // row. Only the start of the message is compared.
        EXPECT_EQ(c.Run("INSERT INTO kw VALUES (1, 'a')").rfind(
                      "ORA-04098: trigger 'VZ_PLSQL_TRG_EVERYDAY.KW_TRG' is invalid and failed re-validation", 0),
                  0u)
            << create;
        // The trigger is for INSERT only, so an UPDATE never needs it. In the first pass the table
        // is still empty and the statement changes no rows.
        EXPECT_EQ(c.Run("UPDATE kw SET job = 'b'"), "") << create;
        ASSERT_EQ(c.Run("ALTER TRIGGER kw_trg DISABLE"), "") << create;
        // The same insert as above now succeeds, because a disabled trigger is not fired, valid or
        // not. This is the one row that each pass adds.
        EXPECT_EQ(c.Run("INSERT INTO kw VALUES (1, 'a')"), "") << create;
        ASSERT_EQ(c.Run("ALTER TRIGGER kw_trg ENABLE"), "") << create;
    }
    // Three passes with one failed and one successful insert each leave 3 rows; a failed insert
    // that kept its row would raise the count.
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM kw"), "3");
    ASSERT_EQ(c.Run("ROLLBACK"), "");
    ASSERT_EQ(c.Run("DROP TABLE kw PURGE"), "");
}


// A trigger belongs to its table, not to the table's name: renamed, or
// flashed back from the recycle bin under a new name, the table takes rows
// and fires its row, statement and compound triggers, which keep their
// names (BIN$ after the bin), as do its key, check and index.
TEST_F(EverydayTriggers, ATableUnderANewNameKeepsFiringItsTriggers)
{
    auto& c = *client_;
    // Logs the id of each new row, so inserting id 2 leaves 2 in staff_log.
    const char* const row = "CREATE TRIGGER fb_trg AFTER INSERT ON fb FOR EACH ROW\n"
                            "BEGIN INSERT INTO staff_log VALUES (:new.id); END;";
    // Logs 0 once per statement; it has no row to read an id from.
    const char* const statement = "CREATE TRIGGER fb_trg AFTER INSERT ON fb\n"
                                  "BEGIN INSERT INTO staff_log VALUES (0); END;";
    // Uses both timing points with shared state. For the row (2, 2), n goes from 0 to 1 and v
    // becomes 2 * 10 = 20, then the statement part logs 100 + 1 = 101. The variable n starts again
    // at 0 for each statement.
    const char* const compound = "CREATE TRIGGER fb_trg FOR INSERT ON fb COMPOUND TRIGGER\n"
                                 "  n NUMBER := 0;\n"
                                 "  BEFORE EACH ROW IS BEGIN n := n + 1; :new.v := :new.v * 10; END BEFORE EACH ROW;\n"
                                 "  AFTER STATEMENT IS BEGIN INSERT INTO staff_log VALUES (100 + n); END AFTER STATEMENT;\n"
                                 "END;";
    // Begins with a space because it is appended straight after the closing parenthesis of the
    // column list. The ids used here are below 100 and fall in p1.
    const char* const by_range = " PARTITION BY RANGE (id) (PARTITION p1 VALUES LESS THAN (100), "
                                 "PARTITION p2 VALUES LESS THAN (MAXVALUE))";
    struct Case {
        const char* trigger;
        const char* partitions;
        const char* rename;  // after DROP TABLE fb unless it is an ALTER
        const char* log;     // staff_log after INSERT INTO fb_new VALUES (2, 2)
        const char* v;
    };
    // The cases mix the three trigger kinds, plain and partitioned tables, and the ways to a new
    // name: flashback, ALTER TABLE and RENAME.
    const Case cases[] = {
        {row, "", "FLASHBACK TABLE fb TO BEFORE DROP RENAME TO fb_new", "2", "2"},
        {statement, "", "FLASHBACK TABLE fb TO BEFORE DROP RENAME TO fb_new", "0", "2"},
        {compound, "", "FLASHBACK TABLE fb TO BEFORE DROP RENAME TO fb_new", "101", "20"},
        {row, by_range, "FLASHBACK TABLE fb TO BEFORE DROP RENAME TO fb_new", "2", "2"},
        {compound, by_range, "FLASHBACK TABLE fb TO BEFORE DROP RENAME TO fb_new", "101", "20"},
        {row, "", "ALTER TABLE fb RENAME TO fb_new", "2", "2"},
        {statement, by_range, "RENAME fb TO fb_new", "0", "2"},
    };
    for (const Case& k : cases) {
        const std::string what = std::string(k.trigger) + k.partitions + " / " + k.rename;
        // The results of these two drops are ignored, since in the first pass neither table need
        // exist. Later on, a table renamed without the bin still holds the names FB_PK, FB_V and
        // FB_TRG, which have to be free before fb can be created again.
        c.Run("DROP TABLE fb PURGE");
        c.Run("DROP TABLE fb_new PURGE");
        ASSERT_EQ(c.Run(std::string("CREATE TABLE fb (id NUMBER CONSTRAINT fb_pk PRIMARY KEY, "
                                    "v NUMBER CONSTRAINT fb_v CHECK (v > 0))") +
                        k.partitions),
                  "")
            << what;
        ASSERT_EQ(c.Run("CREATE INDEX fb_v_ix ON fb (v)"), "") << what;
        ASSERT_EQ(c.Run(k.trigger), "") << what;
        // Goes in under the old name and fires the trigger too, so it leaves a log row that has to
        // be cleared before the real check.
        ASSERT_EQ(c.Run("INSERT INTO fb VALUES (1, 1)"), "") << what;
        const bool bin = std::string(k.rename).rfind("FLASHBACK", 0) == 0;
        // Without PURGE the table goes to the recycle bin, where FLASHBACK can find it. The other
        // cases rename the live table and must not drop it.
        if (bin)
            ASSERT_EQ(c.Run("DROP TABLE fb"), "") << what;
        ASSERT_EQ(c.Run(k.rename), "") << what;
        // Comes after the last DDL of the pass, so it is not committed, and the ROLLBACK at the
        // end brings the old log rows back. The next pass clears them again here.
        ASSERT_EQ(c.Run("DELETE FROM staff_log"), "") << what;
        EXPECT_EQ(c.Run("INSERT INTO fb_new VALUES (2, 2)"), "") << what;
        EXPECT_EQ(c.Rows("SELECT id FROM staff_log"), k.log) << what;
        EXPECT_EQ(c.Rows("SELECT v FROM fb_new WHERE id = 2"), k.v) << what;
        EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM fb_new"), "2") << what;
        // Flashback returns the table under its new name, but its trigger and indexes keep the
        // names they had in the bin; a plain rename leaves them their FB_ names.
        const std::string prefix = bin ? "BIN$" : "FB_";
        EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM user_triggers WHERE table_name = 'FB_NEW' AND status = 'ENABLED' "
                         "AND trigger_name LIKE '" + prefix + "%'"),
                  "1")
            << what;
        // The two indexes are the one behind the primary key and fb_v_ix.
        EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM user_indexes WHERE table_name = 'FB_NEW' AND index_name LIKE '" +
                         prefix + "%'"),
                  "2")
            << what;
        // Id 2 is already there, so the key has to refuse it. The match stops at the parenthesis
        // because the constraint's name depends on how the table was renamed.
        EXPECT_EQ(c.Run("INSERT INTO fb_new VALUES (2, 3)").rfind("ORA-00001: unique constraint (", 0), 0u) << what;
        // The compound trigger turns -1 into -10 before the check, which still violates v > 0, so
        // one expectation serves all trigger kinds.
        EXPECT_EQ(c.Run("INSERT INTO fb_new VALUES (3, -1)").rfind("ORA-02290: check constraint (", 0), 0u) << what;
        c.Run("ROLLBACK");
    }
    // Two tables of one name in the bin: each flashback takes the latest
    // one left, each with its own trigger of one original name.
    c.Run("DROP TABLE fb PURGE");
    c.Run("DROP TABLE fb_new PURGE");
    // The two triggers share a name but log opposite signs, which shows whose trigger came back
    // with which table. The first flashback takes the table dropped last and calls it fb_late, the
    // second takes the older one as fb_early.
    for (const char* sql : {
             "CREATE TABLE fb (id NUMBER)", row, "DROP TABLE fb",
             "CREATE TABLE fb (id NUMBER)",
             "CREATE TRIGGER fb_trg AFTER INSERT ON fb FOR EACH ROW\n"
             "BEGIN INSERT INTO staff_log VALUES (-:new.id); END;",
             "DROP TABLE fb", "FLASHBACK TABLE fb TO BEFORE DROP RENAME TO fb_late",
             "FLASHBACK TABLE fb TO BEFORE DROP RENAME TO fb_early", "DELETE FROM staff_log",
             "INSERT INTO fb_early VALUES (5)", "INSERT INTO fb_late VALUES (6)",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    // Id 5 in fb_early is logged as 5 by the first trigger and id 6 in fb_late as -6 by the
    // second. Swapped triggers would give -5 and 6.
    EXPECT_EQ(c.Rows("SELECT id FROM staff_log ORDER BY id"), "-6|5");
    // Both dropped tables have been taken out and the loop purged its own, so no table named fb is
    // left in the bin.
    EXPECT_EQ(c.Run("FLASHBACK TABLE fb TO BEFORE DROP").rfind("ORA-38305: object not in RECYCLE BIN", 0), 0u);
    c.Run("ROLLBACK");
    for (const char* sql : {"DROP TABLE fb_early PURGE", "DROP TABLE fb_late PURGE"})
        ASSERT_EQ(c.Run(sql), "") << sql;
}

}  // namespace
