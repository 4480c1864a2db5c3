// What the index and constraint editors and the analyze and grant dialogs
// put into statements, without a window or a session: names, option
// clauses, column lists and the privilege rules.
#include <gtest/gtest.h>

#include "objects/analyze_dialog.h"
#include "objects/constraint_panel.h"
#include "objects/grant_dialog.h"
#include "objects/index_panel.h"
#include "objects/typed_names.h"

using namespace COMMOM;

TEST(TypedNames, TypedNamesAreCheckedAndWrittenAsTheServerReadsThem)
{
    // Unquoted text is trimmed and upper-cased, while quoted text keeps its case and loses the
    // quotes when a plain name reads the same: "LOUD" in quotes comes out as LOUD. A dot inside
    // quotes belongs to the name, so "a"."b.c" has two parts, whereas a.b.c has three and is
    // refused even where an owner is allowed. The last name is well formed but has 31 characters,
    // 26 letters and 5 digits, one over the limit of 30.
    struct Case {
        const char* typed;
        bool qualified;
        const char* sql;  // nullptr: refused
    } cases[] = {
        {"exceptions", false, "EXCEPTIONS"},
        {"  App_CR ", false, "APP_CR"},
        {"scott.chained_rows", true, "SCOTT.CHAINED_ROWS"},
        {"scott.chained_rows", false, nullptr},
        {"\"Mixed Case\"", false, "\"Mixed Case\""},
        {"\"LOUD\"", false, "LOUD"},
        {"\"a\".\"b.c\"", true, "\"a\".\"b.c\""},
        {"x; drop table emp", false, nullptr},
        {"emp--", false, nullptr},
        {"1abc", false, nullptr},
        {"\"a\"\"b\"", false, nullptr},
        {"\"\"", false, nullptr},
        {"", false, nullptr},
        {"a.b.c", true, nullptr},
        {"abcdefghijklmnopqrstuvwxyz12345", false, nullptr},
    };
    for (const Case& c : cases) {
        wxString sql, error;
        const bool ok = TypedSqlName(c.typed, c.qualified, sql, error);
        EXPECT_EQ(ok, c.sql != nullptr) << c.typed;
        // On refusal the output name is left unchecked; what counts then is that the user gets a
        // reason.
        if (ok)
            EXPECT_EQ(sql, c.sql) << c.typed;
        else
            EXPECT_FALSE(error.empty()) << c.typed;
    }
    // SqlName takes a name as the catalog stores it, not as typed, so nothing is upper-cased and
    // lower case or a space brings quotes. A quote inside the name is doubled here, while
    // TypedSqlName refuses the same doubled quote in typed text.
    EXPECT_EQ(SqlName("EMP"), "EMP");
    EXPECT_EQ(SqlName("Order Items"), "\"Order Items\"");
    EXPECT_EQ(SqlName("A\"B"), "\"A\"\"B\"");
    // Owner and name are judged separately, so one part can be quoted and the other bare.
    EXPECT_EQ(SqlQualifiedName("APP", "emp"), "APP.\"emp\"");
}

TEST(IndexStatements, OptionClausesFollowWhatTheUserChanged)
{
    // Parallel and compression only when changed; "Default" and non-numbers
    // give nothing; an emptied box counts as a number.
    EXPECT_EQ(IndexOptionsSql(true, "Yes", false, "2", true, true, false, false, false), "PARALLEL\nREVERSE\n");
    // The fifth argument gates the four flags after it. It is false here, so all four are set and
    // still add nothing; NoCompress passes through in the case it was given.
    EXPECT_EQ(IndexOptionsSql(true, "8", true, "NoCompress", false, true, true, true, true), "PARALLEL 8\nNoCompress\n");
    // 1.5 is no whole number, so the parallel clause vanishes although it was changed. The emptied
    // compression box leaves the keyword and its trailing space.
    EXPECT_EQ(IndexOptionsSql(true, "1.5", true, "", false, false, false, false, false), "COMPRESS \n");
    EXPECT_EQ(IndexOptionsSql(true, "", false, "", false, false, false, false, false), "PARALLEL \n");
    EXPECT_EQ(IndexOptionsSql(true, "No", true, "Default", false, false, false, false, false), "NOPARALLEL\n");
    EXPECT_EQ(IndexOptionsSql(true, "Default", true, "2", false, false, false, false, false), "COMPRESS 2\n");
    // With the gate open the flags come out in a fixed order. REVERSE is missing because the sixth
    // argument is false, and the unchanged "Yes" and "2" are ignored.
    EXPECT_EQ(IndexOptionsSql(false, "Yes", false, "2", true, false, true, true, true),
              "NOSORT\nCOMPUTE STATISTICS\nONLINE\n");
}

TEST(ConstraintStatements, ColumnListsPutEachNameOnItsLine)
{
    // An empty list gives an empty text rather than a lone newline, so a caller can test for it.
    EXPECT_EQ(ConstraintColumnsSql(wxArrayString()), "");
    wxArrayString columns;
    columns.Add("A");
    columns.Add("b");
    // The comma leads the second line instead of ending the first, and the last name also ends
    // with a newline.
    EXPECT_EQ(ConstraintColumnsSql(columns), "A\n,\"b\"\n");
}

TEST(AnalyzeStatements, EachKindGetsItsStatementAndOthersNone)
{
    // One info is reused through the test, so each step inherits the owner and whatever name was
    // set last.
    kxObjectInfo info;
    info.owner = "APP";
    info.name = "ORDERS";
    info.type = OT_TABLE;
    EXPECT_EQ(AnalyzeStatement(info, "estimate statistics sample 20 PERCENT"),
              "Analyze table APP.ORDERS estimate statistics sample 20 PERCENT");
    info.type = OT_CLUSTER;
    EXPECT_EQ(AnalyzeStatement(info, "VALIDATE STRUCTURE CASCADE"),
              "Analyze cluster APP.ORDERS VALIDATE STRUCTURE CASCADE");
    info.type = OT_INDEX;
    info.name = "Ix 1";
    EXPECT_EQ(AnalyzeStatement(info, "compute statistics"), "Analyze index APP.\"Ix 1\" compute statistics");
    // A kind without an ANALYZE form is reported by an empty statement, not by an error.
    info.type = OT_VIEW;
    EXPECT_EQ(AnalyzeStatement(info, "compute statistics"), "");
    EXPECT_TRUE(ChainedRowsTableStatement("APP_CR").StartsWith("CREATE TABLE APP_CR (\nowner_name "));
    EXPECT_TRUE(ChainedRowsTableStatement("APP_CR").EndsWith("head_rowid         rowid,\nanalyze_timestamp  date)"));
}

TEST(GrantRules, PrivilegesByObjectType)
{
    // Joins the texts of the privileges that apply, walking the dialog's ids from first to last.
    // The expected strings therefore depend on the order of the ids as well as on the rules, and
    // ID_ALL has to stay the highest of them.
    auto enabled = [](ObjectType type) {
        wxString out;
        for (int id = kxGrantDlg::ID_FIRST_PRIVILEGE; id <= kxGrantDlg::ID_ALL; ++id)
            if (GrantPrivilegeApplies(id, type))
                out += (out.empty() ? "" : ",") + GrantPrivilegeText(id);
        return out;
    };
    EXPECT_EQ(enabled(OT_TABLE), "ALTER,REFERENCES,SELECT,UPDATE,INSERT,DELETE,INDEX,ALL");
    EXPECT_EQ(enabled(OT_VIEW), "SELECT,UPDATE,INSERT,DELETE,ALL");
    EXPECT_EQ(enabled(OT_PACKAGE), "EXECUTE,ALL");
    EXPECT_EQ(enabled(OT_FUNCTION), "EXECUTE,ALL");
    EXPECT_EQ(enabled(OT_SEQUENCE), "ALTER,SELECT,ALL");
    EXPECT_EQ(enabled(OT_DIRECTORY), "ALTER,REFERENCES,SELECT,EXECUTE,UPDATE,INSERT,DELETE,INDEX,READ,WRITE,ALL");
}

TEST(GrantRules, ObjectClauseNamesADirectoryWithoutItsOwner)
{
    kxObjectInfo info;
    info.owner = "SYS";
    info.name = "EXT_DIR";
    info.type = OT_DIRECTORY;
    // The keyword DIRECTORY takes the place of the owner: SYS is set above but must not show up in
    // the clause.
    EXPECT_EQ(GrantObjectClause(info), "DIRECTORY EXT_DIR");
    info.name = "Ext Dir";
    EXPECT_EQ(GrantObjectClause(info), "DIRECTORY \"Ext Dir\"");
    info.owner = "APP";
    info.name = "ORDERS";
    info.type = OT_TABLE;
    EXPECT_EQ(GrantObjectClause(info), "APP.ORDERS");
}
