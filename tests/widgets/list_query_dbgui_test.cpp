// The sortable list filled from a query on the sandbox server: columns from
// the query's descriptions, kinds from the server's type names, rows in
// query order, stored widths taken back.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/frame.h>

#include <algorithm>
#include <memory>

#include "core/options.h"
#include "db/connection.h"
#include "db/query.h"
#include "sandbox/test_access.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "widgets/my_list_ctrl.h"

namespace {

class ListQuery : public testing::Test {
protected:
    // A failed ASSERT ends this method early, and the test body is skipped. TearDown still runs,
    // which is why it checks both the frame and the connection before using them.
    void SetUp() override
    {
        const wxString connect = wxString::FromUTF8(sandbox::test::ConnectString());
        ASSERT_FALSE(connect.empty()) << "the sandbox test instance is not running";
        c = std::make_unique<kxConnection>(connect, "SCOTT",
                                           wxString::FromUTF8(sandbox::test::ScottPassword()), 0,
                                           std::vector<wxString>(), 500);
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(600, 400));
        frame->Show();
        Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
    }
    // The order matters. Destroy only schedules the frame's deletion, so the pump lets it and its
    // lists go while the connection is open and the option still names the temporary directory.
    // After that the connection is closed and the shared state cleaned up.
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        vz::test::Pump(20);
        if (c)
            c->Disconnect();
        kxConnection::CleanUp();
        Options::AddOption("ConfigPath", "");
    }
    // The frame owns the list. The group and the name "Emp" together form the stored keys, such as
    // Emp.ENAME.Width under /Staff.
    MyListCtrl* NewList(bool save)
    {
        auto* list = new MyListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(500, 300),
                                    wxLC_REPORT, "Emp", save);
        list->m_iniGroup = "Staff";
        return list;
    }
    // GetColumn fills in just the parts named by the mask, so the mask has to be set before the
    // call.
    static wxString Caption(MyListCtrl* list, int col)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        list->GetColumn(col, item);
        return item.GetText();
    }

    vz::test::TempDir dir;
    std::unique_ptr<kxConnection> c;
    wxFrame* frame = nullptr;
};

// Ordering by number fixes the first row, which the row checks rely on.
const char* const kSql = "select empno, ename, hiredate from emp order by empno";

TEST_F(ListQuery, BuildsColumnsAndRowsFromTheQuery)
{
    MyListCtrl* list = NewList(false);
    kxQuery q(c.get(), kSql);
    list->SetQuery(q);

    ASSERT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(Caption(list, 0), "EMPNO");
    EXPECT_EQ(Caption(list, 1), "ENAME");
    EXPECT_EQ(Caption(list, 2), "HIREDATE");
    // These kinds choose how a column sorts; the number column is also aligned to the right.
    EXPECT_EQ(list->GetColumnType(0), "INT");
    EXPECT_EQ(list->GetColumnType(1), "STR");
    EXPECT_EQ(list->GetColumnType(2), "DATE");
    wxListItem format;
    format.SetMask(wxLIST_MASK_FORMAT);
    list->GetColumn(0, format);
    EXPECT_EQ(format.GetAlign(), wxLIST_FORMAT_RIGHT);
    // A column starts at its header's width and grows to show its values whole.
    int w = 0, h = 0;
    list->GetTextExtent("ENAME", &w, &h);
    EXPECT_GE(list->GetColumnWidth(1), w + 15);

    ASSERT_EQ(list->GetItemCount(), 14);
    int widest = 0;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        // Measures the name in each row. The column must end up strictly wider than the widest
        // one, so that no value is cut off.
        list->GetTextExtent(list->OnGetItemText(row, 1), &w, &h);
        widest = std::max(widest, w);
    }
    EXPECT_GT(list->GetColumnWidth(1), widest);
    EXPECT_EQ(list->OnGetItemText(0, 0), "7369");
    EXPECT_EQ(list->OnGetItemText(0, 1), "SMITH");
    EXPECT_FALSE(list->OnGetItemText(0, 2).empty());

    // Sorting the number column descending puts the highest number first.
    list->SortList(0, 1);
    EXPECT_EQ(list->OnGetItemText(0, 0), "7934");

    // A second fill into the same columns keeps them and replaces the rows.
    kxQuery again(c.get(), "select empno, ename, hiredate from emp where deptno = 10");
    list->SetQuery(again);
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetItemCount(), 3);
}

TEST_F(ListQuery, TakesStoredWidthsOnlyWhenKeepingItsLayout)
{
    {
        // The inner block matters: the config object writes its file when it is destroyed, and the
        // list must find the width there.
        wxFileConfig config(wxEmptyString, wxEmptyString, dir.file("WIDGET_GUI.INI"),
                            wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        config.SetPath("/Staff");
        config.Write("Emp.ENAME.Width", 250);
    }
    MyListCtrl* keeping = NewList(true);
    kxQuery q1(c.get(), kSql);
    keeping->SetQuery(q1);
    // The stored 250 wins over the width worked out from header and values.
    EXPECT_EQ(keeping->GetColumnWidth(1), 250);

    // It has the same name and group as the first list, so the save flag alone makes the
    // difference.
    MyListCtrl* plain = NewList(false);
    kxQuery q2(c.get(), kSql);
    plain->SetQuery(q2);
    EXPECT_NE(plain->GetColumnWidth(1), 250);

    // The keeping list writes its layout back when it goes.
    keeping->SetColumnWidth(0, 123);
    delete keeping;
    // Opened after the list is deleted, because a config object reads its file when it is created.
    wxFileConfig config(wxEmptyString, wxEmptyString, dir.file("WIDGET_GUI.INI"), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    config.SetPath("/Staff");
    EXPECT_EQ(config.ReadLong("Emp.EMPNO.Width", 0), 123);
    // Caption entries are written too, also for a column whose width the test did not set.
    EXPECT_EQ(config.Read("Emp.HIREDATE.Caption", ""), "HIREDATE");
}

TEST_F(ListQuery, QueryErrorReachesTheCaller)
{
    MyListCtrl* list = NewList(false);
    // The block covers both the constructor and SetQuery, so the test does not depend on which of
    // them reports the error.
    EXPECT_THROW(
        {
            kxQuery bad(c.get(), "select nothing from no_such_table");
            list->SetQuery(bad);
        },
        kxConnection::exception);
}

}  // namespace
