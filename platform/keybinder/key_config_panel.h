#pragma once
// The panel on which the user picks a key profile and a command, sees the
// command's shortcuts and adds, moves or removes them, and adds or removes
// profiles. It edits a copy of the profiles; the owner takes them back
// after the Apply button (id wxID_APPLY).
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "keybinder/key_profile.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTreeCtrl;
class wxTreeEvent;
class wxTreeItemId;

enum {
    kxKEYBINDER_USE_TREECTRL = 1,       // commands in a tree of their menus
    kxKEYBINDER_SHOW_ADDREMOVE_PROFILE = 2,
    kxKEYBINDER_SHOW_APPLYBUTTON = 4,
};

// A text field that shows the shortcut the next key press makes instead of
// taking the key as text.
class kxKeyMonitorCtrl : public wxTextCtrl {
public:
    explicit kxKeyMonitorCtrl(wxWindow* parent);
    const kxShortcut& GetShortcut() const { return m_shortcut; }
    void SetShortcut(const kxShortcut& shortcut);

private:
    void OnKeyDown(wxKeyEvent& event);
    kxShortcut m_shortcut;
};

class kxKeyConfigPanel : public wxPanel {
public:
    kxKeyConfigPanel(wxWindow* parent, int buildMode, wxWindowID id = wxID_ANY,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxTAB_TRAVERSAL, const wxString& name = "wxKeyConfigPanel");

    // Copies the profiles in and selects the one they have selected.
    void AddProfiles(const kxKeyProfileArray& profiles);
    // The commands tree: `rootName` over one branch per menu.
    void ImportMenuBarCmd(wxMenuBar* menuBar, const wxString& rootName);
    void EnableKeyProfiles(bool on);

    // The edited profiles, with the chosen profile selected.
    const kxKeyProfileArray& GetProfiles() const { return m_profiles; }

    // What the controls do, for callers that drive the panel as a user would.
    void SelectProfile(int index);
    bool SelectCommand(int id);
    kxCmd* GetSelCmd() const;
    kxKeyProfile* GetSelProfile() const { return m_profiles.GetSelProfile(); }
    void SetNewShortcut(const kxShortcut& shortcut);
    // Binds the new shortcut to the chosen command, taking it from any other
    // command of the profile. False when there is nothing to assign or the
    // command is full.
    bool AssignShortcut();
    void RemoveShortcut(size_t index);
    // A copy of the chosen profile under a new name, then chosen.
    void AddProfile(const wxString& name);
    // Removes the chosen profile; the last one stays.
    bool RemoveSelProfile();

private:
    void BuildControls();
    void FillProfiles();
    void ShowCommand();
    void UpdateButtons();
    void AddMenu(const wxTreeItemId& parent, wxMenu* menu);

    void OnProfile(wxCommandEvent& event);
    void OnTreeSel(wxTreeEvent& event);
    void OnAssign(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnAddProfile(wxCommandEvent& event);
    void OnRemoveProfile(wxCommandEvent& event);
    void OnShortcutText(wxCommandEvent& event);

    int m_mode;
    kxKeyProfileArray m_profiles;
    int m_selCmdId = wxID_NONE;

    wxChoice* m_profileChoice = nullptr;
    wxButton* m_addProfile = nullptr;
    wxButton* m_removeProfile = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxListBox* m_shortcuts = nullptr;
    wxButton* m_remove = nullptr;
    kxKeyMonitorCtrl* m_newShortcut = nullptr;
    wxStaticText* m_assignedTo = nullptr;
    wxButton* m_assign = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxSizer* m_profileRow = nullptr;
};
