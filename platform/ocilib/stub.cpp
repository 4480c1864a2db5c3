// Placeholder bodies until the driver lands.
#include "ocilib/ocilib.h"

// Empty braces value-initialise the return type, so a bool body answers false, a count 0 and a
// handle or text a null pointer. The parameters are unnamed because no body here reads an argument
// or writes through one.
bool OCI_Initialize(POCI_ERROR, const wchar_t*, unsigned int) { return {}; }
bool OCI_Cleanup() { return {}; }
// Null even straight after a call that answered false, so a caller must test the handle before
// asking it for a message or code.
OCI_Error* OCI_GetLastError() { return {}; }
// A null pointer, not an empty string: building a std::wstring straight from it is undefined. The
// pointer overload of Narrow in text.cpp turns such a null into an empty string.
const wchar_t* OCI_ErrorGetString(OCI_Error*) { return {}; }
int OCI_ErrorGetOCICode(OCI_Error*) { return {}; }
OCI_Statement* OCI_ErrorGetStatement(OCI_Error*) { return {}; }
const wchar_t* OCI_GetSql(OCI_Statement*) { return {}; }
unsigned int OCI_GetSqlErrorPos(OCI_Statement*) { return {}; }
// Connecting yields a null handle, which agrees with OCI_IsConnected answering false for whatever
// it is given.
OCI_Connection* OCI_ConnectionCreate(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int) { return {}; }
bool OCI_SetUserPassword(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) { return {}; }
bool OCI_ConnectionFree(OCI_Connection*) { return {}; }
bool OCI_IsConnected(OCI_Connection*) { return {}; }
bool OCI_Break(OCI_Connection*) { return {}; }
bool OCI_Commit(OCI_Connection*) { return {}; }
bool OCI_Rollback(OCI_Connection*) { return {}; }
const wchar_t* OCI_GetVersionServer(OCI_Connection*) { return {}; }
// Major and minor both read 0, so a test such as major >= 12 fails and the caller takes its branch
// for older servers.
unsigned int OCI_GetServerMajorVersion(OCI_Connection*) { return {}; }
unsigned int OCI_GetServerMinorVersion(OCI_Connection*) { return {}; }
bool OCI_ServerEnableOutput(OCI_Connection*, unsigned int, unsigned int, unsigned int) { return {}; }
bool OCI_ServerDisableOutput(OCI_Connection*) { return {}; }
// Null on the first call, so a loop that drains output lines until null ends without a pass.
const wchar_t* OCI_ServerGetOutput(OCI_Connection*) { return {}; }
OCI_Statement* OCI_StatementCreate(OCI_Connection*) { return {}; }
bool OCI_StatementFree(OCI_Statement*) { return {}; }
bool OCI_Prepare(OCI_Statement*, const wchar_t*) { return {}; }
// False whatever OCI_Prepare was given; the SQL text is neither kept nor parsed, and OCI_GetSql
// gives null afterwards.
bool OCI_Execute(OCI_Statement*) { return {}; }
bool OCI_ExecuteStmt(OCI_Statement*, const wchar_t*) { return {}; }
bool OCI_SetFetchSize(OCI_Statement*, unsigned int) { return {}; }
bool OCI_SetLongMaxSize(OCI_Statement*, unsigned int) { return {}; }
unsigned int OCI_GetStatementType(OCI_Statement*) { return {}; }
// No result set follows an execution. The row counts below are 0 as well, which by itself cannot
// be told from a statement that touched no rows.
OCI_Resultset* OCI_GetResultset(OCI_Statement*) { return {}; }
unsigned int OCI_GetRowCount(OCI_Resultset*) { return {}; }
unsigned int OCI_GetAffectedRows(OCI_Statement*) { return {}; }
// The bind calls do not keep the address they get, so a bound variable holds the same value after
// OCI_Execute as before it.
bool OCI_BindInt(OCI_Statement*, const wchar_t*, int*) { return {}; }
bool OCI_BindDouble(OCI_Statement*, const wchar_t*, double*) { return {}; }
bool OCI_BindString(OCI_Statement*, const wchar_t*, wchar_t*, unsigned int) { return {}; }
bool OCI_BindDate(OCI_Statement*, const wchar_t*, OCI_Date*) { return {}; }
bool OCI_BindTimestamp(OCI_Statement*, const wchar_t*, OCI_Timestamp*) { return {}; }
bool OCI_BindLob(OCI_Statement*, const wchar_t*, OCI_Lob*) { return {}; }
bool OCI_BindLong(OCI_Statement*, const wchar_t*, OCI_Long*, unsigned int) { return {}; }
bool OCI_BindStatement(OCI_Statement*, const wchar_t*, OCI_Statement*) { return {}; }
// The null handle can go straight into OCI_BindSetNull, which ignores its argument and answers
// false.
OCI_Bind* OCI_GetBind2(OCI_Statement*, const wchar_t*) { return {}; }
bool OCI_BindSetNull(OCI_Bind*) { return {}; }
bool OCI_RegisterString(OCI_Statement*, const wchar_t*, unsigned int) { return {}; }
// False at once, so a loop of the form while (OCI_FetchNext(rs)) runs zero times and the column
// getters below it are not reached.
bool OCI_FetchNext(OCI_Resultset*) { return {}; }
unsigned int OCI_GetColumnCount(OCI_Resultset*) { return {}; }
OCI_Column* OCI_GetColumn(OCI_Resultset*, unsigned int) { return {}; }
// False reads as "has a value", yet OCI_GetString and the handle getters return null for the same
// column. Code that skips the fetch result must still test those pointers.
bool OCI_IsNull(OCI_Resultset*, unsigned int) { return {}; }
int OCI_GetInt(OCI_Resultset*, unsigned int) { return {}; }
double OCI_GetDouble(OCI_Resultset*, unsigned int) { return {}; }
const wchar_t* OCI_GetString(OCI_Resultset*, unsigned int) { return {}; }
OCI_Date* OCI_GetDate(OCI_Resultset*, unsigned int) { return {}; }
OCI_Timestamp* OCI_GetTimestamp(OCI_Resultset*, unsigned int) { return {}; }
// Reports 0 bytes and leaves the buffer as it was, so only the returned count says how much of it
// is meaningful.
unsigned int OCI_GetRaw(OCI_Resultset*, unsigned int, void*, unsigned int) { return {}; }
OCI_Lob* OCI_GetLob(OCI_Resultset*, unsigned int) { return {}; }
OCI_Long* OCI_GetLong(OCI_Resultset*, unsigned int) { return {}; }
OCI_File* OCI_GetFile(OCI_Resultset*, unsigned int) { return {}; }
OCI_Object* OCI_GetObject(OCI_Resultset*, unsigned int) { return {}; }
OCI_Coll* OCI_GetColl(OCI_Resultset*, unsigned int) { return {}; }
OCI_Ref* OCI_GetRef(OCI_Resultset*, unsigned int) { return {}; }
const wchar_t* OCI_ColumnGetName(OCI_Column*) { return {}; }
unsigned int OCI_ColumnGetType(OCI_Column*) { return {}; }
unsigned int OCI_ColumnGetSubType(OCI_Column*) { return {}; }
unsigned int OCI_ColumnGetSize(OCI_Column*) { return {}; }
int OCI_ColumnGetPrecision(OCI_Column*) { return {}; }
int OCI_ColumnGetScale(OCI_Column*) { return {}; }
// False here means a column that does not admit nulls, not an unknown answer.
bool OCI_ColumnGetNullable(OCI_Column*) { return {}; }
const wchar_t* OCI_ColumnGetSQLType(OCI_Column*) { return {}; }
OCI_TypeInfo* OCI_ColumnGetTypeInfo(OCI_Column*) { return {}; }
OCI_TypeInfo* OCI_TypeInfoGet(OCI_Connection*, const wchar_t*, unsigned int) { return {}; }
unsigned int OCI_TypeInfoGetType(OCI_TypeInfo*) { return {}; }
const wchar_t* OCI_TypeInfoGetName(OCI_TypeInfo*) { return {}; }
unsigned int OCI_TypeInfoGetColumnCount(OCI_TypeInfo*) { return {}; }
OCI_Column* OCI_TypeInfoGetColumn(OCI_TypeInfo*, unsigned int) { return {}; }
OCI_Date* OCI_DateCreate(OCI_Connection*) { return {}; }
bool OCI_DateFree(OCI_Date*) { return {}; }
bool OCI_DateFromText(OCI_Date*, const wchar_t*, const wchar_t*) { return {}; }
// The output buffer is not written, not even with a terminator, so the result has to be checked
// before the buffer is read as text. OCI_TimestampToText behaves alike.
bool OCI_DateToText(OCI_Date*, const wchar_t*, int, wchar_t*) { return {}; }
// The six integers keep what the caller put in them; left uninitialised, they are still
// indeterminate after the call.
bool OCI_DateGetDateTime(OCI_Date*, int*, int*, int*, int*, int*, int*) { return {}; }
bool OCI_DateSetDateTime(OCI_Date*, int, int, int, int, int, int) { return {}; }
OCI_Timestamp* OCI_TimestampCreate(OCI_Connection*, unsigned int) { return {}; }
bool OCI_TimestampFree(OCI_Timestamp*) { return {}; }
bool OCI_TimestampFromText(OCI_Timestamp*, const wchar_t*, const wchar_t*) { return {}; }
bool OCI_TimestampToText(OCI_Timestamp*, const wchar_t*, int, wchar_t*, int) { return {}; }
bool OCI_TimestampGetDateTime(OCI_Timestamp*, int*, int*, int*, int*, int*, int*, int*) { return {}; }
OCI_Lob* OCI_LobCreate(OCI_Connection*, unsigned int) { return {}; }
bool OCI_LobFree(OCI_Lob*) { return {}; }
unsigned int OCI_LobWrite(OCI_Lob*, void*, unsigned int) { return {}; }
unsigned int OCI_LobRead(OCI_Lob*, void*, unsigned int) { return {}; }
// Both counts are passed by pointer and come back unchanged. A read loop has to stop on the false
// result, since the counts alone would show the sizes it asked for.
bool OCI_LobRead2(OCI_Lob*, void*, unsigned int*, unsigned int*) { return {}; }
big_uint OCI_LobGetLength(OCI_Lob*) { return {}; }
OCI_Long* OCI_LongCreate(OCI_Statement*, unsigned int) { return {}; }
bool OCI_LongFree(OCI_Long*) { return {}; }
unsigned int OCI_LongWrite(OCI_Long*, void*, unsigned int) { return {}; }
unsigned int OCI_LongGetType(OCI_Long*) { return {}; }
unsigned int OCI_LongGetSize(OCI_Long*) { return {}; }
// A null buffer, matching the size of 0 from OCI_LongGetSize: a copy bounded by that size touches
// nothing.
void* OCI_LongGetBuffer(OCI_Long*) { return {}; }
bool OCI_FileOpen(OCI_File*, unsigned int) { return {}; }
big_uint OCI_FileGetSize(OCI_File*) { return {}; }
// Zero bytes ends a loop that reads until nothing more arrives, and it agrees with the size from
// OCI_FileGetSize.
unsigned int OCI_FileRead(OCI_File*, void*, unsigned int) { return {}; }
const wchar_t* OCI_FileGetName(OCI_File*) { return {}; }
bool OCI_FileClose(OCI_File*) { return {}; }
// As with OCI_IsNull, false does not promise that the attribute getters below return a usable
// pointer.
bool OCI_ObjectIsNull(OCI_Object*, const wchar_t*) { return {}; }
int OCI_ObjectGetInt(OCI_Object*, const wchar_t*) { return {}; }
double OCI_ObjectGetDouble(OCI_Object*, const wchar_t*) { return {}; }
const wchar_t* OCI_ObjectGetString(OCI_Object*, const wchar_t*) { return {}; }
OCI_Date* OCI_ObjectGetDate(OCI_Object*, const wchar_t*) { return {}; }
OCI_Lob* OCI_ObjectGetLob(OCI_Object*, const wchar_t*) { return {}; }
OCI_File* OCI_ObjectGetFile(OCI_Object*, const wchar_t*) { return {}; }
OCI_Object* OCI_ObjectGetObject(OCI_Object*, const wchar_t*) { return {}; }
OCI_Object* OCI_RefGetObject(OCI_Ref*) { return {}; }
OCI_Iter* OCI_IterCreate(OCI_Coll*) { return {}; }
// Null marks the end of the iteration, so walking a collection visits no element, in line with
// OCI_CollGetSize giving 0.
OCI_Elem* OCI_IterGetNext(OCI_Iter*) { return {}; }
// The handle is ignored, so passing the null from OCI_IterCreate does no harm; the false result
// then says nothing about a leak.
bool OCI_IterFree(OCI_Iter*) { return {}; }
bool OCI_CollFree(OCI_Coll*) { return {}; }
unsigned int OCI_CollGetSize(OCI_Coll*) { return {}; }
bool OCI_ElemIsNull(OCI_Elem*) { return {}; }
int OCI_ElemGetInt(OCI_Elem*) { return {}; }
double OCI_ElemGetDouble(OCI_Elem*) { return {}; }
const wchar_t* OCI_ElemGetString(OCI_Elem*) { return {}; }
OCI_Date* OCI_ElemGetDate(OCI_Elem*) { return {}; }
OCI_Lob* OCI_ElemGetLob(OCI_Elem*) { return {}; }
OCI_File* OCI_ElemGetFile(OCI_Elem*) { return {}; }
OCI_Object* OCI_ElemGetObject(OCI_Elem*) { return {}; }
