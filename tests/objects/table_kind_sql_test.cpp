// The clauses of object, external, index-organized, clustered and
// partitioned tables: the worked examples, the corner cases of each clause,
// composite partitions carrying their own subpartitions, and a loaded
// external table's REJECT LIMIT of Default.
#include <gtest/gtest.h>

#include "objects/table_kind_sql.h"

namespace {

// Pins down the clause text that the builders return, line breaks included, without needing a
// database. A test fills one input struct, calls a builder, then changes a few fields and calls it
// again, so a later expectation also depends on fields set earlier in the same test. The input's
// flags decide whether a builder writes the tail of a CREATE TABLE or the part that belongs in an
// ALTER. ObjectTableIotSql() gives the sort of text that IndexOrganizedSql() takes as its second
// argument.
TEST(ObjectTableSql, ObjectIdentifierForms)
{
    ObjectTableInput in;
    in.typeOwner = "APP";
    in.typeName = "ADDRESS_T";
    in.systemGenerated = false;
    in.indexName = "ADDR_PK";
    in.keyColumns = {"STREET"};
    EXPECT_EQ(ObjectTableSql(in, 0),
              "OF APP.ADDRESS_T\n(\nCONSTRAINT ADDR_PK PRIMARY KEY (STREET)\n)\n"
              "OBJECT IDENTIFIER IS PRIMARY KEY\n");
    in.indexName.clear();
    // A blank key row is skipped rather than leaving an empty place between commas: "A", "", "B"
    // becomes (A,B). With the index name cleared as well, the CONSTRAINT part goes and PRIMARY KEY
    // stands alone.
    in.keyColumns = {"A", "", "B"};
    EXPECT_EQ(ObjectTableSql(in, 1),
              "OF APP.ADDRESS_T\n(\n PRIMARY KEY (A,B)\n)\n ON COMMIT DELETE ROWS\n"
              "OBJECT IDENTIFIER IS PRIMARY KEY\n");

    // A system-generated identifier leaves the key list out, although keyColumns still holds A and
    // B. The same indexName now names the OIDINDEX instead of the constraint.
    in.systemGenerated = true;
    in.indexName = "ADDR_OID";
    EXPECT_EQ(ObjectTableSql(in, 2), "OF APP.ADDRESS_T\n ON COMMIT PRESERVE ROWS\n"
                                     "OBJECT IDENTIFIER IS SYSTEM GENERATED\nOIDINDEX ADDR_OID\n");
    EXPECT_EQ(OidIndexClause("", "PCTFREE 5\n"), "OIDINDEX (\nPCTFREE 5\n)");
    EXPECT_EQ(ObjectTableIotSql(in), "");

    // For an index-organized table the identifier clause moves from ObjectTableSql() to
    // ObjectTableIotSql(), so that it is written once. The moved text has no final newline,
    // because ORGANIZATION INDEX follows it on the same line.
    in.indexOrganized = true;
    EXPECT_EQ(ObjectTableSql(in, 0), "OF APP.ADDRESS_T\n");
    EXPECT_EQ(ObjectTableIotSql(in), "OBJECT IDENTIFIER IS SYSTEM GENERATED\nOIDINDEX ADDR_OID");
    in.systemGenerated = false;
    EXPECT_EQ(ObjectTableIotSql(in), "OBJECT IDENTIFIER IS PRIMARY KEY");
}

TEST(ExternalTableSql, NewTableClauseAndLoadedTableAlter)
{
    ExternalTableInput in;
    in.type = "ORACLE_LOADER";
    in.directory = "DATA_DIR";
    in.accessParameters = "FIELDS TERMINATED BY ','";
    // A location in the Default directory is written as the bare file name, while another
    // directory goes in front of its file, as in LOG_DIR:'b.csv'.
    in.locations = {{"Default", "a.csv"}, {"LOG_DIR", "b.csv"}};
    in.rejectLimit = "Unlimited";
    EXPECT_EQ(ExternalTableSql(in),
              "ORGANIZATION EXTERNAL (\nTYPE ORACLE_LOADER\nDEFAULT DIRECTORY DATA_DIR\n"
              "ACCESS PARAMETERS (\nFIELDS TERMINATED BY ',')\nLOCATION ('a.csv',\n"
              "LOG_DIR:'b.csv'\n)\n)\nREJECT LIMIT Unlimited");

    // Lower-case "default" counts as the default directory too, and the quote in the file name is
    // doubled to keep the SQL literal whole.
    in.locations = {{"default", "it's.csv"}};
    in.rejectLimit = "Default";
    in.parallel = "Yes";
    in.parallelChanged = true;
    const wxString sql = ExternalTableSql(in);
    EXPECT_TRUE(sql.Contains("LOCATION ('it''s.csv'\n)\n)\nPARALLEL\n")) << sql;
    EXPECT_FALSE(sql.Contains("REJECT")) << sql;
    in.locations.clear();
    EXPECT_TRUE(ExternalTableSql(in).Contains("LOCATION ()\n"));

    // For a loaded table the ORGANIZATION EXTERNAL wrapper, the type and the parallel clause are
    // gone. The access parameters come back only once accessParametersEdited is set.
    in.isNew = false;
    in.locations = {{"Default", "a.csv"}};
    EXPECT_EQ(ExternalTableSql(in), "DEFAULT DIRECTORY DATA_DIR\nLOCATION ('a.csv'\n)\n");
    in.accessParametersEdited = true;
    EXPECT_TRUE(ExternalTableSql(in).Contains("ACCESS PARAMETERS (\nFIELDS TERMINATED BY ',')\n"));
    EXPECT_EQ(RejectLimitSql("T", "100"), "ALTER TABLE T REJECT LIMIT 100");
    // An ALTER has to state a number to return to the default, so Default becomes 0 here, whereas
    // the CREATE text simply leaves the clause out.
    EXPECT_EQ(RejectLimitSql("T", "Default"), "ALTER TABLE T REJECT LIMIT 0");
}

TEST(IndexOrganizedSql, CreateTailAndAlters)
{
    IndexOrganizedInput in;
    in.owner = "APP";
    in.table = "T";
    in.indexName = "T_PK";
    in.keyColumns = {"ID", "", "CODE"};
    in.pctThreshold = "20";
    in.pctThresholdEdited = true;
    in.compress = "No";
    in.overflow = true;
    in.overflowColumn = "NOTE";
    // The text begins with a comma because it continues an open column list, and the parenthesis
    // after the key closes that list.
    EXPECT_EQ(IndexOrganizedSql(in, ""),
              ",CONSTRAINT T_PK\nPRIMARY KEY (ID,CODE))\nORGANIZATION INDEX\nPCTTHRESHOLD 20\n"
              "NOCOMPRESS\nINCLUDING NOTE OVERFLOW\n");

    // Numbers only, and only when typed; a blank name writes no CONSTRAINT.
    for (const char* pct : {"1.5", "Default", ""}) {
        in.pctThreshold = pct;
        EXPECT_FALSE(IndexOrganizedSql(in, "").Contains("PCTTHRESHOLD")) << pct;
    }
    in.indexName = "  ";
    in.compress = "Yes";
    in.overflow = false;
    EXPECT_EQ(IndexOrganizedSql(in, ""), ",PRIMARY KEY (ID,CODE))\nORGANIZATION INDEX\nCOMPRESS\n");
    in.indexName.clear();
    // With an object identifier clause there is no column list to continue, so the key opens its
    // own parenthesis instead of starting with a comma.
    EXPECT_EQ(IndexOrganizedSql(in, "OBJECT IDENTIFIER IS PRIMARY KEY"),
              "(PRIMARY KEY (ID,CODE))\nOBJECT IDENTIFIER IS PRIMARY KEY ORGANIZATION INDEX\n"
              "COMPRESS\n");

    in.isNew = false;
    EXPECT_EQ(IndexOrganizedSql(in, ""), "");
    // pctThresholdEdited is still set from the start of the test, which is why the threshold gives
    // the first ALTER. The overflow is added before INCLUDING names its column.
    in.pctThreshold = "30";
    in.overflow = true;
    in.overflowClicked = true;
    in.columnChosen = true;
    const wxArrayString alters = IndexOrganizedAlters(in);
    ASSERT_EQ(alters.size(), 3u);
    EXPECT_EQ(alters[0], "ALTER TABLE APP.T PCTTHRESHOLD 30\n");
    EXPECT_EQ(alters[1], "ALTER TABLE APP.T  ADD OVERFLOW\n");
    EXPECT_EQ(alters[2], "ALTER TABLE APP.T  INCLUDING NOTE");
    in.overflow = false;  // checked, then unchecked again
    EXPECT_EQ(IndexOrganizedAlters(in).size(), 1u);
}

TEST(TableClusterSql, ColumnsJoinedByLines)
{
    EXPECT_EQ(TableClusterSql("APP", "EMP_DEPT", {"DEPT_ID"}), "CLUSTER APP.EMP_DEPT(DEPT_ID)\n");
    EXPECT_EQ(TableClusterSql("APP", "C", {"A", "B"}), "CLUSTER APP.C(A,\nB)\n");
}

TEST(PartitionBySql, MethodsBoundsAndNestedSubpartitions)
{
    PartitionByInput range;
    range.method = 1;
    range.columns = "REGION_ID";
    // The fields are the name, the method code, the bounds and the storage text. Code 1 writes
    // VALUES LESS THAN, 2 writes no bounds and 4 writes VALUES(...).
    range.partitions = {{"P1", 1, "10", ""}, {"P2", 1, "MAXVALUE", ""}};
    EXPECT_EQ(PartitionBySql(range), "PARTITION BY RANGE (REGION_ID)\n(PARTITION P1\n"
                                     "VALUES LESS THAN (10)\n,\nPARTITION P2\n"
                                     "VALUES LESS THAN (MAXVALUE)\n)");

    PartitionByInput hash;
    hash.method = 2;
    hash.columns = "ID";
    hash.partitions = {{"H1", 2, "", ""}, {"H2", 2, "", "TABLESPACE USERS\n"}};
    EXPECT_EQ(PartitionBySql(hash),
              "PARTITION BY HASH (ID)\n(PARTITION H1\n,\nPARTITION H2\nTABLESPACE USERS\n)");

    PartitionByInput list;
    list.method = 4;
    list.columns = "REGION";
    list.partitions = {{"EU", 4, "'EU','US'", ""}};
    EXPECT_TRUE(PartitionBySql(list).Contains("\nVALUES('EU','US')\n"));
    list.partitions.clear();
    EXPECT_EQ(PartitionBySql(list), "PARTITION BY LIST (REGION)\n()");

    // Each partition carries the subpartitions defined for it.
    PartitionByInput composite;
    composite.method = 3;
    composite.columns = "ID";
    composite.subColumns = "CODE";
    PartitionSpec p1{"P1", 1, "100", ""};
    // P2 below gets no subpartitions and so no inner parentheses. The newline ending P1_B's
    // storage text is dropped before the closing parenthesis, unlike that of partition H2 above.
    p1.subpartitions = {{"P1_A", 2, "", ""}, {"P1_B", 2, "", "TABLESPACE USERS\n"}};
    PartitionSpec p2{"P2", 1, "MAXVALUE", ""};
    composite.partitions = {p1, p2};
    EXPECT_EQ(PartitionBySql(composite),
              "PARTITION BY RANGE (ID)\nSUBPARTITION BY HASH (CODE)\n(PARTITION P1\n"
              "VALUES LESS THAN (100)\n(SUBPARTITION P1_A,\nSUBPARTITION P1_B\nTABLESPACE USERS)\n"
              ",\nPARTITION P2\nVALUES LESS THAN (MAXVALUE)\n)");
    composite.subpartitionList = true;
    composite.partitions = {p1};
    composite.partitions[0].subpartitions = {{"P1_EU", 4, "'EU'", ""}};
    EXPECT_TRUE(PartitionBySql(composite).Contains(
        "SUBPARTITION BY LIST (CODE)\n(PARTITION P1\nVALUES LESS THAN (100)\n"
        "(SUBPARTITION P1_EU\nVALUES('EU'))\n)"));
}

TEST(PartitionBySql, TypedNamesStayPlainOrAreQuoted)
{
    PartitionByInput range;
    range.method = 1;
    // The column text is split at its commas and each name is treated by itself: ID stays plain,
    // while region needs quotes to keep its lower case.
    range.columns = "ID,region";
    // NewPartition_1 is a valid plain name and stays unquoted in spite of its mixed case. The
    // space and parenthesis in "P 2) X" would break the statement without quotes.
    range.partitions = {{"NewPartition_1", 1, "1,2", ""}, {"P 2) X", 1, "3,4", ""}};
    EXPECT_EQ(PartitionBySql(range), "PARTITION BY RANGE (ID,\"region\")\n"
                                     "(PARTITION NewPartition_1\nVALUES LESS THAN (1,2)\n,\n"
                                     "PARTITION \"P 2) X\"\nVALUES LESS THAN (3,4)\n)");
}

}  // namespace
