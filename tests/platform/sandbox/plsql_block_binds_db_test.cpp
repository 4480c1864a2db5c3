// Anonymous blocks with bind variables run through the client layer, as the
// worksheet and the PL/SQL workbench run them: values in and out, REF CURSOR
// binds read by the client, and the errors with the block's own lines, as
// Oracle's OCI and PL/SQL references document them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::LastError;

// Runs anonymous PL/SQL blocks through OCILIB statements and checks what comes back in the bound
// C++ variables, cursor handles and error text. A typical test prepares a block on the fixture's
// statement, binds local variables by name, executes it, and then reads those same variables. Some
// tests also use the fixture's client to create stored units, run blocks without binds or collect
// DBMS_OUTPUT. Bound variables must outlive the execute, because the block reads from and writes
// to them directly. Expected line numbers follow from the newlines inside each block's literal, so
// reflowing a block changes its expected error.
constexpr char kUser[] = "VZ_PLSQL_BLOCK_BINDS";
// The user name is a template argument, so it has to be a named array with static storage; a
// string literal would not compile there.
class BlockBinds : public plsqltest::SampleTableSuite<kUser> {
protected:
    // Each test gets its own statement handle on the client's connection. Tests that prepare a
    // second block on it bind every variable again.
    void SetUp() override { statement_ = OCI_StatementCreate(client_->con()); }
    void TearDown() override { OCI_StatementFree(statement_); }
    OCI_Statement* statement_ = nullptr;
};

TEST_F(BlockBinds, NumbersAndStringsGoInAndComeOut)
{
    OCI_Statement* st = statement_;
    // With in = 6 the block computes out = 6 * 7 = 42, both = 10 + 6 = 16 and half = 6 / 4 = 1.5;
    // the last shows that NUMBER division does not truncate as C++ integer division would.
    int in = 6, out = 0, both = 10;
    double half = 0;
    wchar_t name[21] = L"scott";
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :out := :in * 7;\n  :both := :both + :in;\n  :half := :in / 4;\n"
                                L"  :name := UPPER(:name) || '!';\nEND;"));
    ASSERT_TRUE(OCI_BindInt(st, L":in", &in));
    ASSERT_TRUE(OCI_BindInt(st, L":out", &out));
    ASSERT_TRUE(OCI_BindInt(st, L":both", &both));
    ASSERT_TRUE(OCI_BindDouble(st, L":half", &half));
    // The size counts characters without the terminator, which is why the array has 21 elements
    // for a size of 20.
    ASSERT_TRUE(OCI_BindString(st, L":name", name, 20));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(out, 42);
    EXPECT_EQ(both, 16);
    EXPECT_DOUBLE_EQ(half, 1.5);
    EXPECT_STREQ(name, L"SCOTT!");
    // The block only reads :in, so its variable must come back unchanged.
    EXPECT_EQ(in, 6);
}

// A bind's buffer is the block's variable: a longer value does not fit it.
TEST_F(BlockBinds, AStringLongerThanTheBindsSizeIsAValueError)
{
    OCI_Statement* st = statement_;
    wchar_t s[6] = L"";
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :s := 'abcde';\n  :s := :s || 'f';\nEND;"));
    ASSERT_TRUE(OCI_BindString(st, L":s", s, 5));
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(LastError(),
              "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n"
              "ORA-06512: at line 3");

    // Exactly the size fits.
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN :s := 'abcde'; END;"));
    ASSERT_TRUE(OCI_BindString(st, L":s", s, 5));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_STREQ(s, L"abcde");

    // With no size given the buffer holds the text it had: a longer out
    // value neither runs past its end nor is cut short silently.
    struct {
        // Both members are wchar_t arrays, so guard starts right after text. A write past the two
        // letters and terminator of text would land in guard and show up in the last check.
        wchar_t text[3] = L"ab";
        wchar_t guard[4] = L"zzz";
    } small;
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :s := :s || 'cdef';\nEND;"));
    // Size 0 makes the current text set the limit, here two characters for "ab". The block would
    // produce the six characters "abcdef", so it must fail and leave the buffer as it was.
    ASSERT_TRUE(OCI_BindString(st, L":s", small.text, 0));
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(LastError(),
              "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n"
              "ORA-06512: at line 2");
    EXPECT_STREQ(small.text, L"ab");
    EXPECT_STREQ(small.guard, L"zzz");
}

TEST_F(BlockBinds, DatesGoInAndComeOut)
{
    OCI_Statement* st = statement_;
    OCI_Date* d = OCI_DateCreate(client_->con());
    OCI_Date* next = OCI_DateCreate(client_->con());
    wchar_t text[41] = L"";
    // 2024 is a leap year, so adding one day to 28 February gives the 29th, with the time of day
    // kept.
    ASSERT_TRUE(OCI_DateSetDateTime(d, 2024, 2, 28, 13, 45, 30));
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :next := :d + 1;\n  :text := TO_CHAR(:d, 'YYYY-MM-DD HH24:MI:SS');\nEND;"));
    ASSERT_TRUE(OCI_BindDate(st, L":d", d));
    ASSERT_TRUE(OCI_BindDate(st, L":next", next));
    ASSERT_TRUE(OCI_BindString(st, L":text", text, 40));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_STREQ(text, L"2024-02-28 13:45:30");
    int y = 0, mo = 0, da = 0, h = 0, mi = 0, se = 0;
    ASSERT_TRUE(OCI_DateGetDateTime(next, &y, &mo, &da, &h, &mi, &se));
    EXPECT_EQ(std::vector<int>({y, mo, da, h, mi, se}), std::vector<int>({2024, 2, 29, 13, 45, 30}));
    OCI_DateFree(next);
    OCI_DateFree(d);
}

TEST_F(BlockBinds, ClobsGoInAndComeOut)
{
    OCI_Statement* st = statement_;
    OCI_Lob* in = OCI_LobCreate(client_->con(), OCI_CLOB);
    OCI_Lob* out = OCI_LobCreate(client_->con(), OCI_CLOB);
    // The block appends three characters to these 5000, so the output CLOB must hold 5003.
    std::wstring text(5000, L'x');
    ASSERT_EQ(OCI_LobWrite(in, text.data(), static_cast<unsigned int>(text.size())), text.size());
    int length = 0;
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :length := LENGTH(:in);\n  :out := :in || 'END';\nEND;"));
    ASSERT_TRUE(OCI_BindLob(st, L":in", in));
    ASSERT_TRUE(OCI_BindLob(st, L":out", out));
    ASSERT_TRUE(OCI_BindInt(st, L":length", &length));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(length, 5000);
    EXPECT_EQ(OCI_LobGetLength(out), 5003u);
    std::wstring back(5003, L' ');
    // Reading starts at the LOB's current position, so it is set to the beginning first rather
    // than relying on where the block left it.
    ASSERT_TRUE(OCI_LobSeek(out, 0, OCI_SEEK_SET));
    EXPECT_EQ(OCI_LobRead(out, back.data(), 5003), 5003u);
    EXPECT_EQ(back, text + L"END");
    OCI_LobFree(out);
    OCI_LobFree(in);
}

TEST_F(BlockBinds, NullBindsAndNullOutValues)
{
    OCI_Statement* st = statement_;
    // The 99 must not reach the block once :a is marked null. If it did, NVL would return 99
    // instead of -1.
    int a = 99, r = 0;
    // Starts non-empty so that the empty string at the end can only come from the block assigning
    // NULL.
    wchar_t s[11] = L"full";
    wchar_t is_null[11] = L"";
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :r := NVL(:a, -1);\n  :is_null := CASE WHEN :a IS NULL THEN 'yes' ELSE 'no' "
                                L"END;\n  :s := NULL;\nEND;"));
    ASSERT_TRUE(OCI_BindInt(st, L":a", &a));
    // The null flag belongs to the bind, so :a has to be bound before it can be looked up by name.
    ASSERT_TRUE(OCI_BindSetNull(OCI_GetBind2(st, L":a")));
    ASSERT_TRUE(OCI_BindInt(st, L":r", &r));
    ASSERT_TRUE(OCI_BindString(st, L":is_null", is_null, 10));
    ASSERT_TRUE(OCI_BindString(st, L":s", s, 10));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(r, -1);
    EXPECT_STREQ(is_null, L"yes");
    EXPECT_STREQ(s, L"");
}

// In a PL/SQL block a name stands for one variable wherever it occurs
// (unlike a SQL statement, where each occurrence is a bind position).
TEST_F(BlockBinds, ANameUsedTwiceIsOneVariable)
{
    OCI_Statement* st = statement_;
    // The first line makes x 10, and the second reads that new value twice, giving y = 20. Had :x
    // kept its input value there, y would be 10.
    int x = 5, y = 0;
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :x := :x * 2;\n  :y := :x + :x;\nEND;"));
    ASSERT_TRUE(OCI_BindInt(st, L":x", &x));
    ASSERT_TRUE(OCI_BindInt(st, L":y", &y));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST_F(BlockBinds, BindsInDeclarationsAndFunctionResults)
{
    // The expected sums rest on the sample table t, whose v is 10, 20 and 30 for n = 1, 2 and 3.
    // From n = 2 up that is two rows and a sum of 50.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION total_of(p_min NUMBER, p_tag VARCHAR2) RETURN VARCHAR2 IS "
                           "s NUMBER; BEGIN SELECT SUM(v) INTO s FROM t WHERE n >= p_min; RETURN p_tag || s; END;"),
              "");
    OCI_Statement* st = statement_;
    int lo = 2, count = 0;
    wchar_t tag[11] = L"sum=", out[31] = L"";
    ASSERT_TRUE(OCI_Prepare(st, L"DECLARE\n  v_lo NUMBER := :lo;\n  v_tag VARCHAR2(10) := :tag;\n  v_n PLS_INTEGER;\n"
                                L"BEGIN\n  SELECT COUNT(*) INTO v_n FROM t WHERE n >= v_lo;\n  :count := v_n;\n"
                                L"  :out := total_of(v_lo, v_tag);\nEND;"));
    ASSERT_TRUE(OCI_BindInt(st, L":lo", &lo));
    ASSERT_TRUE(OCI_BindString(st, L":tag", tag, 10));
    ASSERT_TRUE(OCI_BindInt(st, L":count", &count));
    ASSERT_TRUE(OCI_BindString(st, L":out", out, 30));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(out, L"sum=50");

    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN :out := total_of(:lo, 'n'); END;"));
    ASSERT_TRUE(OCI_BindInt(st, L":lo", &lo));
    ASSERT_TRUE(OCI_BindString(st, L":out", out, 30));
    // Set after the bind on purpose: the value is read at execution, so the function sums from n =
    // 1 and gives 10 + 20 + 30 = 60.
    lo = 1;
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_STREQ(out, L"n60");
}

// Numbered names are names like any other.
TEST_F(BlockBinds, NumberedBindNames)
{
    OCI_Statement* st = statement_;
    int one = 3, two = 0;
    // :2 comes first in the text but is bound second. Matching by position instead of by name
    // would swap the two variables.
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN :2 := :1 * :1; END;"));
    ASSERT_TRUE(OCI_BindInt(st, L":1", &one));
    ASSERT_TRUE(OCI_BindInt(st, L":2", &two));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_EQ(two, 9);
}

// What the client learns about a cursor's columns: names as the query gives
// them and their kinds.
TEST_F(BlockBinds, RefCursorsOpenedInTheBlockAreReadByTheClient)
{
    OCI_Statement* st = statement_;
    // Each REF CURSOR needs a statement handle of its own, since both cursors are open at once
    // when the block ends.
    OCI_Statement* c1 = OCI_StatementCreate(client_->con());
    OCI_Statement* c2 = OCI_StatementCreate(client_->con());
    int lo = 2;
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  OPEN :c1 FOR SELECT n, s AS label, DATE '2024-01-31' + n AS due, "
                                L"v FROM t WHERE n >= :lo ORDER BY n;\n"
                                L"  OPEN :c2 FOR SELECT COUNT(*) cnt FROM t;\nEND;"));
    ASSERT_TRUE(OCI_BindStatement(st, L":c1", c1));
    ASSERT_TRUE(OCI_BindStatement(st, L":c2", c2));
    ASSERT_TRUE(OCI_BindInt(st, L":lo", &lo));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();

    // c1 is never executed itself; the block opened its cursor, so its result set is available as
    // soon as st has run.
    OCI_Resultset* rs = OCI_GetResultset(c1);
    ASSERT_NE(rs, nullptr) << LastError();
    ASSERT_EQ(OCI_GetColumnCount(rs), 4u);
    struct Col {
        std::wstring name;
        unsigned int type;
    };
    // Unquoted names and aliases come back in upper case, and a DATE plus a NUMBER is still a date
    // column.
    std::vector<Col> want = {{L"N", OCI_CDT_NUMERIC}, {L"LABEL", OCI_CDT_TEXT}, {L"DUE", OCI_CDT_DATETIME},
                             {L"V", OCI_CDT_NUMERIC}};
    for (unsigned int i = 0; i < want.size(); ++i) {
        // OCILIB numbers columns from 1, while the vector starts at 0.
        OCI_Column* col = OCI_GetColumn(rs, i + 1);
        EXPECT_EQ(std::wstring(OCI_ColumnGetName(col)), want[i].name) << i;
        EXPECT_EQ(OCI_ColumnGetType(col), want[i].type) << i;
    }
    std::vector<std::wstring> rows;
    // Column 4 is numeric, and OCI_GetString returns it as text. The row with n = 1 is missing
    // because :lo is 2.
    while (OCI_FetchNext(rs))
        rows.push_back(std::wstring(OCI_GetString(rs, 2)) + L"/" + OCI_GetString(rs, 4));
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"two/20", L"three/30"}));

    rs = OCI_GetResultset(c2);
    ASSERT_NE(rs, nullptr) << LastError();
    EXPECT_STREQ(OCI_ColumnGetName(OCI_GetColumn(rs, 1)), L"CNT");
    ASSERT_TRUE(OCI_FetchNext(rs));
    EXPECT_EQ(OCI_GetInt(rs, 1), 3);
    EXPECT_FALSE(OCI_FetchNext(rs));
    // Only the cursor handles are freed here; TearDown frees the statement that ran the block.
    OCI_StatementFree(c2);
    OCI_StatementFree(c1);
}

// Lines of a block's errors count from the block's own first line, whatever
// precedes it in the worksheet's script.
TEST_F(BlockBinds, CompileErrorsPointIntoTheBlock)
{
    struct Case {
        const char* block;
        const char* error;  // the whole text, or its start when `prefix`
        bool prefix;
    } cases[] = {
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := nosuch + 1;\nEND;",
         "ORA-06550: line 4, column 8:\nPLS-00201: identifier 'NOSUCH' must be declared\n"
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored",
         false},
        {"BEGIN\n  :x := 1\nEND;", "ORA-06550: line 3, column 1:\nPLS-00103: Encountered the symbol \"END\" when expecting",
         true},
        {"BEGIN\n  NULL;\n  IF 1 = 1 THEN\n    NULL;\n  END;\nEND;",
         "ORA-06550: line 5, column 6:\nPLS-00103: Encountered the symbol \";\" when expecting one of the following:\n",
         true},
    };
    for (const auto& c : cases) {
        std::string got = client_->Run(c.block);
        if (c.prefix)
            EXPECT_EQ(got.substr(0, std::string(c.error).size()), c.error) << c.block << "\n" << got;
        else
            EXPECT_EQ(got, c.error) << c.block;
    }

    // The same through a statement with binds.
    OCI_Statement* st = statement_;
    int x = 0;
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  :x := 1;\n  :x := nosuch;\nEND;"));
    ASSERT_TRUE(OCI_BindInt(st, L":x", &x));
    // Preparing the block succeeds even though it cannot compile; the error appears only at
    // execution.
    EXPECT_FALSE(OCI_Execute(st));
    // nosuch is at column 9 here, one further than in the first case above, because :x is one
    // character longer than v.
    EXPECT_EQ(LastError(), "ORA-06550: line 3, column 9:\nPLS-00201: identifier 'NOSUCH' must be declared\n"
                           "ORA-06550: line 3, column 3:\nPL/SQL: Statement ignored");
}

TEST_F(BlockBinds, RuntimeErrorsNameTheBlocksLineAndKeepItsOutput)
{
    // Empties output left from before, so that the later comparison sees only this block's lines.
    client_->Output();
    OCI_Statement* st = statement_;
    // r starts at 7 to show that a failed assignment leaves the bound variable alone.
    int d = 0, r = 7;
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  DBMS_OUTPUT.PUT_LINE('before');\n  DBMS_OUTPUT.PUT_LINE('divisor ' || :d);\n"
                                L"  :r := 1 / :d;\n  DBMS_OUTPUT.PUT_LINE('after');\nEND;"));
    ASSERT_TRUE(OCI_BindInt(st, L":d", &d));
    ASSERT_TRUE(OCI_BindInt(st, L":r", &r));
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(LastError(), "ORA-01476: divisor is equal to zero\nORA-06512: at line 4");
    EXPECT_EQ(client_->Output(), "before|divisor 0");
    EXPECT_EQ(r, 7);

    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER;\nBEGIN\n  DBMS_OUTPUT.PUT_LINE('start');\n"
                           "  SELECT v INTO n FROM t WHERE n > 1;\nEND;"),
              "ORA-01422: exact fetch returns more than requested number of rows\nORA-06512: at line 5");
    EXPECT_EQ(client_->Output(), "start");
    EXPECT_EQ(client_->Run("BEGIN\n  DBMS_OUTPUT.PUT_LINE('x');\n  RAISE_APPLICATION_ERROR(-20005, 'stop here');\nEND;"),
              "ORA-20005: stop here\nORA-06512: at line 3");
    EXPECT_EQ(client_->Output(), "x");
}

}  // namespace

namespace {

// A string bind given to an OUT or IN OUT parameter of another type: PL/SQL
// converts the value both ways, as it does for a variable.
TEST_F(BlockBinds, StringBindsTakeOutParametersOfOtherTypes)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE bb_twice(p_in NUMBER, p_out OUT NUMBER, p_both IN OUT NUMBER) IS\n"
                           "BEGIN\n  p_out := p_in * 2;\n  p_both := p_both + 1;\nEND;"),
              "");
    OCI_Statement* st = statement_;
    // :o only receives 21 * 2 = 42, while :b goes in as the text "41", is converted to a number,
    // incremented and returned as "42".
    wchar_t out[11] = L"", both[11] = L"41";
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN bb_twice(21, :o, :b); END;"));
    ASSERT_TRUE(OCI_BindString(st, L":o", out, 10));
    ASSERT_TRUE(OCI_BindString(st, L":b", both, 10));
    ASSERT_TRUE(OCI_Execute(st)) << LastError();
    EXPECT_STREQ(out, L"42");
    EXPECT_STREQ(both, L"42");

    // A value that is no number fails as PL/SQL's conversion does.
    wcscpy(both, L"x");
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  bb_twice(1, :o, :b);\nEND;"));
    ASSERT_TRUE(OCI_BindString(st, L":o", out, 10));
    ASSERT_TRUE(OCI_BindString(st, L":b", both, 10));
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(LastError(),
              "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\n"
              "ORA-06512: at line 2");
}

}  // namespace
