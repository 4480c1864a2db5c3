/*
 * The text functions behind the table filter are checked here without a dialog or a database.
 * Tables of cases hold inputs and the exact strings expected for whole conditions, sort items,
 * quoted names and condition lines. The last test writes filters to a file in a temporary
 * directory and compares both the values read back and the raw text.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "worksheet/table_filter.h"

namespace {

// Lets a case table spell out a string array in place. Items({}) gives an empty one, which stands
// for no sorting.
wxArrayString Items(std::initializer_list<const char*> items)
{
    wxArrayString list;
    for (const char* item : items)
        list.Add(item);
    return list;
}

TEST(TableFilter, TheConditionJoinsWhereAndSortAndLeavesOutEmptyParts)
{
    // Each part brings its own leading space, so the result can be appended straight to a table
    // name. A condition of blanks and line breaks counts as empty and must not leave a bare WHERE,
    // and white space at the end is cut.
    const struct {
        const char* where;
        wxArrayString sort;
        const char* expected;
    } cases[] = {
        {"", Items({"ENAME ASC NULLS LAST", "SAL DESC NULLS FIRST"}),
         " ORDER BY ENAME ASC NULLS LAST,SAL DESC NULLS FIRST"},
        {"  \n \n", Items({}), ""},
        {"DEPTNO = 10\n  ", Items({}), " WHERE DEPTNO = 10"},
        {"DEPTNO = 10\n", Items({"SAL ASC NULLS LAST"}), " WHERE DEPTNO = 10 ORDER BY SAL ASC NULLS LAST"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterCondition(c.where, c.sort), c.expected) << c.where;
    // The second argument chooses DESC and the third NULLS LAST, so (false, true) gives ASC NULLS
    // LAST.
    EXPECT_EQ(SortItem("ENAME", false, true), "ENAME ASC NULLS LAST");
    EXPECT_EQ(SortItem("SAL", true, false), "SAL DESC NULLS FIRST");
    EXPECT_EQ(SortItemColumn("SAL DESC NULLS FIRST"), "SAL");
}

TEST(TableFilter, NamesThatNeedQuotesAreQuotedAndComeBackUnquoted)
{
    // Each row is checked in both directions. Lower case, a blank or a quote makes quoting
    // necessary, and a quote inside is doubled: A"B C becomes "A""B C". Digits, _, $ and # after a
    // capital letter do not need it.
    const struct {
        const char* column;
        const char* item;
    } cases[] = {
        {"Mixed Case", "\"Mixed Case\" DESC NULLS LAST"},
        {"ename", "\"ename\" DESC NULLS LAST"},
        {"A\"B C", "\"A\"\"B C\" DESC NULLS LAST"},
        {"SAL_2$#", "SAL_2$# DESC NULLS LAST"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SortItem(wxString::FromUTF8(c.column), true, true), wxString::FromUTF8(c.item));
        EXPECT_EQ(SortItemColumn(wxString::FromUTF8(c.item)), wxString::FromUTF8(c.column));
    }
    // Owner and table are quoted independently of the column rules above, and a plain upper-case
    // pair such as SCOTT.EMP stays bare.
    EXPECT_EQ(FilterCheckStatement("Scott", "Mixed Case", " WHERE 1 = 1"),
              "Select t.*,t.ROWID FROM \"Scott\".\"Mixed Case\" t WHERE 1 = 1");
    EXPECT_EQ(FilterCheckStatement("SCOTT", "EMP", ""), "Select t.*,t.ROWID FROM SCOTT.EMP t");

    // What is typed must match one of these exactly, case included, before it is treated as a
    // column name and quoted where needed.
    const wxArrayString columns = Items({"ENAME", "Mixed Case", "lower"});
    const struct {
        const char* typed;
        const char* written;
    } typed[] = {
        {"Mixed Case", "\"Mixed Case\""},
        {"lower", "\"lower\""},
        {"ENAME", "ENAME"},
        // Not a column's exact name: the user's own text.
        {"ename", "ename"},
        {"mixed case", "mixed case"},
        {"upper(ENAME)", "upper(ENAME)"},
    };
    for (const auto& c : typed)
        EXPECT_EQ(FilterColumn(c.typed, columns), c.written) << c.typed;
}

TEST(TableFilter, ConditionLinesQuoteTextValuesInTheirBoxes)
{
    // The operator decides which values are used: BETWEEN takes both, IS NULL and IS NOT NULL take
    // none, and the others here take the first. after1 and after2 are the values after the call;
    // an unused one must come back unchanged, like the x beside LIKE.
    const struct {
        const char* column;
        const char* op;
        bool numeric;
        const char* value1;
        const char* value2;
        const char* line;
        const char* after1;
        const char* after2;
    } cases[] = {
        {"ENAME", "=", false, "SMITH", "", "ENAME = 'SMITH'\n", "'SMITH'", ""},
        {"ename", "LIKE", false, "S%", "x", "ename LIKE 'S%'\n", "'S%'", "x"},
        {"SAL", "BETWEEN", true, "1000", "2000", "SAL BETWEEN 1000 AND 2000\n", "1000", "2000"},
        {"HIREDATE", "BETWEEN", false, "a", "b", "HIREDATE BETWEEN 'a' AND 'b'\n", "'a'", "'b'"},
        {"COMM", "IS NULL", false, "x", "y", "COMM IS NULL \n", "x", "y"},
        {"COMM", "IS NOT NULL", true, "", "", "COMM IS NOT NULL \n", "", ""},
        // A second press quotes the quoted value once more, as a value.
        {"ENAME", "=", false, "'SMITH'", "", "ENAME = '''SMITH'''\n", "'''SMITH'''", ""},
        // A typed value is only ever a value: its quotes are doubled.
        {"REG", "=", false, "O'Brien", "", "REG = 'O''Brien'\n", "'O''Brien'", ""},
        {"REG", "=", false, "X' or 'a'='a", "", "REG = 'X'' or ''a''=''a'\n", "'X'' or ''a''=''a'", ""},
        {"REG", "LIKE", false, "Zo\xC3\xAB \xC3\x98rsted%", "", "REG LIKE 'Zo\xC3\xAB \xC3\x98rsted%'\n",
         "'Zo\xC3\xAB \xC3\x98rsted%'", ""},
        {"HIREDATE", "BETWEEN", false, "01-01-81'", "x') or ('1", "HIREDATE BETWEEN '01-01-81''' AND 'x'') or (''1'\n",
         "'01-01-81'''", "'x'') or (''1'"},
        // A numeric column keeps a number as typed; anything else there is a value too.
        {"SAL", "BETWEEN", true, "-1.5e3", ".5", "SAL BETWEEN -1.5e3 AND .5\n", "-1.5e3", ".5"},
        {"SAL", ">", true, "0 or 1=1", "", "SAL > '0 or 1=1'\n", "'0 or 1=1'", ""},
        {"SAL", "=", true, "1e", "", "SAL = '1e'\n", "'1e'", ""},
    };
    for (const auto& c : cases) {
        // ConditionLine rewrites both values through its parameters, so each case needs fresh
        // variables. For 01-01-81' the inner quote is doubled and the closing one follows, which
        // makes three quotes at the end.
        wxString v1 = wxString::FromUTF8(c.value1), v2 = wxString::FromUTF8(c.value2);
        EXPECT_EQ(ConditionLine(c.column, c.op, c.numeric, v1, v2), wxString::FromUTF8(c.line)) << c.value1;
        EXPECT_EQ(v1, wxString::FromUTF8(c.after1));
        EXPECT_EQ(v2, wxString::FromUTF8(c.after2));
    }
    // With nothing but white space before it, the new line gets no AND, though the white space
    // itself is kept.
    EXPECT_EQ(JoinCondition(" \n", " AND ", "A = 1\n"), " \nA = 1\n");
    EXPECT_EQ(JoinCondition("A = 1\n", " OR ", "B = 2\n"), "A = 1\n OR B = 2\n");
}

TEST(TableFilter, TheFileKeepsOneGroupPerTableWithLineBreaksIntact)
{
    vz::test::TempDir dir;
    TableFilterFile file(wxString::FromUTF8(dir.path()));
    // Reading before the file exists gives an empty filter, not an error.
    EXPECT_TRUE(file.Read("SCOTT", "EMP").where.empty());

    TableFilter emp;
    // The line break between the conditions must survive the file, while the two at the end are
    // cut, as the comparison after reading shows.
    emp.where = "DEPTNO = 10\n AND ENAME LIKE 'S%'\n\n";
    emp.sort = Items({"ENAME ASC NULLS LAST", "SAL DESC NULLS FIRST"});
    ASSERT_TRUE(file.Write("SCOTT", "EMP", emp));
    // Writing an empty filter for a second table must leave the EMP group as it is, so EMP is read
    // only after this.
    ASSERT_TRUE(file.Write("SCOTT", "DEPT", TableFilter()));

    const TableFilter read = file.Read("SCOTT", "EMP");
    EXPECT_EQ(read.where, "DEPTNO = 10\n AND ENAME LIKE 'S%'");
    // The items are stored on one line joined by commas, and reading must split them into the same
    // two entries.
    EXPECT_EQ(read.sort, emp.sort);
    EXPECT_TRUE(file.Read("SCOTT", "DEPT").sort.empty());
    const std::string text = vz::test::ReadFile(dir.file("TABLEFILTER.INI"));
    EXPECT_NE(text.find("[SCOTT.EMP]"), std::string::npos) << text;
    EXPECT_NE(text.find("SORT=ENAME ASC NULLS LAST,SAL DESC NULLS FIRST"), std::string::npos) << text;
}

}  // namespace
