#pragma once
// What the explain-plan tab sends to the server and keeps in
// PLAN_HISTORY.INI, without its windows.
#include <wx/datetime.h>
#include <wx/string.h>

// A name that may be pasted into a statement as it stands: a letter, then
// letters, digits, "_", "$" and "#".
bool IsPlainIdentifier(const wxString& name);

// The statement as the server takes it: without the ";" or "/" that ends it
// in a script, nor the blanks around them.
wxString StripStatementEnd(const wxString& sql);

// What Explain Plan explains of a text that may hold several statements,
// cut as a worksheet run cuts them: the only statement, or the one whose
// lines hold the caret's line (counted from the text's first line). Empty,
// with the reason in `why`, when there is no statement or the caret is in
// none of several: the server would take the whole text as one statement.
wxString StatementToExplain(const wxString& text, int caretLine, wxString& why);

// EXPLAIN PLAN SET statement_id = '<id>' INTO OWNER.TABLE FOR <sql>; the id
// as a string literal (the server takes no bind there).
wxString ExplainStatement(const wxString& statementId, const wxString& owner, const wxString& table,
                          const wxString& sql);

// CREATE TABLE OWNER.TABLE with the plan table's columns.
wxString CreatePlanTableStatement(const wxString& owner, const wxString& table);

// The saved plans of a plan table (id 0 rows); without rows, only the columns.
wxString SavedPlansQuery(const wxString& owner, const wxString& table, bool withRows);

// A statement id made of the local time: month, day, hour, minute, second.
wxString TimeStatementId(const wxDateTime& when);

// The key of a statement id in PLAN_HISTORY.INI: "/" would open a group and
// "%" is the escape itself, so both are written as %2F and %25.
wxString PlanHistoryKey(const wxString& statementId);

// PLAN_HISTORY.INI: the explained SQL by statement id, and the settings
// group; each call opens the file, does one thing and writes it back.
struct PlanHistory {
    wxString path;
    wxString Read(const wxString& statementId) const;
    void Write(const wxString& statementId, const wxString& sql) const;
    void Delete(const wxString& statementId) const;
    wxString ReadSetting(const wxString& key, const wxString& fallback) const;
    long ReadSetting(const wxString& key, long fallback) const;
    void WriteSettings(const wxString& owner, const wxString& table, long splitMode) const;
};
