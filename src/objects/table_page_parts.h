#pragma once
// Pieces the table editor's kind pages share: the add/delete tool bar of a
// row grid, the grids of labelled columns, the owner picker, the storage
// event that tells the editor a page changed, and the key column grids'
// moves and choices.
#include <wx/arrstr.h>
#include <wx/string.h>

class wxBitmapComboBox;
class wxToolBar;
class wxWindow;
namespace vzgrid {
class EzGrid;
}

// A flat tool bar with an "insert" and a "delete" tool.
wxToolBar* MakeRowToolBar(wxWindow* parent, int addId, int deleteId);
// An empty grid of the given column labels, without row labels.
vzgrid::EzGrid* MakeLabelledGrid(wxWindow* parent, int id, const wxSize& size,
                                 const wxArrayString& labels);
// Fills `picker` with the session's owners and selects the session's user;
// returns that user's name (empty without a session).
wxString FillOwnerPicker(wxBitmapComboBox* picker);
// Tells the editor (and whoever else listens) that `page` was edited.
void RaiseStorageEvent(wxWindow* page);

// Moves the text of the cursor row of a one-column key grid one row up
// (`step` -1) or down (1); nothing at the ends or without a cursor row.
void MoveKeyRow(vzgrid::EzGrid* grid, int step);

// What the buttons beside a key grid do, after an open cell editor has
// handed in its text: append a row (cursor on it), delete the cursor row,
// or move it.
enum class KeyGridEdit { Append, Delete, Up, Down };
void EditKeyGrid(vzgrid::EzGrid* grid, KeyGridEdit edit);
// The choices a key cell offers: `names` without the texts of the other
// rows (the row being left keeps its name offered).
wxArrayString FreeKeyChoices(const wxArrayString& names, vzgrid::EzGrid* grid, int leaving);
