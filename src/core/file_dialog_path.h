#pragma once
#include <wx/filedlg.h>
#include <wx/filename.h>

// The path chosen in a file dialog. The toolkit answers GetPath only from
// what its chooser shows; a path set on a dialog that never appeared
// (scripted use) is read back in parts.
inline wxString ChosenPath(const wxFileDialog& dialog)
{
    const wxString path = dialog.GetPath();
    if (!path.empty() || dialog.GetFilename().empty())
        return path;
    return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}
