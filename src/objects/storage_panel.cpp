/*
 * Builds the controls for the storage of a segment or a LOB column, fills them from the dictionary
 * or the catalog, and writes SQL clauses for what the user changed. Controls that a kind does not
 * have stay null, which the shared helpers allow for. Changes are known from two places: the edit
 * marks of the text controls, cleared by Show, and the flags for the combo boxes, cleared by
 * ResetModifiedInd. GetPropertiesSql draws on both and pastes field text as it stands, so
 * CheckValues belongs before it. The dialog wraps one panel with OK and Cancel.
 */
#include "objects/storage_panel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/capitalize.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/dictionary.h"
#include "objects/frame_access.h"
#include "worksheet/sql_names.h"

wxDEFINE_EVENT(wxEVT_STORAGE_EVENT, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(kxStoragePanel, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(kxStorageDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(kxStoragePanel, wxPanel)
    EVT_TEXT(kxStoragePanel::ID_TEXT, kxStoragePanel::Changed)
    EVT_COMBOBOX(kxStoragePanel::ID_TABLESPACE, kxStoragePanel::TablespaceSelected)
    EVT_COMBOBOX(kxStoragePanel::ID_LOGGING, kxStoragePanel::LogBufferSelected)
    EVT_COMBOBOX(kxStoragePanel::ID_BUFFER_POOL, kxStoragePanel::LogBufferSelected)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(kxStorageDlg, wxDialog)
    EVT_BUTTON(wxID_OK, kxStorageDlg::OnOk)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The first entry of the list InitialDict fills; while it is selected, GetPropertiesSql writes no
// TABLESPACE clause.
const char* const kDefaultTablespace = "<Default>";
const char* const kUnspecific = "<Unspecific>";

wxString Number(std::int64_t value)
{
    return wxString::Format("%lld", static_cast<long long>(value));
}

// False for a null field too, so callers can ask about controls the panel's kind does not have.
bool Edited(const wxTextCtrl* field)
{
    return field && field->IsModified();
}

// The result is an index into the buffer pool list of CreateStorageClauseSizer, whose order is
// also that of the pools array in GetPropertiesSql and of the buffer pool DECODE in AssignLob;
// change them together. The name keep gives 1, and an empty or unknown name gives 3, the
// unspecific entry.
int BufferPoolIndex(const wxString& pool)
{
    const wxString upper = pool.Upper();
    if (upper == "DEFAULT")
        return 0;
    if (upper == "KEEP")
        return 1;
    if (upper == "RECYCLE")
        return 2;
    return 3;
}

}  // namespace

// Picks M (unit 1) when the size is a whole number of megabytes, otherwise K (unit 0): 1048576
// gives k = 1024 and so 1 M, 65536 gives 64 K, 1572864 gives 1536 K. Zero comes out as 0 M. The
// division drops bytes short of a full K, so 1536 bytes show as 1 K.
void ExtentToUnits(std::int64_t bytes, wxString& number, int& unit)
{
    const std::int64_t k = bytes / 1024;
    if (k % 1024 == 0) {
        number = Number(bytes / 1048576);
        unit = 1;
    } else {
        number = Number(k);
        unit = 0;
    }
}

// Takes ASCII digits only, so a sign, a blank, a decimal point or an empty text fails. Length and
// range are not checked, and leading zeros pass.
bool IsWholeNumber(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

kxStoragePanel::kxStoragePanel() = default;

kxStoragePanel::kxStoragePanel(wxWindow* parent, int id, int kind)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_kind(kind)
{
    // Init reads m_kind to choose the controls, which is why the initializer list sets it first.
    Init();
}

void kxStoragePanel::Init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* physical = new wxStaticBoxSizer(wxVERTICAL, this, _("Physical Storage"));
    physical->Add(m_kind == LOB ? CreateLOBStorageSizer() : CreateHeadStorageSizer(), 0,
                  wxALL, 5);
    auto* clause = new wxStaticBoxSizer(wxVERTICAL, this, _("Storage Clause"));
    clause->Add(CreateStorageClauseSizer(), 0, wxALL, 5);
    physical->Add(clause, 0, wxEXPAND | wxALL, 5);
    if (m_kind == LOB) {
        // The order is a contract: GetPropertiesSql writes NOCACHE, CACHE and CACHE READS for 0, 1
        // and 2, and the cache DECODE in AssignLob yields the same numbers.
        const wxString modes[] = {_("&No Cache"), _("&Cache"), _("Cache Reads")};
        m_performance = new wxRadioBox(this, ID_PERFORMANCE, "Performance", wxDefaultPosition,
                                       wxDefaultSize, 3, modes, 2, wxRA_SPECIFY_ROWS);
        m_performance->SetSelection(0);
        physical->Add(m_performance, 0, wxEXPAND | wxALL, 5);
    }
    top->Add(physical, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

namespace {

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_STATIC, text);
}

// A list of characters replaces the digits filter altogether, so it has to name the digits as
// well. The filter judges single characters, not the whole text: Max Extents lets 9U be typed, and
// CheckValues refuses it later. The fields made here share ID_TEXT, the id the event table ties to
// Changed.
wxTextCtrl* CountField(wxWindow* parent, const wxString& includes = wxString())
{
    wxTextValidator validator(wxFILTER_DIGITS);
    if (!includes.empty()) {
        validator.SetStyle(wxFILTER_INCLUDE_CHAR_LIST);
        validator.SetCharIncludes(includes);
    }
    return new wxTextCtrl(parent, kxStoragePanel::ID_TEXT, wxString(), wxDefaultPosition,
                          wxSize(100, -1), 0, validator);
}

wxComboBox* Choice(wxWindow* parent, int id, const wxArrayString& items, int width = -1)
{
    return new wxComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1), items,
                          wxCB_READONLY);
}

const int kCentre = wxALIGN_CENTER_VERTICAL;

}  // namespace

wxGridBagSizer* kxStoragePanel::CreateHeadStorageSizer()
{
    auto* grid = new wxGridBagSizer(4, 6);
    grid->Add(Label(this, _("Tablespace:")), wxGBPosition(0, 0), wxDefaultSpan, kCentre);
    m_tablespace = Choice(this, ID_TABLESPACE, wxArrayString());
    grid->Add(m_tablespace, wxGBPosition(0, 1), wxGBSpan(1, 3), wxEXPAND | kCentre);
    grid->Add(Label(this, _("PCT Free:")), wxGBPosition(1, 0), wxDefaultSpan, kCentre);
    m_pctFree = CountField(this);
    grid->Add(m_pctFree, wxGBPosition(1, 1), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("PCT Used:")), wxGBPosition(1, 2), wxDefaultSpan, kCentre);
    m_pctUsed = CountField(this);
    grid->Add(m_pctUsed, wxGBPosition(1, 3), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("INI Trans:")), wxGBPosition(2, 0), wxDefaultSpan, kCentre);
    m_iniTrans = CountField(this);
    grid->Add(m_iniTrans, wxGBPosition(2, 1), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("MAX Trans:")), wxGBPosition(2, 2), wxDefaultSpan, kCentre);
    m_maxTrans = CountField(this);
    grid->Add(m_maxTrans, wxGBPosition(2, 3), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Logging:")), wxGBPosition(3, 2), wxDefaultSpan, kCentre);
    // GetPropertiesSql goes by these positions: 0 writes NOLOGGING, 1 writes LOGGING, and 2 or no
    // selection writes nothing.
    wxArrayString logging;
    logging.Add(_("No"));
    logging.Add(_("Yes"));
    logging.Add(_("Default"));
    m_logging = Choice(this, ID_LOGGING, logging);
    grid->Add(m_logging, wxGBPosition(3, 3), wxDefaultSpan, wxEXPAND | kCentre);
    return grid;
}

wxGridBagSizer* kxStoragePanel::CreateLOBStorageSizer()
{
    auto* grid = new wxGridBagSizer(4, 6);
    grid->Add(Label(this, _("Segment(optional):")), wxGBPosition(0, 0), wxDefaultSpan, kCentre);
    // The starting word counts as no name: GetSegmentName returns an empty string for it, typed in
    // upper or lower case.
    m_segmentName = new wxTextCtrl(this, ID_TEXT, "Default");
    grid->Add(m_segmentName, wxGBPosition(0, 1), wxGBSpan(1, 3), wxEXPAND | kCentre);
    grid->Add(Label(this, _("Tablespace:")), wxGBPosition(1, 0), wxDefaultSpan, kCentre);
    m_tablespace = Choice(this, ID_TABLESPACE, wxArrayString());
    grid->Add(m_tablespace, wxGBPosition(1, 1), wxGBSpan(1, 3), wxEXPAND | kCentre);
    grid->Add(Label(this, _("Chunk(bytes):")), wxGBPosition(2, 0), wxDefaultSpan, kCentre);
    m_chunk = new wxTextCtrl(this, ID_TEXT, wxString(), wxDefaultPosition, wxSize(70, -1));
    grid->Add(m_chunk, wxGBPosition(2, 1), wxDefaultSpan, kCentre);
    m_storeInRow = new wxCheckBox(this, wxID_ANY, _("Store in row"));
    m_storeInRow->SetValue(true);
    grid->Add(m_storeInRow, wxGBPosition(2, 3), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("PCT Version(%):")), wxGBPosition(3, 0), wxDefaultSpan, kCentre);
    m_pctVersion = new wxTextCtrl(this, ID_TEXT, wxString(), wxDefaultPosition, wxSize(70, -1));
    grid->Add(m_pctVersion, wxGBPosition(3, 1), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Logging:")), wxGBPosition(3, 2), wxDefaultSpan, kCentre);
    wxArrayString logging;
    logging.Add(_("No"));
    logging.Add(_("Yes"));
    logging.Add(_("Default"));
    m_logging = Choice(this, ID_TEXT, logging);
    grid->Add(m_logging, wxGBPosition(3, 3), wxDefaultSpan, wxEXPAND | kCentre);
    return grid;
}

wxGridBagSizer* kxStoragePanel::CreateStorageClauseSizer()
{
    auto* grid = new wxGridBagSizer(4, 6);
    // ExtentToUnits returns 0 for K and 1 for M, the positions in this list; the letter itself is
    // put after the number in the SQL.
    wxArrayString units;
    units.Add("K");
    units.Add("M");
    grid->Add(Label(this, _("Initial Extent:")), wxGBPosition(0, 0), wxDefaultSpan, kCentre);
    m_initial = CountField(this);
    grid->Add(m_initial, wxGBPosition(0, 1), wxDefaultSpan, kCentre);
    m_initialUnit = Choice(this, ID_TEXT, units, 75);
    m_initialUnit->SetSelection(0);
    grid->Add(m_initialUnit, wxGBPosition(0, 3), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Next Extent:")), wxGBPosition(0, 4), wxDefaultSpan, kCentre);
    m_next = CountField(this);
    grid->Add(m_next, wxGBPosition(0, 5), wxDefaultSpan, kCentre);
    m_nextUnit = Choice(this, ID_TEXT, units, 75);
    m_nextUnit->SetSelection(0);
    grid->Add(m_nextUnit, wxGBPosition(0, 6), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Min Extents:")), wxGBPosition(1, 0), wxDefaultSpan, kCentre);
    m_minExtents = CountField(this);
    grid->Add(m_minExtents, wxGBPosition(1, 1), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Max Extents:")), wxGBPosition(1, 4), wxDefaultSpan, kCentre);
    // Also takes UNLIMITED.
    m_maxExtents = CountField(this, "0123456789UNLIMITEDunlimited");
    grid->Add(m_maxExtents, wxGBPosition(1, 5), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("PCT Increase:")), wxGBPosition(2, 0), wxDefaultSpan, kCentre);
    m_pctIncrease = CountField(this);
    grid->Add(m_pctIncrease, wxGBPosition(2, 1), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Free Lists:")), wxGBPosition(3, 0), wxDefaultSpan, kCentre);
    m_freeLists = CountField(this);
    grid->Add(m_freeLists, wxGBPosition(3, 1), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Free List Group:")), wxGBPosition(3, 4), wxDefaultSpan, kCentre);
    m_freeListGroups = CountField(this);
    grid->Add(m_freeListGroups, wxGBPosition(3, 5), wxDefaultSpan, kCentre);
    grid->Add(Label(this, _("Buffer Pool:")), wxGBPosition(4, 0), wxDefaultSpan, kCentre);
    wxArrayString pools;
    pools.Add(_("Default"));
    pools.Add(_("Keep"));
    pools.Add(_("Recycle"));
    pools.Add(kUnspecific);
    m_bufferPool = Choice(this, ID_BUFFER_POOL, pools);
    m_bufferPool->SetSelection(0);
    grid->Add(m_bufferPool, wxGBPosition(4, 1), wxGBSpan(1, 3), wxEXPAND | kCentre);
    return grid;
}

// ChangeValue sends no text event, so filling a field does not raise the storage event, and
// DiscardEdits makes Edited false until the user types. A value put in by the program has to go
// this way, or GetPropertiesSql could write it as a change. A null field is skipped.
void kxStoragePanel::Show(wxTextCtrl* field, const wxString& text)
{
    if (!field)
        return;
    field->ChangeValue(text);
    field->DiscardEdits();
}

void kxStoragePanel::ShowExtent(wxTextCtrl* field, wxComboBox* unit, std::int64_t bytes)
{
    wxString number;
    int which = 0;
    ExtentToUnits(bytes, number, which);
    Show(field, number);
    unit->SetSelection(which);
}

void kxStoragePanel::InitialDict()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    InitialDict(session->m_dictionary, session->GetUser());
}

// Fills the tablespace list and leaves it on the default entry, while the extent fields show the
// values of the user's default tablespace. The list is not cleared first, so a second call would
// add the names again.
void kxStoragePanel::InitialDict(const OraMetaDict::Dictionary& dictionary, const wxString& user)
{
    // Only the address is kept, for later tablespace picks, so the dictionary has to outlive the
    // panel's use of it.
    m_dictionary = &dictionary;
    m_tablespace->Append(kDefaultTablespace);
    OraMetaDict::TablespaceMapConstIter it, end;
    dictionary.InitIterators(it, end);
    // A tablespace's name is in its storage part (the loader fills no
    // object name for it).
    for (; it != end; ++it)
        m_tablespace->Append(it->second->m_strTablespaceName);
    const OraMetaDict::User& owner = dictionary.LookupUser(user.utf8_str());
    m_tablespace->SetSelection(0);
    InitAdditionProperties(dictionary, owner.m_strDefTablespace);
    if (m_kind == SEGMENT)
        m_pctUsed->Disable();
}

// Uses the dictionary given to InitialDict, else that of the current session; with neither, the
// fields stay as they are.
void kxStoragePanel::InitAdditionProperties(const wxString& tablespace)
{
    if (m_dictionary)
        InitAdditionProperties(*m_dictionary, tablespace);
    else if (kxConnection* session = CurrentSession())
        InitAdditionProperties(session->m_dictionary, tablespace);
}

// The values go in through Show, so they are suggestions that stay out of the SQL until edited.
// This also replaces what the user typed in these fields before picking the tablespace, and clears
// its mark.
void kxStoragePanel::InitAdditionProperties(const OraMetaDict::Dictionary& dictionary,
                                            const wxString& tablespace)
{
    const OraMetaDict::Tablespace& space = dictionary.LookupTablespace(tablespace.utf8_str());
    ShowExtent(m_initial, m_initialUnit, space.m_nInitialExtent);
    ShowExtent(m_next, m_nextUnit, space.m_nNextExtent);
    Show(m_minExtents, Number(space.m_nMinExtents));
    Show(m_maxExtents, Number(space.m_nMaxExtents));
    Show(m_pctIncrease, Number(space.m_nPctIncrease));
    if (m_kind == SEGMENT) {
        Show(m_pctFree, "10");
        Show(m_iniTrans, "1");
        Show(m_maxTrans, "255");
    }
    Show(m_freeLists, "1");
    Show(m_freeListGroups, "1");
}

// Shows a segment that already exists. The tablespace, the initial extent with its unit and the
// free list groups are disabled and so for display only, while the remaining fields keep the state
// they had.
void kxStoragePanel::ShowSegment(const OraMetaDict::StorageExt& storage, const wxString& tablespace,
                                 bool clearList)
{
    if (clearList)
        m_tablespace->Clear();
    m_tablespace->Append(tablespace);
    m_tablespace->SetSelection(0);
    m_tablespace->Disable();
    ShowExtent(m_initial, m_initialUnit, storage.m_nInitialExtent);
    m_initial->Disable();
    m_initialUnit->Disable();
    ShowExtent(m_next, m_nextUnit, storage.m_nNextExtent);
    Show(m_minExtents, Number(storage.m_nMinExtents));
    Show(m_maxExtents, Number(storage.m_nMaxExtents));
    Show(m_pctIncrease, Number(storage.m_nPctIncrease));
    Show(m_freeLists, Number(storage.m_nFreeLists));
    Show(m_freeListGroups, Number(storage.m_nFreeListGroups));
    m_freeListGroups->Disable();
    if (m_kind == SEGMENT) {
        Show(m_pctFree, Number(storage.m_nPctFree));
        // Indexes have no PCT used (the catalog gives -1).
        Show(m_pctUsed, storage.m_nPctUsed < 0 ? wxString() : Number(storage.m_nPctUsed));
        Show(m_iniTrans, Number(storage.m_nIniTrans));
        Show(m_maxTrans, Number(storage.m_nMaxTrans));
    }
    m_logging->SetSelection(storage.m_bLogging ? 1 : 0);
    ResetModifiedInd();
}

void kxStoragePanel::AssignStorage(OraMetaDict::Table& table)
{
    // The name is copied before trimming, so the table keeps its own text; a name that is empty or
    // only blanks is shown as the default entry.
    wxString tablespace = table.m_strTablespaceName;
    tablespace.Trim(true);
    ShowSegment(table, tablespace.empty() ? wxString(kDefaultTablespace) : tablespace, false);
    m_bufferPool->SetSelection(BufferPoolIndex(Capitalize(table.m_strBufferPool)));
    ResetModifiedInd();
}

// The list is cleared first, so entry 0, which ShowSegment selects, is the object's own
// tablespace; the next two methods do the same. None of them touches the buffer pool selection.
void kxStoragePanel::AssignStorage(OraMetaDict::Cluster& cluster)
{
    ShowSegment(cluster, cluster.m_strTablespaceName, true);
}

void kxStoragePanel::AssignStorage(OraMetaDict::StorageExt& storage)
{
    ShowSegment(storage, storage.m_strTablespaceName, true);
}

void kxStoragePanel::AssignIndex(OraMetaDict::Index& index)
{
    ShowSegment(index, index.m_strTablespaceName, true);
}

void kxStoragePanel::AssignLob(const wxString& owner, const wxString& table,
                               const wxString& column)
{
    AssignLob(CurrentSession(), owner, table, column);
}

// Reads the column's LOB settings, then the storage of the segment they name. Each readValue call
// moves on to the next column, so the reads have to follow the select list exactly. When no row
// comes back, the fields keep what they show.
void kxStoragePanel::AssignLob(kxConnection* session, const wxString& owner,
                               const wxString& table, const wxString& column)
{
    if (!session)
        return;
    wxString lobs = "SELECT segment_name,index_name,TO_CHAR(chunk),TO_CHAR(pctversion),"
                    "DECODE(cache,'NO',0,'YES',1,2),DECODE(in_row,'YES','Y','N'),logging "
                    "FROM sys.all_lobs WHERE table_name = :table_name<CHAR[31]> "
                    "AND column_name = :table_column<CHAR[31]> AND owner = :owner<CHAR[31]>";
    if (session->UseDbaViews())
        lobs.Replace("sys.all_lobs", "sys.dba_lobs");
    kxValueList binds{kxWValue(table), kxWValue(column), kxWValue(owner)};
    kxQuery lob(session, lobs, binds);
    while (!lob.eof()) {
        const wxString segment = lob.readValue();
        lob.readValue();  // the LOB index is not shown
        Show(m_segmentName, segment);
        m_segmentName->Disable();
        Show(m_chunk, lob.readValue());
        m_chunk->Disable();
        Show(m_pctVersion, lob.readValue());
        m_performance->SetSelection(lob.readValue().toInt());
        m_storeInRow->SetValue(wxString(lob.readValue()) == "Y");
        m_storeInRow->Disable();
        m_logging->SetSelection(wxString(lob.readValue()) == "YES" ? 1 : 0);
        // GetPropertiesSql compares the check box and the radio box with these values, since
        // neither control has an edit mark.
        m_storeInRowLoaded = m_storeInRow->GetValue();
        m_performanceLoaded = m_performance->GetSelection();

        // The segment is read from the DBA view whatever the session's mode.
        kxValueList segmentBinds{kxWValue(segment), kxWValue(owner)};
        kxQuery seg(session,
                    wxString("SELECT tablespace_name,initial_extent/1024,next_extent/1024,"
                             "min_extents,max_extents,pct_increase,freelists,freelist_groups,"
                             "DECODE(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,3) "
                             "FROM dba_segments WHERE segment_name = :segment_name<CHAR[31> "
                             "AND owner = :owner<CHAR[31]>"),
                    segmentBinds);
        // Each row overwrites the one before, so the last one read stays shown; without a row the
        // fields keep their values.
        while (!seg.eof()) {
            m_tablespace->Clear();
            m_tablespace->Append(seg.readValue());
            m_tablespace->SetSelection(0);
            m_tablespace->Disable();
            // The query gives kilobytes and ShowExtent wants bytes: 8192 becomes 8388608, which
            // ExtentToUnits turns into 8 M. An empty value leaves k at 0 and shows as 0 M.
            auto showK = [this](wxTextCtrl* field, wxComboBox* unit, const wxString& kilos) {
                long long k = 0;
                kilos.ToLongLong(&k);
                ShowExtent(field, unit, k * 1024);
            };
            showK(m_initial, m_initialUnit, seg.readValue());
            m_initial->Disable();
            m_initialUnit->Disable();
            showK(m_next, m_nextUnit, seg.readValue());
            Show(m_minExtents, seg.readValue());
            Show(m_maxExtents, seg.readValue());
            Show(m_pctIncrease, seg.readValue());
            Show(m_freeLists, seg.readValue());
            Show(m_freeListGroups, seg.readValue());
            m_freeListGroups->Disable();
            m_bufferPool->SetSelection(seg.readValue().toInt());
        }
    }
    ResetModifiedInd();
}

wxString kxStoragePanel::GetPropertiesSql() const
{
    wxString sql;
    // Picking the default entry sets the flag as well, so the entry is tested too: its text is not
    // a tablespace name.
    if (m_tablespaceChanged && m_tablespace->GetValue() != kDefaultTablespace)
        sql += wxString::Format(_("TABLESPACE %s\n"), QuoteSqlName(m_tablespace->GetValue()));
    if (m_kind == SEGMENT) {
        if (m_loggingChanged) {
            if (m_logging->GetSelection() == 0)
                sql += _("NOLOGGING\n");
            else if (m_logging->GetSelection() == 1)
                sql += _("LOGGING\n");
        }
        if (Edited(m_pctFree))
            sql += wxString::Format(_("PCTFREE %s\n"), m_pctFree->GetValue());
        if (Edited(m_pctUsed))
            sql += wxString::Format(_("PCTUSED %s\n"), m_pctUsed->GetValue());
        if (Edited(m_iniTrans))
            sql += wxString::Format(_("INITRANS %s\n"), m_iniTrans->GetValue());
        if (Edited(m_maxTrans))
            sql += wxString::Format(_("MAXTRANS %s\n"), m_maxTrans->GetValue());
    }
    // Collected apart so that the STORAGE brackets appear only around something. Next 1 with unit
    // M and Max Extents unlimited, both edited, give NEXT 1M and MAXEXTENTS UNLIMITED on lines of
    // their own inside one STORAGE clause.
    wxString storage;
    if (Edited(m_initial))
        storage += wxString::Format(_("INITIAL %s%s\n"), m_initial->GetValue(),
                                    m_initialUnit->GetValue());
    if (Edited(m_next))
        storage +=
            wxString::Format(_("NEXT %s%s\n"), m_next->GetValue(), m_nextUnit->GetValue());
    if (Edited(m_pctIncrease))
        storage += wxString::Format(_("PCTINCREASE %s\n"), m_pctIncrease->GetValue());
    if (Edited(m_minExtents))
        storage += wxString::Format(_("MINEXTENTS %s\n"), m_minExtents->GetValue());
    if (Edited(m_maxExtents))
        storage += wxString::Format(_("MAXEXTENTS %s\n"), m_maxExtents->GetValue().Upper());
    if (Edited(m_freeLists))
        storage += wxString::Format(_("FREELISTS %s\n"), m_freeLists->GetValue());
    if (Edited(m_freeListGroups))
        storage += wxString::Format(_("FREELIST GROUPS %s\n"), m_freeListGroups->GetValue());
    if (m_bufferPoolChanged) {
        static const char* const pools[] = {"DEFAULT\n", "KEEP\n", "RECYCLE\n"};
        const int pool = m_bufferPool->GetSelection();
        // Position 3, unspecific, and -1, no selection, write nothing; the test also keeps the
        // index inside the array.
        if (pool >= 0 && pool < 3)
            storage += wxString("BUFFER_POOL ") + pools[pool];
    }
    if (!storage.empty())
        sql += wxString::Format(_("STORAGE(\n%s)"), storage);
    if (m_kind == LOB) {
        // Only what differs from the column as loaded (or from the defaults
        // of a new one): an untouched dialog writes nothing.
        if (!m_storeInRow->GetValue() && m_storeInRowLoaded)
            sql += _("DISABLE STORAGE IN ROW\n");
        else if (m_storeInRow->GetValue() && !m_storeInRowLoaded)
            sql += _("ENABLE STORAGE IN ROW\n");
        if (Edited(m_chunk))
            sql += wxString::Format(_("CHUNK %s\n"), m_chunk->GetValue());
        if (Edited(m_pctVersion))
            sql += wxString::Format(_("PCTVERSION %s\n"), m_pctVersion->GetValue());
        const int performance = m_performance->GetSelection();
        // Choosing another mode and then the loaded one again writes nothing; a value other than 1
        // and 2 is written as NOCACHE.
        if (performance != m_performanceLoaded) {
            if (performance == 1)
                sql += _("CACHE\n");
            else if (performance == 2)
                sql += _("CACHE READS\n");
            else
                sql += _("NOCACHE\n");
        }
    }
    return sql;
}

// An empty result means that no name was given. A name shown by AssignLob is not an edit, so it
// gives an empty result as well.
wxString kxStoragePanel::GetSegmentName() const
{
    if (!Edited(m_segmentName) || m_segmentName->GetValue().Upper() == "DEFAULT")
        return wxString();
    return m_segmentName->GetValue();
}

// Stops at the first bad field, puts a message in problem and returns false; on success problem is
// left alone. Only edited fields are checked, so a loaded value, such as the blank PCT used of an
// index, does not block. A number field the user has emptied counts as edited and fails.
bool kxStoragePanel::CheckValues(wxString& problem) const
{
    struct Field {
        const wxTextCtrl* field;
        const char* label;
        bool unlimited;
    };
    const Field fields[] = {
        {m_pctFree, "PCT Free", false},         {m_pctUsed, "PCT Used", false},
        {m_iniTrans, "INI Trans", false},       {m_maxTrans, "MAX Trans", false},
        {m_chunk, "Chunk", false},              {m_pctVersion, "PCT Version", false},
        {m_initial, "Initial Extent", false},   {m_next, "Next Extent", false},
        {m_minExtents, "Min Extents", false},   {m_maxExtents, "Max Extents", true},
        {m_pctIncrease, "PCT Increase", false}, {m_freeLists, "Free Lists", false},
        {m_freeListGroups, "Free List Group", false},
    };
    for (const Field& f : fields) {
        if (!Edited(f.field))
            continue;
        const wxString text = f.field->GetValue();
        if (IsWholeNumber(text) || (f.unlimited && text.Upper() == "UNLIMITED"))
            continue;
        problem = wxString::Format(f.unlimited ? _("%s must be a whole number or UNLIMITED, not \"%s\".")
                                               : _("%s must be a whole number, not \"%s\"."),
                                   wxGetTranslation(f.label), text);
        return false;
    }
    // An Oracle name cannot hold a double quote, not even when the name itself is quoted.
    if (Edited(m_segmentName) && m_segmentName->GetValue().Contains("\"")) {
        problem = wxString::Format(_("The segment name %s holds a double quote."),
                                   m_segmentName->GetValue());
        return false;
    }
    return true;
}

// Fields that only a LOB panel has are not in the list and keep their state. Enabling also reopens
// the fields ShowSegment locked, so the order of the two calls matters.
void kxStoragePanel::EnableControls(bool enable)
{
    wxWindow* controls[] = {m_tablespace, m_pctFree,    m_pctUsed,     m_iniTrans,
                            m_maxTrans,   m_logging,    m_initial,     m_initialUnit,
                            m_next,       m_nextUnit,   m_minExtents,  m_maxExtents,
                            m_pctIncrease, m_freeLists, m_freeListGroups, m_bufferPool};
    for (wxWindow* control : controls)
        if (control)
            control->Enable(enable);
}

// Covers the combo boxes only; the text controls keep their own marks, which Show clears.
void kxStoragePanel::ResetModifiedInd()
{
    m_tablespaceChanged = false;
    m_loggingChanged = false;
    m_bufferPoolChanged = false;
}

// ProcessEvent runs the handlers before it returns, so a listener can call GetPropertiesSql at
// once and see the change. Being a command event, it climbs to the parent windows when the panel
// itself does not handle it.
void kxStoragePanel::RaiseStorageEvent()
{
    wxCommandEvent event(wxEVT_STORAGE_EVENT, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void kxStoragePanel::Changed(wxCommandEvent&)
{
    RaiseStorageEvent();
}

void kxStoragePanel::TablespaceSelected(wxCommandEvent&)
{
    // Set before the lookup, so the clause is written even when the dictionary does not know the
    // tablespace.
    m_tablespaceChanged = true;
    const wxString picked = m_tablespace->GetValue();
    if (picked == kDefaultTablespace)
        return;
    try {
        InitAdditionProperties(picked);
    } catch (const std::exception&) {
        // A tablespace the dictionary does not know keeps the values shown.
    }
}

// An id other than ID_LOGGING counts as the buffer pool, so a further combo box tied to this
// handler needs its own branch. The flag is set before the event is raised, which lets a listener
// see the new SQL.
void kxStoragePanel::LogBufferSelected(wxCommandEvent& event)
{
    if (event.GetId() == ID_LOGGING)
        m_loggingChanged = true;
    else
        m_bufferPoolChanged = true;
    RaiseStorageEvent();
}

kxStorageDlg::kxStorageDlg() = default;

kxStorageDlg::kxStorageDlg(int kind, wxWindow* parent, int id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size, long style)
    : m_kind(kind)
{
    // Stops command events, the panel's storage event among them, at the dialog instead of passing
    // them to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
    // SetSizeHints has fitted the dialog to its contents, and IncTo raises each dimension on its
    // own: a fitted 500 by 400 with 600 by 300 asked for gives 600 by 400. A smaller request
    // therefore cannot cut off controls.
    if (size != wxDefaultSize) {
        wxSize shown = GetSize();
        shown.IncTo(size);
        SetSize(shown);
    }
    Centre(wxBOTH);
}

void kxStorageDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_storagePanel = new kxStoragePanel(this, kxStoragePanel::ID_TEXT, m_kind);
    top->Add(m_storagePanel, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALL, 5);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->Add(cancel, 0, wxALL, 5);
    // Enter in a field presses the default button and so cancels. wxDialog handles wxID_CANCEL
    // itself, which is why only OK has an entry in the event table.
    cancel->SetDefault();
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
}

// CheckValues is not called here, so the opener gets wxID_OK with values still unchecked. Either
// branch only hides the dialog and does not destroy it, so the panel can still be read afterwards.
void kxStorageDlg::OnOk(wxCommandEvent&)
{
    // Ending the modal loop hides the dialog; hiding it first would end the
    // loop as a Cancel.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
