#pragma once
// Commands with their shortcuts, attached to windows so that the shortcuts
// run the commands; named profiles of them and their list, stored in an
// INI-style configuration.
#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "keybinder/command.h"

class wxConfigBase;
class wxKeyEvent;
class wxMenuBar;
class wxWindow;

class kxKeyBinder {
public:
    kxKeyBinder() = default;
    kxKeyBinder(const kxKeyBinder& other);
    kxKeyBinder& operator=(const kxKeyBinder& other);
    virtual ~kxKeyBinder();

    // Adds a command for every item of the menu bar (submenus included),
    // with the shortcut its label carries.
    void ImportMenuBarCmd(wxMenuBar* menuBar);
    void AddCmd(std::unique_ptr<kxCmd> command);
    void RemoveAllCmd() { m_commands.clear(); }

    size_t GetCmdCount() const { return m_commands.size(); }
    kxCmd* GetCmd(size_t index) const { return m_commands[index].get(); }
    kxCmd* GetCmdById(int id) const;
    // The commands bound to a shortcut, in their order.
    std::vector<kxCmd*> GetCmdsBindTo(const kxShortcut& shortcut) const;

    // Key presses in the window (and its children) run the commands bound
    // to them, while the binder is enabled.
    void Attach(wxWindow* window);
    void Detach(wxWindow* window);
    void DetachAll();
    bool IsAttachedTo(wxWindow* window) const;
    // Enabling also shows the first shortcuts in the menu labels.
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    void UpdateAllCmd();

    // Runs the first enabled command bound to the key press; false (and the
    // key goes on to the window) when there is none.
    bool HandleKey(const wxKeyEvent& event, wxWindow* window);

private:
    void OnCharHook(wxKeyEvent& event);

    std::vector<std::unique_ptr<kxCmd>> m_commands;
    std::vector<wxWeakRef<wxWindow>> m_attached;
    bool m_enabled = true;
};

class kxKeyProfile : public kxKeyBinder {
public:
    kxKeyProfile(const wxString& name = wxString(), const wxString& description = wxString());

    const wxString& GetName() const { return m_name; }
    const wxString& GetDescription() const { return m_description; }
    void SetName(const wxString& name) { m_name = name; }
    void SetDescription(const wxString& description) { m_description = description; }

    // Writes the group "keyprof<index>" below `root` (emptied first).
    bool Save(wxConfigBase& config, const wxString& group) const;
    // Reads a group; commands the registered menu bar does not have are
    // skipped, and each read command rewrites its menu label.
    bool Load(wxConfigBase& config, const wxString& group);

private:
    wxString m_name;
    wxString m_description;
};

class kxKeyProfileArray {
public:
    kxKeyProfileArray() = default;
    kxKeyProfileArray(const kxKeyProfileArray& other) { DeepCopy(other); }
    kxKeyProfileArray& operator=(const kxKeyProfileArray& other)
    {
        DeepCopy(other);
        return *this;
    }

    void DeepCopy(const kxKeyProfileArray& other);
    void Add(std::unique_ptr<kxKeyProfile> profile);
    void Remove(size_t index);
    void Cleanup();

    size_t GetCount() const { return m_profiles.size(); }
    kxKeyProfile* Item(size_t index) const { return m_profiles[index].get(); }
    int GetSelProfileIdx() const { return m_selected; }
    kxKeyProfile* GetSelProfile() const;
    void SetSelProfile(int index) { m_selected = index; }

    void DetachAll();
    size_t GetCmdCount() const;

    // The key "nSelProfile" and the groups "keyprof0", "keyprof1", ...
    // below `root`. Save with `cleanup` first removes the groups of
    // profiles that no longer exist.
    bool Save(wxConfigBase& config, const wxString& root, bool cleanup) const;
    bool Load(wxConfigBase& config, const wxString& root);

private:
    std::vector<std::unique_ptr<kxKeyProfile>> m_profiles;
    int m_selected = 0;
};
