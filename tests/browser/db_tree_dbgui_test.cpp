// The schema tree against the sandbox: folders filled from the catalog,
// property folders of a table, drop from the tree with a quoted name, and a
// failed load that stays expandable.
#include <wx/timer.h>

#include "support/modal_answers.h"
#include "tree_fixture.h"
#include "widgets/database_wait.h"

namespace {

using treetest::RecordingHost;

// Reads SCOTT's schema as it stands, and uses the user TREE_T where a test creates objects.
// RecreateUser has to come before Run, because Run logs in as that user, and both come before the
// tree is opened, so that its first load finds the objects.
class SchemaTreeTest : public treetest::TreeFixture {
protected:
    static void Run(const wxString& sql) { RunAs("TREE_T", "tree", sql); }
};

TEST_F(SchemaTreeTest, ScottsTablesAndThePropertyFoldersOfEmp)
{
    auto session = dbtest::ConnectScott();
    // Read before the session is moved into Open, which leaves this pointer empty.
    const wxString expectedRoot =
        session->GetDisplayName() + "(" + session->GetVersionText() + ")";
    kxDbTree* tree = Open(std::move(session));
    const wxTreeItemId root = tree->GetRootItem();
    EXPECT_EQ(tree->GetItemText(root), expectedRoot);
    // A node without item data is offered no command at all, which the checks on the root at the
    // end of this test rely on.
    EXPECT_EQ(tree->GetItemData(root), nullptr);

    std::vector<wxString> roots{"Session Priveleges", "Enabled Roles", "My Schema",
                                "All Schema", "Users", "Directories"};
    // A server that reports exactly 10.0 is expected to show the six folders above, a later one
    // seven. The comparison covers their order too.
    if (tree->GetConnection()->GetVersion() > 10.0)
        roots.push_back("Recycle Bin");
    EXPECT_EQ(Labels(tree, root), roots);

    const wxTreeItemId mine = Open(tree, Child(tree, root, "My Schema"));
    ASSERT_GE(Labels(tree, mine).size(), 22u);
    EXPECT_EQ(Labels(tree, mine)[0], "Tables");

    // Child compares prefixes, so "Tables" finds the folder both before its load and after it,
    // when the text has become "Tables[n]".
    const wxTreeItemId tables = Open(tree, Child(tree, mine, "Tables"));
    const std::vector<wxString> names = Labels(tree, tables);
    for (const char* table : {"BONUS", "DEPT", "EMP", "SALGRADE"})
        EXPECT_NE(std::find(names.begin(), names.end(), table), names.end()) << table;
    EXPECT_EQ(tree->GetItemText(tables), wxString::Format("Tables[%zu]", names.size()));

    const wxTreeItemId emp = Open(tree, Child(tree, tables, "EMP"));
    EXPECT_EQ(Labels(tree, emp),
              (std::vector<wxString>{"Columns", "Indexes", "Constraints", "Triggers", "Privileges",
                                     "Depends On", "Dependent Objects"}));

    const wxTreeItemId columns = Open(tree, Child(tree, emp, "Columns"));
    const std::vector<wxString> cols = Labels(tree, columns);
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(cols[0], "EMPNO NUMBER(4) NOT NULL");
    EXPECT_EQ(cols[1], "ENAME VARCHAR2(10)");

    const wxTreeItemId constraints = Open(tree, Child(tree, emp, "Constraints"));
    // A constraint can be expanded as well: its children are the columns it covers, here the
    // single EMPNO.
    const wxTreeItemId pk = Open(tree, Child(tree, constraints, "PK_EMP"));
    EXPECT_EQ(Labels(tree, pk), std::vector<wxString>{"EMPNO"});
    const wxTreeItemId indexes = Open(tree, Child(tree, emp, "Indexes"));
    // Indexes gets its count in brackets once loaded, while Columns keeps its plain text.
    EXPECT_TRUE(tree->GetItemText(indexes).StartsWith("Indexes["));
    const wxTreeItemId dependents = Open(tree, Child(tree, emp, "Dependent Objects"));
    const std::vector<wxString> users = Labels(tree, dependents);
    EXPECT_NE(std::find(users.begin(), users.end(), "EMP_DEPT_V"), users.end());

    // A folder offers create, copy and refresh; the root nothing.
    tree->SelectItem(columns);
    EXPECT_TRUE(tree->IsMenuEnabled(CMD_REFRESH));
    EXPECT_FALSE(tree->IsMenuEnabled(CMD_DROP));
    tree->SelectItem(root);
    EXPECT_FALSE(tree->IsMenuEnabled(CMD_CREATE));
    // The streamed text is evaluated only when the expectation fails, that is when the list has a
    // first element, so [0] is not read from an empty list.
    EXPECT_TRUE(host.Texts(0).empty()) << host.Texts(0)[0];
}

TEST_F(SchemaTreeTest, DropSendsQuotedNamesAndReloadsTheFolder)
{
    dbtest::RecreateUser("TREE_T", "tree");
    Run("CREATE TABLE \"Mixed Case\" (id NUMBER)");
    Run("CREATE TABLE PLAIN (id NUMBER)");
    // A table created under a name in the style of the recycle bin, so the filter is tried without
    // dropping anything. It is missing from the labels and from the count, which is 2 for three
    // created tables.
    Run("CREATE TABLE \"BIN$gKx9Q0==$0\" (id NUMBER)");
    Run("CREATE VIEW PLAIN_V AS SELECT id FROM PLAIN");
    kxDbTree* tree = Open(dbtest::Connect("TREE_T", "tree"));

    const wxTreeItemId mine = Open(tree, Child(tree, tree->GetRootItem(), "My Schema"));
    const wxTreeItemId tables = Open(tree, Child(tree, mine, "Tables"));
    // Tables in the recycle bin are not the schema's.
    EXPECT_EQ(Labels(tree, tables), (std::vector<wxString>{"Mixed Case", "PLAIN"}));
    EXPECT_EQ(tree->GetItemText(tables), "Tables[2]");

    tree->SelectItem(Child(tree, tables, "Mixed Case"));
    ASSERT_TRUE(tree->IsMenuEnabled(CMD_DROP));
    {
        // The question is a modal dialog inside HandleMenuEvent, so its answer has to be queued
        // before the command is sent. The message shows the plain name; the quotes appear only in
        // the statement.
        vz::test::ModalAnswers answers;
        answers.answers.push_back(wxID_YES);
        tree->HandleMenuEvent(CMD_DROP);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0],
                  "Are you sure you want to drop Schema Object TREE_T.Mixed Case ?");
        EXPECT_EQ(answers.parents[0], wxGetTopLevelParent(tree));
    }
    // The folder is loaded again while the window runs, so labels and count are read only after
    // loading has ended. The item of the dropped table is gone by then.
    Settle(tree);
    EXPECT_EQ(host.Texts(1),
              (std::vector<wxString>{"Start drop object ..",
                                     "Executing DROP TABLE \"TREE_T\".\"Mixed Case\" CASCADE CONSTRAINT",
                                     "Dropped successfully"}));
    EXPECT_TRUE(host.Texts(0).empty()) << host.Texts(0)[0];
    // The folder was reloaded: its count and its rows.
    EXPECT_EQ(tree->GetSelection(), tables);
    EXPECT_EQ(Labels(tree, tables), std::vector<wxString>{"PLAIN"});
    EXPECT_EQ(tree->GetItemText(tables), "Tables[1]");

    // Quick browse quotes the same way; compile of a view checks it is there.
    tree->SelectItem(Child(tree, tables, "PLAIN"));
    // The host records the statement within this call and runs nothing, so no Settle is needed
    // before it is read.
    tree->HandleMenuEvent(CMD_QUICK_BROWSE);
    EXPECT_EQ(host.browsed, std::vector<wxString>{"SELECT * FROM \"TREE_T\".\"PLAIN\""});

    const wxTreeItemId views = Open(tree, Child(tree, mine, "Views"));
    tree->SelectItem(Child(tree, views, "PLAIN_V"));
    // Removes the lines of the drop, so that Texts(1) holds just the three of the compile.
    host.lines.clear();
    tree->HandleMenuEvent(CMD_COMPILE);
    Settle(tree);
    EXPECT_EQ(host.Texts(1),
              (std::vector<wxString>{"Start Compile object ..",
                                     "Executing ALTER VIEW \"TREE_T\".\"PLAIN_V\" COMPILE",
                                     "Compiled successfully"}));
    EXPECT_EQ(Labels(tree, views), std::vector<wxString>{"PLAIN_V"});
}

// A load that is refused must not count as done. It leaves one error line, a folder text without a
// count and the expand button, and opening the folder again has to start a new load.
TEST_F(SchemaTreeTest, AFailedLoadLogsOneLineAndStaysExpandable)
{
    kxDbTree* tree = Open(dbtest::ConnectScott());
    const wxTreeItemId mine = Open(tree, Child(tree, tree->GetRootItem(), "My Schema"));
    const wxTreeItemId views = Child(tree, mine, "Views");
    {
        // Another operation holds the session.
        kxBusyGuard busy(*tree->GetConnection());
        // The guard lives for this block only. It must be gone before the second Open below, which
        // would otherwise be refused in the same way.
        ASSERT_EQ(busy.Take(), wxSEMA_NO_ERROR);
        Open(tree, views);
    }
    ASSERT_EQ(host.Texts(0).size(), 1u);
    EXPECT_EQ(host.Texts(0)[0], "Task is running. Please Wait");
    EXPECT_EQ(tree->GetChildrenCount(views), 0u);
    // No children, yet still marked as having some: this keeps the button with which the user can
    // try again.
    EXPECT_TRUE(tree->ItemHasChildren(views));
    EXPECT_EQ(tree->GetItemText(views), "Views");

    // The folder has to be closed first, so that the next Expand is a change of state and asks for
    // the rows again.
    tree->Collapse(views);
    Open(tree, views);
    EXPECT_EQ(Labels(tree, views), std::vector<wxString>{"EMP_DEPT_V"});
    EXPECT_EQ(tree->GetItemText(views), "Views[1]");
    // Still the line of the refused load; the successful one added none.
    EXPECT_EQ(host.Texts(0).size(), 1u);
}

TEST_F(SchemaTreeTest, ColumnsAreReadOffTheWindowIntoTheSessionsDictionary)
{
    kxDbTree* tree = Open(dbtest::ConnectScott());
    const wxTreeItemId mine = Open(tree, Child(tree, tree->GetRootItem(), "My Schema"));
    const wxTreeItemId tables = Open(tree, Child(tree, mine, "Tables"));
    const wxTreeItemId emp = Open(tree, Child(tree, tables, "EMP"));
    const wxTreeItemId columns = Child(tree, emp, "Columns");
    // Calls Expand directly, because Open would wait for the load and hide the state in between,
    // in which the folder is loading and still empty.
    tree->Expand(columns);
    // The expansion returns at once; the rows come while the window runs.
    EXPECT_TRUE(tree->IsLoading());
    EXPECT_EQ(tree->GetChildrenCount(columns), 0u);
    Settle(tree);
    EXPECT_EQ(Labels(tree, columns).size(), 8u);
    EXPECT_EQ(tree->GetItemText(columns), "Columns");
    // The tree's eight rows and the dictionary's eight columns belong to the same load: the
    // description stays with the session, under owner and table name.
    EXPECT_EQ(tree->GetConnection()->m_dictionary->LookupTable("SCOTT", "EMP").m_mapColumns.size(), 8u);

    // A description that cannot be read leaves the folder empty and
    // expandable, with one information line.
    const wxTreeItemId dept = Open(tree, Child(tree, tables, "DEPT"));
    const wxTreeItemId deptColumns = Child(tree, dept, "Columns");
    {
        kxBusyGuard busy(*tree->GetConnection());
        ASSERT_EQ(busy.Take(), wxSEMA_NO_ERROR);
        Open(tree, deptColumns);
    }
    // Reported with kind 1, as information, whereas the refused load of the Views folder gives a
    // line of kind 0.
    EXPECT_EQ(host.Texts(1), std::vector<wxString>{"Cound not find DEPT"});
    EXPECT_EQ(tree->GetChildrenCount(deptColumns), 0u);
    EXPECT_TRUE(tree->ItemHasChildren(deptColumns));
    tree->Collapse(deptColumns);
    Open(tree, deptColumns);
    EXPECT_EQ(Labels(tree, deptColumns).front(), "DEPTNO NUMBER(2) NOT NULL");
}

}  // namespace

TEST_F(SchemaTreeTest, CompilingAnInvalidPackageBodyListsItsErrorsAtTheirLines)
{
    dbtest::RecreateUser("TREE_T", "tree");
    Run("CREATE PACKAGE tree_pkg IS PROCEDURE p; END;");
    Run("CREATE PACKAGE BODY tree_pkg IS\n"
        "  PROCEDURE p IS\n"
        "    v NUMBER;\n"
        "  BEGIN v :=\n"
        "    undeclared_thing + 1;\n"
        "  END;\n"
        "END;");
    kxDbTree* tree = Open(dbtest::Connect("TREE_T", "tree"));
    const wxTreeItemId mine = Open(tree, Child(tree, tree->GetRootItem(), "My Schema"));
    const wxTreeItemId bodies = Open(tree, Child(tree, mine, "Package Bodies"));
    tree->SelectItem(Child(tree, bodies, "TREE_PKG"));
    host.lines.clear();
    tree->HandleMenuEvent(CMD_COMPILE);
    Settle(tree);

    // Oracle reports the undeclared name on its line, 5; the statement it
    // stands in starts on line 4.
    const std::vector<wxString> errors = host.Texts(0);
    // Stops here on an empty list, since the message further down reads errors[0].
    ASSERT_FALSE(errors.empty());
    bool named = false;
    for (const wxString& line : errors) {
        EXPECT_TRUE(line.Contains("Error(4,") || line.Contains("Error(5,")) << line;
        // The name stands behind four blanks on the fifth line counted from PACKAGE BODY, hence
        // column 5 and the place (5,5).
        named = named || line.Contains("Error(5,5): PLS-00201: identifier 'UNDECLARED_THING' must be declared");
    }
    EXPECT_TRUE(named) << errors[0];
    const std::vector<wxString> info = host.Texts(1);
    ASSERT_FALSE(info.empty());
    // The number is taken from the lines listed above, so the closing message must agree with the
    // list, however many errors the server reports.
    EXPECT_EQ(info.back(), wxString::Format("Compilation complete - %d error(s) found", int(errors.size())));
}

TEST_F(SchemaTreeTest, CompilingAPackageWhoseBodyFailsIsNoSuccess)
{
    // ALTER PACKAGE ... COMPILE compiles the body as well; its errors are the
    // compile's errors.
    dbtest::RecreateUser("TREE_T", "tree");
    Run("CREATE PACKAGE tree_pkg IS PROCEDURE p; END;");
    // The specification is valid and the body is not. The undeclared name is on the body's fourth
    // line behind four blanks, which gives the place (4,5) expected below.
    Run("CREATE PACKAGE BODY tree_pkg IS\n"
        "  PROCEDURE p IS\n"
        "  BEGIN\n"
        "    undeclared_thing;\n"
        "  END;\n"
        "END;");
    kxDbTree* tree = Open(dbtest::Connect("TREE_T", "tree"));
    const wxTreeItemId mine = Open(tree, Child(tree, tree->GetRootItem(), "My Schema"));
    const wxTreeItemId packages = Open(tree, Child(tree, mine, "Packages"));
    // Selects the package itself, not its node under Package Bodies, so the body's errors can come
    // only from compiling the whole package.
    tree->SelectItem(Child(tree, packages, "TREE_PKG"));
    host.lines.clear();
    tree->HandleMenuEvent(CMD_COMPILE);
    Settle(tree);

    const std::vector<wxString> errors = host.Texts(0);
    ASSERT_FALSE(errors.empty());
    bool named = false;
    for (const wxString& line : errors)
        named = named || line.Contains("Error(4,5): PLS-00201: identifier 'UNDECLARED_THING' must be declared");
    EXPECT_TRUE(named) << errors[0];
    const std::vector<wxString> info = host.Texts(1);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), wxString::Format("Compilation complete - %d error(s) found", int(errors.size())));
}

namespace {

// Presses Cancel on the box of a database wait whenever one shows, and
// counts its ticks: the window thread answers while they go up.
class CancelWhenShown : public wxTimer {
public:
    CancelWhenShown() { Start(20); }
    // Runs every 20 ms as long as events are handled. The click is queued rather than processed
    // here, so the box receives it after the timer call has returned.
    void Notify() override
    {
        ++ticks;
        wxWindow* box = database_wait::ShownBox();
        // Nothing to do without a box, or when this one was already pressed; boxes therefore
        // counts boxes, not ticks.
        if (!box || box == m_pressed)
            return;
        m_pressed = box;
        ++boxes;
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(box);
        box->GetEventHandler()->AddPendingEvent(click);
    }
    int ticks = 0;
    int boxes = 0;

private:
    // Compared by address and not dereferenced, so it may outlive the box.
    wxWindow* m_pressed = nullptr;
};

}  // namespace

// Another session's uncommitted insert holds the trigger's table: Disable and
// Drop from the tree end with an error (the server's no-wait answer, or the
// cancel the user gave in the box) while the window goes on, and the trigger
// stays as it was.
TEST_F(SchemaTreeTest, TriggerCommandsAgainstAnotherSessionsLockNeverHoldTheWindow)
{
    dbtest::RecreateUser("TREE_T", "tree");
    Run("CREATE TABLE orders (id NUMBER)");
    Run("CREATE TRIGGER orders_bi BEFORE INSERT ON orders FOR EACH ROW BEGIN NULL; END;");
    auto other = dbtest::Connect("TREE_T", "tree");
    std::vector<kxWValue> none;
    // Not committed, so this session keeps its lock on ORDERS until the rollback after the loop.
    other->execute("INSERT INTO orders VALUES (1)", none);

    kxDbTree* tree = Open(dbtest::Connect("TREE_T", "tree"));
    const wxTreeItemId mine = Open(tree, Child(tree, tree->GetRootItem(), "My Schema"));
    const wxTreeItemId triggers = Open(tree, Child(tree, mine, "Triggers"));
    // The delay is not tied to this test's objects, so the old value is kept and put back after
    // the loop.
    const int savedDelay = database_wait::Delay();
    database_wait::SetDelay(400);
    // Both commands have to fail. The trigger is looked up again in the second round, which also
    // shows that the failed Disable left it in the tree.
    for (const unsigned command : {CMD_DISABLE, CMD_DROP}) {
        tree->SelectItem(Child(tree, triggers, "ORDERS_BI"));
        host.lines.clear();
        // A new one for each command, so its counts start at zero.
        CancelWhenShown canceller;
        wxStopWatch clock;
        {
            vz::test::ModalAnswers answers;
            answers.answers.push_back(wxID_YES);
            tree->HandleMenuEvent(command);
        }
        const long took = clock.Time();
        canceller.Stop();
        const std::vector<wxString> errors = host.Texts(0);
        ASSERT_EQ(errors.size(), 1u) << command;
        EXPECT_TRUE(errors[0].Contains("ORA-00054") || errors[0].Contains("ORA-01013"))
            << errors[0];
        // A wait long enough to show the box was one the window lived
        // through, and one the user could end.
        if (errors[0].Contains("ORA-01013")) {
            EXPECT_EQ(canceller.boxes, 1) << command;
            // Five ticks of 20 ms mean that the window handled events for about a tenth of a
            // second during the wait.
            EXPECT_GE(canceller.ticks, 5) << command;
        }
        EXPECT_LT(took, 15000) << command;
        EXPECT_EQ(database_wait::ShownBox(), nullptr);
    }
    database_wait::SetDelay(savedDelay);
    other->rollback();
    // A dropped trigger would give no row and a disabled one another status, so ENABLED rules out
    // both commands having worked.
    kxQuery status(other.get(), "SELECT status FROM user_triggers WHERE trigger_name = 'ORDERS_BI'");
    ASSERT_FALSE(status.eof());
    EXPECT_EQ(wxString(status.readValue()), "ENABLED");
    // This session is not in the fixture's list, so TearDown does not close it.
    other->Disconnect();
}
