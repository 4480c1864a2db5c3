#pragma once
// Feeds the export writers: the rows a result grid holds, or the rows of a
// query streamed straight from the cursor.
#include <vector>

#include "db/query.h"
#include "worksheet/export_writer.h"

class kxDataGridTable;

std::vector<ExportColumn> ExportColumnsOf(const std::vector<kxQuery::queryDescribe>& columns, int count);

// Writes every row the table holds; false when the sink failed.
bool ExportTable(kxDataGridTable& table, ExportWriter& writer);

// Reads the query to its end, one row at a time, and writes each row as it
// comes; nothing of the result is kept. False when the sink failed; a
// database error is thrown on (the rows before it are written).
bool ExportQuery(kxQuery& query, ExportWriter& writer);
