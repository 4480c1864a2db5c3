// The index and constraint editors and the analyze and grant dialogs in a
// main frame on a sandbox session: what they generate runs, and the catalog
// shows the result.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/analyze_dialog.h"
#include "objects/constraint_panel.h"
#include "objects/frame_access.h"
#include "objects/grant_dialog.h"
#include "objects/index_panel.h"
#include "objects/storage_panel.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "widgets/menu_tool_bar.h"

using namespace COMMOM;

namespace {

// Runs a statement without bind values. A database error arrives as kxConnection::exception, which
// the tests that expect a refusal catch.
void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// The rows of a query, cells joined by "|" and rows by ";".
wxString Rows(kxConnection* session, const wxString& sql)
{
    kxValueList none;
    kxQuery query(session, sql, none);
    wxString out;
    while (!query.eof()) {
        if (!out.empty())
            out += ";";
        // readValue takes no column: it hands out the cells in order, so exactly columns() reads a
        // turn keep the rows aligned, and the reading is what brings the query to its end. A null
        // cell and a query without rows both come out as an empty text.
        for (int c = 0; c < query.columns(); ++c)
            out += (c ? "|" : "") + wxString(query.readValue());
    }
    return out;
}

// Status 1 opens an editor on an object still to be created and 0 on one read from the catalog; an
// edit to the latter turns it into 2. The parent table shares the owner, and its name may stay
// empty.
kxObjectInfo Info(const char* owner, const char* name, ObjectType type, int status = 0, const char* parent = "")
{
    kxObjectInfo info;
    info.owner = owner;
    info.name = name;
    info.type = type;
    info.status = status;
    info.parent.owner = owner;
    info.parent.name = parent;
    info.parent.type = OT_TABLE;
    return info;
}

// ProcessEvent runs the handlers before it returns, so the result can be checked on the next line.
// The event does not tick or select anything in the control itself: where a handler or statement
// reads the control, the test sets its value first.
void Click(wxWindow* target, wxEventType type, int id, bool checked = true)
{
    wxCommandEvent event(type, id);
    event.SetInt(checked ? 1 : 0);
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

// Holds one main frame whose tab carries the database session under test. Session, LogLines and
// Open go through frame without a check, so a test calls Start first or, like the directory test,
// builds the frame itself.
class KeyEditorsTest : public testing::Test {
  protected:
    // The tests create their tables without dropping old ones, so they rely on RecreateUser
    // leaving an empty schema. The frame and its session are then published for the panels and
    // dialogs, which are not handed them by the test.
    void Start(const char* user)
    {
        dbtest::RecreateUser(user, "pw");
        // release() gives the connection over to the SheetFrame, so nothing here deletes it.
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(user, "pw").release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(frame->tab->GetConnection());
    }
    // The published pointers are cleared before what they point to goes away. The session is
    // reached through the frame, so it is disconnected before the frame is reset. The check on
    // frame covers a Start that failed before creating one.
    void TearDown() override
    {
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    // FindLog may give nothing, or a log of another kind; both read as no lines, so a count taken
    // beforehand starts at 0.
    wxArrayString LogLines() const
    {
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()));
        return log ? log->GetLines() : wxArrayString();
    }
    template <class Panel>
    Panel* Open(const kxObjectInfo& info)
    {
        // The tab is the parent window and deletes the panel with itself, so tests keep the plain
        // pointer and do not delete it.
        auto* panel = new Panel(frame->tab, -1, info, "panel");
        frame->tab->AddObjectPage(panel, panel->GetObjectInfo());
        return panel;
    }

    // Declared before frame and so destroyed after it: the frame is built on this folder and must
    // not outlive it.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(KeyEditorsTest, IndexEditorCreatesRebuildsAndSwitchesIndexes)
{
    Start("VZ_IX_EDIT");
    Execute(*Session(), "create table t (id number, name varchar2(20), sal number)");

    auto* unique = Open<kxIndexPanel>(Info("VZ_IX_EDIT", "T_UK", OT_UNIQUE_INDEX, 1, "T"));
    wxCommandEvent none;
    unique->InsertRecord(none);
    // Column 0 holds the column name and column 1 the sort order. The order is left alone here,
    // and the statement says Asc.
    unique->m_grid->SetCellValue(0, 0, "ID");
    EXPECT_TRUE(vz::test::TypingAccepts(unique->m_parallel, '4'));
    EXPECT_FALSE(vz::test::TypingAccepts(unique->m_parallel, '-')) << "the degree takes digits only";
    // A validator filters typed keys, not SetValue, which is why typing is tried separately above.
    unique->m_parallel->SetValue("4");
    ASSERT_EQ(unique->GetSQLs().size(), 1u);
    EXPECT_EQ(unique->GetSQLs()[0], "CREATE UNIQUE INDEX T_UK ON VZ_IX_EDIT.T\n(ID Asc)\nPARALLEL 4\n");
    ASSERT_TRUE(unique->Compile());
    // Created and loaded back as an existing index the user has not touched:
    // nothing to rebuild.
    EXPECT_EQ(unique->GetObjectInfo().status, 0);
    EXPECT_TRUE(unique->GetSQLs().empty());
    EXPECT_EQ(unique->m_parallel->GetValue(), "4");
    // The columns of an existing index cannot be altered in place, so the grid is locked once the
    // index has been loaded back.
    EXPECT_FALSE(unique->m_grid->IsEnabled());

    auto* descending = Open<kxIndexPanel>(Info("VZ_IX_EDIT", "T_DX", OT_INDEX, 1, "T"));
    descending->InsertRecord(none);
    descending->m_grid->SetCellValue(0, 0, "NAME");
    descending->InsertRecord(none);
    descending->m_grid->SetCellValue(1, 0, "SAL");
    descending->m_grid->SetCellValue(1, 1, "Descending");
    descending->m_reverse->SetValue(false);
    ASSERT_TRUE(descending->Compile()) << LogLines().size();
    // Oracle stores a descending column as an expression, so T_DX is listed as function-based
    // though no function was entered. Its degree is 1 because no parallel value was given.
    EXPECT_EQ(Rows(Session(), "select index_name, index_type, uniqueness, degree from all_indexes "
                              "where owner = 'VZ_IX_EDIT' order by 1"),
              "T_DX|FUNCTION-BASED NORMAL|NONUNIQUE|1;T_UK|NORMAL|UNIQUE|4");
    EXPECT_EQ(Rows(Session(), "select column_position, descend from all_ind_columns "
                              "where index_owner = 'VZ_IX_EDIT' and index_name = 'T_DX' order by 1"),
              "1|ASC;2|DESC");
    EXPECT_EQ(descending->m_grid->GetCellValue(1, 1), "Descending");
    EXPECT_EQ(descending->m_indexBox->GetCount(), 2u);

    // Only the changed compression goes into the rebuild, and it runs.
    descending->m_compress->SetValue("1");
    EXPECT_EQ(descending->GetObjectInfo().status, 2);
    ASSERT_EQ(descending->GetSQLs().size(), 1u);
    EXPECT_EQ(descending->GetSQLs()[0], "ALTER INDEX T_DX REBUILD\nCOMPRESS 1\n");
    // A storage edit marks the index changed and joins the rebuild; a count
    // that is no number stops the statement.
    descending->m_storage->m_pctFree->SetValue("2x");
    // SetValue does not make a text control count as modified; MarkDirty stands in for the user's
    // typing.
    descending->m_storage->m_pctFree->MarkDirty();
    // One bad number holds back the whole statement, including the valid COMPRESS clause, so no
    // half of the edit can run.
    EXPECT_TRUE(descending->GetSQLs().empty());
    descending->m_storage->m_pctFree->SetValue("20");
    ASSERT_EQ(descending->GetSQLs().size(), 1u);
    // Only the start is compared, as the storage part may write more after PCTFREE.
    EXPECT_TRUE(descending->GetSQLs()[0].StartsWith("ALTER INDEX T_DX REBUILD\nCOMPRESS 1\nPCTFREE 20"))
        << descending->GetSQLs()[0];
    ASSERT_TRUE(descending->Compile());
    // The 1 after COMPRESS is the number of leading key columns that are compressed, and the
    // catalog gives it back as prefix_length.
    EXPECT_EQ(Rows(Session(), "select compression, prefix_length from all_indexes where index_name = 'T_DX'"),
              "ENABLED|1");
    EXPECT_EQ(descending->m_compress->GetValue(), "1");

    // Switching away from an edit asks; No keeps the index and the edit.
    descending->m_parallel->SetValue("2");
    vz::test::ModalAnswers answers;
    // The question is asked while the event is being handled, so the answer has to be queued
    // before the event is sent.
    answers.answers.push_back(wxID_NO);
    descending->m_indexBox->SetStringSelection("T_UK");
    // SetStringSelection sends no event, so the choice is reported by hand. The box already shows
    // T_UK at this point, and after No the panel must put it back to T_DX.
    Click(descending->m_indexBox, wxEVT_COMBOBOX, kxIndexPanel::ID_INDEX_BOX);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(descending->GetObjectInfo().name, "T_DX");
    EXPECT_EQ(descending->m_indexBox->GetValue(), "T_DX");
    // Yes drops the edit and loads the other index, which therefore starts with status 0.
    answers.answers.push_back(wxID_YES);
    descending->m_indexBox->SetStringSelection("T_UK");
    Click(descending->m_indexBox, wxEVT_COMBOBOX, kxIndexPanel::ID_INDEX_BOX);
    EXPECT_EQ(descending->GetObjectInfo().name, "T_UK");
    EXPECT_EQ(descending->GetObjectInfo().status, 0);
    EXPECT_TRUE(descending->GetSQLs().empty());
    // This marks the index as changed without any field differing, so a clause left over from
    // T_DX, such as PCTFREE 20, would show up in the statement.
    descending->ValueChanged();
    EXPECT_EQ(descending->GetSQLs()[0], "ALTER INDEX T_UK REBUILD\n");  // nothing of the storage edit before
    // The 4 was stored with T_UK; a 2 here would be the dropped edit of T_DX.
    EXPECT_EQ(descending->m_parallel->GetValue(), "4");
    EXPECT_EQ(descending->m_grid->GetNumberRows(), 1);

    // An index the catalog does not have: the tab opens empty, the log says why.
    auto general = [] { return dynamic_cast<SimpleListLog*>(msgManager->FindLog("General")); };
    const size_t before = general() ? general()->GetLines().size() : 0;
    // The default status 0 says that the index exists, which sends the panel to the catalog to
    // look for it.
    auto* missing = Open<kxIndexPanel>(Info("VZ_IX_EDIT", "NO_SUCH", OT_INDEX));
    ASSERT_NE(general(), nullptr);
    ASSERT_EQ(general()->GetLines().size(), before + 1);
    EXPECT_TRUE(general()->GetLines().Last().EndsWith("Internal error - index VZ_IX_EDIT.NO_SUCH not found"));
    EXPECT_TRUE(missing->GetSQLs().empty());
}

TEST_F(KeyEditorsTest, ConstraintEditorAddsADisabledCheckThatEnablingListsTheOffendingRows)
{
    Start("VZ_CON_EDIT");
    Execute(*Session(), "create table emp (empno number, sal number)");
    // Oracle fills a table of this shape for EXCEPTIONS INTO. CONSTRAINT is a reserved word, so
    // the column name must be quoted.
    Execute(*Session(), "create table exceptions (row_id rowid, owner varchar2(30), table_name varchar2(30), "
                        "\"CONSTRAINT\" varchar2(30))");
    // This row breaks sal > 0 and the next one keeps it, so the check can be added disabled, but
    // enabling it must fail on exactly one row.
    Execute(*Session(), "insert into emp values (1, -5)");
    Execute(*Session(), "insert into emp values (2, 10)");

    auto* check = Open<kxConstraintPanel>(Info("VZ_CON_EDIT", "SAL_CK", OT_CHECK_CONSTRAINT, 1, "EMP"));
    check->m_condition->SetText("sal > 0");
    Click(check, wxEVT_CHECKBOX, kxConstraintPanel::ID_DISABLE);
    // The tick adds nothing to a disabled constraint. The statement ends in DISABLE, which Oracle
    // takes as not validated, and the catalog query below confirms it.
    check->m_checkOptions.validate->SetValue(true);
    ASSERT_EQ(check->GetSQLs().size(), 1u);
    EXPECT_EQ(check->GetSQLs()[0], "ALTER TABLE VZ_CON_EDIT.EMP ADD CONSTRAINT SAL_CK\nCHECK (\nsal > 0)\nDISABLE");
    ASSERT_TRUE(check->Compile());
    EXPECT_EQ(check->GetObjectInfo().status, 0);
    EXPECT_TRUE(check->GetSQLs().empty());
    // The condition reads back as it was written.
    EXPECT_EQ(check->m_condition->GetText(), "sal > 0");
    // So does one written in the table's DDL, with its deferral flags.
    Execute(*Session(), "create table orders (qty number, constraint qty_ck check (qty BETWEEN 1 AND 100) "
                        "deferrable initially deferred)");
    auto* deferred = Open<kxConstraintPanel>(Info("VZ_CON_EDIT", "QTY_CK", OT_CHECK_CONSTRAINT, 0, "ORDERS"));
    EXPECT_EQ(deferred->m_condition->GetText(), "qty BETWEEN 1 AND 100");
    EXPECT_TRUE(deferred->m_checkOptions.deferrable->GetValue());
    EXPECT_TRUE(deferred->m_checkOptions.initiallyDeferred->GetValue());
    EXPECT_EQ(Rows(Session(), "select status, validated from user_constraints where constraint_name = 'SAL_CK'"),
              "DISABLED|NOT VALIDATED");

    try {
        // The statement fails, yet the rowids it wrote to the exceptions table stay there. The
        // query after the catch joins them back to emp and finds empno 1, the row with -5.
        Execute(*Session(), "alter table emp enable constraint sal_ck exceptions into exceptions");
        ADD_FAILURE() << "enabled over an offending row";
    } catch (const kxConnection::exception& e) {
        EXPECT_TRUE(e.Contains("ORA-02293")) << e;
    }
    EXPECT_EQ(Rows(Session(), "select e.empno from exceptions x, emp e where e.rowid = x.row_id"), "1");

    // A primary key with two columns; the exceptions table name is checked.
    auto* key = Open<kxConstraintPanel>(Info("VZ_CON_EDIT", "EMP_PK", OT_PRIMARY_KEY, 1, "EMP"));
    ASSERT_EQ(key->m_available->GetCount(), 2u);
    key->m_available->SetSelection(1);
    // Both entries stay selected. The key columns follow the order of the list, EMPNO before SAL,
    // and not the order of selection.
    key->m_available->SetSelection(0);
    Click(key, wxEVT_BUTTON, kxConstraintPanel::ID_ADD);
    EXPECT_EQ(key->m_keyColumns->GetCount(), 2u);
    EXPECT_EQ(key->GetSQLs()[0], "ALTER TABLE VZ_CON_EDIT.EMP ADD CONSTRAINT EMP_PK\nPRIMARY KEY (\nEMPNO\n,SAL\n)");
    Click(key, wxEVT_CHECKBOX, kxConstraintPanel::ID_SAVE_EXCEPTIONS);
    // The name is written into the statement unquoted, so text that is not a plain name yields no
    // statement at all. A good one is put in capitals.
    key->m_options.exceptionsName->ChangeValue("exceptions; drop table emp");
    EXPECT_TRUE(key->GetSQLs().empty());
    key->m_options.exceptionsName->ChangeValue("exceptions");
    EXPECT_TRUE(key->GetSQLs()[0].EndsWith("\nEXCEPTIONS INTO EXCEPTIONS")) << key->GetSQLs()[0];
    ASSERT_TRUE(key->Compile());
    EXPECT_EQ(Rows(Session(), "select status from user_constraints where constraint_name = 'EMP_PK'"), "ENABLED");

    // A foreign key picked from the referenced table's keys.
    Execute(*Session(), "create table bonus (empno number, amount number)");
    auto* foreign = Open<kxConstraintPanel>(Info("VZ_CON_EDIT", "BONUS_FK", OT_FOREIGN_KEY, 1, "BONUS"));
    // The referenced schema starts as the constraint's own owner, so only the table has to be
    // picked.
    EXPECT_EQ(foreign->m_refSchema->GetValue(), "VZ_CON_EDIT");
    // A foreign key needs as many columns as the key it refers to. EMP_PK has two, so both columns
    // of BONUS are taken.
    Click(foreign, wxEVT_BUTTON, kxConstraintPanel::ID_ADD_ALL);
    ASSERT_NE(foreign->m_refTable->FindString("EMP"), wxNOT_FOUND);
    foreign->m_refTable->SetStringSelection("EMP");
    Click(foreign, wxEVT_COMBOBOX, kxConstraintPanel::ID_REF_TABLE);
    // EMP also has the check SAL_CK, but only its primary key can be referred to.
    ASSERT_EQ(foreign->m_refKeys->GetCount(), 1u);
    foreign->m_refKeys->SetSelection(0);
    Click(foreign, wxEVT_LISTBOX, kxConstraintPanel::ID_REF_KEY);
    EXPECT_EQ(foreign->m_refColumns->GetCount(), 2u);
    foreign->m_options.onDeleteCascade->SetValue(true);
    EXPECT_EQ(foreign->GetSQLs()[0], "ALTER TABLE VZ_CON_EDIT.BONUS ADD CONSTRAINT BONUS_FK\nFOREIGN KEY (\nEMPNO\n"
                                     ",AMOUNT\n)\nREFERENCES VZ_CON_EDIT.EMP\n(EMPNO\n,SAL\n)\nON DELETE CASCADE");
    ASSERT_TRUE(foreign->Compile());
    EXPECT_TRUE(foreign->m_options.onDeleteCascade->GetValue());
    // Oracle cannot change the delete rule of an existing foreign key, so the box shows the loaded
    // value but is locked.
    EXPECT_FALSE(foreign->m_options.onDeleteCascade->IsEnabled());
    EXPECT_EQ(foreign->m_refKeys->GetString(0), "EMP_PK");
    EXPECT_EQ(Rows(Session(), "select constraint_type, r_constraint_name, delete_rule from user_constraints "
                              "where constraint_name = 'BONUS_FK'"),
              "R|EMP_PK|CASCADE");

    // The existing check, opened from the catalog, is read-only.
    auto* loaded = Open<kxConstraintPanel>(Info("VZ_CON_EDIT", "SAL_CK", OT_CHECK_CONSTRAINT));
    EXPECT_EQ(loaded->m_kindLabel->GetLabel(), "Check");
    EXPECT_EQ(loaded->m_condition->GetText(), "sal > 0");
    EXPECT_FALSE(loaded->m_checkOptions.validate->IsEnabled());
    EXPECT_TRUE(loaded->GetSQLs().empty());
    EXPECT_EQ(loaded->m_constraintBox->GetCount(), 2u);
}

TEST_F(KeyEditorsTest, AnalyzeDialogComputesStatisticsAndShowsThem)
{
    Start("VZ_AN_DLG");
    Execute(*Session(), "create table emp (empno number, ename varchar2(10), deptno number)");
    // The levels 1 to 14 give deptno 20, 30, 10 and so on: fourteen rows with three different
    // values, which the row and key counts below rely on.
    Execute(*Session(), "insert into emp select level, 'E' || level, mod(level, 3) * 10 + 10 from dual "
                        "connect by level <= 14");
    Execute(*Session(), "create index emp_deptno on emp (deptno)");

    kxAnalyzeDlg table(frame->frame, -1, wxString(), Info("VZ_AN_DLG", "EMP", OT_TABLE));
    EXPECT_EQ(table.GetTitle(), "Analyze Table VZ_AN_DLG.EMP");
    // Without statistics the catalog holds no row count, and the label shows that as 0.
    EXPECT_EQ(table.m_labels[0]->GetLabel(), "Number of Rows: 0");
    EXPECT_FALSE(table.m_collect->IsEnabled());
    // Estimating needs a sample size.
    table.m_sample->ChangeValue("20");
    // The button's state is set by update events, which wx sends when idle. No event loop runs
    // here, so they are sent by hand.
    table.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(table.m_collect->IsEnabled());
    table.m_sample->ChangeValue("");
    table.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(table.m_collect->IsEnabled());
    table.m_compute->SetValue(true);
    Click(&table, wxEVT_RADIOBUTTON, kxAnalyzeDlg::ID_COMPUTE);
    EXPECT_TRUE(table.m_collect->IsEnabled());
    EXPECT_FALSE(table.m_sample->IsEnabled());

    vz::test::ModalAnswers answers;
    answers.answers.push_back(wxID_NO);
    Click(&table, wxEVT_BUTTON, kxAnalyzeDlg::ID_COLLECT);
    EXPECT_EQ(answers.messages.at(0), "Process object EMP?");
    // EMP does have a row in user_tables, so the empty text is a null num_rows: after No nothing
    // was analyzed.
    EXPECT_EQ(Rows(Session(), "select num_rows from user_tables where table_name = 'EMP'"), "");
    answers.answers.push_back(wxID_YES);
    Click(&table, wxEVT_BUTTON, kxAnalyzeDlg::ID_COLLECT);
    EXPECT_EQ(Rows(Session(), "select num_rows from all_tables where owner = 'VZ_AN_DLG' and table_name = 'EMP'"),
              "14");
    EXPECT_EQ(table.m_labels[0]->GetLabel(), "Number of Rows: 14");

    table.m_estimate->SetValue(true);
    table.m_sample->ChangeValue("5");
    table.m_rows->SetValue(true);
    // The statement is built from the controls as they stand and does not run, so unit and size
    // can be checked without touching the statistics.
    EXPECT_EQ(table.CollectStatement(), "Analyze table VZ_AN_DLG.EMP estimate statistics sample 5 ROWS");
    table.m_cascade->SetValue(true);
    EXPECT_EQ(table.ValidateStatement(), "Analyze table VZ_AN_DLG.EMP VALIDATE STRUCTURE CASCADE");
    table.m_chainedTable->ChangeValue("app_cr");
    // The statement puts the table name in capitals, while the question below shows it as it was
    // typed.
    EXPECT_EQ(table.ListChainedStatement(), "Analyze table VZ_AN_DLG.EMP list chained rows into APP_CR");
    answers.answers.push_back(wxID_YES);
    Click(&table, wxEVT_BUTTON, kxAnalyzeDlg::ID_CREATE_CHAINED);
    EXPECT_EQ(answers.messages.back(), "\"Create chained rows table app_cr?\"");
    Click(&table, wxEVT_BUTTON, kxAnalyzeDlg::ID_LIST_CHAINED);
    // The count also proves that the table was created, as the query would fail without it.
    EXPECT_EQ(Rows(Session(), "select count(*) from app_cr"), "0");
    // A name that is no name runs nothing and says why.
    const size_t before = LogLines().size();
    table.m_chainedTable->ChangeValue("x; drop table emp");
    Click(&table, wxEVT_BUTTON, kxAnalyzeDlg::ID_LIST_CHAINED);
    // One new line, the reason, is all that may appear, and the emp table must still be there with
    // its rows.
    EXPECT_EQ(LogLines().size(), before + 1);
    EXPECT_EQ(Rows(Session(), "select count(*) from emp"), "14");

    kxAnalyzeDlg index(frame->frame, -1, wxString(), Info("VZ_AN_DLG", "EMP_DEPTNO", OT_INDEX));
    EXPECT_EQ(index.GetTitle(), "Analyze Index VZ_AN_DLG.EMP_DEPTNO");
    // Chained rows and cascading to indexes concern tables, so both are switched off for an index.
    EXPECT_FALSE(index.m_listChained->IsEnabled());
    EXPECT_FALSE(index.m_cascade->IsEnabled());
    // The keys are the deptno values 10, 20 and 30.
    EXPECT_EQ(index.m_labels[4]->GetLabel(), "Distinct Keys: 3");
    EXPECT_EQ(index.ValidateStatement(), "Analyze index VZ_AN_DLG.EMP_DEPTNO VALIDATE STRUCTURE");
}

TEST_F(KeyEditorsTest, GrantDialogGrantsWithGrantOptionAndRevokeTakesItAway)
{
    // The grantee must exist before the dialog is opened, since the box of users is checked for
    // this name.
    dbtest::RecreateUser("VZ_GR_TO", "pw");
    Start("VZ_GR_OWN");
    Execute(*Session(), "create table emp (empno number, ename varchar2(10), deptno number)");
    Execute(*Session(), "insert into emp select level, 'E' || level, mod(level, 3) * 10 + 10 from dual "
                        "connect by level <= 14");

    // The last argument chooses the direction: true builds GRANT ... TO, false builds REVOKE ...
    // FROM.
    kxGrantDlg grant(frame->frame, -1, "Grant Object Priveleges", Info("VZ_GR_OWN", "EMP", OT_TABLE), true);
    // Check boxes are found by window id, counted from ID_FIRST_PRIVILEGE. EXECUTE does not apply
    // to a table, so its box is off from the start.
    EXPECT_FALSE(grant.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 3]->IsEnabled());  // EXECUTE
    grant.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 2]->SetValue(true);             // SELECT
    // OK needs a privilege and a grantee.
    grant.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(grant.m_ok->IsEnabled());
    grant.m_user->SetValue(true);
    Click(&grant, wxEVT_CHECKBOX, kxGrantDlg::ID_USER);
    EXPECT_FALSE(grant.m_public->GetValue());
    EXPECT_NE(grant.m_userBox->FindString("VZ_GR_TO"), wxNOT_FOUND);
    // The owner of the object is not offered as a grantee.
    EXPECT_EQ(grant.m_userBox->FindString("VZ_GR_OWN"), wxNOT_FOUND);
    // Three names are added but one grantee remains: the lower-case name is put in capitals, the
    // second is then a duplicate, and x,scott is refused because it is not a single name.
    grant.m_userBox->SetValue("vz_gr_to");
    Click(&grant, wxEVT_BUTTON, kxGrantDlg::ID_ADD);
    grant.m_userBox->SetValue("VZ_GR_TO");
    Click(&grant, wxEVT_BUTTON, kxGrantDlg::ID_ADD);
    grant.m_userBox->SetValue("x,scott");
    Click(&grant, wxEVT_BUTTON, kxGrantDlg::ID_ADD);
    ASSERT_EQ(grant.m_grantees->GetCount(), 1u);
    grant.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(grant.m_ok->IsEnabled());
    grant.m_grantOption->SetValue(true);
    EXPECT_EQ(grant.GetStatement(), "GRANT SELECT ON VZ_GR_OWN.EMP TO VZ_GR_TO WITH GRANT OPTION");
    grant.ExecuteGrant();
    const wxArrayString lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines.Last().EndsWith("Done..")) << lines.Last();
    EXPECT_EQ(Rows(Session(), "select grantee, privilege, grantable from all_tab_privs where table_name = 'EMP' "
                              "and table_schema = 'VZ_GR_OWN'"),
              "VZ_GR_TO|SELECT|YES");
    {
        // A session of the grantee shows that the grant works in use and is not merely listed in
        // the catalog.
        auto other = dbtest::Connect("VZ_GR_TO", "pw");
        EXPECT_EQ(Rows(other.get(), "select count(*) from vz_gr_own.emp"), "14");
        other->Disconnect();
    }

    // ALL unticks and disables the others; the type's rule still holds after.
    kxGrantDlg revoke(frame->frame, -1, "Revoke Object Priveleges", Info("VZ_GR_OWN", "EMP", OT_TABLE), false);
    auto* all = revoke.m_privileges[kxGrantDlg::ID_ALL];
    all->SetValue(true);
    Click(all, wxEVT_CHECKBOX, kxGrantDlg::ID_ALL);
    EXPECT_FALSE(revoke.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 2]->IsEnabled());
    all->SetValue(false);
    // The event's own value is still 1 here, so the handler has to go by the box, which was just
    // cleared.
    Click(all, wxEVT_CHECKBOX, kxGrantDlg::ID_ALL);
    EXPECT_TRUE(revoke.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 2]->IsEnabled());
    EXPECT_FALSE(revoke.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 3]->IsEnabled());
    revoke.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 2]->SetValue(true);
    revoke.m_user->SetValue(true);
    Click(&revoke, wxEVT_CHECKBOX, kxGrantDlg::ID_USER);
    revoke.m_userBox->SetValue("VZ_GR_TO");
    Click(&revoke, wxEVT_BUTTON, kxGrantDlg::ID_ADD);
    revoke.m_cascade->SetValue(true);
    // Ticking CASCADE CONSTRAINTS switches FORCE off, so the statement cannot carry both.
    Click(&revoke, wxEVT_CHECKBOX, kxGrantDlg::ID_CASCADE);
    EXPECT_FALSE(revoke.m_force->IsEnabled());
    EXPECT_EQ(revoke.GetStatement(), "REVOKE SELECT ON VZ_GR_OWN.EMP FROM VZ_GR_TO CASCADE CONSTRAINTS");
    revoke.ExecuteGrant();
    EXPECT_EQ(Rows(Session(), "select count(*) from all_tab_privs where table_schema = 'VZ_GR_OWN'"), "0");
    auto other = dbtest::Connect("VZ_GR_TO", "pw");
    try {
        Rows(other.get(), "select count(*) from vz_gr_own.emp");
        ADD_FAILURE() << "still granted";
    } catch (const kxConnection::exception& e) {
        // Oracle reports a table the user has no right to see as one that does not exist, so this
        // code means that the grant is gone.
        EXPECT_TRUE(e.Contains("ORA-00942")) << e;
    }
    other->Disconnect();
}

TEST_F(KeyEditorsTest, DirectoryGrantedFromTheDialogFeedsTheGranteesExternalTable)
{
    // The server reads the directory: a folder its account can enter.
    const wxString folder = wxFileName::CreateTempFileName("/tmp/vz-grdir-");
    // CreateTempFileName reserves the name by creating a file, which has to go before a folder can
    // take that name.
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755));
    // The temporary wxFFile closes at the end of this statement, so the rows are on disk before
    // the server reads them.
    wxFFile(folder + "/ids.csv", "w").Write("1,one\n2,two\n");
    // chmod sets the mode whatever the umask is, so that the server's account can read the file.
    chmod((folder + "/ids.csv").utf8_str(), 0644);
    dbtest::RecreateUser("VZ_GR_READER", "pw");
    // Start is not used because it would recreate the user it is given, and this session belongs
    // to the existing SYSTEM account. TearDown still cleans up, as the frame is kept in the same
    // member.
    frame = std::make_unique<wstest::SheetFrame>(config,
                                                 dbtest::Connect("SYSTEM", dbtest::Login().systemPassword).release());
    SetObjectsFrame(frame->frame);
    Execute(*Session(), "CREATE OR REPLACE DIRECTORY VZ_GR_FILES AS '" + folder + "'");
    auto reader = dbtest::Connect("VZ_GR_READER", "pw");
    const wxString seen = "select count(*) from all_directories where directory_name = 'VZ_GR_FILES'";
    // all_directories lists only what the asking user may use. The reader's one session is asked
    // before the grant, after it and after the revoke, and must answer 0, 1 and 0.
    EXPECT_EQ(Rows(reader.get(), seen), "0");

    kxGrantDlg grant(frame->frame, -1, "Grant Object Priveleges", Info("SYS", "VZ_GR_FILES", OT_DIRECTORY), true);
    grant.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 8]->SetValue(true);  // READ
    grant.m_privileges[kxGrantDlg::ID_FIRST_PRIVILEGE + 9]->SetValue(true);  // WRITE
    grant.m_user->SetValue(true);
    Click(&grant, wxEVT_CHECKBOX, kxGrantDlg::ID_USER);
    grant.m_userBox->SetValue("VZ_GR_READER");
    Click(&grant, wxEVT_BUTTON, kxGrantDlg::ID_ADD);
    // A directory belongs to no ordinary schema, so the statement has the word DIRECTORY and
    // leaves out the owner SYS.
    EXPECT_EQ(grant.GetStatement(), "GRANT READ,WRITE ON DIRECTORY VZ_GR_FILES TO VZ_GR_READER");
    grant.ExecuteGrant();
    ASSERT_TRUE(LogLines().Last().EndsWith("Done..")) << LogLines().Last();

    // The grantee sees the directory and reads through it.
    EXPECT_EQ(Rows(reader.get(), seen), "1");
    EXPECT_EQ(Rows(reader.get(), "select privilege from all_tab_privs where table_name = 'VZ_GR_FILES' "
                                 "and grantee = 'VZ_GR_READER' order by 1"),
              "READ;WRITE");
    Execute(*reader, "CREATE TABLE ids (id NUMBER, name VARCHAR2(10)) ORGANIZATION EXTERNAL (TYPE oracle_loader "
                     "DEFAULT DIRECTORY vz_gr_files ACCESS PARAMETERS (FIELDS TERMINATED BY ',') "
                     "LOCATION ('ids.csv'))");
    // Creating an external table does not load the rows; this query makes the server open ids.csv
    // through the directory, which is where READ is put to use.
    EXPECT_EQ(Rows(reader.get(), "select id, name from ids order by id"), "1|one;2|two");

    kxGrantDlg revoke(frame->frame, -1, "Revoke Object Priveleges", Info("SYS", "VZ_GR_FILES", OT_DIRECTORY),
                      false);
    revoke.m_privileges[kxGrantDlg::ID_ALL]->SetValue(true);
    revoke.m_user->SetValue(true);
    Click(&revoke, wxEVT_CHECKBOX, kxGrantDlg::ID_USER);
    revoke.m_userBox->SetValue("VZ_GR_READER");
    Click(&revoke, wxEVT_BUTTON, kxGrantDlg::ID_ADD);
    EXPECT_EQ(revoke.GetStatement(), "REVOKE ALL ON DIRECTORY VZ_GR_FILES FROM VZ_GR_READER");
    revoke.ExecuteGrant();
    ASSERT_TRUE(LogLines().Last().EndsWith("Done..")) << LogLines().Last();
    EXPECT_EQ(Rows(reader.get(), seen), "0");
    // TearDown disconnects only the frame's session, so the reader is closed here.
    reader->Disconnect();
    // The directory is not part of a test user's schema, so recreating the users would not remove
    // it.
    Execute(*Session(), "DROP DIRECTORY VZ_GR_FILES");
    // wxRmdir removes only an empty folder, so the file goes first.
    wxRemoveFile(folder + "/ids.csv");
    wxRmdir(folder);
}

}  // namespace
