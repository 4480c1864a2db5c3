// Attributes: fallbacks, merging of cell, row and column levels, the
// provider's stores as rows and columns move, and reference counts that
// balance (checked through the live-object counters).
#include <gtest/gtest.h>

#include "grid/grid.h"

using namespace vzgrid;

namespace {

// Counts live attributes and workers, so a scope can prove that every
// reference it took was dropped exactly once.
struct LiveCounts {
    // Read when the object is built, so it must be declared before the scope creates its first
    // attribute; whatever was alive earlier belongs to the baseline.
    long attrs = wxGridCellAttr::GetLiveCount();
    long workers = wxGridCellWorker::GetLiveCount();
    // Call it after the inner block has closed: a provider on the stack gives up its stores only
    // in its destructor.
    void ExpectBalanced() const
    {
        EXPECT_EQ(wxGridCellAttr::GetLiveCount(), attrs);
        EXPECT_EQ(wxGridCellWorker::GetLiveCount(), workers);
    }
};

}  // namespace

TEST(GridAttr, UnsetValuesFallBack)
{
    LiveCounts live;
    {
        wxGridCellAttr* def = new wxGridCellAttr;
        // The default attribute is its own default. A single DecRef at the end must free it, so
        // this link to itself may not hold a counted reference.
        def->SetDefAttr(def);
        def->SetKind(wxGridCellAttr::Default);
        def->SetTextColour(wxColour(1, 2, 3));
        def->SetBackgroundColour(wxColour(4, 5, 6));
        def->SetAlignment(wxALIGN_LEFT, wxALIGN_TOP);
        def->SetRenderer(new wxGridCellStringRenderer);

        wxGridCellAttr* attr = new wxGridCellAttr(def);
        EXPECT_EQ(attr->GetTextColour(), wxColour(1, 2, 3));
        EXPECT_TRUE(attr->GetOverflow());
        EXPECT_FALSE(attr->IsReadOnly());
        // The -5 cannot be mistaken for an alignment or for the -1 expected later, so an output
        // that was not written would show.
        int h = -5, v = -5;
        attr->GetAlignment(&h, &v);
        EXPECT_EQ(h, wxALIGN_LEFT);
        attr->SetAlignment(wxALIGN_RIGHT, -1);
        attr->GetAlignment(&h, &v);
        EXPECT_EQ(h, wxALIGN_RIGHT);
        // Setting one half counts as having an own alignment: the unset vertical half comes back
        // as -1, not as the default attribute's wxALIGN_TOP.
        EXPECT_EQ(v, -1);

        // No own renderer: the default attribute's; an own one wins.
        wxGridCellRenderer* r = attr->GetRenderer(nullptr, 0, 0);
        // GetRenderer returns a reference of the caller's own, even when the renderer belongs to
        // the default attribute, so each call here is paired with a DecRef.
        ASSERT_NE(r, nullptr);
        EXPECT_NE(dynamic_cast<wxGridCellStringRenderer*>(r), nullptr);
        r->DecRef();
        attr->SetRenderer(new wxGridCellNumberRenderer);
        r = attr->GetRenderer(nullptr, 0, 0);
        EXPECT_NE(dynamic_cast<wxGridCellNumberRenderer*>(r), nullptr);
        r->DecRef();

        // With no default attribute to ask, an unset colour comes back invalid and GetAlignment
        // leaves its outputs alone, so h keeps the 7. A null output pointer is accepted.
        wxGridCellAttr* lone = new wxGridCellAttr;
        EXPECT_FALSE(lone->GetTextColour().IsOk());
        h = 7;
        lone->GetAlignment(&h, nullptr);
        EXPECT_EQ(h, 7);
        lone->SetOverflow(false);
        lone->SetReadOnly();
        EXPECT_FALSE(lone->GetOverflow());
        EXPECT_TRUE(lone->IsReadOnly());

        lone->DecRef();
        attr->DecRef();
        // The default goes last because attr was built pointing at it.
        def->DecRef();
    }
    live.ExpectBalanced();
}

TEST(GridAttr, ProviderMergesLevels)
{
    LiveCounts live;
    {
        wxGridCellAttrProvider provider;
        wxGridCellAttr* col = new wxGridCellAttr;
        col->SetAlignment(wxALIGN_RIGHT, wxALIGN_TOP);
        col->SetTextColour(*wxBLUE);
        wxGridCellAttr* row = new wxGridCellAttr;
        row->SetBackgroundColour(*wxRED);
        row->SetTextColour(*wxGREEN);
        // The provider takes over the reference that new created, so col and row are not released
        // here; their counts stay at 1 as long as only the store holds them.
        provider.SetColAttr(col, 1);
        provider.SetRowAttr(row, 2);

        // Row and column: a new merged attribute; the column wins.
        wxGridCellAttr* merged = provider.GetAttr(2, 1, wxGridCellAttr::Any);
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->GetKind(), wxGridCellAttr::Merged);
        EXPECT_EQ(merged->GetBackgroundColour(), *wxRED);
        // Both levels set a text colour, so this one shows the precedence. The red background
        // exists only in the row and the alignment only in the column, so those show the merging.
        EXPECT_EQ(merged->GetTextColour(), *wxBLUE);
        int h;
        merged->GetAlignment(&h, nullptr);
        EXPECT_EQ(h, wxALIGN_RIGHT);
        // The merged attribute belongs to the caller alone and keeps no hold on its sources, whose
        // counts are still 1. The DecRef below therefore frees it.
        EXPECT_EQ(merged->GetRefCount(), 1);
        EXPECT_EQ(col->GetRefCount(), 1);
        EXPECT_EQ(row->GetRefCount(), 1);
        merged->DecRef();

        // One level: that very attribute with one more reference.
        wxGridCellAttr* only = provider.GetAttr(0, 1, wxGridCellAttr::Any);
        EXPECT_EQ(only, col);
        EXPECT_EQ(col->GetRefCount(), 2);
        only->DecRef();

        // The cell wins over the column.
        wxGridCellAttr* cell = new wxGridCellAttr;
        cell->SetTextColour(*wxBLACK);
        provider.SetAttr(cell, 0, 1);
        merged = provider.GetAttr(0, 1, wxGridCellAttr::Any);
        EXPECT_EQ(merged->GetTextColour(), *wxBLACK);
        EXPECT_EQ(merged->GetKind(), wxGridCellAttr::Merged);
        merged->DecRef();

        EXPECT_EQ(provider.GetAttr(5, 5, wxGridCellAttr::Any), nullptr);
        // Cell (2, 1) has both a row and a column attribute, yet asking for the Merged kind finds
        // nothing: merging happens on an Any request, and no store holds merged attributes.
        EXPECT_EQ(provider.GetAttr(2, 1, wxGridCellAttr::Merged), nullptr);
    }
    live.ExpectBalanced();
}

TEST(GridAttr, StoresFollowInsertedAndDeletedLines)
{
    LiveCounts live;
    {
        wxGridCellAttrProvider provider;
        wxGridCellAttr* attrs[3];
        const int rows[3] = {1, 3, 6};
        for (int i = 0; i < 3; ++i) {
            attrs[i] = new wxGridCellAttr;
            provider.SetRowAttr(attrs[i], rows[i]);
            // The same object goes into two stores and each takes over one reference. The first
            // used up the one from new, so a second is needed before the next hand-over.
            attrs[i]->IncRef();
            provider.SetAttr(attrs[i], rows[i], 0);
        }
        // A negative count deletes. Row 1 lies before the range and stays, row 3 lies inside and
        // goes, and row 6 moves up by three to row 3.
        provider.UpdateAttrRows(2, -3);  // rows 2, 3 and 4 go away
        auto rowAttr = [&](int r) {
            wxGridCellAttr* a = provider.GetAttr(r, 0, wxGridCellAttr::Row);
            if (a)
                a->DecRef();
            // The pointer is returned after its reference was dropped, so it serves only for
            // comparison; the store still keeps the object alive.
            return a;
        };
        auto cellAttr = [&](int r) {
            wxGridCellAttr* a = provider.GetAttr(r, 0, wxGridCellAttr::Cell);
            if (a)
                a->DecRef();
            return a;
        };
        EXPECT_EQ(rowAttr(1), attrs[0]);
        EXPECT_EQ(rowAttr(3), attrs[2]);
        EXPECT_EQ(rowAttr(6), nullptr);
        EXPECT_EQ(cellAttr(3), attrs[2]);
        EXPECT_EQ(cellAttr(6), nullptr);

        wxGridCellAttr* colAttr = new wxGridCellAttr;
        provider.SetColAttr(colAttr, 0);
        // A positive count inserts: two new columns at 0 push the attribute of column 0 to column
        // 2, and the cell attributes move with it.
        provider.UpdateAttrCols(0, 2);
        EXPECT_EQ(provider.GetAttr(0, 0, wxGridCellAttr::Col), nullptr);
        wxGridCellAttr* moved = provider.GetAttr(0, 2, wxGridCellAttr::Col);
        EXPECT_EQ(moved, colAttr);
        moved->DecRef();
        EXPECT_EQ(cellAttr(1), nullptr);  // cell (1, 0) moved to column 2

        // Removing what is not there changes nothing.
        provider.SetRowAttr(nullptr, 9);
        EXPECT_EQ(rowAttr(1), attrs[0]);
    }
    live.ExpectBalanced();
}

TEST(GridAttr, ReferencesBalanceThroughStoresAndTables)
{
    LiveCounts live;
    {
        wxGridStringTable* table = new wxGridStringTable(10, 4);
        // Without a provider the table releases what it is given.
        wxGridCellAttr* dropped = new wxGridCellAttr;
        table->SetRowAttr(dropped, 0);
        // Back at the baseline straight after the call: with nowhere to store it, the table must
        // drop the reference instead of leaking it.
        EXPECT_EQ(wxGridCellAttr::GetLiveCount(), live.attrs);

        ASSERT_TRUE(table->CanHaveAttributes());
        wxGridCellAttr* a = new wxGridCellAttr;
        // The attribute takes over the renderer and the editor, so freeing it must bring the
        // worker count back as well.
        a->SetRenderer(new wxGridCellFloatRenderer(6, 2));
        a->SetEditor(new wxGridCellNumberEditor(0, 9));
        table->SetAttr(a, 1, 1);
        EXPECT_EQ(a->GetKind(), wxGridCellAttr::Cell);

        // Storing the same object again must not leave a reference behind.
        a->IncRef();
        table->SetAttr(a, 1, 1);
        EXPECT_EQ(a->GetRefCount(), 1);
        wxGridCellAttr* r = new wxGridCellAttr;
        table->SetRowAttr(r, 1);
        r->IncRef();
        table->SetRowAttr(r, 1);
        EXPECT_EQ(r->GetRefCount(), 1);

        // Replace, remove and merge.
        table->SetColAttr(new wxGridCellAttr, 1);
        // The second attribute replaces the first, which must be released by the store as nobody
        // else holds it.
        table->SetColAttr(new wxGridCellAttr, 1);
        // Cell, row and column levels all exist at (1, 1), so each pass builds a fresh merged
        // attribute; a reference lost per call would show in the final balance.
        for (int i = 0; i < 3; ++i) {
            wxGridCellAttr* m = table->GetAttr(1, 1, wxGridCellAttr::Any);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->GetKind(), wxGridCellAttr::Merged);
            m->DecRef();
        }
        table->SetAttr(nullptr, 1, 1);
        // Deleting rows 0 to 4 takes the row attribute at 1 along, while the column attribute is
        // not touched.
        table->GetAttrProvider()->UpdateAttrRows(0, -5);
        table->SetAttr(new wxGridCellAttr, 3, 3);

        // A new provider replaces the old one, which lets go of its stores.
        table->SetAttrProvider(new wxGridCellAttrProvider);
        table->SetAttr(new wxGridCellAttr, 2, 2);
        // The table owns its provider, so this also frees the attribute just stored at (2, 2).
        delete table;
    }
    live.ExpectBalanced();
}
