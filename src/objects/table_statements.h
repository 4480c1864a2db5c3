#pragma once
// The statements of the table editor: CREATE [GLOBAL TEMPORARY] TABLE with
// its comments for a new table, and for a loaded one ALTER TABLE with only
// what the user changed (columns added and modified, table options, storage,
// LOB storage) and the comments changed. Built from a plain description of
// the editor's pages, so nothing here needs a window.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <vector>

#include "objects/typed_names.h"

// A cell of a loaded column the user has not edited since loading.
extern const wxString INI_DATA;

// Columns of the column grid.
enum TableColumnCell {
    COL_NAME = 0,
    COL_TYPE,
    COL_LENGTH,
    COL_SCALE,
    COL_NOT_NULL,
    COL_DEFAULT,
    COL_COMMENT,
    COL_COUNT
};

using TableColumnRow = std::array<wxString, COL_COUNT>;

struct TableLobStorage {
    int row = 0;            // grid row of the column
    wxString segmentName;   // as typed, empty for the server's own name
    wxString properties;    // the dialog's clauses, one per line
};

struct TableStatementInput {
    wxString owner;
    wxString table;
    wxString loginUser;
    int status = 0;        // 0 unchanged, 1 new, 2 modified
    int organization = 0;  // 0 heap, 1 index-organized, 2 clustered, 3 external
    int partitionType = 0;
    bool objectTable = false;
    int temporary = 0;     // 1 rows kept for the transaction, 2 for the session

    std::vector<TableColumnRow> rows;
    // One entry per loaded row (the first rows): INI_DATA, or the text the
    // user last entered.
    std::vector<TableColumnRow> edits;

    bool cache = false, cacheChanged = false;
    bool monitoring = false, monitoringChanged = false;
    wxString parallel;
    bool parallelChanged = false;
    wxString storageSql;  // the Addition Properties page's changed clauses
    std::vector<TableLobStorage> lobs;  // in row order
    wxString comment;
    bool commentChanged = false;

    // What the pages of other table kinds contribute (empty while a kind's
    // page is not part of the editor).
    wxString objectSql;      // object table: the OF type part
    wxString iotSql;         // index-organized: closes the column list, key and organization
    wxString clusterSql;     // clustered: the CLUSTER clause
    wxString externalSql;    // external: the ORGANIZATION EXTERNAL part
    wxString partitionSql;   // partitioning
    wxArrayString iotModify; // index-organized, loaded: its own ALTER statements
    wxString externalAlter;  // external, loaded: the definition change
    wxString rejectLimitAlter;
};

// The problem with what was typed, empty when statements can be made.
wxString CheckTableInput(const TableStatementInput& in);

wxString ColumnSpec(wxString type, int length, int scale);
wxString AddColumnsSql(const TableStatementInput& in, size_t firstRow);
// The column part of CREATE or ALTER; `afterAdd` follows the ADD of new columns.
wxString TableColumnsSql(const TableStatementInput& in, const wxString& afterAdd = wxString());
wxString AdditionTableSql(const TableStatementInput& in);
// LOB clauses of new columns (a new table's, or those added to a loaded one).
wxString LobStorageSql(const TableStatementInput& in, size_t firstRow);
void AssignCommentsSql(const TableStatementInput& in, wxArrayString& list, const wxString& table);
wxArrayString TableStatements(const TableStatementInput& in);
