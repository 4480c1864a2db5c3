/*
 * Installs the callback with which a session notebook builds a worksheet: the sheet takes over the
 * notebook's connection and, if a file is named, loads it. A null result means that the file could
 * not be read.
 */
#include "worksheet/registration.h"

#include <wx/msgdlg.h>

#include "core/session_notebook.h"
#include "worksheet/sql_window.h"

void RegisterWorksheet()
{
    kxSessionNotebook::SetWorksheetMaker(
        [](kxSessionNotebook* notebook, const wxString& file, bool recovered) -> wxWindow* {
            auto* sheet = new kxSqlWindow(notebook, 10000, wxDefaultPosition, wxSize(700, 500));
            sheet->SetConnection(notebook->GetConnection());
            if (file.empty())
                return sheet;
            if (!sheet->LoadFile(file, recovered)) {
                // The sheet goes before the message box, which runs an event loop of its own.
                sheet->Destroy();
                wxMessageBox(wxString::Format(wxGetTranslation("Could not read \"%s\"."), file),
                             wxGetTranslation("Open File(s)"), wxOK | wxICON_ERROR, notebook);
                return nullptr;
            }
            if (recovered)
                sheet->ResetState();
            return sheet;
        });
}
