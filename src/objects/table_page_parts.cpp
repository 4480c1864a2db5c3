/*
 * Builds and edits small widgets for the table editor's pages and keeps no state between calls:
 * what the functions need comes from the widget they are given or from the current session.
 * EditKeyGrid serves the buttons beside a key grid and hands the two moves to MoveKeyRow, while
 * FreeKeyChoices reads the same column 0 to see which names are taken. Both editing functions work
 * on cell values, so an open cell editor has to hand in its text before they read or shift rows.
 */
#include "objects/table_page_parts.h"

#include <wx/artprov.h>
#include <wx/bmpcbox.h>
#include <wx/toolbar.h>

#include "core/art.h"
#include "db/connection.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/storage_panel.h"

using namespace vzgrid;

wxToolBar* MakeRowToolBar(wxWindow* parent, int addId, int deleteId)
{
    auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER);
    const wxSize size(22, 22);
    bar->SetToolBitmapSize(size);
    bar->AddTool(addId, _("insert"), wxArtProvider::GetBitmap(wxART_PLUS, wxART_TOOLBAR, size),
                 _("Add"));
    bar->AddTool(deleteId, _("delete"), wxArtProvider::GetBitmap(wxART_MINUS, wxART_TOOLBAR, size),
                 _("Delete"));
    bar->Realize();
    return bar;
}

EzGrid* MakeLabelledGrid(wxWindow* parent, int id, const wxSize& size, const wxArrayString& labels)
{
    auto* grid = new EzGrid(parent, id, wxDefaultPosition, size,
                            wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER, "panel");
    grid->SetRowLabelSize(0);
    grid->SetColLabelSize(20);
    grid->SetDefaultRowSize(20);
    grid->SetDefaultColSize(50);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // The columns exist only from here on, so the labels and widths have to be set after this
    // call.
    grid->CreateGrid(0, static_cast<int>(labels.size()));
    for (size_t col = 0; col < labels.size(); ++col) {
        grid->SetColLabelValue(static_cast<int>(col), labels[col]);
        grid->SetColSize(static_cast<int>(col), grid->GetCharWidth() * 30);
    }
    return grid;
}

wxString FillOwnerPicker(wxBitmapComboBox* picker)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return wxString();
    const wxString user = session->GetUser();
    picker->Clear();
    // Stays 0 if the session's user is not among the owners; the first one is then selected.
    int selected = 0;
    for (const wxString& owner : OraMetaDict::Loader::ListSchema(session)) {
        // The count before Append is the index this owner is about to get: 2 for the third one.
        if (owner == user)
            selected = static_cast<int>(picker->GetCount());
        picker->Append(owner, FrameBitmap("schema", 16));
    }
    if (picker->GetCount() > 0)
        picker->SetSelection(selected);
    return user;
}

void RaiseStorageEvent(wxWindow* page)
{
    // The event carries the page's own id, so a listener can bind to that id. ProcessEvent runs
    // the handlers before it returns.
    wxCommandEvent event(wxEVT_STORAGE_EVENT, page->GetId());
    event.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(event);
}

void MoveKeyRow(EzGrid* grid, int step)
{
    if (grid->IsCellEditControlEnabled())
        grid->SaveEditControlValue();
    const int row = grid->GetGridCursorRow();
    const int target = row + step;
    // A grid of 3 rows with the cursor on row 2 and step 1 gives target 3, which is refused.
    if (row < 0 || row >= grid->GetNumberRows() || target < 0 || target >= grid->GetNumberRows())
        return;
    grid->BeginBatch();
    const wxString moved = grid->GetCellValue(row, 0);
    grid->SetCellValue(row, 0, grid->GetCellValue(target, 0));
    grid->SetCellValue(target, 0, moved);
    // The cursor goes with the moved text, so a repeated call carries the same name further.
    grid->SetGridCursor(target, 0);
    grid->EndBatch();
}

void EditKeyGrid(EzGrid* grid, KeyGridEdit edit)
{
    if (grid->IsCellEditControlEnabled())
        grid->SaveEditControlValue();
    switch (edit) {
    case KeyGridEdit::Append:
        grid->AppendRows(1);
        grid->SetGridCursor(grid->GetNumberRows() - 1, 0);
        break;
    case KeyGridEdit::Delete: {
        const int row = grid->GetGridCursorRow();
        if (row >= 0 && row < grid->GetNumberRows())
            grid->DeleteRows(row, 1);
        break;
    }
    case KeyGridEdit::Up:
        MoveKeyRow(grid, -1);
        break;
    case KeyGridEdit::Down:
        MoveKeyRow(grid, 1);
        break;
    }
}

wxArrayString FreeKeyChoices(const wxArrayString& names, EzGrid* grid, int leaving)
{
    wxArrayString free = names;
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        const wxString used = grid->GetCellValue(row, 0);
        if (row == leaving || used.empty())
            continue;
        // The comparison is case-sensitive, and a name that is not in the list is passed over.
        const int at = free.Index(used);
        if (at != wxNOT_FOUND)
            free.RemoveAt(at);
    }
    return free;
}
