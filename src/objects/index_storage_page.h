#pragma once
// The "Index Storage" page of the index and constraint editors until the
// shared storage-clause editor joins this build: it shows the storage an
// existing index has, read-only, and asks for no changes, so the editors'
// statements carry no storage clause.
#include <wx/panel.h>

class wxTextCtrl;
namespace OraMetaDict {
class Index;
}

class IndexStoragePage : public wxPanel {
  public:
    IndexStoragePage(wxWindow* parent, int id);

    // A new segment: the session user's default tablespace, nothing else.
    void InitialDict();
    // Shows an existing index's storage.
    void AssignIndex(const OraMetaDict::Index& index);
    void EnableControls(bool enable);
    // The changed storage items as clauses; none can be changed here.
    wxString GetPropertiesSql() const { return wxString(); }
    // Forgets which items were changed.
    void ResetChanged() {}

    wxTextCtrl* m_tablespace = nullptr;
    wxTextCtrl* m_initial = nullptr;
    wxTextCtrl* m_next = nullptr;
    wxTextCtrl* m_pctFree = nullptr;
    wxTextCtrl* m_iniTrans = nullptr;
    wxTextCtrl* m_maxTrans = nullptr;
    wxTextCtrl* m_logging = nullptr;
};

// An extent's text as the storage editors show it: whole megabytes as "n M",
// otherwise kilobytes as "n K" (0 bytes reads "0 M").
wxString ExtentText(long long bytes);
