#pragma once
// Small records shared by the PL/SQL outline parser and the network names
// editor. They hold data only; whoever builds them does the parsing.

#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstdint>

namespace Additions {

enum TokenScope
{
    tsPrivate = 1,
    tsPublic = 3,
};

enum TokenKind
{
    tkPackage = 1,
    tkProcedure = 2,
    tkFunction = 4,
    tkVariable = 8,
    tkTable = 16,
    tkParameter = 32,
    tkObjTypeBody = 64,
    tkCursor = 128,
    tkRecord = 256,
    tkObjType = 288,
};

enum TnsKind
{
    tnsServiceName = 1,
    tnsWord = 2,
};

class Token;
// Does not own its elements: the owner of a tree deletes it node by node.
WX_DEFINE_ARRAY_PTR(Token*, TokensArray);

// One node of the declaration outline of a PL/SQL unit.
class Token
{
public:
    Token() = default;
    Token(const wxString& name, unsigned line) : line(line), name(name) {}

    void AddChild(Token* child)
    {
        if (child)
            children.Add(child);
    }

    std::uint32_t line = 0;
    std::int32_t column = 0;
    wxString name;
    TokenScope scope = TokenScope(0);
    TokenKind kind = TokenKind(0);
    TokensArray children;
    std::int32_t page = 0;
};

// One piece of the network names file as its editor cuts it.
class TnsToken
{
public:
    TnsToken(const wxString& text, TnsKind kind, int line) : text(text), kind(kind), line(line) {}

    wxString text;
    TnsKind kind;
    wxString description;
    std::int32_t line;
};

WX_DEFINE_ARRAY_PTR(TnsToken*, TnsTokensArray);

}  // namespace Additions
