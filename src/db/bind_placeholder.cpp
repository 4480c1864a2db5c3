#include "db/bind_placeholder.h"

#include <wx/crt.h>

// The scanner matches what "(:\w*)<(\w+)\[?([0-9]*)\]?,?(\w*)>" matches. It is
// hand-written rather than a shared regular expression object so that worker
// threads can reduce and bind statements at the same time without a lock.
namespace {

bool IsWord(wxUniChar c)
{
    const wxChar ch = c;
    return ch == wxT('_') || wxIsalnum(ch);
}

bool IsDigit(wxUniChar c)
{
    return c >= wxT('0') && c <= wxT('9');
}

// Tries a placeholder at `at` (a colon); fills `p` and returns true on a match.
bool MatchAt(const wxString& s, size_t at, BindPlaceholder& p)
{
    const size_t n = s.length();
    size_t i = at + 1;
    while (i < n && IsWord(s[i]))
        ++i;
    const size_t nameEnd = i;
    if (i >= n || s[i] != wxT('<'))
        return false;
    ++i;
    const size_t typeStart = i;
    while (i < n && IsWord(s[i]))
        ++i;
    if (i == typeStart)
        return false;
    const size_t typeEnd = i;
    if (i < n && s[i] == wxT('['))
        ++i;
    const size_t sizeStart = i;
    while (i < n && IsDigit(s[i]))
        ++i;
    const size_t sizeEnd = i;
    if (i < n && s[i] == wxT(']'))
        ++i;
    if (i < n && s[i] == wxT(','))
        ++i;
    const size_t dirStart = i;
    while (i < n && IsWord(s[i]))
        ++i;
    const size_t dirEnd = i;
    if (i >= n || s[i] != wxT('>'))
        return false;
    p.start = at;
    p.length = i + 1 - at;
    p.name = s.substr(at, nameEnd - at);
    p.type = s.substr(typeStart, typeEnd - typeStart);
    p.size = s.substr(sizeStart, sizeEnd - sizeStart);
    p.direction = s.substr(dirStart, dirEnd - dirStart);
    return true;
}

}  // namespace

int BindPlaceholder::Size() const
{
    long v = -1;
    if (size.empty() || !size.ToLong(&v))
        return -1;
    return static_cast<int>(v);
}

std::vector<BindPlaceholder> FindBindPlaceholders(const wxString& sql)
{
    std::vector<BindPlaceholder> out;
    const size_t n = sql.length();
    size_t i = 0;
    while (i < n) {
        if (sql[i] == wxT(':')) {
            BindPlaceholder p;
            if (MatchAt(sql, i, p)) {
                i = p.start + p.length;
                out.push_back(p);
                continue;
            }
        }
        ++i;
    }
    return out;
}

wxString ReduceBindPlaceholders(const wxString& sql)
{
    const std::vector<BindPlaceholder> all = FindBindPlaceholders(sql);
    if (all.empty())
        return sql;
    wxString out;
    out.reserve(sql.length());
    size_t from = 0;
    for (const BindPlaceholder& p : all) {
        out += sql.substr(from, p.start - from);
        out += p.name;
        from = p.start + p.length;
    }
    out += sql.substr(from);
    return out;
}
