// The object framework in a main frame on a sandbox session: the open-object
// dialog, one tab per object, editor tool and status states, compiling,
// statements to a worksheet, recovery copies, the create-object and New Items
// dialogs, and DDL extraction run back on a fresh user.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "core/recover_file.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/loader.h"
#include "objects/create_object_dialog.h"
#include "objects/extract.h"
#include "objects/frame_access.h"
#include "objects/matview_panel.h"
#include "objects/new_objects_dialog.h"
#include "objects/object_panel.h"
#include "objects/open_object.h"
#include "objects/open_object_dialog.h"
#include "support/modal_answers.h"
#include "widgets/menu_tool_bar.h"

using namespace COMMOM;
using vz::test::Pump;

// An editor with no content of its own: what every real editor adds to the
// base, and statements a test chooses.
class FakeEditor : public kxObjectPanel {
  public:
    // The wxWidgets macros for dynamic classes need a constructor without arguments.
    FakeEditor() = default;
    FakeEditor(wxWindow* parent, const kxObjectInfo& info)
        : kxObjectPanel(parent, -1, info, "panel")
    {
        // Virtual calls do not reach a derived class from a constructor, so the class is named
        // outright. The status bar has to exist before a test reads m_statusBar.
        FakeEditor::init();
    }
    void init() override { CreateStatusBar(); }
    // Compile, the SQL tool and the recovery copy work on what this returns. A test can therefore
    // change the public list between two actions and drive each of them separately.
    wxArrayString GetSQLs() const override { return statements; }

    wxArrayString statements;

  private:
    // Gives the class the run-time information that CLASSINFO hands to RegisterObjectEditor.
    wxDECLARE_DYNAMIC_CLASS(FakeEditor);
};
wxIMPLEMENT_DYNAMIC_CLASS(FakeEditor, kxObjectPanel);

namespace {

// The new panel is returned as a raw pointer because its parent window, the notebook, deletes it.
// The create options are ignored, as the fake has nothing to apply them to.
ObjectEditorMaker FakeMaker()
{
    return [](wxWindow* notebook, const kxObjectInfo& info, const NewObjectOptions&) {
        return new FakeEditor(notebook, info);
    };
}

// The tests below show three values of status: 0 is an object as loaded, 1 a new one and 2 a
// modified one.
kxObjectInfo Info(const char* owner, const char* name, ObjectType type, int status = 0)
{
    kxObjectInfo info;
    info.owner = owner;
    info.name = name;
    info.type = type;
    info.status = status;
    return info;
}

std::vector<wxString> Items(wxListCtrl* list)
{
    std::vector<wxString> names;
    // Reads the first column only, in the order shown, so comparisons also check the sorting.
    for (long i = 0; i < list->GetItemCount(); ++i)
        names.push_back(list->GetItemText(i));
    return names;
}

void Execute(kxConnection& session, const wxString& sql)
{
    // The statements run here carry their values in the text, so the bind list stays empty.
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// Each test calls Start first with the session it wants, which is why this is not done in SetUp.
// Start fills several global registrations, and TearDown empties them again so that the next test
// begins without them.
class ObjectsTest : public testing::Test {
  protected:
    void Start(std::unique_ptr<kxConnection> session)
    {
        // The session is released from its unique_ptr here and from then on is reached through the
        // notebook.
        frame = std::make_unique<wstest::SheetFrame>(config, session.release());
        SetObjectsFrame(frame->frame);
        // Has to follow the creation of the frame, whose tab supplies the session.
        OraMetaDict::Loader::SetListingSession(frame->tab->GetConnection());
        // Both class names lead to the same fake, so tables and PL/SQL kinds open without their
        // real editors.
        RegisterObjectEditor("kxTablePanel", CLASSINFO(FakeEditor), FakeMaker());
        RegisterObjectEditor("kxPLSQLeditor", CLASSINFO(FakeEditor), FakeMaker());
    }
    void TearDown() override
    {
        // The global registrations go first. Otherwise they would still point to the frame and its
        // session after both are gone.
        RegisterObjectEditor("kxTablePanel", nullptr, nullptr);
        RegisterObjectEditor("kxPLSQLeditor", nullptr, nullptr);
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        // The frame is null when Start did not finish, for example because the connection failed.
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    size_t Pages() const { return frame->tab->GetPageCount(); }
    // Gives null for a page of another kind, such as a worksheet.
    FakeEditor* Page(size_t i) const { return dynamic_cast<FakeEditor*>(frame->tab->GetPage(i)); }
    wxArrayString ErrorLines() const
    {
        // The log is looked up by the display name of the session. If there is none, the result is
        // an empty list, so a test for no errors also holds when nothing was logged.
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()));
        return log ? log->GetLines() : wxArrayString();
    }

    // Declared before the frame, so the folder outlives it when the members are destroyed in
    // reverse order.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

// Runs the dialog modally and does `step` inside its modal loop.
int RunModal(wxDialog& dialog, std::function<void()> step)
{
    // Queued before ShowModal blocks, so it runs once the modal loop handles events. The lambda
    // keeps its own copy of the step.
    dialog.CallAfter([step] { step(); });
    return dialog.ShowModal();
}

TEST_F(ObjectsTest, OpenDialogListsFiltersAndOpensEachObjectOnce)
{
    Start(dbtest::ConnectScott());
    // The second round opens the same object from a new dialog. The page count must still be 1,
    // which shows that the existing tab was found.
    for (int round = 0; round < 2; ++round) {
        kxOpenDb dialog(Session(), OT_TABLE, frame->frame, USEBY_OPEN, -1, "Select Object",
                        wxDefaultPosition, wxSize(650, 450),
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        EXPECT_EQ(dialog.GetSchemaBox()->GetValue(), "SCOTT");
        EXPECT_EQ(Items(dialog.GetList()),
                  (std::vector<wxString>{"BONUS", "DEPT", "EMP", "SALGRADE"}));
        // Row 2 is EMP in the sorted list, and column 4 holds its status.
        EXPECT_EQ(dialog.GetList()->GetItemText(2, 4), "VALID");
        // ChangeValue sends no event, so the list has to be reloaded by hand. The lower-case
        // pattern still finds EMP.
        dialog.GetNameBox()->ChangeValue("emp%");
        dialog.Reload();
        ASSERT_EQ(Items(dialog.GetList()), std::vector<wxString>{"EMP"});
        dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump(20);
        // Selecting a row replaces the pattern emp% with the name of the object.
        EXPECT_EQ(dialog.GetNameBox()->GetValue(), "EMP");
        // The Open button is sent from inside the modal loop because the handler ends the dialog,
        // and its result is what ShowModal returns.
        EXPECT_EQ(RunModal(dialog,
                           [&dialog] {
                               wxCommandEvent open(wxEVT_BUTTON, kxOpenDb::ID_OPEN);
                               dialog.ProcessWindowEvent(open);
                           }),
                  wxID_OK);
        // The chosen identity stays readable in the dialog after it has closed.
        EXPECT_EQ(dialog.m_info.name, "EMP");
        EXPECT_EQ(dialog.m_info.owner, "SCOTT");
        EXPECT_EQ(dialog.m_info.type, OT_TABLE);
        ASSERT_EQ(Pages(), 1u) << "round " << round;
    }
    EXPECT_EQ(frame->tab->GetSelection(), 0);
    EXPECT_TRUE(frame->tab->GetPageText(0).Contains("EMP"));

    // The list view lists the same, and an emptied pattern lists all again.
    kxOpenDb select(Session(), OT_TABLE, frame->frame, USEBY_SELECT, -1, "Select Object",
                    wxDefaultPosition, wxSize(650, 450), wxDEFAULT_DIALOG_STYLE);
    // ToggleTool changes the state without sending an event, so the tool event follows by hand.
    select.GetToolBar()->ToggleTool(kxOpenDb::ID_LIST_VIEW, true);
    wxCommandEvent listView(wxEVT_TOOL, kxOpenDb::ID_LIST_VIEW);
    select.ProcessWindowEvent(listView);
    EXPECT_TRUE(select.GetList()->HasFlag(wxLC_LIST));
    select.GetNameBox()->ChangeValue("");
    select.Reload();
    // An empty pattern is written back as %, which matches all names.
    EXPECT_EQ(select.GetNameBox()->GetValue(), "%");
    EXPECT_EQ(select.GetList()->GetItemCount(), 4);
}

TEST_F(ObjectsTest, TabsAreKeptPerOwnerAndNameWithSpecAndBodyTogether)
{
    Start(dbtest::ConnectScott());
    OpenObjectOnTab(Info("A", "EMP", OT_TABLE));
    // Same name but another owner, so this is a second tab.
    OpenObjectOnTab(Info("B", "EMP", OT_TABLE));
    EXPECT_EQ(Pages(), 2u);
    OpenObjectOnTab(Info("A", "EMP", OT_TABLE));
    EXPECT_EQ(Pages(), 2u);
    // Opening A.EMP again brings its tab back to the front, although B.EMP was opened last.
    EXPECT_EQ(frame->tab->GetSelection(), 0);

    OpenObjectOnTab(Info("A", "PKG", OT_PACKAGE));
    OpenObjectOnTab(Info("A", "PKG", OT_PACKAGE_BODY));
    // Two tables and one shared tab for specification and body make three, not four.
    EXPECT_EQ(Pages(), 3u);

    // Kinds without an editor in the table open nothing and say nothing.
    vz::test::ModalAnswers answers;
    // A unique index does have a row in the editor table, but one that does not open. The other
    // three have no row at all.
    for (ObjectType type : {OT_NONE, OT_UNIQUE_INDEX, OT_DIRECTORY, OT_QUEUE})
        OpenObjectOnTab(Info("A", "X", type));
    EXPECT_TRUE(answers.messages.empty());
    // A kind whose editor is missing says so.
    RegisterObjectEditor("kxMatViewPanel", CLASSINFO(kxMatViewPanel), ObjectEditorMaker());
    OpenObjectOnTab(Info("SCOTT", "EMP_MV", OT_MVIEW));
    // The real editor is registered again before the checks, because a failing ASSERT leaves the
    // test and would skip this.
    RegisterMatViewEditor();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "The materialized view editor is not available yet.");
    EXPECT_EQ(Pages(), 3u);
}

TEST_F(ObjectsTest, EditStateToolsStatusAndCompile)
{
    // A fresh user lets the test create and alter its own table without touching the shared SCOTT
    // schema.
    dbtest::RecreateUser("VZ_OBJ_PANEL", "pw");
    Start(dbtest::Connect("VZ_OBJ_PANEL", "pw"));
    Execute(*Session(), "create table t (a number)");

    // Status 1 marks an object that is not in the database yet. Its statements can already be
    // shown, but there is no stored state to reset to.
    auto* fresh = new FakeEditor(frame->tab, Info("VZ_OBJ_PANEL", "N", OT_TABLE, 1));
    frame->tab->AddObjectPage(fresh, fresh->GetObjectInfo());
    EXPECT_EQ(fresh->m_statusBar->GetStatusText(2), "New Object");
    EXPECT_FALSE(fresh->m_toolBar->GetToolEnabled(kxObjectPanel::ID_RESET));
    EXPECT_TRUE(fresh->m_toolBar->GetToolEnabled(kxObjectPanel::ID_SQL));
    fresh->ValueChanged();
    // An edit does not turn a new object into a modified one: 1 stays 1.
    EXPECT_EQ(fresh->GetObjectInfo().status, 1);
    EXPECT_EQ(fresh->m_statusBar->GetStatusText(2), "New Object");

    // This table exists, so the status bar can show its creation time and validity.
    auto* loaded = new FakeEditor(frame->tab, Info("VZ_OBJ_PANEL", "T", OT_TABLE));
    frame->tab->AddObjectPage(loaded, loaded->GetObjectInfo());
    EXPECT_TRUE(loaded->m_statusBar->GetStatusText(0).StartsWith("Created: "));
    // The default time format is the 12-hour one: the time ends in its AM or
    // PM, and the field is wide enough to show it.
    const wxString created = loaded->m_statusBar->GetStatusText(0);
    EXPECT_TRUE(created.EndsWith(" AM") || created.EndsWith(" PM")) << created;
    wxRect field;
    ASSERT_TRUE(loaded->m_statusBar->GetFieldRect(0, field));
    EXPECT_GE(field.width, loaded->m_statusBar->GetTextExtent(created).x) << created;
    EXPECT_EQ(loaded->m_statusBar->GetStatusText(2), "Status: Valid");
    EXPECT_FALSE(loaded->m_toolBar->GetToolEnabled(kxObjectPanel::ID_SQL));
    loaded->ValueChanged();
    // From a loaded object the same call moves the status from 0 to 2 and enables the tools.
    EXPECT_EQ(loaded->GetObjectInfo().status, 2);
    EXPECT_EQ(loaded->m_statusBar->GetStatusText(2), "Modified");
    EXPECT_TRUE(loaded->m_toolBar->GetToolEnabled(kxObjectPanel::ID_RESET));

    // The second statement fails: the first stays done, one error line, the
    // edit state stays.
    loaded->statements.Add("alter table t add (b number)");
    loaded->statements.Add("alter table no_such_table add (c number)");
    // Statements run in order, and a failure makes the result false without undoing what ran
    // before. DDL commits itself in Oracle, so there is nothing to roll back.
    EXPECT_FALSE(loaded->Compile());
    EXPECT_EQ(loaded->GetObjectInfo().status, 2);
    const wxArrayString errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // ORA-00942 is the error for a table or view that does not exist.
    EXPECT_TRUE(errors[0].Contains("ORA-00942")) << errors[0];
    kxValueList none;
    kxQuery columns(Session(), "select count(*) from user_tab_columns where table_name = 'T'",
                    none);
    ASSERT_FALSE(columns.eof());
    // Column a from the creation plus b from the first statement.
    EXPECT_EQ(columns.readValue().toInt(), 2);

    // Reset asks first; No leaves the edits, Yes reloads.
    {
        vz::test::ModalAnswers answers;
        // Given in the order of the questions: the first reset is refused, the second accepted.
        answers.answers = {wxID_NO, wxID_YES};
        wxCommandEvent reset(wxEVT_MENU, kxObjectPanel::ID_RESET);
        loaded->ProcessWindowEvent(reset);
        EXPECT_EQ(loaded->GetObjectInfo().status, 2);
        loaded->ProcessWindowEvent(reset);
        EXPECT_EQ(loaded->GetObjectInfo().status, 0);
        ASSERT_EQ(answers.messages.size(), 2u);
        EXPECT_EQ(answers.messages[0], "Revert and lost all changes ?");
        EXPECT_EQ(answers.captions[0], "Confirmation");
        EXPECT_FALSE(loaded->m_toolBar->GetToolEnabled(kxObjectPanel::ID_SQL));
    }
    // The Open tool offers the objects of the panel's own type.
    {
        vz::test::ModalAnswers answers;
        wxString type;
        // Notes the type offered by the dialog and then cancels it, so no object is opened. The
        // cast passes over dialogs of other kinds.
        answers.other = [&type](wxDialog* shown) {
            if (auto* open = dynamic_cast<kxOpenDb*>(shown))
                type = open->GetTypeBox()->GetValue();
            return static_cast<int>(wxID_CANCEL);
        };
        wxCommandEvent open(wxEVT_MENU, kxObjectPanel::ID_OPEN);
        loaded->ProcessWindowEvent(open);
        EXPECT_EQ(type, "TABLE");
    }

    loaded->ValueChanged();
    // The old statements must go: b is already a column and adding it again would fail.
    loaded->statements.Clear();
    loaded->statements.Add("alter table t add (c number)");
    EXPECT_TRUE(loaded->Compile());
    // Success returns the panel to the loaded state, unlike the failed run above, which left it at
    // 2.
    EXPECT_EQ(loaded->GetObjectInfo().status, 0);
    EXPECT_FALSE(loaded->m_toolBar->GetToolEnabled(kxObjectPanel::ID_RESET));

    // A name longer than the binds hold clears the fields without a query.
    auto* longName = new FakeEditor(frame->tab, Info("VZ_OBJ_PANEL", "T", OT_TABLE));
    // The name is set after construction, so the panel first fills its fields for T and the
    // refresh has something to clear.
    longName->m_info.name = wxString('N', 31);
    longName->RefreshStatus();
    EXPECT_EQ(longName->m_statusBar->GetStatusText(0), "");
    // This panel was not added as a page, so the test destroys it itself.
    longName->Destroy();
}

TEST_F(ObjectsTest, StatementsGoToAWorksheetAndIntoAMaskedRecoveryCopy)
{
    Start(dbtest::ConnectScott());
    // Built directly, because no fake is registered for the user kind.
    auto* panel = new FakeEditor(frame->tab, Info("SCOTT", "U1", OT_USER, 1));
    frame->tab->AddObjectPage(panel, panel->GetObjectInfo());
    panel->statements.Add("CREATE USER U1 IDENTIFIED BY \"top secret\"");
    panel->statements.Add("GRANT CONNECT TO U1");

    wxCommandEvent sql(wxEVT_MENU, kxObjectPanel::ID_SQL);
    panel->ProcessWindowEvent(sql);
    ASSERT_EQ(Pages(), 2u);
    // The new worksheet is also the selected page.
    auto* sheet = dynamic_cast<kxSqlWindow*>(frame->tab->GetPage(frame->tab->GetSelection()));
    ASSERT_NE(sheet, nullptr);
    // The worksheet gets the real password, since the statements are meant to be run from there.
    // Only the recovery copy masks it.
    EXPECT_EQ(sheet->GetEditor()->GetText(),
              "CREATE USER U1 IDENTIFIED BY \"top secret\"\n/\nGRANT CONNECT TO U1\n/\n");
    // Showing the statements does not count as compiling, so the object is still new.
    EXPECT_EQ(panel->GetObjectInfo().status, 1);

    // Recovery files go to the configuration folder that the fixture gave to the frame.
    const wxString folder = wxString::FromUTF8(config.path());
    panel->SaveRecover();
    const std::vector<RecoverEntry> entries = recovery::ReadEntries(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].originaName, "SCOTT.U1");
    EXPECT_EQ(entries[0].type, "USER");
    wxString backup;
    ASSERT_TRUE(wxFFile(entries[0].backupFilename).ReadAll(&backup));
    // The quotes go together with the password, while the slash lines match those in the
    // worksheet.
    EXPECT_EQ(backup, wxString("CREATE USER U1 IDENTIFIED BY ") + kPasswordMask +
                          "\n/\nGRANT CONNECT TO U1\n/\n");
}

TEST_F(ObjectsTest, CreateDialogCompletesTheIdentity)
{
    Start(dbtest::ConnectScott());
    {
        // A trigger needs the kind of its parent before OK.
        kxCreateObjectDlg trigger(Info("", "", OT_TRIGGER), frame->frame, -1, "Create Trigger",
                                  wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
        // Names left empty are filled from the session: its user becomes the parent schema.
        EXPECT_EQ(trigger.GetParentSchemaBox()->GetValue(), "SCOTT");
        trigger.GetNameBox()->ChangeValue("trg_emp");
        EXPECT_FALSE(trigger.CanConfirm());
        wxBitmapComboBox* parents = trigger.GetParentObjectBox();
        // The second argument asks for an exact match of case.
        const int emp = parents->FindString("EMP", true);
        ASSERT_NE(emp, wxNOT_FOUND);
        // Views are offered as parents beside the tables.
        EXPECT_NE(parents->FindString("EMP_DEPT_V", true), wxNOT_FOUND);
        parents->SetSelection(emp);
        // SetSelection sends no event, so this shows that the answer comes from the current state
        // of the controls.
        EXPECT_TRUE(trigger.CanConfirm());
        EXPECT_EQ(RunModal(trigger,
                           [&trigger] {
                               wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                               // An event made by hand has no sender, so the button is set as one.
                               // Command events then travel from the button up to the dialog.
                               ok.SetEventObject(trigger.FindWindow(wxID_OK));
                               trigger.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
                           }),
                  wxID_OK);
        const kxObjectInfo info = trigger.GetObjectInfo();
        // The name typed in lower case comes out in capitals, and status 1 marks the object as
        // new.
        EXPECT_EQ(info.name, "TRG_EMP");
        EXPECT_EQ(info.owner, "SCOTT");
        EXPECT_EQ(info.status, 1);
        EXPECT_EQ(info.parent.name, "EMP");
        EXPECT_EQ(info.parent.type, OT_TABLE);

        // Choosing another parent schema leaves nothing chosen: OK waits.
        trigger.GetParentSchemaBox()->SetSelection(0);
        wxCommandEvent changed(wxEVT_COMBOBOX, kxCreateObjectDlg::ID_PARENT_SCHEMA);
        // Called directly because choosing an entry in code sends no event. The handler refills
        // the list of parents, and the old choice of EMP is lost.
        trigger.ParentSchemaChanged(changed);
        EXPECT_EQ(parents->GetCount(), 1u); // "<Schema Trigger>" only
        EXPECT_FALSE(trigger.CanConfirm());
    }
    {
        kxCreateObjectDlg key(Info("", "", OT_PRIMARY_KEY), frame->frame, -1, "New Constraint",
                              wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
        // The kind box is preselected from the type passed in.
        EXPECT_EQ(key.GetKindBox()->GetSelection(), 2);
        EXPECT_FALSE(key.CanConfirm());
    }
    {
        kxCreateObjectDlg index(Info("SCOTT", "", OT_INDEX), frame->frame, -1, "New Index",
                                wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
        EXPECT_EQ(index.GetKindBox()->GetSelection(), 1);
        index.GetKindBox()->SetSelection(2);
        wxCommandEvent kind(wxEVT_RADIOBOX, kxCreateObjectDlg::ID_KIND);
        // The handler turns the chosen radio entry into the object type: entry 1 was a plain
        // index, entry 2 is a bitmap index. It also updates which options can be used.
        index.OnTypeChanged(kind);
        EXPECT_EQ(index.GetObjectInfo().type, OT_BITMAP_INDEX);
        EXPECT_FALSE(index.GetPartitionBox()->IsEnabled());
    }
    {
        kxCreateObjectDlg table(Info("", "", OT_TABLE), frame->frame, -1, "Create Table",
                                wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
        table.GetTemporaryBox()->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, kxCreateObjectDlg::ID_TEMPORARY);
        // Setting a checkbox in code sends no event either, so the handler is called after it.
        table.OnTemporaryClicked(tick);
        table.GetTemporaryKindBox()->SetSelection(1);
        table.GetOrganizationBox()->SetSelection(1);
        wxCommandEvent organize(wxEVT_RADIOBOX, kxCreateObjectDlg::ID_ORGANIZATION);
        table.OnOrganizeChanged(organize);
        EXPECT_FALSE(table.GetTemporaryBox()->IsEnabled());
        // The temporary kind counts from one, so entry 1 is reported as 2, even though the box is
        // now disabled. The organization is reported as the entry itself.
        EXPECT_EQ(table.GetTemporaryType(), 2);
        EXPECT_EQ(table.GetOrganized(), 1);
    }
}

TEST_F(ObjectsTest, NewToolCreatesTheEditorInCreateMode)
{
    Start(dbtest::ConnectScott());
    auto* existing = new FakeEditor(frame->tab, Info("SCOTT", "EMP", OT_TABLE));
    frame->tab->AddObjectPage(existing, existing->GetObjectInfo());
    // The create dialog is filled in and confirmed as a user would.
    vz::test::ModalAnswers answers;
    wxString name = "new_table";
    // The outer lambda holds the name by reference, so a later run sees its new value. The inner
    // one copies it and is queued, so that OK is pressed once the dialog runs its own loop.
    answers.other = [&name](wxDialog* shown) {
        if (auto* create = dynamic_cast<kxCreateObjectDlg*>(shown))
            create->CallAfter([create, name] {
                create->GetNameBox()->SetValue(name);
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                create->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
            });
        return static_cast<int>(wxID_NONE);
    };
    wxCommandEvent create(wxEVT_MENU, kxObjectPanel::ID_NEW);
    existing->ProcessWindowEvent(create);
    ASSERT_EQ(Pages(), 2u);
    FakeEditor* created = Page(1);
    // Stops here if the page is not a FakeEditor, as the lines below use the pointer.
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetObjectInfo().name, "NEW_TABLE");
    EXPECT_EQ(created->GetObjectInfo().owner, "SCOTT");
    EXPECT_EQ(created->GetObjectInfo().status, 1);
    EXPECT_EQ(created->m_statusBar->GetStatusText(2), "New Object");
    // The panel whose New tool was used keeps its own state.
    EXPECT_EQ(existing->GetObjectInfo().status, 0);

    // A new object named like an open one selects that tab.
    name = "EMP";
    // Moves away from the EMP tab first, otherwise the selection check below would prove nothing.
    frame->tab->SetSelection(1);
    existing->ProcessWindowEvent(create);
    EXPECT_EQ(Pages(), 2u);
    EXPECT_EQ(frame->tab->GetSelection(), 0);
}

TEST_F(ObjectsTest, NewItemsHandsTheKindToTheFactory)
{
    Start(dbtest::ConnectScott());
    int directoryDialogs = 0;
    // Directories have a dialog instead of an editor tab, so the test counts the calls and expects
    // no page.
    RegisterDirectoryDialog([&directoryDialogs](wxWindow*) { ++directoryDialogs; });
    kxNewObjectsDlg dialog(frame->frame, -1, "New Items", wxDefaultPosition, wxSize(450, 300),
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxListCtrl* list = dialog.GetList();
    ASSERT_EQ(list->GetItemCount(), 21);
    EXPECT_EQ(list->GetItemText(16), "Directory");
    // Each row carries its object type as item data, which ties the visible order to the kinds.
    EXPECT_EQ(list->GetItemData(14), static_cast<wxUIntPtr>(OT_PRIMARY_KEY));
    EXPECT_EQ(RunModal(dialog,
                       [&dialog, list] {
                           wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED,
                                                 kxNewObjectsDlg::ID_LIST);
                           // Row 16 is the Directory entry checked above. A handmade event needs
                           // its index filled in.
                           activated.m_itemIndex = 16;
                           activated.SetEventObject(list);
                           list->ProcessWindowEvent(activated);
                       }),
              wxID_OK);
    EXPECT_EQ(directoryDialogs, 1);
    EXPECT_EQ(Pages(), 0u);
    // The registered function refers to a local counter, so it must not outlive this test.
    RegisterDirectoryDialog(nullptr);

    // Cancelling the create-object dialog still ends New Items, and opens
    // nothing.
    std::vector<wxString> titles;
    {
        vz::test::ModalAnswers answers;
        // The New Items dialog itself is let through to run. Any other dialog has its title noted
        // and is cancelled.
        answers.other = [&titles](wxDialog* shown) {
            if (dynamic_cast<kxNewObjectsDlg*>(shown))
                return static_cast<int>(wxID_NONE);
            titles.push_back(shown->GetTitle());
            return static_cast<int>(wxID_CANCEL);
        };
        kxNewObjectsDlg again(frame->frame, -1, "New Items", wxDefaultPosition, wxSize(450, 300),
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        wxListCtrl* items = again.GetList();
        // OK works on the selected row, and row 0 is the table.
        items->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        EXPECT_EQ(RunModal(again,
                           [&again] {
                               wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                               again.ProcessWindowEvent(ok);
                           }),
                  wxID_OK);
    }
    // Exactly one create dialog was shown, so cancelling it did not bring up another.
    EXPECT_EQ(titles, std::vector<wxString>{"Create Table"});
    EXPECT_EQ(Pages(), 0u);
}

TEST_F(ObjectsTest, ExtractedTableRecreatesItOnAFreshUser)
{
    // The target user has to exist before the grant below can name it.
    dbtest::RecreateUser("VZ_EXTRACT_DST", "pw");
    dbtest::RecreateUser("VZ_EXTRACT_SRC", "pw");
    Start(dbtest::Connect("VZ_EXTRACT_SRC", "pw"));
    Execute(*Session(), "create table dept (deptno number(2) constraint pk_dept primary key, "
                        "dname varchar2(14))");
    // DEPT comes first because the foreign key refers to its primary key.
    Execute(*Session(), "create table emp (empno number(4) constraint pk_emp primary key, "
                        "ename varchar2(10) not null, sal number(7,2) default 0, "
                        "deptno number(2) constraint fk_deptno references dept)");
    Execute(*Session(), "create index emp_deptno_ix on emp (deptno)");
    Execute(*Session(), "comment on table emp is 'Employees'");
    Execute(*Session(), "comment on column emp.ename is 'Employee''s name'");
    Execute(*Session(), "grant select, update on emp to vz_extract_dst");

    ExtractSettings settings;
    // The settings come from the test, so the extraction runs without asking for options.
    settings.showOptions = false;
    settings.grants = true;
    kxExtract extract(Session());
    extract.SetSettings(settings);
    ASSERT_TRUE(
        extract.ExtractDDL(Info("VZ_EXTRACT_SRC", "EMP", OT_TABLE), kxExtract::EXT_WORKSHEET));
    ASSERT_EQ(Pages(), 1u);
    auto* sheet = dynamic_cast<kxSqlWindow*>(frame->tab->GetPage(0));
    ASSERT_NE(sheet, nullptr);
    const wxString ddl = sheet->GetEditor()->GetText();
    // No owner stands before the table name. That is what lets the script run under another user.
    EXPECT_TRUE(ddl.StartsWith("CREATE TABLE \"EMP\" \n   (\t\"EMPNO\" NUMBER(4,0), \n")) << ddl;
    EXPECT_TRUE(ddl.Contains("\t\"ENAME\" VARCHAR2(10) NOT NULL ENABLE, ")) << ddl;
    EXPECT_TRUE(ddl.Contains("\"SAL\" NUMBER(7,2) DEFAULT 0")) << ddl;
    EXPECT_TRUE(ddl.Contains("  TABLESPACE \"USERS\" ;")) << ddl;
    EXPECT_TRUE(
        ddl.Contains("ALTER TABLE \"EMP\" ADD CONSTRAINT \"PK_EMP\" PRIMARY KEY (\"EMPNO\")"))
        << ddl;
    EXPECT_TRUE(
        ddl.Contains("ADD CONSTRAINT \"FK_DEPTNO\" FOREIGN KEY (\"DEPTNO\")\n\t  REFERENCES "
                     "\"DEPT\" (\"DEPTNO\") ENABLE;"))
        << ddl;
    EXPECT_TRUE(ddl.Contains("CREATE INDEX \"EMP_DEPTNO_IX\" ON \"EMP\" (\"DEPTNO\") \n")) << ddl;
    EXPECT_TRUE(ddl.Contains("COMMENT ON TABLE \"EMP\"  IS 'Employees';")) << ddl;
    // The quote inside the comment must stay doubled, or the statement would not run again.
    EXPECT_TRUE(ddl.Contains("COMMENT ON COLUMN \"EMP\".\"ENAME\" IS 'Employee''s name';")) << ddl;
    // One grant of two privileges comes out as one statement for each.
    EXPECT_TRUE(ddl.Contains("GRANT SELECT ON \"EMP\" TO VZ_EXTRACT_DST;")) << ddl;
    EXPECT_TRUE(ddl.Contains("GRANT UPDATE ON \"EMP\" TO VZ_EXTRACT_DST;")) << ddl;
    // The referenced table loses its owner too, so the key will point to the DEPT of the target
    // user.
    EXPECT_FALSE(ddl.Contains("\"VZ_EXTRACT_SRC\".\"DEPT\"")) << ddl;
    EXPECT_TRUE(ErrorLines().empty());

    // The statements recreate the table on another user (its DEPT first).
    auto target = dbtest::Connect("VZ_EXTRACT_DST", "pw");
    Execute(*target, "create table dept (deptno number(2) constraint pk_dept primary key)");
    // The worksheet only borrows this connection. The original session is put back at the end,
    // before the target goes away.
    sheet->SetConnection(target.get());
    sheet->Executing();
    // The run goes on in the background, so the results can be read only after it has ended.
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    // As on Oracle, the key's index comes again with the table's indexes,
    // after the key made it: that one statement is refused, nothing else.
    wxString messages = sheet->GetMessagePane()->GetValue();
    // Replace returns the number of replacements and also removes the code from the text. After
    // that, any ORA- still left is a different error.
    EXPECT_EQ(messages.Replace("ORA-00955", ""), 1u) << messages;
    EXPECT_FALSE(messages.Contains("ORA-")) << messages;
    kxValueList none;
    kxQuery columns(target.get(),
                    "select column_name, data_type, nullable from user_tab_columns "
                    "where table_name = 'EMP' order by column_id",
                    none);
    std::vector<wxString> rows;
    while (!columns.eof()) {
        // Values are read in the order of the select list. Separate variables fix that order,
        // which the operands of a single + expression would not.
        const wxString name = columns.readValue();
        const wxString type = columns.readValue();
        const wxString nullable = columns.readValue();
        rows.push_back(name + " " + type + " " + nullable);
    }
    // EMPNO refuses nulls through its primary key and ENAME through NOT NULL. The other two allow
    // them.
    EXPECT_EQ(rows, (std::vector<wxString>{"EMPNO NUMBER N", "ENAME VARCHAR2 N", "SAL NUMBER Y",
                                           "DEPTNO NUMBER Y"}));
    kxQuery objects(target.get(),
                    "select (select count(*) from user_indexes where index_name = 'EMP_DEPTNO_IX'),"
                    " (select count(*) from user_constraints where table_name = 'EMP'"
                    " and constraint_type in ('P', 'R')),"
                    " (select comments from user_tab_comments where table_name = 'EMP')"
                    " from dual",
                    none);
    ASSERT_FALSE(objects.eof());
    const int indexes = objects.readValue().toInt();
    const int keys = objects.readValue().toInt();
    const wxString comment = objects.readValue();
    EXPECT_EQ(indexes, 1);
    // The primary key (P) and the foreign key (R). The NOT NULL rule is a check constraint and is
    // left out by the type filter.
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(comment, "Employees");
    sheet->SetConnection(Session());
    target->Disconnect();
}

TEST_F(ObjectsTest, ExtractionFileStaysInsideTheChosenFolder)
{
    dbtest::RecreateUser("VZ_EXTRACT_FILE", "pw");
    Start(dbtest::Connect("VZ_EXTRACT_FILE", "pw"));
    // The quotes make the slashes and small letters part of the table name.
    Execute(*Session(), "create table \"a/../b\" (x number)");
    vz::test::TempDir folder;
    ExtractSettings settings;
    settings.showOptions = false;
    settings.folder = wxString::FromUTF8(folder.path());
    kxExtract extract(Session());
    extract.SetSettings(settings);
    ASSERT_TRUE(
        extract.ExtractDDL(Info("VZ_EXTRACT_FILE", "a/../b", OT_TABLE), kxExtract::EXT_FILE));
    wxFileName target(extract.m_target);
    target.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    // The comparison is made on the resolved path, so a name that climbed out of the folder would
    // show here.
    EXPECT_EQ(target.GetPath(), settings.folder);
    wxString text;
    ASSERT_TRUE(wxFFile(extract.m_target).ReadAll(&text));
    // Only the file name is cleaned. The statement keeps the real name of the table.
    EXPECT_TRUE(text.Contains("CREATE TABLE \"a/../b\"")) << text;
    EXPECT_EQ(Pages(), 0u);

    // Kept in memory: the caption names the object, nothing is opened.
    kxExtract memory(Session());
    memory.SetSettings(settings);
    ASSERT_TRUE(
        memory.ExtractDDL(Info("VZ_EXTRACT_FILE", "a/../b", OT_TABLE), kxExtract::EXT_MEMORY));
    // In this mode the target is a caption built from type, owner, name and session, not a path,
    // so the slashes can stay.
    EXPECT_EQ(memory.m_target, "TABLE : VZ_EXTRACT_FILE.a/../b ON " + Session()->GetDisplayName());

    // An object that is not there: false, one error line, nothing written.
    EXPECT_FALSE(
        memory.ExtractDDL(Info("VZ_EXTRACT_FILE", "NONE_SUCH", OT_VIEW), kxExtract::EXT_MEMORY));
    const wxArrayString errors = ErrorLines();
    // One line in all, so the two extractions before it logged no error.
    ASSERT_EQ(errors.size(), 1u);
    // ORA-31603 is what the Oracle metadata package raises for an object it cannot find in the
    // schema.
    EXPECT_TRUE(errors[0].Contains("ERROR : ORA-31603")) << errors[0];
}

}  // namespace
