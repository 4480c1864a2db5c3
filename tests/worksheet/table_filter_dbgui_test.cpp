/*
 * The table filter dialog is run here against a live Oracle database. The steps of a test are
 * queued with CallAfter, run inside the dialog's modal loop, fill its boxes and press its buttons
 * through synthetic events. The resulting condition is then compared as text, looked up in
 * TABLEFILTER.INI, read again through ReadInit and in some tests run in a query. The fixture works
 * on SCOTT.EMP, while the two tests at the end recreate a user of their own and build the tables
 * they need. Sessions are disconnected before their frame is destroyed.
 */
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "connection_sandbox.h"
#include "db/query.h"
#include "sheet_frame.h"
#include "support/captured_log.h"
#include "support/modal_answers.h"
#include "widgets/auto_combo_box.h"
#include "worksheet/table_filter.h"
#include "worksheet/table_filter_dialog.h"

namespace {

class TableFilterDialogTest : public testing::Test {
protected:
    void SetUp() override { frame = std::make_unique<wstest::SheetFrame>(config, dbtest::ConnectScott().release()); }
    // Googletest calls this even after a fatal failure in SetUp, so both the frame and its
    // connection are checked first. The session is closed while the frame that gives access to it
    // still exists.
    void TearDown() override
    {
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }

    // Shows the dialog modally on EMP and runs `steps` inside its loop.
    int Show(const std::function<void(kxTableFilterDlg&)>& steps, wxString* condition = nullptr)
    {
        // Declared before the dialog, which gets a pointer to it, so the query is destroyed after
        // the dialog.
        kxQuery query(Session(), wxString("select * from emp"));
        kxTableFilterDlg dialog("SCOTT", "EMP", &query, frame->frame);
        // Queued now and run once ShowModal has started its loop. The steps must bring the dialog
        // to an end, by an accepted OK or by EndModal, or ShowModal does not return. Capturing by
        // reference works because this function waits in ShowModal meanwhile.
        dialog.CallAfter([&] { steps(dialog); });
        const int result = dialog.ShowModal();
        if (condition)
            *condition = dialog.GetCondition();
        return result;
    }

    kxConnection* Session() const { return frame->tab->GetConnection(); }
    // The event is processed directly and not queued, so the effect of the button can be checked
    // on the next line.
    static void Press(kxTableFilterDlg& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(click);
    }
    // In a list that allows several selections, SetStringSelection adds to the selection. Without
    // clearing it first, a column picked earlier would be sorted along with the new one.
    static void Select(wxListBox* list, const wxString& item)
    {
        list->DeselectAll();
        list->SetStringSelection(item);
    }

    // count(*) gives one row even for an empty table, so the result of eof() is not needed. The
    // call still comes before readValue, as in the other queries here.
    long EmpRows()
    {
        kxQuery count(Session(), wxString("select count(*) from emp"));
        count.eof();
        return count.readValue().toLong();
    }

    // Declared before the frame, so the directory is destroyed after the frame that works in it.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(TableFilterDialogTest, OkSavesWhereAndSortUnderTheTableAndReopeningShowsThem)
{
    vz::test::ModalAnswers answers;
    wxString condition;
    const int result = Show(
        [](kxTableFilterDlg& d) {
            Select(d.columnList(), "ENAME");
            Press(d, kxTableFilterDlg::ID_ASC);
            // Set after ENAME has become a sort item, so it affects just the next one: ENAME keeps
            // NULLS LAST and SAL gets NULLS FIRST.
            d.nullsBox()->SetSelection(0);
            Select(d.columnList(), "SAL");
            Press(d, kxTableFilterDlg::ID_DESC);
            d.columnBox()->SetValue("deptno");
            d.operatorBox()->SetStringSelection(">=");
            d.value1Box()->SetValue("20");
            Press(d, kxTableFilterDlg::ID_ADD);
            d.columnBox()->SetValue("ename");
            d.operatorBox()->SetStringSelection("LIKE");
            d.value1Box()->SetValue("S%");
            Press(d, kxTableFilterDlg::ID_OR);
            // The button writes the quoted literal back into the value box, so S% now reads 'S%'.
            EXPECT_EQ(d.value1Box()->GetValue(), "'S%'");
            Press(d, wxID_OK);
        },
        &condition);
    ASSERT_EQ(result, wxID_OK);
    EXPECT_TRUE(answers.messages.empty());
    // deptno is numeric and 20 stays bare, while the text value is quoted. The line break between
    // the two conditions is kept, but the one after the last is cut before ORDER BY.
    EXPECT_EQ(condition,
              " WHERE deptno >= 20\n OR ename LIKE 'S%' ORDER BY ENAME ASC NULLS LAST,SAL DESC NULLS FIRST");
    const std::string ini = vz::test::ReadFile(config.file("TABLEFILTER.INI"));
    EXPECT_NE(ini.find("[SCOTT.EMP]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("SORT=ENAME ASC NULLS LAST,SAL DESC NULLS FIRST"), std::string::npos) << ini;
    EXPECT_EQ(kxTableFilterDlg::ReadInit("SCOTT", "EMP", Session()), condition);

    // On reopening, the columns already used for sorting are missing from the column list, so they
    // cannot be picked twice. Clearing the sort must put them back.
    Show([](kxTableFilterDlg& d) {
        EXPECT_EQ(d.sortList()->GetCount(), 2u);
        EXPECT_EQ(d.columnList()->FindString("ENAME"), wxNOT_FOUND);
        EXPECT_EQ(d.columnList()->FindString("SAL"), wxNOT_FOUND);
        EXPECT_NE(d.columnList()->FindString("EMPNO"), wxNOT_FOUND);
        EXPECT_EQ(d.conditionBox()->GetValue(), "deptno >= 20\n OR ename LIKE 'S%'");
        Press(d, kxTableFilterDlg::ID_CLEAR_SORT);
        EXPECT_EQ(d.sortList()->GetCount(), 0u);
        EXPECT_NE(d.columnList()->FindString("SAL"), wxNOT_FOUND);
        d.EndModal(wxID_CANCEL);
    });
}

TEST_F(TableFilterDialogTest, AConditionTheServerRejectsKeepsTheDialogOpenAndSavesNothing)
{
    vz::test::ModalAnswers answers;
    const int result = Show([](kxTableFilterDlg& d) {
        // The doubled equals sign makes the statement fail on the server. OK must then report the
        // error and leave the modal loop running, so the test has to end the dialog itself.
        d.conditionBox()->SetValue("DEPTNO = = 10");
        Press(d, wxID_OK);
        EXPECT_TRUE(d.IsModal());
        d.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].StartsWith("ERROR : ")) << answers.messages[0];
    EXPECT_EQ(answers.captions[0], "Invalid SQL");
    EXPECT_FALSE(wxFileExists(config.file("TABLEFILTER.INI")));
}

TEST_F(TableFilterDialogTest, AHandEditedConditionThatDoesNotParseIsNeverRun)
{
    const long before = EmpRows();
    // Writes into the directory the frame was configured with, so ReadInit finds these entries as
    // if a user had edited the file.
    TableFilterFile file(wxString::FromUTF8(config.path()));
    // A plain syntax error, a second statement after a semicolon, and a bracket that tries to
    // close an outer one and add a query.
    for (const char* where : {"DEPTNO = = 10", "1 = 1; delete from emp", "1 = 1) union select 1"}) {
        TableFilter saved;
        saved.where = where;
        // With a valid sort beside the bad condition, the empty result shows that the whole filter
        // is dropped and not just its WHERE part.
        saved.sort.Add("ENAME ASC NULLS LAST");
        ASSERT_TRUE(file.Write("SCOTT", "EMP", saved));
        vz::test::CapturedLog log;
        EXPECT_EQ(kxTableFilterDlg::ReadInit("SCOTT", "EMP", Session()), "") << where;
        EXPECT_EQ(log.messages.size(), 1u) << where;
        // An unchanged row count shows that the delete in the second case did not run.
        EXPECT_EQ(EmpRows(), before);
    }
    // The counterpart: a condition that parses must still come through, so the empty results above
    // are not simply the answer to everything.
    TableFilter good;
    good.where = "DEPTNO = 10";
    ASSERT_TRUE(file.Write("SCOTT", "EMP", good));
    EXPECT_EQ(kxTableFilterDlg::ReadInit("SCOTT", "EMP", Session()), " WHERE DEPTNO = 10");
    vz::test::CapturedLog log;
    // Without a session the condition cannot be checked, so it is refused with one log message,
    // although the same filter was accepted just before.
    EXPECT_EQ(ReadCheckedFilter(file, "SCOTT", "EMP", nullptr), "");
    EXPECT_EQ(log.messages.size(), 1u);
}

TEST(TableFilterQuotedNames, OkOnATableWithMixedCaseNamesAppliesTheFilter)
{
    dbtest::RecreateUser("VZ_FILTER_MIXED", "pw");
    vz::test::TempDir config;
    wstest::SheetFrame frame(config, dbtest::Connect("VZ_FILTER_MIXED", "pw").release());
    kxConnection* session = frame.tab->GetConnection();
    std::vector<kxWValue> none;
    // Oracle keeps the case of quoted names and folds the others to upper case, so this table
    // needs quotes for itself and two of its columns but not for QTY. Nothing is dropped first, so
    // the user must start without tables.
    session->execute("CREATE TABLE \"Mixed Case\" (\"Item No\" NUMBER, \"name\" VARCHAR2(10), QTY NUMBER)", none);
    session->execute("INSERT INTO \"Mixed Case\" VALUES (1, 'b', 5)", none);
    session->execute("INSERT INTO \"Mixed Case\" VALUES (2, 'a', 7)", none);
    vz::test::ModalAnswers answers;
    wxString condition;
    {
        // The inner block destroys the dialog and its query before the session is used again and
        // disconnected.
        kxQuery query(session, wxString("Select t.*,t.ROWID FROM \"VZ_FILTER_MIXED\".\"Mixed Case\" t"));
        kxTableFilterDlg dialog("VZ_FILTER_MIXED", "Mixed Case", &query, frame.frame);
        dialog.CallAfter([&dialog] {
            const auto press = [&dialog](int id) {
                wxCommandEvent click(wxEVT_BUTTON, id);
                click.SetEventObject(&dialog);
                dialog.ProcessWindowEvent(click);
            };
            dialog.columnList()->DeselectAll();
            dialog.columnList()->SetStringSelection("name");
            press(kxTableFilterDlg::ID_DESC);
            dialog.columnBox()->SetValue("Item No");
            dialog.operatorBox()->SetStringSelection(">=");
            dialog.value1Box()->SetValue("1");
            press(kxTableFilterDlg::ID_ADD);
            press(wxID_OK);
        });
        ASSERT_EQ(dialog.ShowModal(), wxID_OK);
        condition = dialog.GetCondition();
    }
    EXPECT_TRUE(answers.messages.empty()) << (answers.messages.empty() ? "" : answers.messages[0].utf8_str().data());
    // Both column names are quoted because they match the table's columns exactly. The value is a
    // quoted '1' although the column is a NUMBER, and Oracle converts it for the comparison.
    EXPECT_EQ(condition, " WHERE \"Item No\" >= '1' ORDER BY \"name\" DESC NULLS LAST");
    // The table's data with the filter: row 1 comes first ('b' sorts after 'a', descending).
    kxQuery query(session, wxString("Select t.* FROM \"VZ_FILTER_MIXED\".\"Mixed Case\" t") + condition);
    ASSERT_FALSE(query.eof());
    // Both rows pass the filter, since 1 and 2 are at least 1, so the sort alone decides which
    // "Item No" is read first.
    EXPECT_EQ(wxString(query.readValue()), "1");
    EXPECT_EQ(kxTableFilterDlg::ReadInit("VZ_FILTER_MIXED", "Mixed Case", session), condition);
    session->Disconnect();
}

TEST(TableFilterValues, ATypedValueFindsItselfAndNothingElse)
{
    dbtest::RecreateUser("VZ_FILTER_VALUES", "pw");
    vz::test::TempDir config;
    wstest::SheetFrame frame(config, dbtest::Connect("VZ_FILTER_VALUES", "pw").release());
    kxConnection* session = frame.tab->GetConnection();
    std::vector<kxWValue> none;
    session->execute("CREATE TABLE REGS (REG VARCHAR2(30), N NUMBER)", none);
    // These fragments are pasted into VALUES as SQL, so the apostrophe in O'Brien is already
    // doubled here. The cases below hold the plain text a user would type.
    for (const char* row : {"'O''Brien', 1", "'Zo\xC3\xAB \xC3\x98rsted', 2", "'X', 3", "'plain', 4"})
        session->execute(wxString::FromUTF8((std::string("INSERT INTO REGS VALUES (") + row + ")").c_str()), none);
    // The second value shows the risk: pasted between quotes unchanged it would give REG = 'X' or
    // 'a'='a', which is true for all four rows. With its quotes doubled it is one string that no
    // row holds, so 0 is expected.
    const struct {
        const char* column;
        const char* value;
        long rows;
    } cases[] = {
        {"REG", "O'Brien", 1},
        {"REG", "X' or 'a'='a", 0},
        {"REG", "Zo\xC3\xAB \xC3\x98rsted", 1},
        {"N", "2", 1},
    };
    for (const auto& c : cases) {
        vz::test::ModalAnswers answers;
        wxString condition;
        {
            kxQuery query(session, wxString("Select t.*,t.ROWID FROM VZ_FILTER_VALUES.REGS t"));
            kxTableFilterDlg dialog("VZ_FILTER_VALUES", "REGS", &query, frame.frame);
            dialog.CallAfter([&dialog, &c] {
                // An accepted OK saves the filter and the next dialog on the table shows it again.
                // Without clearing the box, each case would be joined to the condition of the one
                // before.
                dialog.conditionBox()->Clear();
                dialog.columnBox()->SetValue(c.column);
                dialog.operatorBox()->SetStringSelection("=");
                dialog.value1Box()->SetValue(wxString::FromUTF8(c.value));
                wxCommandEvent add(wxEVT_BUTTON, kxTableFilterDlg::ID_ADD);
                dialog.ProcessWindowEvent(add);
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                dialog.ProcessWindowEvent(ok);
                // A rejected statement keeps the dialog open: fail rather than hang.
                if (dialog.IsModal())
                    dialog.EndModal(wxID_CANCEL);
            });
            ASSERT_EQ(dialog.ShowModal(), wxID_OK) << c.value;
            condition = dialog.GetCondition();
        }
        EXPECT_TRUE(answers.messages.empty()) << c.value;
        // The condition brings its own leading space, so it can follow the alias directly.
        kxQuery count(session, wxString("Select count(*) FROM VZ_FILTER_VALUES.REGS t") + condition);
        ASSERT_FALSE(count.eof()) << c.value;
        EXPECT_EQ(count.readValue().toLong(), c.rows) << c.value;
    }
    session->Disconnect();
}

}  // namespace
