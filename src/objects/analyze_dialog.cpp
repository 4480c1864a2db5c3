/*
 * Builds the pages of the analyze dialog, turns the state of their controls into ANALYZE text and
 * runs it at once in the current session. The constructor creates the controls first, adapts title
 * and buttons to the object type, loads the catalog figures and binds the handlers last. A click
 * goes from its handler to a statement builder and on to Run, where an empty statement means there
 * is nothing to execute. The builders read the controls and change none of them. After a
 * successful collection the figures are read again, so the labels follow the catalog.
 */
#include "objects/analyze_dialog.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "objects/typed_names.h"
#include "widgets/database_wait.h"

using namespace COMMOM;

wxString AnalyzeStatement(const kxObjectInfo& info, const wxString& clause)
{
    // A null kind marks a type that has no form here; the empty result it leads to makes Run stop
    // before it reaches the session.
    const char* kind = info.type == OT_TABLE ? "table" : info.type == OT_INDEX ? "index"
                     : info.type == OT_CLUSTER ? "cluster" : nullptr;
    if (!kind)
        return wxString();
    // The format ends in a blank so that the clause can follow directly, as in "Analyze index ",
    // the qualified name, then " delete statistics".
    return wxString::Format("Analyze %s %s ", kind, SqlQualifiedName(info.owner, info.name)) + clause;
}

wxString ChainedRowsTableStatement(const wxString& table)
{
    // The name goes in exactly as given, so it has to be checked first, as CreateChainedStatement
    // does with TypedSqlName. LIST CHAINED ROWS writes into a table of this layout, so keep the
    // column names, types and order.
    return wxString::Format("CREATE TABLE %s (\n", table) +
           "owner_name         varchar2(30),\n"
           "table_name         varchar2(30),\n"
           "cluster_name       varchar2(30),\n"
           "partition_name     varchar2(30),\n"
           "subpartition_name  varchar2(30),\n"
           "head_rowid         rowid,\n"
           "analyze_timestamp  date)";
}

kxAnalyzeDlg::kxAnalyzeDlg(wxWindow* parent, int id, const wxString& caption, kxObjectInfo info)
    : wxDialog(parent, id, caption, wxDefaultPosition, wxSize(450, 350),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_info(info)
{
    // The control pointers are null until this has run, and everything below uses them.
    CreateControl();
    const wxString object = wxString::Format("%s.%s", m_info.owner, m_info.name);
    // A type outside these three keeps the caption handed to the base constructor.
    if (m_info.type == OT_TABLE)
        SetTitle(_("Analyze Table ") + object);
    else if (m_info.type == OT_INDEX)
        SetTitle(_("Analyze Index ") + object);
    else if (m_info.type == OT_CLUSTER)
        SetTitle(_("Analyze Cluster ") + object);
    // Oracle takes LIST CHAINED ROWS and CASCADE for tables and clusters only, so an index loses
    // both controls.
    if (m_info.type == OT_INDEX) {
        m_listChained->Enable(false);
        m_cascade->Enable(false);
    }
    RefreshData();
    // At least the usual size, larger where the theme's fonts need it.
    wxSize size = GetBestSize();
    // IncTo raises each side on its own: a best size of 500 by 300 becomes 500 by 350.
    size.IncTo(wxSize(450, 350));
    SetSize(size);

    Bind(wxEVT_BUTTON, &kxAnalyzeDlg::OnAnalyze, this, ID_COLLECT);
    Bind(wxEVT_BUTTON, &kxAnalyzeDlg::OnValidateStructure, this, ID_VALIDATE);
    Bind(wxEVT_BUTTON, &kxAnalyzeDlg::OnListChainedRows, this, ID_LIST_CHAINED);
    Bind(wxEVT_BUTTON, &kxAnalyzeDlg::OnCreateChainTable, this, ID_CREATE_CHAINED);
    // The range form covers ids 6004 to 6006, so one handler serves all three radio buttons. Their
    // values in the enum have to stay adjacent.
    Bind(wxEVT_RADIOBUTTON, &kxAnalyzeDlg::OnCollectionMethod, this, ID_COMPUTE, ID_DELETE);
    // Update events arrive in idle time, which lets the collect button follow the sample box while
    // the user types, without a text handler.
    Bind(wxEVT_UPDATE_UI, &kxAnalyzeDlg::OnUpdateUI, this, ID_ESTIMATE);
    Bind(wxEVT_UPDATE_UI, &kxAnalyzeDlg::OnUpdateUI, this, ID_SAMPLE);
}

void kxAnalyzeDlg::CreateControl()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    // Each page builder uses m_notebook as the parent of its page, so the notebook has to exist
    // before the first of them is called.
    m_notebook->AddPage(CreateAnayzePanel(), _("Collect Statistics"));
    m_notebook->AddPage(CreateValidatePanel(), _("Validate Structure"));
    m_notebook->AddPage(CreateChainedPanel(), _("List Chained Rows"));
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
    Layout();
}

wxPanel* kxAnalyzeDlg::CreateAnayzePanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Placeholders until the catalog answers; a cluster keeps them.
    const bool index = m_info.type == OT_INDEX;
    // RefreshData later overwrites these texts by the same index, so both places must agree on
    // what each of the six slots shows.
    const wxString placeholders[6] = {
        index ? _("B Level: -") : _("Number of Rows: -"),
        index ? _("Avg. Leaf Blocks/Key: -") : _("Number of Chained Rows: -"),
        index ? _("Leaf Blocks: -") : _("Total Blocks: -"),
        index ? _("Clustering Factor: -") : _("Empty Blocks: -"),
        index ? _("Distinct Keys: -") : _("Average Free Space per Block (bytes): -"),
        index ? _("Avg. Data Blocks/Key: -") : _("Average Row Lenght (bytes): -"),
    };
    auto* stats = new wxFlexGridSizer(4, 2, 4, 20);
    for (int i = 0; i < 6; ++i)
        m_labels[i] = new wxStaticText(page, wxID_ANY, placeholders[i]);
    stats->Add(m_labels[0]);
    stats->Add(m_labels[1]);
    stats->Add(m_labels[2]);
    stats->Add(m_labels[3]);
    stats->Add(m_labels[4]);
    // Fills the right cell of the third row, so that label 5 starts the fourth row on the left.
    stats->AddSpacer(1);
    stats->Add(m_labels[5]);
    sizer->Add(stats, 0, wxALL, 8);

    auto* method = new wxStaticBoxSizer(wxVERTICAL, page, _("Collection Method"));
    wxWindow* box = method->GetStaticBox();
    auto* bag = new wxGridBagSizer(1, 12);
    // wxRB_GROUP opens a group that estimate and delete join. The Rows button opens a second one,
    // so picking a unit never clears the collection method.
    m_compute = new wxRadioButton(box, ID_COMPUTE, _("Compute Statistics"), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    m_estimate = new wxRadioButton(box, ID_ESTIMATE, _("Estimate Statistics"));
    m_delete = new wxRadioButton(box, ID_DELETE, _("Delete Statistics"));
    // Estimating is the starting choice while the sample box is still empty, which is why the
    // collect button is created disabled further down.
    m_estimate->SetValue(true);
    bag->Add(m_compute, wxGBPosition(0, 0));
    bag->Add(m_estimate, wxGBPosition(1, 0));
    bag->Add(m_delete, wxGBPosition(2, 0));
    auto* sampleBox = new wxStaticBoxSizer(wxVERTICAL, box, _("Estimation Sample Size"));
    wxWindow* sampleWin = sampleBox->GetStaticBox();
    auto* sampleGrid = new wxFlexGridSizer(2, 3, 4, 6);
    sampleGrid->Add(new wxStaticText(sampleWin, wxID_ANY, _("Sample")), 0, wxALIGN_CENTER_VERTICAL);
    // The validator lets only digits be typed, because CollectStatement puts the text into the
    // statement without a check of its own.
    m_sample = new wxTextCtrl(sampleWin, ID_SAMPLE, wxString(), wxDefaultPosition, wxSize(50, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS));
    sampleGrid->Add(m_sample, 0, wxALIGN_CENTER_VERTICAL);
    m_rows = new wxRadioButton(sampleWin, wxID_ANY, _("Rows"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    sampleGrid->Add(m_rows, 0, wxALIGN_CENTER_VERTICAL);
    sampleGrid->AddSpacer(1);
    sampleGrid->AddSpacer(1);
    m_percent = new wxRadioButton(sampleWin, wxID_ANY, _("Percent Rows"));
    m_percent->SetValue(true);
    sampleGrid->Add(m_percent, 0, wxALIGN_CENTER_VERTICAL);
    sampleBox->Add(sampleGrid, 0, wxALL, 4);
    bag->Add(sampleBox, wxGBPosition(0, 1), wxGBSpan(3, 1));
    method->Add(bag, 0, wxALL, 5);
    sizer->Add(method, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_collect = new wxButton(page, ID_COLLECT, _("Collect Statistics"));
    m_collect->Enable(false);
    buttons->Add(m_collect, 0, wxALL, 5);
    sizer->AddStretchSpacer();
    sizer->Add(buttons, 0, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

wxPanel* kxAnalyzeDlg::CreateValidatePanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Validate Structure"));
    m_cascade = new wxCheckBox(box->GetStaticBox(), wxID_ANY, _("Cascade"));
    box->Add(m_cascade, 0, wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);
    sizer->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_validate = new wxButton(page, ID_VALIDATE, _("Validate Structure"));
    buttons->Add(m_validate, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

wxPanel* kxAnalyzeDlg::CreateChainedPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("List Chained Rows"));
    wxWindow* boxWin = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 2, 6, 6);
    grid->Add(new wxStaticText(boxWin, wxID_ANY, _("Place Chained rows information into:")), 0,
              wxALIGN_CENTER_VERTICAL);
    // Both chained-rows statements read this box at the moment of the click, so a name changed
    // between creating and listing points them at different tables.
    m_chainedTable = new wxTextCtrl(boxWin, wxID_ANY, "CHAINED_ROWS", wxDefaultPosition, wxSize(150, -1));
    grid->Add(m_chainedTable, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(1);
    m_createChained = new wxButton(boxWin, ID_CREATE_CHAINED, _("Create Chained Rows Table"));
    grid->Add(m_createChained);
    box->Add(grid, 0, wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);
    sizer->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_listChained = new wxButton(page, ID_LIST_CHAINED, _("List Chained Rows"));
    buttons->Add(m_listChained, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

void kxAnalyzeDlg::RefreshData()
{
    // Without a session the labels keep what they show, be it placeholders or earlier figures.
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    const bool index = m_info.type == OT_INDEX;
    // The two queries select six values each, and the label code below depends on their order.
    // Everything that is not an index takes the second query.
    const char* sql = index ? "select blevel,leaf_blocks,clustering_factor, distinct_keys,avg_leaf_blocks_per_key,"
                              "avg_data_blocks_per_key\nfrom all_indexes where owner = :own<CHAR[31]> and "
                              "index_name = :object_name<CHAR[31]>"
                            : "select a.num_rows,a.blocks,a.empty_blocks,a.avg_space,\na.chain_cnt,a.avg_row_len\n"
                              "from all_tables a where a.owner = :own<CHAR[31]> and  "
                              "a.table_name=:object_name<CHAR[31]>";
    try {
        // Owner first, then name, the order in which :own and :object_name stand in both queries.
        kxValueList values{kxWValue(m_info.owner), kxWValue(m_info.name)};
        kxQuery query(session, sql, values);
        while (!query.eof()) {
            int v[6];
            // One read for each selected column, in select order; a column added to a query needs
            // a matching read here.
            for (int& n : v)
                n = query.readValue().toInt();
            if (index) {
                // The values follow the select list while the labels follow the screen, so the
                // indexes differ: leaf blocks are v[1] but label 2, and average leaf blocks per
                // key are v[4] but label 1.
                m_labels[0]->SetLabel(wxString::Format(_("B Level: %d"), v[0]));
                m_labels[2]->SetLabel(wxString::Format(_("Leaf Blocks: %d"), v[1]));
                m_labels[3]->SetLabel(wxString::Format(_("Clustering Factor: %d"), v[2]));
                m_labels[4]->SetLabel(wxString::Format(_("Distinct Keys: %d"), v[3]));
                m_labels[1]->SetLabel(wxString::Format(_("Avg. Leaf Blocks/Key: %d"), v[4]));
                m_labels[5]->SetLabel(wxString::Format(_("Avg. Data Blocks/Key: %d"), v[5]));
            } else {
                m_labels[0]->SetLabel(wxString::Format(_("Number of Rows: %d"), v[0]));
                m_labels[2]->SetLabel(wxString::Format(_("Total Blocks: %d"), v[1]));
                m_labels[3]->SetLabel(wxString::Format(_("Empty Blocks: %d"), v[2]));
                m_labels[4]->SetLabel(wxString::Format(_("Average Free Space per Block (bytes): %d"), v[3]));
                m_labels[1]->SetLabel(wxString::Format(_("Number of Chained Rows: %d"), v[4]));
                m_labels[5]->SetLabel(wxString::Format(_("Average Row Lenght (bytes): %d"), v[5]));
            }
        }
    } catch (const kxConnection::exception& e) {
        // A failed query is logged and the dialog stays usable; labels not yet reached keep their
        // old text.
        LogSessionError(e);
    }
    Layout();
}

void kxAnalyzeDlg::OnCollectionMethod(wxCommandEvent& event)
{
    // Sample size and unit matter only for an estimate. Compute and delete can start at once,
    // while an estimate waits for a sample: with "20" typed the button is on, with an empty box it
    // is off.
    const bool estimate = event.GetId() == ID_ESTIMATE;
    m_sample->Enable(estimate);
    m_rows->Enable(estimate);
    m_percent->Enable(estimate);
    m_collect->Enable(!estimate || !m_sample->GetValue().empty());
}

void kxAnalyzeDlg::OnUpdateUI(wxUpdateUIEvent&)
{
    // Compute and delete are left alone here; otherwise an empty sample box would switch off the
    // button that OnCollectionMethod has just enabled.
    if (m_estimate->GetValue())
        m_collect->Enable(!m_sample->GetValue().empty());
}

wxString kxAnalyzeDlg::CollectStatement() const
{
    wxString clause;
    // Estimate is what remains when neither other button is set. A sample of 20 gives "estimate
    // statistics sample 20 PERCENT", or "20 ROWS" when Rows is chosen.
    if (m_compute->GetValue())
        clause = "compute statistics";
    else if (m_delete->GetValue())
        clause = "delete statistics";
    else
        clause = "estimate statistics sample " + m_sample->GetValue() + (m_rows->GetValue() ? " ROWS" : " PERCENT");
    return AnalyzeStatement(m_info, clause);
}

wxString kxAnalyzeDlg::ValidateStatement() const
{
    // For an index the box starts unticked and is disabled, so the plain form is used.
    return AnalyzeStatement(m_info, m_cascade->GetValue() ? "VALIDATE STRUCTURE CASCADE" : "VALIDATE STRUCTURE");
}

wxString kxAnalyzeDlg::ListChainedStatement() const
{
    // An index ends here with an empty statement and no log entry, unlike a refused name, which is
    // logged below.
    if (m_info.type != OT_TABLE && m_info.type != OT_CLUSTER)
        return wxString();
    wxString table, error;
    // The statement takes the checked SQL text from `table`, not what was typed; on refusal
    // `error` carries the reason for the log.
    if (!TypedSqlName(m_chainedTable->GetValue(), true, table, error)) {
        LogSessionError(error);
        return wxString();
    }
    return AnalyzeStatement(m_info, "list chained rows into " + table);
}

wxString kxAnalyzeDlg::CreateChainedStatement() const
{
    wxString table, error;
    // The same check as for listing, so one typed name leads both statements to the same table.
    if (!TypedSqlName(m_chainedTable->GetValue(), true, table, error)) {
        LogSessionError(error);
        return wxString();
    }
    return ChainedRowsTableStatement(table);
}

bool kxAnalyzeDlg::Run(const wxString& sql)
{
    kxConnection* session = CurrentSession();
    // Builders return an empty statement when a name was refused or the type has no form, so this
    // is the one place that stops it.
    if (sql.empty() || !session)
        return false;
    try {
        // A database error ends here as a log entry and a false result, so the click handlers need
        // no error handling of their own.
        database_wait::Execute(this, *session, sql);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return false;
    }
    return true;
}

void kxAnalyzeDlg::OnAnalyze(wxCommandEvent&)
{
    // No is the default button, so pressing Enter by habit does not start the work.
    if (wxMessageBox(wxString::Format(_("Process object %s?"), m_info.name), _("Confirm"),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    // The catalog figures can have changed only if the statement went through, so a failure leaves
    // the labels alone.
    if (Run(CollectStatement()))
        RefreshData();
}

void kxAnalyzeDlg::OnValidateStructure(wxCommandEvent&)
{
    // The result is not needed: Run has logged any failure, and the labels do not show the outcome
    // of a validation.
    Run(ValidateStatement());
}

void kxAnalyzeDlg::OnListChainedRows(wxCommandEvent&)
{
    Run(ListChainedStatement());
}

void kxAnalyzeDlg::OnCreateChainTable(wxCommandEvent&)
{
    // The question shows the name as typed. The check comes after Yes, so a refused name is
    // reported in the log and nothing is created.
    if (wxMessageBox(_("\"Create chained rows table ") + m_chainedTable->GetValue() + "?\"", _("Confirmation"),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    Run(CreateChainedStatement());
}
