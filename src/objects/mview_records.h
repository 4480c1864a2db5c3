#pragma once
// What the catalog says of one materialized view or one materialized view
// log, with the storage of its table, as the two editors show them.
#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "metadict/storage.h"

class kxConnection;

class MaterialView : public OraMetaDict::StorageExt {
  public:
    // Fills the record from the catalog; a database error is logged and ends
    // the load, what was read stays.
    void LoadMView(kxConnection* connection, const wxString& owner, const wxString& name);

    wxString m_bufferPool;
    wxString m_degree;
    bool m_cache = false;
    int m_queryLength = 0;
    wxString m_snapshotRefreshMethod;  // PRIMARY KEY, ROWID or another kind
    int m_refreshMethodCode = 0;       // 0 FORCE, 1 COMPLETE, 2 FAST, 3 NEVER
    int m_error = 0;
    int m_refreshGroup = 0;
    bool m_updatable = false;
    bool m_rewriteEnabled = false;
    wxString m_owner, m_name;
    wxString m_containerName, m_query, m_updateLog, m_masterRollbackSeg, m_masterLink, m_rewriteCapability,
        m_refreshMode, m_buildMode, m_fastRefreshable, m_lastRefreshType, m_lastRefreshDate, m_staleness,
        m_afterFastRefresh, m_unknownPrebuilt, m_unknownPlsqlFunc, m_unknownExternalTable, m_unknownConsiderFresh,
        m_unknownImport, m_compileState, m_useNoIndex;
    wxString m_startWith, m_next;
    // START WITH as the server's date, not as display text that may have
    // lost its century; invalid when unset.
    wxDateTime m_startWithDate;
    wxString m_masterOwner, m_master;
};

class MVLog : public OraMetaDict::StorageExt {
  public:
    MVLog() = default;
    MVLog(const wxString& owner, const wxString& master) : m_owner(owner), m_master(master) {}

    // Fills the record from the catalog; a database error is logged and ends
    // the load, what was read stays.
    void LoadMvLog(kxConnection* connection, const wxString& owner, const wxString& name);
    // The master's columns a log can record: all but the primary key's.
    wxArrayString GetAvaiableColumns();
    // The filter columns the log records.
    wxArrayString GetColumnsSelected();

    wxString m_bufferPool;
    bool m_cache = false;
    wxString m_degree;
    wxString m_instances;
    bool m_rowids = false;
    bool m_primaryKey = false;
    bool m_objectId = false;
    bool m_sequence = false;
    wxString m_owner;
    wxString m_master;
    wxString m_name;
    wxString m_logTrigger;
    wxString m_filterColumns;
    wxString m_includeNewValues;

  private:
    wxArrayString ColumnsBut(const wxString& table, const char* what);
};
