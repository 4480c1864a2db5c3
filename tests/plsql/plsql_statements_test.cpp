// The statements of the stored-code editor and the invalid-objects tab,
// made without a window or a session.
#include <gtest/gtest.h>

#include "plsql/invalid_objects.h"
#include "objects/plsql_source_panel.h"
#include "plsql/plsql_statements.h"

using namespace COMMOM;

namespace {

// The status matters only to some of the statements, so it may be left out and is then 0.
kxObjectInfo Unit(ObjectType type, const wxString& owner, const wxString& name, int status = 0)
{
    kxObjectInfo info;
    info.type = type;
    info.owner = owner;
    info.name = name;
    info.status = status;
    return info;
}

}  // namespace

// The name has to be found by reading the head word by word. Searching for the text P would hit
// REPLACE first, and ACE occurs in REPLACE too. BODY is a keyword when a name follows it and the
// unit's own name when AS follows, so "PACKAGE BODY AS" becomes "PACKAGE SCOTT.BODY AS".
TEST(PlsqlStatements, OwnerGoesBeforeTheUnitNameOnly)
{
    struct Case {
        const char* statement;
        const char* owner;
        // Blanks, line breaks, comments and the case of the keywords must come through as they
        // were; the owner and its dot are the only insertion.
        const char* expected;
    } cases[] = {
        // A unit whose name also occurs in the keywords before it.
        {"CREATE OR REPLACE PROCEDURE P IS BEGIN NULL; END;", "SCOTT",
         "CREATE OR REPLACE PROCEDURE SCOTT.P IS BEGIN NULL; END;"},
        {"CREATE OR REPLACE PACKAGE BODY BODY AS END;", "SCOTT", "CREATE OR REPLACE PACKAGE BODY SCOTT.BODY AS END;"},
        {"CREATE OR REPLACE PACKAGE ACE AS END;", "SCOTT", "CREATE OR REPLACE PACKAGE SCOTT.ACE AS END;"},
        {"CREATE OR REPLACE PACKAGE BODY AS END;", "SCOTT", "CREATE OR REPLACE PACKAGE SCOTT.BODY AS END;"},
        {"CREATE OR REPLACE PACKAGE BODY \"x\" AS END;", "SCOTT", "CREATE OR REPLACE PACKAGE BODY SCOTT.\"x\" AS END;"},
        {"CREATE OR REPLACE TYPE AGE AS OBJECT (a NUMBER)", "SCOTT",
         "CREATE OR REPLACE TYPE SCOTT.AGE AS OBJECT (a NUMBER)"},
        {"CREATE FUNCTION f\n  RETURN NUMBER IS BEGIN RETURN 1; END;", "HR",
         "CREATE FUNCTION HR.f\n  RETURN NUMBER IS BEGIN RETURN 1; END;"},
        {"CREATE OR REPLACE package   /* c */ \"Mixed\" AS END;", "SCOTT",
         "CREATE OR REPLACE package   /* c */ SCOTT.\"Mixed\" AS END;"},
        // Owners that are not plain names are quoted.
        {"CREATE OR REPLACE PROCEDURE P IS BEGIN NULL; END;", "Odd Owner",
         "CREATE OR REPLACE PROCEDURE \"Odd Owner\".P IS BEGIN NULL; END;"},
        // Already qualified, or not a unit head: unchanged.
        {"CREATE OR REPLACE PROCEDURE HR.P IS BEGIN NULL; END;", "SCOTT",
         "CREATE OR REPLACE PROCEDURE HR.P IS BEGIN NULL; END;"},
        {"CREATE OR REPLACE VIEW P AS SELECT 1 FROM dual", "SCOTT", "CREATE OR REPLACE VIEW P AS SELECT 1 FROM dual"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plsql::InsertOwner(c.statement, c.owner), c.expected) << c.statement;
}

TEST(PlsqlStatements, CreateStatements)
{
    // Another schema's procedure: qualified; the login's own: as written.
    EXPECT_EQ(plsql::CreateStatement(Unit(OT_PROCEDURE, "HR", "P"), "PROCEDURE p IS BEGIN NULL; END;", false, "SCOTT"),
              "CREATE OR REPLACE PROCEDURE HR.p IS BEGIN NULL; END;");
    // A new unit is created without OR REPLACE, so the server refuses the statement when the name
    // is already taken instead of overwriting what is there.
    EXPECT_EQ(plsql::CreateStatement(Unit(OT_PROCEDURE, "SCOTT", "P", 1), "PROCEDURE p IS BEGIN NULL; END;", true,
                                     "SCOTT"),
              "CREATE PROCEDURE p IS BEGIN NULL; END;");
    // Java sources keep the case of their names, and always say where.
    EXPECT_EQ(plsql::CreateStatement(Unit(OT_JAVA_SOURCE, "SCOTT", "Hello", 1), "class Hello {}", true, "SCOTT"),
              "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED SCOTT.\"Hello\" AS\nclass Hello {}");
    // The last argument leaves out the owner. The quotes around the name stay, because the server
    // would otherwise turn Hello into HELLO.
    EXPECT_EQ(plsql::CreateStatement(Unit(OT_JAVA_SOURCE, "SCOTT", "Hello"), "class Hello {}", false, "SCOTT", false),
              "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS\nclass Hello {}");
}

// The third argument picks a warnings choice by its index and the fourth is the server's version.
// A package body is compiled through ALTER PACKAGE without the word BODY, which makes the server
// compile spec and body together. Plain names stay bare, while a lower-case f needs its quotes.
TEST(PlsqlStatements, AlterCompileCarriesDebugAndWarnings)
{
    EXPECT_EQ(plsql::AlterCompileStatement(Unit(OT_PACKAGE_BODY, "SCOTT", "PKG"), true, 2, 19.0),
              "ALTER PACKAGE SCOTT.PKG COMPILE DEBUG PLSQL_WARNINGS= 'ENABLE:SEVERE'");
    EXPECT_EQ(plsql::AlterCompileStatement(Unit(OT_TYPE, "SCOTT", "T"), false, 0, 19.0),
              "ALTER TYPE SCOTT.T COMPILE PLSQL_WARNINGS= 'DISABLE:ALL'");
    // Up to 10.0 there is no warnings setting.
    EXPECT_EQ(plsql::AlterCompileStatement(Unit(OT_FUNCTION, "HR", "f"), true, 5, 10.0),
              "ALTER FUNCTION HR.\"f\" COMPILE DEBUG ");
    // The position in this list is the index of the choice, the same number the editor's combo box
    // gives: 2 is ENABLE:SEVERE. Reordering the texts would change the meaning of a selection.
    const char* expected[] = {"DISABLE:ALL",
                              "ENABLE:ALL",
                              "ENABLE:SEVERE",
                              "ENABLE:PERFORMANCE",
                              "ENABLE:INFORMATIONAL",
                              "ENABLE:PERFORMANCE,ENABLE:SEVERE",
                              "ENABLE:INFORMATIONAL,ENABLE:SEVERE",
                              "ENABLE:INFORMATIONAL,ENABLE:PERFORMANCE"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(plsql::WarningText(i), expected[i]);
    // An index past the end falls back to switching the warnings off.
    EXPECT_EQ(plsql::WarningText(100), "DISABLE:ALL");
    EXPECT_EQ(plsql::WarningChoices().size(), 8u);
}

// The name is compared without regard to case but as a whole word, with digits and underscores
// counting as part of it. That is why my_proc2 and x_my_proc do not pass for MY_PROC.
TEST(PlsqlStatements, NameMustStandInTheFirstFourLines)
{
    EXPECT_TRUE(plsql::NameInFirstLines("PROCEDURE my_proc IS", "MY_PROC"));
    EXPECT_TRUE(plsql::NameInFirstLines("-- a\n-- b\n-- c\nPACKAGE pkg AS", "PKG"));
    EXPECT_FALSE(plsql::NameInFirstLines("-- a\n-- b\n-- c\n-- d\nPACKAGE pkg AS", "PKG"));
    EXPECT_FALSE(plsql::NameInFirstLines("PROCEDURE my_proc2 IS", "MY_PROC"));
    EXPECT_FALSE(plsql::NameInFirstLines("PROCEDURE x_my_proc IS", "MY_PROC"));
    EXPECT_TRUE(plsql::NameInFirstLines("PACKAGE \"Pkg\" AS", "Pkg"));
}

// The arguments are the type the editor was opened with, the page and the number of pages. With
// two pages, page 0 is the specification and page 1 the body, whichever of the two was opened.
TEST(PlsqlStatements, PageTypes)
{
    EXPECT_EQ(plsql::PageType(OT_PACKAGE_BODY, 0, 2), OT_PACKAGE);
    EXPECT_EQ(plsql::PageType(OT_PACKAGE, 1, 2), OT_PACKAGE_BODY);
    EXPECT_EQ(plsql::PageType(OT_TYPE_BODY, 0, 2), OT_TYPE);
    EXPECT_EQ(plsql::PageType(OT_TYPE, 1, 2), OT_TYPE_BODY);
    // A body whose specification is missing has the body alone on page 0.
    EXPECT_EQ(plsql::PageType(OT_PACKAGE_BODY, 0, 1), OT_PACKAGE_BODY);
    // A unit without a separate body keeps its own type.
    EXPECT_EQ(plsql::PageType(OT_PROCEDURE, 0, 1), OT_PROCEDURE);
}

TEST(PlsqlStatements, CatalogQueriesSwitchToDbaViews)
{
    // The argument true asks for the DBA views in place of those limited to what the login may
    // see.
    EXPECT_NE(plsql::StatusSql(true).Find("dba_objects"), wxNOT_FOUND);
    EXPECT_NE(plsql::ObjectSettingsSql(true).Find("DBA_PLSQL_OBJECT_SETTINGS"), wxNOT_FOUND);
    EXPECT_NE(ErrorQuerySql(true, 19).Find("DBA_ERRORS"), wxNOT_FOUND);
    // The attr column is asked for on version 19 but not on 10.
    EXPECT_NE(ErrorQuerySql(false, 19).Find("attr"), wxNOT_FOUND);
    EXPECT_EQ(ErrorQuerySql(false, 10).Find("attr"), wxNOT_FOUND);
    EXPECT_NE(invalid_objects::CompileOrderSql(true).Find("sys.dba_objects"), wxNOT_FOUND);
    EXPECT_NE(invalid_objects::DependentsSql(true).Find("sys.dba_dependencies"), wxNOT_FOUND);
    // The status of one part of a unit, never the last of spec and body.
    EXPECT_NE(invalid_objects::StatusSql(false).Find("OBJECT_TYPE = :type"), wxNOT_FOUND);
}

// Spec and body are compiled one at a time here, so PACKAGE gets COMPILE SPECIFICATION and leaves
// the body alone. Names are quoted even when they are plain, and a quote inside a name is doubled:
// a"b becomes "a""b".
TEST(InvalidObjects, CompileStatementsQuoteNames)
{
    EXPECT_EQ(invalid_objects::CompileStatement("SCOTT", "PKG", "PACKAGE"),
              "ALTER PACKAGE \"SCOTT\".\"PKG\" COMPILE SPECIFICATION");
    EXPECT_EQ(invalid_objects::CompileStatement("SCOTT", "PKG", "PACKAGE BODY"),
              "ALTER PACKAGE \"SCOTT\".\"PKG\" COMPILE BODY");
    EXPECT_EQ(invalid_objects::CompileStatement("SCOTT", "T", "TYPE BODY"), "ALTER TYPE \"SCOTT\".\"T\" COMPILE BODY");
    EXPECT_EQ(invalid_objects::CompileStatement("SCOTT", "a\"b", "VIEW"), "ALTER VIEW \"SCOTT\".\"a\"\"b\" COMPILE");
}
