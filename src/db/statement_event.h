#pragma once
// The status report that worker threads post to their window: a statement
// started, finished or failed, or the whole task ended.
#include <wx/event.h>
#include <wx/string.h>

class wxWindow;

enum StatementStatus {
    STATEMENT_STARTED = 0,
    STATEMENT_DONE = 1,
    STATEMENT_ERROR = -1,
    STATEMENT_FINISHED = 3,
};

class kxStatementEvent : public wxNotifyEvent {
public:
    kxStatementEvent(wxEventType type = wxEVT_NULL, int id = 0);
    kxStatementEvent(const kxStatementEvent& other);

    wxEvent* Clone() const override;

    kxStatementEvent& SetStatementStatus(int status);
    kxStatementEvent& SetCurrentLine(int line);
    kxStatementEvent& SetErrorOffset(int offset);
    kxStatementEvent& SetErrorPos(int pos);
    kxStatementEvent& SetErrorCode(int code);
    kxStatementEvent& SetSqlType(int type);
    // `line` counts within the statement; the current line must be set first.
    void SetErrorLine(int line);
    void SetMessage(const wxString& message);
    void SetDbAlias(const wxString& alias);

    int GetStatementStatus() const { return m_status; }
    int GetCurrentLine() const { return m_currentLine; }
    int GetErrorOffset() const { return m_errorOffset; }
    int GetErrorLine() const { return m_errorLine; }
    int GetErrorPos() const { return m_errorPos; }
    int GetErrorCode() const { return m_errorCode; }
    int GetSqlType() const { return m_sqlType; }
    wxString GetMessage() const { return m_message; }
    wxString GetDbAlias() const { return m_dbAlias; }

private:
    int m_status = 0;
    int m_currentLine = -1;
    wxString m_message;
    int m_errorOffset = -1;
    int m_errorLine = -1;
    int m_errorPos = -1;
    int m_errorCode = 0;
    int m_sqlType = 5;
    wxString m_dbAlias;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(kxStatementEvent);
};

wxDECLARE_EVENT(kxEVT_STATEMENT, kxStatementEvent);

typedef void (wxEvtHandler::*kxStatementEventFunction)(kxStatementEvent&);
#define kxStatementEventHandler(func) wxEVENT_HANDLER_CAST(kxStatementEventFunction, func)
// Event table entry for a window's status handler, any id.
#define EVT_KX_STATEMENT(func) \
    wx__DECLARE_EVT1(kxEVT_STATEMENT, wxID_ANY, kxStatementEventHandler(func))

// Lets key presses in a panel's descendants travel up to the panel, so its
// shortcuts work wherever the focus is inside it.
class CEventPropagator : public wxEvtHandler {
public:
    CEventPropagator();
    static void registerFor(wxWindow* window);
};
