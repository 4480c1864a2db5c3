/*
 * Holds one database value as a kind plus the payload that goes with it, and turns it into
 * numbers, dates and text. Plain numbers sit in a union, text and exact number digits in m_text,
 * the whole text of a moment in m_exact, bytes in m_buffer. Copying goes through CopyPayload;
 * Release empties a value before assignment refills it and when it is destroyed. The free
 * functions build the number and date texts.
 */
#include "db/value.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/date_text.h"

const char HexString[17] = "0123456789ABCDEF";

namespace {
const size_t kInitialBinaryCapacity = 1024;
}

wxString DecimalDisplayText(const wxString& plain)
{
    const size_t kWidest = 64;
    if (plain.length() <= kWidest)
        return plain;
    wxString text = plain;
    const bool negative = text.StartsWith(wxS("-"));
    if (negative || text.StartsWith(wxS("+")))
        text.erase(0, 1);
    const size_t point = text.find('.');
    wxString digits = text;
    // The exponent starts as the count of digits before the point, then loses the leading zeros
    // and one more for the mantissa's own digit. A 1 with 125 zeros gives 126 - 0 - 1 = 125, so
    // "1E+125"; "0." with 69 zeros and "12" gives 1 - 70 - 1 = -70, so "1.2E-70".
    long exponent = static_cast<long>(point == wxString::npos ? text.length() : point);
    if (point != wxString::npos)
        digits.erase(point, 1);
    // Text with anything but digits left, such as an exponent, goes back untouched with its sign.
    for (wxUniChar c : digits)
        if (c < '0' || c > '9')
            return plain;
    const size_t first = digits.find_first_not_of('0');
    if (first == wxString::npos)
        return wxS("0");
    digits.erase(0, first);
    exponent -= static_cast<long>(first) + 1;
    while (digits.length() > 1 && digits.Last() == '0')
        digits.RemoveLast();
    wxString out = negative ? wxS("-") : wxS("");
    out += digits[0];
    if (digits.length() > 1)
        out += wxS(".") + digits.Mid(1);
    out += wxString::Format(wxS("E%c%ld"), exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out;
}

wxString BinaryFloatText(double value, bool single)
{
    if (std::isnan(value))
        return wxS("Nan");
    if (std::isinf(value))
        return value < 0 ? wxS("-Inf") : wxS("Inf");
    char buf[64];
    // The fewest significant digits that read back to the same binary value:
    // 17 always do for a double, 9 for a float.
    for (int digits = 1; digits <= (single ? 9 : 17); ++digits) {
        if (single) {
            // The comparison is made between floats: 0.1f widened to double is not 0.1, yet one
            // digit already reads back to the same float.
            const float f = static_cast<float>(value);
            std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
            if (std::strtof(buf, nullptr) == f)
                break;
        } else {
            std::snprintf(buf, sizeof buf, "%.*g", digits, value);
            if (std::strtod(buf, nullptr) == value)
                break;
        }
    }
    return wxString::FromAscii(buf);
}

wxString ExactDateModel()
{
    return wxS("YYYY-MM-DD HH24:MI:SS");
}

wxString ExactTimestampModel(int digits, bool zone)
{
    wxString model = ExactDateModel();
    // More than 9 digits are cut to 9, and 0 leaves the fraction out: 3 with a zone gives
    // "YYYY-MM-DD HH24:MI:SS.FF3 TZH:TZM".
    if (digits > 0)
        model += wxString::Format(wxS(".FF%d"), std::min(digits, 9));
    if (zone)
        model += wxS(" TZH:TZM");
    return model;
}

wxString ExactDateText(int year, int month, int day, int hour, int minute, int second)
{
    // The day is checked against 31 only, so a caller must check the month's length itself, as
    // TypedDate does.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return wxString();
    return wxString::Format(wxS("%04d-%02d-%02d %02d:%02d:%02d"), year, month, day, hour, minute,
                            second);
}

kxWValue::kxWValue() = default;

kxWValue::kxWValue(int value) : m_kind(WV_INT)
{
    m_value.i = value;
}

kxWValue::kxWValue(long value) : m_kind(WV_LONG)
{
    m_value.l = value;
}

kxWValue::kxWValue(double value) : m_kind(WV_DOUBLE)
{
    m_value.d = value;
}

kxWValue::kxWValue(double value, const wxString& digits) : m_kind(WV_DOUBLE), m_text(digits)
{
    m_value.d = value;
}

kxWValue::kxWValue(const wxString& text) : m_kind(WV_STRING), m_text(text) {}

kxWValue::kxWValue(const wchar_t* text) : m_kind(WV_STRING)
{
    if (text)
        m_text = text;
}

kxWValue::kxWValue(const char* utf8) : m_kind(WV_STRING)
{
    if (utf8)
        m_text = wxString::FromUTF8(utf8);
}

kxWValue kxWValue::Moment(const wxString& shown, const wxString& exact)
{
    kxWValue v(shown);
    // Empty shown text makes the value null, and a null value must not carry an exact moment.
    if (!shown.empty())
        v.m_exact = exact;
    return v;
}

kxWValue::kxWValue(const kxWValue& other)
{
    CopyPayload(other);
}

kxWValue& kxWValue::operator=(const kxWValue& other)
{
    // Releasing first would wipe the source when a value is assigned to itself.
    if (this != &other) {
        Release();
        CopyPayload(other);
    }
    return *this;
}

kxWValue::~kxWValue()
{
    Release();
}

// Expects a new or released target: m_buffer is replaced only when the source has one, so an old
// buffer would survive. Children and the handles Release frees stay behind, because a second owner
// would free them twice.
void kxWValue::CopyPayload(const kxWValue& other)
{
    m_kind = other.m_kind;
    m_value = other.m_value;
    m_text = other.m_text;
    m_exact = other.m_exact;
    // wxMemoryBuffer copies share the bytes by reference count.
    if (other.m_buffer)
        m_buffer.reset(new wxMemoryBuffer(*other.m_buffer));
}

// Pointers are cleared as they are freed, so a second call does no harm and the value can be
// refilled.
void kxWValue::Release()
{
    if (m_date) {
        OCI_DateFree(m_date);
        m_date = nullptr;
    }
    if (m_timestamp) {
        OCI_TimestampFree(m_timestamp);
        m_timestamp = nullptr;
    }
    // Each child's destructor releases its own children and handles in turn.
    for (kxWValue* child : m_children)
        delete child;
    m_children.clear();
    if (m_lob) {
        OCI_LobFree(m_lob);
        m_lob = nullptr;
    }
    // The LONG buffer is written and freed by the statement that made it.
    m_long = nullptr;
    m_text.clear();
    m_exact.clear();
    m_buffer.reset();
    m_kind = WV_NULL;
}

kxWValue kxWValue::createBinary(const wxMemoryBuffer& buffer)
{
    kxWValue v;
    v.m_kind = WV_BINARY;
    v.m_buffer.reset(new wxMemoryBuffer(buffer));
    return v;
}

// The caller owns the returned value, or hands it to a parent with AddChild. Null data or size 0
// gives an empty binary value, which isNull does not count as null.
kxWValue* kxWValue::createBinary(const char* data, unsigned long size)
{
    kxWValue* v = new kxWValue;
    v->m_kind = WV_BINARY;
    v->m_buffer.reset(new wxMemoryBuffer(kInitialBinaryCapacity));
    if (data && size)
        v->m_buffer->AppendData(data, size);
    return v;
}

bool kxWValue::isNull() const
{
    // Empty text counts as null, as it does in Oracle.
    return m_kind == WV_NULL || (m_kind == WV_STRING && m_text.empty());
}

// Null, binary and CLOB values read as 0, so a caller that must tell null from zero asks isNull
// first.
int kxWValue::toInt() const
{
    switch (m_kind) {
    case WV_INT:
        return m_value.i;
    case WV_LONG:
        return static_cast<int>(m_value.l);
    case WV_DOUBLE:
        return static_cast<int>(m_value.d);
    case WV_STRING:
        // Parsing stops at the first character that is not part of a whole number: "12.7" gives
        // 12, "abc" gives 0.
        return static_cast<int>(std::wcstol(m_text.wc_str(), nullptr, 10));
    default:
        return 0;
    }
}

long kxWValue::toLong() const
{
    switch (m_kind) {
    case WV_INT:
        return m_value.i;
    case WV_LONG:
        return m_value.l;
    case WV_DOUBLE:
        return static_cast<long>(m_value.d);
    case WV_STRING:
        // Text beyond the range of long is clamped to its nearest limit.
        return std::wcstol(m_text.wc_str(), nullptr, 10);
    default:
        return 0;
    }
}

double kxWValue::toDouble() const
{
    switch (m_kind) {
    case WV_INT:
        return m_value.i;
    case WV_LONG:
        return static_cast<double>(m_value.l);
    case WV_DOUBLE:
        return m_value.d;
    case WV_STRING:
        return std::wcstod(m_text.wc_str(), nullptr);
    case WV_BINARY:
    case WV_CLOB:
        // NaN keeps these kinds apart from null, which gives 0; it equals nothing, itself
        // included, so test it with isnan.
        return std::numeric_limits<double>::quiet_NaN();
    default:
        return 0;
    }
}

wxDateTime kxWValue::toDate() const
{
    // Other kinds and empty text give an invalid date, which callers can test with IsValid.
    if (m_kind != WV_STRING || m_text.empty())
        return wxDateTime();
    // The preferences publish their formats for every thread; this is the
    // same parse as the preferences' own, safe on worker threads.
    return ParseDateText(m_text, DisplayDateTextFormat());
}

wxMemoryBuffer& kxWValue::kxByteArray()
{
    // Lets a caller append bytes to a fresh value. Empty text does not qualify although isNull is
    // true for it: its kind is WV_STRING, so it throws below.
    if (m_kind == WV_NULL) {
        m_kind = WV_BINARY;
        m_buffer.reset(new wxMemoryBuffer(kInitialBinaryCapacity));
    }
    // What is thrown is a wide string pointer, so a handler for std::exception does not catch it.
    if (m_kind != WV_BINARY || !m_buffer)
        throw L"Tried to convert non binary value to binary";
    return *m_buffer;
}

kxWValue::operator wxString() const
{
    switch (m_kind) {
    case WV_INT:
        return wxString::Format(wxS("%d"), m_value.i);
    case WV_LONG:
        return wxString::Format(wxS("%ld"), m_value.l);
    case WV_DOUBLE: {
        // The exact digits win over the double, which may have lost some of them.
        if (!m_text.empty())
            return m_text;
        if (m_value.d == static_cast<double>(FLT_MIN))
            return wxString();
        char buf[64];
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not
        // 0.30000000000000004.
        std::snprintf(buf, sizeof buf, "%.15g", m_value.d);
        return wxString::FromAscii(buf);
    }
    case WV_STRING:
        return m_text;
    case WV_BINARY: {
        if (!m_buffer)
            return wxString();
        const unsigned char* p = static_cast<const unsigned char*>(m_buffer->GetData());
        const size_t n = m_buffer->GetDataLen();
        std::string hex;
        hex.reserve(n * 2);
        for (size_t i = 0; i < n; ++i) {
            // The high half comes first, so byte 0x3F becomes "3F"; unsigned bytes keep both
            // indexes within 0 to 15.
            hex += HexString[p[i] >> 4];
            hex += HexString[p[i] & 0x0F];
        }
        return wxString::FromAscii(hex.c_str());
    }
    case WV_CLOB:
        return wxS("<CLOB>");
    default:
        return wxString();
    }
}
