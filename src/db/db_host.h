#pragma once
// What the data layer needs of the program around it: a parent for its
// dialogs, the Output pane, the option store, a few preferences and the help
// viewer. The application installs its own host; without one the defaults
// below apply, so window-free tools and tests need nothing else.
#include <wx/string.h>

class wxWindow;

class kxDbHost {
public:
    virtual ~kxDbHost() = default;

    // The window the layer's own dialogs belong to; null for none.
    virtual wxWindow* DialogParent() { return nullptr; }
    // Adds the text's lines to the Output pane's log of that name (kind: 0
    // error, 1 information, 2 server output).
    virtual void AppendMessage(int kind, const wxString& text, const wxString& logName);
    // A setting of the option store; empty when it is not set.
    virtual wxString Option(const wxString& key);
    // The preferences the layer reads.
    virtual int ServerOutputBufferSize() { return 1000000; }
    virtual int FetchSize() { return 500; }
    virtual wxString TextEditor() { return wxString(); }
    virtual wxString TnsPingPath() { return wxString(); }
    // Shows a page of the help book (the topic when no book has the page)
    // for the window `asker`.
    virtual void ShowHelp(const wxString& topic, const wxString& page, wxWindow* asker);
};

// The installed host, or the defaults.
kxDbHost& DbHost();
// Installs a host (not owned); null restores the defaults.
void SetDbHost(kxDbHost* host);
