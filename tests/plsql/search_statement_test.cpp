// The Find Objects statement: what the user typed travels as bind values,
// the fixed choices become conditions, and the clause is joined as the
// catalog expects.
#include <gtest/gtest.h>

#include "plsql/search_object.h"

namespace {

std::vector<wxString> Binds(const kxSearchThread::Statement& statement)
{
    std::vector<wxString> out;
    for (const kxWValue& value : statement.binds)
        out.push_back(wxString(value));
    return out;
}

const char kSelect[] =
    "select object_name,owner,object_type,created,last_ddl_time,status from sys.all_objects ";

}  // namespace

TEST(ObjectSearchStatement, PatternsAreSplitAtOneDotAndBoundAsValues)
{
    const struct {
        const char* typed;
        std::vector<wxString> binds;
        const char* where;
    } cases[] = {
        {"scott.%", {"SCOTT", "%"}, " where owner LIKE :own<CHAR[130],in>\nAND object_name LIKE :nam<CHAR[130],in>\n"},
        {"EMP%", {"EMP%"}, " where object_name LIKE :nam<CHAR[130],in>\n"},
        {"a.b.c", {"A.B.C"}, " where object_name LIKE :nam<CHAR[130],in>\n"},
        {".x", {"X"}, " where object_name LIKE :nam<CHAR[130],in>\n"},
        {"SCOTT.", {"SCOTT."}, " where object_name LIKE :nam<CHAR[130],in>\n"},
        {"scott.emp.", {"SCOTT", "EMP"}, " where owner LIKE :own<CHAR[130],in>\nAND object_name LIKE :nam<CHAR[130],in>\n"},
        // A quote is only ever part of the bound text.
        {"O'NEIL.T'%", {"O'NEIL", "T'%"}, " where owner LIKE :own<CHAR[130],in>\nAND object_name LIKE :nam<CHAR[130],in>\n"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto statement =
            ObjectSearchStatement(c.typed, "Any Status", "Any Object", "Anytime", false, 10.2);
        EXPECT_EQ(statement.sql, wxString(kSelect) + c.where + " order by object_name");
        EXPECT_EQ(Binds(statement), c.binds);
        EXPECT_FALSE(statement.sql.Contains("'"));
    }
}

TEST(ObjectSearchStatement, ChoicesPeriodAndRecycleBinJoinTheClause)
{
    auto s = ObjectSearchStatement("", "Invalid", "Package Body", "Last Week", false, 10.2);
    EXPECT_EQ(s.sql, wxString(kSelect) +
                         " where STATUS = 'INVALID'\nAND OBJECT_TYPE = 'PACKAGE BODY'\nAND "
                         "trunc(last_ddl_time) BETWEEN trunc(sysdate,'D') - 7 AND "
                         "trunc(sysdate,'D') - 1 \n order by object_name");
    // The period as the first condition has no line end of its own.
    s = ObjectSearchStatement("", "Any Status", "Any Object", "Today", false, 10.2);
    EXPECT_EQ(s.sql, wxString(kSelect) +
                         " where trunc(last_ddl_time) = trunc(sysdate)  order by object_name");
    // DBA views on a server above 10 leave out what lies in the recycle bin.
    s = ObjectSearchStatement("", "Any Status", "Any Object", "Anytime", true, 10.2);
    EXPECT_EQ(s.sql, "select object_name,owner,object_type,created,last_ddl_time,status from "
                     "sys.dba_objects  where object_name not in (select OBJECT_NAME from "
                     "DBA_RECYCLEBIN) order by object_name");
    s = ObjectSearchStatement("x", "Any Status", "Any Object", "Anytime", true, 9.2);
    EXPECT_FALSE(s.sql.Contains("RECYCLEBIN"));
}
