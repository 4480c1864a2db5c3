// Rows, cells, column descriptions and type descriptions.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ocilib/api_internal.h"
#include "ocilib/interval_text.h"
#include "ocilib/text.h"

using ocilib::ArgError;
using ocilib::ClearError;
using ocilib::SetError;

// Turns fetched rows into the values callers ask for. OCI_FetchNext moves through batches of rows,
// and each getter checks its column with At, takes the raw cell from the current batch and
// converts it through a Cell function. Converted values live in one CellCache per column, which
// owns whatever pointer the getter returns. A cache is stamped with the row count, so moving to a
// new row costs nothing until a cell is read again. The later functions describe columns and
// types, built from the driver's descriptions and owned by the result set, type or connection they
// came from.
void CellCache::Reset()
{
    // Text and date holders are kept for the next row: they are the common case.
    text_valid = false;
    date_valid = false;
    timestamp_valid = false;
    // These holders have no valid flag: their getters take a non-null pointer as proof that the
    // value belongs to this row. They must therefore be dropped here, which also ends the life of
    // pointers handed out for the earlier row.
    lob.reset();
    lng.reset();
    file.reset();
    object.reset();
    coll.reset();
    ref.reset();
    cursor.reset();
}

namespace ocilib {

namespace {

// Returns the double for a number's text. Up to 15 characters of plain digits are summed in an
// integer, which stays below 10^15 and so converts to double exactly; everything else goes to
// ParseDouble.
double ParseNumber(std::string_view text)
{
    // Plain integers are the common case and need no library call.
    if (!text.empty() && text.size() < 16) {
        size_t i = text[0] == '-' ? 1 : 0;
        long long v = 0;
        // A lone "-" has no digits after the sign, so it starts out false and falls through to
        // ParseDouble instead of being read as zero.
        bool digits = i < text.size();
        for (size_t k = i; k < text.size() && digits; ++k) {
            if (text[k] < '0' || text[k] > '9')
                digits = false;
            else
                v = v * 10 + (text[k] - '0');
        }
        if (digits)
            return static_cast<double>(i ? -v : v);
    }
    return ParseDouble(text);
}

// Declared ahead because ItemText and ConstructorText call each other for nested values.
std::wstring ConstructorText(OCI_Connection* con, const ColumnDesc& desc, const Value& v);

// Renders one attribute or element inside a constructor. Nested structured values recurse, numbers
// stay bare, and all other described types are quoted. Without a description the text is passed
// through unquoted.
std::wstring ItemText(OCI_Connection* con, const ColumnDesc* desc, const Value& item)
{
    if (item.null)
        return L"NULL";
    if (!desc)
        return Widen(item.text);
    if (desc->type == OCI_CDT_OBJECT || desc->type == OCI_CDT_COLLECTION || desc->type == OCI_CDT_REF)
        return ConstructorText(con, *desc, item);
    // A private cache is needed because CellText returns a pointer into it; the text is copied
    // into a string before the cache goes out of scope. Using the outer cell's cache would
    // overwrite the text being built.
    CellCache cache;
    const wchar_t* t = CellText(con, *desc, false, item.text, &item, cache);
    std::wstring s = t ? t : L"";
    if (desc->type == OCI_CDT_NUMERIC)
        return s;
    std::wstring quoted = L"'";
    for (wchar_t c : s) {
        // A quote inside the text is doubled, so O'Brien comes out as 'O''Brien'.
        if (c == L'\'')
            quoted += L'\'';
        quoted += c;
    }
    return quoted + L"'";
}

// Objects and collections as Oracle writes them: TYPE_NAME(1, 'x', NULL).
std::wstring ConstructorText(OCI_Connection* con, const ColumnDesc& desc, const Value& v)
{
    std::wstring out = Widen(desc.typeinfo ? desc.typeinfo->name : desc.sql_type) + L"(";
    for (size_t k = 0; k < v.items.size(); ++k) {
        const ColumnDesc* sub = nullptr;
        // A collection has one element description, shared by all its items, while an object's
        // attributes are matched by position. Items beyond the described attributes get no
        // description and are written as plain text.
        if (desc.typeinfo && !desc.typeinfo->columns.empty())
            sub = desc.type == OCI_CDT_COLLECTION ? &desc.typeinfo->columns[0]
                  : k < desc.typeinfo->columns.size() ? &desc.typeinfo->columns[k]
                                                      : nullptr;
        if (k)
            out += L", ";
        out += ItemText(con, sub, v.items[k]);
    }
    return out + L")";
}

}  // namespace

// Converts a cell to display text once and keeps it in the cache. The returned pointer belongs to
// the cache and holds until that text is replaced. Null yields nullptr, which keeps it distinct
// from an empty string. The structured argument matters only for objects, collections and refs.
const wchar_t* CellText(OCI_Connection* con, const ColumnDesc& desc, bool null, std::string_view text,
                        const Value* structured, CellCache& cache)
{
    if (null)
        return nullptr;
    if (cache.text_valid)
        return cache.text.c_str();
    switch (desc.type) {
    case OCI_CDT_NUMERIC:
        WidenInto(NumberText(text), cache.text);
        break;
    case OCI_CDT_DATETIME: {
        DateTime dt;
        if (ParseIso(text, dt)) {
            // The shared pointer is held in a local so the format strings outlive the Format call
            // even if the session's formats are replaced meanwhile. Without a connection or a
            // session format the default is used.
            auto formats = con ? con->CurrentFormats() : nullptr;
            cache.text = Format(dt, formats && !formats->date.empty() ? std::wstring_view(formats->date)
                                                                      : std::wstring_view(kDefaultDateFormat));
        } else {
            WidenInto(text, cache.text);
        }
        break;
    }
    case OCI_CDT_TIMESTAMP: {
        DateTime dt;
        if (ParseIso(text, dt)) {
            // A scale from 1 to 9 sets the number of fractional digits and anything else means 6:
            // scale 3 gives three digits, scale 0 gives six.
            int digits = desc.scale > 0 && desc.scale <= 9 ? desc.scale : 6;
            auto formats = con ? con->CurrentFormats() : nullptr;
            cache.text = Format(dt, formats && !formats->timestamp.empty()
                                        ? std::wstring_view(formats->timestamp)
                                        : std::wstring_view(kDefaultTimestampFormat),
                                digits);
            // A TIMESTAMP WITH LOCAL TIME ZONE is shown at the session's
            // zone, in NLS_TIMESTAMP_FORMAT: it names no zone.
            if (dt.has_tz && desc.subtype != OCI_TIMESTAMP_LTZ)
                cache.text += Format(dt, L" TZR");
        } else {
            WidenInto(text, cache.text);
        }
        break;
    }
    case OCI_CDT_INTERVAL:
        // Out-of-range descriptions fall back to 6 fractional digits and 2 leading digits. Zero
        // fractional digits is accepted here, unlike for timestamps: scale 0 with precision 1 is
        // passed on as 0 and 2.
        WidenInto(OracleIntervalText(text, desc.subtype == OCI_INTERVAL_YM,
                                     desc.scale >= 0 && desc.scale <= 9 ? desc.scale : 6,
                                     desc.precision >= 2 && desc.precision <= 9 ? desc.precision : 2),
                  cache.text);
        break;
    case OCI_CDT_OBJECT:
    case OCI_CDT_COLLECTION:
    case OCI_CDT_REF:
        if (structured) {
            cache.text = ConstructorText(con, desc, *structured);
            break;
        }
        WidenInto(text, cache.text);
        break;
    default:
        // Binary content has no character meaning, so it is shown as hex digits instead of being
        // widened as text.
        if (IsRawKind(desc.type, desc.subtype))
            cache.text = HexText(text);
        else
            WidenInto(text, cache.text);
        break;
    }
    cache.text_valid = true;
    return cache.text.c_str();
}

// Converts a cell to int by way of double: fractions are cut toward zero and values outside the
// range are clamped. For example 2.9 gives 2, -2.9 gives -2 and 3000000000 gives 2147483647.
int CellInt(const ColumnDesc&, bool null, std::string_view text)
{
    if (null)
        return 0;
    double d = ParseNumber(text);
    // NaN must be caught before the range tests: both comparisons would be false for it, and
    // casting it to int is undefined.
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(d);
}

double CellDouble(const ColumnDesc&, bool null, std::string_view text)
{
    return null ? 0.0 : ParseNumber(text);
}

// Returns the cell as a date held by the cache. Timestamps are accepted too, but lose their
// fraction and zone; other types, and text that ParseIso rejects, raise ORA-00932 and give
// nullptr.
OCI_Date* CellDate(OCI_Connection*, const ColumnDesc& desc, bool null, std::string_view text, CellCache& cache)
{
    if (null)
        return nullptr;
    if (cache.date_valid)
        return cache.date.get();
    DateTime dt;
    if ((desc.type != OCI_CDT_DATETIME && desc.type != OCI_CDT_TIMESTAMP) || !ParseIso(text, dt)) {
        SetError(932, "inconsistent datatypes: expected DATE got " + desc.sql_type, nullptr);
        return nullptr;
    }
    dt.nanos = 0;
    dt.has_tz = false;
    dt.tz_minutes = 0;
    // The holder survives CellCache::Reset, so the same OCI_Date is reused from row to row. A
    // caller that keeps the pointer will see it change when the column is read as a date on a
    // later row.
    if (!cache.date)
        cache.date = std::make_unique<OCI_Date>();
    cache.date->dt = dt;
    cache.date->library_owned = true;
    cache.date_valid = true;
    return cache.date.get();
}

// Works like CellDate but keeps the fraction and zone. The holder is reused across rows in the
// same way, so its contents are valid for the current row only.
OCI_Timestamp* CellTimestamp(OCI_Connection*, const ColumnDesc& desc, bool null, std::string_view text,
                             CellCache& cache)
{
    if (null)
        return nullptr;
    if (cache.timestamp_valid)
        return cache.timestamp.get();
    DateTime dt;
    if ((desc.type != OCI_CDT_DATETIME && desc.type != OCI_CDT_TIMESTAMP) || !ParseIso(text, dt)) {
        SetError(932, "inconsistent datatypes: expected TIMESTAMP got " + desc.sql_type, nullptr);
        return nullptr;
    }
    if (!cache.timestamp)
        cache.timestamp = std::make_unique<OCI_Timestamp>();
    cache.timestamp_valid = true;
    cache.timestamp->dt = dt;
    // The subtype means a timestamp kind only on a timestamp column; a DATE column, or a timestamp
    // without a subtype, is reported as a plain OCI_TIMESTAMP.
    cache.timestamp->type = desc.type == OCI_CDT_TIMESTAMP && desc.subtype ? desc.subtype : OCI_TIMESTAMP;
    cache.timestamp->library_owned = true;
    return cache.timestamp.get();
}

// Wraps the cell's content in a LOB object owned by the cache. Raw kinds keep their bytes
// untouched, while the rest is widened into characters. Any column type is accepted, so a text
// cell can be read as a CLOB.
OCI_Lob* CellLob(const ColumnDesc& desc, bool null, std::string_view text, CellCache& cache)
{
    if (null)
        return nullptr;
    if (cache.lob)
        return cache.lob.get();
    cache.lob = std::make_unique<OCI_Lob>();
    cache.lob->library_owned = true;
    if (IsRawKind(desc.type, desc.subtype)) {
        cache.lob->type = OCI_BLOB;
        cache.lob->bytes.assign(text.data(), text.size());
    } else {
        cache.lob->type = desc.type == OCI_CDT_LOB && desc.subtype ? desc.subtype : OCI_CLOB;
        WidenInto(text, cache.lob->chars);
    }
    return cache.lob.get();
}

OCI_File* CellFile(OCI_Connection* con, const ColumnDesc& desc, bool null, std::string_view text,
                   CellCache& cache)
{
    if (null)
        return nullptr;
    if (cache.file)
        return cache.file.get();
    // The file is built in a local and moved into the cache when complete, because a non-null
    // cache.file tells later calls that the value is ready.
    auto f = std::make_unique<OCI_File>();
    f->con = con;
    f->type = desc.subtype ? desc.subtype : OCI_BFILE;
    // A file locator travels as "(directory,name)".
    std::string s(text);
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        // Splitting at the first comma lets the name contain commas. For "(D,a)" the size is 5 and
        // the comma sits at 2, so the directory is one character from 1 and the name one character
        // from 3.
        size_t comma = s.find(',');
        if (comma != std::string::npos) {
            f->directory = Widen(s.substr(1, comma - 1));
            f->name = Widen(s.substr(comma + 1, s.size() - comma - 2));
        }
    } else {
        f->name = Widen(s);
    }
    // Double quotes around either part are removed after the split; a quote on one side only is
    // left alone.
    for (auto* part : {&f->directory, &f->name})
        if (part->size() >= 2 && part->front() == L'"' && part->back() == L'"')
            *part = part->substr(1, part->size() - 2);
    cache.file = std::move(f);
    return cache.file.get();
}

OCI_Object* CellObject(OCI_Connection* con, const ColumnDesc& desc, const Value& v, CellCache& cache)
{
    // A null value of an object type still gets an OCI_Object, with the null recorded in its
    // value; for the other types null gives nullptr. OCI_GetObject filters null cells itself
    // before coming here.
    if (v.null && desc.type != OCI_CDT_OBJECT)
        return nullptr;
    if (cache.object)
        return cache.object.get();
    cache.object = std::make_unique<OCI_Object>();
    cache.object->con = con;
    // An empty description stands in when the column has none, so desc is never null and the line
    // sizing attrs can read its columns.
    cache.object->desc = desc.typeinfo ? desc.typeinfo : std::make_shared<TypeDesc>();
    cache.object->value = v;
    // One slot per described attribute is made up front, so the slots line up with desc->columns
    // by index.
    cache.object->attrs.resize(cache.object->desc->columns.size());
    return cache.object.get();
}

// Wraps a collection value for the cache. Unlike CellObject it returns nullptr for every null,
// whatever the type.
OCI_Coll* CellColl(OCI_Connection* con, const ColumnDesc& desc, const Value& v, CellCache& cache)
{
    if (v.null)
        return nullptr;
    if (cache.coll)
        return cache.coll.get();
    cache.coll = std::make_unique<OCI_Coll>();
    cache.coll->con = con;
    cache.coll->desc = desc.typeinfo ? desc.typeinfo : std::make_shared<TypeDesc>();
    cache.coll->value = v;
    return cache.coll.get();
}

std::unique_ptr<OCI_Column> MakeColumn(const ColumnDesc& d)
{
    auto col = std::make_unique<OCI_Column>();
    col->desc = d;
    col->name = Widen(d.name);
    col->sql_type = Widen(d.sql_type);
    return col;
}

// Builds the public view of a type, one OCI_Column per attribute or element. MakeColumn leaves
// nested types unbuilt; OCI_ColumnGetTypeInfo adds them on demand, so building a type does not
// walk through everything it refers to. The description must not be null.
std::unique_ptr<OCI_TypeInfo> MakeTypeInfo(const std::shared_ptr<TypeDesc>& desc)
{
    auto ti = std::make_unique<OCI_TypeInfo>();
    ti->desc = desc;
    ti->name = Widen(desc->name);
    for (const auto& c : desc->columns)
        ti->columns.push_back(MakeColumn(c));
    return ti;
}

// Binds a row source to a statement. The first batch may be null, in which case the first
// OCI_FetchNext asks for it; a batch passed in is served from its first row. The statement pointer
// is kept, so the statement must outlive the result set.
std::unique_ptr<OCI_Resultset> MakeResultset(OCI_Statement* stmt, std::unique_ptr<Rows> rows,
                                             std::unique_ptr<RowBatch> first)
{
    auto rs = std::make_unique<OCI_Resultset>();
    rs->stmt = stmt;
    for (const auto& c : rows->Columns())
        rs->columns.push_back(MakeColumn(c));
    // One cache per column, so Cache can use the same index as the columns.
    rs->cells.resize(rs->columns.size());
    rs->rows = std::move(rows);
    rs->batch = std::move(first);
    rs->next = 0;
    return rs;
}

}  // namespace ocilib

using ocilib::ColumnDesc;

namespace {

// The column `index` (from 1) of the current row, or null after an argument error.
const ColumnDesc* At(OCI_Resultset* rs, unsigned index)
{
    if (!rs || index < 1 || index > rs->columns.size()) {
        ArgError("column index");
        return nullptr;
    }
    // This test also protects the batch: OCI_FetchNext may have released it, and on_row is true
    // only while batch and pos point at a real row.
    if (!rs->on_row) {
        SetError(1002, "fetch out of sequence", rs->stmt);
        return nullptr;
    }
    return &rs->columns[index - 1]->desc;
}

// Returns the column's cache, emptied first if it was last used on another row. Comparing its
// stamp with the row count means that columns nobody reads are never touched. The index must
// already have passed At.
CellCache& Cache(OCI_Resultset* rs, unsigned index)
{
    CellCache& c = rs->cells[index - 1];
    if (c.stamp != rs->count) {
        c.Reset();
        c.stamp = rs->count;
    }
    return c;
}

bool Null(OCI_Resultset* rs, unsigned index) { return rs->batch->IsNull(rs->pos, index - 1); }

std::string_view Text(OCI_Resultset* rs, unsigned index) { return rs->batch->Text(rs->pos, index - 1); }

}  // namespace

// Steps to the next row, loading another batch when the current one is used up. False means either
// the end or a failure; at the end the last error is cleared, so OCI_GetLastError tells the two
// apart.
bool OCI_FetchNext(OCI_Resultset* rs)
{
    if (!rs)
        return ArgError("result set");
    // Cleared before anything can fail, so after the end or an error the getters report a fetch
    // out of sequence instead of reading a released batch.
    rs->on_row = false;
    if (rs->at_end) {
        ClearError();
        return false;
    }
    if (!rs->batch || rs->next >= rs->batch->Rows()) {
        OCI_Statement* stmt = rs->stmt;
        std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
        rs->batch.reset();  // the old rows go before the new ones come
        ocilib::DbError err;
        auto batch = rs->rows->Next(stmt->fetch_size, err);
        if (!batch) {
            SetError(err, stmt);
            return false;
        }
        if (batch->Rows() == 0) {
            // Remembered so that further calls return at once without asking the row source again.
            rs->at_end = true;
            ClearError();
            return false;
        }
        rs->batch = std::move(batch);
        rs->next = 0;
    }
    rs->pos = rs->next++;
    rs->on_row = true;
    // The count is both the number of rows fetched so far and the stamp that Cache compares, so
    // raising it makes every column's cached values stale.
    ++rs->count;
    ClearError();
    return true;
}

unsigned int OCI_GetColumnCount(OCI_Resultset* rs) { return rs ? static_cast<unsigned>(rs->columns.size()) : 0; }

OCI_Column* OCI_GetColumn(OCI_Resultset* rs, unsigned int index)
{
    if (!rs || index < 1 || index > rs->columns.size()) {
        ArgError("column index");
        return nullptr;
    }
    return rs->columns[index - 1].get();
}

// Also answers true when the index is bad or no row is current; those cases set an error as well.
bool OCI_IsNull(OCI_Resultset* rs, unsigned int index)
{
    return At(rs, index) ? Null(rs, index) : true;
}

int OCI_GetInt(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    return d ? ocilib::CellInt(*d, Null(rs, index), Text(rs, index)) : 0;
}

double OCI_GetDouble(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    return d ? ocilib::CellDouble(*d, Null(rs, index), Text(rs, index)) : 0.0;
}

const wchar_t* OCI_GetString(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    if (!d || Null(rs, index))
        return nullptr;
    CellCache& cache = Cache(rs, index);
    // Checked here as well as in CellText so that a repeated read of an object or collection does
    // not decode its structure again.
    if (cache.text_valid)
        return cache.text.c_str();
    if (d->type == OCI_CDT_OBJECT || d->type == OCI_CDT_COLLECTION || d->type == OCI_CDT_REF) {
        ocilib::Value v = rs->batch->Structured(rs->pos, index - 1);
        return ocilib::CellText(rs->stmt->con, *d, false, Text(rs, index), &v, cache);
    }
    return ocilib::CellText(rs->stmt->con, *d, false, Text(rs, index), nullptr, cache);
}

OCI_Date* OCI_GetDate(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    return d ? ocilib::CellDate(rs->stmt->con, *d, Null(rs, index), Text(rs, index), Cache(rs, index)) : nullptr;
}

OCI_Timestamp* OCI_GetTimestamp(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    return d ? ocilib::CellTimestamp(rs->stmt->con, *d, Null(rs, index), Text(rs, index), Cache(rs, index))
             : nullptr;
}

// Copies at most len bytes and returns the number copied: a 10-byte value with len 4 fills 4 bytes
// and returns 4. Nothing signals that the value was longer, and zero covers null, an empty value
// and errors alike.
unsigned int OCI_GetRaw(OCI_Resultset* rs, unsigned int index, void* buffer, unsigned int len)
{
    const ColumnDesc* d = At(rs, index);
    if (!d || Null(rs, index) || !buffer)
        return 0;
    std::string_view bytes = Text(rs, index);
    unsigned n = static_cast<unsigned>(bytes.size() < len ? bytes.size() : len);
    std::memcpy(buffer, bytes.data(), n);
    return n;
}

OCI_Lob* OCI_GetLob(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    return d ? ocilib::CellLob(*d, Null(rs, index), Text(rs, index), Cache(rs, index)) : nullptr;
}

// Returns the cell as a LONG, cut to the statement's long_max bytes; zero means no limit. Binary
// values are cut exactly there, text at a character boundary.
OCI_Long* OCI_GetLong(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    if (!d || Null(rs, index))
        return nullptr;
    CellCache& cache = Cache(rs, index);
    if (cache.lng)
        return cache.lng.get();
    auto lg = std::make_unique<OCI_Long>();
    lg->library_owned = true;
    lg->type = d->type == OCI_CDT_LONG && d->subtype == OCI_BLONG ? OCI_BLONG : OCI_CLONG;
    std::string_view text = Text(rs, index);
    size_t max = rs->stmt->long_max;
    if (max && text.size() > max) {
        size_t cut = max;
        // Never cut a character in two.
        while (lg->type == OCI_CLONG && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.substr(0, cut);
    }
    if (lg->type == OCI_BLONG)
        lg->bytes.assign(text.data(), text.size());
    else
        ocilib::WidenInto(text, lg->chars);
    cache.lng = std::move(lg);
    return cache.lng.get();
}

OCI_File* OCI_GetFile(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    return d ? ocilib::CellFile(rs->stmt->con, *d, Null(rs, index), Text(rs, index), Cache(rs, index)) : nullptr;
}

OCI_Object* OCI_GetObject(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    if (!d || Null(rs, index))
        return nullptr;
    CellCache& cache = Cache(rs, index);
    if (cache.object)
        return cache.object.get();
    return ocilib::CellObject(rs->stmt->con, *d, rs->batch->Structured(rs->pos, index - 1), cache);
}

// Opens the nested cursor of a cell as a statement with its own result set. The statement belongs
// to the cell's cache and not to the connection's list, so it ends when the cell is reset for
// another row and OCI_StatementFree refuses it.
OCI_Statement* OCI_GetStatement(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    if (!d || Null(rs, index))
        return nullptr;
    if (d->type != OCI_CDT_CURSOR) {
        ArgError("column type");
        return nullptr;
    }
    CellCache& cache = Cache(rs, index);
    if (cache.cursor)
        return cache.cursor.get();
    OCI_Connection* con = rs->stmt->con;
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    // The cell holds the name of a cursor the query opened on the server.
    auto st = std::make_unique<OCI_Statement>();
    st->con = con;
    ocilib::DbError err;
    auto rows = con->session->OpenCursor(std::string(Text(rs, index)), st->fetch_size, err);
    if (!rows) {
        ocilib::SetError(err, rs->stmt);
        return nullptr;
    }
    // The result set keeps the raw statement pointer; moving the unique_ptr into the cache
    // afterwards does not change that address.
    st->rs = ocilib::MakeResultset(st.get(), std::move(rows), nullptr);
    cache.cursor = std::move(st);
    return cache.cursor.get();
}

OCI_Coll* OCI_GetColl(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    if (!d || Null(rs, index))
        return nullptr;
    CellCache& cache = Cache(rs, index);
    if (cache.coll)
        return cache.coll.get();
    return ocilib::CellColl(rs->stmt->con, *d, rs->batch->Structured(rs->pos, index - 1), cache);
}

// Builds the ref once per row, with the referenced value stored in an object embedded in it. That
// object is set up the way CellObject does it, including the empty description when the column has
// no type.
OCI_Ref* OCI_GetRef(OCI_Resultset* rs, unsigned int index)
{
    const ColumnDesc* d = At(rs, index);
    if (!d || Null(rs, index))
        return nullptr;
    CellCache& cache = Cache(rs, index);
    if (!cache.ref) {
        cache.ref = std::make_unique<OCI_Ref>();
        cache.ref->object.con = rs->stmt->con;
        cache.ref->object.desc = d->typeinfo ? d->typeinfo : std::make_shared<ocilib::TypeDesc>();
        cache.ref->object.value = rs->batch->Structured(rs->pos, index - 1);
        cache.ref->object.attrs.resize(cache.ref->object.desc->columns.size());
    }
    return cache.ref.get();
}

// ---------------------------------------------------------------------------
// Column descriptions

const wchar_t* OCI_ColumnGetName(OCI_Column* col) { return col ? col->name.c_str() : nullptr; }
unsigned int OCI_ColumnGetType(OCI_Column* col) { return col ? col->desc.type : 0; }
unsigned int OCI_ColumnGetSubType(OCI_Column* col) { return col ? col->desc.subtype : 0; }
unsigned int OCI_ColumnGetSize(OCI_Column* col) { return col ? col->desc.size : 0; }
int OCI_ColumnGetPrecision(OCI_Column* col) { return col ? col->desc.precision : 0; }
int OCI_ColumnGetScale(OCI_Column* col) { return col ? col->desc.scale : 0; }
// For timestamps the description's scale holds the fractional digits; other types report 0 here,
// even numbers with a scale.
int OCI_ColumnGetFractionalPrecision(OCI_Column* col)
{
    return col && col->desc.type == OCI_CDT_TIMESTAMP ? col->desc.scale : 0;
}
bool OCI_ColumnGetNullable(OCI_Column* col) { return col ? col->desc.nullable : true; }
const wchar_t* OCI_ColumnGetSQLType(OCI_Column* col) { return col ? col->sql_type.c_str() : nullptr; }

OCI_TypeInfo* OCI_ColumnGetTypeInfo(OCI_Column* col)
{
    if (!col || !col->desc.typeinfo)
        return nullptr;
    // Built on first request and then owned by the column, so repeated calls return the same
    // pointer.
    if (!col->typeinfo)
        col->typeinfo = ocilib::MakeTypeInfo(col->desc.typeinfo);
    return col->typeinfo.get();
}

// Looks up a type by name and kind, asking the server only the first time. The connection owns the
// result, so it stays valid until OCI_ConnectionFree. A failed lookup is not remembered and the
// next call asks again.
OCI_TypeInfo* OCI_TypeInfoGet(OCI_Connection* con, const wchar_t* name, unsigned int type)
{
    if (!con || !name) {
        ArgError("type name");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(con->mu);
    // The kind is part of the key, so one name can be cached once per kind. The name is used as
    // given: "emp" and "EMP" make separate entries.
    std::string key = ocilib::Narrow(name) + "#" + std::to_string(type);
    auto it = con->typeinfos.find(key);
    if (it != con->typeinfos.end())
        return it->second.get();
    ocilib::DbError err;
    auto desc = con->session->DescribeType(ocilib::Narrow(name), type, err);
    if (!desc) {
        SetError(err, nullptr);
        return nullptr;
    }
    auto ti = ocilib::MakeTypeInfo(desc);
    OCI_TypeInfo* result = ti.get();
    con->typeinfos[key] = std::move(ti);
    return result;
}

unsigned int OCI_TypeInfoGetType(OCI_TypeInfo* ti) { return ti ? ti->desc->kind : 0; }
const wchar_t* OCI_TypeInfoGetName(OCI_TypeInfo* ti) { return ti ? ti->name.c_str() : nullptr; }
unsigned int OCI_TypeInfoGetColumnCount(OCI_TypeInfo* ti) { return ti ? static_cast<unsigned>(ti->columns.size()) : 0; }

OCI_Column* OCI_TypeInfoGetColumn(OCI_TypeInfo* ti, unsigned int index)
{
    if (!ti || index < 1 || index > ti->columns.size()) {
        ArgError("column index");
        return nullptr;
    }
    return ti->columns[index - 1].get();
}
