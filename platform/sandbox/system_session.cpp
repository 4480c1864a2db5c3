#include "sandbox/system_session.h"

#include <string>

namespace sandbox {

using namespace tok;

namespace {

// The text of a string literal token, quotes removed and doubled ones undone.
std::string LiteralText(const Tok& tok)
{
    const std::string& s = tok.text;
    if (s.size() < 2 || s.front() != '\'' || s.back() != '\'')
        return std::string();
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        out += s[i];
        if (s[i] == '\'' && i + 2 < s.size() && s[i + 1] == '\'')
            ++i;
    }
    return out;
}

}  // namespace

bool SystemSessionStatement(const Toks& t, const std::vector<int>& s, Translation& tr)
{
    if (s.size() < 4 || !Is(t, s[0], "ALTER") || !Is(t, s[1], "SYSTEM") || !Is(t, s[3], "SESSION"))
        return false;
    const bool kill = Is(t, s[2], "KILL");
    if (!kill && !Is(t, s[2], "DISCONNECT"))
        return false;
    tr.type = StatementType::Alter;
    tr.anchors = {{0, t[s[0]].pos}};
    size_t k = 4;
    if (k >= s.size() || t[s[k]].k != K::String) {
        tr.text = "SELECT \"SYS\".ora_error(2065, 'illegal option for ALTER SYSTEM')";
        return true;
    }
    const std::string spec = LiteralText(t[s[k]]);
    ++k;
    // Oracle accepts an instance number after a second comma. KILL ends the
    // session at once here, IMMEDIATE or not; DISCONNECT ... POST_TRANSACTION
    // lets a transaction in progress end first (IMMEDIATE then has no effect).
    bool options_ok = true;
    bool post_transaction = false;
    for (; k < s.size(); ++k) {
        if (Is(t, s[k], "POST_TRANSACTION"))
            post_transaction = !kill;
        else if (!Is(t, s[k], "IMMEDIATE") && !Is(t, s[k], "NOREPLAY"))
            options_ok = false;
    }
    if (!kill && s.size() == 5)
        options_ok = false;  // DISCONNECT needs POST_TRANSACTION or IMMEDIATE
    if (!options_ok) {
        tr.text = "SELECT \"SYS\".ora_error(2065, 'illegal option for ALTER SYSTEM')";
        return true;
    }
    if (post_transaction)
        tr.text = "SELECT \"SYS\".ora_end_session_after_transaction(" + SqlLiteral(spec) + ")";
    else
        tr.text = "SELECT \"SYS\".ora_end_session(" + SqlLiteral(spec) + ", " + (kill ? "true" : "false") + ")";
    return true;
}

}  // namespace sandbox
