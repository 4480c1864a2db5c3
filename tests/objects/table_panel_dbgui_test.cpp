// The table editor on a sandbox session: creating a table with columns,
// storage, LOB storage and comments and finding it again when reopened and
// in its extracted DDL; altering a loaded table (added, changed, emptied and
// dropped columns and comments); a quoted mixed-case table opened, edited
// and filtered; and what the editor does when the catalog fails it.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/create_object_dialog.h"
#include "objects/extract.h"
#include "objects/frame_access.h"
#include "objects/index_panel.h"
#include "objects/object_list.h"
#include "objects/open_object.h"
#include "objects/storage_panel.h"
#include "objects/table_panel.h"
#include "support/captured_log.h"
#include "support/modal_answers.h"
#include "support/toolkit_log.h"
#include "table_test_support.h"
#include "widgets/my_list_ctrl.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/table_filter_dialog.h"

using namespace COMMOM;
using vz::test::Pump;

namespace {

using tabletest::Execute;
using tabletest::Info;
using tabletest::Rows;

// What a user's typing into a cell leaves: the text and the change event.
void Edit(kxTablePanel* panel, int row, int col, const wxString& text)
{
    // The two steps stay separate: the first stores the text, the second tells the panel which
    // cell was edited, as it would be told after real typing.
    panel->m_columnGrid->SetCellValue(row, col, text);
    panel->m_columnGrid->SendEvent(vzgrid::wxEVT_GRID_CELL_CHANGE, row, col);
}

// SetValue clears a wxTextCtrl's modified flag, so MarkDirty has to come second; in the other
// order the field would look untouched.
void Type(wxTextCtrl* field, const wxString& text)
{
    field->SetValue(text);
    field->MarkDirty();
}

// ProcessEvent is synchronous: when this returns, the panel's handler has finished, along with
// whatever modal dialog it opened, so callers can check the result on the next line.
void Command(kxTablePanel* panel, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    panel->GetEventHandler()->ProcessEvent(event);
}

std::vector<wxString> PageTitles(wxNotebook* book)
{
    std::vector<wxString> titles;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        titles.push_back(book->GetPageText(i));
    return titles;
}

// Joins a row's cells with bars, in column order. Empty cells keep their place, so a NUMBER(6) NOT
// NULL column without default or comment reads "ID|NUMBER|6|0|1||".
wxString RowText(kxTablePanel* panel, int row)
{
    wxString text;
    for (int col = 0; col < COL_COUNT; ++col)
        text += (col ? "|" : "") + panel->m_columnGrid->GetCellValue(row, col);
    return text;
}

wxArrayString Column(kxListCtrl* list, int column)
{
    wxArrayString texts;
    for (long i = 0; i < list->GetItemCount(); ++i)
        texts.Add(list->GetItemText(i, column));
    return texts;
}

// Compares the whole text of the first column, so names are given with their owner, as in
// "SCOTT.PK_EMP". Returns -1 when no row matches; callers assert on that before they use the row.
long RowOf(kxListCtrl* list, const wxString& name)
{
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == name)
            return i;
    return -1;
}

// Looks the page up by title because a new table has fewer pages than a loaded one. An unknown
// title selects nothing. SetSelection sends the page change events, which is what makes a list
// load.
void ShowPage(wxNotebook* book, const wxString& title)
{
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        if (book->GetPageText(i) == title)
            book->SetSelection(i);
    Pump(30);
}

// Each test calls Start with its own session, then opens editors through Open. Members are
// destroyed in reverse order, so the complaint check outlives everything else, and the
// configuration directory outlives the frame that was built on it.
class TablePanelTest : public testing::Test {
  protected:
    // The editors must leave the toolkit quiet.
    std::optional<vz::test::FailOnToolkitComplaints> failOnComplaints{std::in_place};

    // The frame takes over the raw session pointer, and from here on the connection is reached
    // only through Session(). The frame must therefore come first: the listing session and the
    // dictionary load below both ask it for the connection.
    void Start(std::unique_ptr<kxConnection> session)
    {
        frame = std::make_unique<wstest::SheetFrame>(config, session.release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(Session());
        OraMetaDict::Loader(*Session(), Session()->m_dictionary).Init();
        RegisterTableEditor();
    }
    // Undoes the global registrations so that the next test does not meet pointers into this one.
    // The index and constraint editors are cleared too, though only one test registers them. The
    // frame is null if Start did not get that far, and the session has to be disconnected before
    // the reset, since it is reached through the frame.
    void TearDown() override
    {
        RegisterObjectEditor("kxTablePanel", nullptr, nullptr);
        RegisterObjectEditor("kxIndexPanel", nullptr, nullptr);
        RegisterObjectEditor("kxConstraintPanel", nullptr, nullptr);
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        if (frame && Session())
            Session()->Disconnect();
        frame.reset();
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    // Status 0 opens a table that exists and 1 one still to be created; a loaded table with
    // pending edits goes to 2. The panel is made as a child of the tab and then added as a page,
    // and the returned pointer is not owned by the caller.
    kxTablePanel* Open(const wxString& owner, const wxString& name, int status = 0)
    {
        auto* panel = new kxTablePanel(frame->tab, -1, Info(owner, name, status), 0, 0, false, 0,
                                       "panel");
        frame->frame->AddObjectPage(panel, Info(owner, name, status));
        Pump(30);
        return panel;
    }
    // Gives an empty array when there is no log of that name or it is of another type, so a failed
    // lookup looks the same as a log without lines.
    wxArrayString Lines(const wxString& log) const
    {
        auto* lines = dynamic_cast<SimpleListLog*>(msgManager->FindLog(log));
        return lines ? lines->GetLines() : wxArrayString();
    }
    // The session's messages go to a log named after its display name; messages not tied to a
    // session are looked up under "General" instead.
    wxArrayString ErrorLines() const { return Lines(Session()->GetDisplayName()); }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(TablePanelTest, CreatedTableReopensAsDefinedAndItsDdlRecreatesIt)
{
    // The first user creates the table through the editor; the second runs the extracted DDL, so
    // that nothing left by the first can help it succeed.
    dbtest::RecreateUser("VZ_TABLE_NEW", "pw");
    dbtest::RecreateUser("VZ_TABLE_COPY", "pw");
    Start(dbtest::Connect("VZ_TABLE_NEW", "pw"));
    kxTablePanel* panel = Open("VZ_TABLE_NEW", "ORDERS", 1);
    // A table still to be created has only the pages that define it. The data and the lists of
    // dependent objects appear after Compile.
    EXPECT_EQ(PageTitles(panel->Notebook()),
              (std::vector<wxString>{"Columns", "Addition Properties", "Comment"}));
    EXPECT_FALSE(panel->m_storagePage->m_pctUsed->IsEnabled());

    // Cells in grid order: name, type, length or precision, scale, not null, default, comment. An
    // empty string leaves its part out: ID becomes NUMBER(10,2) NOT NULL, while TITLE, without a
    // scale, becomes VARCHAR2(30).
    const char* rows[][COL_COUNT] = {
        {"ID", "NUMBER", "10", "2", "1", "", "Order number"},
        {"TITLE", "VARCHAR2", "30", "", "1", "'none'", ""},
        {"ORDERED", "DATE", "", "", "", "SYSDATE", ""},
        {"NOTES", "CLOB", "", "", "", "", "Free text"},
    };
    // Relies on each insert adding its row at the end, so that the new row's index equals the loop
    // counter. The type is written before length and scale, as a user would go from left to right.
    for (int row = 0; row < 4; ++row) {
        Command(panel, kxTablePanel::ID_INSERT);
        for (int col = 0; col < COL_COUNT; ++col)
            Edit(panel, row, col, rows[row][col]);
    }
    Type(panel->m_storagePage->m_pctFree, "20");
    Type(panel->m_storagePage->m_iniTrans, "2");
    Type(panel->m_comment, "Orders of customers");
    panel->m_cache->SetValue(true);
    // SetValue on a checkbox sends no event, so the click is delivered by hand for the panel to
    // learn of the change.
    wxCommandEvent click(wxEVT_CHECKBOX, kxTablePanel::ID_CACHE);
    panel->GetEventHandler()->ProcessEvent(click);

    // The LOB storage of NOTES, through its dialog.
    vz::test::ModalAnswers answers;
    // Answers only the storage dialog; wxID_NONE declines any other. The fields are filled before
    // OK is returned, and the second entry of the performance choice is what comes out as CACHE in
    // the LOB clause below.
    answers.other = [](wxDialog* dialog) {
        auto* lob = dynamic_cast<kxStorageDlg*>(dialog);
        if (!lob)
            return int(wxID_NONE);
        Type(lob->m_storagePanel->m_chunk, "16384");
        Type(lob->m_storagePanel->m_pctVersion, "20");
        lob->m_storagePanel->m_performance->SetSelection(1);
        return int(wxID_OK);
    };
    // The command works on the cursor's row, here row 3, the CLOB column NOTES. Its dialog is kept
    // for that row after OK, which is what LobStorageOf returns.
    panel->m_columnGrid->SetGridCursor(3, 0);
    Command(panel, kxTablePanel::ID_LOB_STORAGE);
    ASSERT_NE(panel->LobStorageOf(3), nullptr);

    // Runs only when the variable names a directory. The first page is selected again afterwards,
    // so the checks below start from the same state either way.
    if (const char* shots = std::getenv("VZ_SCREENSHOTS")) {
        Pump(200);
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/table_new.png");
        panel->Notebook()->SetSelection(1);
        Pump(200);
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/table_storage.png");
        panel->Notebook()->SetSelection(0);
    }
    // One CREATE TABLE and three comments: the table's own and those of ID and NOTES. TITLE and
    // ORDERED have an empty comment and add no statement.
    const wxArrayString sql = panel->GetSQLs();
    ASSERT_EQ(sql.size(), 4u) << wxJoin(sql, '\n');
    EXPECT_EQ(sql[0],
              "CREATE TABLE VZ_TABLE_NEW.ORDERS \n(ID\tNUMBER(10,2) \tNOT NULL,\n"
              "TITLE\tVARCHAR2(30) DEFAULT 'none'\tNOT NULL,\nORDERED\tDATE DEFAULT SYSDATE,\n"
              "NOTES\tCLOB )CACHE\nPCTFREE 20\nINITRANS 2\n"
              "LOB (NOTES) STORE AS \n(CHUNK 16384\nPCTVERSION 20\nCACHE\n)\n");
    // Must run before the key is added, because the ALTER TABLE below needs the table to exist.
    ASSERT_TRUE(panel->Compile()) << wxJoin(ErrorLines(), '\n');
    // The key comes from the constraint editor.
    Execute(*Session(), "ALTER TABLE orders ADD CONSTRAINT orders_pk PRIMARY KEY (id)");

    // The editor turned into the one of the existing table.
    EXPECT_EQ(panel->GetObjectInfo().status, 0);
    EXPECT_EQ(PageTitles(panel->Notebook()),
              (std::vector<wxString>{"Columns", "Addition Properties", "Comment", "Data",
                                     "Constraints", "Indexes", "Triggers", "Dependencies"}));
    ASSERT_EQ(panel->m_columnGrid->GetNumberRows(), 4);
    // The rows now come from the dictionary, not from what was typed, so equal text shows that
    // type, default and comment survived the round trip.
    EXPECT_EQ(RowText(panel, 0), "ID|NUMBER|10|2|1||Order number");
    EXPECT_EQ(RowText(panel, 1), "TITLE|VARCHAR2|30||1|'none'|");
    EXPECT_EQ(RowText(panel, 2), "ORDERED|DATE||||SYSDATE|");
    EXPECT_EQ(RowText(panel, 3), "NOTES|CLOB|||||Free text");
    // Row 1 is a VARCHAR2, which takes a length but no scale. The name in row 0 is locked because
    // that column is already stored.
    EXPECT_FALSE(panel->m_columnGrid->IsReadOnly(1, COL_LENGTH));
    EXPECT_TRUE(panel->m_columnGrid->IsReadOnly(1, COL_SCALE));
    EXPECT_TRUE(panel->m_columnGrid->IsReadOnly(0, COL_NAME));
    EXPECT_EQ(panel->m_storagePage->m_pctFree->GetValue(), "20");
    EXPECT_EQ(panel->m_storagePage->m_iniTrans->GetValue(), "2");
    EXPECT_TRUE(panel->m_cache->GetValue());
    EXPECT_EQ(panel->m_comment->GetValue(), "Orders of customers");
    EXPECT_TRUE(panel->GetSQLs().empty()) << "nothing changed since the load";
    // The lists of the table's objects load when first shown.
    panel->Notebook()->SetSelection(4);
    // Page 4, counted from 0, is "Constraints" in the titles checked above.
    Pump(30);
    std::vector<wxString> constraints;
    for (long i = 0; i < panel->m_constraintList->GetItemCount(); ++i)
        constraints.push_back(panel->m_constraintList->GetItemText(i));
    // The key was added after Compile had already turned the editor into the loaded one, so
    // finding it here shows that the list was read on being shown and not earlier.
    EXPECT_NE(std::find(constraints.begin(), constraints.end(), "VZ_TABLE_NEW.ORDERS_PK"), constraints.end())
        << wxJoin(ErrorLines(), '\n');
    panel->Notebook()->SetSelection(0);
    EXPECT_EQ(Rows(*Session(), "SELECT chunk, pctversion, cache FROM user_lobs"), "16384|20|YES");

    // Reopened LOB storage shows the column as stored.
    answers.other = [](wxDialog* dialog) {
        // The stored values must fill the fields without counting as edits: the properties SQL is
        // empty even though chunk and performance are set.
        auto* lob = dynamic_cast<kxStorageDlg*>(dialog);
        if (lob) {
            EXPECT_EQ(lob->m_storagePanel->m_chunk->GetValue(), "16384");
            EXPECT_EQ(lob->m_storagePanel->m_performance->GetSelection(), 1);
            EXPECT_EQ(lob->m_storagePanel->GetPropertiesSql(), "");
        }
        return int(wxID_OK);
    };
    panel->m_columnGrid->SetGridCursor(3, 0);
    Command(panel, kxTablePanel::ID_LOB_STORAGE);
    EXPECT_TRUE(panel->GetSQLs().empty()) << "an untouched LOB dialog writes nothing";

    // The extracted DDL makes the same table on another user.
    ExtractSettings settings;
    settings.showOptions = false;
    kxExtract extract(Session());
    extract.SetSettings(settings);
    ASSERT_TRUE(extract.ExtractDDL(Info("VZ_TABLE_NEW", "ORDERS", 0), kxExtract::EXT_WORKSHEET));
    // The extracted script opens in a new worksheet, found as the last page of the tab.
    auto* sheet = dynamic_cast<kxSqlWindow*>(frame->tab->GetPage(frame->tab->GetPageCount() - 1));
    ASSERT_NE(sheet, nullptr);
    const wxString ddl = sheet->GetEditor()->GetText();
    EXPECT_TRUE(ddl.Contains("PCTFREE 20")) << ddl;
    auto target = dbtest::Connect("VZ_TABLE_COPY", "pw");
    // The sheet only borrows this connection; the unique_ptr here still owns it. It gets the
    // session's connection back before the target is disconnected.
    sheet->SetConnection(target.get());
    sheet->Executing();
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    wxString messages = sheet->GetMessagePane()->GetValue();
    messages.Replace("ORA-00955", "");  // the key's index, made twice as on Oracle
    EXPECT_FALSE(messages.Contains("ORA-")) << messages;
    const wxString columns = "SELECT column_name, data_type, data_precision, data_scale, nullable, "
                             "data_default FROM user_tab_columns WHERE table_name = 'ORDERS' "
                             "ORDER BY column_id";
    // Both users answer the same query, so any difference in type, precision, nullability or
    // default shows up without spelling out the expected rows.
    EXPECT_EQ(Rows(*target, columns), Rows(*Session(), columns));
    // Four scalar subqueries put the storage, the key count and both comments into one row, which
    // Rows joins with bars.
    const wxString rest = "SELECT (SELECT pct_free FROM user_tables WHERE table_name = 'ORDERS'), "
                          "(SELECT COUNT(*) FROM user_constraints WHERE constraint_type = 'P'), "
                          "(SELECT comments FROM user_tab_comments WHERE table_name = 'ORDERS'), "
                          "(SELECT comments FROM user_col_comments WHERE column_name = 'NOTES') "
                          "FROM dual";
    EXPECT_EQ(Rows(*target, rest), "20|1|Orders of customers|Free text");
    sheet->SetConnection(Session());
    target->Disconnect();
}

TEST_F(TablePanelTest, ObjectPagesOpenCreateAndListBothWaysOfDependency)
{
    Start(dbtest::ConnectScott());
    // Start registers only the table editor, and this test opens index editors from the list.
    RegisterIndexAndConstraintEditors();
    kxTablePanel* panel = Open("SCOTT", "EMP");
    ASSERT_EQ(panel->m_indexList->GetKind(), LIST_INDEXES);
    ASSERT_EQ(panel->m_constraintList->GetKind(), LIST_CONSTRAINTS);
    ASSERT_EQ(panel->m_triggerList->GetKind(), LIST_TRIGGERS);
    ASSERT_EQ(panel->m_dependencyList->GetKind(), LIST_DEPENDENCIES);

    ShowPage(panel->Notebook(), "Indexes");
    const long pk = RowOf(panel->m_indexList, "SCOTT.PK_EMP");
    ASSERT_GE(pk, 0) << wxJoin(ErrorLines(), '\n');
    EXPECT_EQ(panel->m_indexList->GetItemText(pk, 1), "Index");

    // A double click opens the row's index in its editor.
    panel->m_indexList->SetItemState(pk, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The event is built without an item index, so the selection made above has to tell which row
    // was meant.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, panel->m_indexList->GetId());
    activated.SetEventObject(panel->m_indexList);
    panel->m_indexList->GetEventHandler()->ProcessEvent(activated);
    auto* opened = dynamic_cast<kxIndexPanel*>(frame->tab->GetPage(frame->tab->GetPageCount() - 1));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetObjectInfo().name, "PK_EMP");
    EXPECT_EQ(opened->GetObjectInfo().status, 0);

    // "Create Index.." asks for the name and opens a new index on EMP.
    {
        vz::test::ModalAnswers answers;
        // The name can only be entered while the dialog runs. CallAfter queues that work for the
        // dialog's own event loop, and returning wxID_NONE lets the dialog open instead of
        // answering for it. The OK event is sent from the button, so it travels up to the dialog
        // like a real click.
        answers.other = [](wxDialog* shown) {
            if (auto* create = dynamic_cast<kxCreateObjectDlg*>(shown))
                create->CallAfter([create] {
                    create->GetNameBox()->SetValue("emp_sal_ix");
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    create->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
                });
            return static_cast<int>(wxID_NONE);
        };
        wxCommandEvent create(wxEVT_MENU, kxListCtrl::ID_CREATE);
        panel->m_indexList->GetEventHandler()->ProcessEvent(create);
    }
    auto* created = dynamic_cast<kxIndexPanel*>(frame->tab->GetPage(frame->tab->GetPageCount() - 1));
    ASSERT_NE(created, nullptr);
    // The name was typed in lower case and without quotes, so it is folded to upper case. Status 1
    // marks an index that is not in the database yet.
    EXPECT_EQ(created->GetObjectInfo().name, "EMP_SAL_IX");
    EXPECT_EQ(created->GetObjectInfo().status, 1);
    EXPECT_EQ(created->GetObjectInfo().parent.name, "EMP");
    EXPECT_EQ(created->GetObjectInfo().parent.owner, "SCOTT");

    // Dependencies: the views on EMP, then DEPT, which its foreign key needs.
    ShowPage(panel->Notebook(), "Dependencies");
    const long view = RowOf(panel->m_dependencyList, "SCOTT.EMP_DEPT_V");
    const long dept = RowOf(panel->m_dependencyList, "SCOTT.DEPT");
    ASSERT_GE(view, 0) << wxJoin(Column(panel->m_dependencyList, 0), ',');
    ASSERT_GE(dept, 0) << wxJoin(Column(panel->m_dependencyList, 0), ',');
    // Objects that need EMP are listed before those EMP needs; the last column tells the two
    // directions apart.
    EXPECT_LT(view, dept);
    EXPECT_EQ(panel->m_dependencyList->GetItemText(view, 2), "Dependent Object");
    EXPECT_EQ(panel->m_dependencyList->GetItemText(dept, 1), "TABLE");
    EXPECT_EQ(panel->m_dependencyList->GetItemText(dept, 2), "Dependent On");

    // A page whose load failed loads again when it is next shown.
    {
        vz::test::CapturedLog log;
        // While the guard holds the session, the list's load cannot get it and fails with a
        // message. The guard is local to this block, so the session is free again for the second
        // try.
        kxBusyGuard busy(*Session());
        ASSERT_EQ(busy.Take(), wxSEMA_NO_ERROR);
        ShowPage(panel->Notebook(), "Constraints");
        // A failed load must not mark the list as loaded, or the page would stay empty for good.
        EXPECT_FALSE(panel->m_constraintList->IsLoaded());
        EXPECT_EQ(panel->m_constraintList->GetItemCount(), 0);
        ASSERT_EQ(log.messages.size(), 1u) << log.All();
        EXPECT_TRUE(log.messages[0].Contains("ERROR : Task is running. Please Wait")) << log.All();
    }
    // Constraints is still the current page, and showing it again takes a real page change, hence
    // the detour.
    ShowPage(panel->Notebook(), "Comment");
    ShowPage(panel->Notebook(), "Constraints");
    EXPECT_TRUE(panel->m_constraintList->IsLoaded());
    EXPECT_GE(RowOf(panel->m_constraintList, "SCOTT.PK_EMP"), 0);

    // Reloaded while a list is in view, the list shows the table as it is now.
    panel->LoadSource();
    // The reload keeps the same page window selected and refills it without a further page change.
    EXPECT_EQ(panel->Notebook()->GetCurrentPage(), panel->m_constraintList);
    EXPECT_GE(RowOf(panel->m_constraintList, "SCOTT.PK_EMP"), 0);
}

TEST_F(TablePanelTest, EachAlterationRunsAndTheDictionaryShowsIt)
{
    dbtest::RecreateUser("VZ_TABLE_ALTER", "pw");
    Start(dbtest::Connect("VZ_TABLE_ALTER", "pw"));
    Execute(*Session(), "CREATE TABLE items (id NUMBER(6) NOT NULL, name VARCHAR2(20) DEFAULT "
                        "'n/a', price NUMBER(8,2), old_code CHAR(3))");
    Execute(*Session(), "COMMENT ON COLUMN items.name IS 'Item''s name'");
    Execute(*Session(), "COMMENT ON TABLE items IS 'Items'");
    kxTablePanel* panel = Open("VZ_TABLE_ALTER", "ITEMS");
    ASSERT_EQ(panel->m_columnGrid->GetNumberRows(), 4);
    // The doubled quote in the statement is a single one in the stored comment, and the default
    // keeps its quotes because it is an expression. NUMBER(6) comes back with scale 0, not blank.
    EXPECT_EQ(RowText(panel, 1), "NAME|VARCHAR2|20|||'n/a'|Item's name");
    EXPECT_EQ(RowText(panel, 0), "ID|NUMBER|6|0|1||");

    // Dropping a loaded column asks, then runs at once.
    vz::test::ModalAnswers answers;
    // Used up in order: the first drop is refused, the second confirmed.
    answers.answers = {wxID_NO, wxID_YES};
    panel->m_columnGrid->SetGridCursor(3, 0);
    Command(panel, kxTablePanel::ID_DELETE);
    EXPECT_EQ(panel->m_columnGrid->GetNumberRows(), 4) << "No keeps the column";
    // Even the refused drop leaves the cursor one row up, which is why it is set to row 3 again
    // before the next try.
    EXPECT_EQ(panel->m_columnGrid->GetGridCursorRow(), 2);
    panel->m_columnGrid->SetGridCursor(3, 0);
    Command(panel, kxTablePanel::ID_DELETE);
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_TRUE(answers.messages[1].StartsWith("Dropping column \"OLD_CODE\"."));
    EXPECT_EQ(panel->m_columnGrid->GetNumberRows(), 3);
    EXPECT_EQ(panel->m_columnGrid->GetGridCursorRow(), 2);
    // No Compile has run yet, so the column can only be gone because the confirmed delete went
    // straight to the database.
    EXPECT_EQ(Rows(*Session(), "SELECT COUNT(*) FROM user_tab_columns WHERE column_name = 'OLD_CODE'"),
              "0");

    // Add a column, empty a default, clear a column and the table comment.
    Command(panel, kxTablePanel::ID_INSERT);
    // With OLD_CODE gone the loaded rows are 0 to 2, so the inserted one is row 3.
    Edit(panel, 3, COL_NAME, "STOCK");
    Edit(panel, 3, COL_TYPE, "NUMBER");
    Edit(panel, 1, COL_DEFAULT, "");
    Edit(panel, 1, COL_COMMENT, "");
    // PRICE's Not Null box is ticked and left open: Show SQL and Apply take
    // it as the box shows it, and leave it open.
    panel->m_columnGrid->SetGridCursor(2, COL_NOT_NULL);
    panel->m_columnGrid->EnableCellEditControl();
    ASSERT_TRUE(panel->m_columnGrid->IsCellEditControlShown());
    // GetCellEditor returns a counted reference that the caller has to release. StartingClick
    // toggles the box the way a mouse click would, without closing the editor.
    vzgrid::wxGridCellEditor* box = panel->m_columnGrid->GetCellEditor(2, COL_NOT_NULL);
    box->StartingClick();
    box->DecRef();
    panel->m_comment->SetValue("");
    panel->m_comment->MarkDirty();
    EXPECT_EQ(panel->GetObjectInfo().status, 2);
    // Three statements, split at the bars. The emptied default becomes DEFAULT NULL, the NOT NULL
    // of PRICE comes from the box still open, and STOCK gets a length of 20 although none was
    // typed. NAME's other properties are unchanged and stay out of the MODIFY.
    EXPECT_EQ(panel->GetSQLs(),
              wxSplit("ALTER TABLE ITEMS  \nADD(STOCK\tNUMBER(20) )\nMODIFY (NAME\tDEFAULT NULL\t,\n"
                      "PRICE\tNOT NULL\n)|COMMENT ON COLUMN ITEMS.NAME IS ''|"
                      "COMMENT ON TABLE ITEMS IS ''",
                      '|'))
        << wxJoin(panel->GetSQLs(), '|');
    EXPECT_TRUE(panel->m_columnGrid->IsCellEditControlShown());
    ASSERT_TRUE(panel->Compile()) << wxJoin(ErrorLines(), '\n');
    EXPECT_EQ(Rows(*Session(), "SELECT column_name, nullable FROM user_tab_columns WHERE "
                               "table_name = 'ITEMS' ORDER BY column_id"),
              "ID|N;NAME|Y;PRICE|N;STOCK|Y");
    // Leaves name out so that its default would apply: "n/a" would show if the old one were still
    // there. The rollback keeps the row from being committed by the next DDL.
    Execute(*Session(), "INSERT INTO items (id, price) VALUES (1, 2)");
    EXPECT_EQ(Rows(*Session(), "SELECT NVL(name, '-') FROM items"), "-") << "no default any more";
    Execute(*Session(), "ROLLBACK");
    // An empty comment is null in Oracle, so NVL turns it into the dash.
    EXPECT_EQ(Rows(*Session(), "SELECT NVL(comments, '-') FROM user_col_comments WHERE column_name "
                               "= 'NAME'"),
              "-");
    EXPECT_EQ(Rows(*Session(), "SELECT NVL(comments, '-') FROM user_tab_comments WHERE table_name "
                               "= 'ITEMS'"),
              "-");
    EXPECT_EQ(panel->m_columnGrid->GetNumberRows(), 4);
    EXPECT_TRUE(panel->GetSQLs().empty());

    // A Compile that fails half-way leaves the editor showing what ran, so
    // the next one does not send it again.
    Edit(panel, 2, COL_DEFAULT, "7");
    Edit(panel, 3, COL_COMMENT, "in stock");
    Execute(*Session(), "ALTER TABLE items DROP COLUMN stock");  // behind the editor's back
    // The ALTER TABLE for PRICE runs first and stays; the comment on the vanished STOCK then fails
    // with ORA-00904. The editor reloads even so: three rows remain, and 7 is now PRICE's loaded
    // default, so no SQL is pending.
    EXPECT_FALSE(panel->Compile());
    EXPECT_NE(ErrorLines().Last().Find("ORA-00904"), wxNOT_FOUND) << ErrorLines().Last();
    EXPECT_EQ(Rows(*Session(), "SELECT data_default FROM user_tab_columns WHERE column_name = 'PRICE'"),
              "7");
    EXPECT_EQ(panel->m_columnGrid->GetNumberRows(), 3);
    EXPECT_EQ(panel->m_columnGrid->GetCellValue(2, COL_DEFAULT), "7");
    EXPECT_TRUE(panel->GetSQLs().empty());

    // A box ticked and unticked again, and a default typed back as it was,
    // are no change: nothing to show, nothing for Apply to send.
    panel->m_columnGrid->SetGridCursor(1, COL_NOT_NULL);
    panel->m_columnGrid->EnableCellEditControl();
    ASSERT_TRUE(panel->m_columnGrid->IsCellEditControlShown());
    vzgrid::wxGridCellEditor* nameBox = panel->m_columnGrid->GetCellEditor(1, COL_NOT_NULL);
    nameBox->StartingClick();
    EXPECT_EQ(panel->GetSQLs(), wxSplit("ALTER TABLE ITEMS  \nMODIFY (NAME\tNOT NULL\n)", '|'))
        << wxJoin(panel->GetSQLs(), '|');
    // The second click unticks the box. The editor reference is held across both clicks and
    // released only after the last.
    nameBox->StartingClick();
    nameBox->DecRef();
    Edit(panel, 2, COL_DEFAULT, "8");
    Edit(panel, 2, COL_DEFAULT, "7");
    // Changes are judged against the loaded values, not by whether a cell was touched: 7 to 8 and
    // back to 7 gives no statement.
    EXPECT_TRUE(panel->GetSQLs().empty()) << wxJoin(panel->GetSQLs(), '|');
}

TEST_F(TablePanelTest, QuotedMixedCaseTableOpensEditsAndFilters)
{
    dbtest::RecreateUser("VZ_TABLE_QUOTED", "pw");
    Start(dbtest::Connect("VZ_TABLE_QUOTED", "pw"));
    // The quoted names keep their case and blank, while the unquoted qty is stored as QTY. Both
    // kinds in one table show whether the editor quotes where it must.
    Execute(*Session(), "CREATE TABLE \"Order Items\" (\"Item Id\" NUMBER, qty NUMBER)");
    for (int i = 1; i <= 5; ++i)
        Execute(*Session(),
                wxString::Format("INSERT INTO \"Order Items\" VALUES (%d, %d)", i, i * 10));
    Execute(*Session(), "COMMIT");

    // Goes through the editor registered by Start instead of building the panel directly, so it
    // also covers the lookup by object type.
    OpenObjectOnTab(Info("VZ_TABLE_QUOTED", "Order Items", 0));
    ASSERT_EQ(frame->tab->GetPageCount(), 1u);
    auto* panel = dynamic_cast<kxTablePanel*>(frame->tab->GetPage(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_tableCombo->GetValue(), "Order Items");
    ASSERT_EQ(panel->m_columnGrid->GetNumberRows(), 2);
    EXPECT_EQ(panel->m_columnGrid->GetCellValue(0, COL_NAME), "Item Id");

    Edit(panel, 0, COL_COMMENT, "the key");
    Command(panel, kxTablePanel::ID_INSERT);
    // Row 2 follows the two loaded columns. The name must reach the database as typed, "Note", and
    // not as NOTE.
    Edit(panel, 2, COL_NAME, "Note");
    ASSERT_TRUE(panel->Compile()) << wxJoin(ErrorLines(), '\n');
    EXPECT_EQ(Rows(*Session(), "SELECT column_name FROM user_tab_columns WHERE table_name = "
                               "'Order Items' ORDER BY column_id"),
              "Item Id;QTY;Note");
    EXPECT_EQ(Rows(*Session(), "SELECT comments FROM user_col_comments WHERE column_name = 'Item Id'"),
              "the key");

    // The Data page reads the rows, once, and filters them.
    panel->LoadDataPage();
    if (const char* shots = std::getenv("VZ_SCREENSHOTS")) {
        for (int page : {0, 1, 3, 4}) {
            panel->Notebook()->SetSelection(page);
            Pump(200);
            vz::test::SaveScreenshot(frame->frame,
                                     wxString::Format("%s/table_loaded_%d.png", shots, page));
        }
    }
    ASSERT_NE(panel->m_dataPanel->GetGrid(), nullptr);
    EXPECT_EQ(panel->m_dataPanel->GetGrid()->GetNumberRows(), 5);
    // A cleared flag means the rows are in, and showing the page later does not read them again.
    EXPECT_FALSE(panel->m_reloadData);
    vz::test::ModalAnswers answers;
    answers.other = [](wxDialog* dialog) {
        auto* filter = dynamic_cast<kxTableFilterDlg*>(dialog);
        if (!filter)
            return int(wxID_NONE);
        // The condition is SQL text, so the mixed-case column needs its quotes. Of the ids 1 to 5
        // it leaves 4 and 5, hence the two rows expected below.
        filter->conditionBox()->SetValue("\"Item Id\" > 3");
        return int(wxID_OK);
    };
    wxCommandEvent filter(wxEVT_FILTER_EVENT);
    panel->m_dataPanel->GetEventHandler()->ProcessEvent(filter);
    Pump(50);
    EXPECT_EQ(panel->m_dataPanel->GetGrid()->GetNumberRows(), 2) << wxJoin(ErrorLines(), '\n');

    // A letter typed into a number cell's editor, which opens with the value
    // selected, is refused and leaves the value; Enter then writes nothing.
    kxDataGrid* grid = panel->m_dataPanel->GetGrid();
    // Page 3 is "Data". The keys below are simulated at system level and reach whatever has the
    // focus, so the grid must be on screen first.
    panel->Notebook()->SetSelection(3);
    Pump(100);
    const wxString was = grid->GetCellValue(0, 1);
    // With an empty cell the comparisons below would prove nothing about a value being kept.
    ASSERT_FALSE(was.empty());
    grid->SetGridCursor(0, 1);
    grid->EnableCellEditControl(true);
    vzgrid::wxGridCellEditor* editor = grid->GetCellEditor(0, 1);
    auto* control = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(control, nullptr);
    control->SetFocus();
    Pump(50);
    // With the whole value selected, an accepted letter would replace all of it, so a slip in the
    // refusal could not go unnoticed.
    ASSERT_EQ(control->GetStringSelection(), was);
    wxUIActionSimulator().Char('x');
    Pump(50);
    EXPECT_EQ(control->GetValue(), was);
    wxUIActionSimulator().Char(WXK_RETURN);
    Pump(50);
    EXPECT_EQ(grid->GetCellValue(0, 1), was);
    // Enter closes the editor, and an unchanged value must not mark the table as having edits to
    // save.
    EXPECT_FALSE(grid->getDataGridTable()->isDirty());
}

TEST_F(TablePanelTest, MissingTableAndCatalogErrorsLeaveAUsableEditor)
{
    Start(dbtest::ConnectScott());
    kxTablePanel* panel = Open("SCOTT", "NO_SUCH_TABLE");
    // Loading gives up on a missing table, but it must still thaw the notebook, or the page would
    // no longer repaint.
    EXPECT_FALSE(panel->Notebook()->IsFrozen());
    EXPECT_EQ(panel->m_columnGrid->GetNumberRows(), 0);
    ASSERT_FALSE(ErrorLines().empty());
    EXPECT_EQ(ErrorLines().Last(), "Internal error: Table does not exists[NO_SUCH_TABLE]");
    EXPECT_TRUE(panel->GetSQLs().empty());

    // A new table's columns keep their LOB dialogs as rows move, and lose
    // them with the row.
    kxTablePanel* fresh = Open("SCOTT", "FRESH", 1);
    vz::test::ModalAnswers answers;
    // Confirms the dialog without filling anything in; that alone is enough for the row to keep
    // it.
    answers.other = [](wxDialog*) { return int(wxID_OK); };
    for (int i = 0; i < 2; ++i)
        Command(fresh, kxTablePanel::ID_INSERT);
    Edit(fresh, 1, COL_NAME, "DOC");
    Edit(fresh, 1, COL_TYPE, "BLOB");
    fresh->m_columnGrid->SetGridCursor(1, 0);
    Command(fresh, kxTablePanel::ID_LOB_STORAGE);
    kxStorageDlg* dialog = fresh->LobStorageOf(1);
    ASSERT_NE(dialog, nullptr);
    // Inserting at row 0 pushes DOC from row 1 to row 2. The dialog must move along with it, the
    // same object and not a copy, and row 1 must not keep a stale pointer.
    fresh->m_columnGrid->SetGridCursor(0, 0);
    Command(fresh, kxTablePanel::ID_INSERT_CURSOR);
    EXPECT_EQ(fresh->LobStorageOf(2), dialog);
    EXPECT_EQ(fresh->LobStorageOf(1), nullptr);
    fresh->m_columnGrid->SetGridCursor(2, 0);
    Command(fresh, kxTablePanel::ID_DELETE);
    // DOC was the only row with a dialog, so after its deletion none of those left may report one.
    for (int row = 0; row < fresh->m_columnGrid->GetNumberRows(); ++row)
        EXPECT_EQ(fresh->LobStorageOf(row), nullptr);

    // Without the session's user in the dictionary a new table's defaults
    // cannot be shown: that is logged, and the editor is whole.
    Session()->m_dictionary->DestroyAll();
    kxTablePanel* orphan = Open("SCOTT", "ORPHAN", 1);
    // The three pages of a new table are all there, so building the editor went on past the failed
    // defaults.
    EXPECT_EQ(PageTitles(orphan->Notebook()).size(), 3u);
    ASSERT_FALSE(Lines("General").empty());
    EXPECT_NE(Lines("General").Last().Find(" Internal error - "), wxNOT_FOUND);
}

}  // namespace
