// A COMMIT or ROLLBACK in one arm of an IF whose other arm rolls back to a
// savepoint of the block (`IF bad THEN ROLLBACK TO s; ELSE COMMIT; END IF;`):
// as in Oracle, the arm taken decides. The COMMIT ends the whole
// transaction, the caller's earlier work with it; the ROLLBACK TO undoes
// only the work since the savepoint. Another session tells what became
// permanent.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_SAVEPOINT_COMMITS";

TEST(SavepointCommits, TheArmTakenDecides)
{
    Client a(kUser);
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a.Run("CREATE TABLE w (n NUMBER)"), "");
    Client b(kUser, Client::kExisting);
    ASSERT_TRUE(b.ok());
    // Each block runs after the caller inserted 1 without committing.
    const std::string block = "DECLARE\n  x NUMBER := :x;\nBEGIN\n  SAVEPOINT s;\n  INSERT INTO w VALUES (2);\n"
                              "  IF x = 1 THEN\n    ROLLBACK TO s;\n    DBMS_OUTPUT.PUT_LINE('undone');\n"
                              "  ELSIF x = 2 THEN\n    COMMIT;\n    INSERT INTO w VALUES (3);\n"
                              "    DBMS_OUTPUT.PUT_LINE('committed');\n  ELSE\n    ROLLBACK;\n  END IF;\n"
                              "  DBMS_OUTPUT.PUT_LINE('after');\nEND;";
    struct Case {
        const char* x;
        const char* output;
        const char* seen;       // the caller's rows after the block
        const char* committed;  // another session's rows then
        const char* kept;       // the rows after the caller's ROLLBACK
    };
    const std::vector<Case> cases = {
        {"1", "undone|after", "1", "", ""},
        {"2", "committed|after", "1|2|3", "1|2", "1|2"},
        {"3", "after", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ASSERT_EQ(a.Run("DELETE FROM w"), "");
        ASSERT_EQ(a.Run("COMMIT"), "");
        a.Output();
        ASSERT_EQ(a.Run("INSERT INTO w VALUES (1)"), "");
        std::string run = block;
        run.replace(run.find(":x"), 2, c.x);
        EXPECT_EQ(a.Run(run), "");
        EXPECT_EQ(a.Output(), c.output);
        EXPECT_EQ(a.Rows("SELECT n FROM w ORDER BY n"), c.seen);
        EXPECT_EQ(b.Rows("SELECT n FROM w ORDER BY n"), c.committed);
        ASSERT_EQ(a.Run("ROLLBACK"), "");
        EXPECT_EQ(a.Rows("SELECT n FROM w ORDER BY n"), c.kept);
    }
    // The same in a stored procedure, with the COMMIT in the first arm.
    ASSERT_EQ(a.Run("CREATE OR REPLACE PROCEDURE keep_or_undo(ok BOOLEAN) IS\nBEGIN\n  SAVEPOINT s;\n"
                    "  INSERT INTO w VALUES (2);\n  IF ok THEN\n    COMMIT;\n  ELSE\n    NULL;\n  END IF;\nEND;"),
              "");
    ASSERT_EQ(a.Run("INSERT INTO w VALUES (1)"), "");
    EXPECT_EQ(a.Run("BEGIN\n  keep_or_undo(TRUE);\nEND;"), "");
    EXPECT_EQ(b.Rows("SELECT n FROM w ORDER BY n"), "1|2");
    ASSERT_EQ(a.Run("DELETE FROM w"), "");
    ASSERT_EQ(a.Run("COMMIT"), "");
}

}  // namespace
