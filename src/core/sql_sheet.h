#pragma once
// What the main frame asks of a SQL worksheet page. The worksheet lives in a
// folder above this one and implements it; the frame finds it on a page with
// SqlSheetOf.
#include <wx/string.h>

#include <functional>

class TextCtrl;
class wxWindow;

class SqlSheet {
public:
    // Before the page closes: asks to save a modified text; false when the
    // user cancels or the save failed.
    virtual bool AskSave() = 0;
    // Before a session or the program closes: saves a modified text to its
    // file or asks for one; false when nothing was saved.
    virtual bool SaveClose() = 0;
    // Writes the text to its file (when Exists()); false when the write
    // failed.
    virtual bool Save() = 0;
    // Adds a recovery entry when the text is modified.
    virtual void SaveRecover() = 0;
    // Whether the text has a file on disk to be saved into.
    virtual bool Exists() = 0;
    virtual wxString GetFileName() const = 0;
    // The text now lives in this file (a Save As).
    virtual void SetSavedFile(const wxString& path) = 0;
    virtual TextCtrl* GetSheetEditor() = 0;
    // Prints or previews the selected result, or previews the text.
    virtual void Print(bool preview) = 0;
    // Starts a run from the event loop.
    virtual void Executing() = 0;
    // Switches the editable-results mode of the sheet's result grid.
    virtual void SetEditable(bool editable) = 0;
    // Stops a run in progress and waits until its worker has let go of the
    // session; before the session or the page goes away. The run ends as a
    // stopped run does (its messages shown), so a page that stays, because
    // the close was cancelled, is ready to run again.
    virtual void StopRun() = 0;
    virtual void UpdatePos() = 0;
    // What the sheet's crash-recovery copy makes of its text (statements an
    // editor generated keep their passwords out of it).
    virtual void SetRecoverFilter(std::function<wxString(const wxString&)> filter) = 0;

protected:
    ~SqlSheet() = default;
};

inline SqlSheet* SqlSheetOf(wxWindow* page)
{
    return dynamic_cast<SqlSheet*>(page);
}
