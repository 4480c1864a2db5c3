#pragma once
// The column lists that the dot lookup of every editor shows, fetched by the
// editors' producer threads. An entry belongs to the session that fetched it,
// so two databases (or two users) with a table of the same name never mix;
// the entries of a session go when the session ends.
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <map>
#include <utility>

class kxConnection;

class kxColumnCache {
public:
    static kxColumnCache& Instance();

    // The key of a table: "OWNER.TABLE"; a name typed without owner has the
    // key "." followed by the name and holds what that name stood for.
    static wxString Key(const wxString& owner, const wxString& table);

    // The column names, lower case and separated by one blank.
    bool Find(const kxConnection* session, const wxString& key, wxString* columns = nullptr) const;
    void Store(const kxConnection* session, const wxString& key, const wxString& columns);
    void Forget(const kxConnection* session);

    // Waits until the entry is there, `stop` is set (then call Wake) or
    // `timeoutMs` has passed. True when the entry is there.
    bool WaitFor(const kxConnection* session, const wxString& key, const std::atomic<bool>& stop,
                 long timeoutMs);
    // Wakes every waiter so it can look at its stop flag.
    void Wake();

private:
    kxColumnCache();

    mutable wxMutex m_lock;
    wxCondition m_changed;
    std::map<std::pair<const kxConnection*, wxString>, wxString> m_entries;
};
