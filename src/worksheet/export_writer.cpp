#include "worksheet/export_writer.h"

#include "db/connection.h"
#include "db/value.h"
#include "ocilib/text.h"

namespace exportText {

namespace {

void AppendCode(std::string& out, wxUniChar::value_type c)
{
    if (c < 0x80)
        out += static_cast<char>(c);  // most of an export, kept inline
    else
        ocilib::AppendUtf8(out, c);
}

bool IsAsciiLetter(wxUniChar::value_type c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(wxUniChar::value_type c)
{
    return c >= '0' && c <= '9';
}

// A string literal as a script carries it (quotes already doubled). A
// line-mode client reads a script line by line and ends or changes a
// statement at lines of its own, whatever literal they stand in: a blank
// line, "/" or "." alone, a line starting with its command prefix or ending
// with its terminator, a trailing carriage return. No literal of the script
// spans a line: a line break of the value is CHR(10) joined to the pieces
// around it, and the script's own line break comes after the "||", so every
// line of the value still starts a line of the script; a carriage return is
// CHR(13).
wxString LiteralText(const wxString& quoted)
{
    wxString out;
    wxString run;
    bool breakBefore = false;
    auto add = [&](const wxString& part) {
        if (!out.empty())
            out += breakBefore ? wxS(" ||\n") : wxS(" || ");
        out += part;
        breakBefore = false;
    };
    for (wxString::const_iterator it = quoted.begin(); it != quoted.end(); ++it) {
        const wxUniChar c = *it;
        if (c != '\n' && c != '\r') {
            run += c;
            continue;
        }
        if (!run.empty())
            add("'" + run + "'");
        run.clear();
        add(c == '\n' ? wxS("CHR(10)") : wxS("CHR(13)"));
        breakBefore = c == '\n';
    }
    if (!run.empty() || out.empty())
        add("'" + run + "'");
    return out;
}

}  // namespace

void AppendUtf8(std::string& out, const wxString& text)
{
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        AppendCode(out, (*it).GetValue());
}

void AppendMarkup(std::string& out, const wxString& text, bool xml)
{
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar::value_type c = (*it).GetValue();
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r':
            if (xml)
                out += "&#13;";
            else
                out += '\r';
            break;
        default: AppendCode(out, c);
        }
    }
}

wxString XmlName(const wxString& label)
{
    wxString name;
    for (wxString::const_iterator it = label.begin(); it != label.end(); ++it) {
        const wxUniChar::value_type c = (*it).GetValue();
        const bool ok = IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.' || c >= 0xC0;
        name += ok ? wxUniChar(c) : wxUniChar('_');
    }
    const wxUniChar::value_type first = name.empty() ? 0 : name[0].GetValue();
    // Names may not start with a digit, "-" or ".", and those starting
    // with "xml" in any case are reserved.
    if (name.empty() || IsDigit(first) || first == '-' || first == '.' || name.Lower().StartsWith("xml"))
        name.Prepend('_');
    return name;
}

wxString SqlIdentifier(const wxString& label)
{
    bool plain = !label.empty() && label.length() <= 128;
    for (size_t i = 0; plain && i < label.length(); ++i) {
        const wxUniChar::value_type c = label[i].GetValue();
        plain = (c >= 'A' && c <= 'Z') || (i > 0 && (IsDigit(c) || c == '_' || c == '$' || c == '#'));
    }
    if (plain)
        return label;
    wxString quoted = label;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

wxString InsertValue(const ExportCell& cell, ExportColumn::Kind kind, const wxString& format)
{
    if (!cell.hasValue)
        return wxS("NULL");
    if (cell.text.empty()) {
        // Read back as NULL, an empty LOB would hold no locator.
        if (cell.emptyValue && kind == ExportColumn::Clob)
            return wxS("EMPTY_CLOB()");
        if (cell.emptyValue && kind == ExportColumn::Blob)
            return wxS("EMPTY_BLOB()");
        return wxS("NULL");
    }
    wxString text = cell.text;
    text.Replace("'", "''");
    wxString model = format;
    model.Replace("'", "''");
    if (!cell.exact.empty() && (kind == ExportColumn::Date || kind == ExportColumn::Timestamp ||
                                kind == ExportColumn::TimestampTz)) {
        // Four-digit year, seconds and every fractional digit, whatever
        // the user's formats show.
        text = cell.exact;
        model = kind == ExportColumn::Date ? ExactDateModel()
                                           : kxConnection::ExactTimestampModelOf(cell.exact);
    }
    switch (kind) {
    case ExportColumn::Date: return "TO_DATE('" + text + "','" + model + "')";
    case ExportColumn::Timestamp: return "TO_TIMESTAMP('" + text + "','" + model + "')";
    case ExportColumn::TimestampTz: return "TO_TIMESTAMP_TZ('" + text + "','" + model + "')";
    case ExportColumn::Number: return text;
    case ExportColumn::Raw:
    case ExportColumn::Blob: return "HEXTORAW('" + text + "')";
    case ExportColumn::BinaryDouble:
    case ExportColumn::BinaryFloat: {
        // Every digit, as a literal of the column's own binary type (a
        // NUMBER literal holds no 1E+308 and no NaN).
        const wxString type =
            kind == ExportColumn::BinaryDouble ? wxS("BINARY_DOUBLE") : wxS("BINARY_FLOAT");
        if (text.CmpNoCase(wxS("Nan")) == 0)
            return type + "_NAN";
        if (text.CmpNoCase(wxS("Inf")) == 0)
            return type + "_INFINITY";
        if (text.CmpNoCase(wxS("-Inf")) == 0)
            return "-" + type + "_INFINITY";
        return text + (kind == ExportColumn::BinaryDouble ? "d" : "f");
    }
    case ExportColumn::Text:
    case ExportColumn::Clob: break;
    }
    return LiteralText(text);
}

}  // namespace exportText

namespace {

using exportText::AppendMarkup;
using exportText::AppendUtf8;

class HtmlWriter : public ExportWriter {
public:
    explicit HtmlWriter(ExportSink& sink) : ExportWriter(sink) {}

protected:
    void Header() override
    {
        m_out += "<html><body><table bgcolor=black cellspacing=1 cellpadding=3 border=0><tr>\n<tr>";
        for (const ExportColumn& column : m_columns) {
            m_out += "<td nowrap><font color=white><b>";
            AppendMarkup(m_out, column.label, false);
            m_out += "</b></font></td>";
        }
        m_out += "</tr>\n";
    }
    void Line(const std::vector<ExportCell>& cells) override
    {
        m_out += "<tr bgcolor=white>";
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const ExportCell& cell = cells[c];
            if (!cell.hasValue) {
                m_out += "<td><font color=red>NULL</font>";
            } else {
                m_out += m_columns[c].rightAligned ? "<td align=right nowrap>" : "<td nowrap>";
                AppendMarkup(m_out, cell.text, false);
            }
            m_out += "</td>";
        }
        m_out += "</tr>\n";
    }
    void Footer() override { m_out += "</table></body></html>\n"; }
};

class XmlWriter : public ExportWriter {
public:
    explicit XmlWriter(ExportSink& sink) : ExportWriter(sink) {}

protected:
    void Header() override
    {
        m_out += "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<ROWDATA>\n";
        for (const ExportColumn& column : m_columns) {
            std::string name;
            AppendUtf8(name, exportText::XmlName(column.label));
            m_names.push_back(name);
        }
    }
    void Line(const std::vector<ExportCell>& cells) override
    {
        m_out += "<ROW>\n";
        for (size_t c = 0; c < m_names.size(); ++c) {
            m_out += '<';
            m_out += m_names[c];
            m_out += '>';
            AppendMarkup(m_out, cells[c].hasValue ? cells[c].text : wxString(wxS("[null]")), true);
            m_out += "</";
            m_out += m_names[c];
            m_out += ">\n";
        }
        m_out += "</ROW>\n";
    }
    void Footer() override { m_out += "</ROWDATA>\n"; }

private:
    std::vector<std::string> m_names;
};

class SqlWriter : public ExportWriter {
public:
    SqlWriter(ExportSink& sink, const ExportSettings& settings) : ExportWriter(sink), m_settings(settings) {}

protected:
    void Header() override
    {
        m_prefix.clear();
        m_begun = false;
        if (m_settings.tableName.empty() || m_columns.empty())
            return;
        wxString list;
        for (const ExportColumn& column : m_columns) {
            if (!column.leftOut.empty()) {
                // A value written as text it is not would fail or change on
                // the way back: the script says what it leaves out.
                Begin();
                AppendUtf8(m_out, "-- " + column.label + " is left out: " + column.leftOut + "\n");
                continue;
            }
            if (!list.empty())
                list += ", ";
            list += exportText::SqlIdentifier(column.label);
        }
        if (list.empty())
            return;
        AppendUtf8(m_prefix, "INSERT INTO " + m_settings.tableName + "\n(" + list + ")\nVALUES\n(");
    }
    void Line(const std::vector<ExportCell>& cells) override
    {
        if (m_prefix.empty())
            return;
        Begin();
        m_out += m_prefix;
        bool first = true;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const ExportColumn& column = m_columns[c];
            if (!column.leftOut.empty())
                continue;
            if (!first)
                m_out += ", ";
            first = false;
            const wxString& format = column.kind == ExportColumn::Date || column.format.empty()
                                         ? m_settings.dateTimeFormat
                                         : column.format;
            AppendUtf8(m_out, exportText::InsertValue(cells[c], column.kind, format));
        }
        m_out += ")\n/\n";
    }

private:
    // A value holding "&" would make a line-mode client ask for a
    // substitution variable and insert the answer in its place; the
    // worksheet passes the command over. A script with nothing in it stays
    // empty.
    void Begin()
    {
        if (!m_begun)
            m_out += "SET DEFINE OFF\n";
        m_begun = true;
    }

    ExportSettings m_settings;
    std::string m_prefix;
    bool m_begun = false;
};

// Every field is followed by the separator, the last one included. CSV
// always quotes and doubles quotes inside; TSV quotes only the fields that
// a reader would otherwise split or end early.
class DelimitedWriter : public ExportWriter {
public:
    DelimitedWriter(ExportSink& sink, char separator, bool quoteAll)
        : ExportWriter(sink), m_separator(separator), m_quoteAll(quoteAll)
    {
    }

protected:
    void Header() override
    {
        for (const ExportColumn& column : m_columns)
            Field(column.label);
        m_out += '\n';
    }
    void Line(const std::vector<ExportCell>& cells) override
    {
        for (size_t c = 0; c < m_columns.size(); ++c)
            Field(cells[c].hasValue ? cells[c].text : wxString(wxS("[null]")));
        m_out += '\n';
    }

private:
    void Field(const wxString& text)
    {
        bool quote = m_quoteAll;
        for (wxString::const_iterator it = text.begin(); !quote && it != text.end(); ++it) {
            const wxUniChar::value_type c = (*it).GetValue();
            quote = c == static_cast<wxUniChar::value_type>(m_separator) || c == '"' || c == '\n' || c == '\r';
        }
        if (!quote) {
            AppendUtf8(m_out, text);
        } else {
            m_out += '"';
            for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
                const wxUniChar::value_type c = (*it).GetValue();
                if (c == '"')
                    m_out += '"';
                exportText::AppendCode(m_out, c);
            }
            m_out += '"';
        }
        m_out += m_separator;
    }

    char m_separator;
    bool m_quoteAll;
};

constexpr size_t kFlushBytes = 64 * 1024;

}  // namespace

std::unique_ptr<ExportWriter> ExportWriter::Create(ExportFormat format, ExportSink& sink,
                                                   const ExportSettings& settings)
{
    switch (format) {
    case ExportFormat::Html: return std::make_unique<HtmlWriter>(sink);
    case ExportFormat::Xml: return std::make_unique<XmlWriter>(sink);
    case ExportFormat::Sql: return std::make_unique<SqlWriter>(sink, settings);
    case ExportFormat::Csv: return std::make_unique<DelimitedWriter>(sink, ',', true);
    case ExportFormat::Tsv: return std::make_unique<DelimitedWriter>(sink, '\t', false);
    }
    return nullptr;
}

void ExportWriter::Begin(const std::vector<ExportColumn>& columns)
{
    m_columns = columns;
    m_rows = 0;
    m_out.reserve(kFlushBytes + 4096);
    Header();
    Flush();
}

void ExportWriter::Row(const std::vector<ExportCell>& cells)
{
    Line(cells);
    ++m_rows;
    if (m_out.size() >= kFlushBytes)
        Flush();
}

bool ExportWriter::End()
{
    Footer();
    Flush();
    return m_ok;
}

void ExportWriter::Flush()
{
    if (!m_out.empty() && m_ok)
        m_ok = m_sink.Write(m_out.data(), m_out.size());
    m_out.clear();
}
