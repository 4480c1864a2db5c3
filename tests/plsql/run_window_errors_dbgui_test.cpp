// The run window on a procedure that fails three calls deep: the Output pane
// shows Oracle's error as the run's block raises it again, and the run ends
// as a run does.
#include <gtest/gtest.h>

#include <wx/aui/aui.h>

#include <memory>

#include "plsql/run_window.h"
#include "run_window_fixture.h"

using vz::test::Pump;

namespace {

const char* const kUser = "VZ_RUN_ERRORS";

class RunWindowErrorsTest : public runtest::RunWindowFixture {
protected:
    RunWindowErrorsTest() : RunWindowFixture(kUser) {}

    static void SetUpTestSuite()
    {
        runtest::CreateOwner(kUser, {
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
        });
    }
};

TEST_F(RunWindowErrorsTest, ARuntimeErrorShowsItsStack)
{
    kxPLSQLrun* run = Open("RAISE_SAL", COMMOM::OT_PROCEDURE);
    run->SetParameterValue("P_SAL", "-5");
    run->RunNormal();
    const wxString all = Log();
    // The run's block prints SQLERRM and raises the error again from its
    // handler, which starts the stack anew at the handler's line, as Oracle
    // does (judgment: the line is the generated block's, not checked).
    EXPECT_TRUE(all.Contains("ORA-20001: Salary cannot be negative: -10\nORA-06512: at line "))
        << all.utf8_str().data();
    EXPECT_FALSE(all.Contains("CHECK_SAL")) << all.utf8_str().data();
    EXPECT_TRUE(all.Contains("End Executing PL/SQL block")) << all.utf8_str().data();
}

}  // namespace
