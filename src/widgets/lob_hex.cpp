/*
 * Turns a byte buffer into dump lines of 16 bytes: LobHexText picks the ranges, AppendRange cuts
 * them into lines and AppendLine formats one.
 */
#include "widgets/lob_hex.h"

namespace {

// A multiple of 16 (125 lines), so the head ends with a full line and the tail can start on a line
// boundary.
constexpr size_t kEdge = 2000;
constexpr size_t kHexWidth = 51;  // offset prefix and 16 bytes in hex

void AppendLine(wxString& out, const unsigned char* data, size_t offset, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    // The last offset digit is a fixed 0, so offset has to be a multiple of 16.
    wxString line = wxString::Format("0x%05X0:  ", static_cast<unsigned>(offset / 16));
    for (size_t i = 0; i < count; ++i) {
        line += digits[data[offset + i] >> 4];
        line += digits[data[offset + i] & 0xF];
        if (i % 2 == 1)
            line += ' ';
    }
    if (line.length() < kHexWidth)
        line.append(kHexWidth - line.length(), ' ');
    line += ' ';
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = data[offset + i];
        line += c < 32 ? wxUniChar('.') : wxUniChar(static_cast<unsigned>(c));
    }
    out += line;
    out += '\n';
}

void AppendRange(wxString& out, const unsigned char* data, size_t from, size_t to)
{
    for (size_t offset = from; offset < to; offset += 16)
        AppendLine(out, data, offset, to - offset < 16 ? to - offset : 16);
}

}  // namespace

wxString LobHexText(const unsigned char* data, size_t size)
{
    wxString out;
    if (size <= kLobHexWhole) {
        AppendRange(out, data, 0, size);
        return out;
    }
    AppendRange(out, data, 0, kEdge);
    for (int i = 0; i < 32; ++i)
        out += "......\n";
    // Rounding size down first keeps the tail on multiples of 16: 5000 bytes give 4992 - 2000 =
    // 2992, so the last 2008 bytes are shown.
    AppendRange(out, data, size / 16 * 16 - kEdge, size);
    return out;
}
