// The tkprof command lines: output and insert paths beside the trace file,
// options in their order, sort keys, no password anywhere, and fields that
// cannot add an argument of their own.
#include <gtest/gtest.h>

#include "tuning/tkprof_command.h"

namespace {

// Turns narrow literals into a wxString vector, so an expected command line compares element by
// element with TkprofCommand's result, argument boundaries included.
std::vector<wxString> Args(std::initializer_list<const char*> list)
{
    std::vector<wxString> v;
    for (const char* a : list)
        v.push_back(a);
    return v;
}

}  // namespace

TEST(TkprofCommand, PathsBesideTheTraceFile)
{
    TkprofSettings s;
    EXPECT_EQ(TkprofCommand("tkprof", "/t/a.trc", s), Args({"tkprof", "/t/a.trc", "/t/a.out"}));
    EXPECT_EQ(TkprofCommand("tkprof", "/t/b.trc", s), Args({"tkprof", "/t/b.trc", "/t/b.out"}));
    // Each extra file takes the trace path without .trc and adds its own ending, so /t/a.trc gives
    // /t/a_ins.sql.
    s.insertFile = true;
    s.recordFile = true;
    EXPECT_EQ(TkprofCommand("/opt/tkprof", "/t/a.trc", s),
              Args({"/opt/tkprof", "/t/a.trc", "/t/a.out", "insert=/t/a_ins.sql", "record=/t/a_rec.sql"}));
    // The blank in the folder stays inside one element; quoting is left to CommandLineText.
    EXPECT_EQ(TkprofCommand("tkprof", "/my traces/x.trc", TkprofSettings())[2], "/my traces/x.out");
}

TEST(TkprofCommand, OptionsInOrder)
{
    TkprofSettings s;
    EXPECT_EQ(BuildOptionsText(s), "");
    s.sys = true;
    EXPECT_EQ(BuildOptionsText(s), "sys=yes");
    // Indexes into sorts follow SortInfos, so 8 yields execpu and 17 yields fchela.
    s.sorts[8] = true;   // execpu
    s.sorts[17] = true;  // fchela
    s.print = true;
    s.printNum = 25;
    s.aggregate = true;
    s.waits = true;
    s.explain = true;
    s.user = "scott";
    // The trailing blanks must be trimmed, giving scott@orcl.
    s.database = "orcl  ";
    s.useTable = true;
    s.schema = "SCOTT";
    // The order comes from the builder, not from the assignments: sys was set first but follows
    // aggregate. PLAN_TABLE is the default, as only the schema was set.
    EXPECT_EQ(BuildOptionsText(s), "explain=scott@orcl table=SCOTT.PLAN_TABLE print=25 aggregate=yes sys=yes "
                                   "waits=yes sort=(execpu,fchela)");
    EXPECT_EQ(std::string(SortInfos[0].key), "prscnt");
    EXPECT_EQ(std::string(SortInfos[22].key), "userid");
}

TEST(TkprofCommand, FieldsCannotAddArguments)
{
    TkprofSettings s;
    EXPECT_EQ(CheckTkprofSettings(s), "");
    s.explain = true;
    s.user = "scott";
    EXPECT_EQ(CheckTkprofSettings(s), "");
    // A blank would start another argument, a slash would carry a password, an equals sign could
    // form an option, and explain needs a name.
    for (const char* user : {"scott record=/tmp/x", "scott/tiger", "a=b", ""}) {
        s.user = user;
        EXPECT_NE(CheckTkprofSettings(s), "") << user;
    }
    s.user = "scott";
    s.database = "orcl sys=yes";
    EXPECT_NE(CheckTkprofSettings(s), "");
    s.database = "orcl";
    s.useTable = true;
    s.schema = "SCOTT";
    s.table = "T insert=/x";
    EXPECT_NE(CheckTkprofSettings(s), "");
    s.table = "PLAN_TABLE";
    EXPECT_EQ(CheckTkprofSettings(s), "");
    // Path separators in an extension would move the output out of the trace file's folder.
    s.outputExt = "out/../../etc/x";
    EXPECT_NE(CheckTkprofSettings(s), "");
    s.outputExt = "out";
    s.recordFile = true;
    s.recordExt = "_rec.sql record=/tmp/y";
    EXPECT_NE(CheckTkprofSettings(s), "");
    // An option field's text stays inside its one argument.
    TkprofSettings odd;
    // TkprofCommand builds its vector without refusing the bad user name, so the four elements are
    // program, trace, output and the whole explain text.
    odd.explain = true;
    odd.user = "scott record=/tmp/x";
    const auto argv = TkprofCommand("tkprof", "/t/a.trc", odd);
    ASSERT_EQ(argv.size(), 4u);
    EXPECT_EQ(argv[3], "explain=scott record=/tmp/x");
}

TEST(TkprofCommand, CommandLineTextReadsBackAsTheSameArguments)
{
    EXPECT_EQ(CommandLineText(Args({"tkprof", "/t/a.trc", "/t/a.out", "sort=(execpu)"})),
              "tkprof /t/a.trc /t/a.out 'sort=(execpu)'");
    // Inside single quotes an apostrophe has to close the quotes, appear escaped, and open them
    // again.
    EXPECT_EQ(CommandLineText(Args({"tkprof", "/my traces/it's.trc"})), "tkprof '/my traces/it'\\''s.trc'");
}
