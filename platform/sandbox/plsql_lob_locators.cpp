// A CLOB fetched from a row to be written through: `SELECT body INTO c FROM
// doc WHERE ... FOR UPDATE` (or `INSERT ... RETURNING body INTO c`), then
// DBMS_LOB.WRITEAPPEND(c, ...). Oracle's locator points into the row, so the
// row changes with the write. Here a CLOB is a value: the statement also
// fetches the row's ROWID into a variable of its own, and each DBMS_LOB
// write on c stores c back into that row. Only the plain form is taken: one
// column of one table into one variable that no other statement fills and
// no assignment changes; other writes through fetched LOBs stay refused
// (plsql_lob_writes.cpp). A row the query did not lock is Oracle's
// ORA-22920 at the write.
#include <string>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool IsName(const Tok& t) { return t.k == K::Ident || t.k == K::QIdent; }

}  // namespace

bool BodyTranslator::LobRowInto(int i, int into, int into_end, int semi, std::string& var)
{
    int n = static_cast<int>(t_.size());
    // One variable in the INTO list.
    int v = Next(into);
    if (v >= into_end || !IsName(t_[v]) || Next(v) != into_end || !FindVar(NameOf(t_[v])))
        return false;
    var = NameOf(t_[v]);
    if (lob_rows_.count(var))
        return true;
    // One column: SELECT col / RETURNING col (perhaps alias.col).
    int item_end = PrevSig(t_, into);
    int item = item_end;
    if (!IsName(t_[item]))
        return false;
    int before = PrevSig(t_, item);
    if (t_[before].k == K::Dot)
        before = PrevSig(t_, PrevSig(t_, before));
    std::string column = t_[item].text;
    // The table: FROM name [alias] for a query that locks its row, the
    // table after INSERT INTO / UPDATE for DML.
    int table = -1;
    bool unlocked = false;
    if (W(i, "SELECT")) {
        if (before != i || !W(into_end, "FROM"))
            return false;
        table = Next(into_end);
        bool locks = false;
        for (int k = into_end; k < semi; k = Next(k)) {
            if (t_[k].k == K::LParen || t_[k].k == K::Comma || W(k, "JOIN"))
                return false;
            locks = locks || (W(k, "FOR") && W(Next(k), "UPDATE"));
        }
        unlocked = !locks;
    } else if (W(i, "INSERT") || W(i, "UPDATE")) {
        if (!W(before, "RETURNING") && !W(before, "RETURN"))
            return false;
        table = W(i, "INSERT") ? Next(Next(i)) : Next(i);
    } else {
        return false;
    }
    if (table >= semi || !IsName(t_[table]))
        return false;
    std::string table_text = t_[table].text;
    if (Next(table) < semi && t_[Next(table)].k == K::Dot && IsName(t_[Next(Next(table))]))
        table_text += "." + t_[Next(Next(table))].text;
    // Every other use of the variable: written by DBMS_LOB or read; never
    // assigned, nor filled by another statement.
    bool written = false;
    for (int k = 0; k < n; k = Next(k)) {
        if (!IsName(t_[k]) || NameOf(t_[k]) != var || k == v)
            continue;
        int prev = PrevSig(t_, k), next = Next(k);
        if (next < n && t_[next].k == K::Op && t_[next].text == ":=")
            return false;
        if (prev >= 0 && (W(prev, "INTO") || t_[prev].k == K::Comma)) {
            // In an INTO (or FETCH ... INTO) list, or an argument after the
            // first, which an OUT parameter might change.
            bool dbms_lob = false;
            int open = prev;
            while (open >= 0 && t_[open].k != K::LParen && t_[open].k != K::Semi)
                open = PrevSig(t_, open);
            dbms_lob = open >= 2 && t_[open].k == K::LParen && W(PrevSig(t_, PrevSig(t_, PrevSig(t_, open))), "DBMS_LOB");
            if (!dbms_lob)
                return false;
        }
        int member = prev >= 0 && t_[prev].k == K::LParen ? PrevSig(t_, prev) : -1;
        if (member >= 2 && W(PrevSig(t_, PrevSig(t_, member)), "DBMS_LOB") &&
            LobWriteThroughFetchedLocator(member, StatementEnd(k)))
            written = true;
    }
    if (!written)
        return false;
    if (unlocked) {
        // Oracle writes through a locator only into a row the transaction
        // has locked.
        lob_unlocked_.insert(var);
        return false;
    }
    std::string id = std::to_string(++mark_counter_);
    LobRow row;
    row.rowid_var = "LOB$" + id;
    row.copy_var = "LOB$" + id + "$V";
    Translation tr = Translate("UPDATE " + table_text + " SET " + column + " = " + row.copy_var + " WHERE ROWID = " +
                                   row.rowid_var,
                               session_);
    row.update = tr.text;
    while (!row.update.empty() && (row.update.back() == ';' || row.update.back() == ' '))
        row.update.pop_back();
    // Declared with the variable, so every statement that sees it sees them.
    for (size_t s = scopes_.size(); s-- > 0;)
        if (scopes_[s].vars.count(var)) {
            scopes_[s].extras += " \"" + row.rowid_var + "\" text; \"" + row.copy_var + "\" text;";
            row.scope = s;
            break;
        }
    lob_rows_[var] = row;
    return true;
}

std::string BodyTranslator::LobRowStore(int member, int semi) const
{
    int name = Next(Next(member));
    if (name >= semi || !IsName(t_[name]))
        return "";
    if (lob_unlocked_.count(NameOf(t_[name])) && LobWriteThroughFetchedLocator(member, semi))
        return "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-22920: row containing the LOB value is not locked';";
    auto found = lob_rows_.find(NameOf(t_[name]));
    if (found == lob_rows_.end())
        return "";
    const LobRow& row = found->second;
    // Another variable of that name (a local routine's) is not the one fetched.
    size_t s = scopes_.size();
    while (s-- > 0 && !scopes_[s].vars.count(found->first)) {
    }
    if (s != row.scope || s >= scopes_.size())
        return "";
    return " IF \"" + row.rowid_var + "\" IS NOT NULL THEN \"" + row.copy_var + "\" := " + QuotedName(found->first) +
           "; " + row.update + "; END IF;";
}

}  // namespace sandbox::plsql
