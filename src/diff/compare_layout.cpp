/*
 * Turns lines into pixels and back for the overview bar, and compare rows into drawing pieces and
 * navigation targets. A BarGeometry is filled in steps: CalcThumb sets the frame's height,
 * CalcLineToPos or CalcPosToLine its position, and Calc then derives the drawn top and its line
 * from both. In the navigation functions result row n stands for pane line n - 1.
 */
#include "diff/compare_layout.h"

#include <algorithm>

namespace diff_layout {

namespace {

// Pixel and line conversions are done in single precision and truncated, so
// the frame lands where the bands are drawn.
int Scale(int value, int from, int to)
{
    return static_cast<int>(static_cast<float>(value) / static_cast<float>(from) *
                            static_cast<float>(to));
}

// Guards the divisors: a range or height of zero or less counts as 1.
int Positive(int value)
{
    return value > 0 ? value : 1;
}

wxString WithoutLineFeed(const wxString& text)
{
    if (!text.empty() && text.Last() == '\n')
        return text.Left(text.length() - 1);
    return text;
}

bool EmptyOrLineFeed(const wxString& text)
{
    return text.empty() || text == "\n";
}

}  // namespace

void BarGeometry::CalcThumb(int drawHeight)
{
    // Whole pixels per line come first: 400 pixels for 150 lines give 2, and 30 visible lines then
    // give a height of 60. More lines than pixels give 0, which is raised to 1 below.
    m_thumbHeight = (drawHeight / Positive(m_range)) * m_thumbSize;
    if (m_thumbHeight <= 1)
        m_thumbHeight = 1;
}

void BarGeometry::CalcLineToPos(int line, int drawHeight)
{
    m_thumbPos = Scale(line, Positive(m_range), drawHeight) + kBarMargin;
}

void BarGeometry::CalcPosToLine(int y, int drawHeight)
{
    if (y <= kBarMargin)
        m_thumbPos = kBarMargin;
    else if (y > drawHeight)
        m_thumbPos = drawHeight;
    else
        m_thumbPos = y;
    m_pos = Scale(m_thumbPos, Positive(drawHeight), m_range);
    if (m_pos <= 1)
        m_pos = 1;
}

void BarGeometry::Calc(int drawHeight)
{
    // With 400 pixels, 200 lines, position 390 and height 60, the top moves up to 340 and its line
    // is (340 - 20) / 400 * 200 = 160.
    m_thumbTop = m_thumbPos + m_thumbHeight > drawHeight ? drawHeight - m_thumbHeight : m_thumbPos;
    m_clickLine = Scale(m_thumbTop - kBarMargin, Positive(drawHeight), m_range);
    if (m_clickLine <= 0)
        m_clickLine = 0;
}

Band RowBand(int row, int rows, int clientHeight)
{
    const long long area = clientHeight - 2 * kBarMargin;
    // Both edges come from this one formula, so neighbouring bands meet without gaps: 4 rows on
    // 440 pixels end at 120, 220, 320 and 420. The long long product keeps large row counts from
    // overflowing; `rows` must not be 0.
    auto end = [&](int r) { return static_cast<int>(kBarMargin + ((r + 1LL) * area) / rows); };
    const int top = row == 0 ? 0 : end(row - 1);
    const int bottom = end(row);
    return {top, bottom > top ? bottom - top : 1};
}

wxString IndicatorTipAt(int x)
{
    if (x >= 21 && x <= 69)
        return "Line Deleted..";
    if (x >= 71 && x <= 119)
        return "Lines Added..";
    if (x > 120)
        return "Lines Changed..";
    return wxString();
}

wxString SplitwxStringToLine(const wxString& text)
{
    wxString out;
    out.reserve(text.length() * 2);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        out += *it;
        out += '\n';
    }
    return out;
}

std::vector<StripRun> CharacterRuns(const CmpMgr& cmp,
                                    const std::function<int(const wxString&)>& width)
{
    std::vector<StripRun> runs;
    const auto& left = cmp.m_diff.m_left;
    const auto& right = cmp.m_diff.m_right;
    // Each strip row has its own pen. With characters 8 wide, an equal 'a', a deleted 'b' and an
    // equal 'c' put 'c' at 16 on the left row and at 8 on the right.
    int leftPen = 0, rightPen = 0;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        const wxString leftText = WithoutLineFeed(left[i].text);
        const wxString rightText = WithoutLineFeed(right[i].text);
        const int w = EmptyOrLineFeed(left[i].text) ? width(rightText) : width(leftText);
        switch (right[i].kind) {
        case 'N':
            runs.push_back({0, leftPen, leftText, false});
            runs.push_back({1, rightPen, rightText, false});
            leftPen += w;
            rightPen += w;
            break;
        case 'A':
            runs.push_back({1, rightPen, rightText, true});
            rightPen += w;
            break;
        case 'D':
            runs.push_back({0, leftPen, leftText, true});
            leftPen += w;
            break;
        case 'C':
            if (!EmptyOrLineFeed(left[i].text)) {
                runs.push_back({0, leftPen, leftText, true});
                leftPen += w;
            }
            runs.push_back({1, rightPen, rightText, true});
            rightPen += w;
            break;
        default:
            break;
        }
    }
    return runs;
}

int NextDifference(const std::vector<diffLine>& left, int top)
{
    for (size_t i = static_cast<size_t>(std::max(top + 2, 0)); i < left.size(); ++i)
        if (left[i].kind != 'N')
            return static_cast<int>(i) - 1;
    return -1;
}

int PreviousDifference(const std::vector<diffLine>& left, int top)
{
    for (int i = std::min(top - 1, static_cast<int>(left.size()) - 1); i >= 1; --i)
        if (left[i].kind != 'N')
            return i - 1;
    return -1;
}

}  // namespace diff_layout
