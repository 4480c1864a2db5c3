/*
 * Rewrites Oracle table syntax at token level, before a statement goes to the server. One function
 * turns an ALTER TABLE made up wholly of external-table or index-organized options into a SELECT
 * of a "SYS" function, with the options gathered into one JSON object. The other puts a plain
 * relation where a table with a PARTITION or SUBPARTITION suffix stood. Both commit their result
 * only at the end, so an early false leaves the translation or the tokens as they came.
 */
#include "sandbox/ddl_table_kinds.h"

#include "sandbox/json_text.h"
#include "sandbox/schema_objects.h"
#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

bool TableKindAlter(const Toks& t, const std::vector<int>& s, Translation& tr)
{
    Words w{t, s};
    if (w.U(0) != "ALTER" || w.U(1) != "TABLE" || s.size() < 4)
        return false;
    std::string owner, name;
    size_t k = w.Qualified(2, owner, name);
    Json external, iot;
    // k counts positions in s, which in turn holds indexes into t. Each branch must move k past
    // its whole clause, or the loop would not end.
    while (k < s.size()) {
        const std::string u = w.U(k);
        if (u == "DEFAULT" && w.U(k + 1) == "DIRECTORY" && k + 2 < s.size()) {
            external.Str("directory", w.Name(k + 2));
            k += 3;
        } else if (u == "ACCESS" && w.U(k + 1) == "PARAMETERS" && k + 2 < s.size() &&
                   t[s[k + 2]].k == K::LParen) {
            const int close = Match(t, s[k + 2]);
            external.Raw("access_parameters", JsonString(TokenText(t, s[k + 2] + 1, close)));
            while (k < s.size() && s[k] <= close)
                ++k;
        } else if (u == "LOCATION" && k + 1 < s.size() && t[s[k + 1]].k == K::LParen) {
            const int open = s[k + 1];
            const int close = Match(t, open);
            std::string locations;
            for (auto [lb, le] : SplitCommas(t, open + 1, close)) {
                Json location;
                // Starting from lb - 1 lands on the item's first significant token. A name and a
                // string give an object with both keys, a lone string gives only location, and an
                // item with neither is dropped.
                for (int i = NextSig(t, lb - 1); i < le; i = NextSig(t, i)) {
                    if (t[i].k == K::String)
                        location.Str("location", StringValue(t[i]));
                    else if (IsNameTok(t[i]))
                        location.Str("directory", NameOf(t[i]));
                }
                if (!location.Empty())
                    locations += (locations.empty() ? "" : ",") + location.Text();
            }
            external.Raw("locations", "[" + locations + "]");
            while (k < s.size() && s[k] <= close)
                ++k;
        } else if (u == "REJECT" && w.U(k + 1) == "LIMIT" && k + 2 < s.size()) {
            external.Str("reject_limit", Upper(t[s[k + 2]].text));
            k += 3;
        } else if (u == "PCTTHRESHOLD" && w.IsNumber(k + 1)) {
            iot.Str("pct_threshold", t[s[k + 1]].text);
            k += 2;
        } else if (u == "ADD" && w.U(k + 1) == "OVERFLOW") {
            iot.Raw("overflow", "true");
            k += 2;
            // The overflow segment's storage: the sandbox keeps its tablespace.
            while (k < s.size() && w.U(k) != "INCLUDING") {
                if (w.U(k) == "TABLESPACE" && k + 1 < s.size())
                    iot.Str("overflow_tablespace", w.Name(k + 1));
                ++k;
            }
        } else if (u == "INCLUDING" && k + 1 < s.size()) {
            iot.Str("including", w.Name(k + 1));
            k += 2;
        } else {
            // One unknown word refuses the whole statement, even after clauses that were
            // understood, since a partial call would lose the rest.
            return false;
        }
    }
    if (external.Empty() == iot.Empty())
        return false;  // nothing of ours, or both kinds at once: the server says what is wrong
    // Exactly one object is filled here. ALTER TABLE x REJECT LIMIT 10 calls ora_alter_external
    // with NULL for the owner and "10" as reject_limit.
    const std::string call = external.Empty() ? "ora_alter_iot" : "ora_alter_external";
    tr.type = StatementType::Alter;
    tr.text = "SELECT \"SYS\"." + call + "(" + (owner.empty() ? "NULL" : SqlLiteral(owner)) + ", " +
              SqlLiteral(name) + ", " + SqlLiteral((external.Empty() ? iot : external).Text()) +
              "::jsonb)";
    tr.anchors = {{0, t[s[0]].pos}};
    return true;
}

}  // namespace sandbox

namespace sandbox {

bool PartitionExtendedNames(Toks& t, const SessionState& session, bool& missing)
{
    missing = false;
    // Nearly every statement has neither word: look before copying anything.
    bool named = false;
    for (size_t i = 0; i < t.size() && !named; ++i)
        named = t[i].k == K::Ident && (t[i].text.size() == 9 || t[i].text.size() == 12) &&
                (Is(t, static_cast<int>(i), "PARTITION") || Is(t, static_cast<int>(i), "SUBPARTITION"));
    if (!named)
        return false;
    std::vector<int> s = SigIndexes(t);
    std::vector<bool> drop(t.size(), false);
    // Edits go to out and drop while t is still read, so the indexes in s stay valid until the
    // tokens are compacted at the end.
    Toks out = t;
    bool changed = false;
    // With k on the keyword of x PARTITION (p), the table is at k - 1, the partition at k + 2 and
    // the closing parenthesis at k + 3, hence the loop bounds. Other shapes, such as PARTITION BY,
    // are left alone.
    for (size_t k = 1; k + 3 < s.size(); ++k) {
        const bool sub = Is(t, s[k], "SUBPARTITION");
        if (!sub && !Is(t, s[k], "PARTITION"))
            continue;
        const Tok& table = t[s[k - 1]];
        const Tok& part = t[s[k + 2]];
        if (!IsNameTok(table) || t[s[k + 1]].k != K::LParen || !IsNameTok(part) ||
            t[s[k + 3]].k != K::RParen)
            continue;
        // An owner before the table stays in place, so a.x PARTITION (p) becomes a.p.
        if (!session.partition_table) {
            // Each partition is a table of the table's owner, named as the partition.
            out[s[k - 1]] = Tok{part.k, part.text, table.pos};
            for (int i = s[k - 1] + 1; i <= s[k + 3]; ++i)
                drop[i] = true;
            changed = true;
            continue;
        }
        // Partition names are unique within their table only: the server
        // says which of its tables this one is.
        const bool owned = k >= 3 && t[s[k - 2]].k == K::Dot && IsNameTok(t[s[k - 3]]);
        // The relation found stands for the whole qualified name, so the replacement has to start
        // at the owner when there is one.
        const int from = owned ? s[k - 3] : s[k - 1];
        const std::string server = (owned ? QuotedName(NameOf(t[s[k - 3]])) + "." : std::string()) +
                                   QuotedName(NameOf(table));
        const std::string relation = session.partition_table(server, NameOf(part), sub);
        if (relation.empty()) {
            // The caller must look at missing to tell this false from "nothing to do"; t is
            // unchanged even if earlier names were resolved.
            missing = true;
            return false;
        }
        out[from] = Raw(relation, t[from].pos);
        for (int i = from + 1; i <= s[k + 3]; ++i)
            drop[i] = true;
        changed = true;
    }
    if (!changed)
        return false;
    Toks kept;
    for (size_t i = 0; i < out.size(); ++i)
        if (!drop[i])
            kept.push_back(out[i]);
    t = std::move(kept);
    return true;
}

}  // namespace sandbox
