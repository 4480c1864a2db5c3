/*
 * Turns the state of the table editor's pages into the SQL that creates or alters the table.
 * CheckTableInput is the gate to run first, since the builders put names, defaults and page
 * clauses into the text without checking them again. TableStatements then picks CREATE or ALTER by
 * the status and joins the column, option and LOB fragments with clauses the input already carries
 * as text. Nothing is executed or stored here; the functions share only the input passed to them.
 */
#include "objects/table_statements.h"

#include <wx/intl.h>

#include "objects/storage_panel.h"
#include "worksheet/sql_names.h"

// Marks an entry the user has not touched. An empty string cannot serve, because emptying a cell
// is itself an edit: an emptied default must still write DEFAULT NULL.
const wxString INI_DATA = wxS("!@~@");

namespace {

// Empty or non-numeric text, "12x" included, gives 0, which ColumnSpec takes for NUMBER, FLOAT and
// UROWID as no length given.
int CellNumber(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? static_cast<int>(value) : 0;
}

// Text between single quotes, its quotes doubled.
wxString Literal(const wxString& text)
{
    // O'Neil becomes 'O''Neil', and empty text becomes ''.
    wxString doubled = text;
    doubled.Replace("'", "''");
    return "'" + doubled + "'";
}

bool Edited(const wxString& entry)
{
    return entry != INI_DATA;
}

// There is one edits entry per loaded column and loaded columns come first in rows, so this count
// is also the index of the first new row.
size_t LoadedRows(const TableStatementInput& in)
{
    return in.edits.size();
}

// The owner is left out when it is the login user, whose own schema is the default.
wxString QualifiedName(const TableStatementInput& in)
{
    if (in.loginUser != in.owner)
        return wxString::Format("%s.%s", SqlName(in.owner), SqlName(in.table));
    return SqlName(in.table);
}

}  // namespace

// Returns the first problem found, or an empty string when the statements can be built.
wxString CheckTableInput(const TableStatementInput& in)
{
    auto badName = [](const wxString& name) {
        return name.empty() || name.Contains("\"") || name.Contains(wxUniChar(0)) ||
               name.length() > 128;
    };
    if (badName(in.table))
        return wxString::Format(_("The table name \"%s\" cannot be used."), in.table);
    // Only new rows are checked; a loaded column keeps the name the database already accepted.
    for (size_t row = LoadedRows(in); row < in.rows.size(); ++row) {
        const wxString& name = in.rows[row][COL_NAME];
        // Tested before badName so that the message can give the row number, counted from 1, where
        // there is no name to show.
        if (name.empty())
            return wxString::Format(_("Column %zu has no name."), row + 1);
        if (badName(name))
            return wxString::Format(
                _("The column name %s cannot be used: names hold no double quote and at most "
                  "128 characters."),
                name);
    }
    for (const TableLobStorage& lob : in.lobs)
        if (lob.segmentName.Contains("\""))
            return wxString::Format(_("The LOB segment name %s holds a double quote."),
                                    lob.segmentName);
    // The words are compared in their translated form, as AdditionTableSql does too. Any other
    // text goes into the PARALLEL clause as it stands, so it has to be a whole number.
    if (in.parallelChanged) {
        const wxString degree = in.parallel;
        if (degree != _("Default") && degree != _("Yes") && degree != _("No") &&
            !IsWholeNumber(degree))
            return wxString::Format(
                _("The parallel degree must be Default, Yes, No or a whole number, not \"%s\"."),
                degree);
    }
    return wxString();
}

// NUMBER with 10 and 2 gives NUMBER(10,2), with 10 and 0 NUMBER(10), and with 0 and 2 plain
// NUMBER, as a scale needs a precision before it. Character types and RAW always carry their
// length; a type not named here, such as DATE, ignores both numbers. The comparison is
// case-sensitive, so RowSpec passes upper case.
wxString ColumnSpec(wxString type, int length, int scale)
{
    if (type == "NUMBER" || type == "FLOAT" || type == "UROWID") {
        if (length <= 0)
            return type;
        if (scale <= 0)
            return type + wxString::Format("(%d)", length);
        return type + wxString::Format("(%d,%d)", length, scale);
    }
    if (type == "VARCHAR2" || type == "CHAR" || type == "NVARCHAR2" || type == "NCHAR" ||
        type == "RAW")
        return type + wxString::Format("(%d)", length);
    return type;
}

namespace {

wxString RowSpec(const TableColumnRow& row)
{
    return ColumnSpec(row[COL_TYPE].Upper(), CellNumber(row[COL_LENGTH]),
                      CellNumber(row[COL_SCALE]));
}

}  // namespace

// Lists the columns from firstRow on, without outer parentheses, which the callers add. DEFAULT
// has to precede NOT NULL, and its text is an SQL expression taken over unquoted.
wxString AddColumnsSql(const TableStatementInput& in, size_t firstRow)
{
    wxString sql;
    for (size_t i = firstRow; i < in.rows.size(); ++i) {
        const TableColumnRow& row = in.rows[i];
        sql += SqlName(row[COL_NAME]) + "\t" + RowSpec(row) + " ";
        if (!row[COL_DEFAULT].empty())
            sql += "DEFAULT " + row[COL_DEFAULT];
        if (row[COL_NOT_NULL] == "1")
            sql += "\tNOT NULL";
        if (i + 1 < in.rows.size())
            sql += ",\n";
    }
    return sql;
}

// For a new table this is the bare column list; otherwise it is complete ADD and MODIFY clauses,
// or empty if nothing changed. afterAdd lands directly behind the ADD parenthesis, ahead of
// MODIFY.
wxString TableColumnsSql(const TableStatementInput& in, const wxString& afterAdd)
{
    if (in.status == 1)
        return AddColumnsSql(in, 0);
    const size_t loaded = LoadedRows(in);
    wxString sql;
    if (in.rows.size() > loaded)
        sql += wxString::Format("\nADD(%s)", AddColumnsSql(in, loaded)) + afterAdd;
    wxString modify;
    for (size_t i = 0; i < loaded && i < in.rows.size(); ++i) {
        const TableColumnRow& edit = in.edits[i];
        wxString change;
        // One edited part rewrites the whole type from the current row: if only the length of a
        // NUMBER(10,2) changes to 12, the edit holds just "12", but the clause must read
        // NUMBER(12,2) or the scale would be lost.
        if (Edited(edit[COL_TYPE]) || Edited(edit[COL_LENGTH]) || Edited(edit[COL_SCALE]))
            change += RowSpec(in.rows[i]) + "\t";
        // An emptied default is a default of NULL, not a default left as it was.
        if (Edited(edit[COL_DEFAULT]))
            change += "DEFAULT " + (edit[COL_DEFAULT].empty() ? wxString("NULL") : edit[COL_DEFAULT]) +
                      "\t";
        // Written only when edited, since Oracle rejects setting a column to the nullability it
        // already has.
        if (Edited(edit[COL_NOT_NULL]))
            change += edit[COL_NOT_NULL] == "1" ? "NOT NULL" : "NULL";
        if (!change.empty())
            modify += SqlName(in.rows[i][COL_NAME]) + "\t" + change + ",\n";
    }
    // Drops the comma and line break that follow the last column.
    if (!modify.empty())
        sql += wxString::Format("\nMODIFY (%s\n)", modify.Left(modify.length() - 2));
    return sql;
}

// Writes only options the user changed; a parallel choice of Default adds no clause.
wxString AdditionTableSql(const TableStatementInput& in)
{
    wxString sql;
    if (in.cacheChanged)
        sql += in.cache ? "CACHE\n" : "NOCACHE\n";
    if (in.monitoringChanged)
        sql += in.monitoring ? "MONITORING\n" : "NOMONITORING\n";
    if (in.parallelChanged) {
        if (in.parallel == _("Yes"))
            sql += "PARALLEL\n";
        else if (in.parallel == _("No"))
            sql += "NOPARALLEL\n";
        else if (in.parallel != _("Default"))
            sql += "PARALLEL " + in.parallel + "\n";
    }
    return sql;
}

// firstRow is 0 for CREATE and the loaded count for ALTER, where loaded LOB columns get their own
// MODIFY LOB statement instead.
wxString LobStorageSql(const TableStatementInput& in, size_t firstRow)
{
    wxString sql;
    for (const TableLobStorage& lob : in.lobs) {
        // Also keeps the index into rows below within bounds.
        if (lob.row < static_cast<int>(firstRow) || lob.row >= static_cast<int>(in.rows.size()))
            continue;
        // An untouched dialog says nothing.
        if (lob.segmentName.empty() && lob.properties.empty())
            continue;
        sql += wxString::Format("LOB (%s) STORE AS %s", SqlName(in.rows[lob.row][COL_NAME]),
                                lob.segmentName.empty() ? wxString() : SqlName(lob.segmentName));
        sql += lob.properties.empty() ? wxString("\n") : "\n(" + lob.properties + ")\n";
    }
    return sql;
}

// Loaded columns get a statement only if their comment was edited, new ones only if they have a
// comment.
void AssignCommentsSql(const TableStatementInput& in, wxArrayString& list, const wxString& table)
{
    const size_t loaded = in.status == 1 ? 0 : LoadedRows(in);
    for (size_t i = 0; i < loaded && i < in.rows.size(); ++i) {
        if (!Edited(in.edits[i][COL_COMMENT]))
            continue;
        // An emptied comment is removed, not replaced by the word NULL.
        list.Add(wxString::Format("COMMENT ON COLUMN %s.%s IS %s", table,
                                  SqlName(in.rows[i][COL_NAME]),
                                  Literal(in.rows[i][COL_COMMENT])));
    }
    for (size_t i = loaded; i < in.rows.size(); ++i) {
        const TableColumnRow& row = in.rows[i];
        if (!row[COL_COMMENT].empty() && !row[COL_NAME].empty())
            list.Add(wxString::Format("COMMENT ON COLUMN %s.%s IS %s", table,
                                      SqlName(row[COL_NAME]), Literal(row[COL_COMMENT])));
    }
}

// The list is in execution order: the CREATE or ALTER comes first, because the comments at the end
// may name columns it adds. Status 0 gives an empty list.
wxArrayString TableStatements(const TableStatementInput& in)
{
    wxArrayString list;
    const wxString q = QualifiedName(in);
    const wxString cols = TableColumnsSql(in);
    if (in.status == 0)
        return list;
    if (in.status == 1) {
        wxString s = wxString::Format(in.temporary ? "CREATE GLOBAL TEMPORARY TABLE %s.%s "
                                                   : "CREATE TABLE %s.%s ",
                                      SqlName(in.owner), SqlName(in.table));
        switch (in.organization) {
        case 1:
            // The column list is left unclosed here, so iotSql has to continue it and supply the
            // closing parenthesis.
            if (in.objectTable)
                s += in.objectSql + in.iotSql;
            else
                s += wxString::Format("\n(%s", cols) + in.iotSql;
            s += AdditionTableSql(in);
            break;
        case 2:
            s += wxString::Format("\n(%s)\n", cols) + AdditionTableSql(in) + in.clusterSql;
            break;
        case 3:
            s += wxString::Format("\n(%s)", cols) + in.externalSql;
            break;
        default:
            s += in.objectTable ? in.objectSql : wxString::Format("\n(%s)", cols);
            s += AdditionTableSql(in) + in.storageSql;
            break;
        }
        if (in.partitionType != 0)
            s += in.partitionSql;
        s += LobStorageSql(in, 0);
        if (!in.objectTable) {
            if (in.temporary == 1)
                s += " ON COMMIT DELETE ROWS";
            else if (in.temporary == 2)
                s += " ON COMMIT PRESERVE ROWS";
        }
        if (!cols.empty())
            list.Add(s);
    } else {
        // New LOB columns take their storage where they are added.
        const wxString lobs = LobStorageSql(in, LoadedRows(in));
        // Built anew rather than reusing cols, because the LOB clause must follow ADD and precede
        // MODIFY.
        wxString a = TableColumnsSql(in, lobs.empty() ? wxString() : "\n" + lobs);
        if (in.organization == 3)
            a += in.externalAlter;
        else
            a += AdditionTableSql(in) + in.storageSql;
        // With no changed clause there is no ALTER, though the separate statements below may still
        // follow.
        if (!a.empty())
            list.Add(wxString::Format("ALTER TABLE %s  ", q) + a);
        for (const TableLobStorage& lob : in.lobs)
            if (lob.row < static_cast<int>(LoadedRows(in)) && !lob.properties.empty())
                list.Add(wxString::Format("ALTER TABLE %s MODIFY LOB (%s) (%s)", q,
                                          SqlName(in.rows[lob.row][COL_NAME]), lob.properties));
        if (in.organization == 3 && !in.rejectLimitAlter.empty())
            list.Add(in.rejectLimitAlter);
        if (in.organization == 1)
            for (const wxString& statement : in.iotModify)
                list.Add(statement);
    }
    AssignCommentsSql(in, list, q);
    // An empty comment is written only for status 2, where IS '' removes the existing one; a new
    // table has none to remove.
    if (in.commentChanged && (!in.comment.empty() || in.status == 2))
        list.Add(wxString::Format("COMMENT ON TABLE %s IS %s", q, Literal(in.comment)));
    return list;
}
