/*
 * Lifts storage clauses out of CREATE TABLE and ALTER TABLE and gathers them as catalog fields,
 * with a separate set for each LOB column. One pass over the top-level tokens hands each clause to
 * a helper that records its values and returns its last token, so the pass can mark the range for
 * removal. The result then takes one of two routes: an ALTER with nothing else left becomes a call
 * of ora_alter_storage, and any other statement goes on with its remaining tokens and a marker
 * comment.
 */
#include "sandbox/ddl_storage.h"

#include <map>
#include <set>

#include "sandbox/json_text.h"
#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

namespace {

// Catalog column (lower case) to value, all as text.
using Fields = std::map<std::string, std::string>;

std::string JsonOf(const Fields& fields)
{
    Json json;
    for (const auto& [key, value] : fields)
        json.Str(key.c_str(), value);
    return json.Text();
}

// Oracle's MAXEXTENTS UNLIMITED as the catalog shows it.
const char* const kUnlimitedExtents = "2147483645";

bool IsNumber(const Toks& t, int i)
{
    return i >= 0 && i < static_cast<int>(t.size()) && t[i].k == K::Number;
}

// A size with its optional unit (64K, 1 M, 8192): the byte count as text, and
// the index of its last token in `last`.
std::string Bytes(const Toks& t, int i, int& last)
{
    last = i;
    std::string digits;
    std::string unit;
    // The unit may be part of the number token, as in 64K, or a separate word, as in 1 M; the
    // token's own unit wins.
    for (char c : t[i].text) {
        if (c >= '0' && c <= '9' && unit.empty())
            digits += c;
        else
            unit += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    int next = NextSig(t, i);
    if (unit.empty() && next < static_cast<int>(t.size()) && t[next].k == K::Ident &&
        (Is(t, next, "K") || Is(t, next, "M") || Is(t, next, "G") || Is(t, next, "T"))) {
        unit = Upper(t[next].text);
        last = next;
    }
    if (digits.empty())
        return "";
    long double bytes = std::stold(digits);
    // Each pass multiplies by 1024 until the unit is reached: 64K stops after one pass at 65536, 1
    // M after two at 1048576.
    for (const char* u = "KMGT"; *u && !unit.empty(); ++u) {
        bytes *= 1024;
        if (unit[0] == *u)
            break;
    }
    char text[40];
    snprintf(text, sizeof text, "%.0Lf", bytes);
    return text;
}

// STORAGE ( ... ) between `open` and its closing parenthesis.
void StorageParams(const Toks& t, int open, Fields& into)
{
    int close = Match(t, open);
    for (int i = NextSig(t, open); i < close; i = NextSig(t, i)) {
        int v = NextSig(t, i);
        int last = v;
        // Both helpers move `i` onto the value they consumed. Without a number there, `i` stays
        // put and the next word is examined as a possible parameter itself.
        auto size = [&](const char* key) {
            if (IsNumber(t, v)) {
                into[key] = Bytes(t, v, last);
                i = last;
            }
        };
        auto count = [&](const char* key) {
            if (IsNumber(t, v)) {
                into[key] = t[v].text;
                i = v;
            }
        };
        if (Is(t, i, "INITIAL"))
            size("initial");
        else if (Is(t, i, "NEXT"))
            size("next");
        else if (Is(t, i, "MINEXTENTS"))
            count("min_extents");
        else if (Is(t, i, "MAXEXTENTS") && Is(t, v, "UNLIMITED")) {
            into["max_extents"] = kUnlimitedExtents;
            i = v;
        } else if (Is(t, i, "MAXEXTENTS"))
            count("max_extents");
        else if (Is(t, i, "PCTINCREASE"))
            count("pct_increase");
        else if (Is(t, i, "FREELISTS"))
            count("freelists");
        else if (Is(t, i, "FREELIST") && Is(t, v, "GROUPS")) {
            // The number follows GROUPS, so `v` steps past that word before `count` reads it.
            v = NextSig(t, v);
            count("freelist_groups");
        } else if (Is(t, i, "BUFFER_POOL") && v < close) {
            into["buffer_pool"] = Upper(t[v].text);
            i = v;
        }
    }
}

// One segment attribute at i (TABLESPACE x, PCTFREE n, ..., STORAGE (...),
// [NO]LOGGING): recorded into `into`; the index of its last token, or -1
// when i starts none.
int SegmentClause(const Toks& t, int i, Fields& into)
{
    // A keyword counts only with the operand it needs: PCTFREE without a number, or STORAGE
    // without a parenthesis, returns -1 and records nothing.
    int v = NextSig(t, i);
    if (Is(t, i, "TABLESPACE") && v < static_cast<int>(t.size()) && IsNameTok(t[v])) {
        into["tablespace"] = NameOf(t[v]);
        return v;
    }
    static const std::map<std::string, const char*> counts = {
        {"PCTFREE", "pct_free"}, {"PCTUSED", "pct_used"}, {"INITRANS", "ini_trans"},
        {"MAXTRANS", "max_trans"}, {"CHUNK", "chunk"}, {"PCTVERSION", "pctversion"}};
    if (t[i].k == K::Ident && IsNumber(t, v)) {
        auto found = counts.find(Upper(t[i].text));
        if (found != counts.end()) {
            into[found->second] = t[v].text;
            return v;
        }
    }
    if (Is(t, i, "STORAGE") && v < static_cast<int>(t.size()) && t[v].k == K::LParen) {
        StorageParams(t, v, into);
        return Match(t, v);
    }
    if (Is(t, i, "LOGGING") || Is(t, i, "NOLOGGING")) {
        into["logging"] = Is(t, i, "LOGGING") ? "YES" : "NO";
        return i;
    }
    return -1;
}

// The parameters of one LOB's storage, [b, e).
void LobParams(const Toks& t, int b, int e, Fields& lob)
{
    // Starting from b - 1 makes the first step land on the first significant token at or after
    // `b`.
    for (int i = NextSig(t, b - 1); i < e; i = NextSig(t, i)) {
        // The segment attributes of a table are valid inside a LOB's parentheses too, so they are
        // tried first and land in the LOB's own fields.
        int end = SegmentClause(t, i, lob);
        if (end >= 0) {
            i = end;
            continue;
        }
        int v = NextSig(t, i);
        // CACHE READS has to be tested before plain CACHE, which would otherwise match it and
        // record YES.
        if (Is(t, i, "CACHE") && Is(t, v, "READS")) {
            lob["cache"] = "CACHEREADS";
            i = v;
        } else if (Is(t, i, "CACHE")) {
            lob["cache"] = "YES";
        } else if (Is(t, i, "NOCACHE")) {
            lob["cache"] = "NO";
        } else if ((Is(t, i, "ENABLE") || Is(t, i, "DISABLE")) && Is(t, v, "STORAGE") &&
                   Is(t, NextSig(t, v), "IN") && Is(t, NextSig(t, NextSig(t, v)), "ROW")) {
            lob["in_row"] = Is(t, i, "ENABLE") ? "YES" : "NO";
            i = NextSig(t, NextSig(t, v));
        }
    }
}

// LOB (c, ...) STORE AS [SECUREFILE|BASICFILE] [segment] [(params)] at i,
// or (ALTER) MODIFY LOB (c) (params): the columns' entries go into `lobs`;
// returns the index of the clause's last token, or -1.
int LobClause(const Toks& t, int i, std::map<std::string, Fields>& lobs)
{
    int open = NextSig(t, i);
    if (!Is(t, i, "LOB") || open >= static_cast<int>(t.size()) || t[open].k != K::LParen)
        return -1;
    int close = Match(t, open);
    std::vector<std::string> columns;
    // LOB (a, b) gives two columns, and both receive the same parameters below.
    for (auto [b, e] : SplitCommas(t, open + 1, close)) {
        int c = NextSig(t, b - 1);
        if (c < e)
            columns.push_back(NameOf(t[c]));
    }
    // LOB (c) STORE AS ... of CREATE and ADD, or LOB (c) (params) of MODIFY LOB.
    int k = NextSig(t, close);
    std::string segment;
    if (Is(t, k, "STORE") && Is(t, NextSig(t, k), "AS")) {
        // From here `k` passes the optional SECUREFILE or BASICFILE and segment name, so it ends
        // on the parameter list or on the first token after the clause.
        k = NextSig(t, NextSig(t, k));
        if (Is(t, k, "SECUREFILE") || Is(t, k, "BASICFILE"))
            k = NextSig(t, k);
        if (k < static_cast<int>(t.size()) && IsNameTok(t[k])) {
            segment = NameOf(t[k]);
            k = NextSig(t, k);
        }
    }
    // Without a parameter list the clause ends just before `k`, for example at the segment name.
    int last = PrevSig(t, k);
    Fields params;
    if (k < static_cast<int>(t.size()) && t[k].k == K::LParen) {
        last = Match(t, k);
        LobParams(t, k + 1, last, params);
    }
    // A segment name names one LOB only.
    if (columns.size() == 1 && !segment.empty())
        params["segment_name"] = segment;
    // Entries are merged by key, so a second clause for the same column overrides only the
    // parameters it names.
    for (const std::string& column : columns)
        for (const auto& [key, value] : params)
            lobs[column][key] = value;
    return last;
}

}  // namespace

// Returns true only when `tr` holds a complete replacement statement. On false the caller still
// has to run `t`, which may have lost its storage clauses, and append `marker` if it is not empty.
bool TableStorageClauses(Toks& t, std::string& marker, Translation& tr)
{
    marker.clear();
    std::vector<int> s = SigIndexes(t);
    // Gives "" for a quoted name, punctuation or an index past the end, so the keyword comparisons
    // fail without separate bounds checks.
    auto U = [&](size_t k) { return k < s.size() && t[s[k]].k == K::Ident ? Upper(t[s[k]].text) : std::string(); };
    size_t k = 0;
    bool create = U(0) == "CREATE";
    if (create) {
        k = U(1) == "GLOBAL" && U(2) == "TEMPORARY" ? 3 : 1;
        if (U(k) != "TABLE")
            return false;
    } else if (U(0) != "ALTER" || U(1) != "TABLE") {
        return false;
    } else {
        k = 1;
    }
    std::string owner, name;
    if (k + 2 < s.size() && t[s[k + 2]].k == K::Dot) {
        owner = NameOf(t[s[k + 1]]);
        name = NameOf(t[s[k + 3]]);
        k += 4;
    } else if (k + 1 < s.size()) {
        name = NameOf(t[s[k + 1]]);
        k += 2;
    } else {
        return false;
    }
    if (k >= s.size())
        return false;
    int n = static_cast<int>(t.size());
    int from = s[k];
    // Skipping the column list keeps attributes written inside it from being taken for the table's
    // own.
    if (create && t[from].k == K::LParen)
        from = Match(t, from) + 1;
    Fields table;
    std::map<std::string, Fields> lobs;
    // Tokens are only flagged during the scan, because erasing them would shift the indexes the
    // helpers return.
    std::vector<bool> drop(t.size(), false);
    // ALTER TABLE ... USING INDEX (...) attributes belong to the index.
    bool index_part = false;
    bool organization = false;
    for (int i = NextSig(t, from - 1); i < n; i = NextSig(t, i)) {
        if (t[i].k == K::LParen) {
            i = Match(t, i);
            continue;
        }
        // The query of CREATE TABLE ... AS starts here, and its words must not be read as storage
        // clauses. The AS of a LOB's STORE AS does not get this far, since LobClause consumes it.
        if (create && Is(t, i, "AS"))
            break;
        // A new ALTER action ends the reach of an earlier constraint, so attributes after it can
        // belong to the table again.
        if (!create && (Is(t, i, "ADD") || Is(t, i, "MODIFY") || Is(t, i, "DROP")))
            index_part = false;
        if (Is(t, i, "USING") || Is(t, i, "CONSTRAINT") || Is(t, i, "PRIMARY") || Is(t, i, "UNIQUE"))
            index_part = true;
        // An index-organized or external table's attributes are its index's
        // or its access driver's, up to the clauses every table has.
        if (create && Is(t, i, "ORGANIZATION"))
            organization = true;
        if (Is(t, i, "PARTITION"))
            organization = false;
        int end = -1;
        if (!create && Is(t, i, "MODIFY") && Is(t, NextSig(t, i), "LOB")) {
            // The clause is parsed from LOB on, but `i` still points at MODIFY, so the removal
            // below takes that word as well.
            end = LobClause(t, NextSig(t, i), lobs);
        } else if (Is(t, i, "LOB")) {
            end = LobClause(t, i, lobs);
        } else if (index_part || organization) {
            continue;
        } else if ((end = SegmentClause(t, i, table)) >= 0) {
        } else if (Is(t, i, "CACHE") || Is(t, i, "NOCACHE")) {
            table["cache"] = Is(t, i, "CACHE") ? "Y" : "N";
            end = i;
        } else if (Is(t, i, "MONITORING") || Is(t, i, "NOMONITORING")) {
            table["monitoring"] = Is(t, i, "MONITORING") ? "YES" : "NO";
            end = i;
        } else if (Is(t, i, "NOPARALLEL")) {
            table["degree"] = "1";
            end = i;
        } else if (Is(t, i, "PARALLEL")) {
            // PARALLEL alone records DEFAULT, while PARALLEL 4 and PARALLEL (DEGREE 4) both record
            // 4.
            int v = NextSig(t, i);
            end = i;
            std::string degree = "DEFAULT";
            if (IsNumber(t, v)) {
                degree = t[v].text;
                end = v;
            } else if (v < n && t[v].k == K::LParen) {
                int degree_at = FindTop(t, v + 1, Match(t, v), "DEGREE");
                if (IsNumber(t, NextSig(t, degree_at)))
                    degree = t[NextSig(t, degree_at)].text;
                end = Match(t, v);
            }
            table["degree"] = degree;
        }
        if (end >= 0) {
            // The whole range goes, with the blanks and parentheses between its tokens.
            for (int d = i; d <= end && d < n; ++d)
                drop[d] = true;
            i = end;
        }
    }
    // Nothing was recorded: `t` is still untouched and the marker empty.
    if (table.empty() && lobs.empty())
        return false;
    Json kept_json;
    for (const auto& [key, value] : table)
        kept_json.Str(key.c_str(), value);
    if (!lobs.empty()) {
        std::string lob_json;
        for (const auto& [column, fields] : lobs)
            lob_json += (lob_json.empty() ? "" : ",") + JsonString(column) + ":" + JsonOf(fields);
        kept_json.Raw("lobs", "{" + lob_json + "}");
    }
    // Looks for a significant token after the table name that survived. ALTER TABLE t PCTFREE 5
    // has none, whereas adding a column in the same statement leaves some.
    bool rest = false;
    for (int i = from; i < n && !rest; ++i)
        rest = !drop[i] && Sig(t[i]);
    // The position is read before `t` is replaced, as `s` indexes the old token list.
    int pos = t[s[0]].pos;
    Toks kept;
    for (int i = 0; i < n; ++i)
        if (!drop[i])
            kept.push_back(t[i]);
    t = kept;
    if (!create && !rest) {
        // Nothing but storage: no server statement is left to run.
        tr.type = StatementType::Alter;
        tr.text = "SELECT \"SYS\".ora_alter_storage(" + (owner.empty() ? std::string("NULL") : SqlLiteral(owner)) +
                  ", " + SqlLiteral(name) + ", " + SqlLiteral(kept_json.Text()) + "::jsonb)";
        tr.anchors = {{0, pos}};
        return true;
    }
    // The marker adds the table's name and owner to the fields; the direct call above passes them
    // as separate arguments instead.
    Json carried = kept_json;
    carried.Str("name", name);
    carried.Str("owner", owner);
    // In hex form, quoted names and other text in the JSON cannot close the comment.
    marker = " /*sandbox-storage:" + Hex(carried.Text()) + "*/";
    return false;
}

}  // namespace sandbox
