// The user, database link, sequence and synonym editors and the directory
// and queue dialogs in a main frame on sandbox sessions: what they create
// is in the catalog and works, and a password shows nowhere but in the
// statement that runs.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/bmpcbox.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "core/recover_file.h"
#include "core/sql_sheet.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/cluster_panel.h"
#include "objects/dblink_panel.h"
#include "objects/frame_access.h"
#include "objects/object_dialogs.h"
#include "objects/object_list.h"
#include "objects/sequence_panel.h"
#include "objects/synonym_panel.h"
#include "objects/user_panel.h"
#include "support/toolkit_log.h"
#include "widgets/multi_button.h"

using namespace COMMOM;

namespace {

// The tests pass status 1 for an object still to be created; after a successful Compile the
// panel's own info reads 0.
kxObjectInfo Info(const char* owner, const char* name, ObjectType type, int status)
{
    kxObjectInfo info;
    info.owner = owner;
    info.name = name;
    info.type = type;
    info.status = status;
    return info;
}

// Runs one statement without bind values. A database error marks the test as failed but lets it go
// on; mayFail is for clean-up drops, where the object may not exist.
void Execute(kxConnection& session, const wxString& sql, bool mayFail = false)
{
    std::vector<kxWValue> none;
    try {
        session.execute(sql, none);
    } catch (const kxConnection::exception& e) {
        if (!mayFail)
            ADD_FAILURE() << sql << ": " << wxString(e);
    }
}

// The rows of a query, columns joined by "|", rows by ";".
wxString Rows(kxConnection& session, const wxString& sql)
{
    wxString out;
    try {
        kxQuery query(&session, sql);
        const int columns = query.columns();
        while (!query.eof()) {
            if (!out.empty())
                out += ";";
            // readValue takes no index: each call gives the next value, and after the last column
            // it goes on with the next row. That is why a whole row is read between two checks of
            // eof.
            for (int c = 0; c < columns; ++c)
                out += (c ? "|" : "") + wxString(query.readValue());
        }
    } catch (const kxConnection::exception& e) {
        // The error becomes the result, so a comparison fails and shows the database's message.
        return "error: " + wxString(e);
    }
    return out;
}

// Runs the dialog modally and does `step` inside its modal loop; a dialog
// the step left open is cancelled.
int RunModal(wxDialog& dialog, std::function<void()> step)
{
    // Queued before ShowModal and run once the modal loop handles pending events. The step is
    // copied, the dialog is held by reference, which is enough because ShowModal returns only
    // after the dialog has ended.
    dialog.CallAfter([step, &dialog] {
        step();
        // A step that pressed OK may have ended the loop already. If it did not, this ends the
        // dialog with wxID_CANCEL, so the test fails on the result instead of hanging.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    return dialog.ShowModal();
}

// Holds the frame that the editors live in. A test calls Start first, because Session, Open, Log
// and RecoverText all use the frame or its session. Members are destroyed in reverse order, so the
// complaint check outlives both the frame and the directory.
class AccountEditorsTest : public testing::Test {
  protected:
    // The editors must leave the toolkit quiet.
    vz::test::FailOnToolkitComplaints failOnComplaints;

    // The frame takes over the session through release, so the listing session has to be fetched
    // from the tab; the pointer passed in is empty by then. The objects frame and the listing
    // session are set globally and stay set until TearDown.
    void Start(std::unique_ptr<kxConnection> session)
    {
        frame = std::make_unique<wstest::SheetFrame>(config, session.release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(frame->tab->GetConnection());
    }
    // Undoes Start in reverse: the global pointers are cleared before the frame they point into is
    // destroyed, and the session is closed while the tab still exists. The frame is tested for
    // null because Start may not have been reached, for example when the login threw.
    void TearDown() override
    {
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    kxConnection& Session() const { return *frame->tab->GetConnection(); }
    template <class Panel>
    Panel* Open(const kxObjectInfo& info)
    {
        // The tab is the panel's parent window, and wxWidgets parents delete their children, so
        // tests use the returned pointer without freeing it.
        auto* panel = new Panel(frame->tab, -1, info, "panel");
        frame->tab->AddObjectPage(panel, info);
        return panel;
    }
    // Lines of the log kept under the session's display name, joined into one text; empty if there
    // is no such log.
    wxString Log() const
    {
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session().GetDisplayName()));
        return log ? wxJoin(log->GetLines(), '\n') : wxString();
    }
    // Saves a recovery copy of the panel and returns its text. It relies on the newest entry being
    // the last in the list; without entries the text is empty.
    wxString RecoverText(kxObjectPanel* panel)
    {
        panel->SaveRecover();
        const std::vector<RecoverEntry> entries = recovery::ReadEntries(wxString::FromUTF8(config.path()));
        wxString text;
        if (!entries.empty())
            wxFFile(entries.back().backupFilename).ReadAll(&text);
        return text;
    }

    // The recovery entries are read from this directory. Declared before the frame, it is still
    // there while the frame shuts down.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

// SYSTEM may create users, public synonyms and directories and read the dba_ views, which the
// tests that use it need.
std::unique_ptr<kxConnection> System()
{
    return dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
}

}  // namespace

// Follows one user through its editor: filled in, saved for recovery, sent to a worksheet,
// created, reloaded, locked, and at last given a password that must be refused. Each place that
// could show the password is checked on the way.
TEST_F(AccountEditorsTest, NewUserWithQuotaAndRoleLogsInWithItsPassword)
{
    Start(System());
    // Removes what an interrupted run may have left; normally there is no such user and the drop
    // fails.
    Execute(Session(), "DROP USER VZ_ED_USER CASCADE", true);
    auto* panel = Open<kxUserPanel>(Info("SYSTEM", "VZ_ED_USER", OT_USER, 1));
    EXPECT_EQ(panel->m_tempTablespace->GetValue(), "TEMP");
    const wxString secret = "my secret 42";
    panel->m_password->ChangeValue(secret);
    // ChangeValue leaves the box unmodified, so the mark is needed to make the text count as typed
    // by the user.
    panel->m_password->MarkDirty();
    panel->m_quotaGrid->AppendRows(1);
    panel->m_quotaGrid->SetCellValue(0, 0, "USERS");
    panel->m_quotaGrid->SetCellValue(0, 1, "100");
    const int connect = panel->m_availableRoles->FindString("CONNECT");
    ASSERT_NE(connect, wxNOT_FOUND);
    panel->m_availableRoles->SetSelection(connect);
    panel->MovePrivileges(true, true, false);
    ASSERT_TRUE(panel->m_grantedRoles->IsChecked(0));

    // Neither the recovery copy nor the Output pane ever hold the password.
    const wxString backup = RecoverText(panel);
    // The clause is kept with nothing after BY, so the copy shows that a password has to be
    // entered again.
    EXPECT_TRUE(backup.Contains("CREATE USER VZ_ED_USER IDENTIFIED BY \n")) << backup;
    EXPECT_FALSE(backup.Contains("secret")) << backup;

    // The worksheet the statements go to shows the password; its recovery
    // copy does not.
    wxCommandEvent toSheet(wxEVT_MENU, kxObjectPanel::ID_SQL);
    // The handler runs before this call returns, and the worksheet it opens becomes the selected
    // page, where the next line looks for it.
    panel->ProcessWindowEvent(toSheet);
    SqlSheet* sheet = SqlSheetOf(frame->tab->GetPage(frame->tab->GetSelection()));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->GetSheetEditor()->GetText().Contains("IDENTIFIED BY \"" + secret + "\""));
    const size_t before = recovery::ReadEntries(wxString::FromUTF8(config.path())).size();
    sheet->SaveRecover();
    const std::vector<RecoverEntry> entries = recovery::ReadEntries(wxString::FromUTF8(config.path()));
    // Exactly one new entry shows that the last one is the worksheet's copy and not the panel's
    // saved above.
    ASSERT_EQ(entries.size(), before + 1);
    wxString sheetCopy;
    wxFFile(entries.back().backupFilename).ReadAll(&sheetCopy);
    EXPECT_TRUE(sheetCopy.Contains("CREATE USER VZ_ED_USER IDENTIFIED BY ")) << sheetCopy;
    EXPECT_FALSE(sheetCopy.Contains("secret")) << sheetCopy;

    // A quota that is no number stops the statements before they are sent.
    panel->m_quotaGrid->SetCellValue(0, 1, "100 ON SYSTEM");
    // The cell starts with a number and would read on as a quota clause for another tablespace, so
    // the whole cell has to be checked, not just its beginning.
    EXPECT_FALSE(panel->Compile());
    EXPECT_TRUE(Log().Contains("quota")) << Log();
    panel->m_quotaGrid->SetCellValue(0, 1, "100");

    ASSERT_TRUE(panel->Compile()) << Log();
    EXPECT_FALSE(Log().Contains("secret"));
    EXPECT_EQ(panel->GetObjectInfo().status, 0);
    // The quota is entered in K: 100 * 1024 = 102400 bytes.
    EXPECT_EQ(Rows(Session(), "SELECT tablespace_name, max_bytes FROM dba_ts_quotas WHERE username = 'VZ_ED_USER'"),
              "USERS|102400");
    EXPECT_EQ(Rows(Session(), "SELECT granted_role FROM dba_role_privs WHERE grantee = 'VZ_ED_USER'"), "CONNECT");
    // A real login shows that the password arrived unchanged, with its blanks and lower case
    // letters.
    auto login = dbtest::Connect("VZ_ED_USER", secret);
    EXPECT_EQ(Rows(*login, "SELECT user FROM dual"), "VZ_ED_USER");
    login->Disconnect();

    // Reloaded: the placeholder stands for the password and is never sent;
    // locking the account is the only change.
    EXPECT_EQ(panel->m_quotaGrid->GetCellValue(0, 1), "100");
    EXPECT_TRUE(panel->GetSQLs().empty());
    panel->m_lockButton->SetToggleDown(true);
    wxCommandEvent toggle(mmEVT_TOGGLE, kxUserPanel::ID_LOCK);
    // The event is sent by hand so that the panel's handler sees the new state of the button.
    panel->ProcessWindowEvent(toggle);
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    EXPECT_EQ(panel->GetSQLs()[0], "ALTER USER VZ_ED_USER ACCOUNT LOCK\n");
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(Rows(Session(), "SELECT account_status FROM dba_users WHERE username = 'VZ_ED_USER'"), "LOCKED");

    // A password holding a double quote is refused, not sent.
    panel->m_password->ChangeValue("a\"b");
    panel->m_password->MarkDirty();
    // The password stands between double quotes in the statement, so a quote inside would end it
    // early. The refusal is logged without repeating the password.
    EXPECT_FALSE(panel->Compile());
    EXPECT_TRUE(Log().Contains("double quote")) << Log();
    EXPECT_FALSE(Log().Contains("a\"b"));
}

// Creates a link as SYSTEM that logs in as SCOTT, then counts the rows of a table through it. The
// count works only if the user, password and connect string all reached the database correctly.
TEST_F(AccountEditorsTest, DatabaseLinkAnswersAQueryAcrossIt)
{
    Start(System());
    Execute(Session(), "DROP DATABASE LINK VZ_ED_LINK", true);
    auto* panel = Open<kxDBLinkPanel>(Info("SYSTEM", "VZ_ED_LINK", OT_DB_LINK, 1));
    panel->m_user->ChangeValue("scott");
    panel->m_password->ChangeValue(dbtest::Login().scottPassword);
    panel->m_connectTo->SetValue(dbtest::Login().connect);
    EXPECT_FALSE(RecoverText(panel).Contains(dbtest::Login().scottPassword));
    ASSERT_TRUE(panel->Compile()) << Log();
    // The sandbox's SCOTT.EMP has 14 rows.
    EXPECT_EQ(Rows(Session(), "select count(*) from scott.emp@vz_ed_link"), "14");
    // Shown read-only as it is now.
    EXPECT_EQ(panel->m_user->GetValue(), "SCOTT");
    // The name was typed in lower case and comes back in upper case, so the fields show what the
    // catalog holds. With the link unchanged there is nothing to send.
    EXPECT_FALSE(panel->m_user->IsEnabled());
    EXPECT_TRUE(panel->GetSQLs().empty());
}

TEST_F(AccountEditorsTest, SequenceWithCacheAndCycleGivesNumbers)
{
    // A freshly made user has an empty schema, so S1 needs no drop beforehand.
    dbtest::RecreateUser("VZ_ED_SEQ", "pw_seq");
    Start(dbtest::Connect("VZ_ED_SEQ", "pw_seq"));
    auto* sequence = Open<kxSequencePanel>(Info("VZ_ED_SEQ", "S1", OT_SEQUENCE, 1));
    sequence->m_cache->ChangeValue("20");
    sequence->m_cache->MarkDirty();
    sequence->m_cycle->SetValue(true);
    // Oracle wants a MAXVALUE for an ascending sequence that cycles, and the cache must fit into
    // one cycle: 20 numbers out of 1000 do.
    sequence->m_max->ChangeValue("1000");
    sequence->m_max->MarkDirty();
    // Fields left alone, such as the start value, add no clause; the order setting is written
    // although it was not touched.
    ASSERT_EQ(sequence->GetSQLs()[0], "CREATE SEQUENCE S1 MAXVALUE 1000 CACHE 20 CYCLE NOORDER ");
    ASSERT_TRUE(sequence->Compile()) << Log();
    EXPECT_EQ(Rows(Session(), "SELECT cache_size, cycle_flag, max_value FROM all_sequences "
                              "WHERE sequence_owner = 'VZ_ED_SEQ'"),
              "20|Y|1000");
    EXPECT_EQ(Rows(Session(), "SELECT s1.nextval FROM dual"), "1");
    // After the reload the start value is locked, while the cache shows what was read from the
    // catalog.
    EXPECT_FALSE(sequence->m_start->IsEnabled());
    EXPECT_EQ(sequence->m_cache->GetValue(), "20");
    EXPECT_TRUE(sequence->GetSQLs().empty());
}

// The table's owner grants SELECT to a second user, SYSTEM makes the public synonym, and the
// second user then reads the table by the synonym's name alone. This takes both the grant and the
// synonym, as a synonym gives no rights of its own.
TEST_F(AccountEditorsTest, PublicSynonymResolvesForAUserWithTheGrant)
{
    // A table of the test's own: SCOTT's grants stay as the other tests expect.
    dbtest::RecreateUser("VZ_ED_SYN", "pw_syn");
    dbtest::RecreateUser("VZ_ED_SYN2", "pw_syn2");
    auto owner = dbtest::Connect("VZ_ED_SYN", "pw_syn");
    Execute(*owner, "CREATE TABLE T (N NUMBER)");
    Execute(*owner, "INSERT INTO T VALUES (1)");
    Execute(*owner, "COMMIT");
    Execute(*owner, "GRANT SELECT ON T TO VZ_ED_SYN2");
    owner->Disconnect();
    Start(System());
    // A public synonym belongs to none of the recreated users, so recreating them does not remove
    // it; it is dropped before and after.
    Execute(Session(), "DROP PUBLIC SYNONYM VZ_ED_T", true);
    auto* synonym = Open<kxSynonymPanel>(Info("PUBLIC", "VZ_ED_T", OT_SYNONYM, 1));
    synonym->m_public->SetValue(true);
    ASSERT_TRUE(synonym->m_schema->SetStringSelection("VZ_ED_SYN"));
    wxCommandEvent schema(wxEVT_COMBOBOX, kxSynonymPanel::ID_SCHEMA);
    // Selecting by code sends no event, so the handler is called directly. It has to run before
    // the next line, which picks from the object list of the chosen schema.
    synonym->OnSchemaSelected(schema);
    ASSERT_TRUE(synonym->m_object->SetStringSelection("T"));
    EXPECT_EQ(synonym->GetSQLs()[0], "CREATE PUBLIC SYNONYM VZ_ED_T\nFOR VZ_ED_SYN.T");
    ASSERT_TRUE(synonym->Compile()) << Log();
    EXPECT_FALSE(synonym->m_schema->IsEnabled());
    EXPECT_EQ(synonym->m_object->GetValue(), "T");
    auto other = dbtest::Connect("VZ_ED_SYN2", "pw_syn2");
    // The name has no schema and this user owns no such object, so it resolves through the public
    // synonym.
    EXPECT_EQ(Rows(*other, "select count(*) from vz_ed_t"), "1");
    other->Disconnect();
    Execute(Session(), "DROP PUBLIC SYNONYM VZ_ED_T", true);
}

// The create dialog gives the login's schema as the owner; the public
// synonym made belongs to PUBLIC, and that one is loaded after Apply.
TEST_F(AccountEditorsTest, PublicSynonymCreatedAsSystemLoadsAfterApply)
{
    Start(System());
    Execute(Session(), "DROP PUBLIC SYNONYM VZ_ED_PUB", true);
    auto* synonym = Open<kxSynonymPanel>(Info("SYSTEM", "VZ_ED_PUB", OT_SYNONYM, 1));
    synonym->m_public->SetValue(true);
    ASSERT_TRUE(synonym->m_schema->SetStringSelection("SCOTT"));
    wxCommandEvent schema(wxEVT_COMBOBOX, kxSynonymPanel::ID_SCHEMA);
    synonym->OnSchemaSelected(schema);
    ASSERT_TRUE(synonym->m_object->SetStringSelection("DEPT"));
    ASSERT_TRUE(synonym->Compile()) << Log();
    auto* general = dynamic_cast<SimpleListLog*>(msgManager->FindLog("General"));
    // The reload must not have logged anything under General either; a log that does not exist
    // counts as empty.
    EXPECT_EQ(general ? wxJoin(general->GetLines(), '\n').ToStdString() : std::string(), "");
    // The panel was opened with SYSTEM as owner, so Compile has to change its info to PUBLIC; the
    // fields checked below come from loading that synonym.
    EXPECT_EQ(synonym->GetObjectInfo().owner, "PUBLIC");
    EXPECT_TRUE(synonym->m_public->GetValue());
    EXPECT_EQ(synonym->m_schema->GetValue(), "SCOTT");
    EXPECT_EQ(synonym->m_object->GetValue(), "DEPT");
    EXPECT_EQ(synonym->m_statusBar->GetStatusText(2), "Status: Valid");
    Execute(Session(), "DROP PUBLIC SYNONYM VZ_ED_PUB", true);
}

// Fills the create dialog, presses OK inside its modal loop and reads the path back from the
// catalog.
TEST_F(AccountEditorsTest, DirectoryDialogCreatesTheDirectory)
{
    Start(System());
    Execute(Session(), "DROP DIRECTORY VZ_ED_DIR", true);
    wxString name, path;
    DirectoryDlg directory(name, path, frame->frame, -1, "Create Directory", wxDefaultPosition, wxSize(430, 114),
                           wxDEFAULT_DIALOG_STYLE);
    directory.m_nameBox->ChangeValue("VZ_ED_DIR");
    // The apostrophe has to survive the trip: it would end a SQL string literal unless it is
    // doubled.
    directory.m_pathBox->ChangeValue("/tmp/it's");
    EXPECT_EQ(RunModal(directory,
                       [&directory] {
                           // Stands for a click on OK. If the dialog refuses, it stays open and
                           // RunModal returns wxID_CANCEL, which fails the check.
                           wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                           directory.ProcessWindowEvent(ok);
                       }),
              wxID_OK);
    EXPECT_EQ(Rows(Session(), "SELECT directory_path FROM all_directories WHERE directory_name = 'VZ_ED_DIR'"),
              "/tmp/it's");
    Execute(Session(), "DROP DIRECTORY VZ_ED_DIR", true);
}

// Opens an existing queue, follows how the shown SQL changes with the fields, applies the changes
// and checks from a second session that they are committed.
TEST_F(AccountEditorsTest, QueueDialogAltersTheQueueWithBoundValues)
{
    dbtest::RecreateUser("VZ_ED_AQ", "pw_aq");
    Start(dbtest::Connect("VZ_ED_AQ", "pw_aq"));
    // The queue table has to exist before the queue that is placed in it.
    Execute(Session(), "begin sys.dbms_aqadm.create_queue_table(queue_table => 'QT', queue_payload_type => 'RAW'); "
                       "sys.dbms_aqadm.create_queue(queue_name => 'Q', queue_table => 'QT'); end;");
    wxString owner = "VZ_ED_AQ", queue = "Q";
    QueuesDlg dialog(owner, queue, frame->frame, -1, "Open Queue", wxDefaultPosition, wxSize(468, 248),
                     wxDEFAULT_DIALOG_STYLE);
    // The title given to the constructor is replaced by one that names the queue.
    EXPECT_EQ(dialog.GetTitle(), "Queue: VZ_ED_AQ.Q");
    // Every field shows whole on the Info page.
    const wxSize page = dialog.m_comment->GetParent()->GetClientSize();
    // GetRect is relative to the parent window, so the edges can be compared directly with the
    // client size of the page.
    for (wxTextCtrl* box : {dialog.m_maxRetries, dialog.m_retryDelay, dialog.m_retention, dialog.m_comment}) {
        EXPECT_LE(box->GetRect().GetRight(), page.x);
        EXPECT_LE(box->GetRect().GetBottom(), page.y);
    }
    EXPECT_EQ(dialog.m_table->GetValue(), "QT");
    EXPECT_EQ(dialog.m_maxRetries->GetValue(), "5");
    EXPECT_FALSE(dialog.m_ok->IsEnabled());
    // As long as nothing is changed the SQL box shows how to create the queue; the first change
    // turns it into an alter_queue call.
    EXPECT_TRUE(dialog.m_sql->GetValue().StartsWith("begin\n\tsys.dbms_aqadm.create_queue("));
    // SetValue sends a text event, unlike ChangeValue, so the dialog notices the edit, enables OK
    // and rebuilds the SQL.
    dialog.m_maxRetries->SetValue("7");
    EXPECT_TRUE(dialog.m_ok->IsEnabled());
    // Only the changed parameter is listed beside the queue name.
    EXPECT_EQ(dialog.m_sql->GetValue(),
              "begin\n\tsys.dbms_aqadm.alter_queue(\n\tqueue_name => 'VZ_ED_AQ.Q',\n\tmax_retries => 7);\nend;\n/");
    dialog.m_retryDelay->SetValue("30");
    dialog.m_retention->SetValue("3600");
    dialog.m_comment->SetValue("it's");
    EXPECT_EQ(RunModal(dialog,
                       [&dialog] {
                           wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                           dialog.ProcessWindowEvent(ok);
                       }),
              wxID_OK)
        << Log();
    EXPECT_EQ(Rows(Session(), "SELECT max_retries, retry_delay, retention, user_comment FROM user_queues "
                              "WHERE name = 'Q'"),
              "7|30|3600|it's");
    // Committed as Oracle's DBMS_AQADM commits: another session sees it at
    // once, and no change is left for the program's session to lose.
    std::unique_ptr<kxConnection> other = dbtest::Connect("VZ_ED_AQ", "pw_aq");
    EXPECT_EQ(Rows(*other, "SELECT max_retries, user_comment FROM user_queues WHERE name = 'Q'"), "7|it's");
    // Would take the change back if the dialog had left it uncommitted; the other session still
    // has to see 7 afterwards.
    Execute(Session(), "ROLLBACK");
    EXPECT_EQ(Rows(*other, "SELECT max_retries FROM user_queues WHERE name = 'Q'"), "7");
}

// Takes a cluster from creation through an index to an ALTER. After each successful Compile the
// editor has reloaded, and GetSQLs must be empty.
TEST_F(AccountEditorsTest, ClusterIsCreatedAndAlteredWithOnlyWhatChanged)
{
    dbtest::RecreateUser("VZ_ED_CLU", "pw_clu");
    Start(dbtest::Connect("VZ_ED_CLU", "pw_clu"));
    // Built by hand because this constructor takes one more argument in front than Open passes.
    auto* created = new kxClusterPanel(0, frame->tab, -1, Info("VZ_ED_CLU", "C1", OT_CLUSTER, 1), "panel");
    frame->tab->AddObjectPage(created, created->GetObjectInfo());
    ASSERT_EQ(created->m_columns->GetNumberRows(), 1);
    EXPECT_EQ(created->m_columns->GetCellValue(0, 1), "VARCHAR2");
    wxCommandEvent remove(wxEVT_MENU, kxClusterPanel::ID_DELETE);
    // A new cluster starts with a single VARCHAR2 key column, and deleting it is ignored.
    created->DeleteRecord(remove);
    EXPECT_EQ(created->m_columns->GetNumberRows(), 1) << "the last key column stays";
    created->m_columns->SetCellValue(0, 0, "ID");
    created->m_columns->SetCellValue(0, 1, "NUMBER");
    created->m_columns->SetCellValue(0, 2, "10");
    // Name, type and size of the grid row become ID NUMBER(10). The storage fields were not
    // touched and add no clause.
    EXPECT_EQ(created->GetSQLs()[0], "CREATE CLUSTER C1\n(ID\tNUMBER(10))\nINDEX\n");
    ASSERT_TRUE(created->Compile()) << Log();
    EXPECT_EQ(Rows(Session(), "SELECT cluster_type FROM user_clusters WHERE cluster_name = 'C1'"), "INDEX");
    EXPECT_EQ(created->m_notebook->GetPageCount(), 3u);
    EXPECT_TRUE(created->GetSQLs().empty());
    // The Indexes page lists the cluster's index once, however often the
    // editor reloads.
    Execute(Session(), "CREATE INDEX C1_IX ON CLUSTER C1");
    // Goes to the first page and then to the Indexes page, so that the page really changes even if
    // Indexes was already selected. Each list row is returned as name and type, which makes a
    // doubled entry visible.
    auto indexRows = [created] {
        created->m_notebook->SetSelection(0);
        created->m_notebook->SetSelection(2);
        wxArrayString rows;
        for (long i = 0; i < created->m_indexes->GetItemCount(); ++i)
            rows.Add(created->m_indexes->GetItemText(i, 0) + "|" + created->m_indexes->GetItemText(i, 1));
        return wxJoin(rows, ',');
    };
    EXPECT_EQ(indexRows(), "VZ_ED_CLU.C1_IX|Index");

    // Changed, applied and reloaded: nothing more to send.
    created->m_size->SetValue("abc");
    // A size that is no number stops Compile and is named in the log.
    EXPECT_FALSE(created->Compile());
    EXPECT_TRUE(Log().Contains("size")) << Log();
    created->m_size->SetValue("2048");
    created->m_parallel->SetValue("8");
    created->m_cache->SetValue(true);
    wxCommandEvent cache(wxEVT_CHECKBOX, kxClusterPanel::ID_CACHE);
    // Setting a checkbox by code sends no event, so the click is sent by hand; otherwise the panel
    // would not learn of the change.
    created->ProcessWindowEvent(cache);
    ASSERT_EQ(created->GetSQLs().size(), 1u);
    // The three changes go into one statement, and the key columns are not repeated.
    EXPECT_EQ(created->GetSQLs()[0], "ALTER CLUSTER C1\nSIZE 2048\nPARALLEL 8\nCACHE\n");
    ASSERT_TRUE(created->Compile()) << Log();
    // Oracle pads the degree and cache columns with blanks, hence the trim.
    EXPECT_EQ(Rows(Session(), "SELECT key_size, trim(degree), trim(cache) FROM user_clusters WHERE cluster_name = 'C1'"),
              "2048|8|Y");
    // The flags have to be cleared by the reload; one left set would bring its clause back in the
    // next ALTER.
    EXPECT_FALSE(created->m_sizeChanged || created->m_parallelChanged || created->m_cacheChanged);
    EXPECT_TRUE(created->GetSQLs().empty());
    // A second look after the reload must not list the index twice.
    EXPECT_EQ(indexRows(), "VZ_ED_CLU.C1_IX|Index");
}
