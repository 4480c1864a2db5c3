#include "db/connection.h"

#include <wx/intl.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/date_text.h"
#include "db/db_host.h"
#include "db/password_dialog.h"
#include "db/query.h"
#include "db/session_watch.h"
#include "db/transaction_watch.h"
#include "ocilib/transaction_end.h"

namespace {

// The session counter is only touched by the main constructor, which runs on
// the user-interface thread.
int g_sessionCounter = 0;

wxString FromOci(const wchar_t* text)
{
    return text ? wxString(text) : wxString();
}

wxString RemoveCarriageReturns(const wxString& text)
{
    wxString out(text);
    out.Replace(wxS("\r"), wxEmptyString);
    return out;
}

// The Oracle format whose display form is in effect. The preferences publish
// the display forms for every thread (and exist only from the first login
// on), so the Oracle format is found from them; the defaults stand in for a
// form no Oracle format matches.
wxString OracleFormatOf(const std::map<wxString, wxString>& formats, const wxString& strftime,
                        const wxString& fallback)
{
    for (const auto& f : formats)
        if (f.second == strftime)
            return f.first;
    return fallback;
}

wxString DateFormat()
{
    return OracleFormatOf(OracleDateFormats(), DisplayDateTextFormat().dateFormat,
                          wxS("DD-MM-RR"));
}

wxString TimeFormat()
{
    return OracleFormatOf(OracleTimeFormats(), DisplayDateTextFormat().timeFormat,
                          wxS("HH12:MI PM"));
}

// The time part of timestamp text read from the user: the fraction takes up
// to nine digits, as many as a TIMESTAMP holds.
wxString TimeIntervalFormat()
{
    return wxS("HH24:MI:SS.FF9");
}

const wxChar* const kZoneFormat = wxS(" TZH:TZM");

int ServerOutputBufferSize()
{
    // The preferences live in a window: only the window thread reads them.
    if (wxIsMainThread()) {
        const int size = DbHost().ServerOutputBufferSize();
        if (size > 0)
            return size;
    }
    return 1000000;
}

bool IsPlainName(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text) {
        const wxChar ch = c;
        if (!(wxIsalnum(ch) || ch == wxT('_') || ch == wxT('.') || ch == wxT('-') ||
              ch == wxT('$') || ch == wxT('#')))
            return false;
    }
    return true;
}

// The library tells the session how its transaction ended, whatever
// ended it; the session's watchers hear it from there.
void OnTransactionEnd(OCI_Connection*, unsigned int how, void* context)
{
    TransactionEnd end = TransactionEnd::Ended;
    switch (how) {
    case OCI_TRANSACTION_COMMITTED: end = TransactionEnd::Committed; break;
    case OCI_TRANSACTION_ROLLED_BACK: end = TransactionEnd::RolledBack; break;
    case OCI_TRANSACTION_TO_SAVEPOINT: end = TransactionEnd::ToSavepoint; break;
    default: break;
    }
    transaction_watch::Ended(*static_cast<kxConnection*>(context), end);
}

}  // namespace

// ---------------------------------------------------------------------------
// exception

kxConnection::exception::exception(const wxString& message, int position)
    : wxString(message), m_position(position), m_code(0)
{
}

int kxConnection::exception::pos() const
{
    if (m_sql.empty())
        return 0;
    const size_t upto = m_position < 0 ? 0 : std::min<size_t>(m_position, m_sql.length());
    const size_t lf = m_sql.substr(0, upto).rfind(wxT('\n'));
    if (lf == wxString::npos)
        return m_position;
    return m_position - static_cast<int>(lf);
}

int kxConnection::exception::line() const
{
    if (m_sql.empty())
        return 0;
    const size_t upto = m_position < 0 ? 0 : std::min<size_t>(m_position, m_sql.length());
    int lines = 0;
    for (size_t i = 0; i < upto; ++i)
        if (m_sql[i] == wxT('\n'))
            ++lines;
    return lines;
}

kxConnection::exception LastException()
{
    OCI_Error* err = OCI_GetLastError();
    wxString message = err ? FromOci(OCI_ErrorGetString(err)) : wxString(_("Unknown database error"));
    kxConnection::exception e(message, 0);
    if (err) {
        e.m_code = OCI_ErrorGetOCICode(err);
        OCI_Statement* stmt = OCI_ErrorGetStatement(err);
        if (stmt) {
            e.m_sql = FromOci(OCI_GetSql(stmt));
            e.m_position = static_cast<int>(OCI_GetSqlErrorPos(stmt));
        }
    }
    return e;
}

void ThrowException()
{
    throw LastException();
}

kxConnection::exception BusyException(const wxString& sql)
{
    kxConnection::exception e(_("Task is running. Please Wait"), 1);
    e.m_code = -999;
    e.m_sql = sql;
    return e;
}

namespace {

// The error of a commit that ended the transaction by rolling it back: the
// server's error under a plain sentence that says so.
kxConnection::exception RolledBackException(const kxConnection::exception& cause)
{
    kxConnection::exception e(cause);
    static_cast<wxString&>(e) =
        _("The transaction was rolled back instead of committed: every change made since the last "
          "commit is undone.") +
        "\n" + wxString(cause);
    return e;
}

}  // namespace

kxConnection::exception NotConnectedException()
{
    return kxConnection::exception(_("Not connected"), -1);
}

// ---------------------------------------------------------------------------
// busy guard

kxBusyGuard::kxBusyGuard(kxConnection& connection) : m_connection(connection) {}

kxBusyGuard::~kxBusyGuard()
{
    Release();
}

wxSemaError kxBusyGuard::Take()
{
    if (m_held)
        return wxSEMA_NO_ERROR;
    const wxSemaError rc = m_connection.m_busy.TryWait();
    m_held = rc == wxSEMA_NO_ERROR;
    return rc;
}

void kxBusyGuard::TakeOrThrow(const wxString& sql)
{
    if (Take() != wxSEMA_NO_ERROR)
        throw BusyException(sql);
}

void kxBusyGuard::Release()
{
    if (m_held) {
        m_held = false;
        m_connection.m_busy.Post();
    }
}

// ---------------------------------------------------------------------------
// session

int kxConnection::SessionCounter()
{
    return g_sessionCounter + 1;
}

void kxConnection::BuildDirectLogin(const std::vector<wxString>& address, wxString& descriptor,
                                    wxString& connectId)
{
    // Every part goes into the descriptor verbatim, so a blank, a parenthesis
    // or an equals sign could add or change its clauses.
    if (address.size() < 4)
        throw exception(_("Direct login needs a host, a port and a SID or service name."), -1);
    const wxString& host = address[0];
    const wxString& port = address[1];
    const wxString& kind = address[2];
    const wxString& value = address[3];
    if (!IsPlainName(host))
        throw exception(wxString::Format(_("Invalid host name \"%s\"."), host), -1);
    unsigned long portNumber = 0;
    if (port.empty() || !port.IsNumber() || !port.ToULong(&portNumber) || portNumber == 0 ||
        portNumber > 65535)
        throw exception(wxString::Format(_("Invalid port \"%s\": a number is expected."), port), -1);
    if (kind != wxS("SID") && kind != wxS("SERVICE_NAME"))
        throw exception(wxString::Format(_("Invalid connect kind \"%s\"."), kind), -1);
    if (!IsPlainName(value))
        throw exception(wxString::Format(_("Invalid SID or service name \"%s\"."), value), -1);
    descriptor = wxString::Format(
        wxS("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=%s)(PORT=%s))(CONNECT_DATA=(%s=%s)))"), host,
        port, kind, value);
    connectId = wxS("//") + host + wxS(":") + port + wxS("/") + value;
}

kxConnection::kxConnection(const wxString& netServiceName, const wxString& user,
                           const wxString& password, unsigned int mode,
                           const std::vector<wxString>& address, int fetchSize)
    : m_busy(1, 0),
      m_user(user),
      m_password(password),
      m_connectString(netServiceName),
      m_mode(mode)
{
    if (!OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT))
        throw exception(_("OCI_Initialize() Fail..Oracle share lib not setup properly."), -1);
    // A unit created with compilation errors succeeds with a warning the
    // worksheet reports; failing calls are told apart as before.
    OCI_EnableWarnings(true);
    m_fetchSize = fetchSize;
    m_connectId = netServiceName;
    const bool direct = netServiceName.empty();
    if (direct)
        BuildDirectLogin(address, m_connectString, m_connectId);

    CreateConnection();

    ++g_sessionCounter;
    if (!direct)
        m_displayName =
            wxString::Format(_("%s@%s(%i)"), m_user, netServiceName, g_sessionCounter);
    else
        m_displayName =
            wxString::Format(_("%s@%s:%s(%i)"), m_user, address[3], address[0], g_sessionCounter);
}

kxConnection::kxConnection(kxConnection& other)
    : m_busy(1, 0),
      m_user(other.m_user),
      m_password(other.m_password),
      m_connectString(other.m_connectString),
      m_mode(other.m_mode),
      m_fetchSize(other.m_fetchSize)
{
    CreateConnection();
    m_displayName = other.m_displayName;
}

kxConnection::~kxConnection()
{
    // The library's session may outlive this object (CleanUp frees it).
    if (m_connection)
        OCI_SetTransactionHandler(m_connection, nullptr, nullptr);
    session_watch::Notify(*this, SessionChange::Ending);
    transaction_watch::Forget(*this);
    // The session itself stays open for CleanUp, but the queries must not
    // keep a pointer to this object nor statements that CleanUp frees.
    wxMutexLocker lock(kxQuery::HandlesLock());
    kxQuery::DetachAll(this, true);
}

void kxConnection::CleanUp()
{
    wxMutexLocker lock(kxQuery::HandlesLock());
    kxQuery::DetachAll(nullptr, false);
    OCI_Cleanup();
}

void kxConnection::ForgetStatements()
{
    wxMutexLocker lock(m_statementsLock);
    m_threadStatements.clear();
    m_statement = nullptr;
}

void kxConnection::Disconnect()
{
    if (m_connection && OCI_IsConnected(m_connection)) {
        // The server ends the transaction: nothing here can tell how.
        transaction_watch::Ended(*this, TransactionEnd::Ended);
        session_watch::Notify(*this, SessionChange::Ending);
        // The library frees the statements with the session: queries that
        // outlive it (a result grid's) must not free them again.
        wxMutexLocker lock(kxQuery::HandlesLock());
        kxQuery::DetachAll(this, false);
        OCI_ConnectionFree(m_connection);
        m_connection = nullptr;
        ForgetStatements();
    }
}

bool kxConnection::IsConnected()
{
    kxBusyGuard guard(*this);
    if (guard.Take() != wxSEMA_NO_ERROR)
        return true;
    return m_connection && OCI_IsConnected(m_connection);
}

void kxConnection::cancelAll()
{
    if (m_connection)
        OCI_Break(m_connection);
}

void kxConnection::sever()
{
    if (m_connection)
        OCI_Sever(m_connection);
}

void kxConnection::commit()
{
    // Unlike the server-output calls, a busy commit must not pass silently:
    // the user would believe the transaction was ended.
    kxBusyGuard guard(*this);
    guard.TakeOrThrow(wxEmptyString);
    if (!m_connection)
        throw NotConnectedException();
    // The library tells the watchers how it ended (OnTransactionEnd).
    const unsigned long before = transaction_watch::Number(*this);
    if (OCI_Commit(m_connection))
        return;
    kxConnection::exception e = LastException();
    // A commit the server refused or was cancelled in may still have ended
    // the transaction: then it rolled back, and the user must be told that
    // the work is gone, not only why.
    if (transaction_watch::Number(*this) != before || e.GetCode() == 2091)
        e = RolledBackException(e);
    throw e;
}

void kxConnection::rollback()
{
    kxBusyGuard guard(*this);
    guard.TakeOrThrow(wxEmptyString);
    if (!m_connection)
        throw NotConnectedException();
    if (!OCI_Rollback(m_connection))
        ThrowException();
}

bool kxConnection::HoldsChanges()
{
    kxBusyGuard guard(*this);
    // A worker's short call (a tree's reading) is waited for; a statement
    // that keeps running leaves the answer open.
    for (int waited = 0; guard.Take() != wxSEMA_NO_ERROR; waited += 20) {
        if (waited >= 1000)
            return true;
        wxMilliSleep(20);
    }
    if (!m_connection)
        return false;
    bool holds = false;
    if (OCI_TransactionHoldsChanges(m_connection, &holds))
        return holds;
    // Not told on a live session: asking costs the user a click, guessing
    // no could cost the work.
    return OCI_IsConnected(m_connection);
}

OCI_Statement* kxConnection::GetStatement()
{
    const wxThreadIdType me = wxThread::GetCurrentId();
    wxMutexLocker lock(m_statementsLock);
    auto it = m_threadStatements.find(me);
    if (it != m_threadStatements.end())
        return it->second;
    if (!m_connection)
        return nullptr;
    OCI_Statement* stmt = OCI_StatementCreate(m_connection);
    if (stmt)
        m_threadStatements[me] = stmt;
    return stmt;
}

void kxConnection::parse(const wxString& sql)
{
    parse(GetStatement(), sql);
}

void kxConnection::executeStmt()
{
    executeStmt(GetStatement());
}

void kxConnection::parse(OCI_Statement* stmt, const wxString& sql)
{
    kxBusyGuard guard(*this);
    guard.TakeOrThrow(sql);
    if (!stmt)
        throw NotConnectedException();
    if (!OCI_Parse(stmt, sql.wc_str()))
        ThrowException();
}

void kxConnection::executeStmt(OCI_Statement* stmt)
{
    kxBusyGuard guard(*this);
    guard.TakeOrThrow(wxEmptyString);
    if (!stmt)
        throw NotConnectedException();
    if (!OCI_Execute(stmt))
        ThrowException();
}

void kxConnection::execute(const wxString& sql, std::vector<kxWValue>& /*values*/)
{
    // Every caller passes an empty list: the statement is run as written.
    const wxString text = RemoveCarriageReturns(sql);
    kxBusyGuard guard(*this);
    guard.TakeOrThrow(text);
    OCI_Statement* stmt = GetStatement();
    if (!stmt)
        throw NotConnectedException();
    if (!OCI_Prepare(stmt, text.wc_str()) || !OCI_Execute(stmt))
        ThrowException();
}

void kxConnection::execute(std::vector<t_ListOut>& outs)
{
    // The longest text of a NUMBER (40 digits, a sign, a point, an exponent)
    // with room to spare.
    const int kNumberOutChars = 130;
    OCI_Statement* stmt = GetStatement();
    if (!stmt)
        throw NotConnectedException();
    for (t_ListOut& out : outs) {
        out.null = false;
        if (out.mode == _("IN"))
            continue;
        const wxString name = wxS(":o_") + out.name;
        bool ok = true;
        switch (out.type) {
        // Character types, and the types whose value only text can carry
        // (LONG, RAW, ROWID, NCHAR, LOBs, TIME, intervals, UROWID).
        case 0: case 3: case 4: case 6: case 8: case 9: case 17: case 18: case 19: case 21:
        case 22: case 29: case 30: case 33: case 34: case 35: {
            const int n = out.size < 1 ? 1999 : out.size;
            out.value.text = new wchar_t[n + 1];
            out.value.text[0] = L'\0';
            ok = OCI_BindString(stmt, name.wc_str(), out.value.text, n);
            break;
        }
        // NUMBER, FLOAT, NUMERIC and DECIMAL come back as their decimal text:
        // a NUMBER holds 38 digits, a double only 15. BINARY_FLOAT (40) and
        // BINARY_DOUBLE (41) as the text the server writes of them, which
        // reads back to the same value; an integer held neither.
        case 1: case 2: case 37: case 38: case 40: case 41:
            out.value.text = new wchar_t[kNumberOutChars + 1];
            out.value.text[0] = L'\0';
            ok = OCI_BindString(stmt, name.wc_str(), out.value.text, kNumberOutChars);
            break;
        case 5:
            out.value.date = OCI_DateCreate(nullptr);
            ok = out.value.date && OCI_BindDate(stmt, name.wc_str(), out.value.date);
            break;
        case 14:
            continue;
        case 16:
            out.value.statement = OCI_StatementCreate(m_connection);
            ok = out.value.statement && OCI_BindStatement(stmt, name.wc_str(), out.value.statement);
            break;
        case 31:
        case 32:
        case 36: {
            const unsigned int kind = out.type == 31 ? OCI_TIMESTAMP
                                      : out.type == 32 ? OCI_TIMESTAMP_TZ
                                                       : OCI_TIMESTAMP_LTZ;
            out.value.timestamp = OCI_TimestampCreate(nullptr, kind);
            ok = out.value.timestamp &&
                 OCI_BindTimestamp(stmt, name.wc_str(), out.value.timestamp);
            break;
        }
        default:
            ok = OCI_BindInt(stmt, name.wc_str(), &out.value.i);
            break;
        }
        if (!ok)
            ThrowException();
    }
    if (!OCI_Execute(stmt))
        ThrowException();
    for (t_ListOut& out : outs) {
        if (out.mode == _("IN") || out.type == 14)
            continue;
        const wxString name = wxS(":o_") + out.name;
        out.null = OCI_BindIsNull(OCI_GetBind2(stmt, name.wc_str()));
    }
}

void kxConnection::SetServerOutput(bool on)
{
    kxBusyGuard guard(*this);
    if (guard.Take() != wxSEMA_NO_ERROR)
        return;
    const bool ok = on ? OCI_ServerEnableOutput(m_connection, ServerOutputBufferSize(), 10, 255)
                       : OCI_ServerDisableOutput(m_connection);
    if (!ok)
        ThrowException();
    m_serverOutput = on;
}

void kxConnection::PollServerOutput()
{
    kxBusyGuard guard(*this);
    if (guard.Take() != wxSEMA_NO_ERROR)
        return;
    while (const wchar_t* line = OCI_ServerGetOutput(m_connection)) {
        DbHost().AppendMessage(2, FromOci(line), m_displayName);
    }
}

void kxConnection::Reconnect()
{
    // The old server session ends its transaction as it goes: nothing here
    // can tell how.
    transaction_watch::Ended(*this, TransactionEnd::Ended);
    session_watch::Notify(*this, SessionChange::Reconnecting);
    struct Resumed {
        kxConnection& session;
        ~Resumed() { session_watch::Notify(session, SessionChange::Reconnected); }
    } resumed{*this};
    OCI_Connection* old = m_connection;
    {
        wxMutexLocker lock(kxQuery::HandlesLock());
        kxQuery::DetachAll(this, false);
        m_connection = nullptr;
        ForgetStatements();
    }
    try {
        CreateConnection();
    } catch (...) {
        if (old)
            OCI_ConnectionFree(old);
        throw;
    }
    if (old)
        OCI_ConnectionFree(old);
    // The new server session starts without DBMS_OUTPUT: switch it on again
    // as the session's flag (and the tool bar showing it) says. A refusal
    // turns the flag off, so nothing claims output that is not collected.
    if (m_serverOutput && !OCI_ServerEnableOutput(m_connection, ServerOutputBufferSize(), 10, 255)) {
        m_serverOutput = false;
        ThrowException();
    }
}

void kxConnection::CreateConnection()
{
    OCI_Connection* con = OCI_ConnectionCreate(m_connectString.wc_str(), m_user.wc_str(),
                                               m_password.wc_str(), m_mode);
    if (!con) {
        OCI_Error* err = OCI_GetLastError();
        if (!err || OCI_ErrorGetOCICode(err) != 28001)
            ThrowException();
        // Keep the expiry error: the dialog's own calls must not replace it.
        kxConnection::exception expired(FromOci(OCI_ErrorGetString(err)), 0);
        expired.m_code = 28001;
        wxString newPassword;
        {
            kxPasswordDlg dlg(DbHost().DialogParent(), wxID_ANY,
                              _("You password has expired"), m_password);
            if (dlg.ShowModal() != wxID_OK)
                throw expired;
            newPassword = dlg.GetNewPassword();
        }
        if (!OCI_SetUserPassword(m_connectString.wc_str(), m_user.wc_str(), m_password.wc_str(),
                                 newPassword.wc_str()))
            ThrowException();
        m_password = newPassword;
        con = OCI_ConnectionCreate(m_connectString.wc_str(), m_user.wc_str(), m_password.wc_str(),
                                   m_mode);
        if (!con)
            ThrowException();
    }
    m_connection = con;
    OCI_SetTransactionHandler(m_connection, &OnTransactionEnd, this);
    m_statement = GetStatement();
    if (!m_statement)
        ThrowException();

    const wxString banner = FromOci(OCI_GetVersionServer(m_connection));
    const int major = OCI_GetServerMajorVersion(m_connection);
    const int minor = OCI_GetServerMinorVersion(m_connection);
    static const wxRegEx versionPattern(wxS("[0-9]+\\.[0-9\\.]+[0-9]"), wxRE_EXTENDED);
    // wxRegEx keeps its match state inside the object: one search at a time.
    static wxMutex versionLock;
    {
        wxMutexLocker lock(versionLock);
        if (versionPattern.Matches(banner))
            m_versionText = versionPattern.GetMatch(banner);
    }
    m_version = major + minor / 10.0;

    ChangeNlsDateFormat();
}

void kxConnection::ChangeNlsDateFormat()
{
    const wxString sql =
        wxString::Format(_("ALTER SESSION SET NLS_DATE_FORMAT = '%s'"), DateFormat());
    OCI_Statement* stmt = GetStatement();
    if (!stmt)
        throw NotConnectedException();
    if (!OCI_ExecuteStmt(stmt, sql.wc_str()))
        ThrowException();
}

void kxConnection::ChangePassword(const wxString& oldPassword, const wxString& newPassword)
{
    if (newPassword.Find(wxT('"')) != wxNOT_FOUND || oldPassword.Find(wxT('"')) != wxNOT_FOUND ||
        m_user.Find(wxT('"')) != wxNOT_FOUND)
        throw exception(_("A password must not contain a double quote (\")."), -1);
    if (newPassword.empty())
        throw exception(_("The new password is empty."), -1);
    // REPLACE makes the server check the old password itself.
    const wxString sql = wxString::Format(wxS("ALTER USER \"%s\" IDENTIFIED BY \"%s\" REPLACE \"%s\""),
                                          m_user, newPassword, oldPassword);
    std::vector<kxWValue> none;
    try {
        execute(sql, none);
    } catch (exception& e) {
        // The statement holds both passwords: never hand it on for display.
        e.m_sql.clear();
        e.m_position = -1;
        throw;
    }
    m_password = newPassword;
}

wxString kxConnection::DateTextFormat()
{
    return DateFormat() + wxS(" ") + TimeFormat();
}

wxString kxConnection::TimestampTextFormat()
{
    return DateFormat() + wxS(" ") + TimeIntervalFormat();
}

bool kxConnection::DateFromText(OCI_Date* date, const wxString& text)
{
    const wxString format = DateTextFormat();
    if (OCI_DateFromText(date, text.wc_str(), format.wc_str()))
        return true;
    // A date shown without its time of day (midnight) reads back too.
    return OCI_DateFromText(date, text.wc_str(), DateFormat().wc_str());
}

wxString kxConnection::TimestampTextFormat(int digits, bool withZone)
{
    wxString format = DateFormat() + wxS(" HH24:MI:SS");
    if (digits > 0)
        format += wxString::Format(wxS(".FF%d"), std::min(digits, 9));
    if (withZone)
        format += kZoneFormat;
    return format;
}

namespace {

// The formats a timestamp typed by the user is read in: with a zone (the
// first kZonedInputFormats), with a fraction, whole seconds, a date alone.
const size_t kZonedInputFormats = 2;

std::vector<wxString> TimestampInputFormats()
{
    const wxString seconds = DateFormat() + wxS(" HH24:MI:SS");
    return {kxConnection::TimestampTextFormat() + kZoneFormat, seconds + kZoneFormat,
            kxConnection::TimestampTextFormat(), seconds, DateFormat()};
}

}  // namespace

bool kxConnection::TimestampFromText(OCI_Timestamp* timestamp, const wxString& text)
{
    for (const wxString& format : TimestampInputFormats())
        if (OCI_TimestampFromText(timestamp, text.wc_str(), format.wc_str()))
            return true;
    return false;
}

unsigned int kxConnection::TimestampTextKind(const wxString& text)
{
    OCI_Timestamp* probe = OCI_TimestampCreate(nullptr, OCI_TIMESTAMP);
    if (!probe)
        return OCI_TIMESTAMP;
    const std::vector<wxString> formats = TimestampInputFormats();
    // A text may end before its format does, so a zoned format reads a text
    // without a zone too: the text has one only where no format without a
    // zone reads it whole.
    bool zone = false;
    for (size_t i = 0; i < kZonedInputFormats && !zone; ++i)
        zone = OCI_TimestampFromText(probe, text.wc_str(), formats[i].wc_str());
    for (size_t i = kZonedInputFormats; i < formats.size() && zone; ++i)
        zone = !OCI_TimestampFromText(probe, text.wc_str(), formats[i].wc_str());
    OCI_TimestampFree(probe);
    return zone ? OCI_TIMESTAMP_TZ : OCI_TIMESTAMP;
}

namespace {

// The fractional digits a timestamp's text carries: as its column declares
// them, or, for a value of no column (-1), every digit it holds, at least six.
int ShownFractionDigits(OCI_Timestamp* timestamp, int digits)
{
    if (digits >= 0)
        return digits;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, nanos = 0;
    if (!OCI_TimestampGetDateTime(timestamp, &y, &mo, &d, &h, &mi, &s, &nanos))
        ThrowException();
    int shown = 9;
    while (shown > 6 && nanos % 10 == 0) {
        nanos /= 10;
        --shown;
    }
    return shown;
}

wxString TimestampText(OCI_Timestamp* timestamp, const wxString& format, int digits)
{
    wchar_t buffer[261];
    buffer[0] = 0;
    if (!OCI_TimestampToText(timestamp, format.wc_str(), 260, buffer, digits > 0 ? digits : 6))
        ThrowException();
    return FromOci(buffer);
}

}  // namespace

wxString kxConnection::TimeStampToText(OCI_Timestamp* timestamp, int digits)
{
    const bool zone = OCI_TimestampGetType(timestamp) == OCI_TIMESTAMP_TZ;
    const int shown = ShownFractionDigits(timestamp, digits);
    return TimestampText(timestamp, TimestampTextFormat(shown, zone), shown);
}

wxString kxConnection::TimestampExactText(OCI_Timestamp* timestamp, int digits)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, nanos = 0;
    if (!OCI_TimestampGetDateTime(timestamp, &y, &mo, &d, &h, &mi, &s, &nanos))
        ThrowException();
    if (y < 1 || y > 9999)
        return wxString();
    const bool zone = OCI_TimestampGetType(timestamp) == OCI_TIMESTAMP_TZ;
    const int shown = ShownFractionDigits(timestamp, digits);
    return TimestampText(timestamp, ExactTimestampModel(shown, zone), shown);
}

wxString kxConnection::ExactTimestampModelOf(const wxString& exact)
{
    // "YYYY-MM-DD HH:MI:SS[.fraction][ +HH:MI]"
    const size_t point = exact.find('.');
    int digits = 0;
    if (point != wxString::npos)
        while (point + 1 + digits < exact.length() && wxIsdigit(exact[point + 1 + digits]))
            ++digits;
    return ExactTimestampModel(digits, exact.find(' ', 11) != wxString::npos);
}

bool kxConnection::DateFromExactText(OCI_Date* date, const wxString& exact)
{
    return OCI_DateFromText(date, exact.wc_str(), ExactDateModel().wc_str());
}

bool kxConnection::TimestampFromExactText(OCI_Timestamp* timestamp, const wxString& exact)
{
    return OCI_TimestampFromText(timestamp, exact.wc_str(), ExactTimestampModelOf(exact).wc_str());
}
