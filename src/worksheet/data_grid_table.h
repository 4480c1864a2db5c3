#pragma once
// The table behind a result grid: the rows of one query, fetched in steps
// (a first batch at once, more as the grid draws deeper rows or all at once
// on request). It owns the query and every value it has read.
#include <wx/event.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "db/query.h"
#include "db/transaction_watch.h"
#include "grid/grid.h"
#include "worksheet/result_row.h"

// Posted to the grid after a fetch added rows; the extra long is the number
// of rows fetched so far. Being a command event it reaches the result tab.
wxDECLARE_EVENT(wxEVT_FRDG_ROWCOUNT_CHANGED, wxCommandEvent);

class kxDataGridTable : public vzgrid::wxGridTableBase {
public:
    // The first batch and every later window grow in steps of this many rows.
    static constexpr int kRowStep = 20;
    // A later batch yields to the user after this long.
    static constexpr long kBatchMillis = 100;

    explicit kxDataGridTable(kxQuery* query);
    ~kxDataGridTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    // 64-bit; NULL reads as 0: ask IsNullValue, never compare with a value.
    long GetValueAsLong(int row, int col) override;
    double GetValueAsDouble(int row, int col) override;
    void Clear() override;
    wxString GetColLabelValue(int col) override;
    vzgrid::wxGridCellAttr* GetAttr(int row, int col,
                                    vzgrid::wxGridCellAttr::wxAttrKind kind) override;

    // Editing (rows of an editable result are written back by ROWID). Every
    // setter first locks the row; a refused lock leaves the cell as it was.
    // Empty text stores NULL; so does SetCellNull.
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    void SetValue(int row, int col, const wxString& value) override;
    void SetValueAsLong(int row, int col, long value) override;
    void SetValueAsDouble(int row, int col, double value) override;
    // A large value is kept as its column reads back: text for CLOB, NCLOB
    // and LONG, bytes for BLOB and LONG RAW (text for these is refused, as
    // SetValue refuses it).
    void SetValueAsKxWValue(int row, int col, const kxWValue& value);
    void SetCellNull(int row, int col);
    bool InsertRows(size_t pos = 0, size_t numRows = 1) override;
    bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;
    virtual bool DuplicateRows(size_t pos, size_t numRows);
    bool isDirty() override { return m_dirty; }
    bool isNew() override { return m_newRow; }

    // Locks a stored row (SELECT ... FOR UPDATE NOWAIT on the result's own
    // session); true when exactly that one row is now locked.
    bool LockRow(int row);
    // Writes the edited row back; false (row, values and marker kept, the
    // reason in the Output pane) when the database refused or the row is gone.
    bool Writeback();
    // Puts the edited row's values back; a new row goes away.
    void RevertRowModify();
    // The last reason a lock, write or delete of a row was refused, as the
    // Output pane shows it.
    const wxString& LastRowError() const { return m_lastRowError; }
    // Whether the last setter stored its value (false: the lock was refused).
    bool lastChangeTaken() const { return m_lastChangeTaken; }
    // The row whose edits are pending, or -1.
    int EditRow() const { return m_dirty || m_newRow ? m_editRow : -1; }
    // The ROWID of a stored row of an editable result as text; empty for a
    // new row, a read-only result or a row out of range.
    wxString RowIdOf(int row);
    // The row held with this ROWID, or -1.
    int FindRowId(const wxString& rowid);
    // One write of the grid, kept until the session's transaction ends.
    struct Written {
        enum class Kind { Changed, Inserted, Deleted };
        Kind kind;
        int row;         // its place when written: where a deleted row comes back
        wxString rowid;  // empty: an inserted row whose ROWID could not be read back
        // Changed and Deleted: the row as the grid showed it before; empty
        // once it may no longer stand for what a rollback leaves.
        std::vector<std::unique_ptr<kxWValue>> before;
        unsigned long transaction;  // transaction_watch::Number of the session when written
        // Moved, never copied (a vector copies what may throw on a move).
        Written(const Written&) = delete;
        Written(Written&&) = default;
        Written& operator=(const Written&) = delete;
        Written& operator=(Written&&) = default;
    };
    // The writes of the open transaction and the ends of it still to show,
    // oldest first; handed on to the table of the same query run again.
    struct Journal {
        std::vector<Written> written;
        std::vector<std::pair<unsigned long, TransactionEnd>> ends;
    };
    // What the grid wrote since the session's transaction last ended.
    bool HasWrites() const { return !m_journal.written.empty(); }
    // The session's transaction ended (see transaction_watch): kept to be
    // shown by ShowTransactionEnds when it concerns a write of the grid.
    void NoteTransactionEnd(unsigned long number, TransactionEnd end);
    bool HasTransactionEnds() const { return !m_journal.ends.empty(); }
    // Shows the ends kept, oldest first, without running the query again.
    // A commit keeps the rows as written. Any other end drops the edits not
    // yet written and reads the rows the grid wrote again by their ROWID (a
    // plain read): each shows what the database holds now, an inserted row
    // gone from it goes, a deleted row back in it comes back in place. When
    // that read fails, a rollback puts back the rows as they were before
    // the first write instead; after another end the rows stay as they are.
    // `changing` is called before the first row changes. Busy: the session
    // is running another statement, nothing changed, ask again later.
    // `cursor` follows its row: its new place, or the row now at its place
    // when it went; -1 for none.
    enum class EndsShown { Done, Busy };
    EndsShown ShowTransactionEnds(int& cursor, const std::function<void()>& changing);
    Journal TakeJournal();
    void AdoptJournal(Journal journal);
    // The table written to, as SQL text (names quoted where they need it).
    wxString GetTableName();
    wxString BuildUpdateStatement(kxValueList& binds);
    wxString BuildInsertStatement(kxValueList& binds);
    // A cell as an SQL literal for an INSERT script.
    wxString getCellValueForInsert(int row, int col);

    // Whether the last column is the hidden ROWID column. Before the first fetch.
    void SetEditable(bool editable);
    bool IsEditable() const { return m_editable; }

    // Clears, reads the column descriptions and fetches the first batch.
    void initialFetch();
    // One batch: up to the row window; a later batch also stops after
    // kBatchMillis. A session busy with another statement leaves the rows
    // to the next try (busyRetry() then answers true).
    void fetch();
    // Everything to the end of the cursor, with a progress box when it lasts.
    void fetchAll();
    // Fetches until `rows` rows are held or the cursor ends.
    void fetchRows(int rows);
    void setFetchAllRecords(bool all) { m_fetchAll = all; }
    bool getFetchAllRows() const { return m_fetchAll; }

    bool canFetchMoreRows() const { return !m_eof && m_query; }
    bool needsMoreRowsFetched() const
    {
        return !m_eof && (m_fetchAll || m_numFetched < m_rowWindow);
    }
    // The rows held may not be all of the result: more to fetch, or a fetch failed.
    bool isPartial() const { return canFetchMoreRows() || m_failed; }
    bool fetchFailed() const { return m_failed; }
    // Another statement held the session at the last try and rows remain.
    bool busyRetry() const { return m_busyRetry && !m_eof; }
    // A fetch of this table is under way (its progress box lets events in).
    bool isFetching() const { return m_fetching; }
    // The error of the failed fetch, as shown to the user.
    const wxString& fetchError() const { return m_error; }
    int numFetched() const { return m_numFetched; }
    int rowWindow() const { return m_rowWindow; }

    // The value object of a cell (the row's values are unpacked for it); null
    // out of range or for a cell without one.
    kxWValue* GetKxWValue(int row, int col);
    // Text for copying: "[null]" for a cell without a value object.
    wxString getCellValue(int row, int col);
    // A DATE or TIMESTAMP cell's whole value (kxWValue::exactMoment).
    wxString getCellExactMoment(int row, int col);
    // In range and without a value object (a CFILE column).
    bool isNullCell(int row, int col);
    // A database NULL, or a cell without a value.
    bool IsNullValue(int row, int col);
    // A value that is there and holds nothing, such as an empty LOB, which
    // is no NULL.
    bool isEmptyValue(int row, int col);
    bool isNumericColumn(int col);
    const std::vector<kxQuery::queryDescribe>& columns() const { return m_columns; }
    kxQuery* GetQuery() const { return m_query; }

private:
    int VisibleCols() const;
    vzgrid::wxGridCellAttr* NumberAttr(const kxQuery::queryDescribe& d) const;
    // A cell's value, read in place (see ResultRow::Peek); no range check.
    const kxWValue* Cell(int row, int col, kxWValue& scratch) const;
    std::vector<kxWValue*>& Values(int row) { return m_rows[row].Values(); }
    // Takes the session for a fetch and describes the columns on the first;
    // null when there is nothing to fetch now (ended, failed or busy).
    std::unique_ptr<kxBusyGuard> BeginFetch();
    // Reads the next row; false at the end of the cursor or when it failed.
    bool FetchRow();
    void ReadRow();
    void Fail(const wxString& message);
    void AnnounceRows(int start);
    void LogError(const wxString& message);

    enum class Lock { Held, Missing, Refused };
    Lock LockState(int row);
    // Stores `value` (taken over) in a cell after the row lock; false when refused.
    bool ChangeCell(int row, int col, kxWValue* value);
    // Text given to a BLOB or LONG RAW cell: refused with a message, the
    // cell left as it was.
    bool RefusesText(int col, const kxWValue& value);
    void ClearSaved();
    // The edits of one row are written before another row is touched;
    // `row` follows when that removes a row above it.
    bool SettleOtherRow(int& row);
    void RemoveRow(int row);
    void ResetRowState();
    // The bind of one changed column: its placeholder type by value and column.
    wxString BindType(int col, const kxWValue& value) const;
    wxString BindName(int col, std::vector<wxString>& used) const;
    // A file, object, collection or REF column: its value is no text or
    // number a bind could carry, so a write takes it from a stored row.
    bool IsSourceCopied(int col) const;
    // What such a column's placeholder stands for in a write: NULL without
    // a bind, else the value of the row the edited row was copied from.
    wxString FileValue(int col, const wxString& bind);
    // Whether the row a new row copies object values from is still there to
    // copy them from (false, with the reason told, when it is gone).
    bool CopySourceThere(int row);
    // Calls `each` with every changed column of the edited row and the start
    // of its placeholder (":NAME<type"; empty for a file column written as
    // NULL), and collects their values as binds.
    void ForChangedColumns(kxValueList& binds,
                           const std::function<void(int col, const wxString& bind)>& each);
    // Runs a write statement on the result's own session; an error goes
    // to the Output pane and answers null.
    std::unique_ptr<kxQuery> RunWrite(const wxString& sql, kxValueList& binds);
    void LogRowError(const wxString& message);
    kxConnection* Session() const;

    // The row as the database holds it: its unwritten edits left out.
    std::vector<std::unique_ptr<kxWValue>> StoredValues(int row);
    void NoteWrite(Written::Kind kind, int row, const wxString& rowid,
                   std::vector<std::unique_ptr<kxWValue>> before = {});
    // Reads the stored row with this ROWID into `values`, one per column
    // (null where the table has no column of that name); false when the
    // database holds no such row. Throws what the read threw.
    bool ReadStored(const wxString& rowid, std::vector<std::unique_ptr<kxWValue>>& values);
    // Before the edited stored row is written, it must still hold what the
    // grid showed: another session may have changed it before the grid
    // locked it, or after the lock went with a transaction that ended since
    // (a commit or DDL elsewhere in the session; the row is then locked
    // again). False (the reason logged, the edits kept) when it does not.
    bool StillAsShown(int row);
    // The row's values as the grid holds them now, one per column.
    std::vector<std::unique_ptr<kxWValue>> ShownValues(int row);
    // A row as the database holds it, in the grid's columns: what was read,
    // the grid's own value where the table has no such column.
    ResultRow MergedRow(const std::vector<std::unique_ptr<kxWValue>>& stored,
                        const std::vector<std::unique_ptr<kxWValue>>& shown) const;
    // After a write: the row shows what the database stored, which may
    // differ from what was typed (a NUMBER's scale, CHAR padding, a
    // trigger's or a DEFAULT's value, a DATE's time).
    void ShowStored(int row, const wxString& rowid);
    // Shows one end that is no commit; Busy as ShowTransactionEnds.
    EndsShown ShowEnd(unsigned long number, TransactionEnd end, int& cursor,
                      const std::function<void()>& changing);
    Journal m_journal;

    bool m_dirty = false;
    bool m_newRow = false;
    int m_editRow = -1;
    // transaction_watch::Number of the session when the edited row was
    // locked for its first change.
    unsigned long m_lockedIn = 0;
    // The ROWID of the row a duplicated new row was copied from.
    wxString m_copiedFrom;
    bool m_lastChangeTaken = false;
    wxString m_lastRowError;
    std::vector<kxWValue*> m_savedValues;

    bool m_eof = false;
    int m_numCols = 0;
    bool m_fetchAll = false;
    int m_rowWindow = kRowStep;
    int m_numFetched = 0;
    bool m_editable = false;
    bool m_failed = false;
    bool m_busyRetry = false;
    bool m_fetching = false;
    wxString m_error;
    vzgrid::wxGridCellAttr* m_floatAttr = nullptr;
    vzgrid::wxGridCellAttr* m_textAttr = nullptr;
    vzgrid::wxGridCellAttr* m_numberAttr = nullptr;
    vzgrid::wxGridCellAttr* m_dateAttr = nullptr;
    vzgrid::wxGridCellAttr* m_buttonAttr = nullptr;
    vzgrid::wxGridCellAttr* m_decimalAttr = nullptr;
    std::vector<ResultRow> m_rows;
    kxQuery* m_query = nullptr;
    std::vector<kxQuery::queryDescribe> m_columns;
};

// The result tab's status text: "Row 1 of 20(partial)", "No rows returned.".
wxString ResultStatusText(int row, int rowCount, bool partial);
