#pragma once
// The Oracle dialect translator: every statement the client layer sends goes
// through Translate first, and every server error comes back through
// MapServerError, so callers only ever see Oracle SQL and Oracle errors.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/oracle_error.h"

namespace sandbox {

// Statement types as the client interface numbers them (1 is SELECT).
enum class StatementType {
    Unknown = 0,
    Select = 1,
    Update = 2,
    Delete = 3,
    Insert = 4,
    Create = 5,
    Drop = 6,
    Alter = 7,
    Begin = 8,
    Declare = 9,
    Call = 10,
};

// What the translator must know of one session; the client keeps one per
// session and hands it to every call. ALTER SESSION statements change it.
struct SessionState {
    std::string user;  // current Oracle user name, as the catalog shows it
    std::string nls_date_format = "DD-MON-RR";
    std::string nls_timestamp_format = "DD-MON-RR HH.MI.SSXFF AM";
    // ALTER SESSION SET PLSQL_WARNINGS, as ALL_PLSQL_OBJECT_SETTINGS shows it;
    // units compiled in the session keep it.
    std::string plsql_warnings = "DISABLE:ALL";
    // ALTER SESSION SET PLSQL_DEBUG: anonymous blocks then stop for a
    // debugger attached through DBMS_DEBUG before they run.
    bool plsql_debug = false;
    // The client runs a block's procedure (`Translation::setup`, "$TYPEk$"):
    // only blocks that hand binds and literals on then run as one query.
    bool runs_block_procedures = false;
    // The columns of a table or view as the server names it ("EMP",
    // "SCOTT"."EMP"), in order and without the row identity; empty when there
    // is no such table. The client installs it; NATURAL JOIN needs it.
    std::function<std::vector<std::string>(const std::string& server_name)> table_columns;
    // The server type of a column of such a table or view (a domain's base
    // type, "timestamp(0) without time zone"); "" when there is none. The
    // client installs it; PL/SQL's compile checks know t.c%TYPE and the
    // fields of t%ROWTYPE by it.
    std::function<std::string(const std::string& server_name, const std::string& column)> column_type;
    // The specification the server keeps for the stored unit owner.name
    // (kUnitSpecQuery): "" when there is none, nullopt when it could not be
    // asked. The client installs it; without it, the translator knows only
    // the units its own process compiled.
    std::function<std::optional<std::string>(const std::string& owner, const std::string& name)> unit_spec;
    // The server table of partition `partition` (`sub`: a subpartition) of
    // the table the server name reaches, as server SQL ("SCOTT"."P1"); ""
    // when it has none. The client installs it (kPartitionTableQuery);
    // without it a partition is reached by its own name.
    std::function<std::string(const std::string& server_table, const std::string& partition, bool sub)>
        partition_table;
    // Declarations whose type the server found nothing declares, as (line of
    // the unit, the type's name): the compile translates the unit again
    // with them ignored, so each use of such a variable is listed (PLS-00320).
    std::set<std::pair<int, std::string>> untyped_declarations;
    // Names the statement being translated calls where they stand alone:
    // functions of the user's that the server found no column for.
    std::set<std::string> bare_calls;
};

// Statements that steer the transaction: the client runs them itself, outside
// the savepoint it sets around every other statement.
enum class TransactionControl {
    None,
    Commit,          // text "COMMIT"
    Rollback,        // text "ROLLBACK"
    Savepoint,       // text SAVEPOINT "X"
    RollbackTo,      // text ROLLBACK TO SAVEPOINT "X"
    SetTransaction,  // text SET TRANSACTION ... ("" when nothing is left for the server)
};

// What a client runs (one parameter: the server name) to answer
// SessionState::table_columns.
inline constexpr const char* kTableColumnsQuery =
    "SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = pg_catalog.to_regclass($1) "
    "AND attnum > 0 AND NOT attisdropped AND attname <> 'ROWID' ORDER BY attnum";

// What a client runs (two parameters: the server name and the column) to
// answer SessionState::column_type; no row when there is no such column.
// The column kObjectTableType answers an object table's type, qualified
// (its row is a typed table's).
inline constexpr const char* kObjectTableType = "\x01OF";
inline constexpr const char* kColumnTypeQuery =
    "SELECT pg_catalog.format_type(CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, NULL) "
    "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
    "WHERE a.attrelid = pg_catalog.to_regclass($1) AND a.attname = $2 AND a.attnum > 0 AND NOT a.attisdropped "
    "UNION ALL SELECT pg_catalog.quote_ident(n.nspname) || '.' || pg_catalog.quote_ident(y.typname) "
    "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_type y ON y.oid = c.reloftype "
    "JOIN pg_catalog.pg_namespace n ON n.oid = y.typnamespace "
    "WHERE c.oid = pg_catalog.to_regclass($1) AND $2 = E'\\001OF'";

// What a client runs (three parameters: the server table, the partition and
// 't' or 'f' for a subpartition) to answer SessionState::partition_table;
// its one value is NULL when there is no such partition.
inline constexpr const char* kPartitionTableQuery = "SELECT \"SYS\".ora_partition_relation($1, $2, $3::boolean)";

// What a client runs (two parameters: owner and name) to answer
// SessionState::unit_spec; its one value is NULL when there is no such unit.
inline constexpr const char* kUnitSpecQuery = "SELECT \"SYS\".plsql$spec($1, $2)";

// In a block's body, the value assigned to bind `name` stands between
// these marks. They are SQL comments, so a body run as it is ignores them;
// the client turns them into a check of its buffer's size for a string.
inline std::string BindFitOpen(const std::string& name) { return "/*FIT<" + name + "*/"; }
inline std::string BindFitClose(const std::string& name) { return "/*FIT>" + name + "*/"; }
// A block's variable that stands for bind `name` where a statement other
// than an assignment writes it, and its type: the bind's own, which the
// client makes the size of its buffer by replacing the whole text.
inline std::string BindShadow(const std::string& name) { return "\"B$" + name + "$FIT\""; }
inline std::string BindShadowType(const std::string& name) { return "/*FITTYPE:" + name + "*/\"B$" + name + "\"%TYPE"; }
// Stands before each RETURN of a block's own statements, where the block
// hands its binds' values back (`Translation::ending_read`).
inline constexpr char kBlockReturnMark[] = "/*VZ$BLOCK$RETURN*/";

struct Translation {
    std::string text;                // for the server; placeholders are $1..$n
    std::vector<std::string> binds;  // binds[k-1] names the Oracle placeholder of $k (no colon,
                                     // as written); a name used twice appears twice
    std::vector<std::string> into;   // names of out placeholders (RETURNING ... INTO, out values of
                                     // a block), filled from the columns of the one result row
    // The k of each $k that is a whole side of a comparison: a string bound
    // there is sent as text (VARCHAR2), not typed after the other side.
    std::vector<int> compared_binds;
    StatementType type = StatementType::Unknown;
    bool returns_rows = false;  // the server answers with rows to fetch (a query, or `into` values)
    bool local_only = false;    // nothing to send: the statement only changed SessionState
    // `BEGIN OPEN :c FOR query; END;`: `text` is the query; the client declares
    // a server-side cursor for it and hands the cursor's name back as the one
    // out value into[0] (a REF CURSOR).
    bool opens_cursor = false;
    TransactionControl transaction = TransactionControl::None;
    std::string savepoint;  // the name for Savepoint and RollbackTo, as the server knows it
    // A PL/SQL block runs as a temporary procedure that `setup` creates and
    // `text` calls. In both, "$TYPEk$" stands for the server type of the
    // k-th distinct bind (binds[k-1]), which the client picks from the bound
    // value; every bind is an in/out parameter and comes back in `into`.
    std::vector<std::string> setup;
    // Statements the client runs first, in the same transaction and on every
    // execution; their results are dropped (the imports of tables read
    // through database links).
    std::vector<std::string> before;
    // The block commits or rolls back itself: its call must run outside the
    // client's transaction block, which forbids that.
    bool block_commits = false;
    // A block with binds that runs where it may commit or roll back: its
    // procedure is made in the transaction the block may end, and one that
    // a ROLLBACK took away cannot hand back out parameters as it returns
    // (the server looks it up for their types). This procedure takes the
    // binds in only and leaves their values in the session as it ends;
    // `ending_setup` makes it, `ending_text` calls it, and `ending_read`
    // then answers with them as `text` would. Empty without binds: the
    // block's own procedure then hands nothing back.
    std::vector<std::string> ending_setup;
    std::string ending_text;
    std::string ending_read;
    // The call answers with one text: NULL when it succeeded, else the
    // Oracle error the statement ends with, while what it did meanwhile
    // (rows put into an exceptions table) stays done.
    bool error_in_result = false;
    // CREATE of a stored unit, ALTER ... COMPILE: the one value `text`
    // answers is the unit's number of compile errors. Oracle keeps a unit
    // with errors and reports success with ORA-24344.
    bool compiles = false;
    // BEGIN EXECUTE IMMEDIATE '...'; END; runs the statement itself: the
    // block's line of EXECUTE, which an error of the statement names.
    int dynamic_statement_line = 0;
    // That statement as written and its type: DDL commits there as it
    // would on its own.
    std::string dynamic_statement;
    StatementType dynamic_type = StatementType::Unknown;
    // A query's select items whose length Oracle tells from their text (a
    // literal, TO_CHAR of a date with a literal model): that length, else
    // 0. The server types them as text without one.
    std::vector<int> item_lengths;

    // (offset in text, offset in the original) pairs, ascending in the first;
    // an offset maps through the nearest pair at or before it.
    std::vector<std::pair<int, int>> anchors;
    int OriginalOffset(int server_offset) const;
};

namespace tok {
struct Tok;
}
// A PL/SQL expression or condition (tokens of tok::Tokenize) as the server
// reads it: names, operators, functions and types of Oracle.
std::string TranslateExpression(const std::vector<tok::Tok>& tokens);

// SYSDATE, SYSTIMESTAMP, CURRENT_DATE, CURRENT_TIMESTAMP or LOCALTIMESTAMP
// (upper case; `precision` that of CURRENT_TIMESTAMP(p), or -1) as the
// server computes it: in SQL the moment the statement began, in PL/SQL
// (`plsql`) the moment of the call. "" for another word.
std::string MomentText(const std::string& word, int precision, bool plsql);
// The precision written after CURRENT_TIMESTAMP or LOCALTIMESTAMP at `i`
// (tokens before `e`), or -1; `last` is the last token the word takes.
int MomentPrecision(const std::vector<tok::Tok>& t, int i, int e, int& last);

// An Oracle SQL function the translator knows by this (upper-case) name.
bool IsSqlFunction(const std::string& upper_name);

// Translates one Oracle statement (no trailing ";" for SQL; a PL/SQL block keeps
// its "END;"). Text the translator does not understand goes through unchanged,
// so the server's own error surfaces.
Translation Translate(const std::string& oracle_sql, SessionState& session);
// How many statements this process has translated: every statement a client
// sends passes here once, so benchmarks count round trips with it.
long TranslatedStatements();

// Turns a server error into the Oracle error a client expects, with the offset
// mapped back into the caller's text. `server_position` is the server's 1-based
// character position, 0 when it gave none; `t` may be null when no statement
// was involved (a login, a lost connection).
OracleError MapServerError(const std::string& sqlstate, const std::string& server_message,
                           int server_position, const Translation* t);

// Everything the server says about an error (libpq's PG_DIAG_* fields).
struct ServerDiagnostics {
    std::string sqlstate;
    std::string message;  // primary message
    std::string detail;
    std::string schema, table, column, constraint;
    int position = 0;  // 1-based character position in the translated text, 0 when none
    std::string context;  // where inside server routines it happened
};
OracleError MapServerError(const ServerDiagnostics& d, const Translation* t);

// The error a call with `error_in_result` reported in its first value (null
// or empty: none), as "ORA-nnnnn: text".
OracleError ResultError(const Translation& t, const char* first_value);

}  // namespace sandbox
