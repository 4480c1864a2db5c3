#pragma once
// The outline grammar: recognises the declarative skeleton of one stored
// PL/SQL unit (headers, subprogram heads with their parameters, the first
// word of each declaration) and skips everything else. It is deliberately
// partial; the outline builder turns its tree into outline tokens.
#include <cstddef>
#include <string>
#include <vector>

namespace TinyPLSQL {

// Rule ids carried by the nodes of the parse tree.
enum RuleId {
    ridUnit = 1,
    ridUnitContent = 5,
    ridTypeSpecHeader = 6,
    ridPackageSpecHeader = 7,
    ridPackageBodyHeader = 8,
    ridTypeBodyHeader = 9,
    ridDeclarationList = 10,
    ridDeclaration = 15,
    ridTypeDeclaration = 20,
    ridTableTypeDeclaration = 22,
    ridCursorDeclaration = 24,
    ridRecordTypeDeclaration = 26,
    ridVariableDeclaration = 30,
    ridProcedure = 40,
    ridFunction = 50,
    ridParameterList = 70,
    ridParameterMode = 80,
    ridIdentifier = 100,
    ridSubprogramName = 102,
    ridCursorName = 104,
    ridTableTypeName = 106,
    ridRecordTypeName = 108,
    ridParameterType = 110,
    ridReturnType = 112,
    ridUnitEnd = 120,
    ridExecutableSection = 130,
    ridMethodPrefix = 160,
    ridFunctionMethodPrefix = 170,
};

// Line and column of a character, both from 1. Tabs stop every 4 columns;
// LF, CR LF and a lone CR each end a line.
struct TextPosition {
    int line = 1;
    int column = 1;
};

struct OutlineNode {
    long id = 0;
    // Where the node's text begins; meaningless for an empty node.
    TextPosition position;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool empty = false;
    std::vector<OutlineNode> children;

    // The text the node covers, as written.
    std::string Text(const std::string& source) const { return source.substr(begin, end - begin); }
};

struct OutlineParseResult {
    // The start rule matched and only blanks and comments follow it.
    bool full = false;
    // The first character not consumed.
    std::size_t stopOffset = 0;
    TextPosition stop;
    std::vector<OutlineNode> trees;
};

// Parses one unit's text. The grammar object is made per call, so parses
// on several threads at once are fine.
OutlineParseResult ParseOutline(const std::string& text);

// The position of a byte offset under the rules of TextPosition.
TextPosition PositionAt(const std::string& text, std::size_t offset);

}  // namespace TinyPLSQL
