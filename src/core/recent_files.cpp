/*
 * Keeps a list of file paths with the latest first, mirrors it as numbered items in a menu, and
 * stores it in lines of an option file. A menu item's id is kFirstId plus the path's position, so
 * list and menu have to change in step.
 */
#include "core/recent_files.h"

#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>

#include "core/options.h"
#include "core/settings_access.h"

namespace {

wxString MenuLabel(size_t index, const wxString& path)
{
    wxString literal = path;
    // wxWidgets takes a single "&" in a menu label as the mark of a shortcut letter; doubled, it
    // is shown as itself.
    literal.Replace("&", "&&");
    return wxString() << (index + 1) << " " << literal;
}

// The key of an option-file line, or empty for comments and lines that
// assign nothing.
wxString LineKey(const wxString& line)
{
    wxString trimmed = line;
    trimmed.Trim(false);
    if (trimmed.StartsWith("#"))
        return wxString();
    const int eq = line.Find('=');
    if (eq == wxNOT_FOUND)
        return wxString();
    wxString key = line.Left(eq);
    key.Trim(true).Trim(false);
    return key;
}

}  // namespace

// With a limit of 3, adding b to a, b, c gives b, a, c, and adding d gives d, a, b. A limit of 0
// drops nothing.
void PutPathOnTop(std::vector<wxString>& paths, const wxString& path, size_t maxPaths)
{
    auto it = std::find(paths.begin(), paths.end(), path);
    if (it != paths.end())
        paths.erase(it);
    else if (maxPaths > 0 && paths.size() >= maxPaths)
        paths.pop_back();
    paths.insert(paths.begin(), path);
}

std::vector<wxString> RewriteRecentFileLines(const std::vector<wxString>& lines,
                                             const std::vector<wxString>& paths)
{
    std::vector<wxString> out = lines;
    for (wxString& line : out) {
        const wxString key = LineKey(line);
        wxString number;
        if (!key.StartsWith("RecentFile.", &number) || number.empty() ||
            !number.IsNumber())
            continue;
        unsigned long n = 0;
        // RecentFile.2 takes the second path. Numbers beyond the list, or with a leading zero such
        // as "02", leave their line as it was.
        if (!number.ToULong(&n) || n < 1 || n > paths.size() || number.StartsWith("0"))
            continue;
        wxString ending;
        // Save splits at line feeds only, so a carriage return is still on the line and must be
        // put back.
        if (line.EndsWith("\r"))
            ending = "\r";
        line = key + " = " + paths[n - 1] + ending;
    }
    return out;
}

FileHistory::FileHistory(int maxFiles, wxMenu* menu)
    : m_max(maxFiles > 0 ? static_cast<size_t>(maxFiles) : 0), m_owned(menu), m_mirrored(menu)
{
}

FileHistory::~FileHistory()
{
    delete m_owned;
}

// Skips empty entries, which closes gaps in the numbering. It adds to the list without clearing
// it, so a second call would repeat the paths.
void FileHistory::Load()
{
    for (size_t n = 1; n <= m_max; ++n) {
        const wxString path = OptionOr(wxString::Format("RecentFile.%d", static_cast<int>(n)), "");
        if (!path.empty())
            m_paths.push_back(path);
    }
    AddFilesToMenu();
}

void FileHistory::AddFilesToMenu()
{
    if (!m_mirrored)
        return;
    for (size_t i = 0; i < m_paths.size(); ++i)
        m_mirrored->Append(kFirstId + static_cast<int>(i), MenuLabel(i, m_paths[i]));
}

// Only redirects later updates; AddFilesToMenu puts the present paths into the new menu.
void FileHistory::UseMenu(wxMenu* menu)
{
    m_mirrored = menu;
}

// Falls back to the owned menu, so that no pointer to a destroyed menu is kept.
void FileHistory::ForgetMenu(wxMenu* menu)
{
    if (menu && m_mirrored == menu)
        m_mirrored = m_owned;
}

wxString FileHistory::GetHistoryFile(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_paths.size())
        return wxString();
    return m_paths[index];
}

void FileHistory::AddFileToHistoryMenuNone(const wxString& path)
{
    PutPathOnTop(m_paths, path, m_max);
}

void FileHistory::AddFileToHistory(const wxString& path)
{
    const bool listed = std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
    const size_t before = m_paths.size();
    // When the list will not grow, the last item goes first, because one is appended below. With 3
    // of 3 paths, kFirstId + 2 is removed and added again. ReLabelMenus then replaces the
    // "[Empty]" text.
    if (m_mirrored && before > 0 && (listed || before >= m_max)) {
        if (wxMenuItem* last = m_mirrored->FindItem(kFirstId - 1 + static_cast<int>(before)))
            m_mirrored->Destroy(last);
    }
    PutPathOnTop(m_paths, path, m_max);
    if (m_mirrored)
        m_mirrored->Append(kFirstId - 1 + static_cast<int>(m_paths.size()), "[Empty]");
    ReLabelMenus();
}

void FileHistory::ReLabelMenus()
{
    if (!m_mirrored)
        return;
    for (size_t i = 0; i < m_paths.size(); ++i) {
        if (wxMenuItem* item = m_mirrored->FindItem(kFirstId + static_cast<int>(i)))
            item->SetItemLabel(MenuLabel(i, m_paths[i]));
    }
}

// Rewrites existing lines and never adds an entry; a file that is missing or can't be read is left
// alone.
void FileHistory::Save(const wxString& file)
{
    wxString text;
    if (!wxFileName::FileExists(file) || !options_io::ReadTextFile(file, text))
        return;
    const wxArrayString parts = wxSplit(text, '\n', '\0');
    std::vector<wxString> lines(parts.begin(), parts.end());
    // The line feed that ends the file starts no line of its own.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    wxString out;
    for (const wxString& line : RewriteRecentFileLines(lines, m_paths))
        out << line << "\n";
    options_io::WriteTextFileAtomically(file, out);
}
