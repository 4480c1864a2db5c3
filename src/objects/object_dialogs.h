#pragma once
// The dialogs of the schema objects that have no editor tab: directories,
// external procedure libraries and advanced queues. Each shows its
// statement, copies it to the clipboard, and runs it on OK.
#include <wx/dialog.h>

#include <vector>

#include "db/value.h"
#include "objects/account_statements.h"

class wxAuiNotebook;
class wxButton;
class wxTextCtrl;

class DirectoryDlg : public wxDialog {
  public:
    DirectoryDlg(wxString& name, wxString& path, wxWindow* parent, int id, const wxString& caption,
                 const wxPoint& pos, const wxSize& size, long style);
    wxString GetDirPath() const;
    wxString buildSQL() const;

    wxTextCtrl* m_nameBox = nullptr;
    wxTextCtrl* m_pathBox = nullptr;

  private:
    void Init();
    void OnOKClick(wxCommandEvent& event);
    void OnSelectDir(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);

    wxString m_name, m_path;
};

class LibraryDlg : public wxDialog {
  public:
    LibraryDlg(wxString& owner, wxString& name, wxWindow* parent, int id, const wxString& caption,
               const wxPoint& pos, const wxSize& size, long style);
    wxString buildSQL() const;

    wxTextCtrl* m_ownerBox = nullptr;
    wxTextCtrl* m_nameBox = nullptr;
    wxTextCtrl* m_pathBox = nullptr;

  private:
    void Init();
    void OnOKClick(wxCommandEvent& event);
    void OnSelectDir(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);

    wxString m_name, m_owner, m_fileSpec;
};

class QueuesDlg : public wxDialog {
  public:
    QueuesDlg(wxString& owner, wxString& name, wxWindow* parent, int id, const wxString& caption,
              const wxPoint& pos, const wxSize& size, long style);
    // The block as shown: create while nothing was edited, alter after.
    wxString BuildSQL() const;
    QueueSpec Spec() const;

    wxTextCtrl* m_owner = nullptr;
    wxTextCtrl* m_maxRetries = nullptr;
    wxTextCtrl* m_nameBox = nullptr;
    wxTextCtrl* m_retryDelay = nullptr;
    wxTextCtrl* m_table = nullptr;
    wxTextCtrl* m_retention = nullptr;
    wxTextCtrl* m_type = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxTextCtrl* m_sql = nullptr;
    wxButton* m_ok = nullptr;
    bool m_modified = false;

  private:
    void Init();
    void PopulateInfo();
    void OnTextChanged(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnOKClick(wxCommandEvent& event);
    void ShowSQL();

    wxString m_name, m_ownerName;
    // The boxes the user edited since the dialog opened.
    bool m_edited[4] = {false, false, false, false};
};

// Runs `sql` on the current session; the error line goes to the session's
// Output log and false comes back when it fails.
bool RunDialogStatement(wxWindow* parent, const wxString& sql, std::vector<kxWValue> values = {});
