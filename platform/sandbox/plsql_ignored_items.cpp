// Declarations Oracle's compiler ignores ("PL/SQL: Item ignored") or lists
// an error against while it goes on: the rest of the unit is still
// analysed, so the errors of its other statements (those the server's check
// finds among them) are listed beside the declaration's, as Oracle lists
// every error of a unit. A later use of an ignored variable is PLS-00320.
#include <algorithm>
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

void BodyTranslator::IgnoreItem(int stmt, int at, int number, const std::string& text)
{
    // Oracle analyses only a unit that parsed.
    if (SyntaxFailed())
        throw Abort{};
    Note(stmt, 0, "PL/SQL: Item ignored");
    Note(at, number, text);
    throw ItemIgnored{};
}

bool BodyTranslator::CheckStringLength(const std::vector<int>& ts)
{
    static const std::set<std::string> strings = {"VARCHAR2", "VARCHAR", "CHAR", "NCHAR", "NVARCHAR2", "STRING",
                                                  "CHARACTER"};
    if (ts.size() < 4 || t_[ts[0]].k != K::Ident || !strings.count(Upper(t_[ts[0]].text)) ||
        t_[ts[1]].k != K::LParen || t_[ts[2]].k != K::Number)
        return false;
    const std::string& n = t_[ts[2]].text;
    if (n.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Compared as digits: a length of any size is out of range past five.
    const std::string digits = n.substr(std::min(n.find_first_not_of('0'), n.size()));
    if (!digits.empty() && (digits.size() < 5 || (digits.size() == 5 && digits <= "32767")))
        return false;
    if (SyntaxFailed())
        return false;
    Note(ts[0], 215, "PLS-00215: String length constraints must be in range (1 .. 32767)");
    return true;
}

std::set<std::string> BodyTranslator::SectionRoutineNames(int at) const
{
    std::set<std::string> names;
    for (const auto& [name, start] : SectionRoutineStarts(at))
        names.insert(name);
    return names;
}

std::map<std::string, int> BodyTranslator::SectionRoutineStarts(int at) const
{
    std::map<std::string, int> starts;
    const int n = static_cast<int>(t_.size());
    for (int k = at; k < n && !W(k, "BEGIN") && !W(k, "END");) {
        if (W(k, "PROCEDURE") || W(k, "FUNCTION")) {
            int m = Next(k);
            if (m < n && (t_[m].k == K::Ident || t_[m].k == K::QIdent))
                starts.emplace(NameOf(t_[m]), k);
            while (m < n && !W(m, "IS") && !W(m, "AS") && t_[m].k != K::Semi)
                m = t_[m].k == K::LParen ? Next(Match(t_, m)) : Next(m);
            int end = m < n && t_[m].k != K::Semi ? RoutineEnd(m) : m;
            while (end < n && t_[end].k != K::Semi)
                end = Next(end);
            k = Next(end);
            continue;
        }
        while (k < n && t_[k].k != K::Semi)
            k = t_[k].k == K::LParen ? Next(Match(t_, k)) : Next(k);
        k = Next(k);
    }
    return starts;
}

void BodyTranslator::CheckDeclaredLater(int stmt, int b, int e)
{
    const int n = static_cast<int>(t_.size());
    for (int k = b; k < e && k < n; k = Next(k)) {
        if (t_[k].k != K::Ident && t_[k].k != K::QIdent)
            continue;
        int p = PrevSig(t_, k), nx = NextSig(t_, k);
        if ((p >= 0 && (t_[p].k == K::Dot || (t_[p].k == K::Op && t_[p].text == "%"))) ||
            (nx < n && ((t_[nx].k == K::Op && t_[nx].text == "=>") || t_[nx].k == K::Dot)))
            continue;
        const std::string name = NameOf(t_[k]);
        if (FindVar(name))
            continue;
        bool later = false;
        if (!LocalRoutine(name)) {
            for (const Scope& sc : scopes_)
                later = later || sc.section_routines.count(name);
        } else if (later_members_.count(name)) {
            // The body's members are all known to its scope; a private one
            // whose declaration is still ahead is not, unless a routine of
            // the member itself has that name.
            later = true;
            for (size_t s = package_scope_ + 1; s < scopes_.size(); ++s)
                later = later && !scopes_[s].routines.count(name);
        }
        if (later)
            Semantic(stmt, k, 313, "'" + name + "' not declared in this scope");
    }
}

void BodyTranslator::CheckIgnoredTarget(int stmt, int b, int e, bool sql)
{
    // Only a target is surely the variable: elsewhere in SQL a column of
    // the name would come first.
    std::vector<int> ts = SigIndexes(t_, b, e);
    if (ts.empty() || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent))
        return;
    const std::string name = NameOf(t_[ts[0]]);
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if (it->ignored.count(name)) {
            if (!sql)
                Semantic(stmt, ts[0], 320, "the declaration of the type of this expression is incomplete or malformed");
            if (SyntaxFailed()) {
                Ignored ignored;
                ignored.statement = stmt;
                throw ignored;
            }
            Note(stmt, 0, "PL/SQL: SQL Statement ignored");
            Note(ts[0], 320, "PLS-00320: the declaration of the type of this expression is incomplete or malformed");
            Ignored ignored;
            ignored.statement = stmt;
            throw ignored;
        }
        if (it->vars.count(name))
            return;
    }
}

}  // namespace sandbox::plsql
