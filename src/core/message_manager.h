#pragma once
#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/notebook.h>
#include <wx/panel.h>

class wxTreeCtrl;
class wxTreeEvent;

namespace Message {
// Stored as an int in events; 0 error, 1 information, 2 server output.
enum MessageType { Error = 0, Information = 1, ServerOutput = 2 };
}  // namespace Message

// The non-empty lines of a message text, split at line feeds.
wxArrayString SplitMessageLines(const wxString& text);

// One tab of the Output pane.
class MessageLog : public wxPanel {
public:
    explicit MessageLog(wxNotebook* notebook);

    // Adds the tab as an unselected page of the pane with that text.
    virtual void CreateLog(const wxString& name);
    virtual void AddLog(Message::MessageType kind, const wxString& text, bool) = 0;
    virtual void RemoveTab(const wxString& name) = 0;

    int GetPageIndex() const { return m_pageIndex; }

protected:
    wxNotebook* m_notebook;
    int m_pageIndex = -1;
};

// A log tab: the message lines as items of a tree with a hidden root.
class SimpleListLog : public MessageLog {
public:
    SimpleListLog(wxNotebook* notebook, const wxString& name);

    void Init(const wxString& name);
    void AddLog(Message::MessageType kind, const wxString& text, bool) override;
    void RemoveTab(const wxString& name) override;
    void Clear();

    wxTreeCtrl* GetTree() const { return m_tree; }
    // The texts of the lines, top to bottom.
    wxArrayString GetLines() const;

    void OnClear(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnContextMenu(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);

private:
    wxTreeCtrl* m_tree = nullptr;
};

WX_DECLARE_STRING_HASH_MAP(MessageLog*, LogsMap);

// The Output pane: one log tab per name, "General" for messages of no
// session and the display name of each session for its own.
class MessageManager : public wxNotebook {
public:
    explicit MessageManager(wxWindow* parent);

    // Appends the text's non-empty lines to the named log tab, creating the
    // tab on first use, and shows the pane when the preferences ask for it.
    void AppendMsg(Message::MessageType kind, const wxString& text, const wxString& logName);
    void RemoveLog(const wxString& logName);
    int DoAddLog(wxString name, MessageLog* log);

    // The tab of that name, or null.
    MessageLog* FindLog(const wxString& logName) const;

private:
    // Holds the window's painting until GTK's next layout has given a new
    // tab its place (see the definition).
    void HoldPaintingUntilLaidOut();

    LogsMap m_logs{100};
    bool m_paintingHeld = false;
};

// The Output pane of the main frame; null while no frame exists.
extern MessageManager* msgManager;

// The log name of messages that belong to no session.
wxString GeneralLogName();
