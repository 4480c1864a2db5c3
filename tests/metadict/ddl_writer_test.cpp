/*
 * Checks the DDL text that the dictionary's descriptions write for themselves. Each test fills a
 * Dictionary by hand through its Create calls and public fields, renders an object with Written()
 * under a chosen WriteSettings, and mostly compares the whole result, blanks and line ends
 * included. Tables, clusters and foreign keys refer to other entries by name, so those entries
 * must be in the same dictionary before the object is written. A name that can't be resolved shows
 * up as an exception from the write, not from the setup.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "metadict/dictionary.h"
#include "metadict/text_output.h"
#include "metadict/write_settings.h"

namespace {

using namespace OraMetaDict;

// A small schema: user SCOTT (default tablespace USERS) with the tablespaces
// USERS, TOOLS and INDX, all with the same default extents.
class DdlWriterTest : public ::testing::Test {
protected:
    // These values are the baseline for the storage tests. With m_nStorage at 1, a segment in
    // USERS gets no TABLESPACE clause because USERS is SCOTT's default, while one in TOOLS or INDX
    // does.
    DdlWriterTest()
    {
        d.CreateUser("SCOTT").m_strDefTablespace = "USERS";
        for (const char* name : {"USERS", "TOOLS", "INDX"}) {
            Tablespace& ts = d.CreateTablespace(name);
            ts.m_strTablespaceName = name;
            // Must stay equal to the extents set in Defaults(). The expected texts hold no extent
            // clauses, which fits segments that agree with their tablespace.
            ts.m_nInitialExtent = ts.m_nNextExtent = 64 * 1024;
            ts.m_nMinExtents = 1;
            ts.m_nMaxExtents = 2147483645;
        }
    }

    // Default physical attributes in `tablespace`.
    static void Defaults(StorageExt& segment, const char* tablespace, int iniTrans = 1)
    {
        segment.m_strTablespaceName = tablespace;
        segment.m_nInitialExtent = segment.m_nNextExtent = 64 * 1024;
        segment.m_nMinExtents = 1;
        segment.m_nMaxExtents = 2147483645;
        segment.m_nPctFree = 10;
        segment.m_nPctUsed = 40;
        // The one physical attribute that callers vary: tables keep 1, while indexes and clusters
        // pass 2. None of the expected texts mentions it.
        segment.m_nIniTrans = iniTrans;
        segment.m_nMaxTrans = 255;
        segment.m_nFreeLists = segment.m_nFreeListGroups = 1;
        segment.m_bLogging = true;
    }

    // Appends a column. The key is the map's size before the insertion, so call order becomes
    // column order with keys from 0: EMPNO gets 0, ENAME 1, HIREDATE 2.
    static void AddColumn(Table& t, const char* name, const char* type, int length, int precision,
                          int scale, bool nullable, const char* def = "", const char* comment = "")
    {
        boost::shared_ptr<TabColumn> c(new TabColumn);
        c->m_strColumnName = name;
        c->m_strDataType = type;
        c->m_nDataLength = length;
        // Precision and scale of -1 stand for "not given": 4 and 0 are written as NUMBER(4,0), 4
        // and -1 as NUMBER(4), and -1 and -1 as plain NUMBER.
        c->m_nDataPrecision = precision;
        c->m_nDataScale = scale;
        c->m_bNullable = nullable;
        c->m_strDataDefault = def;
        c->m_strComments = comment;
        const int key = static_cast<int>(t.m_mapColumns.size());
        t.m_mapColumns[key] = c;
    }

    // Creates the constraint in the dictionary under the table's owner and links it to the table.
    // The reference returned is the stored entry, so a test can go on setting fields such as
    // m_bGenerated on it.
    Constraint& AddConstraint(Table& t, const char* name, const char* type,
                              std::vector<const char*> columns, const char* condition = "")
    {
        Constraint& c = d.CreateConstraint(t.m_strOwner.utf8_str(), name);
        c.m_strTableName = t.m_strName;
        c.m_strType = type;
        c.m_strStatus = "ENABLED";
        c.m_strSearchCondition = condition;
        for (size_t i = 0; i < columns.size(); ++i)
            c.m_mapColumns[i] = columns[i];
        // The table holds just the bare constraint name, without the owner. m_setIndexes differs:
        // its entries have the form OWNER.NAME.
        t.m_setConstraints.insert(name);
        return c;
    }

    // Creates the index in the dictionary but does not link it to its table or cluster. A test
    // that wants it written along with its parent must also insert OWNER.NAME into the parent's
    // m_setIndexes.
    Index& AddIndex(const char* owner, const char* name, const char* tableOwner,
                    const char* table, std::vector<const char*> columns, bool unique)
    {
        Index& index = d.CreateIndex(owner, name);
        index.m_strTableOwner = tableOwner;
        index.m_strTableName = table;
        index.m_bUnique = unique;
        for (size_t i = 0; i < columns.size(); ++i)
            index.m_mapColumns[i] = columns[i];
        Defaults(index, "USERS", 2);
        // Has to follow Defaults(), which sets 40 here. PCTUSED does not apply to Oracle indexes,
        // so the value is marked as not given.
        index.m_nPctUsed = -1;
        return index;
    }

    // Renders any description that has Write(out, settings) and returns the text. Each call uses a
    // new buffer, so the result holds the output of one write alone.
    template <class Object>
    static std::string Written(const Object& object, const WriteSettings& s)
    {
        TextOutputInMEM out;
        object.Write(out, s);
        // The buffer may be null when nothing was written, which becomes an empty string. The
        // length comes from GetPosition(), so the text needs no terminator.
        return out.GetBuffer() ? std::string(out.GetBuffer(), out.GetPosition()) : "";
    }

    // Google Test builds a new fixture object for each test, so entries made in one test never
    // reach another.
    Dictionary d;
};

TEST_F(DdlWriterTest, SequenceOfTheExample)
{
    Sequence& seq = d.CreateSequence("SCOTT", "SEQ1");
    seq.m_strMinValue = "1";
    seq.m_strMaxValue = "999";
    seq.m_strIncrementBy = "1";
    seq.m_strCacheSize = "20";
    // Set but absent from the expected text, because START WITH is written on request through
    // m_bSequenceStart, which is off here.
    seq.m_strLastNumber = "41";
    EXPECT_EQ(Written(seq, WriteSettings()),
              "CREATE\n"
              "SEQUENCE seq1\n"
              "  MINVALUE 1\n"
              "  MAXVALUE 999\n"
              "  INCREMENT BY 1\n"
              "  NOCYCLE\n"
              "  NOORDER\n"
              "  CACHE 20\n"
              "/\n"
              "\n");
}

// Sequence limits are kept as text because Oracle's go beyond built-in integers: a 28-digit
// maximum doesn't fit in 64 bits, which end at 20 digits.
TEST_F(DdlWriterTest, SequenceWithTheDefaultMaxValueKeepsAll28Digits)
{
    Sequence& seq = d.CreateSequence("SCOTT", "ORDER_SEQ");
    seq.m_strMinValue = "1";
    seq.m_strMaxValue = "9999999999999999999999999999";
    seq.m_strIncrementBy = "1";
    // A cache size of "0" is written as NOCACHE.
    seq.m_strCacheSize = "0";
    seq.m_strLastNumber = "12345678901234567890";
    seq.m_bCycleFlag = seq.m_bOrderFlag = true;
    WriteSettings s;
    s.m_bHeaderOnOneLine = s.m_bOwnerPrefix = s.m_bSequenceStart = true;
    EXPECT_EQ(Written(seq, s),
              "CREATE SEQUENCE scott.order_seq\n"
              "  MINVALUE 1\n"
              "  MAXVALUE 9999999999999999999999999999\n"
              "  INCREMENT BY 1\n"
              "  START WITH 12345678901234567890\n"
              "  CYCLE\n"
              "  ORDER\n"
              "  NOCACHE\n"
              "/\n"
              "\n");
    // The zero test compares text, not value: "00" is not "0", so it is written unchanged as CACHE
    // 00.
    seq.m_strCacheSize = "00";
    EXPECT_NE(Written(seq, s).find("\n  CACHE 00\n"), std::string::npos);
}

TEST_F(DdlWriterTest, TableWithStorageAndComments)
{
    Table& t = d.CreateTable("SCOTT", "EMP");
    t.m_strComments = "Employees";
    AddColumn(t, "EMPNO", "NUMBER", 22, 4, 0, false, "", "Employee number");
    // The apostrophe tests both ways a comment is written. It stays single in the remark after
    // "--" and is doubled inside the quoted literal of COMMENT ON.
    AddColumn(t, "ENAME", "VARCHAR2", 10, 0, 0, true, "", "Name, as it's spelled");
    // Last column and without a comment, so its line ends with neither comma nor remark, and no
    // COMMENT ON statement is written for it.
    AddColumn(t, "HIREDATE", "DATE", 7, 0, 0, true, "SYSDATE");
    Defaults(t, "TOOLS");
    t.m_bLogging = false;
    t.m_bCache = true;

    WriteSettings s;
    s.m_bTableDefinition = s.m_bComments = s.m_bColumnComments = true;
    // At 1, just the attributes that differ from the defaults appear. TOOLS is not SCOTT's default
    // tablespace, so TABLESPACE is written, while PCTFREE 10 and the extents are left out.
    s.m_nStorage = 1;
    EXPECT_EQ(Written(t, s),
              "CREATE\n"
              "TABLE emp ( -- Employees\n"
              "  empno    NUMBER(4,0)  NOT NULL,            -- Employee number\n"
              "  ename    VARCHAR2(10),                     -- Name, as it's spelled\n"
              "  hiredate DATE         DEFAULT SYSDATE\n"
              ")\n"
              "  TABLESPACE tools\n"
              "  NOLOGGING\n"
              "  CACHE\n"
              "/\n"
              "\n"
              "COMMENT ON TABLE emp IS 'Employees';\n"
              "\n"
              "COMMENT ON COLUMN emp.empno IS 'Employee number';\n"
              "COMMENT ON COLUMN emp.ename IS 'Name, as it''s spelled';\n"
              "\n");

    // On one line the head carries no remark; remarks start at the column asked for.
    s.m_bHeaderOnOneLine = s.m_bOwnerPrefix = true;
    // Switches off the COMMENT ON statements alone. The remarks beside the columns depend on
    // m_bColumnComments and remain.
    s.m_bComments = false;
    s.m_nCommentColumn = 50;
    EXPECT_EQ(Written(t, s),
              "CREATE TABLE scott.emp (\n"
              "  empno    NUMBER(4,0)  NOT NULL,                   -- Employee number\n"
              "  ename    VARCHAR2(10),                            -- Name, as it's spelled\n"
              "  hiredate DATE         DEFAULT SYSDATE\n"
              ")\n"
              "  TABLESPACE tools\n"
              "  NOLOGGING\n"
              "  CACHE\n"
              "/\n"
              "\n");
}

// Names and types are padded to the longest in the table. Here ENAME sets 5 characters and
// VARCHAR2(10) sets 12, so "id" gets four blanks and "DATE" nine, one of them the separator. A
// line with nothing after its type is not padded.
TEST_F(DdlWriterTest, ColumnLinesAlignNamesAndTypes)
{
    Table& t = d.CreateTable("SCOTT", "T");
    AddColumn(t, "ID", "DATE", 7, 0, 0, false);
    AddColumn(t, "ENAME", "VARCHAR2", 10, 0, 0, true);
    Defaults(t, "USERS");
    WriteSettings s;
    s.m_bTableDefinition = true;
    EXPECT_EQ(Written(t, s),
              "CREATE\n"
              "TABLE t (\n"
              "  id    DATE         NOT NULL,\n"
              "  ename VARCHAR2(10)\n"
              ")\n"
              "/\n"
              "\n");
    // Nothing is written unless asked for.
    EXPECT_EQ(Written(t, WriteSettings()), "");
}

TEST_F(DdlWriterTest, IndexOrganizedTable)
{
    Table& t = d.CreateTable("SCOTT", "COUNTRIES");
    // Type 2 makes the table index-organized; the temporary table further down uses 1.
    t.m_nTableType = 2;
    AddColumn(t, "COUNTRY_ID", "CHAR", 2, 0, 0, false);
    AddColumn(t, "NAME", "VARCHAR2", 40, 0, 0, true);
    AddConstraint(t, "COUNTRY_PK", "P", {"COUNTRY_ID"});
    // This generated check repeats what the column line already says with NOT NULL, so the
    // expected text has no CHECK for it.
    AddConstraint(t, "SYS_C0042", "C", {"COUNTRY_ID"}, "\"COUNTRY_ID\" IS NOT NULL")
        .m_bGenerated = true;
    // The rows of an index-organized table live in its primary key index, so the TABLESPACE under
    // ORGANIZATION INDEX comes from this index. The table itself gets no physical attributes in
    // this test.
    Defaults(AddIndex("SCOTT", "COUNTRY_PK", "SCOTT", "COUNTRIES", {"COUNTRY_ID"}, true), "INDX",
             2);
    Defaults(t.m_IOTOverflow, "USERS");
    // The overflow segment sits in the default tablespace, so this change from 10 to 20 is the one
    // difference left to write under OVERFLOW.
    t.m_IOTOverflow.m_nPctFree = 20;
    // Counts columns from 1, unlike the map keys: 2 means NAME, which AddColumn() stored under key
    // 1.
    t.m_nIOTIncludeColumn = 2;

    WriteSettings s;
    s.m_bTableDefinition = s.m_bHeaderOnOneLine = s.m_bConstraints = true;
    s.m_nStorage = 1;
    EXPECT_EQ(Written(t, s),
              "CREATE TABLE countries (\n"
              "  country_id CHAR(2)      NOT NULL,\n"
              "  name       VARCHAR2(40),\n"
              "  CONSTRAINT country_pk PRIMARY KEY (\n"
              "    country_id\n"
              "  )\n"
              ")\n"
              "  ORGANIZATION INDEX INCLUDING name\n"
              "    TABLESPACE indx\n"
              "  OVERFLOW \n"
              "    PCTFREE   20\n"
              "\n"
              "/\n"
              "\n");

    // Zero means no INCLUDING column. The text searched for runs from ORGANIZATION INDEX straight
    // to the slash, so the storage and OVERFLOW lines are gone too.
    t.m_nIOTIncludeColumn = 0;
    const std::string noInclude = Written(t, s);
    EXPECT_NE(noInclude.find(")\n  ORGANIZATION INDEX\n/\n"), std::string::npos) << noInclude;

    // The table has two columns, so position 3 names none of them and the write must throw rather
    // than leave the clause out.
    t.m_nIOTIncludeColumn = 3;
    EXPECT_THROW(Written(t, s), std::exception);
}

TEST_F(DdlWriterTest, TemporaryAndClusteredTables)
{
    Table& t = d.CreateTable("SCOTT", "TMP");
    t.m_nTableType = 1;
    // Duration 2 gives ON COMMIT PRESERVE ROWS. Zero, tried below, is refused for a temporary
    // table.
    t.m_nDuration = 2;
    AddColumn(t, "ID", "NUMBER", 22, -1, -1, true);
    // Puts the table outside the default tablespace on purpose: even with m_nStorage at 2, a
    // temporary table must be written without storage clauses.
    Defaults(t, "TOOLS");
    WriteSettings s;
    s.m_bTableDefinition = s.m_bHeaderOnOneLine = true;
    s.m_nStorage = 2;
    EXPECT_EQ(Written(t, s),
              "CREATE GLOBAL TEMPORARY TABLE tmp (\n"
              "  id NUMBER\n"
              ")\n"
              "  ON COMMIT PRESERVE ROWS\n"
              "/\n"
              "\n");
    t.m_nDuration = 0;
    EXPECT_THROW(Written(t, s), std::exception);

    Table& e = d.CreateTable("SCOTT", "EMP");
    AddColumn(e, "EMPNO", "NUMBER", 22, 4, -1, false);
    AddColumn(e, "DEPTNO", "NUMBER", 22, 2, -1, true);
    // A clustered table takes its space from the cluster, so the CLUSTER clause stands where the
    // storage clauses would, and the test sets no physical attributes.
    e.m_strClusterName = "EMP_DEPT";
    e.m_mapClusterColumns[0] = "DEPTNO";
    EXPECT_EQ(Written(e, s),
              "CREATE TABLE emp (\n"
              "  empno  NUMBER(4) NOT NULL,\n"
              "  deptno NUMBER(2)\n"
              ")\n"
              "  CLUSTER emp_dept (\n"
              "    deptno\n"
              "  )\n"
              "/\n"
              "\n");
}

// A foreign key stores just the owner and name of the key it refers to. The referenced table and
// its columns are looked up in the dictionary during the write, which is why PK_DEPT must exist.
TEST_F(DdlWriterTest, ForeignKeyOfTheExample)
{
    Table& dept = d.CreateTable("SCOTT", "DEPT");
    AddConstraint(dept, "PK_DEPT", "P", {"DEPTNO"});
    Table& emp = d.CreateTable("SCOTT", "EMP");
    Constraint& fk = AddConstraint(emp, "FK_DEPT", "R", {"DEPTNO"});
    fk.m_strROwner = "SCOTT";
    fk.m_strRConstraintName = "PK_DEPT";
    fk.m_strDeleteRule = "CASCADE";
    EXPECT_EQ(Written(fk, WriteSettings()),
              "ALTER TABLE emp\n"
              "  ADD CONSTRAINT fk_dept FOREIGN KEY (\n"
              "    deptno\n"
              "  ) REFERENCES dept (\n"
              "    deptno\n"
              "  ) ON DELETE CASCADE\n"
              "/\n"
              "\n");

    // Another owner's table is named with its owner; a missing key is an error.
    Table& other = d.CreateTable("HR", "DEPT");
    // Same table and constraint names as under SCOTT, so the "hr." prefix can come from nothing
    // but the changed owner. m_bOwnerPrefix is off in these settings.
    AddConstraint(other, "PK_DEPT", "P", {"DEPTNO"});
    fk.m_strROwner = "HR";
    // NO ACTION is Oracle's default behaviour, so no ON DELETE clause is written for it.
    fk.m_strDeleteRule = "NO ACTION";
    fk.m_strStatus = "DISABLED";
    fk.m_bDeferrable = fk.m_bDeferred = true;
    EXPECT_EQ(Written(fk, WriteSettings()),
              "ALTER TABLE emp\n"
              "  ADD CONSTRAINT fk_dept FOREIGN KEY (\n"
              "    deptno\n"
              "  ) REFERENCES hr.dept (\n"
              "    deptno\n"
              "  )\n"
              "  DISABLE\n"
              "  INITIALLY DEFERRED DEFERRABLE\n"
              "/\n"
              "\n");
    // Assigning an unknown name is accepted; the lookup during the write is what raises XNotFound.
    fk.m_strRConstraintName = "NO_SUCH_KEY";
    EXPECT_THROW(Written(fk, WriteSettings()), XNotFound);
}

TEST_F(DdlWriterTest, KeyIndexGoesInUsingIndexOrItsOwnStatement)
{
    Table& t = d.CreateTable("SCOTT", "EMP");
    AddColumn(t, "EMPNO", "NUMBER", 22, 4, -1, false);
    Defaults(t, "USERS");
    AddConstraint(t, "EMP_PK", "P", {"EMPNO"});
    // Carries the constraint's name, which ties the two together: its storage is written in the
    // USING INDEX clause of the constraint.
    Index& pk = AddIndex("SCOTT", "EMP_PK", "SCOTT", "EMP", {"EMPNO"}, true);
    pk.m_strTablespaceName = "INDX";
    t.m_setIndexes.insert("SCOTT.EMP_PK");

    WriteSettings s;
    s.m_bIndexes = s.m_bConstraints = true;
    s.m_nStorage = 1;
    EXPECT_EQ(Written(t, s),
              "ALTER TABLE emp\n"
              "  ADD CONSTRAINT emp_pk PRIMARY KEY (\n"
              "    empno\n"
              "  )\n"
              "  USING INDEX\n"
              "    TABLESPACE indx\n"
              "/\n"
              "\n");

    // Now the index gets its own CREATE statement, placed before the ALTER TABLE so that it exists
    // when the constraint is added. The constraint then has no USING INDEX clause.
    s.m_bConstraintIndexes = true;
    EXPECT_EQ(Written(t, s),
              "CREATE UNIQUE INDEX emp_pk\n"
              "  ON emp (\n"
              "    empno\n"
              "  )\n"
              "  TABLESPACE indx\n"
              "/\n"
              "\n"
              "ALTER TABLE emp\n"
              "  ADD CONSTRAINT emp_pk PRIMARY KEY (\n"
              "    empno\n"
              "  )\n"
              "/\n"
              "\n");

    // An index of no constraint is always written; one of the table's keys missing
    // from the dictionary is an error.
    s.m_bConstraintIndexes = false;
    // With both switches off EMP_PK is still in m_setIndexes but disappears from the output, since
    // it belongs to a constraint. EMP_NAME belongs to none and is the one statement left.
    s.m_bConstraints = false;
    AddIndex("SCOTT", "EMP_NAME", "SCOTT", "EMP", {"ENAME"}, false);
    t.m_setIndexes.insert("SCOTT.EMP_NAME");
    EXPECT_EQ(Written(t, s),
              "CREATE INDEX emp_name\n"
              "  ON emp (\n"
              "    ename\n"
              "  )\n"
              "/\n"
              "\n");
    t.m_setIndexes.insert("SCOTT.GONE");
    EXPECT_THROW(Written(t, s), XNotFound);
}

// The entries are made out of order so that the sorting shows. SYS_C2 and SYS_C9 must come before
// A_FIRST_BY_NAME although their names sort after it, and the unique key follows the checks.
TEST_F(DdlWriterTest, ConstraintsComeByTypeSystemNamedFirstWithoutNotNullChecks)
{
    Table& t = d.CreateTable("SCOTT", "T");
    AddConstraint(t, "CK_Z", "C", {"B"}, "B < 9");
    AddConstraint(t, "A_FIRST_BY_NAME", "C", {"A"}, "A < 9");
    AddConstraint(t, "SYS_C2", "C", {"A"}, "A > 0").m_bGenerated = true;
    AddConstraint(t, "SYS_C9", "C", {"B"}, "B > 0").m_bGenerated = true;
    // A generated check of this form is left out even though this table has no column line to
    // carry the NOT NULL.
    AddConstraint(t, "SYS_C1", "C", {"A"}, "A IS NOT NULL").m_bGenerated = true;
    AddConstraint(t, "T_UK", "U", {"B"});
    WriteSettings s;
    s.m_bConstraints = true;
    const std::string text = Written(t, s);
    const size_t a0 = text.find("A > 0"), b0 = text.find("B > 0"),
                 named = text.find("a_first_by_name"), z = text.find("ck_z"),
                 uk = text.find("t_uk");
    // Only uk needs this check. npos is the largest size_t, so a missing earlier text breaks one
    // of the comparisons below, whereas a missing uk would satisfy "z < uk".
    ASSERT_NE(uk, std::string::npos) << text;
    EXPECT_TRUE(a0 < b0 && b0 < named && named < z && z < uk) << text;
    EXPECT_EQ(text.find("IS NOT NULL"), std::string::npos);
    // A generated name is not written: the statement says ADD CHECK without CONSTRAINT and a name,
    // leaving the database to choose a new one.
    EXPECT_NE(text.find("ALTER TABLE t\n  ADD CHECK (\n    A > 0\n  )\n/\n\n"), std::string::npos)
        << text;
}

TEST_F(DdlWriterTest, IndexKindsAndCompression)
{
    Index& ix = AddIndex("SCOTT", "EMP_IX", "SCOTT", "EMP", {"ENAME", "JOB", "SAL"}, true);
    ix.m_bCompress = true;
    // Oracle's default prefix is all columns but the last for a unique index and all columns for
    // others. So 2 of 3 is written as plain COMPRESS here, 1 needs its number, and 3 is the
    // default once the index is no longer unique.
    ix.m_nCompressionPrefixLength = 2;
    EXPECT_EQ(Written(ix, WriteSettings()),
              "CREATE UNIQUE INDEX emp_ix\n"
              "  ON emp (\n"
              "    ename,\n"
              "    job,\n"
              "    sal\n"
              "  )\n"
              "  COMPRESS\n"
              "/\n"
              "\n");
    ix.m_nCompressionPrefixLength = 1;
    EXPECT_NE(Written(ix, WriteSettings()).find("\n  COMPRESS 1\n"), std::string::npos);
    ix.m_bUnique = false;
    ix.m_nCompressionPrefixLength = 3;
    EXPECT_NE(Written(ix, WriteSettings()).find("\n  COMPRESS\n"), std::string::npos);

    // An index whose owner differs from the table's is named with its owner even without
    // m_bOwnerPrefix. The expression of this function-based index keeps its case and quotes, while
    // plain column names are lower-cased.
    Index& fn = AddIndex("HR", "EMP_UPPER", "SCOTT", "EMP", {"UPPER(\"ENAME\")"}, false);
    fn.m_nType = 3;
    fn.m_bReverse = true;
    EXPECT_EQ(Written(fn, WriteSettings()),
              "CREATE INDEX hr.emp_upper\n"
              "  ON emp (\n"
              "    UPPER(\"ENAME\")\n"
              "  )\n"
              "  REVERSE\n"
              "/\n"
              "\n");

    // Marked unique as well, to show that type 1 wins: the statement starts with CREATE BITMAP
    // INDEX, without UNIQUE. Calling rfind with position 0 tests just the start of the text.
    Index& bm = AddIndex("SCOTT", "EMP_BM", "SCOTT", "EMP", {"JOB"}, true);
    bm.m_nType = 1;
    EXPECT_EQ(Written(bm, WriteSettings()).rfind("CREATE BITMAP INDEX emp_bm\n", 0), 0u);

    Index& dom = AddIndex("SCOTT", "EMP_TEXT", "SCOTT", "EMP", {"NOTES"}, false);
    dom.m_nType = 5;
    dom.m_strIndexTypeOwner = "CTXSYS";
    dom.m_strIndexTypeName = "CONTEXT";
    dom.m_strParameters = "sync (on commit)";
    EXPECT_EQ(Written(dom, WriteSettings()),
              "CREATE INDEX emp_text\n"
              "  ON emp (\n"
              "    notes\n"
              "  )\n"
              "  INDEXTYPE IS ctxsys.context\n"
              "    PARAMETERS('sync (on commit)')\n"
              "/\n"
              "\n");
}

TEST_F(DdlWriterTest, ClusterWithItsIndex)
{
    Cluster& c = d.CreateCluster("SCOTT", "EMP_DEPT");
    boost::shared_ptr<Column> key(new Column);
    key->m_strColumnName = "DEPTNO";
    key->m_strDataType = "NUMBER";
    key->m_nDataPrecision = 2;
    key->m_nDataScale = -1;
    c.m_mapColumns[1] = key;
    c.m_strSize = "512";
    Defaults(c, "USERS", 2);
    c.m_bLogging = false;  // clusters carry no logging clause
    // A cluster index has no column list of its own, and its table name holds the cluster's name.
    // Type 2 turns that into ON CLUSTER.
    Index& ix = AddIndex("SCOTT", "EMP_DEPT_IX", "SCOTT", "EMP_DEPT", {}, false);
    ix.m_nType = 2;
    c.m_setIndexes.insert("SCOTT.EMP_DEPT_IX");
    WriteSettings s;
    s.m_nStorage = 1;
    EXPECT_EQ(Written(c, s),
              "CREATE\n"
              "CLUSTER emp_dept (\n"
              "  deptno NUMBER(2)\n"
              ")\n"
              "  SIZE 512\n"
              "/\n"
              "\n"
              "CREATE INDEX emp_dept_ix\n"
              "  ON CLUSTER emp_dept\n"
              "/\n"
              "\n");

    // Hash clusters have no cluster index. Were the entry left in the set, its CREATE INDEX would
    // be looked for in the output as well.
    c.m_setIndexes.clear();
    c.m_bIsHash = true;
    c.m_strHashKeys = "100";
    c.m_strHashExpression = "deptno";
    c.m_bCache = true;
    s.m_bHeaderOnOneLine = true;
    EXPECT_EQ(Written(c, s),
              "CREATE CLUSTER emp_dept (\n"
              "  deptno NUMBER(2)\n"
              ")\n"
              "  SIZE 512\n"
              "  HASHKEYS 100\n"
              "  HASH IS deptno\n"
              "  CACHE\n"
              "/\n"
              "\n");
}

TEST_F(DdlWriterTest, StoredCodeIsReplacedUnderItsDescribedName)
{
    Package& p = d.CreatePackage("SCOTT", "EMP_API");
    p.m_strType = "PACKAGE";
    // The head of the source is rebuilt from the description, so "package Emp_Api" becomes
    // "PACKAGE scott.emp_api", while the rest keeps its case and layout. Blank space at the end is
    // trimmed before the slash.
    p.m_strText = "package Emp_Api as\n  procedure hire;\nend;\n  \n";
    WriteSettings s;
    s.m_bHeaderOnOneLine = s.m_bOwnerPrefix = true;
    EXPECT_EQ(Written(p, s),
              "CREATE OR REPLACE PACKAGE scott.emp_api as\n"
              "  procedure hire;\n"
              "end;\n"
              "/\n"
              "\n");

    PackageBody& b = d.CreatePackageBody("SCOTT", "EMP_API");
    b.m_strType = "PACKAGE BODY";
    // Two blanks between the keywords are still recognised and come out as one. The source has no
    // final line break, so one is added to put the slash on its own line.
    b.m_strText = "PACKAGE  BODY emp_api IS\nEND;";
    EXPECT_EQ(Written(b, WriteSettings()),
              "CREATE OR REPLACE\n"
              "PACKAGE BODY emp_api IS\n"
              "END;\n"
              "/\n"
              "\n");

    // Without its catalog kind text the unit goes by its class; a source that
    // does not start with its kind and name is written as it stands.
    Function& f = d.CreateFunction("SCOTT", "F");
    f.m_strText = "function f return number is begin return 1; end;";
    EXPECT_EQ(Written(f, s),
              "CREATE OR REPLACE FUNCTION scott.f return number is begin return 1; end;\n"
              "/\n"
              "\n");
    // Without a gap after the keyword no name is recognised, so the owner prefix is missing too,
    // although the settings ask for it.
    f.m_strText = "functionf return number";
    EXPECT_EQ(Written(f, s), "CREATE OR REPLACE functionf return number\n/\n\n");

    // A mixed-case name must stay quoted, because Oracle folds unquoted names to upper case. The
    // source text follows AS unchanged, as Java code has no kind and name to replace.
    JavaSource& j = d.CreateJavaSource("SCOTT", "Hello");
    j.m_strType = "JAVA SOURCE";
    j.m_strText = "public class Hello {}\n";
    EXPECT_EQ(Written(j, s),
              "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED scott.\"Hello\" AS\n"
              "public class Hello {}\n"
              "/\n"
              "\n");
}

TEST_F(DdlWriterTest, IncompleteTypeLayoutIsChecked)
{
    Type& t = d.CreateType("SCOTT", "POINT");
    // Shared by both loops, so the position check at the end covers accepted and refused texts
    // alike: neither may write anything.
    TextOutputInMEM out;
    for (const char* ok : {"TYPE point AS OBJECT (x NUMBER)",
                           "-- c\n  type scott . point is object",
                           "/* c */TYPE \"Pt\" AS OBJECT"}) {
        t.m_strText = ok;
        EXPECT_NO_THROW(t.WriteAsIncopmlete(out, WriteSettings())) << ok;
    }
    // Each text breaks the layout in one way: no name, no gap after TYPE, a parenthesis where AS
    // should follow, no gap after AS, and no text at all.
    for (const char* bad :
         {"TYPE", "TYPEpoint AS OBJECT", "TYPE point(AS OBJECT", "TYPE point ASOBJECT", ""}) {
        t.m_strText = bad;
        EXPECT_THROW(t.WriteAsIncopmlete(out, WriteSettings()), std::exception) << bad;
    }
    EXPECT_EQ(out.GetPosition(), 0);
}

TEST_F(DdlWriterTest, DescriptionsWithoutDdlWriteNothing)
{
    // Turns on the main switches so that an empty result comes from the kind of object and not
    // from the settings.
    WriteSettings all;
    all.m_bTableDefinition = all.m_bIndexes = all.m_bConstraints = all.m_bTriggers = true;
    all.m_nStorage = 2;
    EXPECT_EQ(Written(d.CreateView("SCOTT", "V"), all), "");
    EXPECT_EQ(Written(d.CreateTrigger("SCOTT", "TR"), all), "");
    EXPECT_EQ(Written(d.CreateSynonym("SCOTT", "S"), all), "");
    EXPECT_EQ(Written(d.CreateDBLink("SCOTT", "L"), all), "");
    EXPECT_EQ(Written(d.LookupUser("SCOTT"), all), "");
    EXPECT_EQ(Written(d.LookupTablespace("USERS"), all), "");
}

}  // namespace
