// The run window on a procedure that fails three calls deep: the Output pane
// shows Oracle's error as the run's block raises it again, and the run ends
// as a run does.
#include <gtest/gtest.h>

#include <wx/aui/aui.h>

#include <memory>

#include "../worksheet/sheet_frame.h"
#include "app/message_manager.h"
#include "connection_sandbox.h"
#include "objects/frame_access.h"
#include "plsql/run_window.h"

using vz::test::Pump;

namespace {

const char* const kUser = "VZ_RUN_ERRORS";

class RunWindowErrorsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser(kUser, "pw");
        std::unique_ptr<kxConnection> owner = dbtest::Connect(kUser, "pw");
        std::vector<kxWValue> none;
        for (const char* sql : {
                 "CREATE OR REPLACE PROCEDURE check_sal(p_sal IN NUMBER) IS\n"
                 "BEGIN\n"
                 "  IF p_sal < 0 THEN\n"
                 "    RAISE_APPLICATION_ERROR(-20001, 'Salary cannot be negative: ' || p_sal);\n"
                 "  END IF;\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE set_sal(p_sal IN NUMBER) IS\n"
                 "BEGIN\n"
                 "  check_sal(p_sal);\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE raise_sal(p_sal IN NUMBER) IS\n"
                 "  v NUMBER;\n"
                 "BEGIN\n"
                 "  v := p_sal * 2;\n"
                 "  set_sal(v);\n"
                 "END;",
             })
            owner->execute(sql, none);
        owner->commit();
    }

    void SetUp() override
    {
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(kUser, "pw").release());
        SetObjectsFrame(frame->frame);
    }
    void TearDown() override
    {
        SetDebugRunStarter(nullptr);
        frame.reset();
        SetObjectsFrame(nullptr);
    }

    kxConnection* Session() const { return frame->tab->GetConnection(); }

    kxPLSQLrun* Open(const wxString& name, COMMOM::ObjectType type)
    {
        COMMOM::kxObjectInfo info;
        info.owner = kUser;
        info.name = name;
        info.type = type;
        auto* run = new kxPLSQLrun(frame->tab, -1, info);
        frame->tab->AddNewEditor(run);
        Pump(50);
        return run;
    }

    wxArrayString Lines(int kind) const
    {
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()));
        (void)kind;
        return log ? log->GetLines() : wxArrayString();
    }
    wxString AllLines() const
    {
        wxString all;
        for (const wxString& l : Lines(0))
            all << l << "\n";
        return all;
    }
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(RunWindowErrorsTest, ARuntimeErrorShowsItsStack)
{
    kxPLSQLrun* run = Open("RAISE_SAL", COMMOM::OT_PROCEDURE);
    run->SetParameterValue("P_SAL", "-5");
    run->RunNormal();
    const wxString all = AllLines();
    // The run's block prints SQLERRM and raises the error again from its
    // handler, which starts the stack anew at the handler's line, as Oracle
    // does (judgment: the line is the generated block's, not checked).
    EXPECT_TRUE(all.Contains("ORA-20001: Salary cannot be negative: -10\nORA-06512: at line "))
        << all.utf8_str().data();
    EXPECT_FALSE(all.Contains("CHECK_SAL")) << all.utf8_str().data();
    EXPECT_TRUE(all.Contains("End Executing PL/SQL block")) << all.utf8_str().data();
}

}  // namespace
