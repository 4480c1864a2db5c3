// CREATE OR REPLACE VIEW whose columns change: Oracle replaces the view, keeps
// its grants and comments, and the views that read it go INVALID until their
// next use compiles them again.
#include <gtest/gtest.h>

#include "db_session.h"

TEST(ConformanceViewReplace, ColumnsMayChangeAndDependentsGoInvalid)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_VREPL");
    sbtest::Session s("vz_conf_vrepl", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    for (const char* sql : {"CREATE TABLE t (a NUMBER, b VARCHAR2(10), c DATE)",
                            "INSERT INTO t VALUES (1, 'x', DATE '2024-01-01')",
                            "CREATE OR REPLACE VIEW v AS SELECT a, b FROM t",
                            "COMMENT ON TABLE v IS 'kept'",
                            "COMMENT ON COLUMN v.b IS 'b kept'",
                            "GRANT SELECT ON v TO PUBLIC",
                            "CREATE VIEW w AS SELECT * FROM v"}) {
        auto r = s.Run(sql);
        ASSERT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
    }
    const char* status = "SELECT object_name, status FROM user_objects WHERE object_type = 'VIEW' ORDER BY 1";
    // Reordered: replaced, and the view reading it waits for its next use.
    auto reordered = s.Run("CREATE OR REPLACE VIEW v AS SELECT b, a FROM t");
    ASSERT_FALSE(reordered.error.failed()) << reordered.error.message;
    EXPECT_EQ(s.Rows("SELECT * FROM v"), "x|1");
    EXPECT_EQ(s.Rows(status), "V|VALID;W|INVALID");
    EXPECT_EQ(s.Rows("SELECT * FROM w"), "1|x");
    EXPECT_EQ(s.Rows(status), "V|VALID;W|VALID");
    EXPECT_EQ(s.Rows("SELECT comments FROM user_tab_comments WHERE table_name = 'V'"), "kept");
    EXPECT_EQ(s.Rows("SELECT column_name, comments FROM user_col_comments WHERE table_name = 'V' ORDER BY 1"),
              "A|<null>;B|b kept");
    EXPECT_EQ(s.Rows("SELECT grantee, privilege FROM user_tab_privs WHERE table_name = 'V'"), "PUBLIC|SELECT");
    // Fewer columns, of another type: the reader has errors now.
    auto fewer = s.Run("CREATE OR REPLACE VIEW v AS SELECT c FROM t");
    ASSERT_FALSE(fewer.error.failed()) << fewer.error.message;
    EXPECT_EQ(s.Run("SELECT * FROM w").error.message, "ORA-04063: view \"VZ_CONF_VREPL.W\" has errors");
    // A replacement that fails leaves the view as it was.
    EXPECT_EQ(s.Run("CREATE OR REPLACE VIEW v AS SELECT nosuch FROM t").error.code, 904);
    EXPECT_EQ(s.Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'V'"), "C");
    // Named columns.
    auto named = s.Run("CREATE OR REPLACE VIEW v (x, y) AS SELECT a, b FROM t");
    ASSERT_FALSE(named.error.failed()) << named.error.message;
    EXPECT_EQ(s.Rows("SELECT x, y FROM v"), "1|x");
}
