// A package's state belongs to the form of the package the session started:
// compiled again by another session (or implicitly, after what it uses
// changed), the session's next call into it discards the state of all its
// packages with ORA-04068, and the call after that starts afresh. Packages
// without state, and serially reusable ones, just run the new form.
// DBMS_SESSION.RESET_PACKAGE and MODIFY_PACKAGE_STATE start every package
// afresh once the call that asked has ended.
#include <string>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr const char* kUser = "VZ_PLSQL_PKG_STATE";

std::string Discarded(const std::string& what, const std::string& unit, const std::string& stack)
{
    std::string name = std::string("\"") + kUser + "." + unit + "\"";
    return "ORA-04068: existing state of packages has been discarded\n"
           "ORA-04061: existing state of " + what + " " + name + " has been invalidated\n"
           "ORA-04065: not executed, altered or dropped " + what + " " + name + "\n"
           "ORA-06508: PL/SQL: could not find program unit being called: " + name + stack;
}

class PackageState : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        a_ = new plsqltest::Client(kUser);
        ASSERT_TRUE(a_->ok());
        b_ = new plsqltest::Client(kUser, plsqltest::Client::kExisting);
        ASSERT_TRUE(b_->ok());
        for (const char* ddl : {
                 "CREATE TABLE items (n NUMBER)",
                 "INSERT INTO items VALUES (1)",
                 "INSERT INTO items VALUES (2)",
                 "COMMIT",
                 "CREATE OR REPLACE PACKAGE counter IS\n  g NUMBER := 0;\n  PROCEDURE bump;\n"
                 "  FUNCTION next_value RETURN NUMBER;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY counter IS\n"
                 "  PROCEDURE bump IS BEGIN g := g + 1; END;\n"
                 "  FUNCTION next_value RETURN NUMBER IS BEGIN g := g + 1; RETURN g; END;\n"
                 "BEGIN\n  DBMS_OUTPUT.PUT_LINE('counter starts');\nEND;",
                 // State in the body only.
                 "CREATE OR REPLACE PACKAGE hidden IS\n  PROCEDURE bump;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY hidden IS\n  n NUMBER := 0;\n"
                 "  PROCEDURE bump IS BEGIN n := n + 1; DBMS_OUTPUT.PUT_LINE('hidden ' || n); END;\nEND;",
                 // An autonomous member runs in a session of its own, with
                 // this session's state.
                 "CREATE OR REPLACE PACKAGE journal IS\n  n NUMBER := 0;\n  PROCEDURE note;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY journal IS\n  PROCEDURE note IS PRAGMA AUTONOMOUS_TRANSACTION;\n"
                 "  BEGIN n := n + 1; DBMS_OUTPUT.PUT_LINE('note ' || n); COMMIT; END;\nEND;",
                 "CREATE OR REPLACE PACKAGE other IS\n  g NUMBER := 100;\nEND;",
                 "CREATE OR REPLACE PACKAGE reader IS\n  CURSOR c IS SELECT n FROM items ORDER BY n;\n"
                 "  PROCEDURE next_row;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY reader IS\n  PROCEDURE next_row IS v NUMBER; BEGIN\n"
                 "    IF NOT c%ISOPEN THEN OPEN c; END IF;\n    FETCH c INTO v;\n"
                 "    DBMS_OUTPUT.PUT_LINE('row ' || v);\n  END;\nEND;",
                 // Without state: procedures only; constants of literals only.
                 "CREATE OR REPLACE PACKAGE greeter IS\n  PROCEDURE hello;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY greeter IS\n"
                 "  PROCEDURE hello IS BEGIN DBMS_OUTPUT.PUT_LINE('hello'); END;\nEND;",
                 // No state, but an initialisation section: the first call
                 // of any member runs it.
                 "CREATE OR REPLACE PACKAGE banner IS\n  PROCEDURE show;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY banner IS\n"
                 "  PROCEDURE show IS BEGIN DBMS_OUTPUT.PUT_LINE('banner'); END;\n"
                 "BEGIN\n  DBMS_OUTPUT.PUT_LINE('banner starts');\nEND;",
                 "CREATE OR REPLACE PACKAGE limits IS\n  top CONSTANT NUMBER := 10 * 4 + 2;\n"
                 "  tag CONSTANT VARCHAR2(10) := 'v' || '1';\n  FUNCTION f RETURN VARCHAR2;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY limits IS\n"
                 "  FUNCTION f RETURN VARCHAR2 IS BEGIN RETURN tag || ':' || top; END;\nEND;",
                 // A constant known only when it runs is state.
                 "CREATE OR REPLACE PACKAGE stamped IS\n  started CONSTANT DATE := SYSDATE;\n"
                 "  FUNCTION f RETURN NUMBER;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY stamped IS\n  FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\nEND;",
                 "CREATE OR REPLACE PACKAGE each_call IS\n  PRAGMA SERIALLY_REUSABLE;\n  g NUMBER := 0;\n"
                 "  PROCEDURE bump;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY each_call IS\n  PRAGMA SERIALLY_REUSABLE;\n"
                 "  PROCEDURE bump IS BEGIN g := g + 1; DBMS_OUTPUT.PUT_LINE('each ' || g); END;\nEND;",
                 "CREATE OR REPLACE PROCEDURE call_counter IS\nBEGIN\n  DBMS_OUTPUT.PUT_LINE('calling');\n"
                 "  counter.bump;\nEND;",
             })
            ASSERT_EQ(a_->Run(ddl), "") << ddl;
    }
    static void TearDownTestSuite()
    {
        delete b_;
        delete a_;
        b_ = a_ = nullptr;
    }
    void SetUp() override
    {
        // Every test starts with no package instantiated.
        ASSERT_EQ(a_->Run("BEGIN DBMS_SESSION.RESET_PACKAGE; END;"), "");
        a_->Output();
    }
    // The counter instantiated in session A, then compiled again by B.
    void CounterAtTwoThenRecompiled(const char* ddl)
    {
        ASSERT_EQ(a_->Run("BEGIN DBMS_SESSION.RESET_PACKAGE; END;"), "");
        ASSERT_EQ(a_->Run("BEGIN counter.bump; counter.bump; END;"), "");
        ASSERT_EQ(a_->Output(), "counter starts");
        ASSERT_EQ(b_->Run(ddl), "") << ddl;
    }
    static inline plsqltest::Client* a_ = nullptr;
    static inline plsqltest::Client* b_ = nullptr;
};

TEST_F(PackageState, AnotherSessionsCompileDiscardsTheStateAtTheNextCall)
{
    struct Case {
        const char* ddl;    // what session B runs
        const char* call;   // session A's next call into the package
        std::string error;  // what it fails with
    };
    const std::string body_again =
        "CREATE OR REPLACE PACKAGE BODY counter IS\n"
        "  PROCEDURE bump IS BEGIN g := g + 1; END;\n"
        "  FUNCTION next_value RETURN NUMBER IS BEGIN g := g + 1; RETURN g; END;\n"
        "BEGIN\n  DBMS_OUTPUT.PUT_LINE('counter starts');\nEND;";
    const Case cases[] = {
        // A procedure, a variable, a function in SQL (no PL/SQL frame), a
        // call through a stored procedure (the caller's line).
        {"ALTER PACKAGE counter COMPILE BODY", "BEGIN counter.bump; END;", Discarded("package body", "COUNTER", "\nORA-06512: at line 1")},
        {"ALTER PACKAGE counter COMPILE BODY", "BEGIN\n  DBMS_OUTPUT.PUT_LINE(counter.g);\nEND;",
         Discarded("package body", "COUNTER", "\nORA-06512: at line 2")},
        {"ALTER PACKAGE counter COMPILE BODY", "SELECT counter.next_value FROM dual", Discarded("package body", "COUNTER", "")},
        {"ALTER PACKAGE counter COMPILE BODY", "BEGIN\n  call_counter;\nEND;",
         Discarded("package body", "COUNTER",
                   std::string("\nORA-06512: at \"") + kUser + ".CALL_COUNTER\", line 4\nORA-06512: at line 2")},
        {body_again.c_str(), "BEGIN counter.bump; END;", Discarded("package body", "COUNTER", "\nORA-06512: at line 1")},
        // The specification compiled again: the package, not its body.
        {"ALTER PACKAGE counter COMPILE", "BEGIN counter.bump; END;", Discarded("package", "COUNTER", "\nORA-06512: at line 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ddl) + " / " + c.call);
        CounterAtTwoThenRecompiled(c.ddl);
        std::string got = std::string(c.call).rfind("SELECT", 0) == 0 ? a_->Rows(c.call) : a_->Run(c.call);
        EXPECT_EQ(got, c.error);
        a_->Output();
        // The next call starts the package again: its initialisation runs
        // and the variable has its initial value.
        EXPECT_EQ(a_->Run("BEGIN counter.bump; DBMS_OUTPUT.PUT_LINE(counter.g); END;"), "");
        EXPECT_EQ(a_->Output(), "counter starts|1");
    }
    // State only the body declares is state too.
    ASSERT_EQ(a_->Run("BEGIN hidden.bump; END;"), "");
    ASSERT_EQ(b_->Run("ALTER PACKAGE hidden COMPILE BODY"), "");
    EXPECT_EQ(a_->Run("BEGIN hidden.bump; END;"), Discarded("package body", "HIDDEN", "\nORA-06512: at line 1"));
    EXPECT_EQ(a_->Run("BEGIN hidden.bump; END;"), "");
    EXPECT_EQ(a_->Output(), "hidden 1|hidden 1");
    ASSERT_EQ(a_->Run("BEGIN journal.note; journal.note; END;"), "");
    ASSERT_EQ(b_->Run("ALTER PACKAGE journal COMPILE BODY"), "");
    EXPECT_EQ(a_->Run("BEGIN journal.note; END;"), Discarded("package body", "JOURNAL", "\nORA-06512: at line 1"));
    EXPECT_EQ(a_->Run("BEGIN journal.note; END;"), "");
    EXPECT_EQ(a_->Output(), "note 1|note 2|note 1");
}

TEST_F(PackageState, AllPackagesOfTheSessionStartAgainAndAHandlerSeesTheError)
{
    ASSERT_EQ(a_->Run("BEGIN other.g := 5; reader.next_row; reader.next_row; counter.bump; END;"), "");
    ASSERT_EQ(a_->Output(), "row 1|row 2|counter starts");
    ASSERT_EQ(b_->Run("ALTER PACKAGE counter COMPILE BODY"), "");
    EXPECT_EQ(a_->Run("BEGIN counter.bump;\nEXCEPTION WHEN OTHERS THEN\n"
                      "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;"),
              "");
    EXPECT_EQ(a_->Output(), "-4068 ORA-04068: existing state of packages has been discarded");
    // Another package's variable and an open package cursor start again too.
    EXPECT_EQ(a_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(other.g); reader.next_row; END;"), "");
    EXPECT_EQ(a_->Output(), "100|row 1");
}

TEST_F(PackageState, PackagesWithoutStateRunTheNewFormWithoutError)
{
    ASSERT_EQ(a_->Run("BEGIN greeter.hello; DBMS_OUTPUT.PUT_LINE(limits.f); each_call.bump; each_call.bump; "
                      "banner.show; banner.show; END;"),
              "");
    ASSERT_EQ(a_->Output(), "hello|v1:42|each 1|each 2|banner starts|banner|banner");
    for (const char* ddl : {
             "CREATE OR REPLACE PACKAGE BODY greeter IS\n"
             "  PROCEDURE hello IS BEGIN DBMS_OUTPUT.PUT_LINE('hello again'); END;\nEND;",
             "CREATE OR REPLACE PACKAGE limits IS\n  top CONSTANT NUMBER := 7;\n"
             "  tag CONSTANT VARCHAR2(10) := 'v2';\n  FUNCTION f RETURN VARCHAR2;\nEND;",
             "ALTER PACKAGE limits COMPILE BODY",
             "ALTER PACKAGE each_call COMPILE",
             "ALTER PACKAGE banner COMPILE BODY",
         })
        ASSERT_EQ(b_->Run(ddl), "") << ddl;
    EXPECT_EQ(a_->Run("BEGIN greeter.hello; DBMS_OUTPUT.PUT_LINE(limits.f); each_call.bump; banner.show; END;"), "");
    EXPECT_EQ(a_->Output(), "hello again|v2:7|each 1|banner starts|banner");
    // A constant of SYSDATE is state.
    ASSERT_EQ(a_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(stamped.f); END;"), "");
    ASSERT_EQ(b_->Run("ALTER PACKAGE stamped COMPILE BODY"), "");
    EXPECT_EQ(a_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(stamped.f); END;"),
              Discarded("package body", "STAMPED", "\nORA-06512: at line 1"));
}

TEST_F(PackageState, TheSessionsOwnCompileStartsThePackageQuietly)
{
    // Its own explicit compile: the state goes without an error.
    ASSERT_EQ(a_->Run("BEGIN counter.bump; counter.bump; END;"), "");
    ASSERT_EQ(a_->Run("ALTER PACKAGE counter COMPILE"), "");
    EXPECT_EQ(a_->Run("BEGIN counter.bump; DBMS_OUTPUT.PUT_LINE(counter.g); END;"), "");
    EXPECT_EQ(a_->Output(), "counter starts|counter starts|1");
    // Compiled implicitly because a table it uses changed: ORA-04068 here too.
    ASSERT_EQ(a_->Run("CREATE TABLE tally_rows AS SELECT n FROM items"), "");
    ASSERT_EQ(a_->Run("CREATE OR REPLACE PACKAGE tally IS\n  calls NUMBER := 0;\n  FUNCTION total RETURN NUMBER;\nEND;"),
              "");
    ASSERT_EQ(a_->Run("CREATE OR REPLACE PACKAGE BODY tally IS\n  FUNCTION total RETURN NUMBER IS s NUMBER; BEGIN\n"
                      "    SELECT SUM(n) INTO s FROM tally_rows;\n    calls := calls + 1;\n    RETURN s * 10 + calls;\n  END;\nEND;"),
              "");
    ASSERT_EQ(a_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(tally.total); DBMS_OUTPUT.PUT_LINE(tally.total); END;"), "");
    EXPECT_EQ(a_->Output(), "31|32");
    ASSERT_EQ(a_->Run("ALTER TABLE tally_rows ADD (note VARCHAR2(10))"), "");
    EXPECT_EQ(a_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(tally.total); END;"),
              Discarded("package body", "TALLY", "\nORA-06512: at line 1"));
    EXPECT_EQ(a_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(tally.total); END;"), "");
    EXPECT_EQ(a_->Output(), "31");
}

TEST_F(PackageState, ResetPackageTakesEffectWhenTheCallEnds)
{
    for (const char* reset : {"DBMS_SESSION.RESET_PACKAGE", "DBMS_SESSION.MODIFY_PACKAGE_STATE(DBMS_SESSION.REINITIALIZE)",
                              "DBMS_SESSION.MODIFY_PACKAGE_STATE(DBMS_SESSION.FREE_ALL_RESOURCES)"}) {
        SCOPED_TRACE(reset);
        ASSERT_EQ(a_->Run("BEGIN counter.bump; reader.next_row; END;"), "");
        a_->Output();
        // Within the call the packages keep their state; after it, they
        // start again (cursors closed), and no ORA-04068 follows.
        EXPECT_EQ(a_->Run(std::string("BEGIN counter.bump; ") + reset + "; DBMS_OUTPUT.PUT_LINE(counter.g); END;"), "");
        EXPECT_EQ(a_->Output(), "2");
        EXPECT_EQ(a_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(counter.g); reader.next_row; END;"), "");
        EXPECT_EQ(a_->Output(), "counter starts|0|row 1");
        ASSERT_EQ(a_->Run("BEGIN DBMS_SESSION.RESET_PACKAGE; END;"), "");
    }
}

}  // namespace
