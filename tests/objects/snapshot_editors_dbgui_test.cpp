// The collection type, materialized view and materialized view log editors
// and the refresh dialog on a sandbox session, and an INSTEAD OF trigger on
// a view made through the trigger editor.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/loader.h"
#include "objects/collection_panel.h"
#include "objects/frame_access.h"
#include "objects/matview_panel.h"
#include "objects/mvlog_panel.h"
#include "objects/trigger_panel.h"
#include "support/toolkit_log.h"

using namespace COMMOM;

namespace {

// Runs one statement with no bind values. An error from the session is not caught here: it reaches
// the test, and DropObjects relies on catching it as a wxString.
void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// Gives the first value of the first row as text, and an empty string when the query finds no row.
// A comparison with a non-empty value therefore fails on a missing row too, instead of reading
// past the end.
wxString Scalar(kxConnection& session, const wxString& sql)
{
    kxQuery q(&session, sql);
    return q.eof() ? wxString() : wxString(q.readValue());
}

// Answers the refresh dialog: picks the refresh type, runs the refresh as
// Yes in its confirmation would, and ends it as the dialog then does.
class ExpectRefreshDialog : public wxExpectModalBase<MvRefreshDlg, ExpectRefreshDialog> {
  public:
    // The title goes to a string of the caller's, which has to live until the dialog has been
    // answered.
    ExpectRefreshDialog(int type, wxString* title) : m_type(type), m_title(title) {}

  protected:
    // Called in place of showing the dialog. It is const, so it can hand the title back only
    // through the pointer.
    int OnInvoked(MvRefreshDlg* dialog) const override
    {
        *m_title = dialog->GetTitle();
        // The type has to be chosen before Refresh(), which runs with what the dialog holds at
        // that moment.
        dialog->m_method->SetSelection(m_type);
        dialog->Refresh();
        // Becomes the result of the modal call, so the code that opened the dialog goes on as
        // after a real run.
        return 5100;
    }

  private:
    int m_type;
    wxString* m_title;
};

// Closes the refresh dialog with Cancel.
class CancelRefreshDialog : public wxExpectModalBase<MvRefreshDlg, CancelRefreshDialog> {
  protected:
    int OnInvoked(MvRefreshDlg*) const override { return wxID_CANCEL; }
};

// Fixture that gives each test a recreated VZ_SNAP user, a three-row EMP and a sheet frame whose
// tab holds the session. The panels, the metadata loader and the checks all work on that one
// session, so what a panel compiles can be queried straight away. The complaint guard is declared
// ahead of config and frame: members go in reverse order, so it still listens while those two are
// destroyed.
class SnapshotEditorsTest : public testing::Test {
  protected:
    // The editors must leave the toolkit quiet.
    std::optional<vz::test::FailOnToolkitComplaints> failOnComplaints{std::in_place};

    // The order matters: the user must exist before the connection, and the frame before Session()
    // can be called. EMP gets a primary key because views refreshed WITH PRIMARY KEY, the editor's
    // default, need one on their master table.
    void SetUp() override
    {
        // A schema of its own: other tests read SCOTT's tables meanwhile.
        dbtest::RecreateUser("VZ_SNAP", "pw_snap");
        // release() gives up the unique_ptr's hold, so from here the connection is reached through
        // the frame's tab.
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect("VZ_SNAP", "pw_snap").release());
        SetObjectsFrame(frame->frame);
        // The loader reads the catalog over the same session as the tab. The pointer is global
        // state, and TearDown has to clear it before that session closes.
        OraMetaDict::Loader::SetListingSession(Session());
        Execute(*Session(), "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2))");
        Execute(*Session(), "INSERT INTO EMP VALUES (7839, 'KING', 5000)");
        Execute(*Session(), "INSERT INTO EMP VALUES (7902, 'FORD', 3000)");
        Execute(*Session(), "INSERT INTO EMP VALUES (7369, 'SMITH', 800)");
        Execute(*Session(), "COMMIT");
    }
    // Undoes SetUp from the inside out: the drops need an open session, and the two global
    // pointers are cleared before the connection and the frame they refer to go away.
    void TearDown() override
    {
        DropObjects();
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    // Removes whatever a test may have made, whether or not it got to the end. Dependents come
    // first: the log before SNAP_ORDERS, and SNAP_ADDRS before SNAP_ADDR, since Oracle refuses to
    // drop a type that another type still uses.
    void DropObjects()
    {
        for (const char* sql : {"DROP MATERIALIZED VIEW EMP_MV", "DROP MATERIALIZED VIEW \"Sal'MV\"", "DROP MATERIALIZED VIEW LOG ON SNAP_ORDERS",
                                "DROP TABLE SNAP_ORDERS PURGE", "DELETE FROM EMP WHERE EMPNO = 9001",
                                "DROP TYPE SNAP_AMOUNTS", "DROP TYPE SNAP_STAMPS", "DROP TYPE SNAP_ADDRS", "DROP TYPE SNAP_ADDR", "DROP VIEW SNAP_EMP_V",
                                "DROP TABLE SNAP_LOG PURGE"}) {
            // One try for each statement: a test makes only some of these objects, and the error
            // for an absent one must not keep the later drops from running.
            try {
                Execute(*Session(), sql);
            } catch (const wxString&) {
            }
        }
    }
    // Borrowed from the tab, so the pointer is good only until TearDown resets the frame.
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    // Joins the lines logged under this session's display name. With no such log, or one of
    // another class, the result is empty, and the EndsWith checks on it fail rather than crash.
    wxString SessionLog() const
    {
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()));
        return log ? wxJoin(log->GetLines(), '\n') : wxString();
    }
    // Describes the object a panel is opened on. Status 1 opens the editor for an object still to
    // be created and 0 for one already in the database; a panel moves to 2 once its object is
    // edited.
    kxObjectInfo Info(const char* name, ObjectType type, int status)
    {
        kxObjectInfo info;
        info.owner = "VZ_SNAP";
        info.name = name;
        info.type = type;
        info.status = status;
        return info;
    }

    // Declared before the frame that is built on it, so the directory outlives the frame.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

// Follows one view through its whole life in a single panel: unsaved, created, refreshed through
// the dialog, then altered. Each stage starts from the state the one before left, so the blocks
// cannot be reordered.
TEST_F(SnapshotEditorsTest, MaterializedViewMadeInTheEditorShowsANewEmpRowAfterTheRefreshDialog)
{
    // The tab is the panel's parent window and owns it, hence no delete here.
    auto* panel = new kxMatViewPanel(frame->tab, -1, Info("EMP_MV", OT_MVIEW, 1), "panel");
    frame->tab->AddObjectPage(panel, panel->GetObjectInfo());
    EXPECT_EQ(panel->m_notebook->GetPageCount(), 3u);
    panel->m_query->SetText("select empno, ename from emp");
    panel->m_populate->SetSelection(0);
    // Entry 1 is Complete, as the reloaded panel confirms after the compile.
    panel->m_type->SetSelection(1);
    // An ASSERT, not an EXPECT, because the next line indexes the list.
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    const wxString create = panel->GetSQLs()[0];
    {
        // Refresh Now before the view exists leaves the tab as it was.
        wxCommandEvent early(wxEVT_BUTTON, kxMatViewPanel::ID_REFRESH_NOW);
        // Events made by hand carry no source; setting the button makes this look like a real
        // click to the handler.
        early.SetEventObject(panel->m_refreshNow);
        // ProcessEvent returns only after the handler is done, so the dialog opens and is
        // cancelled within this statement. The macro also fails if no dialog appears.
        wxTEST_DIALOG(panel->m_refreshNow->GetEventHandler()->ProcessEvent(early),
                      CancelRefreshDialog());
        EXPECT_EQ(panel->GetEditor()->GetText(), "select empno, ename from emp");
        EXPECT_FALSE(panel->GetEditor()->GetReadOnly());
        // Still 1, so the Compile() below creates the view instead of altering it.
        EXPECT_EQ(panel->GetObjectInfo().status, 1);
        EXPECT_EQ(panel->m_notebook->GetPageCount(), 3u);
        ASSERT_EQ(panel->GetSQLs().size(), 1u);
        EXPECT_EQ(panel->GetSQLs()[0], create);
    }
    // The text after << is evaluated only on failure. That matters here: after a successful
    // compile GetSQLs() is empty and [0] would be out of range.
    ASSERT_TRUE(panel->Compile()) << panel->GetSQLs()[0];
    EXPECT_EQ(panel->GetObjectInfo().status, 0);
    EXPECT_EQ(panel->m_notebook->GetPageCount(), 4u) << "the master page comes with the loaded view";
    EXPECT_EQ(panel->m_type->GetStringSelection(), "Complete");
    EXPECT_TRUE(panel->m_onDemand->GetValue());
    EXPECT_EQ(panel->m_masterTable->GetValue(), "EMP");
    EXPECT_EQ(panel->GetEditor()->GetText(), "select empno, ename from emp");
    EXPECT_TRUE(panel->GetSQLs().empty()) << "an unchanged view sends nothing";
    // EMP has three rows, so a populated view gives "3" here and must give "4" after the refresh.
    // A view left unfilled would give 0 here and fail the later sum.
    const wxString before = Scalar(*Session(), "SELECT COUNT(*) FROM EMP_MV");

    Execute(*Session(), "INSERT INTO EMP (EMPNO, ENAME) VALUES (9001, 'SNAP')");
    Execute(*Session(), "COMMIT");
    // The view must not have followed the commit by itself, or finding the row later would say
    // nothing about the refresh.
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM EMP_MV WHERE EMPNO = 9001"), "0");
    wxString title;
    wxCommandEvent click(wxEVT_BUTTON, kxMatViewPanel::ID_REFRESH_NOW);
    click.SetEventObject(panel->m_refreshNow);
    // Force, the dialog's default, on a view without a log.
    wxTEST_DIALOG(panel->m_refreshNow->GetEventHandler()->ProcessEvent(click), ExpectRefreshDialog(0, &title));
    EXPECT_EQ(title, "Refresh VZ_SNAP.EMP_MV");
    // The closing line in the session's log shows that the refresh ran to its end.
    EXPECT_TRUE(SessionLog().EndsWith("End refresh ...")) << SessionLog();
    {
        // The refresh ends its own transaction: another session sees it at once.
        std::unique_ptr<kxConnection> other = dbtest::Connect("VZ_SNAP", "pw_snap");
        EXPECT_EQ(Scalar(*other, "SELECT ENAME FROM EMP_MV WHERE EMPNO = 9001"), "SNAP");
        other->Disconnect();
    }
    EXPECT_EQ(Scalar(*Session(), "SELECT ENAME FROM EMP_MV WHERE EMPNO = 9001"), "SNAP") << SessionLog();
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM EMP_MV"), wxString::Format("%ld", wxAtol(before) + 1));
    EXPECT_FALSE(panel->m_lastRefresh->GetValue().empty()) << "the panel reloads after the dialog";

    // A quoted name holding a single quote is refreshed like any other.
    Execute(*Session(), "CREATE MATERIALIZED VIEW \"Sal'MV\" AS SELECT empno, sal FROM emp");
    // Added after the view was built, so only a refresh can bring the row into it.
    Execute(*Session(), "INSERT INTO EMP (EMPNO, SAL) VALUES (9002, 1)");
    Execute(*Session(), "COMMIT");
    {
        wxString owner = "VZ_SNAP", name = "Sal'MV";
        // Built directly, because the panel's button refreshes the panel's own view. It is never
        // shown, so nothing has to answer it.
        MvRefreshDlg dialog(owner, name, panel, -1, "Refresh");
        dialog.m_method->SetSelection(1);
        dialog.Refresh();
    }
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM \"Sal'MV\" WHERE EMPNO = 9002"), "1");
    // DropObjects deletes only employee 9001, so this row is removed here.
    Execute(*Session(), "DELETE FROM EMP WHERE EMPNO = 9002");
    Execute(*Session(), "COMMIT");

    // An edit makes an ALTER that the server takes.
    panel->m_cache->SetValue(true);
    // SetValue on a checkbox sends no event, so the panel would not notice the edit without this
    // one.
    wxCommandEvent tick(wxEVT_CHECKBOX, panel->m_cache->GetId());
    tick.SetEventObject(panel->m_cache);
    // For a checkbox event the integer is the new state: 1 is ticked.
    tick.SetInt(1);
    panel->m_cache->GetEventHandler()->ProcessEvent(tick);
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    // Only the start is compared: the clauses after CACHE are not the point here.
    EXPECT_TRUE(panel->GetSQLs()[0].StartsWith("ALTER MATERIALIZED VIEW  EMP_MV\nCACHE\n")) << panel->GetSQLs()[0];
    ASSERT_TRUE(panel->Compile()) << panel->GetSQLs()[0];
    // The rows of a materialized view sit in a table of the same name, which is why USER_TABLES
    // knows it. The CACHE column is padded with blanks, hence TRIM.
    EXPECT_EQ(Scalar(*Session(), "SELECT TRIM(CACHE) FROM USER_TABLES WHERE TABLE_NAME = 'EMP_MV'"), "Y");
}

// Loads a view made outside the editor and checks that its schedule survives the way from the
// catalog into the controls and back into SQL.
TEST_F(SnapshotEditorsTest, ScheduledViewShowsItsStartAndNext)
{
    // An afternoon time shows whether the half of the day is kept: 05:40 PM is 17:40 in the
    // catalog and must come back as 05:40 PM.
    Execute(*Session(), "CREATE MATERIALIZED VIEW EMP_MV REFRESH FORCE "
                        "START WITH to_date('05-03-2031 05:40 PM','DD-MM-YYYY HH12:MI PM') NEXT sysdate + 1 "
                        "AS SELECT empno, sal FROM emp");
    auto* panel = new kxMatViewPanel(frame->tab, -1, Info("EMP_MV", OT_MVIEW, 0), "panel");
    frame->tab->AddObjectPage(panel, panel->GetObjectInfo());
    EXPECT_TRUE(panel->m_automatic->GetValue());
    EXPECT_FALSE(panel->m_automatic->IsEnabled());
    EXPECT_TRUE(panel->m_next->IsShown());
    EXPECT_EQ(panel->m_next->GetValue(), "sysdate + 1");
    EXPECT_TRUE(panel->m_startWith.IsValid());
    EXPECT_EQ(panel->m_method->GetStringSelection(), "Primary Key");
    EXPECT_EQ(panel->m_type->GetStringSelection(), "Force");
    // An unedited panel offers no SQL, so the statement is built from its definition instead.
    // Clearing isNew selects the ALTER form, and the lambda changes a copy, not the panel.
    const wxString sql = MatViewStatement([&] {
        MatViewDefinition v = panel->Definition();
        v.isNew = false;
        return v;
    }());
    EXPECT_NE(sql.Find("START WITH to_date('05-03-2031 05:40 PM'"), wxNOT_FOUND) << sql;

    // Refreshing an opened view reloads it and edits nothing in it.
    wxString title;
    wxCommandEvent click(wxEVT_BUTTON, kxMatViewPanel::ID_REFRESH_NOW);
    click.SetEventObject(panel->m_refreshNow);
    wxTEST_DIALOG(panel->m_refreshNow->GetEventHandler()->ProcessEvent(click), ExpectRefreshDialog(0, &title));
    EXPECT_TRUE(SessionLog().EndsWith("End refresh ...")) << SessionLog();
    EXPECT_EQ(panel->GetObjectInfo().status, 0) << "a refreshed view is not modified";
}

TEST_F(SnapshotEditorsTest, LogEditorCreatesThenOnlyAdds)
{
    // ID is the primary key, which leaves AMOUNT as entry 0 and CUSTOMER_ID as entry 1 of the
    // column list. The table has to exist before the panel is made, since the panel's list is
    // searched for it right after.
    Execute(*Session(), "CREATE TABLE SNAP_ORDERS (ID NUMBER PRIMARY KEY, AMOUNT NUMBER, CUSTOMER_ID NUMBER)");
    auto* panel = new kxMvLogPanel(frame->tab, -1, Info("SNAP_LOG", OT_MVIEW_LOG, 1), "panel");
    frame->tab->AddObjectPage(panel, panel->GetObjectInfo());
    const int table = panel->m_table->FindString("SNAP_ORDERS");
    ASSERT_NE(table, wxNOT_FOUND);
    panel->m_table->SetSelection(table);
    // Selecting from code sends no event. The column list follows the pick event, so it is sent by
    // hand.
    wxCommandEvent pick(wxEVT_COMBOBOX, kxMvLogPanel::ID_TABLE);
    pick.SetEventObject(panel->m_table);
    panel->m_table->GetEventHandler()->ProcessEvent(pick);
    ASSERT_EQ(panel->m_columns->GetCount(), 2u) << "the primary key is not a filter column";
    EXPECT_EQ(panel->m_columns->GetString(0), "AMOUNT");
    panel->m_primaryKey->SetValue(true);
    panel->m_columns->Check(0, true);
    panel->m_logging->SetValue(true);
    ASSERT_TRUE(panel->Compile()) << panel->GetSQLs()[0];
    // Oracle names the log table itself, MLOG$_ and the master's name. The panel takes over that
    // name in place of the SNAP_LOG it was opened with.
    EXPECT_EQ(panel->GetObjectInfo().name, "MLOG$_SNAP_ORDERS");
    EXPECT_EQ(panel->GetObjectInfo().status, 0);
    EXPECT_EQ(panel->m_table->GetValue(), "SNAP_ORDERS");
    // What the log already records is locked. The column list cannot be disabled as a whole in the
    // same way, since further columns may still be ticked.
    EXPECT_FALSE(panel->m_primaryKey->IsEnabled());
    EXPECT_TRUE(panel->m_columns->IsChecked(0));

    // A recorded column cannot be taken off; a new one is added.
    panel->m_columns->Check(0, false);
    // Check() sends no event; the tick is put back by the panel's update handler. Sending the
    // update directly spares the test from waiting for idle time.
    wxUpdateUIEvent update(kxMvLogPanel::ID_COLUMNS);
    update.SetEventObject(panel->m_columns);
    panel->m_columns->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(panel->m_columns->IsChecked(0));
    EXPECT_EQ(panel->GetObjectInfo().status, 0);
    panel->m_columns->Check(1, true);
    panel->m_sequence->SetValue(true);
    // Neither Check() nor SetValue() tells the panel about an edit, so it is told here.
    panel->ValueChanged();
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    // Only the additions are written: AMOUNT is ticked as well, but it is in the log already and
    // does not appear.
    EXPECT_TRUE(panel->GetSQLs()[0].EndsWith("ADD SEQUENCE(CUSTOMER_ID)")) << panel->GetSQLs()[0];
    ASSERT_TRUE(panel->Compile()) << panel->GetSQLs()[0];
    // Three flags joined into one string. PRIMARY_KEY is still YES although the ALTER did not name
    // it, so adding has taken nothing away.
    EXPECT_EQ(Scalar(*Session(), "SELECT SEQUENCE || PRIMARY_KEY || FILTER_COLUMNS FROM USER_MVIEW_LOGS "
                                 "WHERE MASTER = 'SNAP_ORDERS'"),
              "YESYESYES");
    EXPECT_TRUE(panel->m_columns->IsChecked(1));
}

// Creates a type in one panel and opens it in a second, so that the second can know the sizes only
// from the catalog.
TEST_F(SnapshotEditorsTest, CollectionTypesRoundTripThroughTheEditor)
{
    auto* created = new kxCollectionPanel(frame->tab, -1, Info("SNAP_AMOUNTS", OT_COLLECTION, 1), "panel");
    frame->tab->AddObjectPage(created, created->GetObjectInfo());
    // Entry 1 is the varying array, the kind that uses the array size. The length and scale below
    // give NUMBER(10,2).
    created->m_kind->SetSelection(1);
    created->m_arraySize->SetValue(5);
    created->m_type->SetSelection(created->m_type->FindString("NUMBER"));
    created->m_length->SetValue(10);
    created->m_scale->SetValue(2);
    ASSERT_TRUE(created->Compile()) << created->GetSQLs()[0];
    Execute(*Session(), "CREATE TYPE SNAP_STAMPS AS TABLE OF TIMESTAMP(3) WITH TIME ZONE");

    auto* amounts = new kxCollectionPanel(frame->tab, -1, Info("SNAP_AMOUNTS", OT_COLLECTION, 0), "panel");
    frame->tab->AddObjectPage(amounts, amounts->GetObjectInfo());
    EXPECT_EQ(amounts->m_kind->GetSelection(), 1);
    EXPECT_EQ(amounts->m_arraySize->GetValue(), 5);
    EXPECT_EQ(amounts->m_type->GetValue(), "NUMBER");
    EXPECT_TRUE(amounts->GetSQLs().empty());
    // Marks the type as edited without touching a field, so the statement is made purely of what
    // was loaded.
    amounts->ValueChanged();
    ASSERT_EQ(amounts->GetSQLs().size(), 1u);
    EXPECT_EQ(amounts->GetSQLs()[0], "CREATE OR REPLACE TYPE SNAP_AMOUNTS\nAS VARYING ARRAY (5) OF NUMBER(10,2)");

    auto* stamps = new kxCollectionPanel(frame->tab, -1, Info("SNAP_STAMPS", OT_COLLECTION, 0), "panel");
    frame->tab->AddObjectPage(stamps, stamps->GetObjectInfo());
    stamps->ValueChanged();
    ASSERT_EQ(stamps->GetSQLs().size(), 1u);
    EXPECT_EQ(stamps->GetSQLs()[0], "CREATE OR REPLACE TYPE SNAP_STAMPS\nAS TABLE OF TIMESTAMP(3) WITH TIME ZONE");
    // The server has to accept the rewritten text too, not just the comparison above.
    EXPECT_TRUE(stamps->Compile()) << stamps->GetSQLs()[0];

    // Ticking REF alone changes the element, so it changes the type.
    Execute(*Session(), "CREATE TYPE SNAP_ADDR AS OBJECT (STREET VARCHAR2(30))");
    Execute(*Session(), "CREATE TYPE SNAP_ADDRS AS TABLE OF SNAP_ADDR");
    auto* addrs = new kxCollectionPanel(frame->tab, -1, Info("SNAP_ADDRS", OT_COLLECTION, 0), "panel");
    frame->tab->AddObjectPage(addrs, addrs->GetObjectInfo());
    EXPECT_TRUE(addrs->m_ref->IsEnabled());
    EXPECT_TRUE(addrs->GetSQLs().empty());
    addrs->m_ref->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, addrs->m_ref->GetId());
    tick.SetEventObject(addrs->m_ref);
    tick.SetInt(1);
    addrs->m_ref->GetEventHandler()->ProcessEvent(tick);
    // 2 is an edited object that exists already, which is why the statement below is CREATE OR
    // REPLACE.
    EXPECT_EQ(addrs->GetObjectInfo().status, 2);
    ASSERT_EQ(addrs->GetSQLs().size(), 1u);
    EXPECT_EQ(addrs->GetSQLs()[0], "CREATE OR REPLACE TYPE SNAP_ADDRS\nAS TABLE OF REF \"VZ_SNAP\".\"SNAP_ADDR\"");
}

// The view selects plainly from one table, so without the trigger the insert would land in EMP. A
// note in SNAP_LOG together with no new row in EMP shows that the trigger took its place.
TEST_F(SnapshotEditorsTest, InsteadOfTriggerOnAViewRunsInPlaceOfTheInsert)
{
    Execute(*Session(), "CREATE TABLE SNAP_LOG (EMPNO NUMBER, NOTE VARCHAR2(30))");
    Execute(*Session(), "CREATE VIEW SNAP_EMP_V AS SELECT EMPNO, ENAME FROM EMP");
    kxObjectInfo info = Info("SNAP_EMP_V_II", OT_TRIGGER, 1);
    // The parent is how the panel learns that the trigger belongs to a view and not to a table.
    info.parent.owner = "VZ_SNAP";
    info.parent.name = "SNAP_EMP_V";
    info.parent.type = OT_VIEW;
    auto* panel = new kxTriggerPanel(frame->tab, -1, info, "panel");
    frame->tab->AddObjectPage(panel, panel->GetObjectInfo());
    // The timing is already on entry 2 without a pick; the catalog query below shows that this
    // entry is INSTEAD OF.
    EXPECT_EQ(panel->m_timing->GetSelection(), 2);
    panel->m_insert->SetValue(true);
    panel->m_body->SetText("BEGIN\n  INSERT INTO SNAP_LOG VALUES (:new.empno, 'via ' || :new.ename);\nEND;");
    ASSERT_TRUE(panel->Compile()) << panel->GetSQLs()[0];
    EXPECT_EQ(Scalar(*Session(), "SELECT TRIGGER_TYPE FROM USER_TRIGGERS WHERE TRIGGER_NAME = 'SNAP_EMP_V_II'"),
              "INSTEAD OF");
    Execute(*Session(), "INSERT INTO SNAP_EMP_V (EMPNO, ENAME) VALUES (9002, 'X')");
    EXPECT_EQ(Scalar(*Session(), "SELECT NOTE FROM SNAP_LOG WHERE EMPNO = 9002"), "via X");
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM EMP WHERE EMPNO = 9002"), "0");
    // DropObjects has no entry for the trigger. Should the test stop earlier, the trigger goes
    // with its view.
    Execute(*Session(), "DROP TRIGGER SNAP_EMP_V_II");
}

}  // namespace
