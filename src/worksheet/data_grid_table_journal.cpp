// What a result grid wrote within the session's open transaction: each
// write keeps the row as the database held it before, so that a rollback
// shows the rows as they are again without running the query a second
// time (which could wait on another session's locks, take the rows'
// locks again, miss its bind values or draw new sequence numbers).
#include "worksheet/data_grid_table.h"

#include <algorithm>

std::vector<std::unique_ptr<kxWValue>> kxDataGridTable::StoredValues(int row)
{
    std::vector<std::unique_ptr<kxWValue>> values;
    values.reserve(m_numCols);
    const bool edited = row == EditRow() && m_dirty;
    for (int col = 0; col < m_numCols; ++col) {
        kxWValue scratch;
        const kxWValue* value = edited && col < static_cast<int>(m_savedValues.size()) &&
                                        m_savedValues[col]
                                    ? m_savedValues[col]
                                    : Cell(row, col, scratch);
        values.push_back(value ? std::make_unique<kxWValue>(*value) : nullptr);
    }
    return values;
}

void kxDataGridTable::NoteWrite(Written::Kind kind, int row,
                                std::vector<std::unique_ptr<kxWValue>> before)
{
    m_written.push_back(Written{kind, row, std::move(before)});
}

int kxDataGridTable::UndoWrites(int cursor)
{
    if (cursor >= GetNumberRows())
        cursor = -1;
    int gone = -1;  // the place of the cursor's row once it went
    auto removed = [&](int row) {
        if (cursor == row) {
            gone = row;
            cursor = -1;
        } else if (cursor > row) {
            --cursor;
        }
        if (cursor < 0 && gone > row)
            --gone;
    };
    auto inserted = [&](int row) {
        if (cursor >= row)
            ++cursor;
        else if (cursor < 0 && gone >= row)
            ++gone;
    };

    // Unwritten edits were never in the database; a new row goes with them.
    if (m_newRow && EditRow() >= 0)
        removed(EditRow());
    RevertRowModify();

    vzgrid::wxGrid* grid = GetView();
    if (grid)
        grid->BeginBatch();
    // Backwards, each write finds its row where it left it.
    for (auto it = m_written.rbegin(); it != m_written.rend(); ++it) {
        Written& w = *it;
        const auto take = [&w] {
            std::vector<kxWValue*> values;
            for (auto& value : w.before)
                values.push_back(value.release());
            return ResultRow(std::move(values));
        };
        switch (w.kind) {
        case Written::Kind::Changed:
            if (w.row < GetNumberRows())
                m_rows[w.row] = take();
            break;
        case Written::Kind::Inserted:
            if (w.row < GetNumberRows()) {
                m_rows.erase(m_rows.begin() + w.row);
                NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_DELETED, w.row, 1);
                removed(w.row);
            }
            break;
        case Written::Kind::Deleted: {
            const int row = std::min(w.row, GetNumberRows());
            m_rows.insert(m_rows.begin() + row, take());
            NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_INSERTED, row, 1);
            inserted(row);
            break;
        }
        }
    }
    m_written.clear();
    if (grid) {
        grid->EndBatch();
        grid->ForceRefresh();
    }
    if (cursor < 0 && gone >= 0 && GetNumberRows() > 0)
        cursor = std::min(gone, GetNumberRows() - 1);
    return cursor;
}
