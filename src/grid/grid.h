// The program's grid control: a spreadsheet-like view of a virtual data
// table with per-cell attributes, renderers, editors, events and selection.
//
// It lives in namespace vzgrid so that its classes never meet the toolkit's
// own grid classes of the same names; no file of the program includes the
// toolkit's grid header. Run-time class names carry the namespace, so the
// toolkit's RTTI table sees no duplicates.
#pragma once

#include <wx/bitmap.h>
#include <wx/clntdata.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>
#include <wx/window.h>

#include <functional>
#include <unordered_map>
#include <vector>

#include "core/hidden_children_aside.h"

// These controls appear here only in pointer types, so a forward declaration is enough, and a
// source that calls into them includes their headers itself. They stand outside the namespace on
// purpose: declared first inside vzgrid, the same names would make new, unrelated types.
class wxComboBox;
class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

// Declared at global scope for the same reason: wxGridPaintBuffer's member must point to the
// library's own struct, not to a vzgrid type of that name.
struct _cairo_surface;  // the graphics library's surface, which the windows keep

namespace vzgrid {

// The classes refer to one another in a circle: the grid holds an attribute, the attribute holds a
// renderer, and the renderer's Draw takes the grid. Declaring the names first lets each class be
// written in turn.
class wxGrid;
class wxGridTableBase;
class wxGridCellAttr;
class wxGridCellAttrProvider;
class wxGridCellRenderer;
class wxGridCellEditor;
class wxGridSelection;
class wxGridTypeRegistry;
class wxGridWindow;
class CellCheckBox;
class wxGridRowLabelWindow;
class wxGridColLabelWindow;
class wxGridCornerLabelWindow;
class LineBatch;

// ---------------------------------------------------------------------------
// Coordinates

class wxGridCellCoords {
public:
    // A fresh object is (-1, -1), the very value operator! tests for, so a default-constructed
    // coordinate means "no cell" until it is set.
    wxGridCellCoords() : m_row(-1), m_col(-1) {}
    wxGridCellCoords(int r, int c) : m_row(r), m_col(c) {}
    int GetRow() const { return m_row; }
    void SetRow(int r) { m_row = r; }
    int GetCol() const { return m_col; }
    void SetCol(int c) { m_col = c; }
    void Set(int r, int c) { m_row = r; m_col = c; }
    bool operator==(const wxGridCellCoords& o) const { return m_row == o.m_row && m_col == o.m_col; }
    bool operator!=(const wxGridCellCoords& o) const { return !(*this == o); }
    // Lets code write !coords for "no cell". Both parts must be -1: (-1, -1) gives true, while
    // (-1, 3) gives false although it names no cell either. Code that accepts partly set
    // coordinates has to check row and column itself.
    bool operator!() const { return m_row == -1 && m_col == -1; }

private:
    int m_row, m_col;
};

// The extern is needed because a const object at namespace scope is otherwise private to each
// source that includes the header. With it there is one shared object of each, defined in one
// source. Do not rely on them in the initialiser of a global elsewhere, since the order of
// initialisation between sources is not fixed.
extern const wxGridCellCoords wxGridNoCellCoords;
extern const wxRect wxGridNoCellRect;

// An owning array of coordinates, with the toolkit's array vocabulary.
class wxGridCellCoordsArray : public std::vector<wxGridCellCoords> {
public:
    size_t GetCount() const { return size(); }
    bool IsEmpty() const { return empty(); }
    void Add(const wxGridCellCoords& c) { push_back(c); }
    // Goes through at(), so a bad index throws std::out_of_range, whereas the inherited operator[]
    // makes no such promise.
    const wxGridCellCoords& Item(size_t i) const { return at(i); }
    wxGridCellCoords& Item(size_t i) { return at(i); }
    // Removes the half-open range [i, i + n): RemoveAt(2, 3) on five entries erases indices 2, 3
    // and 4. Nothing checks the range, so i + n must not exceed the size.
    void RemoveAt(size_t i, size_t n = 1) { erase(begin() + i, begin() + i + n); }
    // Mind the capital: Empty() throws the entries away, while the inherited empty() only asks
    // whether there are any.
    void Empty() { clear(); }
    void Clear() { clear(); }
};

// ---------------------------------------------------------------------------
// Reference-counted workers: renderers and editors

class wxGridCellWorker : public wxClientDataContainer {
public:
    wxGridCellWorker();
    // References are counted by hand, and each IncRef needs one DecRef to match it. The counter is
    // a plain int, not an atomic one, so a worker must not be shared between threads.
    void IncRef() { ++m_nRef; }
    // Gives up one reference. After the call the pointer must not be used unless the caller still
    // holds another reference, because the worker may be gone.
    void DecRef();
    int GetRefCount() const { return m_nRef; }
    // Virtual so that the type registry can configure a worker from a string without knowing its
    // class. Workers with nothing to configure, such as the string and bool renderers, simply
    // inherit this version.
    virtual void SetParameters(const wxString& params);

    // Number of workers alive in the process; lets tests prove that every
    // reference taken was dropped exactly once.
    static long GetLiveCount() { return ms_live; }

protected:
    // Protected, so outside code cannot delete through a wxGridCellWorker pointer and has to use
    // DecRef. A derived class that declares no destructor gets an implicit public one, and the
    // compiler then no longer enforces the rule; keep to DecRef there too. It is virtual so that
    // dropping the last reference through a base pointer destroys the whole object.
    virtual ~wxGridCellWorker();

private:
    int m_nRef;
    // One counter for renderers and editors together, so a count that stays too high does not tell
    // which of the two was kept.
    static long ms_live;
    wxDECLARE_NO_COPY_CLASS(wxGridCellWorker);
};

// A renderer holds no cell of its own: grid, attribute, rectangle and position come in with each
// call. That is what lets one object serve any number of cells, and a subclass should not keep
// per-cell state between calls.
class wxGridCellRenderer : public wxGridCellWorker {
public:
    // Paints the background; every renderer calls it first.
    virtual void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                      int col, bool isSelected) = 0;
    // Measures on the dc it is given, so the result depends on the font in use there. Automatic
    // sizing needs this answer to agree with what Draw later puts in the cell.
    virtual wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) = 0;
    virtual wxGridCellRenderer* Clone() const = 0;
};

class wxGridCellStringRenderer : public wxGridCellRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    // Names its class outright. A class derived from this one must override Clone as well,
    // otherwise its clones are plain string renderers; the number, float and other text renderers
    // here all do so.
    wxGridCellRenderer* Clone() const override { return new wxGridCellStringRenderer; }

    // Changes the state of the dc, so it has to run before any text is drawn or measured that
    // should have the cell's look. It takes isSelected because a selected cell has its own pair of
    // colours, which the grid keeps.
    void SetTextColoursAndFont(const wxGrid& grid, const wxGridCellAttr& attr, wxDC& dc,
                               bool isSelected);

protected:
    // Takes the finished text instead of a row and column, so that a derived renderer can measure
    // the string it formats itself and not the table's raw text.
    wxSize DoGetBestSize(const wxGridCellAttr& attr, wxDC& dc, const wxString& text);
};

class wxGridCellNumberRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new wxGridCellNumberRenderer; }

protected:
    wxString GetString(const wxGrid& grid, int row, int col);
};

class wxGridCellFloatRenderer : public wxGridCellStringRenderer {
public:
    // A value of -1 leaves that part of the format to the default. With both arguments defaulted
    // this is also the default constructor, and SetParameters can supply the numbers later.
    wxGridCellFloatRenderer(int width = -1, int precision = -1);
    int GetWidth() const { return m_width; }
    // Not inline like its getter: m_format depends on the width and goes out of date when the
    // width changes.
    void SetWidth(int width);
    int GetPrecision() const { return m_precision; }
    void SetPrecision(int precision);

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    // Unlike the renderers without state, this one has a width and a precision that the copy must
    // take over, or a cloned type would show its decimals differently.
    wxGridCellRenderer* Clone() const override;
    void SetParameters(const wxString& params) override;

    // The text shown for a cell of a table (the table may be null: no value).
    wxString FormatCell(wxGridTableBase* table, int row, int col);

protected:
    wxString GetString(const wxGrid& grid, int row, int col);

private:
    int m_width, m_precision;
    // The printf format that belongs to m_width and m_precision. It is derived from them, so
    // change those two through their setters and never by assigning the fields alone.
    wxString m_format;
};

// Derives from the plain renderer and not from the string one, because it shows a box and shares
// none of the text drawing.
class wxGridCellBoolRenderer : public wxGridCellRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new wxGridCellBoolRenderer; }

    // The size of the box, measured once on a check box of `window`.
    static wxSize CheckMarkSize(wxWindow* window);
    // The box of a check-box cell, ticked or not, in the cell's rectangle;
    // the cell's editor draws it the same way.
    static void DrawBox(wxDC& dc, const wxRect& cell, const wxSize& boxSize, int hAlign,
                        const wxColour& colour, bool value);

private:
    // Filled by CheckMarkSize. Being static, it is one size for all bool renderers and all grids
    // in the process.
    static wxSize ms_sizeCheckMark;
};

// ---------------------------------------------------------------------------
// Editors

class wxGridCellEditor : public wxGridCellWorker {
public:
    // An editor object exists before its control does. The control comes with Create; after that
    // the same control can be moved, shown and filled for one cell after another, so one editor
    // can serve a whole column or type.
    wxGridCellEditor();

    // Ask this before using the control: until Create has run, the accessors below have nothing to
    // return.
    bool IsCreated() const { return m_control != nullptr; }
    // The run-time cast gives null in two cases: no window has been created yet, or the editor's
    // window is not a wxControl. GetWindow tells them apart, as it returns the window unchanged.
    wxControl* GetControl() const { return wxDynamicCast(m_control, wxControl); }
    wxWindow* GetWindow() const { return m_control; }
    // Only stores the pointer. A control set before is neither hidden nor destroyed by this.
    void SetControl(wxWindow* control) { m_control = control; }
    wxGridCellAttr* GetCellAttr() const { return m_attr; }
    // Stores the bare pointer and takes no reference. Whoever sets an attribute must keep it alive
    // while the editor may look at it, and clear or replace it afterwards.
    void SetCellAttr(wxGridCellAttr* attr) { m_attr = attr; }

    // The event handler, when given, is pushed onto the control.
    virtual void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) = 0;
    virtual void SetSize(const wxRect& rect);
    // The attribute matters when showing: it carries the colours and font that the control should
    // borrow from the cell. Hiding needs none, hence the null default.
    virtual void Show(bool show, wxGridCellAttr* attr = nullptr);
    virtual void PaintBackground(const wxRect& rectCell, wxGridCellAttr* attr);
    virtual void BeginEdit(int row, int col, wxGrid* grid) = 0;
    // The cell is passed in again because no editor class here has a field for it. Callers must
    // give the same row and column as in BeginEdit, or the value would be compared with one cell
    // and belong to another.
    virtual bool EndEdit(int row, int col, wxGrid* grid) = 0;
    // Puts the value back that the edit began with. The derived editors keep that value in their
    // m_startValue or m_valueOld, so Reset makes sense only after BeginEdit.
    virtual void Reset() = 0;
    // Works as a pair with StartingKey: this one decides whether a key pressed on a closed cell
    // may open the editor, and StartingKey then hands that key to the opened control, so that the
    // first character typed is not lost.
    virtual bool IsAcceptedKey(wxKeyEvent& event);
    virtual void StartingKey(wxKeyEvent& event);
    // For the mouse click that opens an editor. Among the editors here only the bool editor
    // overrides it, since a click on its box has a meaning of its own.
    virtual void StartingClick();
    virtual void HandleReturn(wxKeyEvent& event);
    // Concerns the control, not the editor object. The two have separate lives: the object stays
    // as long as somebody holds a reference to it.
    virtual void Destroy();
    virtual wxGridCellEditor* Clone() const = 0;
    virtual wxString GetValue() const = 0;

protected:
    ~wxGridCellEditor() override;

    wxWindow* m_control;
    // Borrowed, not counted; see SetCellAttr.
    wxGridCellAttr* m_attr;
    // Room for the control's own colours, and below for its font, while a cell's are in use. The
    // control is reused for other cells, so its original look has to be known to be restored.
    wxColour m_colFgOld, m_colBgOld;
    wxFont m_fontOld;
};

// Also the base of the number and float editors, which replace the conversion between value and
// text but share the handling of the text control.
class wxGridCellTextEditor : public wxGridCellEditor {
public:
    wxGridCellTextEditor();
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    void PaintBackground(const wxRect& rectCell, wxGridCellAttr* attr) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    bool EndEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    void HandleReturn(wxKeyEvent& event) override;
    void SetParameters(const wxString& params) override;
    // The clone starts with the constructor's length limit. If it needs another one, give it
    // through the clone's own SetParameters.
    wxGridCellEditor* Clone() const override { return new wxGridCellTextEditor; }
    wxString GetValue() const override;

    size_t GetMaxLength() const { return m_maxChars; }

protected:
    // An unchecked cast: it is right only while m_control is the text control made by Create.
    // Derived editors that create another kind of control must not call it.
    wxTextCtrl* Text() const { return (wxTextCtrl*)m_control; }
    // Takes the start text from the caller, which lets the number and float editors pass in their
    // formatted value and still use the common code. DoReset is its counterpart for the same text.
    void DoBeginEdit(const wxString& startValue);
    void DoReset(const wxString& startValue);

    size_t m_maxChars;
    // The text at the start of the edit, kept so that the end of the edit can tell whether
    // anything changed and Reset can bring it back.
    wxString m_startValue;
};

class wxGridCellNumberEditor : public wxGridCellTextEditor {
public:
    // Equal bounds mean "no range", so the default (-1, -1) allows any number.
    wxGridCellNumberEditor(int min = -1, int max = -1);
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    bool EndEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    void SetParameters(const wxString& params) override;
    // Passes both bounds on, so the clone makes the same choice between spin and text control as
    // this editor.
    wxGridCellEditor* Clone() const override { return new wxGridCellNumberEditor(m_min, m_max); }
    wxString GetValue() const override;

    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }

protected:
    // Decides which control the editor uses. With (0, 100) it is true and a spin control fits;
    // with (-1, -1) it is false and the number is typed as text. A range of a single value, such
    // as (5, 5), also counts as no range.
    bool HasRange() const { return m_min != m_max; }
    // Casts the same m_control that Text() casts, so exactly one of the two is right at a time and
    // HasRange has to be asked first. The bounds should not change between having and lacking a
    // range while a control exists, or the answer no longer fits the control.
    wxSpinCtrl* Spin() const { return (wxSpinCtrl*)m_control; }

private:
    int m_min, m_max;
    long m_valueOld;
    // Kept beside m_valueOld because a number alone cannot tell an empty cell from one that holds
    // 0, and replacing nothing by 0 is a change.
    bool m_validStart;
};

// Needs no HasRange question: decimals are edited in the inherited text control, so Text() is the
// accessor to use throughout.
class wxGridCellFloatEditor : public wxGridCellTextEditor {
public:
    wxGridCellFloatEditor(int width = -1, int precision = -1);
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    bool EndEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    void SetParameters(const wxString& params) override;
    wxGridCellEditor* Clone() const override { return new wxGridCellFloatEditor(m_width, m_precision); }

    int GetWidth() const { return m_width; }
    int GetPrecision() const { return m_precision; }
    // The old value as text, in the format that GridFloatFormat yields for the editor's width and
    // precision, so that the cell reads the same before and during the edit.
    wxString GetString() const;

private:
    int m_width, m_precision;
    double m_valueOld;
    // As in the number editor: tells a cell without a value from one that holds 0.0.
    bool m_validStart;
};

class wxGridCellBoolEditor : public wxGridCellEditor {
public:
    wxGridCellBoolEditor();
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    void Show(bool show, wxGridCellAttr* attr = nullptr) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    bool EndEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    void StartingClick() override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override { return new wxGridCellBoolEditor; }
    wxString GetValue() const override;

    // The texts that stand for true and false in string cells.
    static wxString TrueText() { return wxT("1"); }
    static wxString FalseText() { return wxString(); }

private:
    // Defined out of line because CellCheckBox is only forward declared here, and a proper static
    // cast from wxWindow needs the complete class.
    CellCheckBox* CBox() const;

    bool m_startValue;
};

class wxGridCellChoiceEditor : public wxGridCellEditor {
public:
    // With a count above 0, choices must point to at least that many strings. The default, no
    // count and a null array, gives an empty list, which SetParameters can fill later.
    wxGridCellChoiceEditor(size_t count = 0, const wxString choices[] = nullptr,
                           bool allowOthers = false);
    wxGridCellChoiceEditor(const wxArrayString& choices, bool allowOthers = false);
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    bool EndEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    void SetParameters(const wxString& params) override;
    // Has to carry over both the list and the permission for other values, which is why it is not
    // a one-liner like the clones of editors without state.
    wxGridCellEditor* Clone() const override;
    wxString GetValue() const override;

    const wxArrayString& GetChoices() const { return m_choices; }
    bool AllowsOthers() const { return m_allowOthers; }

protected:
    // Unchecked like the other editors' accessors: valid only once Create has made the combo box.
    wxComboBox* Combo() const { return (wxComboBox*)m_control; }

private:
    wxString m_startValue;
    wxArrayString m_choices;
    bool m_allowOthers;
};

// Sits on an editor's control: sends Tab and Return to the grid, resets on
// Escape and closes the editor when its control loses the focus.
class wxGridCellEditorEvtHandler : public wxEvtHandler {
public:
    // Just stores the two pointers, without taking a reference on the editor. Grid and editor must
    // both outlive the handler, and the handler has to be taken off the control before it is
    // destroyed.
    wxGridCellEditorEvtHandler(wxGrid* grid, wxGridCellEditor* editor)
        : m_grid(grid), m_editor(editor), m_inSetFocus(false) {}
    // For a caller that moves the focus itself: set it before and clear it after. The focus events
    // in between then do not look like the user leaving the cell, which would close the editor
    // while it is being opened.
    void SetInSetFocus(bool inSetFocus) { m_inSetFocus = inSetFocus; }

private:
    void OnKillFocus(wxFocusEvent& event);
    void OnComboDropDown(wxCommandEvent& event);
    void OnComboCloseUp(wxCommandEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void ScrollToEditedText(bool toEnd);

    wxGrid* m_grid;
    wxGridCellEditor* m_editor;
    // True while the combo box shows its list. Opening the list can take the focus away from the
    // control, and without this flag that loss would end the edit before an entry is picked.
    bool m_inDropDown = false;
    bool m_inSetFocus;
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxGridCellEditorEvtHandler);
};

// ---------------------------------------------------------------------------
// Attributes

class wxGridCellAttr : public wxClientDataContainer {
public:
    // Used in two ways: as the tag that an attribute carries (SetKind) and as the level that a
    // caller asks for in GetAttr. Cell, Row and Col name the place an attribute was set on, and
    // Merged marks one combined from several.
    enum wxAttrKind { Any, Default, Cell, Row, Col, Merged };
    // Unset (-1) is kept apart from ReadWrite (0) so that combining attributes can tell "says
    // nothing" from "explicitly writable". With a bool, a cell could not be writable inside a
    // read-only column.
    enum wxAttrReadMode { Unset = -1, ReadWrite, ReadOnly };
    // The numbers run against intuition: allowed overflow is 0 and the restricted mode is 1. Never
    // convert a bool to this type; SetOverflow maps true to Overflow and false to SingleCell.
    enum wxAttrOverflowMode { UnsetOverflow = -1, Overflow = 0, SingleCell = 1 };

    explicit wxGridCellAttr(wxGridCellAttr* attrDefault = nullptr);
    wxGridCellAttr(const wxColour& colText, const wxColour& colBack, const wxFont& font, int hAlign,
                   int vAlign);

    wxGridCellAttr* Clone() const;
    // Combines two levels of attributes. The Has... methods define what counts as left open in
    // either of them, so a property whose "unset" value changes must change there too.
    void MergeWith(wxGridCellAttr* mergefrom);

    void IncRef() { ++m_nRef; }
    // The destructor is private, so this is how outside code lets go of an attribute: no delete,
    // no object on the stack and no use of the pointer after the last reference.
    void DecRef();
    int GetRefCount() const { return m_nRef; }
    static long GetLiveCount() { return ms_live; }

    // Passing an invalid colour takes the setting back, because HasTextColour asks only whether
    // the stored colour is valid. The background colour and the font work the same way.
    void SetTextColour(const wxColour& c) { m_colText = c; }
    void SetBackgroundColour(const wxColour& c) { m_colBack = c; }
    void SetFont(const wxFont& f) { m_font = f; }
    void SetAlignment(int hAlign, int vAlign) { m_hAlign = hAlign; m_vAlign = vAlign; }
    void SetSize(int numRows, int numCols) { m_sizeRows = numRows; m_sizeCols = numCols; }
    void SetOverflow(bool allow = true) { m_overflow = allow ? Overflow : SingleCell; }
    void SetReadOnly(bool isReadOnly = true) { m_isReadOnly = isReadOnly ? ReadOnly : ReadWrite; }
    // Out of line, unlike the plain setters above: a renderer is reference counted, so replacing
    // one also has to deal with the reference to the old one. SetEditor is the same case.
    void SetRenderer(wxGridCellRenderer* renderer);
    void SetEditor(wxGridCellEditor* editor);
    void SetKind(wxAttrKind kind) { m_attrkind = kind; }
    wxAttrKind GetKind() const { return m_attrkind; }
    // Stores the pointer without IncRef. The default attribute must therefore live at least as
    // long as the attributes that refer to it.
    void SetDefAttr(wxGridCellAttr* defAttr) { m_defGridAttr = defAttr; }
    wxGridCellAttr* GetDefAttr() const { return m_defGridAttr; }

    bool HasTextColour() const { return m_colText.IsOk(); }
    bool HasBackgroundColour() const { return m_colBack.IsOk(); }
    bool HasFont() const { return m_font.IsOk(); }
    // True as soon as one direction is set: (wxALIGN_RIGHT, -1) counts as an alignment although
    // the vertical part is still open. Code that reads the values must be ready for a -1 in the
    // other direction.
    bool HasAlignment() const { return m_hAlign != -1 || m_vAlign != -1; }
    bool HasRenderer() const { return m_renderer != nullptr; }
    bool HasEditor() const { return m_editor != nullptr; }
    bool HasReadWriteMode() const { return m_isReadOnly != Unset; }
    bool HasOverflowMode() const { return m_overflow != UnsetOverflow; }
    // A size of 1 by 1 is the normal cell and counts as no size at all, so SetSize(1, 1) undoes an
    // earlier SetSize(2, 3).
    bool HasSize() const { return m_sizeRows != 1 || m_sizeCols != 1; }

    // The three getters return references to stored objects, not copies. Use or copy the result
    // before dropping the reference to the attribute, since it may be gone afterwards.
    const wxColour& GetTextColour() const;
    const wxColour& GetBackgroundColour() const;
    const wxFont& GetFont() const;
    void GetAlignment(int* hAlign, int* vAlign) const;
    void GetSize(int* num_rows, int* num_cols) const;
    // An unset mode counts as allowed: only SingleCell gives false. The answer comes from this
    // attribute's own field, without a look at the default attribute.
    bool GetOverflow() const { return m_overflow != SingleCell; }
    // Unset counts as writable here. Like GetOverflow it reads this attribute alone; ask
    // HasReadWriteMode first where "says nothing" and "writable" must be told apart.
    bool IsReadOnly() const { return m_isReadOnly == ReadOnly; }

    // Each hands out one reference that the caller drops.
    wxGridCellRenderer* GetRenderer(const wxGrid* grid, int row, int col) const;
    // Grid and position are passed for the case that the attribute has no editor of its own and
    // the choice falls to the grid, by the cell's data type.
    wxGridCellEditor* GetEditor(const wxGrid* grid, int row, int col) const;

private:
    ~wxGridCellAttr() override;
    void Init(wxGridCellAttr* attrDefault = nullptr);

    int m_nRef;
    wxColour m_colText, m_colBack;
    wxFont m_font;
    int m_hAlign, m_vAlign;
    int m_sizeRows, m_sizeCols;
    wxAttrOverflowMode m_overflow;
    wxGridCellRenderer* m_renderer;
    wxGridCellEditor* m_editor;
    wxGridCellAttr* m_defGridAttr;
    wxAttrReadMode m_isReadOnly;
    wxAttrKind m_attrkind;
    static long ms_live;
    wxDECLARE_NO_COPY_CLASS(wxGridCellAttr);
};

// Declared but not defined here, so the way attributes are stored can change without recompiling
// the users of this header.
class wxGridCellAttrProviderData;

class wxGridCellAttrProvider : public wxClientDataContainer {
public:
    wxGridCellAttrProvider();
    ~wxGridCellAttrProvider() override;

    virtual wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) const;
    virtual void SetAttr(wxGridCellAttr* attr, int row, int col);
    virtual void SetRowAttr(wxGridCellAttr* attr, int row);
    virtual void SetColAttr(wxGridCellAttr* attr, int col);

    // Must be told when rows come or go, because attributes are filed under row numbers. After two
    // rows are inserted at 3, the attribute of row 5 has to be found under 7. The count is signed,
    // unlike the position, so that a removal can be given as a negative number.
    void UpdateAttrRows(size_t pos, int numRows);
    void UpdateAttrCols(size_t pos, int numCols);

private:
    void InitData();
    // A bare pointer to storage that belongs to this provider, which is one reason why providers
    // cannot be copied.
    wxGridCellAttrProviderData* m_data;
    wxDECLARE_NO_COPY_CLASS(wxGridCellAttrProvider);
};

// ---------------------------------------------------------------------------
// Tables

enum wxGridTableRequest {
    // The names after the first count up by one, from 2001 to 2007 for the last. Append new
    // requests at the end, as one put in between shifts the numbers of those behind it.
    wxGRIDTABLE_REQUEST_VIEW_GET_VALUES = 2000,
    wxGRIDTABLE_REQUEST_VIEW_SEND_VALUES,
    wxGRIDTABLE_NOTIFY_ROWS_INSERTED,
    wxGRIDTABLE_NOTIFY_ROWS_APPENDED,
    wxGRIDTABLE_NOTIFY_ROWS_DELETED,
    wxGRIDTABLE_NOTIFY_COLS_INSERTED,
    wxGRIDTABLE_NOTIFY_COLS_APPENDED,
    wxGRIDTABLE_NOTIFY_COLS_DELETED
};

class wxGridTableMessage {
public:
    // The two numbers have no fixed meaning: it depends on the id, and -1 stands for "not given".
    // The message is a plain value, and the table pointer in it is borrowed.
    wxGridTableMessage() : m_table(nullptr), m_id(-1), m_comInt1(-1), m_comInt2(-1) {}
    wxGridTableMessage(wxGridTableBase* table, int id, int comInt1 = -1, int comInt2 = -1)
        : m_table(table), m_id(id), m_comInt1(comInt1), m_comInt2(comInt2) {}
    void SetTableObject(wxGridTableBase* table) { m_table = table; }
    wxGridTableBase* GetTableObject() const { return m_table; }
    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetCommandInt(int comInt1) { m_comInt1 = comInt1; }
    int GetCommandInt() const { return m_comInt1; }
    void SetCommandInt2(int comInt2) { m_comInt2 = comInt2; }
    int GetCommandInt2() const { return m_comInt2; }

private:
    wxGridTableBase* m_table;
    int m_id;
    int m_comInt1;
    int m_comInt2;
};

// What a table reports its changes to. The grid is the only view in the
// program; tests put a recorder in its place.
class wxGridTableView {
public:
    // Virtual because tables know their view only by this interface, and a replacement may be
    // destroyed through it.
    virtual ~wxGridTableView() = default;
    virtual bool ProcessTableMessage(wxGridTableMessage& msg) = 0;
    virtual int GetNumberRows() = 0;
    virtual int GetNumberCols() = 0;
};

// A concrete table has to supply the five pure functions, its size and its text access. The rest
// has default behaviour that a table overrides as far as its data allows: typed values, labels,
// attributes and changes of shape.
class wxGridTableBase : public wxObject, public wxClientDataContainer {
public:
    wxGridTableBase();
    ~wxGridTableBase() override;

    virtual int GetNumberRows() = 0;
    virtual int GetNumberCols() = 0;
    virtual bool IsEmptyCell(int row, int col) = 0;
    virtual wxString GetValue(int row, int col) = 0;
    virtual void SetValue(int row, int col, const wxString& value) = 0;

    // The name returned is the key into the grid's type registry and so decides which renderer and
    // editor a cell gets when its attribute names none.
    virtual wxString GetTypeName(int row, int col);
    // To be asked before one of the typed getters. A table that overrides GetValueAsLong or its
    // siblings must answer here to match, or the callers stay with the text.
    virtual bool CanGetValueAs(int row, int col, const wxString& typeName);
    virtual bool CanSetValueAs(int row, int col, const wxString& typeName);
    virtual long GetValueAsLong(int row, int col);
    virtual double GetValueAsDouble(int row, int col);
    virtual bool GetValueAsBool(int row, int col);
    virtual void SetValueAsLong(int row, int col, long value);
    virtual void SetValueAsDouble(int row, int col, double value);
    virtual void SetValueAsBool(int row, int col, bool value);
    // The void pointer is untyped on purpose; the type name is the only agreement on what it
    // points to, so table and renderer must use the name for the same type.
    virtual void* GetValueAsCustom(int row, int col, const wxString& typeName);
    virtual void SetValueAsCustom(int row, int col, const wxString& typeName, void* value);

    virtual void SetView(wxGrid* grid);
    virtual wxGrid* GetView() const { return m_view; }

    virtual void Clear() {}
    // A table that can be reshaped overrides this and its siblings, changes its data first and
    // then calls NotifyView. The grid keeps its own row and column counts, so a change that is not
    // reported leaves the grid with the old shape.
    virtual bool InsertRows(size_t pos = 0, size_t numRows = 1);
    virtual bool AppendRows(size_t numRows = 1);
    virtual bool DeleteRows(size_t pos = 0, size_t numRows = 1);
    virtual bool InsertCols(size_t pos = 0, size_t numCols = 1);
    virtual bool AppendCols(size_t numCols = 1);
    virtual bool DeleteCols(size_t pos = 0, size_t numCols = 1);

    // State of the table's current edit row: changed and not yet written,
    // or new and not yet stored.
    virtual bool isDirty() { return false; }
    virtual bool isNew() { return false; }

    virtual wxString GetRowLabelValue(int row);
    virtual wxString GetColLabelValue(int col);
    // Labels are dropped silently unless the table overrides the two setters, as wxGridStringTable
    // does.
    virtual void SetRowLabelValue(int, const wxString&) {}
    virtual void SetColLabelValue(int, const wxString&) {}

    virtual bool CanHaveAttributes();
    virtual wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind);
    virtual void SetAttr(wxGridCellAttr* attr, int row, int col);
    virtual void SetRowAttr(wxGridCellAttr* attr, int row);
    virtual void SetColAttr(wxGridCellAttr* attr, int col);

    wxGridCellAttrProvider* GetAttrProvider() const { return m_attrProvider; }
    void SetAttrProvider(wxGridCellAttrProvider* attrProvider);

    // Where shape messages go: the view grid, or (in tests) a recorder.
    wxGridTableView* GetMessageView() const { return m_msgView; }
    // Changes only where shape messages go. GetView still returns the grid set by SetView, so a
    // recorder can listen without posing as a grid.
    void SetMessageView(wxGridTableView* view) { m_msgView = view; }

    static wxString DefaultRowLabel(int row);
    static wxString DefaultColLabel(int col);

protected:
    // Sends a shape message to the view, when there is one.
    void NotifyView(int id, int comInt1 = -1, int comInt2 = -1);

private:
    wxGrid* m_view;
    wxGridTableView* m_msgView;
    wxGridCellAttrProvider* m_attrProvider;
    wxDECLARE_ABSTRACT_CLASS(wxGridTableBase);
    wxDECLARE_NO_COPY_CLASS(wxGridTableBase);
};

// One array of cells per row, so a cell is data[row][col]. The column count is thus a property of
// the rows, and with no rows there is none to read it from.
typedef std::vector<wxArrayString> wxGridStringArray;

class wxGridStringTable : public wxGridTableBase {
public:
    // Needed by the run-time class macro below, which must be able to create the object from its
    // class name without arguments.
    wxGridStringTable();
    wxGridStringTable(int numRows, int numCols);

    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& s) override;
    bool IsEmptyCell(int row, int col) override;

    void Clear() override;
    bool InsertRows(size_t pos = 0, size_t numRows = 1) override;
    bool AppendRows(size_t numRows = 1) override;
    bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;
    bool InsertCols(size_t pos = 0, size_t numCols = 1) override;
    bool AppendCols(size_t numCols = 1) override;
    bool DeleteCols(size_t pos = 0, size_t numCols = 1) override;

    bool isDirty() override { return false; }
    bool isNew() override { return false; }

    void SetRowLabelValue(int row, const wxString& value) override;
    void SetColLabelValue(int col, const wxString& value) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;

private:
    int CurrentColCount();

    wxGridStringArray m_data;
    wxArrayString m_rowLabels;
    wxArrayString m_colLabels;
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxGridStringTable);
};

// ---------------------------------------------------------------------------
// Data-type registry

class wxGridDataTypeInfo {
public:
    // Stores both pointers without IncRef, so the info takes over one reference to each worker. A
    // caller that goes on using a worker takes a reference of its own first.
    wxGridDataTypeInfo(const wxString& typeName, wxGridCellRenderer* renderer,
                       wxGridCellEditor* editor)
        : m_typeName(typeName), m_renderer(renderer), m_editor(editor) {}
    ~wxGridDataTypeInfo();

    wxString m_typeName;
    wxGridCellRenderer* m_renderer;
    wxGridCellEditor* m_editor;
    wxDECLARE_NO_COPY_CLASS(wxGridDataTypeInfo);
};

// Works by index: a search turns a type name into a position in m_typeinfo, and GetRenderer and
// GetEditor then take that position. The grid reaches it for cells whose attribute has no worker
// of its own.
class wxGridTypeRegistry {
public:
    wxGridTypeRegistry() = default;
    ~wxGridTypeRegistry();

    void RegisterDataType(const wxString& typeName, wxGridCellRenderer* renderer,
                          wxGridCellEditor* editor);
    // The three searches differ in what they may do, as their constness shows. This one only
    // looks; the other two are not const because they may add an entry, FindOrCloneDataType by
    // copying the workers of a known type.
    int FindRegisteredDataType(const wxString& typeName) const;
    int FindDataType(const wxString& typeName);
    int FindOrCloneDataType(const wxString& typeName);
    wxGridCellRenderer* GetRenderer(int index);
    wxGridCellEditor* GetEditor(int index);
    size_t GetCount() const { return m_typeinfo.size(); }
    // Indexes without a check, so pass only a position that a search has found or one below
    // GetCount.
    wxString GetTypeName(int index) const { return m_typeinfo[index]->m_typeName; }

private:
    // Holds pointers, not the infos themselves: an info cannot be copied, and it stays at its
    // address when the vector grows.
    std::vector<wxGridDataTypeInfo*> m_typeinfo;
    wxDECLARE_NO_COPY_CLASS(wxGridTypeRegistry);
};

// ---------------------------------------------------------------------------
// Events

class wxGridEvent : public wxNotifyEvent {
public:
    wxGridEvent();
    // A row or column of -1 means that there is none, as with a click on a label, which belongs to
    // a line and not to a cell. Handlers must expect -1 before they index anything with it.
    wxGridEvent(int id, wxEventType type, wxObject* obj, int row = -1, int col = -1, int x = -1,
                int y = -1, bool sel = true, bool control = false, bool shift = false,
                bool alt = false, bool meta = false);
    // Spelled out because Clone depends on it, while the run-time class macro below rules out
    // assignment only. The toolkit clones an event to queue it, so the fields must stay copyable.
    wxGridEvent(const wxGridEvent& e) = default;
    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }
    // Gives (-1, -1), the same as wxDefaultPosition, when the event was made without mouse
    // coordinates.
    wxPoint GetPosition() const { return wxPoint(m_x, m_y); }
    bool Selecting() const { return m_selecting; }
    bool ControlDown() const { return m_control; }
    bool MetaDown() const { return m_meta; }
    bool ShiftDown() const { return m_shift; }
    bool AltDown() const { return m_alt; }
    wxEvent* Clone() const override { return new wxGridEvent(*this); }

protected:
    int m_row, m_col, m_x, m_y;
    bool m_selecting, m_control, m_meta, m_shift, m_alt;
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxGridEvent);
};

// One class for rows and columns: the number alone does not say which it is, only the event type
// does (ROW_SIZE or COL_SIZE). A handler bound to both has to check the type.
class wxGridSizeEvent : public wxNotifyEvent {
public:
    wxGridSizeEvent();
    wxGridSizeEvent(int id, wxEventType type, wxObject* obj, int rowOrCol = -1, int x = -1,
                    int y = -1, bool control = false, bool shift = false, bool alt = false,
                    bool meta = false);
    wxGridSizeEvent(const wxGridSizeEvent& e) = default;
    int GetRowOrCol() const { return m_rowOrCol; }
    wxPoint GetPosition() const { return wxPoint(m_x, m_y); }
    bool ControlDown() const { return m_control; }
    bool MetaDown() const { return m_meta; }
    bool ShiftDown() const { return m_shift; }
    bool AltDown() const { return m_alt; }
    wxEvent* Clone() const override { return new wxGridSizeEvent(*this); }

protected:
    int m_rowOrCol, m_x, m_y;
    bool m_control, m_meta, m_shift, m_alt;
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxGridSizeEvent);
};

// Describes a rectangle by two inclusive corners. The event is sent for both directions of change,
// so read Selecting() before treating the block as newly selected.
class wxGridRangeSelectEvent : public wxNotifyEvent {
public:
    wxGridRangeSelectEvent();
    wxGridRangeSelectEvent(int id, wxEventType type, wxObject* obj,
                           const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight,
                           bool sel = true, bool control = false, bool shift = false,
                           bool alt = false, bool meta = false);
    wxGridRangeSelectEvent(const wxGridRangeSelectEvent& e) = default;
    wxGridCellCoords GetTopLeftCoords() const { return m_topLeft; }
    wxGridCellCoords GetBottomRightCoords() const { return m_bottomRight; }
    int GetTopRow() const { return m_topLeft.GetRow(); }
    int GetBottomRow() const { return m_bottomRight.GetRow(); }
    int GetLeftCol() const { return m_topLeft.GetCol(); }
    int GetRightCol() const { return m_bottomRight.GetCol(); }
    bool Selecting() const { return m_selecting; }
    bool ControlDown() const { return m_control; }
    bool MetaDown() const { return m_meta; }
    bool ShiftDown() const { return m_shift; }
    bool AltDown() const { return m_alt; }
    wxEvent* Clone() const override { return new wxGridRangeSelectEvent(*this); }

protected:
    wxGridCellCoords m_topLeft, m_bottomRight;
    bool m_selecting, m_control, m_meta, m_shift, m_alt;
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxGridRangeSelectEvent);
};

// Derives from wxCommandEvent, not from wxNotifyEvent like the other grid events, so it has no
// Veto: it reports a control that already exists and gives handlers the chance to adjust it.
class wxGridEditorCreatedEvent : public wxCommandEvent {
public:
    wxGridEditorCreatedEvent();
    wxGridEditorCreatedEvent(int id, wxEventType type, wxObject* obj, int row, int col,
                             wxControl* ctrl);
    wxGridEditorCreatedEvent(const wxGridEditorCreatedEvent& e) = default;
    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }
    wxControl* GetControl() const { return m_ctrl; }
    void SetRow(int row) { m_row = row; }
    void SetCol(int col) { m_col = col; }
    void SetControl(wxControl* ctrl) { m_ctrl = ctrl; }
    wxEvent* Clone() const override { return new wxGridEditorCreatedEvent(*this); }

private:
    int m_row, m_col;
    // Borrowed: the control belongs to its parent window, and a handler must not keep the pointer
    // beyond the control's life.
    wxControl* m_ctrl;
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxGridEditorCreatedEvent);
};

// The toolkit hands out event type numbers at run time. They are variables, not constants, so they
// cannot be case labels in a switch.
wxDECLARE_EVENT(wxEVT_GRID_CELL_LEFT_CLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_CELL_RIGHT_CLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_CELL_LEFT_DCLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_CELL_RIGHT_DCLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_LABEL_LEFT_CLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_LABEL_RIGHT_CLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_LABEL_LEFT_DCLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_LABEL_RIGHT_DCLICK, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_ROW_SIZE, wxGridSizeEvent);
wxDECLARE_EVENT(wxEVT_GRID_COL_SIZE, wxGridSizeEvent);
wxDECLARE_EVENT(wxEVT_GRID_RANGE_SELECT, wxGridRangeSelectEvent);
wxDECLARE_EVENT(wxEVT_GRID_CELL_CHANGE, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_SELECT_CELL, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_EDITOR_SHOWN, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_EDITOR_HIDDEN, wxGridEvent);
wxDECLARE_EVENT(wxEVT_GRID_EDITOR_CREATED, wxGridEditorCreatedEvent);

// The handler signatures that the event-table macros at the end cast to. One type per event class
// makes the compiler refuse a handler that takes the wrong event.
typedef void (wxEvtHandler::*wxGridEventFunction)(wxGridEvent&);
typedef void (wxEvtHandler::*wxGridSizeEventFunction)(wxGridSizeEvent&);
typedef void (wxEvtHandler::*wxGridRangeSelectEventFunction)(wxGridRangeSelectEvent&);
typedef void (wxEvtHandler::*wxGridEditorCreatedEventFunction)(wxGridEditorCreatedEvent&);

// ---------------------------------------------------------------------------
// Row or column geometry: sizes, running ends and the search from a pixel
// position. Rows at the default size cost nothing: the arrays stay empty
// until one size differs.

class wxGridLineGeometry {
public:
    explicit wxGridLineGeometry(int defaultSize = 0, int minAcceptable = 15)
        : m_count(0), m_default(defaultSize), m_minAcceptable(minAcceptable)
    {
    }

    int GetCount() const { return m_count; }
    int GetDefaultSize() const { return m_default; }
    // Sets the number and nothing else. While the arrays are empty all lines change size with it,
    // as their places are computed from the default. Once the arrays are filled, the existing
    // lines keep theirs. SetDefault is the call that can also resize them.
    void SetDefaultSizeRaw(int size) { m_default = size; }
    int GetMinAcceptable() const { return m_minAcceptable; }
    void SetMinAcceptable(int size) { m_minAcceptable = size; }
    // False means that all lines have the default size and positions are plain multiples of it;
    // true means that m_sizes and m_ends are in use.
    bool HasSizes() const { return !m_sizes.empty(); }

    // Indices outside 0..count-1 have no size and sit at the ends of the
    // plane: before the first line, or after the last.
    int GetSize(int i) const;
    // Start and end of a line form a half-open range. With three rows of the default size 20, row
    // 2 has start 40 and end 60, and the end of one row is the start of the next.
    int GetStart(int i) const;
    int GetEnd(int i) const;
    // The far edge of the last line, which is the extent of all rows or columns together: 5 lines
    // of 20 give 100, no lines give 0.
    int GetTotal() const;

    // The line whose [start, end) holds pos; outside all lines clip gives
    // the nearest line, otherwise -1.
    int PosToLine(int pos, bool clip) const;
    // The line whose far edge lies within 2 pixels of pos, or -1.
    int PosToEdge(int pos) const;

    void SetSize(int i, int size);  // no floor checks: the grid makes them
    // resizeExisting decides about lines that already have sizes: true brings them all to the new
    // default, false keeps them and applies it to later lines.
    void SetDefault(int size, bool resizeExisting);
    void Insert(int pos, int n);
    void Append(int n);
    void Delete(int pos, int n);
    // Starts over for a newly bound table. Sizes set before do not survive it.
    void Reset(int count);  // count lines, all at the default size

    // Per-index minimum sizes, an extra floor for automatic and drag sizing.
    void SetMinimal(int i, int size);
    int GetMinimal(int i) const;

private:
    // Goes from "all at the default" to explicit arrays, and must run before a single line can get
    // a size of its own. For three lines of 20 that means sizes 20, 20, 20 and ends 20, 40, 60.
    void Fill();
    void RecalcEnds(int from);

    // Kept as a number of its own because m_sizes may be empty while there are lines, so its
    // length cannot serve as the count.
    int m_count;
    int m_default;
    int m_minAcceptable;
    // Either both arrays are empty or both have one entry per line. Code that adds or removes
    // lines must keep that true for the two together.
    std::vector<int> m_sizes;
    std::vector<int> m_ends;
    // Sparse: only lines that were given a minimum of their own have an entry, so a large table
    // costs nothing here.
    std::unordered_map<int, int> m_minimal;
};

// ---------------------------------------------------------------------------
// Selection

// What the selection needs of its grid; the grid is the only implementation
// in the program, tests provide a recording one.
class wxGridSelectionView {
public:
    // The modes travel as plain int (selmode, m_selectionMode), so their values are fixed
    // explicitly.
    enum wxGridSelectionModes { wxGridSelectCells = 0, wxGridSelectRows = 1, wxGridSelectColumns = 2 };

    virtual ~wxGridSelectionView() = default;
    virtual int GetNumberRows() = 0;
    virtual int GetNumberCols() = 0;
    // Repaints the cells of a block, unless batching.
    virtual void RefreshBlock(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight) = 0;
    // The selection sends no events itself and asks its view to do it. The modifier flags are
    // passed through so that handlers learn which keys were held.
    virtual void SendRangeSelect(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight,
                                 bool selecting, bool control, bool shift, bool alt, bool meta) = 0;
};

class wxGridSelection {
public:
    // The view is borrowed and must outlive the selection. An interface instead of the grid itself
    // is what lets the class run without any window.
    wxGridSelection(wxGridSelectionView* grid,
                    int sel = wxGridSelectionView::wxGridSelectCells);

    bool IsSelection();
    // A cell can be selected in four ways: by itself, in a block, through its row or through its
    // column. All of them have to be looked at, as none of the lists repeats the others.
    bool IsInSelection(int row, int col);
    bool IsInSelection(const wxGridCellCoords& c) { return IsInSelection(c.GetRow(), c.GetCol()); }
    void SetSelectionMode(int selmode);
    int GetSelectionMode() const { return m_selectionMode; }
    void SelectRow(int row, bool ControlDown = false, bool ShiftDown = false, bool AltDown = false,
                   bool MetaDown = false);
    void SelectCol(int col, bool ControlDown = false, bool ShiftDown = false, bool AltDown = false,
                   bool MetaDown = false);
    void SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol, bool ControlDown = false,
                     bool ShiftDown = false, bool AltDown = false, bool MetaDown = false,
                     bool sendEvent = true);
    void SelectCell(int row, int col, bool ControlDown = false, bool ShiftDown = false,
                    bool AltDown = false, bool MetaDown = false, bool sendEvent = true);
    void ToggleCellSelection(int row, int col, bool ControlDown = false, bool ShiftDown = false,
                             bool AltDown = false, bool MetaDown = false);
    void ClearSelection();
    // Stored coordinates have to follow the lines when the table changes shape. As in the
    // attribute provider, the count is signed: positive for inserted rows, negative for removed
    // ones.
    void UpdateRows(size_t pos, int numRows);
    void UpdateCols(size_t pos, int numCols);

    // These accessors return the live lists by reference. A later change of the selection changes
    // what the caller sees, so copy a list before deselecting while walking through it.
    const wxGridCellCoordsArray& GetCells() const { return m_cellSelection; }
    const wxGridCellCoordsArray& GetBlockTopLeft() const { return m_blockSelectionTopLeft; }
    const wxGridCellCoordsArray& GetBlockBottomRight() const { return m_blockSelectionBottomRight; }
    const wxArrayInt& GetRows() const { return m_rowSelection; }
    const wxArrayInt& GetCols() const { return m_colSelection; }

private:
    // SelectRow (rows) or SelectCol.
    void SelectLine(int line, bool rows, bool ControlDown, bool ShiftDown, bool AltDown,
                    bool MetaDown);
    void Refresh(int top, int left, int bottom, int right);
    // Serves the removal of one cell from a selected block, after which up to four rectangles
    // remain. Block (0,0)-(4,4) without cell (2,2) leaves rows 0 to 1 above, rows 3 to 4 below,
    // and (2,0)-(2,1) and (2,3)-(2,4) at the sides. For a cell on the border some of these are
    // empty.
    void DeselectBlockPart(int top, int left, int bottom, int right, int row, int col);

    wxGridCellCoordsArray m_cellSelection;
    // The two corner arrays run in parallel: entry i of both makes one block, so entries must be
    // added and removed in pairs.
    wxGridCellCoordsArray m_blockSelectionTopLeft;
    wxGridCellCoordsArray m_blockSelectionBottomRight;
    // A whole row is stored by its number and not as a block, so it needs no right-hand column and
    // stays complete when columns are added.
    wxArrayInt m_rowSelection;
    wxArrayInt m_colSelection;
    wxGridSelectionView* m_grid;
    int m_selectionMode;
    wxDECLARE_NO_COPY_CLASS(wxGridSelection);
};

// ---------------------------------------------------------------------------
// Label texts

// Appends the lines of a text (any line ends) to lines.
void GridStringToLines(const wxString& value, wxArrayString& lines);

// The printf format of a decimal shown with a width and a precision (-1:
// the default), as the decimal renderer and editor show it.
wxString GridFloatFormat(int width, int precision);

// ---------------------------------------------------------------------------
// The grid's windows

// What a grid window last painted. Every scroll step makes the toolkit
// repaint the whole window; with this copy only what scrolled in or was
// asked for by a refresh is drawn again, the rest is copied. Internal.
class wxGridPaintBuffer {
public:
    wxGridPaintBuffer() = default;
    ~wxGridPaintBuffer();
    // A copy would share m_surface, and both objects would release the same surface.
    wxGridPaintBuffer(const wxGridPaintBuffer&) = delete;
    wxGridPaintBuffer& operator=(const wxGridPaintBuffer&) = delete;

    // Marks a part (client coordinates), or all of it, as to be drawn again.
    void Invalidate(const wxRect* rect);
    // Moves the kept picture with the window's contents.
    void Scroll(int dx, int dy);
    // Paints the window: draws what is out of date into the copy, then puts
    // the copy on the screen.
    void Paint(wxWindow* win, bool clearFirst,
               const std::function<void(wxDC&, const wxRegion&)>& draw);

private:
    void Release();

    _cairo_surface* m_surface = nullptr;  // the copy, at least m_size large
    // The size the copy was made for; a window that outgrows it needs a larger surface and a full
    // redraw.
    wxSize m_size;
    // What was invalidated since the last paint, in client coordinates. Scroll has to move it
    // together with the picture, otherwise the wrong strip would be drawn again and the outdated
    // one kept.
    wxRegion m_dirty;
    // Starts true because there is no picture yet: the first paint has nothing to copy and must
    // draw everything.
    bool m_allDirty = true;
};


// What the grid's windows share: each knows its grid and hands the grid's
// own handler the keys and wheel turns it gets. Internal.
class wxGridSubwindow : public wxWindow {
public:
    // Leaves m_owner null. It exists for the toolkit's creation by class name; a window made this
    // way has no grid to pass events to.
    wxGridSubwindow() = default;
    wxGridSubwindow(wxGrid* owner, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, const wxString& name);
    wxGrid* GetOwner() { return m_owner; }

protected:
    // Marks the event as skipped when nobody at the grid processed it.
    void PassToGrid(wxEvent& event);
    // One handler fits key-down, key-up and character events alike, since wxKeyEvent carries all
    // three. The focus is on a child window, but the cursor logic is the grid's.
    void OnKeyEvent(wxKeyEvent& event) { PassToGrid(event); }

    wxGrid* m_owner = nullptr;
    wxDECLARE_EVENT_TABLE();
};

// A grid window whose contents move when the cell area scrolls; it keeps
// what it painted last. Internal.
class wxGridScrolledSubwindow : public wxGridSubwindow {
public:
    using wxGridSubwindow::wxGridSubwindow;
    // Has to tell m_paint as well as the toolkit. Without that, the next paint would put the old
    // picture back for the part that somebody wanted refreshed.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Shifts the kept picture along with the window's contents, so that after a scroll only the
    // strip that came into view needs drawing.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

protected:
    // One buffer per window, so the cell area and the two label windows each redraw only their own
    // outdated parts.
    wxGridPaintBuffer m_paint;
};

class wxGridRowLabelWindow : public wxGridScrolledSubwindow {
public:
    wxGridRowLabelWindow() = default;
    wxGridRowLabelWindow(wxGrid* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    // A click on a label leaves the keyboard focus where it is, so the cursor keys go on working
    // in the cell area. The other label windows do the same.
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    wxDECLARE_DYNAMIC_CLASS(wxGridRowLabelWindow);
    wxDECLARE_EVENT_TABLE();
};

class wxGridColLabelWindow : public wxGridScrolledSubwindow {
public:
    wxGridColLabelWindow() = default;
    wxGridColLabelWindow(wxGrid* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    wxDECLARE_DYNAMIC_CLASS(wxGridColLabelWindow);
    wxDECLARE_EVENT_TABLE();
};

// Derives from the plain subwindow, without a paint buffer: the corner does not move when the cell
// area scrolls.
class wxGridCornerLabelWindow : public wxGridSubwindow {
public:
    wxGridCornerLabelWindow() = default;
    wxGridCornerLabelWindow(wxGrid* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    wxDECLARE_DYNAMIC_CLASS(wxGridCornerLabelWindow);
    wxDECLARE_EVENT_TABLE();
};

// The one window of the four that keeps the default for AcceptsFocus, so it is where the grid's
// key events arrive.
class wxGridWindow : public wxGridScrolledSubwindow {
public:
    wxGridWindow() = default;
    // Takes the label windows as arguments, so these must be created first.
    wxGridWindow(wxGrid* parent, wxGridRowLabelWindow* rowLblWin, wxGridColLabelWindow* colLblWin,
                 wxWindowID id, const wxPoint& pos, const wxSize& size);
    // The toolkit scrolls only this window, so the labels have to be moved from here: a horizontal
    // step moves the column labels, a vertical one the row labels. Otherwise the labels would no
    // longer stand beside their lines.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    // Empty on purpose: erasing before each paint would flicker. In return, painting has to cover
    // every pixel of the window, including the space beyond the last row and column.
    void OnEraseBackground(wxEraseEvent&) {}
    void OnFocus(wxFocusEvent& event);

    // Borrowed, not owned: both are windows of the same grid.
    wxGridRowLabelWindow* m_rowLabelWin = nullptr;
    wxGridColLabelWindow* m_colLabelWin = nullptr;
    HiddenChildrenAside m_aside;
    wxDECLARE_DYNAMIC_CLASS(wxGridWindow);
    wxDECLARE_EVENT_TABLE();
};

// ---------------------------------------------------------------------------
// The grid

class wxGrid : public wxScrolledWindow, public wxGridTableView, public wxGridSelectionView {
public:
    // What a mouse drag is doing at the moment. The mode also tells how to read m_dragRowOrCol, as
    // a row or as a column.
    enum CursorMode {
        WXGRID_CURSOR_SELECT_CELL,
        WXGRID_CURSOR_RESIZE_ROW,
        WXGRID_CURSOR_RESIZE_COL,
        WXGRID_CURSOR_SELECT_ROW,
        WXGRID_CURSOR_SELECT_COL
    };

    wxGrid();
    // The default style asks the toolkit for all characters. Without wxWANTS_CHARS, keys such as
    // Tab and Return can be taken for dialog navigation, so callers with a style of their own
    // should include it.
    wxGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
           const wxString& name = wxT("grid"));
    ~wxGrid() override;

    // --- table binding, messages and batches
    bool CreateGrid(int numRows, int numCols, int selmode = wxGridSelectCells);
    // Without takeOwnership the caller keeps the table, which must then outlive its use by the
    // grid and be deleted by the caller; m_ownTable remembers which case applies.
    bool SetTable(wxGridTableBase* table, bool takeOwnership = false, int selmode = wxGridSelectCells);
    wxGridTableBase* GetTable() const { return m_table; }
    // The table's changes of shape arrive here. The grid does not watch the table's data, so this
    // message is how its geometry, cursor and selection learn of new or removed lines.
    bool ProcessTableMessage(wxGridTableMessage& msg) override;
    // Overrides the function of the same name in both interfaces, the table view's and the
    // selection view's. It reports the grid's own count, which is the table's as of the last
    // message and not a fresh question to the table.
    int GetNumberRows() override { return m_rows.GetCount(); }
    int GetNumberCols() override { return m_cols.GetCount(); }
    int GetNumberRows() const { return m_rows.GetCount(); }
    int GetNumberCols() const { return m_cols.GetCount(); }

    // Batches nest by counting: after two BeginBatch calls, one EndBatch leaves the count at 1 and
    // painting stays held back until the second. An early return between the two calls leaves the
    // grid without repaints.
    void BeginBatch() { ++m_batchCount; }
    void EndBatch();
    int GetBatchCount() const { return m_batchCount; }
    void ForceRefresh();

    // The grid stores no cells, so the change is the table's to make, and it comes back through
    // ProcessTableMessage. The result must be checked: a table need not support a change of shape.
    bool InsertRows(int pos = 0, int numRows = 1, bool updateLabels = true);
    bool AppendRows(int numRows = 1, bool updateLabels = true);
    bool DeleteRows(int pos = 0, int numRows = 1, bool updateLabels = true);
    bool InsertCols(int pos = 0, int numCols = 1, bool updateLabels = true);
    bool AppendCols(int numCols = 1, bool updateLabels = true);
    bool DeleteCols(int pos = 0, int numCols = 1, bool updateLabels = true);
    void ClearGrid();

    // --- events
    int SendEvent(wxEventType type, int row, int col, wxMouseEvent& mouseEv);
    int SendEvent(wxEventType type, int row, int col);
    // Uses the cursor's cell. Before there is a cursor its coordinates are -1, and the event
    // carries them as they are.
    int SendEvent(wxEventType type) { return SendEvent(type, m_currentCellCoords.GetRow(), m_currentCellCoords.GetCol()); }

    // Asked with the cursor row before a user action takes the cursor to
    // another row; false cancels the action.
    virtual bool DoValidation(int row);

    // --- structure and geometry
    void CalcDimensions();
    void CalcWindowSizes();
    void SetMargins(int extraWidth, int extraHeight);

    // These functions work in logical pixels, measured from the first line and independent of
    // scrolling. They have to be converted before they are compared with a mouse position in a
    // window.
    int GetRowTop(int row) const { return m_rows.GetStart(row); }
    int GetRowBottom(int row) const { return m_rows.GetEnd(row); }
    int GetRowHeight(int row) const { return m_rows.GetSize(row); }
    int GetColLeft(int col) const { return m_cols.GetStart(col); }
    int GetColRight(int col) const { return m_cols.GetEnd(col); }
    int GetColWidth(int col) const { return m_cols.GetSize(col); }
    // The same number as GetRowHeight, under the name that matches SetRowSize.
    int GetRowSize(int row) const { return m_rows.GetSize(row); }
    int GetColSize(int col) const { return m_cols.GetSize(col); }
    const wxGridLineGeometry& GetRowGeometry() const { return m_rows; }
    const wxGridLineGeometry& GetColGeometry() const { return m_cols; }
    void EnableDragColMove(bool) {}

    // Takes an unscrolled position. With five columns of width 80, x = 80 is already column 1; x =
    // 400 lies behind the last one and gives -1, or 4 with clipToMinMax.
    int XToCol(int x, bool clipToMinMax = false) const { return m_cols.PosToLine(x, clipToMinMax); }
    int YToRow(int y, bool clipToMinMax = false) const { return m_rows.PosToLine(y, clipToMinMax); }
    static int CoordToRowOrCol(int coord, int defaultDist, int minDist,
                               const std::vector<int>& BorderArray, int nMax, bool clipToMinMax);
    int XToEdgeOfCol(int x) const;
    int YToEdgeOfRow(int y) const;
    void XYToCell(int x, int y, wxGridCellCoords& coords) const;
    wxGridCellCoords XYToCell(int x, int y) const;
    wxRect CellToRect(int row, int col) const;
    wxRect CellToRect(const wxGridCellCoords& c) const { return CellToRect(c.GetRow(), c.GetCol()); }
    // In window coordinates, so the rectangle is right only until the next scroll. Do not keep it.
    wxRect BlockToDeviceRect(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight) const;
    // With wholeCellVisible a cell cut off at the edge counts as not visible; pass false to accept
    // any visible part.
    bool IsVisible(int row, int col, bool wholeCellVisible = true) const;
    bool IsVisible(const wxGridCellCoords& c, bool wholeCellVisible = true) const
    {
        return IsVisible(c.GetRow(), c.GetCol(), wholeCellVisible);
    }
    void MakeCellVisible(int row, int col);
    void MakeCellVisible(const wxGridCellCoords& c) { MakeCellVisible(c.GetRow(), c.GetCol()); }
    // Turns pixels into scroll units, rounded up so that the last partial unit counts. With a unit
    // of 15, x = 30 gives 2 and x = 31 gives (31 + 14) / 15 = 3. Meant for x of 0 or more, as
    // integer division does not round up below zero in the same way.
    int GetScrollX(int x) const { return (x + m_scrollLineX - 1) / m_scrollLineX; }
    int GetScrollY(int y) const { return (y + m_scrollLineY - 1) / m_scrollLineY; }
    int GetScrollLineX() const { return m_scrollLineX; }
    int GetScrollLineY() const { return m_scrollLineY; }

    // --- repainting
    void Refresh(bool eraseb = true, const wxRect* rect = nullptr) override;
    bool Enable(bool enable = true) override;
    void Fit() override;

    // --- drawing
    wxGridCellCoordsArray CalcCellsExposed(const wxRegion& reg) const;
    wxArrayInt CalcRowLabelsExposed(const wxRegion& reg) const;
    wxArrayInt CalcColLabelsExposed(const wxRegion& reg) const;
    // Painting goes in steps: CalcCellsExposed turns the region to repaint into a list of cells,
    // and this draws them. Grid lines and the cursor's highlight belong on top, so they must be
    // drawn after the cells.
    void DrawGridCellArea(wxDC& dc, const wxGridCellCoordsArray& cells);
    void DrawCell(wxDC& dc, const wxGridCellCoords& coords);
    void DrawAllGridLines(wxDC& dc, const wxRegion& reg);
    void DrawGridSpace(wxDC& dc);
    void DrawHighlight(wxDC& dc, const wxGridCellCoordsArray& cells);
    // The attribute is needed because a read-only cell has its own highlight width,
    // m_cellHighlightROPenWidth, and not the usual one.
    virtual void DrawCellHighlight(wxDC& dc, const wxGridCellAttr* attr);
    virtual void DrawRowLabels(wxDC& dc, const wxArrayInt& rows);
    virtual void DrawRowLabel(wxDC& dc, int row);
    virtual void DrawColLabels(wxDC& dc, const wxArrayInt& cols);
    virtual void DrawColLabel(wxDC& dc, int col);
    void DrawCornerLabel(wxDC& dc);
    void DrawTextRectangle(wxDC& dc, const wxString& text, const wxRect& rect,
                           int horizontalAlignment = wxALIGN_LEFT,
                           int verticalAlignment = wxALIGN_TOP,
                           int textOrientation = wxHORIZONTAL);
    // DrawTextRectangle for a rectangle that is filled with `background`
    // alone (as a cell renderer has just filled it): the text may then be
    // put there as an opaque picture, which is much cheaper to draw.
    void DrawTextOnBackground(wxDC& dc, const wxString& text, const wxRect& rect,
                              int horizontalAlignment, int verticalAlignment,
                              const wxColour& background);
    void DrawTextRectangle(wxDC& dc, const wxArrayString& lines, const wxRect& rect,
                           int horizontalAlignment = wxALIGN_LEFT,
                           int verticalAlignment = wxALIGN_TOP,
                           int textOrientation = wxHORIZONTAL);
    void StringToLines(const wxString& value, wxArrayString& lines) const
    {
        GridStringToLines(value, lines);
    }
    void GetTextBoxSize(const wxDC& dc, const wxArrayString& lines, long* width, long* height) const;

    // While DrawGridCellArea paints, the background colour it has already
    // filled the cells with (a renderer need not fill it again); otherwise
    // an invalid colour.
    const wxColour& GetPaintedCellBackground() const { return m_paintedCellBackground; }

    // The row-state images drawn into the label of the cursor row.
    static const wxBitmap& GetRowMarkBitmap();
    static const wxBitmap& GetRowEditBitmap();

    virtual wxPen GetDefaultGridLinePen();
    // Virtual and asked per row, so a derived grid can set off single rows by their lines; the
    // column version works likewise.
    virtual wxPen GetRowGridLinePen(int row);
    virtual wxPen GetColGridLinePen(int col);

    void EnableGridLines(bool enable = true);
    bool GridLinesEnabled() const { return m_gridLinesEnabled; }
    void SetGridLineColour(const wxColour& colour);
    wxColour GetGridLineColour() const { return m_gridLineColour; }

    // --- sizing and labels
    int GetDefaultRowSize() const { return m_rows.GetDefaultSize(); }
    int GetDefaultColSize() const { return m_cols.GetDefaultSize(); }
    void SetDefaultRowSize(int height, bool resizeExistingRows = false);
    void SetDefaultColSize(int width, bool resizeExistingCols = false);
    // The checked way to change a height: wxGridLineGeometry::SetSize makes no floor checks and
    // relies on the grid for them, so do not go around this by calling the geometry directly.
    void SetRowSize(int row, int height);
    void SetColSize(int col, int width);
    void SetColMinimalWidth(int col, int width);
    void SetRowMinimalHeight(int row, int height);
    void SetColMinimalAcceptableWidth(int width);
    void SetRowMinimalAcceptableHeight(int height);
    int GetColMinimalWidth(int col) const { return m_cols.GetMinimal(col); }
    int GetRowMinimalHeight(int row) const { return m_rows.GetMinimal(row); }
    int GetColMinimalAcceptableWidth() const { return m_cols.GetMinAcceptable(); }
    int GetRowMinimalAcceptableHeight() const { return m_rows.GetMinAcceptable(); }

    int GetRowLabelSize() const { return m_rowLabelWidth; }
    int GetColLabelSize() const { return m_colLabelHeight; }
    void SetRowLabelSize(int width);
    void SetColLabelSize(int height);
    int CalcColOrRowLabelAreaMinSize(bool forColumns);
    void AutoSizeColLabelSize(int col);
    void AutoSizeRowLabelSize(int row);
    // With calcOnly it only adds up the best widths and changes nothing, which suits the question
    // for a best size. setAsMin also makes the width found the column's minimum for later sizing.
    int SetOrCalcColumnSizes(bool calcOnly, bool setAsMin = true);
    int SetOrCalcRowSizes(bool calcOnly, bool setAsMin = true);
    void AutoSizeColOrRow(int n, bool setAsMin, bool column);
    void AutoSizeColumn(int col, bool setAsMin = true) { AutoSizeColOrRow(col, setAsMin, true); }
    void AutoSizeRow(int row, bool setAsMin = true) { AutoSizeColOrRow(row, setAsMin, false); }
    void AutoSizeColumns(bool setAsMin = true) { SetOrCalcColumnSizes(false, setAsMin); }
    void AutoSizeRows(bool setAsMin = true) { SetOrCalcRowSizes(false, setAsMin); }
    void AutoSize();

    // The label texts are the table's; the grid has only their look (font, colours, alignment) in
    // its fields.
    wxString GetRowLabelValue(int row) const;
    wxString GetColLabelValue(int col) const;
    void SetRowLabelValue(int row, const wxString& value);
    void SetColLabelValue(int col, const wxString& value);
    wxColour GetLabelBackgroundColour() const { return m_labelBackgroundColour; }
    wxColour GetLabelTextColour() const { return m_labelTextColour; }
    wxFont GetLabelFont() const { return m_labelFont; }
    void SetLabelFont(const wxFont& font);
    void GetRowLabelAlignment(int* horiz, int* vert) const;
    void GetColLabelAlignment(int* horiz, int* vert) const;
    void SetRowLabelAlignment(int horiz, int vert);
    void SetColLabelAlignment(int horiz, int vert);
    int GetColLabelTextOrientation() const { return m_colLabelTextOrientation; }

    // --- cell attributes and values
    wxGridCellAttr* GetCellAttr(int row, int col) const;
    wxGridCellAttr* GetCellAttr(const wxGridCellCoords& c) const { return GetCellAttr(c.GetRow(), c.GetCol()); }
    // For setters that concern one cell. They need an attribute that belongs to that cell, as a
    // change to a merged or shared one would be lost or would show in other cells too.
    wxGridCellAttr* GetOrCreateCellAttr(int row, int col) const;
    bool CanHaveAttributes() const;
    void SetAttr(int row, int col, wxGridCellAttr* attr);
    void SetRowAttr(int row, wxGridCellAttr* attr);
    void SetColAttr(int col, wxGridCellAttr* attr);
    void SetColFormatBool(int col);
    void SetColFormatNumber(int col);
    // A width or precision of -1 leaves that part to the default format.
    void SetColFormatFloat(int col, int width = -1, int precision = -1);
    void SetColFormatCustom(int col, const wxString& typeName);

    // Returns the grid's own pointer without adding a reference, so the caller must not DecRef it
    // unless it took a reference first. A change to this attribute shows in every cell that has no
    // setting of its own for that property.
    wxGridCellAttr* GetDefaultCellAttr() const { return m_defaultCellAttr; }
    wxColour GetDefaultCellBackgroundColour() const;
    wxColour GetDefaultCellTextColour() const;
    wxFont GetDefaultCellFont() const;
    void GetDefaultCellAlignment(int* horiz, int* vert) const;
    void SetDefaultCellBackgroundColour(const wxColour& c);
    void SetDefaultCellTextColour(const wxColour& c);
    void SetDefaultCellFont(const wxFont& font);
    void SetDefaultCellAlignment(int horiz, int vert);
    void SetDefaultRenderer(wxGridCellRenderer* renderer);
    void SetDefaultEditor(wxGridCellEditor* editor);
    wxGridCellRenderer* GetDefaultRenderer() const;
    wxGridCellEditor* GetDefaultEditor() const;

    wxColour GetCellBackgroundColour(int row, int col) const;
    wxColour GetCellTextColour(int row, int col) const;
    wxFont GetCellFont(int row, int col) const;
    void GetCellAlignment(int row, int col, int* horiz, int* vert) const;
    bool GetCellOverflow(int row, int col) const;
    void GetCellSize(int row, int col, int* num_rows, int* num_cols) const;
    void SetCellBackgroundColour(int row, int col, const wxColour& colour);
    void SetCellTextColour(int row, int col, const wxColour& colour);
    void SetCellFont(int row, int col, const wxFont& font);
    void SetCellAlignment(int row, int col, int horiz, int vert);
    void SetCellOverflow(int row, int col, bool allow);
    void SetCellRenderer(int row, int col, wxGridCellRenderer* renderer);
    void SetCellEditor(int row, int col, wxGridCellEditor* editor);
    wxGridCellRenderer* GetCellRenderer(int row, int col) const;
    wxGridCellEditor* GetCellEditor(int row, int col) const;

    wxString GetCellValue(int row, int col) const;
    wxString GetCellValue(const wxGridCellCoords& c) const { return GetCellValue(c.GetRow(), c.GetCol()); }
    void SetCellValue(int row, int col, const wxString& s);
    void SetCellValue(const wxGridCellCoords& c, const wxString& s) { SetCellValue(c.GetRow(), c.GetCol(), s); }

    // --- data types
    void RegisterDataType(const wxString& typeName, wxGridCellRenderer* renderer, wxGridCellEditor* editor);
    // Virtual so that a derived grid can choose by position; the overload with coordinates calls
    // it and so follows the override.
    virtual wxGridCellEditor* GetDefaultEditorForCell(int row, int col) const;
    wxGridCellEditor* GetDefaultEditorForCell(const wxGridCellCoords& c) const { return GetDefaultEditorForCell(c.GetRow(), c.GetCol()); }
    virtual wxGridCellRenderer* GetDefaultRendererForCell(int row, int col) const;
    virtual wxGridCellEditor* GetDefaultEditorForType(const wxString& typeName) const;
    virtual wxGridCellRenderer* GetDefaultRendererForType(const wxString& typeName) const;
    wxGridTypeRegistry* GetTypeRegistry() const { return m_typeRegistry; }

    // --- cursor
    int GetGridCursorRow() const { return m_currentCellCoords.GetRow(); }
    int GetGridCursorCol() const { return m_currentCellCoords.GetCol(); }
    wxGridCellCoords GetGridCursor() const { return m_currentCellCoords; }
    // Goes through SetCurrentCell, so row validation applies to a move made by the program too.
    // Nothing is returned: read GetGridCursor afterwards where it matters whether the cursor
    // really moved.
    void SetGridCursor(int row, int col) { SetCurrentCell(wxGridCellCoords(row, col)); }
    // Moving the cursor into another row asks DoValidation first; a row that
    // fails keeps the cursor.
    void SetCurrentCell(const wxGridCellCoords& coords);
    void SetCurrentCell(int row, int col) { SetCurrentCell(wxGridCellCoords(row, col)); }
    bool MoveCursorUp(bool expandSelection);
    bool MoveCursorDown(bool expandSelection);
    bool MoveCursorLeft(bool expandSelection);
    bool MoveCursorRight(bool expandSelection);
    bool MoveCursorUpBlock(bool expandSelection);
    bool MoveCursorDownBlock(bool expandSelection);
    bool MoveCursorLeftBlock(bool expandSelection);
    bool MoveCursorRightBlock(bool expandSelection);
    bool MovePageUp();
    bool MovePageDown();

    // --- editing
    bool IsEditable() const { return m_editable; }
    // The switch for the whole grid, as opposed to EnableCellEditControl, which opens or closes
    // the editor on the cursor's cell. Read-only attributes come on top of it.
    void EnableEditing(bool edit);
    bool IsReadOnly(int row, int col) const;
    void SetReadOnly(int row, int col, bool isReadOnly = true);
    bool IsCurrentCellReadOnly() const;
    void EnableCellEditControl(bool enable = true);
    void DisableCellEditControl() { EnableCellEditControl(false); }
    bool CanEnableCellControl() const;
    // Enabled and shown are two states: a cell can be in edit mode while its control is out of
    // sight for the moment, so use IsCellEditControlShown before touching the control itself.
    bool IsCellEditControlEnabled() const;
    bool IsCellEditControlShown() const;
    void ShowCellEditControl();
    void HideCellEditControl();
    // What the user typed is in the control until this has run. Call it before reading the
    // cursor's cell from the table during an edit.
    void SaveEditControlValue();

    // --- drag switches
    void EnableDragRowSize(bool enable = true) { m_canDragRowSize = enable; }
    void DisableDragRowSize() { EnableDragRowSize(false); }
    bool CanDragRowSize() const { return m_canDragRowSize; }
    void EnableDragColSize(bool enable = true) { m_canDragColSize = enable; }
    void DisableDragColSize() { EnableDragColSize(false); }
    bool CanDragColSize() const { return m_canDragColSize; }
    void EnableDragGridSize(bool enable = true) { m_canDragGridSize = enable; }
    void DisableDragGridSize() { EnableDragGridSize(false); }
    bool CanDragGridSize() const { return m_canDragGridSize; }

    // --- selection
    void SetSelectionMode(int selmode);
    int GetSelectionMode() const;
    // Without addToSelected the earlier selection is replaced.
    void SelectRow(int row, bool addToSelected = false);
    void SelectCol(int col, bool addToSelected = false);
    void SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol, bool addToSelected = false);
    void SelectBlock(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight,
                     bool addToSelected = false)
    {
        SelectBlock(topLeft.GetRow(), topLeft.GetCol(), bottomRight.GetRow(), bottomRight.GetCol(),
                    addToSelected);
    }
    void SelectAll();
    void DeselectRow(int row);
    void DeselectCol(int col);
    void DeselectCell(int row, int col);
    void ClearSelection();
    bool IsSelection() const;
    bool IsInSelection(int row, int col) const;
    bool IsInSelection(const wxGridCellCoords& c) const { return IsInSelection(c.GetRow(), c.GetCol()); }
    // This and the queries below each return a copy of one kind of selection only. A selected row
    // does not show up among the cells or blocks, so use IsInSelection to learn whether a given
    // cell is selected.
    wxGridCellCoordsArray GetSelectedCells() const;
    wxGridCellCoordsArray GetSelectionBlockTopLeft() const;
    wxGridCellCoordsArray GetSelectionBlockBottomRight() const;
    wxArrayInt GetSelectedRows() const;
    wxArrayInt GetSelectedCols() const;
    // Concerns the block still being drawn out by mouse or keyboard. It lives in
    // m_selectingTopLeft and m_selectingBottomRight, apart from m_selection, until the action
    // ends.
    void HighlightBlock(int topRow, int leftCol, int bottomRow, int rightCol);
    void HighlightBlock(const wxGridCellCoords& c1, const wxGridCellCoords& c2)
    {
        HighlightBlock(c1.GetRow(), c1.GetCol(), c2.GetRow(), c2.GetCol());
    }
    wxGridCellCoords GetPendingBlockTopLeft() const { return m_selectingTopLeft; }
    wxGridCellCoords GetPendingBlockBottomRight() const { return m_selectingBottomRight; }
    wxColour GetSelectionBackground() const { return m_selectionBackground; }
    wxColour GetSelectionForeground() const { return m_selectionForeground; }
    // Only stores the colour; cells on the screen change with their next repaint.
    void SetSelectionBackground(const wxColour& c) { m_selectionBackground = c; }
    void SetSelectionForeground(const wxColour& c) { m_selectionForeground = c; }
    wxColour GetCellHighlightColour() const { return m_cellHighlightColour; }
    int GetCellHighlightPenWidth() const { return m_cellHighlightPenWidth; }
    int GetCellHighlightROPenWidth() const { return m_cellHighlightROPenWidth; }

    // --- the windows
    wxWindow* GetGridWindow() const { return (wxWindow*)m_gridWin; }
    wxWindow* GetGridRowLabelWindow() const { return (wxWindow*)m_rowLabelWin; }
    wxWindow* GetGridColLabelWindow() const { return (wxWindow*)m_colLabelWin; }
    wxWindow* GetGridCornerLabelWindow() const { return (wxWindow*)m_cornerLabelWin; }

    // --- input (routing from the child windows)
    void ProcessRowLabelMouseEvent(wxMouseEvent& event);
    void ProcessColLabelMouseEvent(wxMouseEvent& event);
    void ProcessCornerLabelMouseEvent(wxMouseEvent& event);
    // The child windows get the mouse events and hand them to the grid, because a drag needs state
    // that all of them share: the mode, the captured window and the start position.
    void ProcessGridCellMouseEvent(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

    // wxGridSelectionView
    void RefreshBlock(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight) override;
    void SendRangeSelect(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight,
                         bool selecting, bool control, bool shift, bool alt, bool meta) override;

protected:
    wxSize DoGetBestSize() const override;

    // Asks DoValidation for the cursor row, once per user action; with
    // saveEditor an open editor's value reaches the table first.
    bool ValidateCursorRow(bool saveEditor);
    // The same, when newRow is another row than the cursor's.
    bool ValidateRowChange(int newRow);

    void DoEndDragResizeRow();
    void DoEndDragResizeCol();

    bool m_created;

    // The four windows are children of the grid, so the toolkit destroys them with it and the
    // pointers need no delete.
    wxGridWindow* m_gridWin;
    wxGridRowLabelWindow* m_rowLabelWin;
    wxGridColLabelWindow* m_colLabelWin;
    wxGridCornerLabelWindow* m_cornerLabelWin;

    wxGridTableBase* m_table;
    bool m_ownTable;

    wxGridLineGeometry m_rows;
    wxGridLineGeometry m_cols;

    wxGridCellCoords m_currentCellCoords;
    wxGridCellCoords m_selectingTopLeft;
    wxGridCellCoords m_selectingBottomRight;
    // The moving corner while the keyboard extends a selection; the cursor itself stays at the
    // fixed corner.
    wxGridCellCoords m_selectingKeyboard;
    wxGridSelection* m_selection;
    wxColour m_selectionBackground;
    wxColour m_selectionForeground;

    int m_rowLabelWidth;
    int m_colLabelHeight;
    int m_extraWidth;
    int m_extraHeight;

    wxColour m_labelBackgroundColour;
    wxColour m_labelTextColour;
    wxFont m_labelFont;
    int m_rowLabelHorizAlign, m_rowLabelVertAlign;
    int m_colLabelHorizAlign, m_colLabelVertAlign;
    int m_colLabelTextOrientation;

    wxColour m_gridLineColour;
    bool m_gridLinesEnabled;
    wxColour m_cellHighlightColour;
    int m_cellHighlightPenWidth;
    int m_cellHighlightROPenWidth;

    wxGridCellAttr* m_defaultCellAttr;

    // Guards against re-entry while a key is being handled, since an event sent from there can
    // lead back to the handler.
    bool m_inOnKeyDown;
    int m_batchCount;

    wxGridTypeRegistry* m_typeRegistry;

    // The window that holds the mouse capture, or null. It is remembered so that the capture is
    // released on the same window that took it.
    wxWindow* m_winCapture;
    CursorMode m_cursorMode;
    bool m_isDragging;
    wxPoint m_startDragPos;
    bool m_waitForSlowClick;
    int m_dragLastPos;
    int m_dragRowOrCol;
    wxCursor m_rowResizeCursor;
    wxCursor m_colResizeCursor;

    bool m_editable;
    bool m_cellEditCtrlEnabled;
    // Keeps one user action from asking twice. If a key saves the editor and then moves the cursor
    // out of row 4, the first step validates row 4 and the second finds 4 here and goes on.
    int m_validatedRow;   // row already validated by the action under way, or -1
    // DoValidation may show a message or move the focus, and that can lead back into the code that
    // validates; this flag breaks the circle.
    bool m_inValidation;  // DoValidation is running
    bool m_canDragRowSize, m_canDragColSize, m_canDragGridSize;

    // Pixels per scroll unit. GetScrollX and GetScrollY divide by them, so they must stay above
    // zero.
    int m_scrollLineX, m_scrollLineY;

private:
    wxColour m_paintedCellBackground;  // see GetPaintedCellBackground
    // Set only while labels are painted, so that their borders can be gathered and drawn together;
    // it is null at other times.
    LineBatch* m_labelLines = nullptr;  // the borders of the labels being painted
    void Create();
    void Init();
    // Must be called after any change that can alter a cell's attribute, including a new table and
    // a change of shape, otherwise the cell last looked up keeps its old look.
    void ClearAttrCache();
    void CacheAttr(int row, int col, wxGridCellAttr* attr) const;
    bool LookupAttr(int row, int col, wxGridCellAttr** attr) const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    // Turns one shape message into changes of the geometry. What is stored by index elsewhere,
    // such as cursor, selection and cached attribute, has to follow in the same step.
    bool Redimension(wxGridTableMessage& msg);
    void RefreshCell(const wxGridCellCoords& c);
    void ChangeCursorMode(CursorMode mode, wxWindow* win = nullptr, bool captureMouse = true);
    // The step gives the direction, -1 or 1, so one function serves a pair of public moves.
    bool MoveCursorVertically(int step, bool expandSelection);
    bool MoveCursorHorizontally(int step, bool expandSelection);
    bool MoveCursorBlock(bool vertical, int step, bool expandSelection);
    bool MovePage(bool down);
    void DrawResizeLine(int pos, bool row);
    // Takes an unscrolled position, to be compared directly with the geometry's starts and ends.
    void DoDragResize(const wxPoint& unscrolled, bool row);
    void FollowRelease(const wxPoint& unscrolled, bool row);
    void HighlightDragBlock(const wxGridCellCoords& coords, bool command);

    // Nested so that it can reach the grid's protected validation state; only its name is needed
    // here.
    class ValidatedRowScope;

    struct CachedAttr {
        int row = -1, col = -1;
        wxGridCellAttr* attr = nullptr;
    };
    // Remembers one cell, since several questions in a row tend to concern the same one. A row of
    // -1 means that it is empty. Mutable because the const lookups fill it.
    mutable CachedAttr m_attrCache;

    friend class wxGridWindow;
    wxDECLARE_DYNAMIC_CLASS(wxGrid);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxGrid);
};

}  // namespace vzgrid

// Event-table entries for the grid's events.
#define wx__DECLARE_GRIDEVT(evt, id, fn) \
    wx__DECLARE_EVT1(vzgrid::wxEVT_GRID_##evt, id, wxEVENT_HANDLER_CAST(vzgrid::wxGridEventFunction, fn))
// A separate macro for each event class, because each casts the handler to its own function type.
// Event and cast type are written with vzgrid:: so that event tables outside the namespace can use
// the macros.
#define wx__DECLARE_GRIDSIZEEVT(evt, id, fn) \
    wx__DECLARE_EVT1(vzgrid::wxEVT_GRID_##evt, id, wxEVENT_HANDLER_CAST(vzgrid::wxGridSizeEventFunction, fn))
#define wx__DECLARE_GRIDRANGESELEVT(evt, id, fn) \
    wx__DECLARE_EVT1(vzgrid::wxEVT_GRID_##evt, id, wxEVENT_HANDLER_CAST(vzgrid::wxGridRangeSelectEventFunction, fn))
#define wx__DECLARE_GRIDEDITOREVT(evt, id, fn) \
    wx__DECLARE_EVT1(vzgrid::wxEVT_GRID_##evt, id, wxEVENT_HANDLER_CAST(vzgrid::wxGridEditorCreatedEventFunction, fn))

// The CMD forms take a window id, for a parent that handles the events of one particular grid.
// Macros ignore namespaces, so these names would clash with the toolkit's own grid header in the
// same source.
#define EVT_GRID_CMD_CELL_LEFT_CLICK(id, fn) wx__DECLARE_GRIDEVT(CELL_LEFT_CLICK, id, fn)
#define EVT_GRID_CMD_CELL_RIGHT_CLICK(id, fn) wx__DECLARE_GRIDEVT(CELL_RIGHT_CLICK, id, fn)
#define EVT_GRID_CMD_CELL_LEFT_DCLICK(id, fn) wx__DECLARE_GRIDEVT(CELL_LEFT_DCLICK, id, fn)
#define EVT_GRID_CMD_CELL_RIGHT_DCLICK(id, fn) wx__DECLARE_GRIDEVT(CELL_RIGHT_DCLICK, id, fn)
#define EVT_GRID_CMD_LABEL_LEFT_CLICK(id, fn) wx__DECLARE_GRIDEVT(LABEL_LEFT_CLICK, id, fn)
#define EVT_GRID_CMD_LABEL_RIGHT_CLICK(id, fn) wx__DECLARE_GRIDEVT(LABEL_RIGHT_CLICK, id, fn)
#define EVT_GRID_CMD_LABEL_LEFT_DCLICK(id, fn) wx__DECLARE_GRIDEVT(LABEL_LEFT_DCLICK, id, fn)
#define EVT_GRID_CMD_LABEL_RIGHT_DCLICK(id, fn) wx__DECLARE_GRIDEVT(LABEL_RIGHT_DCLICK, id, fn)
#define EVT_GRID_CMD_ROW_SIZE(id, fn) wx__DECLARE_GRIDSIZEEVT(ROW_SIZE, id, fn)
#define EVT_GRID_CMD_COL_SIZE(id, fn) wx__DECLARE_GRIDSIZEEVT(COL_SIZE, id, fn)
#define EVT_GRID_CMD_RANGE_SELECT(id, fn) wx__DECLARE_GRIDRANGESELEVT(RANGE_SELECT, id, fn)
#define EVT_GRID_CMD_CELL_CHANGE(id, fn) wx__DECLARE_GRIDEVT(CELL_CHANGE, id, fn)
#define EVT_GRID_CMD_SELECT_CELL(id, fn) wx__DECLARE_GRIDEVT(SELECT_CELL, id, fn)
#define EVT_GRID_CMD_EDITOR_SHOWN(id, fn) wx__DECLARE_GRIDEVT(EDITOR_SHOWN, id, fn)
#define EVT_GRID_CMD_EDITOR_HIDDEN(id, fn) wx__DECLARE_GRIDEVT(EDITOR_HIDDEN, id, fn)
#define EVT_GRID_CMD_EDITOR_CREATED(id, fn) wx__DECLARE_GRIDEDITOREVT(EDITOR_CREATED, id, fn)

// The short forms accept any id: use them in the grid's own class or where the parent has just one
// grid.
#define EVT_GRID_CELL_LEFT_CLICK(fn) EVT_GRID_CMD_CELL_LEFT_CLICK(wxID_ANY, fn)
#define EVT_GRID_CELL_RIGHT_CLICK(fn) EVT_GRID_CMD_CELL_RIGHT_CLICK(wxID_ANY, fn)
#define EVT_GRID_CELL_LEFT_DCLICK(fn) EVT_GRID_CMD_CELL_LEFT_DCLICK(wxID_ANY, fn)
#define EVT_GRID_CELL_RIGHT_DCLICK(fn) EVT_GRID_CMD_CELL_RIGHT_DCLICK(wxID_ANY, fn)
#define EVT_GRID_LABEL_LEFT_CLICK(fn) EVT_GRID_CMD_LABEL_LEFT_CLICK(wxID_ANY, fn)
#define EVT_GRID_LABEL_RIGHT_CLICK(fn) EVT_GRID_CMD_LABEL_RIGHT_CLICK(wxID_ANY, fn)
#define EVT_GRID_LABEL_LEFT_DCLICK(fn) EVT_GRID_CMD_LABEL_LEFT_DCLICK(wxID_ANY, fn)
#define EVT_GRID_LABEL_RIGHT_DCLICK(fn) EVT_GRID_CMD_LABEL_RIGHT_DCLICK(wxID_ANY, fn)
#define EVT_GRID_ROW_SIZE(fn) EVT_GRID_CMD_ROW_SIZE(wxID_ANY, fn)
#define EVT_GRID_COL_SIZE(fn) EVT_GRID_CMD_COL_SIZE(wxID_ANY, fn)
#define EVT_GRID_RANGE_SELECT(fn) EVT_GRID_CMD_RANGE_SELECT(wxID_ANY, fn)
#define EVT_GRID_CELL_CHANGE(fn) EVT_GRID_CMD_CELL_CHANGE(wxID_ANY, fn)
#define EVT_GRID_SELECT_CELL(fn) EVT_GRID_CMD_SELECT_CELL(wxID_ANY, fn)
#define EVT_GRID_EDITOR_SHOWN(fn) EVT_GRID_CMD_EDITOR_SHOWN(wxID_ANY, fn)
#define EVT_GRID_EDITOR_HIDDEN(fn) EVT_GRID_CMD_EDITOR_HIDDEN(wxID_ANY, fn)
#define EVT_GRID_EDITOR_CREATED(fn) EVT_GRID_CMD_EDITOR_CREATED(wxID_ANY, fn)

// The object editors' grid and the grid printout come with the grid.
#include "grid/ez_grid.h"
#include "grid/grid_printout.h"
