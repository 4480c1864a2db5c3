// What the debugger decides from the server's answers: the breakpoint list
// kept in step with the server's table (holes included), value texts,
// hover-tip look-ups, a trigger's header lines and the evaluate assignment.
#include <gtest/gtest.h>

#include "db/tokens.h"
#include "plsql/condition_pass_block.h"
#include "plsql/debug_dialogs.h"
#include "plsql/debugger_rules.h"
#include "plsql/outline_parser.h"

namespace {

breakpoint_info Entry(const char* name, int line, int number, int status = 1)
{
    breakpoint_info bp;
    bp.name = name;
    bp.owner = "SCOTT";
    bp.line = line;
    bp.number = number;
    bp.status = status;
    bp.name_space = 2;
    return bp;
}

TEST(DebuggerRules, ServerBreakpointsAfterADeletionKeepTheirOwnEntries)
{
    // Three breakpoints set, the middle one deleted: the server's table now
    // holds indexes 1 and 3, and each must land on its own entry.
    std::vector<breakpoint_info> list{Entry("EMP_PKG", 10, 0), Entry("EMP_PKG", 20, 0)};
    int index = -1;
    EXPECT_EQ(ApplyServerBreakpoint(list, 1, "EMP_PKG", "SCOTT", 10, index), ServerBreakpointAction::None);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ApplyServerBreakpoint(list, 3, "EMP_PKG", "SCOTT", 20, index), ServerBreakpointAction::None);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list[0].number, 1);
    EXPECT_EQ(list[1].number, 3);
    // A server breakpoint the list does not know changes nothing.
    EXPECT_EQ(ApplyServerBreakpoint(list, 4, "OTHER", "SCOTT", 20, index), ServerBreakpointAction::None);
    EXPECT_EQ(index, -1);
}

TEST(DebuggerRules, ClearedAndDisabledEntriesAskTheServerToFollow)
{
    std::vector<breakpoint_info> list{Entry("P", 5, kClearedUnknown, 0), Entry("P", 7, 0, 4)};
    int index = -1;
    EXPECT_EQ(ApplyServerBreakpoint(list, 2, "P", "SCOTT", 5, index), ServerBreakpointAction::Delete);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list[0].number, 2);
    EXPECT_EQ(ApplyServerBreakpoint(list, 3, "P", "SCOTT", 7, index), ServerBreakpointAction::Disable);
    EXPECT_EQ(list[1].number, 3);
}

TEST(DebuggerRules, FindsBreakpointsByPlaceAndConditionsByNumber)
{
    std::vector<breakpoint_info> list{Entry("A", 3, 1), Entry("A", 4, 2), Entry("A", 4, 3)};
    list[2].condition = "n > 1";
    EXPECT_EQ(FindBreakpointAt(list, "A", "SCOTT", 4), 1);
    EXPECT_EQ(FindBreakpointAt(list, "A", "scott", 4), -1);
    EXPECT_EQ(BreakpointCondition(list, 3), "n > 1");
    EXPECT_EQ(BreakpointCondition(list, 2), "");
}

TEST(DebuggerRules, ValueTextsByResult)
{
    EXPECT_EQ(LocalValueText(0, "42"), "42");
    EXPECT_EQ(LocalValueText(2, "x"), "<no compile with debug info>");
    EXPECT_EQ(LocalValueText(3, "x"), "<No found in current scope>");
    EXPECT_EQ(LocalValueText(7, "x"), "<Bad Value>");
    EXPECT_EQ(LocalValueText(32, ""), "NULL");
    EXPECT_EQ(LocalValueText(9, "x"), "<Err:9>");
    EXPECT_EQ(GlobalValueText(0, "7"), "7");
    EXPECT_EQ(GlobalValueText(9, "x"), "");
    EXPECT_EQ(IndexedValueText({"a", "b", "c"}), "('a','b','c')");
    EXPECT_EQ(IndexedValueText({}), "()");
}

TEST(DebuggerRules, HoverTipsOnlyForDeclarationsOfTheStoppedUnit)
{
    auto* root = new Additions::Token("EMP_PKG", 1);
    auto* counter = new Additions::Token("g_count", 2);
    counter->kind = Additions::tkVariable;
    auto* proc = new Additions::Token("raise_sal", 5);
    proc->kind = Additions::tkProcedure;
    auto* param = new Additions::Token("p_amount", 5);
    param->kind = Additions::tkParameter;
    auto* local = new Additions::Token("v_sal", 6);
    local->kind = Additions::tkVariable;
    auto* inner = new Additions::Token("helper", 7);
    inner->kind = Additions::tkFunction;
    proc->AddChild(param);
    proc->AddChild(local);
    proc->AddChild(inner);
    root->AddChild(counter);
    root->AddChild(proc);

    EXPECT_EQ(FindTipScope(root, "G_COUNT", "EMP_PKG"), TipScope::Package);
    EXPECT_EQ(FindTipScope(root, "p_amount", "EMP_PKG"), TipScope::Local);
    EXPECT_EQ(FindTipScope(root, "V_Sal", "EMP_PKG"), TipScope::Local);
    EXPECT_EQ(FindTipScope(root, "helper", "EMP_PKG"), TipScope::None);
    EXPECT_EQ(FindTipScope(root, "nothing", "EMP_PKG"), TipScope::None);
    // Another unit is stopped: no tip.
    EXPECT_EQ(FindTipScope(root, "g_count", "DEPT_PKG"), TipScope::None);
    EXPECT_EQ(FindTipScope(nullptr, "g_count", "EMP_PKG"), TipScope::None);
    root->name = "No_Package";
    EXPECT_EQ(FindTipScope(root, "v_sal", "RAISE_SAL"), TipScope::Local);
    FreeTokenTree(root);
}

TEST(DebuggerRules, TriggerHeaderEndsAtAWholeBeginOrDeclare)
{
    const std::vector<wxString> withColumn{
        "TRIGGER emp_hist\n", "BEFORE UPDATE OF begin_date, hiredate ON emp\n", "FOR EACH ROW\n",
        "BEGIN\n", "  NULL;\n", "END;\n"};
    EXPECT_EQ(TriggerHeaderOffset(withColumn), 3);
    const std::vector<wxString> declared{"TRIGGER t BEFORE INSERT ON x_begin\n", "DECLARE\n", "n NUMBER;\n",
                                         "begin\n", "END;\n"};
    EXPECT_EQ(TriggerHeaderOffset(declared), 1);
    const std::vector<wxString> oneLine{"TRIGGER t BEFORE INSERT ON emp BEGIN NULL; END;\n"};
    EXPECT_EQ(TriggerHeaderOffset(oneLine), 0);
    // Quoted text and comments in the header are not the block.
    const std::vector<wxString> quoted{"TRIGGER t BEFORE UPDATE ON emp FOR EACH ROW\n", "-- begin here\n",
                                       "WHEN (new.phase = 'BEGIN' /* declare\n", "*/)\n", "BEGIN\n", "END;\n"};
    EXPECT_EQ(TriggerHeaderOffset(quoted), 4);
}

TEST(DebuggerRules, CompoundTriggerBodyStartsAtCompoundTrigger)
{
    // The body is what the catalog's TRIGGER_BODY holds: from COMPOUND
    // TRIGGER on, its declarations and timing points included.
    const std::vector<wxString> compound{"TRIGGER pay_audit\n", "FOR INSERT OR UPDATE ON pay\n",
                                         "COMPOUND TRIGGER\n", "  g_rows NUMBER := 0;\n",
                                         "  BEFORE STATEMENT IS\n", "  BEGIN\n", "    g_rows := 0;\n",
                                         "  END BEFORE STATEMENT;\n", "END pay_audit;\n"};
    EXPECT_EQ(TriggerHeaderOffset(compound), 2);
    const std::vector<wxString> split{"TRIGGER t FOR DELETE ON emp COMPOUND\n", "TRIGGER\n",
                                      "  PROCEDURE p IS BEGIN NULL; END;\n", "  AFTER STATEMENT IS BEGIN p; END AFTER STATEMENT;\n",
                                      "END;\n"};
    EXPECT_EQ(TriggerHeaderOffset(split), 0);
}

TEST(DebuggerRules, TheEndOfARunIsWaitedForAFewStepsOnly)
{
    // A target that keeps stopping (a breakpoint in an endless loop) is given
    // up on after the bound; a failing continue or the end stops at once.
    int calls = 0;
    runtime_info info;
    auto stops = [&](runtime_info& at) { ++calls; at.reason = 3; return 0; };
    EXPECT_EQ(ContinueUntilEnd(stops, info, 50), 0);
    EXPECT_EQ(calls, 50);
    calls = 0;
    auto ends = [&](runtime_info& at) { at.reason = ++calls == 3 ? 25 : 2; return 0; };
    EXPECT_EQ(ContinueUntilEnd(ends, info, 50), 0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(info.reason, 25);
    calls = 0;
    auto fails = [&](runtime_info&) { ++calls; return -1; };
    EXPECT_EQ(ContinueUntilEnd(fails, info, 50), -1);
    EXPECT_EQ(calls, 1);
}

TEST(DebuggerRules, NewValueIsAssignedAsTyped)
{
    EXPECT_EQ(AssignmentStatement("v_name", "O'Brien"), "v_name := 'O''Brien';");
    EXPECT_EQ(AssignmentStatement("n", "42"), "n := '42';");
}

}  // namespace

namespace {

struct Handed {
    const char* condition;
    int status;
    bool handed;
    const char* op;
    bool text;
};

}  // namespace

// Which conditions the server passes over by itself: only those it reads as
// the debugger does; the rest stop and are decided here. What the user
// typed reaches the block as values, never as its text.
TEST(DebuggerRules, TheServerTestsOnlyConditionsItReadsAsTheDebuggerDoes)
{
    const Handed cases[] = {
        {"i = 500", 1, true, "=", false},
        {"n != 3", 1, true, "<>", false},
        {"n >= 10", 1, true, ">=", false},
        {"s = 'abc'", 1, true, "=", true},
        {"s <> 'abc'", 1, true, "<>", true},
        {"s < 'b'", 1, true, "<", true},
        {"n == 5", 1, false, "", false},
        {"no operator", 1, false, "", false},
        {"i = 500", 4, false, "", false},
        {"", 1, false, "", false},
    };
    for (const Handed& c : cases) {
        breakpoint_info bp = Entry("EMP_PKG", 10, 7, c.status);
        bp.condition = c.condition;
        const std::vector<ServerCondition> handed = ServerConditions({bp});
        ASSERT_EQ(handed.size(), c.handed ? 1u : 0u) << c.condition;
        if (!c.handed)
            continue;
        EXPECT_EQ(handed[0].number, 7) << c.condition;
        EXPECT_EQ(handed[0].op, c.op) << c.condition;
        EXPECT_EQ(handed[0].text, c.text) << c.condition;
    }
    breakpoint_info sly = Entry("EMP_PKG", 10, 7);
    sly.condition = "x = '; DROP TABLE emp; --'";
    const std::vector<ServerCondition> handed = ServerConditions({sly});
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].value, "; DROP TABLE emp; --");
    const wxString block = ContinuePastFalseConditions(handed);
    EXPECT_EQ(block.Find("DROP"), wxNOT_FOUND);
    EXPECT_NE(block.Find(":v1"), wxNOT_FOUND);
}
