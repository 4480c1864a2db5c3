// The outline grammar over the texts it must and must not accept, and the
// node shapes the outline builder relies on.
#include <gtest/gtest.h>

#include "plsql/outline_grammar.h"

using namespace TinyPLSQL;

namespace {

// The declaration list of a unit with a header: node 1 or 5 holds it.
const OutlineNode& UnitContent(const OutlineParseResult& r)
{
    const OutlineNode* n = &r.trees.at(0);
    if (n->id == ridUnit)
        n = &n->children.at(0);
    return *n;
}

std::vector<long> Ids(const std::vector<OutlineNode>& nodes)
{
    std::vector<long> ids;
    for (const auto& n : nodes)
        ids.push_back(n.id);
    return ids;
}

}  // namespace

TEST(OutlineGrammar, PackageSpecOfEveryDeclarationKind)
{
    const std::string text =
        "PACKAGE pkg AS\n"
        "  PROCEDURE p(a NUMBER);\n"
        "  FUNCTION f RETURN NUMBER;\n"
        "  c_max CONSTANT NUMBER := 10;\n"
        "  e_bad EXCEPTION;\n"
        "  CURSOR cur IS SELECT * FROM dual;\n"
        "  TYPE tab_t IS TABLE OF NUMBER;\n"
        "  TYPE rc_t IS REF CURSOR;\n"
        "  TYPE rec_t IS RECORD (a NUMBER);\n"
        "END pkg;\n";
    OutlineParseResult r = ParseOutline(text);
    ASSERT_TRUE(r.full) << r.stop.line;
    const OutlineNode& content = UnitContent(r);
    ASSERT_EQ(content.id, ridUnitContent);
    ASSERT_EQ(content.children.size(), 2u);
    const OutlineNode& header = content.children[0];
    EXPECT_EQ(header.id, ridPackageSpecHeader);
    ASSERT_EQ(header.children.size(), 2u);
    EXPECT_EQ(header.children[1].id, ridIdentifier);
    EXPECT_EQ(header.children[1].Text(text), "pkg");
    const OutlineNode& list = content.children[1];
    EXPECT_EQ(list.id, ridDeclarationList);
    EXPECT_EQ(Ids(list.children), (std::vector<long>{40, 50, 100, 100, 104, 106, 104, 108, 100}));
    EXPECT_EQ(list.children.back().Text(text), "END");
    EXPECT_EQ(list.children[4].Text(text), "cur");
    // Positions of names count from 1.
    EXPECT_EQ(list.children[2].position.line, 4);
    EXPECT_EQ(list.children[2].position.column, 3);
}

TEST(OutlineGrammar, ProcedureHeadWithModesAndDefault)
{
    const std::string text = "PROCEDURE p(a IN OUT NOCOPY NUMBER, b VARCHAR2 DEFAULT 'x') IS BEGIN NULL; END;";
    OutlineParseResult r = ParseOutline(text);
    ASSERT_TRUE(r.full);
    // Without a header the declaration list stands alone: procedure, body.
    const OutlineNode& list = UnitContent(r);
    ASSERT_EQ(list.id, ridDeclarationList);
    const OutlineNode& proc = list.children.at(0);
    ASSERT_EQ(proc.id, ridProcedure);
    EXPECT_EQ(Ids(proc.children), (std::vector<long>{0, 102, 70}));
    EXPECT_EQ(proc.children[1].Text(text), "p");
    const OutlineNode& params = proc.children[2];
    EXPECT_EQ(Ids(params.children), (std::vector<long>{100, 80, 110, 100, 110}));
    EXPECT_EQ(params.children[1].children.size(), 3u);
    EXPECT_EQ(params.children[2].Text(text), "NUMBER");
    EXPECT_EQ(params.children[4].Text(text), "VARCHAR2");
    EXPECT_EQ(list.children.at(1).id, ridExecutableSection);
    EXPECT_TRUE(list.children.at(1).empty);
}

TEST(OutlineGrammar, KeywordsIgnoreCaseButNeedAWordEnd)
{
    OutlineParseResult r = ParseOutline("Procedure p; PROCEDURE q; procedure1 NUMBER;");
    ASSERT_TRUE(r.full);
    EXPECT_EQ(Ids(UnitContent(r).children), (std::vector<long>{40, 40, 100}));
}

TEST(OutlineGrammar, ModeLiteralHasNoWordCheck)
{
    const std::string text = "PROCEDURE p(a INTEGER);";
    OutlineParseResult r = ParseOutline(text);
    ASSERT_TRUE(r.full);
    // A single declaration stands alone, in place of the list.
    const OutlineNode& params = UnitContent(r).children.at(2);
    ASSERT_EQ(Ids(params.children), (std::vector<long>{100, 80, 110}));
    EXPECT_EQ(params.children[0].Text(text), "a");
    EXPECT_EQ(params.children[2].Text(text), "TEGER");
}

TEST(OutlineGrammar, TextsThatAreNotFullParses)
{
    struct Case {
        const char* text;
        int stopLine;
    } cases[] = {
        {"", 1},
        {"  -- only a comment\n /* and a block */ ", 2},
        // A default the grammar cannot skip ends the parameter group early.
        {"PROCEDURE p(a NUMBER := 1.5);", 1},
        {"PROCEDURE p(a NUMBER := -1);", 1},
        {"PROCEDURE p(a VARCHAR2 DEFAULT c_x);", 1},
    };
    for (const Case& c : cases) {
        OutlineParseResult r = ParseOutline(c.text);
        EXPECT_FALSE(r.full) << c.text;
        EXPECT_EQ(r.stop.line, c.stopLine) << c.text;
    }
}

TEST(OutlineGrammar, CommentsAndStringsInsideDeclarations)
{
    // A semicolon in a comment does not end a declaration; one in a string does.
    OutlineParseResult r = ParseOutline("a NUMBER -- x; y\n := 1; b NUMBER;");
    ASSERT_TRUE(r.full);
    EXPECT_EQ(Ids(UnitContent(r).children), (std::vector<long>{100, 100}));

    const std::string quoted = "a VARCHAR2(9) := 'x;y'; b NUMBER;";
    r = ParseOutline(quoted);
    ASSERT_TRUE(r.full);
    ASSERT_EQ(UnitContent(r).children.size(), 3u);
    EXPECT_EQ(UnitContent(r).children[1].Text(quoted), "y");

    // "--" inside quotes starts a comment to the end of the line, so the
    // declaration runs on to the next line's semicolon.
    r = ParseOutline("a VARCHAR2(9) := '--'; b NUMBER;\nc NUMBER;");
    ASSERT_TRUE(r.full);
    EXPECT_EQ(UnitContent(r).id, ridIdentifier);

    // Nested block comments close at the match of the first opening; an
    // unclosed one hides only the rest of its line.
    const std::string nested = "/* a /* b */ c; */ x NUMBER; /* open\ny NUMBER;";
    r = ParseOutline(nested);
    ASSERT_TRUE(r.full);
    ASSERT_EQ(UnitContent(r).children.size(), 2u);
    EXPECT_EQ(UnitContent(r).children[0].Text(nested), "x");
    EXPECT_EQ(UnitContent(r).children[1].Text(nested), "y");
}

TEST(OutlineGrammar, LineCommentsEndAtEveryKindOfLineEnd)
{
    // A lone carriage return ends a line as a line feed does, so the
    // declaration after it is not part of the comment.
    for (const char* end : {"\n", "\r", "\r\n"}) {
        for (const char* opening : {"-- note; ", "/* open; "}) {
            const std::string text = std::string("a NUMBER; ") + opening + end + "b NUMBER;";
            OutlineParseResult r = ParseOutline(text);
            ASSERT_TRUE(r.full) << text;
            ASSERT_EQ(UnitContent(r).children.size(), 2u) << text;
            EXPECT_EQ(UnitContent(r).children[1].Text(text), "b") << text;
            EXPECT_EQ(UnitContent(r).children[1].position.line, 2) << text;
        }
    }
}

TEST(OutlineGrammar, TabsAndLineEndsInPositions)
{
    const std::string text = "PACKAGE k AS\r\n\tv NUMBER;\r\t x NUMBER;\nEND;";
    OutlineParseResult r = ParseOutline(text);
    ASSERT_TRUE(r.full);
    const OutlineNode& list = UnitContent(r).children.at(1);
    ASSERT_EQ(list.children.size(), 2u);
    EXPECT_EQ(list.children[0].position.line, 2);
    EXPECT_EQ(list.children[0].position.column, 5);
    EXPECT_EQ(list.children[1].position.line, 3);
    EXPECT_EQ(list.children[1].position.column, 6);
    // The closing END without a name is the unit's end.
    EXPECT_EQ(r.trees.at(0).id, ridUnit);
}

TEST(OutlineGrammar, ObjectTypeSpecAndBody)
{
    OutlineParseResult r = ParseOutline(
        "TYPE pt AS OBJECT (x NUMBER, y NUMBER,\n MEMBER FUNCTION len RETURN NUMBER)");
    ASSERT_TRUE(r.full);
    const OutlineNode& content = UnitContent(r);
    EXPECT_EQ(content.children.at(0).id, ridTypeSpecHeader);
    // Only the first attribute is recognised: it runs past the methods.
    EXPECT_EQ(content.children.at(1).id, ridIdentifier);

    const std::string body =
        "TYPE BODY pt AS\n"
        "  MEMBER FUNCTION len RETURN NUMBER IS BEGIN RETURN 0; END;\n"
        "  MAP MEMBER FUNCTION m RETURN NUMBER IS BEGIN RETURN 1; END;\n"
        "  STATIC PROCEDURE s IS BEGIN NULL; END;\n"
        "END;";
    r = ParseOutline(body);
    ASSERT_TRUE(r.full) << r.stop.line;
    const OutlineNode& list = UnitContent(r).children.at(1);
    EXPECT_EQ(UnitContent(r).children.at(0).id, ridTypeBodyHeader);
    EXPECT_EQ(Ids(list.children), (std::vector<long>{50, 130, 50, 130, 40, 130}));
    EXPECT_EQ(list.children[0].children.at(0).id, ridMethodPrefix);
}

TEST(OutlineGrammar, PackageBodyWithSubprogramsAndLocals)
{
    const std::string text =
        "PACKAGE BODY pkg IS\n"
        "  g NUMBER;\n"
        "  PROCEDURE p(a NUMBER) IS\n"
        "    v NUMBER;\n"
        "    CURSOR c IS SELECT 1 FROM dual;\n"
        "  BEGIN\n"
        "    IF a > 0 THEN v := 1; END IF;\n"
        "  END p;\n"
        "  between NUMBER;\n"
        "  FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\n"
        "BEGIN\n"
        "  g := 0;\n"
        "END pkg;\n";
    OutlineParseResult r = ParseOutline(text);
    ASSERT_TRUE(r.full) << r.stop.line;
    const OutlineNode& content = UnitContent(r);
    EXPECT_EQ(content.children.at(0).id, ridPackageBodyHeader);
    EXPECT_EQ(content.children.at(0).children.size(), 4u);
    // The declaration between p's END and f is swallowed with p's statements.
    EXPECT_EQ(Ids(content.children.at(1).children), (std::vector<long>{100, 40, 100, 104, 130, 50, 130}));
}
