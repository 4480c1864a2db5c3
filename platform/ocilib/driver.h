#pragma once
// The driver seam: what the OCI_* layer needs of a server. The layer keeps
// handles, binds, per-thread errors, value types and text conversion; a
// driver only moves statements, values and rows. The sandbox driver (over
// libpq) is the one built today; a driver over a real Oracle client would
// implement the same classes and be chosen in MakeDefaultDriver.
//
// Values cross the seam as UTF-8 text in one canonical form per type:
//   number     decimal text ("-12.5", "1e+20")
//   date/time  "YYYY-MM-DD HH:MI:SS[.fffffffff][+HH:MM]" (" BC" appended before year 1)
//   text/LONG/CLOB  the text
//   raw/BLOB/LONG RAW  the bytes themselves
//   object     its attributes as child values, in attribute order
//   collection its elements as child values
//   cursor     a name the session's OpenCursor understands
// Every call of a Session, and of the Rows it returns, is made under the
// session's lock, except Session::Break.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ocilib {

struct DbError {
    int code = 0;         // the ORA- number; 0 for errors of the layer itself
    std::string message;  // "ORA-00942: table or view does not exist"
    int offset = 0;       // 0-based character offset in the caller's SQL text

    bool failed() const { return code != 0 || !message.empty(); }
    static DbError Make(int code, const std::string& text, int offset = 0);
};

struct TypeDesc;

struct ColumnDesc {
    std::string name;
    unsigned type = 4;  // OCI_CDT_*
    unsigned subtype = 0;
    std::string sql_type;  // "NUMBER", "VARCHAR2", ... or the type's name
    unsigned size = 0;
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    std::shared_ptr<TypeDesc> typeinfo;  // objects, references and collections
};

// RAW, BLOB and LONG RAW: the kinds whose values cross the seam as bytes.
bool IsRawKind(unsigned type, unsigned subtype);

struct TypeDesc {
    unsigned kind = 3;  // OCI_TIF_*
    std::string name;
    bool collection = false;
    std::vector<ColumnDesc> columns;  // attributes; for a collection its element
};

// A structured value (objects and collections), already split by the driver.
struct Value {
    bool null = true;
    std::string text;
    std::vector<Value> items;
};

// One round trip's worth of rows.
class RowBatch {
public:
    virtual ~RowBatch() = default;
    virtual size_t Rows() const = 0;
    virtual bool IsNull(size_t row, size_t col) const = 0;
    // Canonical text; for raw kinds the bytes (see the top of this file).
    virtual std::string_view Text(size_t row, size_t col) const = 0;
    // Objects and collections.
    virtual Value Structured(size_t row, size_t col) const = 0;
};

class Rows {
public:
    virtual ~Rows() = default;
    virtual const std::vector<ColumnDesc>& Columns() const = 0;
    // The first batch may come with the execution; later ones fetch at most
    // `max_rows` rows. An empty batch means the end; null means failure.
    virtual std::unique_ptr<RowBatch> Next(unsigned max_rows, DbError& err) = 0;
};

struct BindValue {
    bool null = true;
    unsigned type = 4;  // OCI_CDT_* of the bound variable
    unsigned subtype = 0;
    std::string text;  // canonical form
    long max_chars = -1;  // a string's buffer in characters; -1 when it has no limit
};

// A statement as the driver understands it after preparing.
class Prepared {
public:
    virtual ~Prepared() = default;
    virtual unsigned Type() const = 0;  // OCI_CST_*
    // Bind names in order of occurrence, upper case, without colon; a name
    // used twice appears twice.
    virtual const std::vector<std::string>& Binds() const = 0;
    // Names of out values (RETURNING ... INTO, out binds of a block): the
    // columns of the rows an execution returns.
    virtual const std::vector<std::string>& Into() const = 0;
};

struct Execution {
    std::unique_ptr<Rows> rows;  // a query's rows, or the `Into` values
    unsigned long long affected = 0;
    // Success with information: a stored unit that compiled with errors is
    // kept, and the statement succeeds with ORA-24344.
    DbError warning;
};

// How the session's transaction ended. The driver is the one place that
// knows: it sends the COMMIT before a DDL statement, sees a block commit or
// roll back inside, and rolls a spoilt transaction back itself.
enum class TransactionOutcome {
    Committed,
    RolledBack,
    // Ended, but whether as a commit or a rollback cannot be told (the
    // connection was lost).
    Ended,
    // Rolled back to a savepoint: the transaction goes on, later work undone.
    ToSavepoint,
};

class Session {
public:
    virtual ~Session() = default;
    // Called on the calling thread, within the call that ended the
    // transaction (the caller's lock held): it must not call the session.
    void OnTransactionEnd(std::function<void(TransactionOutcome)> listener)
    {
        transaction_end_ = std::move(listener);
    }
    virtual std::unique_ptr<Prepared> Prepare(const std::string& sql, DbError& err) = 0;
    // Has the server check a prepared statement (syntax, names, rights)
    // without running it.
    virtual bool Parse(Prepared& stmt, DbError& err) = 0;
    // `values` holds one value per entry of Binds(). `fetch_size` rows of a
    // query come back with the execution.
    virtual bool Execute(Prepared& stmt, const std::vector<BindValue>& values, unsigned fetch_size,
                         Execution& out, DbError& err) = 0;
    virtual std::unique_ptr<Rows> OpenCursor(const std::string& name, unsigned fetch_size,
                                             DbError& err) = 0;
    virtual bool Commit(DbError& err) = 0;
    virtual bool Rollback(DbError& err) = 0;
    // Whether the open transaction has written (rows changed or locked):
    // what a commit would keep and a rollback undo. False with `err` when
    // the server cannot be asked.
    virtual bool HoldsChanges(bool& holds, DbError& err) = 0;
    // Thread-safe and never waits: makes the running call fail with ORA-01013.
    virtual void Break() = 0;
    // Thread-safe and never waits: cuts the connection under the running
    // call, which fails at once whatever the server does. For a call that
    // a cancel did not end; the session is lost.
    virtual void Sever() = 0;
    virtual bool Ping() = 0;
    virtual std::string Banner() = 0;
    virtual unsigned MajorVersion() = 0;
    virtual unsigned MinorVersion() = 0;
    // The session's NLS formats, for the text of dates and timestamps.
    virtual std::string DateFormat() = 0;
    virtual std::string TimestampFormat() = 0;
    virtual bool EnableOutput(unsigned buffer_bytes, DbError& err) = 0;
    virtual bool DisableOutput(DbError& err) = 0;
    virtual bool GetOutput(unsigned max_lines, std::vector<std::string>& lines, DbError& err) = 0;
    virtual std::shared_ptr<TypeDesc> DescribeType(const std::string& name, unsigned kind,
                                                   DbError& err) = 0;
    virtual bool ReadFile(const std::string& directory, const std::string& name,
                          std::string& content, DbError& err) = 0;

protected:
    void TransactionEnded(TransactionOutcome how)
    {
        ++ends_told_;
        if (transaction_end_)
            transaction_end_(how);
    }
    // How many ends were told so far: a call that told none while its
    // transaction went away ended it unseen.
    unsigned long EndsTold() const { return ends_told_; }

private:
    std::function<void(TransactionOutcome)> transaction_end_;
    unsigned long ends_told_ = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual std::unique_ptr<Session> Connect(const std::string& db, const std::string& user,
                                             const std::string& password, unsigned mode,
                                             DbError& err) = 0;
    virtual bool ChangePassword(const std::string& db, const std::string& user,
                                const std::string& old_password, const std::string& new_password,
                                DbError& err) = 0;
    virtual void Shutdown() = 0;
};

// The sandbox driver.
std::unique_ptr<Driver> MakeSandboxDriver();

}  // namespace ocilib
