/*
 * Turns names into SQL text, either straight from the catalog or from what a user typed.
 * TypedSqlName trims the text, finds the dot between owner and name, has TypedPart check and fold
 * each side, and quotes the result through SqlName. Typed text therefore reaches a statement only
 * after both steps.
 */
#include "objects/typed_names.h"

#include <wx/translation.h>

#include "worksheet/sql_names.h"

namespace {

const size_t kMaxNameLength = 30;

bool IsPlainStart(wxUniChar c)
{
    // Upper case is enough because TypedPart folds an unquoted name before testing it.
    return c >= 'A' && c <= 'Z';
}

bool IsPlainChar(wxUniChar c)
{
    return IsPlainStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

// One part of a typed name, without the dot; false when it is no name.
bool TypedPart(const wxString& part, wxString& name)
{
    if (part.length() >= 2 && part[0] == '"' && part.Last() == '"') {
        name = part.Mid(1, part.length() - 2);
        // The length is taken without the quotes, so a quoted name may have 30 characters between
        // them.
        return !name.empty() && !name.Contains("\"") && name.length() <= kMaxNameLength;
    }
    name = part.Upper();
    if (name.empty() || name.length() > kMaxNameLength || !IsPlainStart(name[0]))
        return false;
    for (wxUniChar c : name)
        if (!IsPlainChar(c))
            return false;
    return true;
}

}  // namespace

wxString SqlName(const wxString& name)
{
    return QuoteSqlName(name);
}

wxString SqlQualifiedName(const wxString& owner, const wxString& name)
{
    return SqlName(owner) + "." + SqlName(name);
}

bool TypedSqlName(const wxString& typed, bool qualified, wxString& sql, wxString& error)
{
    wxString text = typed;
    text.Trim(true).Trim(false);
    // The dot that parts owner and name, outside double quotes.
    int dot = -1;
    // A dot inside quotes belongs to the name: "A.B" is one part, while A.B is owner A and name B.
    bool quoted = false;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == '.' && !quoted && dot < 0)
            dot = static_cast<int>(i);
        else if (text[i] == '.' && !quoted)
            dot = -2;  // more than one
    }
    wxString owner, name;
    bool ok = dot != -2 && (dot < 0 || qualified);
    if (ok && dot >= 0)
        ok = TypedPart(text.Left(dot), owner) && TypedPart(text.Mid(dot + 1), name);
    else if (ok)
        ok = TypedPart(text, name);
    if (!ok) {
        error = text.empty() ? wxString(_("A name is required."))
                             : wxString::Format(_("%s is not a valid name."), text);
        return false;
    }
    sql = owner.empty() ? SqlName(name) : SqlQualifiedName(owner, name);
    return true;
}
