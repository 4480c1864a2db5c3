/*
 * Turns account statements into a single SELECT that calls functions in "SYS", working on tokens
 * rather than on a parse tree. AccountStatement trims the token list, wraps it in Clauses and
 * picks a handler by the first words. The handler gathers the clause values as JSON or SQL text
 * and fills the Translation through Call. A clause refused in CREATE / ALTER USER or CREATE ROLE
 * still returns true, with a SELECT of ora_error as the text, while false leaves `tr` untouched.
 */
#include "sandbox/account_ddl.h"

#include <string>

#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

namespace {

// Escapes the quote and the backslash: a"b becomes "a\"b". The result is JSON, not yet SQL;
// UserStatement passes the finished object through SqlLiteral.
std::string JsonText(const std::string& v)
{
    std::string out = "\"";
    for (char c : v) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Reads tokens by position: `s` holds indexes into `t`, and `k` counts within `s`. Both are held
// by reference, so they must outlive the object. U, Name, Password and IsComma accept a `k` past
// the end, which lets callers look ahead to k + 1 without a check; At does not.
class Clauses {
  public:
    Clauses(const Toks& t, const std::vector<int>& s) : t_(t), s_(s) {}
    std::string U(size_t k) const
    {
        return k < s_.size() && t_[s_[k]].k == K::Ident ? Upper(t_[s_[k]].text) : std::string();
    }
    std::string Name(size_t k) const { return k < s_.size() ? NameOf(t_[s_[k]]) : std::string(); }
    // Passwords keep the case they are typed in; a quoted one loses its quotes.
    std::string Password(size_t k) const
    {
        if (k >= s_.size())
            return std::string();
        const Tok& tok = t_[s_[k]];
        return tok.k == K::Ident || tok.k == K::Number ? tok.text : NameOf(tok);
    }
    bool IsComma(size_t k) const { return k < s_.size() && t_[s_[k]].k == K::Comma; }
    size_t Size() const { return s_.size(); }
    const Tok& At(size_t k) const { return t_[s_[k]]; }

  private:
    const Toks& t_;
    const std::vector<int>& s_;
};

void Call(Translation& tr, StatementType type, const std::string& sql, int pos)
{
    tr.type = type;
    tr.text = sql;
    tr.anchors = {{0, pos}};
}

// `code` goes into the SQL unquoted, so it must be the text of a number.
std::string Invalid(const char* code, const char* message)
{
    return std::string("SELECT \"SYS\".ora_error(") + code + ", " + SqlLiteral(message) + ")";
}

// QUOTA n [K|M|G|T] | UNLIMITED ON ts, starting at the size; the bytes, or ""
// when the clause is malformed. `k` ends on the tablespace.
std::string QuotaBytes(const Clauses& c, size_t& k)
{
    if (c.U(k) == "UNLIMITED") {
        ++k;
        return "-1";
    }
    if (k >= c.Size() || c.At(k).k != K::Number)
        return std::string();
    std::string digits = c.At(k).text;
    for (char ch : digits)
        if (ch < '0' || ch > '9')
            return std::string();
    ++k;
    const std::string unit = c.U(k);
    int shift = unit == "K" ? 1 : unit == "M" ? 2 : unit == "G" ? 3 : unit == "T" ? 4 : 0;
    if (shift)
        ++k;
    // One multiplication is wrapped around the digits per step: 10 M has shift 2 and gives
    // ((10*1024)*1024). `k` is by now on the word after the size, where the caller expects ON.
    std::string bytes = digits;
    for (int i = 0; i < shift; ++i)
        bytes = "(" + bytes + "*1024)";
    return bytes;
}

// Collects every clause before it builds any SQL, so an error in a late clause discards the
// earlier ones and the SELECT holds ora_error alone.
bool UserStatement(const Clauses& c, Translation& tr, int pos)
{
    const bool create = c.U(0) == "CREATE";
    const std::string user = c.Name(2);
    std::string pw, old_pw, json, bad;
    bool identified = false, replace = false, expire = false;
    std::string quotas, roles;
    auto field = [&json](const std::string& key, const std::string& value) {
        json += (json.empty() ? "" : ",") + JsonText(key) + ":" + value;
    };
    // Tokens 0 to 2 are the verb, USER and the name. A branch that accepts its clause leaves `k`
    // on the last token it used, and the loop's ++k steps past it.
    for (size_t k = 3; k < c.Size() && bad.empty(); ++k) {
        const std::string w = c.U(k);
        if (w == "IDENTIFIED" && c.U(k + 1) == "BY" && k + 2 < c.Size()) {
            identified = true;
            pw = c.Password(k + 2);
            k += 2;
        } else if (w == "IDENTIFIED") {
            bad = Invalid("3001", "unimplemented feature");
        } else if (w == "REPLACE" && k + 1 < c.Size()) {
            replace = true;
            old_pw = c.Password(++k);
        } else if ((w == "DEFAULT" || w == "TEMPORARY") && c.U(k + 1) == "TABLESPACE" && k + 2 < c.Size()) {
            field(w == "DEFAULT" ? "default_tablespace" : "temporary_tablespace", JsonText(c.Name(k + 2)));
            k += 2;
        } else if (w == "PROFILE" && k + 1 < c.Size()) {
            field("profile", JsonText(c.Name(++k)));
        } else if (w == "ACCOUNT" && (c.U(k + 1) == "LOCK" || c.U(k + 1) == "UNLOCK")) {
            field("lock", c.U(++k) == "LOCK" ? "true" : "false");
        } else if (w == "PASSWORD" && c.U(k + 1) == "EXPIRE") {
            expire = true;
            ++k;
        } else if (w == "QUOTA") {
            // Quotas are kept as SQL, apart from `json`, because their bytes are an expression:
            // QUOTA 5 K ON USERS adds an object whose bytes are (5*1024).
            size_t at = k + 1;
            const std::string bytes = QuotaBytes(c, at);
            if (bytes.empty() || c.U(at) != "ON" || at + 1 >= c.Size()) {
                bad = Invalid("922", "missing or invalid option");
                break;
            }
            // The size is computed by the server, so no client arithmetic overflows.
            quotas += std::string(quotas.empty() ? "" : ",") + "jsonb_build_object('ts', " +
                      SqlLiteral(c.Name(at + 1)) + ", 'bytes', " + bytes + ")";
            k = at + 1;
        } else if (!create && w == "DEFAULT" && c.U(k + 1) == "ROLE") {
            // Takes the rest of the statement, so DEFAULT ROLE has to come last. ALL EXCEPT A, B
            // gives kind ALL with A and B as the roles, which are then the exceptions; ALL or NONE
            // alone gives an empty list.
            k += 2;
            std::string kind = "LIST";
            if (c.U(k) == "ALL" || c.U(k) == "NONE") {
                kind = c.U(k);
                ++k;
                if (kind == "ALL" && c.U(k) == "EXCEPT")
                    ++k;
            }
            std::string list;
            for (; k < c.Size(); ++k) {
                if (c.IsComma(k))
                    continue;
                list += (list.empty() ? "" : ",") + JsonText(c.Name(k));
            }
            roles = "{\"kind\":" + JsonText(kind) + ",\"roles\":[" + list + "]}";
        } else {
            bad = Invalid("922", "missing or invalid option");
        }
    }
    tr.type = create ? StatementType::Create : StatementType::Alter;
    if (!bad.empty()) {
        Call(tr, tr.type, bad, pos);
        return true;
    }
    if (create && !identified) {
        Call(tr, tr.type, Invalid("988", "missing or invalid password(s)"), pos);
        return true;
    }
    // One SELECT carries all the calls in its list: the user or password first, then the options,
    // then the expiry. create_user thus stands ahead of the calls that name the new user.
    std::string sql;
    auto add = [&sql](const std::string& call) { sql += (sql.empty() ? "SELECT " : ", ") + call; };
    if (create)
        add("\"SYS\".create_user(" + SqlLiteral(user) + ", " + SqlLiteral(pw) + ")");
    else if (identified && replace)
        add("\"SYS\".change_password(" + SqlLiteral(user) + ", " + SqlLiteral(pw) + ", " + SqlLiteral(old_pw) + ")");
    else if (identified)
        add("\"SYS\".set_password(" + SqlLiteral(user) + ", " + SqlLiteral(pw) + ")");
    if (!roles.empty())
        field("default_roles", roles);
    // Plain options travel as one quoted JSON literal and the quotas are merged in with ||, so
    // quotas alone start from an empty object.
    if (!json.empty() || !quotas.empty()) {
        std::string opts = SqlLiteral("{" + json + "}") + "::jsonb";
        if (!quotas.empty())
            opts = "(" + opts + " || jsonb_build_object('quotas', jsonb_build_array(" + quotas + ")))";
        add("\"SYS\".ora_account(" + SqlLiteral(user) + ", " + opts + ")");
    }
    if (expire)
        add("\"SYS\".expire_password(" + SqlLiteral(user) + ")");
    // ALTER USER with just a name has nothing to call and gets a query without rows.
    Call(tr, tr.type, sql.empty() ? "SELECT NULL WHERE false" : sql, pos);
    return true;
}

// GRANT a, b c TO x, y [WITH ADMIN OPTION] / REVOKE a FROM x: the items are
// roles or system privileges; the server tells which.
bool SystemGrant(const Clauses& c, Translation& tr, int pos)
{
    const bool grant = c.U(0) == "GRANT";
    const char* const to = grant ? "TO" : "FROM";
    std::string items, grantees, item;
    bool admin = false;
    size_t k = 1;
    // Words between commas are joined by a space, so CREATE SESSION, DBA gives two items. The last
    // item has no comma behind it and is added after the loop. Without TO or FROM the statement is
    // not taken.
    for (; k < c.Size() && c.U(k) != to; ++k) {
        if (c.U(k) == "ON")
            return false;  // an object privilege
        if (c.IsComma(k)) {
            items += (items.empty() ? "" : ", ") + SqlLiteral(item);
            item.clear();
        } else {
            item += (item.empty() ? "" : " ") + c.Name(k);
        }
    }
    if (k >= c.Size())
        return false;
    items += (items.empty() ? "" : ", ") + SqlLiteral(item);
    for (++k; k < c.Size(); ++k) {
        // Ends the list of grantees; without this test WITH, ADMIN and OPTION would be taken for
        // names.
        if (c.U(k) == "WITH" && c.U(k + 1) == "ADMIN" && c.U(k + 2) == "OPTION") {
            admin = true;
            break;
        }
        if (!c.IsComma(k))
            grantees += (grantees.empty() ? "" : ", ") + SqlLiteral(c.Name(k));
    }
    Call(tr, StatementType::Unknown,
         "SELECT \"SYS\".ora_grant_system(ARRAY[" + items + "]::text[], ARRAY[" + grantees + "]::text[], " +
             (admin ? "true" : "false") + ", " + (grant ? "true" : "false") + ")",
         pos);
    return true;
}

}  // namespace

bool AccountStatement(const Toks& t, const std::vector<int>& sig, Translation& tr)
{
    // A copy is trimmed, so the size tests below do not count closing semicolons: CREATE ROLE R;
    // has size 3.
    std::vector<int> s = sig;
    while (!s.empty() && t[s.back()].k == K::Semi)
        s.pop_back();
    if (s.size() < 3)
        return false;
    Clauses c(t, s);
    const int pos = t[s[0]].pos;
    const std::string first = c.U(0);
    if ((first == "CREATE" || first == "ALTER") && c.U(1) == "USER")
        return UserStatement(c, tr, pos);
    if (first == "CREATE" && c.U(1) == "ROLE") {
        const bool plain = s.size() == 3 || (s.size() == 5 && c.U(3) == "NOT" && c.U(4) == "IDENTIFIED");
        Call(tr, StatementType::Create,
             plain ? "SELECT \"SYS\".ora_create_role(" + SqlLiteral(c.Name(2)) + ")"
                   : Invalid("3001", "unimplemented feature"),
             pos);
        return true;
    }
    if (first == "DROP" && c.U(1) == "ROLE" && s.size() == 3) {
        Call(tr, StatementType::Drop, "SELECT \"SYS\".ora_drop_role(" + SqlLiteral(c.Name(2)) + ")", pos);
        return true;
    }
    if (first == "GRANT" || first == "REVOKE")
        return SystemGrant(c, tr, pos);
    return false;
}

}  // namespace sandbox
