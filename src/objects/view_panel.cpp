/*
 * Builds the editor tab for a database view, fills it from the data dictionary and turns its
 * controls back into SQL statements. The constructor creates the pages, then either prepares an
 * empty form for a new view or calls LoadSource for an existing one. Edits reach ValueChanged or
 * its siblings through the event handlers, while m_ignoreChange holds back the notifications that
 * filling the editor causes. GetSQLs gathers the controls into a ViewDefinition and hands it to
 * ViewStatements. RefreshStatus shows or hides the compile errors below the query.
 */
#include "objects/view_panel.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "objects/open_object.h"
#include "objects/panel_parts.h"
#include "objects/plsql_source_panel.h"

using namespace vzgrid;

wxIMPLEMENT_DYNAMIC_CLASS(kxViewPanel, kxObjectPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(kxViewPanel, kxObjectPanel)
    EVT_CHECKBOX(kxViewPanel::ID_WITH, kxViewPanel::WithChanged)
    EVT_RADIOBUTTON(kxViewPanel::ID_READ_ONLY, kxViewPanel::OptionChanged)
    EVT_RADIOBUTTON(kxViewPanel::ID_CHECK_OPTION, kxViewPanel::OptionChanged)
    EVT_TEXT(kxViewPanel::ID_COLUMN_LIST, kxViewPanel::TextChanged)
    EVT_TEXT(kxViewPanel::ID_COMMENT, kxViewPanel::TextChanged)
    EVT_GRID_CMD_CELL_CHANGE(kxViewPanel::ID_COLUMNS, kxViewPanel::GridColumnsChange)
    EVT_NOTEBOOK_PAGE_CHANGED(kxViewPanel::ID_NOTEBOOK, kxViewPanel::OnPageChanged)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// These titles serve both when the pages are added and when OnPageChanged recognises them, so both
// sides must use the same constant, translated the same way.
const char* const kTriggers = "Triggers";
const char* const kDependencies = "Dependencies";
}  // namespace

// Status 1 means a view that is still to be created; any other status loads the definition from
// the database.
kxViewPanel::kxViewPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // Set before init so that events raised while the controls are built do not mark the panel as
    // changed.
    m_ignoreChange = true;
    // The editor sits several windows below this panel, but styled text events are command events
    // and climb the parent chain to this handler.
    Bind(wxEVT_STC_MODIFIED, &kxViewPanel::Modified, this);
    init();
    if (m_info.status == 1) {
        ShowName(m_name, m_info.name, "view", true);
        // The higher index goes first: removing page 4 before page 5 would shift Dependencies down
        // to 4. RemovePage does not destroy the windows, so m_triggers and m_dependencies stay
        // valid for LoadSource to add again.
        m_notebook->RemovePage(5);
        m_notebook->RemovePage(4);
        m_triggers->Hide();
        m_dependencies->Hide();
        m_ignoreChange = false;
    } else {
        LoadSource();
    }
    m_notebook->GetPage(0)->Layout();
    m_sizer->SetSizeHints(this);
}

// The page order matters: the constructor removes pages 4 and 5 by index, and IsOnTextEditor takes
// page 0 to be the text page.
void kxViewPanel::init()
{
    m_name = AddNameRow(this, wxGetTranslation("View:"), 5105);
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    m_notebook->AddPage(CreateTextPanel(), wxGetTranslation("Text"));
    m_notebook->AddPage(CreateColumnPanel(), wxGetTranslation("Columns"));
    m_notebook->AddPage(CreateOptionsPanel(), wxGetTranslation("Options"));
    m_comment = new wxTextCtrl(m_notebook, ID_COMMENT, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE);
    m_notebook->AddPage(m_comment, wxGetTranslation("Comment"));
    m_triggers = new kxListCtrl(LIST_TRIGGERS, m_notebook, wxID_ANY);
    m_triggers->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_notebook->AddPage(m_triggers, wxGetTranslation(kTriggers));
    m_dependencies = new kxListCtrl(LIST_DEPENDENCIES, m_notebook, wxID_ANY);
    m_notebook->AddPage(m_dependencies, wxGetTranslation(kDependencies));
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
}

// The upper pane reads like the statement itself: the column list, then the query after ") As".
// The error tree shares the splitter but starts hidden, so the upper pane fills it until
// RefreshStatus splits it.
wxWindow* kxViewPanel::CreateTextPanel()
{
    m_splitter = new wxSplitterWindow(m_notebook, wxID_ANY);
    m_splitter->SetMinimumPaneSize(50);
    m_upper = new wxPanel(m_splitter);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(m_upper, 5105, wxGetTranslation("Create or Replace View")), 0, wxALL, 5);
    m_columnList = new wxTextCtrl(m_upper, ID_COLUMN_LIST, wxString(), wxDefaultPosition, wxSize(-1, 50),
                                  wxTE_MULTILINE);
    column->Add(m_columnList, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    column->Add(new wxStaticText(m_upper, 5105, wxGetTranslation(") As")), 0, wxALL, 5);
    m_query = new TextCtrl(m_upper, ObjectsFrame(), 0, wxID_ANY, false);
    column->Add(m_query, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_upper->SetSizer(column);
    m_errors = new wxTreeCtrl(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT);
    m_errors->SetBackgroundColour(wxColour(0xF0, 0xF0, 0xF0));
    // wxTR_HIDE_ROOT keeps this label off the screen; the root just gives the error items a
    // parent.
    m_errors->AddRoot("AA");
    SetErrorTreeImages(m_errors);
    ConnectErrorTree(m_errors, m_query);
    m_errors->Hide();
    m_splitter->Initialize(m_upper);
    return m_splitter;
}

// The grid starts with no rows; LoadSource appends one for each column of the view. Name and type
// are read-only, which leaves the comment in column 2 as the editable cell.
wxWindow* kxViewPanel::CreateColumnPanel()
{
    auto* grid = new EzGrid(m_notebook, ID_COLUMNS, wxDefaultPosition, wxSize(200, 150), wxWANTS_CHARS,
                            "columns");
    grid->CreateGrid(0, 3);
    grid->SetDefaultColSize(50);
    grid->SetDefaultRowSize(20);
    grid->SetColLabelSize(20);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetRowLabelSize(0);
    const char* labels[] = {"Column Name", "Data Type", "Comment"};
    const int widths[] = {150, 150, 250};
    for (int c = 0; c < 3; ++c) {
        grid->SetColLabelValue(c, wxGetTranslation(labels[c]));
        grid->SetColSize(c, widths[c]);
    }
    for (int c = 0; c < 2; ++c) {
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly();
        attr->SetBackgroundColour(grid->GetLabelBackgroundColour());
        // The grid takes ownership of the attribute, so each column needs its own new one.
        grid->SetColAttr(c, attr);
    }
    m_columns = grid;
    return grid;
}

wxWindow* kxViewPanel::CreateOptionsPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_with = new wxCheckBox(page, ID_WITH, wxGetTranslation("Use With cause"));
    column->Add(m_with, 0, wxALL, 5);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("With Cause"));
    // wxRB_GROUP starts the group that m_checkOption joins, so choosing one button clears the
    // other.
    m_readOnly = new wxRadioButton(box->GetStaticBox(), ID_READ_ONLY, wxGetTranslation("Read Only"),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_readOnly->SetValue(true);
    box->Add(m_readOnly, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_checkOption = new wxRadioButton(box->GetStaticBox(), ID_CHECK_OPTION, wxGetTranslation("Check Option"));
    row->Add(m_checkOption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    m_constraint = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
    row->Add(m_constraint, 0, wxALIGN_CENTER_VERTICAL);
    box->Add(row, 0, wxALL, 5);
    column->Add(box, 0, wxALL, 5);
    page->SetSizer(column);
    EnableOptions(false);
    // Typing a constraint name is a change like any other.
    m_constraint->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        if (!m_ignoreChange)
            Changed(e);
    });
    return page;
}

// The constraint name needs both the With box and Check Option: with enable true and Read Only
// chosen, the two radio buttons are active but the name field stays grey.
void kxViewPanel::EnableOptions(bool enable)
{
    m_readOnly->Enable(enable);
    m_checkOption->Enable(enable);
    m_constraint->Enable(enable && m_checkOption->GetValue());
}

// Asks the dictionary for the restriction when the view text does not show one. Type O stands for
// read only and V for check option. With no session, no matching row or a failed query, the result
// keeps what it had, at first the default; if several rows match, the last one wins.
ViewRestriction kxViewPanel::RestrictionFromConstraints()
{
    ViewRestriction found;
    kxConnection* session = CurrentSession();
    if (!session)
        return found;
    try {
        // The values must stand in the order of the placeholders in the query: table name first,
        // then owner.
        kxValueList keys{kxWValue(m_info.name), kxWValue(m_info.owner)};
        kxQuery query(session,
                      "select constraint_name, constraint_type, generated from sys.all_constraints "
                      "where table_name = :tname<CHAR[31]> and owner = :own<CHAR[31]> "
                      "and constraint_type in ('O', 'V')",
                      keys);
        while (!query.eof()) {
            // Values are read one after another, so these three reads must follow the order of the
            // select list.
            const wxString name = query.readValue();
            const wxString type = query.readValue();
            const wxString generated = query.readValue();
            found.kind = type == "O" ? ViewRestriction::READ_ONLY : ViewRestriction::CHECK_OPTION;
            // A name the server made up is not written back.
            found.constraint = generated == "GENERATED NAME" ? wxString() : name;
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return found;
}

// Can run again on a filled panel: old grid rows are deleted and each control is overwritten,
// including the options when the view has no restriction.
void kxViewPanel::LoadSource()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    // SetText below raises modification events that would otherwise count as edits by the user.
    // The text fields are filled with ChangeValue, which sends no text event.
    m_ignoreChange = true;
    LoadAtPanelBoundary(m_info.owner + "." + m_info.name, [&] {
        OraMetaDict::Loader loader(*session, session->m_dictionary);
        loader.LoadViews(m_info.owner.utf8_str(), m_info.name.utf8_str(), false);
        const OraMetaDict::View& view =
            session->m_dictionary->LookupView(m_info.owner.utf8_str(), m_info.name.utf8_str());
        ShowName(m_name, m_info.name, "view", false);
        if (m_columns->GetNumberRows() > 0)
            m_columns->DeleteRows(0, m_columns->GetNumberRows());
        wxString list;
        for (const auto& [id, column] : view.m_mapColumns) {
            wxString type;
            column->GetSpecString(type);
            const int row = m_columns->GetNumberRows();
            m_columns->AppendRows(1);
            m_columns->SetCellValue(row, 0, column->m_strColumnName);
            m_columns->SetCellValue(row, 1, type);
            // A comment stored with the view under the same column id takes precedence over the
            // one held by the column itself.
            auto comment = view.m_mapColumnComments.find(id);
            m_columns->SetCellValue(row, 2, comment != view.m_mapColumnComments.end() ? comment->second
                                                                                     : column->m_strComments);
            list << column->m_strColumnName << ",";
        }
        // Drops the trailing comma: columns ID and NAME build "ID,NAME," and show as "ID,NAME". An
        // empty list is passed through, since its length minus one would wrap around.
        m_columnList->ChangeValue(list.empty() ? list : list.Left(list.length() - 1));
        m_query->SetText(view.m_strText);
        // Without this, Undo could take the user back to the editor's content from before the
        // load.
        m_query->EmptyUndoBuffer();
        m_query->SetSavePoint();
        m_comment->ChangeValue(view.m_strComments);

        // Only a clause that ends the text counts; a WITH clause, START WITH
        // or a name like WITHDRAWN leaves the view unrestricted.
        ViewRestriction restriction = FindViewRestriction(view.m_strText);
        // The text is consulted first; the dictionary query runs just when the text yields
        // nothing.
        if (restriction.kind == ViewRestriction::NONE)
            restriction = RestrictionFromConstraints();
        if (restriction.kind != ViewRestriction::NONE) {
            m_with->SetValue(true);
            m_readOnly->SetValue(restriction.kind == ViewRestriction::READ_ONLY);
            m_checkOption->SetValue(restriction.kind == ViewRestriction::CHECK_OPTION);
            m_constraint->ChangeValue(restriction.constraint);
            // Must follow the SetValue calls, because EnableOptions reads m_checkOption to decide
            // whether the constraint field is active.
            EnableOptions(true);
        } else {
            m_with->SetValue(false);
            m_readOnly->SetValue(true);
            m_constraint->ChangeValue(wxString());
            EnableOptions(false);
        }
    });
    m_ignoreChange = false;
    // A panel opened for a new view has 4 pages after the constructor removed two, so a later load
    // adds them back. A panel that already has 6 is left alone, which prevents duplicates on a
    // reload.
    if (m_notebook->GetPageCount() <= 4) {
        m_triggers->Show();
        m_dependencies->Show();
        m_notebook->AddPage(m_triggers, wxGetTranslation(kTriggers));
        m_notebook->AddPage(m_dependencies, wxGetTranslation(kDependencies));
    }
}

// Relies on the base class having written the status text first, then compares field 2 with the
// translated prefix followed by the untranslated word "Invalid". The error tree is refilled on
// every call while the view is invalid, but the pane is split just once.
void kxViewPanel::RefreshStatus()
{
    kxObjectPanel::RefreshStatus();
    if (m_statusBar && m_statusBar->GetStatusText(2) == wxGetTranslation("Status: ") + "Invalid") {
        ShowErrors();
        if (!m_splitter->IsSplit()) {
            m_errors->Show();
            // A negative position counts from the bottom, giving the error tree about 100 pixels.
            m_splitter->SplitHorizontally(m_upper, m_errors, -100);
        }
    } else if (m_splitter->IsSplit()) {
        m_splitter->Unsplit(m_errors);
    }
}

// A failing error query is logged here, so it does not interrupt RefreshStatus.
void kxViewPanel::ShowErrors()
{
    try {
        ShowError(m_info.owner, m_info.name, ObjectType2String(m_info.type), m_errors);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Takes a snapshot of the controls without checking them.
ViewDefinition kxViewPanel::Definition() const
{
    ViewDefinition v;
    kxConnection* session = CurrentSession();
    const wxString user = session ? session->GetUser() : wxString();
    // In the user's own schema the name comes from the name field. For another owner it is built
    // from the object info instead: with user SCOTT and a view V1 owned by HR it becomes "HR.V1".
    // Without a session the user is empty, so a view with an owner gets the qualified form too.
    v.name = m_info.owner != user ? wxString::Format("%s.%s", m_info.owner, m_info.name) : m_name->GetValue();
    v.isNew = m_info.status == 1;
    v.columns = m_columnList->GetValue();
    v.query = m_query->GetText();
    v.restricted = m_with->GetValue();
    v.readOnly = m_readOnly->GetValue();
    v.constraint = m_constraint->GetValue();
    v.comment = m_comment->GetValue();
    for (int row = 0; row < m_columns->GetNumberRows(); ++row)
        v.columnComments.emplace_back(m_columns->GetCellValue(row, 0), m_columns->GetCellValue(row, 2));
    return v;
}

// Yields statements for status 1 and 2 and an empty array for any other.
wxArrayString kxViewPanel::GetSQLs() const
{
    if (m_info.status != 1 && m_info.status != 2)
        return wxArrayString();
    // A comment still being typed lives in the cell editor, not in the grid. It is committed
    // first, or Definition would read the old cell value.
    if (m_columns->IsCellEditControlEnabled()) {
        m_columns->SaveEditControlValue();
        m_columns->HideCellEditControl();
    }
    return ViewStatements(Definition());
}

TextCtrl* kxViewPanel::GetEditor()
{
    return m_query;
}

bool kxViewPanel::IsOnTextEditor()
{
    return m_notebook && m_notebook->GetSelection() == 0;
}

void kxViewPanel::WithChanged(wxCommandEvent&)
{
    EnableOptions(m_with->GetValue());
    ValueChanged();
}

// The event carries the id of the button just chosen, so the constraint field follows Check
// Option.
void kxViewPanel::OptionChanged(wxCommandEvent& event)
{
    m_constraint->Enable(event.GetId() == ID_CHECK_OPTION);
    ValueChanged();
}

void kxViewPanel::GridColumnsChange(wxGridEvent&)
{
    ValueChanged();
}

// Fills the two lists when their tab is opened, and again on each later visit. Pages are matched
// by title rather than index, because these two are absent for a new view.
void kxViewPanel::OnPageChanged(wxNotebookEvent& event)
{
    event.Skip();
    const wxString title = m_notebook->GetPageText(event.GetSelection());
    if (title == wxGetTranslation(kTriggers))
        m_triggers->Refresh(m_info, false);
    else if (title == wxGetTranslation(kDependencies))
        m_dependencies->Refresh(m_info, false);
}

// The control also reports styling and other changes that leave the text alone; only inserted or
// deleted text counts as an edit.
void kxViewPanel::Modified(wxStyledTextEvent& event)
{
    event.Skip();
    if (m_ignoreChange || !m_toolBar)
        return;
    if (event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))
        ValueChanged();
}

// Ties the name "kxViewPanel" to the class info and to a factory that creates the panel inside the
// given notebook. The factory ignores the options for new objects, so the object info alone
// decides between a new and an existing view.
void RegisterViewEditor()
{
    RegisterObjectEditor("kxViewPanel", CLASSINFO(kxViewPanel),
                         [](wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions&) {
                             return new kxViewPanel(notebook, -1, info, "panel");
                         });
}
