/*
 * Checks how debugger codes turn into display text and how a breakpoint record travels in a wx
 * event. The lookups are tried with known codes and with ones that have no text of their own. The
 * event test fills a record, clones the event as wx does when one is queued, and then changes the
 * source to see that the clone keeps its own data.
 */
#include <gtest/gtest.h>

#include <memory>

#include "objects/debug_records.h"

namespace {

TEST(DebugRecords, CodesReadAsTexts)
{
    EXPECT_EQ(ReasonToString(3), "Hit a breakpoint");
    EXPECT_EQ(ReasonToString(25), "Kernel is exiting");
    EXPECT_EQ(ReasonToString(99), "Unknown reason");
    EXPECT_EQ(ErrorToString(0), "");
    EXPECT_EQ(ErrorToString(6), "Constraint Violation");
    EXPECT_EQ(ErrorToString(31), "Timeout");
    EXPECT_EQ(ErrorToString(-1), "ErrorToString: Not setup error code = -1 ");
    EXPECT_EQ(BreakpointStatusToString(1), "Ok");
    EXPECT_EQ(BreakpointStatusToString(4), "Disable");
    // The editors treat 2 as active, but it has no text of its own.
    EXPECT_EQ(BreakpointStatusToString(2), "???");
}

TEST(DebugRecords, ClonedEventCarriesAnIndependentCopy)
{
    breakpoint_info bp;
    bp.name = "EMP_PKG";
    bp.owner = "SCOTT";
    bp.line = 15;
    bp.status = 1;
    bp.number = 3;
    bp.name_space = 2;
    bp.condition = "n > 1";
    kxBreakpointEvent event(kxEVT_BREAKPOINT, -1);
    event.SetBreakpointInfo(bp);
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* clone = dynamic_cast<kxBreakpointEvent*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetEventType(), kxEVT_BREAKPOINT);
    EXPECT_EQ(clone->GetId(), -1);
    bp.line = 99;
    event.SetBreakpointInfo(bp);
    const breakpoint_info got = clone->GetBreakpointInfo();
    EXPECT_EQ(got.line, 15);
    EXPECT_EQ(got.name, "EMP_PKG");
    EXPECT_EQ(got.condition, "n > 1");
    EXPECT_EQ(got.name_space, 2);
    // The type system can make one by class name.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("kxBreakpointEvent"));
    EXPECT_NE(dynamic_cast<kxBreakpointEvent*>(made.get()), nullptr);
}

}  // namespace
