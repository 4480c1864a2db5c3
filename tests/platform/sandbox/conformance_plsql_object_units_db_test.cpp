// Object types as units and values, as Oracle's PL/SQL Language Reference and
// Object-Relational Developer's Guide document them: a package's object
// variable that holds no object takes no attribute (ORA-06530) while its
// records do; SQL calls methods and reads attributes of what a call or
// another method gives (`point(3, 4).dist()`, `t.o.twice().x`, `f(x).m()`).
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;
using plsqltest::LastError;

constexpr char kUser[] = "VZ_OBJECT_UNITS";

struct ErrorCase {
    const char* block;
    const char* error;
};

class ObjectUnits : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        for (const char* sql : {
                 "CREATE TYPE ou_pt AS OBJECT (x NUMBER, y NUMBER,\n"
                 "  MEMBER FUNCTION dist RETURN NUMBER,\n"
                 "  MEMBER FUNCTION twice RETURN ou_pt,\n"
                 "  MEMBER FUNCTION plus(o ou_pt) RETURN ou_pt)",
                 "CREATE TYPE BODY ou_pt AS\n"
                 "  MEMBER FUNCTION dist RETURN NUMBER IS BEGIN RETURN SQRT(x * x + y * y); END;\n"
                 "  MEMBER FUNCTION twice RETURN ou_pt IS BEGIN RETURN ou_pt(2 * x, 2 * y); END;\n"
                 "  MEMBER FUNCTION plus(o ou_pt) RETURN ou_pt IS BEGIN RETURN ou_pt(x + o.x, y + o.y); END;\n"
                 "END;",
                 "CREATE TYPE ou_plain AS OBJECT (a NUMBER, b VARCHAR2(10))",
                 "CREATE TABLE ou_tab (id NUMBER, o ou_pt)",
                 "INSERT INTO ou_tab VALUES (1, ou_pt(3, 4))",
                 "INSERT INTO ou_tab VALUES (2, NULL)",
                 "CREATE FUNCTION ou_mk(n NUMBER) RETURN ou_pt IS BEGIN RETURN ou_pt(n, n); END;",
                 "CREATE PACKAGE ou_pkg IS\n"
                 "  TYPE rec_t IS RECORD (a NUMBER, b VARCHAR2(10));\n"
                 "  o ou_pt;\n"
                 "  p ou_plain;\n"
                 "  rec rec_t;\n"
                 "  row_v t%ROWTYPE;\n"
                 "  FUNCTION mk(n NUMBER) RETURN ou_pt;\n"
                 "  PROCEDURE set_x(v NUMBER);\n"
                 "END;",
                 "CREATE PACKAGE BODY ou_pkg IS\n"
                 "  FUNCTION mk(n NUMBER) RETURN ou_pt IS BEGIN RETURN ou_pt(n, 2 * n); END;\n"
                 "  PROCEDURE set_x(v NUMBER) IS\n"
                 "  BEGIN\n"
                 "    o.x := v;\n"
                 "  END;\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    // The column names of a query's result, joined by "|".
    static std::string Headings(const std::string& sql)
    {
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        std::string headings;
        if (!OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
            headings = LastError();
        } else {
            OCI_Resultset* rs = OCI_GetResultset(st);
            for (unsigned i = 1; rs && i <= OCI_GetColumnCount(rs); ++i)
                headings += (i > 1 ? "|" : "") + ocilib::Narrow(OCI_ColumnGetName(OCI_GetColumn(rs, i)));
        }
        OCI_StatementFree(st);
        return headings;
    }
};

// An object variable of a package that holds no object (never given one, or
// set to NULL) is atomically NULL: setting one of its attributes raises
// ACCESS_INTO_NULL, from another unit and inside its own package alike.
// Records (RECORD types, %ROWTYPE) are never atomically NULL.
TEST_F(ObjectUnits, PackageObjectVariablesThatHoldNoObjectTakeNoAttribute)
{
    const ErrorCase cases[] = {
        {"BEGIN\n  ou_pkg.o.x := 1;\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at line 2"},
        // A type without methods is no unit of its own.
        {"DECLARE\n  n NUMBER := 1;\nBEGIN\n  ou_pkg.p.b := 'x';\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at line 4"},
        {"BEGIN\n  ou_pkg.set_x(5);\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at \"VZ_OBJECT_UNITS.OU_PKG\", line 5\n"
         "ORA-06512: at line 2"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
    Expect({
        {"BEGIN ou_pkg.rec.a := 1; ou_pkg.row_v.s := 'r'; "
         "DBMS_OUTPUT.PUT_LINE(ou_pkg.rec.a || ou_pkg.row_v.s); END;",
         "1r"},
        // An object whose attributes are all NULL is an object.
        {"BEGIN ou_pkg.o := ou_pt(NULL, NULL); ou_pkg.o.x := 7; ou_pkg.set_x(ou_pkg.o.x + 1); "
         "DBMS_OUTPUT.PUT_LINE(ou_pkg.o.x); ou_pkg.o := NULL; ou_pkg.o.y := 1; "
         "EXCEPTION WHEN ACCESS_INTO_NULL THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || NVL(TO_CHAR(ou_pkg.o.y), 'null')); END;",
         "8|-6530 null"},
    });
}

// SQL calls a member function of what a constructor, a function, a packaged
// function or another method gives, and reads its attributes, anywhere an
// expression stands. In SQL a method on a NULL object gives NULL.
TEST_F(ObjectUnits, SqlCallsMethodsOfWhatCallsGive)
{
    struct RowsCase {
        const char* sql;
        const char* rows;
    };
    const RowsCase cases[] = {
        {"SELECT ou_pt(3, 4).dist() FROM dual", "5"},
        {"SELECT ou_pt(1, 2).twice().twice().y FROM dual", "8"},
        {"SELECT ou_mk(3).twice().x FROM dual", "6"},
        {"SELECT ou_pkg.mk(3).twice().y FROM dual", "12"},
        {"SELECT ou_mk(1).plus(ou_pt(2, 3).twice()).y FROM dual", "7"},
        {"SELECT TO_CHAR(t.o.twice().x) || '/' || t.o.twice().dist() FROM ou_tab t ORDER BY t.id", "6/10|/"},
        {"SELECT t.id FROM ou_tab t WHERE t.o.twice().x > 5", "1"},
        {"SELECT ROUND(ou_pt(1, 1).twice().dist(), 3) FROM dual", "2.828"},
    };
    for (const RowsCase& c : cases)
        EXPECT_EQ(client_->Rows(c.sql), c.rows) << c.sql;
    // judgment: Oracle heads an unnamed expression with its text in upper
    // case without blanks.
    EXPECT_EQ(Headings("SELECT ou_pt(3, 4).dist(), t.o.twice().x FROM ou_tab t"), "OU_PT(3,4).DIST()|T.O.TWICE().X");
    ASSERT_EQ(client_->Run("INSERT INTO ou_tab VALUES (3, ou_pt(1, 2).twice())"), "");
    ASSERT_EQ(client_->Run("UPDATE ou_tab t SET t.o = t.o.twice().plus(ou_pt(1, 1)) WHERE t.id = 3"), "");
    EXPECT_EQ(client_->Rows("SELECT t.o.x || ',' || t.o.y FROM ou_tab t WHERE t.id = 3"), "5,9");
    ASSERT_EQ(client_->Run("DELETE FROM ou_tab WHERE id = 3"), "");
    // The same chains in a PL/SQL block's SQL and expressions.
    Expect({
        {"DECLARE v NUMBER; w NUMBER; BEGIN SELECT t.o.twice().x, ou_mk(2).twice().y INTO v, w FROM ou_tab t "
         "WHERE t.id = 1; DBMS_OUTPUT.PUT_LINE(v || ' ' || w || ' ' || ou_mk(5).twice().x); END;",
         "6 4 10"},
    });
}

}  // namespace
