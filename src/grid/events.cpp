// The grid's event classes and event types.
#include "grid/grid.h"

namespace vzgrid {

// Each type gets its number while the program starts, so the values are not compile-time constants
// and cannot be case labels. The class named with a type is the one its handlers receive, so an
// event sent under that type must be of that class.
wxDEFINE_EVENT(wxEVT_GRID_CELL_LEFT_CLICK, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_CELL_RIGHT_CLICK, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_CELL_LEFT_DCLICK, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_CELL_RIGHT_DCLICK, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_LABEL_LEFT_CLICK, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_LABEL_RIGHT_CLICK, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_LABEL_LEFT_DCLICK, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_LABEL_RIGHT_DCLICK, wxGridEvent);
// Size events carry one line index instead of a cell, hence a class of their own.
wxDEFINE_EVENT(wxEVT_GRID_ROW_SIZE, wxGridSizeEvent);
wxDEFINE_EVENT(wxEVT_GRID_COL_SIZE, wxGridSizeEvent);
wxDEFINE_EVENT(wxEVT_GRID_RANGE_SELECT, wxGridRangeSelectEvent);
wxDEFINE_EVENT(wxEVT_GRID_CELL_CHANGE, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_SELECT_CELL, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_EDITOR_SHOWN, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_EDITOR_HIDDEN, wxGridEvent);
wxDEFINE_EVENT(wxEVT_GRID_EDITOR_CREATED, wxGridEditorCreatedEvent);

// A row, column or position of -1 means that none was given.
wxGridEvent::wxGridEvent()
    : m_row(-1), m_col(-1), m_x(-1), m_y(-1), m_selecting(false), m_control(false),
      m_meta(false), m_shift(false), m_alt(false)
{
}

// The flags are passed as control, shift, alt, meta, but the members stand in the order control,
// meta, shift, alt. All are plain bools, so the compiler does not notice swapped arguments.
wxGridEvent::wxGridEvent(int id, wxEventType type, wxObject* obj, int row, int col, int x, int y,
                         bool sel, bool control, bool shift, bool alt, bool meta)
    : wxNotifyEvent(type, id), m_row(row), m_col(col), m_x(x), m_y(y), m_selecting(sel),
      m_control(control), m_meta(meta), m_shift(shift), m_alt(alt)
{
    SetEventObject(obj);
}

wxGridSizeEvent::wxGridSizeEvent()
    : m_rowOrCol(-1), m_x(-1), m_y(-1), m_control(false), m_meta(false), m_shift(false),
      m_alt(false)
{
}

// The flags have the same order as for wxGridEvent, with no selecting flag before them.
wxGridSizeEvent::wxGridSizeEvent(int id, wxEventType type, wxObject* obj, int rowOrCol, int x,
                                 int y, bool control, bool shift, bool alt, bool meta)
    : wxNotifyEvent(type, id), m_rowOrCol(rowOrCol), m_x(x), m_y(y), m_control(control),
      m_meta(meta), m_shift(shift), m_alt(alt)
{
    SetEventObject(obj);
}

wxGridRangeSelectEvent::wxGridRangeSelectEvent()
    : m_topLeft(wxGridNoCellCoords), m_bottomRight(wxGridNoCellCoords), m_selecting(false),
      m_control(false), m_meta(false), m_shift(false), m_alt(false)
{
}

// The corners are stored as given and not sorted, so the caller must pass the top left one first.
wxGridRangeSelectEvent::wxGridRangeSelectEvent(int id, wxEventType type, wxObject* obj,
                                               const wxGridCellCoords& topLeft,
                                               const wxGridCellCoords& bottomRight, bool sel,
                                               bool control, bool shift, bool alt, bool meta)
    : wxNotifyEvent(type, id), m_topLeft(topLeft), m_bottomRight(bottomRight), m_selecting(sel),
      m_control(control), m_meta(meta), m_shift(shift), m_alt(alt)
{
    SetEventObject(obj);
}

// Row and column start at 0 here and not at -1, so the null control is what marks an event that
// was not filled in.
wxGridEditorCreatedEvent::wxGridEditorCreatedEvent() : m_row(0), m_col(0), m_ctrl(nullptr) {}

// Based on wxCommandEvent and not wxNotifyEvent, so handlers cannot veto it. The control pointer
// is merely stored.
wxGridEditorCreatedEvent::wxGridEditorCreatedEvent(int id, wxEventType type, wxObject* obj,
                                                   int row, int col, wxControl* ctrl)
    : wxCommandEvent(type, id), m_row(row), m_col(col), m_ctrl(ctrl)
{
    SetEventObject(obj);
}

}  // namespace vzgrid

// These macros create objects by class name and therefore need the default constructors above. The
// qualified name becomes part of the registered name, which keeps these classes apart from the
// toolkit's own grid events.
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridEvent, wxNotifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridSizeEvent, wxNotifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridRangeSelectEvent, wxNotifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridEditorCreatedEvent, wxCommandEvent);
