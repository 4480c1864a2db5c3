#pragma once

#include <functional>
#include <map>

#include "core/object_info.h"
#include "core/session_notebook.h"

class kxConnection;
class kxPanelBase;

// Tells whether a page is of the named panel class (or derived from it).
using ClassTest = std::function<bool(const char* className)>;

// Caption prefix (object pages) or caption text (tool pages) and the name of
// the page icon; both empty when the table has no row for the page.
struct PageDecor {
    wxString caption;
    wxString icon;
};

PageDecor ObjectPageDecor(const ClassTest& isA, COMMOM::ObjectType type);
PageDecor ToolPageDecor(const ClassTest& isA);
// The help topic of an object page or a tool page; empty when it has none.
wxString ObjectHelpTopic(const ClassTest& isA, COMMOM::ObjectType type);
wxString ToolHelpTopic(const ClassTest& isA);
// "vantrel_<topic>.htm", or empty for no topic.
wxString HelpPageOf(const wxString& topic);

// A ClassTest over a window's run-time class information; classes that are
// not linked into the program never match.
ClassTest ClassTestOf(const wxObject* object);

// The notebook of one database session: its worksheets, tool tabs and object
// editors, their captions, icons and help pages.
class TabCtrl : public kxSessionNotebook {
public:
    TabCtrl(kxConnection* connection, wxWindow* parent, int id, long style);

    kxConnection* GetConnection() const override { return m_connection; }

    // Adds a SQL worksheet: a new one for an empty file, the file otherwise;
    // with backupOf, the file holds recovered text of that file.
    void AddNewEditor(const wxString& file = wxString(), const wxString& backupOf = wxString()) override;
    void AddNewEditor(kxPanelBase* panel) override;
    // The body of adding an object editor: the caption prefix and icon come
    // from the panel's class and its object's type.
    void AddObjectPage(wxWindow* panel, const COMMOM::kxObjectInfo& info) override;

    bool SetTabModified() override;
    // Gives every page the trailing "*" exactly when unsaved(page) holds;
    // true when a caption changed.
    bool ShowUnsavedMarks(const std::function<bool(wxWindow*)>& unsaved);
    void SetCurrentPageUntitled() override;
    wxString GetCurrentPageText() const override;
    wxString GetHtmlHelp() const;

    // Shared by every session notebook: numbers the untitled worksheets.
    static int& UntitledCounter();

    bool DeletePage(size_t page) override;
    bool RemovePage(size_t page) override;
    bool SetPageText(size_t page, const wxString& text) override;

protected:
    int DoModifySelection(size_t page, bool events) override;

private:
    // Scrolls the strip as little as it can so that the selected tab is
    // whole.
    void ShowSelectedTab();
    void OnSize(wxSizeEvent& event);

    // Adds and selects a page with the window's painting held (see the
    // definition).
    void PlacePage(wxWindow* page, const wxString& caption, const wxBitmapBundle& icon);
    void GiveKeyboardTo(wxWindow* page);

    kxConnection* m_connection;
    // The object type of each object page, for its help topic.
    std::map<wxWindow*, COMMOM::ObjectType> m_objectTypes;
};
