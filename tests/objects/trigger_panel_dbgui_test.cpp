// The trigger editor on a sandbox session: a trigger created through it
// fires, a disabled trigger keeps its state and its names when saved, and a
// compound trigger is shown and saved as it was written.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "objects/plsql_source_panel.h"
#include "objects/trigger_panel.h"
#include "support/toolkit_log.h"

using namespace COMMOM;

namespace {

// Runs the trigger editor against a real Oracle session and checks both what it shows and what the
// server ends up with. The fixture gives each test a fresh schema with one table and a frame whose
// tab holds the connection. Tests prepare triggers directly through Execute, open them with Open,
// set the panel's controls, look at GetSQLs for what would be sent and call Compile to send it.
// Scalar then reads the catalog or the table to prove that the trigger was stored and fires. A
// change made directly, such as DISABLE, is followed by opening a new panel before the trigger is
// edited again.
void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// Gives the first column of the first row. No row gives an empty string, so a missing object fails
// a comparison with a real value instead of raising an error.
wxString Scalar(kxConnection& session, const wxString& sql)
{
    kxQuery q(&session, sql);
    return q.eof() ? wxString() : wxString(q.readValue());
}

// In upper case because Oracle stores unquoted names that way, and the panel is given this name as
// the owner.
const char* const kOwner = "VZ_TRG";

class TriggerPanelTest : public testing::Test {
  protected:
    // The editors must leave the toolkit quiet.
    vz::test::FailOnToolkitComplaints failOnComplaints;

    // The order matters: the user must exist before the connection, the connection before the
    // frame, and the frame before the calls that register it and its session for the code under
    // test.
    void SetUp() override
    {
        // A schema of its own: other tests count and read SCOTT's objects.
        dbtest::RecreateUser(kOwner, "pw_trg");
        // release() gives up the test's own hold on the connection; from here on it is reached
        // through the frame's tab.
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(kOwner, "pw_trg").release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(Session());
        // The inserts mostly leave COMM out, so a value in it shows that a trigger has written it.
        Execute(*Session(), "CREATE TABLE TRG_EMP (EMPNO NUMBER(4), SAL NUMBER(7,2), COMM NUMBER(7,2))");
    }
    // Undoes SetUp backwards. The registered session and frame are cleared first, so that neither
    // still points to something disconnected or destroyed.
    void TearDown() override
    {
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    // Status 1 opens an editor for a trigger yet to be created, 0 one for a trigger that exists.
    // The parent is given as TRG_EMP even for a trigger on a view; the panel then takes the real
    // parent from the catalog. The tab is the panel's parent window, so tests use the plain
    // pointer and do not delete it.
    kxTriggerPanel* Open(const char* name, int status)
    {
        kxObjectInfo info;
        info.owner = kOwner;
        info.name = name;
        info.type = OT_TRIGGER;
        info.status = status;
        info.parent.owner = kOwner;
        info.parent.name = "TRG_EMP";
        info.parent.type = OT_TABLE;
        // Shown as the program shows it: a page of the session's tab.
        auto* panel = new kxTriggerPanel(frame->tab, -1, info, "panel");
        frame->tab->AddObjectPage(panel, info);
        return panel;
    }
    // NVL turns an unset COMM into the word null, which keeps it apart from a missing row, for
    // which Scalar gives an empty string.
    wxString CommOf(int empno)
    {
        return Scalar(*Session(), wxString::Format("SELECT NVL(TO_CHAR(COMM), 'null') FROM TRG_EMP WHERE EMPNO = %d",
                                                   empno));
    }

    // Declared before the frame that is built on it, so that it is destroyed after the frame.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(TriggerPanelTest, CreatedRowTriggerFiresOnItsWhenAndStaysDisabledWhenSaved)
{
    kxTriggerPanel* panel = Open("TRG_EMP_BI", 1);
    panel->m_insert->SetValue(true);
    // Selection 0 is the row trigger. The body below needs it, since :new does not exist in a
    // statement trigger.
    panel->m_fireFor->SetSelection(0);
    // Within a WHEN clause Oracle wants new without the colon that the body uses.
    panel->m_when->SetText("new.sal > 1000");
    panel->m_body->SetText("BEGIN\n  :new.comm := 7;\nEND;");
    ASSERT_TRUE(panel->Compile());
    // Once created, the trigger counts as an existing one: the status has gone from 1 to 0.
    EXPECT_EQ(panel->GetObjectInfo().status, 0);

    // 2000 passes the condition of more than 1000 and gets COMM 7; 500 does not, and its COMM
    // stays null.
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (1, 2000)");
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (2, 500)");
    EXPECT_EQ(CommOf(1), "7");
    EXPECT_EQ(CommOf(2), "null");

    Execute(*Session(), "ALTER TRIGGER TRG_EMP_BI DISABLE");
    kxTriggerPanel* loaded = Open("TRG_EMP_BI", 0);
    EXPECT_TRUE(loaded->IsDisabledInCatalog());
    EXPECT_TRUE(loaded->GetSQLs().empty()) << "an unchanged trigger sends nothing";
    EXPECT_TRUE(loaded->m_insert->IsChecked());
    EXPECT_EQ(loaded->m_fireFor->GetSelection(), 0);
    EXPECT_NE(loaded->m_notebook->FindPage(loaded->m_whenPage), wxNOT_FOUND);

    loaded->m_body->SetText("BEGIN\n  :new.comm := 8;\nEND;");
    ASSERT_EQ(loaded->GetSQLs().size(), 1u);
    // The state is part of the CREATE statement itself. Without DISABLE, Oracle would enable the
    // trigger on replacing it.
    EXPECT_TRUE(loaded->GetSQLs()[0].Contains("\nDISABLE\n"));
    EXPECT_TRUE(loaded->GetSQLs()[0].Contains("WHEN (")) << loaded->GetSQLs()[0];
    ASSERT_TRUE(loaded->Compile());
    EXPECT_EQ(Scalar(*Session(), "SELECT STATUS FROM ALL_TRIGGERS WHERE TRIGGER_NAME = 'TRG_EMP_BI'"), "DISABLED");
    // This salary meets the WHEN condition, so a null COMM can come from the disabled state alone.
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (3, 2000)");
    EXPECT_EQ(CommOf(3), "null");

    // Enabled again, it writes 8 and not 7, which proves that the edited body was saved while the
    // trigger was disabled.
    Execute(*Session(), "ALTER TRIGGER TRG_EMP_BI ENABLE");
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (4, 2000)");
    EXPECT_EQ(CommOf(4), "8");
}

TEST_F(TriggerPanelTest, LoadedUpdateColumnsAndCorrelationNamesGoBackIntoTheStatement)
{
    // NEW is named before OLD here, the reverse of the order in which the panel writes them back.
    Execute(*Session(), "CREATE TRIGGER TRG_EMP_BU BEFORE DELETE OR UPDATE OF SAL, COMM ON TRG_EMP\n"
                        "REFERENCING NEW AS N OLD AS O FOR EACH ROW\n"
                        "BEGIN\n  NULL;\nEND;");
    kxTriggerPanel* panel = Open("TRG_EMP_BU", 0);
    EXPECT_EQ(panel->m_newAs->GetValue(), "N");
    EXPECT_EQ(panel->m_oldAs->GetValue(), "O");
    EXPECT_TRUE(panel->m_update->IsChecked());
    EXPECT_TRUE(panel->m_delete->IsChecked());
    ASSERT_EQ(panel->m_columns->GetNumberRows(), 2);
    EXPECT_EQ(panel->m_columns->GetCellValue(0, 0), "SAL");
    EXPECT_EQ(panel->m_columns->GetCellValue(1, 0), "COMM");
    EXPECT_EQ(panel->m_trigger->GetValue(), "TRG_EMP_BU");

    // The body uses the names n and o, so it would not compile if the rebuilt statement lost the
    // REFERENCING clause.
    panel->m_body->SetText("BEGIN\n  :n.comm := :o.comm;\nEND;");
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    const wxString sql = panel->GetSQLs()[0];
    EXPECT_TRUE(sql.Contains("DELETE OR UPDATE OF SAL,COMM\nON VZ_TRG.TRG_EMP\nREFERENCING OLD AS O NEW AS N\n"))
        << sql;
    EXPECT_FALSE(sql.Contains("DISABLE"));
    ASSERT_TRUE(panel->Compile());
    // The trigger is not defined for INSERT, so COMM starts as 3. The UPDATE to 9 fires it, and it
    // puts the old value back: 3 again.
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL, COMM) VALUES (5, 1, 3)");
    Execute(*Session(), "UPDATE TRG_EMP SET COMM = 9 WHERE EMPNO = 5");
    EXPECT_EQ(CommOf(5), "3");
}

// A compound trigger: its timing as the catalog types it, its body from
// COMPOUND TRIGGER on; nothing is sent while it is unchanged, the statement
// rebuilt from the tab recreates it as it was, and an edited body is saved.
TEST_F(TriggerPanelTest, CompoundTriggerIsShownAndSavedAsWritten)
{
    // The trigger logs one row per statement, holding the number of rows that statement touched.
    Execute(*Session(), "CREATE TABLE TRG_LOG (N NUMBER)");
    Execute(*Session(), "CREATE OR REPLACE TRIGGER TRG_EMP_CMP\n"
                        "FOR INSERT OR UPDATE OF SAL ON TRG_EMP\n"
                        "COMPOUND TRIGGER\n"
                        "  g_rows NUMBER := 0;\n"
                        "  AFTER EACH ROW IS\n"
                        "  BEGIN\n"
                        "    g_rows := g_rows + 1;\n"
                        "  END AFTER EACH ROW;\n"
                        "  AFTER STATEMENT IS\n"
                        "  BEGIN\n"
                        "    INSERT INTO TRG_LOG VALUES (g_rows);\n"
                        "  END AFTER STATEMENT;\n"
                        "END TRG_EMP_CMP;");
    // Packs the catalog row into one string, so that a single comparison covers it. NONOYESYES
    // reads as no BEFORE STATEMENT, no BEFORE ROW, an AFTER ROW and an AFTER STATEMENT section.
    const wxString catalog = "SELECT TRIGGER_TYPE || '|' || TRIGGERING_EVENT || '|' || TABLE_NAME || '|' || "
                             "BEFORE_STATEMENT || BEFORE_ROW || AFTER_ROW || AFTER_STATEMENT || '|' || STATUS "
                             "FROM USER_TRIGGERS WHERE TRIGGER_NAME = 'TRG_EMP_CMP'";
    const wxString body = "SELECT TRIGGER_BODY FROM USER_TRIGGERS WHERE TRIGGER_NAME = 'TRG_EMP_CMP'";
    // Both are read before the panel opens, so later checks compare with what the server stored
    // and not with the text typed above.
    const wxString rowBefore = Scalar(*Session(), catalog);
    const wxString bodyBefore = Scalar(*Session(), body);
    ASSERT_EQ(rowBefore, "COMPOUND|INSERT OR UPDATE|TRG_EMP|NONOYESYES|ENABLED");
    ASSERT_TRUE(bodyBefore.StartsWith("COMPOUND TRIGGER\n")) << bodyBefore;

    kxTriggerPanel* panel = Open("TRG_EMP_CMP", 0);
    EXPECT_TRUE(panel->IsCompound());
    EXPECT_EQ(panel->m_timing->GetSelection(), 3);
    // The label may carry an ampersand for its keyboard shortcut, which is stripped before
    // comparing.
    EXPECT_EQ(wxStripMenuCodes(panel->m_timing->GetString(3)), "Compound");
    for (unsigned item = 0; item < 3; ++item)
        EXPECT_FALSE(panel->m_timing->IsItemEnabled(item)) << item;
    EXPECT_TRUE(panel->m_timing->IsItemEnabled(3));
    // A compound trigger names its row and statement sections in its body, so the choice between
    // the two is locked.
    EXPECT_FALSE(panel->m_fireFor->IsEnabled());
    EXPECT_EQ(panel->m_fireFor->GetSelection(), 1);
    EXPECT_TRUE(panel->m_insert->IsChecked());
    EXPECT_TRUE(panel->m_update->IsChecked());
    EXPECT_FALSE(panel->m_delete->IsChecked());
    ASSERT_EQ(panel->m_columns->GetNumberRows(), 1);
    EXPECT_EQ(panel->m_columns->GetCellValue(0, 0), "SAL");
    EXPECT_EQ(panel->m_body->GetText(), bodyBefore);
    // The WHEN page is taken out of the notebook, not merely left empty; the simple row trigger of
    // the first test has it.
    EXPECT_EQ(panel->m_notebook->FindPage(panel->m_whenPage), wxNOT_FOUND);

    // Unchanged: nothing to send, the trigger stays as it is.
    EXPECT_TRUE(panel->GetSQLs().empty());
    // Compile also succeeds when there is nothing to send.
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(Scalar(*Session(), catalog), rowBefore);

    // Touched but not changed: the statement recreates the same trigger.
    panel->m_body->SetText(bodyBefore);
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    // FOR takes the place of BEFORE or AFTER, the REFERENCING names are written out even though
    // they are the defaults, and the stored body follows as it is.
    EXPECT_EQ(panel->GetSQLs()[0], "CREATE OR REPLACE TRIGGER TRG_EMP_CMP\nFOR\nINSERT OR UPDATE OF SAL\n"
                                   "ON VZ_TRG.TRG_EMP\nREFERENCING OLD AS OLD NEW AS NEW\n" + bodyBefore);
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(Scalar(*Session(), catalog), rowBefore);
    EXPECT_EQ(Scalar(*Session(), body), bodyBefore);
    // Oracle stores a trigger even when it has compilation errors, so the error view is checked as
    // well.
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM USER_ERRORS WHERE NAME = 'TRG_EMP_CMP'"), "0");
    EXPECT_TRUE(panel->IsCompound());
    EXPECT_EQ(panel->m_timing->GetSelection(), 3);
    // Two rows in one statement: g_rows reaches 2 and is logged once, giving "1:2". The counter
    // starts afresh with each statement.
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) SELECT 1, 10 FROM DUAL UNION ALL SELECT 2, 20 FROM DUAL");
    Execute(*Session(), "UPDATE TRG_EMP SET COMM = 1");
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) || ':' || MAX(N) FROM TRG_LOG"), "1:2")
        << "an UPDATE of COMM alone does not fire it";

    // An edited body is saved and runs.
    wxString edited = bodyBefore;
    // Replace returns how often it replaced. Checking for 1 makes sure that the edited body really
    // differs from the stored one.
    ASSERT_EQ(edited.Replace("g_rows + 1", "g_rows + 10"), 1u);
    panel->m_body->SetText(edited);
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(Scalar(*Session(), body), edited);
    EXPECT_EQ(Scalar(*Session(), catalog), rowBefore);
    // Empties the log, so that the single value read below belongs to the next UPDATE: two rows at
    // 10 each make 20.
    Execute(*Session(), "DELETE FROM TRG_LOG");
    Execute(*Session(), "UPDATE TRG_EMP SET SAL = SAL + 1");
    EXPECT_EQ(Scalar(*Session(), "SELECT N FROM TRG_LOG"), "20");

    // Saved while disabled, it stays disabled.
    Execute(*Session(), "ALTER TRIGGER TRG_EMP_CMP DISABLE");
    // Opened after the ALTER, so that this panel loads the trigger as disabled; the first panel
    // was filled while it was enabled.
    kxTriggerPanel* disabled = Open("TRG_EMP_CMP", 0);
    disabled->m_body->SetText(bodyBefore);
    ASSERT_TRUE(disabled->Compile());
    EXPECT_EQ(Scalar(*Session(), catalog), "COMPOUND|INSERT OR UPDATE|TRG_EMP|NONOYESYES|DISABLED");
    EXPECT_EQ(Scalar(*Session(), body), bodyBefore);
    Execute(*Session(), "DELETE FROM TRG_LOG");
    Execute(*Session(), "UPDATE TRG_EMP SET SAL = SAL + 1");
    EXPECT_EQ(Scalar(*Session(), "SELECT COUNT(*) FROM TRG_LOG"), "0");
}

// On a view a compound trigger keeps its timing (a view's simple triggers are
// INSTEAD OF); switching the tab to another trigger of the view and back
// shows each with its own timing choices.
TEST_F(TriggerPanelTest, CompoundTriggerOnAViewAndSwitchingToAnother)
{
    Execute(*Session(), "CREATE VIEW TRG_EMP_V AS SELECT EMPNO, SAL FROM TRG_EMP");
    // The trigger doubles SAL on its way into the table, so 50 inserted through the view arrives
    // as 100 if it has fired.
    Execute(*Session(), "CREATE TRIGGER TRG_V_CMP\n"
                        "FOR INSERT ON TRG_EMP_V\n"
                        "COMPOUND TRIGGER\n"
                        "  INSTEAD OF EACH ROW IS\n"
                        "  BEGIN\n"
                        "    INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (:NEW.EMPNO, :NEW.SAL * 2);\n"
                        "  END INSTEAD OF EACH ROW;\n"
                        "END TRG_V_CMP;");
    Execute(*Session(), "CREATE TRIGGER TRG_V_IO INSTEAD OF DELETE ON TRG_EMP_V FOR EACH ROW\nBEGIN\n  NULL;\nEND;");
    // The catalog names the parent: a view.
    kxTriggerPanel* panel = Open("TRG_V_CMP", 0);
    // Writes + or - for each of the four timing choices, enabled or not, then the selected one.
    // "---+3" is a compound trigger locked to its timing, "--+-2" an INSTEAD OF trigger.
    auto timings = [panel] {
        wxString shown;
        for (unsigned item = 0; item < 4; ++item)
            shown << (panel->m_timing->IsItemEnabled(item) ? "+" : "-");
        return shown << panel->m_timing->GetSelection();
    };
    // Open passed a table as the parent, so the view can have come from the catalog alone.
    EXPECT_EQ(panel->GetObjectInfo().parent.type, OT_VIEW);
    EXPECT_EQ(timings(), "---+3");
    EXPECT_FALSE(panel->m_fireFor->IsEnabled());
    const wxString body = panel->m_body->GetText();
    ASSERT_TRUE(body.StartsWith("COMPOUND TRIGGER\n")) << body;

    panel->m_body->SetText(body);
    ASSERT_TRUE(panel->Compile());
    Execute(*Session(), "INSERT INTO TRG_EMP_V (EMPNO, SAL) VALUES (7, 50)");
    EXPECT_EQ(Scalar(*Session(), "SELECT SAL FROM TRG_EMP WHERE EMPNO = 7"), "100");

    // Selecting an entry from code sends no event in wxWidgets, so the event of a user's choice is
    // built and processed here. ProcessEvent returns after the handlers have run, and the panel
    // can be checked straight away.
    auto choose = [panel](const char* name) {
        panel->m_trigger->SetSelection(panel->m_trigger->FindString(name, true));
        wxCommandEvent chosen(wxEVT_COMBOBOX, kxTriggerPanel::ID_TRIGGER);
        chosen.SetEventObject(panel->m_trigger);
        panel->m_trigger->GetEventHandler()->ProcessEvent(chosen);
    };
    // The dependency list is read again for the trigger switched to.
    panel->m_notebook->SetSelection(panel->m_notebook->FindPage(panel->m_dependencies));
    EXPECT_TRUE(panel->m_dependencies->IsLoaded());
    choose("TRG_V_IO");
    EXPECT_FALSE(panel->m_dependencies->IsLoaded());
    EXPECT_EQ(panel->m_dependencies->GetItemCount(), 0);
    EXPECT_EQ(panel->GetObjectInfo().name, "TRG_V_IO");
    EXPECT_FALSE(panel->IsCompound());
    EXPECT_EQ(timings(), "--+-2");
    // Going back shows that the switch left nothing behind: the timing is again locked to
    // Compound.
    choose("TRG_V_CMP");
    EXPECT_TRUE(panel->IsCompound());
    EXPECT_EQ(timings(), "---+3");
}

}  // namespace

// The entries of an error tree, a line each.
std::vector<wxString> ErrorEntries(wxTreeCtrl* tree)
{
    // Takes the direct children of the root in tree order. The cookie carries the position from
    // one call to the next, so both calls share it; an invalid item ends the loop, and a tree
    // without entries gives an empty list.
    std::vector<wxString> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
        texts.push_back(tree->GetItemText(item));
    return texts;
}

// Follows one trigger from valid to invalid and back, checking that the error pane comes and goes
// with its state.
TEST_F(TriggerPanelTest, CompileErrorsAreListedUnderTheBodyAndSelectTheirText)
{
    Execute(*Session(), "CREATE TRIGGER TRG_EMP_OK BEFORE INSERT ON TRG_EMP FOR EACH ROW\nBEGIN\n  NULL;\nEND;");
    kxTriggerPanel* panel = Open("TRG_EMP_OK", 0);
    EXPECT_FALSE(panel->m_bodyPage->IsErrorPaneShown());

    // SALARY and NOSUCH are not columns of TRG_EMP, which gives one error on the second line and
    // one on the third.
    panel->m_body->SetText("BEGIN\n  :NEW.salary := 0;\n  IF :OLD.nosuch > 1 THEN NULL; END IF;\nEND;");
    panel->Compile();
    // The state is read from the status bar and not from Compile's result, which is also true for
    // a trigger kept with errors, as the last test shows.
    ASSERT_EQ(panel->m_statusBar->GetStatusText(2), "Status: Invalid");
    wxTreeCtrl* tree = panel->m_bodyPage->GetErrorTree();
    EXPECT_TRUE(panel->m_bodyPage->IsErrorPaneShown());
    EXPECT_EQ(ErrorEntries(tree), (std::vector<wxString>{"[1]: PLS-00049: bad bind variable 'NEW.SALARY'",
                                                         "[2]: PLS-00049: bad bind variable 'OLD.NOSUCH'"}));

    // The first error is selected in the body; choosing another selects its.
    struct Where {
        int line;
        int column;
    };
    // Gives the start of the selection, with line and column counted from 0. In "  :NEW" two
    // blanks and the colon come first, so NEW starts at column 3; in "  IF :OLD" the name starts
    // at column 6.
    auto caret = [panel] {
        const int at = panel->m_body->GetSelectionStart();
        return Where{panel->m_body->LineFromPosition(at), panel->m_body->GetColumn(at)};
    };
    EXPECT_EQ(caret().line, 1);
    EXPECT_EQ(caret().column, 3);
    EXPECT_EQ(panel->m_body->GetSelectedText(), "NEW");
    wxTreeItemIdValue cookie;
    // Called for its cookie: GetNextChild can give the second entry only after the walk has been
    // started.
    tree->GetFirstChild(tree->GetRootItem(), cookie);
    const wxTreeItemId second = tree->GetNextChild(tree->GetRootItem(), cookie);
    // The first error is still selected; clearing it leaves the second as the sole selection.
    tree->UnselectAll();
    tree->SelectItem(second);
    EXPECT_EQ(caret().line, 2);
    EXPECT_EQ(caret().column, 6);
    EXPECT_EQ(panel->m_body->GetSelectedText(), "OLD");
    EXPECT_EQ(tree->GetItemImage(second), 0) << "an error, not a warning";

    // Opened again, the invalid trigger shows its errors at once.
    kxTriggerPanel* reopened = Open("TRG_EMP_OK", 0);
    EXPECT_TRUE(reopened->m_bodyPage->IsErrorPaneShown());
    EXPECT_EQ(ErrorEntries(reopened->m_bodyPage->GetErrorTree()).size(), 2u);
    EXPECT_EQ(reopened->m_body->LineFromPosition(reopened->m_body->GetSelectionStart()), 1);

    // Mended, the error pane goes.
    reopened->m_body->SetText("BEGIN\n  :NEW.sal := 0;\nEND;");
    ASSERT_TRUE(reopened->Compile());
    EXPECT_FALSE(reopened->m_bodyPage->IsErrorPaneShown());
}

// A new trigger whose body does not compile: Apply keeps it, as the server
// does, and the tab turns into that trigger, with the text as typed and its
// errors listed; the Output pane has no internal error. Opened again, it
// shows the same; mended, it compiles and fires.
TEST_F(TriggerPanelTest, NewTriggerThatDoesNotCompileIsKeptToBeMended)
{
    // Every log tab of the Output pane.
    auto internalErrors = [] {
        // Gathers matching lines from the pages that are SimpleListLog; the cast gives null for
        // other kinds of page, which are skipped. An empty result means that no internal error was
        // logged.
        wxString found;
        for (size_t page = 0; page < msgManager->GetPageCount(); ++page)
            if (auto* log = dynamic_cast<SimpleListLog*>(msgManager->GetPage(page)))
                for (const wxString& line : log->GetLines())
                    if (line.Contains("Internal error"))
                        found << line << "\n";
        return found.ToStdString();
    };
    kxTriggerPanel* panel = Open("TRG_EMP_BAD", 1);
    panel->m_insert->SetValue(true);
    panel->m_update->SetValue(true);
    panel->m_fireFor->SetSelection(0);
    // The semicolon after the assignment is missing, so the server stores the trigger but marks it
    // invalid.
    const wxString body = "BEGIN :NEW.sal := ABS(:NEW.sal) END;";
    panel->m_body->SetText(body);
    EXPECT_TRUE(panel->Compile()) << "kept with compilation errors";
    EXPECT_EQ(internalErrors(), "");
    // No WHERE is needed: the schema is made anew for each test, so this trigger is the only one
    // in it.
    EXPECT_EQ(Scalar(*Session(), "SELECT TRIGGER_NAME || ' ' || TRIGGERING_EVENT FROM USER_TRIGGERS"),
              "TRG_EMP_BAD INSERT OR UPDATE");
    EXPECT_EQ(panel->GetObjectInfo().status, 0);
    EXPECT_EQ(panel->m_body->GetText(), body);
    // The text counts as saved although it did not compile, so the editor no longer marks it as
    // modified.
    EXPECT_FALSE(panel->m_body->GetModify());
    EXPECT_TRUE(panel->m_update->IsChecked());
    EXPECT_EQ(panel->m_fireFor->GetSelection(), 0);
    EXPECT_EQ(panel->m_statusBar->GetStatusText(2), "Status: Invalid");
    EXPECT_TRUE(panel->m_bodyPage->IsErrorPaneShown());
    const std::vector<wxString> errors = ErrorEntries(panel->m_bodyPage->GetErrorTree());
    // Guards errors[0] below. Just the start of the message is compared, because the server goes
    // on to list the symbols it expected.
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(errors[0].StartsWith("[1]: PLS-00103: Encountered the symbol \"END\"")) << errors[0];

    kxTriggerPanel* reopened = Open("TRG_EMP_BAD", 0);
    EXPECT_EQ(reopened->m_body->GetText(), body);
    EXPECT_TRUE(reopened->m_bodyPage->IsErrorPaneShown());
    reopened->m_body->SetText("BEGIN :NEW.sal := ABS(:NEW.sal); END;");
    ASSERT_TRUE(reopened->Compile());
    // STATUS in USER_OBJECTS tells whether the trigger compiled, unlike the STATUS of the trigger
    // views, which tells whether it is enabled.
    EXPECT_EQ(Scalar(*Session(), "SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'TRG_EMP_BAD'"), "VALID");
    EXPECT_FALSE(reopened->m_bodyPage->IsErrorPaneShown());
    // ABS turns -5 into 5, so the stored value shows that the mended trigger fires.
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (1, -5)");
    EXPECT_EQ(Scalar(*Session(), "SELECT SAL FROM TRG_EMP WHERE EMPNO = 1"), "5");
    EXPECT_EQ(internalErrors(), "");
}
