// The storage clause editor: what it shows for a new object and for a loaded
// one, which edits turn into clause text (and which never do), the checks on
// typed counts, the LOB layout, and the storage event its owners listen to.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <memory>

#include "metadict/dictionary.h"
#include "objects/storage_panel.h"
#include "support/gui_helpers.h"

namespace {

// What a user does: typing marks the field edited, a pick sends the event.
void Type(wxTextCtrl* field, const wxString& text)
{
    // The order counts: SetValue sends the text event but also resets the modified flag, so the
    // field must be marked dirty afterwards or the panel would take the text for a default.
    field->SetValue(text);
    field->MarkDirty();
}

// Selecting from code changes the combo silently, so the event a user's pick would cause is sent
// here, with the combo as its source and the index as its value.
void Pick(wxComboBox* combo, int index)
{
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(index);
    combo->GetEventHandler()->ProcessEvent(event);
}

// Offers a frame for the panels and a dictionary with two tablespaces, one of which needs quotes
// around its name. No database is involved: what a panel shows comes from the dictionary or from a
// description handed to it.
class StoragePanelTest : public testing::Test {
  protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "storage");
        auto& users = dictionary.CreateTablespace("USERS");
        users.m_strTablespaceName = "USERS";
        // 65536 bytes show as 64 K and 1048576 as 1 M, so a panel on USERS needs both units.
        users.m_nInitialExtent = 65536;
        users.m_nNextExtent = 1048576;
        users.m_nMinExtents = 1;
        users.m_nMaxExtents = 2147483645;
        auto& odd = dictionary.CreateTablespace("Big Data");
        odd.m_strTablespaceName = "Big Data";
        odd.m_nInitialExtent = 2097152;
        odd.m_nNextExtent = 0;
        // Decides whose numbers a new object of SCOTT's shows.
        dictionary.CreateUser("SCOTT").m_strDefTablespace = "USERS";
    }
    // Destroy() takes the child panels along, so the tests never delete those they make with new.
    void TearDown() override { frame->Destroy(); }

    // Kind 0 is the segment layout and 1 the LOB layout. The panel is filled for SCOTT and belongs
    // to the frame.
    kxStoragePanel* NewPanel(int kind)
    {
        auto* panel = new kxStoragePanel(frame, 6026, kind);
        panel->InitialDict(dictionary, "SCOTT");
        return panel;
    }

    wxFrame* frame = nullptr;
    OraMetaDict::Dictionary dictionary;
};

// Unit 0 is K and 1 is M. M is used only when the bytes divide evenly: 1572864 is one and a half
// M, so it shows as 1536 K. Zero divides evenly too and shows as 0 M.
TEST(StorageUnits, ByteCountsShowInKOrM)
{
    struct Case {
        std::int64_t bytes;
        const char* number;
        int unit;
    } cases[] = {{65536, "64", 0}, {1048576, "1", 1}, {2097152, "2", 1}, {0, "0", 1},
                 {1572864, "1536", 0}, {8192, "8", 0}};
    for (const Case& c : cases) {
        wxString number;
        // Starts at a value that is no unit, so a call that failed to set it would be noticed.
        int unit = -1;
        ExtentToUnits(c.bytes, number, unit);
        EXPECT_EQ(number, c.number) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
}

TEST_F(StoragePanelTest, NothingTouchedGivesNoClauseInEitherLayout)
{
    // These two panels live on the stack. They leave the frame when the test returns, before
    // TearDown destroys it.
    kxStoragePanel segment(frame, 6026, 0);
    kxStoragePanel lob(frame, 6000, 1);
    EXPECT_EQ(segment.GetPropertiesSql(), "");
    EXPECT_EQ(lob.GetPropertiesSql(), "");
    EXPECT_EQ(lob.GetSegmentName(), "");
    // Only the LOB layout has the LOB controls, and only the segment layout
    // the block fields.
    EXPECT_EQ(segment.m_chunk, nullptr);
    EXPECT_EQ(lob.m_pctFree, nullptr);
    // Entry 0 and a ticked box are the LOB settings that write no clause.
    EXPECT_EQ(lob.m_performance->GetSelection(), 0);
    EXPECT_TRUE(lob.m_storeInRow->GetValue());
}

// The fields carry numbers from SCOTT's default tablespace, yet none of them may reach the SQL: a
// value counts only once it has been typed or picked.
TEST_F(StoragePanelTest, NewObjectShowsTheUsersDefaultsWithoutCountingThemAsEdits)
{
    kxStoragePanel* panel = NewPanel(0);
    // The placeholder comes first, then the tablespaces by name, although USERS was created first.
    ASSERT_EQ(panel->m_tablespace->GetCount(), 3u);
    EXPECT_EQ(panel->m_tablespace->GetString(0), "<Default>");
    EXPECT_EQ(panel->m_tablespace->GetString(1), "Big Data");
    EXPECT_EQ(panel->m_tablespace->GetString(2), "USERS");
    // The choice stays on <Default> even though the extents below are those of USERS.
    EXPECT_EQ(panel->m_tablespace->GetSelection(), 0);
    EXPECT_EQ(panel->m_initial->GetValue(), "64");
    EXPECT_EQ(panel->m_initialUnit->GetSelection(), 0);
    EXPECT_EQ(panel->m_next->GetValue(), "1");
    EXPECT_EQ(panel->m_nextUnit->GetSelection(), 1);
    EXPECT_EQ(panel->m_pctFree->GetValue(), "10");
    EXPECT_EQ(panel->m_iniTrans->GetValue(), "1");
    EXPECT_EQ(panel->m_maxTrans->GetValue(), "255");
    EXPECT_EQ(panel->m_freeLists->GetValue(), "1");
    EXPECT_EQ(panel->m_pctUsed->GetValue(), "");
    EXPECT_FALSE(panel->m_pctUsed->IsEnabled());
    EXPECT_EQ(panel->GetPropertiesSql(), "");

    // <Default> is a pick but no clause; a unit alone is no change.
    Pick(panel->m_tablespace, 0);
    // The pick is recorded, but the empty clause below shows that the flag alone does not write
    // anything.
    EXPECT_TRUE(panel->m_tablespaceChanged);
    // The number beside this unit was not typed, so the change of unit has nothing to apply to.
    Pick(panel->m_initialUnit, 1);
    EXPECT_EQ(panel->GetPropertiesSql(), "");

    // Picking a tablespace shows its defaults, unmarked.
    Pick(panel->m_tablespace, 2);
    Type(panel->m_pctFree, "20");
    Pick(panel->m_initialUnit, 0);
    // The same 64 that was already shown: typing it makes it an edit, so INITIAL is written, while
    // the untouched next extent is not.
    Type(panel->m_initial, "64");
    EXPECT_EQ(panel->GetPropertiesSql(), "TABLESPACE USERS\nPCTFREE 20\nSTORAGE(\nINITIAL 64K\n)");
}

// The clauses come out in a fixed order, with the extent, free list and pool settings gathered
// inside STORAGE( ) and the others in front of it.
TEST_F(StoragePanelTest, EveryClauseInItsPlaceAndNamesQuotedWhenNotPlain)
{
    kxStoragePanel* panel = NewPanel(0);
    Pick(panel->m_tablespace, 1);
    // 2097152 bytes are 2 M. The value is only shown, not typed, so no INITIAL appears in the text
    // below.
    EXPECT_EQ(panel->m_initial->GetValue(), "2");
    EXPECT_EQ(panel->m_initialUnit->GetSelection(), 1);
    // The logging list runs NOLOGGING, LOGGING, Default, so 0 asks for NOLOGGING.
    Pick(panel->m_logging, 0);
    Type(panel->m_iniTrans, "2");
    Type(panel->m_maxTrans, "100");
    // Big Data's next extent is 0, shown in M.
    EXPECT_EQ(panel->m_nextUnit->GetSelection(), 1);
    Pick(panel->m_nextUnit, 0);
    Type(panel->m_next, "128");
    Type(panel->m_pctIncrease, "0");
    Type(panel->m_minExtents, "1");
    // Typed in small letters and written in capitals: the word is taken in either case.
    Type(panel->m_maxExtents, "unlimited");
    Type(panel->m_freeLists, "2");
    Type(panel->m_freeListGroups, "1");
    Pick(panel->m_bufferPool, 1);
    wxString problem;
    EXPECT_TRUE(panel->CheckValues(problem)) << problem;
    EXPECT_EQ(panel->GetPropertiesSql().ToStdString(),
              "TABLESPACE \"Big Data\"\nNOLOGGING\nINITRANS 2\nMAXTRANS 100\n"
              "STORAGE(\nNEXT 128K\nPCTINCREASE 0\nMINEXTENTS 1\nMAXEXTENTS UNLIMITED\n"
              "FREELISTS 2\nFREELIST GROUPS 1\nBUFFER_POOL KEEP\n)");

    // "Default" logging and an unspecified pool add nothing, and no empty
    // STORAGE( wrapper.
    kxStoragePanel* other = NewPanel(0);
    // Both combos have now been picked, so their changed flags cannot be what decides; the chosen
    // entry has to be looked at as well.
    Pick(other->m_logging, 2);
    Pick(other->m_bufferPool, 3);
    EXPECT_EQ(other->GetPropertiesSql(), "");
    Pick(other->m_logging, 1);
    EXPECT_EQ(other->GetPropertiesSql(), "LOGGING\n");
}

// The texts go into the SQL as typed, so CheckValues has to stop one that could close the clause
// and start another, like the CHUNK case with its bracket.
TEST_F(StoragePanelTest, TypedCountsAreCheckedBeforeAnythingIsGenerated)
{
    struct Case {
        int kind;
        // A pointer to member lets one loop reach any field. The kind in front must be the layout
        // that has the field, because in the other layout the pointer is null.
        wxTextCtrl* kxStoragePanel::*field;
        const char* text;
        bool ok;
    } cases[] = {
        {0, &kxStoragePanel::m_pctFree, "20", true},
        {0, &kxStoragePanel::m_pctFree, "", false},
        {0, &kxStoragePanel::m_initial, "1 0", false},
        {0, &kxStoragePanel::m_maxExtents, "UNLIMITED", true},
        {0, &kxStoragePanel::m_maxExtents, "12UN", false},
        {0, &kxStoragePanel::m_minExtents, "unlimited", false},
        {1, &kxStoragePanel::m_chunk, "8192", true},
        {1, &kxStoragePanel::m_chunk, "8K) TABLESPACE x (", false},
        {1, &kxStoragePanel::m_pctVersion, "-5", false},
        {1, &kxStoragePanel::m_pctVersion, "10", true},
    };
    for (const Case& c : cases) {
        // A fresh panel for each case, so that a bad value from one cannot fail the next.
        kxStoragePanel* panel = NewPanel(c.kind);
        // Validators filter keys, not values put in: this is what pasting
        // can leave behind.
        Type(panel->*c.field, c.text);
        wxString problem;
        EXPECT_EQ(panel->CheckValues(problem), c.ok) << c.text;
        // The message and the result have to agree: a refused value comes with a text, an accepted
        // one with none.
        EXPECT_EQ(problem.empty(), c.ok) << c.text;
    }
}

TEST_F(StoragePanelTest, LobLayoutWritesOnlyWhatDiffersFromTheColumn)
{
    kxStoragePanel* panel = NewPanel(1);
    EXPECT_EQ(panel->GetPropertiesSql(), "");
    EXPECT_EQ(panel->GetSegmentName(), "");
    // The word default, in any field left as such, means that no segment name was given.
    Type(panel->m_segmentName, "default");
    EXPECT_EQ(panel->GetSegmentName(), "");
    Type(panel->m_segmentName, "NOTES_SEG");
    EXPECT_EQ(panel->GetSegmentName(), "NOTES_SEG");

    // Only the unticked state is written, since storage in the row is what a LOB column does
    // anyway.
    panel->m_storeInRow->SetValue(false);
    Type(panel->m_chunk, "8192");
    Type(panel->m_pctVersion, "10");
    // Entry 2 is CACHE READS and entry 1 plain CACHE. The choice is read when the text is made, so
    // no event is needed.
    panel->m_performance->SetSelection(2);
    Pick(panel->m_tablespace, 2);
    EXPECT_EQ(panel->GetPropertiesSql(),
              "TABLESPACE USERS\nDISABLE STORAGE IN ROW\nCHUNK 8192\nPCTVERSION 10\nCACHE READS\n");
    panel->m_performance->SetSelection(1);
    // The line break belongs to the check: CACHE READS would not end like this.
    EXPECT_TRUE(panel->GetPropertiesSql().EndsWith("CACHE\n"));
}

// Opens the panel on an existing table instead of a new one: the description fills the fields,
// what cannot be changed is switched off, and nothing counts as edited.
TEST_F(StoragePanelTest, LoadedDescriptionsFillDisableAndClearTheFlags)
{
    OraMetaDict::Table& table = dictionary.CreateTable("SCOTT", "T");
    // The name comes with trailing blanks, which must be gone when the combo shows it.
    table.m_strTablespaceName = "USERS   ";
    table.m_nInitialExtent = 65536;
    table.m_nNextExtent = 2097152;
    table.m_nMaxExtents = 2147483645;
    table.m_nPctFree = 15;
    table.m_nPctUsed = 40;
    table.m_nIniTrans = 1;
    table.m_nMaxTrans = 255;
    table.m_nFreeLists = 1;
    table.m_nFreeListGroups = 1;
    table.m_bLogging = true;
    table.m_strBufferPool = "KEEP";

    auto* panel = new kxStoragePanel(frame, 6026, 0);
    // Set on purpose before the load, so that finding them false afterwards shows that
    // AssignStorage cleared them.
    panel->m_tablespaceChanged = panel->m_loggingChanged = panel->m_bufferPoolChanged = true;
    panel->AssignStorage(table);
    // InitialDict was not called on this panel, so the list holds only the table's own tablespace.
    EXPECT_EQ(panel->m_tablespace->GetCount(), 1u);
    EXPECT_EQ(panel->m_tablespace->GetValue(), "USERS");
    EXPECT_EQ(panel->m_initial->GetValue(), "64");
    EXPECT_EQ(panel->m_next->GetValue(), "2");
    EXPECT_EQ(panel->m_nextUnit->GetSelection(), 1);
    EXPECT_EQ(panel->m_pctFree->GetValue(), "15");
    EXPECT_EQ(panel->m_pctUsed->GetValue(), "40");
    EXPECT_EQ(panel->m_logging->GetSelection(), 1);
    EXPECT_EQ(panel->m_bufferPool->GetValue(), "Keep");
    EXPECT_FALSE(panel->m_tablespaceChanged || panel->m_loggingChanged ||
                 panel->m_bufferPoolChanged);
    EXPECT_EQ(panel->GetPropertiesSql(), "");
    for (wxWindow* off : std::initializer_list<wxWindow*>{panel->m_tablespace, panel->m_initial,
                                                          panel->m_initialUnit,
                                                          panel->m_freeListGroups})
        EXPECT_FALSE(off->IsEnabled());
    // The next extent and the free space can still be changed on an existing table, so they stay
    // open.
    EXPECT_TRUE(panel->m_next->IsEnabled());
    EXPECT_TRUE(panel->m_pctFree->IsEnabled());

    // A table without a tablespace of its own shows <Default>.
    table.m_strTablespaceName.clear();
    auto* fresh = new kxStoragePanel(frame, 6026, 0);
    fresh->AssignStorage(table);
    EXPECT_EQ(fresh->m_tablespace->GetValue(), "<Default>");

    // What is typed after a load is what counts.
    Type(panel->m_pctFree, "25");
    EXPECT_EQ(panel->GetPropertiesSql(), "PCTFREE 25\n");

    // Switches off the fields that the load had left open as well.
    panel->EnableControls(false);
    EXPECT_FALSE(panel->m_pctFree->IsEnabled());
    EXPECT_FALSE(panel->m_bufferPool->IsEnabled());
}

// Owners listen on a parent window and tell panels apart by id, so the event must carry the
// panel's id, 6026, and not that of the field or combo edited.
TEST_F(StoragePanelTest, EditsRaiseTheStorageEventWithThePanelsIdUnlessInTheDialog)
{
    std::vector<int> seen;
    // Bound to the frame, not to the panel: command events climb from a window to its parents
    // until one handles them.
    frame->Bind(wxEVT_STORAGE_EVENT, [&](wxCommandEvent& event) { seen.push_back(event.GetId()); });
    kxStoragePanel* panel = NewPanel(0);
    EXPECT_TRUE(seen.empty()) << "filling the panel is not an edit";
    Type(panel->m_pctFree, "30");
    Pick(panel->m_bufferPool, 2);
    Pick(panel->m_logging, 1);
    // One event for each edit. MarkDirty() in Type sends none of its own, so the typed field
    // counts once.
    EXPECT_EQ(seen, (std::vector<int>{6026, 6026, 6026}));

    seen.clear();
    kxStorageDlg dialog(1, frame, -1, "LOB Storage for NOTES");
    ASSERT_NE(dialog.m_storagePanel, nullptr);
    EXPECT_EQ(dialog.m_storagePanel->GetId(), 6000);
    EXPECT_EQ(dialog.m_storagePanel->m_kind, 1);
    Type(dialog.m_storagePanel->m_chunk, "4096");
    // A dialog does not let command events pass to its parent, so the frame hears nothing of edits
    // made inside.
    EXPECT_TRUE(seen.empty());
    // Enter therefore cancels: accepting the LOB settings takes a deliberate press of OK.
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog.GetDefaultItem())->GetId(), wxID_CANCEL);

    // Runs only when the variable names a folder. The dialog is hidden again because ShowModal
    // below has to start from a hidden one.
    if (const char* shots = std::getenv("VZ_SCREENSHOTS")) {
        dialog.Show();
        vz::test::Pump(200);
        vz::test::SaveScreenshot(&dialog, wxString(shots) + "/lob_storage.png");
        dialog.Hide();
    }
    // OK hides the dialog; the panel keeps what was typed for the owner.
    dialog.CallAfter([&dialog] {
        // ShowModal blocks, so the press of OK is queued beforehand and runs once the modal loop
        // has started.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.m_storagePanel->GetPropertiesSql(), "CHUNK 4096\n");
}

}  // namespace
