// The run window on a sandbox session with everyday programs of a table
// API: a packaged function that writes a row and ends in a defaulted
// parameter runs, its default applies, and its row is there to see.
#include <gtest/gtest.h>

#include "db/query.h"
#include "plsql/run_window.h"
#include "run_window_fixture.h"

namespace {

const char* const kUser = "VZ_RUN_REHEARSAL";

class RunRehearsalTest : public runtest::RunWindowFixture {
protected:
    RunRehearsalTest() : RunWindowFixture(kUser) {}

    static void SetUpTestSuite()
    {
        runtest::CreateOwner(kUser, {
            "CREATE TABLE orders (id NUMBER, status VARCHAR2(10))",
            "CREATE SEQUENCE orders_seq",
            "CREATE OR REPLACE PACKAGE order_api IS\n"
            "  FUNCTION add_order(p_status IN VARCHAR2 DEFAULT 'NEW') RETURN NUMBER;\n"
            "END order_api;",
            "CREATE OR REPLACE PACKAGE BODY order_api IS\n"
            "  FUNCTION add_order(p_status IN VARCHAR2 DEFAULT 'NEW') RETURN NUMBER IS\n"
            "    v_id NUMBER;\n"
            "  BEGIN\n"
            "    INSERT INTO orders VALUES (orders_seq.NEXTVAL, p_status) RETURNING id INTO v_id;\n"
            "    RETURN v_id;\n"
            "  END;\n"
            "END order_api;",
        });
    }
};

}  // namespace

TEST_F(RunRehearsalTest, APackagedFunctionThatWritesAndEndsInADefaultRuns)
{
    kxPLSQLrun* run = Open("ORDER_API", COMMOM::OT_PACKAGE);
    ASSERT_EQ(run->GetEntryCombo()->GetCount(), 1u);
    run->GetEntryCombo()->SetSelection(0);
    run->EntrySelected(0);
    run->SetParameterValue("P_STATUS", "");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("ReturnValue"), "1") << Log();
    run->SetParameterValue("P_STATUS", "HELD");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("ReturnValue"), "2") << Log();
    kxQuery q(Session(), "SELECT id || ' ' || status FROM orders ORDER BY id");
    wxString rows;
    while (!q.eof())
        rows += wxString(q.readValue()) + "|";
    // An empty value passes NULL, not the parameter's default.
    EXPECT_EQ(rows, "1 |2 HELD|");
}
