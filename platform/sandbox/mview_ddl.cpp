/*
 * Turns CREATE, ALTER and DROP of materialized views and their logs into one SELECT that calls a
 * server function. The entry point at the end recognises the statement from its first words and
 * passes a cursor over the significant tokens to the parser for that form. Each parser reads the
 * name, then loops over the clauses: known ones become keys of a JSON object, and in CREATE and
 * ALTER unknown ones are collected as segment properties. CREATE also translates the defining
 * query and passes both versions. The result is written as the last step, so a return of false
 * leaves the translation untouched.
 */
#include "sandbox/mview_ddl.h"

#include <set>
#include <string>

#include "sandbox/ddl_storage.h"
#include "sandbox/json_text.h"
#include "sandbox/schema_objects.h"
#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

namespace {

// Empty text becomes the word NULL instead of an empty literal. The parsers use it for the owner,
// which a statement may omit, while the object's own name goes through SqlLiteral directly.
std::string Lit(const std::string& v)
{
    return v.empty() ? std::string("NULL") : SqlLiteral(v);
}

// Cuts blanks at both ends and keeps those inside: for "  a b " the first kept index is 2 and the
// last is 4, so 4 - 2 + 1 = 3 characters remain. Text of blanks alone has to return early, because
// substr would throw on npos.
std::string Trimmed(const std::string& v)
{
    const size_t b = v.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    return v.substr(b, v.find_last_not_of(" \t\r\n") - b + 1);
}

// The text of tokens [b, e) as the user wrote them.
std::string Text(const Toks& t, int b, int e)
{
    std::string out;
    for (int i = b; i < e && i < static_cast<int>(t.size()); ++i)
        out += t[i].text;
    return out;
}

// Replaces the whole statement with generated SQL. The single anchor pairs offset 0 with the
// position of the statement's first token, as the generated text has no finer correspondence to
// what the user wrote.
void Call(Translation& tr, StatementType type, const std::string& sql, int pos)
{
    tr.type = type;
    tr.text = sql;
    tr.anchors = {{0, pos}};
}

// Walks the significant tokens of one statement; a parenthesis counts as
// one step to the token after its match.
struct Cursor {
    // The cursor refers to the caller's token lists without owning them, so both must outlive it.
    // Positions such as k index `s`, whose entries in turn index `t`; mixing the two levels picks
    // the wrong token.
    const Toks& t;
    const std::vector<int>& s;
    size_t k = 0;

    // Gives "" past the end and for a token that is not a plain identifier. Callers can therefore
    // look one or two words ahead without a bounds check, and a quoted name such as "REFRESH" is
    // not mistaken for the keyword.
    std::string U(size_t at) const
    {
        return at < s.size() && t[s[at]].k == K::Ident ? Upper(t[s[at]].text) : std::string();
    }
    bool End() const { return k >= s.size(); }
    // On an opening parenthesis the result is the first significant token beyond its match, so
    // keywords inside the group are not seen by the clause loops. In `( a , b ) FAST` the step
    // from `(` lands on FAST.
    size_t Step(size_t at) const
    {
        if (at < s.size() && t[s[at]].k == K::LParen) {
            const int close = Match(t, s[at]);
            size_t j = at + 1;
            while (j < s.size() && s[j] <= close)
                ++j;
            return j;
        }
        return at + 1;
    }
};

// Words that end a START WITH or NEXT expression.
bool EndsExpression(const std::string& u)
{
    // A word missing here would be swallowed into the date expression in front of it. The set is
    // also used to tell a rollback segment's name from the start of the next clause.
    static const std::set<std::string> words = {
        "NEXT",  "WITH",    "USING",   "FOR",     "ENABLE",     "DISABLE",    "AS",        "NEVER",
        "BUILD", "REFRESH", "CACHE",   "NOCACHE", "PARALLEL",   "NOPARALLEL", "LOGGING",   "NOLOGGING",
        "ON",    "FAST",    "COMPLETE", "FORCE",  "TABLESPACE", "STORAGE",    "PCTFREE",   "PCTUSED",
        "INITRANS", "MAXTRANS", "COMPILE", "CONSIDER"};
    return words.count(u) > 0;
}

// [first, end) of the expression starting at c.k; leaves c.k at end.
std::pair<int, int> Expression(Cursor& c)
{
    // Stepping over whole groups means a listed word inside parentheses does not end the
    // expression.
    const size_t from = c.k;
    while (!c.End() && !EndsExpression(c.U(c.k)))
        c.k = c.Step(c.k);
    // With nothing before the ending word the range is {0, 0}, which callers see as empty.
    // Otherwise the end is one past the last significant token, so trailing blanks stay out of the
    // range.
    if (c.k == from)
        return {0, 0};
    return {c.s[from], c.s[c.k - 1] + 1};
}

// USING [DEFAULT] {MASTER | LOCAL} ROLLBACK SEGMENT [name], repeated; c.k
// after USING. False when this is no rollback-segment clause.
bool RollbackSegments(Cursor& c, Json& d)
{
    bool any = false;
    while (c.U(c.k) == "DEFAULT" || c.U(c.k) == "MASTER" || c.U(c.k) == "LOCAL" || c.U(c.k) == "ROLLBACK") {
        // DEFAULT stands in place of a segment name, so it is remembered here and no name is
        // looked for after SEGMENT.
        const bool deflt = c.U(c.k) == "DEFAULT";
        if (deflt)
            ++c.k;
        const std::string which = c.U(c.k) == "MASTER" || c.U(c.k) == "LOCAL" ? c.U(c.k++) : std::string();
        // Returns what has been found so far, so a stray word after one complete clause still
        // counts as success. When the first word is none of the four, c.k has not moved, and
        // RefreshClause relies on that to try CONSTRAINTS next.
        if (c.U(c.k) != "ROLLBACK" || c.U(c.k + 1) != "SEGMENT")
            return any;
        c.k += 2;
        any = true;
        if (!deflt && !c.End() && IsNameTok(c.t[c.s[c.k]]) && !EndsExpression(c.U(c.k)) && c.U(c.k) != "MASTER" &&
            c.U(c.k) != "LOCAL" && c.U(c.k) != "DEFAULT") {
            // A name without MASTER or LOCAL counts as the master's. In `MASTER ROLLBACK SEGMENT
            // r1 LOCAL ROLLBACK SEGMENT r2`, r1 is recorded while r2 is stepped over.
            if (which != "LOCAL")
                d.Str("master_rbs", NameOf(c.t[c.s[c.k]]));
            ++c.k;
        }
    }
    return any;
}

// The refresh clause after REFRESH; c.k after REFRESH.
void RefreshClause(Cursor& c, Json& d)
{
    // Options may come in any order. The first word that is not a refresh option ends the loop
    // with c.k still on it, so the caller's own loop can take it as the next clause.
    while (!c.End()) {
        const std::string u = c.U(c.k);
        if (u == "FAST" || u == "COMPLETE" || u == "FORCE") {
            d.Str("method", u);
            ++c.k;
        } else if (u == "ON" && (c.U(c.k + 1) == "DEMAND" || c.U(c.k + 1) == "COMMIT")) {
            d.Str("mode", c.U(c.k + 1));
            c.k += 2;
        } else if (u == "START" && c.U(c.k + 1) == "WITH") {
            c.k += 2;
            auto [b, e] = Expression(c);
            if (e > b)
                d.Str("start_with", TranslateExpression(Slice(c.t, b, e)));
        } else if (u == "NEXT") {
            // NEXT is kept as the user's own text, unlike START WITH, which is translated at once.
            // Both share Expression, so `START WITH SYSDATE NEXT SYSDATE + 1` splits at the word
            // NEXT.
            ++c.k;
            auto [b, e] = Expression(c);
            d.Raw("next", JsonString(Trimmed(Text(c.t, b, e))));
        } else if (u == "WITH" && c.U(c.k + 1) == "PRIMARY" && c.U(c.k + 2) == "KEY") {
            d.Str("with", "PRIMARY KEY");
            c.k += 3;
        } else if (u == "WITH" && c.U(c.k + 1) == "ROWID") {
            d.Str("with", "ROWID");
            c.k += 2;
        } else if (u == "USING" && c.U(c.k + 1) != "INDEX" && c.U(c.k + 1) != "NO") {
            // USING INDEX and USING NO INDEX are excluded by the condition above, because they
            // belong to CreateMView and must reach its loop with USING unread.
            ++c.k;
            if (!RollbackSegments(c, d)) {
                // USING ENFORCED | TRUSTED CONSTRAINTS
                if (c.U(c.k + 1) == "CONSTRAINTS")
                    c.k += 2;
                else
                    return;
            }
        } else if (u == "MASTER" || u == "LOCAL" || u == "DEFAULT") {
            if (!RollbackSegments(c, d))
                return;
        } else {
            return;
        }
    }
}

// The argument that hands segment clauses (TABLESPACE, STORAGE, PCTFREE,
// CACHE, PARALLEL, LOGGING...) to the server: what a table would keep of them.
std::string StorageArg(const Toks& props)
{
    if (props.empty())
        return "NULL";
    // TableStorageClauses works on a table statement, so the properties are appended to a made-up
    // one: `TABLESPACE users` is read as `CREATE TABLE "X" ("C" INT) TABLESPACE users`. This keeps
    // the reading of segment clauses in one place for tables and views.
    Toks statement = Tokenize("CREATE TABLE \"X\" (\"C\" INT) ");
    statement.insert(statement.end(), props.begin(), props.end());
    std::string marker;
    Translation unused;
    TableStorageClauses(statement, marker, unused);
    // The payload lies between the first colon and the last comment end of the marker. A marker
    // that is empty or lacks either one yields NULL, the same argument as for no properties at
    // all.
    const size_t b = marker.find(':');
    const size_t e = marker.rfind("*/");
    if (marker.empty() || b == std::string::npos || e == std::string::npos || e <= b)
        return "NULL";
    // The payload is hex of UTF-8 JSON and is decoded on the server. The keys 'name' and 'owner'
    // are removed because they would describe the made-up table, not the view or log.
    return "convert_from(decode('" + marker.substr(b + 1, e - b - 1) + "', 'hex'), 'UTF8')::jsonb - 'name' - 'owner'";
}

// Takes the clause at c.k as a segment clause.
void TakeProperty(Cursor& c, Toks& props)
{
    // Takes one step, not a whole clause: `STORAGE (INITIAL 1M)` arrives in two calls, first the
    // word and then the whole group. The added space keeps tokens apart when a clause that stood
    // between them was consumed elsewhere.
    const size_t next = c.Step(c.k);
    const int end = next < c.s.size() ? c.s[next] : static_cast<int>(c.t.size());
    Add(props, Slice(c.t, c.s[c.k], end));
    props.push_back(Space());
    c.k = next;
}

// A query Oracle cannot refresh fast: more than one table, a grouping, a set
// operation, DISTINCT, a subquery or a hierarchical query.
bool ComplexQuery(const Toks& t, int b, int e)
{
    // The first pass looks for telling words at any depth and counts SELECTs, where a second one
    // means a subquery. Quoted identifiers are skipped, so a column named "COUNT" in quotes does
    // not matter.
    int selects = 0, depth = 0;
    bool from = false;
    for (int i = b; i < e; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        if (t[i].k != K::Ident)
            continue;
        const std::string u = Upper(t[i].text);
        if (u == "SELECT")
            ++selects;
        if (u == "GROUP" || u == "DISTINCT" || u == "UNIQUE" || u == "UNION" || u == "INTERSECT" || u == "MINUS" ||
            u == "CONNECT" || u == "JOIN" || u == "COUNT" || u == "SUM" || u == "AVG" || u == "MIN" || u == "MAX")
            return true;
        if (depth == 0 && u == "FROM")
            from = true;
        else if (depth == 0 && (u == "WHERE" || u == "ORDER" || u == "HAVING"))
            from = false;
    }
    if (selects > 1)
        return true;
    // a comma in the FROM list at the top level
    depth = 0;
    from = false;
    // Commas matter just between a top-level FROM and the WHERE or ORDER after it. `SELECT a, b
    // FROM t` passes, `SELECT a FROM t, u` is complex, and the comma in `ORDER BY a, b` is ignored
    // because ORDER ended the list.
    for (int i = b; i < e; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (depth == 0 && Is(t, i, "FROM"))
            from = true;
        else if (depth == 0 && (Is(t, i, "WHERE") || Is(t, i, "ORDER")))
            from = false;
        else if (depth == 0 && from && t[i].k == K::Comma)
            return true;
    }
    return false;
}

// The clauses CREATE and ALTER share: REFRESH ..., NEVER REFRESH, USING ...
// ROLLBACK SEGMENT, ENABLE | DISABLE QUERY REWRITE. False when c.k is at
// none of them; `bad` when a USING clause is not understood.
bool RefreshOrRewrite(Cursor& c, Json& d, bool& bad)
{
    // The return value says whether a clause was consumed, not whether it was valid. Callers have
    // to test `bad` as well, since a USING that fails still returns true here.
    const std::string u = c.U(c.k);
    if (u == "REFRESH") {
        ++c.k;
        RefreshClause(c, d);
    } else if (u == "NEVER" && c.U(c.k + 1) == "REFRESH") {
        // Both keys are set, so neither a method nor a mode given earlier in the statement remains
        // in force beside NEVER.
        d.Str("method", "NEVER");
        d.Str("mode", "NEVER");
        c.k += 2;
    } else if (u == "USING") {
        ++c.k;
        bad = !RollbackSegments(c, d);
    } else if ((u == "ENABLE" || u == "DISABLE") && c.U(c.k + 1) == "QUERY" && c.U(c.k + 2) == "REWRITE") {
        d.Raw("rewrite", u == "ENABLE" ? "true" : "false");
        c.k += 3;
    } else {
        return false;
    }
    return true;
}

// Handles CREATE from the view's name onward. The clause loop stops at the first AS outside
// parentheses, and everything after that word is the query.
bool CreateMView(Cursor& c, SessionState& session, Translation& tr, int pos)
{
    std::string owner, name;
    Words w{c.t, c.s};
    c.k = w.Qualified(c.k, owner, name);
    Json d;
    Toks props;
    bool bad = false;
    while (!c.End() && c.U(c.k) != "AS") {
        const std::string u = c.U(c.k);
        if (u == "BUILD" && (c.U(c.k + 1) == "IMMEDIATE" || c.U(c.k + 1) == "DEFERRED")) {
            d.Str("build", c.U(c.k + 1));
            c.k += 2;
        } else if (u == "USING" && c.U(c.k + 1) == "NO" && c.U(c.k + 2) == "INDEX") {
            // Both USING ... INDEX forms are tested before RefreshOrRewrite, which would take
            // USING for a rollback segment clause and report it as bad.
            d.Raw("use_no_index", "true");
            c.k += 3;
        } else if (u == "USING" && c.U(c.k + 1) == "INDEX") {
            // The index of the container is the server's own.
            c.k += 2;
            // Skips the index's own attributes up to a word that opens another view clause. In
            // `USING INDEX TABLESPACE ix REFRESH FAST` the tablespace is therefore not collected
            // as a property of the view.
            while (!c.End() && c.U(c.k) != "REFRESH" && c.U(c.k) != "NEVER" && c.U(c.k) != "FOR" &&
                   c.U(c.k) != "ENABLE" && c.U(c.k) != "DISABLE" && c.U(c.k) != "AS" && c.U(c.k) != "BUILD" &&
                   c.U(c.k) != "USING")
                c.k = c.Step(c.k);
        } else if (u == "FOR" && c.U(c.k + 1) == "UPDATE") {
            d.Raw("updatable", "true");
            c.k += 2;
        } else if (!RefreshOrRewrite(c, d, bad)) {
            TakeProperty(c, props);
        }
        if (bad)
            return false;
    }
    // A statement without AS, or with nothing after it, is not handled here.
    if (c.End() || c.k + 1 >= c.s.size())
        return false;
    const int qb = c.s[c.k + 1];
    const int qe = static_cast<int>(c.t.size());
    const std::string query = Trimmed(Text(c.t, qb, qe));
    // The query is translated as a statement of its own, so that its bind variables show up
    // separately. The server function receives the user's text and the translated text side by
    // side.
    Translation inner = Translate(query, session);
    if (!inner.binds.empty()) {
        // A query with binds still counts as handled: the statement becomes a call that reports
        // error 1027, and the true result keeps the caller from treating it as some other
        // statement.
        Call(tr, StatementType::Create,
             "SELECT \"SYS\".ora_error(1027, 'bind variables not allowed for data definition operations')", pos);
        return true;
    }
    d.Raw("complex", ComplexQuery(c.t, qb, qe) ? "true" : "false");
    Call(tr, StatementType::Create,
         "SELECT \"SYS\".ora_create_mview(" + Lit(owner) + ", " + SqlLiteral(name) + ", " + SqlLiteral(d.Text()) +
             "::jsonb, " + SqlLiteral(query) + ", " + SqlLiteral(inner.text) + ", " + StorageArg(props) + ")",
         pos);
    return true;
}

// Accepts the clauses shared with CREATE; other words, apart from COMPILE and CONSIDER FRESH,
// become segment properties. Those two add nothing to the JSON, so `ALTER ... COMPILE` still makes
// the call, with no options set.
bool AlterMView(Cursor& c, Translation& tr, int pos)
{
    std::string owner, name;
    Words w{c.t, c.s};
    c.k = w.Qualified(c.k, owner, name);
    Json d;
    Toks props;
    bool bad = false;
    while (!c.End()) {
        const std::string u = c.U(c.k);
        if (RefreshOrRewrite(c, d, bad)) {
            if (bad)
                return false;
        } else if (u == "COMPILE") {
            ++c.k;
        } else if (u == "CONSIDER" && c.U(c.k + 1) == "FRESH") {
            c.k += 2;
        } else {
            TakeProperty(c, props);
        }
    }
    Call(tr, StatementType::Alter,
         "SELECT \"SYS\".ora_alter_mview(" + Lit(owner) + ", " + SqlLiteral(name) + ", " + SqlLiteral(d.Text()) +
             "::jsonb, " + StorageArg(props) + ")",
         pos);
    return true;
}

// WITH / ADD: ROWID, PRIMARY KEY, OBJECT ID, SEQUENCE and (columns), with or
// without commas between them.
void LogOptions(Cursor& c, Json& d)
{
    // Gathers names from each parenthesised list into one JSON array body, so `ROWID (a), SEQUENCE
    // (b, c)` sets two flags and yields three columns. The first token that is no option ends the
    // loop and stays for MViewLog to read.
    std::string columns;
    while (!c.End()) {
        const std::string u = c.U(c.k);
        if (c.t[c.s[c.k]].k == K::Comma) {
            ++c.k;
        } else if (u == "ROWID" || u == "SEQUENCE") {
            d.Raw(u == "ROWID" ? "rowid" : "sequence", "true");
            ++c.k;
        } else if (u == "PRIMARY" && c.U(c.k + 1) == "KEY") {
            d.Raw("primary_key", "true");
            c.k += 2;
        } else if (u == "OBJECT" && c.U(c.k + 1) == "ID") {
            d.Raw("object_id", "true");
            c.k += 2;
        } else if (c.t[c.s[c.k]].k == K::LParen) {
            const int close = Match(c.t, c.s[c.k]);
            for (auto [b, e] : SplitCommas(c.t, c.s[c.k] + 1, close)) {
                // Searching from b - 1 finds the first significant token at or after b, which
                // skips leading blanks. If that lies at or beyond e, the entry is empty and adds
                // no column.
                const int name = NextSig(c.t, b - 1);
                if (name < e)
                    columns += (columns.empty() ? "" : ",") + JsonString(NameOf(c.t[name]));
            }
            c.k = c.Step(c.k);
        } else {
            break;
        }
    }
    if (!columns.empty())
        d.Raw("columns", "[" + columns + "]");
}

// Serves both CREATE and ALTER of a log: they differ in the word that introduces the options, WITH
// or ADD, and in the function called. The name read here is that of the master table, since a log
// has none of its own.
bool MViewLog(Cursor& c, bool create, Translation& tr, int pos)
{
    std::string owner, master;
    Words w{c.t, c.s};
    c.k = w.Qualified(c.k, owner, master);
    Json d;
    Toks props;
    while (!c.End()) {
        const std::string u = c.U(c.k);
        if ((create && u == "WITH") || (!create && u == "ADD")) {
            ++c.k;
            LogOptions(c, d);
        } else if ((u == "INCLUDING" || u == "EXCLUDING") && c.U(c.k + 1) == "NEW" && c.U(c.k + 2) == "VALUES") {
            d.Raw("new_values", u == "INCLUDING" ? "true" : "false");
            c.k += 3;
        } else if (u == "PURGE") {
            // The log is never read, so when it is emptied does not matter.
            while (!c.End() && c.U(c.k) != "INCLUDING" && c.U(c.k) != "EXCLUDING")
                c.k = c.Step(c.k);
        } else {
            TakeProperty(c, props);
        }
    }
    Call(tr, create ? StatementType::Create : StatementType::Alter,
         std::string("SELECT \"SYS\".") + (create ? "ora_create_mview_log(" : "ora_alter_mview_log(") + Lit(owner) +
             ", " + SqlLiteral(master) + ", " + SqlLiteral(d.Text()) + "::jsonb, " + StorageArg(props) + ")",
         pos);
    return true;
}

}  // namespace

bool MViewStatement(const Toks& t, const std::vector<int>& s, SessionState& session, Translation& tr)
{
    Cursor c{t, s};
    // An empty statement gives "" here and is turned away, which is what makes reading s[0]
    // further down valid.
    const std::string verb = c.U(0);
    if (verb != "CREATE" && verb != "ALTER" && verb != "DROP")
        return false;
    size_t k = 1;
    if (c.U(1) == "MATERIALIZED" && c.U(2) == "VIEW")
        k = 3;
    else if (c.U(1) == "SNAPSHOT")
        k = 2;
    else
        return false;
    const int pos = t[s[0]].pos;
    // Both words are needed: a view may itself be called LOG, and then the word after it is not
    // ON.
    const bool log = c.U(k) == "LOG" && c.U(k + 1) == "ON";
    if (log) {
        c.k = k + 2;
        if (c.End())
            return false;
        if (verb == "DROP") {
            std::string owner, master;
            Words w{t, s};
            // DROP takes nothing after the name, so any leftover token means the statement is not
            // handled.
            if (w.Qualified(c.k, owner, master) != s.size())
                return false;
            Call(tr, StatementType::Drop,
                 "SELECT \"SYS\".ora_drop_mview_log(" + Lit(owner) + ", " + SqlLiteral(master) + ")", pos);
            return true;
        }
        return MViewLog(c, verb == "CREATE", tr, pos);
    }
    c.k = k;
    if (c.End())
        return false;
    if (verb == "DROP") {
        std::string owner, name;
        Words w{t, s};
        size_t after = w.Qualified(k, owner, name);
        bool preserve = false;
        if (c.U(after) == "PRESERVE" && c.U(after + 1) == "TABLE") {
            preserve = true;
            after += 2;
        }
        // The optional PRESERVE TABLE has been counted by now, so this too demands that the whole
        // statement was read.
        if (after != s.size())
            return false;
        Call(tr, StatementType::Drop,
             "SELECT \"SYS\".ora_drop_mview(" + Lit(owner) + ", " + SqlLiteral(name) + ", " +
                 (preserve ? "true" : "false") + ")",
             pos);
        return true;
    }
    if (verb == "CREATE")
        return CreateMView(c, session, tr, pos);
    return AlterMView(c, tr, pos);
}

}  // namespace sandbox
