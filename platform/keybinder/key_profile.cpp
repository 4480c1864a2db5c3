/*
 * Finds the command a key press belongs to and runs it, and keeps named sets of such commands in a
 * wxConfig store. A key reaches OnCharHook of an attached window, and HandleKey turns it into a
 * shortcut and runs the first bound command that is enabled. Windows hold a pointer to the binder
 * in their event handlers, so attachments belong to one object and do not follow a copy. A profile
 * list is saved as one group per profile with one entry per command, and loading rebuilds the
 * commands from the entry names and values.
 */
#include "keybinder/key_profile.h"

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>
#include <map>

namespace {

const char* const kGroupPrefix = "keyprof";

// Walks one menu depth first. The bar is passed down unchanged, since each command is created with
// the bar and an item id, not with the menu that holds the item.
void ImportMenu(kxKeyBinder& binder, wxMenuBar* bar, wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            ImportMenu(binder, bar, sub);
            continue;
        }
        // The first item with an id wins, so importing the same bar again or meeting an id in two
        // menus adds no second command.
        if (binder.GetCmdById(item->GetId()))
            continue;
        auto command = std::make_unique<kxMenuCmd>(bar, item->GetId(), item->GetItemLabelText(),
                                                   item->GetHelp());
        kxShortcut shortcut;
        // The label still holds its accelerator here: "&Open\tCtrl+O" yields "Ctrl+O". An item
        // whose text does not parse still becomes a command, just without a shortcut.
        if (kxShortcut::FromMenuText(item->GetItemLabel().AfterFirst('\t'), shortcut))
            command->AddShortcut(shortcut);
        binder.AddCmd(std::move(command));
    }
}

// "bind<id>-type<type>" -> id and type.
bool ParseBindKey(const wxString& key, long& id, long& type)
{
    wxString rest;
    if (!key.StartsWith("bind", &rest))
        return false;
    // For "bind101-type2" the rest is "101-type2", which splits into "101" and "2". Entries such
    // as "name" and "desc" fail the prefix test, which is how Load tells bindings from the other
    // entries.
    const wxString idText = rest.BeforeFirst('-');
    wxString typeText;
    if (!rest.AfterFirst('-').StartsWith("type", &typeText))
        return false;
    return idText.ToLong(&id) && typeText.ToLong(&type);
}

// The groups "keyprof<n>" directly below `root`, by n.
std::map<long, wxString> ProfileGroups(wxConfigBase& config, const wxString& root)
{
    // Keyed by number so that keyprof10 comes after keyprof2, where sorting by name would put it
    // before.
    std::map<long, wxString> groups;
    // Enumeration works on the config's current path, which is shared with every other user of the
    // object, so it is put back before returning.
    const wxString old = config.GetPath();
    config.SetPath(root.empty() ? "/" : root);
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); more;
         more = config.GetNextGroup(name, cookie)) {
        wxString number;
        long n = 0;
        if (name.StartsWith(kGroupPrefix, &number) && number.ToLong(&n) && n >= 0)
            groups[n] = name;
    }
    config.SetPath(old);
    return groups;
}

// An empty root gives "/name", an absolute path, which agrees with ProfileGroups reading "/" in
// that case.
wxString Join(const wxString& root, const wxString& name)
{
    return root + "/" + name;
}

}  // namespace

// ---- binder -------------------------------------------------------------------

kxKeyBinder::kxKeyBinder(const kxKeyBinder& other) : m_enabled(other.m_enabled)
{
    // Only commands and the enabled flag are copied. The new binder receives no keys until Attach
    // is called on it.
    for (const auto& c : other.m_commands)
        m_commands.push_back(c->Clone());
}

kxKeyBinder& kxKeyBinder::operator=(const kxKeyBinder& other)
{
    // Without this test, self-assignment would clear the very commands it is about to clone. The
    // windows attached to the target stay attached, and their keys then run the new commands.
    if (this != &other) {
        m_commands.clear();
        for (const auto& c : other.m_commands)
            m_commands.push_back(c->Clone());
        m_enabled = other.m_enabled;
    }
    return *this;
}

// The bound handlers carry a raw pointer to this binder, which is not a wxEvtHandler that wx could
// disconnect by itself, so they must go before the object does.
kxKeyBinder::~kxKeyBinder()
{
    DetachAll();
}

void kxKeyBinder::ImportMenuBarCmd(wxMenuBar* menuBar)
{
    if (!menuBar)
        return;
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i)
        ImportMenu(*this, menuBar, menuBar->GetMenu(i));
}

// Ids are not checked for duplicates here; a later command with the same id would be hidden from
// GetCmdById, so ImportMenu and Load look the id up first.
void kxKeyBinder::AddCmd(std::unique_ptr<kxCmd> command)
{
    if (command)
        m_commands.push_back(std::move(command));
}

kxCmd* kxKeyBinder::GetCmdById(int id) const
{
    for (const auto& c : m_commands)
        if (c->GetId() == id)
            return c.get();
    return nullptr;
}

std::vector<kxCmd*> kxKeyBinder::GetCmdsBindTo(const kxShortcut& shortcut) const
{
    std::vector<kxCmd*> found;
    for (const auto& c : m_commands)
        if (c->IsBoundTo(shortcut))
            found.push_back(c.get());
    return found;
}

void kxKeyBinder::Attach(wxWindow* window)
{
    // A second Bind on the same window would send a skipped key through the handler twice.
    if (!window || IsAttachedTo(window))
        return;
    window->Bind(wxEVT_CHAR_HOOK, &kxKeyBinder::OnCharHook, this);
    m_attached.emplace_back(window);
}

void kxKeyBinder::Detach(wxWindow* window)
{
    for (auto it = m_attached.begin(); it != m_attached.end(); ++it) {
        if (it->get() == window) {
            window->Unbind(wxEVT_CHAR_HOOK, &kxKeyBinder::OnCharHook, this);
            m_attached.erase(it);
            return;
        }
    }
}

void kxKeyBinder::DetachAll()
{
    // A weak reference turns null when its window is destroyed, so windows that died before the
    // binder are passed over.
    for (auto& w : m_attached)
        if (w)
            w->Unbind(wxEVT_CHAR_HOOK, &kxKeyBinder::OnCharHook, this);
    m_attached.clear();
}

bool kxKeyBinder::IsAttachedTo(wxWindow* window) const
{
    return std::any_of(m_attached.begin(), m_attached.end(),
                       [window](const wxWeakRef<wxWindow>& w) { return w.get() == window; });
}

void kxKeyBinder::Enable(bool on)
{
    // Disabling leaves the bindings and menu labels in place; HandleKey tests the flag and lets
    // the keys through.
    m_enabled = on;
    if (on)
        UpdateAllCmd();
}

void kxKeyBinder::UpdateAllCmd()
{
    for (const auto& c : m_commands)
        c->Update();
}

bool kxKeyBinder::HandleKey(const wxKeyEvent& event, wxWindow* window)
{
    if (!m_enabled || !window)
        return false;
    const kxShortcut shortcut = kxShortcut::FromKeyEvent(event);
    if (!shortcut.IsOk())
        return false;
    // The top of the window's handler chain, so that handlers pushed onto the window take part
    // too.
    wxEvtHandler* target = window->GetEventHandler();
    // A key bound twice runs the first command that may run now, so a
    // disabled one never swallows it.
    for (kxCmd* c : GetCmdsBindTo(shortcut)) {
        if (c->IsEnabled(target)) {
            c->Exec(target);
            return true;
        }
    }
    return false;
}

void kxKeyBinder::OnCharHook(wxKeyEvent& event)
{
    // The hook reaches the attached window from the focused one: run on
    // the attached window that holds it.
    wxWindow* window = nullptr;
    for (wxWindow* w = wxDynamicCast(event.GetEventObject(), wxWindow); w && !window;
         w = w->GetParent())
        if (IsAttachedTo(w))
            window = w;
    // May still be null if that window is gone, which HandleKey answers with false.
    if (!window && !m_attached.empty())
        window = m_attached.front().get();
    // An unskipped char hook event ends the key's processing, so a key that ran nothing must be
    // skipped to reach the focused control.
    if (!HandleKey(event, window))
        event.Skip();
}

// ---- profile ------------------------------------------------------------------

kxKeyProfile::kxKeyProfile(const wxString& name, const wxString& description)
    : m_name(name), m_description(description)
{
}

bool kxKeyProfile::Save(wxConfigBase& config, const wxString& group) const
{
    // Entries of commands the profile no longer has would otherwise survive and come back on Load.
    config.DeleteGroup(group);
    bool ok = config.Write(Join(group, "desc"), m_description);
    // The write stands before "&& ok" so that one failure does not stop the later writes; the same
    // order is used below.
    ok = config.Write(Join(group, "name"), m_name) && ok;
    for (size_t i = 0; i < GetCmdCount(); ++i) {
        const kxCmd* c = GetCmd(i);
        const wxString key = wxString::Format("bind%d-type%d", c->GetId(), c->GetType());
        ok = config.Write(Join(group, key), c->ToValue()) && ok;
    }
    return ok;
}

bool kxKeyProfile::Load(wxConfigBase& config, const wxString& group)
{
    // A group without a name is no profile. Returning here leaves the present commands untouched.
    if (!config.Read(Join(group, "name"), &m_name))
        return false;
    config.Read(Join(group, "desc"), &m_description);
    RemoveAllCmd();

    const wxString old = config.GetPath();
    config.SetPath(group);
    // The names are gathered first and the path restored before any value is read, because a
    // relative group would otherwise be looked up below itself.
    std::vector<wxString> keys;
    wxString key;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(key, cookie); more;
         more = config.GetNextEntry(key, cookie))
        keys.push_back(key);
    config.SetPath(old);

    for (const wxString& k : keys) {
        long id = 0, type = 0;
        // If an id occurs with two types, the first entry that produced a command is kept. Entries
        // that cannot be read are skipped without failing the load.
        if (!ParseBindKey(k, id, type) || GetCmdById(static_cast<int>(id)))
            continue;
        wxString value, name, description;
        std::vector<kxShortcut> shortcuts;
        if (!config.Read(Join(group, k), &value) ||
            !kxCmd::ParseValue(value, name, description, shortcuts))
            continue;
        std::unique_ptr<kxCmd> command =
            kxCmd::Create(static_cast<int>(type), static_cast<int>(id), name, description);
        if (!command)
            continue;
        for (const kxShortcut& s : shortcuts)
            command->AddShortcut(s);
        // Comes after the shortcuts are added, because the menu label is written from them.
        command->Update();
        AddCmd(std::move(command));
    }
    return true;
}

// ---- profile list -------------------------------------------------------------

void kxKeyProfileArray::DeepCopy(const kxKeyProfileArray& other)
{
    if (this == &other)
        return;
    m_profiles.clear();
    for (const auto& p : other.m_profiles)
        m_profiles.push_back(std::make_unique<kxKeyProfile>(*p));
    m_selected = other.m_selected;
}

void kxKeyProfileArray::Add(std::unique_ptr<kxKeyProfile> profile)
{
    if (profile)
        m_profiles.push_back(std::move(profile));
}

void kxKeyProfileArray::Remove(size_t index)
{
    if (index >= m_profiles.size())
        return;
    m_profiles.erase(m_profiles.begin() + index);
    // With three profiles and the last selected, removing it leaves two and moves the selection
    // from 2 to 1. An empty list goes back to 0.
    if (m_selected >= static_cast<int>(m_profiles.size()))
        m_selected = m_profiles.empty() ? 0 : static_cast<int>(m_profiles.size()) - 1;
}

void kxKeyProfileArray::Cleanup()
{
    m_profiles.clear();
    m_selected = 0;
}

kxKeyProfile* kxKeyProfileArray::GetSelProfile() const
{
    // SetSelProfile stores any number unchecked, so the range is tested here, and an empty list
    // gives null.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_profiles.size()))
        return nullptr;
    return m_profiles[m_selected].get();
}

void kxKeyProfileArray::DetachAll()
{
    for (const auto& p : m_profiles)
        p->DetachAll();
}

size_t kxKeyProfileArray::GetCmdCount() const
{
    size_t n = 0;
    for (const auto& p : m_profiles)
        n += p->GetCmdCount();
    return n;
}

bool kxKeyProfileArray::Save(wxConfigBase& config, const wxString& root, bool cleanup) const
{
    if (cleanup) {
        // With two profiles, keyprof2 and above are deleted; lower groups are emptied by each
        // profile's own Save. The map is complete before the first deletion, so the enumeration is
        // not disturbed.
        for (const auto& g : ProfileGroups(config, root))
            if (g.first >= static_cast<long>(m_profiles.size()))
                config.DeleteGroup(Join(root, g.second));
    }
    bool ok = config.Write(Join(root, "nSelProfile"), static_cast<long>(m_selected));
    for (size_t i = 0; i < m_profiles.size(); ++i)
        ok = m_profiles[i]->Save(config, Join(root, wxString::Format("%s%u", kGroupPrefix,
                                                                     static_cast<unsigned>(i)))) &&
             ok;
    return config.Flush() && ok;
}

bool kxKeyProfileArray::Load(wxConfigBase& config, const wxString& root)
{
    Cleanup();
    long selected = 0;
    config.Read(Join(root, "nSelProfile"), &selected, 0L);
    for (const auto& g : ProfileGroups(config, root)) {
        auto profile = std::make_unique<kxKeyProfile>();
        // All or nothing: one group that fails empties the list. A store with no groups at all
        // loads successfully as an empty list.
        if (!profile->Load(config, Join(root, g.second))) {
            Cleanup();
            return false;
        }
        m_profiles.push_back(std::move(profile));
    }
    // The stored index may point past the profiles found, and then the first one is selected.
    m_selected = (selected >= 0 && selected < static_cast<long>(m_profiles.size()))
                     ? static_cast<int>(selected)
                     : 0;
    return true;
}
