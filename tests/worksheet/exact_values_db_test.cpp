// Numbers and timestamps as the database holds them, through every road a
// result value takes: fetched into the grid's table, shown as text, exported,
// written back.
#include <gtest/gtest.h>

#include <memory>

#include "connection_sandbox.h"
#include "core/date_text.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "db/query.h"
#include "db/sql_parse.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/result_export.h"

namespace {

class NullView : public vzgrid::wxGridTableView {
public:
    bool ProcessTableMessage(vzgrid::wxGridTableMessage&) override { return true; }
    int GetNumberRows() override { return 0; }
    int GetNumberCols() override { return 0; }
};

class ErrorRecorder : public kxDbHost {
public:
    void AppendMessage(int kind, const wxString& text, const wxString&) override
    {
        if (kind == 0)
            last = text;
    }
    wxString last;
};

// One value per row: its SQL literal and the text the program shows for it.
struct NumberCase {
    int id;
    const char* literal;
    const char* text;
};

const NumberCase kNumbers[] = {
    {1, "98765432109876543210.123456", "98765432109876543210.123456"},
    {2, "12345678901234567890123", "12345678901234567890123"},
    {3, "-0.000000000123456789012345678901234567", "-0.000000000123456789012345678901234567"},
    {4, "1e-30", "0.000000000000000000000000000001"},
    {5, "1e125", "1E+125"},
    {6, "-98765432109876543210.5", "-98765432109876543210.5"},
    {7, "2.5", "2.5"},
};

// The timestamp columns: their fractional digits and the text of the value
// 1999-12-31 23:59:59.123456789 (the date in the default DD-MM-RR).
struct StampCase {
    const char* column;
    const char* text;
};

const StampCase kStamps[] = {
    {"TS0", "31-12-99 23:59:59"},
    {"TS3", "31-12-99 23:59:59.123"},
    {"TS6", "31-12-99 23:59:59.999999"},
};

class ExactValuesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("WS_EXACT", "pw");
        auto s = dbtest::Connect("WS_EXACT", "pw");
        kxQuery(s.get(), wxString("create table nums (id number(4), n number, d number(38,10), "
                                  "ts0 timestamp(0), ts3 timestamp(3), ts6 timestamp(6))"));
        for (const NumberCase& c : kNumbers)
            kxQuery(s.get(),
                    wxString::Format("insert into nums values (%d, %s, "
                                     "1234567890123456789012345678.0123456789, "
                                     "timestamp '1999-12-31 23:59:59', "
                                     "timestamp '1999-12-31 23:59:59.123', "
                                     "timestamp '1999-12-31 23:59:59.999999')",
                                     c.id, c.literal));
        s->commit();
    }

    void SetUp() override
    {
        session = dbtest::Connect("WS_EXACT", "pw");
        other = dbtest::Connect("WS_EXACT", "pw");
        SetDbHost(&errors);
    }
    void TearDown() override
    {
        SetDbHost(nullptr);
        session->rollback();
    }

    std::unique_ptr<kxDataGridTable> Open(const wxString& sql)
    {
        wxString editable;
        EXPECT_TRUE(kxSqlParse::Modify_SQL(sql, editable));
        auto* query = new kxQuery(session.get(), editable);
        query->m_editable = true;
        auto table = std::make_unique<kxDataGridTable>(query);
        table->SetEditable(true);
        table->SetMessageView(&view);
        table->initialFetch();
        table->setFetchAllRecords(true);
        table->fetchAll();
        return table;
    }
    int Col(kxDataGridTable& table, const wxString& name)
    {
        for (int c = 0; c < table.GetNumberCols(); ++c)
            if (table.GetColLabelValue(c) == name)
                return c;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    int Row(kxDataGridTable& table, int id)
    {
        for (int r = 0; r < table.GetNumberRows(); ++r)
            if (table.GetValue(r, 0) == wxString::Format("%d", id))
                return r;
        ADD_FAILURE() << "no row " << id;
        return 0;
    }
    // One value as another session sees it, as text the server makes.
    wxString Seen(const wxString& sql)
    {
        kxQuery q(other.get(), sql);
        return q.eof() ? wxString("<no row>") : wxString(q.readValue());
    }

    std::unique_ptr<kxConnection> session;
    std::unique_ptr<kxConnection> other;
    NullView view;
    ErrorRecorder errors;
};

TEST_F(ExactValuesTest, EveryDigitIsShownExportedAndWrittenBack)
{
    auto table = Open("select * from nums");
    ASSERT_EQ(table->GetNumberRows(), static_cast<int>(std::size(kNumbers)));
    const int n = Col(*table, "N");
    const int d = Col(*table, "D");

    wxString csv, sql;
    ExportSettings settings;
    settings.tableName = "NUMS";
    ExportTableToText(*table, ExportFormat::Csv, settings, csv);
    ExportTableToText(*table, ExportFormat::Sql, settings, sql);

    for (const NumberCase& c : kNumbers) {
        const int row = Row(*table, c.id);
        EXPECT_EQ(table->GetValue(row, n), c.text) << c.literal;
        EXPECT_EQ(table->getCellValue(row, n), c.text) << c.literal;
        EXPECT_TRUE(csv.Contains(wxString("\"") + c.text + "\"")) << c.literal;
        EXPECT_TRUE(sql.Contains(wxString("(") + wxString::Format("%d", c.id) + ", " + c.text + ", "))
            << c.literal;
        EXPECT_EQ(table->GetValue(row, d), "1234567890123456789012345678.0123456789");
        for (const StampCase& s : kStamps) {
            EXPECT_EQ(table->GetValue(row, Col(*table, s.column)), s.text) << s.column;
            EXPECT_TRUE(csv.Contains(wxString("\"") + s.text + "\"")) << s.column;
        }
    }
    // Arithmetic still has its double.
    EXPECT_DOUBLE_EQ(table->GetValueAsDouble(Row(*table, 1), n), 98765432109876543210.123456);
    // The script writes the century the display hides.
    EXPECT_TRUE(
        sql.Contains("TO_TIMESTAMP('1999-12-31 23:59:59.999999','YYYY-MM-DD HH24:MI:SS.FF6')"))
        << sql.Left(600);

    // Only the year changes: the fraction goes back whole.
    const int row = Row(*table, 1);
    const int ts6 = Col(*table, "TS6");
    table->SetValue(row, ts6, "31-12-98 23:59:59.999999");
    ASSERT_TRUE(table->Writeback()) << errors.last;
    // A typed number reaches the database digit for digit.
    table->SetValue(Row(*table, 2), n, "12345678901234567890123.000000000000001");
    ASSERT_TRUE(table->Writeback()) << errors.last;
    // A copied row writes every value back as it was read.
    ASSERT_TRUE(table->DuplicateRows(row, 1));
    table->SetValue(row, 0, "99");
    ASSERT_TRUE(table->Writeback()) << errors.last;
    session->commit();

    EXPECT_EQ(Seen("select to_char(ts6, 'YYYY-MM-DD HH24:MI:SS.FF6') from nums where id = 1"),
              "1998-12-31 23:59:59.999999");
    EXPECT_EQ(Seen("select to_char(n) from nums where id = 2"),
              "12345678901234567890123.000000000000001");
    EXPECT_EQ(Seen("select count(*) from nums a, nums b where a.id = 1 and b.id = 99 and "
                   "a.n = b.n and a.d = b.d and a.ts0 = b.ts0 and a.ts3 = b.ts3 and a.ts6 = b.ts6"),
              "1");
}

// A DATE typed over in the grid under the default formats (DD-MM-RR
// HH12:MI PM, which show neither the century nor the seconds): what the
// text does not carry stays as the value held it, a typed change applies.
struct TypedDateCase {
    int id;
    const char* stored;  // YYYY-MM-DD HH24:MI:SS
    const char* shown;
    const char* typed;
    const char* written;  // null: refused with a message, nothing written
};

const TypedDateCase kTypedDates[] = {
    {1, "2080-12-31 23:59:58", "31-12-80 11:59 PM", "30-12-80 11:59 PM", "2080-12-30 23:59:58"},
    {2, "1899-07-14 06:30:59", "14-07-99 06:30 AM", "15-07-99 06:30 AM", "1899-07-15 06:30:59"},
    // Another two-digit year is read as RR reads it; the seconds stay.
    {3, "2080-12-31 23:59:58", "31-12-80 11:59 PM", "31-12-81 11:59 PM", "1981-12-31 23:59:58"},
    // Typed seconds and a typed century count.
    {4, "2080-12-31 23:59:58", "31-12-80 11:59 PM", "31-12-80 23:15:07", "2080-12-31 23:15:07"},
    {5, "1899-07-14 06:30:59", "14-07-99 06:30 AM", "14-07-2099 06:31 AM", "2099-07-14 06:31:59"},
    // A midnight shows no time; the date alone keeps its century.
    {6, "2080-01-01 00:00:00", "01-01-80", "02-01-80", "2080-01-02 00:00:00"},
    // A time typed where none was shown.
    {7, "1899-07-14 00:00:00", "14-07-99", "14-07-99 10:00 PM", "1899-07-14 22:00:00"},
    // Month first is not this user's order.
    {8, "2080-12-31 23:59:58", "31-12-80 11:59 PM", "12/31/2080 23:59", nullptr},
};

// The same under a month-first and a year-first format: the date is read in
// that order only, the time in either style.
const TypedDateCase kMonthFirstDates[] = {
    {11, "2080-12-31 23:59:58", "12/31/2080 11:59 PM", "01/02/2080 11:59 PM", "2080-01-02 23:59:58"},
    {12, "2080-12-31 23:59:58", "12/31/2080 11:59 PM", "01/02/2080 23:59", "2080-01-02 23:59:58"},
    {13, "2080-12-31 23:59:58", "12/31/2080 11:59 PM", "01/02/2080 23:59:07", "2080-01-02 23:59:07"},
    {14, "2080-12-31 23:59:58", "12/31/2080 11:59 PM", "13/02/2080 23:59", nullptr},
};
const TypedDateCase kShortMonthFirstDates[] = {
    {21, "2080-12-31 23:59:58", "12-31-80 23:59", "01-02-80 11:59 PM", "2080-01-02 23:59:58"},
    {22, "2080-12-31 23:59:58", "12-31-80 23:59", "01-02-80 23:59", "2080-01-02 23:59:58"},
    {23, "2080-12-31 23:59:58", "12-31-80 23:59", "31-12-80 11:59 PM", nullptr},
};
const TypedDateCase kYearFirstDates[] = {
    {31, "2080-12-31 23:59:58", "2080/12/31 23:59:58", "2080/01/02 11:59 PM", "2080-01-02 23:59:58"},
    {32, "2080-12-31 23:59:58", "2080/12/31 23:59:58", "01/02/2080 23:59", nullptr},
    {33, "2080-12-31 23:59:58", "2080/12/31 23:59:58", "02-01-2080 23:59", nullptr},
};

TEST_F(ExactValuesTest, ATypedDateKeepsTheCenturyAndSecondsItsTextDoesNotCarry)
{
    const struct {
        DateTextFormat format;
        std::vector<TypedDateCase> cases;
    } runs[] = {
        {DateTextFormat(), {std::begin(kTypedDates), std::end(kTypedDates)}},
        {{"%m/%d/%Y", "%I:%M %p", TimeInDate::WhenPresent},
         {std::begin(kMonthFirstDates), std::end(kMonthFirstDates)}},
        {{"%m-%d-%y", "%H:%M", TimeInDate::WhenPresent},
         {std::begin(kShortMonthFirstDates), std::end(kShortMonthFirstDates)}},
        {{"%Y/%m/%d", "%H:%M:%S", TimeInDate::WhenPresent},
         {std::begin(kYearFirstDates), std::end(kYearFirstDates)}},
    };
    struct FormatGuard {
        DateTextFormat saved = DisplayDateTextFormat();
        ~FormatGuard() { SetDisplayDateTextFormat(saved); }
    } guard;
    kxQuery(session.get(), wxString("create table dates (id number(4), d date, ts timestamp(6))"));
    for (const auto& run : runs)
        for (const TypedDateCase& c : run.cases)
            kxQuery(session.get(),
                    wxString::Format("insert into dates values (%d, to_date('%s', 'YYYY-MM-DD "
                                     "HH24:MI:SS'), timestamp '2077-05-06 07:08:09.123456')",
                                     c.id, c.stored));
    session->commit();
    for (const auto& run : runs) {
        SetDisplayDateTextFormat(run.format);
        session->ChangeNlsDateFormat();
        auto table = Open("select * from dates");
        const int d = Col(*table, "D");
        for (const TypedDateCase& c : run.cases) {
            const int row = Row(*table, c.id);
            EXPECT_EQ(table->GetValue(row, d), c.shown) << c.id;
            table->SetValue(row, d, c.typed);
            if (c.written) {
                ASSERT_TRUE(table->Writeback()) << c.id << ": " << errors.last;
                continue;
            }
            errors.last.clear();
            EXPECT_FALSE(table->Writeback()) << c.id << " " << c.typed;
            EXPECT_TRUE(errors.last.Contains(kxConnection::DateTextFormat())) << c.id << ": " << errors.last;
            table->RevertRowModify();
        }
        if (run.cases.front().id == 1) {
            // A TIMESTAMP's date typed as shown keeps its century too.
            const int ts = Col(*table, "TS");
            EXPECT_EQ(table->GetValue(Row(*table, 1), ts), "06-05-77 07:08:09.123456");
            table->SetValue(Row(*table, 1), ts, "07-05-77 07:08:09.123456");
            ASSERT_TRUE(table->Writeback()) << errors.last;
        }
        session->commit();
    }
    for (const auto& run : runs)
        for (const TypedDateCase& c : run.cases)
            EXPECT_EQ(Seen(wxString::Format(
                          "select to_char(d, 'YYYY-MM-DD HH24:MI:SS') from dates where id = %d", c.id)),
                      c.written ? c.written : c.stored)
                << c.typed;
    EXPECT_EQ(Seen("select to_char(ts, 'YYYY-MM-DD HH24:MI:SS.FF6') from dates where id = 1"),
              "2077-05-07 07:08:09.123456");
}

}  // namespace
