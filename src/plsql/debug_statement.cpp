#include "plsql/debug_statement.h"

#include "db/connection.h"

DebugStatement::DebugStatement(kxConnection& session, const wxString& sql) : m_session(session)
{
    m_session.parse(sql);
}

void DebugStatement::BindInt(const wchar_t* name, int value)
{
    m_ints.push_back(value);
    m_intByName[wxString(name).Upper()] = &m_ints.back();
    if (!OCI_BindInt(m_session.GetStatement(), name, &m_ints.back()))
        ThrowException();
}

void DebugStatement::BindText(const wchar_t* name, const wxString& value)
{
    const std::wstring w = value.ToStdWstring();
    m_texts.emplace_back(w.begin(), w.end());
    m_texts.back().push_back(L'\0');
    m_textByName[wxString(name).Upper()] = &m_texts.back();
    if (!OCI_BindString(m_session.GetStatement(), name, m_texts.back().data(), 0))
        ThrowException();
}

void DebugStatement::OutText(const wchar_t* name, unsigned capacity)
{
    m_texts.emplace_back(capacity + 1, L'\0');
    m_textByName[wxString(name).Upper()] = &m_texts.back();
    if (!OCI_BindString(m_session.GetStatement(), name, m_texts.back().data(), capacity))
        ThrowException();
}

void DebugStatement::Execute()
{
    m_session.executeStmt();
}

int DebugStatement::Int(const wchar_t* name) const
{
    auto it = m_intByName.find(wxString(name).Upper());
    return it == m_intByName.end() ? 0 : *it->second;
}

wxString DebugStatement::Text(const wchar_t* name) const
{
    auto it = m_textByName.find(wxString(name).Upper());
    return it == m_textByName.end() ? wxString() : wxString(it->second->data());
}
