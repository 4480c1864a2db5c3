// The data-type registry and the parameter texts of the built-in workers.
#include <gtest/gtest.h>

#include "grid/grid.h"

using namespace vzgrid;

// Asks a type registry for cell types by name and follows the parameter text after the colon into
// the editors and renderers it hands out, then feeds such texts straight to single workers and to
// cell formatting. A lookup gives an index, the index gives an editor or renderer, and the caller
// releases that reference with DecRef. The first test compares the count of live workers before
// and after, so one missed release anywhere in it shows up as a failure.
TEST(GridTypeRegistry, BuiltInNamesAndParameterClones)
{
    long workers = wxGridCellWorker::GetLiveCount();
    {
        wxGridTypeRegistry reg;
        // The first call adds the entry at index 0 and the second finds it again, so the count
        // stays at 1.
        EXPECT_EQ(reg.FindOrCloneDataType("string"), 0);
        EXPECT_EQ(reg.FindOrCloneDataType("string"), 0);
        EXPECT_EQ(reg.GetCount(), 1u);

        // One request makes two entries: the plain "long" at 1 and its parameterised clone at 2,
        // which brings the count from 1 to 3.
        int idx = reg.FindOrCloneDataType("long:1,10");
        EXPECT_EQ(idx, 2);
        EXPECT_EQ(reg.GetTypeName(1), "long");
        EXPECT_EQ(reg.GetTypeName(2), "long:1,10");
        wxGridCellEditor* ed = reg.GetEditor(idx);
        auto* number = dynamic_cast<wxGridCellNumberEditor*>(ed);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->GetMin(), 1);
        EXPECT_EQ(number->GetMax(), 10);
        ed->DecRef();
        wxGridCellRenderer* rd = reg.GetRenderer(idx);
        EXPECT_NE(dynamic_cast<wxGridCellNumberRenderer*>(rd), nullptr);
        rd->DecRef();
        EXPECT_EQ(reg.FindOrCloneDataType("long:1,10"), 2);
        EXPECT_EQ(reg.GetCount(), 3u);

        int d = reg.FindOrCloneDataType("double:");
        auto* fr = dynamic_cast<wxGridCellFloatRenderer*>(reg.GetRenderer(d));
        auto* fe = dynamic_cast<wxGridCellFloatEditor*>(reg.GetEditor(d));
        ASSERT_TRUE(fr && fe);
        EXPECT_EQ(fr->GetWidth(), -1);
        EXPECT_EQ(fr->GetPrecision(), -1);
        EXPECT_EQ(fe->GetWidth(), -1);
        EXPECT_EQ(fe->GetPrecision(), -1);
        fr->DecRef();
        fe->DecRef();

        // An empty piece between two commas is kept as a choice, so the list has three entries.
        int c = reg.FindOrCloneDataType("choice:A,,B");
        auto* ce = dynamic_cast<wxGridCellChoiceEditor*>(reg.GetEditor(c));
        ASSERT_NE(ce, nullptr);
        ASSERT_EQ(ce->GetChoices().GetCount(), 3u);
        EXPECT_EQ(ce->GetChoices()[1], "");
        ce->DecRef();

        // A failed lookup must add nothing. Names are case-sensitive, and parameters do not help
        // an unknown base name.
        size_t before = reg.GetCount();
        EXPECT_EQ(reg.FindOrCloneDataType("String"), -1);
        EXPECT_EQ(reg.FindOrCloneDataType("money:2"), -1);
        EXPECT_EQ(reg.FindRegisteredDataType("bool"), -1);
        EXPECT_EQ(reg.GetCount(), before);
    }
    // Checked after the inner scope, when the registry has been destroyed and has let go of its
    // own references.
    EXPECT_EQ(wxGridCellWorker::GetLiveCount(), workers);
}

TEST(GridWorkers, ParameterTexts)
{
    wxGridCellFloatRenderer r;
    r.SetParameters("8,3");
    EXPECT_EQ(r.GetWidth(), 8);
    EXPECT_EQ(r.GetPrecision(), 3);
    r.SetParameters("");
    EXPECT_EQ(r.GetWidth(), -1);
    EXPECT_EQ(r.GetPrecision(), -1);
    // A part left out keeps its earlier value: the width stays 5 while ",2" sets the precision.
    r.SetParameters("5");
    r.SetParameters(",2");
    EXPECT_EQ(r.GetWidth(), 5);
    EXPECT_EQ(r.GetPrecision(), 2);
    r.SetParameters("x,4");
    EXPECT_EQ(r.GetWidth(), 5);
    EXPECT_EQ(r.GetPrecision(), 4);

    // The decimal editor needs a width before it reads a precision.
    wxGridCellFloatEditor e;
    e.SetParameters(",2");
    EXPECT_EQ(e.GetWidth(), -1);
    EXPECT_EQ(e.GetPrecision(), -1);
    e.SetParameters("7,1");
    EXPECT_EQ(e.GetWidth(), 7);
    EXPECT_EQ(e.GetPrecision(), 1);

    wxGridCellNumberEditor n;
    n.SetParameters("0,127");
    EXPECT_EQ(n.GetMin(), 0);
    EXPECT_EQ(n.GetMax(), 127);
    // Text that is no number keeps the range, while empty text resets both ends to -1.
    n.SetParameters("abc");
    EXPECT_EQ(n.GetMax(), 127);
    n.SetParameters("");
    EXPECT_EQ(n.GetMin(), -1);
    EXPECT_EQ(n.GetMax(), -1);

    wxGridCellTextEditor t;
    t.SetParameters("10");
    EXPECT_EQ(t.GetMaxLength(), 10u);
    wxGridCellEditor* clone = t.Clone();
    EXPECT_EQ(static_cast<wxGridCellTextEditor*>(clone)->GetMaxLength(), 0u);
    clone->DecRef();
    t.SetParameters("");
    EXPECT_EQ(t.GetMaxLength(), 0u);

    wxGridCellChoiceEditor ch(wxArrayString(), false);
    // The comma at the end adds no third choice, and empty text leaves the list as it was.
    ch.SetParameters("A,B,");
    EXPECT_EQ(ch.GetChoices().GetCount(), 2u);
    ch.SetParameters("");
    EXPECT_EQ(ch.GetChoices().GetCount(), 2u);
}

TEST(GridWorkers, FloatTextFormats)
{
    wxGridStringTable table(1, 1);
    // With a width and no precision the number loses its decimals: 3.14159 becomes "3" padded to
    // ten characters. Text that is no number is shown unchanged.
    const struct {
        int width, precision;
        const char* cell;
        const char* shown;
    } cases[] = {
        {-1, -1, "2.5", "2.500000"},
        {10, -1, "3.14159", "         3"},
        {-1, 2, "3.14159", "3.14"},
        {8, 3, "3.14159", "   3.142"},
        {-1, -1, "abc", "abc"},
    };
    for (const auto& c : cases) {
        wxGridCellFloatRenderer r(c.width, c.precision);
        table.SetValue(0, 0, c.cell);
        EXPECT_EQ(r.FormatCell(&table, 0, 0), c.shown) << c.cell;
    }
}
