/*
 * Turns a statement's text into a flat list of tokens and offers the helpers that walk, cut and
 * print such a list. Tokenize keeps blanks and comments as tokens; Sig tells them from the rest,
 * and NextSig, PrevSig and SigIndexes step over them. Ranges are half-open [b, e) token indexes.
 * No tree is built: Match, SplitTop and FindTop find nesting by counting parentheses. Literals and
 * quoted names keep their quotes inside the token, NameOf takes them off, and SqlLiteral and
 * QuotedName put quotes around plain text.
 */
#include "sandbox/sql_tokens.h"

#include <algorithm>
#include <cctype>

#include "sandbox/text_case.h"

namespace sandbox::tok {

namespace {


// Bytes from 0x80 up count as letters, so a multi-byte UTF-8 character in a name is not split.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

}  // namespace

// Each pass starts one token at b, and every branch moves i forward, so the loop ends on malformed
// text too. The order of the branches matters: comments are tested before the operators that share
// their first character, and q' before names, since q could begin one.
Toks Tokenize(const std::string& s)
{
    Toks out;
    out.reserve(s.size() / 3 + 4);
    size_t i = 0, n = s.size();
    auto push = [&](K k, size_t b, size_t e) { out.push_back({k, s.substr(b, e - b), static_cast<int>(b)}); };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t b = i;
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            push(K::Space, b, i);
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            // The comment stops before the line break, which becomes a blank token of its own, so
            // text put together again does not pull the next line into the comment.
            i = s.find('\n', i);
            i = i == std::string::npos ? n : i;
            push(K::Comment, b, i);
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
            push(K::Comment, b, i);
        } else if ((c == 'q' || c == 'Q') && i + 2 < n && s[i + 1] == '\'' &&
                   !std::isspace(static_cast<unsigned char>(s[i + 2]))) {
            // q'[...]': the text up to the closing delimiter and a quote,
            // kept as an ordinary literal (inner quotes doubled).
            char open = s[i + 2];
            // A bracket closes with its partner, any other character with itself: q'[it's]' and
            // q'!it's!' both become 'it''s'.
            char close = open == '[' ? ']' : open == '(' ? ')' : open == '{' ? '}' : open == '<' ? '>' : open;
            size_t end = i + 3;
            while (end + 1 < n && !(s[end] == close && s[end + 1] == '\''))
                ++end;
            std::string text = "'";
            for (size_t k = i + 3; k < end && k < n; ++k) {
                text += s[k];
                if (s[k] == '\'')
                    text += '\'';
            }
            text += "'";
            i = std::min(end + 2, n);
            out.push_back({K::String, text, static_cast<int>(b)});
        } else if (c == '\'' || c == '"') {
            ++i;
            while (i < n) {
                if (s[i] == static_cast<char>(c)) {
                    // A doubled quote is part of the text and stays doubled in the token. Without
                    // a closing quote the token runs to the end of the text.
                    if (i + 1 < n && s[i + 1] == static_cast<char>(c)) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == '\'' ? K::String : K::QIdent, b, i);
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            while (i < n && (std::isdigit(static_cast<unsigned char>(s[i])) ||
                             (s[i] == '.' && s.compare(i, 2, "..") != 0)))
                ++i;
            // An exponent needs a digit after the e or its sign: 1e-5 is one number, while 1em is
            // the number 1 and the name em.
            if (i < n && (s[i] == 'e' || s[i] == 'E') && i + 1 < n &&
                (std::isdigit(static_cast<unsigned char>(s[i + 1])) ||
                 ((s[i + 1] == '+' || s[i + 1] == '-') && i + 2 < n &&
                  std::isdigit(static_cast<unsigned char>(s[i + 2]))))) {
                i += 2;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            // 0.1d, 2.5F: a BINARY_DOUBLE or BINARY_FLOAT literal.
            if (i < n && (s[i] == 'd' || s[i] == 'D' || s[i] == 'f' || s[i] == 'F') &&
                !(i + 1 < n && IsIdentChar(static_cast<unsigned char>(s[i + 1]))))
                ++i;
            push(K::Number, b, i);
        } else if (c == ':' && i + 1 < n &&
                   (IsIdentStart(static_cast<unsigned char>(s[i + 1])) ||
                    std::isdigit(static_cast<unsigned char>(s[i + 1]))) &&
                   !(i > 0 && s[i - 1] == ':')) {
            ++i;
            while (i < n && IsIdentChar(static_cast<unsigned char>(s[i])))
                ++i;
            // The colon is left out of the token's text, and the position still points at it.
            // HeadingText puts it back.
            out.push_back({K::Bind, s.substr(b + 1, i - b - 1), static_cast<int>(b)});
        } else if (IsIdentStart(c)) {
            while (i < n && IsIdentChar(static_cast<unsigned char>(s[i])))
                ++i;
            push(K::Ident, b, i);
        } else if (c == '(') {
            push(K::LParen, b, ++i);
        } else if (c == ')') {
            push(K::RParen, b, ++i);
        } else if (c == ',') {
            push(K::Comma, b, ++i);
        } else if (c == ';') {
            push(K::Semi, b, ++i);
        } else if (c == '.') {
            push(K::Dot, b, ++i);
        } else {
            // Two-character operators are tried at this place so that || or := stays one token.
            // Any other character becomes an operator of length 1.
            static const char* two[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", ":=", "::", "**"};
            size_t len = 1;
            for (const char* t : two)
                if (s.compare(i, 2, t) == 0)
                    len = 2;
            i += len;
            push(K::Op, b, i);
        }
    }
    return out;
}

bool Sig(const Tok& t) { return t.k != K::Space && t.k != K::Comment; }

// Looks after i, not at it, so -1 starts the search at the first token. Returns t.size() when
// nothing significant follows.
int NextSig(const Toks& t, int i)
{
    for (++i; i < static_cast<int>(t.size()); ++i)
        if (Sig(t[i]))
            return i;
    return static_cast<int>(t.size());
}

int PrevSig(const Toks& t, int i)
{
    for (--i; i >= 0; --i)
        if (Sig(t[i]))
            return i;
    return -1;
}

// Index of the parenthesis closing the one at `open`, or t.size().
int Match(const Toks& t, int open)
{
    // The parenthesis at `open` is counted first, so an inner pair goes to 2 and back and only its
    // own partner brings the count to 0.
    int depth = 0;
    for (int i = open; i < static_cast<int>(t.size()); ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen && --depth == 0)
            return i;
    }
    return static_cast<int>(t.size());
}

Tok Raw(const std::string& text, int pos) { return {K::Raw, text, pos}; }
// Position -1 marks a blank that does not come from the statement's text.
Tok Space() { return {K::Space, " ", -1}; }

// Top-level pieces of [b, e) split at `sep`; the last piece is what follows
// the last separator.
std::vector<std::pair<int, int>> SplitTop(const Toks& t, int b, int e, K sep)
{
    // There is one piece more than there are separators, so pieces can be empty and an empty range
    // gives one empty piece. For a, f(b, c) split at commas the result is two pieces, as the
    // second comma is at depth 1.
    std::vector<std::pair<int, int>> parts;
    int depth = 0, start = b;
    for (int i = b; i < e; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (t[i].k == sep && depth == 0) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    parts.push_back({start, e});
    return parts;
}

std::vector<std::pair<int, int>> SplitCommas(const Toks& t, int b, int e) { return SplitTop(t, b, e, K::Comma); }

// Indexes in the copy start at 0 again, but each token keeps its position in the original text. An
// end before b gives an empty list.
Toks Slice(const Toks& t, int b, int e)
{
    return Toks(t.begin() + b, t.begin() + std::max(b, e));
}

// Indexes of the tokens in [b, e) that are neither blanks nor comments.
std::vector<int> SigIndexes(const Toks& t, int b, int e)
{
    std::vector<int> s;
    // A negative size would turn into a huge unsigned one and make reserve throw.
    s.reserve(std::max(0, e - b));
    for (int i = b; i < e; ++i)
        if (Sig(t[i]))
            s.push_back(i);
    return s;
}

std::vector<int> SigIndexes(const Toks& t) { return SigIndexes(t, 0, static_cast<int>(t.size())); }

bool IsTableDdl(const Toks& t, const std::vector<int>& s)
{
    if (s.empty() || !(Is(t, s[0], "CREATE") || Is(t, s[0], "ALTER")))
        return false;
    // Looks at up to three words after the verb, enough for CREATE GLOBAL TEMPORARY TABLE.
    for (size_t k = 1; k < s.size() && k < 4; ++k)
        if (Is(t, s[k], "TABLE"))
            return true;
    return false;
}

bool HasSig(const Toks& t, int b, int e)
{
    for (int i = b; i < e; ++i)
        if (Sig(t[i]))
            return true;
    return false;
}

namespace {

// `s` between two `quote`s, a quote inside doubled.
std::string Enclosed(const std::string& s, char quote)
{
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

}  // namespace

std::string SqlLiteral(const std::string& s) { return Enclosed(s, '\''); }

// An Oracle name token as the catalog keeps it.
std::string NameOf(const Tok& t)
{
    // A quoted name keeps its case, and a doubled quote inside is read as one: "a""B" gives a"B.
    if (t.k == K::QIdent) {
        std::string inner = t.text.substr(1, t.text.size() - 2);
        std::string out;
        for (size_t i = 0; i < inner.size(); ++i) {
            out += inner[i];
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
                ++i;
        }
        return out;
    }
    // Only the outer quotes go; a doubled quote inside a literal stays doubled.
    if (t.k == K::String)
        return t.text.substr(1, t.text.size() - 2);
    return Upper(t.text);
}
bool IsNameTok(const Tok& t) { return t.k == K::Ident || t.k == K::QIdent; }

std::string QuotedName(const std::string& name) { return Enclosed(name, '"'); }

// Joins the tokens without blanks or comments: :x + "Ab" gives :X+Ab. A token's own heading
// replaces its text, and kNoHeading leaves the token out.
std::string HeadingText(const Toks& t, int b, int e)
{
    std::string h;
    for (int i = b; i < e; ++i) {
        if (!Sig(t[i]) || t[i].heading == kNoHeading)
            continue;
        if (!t[i].heading.empty())
            h += t[i].heading;
        else if (t[i].k == K::QIdent)
            h += NameOf(t[i]);
        else if (t[i].k == K::Bind)
            h += ":" + Upper(t[i].text);
        else
            h += Upper(t[i].text);
    }
    return h;
}

// `more` must not be `out` itself: insert does not allow a range taken from the vector it grows.
void Add(Toks& out, const Toks& more) { out.insert(out.end(), more.begin(), more.end()); }

// A word inside parentheses opened within the range is passed over. Returns e when there is no
// match, so the result can serve directly as the end of a range.
int FindTop(const Toks& t, int b, int e, const char* word)
{
    int depth = 0;
    for (int i = b; i < e; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (depth == 0 && Is(t, i, word))
            return i;
    }
    return e;
}

}  // namespace sandbox::tok
