#pragma once
// The crash-recovery file recover.ini and its backup files, in the per-user
// configuration folder. Both may hold passwords typed into a worksheet, so
// every file is made readable by its owner only.
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

struct RecoverEntry {
    wxString originaName;  // the document's file path or name
    wxString backupTime;
    wxString backupFilename;
    wxString type;  // "SQL", or an object type's text
};

// What one document puts into an entry.
struct RecoverDocument {
    wxString originaName;
    wxString type;
    std::string bytes;  // the backup file's contents
};

namespace recovery {

// "<folder>/recover.ini".
wxString IniPath(const wxString& folder);
// The entries recorded in the folder, in entry order; none when the file is
// missing.
std::vector<RecoverEntry> ReadEntries(const wxString& folder);
int RecoverCount(const wxString& folder);
// Appends one entry and writes its backup file "~rc<N>.tmp"; N, or 0 when
// the backup file could not be written (no entry is added then).
int AddEntry(const wxString& folder, const RecoverDocument& document);
// Deletes the recorded backup files and the recovery file.
void ClearEntries(const wxString& folder);
// Writes bytes to a new or replaced file readable by its owner only.
bool WritePrivateFile(const wxString& path, const std::string& bytes);

// ---- the crash path ----
//
// Documents with unsaved text register a source. Shortly after a document
// changes (MarkStale), the GUI thread renders what a crash would have to
// write: every backup file and the new recover.ini, as bytes. A fatal
// signal then only writes those bytes with open/write/rename, which is safe
// inside a signal handler.

// Fills the document and returns true when the source has unsaved text.
using Source = std::function<bool(RecoverDocument& document)>;
int AddSource(Source source);
void RemoveSource(int id);
// Asks for a new rendering soon (the GUI thread renders it on a timer).
void MarkStale();
// Renders now, for the configuration folder of option "ConfigPath".
void RenderSnapshot();
// Renders for a given folder.
void RenderSnapshot(const wxString& folder);
// The program ends normally: what the user chose not to save stays unsaved,
// and a signal now writes nothing (until the documents left change again).
void StopRecording();
// Writes the rendered files; async-signal-safe, does its work once.
void WriteSnapshot();
// Handlers for the fatal signals and SIGTERM that write the snapshot, tell
// the user of a fatal signal (fatal_notice.h; this sets its lines, without
// a box), then let the signal take its default course.
void InstallSignalHandlers();

}  // namespace recovery
