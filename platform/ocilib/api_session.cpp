// Environment, errors, sessions, server output, statements and binds.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "ocilib/api_internal.h"
#include "ocilib/name_resolution.h"
#include "ocilib/statement_log.h"
#include "ocilib/text.h"

using ocilib::DbError;
using ocilib::Narrow;
using ocilib::Widen;

namespace {

// Manages connections, statements, binds and errors on top of a driver created on demand. A
// connection owns a driver session and its statements; a statement is prepared, given pointers to
// the caller's variables and executed, and RunExecute then reads those variables, sends them,
// writes out values back and leaves a result set. Failures pass through Raise, which records the
// thread's last error and calls the handler. This mutex guards the driver, the handler and the
// connection list, while each connection has a recursive mutex for its session, because a handler
// called with it held may use the API again.
std::mutex g_mu;
POCI_ERROR g_handler = nullptr;
std::atomic<bool> g_warnings{false};
std::unique_ptr<ocilib::Driver> g_driver;
std::vector<OCI_Connection*> g_connections;

// The last error is kept per thread, so one thread's failure never shows up in another. ClearError
// only lowers the flag below; the object itself lives until the next error on the thread, so a
// pointer already handed out remains readable.
thread_local std::unique_ptr<OCI_Error> t_error;
thread_local bool t_error_set = false;

// Creates the driver if there is none yet, so connecting works without OCI_Initialize. It takes
// g_mu, which is not recursive, so callers must not hold it.
ocilib::Driver* TheDriver()
{
    std::lock_guard<std::mutex> lock(g_mu);
    if (!g_driver)
        g_driver = ocilib::MakeSandboxDriver();
    return g_driver.get();
}

// Brings a caller's bind name into the form used for comparison: leading colons and spaces go, a
// quoted name keeps its case without the quotes, and the rest is upper-cased. So ":emp_id" becomes
// EMP_ID and ":\"Emp\"" becomes Emp.
std::string BindName(const wchar_t* name)
{
    std::string n = Narrow(name);
    size_t start = 0;
    while (start < n.size() && (n[start] == ':' || n[start] == ' '))
        ++start;
    n = n.substr(start);
    if (n.size() >= 2 && n.front() == '"' && n.back() == '"')
        return n.substr(1, n.size() - 2);
    for (auto& c : n)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

// Copies the session's date and timestamp formats to where CellText finds them. It runs after
// connecting and after every execution, since a statement can change the session's formats.
void RefreshFormats(OCI_Connection* con)
{
    auto now = con->CurrentFormats();
    std::wstring date = Widen(con->session->DateFormat());
    std::wstring timestamp = Widen(con->session->TimestampFormat());
    if (now->date != date || now->timestamp != timestamp)
        std::atomic_store(&con->formats, std::shared_ptr<const OCI_Connection::Formats>(
                                             std::make_shared<OCI_Connection::Formats>(
                                                 OCI_Connection::Formats{date, timestamp})));
}

void DropResult(OCI_Statement* stmt)
{
    stmt->rs.reset();
}

// Deletes a statement after cutting the back pointers of its OCI_Long objects, which would
// otherwise point at freed memory. It leaves the connection's list alone; the callers take care of
// that.
void FreeStatement(OCI_Statement* stmt)
{
    for (OCI_Long* lg : stmt->longs)
        lg->stmt = nullptr;
    delete stmt;
}

}  // namespace

namespace ocilib {

void ClearError() { t_error_set = false; }

namespace {

// Stores the error for this thread and reports it to the handler. With a statement, the error also
// gets a small record of its own holding the SQL and position, so it can be inspected after the
// statement has been freed or prepared again.
void Raise(const DbError& e, OCI_Statement* stmt, bool warning)
{
    auto err = std::make_unique<OCI_Error>();
    err->code = e.code;
    err->warning = warning;
    err->message = Widen(e.message);
    if (stmt) {
        unsigned pos = e.offset > 0 ? static_cast<unsigned>(e.offset) : 0;
        if (!stmt->record)
            stmt->error_pos = pos;
        err->statement = std::make_unique<OCI_Statement>();
        // The record flag marks a statement that only carries error details. The functions that
        // would prepare, execute, bind or free a statement refuse it.
        err->statement->record = true;
        err->statement->sql = stmt->sql;
        err->statement->error_pos = pos;
    }
    t_error = std::move(err);
    t_error_set = true;
    POCI_ERROR handler;
    {
        // The handler is copied under the lock but called after its release: it may call functions
        // that take g_mu, and locking that mutex twice on one thread would deadlock.
        std::lock_guard<std::mutex> lock(g_mu);
        handler = g_handler;
    }
    if (handler)
        handler(t_error.get());
}

}  // namespace

void SetError(const DbError& e, OCI_Statement* stmt) { Raise(e, stmt, false); }

// Warnings are dropped unless OCI_EnableWarnings switched them on. When raised they become the
// thread's last error, although the call that caused them still succeeds.
void SetWarning(const DbError& w, OCI_Statement* stmt)
{
    if (g_warnings.load())
        Raise(w, stmt, true);
}

void SetError(int code, const std::string& text, OCI_Statement* stmt)
{
    SetError(DbError::Make(code, text), stmt);
}

// Raises an argument error and returns false, so that bool functions can return its result
// directly. The zero code is what makes OCI_ErrorGetType report a library error and not an Oracle
// one.
bool ArgError(const char* what)
{
    SetError(DbError{0, std::string("OCI-22002: invalid argument: ") + what, 0}, nullptr);
    return false;
}

}  // namespace ocilib

using ocilib::ArgError;
using ocilib::ClearError;
using ocilib::SetError;

// ---------------------------------------------------------------------------
// Environment and errors

bool OCI_Initialize(POCI_ERROR err_handler, const wchar_t*, unsigned int)
{
    std::lock_guard<std::mutex> lock(g_mu);
    // While a driver exists, a further call changes nothing and keeps the handler already set.
    if (!g_driver) {
        g_driver = ocilib::MakeSandboxDriver();
        g_handler = err_handler;
    }
    return true;
}

bool OCI_Cleanup()
{
    std::vector<OCI_Connection*> open;
    {
        std::lock_guard<std::mutex> lock(g_mu);
        // Works on a copy of the list, because OCI_ConnectionFree takes g_mu itself and erases
        // from g_connections.
        open = g_connections;
    }
    for (OCI_Connection* con : open)
        OCI_ConnectionFree(con);
    std::lock_guard<std::mutex> lock(g_mu);
    // The driver shuts down only after the sessions made by it are gone, and the handler is
    // cleared last so that errors raised while closing still reach it.
    if (g_driver)
        g_driver->Shutdown();
    g_driver.reset();
    g_handler = nullptr;
    return true;
}

OCI_Error* OCI_GetLastError() { return t_error_set ? t_error.get() : nullptr; }

const wchar_t* OCI_ErrorGetString(OCI_Error* err) { return err ? err->message.c_str() : nullptr; }

int OCI_ErrorGetOCICode(OCI_Error* err) { return err ? err->code : 0; }

bool OCI_EnableWarnings(bool value)
{
    g_warnings.store(value);
    return true;
}

unsigned int OCI_ErrorGetType(OCI_Error* err)
{
    if (!err)
        return 0;
    return err->warning ? OCI_ERR_WARNING : err->code ? OCI_ERR_ORACLE : OCI_ERR_OCILIB;
}

OCI_Statement* OCI_ErrorGetStatement(OCI_Error* err) { return err ? err->statement.get() : nullptr; }

const wchar_t* OCI_GetSql(OCI_Statement* stmt) { return stmt ? stmt->sql.c_str() : nullptr; }

unsigned int OCI_GetSqlErrorPos(OCI_Statement* stmt) { return stmt ? stmt->error_pos : 0; }

// ---------------------------------------------------------------------------
// Sessions

namespace {

// The address the driver connects to for what the caller named; sets
// ORA-12154 when a net service name is found nowhere.
bool ResolveDatabase(const wchar_t* db, std::string& target)
{
    // Resolution happens before the driver is asked for a connection, so an unknown name fails
    // with ORA-12154 and target is left unchanged.
    const ocilib::NameResolution r = ocilib::ResolveConnectName(Narrow(db));
    if (r.kind == ocilib::NameResolution::Unresolved) {
        SetError(DbError::Make(12154, "TNS:could not resolve the connect identifier specified"),
                 nullptr);
        return false;
    }
    target = r.target;
    return true;
}

}  // namespace

// Opens a session and registers the connection. The caller gets a raw pointer that stays valid
// until OCI_ConnectionFree or OCI_Cleanup; on failure nothing is registered and nullptr is
// returned with the error set.
OCI_Connection* OCI_ConnectionCreate(const wchar_t* db, const wchar_t* user, const wchar_t* pwd,
                                     unsigned int mode)
{
    ocilib::Driver* driver = TheDriver();
    std::string target;
    if (!ResolveDatabase(db, target))
        return nullptr;
    DbError err;
    auto session = driver->Connect(target, Narrow(user), Narrow(pwd), mode, err);
    if (!session) {
        SetError(err, nullptr);
        return nullptr;
    }
    auto* con = new OCI_Connection;
    con->session = std::move(session);
    // The callback holds a plain pointer to the connection, which works because the connection
    // owns the session and ends it before being deleted. The handler is looked up on each call, so
    // it can be set or changed later.
    con->session->OnTransactionEnd([con](ocilib::TransactionOutcome how) {
        if (!con->transaction_handler)
            return;
        unsigned int code = OCI_TRANSACTION_ENDED;
        switch (how) {
        case ocilib::TransactionOutcome::Committed: code = OCI_TRANSACTION_COMMITTED; break;
        case ocilib::TransactionOutcome::RolledBack: code = OCI_TRANSACTION_ROLLED_BACK; break;
        case ocilib::TransactionOutcome::Ended: code = OCI_TRANSACTION_ENDED; break;
        case ocilib::TransactionOutcome::ToSavepoint: code = OCI_TRANSACTION_TO_SAVEPOINT; break;
        }
        con->transaction_handler(con, code, con->transaction_context);
    });
    con->banner = Widen(con->session->Banner());
    con->major = con->session->MajorVersion();
    con->minor = con->session->MinorVersion();
    RefreshFormats(con);
    // Locked only for the list itself: TheDriver has already taken and released g_mu, and other
    // threads are not held up while this one connects.
    std::lock_guard<std::mutex> lock(g_mu);
    g_connections.push_back(con);
    return con;
}

// Changes a password with the old one as proof and needs no open connection; the driver is created
// if necessary.
bool OCI_SetUserPassword(const wchar_t* db, const wchar_t* user, const wchar_t* pwd,
                         const wchar_t* new_pwd)
{
    std::string target;
    if (!ResolveDatabase(db, target))
        return false;
    DbError err;
    if (TheDriver()->ChangePassword(target, Narrow(user), Narrow(pwd), Narrow(new_pwd), err))
        return true;
    SetError(err, nullptr);
    return false;
}

bool OCI_ConnectionFree(OCI_Connection* con)
{
    if (!con)
        return ArgError("connection");
    {
        std::lock_guard<std::mutex> lock(g_mu);
        // The pointer is searched for before it is used, so a connection that was already freed is
        // reported as an argument error instead of being dereferenced.
        auto it = std::find(g_connections.begin(), g_connections.end(), con);
        if (it == g_connections.end())
            return ArgError("connection");
        // Taken off the list first, so that of two threads freeing the same connection only one
        // goes on.
        g_connections.erase(it);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(con->mu);
        // Statements first: their cursors close on the session.
        for (OCI_Statement* stmt : con->statements)
            FreeStatement(stmt);
        con->statements.clear();
        con->typeinfos.clear();
        // The session ends inside this block and the connection is deleted after it, because the
        // lock held here is a member of the connection and must be released before its mutex is
        // destroyed.
        con->session.reset();
    }
    delete con;
    return true;
}

bool OCI_IsConnected(OCI_Connection* con)
{
    if (!con)
        return false;
    // The ping shares the session with running calls, so this waits for one that is in progress on
    // another thread.
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    return con->session && con->session->Ping();
}

bool OCI_Break(OCI_Connection* con)
{
    if (!con || !con->session)
        return ArgError("connection");
    // Called without the connection's mutex on purpose: the call to be interrupted is holding it,
    // and waiting for it would mean waiting for that call to finish.
    con->session->Break();
    return true;
}

bool OCI_Sever(OCI_Connection* con)
{
    if (!con || !con->session)
        return ArgError("connection");
    // As in OCI_Break, the mutex is left alone so that a session stuck in a call can still be cut
    // off.
    con->session->Sever();
    return true;
}

bool OCI_Commit(OCI_Connection* con)
{
    if (!con)
        return ArgError("connection");
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    DbError err;
    if (con->session->Commit(err))
        return true;
    SetError(err, nullptr);
    return false;
}

bool OCI_Rollback(OCI_Connection* con)
{
    if (!con)
        return ArgError("connection");
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    DbError err;
    if (con->session->Rollback(err))
        return true;
    SetError(err, nullptr);
    return false;
}

bool OCI_TransactionHoldsChanges(OCI_Connection* con, bool* holds)
{
    if (!con || !con->session)
        return ArgError("connection");
    if (!holds)
        return ArgError("holds");
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    DbError err;
    if (con->session->HoldsChanges(*holds, err))
        return true;
    SetError(err, nullptr);
    return false;
}

// Sets the function told about the end of transactions, together with a context passed back
// unchanged. A null handler switches the reports off.
bool OCI_SetTransactionHandler(OCI_Connection* con, POCI_TRANSACTION_END handler, void* context)
{
    if (!con)
        return ArgError("connection");
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    con->transaction_handler = handler;
    con->transaction_context = context;
    return true;
}

const wchar_t* OCI_GetVersionServer(OCI_Connection* con) { return con ? con->banner.c_str() : nullptr; }
unsigned int OCI_GetServerMajorVersion(OCI_Connection* con) { return con ? con->major : 0; }
unsigned int OCI_GetServerMinorVersion(OCI_Connection* con) { return con ? con->minor : 0; }

// ---------------------------------------------------------------------------
// Server output

bool OCI_ServerEnableOutput(OCI_Connection* con, unsigned int bufsize, unsigned int arrsize,
                            unsigned int lnsize)
{
    if (!con)
        return ArgError("connection");
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    DbError err;
    if (!con->session->EnableOutput(bufsize, err)) {
        SetError(err, nullptr);
        return false;
    }
    // Zero lines per call would never fetch anything, so it becomes 1. A line width of zero, in
    // contrast, means that lines are not cut.
    con->out_lines_per_call = arrsize ? arrsize : 1;
    con->out_line_width = lnsize;
    con->out_pending.clear();
    return true;
}

bool OCI_ServerDisableOutput(OCI_Connection* con)
{
    if (!con)
        return ArgError("connection");
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    DbError err;
    // Lines already fetched are dropped before the server is asked, so none of them appears later
    // even if the call fails.
    con->out_pending.clear();
    if (!con->session->DisableOutput(err)) {
        SetError(err, nullptr);
        return false;
    }
    return true;
}

// Hands out one line per call and fetches the next group only when the waiting ones are used up.
// nullptr means no more output or a failure; only the failure leaves an error set.
const wchar_t* OCI_ServerGetOutput(OCI_Connection* con)
{
    if (!con) {
        ArgError("connection");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    if (con->out_pending.empty()) {
        std::vector<std::string> lines;
        DbError err;
        if (!con->session->GetOutput(con->out_lines_per_call, lines, err)) {
            SetError(err, nullptr);
            return nullptr;
        }
        for (auto& l : lines)
            con->out_pending.push_back(Widen(l));
    }
    ClearError();
    if (con->out_pending.empty())
        return nullptr;
    // The line moves into the connection so that the returned pointer has an owner; it holds until
    // the next line is taken. With a width of 80, a line of 100 characters is cut to 80.
    con->out_current = std::move(con->out_pending.front());
    con->out_pending.pop_front();
    if (con->out_line_width && con->out_current.size() > con->out_line_width)
        con->out_current.resize(con->out_line_width);
    return con->out_current.c_str();
}

// ---------------------------------------------------------------------------
// Statements

OCI_Statement* OCI_StatementCreate(OCI_Connection* con)
{
    if (!con) {
        ArgError("connection");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    auto* stmt = new OCI_Statement;
    stmt->con = con;
    // The connection's list owns the statement: it is freed by OCI_StatementFree or, at the
    // latest, together with the connection.
    con->statements.push_back(stmt);
    return stmt;
}

bool OCI_StatementFree(OCI_Statement* stmt)
{
    if (!stmt || stmt->record || !stmt->con)
        return ArgError("statement");
    // Kept in a local because the lock on the connection's mutex is released only after the
    // statement has been deleted.
    OCI_Connection* con = stmt->con;
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    auto it = std::find(con->statements.begin(), con->statements.end(), stmt);
    // Statements missing from the list, such as cursors owned by a result cell, are refused here
    // and left to their owner.
    if (it == con->statements.end())
        return ArgError("statement");
    con->statements.erase(it);
    // An execution still waiting for LONG data is carried out now, with whatever content has
    // arrived. Its failure shows only as the last error; the statement is freed all the same.
    if (stmt->waiting_for_long)
        ocilib::RunExecute(stmt);
    FreeStatement(stmt);
    return true;
}

namespace ocilib {

// Finishes an execution that waited for LONG data.
bool FinishPending(OCI_Statement* stmt)
{
    if (!stmt->waiting_for_long)
        return true;
    // Lowered before the run, so a failed execution is reported once and not tried again by the
    // next call that comes through here.
    stmt->waiting_for_long = false;
    return RunExecute(stmt);
}

}  // namespace ocilib

// Gives the statement new SQL and clears everything tied to the old: result set, binds, registered
// names and counts. Pointers into the old result set end here, and variables must be bound again.
bool OCI_Prepare(OCI_Statement* stmt, const wchar_t* sql)
{
    if (!stmt || stmt->record || !sql)
        return ArgError("statement");
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    // A waiting execution has to run first, because it still needs the old SQL and binds that are
    // cleared below.
    ocilib::FinishPending(stmt);
    DropResult(stmt);
    stmt->binds.clear();
    stmt->registered.clear();
    stmt->affected = 0;
    stmt->error_pos = 0;
    stmt->sql = sql;
    DbError err;
    // On failure prepared is left null, which OCI_Execute and AddBind later report as a statement
    // that is not prepared.
    stmt->prepared = stmt->con->session->Prepare(Narrow(sql), err);
    if (!stmt->prepared) {
        SetError(err, stmt);
        return false;
    }
    return true;
}

// Prepares and then has the session parse the SQL without executing it. If only the parse fails,
// the statement remains prepared with its text in place, and the error refers to it.
bool OCI_Parse(OCI_Statement* stmt, const wchar_t* sql)
{
    if (!OCI_Prepare(stmt, sql))
        return false;
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    DbError err;
    if (!stmt->con->session->Parse(*stmt->prepared, err)) {
        SetError(err, stmt);
        return false;
    }
    return true;
}

namespace {

// Reads the caller's variable at execution time and turns it into text for the driver, so changes
// made after binding are seen. A null flag on the bind or a missing variable sends NULL, still
// with its type.
bool ValueOf(const OCI_Bind& b, ocilib::BindValue& v)
{
    v = ocilib::BindValue();
    switch (b.kind) {
    case BindKind::Int:
        v.type = OCI_CDT_NUMERIC;
        v.null = b.null || !b.data;
        if (!v.null)
            v.text = std::to_string(*static_cast<int*>(b.data));
        break;
    case BindKind::BigInt:
        v.type = OCI_CDT_NUMERIC;
        v.null = b.null || !b.data;
        if (!v.null)
            v.text = std::to_string(*static_cast<big_int*>(b.data));
        break;
    case BindKind::Double:
        v.type = OCI_CDT_NUMERIC;
        v.null = b.null || !b.data;
        if (!v.null)
            v.text = ocilib::DoubleText(*static_cast<double*>(b.data));
        break;
    case BindKind::String: {
        v.type = OCI_CDT_TEXT;
        const wchar_t* s = static_cast<const wchar_t*>(b.data);
        size_t n = s ? std::wcslen(s) : 0;
        // The length limits what is sent: with len 3, "abcdef" goes out as "abc". Zero means the
        // whole string.
        if (b.len && n > b.len)
            n = b.len;
        // This is the declared size, not the length sent: len 20 with "abc" gives 20, while len 0
        // gives 3. RunExecute saves it for WriteBack, which needs a limit when no length was
        // given.
        v.max_chars = static_cast<long>(b.len ? b.len : n);
        // Oracle binds the empty string as NULL.
        v.null = b.null || n == 0;
        if (!v.null)
            v.text = Narrow(std::wstring_view(s, n));
        break;
    }
    case BindKind::Date: {
        v.type = OCI_CDT_DATETIME;
        auto* d = static_cast<OCI_Date*>(b.data);
        v.null = b.null || !d;
        if (!v.null)
            v.text = ocilib::ToIso(d->dt, false, false);
        break;
    }
    case BindKind::Timestamp: {
        v.type = OCI_CDT_TIMESTAMP;
        auto* t = static_cast<OCI_Timestamp*>(b.data);
        v.null = b.null || !t;
        if (!v.null) {
            v.subtype = t->type;
            v.text = ocilib::ToIso(t->dt, true, t->type != OCI_TIMESTAMP);
        }
        break;
    }
    case BindKind::Lob: {
        v.type = OCI_CDT_LOB;
        auto* l = static_cast<OCI_Lob*>(b.data);
        v.null = b.null || !l;
        if (!v.null) {
            v.subtype = l->type;
            v.text = l->type == OCI_BLOB ? l->bytes : Narrow(l->chars);
        }
        break;
    }
    case BindKind::Long: {
        v.type = OCI_CDT_LONG;
        auto* l = static_cast<OCI_Long*>(b.data);
        v.null = b.null || !l;
        if (!v.null) {
            v.subtype = l->type;
            v.text = l->type == OCI_BLONG ? l->bytes : Narrow(l->chars);
        }
        break;
    }
    case BindKind::Statement:
        v.type = OCI_CDT_CURSOR;
        // A cursor carries nothing into the statement; it is sent as NULL and WriteBack opens it
        // from the name that comes back.
        v.null = true;
        break;
    }
    return true;
}

// Finds the bind for the nth appearance of a name. If there are fewer binds than appearances, the
// last one serves the rest: with one bind for A, every :A in the SQL uses it. The result is null
// only when the name was never bound.
OCI_Bind* FindBind(OCI_Statement* stmt, const std::string& name, size_t occurrence)
{
    OCI_Bind* last = nullptr;
    size_t seen = 0;
    for (auto& b : stmt->binds) {
        if (b->name != name)
            continue;
        if (seen == occurrence)
            return b.get();
        last = b.get();
        ++seen;
    }
    return last;
}

// Writes an out value into the variable of a bind.
// A block's string bind holds at most its buffer's characters: a longer
// value the block assigned to it fails the block with PL/SQL's ORA-06502 at
// the assignment's line, never comes back cut. (A block that runs as one
// has the server check its assignments; a block of assignments alone comes
// back as one row and is checked here.)
bool BlockValueFits(OCI_Statement* stmt, const OCI_Bind* b, const ocilib::RowBatch& batch, size_t col,
                    const std::string& name)
{
    // Only strings with a stated length can be too long; a null value or a bind without a length
    // passes.
    if (b->kind != BindKind::String || b->len == 0 || batch.IsNull(0, col))
        return true;
    const std::string_view text = batch.Text(0, col);
    size_t chars = 0;
    // Counts characters in UTF-8 by skipping continuation bytes, since the limit is in characters:
    // "é" is two bytes but adds 1.
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    if (chars <= b->len)
        return true;
    std::string upper_sql = ocilib::Narrow(stmt->sql), upper_name(name);
    for (char& c : upper_sql)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : upper_name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!upper_name.empty() && upper_name[0] == ':')
        upper_name.erase(0, 1);
    size_t at = upper_sql.find(":" + upper_name);
    const long line = at == std::string::npos ? 1 : 1 + std::count(upper_sql.begin(), upper_sql.begin() + at, '\n');
    ocilib::DbError err =
        ocilib::DbError::Make(6502, "PL/SQL: numeric or value error: character string buffer too small");
    err.message += "\nORA-06512: at line " + std::to_string(line);
    SetError(err, stmt);
    return false;
}

void WriteBack(OCI_Statement* stmt, OCI_Bind* b, const ocilib::RowBatch& batch, size_t col,
               const ocilib::ColumnDesc& desc)
{
    bool null = batch.IsNull(0, col);
    std::string_view text = null ? std::string_view() : batch.Text(0, col);
    // From here on OCI_BindIsNull answers for the returned value instead of the one sent.
    b->returned = true;
    b->returned_null = null;
    switch (b->kind) {
    case BindKind::Int:
        if (b->data)
            *static_cast<int*>(b->data) = ocilib::CellInt(desc, null, text);
        break;
    case BindKind::BigInt:
        if (b->data)
            *static_cast<big_int*>(b->data) =
                null ? 0 : std::strtoll(std::string(text).c_str(), nullptr, 10);
        break;
    case BindKind::Double:
        if (b->data)
            *static_cast<double*>(b->data) = null ? 0 : ocilib::ParseDouble(text);
        break;
    case BindKind::String: {
        auto* buf = static_cast<wchar_t*>(b->data);
        if (!buf)
            break;
        std::wstring w;
        if (!null) {
            CellCache cache;
            const wchar_t* s = ocilib::CellText(stmt->con, desc, false, text, nullptr, cache);
            w = s ? s : L"";
        }
        // Without a stated length the limit is the size of the string that was sent, so a longer
        // result is cut to the room known to exist. The buffer needs space for one more character,
        // the terminator. A null value writes an empty string.
        size_t cap = b->len ? b->len : b->sent_chars;
        size_t n = std::min(w.size(), cap);
        std::wmemcpy(buf, w.data(), n);
        buf[n] = L'\0';
        break;
    }
    case BindKind::Date:
        // A null leaves the caller's date as it was; OCI_BindIsNull is the way to notice it. The
        // timestamp case works the same.
        if (b->data && !null)
            ocilib::ParseIso(text, static_cast<OCI_Date*>(b->data)->dt);
        break;
    case BindKind::Timestamp:
        if (b->data && !null)
            ocilib::ParseIso(text, static_cast<OCI_Timestamp*>(b->data)->dt);
        break;
    case BindKind::Lob:
        if (auto* l = static_cast<OCI_Lob*>(b->data)) {
            // Reading starts again at the beginning, as the old position belonged to the replaced
            // content. A null value empties the LOB.
            l->offset = 0;
            if (l->type == OCI_BLOB)
                l->bytes.assign(text.data(), text.size());
            else
                ocilib::WidenInto(text, l->chars);
        }
        break;
    case BindKind::Long:
        if (auto* l = static_cast<OCI_Long*>(b->data)) {
            if (l->type == OCI_BLONG)
                l->bytes.assign(text.data(), text.size());
            else
                ocilib::WidenInto(text, l->chars);
        }
        break;
    case BindKind::Statement: {
        auto* target = static_cast<OCI_Statement*>(b->data);
        if (!target || null)
            break;
        DbError err;
        auto rows = stmt->con->session->OpenCursor(std::string(text), target->fetch_size, err);
        // The target's earlier result set goes even when the cursor could not be opened, so it
        // never shows rows from a previous call.
        target->rs.reset();
        if (!rows) {
            SetError(err, stmt);
            break;
        }
        target->rs = ocilib::MakeResultset(target, std::move(rows), nullptr);
        break;
    }
    }
}

}  // namespace

namespace ocilib {

// Sends a prepared statement with its current bind values and takes in what comes back. The
// statement must be prepared and the caller must hold the connection's mutex. False means that an
// error has been set.
bool RunExecute(OCI_Statement* stmt)
{
    OCI_Connection* con = stmt->con;
    const auto& names = stmt->prepared->Binds();
    for (auto& b : stmt->binds)
        b->returned = b->returned_null = false;
    std::vector<BindValue> values(names.size());
    std::map<std::string, size_t> occurrences;
    for (size_t k = 0; k < names.size(); ++k) {
        // Counts repeats of each name, so that SQL with :A, :B, :A asks for occurrence 0 of A, 0
        // of B and then 1 of A.
        size_t occ = occurrences[names[k]]++;
        OCI_Bind* b = FindBind(stmt, names[k], occ);
        if (!b) {
            // A name without a bind is an error unless it was registered or is one the statement
            // writes into; such a name needs no input value.
            bool registered = false;
            for (const auto& r : stmt->registered)
                registered = registered || r.first == names[k];
            const auto& into = stmt->prepared->Into();
            registered = registered || std::find(into.begin(), into.end(), names[k]) != into.end();
            if (!registered) {
                SetError(1008, "not all variables bound", stmt);
                return false;
            }
            continue;  // an out value only: sent as NULL
        }
        ValueOf(*b, values[k]);
        if (b->kind == BindKind::String)
            b->sent_chars = static_cast<size_t>(values[k].max_chars);
    }
    // The copy of all values is made only if someone listens, and the listener is told before the
    // statement runs, so failing statements are reported too.
    if (HasStatementListener()) {
        SentStatement sent;
        sent.connection = con;
        sent.sql = stmt->sql;
        for (const BindValue& v : values)
            sent.values.push_back({v.null, v.text});
        NotifyStatementListener(sent);
    }
    Execution ex;
    DbError err;
    if (!con->session->Execute(*stmt->prepared, values, stmt->fetch_size, ex, err)) {
        // Done on failure as well, because a block may have changed the session's formats before
        // it failed.
        RefreshFormats(con);
        SetError(err, stmt);
        return false;
    }
    RefreshFormats(con);
    stmt->affected = ex.affected;
    if (ex.warning.failed())
        ocilib::SetWarning(ex.warning, stmt);
    // Without rows no result set is made, and OCI_GetResultset will report ORA-24374.
    if (!ex.rows)
        return true;
    std::unique_ptr<RowBatch> first;
    const auto& into = stmt->prepared->Into();
    if (!into.empty()) {
        // Out values of a block or a RETURNING clause: the first row feeds the binds.
        first = ex.rows->Next(stmt->fetch_size, err);
        if (!first) {
            SetError(err, stmt);
            return false;
        }
        if (first->Rows() > 0) {
            const auto& cols = ex.rows->Columns();
            const unsigned kind = stmt->prepared->Type();
            // All string values of a block are checked before any is written, so a value that does
            // not fit leaves every bound variable unchanged.
            if (kind == OCI_CST_BEGIN || kind == OCI_CST_DECLARE)
                for (size_t c = 0; c < into.size() && c < cols.size(); ++c) {
                    // The largest size_t is never reached as an occurrence, so FindBind returns
                    // the last bind of that name.
                    const OCI_Bind* b = FindBind(stmt, into[c], static_cast<size_t>(-1));
                    if (b && !BlockValueFits(stmt, b, *first, c, into[c]))
                        return false;
                }
            for (size_t c = 0; c < into.size() && c < cols.size(); ++c) {
                if (OCI_Bind* b = FindBind(stmt, into[c], static_cast<size_t>(-1)))
                    WriteBack(stmt, b, *first, c, cols[c]);
            }
        }
    }
    // The batch already read for the binds is passed on, so its rows can still be fetched through
    // the result set.
    stmt->rs = MakeResultset(stmt, std::move(ex.rows), std::move(first));
    return true;
}

}  // namespace ocilib

// Runs the prepared statement, or puts it off when a bound LONG is not complete yet. In that case
// true only means that the execution is pending; its errors appear in the call that finishes it.
bool OCI_Execute(OCI_Statement* stmt)
{
    if (!stmt || stmt->record || !stmt->con)
        return ArgError("statement");
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    ocilib::FinishPending(stmt);
    if (!stmt->prepared) {
        SetError(24337, "statement handle not prepared", stmt);
        return false;
    }
    DropResult(stmt);
    stmt->affected = 0;
    // A LONG bound with a size but no content yet is written after this call;
    // the statement runs once it is complete.
    for (auto& b : stmt->binds) {
        if (b->kind == BindKind::Long && b->data) {
            auto* lg = static_cast<OCI_Long*>(b->data);
            // For example, a LONG bound with size 4000 that holds 1000 bytes waits, while one with
            // size 0 or full content does not.
            if (lg->bound_size > 0 && lg->Size() < lg->bound_size) {
                stmt->waiting_for_long = true;
                return true;
            }
        }
    }
    return ocilib::RunExecute(stmt);
}

bool OCI_ExecuteStmt(OCI_Statement* stmt, const wchar_t* sql)
{
    return OCI_Prepare(stmt, sql) && OCI_Execute(stmt);
}

bool OCI_SetFetchSize(OCI_Statement* stmt, unsigned int size)
{
    if (!stmt || stmt->record)
        return ArgError("statement");
    // A fetch size of zero would ask for no rows, and an empty batch is taken as the end of the
    // result, so it is raised to 1.
    stmt->fetch_size = size ? size : 1;
    return true;
}

bool OCI_SetLongMaxSize(OCI_Statement* stmt, unsigned int size)
{
    if (!stmt || stmt->record)
        return ArgError("statement");
    // Zero lifts the limit. The value is read by OCI_GetLong when a cell is converted, so it
    // applies from the next cell on.
    stmt->long_max = size;
    return true;
}

unsigned int OCI_GetStatementType(OCI_Statement* stmt)
{
    if (!stmt || stmt->record || !stmt->prepared)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    ocilib::FinishPending(stmt);
    return stmt->prepared->Type();
}

// Finishes a pending execution first, then returns the result set, which the statement owns. The
// pointer is valid until the statement is executed, prepared or freed.
OCI_Resultset* OCI_GetResultset(OCI_Statement* stmt)
{
    if (!stmt || stmt->record) {
        ArgError("statement");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    if (!ocilib::FinishPending(stmt))
        return nullptr;
    if (!stmt->rs)
        SetError(24374, "define not done before fetch or execute and fetch", stmt);
    return stmt->rs.get();
}

// Counts the rows fetched so far; it equals the total only after OCI_FetchNext has reached the
// end.
unsigned int OCI_GetRowCount(OCI_Resultset* rs) { return rs ? static_cast<unsigned int>(rs->count) : 0; }

unsigned int OCI_GetAffectedRows(OCI_Statement* stmt)
{
    if (!stmt || stmt->record)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    ocilib::FinishPending(stmt);
    // For a query the answer is the number of rows fetched up to now, so it grows with each
    // OCI_FetchNext; other statements report the count from their execution.
    if (stmt->rs && stmt->prepared && stmt->prepared->Type() == OCI_CST_SELECT)
        return static_cast<unsigned int>(stmt->rs->count);
    return static_cast<unsigned int>(stmt->affected);
}

// ---------------------------------------------------------------------------
// Binds

namespace {

// Records where the caller's variable is, without reading it. The variable must stay alive until
// the statement has run, since ValueOf reads it and WriteBack may write to it then.
bool AddBind(OCI_Statement* stmt, const wchar_t* name, BindKind kind, void* data, unsigned len)
{
    if (!stmt || stmt->record || !name)
        return ArgError("statement");
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    if (!stmt->prepared) {
        SetError(24337, "statement handle not prepared", stmt);
        return false;
    }
    auto b = std::make_unique<OCI_Bind>();
    b->name = BindName(name);
    b->kind = kind;
    b->data = data;
    b->len = len;
    const auto& names = stmt->prepared->Binds();
    const auto& into = stmt->prepared->Into();
    // The name has to occur in the prepared statement, as input or as a target, which is why
    // preparing comes before binding.
    if (std::find(names.begin(), names.end(), b->name) == names.end() &&
        std::find(into.begin(), into.end(), b->name) == into.end()) {
        SetError(1036, "illegal variable name/number", stmt);
        return false;
    }
    // Binding a name again adds another entry and does not replace the first: FindBind gives the
    // entries to successive appearances of the name.
    stmt->binds.push_back(std::move(b));
    return true;
}

}  // namespace

bool OCI_BindInt(OCI_Statement* stmt, const wchar_t* name, int* data)
{
    return AddBind(stmt, name, BindKind::Int, data, 0);
}

bool OCI_BindBigInt(OCI_Statement* stmt, const wchar_t* name, big_int* data)
{
    return AddBind(stmt, name, BindKind::BigInt, data, 0);
}

bool OCI_BindDouble(OCI_Statement* stmt, const wchar_t* name, double* data)
{
    return AddBind(stmt, name, BindKind::Double, data, 0);
}

// The length counts characters without the terminator, so the buffer must hold len + 1 when a
// value can come back.
bool OCI_BindString(OCI_Statement* stmt, const wchar_t* name, wchar_t* data, unsigned int len)
{
    return AddBind(stmt, name, BindKind::String, data, len);
}

bool OCI_BindDate(OCI_Statement* stmt, const wchar_t* name, OCI_Date* data)
{
    return AddBind(stmt, name, BindKind::Date, data, 0);
}

bool OCI_BindTimestamp(OCI_Statement* stmt, const wchar_t* name, OCI_Timestamp* data)
{
    return AddBind(stmt, name, BindKind::Timestamp, data, 0);
}

bool OCI_BindLob(OCI_Statement* stmt, const wchar_t* name, OCI_Lob* data)
{
    return AddBind(stmt, name, BindKind::Lob, data, 0);
}

bool OCI_BindLong(OCI_Statement* stmt, const wchar_t* name, OCI_Long* data, unsigned int size)
{
    if (!AddBind(stmt, name, BindKind::Long, data, size))
        return false;
    // Set only once the bind has been accepted. OCI_Execute compares this size with the content
    // present to decide whether to wait for more.
    if (data)
        data->bound_size = size;
    return true;
}

bool OCI_BindStatement(OCI_Statement* stmt, const wchar_t* name, OCI_Statement* data)
{
    return AddBind(stmt, name, BindKind::Statement, data, 0);
}

OCI_Bind* OCI_GetBind2(OCI_Statement* stmt, const wchar_t* name)
{
    if (!stmt || stmt->record || !name) {
        ArgError("statement");
        return nullptr;
    }
    std::string n = BindName(name);
    // Searched from the end so that the latest bind of a name is returned, the same one that
    // receives out values.
    for (auto it = stmt->binds.rbegin(); it != stmt->binds.rend(); ++it)
        if ((*it)->name == n)
            return it->get();
    SetError(1036, "illegal variable name/number", stmt);
    return nullptr;
}

bool OCI_BindSetNull(OCI_Bind* bind)
{
    if (!bind)
        return ArgError("bind");
    // The flag overrides the variable's content when the statement runs: ValueOf then sends NULL
    // whatever the variable holds.
    bind->null = true;
    return true;
}

bool OCI_BindIsNull(OCI_Bind* bind)
{
    if (!bind)
        return ArgError("bind");
    // After an execution that wrote to this bind, the answer is about the returned value; before
    // that, it is the flag set by the caller.
    return bind->returned ? bind->returned_null : bind->null;
}

// Announces a variable that only comes back, without a buffer for it. RunExecute then accepts the
// name unbound and sends NULL instead of raising ORA-01008. Unlike AddBind, it does not check that
// the name occurs in the statement.
bool OCI_RegisterString(OCI_Statement* stmt, const wchar_t* name, unsigned int len)
{
    if (!stmt || stmt->record || !name)
        return ArgError("statement");
    stmt->registered.emplace_back(BindName(name), len);
    return true;
}
