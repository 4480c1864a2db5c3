/*
 * Turns Oracle statements about schema objects into ones the server can run, in two separate ways.
 * SchemaObjectStatement replaces a whole statement, such as DROP TABLE or CREATE DIRECTORY, by a
 * SELECT of a function in the "SYS" schema. OracleKindClauses keeps a CREATE statement but takes
 * out Oracle clauses, and describes what the table, cluster or index is as JSON in a hex marker
 * for its caller. Table and index clauses are first flagged in a vector with one entry per token
 * and removed by Kept at the end, so token indexes stay valid while the clauses are read.
 */
#include "sandbox/schema_objects.h"

#include <set>

#include "sandbox/ctas_tables.h"
#include "sandbox/json_text.h"
#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

// The catalog value of a string literal: without its quotes, '' as '.
std::string StringValue(const Tok& t)
{
    // A token that is not a quoted literal gives its name instead, so callers need not check the
    // kind first.
    if (t.k != K::String || t.text.size() < 2)
        return NameOf(t);
    std::string inner = t.text.substr(1, t.text.size() - 2), out;
    for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        // The second quote of a pair is stepped over: 'it''s' becomes it's.
        if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'')
            ++i;
    }
    return out;
}

// The caller's text of tokens [b, e), blanks at either end left out.
std::string TokenText(const Toks& t, int b, int e)
{
    std::string out;
    // Blanks are tokens too, so the text comes out spaced as the caller wrote it. An e past the
    // last token is allowed.
    for (int i = b; i < e && i < static_cast<int>(t.size()); ++i)
        out += t[i].text;
    size_t first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

namespace {

// An empty value stands for a part the statement left out, such as the owner, and reaches the
// server function as NULL. Names that must be there go through SqlLiteral directly.
std::string Lit(const std::string& v)
{
    return v.empty() ? std::string("NULL") : SqlLiteral(v);
}


// Replaces the whole translation by one server call. Its single anchor ties offset 0 of the new
// text to the source position pos, since the words of the call have no counterparts of their own
// in the source.
void Call(Translation& tr, StatementType type, const std::string& sql, int pos)
{
    tr.type = type;
    tr.text = sql;
    tr.anchors = {{0, pos}};
}

// Tells an optional name from the clause word that would stand in its place. A quoted identifier
// is a name even when it spells a keyword: PARTITION VALUES ... has no name, PARTITION "VALUES"
// ... has one.
bool IsNameWord(const Tok& t, const std::set<std::string>& keywords)
{
    return (t.k == K::Ident && !keywords.count(Upper(t.text))) || t.k == K::QIdent;
}

// The server's column list "A", "B" of the names in (b, e).
std::string ColumnList(const Toks& t, int b, int e, int* count = nullptr)
{
    std::string out;
    auto parts = SplitCommas(t, b, e);
    for (auto [pb, pe] : parts) {
        // The first token of each part is taken as the column name, and whatever follows it in the
        // part is ignored.
        int n = NextSig(t, pb - 1);
        if (n >= pe)
            continue;
        out += (out.empty() ? "" : ", ") + QuotedName(NameOf(t[n]));
    }
    // The count is of comma-separated parts, so it can exceed the number of names written when a
    // part is empty.
    if (count)
        *count = static_cast<int>(parts.size());
    return out;
}

}  // namespace

// Describes one PARTITION or SUBPARTITION item as a JSON object with its name, bound and
// subpartitions, each left out when there is none. default_subparts is a finished JSON array, or
// empty, and applies unless the item brings its own. The function calls itself for a list of
// subpartitions, with an empty default, so a default does not pass down a second level.
std::string PartitionItem(const Toks& t, int b, int e, const std::string& default_subparts)
{
    static const std::set<std::string> keywords = {"VALUES", "TABLESPACE", "STORAGE", "LOGGING", "NOLOGGING",
                                                   "COMPRESS", "NOCOMPRESS", "PCTFREE", "PCTUSED", "INITRANS",
                                                   "MAXTRANS", "SUBPARTITIONS", "OVERFLOW"};
    Json item;
    int i = NextSig(t, b - 1);  // PARTITION or SUBPARTITION
    i = NextSig(t, i);
    // The name is optional, and keywords lists the words that may follow PARTITION when it is
    // missing.
    if (i < e && IsNameWord(t[i], keywords)) {
        item.Str("name", NameOf(t[i]));
        i = NextSig(t, i);
    }
    std::string subparts = default_subparts;
    for (; i < e; i = NextSig(t, i)) {
        if (Is(t, i, "VALUES")) {
            int open = NextSig(t, i);
            // VALUES LESS THAN (10) has two words before the parenthesis and VALUES (1, 2) has
            // none; from here on both forms are read alike, and the bound is kept as the caller's
            // text.
            if (Is(t, open, "LESS"))
                open = NextSig(t, NextSig(t, open));
            if (open < e && t[open].k == K::LParen) {
                int close = Match(t, open);
                item.Str("bound", TokenText(t, open + 1, close));
                i = close;
            }
        } else if (Is(t, i, "SUBPARTITIONS")) {
            int n = NextSig(t, i);
            if (n < e && t[n].k == K::Number) {
                // The item's own number replaces the default: SUBPARTITIONS 3 gives [{},{},{}],
                // three subpartitions without names or bounds.
                subparts.clear();
                for (int k = std::stoi(t[n].text); k > 0; --k)
                    subparts += std::string(subparts.empty() ? "" : ",") + "{}";
                subparts = "[" + subparts + "]";
                i = n;
            }
        } else if (t[i].k == K::LParen) {
            // Other parentheses, such as those of STORAGE (...), are jumped over whole, so the
            // words inside are not taken for clauses of the partition.
            int close = Match(t, i);
            int first = NextSig(t, i);
            if (Is(t, first, "SUBPARTITION")) {
                std::string list;
                for (auto [sb, se] : SplitCommas(t, i + 1, close))
                    list += (list.empty() ? "" : ",") + PartitionItem(t, sb, se, "");
                subparts = "[" + list + "]";
            }
            i = close;
        }
    }
    if (!subparts.empty())
        item.Raw("subpartitions", subparts);
    return item.Text();
}

namespace {

// PARTITION BY ... at `at` (after the column list): keeps the head the server
// understands, marks the rest for removal and describes it in `kind`.
// Returns the index after the clause.
int PartitionClause(const Toks& t, int at, std::vector<bool>& drop, Json& kind)
{
    int n = static_cast<int>(t.size());
    int method = NextSig(t, NextSig(t, at));
    int open = NextSig(t, method);
    // Without a method followed by a key list nothing is flagged or described, and the caller goes
    // on with the token after PARTITION.
    if (method >= n || open >= n || t[open].k != K::LParen)
        return NextSig(t, at);
    int close = Match(t, open);
    int keys = 0;
    // Called for the number of keys alone; the returned list is not used.
    ColumnList(t, open + 1, close, &keys);
    kind.Str("method", Upper(t[method].text));
    kind.Str("keys", std::to_string(keys));
    std::string default_subparts;
    std::string partitions;
    int count = 0;
    int i = NextSig(t, close);
    // Removal starts after the key list, so PARTITION BY RANGE (d) stays in the text and what
    // describes the single partitions goes.
    int removed_from = i;
    // Clauses are taken in whatever order they come, and the first token that starts none of them
    // ends the loop and is left to the caller. Order still matters for defaults: a subpartition
    // count applies to the partitions read after it.
    while (i < n) {
        if (Is(t, i, "INTERVAL") && NextSig(t, i) < n && t[NextSig(t, i)].k == K::LParen) {
            // Oracle adds a partition per interval as rows arrive; the sandbox
            // keeps the definition (rows past the last bound are refused).
            int o = NextSig(t, i);
            int c = Match(t, o);
            kind.Str("interval", TokenText(t, o + 1, c));
            i = NextSig(t, c);
        } else if (Is(t, i, "SUBPARTITION") && Is(t, NextSig(t, i), "TEMPLATE")) {
            // Each partition without subpartitions of its own gets these,
            // named partition_subpartition (hash: SUBPARTITION TEMPLATE n).
            int k = NextSig(t, NextSig(t, i));
            if (k < n && t[k].k == K::Number) {
                for (int c = std::stoi(t[k].text); c > 0; --c)
                    default_subparts += std::string(default_subparts.empty() ? "" : ",") + "{}";
                default_subparts = "[" + default_subparts + "]";
                i = NextSig(t, k);
            } else if (k < n && t[k].k == K::LParen) {
                int c = Match(t, k);
                std::string list;
                for (auto [sb, se] : SplitCommas(t, k + 1, c))
                    list += (list.empty() ? "" : ",") + PartitionItem(t, sb, se, "");
                // The list form is recorded once, beside the partitions. The numbered form goes
                // into default_subparts instead and so into each later partition that has no
                // subpartitions of its own.
                kind.Raw("template", "[" + list + "]");
                i = NextSig(t, c);
            } else {
                break;
            }
        } else if (Is(t, i, "SUBPARTITION") && Is(t, NextSig(t, i), "BY")) {
            int sm = NextSig(t, NextSig(t, i));
            int so = NextSig(t, sm);
            if (so >= n || t[so].k != K::LParen)
                break;
            int sc = Match(t, so);
            kind.Str("submethod", Upper(t[sm].text));
            // The subpartition keys are kept by name, because this part of the clause is removed
            // from the text.
            kind.Str("subkeys", ColumnList(t, so + 1, sc));
            i = NextSig(t, sc);
        } else if (Is(t, i, "SUBPARTITIONS") && NextSig(t, i) < n && t[NextSig(t, i)].k == K::Number) {
            int k = NextSig(t, i);
            for (int c = std::stoi(t[k].text); c > 0; --c)
                default_subparts += std::string(default_subparts.empty() ? "" : ",") + "{}";
            default_subparts = "[" + default_subparts + "]";
            i = NextSig(t, k);
        } else if (Is(t, i, "PARTITIONS") && NextSig(t, i) < n && t[NextSig(t, i)].k == K::Number) {
            int k = NextSig(t, i);
            // PARTITIONS 4 gives four empty objects. After SUBPARTITIONS 2, each of them is
            // {"subpartitions":[{},{}]} instead.
            for (int c = std::stoi(t[k].text); c > 0; --c) {
                partitions += std::string(partitions.empty() ? "" : ",") +
                              (default_subparts.empty() ? "{}" : "{\"subpartitions\":" + default_subparts + "}");
                ++count;
            }
            i = NextSig(t, k);
        } else if (Is(t, i, "STORE") && Is(t, NextSig(t, i), "IN")) {
            // The list after STORE IN is passed over and removed without an entry in kind.
            int o = NextSig(t, NextSig(t, i));
            i = o < n && t[o].k == K::LParen ? NextSig(t, Match(t, o)) : o;
        } else if (t[i].k == K::LParen && Is(t, NextSig(t, i), "PARTITION")) {
            int c = Match(t, i);
            for (auto [pb, pe] : SplitCommas(t, i + 1, c)) {
                // Each item is handed the default read so far. After SUBPARTITIONS 2, a partition
                // that lists three subpartitions keeps its three and one that lists none gets two.
                partitions += (partitions.empty() ? "" : ",") + PartitionItem(t, pb, pe, default_subparts);
                ++count;
            }
            i = NextSig(t, c);
        } else {
            break;
        }
    }
    // The flags cover everything from the key list to the first token not understood, blanks
    // included.
    for (int k = removed_from; k < i && k < n; ++k)
        drop[k] = true;
    kind.Str("count", std::to_string(count));
    kind.Raw("partitions", "[" + partitions + "]");
    return i;
}

// ORGANIZATION EXTERNAL ( ... ) [REJECT LIMIT n]: the access driver, its
// directory, parameters and files.
int ExternalClause(const Toks& t, int open, Json& kind)
{
    int n = static_cast<int>(t.size());
    int close = Match(t, open);
    // Setting the kind here keeps TableClauses from choosing one at its end.
    kind.Str("kind", "EXTERNAL");
    std::string locations;
    // Words that are not known are passed over one by one. Each branch leaves i on the last token
    // it used, and the loop moves on from there.
    for (int i = NextSig(t, open); i < close; i = NextSig(t, i)) {
        if (Is(t, i, "TYPE")) {
            i = NextSig(t, i);
            kind.Str("type", NameOf(t[i]));
        } else if (Is(t, i, "DEFAULT") && Is(t, NextSig(t, i), "DIRECTORY")) {
            i = NextSig(t, NextSig(t, i));
            kind.Str("directory", NameOf(t[i]));
        } else if (Is(t, i, "ACCESS") && Is(t, NextSig(t, i), "PARAMETERS")) {
            int o = NextSig(t, NextSig(t, i));
            if (o < close && t[o].k == K::LParen) {
                int c = Match(t, o);
                // The access parameters are in the driver's own language, so they are kept as text
                // and not looked into.
                kind.Str("access_parameters", TokenText(t, o + 1, c));
                i = c;
            }
        } else if (Is(t, i, "LOCATION")) {
            int o = NextSig(t, i);
            if (o < close && t[o].k == K::LParen) {
                int c = Match(t, o);
                for (auto [lb, le] : SplitCommas(t, o + 1, c)) {
                    Json loc;
                    // A file may have a directory before it: LOCATION (d1:'a.csv', 'b.csv') gives
                    // two objects, the first with a directory and a location, the second with a
                    // location alone.
                    for (int k = NextSig(t, lb - 1); k < le; k = NextSig(t, k)) {
                        if (t[k].k == K::String)
                            loc.Str("location", StringValue(t[k]));
                        else if (IsNameTok(t[k]))
                            loc.Str("directory", NameOf(t[k]));
                    }
                    locations += (locations.empty() ? "" : ",") + loc.Text();
                }
                i = c;
            }
        }
    }
    kind.Raw("locations", "[" + locations + "]");
    int i = NextSig(t, close);
    // The reject limit stands after the closing parenthesis. It may be a number or a word such as
    // UNLIMITED, so it is kept as text in upper case.
    if (Is(t, i, "REJECT") && Is(t, NextSig(t, i), "LIMIT")) {
        int v = NextSig(t, NextSig(t, i));
        if (v < n)
            kind.Str("reject_limit", Upper(t[v].text));
        i = NextSig(t, v);
    }
    return i;
}

// Applies the removal flags; drop needs an entry for each token of t.
Toks Kept(const Toks& t, const std::vector<bool>& drop)
{
    Toks out;
    for (size_t i = 0; i < t.size(); ++i)
        if (!drop[i])
            out.push_back(t[i]);
    return out;
}

// Reads what follows a table's columns, flags the clauses to remove and describes the table in
// marker. table_at is the word index of TABLE: 1 in CREATE TABLE, 3 in CREATE GLOBAL TEMPORARY
// TABLE. Two kinds of index are in use: open and after count words in s, while from, i and k are
// positions in t, and s[...] leads from the first kind to the second.
Toks TableClauses(const Toks& t, const Words& w, size_t table_at, std::string& marker, bool& partitioned)
{
    const std::vector<int>& s = w.s;
    std::string owner, name;
    size_t open = w.Qualified(table_at + 1, owner, name);
    int n = static_cast<int>(t.size());
    int from = n;  // the first token after the columns, or after an object table's type
    if (w.U(open) == "OF") {
        std::string type_owner, type_name;
        size_t after = w.Qualified(open + 1, type_owner, type_name);
        // An object table may have a parenthesized list after its type, and its clauses start
        // behind that list.
        if (after < s.size())
            from = t[s[after]].k == K::LParen ? NextSig(t, Match(t, s[after])) : s[after];
    } else if (open < s.size() && t[s[open]].k == K::LParen) {
        from = NextSig(t, Match(t, s[open]));
    } else if (open < s.size() && CtasQueryAt(t, s[open]) >= 0) {
        from = s[open];
    } else {
        // A shape that is neither an object table, a column list nor a query is handed back
        // untouched, with marker still empty.
        return t;
    }
    // CREATE TABLE ... AS query: its clauses end at the query, and the
    // server takes no partitioning there: the table is partitioned once
    // made (ctas_rowids.sql).
    const int query_at = CtasQueryAt(t, from);
    // Lowering n keeps the clause scan out of the query, where a word such as CACHE or CLUSTER may
    // be a column name.
    if (query_at >= 0)
        n = query_at;
    std::vector<bool> drop(t.size(), false);
    bool object_identifier = false;
    Json kind;
    // A global temporary table is a permanent definition whose rows are
    // private to a session or transaction (catalog_objects.sql).
    std::string duration;
    if (table_at == 3) {
        // GLOBAL and TEMPORARY go, which leaves CREATE TABLE. Rows last for the transaction unless
        // ON COMMIT PRESERVE is found below, as in Oracle.
        drop[s[1]] = drop[s[2]] = true;
        duration = "SYS$TRANSACTION";
    }
    for (int i = from; i < n;) {
        // Flags the tokens from i up to end and moves i there. The loop header does not advance i,
        // so each branch must call this or move i itself, or the loop would not end.
        auto remove_to = [&](int end) {
            for (int k = i; k < end && k < n; ++k)
                drop[k] = true;
            i = end;
        };
        // An object table's identifier: the server's typed table has none
        // of its own to choose.
        if (Is(t, i, "OBJECT") && Is(t, NextSig(t, i), "IDENTIFIER")) {
            int k = NextSig(t, NextSig(t, NextSig(t, i)));  // after IS
            remove_to(NextSig(t, NextSig(t, k)));          // SYSTEM GENERATED | PRIMARY KEY
            object_identifier = true;
            continue;
        }
        if (Is(t, i, "OIDINDEX")) {
            // Both the index name and the parenthesized list are optional, so each is passed only
            // when present.
            int k = NextSig(t, i);
            if (k < n && t[k].k != K::LParen && IsNameTok(t[k]))
                k = NextSig(t, k);
            remove_to(k < n && t[k].k == K::LParen ? NextSig(t, Match(t, k)) : k);
            object_identifier = true;
            continue;
        }
        // Looked at for temporary tables alone; in a permanent table's text these words are left
        // as they are.
        if (!duration.empty() && Is(t, i, "ON") && Is(t, NextSig(t, i), "COMMIT")) {
            int what = NextSig(t, NextSig(t, i));
            if (Is(t, what, "PRESERVE"))
                duration = "SYS$SESSION";
            remove_to(Is(t, NextSig(t, what), "ROWS") ? NextSig(t, NextSig(t, what)) : NextSig(t, what));
        } else if (Is(t, i, "ORGANIZATION")) {
            int what = NextSig(t, i);
            if (Is(t, what, "HEAP")) {
                // Heap organization is Oracle's default, so nothing about it is recorded.
                remove_to(NextSig(t, what));
            } else if (Is(t, what, "EXTERNAL") && NextSig(t, what) < n && t[NextSig(t, what)].k == K::LParen) {
                remove_to(ExternalClause(t, NextSig(t, what), kind));
            } else if (Is(t, what, "INDEX")) {
                kind.Str("kind", "IOT");
                int k = NextSig(t, what);
                // The clause runs up to PARTITION or to n, and everything in between is flagged
                // with it, known or not. Stopping at PARTITION leaves that clause to its own
                // branch in the next round.
                for (; k < n && !Is(t, k, "PARTITION"); k = NextSig(t, k)) {
                    if (Is(t, k, "PCTTHRESHOLD") && NextSig(t, k) < n) {
                        k = NextSig(t, k);
                        kind.Str("pct_threshold", t[k].text);
                    } else if (Is(t, k, "INCLUDING") && NextSig(t, k) < n) {
                        k = NextSig(t, k);
                        kind.Str("including", NameOf(t[k]));
                    } else if (Is(t, k, "OVERFLOW")) {
                        kind.Raw("overflow", "true");
                    } else if (Is(t, k, "COMPRESS")) {
                        // The key's prefix length; without a number the
                        // server side takes Oracle's default.
                        const int n = NextSig(t, k);
                        const bool number = n < static_cast<int>(t.size()) && t[n].k == K::Number;
                        kind.Raw("compress", number ? t[n].text : "null");
                        if (number)
                            k = n;
                    } else if (t[k].k == K::LParen) {
                        // The jump keeps words inside a parenthesized list from being read as
                        // options of the index-organized table.
                        k = Match(t, k);
                    }
                }
                remove_to(k);
            } else {
                i = NextSig(t, i);
            }
        } else if (Is(t, i, "CLUSTER")) {
            int c = NextSig(t, i);
            int o = NextSig(t, c);
            std::string cluster_owner;
            // With owner.name the first name was the owner, so c moves to the name and o to the
            // token after it.
            if (o < n && t[o].k == K::Dot) {
                cluster_owner = NameOf(t[c]);
                c = NextSig(t, o);
                o = NextSig(t, c);
            }
            // CLUSTER without a name and a column list is not this clause, and the scan goes on
            // with the next token.
            if (c >= n || o >= n || t[o].k != K::LParen) {
                i = NextSig(t, i);
                continue;
            }
            int oc = Match(t, o);
            std::string columns;
            for (auto [cb, ce] : SplitCommas(t, o + 1, oc)) {
                int k = NextSig(t, cb - 1);
                // These names go into a JSON array, so they are written as JSON strings and not as
                // the quoted list that ColumnList makes.
                if (k < ce)
                    columns += (columns.empty() ? "" : ",") + JsonString(NameOf(t[k]));
            }
            kind.Str("kind", "CLUSTERED");
            kind.Str("cluster", NameOf(t[c]));
            kind.Str("cluster_owner", cluster_owner);
            kind.Raw("columns", "[" + columns + "]");
            remove_to(NextSig(t, oc));
        } else if (Is(t, i, "PARTITION") && Is(t, NextSig(t, i), "BY")) {
            partitioned = true;
            // PartitionClause moves i past the clause, so its start is kept for the removal of the
            // head below.
            const int at = i;
            i = PartitionClause(t, i, drop, kind);
            if (query_at >= 0) {
                const int method = NextSig(t, NextSig(t, at));
                const int open_keys = NextSig(t, method);
                if (open_keys < n && t[open_keys].k == K::LParen) {
                    const int close_keys = Match(t, open_keys);
                    // In CREATE TABLE ... AS query even the head must go, so it is recorded in a
                    // form the server can read later: PARTITION BY RANGE ("D") becomes
                    // partition_by RANGE ("D").
                    kind.Str("partition_by", Upper(t[method].text) + " (" +
                                                 ColumnList(t, open_keys + 1, close_keys) + ")");
                    for (int k = at; k <= close_keys; ++k)
                        drop[k] = true;
                }
            }
        } else if ((Is(t, i, "ENABLE") || Is(t, i, "DISABLE")) && Is(t, NextSig(t, i), "ROW") &&
                   Is(t, NextSig(t, NextSig(t, i)), "MOVEMENT")) {
            // Row movement, like the cache and parallel clauses below, is flagged for removal
            // without an entry in kind.
            remove_to(NextSig(t, NextSig(t, NextSig(t, i))));
        } else if (Is(t, i, "CACHE") || Is(t, i, "NOCACHE") || Is(t, i, "NOPARALLEL")) {
            remove_to(NextSig(t, i));
        } else if (Is(t, i, "PARALLEL")) {
            int k = NextSig(t, i);
            // The degree is optional: PARALLEL 4 takes the number along, a bare PARALLEL ends
            // before the next token.
            remove_to(k < n && t[k].k == K::Number ? NextSig(t, k) : k);
        } else {
            i = NextSig(t, i);
        }
    }
    // A table that is not partitioned, temporary or of another special kind gets no marker. Its
    // tokens come back unchanged unless an object identifier clause was flagged.
    if (!kind.Has("kind") && !partitioned && duration.empty())
        return object_identifier ? Kept(t, drop) : t;
    // A kind found earlier wins: a partitioned index-organized table stays IOT and carries the
    // partition fields in the same object. Partitioned comes before temporary when both apply.
    if (!kind.Has("kind"))
        kind.Str("kind", partitioned ? "PARTITIONED" : "TEMPORARY");
    kind.Str("duration", duration);
    kind.Str("name", name);
    marker = kind.Text();
    return Kept(t, drop);
}

// CREATE CLUSTER c (key columns) [SIZE n] [HASHKEYS n [HASH IS expr]]
// [SINGLE TABLE] ...: the server table of the key columns.
Toks ClusterClauses(const Toks& t, const Words& w, std::string& marker)
{
    const std::vector<int>& s = w.s;
    std::string owner, name;
    size_t open = w.Qualified(2, owner, name);
    // Without key columns there is no table to make, so the statement is handed back as it is.
    if (open >= s.size() || t[s[open]].k != K::LParen)
        return t;
    int n = static_cast<int>(t.size());
    int close = Match(t, s[open]);
    // The expression of HASH IS has no closing mark, so the next of these words outside
    // parentheses ends it.
    static const std::set<std::string> clause_words = {
        "SIZE", "HASHKEYS", "SINGLE", "TABLESPACE", "PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS", "STORAGE",
        "INDEX", "CACHE", "NOCACHE", "PARALLEL", "NOPARALLEL", "LOGGING", "NOLOGGING", "ROWDEPENDENCIES",
        "NOROWDEPENDENCIES"};
    Json kind;
    kind.Str("kind", "CLUSTER");
    kind.Str("name", name);
    for (int i = NextSig(t, close); i < n; i = NextSig(t, i)) {
        if (Is(t, i, "SIZE") && NextSig(t, i) < n) {
            i = NextSig(t, i);
            long long size = std::stoll(t[i].text);
            int unit = NextSig(t, i);
            if (Is(t, unit, "K") || Is(t, unit, "M")) {
                // The unit multiplies the number: SIZE 2 K is recorded as 2048, SIZE 2 M as
                // 2097152.
                size *= Is(t, unit, "K") ? 1024 : 1024 * 1024;
                i = unit;
            }
            kind.Str("size", std::to_string(size));
        } else if (Is(t, i, "HASHKEYS") && NextSig(t, i) < n) {
            i = NextSig(t, i);
            kind.Str("hashkeys", t[i].text);
        } else if (Is(t, i, "HASH") && Is(t, NextSig(t, i), "IS")) {
            int b = NextSig(t, i) + 1;
            int e = b;
            int depth = 0;
            // In HASH IS MOD(id, 10) SIZE 512 the expression ends before SIZE and is MOD(id, 10).
            // The depth count keeps a column called INDEX or SIZE inside the parentheses from
            // ending it early.
            for (; e < n; ++e) {
                if (t[e].k == K::LParen)
                    ++depth;
                else if (t[e].k == K::RParen)
                    --depth;
                else if (depth == 0 && t[e].k == K::Ident && clause_words.count(Upper(t[e].text)))
                    break;
            }
            kind.Str("hash", TokenText(t, b, e));
            // Steps back one token so that the loop goes on with the word that ended the
            // expression.
            i = e - 1;
        } else if (Is(t, i, "SINGLE") && Is(t, NextSig(t, i), "TABLE")) {
            kind.Raw("single", "true");
            i = NextSig(t, i);
        } else if (Is(t, i, "CACHE") || Is(t, i, "NOCACHE")) {
            kind.Raw("cache", Is(t, i, "CACHE") ? "true" : "false");
        } else if (Is(t, i, "NOPARALLEL")) {
            kind.Str("degree", "1");
        } else if (Is(t, i, "PARALLEL")) {
            int degree = NextSig(t, i);
            // A bare PARALLEL is recorded as DEFAULT and a number as itself; NOPARALLEL above
            // counts as degree 1.
            kind.Str("degree", degree < n && t[degree].k == K::Number ? t[degree].text : "DEFAULT");
            if (degree < n && t[degree].k == K::Number)
                i = degree;
        }
    }
    marker = kind.Text();
    Toks out;
    // Builds CREATE TABLE name (columns) from the first word, a new TABLE token and the source
    // between CLUSTER and the closing parenthesis. The new token takes CLUSTER's position, so it
    // still points into the source. The options after the columns are in the marker, as far as
    // they were read, and not in the text.
    out.push_back(t[s[0]]);
    out.push_back(Space());
    out.push_back(Tok{K::Ident, "TABLE", t[s[1]].pos});
    Toks rest = Slice(t, s[1] + 1, close + 1);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// CREATE [UNIQUE | BITMAP] INDEX ... [LOCAL [(...)] | GLOBAL]: the server
// builds a partitioned table's index per partition by itself.
Toks IndexClauses(const Toks& t, const Words& w, std::string& marker)
{
    bool bitmap = w.U(1) == "BITMAP";
    std::string owner, name;
    // The name follows INDEX, which is word 1 in a plain CREATE INDEX and word 2 after UNIQUE or
    // BITMAP.
    size_t at = w.U(1) == "INDEX" ? 2 : 3;
    w.Qualified(at, owner, name);
    std::vector<bool> drop(t.size(), false);
    int n = static_cast<int>(t.size());
    int on = -1;
    size_t on_word = 0;
    // The first ON ends the search, as it stands right before the table.
    for (size_t k = at; k < w.s.size(); ++k)
        if (w.U(k) == "ON") {
            on = w.s[k];
            on_word = k;
            break;
        }
    // The server keeps an index in its table's schema and takes no schema
    // before its name: `owner.` goes where it names that schema anyway.
    if (!owner.empty() && on >= 0 && on_word + 1 < w.s.size()) {
        std::string table_owner, table;
        w.Qualified(on_word + 1, table_owner, table);
        // For CREATE INDEX hr.ix ON hr.emp (id) the words at `at` are hr, the dot and ix, so the
        // flags cover hr and the dot. With another schema before the table the owner stays in the
        // text.
        if (table_owner.empty() || table_owner == owner)
            for (int k = w.s[at]; k < w.s[at + 2]; ++k)
                drop[k] = true;
    }
    if (on >= 0) {
        for (int i = NextSig(t, on); i < n; i = NextSig(t, i)) {
            if (t[i].k == K::LParen) {
                // The key list is jumped over, so a column called LOCAL in it is not taken for the
                // clause.
                i = Match(t, i);
            } else if (Is(t, i, "LOCAL") || Is(t, i, "GLOBAL")) {
                int end = NextSig(t, i);
                // LOCAL may bring a list of index partitions, which goes with it.
                if (Is(t, i, "LOCAL") && end < n && t[end].k == K::LParen)
                    end = NextSig(t, Match(t, end));
                for (int k = i; k < end; ++k)
                    drop[k] = true;
                i = end - 1;
            }
        }
    }
    // Plain and unique indexes leave marker empty.
    if (bitmap) {
        Json kind;
        kind.Str("kind", "BITMAP");
        kind.Str("name", name);
        marker = kind.Text();
    }
    return Kept(t, drop);
}

}  // namespace

// Tries each kind of statement in turn and returns true once tr holds a server call. When it
// returns false tr has not been touched, so the caller can go on with the statement as it was.
// Here s holds the indexes of the significant tokens in t, and k counts words in s.
bool SchemaObjectStatement(const Toks& t, const std::vector<int>& s, Translation& tr)
{
    Words w{t, s};
    // Queries and data changes, most statements, are none of these.
    if (s.empty() || !(Is(t, s[0], "DROP") || Is(t, s[0], "CREATE") || Is(t, s[0], "FLASHBACK") ||
                       Is(t, s[0], "PURGE") || Is(t, s[0], "COMMENT") || Is(t, s[0], "ALTER")))
        return false;
    const int pos = t[s[0]].pos;
    std::string owner, name;
    // Writes a flag as an SQL boolean for the argument lists below.
    auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
    if (w.U(0) == "DROP" && w.U(1) == "TABLE" && s.size() >= 3) {
        size_t k = w.Qualified(2, owner, name);
        bool cascade = false, purge = false;
        // Each word after the name must be known, so that an unknown option is not silently
        // dropped. DROP TABLE t CASCADE CONSTRAINTS PURGE sets both flags.
        for (; k < s.size(); ++k) {
            if (w.U(k) == "CASCADE")
                cascade = true;
            else if (w.U(k) == "PURGE")
                purge = true;
            // Oracle takes CASCADE CONSTRAINT too; the program's own drop writes it so.
            else if (w.U(k) != "CONSTRAINTS" && !(w.U(k) == "CONSTRAINT" && cascade))
                return false;
        }
        Call(tr, StatementType::Drop,
             "SELECT \"SYS\".ora_drop_table(" + Lit(owner) + ", " + SqlLiteral(name) + ", " + yes(cascade) + ", " +
                 yes(purge) + ")",
             pos);
        return true;
    }
    // FLASHBACK TABLE t TO BEFORE DROP [RENAME TO x]
    if (w.U(0) == "FLASHBACK" && w.U(1) == "TABLE" && s.size() >= 6) {
        size_t k = w.Qualified(2, owner, name);
        if (w.U(k) != "TO" || w.U(k + 1) != "BEFORE" || w.U(k + 2) != "DROP")
            return false;
        // Without RENAME TO the new name is empty and goes to the server as NULL.
        std::string rename = w.U(k + 3) == "RENAME" && w.U(k + 4) == "TO" ? w.Name(k + 5) : "";
        Call(tr, StatementType::Alter,
             "SELECT \"SYS\".ora_flashback_table(" + Lit(owner) + ", " + SqlLiteral(name) + ", " + Lit(rename) + ")",
             pos);
        return true;
    }
    if (w.U(0) == "PURGE") {
        if (s.size() == 2 && (w.U(1) == "RECYCLEBIN" || w.U(1) == "USER_RECYCLEBIN")) {
            Call(tr, StatementType::Drop, "SELECT \"SYS\".ora_purge('RECYCLEBIN', NULL, NULL)", pos);
            return true;
        }
        if (s.size() == 2 && w.U(1) == "DBA_RECYCLEBIN") {
            Call(tr, StatementType::Drop, "SELECT \"SYS\".ora_purge_dba_recyclebin()", pos);
            return true;
        }
        if ((w.U(1) == "TABLE" || w.U(1) == "INDEX") && s.size() >= 3) {
            // Qualified returns the index after the name, so any further word makes this an
            // unknown statement.
            if (w.Qualified(2, owner, name) != s.size())
                return false;
            Call(tr, StatementType::Drop,
                 "SELECT \"SYS\".ora_purge(" + SqlLiteral(w.U(1)) + ", " + Lit(owner) + ", " + SqlLiteral(name) + ")",
                 pos);
            return true;
        }
        return false;
    }
    // CREATE [SHARED] [PUBLIC] DATABASE LINK name [CONNECT TO user IDENTIFIED BY pw] [USING 'x']
    size_t k = 1;
    // These words are optional and in fixed order. k moves along with them, and is set anew below
    // when the statement turns out not to be about a link.
    if (w.U(0) == "CREATE" || w.U(0) == "DROP") {
        if (w.U(k) == "SHARED")
            ++k;
        bool pub = w.U(k) == "PUBLIC";
        if (pub)
            ++k;
        if (w.U(k) == "DATABASE" && w.U(k + 1) == "LINK") {
            std::string link;
            // A link name may have several parts, as in a.b, so names and dots are joined until
            // CONNECT, USING or a token of another kind.
            for (k += 2; k < s.size() && (IsNameTok(t[s[k]]) || w.IsDot(k)) && w.U(k) != "CONNECT" &&
                         w.U(k) != "USING";
                 ++k)
                link += w.IsDot(k) ? "." : w.Name(k);
            if (w.U(0) == "DROP") {
                Call(tr, StatementType::Drop,
                     "SELECT \"SYS\".drop_db_link(" + yes(pub) + ", " + SqlLiteral(link) + ")", pos);
                return true;
            }
            // The password goes into the link's user mapping, which only
            // the server reads.
            std::string user, host, password;
            for (; k < s.size(); ++k) {
                // Each branch leaves k on the last word it used, and the loop adds one. In CONNECT
                // TO u IDENTIFIED BY p, with CONNECT at 0, the user is at 2 and k becomes 2; the
                // password is then at k + 3, which is 5.
                if (w.U(k) == "CONNECT" && w.U(k + 1) == "TO") {
                    // CURRENT_USER is not a user's name, so the server function gets NULL for the
                    // user.
                    user = w.U(k + 2) == "CURRENT_USER" ? "" : w.Name(k + 2);
                    k += 2;
                    if (w.U(k + 1) == "IDENTIFIED" && w.U(k + 2) == "BY" && k + 3 < s.size()) {
                        const Tok& pw = t[s[k + 3]];
                        // An unquoted password is taken letter for letter, and not as NameOf would
                        // give it, because case matters in a password. A quoted one goes through
                        // NameOf for its content.
                        password = pw.k == K::Ident || pw.k == K::Number ? pw.text : NameOf(pw);
                        k += 3;
                    }
                } else if (w.U(k) == "AUTHENTICATED" && w.U(k + 1) == "BY") {
                    // A shared link's own credentials: the sandbox has no
                    // shared server processes to authenticate.
                    k += w.U(k + 3) == "IDENTIFIED" ? 5 : 2;
                } else if (w.U(k) == "USING" && k + 1 < s.size()) {
                    host = StringValue(t[s[k + 1]]);
                    ++k;
                }
            }
            // Whether the link is shared is read from word 1 again, since k has long moved on.
            Call(tr, StatementType::Create,
                 "SELECT \"SYS\".create_db_link(" + yes(pub) + ", " + SqlLiteral(link) + ", " + Lit(user) + ", " +
                     Lit(host) + ", " + Lit(password) + ", " + yes(w.U(1) == "SHARED") + ")",
                 pos);
            return true;
        }
    }
    bool replace = w.U(0) == "CREATE" && w.U(1) == "OR" && w.U(2) == "REPLACE";
    // The word after CREATE, DROP or CREATE OR REPLACE, where the kind of object stands for the
    // branches below.
    k = replace ? 3 : 1;
    // CREATE [OR REPLACE] DIRECTORY d AS 'path' / DROP DIRECTORY d
    if (w.U(k) == "DIRECTORY" && s.size() > k + 1) {
        if (w.U(0) == "DROP") {
            Call(tr, StatementType::Drop, "SELECT \"SYS\".drop_directory(" + SqlLiteral(w.Name(k + 1)) + ")", pos);
            return true;
        }
        // The path is unquoted by StringValue and quoted again by SqlLiteral, so a doubled quote
        // in it survives as one quote in the value.
        if (w.U(0) == "CREATE" && w.U(k + 2) == "AS" && k + 3 < s.size()) {
            Call(tr, StatementType::Create,
                 "SELECT \"SYS\".create_directory(" + SqlLiteral(w.Name(k + 1)) + ", " +
                     SqlLiteral(StringValue(t[s[k + 3]])) + ", " + yes(replace) + ")",
                 pos);
            return true;
        }
    }
    // CREATE [OR REPLACE] LIBRARY [o.]l {AS | IS} 'file' / DROP LIBRARY [o.]l
    if (w.U(k) == "LIBRARY" && s.size() > k + 1) {
        // The owner may be missing and is then passed as NULL, for CREATE and DROP alike.
        size_t after = w.Qualified(k + 1, owner, name);
        if (w.U(0) == "DROP") {
            Call(tr, StatementType::Drop,
                 "SELECT \"SYS\".drop_library(" + Lit(owner) + ", " + SqlLiteral(name) + ")", pos);
            return true;
        }
        if (w.U(0) == "CREATE" && (w.U(after) == "AS" || w.U(after) == "IS") && after + 1 < s.size()) {
            Call(tr, StatementType::Create,
                 "SELECT \"SYS\".create_library(" + Lit(owner) + ", " + SqlLiteral(name) + ", " +
                     SqlLiteral(StringValue(t[s[after + 1]])) + ", " + yes(replace) + ")",
                 pos);
            return true;
        }
    }
    // COMMENT ON TABLE [o.]t IS 'text', where t may be a view
    if (w.U(0) == "COMMENT" && w.U(1) == "ON" && w.U(2) == "TABLE" && s.size() >= 5) {
        size_t after = w.Qualified(3, owner, name);
        // Exactly IS and one string may follow the name. An empty string becomes NULL in the call,
        // which fits Oracle, where '' is NULL.
        if (w.U(after) != "IS" || after + 2 != s.size() || t[s[after + 1]].k != K::String)
            return false;
        Call(tr, StatementType::Alter,
             "SELECT \"SYS\".ora_comment_on_table(" + Lit(owner) + ", " + SqlLiteral(name) + ", " +
                 Lit(StringValue(t[s[after + 1]])) + ")",
             pos);
        return true;
    }
    // CREATE [UNIQUE] INDEX i ON CLUSTER c [...]: an index of the cluster's
    // key columns (the server table under the cluster's name); storage
    // clauses after the name have no server meaning.
    if (w.U(0) == "CREATE" && (w.U(1) == "INDEX" || (w.U(1) == "UNIQUE" && w.U(2) == "INDEX"))) {
        const bool unique = w.U(1) == "UNIQUE";
        std::string cluster_owner, cluster;
        size_t on = w.Qualified(unique ? 3 : 2, owner, name);  // the index goes to the cluster's schema
        if (w.U(on) == "ON" && w.U(on + 1) == "CLUSTER" && on + 2 < s.size()) {
            size_t after = w.Qualified(on + 2, cluster_owner, cluster);
            // A parenthesis here opens a key list, which an index of a cluster does not take: in
            // ON cluster c (id) the table itself is called CLUSTER and c is its alias. Such a
            // statement matches nothing further down and ends in false.
            if (after >= s.size() || t[s[after]].k != K::LParen) {
                Call(tr, StatementType::Create,
                     "SELECT \"SYS\".ora_create_cluster_index(" + Lit(owner) + ", " + SqlLiteral(name) + ", " +
                         Lit(cluster_owner) + ", " + SqlLiteral(cluster) + ", " + yes(unique) + ")",
                     pos);
                return true;
            }
        }
    }
    // ALTER CLUSTER c [SIZE n [K|M]] [PARALLEL [n] | NOPARALLEL] [CACHE | NOCACHE] [storage]: the
    // storage clauses are the server's business, not the cluster's record.
    if (w.U(0) == "ALTER" && w.U(1) == "CLUSTER" && s.size() >= 3) {
        size_t k = w.Qualified(2, owner, name);
        Json opts;
        for (; k < s.size(); ++k) {
            const std::string u = w.U(k);
            // Tells whether the next word is a number, which an option may need or may take.
            const bool number = k + 1 < s.size() && t[s[k + 1]].k == K::Number;
            if (u == "SIZE" && number) {
                // k moves onto the number and then onto the unit, if there is one, so SIZE 2 K is
                // recorded as 2048 and the loop goes on behind the K.
                long long size = std::stoll(t[s[++k]].text);
                if (w.U(k + 1) == "K" || w.U(k + 1) == "M")
                    size *= w.U(++k) == "K" ? 1024 : 1024 * 1024;
                opts.Str("size", std::to_string(size));
            } else if (u == "PARALLEL") {
                // The number is consumed only when present; a bare PARALLEL leaves the next option
                // for the following round.
                opts.Str("degree", number ? t[s[++k]].text : "DEFAULT");
            } else if (u == "NOPARALLEL") {
                opts.Str("degree", "1");
            } else if (u == "CACHE" || u == "NOCACHE") {
                opts.Raw("cache", u == "CACHE" ? "true" : "false");
            } else if ((u == "PCTFREE" || u == "PCTUSED" || u == "INITRANS" || u == "MAXTRANS") && number) {
                ++k;
            } else if (u == "STORAGE" && k + 1 < s.size() && t[s[k + 1]].k == K::LParen) {
                // Match gives a token index while k counts words, so k advances word by word until
                // the closing parenthesis is passed.
                const int close = Match(t, s[k + 1]);
                while (k + 1 < s.size() && s[k + 1] <= close)
                    ++k;
            } else if (u != "LOGGING" && u != "NOLOGGING") {
                return false;  // the server's error names what is wrong
            }
        }
        // Only options that were named are in the JSON, so the server function can tell an
        // unchanged setting from a new one.
        Call(tr, StatementType::Alter,
             "SELECT \"SYS\".ora_alter_cluster(" + Lit(owner) + ", " + SqlLiteral(name) + ", " +
                 SqlLiteral(opts.Text()) + "::jsonb)",
             pos);
        return true;
    }
    if (w.U(0) == "ALTER")
        return false;
    // DROP CLUSTER c [INCLUDING TABLES [CASCADE CONSTRAINTS]]
    if (w.U(0) == "DROP" && w.U(1) == "CLUSTER" && s.size() >= 3) {
        size_t after = w.Qualified(2, owner, name);
        bool including = w.U(after) == "INCLUDING" && w.U(after + 1) == "TABLES";
        // CASCADE has a meaning only after INCLUDING TABLES, so it is not looked for without these
        // words.
        bool cascade = including && w.U(after + 2) == "CASCADE";
        Call(tr, StatementType::Drop,
             "SELECT \"SYS\".ora_drop_cluster(" + Lit(owner) + ", " + SqlLiteral(name) + ", " + yes(including) +
                 ", " + yes(cascade) + ")",
             pos);
        return true;
    }
    return false;
}

// Takes UNIQUE off the "ROWID" column of a partitioned table: the server wants a unique constraint
// there to cover the partition keys, and "ROWID" alone does not. The raw token is compared letter
// for letter, so this text must stay equal to the one that adds the column, spacing included.
Toks PartitionedRowid(const Toks& t)
{
    Toks out = t;
    for (Tok& tok : out)
        if (tok.k == K::Raw && tok.text == ", \"ROWID\" \"SYS\".\"ROWID\" UNIQUE")
            tok.text = ", \"ROWID\" \"SYS\".\"ROWID\"";
    return out;
}

// Sorts a CREATE statement by its first words and has the matching function rework it. The caller
// gets the new tokens, the marker to append and whether the table is partitioned. Any other
// statement comes back unchanged.
Toks OracleKindClauses(const Toks& t, std::string& marker, bool& partitioned)
{
    // Both results are reset first, so nothing from an earlier statement is left when the function
    // returns early.
    marker.clear();
    partitioned = false;
    std::vector<int> s = SigIndexes(t);
    Words w{t, s};
    if (w.U(0) != "CREATE")
        return t;
    Toks out = t;
    std::string json;
    // The helpers fill json only when there is something to record, so an ordinary table or index
    // ends without a marker.
    if (w.U(1) == "CLUSTER")
        out = ClusterClauses(t, w, json);
    else if (w.U(1) == "TABLE")
        out = TableClauses(t, w, 1, json, partitioned);
    else if (w.U(1) == "GLOBAL" && w.U(2) == "TEMPORARY" && w.U(3) == "TABLE")
        out = TableClauses(t, w, 3, json, partitioned);
    else if (w.U(1) == "INDEX" || ((w.U(1) == "BITMAP" || w.U(1) == "UNIQUE") && w.U(2) == "INDEX"))
        out = IndexClauses(t, w, json);
    if (!json.empty())
        marker = " /*sandbox-kind:" + Hex(json) + "*/";
    return out;
}

}  // namespace sandbox
