/*
 * Holds the debugger's decisions that need neither a window nor a server call: matching
 * breakpoints, turning result codes into text, finding a word's scope, locating a trigger's body
 * and bounding a run. The functions keep no state between calls; what they work on comes in as
 * arguments, and ContinueUntilEnd reaches the target only through the step it is given.
 */
#include "plsql/debugger_rules.h"

#include <wx/intl.h>

#include "db/tokens.h"

// Gives the index of the first entry with this line, name and owner, or -1. The comparison is
// case-sensitive, so callers must pass names spelled as in the list.
int FindBreakpointAt(const std::vector<breakpoint_info>& list, const wxString& name, const wxString& owner,
                     int line)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].line == line && list[i].name == name && list[i].owner == owner)
            return static_cast<int>(i);
    return -1;
}

// Entries with the number but no condition are passed over, so a later entry with the same number
// can still supply one. An empty result means that there is no condition.
wxString BreakpointCondition(const std::vector<breakpoint_info>& list, int number)
{
    for (const breakpoint_info& bp : list)
        if (bp.number == number && !bp.condition.empty())
            return bp.condition;
    return wxString();
}

// Records the server's number b in the matching entry and tells the caller what must still be done
// on the server. The index is -1 when nothing matches, and the list is then unchanged.
ServerBreakpointAction ApplyServerBreakpoint(std::vector<breakpoint_info>& list, int b, const wxString& name,
                                             const wxString& owner, int line, int& index)
{
    index = FindBreakpointAt(list, name, owner, line);
    if (index < 0)
        return ServerBreakpointAction::None;
    breakpoint_info& entry = list[index];
    // The old number is read before it is overwritten, because it decides the action. A breakpoint
    // cleared while its number was unknown is to be deleted now, and that comes before its
    // disabled status (4); the entry already has b, which the deletion needs.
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
    // Unlike LocalValueText, other codes give an empty text here: code 7 is "<Bad Value>" for a
    // local and nothing for a global.
    default: return wxString();
    }
}

// Each element adds a trailing comma and the last one is removed: a and b give ('a','b'). With no
// elements there is no comma to remove, and the result is ().
wxString IndexedValueText(const std::vector<wxString>& elements)
{
    wxString joined;
    for (const wxString& e : elements)
        joined += wxString::Format("'%s',", e);
    if (!joined.empty())
        joined.RemoveLast();
    return wxString::Format("(%s)", joined);
}

// Looks two levels deep: a variable directly under the root has package scope; a variable,
// parameter or cursor under one of its members is local. The first match in tree order decides.
// The word and the tree's names are compared in upper case, but stoppedUnit is taken as it is and
// must already be in upper case.
TipScope FindTipScope(const Additions::Token* root, const wxString& word, const wxString& stoppedUnit)
{
    if (!root || word.empty())
        return TipScope::None;
    // A tree named No_Package is searched whatever unit the target stopped in; others must be the
    // tree of the stopped unit.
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

}  // namespace

// Gives the zero-based index of the line where the trigger's body starts, or the number of lines
// when no start is found. For the lines "CREATE TRIGGER t", "BEFORE INSERT ON x", "BEGIN" it is 2.
int TriggerHeaderOffset(const std::vector<wxString>& lines)
{
    // Words of the header, with comments and quoted text (a WHEN condition
    // may compare with 'BEGIN') passed over; a comment or literal may run on
    // over several lines.
    enum { Code, LineComment, BlockComment, Quoted, QuotedName } state = Code;
    bool afterCompound = false;
    int compoundLine = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const wxString& line = lines[n];
        // A line comment ends with its line; the block comment and quoted states are carried over
        // to the next one.
        if (state == LineComment)
            state = Code;
        size_t i = 0;
        while (i < line.length()) {
            const wxUniChar c = line[i];
            const wxUniChar next = i + 1 < line.length() ? line[i + 1] : wxUniChar(0);
            if (state == BlockComment) {
                if (c == '*' && next == '/') {
                    state = Code;
                    ++i;
                }
                ++i;
                continue;
            }
            if (state == Quoted || state == QuotedName) {
                // A doubled quote needs no case of its own: in 'it''s' the second quote closes the
                // literal and the third opens it again, with no word read in between.
                if (c == (state == Quoted ? '\'' : '"'))
                    state = Code;
                ++i;
                continue;
            }
            if (state == LineComment)
                break;
            if (c == '-' && next == '-') {
                state = LineComment;
                break;
            }
            if (c == '/' && next == '*') {
                state = BlockComment;
                i += 2;
                continue;
            }
            if (c == '\'' || c == '"') {
                state = c == '\'' ? Quoted : QuotedName;
                ++i;
                continue;
            }
            if (!IsWordChar(c)) {
                ++i;
                continue;
            }
            const size_t from = i;
            while (i < line.length() && IsWordChar(line[i]))
                ++i;
            const wxString word = line.Mid(from, i - from).Upper();
            // A simple trigger's block starts at DECLARE or BEGIN; a compound
            // trigger's body at COMPOUND TRIGGER, before its declarations.
            if (afterCompound && word == "TRIGGER")
                return compoundLine;
            afterCompound = word == "COMPOUND";
            if (afterCompound)
                compoundLine = static_cast<int>(n);
            else if (word == "BEGIN" || word == "DECLARE")
                return static_cast<int>(n);
        }
    }
    return static_cast<int>(lines.size());
}

// Repeats the step until it fails, the stop's reason is 25, or maxSteps is used up. A result of 0
// does not tell the last two apart: the caller must look at info.reason. With maxSteps at 0 no
// step is made and info is left as it was.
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
