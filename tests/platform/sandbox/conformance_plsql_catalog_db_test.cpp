// The catalog of stored units as the schema browser and the PL/SQL
// workbench read it: ALL_ARGUMENTS and ALL_PROCEDURES describe each
// subprogram as Oracle's dictionary does.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

class PlsqlCatalogViews : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_CATALOG_VIEWS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE acct (id NUMBER(6) PRIMARY KEY, owner_name VARCHAR2(30), opened DATE)",
                 "CREATE TYPE id_list AS TABLE OF NUMBER",
                 "CREATE TYPE name_arr AS VARRAY(5) OF VARCHAR2(20)",
                 "CREATE TYPE point AS OBJECT (x NUMBER, y NUMBER)",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlCatalogViews::client_ = nullptr;

// DATA_TYPE names the kind of a declared type (PL/SQL RECORD, PL/SQL TABLE
// for an index-by table, TABLE, VARRAY, OBJECT, REF CURSOR) and TYPE_OWNER,
// TYPE_NAME, TYPE_SUBNAME where it is declared (a package's type: the
// package, then the type); a %TYPE argument has its column's type.
// 'PL/SQL TABLE' for an index-by table is DBMS_DESCRIBE's name for it
// (code 251); ALL_ARGUMENTS' documentation lists no values.
TEST_F(PlsqlCatalogViews, ArgumentsNameTheKindAndPlaceOfTheirTypes)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE accts IS\n"
                           "  TYPE acct_rec IS RECORD (id NUMBER, owner_name VARCHAR2(30));\n"
                           "  TYPE amount_tab IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                           "  TYPE name_tab IS TABLE OF VARCHAR2(30);\n"
                           "  TYPE acct_cur IS REF CURSOR;\n"
                           "  PROCEDURE load(r IN OUT acct_rec, amounts OUT amount_tab, names name_tab,\n"
                           "                 c OUT acct_cur, strict BOOLEAN DEFAULT TRUE);\n"
                           "  FUNCTION opened_on(p_id NUMBER) RETURN DATE;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT NVL(argument_name, '-') || ' ' || position || ' ' || data_type || ' ' || "
                            "in_out || ' ' || defaulted || ' ' || type_owner || '.' || type_name || '.' || "
                            "type_subname FROM user_arguments WHERE package_name = 'ACCTS' "
                            "ORDER BY subprogram_id, sequence"),
              "R 1 PL/SQL RECORD IN/OUT N VZ_PLSQL_CATALOG_VIEWS.ACCTS.ACCT_REC|"
              "AMOUNTS 2 PL/SQL TABLE OUT N VZ_PLSQL_CATALOG_VIEWS.ACCTS.AMOUNT_TAB|"
              "NAMES 3 TABLE IN N VZ_PLSQL_CATALOG_VIEWS.ACCTS.NAME_TAB|"
              "C 4 REF CURSOR OUT N VZ_PLSQL_CATALOG_VIEWS.ACCTS.ACCT_CUR|"
              "STRICT 5 PL/SQL BOOLEAN IN Y ..|"
              "- 0 DATE OUT N ..|"
              "P_ID 1 NUMBER IN N ..");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE open_acct(p_id acct.id%TYPE, p_name acct.owner_name%TYPE,\n"
                           "  ids id_list, names name_arr, at point, r accts.acct_rec, c OUT SYS_REFCURSOR) IS\n"
                           "BEGIN\n"
                           "  NULL;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT argument_name || ' ' || data_type || ' ' || type_owner || '.' || type_name || "
                            "'.' || type_subname FROM user_arguments WHERE object_name = 'OPEN_ACCT' "
                            "ORDER BY sequence"),
              "P_ID NUMBER ..|P_NAME VARCHAR2 ..|"
              "IDS TABLE VZ_PLSQL_CATALOG_VIEWS.ID_LIST.|"
              "NAMES VARRAY VZ_PLSQL_CATALOG_VIEWS.NAME_ARR.|"
              "AT OBJECT VZ_PLSQL_CATALOG_VIEWS.POINT.|"
              "R PL/SQL RECORD VZ_PLSQL_CATALOG_VIEWS.ACCTS.ACCT_REC|"
              "C REF CURSOR ..");
    // The scalar types of several words, and those of a national or binary
    // kind, by the names Oracle's dictionary gives them.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE typed_args(bf OUT BINARY_FLOAT, bd BINARY_DOUBLE,\n"
                           "  tz TIMESTAMP WITH TIME ZONE, ltz OUT TIMESTAMP WITH LOCAL TIME ZONE,\n"
                           "  ds INTERVAL DAY TO SECOND, ym OUT INTERVAL YEAR TO MONTH, r RAW, c CHAR, nc NCHAR,\n"
                           "  nv IN OUT NVARCHAR2) IS\n"
                           "BEGIN\n"
                           "  bf := 2.5f;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT argument_name || ' ' || data_type || ' ' || in_out FROM user_arguments "
                            "WHERE object_name = 'TYPED_ARGS' ORDER BY sequence"),
              "BF BINARY_FLOAT OUT|BD BINARY_DOUBLE IN|TZ TIMESTAMP WITH TIME ZONE IN|"
              "LTZ TIMESTAMP WITH LOCAL TIME ZONE OUT|DS INTERVAL DAY TO SECOND IN|YM INTERVAL YEAR TO MONTH OUT|"
              "R RAW IN|C CHAR IN|NC NCHAR IN|NV NVARCHAR2 IN/OUT");
    // A type named with its schema.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION id_count(ids vz_plsql_catalog_views.id_list) RETURN NUMBER IS\n"
                           "BEGIN\n"
                           "  RETURN ids.COUNT;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'ID_COUNT'"), "VALID");
    EXPECT_EQ(client_->Rows("SELECT id_count(id_list(1, 2, 3)) FROM dual"), "3");
    EXPECT_EQ(client_->Rows("SELECT data_type || ' ' || type_owner || '.' || type_name FROM user_arguments "
                            "WHERE object_name = 'ID_COUNT' AND position = 1"),
              "TABLE VZ_PLSQL_CATALOG_VIEWS.ID_LIST");
}

// DETERMINISTIC, PARALLEL_ENABLE and RESULT_CACHE of a function and AUTHID
// of a unit show in ALL_PROCEDURES; a package's procedure without arguments
// has its row too.
TEST_F(PlsqlCatalogViews, ProceduresShowWhatTheirHeadingsDeclare)
{
    for (const char* sql : {
             "CREATE OR REPLACE FUNCTION twice(n NUMBER) RETURN NUMBER DETERMINISTIC PARALLEL_ENABLE IS\n"
             "BEGIN\n"
             "  RETURN n * 2;\n"
             "END;",
             "CREATE OR REPLACE FUNCTION rate RETURN NUMBER RESULT_CACHE IS\n"
             "BEGIN\n"
             "  RETURN 3;\n"
             "END;",
             "CREATE OR REPLACE FUNCTION who RETURN VARCHAR2 AUTHID CURRENT_USER IS\n"
             "BEGIN\n"
             "  RETURN USER;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE tools AUTHID CURRENT_USER AS\n"
             "  FUNCTION half(n NUMBER) RETURN NUMBER DETERMINISTIC;\n"
             "  PROCEDURE reset;\n"
             "  FUNCTION rate RETURN NUMBER RESULT_CACHE;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT object_name || ' ' || NVL(procedure_name, '-') || ' ' || subprogram_id || ' ' || "
                            "deterministic || ' ' || parallel || ' ' || result_cache || ' ' || authid "
                            "FROM user_procedures WHERE object_name IN ('TWICE', 'RATE', 'WHO', 'TOOLS') "
                            "ORDER BY object_name, subprogram_id"),
              "RATE - 1 NO NO YES DEFINER|"
              "TOOLS - 0 NO NO NO CURRENT_USER|"
              "TOOLS HALF 1 YES NO NO CURRENT_USER|"
              "TOOLS RESET 2 NO NO NO CURRENT_USER|"
              "TOOLS RATE 3 NO NO YES CURRENT_USER|"
              "TWICE - 1 YES YES NO DEFINER|"
              "WHO - 1 NO NO NO CURRENT_USER");
    // An object type's methods, numbered as declared.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE shape AS OBJECT (\n"
                           "  side NUMBER,\n"
                           "  MEMBER FUNCTION area RETURN NUMBER,\n"
                           "  MEMBER PROCEDURE grow(f NUMBER),\n"
                           "  STATIC FUNCTION unit RETURN shape\n"
                           ")"),
              "");
    EXPECT_EQ(client_->Rows("SELECT NVL(procedure_name, '-') || ' ' || subprogram_id || ' ' || object_type "
                            "FROM user_procedures WHERE object_name = 'SHAPE' ORDER BY subprogram_id"),
              "- 0 TYPE|AREA 1 TYPE|GROW 2 TYPE|UNIT 3 TYPE");
}

// DBMS_UTILITY.COMPILE_SCHEMA compiles the schema's units again: what still
// has errors stays INVALID with them, the rest becomes VALID; the name is
// case-sensitive, and ORA-20000 / ORA-20001 are its documented errors.
TEST_F(PlsqlCatalogViews, CompileSchemaCompilesTheUnitsAgain)
{
    for (const char* sql : {
             "CREATE TABLE ledger (id NUMBER, amount NUMBER)",
             "CREATE OR REPLACE PROCEDURE post_amount(p_id NUMBER) IS\n"
             "  v NUMBER;\n"
             "BEGIN\n"
             "  SELECT amount INTO v FROM ledger WHERE id = p_id;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE posting IS\n  PROCEDURE run;\nEND;",
             "CREATE OR REPLACE PACKAGE BODY posting IS\n"
             "  PROCEDURE run IS\n"
             "  BEGIN\n"
             "    post_amount(1);\n"
             "  END;\n"
             "END;",
             "ALTER TABLE ledger DROP COLUMN amount",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    const std::string status = "SELECT object_name || ' ' || object_type || ' ' || status FROM user_objects "
                               "WHERE object_name IN ('POST_AMOUNT', 'POSTING') ORDER BY object_name, object_type";
    ASSERT_EQ(client_->Run("BEGIN DBMS_UTILITY.COMPILE_SCHEMA(USER); END;"), "");
    EXPECT_EQ(client_->Rows(status), "POSTING PACKAGE VALID|POSTING PACKAGE BODY INVALID|POST_AMOUNT PROCEDURE INVALID");
    EXPECT_EQ(client_->Rows("SELECT name || ' ' || line || '/' || position || ' ' || text FROM user_errors "
                            "WHERE name IN ('POST_AMOUNT', 'POSTING') ORDER BY name, sequence"),
              "POSTING 4/5 PL/SQL: Statement ignored|"
              "POSTING 4/5 PLS-00905: object VZ_PLSQL_CATALOG_VIEWS.POST_AMOUNT is invalid|"
              "POST_AMOUNT 4/3 PL/SQL: SQL Statement ignored|"
              "POST_AMOUNT 4/10 PL/SQL: ORA-00904: \"AMOUNT\": invalid identifier");
    ASSERT_EQ(client_->Run("ALTER TABLE ledger ADD (amount NUMBER)"), "");
    ASSERT_EQ(client_->Run("BEGIN DBMS_UTILITY.COMPILE_SCHEMA('VZ_PLSQL_CATALOG_VIEWS', compile_all => FALSE); END;"),
              "");
    EXPECT_EQ(client_->Rows(status), "POSTING PACKAGE VALID|POSTING PACKAGE BODY VALID|POST_AMOUNT PROCEDURE VALID");
    EXPECT_EQ(client_->Run("BEGIN DBMS_UTILITY.COMPILE_SCHEMA('vz_plsql_catalog_views'); END;").substr(0, 9),
              "ORA-20000");
    EXPECT_EQ(client_->Run("BEGIN DBMS_UTILITY.COMPILE_SCHEMA('SYS'); END;").substr(0, 9), "ORA-20001");
}

// A view that calls a stored function outlives the function's DROP, as in
// Oracle: INVALID, ORA-04063 on use, VALID again once the function is back.
TEST_F(PlsqlCatalogViews, DroppingAFunctionLeavesItsViewsInvalid)
{
    for (const char* sql : {
             "CREATE TABLE fees (id NUMBER, amount NUMBER)",
             "INSERT INTO fees VALUES (1, 10)",
             "COMMIT",
             "CREATE OR REPLACE FUNCTION with_tax(n NUMBER) RETURN NUMBER IS\n"
             "  rate NUMBER;\n"
             "BEGIN\n"
             "  SELECT 1.5 INTO rate FROM fees WHERE id = 1;\n"
             "  RETURN n * rate;\n"
             "END;",
             "CREATE VIEW fees_v AS SELECT id, with_tax(amount) AS gross FROM fees",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Run("DROP FUNCTION with_tax"), "");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'FEES_V'"), "INVALID");
    EXPECT_EQ(client_->Rows("SELECT gross FROM fees_v"),
              "ORA-04063: view \"VZ_PLSQL_CATALOG_VIEWS.FEES_V\" has errors");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION with_tax(n NUMBER) RETURN NUMBER IS\n"
                           "  rate NUMBER;\n"
                           "BEGIN\n"
                           "  SELECT 2 INTO rate FROM fees WHERE id = 1;\n"
                           "  RETURN n * rate;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT gross FROM fees_v"), "20");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'FEES_V'"), "VALID");
}

// Stored functions in the client's SQL. SQL has no BOOLEAN (ORA-06552 and
// ORA-06553 with PLS-382, as Oracle before 23 reports it); NO_DATA_FOUND
// in a function a query calls gives NULL; a query may not change data.
TEST_F(PlsqlCatalogViews, FunctionsInSqlFollowSqlsRules)
{
    for (const char* sql : {
             "CREATE TABLE items (id NUMBER, label VARCHAR2(10))",
             "INSERT INTO items VALUES (1, 'one')",
             "INSERT INTO items VALUES (2, 'two')",
             "COMMIT",
             "CREATE OR REPLACE FUNCTION is_even(n NUMBER) RETURN BOOLEAN IS\nBEGIN\n  RETURN MOD(n, 2) = 0;\nEND;",
             "CREATE OR REPLACE FUNCTION yes RETURN BOOLEAN IS\nBEGIN\n  RETURN TRUE;\nEND;",
             "CREATE OR REPLACE FUNCTION label_of(p_id NUMBER) RETURN VARCHAR2 IS\n"
             "  v VARCHAR2(10);\n"
             "BEGIN\n"
             "  SELECT label INTO v FROM items WHERE id = p_id;\n"
             "  RETURN v;\n"
             "END;",
             "CREATE OR REPLACE FUNCTION add_item(p_id NUMBER) RETURN NUMBER IS\n"
             "BEGIN\n"
             "  INSERT INTO items VALUES (p_id, 'new');\n"
             "  RETURN p_id;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE checks IS\n"
             "  FUNCTION ok(n NUMBER) RETURN BOOLEAN;\n"
             "  FUNCTION ok(s VARCHAR2) RETURN NUMBER;\n"
             "  FUNCTION always RETURN BOOLEAN;\n"
             "  limit_value NUMBER := 5;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY checks IS\n"
             "  FUNCTION ok(n NUMBER) RETURN BOOLEAN IS BEGIN RETURN TRUE; END;\n"
             "  FUNCTION ok(s VARCHAR2) RETURN NUMBER IS BEGIN RETURN 1; END;\n"
             "  FUNCTION always RETURN BOOLEAN IS BEGIN RETURN TRUE; END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    const char* const kNoBoolean = "ORA-06552: PL/SQL: Statement ignored\nORA-06553: PLS-382: expression is of wrong type";
    const struct {
        const char* sql;
        const char* rows;
    } cases[] = {
        {"SELECT is_even(2) FROM dual", kNoBoolean},
        // Where SQL wants a condition its parser refuses a bare call.
        {"SELECT id FROM items WHERE is_even(id)", "ORA-00920: invalid relational operator"},
        {"SELECT 1 FROM dual WHERE checks.always()", "ORA-00920: invalid relational operator"},
        // Without parentheses: a function once no column has the name.
        {"SELECT yes FROM dual", kNoBoolean},
        {"SELECT checks.ok('x') FROM dual", "1"},
        // SQL cannot read a package's variable.
        {"SELECT checks.limit_value FROM dual", "ORA-06553: PLS-221: 'LIMIT_VALUE' is not a procedure or is undefined"},
        {"SELECT id || ':' || NVL(label_of(id + 1), '-') FROM items ORDER BY label_of(id) DESC", "2:-|1:two"},
        {"SELECT label_of(id) FROM items GROUP BY label_of(id) HAVING label_of(id) > 'o' ORDER BY 1", "one|two"},
        {"SELECT add_item(3) FROM dual",
         "ORA-14551: cannot perform a DML operation inside a query\nORA-06512: at \"VZ_PLSQL_CATALOG_VIEWS.ADD_ITEM\", "
         "line 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client_->Rows(c.sql), c.rows) << c.sql;
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM items"), "2");
}

// ALL_DEPENDENCIES lists what a unit names: a view (not the tables behind
// it), a sequence it reads by NEXTVAL, the units it calls; dropping the
// sequence leaves the unit INVALID.
TEST_F(PlsqlCatalogViews, DependenciesAreWhatTheUnitNames)
{
    for (const char* sql : {
             "CREATE TABLE orders (id NUMBER, total NUMBER)",
             "CREATE VIEW big_orders AS SELECT id FROM orders WHERE total > 100",
             "CREATE SEQUENCE order_seq",
             "CREATE OR REPLACE PROCEDURE note_order IS\nBEGIN\n  NULL;\nEND;",
             "CREATE OR REPLACE FUNCTION next_order RETURN NUMBER IS\n"
             "  n NUMBER;\n"
             "BEGIN\n"
             "  SELECT COUNT(*) INTO n FROM big_orders;\n"
             "  note_order;\n"
             "  RETURN order_seq.NEXTVAL + n;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT referenced_name || ' ' || referenced_type FROM user_dependencies "
                            "WHERE name = 'NEXT_ORDER' ORDER BY referenced_name"),
              "BIG_ORDERS VIEW|NOTE_ORDER PROCEDURE|ORDER_SEQ SEQUENCE|STANDARD PACKAGE");
    ASSERT_EQ(client_->Run("DROP SEQUENCE order_seq"), "");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'NEXT_ORDER'"), "INVALID");
}

// PUBLIC_DEPENDENCY records, by object number, that a table with a foreign
// key depends on the table the key references (and nothing the other way).
TEST_F(PlsqlCatalogViews, ForeignKeysMakeTheTableDependOnItsParent)
{
    for (const char* sql : {
             "CREATE TABLE fk_parent (id NUMBER PRIMARY KEY)",
             "CREATE TABLE fk_child (id NUMBER PRIMARY KEY, parent_id NUMBER REFERENCES fk_parent, "
             "boss_id NUMBER REFERENCES fk_child)",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    const std::string dependsOn =
        "SELECT r.object_name FROM public_dependency d JOIN user_objects o ON o.object_id = d.object_id "
        "JOIN user_objects r ON r.object_id = d.referenced_object_id WHERE o.object_name = ";
    EXPECT_EQ(client_->Rows(dependsOn + "'FK_CHILD' ORDER BY r.object_name"), "FK_PARENT");
    EXPECT_EQ(client_->Rows(dependsOn + "'FK_PARENT' ORDER BY r.object_name"), "");
}

// A function of the user's named without parentheses in a query: its
// column's heading is the name as written, as Oracle makes it.
TEST_F(PlsqlCatalogViews, BareFunctionCallsKeepTheirHeadings)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION seven RETURN NUMBER IS\nBEGIN\n  RETURN 7;\nEND;"), "");
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    ASSERT_TRUE(OCI_ExecuteStmt(st, ocilib::Widen("SELECT seven, seven + 1, seven AS s FROM dual").c_str()))
        << plsqltest::LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    std::string headings;
    for (unsigned i = 1; i <= OCI_GetColumnCount(rs); ++i)
        headings += (i > 1 ? "|" : "") + ocilib::Narrow(OCI_ColumnGetName(OCI_GetColumn(rs, i)));
    EXPECT_EQ(headings, "SEVEN|SEVEN+1|S");
    ASSERT_TRUE(OCI_FetchNext(rs));
    EXPECT_EQ(ocilib::Narrow(OCI_GetString(rs, 2)), "8");
    OCI_StatementFree(st);
}

}  // namespace
