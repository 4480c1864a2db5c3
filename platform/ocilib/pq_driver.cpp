// The sandbox driver: Oracle statements go through the sandbox translator and
// run on a PostgreSQL server over libpq, with Oracle's session behaviour:
// - a transaction starts implicitly and lasts until COMMIT or ROLLBACK; DDL
//   commits what came before it;
// - a failing statement undoes only itself (each runs under a savepoint);
// - query rows come through a server-side cursor, fetch-size rows per round
//   trip; cursors are holdable, so they survive a commit as Oracle's do.
// Statements of one call are pipelined: one round trip when all goes well.
#include <libpq-fe.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

#include "ocilib/dictionary_reads.h"
#include "ocilib/driver.h"
#include "ocilib/ocilib.h"
#include "ocilib/oracle_text_note.h"
#include "sandbox/endpoint.h"
#include "sandbox/instance.h"
#include "sandbox/plsql_stack.h"
#include "sandbox/plsql_sql_calls.h"
#include "sandbox/sql_tokens.h"
#include "sandbox/statement_names.h"
#include "sandbox/unit_calls.h"
#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace ocilib {

DbError DbError::Make(int code, const std::string& text, int offset)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return DbError{code, prefix + text, offset};
}

bool IsRawKind(unsigned type, unsigned subtype)
{
    return type == OCI_CDT_RAW || (type == OCI_CDT_LOB && subtype == OCI_BLOB) ||
           (type == OCI_CDT_LONG && subtype == OCI_BLONG);
}

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

DbError FromSandbox(const sandbox::OracleError& e) { return DbError{e.code, e.message, e.offset}; }

using sandbox::Lower;
using sandbox::Upper;

// Names the server folded to lower case are shown as Oracle shows them.
std::string OracleName(const char* name)
{
    std::string s = name ? name : "";
    for (char c : s)
        if (std::isupper(static_cast<unsigned char>(c)))
            return s;
    return Upper(s);
}

// The names the statement quotes that have no upper-case letter: a
// result column of such a name is the user's own (`SELECT 1 "v"`), not one
// the server folded, and keeps its case.
std::set<std::string> QuotedLowerNames(const std::string& sql)
{
    std::set<std::string> names;
    for (const sandbox::tok::Tok& t : sandbox::tok::Tokenize(sql)) {
        if (t.k != sandbox::tok::K::QIdent)
            continue;
        std::string name = sandbox::tok::NameOf(t);
        if (OracleName(name.c_str()) != name)
            names.insert(std::move(name));
    }
    return names;
}

std::string DecodeBytea(std::string_view s)
{
    std::string out;
    if (s.size() >= 2 && s[0] == '\\' && s[1] == 'x') {
        out.reserve((s.size() - 2) / 2);
        auto hex = [](char c) {
            return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        };
        for (size_t i = 2; i + 1 < s.size(); i += 2)
            out += static_cast<char>(hex(s[i]) << 4 | hex(s[i + 1]));
        return out;
    }
    // Escape format: \\ and \ooo.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (s[i] == '\\' && i + 3 < s.size()) {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string EncodeBytea(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "\\x";
    out.reserve(2 + bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Splits a composite "(a,,"b c")" or array "{1,NULL,"x"}" text into fields
// (null flag, text). A composite field written as nothing and an array
// element written as the bare word NULL are SQL nulls.
bool SplitStructured(std::string_view s, bool array, std::vector<std::pair<bool, std::string>>& out)
{
    const char open = array ? '{' : '(';
    const char close = array ? '}' : ')';
    if (s.size() < 2 || s.front() != open || s.back() != close)
        return false;
    const size_t end = s.size() - 1;
    size_t i = 1;
    if (array && i == end)
        return true;  // an empty array
    for (;;) {
        std::string field;
        bool quoted = false, was_quoted = false;
        int depth = 0;
        while (i < end && (quoted || depth > 0 || s[i] != ',')) {
            char c = s[i];
            if (quoted) {
                if (c == '\\' && i + 1 < end)
                    field += s[++i];
                else if (c == '"' && i + 1 < end && s[i + 1] == '"' && !array)
                    field += s[++i];
                else if (c == '"')
                    quoted = false;
                else
                    field += c;
            } else if (c == '"') {
                quoted = was_quoted = true;
            } else if (c == '\\' && i + 1 < end) {
                field += s[++i];
            } else {
                if (array && c == '{')
                    ++depth;
                else if (array && c == '}')
                    --depth;
                field += c;
            }
            ++i;
        }
        bool null = !was_quoted && (array ? field == "NULL" : field.empty());
        out.emplace_back(null, null ? std::string() : field);
        if (i >= end)
            break;
        ++i;  // the comma
    }
    return true;
}

// The parameter types libpq takes: a string bound as a whole side of a
// comparison is text (VARCHAR2, so a CHAR column compares with it
// non-padded); the server infers the others from where they stand.
std::vector<Oid> ParamTypes(const sandbox::Translation& tr, const std::vector<BindValue>& params)
{
    std::vector<Oid> out(params.size(), 0);
    for (int k : tr.compared_binds)
        if (k >= 1 && k <= static_cast<int>(params.size()) && params[k - 1].type == OCI_CDT_TEXT)
            out[k - 1] = 25;  // text
    return out;
}

// The parameter texts libpq takes, null for a SQL null; they point into `params`.
std::vector<const char*> ParamTexts(const std::vector<BindValue>* params)
{
    std::vector<const char*> out;
    if (params)
        for (const auto& p : *params)
            out.push_back(p.null ? nullptr : p.text.c_str());
    return out;
}

Value ToValue(bool null, const std::string& text, const ColumnDesc& desc);

Value ParseStructured(const std::string& text, const ColumnDesc& desc)
{
    Value v;
    v.null = false;
    v.text = text;
    if (!desc.typeinfo)
        return v;
    bool array = desc.type == OCI_CDT_COLLECTION;
    std::vector<std::pair<bool, std::string>> fields;
    if (!SplitStructured(text, array, fields))
        return v;
    const auto& cols = desc.typeinfo->columns;
    for (size_t k = 0; k < fields.size(); ++k) {
        const ColumnDesc* sub = array ? (cols.empty() ? nullptr : &cols[0])
                                      : (k < cols.size() ? &cols[k] : nullptr);
        if (!sub) {
            Value item;
            item.null = fields[k].first;
            item.text = fields[k].second;
            v.items.push_back(item);
        } else {
            v.items.push_back(ToValue(fields[k].first, fields[k].second, *sub));
        }
    }
    return v;
}

Value ToValue(bool null, const std::string& text, const ColumnDesc& desc)
{
    if (null)
        return Value();
    if (desc.type == OCI_CDT_OBJECT || desc.type == OCI_CDT_COLLECTION || desc.type == OCI_CDT_REF)
        return ParseStructured(text, desc);
    Value v;
    v.null = false;
    v.text = IsRawKind(desc.type, desc.subtype) ? DecodeBytea(text) : text;
    return v;
}

class PqSession;
class PqCursorRows;

// The columns a caller sees, and where each sits in the server's rows (the
// sandbox's hidden row-identity columns are left out).
struct Shape {
    std::vector<ColumnDesc> cols;
    std::vector<int> server_col;
};
using ShapePtr = std::shared_ptr<const Shape>;

class PqBatch : public RowBatch {
public:
    PqBatch(Result r, ShapePtr shape) : res_(std::move(r)), shape_(std::move(shape))
    {
        rows_ = static_cast<size_t>(PQntuples(res_.get()));
        for (size_t c = 0; c < shape_->cols.size(); ++c)
            if (IsRawKind(shape_->cols[c].type, shape_->cols[c].subtype))
                raw_.push_back(c);
    }
    size_t Rows() const override { return rows_; }
    bool IsNull(size_t r, size_t c) const override
    {
        return PQgetisnull(res_.get(), static_cast<int>(r), shape_->server_col[c]) != 0;
    }
    std::string_view Text(size_t r, size_t c) const override
    {
        int sc = shape_->server_col[c];
        const char* p = PQgetvalue(res_.get(), static_cast<int>(r), sc);
        size_t n = static_cast<size_t>(PQgetlength(res_.get(), static_cast<int>(r), sc));
        for (size_t rc : raw_) {
            if (rc == c) {
                auto& slot = decoded_[r * shape_->cols.size() + c];
                if (slot.empty() && n)
                    slot = DecodeBytea(std::string_view(p, n));
                return slot;
            }
        }
        return std::string_view(p, n);
    }
    Value Structured(size_t r, size_t c) const override
    {
        const char* p = PQgetvalue(res_.get(), static_cast<int>(r), shape_->server_col[c]);
        return ToValue(IsNull(r, c), p, shape_->cols[c]);
    }

private:
    Result res_;
    ShapePtr shape_;
    size_t rows_ = 0;
    std::vector<size_t> raw_;
    mutable std::unordered_map<size_t, std::string> decoded_;
};

// One statement of a pipeline.
struct Step {
    Step(std::string text, const std::vector<BindValue>* values = nullptr, const std::vector<Oid>* of = nullptr,
         std::string statement = {})
        : sql(std::move(text)), params(values), types(of), prepared(std::move(statement))
    {
    }
    std::string sql;
    const std::vector<BindValue>* params = nullptr;
    const std::vector<Oid>* types = nullptr;  // of params; null lets the server infer them all
    std::string prepared;  // runs this prepared server statement with `params` instead of `sql`
};

struct TypeRow {
    std::string name, schema;
    char typtype = 'b';
    char category = 'U';
    unsigned base = 0;
    int base_typmod = -1;
    unsigned elem = 0;
    unsigned relid = 0;
};

// The sandbox's row identity: the domain SYS.ROWID.
bool IsRowIdentity(const TypeRow* t)
{
    return t && t->typtype == 'd' && t->name == "ROWID" && t->schema == "SYS";
}

class PqPrepared : public Prepared {
public:
    std::string oracle_sql;
    sandbox::Translation tr;
    unsigned type = 0;
    unsigned Type() const override { return type; }
    const std::vector<std::string>& Binds() const override { return binds; }
    const std::vector<std::string>& Into() const override { return into; }
    std::vector<std::string> binds, into;
};

class PqSession : public Session {
public:
    PqSession(PGconn* conn, sandbox::SessionState state) : conn_(conn), state_(std::move(state))
    {
        cancel_.reset(PQgetCancel(conn_), PQfreeCancel);
        socket_ = PQsocket(conn_);
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        // Strings that become DATEs without a model (`d := '05-FEB-20'`, a
        // DATE column or parameter given a string) are read day first, as
        // NLS_DATE_FORMAT's DD-MON-RR reads them; year first would make that
        // 2005-02-20. The server writes ISO either way. An interval's text
        // takes its leading sign for the whole value, as Oracle reads
        // '-1 02:00:00' (a day and two hours back); the server's own style
        // would take it for the days alone.
        Result r(PQexec(conn_, "SET DateStyle TO ISO, DMY; SET IntervalStyle TO sql_standard; "
                               "SET extra_float_digits TO 3; SET client_encoding TO 'UTF8'"));
        state_.table_columns = [this](const std::string& name) {
            std::vector<BindValue> p(1);
            p[0].null = false;
            p[0].text = name;
            Result cols;
            DbError err;
            std::vector<std::string> names;
            if (Internal(sandbox::kTableColumnsQuery, &p, cols, err))
                for (int i = 0; i < PQntuples(cols.get()); ++i)
                    names.push_back(PQgetvalue(cols.get(), i, 0));
            return names;
        };
        state_.column_type = [this](const std::string& name, const std::string& column) {
            std::vector<BindValue> p(2);
            p[0].null = p[1].null = false;
            p[0].text = name;
            p[1].text = column;
            Result type;
            DbError err;
            if (!Internal(sandbox::kColumnTypeQuery, &p, type, err) || PQntuples(type.get()) != 1)
                return std::string();
            return std::string(PQgetvalue(type.get(), 0, 0));
        };
        state_.unit_spec = [this](const std::string& owner, const std::string& name) -> std::optional<std::string> {
            std::vector<BindValue> p(2);
            p[0].null = p[1].null = false;
            p[0].text = owner;
            p[1].text = name;
            Result spec;
            DbError err;
            if (!Internal(sandbox::kUnitSpecQuery, &p, spec, err) || PQntuples(spec.get()) != 1)
                return std::nullopt;
            return std::string(PQgetvalue(spec.get(), 0, 0));
        };
        state_.partition_table = [this](const std::string& table, const std::string& partition, bool sub) {
            std::vector<BindValue> p(3);
            p[0].null = p[1].null = p[2].null = false;
            p[0].text = table;
            p[1].text = partition;
            p[2].text = sub ? "t" : "f";
            Result relation;
            DbError err;
            if (!Internal(sandbox::kPartitionTableQuery, &p, relation, err) || PQntuples(relation.get()) != 1)
                return std::string();
            return std::string(PQgetvalue(relation.get(), 0, 0));
        };
    }
    ~PqSession() override
    {
        PQfinish(conn_);
    }

    std::unique_ptr<Prepared> Prepare(const std::string& sql, DbError&) override
    {
        auto p = std::make_unique<PqPrepared>();
        p->oracle_sql = sql;
        sandbox::SessionState scratch = state_;
        p->tr = sandbox::Translate(sql, scratch);
        p->type = static_cast<unsigned>(p->tr.type);
        for (const auto& b : p->tr.binds)
            p->binds.push_back(Upper(b));
        for (const auto& b : p->tr.into)
            p->into.push_back(Upper(b));
        return p;
    }

    // Queries and DML go through the server's parser and planner as an
    // unnamed prepared statement; other statements have nothing to check
    // short of running them.
    bool Parse(Prepared& prepared, DbError& err) override
    {
        auto& p = static_cast<PqPrepared&>(prepared);
        using sandbox::StatementType;
        const StatementType type = p.tr.type;
        if (type != StatementType::Select && type != StatementType::Insert && type != StatementType::Update &&
            type != StatementType::Delete)
            return true;
        Settle();
        CallScope scope(*this);
        if (!RunBefore(p.tr, err))
            return false;
        // A failed parse must not spoil the open transaction.
        const bool guard = InTransaction();
        if (guard)
            Result(PQexec(conn_, "SAVEPOINT vz_parse"));
        Result r(PQprepare(conn_, "", ocilib::WithOracleText(p.tr.text, p.oracle_sql).c_str(), 0, nullptr));
        const bool ok = PQresultStatus(r.get()) == PGRES_COMMAND_OK;
        if (!ok)
            err = StatementError(r.get(), p.tr, 0);
        if (guard) {
            if (!ok)
                Result(PQexec(conn_, "ROLLBACK TO SAVEPOINT vz_parse"));
            Result(PQexec(conn_, "RELEASE SAVEPOINT vz_parse"));
        }
        if (!ok && err.code == 904)
            NameMissingBody(err);
        if (!ok && (err.code == 942 || err.code == 904))
            NameDanglingSynonym(err, p.oracle_sql);
        return ok;
    }

    bool Execute(Prepared& prepared, const std::vector<BindValue>& values, unsigned fetch_size,
                 Execution& out, DbError& err) override;
    bool ExecuteStatement(Prepared& prepared, const std::vector<BindValue>& values, unsigned fetch_size,
                          Execution& out, DbError& err);
    // The name of the prepared server statement kept for `sql` with `types`,
    // prepared now when it is new; "" when the server refused it.
    std::string KeptStatement(const std::string& sql, const std::vector<Oid>& types);
    // Drops the kept statement of `key` (a KeptKey); `deallocate`: it is
    // still on the server.
    void ForgetKept(const std::string& key, bool deallocate);
    static std::string KeptKey(const std::string& sql, const std::vector<Oid>& types);
    void NameMissingBody(DbError& err);
    void NameDanglingSynonym(DbError& err, const std::string& oracle_sql);
    void NameDollarUnits(DbError& err);
    void NameOversizedColumn(DbError& err, const std::string& oracle_sql);

    // The statement's set-up (Translation::before), guarded so that a
    // failure leaves an open transaction usable.
    bool RunBefore(const sandbox::Translation& tr, DbError& err)
    {
        if (tr.before.empty())
            return true;
        const bool guard = InTransaction();
        if (guard)
            Result(PQexec(conn_, "SAVEPOINT vz_before"));
        for (const std::string& sql : tr.before) {
            Result r(PQexec(conn_, sql.c_str()));
            const ExecStatusType st = PQresultStatus(r.get());
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
                err = ErrorOf(r.get(), nullptr, 0);
                if (guard) {
                    Result(PQexec(conn_, "ROLLBACK TO SAVEPOINT vz_before"));
                    Result(PQexec(conn_, "RELEASE SAVEPOINT vz_before"));
                }
                return false;
            }
        }
        if (guard)
            Result(PQexec(conn_, "RELEASE SAVEPOINT vz_before"));
        return true;
    }

    // COMMIT, ROLLBACK, savepoints and SET TRANSACTION written by the caller.
    bool Transaction(const sandbox::Translation& tr, DbError& err);

    // Whether `p` is a CALL of a procedure that may commit or roll back (a
    // stored unit, or a built-in that commits); `block` is then the same
    // call as a block.
    bool CallThatMayCommit(const PqPrepared& p, std::string& block);

    // A PL/SQL block: its temporary procedure is created and called; the
    // binds travel as its in/out parameters.
    bool RunBlock(PqPrepared& p, const std::vector<BindValue>& values, Execution& out, DbError& err);

    std::unique_ptr<Rows> OpenCursor(const std::string& name, unsigned fetch_size, DbError& err) override;

    bool Commit(DbError& err) override
    {
        dirty_ = false;
        user_savepoint_ = false;
        const bool open = InTransaction();
        const bool ok = Simple("COMMIT", err);
        if (open) {
            if (!ok)
                SayRolledBack(err);
            Ended(true, ok);
        }
        return ok;
    }
    bool Rollback(DbError& err) override
    {
        dirty_ = false;
        user_savepoint_ = false;
        const bool open = InTransaction();
        const bool ok = Simple("ROLLBACK", err);
        if (open)
            Ended(false, ok);
        return ok;
    }

    bool HoldsChanges(bool& holds, DbError& err) override
    {
        holds = false;
        if (PQstatus(conn_) != CONNECTION_OK) {
            NoteLost();
            err = DbError::Make(3114, "not connected to ORACLE");
            return false;
        }
        Settle();
        if (!InTransaction())
            return true;
        // Only the server knows: a transaction kept open by a cursor, a
        // savepoint, SET TRANSACTION or a row lock may have written nothing,
        // and one whose statements were refused holds none of their rows.
        Result r;
        DbError ignored;
        if (!Internal("SELECT \"SYS\".plsql$holds_written()", nullptr, r, ignored) &&
            !Internal("SELECT pg_catalog.pg_current_xact_id_if_assigned() IS NOT NULL", nullptr, r, err))
            return false;
        holds = PQntuples(r.get()) == 1 && std::string(PQgetvalue(r.get(), 0, 0)) == "t";
        return true;
    }

    // The number of the open transaction once it has written; "" before.
    std::string AssignedTransaction()
    {
        Result r;
        DbError ignored;
        if (!Internal("SELECT pg_catalog.pg_current_xact_id_if_assigned()::text", nullptr, r, ignored) ||
            PQntuples(r.get()) != 1 || PQgetisnull(r.get(), 0, 0))
            return std::string();
        return PQgetvalue(r.get(), 0, 0);
    }

    // Tells how the transaction numbered `xid` ended, if it did.
    void TellEndOf(const std::string& xid)
    {
        if (PQstatus(conn_) != CONNECTION_OK)
            return;
        std::vector<BindValue> p(1);
        p[0].null = false;
        p[0].text = xid;
        Result r;
        DbError ignored;
        if (!Internal("SELECT pg_catalog.pg_xact_status($1::xid8)", &p, r, ignored) || PQntuples(r.get()) != 1 ||
            PQgetisnull(r.get(), 0, 0))
            return;
        const std::string status = PQgetvalue(r.get(), 0, 0);
        if (status == "committed")
            TransactionEnded(TransactionOutcome::Committed);
        else if (status == "aborted")
            TransactionEnded(TransactionOutcome::RolledBack);
    }

    // A COMMIT that failed and yet ended the transaction (a deferred
    // constraint refused, a cancel while the commit waited) rolled it back:
    // Oracle says so above the cause, and the user must hear it.
    void SayRolledBack(DbError& err)
    {
        if (InTransaction() || err.code == 2091)
            return;
        err.message = "ORA-02091: transaction rolled back\n" + err.message;
        err.code = 2091;
        err.offset = 0;
    }

    // After a COMMIT or ROLLBACK of an open transaction: a COMMIT the
    // server refused has rolled the transaction back, unless it is still
    // open.
    void Ended(bool commit, bool ok)
    {
        if (InTransaction())
            return;
        TransactionEnded(commit && ok ? TransactionOutcome::Committed : TransactionOutcome::RolledBack);
    }

    void Break() override
    {
        // A cancel request takes a connection of its own to the server, and
        // one that lands while the server is between two messages of the call
        // is ignored: a thread of its own repeats it until the call has
        // failed or ended (never past a second).
        if (calls_.load() == 0 || !cancel_)
            return;
        std::shared_ptr<PGcancel> cancel = cancel_;
        auto state = state_of_calls_;
        unsigned long generation = generation_.load();
        std::thread([cancel, state, generation] {
            for (int k = 0; k < 10; ++k) {
                char buf[256];
                PQcancel(cancel.get(), buf, sizeof buf);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (state->load() != generation)
                    return;
            }
        }).detach();
    }

    void Sever() override
    {
        // The socket stays open (libpq closes it with the connection): the
        // waiting call finds it at its end and fails.
        const int fd = socket_;
        if (fd >= 0)
            shutdown(fd, SHUT_RDWR);
    }

    bool Ping() override
    {
        if (PQstatus(conn_) != CONNECTION_OK)
            return NoteLost();
        Settle();
        CallScope scope(*this);
        Result r(PQexec(conn_, ""));
        return PQstatus(conn_) == CONNECTION_OK || NoteLost();
    }

    // The connection is gone, and with it the transaction: the server
    // rolls it back, but nothing here can ask it. Told once; answers false.
    bool NoteLost()
    {
        if (!lost_) {
            lost_ = true;
            TransactionEnded(TransactionOutcome::Ended);
        }
        return false;
    }

    std::string Banner() override { return sandbox::VersionBanner(conn_); }
    unsigned MajorVersion() override { return static_cast<unsigned>(sandbox::ServerMajorVersion()); }
    unsigned MinorVersion() override { return static_cast<unsigned>(sandbox::ServerMinorVersion()); }
    std::string DateFormat() override { return state_.nls_date_format; }
    std::string TimestampFormat() override { return state_.nls_timestamp_format; }

    bool EnableOutput(unsigned buffer_bytes, DbError& err) override
    {
        std::vector<BindValue> p(1);
        p[0].null = false;
        p[0].text = std::to_string(buffer_bytes);
        Result r;
        return Internal("SELECT dbms_output.enable($1::int4)", &p, r, err,
                        "BEGIN DBMS_OUTPUT.ENABLE(:buffer_size); END;");
    }
    bool DisableOutput(DbError& err) override
    {
        Result r;
        return Internal("SELECT dbms_output.disable()", nullptr, r, err, "BEGIN DBMS_OUTPUT.DISABLE; END;");
    }
    bool GetOutput(unsigned max_lines, std::vector<std::string>& lines, DbError& err) override
    {
        std::vector<BindValue> p(1);
        p[0].null = false;
        p[0].text = std::to_string(max_lines ? max_lines : 1);
        Result r;
        if (!Internal("SELECT coalesce(l.lines, '{}'::text[]), l.numlines FROM dbms_output.get_lines($1::int4) l",
                      &p, r, err, "BEGIN DBMS_OUTPUT.GET_LINES(:lines, :numlines); END;"))
            return false;
        if (PQntuples(r.get()) < 1)
            return true;
        ColumnDesc arr;
        arr.type = OCI_CDT_COLLECTION;
        arr.typeinfo = std::make_shared<TypeDesc>();
        arr.typeinfo->columns.resize(1);
        Value v = ToValue(false, PQgetvalue(r.get(), 0, 0), arr);
        int n = std::atoi(PQgetvalue(r.get(), 0, 1));
        for (int k = 0; k < n && k < static_cast<int>(v.items.size()); ++k)
            lines.push_back(v.items[static_cast<size_t>(k)].null ? std::string() : v.items[static_cast<size_t>(k)].text);
        return true;
    }

    std::shared_ptr<TypeDesc> DescribeType(const std::string& name, unsigned kind, DbError& err) override;

    bool ReadFile(const std::string& directory, const std::string& name, std::string&, DbError& err) override
    {
        err = DbError::Make(22285, "non-existent directory or file for FILEOPEN operation");
        (void)directory;
        (void)name;
        return false;
    }

    // Describes the columns of a result from the server.
    // `keep_rowid`: show table columns of the sandbox's row identity too.
    ShapePtr DescribeResult(const PGresult* res, bool keep_rowid);

    // --- helpers used by the row sources ---
    struct CallScope {
        explicit CallScope(PqSession& s) : s_(s)
        {
            s_.calls_++;
            s_.generation_++;
        }
        ~CallScope()
        {
            s_.generation_++;
            s_.calls_--;
        }
        PqSession& s_;
    };

    // Runs the steps in one round trip. On failure returns false with `err`
    // mapped against `tr` and `failed` the failing step's index; later steps
    // did not run.
    bool Pipeline(const std::vector<Step>& steps, std::vector<Result>& results, size_t& failed,
                  const sandbox::Translation* tr, DbError& err);

    // Runs parameterless statements sent as one text (one round trip, the
    // simple protocol); false at the first that fails, with `err` set.
    bool Multi(const std::string& sql, std::vector<Result>& results, DbError& err)
    {
        results.clear();
        bool ok = PQsendQuery(conn_, sql.c_str()) == 1;
        if (!ok)
            err = ErrorOf(nullptr, nullptr, 0);
        while (PGresult* r = PQgetResult(conn_)) {
            ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_FATAL_ERROR && ok) {
                err = ErrorOf(r, nullptr, 0);
                ok = false;
            }
            results.emplace_back(r);
        }
        return ok;
    }

    // Runs one statement of the layer's own under a savepoint when a
    // transaction is open, so its failure cannot spoil the user's work.
    // `oracle_call`: the Oracle call it stands for when the caller asked for
    // it (server output), sent along as a user's statement's Oracle text
    // is; a statement without one is the layer's own, which the server's
    // SQL trace leaves out.
    bool Internal(const std::string& sql, const std::vector<BindValue>* params, Result& out, DbError& err,
                  const std::string& oracle_call = std::string());

    bool InTransaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

    // Whether a savepoint the user set is still there: it ends with its
    // transaction, however that ended.
    bool InUserSavepoint()
    {
        if (!InTransaction())
            user_savepoint_ = false;
        return user_savepoint_;
    }

    std::string NewCursorName() { return "vz_c" + std::to_string(++cursor_seq_); }

    void Close(const std::string& cursor)
    {
        if (PQstatus(conn_) != CONNECTION_OK)
            return;
        Settle();
        std::string sql = "CLOSE " + cursor;
        if (open_cursors_ > 0)
            --open_cursors_;
        if (InTransaction() && !dirty_ && open_cursors_ == 0) {
            // Only reading happened since the last commit and nothing is left
            // open: end the transaction, so the server lets go of its locks
            // (Oracle's readers hold none).
            std::vector<Result> res;
            DbError err;
            if (!Multi(sql + "; " + kEndReading, res, err))
                Recover();
            else
                NoteEndReading(res.empty() ? nullptr : res.back().get());
        } else if (InTransaction()) {
            std::vector<Result> res;
            DbError err;
            if (!Multi("SAVEPOINT vz_stmt; " + sql + "; RELEASE SAVEPOINT vz_stmt", res, err))
                Recover();
        } else {
            Result r(PQexec(conn_, sql.c_str()));
        }
    }

    void Recover()
    {
        if (PQtransactionStatus(conn_) != PQTRANS_INERROR)
            return;
        generation_++;
        // Twice: a late cancel request may hit the first attempt.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Result r(PQexec(conn_, "ROLLBACK TO SAVEPOINT vz_stmt; RELEASE SAVEPOINT vz_stmt"));
            if (PQresultStatus(r.get()) == PGRES_COMMAND_OK)
                return;
        }
        // No savepoint to go back to: the transaction is lost either way.
        Result r(PQexec(conn_, "ROLLBACK"));
        user_savepoint_ = false;
        dirty_ = false;
        TransactionEnded(TransactionOutcome::RolledBack);
    }

    // The Oracle error of a failed result; `prefix` characters of the server
    // text stood before the translated statement (a cursor declaration).
    DbError ErrorOf(const PGresult* res, const sandbox::Translation* tr, size_t prefix)
    {
        generation_++;
        if (PQstatus(conn_) != CONNECTION_OK)
            NoteLost();
        if (!res && PQstatus(conn_) == CONNECTION_OK)
            return DbError::Make(3113, "end-of-file on communication channel");
        if (tr && prefix) {
            sandbox::Translation shifted = *tr;
            for (auto& a : shifted.anchors)
                a.first += static_cast<int>(prefix);
            shifted.anchors.insert(shifted.anchors.begin(), {0, 0});
            return WithStack(res, FromSandbox(sandbox::MapResultError(res, &shifted)));
        }
        return WithStack(res, FromSandbox(sandbox::MapResultError(res, tr)));
    }

    // The error of the user's statement sent with its Oracle text after it:
    // an error at the end of the input is at the end of the statement.
    DbError StatementError(const PGresult* res, const sandbox::Translation& tr, size_t prefix)
    {
        DbError e = ErrorOf(res, &tr, prefix);
        const char* pos = res ? PQresultErrorField(res, PG_DIAG_STATEMENT_POSITION) : nullptr;
        // The server counts characters.
        size_t end = prefix;
        for (char c : tr.text)
            end += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (pos && static_cast<size_t>(std::atoi(pos)) > end) {
            sandbox::Translation shifted = tr;
            for (auto& a : shifted.anchors)
                a.first += static_cast<int>(prefix);
            e.offset = shifted.OriginalOffset(static_cast<int>(end));
        }
        return e;
    }

    // Errors inside PL/SQL units carry Oracle's ORA-06512 lines.
    DbError WithStack(const PGresult* res, DbError e)
    {
        const char* context = res ? PQresultErrorField(res, PG_DIAG_CONTEXT) : nullptr;
        // A trigger that could not be compiled again never ran: Oracle
        // reports it alone.
        stack_routines_.clear();
        error_context_ = context ? context : "";
        if (context && *context && e.code != 4098) {
            // Which unit a routine named with '$' belongs to is asked of the
            // catalog once the statement's failure is undone (NameDollarUnits).
            auto note = [this](const std::string& schema, const std::string& routine) {
                stack_routines_.emplace_back(schema, routine);
                return std::string();
            };
            std::string stack = sandbox::plsql::ErrorStack(context, PQuser(conn_) ? PQuser(conn_) : "", note);
            e.message += stack;
            if (!stack_routines_.empty()) {
                stack_context_ = context;
                stack_text_ = stack;
            }
        }
        // The errors it was raised over stand below its own lines.
        const char* detail = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL) : nullptr;
        if (detail && e.code >= 20000 && e.code <= 20999)
            e.message += sandbox::plsql::KeptErrors(e.message, detail);
        return e;
    }

    PGconn* conn() { return conn_; }
    void CursorOpened() { ++open_cursors_; }

    // The last step of a statement in a transaction that has written
    // nothing: the server ends the transaction when nothing in it needs
    // keeping (reading_transaction.c), and commits it as the answer goes
    // out, without a round trip of its own.
    static constexpr const char* kEndReading = "SELECT \"SYS\".plsql$end_reading()";
    // Its answer: 1 means the statement wrote something, and the
    // transaction holds changes from now on.
    void NoteEndReading(const PGresult* r)
    {
        if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && std::atoi(PQgetvalue(r, 0, 0)) == 1)
            dirty_ = true;
    }
    // After a statement failed in such a transaction: its round trip is
    // spent on errors only.
    void EndIfReading()
    {
        if (dirty_ || open_cursors_ > 0 || PQtransactionStatus(conn_) != PQTRANS_INTRANS)
            return;
        Result r(PQexec(conn_, kEndReading));
        NoteEndReading(r.get());
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            Recover();
    }

    // Collects the answer to a cursor's fetch still in flight, so the
    // connection is free for the next request.
    void Settle();
    PqCursorRows* ahead_ = nullptr;

private:
    bool Simple(const char* sql, DbError& err)
    {
        Settle();
        CallScope scope(*this);
        Result r(PQexec(conn_, sql));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            err = ErrorOf(r.get(), nullptr, 0);
            return false;
        }
        return true;
    }
    struct TableColumn {
        ColumnDesc desc;
        bool is_rowid = false;
        std::string stored_name;  // the column's name in the catalog, exact
    };
    TableColumn& TableColumnOf(unsigned table, int attnum, unsigned oid, int typmod);
    const TypeRow* LookupType(unsigned oid);
    ColumnDesc Classify(unsigned oid, int typmod, bool from_table, int depth = 0);
    std::shared_ptr<TypeDesc> CompositeDesc(unsigned relid, const std::string& name, unsigned kind, int depth);

    PGconn* conn_;
    // The connection's socket, read once: Sever uses it from another thread.
    std::atomic<int> socket_{-1};
    std::shared_ptr<PGcancel> cancel_;
    sandbox::SessionState state_;
    std::atomic<int> calls_{0};
    bool dirty_ = false;     // the transaction may hold changes
    bool user_savepoint_ = false;  // the user set a savepoint in this transaction
    bool lost_ = false;            // the connection broke (told once)
    int open_cursors_ = 0;   // cursors of ours still open on the server
    // Changes at the start and end of every call and with every error, so a
    // repeated cancel knows when to stop. Shared with the cancelling thread.
    std::shared_ptr<std::atomic<unsigned long>> state_of_calls_ = std::make_shared<std::atomic<unsigned long>>(0);
    std::atomic<unsigned long>& generation_ = *state_of_calls_;
    unsigned long cursor_seq_ = 0;
    std::unordered_map<unsigned, TypeRow> types_;
    std::map<std::pair<unsigned, int>, TableColumn> table_columns_;
    // QuotedLowerNames of the statement last run: its result's names.
    std::set<std::string> quoted_names_;
    bool has_personality_ = true;
    std::map<unsigned, std::shared_ptr<TypeDesc>> composites_;
    // The last error's stack named routines whose unit the catalog tells:
    // (schema, routine), the server's context and the stack written.
    std::vector<std::pair<std::string, std::string>> stack_routines_;
    std::string stack_context_, stack_text_;
    // The server's context of the last error (the statement of a unit that failed).
    std::string error_context_;
    // Dictionary reads kept as prepared server statements: server text and
    // parameter types, to the statement's name; oldest first in kept_order_.
    std::map<std::string, std::string> kept_;
    std::deque<std::string> kept_order_;
    unsigned long kept_seq_ = 0;
    static constexpr size_t kKeptMax = 64;
    bool bypass_kept_ = false;  // running a statement again whose kept one failed
};

class PqResultRows : public Rows {
public:
    PqResultRows(Result r, ShapePtr shape) : res_(std::move(r)), cols_(std::move(shape)) {}
    const std::vector<ColumnDesc>& Columns() const override { return cols_->cols; }
    std::unique_ptr<RowBatch> Next(unsigned, DbError&) override
    {
        if (res_)
            return std::make_unique<PqBatch>(std::move(res_), cols_);
        return std::make_unique<PqBatch>(Result(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK)), cols_);
    }

private:
    Result res_;
    ShapePtr cols_;
};

// Rows of a server-side cursor. While the caller works through one batch the
// next is already on its way (one request in flight per session), so the
// server and the caller work at the same time; memory holds two batches at most.
class PqCursorRows : public Rows {
public:
    PqCursorRows(PqSession& s, std::string name, Result first, ShapePtr shape, bool owned)
        : s_(s), name_(std::move(name)), first_(std::move(first)), cols_(std::move(shape)), owned_(owned)
    {
        if (owned_)
            s_.CursorOpened();
    }
    ~PqCursorRows() override
    {
        if (s_.ahead_ == this)
            Stash();
        if (owned_ && !closed_)
            s_.Close(name_);
    }
    const std::vector<ColumnDesc>& Columns() const override { return cols_->cols; }
    std::unique_ptr<RowBatch> Next(unsigned max_rows, DbError& err) override
    {
        if (max_rows == 0)
            max_rows = 1;
        if (first_) {
            Result r = std::move(first_);
            if (static_cast<unsigned>(PQntuples(r.get())) < first_size_)
                Finish();
            else
                Ask(max_rows);
            return std::make_unique<PqBatch>(std::move(r), cols_);
        }
        if (done_ && !stashed_)
            return std::make_unique<PqBatch>(Result(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK)), cols_);
        PqSession::CallScope scope(s_);
        if (!stashed_ && s_.ahead_ != this)
            Ask(max_rows);
        if (s_.ahead_ == this)
            Stash();
        stashed_ = false;
        if (!stash_ok_) {
            err = stash_err_;
            done_ = true;
            return nullptr;
        }
        Result r = std::move(stash_);
        if (static_cast<unsigned>(PQntuples(r.get())) < asked_)
            Finish();
        else
            Ask(max_rows);
        return std::make_unique<PqBatch>(std::move(r), cols_);
    }
    void SetFirstSize(unsigned n) { first_size_ = n; }

    // Takes in the answer to the request in flight, keeping it for Next.
    void Stash()
    {
        s_.ahead_ = nullptr;
        stashed_ = true;
        stash_ok_ = true;
        stash_.reset();
        stash_err_ = DbError();
        std::vector<Result> res;
        while (PGresult* r = PQgetResult(s_.conn())) {
            if (PQresultStatus(r) == PGRES_FATAL_ERROR && stash_ok_) {
                stash_ok_ = false;
                stash_err_ = s_.ErrorOf(r, nullptr, 0);
            }
            res.emplace_back(r);
        }
        size_t index = with_savepoint_ ? 1 : 0;
        if (stash_ok_ && (res.size() <= index || PQresultStatus(res[index].get()) != PGRES_TUPLES_OK)) {
            stash_ok_ = false;
            stash_err_ = s_.ErrorOf(res.size() > index ? res[index].get() : nullptr, nullptr, 0);
            if (!stash_err_.failed())
                stash_err_ = DbError::Make(3113, "end-of-file on communication channel");
        }
        if (!stash_ok_) {
            s_.Recover();
            // A later batch's error names its units as the first batch's does.
            s_.NameDollarUnits(stash_err_);
            return;
        }
        stash_ = std::move(res[index]);
    }

private:
    void Ask(unsigned max_rows)
    {
        s_.Settle();
        asked_ = max_rows;
        std::string fetch = "FETCH FORWARD " + std::to_string(max_rows) + " FROM " + name_;
        with_savepoint_ = s_.InTransaction();
        if (with_savepoint_)
            fetch = "SAVEPOINT vz_stmt; " + fetch + "; RELEASE SAVEPOINT vz_stmt";
        if (PQsendQuery(s_.conn(), fetch.c_str()) == 1) {
            s_.ahead_ = this;
        } else {
            stashed_ = true;
            stash_ok_ = false;
            stash_err_ = DbError::Make(3113, "end-of-file on communication channel");
        }
    }

    void Finish()
    {
        done_ = true;
        // The cursor is spent: close it now rather than with the statement.
        if (owned_ && !closed_) {
            closed_ = true;
            s_.Close(name_);
        }
    }

    PqSession& s_;
    std::string name_;
    Result first_;
    ShapePtr cols_;
    bool owned_;
    bool done_ = false;
    bool closed_ = false;
    unsigned first_size_ = 0;
    unsigned asked_ = 0;
    bool with_savepoint_ = false;
    bool stashed_ = false;
    bool stash_ok_ = true;
    Result stash_;
    DbError stash_err_;
};

void PqSession::Settle()
{
    if (ahead_)
        ahead_->Stash();
}

bool PqSession::Pipeline(const std::vector<Step>& steps, std::vector<Result>& results, size_t& failed,
                         const sandbox::Translation* tr, DbError& err)
{
    results.clear();
    results.resize(steps.size());
    failed = steps.size();
    if (PQenterPipelineMode(conn_) != 1) {
        err = DbError::Make(3113, "end-of-file on communication channel");
        return false;
    }
    for (const Step& step : steps) {
        std::vector<const char*> values = ParamTexts(step.params);
        int n = static_cast<int>(values.size());
        const char* const* texts = n ? values.data() : nullptr;
        const int sent =
            step.prepared.empty()
                ? PQsendQueryParams(conn_, step.sql.c_str(), n, n && step.types ? step.types->data() : nullptr, texts,
                                    nullptr, nullptr, 0)
                : PQsendQueryPrepared(conn_, step.prepared.c_str(), n, texts, nullptr, nullptr, 0);
        if (!sent)
            break;
    }
    PQpipelineSync(conn_);
    bool ok = true;
    for (size_t k = 0; k < steps.size(); ++k) {
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            ok = false;
            if (failed == steps.size())
                failed = k;
            break;
        }
        results[k].reset(r);
        // Consume the end-of-command marker.
        while (PGresult* extra = PQgetResult(conn_))
            PQclear(extra);
        ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_FATAL_ERROR) {
            if (ok) {
                failed = k;
                err = ErrorOf(r, tr, 0);
            }
            ok = false;
        } else if (st == PGRES_PIPELINE_ABORTED) {
            ok = false;
        }
    }
    // Up to and including the sync.
    while (PGresult* r = PQgetResult(conn_)) {
        ExecStatusType st = PQresultStatus(r);
        PQclear(r);
        if (st == PGRES_PIPELINE_SYNC)
            break;
    }
    PQexitPipelineMode(conn_);
    if (!ok && !err.failed()) {
        err = ErrorOf(nullptr, tr, 0);
        if (!err.failed())
            err = DbError::Make(3113, "end-of-file on communication channel");
    }
    return ok;
}

bool PqSession::Transaction(const sandbox::Translation& tr, DbError& err)
{
    using TC = sandbox::TransactionControl;
    auto run = [&](const std::string& sql) {
        Result r(PQexec(conn_, sql.c_str()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            err = ErrorOf(r.get(), &tr, 0);
            return false;
        }
        return true;
    };
    switch (tr.transaction) {
    case TC::Commit:
    case TC::Rollback: {
        dirty_ = false;
        user_savepoint_ = false;
        if (!InTransaction())
            return true;
        const bool ok = run(tr.text);
        if (!ok && tr.transaction == TC::Commit)
            SayRolledBack(err);
        Ended(tr.transaction == TC::Commit, ok);
        return ok;
    }
    case TC::Savepoint:
        // The user's savepoint keeps the transaction open even when only
        // reading happened so far.
        dirty_ = true;
        if (!(InTransaction() || run("BEGIN")) || !run(tr.text))
            return false;
        user_savepoint_ = true;
        return true;
    case TC::RollbackTo: {
        auto never = [&] {
            err = DbError::Make(1086, "savepoint '" + tr.savepoint +
                                          "' never established in this session or is invalid");
            return false;
        };
        if (!InTransaction())
            return never();
        // A name the server does not know would spoil the transaction:
        // the layer's own savepoint catches that. Rolling back to the
        // user's savepoint removes the layer's one, which came later.
        std::vector<Result> res;
        size_t failed = 0;
        if (!Pipeline({{"SAVEPOINT vz_stmt"}, {tr.text}}, res, failed, &tr, err)) {
            bool unknown = failed == 1 && res.size() > 1 &&
                           std::string(PQresultErrorField(res[1].get(), PG_DIAG_SQLSTATE) ?: "") == "3B001";
            Recover();
            return unknown ? never() : false;
        }
        TransactionEnded(TransactionOutcome::ToSavepoint);
        return true;
    }
    case TC::SetTransaction:
        if (InTransaction() && dirty_) {
            err = DbError::Make(1453, "SET TRANSACTION must be first statement of transaction");
            return false;
        }
        // Only reading happened: that ends no transaction in Oracle.
        if (InTransaction() && !run("COMMIT"))
            return false;
        user_savepoint_ = false;
        dirty_ = true;
        return run("BEGIN") && (tr.text.empty() || run(tr.text));
    case TC::None:
        break;
    }
    return true;
}

bool PqSession::CallThatMayCommit(const PqPrepared& p, std::string& block)
{
    namespace tok = sandbox::tok;
    if (p.tr.type != sandbox::StatementType::Call || !p.tr.setup.empty() || !p.tr.into.empty())
        return false;
    const tok::Toks written = tok::Tokenize(p.oracle_sql);
    const int word = tok::NextSig(written, -1);
    const int first = tok::NextSig(written, word);
    if (!tok::Is(written, word, "CALL") || first >= static_cast<int>(written.size()) || written[first].pos < 0)
        return false;
    // Up to its last word: a comment after it must not take the block's end.
    size_t end = 0;
    for (const tok::Tok& t : written)
        if (tok::Sig(t) && t.k != tok::K::Semi && t.pos >= 0)
            end = static_cast<size_t>(t.pos) + t.text.size();
    const size_t from = static_cast<size_t>(written[first].pos);
    if (end <= from)
        return false;
    block = "BEGIN " + p.oracle_sql.substr(from, end - from) + "; END;";
    // The built-ins that commit are known by their names: no text of a
    // unit of theirs tells it.
    const auto name = [&written](int k) {
        return k < static_cast<int>(written.size()) && tok::IsNameTok(written[k]) ? tok::NameOf(written[k])
                                                                                  : std::string();
    };
    int package = first;
    if (name(package) == "SYS" && tok::NextSig(written, package) < static_cast<int>(written.size()) &&
        written[tok::NextSig(written, package)].k == tok::K::Dot)
        package = tok::NextSig(written, tok::NextSig(written, package));
    const int dot = tok::NextSig(written, package);
    const std::string unit = name(package);
    const std::string member =
        dot < static_cast<int>(written.size()) && written[dot].k == tok::K::Dot ? name(tok::NextSig(written, dot)) : "";
    if (!member.empty() &&
        (unit == "DBMS_AQADM" || (unit == "DBMS_JOB" && member == "RUN") ||
         ((unit == "DBMS_MVIEW" || unit == "DBMS_SNAPSHOT") && member.rfind("REFRESH", 0) == 0)))
        return true;
    // The routine as the server is to call it: the translated text's name
    // up to the argument list.
    const tok::Toks sent = tok::Tokenize(p.tr.text);
    int at = tok::NextSig(sent, -1);
    if (!tok::Is(sent, at, "CALL"))
        return false;
    std::string routine;
    for (at = tok::NextSig(sent, at); at < static_cast<int>(sent.size()) && sent[at].k != tok::K::LParen;
         at = tok::NextSig(sent, at)) {
        if (sent[at].k != tok::K::Ident && sent[at].k != tok::K::QIdent && sent[at].k != tok::K::Dot)
            return false;
        routine += sent[at].text;
    }
    if (routine.empty())
        return false;
    std::vector<BindValue> asked(1);
    asked[0].null = false;
    asked[0].text = routine;
    Result r;
    DbError ignored;
    if (!Internal("SELECT \"SYS\".plsql$may_commit_unit($1)", &asked, r, ignored) || PQntuples(r.get()) != 1 ||
        std::string(PQgetvalue(r.get(), 0, 0)) != "t")
        return false;
    return true;
}

bool PqSession::Internal(const std::string& sql_text, const std::vector<BindValue>* params, Result& out,
                         DbError& err, const std::string& oracle_call)
{
    const std::string sql = ocilib::WithOracleText(sql_text, oracle_call);
    Settle();
    CallScope scope(*this);
    if (!InTransaction()) {
        std::vector<const char*> values = ParamTexts(params);
        out.reset(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                               values.empty() ? nullptr : values.data(), nullptr, nullptr, 0));
        ExecStatusType st = PQresultStatus(out.get());
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            err = ErrorOf(out.get(), nullptr, 0);
            return false;
        }
        return true;
    }
    std::vector<Result> res;
    size_t failed = 0;
    if (!Pipeline({{"SAVEPOINT vz_stmt"}, {sql, params}, {"RELEASE SAVEPOINT vz_stmt"}}, res, failed,
                  nullptr, err)) {
        Recover();
        return false;
    }
    out = std::move(res[1]);
    return true;
}

// The statement's first words, in capitals.
std::string HeadOf(const std::string& oracle_sql)
{
    std::string head;
    for (char c : oracle_sql) {
        if (head.empty() && std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (head.size() > 40)
            break;
        head += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return head;
}

bool IsAlterSession(const std::string& oracle_sql)
{
    return HeadOf(oracle_sql).rfind("ALTER SESSION", 0) == 0;
}

bool IsDdl(const sandbox::Translation& tr, const std::string& oracle_sql)
{
    using T = sandbox::StatementType;
    // A block that only runs DDL through EXECUTE IMMEDIATE commits as that
    // DDL does, before and after it.
    if (tr.dynamic_statement_line > 0) {
        sandbox::Translation inner;
        inner.type = tr.dynamic_type;
        return IsDdl(inner, tr.dynamic_statement);
    }
    const std::string head = HeadOf(oracle_sql);
    auto starts = [&](const char* w) { return head.rfind(w, 0) == 0; };
    if (starts("ALTER SESSION"))
        return false;
    if (tr.type == T::Create || tr.type == T::Drop || tr.type == T::Alter)
        return true;
    return starts("TRUNCATE") || starts("GRANT") || starts("REVOKE") || starts("COMMENT") ||
           starts("RENAME") || starts("ANALYZE") || starts("PURGE") || starts("FLASHBACK");
}

// The names a query, DML statement or simple block calls as functions, for
// PLSQL$VALIDATE_SQL; "" when there are none.
std::string CalledUnits(const sandbox::Translation& tr, const std::string& oracle_sql,
                        const std::set<std::string>& bare_calls)
{
    using T = sandbox::StatementType;
    // Blocks run as one SELECT (no setup) call stored functions too.
    if (tr.type != T::Select && tr.type != T::Insert && tr.type != T::Update && tr.type != T::Delete &&
        !((tr.type == T::Begin || tr.type == T::Declare) && tr.setup.empty()))
        return {};
    return sandbox::CalledNamesArray(oracle_sql, bare_calls);
}

// Whether a set-up step of a block is the block's check before it runs.
bool IsBlockCheck(const std::string& step)
{
    static const char head[] = "SELECT \"SYS\".\"PLSQL$CHECK_BLOCK\"(";
    return step.compare(0, sizeof(head) - 1, head) == 0;
}

bool ForUpdate(const std::string& sql)
{
    std::string l = Lower(sql);
    return l.find("for update") != std::string::npos || l.find("for share") != std::string::npos ||
           l.find("for no key update") != std::string::npos || l.find("for key share") != std::string::npos;
}

bool PqSession::Execute(Prepared& prepared, const std::vector<BindValue>& values, unsigned fetch_size,
                        Execution& out, DbError& err)
{
    stack_routines_.clear();
    // ALTER SESSION SET CURRENT_SCHEMA names the schema when it is
    // translated; a refused one leaves the former.
    const std::string schema = state_.user;
    // Any statement may run PL/SQL (a function in a query, a trigger, a
    // built-in that commits): a transaction that held work and is gone
    // after it, with no end told, ended on a road nothing here foresaw.
    // Knowing that needs no round trip; how it ended, the server alone
    // could tell, and only by the number, which costs one.
    const bool held_work = InTransaction() && dirty_;
    const unsigned long told = EndsTold();
    const bool ran = ExecuteStatement(prepared, values, fetch_size, out, err);
    if (held_work && EndsTold() == told && !InTransaction() && !lost_)
        TransactionEnded(TransactionOutcome::Ended);
    if (ran) {
        // A block's EXECUTE IMMEDIATE 'ALTER SESSION SET CURRENT_SCHEMA ...'
        // moves the server's schema past the translator: ask which it is.
        const auto& p = static_cast<PqPrepared&>(prepared);
        using T = sandbox::StatementType;
        if ((p.tr.type == T::Begin || p.tr.type == T::Declare) &&
            Upper(p.oracle_sql).find("CURRENT_SCHEMA") != std::string::npos) {
            Result r;
            DbError ignored;
            if (Internal("SELECT pg_catalog.current_schema()", nullptr, r, ignored) && PQntuples(r.get()) == 1 &&
                !PQgetisnull(r.get(), 0, 0))
                state_.user = PQgetvalue(r.get(), 0, 0);
        }
        return true;
    }
    state_.user = schema;
    NameDollarUnits(err);
    if (err.code == 12899)
        NameOversizedColumn(err, static_cast<PqPrepared&>(prepared).oracle_sql);
    if (err.code == 904)
        NameMissingBody(err);
    if (err.code == 942 || err.code == 904)
        NameDanglingSynonym(err, static_cast<PqPrepared&>(prepared).oracle_sql);
    return false;
}

// A stored unit's own name may hold '$' (PKG$UTIL), and so does the routine
// of a local subprogram (P$LOCAL): the stack names the unit the catalog
// says made the routine.
void PqSession::NameDollarUnits(DbError& err)
{
    if (stack_routines_.empty())
        return;
    std::vector<std::pair<std::string, std::string>> asked;
    asked.swap(stack_routines_);
    const std::string context = stack_context_, written = stack_text_;
    size_t at = err.message.rfind(written);
    if (written.empty() || at == std::string::npos)
        return;
    std::map<std::pair<std::string, std::string>, std::string> units;
    for (const auto& routine : asked) {
        if (units.count(routine))
            continue;
        std::vector<BindValue> args(2);
        args[0].null = args[1].null = false;
        args[0].text = routine.first;
        args[1].text = routine.second;
        Result r;
        DbError ignored;
        if (Internal("SELECT u.name FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace s ON s.oid = "
                     "p.pronamespace, \"SYS\".plsql$unit_of_routine(p.oid) u WHERE s.nspname = $1 AND "
                     "p.proname = $2 AND u.name IS NOT NULL LIMIT 1",
                     &args, r, ignored) &&
            PQntuples(r.get()) == 1)
            units[routine] = PQgetvalue(r.get(), 0, 0);
        else
            units[routine] = "";
    }
    auto unit_of = [&units](const std::string& schema, const std::string& routine) {
        auto it = units.find({schema, routine});
        return it == units.end() ? std::string() : it->second;
    };
    const std::string user = PQuser(conn_) ? PQuser(conn_) : "";
    err.message.replace(at, written.size(), sandbox::plsql::ErrorStack(context, user, unit_of));
}

// The server's own length limit names no column, and a literal's column only
// as the statement writes it: Oracle names "OWNER"."TABLE"."COLUMN". The
// catalog tells which of the columns the statement writes has that limit;
// when more than one has, the message stays as it is.
void PqSession::NameOversizedColumn(DbError& err, const std::string& oracle_sql)
{
    const std::string head = "ORA-12899: value too large for column ";
    if (err.message.compare(0, head.size(), head) != 0)
        return;
    size_t sizes = err.message.find(" (", head.size() - 1);
    if (sizes == std::string::npos)
        return;
    std::string written = err.message.substr(head.size(), sizes < head.size() ? 0 : sizes - head.size());
    // Already "OWNER"."TABLE"."COLUMN".
    if (std::count(written.begin(), written.end(), '"') >= 6)
        return;
    size_t max_at = err.message.find("maximum: ", sizes);
    if (max_at == std::string::npos)
        return;
    const long max = std::strtol(err.message.c_str() + max_at + 9, nullptr, 10);
    std::string owner, table;
    std::vector<std::string> columns;
    if (max <= 0)
        return;
    if (!sandbox::WrittenTable(oracle_sql, owner, table, columns)) {
        // A statement of a block or unit: the server's context shows it.
        std::vector<BindValue> args(2);
        args[0].null = error_context_.empty();
        args[0].text = error_context_;
        args[1].null = false;
        args[1].text = std::to_string(max);
        Result r;
        DbError ignored;
        if (!args[0].null && Internal("SELECT \"SYS\".plsql$oversized_column($1, $2::int)", &args, r, ignored) &&
            PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0))
            err.message = head + PQgetvalue(r.get(), 0, 0) + err.message.substr(sizes);
        return;
    }
    std::vector<BindValue> args(3);
    for (auto& a : args)
        a.null = false;
    args[0].text = owner;
    args[1].text = table;
    args[2].text = std::to_string(max + 4);
    Result r;
    DbError ignored;
    if (!Internal("SELECT s.nspname, a.attname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = "
                  "a.attrelid JOIN pg_catalog.pg_namespace s ON s.oid = c.relnamespace WHERE c.relname = $2 AND "
                  "c.relkind IN ('r', 'p') AND s.nspname = coalesce(nullif($1, ''), pg_catalog.current_schema()) "
                  "AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypid IN "
                  "('pg_catalog.varchar'::pg_catalog.regtype, 'pg_catalog.bpchar'::pg_catalog.regtype) AND "
                  "a.atttypmod = $3::int",
                  &args, r, ignored))
        return;
    std::string found;
    int matches = 0;
    for (int k = 0; k < PQntuples(r.get()); ++k) {
        const std::string column = PQgetvalue(r.get(), k, 1);
        if (!columns.empty() && std::find(columns.begin(), columns.end(), column) == columns.end())
            continue;
        // A literal's column the statement named must be the one.
        const std::string quoted = ".\"" + column + "\"";
        if (!written.empty() && (written.size() < quoted.size() ||
                                 written.compare(written.size() - quoted.size(), quoted.size(), quoted) != 0))
            continue;
        ++matches;
        found = "\"" + std::string(PQgetvalue(r.get(), k, 0)) + "\".\"" + table + "\".\"" + column + "\"";
    }
    if (matches != 1)
        return;
    err.message = head + found + err.message.substr(sizes);
}

// A name the statement wrote that is a synonym whose object is gone.
void PqSession::NameDanglingSynonym(DbError& err, const std::string& oracle_sql)
{
    std::vector<BindValue> arg(1);
    arg[0].null = false;
    arg[0].text = oracle_sql;
    Result r;
    DbError ignored;
    if (!Internal("SELECT \"SYS\".plsql$dangling_synonym(ARRAY(SELECT DISTINCT w FROM "
                  "pg_catalog.regexp_split_to_table(pg_catalog.upper($1), '[^A-Z0-9_$#]+') AS w WHERE w <> ''), "
                  "pg_catalog.current_schema())",
                  &arg, r, ignored) ||
        PQntuples(r.get()) != 1 || PQgetisnull(r.get(), 0, 0))
        return;
    size_t line_end = err.message.find('\n');
    err.message = "ORA-00980: synonym translation is no longer valid" +
                  (line_end == std::string::npos ? std::string() : err.message.substr(line_end));
    err.code = 980;
}

// The server finds no routine for a member of a package that has no body;
// Oracle compiled the call against the specification and says that the
// body is missing, above the same ORA-06512 lines.
void PqSession::NameMissingBody(DbError& err)
{
    const std::string head = "ORA-00904: \"";
    size_t end = err.message.find("\": invalid identifier");
    if (err.message.compare(0, head.size(), head) != 0 || end == std::string::npos)
        return;
    std::string name = err.message.substr(head.size(), end - head.size());
    if (name.find('.') == std::string::npos || name.find_first_of("\"\n") != std::string::npos)
        return;
    std::vector<BindValue> arg(1);
    arg[0].null = false;
    arg[0].text = name;
    Result r;
    DbError ignored;
    if (!Internal("SELECT \"SYS\".plsql$no_body_text(pg_catalog.string_to_array($1, '.'))", &arg, r, ignored) ||
        PQntuples(r.get()) != 1 || PQgetisnull(r.get(), 0, 0))
        return;
    size_t line_end = err.message.find('\n');
    err.message = PQgetvalue(r.get(), 0, 0) + (line_end == std::string::npos ? "" : err.message.substr(line_end));
    err.code = 4067;
    err.offset = 0;
}

std::string PqSession::KeptKey(const std::string& sql, const std::vector<Oid>& types)
{
    std::string key = sql;
    key += '\0';
    for (Oid t : types)
        key += std::to_string(t) + ",";
    return key;
}

std::string PqSession::KeptStatement(const std::string& sql, const std::vector<Oid>& types)
{
    const std::string key = KeptKey(sql, types);
    if (auto it = kept_.find(key); it != kept_.end())
        return it->second;
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE && PQtransactionStatus(conn_) != PQTRANS_INTRANS)
        return {};
    while (kept_.size() >= kKeptMax && !kept_order_.empty()) {
        const std::string oldest = kept_order_.front();
        ForgetKept(oldest, true);
    }
    std::string name = "vz_k" + std::to_string(++kept_seq_);
    // A refused statement must not spoil the open transaction.
    const bool guard = InTransaction();
    if (guard)
        Result(PQexec(conn_, "SAVEPOINT vz_parse"));
    Result r(PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(types.size()),
                       types.empty() ? nullptr : types.data()));
    const bool ok = PQresultStatus(r.get()) == PGRES_COMMAND_OK;
    if (guard) {
        if (!ok)
            Result(PQexec(conn_, "ROLLBACK TO SAVEPOINT vz_parse"));
        Result(PQexec(conn_, "RELEASE SAVEPOINT vz_parse"));
    }
    if (!ok)
        return {};
    kept_[key] = name;
    kept_order_.push_back(key);
    return name;
}

void PqSession::ForgetKept(const std::string& key, bool deallocate)
{
    auto it = kept_.find(key);
    if (it == kept_.end())
        return;
    if (deallocate && PQtransactionStatus(conn_) == PQTRANS_IDLE)
        Result(PQexec(conn_, ("DEALLOCATE " + it->second).c_str()));
    else if (deallocate && PQtransactionStatus(conn_) == PQTRANS_INTRANS)
        Result(PQexec(conn_, ("SAVEPOINT vz_stmt; DEALLOCATE " + it->second + "; RELEASE SAVEPOINT vz_stmt").c_str()));
    Recover();
    kept_.erase(it);
    kept_order_.erase(std::remove(kept_order_.begin(), kept_order_.end(), key), kept_order_.end());
}

bool PqSession::ExecuteStatement(Prepared& prepared, const std::vector<BindValue>& in_values, unsigned fetch_size,
                                 Execution& out, DbError& err)
{
    // Binary values travel as the server's hexadecimal bytea text.
    std::vector<BindValue> encoded;
    for (size_t k = 0; k < in_values.size(); ++k) {
        const BindValue& v = in_values[k];
        if (IsRawKind(v.type, v.subtype) && !v.null) {
            if (encoded.empty())
                encoded = in_values;
            encoded[k].text = EncodeBytea(v.text);
        }
    }
    const std::vector<BindValue>& values = encoded.empty() ? in_values : encoded;
    auto& p = static_cast<PqPrepared&>(prepared);
    // Translate again on the live session state: ALTER SESSION changes it.
    p.tr = sandbox::Translate(p.oracle_sql, state_);
    quoted_names_ = QuotedLowerNames(p.oracle_sql);
    const auto& tr = p.tr;
    if (tr.local_only)
        return true;
    if (values.size() != tr.binds.size()) {
        err = DbError::Make(1008, "not all variables bound");
        return false;
    }
    if (fetch_size == 0)
        fetch_size = 1;
    Settle();
    CallScope scope(*this);
    if (PQstatus(conn_) != CONNECTION_OK) {
        err = DbError::Make(3114, "not connected to ORACLE");
        NoteLost();
        return false;
    }

    if (tr.transaction != sandbox::TransactionControl::None)
        return Transaction(tr, err);
    if (!RunBefore(tr, err))
        return false;

    // CALL of a unit that may commit or roll back: Oracle lets it end the
    // transaction as a block calling it would; the server refuses that
    // within the statement's savepoint, and only after the unit did its
    // first work, which no rollback takes back. Asked first, such a call
    // runs as that block, which is called so that it may.
    if (std::string block; CallThatMayCommit(p, block)) {
        PqPrepared as_block;
        as_block.oracle_sql = block;
        as_block.tr = sandbox::Translate(block, state_);
        if (as_block.tr.binds == tr.binds && !as_block.tr.setup.empty()) {
            as_block.type = static_cast<unsigned>(as_block.tr.type);
            as_block.binds = p.binds;
            as_block.into = p.into;
            return ExecuteStatement(as_block, in_values, fetch_size, out, err);
        }
    }

    if (!tr.setup.empty()) {
        if (RunBlock(p, values, out, err))
            return true;
        if (err.code != 904 || tr.block_commits)
            return false;
        // The block's check compiled an INVALID unit it calls again, whose
        // parameter's t.c%TYPE names another type now, but the block was
        // translated for the former one: the server finds no routine for
        // that call. Compiled once more on their own, the units give a
        // translation that calls them as they are now.
        DbError ignored;
        Result checked;
        std::vector<BindValue> text(1);
        text[0].null = false;
        text[0].text = p.oracle_sql;
        if (!Internal("SELECT \"SYS\".\"PLSQL$VALIDATE_KEPT\"(current_user, w) FROM (SELECT DISTINCT "
                      "pg_catalog.regexp_split_to_table(pg_catalog.upper($1), '[^A-Z0-9_$#]+') AS w) x WHERE w <> ''",
                      &text, checked, ignored))
            return false;
        sandbox::Translation again = sandbox::Translate(p.oracle_sql, state_);
        if (again.setup == p.tr.setup)
            return false;
        p.tr = std::move(again);
        err = DbError{};
        return RunBlock(p, values, out, err);
    }
    const bool cursor = tr.returns_rows && tr.into.empty() && tr.type == sandbox::StatementType::Select;
    // A transaction that ended, on whatever road, left nothing behind.
    if (!InTransaction())
        dirty_ = false;
    // A refused statement takes back what it did: the transaction then
    // holds what it held before.
    const bool was_dirty = dirty_;
    // A block the translator made one statement of ends a transaction that
    // has written nothing when it writes nothing either, as RunBlock's do.
    using T = sandbox::StatementType;
    const bool clean = !dirty_ && !InUserSavepoint();
    // ALTER SESSION is no work of a transaction's either (Oracle's starts
    // none): the program sets its date format so at every login.
    const bool reading_block =
        (tr.type == T::Begin || tr.type == T::Declare || tr.type == T::Call || IsAlterSession(p.oracle_sql)) && clean;
    if (!cursor && !tr.opens_cursor)
        dirty_ = true;
    if (IsDdl(tr, p.oracle_sql)) {
        // Oracle commits before DDL, and the DDL commits itself: what came
        // before is committed also when the DDL then fails.
        if (InTransaction()) {
            Result c(PQexec(conn_, "COMMIT"));
            const bool committed = PQresultStatus(c.get()) == PGRES_COMMAND_OK;
            Ended(true, committed);
            if (!committed) {
                err = ErrorOf(c.get(), nullptr, 0);
                return false;
            }
            user_savepoint_ = false;
        }
        std::vector<const char*> v = ParamTexts(&values);
        Result r(PQexecParams(conn_, ocilib::WithOracleText(tr.text, p.oracle_sql).c_str(),
                              static_cast<int>(v.size()), nullptr, v.empty() ? nullptr : v.data(), nullptr, nullptr,
                              0));
        dirty_ = false;
        ExecStatusType st = PQresultStatus(r.get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            err = StatementError(r.get(), tr, 0);
            return false;
        }
        if (tr.error_in_result && st == PGRES_TUPLES_OK && PQntuples(r.get()) > 0 && !PQgetisnull(r.get(), 0, 0)) {
            sandbox::OracleError e = sandbox::ResultError(tr, PQgetvalue(r.get(), 0, 0));
            err = DbError{e.code, e.message, 0};
            return false;
        }
        if (tr.compiles && st == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 &&
            std::atoi(PQgetvalue(r.get(), 0, 0)) > 0)
            out.warning = DbError::Make(24344, "success with compilation error");
        return true;
    }

    std::vector<Step> steps;
    if (!InTransaction())
        steps.push_back({"BEGIN"});
    steps.push_back({"SAVEPOINT vz_stmt"});
    // Stored functions the statement calls are compiled again first when
    // INVALID, as Oracle does.
    const std::string called = CalledUnits(tr, p.oracle_sql, state_.bare_calls);
    if (!called.empty()) {
        // SQL itself also refuses functions with OUT parameters.
        using T = sandbox::StatementType;
        bool sql = tr.type == T::Select || tr.type == T::Insert || tr.type == T::Update || tr.type == T::Delete;
        steps.push_back({"SELECT \"SYS\".\"PLSQL$VALIDATE_SQL\"(" + called + (sql ? ", true" : "") + ")"});
        // Compiling them again is no work of the user's: in a transaction
        // that has written nothing it ends with the statement's reading.
        if (clean) {
            steps.push_back({"RELEASE SAVEPOINT vz_stmt"});
            steps.push_back({"SELECT \"SYS\".plsql$reading_mark()"});
            steps.push_back({"SAVEPOINT vz_stmt"});
        }
    }
    std::string name;
    size_t stmt_index = steps.size();
    size_t prefix = 0;
    const std::vector<Oid> types = ParamTypes(tr, values);
    // Text the server gives no length: Oracle's length where the
    // statement's text tells it.
    auto sized = [&tr](ShapePtr cols, const PGresult* first) {
        if (tr.item_lengths.empty() || tr.item_lengths.size() != cols->cols.size())
            return cols;
        auto with_lengths = std::make_shared<Shape>(*cols);
        bool changed = false;
        for (size_t k = 0; k < with_lengths->cols.size(); ++k) {
            ColumnDesc& c = with_lengths->cols[k];
            const int server = k < with_lengths->server_col.size() ? with_lengths->server_col[k] : static_cast<int>(k);
            if (tr.item_lengths[k] > 0 && c.type == OCI_CDT_TEXT && PQfmod(first, server) < 0) {
                c.size = static_cast<unsigned>(tr.item_lengths[k]);
                changed = true;
            }
        }
        return changed ? ShapePtr(with_lengths) : cols;
    };
    const std::string server_text = ocilib::WithOracleText(tr.text, p.oracle_sql);
    const std::string kept = cursor && called.empty() && tr.before.empty() && !bypass_kept_ &&
                                     ocilib::ReadsDictionaryOnly(p.oracle_sql)
                                 ? KeptStatement(server_text, types)
                                 : std::string();
    if (!kept.empty()) {
        steps.push_back({"", &values, &types, kept});
        steps.push_back({"RELEASE SAVEPOINT vz_stmt"});
        // As a cursor read to its end is closed: a transaction that only
        // read ends with the statement.
        const bool end_reading = clean && open_cursors_ == 0;
        if (end_reading)
            steps.push_back({kEndReading});
        std::vector<Result> res;
        size_t failed = 0;
        if (Pipeline(steps, res, failed, &tr, err)) {
            if (end_reading)
                NoteEndReading(res.back().get());
            ShapePtr cols = sized(DescribeResult(res[stmt_index].get(), false), res[stmt_index].get());
            out.rows = std::make_unique<PqResultRows>(std::move(res[stmt_index]), std::move(cols));
            return true;
        }
        const PGresult* failure = failed == stmt_index && failed < res.size() ? res[failed].get() : nullptr;
        const char* state = failure ? PQresultErrorField(failure, PG_DIAG_SQLSTATE) : nullptr;
        const std::string sqlstate = state ? state : "";
        if (failure)
            err = StatementError(failure, tr, 0);
        Recover();
        EndIfReading();
        // A kept statement the server can no longer run as it was planned
        // (a view's columns changed) or no longer has goes, and the
        // statement runs as any other. Other failures (a cancel among them)
        // are the statement's own.
        if (sqlstate != "0A000" && sqlstate != "26000")
            return false;
        ForgetKept(KeptKey(server_text, types), sqlstate != "26000");
        err = DbError{};
        bypass_kept_ = true;
        const bool ok = ExecuteStatement(prepared, in_values, fetch_size, out, err);
        bypass_kept_ = false;
        return ok;
    }
    if (cursor || tr.opens_cursor) {
        name = NewCursorName();
        std::string declare = "DECLARE " + name + " NO SCROLL CURSOR " +
                              (ForUpdate(tr.text) ? "" : "WITH HOLD ") + "FOR ";
        prefix = declare.size();
        steps.push_back({declare + server_text, &values, &types});
        if (cursor) {
            steps.push_back({"FETCH FORWARD " + std::to_string(fetch_size) + " FROM " + name});
        } else {
            // OPEN :c FOR query: the cursor stays open on the server and its
            // name comes back as the block's one out value, a refcursor the
            // caller's statement bind then fetches from.
            steps.push_back({"SELECT '" + name + "'::refcursor"});
        }
    } else {
        steps.push_back({server_text, &values, &types});
    }
    steps.push_back({"RELEASE SAVEPOINT vz_stmt"});
    if (reading_block)
        steps.push_back({kEndReading});

    std::vector<Result> res;
    size_t failed = 0;
    if (!Pipeline(steps, res, failed, &tr, err)) {
        if (failed == stmt_index && res[failed]) {
            // Positions of the wrapped statement count from its start.
            err = StatementError(res[failed].get(), tr, prefix);
        }
        Recover();
        dirty_ = was_dirty && InTransaction();
        EndIfReading();
        // No column of that name: Oracle then calls a function of the user's
        // that takes no arguments (`SELECT f FROM dual`).
        if (std::string bare; err.code == 904 && sandbox::plsql::BareFunctionOfError(err.message, state_, bare)) {
            state_.bare_calls.insert(bare);
            bool ok = Execute(prepared, in_values, fetch_size, out, err);
            state_.bare_calls.erase(bare);
            return ok;
        }
        // SQL cannot read a package variable; Oracle says so in its words.
        if (std::string member;
            err.code == 904 && sandbox::plsql::PackageVariableOfError(err.message, p.oracle_sql, state_, member))
            err = DbError::Make(6553, "PLS-221: '" + member + "' is not a procedure or is undefined",
                                err.offset);
        return false;
    }
    if (cursor) {
        Result& first = res[stmt_index + 1];
        ShapePtr cols = sized(DescribeResult(first.get(), false), first.get());
        // The cursors a REF CURSOR column names (a function returning
        // SYS_REFCURSOR) end with the transaction: it is kept open, as after
        // a change, so the caller can still read them once the query is done.
        for (const auto& c : cols->cols)
            if (c.type == OCI_CDT_CURSOR)
                dirty_ = true;
        auto rows = std::make_unique<PqCursorRows>(*this, name, std::move(first), std::move(cols), true);
        rows->SetFirstSize(fetch_size);
        out.rows = std::move(rows);
        return true;
    }
    if (reading_block) {
        dirty_ = false;
        NoteEndReading(res.back().get());
    }
    Result& r = res[tr.opens_cursor ? stmt_index + 1 : stmt_index];
    const char* affected = PQcmdTuples(r.get());
    out.affected = affected && *affected ? std::strtoull(affected, nullptr, 10) : 0;
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) {
        ShapePtr shape = DescribeResult(r.get(), true);
        auto named = std::make_shared<Shape>(*shape);
        for (size_t k = 0; k < named->cols.size() && k < p.into.size(); ++k)
            named->cols[k].name = p.into[k];
        ShapePtr cols = named;
        if (!tr.into.empty() && tr.type != sandbox::StatementType::Select)
            out.affected = static_cast<unsigned long long>(PQntuples(r.get()));
        out.rows = std::make_unique<PqResultRows>(std::move(r), std::move(cols));
    }
    return true;
}

namespace {

// The server type a block's parameter gets for a bound value.
std::string ServerTypeOf(const BindValue& v)
{
    if (IsRawKind(v.type, v.subtype))
        return "bytea";
    switch (v.type) {
    case OCI_CDT_NUMERIC:
        return "numeric";
    case OCI_CDT_DATETIME:
        return "oracle.date";
    case OCI_CDT_TIMESTAMP:
        // A zoned value's text carries its offset, which a plain timestamp
        // would drop, leaving the wall-clock time at the session's zone.
        return v.subtype == OCI_TIMESTAMP_TZ || v.subtype == OCI_TIMESTAMP_LTZ ? "timestamptz" : "timestamp";
    case OCI_CDT_CURSOR:
        return "refcursor";
    case OCI_CDT_LOB:
    case OCI_CDT_LONG:
        return "text";
    default:
        return "varchar";
    }
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with)
{
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

bool PqSession::RunBlock(PqPrepared& p, const std::vector<BindValue>& values, Execution& out, DbError& err)
{
    const auto& tr = p.tr;
    auto typed = [&](std::string s) {
        for (size_t k = values.size(); k-- > 0;)
            ReplaceAll(s, "$TYPE" + std::to_string(k + 1) + "$", ServerTypeOf(values[k]));
        // A value assigned to a string bind must fit the caller's buffer.
        for (size_t k = 0; k < values.size() && k < tr.binds.size(); ++k)
            if (values[k].type == OCI_CDT_TEXT && values[k].max_chars >= 0 && ServerTypeOf(values[k]) == "varchar") {
                ReplaceAll(s, sandbox::BindFitOpen(tr.binds[k]), "\"SYS\".plsql$bind_fit(");
                ReplaceAll(s, sandbox::BindFitClose(tr.binds[k]), ", " + std::to_string(values[k].max_chars) + ")");
                if (values[k].max_chars > 0)
                    ReplaceAll(s, sandbox::BindShadowType(tr.binds[k]),
                               "varchar(" + std::to_string(values[k].max_chars) + ")");
            }
        return s;
    };
    std::vector<Step> steps;
    std::vector<std::string> setup;
    for (const auto& s : tr.setup)
        setup.push_back(typed(s));
    const std::string call = ocilib::WithOracleText(typed(tr.text), p.oracle_sql);
    // Where the block may commit or roll back, its procedure hands its
    // binds back through the session, not as out parameters: a ROLLBACK may
    // take the procedure away before it returns.
    std::vector<std::string> ending_setup;
    for (const auto& s : tr.ending_setup)
        ending_setup.push_back(typed(s));
    const std::string handing_back_call =
        tr.ending_text.empty() ? call : ocilib::WithOracleText(typed(tr.ending_text), p.oracle_sql);
    Result result;
    auto may_commit = [&]() {
        const bool ending = !tr.ending_text.empty();
        const std::vector<std::string>& setup_here = ending ? ending_setup : setup;
        const std::string& call_here = ending ? handing_back_call : call;
        // A block that may commit runs in the caller's transaction: its
        // COMMIT ends the caller's earlier work too, as Oracle's does, and
        // a COMMIT it does not reach leaves that work uncommitted. A failed
        // setup statement takes back only its own work.
        const bool inside = InTransaction();
        const bool was_reading = !dirty_ && !InUserSavepoint();
        // Inside a savepoint of the user's the server calls the block so
        // that it cannot commit: there it keeps the layer's savepoint, so
        // its failure (a refused COMMIT among them) takes back only its own
        // work, never the user's earlier work and savepoints.
        const bool guarded = inside && InUserSavepoint();
        auto exec = [&](const std::string& sql) {
            Result r(PQexec(conn_, sql.c_str()));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
                err = ErrorOf(r.get(), &tr, 0);
                Recover();
                return false;
            }
            return true;
        };
        // Named first, its check lets it run, and its CALL may commit
        // inside the transaction block; what it does after its last COMMIT
        // stays uncommitted, for the caller to commit or roll back.
        const std::string temp = "CALL pg_temp.\"";
        if (call_here.compare(0, temp.size(), temp) == 0) {
            std::string block = call_here.substr(temp.size(), call_here.find('"', temp.size()) - temp.size());
            const char* arg = block.c_str();
            Result k(PQexecParams(conn_, "SELECT \"SYS\".plsql$keep_transaction_after($1)", 1, nullptr, &arg,
                                  nullptr, nullptr, 0));
            if (PQresultStatus(k.get()) != PGRES_TUPLES_OK) {
                err = ErrorOf(k.get(), nullptr, 0);
                Recover();
                return false;
            }
        }
        if (inside && !exec("SAVEPOINT vz_stmt"))
            return false;
        for (const auto& s : setup_here)
            if (!exec(s))
                return false;
        if (inside && !guarded && !exec("RELEASE SAVEPOINT vz_stmt"))
            return false;
        // The block's own procedure is no work of the user's.
        if (inside && was_reading && !exec("SELECT \"SYS\".plsql$reading_mark()"))
            return false;
        std::vector<const char*> v = ParamTexts(&values);
        result.reset(PQexecParams(conn_, call_here.c_str(), static_cast<int>(v.size()), nullptr,
                                  v.empty() ? nullptr : v.data(), nullptr, nullptr, 0));
        ExecStatusType st = PQresultStatus(result.get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            // Failed before its first COMMIT, the block's work is undone
            // with a savepoint the server kept for it, under the name of the
            // statement savepoint Recover rolls back to: the caller's earlier
            // work stays. Failed after it, or once its work joined the
            // caller's (it wrote, then called a unit that may commit), the
            // whole transaction is lost.
            err = ErrorOf(result.get(), &tr, 0);
            Recover();
            // A transaction that only read before the block holds what
            // the server says it holds now.
            dirty_ = InTransaction() && !was_reading;
            if (was_reading)
                EndIfReading();
            return false;
        }
        if (ending) {
            result.reset(PQexec(conn_, typed(tr.ending_read).c_str()));
            if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
                err = ErrorOf(result.get(), nullptr, 0);
                Recover();
                return false;
            }
        }
        if (guarded && !exec("RELEASE SAVEPOINT vz_stmt"))
            return false;
        dirty_ = InTransaction();
        // Such a block (one that sets the session's date format through
        // EXECUTE IMMEDIATE, say) often writes nothing: then it leaves no
        // transaction behind to hold the locks of later reads.
        if (dirty_ && was_reading) {
            Result r(PQexec(conn_, kEndReading));
            dirty_ = false;
            NoteEndReading(r.get());
        }
        return true;
    };
    // Whether the block committed or rolled back the transaction it was
    // called in is asked of the server afterwards, by that transaction's
    // number: the block may do either, or both in turn, by its own words or
    // in a unit it calls, however deep.
    auto ending_call = [&]() {
        const std::string before = InTransaction() ? AssignedTransaction() : std::string();
        const bool ok = may_commit();
        if (!before.empty())
            TellEndOf(before);
        return ok;
    };
    if (tr.block_commits) {
        if (!ending_call())
            return false;
    } else {
        // A transaction that has written nothing so far ends with the block
        // when the block writes nothing either. The block's own procedure,
        // made in the set-up, is no work of the user's: the mark after it
        // tells the server so.
        const bool reading = !dirty_ && !InUserSavepoint();
        dirty_ = true;
        if (!InTransaction())
            steps.push_back({"BEGIN"});
        steps.push_back({"SAVEPOINT vz_stmt"});
        // The block's check (the last set-up step but a debugger's start,
        // which follows it) refuses a block that calls a unit that may commit.
        size_t check_step = 0;
        for (const auto& s : setup) {
            if (IsBlockCheck(s))
                check_step = steps.size();
            steps.push_back({s});
        }
        if (check_step == 0)
            check_step = steps.size() - 1;
        if (reading) {
            steps.push_back({"RELEASE SAVEPOINT vz_stmt"});
            steps.push_back({"SELECT \"SYS\".plsql$reading_mark()"});
            steps.push_back({"SAVEPOINT vz_stmt"});
        }
        size_t call_index = steps.size();
        steps.push_back({call, &values});
        steps.push_back({"RELEASE SAVEPOINT vz_stmt"});
        if (reading)
            steps.push_back({kEndReading});
        std::vector<Result> res;
        size_t failed = 0;
        if (!Pipeline(steps, res, failed, &tr, err)) {
            const char* state = failed < res.size() && res[failed] ? PQresultErrorField(res[failed].get(), PG_DIAG_SQLSTATE)
                                                                   : nullptr;
            const bool check_refused = state && std::string(state) == "2D000" && failed == check_step;
            Recover();
            if (reading) {
                dirty_ = false;
                if (!check_refused)
                    EndIfReading();
            }
            // The block's check found that a unit it calls may commit, before
            // anything ran: call it so that it may. A COMMIT
            // refused later, half-way through the block, is an error: running
            // the block again would repeat what no rollback takes back
            // (output, package variables, sequences, autonomous work).
            if (!check_refused)
                return false;
            err = DbError{};
            if (!ending_call())
                return false;
        } else {
            result = std::move(res[call_index]);
            if (reading) {
                dirty_ = false;
                NoteEndReading(res.back().get());
            }
        }
    }
    if (PQresultStatus(result.get()) == PGRES_TUPLES_OK) {
        ShapePtr shape = DescribeResult(result.get(), true);
        auto named = std::make_shared<Shape>(*shape);
        for (size_t k = 0; k < named->cols.size() && k < p.into.size(); ++k)
            named->cols[k].name = p.into[k];
        out.rows = std::make_unique<PqResultRows>(std::move(result), std::move(named));
    }
    return true;
}

std::unique_ptr<Rows> PqSession::OpenCursor(const std::string& name, unsigned fetch_size, DbError& err)
{
    if (fetch_size == 0)
        fetch_size = 1;
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    Result first;
    Settle();
    std::string fetch = "FETCH FORWARD " + std::to_string(fetch_size) + " FROM " + quoted;
    if (!Internal(fetch, nullptr, first, err))
        return nullptr;
    ShapePtr cols = DescribeResult(first.get(), false);
    auto rows = std::make_unique<PqCursorRows>(*this, quoted, std::move(first), std::move(cols), true);
    rows->SetFirstSize(fetch_size);
    return rows;
}

const TypeRow* PqSession::LookupType(unsigned oid)
{
    auto it = types_.find(oid);
    if (it != types_.end())
        return &it->second;
    std::vector<BindValue> p(1);
    p[0].null = false;
    p[0].text = std::to_string(oid);
    Result r;
    DbError err;
    if (!Internal("SELECT t.typname, n.nspname, t.typtype, t.typcategory, t.typbasetype, t.typtypmod, "
                  "t.typelem, t.typrelid FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n "
                  "ON n.oid = t.typnamespace WHERE t.oid = $1::oid",
                  &p, r, err) ||
        PQntuples(r.get()) != 1)
        return nullptr;
    TypeRow row;
    row.name = PQgetvalue(r.get(), 0, 0);
    row.schema = PQgetvalue(r.get(), 0, 1);
    row.typtype = PQgetvalue(r.get(), 0, 2)[0];
    row.category = PQgetvalue(r.get(), 0, 3)[0];
    row.base = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), 0, 4), nullptr, 10));
    row.base_typmod = std::atoi(PQgetvalue(r.get(), 0, 5));
    row.elem = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), 0, 6), nullptr, 10));
    row.relid = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), 0, 7), nullptr, 10));
    return &types_.emplace(oid, row).first->second;
}

std::shared_ptr<TypeDesc> PqSession::CompositeDesc(unsigned relid, const std::string& name, unsigned kind,
                                                   int depth)
{
    auto it = composites_.find(relid);
    if (it != composites_.end())
        return it->second;
    auto desc = std::make_shared<TypeDesc>();
    desc->kind = kind;
    desc->name = name;
    composites_[relid] = desc;  // before the attributes: a type may refer to itself
    std::vector<BindValue> p(1);
    p[0].null = false;
    p[0].text = std::to_string(relid);
    Result r;
    DbError err;
    if (Internal("SELECT attname, atttypid, atttypmod, attnotnull FROM pg_catalog.pg_attribute "
                 "WHERE attrelid = $1::oid AND attnum > 0 AND NOT attisdropped ORDER BY attnum",
                 &p, r, err)) {
        for (int k = 0; k < PQntuples(r.get()); ++k) {
            unsigned type = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), k, 1), nullptr, 10));
            if (IsRowIdentity(LookupType(type)))
                continue;  // the sandbox's row identity is no attribute of the table
            ColumnDesc c = Classify(type, std::atoi(PQgetvalue(r.get(), k, 2)), true, depth + 1);
            c.name = OracleName(PQgetvalue(r.get(), k, 0));
            c.nullable = PQgetvalue(r.get(), k, 3)[0] != 't';
            desc->columns.push_back(std::move(c));
        }
    }
    return desc;
}

ColumnDesc PqSession::Classify(unsigned oid, int typmod, bool from_table, int depth)
{
    ColumnDesc c;
    c.type = OCI_CDT_TEXT;
    c.sql_type = "VARCHAR2";
    c.size = 4000;
    const TypeRow* t = depth < 8 ? LookupType(oid) : nullptr;
    if (!t)
        return c;
    const std::string n = Lower(t->name);
    auto text = [&](const char* sql_type, unsigned def) {
        c.type = OCI_CDT_TEXT;
        c.sql_type = sql_type;
        c.size = typmod > 4 ? static_cast<unsigned>(typmod - 4) : def;
    };
    if (n == "date") {
        c.type = OCI_CDT_DATETIME;
        c.sql_type = "DATE";
        c.size = 7;
    } else if (n == "timestamp") {
        if (typmod <= 0 && !from_table) {
            c.type = OCI_CDT_DATETIME;
            c.sql_type = "DATE";
            c.size = 7;
        } else {
            c.type = OCI_CDT_TIMESTAMP;
            c.subtype = OCI_TIMESTAMP;
            c.sql_type = "TIMESTAMP";
            c.size = 11;
            c.scale = typmod >= 0 ? typmod : 6;
        }
    } else if (n == "timestamptz") {
        c.type = OCI_CDT_TIMESTAMP;
        c.subtype = OCI_TIMESTAMP_TZ;
        c.sql_type = "TIMESTAMP WITH TIME ZONE";
        c.size = 13;
        c.scale = typmod >= 0 ? typmod : 6;
    } else if (n == "numeric" || n == "number") {
        c.type = OCI_CDT_NUMERIC;
        c.sql_type = "NUMBER";
        c.size = 22;
        if (typmod >= 4) {
            c.precision = ((typmod - 4) >> 16) & 0xffff;
            c.scale = (typmod - 4) & 0x7ff;
            if (c.scale & 0x400)
                c.scale -= 0x800;  // negative scales are stored in 11 bits
        } else {
            c.precision = 0;
            c.scale = OCI_SCALE_UNSPECIFIED;
        }
    } else if (n == "int2" || n == "int4" || n == "int8" || n == "integer") {
        c.type = OCI_CDT_NUMERIC;
        c.sql_type = "NUMBER";
        c.size = 22;
        c.precision = from_table ? 38 : n == "int2" ? 5 : n == "int4" ? 10 : 19;
        c.scale = 0;
    } else if (n == "float4" || n == "float8" || n == "binary_float" || n == "binary_double") {
        c.type = OCI_CDT_NUMERIC;
        c.sql_type = n == "float4" || n == "binary_float" ? "BINARY_FLOAT" : "BINARY_DOUBLE";
        c.size = n == "float4" || n == "binary_float" ? 4 : 8;
        c.precision = 0;
        c.scale = OCI_SCALE_UNSPECIFIED;
    } else if (n == "varchar2" || n == "varchar") {
        text("VARCHAR2", 4000);
    } else if (n == "nvarchar2") {
        text("NVARCHAR2", 4000);
    } else if (n == "bpchar" || n == "char") {
        text("CHAR", 1);
    } else if (n == "nchar") {
        text("NCHAR", 1);
    } else if (n == "text" && from_table) {
        // The sandbox stores CLOB columns as text; text from an expression is a string.
        c.type = OCI_CDT_LOB;
        c.subtype = OCI_CLOB;
        c.sql_type = "CLOB";
        c.size = 4000;
    } else if (n == "text") {
        text("VARCHAR2", 4000);
    } else if (n == "name") {
        text("VARCHAR2", 30);
    } else if (n == "rowid" || n == "urowid" || n == "tid") {
        c.type = OCI_CDT_TEXT;
        c.sql_type = "ROWID";
        c.size = 18;
    } else if (n == "clob" || n == "nclob" || n == "blob" || n == "bytea") {
        c.type = OCI_CDT_LOB;
        c.subtype = n == "clob" ? OCI_CLOB : n == "nclob" ? OCI_NCLOB : OCI_BLOB;
        c.sql_type = n == "bytea" ? "BLOB" : Upper(n);
        c.size = 4000;
    } else if (n == "long") {
        c.type = OCI_CDT_LONG;
        c.subtype = OCI_CLONG;
        c.sql_type = "LONG";
        c.size = 0;
    } else if (n == "float") {
        c.type = OCI_CDT_NUMERIC;
        c.sql_type = "FLOAT";
        c.size = 22;
        c.precision = 126;
        c.scale = OCI_SCALE_UNSPECIFIED;
    } else if (n == "long raw" || n == "long_raw" || n == "longraw") {
        c.type = OCI_CDT_LONG;
        c.subtype = OCI_BLONG;
        c.sql_type = "LONG RAW";
        c.size = 0;
    } else if (n == "raw") {
        c.type = OCI_CDT_RAW;
        c.sql_type = "RAW";
        c.size = typmod > 4 ? static_cast<unsigned>(typmod - 4) : 2000;
    } else if (n == "bfile") {
        c.type = OCI_CDT_FILE;
        c.subtype = OCI_BFILE;
        c.sql_type = "BFILE";
        c.size = 530;
    } else if (n == "interval") {
        // The server's modifier: the fields kept above 16 bits (year 4,
        // month 2, day 8 ...), the seconds' digits below (0xFFFF: none set).
        const int fields = typmod >= 0 ? (typmod >> 16) & 0x7FFF : 0;
        const int digits = typmod >= 0 ? typmod & 0xFFFF : 0xFFFF;
        const bool year_month = fields != 0 && (fields & ~(4 | 2)) == 0;
        c.type = OCI_CDT_INTERVAL;
        c.subtype = year_month ? OCI_INTERVAL_YM : OCI_INTERVAL_DS;
        c.sql_type = year_month ? "INTERVAL YEAR TO MONTH" : "INTERVAL DAY TO SECOND";
        c.size = year_month ? 5 : 11;
        c.scale = year_month ? 0 : digits <= 9 ? digits : 6;
        // Nine digits (past the server's six) mark the difference of two
        // TIMESTAMPs, Oracle's INTERVAL DAY(9) TO SECOND(9).
        c.precision = !year_month && digits == 9 ? 9 : 2;
    } else if (n == "refcursor") {
        c.type = OCI_CDT_CURSOR;
        c.sql_type = "REF CURSOR";
        c.size = 0;
    } else if (t->typtype == 'c') {
        c.type = OCI_CDT_OBJECT;
        c.sql_type = Upper(t->name);
        c.size = 0;
        c.typeinfo = CompositeDesc(t->relid, c.sql_type, OCI_TIF_TYPE, depth);
    } else if (t->typtype == 'd') {
        ColumnDesc base = Classify(t->base, typmod >= 0 ? typmod : t->base_typmod, from_table, depth + 1);
        if (base.type == OCI_CDT_COLLECTION && base.typeinfo) {
            // A named collection type: the domain carries the name.
            auto named = std::make_shared<TypeDesc>(*base.typeinfo);
            named->name = Upper(t->name);
            base.typeinfo = named;
            base.sql_type = named->name;
        }
        return base;
    } else if (t->category == 'A' && t->elem) {
        c.type = OCI_CDT_COLLECTION;
        ColumnDesc elem = Classify(t->elem, -1, from_table, depth + 1);
        auto desc = std::make_shared<TypeDesc>();
        desc->kind = OCI_TIF_TYPE;
        desc->collection = true;
        desc->name = elem.sql_type + "_TABLE";
        elem.name = elem.sql_type;
        desc->columns.push_back(elem);
        c.sql_type = desc->name;
        c.size = 0;
        c.typeinfo = desc;
    }
    return c;
}

// A column description from the Oracle type name the personality reports;
// false for names this layer does not know (left to the catalog).
bool FromOracleType(const std::string& type, const char* length, const char* precision, const char* scale,
                    ColumnDesc& c)
{
    auto num = [](const char* v, int fallback) { return v && *v ? std::atoi(v) : fallback; };
    std::string t = Upper(type);
    c = ColumnDesc();
    c.sql_type = t;
    c.size = static_cast<unsigned>(num(length, 0));
    if (t == "NUMBER" || t == "FLOAT" || t == "INTEGER") {
        c.type = OCI_CDT_NUMERIC;
        c.size = 22;
        c.precision = num(precision, t == "FLOAT" ? 126 : 0);
        c.scale = num(scale, OCI_SCALE_UNSPECIFIED);
    } else if (t == "BINARY_DOUBLE" || t == "BINARY_FLOAT") {
        c.type = OCI_CDT_NUMERIC;
        c.size = t == "BINARY_DOUBLE" ? 8 : 4;
        c.scale = OCI_SCALE_UNSPECIFIED;
    } else if (t == "VARCHAR2" || t == "VARCHAR" || t == "NVARCHAR2" || t == "CHAR" || t == "NCHAR" ||
               t == "ROWID" || t == "UROWID") {
        c.type = OCI_CDT_TEXT;
        if (!c.size)
            c.size = t == "ROWID" ? 18 : 4000;
    } else if (t == "DATE") {
        c.type = OCI_CDT_DATETIME;
        c.size = 7;
    } else if (t.rfind("TIMESTAMP", 0) == 0) {
        c.type = OCI_CDT_TIMESTAMP;
        c.subtype = t.find("LOCAL TIME ZONE") != std::string::npos ? OCI_TIMESTAMP_LTZ
                    : t.find("TIME ZONE") != std::string::npos    ? OCI_TIMESTAMP_TZ
                                                                  : OCI_TIMESTAMP;
        c.size = c.subtype == OCI_TIMESTAMP_TZ ? 13 : 11;
        size_t open = t.find('(');
        c.scale = num(scale, open != std::string::npos ? std::atoi(t.c_str() + open + 1) : 6);
    } else if (t.rfind("INTERVAL", 0) == 0) {
        c.type = OCI_CDT_INTERVAL;
        c.subtype = t.find("YEAR") != std::string::npos ? OCI_INTERVAL_YM : OCI_INTERVAL_DS;
        c.scale = c.subtype == OCI_INTERVAL_DS ? 6 : 0;
    } else if (t == "CLOB" || t == "NCLOB" || t == "BLOB") {
        c.type = OCI_CDT_LOB;
        c.subtype = t == "BLOB" ? OCI_BLOB : t == "CLOB" ? OCI_CLOB : OCI_NCLOB;
        c.size = 4000;
    } else if (t == "LONG" || t == "LONG RAW") {
        c.type = OCI_CDT_LONG;
        c.subtype = t == "LONG" ? OCI_CLONG : OCI_BLONG;
        c.size = 0;
    } else if (t == "RAW") {
        c.type = OCI_CDT_RAW;
        if (!c.size)
            c.size = 2000;
    } else if (t == "BFILE") {
        c.type = OCI_CDT_FILE;
        c.subtype = OCI_BFILE;
        c.size = 530;
    } else {
        return false;
    }
    return true;
}

ShapePtr PqSession::DescribeResult(const PGresult* res, bool keep_rowid)
{
    auto shape = std::make_shared<Shape>();
    int n = PQnfields(res);
    for (int k = 0; k < n; ++k) {
        unsigned oid = PQftype(res, k);
        int typmod = PQfmod(res, k);
        unsigned table = PQftable(res, k);
        int attnum = PQftablecol(res, k);
        ColumnDesc c;
        if (table != 0 && attnum > 0) {
            TableColumn& tc = TableColumnOf(table, attnum, oid, typmod);
            // Row identity reached through "*" is the sandbox's own; a ROWID the
            // statement names comes as an expression and stays.
            if (tc.is_rowid && !keep_rowid)
                continue;
            c = tc.desc;
            // A column shown under its own name keeps it exactly: a quoted
            // lower-case name is not folded.
            const char* name = PQfname(res, k);
            c.name = name && (tc.stored_name == name || quoted_names_.count(name)) ? std::string(name)
                                                                                     : OracleName(name);
        } else {
            c = Classify(oid, typmod, false);
            const char* name = PQfname(res, k);
            c.name = name && quoted_names_.count(name) ? std::string(name) : OracleName(name);
        }
        shape->cols.push_back(std::move(c));
        shape->server_col.push_back(k);
    }
    return shape;
}

PqSession::TableColumn& PqSession::TableColumnOf(unsigned table, int attnum, unsigned oid, int typmod)
{
    auto key = std::make_pair(table, attnum);
    auto it = table_columns_.find(key);
    if (it != table_columns_.end())
        return it->second;
    TableColumn tc;
    std::vector<BindValue> p(2);
    p[0].null = p[1].null = false;
    p[0].text = std::to_string(table);
    p[1].text = std::to_string(attnum);
    Result r;
    DbError err;
    bool known = false;
    if (has_personality_ &&
        Internal("SELECT data_type, data_length, data_precision, data_scale, nullable, is_rowid, "
                 "(SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = $1::oid "
                 "AND attnum = $2::int) FROM \"SYS\".ora_column_type($1::oid, $2::int)",
                 &p, r, err)) {
        if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0)) {
            known = FromOracleType(PQgetvalue(r.get(), 0, 0), PQgetvalue(r.get(), 0, 1), PQgetvalue(r.get(), 0, 2),
                                   PQgetvalue(r.get(), 0, 3), tc.desc);
            tc.desc.nullable = PQgetvalue(r.get(), 0, 4)[0] == 't';
            tc.is_rowid = PQgetvalue(r.get(), 0, 5)[0] == 't';
            tc.stored_name = PQgetvalue(r.get(), 0, 6);
        }
    } else {
        has_personality_ = false;
    }
    if (!known) {
        // The declared type from the catalog: results report a domain's base type only.
        unsigned declared = oid;
        int declared_mod = typmod;
        bool nullable = true;
        if (Internal("SELECT atttypid, atttypmod, attnotnull FROM pg_catalog.pg_attribute "
                     "WHERE attrelid = $1::oid AND attnum = $2::int2",
                     &p, r, err) &&
            PQntuples(r.get()) == 1) {
            declared = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), 0, 0), nullptr, 10));
            declared_mod = std::atoi(PQgetvalue(r.get(), 0, 1));
            nullable = PQgetvalue(r.get(), 0, 2)[0] != 't';
        }
        bool was_rowid = tc.is_rowid;
        tc.desc = Classify(declared, declared_mod, true);
        tc.desc.nullable = nullable;
        tc.is_rowid = was_rowid || IsRowIdentity(LookupType(declared));
    }
    return table_columns_.emplace(key, tc).first->second;
}

std::shared_ptr<TypeDesc> PqSession::DescribeType(const std::string& name, unsigned kind, DbError& err)
{
    // Oracle names are upper case unless quoted, and the sandbox keeps them
    // as Oracle does: every part goes to the server quoted.
    std::string pgname, part;
    bool quoted = false;
    auto flush = [&] {
        if (!pgname.empty())
            pgname += '.';
        pgname += '"' + part + '"';
        part.clear();
    };
    for (char c : name) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '.' && !quoted)
            flush();
        else if (!std::isspace(static_cast<unsigned char>(c)) || quoted)
            part += quoted ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    flush();
    std::vector<BindValue> p(1);
    p[0].null = false;
    p[0].text = pgname;
    Result r;
    const char* sql = kind == OCI_TIF_TYPE ? "SELECT to_regtype($1)::oid, t.typrelid, t.typname FROM "
                                             "pg_catalog.pg_type t WHERE t.oid = to_regtype($1)"
                                           : "SELECT c.oid, c.oid, c.relname FROM pg_catalog.pg_class c "
                                             "WHERE c.oid = to_regclass($1)";
    if (!Internal(sql, &p, r, err))
        return nullptr;
    if (PQntuples(r.get()) != 1) {
        err = DbError::Make(4043, "object " + name + " does not exist");
        return nullptr;
    }
    unsigned oid = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), 0, 0), nullptr, 10));
    unsigned relid = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), 0, 1), nullptr, 10));
    std::string tname = Upper(PQgetvalue(r.get(), 0, 2));
    if (kind != OCI_TIF_TYPE || relid)
        return CompositeDesc(relid, tname, kind, 0);
    ColumnDesc c = Classify(oid, -1, false);
    if (c.typeinfo)
        return c.typeinfo;
    // A scalar type: describe it as a type with no attributes.
    auto desc = std::make_shared<TypeDesc>();
    desc->kind = kind;
    desc->name = tname;
    return desc;
}

class PqDriver : public Driver {
public:
    std::unique_ptr<Session> Connect(const std::string& db, const std::string& user,
                                     const std::string& password, unsigned mode, DbError& err) override
    {
        sandbox::SessionState state;
        sandbox::OracleError e;
        PGconn* conn = sandbox::Connect(db, user, password, static_cast<sandbox::LoginMode>(mode), state, e);
        if (!conn) {
            err = e.failed() ? FromSandbox(e) : DbError::Make(12154, "TNS:could not resolve the connect identifier specified");
            return nullptr;
        }
        state.runs_block_procedures = true;
        return std::make_unique<PqSession>(conn, std::move(state));
    }
    bool ChangePassword(const std::string& db, const std::string& user, const std::string& old_password,
                        const std::string& new_password, DbError& err) override
    {
        sandbox::OracleError e;
        if (sandbox::ChangePassword(db, user, old_password, new_password, e))
            return true;
        err = FromSandbox(e);
        return false;
    }
    void Shutdown() override { sandbox::ShutdownPrivateInstances(); }
};

}  // namespace

std::unique_ptr<Driver> MakeSandboxDriver() { return std::make_unique<PqDriver>(); }

// Exposed for tests of the value splitting without a server.
bool SplitStructuredForTest(std::string_view s, bool array, std::vector<std::pair<bool, std::string>>& out)
{
    return SplitStructured(s, array, out);
}

}  // namespace ocilib
