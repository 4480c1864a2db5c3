#pragma once
// One Oracle session and the error type of every database operation.
#include <wx/string.h>
#include <wx/thread.h>

#include <map>
#include <vector>

#include "db/dictionary_slot.h"
#include "db/list_out.h"
#include "db/value.h"
#include "ocilib/ocilib.h"

class kxConnection {
public:
    class exception : public wxString {
    public:
        // The code starts at 0: errors this layer raises itself carry no
        // Oracle number; library errors and the busy error set theirs.
        exception(const wxString& message, int position);
        exception(const exception& other) = default;
        exception& operator=(const exception& other) = default;

        // Column of the error within its line of the SQL text.
        int pos() const;
        // Line of the error within the SQL text, from 0.
        int line() const;

        int GetPosition() const { return m_position; }
        const wxString& GetSql() const { return m_sql; }
        int GetCode() const { return m_code; }

        int m_position;  // character offset in m_sql; -1 when none
        wxString m_sql;  // the statement the error belongs to
        int m_code;      // Oracle error number; -999 for a busy session
    };

    // Opens a session. `address` (host, port, "SID" or "SERVICE_NAME", value)
    // is used only when `netServiceName` is empty.
    kxConnection(const wxString& netServiceName, const wxString& user, const wxString& password,
                 unsigned int mode, const std::vector<wxString>& address, int fetchSize);
    // Opens a second, independent session with the same login.
    kxConnection(kxConnection& other);
    virtual ~kxConnection();

    static void CleanUp();

    void Disconnect();
    bool IsConnected();
    void cancelAll();
    // Cuts the connection under a call that a cancel did not end (from any
    // thread); the session is lost.
    void sever();
    void commit();
    void rollback();
    // Whether the session's transaction has written what a commit would
    // keep: closing the session must not drop it unasked. A session still
    // busy with a statement may hold anything (true); a lost or closed one
    // holds nothing the user could keep (false).
    bool HoldsChanges();

    void parse(const wxString& sql);
    void executeStmt();
    // The same on a statement the caller made on this session (GetHandle)
    // and keeps: a call repeated many times is parsed once.
    void parse(OCI_Statement* stmt, const wxString& sql);
    void executeStmt(OCI_Statement* stmt);
    void execute(const wxString& sql, std::vector<kxWValue>& values);
    void execute(std::vector<t_ListOut>& outs);

    void SetServerOutput(bool on);
    bool GetServerOutput() const { return m_serverOutput; }
    void PollServerOutput();

    void Reconnect();
    void CreateConnection();
    void ChangeNlsDateFormat();

    // Changes the session user's password on the server, which checks the old
    // one, and keeps the new one for Reconnect and copies. A password holding
    // a double quote is refused before anything is sent.
    void ChangePassword(const wxString& oldPassword, const wxString& newPassword);

    static bool DateFromText(OCI_Date* date, const wxString& text);
    // Reads the user's timestamp text with up to nine fractional digits and,
    // where the text has one, its zone.
    static bool TimestampFromText(OCI_Timestamp* timestamp, const wxString& text);
    // OCI_TIMESTAMP_TZ for a text that carries a zone, else OCI_TIMESTAMP.
    static unsigned int TimestampTextKind(const wxString& text);
    // `digits` fractional digits (0 to 9, as the column declares them); -1
    // for a value of no column: every digit it holds, at least six. A value
    // with a time zone writes its zone too.
    static wxString TimeStampToText(OCI_Timestamp* timestamp, int digits = -1);
    // The whole value in ExactTimestampModel, with the same fractional
    // digits; empty for a year no four digits hold.
    static wxString TimestampExactText(OCI_Timestamp* timestamp, int digits = -1);
    // The model of a timestamp's whole text (its digits and zone).
    static wxString ExactTimestampModelOf(const wxString& exact);
    // Read the whole text of a value (kxWValue::exactMoment).
    static bool DateFromExactText(OCI_Date* date, const wxString& exact);
    static bool TimestampFromExactText(OCI_Timestamp* timestamp, const wxString& exact);
    // The Oracle formats of the user's date and timestamp text.
    static wxString DateTextFormat();
    static wxString TimestampTextFormat();
    static wxString TimestampTextFormat(int digits, bool withZone);

    // The default statement of the calling thread: parse, the direct binds of
    // its callers, executeStmt and both execute operations work on it. Each
    // thread has its own, so a worker's prepared call and binds are never
    // replaced by another thread's parse.
    OCI_Statement* GetStatement();
    OCI_Connection* GetHandle() const { return m_connection; }

    const wxString& GetDisplayName() const { return m_displayName; }
    const wxString& GetUser() const { return m_user; }
    // For handing the login on to a program that must log in as the user (tkprof's explain).
    const wxString& GetPassword() const { return m_password; }
    const wxString& GetConnectId() const { return m_connectId; }
    const wxString& GetConnectString() const { return m_connectString; }
    unsigned int GetMode() const { return m_mode; }
    int GetFetchSize() const { return m_fetchSize; }
    void SetFetchSize(int size) { m_fetchSize = size; }
    bool UseDbaViews() const { return m_useDbaViews; }
    void SetUseDbaViews(bool on) { m_useDbaViews = on; }
    double GetVersion() const { return m_version; }
    const wxString& GetVersionText() const { return m_versionText; }

    // Builds the descriptor and connect identifier of a direct login; throws
    // when a part could change the descriptor's shape.
    static void BuildDirectLogin(const std::vector<wxString>& address, wxString& descriptor,
                                 wxString& connectId);
    // The number the next session will get in its display name.
    static int SessionCounter();

    wxSemaphore m_busy;
    kxDictionarySlot m_dictionary;
    OCI_Connection* m_connection = nullptr;
    bool m_serverOutput = false;
    bool m_useDbaViews = false;
    wxString m_user;
    wxString m_password;
    wxString m_connectString;
    wxString m_connectId;
    unsigned int m_mode = 0;
    wxString m_displayName;
    wxString m_versionText;
    double m_version = 0;
    int m_fetchSize = 500;

private:
    kxConnection& operator=(const kxConnection&) = delete;
    void ForgetStatements();

    // The connecting thread's default statement. Not for callers: a thread
    // that binds directly takes its own with GetStatement().
    OCI_Statement* m_statement = nullptr;

    wxMutex m_statementsLock;
    std::map<wxThreadIdType, OCI_Statement*> m_threadStatements;
};

// The client library's last error of the calling thread as an exception:
// message, Oracle code, and the SQL text and error offset of its statement.
kxConnection::exception LastException();
// Throws it.
[[noreturn]] void ThrowException();

// The busy guard of a session: tried once, never waited on; released on every
// way out of the scope that took it.
class kxBusyGuard {
public:
    explicit kxBusyGuard(kxConnection& connection);
    ~kxBusyGuard();
    kxBusyGuard(const kxBusyGuard&) = delete;
    kxBusyGuard& operator=(const kxBusyGuard&) = delete;

    // The semaphore's answer; the guard is held after wxSEMA_NO_ERROR.
    wxSemaError Take();
    // Takes the guard or throws "Task is running. Please Wait" (code -999,
    // position 1) with `sql` as the SQL text.
    void TakeOrThrow(const wxString& sql);
    bool Held() const { return m_held; }
    void Release();

private:
    kxConnection& m_connection;
    bool m_held = false;
};

// The busy error of a session.
kxConnection::exception BusyException(const wxString& sql);
// The error of a call on a session that was disconnected (or of a query
// whose session was disconnected, reconnected or deleted since).
kxConnection::exception NotConnectedException();
