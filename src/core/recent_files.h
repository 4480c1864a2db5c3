#pragma once
#include <wx/string.h>

#include <vector>

class wxMenu;

// Puts the path at the top of the list (exact comparison), dropping it from
// where it was, or the oldest path when the list is full.
void PutPathOnTop(std::vector<wxString>& paths, const wxString& path, size_t maxPaths);

// Rewrites the slot lines "RecentFile.N = ..." of the recent-files settings
// file for the given paths. Only a line whose key is exactly "RecentFile.N"
// is a slot line; comments and other keys stay as they are, as do slots
// beyond the number of paths and slots whose line is missing.
std::vector<wxString> RewriteRecentFileLines(const std::vector<wxString>& lines,
                                             const std::vector<wxString>& paths);

// The most recently opened or saved SQL files, most recent first, mirrored
// as numbered items (ids 5051 + i) of a menu.
class FileHistory {
public:
    FileHistory(int maxFiles, wxMenu* menu);
    ~FileHistory();
    FileHistory(const FileHistory&) = delete;
    FileHistory& operator=(const FileHistory&) = delete;

    // Reads "RecentFile.1" .. "RecentFile.<max>" from the option store.
    void Load();
    void AddFilesToMenu();
    void UseMenu(wxMenu* menu);
    // A window that mirrors the list in a menu of its own calls this before it
    // destroys that menu; the list then mirrors its own menu again.
    void ForgetMenu(wxMenu* menu);
    wxString GetHistoryFile(int index) const;
    size_t GetCount() const { return m_paths.size(); }
    void AddFileToHistoryMenuNone(const wxString& path);
    void AddFileToHistory(const wxString& path);
    void ReLabelMenus();
    // Writes the list into the settings file; a file that cannot be read or
    // written is left alone.
    void Save(const wxString& file);

    wxMenu* GetMenu() const { return m_mirrored; }

    static constexpr int kFirstId = 5051;

private:
    std::vector<wxString> m_paths;
    size_t m_max;
    wxMenu* m_owned;
    wxMenu* m_mirrored;
};
