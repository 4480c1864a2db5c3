// The source search: what the user typed travels as bind values, the type
// boxes and match modes make the conditions, "Whole Word" looks at every
// occurrence in a line, and view texts are numbered over their non-empty
// lines.
#include <gtest/gtest.h>

#include "plsql/search_code.h"

namespace {

std::vector<wxString> Binds(const kxSearchThread::Statement& statement)
{
    std::vector<wxString> out;
    for (const kxWValue& value : statement.binds)
        out.push_back(wxString(value));
    return out;
}

}  // namespace

TEST(SourceSearchStatement, ModesCaseAndScopeMakeTheConditions)
{
    const struct {
        bool caseSensitive, startWith;
        const char* condition;
        const char* bound;
    } cases[] = {
        {true, false, "AND TEXT LIKE :txt<CHAR[4000],in> ", "%Emp'x%"},
        {true, true, "AND LTRIM(TEXT) LIKE :txt<CHAR[4000],in> ", "Emp'x%"},
        {false, false, "AND UPPER(TEXT) LIKE :txt<CHAR[4000],in> ", "%EMP'X%"},
        {false, true, "AND UPPER(LTRIM(TEXT)) LIKE :txt<CHAR[4000],in> ", "EMP'X%"},
    };
    for (const auto& c : cases) {
        SourceSearchForm form;
        form.text = "Emp'x";
        form.caseSensitive = c.caseSensitive;
        form.startWith = c.startWith;
        const auto s = SourceSearchStatement(form, "SCOTT", false);
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(s.sql, wxString("SELECT owner,name,type,line,text FROM SYS.ALL_SOURCE WHERE OWNER = "
                                  ":own<CHAR[130],in> AND TYPE IN ('PROCEDURE','FUNCTION','PACKAGE',"
                                  "'PACKAGE BODY','TYPE','TYPE BODY')\n") +
                             c.condition + " ORDER BY OWNER,NAME,LINE");
        EXPECT_EQ(Binds(s), (std::vector<wxString>{"SCOTT", c.bound}));
    }

    SourceSearchForm all;
    all.text = "x";
    all.allSchemas = true;
    all.ownerPattern = "sc'o";
    for (bool& t : all.types)
        t = false;
    all.types[6] = true;
    auto s = SourceSearchStatement(all, "SCOTT", true);
    EXPECT_TRUE(s.sql.StartsWith("SELECT owner,name,type,line,text FROM SYS.DBA_SOURCE WHERE OWNER LIKE "
                                 ":own<CHAR[130],in> AND TYPE IN ('TRIGGER')\n"));
    EXPECT_EQ(Binds(s)[0], "SC'O%");
    auto v = ViewSearchStatement(all, "SCOTT", false);
    EXPECT_EQ(v.sql, "SELECT owner,view_name,text from  sys.all_views WHERE OWNER LIKE :own<CHAR[130],in>");

    // No source type: the source query finds nothing.
    all.types[6] = false;
    EXPECT_EQ(SourceTypeCondition(all), "AND 1=2 ");
}

TEST(SourceSearch, WholeWordLooksAtEveryOccurrence)
{
    const struct {
        const char* line;
        const char* word;
        bool caseSensitive;
        bool hit;
    } cases[] = {
        {"x_id := 1;", "ID", false, true},      // underscore is no letter
        {"valid := id;", "ID", false, true},    // the second occurrence stands alone
        {"valid := idx;", "ID", false, false},  // no occurrence stands alone
        {"id", "id", true, true},               // line start and end are boundaries
        {"ID := 1", "id", true, false},         // case matters when asked
        {"v1id id2 id", "id", true, true},
        {"nothing here", "id", false, false},
        {"emp.empno", "EMP", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(HasWholeWord(c.line, c.word, c.caseSensitive), c.hit);
    }
}

TEST(SourceSearch, ViewLinesAreNumberedWithoutEmptyLines)
{
    const auto hits = ViewHits("select empno\n\nfrom emp\nwhere EMP.x = 1", "emp", false);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], std::make_pair(1, wxString("select empno")));
    EXPECT_EQ(hits[1], std::make_pair(2, wxString("from emp")));
    EXPECT_EQ(hits[2].first, 3);
    EXPECT_EQ(ViewHits("select empno\nfrom EMP", "EMP", true).size(), 1u);
    // "Whole Word" holds for view lines as for stored source.
    const auto words = ViewHits("select empno\n\nfrom emp e", "EMP", false, true);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], std::make_pair(2, wxString("from emp e")));
}
