#pragma once
// The in-cell editors of a result grid, one kind per column type. Each
// writes a changed value through the result table, which locks the row
// first; a refused lock leaves the cell as it was. NULL travels as a flag
// (an empty text), never as a special number.
#include <wx/combo.h>
#include <wx/textctrl.h>

#include "grid/grid.h"

// Posted by the "..." button of a LOB or object cell; the grid opens the
// value's editor or viewer for its cursor cell.
wxDECLARE_EVENT(wxEVT_FRDG_COMBO_CLICKED, wxCommandEvent);

// The text control of kxGridCellTextEditor: a double click inside it reaches
// the grid as a double click on the cell (the grid opens its viewers then).
class kxGridTextCtrl : public wxTextCtrl {
public:
    kxGridTextCtrl(wxWindow* parent, wxWindowID id, long style = 0);
    void SetCell(int row, int col, vzgrid::wxGrid* grid);

private:
    void OnLeftMouseDbClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    int m_row = -1;
    int m_col = -1;
    vzgrid::wxGrid* m_grid = nullptr;
};

// Text columns: input limited to the column's size.
class kxGridCellTextEditor : public vzgrid::wxGridCellTextEditor {
public:
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool EndEdit(int row, int col, vzgrid::wxGrid* grid) override;
    wxGridCellEditor* Clone() const override { return new kxGridCellTextEditor; }

protected:
    // Limits the control to the size the column was described with.
    void LimitToColumn(int col, vzgrid::wxGrid* grid);
    // Opens the control on a cell with `start` as its text.
    void OpenWith(int row, int col, vzgrid::wxGrid* grid, const wxString& start);
    // NULL is a flag of the cell, never a special number.
    static bool IsNullCell(int row, int col, vzgrid::wxGrid* grid);
    static void StoreNull(int row, int col, vzgrid::wxGrid* grid);
};

// Whole numbers of up to 18 digits, held as 64-bit integers.
class kxGridCellNumberEditor : public kxGridCellTextEditor {
public:
    kxGridCellNumberEditor(int min = -1, int max = -1) : m_min(min), m_max(max) {}
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool EndEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override { return new kxGridCellNumberEditor(m_min, m_max); }

private:
    int m_min, m_max;
    long m_startNumber = 0;
    bool m_startNull = true;
};

// Numbers with a scale that a double holds exactly (up to 15 digits).
class kxGridCellFloatEditor : public kxGridCellTextEditor {
public:
    kxGridCellFloatEditor(int width = -1, int precision = -1)
        : m_width(width), m_precision(precision)
    {
    }
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool EndEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override
    {
        return new kxGridCellFloatEditor(m_width, m_precision);
    }

private:
    int m_width, m_precision;
    double m_startNumber = 0;
    bool m_startNull = true;
};

// Numbers too long for either (NUMBER(19) and up, NUMBER without
// precision): edited and stored as their decimal text, digit for digit.
class kxGridCellDecimalEditor : public kxGridCellTextEditor {
public:
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    bool EndEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override { return new kxGridCellDecimalEditor; }
};

// DATE and TIMESTAMP columns: the text is read in the user's date formats.
class kxGridCellDateEditor : public kxGridCellTextEditor {
public:
    bool EndEdit(int row, int col, vzgrid::wxGrid* grid) override;
    wxGridCellEditor* Clone() const override { return new kxGridCellDateEditor; }
};

// A combo without a popup whose "..." button posts wxEVT_FRDG_COMBO_CLICKED
// to its parent.
class wxButtonCombo : public wxComboCtrl {
public:
    wxButtonCombo(wxWindow* parent, int id, const wxString& value, const wxPoint& pos,
                  const wxSize& size, long style, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxS("comboBox"));
    void OnButtonClick() override;

protected:
    void DoSetPopupControl(wxComboPopup*) override {}
};

// LOB, LONG, BFILE and object columns: typed text is never stored; values
// change only through the "..." button.
class kxGridCellButtonEditor : public vzgrid::wxGridCellEditor {
public:
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    void BeginEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool EndEdit(int row, int col, vzgrid::wxGrid* grid) override;
    void Reset() override;
    wxGridCellEditor* Clone() const override { return new kxGridCellButtonEditor; }
    wxString GetValue() const override;

private:
    wxButtonCombo* Combo() const { return static_cast<wxButtonCombo*>(m_control); }
    wxString m_startValue;
};

// The start text of the float editor: 15 significant digits, no trailing zeros.
wxString FloatEditorText(double value);
