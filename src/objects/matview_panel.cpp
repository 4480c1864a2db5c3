/*
 * Builds and runs the editor page for one materialized view, either a new one (status 1) or one
 * read from the catalog. The constructor creates the controls through init(), then fills them with
 * defaults or calls LoadSource(), which also locks what an existing view does not let the user
 * edit. Change handlers are detached while LoadSource() writes to the controls, so that loading
 * does not count as an edit. For output, Definition() copies the controls into a plain
 * MatViewDefinition, and GetSQLs() turns that into a statement. List positions carry meaning
 * between the building, loading and reading code, so the order of items must change in all of them
 * together.
 */
#include "objects/matview_panel.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/gbsizer.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/art.h"
#include "core/capitalize.h"
#include "core/date_text.h"
#include "core/preferences.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/dictionary.h"
#include "metadict/loader.h"
#include "objects/account_statements.h"
#include "objects/frame_access.h"
#include "objects/mview_records.h"
#include "objects/open_object.h"
#include "objects/panel_parts.h"
#include "objects/storage_panel.h"
#include "widgets/chooser_box.h"
#include "widgets/time_picker.h"

// The macro creates objects through the default constructor and provides the class info that
// RegisterMatViewEditor() hands over.
wxIMPLEMENT_DYNAMIC_CLASS(kxMatViewPanel, kxObjectPanel);

namespace {

// Label of the first entry in the local segment list. It is display text only: Definition() takes
// a segment name from positions above 0, so this string does not reach the statement as a name.
const char* const kDefaultSegment = "<Default>";

// The catalog's date text as the user's formats read it.
wxDateTime ParseStartWith(const wxString& text)
{
    // The user's paste format is tried first when options are loaded. If it yields no valid date,
    // the display format gets its turn, and that result may be invalid too, so the caller has to
    // check it.
    if (OptManager) {
        wxDateTime parsed = OptManager->PasteFormat(text);
        if (parsed.IsValid())
            return parsed;
    }
    return ParseDateText(text, DisplayDateTextFormat());
}

}  // namespace

// Needed for creation through class info. It does not call init(), so such an object has no
// controls until that is done.
kxMatViewPanel::kxMatViewPanel() = default;

kxMatViewPanel::kxMatViewPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // Must run first: both branches below write straight into controls that init() creates.
    kxMatViewPanel::init();
    if (m_info.status == 1) {
        ShowName(m_name, m_info.name, "snapshots", true);
        try {
            m_storage->InitialDict();
        } catch (const OraMetaDict::XNotFound&) {
            // The tablespace list is filled; the user's defaults are not known.
        }
        PopulateLocalRS();
        // A new view has no refresh result to show. LoadSource() brings the box back once there is
        // a catalog row.
        ShowStatusBox(false);
    } else {
        ShowName(m_name, m_info.name, "snapshots", false);
        LoadSource();
    }
    if (wxWindow* page = m_notebook->GetPage(0))
        page->Layout();
    Layout();
    // For a new view this is the first binding, placed after the defaults are filled in so that
    // they do not count as edits.
    ConnectEvent();
    // These four stay bound for the life of the panel, unlike the change handlers, which
    // LoadSource() removes and binds again.
    Bind(wxEVT_BUTTON, &kxMatViewPanel::OnRefresh, this, ID_REFRESH_NOW);
    Bind(wxEVT_BUTTON, &kxMatViewPanel::OnIndexStorage, this, ID_INDEX_STORAGE);
    // One handler covers an id range, so the four refresh mode ids must stay consecutive, with On
    // Demand lowest and Never highest. OnChanged() tests the same range.
    Bind(wxEVT_RADIOBUTTON, &kxMatViewPanel::OnTiming, this, ID_ON_DEMAND, ID_NEVER);
    Bind(wxEVT_CHECKBOX, &kxMatViewPanel::OnUseIndex, this, ID_USE_INDEX);
}

void kxMatViewPanel::init()
{
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Materialized View:")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_name = new ChooserBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                            nullptr, wxCB_READONLY);
    header->Add(m_name, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->AddSpacer(50);
    m_refreshNow = new wxButton(this, ID_REFRESH_NOW, wxGetTranslation("Refresh Now"));
    m_refreshNow->SetBitmap(FrameBitmap("refresh", 16));
    header->Add(m_refreshNow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_sizer->Add(header, 0, wxEXPAND | wxALL, 2);

    m_notebook = new wxNotebook(this, wxID_ANY);
    // Details has to stay page 0, since IsOnTextEditor() compares the selection with 0.
    // LoadSource() takes a count of exactly three pages to mean that Master Info has not been
    // added yet, so a new page here means changing that test as well.
    m_notebook->AddPage(AtBestSize(CreateTextPanel()), wxGetTranslation("Details"));
    m_notebook->AddPage(AtBestSize(CreateRefreshPanel()), wxGetTranslation("Refresh"));
    m_notebook->AddPage(AtBestSize(CreateStoragePanel()), wxGetTranslation("Storage"));
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
}

wxWindow* kxMatViewPanel::CreateTextPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* queryOptions = new wxStaticBoxSizer(wxHORIZONTAL, page, wxGetTranslation("Query Options"));
    // The check boxes are children of the static box rather than of the page, so hiding or
    // disabling the box takes them along.
    m_updatable = new wxCheckBox(queryOptions->GetStaticBox(), wxID_ANY, wxGetTranslation("Updatable"));
    m_queryRewrite = new wxCheckBox(queryOptions->GetStaticBox(), wxID_ANY, wxGetTranslation("Query Rewrite"));
    queryOptions->Add(m_updatable, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    queryOptions->Add(m_queryRewrite, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(queryOptions, 0, wxEXPAND | wxALL, 5);
    auto* options = new wxStaticBoxSizer(wxHORIZONTAL, page, wxGetTranslation("Options"));
    options->Add(new wxStaticText(options->GetStaticBox(), wxID_ANY, wxGetTranslation("Parallel")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    const wxString degrees[] = {"Default", "Yes", "No"};
    // The three words are picked from the list, while the numeric filter lets a degree such as 4
    // be typed in. Definition() passes on the text as it stands.
    m_parallel = new wxComboBox(options->GetStaticBox(), wxID_ANY, "Default", wxDefaultPosition, wxSize(100, -1), 3,
                                degrees, 0, wxTextValidator(wxFILTER_NUMERIC));
    m_parallel->SetSelection(0);
    options->Add(m_parallel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_cache = new wxCheckBox(options->GetStaticBox(), wxID_ANY, wxGetTranslation("Cache"));
    options->Add(m_cache, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(options, 0, wxEXPAND | wxALL, 5);
    column->Add(row, 0, wxEXPAND);
    column->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Query")), 0, wxLEFT | wxTOP, 5);
    m_query = new TextCtrl(page, ObjectsFrame(), 0, wxID_ANY, false);
    column->Add(m_query, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    return page;
}

wxWindow* kxMatViewPanel::CreateRefreshPanel()
{
    m_refreshPage = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* refresh = new wxStaticBoxSizer(wxVERTICAL, m_refreshPage, wxGetTranslation("Refresh"));
    wxWindow* box = refresh->GetStaticBox();
    m_refreshSizer = new wxGridBagSizer(4, 5);
    // wxRB_GROUP starts the group and the three radio buttons created after it join it, so their
    // creation order matters and no other group may start in between.
    m_onDemand = new wxRadioButton(box, ID_ON_DEMAND, wxGetTranslation("On Demand"), wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
    m_onDemand->SetValue(true);
    m_onCommit = new wxRadioButton(box, ID_ON_COMMIT, wxGetTranslation("On Each Commit"));
    m_automatic = new wxRadioButton(box, ID_AUTOMATIC, wxGetTranslation("Automatically On"));
    m_never = new wxRadioButton(box, ID_NEVER, wxGetTranslation("Never"));
    // wxDP_ALLOWNONE lets the date stay unset. OnTiming() looks for that state and fills in today
    // when a schedule is chosen.
    m_date = new wxDatePickerCtrl(box, ID_DATE, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                  wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE);
    // Wide enough for the time beside its spin buttons.
    m_time = new TimePickerCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(190, -1), 0,
                                wxDateTime::Now());
    m_time->SetMinSize(wxSize(190, -1));
    m_nextLabel = new wxStaticText(box, wxID_ANY, wxGetTranslation("next"));
    m_next = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(250, -1), wxTE_MULTILINE);
    m_next->SetMinSize(wxSize(250, -1));
    m_refreshSizer->Add(m_onDemand, wxGBPosition(0, 0));
    m_refreshSizer->Add(m_onCommit, wxGBPosition(1, 0));
    m_refreshSizer->Add(m_automatic, wxGBPosition(2, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    m_refreshSizer->Add(m_date, wxGBPosition(2, 1), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    m_refreshSizer->Add(m_time, wxGBPosition(2, 2), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    m_refreshSizer->Add(m_nextLabel, wxGBPosition(2, 3), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    // Spans rows 2 and 3, so the tall multi-line field shares its height with the Never row
    // instead of stretching the schedule row alone.
    m_refreshSizer->Add(m_next, wxGBPosition(2, 4), wxGBSpan(2, 1), wxEXPAND);
    m_refreshSizer->Add(m_never, wxGBPosition(3, 0));
    m_refreshSizer->Add(new wxStaticLine(box), wxGBPosition(4, 0), wxGBSpan(1, 5), wxEXPAND | wxTOP | wxBOTTOM, 3);
    m_refreshSizer->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Method:")), wxGBPosition(5, 0),
                        wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    // LoadSource() selects these by position: 0 is Primary Key, 1 is Rowid, and it appends
    // "Complex" as 2 when a loaded view uses neither. Definition() reads the text, so the wording
    // matters too.
    const wxString methods[] = {"Primary Key", "Rowid"};
    m_method = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, methods);
    m_method->SetSelection(0);
    m_refreshSizer->Add(m_method, wxGBPosition(5, 1));
    m_refreshSizer->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Type:")), wxGBPosition(6, 0),
                        wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    // The order follows the refresh method code of a loaded view, which is used directly as the
    // index: code 0 shows Force, 1 Complete and 2 Fast.
    const wxString types[] = {"Force", "Complete", "Fast"};
    m_type = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, types);
    m_type->SetSelection(0);
    m_refreshSizer->Add(m_type, wxGBPosition(6, 1));
    refresh->Add(m_refreshSizer, 0, wxALL, 5);
    column->Add(refresh, 0, wxEXPAND | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* segments = new wxStaticBoxSizer(wxVERTICAL, m_refreshPage, wxGetTranslation("Rollback Segment"));
    auto* segmentGrid = new wxFlexGridSizer(2, 2, 4, 5);
    segmentGrid->Add(new wxStaticText(segments->GetStaticBox(), wxID_ANY, wxGetTranslation("Master:")), 0,
                     wxALIGN_CENTER_VERTICAL);
    m_masterSegment = new wxTextCtrl(segments->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                     wxSize(200, -1));
    segmentGrid->Add(m_masterSegment, 0, wxEXPAND);
    segmentGrid->Add(new wxStaticText(segments->GetStaticBox(), wxID_ANY, wxGetTranslation("Local:")), 0,
                     wxALIGN_CENTER_VERTICAL);
    m_localSegment = new wxChoice(segments->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(200, -1));
    segmentGrid->Add(m_localSegment, 0, wxEXPAND);
    segments->Add(segmentGrid, 0, wxALL, 5);
    row->Add(segments, 0, wxEXPAND | wxALL, 5);
    // Position 0 means an immediate build in Definition(). The preselected position 1 leaves the
    // view to be filled by its first refresh.
    const wxString populate[] = {wxGetTranslation("Immediately"), wxGetTranslation("With First Refresh")};
    m_populate = new wxRadioBox(m_refreshPage, wxID_ANY, wxGetTranslation("Populate Snapshots"), wxDefaultPosition,
                                wxDefaultSize, 2, populate, 1, wxRA_SPECIFY_COLS);
    m_populate->SetSelection(1);
    row->Add(m_populate, 0, wxEXPAND | wxALL, 5);
    column->Add(row, 0, wxEXPAND);

    m_statusBox = new wxStaticBoxSizer(wxHORIZONTAL, m_refreshPage, wxGetTranslation("Refresh Status"));
    wxWindow* statusBox = m_statusBox->GetStaticBox();
    // Adds a label and a text field to the status row and returns the field, so that the caller
    // can keep the pointer for LoadSource() to fill.
    auto field = [&](const char* label, int width) {
        m_statusBox->Add(new wxStaticText(statusBox, wxID_ANY, wxGetTranslation(label)), 0,
                         wxALL | wxALIGN_CENTER_VERTICAL, 5);
        auto* text = new wxTextCtrl(statusBox, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1));
        m_statusBox->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        return text;
    };
    m_error = field("Error:", 60);
    m_lastRefresh = field("Last Refresh Date:", 200);
    m_refreshGroup = field("Refresh Group:", 60);
    column->Add(m_statusBox, 0, wxEXPAND | wxALL, 5);
    m_refreshPage->SetSizer(column);
    // On Demand is preselected, so the schedule fields start hidden. All four must exist by now,
    // because ShowTiming() uses their pointers unchecked.
    ShowTiming(false);
    return m_refreshPage;
}

// The storage panel itself serves as the notebook page, and the index row is appended to the sizer
// it already has. The button starts disabled to match the unticked check box; OnUseIndex() keeps
// the two in step afterwards.
wxWindow* kxMatViewPanel::CreateStoragePanel()
{
    m_storage = new kxStoragePanel(m_notebook, ID_STORAGE, kxStoragePanel::SEGMENT);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_useIndex = new wxCheckBox(m_storage, ID_USE_INDEX, wxGetTranslation("Use Index"));
    m_indexStorage = new wxButton(m_storage, ID_INDEX_STORAGE, wxGetTranslation("Index Storage.."));
    m_indexStorage->Disable();
    row->Add(m_useIndex, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(m_indexStorage, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    if (wxSizer* sizer = m_storage->GetSizer())
        sizer->Add(row, 0, wxEXPAND | wxALL, 5);
    return m_storage;
}

// Called from LoadSource() only, so a new view has no such page and its three field pointers may
// be used only after that call.
wxWindow* kxMatViewPanel::CreateMasterPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* grid = new wxFlexGridSizer(3, 2, 5, 5);
    auto field = [&](const char* label, int width) {
        grid->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1));
        grid->Add(text, 0, wxEXPAND);
        return text;
    };
    m_masterOwner = field("Owner:", 200);
    m_masterTable = field("Table:", 200);
    m_masterLink = field("Link:", 200);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 10);
    page->SetSizer(column);
    return page;
}

// Shows or hides the date, the time and the "next" expression as one unit. The layout is redone
// because hidden controls give up their space.
void kxMatViewPanel::ShowTiming(bool show)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_date, m_time, m_nextLabel, m_next})
        w->Show(show);
    if (m_refreshPage)
        m_refreshPage->Layout();
}

// Switches the frame and its contents together. LoadSource() asks the frame whether it is shown,
// so the frame must not be toggled separately from the items.
void kxMatViewPanel::ShowStatusBox(bool show)
{
    m_statusBox->GetStaticBox()->Show(show);
    m_statusBox->ShowItems(show);
    m_refreshPage->Layout();
}

// Puts the default entry at position 0 and the segment names after it, so the first name found
// gets position 1. It appends without clearing, so a filled list has to be cleared first. With no
// session, or when the query fails at once, the default entry is all there is, and it is selected
// in every case.
void FillRollbackSegments(wxChoice* choice)
{
    choice->Append(kDefaultSegment);
    if (kxConnection* session = CurrentSession()) {
        try {
            kxQuery query(session, "select segment_name from dba_rollback_segs");
            while (!query.eof())
                choice->Append(wxString(query.readValue()));
        } catch (const kxConnection::exception& e) {
            LogSessionError(e);
        }
    }
    choice->SetSelection(0);
}

void kxMatViewPanel::PopulateLocalRS()
{
    FillRollbackSegments(m_localSegment);
}

void kxMatViewPanel::ConnectEvent()
{
    // Loading an existing view connects at its end and the constructor again
    // after it: bound twice, one Unbind left the other live, and the next
    // reload (after Refresh Now) marked the untouched view modified.
    if (m_eventsConnected)
        return;
    m_eventsConnected = true;
    Bind(wxEVT_TEXT, &kxMatViewPanel::OnChanged, this);
    Bind(wxEVT_CHOICE, &kxMatViewPanel::OnChanged, this);
    Bind(wxEVT_RADIOBUTTON, &kxMatViewPanel::OnChanged, this);
    Bind(wxEVT_CHECKBOX, &kxMatViewPanel::OnChanged, this);
    Bind(wxEVT_COMBOBOX, &kxMatViewPanel::OnChanged, this);
    Bind(wxEVT_DATE_CHANGED, &kxMatViewPanel::OnDateChanged, this, ID_DATE);
    Bind(wxEVT_STORAGE_EVENT, &kxMatViewPanel::OnChanged, this, ID_STORAGE);
}

// Must mirror ConnectEvent() line by line, ids included, since Unbind removes only a binding made
// with the same arguments. During the first load nothing is bound yet and the calls have no
// effect. Clearing the flag is what allows ConnectEvent() to bind again.
void kxMatViewPanel::DisconnectEvent()
{
    m_eventsConnected = false;
    Unbind(wxEVT_TEXT, &kxMatViewPanel::OnChanged, this);
    Unbind(wxEVT_CHOICE, &kxMatViewPanel::OnChanged, this);
    Unbind(wxEVT_RADIOBUTTON, &kxMatViewPanel::OnChanged, this);
    Unbind(wxEVT_CHECKBOX, &kxMatViewPanel::OnChanged, this);
    Unbind(wxEVT_COMBOBOX, &kxMatViewPanel::OnChanged, this);
    Unbind(wxEVT_DATE_CHANGED, &kxMatViewPanel::OnDateChanged, this, ID_DATE);
    Unbind(wxEVT_STORAGE_EVENT, &kxMatViewPanel::OnChanged, this, ID_STORAGE);
}

void kxMatViewPanel::OnChanged(wxCommandEvent& event)
{
    // Choosing a refresh mode or ticking "Use Index" is no edit by itself.
    const int id = event.GetId();
    // Skip() lets the event travel on to OnTiming() or OnUseIndex(). wxWidgets tries the latest
    // binding first, and after a reload this handler is the latest, so without Skip() those two
    // would no longer be called.
    if ((id >= ID_ON_DEMAND && id <= ID_NEVER) || id == ID_USE_INDEX) {
        event.Skip();
        return;
    }
    Changed(event);
}

void kxMatViewPanel::OnTiming(wxCommandEvent& event)
{
    const int id = event.GetId();
    ShowTiming(id == ID_AUTOMATIC);
    // A schedule needs a start: an unset date starts today.
    if (id == ID_AUTOMATIC && !m_date->GetValue().IsValid())
        m_date->SetValue(wxDateTime::Today());
    // With Never chosen, refresh type, method and rollback segments have no meaning and are greyed
    // out. The local segment also needs status 1, in line with LoadSource(), which disables it for
    // an existing view.
    const bool refreshes = id != ID_NEVER;
    m_method->Enable(refreshes && m_method->GetStringSelection() != "Complex");
    m_type->Enable(refreshes);
    m_masterSegment->Enable(refreshes);
    m_localSegment->Enable(refreshes && m_info.status == 1);
    m_refreshPage->Layout();
}

void kxMatViewPanel::OnUseIndex(wxCommandEvent& event)
{
    m_indexStorage->Enable(event.IsChecked());
}

void kxMatViewPanel::OnDateChanged(wxDateEvent& event)
{
    // Picking the loaded start day again is no edit. Only the day is compared: with a loaded start
    // at 14:30, a picked midnight of the same day still matches. If either date is unset, the
    // event counts as a change.
    if (!m_startWith.IsValid() || !event.GetDate().IsValid() || !event.GetDate().IsSameDate(m_startWith))
        ValueChanged();
}

void kxMatViewPanel::OnRefresh(wxCommandEvent&)
{
    wxString owner = m_info.owner, name = m_info.name;
    MvRefreshDlg dialog(owner, name, this, -1, "Refresh " + owner + "." + name, wxDefaultPosition,
                        wxSize(400, 167), wxDEFAULT_DIALOG_STYLE);
    // ShowModal() returns only once the dialog is closed, so the reload below reads the catalog
    // after the dialog has done its work.
    dialog.ShowModal();
    // A view not created yet has no catalog row: reloading would put empty
    // text over the query being written.
    if (m_info.status != 1)
        LoadSource();
}

// Looks up the name for the view's index: first its primary key constraint, then, if there is
// none, a function-based index on its table. The key is left untouched when there is no session or
// nothing is found, so callers pass in an empty string and test it afterwards. Should several rows
// come back, the last one wins.
void kxMatViewPanel::GetIndexKey(wxString& key)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    const bool dba = session->UseDbaViews();
    try {
        bool found = false;
        {
            // The values are listed in the order of the placeholders in the SQL, owner before
            // table name.
            kxValueList keys{kxWValue(m_info.owner), kxWValue(m_info.name)};
            wxString sql = "SELECT CONSTRAINT_NAME FROM SYS.ALL_CONSTRAINTS\nWHERE OWNER = :owner<CHAR[31]> AND "
                           "TABLE_NAME = :table_name<CHAR[31]> AND CONSTRAINT_TYPE ='P'";
            // The replacement works on the literal text, so the view name must be spelled exactly
            // as in the query above; otherwise the ALL_ view would silently stay in use.
            if (dba)
                sql.Replace("SYS.ALL_CONSTRAINTS", "SYS.DBA_CONSTRAINTS");
            kxQuery query(session, sql, keys);
            while (!query.eof()) {
                key = wxString(query.readValue());
                found = true;
            }
        }
        // The inner block has ended by now, so the first query object is destroyed before the
        // second one is opened.
        if (!found) {
            kxValueList keys{kxWValue(m_info.owner), kxWValue(m_info.name)};
            wxString sql = "SELECT INDEX_NAME FROM SYS.ALL_INDEXES WHERE TABLE_OWNER = :table_owner<CHAR[31]> AND "
                           "TABLE_NAME = :table_name<CHAR[31]> and index_type != 'LOB' AND INDEX_TYPE = "
                           "'FUNCTION-BASED NORMAL'";
            if (dba)
                sql.Replace("SYS.ALL_INDEXES", "SYS.DBA_INDEXES");
            kxQuery query(session, sql, keys);
            while (!query.eof())
                key = wxString(query.readValue());
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxMatViewPanel::OnIndexStorage(wxCommandEvent&)
{
    // Created on first use and then kept, so what the user enters survives closing the dialog and
    // can still be read by Definition().
    if (!m_indexDialog) {
        m_indexDialog = new kxStorageDlg(0, ObjectsFrame() ? static_cast<wxWindow*>(wxGetTopLevelParent(this)) : this,
                                         -1, wxGetTranslation("Storage for Index Storage"), wxDefaultPosition,
                                         wxSize(450, 300),
                                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        if (m_info.status == 1) {
            try {
                m_indexDialog->m_storagePanel->InitialDict();
            } catch (const OraMetaDict::XNotFound&) {
            }
        }
    }
    // For an existing view the index is looked up again on every click, so the dialog shows its
    // current storage.
    if (m_info.status != 1) {
        wxString key;
        GetIndexKey(key);
        if (kxConnection* session = CurrentSession()) {
            try {
                OraMetaDict::Loader loader(*session, session->m_dictionary);
                // Loading comes before the lookup, because the loader fills the session's
                // dictionary and LookupIndex() reads from it. A failure in either is caught, and
                // the dialog opens all the same.
                loader.LoadIndexes(m_info.owner.utf8_str(), key.utf8_str(), false);
                OraMetaDict::Index& index =
                    session->m_dictionary->LookupIndex(m_info.owner.utf8_str(), key.utf8_str());
                m_indexDialog->m_storagePanel->AssignIndex(index);
            } catch (const OraMetaDict::XNotFound&) {
            } catch (const kxConnection::exception& e) {
                LogSessionError(e);
            }
        }
        // The storage of an existing index is for viewing only.
        m_indexDialog->m_storagePanel->EnableControls(false);
    }
    m_indexDialog->ShowModal();
}

void kxMatViewPanel::RefreshStatus()
{
    kxObjectPanel::RefreshStatus();
}

TextCtrl* kxMatViewPanel::GetEditor()
{
    return m_query;
}

bool kxMatViewPanel::IsOnTextEditor()
{
    // True only while Details, the page with the query, is in front.
    return m_notebook && m_notebook->GetSelection() == 0;
}

// Fills the panel from the catalog and is called again after each refresh, so every step has to
// work on controls that already hold an earlier load. The change handlers come off first and go
// back on last; anything that sets a control belongs between the two.
void kxMatViewPanel::LoadSource()
{
    DisconnectEvent();
    // Three pages means this is the first load. On a reload there are four, and the existing page
    // is reused.
    if (m_notebook->GetPageCount() == 3)
        m_notebook->AddPage(CreateMasterPanel(), wxGetTranslation("Master Info"));
    if (!m_statusBox->GetStaticBox()->IsShown())
        ShowStatusBox(true);
    // Cleared first so that a reload does not pile up entries. With only the default entry left,
    // Definition() passes no local segment.
    m_localSegment->Clear();
    m_localSegment->Append(kDefaultSegment);
    m_localSegment->SetSelection(0);
    m_localSegment->Disable();

    MaterialView view;
    view.LoadMView(CurrentSession(), m_info.owner, m_info.name);
    // On a reload the editor is still locked from the previous one and would refuse the new text,
    // so it is unlocked for the change and locked again below. Emptying the undo buffer keeps undo
    // from bringing back the text from before the load.
    m_query->SetReadOnly(false);
    m_query->SetText(view.m_query);
    m_query->EmptyUndoBuffer();
    m_updatable->SetValue(view.m_updatable);
    m_queryRewrite->SetValue(view.m_rewriteEnabled);
    m_query->SetReadOnly(true);
    // Turns the catalog's degree into the list's wording: "1" becomes No and "DEFAULT" becomes
    // Default, while a number such as "4" is shown unchanged.
    if (view.m_degree == "1")
        m_parallel->ChangeValue("No");
    else if (view.m_degree != "DEFAULT")
        m_parallel->ChangeValue(view.m_degree);
    else
        m_parallel->ChangeValue("Default");
    m_cache->SetValue(view.m_cache);
    m_storage->AssignStorage(view);
    m_storage->m_bufferPool->ChangeValue(Capitalize(view.m_bufferPool));
    m_storage->EnableControls(false);

    wxString key;
    GetIndexKey(key);
    // With an index found, the box is ticked and locked, but the button stays enabled so that the
    // index storage can still be looked at.
    if (!key.empty()) {
        m_indexStorage->Enable();
        m_useIndex->SetValue(true);
        m_useIndex->Disable();
    } else {
        m_useIndex->SetValue(false);
        m_indexStorage->Disable();
    }

    // Hidden first, so that a reload does not keep the schedule fields of an earlier load.
    ShowTiming(false);
    // The catalog mode is DEMAND for scheduled views too, and the next expression tells them
    // apart: DEMAND with "SYSDATE + 1" selects Automatically On and shows the schedule, while
    // DEMAND with an empty expression selects On Demand.
    if (view.m_refreshMode == "DEMAND" && !view.m_next.empty()) {
        m_automatic->SetValue(true);
        ShowTiming(true);
        m_method->Enable();
    } else if (view.m_refreshMode == "DEMAND") {
        m_onDemand->SetValue(true);
    } else if (view.m_refreshMode == "COMMIT") {
        m_onCommit->SetValue(true);
    } else if (view.m_refreshMode == "NEVER") {
        m_never->SetValue(true);
    } else {
        m_automatic->SetValue(true);
    }
    if (!view.m_startWith.empty()) {
        // Kept as a member because OnDateChanged() compares later picks with it. The date already
        // parsed by the record is preferred, and its text is parsed only as a fallback.
        m_startWith = view.m_startWithDate.IsValid() ? view.m_startWithDate : ParseStartWith(view.m_startWith);
        if (m_startWith.IsValid()) {
            m_date->SetValue(m_startWith);
            m_time->ChangeValue(m_startWith);
        }
        m_next->ChangeValue(view.m_next);
    }
    // A NEVER REFRESH view has no refresh type to show.
    if (view.m_refreshMethodCode >= 0 && view.m_refreshMethodCode <= 2) {
        m_type->SetSelection(view.m_refreshMethodCode);
    } else {
        m_type->SetSelection(wxNOT_FOUND);
        m_type->Disable();
    }
    // An earlier load may already have appended the entry; looking for it first keeps position 2
    // the only "Complex".
    const int complexAt = m_method->FindString("Complex");
    if (view.m_snapshotRefreshMethod == "PRIMARY KEY") {
        m_method->SetSelection(0);
    } else if (view.m_snapshotRefreshMethod == "ROWID") {
        m_method->SetSelection(1);
    } else {
        if (complexAt == wxNOT_FOUND)
            m_method->Append("Complex");
        m_method->SetSelection(2);
        m_method->Disable();
    }
    m_masterSegment->ChangeValue(view.m_masterRollbackSeg);
    // Definition() reports the master segment as edited when this flag is set, so it has to be
    // clear after loading and be raised only by the user's typing.
    m_masterSegment->SetModified(false);
    m_error->ChangeValue(wxString::Format("%i", view.m_error));
    m_lastRefresh->ChangeValue(view.m_lastRefreshDate);
    m_refreshGroup->ChangeValue(wxString::Format("%i", view.m_refreshGroup));
    m_masterOwner->ChangeValue(view.m_masterOwner);
    m_masterTable->ChangeValue(view.m_master);
    m_masterLink->ChangeValue(view.m_masterLink);
    // These show what the catalog says and are not editable for an existing view. Definition()
    // still reads those it needs, as disabling a control keeps its value.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_updatable, m_queryRewrite, m_onDemand, m_onCommit,
                                                        m_automatic, m_never, m_error, m_lastRefresh, m_refreshGroup,
                                                        m_masterOwner, m_masterTable, m_masterLink})
        w->Disable();
    // When to fill the view is a choice for its creation only.
    m_populate->Hide();
    m_refreshPage->Layout();
    ConnectEvent();
}

// Takes a snapshot of the controls without changing them, so it can be called at any time once
// init() has run. Without a session, the name is qualified against an empty user name.
MatViewDefinition kxMatViewPanel::Definition() const
{
    kxConnection* session = CurrentSession();
    MatViewDefinition view;
    view.name = QualifiedName(m_info.owner, m_name->GetValue(), session ? session->GetUser() : wxString());
    view.isNew = m_info.status == 1;
    view.cache = m_cache->GetValue();
    view.parallel = m_parallel->GetValue();
    view.storage = m_storage->GetPropertiesSql();
    view.buildImmediate = m_populate->GetSelection() == 0;
    // The dialog exists only after OnIndexStorage() has run, so the pointer is tested before the
    // storage text is read from it.
    view.usingIndex = m_indexDialog && m_useIndex->GetValue();
    if (view.usingIndex)
        view.indexStorage = m_indexDialog->m_storagePanel->GetPropertiesSql();
    // On Demand has no branch of its own: the mode then keeps the value that MatViewDefinition
    // starts with.
    if (m_onCommit->GetValue())
        view.mode = MatViewDefinition::ON_COMMIT;
    else if (m_automatic->GetValue())
        view.mode = MatViewDefinition::AUTOMATIC;
    else if (m_never->GetValue())
        view.mode = MatViewDefinition::NEVER;
    // Gives an empty string when nothing is selected, as for a loaded view without a refresh type.
    view.refreshType = m_type->GetStringSelection();
    view.startDate = m_date->GetValue();
    view.hour = m_time->GetHour(true);
    view.minute = m_time->GetMinute();
    view.next = m_next->GetValue();
    view.method = m_method->GetStringSelection();
    view.queryRewrite = m_queryRewrite->GetValue();
    // Position 0 is the default entry and -1 means no selection; both leave the name unset.
    if (m_localSegment->GetSelection() > 0)
        view.localSegment = m_localSegment->GetStringSelection();
    view.masterSegmentEdited = m_masterSegment->IsModified();
    view.masterSegment = m_masterSegment->GetValue();
    view.updatable = m_updatable->GetValue();
    view.query = m_query->GetText();
    return view;
}

wxArrayString kxMatViewPanel::GetSQLs() const
{
    wxArrayString out;
    // Only status 1 and 2 produce SQL. For any other status the caller gets an empty array, and
    // otherwise exactly one statement.
    if (m_info.status != 1 && m_info.status != 2)
        return out;
    out.Add(MatViewStatement(Definition()));
    return out;
}

void RegisterMatViewEditor()
{
    // Registers a factory under the class name. The new panel becomes a child of the notebook
    // passed in, which destroys it along with its other children, so the returned pointer needs no
    // separate owner.
    RegisterObjectEditor("kxMatViewPanel", CLASSINFO(kxMatViewPanel),
                         [](wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions&) {
                             return new kxMatViewPanel(notebook, -1, info, "panel");
                         });
}
