// What the profiler's Summary page shows from the totals: a run without
// data shows zeros and an empty gauge, times are in milliseconds without
// leading blanks, and a trigger's source starts at its DECLARE or BEGIN.
#include <gtest/gtest.h>

#include "plsql/profiler_browser.h"

// Feeds hand-filled totals to the row builders behind the Summary page and pins down row order,
// labels and number format, then checks the text helpers for trigger sources, unit names and tree
// icons. The calls take plain values and need neither a session nor a window. Rows are mostly
// checked by position, so adding or moving one in a builder means changing the sizes and indexes
// here.
TEST(ProfilerSummary, RowsOfEachLevelAndNoDivisionByZero)
{
    ProfilerTotals none;
    const auto all = AllRunsSummaryRows(none);
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0], std::make_pair(wxString("# of Runs"), wxString("0")));
    EXPECT_EQ(all[3].second, "0.00 ms");
    EXPECT_EQ(all[4].second, "0.00 ms");
    // Covered over executable lines would be 0/0 here; a NaN would fail this comparison, as it
    // equals nothing.
    EXPECT_EQ(CoverageFraction(none), 0.0f);

    ProfilerTotals t;
    t.runComment = "nightly";
    t.lines = 8;
    t.covered = 6;
    t.totalMs = 1234.5678;
    t.averageMs = 0.126;
    t.packages = 1;
    t.longer100 = 2;
    const auto run = RunSummaryRows(t);
    ASSERT_EQ(run.size(), 13u);
    EXPECT_EQ(run[0].second, "nightly");
    EXPECT_EQ(run[4], std::make_pair(wxString("# of Packages"), wxString("1")));
    EXPECT_EQ(run[8], std::make_pair(wxString("Total Execution Time"), wxString("1234.57 ms")));
    EXPECT_EQ(run[12], std::make_pair(wxString("# of lines Executing  > 100x Longer than the Average"),
                                      wxString("2")));
    const auto unit = UnitSummaryRows(t);
    ASSERT_EQ(unit.size(), 11u);
    EXPECT_EQ(unit[4].first, "# of Executable lines");
    EXPECT_EQ(unit[7].second, "0.13 ms");
    // 6 covered of 8 executable lines.
    EXPECT_FLOAT_EQ(CoverageFraction(t), 0.75f);
    EXPECT_EQ(ProfilerNumber(3.14159), "3.14");
}

TEST(ProfilerSource, TriggerTextStartsAtItsBodyAndUnitNamesShowOtherOwners)
{
    EXPECT_EQ(TriggerBodyFrom("TRIGGER t\nbefore insert on emp\nfor each row\ndeclare\n x number;\nbegin\n"),
              "declare\n x number;\nbegin\n");
    EXPECT_EQ(TriggerBodyFrom("TRIGGER t after delete on emp\nBEGIN null; END;\n"), "BEGIN null; END;\n");
    EXPECT_EQ(ProfilerUnitText("SCOTT", "PKG", "SCOTT"), "PKG");
    EXPECT_EQ(ProfilerUnitText("<anonymous>", "<anonymous>", "SCOTT"), "<anonymous>");
    // The owner is compared with its case: scott is not SCOTT, so the prefix appears.
    EXPECT_EQ(ProfilerUnitText("scott", "PKG", "SCOTT"), "scott.PKG");
    EXPECT_EQ(ProfilerExplorer::StrTypeToIconId("package body"), 4);
    EXPECT_EQ(ProfilerExplorer::StrTypeToIconId("ANONYMOUS BLOCK"), 2);
    EXPECT_EQ(ProfilerExplorer::StrTypeToIconId("type body"), 8);
}
