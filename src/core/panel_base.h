#pragma once
#include <wx/panel.h>

#include <list>

#include "core/object_info.h"

class TextCtrl;
class kxQuery;

// Base of the session notebook's tool tabs (worksheet, explain plan, run
// window, profiler, jobs, the search tabs, debugger, invalid objects): the
// frame finds a tab's editor and object through it, and a background search
// leaves the queries it opened here for the tab to take over.
class kxPanelBase : public wxPanel {
public:
    // Two-step creation: the subclass creates the window later.
    kxPanelBase() = default;
    kxPanelBase(wxWindow* parent, wxWindowID id, const COMMOM::kxObjectInfo& object);
    // The queries are not ours: the tab that read them deletes them.
    ~kxPanelBase() override = default;

    // The tab's editor control, or null; the frame's editor commands act on it.
    virtual TextCtrl* GetEditor() { return nullptr; }
    // Refreshes the tab's caret fields; the frame asks the selected tab for
    // it after an editor's caret moved.
    virtual void UpdatePos() {}
    // Builds the tab's controls; each tool tab calls it while being created.
    virtual void init() = 0;

    COMMOM::kxObjectInfo GetObjectInfo() const { return m_object; }

    // The server's object number of the tab's object, looked up on the
    // current session; -1, with a logged line, when it is not found. It is
    // defined beside the look-up in db/object_id.cpp, the floor that reaches
    // the database.
    int GetObjectId();

    // Filled by the search thread and read by the GUI thread only after the
    // search's end event, so the two never touch it at the same time.
    std::list<kxQuery*> m_queries;

protected:
    COMMOM::kxObjectInfo m_object;

private:
    wxDECLARE_ABSTRACT_CLASS(kxPanelBase);
};
