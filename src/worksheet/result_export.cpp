/*
 * Sends the rows of a result table through a writer for the chosen format, into a file or a
 * string, and words the closing messages. Both exports first note whether the table is partial and
 * take a missing table name from the query's SQL. The file export commits its sink only after the
 * rows went out without failure.
 */
#include "worksheet/result_export.h"

#include "db/query.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/export_file.h"
#include "worksheet/export_table.h"

namespace {

bool IsWordChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '$' || c == '#' || c == '"' || c == '.';
}

// Works on its own copy of the settings; a table name given by the caller wins over the one found
// in the SQL.
ExportSettings ForTable(kxDataGridTable& table, ExportSettings settings)
{
    if (settings.tableName.empty() && table.GetQuery())
        settings.tableName = ExportTableName(table.GetQuery()->GetSql());
    return settings;
}

}  // namespace

wxString ExportTableName(const wxString& sql)
{
    const wxString upper = sql.Upper();
    size_t at = 0;
    // FROM must stand as a word of its own. In "select valid_from from emp" the first hit follows
    // '_' and is passed over, the second leads to "emp".
    while ((at = upper.find("FROM", at)) != wxString::npos) {
        const bool starts = at == 0 || !IsWordChar(upper[at - 1]);
        const bool ends = at + 4 >= upper.length() || !IsWordChar(upper[at + 4]);
        at += 4;
        if (starts && ends)
            break;
    }
    if (at == wxString::npos)
        return wxString();
    while (at < sql.length() && wxIsspace(sql[at]))
        ++at;
    size_t end = at;
    while (end < sql.length() && IsWordChar(sql[end]))
        ++end;
    // Cut from the original text, not the upper-case copy, so the name keeps its case. A
    // subquery's "(" ends the word at once and gives an empty name.
    return sql.Mid(at, end - at);
}

ExportOutcome ExportTableToFile(kxDataGridTable& table, ExportFormat format, const wxString& path,
                                const ExportSettings& settings)
{
    ExportOutcome outcome;
    outcome.partial = table.isPartial();
    AtomicFileSink sink;
    if (!sink.Open(path))
        return outcome;
    auto writer = ExportWriter::Create(format, sink, ForTable(table, settings));
    const bool ok = ExportTable(table, *writer);
    outcome.rows = writer->rows();
    // After a failed export Commit is not called, yet the row count is still reported.
    outcome.written = ok && sink.Commit();
    return outcome;
}

ExportOutcome ExportTableToText(kxDataGridTable& table, ExportFormat format, const ExportSettings& settings,
                                wxString& text)
{
    ExportOutcome outcome;
    outcome.partial = table.isPartial();
    StringSink sink;
    auto writer = ExportWriter::Create(format, sink, ForTable(table, settings));
    outcome.written = ExportTable(table, *writer);
    outcome.rows = writer->rows();
    // Filled even when the export failed, so callers must look at `written` before they use it.
    text = sink.text();
    return outcome;
}

wxString ExportSuccessText(const wxString& target)
{
    return target.empty() ? wxString(wxS("Export Completed.Output Save to Clipboard"))
                          : wxS("Export Completed.Output Save to ") + target;
}

wxString ExportPartialText(const ExportOutcome& outcome, const wxString& target, const wxString& why)
{
    wxString text = wxString::Format(wxGetTranslation("Partial export: only the %ld rows fetched so far were "
                                                      "written to %s; the result has more rows."),
                                     outcome.rows, target.empty() ? wxGetTranslation("the clipboard") : target);
    if (!why.empty())
        text += "\n" + why;
    return text;
}
