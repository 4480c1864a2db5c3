/*
 * Checks the fixed tables and small lookup functions behind the main frame, its tabs and its
 * output pane; no test here creates a frame or a panel. Most tests walk a local array of inputs
 * and expected results, and SCOPED_TRACE names the row that failed. The page lookups receive a
 * ClassTest, a function that answers class-name questions, so a name stands in for a real page.
 * Help topics go through HelpPageOf to a file name, and the last test looks for those names in the
 * built archive, which needs VZ_BINARY_DIR. The tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <set>

#include "app/tab_ctrl.h"
#include "core/command_table.h"
#include "core/message_manager.h"
#include "core/panel_base.h"
#include "db/object_id.h"

using namespace COMMOM;

TEST(CommandTable, MenusStandInTheirOrderWithEditAtOneAndDebugAtSix)
{
    // The titles are compared with their & mnemonics, so moving an accelerator letter fails the
    // test as well; "Dba" has none.
    const char* expected[] = {"&File", "&Edit", "&Search", "&View", "Sess&ion",
                              "&Object", "&Debug", "Dba", "&Tool", "&Help"};
    const auto& menus = MainMenus();
    // An ASSERT, because the loop runs to menus.size() and an eleventh menu would index past the
    // end of expected.
    ASSERT_EQ(menus.size(), 10u);
    for (size_t i = 0; i < menus.size(); ++i)
        EXPECT_STREQ(menus[i].title, expected[i]);
    // The first command shows that positions 1 and 6 hold the right contents, not just the right
    // titles.
    EXPECT_EQ(menus[1].items.front().id, ID_UNDO);
    EXPECT_EQ(menus[6].items.front().id, ID_DEBUGGER);
}

TEST(CommandTable, EveryMenuCommandIsUniqueAndInTheFramesRange)
{
    std::set<int> seen;
    for (int id : AllMenuCommandIds()) {
        SCOPED_TRACE(id);
        // insert() reports false in second when the id is already in the set, so a command used
        // twice fails here under its own number.
        EXPECT_TRUE(seen.insert(id).second);
        // Four ids below the frame's range are let through one by one; any other id must lie in
        // 6001 to 6115.
        const bool standard = id == 5006 || id == 5009 || id == 5014 || id == 5022;
        EXPECT_TRUE(standard || (id >= 6001 && id <= 6115));
    }
    // The set holds distinct ids only, so a duplicate lowers this count too. Adding or removing a
    // menu command means changing the number.
    EXPECT_EQ(seen.size(), 92u);
}

TEST(CommandTable, SixToolbarsWithTheirPanesRowsAndKeys)
{
    // The key equals the pane name except for the session toolbar, where "SessionToolBar" differs
    // from "sessionToolBar" in its first letter. The comparison is case-sensitive, so the two must
    // not be unified.
    const struct {
        const char* pane;
        const char* caption;
        const char* key;
        int row;
        size_t tools;
    } expected[] = {
        {"sessionToolBar", "Session Toolbar", "SessionToolBar", 0, 9},
        {"searchToolBar", "Search Toolbar", "searchToolBar", 0, 7},
        {"funcToolBar", "Function Toolbar", "funcToolBar", 0, 3},
        {"editToolBar", "Edit Toolbar", "editToolBar", 0, 10},
        {"objectToolBar", "Object Toolbar", "objectToolBar", 1, 7},
        {"toolToolBar", "Tool Toolbar", "toolToolBar", 1, 3},
    };
    const auto& bars = MainToolbars();
    ASSERT_EQ(bars.size(), 6u);
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(expected[i].pane);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare
        // addresses.
        EXPECT_STREQ(bars[i].pane, expected[i].pane);
        EXPECT_STREQ(bars[i].caption, expected[i].caption);
        EXPECT_STREQ(bars[i].key, expected[i].key);
        EXPECT_EQ(bars[i].row, expected[i].row);
        EXPECT_EQ(bars[i].tools.size(), expected[i].tools);
    }
    EXPECT_STREQ(ToolbarOf(ID_PREVIOUS_BOOKMARK)->tools[5].tooltip, "Previous Bookmark\tSHIFT-F2");
    EXPECT_STREQ(ToolbarOf(ID_OUTPUT_WINDOW)->pane, "funcToolBar");
    // A command that stands on no toolbar yields a null pointer, so callers must check the result
    // unless they know the command has a bar.
    EXPECT_EQ(ToolbarOf(ID_SELECT_ALL), nullptr);
    EXPECT_EQ(ToolbarOf(ID_CONNECTION_COMBO), nullptr);
}

TEST(CommandTable, ToolbarContextMenuOrder)
{
    // The order is not numeric: 6111 comes before 6110. Sorting the choices by id would break the
    // menu order.
    const int ids[] = {6109, 6111, 6110, 6112, 6113, 6114, 6115};
    const auto& choices = ToolbarChoices();
    ASSERT_EQ(choices.size(), 7u);
    for (size_t i = 0; i < choices.size(); ++i)
        EXPECT_EQ(choices[i].id, ids[i]);
    EXPECT_STREQ(choices[4].label, "Debug");
    // There are seven choices but six toolbars. The Debug choice carries an empty pane name, not a
    // null pointer, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(choices[4].pane, "");
}

namespace {

// A ClassTest that knows one class name; "kxPanelBase" and "kxObjectPanel"
// stand for the bases every page of the tables derives from.
ClassTest Is(const char* name)
{
    // The lambda keeps only the pointer, so name must outlive it; the string literals in the
    // tables do. Comparing through wxString matches the text and not the address.
    return [name](const char* asked) {
        return wxString(asked) == name || wxString(asked) == "kxPanelBase" ||
               wxString(asked) == "kxObjectPanel";
    };
}

}  // namespace

TEST(SessionNotebook, ObjectPageCaptionsAndIcons)
{
    // Class and type decide together. A package and its body share one caption and icon, as do a
    // type and its body. OT_TRIGGER is decorated on kxTriggerPanel but gives empty strings on
    // kxPLSQLeditor, and an unknown class stays empty even with OT_TABLE.
    const struct {
        const char* cls;
        ObjectType type;
        const char* caption;
        const char* icon;
    } cases[] = {
        {"kxViewPanel", OT_VIEW, "View - ", "view"},
        {"kxMatViewPanel", OT_MVIEW, "MView - ", "snapshots"},
        {"kxMvLogPanel", OT_MVIEW_LOG, "MView Log - ", "snapshotslog"},
        {"kxClusterPanel", OT_CLUSTER, "Cluster - ", "cluster"},
        {"kxSequencePanel", OT_SEQUENCE, "Sequence - ", "sequence"},
        {"kxUserPanel", OT_USER, "User - ", "user"},
        {"kxSynonymPanel", OT_SYNONYM, "Synonym - ", "synonym"},
        {"kxDBLinkPanel", OT_DB_LINK, "DB Link - ", "dblink"},
        {"kxTablePanel", OT_TABLE, "Table - ", "table"},
        {"kxTriggerPanel", OT_TRIGGER, "Trigger - ", "trigger"},
        {"kxConstraintPanel", OT_PRIMARY_KEY, "Constraint - ", "constraint"},
        {"kxIndexPanel", OT_INDEX, "Index - ", "index"},
        {"kxCollectionPanel", OT_COLLECTION, "Collection - ", "collection"},
        {"kxDbaSession", OT_NONE, "Session Admin ", "dbasession"},
        {"kxDbaStorage", OT_NONE, "Storage Admin ", "storage"},
        {"kxPLSQLeditor", OT_PROCEDURE, "PROCEDURE - ", "procedure"},
        {"kxPLSQLeditor", OT_PACKAGE, "PACKAGE - ", "packages"},
        {"kxPLSQLeditor", OT_PACKAGE_BODY, "PACKAGE - ", "packages"},
        {"kxPLSQLeditor", OT_TYPE, "TYPE - ", "objtype"},
        {"kxPLSQLeditor", OT_TYPE_BODY, "TYPE - ", "objtype"},
        {"kxPLSQLeditor", OT_FUNCTION, "FUNCTION - ", "function"},
        {"kxPLSQLeditor", OT_JAVA_SOURCE, "Java Source - ", "javasource"},
        {"kxPLSQLeditor", OT_TRIGGER, "", ""},
        {"kxSomeOtherPanel", OT_TABLE, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.cls) << " " << c.type);
        const PageDecor decor = ObjectPageDecor(Is(c.cls), c.type);
        EXPECT_EQ(decor.caption, c.caption);
        EXPECT_EQ(decor.icon, c.icon);
    }
}

TEST(SessionNotebook, ToolPageCaptionsAndIcons)
{
    // Tool pages are told apart by class alone. kxSqlWindow is no match here and must give an
    // empty caption and icon.
    const struct {
        const char* cls;
        const char* caption;
        const char* icon;
    } cases[] = {
        {"kxPLSQLrun", "Execute Console - ", "executeconsole"},
        {"kxExplainPanel", "Explain Plan", "explain"},
        {"kxSearchObject", "Find Objects", "findobject"},
        {"kxSearchCodePanel", "Source Code Search", "findcode"},
        {"kxSearchRecyclePanel", "Find Recycle Bin", "findrecycle"},
        {"kxProfiler", "PLSQL Profiler", "profiler"},
        {"kxJobs", "Jobs Manager", "jobs"},
        {"kxDebugPanel", "Debugger", "debug2"},
        {"kxInvalidObjects", "Compile Invalid Objects", "invalidobject"},
        {"kxSqlWindow", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const PageDecor decor = ToolPageDecor(Is(c.cls));
        EXPECT_EQ(decor.caption, c.caption);
        EXPECT_EQ(decor.icon, c.icon);
    }
}

TEST(SessionNotebook, HelpTopicsOfObjectAndToolPages)
{
    // An empty page means the tab has no help topic. Having a caption does not imply having help:
    // kxDbaStorage and kxUserPanel are decorated but have no page.
    const struct {
        const char* cls;
        ObjectType type;
        const char* page;
    } objects[] = {
        {"kxTablePanel", OT_TABLE, "vantrel_table.htm"},
        {"kxClusterPanel", OT_CLUSTER, "vantrel_cluster.htm"},
        {"kxViewPanel", OT_VIEW, "vantrel_view.htm"},
        {"kxSequencePanel", OT_SEQUENCE, "vantrel_sequence.htm"},
        {"kxTriggerPanel", OT_TRIGGER, "vantrel_trigger.htm"},
        {"kxSynonymPanel", OT_SYNONYM, "vantrel_synonym.htm"},
        {"kxDBLinkPanel", OT_DB_LINK, "vantrel_database_link.htm"},
        {"kxMatViewPanel", OT_MVIEW, "vantrel_materialized_view.htm"},
        {"kxPLSQLeditor", OT_PROCEDURE, ""},
        {"kxPLSQLeditor", OT_PACKAGE_BODY, ""},
        {"kxPLSQLeditor", OT_TYPE, ""},
        {"kxPLSQLeditor", OT_FUNCTION, ""},
        {"kxDbaSession", OT_NONE, "vantrel_session.htm"},
        {"kxDbaStorage", OT_NONE, ""},
        {"kxUserPanel", OT_USER, ""},
    };
    for (const auto& c : objects) {
        SCOPED_TRACE(wxString(c.cls) << " " << c.type);
        // The topic is turned into a file name, as "table" into "vantrel_table.htm". A missing
        // topic must stay empty and not become a name made of prefix and extension alone.
        EXPECT_EQ(HelpPageOf(ObjectHelpTopic(Is(c.cls), c.type)), c.page);
    }
    // kxSearchObject opens the searchcode page, while kxSearchCodePanel has none.
    const struct {
        const char* cls;
        const char* page;
    } tools[] = {
        {"kxExplainPanel", "vantrel_explain.htm"},  {"kxSearchObject", "vantrel_searchcode.htm"},
        {"kxSqlWindow", "vantrel_sqleditor.htm"},   {"kxJobs", "vantrel_jobmanager.htm"},
        {"kxProfiler", "vantrel_profiler.htm"},     {"kxPLSQLrun", "vantrel_execute_console.htm"},
        {"kxDebugPanel", ""},                       {"kxSearchCodePanel", ""},
    };
    for (const auto& c : tools) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(HelpPageOf(ToolHelpTopic(Is(c.cls))), c.page);
    }
}

TEST(SessionNotebook, FileNameOfACaption)
{
    // The name is what follows the first colon, without leading spaces and without the trailing
    // asterisk. "SQL Editor: C:x.sql" therefore keeps "C:x.sql", and "(Recover)" stays part of the
    // name. "Table - EMP*" has no colon and gives an empty name.
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"SQL Editor: report.sql*", "report.sql"},
        {"SQL Editor: report.sql", "report.sql"},
        {"SQL Editor:   a.sql(Recover)", "a.sql(Recover)"},
        {"Explain Plan", ""},
        {"Table - EMP*", ""},
        {"SQL Editor: C:x.sql", "C:x.sql"},
        {"SQL Editor: 100%.sql*", "100%.sql"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(CaptionFileName(c.caption), c.name);
    }
}

TEST(OutputPane, OnlyNonEmptyLinesOfAMessageAreKept)
{
    // "one\n\nthree" splits into three pieces and the empty middle one is dropped; text of line
    // breaks alone gives no lines. The percent row shows that a message is never treated as a
    // format string.
    const struct {
        const char* text;
        std::vector<wxString> lines;
    } cases[] = {
        {"one\n\nthree", {"one", "three"}},
        {"", {}},
        {"\n\n", {}},
        {"single", {"single"}},
        {"\nlead\ntrail\n", {"lead", "trail"}},
        {"100% done %s %d", {"100% done %s %d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const wxArrayString got = SplitMessageLines(c.text);
        // Copied into a vector so that number, order and text of the lines are compared at once.
        EXPECT_EQ(std::vector<wxString>(got.begin(), got.end()), c.lines);
    }
}

TEST(ToolTabBase, ObjectNumberLookupStatementAndTypeText)
{
    // The flag picks the dictionary view: false reads all_objects, true dba_objects. The whole
    // text is compared, including placeholder names, sizes and line breaks.
    EXPECT_EQ(ObjectIdStatement(false),
              "SELECT OBJECT_ID FROM all_objects\n"
              "WHERE owner = :own<CHAR[31],in> AND object_name = :nae<CHAR[31],in>\n"
              "AND object_type = :type<CHAR[20],in>");
    EXPECT_TRUE(ObjectIdStatement(true).StartsWith("SELECT OBJECT_ID FROM dba_objects\n"));
    EXPECT_FALSE(ObjectIdStatement(true).Contains("all_objects"));
    // A package body is looked up as PACKAGE, so the number found is that of the package itself,
    // whereas a type body keeps its own type text.
    EXPECT_EQ(ObjectIdTypeText(OT_PACKAGE_BODY), "PACKAGE");
    EXPECT_EQ(ObjectIdTypeText(OT_PACKAGE), "PACKAGE");
    EXPECT_EQ(ObjectIdTypeText(OT_TYPE_BODY), "TYPE BODY");
    EXPECT_EQ(ObjectIdTypeText(OT_TABLE), "TABLE");
}

TEST(HelpArchive, HoldsAPageForEveryTopicTheTabsAskFor)
{
    const char* binary = std::getenv("VZ_BINARY_DIR");
    ASSERT_NE(binary, nullptr);
    wxFFileInputStream file(wxString(binary) + "/share/vantrel/VantrelHelp.zip");
    ASSERT_TRUE(file.IsOk());
    // The zip stream reads from file, which must therefore be declared first and outlive it.
    wxZipInputStream zip(file);
    std::set<wxString> names;
    // GetNextEntry returns null after the last entry and hands ownership of each one to the
    // caller, so the name is stored before the entry is deleted.
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        names.insert(entry->GetName());
        delete entry;
    }
    EXPECT_EQ(names.count("vantrel.hhp"), 1u);
    // These are the topics behind the non-empty pages in the help test above; a topic added there
    // needs its entry here and its page in the archive.
    for (const char* topic :
         {"table", "cluster", "view", "sequence", "trigger", "synonym", "database_link",
          "materialized_view", "session", "explain", "searchcode", "sqleditor", "jobmanager",
          "profiler", "execute_console"}) {
        EXPECT_EQ(names.count(HelpPageOf(topic)), 1u) << topic;
    }
}
