/*
 * Exercises the line compare of two texts or files. It takes two steps in a fixed order: compare()
 * reads both sides and finds the matching lines, then store_diff() lays the sides out in m_diff,
 * where every line has a kind. The tests check that layout, the line hash, the reading of files,
 * the refusal of too large an input and the packed bit table. A plain version of the matching,
 * written here, serves as the measure for the engine's faster one.
 */
#include <gtest/gtest.h>

#include "diff/compare_engine.h"
#include "support/temp_dir.h"

#include <random>

namespace {

// A side's list as "kind:text" items, line feeds shown as "|".
std::vector<std::string> Render(const std::vector<diffLine>& side)
{
    std::vector<std::string> out;
    for (const auto& e : side) {
        wxString t = e.text;
        t.Replace("\n", "|");
        // The kind is a single character code, so kind 'N' with the text "a\n" becomes "N:a|".
        out.push_back(std::string(1, char(e.kind)) + ":" + std::string(t.utf8_str()));
    }
    return out;
}

struct Case {
    const char* name;
    const char* left;
    const char* right;
    std::vector<std::string> expectLeft;
    std::vector<std::string> expectRight;
};

class CompareStrings : public testing::TestWithParam<Case> {};

TEST_P(CompareStrings, LaysOutBothSides)
{
    const Case& c = GetParam();
    CmpMgr cmp;
    // compare() returns false when it refuses its input, and then there is no layout to check.
    ASSERT_TRUE(cmp.compare(cmpStrings, wxString::FromUTF8(c.left), wxString::FromUTF8(c.right)));
    cmp.store_diff();
    EXPECT_EQ(Render(cmp.m_diff.m_left), c.expectLeft);
    EXPECT_EQ(Render(cmp.m_diff.m_right), c.expectRight);
    EXPECT_EQ(cmp.m_diff.m_left.size(), cmp.m_diff.m_right.size());
}

// Both lists open with an entry without text, so the lines proper start at index 1. N is a matched
// line, D one found only on the left, A one found only on the right, and C a line paired with a
// different one. A lone D or A line appears with its text on both sides. In a changed gap the
// lines are paired from the top and the shorter side is filled with empty entries: b and c against
// q give C:b with C:q, then C:c with an empty D.
INSTANTIATE_TEST_SUITE_P(
    Engine, CompareStrings,
    testing::Values(
        Case{"Identical", "a\nb", "a\nb", {"N:", "N:a|", "N:b|"}, {"N:", "N:a|", "N:b|"}},
        Case{"EmptyTexts", "", "", {"N:", "N:|"}, {"N:", "N:|"}},
        Case{"DeletedLineSharedOnBothSides", "a\nb\nc", "a\nc",
             {"N:", "N:a|", "D:b|", "N:c|"}, {"N:", "N:a|", "D:b|", "N:c|"}},
        Case{"TieBreakSkipsTheRightLineFirst", "A\nB", "B\nA",
             {"N:", "A:B|", "N:A|", "D:B|"}, {"N:", "A:B|", "N:A|", "D:B|"}},
        Case{"TrailingLineBreakAddsAnEmptyLine", "x", "x\n", {"N:", "N:x|", "A:|"},
             {"N:", "N:x|", "A:|"}},
        Case{"NoCommonLine", "x", "y", {"N:", "C:x|"}, {"N:", "C:y|"}},
        Case{"NoCommonLineUnevenSides", "x", "y\nz\nw", {"N:", "C:x|", "A:|", "A:|"},
             {"N:", "C:y|", "A:z|", "A:w|"}},
        Case{"ChangedGapPadsTheShorterSide", "a\nb\nc\nz", "a\nq\nz",
             {"N:", "N:a|", "C:b|", "C:c|", "N:z|"}, {"N:", "N:a|", "C:q|", "D:|", "N:z|"}},
        Case{"BlanksIgnoredButShownAsRead", "select a from b\n \t", "selectafromb\n",
             {"N:", "N:select a from b|", "N: \t|"}, {"N:", "N:selectafromb|", "N:|"}},
        Case{"NonLatinLines", "\xd0\xb0\n\xce\xb2", "\xd0\xb0\n\xce\xb3",
             {"N:", "N:\xd0\xb0|", "C:\xce\xb2|"}, {"N:", "N:\xd0\xb0|", "C:\xce\xb3|"}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(CompareEngine, HashIsTheWeightedSumOfCodePoints)
{
    CmpMgr cmp;
    EXPECT_EQ(cmp.hash_string(""), 0u);
    EXPECT_EQ(cmp.hash_string("\n"), 10u);
    // Each code point is multiplied by its position, counted from 1: 97*1 + 100*2 + 10*3 = 327 for
    // "ad" and 99*1 + 99*2 + 10*3 = 327 for "cc".
    EXPECT_EQ(cmp.hash_string("ad\n"), 327u);
    EXPECT_EQ(cmp.hash_string("cc\n"), 327u);
}

// "ad" and "cc" share a hash; a changed DDL line must never show as unchanged.
TEST(CompareEngine, LinesWithCollidingHashesAreStillChanged)
{
    CmpMgr cmp;
    cmp.compare(cmpStrings, "x\nad\ny", "x\ncc\ny");
    cmp.store_diff();
    EXPECT_EQ(Render(cmp.m_diff.m_left), (std::vector<std::string>{"N:", "N:x|", "C:ad|", "N:y|"}));
    EXPECT_EQ(Render(cmp.m_diff.m_right), (std::vector<std::string>{"N:", "N:x|", "C:cc|", "N:y|"}));
}

TEST(CompareEngine, FilesAreReadByTheirByteOrderMark)
{
    vz::test::TempDir dir;
    vz::test::WriteFile(dir.file("l.sql"), "\xEF\xBB\xBFselect 1\r\nfrom dual");
    // UTF-16 little endian after its mark. The length of 10 is needed because the text contains
    // zero bytes, at which a plain literal would end. Its final line feed yields the empty last
    // line that is set against "from dual"; the carriage return of the left file must not show up.
    vz::test::WriteFile(dir.file("r.sql"), std::string("\xFF\xFEs\0e\0l\0\n\0", 10));
    CmpMgr cmp;
    cmp.m_leftFile = dir.file("l.sql");
    cmp.m_rightFile = dir.file("r.sql");
    cmp.compare(cmpFiles, "", "");
    cmp.store_diff();
    EXPECT_EQ(Render(cmp.m_diff.m_left), (std::vector<std::string>{"N:", "C:select 1|", "C:from dual|"}));
    EXPECT_EQ(Render(cmp.m_diff.m_right), (std::vector<std::string>{"N:", "C:sel|", "C:|"}));
}

TEST(CompareEngine, MissingFiles)
{
    CmpMgr files;
    files.m_leftFile = "/nonexistent/a";
    files.m_rightFile = "/nonexistent/b";
    // Two unreadable files are no failure: the result is true, but the lists stay empty, without
    // even the leading entry.
    EXPECT_TRUE(files.compare(cmpFiles, "", ""));
    files.store_diff();
    EXPECT_TRUE(files.m_diff.m_left.empty());

    // Text-or-file: a side that cannot be read is one empty line.
    CmpMgr mixed;
    mixed.m_leftFile = "/nonexistent/a";
    mixed.compare(cmpTextOrFile, "", "q");
    mixed.store_diff();
    EXPECT_EQ(Render(mixed.m_diff.m_left), (std::vector<std::string>{"N:", "C:|"}));
    EXPECT_EQ(Render(mixed.m_diff.m_right), (std::vector<std::string>{"N:", "C:q|"}));
}

TEST(CompareEngine, TooLargeACompareIsRefusedWithAMessage)
{
    // The final line feed adds an empty line, so each side has 50,001 lines, and one more in each
    // direction makes 50,002. The square is about 2.5 billion bits, or some 313 MB.
    const size_t lines = 50000;  // 50,002^2 bits is more than the allowed matrix
    wxString left, right;
    for (size_t i = 0; i < lines; ++i) {
        left << i << "\n";
        right << (i + 1) << "\n";
    }
    CmpMgr cmp;
    EXPECT_FALSE(cmp.compare(cmpStrings, left, right));
    EXPECT_TRUE(cmp.LastError().Contains("too large"));
    cmp.store_diff();
    EXPECT_TRUE(cmp.m_diff.m_left.empty());
}

// The matcher computes its table a machine word at a time; it must choose
// exactly the matches of the cell-by-cell recurrence with its tie-break, which
// is spelt out here on random texts over a few letters (so ties abound).
std::vector<std::pair<int32_t, int32_t>> ReferenceMatches(const std::vector<wxString>& a,
                                                          const std::vector<wxString>& b)
{
    const size_t n = a.size(), m = b.size();
    // L[i][j] is the length of the longest common run of matches, gaps allowed, between a from i
    // on and b from j on. It is filled from the end, as each cell needs those below and to the
    // right; the extra row and column of zeros stand for a side that is used up.
    std::vector<std::vector<int>> L(n + 1, std::vector<int>(m + 1, 0));
    std::vector<std::vector<bool>> skipLeft(n + 1, std::vector<bool>(m + 1, false));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;) {
            if (a[i] == b[j]) {
                L[i][j] = L[i + 1][j + 1] + 1;
            } else if (L[i + 1][j] > L[i][j + 1]) {
                // Set only if skipping the left line is strictly better; on a tie the right line
                // is skipped. For A,B against B,A both ways give 1, so the right B is passed over
                // and the A lines are paired as (0, 1).
                skipLeft[i][j] = true;
                L[i][j] = L[i + 1][j];
            } else {
                L[i][j] = L[i][j + 1];
            }
        }
    std::vector<std::pair<int32_t, int32_t>> out;
    size_t k = 0, j = 0;
    // Equal lines are paired at once, which never costs a match. When one side is used up, nothing
    // more can match.
    while (k < n && j < m) {
        if (a[k] == b[j])
            out.emplace_back(int32_t(k++), int32_t(j++));
        else if (skipLeft[k][j])
            ++k;
        else
            ++j;
    }
    return out;
}

TEST(CompareEngine, MatchesTheCellByCellRecurrence)
{
    // The fixed seed repeats the same sequence of numbers on every run, so a failing round can be
    // found again.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        auto randomText = [&](int lines) {
            wxString t;
            for (int i = 0; i < lines; ++i)
                t << wxString(wxChar('a' + rng() % 3)) << (i + 1 < lines ? "\n" : "");
            return t;
        };
        CmpMgr cmp;
        // C++ leaves open which of the two texts is drawn first, so the sides can differ between
        // compilers; the check holds for either order.
        cmp.compare(cmpStrings, randomText(int(rng() % 150)), randomText(int(rng() % 150)));
        // Takes the lines as the engine itself split them, so that the indexes in both match lists
        // mean the same lines.
        std::vector<wxString> a, b;
        for (const auto& l : cmp.m_leftLines)
            a.push_back(l.second);
        for (const auto& l : cmp.m_rightLines)
            b.push_back(l.second);
        ASSERT_EQ(cmp.m_matches, ReferenceMatches(a, b)) << "round " << round;
    }
}

TEST(CompareEngine, BitMatrixKeepsNeighbouringBits)
{
    CBitMatrix m(3, 5);
    // 15 bits fit into 2 bytes only if rows are not padded to whole bytes, which would take 3.
    EXPECT_EQ(m.ByteSize(), 2u);
    m.put(1, 2, true);
    m.put(1, 3, true);
    // Clearing a bit must leave its neighbour alone. Counted row by row these are bits 7 and 8, on
    // either side of a byte boundary.
    m.put(1, 2, false);
    EXPECT_FALSE(m.get(1, 2));
    EXPECT_TRUE(m.get(1, 3));
    EXPECT_FALSE(m.get(2, 4));
}

}  // namespace
