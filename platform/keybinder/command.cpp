/*
 * Keeps the shortcuts of a command, turns a command into one bar-separated text value and back,
 * and runs commands that belong to a menu item. A menu command finds its item by id in a weakly
 * held menu bar at each use, so a bar or item that is gone makes it disabled, not dangling.
 * Register has to be called before Create, which makes a command only for an id found in the
 * registered bar. Changing shortcuts leaves the menu label alone until Update is called.
 */
#include "keybinder/command.h"

#include <wx/menu.h>
#include <wx/tokenzr.h>

#include <algorithm>

kxCmd::kxCmd(int id, const wxString& name, const wxString& description)
    : m_id(id), m_name(name), m_description(description)
{
}

bool kxCmd::IsEnabled(wxEvtHandler*) const
{
    return true;
}

bool kxCmd::AddShortcut(const kxShortcut& shortcut)
{
    // Of two equal shortcuts the second is refused, and so is a fourth once three are held.
    if (!shortcut.IsOk() || m_shortcuts.size() >= kMaxShortcuts || IsBoundTo(shortcut))
        return false;
    m_shortcuts.push_back(shortcut);
    return true;
}

void kxCmd::RemoveShortcut(size_t index)
{
    if (index < m_shortcuts.size())
        m_shortcuts.erase(m_shortcuts.begin() + index);
}

void kxCmd::RemoveShortcut(const kxShortcut& shortcut)
{
    m_shortcuts.erase(std::remove(m_shortcuts.begin(), m_shortcuts.end(), shortcut),
                      m_shortcuts.end());
}

bool kxCmd::IsBoundTo(const kxShortcut& shortcut) const
{
    return std::find(m_shortcuts.begin(), m_shortcuts.end(), shortcut) != m_shortcuts.end();
}

wxString kxCmd::ToValue() const
{
    wxString value = m_name + "|" + m_description + "|";
    for (const kxShortcut& s : m_shortcuts)
        value += s.ToText() + "|";
    return value;
}

bool kxCmd::ParseValue(const wxString& value, wxString& name, wxString& description,
                       std::vector<kxShortcut>& shortcuts)
{
    shortcuts.clear();
    // The '\0' turns off wxSplit's escape character, a backslash by default, which would otherwise
    // join two parts wherever a backslash stands just before a bar.
    wxArrayString parts = wxSplit(value, '|', '\0');
    if (parts.size() < 2)
        return false;
    name = parts[0];
    description = parts[1];
    // Parts 0 and 1 are the name and description. Unreadable or repeated shortcuts don't count
    // towards the maximum.
    for (size_t i = 2; i < parts.size() && shortcuts.size() < kMaxShortcuts; ++i) {
        kxShortcut s;
        if (kxShortcut::FromText(parts[i], s) &&
            std::find(shortcuts.begin(), shortcuts.end(), s) == shortcuts.end())
            shortcuts.push_back(s);
    }
    return true;
}

std::unique_ptr<kxCmd> kxCmd::Create(int type, int id, const wxString& name,
                                     const wxString& description)
{
    if (type != kxMenuCmd::kType)
        return nullptr;
    wxMenuBar* bar = kxMenuCmd::GetRegisteredMenuBar();
    if (!bar || !bar->FindItem(id))
        return nullptr;
    return std::make_unique<kxMenuCmd>(bar, id, name, description);
}

// ---- menu commands ------------------------------------------------------------

namespace {

wxWeakRef<wxMenuBar>& RegisteredBar()
{
    // The weak reference becomes null when the bar is destroyed, so Create then returns null.
    static wxWeakRef<wxMenuBar> bar;
    return bar;
}

}  // namespace

void kxMenuCmd::Register(wxMenuBar* menuBar)
{
    RegisteredBar() = menuBar;
}

wxMenuBar* kxMenuCmd::GetRegisteredMenuBar()
{
    return RegisteredBar().get();
}

kxMenuCmd::kxMenuCmd(wxMenuBar* menuBar, int id, const wxString& name,
                     const wxString& description)
    : kxCmd(id, name, description), m_menuBar(menuBar)
{
}

std::unique_ptr<kxCmd> kxMenuCmd::Clone() const
{
    auto copy = std::make_unique<kxMenuCmd>(m_menuBar.get(), m_id, m_name, m_description);
    copy->m_shortcuts = m_shortcuts;
    return copy;
}

wxMenuItem* kxMenuCmd::GetMenuItem() const
{
    return m_menuBar ? m_menuBar->FindItem(m_id) : nullptr;
}

void kxMenuCmd::Update()
{
    wxMenuItem* item = GetMenuItem();
    if (!item)
        return;
    // Only the text before the tab is kept: with F5 as first shortcut, "Run\tF9" becomes
    // "Run\tF5".
    wxString label = item->GetItemLabel().BeforeFirst('\t');
    if (!m_shortcuts.empty())
        label += "\t" + m_shortcuts.front().ToMenuText();
    if (label != item->GetItemLabel())
        item->SetItemLabel(label);
}

bool kxMenuCmd::IsEnabled(wxEvtHandler* target) const
{
    wxMenuItem* item = GetMenuItem();
    if (!item)
        return false;
    // Menu items learn their state only when their menu opens; ask the
    // handlers for the state now.
    wxUpdateUIEvent update(m_id);
    // The handler's answer counts only if it called Enable on the event; otherwise the item's
    // stored state decides.
    if (target && target->ProcessEvent(update) && update.GetSetEnabled())
        return update.GetEnabled();
    return item->IsEnabled();
}

void kxMenuCmd::Exec(wxEvtHandler* target)
{
    if (!target)
        return;
    // The command is sent even when the item is not found, and IsEnabled is not asked here.
    wxCommandEvent command(wxEVT_MENU, m_id);
    if (wxMenuItem* item = GetMenuItem()) {
        if (item->IsCheckable()) {
            // A check item's handler reads the state the click would give.
            command.SetInt(item->IsChecked() ? 0 : 1);
        }
    }
    target->ProcessEvent(command);
}
