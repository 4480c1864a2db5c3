#pragma once
// Exports the rows a result grid holds to a file or to text for the
// clipboard, and words the outcome for the user. No windows here.
#include <wx/string.h>

#include "worksheet/export_writer.h"

class kxDataGridTable;

struct ExportOutcome {
    bool written = false;  // the whole text reached its target
    long rows = 0;
    // The result was not fetched to its end (a refused write-back, a failed
    // or cancelled fetch): the rows written are those loaded.
    bool partial = false;
};

// The table of an INSERT script: the first word after FROM in the query.
wxString ExportTableName(const wxString& sql);

// Writes the table to `path` in one piece (nothing changes on failure).
ExportOutcome ExportTableToFile(kxDataGridTable& table, ExportFormat format, const wxString& path,
                                const ExportSettings& settings);
// The same as text, for the clipboard.
ExportOutcome ExportTableToText(kxDataGridTable& table, ExportFormat format, const ExportSettings& settings,
                                wxString& text);

// The closing message; `target` is the file name, or empty for the clipboard.
wxString ExportSuccessText(const wxString& target);
wxString ExportPartialText(const ExportOutcome& outcome, const wxString& target, const wxString& why);
