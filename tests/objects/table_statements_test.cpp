// The table editor's statements: CREATE of a new table with its comments,
// ALTER of only what changed in a loaded one, names quoted when they are not
// plain, emptied defaults and comments, LOB storage, and the checks made
// before anything is generated.
#include <gtest/gtest.h>

#include "objects/table_statements.h"

namespace {

// Builds descriptions of tables by hand and compares the text generated from them, tabs and line
// breaks included; no database is involved. NewOrders describes a table to create, and
// LoadedOrders turns it into one already in the database by adding an untouched edit row for each
// column. Tests change such an input, then pass it to TableStatements for the statements or to
// CheckTableInput for a message. An edit to a loaded column is written twice: to edits, which
// marks the cell as changed, and to rows, which holds the current value.
TableColumnRow Row(const char* name, const char* type, const char* length = "",
                   const char* scale = "", const char* notNull = "", const char* deflt = "",
                   const char* comment = "")
{
    return {name, type, length, scale, notNull, deflt, comment};
}

// INI_DATA in a cell means it was not edited. That differs from an empty string, which is an edit
// that clears the value.
TableColumnRow Untouched()
{
    TableColumnRow row;
    row.fill(INI_DATA);
    return row;
}

// Status 1 asks for a CREATE. Owner and login user are the same here, so the comment statements
// leave the owner out while the CREATE still names it.
TableStatementInput NewOrders()
{
    TableStatementInput in;
    in.owner = "SALES";
    in.table = "ORDERS";
    in.loginUser = "SALES";
    in.status = 1;
    in.rows = {Row("ID", "NUMBER", "10", "", "1"),
               Row("NOTE", "VARCHAR2", "100", "", "", "", "Free text")};
    return in;
}

// ORDERS as loaded: two columns, nothing edited yet.
TableStatementInput LoadedOrders()
{
    TableStatementInput in = NewOrders();
    in.status = 2;
    // One entry per loaded row, in the same order. A row pushed onto rows afterwards has no entry
    // here and therefore comes out as an ADD.
    in.edits = {Untouched(), Untouched()};
    return in;
}

// Lets a test compare the whole result at once: the number of statements, their order and their
// text.
wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString list;
    for (const char* item : items)
        list.Add(item);
    return list;
}

TEST(TableStatements, NewTableIsOneCreateAndItsComments)
{
    // ID has an empty comment cell and gets no COMMENT statement; the "1" in its not null cell
    // becomes NOT NULL.
    EXPECT_EQ(TableStatements(NewOrders()),
              List({"CREATE TABLE SALES.ORDERS \n(ID\tNUMBER(10) \tNOT NULL,\nNOTE\tVARCHAR2(100) )",
                    "COMMENT ON COLUMN ORDERS.NOTE IS 'Free text'"}));

    // Someone else's table is named with its owner everywhere.
    TableStatementInput other = NewOrders();
    other.loginUser = "SYSTEM";
    other.comment = "It's ours";
    other.commentChanged = true;
    const wxArrayString list = TableStatements(other);
    // Stops the test before the indexing below if a statement is missing: CREATE, column comment,
    // table comment.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], "COMMENT ON COLUMN SALES.ORDERS.NOTE IS 'Free text'");
    EXPECT_EQ(list[2], "COMMENT ON TABLE SALES.ORDERS IS 'It''s ours'");

    // No rows, no CREATE; the table comment still comes.
    TableStatementInput empty = NewOrders();
    empty.rows.clear();
    empty.comment = "later";
    empty.commentChanged = true;
    EXPECT_EQ(TableStatements(empty), List({"COMMENT ON TABLE ORDERS IS 'later'"}));
}

TEST(TableStatements, LoadedTableAltersOnlyWhatChanged)
{
    TableStatementInput in = LoadedOrders();
    EXPECT_TRUE(TableStatements(in).empty()) << "modified but nothing edited";
    in.status = 0;
    // A change is flagged on purpose, so that the empty result comes from status 0 and not from a
    // lack of changes.
    in.cacheChanged = true;
    EXPECT_TRUE(TableStatements(in).empty()) << "an unchanged table has no statements";

    in = LoadedOrders();
    // The type cell stays untouched, yet MODIFY repeats VARCHAR2 from rows, because a new length
    // has to be written together with its type.
    in.rows[1][COL_LENGTH] = in.edits[1][COL_LENGTH] = "200";
    in.rows[1][COL_DEFAULT] = in.edits[1][COL_DEFAULT] = "'none'";
    in.rows.push_back(Row("FLAG", "CHAR", "1"));
    in.cache = in.cacheChanged = true;
    EXPECT_EQ(TableStatements(in),
              List({"ALTER TABLE ORDERS  \nADD(FLAG\tCHAR(1) )\nMODIFY (NOTE\tVARCHAR2(200)\t"
                    "DEFAULT 'none'\t\n)CACHE\n"}));

    // Null rule both ways; a comment alone is no MODIFY.
    in = LoadedOrders();
    // Emptying the cell gives NULL and "1" gives NOT NULL. The type is not repeated, as neither
    // type nor size was edited.
    in.rows[0][COL_NOT_NULL] = in.edits[0][COL_NOT_NULL] = "";
    in.rows[1][COL_NOT_NULL] = in.edits[1][COL_NOT_NULL] = "1";
    EXPECT_EQ(TableStatements(in),
              List({"ALTER TABLE ORDERS  \nMODIFY (ID\tNULL,\nNOTE\tNOT NULL\n)"}));
    in = LoadedOrders();
    in.rows[1][COL_COMMENT] = in.edits[1][COL_COMMENT] = "It's new";
    EXPECT_EQ(TableStatements(in), List({"COMMENT ON COLUMN ORDERS.NOTE IS 'It''s new'"}));
}

TEST(TableStatements, EmptiedDefaultsAndCommentsAreRemovedNotSetToTheWordNull)
{
    TableStatementInput in = LoadedOrders();
    // Oracle has no clause that drops a column default, so an emptied one becomes DEFAULT NULL. A
    // comment is removed by setting it to an empty literal.
    in.rows[1][COL_DEFAULT] = in.edits[1][COL_DEFAULT] = "";
    in.rows[1][COL_COMMENT] = in.edits[1][COL_COMMENT] = "";
    in.comment = "";
    in.commentChanged = true;
    EXPECT_EQ(TableStatements(in),
              List({"ALTER TABLE ORDERS  \nMODIFY (NOTE\tDEFAULT NULL\t\n)",
                    "COMMENT ON COLUMN ORDERS.NOTE IS ''", "COMMENT ON TABLE ORDERS IS ''"}));
}

TEST(TableStatements, NamesThatAreNotPlainUpperCaseAreQuoted)
{
    TableStatementInput in;
    // Owner and login differ in case alone, which is enough to make them different schemas: the
    // owner is written, and in quotes.
    in.owner = "scott";
    in.table = "Order Items";
    in.loginUser = "SCOTT";
    in.status = 2;
    in.rows = {Row("Item Id", "NUMBER", "10"), Row("qty", "NUMBER")};
    in.edits = {Untouched(), Untouched()};
    in.rows[1][COL_DEFAULT] = in.edits[1][COL_DEFAULT] = "1";
    // Quotes inside a name are doubled within the outer ones, so Say "hi" becomes "Say ""hi""".
    in.rows.push_back(Row("Say \"hi\"", "DATE"));
    in.rows[0][COL_COMMENT] = in.edits[0][COL_COMMENT] = "key";
    EXPECT_EQ(TableStatements(in),
              List({"ALTER TABLE \"scott\".\"Order Items\"  \nADD(\"Say \"\"hi\"\"\"\tDATE )"
                    "\nMODIFY (\"qty\"\tDEFAULT 1\t\n)",
                    "COMMENT ON COLUMN \"scott\".\"Order Items\".\"Item Id\" IS 'key'"}));
    // ... which a check refuses before it gets that far.
    EXPECT_NE(CheckTableInput(in), "");
}

TEST(TableStatements, TypedInputIsCheckedFirst)
{
    struct Case {
        const char* newName;
        const char* parallel;
        const char* segment;
        bool ok;
    } cases[] = {
        {"AMOUNT", "8", "", true},       {"amount due", "Default", "SEG", true},
        {"", "8", "", false},            {"A\"B", "8", "", false},
        {"AMOUNT", "8 INSTANCES 2", "", false}, {"AMOUNT", "No", "", true},
        {"AMOUNT", "Yes", "BAD\"SEG", false},
    };
    for (const Case& c : cases) {
        TableStatementInput in = LoadedOrders();
        // The loaded rows are 0 and 1, so the new column is row 2, the number its LOB entry below
        // refers to.
        in.rows.push_back(Row(c.newName, "CLOB"));
        in.parallel = c.parallel;
        in.parallelChanged = true;
        in.lobs = {{2, c.segment, ""}};
        EXPECT_EQ(CheckTableInput(in).empty(), c.ok) << c.newName << " " << c.parallel;
    }
}

TEST(TableStatements, SizesOptionsAndTemporaryTables)
{
    // A scale of 0 or -1 is left out, and NUMBER without a length drops its scale too. VARCHAR2
    // keeps even a length of 0, while DATE ignores both numbers.
    struct Spec {
        const char* type;
        int length, scale;
        const char* out;
    } specs[] = {{"NUMBER", 10, 0, "NUMBER(10)"}, {"NUMBER", 10, 2, "NUMBER(10,2)"},
                 {"NUMBER", 0, 2, "NUMBER"},      {"VARCHAR2", 0, 0, "VARCHAR2(0)"},
                 {"DATE", 7, 3, "DATE"},          {"RAW", 16, 0, "RAW(16)"},
                 {"FLOAT", 126, -1, "FLOAT(126)"}};
    for (const Spec& s : specs)
        EXPECT_EQ(ColumnSpec(s.type, s.length, s.scale), s.out);

    // The options follow a fixed order whatever order they are set in: cache, monitoring,
    // parallel, then the storage text as given.
    TableStatementInput in = LoadedOrders();
    in.parallel = "8";
    in.parallelChanged = true;
    in.monitoring = in.monitoringChanged = true;
    in.cacheChanged = true;
    in.storageSql = "PCTFREE 20\n";
    EXPECT_EQ(TableStatements(in),
              List({"ALTER TABLE ORDERS  NOCACHE\nMONITORING\nPARALLEL 8\nPCTFREE 20\n"}));
    // parallelChanged is still true, but "Default" yields no clause, and an ALTER with nothing in
    // it is not sent.
    in.parallel = "Default";
    in.cacheChanged = in.monitoringChanged = false;
    in.storageSql.clear();
    EXPECT_TRUE(TableStatements(in).empty());

    TableStatementInput temp = NewOrders();
    // Leaves ID alone, the column without a comment.
    temp.rows.pop_back();
    // 1 empties the table at commit, 2 keeps its rows until the session ends.
    temp.temporary = 1;
    EXPECT_EQ(TableStatements(temp)[0],
              "CREATE GLOBAL TEMPORARY TABLE SALES.ORDERS \n(ID\tNUMBER(10) \tNOT NULL)"
              " ON COMMIT DELETE ROWS");
    temp.temporary = 2;
    EXPECT_TRUE(TableStatements(temp)[0].EndsWith(") ON COMMIT PRESERVE ROWS"));
}

TEST(TableStatements, LobStorageInRowOrderAndOnlyWhenSomethingWasSet)
{
    TableStatementInput in = NewOrders();
    in.rows = {Row("ID", "NUMBER"), Row("DOC", "CLOB"), Row("PIC", "BLOB"), Row("RAW_DOC", "CLOB")};
    in.storageSql = "TABLESPACE USERS\n";
    // Each entry starts with the row number of its column, counted from 0. PIC (2) has neither
    // segment nor options and gets no LOB clause; DOC has options alone, so STORE AS stands
    // without a name.
    in.lobs = {{1, "", "CHUNK 8192\n"}, {2, "", ""}, {3, "Raw Seg", "CACHE\n"}};
    EXPECT_EQ(TableStatements(in)[0],
              "CREATE TABLE SALES.ORDERS \n(ID\tNUMBER ,\nDOC\tCLOB ,\nPIC\tBLOB ,\nRAW_DOC\tCLOB )"
              "TABLESPACE USERS\nLOB (DOC) STORE AS \n(CHUNK 8192\n)\n"
              "LOB (RAW_DOC) STORE AS \"Raw Seg\"\n(CACHE\n)\n");

    // A loaded table: a new LOB column's storage follows its ADD, a loaded
    // one's changes are a MODIFY LOB of their own.
    TableStatementInput loaded = LoadedOrders();
    // Set in rows and not in edits, so NOTE counts as having been loaded as a CLOB and no MODIFY
    // of its type appears.
    loaded.rows[1][COL_TYPE] = "CLOB";
    loaded.rows.push_back(Row("SCAN", "BLOB"));
    loaded.lobs = {{1, "", "PCTVERSION 20\n"}, {2, "SCAN_SEG", ""}};
    EXPECT_EQ(TableStatements(loaded),
              List({"ALTER TABLE ORDERS  \nADD(SCAN\tBLOB )\nLOB (SCAN) STORE AS SCAN_SEG\n",
                    "ALTER TABLE ORDERS MODIFY LOB (NOTE) (PCTVERSION 20\n)"}));
}

}  // namespace
