#pragma once
// The token layer under the translator: Oracle SQL and PL/SQL text cut into
// tokens that remember where they came from, and the small walks over a token
// range that every rewrite needs (matching parentheses, splitting at commas).
#include <string>
#include <utility>
#include <vector>

namespace sandbox::tok {

enum class K { Space, Comment, Ident, QIdent, String, Number, Bind, Op, LParen, RParen, Comma, Semi, Dot, Raw };

struct Tok {
    K k;
    std::string text;
    int pos = -1;  // offset in the caller's text; -1 for text the translator added
    // What an unnamed select item shows as its heading when this token stands
    // for something the caller wrote differently ("" = the text itself;
    // kNoHeading: nothing, for text the caller did not write).
    std::string heading = {};
};
inline const char* const kNoHeading = "\x1f";
using Toks = std::vector<Tok>;

Toks Tokenize(const std::string& s);
bool Sig(const Tok& t);  // neither blank nor comment
// t[i] is the unquoted word (upper case). Called for nearly every token, so
// inline and without an upper-case copy.
inline bool Is(const Toks& t, int i, const char* word)
{
    if (i < 0 || i >= static_cast<int>(t.size()) || t[i].k != K::Ident)
        return false;
    const std::string& text = t[i].text;
    size_t k = 0;
    for (; k < text.size() && word[k]; ++k)
        if ((text[k] >= 'a' && text[k] <= 'z' ? text[k] - 32 : text[k]) != word[k])
            return false;
    return k == text.size() && !word[k];
}
int NextSig(const Toks& t, int i);
int PrevSig(const Toks& t, int i);
int Match(const Toks& t, int open);  // the closing parenthesis, or t.size()
Tok Raw(const std::string& text, int pos = -1);
Tok Space();
std::vector<std::pair<int, int>> SplitTop(const Toks& t, int b, int e, K sep);
std::vector<std::pair<int, int>> SplitCommas(const Toks& t, int b, int e);
Toks Slice(const Toks& t, int b, int e);
std::vector<int> SigIndexes(const Toks& t, int b, int e);
std::vector<int> SigIndexes(const Toks& t);
// Whether the significant tokens s of t begin a CREATE or ALTER of a table
// ("CREATE GLOBAL TEMPORARY TABLE" too).
bool IsTableDdl(const Toks& t, const std::vector<int>& s);
bool HasSig(const Toks& t, int b, int e);
std::string SqlLiteral(const std::string& s);
std::string NameOf(const Tok& t);  // a name token as the catalog keeps it
bool IsNameTok(const Tok& t);
std::string QuotedName(const std::string& name);  // "name" with inner quotes doubled
// An unnamed select item's heading as Oracle makes it: the item's text in
// upper case without blanks (quoted names as they are, binds as :NAME).
std::string HeadingText(const Toks& t, int b, int e);
void Add(Toks& out, const Toks& more);  // appends
// The first token in [b, e) at parenthesis depth 0 that is the word, or e.
int FindTop(const Toks& t, int b, int e, const char* word);

}  // namespace sandbox::tok
