// SYS's ready-made collection types (SYS.ODCIVARCHAR2LIST, ODCINUMBERLIST,
// ODCIDATELIST, ODCIRAWLIST: VARRAY(32767) of VARCHAR2(4000), NUMBER, DATE,
// RAW(2000)) as an ordinary user meets them, with the results Oracle
// documents (SQL Language Reference "TABLE Collection Expressions",
// CARDINALITY, MEMBER OF; PL/SQL Language Reference "Collection Methods",
// "Pipelined Table Functions"; Database Reference ALL_TYPES, ALL_COLL_TYPES).
#include <gtest/gtest.h>

#include <string>

#include "plsql_client.h"

namespace {

// Queries, PL/SQL blocks and DDL run through the suite's client_ as one ordinary user, and the
// text that comes back is compared with literals. Rows joins result rows with "|", Expect does the
// same with the output lines of a block, and Run returns an error text that is empty on success.
// The sample table t is only read, and the units created along the way use CREATE OR REPLACE. The
// refused DDL at the end is followed by queries that use the same types again.
constexpr char kUser[] = "VZ_SYS_COLL_TYPES";

// The expected results need t to hold exactly three rows whose n values add up to 6, with s 'one'
// at n = 1 and 'three' at n = 3.
class SysCollectionTypes : public plsqltest::SampleTableSuite<kUser> {};

struct QueryCase {
    const char* query;
    const char* rows;  // first column of each row, "|"-joined
};

// An empty constructor gives no rows, so COUNT(*) is 0, while a constructor given NULL holds one
// element that is null, which NVL turns into 'null'.
TEST_F(SysCollectionTypes, TableOfAConstructorGivesOneRowPerElementInColumnValue)
{
    for (const QueryCase& c : std::vector<QueryCase>{
             {"SELECT * FROM TABLE(sys.odcinumberlist(1, 2, 3))", "1|2|3"},
             {"SELECT column_value FROM TABLE(SYS.ODCIVARCHAR2LIST('x', 'y')) ORDER BY 1 DESC", "y|x"},
             // One string is an element, not the text of a whole collection.
             {"SELECT column_value FROM TABLE(sys.odcivarchar2list('only'))", "only"},
             {"SELECT COUNT(*) FROM TABLE(sys.odcivarchar2list())", "0"},
             {"SELECT NVL(column_value, 'null') FROM TABLE(sys.odcivarchar2list(NULL))", "null"},
             {"SELECT TO_CHAR(column_value, 'YYYY-MM-DD') FROM TABLE(sys.odcidatelist(DATE '2024-02-29'))",
              "2024-02-29"},
             {"SELECT RAWTOHEX(column_value) FROM TABLE(sys.odcirawlist(HEXTORAW('AB01')))", "AB01"},
             {"SELECT l.column_value * 2 FROM TABLE(sys.odcinumberlist(5, 6)) l ORDER BY 1", "10|12"},
             {"SELECT s FROM t WHERE n IN (SELECT column_value FROM TABLE(sys.odcinumberlist(1, 3))) ORDER BY n",
              "one|three"},
             {"SELECT CARDINALITY(sys.odcinumberlist(1, 2, 3)) FROM dual", "3"},
             {"SELECT COUNT(*) FROM t WHERE n MEMBER OF sys.odcinumberlist(2, 3)", "2"},
         })
        EXPECT_EQ(client_->Rows(c.query), c.rows) << c.query;
}

TEST_F(SysCollectionTypes, VariablesTakeTheMethodsOfAVarray)
{
    // EXTEND must come before l(2) := 'b', because assigning does not grow a varray. COUNT and
    // LAST are then 2 and LIMIT is the declared 32767; TRIM drops element 2, so EXISTS(2) is
    // false. In the second block n is null until BULK COLLECT fills it. Inside that SELECT, n
    // means the column of t, since column names win over variables in SQL, and the loop adds 1 + 2
    // + 3 = 6.
    Expect({
        {"DECLARE\n"
         "  l sys.odcivarchar2list := sys.odcivarchar2list('a');\n"
         "BEGIN\n"
         "  l.EXTEND;\n"
         "  l(2) := 'b';\n"
         "  DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || l.LIMIT || ' ' || l.FIRST || ' ' || l.LAST || ' ' || l(1) || l(2));\n"
         "  l.TRIM;\n"
         "  DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || CASE WHEN l.EXISTS(2) THEN 'y' ELSE 'n' END);\n"
         "END;",
         "2 32767 1 2 ab|1 n"},
        {"DECLARE\n"
         "  n sys.odcinumberlist;\n"
         "  d sys.odcidatelist := sys.odcidatelist(DATE '2020-02-29');\n"
         "  s NUMBER := 0;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(CASE WHEN n IS NULL THEN 'null' END);\n"
         "  SELECT n BULK COLLECT INTO n FROM t ORDER BY n;\n"
         "  FOR r IN (SELECT column_value v FROM TABLE(n)) LOOP s := s + r.v; END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(n.COUNT || ' ' || s || ' ' || CARDINALITY(n));\n"
         "  IF 2 MEMBER OF n THEN DBMS_OUTPUT.PUT_LINE('member'); END IF;\n"
         "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(d(1) + 1, 'YYYY-MM-DD'));\n"
         "END;",
         "null|3 6 3|member|2020-03-01"},
    });
    struct ErrorCase {
        const char* block;
        const char* error;  // the start of the error text
    };
    // The first block extends a collection that was never constructed, the second writes to
    // subscript 2 while COUNT is 1. Both are far below the limit of 32767, so neither error is
    // about the bound.
    for (const ErrorCase& c : std::vector<ErrorCase>{
             {"DECLARE d sys.odcidatelist; BEGIN d.EXTEND; END;", "ORA-06531: Reference to uninitialized collection"},
             {"DECLARE n sys.odcinumberlist := sys.odcinumberlist(1);\nBEGIN\n  n(2) := 5;\nEND;",
              "ORA-06533: Subscript beyond count"},
         }) {
        std::string error = client_->Run(c.block);
        // rfind with position 0 matches only at the start of the text, so the lines that follow
        // the message, such as the ORA-06512 position, are not compared.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.block << ": " << error;
    }
}

// str_split pipes its elements one at a time and ends with a bare RETURN, while tens builds the
// whole list and returns it. TABLE() must read both alike.
TEST_F(SysCollectionTypes, UnitsTakeAndReturnThemPipelinedToo)
{
    for (const char* ddl : {
             "CREATE OR REPLACE FUNCTION str_split(p VARCHAR2) RETURN sys.odcivarchar2list PIPELINED IS\n"
             "BEGIN\n"
             "  FOR i IN 1 .. REGEXP_COUNT(p, '[^,]+') LOOP\n"
             "    PIPE ROW (REGEXP_SUBSTR(p, '[^,]+', 1, i));\n"
             "  END LOOP;\n"
             "  RETURN;\n"
             "END;",
             "CREATE OR REPLACE FUNCTION tens(k NUMBER) RETURN sys.odcinumberlist IS\n"
             "  l sys.odcinumberlist := sys.odcinumberlist();\n"
             "BEGIN\n"
             "  FOR i IN 1 .. k LOOP l.EXTEND; l(l.LAST) := i * 10; END LOOP;\n"
             "  RETURN l;\n"
             "END;",
             "CREATE OR REPLACE PROCEDURE show_list(p IN sys.odcivarchar2list) IS\n"
             "BEGIN\n"
             "  FOR i IN 1 .. p.COUNT LOOP DBMS_OUTPUT.PUT_LINE(i || '=' || p(i)); END LOOP;\n"
             "END;",
         }) {
        // A failed CREATE ends the test here, because the queries after the loop call all three
        // units.
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
        // Oracle can store a unit that has compilation errors and mark it INVALID, so its status
        // is checked as well. The query returns only units that are not VALID, so no rows is the
        // good result.
        EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name IN ('STR_SPLIT', 'TENS', "
                                "'SHOW_LIST') AND status <> 'VALID'"),
                  "")
            << ddl;
    }
    // The pattern finds three runs without a comma in 'a,bb,c', so i goes from 1 to 3. There is no
    // ORDER BY: the rows are expected in the order they were piped.
    EXPECT_EQ(client_->Rows("SELECT column_value FROM TABLE(str_split('a,bb,c'))"), "a|bb|c");
    EXPECT_EQ(client_->Rows("SELECT SUM(column_value) FROM TABLE(tens(3))"), "60");
    // The list is passed to a procedure parameter from a block, and tens(2) is queried inside
    // PL/SQL, giving 10 + 20 = 30.
    Expect({{"DECLARE s NUMBER;\nBEGIN\n  show_list(sys.odcivarchar2list('x', 'y'));\n"
             "  SELECT SUM(column_value) INTO s FROM TABLE(tens(2));\n  DBMS_OUTPUT.PUT_LINE(s);\nEND;",
             "1=x|2=y|30"}});
}

TEST_F(SysCollectionTypes, DictionaryShowsThemAsSysVarrays)
{
    // No owner is filtered here, so a type of the same name pattern under another owner would show
    // up as an extra row.
    EXPECT_EQ(client_->Rows("SELECT type_name || ' ' || owner || ' ' || typecode || ' ' || attributes FROM all_types "
                            "WHERE type_name LIKE 'ODCI%LIST' ORDER BY type_name"),
              "ODCIDATELIST SYS COLLECTION 0|ODCINUMBERLIST SYS COLLECTION 0|ODCIRAWLIST SYS COLLECTION 0|"
              "ODCIVARCHAR2LIST SYS COLLECTION 0");
    // DATE and NUMBER elements have a null length, which || joins as nothing, so their rows end in
    // a space. RAW and VARCHAR2 rows end in 2000 and 4000.
    EXPECT_EQ(client_->Rows("SELECT type_name || ' ' || owner || ' ' || coll_type || ' ' || upper_bound || ' ' || "
                            "elem_type_name || ' ' || length FROM all_coll_types "
                            "WHERE owner = 'SYS' AND type_name LIKE 'ODCI%LIST' ORDER BY type_name"),
              "ODCIDATELIST SYS VARYING ARRAY 32767 DATE |ODCINUMBERLIST SYS VARYING ARRAY 32767 NUMBER |"
              "ODCIRAWLIST SYS VARYING ARRAY 32767 RAW 2000|ODCIVARCHAR2LIST SYS VARYING ARRAY 32767 VARCHAR2 4000");
    // They are SYS's: the user's own views list none of them.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_coll_types WHERE type_name LIKE 'ODCI%'"), "0");
}

TEST_F(SysCollectionTypes, AnOrdinaryUserCannotCreateOrChangeThem)
{
    // Replacing, dropping and adding a type in SYS must all give the same error, even for vz_mine,
    // a name that is not one of the ready-made types.
    for (const char* ddl : {
             "CREATE OR REPLACE TYPE sys.odcivarchar2list AS VARRAY(5) OF NUMBER",
             "DROP TYPE sys.odcinumberlist",
             "CREATE TYPE sys.vz_mine AS TABLE OF NUMBER",
         }) {
        std::string error = client_->Run(ddl);
        EXPECT_EQ(error.rfind("ORA-01031: insufficient privileges", 0), 0u) << ddl << ": " << error;
    }
    // Had the replacement taken effect, the type would hold numbers and 'a' and 'b' could not be
    // its elements. The next query does the same for the type named in the DROP.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM TABLE(sys.odcivarchar2list('a', 'b'))"), "2");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM TABLE(sys.odcinumberlist(1))"), "1");
}

}  // namespace
