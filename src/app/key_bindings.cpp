// The main frame's key bindings: the first profile from the menu bar,
// KeyBinder.ini, and the dialog that edits them.
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/key_binder_dialog.h"
#include "app/main_frame.h"
#include "core/settings_access.h"
#include "keybinder/key_config_panel.h"
#include "keybinder/key_profile.h"

namespace {

wxString KeyBinderPath()
{
    return ConfigPath() + "/" + "KeyBinder.ini";
}

// The global name is empty and only the local file is used, so no other configuration is mixed in.
// The object reads the file when it is made and writes pending changes when it is destroyed.
std::unique_ptr<wxFileConfig> OpenKeyBinderFile(const wxString& path)
{
    // Read with the encoding found in the file's content.
    return std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
}

// The new profile has no effect on the frame until UpdateArr attaches it.
std::unique_ptr<kxKeyProfile> ProfileFromMenuBar(wxMenuBar* bar, const wxString& name,
                                                 const wxString& description)
{
    auto profile = std::make_unique<kxKeyProfile>(name, description);
    profile->ImportMenuBarCmd(bar);
    return profile;
}

}  // namespace

// m_keyProfiles must already exist, which LoadKeyBinder sees to. Index 0 is the added profile when
// the array was empty before.
void mainFrame::InitialKeyBinder()
{
    m_keyProfiles->Add(
        ProfileFromMenuBar(GetMenuBar(), wxGetTranslation("Primary"),
                           wxGetTranslation("Our primary keyprofile")));
    m_keyProfiles->SetSelProfile(0);
}

// Without KeyBinder.ini the bindings come from the menu bar alone. With it they come from the
// file, and a failed load ends with a message before any profile is attached.
void mainFrame::LoadKeyBinder()
{
    if (!m_keyProfiles)
        m_keyProfiles = std::make_unique<kxKeyProfileArray>();
    const wxString path = KeyBinderPath();
    if (!wxFileName::FileExists(path)) {
        InitialKeyBinder();
        UpdateArr(*m_keyProfiles);
        return;
    }
    kxMenuCmd::Register(GetMenuBar());
    m_keyProfiles->Cleanup();
    std::unique_ptr<wxFileConfig> file = OpenKeyBinderFile(path);
    if (!m_keyProfiles->Load(*file, wxEmptyString)) {
        wxMessageBox(wxGetTranslation("Something wrong while loading !"),
                     wxGetTranslation("Error"), wxOK | wxICON_ERROR, this);
        return;
    }
    // A file can load well and still hold no command. A profile made from the menu bar then stands
    // in, so that its shortcuts are there to edit.
    if (m_keyProfiles->GetCmdCount() == 0)
        m_keyProfiles->Add(ProfileFromMenuBar(GetMenuBar(), wxGetTranslation("Default"),
                                              wxEmptyString));
    UpdateArr(*m_keyProfiles);
}

void mainFrame::SaveKeyBinder()
{
    bool saved = false;
    {
        // The failure is told once, in the box below.
        wxLogNull quiet;
        // Declared after the log blocker, so it is destroyed first: what it still writes at the
        // end of the block is covered by the blocker too.
        std::unique_ptr<wxFileConfig> file = OpenKeyBinderFile(KeyBinderPath());
        saved = m_keyProfiles->Save(*file, wxEmptyString, true);
    }
    if (!saved) {
        wxMessageBox(wxGetTranslation("Something wrong while saving !"),
                     wxGetTranslation("Error"), wxOK | wxICON_ERROR, this);
        return;
    }
    UpdateArr(*m_keyProfiles);
}

void mainFrame::UpdateArr(kxKeyProfileArray& profiles)
{
    // All profiles are detached first so that at most the selected one acts on the frame. With
    // none selected, no profile stays attached.
    profiles.DetachAll();
    if (kxKeyProfile* selected = profiles.GetSelProfile()) {
        selected->Attach(this);
        selected->Enable(true);
    }
}

void mainFrame::OnKeybindings(wxCommandEvent&)
{
    KeyBinderDialog dialog(*m_keyProfiles, this, wxGetTranslation("Keybindings"),
                           kxKEYBINDER_USE_TREECTRL | kxKEYBINDER_SHOW_APPLYBUTTON |
                               kxKEYBINDER_SHOW_ADDREMOVE_PROFILE);
    dialog.GetPanel()->EnableKeyProfiles(true);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The profiles belong to the panel, which goes away with the dialog, so they are copied before
    // this function returns. SaveKeyBinder then writes the copy and attaches its selected profile.
    m_keyProfiles->DeepCopy(dialog.GetPanel()->GetProfiles());
    SaveKeyBinder();
}
