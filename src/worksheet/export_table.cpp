/*
 * Feeds an ExportWriter from a loaded grid or from a running query, in the same order for both:
 * Begin with the column descriptions, Row for each record, then End, whose result is returned.
 * ExportColumnsOf turns the described database types into export kinds for both paths. The grid
 * can be walked twice, so its large columns are measured before Begin; the query is read forward
 * once, without that check.
 */
#include "worksheet/export_table.h"

#include <memory>

#include "db/connection.h"
#include "worksheet/data_grid_table.h"

namespace {

// The longest text literal SQL takes, and the bytes a hexadecimal literal
// of twice that many digits carries.
const size_t kLiteralTextBytes = 4000;
const size_t kLiteralRawBytes = 2000;

}  // namespace

std::vector<ExportColumn> ExportColumnsOf(const std::vector<kxQuery::queryDescribe>& columns, int count)
{
    // A type that matches no branch below keeps the default kind of ExportColumn.
    std::vector<ExportColumn> result;
    for (int c = 0; c < count && c < static_cast<int>(columns.size()); ++c) {
        const kxQuery::queryDescribe& d = columns[c];
        ExportColumn column;
        column.label = d.m_colName;
        const wxString& type = d.m_placeholderType;
        if (type == "date") {
            column.kind = ExportColumn::Date;
        } else if (type == "timestamp") {
            // The text holds as many fractional digits as the column, and a
            // zone where the column keeps one.
            const bool zone = d.m_subType == OCI_TIMESTAMP_TZ;
            column.kind = zone ? ExportColumn::TimestampTz : ExportColumn::Timestamp;
            column.format = kxConnection::TimestampTextFormat(d.m_scale, zone);
        } else if (d.m_sqlTypeName == wxS("BINARY_DOUBLE")) {
            // The binary floating types are tested ahead of the numeric branch, which would
            // otherwise take them as plain numbers when m_numeric is set.
            column.kind = ExportColumn::BinaryDouble;
        } else if (d.m_sqlTypeName == wxS("BINARY_FLOAT")) {
            column.kind = ExportColumn::BinaryFloat;
        } else if (d.m_numeric || type == "int" || type == "double") {
            column.kind = ExportColumn::Number;
        } else if (type == "blob") {
            column.kind = ExportColumn::Blob;
        } else if (type == "clob" || type == "nclob") {
            column.kind = ExportColumn::Clob;
        } else if (type == "longraw" || d.m_type == OCI_CDT_RAW) {
            column.kind = ExportColumn::Raw;
        } else if (type == "object") {
            column.leftOut = wxGetTranslation("an object-type value cannot be written as a literal");
        } else if (type == "bfile" || type == "cfile") {
            column.leftOut = wxGetTranslation("a file locator cannot be written as a literal");
        }
        column.rightAligned = d.m_numeric;
        result.push_back(column);
    }
    return result;
}

bool ExportTable(kxDataGridTable& table, ExportWriter& writer)
{
    const int cols = table.GetNumberCols();
    std::vector<ExportColumn> columns = ExportColumnsOf(table.columns(), cols);
    // Grid columns without a description get only their label, so the writer is given as many
    // columns as each row has cells.
    for (int c = static_cast<int>(columns.size()); c < cols; ++c)
        columns.push_back(ExportColumn{table.GetColLabelValue(c)});
    const int rows = table.GetNumberRows();
    // A large object goes into a literal only while every value fits one.
    for (int c = 0; c < cols && c < static_cast<int>(table.columns().size()); ++c) {
        const wxString& type = table.columns()[c].m_placeholderType;
        const bool binary = type == "blob" || type == "longraw";
        if (!binary && type != "clob" && type != "nclob" && type != "long")
            continue;
        // The first value too long settles the whole column: the reason set in leftOut ends the
        // loop, and the message names that row, counted from 1.
        for (int r = 0; r < rows && columns[c].leftOut.empty(); ++r) {
            const wxString text = table.getCellValue(r, c);
            // Binary text has two digits to the byte: 4000 characters make 2000 bytes and still
            // fit, 4002 make 2001 and do not. Other text is measured in UTF-8, where 2001 two-byte
            // characters already exceed 4000.
            const size_t bytes = binary ? text.length() / 2 : text.utf8_str().length();
            if (bytes > (binary ? kLiteralRawBytes : kLiteralTextBytes))
                columns[c].leftOut = wxString::Format(
                    wxGetTranslation("row %d holds more than a literal can (%zu bytes)"), r + 1,
                    binary ? kLiteralRawBytes : kLiteralTextBytes);
        }
    }
    writer.Begin(columns);
    // One set of cells serves all rows; each field is assigned again for every row, so nothing
    // carries over from the row before.
    std::vector<ExportCell> cells(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            cells[c].hasValue = !table.isNullCell(r, c);
            cells[c].text = table.getCellValue(r, c);
            cells[c].exact = table.getCellExactMoment(r, c);
            cells[c].emptyValue = table.isEmptyValue(r, c);
        }
        writer.Row(cells);
    }
    return writer.End();
}

bool ExportQuery(kxQuery& query, ExportWriter& writer)
{
    const int all = query.columns();
    // An editable query has one extra column at its end that is not exported: 5 columns give 4.
    // The test for more than zero keeps the count from becoming -1.
    const int cols = query.m_editable && all > 0 ? all - 1 : all;
    writer.Begin(ExportColumnsOf(query.describe(), cols));
    std::vector<ExportCell> cells(cols);
    while (!query.eof()) {
        for (int c = 0; c < cols; ++c) {
            std::unique_ptr<kxWValue> value(query.readValue1());
            cells[c].hasValue = value != nullptr;
            cells[c].text = value ? wxString(*value) : wxString();
            cells[c].exact = value ? value->exactMoment() : wxString();
            // Marks a value that is present but has no text; a null pointer or the kind WV_NULL
            // gives false.
            cells[c].emptyValue = value && value->kind() != WV_NULL && cells[c].text.empty();
        }
        writer.Row(cells);
    }
    return writer.End();
}
