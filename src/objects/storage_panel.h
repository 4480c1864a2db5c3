#pragma once
// The storage clause editor shared by every editor that creates or alters a
// segment: tablespace, block use, extents and buffer pool of a table, index,
// cluster, partition or log (the segment layout), or the storage of one LOB
// column (the LOB layout). It shows the loaded or default values, records
// which of them the user changed and hands back exactly those as clause text.
#include <wx/dialog.h>
#include <wx/panel.h>

#include <cstdint>

class kxConnection;
class wxCheckBox;
class wxComboBox;
class wxGridBagSizer;
class wxRadioBox;
class wxTextCtrl;

namespace OraMetaDict {
class Cluster;
class Dictionary;
class Index;
class StorageExt;
class Table;
}  // namespace OraMetaDict

// Raised by a storage panel when the user edits it; the id is the panel's.
wxDECLARE_EVENT(wxEVT_STORAGE_EVENT, wxCommandEvent);

// How a byte count shows: in M when its K count is a whole number of M
// (zero included), otherwise in K. unit is 0 for K, 1 for M.
void ExtentToUnits(std::int64_t bytes, wxString& number, int& unit);

// A field's text is a plain count: one or more decimal digits.
bool IsWholeNumber(const wxString& text);

class kxStoragePanel : public wxPanel {
  public:
    enum Layout { SEGMENT = 0, LOB = 1 };
    enum {
        ID_TEXT = 6000,
        ID_TABLESPACE = 6001,
        ID_LOGGING = 6002,
        ID_BUFFER_POOL = 6003,
        ID_PERFORMANCE = 6004,
    };

    kxStoragePanel();
    kxStoragePanel(wxWindow* parent, int id, int kind);

    void Init();
    wxGridBagSizer* CreateHeadStorageSizer();
    wxGridBagSizer* CreateLOBStorageSizer();
    wxGridBagSizer* CreateStorageClauseSizer();

    // A new object: the session's tablespaces and the user's defaults.
    // Throws OraMetaDict::XNotFound when the user or the default tablespace
    // is not in the dictionary (the list is filled by then).
    void InitialDict();
    void InitialDict(const OraMetaDict::Dictionary& dictionary, const wxString& user);
    void InitAdditionProperties(const wxString& tablespace);
    void InitAdditionProperties(const OraMetaDict::Dictionary& dictionary,
                                const wxString& tablespace);

    void AssignStorage(OraMetaDict::Table& table);
    void AssignStorage(OraMetaDict::Cluster& cluster);
    void AssignStorage(OraMetaDict::StorageExt& storage);
    void AssignIndex(OraMetaDict::Index& index);
    // An existing LOB column, from the catalog; database errors go to the
    // caller.
    void AssignLob(const wxString& owner, const wxString& table, const wxString& column);
    void AssignLob(kxConnection* session, const wxString& owner, const wxString& table,
                   const wxString& column);

    // The clauses the user changed, each line ending in a line break; empty
    // when nothing changed.
    wxString GetPropertiesSql() const;
    // The LOB segment name the user typed, or empty.
    wxString GetSegmentName() const;
    // False, with the reason, when a changed count is not a whole number (or
    // UNLIMITED where that is allowed): nothing may be generated then.
    bool CheckValues(wxString& problem) const;

    void EnableControls(bool enable);
    void ResetModifiedInd();

    // Members the owners reach.
    wxComboBox* m_tablespace = nullptr;
    wxTextCtrl* m_pctFree = nullptr;
    wxTextCtrl* m_pctUsed = nullptr;
    wxTextCtrl* m_iniTrans = nullptr;
    wxTextCtrl* m_maxTrans = nullptr;
    wxComboBox* m_logging = nullptr;
    wxTextCtrl* m_segmentName = nullptr;
    wxTextCtrl* m_chunk = nullptr;
    wxTextCtrl* m_pctVersion = nullptr;
    wxCheckBox* m_storeInRow = nullptr;
    wxRadioBox* m_performance = nullptr;
    wxTextCtrl* m_initial = nullptr;
    wxComboBox* m_initialUnit = nullptr;
    wxTextCtrl* m_next = nullptr;
    wxComboBox* m_nextUnit = nullptr;
    wxTextCtrl* m_minExtents = nullptr;
    wxTextCtrl* m_maxExtents = nullptr;
    wxTextCtrl* m_pctIncrease = nullptr;
    wxTextCtrl* m_freeLists = nullptr;
    wxTextCtrl* m_freeListGroups = nullptr;
    wxComboBox* m_bufferPool = nullptr;
    bool m_tablespaceChanged = false;
    bool m_loggingChanged = false;
    bool m_bufferPoolChanged = false;
    int m_kind = SEGMENT;

  private:
    void Changed(wxCommandEvent& event);
    void TablespaceSelected(wxCommandEvent& event);
    void LogBufferSelected(wxCommandEvent& event);
    void RaiseStorageEvent();
    // Puts a value into a field without counting it as the user's edit.
    static void Show(wxTextCtrl* field, const wxString& text);
    void ShowExtent(wxTextCtrl* field, wxComboBox* unit, std::int64_t bytes);
    void ShowSegment(const OraMetaDict::StorageExt& storage, const wxString& tablespace,
                     bool clearList);
    // The LOB choices as the last filler left them: what the dialog writes
    // is what differs from them.
    bool m_storeInRowLoaded = true;
    // The dictionary the new object's defaults came from.
    const OraMetaDict::Dictionary* m_dictionary = nullptr;
    int m_performanceLoaded = 0;

    wxDECLARE_DYNAMIC_CLASS(kxStoragePanel);
    wxDECLARE_EVENT_TABLE();
};

class kxStorageDlg : public wxDialog {
  public:
    kxStorageDlg();
    kxStorageDlg(int kind, wxWindow* parent, int id, const wxString& caption,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(450, 300),
                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    void Init() {}
    void CreateControls();

    kxStoragePanel* m_storagePanel = nullptr;
    int m_kind = 0;

  private:
    void OnOk(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(kxStorageDlg);
    wxDECLARE_EVENT_TABLE();
};
