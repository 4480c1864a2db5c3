/*
 * Keeps one result row in one of two forms: a single packed byte block, or a list of value
 * objects. The constructor packs the row if every value is plain enough, and otherwise keeps the
 * objects. Peek reads one value from either form, while Values turns a packed row back into
 * objects for good. m_packed tells which form is live. The block holds the value count, then a tag
 * byte and the data of each value, so Pack, Unpack and Skip must agree on the layout.
 */
#include "worksheet/result_row.h"

#include <cstring>
#include <string>

namespace {

// kDigits: a double and the exact decimal text it was read as. kMoment: a
// DATE or TIMESTAMP's shown text and its whole text.
enum Tag : unsigned char { kNull, kInt, kLong, kDouble, kText, kDigits, kMoment };

// Writes 7 bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. Lengths below 128 take one byte.
void PutVarint(std::string& out, size_t n)
{
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7f) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

// Leaves p behind the number: 0xAC 0x02 gives 44 + (2 << 7) = 300. There is no end check, so p
// must stand at a number written by PutVarint.
size_t GetVarint(const unsigned char*& p)
{
    size_t n = 0;
    int shift = 0;
    while (*p & 0x80) {
        n |= static_cast<size_t>(*p++ & 0x7f) << shift;
        shift += 7;
    }
    return n | (static_cast<size_t>(*p++) << shift);
}

template <typename T>
void PutRaw(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T GetRaw(const unsigned char*& p)
{
    T value;
    // Copied bytewise because a value can start at any address in the block, whatever its type's
    // alignment.
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

// Appends a plain value; false for anything a value object must hold
// (binary data, child values, client-library handles, no value at all).
bool Pack(std::string& out, const kxWValue* v)
{
    // These parts have no place in the block and would be lost. After a false result `out` may
    // hold half a row and must be dropped.
    if (!v || !v->children().empty() || v->m_lob || v->m_long || v->m_date || v->m_timestamp)
        return false;
    switch (v->kind()) {
    case WV_NULL:
        out.push_back(kNull);
        return true;
    case WV_INT:
        out.push_back(kInt);
        PutRaw(out, v->toInt());
        return true;
    case WV_LONG:
        out.push_back(kLong);
        PutRaw(out, v->toLong());
        return true;
    case WV_DOUBLE:
        // The tag keeps the kind and says whether a text follows the 8 bytes or so of the double,
        // so the exact digits survive beside the rounded number.
        out.push_back(v->hasDigits() ? kDigits : kDouble);
        PutRaw(out, v->toDouble());
        if (v->hasDigits()) {
            const wxString digits = *v;
            const wxScopedCharBuffer utf8 = digits.utf8_str();
            PutVarint(out, utf8.length());
            out.append(utf8.data(), utf8.length());
        }
        return true;
    case WV_STRING: {
        const wxString text = *v;
        const wxScopedCharBuffer utf8 = text.utf8_str();
        // No bytes from a text that is not empty means that the conversion failed; the object is
        // kept so that the text is not lost.
        if (utf8.length() == 0 && !text.empty())
            return false;
        const bool moment = !v->exactMoment().empty();
        out.push_back(moment ? kMoment : kText);
        // The length counts UTF-8 bytes and not characters: "é" is stored as length 2, then 0xC3
        // 0xA9.
        PutVarint(out, utf8.length());
        out.append(utf8.data(), utf8.length());
        if (moment) {
            const wxScopedCharBuffer exact = v->exactMoment().utf8_str();
            PutVarint(out, exact.length());
            out.append(exact.data(), exact.length());
        }
        return true;
    }
    default:
        return false;
    }
}

wxString GetText(const unsigned char*& p)
{
    const size_t n = GetVarint(p);
    const char* text = reinterpret_cast<const char*>(p);
    p += n;
    return wxString::FromUTF8(text, n);
}

kxWValue Unpack(const unsigned char*& p)
{
    switch (*p++) {
    case kInt:
        return kxWValue(GetRaw<int>(p));
    case kLong:
        return kxWValue(GetRaw<long>(p));
    case kDouble:
        return kxWValue(GetRaw<double>(p));
    case kText: {
        const size_t n = GetVarint(p);
        const char* text = reinterpret_cast<const char*>(p);
        p += n;
        return kxWValue(wxString::FromUTF8(text, n));
    }
    case kDigits: {
        const double value = GetRaw<double>(p);
        const size_t n = GetVarint(p);
        const char* text = reinterpret_cast<const char*>(p);
        p += n;
        return kxWValue(value, wxString::FromUTF8(text, n));
    }
    case kMoment: {
        // Read in a statement of its own, since both calls move p and the order in which function
        // arguments are evaluated is not fixed.
        const wxString shown = GetText(p);
        return kxWValue::Moment(shown, GetText(p));
    }
    // kNull has no data behind its tag and gives an empty value.
    default:
        return kxWValue();
    }
}

// Steps over one value without building it.
void Skip(const unsigned char*& p)
{
    switch (*p++) {
    case kInt:
        p += sizeof(int);
        break;
    case kLong:
        p += sizeof(long);
        break;
    case kDouble:
        p += sizeof(double);
        break;
    case kText:
        // GetVarint moves p past the length before the length is added. This needs the C++17 rule
        // that the right side of += is evaluated first.
        p += GetVarint(p);
        break;
    case kDigits:
        p += sizeof(double);
        p += GetVarint(p);
        break;
    case kMoment:
        p += GetVarint(p);
        p += GetVarint(p);
        break;
    default:
        break;
    }
}

}  // namespace

// Takes ownership of the objects. The first one that cannot be packed ends the attempt, with
// m_packed still null and all objects kept; a row is never stored half in each form.
ResultRow::ResultRow(std::vector<kxWValue*> values) : m_values(std::move(values))
{
    std::string bytes;
    PutVarint(bytes, m_values.size());
    for (const kxWValue* v : m_values)
        if (!Pack(bytes, v))
            return;
    m_packed.reset(new unsigned char[bytes.size()]);
    std::memcpy(m_packed.get(), bytes.data(), bytes.size());
    Release();
}

ResultRow& ResultRow::operator=(ResultRow&& other) noexcept
{
    if (this != &other) {
        // The row's own objects are freed first, as overwriting the list would leak them.
        Release();
        m_packed = std::move(other.m_packed);
        m_values = std::move(other.m_values);
        // Makes sure that the source no longer lists objects that now belong to this row, or both
        // would delete them.
        other.m_values.clear();
    }
    return *this;
}

ResultRow::~ResultRow()
{
    Release();
}

void ResultRow::Release()
{
    for (kxWValue* v : m_values)
        delete v;
    m_values.clear();
    // Gives back the list's buffer too, so a packed row costs little more than its block.
    m_values.shrink_to_fit();
}

size_t ResultRow::size() const
{
    if (!m_packed)
        return m_values.size();
    const unsigned char* p = m_packed.get();
    return GetVarint(p);
}

// The result points either to the row's own object or to `scratch`, so it must not outlive the
// next use of `scratch` or a change of the row. A column past the end gives null. In a packed row
// the cost grows with `col`, as the values before it are stepped over.
const kxWValue* ResultRow::Peek(size_t col, kxWValue& scratch) const
{
    if (!m_packed)
        return col < m_values.size() ? m_values[col] : nullptr;
    const unsigned char* p = m_packed.get();
    const size_t n = GetVarint(p);
    if (col >= n)
        return nullptr;
    for (size_t k = 0; k < col; ++k)
        Skip(p);
    scratch = Unpack(p);
    return &scratch;
}

// The pointers in the list stay the row's property, and Release deletes whatever it finds there.
std::vector<kxWValue*>& ResultRow::Values()
{
    if (m_packed) {
        const unsigned char* p = m_packed.get();
        const size_t n = GetVarint(p);
        m_values.reserve(n);
        for (size_t k = 0; k < n; ++k)
            m_values.push_back(new kxWValue(Unpack(p)));
        // Dropped so that Peek and size turn to the objects and see later changes to them.
        m_packed.reset();
    }
    return m_values;
}
