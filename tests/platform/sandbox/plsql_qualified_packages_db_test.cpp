// Packages named as Oracle's PL/SQL language reference and error messages
// document: a specification without a body compiles its callers, and a call
// of one of its subprograms fails when it runs (ORA-04067 naming the missing
// body, ORA-06508, then the caller's ORA-06512 lines); a specification of
// constants alone needs no body; owner.package.member names the same member
// as package.member, with or without parentheses, in PL/SQL and SQL; and
// another package's cursor gives its %ROWTYPE and is opened with arguments.
#include <gtest/gtest.h>

#include "db_session.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

using plsqltest::BlockCase;

constexpr char kUser[] = "VZ_QUAL_PKG";

class QualifiedPackages : public plsqltest::SampleTableSuite<kUser> {};

// judgment: the block's ORA-06512 line follows Oracle's usual stack for a
// failed call; in SQL (no PL/SQL frame) only the two errors are shown.
TEST_F(QualifiedPackages, ASpecificationWithoutBodyFailsWhenItsSubprogramRuns)
{
    for (const char* sql : {
             "CREATE OR REPLACE PACKAGE nobody IS PROCEDURE p; FUNCTION f RETURN NUMBER; END;",
             "CREATE OR REPLACE PACKAGE consts IS c CONSTANT NUMBER := 42; v NUMBER := 1; END;",
             "CREATE OR REPLACE PROCEDURE call_nobody IS\nBEGIN\n  nobody.p;\nEND;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'CALL_NOBODY'"), "VALID");
    const std::string missing = "ORA-04067: not executed, package body \"VZ_QUAL_PKG.NOBODY\" does not exist\n"
                                "ORA-06508: PL/SQL: could not find program unit being called: "
                                "\"VZ_QUAL_PKG.NOBODY\"";
    struct Case {
        const char* sql;
        std::string error;
    } cases[] = {
        {"BEGIN\n  nobody.p;\nEND;", missing + "\nORA-06512: at line 2"},
        {"BEGIN call_nobody; END;", missing + "\nORA-06512: at \"VZ_QUAL_PKG.CALL_NOBODY\", line 3\nORA-06512: at line 1"},
        {"DECLARE\n  x NUMBER;\nBEGIN\n  x := nobody.f;\nEND;", missing + "\nORA-06512: at line 4"},
        {"SELECT nobody.f FROM dual", missing},
        {"SELECT nobody.f() FROM dual", missing},
    };
    for (const Case& c : cases) {
        std::string got = c.sql[0] == 'S' ? client_->Rows(c.sql) : client_->Run(c.sql);
        EXPECT_EQ(got, c.error) << c.sql;
    }
    // Constants and variables need no body.
    Expect({{"BEGIN consts.v := consts.v + consts.c; DBMS_OUTPUT.PUT_LINE(consts.v); END;", "43"}});
    // Once the body is there the same caller runs.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY nobody IS\n"
                           "  PROCEDURE p IS BEGIN DBMS_OUTPUT.PUT_LINE('p ran'); END;\n"
                           "  FUNCTION f RETURN NUMBER IS BEGIN RETURN 7; END;\n"
                           "END;"),
              "");
    Expect({{"BEGIN call_nobody; DBMS_OUTPUT.PUT_LINE(nobody.f); END;", "p ran|7"}});
    EXPECT_EQ(client_->Rows("SELECT nobody.f FROM dual"), "7");
}

// The owner's name before a package changes nothing in the owner's schema.
TEST_F(QualifiedPackages, OwnerQualifiedMembersAreThePackagesMembers)
{
    for (const char* sql : {
             "CREATE OR REPLACE PACKAGE qual IS\n"
             "  v NUMBER := 5;\n"
             "  PROCEDURE proc;\n"
             "  PROCEDURE proc(n NUMBER);\n"
             "  FUNCTION f RETURN NUMBER;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY qual IS\n"
             "  PROCEDURE proc IS BEGIN DBMS_OUTPUT.PUT_LINE('proc'); END;\n"
             "  PROCEDURE proc(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('proc ' || n); END;\n"
             "  FUNCTION f RETURN NUMBER IS BEGIN RETURN 7; END;\n"
             "END;",
             "CREATE OR REPLACE PROCEDURE use_qual IS\n"
             "BEGIN\n"
             "  vz_qual_pkg.qual.proc;\n"
             "  vz_qual_pkg.qual.v := vz_qual_pkg.qual.v + vz_qual_pkg.qual.f;\n"
             "  DBMS_OUTPUT.PUT_LINE(vz_qual_pkg.qual.v);\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'USE_QUAL'"), "VALID");
    Expect({
        {"BEGIN vz_qual_pkg.qual.proc; END;", "proc"},
        {"BEGIN vz_qual_pkg.qual.proc(1); END;", "proc 1"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(vz_qual_pkg.qual.f || ' ' || vz_qual_pkg.qual.f()); END;", "7 7"},
        {"BEGIN vz_qual_pkg.qual.v := vz_qual_pkg.qual.v + 1; DBMS_OUTPUT.PUT_LINE(qual.v); END;", "6"},
        {"BEGIN use_qual; END;", "proc|13"},
    });
    EXPECT_EQ(client_->Rows("SELECT vz_qual_pkg.qual.f FROM dual"), "7");
    EXPECT_EQ(client_->Rows("SELECT vz_qual_pkg.qual.f() + 1 FROM dual"), "8");
}

TEST_F(QualifiedPackages, AnotherPackagesCursorsGiveTheirRows)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE feed_rows IS\n"
                           "  CURSOR c IS SELECT n, s FROM t ORDER BY n;\n"
                           "  CURSOR c_from(p NUMBER) IS SELECT n, s FROM t WHERE n >= p ORDER BY n;\n"
                           "END;"),
              "");
    Expect({
        {"DECLARE r feed_rows.c%ROWTYPE; BEGIN OPEN feed_rows.c; FETCH feed_rows.c INTO r; CLOSE feed_rows.c; "
         "DBMS_OUTPUT.PUT_LINE(r.n || r.s); END;",
         "1one"},
        {"DECLARE r feed_rows.c_from%ROWTYPE; BEGIN OPEN feed_rows.c_from(2); FETCH feed_rows.c_from INTO r; "
         "CLOSE feed_rows.c_from; DBMS_OUTPUT.PUT_LINE(r.n || r.s); END;",
         "2two"},
        {"BEGIN FOR r IN feed_rows.c_from(2) LOOP DBMS_OUTPUT.PUT_LINE(r.s); END LOOP; END;", "two|three"},
        {"BEGIN FOR r IN vz_qual_pkg.feed_rows.c LOOP DBMS_OUTPUT.PUT_LINE(r.n); END LOOP; END;", "1|2|3"},
    });
}

}  // namespace

// Another user with EXECUTE on the package reaches its members by the
// owner's name, with or without parentheses, and its variables.
TEST_F(QualifiedPackages, AnotherUserReachesMembersByTheOwnersName)
{
    for (const char* sql : {
             "CREATE OR REPLACE PACKAGE shared_pkg IS\n"
             "  v NUMBER := 5;\n"
             "  PROCEDURE proc;\n"
             "  PROCEDURE proc(n NUMBER);\n"
             "  FUNCTION f RETURN NUMBER;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY shared_pkg IS\n"
             "  PROCEDURE proc IS BEGIN DBMS_OUTPUT.PUT_LINE('proc'); END;\n"
             "  PROCEDURE proc(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('proc ' || n); END;\n"
             "  FUNCTION f RETURN NUMBER IS BEGIN RETURN 7; END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    plsqltest::Client other("VZ_QUAL_OTHER");
    ASSERT_TRUE(other.ok());
    ASSERT_EQ(client_->Run("GRANT EXECUTE ON shared_pkg TO vz_qual_other"), "");
    plsqltest::ExpectBlocks(other, {
        {"BEGIN vz_qual_pkg.shared_pkg.proc; END;", "proc"},
        {"BEGIN vz_qual_pkg.shared_pkg.proc(1); END;", "proc 1"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(vz_qual_pkg.shared_pkg.f || ' ' || vz_qual_pkg.shared_pkg.f()); END;", "7 7"},
        {"BEGIN vz_qual_pkg.shared_pkg.v := vz_qual_pkg.shared_pkg.v + 1; "
         "DBMS_OUTPUT.PUT_LINE(vz_qual_pkg.shared_pkg.v); END;",
         "6"},
    });
    EXPECT_EQ(other.Rows("SELECT vz_qual_pkg.shared_pkg.f FROM dual"), "7");
}

// Oracle resolves a synonym when the caller is compiled: an error raised in
// the unit a synonym (or owner.unit of another schema) stands for lists
// the unit's lines and the caller's, nothing for the synonym.
TEST_F(QualifiedPackages, ErrorsThroughSynonymsListTheUnitsLinesOnly)
{
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(system.ok());
    ASSERT_EQ(system.Run("GRANT CREATE SYNONYM TO vz_qual_pkg").error.code, 0);
    for (const char* sql : {
             "CREATE OR REPLACE PROCEDURE boom IS\nBEGIN\n  RAISE_APPLICATION_ERROR(-20001, 'boom');\nEND;",
             "CREATE OR REPLACE PACKAGE loud IS PROCEDURE boom; END;",
             "CREATE OR REPLACE PACKAGE BODY loud IS\n  PROCEDURE boom IS\n  BEGIN\n"
             "    RAISE_APPLICATION_ERROR(-20002, 'loud');\n  END;\nEND;",
             "CREATE OR REPLACE SYNONYM s_boom FOR boom",
             "CREATE OR REPLACE SYNONYM s_loud FOR loud",
             "CREATE OR REPLACE PROCEDURE via_synonym IS\nBEGIN\n  s_boom;\nEND;",
             "GRANT EXECUTE ON boom TO vz_qual_other",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    struct Case {
        const char* sql;
        const char* error;
    } cases[] = {
        {"BEGIN\n  s_boom;\nEND;", "ORA-20001: boom\nORA-06512: at \"VZ_QUAL_PKG.BOOM\", line 3\nORA-06512: at line 2"},
        {"BEGIN\n  s_loud.boom;\nEND;",
         "ORA-20002: loud\nORA-06512: at \"VZ_QUAL_PKG.LOUD\", line 4\nORA-06512: at line 2"},
        {"BEGIN via_synonym; END;",
         "ORA-20001: boom\nORA-06512: at \"VZ_QUAL_PKG.BOOM\", line 3\nORA-06512: at \"VZ_QUAL_PKG.VIA_SYNONYM\", "
         "line 3\nORA-06512: at line 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client_->Run(c.sql), c.error) << c.sql;
    plsqltest::Client other("VZ_QUAL_OTHER", plsqltest::Client::kExisting);
    ASSERT_TRUE(other.ok());
    ASSERT_EQ(system.Run("CREATE OR REPLACE PUBLIC SYNONYM vz_qual_pub_boom FOR vz_qual_pkg.boom").error.code, 0);
    for (const char* sql : {"BEGIN\n  vz_qual_pkg.boom;\nEND;", "BEGIN\n  vz_qual_pub_boom;\nEND;"})
        EXPECT_EQ(other.Run(sql), "ORA-20001: boom\nORA-06512: at \"VZ_QUAL_PKG.BOOM\", line 3\nORA-06512: at line 2")
            << sql;
    system.Run("DROP PUBLIC SYNONYM vz_qual_pub_boom");
}

// A synonym whose object is not there (not yet, or no more) no longer
// translates: ORA-00980, not the error of an unknown name.
// judgment: a function's dangling synonym in SQL is taken to answer the same.
TEST_F(QualifiedPackages, DanglingSynonymsNoLongerTranslate)
{
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(system.ok());
    ASSERT_EQ(system.Run("GRANT CREATE SYNONYM TO vz_qual_pkg").error.code, 0);
    for (const char* sql : {"CREATE OR REPLACE SYNONYM s_no_table FOR no_such_table",
                            "CREATE OR REPLACE SYNONYM s_no_fn FOR no_such_fn"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    for (const char* sql : {"SELECT * FROM s_no_table", "SELECT s_no_fn(1) FROM dual"})
        EXPECT_EQ(client_->Rows(sql), "ORA-00980: synonym translation is no longer valid") << sql;
    // Once the table is there the synonym reaches it.
    ASSERT_EQ(client_->Run("CREATE TABLE no_such_table (n NUMBER)"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM s_no_table"), "0");
    // An unknown name that is no synonym keeps its own error.
    EXPECT_EQ(client_->Rows("SELECT * FROM no_table_nor_synonym"), "ORA-00942: table or view does not exist");
}

// EXTEND, TRIM and DELETE of another package's nested table or VARRAY
// change the package's variable, within its VARRAY's limit (ORA-06532).
TEST_F(QualifiedPackages, AnotherPackagesCollectionsTakeTheirMethods)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE bag IS\n"
                           "  TYPE t_nums IS TABLE OF NUMBER;\n"
                           "  TYPE t_two IS VARRAY(2) OF NUMBER;\n"
                           "  nums t_nums := t_nums();\n"
                           "  two t_two := t_two();\n"
                           "END;"),
              "");
    Expect({
        {"BEGIN bag.nums.EXTEND; bag.nums(1) := 5; bag.nums.EXTEND(2, 1); "
         "DBMS_OUTPUT.PUT_LINE(bag.nums.COUNT || ' ' || bag.nums(3)); END;",
         "3 5"},
        {"BEGIN bag.nums.TRIM; DBMS_OUTPUT.PUT_LINE(bag.nums.COUNT); bag.nums.DELETE; "
         "DBMS_OUTPUT.PUT_LINE(bag.nums.COUNT); END;",
         "2|0"},
        {"BEGIN bag.two.EXTEND(2); DBMS_OUTPUT.PUT_LINE(bag.two.COUNT); END;", "2"},
    });
    EXPECT_EQ(client_->Run("BEGIN\n  bag.two.EXTEND;\nEND;"),
              "ORA-06532: Subscript outside of limit\nORA-06512: at line 2");
}
