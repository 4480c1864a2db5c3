/*
 * Checks which SQL texts ReadsDictionaryOnly accepts: a single plain SELECT whose sources are all
 * dictionary views written with their sys owner. Joins by comma, hints, quoted view names and
 * grouping are accepted; JOIN syntax, subqueries, set operations, locking reads and database links
 * are not.
 */
#include "ocilib/dictionary_reads.h"

#include <gtest/gtest.h>

// Words inside a literal do not count as sources, so 'FROM emp' leaves its statement accepted. The
// sys owner alone is not enough either, as sys.obj$ is refused. An unclosed comment also means
// refusal.
TEST(DictionaryReads, OnlyPlainReadsOfSysDictionaryViews)
{
    struct Case {
        const char* sql;
        bool kept;
    } const cases[] = {
        {"SELECT /*+RULE*/ v1.owner, v2.comments FROM sys.all_tab_columns v1, sys.all_col_comments v2, "
         "sys.all_all_tables v3 WHERE v1.owner = :owner AND v1.owner = v2.owner(+) ORDER BY 1",
         true},
        {"select * from SYS.\"USER_TABLES\"", true},
        {"SELECT owner FROM sys.dba_objects WHERE object_name = 'FROM emp' GROUP BY owner", true},
        // Without its owner the name may be a table of the user's own.
        {"SELECT * FROM all_tables", false},
        {"SELECT * FROM sys.obj$", false},
        {"SELECT * FROM scott.all_things", false},
        {"SELECT * FROM sys.all_tables, emp", false},
        {"SELECT * FROM sys.all_tables t JOIN sys.all_indexes i ON i.table_name = t.table_name", false},
        {"SELECT * FROM sys.all_tables WHERE table_name IN (SELECT ename FROM emp)", false},
        {"SELECT owner FROM sys.all_tables UNION SELECT owner FROM sys.all_views", false},
        {"SELECT * FROM sys.all_tables FOR UPDATE", false},
        {"SELECT * FROM (SELECT * FROM sys.all_tables)", false},
        {"WITH t AS (SELECT * FROM sys.all_tables) SELECT * FROM t", false},
        {"SELECT * FROM sys.all_tables@far", false},
        {"SELECT * FROM sys.all_tables /* not closed", false},
        {"DELETE FROM sys.all_tables", false},
        {"SELECT 1 FROM dual", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ocilib::ReadsDictionaryOnly(c.sql), c.kept) << c.sql;
}
