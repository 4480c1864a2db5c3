// What the schema tree decides without a window or a database: node labels
// and pictures, the statements it sends, the commands a node offers and the
// folder profile.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "browser/compile_errors.h"
#include "browser/node_labels.h"
#include "browser/object_menu_rules.h"
#include "browser/object_statements.h"
#include "browser/tree_catalog.h"
#include "browser/tree_item_data.h"

using namespace COMMOM;
namespace ti = tree_image;

namespace {

// Leaves parent empty. Constraints are addressed through their table, so tests that want a
// statement for one fill in parent.owner and parent.name themselves.
kxObjectInfo Object(ObjectType type, const wxString& owner, const wxString& name)
{
    kxObjectInfo info;
    info.type = type;
    info.owner = owner;
    info.name = name;
    return info;
}

TEST(SchemaTreeLabels, TablesByKindAndFlags)
{
    // The rows fix which flag wins. For kind 0, temp beats the others: with all three set the
    // label is a plain "T" with the TableTemp picture. Partitioned and IOT together add both
    // suffixes and share the picture TablePartIot. Kind 2 ignores every flag. The blank before
    // "(Object)" appears only when another suffix follows: "T(Object)", but "T (Object)(IOT)".
    struct Case {
        int kind;
        bool temp, part, iot;
        const char* label;
        int image;
    } cases[] = {
        {0, true, true, true, "T", ti::TableTemp},
        {0, false, true, false, "T (Partitioned)", ti::Partition},
        {0, false, true, true, "T (Partitioned)(IOT)", ti::TablePartIot},
        {0, false, false, true, "T (IOT)", ti::TableIot},
        {0, false, false, false, "T", ti::Table},
        {1, true, false, false, "T(Object)", ti::TableObjTemp},
        {1, false, true, false, "T (Object)(Partitioned)", ti::Partition},
        {1, false, true, true, "T (Object)(Partitioned)(IOT)", ti::TablePartIot},
        {1, false, false, true, "T (Object)(IOT)", ti::TableObjIot},
        {1, false, false, false, "T(Object)", ti::TableObj},
        {2, true, true, true, "T", ti::TableExt},
    };
    for (const Case& c : cases) {
        const NodeLook look = TableLook("T", c.kind, c.temp, c.part, c.iot);
        EXPECT_EQ(look.label, c.label) << c.label;
        EXPECT_EQ(look.image, c.image) << c.label;
    }
}

TEST(SchemaTreeLabels, TriggersSynonymsColumnsConstraints)
{
    // The blank before the removed words stays.
    EXPECT_EQ(SchemaTriggerLabel("TRG", "BEFORE EACH ROW", "INSERT", "SCOTT", "EMP"),
              "TRG (Before  INSERT ROW) on scott.emp");
    // STATEMENT is taken out of the timing and put behind the events. What remains, "After " with
    // its blank, meets the joining blank, so two blanks stand before UPDATE. Owner and table are
    // written in lower case.
    EXPECT_EQ(SchemaTriggerLabel("T2", "AFTER STATEMENT", "UPDATE OR DELETE", "SCOTT", "DEPT"),
              "T2 (After  UPDATE OR DELETE STATEMENT) on scott.dept");

    // The link is appended behind an @ only when there is one.
    EXPECT_EQ(SynonymLabel("S", "OWNER", "TARGET", ""), "S = OWNER.TARGET");
    EXPECT_EQ(SynonymLabel("S", "OWNER", "TARGET", "REMOTE"), "S = OWNER.TARGET@REMOTE");

    // The last argument says whether the column may be null; false adds NOT NULL.
    EXPECT_EQ(ColumnLabel("EMPNO", "NUMBER(4)", false), "EMPNO NUMBER(4) NOT NULL");
    EXPECT_EQ(ColumnLabel("ENAME", "VARCHAR2(10)", true), "ENAME VARCHAR2(10)");

    ConstraintLook c;
    // For the generated name SYS_C001 the condition comes first and the name follows in brackets.
    // SAL_POSITIVE below stands alone, although the same condition is passed.
    ASSERT_TRUE(ConstraintLookOf("C", "SYS_C001", "", "SAL > 0", c));
    EXPECT_EQ(c.look.label, "SAL > 0 (SYS_C001)");
    EXPECT_EQ(c.type, OT_CHECK_CONSTRAINT);
    // The same c is filled again and again; the assertion stops the test before values of an
    // earlier call could be read as the result of this one.
    ASSERT_TRUE(ConstraintLookOf("C", "SAL_POSITIVE", "", "SAL > 0", c));
    EXPECT_EQ(c.look.label, "SAL_POSITIVE");
    ASSERT_TRUE(ConstraintLookOf("R", "FK_DEPTNO", "PK_DEPT", "", c));
    EXPECT_EQ(c.look.label, "FK_DEPTNO --> PK_DEPT");
    EXPECT_EQ(c.look.image, ti::ConstraintF);
    ASSERT_TRUE(ConstraintLookOf("P", "PK_EMP", "", "", c));
    EXPECT_EQ(c.type, OT_PRIMARY_KEY);
    ASSERT_TRUE(ConstraintLookOf("U", "UK", "", "", c));
    EXPECT_EQ(c.type, OT_UNIQUE_KEY);
    // Type V, the check option of a view, is turned down, so the caller has to test the result
    // before it uses the look.
    EXPECT_FALSE(ConstraintLookOf("V", "VIEW_CHECK", "", "", c));

    EXPECT_EQ(Capitalize("BEFORE "), "Before ");
}

TEST(SchemaTreeCatalog, TypeTextsAndPictures)
{
    // There must be one name for each picture number. The comparison with Count keeps the two in
    // step, and the literal 50 makes a picture added to both show up here too.
    EXPECT_EQ(TreeImageNames().size(), static_cast<size_t>(ti::Count));
    EXPECT_EQ(TreeImageNames().size(), 50u);
    EXPECT_EQ(StrTypeToIconId("TYPE BODY"), ti::ObjType);
    EXPECT_EQ(StrTypeToIconId("PACKAGE BODY"), ti::PackageBody);
    EXPECT_EQ(StrTypeToIconId("MATERIALIZED VIEW LOG"), ti::SnapshotsLog);
    EXPECT_EQ(StrTypeToIconId("table"), 0);
    EXPECT_EQ(StrTypeToIconId("Foreign"), ti::ConstraintF);
    EXPECT_EQ(GroupIdToStr(GROUP_PACKAGE_BODIES), "PACKAGE BODY");
    EXPECT_EQ(GroupIdToStr(GROUP_JAVA_RESOURCES), "JAVA RESOURCE");
    // A group without a type text gives the word NONE, not an empty string.
    EXPECT_EQ(GroupIdToStr(GROUP_TABLES), "NONE");
}

TEST(SchemaTreeStatements, IdentifiersAreQuotedOwnerAndNameApart)
{
    struct Case {
        kxObjectInfo info;
        const char* sql;
    };
    // A constraint is dropped by altering its table, so the table name comes from parent and the
    // constraint's own name goes last. The dot in fk.dept stays inside the quotes.
    kxObjectInfo fk = Object(OT_FOREIGN_KEY, "SCOTT", "fk.dept");
    fk.parent.owner = "SCOTT";
    fk.parent.name = "My EMP";
    // Several types share a keyword: a collection is dropped as TYPE, a bitmap index as INDEX.
    // Links, users and directories are named without an owner, even where the info carries one, as
    // the directory does with SYS. The owner PUBLIC turns into the keyword PUBLIC of the link
    // statement.
    const Case cases[] = {
        {Object(OT_TABLE, "SCOTT", "Mixed Case"),
         "DROP TABLE \"SCOTT\".\"Mixed Case\" CASCADE CONSTRAINT"},
        // A dot in a name is part of the name, not a separator.
        {Object(OT_PROCEDURE, "SCOTT", "A.B"), "DROP PROCEDURE \"SCOTT\".\"A.B\""},
        {Object(OT_COLLECTION, "SCOTT", "NUMS"), "DROP TYPE \"SCOTT\".\"NUMS\""},
        {Object(OT_PACKAGE_BODY, "SCOTT", "P"), "DROP PACKAGE BODY \"SCOTT\".\"P\""},
        {fk, "ALTER TABLE \"SCOTT\".\"My EMP\" DROP CONSTRAINT \"fk.dept\""},
        {Object(OT_BITMAP_INDEX, "SCOTT", "IX"), "DROP INDEX \"SCOTT\".\"IX\""},
        {Object(OT_DB_LINK, "PUBLIC", "L.WORLD"), "DROP PUBLIC DATABASE LINK \"L.WORLD\""},
        {Object(OT_DB_LINK, "SCOTT", "L"), "DROP DATABASE LINK \"L\""},
        {Object(OT_MVIEW, "SCOTT", "MV"), "DROP MATERIALIZED VIEW \"SCOTT\".\"MV\""},
        {Object(OT_USER, "", "Bob"), "DROP USER \"Bob\""},
        {Object(OT_DIRECTORY, "SYS", "D"), "DROP DIRECTORY \"D\""},
    };
    for (const Case& c : cases) {
        const ObjectStatement drop = DropStatement(c.info);
        EXPECT_TRUE(drop.ok()) << c.sql;
        EXPECT_EQ(drop.sql, c.sql);
    }
    // A log is dropped by way of its master table, given as the second argument: T appears in the
    // statement, MLOG$_T does not. Without that table no statement is made.
    EXPECT_EQ(DropStatement(Object(OT_MVIEW_LOG, "SCOTT", "MLOG$_T"), "T").sql,
              "drop materialized view log ON \"SCOTT\".\"T\"");
    EXPECT_TRUE(DropStatement(Object(OT_MVIEW_LOG, "SCOTT", "MLOG$_T")).sql.empty());

    // A body is compiled through its package, with DEBUG placed before BODY.
    EXPECT_EQ(CompileStatement(Object(OT_PACKAGE_BODY, "S", "P"), true).sql,
              "ALTER PACKAGE \"S\".\"P\" COMPILE DEBUG BODY");
    // Without DEBUG the blank behind COMPILE stays. The Output pane shows the statement as it is,
    // so the tests against the server expect the same blank.
    EXPECT_EQ(CompileStatement(Object(OT_FUNCTION, "S", "F"), false).sql,
              "ALTER FUNCTION \"S\".\"F\" COMPILE ");
    // A view has no debug compile: true is passed and changes nothing, and no blank follows
    // COMPILE.
    EXPECT_EQ(CompileStatement(Object(OT_VIEW, "S", "V v"), true).sql,
              "ALTER VIEW \"S\".\"V v\" COMPILE");
    EXPECT_TRUE(CompileStatement(Object(OT_SEQUENCE, "S", "Q"), false).sql.empty());

    kxObjectInfo pk = Object(OT_PRIMARY_KEY, "S", "PK");
    pk.parent.owner = "S";
    pk.parent.name = "T";
    EXPECT_EQ(EnableStatement(pk, false).sql, "ALTER TABLE \"S\".\"T\" DISABLE CONSTRAINT \"PK\"");
    EXPECT_EQ(EnableStatement(Object(OT_TRIGGER, "S", "trg"), true).sql,
              "ALTER TRIGGER \"S\".\"trg\" ENABLE");
    EXPECT_EQ(QuickBrowseStatement(Object(OT_TABLE, "S", "a b")).sql, "SELECT * FROM \"S\".\"a b\"");
}

TEST(SchemaTreeStatements, NamesWithDoubleQuotesAreRefused)
{
    // Placed between quotes, this name would end after x, and the rest would be read as further
    // statement text. An Oracle identifier cannot contain a double quote, so the name is refused
    // instead of being escaped.
    const kxObjectInfo bad = Object(OT_TABLE, "SCOTT", "x\" CASCADE; DROP USER \"SYS");
    // A quote in the owner is refused like one in the name. A refusal gives an empty statement
    // together with an error text.
    for (const ObjectStatement& s :
         {DropStatement(bad), CompileStatement(Object(OT_VIEW, "SCOTT", "v\"x"), false),
          EnableStatement(Object(OT_TRIGGER, "a\"b", "T"), true), QuickBrowseStatement(bad)}) {
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.sql.empty());
        EXPECT_FALSE(s.error.empty());
    }
    kxObjectInfo orphan = Object(OT_CHECK_CONSTRAINT, "S", "C");  // no table known
    EXPECT_FALSE(DropStatement(orphan).ok());
}

TEST(SchemaTreeMenu, EnableRules)
{
    // By default builds the node of an enabled object; a folder differs from it by its group.
    auto node = [](ObjectType type, EnumGroup group = GROUP_OBJECT, bool enabled = true) {
        return kxTreeItemData(Object(type, "S", "N"), group, "", enabled);
    };
    // Folders: create, copy and refresh only; no payload: nothing.
    const kxTreeItemData folder = node(OT_NONE, GROUP_TABLES);
    // Relies on the command ids being consecutive from CMD_CREATE to CMD_REFRESH, so a command
    // added between them is expected to be off for folders.
    for (int id = CMD_CREATE; id <= CMD_REFRESH; ++id) {
        const bool expected = id == CMD_CREATE || id == CMD_COPY_TEXT || id == CMD_REFRESH;
        EXPECT_EQ(ObjectMenuEnabled(id, &folder), expected) << id;
        EXPECT_FALSE(ObjectMenuEnabled(id, nullptr)) << id;
    }
    // No object type, but not a folder's group either: such a line has nothing that could be
    // dropped.
    const kxTreeItemData detail = node(OT_NONE);  // a column line
    EXPECT_FALSE(ObjectMenuEnabled(CMD_DROP, &detail));

    struct Case {
        ObjectType type;
        int id;
        bool enabled;
    } cases[] = {
        {OT_TABLE, CMD_DROP, true},         {OT_STORE_TABLE, CMD_DROP, false},
        // Kinds without a drop statement do not offer Drop.
        {OT_JAVA_SOURCE, CMD_DROP, false},  {OT_LIBRARY, CMD_DROP, false},
        {OT_QUEUE, CMD_DROP, false},        {OT_CONSTRAINT, CMD_DROP, false},
        {OT_INDEX, CMD_ANALYZE, true},      {OT_UNIQUE_INDEX, CMD_ANALYZE, false},
        {OT_BITMAP_INDEX, CMD_ANALYZE, false}, {OT_VIEW, CMD_COMPILE_DEBUG, false},
        {OT_PACKAGE_BODY, CMD_COMPILE_DEBUG, true}, {OT_VIEW, CMD_COMPILE_MENU, true},
        {OT_TABLE, CMD_EDIT_DATA, true},    {OT_VIEW, CMD_EDIT_DATA, false},
        {OT_MVIEW, CMD_QUICK_BROWSE, true}, {OT_JAVA_CLASS, CMD_OPEN, false},
        {OT_DIRECTORY, CMD_EXTRACT, false}, {OT_DIRECTORY, CMD_GRANT, true},
        {OT_FUNCTION, CMD_EXECUTE, true},   {OT_TYPE, CMD_EXECUTE, false},
    };
    for (const Case& c : cases) {
        const kxTreeItemData data = node(c.type);
        EXPECT_EQ(ObjectMenuEnabled(c.id, &data), c.enabled) << c.type << " " << c.id;
    }
    // Enable for a disabled trigger, Disable for an enabled one, never both.
    const kxTreeItemData on = node(OT_TRIGGER, GROUP_OBJECT, true);
    // A foreign key this time, so the rule is checked for constraints as well as triggers. The
    // last argument is the object's own state, not that of the menu item.
    const kxTreeItemData off = node(OT_FOREIGN_KEY, GROUP_OBJECT, false);
    EXPECT_TRUE(ObjectMenuEnabled(CMD_DISABLE, &on));
    EXPECT_FALSE(ObjectMenuEnabled(CMD_ENABLE, &on));
    EXPECT_TRUE(ObjectMenuEnabled(CMD_ENABLE, &off));
    EXPECT_FALSE(ObjectMenuEnabled(CMD_DISABLE, &off));
}

TEST(SchemaTreeProfile, MissingKeysShowTheFolder)
{
    // Default=Lean selects the section DBNavigator/Lean. Its Tables=0 counts, not the Tables=1 of
    // the section Default, and Views, which neither section names, is shown.
    wxStringInputStream text("[DBNavigator]\nDefault=Lean\n[DBNavigator/Lean]\nTables=0\n"
                             "AllSchema=0\n[DBNavigator/Default]\nTables=1\n");
    wxFileConfig config(text);
    TreeProfile profile(config);
    EXPECT_EQ(profile.Name(), "Lean");
    EXPECT_FALSE(profile.Shows("Tables"));
    EXPECT_FALSE(profile.Shows("AllSchema"));
    EXPECT_TRUE(profile.Shows("Views"));

    // With no settings at all the profile is called Default and hides no folder.
    wxStringInputStream empty("");
    wxFileConfig none(empty);
    TreeProfile fallback(none);
    EXPECT_EQ(fallback.Name(), "Default");
    for (const TreeFolderDef& def : SchemaFolderDefs())
        EXPECT_TRUE(fallback.Shows(def.key)) << def.key;
}

TEST(SchemaTreeCompile, ErrorLinesCarryTheirPlace)
{
    const wxArrayString one = CompileErrorLines(1, "3", "5", "PLS-00103: bad symbol", false);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], "[1]: Error(3,5): PLS-00103: bad symbol");
    // The text is split at line ends and empty parts are left out: "first\n\nsecond\n" gives two
    // lines, not four. Both keep the error's number and place, and the last argument turns Error
    // into Warning.
    const wxArrayString two = CompileErrorLines(2, "7", "1", "first\n\nsecond\n", true);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], "[2]: Warning(7,1): first");
    EXPECT_EQ(two[1], "[2]: Warning(7,1): second");
}

}  // namespace
