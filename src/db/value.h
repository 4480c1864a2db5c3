#pragma once
// One database value as the data layer passes it around: bound to a typed
// placeholder, read from a row, shown in a grid cell.
#include <wx/buffer.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <memory>
#include <vector>

#include "ocilib/ocilib.h"

enum WValueKind {
    WV_INT = 0,
    WV_DOUBLE = 1,
    WV_LONG = 2,
    WV_STRING = 3,
    WV_BINARY = 4,
    WV_NULL = 5,
    WV_CLOB = 6,
};

// Upper-case hexadecimal digits for the text of binary values.
extern const char HexString[17];

// The text of a NUMBER from the plain decimal digits the client gives (as
// "-0.000123" or "98765432109876543210.123456"): as it is, unless it runs
// past 64 characters (1E+125), when it becomes a mantissa with every
// significant digit and an exponent, as the database writes such numbers.
wxString DecimalDisplayText(const wxString& plain);

// The shortest decimal text that reads back to the same BINARY_DOUBLE (or,
// with `single`, BINARY_FLOAT: the value as a float), as the database's own
// client writes special values: "Nan", "Inf", "-Inf".
wxString BinaryFloatText(double value, bool single);

// The Oracle models of the fixed, whole text of a DATE and of a TIMESTAMP
// (with `digits` fractional digits, 0 to 9, and its zone when `zone`).
wxString ExactDateModel();
wxString ExactTimestampModel(int digits, bool zone);
// The whole text of a DATE in ExactDateModel; empty for parts out of range.
wxString ExactDateText(int year, int month, int day, int hour, int minute, int second);

class kxWValue {
public:
    kxWValue();
    kxWValue(int value);
    kxWValue(long value);
    kxWValue(double value);
    // A NUMBER as the database holds it: `digits` is its exact decimal text
    // (up to 38 significant digits), shown, copied and written back as it
    // is; `value` is the nearest double, for arithmetic only.
    kxWValue(double value, const wxString& digits);
    kxWValue(const wxString& text);
    kxWValue(const wchar_t* text);
    kxWValue(const char* utf8);
    // A DATE or TIMESTAMP: `shown` is its text in the user's formats, which
    // may hide parts of it (the century, seconds); `exact` is the whole value
    // in the fixed form statements read it in (ExactDateModel,
    // ExactTimestampModel), or empty where the value has no such form.
    static kxWValue Moment(const wxString& shown, const wxString& exact);
    // Same kind and payload; the binary buffer is shared, children and
    // client-library handles are not copied.
    kxWValue(const kxWValue& other);
    kxWValue& operator=(const kxWValue& other);
    ~kxWValue();

    static kxWValue createBinary(const wxMemoryBuffer& buffer);
    static kxWValue* createBinary(const char* data, unsigned long size);

    WValueKind kind() const { return m_kind; }
    bool isInt() const { return m_kind == WV_INT; }
    bool isDouble() const { return m_kind == WV_DOUBLE; }
    bool isLong() const { return m_kind == WV_LONG; }
    bool isString() const { return m_kind == WV_STRING; }
    bool isBinary() const { return m_kind == WV_BINARY; }
    bool isNull() const;
    // A double that carries the exact decimal text it was read as.
    bool hasDigits() const { return m_kind == WV_DOUBLE && !m_text.empty(); }
    // The whole DATE or TIMESTAMP behind the shown text; empty for other
    // values and for text typed without one.
    const wxString& exactMoment() const { return m_exact; }

    int toInt() const;
    long toLong() const;
    double toDouble() const;
    wxDateTime toDate() const;

    // The byte buffer of a binary value; a null value first becomes an empty
    // binary value. Any other kind throws the wide text
    // "Tried to convert non binary value to binary".
    wxMemoryBuffer& kxByteArray();

    operator wxString() const;

    // Owned child values: object attributes, collection elements, the name
    // of a file value.
    const std::vector<kxWValue*>& children() const { return m_children; }
    std::vector<kxWValue*>& children() { return m_children; }
    void AddChild(kxWValue* child) { m_children.push_back(child); }

    // Storage the statement layer binds numbers to, and the handles it makes
    // for the value while binding (freed with the value, never copied).
    int* intStorage() { return &m_value.i; }
    // A bind may write the double: the digits it was read as no longer hold.
    double* doubleStorage()
    {
        m_text.clear();
        return &m_value.d;
    }
    long* longStorage() { return &m_value.l; }
    OCI_Lob* m_lob = nullptr;
    OCI_Long* m_long = nullptr;
    OCI_Date* m_date = nullptr;
    OCI_Timestamp* m_timestamp = nullptr;

private:
    void Release();
    void CopyPayload(const kxWValue& other);

    WValueKind m_kind = WV_NULL;
    union {
        int i;
        double d;
        long l;
    } m_value{};
    wxString m_text;
    wxString m_exact;
    // Only binary values hold a buffer (a reference on shared bytes).
    std::unique_ptr<wxMemoryBuffer> m_buffer;
    std::vector<kxWValue*> m_children;
};
