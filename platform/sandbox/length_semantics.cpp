/*
 * Rewrites token lists so that the limits of Oracle character types hold on a server that counts
 * characters. AddLengthSemantics walks the columns of a CREATE or ALTER TABLE, has CharacterType
 * parse the type and Check write the constraint, and places that text right after the type.
 * CheckCastLiterals reuses the same type parser to measure a literal against its CAST and puts an
 * error expression in place of one that is too long. Both treat an end of -1 as "not a type to
 * handle" and leave those tokens alone, so a statement with nothing to do keeps its tokens.
 */
#include "sandbox/length_semantics.h"

#include <cstdlib>
#include <utility>

namespace sandbox::tok {

namespace {

// The parsed type. Callers test end before using the rest, because a failed parse may already have
// set length or one of the flags.
struct Semantics {
    int end = -1;  // last token of the type
    int length = 0;
    bool chars = false;
    bool national = false;  // NCHAR: characters of AL16UTF16
};

// VARCHAR2/VARCHAR/CHAR [(n [BYTE|CHAR])] starting at `i`; end -1 for other types.
Semantics CharacterType(const Toks& t, int i, int e)
{
    Semantics s;
    if (!(Is(t, i, "VARCHAR2") || Is(t, i, "VARCHAR") || Is(t, i, "CHAR") || Is(t, i, "NCHAR")))
        return s;
    s.national = Is(t, i, "NCHAR");
    int open = NextSig(t, i);
    if (open >= e || t[open].k != K::LParen) {
        // CHAR and NCHAR without a length mean length 1. A bare VARCHAR2 or VARCHAR has no limit
        // to enforce, so end stays -1.
        if (!Is(t, i, "CHAR") && !s.national)
            return s;
        s.end = i;
        s.length = 1;
        return s;
    }
    int close = Match(t, open);
    // Inside the parentheses a number, BYTE and CHAR are accepted, CHAR not for NCHAR. Any other
    // token returns with end still -1, which rejects the type.
    for (int j = NextSig(t, open); j < close; j = NextSig(t, j)) {
        if (t[j].k == K::Number)
            s.length = std::atoi(t[j].text.c_str());
        else if (Is(t, j, "CHAR") && !s.national)
            s.chars = true;
        else if (!Is(t, j, "BYTE"))
            return s;
    }
    // A missing or zero length leaves end at -1, so no constraint is built for it.
    if (s.length > 0)
        s.end = close;
    return s;
}

// The constraint clause for column `col` (its catalog name).
std::string Check(const std::string& col, const Semantics& s, const std::string& qualified_table)
{
    std::string name = QuotedName(col);
    // An NCHAR counts characters and is told from a CHAR by its mark.
    if (s.national)
        return "CONSTRAINT " + QuotedName("SYS$N$" + col) + " CHECK (" + name + " IS NULL OR " + name +
               " IS NOT NULL)";
    if (s.chars)
        // always true; it names the column so the mark follows it
        return "CONSTRAINT " + QuotedName("SYS$C$" + col) + " CHECK (" + name + " IS NULL OR " + name +
               " IS NOT NULL)";
    std::string n = std::to_string(s.length);
    // text(x) leaves out the blanks that pad a CHAR to n characters (a cast
    // to text keeps them, as Oracle's CHAR to VARCHAR2 does).
    const std::string value = "pg_catalog.text(" + name + ")";
    // The byte limit. For VARCHAR2(3), a value of two 2-byte letters passes the server's count (2
    // characters) but has octet_length 4, so the first test fails and ora_value_too_large gets the
    // value, the limit and the qualified column name.
    return "CONSTRAINT " + QuotedName("SYS$B$" + col) + " CHECK (octet_length(" + value + ") <= " + n +
           " OR \"SYS\".ora_value_too_large(" + value + ", " + n + ", " +
           SqlLiteral(qualified_table + "." + QuotedName(col)) + "))";
}

}  // namespace

Toks AddLengthSemantics(const Toks& t, const std::string& owner)
{
    int n = static_cast<int>(t.size());
    int verb = NextSig(t, -1);
    bool create = Is(t, verb, "CREATE");
    if (!create && !Is(t, verb, "ALTER"))
        return t;
    int i = NextSig(t, verb);
    // Steps over GLOBAL and the word after it (TEMPORARY) to reach TABLE.
    if (Is(t, i, "GLOBAL"))
        i = NextSig(t, NextSig(t, i));
    if (!Is(t, i, "TABLE"))
        return t;
    int name = NextSig(t, i);
    if (name >= n || !IsNameTok(t[name]))
        return t;
    std::string schema = owner, table = NameOf(t[name]);
    int after = NextSig(t, name);
    if (after < n && t[after].k == K::Dot) {
        schema = table;
        name = NextSig(t, after);
        if (name >= n || !IsNameTok(t[name]))
            return t;
        table = NameOf(t[name]);
        after = NextSig(t, name);
    }
    // Goes into the check as a string literal, with the schema written in the statement taking
    // precedence over owner.
    std::string qualified = (schema.empty() ? "" : QuotedName(schema) + ".") + QuotedName(table);
    // (position after which to insert, text)
    std::vector<std::pair<int, std::string>> inserts;
    if (create) {
        if (after >= n || t[after].k != K::LParen)
            return t;
        int close = Match(t, after);
        for (auto [b, e] : SplitCommas(t, after + 1, close)) {
            // Starting from b - 1 lets NextSig return b itself when the item has no leading blank.
            int col = NextSig(t, b - 1);
            if (col >= e || !IsNameTok(t[col]))
                continue;
            // A table constraint such as PRIMARY KEY (a) also starts with a name, but what follows
            // is no character type, so it gets no insert.
            Semantics s = CharacterType(t, NextSig(t, col), e);
            if (s.end >= 0)
                inserts.push_back({s.end, " " + Check(NameOf(t[col]), s, qualified)});
        }
    } else {
        for (int j = after; j < n; ++j) {
            // The earlier ADD/MODIFY rewrite leaves these clauses as Raw tokens, matched here by
            // their exact text, trailing blank included. A change to that text there must be made
            // here too.
            if (t[j].k != K::Raw || (t[j].text != "ADD COLUMN " && t[j].text != "ALTER COLUMN "))
                continue;
            int col = NextSig(t, j);
            if (col >= n || !IsNameTok(t[col]))
                continue;
            int type = NextSig(t, col);
            bool modify = t[j].text == "ALTER COLUMN ";
            if (modify) {
                if (type >= n || t[type].k != K::Raw || t[type].text != " TYPE ")
                    continue;
                type = NextSig(t, type);
            }
            Semantics s = CharacterType(t, type, n);
            if (s.end < 0)
                continue;
            std::string c = NameOf(t[col]);
            std::string check = Check(c, s, qualified);
            // A MODIFY may switch between BYTE, CHAR and NCHAR, so all three possible constraints
            // are dropped before the new one is added. Otherwise a column going from 10 bytes to
            // 20 would keep its old check, or clash with it by name. IF EXISTS covers the two that
            // were not there.
            if (modify)
                check = ", DROP CONSTRAINT IF EXISTS " + QuotedName("SYS$B$" + c) + ", DROP CONSTRAINT IF EXISTS " +
                        QuotedName("SYS$C$" + c) + ", DROP CONSTRAINT IF EXISTS " + QuotedName("SYS$N$" + c) +
                        ", ADD " + check;
            else
                check = " " + check;
            inserts.push_back({s.end, check});
        }
    }
    if (inserts.empty())
        return t;
    Toks out;
    out.reserve(t.size() + inserts.size());
    size_t next = 0;
    for (int j = 0; j < n; ++j) {
        out.push_back(t[j]);
        // Relies on inserts being in ascending position order, which the left-to-right scans above
        // give, and on one insert per position.
        if (next < inserts.size() && inserts[next].first == j)
            out.push_back(Raw(inserts[next++].second));
    }
    return out;
}

namespace {

// Characters of a UTF-8 string.
int Characters(const std::string& s)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the others counts one per
    // character.
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

void CheckCastLiterals(Toks& t)
{
    int n = static_cast<int>(t.size());
    bool any = false;
    // Cheap test first, so a statement without CAST is not copied.
    for (int i = 0; i < n && !any; ++i)
        any = Is(t, i, "CAST");
    if (!any)
        return;
    Toks out;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        // Each step yields n once the pattern CAST ( string AS type ) stops matching, and the
        // later steps pass that n along, so one test of close below covers them all.
        int open = Is(t, i, "CAST") ? NextSig(t, i) : n;
        int value = open < n && t[open].k == K::LParen ? NextSig(t, open) : n;
        int as = value < n && t[value].k == K::String ? NextSig(t, value) : n;
        Semantics s = Is(t, as, "AS") ? CharacterType(t, NextSig(t, as), n) : Semantics{};
        int close = s.end >= 0 ? NextSig(t, s.end) : n;
        // The literal must open with a plain quote; the loop below assumes its text is at offset
        // 1.
        if (close >= n || t[close].k != K::RParen || t[value].text[0] != '\'') {
            if (changed)
                out.push_back(t[i]);
            continue;
        }
        // the literal's text between its quotes, doubled quotes counted once
        std::string text;
        const std::string& q = t[value].text;
        // For 'it''s' this collects it's, 4 bytes: after a quote is copied, its twin is skipped.
        for (size_t j = 1; j + 1 < q.size(); ++j) {
            text += q[j];
            if (q[j] == '\'')
                ++j;
        }
        // A literal of three 2-byte letters measures 3 under VARCHAR2(5 CHAR) and fits, but 6
        // under VARCHAR2(5) and does not.
        int size = s.chars ? Characters(text) : static_cast<int>(text.size());
        if (size <= s.length) {
            if (changed)
                out.push_back(t[i]);
            continue;
        }
        // The output copy starts at the first replacement, taking everything before i; from then
        // on, kept tokens must be pushed one by one.
        if (!changed)
            out.assign(t.begin(), t.begin() + i);
        changed = true;
        Tok raise = Raw("(CASE WHEN \"SYS\".ora_raise(25137, 'Data value out of range') THEN NULL END)::text",
                        t[i].pos);
        // The heading is taken from the whole CAST as written, so the replacement text does not
        // name the select item.
        raise.heading = HeadingText(t, i, close + 1);
        out.push_back(raise);
        // The loop's increment then moves past the closing parenthesis, so nothing of the old CAST
        // is copied.
        i = close;
    }
    if (changed)
        t = std::move(out);
}

}  // namespace sandbox::tok
