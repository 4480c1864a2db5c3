#include "db/statement_event.h"

#include <wx/window.h>

wxDEFINE_EVENT(kxEVT_STATEMENT, kxStatementEvent);
wxIMPLEMENT_DYNAMIC_CLASS(kxStatementEvent, wxNotifyEvent);

kxStatementEvent::kxStatementEvent(wxEventType type, int id) : wxNotifyEvent(type, id) {}

kxStatementEvent::kxStatementEvent(const kxStatementEvent& other)
    : wxNotifyEvent(other),
      m_status(other.m_status),
      m_currentLine(other.m_currentLine),
      // Own copies: the clone crosses from the worker to the interface thread.
      m_message(other.m_message.Clone()),
      m_errorOffset(other.m_errorOffset),
      m_errorLine(other.m_errorLine),
      m_errorPos(other.m_errorPos),
      m_errorCode(other.m_errorCode),
      m_sqlType(other.m_sqlType),
      m_dbAlias(other.m_dbAlias.Clone())
{
}

wxEvent* kxStatementEvent::Clone() const
{
    return new kxStatementEvent(*this);
}

kxStatementEvent& kxStatementEvent::SetStatementStatus(int status)
{
    m_status = status;
    return *this;
}

kxStatementEvent& kxStatementEvent::SetCurrentLine(int line)
{
    m_currentLine = line;
    return *this;
}

kxStatementEvent& kxStatementEvent::SetErrorOffset(int offset)
{
    m_errorOffset = offset;
    return *this;
}

kxStatementEvent& kxStatementEvent::SetErrorPos(int pos)
{
    m_errorPos = pos;
    return *this;
}

kxStatementEvent& kxStatementEvent::SetErrorCode(int code)
{
    m_errorCode = code;
    return *this;
}

kxStatementEvent& kxStatementEvent::SetSqlType(int type)
{
    m_sqlType = type;
    return *this;
}

void kxStatementEvent::SetErrorLine(int line)
{
    m_errorLine = m_currentLine + line;
}

void kxStatementEvent::SetMessage(const wxString& message)
{
    m_message = message.Clone();
}

void kxStatementEvent::SetDbAlias(const wxString& alias)
{
    m_dbAlias = alias.Clone();
}

namespace {
void PropagateKey(wxKeyEvent& event)
{
    event.ResumePropagation(1);
    event.Skip();
}
}  // namespace

CEventPropagator::CEventPropagator()
{
    Bind(wxEVT_KEY_DOWN, &PropagateKey);
    Bind(wxEVT_KEY_UP, &PropagateKey);
}

// The handlers are bound on the windows themselves rather than pushed as
// separate handler objects: a pushed handler must be popped again before its
// window dies, and these windows are destroyed by their parents at any time.
// Bound handlers run before the window's own table, as a pushed one would.
void CEventPropagator::registerFor(wxWindow* window)
{
    if (!window)
        return;
    for (wxWindow* child : window->GetChildren()) {
        child->Bind(wxEVT_KEY_DOWN, &PropagateKey);
        child->Bind(wxEVT_KEY_UP, &PropagateKey);
        registerFor(child);
    }
}
