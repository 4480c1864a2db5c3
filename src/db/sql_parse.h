#pragma once
// Text helpers applied to single statements: the statement class, the
// rewrite that lets a single-table SELECT carry ROWID, a whole-word search,
// the alias look-up of column completion, and a rough script splitter.

#include <wx/string.h>

#include <memory>
#include <vector>

enum SQLType
{
    sqlSelect = 0,
    sqlInsert = 1,
    sqlUpdate = 2,
    sqlDelete = 3,
    sqlPlSqlBlock = 4,
    sqlOther = 5,
};

struct kxStatementData
{
    int start;  // character index in the script
    wxString text;
    SQLType type;
};

class kxSqlParse
{
public:
    static SQLType GetStatementType(const wxString& sql);
    static bool Modify_SQL(const wxString& sql, wxString& out);
    static int ExactMatch(const wchar_t* text, const wchar_t* word);
    static wxString parse_autolookup(int pos, const wxString& text, wxString& owner);

    // Splits a whole script into statement records.
    kxSqlParse(wxString& script, int flags);

    const std::vector<std::unique_ptr<kxStatementData>>& GetStatements() const { return m_statements; }

private:
    std::vector<std::unique_ptr<kxStatementData>> m_statements;
    wxString m_script;
    int m_flags;
};
