// The run window's block builder without windows: entry texts, the call of
// a packaged or standalone routine with quoted names, OUT binds that are
// numbers and long texts, values that stay data, and the one pass that puts
// the values into the block.
#include <gtest/gtest.h>

#include "plsql/run_block.h"

namespace {

// Builds argument rows by hand and takes them through the steps that make a PL/SQL block.
// BuildRunEntry turns one entry's rows into parameters, binds, declarations and a call text with
// <NAME> placeholders; ParseRunValue and RunValueLiteral turn typed text into literals;
// SubstituteRunPlaceholders puts literals into the call text; BuildRunBlock wraps the filled call
// into the whole block. The expected strings include tabs, blanks and line ends, so a change of
// layout in the builder shows up here as a failure.
RunArgument Arg(const wxString& object, const wxString& name, int position, const wxString& inOut,
                const wxString& dataType, const wxString& overload = wxString(), int level = 0)
{
    RunArgument a;
    a.objectName = object;
    a.argumentName = name;
    a.position = position;
    a.dataLevel = level;
    a.overload = overload;
    a.inOut = inOut;
    a.dataType = dataType;
    // Derived from the type name, so a test row cannot carry a code that contradicts its type.
    a.code = RunTypeCode(dataType);
    return a;
}

// Owner and session user are set apart because the call names the owner only where the two differ:
// SCOTT running SCOTT's PKG gives PKG.PUT, while SCOTT running OTHER's procedure gives OTHER."Run
// Me".
RunTarget Target(const wxString& owner, const wxString& name, COMMOM::ObjectType type,
                 const wxString& user)
{
    RunTarget t;
    t.object.owner = owner;
    t.object.name = name;
    t.object.type = type;
    t.sessionUser = user;
    return t;
}

// Looks a parameter up by name, so a test need not rely on its index. The pointer leads into
// code.parameters and is valid only while that object lives unchanged; an unknown name gives null.
const RunParameter* Row(const RunEntryCode& code, const wxString& name)
{
    for (const RunParameter& p : code.parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

}  // namespace

// The numbers are spelled out because they are also compared as bare numbers, as in the loop over
// typed values below; renumbering a type has to be noticed.
TEST(RunBlock, TypeCodesFollowTheCatalogNames)
{
    EXPECT_EQ(RunTypeCode("VARCHAR2"), 0u);
    EXPECT_EQ(RunTypeCode("NUMBER"), 1u);
    EXPECT_EQ(RunTypeCode("DATE"), 5u);
    EXPECT_EQ(RunTypeCode("PL/SQL BOOLEAN"), 15u);
    EXPECT_EQ(RunTypeCode("REF CURSOR"), 16u);
    EXPECT_EQ(RunTypeCode("TIMESTAMP WITH LOCAL TIME ZONE"), 36u);
    EXPECT_EQ(RunTypeCode("DECIMAL"), 38u);
    EXPECT_EQ(RunTypeCode("PL/SQL PLS INTEGER"), RunTypeCode("BINARY_INTEGER"));
    // An empty name and a name outside the table share one code, so an unknown type gets a code of
    // its own instead of an error.
    EXPECT_EQ(RunTypeCode(""), 39u);
    EXPECT_EQ(RunTypeCode("XMLTYPE"), 39u);
    EXPECT_EQ(RunTypeCode("BINARY_FLOAT"), kRunBinaryFloat);
    EXPECT_EQ(RunTypeCode("BINARY_DOUBLE"), kRunBinaryDouble);
}

TEST(RunBlock, OverloadsGetAnItemEachAndOnlyTheirOwnRows)
{
    // All three rows carry the same object name; only the overload text tells the two routines
    // apart, and positions start again at 1 in each.
    const std::vector<RunArgument> args{
        Arg("PUT", "P_ID", 1, "IN", "NUMBER", "1"),
        Arg("PUT", "P_NAME", 1, "IN", "VARCHAR2", "2"),
        Arg("PUT", "P_WHEN", 2, "IN", "DATE", "2"),
    };
    const RunEntry first{"PUT", "1", false}, second{"PUT", "2", false};
    EXPECT_EQ(RunEntryText(first, args), "PUT(P_ID);");
    EXPECT_EQ(RunEntryText(second, args), "PUT(P_NAME,P_WHEN);");
    // Without arguments the parentheses go too, not just their content.
    EXPECT_EQ(RunEntryText(RunEntry{"NOARGS", "", false}, {}), "NOARGS;");

    const RunEntryCode code =
        BuildRunEntry(Target("SCOTT", "PKG", COMMOM::OT_PACKAGE, "SCOTT"), second, args, true);
    ASSERT_EQ(code.parameters.size(), 2u);
    EXPECT_EQ(code.parameters[0].name, "P_NAME");
    // The row holds no length, so the variable is declared with the longest VARCHAR2 that PL/SQL
    // allows.
    EXPECT_EQ(code.parameters[0].typeText, "VARCHAR2(32767)");
    EXPECT_TRUE(code.binds.size() == 2 && code.binds[1].name == "P_WHEN");
    EXPECT_NE(code.callText.Find("\tPKG.PUT(<P_NAME>,<P_WHEN>);\n"), wxNOT_FOUND) << code.callText;
}

TEST(RunBlock, OwnerAndUnitNamesAreQuotedWhereNeeded)
{
    // The row at position 0 without a name is the function's result. It becomes the ReturnValue
    // assignment and must not show up between the parentheses, where only <A> is expected.
    const std::vector<RunArgument> args{Arg("do it", "", 0, "OUT", "NUMBER"),
                                        Arg("do it", "A", 1, "IN", "NUMBER")};
    const RunEntry entry{"do it", "", true};
    const RunEntryCode pkg = BuildRunEntry(
        Target("Mixed\"Owner", "my pkg", COMMOM::OT_PACKAGE, "SCOTT"), entry, args, true);
    // Each part of the name is quoted by itself, and a quote inside a name is doubled: Mixed"Owner
    // becomes "Mixed""Owner". Quoting the dotted name as a whole would make it a single
    // identifier.
    EXPECT_NE(pkg.callText.Find("ReturnValue := \"Mixed\"\"Owner\".\"my pkg\".\"do it\"(<A>);"),
              wxNOT_FOUND)
        << pkg.callText;

    const RunEntryCode own =
        BuildRunEntry(Target("SCOTT", "F", COMMOM::OT_FUNCTION, "SCOTT"), {"F", "", true},
                      {Arg("F", "", 0, "OUT", "NUMBER")}, true);
    // A standalone function is named once, without a unit in front, and F needs no quotes as a
    // plain upper-case name.
    EXPECT_NE(own.callText.Find("ReturnValue := F;"), wxNOT_FOUND) << own.callText;

    COMMOM::kxObjectInfo body;
    body.owner = "SCOTT";
    body.name = "Emp Pkg";
    body.type = COMMOM::OT_PACKAGE;
    EXPECT_EQ(DebugCompileStatement(body), "ALTER PACKAGE SCOTT.\"Emp Pkg\" COMPILE DEBUG BODY");
    EXPECT_EQ(DebugInfoObjectType(body), "PACKAGE BODY");
    body.type = COMMOM::OT_PACKAGE_BODY;
    EXPECT_EQ(DebugCompileStatement(body), "ALTER PACKAGE SCOTT.\"Emp Pkg\" COMPILE DEBUG ");
    body.type = COMMOM::OT_PROCEDURE;
    body.name = "a\"b";
    EXPECT_EQ(DebugCompileStatement(body), "ALTER PROCEDURE SCOTT.\"a\"\"b\" COMPILE DEBUG ");

    RunBlockOptions noEntries;
    // With no entries the call is made from the target alone, which is why an empty entry code and
    // an empty call text are enough here.
    noEntries.hasEntries = false;
    const wxString block = BuildRunBlock(Target("OTHER", "Run Me", COMMOM::OT_PROCEDURE, "SCOTT"),
                                         RunEntryCode(), wxString(), true, noEntries);
    EXPECT_TRUE(block.StartsWith("BEGIN\n\tOTHER.\"Run Me\";\nEXCEPTION\n")) << block;
}

TEST(RunBlock, NumbersComeBackAsNumbersAndTextsAsLongTexts)
{
    const std::vector<RunArgument> args{
        Arg("P", "N", 1, "OUT", "NUMBER"),  Arg("P", "F", 2, "OUT", "FLOAT"),
        Arg("P", "S", 3, "IN/OUT", "VARCHAR2"), Arg("P", "R", 4, "OUT", "ROWID"),
        Arg("P", "B", 5, "OUT", "PL/SQL BOOLEAN"), Arg("P", "C", 6, "OUT", "REF CURSOR"),
        Arg("P", "I", 7, "OUT", "PL/SQL PLS INTEGER"),
    };
    const RunEntryCode code =
        BuildRunEntry(Target("SCOTT", "P", COMMOM::OT_PROCEDURE, "SCOTT"), {"P", "", false}, args, true);
    ASSERT_EQ(code.binds.size(), 7u);
    EXPECT_TRUE(IsRunNumberCode(code.binds[0].type));
    EXPECT_TRUE(IsRunNumberCode(code.binds[1].type));
    // Both text binds get the full size whatever the type, since the value coming back may be
    // longer than the one sent in.
    EXPECT_EQ(code.binds[2].size, kRunTextSize);
    EXPECT_EQ(code.binds[3].size, kRunTextSize);
    EXPECT_TRUE(IsRunTextOutCode(code.binds[3].type));
    EXPECT_NE(code.declarations.Find("S\tVARCHAR2(32767);\n"), wxNOT_FOUND) << code.declarations;
    // The catalog's type text of a PLS_INTEGER is no type name in a declaration.
    EXPECT_NE(code.declarations.Find("I\tPLS_INTEGER;\n"), wxNOT_FOUND) << code.declarations;
    EXPECT_TRUE(IsRunNumberCode(code.binds[6].type) || code.binds[6].type == 11);
    // The order matters: PL/SQL needs the cursor type declared before the variable that uses it.
    EXPECT_NE(code.declarations.Find("TYPE C_TYPE IS REF CURSOR;\nC\tC_TYPE;\n"), wxNOT_FOUND);
    // The BOOLEAN travels as a number. A NULL matches neither WHEN, and a CASE expression without
    // ELSE then gives NULL, so true, false and unknown stay three different results.
    EXPECT_NE(code.bindOutput.Find("\t:o_B := CASE WHEN B THEN 1 WHEN NOT B THEN 0 END;\n"),
              wxNOT_FOUND)
        << code.bindOutput;
    // An IN/OUT argument has to be a variable, so the typed value is assigned to S first and the
    // placeholder stands in that assignment.
    EXPECT_NE(code.callText.Find("\tS := <S>;\n"), wxNOT_FOUND);
    // A pure OUT parameter takes no input, so its row shows a fixed text and is locked.
    EXPECT_EQ(Row(code, "N")->value, "N/A");
    EXPECT_FALSE(Row(code, "N")->editable);

    EXPECT_EQ(RunNumberText(2.5), "2.5");
    EXPECT_EQ(RunNumberText(1234567.5), "1234567.5");
    // Past the 32-bit integer range, and still written without an exponent or a decimal point.
    EXPECT_EQ(RunNumberText(3000000000.0), "3000000000");
    // Fifteen significant digits, about what a double holds reliably.
    EXPECT_EQ(RunNumberText(1.0 / 3), "0.333333333333333");
}

TEST(RunBlock, TypedValuesStayDataAndOnlyAnEqualsSignMakesAnExpression)
{
    // One typed text and what must become of it. Where ok is false, kind and literal only fill the
    // row and are not compared.
    struct Case {
        const char* type;
        const char* mode;
        const char* typed;
        bool ok;
        RunValueKind kind;
        const char* literal;
    };
    // A leading = marks an expression and is dropped; == is how a text starting with = is entered,
    // so ==SYSDATE gives '=SYSDATE'. SYSDATE without the sign stays a quoted text even for a DATE.
    // Numbers are read as a whole: "1; delete from emp" is refused, not cut down to 1. An empty
    // VARCHAR2 is of kind Null but written '', which Oracle treats as NULL. The suffixes d and f
    // make BINARY_DOUBLE and BINARY_FLOAT literals.
    const Case cases[] = {
        {"VARCHAR2", "IN", "x'); delete from emp; --", true, RunValueKind::Text,
         "'x''); delete from emp; --'"},
        {"VARCHAR2", "IN", "", true, RunValueKind::Null, "''"},
        {"VARCHAR2", "IN", "==SYSDATE", true, RunValueKind::Text, "'=SYSDATE'"},
        {"VARCHAR2", "IN", "=USER", true, RunValueKind::Expression, "USER"},
        {"NUMBER", "IN", " 2.5 ", true, RunValueKind::Number, "2.5"},
        {"NUMBER", "IN", "-1e3", true, RunValueKind::Number, "-1e3"},
        {"NUMBER", "IN", "", true, RunValueKind::Null, "NULL"},
        {"NUMBER", "IN", "1; delete from emp", false, RunValueKind::Null, ""},
        {"DATE", "IN", "SYSDATE", true, RunValueKind::Date, "'SYSDATE'"},
        {"DATE", "IN", "=SYSDATE", true, RunValueKind::Expression, "SYSDATE"},
        {"DATE", "IN", "01-JAN-2020", true, RunValueKind::Date, "'01-JAN-2020'"},
        {"PL/SQL BOOLEAN", "IN", "false", true, RunValueKind::Literal, "FALSE"},
        {"PL/SQL BOOLEAN", "IN", "TRUE OR 1=1", false, RunValueKind::Null, ""},
        {"REF CURSOR", "IN", "c", false, RunValueKind::Null, ""},
        {"REF CURSOR", "IN", "=NULL", true, RunValueKind::Expression, "NULL"},
        {"NUMBER", "IN", "=", false, RunValueKind::Null, ""},
        // A binary number is read as one: 1e300 is past NUMBER's range.
        {"BINARY_DOUBLE", "IN", " 1e300", true, RunValueKind::Number, "1e300d"},
        {"BINARY_FLOAT", "IN/OUT", "-.5", true, RunValueKind::Number, "-.5f"},
        {"BINARY_DOUBLE", "IN", "", true, RunValueKind::Null, "NULL"},
        {"BINARY_DOUBLE", "IN", "1d; delete from emp", false, RunValueKind::Null, ""},
        // A timestamp is read whole in the user's formats and written as the
        // moment read, its zone with it; the session's formats never read it.
        {"TIMESTAMP WITH TIME ZONE", "IN/OUT", "17-12-26 10:30:00.25 +02:00", true,
         RunValueKind::Timestamp, "TIMESTAMP '2026-12-17 10:30:00.250000 +02:00'"},
        {"TIMESTAMP WITH LOCAL TIME ZONE", "IN", "17-12-26 10:30:00.25 -05:00", true,
         RunValueKind::Timestamp, "TIMESTAMP '2026-12-17 10:30:00.250000 -05:00'"},
        {"TIMESTAMP WITH TIME ZONE", "IN", "17-12-26 10:30", true, RunValueKind::Timestamp,
         "TIMESTAMP '2026-12-17 10:30:00.000000'"},
        {"TIMESTAMP", "IN", "17-12-26 10:30:00.25", true, RunValueKind::Timestamp,
         "TIMESTAMP '2026-12-17 10:30:00.250000'"},
        {"TIMESTAMP", "IN", "17-12-26 10:30:00.25 +02:00", false, RunValueKind::Null, ""},
        {"TIMESTAMP WITH TIME ZONE", "IN", "17-12-26 10:30:00.25 +02:00'); x", false,
         RunValueKind::Null, ""},
        {"TIMESTAMP WITH LOCAL TIME ZONE", "IN", "=SYSTIMESTAMP", true, RunValueKind::Expression,
         "SYSTIMESTAMP"},
    };
    for (const Case& c : cases) {
        RunParameter p{"P_X", c.mode, c.type, wxString(), RunTypeCode(c.type), true};
        RunValue value;
        wxString error;
        const bool ok = ParseRunValue(p, wxString::FromUTF8(c.typed), value, error);
        EXPECT_EQ(ok, c.ok) << c.type << " " << c.typed;
        if (!ok) {
            // A refusal must always bring a message, as the user has nothing else to go by.
            EXPECT_FALSE(error.empty());
            // The message names the format, with the zone where one is read.
            if (p.code == 32)
                EXPECT_TRUE(error.Contains("HH24:MI:SS.FF9 TZH:TZM:")) << error;
            if (p.code == 31)
                EXPECT_TRUE(error.Contains("HH24:MI:SS.FF9:")) << error;
            continue;
        }
        EXPECT_EQ(value.kind, c.kind) << c.type << " " << c.typed;
        // The kind alone does not settle the literal: a Number is 2.5 for NUMBER but 1e300d for
        // BINARY_DOUBLE, and Null is NULL or '', so the type code is passed along.
        EXPECT_EQ(RunValueLiteral(value, p.code), wxString::FromUTF8(c.literal)) << c.typed;
    }
}

TEST(RunBlock, ValuesGoInInOnePass)
{
    // A occurs twice, AB begins with another placeholder's name, and C gets no value below.
    const wxString text = "\tA := <A>;\n\tP(<B>,<A>,<AB>,<C>);\n";
    // A value that names another placeholder is not searched again.
    const wxString out =
        SubstituteRunPlaceholders(text, {"A", "B", "AB"}, {"'<B>'", ":i2", "'x>'"});
    // Replacing name after name would first put '<B>' in for A and then turn it into ':i2'. AB is
    // matched as a whole name, and <C> stays as it was because no value is given for it.
    EXPECT_EQ(out, "\tA := '<B>';\n\tP(:i2,'<B>','x>',<C>);\n");
}

TEST(RunBlock, BlockCarriesTheCommitChoiceAndProfilerComment)
{
    const std::vector<RunArgument> args{Arg("P", "A", 1, "IN", "NUMBER")};
    const RunTarget target = Target("SCOTT", "P", COMMOM::OT_PROCEDURE, "SCOTT");
    const RunEntryCode code = BuildRunEntry(target, {"P", "", false}, args, false);
    RunBlockOptions o;
    // 1 writes COMMIT, 2 writes ROLLBACK, and 0 writes neither, leaving the transaction open.
    o.commitChoice = 1;
    // The placeholders must be filled before the block is built: BuildRunBlock gets the finished
    // call beside the entry code, whose own callText still holds <A>.
    const wxString call = SubstituteRunPlaceholders(code.callText, {"A"}, {"1"});
    wxString block = BuildRunBlock(target, code, call, true, o);
    EXPECT_TRUE(block.StartsWith("DECLARE\nBEGIN\n-- Now call the stored program\n\tP(1);\n"))
        << block;
    // COMMIT is the last statement before the handler, so a failing call jumps past it and commits
    // nothing.
    EXPECT_NE(block.Find("COMMIT;\nEXCEPTION\nWHEN OTHERS THEN\n"), wxNOT_FOUND);
    // The handler raises the error again, so the caller still sees the failure.
    EXPECT_TRUE(block.EndsWith("RAISE;\nEND;"));

    o.profile = true;
    o.profileComment = "it's";
    block = BuildRunBlock(target, code, call, true, o);
    // The comment becomes a string literal inside the block, so its quote is doubled; a single one
    // would end the literal early.
    EXPECT_NE(block.Find("sys.dbms_profiler.start_profiler('it''s');\n"), wxNOT_FOUND);
    // The choice applies after the profiler stopped, so its rows end with
    // the unit's changes.
    EXPECT_TRUE(block.EndsWith("sys.dbms_profiler.stop_profiler;\nCOMMIT;\nEND;\n")) << block;
    o.commitChoice = 2;
    block = BuildRunBlock(target, code, call, true, o);
    EXPECT_TRUE(block.EndsWith("sys.dbms_profiler.stop_profiler;\nROLLBACK;\nEND;\n")) << block;
    o.commitChoice = 0;
    block = BuildRunBlock(target, code, call, true, o);
    EXPECT_TRUE(block.EndsWith("sys.dbms_profiler.stop_profiler;\nEND;\n")) << block;

    // A unit without arguments (a procedure without parameters) too.
    RunBlockOptions none;
    none.hasEntries = false;
    none.commitChoice = 1;
    block = BuildRunBlock(target, RunEntryCode(), wxString(), true, none);
    EXPECT_TRUE(block.StartsWith("BEGIN\n\tP;\nCOMMIT;\nEXCEPTION\n")) << block;
    // The commit choice of 1 is still set from above, so this block must show both the profiler
    // stop and the COMMIT, in that order.
    none.profile = true;
    block = BuildRunBlock(target, RunEntryCode(), wxString(), true, none);
    EXPECT_TRUE(block.EndsWith("\tP;\nsys.dbms_profiler.stop_profiler;\nCOMMIT;\nEND;\n")) << block;
}
