// Open and Describe Object at Cursor: the name under the caret, owner and
// all, and where the catalog of a sandbox session leads it.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "editor/text_ctrl.h"
#include "plsql/object_at_cursor.h"
#include "support/gui_helpers.h"

namespace {

// Failures are swallowed only for kxConnection::exception, so a refused setup statement does not
// end the test; it shows up later as a failed look-up.
void Quietly(kxConnection& session, const wxString& sql)
{
    try {
        std::vector<kxWValue> none;
        session.execute(sql, none);
    } catch (const kxConnection::exception&) {
    }
}

TEST(ObjectAtCursor, TheWordTakesOwnerAndPointAndLeavesTheEditorsWordsAlone)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "words");
    auto* editor = new TextCtrl(frame, nullptr);
    editor->SetText("select ename from scott.emp_hist e where x = 1");
    // Kept for comparison after the look-up, which has to see the point as part of the word
    // without leaving the editor's word set changed.
    const wxString own = editor->GetWordChars();
    // Here emp_hist begins at 24, so the caret lands at 27, inside the name and past the point;
    // the owner must be found by reading leftwards.
    editor->GotoPos(editor->GetText().Find("emp_hist") + 3);
    EXPECT_EQ(ObjectWordAtCursor(editor), "SCOTT.EMP_HIST");
    EXPECT_EQ(editor->GetWordChars(), own);
    // The editor's own words still stop at the point.
    EXPECT_EQ(editor->GetTextUnderCursor(), "emp_hist");
    // Between the equals sign and the space there is no word on either side, so the result is
    // empty.
    editor->GotoPos(editor->GetText().Find("=") + 1);
    EXPECT_EQ(ObjectWordAtCursor(editor), "");
    EXPECT_EQ(ObjectWordAtCursor(nullptr), "");
    // A frame is deleted later, from the event loop, and takes its child editor along; hence the
    // pump afterwards.
    frame->Destroy();
    vz::test::Pump(10);
}

TEST(ObjectAtCursor, NamesLeadToTheirOwnersSynonymsAndPackages)
{
    std::unique_ptr<kxConnection> system = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    // A schema of its own: other tests count and read SCOTT's objects.
    dbtest::RecreateUser("VZ_CUR", "pw_cur");
    std::unique_ptr<kxConnection> mine = dbtest::Connect("VZ_CUR", "pw_cur");
    Quietly(*mine, "CREATE TABLE EMP (EMPNO NUMBER(4))");
    Quietly(*mine, "CREATE TABLE DEPT (DEPTNO NUMBER(2))");
    Quietly(*mine, "CREATE OR REPLACE PACKAGE VZ_CUR_PKG AS PROCEDURE P; END;");
    // The synonym's name differs from its target's, so opening (PUBLIC.VZ_CUR_SYN) and describing
    // (VZ_CUR.DEPT) can be told apart.
    Quietly(*system, "CREATE OR REPLACE PUBLIC SYNONYM VZ_CUR_SYN FOR VZ_CUR.DEPT");

    // A trailing member such as P is dropped. For VZ_NOUSER.THING the first part is sought in the
    // session's own schema, so the message names VZ_CUR.VZ_NOUSER while owner stays empty.
    const struct {
        const char* word;
        const char* owner;
        const char* name;
        const char* missing;
    } opens[] = {
        {"VZ_CUR.EMP", "VZ_CUR", "EMP", ""},
        {"EMP", "VZ_CUR", "EMP", ""},
        {"VZ_CUR_SYN", "PUBLIC", "VZ_CUR_SYN", ""},
        {"VZ_CUR_PKG.P", "VZ_CUR", "VZ_CUR_PKG", ""},
        {"VZ_CUR.VZ_CUR_PKG.P", "VZ_CUR", "VZ_CUR_PKG", ""},
        {"VZ_NOWHERE", "", "VZ_NOWHERE", "Cound not find VZ_NOWHERE"},
        {"VZ_NOUSER.THING", "", "VZ_NOUSER", "Cound not find VZ_CUR.VZ_NOUSER"},
    };
    for (const auto& c : opens) {
        const ObjectLookup found = FindObjectToOpen(*mine, c.word);
        EXPECT_EQ(found.owner, c.owner) << c.word;
        EXPECT_EQ(found.name, c.name) << c.word;
        EXPECT_EQ(found.missing, c.missing) << c.word;
    }

    const struct {
        const char* word;
        const char* owner;
        const char* name;
    } describes[] = {
        {"EMP", "VZ_CUR", "EMP"},
        {"VZ_CUR.EMP", "VZ_CUR", "EMP"},
        // A public synonym describes what it stands for.
        {"VZ_CUR_SYN", "VZ_CUR", "DEPT"},
        {"VZ_NOWHERE", "", "VZ_NOWHERE"},
    };
    for (const auto& c : describes) {
        const ObjectLookup found = FindObjectToDescribe(*mine, c.word);
        EXPECT_EQ(found.owner, c.owner) << c.word;
        EXPECT_EQ(found.name, c.name) << c.word;
    }

    // A public synonym belongs to no user schema, so recreating VZ_CUR would not remove it. The
    // EXPECT checks above do not return early, so a mismatch still reaches this line.
    Quietly(*system, "DROP PUBLIC SYNONYM VZ_CUR_SYN");
}

}  // namespace
