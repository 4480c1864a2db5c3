#pragma once
// One PL/SQL block with out-values on a session's default statement: the
// text is parsed, each placeholder bound directly by its colon name, then
// run. The bound variables live here until the statement is done with.
#include <wx/string.h>

#include <deque>
#include <map>
#include <vector>

class kxConnection;

class DebugStatement {
public:
    // Parses `sql` on the session; raises kxConnection::exception.
    DebugStatement(kxConnection& session, const wxString& sql);

    void BindInt(const wchar_t* name, int value);
    void BindText(const wchar_t* name, const wxString& value);
    // An out text of `capacity` characters.
    void OutText(const wchar_t* name, unsigned capacity);
    void OutInt(const wchar_t* name) { BindInt(name, 0); }

    void Execute();

    int Int(const wchar_t* name) const;
    wxString Text(const wchar_t* name) const;

private:
    kxConnection& m_session;
    std::deque<int> m_ints;
    std::deque<std::vector<wchar_t>> m_texts;
    std::map<wxString, int*> m_intByName;
    std::map<wxString, const std::vector<wchar_t>*> m_textByName;
};
