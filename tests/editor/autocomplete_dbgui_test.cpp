// Typing a dot in an editor on a sandbox session lists the table's columns.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

#include <chrono>

#include "core/options.h"
#include "core/preferences.h"
#include "db/connection.h"
#include "db/connection_sandbox.h"
#include "editor/text_ctrl.h"
#include "support/default_settings.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"

namespace {

class DotLookupTest : public testing::Test {
protected:
    void SetUp() override
    {
        vz::test::LoadDefaultSettings();
        Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
        OptManager = new kxOptions(nullptr);
        SetDelay(5000);
        frame = new wxFrame(nullptr, wxID_ANY, "Dot lookup", wxDefaultPosition, wxSize(600, 400));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        vz::test::Pump(10);
        OptManager->Destroy();
        OptManager = nullptr;
    }

    static void SetDelay(long ms)
    {
        OptManager->GetGrid()->ChangePropertyValue(
            kxOptions::LabelOf(kxOptions::CODE_COMPLETION_DELAY), wxVariant(ms));
    }

    TextCtrl* Editor(kxConnection* session)
    {
        auto* editor = new TextCtrl(frame, nullptr);
        editor->SetCompletionSession(session);
        return editor;
    }

    // Types a dot at `pos` as the user would; returns how long it took.
    static long TypeDot(TextCtrl* editor, int pos)
    {
        editor->AutoCompCancel();
        editor->GotoPos(pos);
        editor->AddText(".");
        wxStyledTextEvent added(wxEVT_STC_CHARADDED, editor->GetId());
        added.SetKey('.');
        added.SetEventObject(editor);
        const auto start = std::chrono::steady_clock::now();
        editor->GetEventHandler()->ProcessEvent(added);
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
    }

    vz::test::TempDir dir;
    wxFrame* frame = nullptr;
};

TEST_F(DotLookupTest, TableAndAliasListTheColumns)
{
    auto scott = dbtest::ConnectScott();
    TextCtrl* editor = Editor(scott.get());
    editor->SetText("select emp from emp");
    const long first = TypeDot(editor, 10);
    std::cout << "first list after " << first << " ms\n";
    ASSERT_TRUE(editor->AutoCompActive());
    EXPECT_EQ(editor->AutoCompGetCurrentText(), "comm");
    EXPECT_LT(first, 5000);

    // The alias of the same table comes from the cache: it is listed even
    // while the session is too busy to answer a lookup, and without waiting.
    editor->SetText("select e from emp e");
    long second = 0;
    {
        kxBusyGuard busy(*scott);
        ASSERT_EQ(busy.Take(), wxSEMA_NO_ERROR);
        second = TypeDot(editor, 8);
    }
    std::cout << "cached list after " << second << " ms\n";
    ASSERT_TRUE(editor->AutoCompActive());
    EXPECT_EQ(editor->AutoCompGetCurrentText(), "comm");
    EXPECT_LT(second, 1000);

    // With the preference off a dot is only a dot.
    OptManager->GetGrid()->ChangePropertyValue(
        kxOptions::LabelOf(kxOptions::AUTO_DOT_LOOKUP), wxVariant(false));
    TypeDot(editor, 8);
    EXPECT_FALSE(editor->AutoCompActive());
}

TEST_F(DotLookupTest, AnotherUsersSessionListsItsOwnTable)
{
    dbtest::RecreateUser("VZ_AC_DOT", "dot");
    auto other = dbtest::Connect("VZ_AC_DOT", "dot");
    std::vector<kxWValue> none;
    other->execute("CREATE TABLE emp (code NUMBER, title VARCHAR2(20))", none);
    TextCtrl* editor = Editor(other.get());
    editor->SetText("select emp from emp");
    TypeDot(editor, 10);
    ASSERT_TRUE(editor->AutoCompActive());
    EXPECT_EQ(editor->AutoCompGetCurrentText(), "code");
    editor->AutoCompCancel();
    // The editor goes before its session here; its producer must end cleanly.
    editor->Destroy();
    vz::test::Pump(10);
}

}  // namespace
