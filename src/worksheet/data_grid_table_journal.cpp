// What a result grid wrote within the session's open transaction, and how
// the grid shows the end of that transaction: never by running the query a
// second time (which could wait on another session's locks, take the rows'
// locks again, miss its bind values or draw new sequence numbers), but by
// reading the written rows alone, by their ROWID.
#include <algorithm>
#include <map>
#include <optional>

#include "db/connection.h"
#include "worksheet/data_grid_table.h"

namespace {

bool ConnectionLost(const kxConnection::exception& e)
{
    const int code = e.GetCode();
    return code == 3113 || code == 3114 || code == 3135 || code == 12571;
}

}  // namespace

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

void kxDataGridTable::NoteWrite(Written::Kind kind, int row, const wxString& rowid,
                                std::vector<std::unique_ptr<kxWValue>> before)
{
    const kxConnection* session = Session();
    m_journal.written.push_back(Written{kind, row, rowid, std::move(before),
                                        session ? transaction_watch::Number(*session) : 0});
}

void kxDataGridTable::NoteTransactionEnd(unsigned long number, TransactionEnd end)
{
    // Edits not yet written lost their row lock with any end but a commit
    // (ShowEnd tells which ends drop them).
    const bool concerns = (end != TransactionEnd::Committed && EditRow() >= 0) ||
                          std::any_of(m_journal.written.begin(), m_journal.written.end(),
                                      [number](const Written& w) { return w.transaction < number; });
    if (concerns)
        m_journal.ends.emplace_back(number, end);
}

kxDataGridTable::Journal kxDataGridTable::TakeJournal()
{
    Journal journal = std::move(m_journal);
    m_journal = Journal();
    return journal;
}

void kxDataGridTable::AdoptJournal(Journal journal)
{
    // A row known only by its place is not known among other rows.
    auto& written = journal.written;
    written.erase(std::remove_if(written.begin(), written.end(),
                                 [](const Written& w) { return w.rowid.empty(); }),
                  written.end());
    m_journal = std::move(journal);
}

bool kxDataGridTable::ReadStored(const wxString& rowid,
                                 std::vector<std::unique_ptr<kxWValue>>& values)
{
    kxConnection* session = Session();
    if (!session)
        throw NotConnectedException();
    kxValueList binds{kxWValue(rowid)};
    kxQuery read(session, "SELECT * FROM " + GetTableName() + " WHERE ROWID = :ID<CHAR[25]>",
                 binds);
    if (read.eof())
        return false;
    const std::vector<kxQuery::queryDescribe> stored = read.describe();
    std::vector<std::unique_ptr<kxWValue>> read_values;
    for (size_t k = 0; k < stored.size(); ++k)
        read_values.emplace_back(read.readValue1());
    values.clear();
    values.resize(m_numCols);
    // By name: the result's columns are the table's, in the query's order;
    // one the table has not (an expression) keeps what the grid shows.
    const int dataCols = m_editable ? m_numCols - 1 : m_numCols;
    for (int col = 0; col < dataCols && col < static_cast<int>(m_columns.size()); ++col)
        for (size_t k = 0; k < stored.size(); ++k)
            if (stored[k].m_colName == m_columns[col].m_colName && read_values[k]) {
                values[col] = std::make_unique<kxWValue>(*read_values[k]);
                break;
            }
    return true;
}

namespace {

// Whether a value read now is the one read before: the same text (the
// whole moment of a date), nullness and parts.
bool SameValue(const kxWValue* a, const kxWValue* b)
{
    const bool aNull = !a || a->isNull();
    const bool bNull = !b || b->isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (!a->exactMoment().empty() || !b->exactMoment().empty())
        return a->exactMoment() == b->exactMoment();
    if (wxString(*a) != wxString(*b) || a->children().size() != b->children().size())
        return false;
    for (size_t k = 0; k < a->children().size(); ++k)
        if (!SameValue(a->children()[k], b->children()[k]))
            return false;
    return true;
}

}  // namespace

bool kxDataGridTable::StillAsShown(int row)
{
    const kxConnection* session = Session();
    if (!session)
        return true;
    // The lock taken at the first change keeps the row from then on, but
    // the rows shown may be older than that: another session may have
    // changed the row between the fetch and the lock.
    const bool letGo = transaction_watch::Number(*session) != m_lockedIn;
    // Locked again first: what is compared then stays as it is until the
    // write. A row another session holds, or deleted, is refused here.
    if (letGo && LockState(row) != Lock::Held)
        return false;
    std::vector<std::unique_ptr<kxWValue>> held;
    try {
        if (!ReadStored(RowIdOf(row), held)) {
            LockState(row);  // says the row is gone
            return false;
        }
    } catch (const kxConnection::exception& e) {
        LogRowError(e);
        return false;
    }
    const std::vector<std::unique_ptr<kxWValue>> shown = StoredValues(row);
    for (int col = 0; col < static_cast<int>(held.size()) && col < static_cast<int>(shown.size());
         ++col) {
        // A column the table has not (an expression) is no part of the row.
        if (!held[col] || SameValue(held[col].get(), shown[col].get()))
            continue;
        LogRowError(wxString::Format(
            letGo ? wxGetTranslation("Row %d of %s was changed by another session after your edit "
                                     "began (a commit elsewhere in this session let the row go): "
                                     "nothing is saved. Your values stay; press Escape or Undo to "
                                     "drop them.")
                  : wxGetTranslation("Row %d of %s was changed by another session after it was "
                                     "read: nothing is saved. Your values stay; press Escape or "
                                     "Undo to drop them, and run the query again to see the "
                                     "row as it is now."),
            row + 1, GetTableName()));
        return false;
    }
    m_lockedIn = transaction_watch::Number(*session);
    return true;
}

std::vector<std::unique_ptr<kxWValue>> kxDataGridTable::ShownValues(int row)
{
    std::vector<std::unique_ptr<kxWValue>> values;
    for (int col = 0; col < m_numCols; ++col) {
        kxWValue scratch;
        const kxWValue* value = Cell(row, col, scratch);
        values.push_back(value ? std::make_unique<kxWValue>(*value) : nullptr);
    }
    return values;
}

ResultRow kxDataGridTable::MergedRow(const std::vector<std::unique_ptr<kxWValue>>& stored,
                                     const std::vector<std::unique_ptr<kxWValue>>& shown) const
{
    std::vector<kxWValue*> values;
    for (int col = 0; col < m_numCols; ++col) {
        const kxWValue* value = col < static_cast<int>(stored.size()) && stored[col]
                                    ? stored[col].get()
                                    : col < static_cast<int>(shown.size()) ? shown[col].get()
                                                                           : nullptr;
        values.push_back(value ? new kxWValue(*value) : nullptr);
    }
    return ResultRow(std::move(values));
}

void kxDataGridTable::ShowStored(int row, const wxString& rowid)
{
    if (rowid.empty() || row < 0 || row >= GetNumberRows())
        return;
    std::vector<std::unique_ptr<kxWValue>> stored;
    try {
        // The row was just written on this session and holds its lock: the
        // read waits for no one.
        if (!ReadStored(rowid, stored))
            return;
    } catch (const kxConnection::exception& e) {
        // The write stands; only the values shown may differ from the stored.
        LogRowError(e);
        return;
    }
    m_rows[row] = MergedRow(stored, ShownValues(row));
    if (GetView())
        GetView()->ForceRefresh();
}

kxDataGridTable::EndsShown kxDataGridTable::ShowTransactionEnds(
    int& cursor, const std::function<void()>& changing)
{
    while (!m_journal.ends.empty()) {
        const auto [number, end] = m_journal.ends.front();
        auto& written = m_journal.written;
        if (end == TransactionEnd::Committed) {
            written.erase(std::remove_if(written.begin(), written.end(),
                                         [number = number](const Written& w) {
                                             return w.transaction < number;
                                         }),
                          written.end());
        } else if (ShowEnd(number, end, cursor, changing) == EndsShown::Busy) {
            return EndsShown::Busy;
        }
        m_journal.ends.erase(m_journal.ends.begin());
    }
    return EndsShown::Done;
}

kxDataGridTable::EndsShown kxDataGridTable::ShowEnd(unsigned long number, TransactionEnd end,
                                                    int& cursor,
                                                    const std::function<void()>& changing)
{
    auto& written = m_journal.written;
    const auto concerned = [number](const Written& w) { return w.transaction < number; };
    // An end nobody chose to roll back (a lost connection, a reconnect, a
    // block whose end cannot be told) keeps the edit not yet written: its
    // write locks the row again and compares it with what the grid showed.
    // Only a rollback the user asked for drops it.
    bool keepEdit = end == TransactionEnd::Ended && EditRow() >= 0;
    if (std::none_of(written.begin(), written.end(), concerned) && (EditRow() < 0 || keepEdit))
        return EndsShown::Done;

    // What the database holds for every row written: the row, or nothing.
    // A session busy with another statement is asked again later.
    std::map<wxString, std::optional<std::vector<std::unique_ptr<kxWValue>>>> held;
    const kxConnection* session = Session();
    bool gone = !session || !session->GetHandle();
    bool read = !gone;
    for (const Written& w : written) {
        if (!read)
            break;
        if (!concerned(w) || w.rowid.empty() || held.count(w.rowid))
            continue;
        try {
            std::vector<std::unique_ptr<kxWValue>> values;
            if (ReadStored(w.rowid, values))
                held[w.rowid] = std::move(values);
            else
                held[w.rowid] = std::nullopt;
        } catch (const kxConnection::exception& e) {
            if (e.GetCode() == -999)
                return EndsShown::Busy;
            read = false;
            gone = ConnectionLost(e);
            if (!gone)
                LogRowError(e);
            break;
        }
    }
    const bool rolledBack = end == TransactionEnd::RolledBack;
    if (!read && !rolledBack) {
        // Nothing tells what the database holds. A session that is gone
        // keeps the rows to read once it is back (another end then comes),
        // but no longer what they held before.
        if (gone) {
            for (Written& w : written)
                if (concerned(w))
                    w.before.clear();
        } else if (end != TransactionEnd::ToSavepoint) {
            written.erase(std::remove_if(written.begin(), written.end(), concerned),
                          written.end());
        }
        return EndsShown::Done;
    }

    if (changing)
        changing();
    if (cursor >= GetNumberRows())
        cursor = -1;
    int away = -1;  // the place of the cursor's row once it went
    // A kept edit's row is known by its place: it moves with the rows
    // shown again or taken away above it. Its own row shown as stored
    // would show values the user did not type.
    if (keepEdit && !m_newRow) {
        const wxString editRowId = RowIdOf(m_editRow);
        keepEdit = std::none_of(written.begin(), written.end(), [&](const Written& w) {
            return concerned(w) && !w.rowid.empty() && w.rowid == editRowId;
        });
        if (!keepEdit)
            LogRowError(wxString::Format(
                wxGetTranslation("Row %d of %s: your edit was not saved and is dropped: the "
                                 "session's transaction that had written the row ended, and "
                                 "nothing tells what the row holds now."),
                m_editRow + 1, GetTableName()));
    }
    auto removed = [&](int row) {
        if (keepEdit && m_editRow > row)
            --m_editRow;
        if (cursor == row) {
            away = row;
            cursor = -1;
        } else if (cursor > row) {
            --cursor;
        }
        if (cursor < 0 && away > row)
            --away;
    };
    auto inserted = [&](int row) {
        if (keepEdit && m_editRow >= row)
            ++m_editRow;
        if (cursor >= row)
            ++cursor;
        else if (cursor < 0 && away >= row)
            ++away;
    };

    // Unwritten edits were never in the database, and their row lock went
    // with the transaction; a new row goes with them.
    if (!keepEdit) {
        if (m_newRow && EditRow() >= 0)
            removed(EditRow());
        RevertRowModify();
    }

    vzgrid::wxGrid* grid = GetView();
    if (grid)
        grid->BeginBatch();
    // Backwards, each write finds its row where it left it.
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        Written& w = *it;
        if (!concerned(w))
            continue;
        // What the row is now: held (or not) by the database, or, when that
        // could not be read after a rollback, as it was before the write.
        const std::vector<std::unique_ptr<kxWValue>>* stored = nullptr;
        bool known = true;
        if (w.rowid.empty()) {
            known = rolledBack;
        } else if (read) {
            stored = held[w.rowid] ? &*held[w.rowid] : nullptr;
        } else if (w.kind != Written::Kind::Inserted) {
            known = !w.before.empty();
            stored = &w.before;
        }
        if (!known)
            continue;
        const int at = w.rowid.empty() ? (w.row < GetNumberRows() ? w.row : -1)
                                       : FindRowId(w.rowid);
        if (!stored) {
            if (at >= 0) {
                m_rows.erase(m_rows.begin() + at);
                NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_DELETED, at, 1);
                removed(at);
            }
        } else if (at >= 0) {
            m_rows[at] = MergedRow(*stored, ShownValues(at));
        } else if (w.kind == Written::Kind::Deleted) {
            const int row = std::min(w.row, GetNumberRows());
            m_rows.insert(m_rows.begin() + row, MergedRow(*stored, w.before));
            NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_INSERTED, row, 1);
            inserted(row);
        }
    }
    // Rolled back to a savepoint, the transaction goes on: what was written
    // before it is still to be kept or undone.
    if (end != TransactionEnd::ToSavepoint)
        written.erase(std::remove_if(written.begin(), written.end(), concerned), written.end());
    if (grid) {
        grid->EndBatch();
        grid->ForceRefresh();
    }
    if (cursor < 0 && away >= 0 && GetNumberRows() > 0)
        cursor = std::min(away, GetNumberRows() - 1);
    return EndsShown::Done;
}
