// The statements of the collection type, materialized view and materialized
// view log editors and the refresh dialog's block.
#include <gtest/gtest.h>

#include <utility>

#include "objects/collection_sql.h"
#include "objects/mview_sql.h"

namespace {

// Finds a type's place in kScalarTypes by its exact name, or gives -1. The tests pass the result
// on unchecked, so a name used here must be spelled as in the table; catalog spellings are for
// ScalarTypeIndex.
int TypeIndex(const char* name)
{
    for (int i = 0; i < kScalarTypeCount; ++i)
        if (wxString(kScalarTypes[i].name) == name)
            return i;
    return -1;
}

// Whole statements are compared, blanks and line breaks included. A new type gets CREATE TYPE with
// two blanks after it, an existing one CREATE OR REPLACE TYPE with one.
TEST(CollectionStatement, KindsElementsAndOwners)
{
    CollectionDefinition varray;
    varray.name = "T";
    varray.isNew = true;
    varray.varray = true;
    varray.bound = 10;
    varray.typeIndex = TypeIndex("VARCHAR2");
    varray.length = 30;
    EXPECT_EQ(CollectionStatement(varray), "CREATE TYPE  T\nAS VARYING ARRAY (10) OF VARCHAR2(30)");

    CollectionDefinition table;
    table.name = "SCOTT.NUMS";  // another user's: the panel qualifies it
    // varray and isNew keep their default of false, which gives TABLE OF and the OR REPLACE form.
    table.typeIndex = TypeIndex("NUMBER");
    table.length = 10;
    table.scale = 2;
    EXPECT_EQ(CollectionStatement(table), "CREATE OR REPLACE TYPE SCOTT.NUMS\nAS TABLE OF NUMBER(10,2)");

    CollectionDefinition refs;
    refs.name = "ADDRS";
    refs.isNew = true;
    // Takes the element from schema and typeName instead of typeIndex. Both parts are written in
    // quotes, unlike the name of the type itself.
    refs.objectElement = true;
    refs.ref = true;
    refs.schema = "SCOTT";
    refs.typeName = "ADDR_T";
    EXPECT_EQ(CollectionStatement(refs), "CREATE TYPE  ADDRS\nAS TABLE OF REF \"SCOTT\".\"ADDR_T\"");
}

// A size that a type has no place for is ignored: DATE drops both 5 and 3, and TIMESTAMP with 9
// and 3 uses only the scale and gives TIMESTAMP(3). Only the two-part types, such as INTERVAL DAY
// TO SECOND, use both.
TEST(CollectionStatement, EachScalarTypeIsWrittenFromItsOwnTemplate)
{
    // NUMBER with length 0 loses its parentheses altogether, as NUMBER(0) would not be a valid
    // type.
    struct {
        const char* type;
        int length, scale;
        const char* written;
    } cases[] = {
        {"DATE", 5, 3, "DATE"},
        {"VARCHAR2", 30, 4, "VARCHAR2(30)"},
        {"NUMBER", 10, 2, "NUMBER(10,2)"},
        {"NUMBER", 0, 0, "NUMBER"},
        {"FLOAT", 126, 0, "FLOAT(126)"},
        {"TIMESTAMP", 9, 3, "TIMESTAMP(3)"},
        {"TIMESTAMP WITH TIME ZONE", 0, 6, "TIMESTAMP(6) WITH TIME ZONE"},
        {"TIMESTAMP WITH LOCAL TIME ZONE", 0, 2, "TIMESTAMP(2) WITH LOCAL TIME ZONE"},
        {"INTERVAL DAY TO SECOND", 3, 6, "INTERVAL DAY(3) TO SECOND(6)"},
        {"INTERVAL YEAR TO MONTH", 4, 0, "INTERVAL YEAR(4) TO MONTH"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScalarElement(TypeIndex(c.type), c.length, c.scale), c.written) << c.type;
}

TEST(CollectionStatement, LoadedSizesComeBackAsTheyWereWritten)
{
    // The catalog's names, with or without sizes, find their list entry;
    // precision, not length, is the first size of a numeric type.
    struct {
        // For NUMBER the catalog reports a length of 22, its storage size, beside the precision of
        // 10. Taking the length would turn NUMBER(10,2) into NUMBER(22,2).
        const char* catalogName;
        int length, precision, scale;
        const char* written;
    } cases[] = {
        {"NUMBER", 22, 10, 2, "NUMBER(10,2)"},
        {"VARCHAR2", 30, 0, 0, "VARCHAR2(30)"},
        {"TIMESTAMP(6) WITH TIME ZONE", 13, 0, 6, "TIMESTAMP(6) WITH TIME ZONE"},
        {"TIMESTAMP WITH TZ", 13, 0, 3, "TIMESTAMP(3) WITH TIME ZONE"},
        {"TIMESTAMP WITH LOCAL TZ", 11, 0, 0, "TIMESTAMP(0) WITH LOCAL TIME ZONE"},
        {"INTERVAL DAY(2) TO SECOND(6)", 0, 2, 6, "INTERVAL DAY(2) TO SECOND(6)"},
    };
    for (const auto& c : cases) {
        const int index = ScalarTypeIndex(c.catalogName);
        // Stops before an index of -1 reaches the two calls below.
        ASSERT_GE(index, 0) << c.catalogName;
        // The same path as loading and rewriting a type: LoadedLength picks length or precision by
        // type, then ScalarElement fills the template. For INTERVAL DAY(2) TO SECOND(6) it picks
        // the precision 2, and the scale gives the 6.
        EXPECT_EQ(ScalarElement(index, LoadedLength(index, c.length, c.precision), c.scale), c.written)
            << c.catalogName;
    }
    // A user's own type is not in the list, and -1 is how a caller can tell.
    EXPECT_EQ(ScalarTypeIndex("ADDR_T"), -1);
}

// The least a new view needs. Everything else stays at its default, so in each test only the
// fields it sets can change the text.
MatViewDefinition NewView()
{
    MatViewDefinition v;
    v.name = "MV1";
    v.isNew = true;
    v.query = "select * from emp";
    return v;
}

TEST(MatViewStatement, ANewViewWithTheDefaults)
{
    // The empty line before AS is where the rollback segment clause goes when there is one.
    EXPECT_EQ(MatViewStatement(NewView()),
              "CREATE MATERIALIZED VIEW MV1\nBUILD DEFERRED\nREFRESH Force ON DEMAND WITH Primary Key\n\nAS\n"
              "select * from emp");
}

// NEVER REFRESH stands in place of the REFRESH clause, and the refresh method goes with it: no
// WITH Primary Key follows.
TEST(MatViewStatement, NeverRefreshWritesNoRefreshNorWithClause)
{
    MatViewDefinition v = NewView();
    v.mode = MatViewDefinition::NEVER;
    v.queryRewrite = true;
    v.updatable = true;
    v.cache = true;
    // The degree is text, not a number: "4" gives PARALLEL 4, "No" gives NOPARALLEL, and the empty
    // default of a new view writes nothing.
    v.parallel = "4";
    EXPECT_EQ(MatViewStatement(v),
              "CREATE MATERIALIZED VIEW MV1\nCACHE\nPARALLEL 4\nBUILD DEFERRED\nNEVER REFRESH FOR UPDATE \nAS\n"
              "select * from emp");
}

// Covers both twelves: hour 12 stays 12 PM and hour 0 becomes 12 AM. Other hours after noon lose
// 12, so 17 becomes 05, and single digits are padded. The time comes from the two numbers, not
// from the date.
TEST(MatViewStatement, StartWithOnTheTwelveHourClock)
{
    struct {
        int hour, minute;
        const char* time;
    } cases[] = {{12, 30, "12:30 PM"}, {0, 15, "12:15 AM"}, {17, 5, "05:05 PM"}, {11, 59, "11:59 AM"}};
    for (const auto& c : cases)
        EXPECT_EQ(StartWithClause(wxDateTime(5, wxDateTime::Mar, 2011), c.hour, c.minute),
                  wxString::Format("START WITH to_date('05-03-2011 %s','DD-MM-YYYY HH12:MI PM')\n", c.time));
}

TEST(MatViewStatement, AnUnsetStartDateIsToday)
{
    // startDate is left unset, so the clause has to supply the day itself. The minute is unset as
    // well and comes out as 00.
    MatViewDefinition v = NewView();
    v.mode = MatViewDefinition::AUTOMATIC;
    v.hour = 9;
    const wxString sql = MatViewStatement(v);
    const wxString today = wxDateTime::Today().Format("%d-%m-%Y");
    EXPECT_NE(sql.Find("START WITH to_date('" + today + " 09:00 AM'"), wxNOT_FOUND) << sql;
    EXPECT_NE(sql.Find("NEXT \n"), wxNOT_FOUND) << sql;
}

// With isNew false the statement has no BUILD clause and no query. NOCACHE is spelled out, where a
// new view leaves it out.
TEST(MatViewStatement, AlterCarriesTheEditedPartsOnly)
{
    MatViewDefinition v;
    v.name = "APP.SALES_MV";
    v.parallel = "No";
    v.mode = MatViewDefinition::AUTOMATIC;
    v.startDate = wxDateTime(1, wxDateTime::Jan, 2030);
    // Hour 13 is written as 01:00 PM.
    v.hour = 13;
    v.next = "sysdate + 1";
    // Neither this method nor the segment below shows up in the first statement: the method is not
    // written here, and the segment waits for its edited flag.
    v.method = "Complex";
    v.masterSegment = "RBS1";
    EXPECT_EQ(MatViewStatement(v),
              "ALTER MATERIALIZED VIEW  APP.SALES_MV\nNOCACHE\nNOPARALLEL\nREFRESH Force "
              "START WITH to_date('01-01-2030 01:00 PM','DD-MM-YYYY HH12:MI PM')\nNEXT sysdate + 1\n ");
    // The flag, not the name, decides whether the segment is written, so a name that was merely
    // loaded is not sent back.
    v.masterSegmentEdited = true;
    EXPECT_TRUE(MatViewStatement(v).EndsWith(" \nUSING MASTER ROLLBACK SEGMENT \"RBS1\""));
}

TEST(MatViewStatement, RollbackSegmentsAndIndexOfANewView)
{
    MatViewDefinition v = NewView();
    v.localSegment = "RBS2";
    v.masterSegmentEdited = true;
    v.masterSegment = "RBS1";
    v.usingIndex = true;
    // Copied in as it stands, so the text has to bring its own line break.
    v.indexStorage = "TABLESPACE USERS\n";
    v.buildImmediate = true;
    EXPECT_EQ(MatViewStatement(v),
              "CREATE MATERIALIZED VIEW MV1\nBUILD IMMEDIATE\nUSING INDEX\nTABLESPACE USERS\n"
              "REFRESH Force ON DEMAND WITH Primary Key\nUSING LOCAL ROLLBACK SEGMENT \"RBS2\""
              "MASTER ROLLBACK SEGMENT \"RBS1\"\nAS\nselect * from emp");
    // USING opens the clause just once, with the local part first. When only the master segment is
    // given, the local part therefore becomes DEFAULT LOCAL rather than disappearing.
    v.localSegment.clear();
    EXPECT_NE(MatViewStatement(v).Find("WITH Primary Key\nUSING DEFAULT LOCAL ROLLBACK SEGMENT \nMASTER ROLLBACK "
                                       "SEGMENT \"RBS1\"\nAS\n"),
              wxNOT_FOUND);
}

// The block holds only fixed words, one letter and two booleans. Owner, name and segment travel as
// bind values, so the block is the same whatever the view is called.
TEST(RefreshBlock, FillsTheBlockWithTheChoicesAndBindsTheNames)
{
    EXPECT_EQ(RefreshBlock("Complete", false, false),
              "BEGIN\nDBMS_SNAPSHOT.REFRESH(\nlist => :list<CHAR[600],in>,\nmethod => 'C',\n"
              "rollback_seg => :segment<CHAR[300],in>,\npush_deferred_rpc => FALSE,\n"
              "refresh_after_errors => FALSE\n);\nEND;");
    EXPECT_NE(RefreshBlock("Fast", true, true)
                  .Find("method => 'F',\nrollback_seg => :segment<CHAR[300],in>,\npush_deferred_rpc => TRUE,\n"
                        "refresh_after_errors => TRUE"),
              wxNOT_FOUND);
    // The server reads one letter per listed view: a whole word would be
    // its first letter, and "FORCE" a fast refresh.
    const std::pair<const char*, const char*> letters[] = {{"Force", "?"}, {"Complete", "C"}, {"Fast", "F"}};
    // Force goes out as a question mark, the package's own sign for it.
    for (const auto& [type, letter] : letters)
        EXPECT_NE(RefreshBlock(type, false, false).Find(wxString::Format("method => '%s',", letter)), wxNOT_FOUND)
            << type;

    // Names reach the server as values, quoted as identifiers: quotes of
    // either kind inside them change nothing of the block.
    struct Case {
        // Two values are expected, in the order of the block's binds: the list, then the segment.
        // An empty segment stays empty instead of becoming a pair of quotes, and a double quote
        // inside a name is doubled, so A"B is sent as "A""B".
        const char* owner;
        const char* name;
        const char* segment;
        std::vector<wxString> values;
    } cases[] = {
        {"APP", "SALES_MV", "", {"\"APP\".\"SALES_MV\"", ""}},
        {"APP", "SALES_MV", "RBS1", {"\"APP\".\"SALES_MV\"", "\"RBS1\""}},
        {"APP", "O'Brien MV", "", {"\"APP\".\"O'Brien MV\"", ""}},
        {"APP", "A\"B", "R\"S", {"\"APP\".\"A\"\"B\"", "\"R\"\"S\""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefreshValues(c.owner, c.name, c.segment), c.values) << c.name;
}

TEST(MvLogStatement, NewAndAlteredLogs)
{
    // One definition is changed step by step, so each statement differs from the one before only
    // by the fields set in between.
    MvLogDefinition log;
    log.master = "ORDERS";
    log.isNew = true;
    log.logging = true;
    log.primaryKey = true;
    log.columns = {"AMOUNT", "CUSTOMER_ID"};
    log.newValuesClause = true;
    log.including = true;
    EXPECT_EQ(MvLogStatement(log), "CREATE MATERIALIZED VIEW LOG ON ORDERS\nLOGGING\nNOCACHE\n"
                                   "WITH PRIMARY KEY(AMOUNT,CUSTOMER_ID)INCLUDING NEW VALUES\n");
    // Without including, a new log says nothing about new values, though the clause is switched
    // on; the altered log below writes EXCLUDING in the same case.
    log.including = false;
    EXPECT_EQ(MvLogStatement(log), "CREATE MATERIALIZED VIEW LOG ON ORDERS\nLOGGING\nNOCACHE\n"
                                   "WITH PRIMARY KEY(AMOUNT,CUSTOMER_ID)");
    // Without the primary key the column list stands directly after WITH.
    log.primaryKey = false;
    log.columns = {"AMOUNT"};
    log.newValuesClause = false;
    log.parallel = false;
    log.degree = "8";  // ignored while Parallel is off
    EXPECT_EQ(MvLogStatement(log), "CREATE MATERIALIZED VIEW LOG ON ORDERS\nLOGGING\nNOCACHE\nWITH (AMOUNT)");

    // isNew stays false: the statement becomes an ALTER, and the columns follow ADD instead of
    // WITH.
    MvLogDefinition altered;
    altered.master = "SALES.ORDERS";
    altered.logging = true;
    altered.sequence = true;
    altered.columns = {"CUSTOMER_ID"};
    altered.parallel = true;
    // "Default" writes no PARALLEL clause even with parallel on; a number, as in the next step,
    // does.
    altered.degree = "Default";
    EXPECT_EQ(MvLogStatement(altered),
              "ALTER MATERIALIZED VIEW LOG ON SALES.ORDERS\nLOGGING\nNOCACHE\nADD SEQUENCE(CUSTOMER_ID)");
    altered.degree = "4";
    altered.newValuesClause = true;
    EXPECT_EQ(MvLogStatement(altered), "ALTER MATERIALIZED VIEW LOG ON SALES.ORDERS\nPARALLEL 4\nLOGGING\nNOCACHE\n"
                                       "ADD SEQUENCE(CUSTOMER_ID)EXCLUDING NEW VALUES\n");
}

}  // namespace
