/*
 * Builds a modal dialog that collects a path or the clipboard as target, plus a format, and hands
 * them to the caller through getters after it closes. Nothing is exported or checked for
 * writability here: OK just ends the modal loop, and the update handler keeps that button disabled
 * until there is a target. The position in the format list doubles as the ExportFormat value,
 * which also picks the filters Browse offers.
 */
#include "worksheet/export_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

kxExportDlg::kxExportDlg(wxWindow* parent, int id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // Command events from the controls stop at this dialog instead of travelling on to the parent
    // window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxGetTranslation("Export to"));
    auto* grid = new wxFlexGridSizer(3, 3, 4, 4);
    grid->AddGrowableCol(2);

    // The controls are children of the static box, not of the dialog; their command events climb
    // to the dialog, where the handlers are bound.
    wxWindow* area = box->GetStaticBox();
    m_file = new wxComboBox(area, wxID_ANY, wxString(), wxDefaultPosition,
                            wxSize(ConvertDialogToPixels(wxSize(200, -1)).x, -1), 0, nullptr, wxCB_DROPDOWN);
    // The order must match the values of ExportFormat, because GetFormat casts the selected index.
    const wxString formats[] = {"HTML", "XML", "SQL file", "CSV file", "TSV file"};
    m_format = new wxComboBox(area, ID_FORMAT, formats[0], wxDefaultPosition, wxDefaultSize, 5, formats,
                              wxCB_READONLY);
    m_format->SetSelection(0);
    m_clipboard = new wxCheckBox(area, ID_CLIPBOARD, wxGetTranslation("Save To Clipboard"));

    grid->Add(new wxStaticText(area, wxID_ANY, wxGetTranslation("File Name:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_file, 0, wxEXPAND);
    grid->Add(new wxButton(area, ID_BROWSE, wxGetTranslation("&Browse")), 0);
    grid->Add(new wxStaticText(area, wxID_ANY, wxGetTranslation("Format:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_format, 0, wxEXPAND);
    grid->Add(4, 4);
    // Fills the label cell of the third row, so that the check box lands under the format box.
    grid->Add(4, 4);
    grid->Add(m_clipboard, 0);
    box->Add(grid, 1, wxEXPAND | wxALL, 5);
    top->Add(box, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel")), 0, wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, wxGetTranslation("&Ok"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(top);
    Centre();

    Bind(wxEVT_BUTTON, &kxExportDlg::OnOKClick, this, wxID_OK);
    Bind(wxEVT_BUTTON, &kxExportDlg::OnBrowseClick, this, ID_BROWSE);
    Bind(wxEVT_CHECKBOX, &kxExportDlg::OnClipboardClick, this, ID_CLIPBOARD);
    Bind(wxEVT_UPDATE_UI, &kxExportDlg::OnUpdateUI, this, wxID_OK);
}

ExportFormat kxExportDlg::GetFormat() const
{
    // No selection gives -1 and falls back to HTML. The upper bound 4 is the last index of the
    // five formats and has to grow with that list.
    const int index = m_format->GetSelection();
    return index >= 0 && index <= 4 ? static_cast<ExportFormat>(index) : ExportFormat::Html;
}

wxString kxExportDlg::GetFileName() const
{
    // The text is returned even while the box is disabled, so ToClipboard decides whether it
    // counts.
    return m_file->GetValue();
}

bool kxExportDlg::ToClipboard() const
{
    return m_clipboard->GetValue();
}

wxString kxExportDlg::FilterFor(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Html: return "HTML file (*.html)|*.html";
    case ExportFormat::Xml: return "XML file (*.xml)|*.xml";
    case ExportFormat::Sql: return "SQL file (*.sql)|*.sql|All files (*.*)|*.*";
    case ExportFormat::Csv: return "CSV file (*.csv)|*.csv|Text file (*.txt)|*.txt";
    case ExportFormat::Tsv: return "Text file (*.txt)|*.txt|CSV file (*.csv)|*.csv";
    }
    return wxString();
}

void kxExportDlg::OnOKClick(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void kxExportDlg::OnBrowseClick(wxCommandEvent&)
{
    // Changing directory moves the whole process to the chosen folder, which relative paths are
    // resolved against afterwards.
    wxFileDialog dialog(this, "Save", wxString(), wxString(), FilterFor(GetFormat()),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    // Selecting the appended entry puts the path into the text field; earlier picks stay in the
    // drop-down.
    m_file->Append(dialog.GetPath());
    m_file->SetSelection(m_file->GetCount() - 1);
}

void kxExportDlg::OnClipboardClick(wxCommandEvent&)
{
    // Disabling keeps the typed path, so clearing the check box brings it back into use.
    m_file->Enable(!m_clipboard->GetValue());
}

void kxExportDlg::OnUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(!m_file->GetValue().empty() || m_clipboard->GetValue());
}
