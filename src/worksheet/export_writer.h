#pragma once
// Writers that turn result rows into HTML, XML, an INSERT script, CSV or TSV
// as the rows arrive, so an export never holds the whole result. They work
// without windows; the output goes to a sink (a file, a string).
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

enum class ExportFormat { Html, Xml, Sql, Csv, Tsv };

struct ExportColumn {
    // Raw: RAW and LONG RAW, whose text is the bytes in hex; Blob likewise.
    // Clob: CLOB and NCLOB. A LOB may be empty without being NULL.
    enum Kind { Text, Number, Date, Timestamp, TimestampTz, Raw, BinaryDouble, BinaryFloat, Clob, Blob };
    wxString label;
    Kind kind = Text;
    // Numbers are right-aligned in the grid and in the HTML table.
    bool rightAligned = false;
    // The Oracle format of a timestamp column's text, with its fractional
    // digits (and zone).
    wxString format;
    // Why the INSERT script leaves the column out (a value no literal can
    // carry); empty when it is written.
    wxString leftOut;
};

struct ExportCell {
    // False for a cell the result holds no value for at all (shown as
    // "[null]"), as opposed to a database NULL, which is an empty text.
    bool hasValue = true;
    wxString text;
    // A DATE or TIMESTAMP whole (kxWValue::exactMoment), as an INSERT writes
    // it back: the text may hide its century and seconds. Empty otherwise.
    wxString exact;
    // A value that is there and holds nothing: an empty LOB, which is no
    // NULL (an empty text is NULL in every other column).
    bool emptyValue = false;
};

// Where the bytes go; UTF-8 without byte-order mark.
class ExportSink {
public:
    virtual ~ExportSink() = default;
    // False once the bytes could not be written.
    virtual bool Write(const char* data, size_t size) = 0;
};

class StringSink : public ExportSink {
public:
    bool Write(const char* data, size_t size) override
    {
        m_bytes.append(data, size);
        return true;
    }
    const std::string& bytes() const { return m_bytes; }
    wxString text() const { return wxString::FromUTF8(m_bytes.data(), m_bytes.size()); }

private:
    std::string m_bytes;
};

struct ExportSettings {
    // Table of the INSERT statements; without one the script stays empty.
    wxString tableName;
    // The user's Oracle date and time formats joined by a blank, for the
    // TO_DATE of date cells in the INSERT script.
    wxString dateTimeFormat = wxS("DD-Mon-RRRR HH24:MI:SS");
};

class ExportWriter {
public:
    static std::unique_ptr<ExportWriter> Create(ExportFormat format, ExportSink& sink,
                                                const ExportSettings& settings = ExportSettings());
    virtual ~ExportWriter() = default;

    void Begin(const std::vector<ExportColumn>& columns);
    void Row(const std::vector<ExportCell>& cells);
    // Writes what is still buffered; false when any write failed.
    bool End();
    long rows() const { return m_rows; }

protected:
    explicit ExportWriter(ExportSink& sink) : m_sink(sink) {}
    virtual void Header() = 0;
    virtual void Line(const std::vector<ExportCell>& cells) = 0;
    virtual void Footer() {}

    std::string m_out;
    std::vector<ExportColumn> m_columns;

private:
    void Flush();

    ExportSink& m_sink;
    bool m_ok = true;
    long m_rows = 0;
};

// The escaping rules of the formats, shared with their tests.
namespace exportText {
void AppendUtf8(std::string& out, const wxString& text);
// & < > " as entities; in XML also a carriage return, which parsers would
// otherwise fold into the line feed after it.
void AppendMarkup(std::string& out, const wxString& text, bool xml);
// An XML element name from a column label: characters a name cannot hold
// become "_", and a name that cannot start as it is gets a leading "_".
wxString XmlName(const wxString& label);
// A label as an SQL identifier: as it is when Oracle would read it back
// unquoted to the same name, else in double quotes.
wxString SqlIdentifier(const wxString& label);
// The value of a cell in an INSERT statement, one that reads back as the
// same value; `format` is the Oracle format of a date or timestamp cell's
// text, for a cell without its whole text.
wxString InsertValue(const ExportCell& cell, ExportColumn::Kind kind, const wxString& format);
}  // namespace exportText
