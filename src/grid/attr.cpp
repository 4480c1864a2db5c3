// Reference-counted attributes and workers, and the provider that stores
// cell, row and column attributes and merges them on look-up.
#include "grid/grid.h"

#include <algorithm>

namespace vzgrid {

// Live-object counters: constructors add one and destructors subtract one, so a count that stays
// up after the owners are gone means a reference was not released. They are plain longs, updated
// without locking.
long wxGridCellWorker::ms_live = 0;
long wxGridCellAttr::ms_live = 0;

// A new worker starts with one reference, which belongs to its creator. The creator either hands
// it to an owner such as SetRenderer or ends it with DecRef.
wxGridCellWorker::wxGridCellWorker() : m_nRef(1)
{
    ++ms_live;
}

wxGridCellWorker::~wxGridCellWorker()
{
    --ms_live;
}

// Gives up one reference; the last one deletes the object, so a caller must not touch its pointer
// afterwards unless it holds another reference.
void wxGridCellWorker::DecRef()
{
    wxASSERT_MSG(m_nRef > 0, wxT("grid worker released more often than referenced"));
    if (--m_nRef == 0)
        delete this;
}

void wxGridCellWorker::SetParameters(const wxString&) {}

// ---------------------------------------------------------------------------

wxGridCellAttr::wxGridCellAttr(wxGridCellAttr* attrDefault)
{
    ++ms_live;
    Init(attrDefault);
}

wxGridCellAttr::wxGridCellAttr(const wxColour& colText, const wxColour& colBack, const wxFont& font,
                               int hAlign, int vAlign)
{
    ++ms_live;
    // Has to run before SetAlignment, because it resets both alignments to -1 and would wipe the
    // values passed in.
    Init();
    m_colText = colText;
    m_colBack = colBack;
    m_font = font;
    SetAlignment(hAlign, vAlign);
}

// Sets the state of an attribute that specifies nothing yet: one reference for the creator,
// alignment -1, size 1 by 1. The default attribute is stored without IncRef and the destructor
// does not release it, so it must outlive the attributes that point to it.
void wxGridCellAttr::Init(wxGridCellAttr* attrDefault)
{
    m_nRef = 1;
    m_hAlign = m_vAlign = -1;
    m_sizeRows = m_sizeCols = 1;
    m_overflow = UnsetOverflow;
    m_renderer = nullptr;
    m_editor = nullptr;
    m_defGridAttr = attrDefault;
    m_isReadOnly = Unset;
    m_attrkind = Cell;
}

wxGridCellAttr::~wxGridCellAttr()
{
    if (m_renderer)
        m_renderer->DecRef();
    if (m_editor)
        m_editor->DecRef();
    --ms_live;
}

void wxGridCellAttr::DecRef()
{
    wxASSERT_MSG(m_nRef > 0, wxT("grid attribute released more often than referenced"));
    if (--m_nRef == 0)
        delete this;
}

// The copy has its own count of one but shares the renderer and editor, taking an extra reference
// on each because both destructors will release them. The default attribute is only borrowed, so
// it gets no IncRef.
wxGridCellAttr* wxGridCellAttr::Clone() const
{
    wxGridCellAttr* attr = new wxGridCellAttr(m_defGridAttr);
    attr->m_colText = m_colText;
    attr->m_colBack = m_colBack;
    attr->m_font = m_font;
    attr->m_hAlign = m_hAlign;
    attr->m_vAlign = m_vAlign;
    attr->m_sizeRows = m_sizeRows;
    attr->m_sizeCols = m_sizeCols;
    attr->m_overflow = m_overflow;
    attr->m_isReadOnly = m_isReadOnly;
    attr->m_attrkind = m_attrkind;
    if (m_renderer) {
        m_renderer->IncRef();
        attr->m_renderer = m_renderer;
    }
    if (m_editor) {
        m_editor->IncRef();
        attr->m_editor = m_editor;
    }
    return attr;
}

// Fills only the properties this attribute lacks, so the order of calls sets the priority: if the
// first source sets a red text and the second a blue text and a font, the result is red with that
// font. The source keeps its own references and may be released right after.
void wxGridCellAttr::MergeWith(wxGridCellAttr* mergefrom)
{
    if (!HasTextColour() && mergefrom->HasTextColour())
        m_colText = mergefrom->m_colText;
    if (!HasBackgroundColour() && mergefrom->HasBackgroundColour())
        m_colBack = mergefrom->m_colBack;
    if (!HasFont() && mergefrom->HasFont())
        m_font = mergefrom->m_font;
    // Alignment moves as a pair, as size does below, so one source supplies both halves.
    if (!HasAlignment() && mergefrom->HasAlignment()) {
        m_hAlign = mergefrom->m_hAlign;
        m_vAlign = mergefrom->m_vAlign;
    }
    if (!HasSize() && mergefrom->HasSize()) {
        m_sizeRows = mergefrom->m_sizeRows;
        m_sizeCols = mergefrom->m_sizeCols;
    }
    if (!HasRenderer() && mergefrom->HasRenderer()) {
        m_renderer = mergefrom->m_renderer;
        m_renderer->IncRef();
    }
    if (!HasEditor() && mergefrom->HasEditor()) {
        m_editor = mergefrom->m_editor;
        m_editor->IncRef();
    }
    if (!HasReadWriteMode() && mergefrom->HasReadWriteMode())
        m_isReadOnly = mergefrom->m_isReadOnly;
    if (!HasOverflowMode() && mergefrom->HasOverflowMode())
        m_overflow = mergefrom->m_overflow;
    // Unlike the properties above, the default is replaced on each merge, so after several merges
    // the last source's default applies.
    SetDefAttr(mergefrom->m_defGridAttr);
}

// Takes over the caller's reference: there is no IncRef here, so a caller that wants to go on
// using the renderer must take one of its own first. Null removes the current renderer. SetEditor
// works the same way.
void wxGridCellAttr::SetRenderer(wxGridCellRenderer* renderer)
{
    if (m_renderer)
        m_renderer->DecRef();
    m_renderer = renderer;
}

void wxGridCellAttr::SetEditor(wxGridCellEditor* editor)
{
    if (m_editor)
        m_editor->DecRef();
    m_editor = editor;
}

// Looks here first, then in the default attribute, and ends with the null colour. The comparison
// with this stops endless recursion when the default attribute names itself as its default. The
// result may refer to a member, so it is valid only while its attribute lives. The background and
// font getters follow the same path.
const wxColour& wxGridCellAttr::GetTextColour() const
{
    if (HasTextColour())
        return m_colText;
    if (m_defGridAttr && m_defGridAttr != this)
        return m_defGridAttr->GetTextColour();
    return wxNullColour;
}

const wxColour& wxGridCellAttr::GetBackgroundColour() const
{
    if (HasBackgroundColour())
        return m_colBack;
    if (m_defGridAttr && m_defGridAttr != this)
        return m_defGridAttr->GetBackgroundColour();
    return wxNullColour;
}

const wxFont& wxGridCellAttr::GetFont() const
{
    if (HasFont())
        return m_font;
    if (m_defGridAttr && m_defGridAttr != this)
        return m_defGridAttr->GetFont();
    return wxNullFont;
}

// Either pointer may be null. When neither this attribute nor its default has an alignment, the
// outputs are left untouched, so callers should initialise them.
void wxGridCellAttr::GetAlignment(int* hAlign, int* vAlign) const
{
    if (HasAlignment()) {
        if (hAlign)
            *hAlign = m_hAlign;
        if (vAlign)
            *vAlign = m_vAlign;
    } else if (m_defGridAttr && m_defGridAttr != this) {
        m_defGridAttr->GetAlignment(hAlign, vAlign);
    }
}

// Size does not fall back to the default attribute; without a set size the answer is the 1 by 1
// from Init.
void wxGridCellAttr::GetSize(int* num_rows, int* num_cols) const
{
    if (num_rows)
        *num_rows = m_sizeRows;
    if (num_cols)
        *num_cols = m_sizeCols;
}

// Search order: this attribute's own renderer, the grid's default for the cell, then the default
// attribute's renderer. The default attribute skips the first step when it is its own default, so
// the grid's choice for the cell comes before the general fallback. The result carries a reference
// the caller must release, and it may be null.
wxGridCellRenderer* wxGridCellAttr::GetRenderer(const wxGrid* grid, int row, int col) const
{
    wxGridCellRenderer* renderer = nullptr;
    if (m_renderer && this != m_defGridAttr) {
        renderer = m_renderer;
        renderer->IncRef();
    } else {
        if (grid)
            renderer = grid->GetDefaultRendererForCell(row, col);
        if (!renderer) {
            if (m_defGridAttr && this != m_defGridAttr) {
                // Passing no grid keeps the default attribute from asking for the cell's default a
                // second time; it answers with its own renderer.
                renderer = m_defGridAttr->GetRenderer(nullptr, 0, 0);
            } else {
                renderer = m_renderer;
                if (renderer)
                    renderer->IncRef();
            }
        }
    }
    return renderer;
}

// Same search order and same ownership as GetRenderer: the caller releases a non-null result with
// DecRef.
wxGridCellEditor* wxGridCellAttr::GetEditor(const wxGrid* grid, int row, int col) const
{
    wxGridCellEditor* editor = nullptr;
    if (m_editor && this != m_defGridAttr) {
        editor = m_editor;
        editor->IncRef();
    } else {
        if (grid)
            editor = grid->GetDefaultEditorForCell(row, col);
        if (!editor) {
            if (m_defGridAttr && this != m_defGridAttr) {
                editor = m_defGridAttr->GetEditor(nullptr, 0, 0);
            } else {
                editor = m_editor;
                if (editor)
                    editor->IncRef();
            }
        }
    }
    return editor;
}

// ---------------------------------------------------------------------------
// Provider stores

namespace {

struct CellWithAttr {
    wxGridCellCoords coords;
    wxGridCellAttr* attr;
};

// Attributes of single cells in an unsorted list, at most one entry per cell. Each entry owns one
// reference through a raw pointer, so a copy of the store would release them twice.
class CellAttrData {
public:
    ~CellAttrData()
    {
        for (auto& e : m_attrs)
            e.attr->DecRef();
    }

    // Takes over the caller's reference. A null attribute removes the cell's entry, or does
    // nothing if there is none.
    void SetAttr(wxGridCellAttr* attr, int row, int col)
    {
        int n = FindIndex(row, col);
        if (n == -1) {
            if (attr)
                m_attrs.push_back({wxGridCellCoords(row, col), attr});
            return;
        }
        if (attr) {
            if (m_attrs[n].attr != attr) {
                m_attrs[n].attr->DecRef();
                m_attrs[n].attr = attr;
            } else {
                // The store already held a reference on this very object;
                // the caller's reference is not needed twice.
                attr->DecRef();
            }
        } else {
            m_attrs[n].attr->DecRef();
            m_attrs.erase(m_attrs.begin() + n);
        }
    }

    // Adds a reference for the caller, so the result stays valid even if the entry is replaced or
    // erased meanwhile.
    wxGridCellAttr* GetAttr(int row, int col) const
    {
        int n = FindIndex(row, col);
        if (n == -1)
            return nullptr;
        wxGridCellAttr* attr = m_attrs[n].attr;
        attr->IncRef();
        return attr;
    }

    void UpdateAttrRows(size_t pos, int numRows) { Update(pos, numRows, true); }
    void UpdateAttrCols(size_t pos, int numCols) { Update(pos, numCols, false); }

private:
    // Adjusts the coordinates after lines were inserted (num > 0) or deleted (num < 0) at pos.
    // With pos 2 and num 3, row 2 becomes 5; with pos 2 and num -3, rows 2 to 4 lose their entries
    // and row 5 becomes 2. Entries before pos stay as they are.
    void Update(size_t pos, int num, bool rows)
    {
        for (size_t n = 0; n < m_attrs.size();) {
            wxGridCellCoords& c = m_attrs[n].coords;
            int v = rows ? c.GetRow() : c.GetCol();
            // A negative index cast to size_t would be huge and pass the first test; the second
            // keeps it out.
            if (size_t(v) >= pos && v >= 0) {
                if (num > 0) {
                    v += num;
                } else if (num < 0) {
                    if (size_t(v) - pos < size_t(-num)) {
                        m_attrs[n].attr->DecRef();
                        m_attrs.erase(m_attrs.begin() + n);
                        // The erase moved the next entry into slot n, so n must not advance; c no
                        // longer refers to the erased entry either.
                        continue;
                    }
                    v += num;
                }
                if (rows)
                    c.SetRow(v);
                else
                    c.SetCol(v);
            }
            ++n;
        }
    }

    // Linear search, so the cost of a look-up grows with the number of cells that have attributes.
    int FindIndex(int row, int col) const
    {
        for (size_t n = 0; n < m_attrs.size(); ++n)
            if (m_attrs[n].coords.GetRow() == row && m_attrs[n].coords.GetCol() == col)
                return int(n);
        return -1;
    }

    std::vector<CellWithAttr> m_attrs;
};

// Attributes of whole rows or whole columns. The two vectors run in parallel: index n in one
// belongs to index n in the other, so they must grow and shrink together.
class RowOrColAttrData {
public:
    ~RowOrColAttrData()
    {
        for (auto* a : m_attrs)
            a->DecRef();
    }

    wxGridCellAttr* GetAttr(int rowOrCol) const
    {
        int n = Find(rowOrCol);
        if (n == -1)
            return nullptr;
        m_attrs[n]->IncRef();
        return m_attrs[n];
    }

    // Takes over the caller's reference, and null removes the entry, as in the cell store.
    void SetAttr(wxGridCellAttr* attr, int rowOrCol)
    {
        int n = Find(rowOrCol);
        if (n == -1) {
            if (attr) {
                m_rowsOrCols.push_back(rowOrCol);
                m_attrs.push_back(attr);
            }
            return;
        }
        if (attr == m_attrs[n]) {
            // Storing the held object again: keep one reference, not two.
            attr->DecRef();
            return;
        }
        m_attrs[n]->DecRef();
        if (attr) {
            m_attrs[n] = attr;
        } else {
            m_rowsOrCols.erase(m_rowsOrCols.begin() + n);
            m_attrs.erase(m_attrs.begin() + n);
        }
    }

    // Same shifting rule as the cell store: with pos 1 and num -2, entries 1 and 2 are released
    // and entry 3 becomes 1.
    void Update(size_t pos, int num)
    {
        for (size_t n = 0; n < m_rowsOrCols.size();) {
            int v = m_rowsOrCols[n];
            if (v >= 0 && size_t(v) >= pos) {
                if (num > 0) {
                    m_rowsOrCols[n] = v + num;
                } else if (num < 0) {
                    if (size_t(v) - pos < size_t(-num)) {
                        m_attrs[n]->DecRef();
                        m_attrs.erase(m_attrs.begin() + n);
                        m_rowsOrCols.erase(m_rowsOrCols.begin() + n);
                        continue;
                    }
                    m_rowsOrCols[n] = v + num;
                }
            }
            ++n;
        }
    }

private:
    int Find(int rowOrCol) const
    {
        for (size_t n = 0; n < m_rowsOrCols.size(); ++n)
            if (m_rowsOrCols[n] == rowOrCol)
                return int(n);
        return -1;
    }

    std::vector<int> m_rowsOrCols;
    std::vector<wxGridCellAttr*> m_attrs;
};

}  // namespace

// The three levels a look-up can draw on. Deleting this object releases the stored attributes
// through the destructors of its members.
class wxGridCellAttrProviderData {
public:
    CellAttrData m_cellAttrs;
    RowOrColAttrData m_rowAttrs;
    RowOrColAttrData m_colAttrs;
};

// The stores are created by the first setter call, so a provider without attributes costs one null
// pointer and its look-ups return at once.
wxGridCellAttrProvider::wxGridCellAttrProvider() : m_data(nullptr) {}

wxGridCellAttrProvider::~wxGridCellAttrProvider()
{
    delete m_data;
}

// Call only while m_data is null, as the setters do; a second call would lose the existing stores
// and their references.
void wxGridCellAttrProvider::InitData()
{
    m_data = new wxGridCellAttrProviderData;
}

// A non-null result carries a reference for the caller. With Any it is either a stored object
// itself, where a change shows wherever that object is used, or a fresh merged one, where a change
// does not reach the stores.
wxGridCellAttr* wxGridCellAttrProvider::GetAttr(int row, int col,
                                                wxGridCellAttr::wxAttrKind kind) const
{
    if (!m_data)
        return nullptr;
    switch (kind) {
    case wxGridCellAttr::Any: {
        wxGridCellAttr* attrCell = m_data->m_cellAttrs.GetAttr(row, col);
        wxGridCellAttr* attrRow = m_data->m_rowAttrs.GetAttr(row);
        wxGridCellAttr* attrCol = m_data->m_colAttrs.GetAttr(col);
        // Two missing levels are both null and so compare equal; the test therefore passes only
        // when at least two levels are set and no object is shared between levels.
        if (attrCell != attrRow && attrRow != attrCol && attrCol != attrCell) {
            // Two or more levels: the cell wins over the column, the column
            // over the row.
            wxGridCellAttr* attr = new wxGridCellAttr;
            attr->SetKind(wxGridCellAttr::Merged);
            if (attrCell) {
                // MergeWith keeps what is already set, so this order of calls is what gives the
                // cell priority. The merged attribute takes its own references on renderer and
                // editor, so each source can be released at once.
                attr->MergeWith(attrCell);
                attrCell->DecRef();
            }
            if (attrCol) {
                attr->MergeWith(attrCol);
                attrCol->DecRef();
            }
            if (attrRow) {
                attr->MergeWith(attrRow);
                attrRow->DecRef();
            }
            return attr;
        }
        // No merging here: at least two of the three pointers are equal, either both null or one
        // object used at two levels. One reference goes to the caller and the others are released.
        wxGridCellAttr* attr = nullptr;
        if (attrCell) {
            attr = attrCell;
            if (attrRow)
                attrRow->DecRef();
            if (attrCol)
                attrCol->DecRef();
        } else if (attrCol) {
            attr = attrCol;
            if (attrRow)
                attrRow->DecRef();
        } else if (attrRow) {
            attr = attrRow;
        }
        return attr;
    }
    case wxGridCellAttr::Cell:
        return m_data->m_cellAttrs.GetAttr(row, col);
    case wxGridCellAttr::Row:
        return m_data->m_rowAttrs.GetAttr(row);
    case wxGridCellAttr::Col:
        return m_data->m_colAttrs.GetAttr(col);
    // Other kinds, Merged among them, have no store of their own.
    default:
        return nullptr;
    }
}

// Hands the caller's reference to the store, as do the row and column setters; a null attr clears
// the entry.
void wxGridCellAttrProvider::SetAttr(wxGridCellAttr* attr, int row, int col)
{
    if (!m_data)
        InitData();
    m_data->m_cellAttrs.SetAttr(attr, row, col);
}

void wxGridCellAttrProvider::SetRowAttr(wxGridCellAttr* attr, int row)
{
    if (!m_data)
        InitData();
    m_data->m_rowAttrs.SetAttr(attr, row);
}

void wxGridCellAttrProvider::SetColAttr(wxGridCellAttr* attr, int col)
{
    if (!m_data)
        InitData();
    m_data->m_colAttrs.SetAttr(attr, col);
}

// Inserting or deleting rows moves cell and row attributes; column attributes are keyed by column
// alone and stay put. UpdateAttrCols mirrors this for columns.
void wxGridCellAttrProvider::UpdateAttrRows(size_t pos, int numRows)
{
    if (m_data) {
        m_data->m_cellAttrs.UpdateAttrRows(pos, numRows);
        m_data->m_rowAttrs.Update(pos, numRows);
    }
}

void wxGridCellAttrProvider::UpdateAttrCols(size_t pos, int numCols)
{
    if (m_data) {
        m_data->m_cellAttrs.UpdateAttrCols(pos, numCols);
        m_data->m_colAttrs.Update(pos, numCols);
    }
}

}  // namespace vzgrid
