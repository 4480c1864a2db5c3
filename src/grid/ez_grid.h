// The grid of the schema object editors: the plain grid control with sizes
// taken from the label font, a small best size, rows that always validate
// and editing on the first click.
#pragma once

#include "grid/grid.h"

namespace vzgrid {

class EzGrid : public wxGrid {
public:
    EzGrid(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
           const wxString& name);
    ~EzGrid() override;

    bool DoValidation(int row) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnCellLeftClick(wxGridEvent& event);

    // The selection object taken out of the grid by a click on a selected
    // cell of the first column; kept only so that it is freed with the grid.
    wxGridSelection* m_takenSelection;

    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(EzGrid);
};

}  // namespace vzgrid
