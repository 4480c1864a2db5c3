/*
 * Checks the statement event on its own, without windows: the copy made by Clone, the values of a
 * fresh event and the creation by class name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "db/statement_event.h"

namespace {

// wxWidgets queues a clone when an event is posted to another thread, so a field missing from the
// copy would be lost on the way.
TEST(StatementEventTest, CloneKeepsEveryField)
{
    kxStatementEvent e(kxEVT_STATEMENT, 77);
    e.SetStatementStatus(-1).SetCurrentLine(10).SetErrorOffset(13).SetErrorPos(5).SetErrorCode(942)
        .SetSqlType(2);
    e.SetErrorLine(2);
    e.SetMessage("ORA-00942: table or view does not exist");
    e.SetDbAlias("SCOTT@SANDBOX(1)");

    std::unique_ptr<wxEvent> clone(e.Clone());
    const kxStatementEvent* c = dynamic_cast<const kxStatementEvent*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetEventType(), kxEVT_STATEMENT);
    EXPECT_EQ(c->GetId(), 77);
    EXPECT_EQ(c->GetStatementStatus(), -1);
    EXPECT_EQ(c->GetCurrentLine(), 10);
    EXPECT_EQ(c->GetErrorOffset(), 13);
    EXPECT_EQ(c->GetErrorLine(), 12);
    EXPECT_EQ(c->GetErrorPos(), 5);
    EXPECT_EQ(c->GetErrorCode(), 942);
    EXPECT_EQ(c->GetSqlType(), 2);
    EXPECT_EQ(c->GetMessage(), "ORA-00942: table or view does not exist");
    EXPECT_EQ(c->GetDbAlias(), "SCOTT@SANDBOX(1)");
}

TEST(StatementEventTest, FreshEventStartsAtMinusOneAndErrorLineAddsToIt)
{
    kxStatementEvent e(kxEVT_STATEMENT, 1);
    EXPECT_EQ(e.GetCurrentLine(), -1);
    EXPECT_EQ(e.GetErrorOffset(), -1);
    EXPECT_EQ(e.GetErrorLine(), -1);
    EXPECT_EQ(e.GetErrorPos(), -1);
    // The current line of a fresh event is -1, so adding 2 gives 1.
    e.SetErrorLine(2);
    EXPECT_EQ(e.GetErrorLine(), 1);

    // Creation by name works through the wxWidgets class information and passes no arguments, so
    // type and id have to come from defaults.
    std::unique_ptr<wxObject> byName(wxCreateDynamicObject("kxStatementEvent"));
    auto* created = dynamic_cast<kxStatementEvent*>(byName.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetEventType(), wxEVT_NULL);
    EXPECT_EQ(created->GetId(), 0);
}

}  // namespace
