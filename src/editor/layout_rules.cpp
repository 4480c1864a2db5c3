/*
 * Holds the arithmetic for page breaks, preview size, line jumps and the line number margin,
 * working on plain values without touching a window.
 */
#include "editor/layout_rules.h"

#include <algorithm>

namespace editor {

std::vector<int> PaginateDocument(int length, const std::function<int(int from)>& formatPage)
{
    std::vector<int> starts;
    int pos = 0;
    while (pos < length) {
        starts.push_back(pos);
        int next = formatPage(pos);
        // Moves on by at least one position, so a page that fits nothing cannot loop forever.
        pos = next > pos ? next : pos + 1;
    }
    return starts;
}

int EstimatePageCount(int pagesSoFar, int lineCount, int lastLinePlaced)
{
    // Scales the pages so far to the whole document: 3 pages for 60 of 200 lines give 600 / 60 + 1
    // = 11. The product is taken in long long because it may exceed int.
    return static_cast<int>(static_cast<long long>(pagesSoFar) * lineCount /
                            std::max(1, lastLinePlaced)) + 1;
}

wxRect PreviewFrameRect(const wxRect& clientArea)
{
    // A 1000x500 area is cut to 600x500, then to 560x460 by the margins.
    wxRect box = clientArea.Intersect(wxRect(clientArea.GetTopLeft(), wxSize(600, 700)));
    return box.Deflate(20, 20);
}

bool GoToTarget(const wxString& field, int currentLine, int lastLine, int& target)
{
    long long number = 0;
    if (!field.empty()) {
        size_t i = 0;
        bool negative = false;
        if (field[0] == '+' || field[0] == '-') {
            negative = field[0] == '-';
            i = 1;
        }
        // A sign alone is refused, whereas an empty field passes with number 0.
        if (i >= field.length())
            return false;
        for (; i < field.length(); ++i) {
            wxUniChar c = field[i];
            if (c < '0' || c > '9')
                return false;
            // Beyond any document's length; keep the value from overflowing.
            if (number < 10000000000LL)
                number = number * 10 + (c.GetValue() - '0');
        }
        if (negative)
            number = -number;
    }
    // Typed numbers count from 1, lines from 0: "12" gives 11. Empty, "0" and negative input fall
    // below 0 and keep the current line.
    long long line = number - 1;
    target = line < 0 || line > lastLine ? currentLine : static_cast<int>(line);
    return true;
}

wxString LineNumberSample(long configuredLength, int lineCount)
{
    long digits = 1;
    for (long n = std::max(lineCount, 1); n >= 10; n /= 10)
        ++digits;
    // Leaves room for the underscore and every digit: 1234 lines need at least 5, giving "_9999".
    const long length = std::max(configuredLength, 1 + digits);
    return "_" + wxString('9', static_cast<size_t>(length - 1));
}

}  // namespace editor
