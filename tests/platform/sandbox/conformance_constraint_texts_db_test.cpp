// What the constraint, index and view editors read back: a check's
// condition as the user wrote it with its DEFERRABLE / DEFERRED flags, a
// function-based index's expression as Oracle keeps it, the sample view's
// text as its script wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db_session.h"

namespace {

// Reads constraint conditions, index expressions and view text back from the dictionary views and
// compares them, character for character, with expected strings. Both tests log in as a user made
// by FreshUser, create objects there and query them. Setup DDL goes through RunAll, which stops at
// the first failed statement. Its fatal assertion leaves only the helper, so the calling test goes
// on to its own checks.
void RunAll(sbtest::Session& s, std::initializer_list<const char*> statements)
{
    for (const char* sql : statements) {
        auto r = s.Run(sql);
        ASSERT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
    }
}

}  // namespace

TEST(ConformanceConstraintTexts, ChecksKeepTheirTextAndDeferralAsWritten)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_CHECKS");
    sbtest::Session s("vz_conf_checks", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The doubled blank in "qty >  0" and the mixed case of Qty show whether the text is
    // normalised. The unnamed table check says only INITIALLY DEFERRED, which implies DEFERRABLE.
    RunAll(s, {"CREATE TABLE items (qty NUMBER CHECK (qty BETWEEN 1 AND 100) DEFERRABLE INITIALLY DEFERRED,\n"
               "  code VARCHAR2(5) CONSTRAINT items_code CHECK (code IN ('A', 'b')),\n"
               "  CHECK (qty >  0 OR code IS NOT NULL) INITIALLY DEFERRED,\n"
               "  CONSTRAINT items_pair CHECK (Qty <> LENGTH(code)) NOT DEFERRABLE)",
               "ALTER TABLE items ADD CONSTRAINT items_qty CHECK (qty BETWEEN 1 AND 100) DEFERRABLE",
               "ALTER TABLE items ADD CHECK (UPPER(code) <> 'X')",
               "ALTER TABLE items ADD CONSTRAINT items_off CHECK (qty <> 13) DISABLE"});
    // SEARCH_CONDITION is a LONG, which no query may sort: the rows are
    // compared as a set, unnamed ones told apart by their text.
    auto checks = [&] {
        auto r = s.Run("SELECT constraint_name, search_condition, status, deferrable, deferred "
                       "FROM user_constraints WHERE table_name = 'ITEMS'");
        std::vector<std::string> rows;
        for (const auto& row : r.rows) {
            // Generated names differ from run to run, so a name starting with SYS_C becomes "-".
            // Searching from position 0 makes rfind a prefix test.
            std::string line = row[0].rfind("SYS_C", 0) == 0 ? "-" : row[0];
            for (size_t k = 1; k < row.size(); ++k)
                line += "|" + row[k];
            rows.push_back(line);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Two checks share the BETWEEN text and differ in name and deferral. ITEMS_QTY is IMMEDIATE,
    // so the insert of qty 0 below fails at once with 2290 instead of waiting for the commit.
    std::vector<std::string> expected = {"-|UPPER(code) <> 'X'|ENABLED|NOT DEFERRABLE|IMMEDIATE",
                                         "ITEMS_PAIR|Qty <> LENGTH(code)|ENABLED|NOT DEFERRABLE|IMMEDIATE",
                                         "ITEMS_CODE|code IN ('A', 'b')|ENABLED|NOT DEFERRABLE|IMMEDIATE",
                                         "-|qty >  0 OR code IS NOT NULL|ENABLED|DEFERRABLE|DEFERRED",
                                         "-|qty BETWEEN 1 AND 100|ENABLED|DEFERRABLE|DEFERRED",
                                         "ITEMS_QTY|qty BETWEEN 1 AND 100|ENABLED|DEFERRABLE|IMMEDIATE",
                                         "ITEMS_OFF|qty <> 13|DISABLED|NOT DEFERRABLE|IMMEDIATE"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checks(), expected);
    // Still enforced.
    EXPECT_EQ(s.Run("INSERT INTO items VALUES (0, 'A')").error.code, 2290);
    // Disabled and enabled again, the text and flags stay; a constraint
    // dropped and made anew under its name has its own.
    const char* qty = "SELECT search_condition, status, deferrable FROM user_constraints "
                      "WHERE constraint_name = 'ITEMS_QTY'";
    RunAll(s, {"ALTER TABLE items DISABLE CONSTRAINT items_qty"});
    EXPECT_EQ(s.Rows(qty), "qty BETWEEN 1 AND 100|DISABLED|DEFERRABLE");
    RunAll(s, {"ALTER TABLE items ENABLE CONSTRAINT items_qty"});
    EXPECT_EQ(s.Rows(qty), "qty BETWEEN 1 AND 100|ENABLED|DEFERRABLE");
    // The new condition has another text and no DEFERRABLE, so anything kept from the dropped
    // constraint would show in the next read.
    RunAll(s, {"ALTER TABLE items DROP CONSTRAINT items_qty",
               "ALTER TABLE items ADD CONSTRAINT items_qty CHECK (qty < 50)"});
    EXPECT_EQ(s.Rows(qty), "qty < 50|ENABLED|NOT DEFERRABLE");
    EXPECT_EQ(s.Rows("SELECT search_condition FROM all_constraints WHERE owner = USER "
                     "AND constraint_name = 'ITEMS_CODE'"),
              "code IN ('A', 'b')");
}

TEST(ConformanceConstraintTexts, IndexExpressionsAndTheSampleViewReadAsOracleKeepsThem)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_EXPRS");
    sbtest::Session s("vz_conf_exprs", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    RunAll(s, {"CREATE TABLE people (name VARCHAR2(20), born DATE)",
               "CREATE INDEX people_up ON people (upper(name), born)",
               "CREATE INDEX people_len ON people (length(name))"});
    // Functions typed in lower case come back in upper case with quoted column names. The plain
    // column born, at position 2 of PEOPLE_UP, is no expression and has no row.
    EXPECT_EQ(s.Rows("SELECT index_name, column_position, column_expression FROM user_ind_expressions "
                     "ORDER BY 1, 2"),
              "PEOPLE_LEN|1|LENGTH(\"NAME\");PEOPLE_UP|1|UPPER(\"NAME\")");

    // This session names no user. EMP_DEPT_V is not created here, so the login's own schema must
    // already hold it.
    sbtest::Session scott;
    ASSERT_TRUE(scott.ok()) << scott.login_error().message;
    EXPECT_EQ(scott.Rows("SELECT text FROM user_views WHERE view_name = 'EMP_DEPT_V'"),
              "SELECT e.\"EMPNO\", e.\"ENAME\", e.\"JOB\", d.\"DNAME\", d.\"LOC\"\n"
              "    FROM \"EMP\" e JOIN \"DEPT\" d ON d.\"DEPTNO\" = e.\"DEPTNO\"");
}
