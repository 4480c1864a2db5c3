// The session browser's query, tree columns and layout file, and the texts
// and settings of its trace and kill tools.
#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include "support/temp_dir.h"
#include "tuning/session_columns.h"
#include "tuning/session_trace.h"

namespace {

// Checks the session query's text, the column table, and the layout and trace settings files
// through plain function calls, without a connection or a window. ColInfos() hands out one table
// that can be changed and that the column tests share, so they call ResetColInfos() before relying
// on it and again after changing it. The file tests write into a temporary directory and read the
// values back. Names turns column positions into names, so that expected lists don't depend on
// numbers.
std::vector<wxString> Names(const std::vector<int>& positions)
{
    std::vector<wxString> names;
    for (int pos : positions)
        names.push_back(ColInfos()[pos].name);
    return names;
}

TEST(SessionColumns, QueryNarrowsByExclusionAndFilter)
{
    // With no exclusion and an empty filter there is no WHERE at all, and the text ends in the
    // line break after the table, which is one of the nine counted below.
    const wxString plain = SessionQuery(false, wxString());
    EXPECT_TRUE(plain.StartsWith("SELECT NVL(s.USERNAME,' '),s.PROGRAM,"));
    EXPECT_TRUE(plain.EndsWith("from v$session s\n"));
    EXPECT_EQ(plain.Freq('\n'), 9u);
    // The comments leave out exactly the four columns the table skips.
    EXPECT_NE(plain.Find("/*s.SQL_ID,s.SQL_CHILD_NUMBER,*/"), wxNOT_FOUND);

    const wxString excluded = SessionQuery(true, "s.USERNAME = USER");
    // The exclusion brings its own WHERE, so the filter has to join it with AND. When the filter
    // stands alone, it supplies the WHERE itself.
    EXPECT_TRUE(excluded.EndsWith("from v$session s\nWHERE  ( (USERNAME is not null) and (NVL(osuser,'x') <> "
                                  "'SYSTEM') and (type <> 'BACKGROUND'))\n AND s.USERNAME = USER"));
    EXPECT_TRUE(SessionQuery(false, "s.USERNAME = USER").EndsWith("from v$session s\n WHERE s.USERNAME = USER"));
}

TEST(SessionColumns, LookupsAndTreeColumnsFollowTheTable)
{
    ResetColInfos();
    ASSERT_EQ(ColInfos().size(), 45u);
    // Positions count from zero, so the last of the 45 columns is 44. Names must match in case:
    // "sid" finds nothing and gives -1.
    EXPECT_EQ(GetColumnPos("SID"), 6);
    EXPECT_EQ(GetColumnPos("PADDR"), 10);
    EXPECT_EQ(GetColumnPos("PQ_STATUS"), 44);
    EXPECT_EQ(GetColumnPos("sid"), -1);
    EXPECT_EQ(GetGroupPos("Program"), 1);
    EXPECT_EQ(GetGroupPos("Os User"), 3);
    EXPECT_EQ(GetGroupPos("<None>"), kNoGroup);
    EXPECT_EQ(GetGroupPos("Nobody"), -1);

    // The grouping column comes first and is dropped from its usual place. For group 5, STATUS
    // moves ahead of PROGRAM and isn't repeated after TERMINAL. OSUSER appears only when it is the
    // group, and USERNAME only in the flat tree.
    const struct {
        int group;
        std::vector<wxString> columns;
    } cases[] = {
        {1, {"PROGRAM", "TERMINAL", "STATUS", "SID", "SERIAL#", "PROCESS", "LOGON_TIME"}},
        {kNoGroup, {"USERNAME", "PROGRAM", "TERMINAL", "STATUS", "SID", "SERIAL#", "PROCESS", "LOGON_TIME"}},
        {5, {"STATUS", "PROGRAM", "TERMINAL", "SID", "SERIAL#", "PROCESS", "LOGON_TIME"}},
        {3, {"OSUSER", "PROGRAM", "TERMINAL", "STATUS", "SID", "SERIAL#", "PROCESS", "LOGON_TIME"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(TreeColumns(c.group)), c.columns) << c.group;
    // USERNAME leads the flat tree even when it is marked hidden.
    ColInfos()[0].visible = false;
    EXPECT_EQ(Names(TreeColumns(kNoGroup)).front(), "USERNAME");
    ResetColInfos();
}

TEST(SessionColumns, LayoutFileKeepsEveryColumnAndTheSplit)
{
    vz::test::TempDir dir;
    const wxString file = wxString::FromUTF8(dir.path()) + "/WIDGET_GUI.INI";
    ResetColInfos();
    EXPECT_FALSE(HasSessionLayout(file));
    // With no file to read, loading returns -1 in place of a split mode and leaves the table as it
    // was.
    EXPECT_EQ(LoadSessionLayout(file), -1);
    EXPECT_TRUE(ColInfos()[6].visible);

    ColInfos()[GetColumnPos("SERIAL#")].width = 77;
    ColInfos()[GetColumnPos("MACHINE")].visible = true;
    SaveSessionLayout(file, 2);
    EXPECT_TRUE(HasSessionLayout(file));
    {
        // The inner scope closes this object before the layout is loaded again, so the loader
        // reads the file with the entries already deleted.
        wxFileConfig config(wxString(), wxString(), file, wxString(), wxCONFIG_USE_LOCAL_FILE);
        config.SetPath("/SessionManager");
        // Three entries for each column (visible, width, caption) and one for the split: 45 * 3 +
        // 1 = 136.
        EXPECT_EQ(config.GetNumberOfEntries(), 45u * 3 + 1);
        // A column the file lost becomes hidden, 100 wide, captioned by its name.
        config.DeleteEntry("Session.PROCESS.Visible");
        config.DeleteEntry("Session.PROCESS.Width");
        config.DeleteEntry("Session.PROCESS.Caption");
        config.Flush();
    }
    // Back to the defaults first, so that the width of 77 and the visible MACHINE can only have
    // come from the file.
    ResetColInfos();
    EXPECT_EQ(LoadSessionLayout(file), 2);
    EXPECT_EQ(ColInfos()[GetColumnPos("SERIAL#")].width, 77);
    EXPECT_TRUE(ColInfos()[GetColumnPos("MACHINE")].visible);
    EXPECT_EQ(ColInfos()[GetColumnPos("MACHINE")].caption, "Machine");
    const ColInfo& process = ColInfos()[GetColumnPos("PROCESS")];
    EXPECT_FALSE(process.visible);
    EXPECT_EQ(process.width, 100);
    EXPECT_EQ(process.caption, "PROCESS");
    ResetColInfos();
}

TEST(SessionTrace, LevelsAndStatements)
{
    // Waits count 8 and binds 4, so both give 12. With neither, the level is 1, because 0 would
    // switch the trace off, as the stop block does.
    EXPECT_EQ(TraceLevel(true, true), 12);
    EXPECT_EQ(TraceLevel(true, false), 8);
    EXPECT_EQ(TraceLevel(false, true), 4);
    EXPECT_EQ(TraceLevel(false, false), 1);
    EXPECT_EQ(KillSessionStatement(42, 7, true), "ALTER SYSTEM KILL SESSION '42,7' IMMEDIATE");
    EXPECT_EQ(KillSessionStatement(42, 7, false), "ALTER SYSTEM KILL SESSION '42,7'");
    // The third argument adds POST_TRANSACTION and the fourth IMMEDIATE, in that order in the
    // text.
    EXPECT_EQ(DisconnectSessionStatement(42, 7, true, false), "ALTER SYSTEM DISCONNECT SESSION '42,7' POST_TRANSACTION");
    EXPECT_EQ(DisconnectSessionStatement(42, 7, true, true),
              "ALTER SYSTEM DISCONNECT SESSION '42,7' POST_TRANSACTION IMMEDIATE");
    EXPECT_EQ(DisconnectSessionStatement(42, 7, false, false), "ALTER SYSTEM DISCONNECT SESSION '42,7'");
    // The chosen dump size reaches the server; no value is pasted into the block.
    const wxString block = kStartTraceBlock;
    EXPECT_NE(block.Find("'max_dump_file_size', dump_size);"), wxNOT_FOUND);
    EXPECT_EQ(block.Find("2147483647"), wxNOT_FOUND);
    EXPECT_EQ(wxString(kStopTraceBlock), "begin sys.dbms_system.set_ev(:sid, :serial, 10046, 0, ''); end;");
}

TEST(SessionTrace, SettingsRoundTripBesideTheFilters)
{
    vz::test::TempDir dir;
    const wxString file = wxString::FromUTF8(dir.path()) + "/SESSION_FILTER.INI";
    StoredTraceSettings none = ReadTraceSettings(file);
    // This asks whether the values are present, not whether they are true: a stored false would
    // count as present and fail here.
    EXPECT_FALSE(none.dumpfile || none.timedStatistics || none.osInterval || none.includeWaits || none.includeBinds);

    TraceSettings limited;
    limited.unlimitedDump = false;
    limited.dumpBlocks = 5000;
    limited.timedStatistics = false;
    limited.osInterval = 3;
    limited.includeWaits = false;
    limited.includeBinds = true;
    WriteTraceSettings(file, limited);
    StoredTraceSettings read = ReadTraceSettings(file);
    EXPECT_EQ(read.dumpfile.value_or(""), "5000");
    EXPECT_EQ(read.timedStatistics, std::optional<bool>(false));
    EXPECT_EQ(read.osInterval, std::optional<long>(3));
    EXPECT_EQ(read.includeWaits, std::optional<bool>(false));
    EXPECT_EQ(read.includeBinds, std::optional<bool>(true));

    // One key holds either the block count or the word UNLIMITED, so the second write must replace
    // the 5000.
    WriteTraceSettings(file, TraceSettings());
    EXPECT_EQ(ReadTraceSettings(file).dumpfile.value_or(""), "UNLIMITED");
}

}  // namespace
