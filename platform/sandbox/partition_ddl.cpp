#include "sandbox/partition_ddl.h"

#include <set>
#include <vector>

#include "sandbox/schema_objects.h"

namespace sandbox {

using namespace tok;

namespace {

// A name as an SQL literal; NULL for none.
std::string NameOrNull(const std::string& name)
{
    return name.empty() ? std::string("NULL") : SqlLiteral(name);
}

// How a partition item [b, e) writes its bound: LESS (VALUES LESS THAN),
// IN (VALUES (...)), "" (none, a hash partition).
std::string BoundForm(const Toks& t, int b, int e)
{
    for (int i = b; i < e; i = NextSig(t, i))
        if (Is(t, i, "VALUES"))
            return Is(t, NextSig(t, i), "LESS") ? "LESS" : "IN";
    return "";
}

// ADD PARTITION ... [, PARTITION ...] from token `at` (the first PARTITION)
// to `e`: the items as JSON, each with its bound's form.
std::string AddedPartitions(const Toks& t, int at, int e)
{
    std::string items;
    for (auto [pb, pe] : SplitCommas(t, at, e)) {
        int first = NextSig(t, pb - 1);
        if (first >= pe || !Is(t, first, "PARTITION"))
            return "";
        std::string item = PartitionItem(t, pb, pe, "");
        const std::string form = BoundForm(t, first, pe);
        if (!form.empty())
            item = item.substr(0, item.size() - 1) + (item.size() > 2 ? "," : "") + "\"form\":\"" + form + "\"}";
        items += (items.empty() ? "" : ",") + item;
    }
    return "[" + items + "]";
}

// The name a PARTITION item [b, e) of an INTO list gives; "" for none.
std::string ItemName(const Toks& t, int b, int e)
{
    static const std::set<std::string> attributes = {"TABLESPACE", "STORAGE", "LOGGING",  "NOLOGGING", "COMPRESS",
                                                     "NOCOMPRESS", "PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS",
                                                     "SUBPARTITIONS"};
    int first = NextSig(t, b - 1);
    if (first >= e || !Is(t, first, "PARTITION"))
        return "";
    int n = NextSig(t, first);
    if (n >= e || !(t[n].k == K::QIdent || (t[n].k == K::Ident && !attributes.count(Upper(t[n].text)))))
        return "";
    return NameOf(t[n]);
}

}  // namespace

std::string PartitionDdlCall(const Toks& t)
{
    std::vector<int> s = SigIndexes(t);
    while (!s.empty() && t[s.back()].k == K::Semi)
        s.pop_back();
    Words w{t, s};
    if (w.U(0) != "ALTER" || w.U(1) != "TABLE" || s.size() < 5)
        return "";
    std::string owner, name;
    size_t k = w.Qualified(2, owner, name);
    const std::string verb = w.U(k);
    if (!((verb == "ADD" || verb == "SPLIT") && w.U(k + 1) == "PARTITION") &&
        !(verb == "DROP" && (w.U(k + 1) == "PARTITION" || w.U(k + 1) == "PARTITIONS")))
        return "";
    const char* call = verb == "ADD" ? "add_partitions" : verb == "DROP" ? "drop_partitions" : "split_partition";
    const std::string head =
        std::string("SELECT \"SYS\".ora_") + call + "(" + NameOrNull(owner) + ", " + SqlLiteral(name) + ", ";
    const int end = static_cast<int>(s.empty() ? t.size() : s.back() + 1);
    if (verb == "ADD") {
        std::string items = AddedPartitions(t, s[k + 1], end);
        return items.empty() ? "" : head + SqlLiteral(items) + "::jsonb)";
    }
    if (verb == "DROP") {
        // DROP PARTITION a [, b ...] [UPDATE [GLOBAL] INDEXES | INVALIDATE GLOBAL INDEXES]
        std::string names;
        size_t n = k + 2;
        while (n < s.size() && IsNameTok(t[s[n]])) {
            names += (names.empty() ? "" : ", ") + SqlLiteral(w.Name(n++));
            if (n >= s.size() || t[s[n]].k != K::Comma)
                break;
            ++n;
        }
        if (names.empty() || (n < s.size() && w.U(n) != "UPDATE" && w.U(n) != "INVALIDATE"))
            return "";
        return head + "ARRAY[" + names + "]::text[])";
    }
    // SPLIT PARTITION p AT (b) | VALUES (v, ...) [INTO (PARTITION a, PARTITION b)]
    const std::string part = w.Name(k + 2);
    const std::string form = w.U(k + 3) == "AT" ? "AT" : w.U(k + 3) == "VALUES" ? "IN" : "";
    if (part.empty() || form.empty() || k + 4 >= s.size() || t[s[k + 4]].k != K::LParen)
        return "";
    int open = s[k + 4], close = Match(t, open);
    if (close >= end)
        return "";
    std::string into[2];
    int i = NextSig(t, close);
    if (i < end && Is(t, i, "INTO")) {
        int o = NextSig(t, i);
        if (o >= end || t[o].k != K::LParen)
            return "";
        int c = Match(t, o);
        auto items = SplitCommas(t, o + 1, c);
        if (items.size() != 2)
            return "";
        for (int n = 0; n < 2; ++n)
            into[n] = ItemName(t, items[n].first, items[n].second);
    }
    return head + SqlLiteral(part) + ", " + SqlLiteral(form) + ", " + SqlLiteral(TokenText(t, open + 1, close)) +
           ", ARRAY[" + NameOrNull(into[0]) + ", " + NameOrNull(into[1]) + "]::text[])";
}

}  // namespace sandbox
