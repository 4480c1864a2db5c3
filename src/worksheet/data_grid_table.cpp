/*
 * Holds the rows of one query for the grid and reads them from the database in steps. Drawing a
 * cell raises the row window, and while the window is ahead of the rows read, needsMoreRowsFetched
 * answers true and a later fetch goes on from there. Each fetch takes the session in BeginFetch,
 * loops over FetchRow, gives the session back and then tells the view once in AnnounceRows. A
 * failure ends fetching for good until initialFetch starts over, while a busy session only
 * postpones it.
 */
#include "worksheet/data_grid_table.h"

#include <wx/datetime.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>

#include <memory>

#include "core/fetch_progress.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "worksheet/result_cell_editors.h"

wxDEFINE_EVENT(wxEVT_FRDG_ROWCOUNT_CHANGED, wxCommandEvent);

using vzgrid::wxGrid;
using vzgrid::wxGridCellAttr;

namespace {

// The caller owns the one reference the new attribute starts with; the table's destructor drops
// it.
wxGridCellAttr* MakeAttr(vzgrid::wxGridCellEditor* editor, bool right)
{
    auto* attr = new wxGridCellAttr;
    attr->SetEditor(editor);
    if (right)
        attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
    return attr;
}

// The placeholder text of values the grid does not draw, by column type.
const wxChar* Placeholder(const wxString& type)
{
    if (type == "clob")
        return wxS("(CLOB)");
    if (type == "long")
        return wxS("(LONG)");
    if (type == "longraw")
        return wxS("(LONGRAW)");
    if (type == "blob")
        return wxS("(BLOB)");
    if (type == "nclob")
        return wxS("(NCLOB)");
    return nullptr;
}

}  // namespace

kxDataGridTable::kxDataGridTable(kxQuery* query) : m_query(query)
{
    m_textAttr = MakeAttr(new kxGridCellTextEditor, false);
    m_floatAttr = MakeAttr(new kxGridCellFloatEditor(-1, -1), true);
    m_numberAttr = MakeAttr(new kxGridCellNumberEditor(-1, -1), true);
    m_dateAttr = MakeAttr(new kxGridCellDateEditor, false);
    m_buttonAttr = MakeAttr(new kxGridCellButtonEditor, false);
    m_decimalAttr = MakeAttr(new kxGridCellDecimalEditor, true);
    // Comes after the attributes are made, because SetEditable calls into them without a null
    // check.
    SetEditable(m_query && m_query->m_editable);
}

kxDataGridTable::~kxDataGridTable()
{
    // Clear goes first: it closes an open cell editor and empties the view while the attributes
    // and the query still exist.
    Clear();
    for (wxGridCellAttr* attr :
         {m_floatAttr, m_textAttr, m_numberAttr, m_dateAttr, m_buttonAttr, m_decimalAttr})
        attr->DecRef();
    delete m_query;
}

void kxDataGridTable::SetEditable(bool editable)
{
    // VisibleCols depends on this flag, so changing it after the columns were announced would
    // leave the view with a wrong column count.
    m_editable = editable;
    // LOB, LONG and object cells always open their button: it shows the value.
    for (wxGridCellAttr* attr : {m_floatAttr, m_textAttr, m_numberAttr, m_dateAttr, m_decimalAttr})
        attr->SetReadOnly(!editable);
}

int kxDataGridTable::VisibleCols() const
{
    // An editable result carries its ROWID as the last column and hides it: 5 columns read give 4
    // shown. The test for 0 keeps an unfetched table from answering -1.
    return m_editable && m_numCols != 0 ? m_numCols - 1 : m_numCols;
}

int kxDataGridTable::GetNumberRows()
{
    return static_cast<int>(m_rows.size());
}

int kxDataGridTable::GetNumberCols()
{
    return VisibleCols();
}

bool kxDataGridTable::IsEmptyCell(int row, int col)
{
    // Empty means out of range here, not NULL. The limit is m_numCols rather than the visible
    // count, so the hidden ROWID column can still be read.
    return row < 0 || col < 0 || row >= GetNumberRows() || col >= m_numCols;
}

const kxWValue* kxDataGridTable::Cell(int row, int col, kxWValue& scratch) const
{
    return m_rows[row].Peek(col, scratch);
}

kxWValue* kxDataGridTable::GetKxWValue(int row, int col)
{
    if (row < 0 || col < 0 || row >= GetNumberRows() || col >= m_numCols)
        return nullptr;
    return Values(row)[col];
}

wxString kxDataGridTable::GetValue(int row, int col)
{
    if (row < 0 || col < 0 || row >= GetNumberRows() ||
        col >= m_numCols)
        return wxString();
    // Drawing a row asks for the rows after it: the idle fetch follows.
    const int window = (row / kRowStep) * kRowStep + 2 * kRowStep;
    // Rows 0 to 19 ask for 40 rows, rows 20 to 39 for 60. The window only grows here, so scrolling
    // back up takes nothing back.
    if (window > m_rowWindow)
        m_rowWindow = window;
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    if (!value)
        return wxS("[null]");
    const wxString type =
        col < static_cast<int>(m_columns.size()) ? m_columns[col].m_placeholderType : wxString();
    // Decided by the column type before the value is looked at, so a NULL in a CLOB column also
    // shows as "(CLOB)".
    if (const wxChar* text = Placeholder(type))
        return text;
    if (type == "bfile") {
        if (!value->isNull() && value->children().size() == 1 && value->children()[0])
            return wxString(*value->children()[0]);
        return wxS("(BFILE)");
    }
    if (value->isNull())
        return wxString();
    return wxString(*value);
}

wxString kxDataGridTable::GetTypeName(int, int)
{
    return wxS("string");
}

bool kxDataGridTable::CanGetValueAs(int, int, const wxString&)
{
    return true;
}

long kxDataGridTable::GetValueAsLong(int row, int col)
{
    if (IsEmptyCell(row, col))
        return 0;
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    return value && !value->isNull() ? value->toLong() : 0;
}

double kxDataGridTable::GetValueAsDouble(int row, int col)
{
    if (IsEmptyCell(row, col))
        return 0;
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    return value && !value->isNull() ? value->toDouble() : 0;
}

bool kxDataGridTable::IsNullValue(int row, int col)
{
    if (IsEmptyCell(row, col))
        return false;
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    // A cell without a value object counts as NULL here, whereas isNullCell is true for that case
    // alone.
    return !value || value->isNull();
}

bool kxDataGridTable::isEmptyValue(int row, int col)
{
    if (IsEmptyCell(row, col))
        return false;
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    return value && value->kind() != WV_NULL && wxString(*value).empty();
}

bool kxDataGridTable::isNullCell(int row, int col)
{
    kxWValue scratch;
    return !IsEmptyCell(row, col) && !Cell(row, col, scratch);
}

wxString kxDataGridTable::getCellValue(int row, int col)
{
    if (IsEmptyCell(row, col))
        return wxString();
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    return value ? wxString(*value) : wxString(wxS("[null]"));
}

wxString kxDataGridTable::getCellExactMoment(int row, int col)
{
    if (IsEmptyCell(row, col))
        return wxString();
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    return value ? value->exactMoment() : wxString();
}

bool kxDataGridTable::isNumericColumn(int col)
{
    return col >= 0 && col < static_cast<int>(m_columns.size()) && m_columns[col].m_numeric;
}

wxString kxDataGridTable::GetColLabelValue(int col)
{
    if (col >= 0 && col < m_numCols && col < static_cast<int>(m_columns.size()))
        return m_columns[col].m_colName;
    return wxString();
}

wxGridCellAttr* kxDataGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind)
{
    // Column -1 is no data column, so the base class is asked with column 0 in its place.
    if (col == -1)
        return wxGridTableBase::GetAttr(row, 0, kind);
    if (col < 0 || col >= m_numCols || col >= static_cast<int>(m_columns.size()))
        return wxGridTableBase::GetAttr(row, col, kind);
    const kxQuery::queryDescribe& d = m_columns[col];
    const wxString& type = d.m_placeholderType;
    wxGridCellAttr* attr = m_textAttr;
    if (d.m_numeric)
        attr = NumberAttr(d);
    else if (type == "timestamp" || type == "date")
        attr = m_dateAttr;
    else if (type == "clob" || type == "long" || type == "blob" || type == "nclob" ||
             type == "longraw" || type == "bfile" || type == "object")
        attr = m_buttonAttr;
    // The caller releases the attribute it receives. Without this extra reference that release
    // would use up the table's own, and the shared attribute would be gone for the other cells.
    attr->IncRef();
    return attr;
}

// Precision 10 with scale 0 gets the number editor, precision 10 with scale 2 the float editor,
// precision 20 the decimal one. An unknown precision of 0 or a negative scale also falls through
// to decimal.
wxGridCellAttr* kxDataGridTable::NumberAttr(const kxQuery::queryDescribe& d) const
{
    // Whole numbers of up to 18 digits fit 64 bits; a scale with up to 15
    // digits fits a double exactly; anything longer is kept as its text.
    if (d.m_scale == 0 && d.m_precision > 0 && d.m_precision <= 18)
        return m_numberAttr;
    if (d.m_scale > 0 && d.m_precision > 0 && d.m_precision <= 15)
        return m_floatAttr;
    return m_decimalAttr;
}

void kxDataGridTable::Clear()
{
    if (m_numCols == 0)
        return;
    if (GetView() && GetView()->IsCellEditControlEnabled())
        GetView()->EnableCellEditControl(false);
    // Both counts are taken before the state is reset, since the view must be told how many rows
    // and columns went and VisibleCols answers 0 afterwards.
    const int rows = GetNumberRows();
    const int cols = VisibleCols();
    // Marks the table as having nothing to fetch, so no fetch starts on it until initialFetch
    // clears the flag. The row window is left alone: a refill goes as deep as the window had
    // reached.
    m_eof = true;
    m_numCols = 0;
    m_numFetched = 0;
    m_fetchAll = false;
    ResetRowState();
    m_savedValues.clear();
    m_journal = Journal();
    m_rows.clear();
    m_rows.shrink_to_fit();
    if (rows > 0)
        NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, rows);
    if (cols >= 1)
        NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, cols);
    if (GetView())
        GetView()->SetRowLabelSize(30);
}

void kxDataGridTable::initialFetch()
{
    Clear();
    m_eof = false;
    m_failed = false;
    m_error.clear();
    m_columns.clear();
    if (m_query) {
        try {
            m_columns = m_query->describe();
        } catch (const kxConnection::exception& e) {
            Fail(e);
            return;
        }
    }
    fetch();
}

void kxDataGridTable::LogError(const wxString& message)
{
    const kxConnection* session = m_query ? m_query->GetConnection() : nullptr;
    DbHost().AppendMessage(0, wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), message),
                           session ? session->GetDisplayName() : wxString());
}

void kxDataGridTable::Fail(const wxString& message)
{
    // The rows held stay and the result stays marked partial: the user
    // must not take them for the whole result.
    m_eof = true;
    m_failed = true;
    m_error = message;
    LogError(message);
    // The flags are set before this box opens: it lets events in, and a fetch started from one of
    // them must find m_eof set and turn back.
    if (GetView())
        wxMessageBox(wxString::Format("%s\n\n%s", wxGetTranslation("A system error occurred!"),
                                      message),
                     wxGetTranslation("Error"), wxOK | wxICON_ERROR, GetView());
}

bool kxDataGridTable::FetchRow()
{
    try {
        if (m_query->eof()) {
            m_eof = true;
            return false;
        }
    } catch (const kxConnection::exception& e) {
        Fail(e);
        return false;
    } catch (const std::exception& e) {
        Fail(wxString::FromUTF8(e.what()));
        return false;
    }
    // Outside the try block because a value that cannot be read does not end the fetch; ReadRow
    // deals with it by itself.
    ReadRow();
    return true;
}

void kxDataGridTable::ReadRow()
{
    ++m_numFetched;
    std::vector<kxWValue*> row;
    row.reserve(m_numCols);
    for (int c = 0; c < m_numCols; ++c) {
        try {
            row.push_back(m_query->readValue1());
        } catch (const kxConnection::exception& e) {
            // An empty value takes the place of the failed one, so the row keeps one entry per
            // column and the later values stay under their own headings.
            row.push_back(new kxWValue());
            LogError(e);
        }
    }
    m_rows.emplace_back(std::move(row));
}

void kxDataGridTable::AnnounceRows(int start)
{
    if (m_numFetched <= start)
        return;
    // `start` is the count before the batch, so going from 20 to 40 rows reports 20 appended in a
    // single notification.
    NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_APPENDED, m_numFetched - start);
    if (wxGrid* grid = GetView()) {
        auto* event = new wxCommandEvent(wxEVT_FRDG_ROWCOUNT_CHANGED, grid->GetId());
        event->SetExtraLong(m_numFetched);
        event->SetEventObject(grid);
        // Queued rather than processed at once, so its handlers run from the event loop after the
        // fetch has returned. The queue takes ownership of the event.
        grid->GetEventHandler()->QueueEvent(event);
    }
}

std::unique_ptr<kxBusyGuard> kxDataGridTable::BeginFetch()
{
    // The table's own fetch holds the session while its progress box lets
    // the idle fetch in: that is no other statement keeping the session.
    if (m_eof || !m_query || m_fetching)
        return nullptr;
    m_busyRetry = false;
    kxConnection* session = m_query->GetConnection();
    if (!session) {
        Fail(NotConnectedException());
        return nullptr;
    }
    // A worksheet run may be using the session: try again later rather
    // than take the result for ended.
    auto guard = std::make_unique<kxBusyGuard>(*session);
    if (guard->Take() != wxSEMA_NO_ERROR) {
        // m_eof stays false, so busyRetry() answers true and the next try resumes at the same row.
        m_busyRetry = true;
        return nullptr;
    }
    // A column count of 0 marks the first fetch since Clear. The count must be set before the view
    // is notified, as VisibleCols is computed from it.
    if (m_numCols == 0) {
        m_numCols = m_query->columns();
        m_savedValues.assign(m_numCols, nullptr);
        NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_COLS_APPENDED, VisibleCols());
    }
    return guard;
}

void kxDataGridTable::fetch()
{
    std::unique_ptr<kxBusyGuard> guard = BeginFetch();
    if (!guard)
        return;
    const int start = m_numFetched;
    wxStopWatch watch;
    m_fetching = true;
    while (FetchRow()) {
        // The first batch runs to the window however long it takes; later ones may stop early.
        // Both tests follow a stored row, so even a slow session gains at least one row per call.
        if (start != 0 && watch.Time() > kBatchMillis)
            break;
        if (!m_fetchAll && m_numFetched >= m_rowWindow)
            break;
    }
    m_fetching = false;
    // The session is given back before the view is told, so whatever the notification sets off
    // does not find it held by this fetch.
    guard->Release();
    AnnounceRows(start);
}

// Runs to the end of the cursor only when setFetchAllRecords(true) was called before; otherwise it
// stops at the row window, which fetchRows relies on.
void kxDataGridTable::fetchAll()
{
    std::unique_ptr<kxBusyGuard> guard = BeginFetch();
    if (!guard)
        return;
    const int start = m_numFetched;
    wxStopWatch watch;
    wxGrid* grid = GetView();
    // Holds back repainting until the EndBatch at the end; every path after this point must reach
    // that call.
    if (grid)
        grid->BeginBatch();
    std::unique_ptr<kxProgressDialog> box;
    m_fetching = true;
    while (FetchRow()) {
        if (!box && grid && m_fetchAll && watch.Time() > kBatchMillis) {
            box = std::make_unique<kxProgressDialog>(grid, wxID_ANY);
            box->Show();
        }
        // The box is asked every 100 rows. When it answers true the flag is dropped too, or the
        // idle fetch would carry on to the end; the rows read so far stay and the result remains
        // partial.
        if (box && m_numFetched % 100 == 0 && box->Update(m_numFetched)) {
            m_fetchAll = false;
            break;
        }
        if (!m_fetchAll && m_numFetched >= m_rowWindow)
            break;
    }
    m_fetching = false;
    if (box) {
        box->Hide();
        // A window is disposed of through Destroy, not delete, so the pointer is released first to
        // keep unique_ptr from deleting it as well.
        box.release()->Destroy();
    }
    guard->Release();
    AnnounceRows(start);
    if (grid)
        grid->EndBatch();
}

void kxDataGridTable::fetchRows(int rows)
{
    // Only ever raised: with a window of 200, a request for 50 rows still reads up to 200.
    if (rows > m_rowWindow)
        m_rowWindow = rows;
    // Without the fetch-all flag this stops at the row window, never on time.
    fetchAll();
}

wxString ResultStatusText(int row, int rowCount, bool partial)
{
    // `row` counts from 0. Without a cursor row (-1) and without rows the text is "Row 0 of 0",
    // not this message.
    if (row == 0 && rowCount == 0)
        return wxGetTranslation("No rows returned.");
    wxString text = wxString::Format("Row %d of %d", row + 1, rowCount);
    if (partial)
        text += "(partial)";
    return text;
}
