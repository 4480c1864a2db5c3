#pragma once
// What the catalog loaders need of the program around them: the current
// session (whose log tab receives their error lines and which the static
// listings query) and the Output pane. The application installs its host;
// without one the loaders report in the log of the session they run on,
// through the data layer's host, and the listings use the session set with
// Loader::SetListingSession.
#include <wx/string.h>

class kxConnection;

namespace OraMetaDict {

class LoaderHost {
public:
    virtual ~LoaderHost() = default;
    // The session the user works in now; null when there is none.
    virtual kxConnection* CurrentSession() { return nullptr; }
    // Adds an error line to the Output pane's log of that name.
    virtual void AppendError(const wxString& text, const wxString& logName);
};

// The host of the calling thread when one is set for it, else the
// installed host, or the defaults.
LoaderHost& GetLoaderHost();
// Installs a host (not owned); null restores the defaults.
void SetLoaderHost(LoaderHost* host);

// Gives the loaders run on this thread a host of their own while it lives,
// so a load on a worker thread neither asks the window for the current
// session nor writes to the Output pane from outside the GUI thread.
class ThreadLoaderHost {
public:
    explicit ThreadLoaderHost(LoaderHost& host);
    ~ThreadLoaderHost();
    ThreadLoaderHost(const ThreadLoaderHost&) = delete;
    ThreadLoaderHost& operator=(const ThreadLoaderHost&) = delete;

private:
    LoaderHost* m_previous;
};

}  // namespace OraMetaDict
