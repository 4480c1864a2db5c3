// DBMS_METADATA as Oracle documents it: DDL shaped by the session transform
// parameters, the errors for unknown types, missing objects and missing
// dependents, and the object grants of ALL_TAB_PRIVS.
#include <gtest/gtest.h>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace {

// The one value a DUAL query yields is the whole DDL text. A failed call is recorded as a test
// failure but does not stop the test, and a result without rows gives an empty string instead of
// an out-of-range index.
std::string Ddl(sbtest::Session& s, const std::string& call)
{
    sbtest::Result r = s.Run("SELECT " + call + " FROM dual");
    EXPECT_EQ(r.error.code, 0) << call << ": " << r.error.message;
    return r.rows.empty() ? std::string() : r.rows[0][0];
}

// SESSION_TRANSFORM settings stay in force for the session they were set in, so calls add up:
// every later Ddl call on the same session sees them until they are changed or reset. The name is
// put into the block as a quoted literal.
void Transform(sbtest::Session& s, const std::string& name, bool on)
{
    sbtest::Result r =
        s.Run("BEGIN DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, '" + name +
              "', " + (on ? "TRUE" : "FALSE") + "); END;");
    EXPECT_EQ(r.error.code, 0) << name << ": " << r.error.message;
}

// The search is case-sensitive and exact about blanks, tabs and line breaks, so the expected
// fragments below pin the layout as well as the words.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One session goes through four states: the defaults, two rounds of changed parameters, and a
// reset. The order matters, since each round starts from what the round before it left set.
TEST(DbmsMetadata, TransformParametersShapeTheTableDdl)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Oracle's defaults: segment attributes, storage and tablespace, inline
    // constraints, no terminator.
    std::string ddl = Ddl(s, "DBMS_METADATA.GET_DDL('TABLE', 'EMP')");
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with". Calling without a schema argument must still write the SCOTT prefix.
    EXPECT_EQ(ddl.rfind("\n  CREATE TABLE \"SCOTT\".\"EMP\" \n   (\t\"EMPNO\" NUMBER(4,0), \n", 0),
              0u)
        << ddl;
    EXPECT_TRUE(Has(ddl, "\t\"HIREDATE\" DATE, \n")) << ddl;
    // PCTFREE directly after USING INDEX shows that the index of the key carries its own segment
    // attributes.
    EXPECT_TRUE(
        Has(ddl, "\t CONSTRAINT \"PK_EMP\" PRIMARY KEY (\"EMPNO\")\n  USING INDEX PCTFREE 10"))
        << ddl;
    // The foreign key closes the column list here, so no comma follows ENABLE and the segment
    // clause comes right after the bracket.
    EXPECT_TRUE(Has(
        ddl,
        "\t CONSTRAINT \"FK_DEPTNO\" FOREIGN KEY (\"DEPTNO\")\n\t  REFERENCES \"SCOTT\".\"DEPT\" "
        "(\"DEPTNO\") ENABLE\n   ) SEGMENT CREATION IMMEDIATE"))
        << ddl;
    EXPECT_TRUE(Has(ddl, "\n  STORAGE(INITIAL 65536 ")) << ddl;
    EXPECT_TRUE(Has(ddl, "\n  TABLESPACE \"USERS\" ")) << ddl;
    // SQLTERMINATOR is still off at this point, so the text must not end in a semicolon.
    EXPECT_NE(ddl.back(), ';');

    Transform(s, "STORAGE", false);
    Transform(s, "SQLTERMINATOR", true);
    Transform(s, "REF_CONSTRAINTS", false);
    ddl = Ddl(s, "DBMS_METADATA.GET_DDL('TABLE', 'EMP', 'SCOTT')");
    // The bracket is part of the searched text, so this looks for the storage clause itself and
    // not for the bare word.
    EXPECT_FALSE(Has(ddl, "STORAGE(")) << ddl;
    EXPECT_FALSE(Has(ddl, "FK_DEPTNO")) << ddl;
    // Switching STORAGE off leaves the tablespace clause in place. With the storage text gone, the
    // terminator follows the tablespace name after one blank.
    EXPECT_TRUE(Has(ddl, "TABLESPACE \"USERS\" ;")) << ddl;

    Transform(s, "SEGMENT_ATTRIBUTES", false);
    Transform(s, "CONSTRAINTS_AS_ALTER", true);
    // The earlier FALSE is still in force in this session. Without switching it back on, the
    // foreign key would be missing from the ALTER statements checked below.
    Transform(s, "REF_CONSTRAINTS", true);
    ddl = Ddl(s, "DBMS_METADATA.GET_DDL('TABLE', 'EMP', 'SCOTT')");
    // SEGMENT_ATTRIBUTES covers the tablespace and PCTFREE together, for the table as well as for
    // the index of its key.
    EXPECT_FALSE(Has(ddl, "TABLESPACE")) << ddl;
    EXPECT_FALSE(Has(ddl, "PCTFREE")) << ddl;
    // With constraints moved out, the bracket closes right after the last column. The table and
    // the key are now two statements, each with its own semicolon.
    EXPECT_TRUE(
        Has(ddl, "\"DEPTNO\" NUMBER(2,0)\n   ) ;\n  ALTER TABLE \"SCOTT\".\"EMP\" ADD CONSTRAINT "
                 "\"PK_EMP\" PRIMARY KEY (\"EMPNO\") ENABLE;"))
        << ddl;
    EXPECT_TRUE(Has(ddl, "ADD CONSTRAINT \"FK_DEPTNO\" FOREIGN KEY")) << ddl;

    // DEFAULT puts the parameters back to their initial values. Storage text reappears although
    // both STORAGE and SEGMENT_ATTRIBUTES had been set to FALSE before.
    Transform(s, "DEFAULT", true);
    EXPECT_TRUE(Has(Ddl(s, "DBMS_METADATA.GET_DDL('TABLE', 'EMP')"), "STORAGE("));
}

// A name the database made up means nothing in another schema, so the clause is written without
// CONSTRAINT and a name. A name the user chose has to stay.
TEST(DbmsMetadata, GeneratedConstraintNamesAreLeftOut)
{
    // The returned password is what the login needs, so this call must come before the session is
    // opened.
    std::string pw = sbtest::FreshUser("VZ_MD_GEN");
    sbtest::Session s("VZ_MD_GEN", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Three constraints cover the cases: an unnamed primary key, an unnamed check and a named
    // check.
    s.Rows("CREATE TABLE t (id NUMBER PRIMARY KEY, n NUMBER CHECK (n > 0), c NUMBER CONSTRAINT t_c_ck CHECK (c < 9))");
    std::string ddl = Ddl(s, "DBMS_METADATA.GET_DDL('TABLE', 'T')");
    // A check's condition as it was written.
    EXPECT_TRUE(Has(ddl, ", \n\t CHECK (n > 0) ENABLE")) << ddl;
    // The name comes out in upper case and quoted, because unquoted identifiers are folded, while
    // the condition keeps its lower-case column.
    EXPECT_TRUE(Has(ddl, ", \n\t CONSTRAINT \"T_C_CK\" CHECK (c < 9) ENABLE")) << ddl;
    EXPECT_TRUE(Has(ddl, ", \n\t PRIMARY KEY (\"ID\")\n  USING INDEX")) << ddl;
    // SYS_C is the prefix Oracle gives to generated constraint names, so finding it would mean
    // that one leaked into the text.
    EXPECT_FALSE(Has(ddl, "SYS_C")) << ddl;

    // The ALTER form has to follow the same rule: ADD is followed directly by PRIMARY KEY.
    Transform(s, "CONSTRAINTS_AS_ALTER", true);
    ddl = Ddl(s, "DBMS_METADATA.GET_DDL('TABLE', 'T')");
    EXPECT_TRUE(Has(ddl, "ALTER TABLE \"VZ_MD_GEN\".\"T\" ADD PRIMARY KEY (\"ID\")")) << ddl;
    EXPECT_FALSE(Has(ddl, "SYS_C")) << ddl;
}

TEST(DbmsMetadata, OtherKindsAndDependents)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The full comparisons below expect a closing semicolon, which the default setting would leave
    // out.
    Transform(s, "SQLTERMINATOR", true);
    EXPECT_EQ(Ddl(s, "DBMS_METADATA.GET_DDL('SYNONYM', 'EMPLOYEES', 'SCOTT')"),
              "\n  CREATE OR REPLACE SYNONYM \"SCOTT\".\"EMPLOYEES\" FOR \"SCOTT\".\"EMP\";");
    // Just the start is compared, since the index's segment attributes follow and are not the
    // subject here.
    EXPECT_EQ(
        Ddl(s, "DBMS_METADATA.GET_DDL('INDEX', 'EMP_DEPTNO_IX', 'SCOTT')")
            .rfind(
                "\n  CREATE INDEX \"SCOTT\".\"EMP_DEPTNO_IX\" ON \"SCOTT\".\"EMP\" (\"DEPTNO\") \n",
                0),
        0u);
    EXPECT_TRUE(
        Has(Ddl(s, "DBMS_METADATA.GET_DDL('VIEW', 'EMP_DEPT_V', 'SCOTT')"),
            "CREATE OR REPLACE FORCE VIEW \"SCOTT\".\"EMP_DEPT_V\" (\"EMPNO\", \"ENAME\", \"JOB\", "
            "\"DNAME\", \"LOC\") AS \n"));
    // The two blanks after SEQUENCE and after the name are part of the expected layout. The
    // clauses behind START WITH are left unchecked.
    EXPECT_TRUE(Has(
        Ddl(s, "DBMS_METADATA.GET_DDL('SEQUENCE', 'EMP_SEQ', 'SCOTT')"),
        "CREATE SEQUENCE  \"SCOTT\".\"EMP_SEQ\"  MINVALUE 1 MAXVALUE 9999999999999999999999999999 "
        "INCREMENT BY 1 START WITH 8000 "));
    EXPECT_EQ(
        Ddl(s, "DBMS_METADATA.GET_DDL('REF_CONSTRAINT', 'FK_DEPTNO', 'SCOTT')"),
        "\n  ALTER TABLE \"SCOTT\".\"EMP\" ADD CONSTRAINT \"FK_DEPTNO\" FOREIGN KEY (\"DEPTNO\")\n"
        "\t  REFERENCES \"SCOTT\".\"DEPT\" (\"DEPTNO\") ENABLE;");
    // GET_DEPENDENT_DDL takes the name of the base object and returns the statements for its
    // dependents in one text. The table's comment comes first, followed by those of the columns.
    const std::string comments =
        Ddl(s, "DBMS_METADATA.GET_DEPENDENT_DDL('COMMENT', 'EMP', 'SCOTT')");
    EXPECT_EQ(
        comments.rfind("\n   COMMENT ON TABLE \"SCOTT\".\"EMP\"  IS 'Employees of the company';\n"
                       "   COMMENT ON COLUMN \"SCOTT\".\"EMP\".\"EMPNO\" IS 'Employee number';",
                       0),
        0u)
        << comments;
    // The index behind the primary key counts as a dependent too. Two separate searches leave the
    // order of the statements open.
    const std::string indexes = Ddl(s, "DBMS_METADATA.GET_DEPENDENT_DDL('INDEX', 'EMP', 'SCOTT')");
    EXPECT_TRUE(Has(indexes, "CREATE INDEX \"SCOTT\".\"EMP_DEPTNO_IX\"")) << indexes;
    EXPECT_TRUE(Has(indexes, "CREATE UNIQUE INDEX \"SCOTT\".\"PK_EMP\"")) << indexes;

    // Three errors are told apart: 31600 for a type name that does not exist, 31603 for an object
    // not found under the type asked for, and 31608 for a base object without such dependents. EMP
    // asked for as a VIEW gives 31603, because the name exists but as a table.
    const struct {
        const char* call;
        const char* message;
    } errors[] = {
        {"DBMS_METADATA.GET_DDL('TABLE', 'NO_SUCH', 'SCOTT')",
         "ORA-31603: object \"NO_SUCH\" of type TABLE not found in schema \"SCOTT\""},
        {"DBMS_METADATA.GET_DDL('TABLES', 'EMP', 'SCOTT')",
         "ORA-31600: invalid input value TABLES for parameter OBJECT_TYPE in function GET_DDL"},
        {"DBMS_METADATA.GET_DDL('VIEW', 'EMP', 'SCOTT')",
         "ORA-31603: object \"EMP\" of type VIEW not found in schema \"SCOTT\""},
        {"DBMS_METADATA.GET_DEPENDENT_DDL('TRIGGER', 'EMP', 'SCOTT')",
         "ORA-31608: specified object of type TRIGGER not found"},
        {"DBMS_METADATA.GET_DEPENDENT_DDL('OBJECT_GRANT', 'EMP', 'SCOTT')",
         "ORA-31608: specified object of type OBJECT_GRANT not found"},
    };
    // These go through Run and not Ddl, because Ddl would report the expected error as a failure.
    for (const auto& e : errors)
        EXPECT_EQ(s.Run(std::string("SELECT ") + e.call + " FROM dual").error.message, e.message)
            << e.call;
}

TEST(DbmsMetadata, DatabaseLinksAsCreatedWithoutTheirPassword)
{
    const std::string pw = sbtest::FreshUser("VZ_META_LINK");
    // A new user may not create database links by itself, so SYSTEM grants the privilege before
    // the CREATE below.
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(system.ok());
    ASSERT_EQ(system.Run("GRANT CREATE DATABASE LINK TO VZ_META_LINK").error.message, "");
    sbtest::Session s("VZ_META_LINK", pw);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.Run("CREATE DATABASE LINK w4_link CONNECT TO scott IDENTIFIED BY \"Secret_9\" USING 'orcl'")
                  .error.message,
              "");
    Transform(s, "SQLTERMINATOR", true);
    // Oracle writes no password, only the placeholder of IDENTIFIED BY VALUES.
    const std::string ddl = Ddl(s, "DBMS_METADATA.GET_DDL('DB_LINK', 'W4_LINK')");
    // The unquoted user name comes back in upper case, the USING string exactly as given. The
    // link's name stands without a schema although EMIT_SCHEMA was not changed.
    EXPECT_EQ(ddl, "\n  CREATE DATABASE LINK \"W4_LINK\"\n   CONNECT TO \"SCOTT\" IDENTIFIED BY VALUES ':1'\n"
                   "   USING 'orcl';");
    EXPECT_FALSE(Has(ddl, "Secret_9")) << ddl;
    // No schema argument was passed, so the message names the caller's own schema.
    EXPECT_EQ(s.Run("SELECT DBMS_METADATA.GET_DDL('DB_LINK', 'NO_LINK') FROM dual").error.message,
              "ORA-31603: object \"NO_LINK\" of type DB_LINK not found in schema \"VZ_META_LINK\"");
}

// Three views of one table are compared: the owner's, that of SCOTT as grantee, and that of a user
// who was granted nothing.
TEST(DbmsMetadata, GrantsAndWhatOthersMaySee)
{
    const std::string owner = "VZ_META_OWNER";
    sbtest::Session s(owner, sbtest::FreshUser(owner));
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    ASSERT_EQ(s.Run("CREATE TABLE t (a NUMBER)").error.code, 0);
    ASSERT_EQ(s.Run("GRANT SELECT ON t TO scott").error.code, 0);
    ASSERT_EQ(s.Run("GRANT UPDATE ON t TO scott WITH GRANT OPTION").error.code, 0);
    // Rows puts a bar between columns and a semicolon between rows. The expected text is thus two
    // rows, SELECT with grantable NO and UPDATE with grantable YES.
    EXPECT_EQ(s.Rows("SELECT grantor, grantee, table_schema, table_name, privilege, grantable "
                     "FROM all_tab_privs WHERE table_name = 'T' ORDER BY privilege"),
              owner + "|SCOTT|" + owner + "|T|SELECT|NO;" + owner + "|SCOTT|" + owner +
                  "|T|UPDATE|YES");
    Transform(s, "SQLTERMINATOR", true);
    // Each privilege becomes its own GRANT statement, and WITH GRANT OPTION appears just where
    // GRANTABLE is YES.
    EXPECT_EQ(Ddl(s, "DBMS_METADATA.GET_DEPENDENT_DDL('OBJECT_GRANT', 'T')"),
              "\n  GRANT SELECT ON \"" + owner + "\".\"T\" TO \"SCOTT\";\n  GRANT UPDATE ON \"" +
                  owner + "\".\"T\" TO \"SCOTT\" WITH GRANT OPTION;");

    // SCOTT sees the grants it received; a user without a grant sees
    // neither the grants nor the table.
    sbtest::Session scott;
    ASSERT_TRUE(scott.ok());
    // The two rows are the SELECT and the UPDATE grant made above.
    EXPECT_EQ(scott.Rows("SELECT COUNT(*) FROM all_tab_privs WHERE table_schema = '" + owner + "'"),
              "2");
    sbtest::Session stranger("VZ_META_OTHER", sbtest::FreshUser("VZ_META_OTHER"));
    ASSERT_TRUE(stranger.ok());
    EXPECT_EQ(
        stranger.Rows("SELECT COUNT(*) FROM all_tab_privs WHERE table_schema = '" + owner + "'"),
        "0");
    // A table the caller may not see gives the same error as one that does not exist.
    EXPECT_EQ(stranger.Run("SELECT DBMS_METADATA.GET_DDL('TABLE', 'T', '" + owner + "') FROM dual")
                  .error.message,
              "ORA-31603: object \"T\" of type TABLE not found in schema \"" + owner + "\"");
}

// A partitioned table's DDL carries its partitioning and partitions, and a
// constraint its state, so that the DDL run again makes the same table.
TEST(DbmsMetadata, PartitionsAndConstraintStatesAreWritten)
{
    sbtest::Session s("VZ_META_PART", sbtest::FreshUser("VZ_META_PART"));
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // The order of the KS statements matters. The row (1, -1, 7) goes in first and breaks the
    // constraints added later: -1 is not above 0, there is no id 7, and 7 is not below 5. They can
    // be added only because NOVALIDATE and DISABLE skip the existing row.
    const char* setup[] = {
        "CREATE TABLE pr (id NUMBER, v VARCHAR2(5)) PARTITION BY RANGE (id) "
        "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))",
        "CREATE TABLE pl (id NUMBER, v VARCHAR2(5)) PARTITION BY LIST (v) "
        "(PARTITION pa VALUES ('A', 'B'), PARTITION pz VALUES (DEFAULT))",
        "CREATE TABLE ph (id NUMBER) PARTITION BY HASH (id) (PARTITION h1, PARTITION h2)",
        "CREATE TABLE pc (id NUMBER, v VARCHAR2(5)) PARTITION BY RANGE (id) SUBPARTITION BY LIST (v) "
        "(PARTITION c1 VALUES LESS THAN (10) (SUBPARTITION c1a VALUES ('A'), SUBPARTITION c1z VALUES (DEFAULT)))",
        "CREATE TABLE ks (id NUMBER CONSTRAINT ks_pk PRIMARY KEY, n NUMBER, d NUMBER)",
        "INSERT INTO ks VALUES (1, -1, 7)",
        "ALTER TABLE ks ADD CONSTRAINT ks_n_ck CHECK (n > 0) ENABLE NOVALIDATE",
        "ALTER TABLE ks ADD CONSTRAINT ks_fk FOREIGN KEY (d) REFERENCES ks (id) ENABLE NOVALIDATE",
        "ALTER TABLE ks ADD CONSTRAINT ks_d_ck CHECK (d < 5) DISABLE",
    };
    for (const char* statement : setup)
        ASSERT_EQ(s.Run(statement).error.message, "") << statement;

    // Without segment attributes the partition clauses can be compared in full. The terminator is
    // needed to split the text later, and leaving out the schema lets the statements run under
    // another user.
    Transform(s, "SEGMENT_ATTRIBUTES", false);
    Transform(s, "SQLTERMINATOR", true);
    Transform(s, "EMIT_SCHEMA", false);
    // KS has to stay last in this list, because the text collected from its CREATE TABLE onwards
    // is cut off and replaced further down.
    const struct {
        const char* table;
        const char* part;
    } cases[] = {
        {"PR", "\n   ) \n  PARTITION BY RANGE (\"ID\") \n (PARTITION \"P1\"  VALUES LESS THAN (10) , \n "
               "PARTITION \"P2\"  VALUES LESS THAN (MAXVALUE) ) ;"},
        {"PL", "\n  PARTITION BY LIST (\"V\") \n (PARTITION \"PA\"  VALUES ('A', 'B') , \n "
               "PARTITION \"PZ\"  VALUES (DEFAULT) ) ;"},
        {"PH", "\n  PARTITION BY HASH (\"ID\") \n (PARTITION \"H1\" , \n PARTITION \"H2\" ) ;"},
        {"PC", "\n  PARTITION BY RANGE (\"ID\") \n  SUBPARTITION BY LIST (\"V\") \n (PARTITION \"C1\"  VALUES "
               "LESS THAN (10) \n ( SUBPARTITION \"C1A\"  VALUES ('A') , \n  SUBPARTITION \"C1Z\"  VALUES "
               "(DEFAULT) ) ) ;"},
        {"KS", "\t CONSTRAINT \"KS_N_CK\" CHECK (n > 0) ENABLE NOVALIDATE, \n"},
        {"KS", "\t CONSTRAINT \"KS_D_CK\" CHECK (d < 5) DISABLE, \n"},
        {"KS", "\t CONSTRAINT \"KS_PK\" PRIMARY KEY (\"ID\") ENABLE, \n"},
        {"KS", "\t CONSTRAINT \"KS_FK\" FOREIGN KEY (\"D\")\n\t  REFERENCES \"KS\" (\"ID\") ENABLE NOVALIDATE\n   ) ;"},
    };
    std::string replay;
    for (const auto& c : cases) {
        const std::string ddl = Ddl(s, std::string("DBMS_METADATA.GET_DDL('TABLE', '") + c.table + "')");
        EXPECT_TRUE(Has(ddl, c.part)) << c.table << ":" << ddl;
        // KS is fetched four times, once per expected clause, but its DDL may be replayed just
        // once, or the second CREATE TABLE would fail.
        if (!Has(replay, std::string("CREATE TABLE \"") + c.table + "\""))
            replay += ddl;
    }
    // The states replayed through ALTER TABLE ... ADD CONSTRAINT.
    Transform(s, "CONSTRAINTS_AS_ALTER", true);
    // The inline form of KS is dropped and the ALTER form put in its place. The replay then holds
    // PR, PL, PH and PC as collected, followed by KS as a CREATE TABLE and separate ALTER
    // statements.
    replay = replay.substr(0, replay.find("\n  CREATE TABLE \"KS\"")) +
             Ddl(s, "DBMS_METADATA.GET_DDL('TABLE', 'KS')");
    EXPECT_EQ(Ddl(s, "DBMS_METADATA.GET_DDL('CONSTRAINT', 'KS_N_CK')"),
              "\n  ALTER TABLE \"KS\" ADD CONSTRAINT \"KS_N_CK\" CHECK (n > 0) ENABLE NOVALIDATE;");

    // Run again in another schema, the DDL makes the same partitions and
    // constraint states.
    sbtest::Session copy("VZ_META_PART2", sbtest::FreshUser("VZ_META_PART2"));
    ASSERT_TRUE(copy.ok());
    size_t start = 0;
    // Splitting at semicolons works because none of these statements has one inside a literal. The
    // semicolon itself is not sent, and text after the last one is ignored.
    for (size_t end; (end = replay.find(";", start)) != std::string::npos; start = end + 1) {
        const std::string statement = replay.substr(start, end - start);
        EXPECT_EQ(copy.Run(statement).error.message, "") << statement;
    }
    // The USER_ views show the schema of whoever asks, so the same query can run in both sessions,
    // and ORDER BY makes the results comparable.
    const std::string parts =
        "SELECT table_name, partition_name, partition_position, high_value, subpartition_count "
        "FROM user_tab_partitions ORDER BY 1, 3";
    const std::string subparts =
        "SELECT partition_name, subpartition_name, high_value FROM user_tab_subpartitions ORDER BY 1, 2";
    const std::string kinds =
        "SELECT table_name, partitioning_type, subpartitioning_type, partition_count FROM user_part_tables "
        "ORDER BY 1";
    const std::string states =
        "SELECT constraint_name, status, validated FROM user_constraints WHERE table_name = 'KS' ORDER BY 1";
    EXPECT_EQ(copy.Rows(parts), s.Rows(parts));
    EXPECT_EQ(copy.Rows(subparts), s.Rows(subparts));
    EXPECT_EQ(copy.Rows(kinds), s.Rows(kinds));
    // KS has no rows in the copy, so NOT VALIDATED there can come only from the replayed DDL and
    // not from the data.
    EXPECT_EQ(copy.Rows(states), s.Rows(states));
    // Comparing the two schemas would also pass if both were wrong in the same way, so the
    // original's states are checked against fixed values too.
    EXPECT_EQ(s.Rows(states), "KS_D_CK|DISABLED|NOT VALIDATED;KS_FK|ENABLED|NOT VALIDATED;"
                              "KS_N_CK|ENABLED|NOT VALIDATED;KS_PK|ENABLED|VALIDATED");
}

}  // namespace

namespace {

// The sandbox reads the DDL it writes: Oracle's segment, storage and
// constraint clauses included.
// Every type keeps its text, as Oracle's source does, whether it has
// methods or attributes only: USER_SOURCE lists it and GET_DDL gives it
// back for TYPE (TYPE_SPEC and TYPE_BODY where there is a body).
TEST(DbmsMetadata, TypesKeepTheirText)
{
    sbtest::Session s("VZ_META_TYPES", sbtest::FreshUser("VZ_META_TYPES"));
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TYPE w3_addr_t AS OBJECT (street VARCHAR2(40), city VARCHAR2(20))");
    // The replacement puts a quoted semicolon and an opening comment mark behind a line comment. A
    // reader that took either as real would cut the statement short or lose the lines after it.
    s.Rows("CREATE OR REPLACE TYPE w3_addr_t AS OBJECT (\n  street VARCHAR2(40), -- ';' /*\n  city VARCHAR2(20)\n)");
    s.Rows("CREATE TYPE w3_nums AS TABLE OF NUMBER");
    s.Rows("CREATE TYPE w3_names AS VARRAY(5) OF VARCHAR2(10)");
    s.Rows("CREATE TYPE w3_pt AS OBJECT (x NUMBER, MEMBER FUNCTION twice RETURN NUMBER)");
    s.Rows("CREATE TYPE BODY w3_pt AS MEMBER FUNCTION twice RETURN NUMBER IS BEGIN RETURN 2 * x; END; END;");
    // The stored text starts at TYPE, without CREATE OR REPLACE, and is split at its line breaks.
    // W3_ADDR_T gives four lines, taken from the replacing statement and not from the first one. A
    // body has its own numbering under TYPE BODY.
    EXPECT_EQ(s.Rows("SELECT name, type, line, text FROM user_source ORDER BY name, type, line"),
              "W3_ADDR_T|TYPE|1|TYPE w3_addr_t AS OBJECT (\n;"
              "W3_ADDR_T|TYPE|2|  street VARCHAR2(40), -- ';' /*\n;"
              "W3_ADDR_T|TYPE|3|  city VARCHAR2(20)\n;"
              "W3_ADDR_T|TYPE|4|)\n;"
              "W3_NAMES|TYPE|1|TYPE w3_names AS VARRAY(5) OF VARCHAR2(10)\n;"
              "W3_NUMS|TYPE|1|TYPE w3_nums AS TABLE OF NUMBER\n;"
              "W3_PT|TYPE|1|TYPE w3_pt AS OBJECT (x NUMBER, MEMBER FUNCTION twice RETURN NUMBER)\n;"
              "W3_PT|TYPE BODY|1|TYPE BODY w3_pt AS MEMBER FUNCTION twice RETURN NUMBER IS BEGIN RETURN 2 * x; END; "
              "END;\n");
    // GET_DDL adds CREATE OR REPLACE and the quoted schema and name, and leaves the rest as typed.
    // For a type without a body, TYPE and TYPE_SPEC give the same text.
    const struct {
        const char* kind;
        const char* name;
        const char* ddl;
    } cases[] = {
        {"TYPE", "W3_ADDR_T",
         "\n  CREATE OR REPLACE TYPE \"VZ_META_TYPES\".\"W3_ADDR_T\" AS OBJECT (\n  street VARCHAR2(40), -- ';' /*\n"
         "  city VARCHAR2(20)\n)\n"},
        {"TYPE_SPEC", "W3_ADDR_T",
         "\n  CREATE OR REPLACE TYPE \"VZ_META_TYPES\".\"W3_ADDR_T\" AS OBJECT (\n  street VARCHAR2(40), -- ';' /*\n"
         "  city VARCHAR2(20)\n)\n"},
        {"TYPE", "W3_NUMS", "\n  CREATE OR REPLACE TYPE \"VZ_META_TYPES\".\"W3_NUMS\" AS TABLE OF NUMBER\n"},
        {"TYPE", "W3_NAMES", "\n  CREATE OR REPLACE TYPE \"VZ_META_TYPES\".\"W3_NAMES\" AS VARRAY(5) OF VARCHAR2(10)\n"},
        {"TYPE_SPEC", "W3_PT",
         "\n  CREATE OR REPLACE TYPE \"VZ_META_TYPES\".\"W3_PT\" AS OBJECT (x NUMBER, MEMBER FUNCTION twice RETURN "
         "NUMBER)\n"},
        {"TYPE_BODY", "W3_PT",
         "\n  CREATE OR REPLACE TYPE BODY \"VZ_META_TYPES\".\"W3_PT\" AS MEMBER FUNCTION twice RETURN NUMBER IS "
         "BEGIN RETURN 2 * x; END; END;\n"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Ddl(s, std::string("DBMS_METADATA.GET_DDL('") + k.kind + "', '" + k.name + "')"), k.ddl)
            << k.kind << " " << k.name;
    // Asked for as TYPE, a type with a body returns both parts, the specification first.
    const std::string both = Ddl(s, "DBMS_METADATA.GET_DDL('TYPE', 'W3_PT')");
    EXPECT_EQ(both.rfind("\n  CREATE OR REPLACE TYPE \"VZ_META_TYPES\".\"W3_PT\" AS OBJECT", 0), 0u) << both;
    EXPECT_TRUE(Has(both, "\n  CREATE OR REPLACE TYPE BODY \"VZ_META_TYPES\".\"W3_PT\" AS ")) << both;
    // A type that goes takes its text along.
    s.Rows("DROP TYPE w3_names");
    s.Rows("DROP TYPE w3_nums");
    // DISTINCT is needed because a name has one row per source line, and W3_PT has rows for its
    // body as well.
    EXPECT_EQ(s.Rows("SELECT DISTINCT name FROM user_source ORDER BY 1"), "W3_ADDR_T;W3_PT");
}

// Segment and storage clauses stay switched on here, so the replay also proves that they are
// accepted as input.
TEST(DbmsMetadata, WrittenDdlRunsAgain)
{
    sbtest::Session scott;
    ASSERT_TRUE(scott.ok());
    Transform(scott, "SQLTERMINATOR", true);
    Transform(scott, "CONSTRAINTS_AS_ALTER", true);
    // With the schema written out, the statements would name SCOTT's table and not one in the
    // copying user's schema.
    Transform(scott, "EMIT_SCHEMA", false);
    // The CREATE TABLE has to come first, since the comments refer to the table it makes.
    const std::string ddl = Ddl(scott, "DBMS_METADATA.GET_DDL('TABLE', 'DEPT')") +
                            Ddl(scott, "DBMS_METADATA.GET_DEPENDENT_DDL('COMMENT', 'DEPT')");
    sbtest::Session copy("VZ_META_COPY", sbtest::FreshUser("VZ_META_COPY"));
    ASSERT_TRUE(copy.ok());
    size_t start = 0;
    int statements = 0;
    for (size_t end; (end = ddl.find(";", start)) != std::string::npos;
         start = end + 1, ++statements) {
        const std::string statement = ddl.substr(start, end - start);
        EXPECT_EQ(copy.Run(statement).error.message, "") << statement;
    }
    // The key counts as a statement of its own because CONSTRAINTS_AS_ALTER is on.
    EXPECT_EQ(statements, 5); // table, key, three comments
    // The VARCHAR2 columns have no precision, and Oracle joins NULL as empty text, which leaves
    // the blank at the end of their entries.
    EXPECT_EQ(
        copy.Rows(
            "SELECT column_name || ' ' || data_type || ' ' || data_precision FROM user_tab_columns "
            "WHERE table_name = 'DEPT' ORDER BY column_id"),
        "DEPTNO NUMBER 2;DNAME VARCHAR2 ;LOC VARCHAR2 ");
    EXPECT_EQ(copy.Rows("SELECT constraint_name, constraint_type FROM user_constraints WHERE "
                        "table_name = 'DEPT'"),
              "PK_DEPT|P");
    EXPECT_EQ(copy.Rows("SELECT comments FROM user_col_comments WHERE table_name = 'DEPT' AND "
                        "column_name = 'DNAME'"),
              "Department name");
}

}  // namespace
