// The object list's rows without a window: sorting, the whole-word filter of
// source hits, the statements that drop a row's object, opening a row, and
// the compare dialog's name and argument rules.
#include <gtest/gtest.h>

#include <numeric>

#include "core/date_text.h"
#include "objects/difference_dialog.h"
#include "objects/object_list_rows.h"

using namespace COMMOM;

namespace {

// The values of a row are name, owner, type, two dates and status, which are also columns 0 to 5
// in the sort tests.
std::vector<t_ListData> Found(std::initializer_list<ListTextRow> rows)
{
    std::vector<t_ListData> out;
    for (const ListTextRow& row : rows)
        out.push_back(SearchObjectRow(row));
    return out;
}

// Reads the cells through the index list, as sorting rearranges the indexes and leaves the rows
// where they are. Each index must be below the number of rows.
std::vector<wxString> Column(const std::vector<t_ListData>& rows,
                             const std::vector<unsigned>& order, int column)
{
    std::vector<wxString> out;
    for (unsigned i : order)
        out.push_back(ListCellOf(rows[i], column));
    return out;
}

std::vector<unsigned> Identity(size_t n)
{
    std::vector<unsigned> order(n);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

// The display format for dates is shared by the whole process, so it is saved before each test and
// put back afterwards; otherwise later tests would read dates by this one.
class ListSortTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved = DisplayDateTextFormat();
        // Day comes before month, so 01-02-2020 is the first of February. WhenPresent lets texts
        // with and without a time of day stand in one column.
        DateTextFormat format;
        format.dateFormat = "%d-%m-%Y";
        format.timeFormat = "%H:%M:%S";
        format.timeInDate = TimeInDate::WhenPresent;
        SetDisplayDateTextFormat(format);
    }
    void TearDown() override { SetDisplayDateTextFormat(saved); }
    DateTextFormat saved;
};

}  // namespace

TEST_F(ListSortTest, TextsRunAToZWithoutCaseAndTheSecondDirectionReverses)
{
    const auto rows = Found({{"emp", "SCOTT", "TABLE", "", "", "VALID"},
                             {"Bonus", "SCOTT", "TABLE", "", "", "VALID"},
                             {"DEPT", "SCOTT", "TABLE", "", "", "INVALID"},
                             {"salgrade", "SCOTT", "TABLE", "", "", "VALID"}});
    auto order = Identity(rows.size());
    // The last two arguments are the column and the direction, 0 for the first and 1 for the
    // reversed one.
    SortListRows(rows, order, LIST_SEARCH_OBJECTS, 0, 0);
    EXPECT_EQ(Column(rows, order, 0), (std::vector<wxString>{"Bonus", "DEPT", "emp", "salgrade"}));
    // Starts from the order the previous call left, not from a fresh one, as a second click on a
    // heading would.
    SortListRows(rows, order, LIST_SEARCH_OBJECTS, 0, 1);
    EXPECT_EQ(Column(rows, order, 0), (std::vector<wxString>{"salgrade", "emp", "DEPT", "Bonus"}));
    // Status is a text column in an object search.
    SortListRows(rows, order, LIST_SEARCH_OBJECTS, 5, 0);
    // Only the first row is checked: the other three all read VALID, and their order among
    // themselves is not what this step is about.
    EXPECT_EQ(Column(rows, order, 5).front(), "INVALID");
}

TEST_F(ListSortTest, DatesRunNewestFirstAndUnreadableOnesGoLast)
{
    // Compared as text, 31-12-2019 would rank above 15-07-2024. As dates, column 3 runs C (2024),
    // A (2020), D (2019), and B comes last because it is empty.
    const auto rows = Found({{"A", "S", "TABLE", "01-02-2020", "03-01-2021 10:00:00", ""},
                             {"B", "S", "TABLE", "", "03-01-2021 09:00:00", ""},
                             {"C", "S", "TABLE", "15-07-2024", "not a date", ""},
                             {"D", "S", "TABLE", "31-12-2019", "28-02-2023", ""}});
    auto order = Identity(rows.size());
    SortListRows(rows, order, LIST_SEARCH_OBJECTS, 3, 0);
    EXPECT_EQ(Column(rows, order, 0), (std::vector<wxString>{"C", "A", "D", "B"}));
    SortListRows(rows, order, LIST_SEARCH_OBJECTS, 3, 1);
    // The reverse is a full one: the unreadable date, last before, now comes first.
    EXPECT_EQ(Column(rows, order, 0), (std::vector<wxString>{"B", "D", "A", "C"}));
    // The time of day counts.
    SortListRows(rows, order, LIST_SEARCH_OBJECTS, 4, 0);
    // A and B share the day 03-01-2021 and differ by an hour, so 10:00 precedes 09:00. D has no
    // time but a later day, and the text of C can't be read as a date.
    EXPECT_EQ(Column(rows, order, 0), (std::vector<wxString>{"D", "A", "B", "C"}));
}

TEST(ListRows, WhichColumnsSortAsDates)
{
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(IsDateColumn(LIST_SEARCH_OBJECTS, column), column == 3 || column == 4) << column;
        EXPECT_EQ(IsDateColumn(LIST_RECYCLE_BIN, column), column == 5) << column;
    }
}

TEST(ListRows, AWholeWordSearchDropsOnlyLinesWhereTheWordTouchesALetterOrDigit)
{
    // True means that the line is dropped. An underscore is neither letter nor digit, so X_EMP
    // stays, while the S in EMPS and the 1 in 1EMP cause a drop. A line without the word is kept
    // too, so the filter relies on the search having found it.
    const struct {
        const char* text;
        bool skipped;
    } cases[] = {
        {"FROM EMP;", false},    {"X_EMP := 1;", false}, {"FROM EMPS;", true},
        {"SELECT 1EMP", true},   {"no match here", false}, {"EMP", false},
        // Only the first occurrence decides.
        {"EMPS and EMP", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkipsWholeWord(c.text, "EMP"), c.skipped) << c.text;
}

TEST(ListRows, RowsKeepOwnerAndNameApartFromTheShownText)
{
    // The second argument is the schema whose objects are shown without an owner: SCOTT's package
    // stays PKG.X, while a procedure of HR becomes HR.P.
    const t_ListData code = CodeRow({"SCOTT", "PKG.X", "PACKAGE BODY", "12", "x := 1;"}, "SCOTT");
    EXPECT_EQ(code.name, "PKG.X");
    EXPECT_EQ(code.type, OT_PACKAGE_BODY);
    EXPECT_EQ(code.column3, "PACKAGE BODY");
    // The name itself contains a dot. Splitting the shown text would give PKG as owner, so opening
    // a row has to use the owner kept in it.
    const kxObjectInfo opened = IdentityOfRow(LIST_SEARCH_CODE, code);
    EXPECT_EQ(opened.owner, "SCOTT");
    EXPECT_EQ(opened.name, "PKG.X");
    EXPECT_EQ(opened.type, OT_PACKAGE_BODY);
    EXPECT_EQ(CodeRow({"HR", "P", "PROCEDURE", "1", ""}, "SCOTT").name, "HR.P");

    // Type and owner come from the fifth and fourth values; the generated name before them tells
    // neither.
    const t_ListData bin = RecycleRow({"4711", "BIN$abc==$0", "EMP", "SCOTT", "TABLE", "x"});
    EXPECT_EQ(bin.type, OT_TABLE);
    EXPECT_EQ(bin.owner, "SCOTT");

    // A Java class has no icon of its own; the list shows the empty one.
    EXPECT_EQ(SearchObjectRow({"C", "S", "JAVA CLASS", "", "", ""}).type, OT_JAVA_CLASS);
}

TEST(ListRows, DropStatementsQuoteOwnerAndName)
{
    // The table whose page is open. Only the constraint case uses it, because a constraint is
    // dropped through its table; the other statements take owner and name from the row.
    kxObjectInfo table;
    table.owner = "SCOTT";
    table.name = "Mixed Case";
    // The first four values are the shown text, the kind, the owner and the bare name. The drop
    // must use the last two: SCOTT.Idx.Dot cut at its last dot would name an index Dot. An empty
    // sql marks a kind without a statement.
    const struct {
        ListType kind;
        ListTextRow values;
        int type;
        const char* noun;
        const char* shown;
        const char* sql;
    } cases[] = {
        {LIST_INDEXES, {"SCOTT.Idx.Dot", "Index", "SCOTT", "Idx.Dot"}, OT_INDEX, "Index",
         "SCOTT.Idx.Dot", "DROP INDEX \"SCOTT\".\"Idx.Dot\""},
        {LIST_CONSTRAINTS, {"SCOTT.PK_X", "Primary", "SCOTT", "PK_X"}, OT_PRIMARY_KEY,
         "Constraint", "PK_X",
         "ALTER TABLE \"SCOTT\".\"Mixed Case\" DROP CONSTRAINT \"PK_X\" CASCADE"},
        {LIST_TRIGGERS, {"HR.T1", "Trigger", "HR", "T1"}, OT_TRIGGER, "Trigger", "HR.T1",
         "DROP TRIGGER \"HR\".\"T1\""},
        {LIST_DEPENDENCIES, {"SCOTT.V", "VIEW", "SCOTT", "V"}, OT_VIEW, "Schema object", "SCOTT.V",
         "DROP VIEW \"SCOTT\".\"V\""},
        {LIST_DEPENDENCIES, {"SCOTT.T", "TABLE", "SCOTT", "T"}, OT_TABLE, "Schema object",
         "SCOTT.T", "DROP TABLE \"SCOTT\".\"T\" CASCADE CONSTRAINT"},
        // Kinds that have no drop statement are not offered.
        {LIST_DEPENDENCIES, {"SCOTT.MV", "MATERIALIZED VIEW", "SCOTT", "MV"}, OT_MVIEW,
         "Schema object", "SCOTT.MV", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const t_ListData row = CatalogRow(c.kind, c.values, "Dependent Object");
        EXPECT_EQ(row.type, c.type);
        const RowDrop drop = DropOfRow(c.kind, row, table);
        EXPECT_EQ(drop.noun, c.noun);
        EXPECT_EQ(drop.shownName, c.shown);
        EXPECT_EQ(drop.statement.sql, c.sql);
        // Looks at the first character, so an empty expected text requires ok() to be false.
        EXPECT_EQ(drop.statement.ok(), *c.sql != 0);
    }
    // A name that cannot be quoted is refused, with a reason.
    const RowDrop refused =
        DropOfRow(LIST_INDEXES, CatalogRow(LIST_INDEXES, {"S.A\"B", "Index", "S", "A\"B"}), table);
    // A quote inside the name is refused here instead of being doubled.
    EXPECT_FALSE(refused.statement.ok());
    EXPECT_FALSE(refused.statement.error.empty());
}

TEST(CompareDialogRules, SchemaAndNameAreSplitAtTheFirstDotAndUpperCased)
{
    wxString owner, name;
    // An assertion rather than an expectation, because the owner and name read next mean nothing
    // after a failure.
    ASSERT_TRUE(SplitSchemaObjectName("scott.emp", owner, name));
    EXPECT_EQ(owner, "SCOTT");
    EXPECT_EQ(name, "EMP");
    // What follows the first dot is the name, further dots included, so hr.a.b gives owner HR and
    // name A.B.
    ASSERT_TRUE(SplitSchemaObjectName("hr.a.b", owner, name));
    EXPECT_EQ(name, "A.B");
    // Both parts are required: no dot, nothing before it and nothing after it are all refused.
    EXPECT_FALSE(SplitSchemaObjectName("emp", owner, name));
    EXPECT_FALSE(SplitSchemaObjectName(".emp", owner, name));
    EXPECT_FALSE(SplitSchemaObjectName("scott.", owner, name));
}

TEST(CompareDialogRules, TheExternalToolGetsAnArgumentList)
{
    // Only the options text is split at spaces, and extra spaces leave no empty entries. The
    // program and the two files remain single arguments, so a space or semicolon in a path has no
    // special meaning.
    EXPECT_EQ(CompareToolArguments("/opt/my tool/meld", "  --diff   -x ", "/tmp/a b.sql",
                                   "/tmp/c;rm -rf x.sql"),
              (std::vector<wxString>{"/opt/my tool/meld", "--diff", "-x", "/tmp/a b.sql",
                                     "/tmp/c;rm -rf x.sql"}));
    // Empty options add no argument at all; an empty one could be taken for a file name by the
    // tool.
    EXPECT_EQ(CompareToolArguments("kdiff3", "", "l", "r"),
              (std::vector<wxString>{"kdiff3", "l", "r"}));
}
