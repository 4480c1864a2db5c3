// Collections where everyday code keeps them besides plain variables, with
// the results Oracle documents (PL/SQL Language Reference "Collection
// Methods", "Record Variables", "Collection Constructors"): a record's
// field holding a nested table or VARRAY takes every method and subscript a
// variable takes, also in package state and from other units; a package's
// collection read from another unit answers every method as in its own
// body (LIMIT the declared size); a constructor of NULL elements is a
// collection of NULL elements, never an atomically NULL collection.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_COLL_FIELDS";

class PlsqlCollectionFields : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        for (const char* sql : {
                 "CREATE TYPE cf_names AS TABLE OF VARCHAR2(10)",
                 "CREATE OR REPLACE PACKAGE cf_pkg AS\n"
                 "  TYPE va IS VARRAY(5) OF NUMBER;\n"
                 "  TYPE nt IS TABLE OF NUMBER;\n"
                 "  TYPE ib IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                 "  TYPE tagged IS RECORD (name VARCHAR2(20), tags cf_names := cf_names(), nums va);\n"
                 "  w va := va(1, 2, 3);\n"
                 "  n nt := nt(10, 20, 30);\n"
                 "  a ib;\n"
                 "  st tagged;\n"
                 "  PROCEDURE tag(t VARCHAR2);\n"
                 "  FUNCTION own_methods RETURN VARCHAR2;\n"
                 "  FUNCTION tag_count RETURN NUMBER;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY cf_pkg AS\n"
                 "  PROCEDURE tag(t VARCHAR2) IS\n"
                 "  BEGIN\n"
                 "    st.tags.EXTEND;\n"
                 "    st.tags(st.tags.COUNT) := t;\n"
                 "  END;\n"
                 "  FUNCTION own_methods RETURN VARCHAR2 IS\n"
                 "  BEGIN\n"
                 "    RETURN w.LIMIT || ' ' || w.COUNT || ' ' || w.FIRST || ' ' || w.LAST || ' ' || w.NEXT(1) || ' '\n"
                 "      || w.PRIOR(2) || ' ' || CASE WHEN w.EXISTS(3) THEN 'Y' ELSE 'N' END;\n"
                 "  END;\n"
                 "  FUNCTION tag_count RETURN NUMBER IS BEGIN RETURN st.tags.COUNT; END;\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
};

// A package's collections through pkg.var.method from an anonymous block:
// the same answers as in the package's own body. LIMIT is the VARRAY's
// declared size and NULL for a nested table or an index-by table.
TEST_F(PlsqlCollectionFields, PackageCollectionsFromAnotherUnit)
{
    Expect({
        {"BEGIN DBMS_OUTPUT.PUT_LINE(cf_pkg.own_methods); END;", "5 3 1 3 2 1 Y"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(cf_pkg.w.LIMIT || ' ' || cf_pkg.w.COUNT || ' ' || cf_pkg.w.FIRST || ' ' ||\n"
         "  cf_pkg.w.LAST || ' ' || cf_pkg.w.NEXT(1) || ' ' || cf_pkg.w.PRIOR(2) || ' ' ||\n"
         "  CASE WHEN cf_pkg.w.EXISTS(3) THEN 'Y' ELSE 'N' END); END;",
         "5 3 1 3 2 1 Y"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(cf_pkg.n.LIMIT), 'none') || ' ' || cf_pkg.n.COUNT || ' ' ||\n"
         "  cf_pkg.n.LAST || ' ' || CASE WHEN cf_pkg.n.EXISTS(4) THEN 'Y' ELSE 'N' END); END;",
         "none 3 3 N"},
        {"BEGIN cf_pkg.a(5) := 1; cf_pkg.a(9) := 2;\n"
         "  DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(cf_pkg.a.LIMIT), 'none') || ' ' || cf_pkg.a.COUNT || ' ' ||\n"
         "    cf_pkg.a.FIRST || ' ' || cf_pkg.a.NEXT(5) || ' ' || cf_pkg.a.PRIOR(9)); END;",
         "none 2 5 9 5"},
        // Changed from outside: the package's own body sees the change.
        {"BEGIN cf_pkg.w.EXTEND; cf_pkg.w(4) := 4;\n"
         "  DBMS_OUTPUT.PUT_LINE(cf_pkg.own_methods); cf_pkg.w.TRIM; END;",
         "5 4 1 4 2 1 Y"},
    });
}

// A record field holding a collection: EXTEND, element writes and reads,
// COUNT, FIRST/LAST/NEXT/PRIOR, EXISTS, TRIM, DELETE, LIMIT, the field's
// default, and a field left without one being atomically NULL (ORA-06531).
TEST_F(PlsqlCollectionFields, RecordFieldCollections)
{
    const std::string decl =
        "DECLARE\n"
        "  TYPE nt IS TABLE OF NUMBER;\n"
        "  TYPE va IS VARRAY(3) OF NUMBER;\n"
        "  TYPE r IS RECORD (id NUMBER, list nt := nt(), v va := va(1, 2), bare nt);\n"
        "  x r;\n"
        "  y r;\n"
        "BEGIN\n";
    const std::string b1 = decl +
                            "  x.list.EXTEND; x.list(1) := 5; x.list.EXTEND(2); x.list(3) := 7;\n"
                            "  DBMS_OUTPUT.PUT_LINE(x.list.COUNT || ' ' || x.list(1) || ' ' || x.list.FIRST || ' ' ||\n"
                            "    x.list.LAST || ' ' || x.list.NEXT(1) || ' ' || x.list.PRIOR(3) || ' ' ||\n"
                            "    NVL(TO_CHAR(x.list(2)), 'null'));\n"
                            "  x.list.TRIM;\n"
                            "  DBMS_OUTPUT.PUT_LINE(x.list.COUNT || CASE WHEN x.list.EXISTS(3) THEN ' Y' ELSE ' N' END);\n"
                            "  x.list.DELETE;\n"
                            "  DBMS_OUTPUT.PUT_LINE(x.list.COUNT);\n"
                            "END;";
    const std::string b2 = decl +
                            "  DBMS_OUTPUT.PUT_LINE(x.v.LIMIT || ' ' || x.v.COUNT);\n"
                            "  x.v.EXTEND; x.v(3) := 3;\n"
                            "  BEGIN x.v.EXTEND; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
                            "  BEGIN DBMS_OUTPUT.PUT_LINE(x.v(4)); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
                            "  IF x.bare IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); END IF;\n"
                            "  BEGIN DBMS_OUTPUT.PUT_LINE(x.bare.COUNT); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
                            "  BEGIN x.bare.EXTEND; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
                            "  x.bare := nt(3, 1, 2); y.bare := nt(1, 2, 3);\n"
                            "  IF x.bare = y.bare THEN DBMS_OUTPUT.PUT_LINE('equal'); END IF;\n"
                            "  FOR i IN 1 .. y.bare.COUNT LOOP DBMS_OUTPUT.PUT_LINE(y.bare(i)); END LOOP;\n"
                            "END;";
    Expect({
        {b1.c_str(), "3 5 1 3 2 2 null|2 N|0"},
        // x.v(4) of a VARRAY(3) is past its limit: ORA-06532, as Oracle's
        // message text documents ("greater than the limit of a varray").
        {b2.c_str(),
         "3 2|ORA-06532: Subscript outside of limit|ORA-06532: Subscript outside of limit|null|"
         "ORA-06531: Reference to uninitialized collection|ORA-06531: Reference to uninitialized collection|"
         "equal|1|2|3"},
    });
}

// A package's record with a collection field: changed by the package's own
// body and from another unit (pkg.var.field), read both ways.
TEST_F(PlsqlCollectionFields, PackageRecordFieldCollections)
{
    Expect({
        {"BEGIN cf_pkg.tag('a'); cf_pkg.tag('b'); DBMS_OUTPUT.PUT_LINE(cf_pkg.tag_count); END;", "2"},
        {"BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(cf_pkg.st.tags.COUNT || ' ' || cf_pkg.st.tags(2) || ' ' || cf_pkg.st.tags.LAST);\n"
         "  cf_pkg.st.tags.EXTEND; cf_pkg.st.tags(3) := 'c';\n"
         "  DBMS_OUTPUT.PUT_LINE(cf_pkg.tag_count);\n"
         "  cf_pkg.st.tags.TRIM(2);\n"
         "  DBMS_OUTPUT.PUT_LINE(cf_pkg.st.tags.COUNT || ' ' || cf_pkg.st.tags(1));\n"
         "END;",
         "2 b 2|3|1 a"},
        // A method of an atomically NULL field is ORA-06531, LIMIT too.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(cf_pkg.st.nums.LIMIT);\n"
         "EXCEPTION WHEN COLLECTION_IS_NULL THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-6531"},
    });
}

// Collections of collections: each element is a collection of its own
// length; t(i)(j) reads and writes an element, t(i).method works on one,
// the inner type's limit and element size hold, and an element left NULL
// is atomically NULL (ORA-06531).
TEST_F(PlsqlCollectionFields, CollectionsOfCollections)
{
    Expect({
        {"DECLARE\n"
         "  TYPE nt IS TABLE OF NUMBER;\n"
         "  TYPE va IS VARRAY(4) OF VARCHAR2(5);\n"
         "  TYPE ntt IS TABLE OF nt;\n"
         "  TYPE vat IS VARRAY(2) OF va;\n"
         "  t ntt := ntt(nt(1, 2), nt(3));\n"
         "  v vat := vat(va('a'), va('b', 'c'));\n"
         "  e ntt := ntt();\n"
         "  x nt;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(t.COUNT || ' ' || t(1).COUNT || ' ' || t(2).COUNT || ' ' || t(1)(2) || ' ' || t(2).LAST);\n"
         "  t(2).EXTEND; t(2)(2) := 9; t(1).TRIM;\n"
         "  DBMS_OUTPUT.PUT_LINE(t(2)(2) || ' ' || t(2).COUNT || ' ' || t(1).COUNT);\n"
         "  t.EXTEND; t(3) := nt(7, 8, 9); x := t(3);\n"
         "  DBMS_OUTPUT.PUT_LINE(t(3)(3) || ' ' || x.COUNT);\n"
         "  DBMS_OUTPUT.PUT_LINE(v(2).LIMIT || ' ' || v(2)(2) || ' ' || v.LIMIT);\n"
         "  BEGIN v(1)(1) := 'toolong'; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
         "  BEGIN DBMS_OUTPUT.PUT_LINE(t(1)(5)); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
         "  e.EXTEND;\n"
         "  BEGIN e(1).EXTEND; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;\n"
         "  FOR i IN 1 .. t.COUNT LOOP\n"
         "    FOR j IN 1 .. t(i).COUNT LOOP DBMS_OUTPUT.PUT_LINE(i || ',' || j || '=' || t(i)(j)); END LOOP;\n"
         "  END LOOP;\n"
         "END;",
         "2 2 1 2 1|9 2 1|9 3|4 c 2|ORA-06502: PL/SQL: numeric or value error: character string buffer too small|"
         "ORA-06533: Subscript beyond count|ORA-06531: Reference to uninitialized collection|"
         "1,1=1|2,1=3|2,2=9|3,1=7|3,2=8|3,3=9"},
    });
}

// names(NULL) is a collection of one NULL element (COUNT 1, NOT NULL), in
// every place a value is written: declaration, assignment, argument,
// RETURN, SQL; local, package and schema types alike.
TEST_F(PlsqlCollectionFields, ConstructorsOfNullElements)
{
    Expect({
        {"DECLARE\n"
         "  TYPE nt IS TABLE OF VARCHAR2(10);\n"
         "  v nt := nt(NULL);\n"
         "  s cf_names := cf_names(NULL);\n"
         "  u cf_names;\n"
         "  FUNCTION f RETURN cf_names IS BEGIN RETURN cf_names(NULL); END;\n"
         "  PROCEDURE q(p cf_names) IS BEGIN\n"
         "    DBMS_OUTPUT.PUT_LINE(p.COUNT || CASE WHEN p IS NULL THEN ' null' ELSE ' set' END); END;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(v.COUNT || CASE WHEN v IS NULL THEN ' null' ELSE ' set' END ||\n"
         "    CASE WHEN v(1) IS NULL THEN ' element null' END);\n"
         "  DBMS_OUTPUT.PUT_LINE(s.COUNT || CASE WHEN s IS NULL THEN ' null' ELSE ' set' END);\n"
         "  u := cf_names(NULL, NULL); DBMS_OUTPUT.PUT_LINE(u.COUNT);\n"
         "  u := cf_names(NULL); DBMS_OUTPUT.PUT_LINE(u.COUNT);\n"
         "  u := f; DBMS_OUTPUT.PUT_LINE(u.COUNT);\n"
         "  q(cf_names(NULL));\n"
         "  SELECT cf_names(NULL) INTO u FROM dual; DBMS_OUTPUT.PUT_LINE(u.COUNT);\n"
         "END;",
         "1 set element null|1 set|2|1|1|1 set|1"},
    });
    EXPECT_EQ(client_->Rows("SELECT CARDINALITY(cf_names(NULL)) FROM dual"), "1");
    EXPECT_EQ(client_->Rows("SELECT CASE WHEN cf_names(NULL) IS NULL THEN 'null' ELSE 'set' END FROM dual"), "set");
}

}  // namespace
