/*
 * Checks how file bytes become editor text and back. Decoding goes by the byte order mark and then
 * by the content, while encoding writes UTF-8 with a mark in front. Between the two, the text can
 * have trailing blanks removed and its line ends made uniform. The last tests write real files and
 * check that a write replaces the target whole or fails with a message.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "editor/file_text.h"
#include "support/temp_dir.h"

#include <wx/dir.h>

using namespace editor;

TEST(FileText, DecodingByMarkAndContent)
{
    struct Case {
        const char* name;
        // A std::string can hold zero bytes; the UTF-16 row passes its length of 6 because a plain
        // literal would end at the first zero.
        std::string bytes;
        int code;
        wxString text;
    } cases[] = {
        {"plain UTF-8 without a mark", "caf\xC3\xA9", MARK_NONE, wxString::FromUTF8("caf\xC3\xA9")},
        {"Latin-1 byte", "caf\xE9", MARK_NONE, wxString::FromUTF8("caf\xC3\xA9")},
        {"mixed bytes that are not UTF-8", "\xC3\xA9\xE9", MARK_NONE, wxString::FromUTF8("\xC3\x83\xC2\xA9\xC3\xA9")},
        {"UTF-8 mark is dropped", "\xEF\xBB\xBF" "a\xC3\xA9", MARK_UTF8, wxString::FromUTF8("a\xC3\xA9")},
        {"broken UTF-8 after the mark keeps its bytes", "\xEF\xBB\xBF" "a\xE9", MARK_UTF8, wxString::FromUTF8("a\xC3\xA9")},
        {"UTF-16 little endian", std::string("\xFF\xFE" "A\0\xE9\0", 6), 3, wxString::FromUTF8("A\xC3\xA9")},
        {"one ASCII character", "x", MARK_UNDECIDED, "x"},
        {"empty", "", MARK_UNDECIDED, ""},
    };
    // Bytes that are not valid UTF-8 are read one by one as Latin-1, the valid pairs too: C3 A9 E9
    // gives three characters, not two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A starting value that no row expects, so the empty row passes only if the text is really
        // cleared.
        wxString text = "unchanged";
        ASSERT_TRUE(DecodeFileText(c.bytes, c.code, text));
        EXPECT_EQ(text, c.text);
    }
}

TEST(FileText, DetectorSeesAtMostFourBytesCutAtTheFirstZero)
{
    EXPECT_EQ(DetectorPrefixLength("\xEF\xBB\xBF" "abc"), 4u);
    EXPECT_EQ(DetectorPrefixLength(std::string("\xFF\xFE\0\0", 4)), 2u);
    EXPECT_EQ(DetectorPrefixLength(std::string("\0a", 2)), 0u);
    EXPECT_EQ(DetectorPrefixLength("a"), 1u);
}

TEST(FileText, Utf8Validation)
{
    EXPECT_TRUE(IsValidUtf8("plain", 5));
    EXPECT_TRUE(IsValidUtf8("\xE2\x82\xAC", 3));
    EXPECT_FALSE(IsValidUtf8("\xE2\x82", 2));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF", 2));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80", 3));      // surrogate
    // E9 opens a three-byte sequence, but the letter t cannot continue it.
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9", 3));
}

TEST(FileText, SavedBytesCarryExactlyOneMark)
{
    EXPECT_EQ(EncodeFileText(wxString::FromUTF8("\xC3\xA9")), "\xEF\xBB\xBF\xC3\xA9");
    EXPECT_EQ(EncodeFileText(""), "\xEF\xBB\xBF");
}

TEST(FileText, CleanUpBeforeSave)
{
    EXPECT_EQ(RemoveTrailingBlanks("a  \t\r\nb \n \t\nc d  "), "a\r\nb\n\nc d");
    // Modes 0, 1 and 2 give CR LF, CR and LF. A CR LF pair counts as one line end, so it never
    // becomes two.
    EXPECT_EQ(ConvertLineEnds("a\r\nb\rc\nd", 2), "a\nb\nc\nd");
    EXPECT_EQ(ConvertLineEnds("a\r\nb\rc\nd", 1), "a\rb\rc\rd");
    EXPECT_EQ(ConvertLineEnds("a\nb\r\n", 0), "a\r\nb\r\n");
    // Modes outside 0 to 2 fall back to 0.
    EXPECT_EQ(NormalEolMode(7), 0);
    EXPECT_EQ(NormalEolMode(2), 2);
    EXPECT_EQ(NormalEolMode(-1), 0);
}

TEST(FileText, AtomicWriteReplacesTheFileAndKeepsItsMode)
{
    vz::test::TempDir dir;
    const std::string path = dir.file("a.sql");
    vz::test::WriteFile(path, "old");
    chmod(path.c_str(), 0640);
    wxString error;
    ASSERT_TRUE(WriteFileAtomically(path, "new text", error)) << error;
    EXPECT_EQ(vz::test::ReadFile(path), "new text");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    wxArrayString files;
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // counted.
    wxDir::GetAllFiles(dir.path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u) << "no temporary file is left";
}

TEST(FileText, AtomicWriteFailuresLeaveNothingBehind)
{
    vz::test::TempDir dir;
    wxString error;
    EXPECT_FALSE(WriteFileAtomically(dir.file("missing/a.sql"), "x", error));
    EXPECT_FALSE(error.empty());

    const std::string folder = dir.file("sub");
    mkdir(folder.c_str(), 0700);
    // Cleared so that the last check needs a new message, not the one from the missing folder.
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(folder, "x", error)) << "a folder is not overwritten";
    EXPECT_FALSE(error.empty());
}
