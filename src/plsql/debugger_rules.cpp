#include "plsql/debugger_rules.h"

#include <wx/intl.h>

#include "db/tokens.h"

int FindBreakpointAt(const std::vector<breakpoint_info>& list, const wxString& name, const wxString& owner,
                     int line)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].line == line && list[i].name == name && list[i].owner == owner)
            return static_cast<int>(i);
    return -1;
}

wxString BreakpointCondition(const std::vector<breakpoint_info>& list, int number)
{
    for (const breakpoint_info& bp : list)
        if (bp.number == number && !bp.condition.empty())
            return bp.condition;
    return wxString();
}

ServerBreakpointAction ApplyServerBreakpoint(std::vector<breakpoint_info>& list, int b, const wxString& name,
                                             const wxString& owner, int line, int& index)
{
    index = FindBreakpointAt(list, name, owner, line);
    if (index < 0)
        return ServerBreakpointAction::None;
    breakpoint_info& entry = list[index];
    const int before = entry.number;
    entry.number = b;
    if (before == kClearedUnknown)
        return ServerBreakpointAction::Delete;
    return entry.status == 4 ? ServerBreakpointAction::Disable : ServerBreakpointAction::None;
}

wxString LocalValueText(int result, const wxString& value)
{
    switch (result) {
    case 0: return value;
    case 2: return wxGetTranslation("<no compile with debug info>");
    case 3: return wxGetTranslation("<No found in current scope>");
    case 7: return wxGetTranslation("<Bad Value>");
    case 32: return wxGetTranslation("NULL");
    default: return wxString::Format("<Err:%d>", result);
    }
}

wxString GlobalValueText(int result, const wxString& value)
{
    switch (result) {
    case 0: return value;
    case 2: return wxGetTranslation("<no compile with debug info>");
    case 3: return wxGetTranslation("<No found in current scope>");
    case 32: return wxGetTranslation("NULL");
    default: return wxString();
    }
}

wxString IndexedValueText(const std::vector<wxString>& elements)
{
    wxString joined;
    for (const wxString& e : elements)
        joined += wxString::Format("'%s',", e);
    if (!joined.empty())
        joined.RemoveLast();
    return wxString::Format("(%s)", joined);
}

TipScope FindTipScope(const Additions::Token* root, const wxString& word, const wxString& stoppedUnit)
{
    if (!root || word.empty())
        return TipScope::None;
    if (root->name != "No_Package" && root->name.Upper() != stoppedUnit)
        return TipScope::None;
    const wxString w = word.Upper();
    for (size_t i = 0; i < root->children.GetCount(); ++i) {
        const Additions::Token* member = root->children[i];
        if (member->name.Upper() == w && member->kind == Additions::tkVariable)
            return TipScope::Package;
        for (size_t j = 0; j < member->children.GetCount(); ++j) {
            const Additions::Token* local = member->children[j];
            if (local->name.Upper() == w &&
                (local->kind == Additions::tkVariable || local->kind == Additions::tkParameter ||
                 local->kind == Additions::tkCursor))
                return TipScope::Local;
        }
    }
    return TipScope::None;
}

namespace {

bool IsWordChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '$' || c == '#';
}

bool HasWord(const wxString& text, const wxString& word)
{
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(word, from);
        if (at == wxString::npos)
            return false;
        const size_t end = at + word.length();
        const bool before = at == 0 || !IsWordChar(text[at - 1]);
        const bool after = end >= text.length() || !IsWordChar(text[end]);
        if (before && after)
            return true;
        from = at + 1;
    }
}

}  // namespace

int TriggerHeaderOffset(const std::vector<wxString>& lines)
{
    int offset = 0;
    for (const wxString& line : lines) {
        const wxString up = line.Upper();
        if (HasWord(up, "BEGIN") || HasWord(up, "DECLARE"))
            return offset;
        ++offset;
    }
    return offset;
}

int ContinueUntilEnd(const std::function<int(runtime_info&)>& step, runtime_info& info, int maxSteps)
{
    int result = 0;
    for (int n = 0; n < maxSteps; ++n) {
        result = step(info);
        if (result != 0 || info.reason == 25)
            break;
    }
    return result;
}
