// DESCRIBE of a package and of an object type in the line-mode client, as
// Oracle's command-line client prints them: a package's subprograms, each
// with its heading and argument table; a type's attributes, then each
// method under a METHOD heading (SELF is not listed among its arguments).
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_DESCRIBE_PKG_TYPES";
const char* const kPassword = "pw_describe_pkg_types";

class LineDescribePackagesTypes : public linetest::ScriptFixture {
protected:
    LineDescribePackagesTypes() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

const char* const kArgHeading =
    " Argument Name                  Type                    In/Out Default?\n"
    " ------------------------------ ----------------------- ------ --------\n";

// judgment: the subprograms come by name (as DESCRIBE of DBMS_OUTPUT starts
// with DISABLE), overloads in their declared order.
TEST_F(LineDescribePackagesTypes, PackageListsItsSubprogramsWithArguments)
{
    const std::string spec =
        "CREATE OR REPLACE PACKAGE dp_pkg AS\n"
        "  PROCEDURE zap;\n"
        "  FUNCTION total(d DATE DEFAULT SYSDATE) RETURN NUMBER;\n"
        "  PROCEDURE add_one(a NUMBER, b IN OUT VARCHAR2);\n"
        "  PROCEDURE add_one(a VARCHAR2);\n"
        "END;\n/\n";
    Expect({
        {(spec + "DESCRIBE dp_pkg\n").c_str(),
         {"PROCEDURE ADD_ONE\n", kArgHeading,
          " A                              NUMBER                  IN\n"
          " B                              VARCHAR2                IN/OUT\n",
          "PROCEDURE ADD_ONE\n", kArgHeading, " A                              VARCHAR2                IN\n",
          "FUNCTION TOTAL RETURNS NUMBER\n", kArgHeading,
          " D                              DATE                    IN     DEFAULT\n",
          "PROCEDURE ZAP\n"}},
        // Through a synonym, and by owner.name.
        {"CREATE OR REPLACE SYNONYM dp_syn FOR dp_pkg;\nDESC dp_syn\n",
         {"PROCEDURE ADD_ONE\n", "FUNCTION TOTAL RETURNS NUMBER\n", "PROCEDURE ZAP\n"}},
        {"DESC vz_sqlplus_describe_pkg_types.dp_pkg\n", {"PROCEDURE ADD_ONE\n", "PROCEDURE ZAP\n"}},
    });
    // A procedure without arguments has no argument table.
    const std::string out = Script("DESCRIBE dp_pkg\n");
    EXPECT_NE(out.find("PROCEDURE ZAP\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("PROCEDURE ZAP\n Argument"), std::string::npos) << out;
    EXPECT_EQ(out.find("ORA-04043"), std::string::npos) << out;
}

TEST_F(LineDescribePackagesTypes, ObjectTypeListsAttributesThenMethods)
{
    Expect({
        {"CREATE OR REPLACE TYPE dp_point AS OBJECT (\n"
         "  x NUMBER(5), label VARCHAR2(20),\n"
         "  MEMBER FUNCTION dist RETURN NUMBER,\n"
         "  MEMBER PROCEDURE move(dx NUMBER, dy NUMBER DEFAULT 0),\n"
         "  STATIC FUNCTION origin RETURN dp_point,\n"
         "  CONSTRUCTOR FUNCTION dp_point(x NUMBER) RETURN SELF AS RESULT);\n/\n"
         "DESCRIBE dp_point\n",
         {" Name                                      Null?    Type\n"
          " ----------------------------------------- -------- ----------------------------\n"
          " X                                                  NUMBER(5)\n"
          " LABEL                                              VARCHAR2(20)\n",
          "\nMETHOD\n------\n MEMBER FUNCTION DIST RETURNS NUMBER\n",
          "\nMETHOD\n------\n MEMBER PROCEDURE MOVE\n", kArgHeading,
          " DX                             NUMBER                  IN\n"
          " DY                             NUMBER                  IN     DEFAULT\n",
          "\nMETHOD\n------\n STATIC FUNCTION ORIGIN RETURNS DP_POINT\n",
          "\nMETHOD\n------\n FINAL CONSTRUCTOR FUNCTION DP_POINT RETURNS SELF AS RESULT\n", kArgHeading,
          " X                              NUMBER                  IN\n"}},
        // A type without methods: its attributes alone.
        {"CREATE OR REPLACE TYPE dp_pair AS OBJECT (a NUMBER, b DATE);\n/\nDESC dp_pair\n",
         {" A                                                  NUMBER\n"
          " B                                                  DATE\n"}},
    });
    const std::string out = Script("DESCRIBE dp_point\n");
    // SELF is the object the member works on, not an argument.
    EXPECT_EQ(out.find("\n SELF "), std::string::npos) << out;
    EXPECT_EQ(out.find("DIST RETURNS NUMBER\n Argument"), std::string::npos) << out;
    EXPECT_EQ(out.find("ORA-04043"), std::string::npos) << out;
}

}  // namespace
