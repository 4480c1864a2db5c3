// The stored-code editor and the invalid-objects tab on a sandbox session:
// a package created in the editor shows its compile error at the error's
// line and column and the body's status Invalid, and becomes VALID once
// fixed; the code explorer lists its
// members sorted and follows edits; the warnings setting goes to the server
// and comes back; a Java source is created; three invalid units (one using
// another) are compiled until all are valid.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "plsql/code_explorer.h"
#include "plsql/invalid_objects.h"
#include "plsql/plsql_editor.h"
#include "objects/plsql_source_panel.h"
#include "support/modal_answers.h"
#include "support/toolkit_log.h"

using namespace COMMOM;
using vz::test::Pump;

// Readable texts in failure messages.
void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_str().data() << '"';
}

namespace {

// For statements without bind values, which is how the tests create their units.
void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// Joins the values read with "|" and returns an empty string for no rows. Column borders would not
// show in the result, so the queries here glue their columns together in SQL and select one value
// per row.
wxString Rows(kxConnection& session, const wxString& sql)
{
    kxQuery q(&session, sql);
    wxString out;
    while (!q.eof())
        out += (out.empty() ? "" : "|") + wxString(q.readValue());
    return out;
}

const char* const kOwner = "VZ_PLSQL_ED";

// The tests pass status 1 for a unit still to be created and 0 for one that is already in the
// database.
kxObjectInfo Unit(ObjectType type, const wxString& name, int status)
{
    kxObjectInfo info;
    info.type = type;
    info.owner = kOwner;
    info.name = name;
    info.status = status;
    return info;
}

// The labels of the children of an item of the explorer.
std::vector<wxString> Labels(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<wxString> out;
    wxTreeItemIdValue cookie;
    // The cookie carries the position from one call to the next, so both calls must share it. The
    // labels come out in the order the tree shows them.
    for (wxTreeItemId i = tree->GetFirstChild(parent, cookie); i.IsOk(); i = tree->GetNextChild(parent, cookie))
        out.push_back(tree->GetItemText(i));
    return out;
}

// The unit is the first item below the tree's root, and its members hang below it. The result is
// not valid while the tree is empty, so callers test it with IsOk where that matters.
wxTreeItemId UnitItem(wxTreeCtrl* tree)
{
    wxTreeItemIdValue cookie;
    return tree->GetFirstChild(tree->GetRootItem(), cookie);
}

// Declares zeta before alpha, so that a sorted list can be told from one in the order of the text.
// The helper of the body is left out on purpose of this spec, which makes it private.
const char* kSpec =
    "PACKAGE VZ_ACC_PKG AS\n"
    "  g_count NUMBER := 0;\n"
    "  PROCEDURE zeta(p_n NUMBER);\n"
    "  FUNCTION alpha RETURN NUMBER;\n"
    "END VZ_ACC_PKG;\n";

// Line 12 column 5 calls a procedure that does not exist.
const char* kBadBody =
    "PACKAGE BODY VZ_ACC_PKG AS\n"       // 1
    "  PROCEDURE helper IS\n"            // 2
    "  BEGIN\n"                          // 3
    "    g_count := g_count + 1;\n"      // 4
    "  END helper;\n"                    // 5
    "  FUNCTION alpha RETURN NUMBER IS\n"  // 6
    "  BEGIN\n"                          // 7
    "    RETURN g_count;\n"              // 8
    "  END alpha;\n"                     // 9
    "  PROCEDURE zeta(p_n NUMBER) IS\n"  // 10
    "  BEGIN\n"                          // 11
    "    no_such_proc(p_n);\n"           // 12
    "    helper;\n"                      // 13
    "  END zeta;\n"                      // 14
    "END VZ_ACC_PKG;\n";

// Gives each test a fresh schema, a frame with one connected tab, and the two global pointers to
// them that the other parts of the program use. The helpers open an editor page in that tab and
// wait for its outline.
class PlsqlEditorTest : public testing::Test {
protected:
    // The user has to exist before the connection is made, and the frame before its session can be
    // named as the one for listings.
    void SetUp() override
    {
        // A schema of its own: other tests count and read SCOTT's objects.
        dbtest::RecreateUser(kOwner, "pw_ed");
        // release() gives up the connection as a bare pointer to the frame. From here on it is
        // reached through the tab.
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(kOwner, "pw_ed").release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(Session());
    }
    // Takes things down in the reverse order. The global pointers are cleared first so that
    // nothing finds the session or the frame through them any more, and the disconnect still needs
    // the tab, so the frame goes last.
    void TearDown() override
    {
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }

    kxPLSQLeditor* Open(const kxObjectInfo& info)
    {
        // Created with the tab as its parent, so the window tree deletes it and the tests keep
        // only a borrowed pointer.
        auto* editor = new kxPLSQLeditor(frame->tab, -1, info, "panel");
        frame->tab->AddObjectPage(editor, info);
        Pump(50);
        return editor;
    }
    // Until the outline parse of the editor has reported back.
    bool WaitForOutline(kxPLSQLeditor* editor, int ms = 10000)
    {
        wxStopWatch watch;
        // Pumps before the first look, so that a parse which a waiting event is about to start is
        // not missed. The thread's report also arrives through the event loop, so a plain sleep
        // here would never see the end. On a timeout the result is false.
        do
            Pump(20);
        while (editor->GetExplorer()->IsParsing() && watch.Time() < ms);
        return !editor->GetExplorer()->IsParsing();
    }

    // Members are destroyed from the last to the first: the frame goes before the settings folder
    // it was given, and the watch for toolkit complaints goes after both.
    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

}  // namespace

TEST_F(PlsqlEditorTest, NewPackageShowsItsErrorThenCompilesValid)
{
    vz::test::ModalAnswers answers;
    // Queued before the editor opens, because the question comes up while Open is still running.
    answers.answers.push_back(wxID_YES);  // also create the body
    kxPLSQLeditor* editor = Open(Unit(OT_PACKAGE, "VZ_ACC_PKG", 1));
    // One question was asked, and the yes to it is why there are two pages below.
    ASSERT_EQ(answers.messages.size(), 1u);
    kxPLSQLSource* source = editor->GetSource();
    ASSERT_EQ(source->GetPageCount(), 2u);
    EXPECT_EQ(source->GetPageText(0), "Spec");
    EXPECT_EQ(source->GetPageText(1), "Body");
    ASSERT_TRUE(WaitForOutline(editor));

    source->GetEditor(0)->SetText(kSpec);
    source->GetEditor(1)->SetText(kBadBody);
    // False for the pair as a whole, although the spec by itself is valid.
    EXPECT_FALSE(editor->Compile());

    // The body's error, at its line and column, on the body's page.
    kxPLSQLSourcePanel* body = source->GetSourcePage(1);
    EXPECT_EQ(source->GetSelection(), 1);
    EXPECT_TRUE(body->IsErrorPaneShown());
    wxTreeCtrl* errors = body->GetErrorTree();
    // At one place "PL/SQL: Statement ignored" is listed first, as SHOW
    // ERRORS lists it; the error itself follows.
    wxTreeItemIdValue cookie;
    wxTreeItemId first = errors->GetFirstChild(errors->GetRootItem(), cookie);
    ASSERT_TRUE(first.IsOk());
    EXPECT_TRUE(errors->GetItemText(first).StartsWith("[1]: PL/SQL: Statement ignored")) << errors->GetItemText(first);
    // Goes on from the first entry with the same cookie.
    first = errors->GetNextChild(errors->GetRootItem(), cookie);
    ASSERT_TRUE(first.IsOk());
    EXPECT_TRUE(errors->GetItemText(first).StartsWith("[2]: PLS-00201")) << errors->GetItemText(first);
    // The item carries the place of its error, counted from 1 as the server reports it.
    auto* where = dynamic_cast<ErrMessageItemData*>(errors->GetItemData(first));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->line, 12);
    EXPECT_EQ(where->position, 5);
    // Choosing the entry puts the caret on the faulty text.
    TextCtrl* text = body->GetEditor();
    text->SetSelection(0, 0);
    // Selecting an entry that is already selected sends no event, so the selection is cleared
    // first to make the choice below a real change.
    errors->UnselectAll();
    errors->SelectItem(first);
    Pump(50);
    const int start = text->GetSelectionStart();
    EXPECT_EQ(text->LineFromPosition(start), 11);
    EXPECT_EQ(text->GetColumn(start), 4);
    EXPECT_EQ(text->GetSelectedText(), "no_such_proc");
    EXPECT_EQ(Rows(*Session(), "SELECT status FROM all_objects WHERE object_name = 'VZ_ACC_PKG' "
                               "AND object_type = 'PACKAGE BODY'"),
              "INVALID");
    // The status bar says what the server kept, not the valid spec's state.
    EXPECT_EQ(editor->m_statusBar->GetStatusText(2), "Status: Invalid");
    // Runs only when the variable names a folder. The extra parse and the longer pump are there
    // for the picture, and no check depends on them.
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR")) {
        editor->GetExplorer()->Parse();
        WaitForOutline(editor);
        Pump(300);
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/plsql_editor.png");
    }

    // Swaps the faulty call for an assignment on the same line and leaves the rest alone. The
    // spec's page is not touched between the two compiles.
    wxString fixed = kBadBody;
    fixed.Replace("    no_such_proc(p_n);\n", "    g_count := p_n;\n");
    text->SetText(fixed);
    ASSERT_TRUE(editor->Compile());
    EXPECT_FALSE(body->IsErrorPaneShown());
    EXPECT_EQ(Rows(*Session(), "SELECT object_type || ' ' || status FROM all_objects WHERE object_name = "
                               "'VZ_ACC_PKG' ORDER BY object_type"),
              "PACKAGE VALID|PACKAGE BODY VALID");
    // The same field that said Invalid after the first compile.
    EXPECT_EQ(editor->m_statusBar->GetStatusText(2), "Status: Valid");

    // The outline: variables first, then procedures and functions by name;
    // the private helper carries the key image.
    ASSERT_TRUE(WaitForOutline(editor));
    CodeExplorer* tree = editor->GetExplorer();
    EXPECT_TRUE(editor->GetSplitter()->IsSplit());
    const wxTreeItemId unit = UnitItem(tree);
    ASSERT_TRUE(unit.IsOk());
    EXPECT_EQ(tree->GetItemText(unit), "VZ_ACC_PKG");
    // Differs from the declaration order, where zeta precedes alpha. The END member that the
    // outline tree holds for the spec is not among the labels.
    EXPECT_EQ(Labels(tree, unit), (std::vector<wxString>{"g_count", "alpha", "helper", "zeta"}));
    wxTreeItemIdValue c2;
    for (wxTreeItemId i = tree->GetFirstChild(unit, c2); i.IsOk(); i = tree->GetNextChild(unit, c2)) {
        if (tree->GetItemText(i) == "helper") {
            EXPECT_EQ(tree->GetItemImage(i), 4);
        }
        // Declared in the spec, so it has the plain image and not the one of the private helper.
        if (tree->GetItemText(i) == "zeta") {
            EXPECT_EQ(tree->GetItemImage(i), 2);
        }
    }

    // An edit shows after a sync.
    wxString spec = kSpec;
    // Puts a procedure into the spec that has no definition in the body. It is not compiled, so
    // its label can come only from the edited text.
    spec.Replace("END VZ_ACC_PKG;", "  PROCEDURE beta;\nEND VZ_ACC_PKG;");
    source->GetEditor(0)->SetText(spec);
    // The command is handed straight to the editor's handler, which stands for choosing it from
    // the menu.
    wxCommandEvent sync(wxEVT_MENU, kxPLSQLeditor::ID_SYNC);
    editor->GetEventHandler()->ProcessEvent(sync);
    // The sync only starts the parse, which ends on its thread, so the labels must wait for its
    // report.
    ASSERT_TRUE(WaitForOutline(editor));
    EXPECT_EQ(Labels(tree, UnitItem(tree)), (std::vector<wxString>{"g_count", "alpha", "beta", "helper", "zeta"}));
}

// Follows one choice on its whole way: from the combo box into the compile statement, into the
// server's settings for the unit, and back into the combo box when the page is refreshed.
TEST_F(PlsqlEditorTest, WarningsChoiceTravelsWithADebugCompile)
{
    Execute(*Session(), "CREATE OR REPLACE PROCEDURE VZ_WARN_P(p NUMBER) IS BEGIN NULL; END;");
    kxPLSQLeditor* editor = Open(Unit(OT_PROCEDURE, "VZ_WARN_P", 0));
    EXPECT_EQ(editor->GetSource()->GetPageText(0), "Source");
    EXPECT_TRUE(editor->GetSource()->GetEditor(0)->GetText().StartsWith("PROCEDURE VZ_WARN_P"));
    EXPECT_EQ(editor->GetWarningsChoice()->GetSelection(), 0);

    // Setting the selection from code sends no event, so the one a user's pick would cause is sent
    // by hand below. Without it the editor would not learn of the change.
    editor->GetWarningsChoice()->SetSelection(2);  // "Severe"
    wxCommandEvent picked(wxEVT_COMBOBOX, kxPLSQLeditor::ID_WARNINGS);
    editor->GetEventHandler()->ProcessEvent(picked);
    ASSERT_TRUE(editor->CompileDebug());
    // The server spells out each category: the choice ENABLE:SEVERE comes back with the other two
    // listed as disabled. The TRUE after the blank is the debug flag that CompileDebug asked for.
    EXPECT_EQ(Rows(*Session(), "SELECT plsql_warnings || ' ' || plsql_debug FROM all_plsql_object_settings "
                               "WHERE name = 'VZ_WARN_P'"),
              "DISABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE TRUE");
    // The unit's setting is read back into the choice.
    editor->GetWarningsChoice()->SetSelection(0);
    // The choice was moved to 0 just before, so the 2 found afterwards must have been read from
    // the server.
    editor->RefreshPage(0);
    EXPECT_EQ(editor->GetWarningsChoice()->GetSelection(), 2);
    // A setting that was read back does not count as a change by the user.
    EXPECT_FALSE(editor->IsWarningsChanged());
}

TEST_F(PlsqlEditorTest, JavaSourceIsCreated)
{
    // The mixed case of the name matters: the catalog query below looks for exactly VzHello, which
    // exists only if the name was quoted when the source was created.
    kxPLSQLeditor* editor = Open(Unit(OT_JAVA_SOURCE, "VzHello", 1));
    EXPECT_EQ(editor->GetSource()->GetPageText(0), "Java Source");
    editor->GetSource()->GetEditor(0)->SetText("public class VzHello {\n  static int one() { return 1; }\n}\n");
    ASSERT_TRUE(editor->Compile());
    EXPECT_EQ(Rows(*Session(), "SELECT object_type || ' ' || status FROM all_objects WHERE object_name = 'VzHello'"),
              "JAVA SOURCE VALID");
    EXPECT_FALSE(editor->IsParseInProgress());
}

// F and Q call G, and P calls F, so P hangs two steps below G. Replacing G makes the three callers
// invalid, and the tab then has to bring them back with F valid before P.
TEST_F(PlsqlEditorTest, InvalidObjectsCompileInDependencyOrder)
{
    Execute(*Session(), "CREATE OR REPLACE FUNCTION VZ_INV_G RETURN NUMBER IS BEGIN RETURN 1; END;");
    Execute(*Session(), "CREATE OR REPLACE FUNCTION VZ_INV_F RETURN NUMBER IS "
                        "BEGIN RETURN VZ_INV_G(); END;");
    Execute(*Session(), "CREATE OR REPLACE PROCEDURE VZ_INV_P IS x NUMBER; BEGIN x := VZ_INV_F(); END;");
    Execute(*Session(), "CREATE OR REPLACE PROCEDURE VZ_INV_Q IS x NUMBER; BEGIN x := VZ_INV_G(); END;");
    const wxString statuses = "SELECT object_name || ' ' || status FROM all_objects WHERE object_name LIKE "
                              "'VZ_INV_%' AND object_name <> 'VZ_INV_G' ORDER BY object_name";
    // Makes sure the callers start out valid, so that their later state is due to the change of G
    // and not to a mistake in their own text.
    ASSERT_EQ(Rows(*Session(), statuses), "VZ_INV_F VALID|VZ_INV_P VALID|VZ_INV_Q VALID");
    // The new parameter changes the signature, which invalidates the callers, but its default lets
    // their calls VZ_INV_G() compile again unchanged.
    Execute(*Session(), "CREATE OR REPLACE FUNCTION VZ_INV_G(p NUMBER := 0) RETURN NUMBER IS BEGIN RETURN p; END;");
    ASSERT_EQ(Rows(*Session(), statuses), "VZ_INV_F INVALID|VZ_INV_P INVALID|VZ_INV_Q INVALID");

    auto* tab = new kxInvalidObjects(frame->tab, -1);
    frame->tab->AddNewEditor(tab);
    Pump(200);
    kxListCtrl* list = tab->GetList();
    std::vector<wxString> listed;
    // The list may hold invalid units of other schemas, so only this test's names are taken.
    // Column 0 is the name and column 2 the type.
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0).StartsWith("VZ_INV_"))
            listed.push_back(list->GetItemText(i, 0) + " " + list->GetItemText(i, 2));
    // The order of the list is not what is tested here.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<wxString>{"VZ_INV_F FUNCTION", "VZ_INV_P PROCEDURE", "VZ_INV_Q PROCEDURE"}));
    EXPECT_TRUE(tab->GetStatusBar()->GetStatusText(1).Contains("invalid objects found.."));

    wxCommandEvent run(wxEVT_MENU, kxInvalidObjects::ID_RUN);
    tab->GetEventHandler()->ProcessEvent(run);
    Pump(100);
    // On a failure the server's own error texts for these units are added to the message.
    EXPECT_EQ(Rows(*Session(), statuses), "VZ_INV_F VALID|VZ_INV_P VALID|VZ_INV_Q VALID")
        << Rows(*Session(), "SELECT name || ': ' || text FROM all_errors WHERE name LIKE 'VZ_INV_%'");
    // Units that became valid must also have left the list, not just changed in the catalog.
    for (long i = 0; i < list->GetItemCount(); ++i)
        EXPECT_FALSE(list->GetItemText(i, 0).StartsWith("VZ_INV_")) << list->GetItemText(i, 0);
}

TEST_F(PlsqlEditorTest, BreakpointMarksFollowTheDebugger)
{
    Execute(*Session(), "CREATE OR REPLACE PROCEDURE VZ_WARN_P(p NUMBER) IS\nBEGIN\n  NULL;\nEND;");
    kxPLSQLeditor* editor = Open(Unit(OT_PROCEDURE, "VZ_WARN_P", 0));
    TextCtrl* text = editor->GetEditor();
    auto report = [&](const char* name, int status) {
        kxBreakpointEvent event(kxEVT_BREAKPOINT, -1);
        breakpoint_info info;
        info.name = name;
        info.owner = kOwner;
        info.line = 3;
        info.status = status;
        info.name_space = 1;
        event.SetBreakpointInfo(info);
        editor->GetEventHandler()->ProcessEvent(event);
    };
    // Status 1 sets the mark, 0 removes it, and 4 shows the breakpoint as disabled.
    report("VZ_WARN_P", 1);
    EXPECT_TRUE(text->HasBreakpoint(2));
    report("VZ_WARN_P", 0);
    EXPECT_FALSE(text->HasBreakpoint(2));
    report("VZ_WARN_P", 4);
    EXPECT_TRUE(text->HasBreakpointDisable(2));
    // The two marks exclude each other: a disabled breakpoint does not also show as an active one.
    EXPECT_FALSE(text->HasBreakpoint(2));
    report("VZ_WARN_P", 0);
    // Status 0 clears the disabled mark as well as the active one.
    EXPECT_FALSE(text->HasBreakpointDisable(2));
    // Another unit's breakpoint leaves these lines alone.
    report("VZ_OTHER", 1);
    EXPECT_FALSE(text->HasBreakpoint(2));
}
