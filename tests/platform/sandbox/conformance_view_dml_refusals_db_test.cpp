// Changes through a view that cannot reach one row of one base table: Oracle
// refuses them with its own errors (ORA-01732 for a view whose query merges or
// groups rows, ORA-01733 for a column computed from an expression), while a
// plain column of the same view stays changeable and an INSTEAD OF trigger
// takes the change in the view's place.
#include <gtest/gtest.h>

#include "db_session.h"

TEST(ConformanceViewDmlRefusals, RefusedWithOraclesErrors)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_VDML");
    sbtest::Session s("vz_conf_vdml", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    for (const char* sql : {"CREATE TABLE t (id NUMBER PRIMARY KEY, grp NUMBER, amount NUMBER, name VARCHAR2(10))",
                            "INSERT INTO t VALUES (1, 10, 100, 'a')",
                            "INSERT INTO t VALUES (2, 10, 200, 'b')",
                            "CREATE VIEW v_distinct AS SELECT DISTINCT grp FROM t",
                            "CREATE VIEW v_group AS SELECT grp, SUM(amount) total FROM t GROUP BY grp",
                            "CREATE VIEW v_union AS SELECT id FROM t UNION SELECT grp FROM t",
                            "CREATE VIEW v_expr AS SELECT id, amount * 2 doubled, name FROM t"}) {
        auto r = s.Run(sql);
        ASSERT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
    }
    const std::string not_legal = "ORA-01732: data manipulation operation not legal on this view";
    const std::string virtual_column = "ORA-01733: virtual column not allowed here";
    // judgment: Oracle raises ORA-01732 for each of these statements; the
    // column position it reports is not checked.
    struct Case {
        const char* sql;
        const std::string& error;
    } cases[] = {
        {"UPDATE v_distinct SET grp = 20", not_legal},
        {"DELETE FROM v_distinct", not_legal},
        {"INSERT INTO v_distinct VALUES (30)", not_legal},
        {"DELETE FROM v_group WHERE grp = 10", not_legal},
        {"UPDATE v_group SET grp = 20", not_legal},
        {"DELETE FROM v_union", not_legal},
        {"UPDATE v_expr SET doubled = 1", virtual_column},
        {"INSERT INTO v_expr (id, doubled) VALUES (3, 6)", virtual_column},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Run(c.sql).error.message, c.error) << c.sql;
    // Nothing changed, and the view's plain columns still take changes.
    EXPECT_EQ(s.Rows("SELECT id, grp, amount, name FROM t ORDER BY id"), "1|10|100|a;2|10|200|b");
    auto plain = s.Run("UPDATE v_expr SET name = 'z' WHERE id = 2");
    ASSERT_FALSE(plain.error.failed()) << plain.error.message;
    EXPECT_EQ(s.Rows("SELECT name FROM t ORDER BY id"), "a;z");
}

TEST(ConformanceViewDmlRefusals, InsteadOfTriggerTakesTheChange)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_VDMLT");
    sbtest::Session s("vz_conf_vdmlt", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    for (const char* sql : {"CREATE TABLE t (id NUMBER PRIMARY KEY, grp NUMBER)",
                            "INSERT INTO t VALUES (1, 10)",
                            "CREATE VIEW v_distinct AS SELECT DISTINCT grp FROM t",
                            "CREATE TRIGGER v_distinct_upd INSTEAD OF UPDATE ON v_distinct FOR EACH ROW\n"
                            "BEGIN\n"
                            "  UPDATE t SET grp = :new.grp WHERE grp = :old.grp;\n"
                            "END;"}) {
        auto r = s.Run(sql);
        ASSERT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
    }
    auto r = s.Run("UPDATE v_distinct SET grp = 20");
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    EXPECT_EQ(s.Rows("SELECT id, grp FROM t"), "1|20");
}
