/*
 * Lets the user pick a command from a tree built from a menu bar and change its shortcuts within a
 * key profile. The edits act on m_profiles, which AddProfiles fills, and the panel remembers the
 * chosen command only as an id in m_selCmdId. GetSelCmd looks that id up in the selected profile,
 * so switching profiles keeps the command and shows its other shortcuts. Event handlers pass to
 * methods that code can also call directly. After a change ShowCommand refills the list and
 * description and ends in UpdateButtons, which decides what may be pressed.
 */
#include "keybinder/key_config_panel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>

namespace {

enum {
    // Counting from above wxID_HIGHEST keeps these ids clear of the stock ones such as wxID_APPLY,
    // which this panel also uses.
    ID_PROFILE = wxID_HIGHEST + 1,
    ID_TREE,
    ID_ASSIGN,
    ID_REMOVE,
    ID_ADD_PROFILE,
    ID_REMOVE_PROFILE,
    ID_NEW_SHORTCUT,
};

// A tree item's command id.
class CommandData : public wxTreeItemData {
public:
    // The tree owns this object once it is attached to an item and deletes it with the item. Only
    // items that stand for a command carry one.
    explicit CommandData(int id) : m_id(id) {}
    int GetId() const { return m_id; }

private:
    int m_id;
};

}  // namespace

// ---- shortcut field -----------------------------------------------------------

kxKeyMonitorCtrl::kxKeyMonitorCtrl(wxWindow* parent)
    : wxTextCtrl(parent, ID_NEW_SHORTCUT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxWANTS_CHARS)
{
    SetHint(_("Press the keys"));
    // OnKeyDown does not skip the event, so the text control does not act on the key itself.
    Bind(wxEVT_KEY_DOWN, &kxKeyMonitorCtrl::OnKeyDown, this);
    // The field shows a shortcut, never typed text.
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
}

void kxKeyMonitorCtrl::SetShortcut(const kxShortcut& shortcut)
{
    // The shortcut is stored before the event goes out, because the panel's handler reads it back
    // through GetShortcut. ChangeValue sends no wxEVT_TEXT, so the event is sent by hand, once for
    // each call.
    m_shortcut = shortcut;
    ChangeValue(shortcut.ToMenuText());
    wxCommandEvent changed(wxEVT_TEXT, GetId());
    changed.SetEventObject(this);
    ProcessWindowEvent(changed);
}

void kxKeyMonitorCtrl::OnKeyDown(wxKeyEvent& event)
{
    const kxShortcut shortcut = kxShortcut::FromKeyEvent(event);
    // A lone modifier waits for the key it goes with.
    if (shortcut.IsOk())
        SetShortcut(shortcut);
}

// ---- panel --------------------------------------------------------------------

kxKeyConfigPanel::kxKeyConfigPanel(wxWindow* parent, int buildMode, wxWindowID id,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), m_mode(buildMode)
{
    BuildControls();
}

void kxKeyConfigPanel::BuildControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_profileRow = new wxBoxSizer(wxHORIZONTAL);
    m_profileRow->Add(new wxStaticText(this, wxID_ANY, _("Key profile:")), 0,
                      wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_profileChoice = new wxChoice(this, ID_PROFILE);
    m_profileRow->Add(m_profileChoice, 1, wxALIGN_CENTER_VERTICAL);
    // Without this flag there is no remove button, which is why UpdateButtons tests
    // m_removeProfile before using it.
    if (m_mode & kxKEYBINDER_SHOW_ADDREMOVE_PROFILE) {
        m_addProfile = new wxButton(this, ID_ADD_PROFILE, _("Add new..."));
        m_removeProfile = new wxButton(this, ID_REMOVE_PROFILE, _("Remove"));
        m_profileRow->Add(m_addProfile, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
        m_profileRow->Add(m_removeProfile, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    }
    top->Add(m_profileRow, 0, wxEXPAND | wxALL, 5);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, _("Commands:")), 0, wxBOTTOM, 3);
    m_tree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(260, 300),
                            wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    left->Add(m_tree, 1, wxEXPAND);
    columns->Add(left, 1, wxEXPAND | wxRIGHT, 8);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, _("Current shortcuts:")), 0, wxBOTTOM, 3);
    m_shortcuts = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 90));
    right->Add(m_shortcuts, 1, wxEXPAND);
    m_remove = new wxButton(this, ID_REMOVE, _("Remove"));
    right->Add(m_remove, 0, wxALIGN_RIGHT | wxTOP, 4);
    right->Add(new wxStaticText(this, wxID_ANY, _("New shortcut:")), 0, wxTOP | wxBOTTOM, 3);
    auto* assignRow = new wxBoxSizer(wxHORIZONTAL);
    m_newShortcut = new kxKeyMonitorCtrl(this);
    m_assign = new wxButton(this, ID_ASSIGN, _("Assign"));
    assignRow->Add(m_newShortcut, 1, wxALIGN_CENTER_VERTICAL);
    assignRow->Add(m_assign, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    right->Add(assignRow, 0, wxEXPAND);
    right->Add(new wxStaticText(this, wxID_ANY, _("Currently assigned to:")), 0, wxTOP, 6);
    m_assignedTo = new wxStaticText(this, wxID_ANY, _("None"));
    right->Add(m_assignedTo, 0, wxTOP, 2);
    columns->Add(right, 1, wxEXPAND);
    top->Add(columns, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    top->Add(new wxStaticText(this, wxID_ANY, _("Description:")), 0, wxLEFT | wxTOP, 5);
    m_description = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxSize(-1, 50), wxTE_MULTILINE | wxTE_READONLY);
    top->Add(m_description, 0, wxEXPAND | wxALL, 5);

    if (m_mode & kxKEYBINDER_SHOW_APPLYBUTTON) {
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        // BuildControls binds nothing to wxID_APPLY, so the click travels on to the parent windows
        // as a command event.
        buttons->Add(new wxButton(this, wxID_APPLY, _("Apply")), 0);
        top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    }
    SetSizer(top);
    // The profile row starts hidden until the owner turns it on. This has to follow SetSizer,
    // since EnableKeyProfiles works through GetSizer.
    EnableKeyProfiles(false);

    // The events of the child controls travel up to the panel and are told apart by id. Binding
    // comes last, so no handler runs while controls are still being made.
    Bind(wxEVT_CHOICE, &kxKeyConfigPanel::OnProfile, this, ID_PROFILE);
    Bind(wxEVT_TREE_SEL_CHANGED, &kxKeyConfigPanel::OnTreeSel, this, ID_TREE);
    Bind(wxEVT_BUTTON, &kxKeyConfigPanel::OnAssign, this, ID_ASSIGN);
    Bind(wxEVT_BUTTON, &kxKeyConfigPanel::OnRemove, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &kxKeyConfigPanel::OnAddProfile, this, ID_ADD_PROFILE);
    Bind(wxEVT_BUTTON, &kxKeyConfigPanel::OnRemoveProfile, this, ID_REMOVE_PROFILE);
    Bind(wxEVT_TEXT, &kxKeyConfigPanel::OnShortcutText, this, ID_NEW_SHORTCUT);
    UpdateButtons();
}

void kxKeyConfigPanel::EnableKeyProfiles(bool on)
{
    GetSizer()->Show(m_profileRow, on, true);
    Layout();
}

void kxKeyConfigPanel::AddProfiles(const kxKeyProfileArray& profiles)
{
    // The choice has to be refilled before use, as its entries are matched to the profiles by
    // position alone.
    m_profiles.DeepCopy(profiles);
    FillProfiles();
    ShowCommand();
}

void kxKeyConfigPanel::FillProfiles()
{
    m_profileChoice->Clear();
    // Entries are added in profile order, so a position in the choice is also the profile's index;
    // OnProfile relies on this.
    for (size_t i = 0; i < m_profiles.GetCount(); ++i)
        m_profileChoice->Append(m_profiles.Item(i)->GetName());
    // SetSelection sends no wxEVT_CHOICE, so OnProfile does not run and callers follow up with
    // ShowCommand themselves.
    if (m_profiles.GetCount())
        m_profileChoice->SetSelection(m_profiles.GetSelProfileIdx());
    UpdateButtons();
}

// Walks the menu recursively. A submenu becomes a branch without CommandData, so selecting it
// selects no command, while an ordinary item becomes a leaf that carries its menu id. The label
// texts come without mnemonics and accelerators.
void kxKeyConfigPanel::AddMenu(const wxTreeItemId& parent, wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            AddMenu(m_tree->AppendItem(parent, item->GetItemLabelText()), sub);
            continue;
        }
        m_tree->AppendItem(parent, item->GetItemLabelText(), -1, -1,
                           new CommandData(item->GetId()));
    }
}

void kxKeyConfigPanel::ImportMenuBarCmd(wxMenuBar* menuBar, const wxString& rootName)
{
    // The old tree is dropped first, so a second import replaces the commands instead of adding to
    // them. A null menu bar leaves just the root.
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot(rootName);
    if (menuBar) {
        for (size_t i = 0; i < menuBar->GetMenuCount(); ++i) {
            const wxString label = wxMenuItem::GetLabelText(menuBar->GetMenuLabel(i));
            AddMenu(m_tree->AppendItem(root, label), menuBar->GetMenu(i));
        }
    }
    m_tree->Expand(root);
}

void kxKeyConfigPanel::SelectProfile(int index)
{
    // Also turns away wxNOT_FOUND, which is -1. The selected command id is kept, so ShowCommand
    // shows the same command as the new profile has it.
    if (index < 0 || index >= static_cast<int>(m_profiles.GetCount()))
        return;
    m_profiles.SetSelProfile(index);
    m_profileChoice->SetSelection(index);
    ShowCommand();
}

namespace {

// Searches depth first, testing the item itself before its children, so the first match in tree
// order wins when an id occurs twice. Branches carry no data, and the cast of a null pointer gives
// null, so they are passed over. An invalid item means that nothing was found.
wxTreeItemId FindCommandItem(wxTreeCtrl* tree, const wxTreeItemId& from, int id)
{
    if (auto* data = dynamic_cast<CommandData*>(tree->GetItemData(from)))
        if (data->GetId() == id)
            return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(from, cookie); c.IsOk();
         c = tree->GetNextChild(from, cookie)) {
        const wxTreeItemId found = FindCommandItem(tree, c, id);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

}  // namespace

bool kxKeyConfigPanel::SelectCommand(int id)
{
    const wxTreeItemId root = m_tree->GetRootItem();
    // Before the first import the tree has no root, and the search must not start from an invalid
    // item.
    const wxTreeItemId item = root.IsOk() ? FindCommandItem(m_tree, root, id) : wxTreeItemId();
    if (!item.IsOk())
        return false;
    m_tree->EnsureVisible(item);
    m_tree->SelectItem(item);
    // Selecting an item that is already selected need not send a selection event, so the id is set
    // here and not left to OnTreeSel. The result is true even if the selected profile has no
    // command with this id; the fields are then empty.
    m_selCmdId = id;
    ShowCommand();
    return true;
}

// Gives null without a profile, without a selected command, or when the profile does not know the
// id. The pointer leads into the selected profile, so ask again after profiles change instead of
// keeping it.
kxCmd* kxKeyConfigPanel::GetSelCmd() const
{
    kxKeyProfile* profile = m_profiles.GetSelProfile();
    return profile && m_selCmdId != wxID_NONE ? profile->GetCmdById(m_selCmdId) : nullptr;
}

void kxKeyConfigPanel::ShowCommand()
{
    m_shortcuts->Clear();
    kxCmd* command = GetSelCmd();
    if (command) {
        // The list keeps the order of GetShortcuts, so a row number can go straight to
        // RemoveShortcut as an index.
        for (const kxShortcut& s : command->GetShortcuts())
            m_shortcuts->Append(s.ToMenuText());
        m_description->ChangeValue(command->GetDescription());
    } else {
        m_description->ChangeValue(wxString());
    }
    UpdateButtons();
}

void kxKeyConfigPanel::UpdateButtons()
{
    kxCmd* command = GetSelCmd();
    const kxShortcut& shortcut = m_newShortcut->GetShortcut();
    wxString owner = _("None");
    if (kxKeyProfile* profile = m_profiles.GetSelProfile()) {
        if (shortcut.IsOk()) {
            const std::vector<kxCmd*> bound = profile->GetCmdsBindTo(shortcut);
            // If several commands have the shortcut, only the first is named, though
            // AssignShortcut takes it from all those that GetCmdsBindTo returns.
            if (!bound.empty())
                owner = bound.front()->GetName();
        }
    }
    m_assignedTo->SetLabel(owner);
    // These are the same conditions that AssignShortcut tests; keep the two in step, or the button
    // will be enabled for a call that does nothing. A command with three shortcuts must lose one
    // before it can take another.
    m_assign->Enable(command && shortcut.IsOk() && !command->IsBoundTo(shortcut) &&
                     command->GetShortcuts().size() < kxCmd::kMaxShortcuts);
    m_remove->Enable(command && !command->GetShortcuts().empty());
    if (m_removeProfile)
        m_removeProfile->Enable(m_profiles.GetCount() > 1);
}

void kxKeyConfigPanel::SetNewShortcut(const kxShortcut& shortcut)
{
    m_newShortcut->SetShortcut(shortcut);
    UpdateButtons();
}

bool kxKeyConfigPanel::AssignShortcut()
{
    kxKeyProfile* profile = m_profiles.GetSelProfile();
    kxCmd* command = GetSelCmd();
    const kxShortcut shortcut = m_newShortcut->GetShortcut();
    // Tested again because this can be called without the button. It must come before the loop
    // below: if the command already holds three shortcuts, the call fails here and the other
    // command keeps its key.
    if (!profile || !command || !shortcut.IsOk() || command->IsBoundTo(shortcut) ||
        command->GetShortcuts().size() >= kxCmd::kMaxShortcuts)
        return false;
    // One key runs one command: it leaves the command that had it.
    for (kxCmd* other : profile->GetCmdsBindTo(shortcut))
        other->RemoveShortcut(shortcut);
    // This cannot be refused, since the checks above cover each reason AddShortcut has to return
    // false.
    command->AddShortcut(shortcut);
    // Emptying the field sends its text event, so UpdateButtons runs once here and again through
    // ShowCommand.
    m_newShortcut->SetShortcut(kxShortcut());
    ShowCommand();
    return true;
}

void kxKeyConfigPanel::RemoveShortcut(size_t index)
{
    if (kxCmd* command = GetSelCmd()) {
        // An index past the end is ignored by the command, so the refresh then shows an unchanged
        // list.
        command->RemoveShortcut(index);
        ShowCommand();
    }
}

void kxKeyConfigPanel::AddProfile(const wxString& name)
{
    // The new profile starts as a copy of the selected one, or as a default one when none is
    // selected.
    auto profile = m_profiles.GetSelProfile()
                       ? std::make_unique<kxKeyProfile>(*m_profiles.GetSelProfile())
                       : std::make_unique<kxKeyProfile>();
    profile->SetName(name);
    m_profiles.Add(std::move(profile));
    // The new profile is the last one: adding to two profiles gives a count of three and selects
    // index 2.
    m_profiles.SetSelProfile(static_cast<int>(m_profiles.GetCount()) - 1);
    FillProfiles();
    ShowCommand();
}

bool kxKeyConfigPanel::RemoveSelProfile()
{
    // The last profile is never removed, which matches the state of the remove button.
    if (m_profiles.GetCount() < 2)
        return false;
    m_profiles.Remove(static_cast<size_t>(m_profiles.GetSelProfileIdx()));
    // The new selection is read back from m_profiles, so the choice follows whatever index Remove
    // left there.
    FillProfiles();
    ShowCommand();
    return true;
}

void kxKeyConfigPanel::OnProfile(wxCommandEvent& event)
{
    SelectProfile(event.GetSelection());
}

void kxKeyConfigPanel::OnTreeSel(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    auto* data = item.IsOk() ? dynamic_cast<CommandData*>(m_tree->GetItemData(item)) : nullptr;
    // A branch or an invalid item gives wxID_NONE, for which GetSelCmd returns null; the list is
    // then emptied and both shortcut buttons are disabled.
    m_selCmdId = data ? data->GetId() : wxID_NONE;
    ShowCommand();
}

void kxKeyConfigPanel::OnAssign(wxCommandEvent&)
{
    AssignShortcut();
}

void kxKeyConfigPanel::OnRemove(wxCommandEvent&)
{
    const int sel = m_shortcuts->GetSelection();
    // With no row selected the first shortcut goes, which is the one a menu label shows. The
    // button is enabled only while there is at least one.
    RemoveShortcut(sel == wxNOT_FOUND ? 0 : static_cast<size_t>(sel));
}

void kxKeyConfigPanel::OnAddProfile(wxCommandEvent&)
{
    const wxString base = m_profiles.GetSelProfile() ? m_profiles.GetSelProfile()->GetName()
                                                     : wxString(_("Profile"));
    wxTextEntryDialog dialog(this, _("Name of the new key profile:"), _("Add key profile"),
                             wxString::Format(_("Copy of %s"), base));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Spaces at both ends are cut, so "  Mine " becomes "Mine" and a name of spaces alone adds no
    // profile. AddProfile itself checks neither for an empty name nor for one already in use.
    const wxString name = dialog.GetValue().Strip(wxString::both);
    if (!name.empty())
        AddProfile(name);
}

void kxKeyConfigPanel::OnRemoveProfile(wxCommandEvent&)
{
    RemoveSelProfile();
}

void kxKeyConfigPanel::OnShortcutText(wxCommandEvent&)
{
    // Reached through the event that SetShortcut sends, so the owner text and the assign button
    // follow each key press that gives a valid shortcut.
    UpdateButtons();
}
