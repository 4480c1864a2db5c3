#pragma once
// Asks where a result goes: a file (with the format) or the clipboard.
#include <wx/dialog.h>

#include "worksheet/export_writer.h"

class wxComboBox;
class wxCheckBox;
class wxUpdateUIEvent;

class kxExportDlg : public wxDialog {
public:
    enum { ID_BROWSE = 6000, ID_FORMAT = 6001, ID_CLIPBOARD = 6002 };

    kxExportDlg(wxWindow* parent, int id, const wxString& title);

    ExportFormat GetFormat() const;
    wxString GetFileName() const;
    bool ToClipboard() const;

    wxComboBox* fileBox() const { return m_file; }
    wxComboBox* formatBox() const { return m_format; }
    wxCheckBox* clipboardBox() const { return m_clipboard; }

    // The filters offered by Browse for the format chosen at that moment.
    static wxString FilterFor(ExportFormat format);

private:
    void OnOKClick(wxCommandEvent& event);
    void OnBrowseClick(wxCommandEvent& event);
    void OnClipboardClick(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    wxComboBox* m_file = nullptr;
    wxComboBox* m_format = nullptr;
    wxCheckBox* m_clipboard = nullptr;
};
