// The object list and the DDL compare dialog in a main frame on sandbox
// sessions: the catalog kinds of list load once, a dropped row's statement
// quotes its names, and SCOTT.EMP compared with a changed copy in another
// schema shows the changed lines in the compare viewer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "diff/compare_widget.h"
#include "objects/difference_dialog.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "support/modal_answers.h"

using namespace COMMOM;
using vz::test::Pump;

namespace {

// Passes an empty value list, so values have to be written into the statement text itself.
void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// Reads the first column of the first row. A query without rows gives -1, which keeps it apart
// from a real count of 0 that the drop checks wait for.
int Count(kxConnection& session, const wxString& sql)
{
    kxQuery query(&session, sql);
    return query.eof() ? -1 : query.readValue().toInt();
}

// Reads the cells through the control, so the texts are those the user sees, in the order shown.
std::vector<wxString> Shown(kxListCtrl* list, int column)
{
    std::vector<wxString> out;
    for (long i = 0; i < list->GetItemCount(); ++i)
        out.push_back(list->GetItemText(i, column));
    return out;
}

bool Has(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

using Side = kxDifferenceDlg::Side;

// The session chosen on the "Compare Againt" side.
kxConnection* dialogSession(kxDifferenceDlg& dialog)
{
    // The combo box keeps the connection pointer as client data of its entry. An entry must be
    // selected, since the selection is used as an index without a check.
    wxComboBox* box = dialog.Against().sessionBox;
    return static_cast<kxConnection*>(box->GetClientData(unsigned(box->GetSelection())));
}

// Matches the whole text of the first column. The result is a row position, good only until a row
// before it is removed or the list is reordered.
long Find(kxListCtrl* list, const wxString& text)
{
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == text)
            return i;
    return -1;
}

// Holds the main frame for one test. A test calls Start before it uses frame, List or Session,
// because SetUp builds nothing.
class ListFrameTest : public testing::Test {
protected:
    // Ownership of the session passes to the sheet frame. A null session is accepted for tests
    // that feed rows in directly, but Session() and LogLines() must then be left alone.
    void Start(std::unique_ptr<kxConnection> session)
    {
        frame = std::make_unique<wstest::SheetFrame>(config, session.release());
        SetObjectsFrame(frame->frame);
    }
    void TearDown() override
    {
        // The frame is destroyed while it is still registered, and the registration is cleared
        // afterwards so that the next test doesn't find a dead pointer.
        frame.reset();
        SetObjectsFrame(nullptr);
    }
    kxConnection& Session() const { return *frame->tab->GetConnection(); }
    wxArrayString LogLines() const
    {
        // The log is looked up by the session's display name. If there is none, or it is of
        // another class, the result is an empty array, so callers check the size before they index
        // it.
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session().GetDisplayName()));
        return log ? log->GetLines() : wxArrayString();
    }
    kxListCtrl* List(ListType kind)
    {
        // The list is a child of the frame, which deletes it; tests keep the plain pointer and
        // must not delete it themselves.
        return new kxListCtrl(kind, frame->frame, -1, wxDefaultPosition, wxSize(400, 200),
                              wxLC_REPORT);
    }

    // Declared before the frame, so it is destroyed after it and the configuration directory
    // outlasts the window that was given it.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

}  // namespace

TEST_F(ListFrameTest, CatalogListsLoadOnceAndDropRowsByQuotedNames)
{
    dbtest::RecreateUser("VZ_OLIST", "pw");
    Start(dbtest::Connect("VZ_OLIST", "pw"));
    // The constraint and the index have a dot and mixed case in their names. VZ_OLIST.Chk.Dot
    // can't be split back reliably, and an unquoted name would be upper-cased by the server, so
    // dropping works only if the row keeps owner and name apart and quotes them.
    Execute(Session(), "create table T (ID number(4) constraint PK_T primary key, NAME "
                       "varchar2(10) constraint \"Chk.Dot\" check (NAME <> 'x'))");
    Execute(Session(), "create index \"Idx.Dot\" on T (NAME)");
    Execute(Session(), "create trigger T_BI before insert on T for each row begin null; end;");
    Execute(Session(), "create view V as select ID from T");

    kxObjectInfo table;
    table.owner = "VZ_OLIST";
    table.name = "T";
    table.type = OT_TABLE;

    kxListCtrl* indexes = List(LIST_INDEXES);
    indexes->Refresh(table, true);
    EXPECT_TRUE(indexes->IsLoaded());
    EXPECT_TRUE(Has(Shown(indexes, 0), "VZ_OLIST.Idx.Dot"));
    EXPECT_EQ(indexes->GetColumnCount(), 2);

    kxListCtrl* constraints = List(LIST_CONSTRAINTS);
    constraints->Refresh(table, true);
    // This position is used again for both constraint drops below. It stays right because the list
    // isn't loaded again and answering No removes no row.
    const long check = Find(constraints, "VZ_OLIST.Chk.Dot");
    ASSERT_GE(check, 0);
    EXPECT_EQ(constraints->GetItemText(check, 1), "Check");
    // The image number is the object type itself, so the order of the icons has to follow the
    // ObjectType values.
    EXPECT_EQ(constraints->OnGetItemImage(check), int(OT_CHECK_CONSTRAINT));
    const long pk = Find(constraints, "VZ_OLIST.PK_T");
    ASSERT_GE(pk, 0);
    EXPECT_EQ(constraints->OnGetItemImage(pk), int(OT_PRIMARY_KEY));

    kxListCtrl* triggers = List(LIST_TRIGGERS);
    triggers->Refresh(table, true);
    // Comparing the whole column also proves that the trigger is the sole row.
    EXPECT_EQ(Shown(triggers, 0), std::vector<wxString>{"VZ_OLIST.T_BI"});
    EXPECT_EQ(triggers->OnGetItemImage(0), int(OT_TRIGGER));

    kxListCtrl* dependencies = List(LIST_DEPENDENCIES);
    dependencies->Refresh(table, true);
    const long view = Find(dependencies, "VZ_OLIST.V");
    ASSERT_GE(view, 0);
    EXPECT_EQ(dependencies->GetItemText(view, 1), "VIEW");
    // The third column tells the direction: V selects from T, so it depends on the listed table.
    EXPECT_EQ(dependencies->GetItemText(view, 2), "Dependent Object");

    // Showing a page again reads nothing: the list keeps its first rows.
    Execute(Session(), "drop view V");
    dependencies->Refresh(table, true);
    EXPECT_GE(Find(dependencies, "VZ_OLIST.V"), 0);

    // No in the confirmation leaves everything as it was.
    const size_t linesBefore = LogLines().size();
    {
        // The answers apply while this object lives, and the block ends it before the next set is
        // queued, so the message count starts at zero again.
        vz::test::ModalAnswers answers;
        answers.answers.push_back(wxID_NO);
        // DropSelected works on the selection and takes no row, so the row must be selected first.
        constraints->SetItemState(check, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        constraints->DropSelected();
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0], "Are you sure to you want to drop Constraint Chk.Dot");
        EXPECT_EQ(answers.captions[0], "Confirmation");
    }
    EXPECT_EQ(LogLines().size(), linesBefore);

    // Yes drops the index by its quoted names, and the row leaves the list.
    const long index = Find(indexes, "VZ_OLIST.Idx.Dot");
    const int rows = indexes->GetItemCount();
    {
        vz::test::ModalAnswers answers;
        answers.answers.push_back(wxID_YES);
        indexes->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        indexes->DropSelected();
    }
    EXPECT_EQ(indexes->GetItemCount(), rows - 1);
    EXPECT_LT(Find(indexes, "VZ_OLIST.Idx.Dot"), 0);
    // The row leaving the list doesn't prove that the server dropped the index, so the catalog is
    // asked as well.
    EXPECT_EQ(Count(Session(), "select count(*) from user_indexes where index_name = 'Idx.Dot'"), 0);
    const wxArrayString lines = LogLines();
    ASSERT_GE(lines.size(), linesBefore + 3);
    EXPECT_TRUE(lines[linesBefore + 1].EndsWith("Executing DROP INDEX \"VZ_OLIST\".\"Idx.Dot\""))
        << lines[linesBefore + 1];
    EXPECT_TRUE(lines[linesBefore + 2].EndsWith("Dropped successfully"));

    // The constraint goes with CASCADE from the listed table.
    {
        vz::test::ModalAnswers answers;
        answers.answers.push_back(wxID_YES);
        // The position found earlier still holds, because the index was dropped from a different
        // list.
        constraints->SetItemState(check, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        constraints->DropSelected();
    }
    EXPECT_EQ(Count(Session(), "select count(*) from user_constraints where constraint_name = "
                               "'Chk.Dot'"),
              0);
}

TEST_F(ListFrameTest, SearchRowsOfTypesBeyondTheIconsShowTheEmptyIcon)
{
    Start(nullptr);
    kxListCtrl* list = List(LIST_SEARCH_OBJECTS);
    EXPECT_EQ(list->LoadSearchObjects(ListTextRows{{"C", "S", "JAVA CLASS", "", "", "VALID"},
                                                   {"Q", "S", "QUEUE", "", "", "VALID"},
                                                   {"T", "S", "TABLE", "", "", "VALID"}}),
              3);
    // JAVA CLASS and QUEUE are valid rows without an icon and give 0, whereas row 3 lies past the
    // end and gives -1. Text past the end is empty, so a late paint request does no harm.
    EXPECT_EQ(list->OnGetItemImage(0), 0);
    EXPECT_EQ(list->OnGetItemImage(1), 0);
    EXPECT_EQ(list->OnGetItemImage(2), int(OT_TABLE));
    EXPECT_EQ(list->OnGetItemImage(3), -1);
    EXPECT_EQ(list->OnGetItemText(7, 0), "");
    list->ClearItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    // Clearing also resets the loaded mark, not just the rows.
    EXPECT_FALSE(list->IsLoaded());
}

TEST_F(ListFrameTest, EmpAgainstAChangedCopyInAnotherSchemaShowsTheChangedLines)
{
    dbtest::RecreateUser("VZ_DIFF", "pw");
    std::unique_ptr<kxConnection> other = dbtest::Connect("VZ_DIFF", "pw");
    // ENAME is wider here than in SCOTT.EMP, which is the difference looked for in the viewer.
    Execute(*other, "CREATE TABLE EMP (EMPNO NUMBER(4) NOT NULL, ENAME VARCHAR2(30), JOB "
                    "VARCHAR2(9), MGR NUMBER(4), HIREDATE DATE, SAL NUMBER(7,2), COMM "
                    "NUMBER(7,2), DEPTNO NUMBER(2))");
    Start(dbtest::ConnectScott());
    // Read before the connection is released into the combo box below, since the smart pointer is
    // null after that.
    const wxString otherName = other->GetDisplayName();
    // Must come before the dialog is built, which offers the frame's sessions: the SCOTT session
    // at position 0 and this one at 1.
    frame->frame->GetConnectionCombo()->Append(otherName, other.release());

    kxDifferenceDlg dialog(frame->frame, -1, "View Difference");
    ASSERT_EQ(dialog.Selected().sessionBox->GetCount(), 2u);
    EXPECT_TRUE(dialog.Selected().objectRadio->GetValue());
    EXPECT_EQ(dialog.Selected().typeBox->GetValue(), "TABLE");

    // Refusals leave the dialog open with a status text.
    dialog.Selected().nameText->SetValue("emp");
    EXPECT_FALSE(dialog.Comparison());
    EXPECT_EQ(dialog.GetStatusBar()->GetStatusText(), "Object name must in \"Schema.Name\" Format..");
    // Switching to the script side with no script chosen gives a different refusal, so the name
    // left in the text box plays no part.
    dialog.Selected().scriptRadio->SetValue(true);
    EXPECT_FALSE(dialog.Comparison());
    EXPECT_EQ(dialog.GetStatusBar()->GetStatusText(), "Selected object is Empty");
    dialog.Selected().objectRadio->SetValue(true);

    dialog.Selected().nameText->SetValue("scott.emp");
    dialog.Against().sessionBox->SetSelection(1);
    dialog.Against().nameText->SetValue("vz_diff.emp");
    ASSERT_TRUE(dialog.Comparison()) << dialog.GetStatusBar()->GetStatusText();
    auto* viewer = dynamic_cast<CompareWidget*>(dialog.GetLastViewer());
    ASSERT_NE(viewer, nullptr);
    const CmpMgr* engine = viewer->GetCmpMgr();
    // The captions carry the names as looked up: scott.emp was typed and SCOTT.EMP is shown.
    EXPECT_EQ(engine->m_leftFile, "TABLE : SCOTT.EMP ON " + Session().GetDisplayName());
    EXPECT_EQ(engine->m_rightFile, "TABLE : VZ_DIFF.EMP ON " + otherName);
    bool enameChanged = false;
    const CDiff& diff = engine->m_diff;
    // Both sides are read at the same position, so a changed line faces its counterpart. The left
    // line must be marked 'C' and mention ENAME while the right one has VARCHAR2(30); a difference
    // elsewhere doesn't set the flag. The shorter side bounds the loop.
    for (size_t i = 0; i < diff.m_left.size() && i < diff.m_right.size(); ++i)
        if (diff.m_left[i].kind == 'C' && diff.m_left[i].text.Contains("ENAME") &&
            diff.m_right[i].text.Contains("VARCHAR2(30)"))
            enameChanged = true;
    EXPECT_TRUE(enameChanged);
    EXPECT_GT(engine->m_changed, 0);
    // wxWidgets may put off deleting a top-level window until it is idle, so events are pumped
    // before the next comparison opens another viewer.
    viewer->Destroy();
    Pump(20);

    // An object picked through ".." keeps its names as the catalog has them.
    Execute(*dialogSession(dialog), "CREATE TABLE \"Emp Copy\" (EMPNO NUMBER(4))");
    Side& against = dialog.Against();
    // The picked names are set together with the text they were shown as, and the text box repeats
    // that text. Read as typed input it would become VZ_DIFF.EMP COPY, which names no table here.
    against.picked.owner = "VZ_DIFF";
    against.picked.name = "Emp Copy";
    against.pickedText = "VZ_DIFF.Emp Copy";
    against.nameText->SetValue(against.pickedText);
    ASSERT_TRUE(dialog.Comparison()) << dialog.GetStatusBar()->GetStatusText();
    auto* copyViewer = dynamic_cast<CompareWidget*>(dialog.GetLastViewer());
    ASSERT_NE(copyViewer, nullptr);
    EXPECT_EQ(copyViewer->GetCmpMgr()->m_rightFile, "TABLE : VZ_DIFF.Emp Copy ON " + otherName);
    copyViewer->Destroy();
    Pump(20);

    // Without a compare program the external tool cannot be chosen.
    dialog.GetExternalCheck()->SetValue(true);
    // Setting a check box from code sends no event in wxWidgets, so the click is built by hand,
    // with 1 for checked.
    wxCommandEvent check(wxEVT_CHECKBOX, kxDifferenceDlg::ID_EXTERNAL);
    check.SetInt(1);
    dialog.GetEventHandler()->ProcessEvent(check);
    EXPECT_FALSE(dialog.GetExternalCheck()->GetValue());
    EXPECT_EQ(dialog.GetStatusBar()->GetStatusText(),
              "External Comparison Tool doesn't setup(See Options Menu)");
}

TEST_F(ListFrameTest, TheFramesViewDifferenceCommandRunsTheDialog)
{
    Start(dbtest::ConnectScott());
    vz::test::ModalAnswers answers;
    wxString title;
    // Stands in for the user once the dialog is shown: the title is copied while the dialog
    // exists, and Cancel ends it without a comparison.
    answers.other = [&title](wxDialog* dialog) {
        title = dialog->GetTitle();
        return int(wxID_CANCEL);
    };
    wxCommandEvent command(wxEVT_MENU, 6095);
    frame->frame->GetEventHandler()->ProcessEvent(command);
    // The title stays empty if no dialog opens, so this also proves that the command reached its
    // handler.
    EXPECT_EQ(title, "View Difference");
}
