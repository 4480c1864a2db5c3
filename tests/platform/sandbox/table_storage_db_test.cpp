// Segment and LOB storage clauses of CREATE TABLE and ALTER TABLE: the server
// takes them, keeps them and shows them in USER_TABLES, USER_LOBS and
// USER_SEGMENTS as Oracle documents those views, and refuses the values
// Oracle refuses.
#include <gtest/gtest.h>

#include <string>

#include "db_session.h"

namespace {

// Creates and alters tables with segment and LOB storage clauses, then reads the dictionary views
// back to check what was kept. The query below is shared: it takes a table name as :t and returns
// that table's segment attributes as one row, so the expected strings depend on its column order.
// Each test works in a user of its own, and several queries have no table filter, so they hold
// only while that schema contains nothing but the test's own tables. One test covers creation and
// defaults, one ALTER TABLE, and one refused values.
const char* const kTableStorage =
    "SELECT tablespace_name, pct_free, pct_used, ini_trans, max_trans, initial_extent, next_extent, "
    "min_extents, max_extents, pct_increase, freelists, freelist_groups, logging, TRIM(cache), "
    "TRIM(degree), buffer_pool FROM user_tables WHERE table_name = :t";

// Gives nearly every clause a value that differs from the default, so a clause that was parsed but
// dropped would show up. The PLAIN table further down supplies the defaults to compare with.
TEST(SandboxTableStorage, CreateKeepsEverySegmentAndLobClause)
{
    std::string pw = sbtest::FreshUser("VZ_STORAGE");
    sbtest::Session s("VZ_STORAGE", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE docs (id NUMBER(10,2), title VARCHAR2(30) DEFAULT 'x' NOT NULL, doc CLOB, "
           "CONSTRAINT docs_pk PRIMARY KEY (id))\n"
           "TABLESPACE USERS PCTFREE 20 PCTUSED 50 INITRANS 2 MAXTRANS 100\n"
           "STORAGE(INITIAL 64K NEXT 1M MINEXTENTS 1 MAXEXTENTS UNLIMITED PCTINCREASE 0 FREELISTS 2 "
           "FREELIST GROUPS 1 BUFFER_POOL KEEP)\n"
           "NOLOGGING CACHE PARALLEL 4 MONITORING\n"
           "LOB (doc) STORE AS doc_seg (TABLESPACE USERS CHUNK 16384 PCTVERSION 20 CACHE "
           "DISABLE STORAGE IN ROW)");
    // Sizes come back in bytes: 64K is 65536 and 1M is 1048576. MAXEXTENTS UNLIMITED reads as
    // 2147483645, NOLOGGING as NO and CACHE as Y.
    EXPECT_EQ(s.Rows(kTableStorage, {{"t", "DOCS"}}),
              "USERS|20|50|2|100|65536|1048576|1|2147483645|0|2|1|NO|Y|4|KEEP");
    EXPECT_EQ(s.Rows("SELECT column_name, segment_name, tablespace_name, chunk, pctversion, cache, "
                     "in_row FROM user_lobs WHERE table_name = 'DOCS'"),
              "DOC|DOC_SEG|USERS|16384|20|YES|NO");
    // The LOB has a segment of its own under the name given in STORE AS, and the primary key's
    // index is named after its constraint.
    EXPECT_EQ(s.Rows("SELECT segment_type, tablespace_name FROM user_segments WHERE segment_name IN "
                     "('DOCS', 'DOC_SEG', 'DOCS_PK') ORDER BY segment_type"),
              "INDEX|USERS;LOBSEGMENT|USERS;TABLE|USERS");
    // The table works as any other.
    s.Rows("INSERT INTO docs (id, doc) VALUES (15, 'text')");
    EXPECT_EQ(s.Rows("SELECT title, doc FROM docs WHERE id = 15"), "x|text");

    // A table without clauses shows Oracle's defaults.
    s.Rows("CREATE TABLE plain (id NUMBER, body BLOB)");
    EXPECT_EQ(s.Rows(kTableStorage, {{"t", "PLAIN"}}),
              "USERS|10|40|1|255|65536|1048576|1|2147483645|<null>|1|1|YES|N|1|DEFAULT");
    EXPECT_EQ(s.Rows("SELECT chunk, pctversion, cache, in_row, CASE WHEN segment_name LIKE 'SYS_LOB%' THEN 'Y' ELSE 'N' END "
                     "FROM user_lobs WHERE table_name = 'PLAIN'"),
              "8192|10|NO|YES|Y");
}

// Checks after each ALTER both the attributes it names and some it leaves out.
TEST(SandboxTableStorage, AlterChangesOnlyWhatItNamesAndFollowsTheColumns)
{
    std::string pw = sbtest::FreshUser("VZ_STORAGE_ALTER");
    sbtest::Session s("VZ_STORAGE_ALTER", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE \"Order Items\" (id NUMBER, note CLOB) PCTFREE 20 CACHE "
           "LOB (note) STORE AS (PCTVERSION 5)");
    // Storage clauses alone, and mixed with a column change.
    s.Rows("ALTER TABLE \"Order Items\" PCTFREE 30 NOCACHE STORAGE(NEXT 2M) PARALLEL");
    // 2M is 2097152 bytes, and PARALLEL without a number reads as DEFAULT, not as a figure.
    EXPECT_EQ(s.Rows("SELECT pct_free, next_extent, TRIM(cache), TRIM(degree) FROM user_tables WHERE "
                     "table_name = 'Order Items'"),
              "30|2097152|N|DEFAULT");
    s.Rows("ALTER TABLE \"Order Items\" ADD (scan BLOB) LOB (scan) STORE AS scan_seg (CACHE READS) "
           "NOPARALLEL");
    s.Rows("ALTER TABLE \"Order Items\" MODIFY LOB (note) (PCTVERSION 30)");
    // NOTE was stored without a segment name, so it has a generated SYS_LOB one, while SCAN keeps
    // scan_seg. SCAN named no PCTVERSION and shows the default 10; NOTE went from 5 to 30.
    EXPECT_EQ(s.Rows("SELECT column_name, CASE WHEN segment_name LIKE 'SYS_LOB%' THEN 'Y' ELSE 'N' END, pctversion, cache FROM user_lobs "
                     "WHERE table_name = 'Order Items' ORDER BY column_name"),
              "NOTE|Y|30|NO;SCAN|N|10|CACHEREADS");
    // NOPARALLEL sets the degree to 1, but PCTFREE stays at the 30 set by the earlier ALTER.
    EXPECT_EQ(s.Rows("SELECT pct_free, TRIM(degree) FROM user_tables WHERE table_name = 'Order Items'"),
              "30|1");
    // DEFAULT NULL is a default, not a null rule: the column stays NOT NULL.
    // Column clauses may follow one another in one statement.
    s.Rows("CREATE TABLE flags (id NUMBER, flag CHAR(1) DEFAULT 'N' NOT NULL)");
    s.Rows("ALTER TABLE flags ADD (note VARCHAR2(10)) MODIFY (flag DEFAULT NULL, id NOT NULL)");
    EXPECT_EQ(s.Rows("SELECT column_name, nullable FROM user_tab_columns WHERE table_name = 'FLAGS' "
                     "ORDER BY column_id"),
              "ID|N;FLAG|N;NOTE|Y");
    EXPECT_EQ(s.Rows("SELECT nullable FROM user_tab_columns WHERE column_name = 'FLAG'"), "N");
    // The omitted flag column now defaults to NULL, which its NOT NULL rule refuses with
    // ORA-01400.
    EXPECT_EQ(s.Run("INSERT INTO flags (id) VALUES (1)").error.code, 1400);
    // A dropped LOB column takes its storage along.
    s.Rows("ALTER TABLE \"Order Items\" DROP COLUMN note");
    s.Rows("ALTER TABLE \"Order Items\" ADD (note CLOB)");
    // 10 is the default; a 30 here would mean the dropped column's settings had passed to the new
    // one. The note column of FLAGS is a VARCHAR2, so it has no row in USER_LOBS.
    EXPECT_EQ(s.Rows("SELECT pctversion FROM user_lobs WHERE column_name = 'NOTE'"), "10");
}

TEST(SandboxTableStorage, ValuesOracleRefusesAreRefusedAndNothingIsCreated)
{
    std::string pw = sbtest::FreshUser("VZ_STORAGE_BAD");
    sbtest::Session s("VZ_STORAGE_BAD", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    struct Case {
        const char* clauses;
        int code;
    } cases[] = {
        {"TABLESPACE NOSUCH", 959},
        {"PCTFREE 60 PCTUSED 50", 4000},
        {"PCTFREE 100", 2211},
        {"INITRANS 0", 2207},
        {"LOB (b) STORE AS (TABLESPACE NOSUCH)", 959},
    };
    // PCTFREE 60 with PCTUSED 50 adds up to 110, above the allowed 100. The count covers the whole
    // schema, so no table may be created before this loop.
    for (const Case& c : cases) {
        EXPECT_EQ(s.Run(std::string("CREATE TABLE bad (a NUMBER, b CLOB) ") + c.clauses).error.code, c.code)
            << c.clauses;
        EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables"), "0") << c.clauses;
    }
    s.Rows("CREATE TABLE good (a NUMBER)");
    EXPECT_EQ(s.Run("ALTER TABLE good PCTFREE 60 PCTUSED 50").error.code, 4000);
    EXPECT_EQ(s.Run("ALTER TABLE missing PCTFREE 5").error.code, 942);
    // GOOD is the only table, so no filter is needed. PCTFREE still at 10 shows that the refused
    // ALTER changed nothing.
    EXPECT_EQ(s.Rows("SELECT tablespace_name, pct_free FROM user_tables"), "USERS|10");
}

}  // namespace
