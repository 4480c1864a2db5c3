// Editing a worksheet result in its tab: the cell editors, the LOB editor
// behind a cell's "..." button, an ordered query, the write-back when the
// cursor leaves the row, and Commit, Count Rows and Rerun on the result's
// own session while another session is selected in the frame.
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <thread>

#include "browser/db_tree.h"
#include "connection_sandbox.h"
#include "core/command_table.h"
#include "core/date_text.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "objects/table_panel.h"
#include "plsql/run_window.h"
#include "sheet_frame.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"
#include "widgets/database_wait.h"
#include "widgets/image_editor.h"
#include "worksheet/cell_data_dialog.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/param_dialog.h"
#include "worksheet/result_cell_editors.h"
#include "worksheet/result_tab.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/table_filter_dialog.h"
#include "worksheet/value_viewers.h"

namespace {

using vz::test::Pump;

class OutputRecorder : public kxDbHost {
public:
    void AppendMessage(int kind, const wxString& text, const wxString&) override
    {
        if (kind == 0)
            errors.push_back(text);
    }
    wxString All() const
    {
        wxString all;
        for (const wxString& e : errors)
            all += e + "\n";
        return all;
    }
    std::vector<wxString> errors;
};

// Answers the cell text viewer: types a text and presses OK.
class ExpectViewer : public wxExpectModalBase<kxCellDataDialog, ExpectViewer> {
public:
    ExpectViewer(wxString* shown, const wxString& typed) : m_shown(shown), m_typed(typed) {}

protected:
    int OnInvoked(kxCellDataDialog* dialog) const override
    {
        *m_shown = dialog->GetTextCtrl()->GetValue();
        dialog->GetTextCtrl()->SetValue(m_typed);
        return wxID_OK;
    }

private:
    wxString* m_shown;
    wxString m_typed;
};

// Answers the LOB editor: notes whether it could change the value, lets
// `act` change it, and ends with `answer`.
class ExpectLobEditor : public wxExpectModalBase<ImageEditor, ExpectLobEditor> {
public:
    ExpectLobEditor(bool* editable, std::function<void(ImageEditor&)> act, int answer = wxID_OK)
        : m_editable(editable), m_act(std::move(act)), m_answer(answer)
    {
    }

protected:
    int OnInvoked(ImageEditor* editor) const override
    {
        *m_editable = editor->toolBar()->GetToolEnabled(ImageEditor::ID_LOAD) &&
                      editor->toolBar()->GetToolEnabled(ImageEditor::ID_CLEAR);
        if (m_act)
            m_act(*editor);
        return m_answer;
    }

private:
    bool* m_editable;
    std::function<void(ImageEditor&)> m_act;
    int m_answer;
};

// Answers the cell text viewer with Cancel, noting what it showed and
// whether its text could be changed.
class SeeViewer : public wxExpectModalBase<kxCellDataDialog, SeeViewer> {
public:
    SeeViewer(wxString* shown, bool* editable) : m_shown(shown), m_editable(editable) {}

protected:
    int OnInvoked(kxCellDataDialog* dialog) const override
    {
        *m_shown = dialog->GetTextCtrl()->GetValue();
        *m_editable = dialog->GetTextCtrl()->IsEditable();
        return wxID_CANCEL;
    }

private:
    wxString* m_shown;
    bool* m_editable;
};

class ResultEditTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("WS_EDIT_GUI", "pw");
        auto s = dbtest::Connect("WS_EDIT_GUI", "pw");
        for (const char* sql :
             {"create table emp (empno number(4) primary key, ename varchar2(10), "
              "sal number(7,2), big number(15))",
              "insert into emp select 7369 + level, 'E' || level, 1000 + level, null "
              "from dual connect by level <= 14",
              "create table docs (id number(4) primary key, body clob)",
              "create table stamps (id number(4) primary key, d date, ts timestamp)",
              "insert into stamps values (1, to_date('2001-02-03', 'yyyy-mm-dd'), "
              "to_timestamp('2001-02-03 04:05:06', 'yyyy-mm-dd hh24:mi:ss'))",
              "insert into docs values (1, 'first text')",
              "insert into docs values (2, 'second text')",
              "create sequence v_seq nocache",
              // Every kind of large value; a table holds one LONG or LONG RAW.
              "create table lobs (id number(4) primary key, c clob, n nclob, b blob, l long)",
              "insert into lobs values (1, 'clob text', 'nclob text', hextoraw('00FF10'), "
              "'long text')",
              "insert into lobs values (2, null, null, null, null)",
              "create table raws (id number(4) primary key, r long raw, w raw(8))",
              "insert into raws values (1, hextoraw('DEADBEEF00'), hextoraw('00AB'))",
              "insert into raws values (2, null, null)",
              // An object is no value a bind carries.
              "create type addr_t as object (street varchar2(20), zip number(5))",
              "create table objs (id number(4) primary key, a addr_t, w varchar2(5))",
              "insert into objs values (1, addr_t('Main St', 12345), 'x')",
              "insert into objs values (2, null, null)",
              "commit"})
            kxQuery(s.get(), wxString(sql));
    }

    void SetUp() override
    {
        frame = std::make_unique<wstest::SheetFrame>(config,
                                                     dbtest::Connect("WS_EDIT_GUI", "pw").release());
        RegisterResultGrid();
        sheet = frame->AddSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->SetEditable(true);
        watcher = dbtest::Connect("WS_EDIT_GUI", "pw");
        // Another session becomes the frame's current one: the result must
        // keep working on its own.
        selected = dbtest::Connect("WS_EDIT_GUI", "pw").release();  // the frame's now
        frame->frame->GetConnectionCombo()->Append(selected->GetDisplayName(), selected);
        frame->frame->GetConnectionCombo()->SetSelection(1);
        ASSERT_EQ(frame->frame->CurrentConnection(), selected);
        previousHost = &DbHost();
        SetDbHost(&output);
    }
    void TearDown() override
    {
        SetDbHost(previousHost == &output ? nullptr : previousHost);
        SetResultTabMaker(nullptr);
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }

    kxSqlGridPanel* Run(const wxString& text)
    {
        return dynamic_cast<kxSqlGridPanel*>(wstest::SheetFrame::RunToFirstResult(sheet, text));
    }

    // Types `text` into the cell's own editor, as a user would.
    void Type(kxDataGrid* grid, int row, int col, const wxString& text)
    {
        grid->SetGridCursor(row, col);
        grid->MakeCellVisible(row, col);
        grid->EnableCellEditControl(true);
        ASSERT_TRUE(grid->IsCellEditControlEnabled());
        vzgrid::wxGridCellEditor* editor = grid->GetCellEditor(row, col);
        auto* control = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        editor->DecRef();
        ASSERT_NE(control, nullptr);
        control->SetValue(text);
    }

    // Rows come in no set order (an ORDER BY would make the result read-only).
    static int RowOf(kxDataGrid* grid, int empno)
    {
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            if (grid->GetCellValue(r, 0) == wxString::Format("%d", empno))
                return r;
        ADD_FAILURE() << "no row " << empno;
        return 0;
    }

    // Every cell of the grid, row by row.
    static std::vector<wxString> Cells(kxDataGrid* grid)
    {
        std::vector<wxString> cells;
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            for (int c = 0; c < grid->GetNumberCols(); ++c)
                cells.push_back(grid->GetCellValue(r, c));
        return cells;
    }

    static wxToolBar* Tools(wxWindow* tab)
    {
        for (wxWindow* child : tab->GetChildren())
            if (auto* bar = dynamic_cast<wxToolBar*>(child))
                return bar;
        ADD_FAILURE() << "no tool bar";
        return nullptr;
    }

    // Whether another session can lock the rows of emp that match at once.
    bool FreeToLock(const wxString& where)
    {
        try {
            kxQuery q(watcher.get(), "select empno from emp where " + where + " for update nowait");
            q.eof();
        } catch (const kxConnection::exception& e) {
            ADD_FAILURE() << wxString(e);
            watcher->rollback();
            return false;
        }
        watcher->rollback();
        return true;
    }

    wxString Seen(const wxString& sql)
    {
        kxQuery q(watcher.get(), sql);
        if (q.eof())
            return "<no row>";
        return wxString(q.readValue());
    }

    // The values of a stored row after its key, as another session reads
    // them: text, bytes as hex, "<null>" for NULL; empty for no such row.
    std::vector<wxString> StoredRow(const wxString& table, int id)
    {
        std::vector<wxString> values;
        kxQuery q(watcher.get(), wxString::Format("select * from %s where id = %d", table, id));
        if (q.eof())
            return values;
        delete q.readValue1();
        for (int c = 1; c < q.columns(); ++c) {
            std::unique_ptr<kxWValue> v(q.readValue1());
            values.push_back(!v || v->kind() == WV_NULL ? wxString("<null>") : wxString(*v));
        }
        return values;
    }

    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    std::unique_ptr<kxConnection> watcher;
    kxConnection* selected = nullptr;
    kxSqlWindow* sheet = nullptr;
    kxDbHost* previousHost = nullptr;
    OutputRecorder output;
};

TEST_F(ResultEditTest, AnEditWrittenOnLeavingTheRowIsSeenAfterCommitOnTheResultTab)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    ASSERT_EQ(grid->GetNumberRows(), 14);
    ASSERT_EQ(grid->GetNumberCols(), 4);
    EXPECT_TRUE(tab->IsResultEditable());
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(5), "Updateble");

    const int first = RowOf(grid, 7370);
    const int second = RowOf(grid, 7371);
    Type(grid, first, 2, "2975.25");
    grid->SetGridCursor(second, 2);
    Pump(50);
    EXPECT_EQ(grid->GetGridCursorRow(), second);
    EXPECT_FALSE(grid->getDataGridTable()->isDirty()) << output.All().utf8_str().data();
    EXPECT_EQ(grid->GetCellValue(first, 2), "2975.25");
    EXPECT_EQ(Seen("select sal from emp where empno = 7370"), "1001");

    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select sal from emp where empno = 7370"), "2975.25");
    EXPECT_EQ(grid->CountRows(), 14);

    // A 64-bit value through the number editor, then NULL by emptying it.
    Type(grid, second, 3, "12345678901234");
    grid->SetGridCursor(first, 3);
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select big from emp where empno = 7371"), "12345678901234");
    Type(grid, second, 3, "");
    grid->SetGridCursor(first, 3);
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select count(*) from emp where empno = 7371 and big is null"), "1");
    EXPECT_TRUE(output.errors.empty()) << output.All();

    tab->Rerun();
    Pump(200);
    ASSERT_NE(tab->GetGrid(), nullptr);
    EXPECT_EQ(tab->GetGrid()->GetCellValue(RowOf(tab->GetGrid(), 7370), 2), "2975.25");
    EXPECT_TRUE(tab->IsResultEditable());
}

TEST_F(ResultEditTest, ARowLockedElsewhereReportsOra00054AndKeepsTheCell)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    kxQuery(watcher.get(), wxString("update emp set sal = sal where empno = 7372"));

    const int row = RowOf(grid, 7372);
    const wxString before = grid->GetCellValue(row, 2);
    Type(grid, row, 2, "1");
    if (row + 1 < grid->GetNumberRows())
        grid->MoveCursorDown(false);
    else
        grid->MoveCursorUp(false);
    Pump(50);
    EXPECT_TRUE(output.All().Contains("ORA-00054")) << output.All();
    EXPECT_EQ(grid->GetCellValue(row, 2), before);
    EXPECT_FALSE(grid->getDataGridTable()->isDirty());

    // A value handed back from the text viewer does not go with it: the
    // reason is said and the viewer offers the text again.
    wxString shown, again;
    bool editable = false;
    wxTEST_DIALOG(grid->ShowCellText(row, 2), ExpectViewer(&shown, "2"),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("not stored"),
                  SeeViewer(&again, &editable));
    EXPECT_EQ(again, "2");
    EXPECT_TRUE(editable);
    EXPECT_EQ(grid->GetCellValue(row, 2), before);
    EXPECT_FALSE(grid->getDataGridTable()->isDirty());
    watcher->rollback();
}

// A new row whose key another session has inserted and not yet committed
// waits for that session: the window goes on meanwhile, and Cancel in the
// box ends the wait with ORA-01013, nothing stored and the typed row kept.
TEST_F(ResultEditTest, ARowWriteWaitingForAnotherSessionKeepsTheWindowAndCanBeCancelled)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    const int rows = grid->GetNumberRows();
    kxQuery(watcher.get(), wxString("insert into emp (empno, ename) values (7000, 'THEIRS')"));

    grid->SetGridCursor(0, 0);
    ASSERT_TRUE(tab->InsertRecord());
    Type(grid, 0, 0, "7000");
    Type(grid, 0, 1, "MINE");
    const int savedDelay = database_wait::Delay();
    database_wait::SetDelay(400);
    int ticks = 0;
    int boxes = 0;
    wxWindow* pressed = nullptr;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        wxWindow* box = database_wait::ShownBox();
        if (!box || box == pressed)
            return;
        pressed = box;
        ++boxes;
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(box);
        box->GetEventHandler()->AddPendingEvent(click);
    });
    timer.Start(20);
    // Leaving the row writes it.
    grid->SetGridCursor(3, 1);
    Pump(50);
    timer.Stop();
    database_wait::SetDelay(savedDelay);

    EXPECT_EQ(boxes, 1);
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(output.All().Contains("ORA-01013")) << output.All();
    kxDataGridTable* table = grid->getDataGridTable();
    EXPECT_TRUE(table->isNew());
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
    EXPECT_EQ(grid->GetCellValue(0, 1), "MINE");
    watcher->rollback();
    EXPECT_EQ(Seen("select count(*) from emp where empno = 7000"), "0");
    // The session goes on: the same row is written once the key is free.
    output.errors.clear();
    grid->SetGridCursor(3, 1);
    Pump(50);
    EXPECT_FALSE(table->isNew()) << output.All();
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select ename from emp where empno = 7000"), "MINE");
    EXPECT_EQ(grid->GetNumberRows(), rows + 1);
    kxQuery(watcher.get(), wxString("delete from emp where empno = 7000"));
    watcher->commit();
}

TEST_F(ResultEditTest, ARowDeletedElsewhereKeepsTheEditedValuesAndTheCursor)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    kxQuery(watcher.get(), wxString("delete from emp where empno = 7383"));
    watcher->commit();

    const int row = RowOf(grid, 7383);
    Type(grid, row, 2, "77");
    if (row > 0)
        grid->MoveCursorUp(false);
    else
        grid->MoveCursorDown(false);
    Pump(50);
    EXPECT_EQ(grid->GetGridCursorRow(), row);
    EXPECT_EQ(grid->GetCellValue(row, 2), "77");
    EXPECT_TRUE(grid->getDataGridTable()->isDirty());
    EXPECT_TRUE(output.All().Contains("nothing is saved")) << output.All();
    EXPECT_FALSE(tab->Commit());
    tab->UndoEdit();
    EXPECT_EQ(grid->GetCellValue(row, 2), "1014");
}

TEST_F(ResultEditTest, TheTextViewerEditsThroughTheTableAndEscapeUndoes)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    const int row = RowOf(grid, 7375);
    wxString shown;
    wxTEST_DIALOG(grid->ShowCellText(row, 1), ExpectViewer(&shown, "LONGER NAME"));
    EXPECT_EQ(shown, "E6");
    EXPECT_EQ(grid->GetCellValue(row, 1), "LONGER NAME");
    EXPECT_TRUE(grid->getDataGridTable()->isDirty());

    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    grid->GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(grid->getDataGridTable()->isDirty());
    EXPECT_EQ(grid->GetCellValue(row, 1), "E6");
    EXPECT_TRUE(tab->Commit());
    EXPECT_EQ(Seen("select ename from emp where empno = 7375"), "E6");

    // Copy data: the selected cells as tab-separated lines, else the cursor cell.
    grid->SelectBlock(row, 0, row, 1);
    EXPECT_EQ(grid->SelectionText(), "7375\tE6\n");
    grid->ClearSelection();
    grid->SetGridCursor(row, 1);
    EXPECT_EQ(grid->SelectionText(), "E6");
}

TEST_F(ResultEditTest, AClobIsEditedThroughItsButtonAndCommitted)
{
    kxSqlGridPanel* tab = Run("select * from docs;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    ASSERT_TRUE(tab->IsResultEditable());
    const int row = RowOf(grid, 1), other = RowOf(grid, 2);
    vz::test::TempDir files;
    const wxString loaded = wxString::FromUTF8(files.file("body.txt"));
    {
        wxFFile out(loaded, "wb");
        out.Write(wxString::FromUTF8("loaded from a file: \xc3\xa9t\xc3\xa9"), wxConvUTF8);
    }
    const auto press = [&](int r) {
        grid->SetGridCursor(r, 1);
        wxCommandEvent click(wxEVT_FRDG_COMBO_CLICKED, grid->GetId());
        grid->GetEventHandler()->ProcessEvent(click);
    };
    const struct {
        const char* what;
        std::function<void(ImageEditor&)> act;
        int answer;
        const char* stored;  // what the server has after Commit; null for NULL
    } cases[] = {
        {"typed text", [](ImageEditor& e) { e.textPage()->SetText("typed into the editor"); }, wxID_OK,
         "typed into the editor"},
        // OK without a change keeps the value; Cancel drops a change.
        {"nothing", nullptr, wxID_OK, "typed into the editor"},
        {"cancelled", [](ImageEditor& e) { e.textPage()->SetText("dropped"); }, wxID_CANCEL,
         "typed into the editor"},
        {"a loaded file", [&](ImageEditor& e) { e.LoadFromFile(loaded); }, wxID_OK,
         "loaded from a file: \xc3\xa9t\xc3\xa9"},
        {"cleared", [](ImageEditor& e) { e.ClearValue(); }, wxID_OK, nullptr},
    };
    for (const auto& c : cases) {
        bool editable = false;
        wxTEST_DIALOG(press(row), ExpectLobEditor(&editable, c.act, c.answer));
        EXPECT_TRUE(editable) << c.what;
        grid->SetGridCursor(other, 0);
        Pump(50);
        EXPECT_FALSE(grid->getDataGridTable()->isDirty()) << c.what << " " << output.All();
        ASSERT_TRUE(tab->Commit()) << output.All();
        if (c.stored) {
            EXPECT_EQ(Seen("select dbms_lob.substr(body, 200, 1) from docs where id = 1"), wxString::FromUTF8(c.stored)) << c.what;
        } else {
            EXPECT_EQ(Seen("select count(*) from docs where id = 1 and body is null"), "1") << c.what;
        }
    }
    EXPECT_EQ(Seen("select dbms_lob.substr(body, 200, 1) from docs where id = 2"), "second text");
    EXPECT_TRUE(output.errors.empty()) << output.All();

    // Before the row is written, the editor opens on the edited text.
    bool editable = false;
    wxString seen;
    wxTEST_DIALOG(press(row), ExpectLobEditor(&editable, [](ImageEditor& e) { e.textPage()->SetText("again"); }));
    wxTEST_DIALOG(press(row), ExpectLobEditor(
                                  &editable, [&seen](ImageEditor& e) { seen = e.textPage()->GetText(); },
                                  wxID_CANCEL));
    EXPECT_EQ(seen, "again");
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    grid->GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(grid->getDataGridTable()->isDirty());

    // A double click only shows the value.
    editable = true;
    wxTEST_DIALOG(ShowCellValue(*grid, other, 1), ExpectLobEditor(&editable, nullptr));
    EXPECT_FALSE(editable);
}

// Duplicate copies every large or object value of the row (NULL too) as
// the database holds it:
// the copy, given a new key, is written when the cursor leaves it, commits,
// and holds what its source holds; the cursor goes on moving. A new row
// takes its large values through the LOB editor the same way.
TEST_F(ResultEditTest, EveryKindOfLargeValueIsCopiedByDuplicateAndInsertedByANewRow)
{
    const struct {
        const char* table;
        int source, copy;
    } copies[] = {{"lobs", 1, 11}, {"lobs", 2, 12}, {"raws", 1, 11}, {"raws", 2, 12},
                  {"objs", 1, 11}, {"objs", 2, 12}};
    for (const auto& c : copies) {
        const std::string what = wxString::Format("%s %d", c.table, c.source).ToStdString();
        kxSqlGridPanel* tab = Run(wxString::Format("select * from %s;\n", c.table));
        ASSERT_NE(tab, nullptr) << what;
        kxDataGrid* grid = tab->GetGrid();
        Pump(200);
        ASSERT_TRUE(tab->IsResultEditable()) << what;
        const int row = RowOf(grid, c.source);
        grid->SetGridCursor(row, 0);
        ASSERT_TRUE(tab->DuplicateRecord()) << what;
        Type(grid, row, 0, wxString::Format("%d", c.copy));
        grid->MoveCursorDown(false);
        Pump(50);
        EXPECT_EQ(grid->GetGridCursorRow(), row + 1) << what << " " << output.All();
        EXPECT_FALSE(grid->getDataGridTable()->isDirty()) << what;
        ASSERT_TRUE(tab->Commit()) << what << " " << output.All();
        const std::vector<wxString> source = StoredRow(c.table, c.source);
        ASSERT_FALSE(source.empty()) << what;
        EXPECT_EQ(StoredRow(c.table, c.copy), source) << what;
    }
    EXPECT_EQ(StoredRow("lobs", 11), (std::vector<wxString>{"clob text", "nclob text", "00FF10", "long text"}));
    EXPECT_EQ(StoredRow("raws", 11), (std::vector<wxString>{"DEADBEEF00", "00AB"}));
    EXPECT_EQ(Seen("select o.a.street || ' ' || o.a.zip from objs o where id = 11"), "Main St 12345");
    EXPECT_EQ(Seen("select count(*) from objs o where id = 12 and o.a is null"), "1");
    EXPECT_TRUE(output.errors.empty()) << output.All();

    kxSqlGridPanel* tab = Run("select * from lobs;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    ASSERT_TRUE(tab->InsertRecord());
    const int row = grid->GetGridCursorRow();
    Type(grid, row, 0, "21");
    vz::test::TempDir files;
    const wxString loaded = wxString::FromUTF8(files.file("bytes.bin"));
    {
        wxFFile out(loaded, "wb");
        out.Write("\x01\x02\xff", 3);
    }
    const wxString typed = wxString::FromUTF8("typed \xc3\xa9t\xc3\xa9");
    for (int col : {1, 2, 3, 4}) {
        grid->SetGridCursor(row, col);
        bool editable = false;
        wxCommandEvent click(wxEVT_FRDG_COMBO_CLICKED, grid->GetId());
        wxTEST_DIALOG(grid->GetEventHandler()->ProcessEvent(click),
                      ExpectLobEditor(&editable, [&](ImageEditor& e) {
                          if (col == 3)
                              e.LoadFromFile(loaded);
                          else
                              e.textPage()->SetText(typed);
                      }));
        EXPECT_TRUE(editable) << col;
    }
    grid->MoveCursorDown(false);
    Pump(50);
    EXPECT_FALSE(grid->getDataGridTable()->isDirty()) << output.All();
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(StoredRow("lobs", 21), (std::vector<wxString>{typed, typed, "0102FF", typed}));
    EXPECT_TRUE(output.errors.empty()) << output.All();
}

// A copy takes its object values from its source row as it is written: a
// source another session deleted meanwhile refuses the write, never gives
// NULLs in their place.
TEST_F(ResultEditTest, ACopyWhoseSourceWasDeletedElsewhereIsNotWrittenWithoutItsObject)
{
    kxSqlGridPanel* tab = Run("select * from objs;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    const int row = RowOf(grid, 1);
    grid->SetGridCursor(row, 0);
    ASSERT_TRUE(tab->DuplicateRecord());
    Type(grid, row, 0, "31");
    kxQuery(watcher.get(), wxString("delete from objs where id = 1"));
    watcher->commit();
    grid->MoveCursorDown(false);
    Pump(50);
    EXPECT_TRUE(grid->getDataGridTable()->isDirty());
    EXPECT_TRUE(output.All().Contains("no longer in the database")) << output.All();
    EXPECT_TRUE(StoredRow("objs", 31).empty());
    tab->UndoEdit();
    kxQuery(watcher.get(), wxString("insert into objs values (1, addr_t('Main St', 12345), 'x')"));
    watcher->commit();
}

// Text is no value of a BLOB or a LONG RAW: the LOB editor's Text page and
// the cell's own editor take no typing (their values change by Load and
// Clear), and text handed to the table on any other road is refused with a
// word. The database keeps the bytes.
TEST_F(ResultEditTest, NoRoadTakesTextForBytesAndNoneDropsItWithoutAWord)
{
    const struct {
        const char* table;
        int col;
        const char* stored;
    } cells[] = {{"lobs", 3, "00FF10"}, {"raws", 1, "DEADBEEF00"}};
    for (const auto& c : cells) {
        const std::string what = c.table;
        kxSqlGridPanel* tab = Run(wxString::Format("select * from %s;\n", c.table));
        ASSERT_NE(tab, nullptr) << what;
        kxDataGrid* grid = tab->GetGrid();
        Pump(200);
        ASSERT_TRUE(tab->IsResultEditable()) << what;
        kxDataGridTable* table = grid->getDataGridTable();
        const int row = RowOf(grid, 1);
        grid->SetGridCursor(row, c.col);
        bool editable = false, changed = true;
        wxString before, after;
        wxCommandEvent click(wxEVT_FRDG_COMBO_CLICKED, grid->GetId());
        wxTEST_DIALOG(grid->GetEventHandler()->ProcessEvent(click),
                      ExpectLobEditor(&editable, [&](ImageEditor& e) {
                          before = e.textPage()->GetText();
                          e.textPage()->SetText("typed");
                          after = e.textPage()->GetText();
                          changed = e.IsChanged();
                      }));
        EXPECT_TRUE(editable) << what;
        EXPECT_EQ(after, before) << what;
        EXPECT_FALSE(changed) << what;
        EXPECT_FALSE(table->isDirty()) << what;

        grid->EnableCellEditControl(true);
        ASSERT_TRUE(grid->IsCellEditControlEnabled()) << what;
        vzgrid::wxGridCellEditor* editor = grid->GetCellEditor(row, c.col);
        auto* combo = dynamic_cast<wxComboCtrl*>(editor->GetControl());
        editor->DecRef();
        ASSERT_NE(combo, nullptr) << what;
        EXPECT_EQ(combo->GetTextCtrl(), nullptr) << what;
        grid->EnableCellEditControl(false);

        output.errors.clear();
        table->SetValue(row, c.col, "typed");
        EXPECT_FALSE(table->lastChangeTaken()) << what;
        table->SetValueAsKxWValue(row, c.col, kxWValue(wxString("typed")));
        EXPECT_FALSE(table->lastChangeTaken()) << what;
        EXPECT_EQ(output.errors.size(), 2u) << output.All();
        EXPECT_TRUE(output.All().Contains("holds bytes, not text")) << output.All();
        EXPECT_FALSE(table->isDirty()) << what;
        ASSERT_TRUE(tab->Commit()) << output.All();
        EXPECT_EQ(StoredRow(c.table, 1).at(c.col - 1), c.stored) << what;
        output.errors.clear();
    }
}

TEST_F(ResultEditTest, AnOrderedQueryIsUpdatableAndItsEditsCommit)
{
    kxSqlGridPanel* tab = Run("select * from emp order by ename;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    EXPECT_TRUE(tab->IsResultEditable());
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(5), "Updateble");
    EXPECT_EQ(grid->GetCellValue(0, 1), "E1");
    const int row = RowOf(grid, 7379);
    ASSERT_EQ(grid->GetCellValue(row, 1), "E10");
    Type(grid, row, 2, "1234.5");
    grid->SetGridCursor(row == 0 ? 1 : 0, 2);
    Pump(50);
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select sal from emp where ename = 'E10'"), "1234.5");
    EXPECT_TRUE(output.errors.empty()) << output.All();
}

TEST_F(ResultEditTest, RollbackShowsWhatTheSessionHoldsWithTheCursorStillOnItsRow)
{
    kxSqlGridPanel* tab = Run("select * from emp order by empno;\n");
    ASSERT_NE(tab, nullptr);
    Pump(200);
    wxToolBar* tools = Tools(tab);
    kxDataGrid* grid = tab->GetGrid();
    kxQuery* query = tab->GetQuery();
    const std::vector<wxString> fetched = Cells(grid);
    const int rows = grid->GetNumberRows();
    ASSERT_GT(rows, 10);

    // One row changed twice, one deleted and one inserted above the
    // cursor's, all written back; the cursor row is then being typed into.
    Type(grid, RowOf(grid, 7372), 1, "CHANGED");
    grid->SetGridCursor(RowOf(grid, 7374), 1);
    Type(grid, RowOf(grid, 7372), 1, "AGAIN");
    grid->SetGridCursor(RowOf(grid, 7371), 1);
    ASSERT_TRUE(tab->DeleteRecord()) << output.All();
    grid->SetGridCursor(0, 0);
    ASSERT_TRUE(tab->InsertRecord());
    Type(grid, 0, 0, "7000");
    Type(grid, 0, 1, "NEW");
    grid->SetGridCursor(RowOf(grid, 7373), 2);
    Pump(50);
    ASSERT_EQ(grid->GetNumberRows(), rows);
    ASSERT_FALSE(grid->getDataGridTable()->isNew()) << output.All();
    Type(grid, RowOf(grid, 7373), 2, "5");
    ASSERT_TRUE(tools->GetToolEnabled(kxSqlGridPanel::ID_UNDO));

    // A rollback the busy session refuses leaves the screen as it was.
    {
        kxBusyGuard busy(*query->GetConnection());
        ASSERT_EQ(busy.Take(), wxSEMA_NO_ERROR);
        EXPECT_FALSE(tab->Rollback());
    }
    EXPECT_EQ(grid->GetCellValue(RowOf(grid, 7372), 1), "AGAIN");
    EXPECT_EQ(grid->GetCellValue(0, 1), "NEW");
    EXPECT_TRUE(tools->GetToolEnabled(kxSqlGridPanel::ID_UNDO));

    output.errors.clear();
    ASSERT_TRUE(tab->Rollback()) << output.All();
    // The same rows, not read again: every cell as fetched.
    EXPECT_EQ(tab->GetGrid(), grid);
    EXPECT_EQ(tab->GetQuery(), query);
    EXPECT_EQ(Cells(grid), fetched);
    EXPECT_EQ(grid->GetCellValue(grid->GetGridCursorRow(), 0), "7373");
    EXPECT_EQ(grid->GetGridCursorCol(), 2);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_FALSE(grid->getDataGridTable()->isDirty());
    EXPECT_FALSE(tools->GetToolEnabled(kxSqlGridPanel::ID_UNDO));
    EXPECT_EQ(Seen("select ename from emp where empno = 7372"), "E3");
    // Nothing was locked again: another session takes the rows at once.
    EXPECT_TRUE(FreeToLock("1 = 1"));
    EXPECT_TRUE(output.errors.empty()) << output.All();

    // The row restored is written as any other.
    Type(grid, RowOf(grid, 7371), 1, "BACK");
    grid->SetGridCursor(0, 0);
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select ename from emp where empno = 7371"), "BACK");
    Type(grid, RowOf(grid, 7371), 1, "E2");
    grid->SetGridCursor(0, 0);
    ASSERT_TRUE(tab->Commit()) << output.All();
}

// The rows stay where the session waits for nothing: another session's
// update waiting on them goes through at once and finds them free after.
TEST_F(ResultEditTest, RollbackOfAForUpdateResultLeavesItsRowsFree)
{
    kxSqlGridPanel* tab = Run("select * from emp where empno < 7375 for update;\n");
    ASSERT_NE(tab, nullptr);
    Pump(200);
    kxDataGrid* grid = tab->GetGrid();
    const std::vector<wxString> fetched = Cells(grid);
    ASSERT_EQ(grid->GetNumberRows(), 5);

    std::atomic<bool> updated{false};
    std::unique_ptr<kxConnection> other = dbtest::Connect("WS_EDIT_GUI", "pw");
    std::thread waiting([&] {
        kxQuery(other.get(), wxString("update emp set sal = sal where empno < 7375"));
        updated = true;
        // Long enough for a query run again to wait for this transaction.
        wxMilliSleep(1500);
        other->rollback();
    });
    wxMilliSleep(300);
    ASSERT_FALSE(updated);

    wxStopWatch watch;
    const bool rolledBack = tab->Rollback();
    const long took = watch.Time();
    while (!updated && watch.Time() < 5000)
        wxMilliSleep(10);
    waiting.join();
    EXPECT_TRUE(rolledBack) << output.All();
    EXPECT_TRUE(updated);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(Cells(grid), fetched);
    EXPECT_TRUE(FreeToLock("empno < 7375"));
}

// A result the grid wrote nothing to stays as it is: the query is not run
// again, so neither its bind values nor a sequence matter.
TEST_F(ResultEditTest, RollbackLeavesAResultThatWroteNothingAsItIsAndRerunKeepsItsBinds)
{
    class EnterEmpno : public wxExpectModalBase<kxParamGet, EnterEmpno> {
    protected:
        int OnInvoked(kxParamGet* dialog) const override
        {
            dialog->GetGrid()->SetPropertyValue("D", wxString("7372"));
            return wxID_OK;
        }
    };
    kxSqlGridPanel* numbered = Run("select v_seq.nextval from dual;\n");
    ASSERT_NE(numbered, nullptr);
    Pump(100);
    const wxString number = numbered->GetGrid()->GetCellValue(0, 0);
    ASSERT_TRUE(numbered->Rollback()) << output.All();
    EXPECT_EQ(numbered->GetGrid()->GetCellValue(0, 0), number);
    EXPECT_EQ(Seen("select v_seq.nextval from dual"), wxString::Format("%ld", wxAtol(number) + 1));

    sheet->GetToolBar()->ToggleTool(kxSqlWindow::ID_SCAN_DEFINES, true);
    sheet->GetEditor()->SetText("select * from emp where empno = :d");
    wxCommandEvent run(wxEVT_MENU, kxSqlWindow::ID_RUN);
    wxTEST_DIALOG(sheet->ProcessWindowEvent(run), EnterEmpno());
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    sheet->GetToolBar()->ToggleTool(kxSqlWindow::ID_SCAN_DEFINES, false);
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    auto* tab = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
    ASSERT_NE(tab, nullptr);
    Pump(100);
    ASSERT_EQ(tab->GetGrid()->GetNumberRows(), 1);
    const bool editable = tab->IsResultEditable();
    ASSERT_TRUE(tab->Rollback()) << output.All();
    ASSERT_NE(tab->GetGrid(), nullptr);
    EXPECT_EQ(tab->GetGrid()->GetNumberRows(), 1);
    EXPECT_EQ(tab->GetGrid()->GetCellValue(0, 1), "E3");

    // Rerun, by its tool and by F5 in the grid, with the value of the run.
    const std::function<void()> reruns[] = {
        [&] { tab->Rerun(); },
        [&] {
            wxWindow* cells = tab->GetGrid()->GetGridWindow();
            wxKeyEvent f5(wxEVT_CHAR_HOOK);
            f5.m_keyCode = WXK_F5;
            f5.SetEventObject(cells);
            f5.ResumePropagation(wxEVENT_PROPAGATE_MAX);
            cells->HandleWindowEvent(f5);
        },
    };
    int n = 0;
    for (const auto& rerun : reruns) {
        const wxString name = wxString::Format("FRESH%d", ++n);
        kxQuery(watcher.get(), "update emp set ename = '" + name + "' where empno = 7372");
        watcher->commit();
        rerun();
        Pump(100);
        ASSERT_NE(tab->GetGrid(), nullptr) << n << " " << output.All();
        EXPECT_EQ(tab->GetGrid()->GetNumberRows(), 1) << n << " " << output.All();
        EXPECT_EQ(tab->GetGrid()->GetCellValue(0, 1), name) << n;
        EXPECT_EQ(tab->IsResultEditable(), editable) << n;
    }
    EXPECT_TRUE(output.errors.empty()) << output.All();
    kxQuery(watcher.get(), wxString("update emp set ename = 'E3' where empno = 7372"));
    watcher->commit();
}

// A rollback is the session's: every result tab of it shows its written
// rows as before, however it was rolled back; a commit ends what they keep.
TEST_F(ResultEditTest, EveryResultTabOfTheSessionHearsItsRollbackAndCommit)
{
    kxSqlGridPanel* emps = Run("select * from emp order by empno;\nselect * from docs order by id;\n");
    ASSERT_NE(emps, nullptr);
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 2u);
    auto* docs = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(1));
    ASSERT_NE(docs, nullptr);
    Pump(200);
    kxSqlWindow* other = frame->AddSheet();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetConnection(), sheet->GetConnection());
    const std::vector<wxString> empsFetched = Cells(emps->GetGrid());
    const std::vector<wxString> docsFetched = Cells(docs->GetGrid());

    const auto write = [&](const wxString& name) {
        Type(emps->GetGrid(), RowOf(emps->GetGrid(), 7373), 1, name);
        emps->GetGrid()->SetGridCursor(0, 0);
        Type(docs->GetGrid(), 0, 0, "9");
        docs->GetGrid()->SetGridCursor(1, 0);
        Pump(50);
        ASSERT_FALSE(emps->GetGrid()->getDataGridTable()->isDirty()) << output.All();
        ASSERT_FALSE(docs->GetGrid()->getDataGridTable()->isDirty()) << output.All();
        ASSERT_EQ(docs->GetGrid()->GetCellValue(0, 0), "9");
    };
    const auto runIn = [](kxSqlWindow* sheet, const wxString& text) {
        sheet->GetEditor()->SetText(text);
        sheet->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
        Pump(50);
    };

    write("ROLLED");
    runIn(other, "rollback;\n");
    EXPECT_EQ(Cells(emps->GetGrid()), empsFetched);
    EXPECT_EQ(Cells(docs->GetGrid()), docsFetched);

    // Committed, the rows stay as written through a later rollback.
    write("KEPT");
    runIn(other, "commit;\n");
    const std::vector<wxString> empsWritten = Cells(emps->GetGrid());
    const std::vector<wxString> docsWritten = Cells(docs->GetGrid());
    EXPECT_NE(empsWritten, empsFetched);
    runIn(other, "rollback;\n");
    EXPECT_EQ(Cells(emps->GetGrid()), empsWritten);
    EXPECT_EQ(Cells(docs->GetGrid()), docsWritten);
    EXPECT_EQ(Seen("select ename from emp where empno = 7373"), "KEPT");
    EXPECT_TRUE(output.errors.empty()) << output.All();

    kxQuery(watcher.get(), wxString("update emp set ename = 'E4' where empno = 7373"));
    kxQuery(watcher.get(), wxString("update docs set id = 1 where id = 9"));
    watcher->commit();
}

// Whatever ends the session's transaction, a result tab then shows, for the
// rows it wrote, what the database holds, and its Rollback after keeps
// showing it: a DDL statement that fails (committed first), the schema
// tree's drop and compile, a block that commits or rolls back, the run
// window's commit choice, a rerun of the query, a rollback to a savepoint.
// No query is run again on the way: a sequence's tab keeps its number.
TEST_F(ResultEditTest, EveryEndOfTheTransactionLeavesTheTabShowingWhatTheDatabaseHolds)
{
    for (const char* sql :
         {"create table scratch (n number)",
          "create or replace package pk as procedure p; end;",
          "create or replace package body pk as procedure p is begin null; end; end;",
          "create or replace procedure noop is begin null; end;",
          "create or replace procedure p_cm is begin commit; end;",
          "create or replace procedure p_rb is begin rollback; end;",
          "create or replace procedure p_out(s in varchar2, n out number) is begin n := 7; end;"}) {
        std::vector<kxWValue> none;
        watcher->execute(sql, none);
    }
    kxSqlGridPanel* tab = Run("select * from emp;\nselect v_seq.nextval n from dual;\n");
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 2u);
    auto* numbered = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(1));
    ASSERT_NE(numbered, nullptr);
    Pump(200);
    const wxString number = numbered->GetGrid()->GetCellValue(0, 0);
    kxConnection* session = sheet->GetConnection();
    // The run window runs on the frame's session.
    frame->frame->GetConnectionCombo()->SetSelection(0);
    SetObjectsFrame(frame->frame);
    kxDbTree* tree = new kxDbTree(session, frame->frame, wxID_ANY, wxDefaultPosition,
                                  wxSize(200, 200), wxTR_HAS_BUTTONS);
    vz::test::ModalAnswers answers;

    // Another worksheet of the session: a run replaces its own result tabs.
    kxSqlWindow* other = frame->AddSheet();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetConnection(), session);
    const auto runIn = [&](const wxString& text) {
        other->GetEditor()->SetText(text);
        other->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(other));
        Pump(50);
    };
    const auto object = [](const char* name, COMMOM::ObjectType type) {
        COMMOM::kxObjectInfo info;
        info.owner = "WS_EDIT_GUI";
        info.name = name;
        info.type = type;
        return info;
    };
    // The run reports as it would with nothing written before it.
    const auto runWindow = [&](int choice, const char* unit) {
        auto* run = new kxPLSQLrun(frame->tab, -1, object(unit, COMMOM::OT_PROCEDURE));
        frame->tab->AddNewEditor(run);
        Pump(50);
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(session->GetDisplayName()));
        const size_t before = log ? log->GetLines().size() : 0;
        run->GetCommitChoice()->SetSelection(choice);
        run->RunNormal();
        Pump(50);
        log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(session->GetDisplayName()));
        ASSERT_NE(log, nullptr);
        const wxArrayString lines = log->GetLines();
        for (size_t k = before; k < lines.size(); ++k)
            EXPECT_FALSE(lines[k].Contains("ORA-")) << unit << ": " << lines[k];
    };
    // The row as the tab's own session reads it now, and as the tab shows it.
    const auto held = [&](int empno) {
        kxQuery q(session, wxString::Format("select ename, sal from emp where empno = %d", empno));
        if (q.eof())
            return wxString("<no row>");
        const wxString name = wxString(q.readValue());
        return name + " " + wxString(q.readValue());
    };
    const auto shown = [&](int empno) {
        kxDataGrid* grid = tab->GetGrid();
        return grid->GetCellValue(RowOf(grid, empno), 1) + " " +
               grid->GetCellValue(RowOf(grid, empno), 2);
    };
    // After the first road the frame gives its sessions' notebook about a
    // third less height (a pane opens below it), which at the frame's
    // first size leaves the result grid no height for a single row, and a
    // cell out of sight opens no editor: room for the rows, as a user makes it.
    frame->frame->SetSize(wxSize(1100, 1150));
    const auto write = [&](int empno, int col, const wxString& value) {
        // The tab's worksheet in front again: a hidden cell opens no editor.
        for (size_t i = 0; i < frame->tab->GetPageCount(); ++i)
            if (frame->tab->GetPage(i) == sheet)
                frame->tab->SetSelection(i);
        Pump(20);
        sheet->GetOuterSplitter()->SetSashPosition(
            sheet->GetOuterSplitter()->GetMinimumPaneSize());
        Pump(20);
        kxDataGrid* grid = tab->GetGrid();
        Type(grid, RowOf(grid, empno), col, value);
        grid->SetGridCursor(RowOf(grid, empno == 7371 ? 7372 : 7371), 0);
        Pump(20);
        ASSERT_FALSE(grid->getDataGridTable()->isDirty()) << output.All();
    };

    const struct {
        const char* road;
        std::function<void()> before;  // ahead of the write
        std::function<void()> end;
        bool thenRollback;  // the tab's Rollback after the road
        bool kept;          // the write stays
    } roads[] = {
        {"failing DDL", nullptr, [&] { runIn("drop table nosuch;\n"); }, true, true},
        {"tree drop", nullptr,
         [&] {
             answers.answers.push_back(wxID_YES);
             tree->DropObject(object("SCRATCH", COMMOM::OT_TABLE));
         },
         true, true},
        {"tree compile", nullptr,
         [&] { tree->CompileObject(object("PK", COMMOM::OT_PACKAGE), 0); }, true, true},
        {"block with COMMIT", nullptr, [&] { runIn("begin commit; end;\n"); }, true, true},
        {"block with ROLLBACK", nullptr, [&] { runIn("begin rollback; end;\n"); }, false, false},
        // The text run says nothing of the end: the unit it calls ends it.
        {"block calling a unit that rolls back", nullptr, [&] { runIn("begin p_rb; end;\n"); }, false,
         false},
        {"EXEC of a unit that commits", nullptr, [&] { runIn("exec p_cm\n"); }, true, true},
        {"CALL of a unit that rolls back", nullptr, [&] { runIn("call p_rb();\n"); }, false, false},
        {"run window COMMIT", nullptr, [&] { runWindow(1, "NOOP"); }, true, true},
        {"run window ROLLBACK", nullptr, [&] { runWindow(2, "NOOP"); }, false, false},
        // Its binds come back over the end of the transaction their block was made in.
        {"run window COMMIT with binds", nullptr, [&] { runWindow(1, "P_OUT"); }, true, true},
        {"run window ROLLBACK with binds", nullptr, [&] { runWindow(2, "P_OUT"); }, false, false},
        {"rerun then rollback", nullptr, [&] { tab->Rerun(); }, true, false},
        {"savepoint", [&] { runIn("savepoint s1;\n"); }, [&] { runIn("rollback to s1;\n"); },
         false, false},
    };
    int n = 0;
    for (const auto& r : roads) {
        ++n;
        ASSERT_EQ(shown(7373), held(7373)) << r.road;
        const wxString old = held(7373);
        // Written ahead of the savepoint: kept by the rollback to it.
        write(7374, 1, wxString::Format("W%d", n));
        const wxString earlier = held(7374);
        if (r.before)
            r.before();
        write(7373, 2, wxString::Format("%d", 900 + n));
        const wxString written = held(7373);
        ASSERT_NE(written, old) << r.road;
        r.end();
        Pump(50);
        EXPECT_EQ(shown(7373), held(7373)) << r.road;
        EXPECT_EQ(shown(7374), held(7374)) << r.road;
        if (r.thenRollback) {
            ASSERT_TRUE(tab->Rollback()) << r.road << " " << output.All();
            Pump(20);
        }
        EXPECT_EQ(shown(7373), held(7373)) << r.road;
        EXPECT_EQ(shown(7374), held(7374)) << r.road;
        EXPECT_EQ(held(7373), r.kept ? written : old) << r.road;
        if (r.before) {
            EXPECT_EQ(held(7374), earlier) << r.road;
        }
        session->rollback();
        Pump(20);
    }
    EXPECT_EQ(numbered->GetGrid()->GetCellValue(0, 0), number);
    EXPECT_EQ(Seen("select v_seq.nextval from dual"), wxString::Format("%ld", wxAtol(number) + 1));
    EXPECT_TRUE(answers.errors.empty());
    SetObjectsFrame(nullptr);
    tree->Destroy();

    kxQuery(watcher.get(), wxString("update emp set ename = 'E4', sal = 1004 where empno = 7373"));
    kxQuery(watcher.get(), wxString("update emp set ename = 'E5', sal = 1005 where empno = 7374"));
    kxQuery(watcher.get(), wxString("drop package pk"));
    kxQuery(watcher.get(), wxString("drop procedure noop"));
    kxQuery(watcher.get(), wxString("drop procedure p_cm"));
    kxQuery(watcher.get(), wxString("drop procedure p_rb"));
    kxQuery(watcher.get(), wxString("drop procedure p_out"));
    watcher->commit();
}

// An edit of the last row confirmed with Return (the row stays current, its
// edit not yet written), or made in the form or the text viewer, is part of
// the session's work: every commit the user asks for writes it first, and
// stops, showing the row, when the database refuses it; a rollback drops it
// and the row shows what the database holds.
TEST_F(ResultEditTest, EveryCommitWritesTheEditWaitingFirstAndARollbackDropsIt)
{
    kxSqlGridPanel* tab = Run("select * from emp where empno between 7370 and 7375 order by empno;\nselect * from docs order by id;\n");
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 2u);
    auto* docs = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(1));
    ASSERT_NE(docs, nullptr);
    Pump(200);
    kxConnection* session = sheet->GetConnection();
    SetObjectsFrame(frame->frame);
    frame->frame->SetSize(wxSize(1100, 1150));
    const auto front = [&] {
        for (size_t i = 0; i < frame->tab->GetPageCount(); ++i)
            if (frame->tab->GetPage(i) == sheet)
                frame->tab->SetSelection(i);
        sheet->GetResultNotebook()->SetSelection(0);
        Pump(20);
    };
    const auto lastRow = [&] { return tab->GetGrid()->GetNumberRows() - 1; };
    enum class Made { Return, Open, Form, Viewer };
    // Where a road's edit is made: the worksheet's result, or a table editor's Data page.
    kxSqlGridPanel* target = nullptr;
    const auto edit = [&](Made how, const wxString& value, int col = 1) {
        kxSqlGridPanel* on = target ? target : tab;
        if (!target)
            front();
        kxDataGrid* grid = on->GetGrid();
        const int row = grid->GetNumberRows() - 1;
        switch (how) {
        case Made::Return:
        case Made::Open:
            Type(grid, row, col, value);
            if (how == Made::Return)
                grid->DisableCellEditControl();
            break;
        case Made::Form:
            grid->SetGridCursor(row, 1);
            on->ShowForm(true);
            on->GetForm()->ChangePropertyValue("ENAME", value);
            break;
        case Made::Viewer: {
            wxString shown;
            wxTEST_DIALOG(grid->ShowCellText(row, 1), ExpectViewer(&shown, value));
            break;
        }
        }
        Pump(20);
        ASSERT_EQ(grid->GetGridCursorRow(), row);
        ASSERT_EQ(grid->getDataGridTable()->isDirty(), how != Made::Open);
    };
    const auto runIn = [&](const wxString& text) {
        sheet->GetEditor()->SetText(text);
        sheet->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
        Pump(50);
    };
    const auto command = [&](int id) {
        frame->frame->GetConnectionCombo()->SetSelection(0);
        ASSERT_EQ(frame->frame->CurrentConnection(), session);
        wxCommandEvent event(wxEVT_MENU, id);
        frame->frame->ProcessWindowEvent(event);
        Pump(50);
    };
    const auto runWindow = [&](int choice) {
        frame->frame->GetConnectionCombo()->SetSelection(0);
        COMMOM::kxObjectInfo info;
        info.owner = "WS_EDIT_GUI";
        info.name = "NOOP";
        info.type = COMMOM::OT_PROCEDURE;
        auto* run = new kxPLSQLrun(frame->tab, -1, info);
        frame->tab->AddNewEditor(run);
        Pump(50);
        run->GetCommitChoice()->SetSelection(choice);
        run->RunNormal();
        Pump(50);
    };
    // Closes a page as its tab's close button does; whether it closed.
    const auto closePage = [&](wxWindow* page) {
        wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->tab->GetId());
        close.SetSelection(frame->tab->GetPageIndex(page));
        close.SetEventObject(frame->tab);
        frame->tab->GetEventHandler()->ProcessEvent(close);
        if (close.IsAllowed())
            frame->tab->DeletePage(frame->tab->GetPageIndex(page));
        Pump(50);
        return close.IsAllowed();
    };
    const auto closeSheet = [&] {
        sheet->GetEditor()->SetSavePoint();  // no question about the file
        ASSERT_TRUE(closePage(sheet)) << output.All();
        command(ID_COMMIT);
        sheet = frame->AddSheet();
        sheet->SetEditable(true);
    };
    // A table editor on EMP, its Data page shown, on the session.
    kxTablePanel* editor = nullptr;
    const auto dataPage = [&]() -> kxSqlGridPanel* {
        frame->frame->GetConnectionCombo()->SetSelection(0);
        COMMOM::kxObjectInfo info;
        info.owner = "WS_EDIT_GUI";
        info.name = "EMP";
        info.type = COMMOM::OT_TABLE;
        editor = new kxTablePanel(frame->tab, -1, info, 0, 0, false, 0, "panel");
        frame->frame->AddObjectPage(editor, info);
        Pump(50);
        std::function<kxSqlGridPanel*(wxWindow*)> find = [&](wxWindow* w) -> kxSqlGridPanel* {
            if (auto* panel = dynamic_cast<kxSqlGridPanel*>(w))
                return panel;
            for (wxWindow* child : w->GetChildren())
                if (kxSqlGridPanel* panel = find(child))
                    return panel;
            return nullptr;
        };
        kxSqlGridPanel* data = find(editor);
        auto* book = data ? dynamic_cast<wxBookCtrlBase*>(data->GetParent()) : nullptr;
        if (!book)
            return nullptr;
        book->SetSelection(book->FindPage(data));
        Pump(100);
        return data->GetGrid() && data->GetGrid()->GetNumberRows() > 0 ? data : nullptr;
    };
    const auto tool = [](wxWindow* panel, int id) {
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(click);
        Pump(50);
    };
    std::vector<kxWValue> none;
    watcher->execute("create or replace procedure noop is begin null; end;", none);
    const wxString last = "7375";
    const wxString stored = Seen("select ename from emp where empno = " + last);

    const struct {
        const char* road;
        Made made;
        std::function<void()> end;
        bool kept;  // the edit is committed; else the database and the row keep the old value
        bool onDataPage = false;  // the edit is made on a table editor's Data page
    } roads[] = {
        // Roads that replace or close the rows write the edit first.
        {"F5, then Session > Commit", Made::Return,
         [&] {
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_F5;
             key.SetEventObject(tab);
             tab->GetEventHandler()->ProcessEvent(key);
             Pump(50);
             command(ID_COMMIT);
         },
         true},
        {"the Rerun tool, from the form, then the tab's Commit", Made::Form,
         [&] {
             tool(tab, kxSqlGridPanel::ID_REFRESH);
             ASSERT_TRUE(tab->Commit()) << output.All();
         },
         true},
        {"closing the worksheet, the editor still open, then Session > Commit", Made::Open,
         [&] { closeSheet(); }, true},
        {"the Data page's Refresh, then Session > Commit", Made::Return,
         [&] {
             tool(target, kxSqlGridPanel::ID_REFRESH);
             command(ID_COMMIT);
         },
         true, true},
        {"the Data page's filter, then Session > Commit", Made::Return,
         [&] {
             wxTEST_DIALOG(tool(target, kxSqlGridPanel::ID_FILTER),
                           wxExpectDismissableModal<kxTableFilterDlg>(wxID_OK));
             command(ID_COMMIT);
         },
         true, true},
        {"closing the table editor, then Session > Commit", Made::Return,
         [&] {
             ASSERT_TRUE(closePage(editor)) << output.All();
             editor = nullptr;
             command(ID_COMMIT);
         },
         true, true},
        {"Session > Commit", Made::Return, [&] { command(ID_COMMIT); }, true},
        {"Session > Commit, the editor still open", Made::Open, [&] { command(ID_COMMIT); }, true},
        {"Session > Commit, an edit from the form", Made::Form, [&] { command(ID_COMMIT); }, true},
        {"another tab's Commit, from the text viewer", Made::Viewer,
         [&] { ASSERT_TRUE(docs->Commit()) << output.All(); }, true},
        {"run window COMMIT", Made::Return, [&] { runWindow(1); }, true},
        {"a COMMIT run in the worksheet", Made::Return, [&] { runIn("commit;\n"); }, true},
        {"Session > Rollback", Made::Return, [&] { command(ID_ROLLBACK); }, false},
        {"the tab's Rollback", Made::Form, [&] { ASSERT_TRUE(tab->Rollback()); }, false},
        {"run window ROLLBACK", Made::Return, [&] { runWindow(2); }, false},
    };
    int n = 0;
    for (const auto& r : roads) {
        const wxString value = wxString::Format("EDIT%d", ++n);
        target = r.onDataPage ? dataPage() : nullptr;
        ASSERT_TRUE(!r.onDataPage || target) << r.road;
        const wxString key =
            target ? target->GetGrid()->GetCellValue(target->GetGrid()->GetNumberRows() - 1, 0) : last;
        const wxString before = Seen("select ename from emp where empno = " + key);
        edit(r.made, value);
        r.end();
        Pump(50);
        if (r.onDataPage) {
            EXPECT_EQ(Seen("select ename from emp where empno = " + key), value)
                << r.road << "\n" << output.All();
            if (editor) {
                ASSERT_TRUE(closePage(editor)) << r.road;
            }
            editor = nullptr;
            kxQuery(watcher.get(), "update emp set ename = '" + before + "' where empno = " + key);
            watcher->commit();
            continue;
        }
        if (sheet->GetResultNotebook()->GetPageCount() == 0 ||
            sheet->GetResultNotebook()->GetPage(0) != tab) {
            // The worksheet ran again: a new tab shows the rows.
            tab = Run("select * from emp where empno between 7370 and 7375 order by empno;\nselect * from docs order by id;\n");
            ASSERT_NE(tab, nullptr) << r.road;
            docs = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(1));
            Pump(100);
        }
        tab->ShowForm(false);
        EXPECT_EQ(Seen("select ename from emp where empno = " + last), r.kept ? value : before)
            << r.road << "\n" << output.All();
        EXPECT_FALSE(tab->GetGrid()->getDataGridTable()->isDirty()) << r.road;
        EXPECT_EQ(tab->GetGrid()->GetCellValue(lastRow(), 1), r.kept ? value : before) << r.road;
    }
    EXPECT_TRUE(output.errors.empty()) << output.All();

    // A write the database refuses stops the commit, which keeps nothing,
    // and shows the row still edited; its Undo then leaves nothing to write.
    Type(tab->GetGrid(), 0, 1, "WRITTEN");
    tab->GetGrid()->SetGridCursor(1, 1);
    edit(Made::Return, "123456789", 2);
    sheet->GetResultNotebook()->SetSelection(1);
    command(ID_COMMIT);
    EXPECT_TRUE(output.All().Contains("ORA-01438")) << output.All();
    EXPECT_EQ(Seen("select ename from emp where empno = 7370"), "E1");
    EXPECT_TRUE(tab->GetGrid()->getDataGridTable()->isDirty());
    EXPECT_EQ(sheet->GetResultNotebook()->GetSelection(), 0);
    EXPECT_EQ(tab->GetGrid()->GetGridCursorRow(), lastRow());
    runIn("select 1 from dual;\n");
    ASSERT_EQ(sheet->GetResultNotebook()->GetPage(0), tab) << "the run went ahead";
    // Nor do F5 and closing the worksheet go ahead: a box says why, and the
    // rows and the edit stay.
    kxDataGridTable* refused = tab->GetGrid()->getDataGridTable();
    wxTEST_DIALOG(tab->Rerun(),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("could not be written"));
    EXPECT_EQ(tab->GetGrid()->getDataGridTable(), refused) << "the query ran again";
    EXPECT_TRUE(refused->isDirty());
    sheet->GetEditor()->SetSavePoint();
    bool closed = true;
    wxTEST_DIALOG(closed = closePage(sheet),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("could not be written"));
    EXPECT_FALSE(closed);
    EXPECT_EQ(sheet->GetResultNotebook()->GetPage(0), tab);
    EXPECT_TRUE(tab->GetGrid()->getDataGridTable()->isDirty());
    tab->UndoEdit();
    command(ID_ROLLBACK);
    EXPECT_EQ(tab->GetGrid()->GetCellValue(0, 1), "E1");

    SetObjectsFrame(nullptr);
    kxQuery(watcher.get(), "update emp set ename = '" + stored + "' where empno = " + last);
    kxQuery(watcher.get(), wxString("drop procedure noop"));
    watcher->commit();
}

// A COMMIT run elsewhere in the session lets the rows of edits not yet
// written go: the edit is written only onto the row as the grid showed it,
// locked again, and never over what another session changed meanwhile.
TEST_F(ResultEditTest, AWaitingEditNeverWritesOverAChangeMadeAfterACommitElsewhereInTheSession)
{
    kxSqlGridPanel* tab = Run("select * from emp where empno between 7370 and 7372 order by empno;\n");
    ASSERT_NE(tab, nullptr);
    Pump(200);
    kxDataGrid* grid = tab->GetGrid();
    kxDataGridTable* table = grid->getDataGridTable();
    const wxString sal = Seen("select sal from emp where empno = 7371");
    kxSqlWindow* other = frame->AddSheet();
    const auto commitElsewhere = [&] {
        other->GetEditor()->SetText("commit;\n");
        other->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(other));
        Pump(50);
    };

    Type(grid, RowOf(grid, 7371), 2, "1111");
    grid->DisableCellEditControl();
    ASSERT_TRUE(table->isDirty()) << output.All();
    commitElsewhere();
    // The row's lock went with the commit: another session changes it.
    kxQuery(watcher.get(), wxString("update emp set sal = 2222 where empno = 7371"));
    watcher->commit();

    // Leaving the row, and the session's commit, write nothing over it.
    grid->SetGridCursor(RowOf(grid, 7372), 2);
    Pump(50);
    EXPECT_EQ(grid->GetGridCursorRow(), RowOf(grid, 7371));
    EXPECT_TRUE(output.All().Contains("Row 2 of") &&
                output.All().Contains("changed by another session"))
        << output.All();
    frame->frame->GetConnectionCombo()->SetSelection(0);
    wxCommandEvent commit(wxEVT_MENU, ID_COMMIT);
    frame->frame->ProcessWindowEvent(commit);
    Pump(50);
    EXPECT_EQ(Seen("select sal from emp where empno = 7371"), "2222");
    EXPECT_TRUE(table->isDirty());
    EXPECT_EQ(grid->GetCellValue(RowOf(grid, 7371), 2), "1111");

    // A row nobody changed takes its edit after such a commit.
    tab->UndoEdit();
    output.errors.clear();
    Type(grid, RowOf(grid, 7370), 2, "3333");
    grid->DisableCellEditControl();
    commitElsewhere();
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select sal from emp where empno = 7370"), "3333");
    EXPECT_TRUE(output.errors.empty()) << output.All();

    // Without any commit elsewhere, rows shown may be older than the lock
    // the first change takes: a row changed meanwhile is not written over.
    const wxString ename = Seen("select ename from emp where empno = 7372");
    kxQuery(watcher.get(), wxString("update emp set ename = 'OTHER' where empno = 7372"));
    watcher->commit();
    Type(grid, RowOf(grid, 7372), 2, "4444");
    grid->DisableCellEditControl();
    grid->SetGridCursor(RowOf(grid, 7370), 2);
    Pump(50);
    EXPECT_EQ(grid->GetGridCursorRow(), RowOf(grid, 7372));
    EXPECT_TRUE(output.All().Contains("Row 3 of") && output.All().Contains("after it was read"))
        << output.All();
    EXPECT_FALSE(tab->Commit());
    EXPECT_EQ(Seen("select sal || ename from emp where empno = 7372"), "1003OTHER");
    EXPECT_EQ(grid->GetCellValue(RowOf(grid, 7372), 2), "4444");
    tab->UndoEdit();
    ASSERT_TRUE(tab->Rollback());

    kxQuery(watcher.get(), "update emp set ename = '" + ename + "' where empno = 7372");
    kxQuery(watcher.get(), "update emp set sal = 1001 where empno = 7370");
    kxQuery(watcher.get(), "update emp set sal = " + sal + " where empno = 7371");
    watcher->commit();
}

// A session killed elsewhere and reconnected ends its transaction without
// anyone choosing a rollback: the row written in it shows what the database
// holds, and the edit still waiting stays, to be written on the new session.
TEST_F(ResultEditTest, AReconnectOfTheResultsSessionKeepsTheWaitingEditAndWritesItAfter)
{
    kxSqlGridPanel* tab = Run("select * from emp where empno between 7375 and 7377 order by empno;\n");
    ASSERT_NE(tab, nullptr);
    Pump(200);
    kxDataGrid* grid = tab->GetGrid();
    kxDataGridTable* table = grid->getDataGridTable();
    kxConnection* session = sheet->GetConnection();
    const wxString written = Seen("select ename from emp where empno = 7375");
    const wxString waiting = Seen("select ename from emp where empno = 7377");
    Type(grid, RowOf(grid, 7375), 1, "LOST");
    grid->SetGridCursor(RowOf(grid, 7377), 1);
    Type(grid, RowOf(grid, 7377), 1, "KEPT");
    grid->DisableCellEditControl();
    Pump(50);
    ASSERT_TRUE(table->isDirty()) << output.All();

    {
        auto dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
        kxQuery own(session, wxS("select sys_context('USERENV', 'SID') from dual"));
        const wxString sid = wxString(own.readValue());
        kxQuery serial(dba.get(), "select serial# from v$session where sid = " + sid);
        ASSERT_FALSE(serial.eof());
        std::vector<kxWValue> none;
        dba->execute("alter system kill session '" + sid + "," + wxString(serial.readValue()) +
                         "' immediate",
                     none);
    }
    frame->frame->GetConnectionCombo()->SetSelection(0);
    wxCommandEvent reconnect(wxEVT_MENU, ID_RECONNECT);
    wxTEST_DIALOG(frame->frame->ProcessWindowEvent(reconnect),
                  wxExpectModal<wxMessageDialog>(wxID_YES).Describe("Reconnect ?"));
    Pump(100);
    ASSERT_TRUE(session->IsConnected()) << output.All();

    EXPECT_EQ(grid->GetCellValue(RowOf(grid, 7375), 1), written);
    EXPECT_TRUE(table->isDirty());
    EXPECT_EQ(grid->GetCellValue(RowOf(grid, 7377), 1), "KEPT");
    EXPECT_TRUE(Tools(tab)->GetToolEnabled(kxSqlGridPanel::ID_UNDO));
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select ename from emp where empno = 7377"), "KEPT");
    EXPECT_EQ(Seen("select ename from emp where empno = 7375"), written);

    kxQuery(watcher.get(), "update emp set ename = '" + waiting + "' where empno = 7377");
    watcher->commit();
}

TEST_F(ResultEditTest, TheDateEditorReformatsADateKeepsATimestampAndRefusesNoDate)
{
    const DateTextFormat before = DisplayDateTextFormat();
    const DateTextFormat dayFirst{"%d-%m-%Y", "%H:%M:%S", TimeInDate::WhenPresent};
    const DateTextFormat monthFirst{"%m/%d/%Y", "%I:%M %p", TimeInDate::WhenPresent};
    SetDisplayDateTextFormat(dayFirst);
    kxSqlGridPanel* tab = Run("select * from stamps;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    ASSERT_EQ(grid->GetNumberRows(), 1);
    const wxString date = grid->GetCellValue(0, 1), stamp = grid->GetCellValue(0, 2);
    // The date part is read in the order of the user's format only; the
    // time part in either style.
    const struct {
        const DateTextFormat* format;
        int col;
        const char* typed;
        const char* shown;  // null: the cell keeps what it showed
        bool invalid;
    } cases[] = {
        {&dayFirst, 1, "15/03/2020", "15-03-2020", false},
        {&dayFirst, 1, "15/03/2020 01:45 PM", "15-03-2020 13:45:00", false},
        {&dayFirst, 1, "15-03-2020 23:59:58", "15-03-2020 23:59:58", false},
        {&dayFirst, 2, "15-03-2020 13:45", "15-03-2020 13:45", false},
        {&dayFirst, 1, "2020/03/15", nullptr, true},
        {&dayFirst, 1, "03/15/2020 13:45", nullptr, true},
        {&dayFirst, 2, "2020/03/15 13:45", nullptr, true},
        {&dayFirst, 1, "abc", nullptr, true},
        {&dayFirst, 2, "tomorrow", nullptr, true},
        {&monthFirst, 1, "01/02/2080 23:59", "01/02/2080 11:59 PM", false},
        {&monthFirst, 1, "01-02-80 11:58 PM", "01/02/2080 11:58 PM", false},
        {&monthFirst, 1, "13/02/2080 11:59 PM", nullptr, true},
        {&dayFirst, 1, "", "", false},
    };
    for (const auto& c : cases) {
        SetDisplayDateTextFormat(*c.format);
        const wxString was = grid->GetCellValue(0, c.col);
        output.errors.clear();
        Type(grid, 0, c.col, c.typed);
        grid->SetGridCursor(0, 0);
        EXPECT_EQ(grid->GetCellValue(0, c.col), c.shown ? wxString(c.shown) : was) << c.typed;
        EXPECT_EQ(output.errors.size(), c.invalid ? 1u : 0u) << c.typed << " " << output.All();
        if (c.invalid && !output.errors.empty()) {
            // The message names the format the text was read in.
            EXPECT_TRUE(output.errors[0].Contains(" Invalid Date. ")) << output.errors[0];
            EXPECT_TRUE(output.errors[0].Contains(wxString::Format("\"%s\"", c.typed))) << output.errors[0];
            EXPECT_TRUE(output.errors[0].Contains(kxConnection::DateTextFormat().BeforeFirst(' ')))
                << output.errors[0];
        }
    }
    // Escape undoes the row.
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    grid->GetEventHandler()->ProcessEvent(escape);
    EXPECT_EQ(grid->GetCellValue(0, 1), date);
    EXPECT_EQ(grid->GetCellValue(0, 2), stamp);
    SetDisplayDateTextFormat(before);
}

TEST_F(ResultEditTest, AKeyANumberCellRefusesLeavesItsValue)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    const int row = RowOf(grid, 7370);
    // A whole NUMBER and one with a scale: the editor opens with the value
    // selected, and the refused letters must not take the selection away.
    for (int col : {0, 2}) {
        const wxString was = grid->GetCellValue(row, col);
        grid->SetGridCursor(row, col);
        grid->MakeCellVisible(row, col);
        grid->EnableCellEditControl(true);
        ASSERT_TRUE(grid->IsCellEditControlEnabled());
        vzgrid::wxGridCellEditor* editor = grid->GetCellEditor(row, col);
        auto* control = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        editor->DecRef();
        ASSERT_NE(control, nullptr);
        control->SetFocus();
        Pump(50);
        ASSERT_EQ(control->GetStringSelection(), was);
        wxUIActionSimulator keys;
        keys.Text("abc");
        keys.Char('x');
        Pump(50);
        EXPECT_EQ(control->GetValue(), was) << col;
        keys.Char(WXK_RETURN);
        Pump(50);
        EXPECT_FALSE(grid->IsCellEditControlEnabled());
        EXPECT_EQ(grid->GetCellValue(row, col), was) << col;
        EXPECT_FALSE(grid->getDataGridTable()->isDirty()) << col;
    }
    // Characters typed with Shift still reach the cell.
    grid->SetGridCursor(row, 2);
    grid->MakeCellVisible(row, 2);
    grid->EnableCellEditControl(true);
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    vzgrid::wxGridCellEditor* editor = grid->GetCellEditor(row, 2);
    auto* control = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    control->SetFocus();
    Pump(50);
    wxUIActionSimulator().Text("+7");
    Pump(50);
    EXPECT_EQ(control->GetValue(), "+7");
    grid->SetGridCursor(RowOf(grid, 7371), 2);
    ASSERT_TRUE(tab->Commit()) << output.All();
    EXPECT_EQ(Seen("select empno || ' ' || sal from emp where empno = 7370"), "7370 7");
}

// A double click on a cell fully in view opens the cell's viewer, in an
// editable result too, for every kind of cell. The release of the first
// click opens the cell's editor under the pointer: the second click lands in
// it, not in the grid.
TEST_F(ResultEditTest, ADoubleClickOnACellOpensItsViewerInAnEditableResultToo)
{
    // The pause between the two clicks lets the first one open the editor;
    // a loaded machine must not make it too long for a double click.
    GtkSettings* settings = gtk_settings_get_default();
    gint doubleClickTime = 0;
    g_object_get(settings, "gtk-double-click-time", &doubleClickTime, nullptr);
    g_object_set(settings, "gtk-double-click-time", 3000, nullptr);
    const struct {
        const char* sql;
        const char* column;
        bool lob;  // shown in the LOB/LONG viewer, else in the text viewer
        bool editable;
    } cells[] = {
        {"select * from emp;\n", "ENAME", false, true},
        {"select * from emp;\n", "ENAME", false, false},
        {"select * from emp;\n", "EMPNO", false, true},
        {"select * from emp;\n", "SAL", false, true},
        {"select * from stamps;\n", "D", false, true},
        {"select * from stamps;\n", "TS", false, true},
        {"select * from lobs;\n", "C", true, true},
        {"select * from lobs;\n", "B", true, true},
        {"select * from lobs;\n", "L", true, true},
    };
    wxUIActionSimulator mouse;
    for (const auto& c : cells) {
        SCOPED_TRACE(wxString::Format("%s%s", c.column, c.editable ? "" : " (read-only result)"));
        sheet->SetEditable(c.editable);
        kxSqlGridPanel* tab = Run(c.sql);
        ASSERT_NE(tab, nullptr);
        kxDataGrid* grid = tab->GetGrid();
        Pump(200);
        int col = -1;
        for (int i = 0; i < grid->GetNumberCols(); ++i)
            if (grid->GetColLabelValue(i) == c.column)
                col = i;
        ASSERT_GE(col, 0);
        grid->SetGridCursor(1, 0);
        grid->MakeCellVisible(0, col);
        grid->GetGridWindow()->SetFocus();
        Pump(50);
        const wxRect cell = grid->CellToRect(0, col);
        wxPoint middle;
        grid->CalcScrolledPosition(cell.x + cell.width / 2, cell.y + cell.height / 2, &middle.x,
                                   &middle.y);
        mouse.MouseMove(grid->GetGridWindow()->ClientToScreen(middle));
        Pump(50);
        auto doubleClick = [&] {
            mouse.MouseClick();
            Pump(100);
            EXPECT_EQ(grid->IsCellEditControlEnabled(), c.editable) << "the first click opens the editor";
            mouse.MouseClick();
            Pump(200);
        };
        if (c.lob) {
            bool changeable = true;
            wxTEST_DIALOG(doubleClick(), ExpectLobEditor(&changeable, nullptr, wxID_CANCEL));
            EXPECT_FALSE(changeable);
        } else {
            wxString shown;
            bool changeable = !c.editable;
            wxTEST_DIALOG(doubleClick(), SeeViewer(&shown, &changeable));
            EXPECT_EQ(shown, grid->GetCellValue(0, col));
            EXPECT_EQ(changeable, c.editable);
        }
        EXPECT_FALSE(grid->IsCellEditControlEnabled());
        EXPECT_FALSE(grid->getDataGridTable()->isDirty());
    }
    g_object_set(settings, "gtk-double-click-time", doubleClickTime, nullptr);
}

TEST_F(ResultEditTest, AWideResultScrollsSidewaysWithItsEditorsHidden)
{
    // Each kind of cell editor made once and hidden again stays a child of
    // the cell area, which the scrolling must not move with the toolkit.
    kxSqlGridPanel* tab = Run(
        "select empno, ename, sal, big, empno a4, ename a5, sal a6, big a7, empno a8, ename a9, "
        "sal a10, big a11, empno a12, ename a13, sal a14 from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    ASSERT_EQ(grid->GetNumberCols(), 15);
    for (int col = 0; col < 4; ++col) {
        grid->SetGridCursor(0, col);
        grid->EnableCellEditControl(true);
        Pump(20);
        grid->DisableCellEditControl();
    }
    grid->SetColSize(1, 2 * wxGetDisplaySize().x);
    int columns = 0, rows = 0;
    grid->GetVirtualSize(&columns, &rows);
    const int steps = columns / grid->GetScrollLineX() + 1;
    for (int x = 0; x <= steps; x += 3) {
        grid->Scroll(x, 0);
        Pump(5);
    }
    EXPECT_GT(grid->GetViewStart().x, 0);
    for (int x = steps; x >= 0; x -= 5) {
        grid->Scroll(x, 0);
        Pump(5);
    }
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
}

TEST_F(ResultEditTest, TheResultPreviewOpensCentredAndGivesTheKeyboardBackToTheGrid)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(200);
    grid->SetFocus();
    Pump(20);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        sheet->Print(true);
        Pump(100);
        wxPreviewFrame* window = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(w))
                if (frame->IsShown())
                    window = frame;
        ASSERT_NE(window, nullptr);
        // Centred on the worksheet, or on the screen when it is larger.
        const wxRect shown = window->GetScreenRect();
        wxRect over = sheet->GetScreenRect();
        if (over.width < shown.width || over.height < shown.height)
            over = wxGetClientDisplayRect();
        EXPECT_NEAR(shown.x + shown.width / 2, over.x + over.width / 2, 2);
        EXPECT_NEAR(shown.y + shown.height / 2, over.y + over.height / 2, 2);
        window->Close();
        Pump(50);
        // The commands that follow the keyboard (Save, Print) need it back.
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(focus == grid || (focus && focus->GetParent() == grid));
    }
}

}  // namespace
