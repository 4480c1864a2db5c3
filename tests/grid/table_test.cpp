// Table model: default labels, string table shape operations with the
// messages its view receives, stored labels and cell access.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "grid/grid.h"

using namespace vzgrid;

namespace {

// Checks the table model's labels, shape changes and cell access, using a view that records each
// shape message as its id and two numbers. A shape operation is judged by three things together:
// its result, the table's size afterwards and the messages sent, so a refused operation must leave
// the size alone and send nothing. Stored labels are tested apart from default ones, since they
// move with their columns but not with their rows.
struct Msg {
    int id, a, b;
    bool operator==(const Msg& o) const { return id == o.id && a == o.a && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Msg& m)
{
    return os << "{" << m.id << "," << m.a << "," << m.b << "}";
}

// Stands where a grid would: records every shape message.
class RecordingView : public wxGridTableView {
public:
    explicit RecordingView(int cols) : m_cols(cols) {}
    bool ProcessTableMessage(wxGridTableMessage& msg) override
    {
        msgs.push_back({msg.GetId(), msg.GetCommandInt(), msg.GetCommandInt2()});
        return true;
    }
    int GetNumberRows() override { return 0; }
    // The table asks the view for this when it has no rows of its own to take a width from:
    // appending two rows to an empty table with a view of 3 columns gives a 2 by 3 table.
    int GetNumberCols() override { return m_cols; }
    std::vector<Msg> msgs;

private:
    int m_cols;
};

}  // namespace

TEST(GridTable, DefaultLabels)
{
    // Labels count in letters without a zero digit. One letter covers 0 to 25 and two letters the
    // next 676, up to 701, so 702 is the first with three.
    const struct {
        int col;
        const char* label;
    } cases[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"},
                 {701, "ZZ"}, {702, "AAA"}, {703, "AAB"}};
    wxGridStringTable table(1, 1);
    for (const auto& c : cases)
        EXPECT_EQ(table.GetColLabelValue(c.col), c.label) << c.col;
    EXPECT_EQ(table.GetRowLabelValue(0), "1");
    EXPECT_EQ(table.GetRowLabelValue(41), "42");
}

TEST(GridTable, ShapeOperationsAndMessages)
{
    // One operation on a fresh table, with the result, size and messages it must give.
    struct Case {
        const char* name;
        int rows, cols;
        int viewCols;  // -1: no view
        std::function<bool(wxGridStringTable&)> op;
        bool result;
        int rowsAfter, colsAfter;
        std::vector<Msg> msgs;
    };
    // Insert and delete messages carry the position and the count, append messages the count and
    // -1. Counts are those really applied: deleting 10 rows from row 3 of 5 is cut to 2 and
    // reported as 2. A table without rows reports 0 columns, which is why deleting every row ends
    // at 0 by 0.
    const std::vector<Case> cases = {
        {"append cols without rows or view", 0, 0, -1, [](auto& t) { return t.AppendCols(3); },
         true, 0, 0, {}},
        {"append rows takes the view's columns", 0, 0, 3, [](auto& t) { return t.AppendRows(2); },
         true, 2, 3, {{2003, 2, -1}}},
        {"insert at the end appends", 5, 2, 2, [](auto& t) { return t.InsertRows(5, 1); }, true,
         6, 2, {{2003, 1, -1}}},
        {"insert rows inside", 5, 2, 2, [](auto& t) { return t.InsertRows(1, 2); }, true, 7, 2,
         {{2002, 1, 2}}},
        {"delete rows past the end is cut", 5, 2, 2, [](auto& t) { return t.DeleteRows(3, 10); },
         true, 3, 2, {{2004, 3, 2}}},
        {"delete rows at the row count refuses", 5, 2, 2,
         [](auto& t) { return t.DeleteRows(5, 1); }, false, 5, 2, {}},
        {"delete every row", 5, 2, 2, [](auto& t) { return t.DeleteRows(0, 5); }, true, 0, 0,
         {{2004, 0, 5}}},
        {"insert cols inside", 2, 3, 3, [](auto& t) { return t.InsertCols(0, 1); }, true, 2, 4,
         {{2005, 0, 1}}},
        {"insert cols at the end appends", 2, 3, 3, [](auto& t) { return t.InsertCols(3, 2); },
         true, 2, 5, {{2006, 2, -1}}},
        {"append cols", 2, 3, 3, [](auto& t) { return t.AppendCols(2); }, true, 2, 5,
         {{2006, 2, -1}}},
        {"delete cols is cut", 2, 3, 3, [](auto& t) { return t.DeleteCols(1, 5); }, true, 2, 1,
         {{2007, 1, 2}}},
        {"delete cols past the end refuses", 2, 3, 3, [](auto& t) { return t.DeleteCols(3, 1); },
         false, 2, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxGridStringTable table(c.rows, c.cols);
        RecordingView view(c.viewCols);
        // Without a view the operation must still work; the unattached view then keeps an empty
        // list, as the case expects.
        if (c.viewCols >= 0)
            table.SetMessageView(&view);
        EXPECT_EQ(c.op(table), c.result);
        EXPECT_EQ(table.GetNumberRows(), c.rowsAfter);
        EXPECT_EQ(table.GetNumberCols(), c.colsAfter);
        EXPECT_EQ(view.msgs, c.msgs);
        // New cells must exist and be empty, also in rows and columns added inside the table.
        for (int r = 0; r < table.GetNumberRows(); ++r)
            for (int col = 0; col < table.GetNumberCols(); ++col)
                EXPECT_TRUE(table.IsEmptyCell(r, col));
    }
}

TEST(GridTable, BaseTableRefusesShapeChanges)
{
    // Overrides only sizes and cell access, so every shape call below reaches the base class.
    class Fixed : public wxGridTableBase {
    public:
        int GetNumberRows() override { return 3; }
        int GetNumberCols() override { return 2; }
        bool IsEmptyCell(int, int) override { return false; }
        wxString GetValue(int, int) override { return "x"; }
        void SetValue(int, int, const wxString&) override {}
    } table;
    RecordingView view(2);
    table.SetMessageView(&view);
    EXPECT_FALSE(table.InsertRows(0, 1));
    EXPECT_FALSE(table.AppendRows(1));
    EXPECT_FALSE(table.DeleteRows(0, 1));
    EXPECT_FALSE(table.InsertCols(0, 1));
    EXPECT_FALSE(table.AppendCols(1));
    EXPECT_FALSE(table.DeleteCols(0, 1));
    EXPECT_TRUE(view.msgs.empty());
    EXPECT_FALSE(table.isDirty());
    EXPECT_FALSE(table.isNew());
    // The default type is "string", and a value can be read or written only as that type, so
    // "long" is refused.
    EXPECT_EQ(table.GetTypeName(0, 0), "string");
    EXPECT_TRUE(table.CanGetValueAs(0, 0, "string"));
    EXPECT_FALSE(table.CanSetValueAs(0, 0, "long"));
    EXPECT_EQ(table.GetAttr(0, 0, wxGridCellAttr::Any), nullptr);
}

TEST(GridTable, StoredLabelsFollowColumnsButNotRows)
{
    wxGridStringTable table(2, 10);
    for (int c = 0; c < 10; ++c)
        table.SetColLabelValue(c, wxString::Format("c%d", c));
    // Columns 2 and 3 go with their labels, so "c4" moves to column 2. Eight labels are left for
    // columns 0 to 7, and column 8 falls back to its default, the ninth letter.
    table.DeleteCols(2, 2);
    for (int c = 2; c < 8; ++c)
        EXPECT_EQ(table.GetColLabelValue(c), wxString::Format("c%d", c + 2));
    EXPECT_EQ(table.GetColLabelValue(8), "I");

    // The new columns 1 and 2 have no stored label and show their defaults, while "c1" moves on to
    // column 3.
    table.InsertCols(1, 2);
    EXPECT_EQ(table.GetColLabelValue(0), "c0");
    EXPECT_EQ(table.GetColLabelValue(1), "B");
    EXPECT_EQ(table.GetColLabelValue(2), "C");
    EXPECT_EQ(table.GetColLabelValue(3), "c1");

    // Only three of eight columns have stored labels. Inserting at 5, beyond the stored ones, must
    // leave them in place and give the new column its default.
    wxGridStringTable shortLabels(2, 8);
    for (int c = 0; c < 3; ++c)
        shortLabels.SetColLabelValue(c, wxString::Format("s%d", c));
    shortLabels.InsertCols(5, 1);
    EXPECT_EQ(shortLabels.GetColLabelValue(2), "s2");
    EXPECT_EQ(shortLabels.GetColLabelValue(5), "F");
    EXPECT_EQ(shortLabels.GetNumberCols(), 9);

    wxGridStringTable rows(5, 1);
    // Storing a label for row 3 must not blank the rows before it: 0 to 2 keep their default
    // numbers, as do rows past the end of the table.
    rows.SetRowLabelValue(3, "fourth");
    EXPECT_EQ(rows.GetRowLabelValue(0), "1");
    EXPECT_EQ(rows.GetRowLabelValue(2), "3");
    EXPECT_EQ(rows.GetRowLabelValue(3), "fourth");
    EXPECT_EQ(rows.GetRowLabelValue(7), "8");
    rows.SetRowLabelValue(-1, "ignored");
    rows.DeleteRows(0, 2);
    EXPECT_EQ(rows.GetRowLabelValue(3), "fourth");  // labels stay with row numbers
}

TEST(GridTable, CellAccessOutsideTheTableIsEmpty)
{
    wxGridStringTable table(2, 2);
    table.SetValue(1, 1, "v");
    // Each edge is crossed once, and the last pair crosses two. Writes there are dropped and reads
    // give empty text.
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-1, -1}};
    for (const auto& rc : outside) {
        table.SetValue(rc[0], rc[1], "w");
        EXPECT_EQ(table.GetValue(rc[0], rc[1]), "");
        EXPECT_TRUE(table.IsEmptyCell(rc[0], rc[1]));
    }
    EXPECT_EQ(table.GetValue(1, 1), "v");
    // Clearing empties the values and keeps the 2 by 2 shape.
    table.Clear();
    EXPECT_TRUE(table.IsEmptyCell(1, 1));
    EXPECT_EQ(table.GetNumberRows(), 2);
    EXPECT_EQ(table.GetNumberCols(), 2);
}
