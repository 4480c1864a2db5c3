// The result tab's Export Data tool.
#include <wx/busyinfo.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "core/frame_host.h"
#include "core/preferences.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/export_dialog.h"
#include "worksheet/result_export.h"
#include "worksheet/sql_grid_panel.h"

namespace {

// Without an options manager, the settings keep the defaults that ExportSettings gives itself.
ExportSettings UserSettings()
{
    ExportSettings settings;
    if (OptManager)
        settings.dateTimeFormat = OptManager->GetDateFormat() + " " + OptManager->GetTimeFormat();
    return settings;
}

// The locker holds the clipboard open until the function returns. If it could not be opened, the
// && stops before the data object is created; otherwise SetData hands that object to the
// clipboard, which then owns it.
bool PutOnClipboard(const wxString& text)
{
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->SetData(new wxTextDataObject(text));
}

}  // namespace

void kxSqlGridPanel::SaveGridData(wxCommandEvent&)
{
    kxDataGridTable* table = m_grid->getDataGridTable();
    if (!table)
        return;
    kxExportDlg dialog(HostWindow(), -1, wxS("Export"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxBusyCursor busy;
    // The whole result is written; the user's place in it stays. A refused
    // write-back exports the rows loaded so far.
    FetchRemaining();

    // From here on an empty target means the clipboard, both for choosing the branch and for the
    // closing message.
    const wxString target = dialog.ToClipboard() ? wxString() : dialog.GetFileName();
    ExportOutcome outcome;
    if (target.empty()) {
        wxString text;
        outcome = ExportTableToText(*table, dialog.GetFormat(), UserSettings(), text);
        // A failed copy ends the export here, so no success or partial message follows the error
        // box.
        if (!PutOnClipboard(text)) {
            wxMessageBox(wxGetTranslation("Can't write to the clipboard"), wxGetTranslation("Error"),
                         wxOK | wxICON_ERROR, this);
            return;
        }
    } else {
        outcome = ExportTableToFile(*table, dialog.GetFormat(), target, UserSettings());
        // This test comes before the one for partial output, so the warning below speaks only of a
        // file that was written.
        if (!outcome.written) {
            wxMessageBox(wxGetTranslation("Can't write to output file"), wxGetTranslation("Error"),
                         wxOK | wxICON_ERROR, this);
            return;
        }
    }
    // Partial output is still delivered; the table's fetch error goes into the warning text.
    if (outcome.partial)
        wxMessageBox(ExportPartialText(outcome, target, table->fetchError()), wxGetTranslation("Export"),
                     wxOK | wxICON_WARNING, this);
    else
        wxMessageBox(ExportSuccessText(target), wxS("Succefully"), wxOK | wxICON_INFORMATION, this);
}
