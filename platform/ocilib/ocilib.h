#pragma once
// Our Oracle client interface: sessions, statements, binds, rows and the
// Oracle value types, behind a driver seam (see ocilib/driver.h). The one
// driver today speaks to the sandbox server; a driver over a real Oracle
// client can be added without changing anything that includes this file.
//
// Conventions
// - Every text in or out is wide (wchar_t, UTF-32 on Linux). A returned
//   `const wchar_t*` belongs to the library and stays valid until the next
//   call of the same kind on the same handle (or until the handle is freed).
// - Every operation returns a success flag, a count or a handle; false, 0 or
//   null means failure and the reason is in OCI_GetLastError(), kept for each
//   thread separately.
// - Operations that answer false or null because there is nothing more
//   (OCI_FetchNext past the last row, OCI_ServerGetOutput with no line left,
//   OCI_IterGetNext past the last element, OCI_LobRead2 at the end of the LOB)
//   clear the thread's last error first. So: false with OCI_GetLastError()
//   null is the end; false with an error set is a failure.
// - Threaded mode: a session and its statements may be used from several
//   threads; the library runs one call at a time per session (a second
//   thread waits for the first). OCI_Break is the exception: it never waits,
//   so another thread can end the running call.
// - Row, column, bind and value handles returned by getters belong to their
//   statement or result set; handles from ...Create belong to the caller and
//   are released with the matching ...Free.

#include <cstddef>

// ---------------------------------------------------------------------------
// Handle types (opaque)

struct OCI_Connection;
struct OCI_Statement;
struct OCI_Resultset;
struct OCI_Column;
struct OCI_Bind;
struct OCI_Error;
struct OCI_Date;
struct OCI_Timestamp;
struct OCI_Lob;
struct OCI_Long;
struct OCI_File;
struct OCI_Object;
struct OCI_Coll;
struct OCI_Iter;
struct OCI_Elem;
struct OCI_Ref;
struct OCI_TypeInfo;

typedef unsigned long long big_uint;
typedef long long big_int;

// Called with every error as it is raised, on the failing thread (optional).
typedef void (*POCI_ERROR)(OCI_Error* err);

// ---------------------------------------------------------------------------
// Constants

// Environment modes of OCI_Initialize (may be or-ed).
#define OCI_ENV_DEFAULT 0u
#define OCI_ENV_THREADED 1u
#define OCI_ENV_CONTEXT 2u

// Session modes of OCI_ConnectionCreate.
#define OCI_SESSION_DEFAULT 0u
#define OCI_SESSION_SYSDBA 2u
#define OCI_SESSION_SYSOPER 4u

// Column and value types (OCI_ColumnGetType).
#define OCI_CDT_NUMERIC 1u
#define OCI_CDT_DATETIME 3u
#define OCI_CDT_TEXT 4u
#define OCI_CDT_LONG 5u
#define OCI_CDT_CURSOR 6u
#define OCI_CDT_LOB 7u
#define OCI_CDT_FILE 8u
#define OCI_CDT_TIMESTAMP 9u
#define OCI_CDT_INTERVAL 10u
#define OCI_CDT_RAW 11u
#define OCI_CDT_OBJECT 12u
#define OCI_CDT_COLLECTION 13u
#define OCI_CDT_REF 14u

// Subtypes (OCI_ColumnGetSubType) and kinds of the ...Create operations.
#define OCI_BLOB 1u   // LOB
#define OCI_CLOB 2u
#define OCI_NCLOB 3u
#define OCI_BLONG 1u  // LONG RAW
#define OCI_CLONG 2u  // LONG
#define OCI_BFILE 1u  // file
#define OCI_CFILE 2u
#define OCI_TIMESTAMP 1u  // timestamp
#define OCI_TIMESTAMP_TZ 2u
#define OCI_TIMESTAMP_LTZ 3u
#define OCI_INTERVAL_YM 1u  // interval
#define OCI_INTERVAL_DS 2u

// Statement types (OCI_GetStatementType).
#define OCI_CST_SELECT 1u
#define OCI_CST_UPDATE 2u
#define OCI_CST_DELETE 3u
#define OCI_CST_INSERT 4u
#define OCI_CST_CREATE 5u
#define OCI_CST_DROP 6u
#define OCI_CST_ALTER 7u
#define OCI_CST_BEGIN 8u
#define OCI_CST_DECLARE 9u
#define OCI_CST_CALL 10u

// Kinds of type descriptions (OCI_TypeInfoGet, OCI_TypeInfoGetType).
#define OCI_TIF_TABLE 1u
#define OCI_TIF_VIEW 2u
#define OCI_TIF_TYPE 3u

// Modes of OCI_LobSeek.
#define OCI_SEEK_SET 1u
#define OCI_SEEK_END 2u
#define OCI_SEEK_CUR 3u

// Open mode of OCI_FileOpen.
#define OCI_LOB_READONLY 1u

// Kinds of errors (OCI_ErrorGetType).
#define OCI_ERR_ORACLE 1u
#define OCI_ERR_OCILIB 2u
#define OCI_ERR_WARNING 3u

// Scale reported for a NUMBER without scale (unconstrained, or an expression).
#define OCI_SCALE_UNSPECIFIED (-127)

// ---------------------------------------------------------------------------
// Environment and errors

// Initialises the library for the process. Repeat calls return true at once
// and change nothing. `lib_path` names where a real client library is found
// (empty: the system's search); `mode` is a sum of OCI_ENV_* values.
bool OCI_Initialize(POCI_ERROR err_handler, const wchar_t* lib_path, unsigned int mode);

// Closes every session still open and stops private servers this process
// started. Call once, at exit.
bool OCI_Cleanup();

// The calling thread's last error, or null when the last failing call was
// cleared (see Conventions). Valid until the thread's next failing call.
OCI_Error* OCI_GetLastError();

// Reports calls that succeed with information (ORA-24344 "success with
// compilation error" after a stored unit was created or compiled with
// errors): while enabled, such a call still returns true, the error handler
// is called with the warning and OCI_GetLastError() gives it until the
// thread's next failing call or warning. Off by default.
bool OCI_EnableWarnings(bool value);

// What an error is: OCI_ERR_ORACLE (the server's), OCI_ERR_OCILIB (the
// library's own, code 0) or OCI_ERR_WARNING (the call succeeded).
unsigned int OCI_ErrorGetType(OCI_Error* err);

// The whole message, "ORA-00942: table or view does not exist".
const wchar_t* OCI_ErrorGetString(OCI_Error* err);

// The Oracle error number (942), 0 for errors of the library itself.
int OCI_ErrorGetOCICode(OCI_Error* err);

// The statement the error belongs to, or null (login, commit, ...). This is
// a record of that statement at the time of the error, owned by the error,
// so it stays readable even when the caller frees its own statement: only
// OCI_GetSql and OCI_GetSqlErrorPos may be called on it.
OCI_Statement* OCI_ErrorGetStatement(OCI_Error* err);

// The SQL text of the statement exactly as the caller prepared it.
const wchar_t* OCI_GetSql(OCI_Statement* stmt);

// The 0-based character offset of the last error in that text (0 when none).
unsigned int OCI_GetSqlErrorPos(OCI_Statement* stmt);

// ---------------------------------------------------------------------------
// Sessions

// Opens a session. `db` is a net service name (SANDBOX: the private sandbox
// instance), an easy-connect "//host:port/service" or a descriptor. Fails with
// 1017 for a wrong login and 28001 for an expired password.
OCI_Connection* OCI_ConnectionCreate(const wchar_t* db, const wchar_t* user, const wchar_t* pwd,
                                     unsigned int mode);

// Changes a user's password without opening a session (works for an
// expired account).
bool OCI_SetUserPassword(const wchar_t* db, const wchar_t* user, const wchar_t* pwd,
                         const wchar_t* new_pwd);

// Closes the session and frees every statement created on it.
bool OCI_ConnectionFree(OCI_Connection* con);

// Asks the server whether the session is still alive.
bool OCI_IsConnected(OCI_Connection* con);

// Ends the call running on the session (from any thread, without waiting):
// that call fails with ORA-01013 and the session stays usable. Does nothing
// when no call is running.
bool OCI_Break(OCI_Connection* con);
// Cuts the connection under the running call (from any thread, without
// waiting): that call fails at once, even where the server never answers a
// cancel, and the session is lost. For a call OCI_Break did not end.
bool OCI_Sever(OCI_Connection* con);

bool OCI_Commit(OCI_Connection* con);
bool OCI_Rollback(OCI_Connection* con);

// The server banner (it names the version, e.g. "... Release 11.2.0.4.0 ...").
const wchar_t* OCI_GetVersionServer(OCI_Connection* con);
unsigned int OCI_GetServerMajorVersion(OCI_Connection* con);
unsigned int OCI_GetServerMinorVersion(OCI_Connection* con);

// ---------------------------------------------------------------------------
// Server output (DBMS_OUTPUT)

// Switches capture on: `bufsize` bytes on the server, `arrsize` lines fetched
// per server call, lines cut to `lnsize` characters.
bool OCI_ServerEnableOutput(OCI_Connection* con, unsigned int bufsize, unsigned int arrsize,
                            unsigned int lnsize);
bool OCI_ServerDisableOutput(OCI_Connection* con);

// One line per call, in order; null when no line is left (last error
// cleared) or on failure (last error set).
const wchar_t* OCI_ServerGetOutput(OCI_Connection* con);

// ---------------------------------------------------------------------------
// Statements

OCI_Statement* OCI_StatementCreate(OCI_Connection* con);

// Frees the statement, its binds, result set and the values it handed out.
bool OCI_StatementFree(OCI_Statement* stmt);

// Takes the SQL text (no trailing ";" for SQL, a PL/SQL block keeps its
// "END;"), forgetting the previous text, binds and rows of the statement.
bool OCI_Prepare(OCI_Statement* stmt, const wchar_t* sql);
// Prepares and has the server parse the statement, without running it.
bool OCI_Parse(OCI_Statement* stmt, const wchar_t* sql);

// Runs the prepared text with the current values of its binds. Outside an
// explicit commit, changes stay in the session's transaction; DDL commits.
// OUT binds (and the variables of OCI_BindString, OCI_BindInt, ... named as
// out values of a block) receive their values before it returns.
bool OCI_Execute(OCI_Statement* stmt);

// OCI_Prepare then OCI_Execute.
bool OCI_ExecuteStmt(OCI_Statement* stmt, const wchar_t* sql);

// Rows per server round trip for the rows of a query (default 20). Rows are
// read through a server-side cursor, so memory does not grow with the count.
bool OCI_SetFetchSize(OCI_Statement* stmt, unsigned int size);

// Largest LONG value read from a column, in bytes (default 32768).
bool OCI_SetLongMaxSize(OCI_Statement* stmt, unsigned int size);

// OCI_CST_* of the prepared text (1 is SELECT), 0 when unknown.
unsigned int OCI_GetStatementType(OCI_Statement* stmt);

// The rows of an executed query, or of the RETURNING ... INTO values
// registered with OCI_RegisterString (one row); null when there are none.
OCI_Resultset* OCI_GetResultset(OCI_Statement* stmt);

// Rows fetched so far from the result set.
unsigned int OCI_GetRowCount(OCI_Resultset* rs);

// Rows changed by the last INSERT, UPDATE, DELETE or MERGE; rows fetched so
// far for a query.
unsigned int OCI_GetAffectedRows(OCI_Statement* stmt);

// ---------------------------------------------------------------------------
// Binds by name
//
// Names are given with their colon (":ename"; without it is accepted too)
// and compared without regard to case. Bound variables are read when the
// statement executes, so they must outlive OCI_Execute. A name that occurs
// twice in the text takes two values: the first bind of a name goes to its
// first occurrence, the second bind of the same name to the second, and so
// on; occurrences left without a bind of their own take the name's last bind.

bool OCI_BindInt(OCI_Statement* stmt, const wchar_t* name, int* data);
bool OCI_BindDouble(OCI_Statement* stmt, const wchar_t* name, double* data);
bool OCI_BindBigInt(OCI_Statement* stmt, const wchar_t* name, big_int* data);

// `len` is the buffer's size in characters without the terminator; 0 means
// the text's own length when the statement runs. A block's assignment of a
// longer value fails with ORA-06502; other out values are cut to the size.
bool OCI_BindString(OCI_Statement* stmt, const wchar_t* name, wchar_t* data, unsigned int len);

bool OCI_BindDate(OCI_Statement* stmt, const wchar_t* name, OCI_Date* data);
bool OCI_BindTimestamp(OCI_Statement* stmt, const wchar_t* name, OCI_Timestamp* data);
bool OCI_BindLob(OCI_Statement* stmt, const wchar_t* name, OCI_Lob* data);

// `size` is the length of the value in characters (OCI_CLONG) or bytes
// (OCI_BLONG). Its content may be written with OCI_LongWrite before or after
// OCI_Execute; when it is written after, the statement runs once the LONG is
// complete: at OCI_LongFree of the LONG, or at the statement's next call,
// whichever comes first (that call then reports the statement's error).
bool OCI_BindLong(OCI_Statement* stmt, const wchar_t* name, OCI_Long* data, unsigned int size);

// A REF CURSOR out value: after execution `data` yields the cursor's rows
// through OCI_GetResultset.
bool OCI_BindStatement(OCI_Statement* stmt, const wchar_t* name, OCI_Statement* data);

// The bind made last under that name, or null.
OCI_Bind* OCI_GetBind2(OCI_Statement* stmt, const wchar_t* name);

// Sends the bind as NULL at the next execution, whatever its variable holds.
bool OCI_BindSetNull(OCI_Bind* bind);

// Whether the bind is NULL: after an execution that returned a value into
// it, whether that value was NULL (its variable then holds 0, an empty text
// or an unchanged date); otherwise whether it was set NULL to be sent.
bool OCI_BindIsNull(OCI_Bind* bind);

// Registers a RETURNING ... INTO placeholder whose value comes back as text
// of at most `len` characters in the statement's result set.
bool OCI_RegisterString(OCI_Statement* stmt, const wchar_t* name, unsigned int len);

// ---------------------------------------------------------------------------
// Rows (column indexes count from 1)

// Moves to the next row. False at the end (last error cleared) and on a
// failed fetch (last error set, e.g. ORA-01013 after a break).
bool OCI_FetchNext(OCI_Resultset* rs);

unsigned int OCI_GetColumnCount(OCI_Resultset* rs);
OCI_Column* OCI_GetColumn(OCI_Resultset* rs, unsigned int index);

bool OCI_IsNull(OCI_Resultset* rs, unsigned int index);

// Numbers of a numeric or text column (0 for null or no number).
int OCI_GetInt(OCI_Resultset* rs, unsigned int index);
double OCI_GetDouble(OCI_Resultset* rs, unsigned int index);

// The value of any column as text: numbers without trailing zeros (0.5,
// 1200, -3.25), dates and timestamps in the session's NLS formats, raw as
// upper-case hexadecimal, objects and collections in constructor form.
// Null for a null column.
const wchar_t* OCI_GetString(OCI_Resultset* rs, unsigned int index);

OCI_Date* OCI_GetDate(OCI_Resultset* rs, unsigned int index);
OCI_Timestamp* OCI_GetTimestamp(OCI_Resultset* rs, unsigned int index);

// Copies at most `len` bytes of a raw column; returns the count copied.
unsigned int OCI_GetRaw(OCI_Resultset* rs, unsigned int index, void* buffer, unsigned int len);

OCI_Lob* OCI_GetLob(OCI_Resultset* rs, unsigned int index);
OCI_Long* OCI_GetLong(OCI_Resultset* rs, unsigned int index);
OCI_File* OCI_GetFile(OCI_Resultset* rs, unsigned int index);
OCI_Object* OCI_GetObject(OCI_Resultset* rs, unsigned int index);
OCI_Coll* OCI_GetColl(OCI_Resultset* rs, unsigned int index);
OCI_Ref* OCI_GetRef(OCI_Resultset* rs, unsigned int index);
// The rows of a REF CURSOR column (a function returning SYS_REFCURSOR, a
// CURSOR expression), ready to fetch. It belongs to the result set and lasts
// until the next row; null for a null cell.
OCI_Statement* OCI_GetStatement(OCI_Resultset* rs, unsigned int index);

// ---------------------------------------------------------------------------
// Column descriptions (also the attributes of a type description)

const wchar_t* OCI_ColumnGetName(OCI_Column* col);
unsigned int OCI_ColumnGetType(OCI_Column* col);     // OCI_CDT_*
unsigned int OCI_ColumnGetSubType(OCI_Column* col);  // see the subtype constants; 0 when none
// Size in bytes as Oracle describes it: VARCHAR2(30) 30, NUMBER 22, DATE 7.
unsigned int OCI_ColumnGetSize(OCI_Column* col);
// NUMBER(7,2): precision 7, scale 2. Unconstrained NUMBER or an expression:
// precision 0, scale -127. Not a number: 0 and 0.
int OCI_ColumnGetPrecision(OCI_Column* col);
int OCI_ColumnGetScale(OCI_Column* col);
// TIMESTAMP(3): 3, a TIMESTAMP without precision 6; 0 for other columns.
int OCI_ColumnGetFractionalPrecision(OCI_Column* col);
bool OCI_ColumnGetNullable(OCI_Column* col);
// The SQL type name: "NUMBER", "VARCHAR2", "DATE", "TIMESTAMP", "CLOB", or
// the type's name for objects and collections.
const wchar_t* OCI_ColumnGetSQLType(OCI_Column* col);
// The type description of an object, reference or collection column; null
// for other columns.
OCI_TypeInfo* OCI_ColumnGetTypeInfo(OCI_Column* col);

// Looks up a table, view or type by name ("SCOTT.EMP" or "EMP"); null when
// there is none. The description belongs to the session.
OCI_TypeInfo* OCI_TypeInfoGet(OCI_Connection* con, const wchar_t* name, unsigned int type);
unsigned int OCI_TypeInfoGetType(OCI_TypeInfo* ti);  // OCI_TIF_*
const wchar_t* OCI_TypeInfoGetName(OCI_TypeInfo* ti);
// The attributes of an object type; for a collection type, one column that
// describes its element (named after the element's type).
unsigned int OCI_TypeInfoGetColumnCount(OCI_TypeInfo* ti);
OCI_Column* OCI_TypeInfoGetColumn(OCI_TypeInfo* ti, unsigned int index);

// ---------------------------------------------------------------------------
// Dates and timestamps
//
// Format models are Oracle's: YYYY YY RRRR RR MM MON Mon MONTH Month DD DY Dy
// DAY Day D DDD HH HH12 HH24 MI SS SSSSS FF FF1..FF9 AM PM A.M. P.M. TZH TZM
// TZR J, with punctuation and "quoted text" copied. Month and day names are
// English. A null or empty format takes the session-independent default
// "DD-MON-RR" for dates and "DD-MON-RR HH.MI.SSXFF AM" for timestamps.

// `con` may be null: the value then belongs to no session.
OCI_Date* OCI_DateCreate(OCI_Connection* con);
bool OCI_DateFree(OCI_Date* date);
bool OCI_DateFromText(OCI_Date* date, const wchar_t* str, const wchar_t* fmt);
bool OCI_DateToText(OCI_Date* date, const wchar_t* fmt, int size, wchar_t* str);
// Month from 1.
bool OCI_DateGetDateTime(OCI_Date* date, int* year, int* month, int* day, int* hour, int* min,
                         int* sec);
bool OCI_DateSetDateTime(OCI_Date* date, int year, int month, int day, int hour, int min, int sec);

// `type`: OCI_TIMESTAMP, OCI_TIMESTAMP_TZ or OCI_TIMESTAMP_LTZ.
OCI_Timestamp* OCI_TimestampCreate(OCI_Connection* con, unsigned int type);
bool OCI_TimestampFree(OCI_Timestamp* tmsp);
bool OCI_TimestampFromText(OCI_Timestamp* tmsp, const wchar_t* str, const wchar_t* fmt);
// Writes at most `size` characters with the terminator; `precision` is the
// number of fractional digits of a plain FF.
bool OCI_TimestampToText(OCI_Timestamp* tmsp, const wchar_t* fmt, int size, wchar_t* str,
                         int precision);
// OCI_TIMESTAMP, OCI_TIMESTAMP_TZ or OCI_TIMESTAMP_LTZ; 0 for no timestamp.
unsigned int OCI_TimestampGetType(OCI_Timestamp* tmsp);
// Month from 1; `fsec` in nanoseconds.
bool OCI_TimestampGetDateTime(OCI_Timestamp* tmsp, int* year, int* month, int* day, int* hour,
                              int* min, int* sec, int* fsec);

// ---------------------------------------------------------------------------
// LOBs (counts are characters for CLOB and NCLOB, bytes for BLOB; CLOB
// buffers are wchar_t)

// A temporary LOB of kind OCI_BLOB, OCI_CLOB or OCI_NCLOB.
OCI_Lob* OCI_LobCreate(OCI_Connection* con, unsigned int type);
bool OCI_LobFree(OCI_Lob* lob);

// Writes at the current offset and moves it on; returns the count written.
unsigned int OCI_LobWrite(OCI_Lob* lob, void* buffer, unsigned int len);

// Reads from the current offset (start: 0) and moves it on; returns the count
// read, 0 at the end.
unsigned int OCI_LobRead(OCI_Lob* lob, void* buffer, unsigned int len);

// As OCI_LobRead with both counts: `char_count` in characters (in: the most
// to read for a CLOB), `byte_count` in bytes. False when nothing was left to
// read (last error cleared) or on failure (last error set). A CLOB buffer
// needs room for `char_count` characters; no terminator is written.
bool OCI_LobRead2(OCI_Lob* lob, void* buffer, unsigned int* char_count,
                  unsigned int* byte_count);

big_uint OCI_LobGetLength(OCI_Lob* lob);

// Moves the current offset (characters or bytes): to `offset` (OCI_SEEK_SET),
// `offset` on from the current one (OCI_SEEK_CUR) or from the end (OCI_SEEK_END).
bool OCI_LobSeek(OCI_Lob* lob, big_uint offset, unsigned int mode);

// ---------------------------------------------------------------------------
// LONG and LONG RAW

// A LONG buffer for binding on `stmt`, of kind OCI_CLONG or OCI_BLONG.
OCI_Long* OCI_LongCreate(OCI_Statement* stmt, unsigned int type);
bool OCI_LongFree(OCI_Long* lg);
// Appends `len` characters (OCI_CLONG, wchar_t) or bytes; returns the count.
unsigned int OCI_LongWrite(OCI_Long* lg, void* buffer, unsigned int len);
unsigned int OCI_LongGetType(OCI_Long* lg);
// Characters or bytes held.
unsigned int OCI_LongGetSize(OCI_Long* lg);
// The content: wchar_t text with a terminator (OCI_CLONG) or bytes.
void* OCI_LongGetBuffer(OCI_Long* lg);

// ---------------------------------------------------------------------------
// Files (BFILE)

bool OCI_FileOpen(OCI_File* file, unsigned int mode);
big_uint OCI_FileGetSize(OCI_File* file);
// Reads from the current offset; returns the count read.
unsigned int OCI_FileRead(OCI_File* file, void* buffer, unsigned int len);
const wchar_t* OCI_FileGetName(OCI_File* file);
bool OCI_FileClose(OCI_File* file);

// ---------------------------------------------------------------------------
// Objects, references and collections (attributes by name, any case)

bool OCI_ObjectIsNull(OCI_Object* obj, const wchar_t* attr);
int OCI_ObjectGetInt(OCI_Object* obj, const wchar_t* attr);
double OCI_ObjectGetDouble(OCI_Object* obj, const wchar_t* attr);
const wchar_t* OCI_ObjectGetString(OCI_Object* obj, const wchar_t* attr);
OCI_Date* OCI_ObjectGetDate(OCI_Object* obj, const wchar_t* attr);
OCI_Lob* OCI_ObjectGetLob(OCI_Object* obj, const wchar_t* attr);
OCI_File* OCI_ObjectGetFile(OCI_Object* obj, const wchar_t* attr);
OCI_Object* OCI_ObjectGetObject(OCI_Object* obj, const wchar_t* attr);

OCI_Object* OCI_RefGetObject(OCI_Ref* ref);

OCI_Iter* OCI_IterCreate(OCI_Coll* coll);
// The next element; null past the last (last error cleared).
OCI_Elem* OCI_IterGetNext(OCI_Iter* iter);
bool OCI_IterFree(OCI_Iter* iter);
// Collections from OCI_GetColl belong to the result set; freeing one is
// harmless.
bool OCI_CollFree(OCI_Coll* coll);
unsigned int OCI_CollGetSize(OCI_Coll* coll);

bool OCI_ElemIsNull(OCI_Elem* elem);
int OCI_ElemGetInt(OCI_Elem* elem);
double OCI_ElemGetDouble(OCI_Elem* elem);
const wchar_t* OCI_ElemGetString(OCI_Elem* elem);
OCI_Date* OCI_ElemGetDate(OCI_Elem* elem);
OCI_Lob* OCI_ElemGetLob(OCI_Elem* elem);
OCI_File* OCI_ElemGetFile(OCI_Elem* elem);
OCI_Object* OCI_ElemGetObject(OCI_Elem* elem);
