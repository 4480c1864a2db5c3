// What the plan tree makes of a plan row without showing it: the icon of each
// operation and option, the node label, and the plan queries.
#include <gtest/gtest.h>

#include "tuning/plan_tree.h"

// Checks the parts of the plan tree that need no window: choosing an icon, composing a node label
// and building the query that fetches the rows. Each works from its arguments alone, so the tests
// compare exact results without a database. The blanks in labels and the wording of the queries
// are part of what is fixed here.
TEST(PlanIcon, FirstMatchingRuleWins)
{
    // Options and operation decide together: GROUP BY gives 9 with HASH but 0 with SORT, while
    // GROUP BY NOSORT with SORT gives 10. Matching is case-sensitive, and 0 is the result when
    // nothing matches, as for COUNT or the lower-case "full".
    const struct {
        const char* options;
        const char* operation;
        int icon;
    } cases[] = {
        {"BY INDEX ROWID", "MAT_VIEW ACCESS", 9}, {"BY INDEX ROWID", "TABLE ACCESS", 2},
        {"GROUP BY NOSORT", "SORT", 10},          {"UNIQUE", "SORT", 10},
        {"JOIN", "SORT", 10},                     {"ORDER BY", "SORT", 13},
        {"SORT", "BUFFER", 13},                   {"GROUP BY", "HASH", 9},
        {"GROUP BY", "SORT", 0},                  {"FULL SCAN", "INDEX", 4},
        {"FULL", "TABLE ACCESS", 1},              {"FULL", "MAT_VIEW ACCESS", 1},
        {"UNIQUE SCAN", "INDEX", 4},              {"RANGE SCAN", "INDEX", 8},
        {"FAST FULL SCAN", "INDEX", 12},          {"", "MERGE JOIN", 18},
        {"OUTER", "MERGE JOIN", 18},              {"", "VIEW", 7},
        {"", "UNION-ALL", 11},                    {"", "UNION ALL PUSHED PREDICATE", 11},
        {"", "NESTED LOOPS", 5},                  {"OUTER", "HASH JOIN", 3},
        {"", "FILTER", 6},                        {"", "SELECT STATEMENT", 14},
        {"", "INSERT STATEMENT", 15},             {"", "UPDATE STATEMENT", 16},
        {"", "UPDATE", 16},                       {"", "DELETE STATEMENT", 17},
        {"", "DELETE", 17},                       {"", "COUNT", 0},
        {"full", "TABLE ACCESS", 0},              {"", "select statement", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kxPlanTree::OptionsToId(c.options, c.operation), c.icon) << c.options << "/" << c.operation;
}

TEST(PlanLabel, PartsAndTheirBlanks)
{
    // Operation and options are each followed by a blank even when the options are empty, and the
    // optimizer part brings its own, hence three blanks before the bracket.
    PlanRow root;
    root.operation = "SELECT STATEMENT";
    root.optimizer = "ALL_ROWS";
    root.cost = 3;
    EXPECT_EQ(PlanNodeLabel(root), "SELECT STATEMENT   [ALL_ROWS] Cost: 3");

    PlanRow scan;
    scan.operation = "TABLE ACCESS";
    scan.options = "FULL";
    scan.objectOwner = "SCOTT";
    scan.objectName = "EMP";
    scan.cost = 2;
    EXPECT_EQ(PlanNodeLabel(scan), "TABLE ACCESS FULL  SCOTT.EMP Cost: 2");

    // An owner without an object name is labelled as embedded SQL instead of as owner.name.
    PlanRow embedded;
    embedded.operation = "VIEW";
    embedded.objectOwner = "SYS";
    EXPECT_EQ(PlanNodeLabel(embedded), "VIEW   (Embedded SQL)");

    PlanRow typed;
    // A blank object type still counts as a part: it is printed with its own separator, so the
    // label starts with two blanks. The zero cost adds no text.
    typed.objectType = " ";
    typed.operation = "SORT";
    typed.options = "ORDER BY";
    typed.cost = 0;
    EXPECT_EQ(PlanNodeLabel(typed), "  SORT ORDER BY ");
}

TEST(PlanQuery, SourcesAndTheOneBind)
{
    // Both sources use the same bind name, so the caller can bind a statement id or a hash value
    // in the same way.
    const wxString table = PlanQuery(false, 19.0, "SCOTT", "PLAN_TABLE");
    EXPECT_NE(table.Find("FROM SCOTT.PLAN_TABLE where statement_id = :stmt_id<char[31]> order by id"), wxNOT_FOUND);
    EXPECT_NE(table.Find("'PARALLEL_COMBINED_WITH_CHILD','PCWC',other_tag) IN_OUT"), wxNOT_FOUND);

    const wxString cache = PlanQuery(true, 10.2, "", "");
    EXPECT_NE(cache.Find("operation,object_type,"), wxNOT_FOUND);
    EXPECT_NE(cache.Find("FROM v$sql_plan WHERE HASH_VALUE = :stmt_id<char[31]> AND child_number = 0"),
              wxNOT_FOUND);
    // At 10.0 the query selects a blank in place of object_type, which 10.2 reads from the view;
    // the result keeps the same columns.
    const wxString old = PlanQuery(true, 10.0, "", "");
    EXPECT_NE(old.Find("' ' as object_type"), wxNOT_FOUND);
    EXPECT_EQ(old.Find("PLAN_TABLE"), wxNOT_FOUND);
}
