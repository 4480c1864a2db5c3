// The run window on a sandbox session with programs whose parameters have
// defaults: an empty value passes NULL ('' for a character type) whether the
// parameter has a default or not, "=" writes an expression, a packaged
// procedure with an OUT after a defaulted parameter runs, and an overloaded
// procedure is called with every parameter, so the call names one overload.
#include <gtest/gtest.h>

#include <memory>

#include "db/query.h"
#include "grid/ez_grid.h"
#include "plsql/run_window.h"
#include "run_window_fixture.h"

using vz::test::Pump;

namespace {

// Creates one schema for the suite and runs its programs through the run window. SetUpTestSuite
// compiles a function and a package, then each test opens one of them, fills in parameter values,
// calls RunNormal and reads the results or the session log. The package tests first pick an entry
// and hand it to EntrySelected, and only then set values for its parameters.
const char* const kUser = "VZ_RUN_DEFAULTS";

class RunDefaultsTest : public runtest::RunWindowFixture {
protected:
    RunDefaultsTest() : RunWindowFixture(kUser) {}

    static void SetUpTestSuite()
    {
        // PRICE makes a passed NULL visible: with an amount of 100, the default rate 20 would give
        // 120, while a NULL rate makes the product NULL and NVL turns it into 'none'.
        runtest::CreateOwner(kUser, {
            "CREATE OR REPLACE FUNCTION price(p_amount IN NUMBER, p_rate IN NUMBER DEFAULT 20,\n"
            "  p_label IN VARCHAR2 := 'net') RETURN VARCHAR2 IS\n"
            "BEGIN\n"
            "  RETURN p_label || ' ' || NVL(TO_CHAR(p_amount * (1 + p_rate / 100)), 'none');\n"
            "END;",
            "CREATE OR REPLACE PACKAGE shop IS\n"
            "  PROCEDURE total(p_qty IN NUMBER, p_each IN NUMBER DEFAULT 5, p_sum OUT NUMBER);\n"
            "  PROCEDURE put(a IN NUMBER, b IN NUMBER DEFAULT 0);\n"
            "  PROCEDURE put(a IN NUMBER);\n"
            "END shop;",
            "CREATE OR REPLACE PACKAGE BODY shop IS\n"
            "  PROCEDURE total(p_qty IN NUMBER, p_each IN NUMBER DEFAULT 5, p_sum OUT NUMBER) IS\n"
            "  BEGIN\n    p_sum := p_qty * p_each;\n  END;\n"
            "  PROCEDURE put(a IN NUMBER, b IN NUMBER DEFAULT 0) IS\n"
            "  BEGIN\n    NULL;\n  END;\n"
            "  PROCEDURE put(a IN NUMBER) IS\n"
            "  BEGIN\n    NULL;\n  END;\n"
            "END shop;",
        });
    }
};

}  // namespace

TEST_F(RunDefaultsTest, AnEmptyValuePassesNullEvenWithADefault)
{
    // Oracle treats '' as NULL and concatenates it as nothing, so an empty label leaves just the
    // leading space: rate 10 gives 100 * 1.1, hence " 110". The last row evaluates 10 + 10 to rate
    // 20, hence "net 120".
    const struct {
        const char* rate;
        const char* label;
        const char* result;
    } cases[] = {
        {"", "", " none"},
        {"10", "", " 110"},
        {"", "gross", "gross none"},
        {"=NULL", "net", "net none"},
        {"=10 + 10", "='net'", "net 120"},
    };
    kxPLSQLrun* run = Open("PRICE", COMMOM::OT_FUNCTION);
    ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 3);
    for (const auto& c : cases) {
        // One window serves all rounds, so each round writes all three values.
        run->SetParameterValue("P_AMOUNT", "100");
        run->SetParameterValue("P_RATE", c.rate);
        run->SetParameterValue("P_LABEL", c.label);
        run->RunNormal();
        EXPECT_EQ(run->ResultValue("ReturnValue"), c.result) << c.rate << "/" << c.label << "\n" << Log();
    }
    run->SetParameterValue("P_RATE", "");
    run->SetParameterValue("P_LABEL", "");
    // P_AMOUNT still holds 100 from the last round.
    const wxString preview = run->BuildPLSQLstring(0);
    EXPECT_NE(preview.Find("ReturnValue := PRICE(100,NULL,'');"), wxNOT_FOUND) << preview;
}

TEST_F(RunDefaultsTest, APackagedProcedureWithAnOutAfterTheDefaultRuns)
{
    kxPLSQLrun* run = Open("SHOP", COMMOM::OT_PACKAGE);
    const int total = run->GetEntryCombo()->FindString("TOTAL(P_QTY,P_EACH,P_SUM);");
    ASSERT_NE(total, wxNOT_FOUND);
    run->GetEntryCombo()->SetSelection(total);
    // In wxWidgets, SetSelection sends no event, so the handler is called directly.
    run->EntrySelected(total);
    run->SetParameterValue("P_QTY", "3");
    run->RunNormal();
    // P_EACH left empty is NULL, not its default 5: so is the product.
    EXPECT_EQ(run->ResultValue("P_SUM"), "") << Log();
    // A failed run could also leave P_SUM empty; the log tells a NULL product from an error.
    EXPECT_FALSE(Log().Contains("ORA-")) << Log();
    // P_QTY keeps its 3, so the sum is 3 * 2 = 6.
    run->SetParameterValue("P_EACH", "2");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("P_SUM"), "6") << Log();
}

TEST_F(RunDefaultsTest, AnOverloadIsCalledWithAllItsParameters)
{
    kxPLSQLrun* run = Open("SHOP", COMMOM::OT_PACKAGE);
    int twoArgs = wxNOT_FOUND;
    for (unsigned i = 0; i < run->GetEntryCombo()->GetCount(); ++i)
        if (run->GetEntryCombo()->GetString(i) == "PUT(A,B);")
            twoArgs = static_cast<int>(i);
    ASSERT_NE(twoArgs, wxNOT_FOUND);
    run->GetEntryCombo()->SetSelection(twoArgs);
    run->EntrySelected(twoArgs);
    // B stays empty. A call with A alone would fit both PUT procedures, since B has a default, and
    // Oracle would reject it as ambiguous.
    run->SetParameterValue("A", "1");
    run->RunNormal();
    // PUT does nothing and returns nothing, so the log is the only evidence of the call.
    EXPECT_FALSE(Log().Contains("ORA-")) << Log();
    EXPECT_FALSE(Log().Contains("PLS-")) << Log();
}
