#include "objects/trigger_sql.h"

#include <wx/tokenzr.h>

namespace {

bool IsNameChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '$' || c == '#' || c == '"';
}

// Position of a whole word in an upper-cased text, from `from`.
size_t FindWord(const wxString& upper, const wxString& word, size_t from = 0)
{
    for (size_t at = upper.find(word, from); at != wxString::npos; at = upper.find(word, at + 1)) {
        bool before = at == 0 || !IsNameChar(upper[at - 1]);
        bool after = at + word.length() >= upper.length() || !IsNameChar(upper[at + word.length()]);
        if (before && after)
            return at;
    }
    return wxString::npos;
}

}  // namespace

wxString WhenClause(const wxString& condition)
{
    wxString text = condition;
    text.Trim(true).Trim(false);
    if (text.empty())
        return text;
    if (text[0] == '(' && text.Last() == ')') {
        // Enclosed only when the first bracket closes at the very end, so
        // that "(a) or (b)" still gets its own pair.
        int depth = 0;
        bool inString = false;
        size_t closes = wxString::npos;
        for (size_t i = 0; i < text.length(); ++i) {
            wxUniChar c = text[i];
            if (c == '\'')
                inString = !inString;
            if (inString)
                continue;
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0) {
                closes = i;
                break;
            }
        }
        if (closes == text.length() - 1)
            return text;
    }
    return "(" + text + ")";
}

void ParseReferencingNames(const wxString& text, wxString& newAs, wxString& oldAs)
{
    wxStringTokenizer words(text, " \t\r\n", wxTOKEN_STRTOK);
    wxArrayString w;
    while (words.HasMoreTokens())
        w.Add(words.GetNextToken());
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        wxString which = w[i].Upper();
        if (which != "NEW" && which != "OLD")
            continue;
        size_t at = i + 1;
        if (w[at].Upper() == "AS" && at + 1 < w.size())
            ++at;
        (which == "NEW" ? newAs : oldAs) = w[at];
        i = at;
    }
}

wxArrayString UpdatedColumns(const wxString& description, const wxString& owner, const wxString& table)
{
    wxArrayString columns;
    wxString upper = description.Upper();
    size_t update = FindWord(upper, "UPDATE");
    if (update == wxString::npos)
        return columns;
    size_t of = update + 6;
    while (of < upper.length() && wxIsspace(upper[of]))
        ++of;
    if (upper.compare(of, 2, "OF") != 0 || (of + 2 < upper.length() && IsNameChar(upper[of + 2])))
        return columns;
    size_t start = of + 2;
    size_t end = upper.find("ON " + table.Upper(), start);
    if (end == wxString::npos)
        end = upper.find("ON " + owner.Upper() + "." + table.Upper(), start);
    if (end == wxString::npos)
        return columns;
    wxString list = description.Mid(start, end - start);
    // A further event after the list ("OF A, B OR DELETE") ends it too.
    size_t orAt = FindWord(list.Upper(), "OR");
    if (orAt != wxString::npos)
        list = list.Left(orAt);
    wxStringTokenizer pieces(list, ",");
    while (pieces.HasMoreTokens()) {
        wxString piece = pieces.GetNextToken();
        piece.Trim(true).Trim(false);
        if (!piece.empty())
            columns.Add(piece);
    }
    return columns;
}

int TimingOfType(const wxString& triggerType)
{
    const wxString type = triggerType.Upper();
    if (type == "COMPOUND")
        return 3;
    if (type == "INSTEAD OF")
        return 2;
    return type.StartsWith("AFTER") ? 1 : 0;
}

wxString TriggerStatement(const TriggerDefinition& t)
{
    wxString sql = t.isNew ? "CREATE TRIGGER " : "CREATE OR REPLACE TRIGGER ";
    sql << t.name << "\n";
    static const char* const timings[] = {"BEFORE\n", "AFTER\n", "INSTEAD OF\n", "FOR\n"};
    sql << timings[t.timing >= 0 && t.timing <= 3 ? t.timing : 0];
    wxString events;
    if (t.onInsert)
        events << "INSERT ";
    if (t.onDelete)
        events << (events.empty() ? "DELETE " : "OR DELETE ");
    if (t.onUpdate) {
        events << (events.empty() ? "UPDATE " : "OR UPDATE ");
        wxString cols;
        for (const wxString& c : t.updateColumns)
            cols << c << ",";
        if (!cols.empty()) {
            cols.RemoveLast();
            events << "OF " << cols;
        }
    }
    sql << events;
    sql << wxString::Format("\nON %s.%s\n", t.tableOwner, t.tableName);
    sql << wxString::Format("REFERENCING OLD AS %s NEW AS %s\n", t.oldAs.empty() ? wxString("OLD") : t.oldAs,
                            t.newAs.empty() ? wxString("NEW") : t.newAs);
    // A compound trigger's sections say which of them run for each row.
    if (t.eachRow && t.timing != 2 && t.timing != 3)
        sql << "FOR EACH ROW\n";
    if (t.disabled)
        sql << "DISABLE\n";
    wxString when = WhenClause(t.when);
    if (!when.empty())
        sql << "WHEN " << when << "\n";
    sql << t.body;
    return sql;
}
