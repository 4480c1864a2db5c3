/*
 * Keeps recover.ini and its numbered backup files by two routes. AddEntry writes a backup and then
 * its entry straight to disk. The crash route is split: the GUI thread renders the registered
 * sources into a Snapshot of finished bytes, and a fatal signal only loads the g_snapshot pointer
 * and writes those bytes out. Both routes number entries from 1 and store the highest number as
 * the count, which ReadEntries uses as its upper bound.
 */
#include "core/recover_file.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/timer.h>
#include <wx/wfstream.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>

#include "core/date_text.h"
#include "core/fatal_notice.h"
#include "core/options.h"
#include "core/transfer_all.h"

namespace recovery {

namespace {

const char* const kCountKey = "/Settings/RecoverCount";

wxString GroupOf(int n)
{
    return wxString::Format("/Recover%d", n);
}

wxString BackupPath(const wxString& folder, int n)
{
    return folder + "/" + wxString::Format("~rc%d.tmp", n);
}

wxString BackupTimeNow()
{
    const wxDateTime now = wxDateTime::Now();
    return PasteDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
                         now.GetMinute(), now.GetSecond());
}

// The count becomes n, so entries must be written in ascending order: writing entry 4 after entry
// 5 would hide 5 from ReadEntries.
void WriteEntryKeys(wxFileConfig& config, int n, const RecoverDocument& document,
                    const wxString& backup, const wxString& time)
{
    config.Write(kCountKey, static_cast<long>(n));
    config.SetPath(GroupOf(n));
    config.Write("OriginaName", document.originaName);
    config.Write("BackupTime", time);
    config.Write("BackupFilename", backup);
    config.Write("Type", document.type);
    config.SetPath("/");
}

std::unique_ptr<wxFileConfig> OpenIni(const wxString& folder)
{
    auto config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, IniPath(folder),
                                                 wxEmptyString, wxCONFIG_USE_LOCAL_FILE,
                                                 wxConvAuto());
    config->SetUmask(0077);
    return config;
}

// Everything a crash writes, rendered beforehand.
struct Snapshot {
    std::vector<std::string> paths;
    std::vector<std::string> contents;
    std::string iniPath;
    std::string iniTemp;
    std::string iniBytes;
};

// Borrowed pointer for the signal handler, which takes no lock; g_snapshots owns the object.
std::atomic<Snapshot*> g_snapshot{nullptr};
std::atomic<bool> g_written{false};
// Replaced snapshots live on a little: a signal taken on another thread may
// still be reading the one just replaced.
std::deque<std::unique_ptr<Snapshot>> g_snapshots;

std::map<int, Source>& Sources()
{
    static std::map<int, Source> sources;
    return sources;
}

class StaleTimer : public wxTimer {
public:
    void Notify() override { RenderSnapshot(); }
};

bool WriteAll(const char* path, const std::string& bytes)
{
    // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link, so the bytes
    // never land in the link's target.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // An older file of that name may have been readable by others.
    fchmod(fd, 0600);
    bool ok = TransferAll(::write, fd, bytes.data(), bytes.size());
    // Close can be the first call to report a failed write, so its result counts too.
    if (close(fd) != 0)
        ok = false;
    return ok;
}

extern "C" void OnFatalSignal(int signal)
{
    WriteSnapshot();
    // A hang-up or a request to end is no fault: no box holds up the end
    // of a desktop session.
    if (signal != SIGTERM)
        fatal_notice::Tell(signal != SIGHUP);
    // The handler was reset on entry: the signal now takes its default course.
    raise(signal);
}

}  // namespace

wxString IniPath(const wxString& folder)
{
    return folder + "/" + "recover.ini";
}

int RecoverCount(const wxString& folder)
{
    if (!wxFileName::FileExists(IniPath(folder)))
        return 0;
    long count = 0;
    OpenIni(folder)->Read(kCountKey, &count, 0L);
    return static_cast<int>(count);
}

std::vector<RecoverEntry> ReadEntries(const wxString& folder)
{
    std::vector<RecoverEntry> entries;
    if (!wxFileName::FileExists(IniPath(folder)))
        return entries;
    std::unique_ptr<wxFileConfig> config = OpenIni(folder);
    long count = 0;
    config->Read(kCountKey, &count, 0L);
    // A missing key reads as empty text. A group that is absent still yields an entry, so entry n
    // stays at index n - 1.
    for (long n = 1; n <= count; ++n) {
        config->SetPath(GroupOf(static_cast<int>(n)));
        RecoverEntry entry;
        entry.originaName = config->Read("OriginaName", wxString());
        entry.backupTime = config->Read("BackupTime", wxString());
        entry.backupFilename = config->Read("BackupFilename", wxString());
        entry.type = config->Read("Type", wxString());
        entries.push_back(entry);
        config->SetPath("/");
    }
    return entries;
}

bool WritePrivateFile(const wxString& path, const std::string& bytes)
{
    return WriteAll(path.fn_str(), bytes);
}

// Numbers go on from the stored count: with a count of 2 the new backup is "~rc3.tmp" and its
// group "/Recover3". A failed flush of recover.ini also returns 0.
int AddEntry(const wxString& folder, const RecoverDocument& document)
{
    std::unique_ptr<wxFileConfig> config = OpenIni(folder);
    long count = 0;
    config->Read(kCountKey, &count, 0L);
    const int n = static_cast<int>(count) + 1;
    const wxString backup = BackupPath(folder, n);
    // No entry points at a backup that is not there.
    if (!WritePrivateFile(backup, document.bytes))
        return 0;
    WriteEntryKeys(*config, n, document, backup, BackupTimeNow());
    const bool flushed = config->Flush();
    // A recover.ini that already existed may carry wider permissions, which the umask does not
    // narrow.
    chmod(IniPath(folder).fn_str(), 0600);
    return flushed ? n : 0;
}

// The backup names are known only from recover.ini, so that file goes last. The snapshot still
// holds the old entries in its rendered bytes; without a new rendering a crash would write them
// back.
void ClearEntries(const wxString& folder)
{
    for (const RecoverEntry& entry : ReadEntries(folder))
        if (!entry.backupFilename.empty())
            wxRemoveFile(entry.backupFilename);
    if (wxFileName::FileExists(IniPath(folder)))
        wxRemoveFile(IniPath(folder));
    MarkStale();
}

int AddSource(Source source)
{
    // Ids start at 1 and are not reused, so an outdated id cannot remove a later source.
    static int next = 0;
    Sources()[++next] = std::move(source);
    return next;
}

// Must be called before whatever the source captures goes away, because each rendering calls the
// source.
void RemoveSource(int id)
{
    Sources().erase(id);
    MarkStale();
}

// A running timer is not restarted, so steady typing cannot put the rendering off: marks at 0, 300
// and 600 ms lead to one rendering at about 700 ms.
void MarkStale()
{
    if (!wxTheApp)
        return;
    static StaleTimer* timer = new StaleTimer;
    if (!timer->IsRunning())
        timer->StartOnce(700);
}

void RenderSnapshot()
{
    const wxString folder = Options::GetOption("ConfigPath");
    if (!folder.empty())
        RenderSnapshot(folder);
}

// Only the pointer is cleared. The snapshot itself stays in g_snapshots, so a handler already
// reading it is not disturbed.
void StopRecording()
{
    g_snapshot.store(nullptr);
}

// Collects the unsaved documents and builds the files as they would look after a crash, without
// touching the disk. With no unsaved document the stored pointer becomes null and a crash writes
// nothing.
void RenderSnapshot(const wxString& folder)
{
    std::vector<RecoverDocument> documents;
    for (auto& source : Sources()) {
        RecoverDocument document;
        if (source.second(document))
            documents.push_back(std::move(document));
    }

    std::unique_ptr<Snapshot> snapshot;
    if (!documents.empty()) {
        snapshot = std::make_unique<Snapshot>();
        wxString existing;
        if (wxFileName::FileExists(IniPath(folder))) {
            wxFFileInputStream in(IniPath(folder));
            wxStringOutputStream text;
            if (in.IsOk())
                in.Read(text);
            existing = text.GetString();
        }
        const wxScopedCharBuffer existingBytes = existing.utf8_str();
        // The configuration is parsed from memory and so is tied to no file: the added entries
        // reach only the text saved below, not recover.ini.
        wxMemoryInputStream in(existingBytes.data(), existingBytes.length());
        wxFileConfig config(in, wxConvUTF8);
        long count = 0;
        config.Read(kCountKey, &count, 0L);
        const wxString time = BackupTimeNow();
        int n = static_cast<int>(count);
        for (RecoverDocument& document : documents) {
            // New entries follow those on disk: with a count of 2, two documents become entries 3
            // and 4 and the count ends at 4.
            ++n;
            const wxString backup = BackupPath(folder, n);
            WriteEntryKeys(config, n, document, backup, time);
            snapshot->paths.emplace_back(backup.fn_str().data());
            snapshot->contents.push_back(std::move(document.bytes));
        }
        wxStringOutputStream out;
        config.Save(out, wxConvUTF8);
        snapshot->iniBytes = std::string(out.GetString().utf8_str().data());
        snapshot->iniPath = std::string(IniPath(folder).fn_str().data());
        // The temporary file lies in the same folder, so the rename can replace recover.ini in one
        // step.
        snapshot->iniTemp = snapshot->iniPath + ".new";
    }
    // The new pointer is published before old snapshots are dropped, so g_snapshot never refers to
    // a freed one. Moving the unique_ptr into the deque leaves the object's address unchanged.
    g_snapshot.store(snapshot.get());
    if (snapshot)
        g_snapshots.push_back(std::move(snapshot));
    while (g_snapshots.size() > 3)
        g_snapshots.pop_front();
}

// The flag is taken first, so a second fatal signal during the writing returns at once instead of
// truncating half-written files. If the temporary file cannot be written, recover.ini keeps its
// old contents.
void WriteSnapshot()
{
    if (g_written.exchange(true))
        return;
    const Snapshot* snapshot = g_snapshot.load();
    if (!snapshot)
        return;
    for (size_t i = 0; i < snapshot->paths.size(); ++i)
        WriteAll(snapshot->paths[i].c_str(), snapshot->contents[i]);
    // The entries appear at once, and only after their backups are there.
    if (WriteAll(snapshot->iniTemp.c_str(), snapshot->iniBytes))
        rename(snapshot->iniTemp.c_str(), snapshot->iniPath.c_str());
}

void InstallSignalHandlers()
{
    // The notice lines are prepared here because reading options and building strings allocate
    // memory, which a signal handler must not do.
    fatal_notice::Set(fatal_notice::Lines(Options::GetOption("Support.Email").ToStdString()));
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // Restores the default action on entry, so the raise in OnFatalSignal ends the process instead
    // of calling the handler again.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

}  // namespace recovery
