/*
 * Turns Oracle statements about indexes, constraint states, statistics and table privileges into
 * SELECTs that call functions in the SYS schema. IndexConstraintStatement picks a helper by the
 * leading words; a helper that returns false leaves the Translation untouched and the statement to
 * the caller. Helpers read through Words, whose positions count significant tokens, while `drop`
 * vectors are indexed by raw token. Where part of a statement is ordinary SQL, it goes through
 * Translate and its text becomes an argument of the call. IndexCreateOptions works apart from
 * these, moving options out of CREATE INDEX into a comment, and ResultError reads the error text a
 * call may return.
 */
#include "sandbox/index_constraint_ddl.h"

#include <cstdlib>

#include "sandbox/schema_objects.h"
#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

namespace {

// An empty string becomes the bare word NULL, so an owner or name the statement leaves out reaches
// the server function as a null argument and not as ''.
std::string Lit(const std::string& v)
{
    return v.empty() ? std::string("NULL") : SqlLiteral(v);
}

// Sets type, text and anchors only. A caller whose function reports errors as its result must set
// error_in_result itself.
void Call(Translation& tr, StatementType type, const std::string& sql)
{
    tr.type = type;
    tr.text = sql;
    tr.anchors = {{0, 0}};
}

// The index options Oracle keeps, as a JSON object; empty when none is set.
// `k` walks the significant words from `from`; words that are options are
// marked in `drop` (when given).
struct IndexOptions {
    // Holds the members without the outer braces, which the users of this struct add. A repeated
    // option is appended again: PARALLEL 4 NOPARALLEL gives degree "4" and then "1", of which
    // jsonb keeps the last.
    std::string json;
    // The value goes in as it stands, so it must already be valid JSON: a string needs its own
    // quotes, as in "\"1\"", while true, null and numbers go bare.
    void Add(const std::string& key, const std::string& value)
    {
        json += (json.empty() ? "" : ",") + std::string("\"") + key + "\":" + value;
    }
};

// Reads one option at significant position k; returns the position after
// it, or k when the word is no index option.
size_t IndexOption(const Words& w, size_t k, IndexOptions& o)
{
    std::string u = w.U(k);
    auto number = [&](size_t at) { return w.t[w.s[at]].text; };
    if (u == "REVERSE" || u == "NOREVERSE") {
        o.Add("reverse", u == "REVERSE" ? "true" : "false");
        return k + 1;
    }
    if (u == "NOCOMPRESS") {
        o.Add("nocompress", "true");
        return k + 1;
    }
    if (u == "COMPRESS") {
        if (w.IsNumber(k + 1)) {
            o.Add("compress", number(k + 1));
            return k + 2;
        }
        // A null value records COMPRESS without a length, which is different from having no
        // compress key at all.
        o.Add("compress", "null");
        return k + 1;
    }
    if (u == "NOPARALLEL") {
        o.Add("degree", "\"1\"");
        return k + 1;
    }
    if (u == "PARALLEL") {
        if (w.IsNumber(k + 1)) {
            o.Add("degree", "\"" + number(k + 1) + "\"");
            return k + 2;
        }
        // The older form PARALLEL (DEGREE n [INSTANCES m]).
        if (k + 1 < w.s.size() && w.t[w.s[k + 1]].k == K::LParen) {
            // For PARALLEL (DEGREE 4 INSTANCES 2) the scan picks up 4, passes over INSTANCES and
            // its number, and returns the position after the parenthesis. If the parenthesis never
            // closes, the result is one more than the number of words, so callers must compare
            // positions with < and not with equality.
            size_t j = k + 2;
            std::string degree = "DEFAULT";
            while (j < w.s.size() && w.t[w.s[j]].k != K::RParen) {
                if (w.U(j) == "DEGREE" && w.IsNumber(j + 1))
                    degree = number(j + 1);
                ++j;
            }
            o.Add("degree", "\"" + degree + "\"");
            return j + 1;
        }
        o.Add("degree", "\"DEFAULT\"");
        return k + 1;
    }
    // Consumed but not recorded: the words leave a CREATE INDEX, yet on their own they produce no
    // JSON and hence no marker.
    if (u == "NOSORT" || u == "ONLINE")
        return k + 1;
    if (u == "COMPUTE" && w.U(k + 1) == "STATISTICS") {
        o.Add("statistics", "true");
        return k + 2;
    }
    return k;
}

// The caller's text of the tokens not dropped.
std::string TextWithout(const Toks& t, const std::vector<bool>& drop)
{
    // `drop` needs one entry for each token of `t`, spaces included. The spaces around a dropped
    // word stay, so its neighbours do not run together.
    std::string out;
    for (size_t i = 0; i < t.size(); ++i)
        if (!drop[i])
            out += t[i].text;
    return out;
}

// ANALYZE {TABLE | INDEX | CLUSTER} [owner.]name action.
bool Analyze(const Words& w, Translation& tr)
{
    std::string kind = w.U(1);
    if (kind != "TABLE" && kind != "INDEX" && kind != "CLUSTER")
        return false;
    std::string owner, name;
    size_t k = w.Qualified(2, owner, name);
    // `sample` and `percent` are spliced into the call unquoted, so they must hold an SQL word or
    // a number; the other pieces go through Lit.
    std::string action, sample = "NULL", percent = "false", into_owner, into;
    std::string u = w.U(k);
    if ((u == "COMPUTE" || u == "ESTIMATE" || u == "DELETE") && w.U(k + 1) == "STATISTICS") {
        action = u;
        // SAMPLE 20 PERCENT gives 20 and true; SAMPLE 500 ROWS gives 500 and false.
        for (size_t j = k + 2; j < w.s.size(); ++j)
            if (w.U(j) == "SAMPLE" && w.IsNumber(j + 1)) {
                sample = w.t[w.s[j + 1]].text;
                percent = w.U(j + 2) == "PERCENT" ? "true" : "false";
            }
        // Oracle samples 1064 rows when no size is given.
        if (action == "ESTIMATE" && sample == "NULL")
            sample = "1064";
    } else if (u == "VALIDATE" && w.U(k + 1) == "STRUCTURE") {
        action = "VALIDATE";
    } else if (u == "LIST" && w.U(k + 1) == "CHAINED" && w.U(k + 2) == "ROWS") {
        // The list of chained rows is refused for an index. For the other kinds INTO is optional,
        // and without it both table arguments are passed as NULL.
        if (kind == "INDEX")
            return false;
        action = "LIST";
        if (w.U(k + 3) == "INTO")
            w.Qualified(k + 4, into_owner, into);
    } else {
        return false;
    }
    // ANALYZE is DDL: it commits.
    Call(tr, StatementType::Alter,
         "SELECT \"SYS\".analyze_object(" + Lit(kind) + ", " + Lit(owner) + ", " + Lit(name) + ", " + Lit(action) +
             ", " + sample + ", " + percent + ", " + Lit(into_owner) + ", " + Lit(into) + ")");
    return true;
}

// ALTER INDEX [owner.]name REBUILD [options].
bool RebuildIndex(const Words& w, Translation& tr)
{
    std::string owner, name;
    size_t k = w.Qualified(2, owner, name);
    if (w.U(k) != "REBUILD")
        return false;
    IndexOptions o;
    // IndexOption returns the same position for a word it does not know, so the loop steps over
    // that word by one; otherwise it would never end. REBUILD TABLESPACE x PARALLEL 4 therefore
    // passes {"degree":"4"}, and a plain REBUILD passes {}.
    for (size_t j = k + 1; j < w.s.size();) {
        size_t next = IndexOption(w, j, o);
        j = next == j ? j + 1 : next;
    }
    Call(tr, StatementType::Alter,
         "SELECT \"SYS\".rebuild_index(" + Lit(owner) + ", " + Lit(name) + ", " + SqlLiteral("{" + o.json + "}") +
             "::jsonb)");
    return true;
}

// EXCEPTIONS INTO [owner.]table anywhere in [from, end).
void ExceptionsInto(const Words& w, size_t from, std::string& owner, std::string& table)
{
    // The bound amounts to j + 1 < size, so both words of the pair exist. The first match wins,
    // and without one `owner` and `table` keep the values they came with.
    for (size_t j = from; j + 2 < w.s.size() + 1; ++j)
        if (w.U(j) == "EXCEPTIONS" && w.U(j + 1) == "INTO") {
            w.Qualified(j + 2, owner, table);
            return;
        }
}

// ALTER TABLE t {ENABLE | DISABLE} [VALIDATE | NOVALIDATE] {CONSTRAINT c |
// PRIMARY KEY} ... and ALTER TABLE t MODIFY CONSTRAINT c {ENABLE | DISABLE}
// [VALIDATE | NOVALIDATE].
bool ConstraintState(const Words& w, size_t k, const std::string& owner, const std::string& table, Translation& tr)
{
    // `enable` and `validate` hold the SQL words true, false or NULL, where NULL means the
    // statement did not say. `type` is filled only when the constraint is given by kind and not by
    // name.
    std::string enable, validate = "NULL", cname, type;
    size_t j = k;
    // MODIFY CONSTRAINT c NOVALIDATE gives enable NULL and validate false. With neither a status
    // nor a validation word after the name, the statement is not one of these and false is
    // returned.
    if (w.U(j) == "MODIFY" && w.U(j + 1) == "CONSTRAINT") {
        cname = w.Name(j + 2);
        j += 3;
        // VALIDATE or NOVALIDATE alone keeps the constraint's status.
        enable = "NULL";
        if (w.U(j) == "ENABLE" || w.U(j) == "DISABLE") {
            enable = w.U(j) == "ENABLE" ? "true" : "false";
            ++j;
        } else if (w.U(j) != "VALIDATE" && w.U(j) != "NOVALIDATE") {
            return false;
        }
        if (w.U(j) == "VALIDATE" || w.U(j) == "NOVALIDATE")
            validate = w.U(j) == "VALIDATE" ? "true" : "false";
    } else {
        if (w.U(j) != "ENABLE" && w.U(j) != "DISABLE")
            return false;
        enable = w.U(j) == "ENABLE" ? "true" : "false";
        ++j;
        if (w.U(j) == "VALIDATE" || w.U(j) == "NOVALIDATE") {
            validate = w.U(j) == "VALIDATE" ? "true" : "false";
            ++j;
        }
        if (w.U(j) == "CONSTRAINT") {
            // Taken only when nothing but a semicolon follows and no VALIDATE or NOVALIDATE came
            // before. It calls a function of its own and leaves error_in_result alone.
            cname = w.Name(j + 1);
        } else if (w.U(j) == "ALL" && w.U(j + 1) == "TRIGGERS" && validate == "NULL" &&
                   (j + 2 >= w.s.size() || w.t[w.s[j + 2]].k == tok::K::Semi)) {
            Call(tr, StatementType::Alter,
                 "SELECT \"SYS\".\"PLSQL$TABLE_TRIGGERS\"(" + Lit(owner) + ", " + Lit(table) + ", " + enable + ")");
            return true;
        } else if (w.U(j) == "PRIMARY" && w.U(j + 1) == "KEY") {
            // P is the code Oracle's dictionary uses for a primary key. The name stays empty and
            // goes out as NULL.
            type = "P";
        } else {
            return false;  // ROW MOVEMENT, TABLE LOCK, ALL TRIGGERS and the like
        }
    }
    std::string exc_owner, exc;
    ExceptionsInto(w, j, exc_owner, exc);
    // Without this flag ResultError would ignore the text the function returns, and a failed
    // change would look like a success.
    tr.error_in_result = true;
    Call(tr, StatementType::Alter,
         "SELECT \"SYS\".constraint_state(" + Lit(owner) + ", " + Lit(table) + ", " + Lit(cname) + ", " + Lit(type) +
             ", " + enable + ", " + validate + ", " + Lit(exc_owner) + ", " + Lit(exc) + ")");
    return true;
}

// ALTER TABLE t ADD CONSTRAINT c <definition> with Oracle's state clauses:
// the plain definition is translated as usual and handed, with the states,
// to the server function that keeps them.
bool AddConstraint(const Toks& t, const Words& w, size_t k, const std::string& owner, const std::string& table,
                   SessionState& session, Translation& tr)
{
    // ADD (CONSTRAINT ...) is accepted as well. The opening parenthesis is stepped over before the
    // depth count starts, so the clauses inside it still count as top level.
    size_t c = k + 1;
    if (c < w.s.size() && t[w.s[c]].k == K::LParen)
        ++c;
    if (w.U(c) != "CONSTRAINT")
        return false;
    std::string cname = w.Name(c + 1);
    bool check = w.U(c + 2) == "CHECK";
    std::vector<bool> drop(t.size(), false);
    // Oracle's defaults for a new constraint. `states` turns true once a state clause is taken
    // out; if none is, the function returns false and the plain ADD CONSTRAINT goes the usual way.
    bool enable = true, validate = true, deferrable = false, deferred = false, states = false;
    std::string exc_owner, exc;
    // Words inside a column list or a check condition are at depth 1 and are passed over, so a
    // column named ENABLE in CHECK (enable = 1) is not taken for a state.
    int depth = 0;
    for (size_t j = c + 2; j < w.s.size(); ++j) {
        const Tok& tok = t[w.s[j]];
        if (tok.k == K::LParen)
            ++depth;
        if (tok.k == K::RParen)
            --depth;
        if (depth != 0 || tok.k != K::Ident)
            continue;
        std::string u = w.U(j);
        // Drops `n` significant words from position j, stopping at the end of the statement.
        auto mark = [&](size_t n) {
            for (size_t q = j; q < j + n && q < w.s.size(); ++q)
                drop[w.s[q]] = true;
            states = true;
        };
        if (u == "ENABLE" || u == "DISABLE") {
            // DISABLE alone leaves both flags false; DISABLE VALIDATE leaves enable false and
            // validate true.
            enable = u == "ENABLE";
            // Oracle's default: a disabled constraint is not validated.
            if (!enable && !(w.U(j + 1) == "VALIDATE"))
                validate = false;
            mark(1);
        } else if (u == "VALIDATE" || u == "NOVALIDATE") {
            validate = u == "VALIDATE";
            mark(1);
        } else if (u == "RELY" || u == "NORELY") {
            // RELY and NORELY are not passed on, but they still count as a state, so the statement
            // goes to add_constraint.
            mark(1);
        } else if (u == "EXCEPTIONS" && w.U(j + 1) == "INTO") {
            // Example: with EXCEPTIONS at 9, INTO at 10 and the table at 11, `after` is 12. Three
            // words are dropped and j becomes 11, so that the loop's own step lands on 12.
            size_t after = w.Qualified(j + 2, exc_owner, exc);
            mark(after - j);
            j = after - 1;
        } else if (check && u == "DEFERRABLE") {
            // Taken out for checks only, because PostgreSQL has no deferrable check constraints;
            // for other kinds the clause stays in the text. The NOT in front has to go too, or it
            // would be left dangling.
            deferrable = !(j > 0 && w.U(j - 1) == "NOT");
            if (!deferrable)
                drop[w.s[j - 1]] = true;
            mark(1);
        } else if (check && u == "INITIALLY" && (w.U(j + 1) == "DEFERRED" || w.U(j + 1) == "IMMEDIATE")) {
            deferred = w.U(j + 1) == "DEFERRED";
            mark(2);
            ++j;
        }
    }
    if (!states)
        return false;
    // What remains, such as ALTER TABLE t ADD CONSTRAINT c CHECK (x > 0), is translated here but
    // not run: its text is handed over as a string literal.
    Translation plain = Translate(TextWithout(t, drop), session);
    tr.error_in_result = true;
    Call(tr, StatementType::Alter,
         "SELECT \"SYS\".add_constraint(" + Lit(owner) + ", " + Lit(table) + ", " + Lit(cname) + ", " +
             SqlLiteral(plain.text) + ", " + (enable ? "true" : "false") + ", " + (validate ? "true" : "false") +
             ", " + (deferrable ? "true" : "false") + ", " + (deferred ? "true" : "false") + ", " + Lit(exc_owner) +
             ", " + Lit(exc) + ")");
    return true;
}

// The caller's text of tokens [b, e].
std::string TextOf(const Toks& t, int b, int e)
{
    std::string out;
    for (int i = b; i <= e && i < static_cast<int>(t.size()); ++i)
        out += t[i].text;
    return out;
}

// The cast is needed for an empty list, since PostgreSQL cannot tell the element type of a bare
// ARRAY[].
std::string TextArray(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + SqlLiteral(item);
    return "ARRAY[" + out + "]::text[]";
}

// GRANT / REVOKE naming ALTER or INDEX, object privileges of a table the
// server does not have: the sandbox keeps them, and the statement's other
// privileges go to the server as usual.
bool OracleOnlyPrivileges(const Toks& t, const Words& w, SessionState& session, Translation& tr)
{
    const bool grant = w.U(0) == "GRANT";
    // Zero doubles as "not found", since position 0 holds the verb. Grants without ON, such as
    // those of roles, are refused below.
    size_t on = 0;
    for (size_t j = 1; j < w.s.size() && !on; ++j)
        if (w.U(j) == "ON")
            on = j;
    if (!on)
        return false;
    std::vector<std::string> oracle_only;
    std::string others;
    // Splits the privileges at commas outside parentheses: SELECT, UPDATE (a, b), ALTER gives
    // three items, with the column list kept in the second.
    for (size_t j = 1; j < on;) {
        const size_t b = j;
        int depth = 0;
        while (j < on && !(depth == 0 && t[w.s[j]].k == K::Comma)) {
            depth += t[w.s[j]].k == K::LParen ? 1 : t[w.s[j]].k == K::RParen ? -1 : 0;
            ++j;
        }
        // Only an item of a single word can be ALTER or INDEX; a longer one goes to `others` as
        // written.
        const std::string word = j == b + 1 ? w.U(b) : "";
        if (word == "ALTER" || word == "INDEX")
            oracle_only.push_back(word);
        else
            others += (others.empty() ? "" : ", ") + TextOf(t, w.s[b], w.s[j - 1]);
        ++j;
    }
    if (oracle_only.empty())
        return false;
    std::string owner, name;
    const size_t k = w.Qualified(on + 1, owner, name);
    if (w.U(k) != (grant ? "TO" : "FROM"))
        return false;
    std::vector<std::string> grantees;
    size_t g = k + 1;
    // `g` stops on the first word of the trailing clause, and the test for WITH GRANT below reads
    // on from there.
    for (; g < w.s.size(); ++g) {
        const std::string u = w.U(g);
        if (u == "WITH" || u == "CASCADE" || u == "FORCE")
            break;
        if (t[w.s[g]].k != K::Comma)
            grantees.push_back(w.Name(g));
    }
    const bool grantable = grant && w.U(g) == "WITH" && w.U(g + 1) == "GRANT";
    // GRANT SELECT, ALTER ON t TO u gives the translation of GRANT SELECT ON t TO u here. When
    // ALTER or INDEX are the only privileges it stays NULL.
    std::string server = "NULL";
    if (!others.empty()) {
        Translation plain = Translate((grant ? "GRANT " : "REVOKE ") + others + " " +
                                          TextOf(t, w.s[on], static_cast<int>(t.size()) - 1),
                                      session);
        server = SqlLiteral(plain.text);
    }
    Call(tr, StatementType::Unknown,
         "SELECT \"SYS\".oracle_object_privileges(" + std::string(grant ? "true" : "false") + ", " + Lit(owner) +
             ", " + Lit(name) + ", " + TextArray(oracle_only) + ", " + TextArray(grantees) + ", " +
             (grantable ? "true" : "false") + ", " + server + ")");
    return true;
}

}  // namespace

Toks IndexCreateOptions(const Toks& t, std::string& marker)
{
    marker.clear();
    std::vector<int> s = SigIndexes(t);
    Words w{t, s};
    // The name is at 2 in CREATE INDEX i and at 3 in CREATE UNIQUE INDEX i; the test of position k
    // - 1 then covers both forms.
    size_t k = w.U(1) == "INDEX" ? 2 : 3;
    if (w.U(0) != "CREATE" || w.U(k - 1) != "INDEX")
        return t;
    std::string owner, name;
    k = w.Qualified(k, owner, name);
    // The options follow the column list (or the cluster name).
    while (k < s.size() && t[s[k]].k != K::LParen && w.U(k) != "CLUSTER")
        ++k;
    if (k >= s.size())
        return t;
    if (t[s[k]].k == K::LParen) {
        // Match gives a raw token index while `k` counts significant tokens, so `k` advances until
        // its token lies beyond the closing parenthesis.
        int close = Match(t, s[k]);
        while (k < s.size() && s[k] <= close)
            ++k;
    } else {
        std::string co, cn;
        k = w.Qualified(k + 1, co, cn);
    }
    IndexOptions o;
    std::vector<bool> drop(t.size(), false);
    while (k < s.size()) {
        // Other groups, such as that of STORAGE (...), are skipped whole, so a word inside them is
        // not mistaken for an index option.
        if (t[s[k]].k == K::LParen && w.U(k - 1) != "PARALLEL") {
            int close = Match(t, s[k]);
            while (k < s.size() && s[k] <= close)
                ++k;
            continue;
        }
        size_t next = IndexOption(w, k, o);
        if (next == k) {
            ++k;
            continue;
        }
        for (size_t q = k; q < next && q < s.size(); ++q)
            drop[s[q]] = true;
        // The closing parenthesis of PARALLEL (DEGREE n) goes too.
        if (w.U(k) == "PARALLEL" && k + 1 < s.size() && t[s[k + 1]].k == K::LParen)
            for (int q = s[k + 1]; q <= Match(t, s[k + 1]) && q < static_cast<int>(t.size()); ++q)
                drop[q] = true;
        k = next;
    }
    if (!o.json.empty()) {
        // The name is added only when there are options, so a statement without them keeps an
        // empty marker.
        o.Add("name", "\"" + name + "\"");
        // Hex digits cannot contain the characters that would end the comment early, whatever the
        // index name holds.
        marker = " /*sandbox-index:" + Hex("{" + o.json + "}") + "*/";
    }
    Toks out;
    for (size_t i = 0; i < t.size(); ++i)
        if (!drop[i])
            out.push_back(t[i]);
    return out;
}

OracleError ResultError(const Translation& t, const char* first_value)
{
    OracleError err;
    // A null or empty first value means the call succeeded, and the error stays as constructed.
    if (!t.error_in_result || !first_value || !*first_value)
        return err;
    std::string text = first_value;
    err.message = text;
    // "ORA-02293: ..." gives 2293, as atoi starts after the dash and stops at the colon. Text
    // without the prefix keeps its message and leaves the code as constructed.
    if (text.rfind("ORA-", 0) == 0)
        err.code = std::atoi(text.c_str() + 4);
    return err;
}

// `s` must hold the significant indexes of `t`, as every position below goes through it.
bool IndexConstraintStatement(const Toks& t, const std::vector<int>& s, SessionState& session, Translation& tr)
{
    Words w{t, s};
    std::string first = w.U(0);
    if (first == "ANALYZE")
        return Analyze(w, tr);
    if (first == "ALTER" && w.U(1) == "INDEX")
        return RebuildIndex(w, tr);
    if (first == "ALTER" && w.U(1) == "TABLE") {
        std::string owner, table;
        size_t k = w.Qualified(2, owner, table);
        if (w.U(k) == "ADD")
            return AddConstraint(t, w, k, owner, table, session, tr);
        return ConstraintState(w, k, owner, table, tr);
    }
    if ((first == "GRANT" || first == "REVOKE") && OracleOnlyPrivileges(t, w, session, tr))
        return true;
    if (first == "REVOKE") {
        // The server drops dependent references by itself; FORCE is for types.
        std::vector<bool> drop(t.size(), false);
        bool any = false;
        // REVOKE SELECT ON t FROM u CASCADE CONSTRAINTS becomes REVOKE SELECT ON t FROM u. FORCE
        // counts only as the last significant token.
        for (size_t j = 1; j < s.size(); ++j) {
            if (w.U(j) == "CASCADE" && w.U(j + 1) == "CONSTRAINTS") {
                drop[s[j]] = drop[s[j + 1]] = true;
                any = true;
            } else if (w.U(j) == "FORCE" && j + 1 == s.size()) {
                drop[s[j]] = true;
                any = true;
            }
        }
        // Only a shortened statement goes back to Translate; an unchanged one is left to the
        // caller.
        if (!any)
            return false;
        tr = Translate(TextWithout(t, drop), session);
        return true;
    }
    return false;
}

}  // namespace sandbox
