/*
 * Edits the external part of a table definition and turns it into SQL. The constructor reads the
 * directory names, builds the controls around them, loads the table through LoadSource() and binds
 * the change handlers last. m_filling mutes those handlers while code, not the user, writes to the
 * controls; otherwise an edit sets a change flag and raises a storage event. Input() takes a
 * snapshot of the controls with translated words turned back into fixed English ones, and the
 * check and both SQL methods work from that snapshot.
 */
#include "objects/external_table_page.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/valtext.h>

#include "db/connection.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "objects/storage_panel.h"
#include "objects/table_page_parts.h"
#include "objects/typed_names.h"

using namespace vzgrid;

kxExternalPanel::kxExternalPanel(COMMOM::kxObjectInfo info, wxWindow* parent, int id,
                                 const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "panel"), m_info(std::move(info))
{
    m_filling = true;
    // Must run before CreateControls(), which hands both directory lists to the controls as it
    // creates them.
    PopulateDirectory();
    CreateControls();
    m_filling = false;
    LoadSource(m_info);
    m_toolBar->Bind(wxEVT_TOOL, &kxExternalPanel::OnButtonAdd, this, ID_ADD);
    m_toolBar->Bind(wxEVT_TOOL, &kxExternalPanel::OnButtonRemove, this, ID_DELETE);
    m_accessParameters->Bind(wxEVT_TEXT, &kxExternalPanel::OnTextChanged, this);
    // Typing and choosing from the list are separate events, so each combo box binds both. One
    // choice may arrive twice, which does no harm to the flags.
    m_rejectLimit->Bind(wxEVT_TEXT, &kxExternalPanel::OnTextChanged, this);
    m_rejectLimit->Bind(wxEVT_COMBOBOX, &kxExternalPanel::OnTextChanged, this);
    m_directory->Bind(wxEVT_TEXT, &kxExternalPanel::OnTextChanged, this);
    m_directory->Bind(wxEVT_COMBOBOX, &kxExternalPanel::OnTextChanged, this);
    m_parallel->Bind(wxEVT_TEXT, &kxExternalPanel::OnTextChanged, this);
    m_parallel->Bind(wxEVT_COMBOBOX, &kxExternalPanel::OnTextChanged, this);
    m_locations->Bind(wxEVT_GRID_CELL_CHANGE, &kxExternalPanel::GridColumnsChanged, this);
}

void kxExternalPanel::PopulateDirectory()
{
    // The location list starts with an extra "Default" entry that the default-directory list
    // lacks. It is added before the session test, so the grid has a choice even without a
    // connection.
    m_locationDirectories.Add(_("Default"));
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        wxString sql = "select directory_name from sys.all_directories order by directory_name";
        // The ALL view lists just the directories this user can access, the DBA view all of them.
        if (session->UseDbaViews())
            sql.Replace("sys.all_directories", "sys.dba_directories");
        kxValueList none;
        kxQuery query(session, sql, none);
        while (!query.eof()) {
            const wxString name = query.readValue();
            m_directories.Add(name);
            m_locationDirectories.Add(name);
        }
    } catch (const kxConnection::exception& e) {
        // A failed query is logged and the panel still opens, with the names read up to then.
        LogSessionError(e);
    }
}

void kxExternalPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* organization = new wxStaticBoxSizer(wxVERTICAL, this, _("External Organization"));
    wxWindow* box = organization->GetStaticBox();
    m_toolBar = MakeRowToolBar(box, ID_ADD, ID_DELETE);
    organization->Add(m_toolBar, 0, wxEXPAND);

    auto* grid = new wxGridBagSizer(2, 2);
    const int right = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
    grid->Add(new wxStaticText(box, wxID_STATIC, _("Type:")), wxGBPosition(0, 0), wxDefaultSpan,
              right, 5);
    wxArrayString types;
    types.Add("ORACLE_LOADER");
    types.Add("ORACLE_DATAPUMP");
    m_type = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, types);
    m_type->SetSelection(0);
    grid->Add(m_type, wxGBPosition(0, 1), wxDefaultSpan, wxALIGN_LEFT | wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_STATIC, _("Default Directory:")), wxGBPosition(1, 0),
              wxDefaultSpan, right, 5);
    // Editable, so a directory missing from the list can be typed in.
    m_directory = new wxComboBox(box, ID_DIRECTORY, wxString(), wxDefaultPosition,
                                 wxSize(350, -1), m_directories);
    // With an empty list there is no entry 0 to select.
    if (!m_directories.empty())
        m_directory->SetSelection(0);
    grid->Add(m_directory, wxGBPosition(1, 1), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_STATIC, _("External Data")), wxGBPosition(2, 0),
              wxDefaultSpan, right, 5);
    grid->Add(new wxStaticText(box, wxID_STATIC, _("source(s)")), wxGBPosition(3, 0),
              wxDefaultSpan, wxALIGN_RIGHT | wxALL, 5);
    wxArrayString labels;
    labels.Add(_("Directory"));
    labels.Add(_("Location(file)"));
    m_locations = MakeLabelledGrid(box, ID_LOCATIONS, wxSize(200, 100), labels);
    m_locations->SetColSize(0, 225);
    m_locations->SetColSize(1, 200);
    // Cells in the directory column choose from the list PopulateDirectory() filled, with
    // "Default" in front.
    auto* directoryAttr = new wxGridCellAttr;
    directoryAttr->SetEditor(new wxGridCellChoiceEditor(m_locationDirectories, false));
    m_locations->SetColAttr(0, directoryAttr);
    // Spans rows 2 and 3, next to the two halves of its label, and columns 1 and 2.
    grid->Add(m_locations, wxGBPosition(2, 1), wxGBSpan(2, 2), wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_STATIC, _("Reject Limit:")), wxGBPosition(4, 0),
              wxDefaultSpan, right, 5);
    wxArrayString limits;
    // Shown translated; Input() compares against the same translations to get the English words
    // back, so both places must use the same texts.
    limits.Add(_("Unlimited"));
    limits.Add(_("Default"));
    m_rejectLimit = new wxComboBox(box, ID_REJECT, _("Unlimited"), wxDefaultPosition,
                                   wxSize(150, -1), limits);
    grid->Add(m_rejectLimit, wxGBPosition(4, 1), wxDefaultSpan, wxALL, 5);
    // Column 2 takes the extra width. The directory box and the grid reach into it and grow, while
    // the type and reject limit boxes in column 1 do not.
    grid->AddGrowableCol(2);
    organization->Add(grid, 1, wxEXPAND);
    // The access parameters take what height is left: they are the longest text.
    top->Add(organization, 0, wxEXPAND | wxALL, 5);

    auto* advanced = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Advanced"));
    wxWindow* advancedBox = advanced->GetStaticBox();
    advanced->Add(new wxStaticText(advancedBox, wxID_STATIC, _("Parallel:")), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 5);
    wxArrayString parallel;
    parallel.Add(_("Default"));
    parallel.Add(_("Yes"));
    parallel.Add(_("No"));
    m_parallel = new wxComboBox(advancedBox, ID_PARALLEL, _("Default"), wxDefaultPosition,
                                wxSize(100, -1), parallel);
    advanced->Add(m_parallel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    advanced->AddSpacer(50);
    auto* cache = new wxCheckBox(advancedBox, wxID_ANY, _("Cache"));
    cache->Disable();
    advanced->Add(cache, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* monitoring = new wxCheckBox(advancedBox, wxID_ANY, _("Monitoring"));
    monitoring->Disable();
    advanced->Add(monitoring, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(advanced, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* access = new wxStaticBoxSizer(wxVERTICAL, this, _("Access Parameters"));
    // wxTE_PROCESS_TAB lets Tab enter the text instead of moving to the next control.
    m_accessParameters =
        new wxTextCtrl(access->GetStaticBox(), ID_ACCESS, wxString(), wxDefaultPosition,
                       wxSize(-1, 60), wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER);
    access->Add(m_accessParameters, 1, wxEXPAND | wxALL, 5);
    top->Add(access, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

// Status 1 marks a table not yet created, the same test Input() uses for isNew. It gets one blank
// location row, and only if the grid has none, so loading again does not pile up rows. Any other
// status is read from the catalog, and type and parallel are locked.
void kxExternalPanel::LoadSource(const COMMOM::kxObjectInfo& info)
{
    m_info = info;
    m_filling = true;
    // Loading starts a fresh round of edits, so changes flagged for the previous object are
    // forgotten.
    m_rejectLimitChanged = m_definitionChanged = m_parallelChanged = false;
    if (m_info.status == 1) {
        if (m_locations->GetNumberRows() == 0)
            m_locations->AppendRows(1);
    } else {
        PopulateDetails();
        m_type->Disable();
        m_parallel->Disable();
    }
    // Done after the filling, so that IsModified() later reports only what the user typed. Input()
    // passes this on as accessParametersEdited.
    m_accessParameters->DiscardEdits();
    m_filling = false;
}

void kxExternalPanel::PopulateDetails()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        // The first DECODE yields the index of the type in the choice box: 0 for ORACLE_LOADER, 1
        // for the rest. The second turns a limit of 0 into "Default" and UNLIMITED into
        // "Unlimited"; 25 stays 25.
        wxString sql =
            "SELECT DECODE(type_name,'ORACLE_LOADER',0,1), default_directory_name,"
            "DECODE(reject_limit,'0','Default','UNLIMITED','Unlimited',reject_limit),"
            "access_parameters FROM SYS.ALL_EXTERNAL_TABLES WHERE OWNER = :own<CHAR[31> AND "
            "TABLE_NAME = :tname<CHAR[31> ";
        wxString locations =
            "select directory_name,location from SYS.ALL_EXTERNAL_LOCATIONS WHERE OWNER = "
            ":own<CHAR[31> AND TABLE_NAME = :tname<CHAR[31> ";
        if (session->UseDbaViews()) {
            sql.Replace("SYS.ALL_EXTERNAL_TABLES", "SYS.DBA_EXTERNAL_TABLES");
            locations.Replace("SYS.ALL_EXTERNAL_LOCATIONS", "SYS.DBA_EXTERNAL_LOCATIONS");
        }
        // Both statements name the owner first and the table second, so one bind list serves both.
        kxValueList binds{kxWValue(m_info.owner), kxWValue(m_info.name)};
        {
            // The block ends the first query before the second one starts.
            kxQuery query(session, sql, binds);
            while (!query.eof()) {
                // Each readValue() takes the next column, so these lines must keep the order of
                // the select list. ChangeValue() sends no text event, unlike SetValue().
                m_type->SetSelection(query.readValue().toInt() == 0 ? 0 : 1);
                m_directory->ChangeValue(query.readValue());
                // The box shows translated words; a number such as 25 has no translation and comes
                // back unchanged.
                m_rejectLimit->ChangeValue(wxGetTranslation(wxString(query.readValue())));
                m_accessParameters->ChangeValue(query.readValue());
            }
        }
        kxQuery query(session, locations, binds);
        m_locations->BeginBatch();
        if (m_locations->GetNumberRows() > 0)
            m_locations->DeleteRows(0, m_locations->GetNumberRows());
        while (!query.eof()) {
            m_locations->AppendRows(1);
            const int row = m_locations->GetNumberRows() - 1;
            // Two statements rather than one call with two reads, because C++ does not fix the
            // order in which arguments are evaluated.
            m_locations->SetCellValue(row, 0, query.readValue());
            m_locations->SetCellValue(row, 1, query.readValue());
        }
        m_locations->EndBatch();
    } catch (const kxConnection::exception& e) {
        // An error after BeginBatch() would otherwise leave the grid without repainting. If the
        // first query failed, the count is already 0 and the loop does nothing.
        while (m_locations->GetBatchCount() > 0)
            m_locations->EndBatch();
        LogSessionError(e);
    }
}

// "1" becomes No, "DEFAULT" becomes Default and "4" stays 4. The match is exact, so a degree
// padded with blanks would be shown as it is. m_parallelChanged stays unset, since this is a
// loaded value and not an edit.
void kxExternalPanel::SetParallel(const wxString& degree)
{
    m_filling = true;
    m_parallel->ChangeValue(degree == "1" ? _("No") : degree == "DEFAULT" ? _("Default") : degree);
    m_filling = false;
}

void kxExternalPanel::OnButtonAdd(wxCommandEvent&)
{
    // Stores the text of a cell still being edited before the cursor leaves it. Adding a row sets
    // no flag; that comes with the first cell change.
    if (m_locations->IsCellEditControlEnabled())
        m_locations->SaveEditControlValue();
    m_locations->AppendRows(1);
    m_locations->SetGridCursor(m_locations->GetNumberRows() - 1, 0);
}

void kxExternalPanel::OnButtonRemove(wxCommandEvent&)
{
    if (m_locations->IsCellEditControlEnabled())
        m_locations->SaveEditControlValue();
    const int row = m_locations->GetGridCursorRow();
    // The cursor may be on no row, for instance in an empty grid.
    if (row < 0 || row >= m_locations->GetNumberRows())
        return;
    m_locations->DeleteRows(row, 1);
    // Set by hand, because deleting a row is not a cell change and GridColumnsChanged() is not
    // called for it.
    m_definitionChanged = true;
    ::RaiseStorageEvent(this);
}

void kxExternalPanel::OnTextChanged(wxCommandEvent& event)
{
    if (m_filling)
        return;
    // Limit and parallel have flags of their own because they are used apart from the rest:
    // GetAlterLimitSQL() and InputProblem() each look at one. The directory and the access
    // parameters fall under default.
    switch (event.GetId()) {
    case ID_REJECT:
        m_rejectLimitChanged = true;
        break;
    case ID_PARALLEL:
        m_parallelChanged = true;
        break;
    default:
        m_definitionChanged = true;
        break;
    }
    ::RaiseStorageEvent(this);
}

void kxExternalPanel::GridColumnsChanged(wxGridEvent& event)
{
    // Skipped before the early return, so other handlers of the grid get the event even while the
    // panel is being filled.
    event.Skip();
    if (m_filling)
        return;
    m_definitionChanged = true;
    ::RaiseStorageEvent(this);
}

// Although const, this stores a cell edit still in progress, so that the text being typed is part
// of the result.
ExternalTableInput kxExternalPanel::Input() const
{
    if (m_locations->IsCellEditControlEnabled())
        m_locations->SaveEditControlValue();
    ExternalTableInput in;
    in.isNew = m_info.status == 1;
    in.type = m_type->GetStringSelection();
    in.directory = m_directory->GetValue();
    in.accessParameters = m_accessParameters->GetValue();
    in.accessParametersEdited = m_accessParameters->IsModified();
    // Under a translated interface the cell holds the local word for Default; the SQL side gets
    // the fixed English one. Other names pass through as shown.
    for (int row = 0; row < m_locations->GetNumberRows(); ++row)
        in.locations.push_back({m_locations->GetCellValue(row, 0) == _("Default")
                                    ? wxString("Default")
                                    : m_locations->GetCellValue(row, 0),
                                m_locations->GetCellValue(row, 1)});
    in.parallelChanged = m_parallelChanged;
    const wxString parallel = m_parallel->GetValue();
    // A typed degree such as 4 matches none of the words and is passed on as text. The reject
    // limit below works the same way.
    in.parallel = parallel == _("Yes") ? wxString("Yes")
                  : parallel == _("No") ? wxString("No")
                  : parallel == _("Default") ? wxString("Default")
                                             : parallel;
    const wxString limit = m_rejectLimit->GetValue();
    in.rejectLimit = limit == _("Default") ? wxString("Default")
                     : limit == _("Unlimited") ? wxString("Unlimited")
                                               : limit;
    return in;
}

// Returns the first problem found, or an empty string when there is none. Double quotes are
// refused because an Oracle name cannot contain one, even when quoted.
wxString kxExternalPanel::InputProblem() const
{
    const ExternalTableInput in = Input();
    if (in.directory.empty() || in.directory.Contains("\""))
        return wxString::Format(_("The default directory \"%s\" cannot be used."), in.directory);
    for (const ExternalLocation& location : in.locations)
        if (location.directory.Contains("\""))
            return wxString::Format(_("The directory name %s holds a double quote."),
                                    location.directory);
    const wxString limit = in.rejectLimit;
    if (limit != "Default" && limit != "Unlimited" && !IsWholeNumber(limit))
        return wxString::Format(
            _("The reject limit must be Unlimited, Default or a whole number, not \"%s\"."), limit);
    // Checked only after an edit, so a value set by SetParallel() is not held against the user.
    if (in.parallelChanged && in.parallel != "Default" && in.parallel != "Yes" &&
        in.parallel != "No" && !IsWholeNumber(in.parallel))
        return wxString::Format(
            _("The parallel degree must be Default, Yes, No or a whole number, not \"%s\"."),
            in.parallel);
    return wxString();
}

// Does not call InputProblem(), so that should have come back empty first.
wxString kxExternalPanel::GetSQL() const
{
    return ExternalTableSql(Input());
}

// An empty result means the limit was not touched and there is nothing to run.
wxString kxExternalPanel::GetAlterLimitSQL(const wxString& name) const
{
    if (!m_rejectLimitChanged)
        return wxString();
    return RejectLimitSql(name, Input().rejectLimit);
}
