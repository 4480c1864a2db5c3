// The large-value editor: which pages a value opens on, the hex layout it
// shows, and what it hands back after OK.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include <memory>
#include <string>

#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "widgets/image_box.h"
#include "widgets/image_editor.h"
#include "widgets/lob_hex.h"

namespace {

// Sets just the type and subtype; the tests vary these two to make the editor treat a value as
// LOB, LONG or FILE, and as bytes or text.
kxQuery::queryDescribe Column(unsigned type, unsigned subtype)
{
    kxQuery::queryDescribe d;
    d.m_type = type;
    d.m_subType = subtype;
    return d;
}

// Encodes a one-coloured picture in memory. Registering the image handlers first matters, since
// saving as PNG fails without its handler; the lookup keeps a second call from registering them
// again.
std::string PngBytes(int width, int height)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
    wxMemoryOutputStream out;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The caller owns the value and must keep it alive while an editor holds the raw pointer. Pointer
// and length are passed, so zero bytes inside the data survive.
std::unique_ptr<kxWValue> Blob(const std::string& bytes)
{
    return std::unique_ptr<kxWValue>(kxWValue::createBinary(bytes.data(), bytes.size()));
}

// Copies by length rather than as a C string, so a zero byte does not end the result early.
std::string BytesOf(kxWValue value)
{
    const wxMemoryBuffer& b = value.kxByteArray();
    return std::string(static_cast<const char*>(b.GetData()), b.GetDataLen());
}

TEST(ImageEditor, APngInABlobOpensOnTheImagePageAndOkWithoutChangeKeepsIt)
{
    // The encoded bytes are kept, as both the status text and the final comparison count the PNG
    // file's bytes, not its 200 x 100 pixels.
    const std::string png = PngBytes(200, 100);
    auto value = Blob(png);
    auto column = Column(OCI_CDT_LOB, OCI_BLOB);
    ImageEditor editor(column, value.get(), false, nullptr, "Editor");
    editor.Show();
    vz::test::Pump(50);
    // The caller passed "Editor"; a LOB column with a value replaces that title.
    EXPECT_EQ(editor.GetTitle(), "Lob Editor");
    EXPECT_EQ(editor.SelectedPage(), ImageEditor::ImagePage);
    EXPECT_FALSE(editor.imagePage()->IsEmpty());
    EXPECT_EQ(editor.imagePage()->GetImage().GetWidth(), 200);
    EXPECT_EQ(editor.statusBar()->GetStatusText(0), wxString::Format("LOB size: %d bytes", int(png.size())));
    // The expected text comes from the layout function itself, so this checks that the whole value
    // reaches the hex page, not how a line is built.
    EXPECT_EQ(editor.hexPage()->GetText(), LobHexText(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    EXPECT_FALSE(editor.IsChanged());
    // Byte for byte the input: the picture shown on the image page is not encoded again on the way
    // out.
    EXPECT_EQ(BytesOf(editor.GetValue()), png);
}

// 4001 is one byte more than the longest value shown whole. The head is 2000 / 16 = 125 lines,
// then come 32 dotted lines. The tail starts at 4000 - 2000 = 2000 and holds 2001 bytes, which
// need 126 lines.
TEST(ImageEditor, A4001ByteBlobShowsTheHexLayoutWithDottedLinesBetweenBothEnds)
{
    std::string bytes(4001, 'x');
    // The pattern repeats after 251 bytes, out of step with the 16-byte lines, so a line taken
    // from a wrong offset shows different digits. Byte 4000 is 4000 - 15 * 251 = 235, or EB.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    auto value = Blob(bytes);
    auto column = Column(OCI_CDT_LOB, OCI_BLOB);
    ImageEditor editor(column, value.get(), true, nullptr, "Editor");
    EXPECT_EQ(editor.SelectedPage(), ImageEditor::TextPage);
    wxStyledTextCtrl* hex = editor.hexPage();
    EXPECT_EQ(hex->GetLineCount(), 125 + 32 + 126 + 1);  // the last line is empty
    EXPECT_EQ(hex->GetLine(125), "......\n");
    // Line numbers count from 0, so 125 + 32 = 157 is the first tail line, and its offset 2000 is
    // 0x7D0.
    EXPECT_TRUE(hex->GetLine(157).StartsWith("0x0007D0:  "));
    const wxString last = hex->GetLine(282);
    EXPECT_EQ(last.Left(13), "0x000FA0:  EB");
    EXPECT_EQ(last.length(), 51u + 1 + 1 + 1);  // hex part, blank, one character, line feed
    EXPECT_TRUE(hex->GetReadOnly());
    EXPECT_EQ(hex->GetEdgeColumn(), 52);
}

TEST(ImageEditor, TextValuesShowTextAndHexOnlyAndReturnWhatWasTyped)
{
    auto column = Column(OCI_CDT_LOB, OCI_CLOB);
    // One value serves both editors. The expected strings below are built from it, so typing that
    // leaked into the caller's value would make them differ.
    kxWValue clob(wxString::FromUTF8("Grüße\nzwei"));
    {
        ImageEditor editor(column, &clob, false, nullptr, "Editor");
        EXPECT_EQ(editor.GetTitle(), "Lob Editor");
        EXPECT_FALSE(editor.HasImagePage());
        EXPECT_EQ(editor.notebook()->GetPageCount(), 2u);
        EXPECT_EQ(editor.textPage()->GetText(), wxString(clob));
        EXPECT_FALSE(editor.textPage()->GetReadOnly());
        EXPECT_EQ(wxString(editor.GetValue()), wxString(clob));
        // The text has 10 characters, but ü and ß take two bytes each in UTF-8, which gives 12.
        EXPECT_EQ(editor.statusBar()->GetStatusText(0), "LOB size: 12 bytes");
        editor.textPage()->AppendText(" drei");
        EXPECT_TRUE(editor.IsChanged());
        EXPECT_EQ(wxString(editor.GetValue()), wxString(clob) + " drei");
        // The size follows the typing, in the bytes of the text's UTF-8.
        EXPECT_EQ(editor.statusBar()->GetStatusText(0), "LOB size: 17 bytes");
        // The control counts positions in UTF-8 bytes: 7 bytes are the five letters of "Grüße".
        // From 17 bytes that leaves 10, the line feed and "zwei drei".
        editor.textPage()->DeleteRange(0, 7);
        EXPECT_EQ(editor.statusBar()->GetStatusText(0), "LOB size: 10 bytes");
    }
    // The same text under a LONG column: the title follows the column type, and the third
    // constructor argument makes the editor read-only.
    auto longColumn = Column(OCI_CDT_LONG, OCI_CLONG);
    ImageEditor readOnly(longColumn, &clob, true, nullptr, "Editor");
    EXPECT_EQ(readOnly.GetTitle(), "Long Editor");
    EXPECT_TRUE(readOnly.textPage()->GetReadOnly());
    EXPECT_EQ(readOnly.statusBar()->GetStatusText(1), "ReadOnly");
    EXPECT_FALSE(readOnly.toolBar()->GetToolEnabled(ImageEditor::ID_LOAD));
    EXPECT_FALSE(readOnly.toolBar()->GetToolEnabled(ImageEditor::ID_CLEAR));
    // Saving writes the value to a file and leaves the value itself alone, so it stays available
    // when Load and Clear are off.
    EXPECT_TRUE(readOnly.toolBar()->GetToolEnabled(ImageEditor::ID_SAVE));
}

// Bytes change only through Load and Clear: the Text page of a BLOB, a
// LONG RAW or a file takes no typing, whatever the value, so none is
// dropped on OK; a text value's page does.
TEST(ImageEditor, OnlyATextValuesTextPageTakesTyping)
{
    auto bytes = Blob("old bytes");
    kxWValue null;
    kxWValue text(wxString("old text"));
    const struct {
        unsigned type, subtype;
        kxWValue* value;
        bool typing;
    } cases[] = {
        {OCI_CDT_LOB, OCI_BLOB, bytes.get(), false}, {OCI_CDT_LOB, OCI_BLOB, &null, false},
        {OCI_CDT_LONG, OCI_BLONG, bytes.get(), false}, {OCI_CDT_FILE, OCI_BFILE, bytes.get(), false},
        {OCI_CDT_LOB, OCI_CLOB, &null, true},          {OCI_CDT_LONG, OCI_CLONG, &text, true},
    };
    for (const auto& c : cases) {
        auto column = Column(c.type, c.subtype);
        ImageEditor editor(column, c.value, false, nullptr, "Editor");
        const wxString before = editor.textPage()->GetText();
        // AppendText goes through the control's own read-only check, so a page closed to typing
        // ignores this call as well.
        editor.textPage()->AppendText("typed");
        EXPECT_EQ(editor.textPage()->GetText() == before + "typed", c.typing) << c.type << " " << c.subtype;
        EXPECT_EQ(editor.IsChanged(), c.typing) << c.type << " " << c.subtype;
        // The null BLOB is left out here, having no bytes to compare.
        if (!c.typing && c.value == bytes.get()) {
            EXPECT_EQ(BytesOf(editor.GetValue()), "old bytes") << c.type;
        }
    }
}

// Without a value the title given by the caller stays, although the column is a LOB as in the
// tests above.
TEST(ImageEditor, NullOpensEmptyWithTheCallersTitle)
{
    auto column = Column(OCI_CDT_LOB, OCI_BLOB);
    kxWValue null;
    ImageEditor editor(column, &null, false, nullptr, "Editor");
    EXPECT_EQ(editor.GetTitle(), "Editor");
    EXPECT_EQ(editor.statusBar()->GetStatusText(0), "LOB size: 0 bytes");
    EXPECT_TRUE(editor.textPage()->GetText().empty());
    // Null stays null and does not turn into an empty value when the editor closes unchanged.
    EXPECT_TRUE(editor.GetValue().isNull());
}

TEST(ImageEditor, LoadRefreshesTheSelectedPageOnlyAndClearGivesNull)
{
    vz::test::TempDir dir;
    vz::test::WriteFile(dir.file("new.bin"), "new bytes");
    auto value = Blob("old bytes");
    auto column = Column(OCI_CDT_LOB, OCI_BLOB);
    ImageEditor editor(column, value.get(), false, nullptr, "Editor");
    // The hex page must be selected before loading, because loading fills just the page in front.
    // The text page then still shows the old bytes.
    editor.notebook()->SetSelection(editor.notebook()->GetPageIndex(editor.hexPage()));
    ASSERT_TRUE(editor.LoadFromFile(wxString::FromUTF8(dir.file("new.bin"))));
    EXPECT_TRUE(editor.hexPage()->GetText().Contains("new bytes"));
    EXPECT_EQ(editor.textPage()->GetText(), "old bytes");
    EXPECT_EQ(editor.statusBar()->GetStatusText(0), "LOB size: 9 bytes");
    // Old and new content are both 9 bytes long, so the size text cannot tell them apart; this
    // comparison does.
    EXPECT_EQ(BytesOf(editor.GetValue()), "new bytes");

    ASSERT_TRUE(editor.SaveToFile(wxString::FromUTF8(dir.file("saved.bin"))));
    EXPECT_EQ(vz::test::ReadFile(dir.file("saved.bin")), "new bytes");

    // Created before the failing load so that its message is recorded here and does not block the
    // test with an open dialog.
    vz::test::ModalAnswers answers;
    EXPECT_FALSE(editor.LoadFromFile(wxString::FromUTF8(dir.file("missing.bin"))));
    EXPECT_EQ(answers.messages.size(), 1u);
    // A load that fails leaves the earlier value in place.
    EXPECT_EQ(BytesOf(editor.GetValue()), "new bytes");

    editor.ClearValue();
    EXPECT_TRUE(editor.GetValue().isNull());
    EXPECT_EQ(editor.statusBar()->GetStatusText(0), "LOB size: 0 bytes");
}

TEST(ImageEditor, CancelAfterAChangeAsksAndClosingIsRefused)
{
    auto value = Blob("bytes");
    auto column = Column(OCI_CDT_LOB, OCI_BLOB);
    vz::test::ModalAnswers answers;
    // Each round uses a new editor on the same value. Answering No drops the change and ends with
    // Cancel, answering Yes ends with OK.
    for (int answer : {wxID_NO, wxID_YES}) {
        ImageEditor editor(column, value.get(), false, nullptr, "Editor");
        editor.ClearValue();
        // Queued before ShowModal, which blocks; the function runs once the dialog's own event
        // loop is going.
        editor.CallAfter([&] {
            EXPECT_FALSE(editor.Close(false));
            EXPECT_TRUE(editor.IsModal());
            // The answer has to be waiting before the cancel event, as the question is asked while
            // that event is processed.
            answers.answers.push_back(answer);
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            editor.ProcessWindowEvent(cancel);
        });
        EXPECT_EQ(editor.ShowModal(), answer == wxID_YES ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(answers.messages.back(), "Save changed to Table?");
        EXPECT_EQ(answers.captions.back(), "Confirm");
    }
}

}  // namespace
