// The snippet catalog file: the built-in catalog has its groups, folders
// and snippets; a catalog written and read back is the same tree, text with
// line breaks and non-ASCII included; the file is made once and a failed
// save is reported.
#include <gtest/gtest.h>

#include "plsql/snippet_catalog.h"
#include "support/temp_dir.h"

using vz::test::ReadFile;
using vz::test::TempDir;
using vz::test::WriteFile;

namespace {

// Searches depth first: a node is compared before its children, and these before its next sibling,
// so the first match in that order wins when a name occurs twice. The result points into the given
// vector and is valid only while that stays unchanged; null means no match.
const SnippetNode* Find(const std::vector<SnippetNode>& nodes, const wxString& name)
{
    for (const SnippetNode& n : nodes) {
        if (n.name == name)
            return &n;
        if (const SnippetNode* inner = Find(n.children, name))
            return inner;
    }
    return nullptr;
}

// Compares the trees by position, so the same nodes in another order differ. The size check keeps
// b[i] in range, and two empty lists are equal, which ends the recursion.
bool Same(const std::vector<SnippetNode>& a, const std::vector<SnippetNode>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].code != b[i].code || a[i].info != b[i].info ||
            a[i].kind != b[i].kind || !Same(a[i].children, b[i].children))
            return false;
    return true;
}

}  // namespace

TEST(SnippetCatalog, BuiltInCatalogHasItsGroupsFoldersAndSnippets)
{
    const std::vector<SnippetNode>& builtIn = BuiltinSnippets();
    const SnippetCounts counts = CountSnippets(builtIn);
    EXPECT_EQ(counts.groups, 2);
    EXPECT_EQ(counts.folders, 25);
    EXPECT_EQ(counts.snippets, 163);
    ASSERT_EQ(builtIn.size(), 2u);
    EXPECT_EQ(builtIn[0].name, "Oracle Syntax");
    EXPECT_EQ(builtIn[1].name, "User Define Code and SQL");

    const SnippetNode* nl = Find(builtIn, "USE_NL");
    ASSERT_NE(nl, nullptr);
    EXPECT_EQ(nl->code, "USE_NL( table1 table2 ...)");
    EXPECT_EQ(nl->info, " Use Nested Loops for join\n\nOptimizes for best response time");
    const SnippetNode* emp = Find(builtIn, "Example- Emp Cursor");
    ASSERT_NE(emp, nullptr);
    EXPECT_TRUE(emp->code.StartsWith("CURSOR emp_cursor IS\n    SELECT e.sal"));
    EXPECT_TRUE(emp->code.EndsWith("ORDER BY e.job, e.ename;\n"));
    const SnippetNode* web = Find(builtIn, "Web Server PL/SQL Procedures");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->kind, SnippetNode::FOLDER);
    // A folder without children keeps its kind, so the kind can't be told from the children alone.
    EXPECT_TRUE(web->children.empty());

    const std::string xml = BuiltinSnippetCatalogXml();
    // rfind with position 0 can match only at the very start, so 0 means that the text begins with
    // this header.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>", 0), 0u);
    // The line breaks must be written as character references: an XML reader turns a raw line
    // break inside an attribute into a blank.
    EXPECT_NE(xml.find("info=\" Use Nested Loops for join&#x0A;&#x0A;Optimizes"), std::string::npos);
    std::vector<SnippetNode> read;
    ASSERT_TRUE(ParseSnippetCatalog(xml, read));
    EXPECT_TRUE(Same(read, builtIn));
}

TEST(SnippetCatalog, SavedCatalogLoadsBackTheSameTree)
{
    TempDir dir;
    const wxString path = wxString::FromUTF8(dir.file("codesnippet.xml"));
    wxString error;
    ASSERT_TRUE(CreateSnippetFile(path, error)) << error;
    std::vector<SnippetNode> tree;
    ASSERT_TRUE(LoadSnippetFile(path, tree));
    ASSERT_TRUE(Same(tree, BuiltinSnippets()));

    SnippetNode mine;
    mine.name = wxString::FromUTF8("Mes requêtes – 東京");
    mine.kind = SnippetNode::FOLDER;
    // Puts both kinds of quotes, <, >, & and line breaks into attributes, the characters that are
    // lost or break the file when they are not escaped.
    mine.children.push_back({"q1", "select 'a\"b' <x> & y\n  from dual;", "two\nlines", SnippetNode::CODE, {}});
    tree[1].children.push_back(mine);
    ASSERT_TRUE(SaveSnippetFile(path, tree, error)) << error;
    // A saved file names no encoding, unlike the built-in text; XML is then read as UTF-8, which
    // the non-ASCII name above relies on.
    EXPECT_EQ(ReadFile(dir.file("codesnippet.xml")).rfind("<?xml version=\"1.0\" ?>", 0), 0u);

    std::vector<SnippetNode> back;
    ASSERT_TRUE(LoadSnippetFile(path, back));
    EXPECT_TRUE(Same(back, tree));

    // An existing file is left as it is.
    ASSERT_TRUE(CreateSnippetFile(path, error));
    // The vector still holds the tree of the earlier load, so loading must replace its content;
    // appending would double the groups and fail the comparison.
    ASSERT_TRUE(LoadSnippetFile(path, back));
    EXPECT_TRUE(Same(back, tree));
}

TEST(SnippetCatalog, ReadingTakesTheGroupsFromTheFirstSnippetOn)
{
    std::vector<SnippetNode> groups;
    // Other is passed over, and A and B become the two groups, B without any children. Inside A,
    // Root reads as a folder and Any as a snippet.
    ASSERT_TRUE(ParseSnippetCatalog("<X><Other/><Snippet name=\"A\"><Root name=\"F\"><Any name=\"c\" "
                                    "code=\"1\"/></Root></Snippet><Snippet name=\"B\"/></X>",
                                    groups));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].children[0].kind, SnippetNode::FOLDER);
    EXPECT_EQ(groups[0].children[0].children[0].kind, SnippetNode::CODE);
    EXPECT_EQ(groups[0].children[0].children[0].code, "1");
    EXPECT_FALSE(ParseSnippetCatalog("<X><Snippet", groups));
    // Opens 50000 elements and closes none. The reader must refuse this with false, where one
    // unlimited call per level could use up the stack.
    std::string deep = "<X>";
    for (int i = 0; i < 50000; ++i)
        deep += "<Root>";
    EXPECT_FALSE(ParseSnippetCatalog(deep, groups));
}

TEST(SnippetCatalog, AFailedSaveIsReported)
{
    wxString error;
    // No folder can be made under /proc, not even by root, so the save fails whatever rights the
    // test runs with.
    EXPECT_FALSE(SaveSnippetFile("/proc/no-such-folder/codesnippet.xml", BuiltinSnippets(), error));
    EXPECT_FALSE(error.empty());
}
