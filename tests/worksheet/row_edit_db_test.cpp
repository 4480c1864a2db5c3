// Rows of an editable result written back by ROWID: the exact statements
// the table sends (read from the client layer's statement log), on which
// session, and what another session sees.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "db/query.h"
#include "db/sql_parse.h"
#include "ocilib/statement_log.h"
#include "worksheet/data_grid_table.h"

namespace {

// Lets the table run without a grid on screen: it accepts the messages the table sends to its view
// and reports no rows or columns of its own.
class NullView : public vzgrid::wxGridTableView {
public:
    bool ProcessTableMessage(vzgrid::wxGridTableMessage&) override { return true; }
    int GetNumberRows() override { return 0; }
    int GetNumberCols() override { return 0; }
};

// The Output pane: the error lines the table writes.
class OutputRecorder : public kxDbHost {
public:
    // Kind 0 is what the tests treat as an error. Lines of other kinds are dropped, so an empty
    // errors list means no error was reported, not that nothing was written.
    void AppendMessage(int kind, const wxString& text, const wxString&) override
    {
        if (kind == 0)
            errors.push_back(text);
    }
    // Gives an empty string when there is no error, so a Contains check fails normally instead of
    // reading the back of an empty vector.
    wxString Last() const { return errors.empty() ? wxString() : errors.back(); }
    std::vector<wxString> errors;
};

// One statement as it went to the server, with its bind values in the order the log gives them.
struct Sent {
    wxString sql;
    std::vector<wxString> values;  // "NULL" for a null value
};

// Two sessions of one user: session owns the table under test and its statements are recorded,
// other locks or deletes rows and looks at what was committed. The tables are built once for the
// suite and tests commit to them, so changes stay for the tests that follow. This is why the tests
// on emp each work on an employee number of their own.
class RowEditTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("WS_EDIT", "pw");
        auto s = dbtest::Connect("WS_EDIT", "pw");
        // emp gets the numbers 7370 to 7383 with salaries 1001 to 1014, both counted from level:
        // 7373 is level 4 and earns 1004. The expected salaries further down come from this rule.
        // In odd, the doubled quote inside a quoted name stands for one, so the column is called
        // Q"uote.
        for (const char* sql :
             {"create table emp (empno number(4) primary key, ename varchar2(10), "
              "job varchar2(9), mgr number(4), hiredate date, sal number(7,2), "
              "comm number(7,2), deptno number(2))",
              "insert into emp select 7369 + level, 'E' || level, 'CLERK', null, null, "
              "1000 + level, null, 10 from dual connect by level <= 14",
              "create table wide (id number(15), big number(30), note varchar2(20))",
              "insert into wide values (1, 123456789012345678901234567890, 'x')",
              "create table odd (id number(4), \"low col\" varchar2(10), "
              "\"Q\"\"uote\" varchar2(10))",
              "insert into odd values (1, 'a', 'b')",
              "create table stored (id number(4) primary key, amount number(12,2), "
              "code char(5), name varchar2(10), made date default "
              "to_date('2001-02-03 04:05:06', 'yyyy-mm-dd hh24:mi:ss'), "
              "note varchar2(10) default 'given')",
              "create or replace trigger stored_upper before insert or update on stored "
              "for each row begin :new.name := upper(:new.name); end;",
              "insert into stored (id, amount, code, name) values (1, 1, 'a', 'x')", "commit"})
            try {
                // A failing statement is reported with its text and the loop goes on, so one run
                // shows every statement that fails.
                kxQuery(s.get(), wxString(sql));
            } catch (const kxConnection::exception& e) {
                ADD_FAILURE() << sql << ": " << e.utf8_str().data();
            }
    }

    void SetUp() override
    {
        session = dbtest::Connect("WS_EDIT", "pw");
        other = dbtest::Connect("WS_EDIT", "pw");
        SetDbHost(&output);
        // The handle picks out the statements of the session under test. What other sends,
        // including the queries of Seen, stays out of the recorded list and does not disturb the
        // counts.
        const OCI_Connection* mine = session->GetHandle();
        ocilib::SetStatementListener([this, mine](const ocilib::SentStatement& s) {
            if (s.connection != mine)
                return;
            Sent sent{wxString(s.sql), {}};
            // A null bind is stored as the word NULL so that it can be compared as text with the
            // expected values.
            for (const auto& v : s.values)
                sent.values.push_back(v.null ? wxString("NULL") : wxString::FromUTF8(v.text));
            std::lock_guard<std::mutex> lock(mutex);
            sent_.push_back(sent);
        });
    }
    void TearDown() override
    {
        // The listener holds this and the host is a member, so both are unhooked before the
        // fixture goes away. The rollback then gives back row locks and drops what a test did not
        // commit, so the next test can lock the same rows.
        ocilib::SetStatementListener(nullptr);
        SetDbHost(nullptr);
        session->rollback();
    }

    // The result of `sql` made editable the way the worksheet makes it.
    std::unique_ptr<kxDataGridTable> Open(const wxString& sql)
    {
        // The rewritten statement also fetches the ROWID, which the table keeps behind the visible
        // columns. Updates and deletes find their row by it.
        wxString editable;
        EXPECT_TRUE(kxSqlParse::Modify_SQL(sql, editable));
        auto* query = new kxQuery(session.get(), editable);
        query->m_editable = true;
        auto table = std::make_unique<kxDataGridTable>(query);
        // Editing and the view are set before the first fetch, and then every row is fetched,
        // because RowOf can find only rows that the table already holds.
        table->SetEditable(true);
        table->SetMessageView(&view);
        table->initialFetch();
        table->setFetchAllRecords(true);
        table->fetchAll();
        // Drops the statements of the query itself, so a test counts just what its own edits send.
        // A second Open in the middle of a test empties the list as well.
        Clear();
        return table;
    }

    // Returns a copy made under the lock. It does not grow afterwards, so a test has to call this
    // again after the next step.
    std::vector<Sent> Statements()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sent_;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        sent_.clear();
    }
    // One value as another session sees it.
    wxString Seen(const wxString& sql)
    {
        kxQuery q(other.get(), sql);
        if (q.eof())
            return "<no row>";
        const kxWValue v = q.readValue();
        // A null that still counts as a string comes back as its text. Other nulls become the word
        // NULL.
        return v.isNull() && !v.isString() ? wxString("NULL") : wxString(v);
    }
    // Rows come in no set order (an ORDER BY would make the result read-only).
    int RowOf(kxDataGridTable& table, int empno)
    {
        // Compares the text of column 0, so EMPNO has to come first in the query. A missing row is
        // recorded as a failure and 0 is returned, which lets the test run on to its other checks.
        for (int r = 0; r < table.GetNumberRows(); ++r)
            if (table.GetValue(r, 0) == wxString::Format("%d", empno))
                return r;
        ADD_FAILURE() << "no row " << empno;
        return 0;
    }
    int Col(kxDataGridTable& table, const wxString& name)
    {
        for (int c = 0; c < table.GetNumberCols(); ++c)
            if (table.GetColLabelValue(c) == name)
                return c;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }

    std::unique_ptr<kxConnection> session;
    std::unique_ptr<kxConnection> other;
    OutputRecorder output;
    NullView view;
    std::mutex mutex;
    std::vector<Sent> sent_;
};

TEST_F(RowEditTest, ChangedCellsOfOneRowGoOutAsOneUpdateByRowidAndCountAfterCommit)
{
    auto table = Open("select * from emp");
    ASSERT_EQ(table->GetNumberRows(), 14);
    ASSERT_EQ(table->GetNumberCols(), 8);  // ROWID hidden
    const int sal = Col(*table, "SAL");
    const int comm = Col(*table, "COMM");
    const int row = RowOf(*table, 7370);
    // The visible columns are 0 to 7, and index 8, one past them, reads the hidden ROWID.
    const wxString rowid = table->GetValue(row, 8);
    ASSERT_FALSE(rowid.empty());

    table->SetValueAsDouble(row, sal, 2500.5);
    EXPECT_TRUE(table->lastChangeTaken());
    EXPECT_TRUE(table->isDirty());
    table->SetValue(row, comm, "300");
    auto sent = Statements();
    ASSERT_EQ(sent.size(), 2u);  // the row is locked again for every change
    // With nowait the lock either succeeds or fails at once, so an edit does not hang while
    // another session holds the row.
    EXPECT_EQ(sent[0].sql, "SELECT * FROM EMP WHERE ROWID = :ID for update nowait");
    EXPECT_EQ(sent[0].values, std::vector<wxString>{rowid});

    Clear();
    ASSERT_TRUE(table->Writeback());
    EXPECT_FALSE(table->isDirty());
    sent = Statements();
    // The locked row is compared with what was shown, written, then read
    // again by its ROWID.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].sql, "SELECT * FROM EMP WHERE ROWID = :ID");
    EXPECT_EQ(sent[0].values, std::vector<wxString>{rowid});
    // Both changed cells go out in one statement, in column order, and untouched columns are left
    // out. The ROWID is the last bind value.
    EXPECT_EQ(sent[1].sql, "UPDATE EMP SET SAL = :SAL,COMM = :COMM WHERE ROWID = :DEV_ROWID");
    EXPECT_EQ(sent[1].values, (std::vector<wxString>{"2500.5", "300", rowid}));
    EXPECT_EQ(sent[2].sql, "SELECT * FROM EMP WHERE ROWID = :ID");
    EXPECT_EQ(sent[2].values, std::vector<wxString>{rowid});

    // Writeback alone does not commit: the other session still reads 1000 + 1 until the commit
    // below.
    EXPECT_EQ(Seen("select sal from emp where empno = 7370"), "1001");
    session->commit();
    EXPECT_EQ(Seen("select sal from emp where empno = 7370"), "2500.5");
    EXPECT_EQ(Seen("select comm from emp where empno = 7370"), "300");
    EXPECT_TRUE(output.errors.empty()) << output.Last();
}

TEST_F(RowEditTest, ARowLockedByAnotherSessionRefusesTheChangeWithOra00054)
{
    auto table = Open("select * from emp");
    const int sal = Col(*table, "SAL");
    // Setting sal to itself changes no value but locks the row, and the lock lasts until other
    // rolls back at the end of the test.
    kxQuery(other.get(), wxString("update emp set sal = sal where empno = 7371"));
    const int row = RowOf(*table, 7371);
    const wxString before = table->GetValue(row, sal);

    table->SetValueAsDouble(row, sal, 1.5);
    EXPECT_FALSE(table->lastChangeTaken());
    EXPECT_FALSE(table->isDirty());
    EXPECT_EQ(table->GetValue(row, sal), before);
    EXPECT_TRUE(output.Last().Contains("ERROR : ORA-00054")) << output.Last();
    // The refused edit left nothing pending, so Writeback succeeds without sending anything. The
    // single statement in the list is the failed lock.
    EXPECT_TRUE(table->Writeback());
    ASSERT_EQ(Statements().size(), 1u);  // the lock only: nothing written
    other->rollback();
}

TEST_F(RowEditTest, ARowDeletedByAnotherSessionIsRefusedAndKeepsTheEditedValues)
{
    auto table = Open("select * from emp");
    const int sal = Col(*table, "SAL");
    // The delete has to be committed. Left open, it would hold the row's lock and the edit would
    // fail with ORA-00054 instead of finding no row.
    kxQuery(other.get(), wxString("delete from emp where empno = 7372"));
    other->commit();

    const int row = RowOf(*table, 7372);
    // Locking a row that is gone raises no error, the query just returns nothing. The table
    // therefore takes the change with a warning, and the refusal comes with Writeback.
    table->SetValueAsDouble(row, sal, 4321);
    EXPECT_TRUE(table->lastChangeTaken());
    EXPECT_TRUE(output.Last().Contains("no longer in the database")) << output.Last();
    // Emptied so that the next message checked can only come from Writeback.
    output.errors.clear();

    EXPECT_FALSE(table->Writeback());
    EXPECT_TRUE(output.Last().Contains("nothing is saved")) << output.Last();
    EXPECT_TRUE(table->isDirty());
    EXPECT_EQ(table->EditRow(), row);
    EXPECT_EQ(table->GetValue(row, sal), "4321");

    // Deleting it fails the same way; Undo brings the old value back.
    EXPECT_FALSE(table->DeleteRows(row, 1));
    EXPECT_EQ(table->GetNumberRows(), 14);
    table->RevertRowModify();
    EXPECT_FALSE(table->isDirty());
    // The value from the original fetch, 1000 + 3 for employee 7372.
    EXPECT_EQ(table->GetValue(row, sal), "1003");
}

TEST_F(RowEditTest, WideIntegersRoundTripAndEmptyCellsStoreNull)
{
    auto table = Open("select * from wide");
    ASSERT_EQ(table->GetNumberRows(), 1);
    // The first number needs more than 32 bits. The second has 30 digits, more than a double can
    // hold, and differs from the stored one in the last digit alone, so any rounding on the way
    // would show.
    table->SetValueAsLong(0, 0, 12345678901234L);
    table->SetValue(0, 1, "123456789012345678901234567891");
    table->SetValue(0, 2, "");
    ASSERT_TRUE(table->Writeback());
    const auto sent = Statements();
    ASSERT_GE(sent.size(), 2u);
    // The UPDATE is the last statement but one, because reading the row again comes after it.
    // Counting from the end leaves the number of lock statements before it open.
    const Sent& update = sent[sent.size() - 2];
    EXPECT_EQ(update.sql,
              "UPDATE WIDE SET ID = :ID,BIG = :BIG,NOTE = :NOTE WHERE ROWID = :DEV_ROWID");
    EXPECT_EQ(update.values[0], "12345678901234");
    EXPECT_EQ(update.values[1], "123456789012345678901234567891");
    EXPECT_EQ(update.values[2], "NULL");
    session->commit();
    EXPECT_EQ(Seen("select id from wide"), "12345678901234");
    EXPECT_EQ(Seen("select big from wide"), "123456789012345678901234567891");
    EXPECT_EQ(Seen("select count(*) from wide where note is null"), "1");

    // A new table reads the row from the start, which checks that wide numbers and the null
    // survive fetching as well as writing.
    auto again = Open("select * from wide");
    EXPECT_EQ(again->GetValue(0, 0), "12345678901234");
    EXPECT_EQ(again->GetValueAsLong(0, 0), 12345678901234L);
    EXPECT_TRUE(again->IsNullValue(0, 2));
}

TEST_F(RowEditTest, QuotedAndLowerCaseNamesAreWrittenQuoted)
{
    auto table = Open("select * from odd");
    ASSERT_EQ(table->GetNumberRows(), 1);
    ASSERT_EQ(table->GetColLabelValue(1), "low col");
    table->SetValue(0, 1, "changed");
    // The apostrophe needs no doubling, as the text travels as a bind value and not inside the
    // statement.
    table->SetValue(0, 2, "it's");
    ASSERT_TRUE(table->Writeback()) << output.Last();
    const auto sent = Statements();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().sql, "SELECT * FROM ODD WHERE ROWID = :ID for update nowait");
    ASSERT_GE(sent.size(), 2u);
    // Names that need quotes cannot serve as bind names as they are, so the binds are named by
    // column position counted from 1: "low col" is the second column and gets :C2.
    EXPECT_EQ(sent[sent.size() - 2].sql,
              "UPDATE ODD SET \"low col\" = :C2,\"Q\"\"uote\" = :C3 WHERE ROWID = :DEV_ROWID");
    session->commit();
    EXPECT_EQ(Seen("select \"low col\" from odd"), "changed");
    EXPECT_EQ(Seen("select \"Q\"\"uote\" from odd"), "it's");
}

TEST_F(RowEditTest, InsertedRowsGetTheirRowidAndDeletesGoByIt)
{
    auto table = Open("select * from emp");
    const int empno = Col(*table, "EMPNO");
    const int ename = Col(*table, "ENAME");
    const int rows = table->GetNumberRows();

    // An untouched new row just goes away again.
    ASSERT_TRUE(table->InsertRows(0, 1));
    EXPECT_TRUE(table->isNew());
    EXPECT_TRUE(table->Writeback());
    EXPECT_EQ(table->GetNumberRows(), rows);
    EXPECT_TRUE(Statements().empty());

    ASSERT_TRUE(table->InsertRows(0, 1));
    table->SetValueAsLong(0, empno, 9001);
    table->SetValue(0, ename, "NEW");
    ASSERT_TRUE(table->Writeback()) << output.Last();
    auto sent = Statements();
    // No lock or comparison goes first, as the row is not in the database yet: just the INSERT and
    // the read of the new row.
    ASSERT_EQ(sent.size(), 2u);
    // Only the cells that were set are listed, which leaves the other columns to the database and
    // its defaults. The ROWID comes back with the INSERT, so later changes can address the row
    // without a new query.
    EXPECT_EQ(sent[0].sql, "INSERT INTO EMP(EMPNO,ENAME) VALUES (:EMPNO,:ENAME) RETURNING ROWID "
                           "INTO :DEVL_ID");
    const wxString rowid = table->GetValue(0, 8);
    EXPECT_FALSE(rowid.empty());
    EXPECT_FALSE(table->isNew());
    EXPECT_EQ(sent[1].values, std::vector<wxString>{rowid});

    Clear();
    table->SetValue(0, ename, "NEWER");
    ASSERT_TRUE(table->Writeback());
    sent = Statements();
    // The row now behaves like a fetched one: lock, comparison, UPDATE and reading again, which
    // puts the UPDATE at index 2.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].values.back(), rowid);
    session->commit();
    EXPECT_EQ(Seen("select ename from emp where empno = 9001"), "NEWER");

    Clear();
    ASSERT_TRUE(table->DeleteRows(0, 1));
    sent = Statements();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].sql, "DELETE EMP WHERE ROWID = :ID");
    EXPECT_EQ(sent[1].values, std::vector<wxString>{rowid});
    EXPECT_EQ(table->GetNumberRows(), rows);
    session->commit();
    EXPECT_EQ(Seen("select count(*) from emp where empno = 9001"), "0");

    // A failed INSERT keeps the new row and its values.
    ASSERT_TRUE(table->InsertRows(0, 1));
    table->SetValue(0, ename, "NOKEY");
    EXPECT_FALSE(table->Writeback());
    EXPECT_TRUE(output.Last().Contains("ORA-01400")) << output.Last();
    EXPECT_TRUE(table->isNew());
    EXPECT_EQ(table->GetValue(0, ename), "NOKEY");
    // Undoing a row that was never stored removes it, so the count is back to its starting value.
    table->RevertRowModify();
    EXPECT_EQ(table->GetNumberRows(), rows);
}

TEST_F(RowEditTest, ADuplicatedRowIsInsertedWithEveryColumn)
{
    auto table = Open("select * from emp");
    const int empno = Col(*table, "EMPNO");
    const int row = RowOf(*table, 7373);
    const int rows = table->GetNumberRows();
    ASSERT_TRUE(table->DuplicateRows(row, 1));
    EXPECT_TRUE(table->isNew());
    // A copy counts as changed from the start, while an untouched blank row is simply dropped by
    // Writeback.
    EXPECT_TRUE(table->isDirty());
    EXPECT_EQ(table->GetNumberRows(), rows + 1);
    EXPECT_EQ(table->GetValue(row, empno), "7373");
    // The copy sits at the index of its source, so row now means the new row. It needs another
    // number, since 7373 is taken in the primary key.
    table->SetValueAsLong(row, empno, 9100);
    ASSERT_TRUE(table->Writeback()) << output.Last();
    const auto sent = Statements();
    ASSERT_FALSE(sent.empty());
    ASSERT_GE(sent.size(), 2u);
    // The list names all eight columns, including MGR, HIREDATE and COMM, which are null in the
    // copied row.
    EXPECT_TRUE(sent[sent.size() - 2].sql.StartsWith(
        "INSERT INTO EMP(EMPNO,ENAME,JOB,MGR,HIREDATE,SAL,COMM,DEPTNO) VALUES "))
        << sent[sent.size() - 2].sql;
    session->commit();
    EXPECT_EQ(Seen("select sal from emp where empno = 9100"), "1004");
}

TEST_F(RowEditTest, AWrittenRowShowsWhatTheDatabaseStoredNotWhatWasTyped)
{
    auto table = Open("select * from stored");
    ASSERT_EQ(table->GetNumberRows(), 1);
    const int amount = Col(*table, "AMOUNT");
    const int code = Col(*table, "CODE");
    const int name = Col(*table, "NAME");
    const int made = Col(*table, "MADE");
    const int note = Col(*table, "NOTE");
    // The cases run in order on one table and build on each other. AMOUNT keeps two decimals, so
    // 12345.678 is stored as 12345.68 and 1.005 as 1.01, and CODE is five characters wide, so "ab"
    // gains three blanks. Where shown is empty, the comparison with a new query is the check.
    const struct {
        const char* what;
        bool insert;
        std::vector<std::pair<int, const char*>> typed;  // column, text
        std::vector<std::pair<int, const char*>> shown;  // column, text after the write
    } cases[] = {
        {"a NUMBER's scale", false, {{amount, "12345.678"}}, {{amount, "12345.68"}}},
        {"half a cent rounds up", false, {{amount, "0.005"}}, {}},
        {"CHAR padding", false, {{code, "ab"}}, {{code, "ab   "}}},
        {"a trigger's value", false, {{name, "lower"}}, {{name, "LOWER"}}},
        {"an insert: defaults, the trigger, the scale", true,
         {{0, "2"}, {amount, "1.005"}, {name, "new"}},
         {{name, "NEW"}, {note, "given"}, {amount, "1.01"}}},
    };
    for (const auto& c : cases) {
        const int row = 0;
        // The inserted row takes index 0 and pushes the older one down, so row means the row under
        // test in both kinds of case.
        if (c.insert) {
            ASSERT_TRUE(table->InsertRows(row, 1)) << c.what;
        }
        for (const auto& [col, text] : c.typed)
            table->SetValue(row, col, text);
        ASSERT_TRUE(table->Writeback()) << c.what << ": " << output.Last();
        for (const auto& [col, text] : c.shown)
            EXPECT_EQ(table->GetValue(row, col), text) << c.what;
        // Every cell as a new query of the row shows it, a DATE to the second.
        auto fresh = Open("select * from stored where rowid = '" + table->RowIdOf(row) + "'");
        ASSERT_EQ(fresh->GetNumberRows(), 1) << c.what;
        for (int col = 0; col < table->GetNumberCols(); ++col) {
            EXPECT_EQ(table->GetValue(row, col), fresh->GetValue(0, col))
                << c.what << ", " << table->GetColLabelValue(col);
            EXPECT_EQ(table->getCellExactMoment(row, col), fresh->getCellExactMoment(0, col))
                << c.what << ", " << table->GetColLabelValue(col);
        }
        // MADE was not typed, so its time of day can only come from the column's default, read
        // back after the INSERT.
        if (c.insert)
            EXPECT_TRUE(table->getCellExactMoment(row, made).Contains("04:05:06"))
                << table->getCellExactMoment(row, made);
    }
    EXPECT_TRUE(output.errors.empty()) << output.Last();
}

}  // namespace
