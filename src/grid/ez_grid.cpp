#include "grid/ez_grid.h"

#include <wx/intl.h>

namespace vzgrid {

wxBEGIN_EVENT_TABLE(EzGrid, wxGrid)
    EVT_GRID_CELL_LEFT_CLICK(EzGrid::OnCellLeftClick)
wxEND_EVENT_TABLE()

EzGrid::EzGrid(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name)
    : wxGrid(parent, id, pos, size, style, name), m_takenSelection(nullptr)
{
    int w = 0, h = 0;
    wxFont font = GetLabelFont();
    GetTextExtent(_("W"), &w, &h, nullptr, nullptr, &font);
    SetColLabelSize(h + 6);
    SetDefaultRowSize(h + 4, true);
    // The grid's constructor measured its best size before this class
    // could answer.
    InvalidateBestSize();
}

EzGrid::~EzGrid()
{
    delete m_takenSelection;
}

wxSize EzGrid::DoGetBestSize() const
{
    // Object editors size their grids through sizers and the size they pass;
    // a best size grown with the rows would push their dialogs apart.
    return wxSize(100, 80);
}

bool EzGrid::DoValidation(int)
{
    return true;
}

void EzGrid::OnCellLeftClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    m_waitForSlowClick = true;
    SetGridCursor(row, col);

    if (wxGridCellEditor* editor = GetCellEditor(row, col)) {
        if (int* point = static_cast<int*>(editor->GetClientData())) {
            wxPoint screen = ClientToScreen(event.GetPosition());
            point[0] = screen.x;
            point[1] = screen.y;
            EnableCellEditControl(true);
        }
        editor->DecRef();
    }

    if (col == 0 && m_selection && IsInSelection(row, col)) {
        // A click on a selected cell of the first column leaves the grid
        // without a selection object from then on.
        delete m_takenSelection;
        m_takenSelection = m_selection;
        m_selection = nullptr;
    }
    event.Skip();
}

}  // namespace vzgrid
