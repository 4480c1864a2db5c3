#pragma once
// The clauses the table editor's pages for other kinds of table add to its
// statements: the OF type part of an object table, ORGANIZATION EXTERNAL,
// the index-organized tail and its ALTERs, the CLUSTER clause and PARTITION
// BY. Built from plain descriptions of the pages, so nothing here needs a
// window. Every clause ends its lines with a line break unless said.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <utility>
#include <vector>

// The non-empty texts joined with `separator`.
wxString JoinFilled(const std::vector<wxString>& texts, const wxString& separator);

// An optional sign, then decimal digits only; an empty text passes.
bool IsSignedWholeNumber(const wxString& text);

struct ObjectTableInput {
    wxString typeOwner;
    wxString typeName;
    bool systemGenerated = true;
    bool indexOrganized = false;
    wxString indexName;     // OID index name, or the primary key constraint name
    wxString indexStorage;  // the index storage dialog's changed clauses
    std::vector<wxString> keyColumns;  // grid rows, empty ones included
};

// OIDINDEX [name] [(storage)], or empty when neither is given.
wxString OidIndexClause(const wxString& name, const wxString& storage);
// OF type, the object properties and the object identifier of a new table.
wxString ObjectTableSql(const ObjectTableInput& in, int temporaryKind);
// The object identifier text an index-organized object table places before
// ORGANIZATION INDEX; empty for a heap table.
wxString ObjectTableIotSql(const ObjectTableInput& in);

struct ExternalLocation {
    wxString directory;  // "Default" (any case) for the default directory
    wxString file;
};

struct ExternalTableInput {
    bool isNew = true;
    wxString type;
    wxString directory;
    wxString accessParameters;
    bool accessParametersEdited = false;
    std::vector<ExternalLocation> locations;
    wxString parallel;
    bool parallelChanged = false;
    wxString rejectLimit;
};

// A new table: the whole ORGANIZATION EXTERNAL clause with what follows it;
// a loaded one: DEFAULT DIRECTORY, the edited access parameters and the
// LOCATION list, to append to ALTER TABLE.
wxString ExternalTableSql(const ExternalTableInput& in);
wxString RejectLimitSql(const wxString& table, const wxString& limit);

struct IndexOrganizedInput {
    bool isNew = true;
    wxString owner;
    wxString table;
    wxString indexName;
    std::vector<wxString> keyColumns;
    wxString pctThreshold;
    bool pctThresholdEdited = false;
    wxString compress;       // "Yes", "No" or anything else for the default
    wxString storageSql;     // the table's own storage page
    bool overflow = false;   // the overflow box is checked
    bool overflowClicked = false;
    wxString overflowColumn;
    bool columnChosen = false;
    bool hasOverflowStorage = false;
    wxString overflowStorage;
};

// Closes the column list (or the object table's properties) and adds the
// primary key, ORGANIZATION INDEX and the index-organized options.
wxString IndexOrganizedSql(const IndexOrganizedInput& in, const wxString& oidClause);
// The ALTER statements of a loaded table, each a list entry of its own.
wxArrayString IndexOrganizedAlters(const IndexOrganizedInput& in);

// CLUSTER owner.cluster(columns).
wxString TableClusterSql(const wxString& owner, const wxString& cluster,
                         const std::vector<wxString>& tableColumns);

// One partition or subpartition as the detail dialog describes it.
struct PartitionSpec {
    wxString name;
    int method = 0;       // 1 range bound, 4 list values, other: no bound
    wxString values;      // the bound values joined with ","
    wxString storage;     // the changed storage clauses
    std::vector<PartitionSpec> subpartitions;
};

struct PartitionByInput {
    int method = 0;        // 1 range, 2 hash, 3 composite, 4 list
    wxString columns;
    bool subpartitionList = false;  // composite: list subpartitions, else hash
    wxString subColumns;
    std::vector<PartitionSpec> partitions;
};

// PARTITION name [VALUES ...] storage; `subpartition` names it SUBPARTITION.
wxString PartitionItemSql(const PartitionSpec& item, bool subpartition);
// PARTITION BY ... (partitions), the last line without a line break.
wxString PartitionBySql(const PartitionByInput& in);
