/*
 * Builds the SQL around a plan table as plain text, picks the statement to explain, and keeps
 * explained texts and tab settings in a small configuration file. The builders paste owner and
 * table in unquoted, so names must have passed IsPlainIdentifier() first; ids are quoted or bound.
 * Each PlanHistory call opens the file anew, and a change is written when its local HistoryFile is
 * destroyed.
 */
#include "tuning/explain_statements.h"

#include <wx/fileconf.h>
#include <wx/translation.h>

#include "db/command_performer.h"

namespace {

// The plan table's columns; the server ignores the alignment blanks.
// TIMESTAMP is quoted (the same name in Oracle) so that no parser takes the
// column for the type of that name.
const char SQLPlanColumn[] =
    "(\n"
    "  statement_id\t\tvarchar2(30),\n"
    "  \"TIMESTAMP\"\t\tdate,\n"
    "  remarks\t\tvarchar2(80),\n"
    "  operation\t\tvarchar2(30),\n"
    "  options\t\tvarchar2(30),\n"
    "  object_node\t\tvarchar2(128),\n"
    "  object_owner\t\tvarchar2(30),\n"
    "  object_name\t\tvarchar2(30),\n"
    "  object_instance\tnumeric,\n"
    "  object_type\t\tvarchar2(30),\n"
    "  optimizer\t\tvarchar2(255),\n"
    "  search_columns\tnumber,\n"
    "  id\t\t\tnumeric,\n"
    "  parent_id\t\tnumeric,\n"
    "  position\t\tnumeric,\n"
    "  cost\t\t\tnumeric,\n"
    "  cardinality\t\tnumeric,\n"
    "  bytes\t\t\tnumeric,\n"
    "  other_tag\t\tvarchar2(255),\n"
    "  partition_start\tvarchar2(255),\n"
    "  partition_stop\tvarchar2(255),\n"
    "  partition_id\t\tnumeric,\n"
    "  other\t\t\tlong,\n"
    "  distribution\t\tvarchar2(30)\n"
    ")";

// Makes a SQL literal by doubling the quotes inside: O'B becomes 'O''B'.
wxString Quoted(const wxString& text)
{
    wxString doubled = text;
    doubled.Replace("'", "''");
    return "'" + doubled + "'";
}

// The relative-path flag makes wxFileConfig take the path as given, where it would otherwise place
// a relative one in the user's own directory.
struct HistoryFile {
    explicit HistoryFile(const wxString& path)
        : config(wxEmptyString, wxEmptyString, path, wxEmptyString,
                 wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH)
    {
    }
    wxFileConfig config;
};

}  // namespace

// The ASCII tests come first because the letter tests alone may accept more, depending on the
// locale. PLAN_TABLE$1 passes; 1PLAN, "A B" and an empty name do not. Length is not checked.
bool IsPlainIdentifier(const wxString& name)
{
    if (name.empty() || !wxIsascii(name[0]) || !wxIsalpha(name[0]))
        return false;
    for (wxUniChar c : name) {
        if (!c.IsAscii())
            return false;
        const char a = static_cast<char>(c);
        if (!(wxIsalnum(a) || a == '_' || a == '$' || a == '#'))
            return false;
    }
    return true;
}

// Terminators are peeled off one at a time with the blanks before them, so "select 1 from dual ;"
// followed by a line with "/" ends up as "select 1 from dual".
wxString StripStatementEnd(const wxString& sql)
{
    wxString s = sql;
    s.Trim(true).Trim(false);
    while (!s.empty() && (s.Last() == ';' || s.Last() == '/')) {
        s.RemoveLast();
        s.Trim(true);
    }
    return s;
}

wxString StatementToExplain(const wxString& text, int caretLine, wxString& why)
{
    wxString error;
    const std::vector<ScriptStatement> statements = ScriptStatements(ScriptLines(text), 0, &error);
    if (statements.size() == 1 && error.empty())
        return statements.front().sql;
    for (const ScriptStatement& statement : statements) {
        if (caretLine >= statement.firstLine && caretLine <= statement.lastLine)
            return statement.sql;
    }
    if (!error.empty())
        why = error;
    else if (statements.empty())
        why = wxGetTranslation("There is no SQL statement to explain.");
    else
        why = wxString::Format(wxGetTranslation("The text holds %d statements and the caret is in none of "
                                                "them: put the caret in the statement to explain."),
                               static_cast<int>(statements.size()));
    return wxString();
}

// The id is written as a literal, as the syntax of EXPLAIN PLAN demands. The statement's own
// terminator is stripped because it belongs to scripts and not to SQL sent to the server.
wxString ExplainStatement(const wxString& statementId, const wxString& owner, const wxString& table,
                          const wxString& sql)
{
    return "EXPLAIN PLAN SET statement_id = " + Quoted(statementId) + " INTO " + owner + "." + table + " FOR " +
           StripStatementEnd(sql);
}

wxString CreatePlanTableStatement(const wxString& owner, const wxString& table)
{
    return "CREATE TABLE " + owner + "." + table + " " + SQLPlanColumn;
}

// Row 0 is the root of a plan, so each plan gives one line. The id must stay the first column,
// since the panel reads it from column 0. "1=2" yields the headings without rows.
wxString SavedPlansQuery(const wxString& owner, const wxString& table, bool withRows)
{
    // TIMESTAMP quoted, as in the plan table's columns.
    wxString sql = "SELECT  STATEMENT_ID \"Statement Id\",operation \"SQL Type\", Cost , Remarks \"Comment\", "
                   "\"TIMESTAMP\"\n" +
                   wxString::Format("FROM %s.%s  WHERE id = 0", owner, table);
    if (!withRows)
        sql += " AND 1=2";
    return sql;
}

// Ten digits from month to second. Two calls within one second give the same id, and without the
// year ids can recur.
wxString TimeStatementId(const wxDateTime& when)
{
    return when.Format("%m%d%H%M%S");
}

// A slash would be taken as a group separator. The percent sign is replaced first, or the one in
// "%2F" would be escaped again: "a/b%" becomes "a%2Fb%25", and the ids "a/b" and "a%2Fb" keep
// different keys.
wxString PlanHistoryKey(const wxString& statementId)
{
    wxString key = statementId;
    key.Replace("%", "%25");
    key.Replace("/", "%2F");
    return key;
}

wxString PlanHistory::Read(const wxString& statementId) const
{
    HistoryFile f(path);
    return f.config.Read("/" + PlanHistoryKey(statementId), wxString());
}

void PlanHistory::Write(const wxString& statementId, const wxString& sql) const
{
    HistoryFile f(path);
    f.config.Write("/" + PlanHistoryKey(statementId), sql);
}

void PlanHistory::Delete(const wxString& statementId) const
{
    HistoryFile f(path);
    // The false keeps the enclosing group even if this was its last entry.
    f.config.DeleteEntry("/" + PlanHistoryKey(statementId), false);
}

wxString PlanHistory::ReadSetting(const wxString& key, const wxString& fallback) const
{
    HistoryFile f(path);
    return f.config.Read("/SETTING/" + key, fallback);
}

long PlanHistory::ReadSetting(const wxString& key, long fallback) const
{
    HistoryFile f(path);
    return f.config.Read("/SETTING/" + key, fallback);
}

// The keys have to match those InitINI() reads; their group keeps them apart from the statement
// ids at the top level.
void PlanHistory::WriteSettings(const wxString& owner, const wxString& table, long splitMode) const
{
    HistoryFile f(path);
    f.config.Write("/SETTING/OWNER", owner);
    f.config.Write("/SETTING/PLANTABLE", table);
    f.config.Write("/SETTING/Browse.Splitter", splitMode);
}
