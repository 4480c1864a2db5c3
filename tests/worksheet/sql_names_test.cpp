/*
 * Checks two helpers against tables of input and expected text: one turns a name into SQL that is
 * safe to paste into a statement, the other finds the table a select reads from. A failing row is
 * named by its input.
 */
#include <gtest/gtest.h>

#include "worksheet/sql_names.h"

namespace {

TEST(SqlNames, OnlyPlainUpperCaseNamesStayUnquoted)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    // Quotes inside a name are doubled: X" = 1 -- becomes "X"" = 1 --", so the tail stays part of
    // the name.
    for (const Case& c : {Case{"EMP", "EMP"}, Case{"EMP_2$#", "EMP_2$#"}, Case{"emp", "\"emp\""},
                          Case{"Sal Grade", "\"Sal Grade\""}, Case{"2ND", "\"2ND\""},
                          Case{"A\"B", "\"A\"\"B\""}, Case{"X\" = 1 --", "\"X\"\" = 1 --\""},
                          Case{"", "\"\""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuoteSqlName(wxString::FromUTF8(c.name)), wxString::FromUTF8(c.sql));
    }
}

TEST(SqlNames, TheTableAfterFromIsReadAsWrittenAndMadeSafe)
{
    struct Case {
        const char* select;
        const char* table;
    };
    // Unquoted parts are upper-cased and the alias is dropped: scott.emp e gives SCOTT.EMP. What
    // is not one plain table gives an empty string.
    for (const Case& c : {
             Case{"select e.*,e.ROWID from scott.emp e where 1=1", "SCOTT.EMP"},
             Case{"select *,ROWID from emp", "EMP"},
             Case{"select a,ROWID FROM\n\"odd t\" where x = 'from y'", "\"odd t\""},
             Case{"select a,ROWID from Scott.\"lower\"", "SCOTT.\"lower\""},
             Case{"select 'from x' a, \"from\" b,ROWID from t1", "T1"},
             Case{"select a /* from c */,ROWID from t2", "T2"},
             Case{"select a,ROWID from \"a\"\"b\"", "\"a\"\"b\""},
             Case{"select a,ROWID from emp@remote", ""},
             Case{"select a,ROWID from (select 1 a from dual)", ""},
             Case{"select a,ROWID from a.b.c", ""},
             Case{"select a,ROWID from \"unclosed", ""},
             Case{"select 1", ""},
         }) {
        SCOPED_TRACE(c.select);
        EXPECT_EQ(SelectTableName(wxString::FromUTF8(c.select)), wxString::FromUTF8(c.table));
    }
}

}  // namespace
