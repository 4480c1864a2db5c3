#include "worksheet/export_table.h"

#include <memory>

#include "worksheet/data_grid_table.h"

std::vector<ExportColumn> ExportColumnsOf(const std::vector<kxQuery::queryDescribe>& columns, int count)
{
    std::vector<ExportColumn> result;
    for (int c = 0; c < count && c < static_cast<int>(columns.size()); ++c) {
        const kxQuery::queryDescribe& d = columns[c];
        ExportColumn column;
        column.label = d.m_colName;
        if (d.m_placeholderType == "date" || d.m_placeholderType == "timestamp")
            column.kind = ExportColumn::Date;
        else if (d.m_numeric || d.m_placeholderType == "int" || d.m_placeholderType == "double")
            column.kind = ExportColumn::Number;
        column.rightAligned = d.m_numeric;
        result.push_back(column);
    }
    return result;
}

bool ExportTable(kxDataGridTable& table, ExportWriter& writer)
{
    const int cols = table.GetNumberCols();
    std::vector<ExportColumn> columns = ExportColumnsOf(table.columns(), cols);
    for (int c = static_cast<int>(columns.size()); c < cols; ++c)
        columns.push_back(ExportColumn{table.GetColLabelValue(c)});
    writer.Begin(columns);
    std::vector<ExportCell> cells(cols);
    const int rows = table.GetNumberRows();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            cells[c].hasValue = !table.isNullCell(r, c);
            cells[c].text = table.getCellValue(r, c);
        }
        writer.Row(cells);
    }
    return writer.End();
}

bool ExportQuery(kxQuery& query, ExportWriter& writer)
{
    const int all = query.columns();
    const int cols = query.m_editable && all > 0 ? all - 1 : all;
    writer.Begin(ExportColumnsOf(query.describe(), cols));
    std::vector<ExportCell> cells(cols);
    while (!query.eof()) {
        for (int c = 0; c < cols; ++c) {
            std::unique_ptr<kxWValue> value(query.readValue1());
            cells[c].hasValue = value != nullptr;
            cells[c].text = value ? wxString(*value) : wxString();
        }
        writer.Row(cells);
    }
    return writer.End();
}
