#pragma once
// The notebook of one database session as the subsystems reach it: its
// worksheets, tool tabs and object editors. The frame's notebook implements
// it; the worksheet registers how a worksheet page is made.
#include <wx/aui/auibook.h>

#include <functional>

#include "core/object_info.h"

class kxConnection;
class kxPanelBase;

// The file-name part of a caption: without one trailing "*", after the first
// ":", leading white space removed; empty when there is no ":".
wxString CaptionFileName(const wxString& caption);

class kxSessionNotebook : public wxAuiNotebook {
public:
    using wxAuiNotebook::wxAuiNotebook;

    virtual kxConnection* GetConnection() const = 0;

    // Adds a SQL worksheet: a new one for an empty file, the file otherwise;
    // with backupOf, the file holds recovered text of that file.
    virtual void AddNewEditor(const wxString& file = wxString(),
                              const wxString& backupOf = wxString()) = 0;
    virtual void AddNewEditor(kxPanelBase* panel) = 0;
    // Adds an object editor page; its caption prefix and icon come from the
    // panel's class and its object's type.
    virtual void AddObjectPage(wxWindow* panel, const COMMOM::kxObjectInfo& info) = 0;

    // Marks the selected page's caption modified; false when it already was.
    virtual bool SetTabModified() = 0;
    virtual void SetCurrentPageUntitled() = 0;
    // The file-name part of the selected page's caption.
    virtual wxString GetCurrentPageText() const = 0;

    // The worksheet maker, registered by the worksheet's own code: creates the
    // worksheet as a child of the notebook on its session and loads the file
    // when one is given (keeping the text modified when it is recovered text;
    // such a worksheet is left untitled). Without a maker no worksheet opens.
    using WorksheetMaker =
        std::function<wxWindow*(kxSessionNotebook* notebook, const wxString& file, bool recovered)>;
    static void SetWorksheetMaker(WorksheetMaker maker);

protected:
    static const WorksheetMaker& Maker();
};
