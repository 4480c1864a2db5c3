// Export Data on a result tab: every row is fetched first, the file is
// written whole, and the closing message says what happened.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/notebook.h>

#include "connection_sandbox.h"
#include "editor/text_ctrl.h"
#include "sheet_frame.h"
#include "support/modal_answers.h"
#include "support/toolkit_log.h"
#include "worksheet/data_grid.h"
#include "worksheet/export_dialog.h"
#include "worksheet/result_tab.h"
#include "worksheet/sql_grid_panel.h"

namespace {

class ResultExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::ConnectScott().release());
        RegisterResultGrid();
        sheet = frame->AddSheet();
        ASSERT_NE(sheet, nullptr);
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
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }

    // Answers the export dialog with a target, and every message box with OK.
    void Export(vz::test::ModalAnswers& answers, const wxString& file, int format, bool clipboard)
    {
        answers.other = [=](wxDialog* dialog) {
            auto* d = dynamic_cast<kxExportDlg*>(dialog);
            if (!d)
                return static_cast<int>(wxID_NONE);
            d->fileBox()->SetValue(file);
            d->formatBox()->SetSelection(format);
            d->clipboardBox()->SetValue(clipboard);
            return static_cast<int>(wxID_OK);
        };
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
    EXPECT_EQ(csv.substr(0, 27), "\"N\",\"S\",\n\"1\",\"O'Brien\",\n\"2\"");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 51);
}

TEST_F(ResultExportTest, AFileThatCannotBeWrittenIsAnErrorWithoutSuccessBox)
{
    vz::test::ModalAnswers answers;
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
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_TRUE(text.GetText().StartsWith("N\tS\t\n1\tO'Brien\t\n")) << text.GetText().Left(40);
}

}  // namespace
