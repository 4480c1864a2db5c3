// The rules of the object framework that need no window: status texts,
// password masking in recovery copies, extraction names and files, the
// listing queries of the open-object dialog and the type-to-editor table.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "objects/extract.h"
#include "objects/object_panel.h"
#include "objects/open_object.h"
#include "objects/open_object_dialog.h"

using namespace COMMOM;

TEST(ObjectRules, CapitalizeLowersAllButTheFirstCharacter)
{
    // The tail is lowered as well as the head raised, so an all-capital status such as INVALID
    // reads like a word.
    EXPECT_EQ(Capitalize("INVALID"), "Invalid");
    EXPECT_EQ(Capitalize("valid"), "Valid");
    // An empty text has no first character to raise and must come back empty.
    EXPECT_EQ(Capitalize(""), "");
}

// The mask replaces just the password, so the clause keeps its own case, blanks and line breaks.
// An unquoted password runs to the next blank or line end: in the second row the semicolon goes
// with s3cr3t. The last row stays whole because the underscore makes IDENTIFIED part of a longer
// name.
TEST(ObjectRules, PasswordsAreMaskedUpToTheirEnd)
{
    // Held as a wxString so that the rows below can join it to literals with +.
    const wxString mask = kPasswordMask;
    const struct {
        const char* text;
        wxString masked;
    } cases[] = {
        {"CREATE USER U IDENTIFIED BY secret\nDEFAULT TABLESPACE USERS",
         "CREATE USER U IDENTIFIED BY " + mask + "\nDEFAULT TABLESPACE USERS"},
        {"alter user u identified by s3cr3t;", "alter user u identified by " + mask},
        // A quoted password may hold blanks: all of it up to the closing quote.
        {"IDENTIFIED BY \"pass word\" ACCOUNT LOCK", "IDENTIFIED BY " + mask + " ACCOUNT LOCK"},
        {"CONNECT TO A IDENTIFIED BY p1\nAUTHENTICATED BY B IDENTIFIED BY p2\nUSING 'x'",
         "CONNECT TO A IDENTIFIED BY " + mask + "\nAUTHENTICATED BY B IDENTIFIED BY " + mask +
             "\nUSING 'x'"},
        {"IDENTIFIED\n  BY pw", "IDENTIFIED\n  BY " + mask},
        // What the user and link editors write while saving a recovery copy:
        // no password, so nothing after the clause is taken for one.
        {"CREATE USER U IDENTIFIED BY \nPROFILE DEFAULT",
         "CREATE USER U IDENTIFIED BY \nPROFILE DEFAULT"},
        {"IDENTIFIED EXTERNALLY", "IDENTIFIED EXTERNALLY"},
        {"X_IDENTIFIED BY y", "X_IDENTIFIED BY y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskPasswords(c.text), c.masked) << c.text;
}

TEST(ObjectRules, BackupTextEndsEveryStatementWithASlashLine)
{
    wxArrayString statements;
    // The blanks and empty lines at the end are dropped before the slash line is added, so the
    // slash directly follows the masked clause.
    statements.Add("CREATE USER U IDENTIFIED BY pw  \n\n");
    statements.Add("GRANT CONNECT TO U");
    EXPECT_EQ(RecoverBackupText(statements), wxString("CREATE USER U IDENTIFIED BY ") +
                                                 kPasswordMask + "\n/\nGRANT CONNECT TO U\n/\n");
}

TEST(ObjectRules, StatusQueryFollowsTheDbaViews)
{
    EXPECT_TRUE(ObjectStatusQuery(false).Contains("sys.all_objects"));
    EXPECT_TRUE(ObjectStatusQuery(true).Contains("sys.dba_objects"));
    // The name dba_objects does not contain all_objects, so this check proves that the two views
    // are never mixed in one query.
    EXPECT_FALSE(ObjectStatusQuery(true).Contains("all_objects"));
}

TEST(ObjectRules, ExtractionTypeNamesAreThoseTheMetadataPackageAccepts)
{
    // The mapping is not one to one. A package body is extracted as PACKAGE while a type body
    // keeps a name of its own, and a foreign key is REF_CONSTRAINT while primary key and check
    // share CONSTRAINT.
    const struct {
        ObjectType type;
        const char* name;
    } cases[] = {
        {OT_TABLE, "TABLE"},
        {OT_PACKAGE_BODY, "PACKAGE"},
        {OT_TYPE_BODY, "TYPE_BODY"},
        {OT_DB_LINK, "DB_LINK"},
        {OT_PRIMARY_KEY, "CONSTRAINT"},
        {OT_CHECK_CONSTRAINT, "CONSTRAINT"},
        {OT_FOREIGN_KEY, "REF_CONSTRAINT"},
        {OT_BITMAP_INDEX, "INDEX"},
        {OT_MVIEW, "MATERIALIZED_VIEW"},
        {OT_MVIEW_LOG, "MATERIALIZED_VIEW_LOG"},
        {OT_JAVA_SOURCE, "JAVA_SOURCE"},
        {OT_COLLECTION, "TYPE"},
        {OT_USER, "USER"},
        {OT_LIBRARY, "LIBRARY"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractTypeName(c.type), c.name) << c.type;
}

TEST(ObjectRules, ExtractionFilesStayInTheirFolder)
{
    // Slashes, line breaks and tabs become underscores, and so do dots at the start of the name.
    // Dots further in stay, as in a_.._b.
    const struct {
        const char* object;
        const char* session;
        const char* file;
    } cases[] = {
        {"EMP", "SCOTT@ORCL", "EMP-SCOTT@ORCL-1.sql"},
        {"a/../b", "S", "a_.._b-S-1.sql"},
        {"..", "S", "__-S-1.sql"},
        {".hidden", "S", "_hidden-S-1.sql"},
        {"x\ny\tz", "S", "x_y_z-S-1.sql"},
        {"T", "u/../../etc", "T-u_.._.._etc-1.sql"},
    };
    for (const auto& c : cases) {
        // The last argument is the number written before the extension, here 1.
        const wxString path = ExtractFilePath("/data/ddl", c.object, c.session, 1);
        EXPECT_EQ(path, wxString("/data/ddl/") + c.file) << c.object;
        wxFileName name(path);
        // Resolving the dots shows where the file would really land. Were the slashes kept,
        // T-u/../../etc-1.sql would resolve to /data/etc-1.sql and the folder would no longer
        // match.
        name.Normalize(wxPATH_NORM_DOTS);
        EXPECT_EQ(name.GetPath(), "/data/ddl") << c.object;
    }
    // Without a folder the file goes to the temporary directory of the system.
    EXPECT_EQ(ExtractFilePath("", "EMP", "S", 2), wxFileName::GetTempDir() + "/EMP-S-2.sql");
}

TEST(ObjectRules, SchemaPrefixGoesOnlyForTheOwnerInQuotes)
{
    // The owner goes only where it stands in quotes before a dot. The quoted HR is another owner,
    // and the bare SCOTT.X has no quotes, so both stay.
    EXPECT_EQ(RemoveSchemaPrefix("CREATE TABLE \"SCOTT\".\"EMP\" REFERENCES \"HR\".\"D\" SCOTT.X",
                                 "SCOTT"),
              "CREATE TABLE \"EMP\" REFERENCES \"HR\".\"D\" SCOTT.X");
    // Quoted names are case-sensitive in Oracle, so "scott" is not the owner SCOTT.
    EXPECT_EQ(RemoveSchemaPrefix("\"scott\".\"EMP\"", "SCOTT"), "\"scott\".\"EMP\"");
}

TEST(ObjectRules, ListingQueriesByKindAndView)
{
    // One filter serves all the cases below, so each keeps the settings made before it unless it
    // changes them.
    OpenDbFilter filter;
    filter.owner = "SCOTT";
    filter.pattern = "EMP%";
    filter.type = OT_TABLE;
    kxValueList binds;
    wxString sql = OpenDbListingSql(filter, binds);
    ASSERT_EQ(binds.size(), 3u);
    EXPECT_EQ(wxString(binds[1]), "TABLE");
    EXPECT_TRUE(sql.Contains("NESTED ='NO' AND DROPPED ='NO'"));
    EXPECT_TRUE(sql.EndsWith("order by a.object_name asc"));

    // A log is listed as the table it is, with the log's own icon later.
    filter.type = OT_MVIEW_LOG;
    // Emptied so that the index and count checked next speak of the new query alone.
    binds.clear();
    OpenDbListingSql(filter, binds);
    EXPECT_EQ(wxString(binds[1]), "TABLE");

    // Constraints and programs list Z to A in the report, A to Z in the list.
    filter.type = OT_FOREIGN_KEY;
    binds.clear();
    sql = OpenDbListingSql(filter, binds);
    // One bind fewer than the table listing above.
    EXPECT_EQ(binds.size(), 2u);
    EXPECT_TRUE(sql.EndsWith(" desc"));
    EXPECT_TRUE(sql.Contains("NOT a.constraint_type IN ('V','O')"));
    filter.listView = true;
    filter.dbaViews = true;
    binds.clear();
    sql = OpenDbListingSql(filter, binds);
    EXPECT_TRUE(sql.EndsWith(" asc"));
    EXPECT_TRUE(sql.Contains("sys.dba_constraints"));

    // The type is still a foreign key here, yet the query reads the objects view: the program use
    // outweighs the type. The DBA views also stay on from the case before.
    filter.use = USEBY_PROGRAM;
    binds.clear();
    sql = OpenDbListingSql(filter, binds);
    EXPECT_TRUE(sql.Contains("'PACKAGE BODY'"));
    EXPECT_TRUE(sql.Contains("sys.dba_objects"));
}

TEST(ObjectRules, EditorTableOpensAndCreatesTheKindsItKnows)
{
    // A kind without a row gives null, so callers have to test the result before they read a
    // member.
    for (ObjectType none : {OT_NONE, OT_CONSTRAINT, OT_DATABASE, OT_DIRECTORY, OT_LIBRARY, OT_QUEUE,
                            OT_JAVA_CLASS, OT_JAVA_RESOURCE, OT_STORE_TABLE})
        EXPECT_EQ(EditorRowOf(none), nullptr) << none;
    // A bare number cast to the enum goes through the same lookup and yields null too.
    EXPECT_EQ(EditorRowOf(static_cast<ObjectType>(34)), nullptr);
    // Having a row does not mean that a tab opens: this kind has one with opens switched off.
    EXPECT_FALSE(EditorRowOf(OT_UNIQUE_INDEX)->opens);
    EXPECT_FALSE(EditorRowOf(OT_BITMAP_INDEX)->opens);
    EXPECT_TRUE(EditorRowOf(OT_INDEX)->opens);
    // The class name is the key under which an editor is registered with RegisterObjectEditor.
    EXPECT_STREQ(EditorRowOf(OT_PACKAGE_BODY)->className, "kxPLSQLeditor");
    EXPECT_STREQ(EditorRowOf(OT_FOREIGN_KEY)->createCaption, "New Constraint");
    EXPECT_STREQ(EditorRowOf(OT_JAVA_SOURCE)->createCaption, "Create Java Source");
}
