/*
 * Edits the parts of a table that apply when it is index-organized: threshold, compression,
 * overflow segment and the primary key's name and columns. The page keeps no model of its own.
 * Input gathers the controls, two touched flags and the table editor's own data into one
 * IndexOrganizedInput, from which separate functions write the CREATE text or the ALTER
 * statements. Column names come from the table editor's grid at the time they are needed, and
 * AssignStorage switches the page to the state of an existing table.
 */
#include "objects/iot_page.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/frame_host.h"
#include "grid/ez_grid.h"
#include "metadict/storage.h"
#include "objects/frame_access.h"
#include "objects/storage_panel.h"
#include "objects/table_page_parts.h"
#include "objects/table_panel.h"

using namespace vzgrid;

// The handlers are bound once the controls exist and hold their starting values. The page keeps a
// plain pointer to the table editor and reads its column grid, storage page and object info later,
// so the editor must outlive the page's use.
kxIndexOrganizePanel::kxIndexOrganizePanel(wxWindow* parent, int id, kxTablePanel* editor)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      m_editor(editor)
{
    CreateControls();
    m_pctThreshold->Bind(wxEVT_TEXT, &kxIndexOrganizePanel::OnPCTThresholdChanged, this);
    m_overflow->Bind(wxEVT_CHECKBOX, &kxIndexOrganizePanel::OnOverflowClicked, this);
    m_overflowColumn->Bind(wxEVT_COMBOBOX, &kxIndexOrganizePanel::OnOverflowColumnSelected, this);
    m_overflowStorage->Bind(wxEVT_BUTTON, &kxIndexOrganizePanel::OnOverflowStorage, this);
    for (wxBitmapButton* button : m_buttons)
        button->Bind(wxEVT_BUTTON, &kxIndexOrganizePanel::OnButton, this);
    m_keyGrid->Bind(wxEVT_GRID_SELECT_CELL, &kxIndexOrganizePanel::OnGridCellSelect, this);
    m_columnChosen = m_overflowClicked = false;
}

void kxIndexOrganizePanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* io = new wxStaticBoxSizer(wxHORIZONTAL, this, _("IO Clause"));
    wxWindow* ioBox = io->GetStaticBox();
    io->Add(new wxStaticText(ioBox, wxID_STATIC, _("PCT Threshold:")), 0,
            wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_pctThreshold = new wxTextCtrl(ioBox, ID_PCT, wxString(), wxDefaultPosition, wxSize(80, -1), 0,
                                    wxTextValidator(wxFILTER_DIGITS));
    // ChangeValue sets a word that the digits validator would not let the user type. It raises no
    // event and leaves IsModified false, which Input later reports as "not edited".
    m_pctThreshold->ChangeValue(_("Default"));
    io->Add(m_pctThreshold, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    io->Add(new wxStaticText(ioBox, wxID_STATIC, _("Compress:")), 0,
            wxALL | wxALIGN_CENTER_VERTICAL, 5);
    wxArrayString compress;
    compress.Add(_("Yes"));
    compress.Add(_("No"));
    compress.Add(_("Default"));
    m_compress = new wxComboBox(ioBox, wxID_ANY, _("Default"), wxDefaultPosition,
                                wxSize(100, -1), compress);
    io->Add(m_compress, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_overflow = new wxCheckBox(ioBox, ID_OVERFLOW, _("Use Overflow Clause"));
    io->Add(m_overflow, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(io, 0, wxEXPAND | wxALL, 5);

    auto* overflow = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
    wxWindow* overflowBox = overflow->GetStaticBox();
    overflow->Add(new wxStaticText(overflowBox, wxID_STATIC, _("Nominated Overflow column:")), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_overflowColumn = new wxComboBox(overflowBox, ID_OVERFLOW_COLUMN, wxString(),
                                      wxDefaultPosition, wxSize(240, -1), 0, nullptr,
                                      wxCB_READONLY);
    // The column box and the storage button start disabled, to match the unticked overflow box.
    // OnOverflowClicked and AssignStorage open them.
    m_overflowColumn->Disable();
    overflow->Add(m_overflowColumn, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    overflow->AddStretchSpacer();
    m_overflowStorage = new wxButton(overflowBox, ID_OVERFLOW_STORAGE, _("Overflow Storage.."));
    m_overflowStorage->Disable();
    overflow->Add(m_overflowStorage, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(overflow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* key = new wxStaticBoxSizer(wxVERTICAL, this, _("Primary Key Constraint for IOT"));
    wxWindow* keyBox = key->GetStaticBox();
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(keyBox, wxID_STATIC, _("Index Name:")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_indexName = new wxTextCtrl(keyBox, wxID_ANY, wxString(), wxDefaultPosition, wxSize(280, -1));
    nameRow->Add(m_indexName, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    key->Add(nameRow, 0);
    key->Add(new wxStaticText(keyBox, wxID_STATIC, _("Selected Columns:")), 0, wxLEFT | wxTOP, 5);
    auto* gridRow = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString keyLabels;
    keyLabels.Add(_("Column Name"));
    m_keyGrid = MakeLabelledGrid(keyBox, ID_KEYS, wxSize(260, 150), keyLabels);
    m_keyGrid->SetDefaultRowSize(16);
    gridRow->Add(m_keyGrid, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // The icons, the tips, the ids counted up from ID_UP and the edits in OnButton share one
    // order: up, down, add, remove. A change to one of them must be made in all four.
    const wxString arts[4] = {wxART_GO_UP, wxART_GO_DOWN, wxART_PLUS, wxART_MINUS};
    const char* tips[4] = {"Move Up", "Move Down", "Add Column", "Remove Column"};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new wxBitmapButton(
            keyBox, ID_UP + i, wxArtProvider::GetBitmap(arts[i], wxART_BUTTON, wxSize(16, 16)),
            wxDefaultPosition, wxSize(28, 28));
        m_buttons[i]->SetToolTip(wxGetTranslation(tips[i]));
        buttons->Add(m_buttons[i], 0, wxALL, 2);
    }
    gridRow->Add(buttons, 0);
    key->Add(gridRow, 1, wxEXPAND);
    top->Add(key, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

void kxIndexOrganizePanel::OnPCTThresholdChanged(wxCommandEvent&)
{
    ::RaiseStorageEvent(this);
}

// The flag records that the box was clicked, not that its value differs from the start: ticking
// and unticking leaves it true. Input therefore passes on both the flag and the current value.
void kxIndexOrganizePanel::OnOverflowClicked(wxCommandEvent&)
{
    m_overflowClicked = true;
    const bool on = m_overflow->GetValue();
    m_overflowColumn->Enable(on);
    m_overflowStorage->Enable(on);
    ::RaiseStorageEvent(this);
}

void kxIndexOrganizePanel::OnOverflowColumnSelected(wxCommandEvent&)
{
    m_columnChosen = true;
    ::RaiseStorageEvent(this);
}

// Creates the dialog on first use and keeps it, so its values survive closing. Its mere existence
// has meaning, because Input reports hasOverflowStorage when the pointer is set. Do not call this
// just to look something up.
kxStorageDlg* kxIndexOrganizePanel::OverflowDialog()
{
    if (!m_overflowDialog)
        m_overflowDialog = new kxStorageDlg(0, HostWindow(), -1, _("Storage for Overflow Table"),
                                            wxDefaultPosition, wxSize(450, 300),
                                            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    return m_overflowDialog;
}

void kxIndexOrganizePanel::OnOverflowStorage(wxCommandEvent&)
{
    // Defaults are loaded only when the dialog is created here. If AssignStorage made it, or the
    // user opened it before, loading them again would overwrite the values it holds.
    if (!m_overflowDialog) {
        OverflowDialog();
        try {
            m_overflowDialog->m_storagePanel->InitialDict();
        } catch (const std::exception&) {
            // The tablespace list is filled; the defaults stay blank.
        }
    }
    m_overflowDialog->ShowModal();
}

void kxIndexOrganizePanel::OnButton(wxCommandEvent& event)
{
    const KeyGridEdit edits[4] = {KeyGridEdit::Up, KeyGridEdit::Down, KeyGridEdit::Append,
                                  KeyGridEdit::Delete};
    // Turns the button's id into an index into edits: ID_UP gives 0, ID_UP + 3 gives 3 for Delete.
    // Other ids are ignored.
    const int at = event.GetId() - ID_UP;
    if (at >= 0 && at < 4)
        EditKeyGrid(m_keyGrid, edits[at]);
}

// Builds the drop-down for a key cell when it is selected, so that columns added or renamed in the
// table editor since then are on offer. Rows marked read-only keep their cell as it is.
void kxIndexOrganizePanel::OnGridCellSelect(wxGridEvent& event)
{
    event.Skip();
    const int row = event.GetRow();
    if (row < 0 || row >= m_keyGrid->GetNumberRows() || m_keyGrid->IsReadOnly(row, 0))
        return;
    wxArrayString names;
    EzGrid* columns = m_editor->m_columnGrid;
    for (int r = 0; r < columns->GetNumberRows(); ++r)
        names.Add(columns->GetCellValue(r, COL_NAME));
    m_keyGrid->SetCellEditor(
        row, 0,
        new wxGridCellChoiceEditor(FreeKeyChoices(names, m_keyGrid, m_keyGrid->GetGridCursorRow()),
                                   false));
}

void kxIndexOrganizePanel::RefreshOverflowColumns()
{
    // Clearing the list loses the selection, so the choice is remembered by name and looked up
    // again. If that column was renamed or removed, nothing is selected afterwards.
    const wxString chosen = m_overflowColumn->GetValue();
    m_overflowColumn->Clear();
    EzGrid* columns = m_editor->m_columnGrid;
    int keep = wxNOT_FOUND;
    for (int r = 0; r < columns->GetNumberRows(); ++r) {
        const wxString name = columns->GetCellValue(r, COL_NAME);
        m_overflowColumn->Append(name);
        // The empty test keeps an unnamed row of the column grid from matching when nothing had
        // been chosen.
        if (name == chosen && !chosen.empty())
            keep = r;
    }
    if (keep != wxNOT_FOUND)
        m_overflowColumn->SetSelection(keep);
}

// A tablespace name is the sign that the table already has an overflow segment. The box is then
// ticked and locked, with its column and storage open to edits. Without one, the box stays free so
// that a segment can be added. The key's name, the key buttons and compression are locked in both
// cases.
void kxIndexOrganizePanel::AssignStorage(OraMetaDict::StorageExt& overflow)
{
    const bool has = !overflow.m_strTablespaceName.empty();
    if (has) {
        OverflowDialog()->m_storagePanel->AssignStorage(overflow);
        m_overflow->SetValue(true);
        m_overflow->Disable();
        m_overflowColumn->Enable();
    } else {
        m_overflow->SetValue(false);
        m_overflow->Enable();
        m_overflowColumn->Disable();
    }
    m_overflowStorage->Enable(has);
    m_indexName->Disable();
    for (wxBitmapButton* button : m_buttons)
        button->Disable();
    m_compress->Disable();
    // Loading is not an edit, so both flags are cleared at the end, before the user can touch the
    // page.
    m_columnChosen = m_overflowClicked = false;
}

// Reads the cells as stored. Unlike Input, it does not save an open cell editor first.
wxString kxIndexOrganizePanel::GetKeyColumns() const
{
    std::vector<wxString> columns;
    for (int row = 0; row < m_keyGrid->GetNumberRows(); ++row)
        columns.push_back(m_keyGrid->GetCellValue(row, 0));
    return JoinFilled(columns, ",");
}

IndexOrganizedInput kxIndexOrganizePanel::Input() const
{
    // Saves a name still being edited in the key grid, as the loop below reads stored cell values.
    if (m_keyGrid->IsCellEditControlEnabled())
        m_keyGrid->SaveEditControlValue();
    IndexOrganizedInput in;
    const COMMOM::kxObjectInfo info = m_editor->GetObjectInfo();
    in.isNew = info.status == 1;
    in.owner = info.owner;
    in.table = info.name;
    in.indexName = m_indexName->GetValue();
    for (int row = 0; row < m_keyGrid->GetNumberRows(); ++row)
        in.keyColumns.push_back(m_keyGrid->GetCellValue(row, 0));
    in.pctThreshold = m_pctThreshold->GetValue();
    // The translated word is turned back into a fixed one, so the functions that write the SQL do
    // not depend on the user's language. Compression below gets the same treatment, with "Default"
    // or other text becoming an empty string.
    if (in.pctThreshold == _("Default"))
        in.pctThreshold = "Default";
    in.pctThresholdEdited = m_pctThreshold->IsModified();
    const wxString compress = m_compress->GetValue();
    in.compress = compress == _("Yes") ? wxString("Yes") : compress == _("No") ? wxString("No")
                                                                                : wxString();
    in.storageSql = m_editor->m_storagePage->GetPropertiesSql();
    in.overflow = m_overflow->GetValue();
    in.overflowClicked = m_overflowClicked;
    in.overflowColumn = m_overflowColumn->GetValue();
    in.columnChosen = m_columnChosen;
    in.hasOverflowStorage = m_overflowDialog != nullptr;
    // The overflow clauses exist only if the dialog was created, by the storage button or by
    // AssignStorage. Otherwise overflowStorage stays empty.
    if (m_overflowDialog)
        in.overflowStorage = m_overflowDialog->m_storagePanel->GetPropertiesSql();
    return in;
}

wxString kxIndexOrganizePanel::GetSQL(const wxString& oidClause) const
{
    return IndexOrganizedSql(Input(), oidClause);
}

// Starts from the same Input as GetSQL, but returns separate statements for a table that already
// exists. The edited and clicked flags in Input tell what the user touched.
wxArrayString kxIndexOrganizePanel::GetModifySQL() const
{
    return IndexOrganizedAlters(Input());
}
