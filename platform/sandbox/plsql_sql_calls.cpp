// A bare name inside the SQL of PL/SQL (`SELECT f INTO v FROM dual`,
// `WHERE n = f`, `VALUES (f)`): Oracle takes a column of that name first,
// then a function of the schema without arguments. The server knows only
// columns there, so such a call gets its parentheses here: when the name is
// a stored function of the unit's schema that takes no arguments, stands
// where an expression does, and no table the statement names has a column
// of that name (nor does the statement name one itself, as an alias).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sandbox/plsql_sql_calls.h"

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// Words after which an expression starts.
bool OpensExpression(const Toks& t, int p)
{
    static const std::set<std::string> words = {
        "SELECT", "DISTINCT", "UNIQUE", "ALL",   "WHERE", "AND",    "OR",     "NOT",  "THEN",  "ELSE",
        "WHEN",   "CASE",     "BY",     "HAVING", "ON",   "VALUES", "RETURNING", "RETURN", "IN", "BETWEEN",
        "LIKE",   "PRIOR",    "WITH",   "ANY",    "SOME", "EXISTS"};
    const Tok& k = t[p];
    if (k.k == K::Op || k.k == K::LParen || k.k == K::Comma)
        return true;
    return k.k == K::Ident && words.count(Upper(k.text)) > 0;
}

// The clause a token at depth 0 of its parentheses belongs to: the nearest
// clause word before it, or the token before the parenthesis it stands in.
int ClauseOf(const Toks& t, int from, int stop)
{
    static const std::set<std::string> clauses = {"SELECT", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "SET",
                                                  "VALUES", "INTO",  "UPDATE", "JOIN",  "ON",     "USING", "RETURNING",
                                                  "CONNECT", "START", "TABLE"};
    int depth = 0;
    for (int p = PrevSig(t, from); p >= stop; p = PrevSig(t, p)) {
        if (t[p].k == K::RParen) {
            ++depth;
        } else if (t[p].k == K::LParen) {
            if (depth == 0)
                return p;
            --depth;
        } else if (depth == 0 && t[p].k == K::Ident && clauses.count(Upper(t[p].text))) {
            return p;
        }
    }
    return -1;
}

// A stored function without parameters: a schema's function keeps the
// specification of its own name alone.
bool StandaloneFunction(const PackageSpec& s, const std::string& name)
{
    return s.functions.size() == 1 && s.functions.count(name) && s.variables.empty() && s.types.empty() &&
           s.cursors.empty() && s.methods.empty() && s.attributes.empty() && s.out_functions.count(name) == 0;
}

// `TABLE(name)`: the whole operand of a collection expression is one name.
bool TableOperand(const Toks& t, int i)
{
    int p = PrevSig(t, i), n = NextSig(t, i);
    return p > 0 && t[p].k == K::LParen && Is(t, PrevSig(t, p), "TABLE") && n < static_cast<int>(t.size()) &&
           t[n].k == K::RParen;
}

// A table or view named in [sb, se) has a column `name`.
bool NamedTableHasColumn(const Toks& t, const std::string& name, int i, int sb, int se, const SessionState& session)
{
    std::set<std::string> asked;
    for (int k = sb; k < se; ++k) {
        if ((t[k].k != K::Ident && t[k].k != K::QIdent) || k == i)
            continue;
        int q = PrevSig(t, k);
        if (q >= sb && t[q].k == K::Dot)
            continue;
        std::string table = QuotedName(NameOf(t[k]));
        int dot = NextSig(t, k);
        int member = dot < se ? NextSig(t, dot) : se;
        if (dot < se && t[dot].k == K::Dot && member < se && (t[member].k == K::Ident || t[member].k == K::QIdent))
            table += "." + QuotedName(NameOf(t[member]));
        if (!asked.insert(table).second)
            continue;
        for (const std::string& column : session.table_columns(table))
            if (column == name)
                return true;
    }
    return false;
}

}  // namespace

bool BodyTranslator::StoredFunctionNamed(const std::string& name) const
{
    const PackageSpec* spec = SpecOf(ctx_.owner, name);
    return spec && StandaloneFunction(*spec, name);
}

bool BodyTranslator::BareSqlFunctionCall(int i, int b, int e) const
{
    if (!BareFunctionCall(i, b, e))
        return false;
    const std::string name = NameOf(t_[i]);
    int n = NextSig(t_, i);
    if (n < static_cast<int>(t_.size()) && t_[n].k == K::Dot)
        return false;
    int p = PrevSig(t_, i);
    if (p < 0 || !OpensExpression(t_, p))
        return false;
    auto [sb, se] = SqlStatementBounds(i);
    // TABLE(f): the collection a function without arguments returns, unless
    // f is a column of a table before it.
    if (TableOperand(t_, i)) {
        const PackageSpec* spec = SpecOf(ctx_.owner, name);
        return spec && StandaloneFunction(*spec, name) && !(session_.table_columns && NamedTableHas(i, sb, se));
    }
    // Out through the parentheses of calls and groupings to the clause.
    bool in_values = false;
    int clause = ClauseOf(t_, i, sb);
    while (clause >= 0 && t_[clause].k == K::LParen) {
        int q = PrevSig(t_, clause);
        if (q >= sb && Is(t_, q, "VALUES")) {
            in_values = true;
            break;
        }
        // INSERT INTO t (a, b): a column list.
        if (q >= sb && (t_[q].k == K::Ident || t_[q].k == K::QIdent) && Is(t_, PrevSig(t_, q), "INTO"))
            return false;
        clause = ClauseOf(t_, clause, sb);
    }
    if (clause >= 0 && (Is(t_, clause, "FROM") || Is(t_, clause, "INTO") || Is(t_, clause, "UPDATE") ||
                        Is(t_, clause, "JOIN") || Is(t_, clause, "USING") || Is(t_, clause, "TABLE")))
        return false;
    if (clause >= 0 && Is(t_, clause, "SET") && (p == clause || t_[p].k == K::Comma))
        return false;  // UPDATE ... SET col = ...: the column set
    const PackageSpec* spec = SpecOf(ctx_.owner, name);
    if (!spec || !StandaloneFunction(*spec, name))
        return false;
    // The statement names it itself (an alias of a column or a subquery's).
    for (int k = sb; k < se; ++k) {
        if (k == i || (t_[k].k != K::Ident && t_[k].k != K::QIdent) || NameOf(t_[k]) != name)
            continue;
        int q = PrevSig(t_, k);
        if (q >= sb && (Is(t_, q, "AS") || t_[q].k == K::RParen || t_[q].k == K::String || t_[q].k == K::Number ||
                        ((t_[q].k == K::Ident || t_[q].k == K::QIdent) && !OpensExpression(t_, q))))
            return false;
    }
    // The values of INSERT see no table's columns.
    if (in_values)
        return true;
    // A column of a table the statement names wins. Without a way to ask,
    // the name stays a column, as it was.
    return session_.table_columns && !NamedTableHas(i, sb, se);
}

std::pair<int, int> BodyTranslator::SqlStatementBounds(int i) const
{
    int sb = i, se = i;
    while (sb > 0 && t_[sb - 1].k != K::Semi)
        --sb;
    while (se < static_cast<int>(t_.size()) && t_[se].k != K::Semi)
        ++se;
    return {sb, se};
}

bool BodyTranslator::NamedTableHas(int i, int sb, int se) const
{
    return NamedTableHasColumn(t_, NameOf(t_[i]), i, sb, se, session_);
}

bool BodyTranslator::ColumnHidesPackageVar(int i) const
{
    if (!session_.table_columns)
        return false;
    int p = PrevSig(t_, i), n = NextSig(t_, i);
    if ((p >= 0 && t_[p].k == K::Dot) || (n < static_cast<int>(t_.size()) && (t_[n].k == K::Dot || t_[n].k == K::LParen)))
        return false;
    auto [sb, se] = SqlStatementBounds(i);
    // The values of INSERT and the targets of INTO see no table's columns.
    int clause = ClauseOf(t_, i, sb);
    while (clause >= 0 && t_[clause].k == K::LParen) {
        int q = PrevSig(t_, clause);
        if (q >= sb && Is(t_, q, "VALUES"))
            return false;
        // INSERT INTO t (a, b): a column list.
        if (q >= sb && (t_[q].k == K::Ident || t_[q].k == K::QIdent) && Is(t_, PrevSig(t_, q), "INTO"))
            return true;
        clause = ClauseOf(t_, clause, sb);
    }
    if (clause >= 0 && (Is(t_, clause, "INTO") || Is(t_, clause, "VALUES")))
        return false;
    return NamedTableHas(i, sb, se);
}

bool BodyTranslator::PackageVariableInSql(const std::string& package, const std::string& name) const
{
    const PackageSpec* spec = SpecOf(ctx_.owner, package);
    if (!spec || !spec->variables.count(name))
        return false;
    return !session_.table_columns || session_.table_columns(QuotedName(package)).empty();
}

// SELECT obj INTO v where v is of an object type: the server would spread
// the one object over v's attributes, as if the query listed them; Oracle
// assigns the object. [select, into) holds the query's select list.
bool BodyTranslator::ObjectInto(int select, int into, int tb, int te) const
{
    std::vector<int> ts = SigIndexes(t_, tb, te);
    if (ts.size() != 1 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent) || !session_.table_columns)
        return false;
    const Scope* sc = FindVar(NameOf(t_[ts[0]]));
    if (!sc)
        return false;
    const std::string& type = sc->vars.at(NameOf(t_[ts[0]]));
    if (type.empty() || type[0] != '"' || type.find('%') != std::string::npos)
        return false;
    int from = NextSig(t_, select);
    if (Is(t_, from, "DISTINCT") || Is(t_, from, "UNIQUE") || Is(t_, from, "ALL"))
        from = NextSig(t_, from);
    auto items = SplitCommas(t_, from, into);
    if (items.size() != 1)
        return false;
    std::vector<int> is = SigIndexes(t_, items[0].first, items[0].second);
    if (is.empty() || (t_[is.back()].k == K::Op && t_[is.back()].text == "*"))
        return false;
    return !session_.table_columns(type).empty();
}

bool BodyTranslator::SchemaCollection(const std::string& var) const
{
    const Scope* sc = FindVar(var);
    if (!sc || !session_.table_columns)
        return false;
    const std::string& type = sc->vars.at(var);
    // A named type of the user's ("T" or "O"."T"): an object type has
    // attributes, a collection type none.
    if (type.empty() || type[0] != '"' || type.find('%') != std::string::npos)
        return false;
    return session_.table_columns(type).empty();
}

void CallBareNames(Toks& t, const std::set<std::string>& names)
{
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if ((t[i].k != K::Ident && t[i].k != K::QIdent) || !names.count(NameOf(t[i])))
            continue;
        int p = PrevSig(t, i), n = NextSig(t, i);
        if (p < 0 || t[p].k == K::Dot || !OpensExpression(t, p))
            continue;
        if (n < static_cast<int>(t.size()) && (t[n].k == K::LParen || t[n].k == K::Dot))
            continue;
        // The heading stays the name as written (SELECT f FROM dual: F).
        t.insert(t.begin() + i + 1,
                 {Tok{K::LParen, "(", t[i].pos, kNoHeading}, Tok{K::RParen, ")", t[i].pos, kNoHeading}});
        i += 2;
    }
}

void CallTableFunctionNames(Toks& t, SessionState& session)
{
    if (session.user.empty())
        return;
    std::unique_ptr<SpecSession> specs;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        // (A quoted name is a PL/SQL variable the unit's SQL names there.)
        if (t[i].k != K::Ident || !TableOperand(t, i))
            continue;
        const std::string name = NameOf(t[i]);
        if (!specs)
            specs = std::make_unique<SpecSession>(session);
        const PackageSpec* spec = SpecOf(Upper(session.user), name);
        if (!spec || !StandaloneFunction(*spec, name) ||
            (session.table_columns && NamedTableHasColumn(t, name, i, 0, static_cast<int>(t.size()), session)))
            continue;
        t.insert(t.begin() + i + 1, {Tok{K::LParen, "(", t[i].pos}, Tok{K::RParen, ")", t[i].pos}});
        i += 2;
    }
}

bool PackageVariableOfError(const std::string& message, const std::string& sql, SessionState& session,
                            std::string& member)
{
    // ORA-00904: "PKG": invalid identifier, for pkg.variable
    const std::string head = "ORA-00904: \"";
    size_t end = message.rfind("\": invalid identifier");
    if (message.compare(0, head.size(), head) != 0 || end == std::string::npos || end <= head.size() ||
        session.user.empty())
        return false;
    const std::string name = message.substr(head.size(), end - head.size());
    SpecSession specs(session);
    const PackageSpec* spec = SpecOf(Upper(session.user), name);
    if (!spec)
        return false;
    const Toks t = Tokenize(sql);
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        int dot = NextSig(t, i), m = dot < static_cast<int>(t.size()) ? NextSig(t, dot) : dot;
        if (!IsNameTok(t[i]) || NameOf(t[i]) != name || dot >= static_cast<int>(t.size()) || t[dot].k != K::Dot ||
            m >= static_cast<int>(t.size()) || !IsNameTok(t[m]))
            continue;
        member = NameOf(t[m]);
        if (spec->variables.count(member))
            return true;
    }
    return false;
}

bool BareFunctionOfError(const std::string& message, SessionState& session, std::string& name)
{
    // ORA-00904: "NAME": invalid identifier
    const std::string head = "ORA-00904: \"";
    size_t end = message.rfind("\": invalid identifier");
    if (message.compare(0, head.size(), head) != 0 || end == std::string::npos || end <= head.size())
        return false;
    name = message.substr(head.size(), end - head.size());
    if (name.find_first_of(".\"") != std::string::npos || session.bare_calls.count(name) || session.user.empty())
        return false;
    SpecSession specs(session);
    const PackageSpec* spec = SpecOf(Upper(session.user), name);
    return spec && StandaloneFunction(*spec, name);
}

}  // namespace sandbox::plsql
