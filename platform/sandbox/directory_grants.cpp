/*
 * Parses a GRANT or REVOKE on a directory in one pass from left to right: privileges up to ON, the
 * directory, then the grantees and an optional grant clause. The parts become literals and text
 * arrays in a call of "SYS".directory_grant, whose first argument tells a grant from a revoke. The
 * translation is filled only once the whole statement has matched.
 */
#include "sandbox/directory_grants.h"

#include <string>

#include "sandbox/schema_objects.h"
#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

namespace {

std::string TextArray(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + SqlLiteral(item);
    // The cast gives the array its type, which PostgreSQL cannot work out for an empty ARRAY[].
    return "ARRAY[" + out + "]::text[]";
}

}  // namespace

bool DirectoryGrant(const Toks& t, const std::vector<int>& sig, Translation& tr)
{
    std::vector<int> s = sig;
    while (!s.empty() && t[s.back()].k == K::Semi)
        s.pop_back();
    Words w{t, s};
    const std::string first = w.U(0);
    if (first != "GRANT" && first != "REVOKE")
        return false;
    const bool grant = first == "GRANT";
    size_t on = 0;
    for (size_t j = 1; j < s.size() && !on; ++j)
        if (w.U(j) == "ON")
            on = j;
    if (!on || w.U(on + 1) != "DIRECTORY" || on + 2 >= s.size())
        return false;
    // The privileges: words between the commas (ALL [PRIVILEGES] is one).
    std::vector<std::string> privileges;
    std::string item;
    // ON itself closes the last item, so the loop runs up to and including it. READ, WRITE ON
    // gives two privileges; an empty item, as in GRANT ON, refuses the statement.
    for (size_t j = 1; j <= on; ++j) {
        if (j == on || t[s[j]].k == K::Comma) {
            if (item.empty())
                return false;
            privileges.push_back(item);
            item.clear();
        } else {
            item += (item.empty() ? "" : " ") + w.U(j);
        }
    }
    const std::string directory = w.Name(on + 2);
    size_t g = on + 3;
    if (w.U(g) != (grant ? "TO" : "FROM"))
        return false;
    std::vector<std::string> grantees;
    for (++g; g < s.size(); ++g) {
        if (w.U(g) == "WITH")
            break;
        if (t[s[g]].k != K::Comma)
            grantees.push_back(w.Name(g));
    }
    // g is now at WITH or at the end. WITH is accepted only in a GRANT and only when GRANT OPTION
    // are the last two words.
    const bool grantable = grant && w.U(g) == "WITH" && w.U(g + 1) == "GRANT" && w.U(g + 2) == "OPTION";
    if (grantees.empty() || (g < s.size() && (!grantable || g + 3 != s.size())))
        return false;  // the server says what is wrong
    tr.type = StatementType::Unknown;
    tr.text = "SELECT \"SYS\".directory_grant(" + std::string(grant ? "true" : "false") + ", " +
              SqlLiteral(directory) + ", " + TextArray(privileges) + ", " + TextArray(grantees) + ", " +
              (grantable ? "true" : "false") + ")";
    tr.anchors = {{0, t[s[0]].pos}};
    return true;
}

}  // namespace sandbox
