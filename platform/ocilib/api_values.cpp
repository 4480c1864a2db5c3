// Dates, timestamps, LOBs, LONGs, files, objects and collections.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "ocilib/api_internal.h"
#include "ocilib/text.h"

using ocilib::ArgError;
using ocilib::ClearError;
using ocilib::kDefaultDateFormat;
using ocilib::kDefaultTimestampFormat;
using ocilib::SetError;

namespace {

// Null and empty formats both select the fallback. The result only views the characters it was
// given, so they must stay alive until parsing or formatting is done.
std::wstring_view FormatOr(const wchar_t* fmt, const wchar_t* fallback)
{
    return fmt && *fmt ? std::wstring_view(fmt) : std::wstring_view(fallback);
}

// Shared parser for dates and timestamps. The text is parsed into a local value and copied to the
// target only on success, so a bad string leaves the target as it was. The parser's own code and
// message become the reported error.
bool FromText(ocilib::DateTime& target, const wchar_t* str, std::wstring_view fmt)
{
    if (!str)
        return ArgError("text");
    ocilib::DateTime dt;
    std::string error;
    int code = 0;
    if (!ocilib::ParseFormatted(str, fmt, dt, error, &code)) {
        SetError(ocilib::DbError{code, error, 0}, nullptr);
        return false;
    }
    target = dt;
    return true;
}

// Shared exit for formatted text. The size counts characters including the terminator: a text of
// 10 characters needs size 11, and with size 10 the test 10 + 1 > 10 fails the call with error
// 1877. Nothing is truncated, and the buffer is left unwritten on failure.
bool CopyOut(const std::wstring& text, int size, wchar_t* str)
{
    // Sizes below 1 must be refused before the cast below, since a negative int turned into size_t
    // would become huge and pass the length test.
    if (!str || size < 1)
        return ArgError("buffer");
    if (text.size() + 1 > static_cast<size_t>(size)) {
        SetError(1877, "string is too long for internal buffer", nullptr);
        return false;
    }
    std::wmemcpy(str, text.data(), text.size());
    str[text.size()] = L'\0';
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dates and timestamps

OCI_Date* OCI_DateCreate(OCI_Connection*) { return new OCI_Date; }

bool OCI_DateFree(OCI_Date* date)
{
    // Handles marked as library-owned are refused, because their owner still refers to them and
    // deleting one here would leave a dangling pointer.
    if (!date || date->library_owned)
        return ArgError("date");
    delete date;
    return true;
}

bool OCI_DateFromText(OCI_Date* date, const wchar_t* str, const wchar_t* fmt)
{
    if (!date)
        return ArgError("date");
    // Work happens on a copy, so the handle changes only after parsing has succeeded and the parts
    // below have been stripped.
    ocilib::DateTime dt = date->dt;
    if (!FromText(dt, str, FormatOr(fmt, kDefaultDateFormat)))
        return false;
    // A date carries neither fractional seconds nor a time zone, even if the caller's format
    // supplied them, so whatever the parser stored is dropped.
    dt.nanos = 0;
    dt.has_tz = false;
    dt.tz_minutes = 0;
    date->dt = dt;
    return true;
}

bool OCI_DateToText(OCI_Date* date, const wchar_t* fmt, int size, wchar_t* str)
{
    if (!date)
        return ArgError("date");
    return CopyOut(ocilib::Format(date->dt, FormatOr(fmt, kDefaultDateFormat)), size, str);
}

namespace {

// Hands out the parts of a date-time; any pointer may be null.
void SplitDateTime(const ocilib::DateTime& d, int* year, int* month, int* day, int* hour, int* min,
                   int* sec)
{
    if (year)
        *year = d.year;
    if (month)
        *month = d.month;
    if (day)
        *day = d.day;
    if (hour)
        *hour = d.hour;
    if (min)
        *min = d.minute;
    if (sec)
        *sec = d.second;
}

}  // namespace

bool OCI_DateGetDateTime(OCI_Date* date, int* year, int* month, int* day, int* hour, int* min, int* sec)
{
    if (!date)
        return ArgError("date");
    SplitDateTime(date->dt, year, month, day, hour, min, sec);
    return true;
}

bool OCI_DateSetDateTime(OCI_Date* date, int year, int month, int day, int hour, int min, int sec)
{
    if (!date)
        return ArgError("date");
    // Starting from a fresh value resets every part not set here, such as the fraction and the
    // zone. The handle is assigned only after validation, so rejected input leaves the old date in
    // place.
    ocilib::DateTime dt;
    dt.year = year;
    dt.month = month;
    dt.day = day;
    dt.hour = hour;
    dt.minute = min;
    dt.second = sec;
    // Year 0 is refused by a test of its own, in addition to the general validity check.
    if (!ocilib::IsValid(dt) || year == 0) {
        SetError(1858, "a non-numeric character was found where a numeric was expected", nullptr);
        return false;
    }
    date->dt = dt;
    return true;
}

OCI_Timestamp* OCI_TimestampCreate(OCI_Connection*, unsigned int type)
{
    // The test accepts the whole numeric range between the two constants, so a new type constant
    // has to fall inside it to be creatable.
    if (type < OCI_TIMESTAMP || type > OCI_TIMESTAMP_LTZ) {
        ArgError("timestamp type");
        return nullptr;
    }
    auto* t = new OCI_Timestamp;
    t->type = type;
    return t;
}

bool OCI_TimestampFree(OCI_Timestamp* tmsp)
{
    if (!tmsp || tmsp->library_owned)
        return ArgError("timestamp");
    delete tmsp;
    return true;
}

bool OCI_TimestampFromText(OCI_Timestamp* tmsp, const wchar_t* str, const wchar_t* fmt)
{
    if (!tmsp)
        return ArgError("timestamp");
    // Unlike the date version, this parses straight into the handle's value and keeps any fraction
    // and time zone; FromText leaves that value alone on failure.
    return FromText(tmsp->dt, str, FormatOr(fmt, kDefaultTimestampFormat));
}

bool OCI_TimestampToText(OCI_Timestamp* tmsp, const wchar_t* fmt, int size, wchar_t* str, int precision)
{
    if (!tmsp)
        return ArgError("timestamp");
    return CopyOut(ocilib::Format(tmsp->dt, FormatOr(fmt, kDefaultTimestampFormat), precision), size, str);
}

unsigned int OCI_TimestampGetType(OCI_Timestamp* tmsp)
{
    if (!tmsp) {
        ArgError("timestamp");
        return 0;
    }
    return tmsp->type;
}

bool OCI_TimestampGetDateTime(OCI_Timestamp* tmsp, int* year, int* month, int* day, int* hour, int* min,
                              int* sec, int* fsec)
{
    if (!tmsp)
        return ArgError("timestamp");
    SplitDateTime(tmsp->dt, year, month, day, hour, min, sec);
    // The fraction is handed out in nanoseconds and, like the other parts, is skipped when its
    // pointer is null.
    if (fsec)
        *fsec = tmsp->dt.nanos;
    return true;
}

// ---------------------------------------------------------------------------
// LOBs

OCI_Lob* OCI_LobCreate(OCI_Connection*, unsigned int type)
{
    if (type < OCI_BLOB || type > OCI_NCLOB) {
        ArgError("LOB type");
        return nullptr;
    }
    auto* lob = new OCI_Lob;
    lob->type = type;
    return lob;
}

bool OCI_LobFree(OCI_Lob* lob)
{
    if (!lob || lob->library_owned)
        return ArgError("LOB");
    delete lob;
    return true;
}

// Writes at the current offset, overwriting what is there and growing the LOB when the data runs
// past the end. The length counts bytes for a BLOB and wide characters for the other types.
unsigned int OCI_LobWrite(OCI_Lob* lob, void* buffer, unsigned int len)
{
    if (!lob || (!buffer && len)) {
        ArgError("LOB");
        return 0;
    }
    if (lob->type == OCI_BLOB) {
        // Only the part that overlaps existing data is replaced. With size 10, offset 8 and len 5,
        // min(5, 2) = 2 bytes give way to 5, so size and offset both end at 13. The offset must
        // not exceed the size, or the subtraction would wrap; seeking, reading and writing all
        // keep to that.
        lob->bytes.replace(lob->offset, std::min<size_t>(len, lob->bytes.size() - lob->offset),
                           static_cast<const char*>(buffer), len);
    } else {
        lob->chars.replace(lob->offset, std::min<size_t>(len, lob->chars.size() - lob->offset),
                           static_cast<const wchar_t*>(buffer), len);
    }
    lob->offset += len;
    return len;
}

// Copies from the current offset and advances it by the amount actually read, in bytes for a BLOB
// and wide characters otherwise. A short count means the end was reached, and 0 is returned once
// there is nothing left.
unsigned int OCI_LobRead(OCI_Lob* lob, void* buffer, unsigned int len)
{
    if (!lob || (!buffer && len)) {
        ArgError("LOB");
        return 0;
    }
    size_t size = lob->type == OCI_BLOB ? lob->bytes.size() : lob->chars.size();
    // The offset is compared before subtracting, because the unsigned difference would wrap if it
    // lay past the end. With size 10, offset 8 and len 5, this gives 2.
    size_t n = lob->offset < size ? std::min<size_t>(len, size - lob->offset) : 0;
    if (lob->type == OCI_BLOB)
        std::memcpy(buffer, lob->bytes.data() + lob->offset, n);
    else
        std::wmemcpy(static_cast<wchar_t*>(buffer), lob->chars.data() + lob->offset, n);
    lob->offset += n;
    return static_cast<unsigned int>(n);
}

// Both counts are in-out: they carry the requested amount in and the amount read out. Either may
// be null, and if neither holds a nonzero request, nothing is read.
bool OCI_LobRead2(OCI_Lob* lob, void* buffer, unsigned int* char_count, unsigned int* byte_count)
{
    if (!lob || !buffer)
        return ArgError("LOB");
    unsigned want;
    // The count in the LOB's native unit wins and the other is the fallback. For character LOBs a
    // byte count is rounded down to whole characters: with a 4-byte wchar_t, 10 bytes request 2
    // characters, and 8 bytes are reported back.
    if (lob->type == OCI_BLOB)
        want = byte_count && *byte_count ? *byte_count : (char_count ? *char_count : 0);
    else
        want = char_count && *char_count ? *char_count
                                         : (byte_count ? *byte_count / static_cast<unsigned>(sizeof(wchar_t)) : 0);
    unsigned n = OCI_LobRead(lob, buffer, want);
    if (char_count)
        *char_count = n;
    if (byte_count)
        *byte_count = lob->type == OCI_BLOB ? n : n * static_cast<unsigned>(sizeof(wchar_t));
    // Reading nothing returns false with the error cleared, which lets a read loop tell the end of
    // the data from a failure.
    if (n == 0) {
        ClearError();
        return false;
    }
    return true;
}

big_uint OCI_LobGetLength(OCI_Lob* lob)
{
    if (!lob)
        return 0;
    return lob->type == OCI_BLOB ? lob->bytes.size() : lob->chars.size();
}

// Moves the offset in the LOB's native unit. Modes other than current and end are treated as
// absolute positions. A refused seek leaves the offset unchanged.
bool OCI_LobSeek(OCI_Lob* lob, big_uint offset, unsigned int mode)
{
    if (!lob)
        return ArgError("LOB");
    big_uint size = OCI_LobGetLength(lob);
    // From the end, the offset counts backwards: size 10 and offset 3 give 7. An offset larger
    // than the size yields size + 1, a value chosen to fail the check below instead of wrapping
    // around.
    big_uint target = mode == OCI_SEEK_CUR ? lob->offset + offset
                      : mode == OCI_SEEK_END ? (offset <= size ? size - offset : size + 1)
                                             : offset;
    // A target equal to the size is allowed, since that is the position for appending.
    if (target > size) {
        SetError(22925, "operation would exceed maximum size allowed for a LOB value", nullptr);
        return false;
    }
    lob->offset = static_cast<size_t>(target);
    return true;
}

// ---------------------------------------------------------------------------
// LONG

OCI_Long* OCI_LongCreate(OCI_Statement* stmt, unsigned int type)
{
    // A LONG must belong to a statement whose record flag is not set, and only the two LONG types
    // are accepted.
    if (!stmt || stmt->record || (type != OCI_CLONG && type != OCI_BLONG)) {
        ArgError("LONG");
        return nullptr;
    }
    auto* lg = new OCI_Long;
    lg->type = type;
    lg->stmt = stmt;
    // The statement's list is changed under the connection lock. It holds plain pointers, which is
    // why OCI_LongFree has to take the entry out again.
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    stmt->longs.push_back(lg);
    return lg;
}

namespace {

// A statement waiting for this LONG runs once the LONG is complete.
bool MaybeRunWaiting(OCI_Long* lg, bool force)
{
    OCI_Statement* stmt = lg->stmt;
    // True means that nothing failed, which includes the case where there was nothing to run.
    if (!stmt || !stmt->waiting_for_long)
        return true;
    // Unless forced, the statement keeps waiting until the bound size is reached: with a bound
    // size of 100, a LONG of size 60 returns here and one of size 100 goes on to run it.
    if (!force && lg->Size() < lg->bound_size)
        return true;
    std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
    return ocilib::FinishPending(stmt);
}

}  // namespace

bool OCI_LongFree(OCI_Long* lg)
{
    if (!lg || lg->library_owned)
        return ArgError("LONG");
    // A statement still waiting is run now with whatever has been written, before the LONG is
    // unlinked, because its data must still exist at that point. If the run fails, the handle is
    // freed all the same and only the result reports it.
    bool ok = MaybeRunWaiting(lg, true);
    if (OCI_Statement* stmt = lg->stmt) {
        std::lock_guard<std::recursive_mutex> lock(stmt->con->mu);
        stmt->longs.erase(std::remove(stmt->longs.begin(), stmt->longs.end(), lg), stmt->longs.end());
        // Binds that point at this LONG are reset, otherwise they would refer to deleted memory.
        for (auto& b : stmt->binds)
            if (b->kind == BindKind::Long && b->data == lg)
                b->data = nullptr;
    }
    delete lg;
    return ok;
}

// Successive calls append pieces. The piece that reaches the bound size also triggers the waiting
// statement, so a return of 0 can mean that the statement failed and not that the data was
// refused.
unsigned int OCI_LongWrite(OCI_Long* lg, void* buffer, unsigned int len)
{
    if (!lg || (!buffer && len)) {
        ArgError("LONG");
        return 0;
    }
    if (lg->type == OCI_BLONG)
        lg->bytes.append(static_cast<const char*>(buffer), len);
    else
        lg->chars.append(static_cast<const wchar_t*>(buffer), len);
    if (!MaybeRunWaiting(lg, false))
        return 0;
    return len;
}

unsigned int OCI_LongGetType(OCI_Long* lg) { return lg ? lg->type : 0; }

unsigned int OCI_LongGetSize(OCI_Long* lg) { return lg ? static_cast<unsigned int>(lg->Size()) : 0; }

// The pointer leads into the LONG's own storage, so a later write may move it and freeing the LONG
// ends it.
void* OCI_LongGetBuffer(OCI_Long* lg)
{
    if (!lg)
        return nullptr;
    if (lg->type == OCI_BLONG)
        return lg->bytes.data();
    return lg->chars.data();
}

// ---------------------------------------------------------------------------
// Files

bool OCI_FileOpen(OCI_File* file, unsigned int)
{
    if (!file || !file->con)
        return ArgError("file");
    // The session is used under the connection lock. The whole file is fetched into a local string
    // first, so a failed read leaves the handle's earlier content and state alone.
    std::lock_guard<std::recursive_mutex> lock(file->con->mu);
    ocilib::DbError err;
    std::string content;
    if (!file->con->session->ReadFile(ocilib::Narrow(file->directory), ocilib::Narrow(file->name), content, err)) {
        SetError(err, nullptr);
        return false;
    }
    file->content = std::move(content);
    file->opened = true;
    // Reopening starts reading from the beginning again.
    file->offset = 0;
    return true;
}

// The size is known only while the file is open, because it is taken from the content loaded by
// OCI_FileOpen; otherwise it is 0.
big_uint OCI_FileGetSize(OCI_File* file) { return file && file->opened ? file->content.size() : 0; }

unsigned int OCI_FileRead(OCI_File* file, void* buffer, unsigned int len)
{
    if (!file || !buffer || !file->opened) {
        ArgError("file");
        return 0;
    }
    // Reads are served from memory. Near the end the count is cut to what remains, and at the end
    // it is 0.
    size_t n = file->offset < file->content.size() ? std::min<size_t>(len, file->content.size() - file->offset) : 0;
    std::memcpy(buffer, file->content.data() + file->offset, n);
    file->offset += n;
    return static_cast<unsigned int>(n);
}

const wchar_t* OCI_FileGetName(OCI_File* file) { return file ? file->name.c_str() : nullptr; }

bool OCI_FileClose(OCI_File* file)
{
    if (!file)
        return ArgError("file");
    file->opened = false;
    file->content.clear();
    // Clearing a string usually keeps its capacity, so the memory of a large file is asked back
    // explicitly. Directory and name stay, so the handle can be opened again.
    file->content.shrink_to_fit();
    return true;
}

// ---------------------------------------------------------------------------
// Objects

namespace {

// The attribute `name` of `obj`: its description, value and cache.
bool Attr(OCI_Object* obj, const wchar_t* name, const ocilib::ColumnDesc*& desc, const ocilib::Value*& value,
          CellCache*& cache)
{
    if (!obj || !name)
        return ArgError("object");
    std::string n = ocilib::Narrow(name);
    const auto& cols = obj->desc->columns;
    for (size_t k = 0; k < cols.size(); ++k) {
        // Names match without regard to case. The lengths must be compared first, because
        // std::equal reads as many characters from the column name as the requested name has. The
        // casts are needed since toupper is undefined for negative char values.
        if (cols[k].name.size() == n.size() &&
            std::equal(n.begin(), n.end(), cols[k].name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            })) {
            static const ocilib::Value kNull;
            desc = &cols[k];
            // An object may hold fewer values than its type has columns; the missing ones share
            // one static default value, so the returned pointer stays valid after the call.
            value = k < obj->value.items.size() ? &obj->value.items[k] : &kNull;
            // The cache list grows to its full length in one go. Growing it attribute by attribute
            // could move slots that earlier lookups already use.
            if (obj->attrs.size() < cols.size())
                obj->attrs.resize(cols.size());
            cache = &obj->attrs[k];
            return true;
        }
    }
    SetError(22309, "attribute with name \"" + n + "\" not found", nullptr);
    return false;
}

}  // namespace

// Declares desc, value and cache in the calling function and returns the fallback from it when the
// lookup fails. It relies on parameters named obj and attr, and brings its own final semicolon.
#define OCI_ATTR_OR(fallback)                  \
    const ocilib::ColumnDesc* desc = nullptr;  \
    const ocilib::Value* value = nullptr;      \
    CellCache* cache = nullptr;                \
    if (!Attr(obj, attr, desc, value, cache))  \
        return fallback;

bool OCI_ObjectIsNull(OCI_Object* obj, const wchar_t* attr)
{
    // An attribute that cannot be found counts as null, with the error set by the lookup.
    OCI_ATTR_OR(true)
    return value->null;
}

int OCI_ObjectGetInt(OCI_Object* obj, const wchar_t* attr)
{
    OCI_ATTR_OR(0)
    return ocilib::CellInt(*desc, value->null, value->text);
}

double OCI_ObjectGetDouble(OCI_Object* obj, const wchar_t* attr)
{
    OCI_ATTR_OR(0.0)
    return ocilib::CellDouble(*desc, value->null, value->text);
}

const wchar_t* OCI_ObjectGetString(OCI_Object* obj, const wchar_t* attr)
{
    // Each attribute has its own cache slot, so converting one does not disturb the result held
    // for another.
    OCI_ATTR_OR(nullptr)
    return ocilib::CellText(obj->con, *desc, value->null, value->text, value, *cache);
}

OCI_Date* OCI_ObjectGetDate(OCI_Object* obj, const wchar_t* attr)
{
    OCI_ATTR_OR(nullptr)
    return ocilib::CellDate(obj->con, *desc, value->null, value->text, *cache);
}

OCI_Lob* OCI_ObjectGetLob(OCI_Object* obj, const wchar_t* attr)
{
    OCI_ATTR_OR(nullptr)
    return ocilib::CellLob(*desc, value->null, value->text, *cache);
}

OCI_File* OCI_ObjectGetFile(OCI_Object* obj, const wchar_t* attr)
{
    OCI_ATTR_OR(nullptr)
    return ocilib::CellFile(obj->con, *desc, value->null, value->text, *cache);
}

OCI_Object* OCI_ObjectGetObject(OCI_Object* obj, const wchar_t* attr)
{
    OCI_ATTR_OR(nullptr)
    return ocilib::CellObject(obj->con, *desc, *value, *cache);
}

// The object is a member of the reference, so the pointer lasts only as long as the reference and
// must not be deleted on its own.
OCI_Object* OCI_RefGetObject(OCI_Ref* ref) { return ref ? &ref->object : nullptr; }

// ---------------------------------------------------------------------------
// Collections

OCI_Iter* OCI_IterCreate(OCI_Coll* coll)
{
    if (!coll) {
        ArgError("collection");
        return nullptr;
    }
    auto* it = new OCI_Iter;
    // The iterator only points at the collection, which must therefore outlive it.
    it->coll = coll;
    return it;
}

// Steps through the items and fills the one element embedded in the iterator, so each call
// overwrites the element returned before. With 3 items, calls return items 0, 1 and 2, and the
// fourth returns null.
OCI_Elem* OCI_IterGetNext(OCI_Iter* iter)
{
    if (!iter) {
        ArgError("iterator");
        return nullptr;
    }
    OCI_Coll* coll = iter->coll;
    // The end is reported as null with the error cleared, unlike a null iterator, which sets one.
    if (iter->next >= coll->value.items.size()) {
        ClearError();
        return nullptr;
    }
    static const ocilib::ColumnDesc kText;
    iter->elem.con = coll->con;
    // The first column describes the items; a collection type without columns falls back to a
    // default description, so desc is never null for the getters.
    iter->elem.desc = coll->desc->columns.empty() ? &kText : &coll->desc->columns[0];
    iter->elem.value = &coll->value.items[iter->next++];
    // The cache still holds conversions of the previous item and must be emptied, or they could be
    // taken for this one's.
    iter->elem.cache.Reset();
    return &iter->elem;
}

bool OCI_IterFree(OCI_Iter* iter)
{
    if (!iter)
        return ArgError("iterator");
    delete iter;
    return true;
}

// Nothing is released here; the result only tells whether a collection was passed.
bool OCI_CollFree(OCI_Coll* coll) { return coll != nullptr; }

unsigned int OCI_CollGetSize(OCI_Coll* coll) { return coll ? static_cast<unsigned int>(coll->value.items.size()) : 0; }

// A null element counts as a null value, which protects the read behind it.
bool OCI_ElemIsNull(OCI_Elem* elem) { return !elem || elem->value->null; }

// The element getters return zero or null for a null element without setting an error themselves.
int OCI_ElemGetInt(OCI_Elem* elem)
{
    return elem ? ocilib::CellInt(*elem->desc, elem->value->null, elem->value->text) : 0;
}

double OCI_ElemGetDouble(OCI_Elem* elem)
{
    return elem ? ocilib::CellDouble(*elem->desc, elem->value->null, elem->value->text) : 0.0;
}

// The conversion uses the element's single cache, which the next OCI_IterGetNext resets, so copy
// the text before moving on.
const wchar_t* OCI_ElemGetString(OCI_Elem* elem)
{
    return elem ? ocilib::CellText(elem->con, *elem->desc, elem->value->null, elem->value->text, elem->value,
                                   elem->cache)
                : nullptr;
}

OCI_Date* OCI_ElemGetDate(OCI_Elem* elem)
{
    return elem ? ocilib::CellDate(elem->con, *elem->desc, elem->value->null, elem->value->text, elem->cache)
                : nullptr;
}

OCI_Lob* OCI_ElemGetLob(OCI_Elem* elem)
{
    return elem ? ocilib::CellLob(*elem->desc, elem->value->null, elem->value->text, elem->cache) : nullptr;
}

OCI_File* OCI_ElemGetFile(OCI_Elem* elem)
{
    return elem ? ocilib::CellFile(elem->con, *elem->desc, elem->value->null, elem->value->text, elem->cache)
                : nullptr;
}

OCI_Object* OCI_ElemGetObject(OCI_Elem* elem)
{
    return elem ? ocilib::CellObject(elem->con, *elem->desc, *elem->value, elem->cache) : nullptr;
}
