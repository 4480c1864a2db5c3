// The editing half of the result table: cell changes under a row lock, and
// the write-back of the edited row by ROWID, all on the result's own session.
#include <wx/convauto.h>
#include <wx/datetime.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "db/connection.h"
#include "db/db_host.h"
#include "db/query.h"
#include "db/typed_moment.h"
#include "widgets/database_wait.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/export_table.h"
#include "worksheet/sql_names.h"

namespace {

// Bind names the statements use themselves.
const wxChar* const kRowidBind = wxS("DEV_ROWID");
const wxChar* const kNewRowidBind = wxS("DEVL_ID");

// Decides whether BindName can use a column's own name as a bind. The letter checks are plain
// ASCII, so a name with lower case, a space, an accent or more than 30 characters fails, and
// BindName falls back to the column's position.
bool IsPlainBindName(const wxString& name)
{
    if (name.empty() || name.length() > 30 || !(name[0] >= 'A' && name[0] <= 'Z'))
        return false;
    for (wxUniChar c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// A whole decimal number that fits 64 bits.
bool ParseWhole(const wxString& text, long& value)
{
    const wxString t = wxString(text).Trim(true).Trim(false);
    if (t.empty())
        return false;
    const std::string s = t.ToStdString();
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    // A sign with no digits after it is no number.
    if (i == s.size())
        return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    // strtoll reports overflow through errno and leaves it alone on success, so an old value must
    // be cleared first. 9223372036854775808, one past the largest 64-bit value, sets ERANGE and is
    // refused here; SetValue then keeps it as text.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || *end)
        return false;
    value = static_cast<long>(v);
    return true;
}

bool IsBytesColumn(const wxString& type)
{
    return type == "blob" || type == "longraw";
}

// A large value as its column holds it, whichever editor made it: text for
// CLOB, NCLOB and LONG (a loaded file's bytes read as the text the database
// will hold), bytes for BLOB and LONG RAW (an empty text is NULL; any other
// text never comes here). The export, the clipboard and the LOB editor then
// see the value's type.
kxWValue AsColumnValue(const wxString& type, const kxWValue& value)
{
    if (type == "clob" || type == "nclob" || type == "long") {
        if (!value.isBinary())
            return value;
        kxWValue shared(value);
        const wxMemoryBuffer& bytes = shared.kxByteArray();
        // No bytes at all stays an empty LOB, which is no NULL.
        if (bytes.GetDataLen() == 0)
            return value;
        // wxConvAuto goes by a byte order mark if there is one and otherwise tries UTF-8 before
        // its fallback encoding, so the loaded file's encoding need not be given.
        return kxWValue(
            wxString(static_cast<const char*>(bytes.GetData()), wxConvAuto(), bytes.GetDataLen()));
    }
    if (IsBytesColumn(type) && value.isString())
        return kxWValue();
    return value;
}

}  // namespace

// Null when the table has no query. RunWrite and LogRowError both allow for that, so a new caller
// must too.
kxConnection* kxDataGridTable::Session() const
{
    return m_query ? m_query->GetConnection() : nullptr;
}

void kxDataGridTable::LogRowError(const wxString& message)
{
    // The bare message is kept apart from the log line, which gets the time and the session's name
    // added.
    m_lastRowError = message;
    const kxConnection* session = Session();
    DbHost().AppendMessage(
        0, wxString::Format("%s ERROR : %s", wxDateTime::Now().FormatISOTime(), message),
        session ? session->GetDisplayName() : wxString());
}

// Frees the kept original values and leaves one null slot for each column. A value that is to live
// on has to be taken out of its slot, and the slot nulled, before this runs.
void kxDataGridTable::ClearSaved()
{
    for (kxWValue*& saved : m_savedValues) {
        delete saved;
        saved = nullptr;
    }
    if (static_cast<int>(m_savedValues.size()) != m_numCols)
        m_savedValues.assign(m_numCols, nullptr);
}

// Ends the edit without touching the values shown in the grid. Whoever wants the old values back
// must restore them first, because ClearSaved deletes them here.
void kxDataGridTable::ResetRowState()
{
    ClearSaved();
    m_dirty = false;
    m_newRow = false;
    m_editRow = -1;
    m_copiedFrom.clear();
}

// Runs one statement on the result's own session. A database error is logged here and comes back
// as null, so callers just stop on null and need not report it again.
std::unique_ptr<kxQuery> kxDataGridTable::RunWrite(const wxString& sql, kxValueList& binds)
{
    kxConnection* session = Session();
    try {
        if (!session)
            throw NotConnectedException();
        // A row write waits for another session that holds the row (or a
        // key the row takes): the window goes on painting meanwhile.
        std::unique_ptr<kxQuery> write;
        // The lambda fills the local pointer by reference, and the statement and binds are
        // borrowed the same way, so all three have to outlive the call.
        database_wait::Run(GetView(), *session,
                           [&] { write = std::make_unique<kxQuery>(session, sql, binds); });
        return write;
    } catch (const kxConnection::exception& e) {
        LogRowError(e);
    }
    return nullptr;
}

// Locks the row in the database and tells three outcomes apart. Held lets everything go on,
// Refused means the lock could not be had, and Missing means the statement ran but did not find
// the row. CanSetValueAs accepts Missing, while LockRow and DeleteRows do not.
kxDataGridTable::Lock kxDataGridTable::LockState(int row)
{
    // A read-only result and a new row that is not stored yet have nothing to lock in the
    // database, so no statement is run for them.
    if (!m_editable || (m_newRow && row == m_editRow))
        return Lock::Held;
    if (row < 0 || row >= GetNumberRows() || m_numCols == 0)
        return Lock::Refused;
    const wxString table = GetTableName();
    if (table.empty()) {
        LogRowError(wxGetTranslation("The table to write to cannot be told from the query."));
        return Lock::Refused;
    }
    kxWValue scratch;
    // In an editable result the last column holds the ROWID. A NULL there binds as NULL, which
    // equals no row, so the query finds nothing.
    const kxWValue* rowid = Cell(row, m_numCols - 1, scratch);
    kxValueList binds{rowid ? kxWValue(*rowid) : kxWValue()};
    // With "nowait" a row held by another session gives an error at once instead of blocking the
    // user's typing; RunWrite logs it and the change is refused.
    std::unique_ptr<kxQuery> lock = RunWrite(
        "SELECT * FROM " + table + " WHERE ROWID = :ID<CHAR[25]> for update nowait", binds);
    if (!lock)
        return Lock::Refused;
    int found = 0;
    try {
        while (found < 2 && !lock->eof())
            ++found;
    } catch (const kxConnection::exception& e) {
        LogRowError(e);
        return Lock::Refused;
    }
    if (found == 1)
        return Lock::Held;
    LogRowError(wxString::Format(
        wxGetTranslation("Row %d of %s is no longer in the database (another session deleted "
                         "it or it was never stored): nothing is saved. Your values stay; press "
                         "Escape or Undo to drop them."),
        row + 1, table));
    return Lock::Missing;
}

bool kxDataGridTable::LockRow(int row)
{
    return LockState(row) == Lock::Held;
}

// Asking this question has a side effect: it takes the row lock. A missing row still counts as
// changeable, so the user can go on typing, and the write-back reports the loss later.
bool kxDataGridTable::CanSetValueAs(int row, int col, const wxString&)
{
    if (row < 0 || col < 0 || row >= GetNumberRows() || col >= m_numCols)
        return false;
    return LockState(row) != Lock::Refused;
}

// Takes ownership of the value whatever the outcome: the unique_ptr frees it on each refused path.
// The setters can therefore pass a fresh object and ignore the result, while m_lastChangeTaken
// tells whether the change went in.
bool kxDataGridTable::ChangeCell(int row, int col, kxWValue* value)
{
    std::unique_ptr<kxWValue> owned(value);
    m_lastChangeTaken = false;
    if (row < 0 || col < 0 || row >= GetNumberRows() || col >= m_numCols)
        return false;
    // A pending edit in another row is written first, since one set of saved values serves one
    // row. The call may lower the row number, so the lines below must use the changed one.
    if (!SettleOtherRow(row))
        return false;
    if (!CanSetValueAs(row, col, wxString()))
        return false;
    // Taken once for a row's edit, at its first change. It has to come after CanSetValueAs, whose
    // lock statement belongs to the transaction being noted, and before m_dirty is set.
    if (!m_dirty && !m_newRow) {
        const kxConnection* session = Session();
        m_lockedIn = session ? transaction_watch::Number(*session) : 0;
    }
    m_dirty = true;
    m_editRow = row;
    if (static_cast<int>(m_savedValues.size()) != m_numCols)
        m_savedValues.assign(m_numCols, nullptr);
    std::vector<kxWValue*>& values = Values(row);
    // The first change of a cell keeps the value it was read with: Escape
    // goes back to that, not to an earlier edit.
    if (m_savedValues[col])
        delete values[col];
    else
        m_savedValues[col] = values[col];
    // Say a cell reads A and is changed to B, then C. The first change moves A to the saved slot,
    // the second deletes B, and C ends up here with A still saved. The filled slot also marks the
    // column as changed for ForChangedColumns.
    values[col] = owned.release();
    m_lastChangeTaken = true;
    return true;
}

// Returns true when the value was refused and the refusal is already logged, in which case the
// caller must not go on to ChangeCell. NULL passes, since clearing such a column is allowed.
bool kxDataGridTable::RefusesText(int col, const kxWValue& value)
{
    if (col < 0 || col >= static_cast<int>(m_columns.size()) ||
        !IsBytesColumn(m_columns[col].m_placeholderType) || !value.isString() || value.isNull())
        return false;
    // Stored as whatever bytes it encodes to, it would pass for a value the
    // user never gave; the statement layer refuses it the same way.
    m_lastChangeTaken = false;
    LogRowError(wxString::Format(
        wxGetTranslation("%s holds bytes, not text: the text given for it is not stored. Load a "
                         "file into it or clear it in its LOB editor."),
        m_columns[col].m_colName));
    return true;
}

// Turns typed text into the kind of value its column takes. Text that does not parse as a whole
// number is kept as text, so 12.5 in a whole-number column reaches the database digit for digit
// through BindType.
void kxDataGridTable::SetValue(int row, int col, const wxString& text)
{
    kxWValue* value = nullptr;
    long whole = 0;
    const wxString type = col >= 0 && col < static_cast<int>(m_columns.size())
                              ? m_columns[col].m_placeholderType
                              : wxString();
    if (RefusesText(col, kxWValue(text)))
        return;
    if (text.empty()) {
        value = new kxWValue();
    } else if (type == "int" && ParseWhole(text, whole)) {
        value = new kxWValue(whole);
    } else if ((type == "date" || type == "timestamp") && row >= 0 && row < GetNumberRows()) {
        // Typed over the shown text: what the formats hide (a century,
        // seconds) stays as the cell held it.
        kxWValue scratch;
        // The current value is needed to fill in what the text leaves out, hence the row check in
        // the condition above. With a bad row the text goes on as it is, and ChangeCell rejects
        // it.
        const kxWValue* current = Cell(row, col, scratch);
        value = new kxWValue(type == "date" ? TypedDate(text, current)
                                            : TypedTimestamp(text, current));
    } else {
        value = new kxWValue(text);
    }
    ChangeCell(row, col, value);
}

void kxDataGridTable::SetValueAsLong(int row, int col, long value)
{
    ChangeCell(row, col, new kxWValue(value));
}

void kxDataGridTable::SetValueAsDouble(int row, int col, double value)
{
    ChangeCell(row, col, new kxWValue(value));
}

void kxDataGridTable::SetValueAsKxWValue(int row, int col, const kxWValue& value)
{
    // This has to come before AsColumnValue, which turns text for a bytes column into NULL: in the
    // other order a refused text would silently clear the cell.
    if (RefusesText(col, value))
        return;
    const wxString type = col >= 0 && col < static_cast<int>(m_columns.size())
                              ? m_columns[col].m_placeholderType
                              : wxString();
    ChangeCell(row, col, new kxWValue(AsColumnValue(type, value)));
}

void kxDataGridTable::SetCellNull(int row, int col)
{
    ChangeCell(row, col, new kxWValue());
}

// The name is worked out from the query's SQL each time. An empty result means it cannot be told,
// and LockState and Writeback test for that before they build a statement.
wxString kxDataGridTable::GetTableName()
{
    return m_query ? SelectTableName(m_query->GetSql()) : wxString();
}

// Gives the type part of a placeholder without its closing bracket, which the statement builders
// add. A NULL in a numeric column takes the column's own type, as there is no value to decide by.
wxString kxDataGridTable::BindType(int col, const kxWValue& value) const
{
    const kxQuery::queryDescribe& d = m_columns[col];
    if (d.m_numeric && !value.isNull()) {
        // The value decides: a whole number binds as a (64-bit) integer, a
        // decimal text (or a number read with its digits) as text the server
        // reads exactly.
        if (value.isInt() || value.isLong())
            return wxS("int");
        if (value.isDouble() && !value.hasDigits())
            return wxS("double");
        // The one extra is for the terminating zero: the text 12.5 has four characters and binds
        // as char[5].
        return wxString::Format("char[%zu]", wxString(value).length() + 1);
    }
    // The buffer is never smaller than the column's size and grows for longer text, so the
    // database judges an overlong value instead of the bind cutting it. With a size of 10, a
    // 3-character text gives char[11] and a 14-character text gives char[15].
    if (d.m_placeholderType.StartsWith("char[") && value.isString())
        return wxString::Format("char[%zu]",
                                std::max<size_t>(wxString(value).length() + 1, d.m_size + 1));
    return d.m_placeholderType.empty() ? wxString(wxS("char[2]")) : d.m_placeholderType;
}

// Gives each changed column a bind name that is unique within the statement. A column whose name
// is not plain is named by position, so the third column becomes C3.
wxString kxDataGridTable::BindName(int col, std::vector<wxString>& used) const
{
    const wxString& column = m_columns[col].m_colName;
    wxString name = IsPlainBindName(column) ? column : wxString::Format("C%d", col + 1);
    auto taken = [&used](const wxString& n) {
        if (n == kRowidBind || n == kNewRowidBind)
            return true;
        for (const wxString& u : used)
            if (u == n)
                return true;
        return false;
    };
    // Underscores are added until the name is free: a column really called DEV_ROWID binds as
    // DEV_ROWID_, and a second C3 becomes C3_. The names in use are finite, so the loop ends.
    while (taken(name))
        name += '_';
    used.push_back(name);
    return name;
}

// Walks the changed columns of the edited row from left to right and hands each one to the
// callback while filling the binds. A value is pushed in the same step as its placeholder, so both
// lists keep one order. The callback must use the placeholders in the order it gets them.
void kxDataGridTable::ForChangedColumns(
    kxValueList& binds, const std::function<void(int col, const wxString& bind)>& each)
{
    binds.clear();
    std::vector<kxWValue*>& values = Values(m_editRow);
    std::vector<wxString> used;
    // An editable result leaves out its last column, the ROWID: with five columns the loop covers
    // 0 to 3.
    for (int col = 0; col + (m_editable ? 1 : 0) < m_numCols; ++col) {
        if (!m_savedValues[col])
            continue;
        const kxWValue value = values[col] ? *values[col] : kxWValue();
        if (IsSourceCopied(col)) {
            // A file locator or an object is nothing a client can send:
            // NULL is written as NULL, and a copied row takes the value of
            // its source.
            if (value.isNull() || m_copiedFrom.empty()) {
                // An empty bind tells FileValue to write a literal NULL. Nothing is pushed to the
                // binds, since no placeholder appears in the statement.
                each(col, wxString());
                continue;
            }
            // The placeholder is left open on purpose: an UPDATE closes it with ">" and an INSERT
            // with ",in>". A new callback has to close it as well.
            each(col, ":" + BindName(col, used) + "<CHAR[25]");
            // What is bound is the ROWID of the source row, not the cell's value; the subselect
            // from FileValue fetches the value on the server.
            binds.push_back(kxWValue(m_copiedFrom));
            continue;
        }
        each(col, ":" + BindName(col, used) + "<" + BindType(col, value));
        binds.push_back(value);
    }
}

// True for the column types whose values are not sent from here but are read by the statement
// itself from the row that was copied.
bool kxDataGridTable::IsSourceCopied(int col) const
{
    switch (m_columns[col].m_type) {
    case OCI_CDT_FILE:
    case OCI_CDT_OBJECT:
    case OCI_CDT_COLLECTION:
    case OCI_CDT_REF:
        return true;
    default:
        return false;
    }
}

// Builds the value for such a column, either NULL or a subselect on the source row. It closes the
// open placeholder itself, so the callers add nothing after it.
wxString kxDataGridTable::FileValue(int col, const wxString& bind)
{
    if (bind.empty())
        return wxS("NULL");
    return "(SELECT " + QuoteSqlName(m_columns[col].m_colName) + " FROM " + GetTableName() +
           " WHERE ROWID = " + bind + ">)";
}

wxString kxDataGridTable::BuildUpdateStatement(kxValueList& binds)
{
    wxString set;
    ForChangedColumns(binds, [&](int col, const wxString& bind) {
        if (!set.empty())
            set += ",";
        set += QuoteSqlName(m_columns[col].m_colName) + " = " +
               (IsSourceCopied(col) ? FileValue(col, bind) : bind + ">");
    });
    // The ROWID is pushed after the column values because its placeholder stands last in the
    // statement.
    const kxWValue* rowid = Values(m_editRow)[m_numCols - 1];
    binds.push_back(rowid ? *rowid : kxWValue());
    return "UPDATE " + GetTableName() + " SET " + set + " WHERE ROWID = :" + kRowidBind +
           "<CHAR[25]>";
}

// Lists just the columns that were changed, so a column left alone in a new row gets its database
// default rather than an explicit NULL. A duplicated row has all its data columns marked as
// changed and lists them all.
wxString kxDataGridTable::BuildInsertStatement(kxValueList& binds)
{
    wxString names;
    wxString values;
    ForChangedColumns(binds, [&](int col, const wxString& bind) {
        if (!names.empty()) {
            names += ",";
            values += ",";
        }
        names += QuoteSqlName(m_columns[col].m_colName);
        values += IsSourceCopied(col) ? FileValue(col, bind) : bind + ",in>";
    });
    // The new row's ROWID comes back through this out bind. Writeback reads it and puts it in the
    // last cell, and later updates and deletes find the row by it.
    return "INSERT INTO " + GetTableName() + "(" + names + ")" + " VALUES " + "(" + values + ")" +
           " RETURNING ROWID INTO :" + kNewRowidBind + "<CHAR[25],out>";
}

// Stores the pending row, if there is one. True means nothing is left pending; false means the
// edit stays as it was, with the reason in the log where this code found it. Callers that are
// about to move to another row must stop on false.
bool kxDataGridTable::Writeback()
{
    if (!m_dirty && !m_newRow)
        return true;
    const int row = m_editRow;
    // An edit row outside the grid can no longer be written, so its state is dropped.
    if (row < 0 || row >= GetNumberRows()) {
        ResetRowState();
        return true;
    }
    // A new row in which nothing was entered is taken out of the grid instead of being stored as a
    // row of NULLs. DeleteRows sees that it is new and sends nothing to the database.
    if (m_newRow && !m_dirty)
        return DeleteRows(row, 1);
    if (GetTableName().empty()) {
        LogRowError(wxGetTranslation("The table to write to cannot be told from the query."));
        return false;
    }
    kxValueList binds;
    const bool insert = m_newRow;
    const wxString sql = insert ? BuildInsertStatement(binds) : BuildUpdateStatement(binds);
    if (!insert && !StillAsShown(row))
        return false;
    if (insert && !CopySourceThere(row))
        return false;
    std::vector<std::unique_ptr<kxWValue>> before;
    // Must be read before the UPDATE runs, because afterwards the database has the new values.
    // NoteWrite takes them over.
    if (!insert)
        before = StoredValues(row);
    std::unique_ptr<kxQuery> write = RunWrite(sql, binds);
    if (!write)
        return false;
    // An UPDATE whose ROWID matches nothing is no error to the database, so the count is the one
    // sign that the row is gone.
    const unsigned touched = write->rowsProcessed();
    if (touched != 1) {
        // Nothing may be reported saved unless exactly this row was written.
        LogRowError(wxString::Format(
            insert ? wxGetTranslation("The INSERT stored %u rows instead of one.")
                   : wxGetTranslation("The row is no longer in the database (another session "
                                      "deleted it): the UPDATE changed %u rows, nothing is "
                                      "saved. Your values stay; press Escape or Undo to drop "
                                      "them."),
            touched));
        return false;
    }
    wxString rowid = insert ? wxString() : RowIdOf(row);
    if (insert) {
        // The row is stored whether or not its ROWID comes back: it is
        // noted either way, so that a rollback takes it away again, and it
        // is never inserted a second time.
        try {
            if (!write->eof()) {
                // The value that was read replaces the placeholder in the ROWID cell, and the old
                // object is freed first.
                kxWValue* stored = write->readValue1();
                std::vector<kxWValue*>& values = Values(row);
                delete values[m_numCols - 1];
                values[m_numCols - 1] = stored;
                if (stored && !stored->isNull())
                    rowid = *stored;
            }
        } catch (const kxConnection::exception& e) {
            LogRowError(e);
        }
    }
    NoteWrite(insert ? Written::Kind::Inserted : Written::Kind::Changed, row, rowid,
              std::move(before));
    // This clears m_newRow, and until that happens RowIdOf gives no ROWID for the inserted row.
    ResetRowState();
    ShowStored(row, rowid);
    return true;
}

// Asks whether the row a copy was made from still exists, but just when the INSERT will read from
// it. A failed query counts as a no and blocks the write.
bool kxDataGridTable::CopySourceThere(int row)
{
    if (m_copiedFrom.empty())
        return true;
    bool copies = false;
    std::vector<kxWValue*>& values = Values(row);
    // The same test by which ForChangedColumns binds the source ROWID; the two have to change
    // together.
    for (int col = 0; col + (m_editable ? 1 : 0) < m_numCols; ++col)
        if (m_savedValues[col] && IsSourceCopied(col) && values[col] && !values[col]->isNull())
            copies = true;
    if (!copies)
        return true;
    // The copied object values are read from the source row by the INSERT
    // itself: a source another session deleted would give NULLs in their
    // place without a word.
    kxValueList binds{kxWValue(m_copiedFrom)};
    std::unique_ptr<kxQuery> look = RunWrite(
        "SELECT 1 FROM " + GetTableName() + " WHERE ROWID = :ID<CHAR[25]>", binds);
    if (!look)
        return false;
    try {
        if (!look->eof())
            return true;
    } catch (const kxConnection::exception& e) {
        LogRowError(e);
        return false;
    }
    LogRowError(wxString::Format(
        wxGetTranslation("Row %d copies a row that is no longer in the database (another "
                         "session deleted it): its object values cannot be copied, nothing is "
                         "saved. Your values stay; press Escape or Undo to drop them."),
        row + 1));
    return false;
}

// Empty for a read-only result, for a row number out of range and for the new row being edited,
// none of which has a ROWID to go by.
wxString kxDataGridTable::RowIdOf(int row)
{
    if (!m_editable || m_numCols == 0 || row < 0 || row >= GetNumberRows() ||
        (m_newRow && row == m_editRow))
        return wxString();
    kxWValue scratch;
    const kxWValue* rowid = Cell(row, m_numCols - 1, scratch);
    return rowid && !rowid->isNull() ? wxString(*rowid) : wxString();
}

int kxDataGridTable::FindRowId(const wxString& rowid)
{
    // Rows without a ROWID give an empty text too, so an empty search would otherwise match one of
    // them.
    if (rowid.empty())
        return -1;
    for (int row = 0; row < GetNumberRows(); ++row)
        if (RowIdOf(row) == rowid)
            return row;
    return -1;
}

// Undoes the pending edit in the grid. A new row goes as a whole, and a changed row gets its saved
// values back, with no statement sent.
void kxDataGridTable::RevertRowModify()
{
    const int row = m_editRow;
    if (row < 0 || row >= GetNumberRows() || (!m_dirty && !m_newRow)) {
        ResetRowState();
        return;
    }
    if (m_newRow) {
        RemoveRow(row);
        return;
    }
    for (int col = 0; col < m_numCols && col < static_cast<int>(m_savedValues.size()); ++col) {
        if (!m_savedValues[col])
            continue;
        std::vector<kxWValue*>& values = Values(row);
        delete values[col];
        values[col] = m_savedValues[col];
        // The value now belongs to the grid again. Without this the reset below would delete it
        // through the saved slot while the cell still points to it.
        m_savedValues[col] = nullptr;
    }
    ResetRowState();
    if (GetView())
        GetView()->ForceRefresh();
}

// Writes back a pending edit in a different row before work starts on this one. The row is passed
// by reference because it can move: with an untouched new row at 2 and a target of 5, the new row
// disappears and the target becomes 4.
bool kxDataGridTable::SettleOtherRow(int& row)
{
    const int pending = EditRow();
    if (pending < 0 || pending == row)
        return true;
    // An untouched new row above goes away and moves this one up.
    const bool removed = m_newRow && !m_dirty;
    // Writeback resets m_newRow and m_dirty, so whether the row would be removed had to be noted
    // before this call.
    if (!Writeback())
        return false;
    if (removed && pending < row)
        --row;
    return true;
}

// Takes the row out of the grid and sends nothing to the database. The row is erased before the
// view is told, so that the view finds the new row count.
void kxDataGridTable::RemoveRow(int row)
{
    m_rows.erase(m_rows.begin() + row);
    NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_DELETED, row, 1);
    ResetRowState();
}

bool kxDataGridTable::InsertRows(size_t pos, size_t numRows)
{
    if (m_numCols == 0 || numRows == 0)
        return false;
    if (!Writeback())
        return false;
    // Clamped after Writeback, which may itself have removed a row. A position past the end
    // appends.
    pos = std::min(pos, m_rows.size());
    for (size_t k = 0; k < numRows; ++k) {
        std::vector<kxWValue*> row;
        row.reserve(m_numCols);
        for (int c = 0; c < m_numCols; ++c)
            row.push_back(new kxWValue());
        m_rows.insert(m_rows.begin() + pos, ResultRow(std::move(row)));
    }
    NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos),
               static_cast<int>(numRows));
    // The reset sets m_editRow to -1 and m_newRow to false, so the new row's state has to be set
    // after it.
    ResetRowState();
    m_newRow = true;
    m_editRow = static_cast<int>(pos);
    return true;
}

bool kxDataGridTable::DuplicateRows(size_t pos, size_t numRows)
{
    if (m_numCols == 0 || numRows == 0 || pos >= m_rows.size())
        return false;
    if (!Writeback())
        return false;
    // Checked again because Writeback may have removed an untouched new row and left the table
    // shorter.
    if (pos >= m_rows.size())
        return false;
    // Also brings m_savedValues to one slot for each column, which the loop that fills it further
    // down relies on.
    ResetRowState();
    // The source's ROWID and values are fetched before the copies go in, since those are inserted
    // at the same position and push the source down.
    const wxString sourceRowId = RowIdOf(static_cast<int>(pos));
    const std::vector<kxWValue*> source = Values(static_cast<int>(pos));
    const int dataCols = m_editable ? m_numCols - 1 : m_numCols;
    // Every value is copied as the source row holds it, large ones too.
    auto copyOf = [](const kxWValue* value, int) {
        return value ? new kxWValue(*value) : new kxWValue();
    };
    for (size_t k = 0; k < numRows; ++k) {
        std::vector<kxWValue*> row;
        row.reserve(m_numCols);
        for (int c = 0; c < dataCols; ++c)
            row.push_back(copyOf(source[c], c));
        if (m_editable)
            row.push_back(new kxWValue(wxString()));
        m_rows.insert(m_rows.begin() + pos, ResultRow(std::move(row)));
    }
    // Filled slots make the INSERT list every data column, and m_dirty below keeps Writeback from
    // discarding the copy as an untouched new row.
    for (int c = 0; c < dataCols; ++c)
        m_savedValues[c] = copyOf(source[c], c);
    NotifyView(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos),
               static_cast<int>(numRows));
    m_dirty = true;
    m_newRow = true;
    m_editRow = static_cast<int>(pos);
    m_copiedFrom = sourceRowId;
    return true;
}

// Deletes a stored row in the database first and takes it from the grid once exactly one row is
// reported deleted. On any failure the row stays on screen.
bool kxDataGridTable::DeleteRows(size_t pos, size_t numRows)
{
    if (pos >= m_rows.size() || numRows == 0)
        return false;
    int row = static_cast<int>(pos);
    // A new row was never stored: it simply goes.
    if (m_newRow && row == m_editRow) {
        RemoveRow(row);
        return true;
    }
    if (!m_editable) {
        LogRowError(wxGetTranslation("The result is read-only: rows cannot be deleted."));
        return false;
    }
    // A pending edit in another row is stored first, and the row may move up by one. An edit
    // pending in this very row is not written; it goes with the row.
    if (!SettleOtherRow(row))
        return false;
    if (LockState(row) != Lock::Held)
        return false;
    kxWValue scratch;
    const kxWValue* rowid = Cell(row, m_numCols - 1, scratch);
    kxValueList binds{rowid ? kxWValue(*rowid) : kxWValue()};
    // Read while the row still exists, so that NoteWrite can be given what the DELETE took away.
    std::vector<std::unique_ptr<kxWValue>> before = StoredValues(row);
    std::unique_ptr<kxQuery> del =
        RunWrite(wxString::Format("DELETE %s WHERE ROWID = :ID<CHAR[25]>", GetTableName()), binds);
    if (!del)
        return false;
    const unsigned touched = del->rowsProcessed();
    if (touched != 1) {
        LogRowError(wxString::Format(
            wxGetTranslation("The DELETE removed %u rows instead of one; the row stays."),
            touched));
        return false;
    }
    // Comes before RemoveRow because the ROWID pointer may lead into the row that is about to be
    // erased.
    NoteWrite(Written::Kind::Deleted, row, rowid ? wxString(*rowid) : wxString(), std::move(before));
    RemoveRow(row);
    return true;
}

// Gives a cell as an SQL literal. An empty cell gives an empty text, while a cell with no value
// object gives the word NULL.
wxString kxDataGridTable::getCellValueForInsert(int row, int col)
{
    if (IsEmptyCell(row, col))
        return wxString();
    kxWValue scratch;
    const kxWValue* value = Cell(row, col, scratch);
    if (!value)
        return wxS("NULL");
    // The same literal an SQL export writes: it reads back as the value.
    ExportCell cell;
    cell.text = *value;
    cell.exact = value->exactMoment();
    // Tells an empty value, such as an empty LOB, from NULL: both have an empty text, so the text
    // alone would not show the difference.
    cell.emptyValue = value->kind() != WV_NULL && cell.text.empty();
    // The first col + 1 columns are enough, as the wanted one is then the last of them. Should the
    // list come back shorter, the value is written as text.
    const std::vector<ExportColumn> columns = ExportColumnsOf(m_columns, col + 1);
    if (col >= static_cast<int>(columns.size()))
        return exportText::InsertValue(cell, ExportColumn::Text, wxString());
    const ExportColumn& column = columns[col];
    // A column without a format of its own uses the connection's date text format.
    return exportText::InsertValue(cell, column.kind,
                                   column.format.empty() ? kxConnection::DateTextFormat()
                                                         : column.format);
}
