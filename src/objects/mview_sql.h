#pragma once
// The statements of the materialized view editor, its refresh dialog and
// the materialized view log editor, kept apart from the windows so they can
// be checked alone.
#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

struct MatViewDefinition {
    enum Mode { ON_DEMAND = 0, ON_COMMIT = 1, AUTOMATIC = 2, NEVER = 3 };
    wxString name;         // as the statement names it
    bool isNew = false;
    bool cache = false;
    wxString parallel = "Default";  // "Default", "Yes", "No" or a degree
    wxString storage;      // the storage editor's changed clauses
    bool buildImmediate = false;
    bool usingIndex = false;  // "Use Index" ticked and the index dialog opened
    wxString indexStorage;
    Mode mode = ON_DEMAND;
    wxString refreshType = "Force";  // "Force", "Complete", "Fast"
    wxDateTime startDate;  // the date part of START WITH; unset: today
    int hour = 0;          // 0 to 23
    int minute = 0;
    wxString next;
    wxString method = "Primary Key";  // "Primary Key", "Rowid" or "Complex"
    bool queryRewrite = false;
    wxString localSegment;  // empty: "<Default>"
    bool masterSegmentEdited = false;
    wxString masterSegment;
    bool updatable = false;
    wxString query;
};

// START WITH to_date('DD-MM-YYYY HH12:MI PM', ...) and its line break.
wxString StartWithClause(const wxDateTime& date, int hour, int minute);

// CREATE MATERIALIZED VIEW or ALTER MATERIALIZED VIEW.
wxString MatViewStatement(const MatViewDefinition& view);

// The letter DBMS_SNAPSHOT.REFRESH takes for the dialog's refresh type:
// "Force" ?, "Complete" C, "Fast" F.
wxString RefreshMethodLetter(const wxString& method);
// The block the refresh dialog runs. The view and the rollback segment are
// its bind values (RefreshValues), so that no name can change the block.
wxString RefreshBlock(const wxString& method, bool pushDeferredRpc, bool refreshAfterErrors);
// The values of the block's binds in order: the view as "owner"."name" and
// the segment as a quoted name, or empty for "<Default>".
std::vector<wxString> RefreshValues(const wxString& owner, const wxString& name, const wxString& segment);

struct MvLogDefinition {
    wxString master;  // as the statement names it
    bool isNew = false;
    wxString storage;
    bool parallel = false;
    wxString degree = "Default";
    bool logging = false;
    bool cache = false;
    // Options ticked and still free to add (an existing log's recorded
    // options are not).
    bool rowid = false;
    bool primaryKey = false;
    bool objectId = false;
    bool sequence = false;
    std::vector<wxString> columns;  // ticked and not yet recorded, in list order
    bool newValuesClause = false;
    bool including = false;
};

// CREATE MATERIALIZED VIEW LOG or ALTER MATERIALIZED VIEW LOG.
wxString MvLogStatement(const MvLogDefinition& log);
