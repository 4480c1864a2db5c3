/*
 * Runs the metadata loaders against a live sandbox database and checks what they put into the
 * session's dictionary. A schema built once for the suite holds the objects; each fixture test
 * then opens its own session, so it starts with a dictionary of its own, and calls the loader
 * before looking anything up. The fixture tests run twice, as the owner and as SYSTEM with the DBA
 * views, and must give the same results. Two tests outside the fixture cover Init and the host
 * that receives errors. Listing calls use static state, which the tests clear when done.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <regex>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "metadict/loader_host.h"
#include "sandbox/endpoint.h"
#include "sandbox/test_access.h"
#include "sandbox_session.h"

namespace {

using namespace OraMetaDict;

std::unique_ptr<kxConnection> Connect(const char* user, const std::string& password)
{
    return SandboxSession(user, password);
}

TEST(LoaderDbTest, InitLoadsTheUserAndItsTablespaces)
{
    // The loader fills the dictionary that belongs to the session, so the results are read back
    // through c and not through the loader.
    auto c = Connect("SCOTT", sandbox::test::ScottPassword());
    Loader loader(*c, c->m_dictionary);
    loader.Init();
    EXPECT_EQ(loader.CurrentUser(), "SCOTT");
    const User& user = c->m_dictionary->LookupUser("SCOTT");
    EXPECT_EQ(user.m_strName, "SCOTT");
    EXPECT_FALSE(user.m_strDefTablespace.empty());
    // Init must have loaded the user's default tablespace as an entry of its own, since the lookup
    // throws XNotFound for a name the dictionary lacks.
    EXPECT_NO_THROW(c->m_dictionary->LookupTablespace(user.m_strDefTablespace.utf8_str()));
    c->Disconnect();
}

// One schema with an object of each kind the loaders read, made once; each
// test loads through its own session, as the owner or, with the DBA views,
// as SYSTEM.
class LoaderFixtureTest : public testing::TestWithParam<bool> {
protected:
    // Runs once before both parameter runs. The tests only read this schema, which lets them share
    // it in any order.
    static void SetUpTestSuite()
    {
        // Recreating the user drops what an earlier run left behind, so the CREATE statements
        // below do not meet existing names. An empty string means success.
        ASSERT_EQ(sandbox::test::RecreateUser("LDR", "pw"), "");
        auto c = Connect("LDR", "pw");
        // Order matters: ldr_dept comes first because the foreign key of ldr_emp, the comments and
        // the view refer to it.
        const char* const ddl[] = {
            "CREATE TABLE ldr_dept (deptno NUMBER(2) CONSTRAINT ldr_dept_pk PRIMARY KEY, "
            "dname VARCHAR2(14) CONSTRAINT ldr_dept_uk UNIQUE, loc VARCHAR2(13) DEFAULT 'X' NOT NULL, "
            "budget NUMBER(12,2) CONSTRAINT ldr_budget_ck CHECK (budget > 0))",
            "CREATE TABLE ldr_emp (empno NUMBER(4) CONSTRAINT ldr_emp_pk PRIMARY KEY, deptno NUMBER(2) "
            "CONSTRAINT ldr_emp_fk REFERENCES ldr_dept ON DELETE CASCADE, ename VARCHAR2(10))",
            "CREATE INDEX ldr_emp_fx ON ldr_emp (UPPER(ename), empno DESC)",
            "CREATE INDEX ldr_emp_dept ON ldr_emp (deptno)",
            "COMMENT ON TABLE ldr_dept IS 'Departments'",
            "COMMENT ON COLUMN ldr_dept.dname IS 'Department name'",
            "CREATE SEQUENCE ldr_seq",
            "CREATE SEQUENCE ldr_seq_big START WITH 5000000000 INCREMENT BY 7 CYCLE MAXVALUE 9000000000",
            "CREATE SYNONYM ldr_syn FOR ldr_dept",
            "CREATE VIEW ldr_v AS SELECT deptno, dname FROM ldr_dept",
        };
        // No statement binds a value, so all of them share one empty list.
        std::vector<kxWValue> none;
        for (const char* sql : ddl) {
            try {
                c->execute(sql, none);
            } catch (const kxConnection::exception& e) {
                // FAIL returns from the setup at the first refused statement, naming it, so the
                // later ones do not add errors that merely follow from it.
                FAIL() << sql << ": " << e.utf8_str();
            }
        }
        c->Disconnect();
        // What Oracle's own DDL would make, written in the server's terms.
        RunNative("CREATE TABLE \"LDR\".\"LDR_SALES\" (\"ID\" numeric(10) NOT NULL, "
                  "\"REGION\" varchar(10), \"AMT\" numeric) PARTITION BY RANGE (\"ID\");"
                  "CREATE TABLE \"LDR\".\"LDR_SALES_P1\" PARTITION OF \"LDR\".\"LDR_SALES\" "
                  "FOR VALUES FROM (MINVALUE) TO (100);"
                  "CREATE TABLE \"LDR\".\"LDR_SALES_P2\" PARTITION OF \"LDR\".\"LDR_SALES\" "
                  "FOR VALUES FROM (100) TO (MAXVALUE) PARTITION BY LIST (\"REGION\");"
                  "CREATE TABLE \"LDR\".\"LDR_SALES_P2_E\" PARTITION OF \"LDR\".\"LDR_SALES_P2\" "
                  "FOR VALUES IN ('EAST', 'NORTH');"
                  "CREATE TABLE \"LDR\".\"LDR_SALES_P2_D\" PARTITION OF \"LDR\".\"LDR_SALES_P2\" "
                  "DEFAULT;"
                  "CREATE FUNCTION \"LDR\".\"LDR_TRG_FN\"() RETURNS trigger LANGUAGE plpgsql "
                  "AS $$BEGIN RETURN NEW; END$$;"
                  "CREATE TRIGGER \"LDR_TRG\" BEFORE INSERT OR UPDATE ON \"LDR\".\"LDR_DEPT\" "
                  "FOR EACH ROW EXECUTE FUNCTION \"LDR\".\"LDR_TRG_FN\"();"
                  "CREATE FUNCTION \"LDR\".\"LDR_F\"(x numeric) RETURNS numeric LANGUAGE plpgsql "
                  "AS $$BEGIN\n  RETURN x + 1;\nEND$$;");
    }

    // Sends PostgreSQL statements directly through libpq, without the kxConnection layer. The
    // whole string goes to PQexec in one call, which runs it as a single transaction: if one
    // statement fails, none of the objects remain.
    static void RunNative(const char* sql)
    {
        sandbox::SessionState state;
        sandbox::OracleError err;
        PGconn* conn = sandbox::Connect(sandbox::test::ConnectString(), "LDR", "pw",
                                        sandbox::LoginMode::Normal, state, err);
        // Returns from this helper before the null connection can be used.
        ASSERT_NE(conn, nullptr) << err.message;
        PGresult* r = PQexec(conn, sql);
        // EXPECT rather than ASSERT, so that the result and the connection are still released
        // after a failure. PQexec reports the status of the last statement run, or of the one that
        // failed.
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
    }

    void SetUp() override
    {
        // The parameter picks the session: true logs in as SYSTEM and switches to the DBA views,
        // false logs in as the owner LDR. The switch is made before the loader is created.
        if (GetParam()) {
            c = Connect("SYSTEM", sandbox::test::SystemPassword());
            c->SetUseDbaViews(true);
        } else {
            c = Connect("LDR", "pw");
        }
        loader = std::make_unique<Loader>(*c, c->m_dictionary);
    }
    void TearDown() override
    {
        // The loader was built on *c, so it goes before its session is disconnected.
        loader.reset();
        c->Disconnect();
    }
    Dictionary& d() { return c->m_dictionary; }

    std::unique_ptr<kxConnection> c;
    std::unique_ptr<Loader> loader;
};

TEST_P(LoaderFixtureTest, TableWithColumnsCommentsAndDefaults)
{
    loader->LoadTables("LDR", "LDR_DEPT", false);
    const Table& t = d().LookupTable("LDR", "LDR_DEPT");
    EXPECT_EQ(t.m_strOwner, "LDR");
    EXPECT_EQ(t.m_strName, "LDR_DEPT");
    EXPECT_EQ(t.m_strTablespaceName, "USERS");
    EXPECT_EQ(t.m_strComments, "Departments");
    // The values from here to the extent limit are those of a table created without any storage
    // clause.
    EXPECT_EQ(t.m_nTableType, 0);
    EXPECT_EQ(t.m_nDuration, 2);
    EXPECT_FALSE(t.m_bCache);
    EXPECT_TRUE(t.m_bLogging);
    EXPECT_FALSE(t.m_bPartitioned);
    EXPECT_EQ(t.m_nPctFree, 10);
    EXPECT_EQ(t.m_nPctUsed, 40);
    EXPECT_EQ(t.m_nMaxExtents, 2147483645);
    ASSERT_EQ(t.m_mapColumns.size(), 4u);
    // Column maps are keyed by position from zero, in the order of the CREATE TABLE statement.
    const TabColumn& deptno = *t.m_mapColumns.at(0);
    EXPECT_EQ(deptno.m_strColumnName, "DEPTNO");
    EXPECT_EQ(deptno.m_strDataType, "NUMBER");
    // NUMBER(2) gives precision 2 and scale 0, while budget, a NUMBER(12,2), gives 12 and 2. The
    // primary key makes the column not nullable without an explicit NOT NULL.
    EXPECT_EQ(deptno.m_nDataPrecision, 2);
    EXPECT_EQ(deptno.m_nDataScale, 0);
    EXPECT_FALSE(deptno.m_bNullable);
    const TabColumn& dname = *t.m_mapColumns.at(1);
    EXPECT_EQ(dname.m_strDataType, "VARCHAR2");
    EXPECT_EQ(dname.m_nDataLength, 14);
    EXPECT_TRUE(dname.m_bNullable);
    EXPECT_EQ(dname.m_strComments, "Department name");
    const TabColumn& loc = *t.m_mapColumns.at(2);
    // The default is kept as source text, quotes included. Stripping ignores any blanks around it.
    EXPECT_EQ(loc.m_strDataDefault.Strip(wxString::both), "'X'");
    EXPECT_FALSE(loc.m_bNullable);
    const TabColumn& budget = *t.m_mapColumns.at(3);
    EXPECT_EQ(budget.m_nDataPrecision, 12);
    EXPECT_EQ(budget.m_nDataScale, 2);
}

TEST_P(LoaderFixtureTest, MissingTableLeavesNoEntry)
{
    loader->LoadTables("LDR", "LDR_NONE", false);
    EXPECT_THROW(d().LookupTable("LDR", "LDR_NONE"), XNotFound);
}

TEST_P(LoaderFixtureTest, ForeignKeyLoadsItsReferencedKeyWithColumns)
{
    // Only the foreign key is asked for. The loader follows its referenced owner and name and
    // loads LDR_DEPT_PK as well, which is why the dictionary ends up with exactly two constraints.
    loader->LoadConstraints("LDR", "LDR_EMP_FK", false);
    const Constraint& fk = d().LookupConstraint("LDR", "LDR_EMP_FK");
    EXPECT_EQ(fk.m_strType, "R");
    EXPECT_EQ(fk.m_strTableName, "LDR_EMP");
    EXPECT_EQ(fk.m_strROwner, "LDR");
    EXPECT_EQ(fk.m_strRConstraintName, "LDR_DEPT_PK");
    EXPECT_EQ(fk.m_strDeleteRule, "CASCADE");
    EXPECT_EQ(fk.m_strStatus, "ENABLED");
    EXPECT_FALSE(fk.m_bGenerated);
    EXPECT_FALSE(fk.m_bDeferrable);
    EXPECT_TRUE(fk.m_bValidated);
    ASSERT_EQ(fk.m_mapColumns.size(), 1u);
    EXPECT_EQ(fk.m_mapColumns.at(0), "DEPTNO");

    const Constraint& pk = d().LookupConstraint("LDR", "LDR_DEPT_PK");
    EXPECT_EQ(pk.m_strType, "P");
    EXPECT_EQ(pk.m_strTableName, "LDR_DEPT");
    ASSERT_EQ(pk.m_mapColumns.size(), 1u);
    EXPECT_EQ(pk.m_mapColumns.at(0), "DEPTNO");
    EXPECT_EQ(d().m_mapConstraints.size(), 2u);
}

TEST_P(LoaderFixtureTest, UniqueAndCheckConstraints)
{
    loader->LoadConstraints("LDR", "LDR_DEPT_UK", false);
    loader->LoadConstraints("LDR", "LDR_BUDGET_CK", false);
    // Neither a unique nor a check constraint refers to another key, so two loads give two
    // entries.
    EXPECT_EQ(d().m_mapConstraints.size(), 2u);
    const Constraint& uk = d().LookupConstraint("LDR", "LDR_DEPT_UK");
    EXPECT_EQ(uk.m_strType, "U");
    EXPECT_EQ(uk.m_mapColumns.at(0), "DNAME");
    const Constraint& ck = d().LookupConstraint("LDR", "LDR_BUDGET_CK");
    EXPECT_EQ(ck.m_strType, "C");
    // Looks only for fragments, and in upper case, so the letter case and any brackets the server
    // puts around budget > 0 do not matter.
    EXPECT_NE(ck.m_strSearchCondition.Upper().Find("BUDGET"), wxNOT_FOUND);
    EXPECT_NE(ck.m_strSearchCondition.Find(">"), wxNOT_FOUND);
    // The catalog gives a check constraint's column no position.
    EXPECT_EQ(ck.m_mapColumns.at(-1), "BUDGET");
}

TEST_P(LoaderFixtureTest, FunctionBasedDescendingAndPlainIndexes)
{
    loader->LoadIndexes("LDR", "LDR_EMP_FX", false);
    loader->LoadIndexes("LDR", "LDR_EMP_DEPT", false);
    const Index& fx = d().LookupIndex("LDR", "LDR_EMP_FX");
    // Type 3 is expected for the index with the UPPER(ename) expression, and type 0 for the plain
    // one below.
    EXPECT_EQ(fx.m_nType, 3);
    EXPECT_EQ(fx.m_strTableOwner, "LDR");
    EXPECT_EQ(fx.m_strTableName, "LDR_EMP");
    EXPECT_FALSE(fx.m_bUnique);
    EXPECT_FALSE(fx.m_bTemporary);
    EXPECT_TRUE(fx.m_bLogging);
    EXPECT_EQ(fx.m_nPctUsed, -1);
    ASSERT_EQ(fx.m_mapColumns.size(), 2u);
    // m_mapDescend uses the same positions as m_mapColumns: 0 is UPPER(ename), ascending by
    // default, and 1 is empno DESC.
    EXPECT_EQ(fx.m_mapDescend.at(0), "ASC");
    EXPECT_EQ(fx.m_mapDescend.at(1), "DESC");

    const Index& plain = d().LookupIndex("LDR", "LDR_EMP_DEPT");
    EXPECT_EQ(plain.m_nType, 0);
    EXPECT_EQ(plain.m_strTablespaceName, "USERS");
    ASSERT_EQ(plain.m_mapColumns.size(), 1u);
    EXPECT_EQ(plain.m_mapColumns.at(0), "DEPTNO");
    EXPECT_EQ(plain.m_mapDescend.at(0), "ASC");
}

TEST_P(LoaderFixtureTest, SequenceNumbersPastThirtyTwoBitsAreExact)
{
    loader->LoadSequences("LDR", "LDR_SEQ", false);
    const Sequence& s = d().LookupSequence("LDR", "LDR_SEQ");
    EXPECT_EQ(s.m_strOwner, "LDR");
    EXPECT_EQ(s.m_strMinValue, "1");
    // Twenty-eight nines do not fit a 64-bit integer, so sequence numbers are held and compared as
    // text.
    EXPECT_EQ(s.m_strMaxValue, "9999999999999999999999999999");
    EXPECT_EQ(s.m_strIncrementBy, "1");
    EXPECT_EQ(s.m_strLastNumber, "1");
    EXPECT_FALSE(s.m_bCycleFlag);
    EXPECT_FALSE(s.m_bOrderFlag);

    loader->LoadSequences("LDR", "LDR_SEQ_BIG", false);
    const Sequence& big = d().LookupSequence("LDR", "LDR_SEQ_BIG");
    EXPECT_EQ(big.m_strMaxValue, "9000000000");
    // No value has been drawn yet, so the last number is still the START WITH value. At 5000000000
    // it lies above 4294967295, the largest unsigned 32-bit number.
    EXPECT_EQ(big.m_strLastNumber, "5000000000");
    EXPECT_EQ(big.m_strIncrementBy, "7");
    EXPECT_TRUE(big.m_bCycleFlag);
}

TEST_P(LoaderFixtureTest, SynonymViewAndMissingObjects)
{
    loader->LoadSynonyms("LDR", "LDR_SYN", false);
    const Synonym& s = d().LookupSynonym("LDR", "LDR_SYN");
    EXPECT_EQ(s.m_strOwner, "LDR");
    EXPECT_EQ(s.m_strRefOwner, "LDR");
    EXPECT_EQ(s.m_strRefName, "LDR_DEPT");
    EXPECT_TRUE(s.m_strRefDBLink.empty());

    loader->LoadViews("LDR", "LDR_V", false);
    const View& v = d().LookupView("LDR", "LDR_V");
    EXPECT_EQ(v.m_strName, "LDR_V");
    EXPECT_NE(v.m_strText.Upper().Find("LDR_DEPT"), wxNOT_FOUND);
    ASSERT_EQ(v.m_mapColumns.size(), 2u);
    EXPECT_EQ(v.m_mapColumns.at(1)->m_strColumnName, "DNAME");
    // The length comes through the view from the VARCHAR2(14) column of ldr_dept.
    EXPECT_EQ(v.m_mapColumns.at(1)->m_nDataLength, 14);

    // Objects the catalog does not list leave the dictionary as it was.
    loader->LoadSequences("LDR", "LDR_NONE", false);
    loader->LoadSynonyms("LDR", "LDR_NONE", false);
    loader->LoadIndexes("LDR", "LDR_NONE", false);
    loader->LoadClusters("LDR", "LDR_NONE", false);
    loader->LoadDBLinks("LDR", "LDR_NONE", false);
    loader->loadPlsCodes("LDR", "LDR_NONE", "PACKAGE BODY", false);
    EXPECT_EQ(d().m_mapSequences.size(), 0u);
    EXPECT_EQ(d().m_mapIndexes.size(), 0u);
    EXPECT_EQ(d().m_mapClusters.size(), 0u);
    EXPECT_EQ(d().m_mapDBLinks.size(), 0u);
    EXPECT_EQ(d().m_mapPackageBodies.size(), 0u);
    // The synonym loaded at the start of the test is still the only one: a load that finds nothing
    // neither adds an entry nor removes those already there.
    EXPECT_EQ(d().m_mapSynonyms.size(), 1u);
}

TEST_P(LoaderFixtureTest, CompositePartitionedTable)
{
    loader->LoadTables("LDR", "LDR_SALES", false);
    const Table& t = d().LookupTable("LDR", "LDR_SALES");
    EXPECT_TRUE(t.m_bPartitioned);
    EXPECT_EQ(t.m_nPartitionType, PARTITION_RANGE);
    // Only LDR_SALES_P2 is split further, yet the table as a whole reports list subpartitions and
    // their key column REGION.
    EXPECT_EQ(t.m_nSubpartitionType, PARTITION_LIST);
    // The partition defaults replace the table's own segment values.
    EXPECT_EQ(t.m_strTablespaceName, "USERS");
    EXPECT_EQ(t.m_nInitialExtent, 0);
    EXPECT_TRUE(t.m_bLogging);
    ASSERT_EQ(t.m_mapPartKeyColumns.size(), 1u);
    EXPECT_EQ(t.m_mapPartKeyColumns.at(0), "ID");
    ASSERT_EQ(t.m_mapSubpartKeyColumns.size(), 1u);
    EXPECT_EQ(t.m_mapSubpartKeyColumns.at(0), "REGION");
    ASSERT_EQ(t.m_mapPartitions.size(), 2u);
    const Partition& p1 = *t.m_mapPartitions.at(0);
    EXPECT_EQ(p1.m_strName, "LDR_SALES_P1");
    // Only the upper bound is kept: FROM (MINVALUE) TO (100) becomes 100, and FROM (100) TO
    // (MAXVALUE) becomes MAXVALUE.
    EXPECT_EQ(p1.m_strHighValue, "100");
    // A partition that is not split has an empty subpartition map, even in a composite table.
    EXPECT_TRUE(p1.m_mapSubpartitions.empty());
    const Partition& p2 = *t.m_mapPartitions.at(1);
    EXPECT_EQ(p2.m_strHighValue, "MAXVALUE");
    EXPECT_EQ(p2.m_nPctFree, 10);
    EXPECT_EQ(p2.m_strBufferPool, "DEFAULT");
    ASSERT_EQ(p2.m_mapSubpartitions.size(), 2u);
    EXPECT_EQ(p2.m_mapSubpartitions.at(0)->m_strName, "LDR_SALES_P2_E");
    // For a list, the high value is the text between the brackets of IN, quotes included. The
    // default subpartition, last in order, has the bare word DEFAULT.
    EXPECT_EQ(p2.m_mapSubpartitions.at(0)->m_strHighValue, "'EAST', 'NORTH'");
    EXPECT_EQ(p2.m_mapSubpartitions.at(1)->m_strHighValue, "DEFAULT");
    EXPECT_EQ(t.m_mapColumns.size(), 3u);
}

TEST_P(LoaderFixtureTest, TriggerRegistersWithItsLoadedTableOnce)
{
    // The table is not in the dictionary yet. The trigger must load all the same and still name
    // its table.
    loader->LoadTriggers("LDR", "LDR_TRG", false, false);
    EXPECT_EQ(d().LookupTrigger("LDR", "LDR_TRG").m_strTableName, "LDR_DEPT");

    loader->LoadTables("LDR", "LDR_DEPT", false);
    // Loaded twice with the table present: the table's trigger set must still hold a single entry,
    // under the owner-qualified name LDR.LDR_TRG.
    loader->LoadTriggers("LDR", "LDR_TRG", false, false);
    loader->LoadTriggers("LDR", "LDR_TRG", false, false);
    const Trigger& t = d().LookupTrigger("LDR", "LDR_TRG");
    EXPECT_EQ(t.m_strOwner, "LDR");
    EXPECT_EQ(t.m_strTableOwner, "LDR");
    EXPECT_EQ(t.m_strTriggerType, "BEFORE EACH ROW");
    EXPECT_EQ(t.m_strTriggeringEvent, "INSERT OR UPDATE");
    EXPECT_EQ(t.m_strStatus, "ENABLED");
    EXPECT_EQ(t.m_strBaseObjectType, "TABLE");
    EXPECT_NE(t.m_strTriggerBody.Find("RETURN NEW"), wxNOT_FOUND);
    const Table& table = d().LookupTable("LDR", "LDR_DEPT");
    ASSERT_EQ(table.m_setTriggers.size(), 1u);
    EXPECT_EQ(*table.m_setTriggers.begin(), "LDR.LDR_TRG");
}

TEST_P(LoaderFixtureTest, StoredSourceIsTheLinesJoined)
{
    // With the last argument true, nothing is stored under functions. The same call with false
    // then loads the source.
    loader->loadPlsCodes("LDR", "LDR_F", "FUNCTION", true);
    EXPECT_TRUE(d().m_mapFunctions.empty());
    loader->loadPlsCodes("LDR", "LDR_F", "FUNCTION", false);
    const Function& f = d().LookupFunction("LDR", "LDR_F");
    EXPECT_EQ(f.m_strType, "FUNCTION");
    // The function body ends in END without a line break, but the loaded text ends in END and a
    // newline, as every line gets one.
    EXPECT_EQ(f.m_strText, "BEGIN\n  RETURN x + 1;\nEND\n");
}

TEST_P(LoaderFixtureTest, ListingQueries)
{
    // The listing functions are static and take their session from here, except ListSchema, which
    // is handed one.
    Loader::SetListingSession(c.get());
    const wxArrayString columns = Loader::ListColumns("LDR", "LDR_DEPT");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0], "DEPTNO");
    EXPECT_EQ(columns[3], "BUDGET");

    // Partitions are no tables of their own.
    const wxArrayString tables = Loader::ListDbObjects("LDR", COMMOM::OT_TABLE);
    // The three are LDR_DEPT, LDR_EMP and LDR_SALES. The four partitions and subpartitions of
    // LDR_SALES are tables to the server but must not be listed.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0], "LDR_DEPT");
    EXPECT_EQ(tables[2], "LDR_SALES");

    EXPECT_EQ(Loader::GetObjectType("LDR", "LDR_SEQ"), COMMOM::OT_SEQUENCE);
    // Zero is the answer for a name that matches no object.
    EXPECT_EQ(Loader::GetObjectType("LDR", "LDR_NONE"), 0);

    const wxArrayString schemas = Loader::ListSchema(c.get());
    EXPECT_NE(schemas.Index("LDR"), wxNOT_FOUND);
    // In the DBA run the session user is SYSTEM, so this checks a second schema besides LDR.
    EXPECT_NE(schemas.Index(c->GetUser()), wxNOT_FOUND);
    // Cleared before TearDown closes the session, because the static setting outlives this test.
    Loader::SetListingSession(nullptr);
}

// Records what the loaders hand to the program around them.
class RecordingHost : public LoaderHost {
public:
    kxConnection* current = nullptr;
    std::vector<std::pair<wxString, wxString>> lines;  // text, log name
    kxConnection* CurrentSession() override { return current; }
    void AppendError(const wxString& text, const wxString& logName) override
    {
        lines.emplace_back(text, logName);
    }
};

TEST(LoaderHostTest, CatalogErrorsReachTheCurrentSessionsLogAndListingsQueryIt)
{
    // Two sessions tell apart the one whose query fails, SCOTT's, from the one whose log gets the
    // message, SYSTEM's.
    auto own = Connect("SCOTT", sandbox::test::ScottPassword());
    auto current = Connect("SYSTEM", sandbox::test::SystemPassword());
    RecordingHost host;
    host.current = current.get();
    SetLoaderHost(&host);
    // SCOTT is no DBA: the DBA_ views refuse him.
    own->SetUseDbaViews(true);
    Loader loader(*own, own->m_dictionary);
    // The refused query must not throw out of the loader. It shows up as one line in the host and
    // leaves the dictionary without sequences.
    loader.LoadSequences("SCOTT", "EMP_SEQ", false);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].second, current->GetDisplayName());
    // The line has to start with a time such as 09:15:30 and contain an ORA- error code further
    // on.
    EXPECT_TRUE(std::regex_search(host.lines[0].first.ToStdString(), std::regex("^[0-9]{2}:[0-9]{2}:[0-9]{2} .*ORA-")))
        << host.lines[0].first;
    EXPECT_TRUE(own->m_dictionary->m_mapSequences.empty());

    // No listing session is set here, so the query goes to the host's current session.
    EXPECT_EQ(Loader::ListColumns("SCOTT", "DEPT").size(), 3u);
    // The host is a local object, so it is unregistered before it goes out of scope. With neither
    // a host nor a listing session, a listing comes back empty instead of failing.
    SetLoaderHost(nullptr);
    EXPECT_TRUE(Loader::ListColumns("SCOTT", "DEPT").empty());
    own->Disconnect();
    current->Disconnect();
}

// Each fixture test runs once per value, and the suffix All or Dba in its name tells which views
// were in use.
INSTANTIATE_TEST_SUITE_P(AllAndDbaViews, LoaderFixtureTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Dba" : "All";
                         });

}  // namespace
