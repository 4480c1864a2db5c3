/*
 * Copies a statement's tokens while replacing each name@link reference with a quoted local name in
 * the SYS$DBLINK schema. For each reference it also queues an import call in `before`, built from
 * the same local name, so the two must stay in step. Those calls have to run before the returned
 * statement.
 */
#include "sandbox/db_link_names.h"

#include <cstdio>

#include "sandbox/name_cut.h"

namespace sandbox {

using namespace tok;

namespace {

bool IsAt(const Toks& t, int i)
{
    return i >= 0 && i < static_cast<int>(t.size()) && t[i].k == K::Op && t[i].text == "@";
}

bool IsName(const Toks& t, int i)
{
    return i >= 0 && i < static_cast<int>(t.size()) && (t[i].k == K::Ident || t[i].k == K::QIdent);
}

// The server keeps 63 bytes of a name: a longer one is shortened to a
// stable hash of itself.
std::string LocalName(const std::string& text)
{
    if (text.size() <= 63)
        return text;
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", h);
    // With the cut at 40 bytes, the tilde and 16 hex digits bring the name to at most 57 bytes,
    // inside the 63-byte limit.
    return CutOnCharacter(text, 40) + "~" + hex;
}

}  // namespace

Toks DbLinkReferences(const Toks& t, const std::string& user, std::vector<std::string>& before)
{
    bool any = false;
    for (const Tok& tok : t)
        if (tok.k == K::Op && tok.text == "@")
            any = true;
    if (!any)
        return t;
    Toks out;
    const int n = static_cast<int>(t.size());
    // The three tokens must be adjacent; a space on either side of the @ leaves them as written.
    for (int i = 0; i < n; ++i) {
        // name@link: the name directly before, the link (dotted words) directly after.
        if (!IsName(t, i) || !IsAt(t, i + 1) || !IsName(t, i + 2)) {
            out.push_back(t[i]);
            continue;
        }
        std::string owner;
        const std::string name = NameOf(t[i]);
        // owner.name: the owner and the dot are already in `out`.
        if (out.size() >= 2 && out.back().k == K::Dot && IsName(out, static_cast<int>(out.size()) - 2)) {
            owner = NameOf(out[out.size() - 2]);
            // The owner moves into the local name, so its two tokens are taken back off the
            // output.
            out.resize(out.size() - 2);
        }
        std::string link = NameOf(t[i + 2]);
        int j = i + 3;
        while (j + 1 < n && t[j].k == K::Dot && IsName(t, j + 1)) {
            link += "." + NameOf(t[j + 1]);
            j += 2;
        }
        const std::string local =
            LocalName(user + "/" + (owner.empty() ? "" : owner + ".") + name + "@" + link);
        before.push_back("SELECT \"SYS\".db_link_import(" + SqlLiteral(local) + ", " + SqlLiteral(link) + ", " +
                         (owner.empty() ? std::string("NULL") : SqlLiteral(owner)) + ", " + SqlLiteral(name) + ")");
        out.push_back(Raw("\"SYS$DBLINK\"." + QuotedName(local), t[i].pos));
        // The loop's own increment then lands on `j`, the first token after the link.
        i = j - 1;
    }
    return out;
}

}  // namespace sandbox
