/*
 * Checks text handling for triggers: building a CREATE TRIGGER statement from a TriggerDefinition,
 * and reading timing, correlation names, conditions and update columns out of text. The statement
 * tests start from the definition RowTrigger returns, change a few fields and compare the whole
 * statement or a piece of it. The timing, condition and column tests run tables of inputs and
 * print the input that failed. The final test chains both directions, putting what UpdatedColumns
 * reads into the statement that TriggerStatement writes.
 */
#include <gtest/gtest.h>

#include "objects/trigger_sql.h"

namespace {

// Baseline is an existing BEFORE INSERT row trigger on SCOTT.EMP. It is returned by value, so a
// test can change its fields without affecting another test.
TriggerDefinition RowTrigger()
{
    TriggerDefinition t;
    t.name = "EMP_BI";
    t.isNew = false;
    // Timing codes as the tests below use them: 0 is BEFORE, 1 AFTER, 2 INSTEAD OF and 3 a
    // compound trigger, whose statement says FOR.
    t.timing = 0;
    t.onInsert = true;
    t.tableOwner = "SCOTT";
    t.tableName = "EMP";
    t.eachRow = true;
    t.body = "BEGIN\n  NULL;\nEND;";
    return t;
}

TEST(TriggerStatement, EventsInOrderWithUpdateColumns)
{
    TriggerDefinition t = RowTrigger();
    t.onInsert = false;
    t.onDelete = true;
    t.onUpdate = true;
    t.updateColumns.Add("A");
    t.updateColumns.Add("B");
    t.timing = 1;
    EXPECT_EQ(TriggerStatement(t),
              "CREATE OR REPLACE TRIGGER EMP_BI\nAFTER\nDELETE OR UPDATE OF A,B\nON SCOTT.EMP\n"
              "REFERENCING OLD AS OLD NEW AS NEW\nFOR EACH ROW\nBEGIN\n  NULL;\nEND;");
}

TEST(TriggerStatement, LoadedCorrelationNamesDisabledStateAndWhenSurvive)
{
    TriggerDefinition t = RowTrigger();
    // NEW comes first in this clause but OLD comes first in the statement, so a mix-up of the two
    // names would show. The arguments are passed as new, then old.
    ParseReferencingNames("REFERENCING NEW AS N OLD AS O", t.newAs, t.oldAs);
    t.disabled = true;
    t.when = "n.sal > 1000";
    // The comparison is exact, down to the space after INSERT. DISABLE has to stand between FOR
    // EACH ROW and WHEN, where Oracle's grammar takes it.
    EXPECT_EQ(TriggerStatement(t),
              "CREATE OR REPLACE TRIGGER EMP_BI\nBEFORE\nINSERT \nON SCOTT.EMP\n"
              "REFERENCING OLD AS O NEW AS N\nFOR EACH ROW\nDISABLE\nWHEN (n.sal > 1000)\n"
              "BEGIN\n  NULL;\nEND;");
}

TEST(TriggerStatement, InsteadOfWritesNoRowLevelAndNewIsCreate)
{
    TriggerDefinition t = RowTrigger();
    t.isNew = true;
    t.timing = 2;
    EXPECT_EQ(TriggerStatement(t).BeforeFirst('\n'), "CREATE TRIGGER EMP_BI");
    // eachRow is still true from RowTrigger, so it is the timing of 2 that keeps the row-level
    // line out.
    EXPECT_EQ(TriggerStatement(t).Find("FOR EACH ROW"), wxNOT_FOUND);
}

TEST(TriggerStatement, CompoundWritesForItsEventsAndNoRowLevel)
{
    TriggerDefinition t = RowTrigger();
    t.timing = 3;
    t.onUpdate = true;
    t.updateColumns.Add("SAL");
    t.disabled = true;
    // The body brings its own COMPOUND TRIGGER heading and timing points, so it must follow the
    // generated header unchanged.
    t.body = "COMPOUND TRIGGER\n  AFTER STATEMENT IS\n  BEGIN\n    NULL;\n  END AFTER STATEMENT;\nEND EMP_BI;";
    EXPECT_EQ(TriggerStatement(t), "CREATE OR REPLACE TRIGGER EMP_BI\nFOR\nINSERT OR UPDATE OF SAL\nON SCOTT.EMP\n"
                                   "REFERENCING OLD AS OLD NEW AS NEW\nDISABLE\n" + t.body);
}

TEST(TimingOfType, CatalogTriggerTypes)
{
    struct {
        const char* type;
        // The level is not part of the code: BEFORE EACH ROW and BEFORE STATEMENT both give 0. It
        // has to be kept apart, as eachRow does.
        int timing;
    } cases[] = {{"BEFORE EACH ROW", 0}, {"BEFORE STATEMENT", 0}, {"AFTER EACH ROW", 1},
                 {"AFTER STATEMENT", 1}, {"INSTEAD OF", 2},       {"COMPOUND", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(TimingOfType(c.type), c.timing) << c.type;
}

TEST(WhenClause, ParenthesesAddedUnlessTheWholeTextIsOneGroup)
{
    // Starting and ending with a bracket is not enough. In "(a > 1) or (b > 2)" the first bracket
    // closes before the end, so an outer pair is added; otherwise the WHEN condition would stop
    // after "(a > 1)". Brackets inside string literals do not count.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"new.sal > 1000", "(new.sal > 1000)"},
        {"(new.sal > 1000)", "(new.sal > 1000)"},
        {" (new.sal > 1000)\n", "(new.sal > 1000)"},
        {"(a > 1) or (b > 2)", "((a > 1) or (b > 2))"},
        {"(new.ename = ')')", "(new.ename = ')')"},
        {"(new.ename = '(') and (x = 1)", "((new.ename = '(') and (x = 1))"},
        // A condition ending in a line comment ends its line before the
        // closing bracket; brackets in comments and quoted names count not.
        {"new.sal > 0 -- raised", "(new.sal > 0 -- raised\n)"},
        {"(new.sal > 0) -- raised", "((new.sal > 0) -- raised\n)"},
        {"(new.sal > 0 /* ) */)", "(new.sal > 0 /* ) */)"},
        {"(new.\")\" > 0)", "(new.\")\" > 0)"},
        {"(a) /* b */", "((a) /* b */)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhenClause(c.in), c.out) << c.in;
}

TEST(ParseReferencingNames, NamesGivenOnlyReplaceTheirOwn)
{
    wxString n = "NEW", o = "OLD";
    ParseReferencingNames("REFERENCING NEW AS NEW OLD AS OLD", n, o);
    EXPECT_EQ(n, "NEW");
    EXPECT_EQ(o, "OLD");
    ParseReferencingNames("referencing old as prior new as latest", n, o);
    EXPECT_EQ(n, "latest");
    EXPECT_EQ(o, "prior");
    // Both names are reset so that OLD staying as it is proves that a clause naming just NEW
    // leaves the other name alone. This clause also leaves out AS.
    n = "NEW";
    o = "OLD";
    ParseReferencingNames("REFERENCING NEW N", n, o);
    EXPECT_EQ(n, "N");
    EXPECT_EQ(o, "OLD");
}

TEST(UpdatedColumns, ReadFromTheDescription)
{
    struct {
        const char* description;
        std::vector<wxString> columns;
    } cases[] = {
        {"EMP_BU BEFORE UPDATE OF SAL, COMM ON EMP FOR EACH ROW", {"SAL", "COMM"}},
        {"emp_bu before delete or update of a,b on scott.emp", {"a", "b"}},
        {"EMP_BU BEFORE UPDATE OF SAL OR DELETE ON EMP", {"SAL"}},
        {"EMP_BU BEFORE UPDATE ON EMP", {}},
        {"EMP_BU BEFORE UPDATE OF SAL ON DEPT", {}},
        // Comments are no part of a name, nor do their words count.
        {"EMP_BU BEFORE /* c2 */ UPDATE OF sal -- c3\nON emp\nFOR EACH ROW\n", {"sal"}},
        {"EMP_BU BEFORE UPDATE OF /* a */ SAL /* b */, -- c\n COMM -- d\n ON EMP", {"SAL", "COMM"}},
        {"EMP_BU BEFORE UPDATE OF SAL -- ON DEPT\n ON EMP", {"SAL"}},
        {"EMP_BU /* UPDATE OF X ON EMP */ BEFORE UPDATE OF SAL ON EMP", {"SAL"}},
        {"EMP_BU BEFORE UPDATE OF SAL /* , X */ ON EMP", {"SAL"}},
        {"EMP_BU BEFORE UPDATE OF \"Sal\", comm ON \"EMP\"", {"\"Sal\"", "comm"}},
        {"EMP_BU BEFORE UPDATE OF SAL -- ON EMP\n ON DEPT", {}},
    };
    for (const auto& c : cases) {
        // The description must name this table, in either case and with or without its owner. "ON
        // DEPT" therefore gives no columns although UPDATE OF SAL is present.
        wxArrayString got = UpdatedColumns(c.description, "SCOTT", "EMP");
        // A size mismatch must stop the test here, because the loop uses positions of got to index
        // c.columns.
        ASSERT_EQ(got.size(), c.columns.size()) << c.description;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.columns[i]) << c.description;
    }
}

// A column added to a list read with a comment beside it is written as a
// column, not inside the comment; a name that ends in one ends its line.
TEST(TriggerStatement, ColumnsAndNamesNeverEndInsideAComment)
{
    TriggerDefinition t = RowTrigger();
    t.onInsert = false;
    t.onUpdate = true;
    // The comment after sal is dropped on reading, so COMM can follow it as "sal,COMM". Had it
    // been kept, the comma and COMM would have become part of it.
    t.updateColumns = UpdatedColumns("EMP_BU BEFORE /* c2 */ UPDATE OF sal -- c3\nON emp\n", "SCOTT", "EMP");
    t.updateColumns.Add("COMM");
    EXPECT_TRUE(TriggerStatement(t).Contains("\nUPDATE OF sal,COMM\nON SCOTT.EMP\n")) << TriggerStatement(t);
    t.updateColumns.Clear();
    // These names bypass UpdatedColumns and still hold their comments, so TriggerStatement itself
    // must break the line before the comma, before NEW and before the closing bracket of WHEN.
    t.updateColumns.Add("SAL -- kept");
    t.updateColumns.Add("COMM");
    t.oldAs = "O -- prior";
    t.when = "o.sal > 0 -- raised";
    EXPECT_TRUE(TriggerStatement(t).Contains("UPDATE OF SAL -- kept\n,COMM\n")) << TriggerStatement(t);
    EXPECT_TRUE(TriggerStatement(t).Contains("REFERENCING OLD AS O -- prior\n NEW AS NEW\n")) << TriggerStatement(t);
    EXPECT_TRUE(TriggerStatement(t).Contains("WHEN (o.sal > 0 -- raised\n)\n")) << TriggerStatement(t);
}

}  // namespace
