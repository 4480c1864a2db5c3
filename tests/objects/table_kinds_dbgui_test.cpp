// The table editor's pages for other kinds of table, on a sandbox session:
// a range-partitioned table with hash subpartitions, an index-organized
// table with overflow, an external table over a CSV file, a table in a
// cluster and an object table are created through the editor, run on the
// server and reopen with the same definition; rows land in their
// partitions, the external table returns the file's rows, and a loaded
// external table's edits after Compile become a valid ALTER.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/valtext.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/external_table_page.h"
#include "objects/frame_access.h"
#include "objects/iot_page.h"
#include "objects/open_object.h"
#include "objects/partition_page.h"
#include "objects/storage_panel.h"
#include "objects/table_cluster_page.h"
#include "objects/table_object_page.h"
#include "objects/table_panel.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/toolkit_log.h"
#include "table_test_support.h"
#include "treelist/tree_list_ctrl.h"

using namespace COMMOM;
using vz::test::Pump;

namespace {

using tabletest::Execute;
using tabletest::Info;
using tabletest::Rows;

// Drives kxTablePanel through its widgets and checks the outcome on a live server. Start() sets up
// a fresh user, a session and a frame, and Open() then adds the editor for a new or an existing
// table. A test fills the pages, compares GetSQLs() with the expected statements, runs them with
// Compile() and queries the catalog or the rows. Page pointers are read from the panel again once
// a table has been created, because the pages are built anew from the server's definition.
void Edit(vzgrid::EzGrid* grid, int row, int col, const wxString& text)
{
    grid->SetCellValue(row, col, text);
    // The change event is sent by hand so that the handlers bound to the grid run as they do after
    // typing.
    grid->SendEvent(vzgrid::wxEVT_GRID_CELL_CHANGE, row, col);
}

// Inserts a row through the panel's own menu command, then fills it cell by cell. ProcessEvent()
// returns after the handler has run, so the new row already exists and is taken to be the last
// one. A notNull of "1" marks the column NOT NULL.
void AddColumn(kxTablePanel* panel, const wxString& name, const wxString& type,
               const wxString& length, const wxString& scale = wxString(),
               const wxString& notNull = wxString())
{
    wxCommandEvent event(wxEVT_MENU, kxTablePanel::ID_INSERT);
    panel->GetEventHandler()->ProcessEvent(event);
    const int row = panel->m_columnGrid->GetNumberRows() - 1;
    Edit(panel->m_columnGrid, row, COL_NAME, name);
    Edit(panel->m_columnGrid, row, COL_TYPE, type);
    Edit(panel->m_columnGrid, row, COL_LENGTH, length);
    Edit(panel->m_columnGrid, row, COL_SCALE, scale);
    Edit(panel->m_columnGrid, row, COL_NOT_NULL, notNull);
}

// Gives the titles in tab order, so comparing the whole vector checks both which pages exist and
// where they stand.
std::vector<wxString> PageTitles(wxNotebook* book)
{
    std::vector<wxString> titles;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        titles.push_back(book->GetPageText(i));
    return titles;
}

// Describes the direct children only, as the first and third tree columns joined by a bar. "P1|10"
// is partition P1 with bound 10, and "P1|" has an empty third column.
std::vector<wxString> Children(kxTreeListCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<wxString> names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie))
        names.push_back(tree->GetItemText(item, 0) + "|" + tree->GetItemText(item, 2));
    return names;
}

// Counts from zero. Past the last child the loop stops early and the result is an item whose
// IsOk() is false.
wxTreeItemId Child(kxTreeListCtrl* tree, const wxTreeItemId& parent, size_t index)
{
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(parent, cookie);
    for (size_t i = 0; i < index && item.IsOk(); ++i)
        item = tree->GetNextChild(parent, cookie);
    return item;
}

// Holds the session and frame that the tests share. Members are destroyed in reverse order, so
// failOnComplaints, declared first, outlives the frame and the folder in config.
class TableKindsTest : public testing::Test {
  protected:
    // The editors must leave the toolkit quiet.
    vz::test::FailOnToolkitComplaints failOnComplaints;

    // Has to run before Open(), Session() or Log(), which all go through frame. The user is
    // recreated so that tables left by an earlier run can't interfere. The frame is made before
    // the loader is set up because Session() reads the connection from the frame's tab. The user's
    // name is kept as the owner that Open() passes on.
    void Start(const wxString& user)
    {
        dbtest::RecreateUser(user, "pw");
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(user, "pw").release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(Session());
        OraMetaDict::Loader(*Session(), Session()->m_dictionary).Init();
        RegisterTableEditor();
        owner = user;
    }
    // Clears the global registrations before the frame they refer to goes away, so the next test
    // starts without them. The frame is checked because a test can end before Start() has made
    // one, as when the external table's folder can't be created.
    void TearDown() override
    {
        RegisterObjectEditor("kxTablePanel", nullptr, nullptr);
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        if (frame && Session())
            Session()->Disconnect();
        frame.reset();
    }
    // Dereferences frame without a check, so it is valid only between Start() and the end of
    // TearDown().
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    // A status of 1 opens a new table and 0 an existing one. For a new table, organization is 1
    // for index-organized, 2 for clustered and 3 for external, while a partitioning of 3 means
    // range with subpartitions. Existing tables are opened with the defaults, and their kind comes
    // from the server.
    kxTablePanel* Open(const wxString& name, int status, int organization = 0,
                       int partitioning = 0, bool objectTable = false)
    {
        auto* panel = new kxTablePanel(frame->tab, -1, Info(owner, name, status), organization,
                                       partitioning, objectTable, 0, "panel");
        frame->frame->AddObjectPage(panel, Info(owner, name, status));
        Pump(30);
        return panel;
    }
    // Returns the session's log for failure messages, or an empty string when there is no log of
    // the expected class, since dynamic_cast then gives null.
    wxString Log() const
    {
        auto* lines = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()));
        return lines ? wxJoin(lines->GetLines(), '\n') : wxString();
    }
    // Does nothing unless VZ_SCREENSHOTS names a folder. When it does, the notebook is switched to
    // the given page first, so the selected tab can differ from that of a normal run.
    void Shot(kxTablePanel* panel, wxWindow* page, const char* file)
    {
        const char* shots = std::getenv("VZ_SCREENSHOTS");
        if (!shots)
            return;
        panel->Notebook()->SetSelection(panel->Notebook()->FindPage(page));
        Pump(200);
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/" + file);
    }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    wxString owner;
};

TEST_F(TableKindsTest, RangeHashPartitionedTableKeepsItsSubpartitionsAndSortsRows)
{
    Start("VZ_KIND_PART");
    kxTablePanel* panel = Open("SALES", 1, 0, 3);
    EXPECT_EQ(PageTitles(panel->Notebook()),
              (std::vector<wxString>{"Columns", "Addition Properties", "Partitioning", "Comment"}));
    AddColumn(panel, "ID", "NUMBER", "10");
    AddColumn(panel, "CODE", "VARCHAR2", "10");
    kxPartitionPanel* page = panel->m_partitionPage;
    ASSERT_NE(page, nullptr);

    // Keys through the column dialog; partitions and subpartitions through
    // their detail dialogs.
    vz::test::ModalAnswers answers;
    // The dialog callback captures these by reference and reads them when a dialog opens, so they
    // must be set before each call that opens one.
    wxString name, bound;
    answers.other = [&](wxDialog* dialog) {
        if (auto* columns = dynamic_cast<kxPartitionColumnsDlg*>(dialog)) {
            columns->m_list->Check(columns->m_list->FindString(name));
            return int(wxID_OK);
        }
        if (auto* detail = dynamic_cast<kxPartitionDlg*>(dialog)) {
            detail->m_name->ChangeValue(name);
            // The bounds are stored under the name of the partition column, which is why ID has to
            // be chosen as the key before any partition is added. An empty bound leaves the
            // property alone, as hash subpartitions have none.
            if (!bound.empty())
                detail->m_bounds->SetPropertyValue("ID", bound);
            return int(wxID_OK);
        }
        // Dialogs other than these two are not filled in and get wxID_NONE as their answer.
        return int(wxID_NONE);
    };
    wxCommandEvent click;
    name = "ID";
    page->SelectPartitionColumns(click);
    name = "CODE";
    page->SelectSubPartitionColumns(click);
    EXPECT_EQ(page->m_columns->GetValue(), "ID");
    EXPECT_EQ(page->m_subColumns->GetValue(), "CODE");
    const wxTreeItemId root = page->m_tree->GetRootItem();
    const auto addPartition = [&](const wxString& partition, const wxString& less,
                                  std::vector<wxString> subs) {
        name = partition;
        bound = less;
        page->InsertRecord(click);
        // Selects the partition just added, so that InsertSubPartition() puts the subpartitions
        // below it. The count must leave out nested items: once P2 is in, the root has 2 direct
        // children and index 1 is P2. Counting P1_A and P1_B too would give 4, and index 3 lies
        // past the end.
        page->m_tree->SelectItem(Child(page->m_tree, root, page->m_tree->GetChildrenCount(root, false) - 1));
        bound.clear();
        for (const wxString& sub : subs) {
            name = sub;
            page->InsertSubPartition(click);
        }
    };
    addPartition("P1", "100", {"P1_A", "P1_B"});
    addPartition("P2", "MAXVALUE", {"P2_A"});
    // The third column stays empty here although P1 has the bound 100, so the bounds are checked
    // in the generated SQL instead.
    EXPECT_EQ(Children(page->m_tree, root), (std::vector<wxString>{"P1|", "P2|"}));
    Shot(panel, page, "table_partitioning.png");

    // Columns, keys, partitions and subpartitions must all end up in a single CREATE statement.
    const wxArrayString sql = panel->GetSQLs();
    ASSERT_EQ(sql.size(), 1u) << Log();
    EXPECT_TRUE(sql[0].Contains("PARTITION BY RANGE (ID)\nSUBPARTITION BY HASH (CODE)\n"
                                "(PARTITION P1\nVALUES LESS THAN (100)\n"
                                "(SUBPARTITION P1_A,\nSUBPARTITION P1_B)\n"))
        << sql[0];
    ASSERT_TRUE(panel->Compile()) << Log() << "\n" << sql[0];

    // Reopened: composite, with each partition's own subpartitions.
    page = panel->m_partitionPage;
    EXPECT_EQ(page->Method(), 3);
    EXPECT_EQ(page->m_columns->GetValue(), "ID");
    EXPECT_EQ(page->m_subColumns->GetValue(), "CODE");
    // Selection 0 is HASH, matching the SUBPARTITION BY HASH of the statement above.
    EXPECT_EQ(page->m_subMethod->GetSelection(), 0);
    EXPECT_EQ(Children(page->m_tree, page->m_tree->GetRootItem()),
              (std::vector<wxString>{"P1|", "P2|"}));
    EXPECT_EQ(Children(page->m_tree, Child(page->m_tree, page->m_tree->GetRootItem(), 0)),
              (std::vector<wxString>{"P1_A|", "P1_B|"}));
    EXPECT_EQ(PageTitles(panel->Notebook())[2], "Partitioning");

    kxConnection& session = *Session();
    // The values sit on both sides of the bound, which is exclusive: 1, 99 and 50 go to P1, while
    // 100 itself goes to P2 together with 5000.
    for (const char* row : {"1, 'A'", "99, 'B'", "100, 'C'", "5000, 'D'", "50, 'E'"})
        Execute(session, wxString::Format("INSERT INTO SALES VALUES (%s)", row));
    EXPECT_EQ(Rows(session, "SELECT COUNT(*) FROM SALES PARTITION (P1)"), "3");
    EXPECT_EQ(Rows(session, "SELECT COUNT(*) FROM SALES PARTITION (P2)"), "2");
    EXPECT_EQ(Rows(session, "SELECT MIN(ID), MAX(ID) FROM SALES PARTITION (P2)"), "100|5000");
    // Which of the two subpartitions gets a row depends on the server's hash of CODE, so only
    // their sum is checked against the 3 rows of P1.
    EXPECT_EQ(Rows(session, "SELECT (SELECT COUNT(*) FROM SALES SUBPARTITION (P1_A)) + "
                            "(SELECT COUNT(*) FROM SALES SUBPARTITION (P1_B)) FROM DUAL"),
              "3");
    EXPECT_EQ(Rows(session, "SELECT PARTITION_NAME, SUBPARTITION_NAME FROM USER_TAB_SUBPARTITIONS "
                            "WHERE TABLE_NAME = 'SALES' ORDER BY 1, 2"),
              "P1|P1_A;P1|P1_B;P2|P2_A");
}

// Besides the checks below, the fixture's failOnComplaints member matters here, as it fails the
// test if the toolkit complains while the page is laid out or rebuilt.
TEST_F(TableKindsTest, LoadedPartitionedTableOpensAndAppliesQuietly)
{
    Start("VZ_KIND_PARTQ");
    Execute(*Session(), "CREATE TABLE PT (ID NUMBER, V VARCHAR2(10)) PARTITION BY RANGE (ID) "
                        "(PARTITION P1 VALUES LESS THAN (10), PARTITION P2 VALUES LESS THAN (MAXVALUE))");
    // The window as large as on a common screen: the partition tree is placed
    // before it is laid out.
    frame->frame->SetSize(1600, 1000);
    Pump(30);
    kxTablePanel* panel = Open("PT", 0);
    ASSERT_NE(panel->m_partitionPage, nullptr);
    // For a plain range-partitioned table the third column does show the bounds, unlike in the
    // composite case.
    EXPECT_EQ(Children(panel->m_partitionPage->m_tree, panel->m_partitionPage->m_tree->GetRootItem()),
              (std::vector<wxString>{"P1|10", "P2|MAXVALUE"}));
    // Apply reads the table again and builds the page anew.
    panel->m_comment->SetValue("sales by range");
    // wxTextCtrl::SetValue() resets the modified flag, so it is set by hand to make the text count
    // as an edit.
    panel->m_comment->MarkDirty();
    // The changed comment is the only statement. A loaded partition page that nobody edited must
    // add none of its own.
    ASSERT_EQ(panel->GetSQLs().size(), 1u) << wxJoin(panel->GetSQLs(), '\n');
    ASSERT_TRUE(panel->Compile()) << Log();
    Pump(30);
    ASSERT_NE(panel->m_partitionPage, nullptr);
    EXPECT_EQ(Rows(*Session(), "SELECT COMMENTS FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'PT'"),
              "sales by range");
}

TEST_F(TableKindsTest, IndexOrganizedTableWithOverflowReopensAsDefined)
{
    Start("VZ_KIND_IOT");
    kxTablePanel* panel = Open("DOCS", 1, 1);
    EXPECT_EQ(PageTitles(panel->Notebook()),
              (std::vector<wxString>{"Columns", "Addition Properties", "Index-Organized", "Comment"}));
    // The key column is marked NOT NULL, and the other two are left nullable.
    AddColumn(panel, "ID", "NUMBER", "10", "", "1");
    AddColumn(panel, "TITLE", "VARCHAR2", "30");
    AddColumn(panel, "NOTE", "VARCHAR2", "200");
    kxIndexOrganizePanel* iot = panel->m_iotPage;
    ASSERT_NE(iot, nullptr);
    // The columns have to exist before this switch, because it fills the overflow list from them.
    // All 3 are offered, in the order ID, TITLE, NOTE.
    panel->Notebook()->SetSelection(2);  // refills the overflow columns
    Pump(30);
    EXPECT_EQ(iot->m_overflowColumn->GetCount(), 3u);
    iot->m_indexName->ChangeValue("DOCS_PK");
    // The key grid gets its row first, since a cell can only be set in a row that exists.
    iot->m_keyGrid->AppendRows(1);
    iot->m_keyGrid->SetCellValue(0, 0, "ID");
    // Typing is tried out separately because SetValue(), used below, puts the text in without
    // passing through the control's check of single keys.
    EXPECT_TRUE(vz::test::TypingAccepts(iot->m_pctThreshold, '3'));
    EXPECT_FALSE(vz::test::TypingAccepts(iot->m_pctThreshold, 'x')) << "the threshold takes digits only";
    iot->m_pctThreshold->SetValue("30");
    iot->m_pctThreshold->MarkDirty();
    iot->m_overflow->SetValue(true);
    // wxCheckBox::SetValue() sends no event, so the page's handler is called by hand. The 1 given
    // to SetInt() is what makes the event report a checked box.
    wxCommandEvent check(wxEVT_CHECKBOX, kxIndexOrganizePanel::ID_OVERFLOW);
    check.SetInt(1);
    iot->m_overflow->GetEventHandler()->ProcessEvent(check);
    // Index 1 of ID, TITLE, NOTE is TITLE. Choosing it in code sends no event either, so the pick
    // is also delivered by hand.
    iot->m_overflowColumn->SetSelection(1);
    wxCommandEvent pick(wxEVT_COMBOBOX, kxIndexOrganizePanel::ID_OVERFLOW_COLUMN);
    iot->m_overflowColumn->GetEventHandler()->ProcessEvent(pick);
    Shot(panel, iot, "table_iot.png");

    const wxArrayString sql = panel->GetSQLs();
    ASSERT_EQ(sql.size(), 1u);
    // The compression choice was left untouched, and neither COMPRESS nor NOCOMPRESS appears
    // between the organization and the threshold.
    EXPECT_TRUE(sql[0].EndsWith(",CONSTRAINT DOCS_PK\nPRIMARY KEY (ID))\nORGANIZATION INDEX\n"
                                "PCTTHRESHOLD 30\nINCLUDING TITLE OVERFLOW\n"))
        << sql[0];
    ASSERT_TRUE(panel->Compile()) << Log() << "\n" << sql[0];

    iot = panel->m_iotPage;
    ASSERT_NE(iot, nullptr);
    EXPECT_EQ(PageTitles(panel->Notebook())[2], "Index-Organized");
    EXPECT_TRUE(iot->m_overflow->GetValue());
    // The box is checked but locked, so an overflow that exists on the server can't be switched
    // off in the editor.
    EXPECT_FALSE(iot->m_overflow->IsEnabled());
    EXPECT_EQ(iot->m_overflowColumn->GetValue(), "TITLE");
    EXPECT_EQ(iot->m_pctThreshold->GetValue(), "30");
    EXPECT_EQ(iot->m_indexName->GetValue(), "DOCS_PK");
    ASSERT_EQ(iot->m_keyGrid->GetNumberRows(), 1);
    EXPECT_EQ(iot->m_keyGrid->GetCellValue(0, 0), "ID");
    // Filling the page from the server must not count as an edit, otherwise merely opening a table
    // would produce an ALTER.
    EXPECT_TRUE(panel->GetSQLs().empty());
    kxConnection& session = *Session();
    EXPECT_EQ(Rows(session, "SELECT IOT_TYPE FROM USER_TABLES WHERE TABLE_NAME = 'DOCS'"), "IOT");

    // A loaded table's threshold and including column are its ALTERs.
    iot->m_pctThreshold->SetValue("40");
    iot->m_pctThreshold->MarkDirty();
    // Index 2 is NOTE. The event object from above is used again, this time on the combo box of
    // the rebuilt page.
    iot->m_overflowColumn->SetSelection(2);
    iot->m_overflowColumn->GetEventHandler()->ProcessEvent(pick);
    const wxArrayString alters = panel->GetSQLs();
    // Two statements and no ADD OVERFLOW, because the loaded table already has its overflow.
    ASSERT_EQ(alters.size(), 2u) << wxJoin(alters, '\n');
    EXPECT_EQ(alters[0], "ALTER TABLE VZ_KIND_IOT.DOCS PCTTHRESHOLD 40\n");
    EXPECT_EQ(alters[1], "ALTER TABLE VZ_KIND_IOT.DOCS  INCLUDING NOTE");
    ASSERT_TRUE(panel->Compile()) << Log();
    EXPECT_EQ(panel->m_iotPage->m_pctThreshold->GetValue(), "40");
    EXPECT_EQ(panel->m_iotPage->m_overflowColumn->GetValue(), "NOTE");
}

// Covers a table the editor did not create. The key has two columns because COMPRESS without a
// number takes a prefix of all key columns but the last, here K1. The page shows the setting, but
// locked.
TEST_F(TableKindsTest, CompressedIndexOrganizedTableReopensCompressed)
{
    Start("VZ_KIND_IOTC");
    Execute(*Session(), "CREATE TABLE KV (K1 NUMBER, K2 NUMBER, V VARCHAR2(10), CONSTRAINT KV_PK PRIMARY KEY (K1, K2)) "
                        "ORGANIZATION INDEX COMPRESS");
    kxTablePanel* panel = Open("KV", 0);
    ASSERT_NE(panel->m_iotPage, nullptr);
    EXPECT_EQ(panel->m_iotPage->m_compress->GetValue(), "Yes");
    EXPECT_FALSE(panel->m_iotPage->m_compress->IsEnabled());
    EXPECT_TRUE(panel->GetSQLs().empty());
}

TEST_F(TableKindsTest, ExternalTableReadsItsCsvAndLoadedEditsBecomeAlters)
{
    // The server reads the directory: a folder its account can enter.
    const wxString folder = wxFileName::CreateTempFileName("/tmp/vz-ext-");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755));
    // The comma inside "pear, ripe" checks that the quotes keep it in one field. Each wxFFile is a
    // temporary that closes at the end of its statement, so the contents are on disk before the
    // server reads them.
    wxFFile(folder + "/fruits.csv", "w").Write("1,apple\n2,\"pear, ripe\"\n3,plum\n");
    wxFFile(folder + "/more.csv", "w").Write("7,kiwi\n");
    // The mode is set explicitly, since the process's umask could otherwise keep the server's
    // account from reading the files.
    chmod((folder + "/fruits.csv").utf8_str(), 0644);
    chmod((folder + "/more.csv").utf8_str(), 0644);
    {
        auto system = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
        Execute(*system, "CREATE OR REPLACE DIRECTORY VZ_EXT_DIR AS '" + folder + "'");
    }
    Start("VZ_KIND_EXT");
    {
        // The table's owner reads its files through the directory.
        auto system = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
        // The grant has to come after Start(), which recreates the user; one given earlier would
        // be lost when the user is dropped.
        Execute(*system, "GRANT READ ON DIRECTORY VZ_EXT_DIR TO VZ_KIND_EXT");
    }
    kxTablePanel* panel = Open("FRUITS", 1, 3);
    // The external settings have no tab of their own, so only the three usual pages are listed
    // although m_externalPage exists.
    EXPECT_EQ(PageTitles(panel->Notebook()),
              (std::vector<wxString>{"Columns", "Addition Properties", "Comment"}));
    AddColumn(panel, "ID", "NUMBER", "10");
    AddColumn(panel, "NAME", "VARCHAR2", "30");
    kxExternalPanel* page = panel->m_externalPage;
    ASSERT_NE(page, nullptr);
    page->m_directory->ChangeValue("VZ_EXT_DIR");
    page->m_accessParameters->ChangeValue(
        "RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'");
    // The row for the first location is already there in a new table, so it is filled without
    // adding one. "Default" makes the statement name the file without a directory.
    page->m_locations->SetCellValue(0, 0, "Default");
    page->m_locations->SetCellValue(0, 1, "fruits.csv");
    Shot(panel, page, "table_external.png");
    const wxArrayString sql = panel->GetSQLs();
    ASSERT_EQ(sql.size(), 1u) << Log();
    // The test never sets the reject limit, so Unlimited is what the page starts with for a new
    // table.
    EXPECT_TRUE(sql[0].Contains("LOCATION ('fruits.csv'\n)\n)\nREJECT LIMIT Unlimited")) << sql[0];
    ASSERT_TRUE(panel->Compile()) << Log() << "\n" << sql[0];

    kxConnection& session = *Session();
    EXPECT_EQ(Rows(session, "SELECT ID, NAME FROM FRUITS ORDER BY ID"),
              "1|apple;2|pear, ripe;3|plum");
    page = panel->m_externalPage;
    EXPECT_EQ(page->m_directory->GetValue(), "VZ_EXT_DIR");
    EXPECT_EQ(page->m_locations->GetNumberRows(), 1);
    EXPECT_EQ(page->m_locations->GetCellValue(0, 1), "fruits.csv");
    EXPECT_EQ(page->m_rejectLimit->GetValue(), "Unlimited");
    EXPECT_FALSE(page->m_type->IsEnabled());
    EXPECT_TRUE(panel->GetSQLs().empty());

    // After Compile the page is the loaded table's: an edit is an ALTER.
    Edit(page->m_locations, 0, 1, "more.csv");
    const wxArrayString alter = panel->GetSQLs();
    ASSERT_EQ(alter.size(), 1u);
    // The location was entered under Default, but the reloaded row carries the directory's real
    // name, hence VZ_EXT_DIR:'more.csv'. The default directory is repeated although unchanged, and
    // the access parameters are left out because nobody edited them.
    EXPECT_EQ(alter[0].ToStdString(), "ALTER TABLE FRUITS  DEFAULT DIRECTORY VZ_EXT_DIR\nLOCATION (VZ_EXT_DIR:'more.csv'\n)\n");
    ASSERT_TRUE(panel->Compile()) << Log();
    // The rows come straight from the file, so pointing the table at more.csv replaces the three
    // fruits with its single row.
    EXPECT_EQ(Rows(session, "SELECT ID, NAME FROM FRUITS"), "7|kiwi");
    EXPECT_EQ(Rows(session, "SELECT LOCATION FROM USER_EXTERNAL_LOCATIONS WHERE TABLE_NAME = 'FRUITS'"),
              "more.csv");

    // Revert takes this page's edits back too.
    page->m_rejectLimit->SetValue("5");
    EXPECT_EQ(panel->GetSQLs().size(), 1u);
    // Refresh() on this panel goes beyond repainting: it drops the pending limit of 5 and puts
    // Unlimited back.
    panel->Refresh();
    EXPECT_TRUE(panel->GetSQLs().empty());
    EXPECT_EQ(page->m_rejectLimit->GetValue(), "Unlimited");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(TableKindsTest, TableInAClusterTakesTheKeyColumnsAndReopensInIt)
{
    Start("VZ_KIND_CLU");
    Execute(*Session(), "CREATE CLUSTER EMP_DEPT (DEPTNO NUMBER(4))");
    Execute(*Session(), "CREATE INDEX EMP_DEPT_IX ON CLUSTER EMP_DEPT");
    kxTablePanel* panel = Open("EMP", 1, 2);
    EXPECT_EQ(PageTitles(panel->Notebook()),
              (std::vector<wxString>{"Cluster", "Columns", "Addition Properties", "Comment"}));
    kxTableClusterPanel* page = panel->m_clusterPage;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_owner->GetValue(), "VZ_KIND_CLU");
    ASSERT_NE(page->m_cluster->FindString("EMP_DEPT"), wxNOT_FOUND);
    page->m_cluster->SetSelection(page->m_cluster->FindString("EMP_DEPT"));
    // Setting the selection in code sends no event, so the page's own method is called to bring in
    // the key columns.
    page->SelectCluster("EMP_DEPT");
    // The pick alone adds the column row, with the type and length of the cluster's DEPTNO
    // NUMBER(4). Its name is locked in the column grid and is changed on the cluster page instead.
    ASSERT_EQ(panel->m_columnGrid->GetNumberRows(), 1);
    EXPECT_EQ(panel->m_columnGrid->GetCellValue(0, COL_TYPE), "NUMBER");
    EXPECT_EQ(panel->m_columnGrid->GetCellValue(0, COL_LENGTH), "4");
    EXPECT_TRUE(panel->m_columnGrid->IsReadOnly(0, COL_NAME))
        << Log() << panel->m_columnGrid->IsReadOnly(0, COL_TYPE) << page->m_grid->GetNumberRows();
    // Column 0 of this grid holds the cluster's key column and column 1 the table's name for it.
    // Renaming here must carry over to the column grid.
    Edit(page->m_grid, 0, 1, "DEPT_ID");
    EXPECT_EQ(panel->m_columnGrid->GetCellValue(0, COL_NAME), "DEPT_ID");
    AddColumn(panel, "ENAME", "VARCHAR2", "20");
    Shot(panel, page, "table_cluster.png");

    const wxArrayString sql = panel->GetSQLs();
    ASSERT_EQ(sql.size(), 1u) << Log();
    // The clause lists the table's name DEPT_ID, not the cluster's DEPTNO, since the two are
    // matched by position.
    EXPECT_TRUE(sql[0].EndsWith("CLUSTER VZ_KIND_CLU.EMP_DEPT(DEPT_ID)\n")) << sql[0];
    ASSERT_TRUE(panel->Compile()) << Log() << "\n" << sql[0];

    page = panel->m_clusterPage;
    EXPECT_EQ(PageTitles(panel->Notebook())[0], "Cluster");
    EXPECT_EQ(page->m_cluster->GetValue(), "EMP_DEPT");
    EXPECT_FALSE(page->m_cluster->IsEnabled());
    ASSERT_EQ(page->m_grid->GetNumberRows(), 1);
    // After reopening, both names are there again, so the pairing is read back from the server
    // rather than kept from the editing session.
    EXPECT_EQ(page->m_grid->GetCellValue(0, 0) + "|" + page->m_grid->GetCellValue(0, 1),
              "DEPTNO|DEPT_ID");
    EXPECT_EQ(Rows(*Session(), "SELECT CLUSTER_NAME FROM USER_TABLES WHERE TABLE_NAME = 'EMP'"),
              "EMP_DEPT");
}

TEST_F(TableKindsTest, ColumnsAddedBeforeTheClusterPickTakeTheKeyColumnsPlace)
{
    Start("VZ_KIND_CLU2");
    for (const char* sql : {"CREATE CLUSTER W3_CLU (DEPTNO NUMBER(2))", "CREATE INDEX W3_CLU_IX ON CLUSTER W3_CLU",
                            "CREATE CLUSTER ID_CLU (ID NUMBER(4))", "CREATE INDEX ID_CLU_IX ON CLUSTER ID_CLU"})
        Execute(*Session(), sql);
    kxTablePanel* panel = Open("W3_EMP", 1, 2);
    kxTableClusterPanel* page = panel->m_clusterPage;
    ASSERT_NE(page, nullptr);
    vzgrid::EzGrid* columns = panel->m_columnGrid;
    AddColumn(panel, "DEPTNO", "NUMBER", "2");
    AddColumn(panel, "DNAME", "VARCHAR2", "20");
    // Sums up the column grid in one string, with "(key)" after each name that is read-only.
    // Comparing it checks the order, the number of rows and which of them belong to the cluster.
    const auto names = [columns] {
        wxString all;
        for (int row = 0; row < columns->GetNumberRows(); ++row)
            all += columns->GetCellValue(row, COL_NAME) + (columns->IsReadOnly(row, COL_NAME) ? "(key);" : ";");
        return all;
    };

    // A cluster without such a column: its key row comes after the user's,
    // and renaming the key renames that row, not the first one.
    page->SelectCluster("ID_CLU");
    EXPECT_EQ(names(), "DEPTNO;DNAME;ID(key);");
    Edit(page->m_grid, 0, 1, "KEY_ID");
    EXPECT_EQ(names(), "DEPTNO;DNAME;KEY_ID(key);");

    // The user's DEPTNO becomes the key row of W3_CLU, in its place.
    page->m_cluster->SetValue("W3_CLU");
    page->SelectCluster("W3_CLU");
    // The key row of ID_CLU is gone, renamed or not, and no second DEPTNO was added: the user's
    // column was matched by name and stayed in row 0.
    EXPECT_EQ(names(), "DEPTNO(key);DNAME;");
    EXPECT_EQ(columns->GetCellValue(0, COL_TYPE) + "(" + columns->GetCellValue(0, COL_LENGTH) + ")", "NUMBER(2)");
    const wxArrayString sql = panel->GetSQLs();
    ASSERT_EQ(sql.size(), 1u);
    wxString once = sql[0];
    // Replace() returns how many times it found the name. A key row added beside the user's column
    // would bring the count to 3, and the server refuses a duplicate column.
    EXPECT_EQ(once.Replace("DEPTNO", ""), 2u) << "one column and the cluster's column list: " << sql[0];
    ASSERT_TRUE(panel->Compile()) << Log() << "\n" << sql[0];
    EXPECT_EQ(Rows(*Session(), "SELECT CLUSTER_NAME FROM USER_TABLES WHERE TABLE_NAME = 'W3_EMP'"), "W3_CLU");
    EXPECT_EQ(Rows(*Session(), "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'W3_EMP' "
                               "ORDER BY COLUMN_ID"),
              "DEPTNO;DNAME");
}

TEST_F(TableKindsTest, AClusterPickNeverTakesTheUsersColumnAway)
{
    Start("VZ_KIND_CLU3");
    for (const char* sql : {"CREATE CLUSTER W3_CLU (DEPTNO NUMBER(2))", "CREATE INDEX W3_CLU_IX ON CLUSTER W3_CLU",
                            "CREATE CLUSTER W4_CLU (DEPTNO NUMBER(2))", "CREATE INDEX W4_CLU_IX ON CLUSTER W4_CLU",
                            "CREATE CLUSTER ID_CLU (ID NUMBER(4))", "CREATE INDEX ID_CLU_IX ON CLUSTER ID_CLU"})
        Execute(*Session(), sql);
    kxTablePanel* panel = Open("W3_EMP", 1, 2);
    kxTableClusterPanel* page = panel->m_clusterPage;
    ASSERT_NE(page, nullptr);
    vzgrid::EzGrid* columns = panel->m_columnGrid;
    // The length 3 differs on purpose from the 2 in W3_CLU and W4_CLU, so the grid shows whose
    // definition is in force.
    AddColumn(panel, "DEPTNO", "NUMBER", "3");
    Edit(columns, 0, COL_DEFAULT, "10");
    Edit(columns, 0, COL_COMMENT, "home department");
    // Puts row 0 into one string: name, type, length, default, comment, then "key" or "plain" for
    // a locked or free name, and the number of rows.
    const auto row0 = [columns] {
        wxString all;
        for (int col : {COL_NAME, COL_TYPE, COL_LENGTH, COL_DEFAULT, COL_COMMENT})
            all += columns->GetCellValue(0, col) + "|";
        return all + (columns->IsReadOnly(0, COL_NAME) ? "key" : "plain") + "|" +
               wxString::Format("%d rows", columns->GetNumberRows());
    };

    // Adopted by one cluster, then by another of the same key: still the
    // user's column, default and comment kept.
    for (const char* cluster : {"W3_CLU", "W4_CLU"}) {
        page->m_cluster->SetValue(cluster);
        page->SelectCluster(cluster);
        // Only the length changes, from 3 to the cluster's 2. Still having one row shows that the
        // column was adopted and not doubled.
        EXPECT_EQ(row0(), "DEPTNO|NUMBER|2|10|home department|key|1 rows") << cluster;
    }
    // A cluster whose key does not name it: the column is the user's own
    // again, as typed, beside the new key row.
    page->m_cluster->SetValue("ID_CLU");
    page->SelectCluster("ID_CLU");
    // The typed length 3 has to survive two adoptions in a row. If picking W4_CLU had remembered
    // the 2 then shown in the grid, this row would come back with 2.
    EXPECT_EQ(row0(), "DEPTNO|NUMBER|3|10|home department|plain|2 rows");
    EXPECT_TRUE(columns->IsReadOnly(1, COL_NAME));
    ASSERT_TRUE(panel->Compile()) << Log();
    // ID has no default, and joining a null adds nothing in Oracle, so its entry ends with the
    // space after the name.
    EXPECT_EQ(Rows(*Session(), "SELECT COLUMN_NAME || ' ' || DATA_DEFAULT FROM USER_TAB_COLUMNS "
                               "WHERE TABLE_NAME = 'W3_EMP' ORDER BY COLUMN_ID"),
              "DEPTNO 10;ID ");
    EXPECT_EQ(Rows(*Session(), "SELECT COMMENTS FROM USER_COL_COMMENTS WHERE TABLE_NAME = 'W3_EMP' "
                               "AND COLUMN_NAME = 'DEPTNO'"),
              "home department");
}

TEST_F(TableKindsTest, ObjectTableTakesItsTypesAttributes)
{
    Start("VZ_KIND_OBJ");
    Execute(*Session(), "CREATE TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(30), CITY VARCHAR2(20))");
    kxTablePanel* panel = Open("ADDRESSES", 1, 0, 0, true);
    EXPECT_EQ(PageTitles(panel->Notebook()),
              (std::vector<wxString>{"Object", "Columns", "Addition Properties", "Comment"}));
    kxTableObjectPanel* page = panel->m_objectPage;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_owner->GetValue(), "VZ_KIND_OBJ");
    ASSERT_NE(page->m_type->FindString("ADDRESS_T"), wxNOT_FOUND);
    page->m_type->SetSelection(page->m_type->FindString("ADDRESS_T"));
    // Called directly, as setting the selection in code sends no event. The pump after it lets
    // pending events run before the column grid is read.
    page->PickType("ADDRESS_T");
    Pump(50);
    // The rows mirror the attributes STREET and CITY. They are read-only because an object table
    // takes its columns from the type.
    ASSERT_EQ(panel->m_columnGrid->GetNumberRows(), 2);
    EXPECT_EQ(panel->m_columnGrid->GetCellValue(1, COL_NAME), "CITY");
    EXPECT_EQ(panel->m_columnGrid->GetCellValue(1, COL_LENGTH), "20");
    EXPECT_TRUE(panel->m_columnGrid->IsReadOnly(1, COL_TYPE));
    Shot(panel, page, "table_object.png");

    const wxArrayString sql = panel->GetSQLs();
    ASSERT_EQ(sql.size(), 1u) << Log();
    // No column list is written although the grid shows two rows, since OF names the type that
    // supplies them. System-generated identifiers are what the page starts with.
    EXPECT_EQ(sql[0], "CREATE TABLE VZ_KIND_OBJ.ADDRESSES OF VZ_KIND_OBJ.ADDRESS_T\n"
                      "OBJECT IDENTIFIER IS SYSTEM GENERATED\n");
    ASSERT_TRUE(panel->Compile()) << Log() << "\n" << sql[0];
    page = panel->m_objectPage;
    EXPECT_EQ(page->m_type->GetValue(), "ADDRESS_T");
    // The type is fixed once the table exists, so a reopened page shows it locked.
    EXPECT_FALSE(page->m_type->IsEnabled());
    EXPECT_EQ(panel->m_columnGrid->GetNumberRows(), 2);
    EXPECT_EQ(Rows(*Session(), "SELECT TABLE_TYPE FROM USER_OBJECT_TABLES WHERE TABLE_NAME = 'ADDRESSES'"),
              "ADDRESS_T");
}

}  // namespace
