/*
 * Works out from the tokens alone how many characters each item of a plain SELECT yields, with 0
 * for an item whose text does not settle it. SelectItemLengths cuts the select list at its
 * top-level commas, drops an alias from each piece and hands the rest to ExpressionLength. That
 * adds up the operands of ||, while OperandLength measures one operand: a literal, a TO_CHAR model
 * or a parenthesized expression, which goes back to ExpressionLength. One operand that cannot be
 * measured makes its whole item 0.
 */
#include "sandbox/select_item_lengths.h"

#include <cstring>
#include <string>

#include "sandbox/query_outline.h"
#include "sandbox/text_case.h"

namespace sandbox::tok {

// Reads the model left to right and adds the width of each element, separator and quoted text:
// DD-MON-YYYY gives 2 + 1 + 3 + 1 + 4 = 11. MONTH and DAY count 9, as September and Wednesday do,
// and FM adds nothing.
int DateModelLength(const std::string& model)
{
    // Longest first, so "MONTH" is not read as "MON" + "TH".
    static const std::pair<const char*, int> elements[] = {
        {"SSSSS", 5}, {"MONTH", 9}, {"HH24", 2}, {"HH12", 2}, {"YYYY", 4}, {"RRRR", 4}, {"A.M.", 4},
        {"P.M.", 4},  {"SYYYY", 5}, {"YYY", 3}, {"MON", 3}, {"DAY", 9}, {"DDD", 3}, {"FF1", 1}, {"FF2", 2},
        {"FF3", 3},   {"FF4", 4},   {"FF5", 5}, {"FF6", 6}, {"FF7", 7}, {"FF8", 8}, {"FF9", 9}, {"YY", 2},
        {"RR", 2},    {"MM", 2},    {"DD", 2},  {"DY", 3},  {"HH", 2},  {"MI", 2},  {"SS", 2},  {"AM", 2},
        {"PM", 2},    {"WW", 2},    {"IW", 2},  {"FF", 9},  {"FM", 0},  {"Y", 1},   {"D", 1},   {"Q", 1},
        {"W", 1},     {"J", 7},
    };
    const std::string m = Upper(model);
    int n = 0;
    bool any = false;
    for (size_t i = 0; i < m.size();) {
        // Text in double quotes counts without its quotes: YYYY"T"HH24 is 4 + 1 + 2 = 7.
        if (m[i] == '"') {
            size_t close = m.find('"', i + 1);
            if (close == std::string::npos)
                return 0;
            n += static_cast<int>(close - i - 1);
            i = close + 1;
            continue;
        }
        if (std::strchr(" -/,.;:", m[i])) {
            ++n;
            ++i;
            continue;
        }
        bool found = false;
        for (const auto& [element, width] : elements) {
            size_t len = std::strlen(element);
            if (m.compare(i, len, element) == 0) {
                n += width;
                i += len;
                found = any = true;
                break;
            }
        }
        // Anything not in the table, such as the 9 of a number model, makes the whole length
        // unknown.
        if (!found)
            return 0;
    }
    // Separators and quoted text alone do not make a date model, so they give 0 too.
    return any ? n : 0;
}

namespace {

// Characters of a literal's text ('it''s' -> 4).
int LiteralLength(const Tok& s)
{
    if (s.text.size() < 2 || s.text[0] != '\'')
        return 0;
    int n = 0;
    for (size_t i = 1; i + 1 < s.text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s.text[i]);
        if (c == '\'' && s.text[i + 1] == '\'')
            ++i;
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte character adds 1.
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

int ExpressionLength(const Toks& t, const std::vector<int>& sig, size_t b, size_t e);

// One operand of ||.
int OperandLength(const Toks& t, const std::vector<int>& sig, size_t b, size_t e)
{
    if (e == b + 1 && t[sig[b]].k == K::String)
        return LiteralLength(t[sig[b]]);
    // The last token has to close the first one: (a) + (b) also begins and ends with parentheses
    // but is not one group.
    if (e > b + 2 && t[sig[b]].k == K::LParen && t[sig[e - 1]].k == K::RParen && Match(t, sig[b]) == sig[e - 1])
        return ExpressionLength(t, sig, b + 1, e - 1);
    // TO_CHAR(x, 'model')
    if (e >= b + 6 && Is(t, sig[b], "TO_CHAR") && t[sig[b + 1]].k == K::LParen &&
        Match(t, sig[b + 1]) == sig[e - 1] && t[sig[e - 2]].k == K::String && t[sig[e - 3]].k == K::Comma) {
        for (size_t k = b + 2; k < e - 3; ++k)
            if (t[sig[k]].k == K::Comma)
                return 0;  // an NLS argument, or a comma of its own
        const std::string& lit = t[sig[e - 2]].text;
        if (lit.size() < 2 || lit[0] != '\'')
            return 0;
        return DateModelLength(lit.substr(1, lit.size() - 2));
    }
    return 0;
}

// The loop runs one step past the last token, where k == e closes the final operand without
// reading sig[e]. 'ab' || TO_CHAR(d, 'YYYY') gives 2 + 4 = 6. A missing operand or an empty
// literal gives 0 for the whole.
int ExpressionLength(const Toks& t, const std::vector<int>& sig, size_t b, size_t e)
{
    int total = 0;
    size_t start = b;
    int depth = 0;
    for (size_t k = b; k <= e; ++k) {
        if (k < e && t[sig[k]].k == K::LParen)
            ++depth;
        else if (k < e && t[sig[k]].k == K::RParen)
            --depth;
        if (k == e || (depth == 0 && t[sig[k]].k == K::Op && t[sig[k]].text == "||")) {
            if (k == start)
                return 0;
            int n = OperandLength(t, sig, start, k);
            if (n <= 0)
                return 0;
            total += n;
            start = k + 1;
        }
    }
    return total;
}

}  // namespace

std::vector<int> SelectItemLengths(const Toks& t)
{
    int first = NextSig(t, -1);
    if (first >= static_cast<int>(t.size()) || !Is(t, first, "SELECT"))
        return {};
    // A set operator inside parentheses belongs to a subquery and does not matter here.
    int depth = 0;
    for (const Tok& k : t) {
        if (k.k == K::LParen)
            ++depth;
        else if (k.k == K::RParen)
            --depth;
        else if (depth == 0 && k.k == K::Ident &&
                 (Is(t, static_cast<int>(&k - &t[0]), "UNION") || Is(t, static_cast<int>(&k - &t[0]), "INTERSECT") ||
                  Is(t, static_cast<int>(&k - &t[0]), "MINUS")))
            return {};
    }
    Toks block = Slice(t, first, static_cast<int>(t.size()));
    QueryOutline o = Outline(block);
    if (!o.list.present())
        return {};
    std::vector<int> out;
    for (auto [ib, ie] : SplitCommas(block, o.list.b, o.list.e)) {
        std::vector<int> sig = SigIndexes(block, ib, ie);
        if (sig.empty())
            return {};
        // * and t.* stand for a number of columns not known here, so no later entry could be
        // matched to its column.
        const Tok& last = block[sig.back()];
        if (last.k == K::Op && last.text == "*")
            return {};
        size_t e = sig.size();
        // An alias: a name after the expression, AS before it or not.
        if (e >= 2 && IsNameTok(last)) {
            // Without AS, a name counts as an alias only after a literal or a closing parenthesis:
            // 'abc' x is cut to 'abc' and gives 3.
            const Tok& before = block[sig[e - 2]];
            if (Is(block, sig[e - 2], "AS"))
                e -= 2;
            else if (before.k == K::String || before.k == K::RParen)
                e -= 1;
        }
        out.push_back(e == 0 ? 0 : ExpressionLength(block, sig, 0, e));
    }
    return out;
}

}  // namespace sandbox::tok
