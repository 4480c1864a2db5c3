// Object and collection values from the sandbox on the object value viewer,
// and the user types in the data-type editor's tree.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "support/gui_helpers.h"
#include "widgets/tree_combo_editor.h"
#include "support/modal_answers.h"
#include "widgets/image_editor.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/object_viewer.h"
#include "worksheet/value_viewers.h"

namespace {

// The user with its types and one row is made once for the suite, and each test opens a connection
// of its own to it. The tests leave this schema unchanged, so their order does not matter.
class ObjectValuesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("WS_TYPES", "pw");
        auto session = dbtest::Connect("WS_TYPES", "pw");
        // The order counts: addr_t must exist before person_t and people_t refer to it, and the
        // types before the table. The closing commit makes the inserted row visible to the
        // connections the tests open later.
        for (const char* sql :
             {"CREATE TYPE addr_t AS OBJECT (street VARCHAR2(30), city VARCHAR2(20), zip NUMBER(5))",
              "CREATE TYPE phones_t AS VARRAY(3) OF VARCHAR2(15)",
              "CREATE TYPE person_t AS OBJECT (name VARCHAR2(20), home addr_t, note VARCHAR2(10))",
              "CREATE TYPE people_t AS TABLE OF addr_t",
              "CREATE TABLE people (id NUMBER, who person_t, phones phones_t)",
              "INSERT INTO people VALUES (1, person_t('Ann', addr_t('Main St 1', 'Springfield', 12345), 'x'), "
              "phones_t('555-1', '555-2'))",
              "commit"})
            kxQuery(session.get(), wxString(sql));
    }
    void SetUp() override { session = dbtest::Connect("WS_TYPES", "pw"); }

    std::unique_ptr<kxConnection> session;
};

// The marker keeps an absent property apart from one whose value is empty. Names of nested
// attributes are dotted, as in HOME.CITY.
wxString ValueOf(wxPropertyGrid* grid, const wxString& name)
{
    wxPGProperty* p = grid->GetPropertyByName(name);
    return p ? p->GetValueAsString() : wxString("<missing>");
}

TEST_F(ObjectValuesTest, ObjectAttributesAndCollectionElementsBecomeRows)
{
    kxQuery query(session.get(), wxString("select who, phones from people where id = 1"));
    ASSERT_FALSE(query.eof());
    std::vector<kxQuery::queryDescribe> columns = query.describe();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].m_type, OCI_CDT_OBJECT);
    EXPECT_EQ(columns[1].m_type, OCI_CDT_COLLECTION);
    // Each call reads the next column of the row, so who has to be read before phones. The caller
    // owns the returned value.
    std::unique_ptr<kxWValue> who(query.readValue1());
    std::unique_ptr<kxWValue> phones(query.readValue1());
    ASSERT_TRUE(who && phones);

    EXPECT_EQ(ObjectViewerTitle(columns[0]), "Object :PERSON_T");
    kxDisplayObjsDlg person(nullptr, -1, ObjectViewerTitle(columns[0]));
    person.PopulateProperty(who.get(), columns[0]);
    wxPropertyGrid* grid = person.grid();
    EXPECT_EQ(ValueOf(grid, "NAME"), "Ann");
    wxPGProperty* home = grid->GetPropertyByName("HOME");
    ASSERT_NE(home, nullptr);
    // A nested object is a category heading that holds its attributes as children, not a row with
    // a value of its own.
    EXPECT_TRUE(home->IsCategory());
    EXPECT_EQ(ValueOf(grid, "HOME.CITY"), "Springfield");
    EXPECT_EQ(ValueOf(grid, "HOME.ZIP"), "12345");
    // Attributes after a nested object are back at the top level.
    wxPGProperty* note = grid->GetPropertyByName("NOTE");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetParent(), grid->GetRoot());

    kxDisplayObjsDlg list(nullptr, -1, ObjectViewerTitle(columns[1]));
    list.PopulateProperty(phones.get(), columns[1]);
    std::vector<std::pair<wxString, wxString>> rows;
    for (wxPropertyGridIterator it = list.grid()->GetIterator(); !it.AtEnd(); ++it)
        rows.emplace_back((*it)->GetLabel(), (*it)->GetValueAsString());
    // Elements are numbered from zero, and the blanks after the index are part of the label. The
    // VARRAY has room for three elements, but just the two stored ones become rows.
    const std::vector<std::pair<wxString, wxString>> expected = {{"[0]        ", "555-1"}, {"[1]        ", "555-2"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(ObjectValuesTest, ADoubleClickedObjectCellOpensTheViewerOnItsValue)
{
    wxFrame frame(nullptr, wxID_ANY, "grid");
    auto* grid = new kxDataGrid(&frame, 1);
    // The true argument hands the table to the grid, which deletes it; the grid in turn is
    // destroyed with its parent frame.
    grid->SetTable(new kxDataGridTable(new kxQuery(session.get(), wxString("select id, who, phones from people"))),
                   true);
    grid->fetchData();
    ASSERT_EQ(grid->GetNumberRows(), 1);
    vz::test::ModalAnswers answers;
    std::vector<wxString> shown;
    // Stands in for the user: it notes the title and, if the dialog is the object viewer, its NAME
    // row, then answers Cancel. A different dialog would leave an entry without the bar.
    answers.other = [&](wxDialog* dialog) {
        auto* viewer = dynamic_cast<kxDisplayObjsDlg*>(dialog);
        shown.push_back(dialog->GetTitle() + (viewer ? "|" + ValueOf(viewer->grid(), "NAME") : wxString()));
        return static_cast<int>(wxID_CANCEL);
    };
    // ID is a plain number, so the call returns false and adds nothing to the list. A collection
    // has no NAME attribute, hence the marker in the second expected entry.
    EXPECT_FALSE(ShowCellValue(*grid, 0, 0));
    EXPECT_TRUE(ShowCellValue(*grid, 0, 1));
    EXPECT_TRUE(ShowCellValue(*grid, 0, 2));
    const std::vector<wxString> expected = {"Object :PERSON_T|Ann", "Object :PHONES_T|<missing>"};
    EXPECT_EQ(shown, expected);
}

// The viewer changes no value: a large-object attribute opens its LOB
// editor read-only, where nothing typed, loaded or cleared goes unseen.
TEST_F(ObjectValuesTest, ALargeObjectAttributeOpensItsEditorReadOnly)
{
    // The column description and the value are built by hand, so no LOB is needed in the schema.
    // They are parallel trees: the first child of the value belongs to the first entry in
    // m_children.
    kxQuery::queryDescribe column;
    column.m_type = OCI_CDT_OBJECT;
    kxQuery::queryDescribe body;
    body.m_colName = "BODY";
    body.m_type = OCI_CDT_LOB;
    body.m_subType = OCI_CLOB;
    column.m_children.push_back(body);
    kxWValue value(wxString("<OBJECT>"));
    value.AddChild(new kxWValue(wxString("clob text")));
    kxDisplayObjsDlg viewer(nullptr, -1, "Object :DOC_T");
    viewer.PopulateProperty(&value, column);
    auto* property = dynamic_cast<wxTestStringProperty*>(viewer.grid()->GetPropertyByName("BODY"));
    ASSERT_NE(property, nullptr);
    viewer.grid()->SelectProperty(property);
    vz::test::ModalAnswers answers;
    wxString text;
    // These start as the opposite of what is expected, so the test also fails if no LOB editor
    // opens at all.
    bool readOnly = false, loadable = true;
    answers.other = [&](wxDialog* dialog) {
        if (auto* editor = dynamic_cast<ImageEditor*>(dialog)) {
            text = editor->textPage()->GetText();
            readOnly = editor->textPage()->GetReadOnly();
            // One enabled tool is enough to set this, so the check below needs both loading and
            // clearing to be off.
            loadable = editor->toolBar()->GetToolEnabled(ImageEditor::ID_LOAD) ||
                       editor->toolBar()->GetToolEnabled(ImageEditor::ID_CLEAR);
        }
        // Closing with OK is the answer that would accept an edit, so the read-only state is
        // checked on the path where it matters.
        return static_cast<int>(wxID_OK);
    };
    wxString shown;
    EXPECT_TRUE(property->OnButtonClick(viewer.grid(), shown));
    EXPECT_EQ(text, "clob text");
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(loadable);
}

TEST_F(ObjectValuesTest, UserTypesFillTheirBranchOfTheTypeTreeByOwner)
{
    wxFrame frame(nullptr, wxID_ANY, "types");
    auto* editor = new TreeComboEditor;
    editor->Create(&frame, wxID_ANY, nullptr);
    EXPECT_EQ(editor->GetValue(), "VARCHAR2");
    TreeCtrlComboPopup* tree = editor->Popup();
    kxConnection* s = session.get();
    // The tree asks for its connection through a function. The lambda holds a plain pointer, which
    // stays valid because the fixture keeps the connection until the test is over.
    tree->SetSession([s] { return s; });

    tree->SetStringValue("CHAR");
    ASSERT_TRUE(tree->GetSelection().IsOk());
    EXPECT_EQ(tree->GetItemText(tree->GetItemParent(tree->GetSelection())), "Build-In");
    // Choosing the ANSI entry leaves CHAR in place, so an entry that merely groups types does not
    // become the value.
    tree->Choose(tree->FindText(tree->GetRootItem(), "ANSI"));
    EXPECT_EQ(tree->GetStringValue(), "CHAR");

    // The owner is looked up after the branch has been expanded, with the session function already
    // set.
    tree->Expand(tree->UserBranch());
    const wxTreeItemId owner = tree->FindText(tree->UserBranch(), "WS_TYPES");
    ASSERT_TRUE(owner.IsOk());
    wxArrayString names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(owner, cookie); c.IsOk(); c = tree->GetNextChild(owner, cookie))
        names.Add(tree->GetItemText(c));
    // Sorting makes the comparison independent of the order in the tree. PEOPLE_T is listed
    // although no table column uses it, so the names come from the types themselves.
    names.Sort();
    EXPECT_EQ(wxJoin(names, ','), "ADDR_T,PEOPLE_T,PERSON_T,PHONES_T");
    tree->Choose(tree->FindText(owner, "PHONES_T"));
    EXPECT_EQ(tree->GetStringValue(), "PHONES_T");
    // The editor is reference counted and was made here with one reference. Destroy removes its
    // control while the frame still exists, and DecRef then deletes the editor, so the two calls
    // cannot be swapped.
    editor->Destroy();
    editor->DecRef();
}

}  // namespace
