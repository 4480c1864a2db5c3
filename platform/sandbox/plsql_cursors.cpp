// Cursors that lock the rows they read (SELECT ... FOR UPDATE): the end of
// their transaction ends them, where other cursors are held open.
#include <cctype>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::LocksRows(int b, int e) const
{
    for (int k = b; k < e; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "FOR") && W(Next(k), "UPDATE"))
            return true;
    }
    return false;
}

std::string BodyTranslator::LockingLoop(int from, int e)
{
    bool locking = false;
    if (from < e && t_[from].k == K::LParen) {
        locking = LocksRows(Next(from), Match(t_, from));
    } else if (from < e && (t_[from].k == K::Ident || t_[from].k == K::QIdent)) {
        std::string name = NameOf(t_[from]);
        for (auto it = scopes_.rbegin(); it != scopes_.rend() && !locking; ++it)
            locking = it->locking.count(name) > 0;
        const std::string* package_cursor = locking ? nullptr : PackageCursor(name);
        locking = locking || (package_cursor && LocksRows(*package_cursor));
    }
    if (!locking)
        return "";
    std::string flag = QuotedName("LOCKED$" + std::to_string(locking_loops_.size() + 1) + "$" +
                                  std::to_string(LineOf(from)));
    if (scopes_.back().extras.find(" " + flag + " ") == std::string::npos)
        scopes_.back().extras += " " + flag + " boolean := false;";
    return flag;
}

bool BodyTranslator::LocksRows(const std::string& declaration)
{
    // " [(params)] FOR query": the query's own FOR UPDATE, outside literals.
    std::string upper;
    char quote = 0;
    for (char c : declaration) {
        if (quote) {
            if (c == quote)
                quote = 0;
            upper += ' ';
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    size_t query = upper.find(" FOR ");
    if (query == std::string::npos)
        return false;
    for (size_t at = upper.find("FOR", query + 5); at != std::string::npos; at = upper.find("FOR", at + 3)) {
        size_t next = upper.find_first_not_of(" \t\r\n", at + 3);
        bool word_before = at > 0 && (std::isalnum(static_cast<unsigned char>(upper[at - 1])) || upper[at - 1] == '_');
        if (!word_before && next != std::string::npos && upper.compare(next, 6, "UPDATE") == 0)
            return true;
    }
    return false;
}

}  // namespace sandbox::plsql
