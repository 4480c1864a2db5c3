/*
 * Checks, on plain strings, how a view's closing restriction is read and how its statements are
 * written. FindViewRestriction gives the kind of clause and its constraint name; ViewStatements
 * builds the CREATE statement and any COMMENT statements from a ViewDefinition. The two meet in
 * the query text, where a clause already present must give way to the definition's own options.
 */
#include <gtest/gtest.h>

#include "objects/view_sql.h"

namespace {

TEST(FindViewRestriction, OnlyATrailingClauseOutsideStringsAndComments)
{
    // WITH also occurs in START WITH, in WITH TIME ZONE and at the head of a query, and a clause
    // inside brackets belongs to the subquery. None of these restricts the view. A closing
    // semicolon is not part of the constraint name.
    struct {
        const char* text;
        ViewRestriction::Kind kind;
        const char* constraint;
    } cases[] = {
        {"select * from emp with read only", ViewRestriction::READ_ONLY, ""},
        {"select * from emp\nWITH CHECK OPTION\n", ViewRestriction::CHECK_OPTION, ""},
        {"select * from emp WITH CHECK OPTION CONSTRAINT emp_v_ck;", ViewRestriction::CHECK_OPTION, "emp_v_ck"},
        {"with t as (select * from emp) select * from t where ename <> 'WITHDRAWN'", ViewRestriction::NONE, ""},
        {"select * from emp start with mgr is null connect by prior empno = mgr", ViewRestriction::NONE, ""},
        {"select cast(hiredate as timestamp with time zone) t from emp", ViewRestriction::NONE, ""},
        {"select withdrawn from acct", ViewRestriction::NONE, ""},
        {"select * from emp where note = 'x with read only'", ViewRestriction::NONE, ""},
        {"select * from emp -- with read only", ViewRestriction::NONE, ""},
        {"select * from emp /* with check option */", ViewRestriction::NONE, ""},
        {"select * from (select * from emp with read only)", ViewRestriction::NONE, ""},
    };
    for (const auto& c : cases) {
        ViewRestriction r = FindViewRestriction(c.text);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        EXPECT_EQ(r.constraint, c.constraint) << c.text;
    }
}

TEST(ViewStatements, AWithClauseQueryKeepsItsWholeText)
{
    ViewDefinition v;
    v.name = "EMP_V";
    v.query = "with t as (select * from emp) select * from t where ename <> 'WITHDRAWN'";
    wxArrayString sql = ViewStatements(v);
    ASSERT_EQ(sql.size(), 1u);
    EXPECT_EQ(sql[0], "CREATE OR REPLACE VIEW EMP_V \nAS\n" + v.query);
}

TEST(ViewStatements, ClauseReplacedByTheOptionsAndCommentsQuoted)
{
    ViewDefinition v;
    v.name = "SCOTT.EMP_V";
    v.isNew = true;
    v.columns = "A,B";
    // The query says READ ONLY while the options ask for a check option, and the options win. The
    // blank constraint name adds no CONSTRAINT, and column A, whose comment is empty, gets no
    // statement, which leaves three.
    v.query = "select empno, ename from emp\nWITH READ ONLY  ";
    v.restricted = true;
    v.readOnly = false;
    v.constraint = "  ";
    v.comment = "Bob's view";
    v.columnComments = {{"A", ""}, {"B", "it's B"}};
    wxArrayString sql = ViewStatements(v);
    ASSERT_EQ(sql.size(), 3u);
    EXPECT_EQ(sql[0], "CREATE VIEW SCOTT.EMP_V (\nA,B\n)\nAS\nselect empno, ename from emp\nWITH CHECK OPTION");
    EXPECT_EQ(sql[1], "COMMENT ON TABLE SCOTT.EMP_V IS 'Bob''s view'");
    EXPECT_EQ(sql[2], "COMMENT ON COLUMN SCOTT.EMP_V.B IS 'it''s B'");

    v.constraint = "EMP_V_CK";
    EXPECT_TRUE(ViewStatements(v)[0].EndsWith("\nWITH CHECK OPTION CONSTRAINT EMP_V_CK"));
    // Without a restriction the old clause is still removed from the query.
    v.restricted = false;
    EXPECT_TRUE(ViewStatements(v)[0].EndsWith("from emp"));
}

}  // namespace
