/*
 * Edits the named conditions of a session query in a combo box whose entries carry their
 * expressions as client data, so the combo box itself is the working copy. ShowCondition brings an
 * entry's text into the editor and StoreEdit takes it back into the entry that `current` names.
 * Adding, deleting and applying set `changed`; OnClose then writes the list to the file, while
 * Discard clears the flag and writes nothing.
 */
#include "tuning/filter_dialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/translation.h>

#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "tuning/session_filters.h"

FilterDlg::FilterDlg(wxWindow* parent, int id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxSize(400, 300), wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX)
{
    CreateControl();
    InitialCombo();
    CentreOnScreen();
    m_filters->Bind(wxEVT_COMBOBOX, &FilterDlg::OnFilterChanged, this);
    m_editor->Bind(wxEVT_STC_CHANGE, &FilterDlg::OnTextModified, this);
    Bind(wxEVT_BUTTON, &FilterDlg::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &FilterDlg::OnDelete, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &FilterDlg::OnApply, this, ID_APPLY);
    Bind(wxEVT_BUTTON, &FilterDlg::OnClose, this, ID_CLOSE);
    // Only "&Close" keeps the edited list; Esc and the close box drop it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            Discard();
        else
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Discard(); });
}

void FilterDlg::Discard()
{
    changed = false;
    EndDialog(wxID_CANCEL);
}

void FilterDlg::CreateControl()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Filter:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_filters = new wxComboBox(this, ID_FILTER, wxString(), wxDefaultPosition, wxSize(200, -1), 0, nullptr,
                               wxCB_READONLY);
    row->Add(m_filters, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxALL, 5);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxGetTranslation("Expression"));
    auto* fixed = new wxStaticText(box->GetStaticBox(), wxID_ANY, "SELECT * FROM V$SESSION s WHERE ");
    fixed->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS)));
    box->Add(fixed, 0, wxALL, 3);
    m_editor = new TextCtrl(box->GetStaticBox(), ObjectsFrame(), wxBORDER_SUNKEN);
    for (int margin = 0; margin < 3; ++margin)
        m_editor->SetMarginWidth(margin, 0);
    box->Add(m_editor, 1, wxEXPAND | wxALL, 3);
    top->Add(box, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_DELETE, wxGetTranslation("&Delete")), 0, wxALL, 3);
    buttons->Add(new wxButton(this, ID_ADD, wxGetTranslation("&Add")), 0, wxALL, 3);
    buttons->AddStretchSpacer();
    m_apply = new wxButton(this, ID_APPLY, wxGetTranslation("&Apply"));
    m_apply->Disable();
    buttons->Add(m_apply, 0, wxALL, 3);
    buttons->Add(new wxButton(this, ID_CLOSE, wxGetTranslation("&Close")), 0, wxALL, 3);
    buttons->Add(5, 5);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    // wxDialog's own Esc handling is switched off, since it would end the dialog without resetting
    // `changed`.
    SetEscapeId(wxID_NONE);
}

void FilterDlg::InitialCombo()
{
    // Entries are addressed by index, so two filters of the same name keep separate expressions.
    // The combo box owns the client data and frees it with the entry.
    for (const SessionFilter& f : ReadSessionFilters(SessionFilterFile()))
        m_filters->Append(f.name, new wxStringClientData(f.expression));
    if (m_filters->GetCount() > 0) {
        m_filters->SetSelection(0);
        ShowCondition(0);
    }
}

wxString FilterDlg::ConditionOf(int index) const
{
    // An index outside the list, -1 included, gives an empty text; ShowCondition(-1) counts on
    // that after the last entry is deleted.
    auto* data = index >= 0 && index < static_cast<int>(m_filters->GetCount())
                     ? dynamic_cast<wxStringClientData*>(m_filters->GetClientObject(index))
                     : nullptr;
    return data ? data->GetData() : wxString();
}

void FilterDlg::ShowCondition(int index)
{
    current = index;
    // SetText raises a change event, which `m_loading` keeps from enabling Apply. Without the
    // emptied undo buffer, Undo could bring back the previous entry's text, and without the save
    // point OfferToKeepEdit would take the loaded text for an edit.
    m_loading = true;
    m_editor->SetText(ConditionOf(index));
    m_editor->EmptyUndoBuffer();
    m_editor->SetSavePoint();
    m_loading = false;
}

void FilterDlg::StoreEdit()
{
    // Replacing the client object frees the old one. `current` names the entry the text belongs
    // to, which may differ from the combo box's selection by now.
    if (current >= 0 && current < static_cast<int>(m_filters->GetCount()))
        m_filters->SetClientObject(current, new wxStringClientData(m_editor->GetText()));
    m_editor->EmptyUndoBuffer();
    m_editor->SetSavePoint();
    m_apply->Disable();
    changed = true;
}

void FilterDlg::OfferToKeepEdit()
{
    if (!m_editor->GetModify())
        return;
    if (wxMessageBox(wxGetTranslation("Do you want to Save the changes ?"), wxGetTranslation("Confirm"),
                     wxYES_NO | wxICON_QUESTION, this) == wxYES)
        StoreEdit();
}

void FilterDlg::OnTextModified(wxStyledTextEvent& event)
{
    if (!m_loading)
        m_apply->Enable();
    event.Skip();
}

void FilterDlg::OnApply(wxCommandEvent&)
{
    StoreEdit();
    // The button just disabled itself: the keys (Esc included) go on to the
    // editor, not to a disabled button.
    m_editor->SetFocus();
}

void FilterDlg::OnFilterChanged(wxCommandEvent&)
{
    // The combo box has already moved to the new selection while `current` still names the old
    // entry, so the question comes first: on going from entry 0 to 2, Yes stores the text in 0,
    // and then 2 is shown.
    OfferToKeepEdit();
    m_apply->Disable();
    ShowCondition(m_filters->GetSelection());
}

void FilterDlg::OnAdd(wxCommandEvent&)
{
    wxTextEntryDialog ask(this, wxGetTranslation("Filter Name:"), wxGetTranslation("Enter Filter name"), wxString(),
                          wxOK | wxCANCEL);
    if (ask.ShowModal() != wxID_OK)
        return;
    // `current` moves to the new entry, so a later Apply stores the text there and not in the
    // entry shown before.
    current = m_filters->Append(ask.GetValue(), new wxStringClientData(wxString()));
    m_filters->SetSelection(current);
    m_editor->ClearAll();
    changed = true;
}

void FilterDlg::OnDelete(wxCommandEvent&)
{
    const int selected = m_filters->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    if (wxMessageBox(wxGetTranslation("Are you sure to delete current Filter ?"), wxGetTranslation("Confirm"),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    // Deletion shifts the indexes behind the entry, so `current` is set anew through
    // ShowCondition, to the first entry or to none. An unapplied edit of the deleted filter goes
    // with it.
    m_filters->Delete(selected);
    changed = true;
    m_apply->Disable();
    if (m_filters->GetCount() == 0) {
        ShowCondition(-1);
        return;
    }
    m_filters->SetSelection(0);
    ShowCondition(0);
}

void FilterDlg::OnClose(wxCommandEvent&)
{
    // Asked before `changed` is tested, because Yes sets it. After No, changes applied earlier are
    // still written.
    OfferToKeepEdit();
    if (changed)
        WriteINI();
    EndModal(ID_CLOSE);
}

void FilterDlg::WriteINI()
{
    std::vector<SessionFilter> filters;
    for (unsigned i = 0; i < m_filters->GetCount(); ++i)
        filters.push_back({m_filters->GetString(i), ConditionOf(static_cast<int>(i))});
    WriteSessionFilters(SessionFilterFile(), filters);
}
