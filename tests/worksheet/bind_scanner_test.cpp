/*
 * Checks which bind names are found in statement text, how they are paired with values, and how
 * run messages are worded. ScanBindNames yields names alone, while BindsFor looks each one up in a
 * MapParameters. The message tests pass plain numbers and flags, so no statement is run.
 */
#include <gtest/gtest.h>

#include "worksheet/bind_scanner.h"
#include "worksheet/run_thread.h"

namespace {

std::vector<wxString> Names(std::initializer_list<const char*> names)
{
    std::vector<wxString> list;
    for (const char* n : names)
        list.emplace_back(n);
    return list;
}

TEST(BindScanner, FindsTheNamesOfDmlOutsideLiteralsAndComments)
{
    // Names come back in upper case, once each, in order of first use, so :d, :J, :d gives D, J. A
    // double colon is not a bind, and a name marked out is dropped while in, inout and untyped
    // ones stay.
    const struct {
        const char* text;
        std::vector<wxString> names;
    } cases[] = {
        {"select * from emp where deptno = :d and job = :J and mgr = :d", Names({"D", "J"})},
        {"select 'a:b', \"x:y\" from dual where a = :real", Names({"REAL"})},
        {"select 1 from dual -- :hidden\nwhere a = :shown", Names({"SHOWN"})},
        {"select /* :hidden */ 1 from dual where a = :shown /* :x */", Names({"SHOWN"})},
        {"update t set a = b::int, c = :v", Names({"V"})},
        {"select :x<int,out>, :y<int,in>, :z<int,inout>, :w<int> from dual",
         Names({"Y", "Z", "W"})},
        {"delete from t where a = :a and b = :ab", Names({"A", "AB"})},
        {"begin :x := 1; end;", Names({})},
        {"declare a int; begin select :x into a from dual; end;", Names({})},
        {"create table t (a number default :x)", Names({})},
        {"select 1 from dual", Names({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanBindNames(wxString::FromUTF8(c.text)), c.names) << c.text;
}

TEST(BindScanner, AColonWithoutANameIsAnError)
{
    EXPECT_THROW(ScanBindNames("select 1 from dual where a = : b"), BindNameError);
    EXPECT_THROW(ScanBindNames("select 1 from dual where a = :"), BindNameError);
    EXPECT_NO_THROW(ScanBindNames("select 1 from dual where a = ':'"));
}

TEST(BindScanner, EveryNameIsBoundAndAMissingValueBindsNull)
{
    MapParameters values(100);
    values["NAME"] = "O'Brien";
    const auto binds = BindsFor("select * from emp where ename = :name or job = :job", values);
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].first, "NAME");
    EXPECT_EQ(binds[0].second, "O'Brien");
    EXPECT_EQ(binds[1].first, "JOB");
    EXPECT_TRUE(binds[1].second.empty());
}

TEST(RunMessages, SaySummaryPerStatementClass)
{
    // With the third argument false no suffix is added; with it true, the fourth picks the
    // wording.
    EXPECT_EQ(SelectDoneMessage(1, 0.25, false, false), "[1]: Statement process in 0.25 sec");
    EXPECT_EQ(SelectDoneMessage(2, 0.5, true, true),
              "[2]: Statement process in 0.50 sec (Updateable)");
    EXPECT_EQ(SelectDoneMessage(3, 0, true, false),
              "[3]: Statement process in 0.00 sec (NOT Updateable)");
    // The second argument picks the verb: 1 inserted, 2 updated, 3 deleted. With 4 the row count
    // is left out.
    EXPECT_EQ(DmlDoneMessage(2, 2, 3, 1.234), "[2]: 3 row(s) updated in 1.23 sec");
    EXPECT_EQ(DmlDoneMessage(1, 1, 1, 0), "[1]: 1 row(s) inserted in 0.00 sec");
    EXPECT_EQ(DmlDoneMessage(4, 3, 0, 0), "[4]: 0 row(s) deleted in 0.00 sec");
    EXPECT_EQ(DmlDoneMessage(5, 4, 1, 0.1), "[5]: Statement process in 0.10 sec");
}

}  // namespace
