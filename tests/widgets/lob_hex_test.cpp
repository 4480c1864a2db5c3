/*
 * Checks the text LobHexText builds from raw bytes. Counting byte patterns go in, and the result
 * is split into lines, so that a byte's value tells its offset modulo 256. The first test pins
 * down a single line's layout; the second checks line counts and offsets around the 4000-byte
 * limit where the middle is replaced by dots.
 */
#include <gtest/gtest.h>

#include <wx/tokenzr.h>

#include <vector>

#include "widgets/lob_hex.h"

namespace {

// The values wrap at 256, so the byte at offset 4000 is 4000 - 15 * 256 = 160, or A0.
std::vector<unsigned char> Bytes(size_t n)
{
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

// The final line feed is removed before splitting, or an empty extra line would be counted. The 0
// turns off wxSplit's escape character, as a backslash can occur among the shown characters.
wxArrayString Lines(size_t n)
{
    const std::vector<unsigned char> bytes = Bytes(n);
    const wxString text = LobHexText(bytes.data(), bytes.size());
    EXPECT_TRUE(text.empty() || text.EndsWith("\n"));
    return wxSplit(text.BeforeLast('\n'), '\n', 0);
}

TEST(LobHex, LinesShowOffsetHexPairsAndCharacters)
{
    const wxArrayString lines = Lines(20);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0x000000:  0001 0203 0405 0607 0809 0A0B 0C0D 0E0F  ................");
    // The short last line is padded so its characters line up (column 52).
    EXPECT_EQ(lines[1], "0x000010:  1011 1213" + wxString(' ', 32) + "....");
    EXPECT_EQ(Lines(0).size(), 0u);

    // Characters from 0x20 up show as themselves, 0x7F and 0xE9 included, while 0x0A and 0x1F
    // become dots; a raw line feed would break the line.
    const std::vector<unsigned char> text = {'A', 'z', ' ', '~', 0x7F, 0xE9, 0x0A, 0x1F};
    EXPECT_EQ(LobHexText(text.data(), text.size()),
              "0x000000:  417A 207E 7FE9 0A1F" + wxString(' ', 22) + "Az ~\x7F" + wxString(wxUniChar(0xE9)) +
                  "..\n");
}

TEST(LobHex, LongValuesShowTheirFirstAndLast2000BytesAroundDottedLines)
{
    // 4015 bytes still end with the line at 4000, now holding 15 bytes. 10000 is a multiple of 16,
    // so its tail fills exactly 125 lines.
    const struct {
        size_t size;
        size_t lines;
        const char* last;
    } cases[] = {
        {4000, 250, "0x000F90:  "},
        {4001, 125 + 32 + 126, "0x000FA0:  A0"},
        {4015, 125 + 32 + 126, "0x000FA0:  A0A1"},
        {10000, 125 + 32 + 125, "0x002700:  0001 0203 0405 0607 0809 0A0B 0C0D 0E0F"},
    };
    for (const auto& c : cases) {
        const wxArrayString lines = Lines(c.size);
        ASSERT_EQ(lines.size(), c.lines) << c.size;
        EXPECT_TRUE(lines.Last().StartsWith(c.last)) << lines.Last();
        for (const wxString& line : lines)
            if (line != "......")
                EXPECT_EQ(line[52 - 1], ' ') << line;  // the character column starts after the edge
        if (c.size <= 4000)
            continue;
        EXPECT_EQ(lines[124].Left(11), "0x0007C0:  ");
        for (size_t i = 125; i < 157; ++i)
            EXPECT_EQ(lines[i], "......");
        // The size is rounded down to a whole line before 2000 is taken off, so tail lines start
        // at multiples of 16: 4015 gives 4000 - 2000 = 0x7D0.
        EXPECT_TRUE(lines[157].StartsWith(wxString::Format("0x%06X:  ", static_cast<unsigned>(c.size / 16 * 16 - 2000))))
            << lines[157];
    }
    // 416 / 16 = 0x1A.
    EXPECT_TRUE(Lines(500)[26].StartsWith("0x0001A0:  "));
}

}  // namespace
