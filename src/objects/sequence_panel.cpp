/*
 * Builds the sequence editor's controls, fills them from the session's dictionary unless the
 * sequence is new, and turns their contents into one statement. The constructor calls init before
 * any fill, because LoadSource and GetSQLs use the controls it creates. The edit marks of the text
 * controls link loading and writing: LoadSource clears them, the user's typing sets them, and
 * GetSQLs hands them to SequenceStatement beside the values.
 */
#include "objects/sequence_panel.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/art.h"
#include "db/connection.h"
#include "metadict/loader.h"
#include "objects/account_statements.h"
#include "objects/frame_access.h"
#include "objects/panel_parts.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxSequencePanel, kxObjectPanel);

kxSequencePanel::kxSequencePanel() = default;

kxSequencePanel::kxSequencePanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    kxSequencePanel::init();
    if (m_info.status == 1) {
        ShowName(m_name, m_info.name, "sequence", true);
    } else {
        LoadSource();
    }
    // Text and check box events climb from the controls through the notebook to this panel, so one
    // handler for each type is enough. Binding after the fill keeps events raised while the
    // controls are created from reaching Changed.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { Changed(e); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { Changed(e); });
}

void kxSequencePanel::init()
{
    m_name = AddNameRow(this, wxGetTranslation("Sequence:"));
    auto* notebook = new wxNotebook(this, wxID_ANY);
    auto* page = new wxPanel(notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Six fields, each a label and a text, fill the 3 by 4 grid row by row, so the order of the
    // field calls is the layout. Column 3 holds the second text of each row and is the one that
    // grows, hence expand is true for every second call.
    auto* grid = new wxFlexGridSizer(3, 4, 5, 5);
    grid->AddGrowableCol(3, 1);
    const int wide = page->GetCharWidth() * 28;
    auto field = [&](const char* label, const char* initial, bool expand) {
        wxTextValidator numeric(wxFILTER_NUMERIC);
        auto* text = new wxTextCtrl(page, wxID_ANY, initial, wxDefaultPosition, wxSize(wide, -1), 0, numeric);
        // Up to 28 digits do not fit a 64-bit integer, so the numbers are read and shown as text.
        text->SetMaxLength(28);
        grid->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(text, expand ? 1 : 0, expand ? wxEXPAND : 0);
        return text;
    };
    m_start = field("Start With:", "0", false);
    m_increment = field("Increase By:", "1", true);
    m_min = field("Minimum Value:", "1", false);
    m_max = field("Maximum Value:", "999999999999999999999999999", true);
    m_cache = field("Cache:", "0", false);
    m_cache->SetToolTip(wxGetTranslation("Set to 0 = NOCACHE"));
    m_last = field("Last number:", "0", true);
    m_last->Disable();
    column->Add(grid, 0, wxEXPAND | wxALL, 5);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Options"));
    m_cycle = new wxCheckBox(options->GetStaticBox(), wxID_ANY, wxGetTranslation("Recycle after min or max"));
    m_order = new wxCheckBox(options->GetStaticBox(), wxID_ANY, wxGetTranslation("Guarantee Order"));
    options->Add(m_cycle, 0, wxALL, 5);
    options->Add(m_order, 0, wxALL, 5);
    column->Add(options, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    notebook->AddPage(page, wxGetTranslation("Details"));
    m_sizer->Add(notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
}

void kxSequencePanel::LoadSource()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    // A failed load leaves the panel to the code that opened it.
    OraMetaDict::Loader loader(*session, session->m_dictionary);
    // The loader puts the sequence into the dictionary and the lookup below reads it from there,
    // so the order matters.
    loader.LoadSequences(m_info.owner.utf8_str(), m_info.name.utf8_str(), false);
    const OraMetaDict::Sequence& sequence =
        session->m_dictionary->LookupSequence(m_info.owner.utf8_str(), m_info.name.utf8_str());
    ShowName(m_name, m_info.name, "sequence", false);
    m_increment->ChangeValue(sequence.m_strIncrementBy);
    m_min->ChangeValue(sequence.m_strMinValue);
    m_max->ChangeValue(sequence.m_strMaxValue);
    m_cache->ChangeValue(sequence.m_strCacheSize);
    m_last->ChangeValue(sequence.m_strLastNumber);
    // m_start is not loaded: it keeps its initial 0, has its mark cleared here and is disabled
    // below, so GetSQLs reports it as not edited.
    for (wxTextCtrl* text : {m_start, m_increment, m_min, m_max, m_cache})
        text->SetModified(false);
    m_cycle->SetValue(sequence.m_bCycleFlag);
    m_order->SetValue(sequence.m_bOrderFlag);
    m_start->Disable();
}

wxArrayString kxSequencePanel::GetSQLs() const
{
    wxArrayString out;
    if (m_info.status != 1 && m_info.status != 2)
        return out;
    kxConnection* session = CurrentSession();
    SequenceSpec q;
    q.isNew = m_info.status == 1;
    q.name = QualifiedName(m_info.owner, m_name->GetValue(), session ? session->GetUser() : wxString());
    q.startEdited = m_start->IsModified();
    q.incrementEdited = m_increment->IsModified();
    q.minEdited = m_min->IsModified();
    q.maxEdited = m_max->IsModified();
    q.cacheEdited = m_cache->IsModified();
    q.start = m_start->GetValue();
    q.increment = m_increment->GetValue();
    q.minValue = m_min->GetValue();
    q.maxValue = m_max->GetValue();
    q.cache = m_cache->GetValue();
    // The check boxes have no edit mark, so their state goes along each time, changed or not.
    q.cycle = m_cycle->GetValue();
    q.order = m_order->GetValue();
    out.Add(SequenceStatement(q));
    return out;
}
