#pragma once
// A command that shortcuts can be bound to, and the kind bound to an item of
// a window's menu bar.
#include <wx/menu.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "keybinder/shortcut.h"

class wxEvtHandler;
class wxMenuBar;
class wxMenuItem;

class kxCmd {
public:
    // The most shortcuts one command holds.
    static constexpr size_t kMaxShortcuts = 3;

    kxCmd(int id, const wxString& name, const wxString& description);
    virtual ~kxCmd() = default;

    virtual std::unique_ptr<kxCmd> Clone() const = 0;
    // The type number the key-binding file stores with the command.
    virtual int GetType() const = 0;
    // Brings what shows the command (a menu label) in line with its shortcuts.
    virtual void Update() {}
    // Whether the command may run now.
    virtual bool IsEnabled(wxEvtHandler* target) const;
    // Runs the command on `target`.
    virtual void Exec(wxEvtHandler* target) = 0;

    int GetId() const { return m_id; }
    const wxString& GetName() const { return m_name; }
    const wxString& GetDescription() const { return m_description; }
    const std::vector<kxShortcut>& GetShortcuts() const { return m_shortcuts; }

    // False when the command is full or already has it.
    bool AddShortcut(const kxShortcut& shortcut);
    void RemoveShortcut(size_t index);
    void RemoveShortcut(const kxShortcut& shortcut);
    void ClearShortcuts() { m_shortcuts.clear(); }
    bool IsBoundTo(const kxShortcut& shortcut) const;

    // The file's value: name, "|", description, "|", then each shortcut
    // followed by "|".
    wxString ToValue() const;
    // Splits a value; shortcuts it cannot read are left out, and those past
    // the maximum too. False when the value has no name part.
    static bool ParseValue(const wxString& value, wxString& name, wxString& description,
                           std::vector<kxShortcut>& shortcuts);

    // Makes a command of a stored type; null for a type or id that is not
    // known (a menu item that no longer exists).
    static std::unique_ptr<kxCmd> Create(int type, int id, const wxString& name,
                                         const wxString& description);

protected:
    int m_id;
    wxString m_name;
    wxString m_description;
    std::vector<kxShortcut> m_shortcuts;
};

class kxMenuCmd : public kxCmd {
public:
    static constexpr int kType = 4660;

    // The menu bar that commands read from the file are bound to.
    static void Register(wxMenuBar* menuBar);
    static wxMenuBar* GetRegisteredMenuBar();

    kxMenuCmd(wxMenuBar* menuBar, int id, const wxString& name, const wxString& description);

    std::unique_ptr<kxCmd> Clone() const override;
    int GetType() const override { return kType; }
    // The item's text becomes its label, a tab and the first shortcut, or
    // the bare label when there is none.
    void Update() override;
    // Asks the target's update-interface handlers, as the menu would.
    bool IsEnabled(wxEvtHandler* target) const override;
    void Exec(wxEvtHandler* target) override;

    wxMenuItem* GetMenuItem() const;

private:
    wxWeakRef<wxMenuBar> m_menuBar;
};
