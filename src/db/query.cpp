/*
 * Runs one SQL statement through OCILIB and hands out its result cell by cell as kxWValue. The
 * constructors that take SQL go through Create, which takes the session's busy guard, registers
 * the statement, binds, executes and, where rows are expected, fetches the first one ahead. The
 * caller then calls eof() before each row, which also returns to the first column, and reads the
 * columns in order with readValue() or readValue1(). LiveQueries lists the queries that may hold a
 * statement, under HandlesLock, so that DetachAll can free them before their owners go.
 */
#include "db/query.h"

#include <wx/intl.h>
#include <wx/convauto.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "core/date_text.h"
#include "db/bind_placeholder.h"

namespace {

// Given to OCI_SetLongMaxSize for each statement Create makes; it bounds how much of a LONG a
// fetch brings back.
const unsigned int kLongMaxSize = 1000000;
const unsigned int kPiece = 101;        // characters or bytes per LOB and LONG write
const unsigned int kClobPiece = 1500;   // characters per CLOB read

wxString FromOci(const wchar_t* text)
{
    // OCILIB gives a null pointer where there is no text, and building a wxString from one is not
    // allowed.
    return text ? wxString(text) : wxString();
}

// A fetch or read that answered false: the end when the library cleared its
// last error, a failure otherwise.
bool FailedWithError()
{
    return OCI_GetLastError() != nullptr;
}

wxString DecodeBytes(const wxMemoryBuffer& bytes)
{
    if (bytes.GetDataLen() == 0)
        return wxString();
    // wxConvAuto follows a byte-order mark when there is one, and otherwise tries UTF-8 before its
    // fallback encoding.
    wxConvAuto conv;
    return wxString(static_cast<const char*>(bytes.GetData()), conv, bytes.GetDataLen());
}

// For faults found on this side, before the server sees the statement: the code is -1 instead of
// an Oracle number, and the statement's text goes along for display.
kxConnection::exception BindError(const wxString& message, const wxString& sql)
{
    kxConnection::exception e(message, -1);
    e.m_sql = sql;
    return e;
}

// The text a CLOB, NCLOB or LONG bind sends: a value read from the database
// or typed is its own text; bytes (a loaded file) are read as text.
wxString LobText(kxWValue& value)
{
    return value.isBinary() ? DecodeBytes(value.kxByteArray()) : wxString(value);
}

// The bytes a BLOB or LONG RAW bind sends; NULL sends none. Text is no
// value of theirs: it is refused rather than sent as whatever it encodes to.
const wxMemoryBuffer& LobBytes(kxWValue& value, const wxString& name, const wxString& sql)
{
    if (value.isBinary() || value.kind() == WV_NULL)
        return value.kxByteArray();
    throw BindError(wxString::Format(_("The value for %s is text; the column takes bytes."), name),
                    sql);
}

// A NUMBER read exactly: whole numbers stay whole as long as they fit 64
// bits (an int when they fit 32); a whole number past 64 bits keeps its
// digits as text; any other number is a double that keeps the digits it was
// read as (`exact`), since a double alone holds only 15 of them.
kxWValue NumberFromText(const wchar_t* text, double asDouble, bool exact = true,
                        bool wholeAllowed = true)
{
    if (text) {
        const wchar_t* p = text;
        while (*p == L' ')
            ++p;
        const wchar_t* digits = (*p == L'-' || *p == L'+') ? p + 1 : p;
        // A lone sign has no digits and so is not whole. " -42" skips the blank, finds 42 after
        // the sign and becomes the int -42; "12.5" stops being whole at the point and goes on to
        // the double below.
        bool whole = wholeAllowed && *digits != L'\0';
        for (const wchar_t* q = digits; whole && *q; ++q)
            if (*q < L'0' || *q > L'9')
                whole = false;
        if (whole) {
            // wcstoll sets errno only on overflow and does not clear it, so an old ERANGE would
            // make a small number look too large.
            errno = 0;
            wchar_t* end = nullptr;
            const long long v = std::wcstoll(p, &end, 10);
            if (errno != ERANGE) {
                // 4000000000 is above INT_MAX and becomes a long, while 2000000000 stays an int.
                if (v >= INT_MIN && v <= INT_MAX)
                    return kxWValue(static_cast<int>(v));
                return kxWValue(static_cast<long>(v));
            }
            // A whole number past 64 bits (a default MAXVALUE has 28 digits)
            // keeps its digits; a double would round it.
            return kxWValue(DecimalDisplayText(wxString(p)));
        }
        if (exact && *p)
            return kxWValue(asDouble, DecimalDisplayText(wxString(p)));
    }
    // Reached when there is no text, or a blank one, to take digits from.
    return kxWValue(asDouble);
}

// A number of a column or attribute: BINARY_FLOAT and BINARY_DOUBLE are
// doubles that keep the shortest text reading back to the same binary value
// (a double's 15 digits would show 0.1d + 0.2d as 0.3); every decimal NUMBER
// keeps its digits. A column with a scale reads as a double, as its
// placeholder type says.
kxWValue ColumnNumber(const kxQuery::queryDescribe& d, const wchar_t* text, double asDouble)
{
    if (d.m_sqlTypeName.StartsWith(wxS("BINARY_")))
        return kxWValue(asDouble, BinaryFloatText(asDouble, d.m_sqlTypeName == wxS("BINARY_FLOAT")));
    // The last argument turns off the whole-number path: 5 in a NUMBER(10,2) column is a double
    // like its neighbour 5.25, not an int.
    if (d.m_scale > 0)
        return NumberFromText(text, asDouble, true, false);
    return NumberFromText(text, asDouble);
}

// Every query that may hold a statement, for the session to detach.
std::set<kxQuery*>& LiveQueries()
{
    // Never destroyed: a query may go after the static objects at exit.
    static std::set<kxQuery*>* queries = new std::set<kxQuery*>;
    return *queries;
}

// A null lob gives an empty value of the right kind, binary for a BLOB and text otherwise, so
// callers may pass nullptr for a NULL cell.
kxWValue ReadLob(OCI_Lob* lob, unsigned int subtype)
{
    if (subtype == OCI_BLOB) {
        wxMemoryBuffer bytes(1024);
        if (lob) {
            const big_uint len = OCI_LobGetLength(lob);
            if (len > 0) {
                // GetWriteBuf only provides room; the buffer's length counts once UngetWriteBuf is
                // told how many bytes really arrived. A short read without an error is accepted as
                // it is.
                void* buf = bytes.GetWriteBuf(static_cast<size_t>(len));
                const unsigned int got = OCI_LobRead(lob, buf, static_cast<unsigned int>(len));
                if (got < len && FailedWithError())
                    ThrowException();
                bytes.UngetWriteBuf(got);
            }
        }
        return kxWValue::createBinary(bytes);
    }
    wxString text;
    if (lob) {
        wchar_t buf[kClobPiece];
        for (;;) {
            // Both counts are read and overwritten by OCI_LobRead2, so they are set anew for each
            // round. With the byte count at 0 the request is measured in characters, which is what
            // buf has room for.
            unsigned int chars = kClobPiece;
            unsigned int bytes = 0;
            if (!OCI_LobRead2(lob, buf, &chars, &bytes)) {
                // Only the end of the LOB ends the text: a failed read must
                // not pass for a shorter value.
                if (FailedWithError())
                    ThrowException();
                break;
            }
            // A successful read of nothing also ends the loop, which otherwise might not end.
            if (chars == 0)
                break;
            text.append(buf, chars);
        }
    }
    return kxWValue(text);
}

// A DATE as shown and whole: the user's formats may hide its century and
// seconds, which a statement writing it back must keep.
kxWValue DateValue(OCI_Date* date, bool checkParts)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!date || !OCI_DateGetDateTime(date, &y, &m, &d, &h, &mi, &s))
        ThrowException();
    // Only column values are checked this way: a date with a zero year, month or day becomes an
    // empty text there, while attributes and elements pass false and are converted as they are.
    if (checkParts && !(y > 0 && m > 0 && d > 0))
        return kxWValue(wxString());
    // The two calls count months differently: March goes to PasteDateTime as 2 and to
    // ExactDateText as 3.
    return kxWValue::Moment(PasteDateTime(y, m - 1, d, h, mi, s), ExactDateText(y, m, d, h, mi, s));
}

kxWValue TimestampValue(OCI_Timestamp* timestamp, int digits)
{
    return kxWValue::Moment(kxConnection::TimeStampToText(timestamp, digits),
                            kxConnection::TimestampExactText(timestamp, digits));
}

// Reads a whole BFILE into a new binary value that the caller owns. For a column the file's name
// follows as a child in parentheses; attributes and elements leave it out.
kxWValue* ReadFileValue(OCI_File* file, bool withName)
{
    if (!file || !OCI_FileOpen(file, OCI_LOB_READONLY))
        ThrowException();
    const big_uint size = OCI_FileGetSize(file);
    // An empty file still gets a one-byte buffer, and the read is skipped for it.
    std::unique_ptr<char[]> buf(new char[size ? size : 1]);
    const unsigned int got = size ? OCI_FileRead(file, buf.get(), static_cast<unsigned int>(size)) : 0;
    kxWValue* v = kxWValue::createBinary(buf.get(), got);
    if (withName)
        v->AddChild(new kxWValue(wxS("(") + FromOci(OCI_FileGetName(file)) + wxS(")")));
    OCI_FileClose(file);
    return v;
}

// The attribute values of an object, one child each; a null object or an
// attribute that gives no value stands as nulls, so positions stay right.
void AddAttributeValues(kxQuery& query, kxWValue& value, OCI_Object* object,
                        const std::vector<kxQuery::queryDescribe>& attributes)
{
    // Nested objects come back here through readObjValue, so the children form the same tree as
    // the described type.
    for (const kxQuery::queryDescribe& attribute : attributes) {
        kxWValue* child = object ? query.readObjValue(object, attribute) : nullptr;
        value.AddChild(child ? child : new kxWValue());
    }
}

// A nested cursor's cell (a CURSOR(...) expression, a function returning
// SYS_REFCURSOR) as Oracle's command-line client prints it: the label with
// the column's place, then the cursor's rows under their headings.
wxString CursorText(OCI_Resultset* rs, unsigned int col)
{
    wxString out = wxString::Format(wxS("CURSOR STATEMENT : %u"), col);
    OCI_Statement* inner = OCI_GetStatement(rs, col);
    OCI_Resultset* rows = inner ? OCI_GetResultset(inner) : nullptr;
    // A cursor that yields no result set shows its label alone.
    if (!rows)
        return out;
    const unsigned int n = OCI_GetColumnCount(rows);
    std::vector<wxString> names(n);
    std::vector<bool> numeric(n);
    std::vector<size_t> widths(n);
    for (unsigned int i = 0; i < n; ++i) {
        OCI_Column* c = OCI_GetColumn(rows, i + 1);
        names[i] = FromOci(OCI_ColumnGetName(c));
        numeric[i] = OCI_ColumnGetType(c) == OCI_CDT_NUMERIC;
        // A column is at least as wide as its heading, and a numeric one at least 10: a numeric
        // column ID is 10 wide, so its heading gets eight blanks in front. The minimum of 1 keeps
        // a column without a name visible.
        widths[i] = std::max<size_t>(names[i].length(), numeric[i] ? 10 : 1);
    }
    std::vector<std::vector<wxString>> values;
    // The rows are gathered before anything is printed, since the widths depend on the longest
    // value in each column.
    while (OCI_FetchNext(rows)) {
        std::vector<wxString> row(n);
        for (unsigned int i = 0; i < n; ++i) {
            if (!OCI_IsNull(rows, i + 1))
                row[i] = FromOci(OCI_GetString(rows, i + 1));
            widths[i] = std::max(widths[i], row[i].length());
        }
        values.push_back(row);
    }
    if (values.empty())
        return out + wxS("\n\nno rows selected");
    auto line = [&](const std::vector<wxString>& cells) {
        wxString text;
        for (unsigned int i = 0; i < n; ++i) {
            wxString cell = cells[i];
            // The lengths are unsigned; the min keeps the difference from wrapping round to a huge
            // count.
            const wxString pad(wxS(' '), widths[i] - std::min(widths[i], cell.length()));
            // Numbers are set to the right and texts to the left, headings included.
            text += (i ? wxS(" ") : wxS("")) + (numeric[i] ? pad + cell : cell + pad);
        }
        text.Trim(true);
        return text + wxS("\n");
    };
    out += wxS("\n\n") + line(names);
    for (unsigned int i = 0; i < n; ++i)
        out += (i ? wxS(" ") : wxS("")) + wxString(wxS('-'), widths[i]);
    out += wxS("\n");
    for (const auto& row : values)
        out += line(row);
    out.Trim(true);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------

kxQuery::kxQuery(kxConnection* connection, const wxString& sql, kxValueList& values,
                 int fetchSize)
    : m_connection(connection), m_fetchSize(fetchSize)
{
    Create(sql, values);
}

// Takes the fetch size from the connection, which is dereferenced before Create runs and so must
// not be null.
kxQuery::kxQuery(kxConnection* connection, const wxString& sql, kxValueList& values)
    : m_connection(connection), m_fetchSize(connection->GetFetchSize())
{
    Create(sql, values);
}

kxQuery::kxQuery(kxConnection* connection, const wxString& sql, const kxValueList& values)
    : m_connection(connection), m_fetchSize(connection->GetFetchSize())
{
    // The bind handles are made on the copies; the statement has run when
    // the constructor returns, so the copies may go with it.
    kxValueList copy(values);
    Create(sql, copy);
}

// With no values the statement is prepared exactly as given, so its text must hold plain SQL
// without typed placeholders.
kxQuery::kxQuery(kxConnection* connection, const wxString& sql)
    : m_connection(connection), m_fetchSize(connection->GetFetchSize())
{
    kxValueList none;
    Create(sql, none);
}

kxQuery::kxQuery(kxConnection& connection, const char* sql, kxValueList& values)
    : m_connection(&connection), m_fetchSize(connection.GetFetchSize())
{
    Create(wxString::FromUTF8(sql ? sql : ""), values);
}

kxQuery::kxQuery(kxConnection* connection, const char* sql, kxValueList& values)
    : m_connection(connection), m_fetchSize(connection->GetFetchSize())
{
    Create(wxString::FromUTF8(sql ? sql : ""), values);
}

kxQuery::kxQuery(kxConnection* connection, const wxString& sql, const kxNamedTexts& binds,
                 int fetchSize)
    : m_connection(connection), m_fetchSize(fetchSize), m_namedBinds(binds)
{
    kxValueList none;
    // Points at the caller's map only while Create runs. It is cleared on the normal and the
    // throwing path alike, so that it does not outlive that map; m_namedBinds keeps the query's
    // own copy.
    m_namedTexts = &binds;
    try {
        Create(sql, none);
    } catch (...) {
        m_namedTexts = nullptr;
        throw;
    }
    m_namedTexts = nullptr;
}

// Takes over a statement that has already been executed, such as one returning a cursor. No row is
// fetched ahead here. Once the constructor succeeds the query owns the statement and frees it.
kxQuery::kxQuery(kxConnection* connection, OCI_Statement* statement)
    : m_connection(connection), m_statement(statement), m_fetchSize(connection->GetFetchSize())
{
    m_type = OCI_GetStatementType(m_statement);
    m_resultset = OCI_GetResultset(m_statement);
    if (!m_resultset) {
        // The error is copied first, before any further call could replace it.
        const kxConnection::exception e = LastException();
        // The caller keeps the statement when the query cannot take it over.
        m_statement = nullptr;
        throw e;
    }
    {
        wxMutexLocker lock(HandlesLock());
        LiveQueries().insert(this);
    }
    try {
        _describe();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the query must leave the list by
        // hand; otherwise DetachAll would later reach a dead object. The statement is let go
        // without being freed, because it is still the caller's.
        Unregister();
        m_statement = nullptr;
        throw;
    }
}

kxQuery::~kxQuery()
{
    // Leaving the list and freeing the statement happen under one lock, so a thread that holds the
    // lock does not find a listed query halfway through its end.
    wxMutexLocker lock(HandlesLock());
    LiveQueries().erase(this);
    ReleaseStatement();
}

// Made at the first call and not deleted, so a query destroyed late at program exit can still take
// the lock.
wxMutex& kxQuery::HandlesLock()
{
    static wxMutex* lock = new wxMutex;
    return *lock;
}

// A null connection means the queries of all connections. With forget set, the queries also lose
// their pointer to the connection, for when that object itself goes away. The set is not changed
// during the walk: the queries stay listed until they are destroyed. No lock is taken here.
void kxQuery::DetachAll(const kxConnection* connection, bool forget)
{
    for (kxQuery* q : LiveQueries()) {
        if (connection && q->m_connection != connection)
            continue;
        // Only a query that still held a statement is marked detached, and its next read throws.
        // One that had already reached its end keeps answering eof() with true.
        if (q->m_statement) {
            q->ReleaseStatement();
            q->m_detached = true;
        }
        if (forget)
            q->m_connection = nullptr;
    }
}

void kxQuery::Unregister()
{
    wxMutexLocker lock(HandlesLock());
    LiveQueries().erase(this);
}

void kxQuery::FreeStatement()
{
    wxMutexLocker lock(HandlesLock());
    ReleaseStatement();
}

// Takes no lock, because the destructor and Create's error path call it with HandlesLock held, and
// a wxMutex is not recursive by default. Code that does not hold the lock uses FreeStatement. A
// second call finds no statement and does nothing, so the saved count is not overwritten.
void kxQuery::ReleaseStatement()
{
    if (m_statement) {
        // The counts stay readable after the statement is gone.
        m_rowsFetched =
            m_resultset ? OCI_GetRowCount(m_resultset) : OCI_GetAffectedRows(m_statement);
        OCI_StatementFree(m_statement);
        m_statement = nullptr;
        // The result set belongs to the statement and goes with it, so it is not freed on its own,
        // only forgotten.
        m_resultset = nullptr;
    }
}

wxString kxQuery::OtlSqlToOciSQL(const wxString& sql)
{
    return ReduceBindPlaceholders(sql);
}

void kxQuery::check_err_post(bool ok)
{
    if (!ok)
        ThrowException();
}

void kxQuery::Create(const wxString& sql, kxValueList& values)
{
    m_sql = sql;
    // The cleaned text is what gets prepared, searched for placeholders and attached to errors, so
    // the three stay in step.
    m_sql.Replace(wxS("\r"), wxEmptyString);
    m_columns = 0;
    m_longIndex = -1;
    m_hasOut = false;
    m_editable = false;
    m_prefetched = false;
    m_atEnd = false;

    // Lives until Create returns, so it covers the binding, the execution and the first fetch, but
    // not the fetches eof() makes later. A guard that cannot be taken is reported before the try
    // block, when there is no statement yet to release.
    kxBusyGuard guard(*m_connection);
    switch (guard.Take()) {
    case wxSEMA_NO_ERROR:
        break;
    case wxSEMA_BUSY:
        throw BusyException(m_sql);
    case wxSEMA_INVALID:
        throw kxConnection::exception(_("Invalid Semophore"), -1);
    default:
        throw kxConnection::exception(_("Misc Semophore error"), -1);
    }

    try {
        {
            // The session must not be released between taking its handle
            // and registering the statement made on it.
            wxMutexLocker lock(HandlesLock());
            OCI_Connection* handle = m_connection->GetHandle();
            if (!handle)
                throw NotConnectedException();
            m_statement = OCI_StatementCreate(handle);
            check_err_post(m_statement != nullptr);
            LiveQueries().insert(this);
        }
        // A fetch size of zero or less is raised to 1.
        OCI_SetFetchSize(m_statement, m_fetchSize > 0 ? m_fetchSize : 1);
        OCI_SetLongMaxSize(m_statement, kLongMaxSize);

        // Without values the text is not searched for typed placeholders, so a colon or angle
        // bracket in it reaches the server untouched. Named texts rely on this too: they bind to
        // plain :name placeholders.
        if (values.empty()) {
            check_err_post(OCI_Prepare(m_statement, m_sql.wc_str()));
            if (m_namedTexts)
                bindNamedTexts(*m_namedTexts);
        } else {
            check_err_post(OCI_Prepare(m_statement, OtlSqlToOciSQL(m_sql).wc_str()));
            // Gets the unreduced text, since the types and sizes stand in the placeholders that
            // the prepared text no longer carries in full.
            bindParms(m_sql, values);
        }
        check_err_post(OCI_Execute(m_statement));
        // OCILIB takes the pieces of a LONG only after the execute, so this step cannot move up
        // among the binds.
        if (m_longIndex >= 0)
            writeLong(values);

        m_type = OCI_GetStatementType(m_statement);
        // A statement without rows keeps its handle after this return, so rowsProcessed() can
        // still ask it for the affected rows.
        if (m_type != OCI_CST_SELECT && !m_hasOut)
            return;

        m_resultset = OCI_GetResultset(m_statement);
        check_err_post(m_resultset != nullptr);
        // Fetching ahead makes an error that only shows at the first row come out of the
        // constructor. The answer is stored, and the first eof() hands it out without fetching
        // again.
        const bool row = OCI_FetchNext(m_resultset);
        if (!row && FailedWithError())
            ThrowException();
        m_prefetched = true;
        m_atEnd = !row;
        _describe();
    } catch (...) {
        // The caller never gets the query, so its statement goes now; the
        // error already holds its own record of the statement.
        wxMutexLocker lock(HandlesLock());
        LiveQueries().erase(this);
        ReleaseStatement();
        throw;
    }
}

void kxQuery::bindNamedTexts(const kxNamedTexts& binds)
{
    for (const auto& bind : binds) {
        // The bind keeps a pointer to the characters, not a copy, so each text must stay where it
        // is until the execute. The container must therefore not move its elements as it grows.
        m_boundTexts.push_back(bind.second.ToStdWstring());
        std::wstring& text = m_boundTexts.back();
        text.push_back(L'\0');
        text.pop_back();
        const wxString name = wxS(":") + bind.first;
        // The map's names come without the colon, which is put in front here. A length of 0 makes
        // OCILIB take it from the text itself.
        check_err_post(OCI_BindString(m_statement, name.wc_str(), &text[0], 0));
    }
}

// Walks the placeholders in the order they stand in the SQL and gives each the next value by
// position; names play no part in the choice. The handles made here are stored in the values and
// the scalar binds point into them, so the list must live until the statement has run.
void kxQuery::bindParms(const wxString& sql, kxValueList& values)
{
    const std::vector<BindPlaceholder> placeholders = FindBindPlaceholders(sql);
    size_t next = 0;
    for (const BindPlaceholder& p : placeholders) {
        const wxString& name = p.name;
        if (p.IsOut()) {
            const int size = p.Size();
            if (size < 2)
                throw BindError(wxString::Format(_("The out placeholder %s needs a size of at "
                                                   "least 2, as in %s<CHAR[25],out>."),
                                                 name, name),
                                m_sql);
            // The declared size counts a terminator, so CHAR[25] registers 24 characters, and the
            // smallest allowed size, 2, registers one. The returned text arrives as a result set,
            // which is why m_hasOut makes Create fetch.
            check_err_post(OCI_RegisterString(m_statement, name.wc_str(), size - 1));
            m_hasOut = true;
            return;
        }
        // With two placeholders and one value, the second finds next at 1 and the size at 1, and
        // the message names placeholder 2 and 1 value. Surplus values are not reported.
        if (next >= values.size())
            throw BindError(wxString::Format(_("Not enough values for the placeholders: %s is "
                                               "placeholder %u but %u value(s) were given."),
                                             name, static_cast<unsigned>(next + 1),
                                             static_cast<unsigned>(values.size())),
                            m_sql);
        const size_t index = next++;
        kxWValue& value = values[index];
        const wxString type = p.LowerType();

        if (type == wxS("clob") || type == wxS("nclob") || type == wxS("blob")) {
            // A list used for an earlier query may still carry that query's handle, which is freed
            // before a new one takes its place. Dates and timestamps below do the same.
            if (value.m_lob) {
                OCI_LobFree(value.m_lob);
                value.m_lob = nullptr;
            }
            const unsigned int kind = type == wxS("blob")    ? OCI_BLOB
                                      : type == wxS("nclob") ? OCI_NCLOB
                                                             : OCI_CLOB;
            value.m_lob = OCI_LobCreate(m_connection->GetHandle(), kind);
            check_err_post(value.m_lob != nullptr);
            // NULL stays NULL: an empty LOB is a value of its own.
            if (value.isNull() && !value.isBinary()) {
                // The bind has to exist before it can be set to NULL, because OCI_GetBind2 looks
                // it up by name.
                check_err_post(OCI_BindLob(m_statement, name.wc_str(), value.m_lob));
                check_err_post(OCI_BindSetNull(OCI_GetBind2(m_statement, name.wc_str())));
                continue;
            }
            if (kind != OCI_BLOB) {
                const std::wstring wide = LobText(value).ToStdWstring();
                size_t at = 0;
                while (at < wide.size()) {
                    // 250 characters go out as 101, 101 and 48. A write that takes fewer
                    // characters than offered counts as a failure.
                    const unsigned int n =
                        static_cast<unsigned int>(std::min<size_t>(kPiece, wide.size() - at));
                    std::wstring piece = wide.substr(at, n);
                    check_err_post(OCI_LobWrite(value.m_lob, &piece[0], n) == n);
                    at += n;
                }
            } else {
                const wxMemoryBuffer& bytes = LobBytes(value, name, m_sql);
                // No bytes means no write, and the new LOB stays empty.
                if (bytes.GetDataLen() > 0) {
                    const unsigned int n = static_cast<unsigned int>(bytes.GetDataLen());
                    check_err_post(OCI_LobWrite(value.m_lob, bytes.GetData(), n) == n);
                }
            }
            check_err_post(OCI_BindLob(m_statement, name.wc_str(), value.m_lob));
        } else if (type == wxS("long") || type == wxS("longraw")) {
            const bool text = type == wxS("long");
            // The length is needed at the bind, though the content follows only in writeLong after
            // the execute. It counts characters for a LONG and bytes for a LONG RAW.
            const unsigned int size =
                text ? static_cast<unsigned int>(LobText(value).ToStdWstring().size())
                     : static_cast<unsigned int>(LobBytes(value, name, m_sql).GetDataLen());
            value.m_long = OCI_LongCreate(m_statement, text ? OCI_CLONG : OCI_BLONG);
            check_err_post(value.m_long != nullptr);
            check_err_post(OCI_BindLong(m_statement, name.wc_str(), value.m_long, size));
            // Only one index is kept, so a statement can have one LONG value written.
            m_longIndex = static_cast<int>(index);
            // A LONG of no characters is NULL, as the database stores it.
            if (size == 0)
                check_err_post(OCI_BindSetNull(OCI_GetBind2(m_statement, name.wc_str())));
        } else if (type == wxS("date")) {
            if (value.m_date)
                OCI_DateFree(value.m_date);
            value.m_date = OCI_DateCreate(nullptr);
            check_err_post(value.m_date != nullptr);
            // A value read from the database (or typed over one) goes back
            // whole, with the century and seconds its shown text may hide.
            if (!value.isNull() && !value.exactMoment().empty()) {
                if (!kxConnection::DateFromExactText(value.m_date, value.exactMoment()))
                    throw BindError(wxString::Format(_("The date \"%s\" for %s cannot be read."),
                                                     value.exactMoment(), name),
                                    m_sql);
            } else if (!value.isNull()) {
                // A text without an exact moment was given in the user's date format and is read
                // by it; one that does not fit is refused here instead of being sent.
                const wxString text = value;
                if (!kxConnection::DateFromText(value.m_date, text))
                    throw BindError(wxString::Format(_("The date \"%s\" for %s does not match "
                                                       "the date format %s."),
                                                     text, name, kxConnection::DateTextFormat()),
                                    m_sql);
            }
            check_err_post(OCI_BindDate(m_statement, name.wc_str(), value.m_date));
        } else if (type == wxS("timestamp")) {
            if (value.m_timestamp)
                OCI_TimestampFree(value.m_timestamp);
            // A text with a zone keeps it on its way to the server.
            const wxString exact = value.isNull() ? wxString() : value.exactMoment();
            // The kind must be known when the handle is made. An exact text is searched for a
            // blank only from index 11, so the blank between date and time is passed over and one
            // ahead of a zone is found. Other texts are judged by TimestampTextKind, and NULL
            // takes the plain kind.
            value.m_timestamp = OCI_TimestampCreate(
                nullptr, value.isNull() ? OCI_TIMESTAMP
                         : !exact.empty()
                             ? (exact.find(' ', 11) != wxString::npos ? OCI_TIMESTAMP_TZ
                                                                      : OCI_TIMESTAMP)
                             : kxConnection::TimestampTextKind(value));
            check_err_post(value.m_timestamp != nullptr);
            if (!exact.empty()) {
                if (!kxConnection::TimestampFromExactText(value.m_timestamp, exact))
                    throw BindError(wxString::Format(_("The timestamp \"%s\" for %s cannot be "
                                                       "read."),
                                                     exact, name),
                                    m_sql);
            } else if (!value.isNull()) {
                const wxString text = value;
                if (!kxConnection::TimestampFromText(value.m_timestamp, text))
                    throw BindError(
                        wxString::Format(_("The timestamp \"%s\" for %s does not match the "
                                           "format %s."),
                                         text, name, kxConnection::TimestampTextFormat()),
                        m_sql);
            }
            check_err_post(OCI_BindTimestamp(m_statement, name.wc_str(), value.m_timestamp));
        } else if (type == wxS("int")) {
            if (value.isLong()) {
                // Integers are 64-bit: a NUMBER(15) key must not be cut.
                static_assert(sizeof(long) == sizeof(big_int), "long is 64-bit");
                check_err_post(OCI_BindBigInt(m_statement, name.wc_str(),
                                              reinterpret_cast<big_int*>(value.longStorage())));
                continue;
            }
            if (!value.isInt() && !value.isNull()) {
                throw BindError(wxString::Format(_("The value \"%s\" for %s is not an integer."),
                                                 wxString(value), name),
                                m_sql);
            }
            // Binds the value's own storage. A NULL is bound this way as well and is marked as
            // NULL at the end of the loop.
            check_err_post(OCI_BindInt(m_statement, name.wc_str(), value.intStorage()));
        } else if (type == wxS("double") && !value.hasDigits()) {
            // No conversion is made: a value that is neither a double nor NULL is refused.
            if (!value.isDouble() && !value.isNull())
                throw BindError(wxString::Format(_("The value \"%s\" for %s is not a double."),
                                                 wxString(value), name),
                                m_sql);
            check_err_post(OCI_BindDouble(m_statement, name.wc_str(), value.doubleStorage()));
        } else if (value.isString() || type == wxS("char") || value.hasDigits()) {
            // A number read with its digits goes back as those digits: the
            // server reads them exactly, a double would round them.
            m_boundTexts.push_back(wxString(value).ToStdWstring());
            std::wstring& text = m_boundTexts.back();
            text.push_back(L'\0');
            text.pop_back();
            check_err_post(OCI_BindString(m_statement, name.wc_str(), &text[0], 0));
        } else {
            // An unknown type with a value that is not text stays unbound: the
            // server reports the missing bind when the statement runs.
            continue;
        }

        // Shared by the branches that did not continue. It comes last because the bind must
        // already be there under its name.
        if (value.isNull()) {
            OCI_Bind* bind = OCI_GetBind2(m_statement, name.wc_str());
            check_err_post(bind != nullptr);
            check_err_post(OCI_BindSetNull(bind));
        }
    }
}

// Sends the content of the LONG that bindParms announced, in pieces, and then closes it. The type
// is asked of the handle, not of the value.
void kxQuery::writeLong(kxValueList& values)
{
    kxWValue& value = values[m_longIndex];
    OCI_Long* lg = value.m_long;
    if (!lg)
        return;
    // The handle is taken out of the value first, since it is freed below on both paths and must
    // not be freed again through the value.
    value.m_long = nullptr;
    bool ok = true;
    if (OCI_LongGetType(lg) == OCI_BLONG) {
        const wxMemoryBuffer& bytes = value.kxByteArray();
        const char* data = static_cast<const char*>(bytes.GetData());
        const size_t n = bytes.GetDataLen();
        // The loop stops at the first short write. An empty value writes nothing and goes straight
        // to the closing call.
        for (size_t at = 0; ok && at < n; at += kPiece) {
            const unsigned int len = static_cast<unsigned int>(std::min<size_t>(kPiece, n - at));
            ok = OCI_LongWrite(lg, const_cast<char*>(data + at), len) == len;
        }
    } else {
        std::wstring text = LobText(value).ToStdWstring();
        for (size_t at = 0; ok && at < text.size(); at += kPiece) {
            const unsigned int len =
                static_cast<unsigned int>(std::min<size_t>(kPiece, text.size() - at));
            ok = OCI_LongWrite(lg, &text[at], len) == len;
        }
    }
    if (!ok) {
        // The error is read before the handle is freed, as that call may replace it.
        const kxConnection::exception e = LastException();
        OCI_LongFree(lg);
        throw e;
    }
    // The statement completes when its LONG does: this reports its error.
    check_err_post(OCI_LongFree(lg));
}

void kxQuery::_describe()
{
    m_describe.clear();
    m_columns = static_cast<int>(OCI_GetColumnCount(m_resultset));
    // OCILIB numbers columns from 1 while m_describe starts at 0, so column i ends up at index i -
    // 1.
    for (int i = 1; i <= m_columns; ++i) {
        queryDescribe d;
        DescribeColumns(OCI_GetColumn(m_resultset, i), d);
        m_describe.push_back(d);
    }
}

// Fills one description from a result column or from a type's attribute. For object types it calls
// itself through describeAttributes, as deep as the types nest. A null column leaves the
// description as it was.
void kxQuery::DescribeColumns(OCI_Column* column, queryDescribe& d)
{
    if (!column)
        return;
    d.m_colName = FromOci(OCI_ColumnGetName(column));
    d.m_type = OCI_ColumnGetType(column);
    d.m_subType = OCI_ColumnGetSubType(column);
    d.m_size = static_cast<int>(OCI_ColumnGetSize(column));
    d.m_sqlTypeName = FromOci(OCI_ColumnGetSQLType(column));
    d.m_numeric = false;
    auto describeAttributes = [this](OCI_TypeInfo* type, std::vector<queryDescribe>& out) {
        const unsigned int n = OCI_TypeInfoGetColumnCount(type);
        for (unsigned int i = 1; i <= n; ++i) {
            queryDescribe attribute;
            DescribeColumns(OCI_TypeInfoGetColumn(type, i), attribute);
            out.push_back(attribute);
        }
    };
    switch (d.m_type) {
    case OCI_CDT_NUMERIC:
        d.m_numeric = true;
        d.m_scale = OCI_ColumnGetScale(column);
        d.m_precision = OCI_ColumnGetPrecision(column);
        // NUMBER(10,2) has scale 2 and gets double, NUMBER(10) has scale 0 and gets int. A
        // negative scale also counts as double here, whereas ColumnNumber treats only a positive
        // one that way.
        d.m_placeholderType = d.m_scale != 0 ? wxS("double") : wxS("int");
        break;
    case OCI_CDT_DATETIME:
        d.m_placeholderType = wxS("date");
        break;
    case OCI_CDT_TEXT:
        // One more than the column's size, the counterpart of the size - 1 in bindParms: size 30
        // gives char[31], which stands for 30 characters again.
        d.m_placeholderType = wxString::Format(wxS("char[%i]"), d.m_size + 1);
        break;
    case OCI_CDT_LONG:
        d.m_placeholderType = d.m_subType == OCI_BLONG ? wxS("longraw") : wxS("long");
        break;
    case OCI_CDT_LOB:
        d.m_placeholderType = d.m_subType == OCI_BLOB   ? wxS("blob")
                              : d.m_subType == OCI_CLOB ? wxS("clob")
                                                        : wxS("nclob");
        break;
    case OCI_CDT_FILE:
        d.m_placeholderType = d.m_subType == OCI_BFILE ? wxS("bfile") : wxS("cfile");
        break;
    case OCI_CDT_TIMESTAMP:
        d.m_placeholderType = wxS("timestamp");
        // The fractional digits the column holds, as the catalog's scale.
        d.m_scale = OCI_ColumnGetFractionalPrecision(column);
        break;
    case OCI_CDT_OBJECT:
    case OCI_CDT_REF: {
        d.m_placeholderType = wxS("object");
        OCI_TypeInfo* ti = OCI_ColumnGetTypeInfo(column);
        if (ti) {
            d.m_typeInfoType = OCI_TypeInfoGetType(ti);
            d.m_typeName = FromOci(OCI_TypeInfoGetName(ti));
            // The order of these children is the order in which AddAttributeValues later reads the
            // attributes.
            describeAttributes(ti, d.m_children);
        }
        break;
    }
    case OCI_CDT_COLLECTION: {
        d.m_placeholderType = wxS("object");
        OCI_TypeInfo* ti = OCI_ColumnGetTypeInfo(column);
        if (ti) {
            // A collection gets a single child that describes its elements; readValue1 passes
            // exactly that child, m_children[0], to readElemValue.
            queryDescribe element;
            element.m_typeInfoType = OCI_TypeInfoGetType(ti);
            element.m_typeName = FromOci(OCI_TypeInfoGetName(ti));
            OCI_Column* first = OCI_TypeInfoGetColumnCount(ti) > 0 ? OCI_TypeInfoGetColumn(ti, 1)
                                                                   : nullptr;
            if (first) {
                element.m_colName = FromOci(OCI_ColumnGetName(first));
                element.m_type = OCI_ColumnGetType(first);
                // The element's column name is tried as a type name. If such a type exists, its
                // attributes become the children; if not, as with a collection of plain numbers,
                // the column itself is described as the only child.
                OCI_TypeInfo* elemType = OCI_TypeInfoGet(m_connection->GetHandle(),
                                                         element.m_colName.wc_str(), OCI_TIF_TYPE);
                if (elemType) {
                    describeAttributes(elemType, element.m_children);
                } else {
                    queryDescribe child;
                    DescribeColumns(first, child);
                    element.m_children.push_back(child);
                }
            }
            d.m_children.push_back(element);
        }
        break;
    }
    // Types without a case, such as RAW and cursors, get no placeholder type here.
    default:
        break;
    }
}

std::vector<kxQuery::queryDescribe> kxQuery::describe()
{
    // The description is kept and made again only when it is empty and a result set is still
    // there; after the rows have ended, the stored one is returned.
    if (m_describe.empty() && m_resultset)
        _describe();
    return m_describe;
}

// For a query this is the number of rows fetched so far, not the size of the whole result; for
// other statements it is the rows affected. Once the statement is freed, the count saved by
// ReleaseStatement answers.
unsigned int kxQuery::rowsProcessed()
{
    if (!m_statement)
        return m_rowsFetched;
    if (m_type == OCI_CST_SELECT && m_resultset)
        return OCI_GetRowCount(m_resultset);
    return OCI_GetAffectedRows(m_statement);
}

// Moves to the next row and tells whether there was none, so it must be called exactly once before
// each row, the first included. Calling it twice skips a row.
bool kxQuery::eof()
{
    if (m_detached)
        throw NotConnectedException();
    m_column = 0;
    // The first row is already current from Create, so only the stored answer is handed out.
    if (m_prefetched) {
        m_prefetched = false;
        return m_atEnd;
    }
    // A statement without a result set has no rows, and a query whose rows have ended has given up
    // its statement; both answer true again and again.
    if (!m_statement || !m_resultset)
        return true;
    if (OCI_FetchNext(m_resultset))
        return false;
    // A failed fetch (a break, a lost session) is not the end of the rows.
    if (FailedWithError())
        ThrowException();
    // Frees the cursor as soon as the rows are used up, without waiting for the query to be
    // destroyed.
    FreeStatement();
    return true;
}

kxWValue kxQuery::readValue()
{
    if (m_detached)
        throw NotConnectedException();
    // The column moves on whatever the cell holds, so a NULL does not shift the cells after it.
    // Reading past the last column gives a null value, not an error.
    const int index = m_column++;
    const unsigned int col = static_cast<unsigned int>(index + 1);
    if (index >= static_cast<int>(m_describe.size()) || !m_resultset)
        return kxWValue();
    const queryDescribe& d = m_describe[index];
    switch (d.m_type) {
    case OCI_CDT_NUMERIC:
        if (OCI_IsNull(m_resultset, col))
            return kxWValue();
        return ColumnNumber(d, OCI_GetString(m_resultset, col), OCI_GetDouble(m_resultset, col));
    case OCI_CDT_DATETIME:
        if (OCI_IsNull(m_resultset, col))
            return kxWValue();
        return DateValue(OCI_GetDate(m_resultset, col), true);
    case OCI_CDT_TIMESTAMP:
        if (OCI_IsNull(m_resultset, col))
            return kxWValue();
        return TimestampValue(OCI_GetTimestamp(m_resultset, col), d.m_scale);
    case OCI_CDT_LOB:
        // A NULL LOB comes back as an empty text or empty bytes, not as a null value; readValue1
        // differs here.
        return ReadLob(OCI_IsNull(m_resultset, col) ? nullptr : OCI_GetLob(m_resultset, col),
                       d.m_subType);
    case OCI_CDT_RAW: {
        wxMemoryBuffer bytes(1024);
        if (!OCI_IsNull(m_resultset, col) && d.m_size > 0) {
            // The column's size is the most a cell can hold, so it serves as the buffer's size,
            // and the length is then cut to the bytes received.
            void* buf = bytes.GetWriteBuf(d.m_size);
            const unsigned int got = OCI_GetRaw(m_resultset, col, buf, d.m_size);
            bytes.UngetWriteBuf(got);
        }
        return kxWValue::createBinary(bytes);
    }
    case OCI_CDT_CURSOR:
        if (OCI_IsNull(m_resultset, col))
            return kxWValue();
        return kxWValue(CursorText(m_resultset, col));
    default:
        // Types without a case above, LONG, files and objects among them, come as the text OCILIB
        // makes of them; readValue1 reads those in their own form.
        return kxWValue(FromOci(OCI_GetString(m_resultset, col)));
    }
}

// Like readValue, but returns a new value that the caller owns and also reads LONG, file, object
// and collection columns. The result can be nullptr, for a CFILE column.
kxWValue* kxQuery::readValue1()
{
    if (m_detached)
        throw NotConnectedException();
    const int index = m_column++;
    const unsigned int col = static_cast<unsigned int>(index + 1);
    if (index >= static_cast<int>(m_describe.size()) || !m_resultset)
        return new kxWValue();
    // Tested ahead of the types, so a NULL LOB or RAW is a null value here, while readValue gives
    // an empty one.
    if (OCI_IsNull(m_resultset, col))
        return new kxWValue();
    const queryDescribe& d = m_describe[index];
    switch (d.m_type) {
    case OCI_CDT_NUMERIC:
    case OCI_CDT_DATETIME: {
        // Steps back to the same column, because readValue reads and advances it itself.
        m_column = index;
        return new kxWValue(readValue());
    }
    case OCI_CDT_LONG: {
        OCI_Long* lg = OCI_GetLong(m_resultset, col);
        if (!lg)
            return new kxWValue(wxString());
        const unsigned int size = OCI_LongGetSize(lg);
        const void* buf = OCI_LongGetBuffer(lg);
        if (OCI_LongGetType(lg) == OCI_BLONG)
            return kxWValue::createBinary(static_cast<const char*>(buf), buf ? size : 0);
        if (!buf)
            return new kxWValue(wxString());
        // The buffer is taken with its size, which counts characters for a text LONG, so the text
        // does not depend on a terminator.
        return new kxWValue(wxString(static_cast<const wchar_t*>(buf), size));
    }
    case OCI_CDT_LOB:
        return new kxWValue(ReadLob(OCI_GetLob(m_resultset, col), d.m_subType));
    case OCI_CDT_FILE:
        if (d.m_subType == OCI_CFILE)
            return nullptr;
        return ReadFileValue(OCI_GetFile(m_resultset, col), true);
    case OCI_CDT_TIMESTAMP:
        return new kxWValue(TimestampValue(OCI_GetTimestamp(m_resultset, col), d.m_scale));
    case OCI_CDT_RAW: {
        m_column = index;
        return new kxWValue(readValue());
    }
    case OCI_CDT_OBJECT: {
        kxWValue* v = new kxWValue(wxString(wxS("<OBJECT>")));
        OCI_Object* obj = OCI_GetObject(m_resultset, col);
        AddAttributeValues(*this, *v, obj, d.m_children);
        return v;
    }
    case OCI_CDT_REF: {
        kxWValue* v = new kxWValue(wxString(wxS("<Ref>")));
        OCI_Ref* ref = OCI_GetRef(m_resultset, col);
        // A reference whose object cannot be reached gives nullptr, and the children then stand as
        // nulls.
        OCI_Object* obj = ref ? OCI_RefGetObject(ref) : nullptr;
        AddAttributeValues(*this, *v, obj, d.m_children);
        return v;
    }
    case OCI_CDT_COLLECTION: {
        // Held by a smart pointer while the elements are read, since reading one may throw. The
        // final value is made only afterwards, when its text is known.
        std::unique_ptr<kxWValue> v(new kxWValue(wxString()));
        wxString list;
        OCI_Coll* coll = OCI_GetColl(m_resultset, col);
        if (coll && !d.m_children.empty()) {
            OCI_Iter* iter = OCI_IterCreate(coll);
            while (OCI_Elem* elem = iter ? OCI_IterGetNext(iter) : nullptr) {
                kxWValue* e = readElemValue(elem, d.m_children[0]);
                // An element that gives no value (a nested collection, a
                // CFILE) stands as a null, so positions stay right.
                if (!e)
                    e = new kxWValue();
                v->AddChild(e);
                // Elements 1 and 2 build "1,2,", which loses its last comma and is shown as (1,2).
                // An empty collection shows as ().
                list += wxString(*e) + wxS(",");
            }
            if (iter)
                OCI_IterFree(iter);
            OCI_CollFree(coll);
        }
        if (list.length() > 1)
            list.RemoveLast();
        kxWValue* out = new kxWValue(wxString::Format(wxS("(%s)"), list));
        for (kxWValue* c : v->children())
            out->AddChild(c);
        // The children now belong to out, so v must let go of them before it is destroyed.
        v->children().clear();
        return out;
    }
    case OCI_CDT_CURSOR:
        return new kxWValue(CursorText(m_resultset, col));
    default:
        return new kxWValue(FromOci(OCI_GetString(m_resultset, col)));
    }
}

kxWValue* kxQuery::readObjValue(OCI_Object* object, const queryDescribe& d)
{
    const wxString attr = d.m_colName;
    // Points into attr, so attr has to stay alive until the last call that uses the name.
    const wchar_t* name = attr.wc_str();
    // A nested object is not tested here: it gets a value of its own in any case, with null
    // children when it is NULL, so its attributes keep their places.
    if (d.m_type != OCI_CDT_OBJECT && OCI_ObjectIsNull(object, name))
        return new kxWValue();
    switch (d.m_type) {
    case OCI_CDT_NUMERIC:
        return new kxWValue(ColumnNumber(d, OCI_ObjectGetString(object, name),
                                         OCI_ObjectGetDouble(object, name)));
    case OCI_CDT_DATETIME:
        return new kxWValue(DateValue(OCI_ObjectGetDate(object, name), false));
    case OCI_CDT_LOB:
        return new kxWValue(ReadLob(OCI_ObjectGetLob(object, name), d.m_subType));
    case OCI_CDT_FILE:
        if (d.m_subType == OCI_CFILE)
            return nullptr;
        return ReadFileValue(OCI_ObjectGetFile(object, name), false);
    case OCI_CDT_OBJECT: {
        // The value's text is the attribute's name; the content is in the children.
        kxWValue* v = new kxWValue(attr);
        OCI_Object* inner = OCI_ObjectGetObject(object, name);
        AddAttributeValues(*this, *v, inner, d.m_children);
        return v;
    }
    default:
        // Timestamps and other types without a case come as OCILIB's text here, without the exact
        // form that readValue1 gives a timestamp column.
        return new kxWValue(FromOci(OCI_ObjectGetString(object, name)));
    }
}

// The counterpart of readObjValue for one element of a collection, reading through the element
// handle instead of by name. It returns a new value, or nullptr for a CFILE or a nested
// collection, which readValue1 replaces with a null value.
kxWValue* kxQuery::readElemValue(OCI_Elem* element, const queryDescribe& d)
{
    if (d.m_type != OCI_CDT_OBJECT && OCI_ElemIsNull(element))
        return new kxWValue();
    switch (d.m_type) {
    case OCI_CDT_NUMERIC:
        return new kxWValue(
            ColumnNumber(d, OCI_ElemGetString(element), OCI_ElemGetDouble(element)));
    case OCI_CDT_DATETIME:
        return new kxWValue(DateValue(OCI_ElemGetDate(element), false));
    case OCI_CDT_LOB:
        return new kxWValue(ReadLob(OCI_ElemGetLob(element), d.m_subType));
    case OCI_CDT_FILE:
        if (d.m_subType == OCI_CFILE)
            return nullptr;
        return ReadFileValue(OCI_ElemGetFile(element), false);
    case OCI_CDT_OBJECT: {
        kxWValue* v = new kxWValue(d.m_colName);
        // Object elements go through the same AddAttributeValues as columns, so their attributes
        // become children in the described order.
        OCI_Object* obj = OCI_ElemGetObject(element);
        AddAttributeValues(*this, *v, obj, d.m_children);
        return v;
    }
    case OCI_CDT_COLLECTION:
        return nullptr;
    default:
        return new kxWValue(FromOci(OCI_ElemGetString(element)));
    }
}
