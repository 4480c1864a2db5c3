// Export Data on a result tab: every row is fetched first, the file is
// written whole, and the closing message says what happened.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include "connection_sandbox.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "sheet_frame.h"
#include "support/modal_answers.h"
#include "support/toolkit_log.h"
#include "widgets/image_editor.h"
#include "worksheet/cell_data_dialog.h"
#include "worksheet/data_grid.h"
#include "worksheet/export_dialog.h"
#include "worksheet/result_cell_editors.h"
#include "worksheet/result_tab.h"
#include "worksheet/sql_grid_panel.h"

namespace {

// The suite's table is built once under a user of its own, while each test gets a new frame whose
// sheet has already run a 50-row query. tab points at that query's result page, and Export drives
// the save from there, so a test that runs another statement must point tab at the new page first.
class ResultExportTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("WS_EXPORT_GUI", "pw");
        auto s = dbtest::Connect("WS_EXPORT_GUI", "pw");
        // The commit matters: the frames open their own connections, and these would not see rows
        // this session had left uncommitted.
        for (const char* sql : {"create table docs (id number(4) primary key, body clob, memo long, "
                                "note varchar2(20))",
                                "insert into docs values (1, 'old body', 'old memo', 'old note')",
                                "commit"})
            kxQuery(s.get(), wxString(sql));
    }

    void SetUp() override
    {
        // release() gives the connection up, so from here on the fixture reaches it through
        // frame->tab, as TearDown does before it drops the frame.
        frame = std::make_unique<wstest::SheetFrame>(config,
                                                     dbtest::Connect("WS_EXPORT_GUI", "pw").release());
        // Registered before the statement runs, because the cast below expects the result page to
        // be a kxSqlGridPanel. TearDown clears the maker again so that it does not stay set for
        // the next test.
        RegisterResultGrid();
        sheet = frame->AddSheet();
        ASSERT_NE(sheet, nullptr);
        // The doubled quote is SQL's way to write one apostrophe, so column S holds O'Brien: a
        // value that shows whether a format alters quotes.
        sheet->GetEditor()->SetText("select level n, 'O''Brien' s from dual connect by level <= 50;\n");
        sheet->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
        ASSERT_GE(sheet->GetResultNotebook()->GetPageCount(), 1u);
        tab = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
        ASSERT_NE(tab, nullptr);
    }
    void TearDown() override
    {
        SetResultTabMaker(nullptr);
        // SetUp can stop early on a failed ASSERT, and TearDown still runs then, hence the check
        // of frame. The session is closed while the frame that leads to it still exists.
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }

    // Answers the export dialog with a target, and every message box with OK.
    void Export(vz::test::ModalAnswers& answers, const wxString& file, int format, bool clipboard)
    {
        // The lambda stays in answers after Export has returned, so it copies file, format and
        // clipboard instead of referring to them.
        answers.other = [=](wxDialog* dialog) {
            auto* d = dynamic_cast<kxExportDlg*>(dialog);
            if (!d)
                return static_cast<int>(wxID_NONE);
            d->fileBox()->SetValue(file);
            // The format is the index in the choice box: 0 HTML, 1 XML, 2 SQL, 3 CSV and 4
            // tab-separated, as the file names in the last test pair them.
            d->formatBox()->SetSelection(format);
            d->clipboardBox()->SetValue(clipboard);
            return static_cast<int>(wxID_OK);
        };
        // The handler is called directly with a hand-made tool event, so the caller can look at
        // answers and the written file as soon as Export returns.
        wxCommandEvent tool(wxEVT_TOOL, kxSqlGridPanel::ID_SAVE);
        tab->SaveGridData(tool);
    }

    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    kxSqlWindow* sheet = nullptr;
    kxSqlGridPanel* tab = nullptr;
};

TEST_F(ResultExportTest, AllRowsAreFetchedAndWrittenThenSuccessIsReported)
{
    // A cell away from the top left corner, so that a cursor reset by the fetch or the export
    // would show up below.
    tab->GetGrid()->SetGridCursor(2, 1);
    vz::test::ModalAnswers answers;
    const wxString path = wxString::FromUTF8(config.file("emp.csv"));
    Export(answers, path, 3, false);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Export Completed.Output Save to " + path);
    EXPECT_EQ(answers.captions[0], "Succefully");
    EXPECT_EQ(tab->GetGrid()->GetNumberRows(), 50);
    // The user's place in the result stays.
    EXPECT_EQ(tab->GetGrid()->GetGridCursorRow(), 2);
    EXPECT_EQ(tab->GetGrid()->GetGridCursorCol(), 1);
    const std::string csv = vz::test::ReadFile(config.file("emp.csv"));
    // Both columns are quoted and followed by a comma, the last one too. The header takes 9
    // characters with its newline, the first row 15, and the opening "2" the last 3 of the 27.
    EXPECT_EQ(csv.substr(0, 27), "\"N\",\"S\",\n\"1\",\"O'Brien\",\n\"2\"");
    // One header line and 50 rows, each ended by a newline, make 51.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 51);
}

TEST_F(ResultExportTest, AFileThatCannotBeWrittenIsAnErrorWithoutSuccessBox)
{
    vz::test::ModalAnswers answers;
    // The folders in this path do not exist, so the file cannot be created. A single message in
    // the list means that no success box followed the error.
    Export(answers, wxString::FromUTF8(config.file("no/such/folder/x.html")), 0, false);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Can't write to output file");
    EXPECT_EQ(answers.captions[0], "Error");
}

TEST_F(ResultExportTest, TheClipboardGetsTheTextWhateverTheFileName)
{
    vz::test::ModalAnswers answers;
    Export(answers, wxString(), 4, true);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Export Completed.Output Save to Clipboard");
    wxTextDataObject text;
    // The clipboard has to be open while it is read. If Open fails the test ends here, before the
    // Close that would have no Open to match.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    // Each line ends with a tab before its newline, since the separator follows the last column as
    // well.
    EXPECT_TRUE(text.GetText().StartsWith("N\tS\t\n1\tO'Brien\t\n")) << text.GetText().Left(40);
}

// Values changed in the grid and committed are exported as their column's
// type without a rerun: a CLOB and a LONG typed into the LOB editor as
// their text, never as the hex of the editor's bytes; a text typed into the
// cell viewer as typed. Every format, and the clipboard.
TEST_F(ResultExportTest, ValuesEditedInTheGridAreExportedAsTheirType)
{
    // The sheet is made editable before the statement runs, and the new result is then checked to
    // be editable.
    sheet->SetEditable(true);
    sheet->GetEditor()->SetText("select * from docs;\n");
    sheet->Executing();
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    // SetUp's result may still have its page, so the last page is taken. The member tab is
    // replaced because Export works on it.
    tab = dynamic_cast<kxSqlGridPanel*>(
        sheet->GetResultNotebook()->GetPage(sheet->GetResultNotebook()->GetPageCount() - 1));
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    ASSERT_TRUE(tab->IsResultEditable());
    {
        vz::test::ModalAnswers edits;
        edits.other = [](wxDialog* dialog) {
            if (auto* editor = dynamic_cast<ImageEditor*>(dialog)) {
                // The title tells the two LOB editor calls apart: the CLOB in column 1 gets "abc"
                // and the LONG in column 2 gets "def", so swapped values would be noticed in the
                // clipboard line.
                editor->textPage()->SetText(editor->GetTitle() == "Lob Editor" ? "abc" : "def");
                return static_cast<int>(wxID_OK);
            }
            if (auto* viewer = dynamic_cast<kxCellDataDialog*>(dialog)) {
                viewer->GetTextCtrl()->SetValue("ghi");
                return static_cast<int>(wxID_OK);
            }
            return static_cast<int>(wxID_NONE);
        };
        for (int col : {1, 2}) {
            grid->SetGridCursor(0, col);
            // The combo click is sent as an event to the cell under the cursor, so the cursor has
            // to be moved to the column first.
            wxCommandEvent click(wxEVT_FRDG_COMBO_CLICKED, grid->GetId());
            grid->GetEventHandler()->ProcessEvent(click);
        }
        grid->ShowCellText(0, 3);
        EXPECT_TRUE(edits.messages.empty());
    }
    ASSERT_TRUE(tab->Commit());

    const struct {
        int format;
        const char* file;
    } formats[] = {{0, "docs.html"}, {1, "docs.xml"}, {2, "docs.sql"}, {3, "docs.csv"}, {4, "docs.tsv"}};
    for (const auto& f : formats) {
        vz::test::ModalAnswers answers;
        Export(answers, wxString::FromUTF8(config.file(f.file)), f.format, false);
        ASSERT_EQ(answers.messages.size(), 1u) << f.file;
        EXPECT_TRUE(answers.messages[0].StartsWith("Export Completed")) << answers.messages[0];
        const std::string text = vz::test::ReadFile(config.file(f.file));
        for (const char* value : {"abc", "def", "ghi"})
            EXPECT_NE(text.find(value), std::string::npos) << f.file << ": " << value << "\n" << text;
        // These are the bytes of "abc" and "def" in hex: a is 61, b is 62, c is 63, and so on.
        // Finding them would mean the editor's bytes were exported instead of the text.
        for (const char* hex : {"616263", "646566"})
            EXPECT_EQ(text.find(hex), std::string::npos) << f.file << ": " << hex << "\n" << text;
    }
    vz::test::ModalAnswers answers;
    Export(answers, wxString(), 4, true);
    wxTextDataObject clip;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(clip));
    wxTheClipboard->Close();
    EXPECT_TRUE(clip.GetText().Contains("1\tabc\tdef\tghi\t")) << clip.GetText();
    // Row 0 from column 1 to column 2. Unlike the exported text, a copied selection has no tab
    // after its last column.
    grid->SelectBlock(0, 1, 0, 2);
    EXPECT_EQ(grid->SelectionText(), "abc\tdef\n");
}

}  // namespace
