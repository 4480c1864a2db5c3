/*
 * Keeps text settings in two parallel arrays and moves them to and from option files. Initialize
 * has to run before any file is loaded, because it empties the store. Loading decodes a file,
 * splits it into lines, expands references against the keys stored so far and recurses for
 * imports, so the order of lines decides the result. ChangeOption follows the same comment and
 * continuation rules when it looks for the line to rewrite, so a change to how lines are parsed
 * has to be made in both places.
 */
#include "core/options.h"

#include <climits>
#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include "core/encoding_detector.h"
#include "core/transfer_all.h"

// keys[i] and values[i] form one entry, so both arrays must grow and be cleared together.
wxArrayString Options::keys;
wxArrayString Options::values;
// GetOption returns a reference, so a missing key needs an object that outlives the call.
wxString Options::empty;

namespace {

const wxString kBlanks = " \t\r";

// Trims blanks, tabs and carriage returns at both ends.
wxString Trimmed(const wxString& text)
{
    size_t first = text.find_first_not_of(kBlanks);
    if (first == wxString::npos)
        return wxString();
    size_t last = text.find_last_not_of(kBlanks);
    // For " a \r" both first and last are 1, so the length is 1 and "a" remains. Dropping the
    // carriage return lets files with CRLF endings read like those with LF.
    return text.substr(first, last - first + 1);
}

// A "#" counts only as the first non-blank character: "a = 1 # x" is an assignment whose value is
// "1 # x".
bool IsCommentLine(const wxString& line)
{
    size_t first = line.find_first_not_of(" \t\r\n");
    return first != wxString::npos && line[first] == '#';
}

}  // namespace

void Options::Initialize()
{
    keys.Clear();
    values.Clear();
    keys.Alloc(50);
    values.Alloc(50);
    AddDefaultOptions();
}

void Options::AddDefaultOptions()
{
    // Console processes (tools, window-free tests) have no display to ask.
    wxRect area;
    // Without a GUI the rectangle stays at its default of zero size, so the screen keys exist but
    // hold "0".
    if (wxTheApp && wxTheApp->IsGUI())
        area = wxGetClientDisplayRect();
    AddOption("ScreenWidth", static_cast<long>(area.width));
    AddOption("ScreenHeight", static_cast<long>(area.height));
    AddOption("HalfScreenWidth", static_cast<long>(area.width / 2));
    AddOption("Prefs.AutoDocComment", "false");
    // Where crash reports should go; an option file may set another address.
    AddOption("Support.Email", "support@vantreldev.example");
    AddPlatformOptions();
}

void Options::AddPlatformOptions()
{
    AddOption("_LINUX_", "1");
}

// A linear, case-sensitive search; AddOption keeps keys unique, so the first hit is the only one.
int Options::FindKey(const wxString& key)
{
    for (size_t i = 0; i < keys.GetCount(); ++i)
        if (keys[i] == key)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

void Options::AddOption(const wxString& key, const wxString& value)
{
    if (key.empty())
        return;
    int i = FindKey(key);
    if (i == wxNOT_FOUND) {
        keys.Add(key);
        values.Add(value);
    } else {
        values[i] = value;
    }
}

void Options::AddOption(const wxString& key, long value)
{
    AddOption(key, wxString::Format("%ld", value));
}

// The reference points into the store, so copy the text before adding or changing options.
const wxString& Options::GetOption(const wxString& key)
{
    int i = FindKey(key);
    return i == wxNOT_FOUND ? empty : values[i];
}

long Options::GetIntOption(const wxString& key)
{
    const wxString& text = GetOption(key);
    size_t digits = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        digits = 1;
    // An empty text or a lone sign has no digits to read.
    if (digits >= text.length())
        return 0;
    // Checking each character first keeps strtol from accepting leading blanks or a numeric
    // prefix: "12px" gives 0, not 12.
    for (size_t i = digits; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    errno = 0;
    // strtol saturates at LONG_MIN/LONG_MAX on overflow, which is the rule.
    return std::strtol(text.utf8_str().data(), nullptr, 10);
}

bool Options::GetBoolOption(const wxString& key)
{
    const wxString& text = GetOption(key);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return text != "0";
}

// With A set to "/usr" and B missing, "$(A)/$(B)" becomes "/usr/$(B)": the search resumes at 4,
// finds B at 5, leaves it as written and ends.
void Options::ExpandVariables(wxString& text)
{
    size_t from = 0;
    for (;;) {
        size_t start = text.find("$(", from);
        if (start == wxString::npos)
            return;
        size_t close = text.find(')', start + 2);
        if (close == wxString::npos)
            return;
        wxString name = text.substr(start + 2, close - start - 2);
        wxString value = GetOption(name);
        if (value.empty()) {
            from = close + 1;
            continue;
        }
        text.Replace("$(" + name + ")", value, true);
        // Resuming behind the inserted value means references inside a value are not expanded
        // again, so a value that names its own key cannot loop forever.
        from = start + value.length();
    }
}

void Options::NormalizePath(wxString& text)
{
    text.Replace("\\", "/", true);
}

bool Options::LoadOptions(const wxString& path)
{
    wxArrayString loading;
    return LoadOptionsFrom(path, loading);
}

bool Options::LoadOptionsFrom(const wxString& path, wxArrayString& loading)
{
    // A file that imports itself, directly or through others, would recurse
    // until the stack runs out.
    wxString identity = wxFileName(path).GetAbsolutePath();
    if (loading.Index(identity) != wxNOT_FOUND) {
        wxLogError(_("Option file \"%s\" imports itself; the import is skipped."), path);
        return false;
    }
    wxString text;
    if (!options_io::ReadTextFile(path, text))
        return false;
    loading.Add(identity);

    // The file's lines at line feeds, empty ones dropped.
    const wxArrayString lines = wxStringTokenize(text, "\n", wxTOKEN_STRTOK);
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        if (IsCommentLine(lines[i]))
            continue;
        wxString line = lines[i];
        ExpandVariables(line);
        size_t eq = line.find('=');
        if (eq != wxString::npos) {
            wxString key = Trimmed(line.substr(0, eq));
            wxString value = Trimmed(line.substr(eq + 1));
            // A value "x \" followed by a line "  y" gives "x y": the backslash goes, the blank
            // before it stays, and the next line is trimmed. Comment lines in between are skipped,
            // and the end of the file ends the value.
            while (!value.empty() && value.Last() == '\\') {
                value.RemoveLast();
                ++i;
                while (i < lines.GetCount() && IsCommentLine(lines[i]))
                    ++i;
                if (i >= lines.GetCount())
                    break;
                value += Trimmed(lines[i]);
            }
            // This must follow the joining above, since it would turn a continuation backslash
            // into "/".
            if (key.StartsWith("Dir.") || key.StartsWith("File."))
                NormalizePath(value);
            AddOption(key, value);
        } else if (line.StartsWith("import ")) {
            wxString target = line.substr(7);
            NormalizePath(target);
            target = Trimmed(target);
            // Relative imports start at the "Path" option, not at the importing file's folder, so
            // "Path" must be set before loading.
            if (!target.StartsWith("/"))
                target = GetOption("Path") + "/" + target;
            // The result is not checked: a failed import leaves the remaining lines of this file
            // to be loaded.
            LoadOptionsFrom(target + ".cfg", loading);
        }
    }
    // Only files still being loaded are listed, so two files may import the same third one; just a
    // cycle is refused.
    loading.RemoveAt(loading.GetCount() - 1);
    return true;
}

bool Options::ChangeOption(const wxString& key, const wxString& value, const wxString& file)
{
    if (value.find_first_of("\r\n") != wxString::npos || (!value.empty() && value.Last() == '\\')) {
        wxLogError(_("The value of \"%s\" cannot be saved: it holds a line break or ends in a "
                     "backslash."),
                   key);
        return false;
    }
    AddOption(key, value);

    wxString text;
    if (wxFileName::Exists(file, wxFILE_EXISTS_ANY) && !options_io::ReadTextFile(file, text)) {
        wxLogError(_("\"%s\" could not be read, so \"%s\" was not saved to it."), file, key);
        return false;
    }

    // Lines here keep their empty ones, so the file is written back as it was
    // apart from the one assignment.
    wxArrayString lines = wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    auto isLive = [&](size_t n) { return !lines[n].empty() && !IsCommentLine(lines[n]); };
    bool found = false;
    for (size_t i = 0; i < lines.GetCount() && !found; ++i) {
        if (!isLive(i))
            continue;
        size_t eq = lines[i].find('=');
        if (eq == wxString::npos)
            continue;
        wxString lineValue = Trimmed(lines[i].substr(eq + 1));
        // The lines that a trailing backslash joins onto this assignment.
        std::vector<size_t> joined;
        size_t j = i;
        while (!lineValue.empty() && lineValue.Last() == '\\') {
            lineValue.RemoveLast();
            do
                ++j;
            while (j < lines.GetCount() && (lines[j].empty() || IsCommentLine(lines[j])));
            if (j >= lines.GetCount())
                break;
            joined.push_back(j);
            lineValue += Trimmed(lines[j]);
        }
        if (Trimmed(lines[i].substr(0, eq)) != key) {
            // Joined lines are part of another key's value. Without this jump, a continuation such
            // as "b = 1" would be taken for an assignment to b.
            if (!joined.empty())
                i = joined.back();
            continue;
        }
        // Indentation and a carriage return survive: "  Key=old\r" becomes "  Key = new\r".
        wxString indent = lines[i].substr(0, lines[i].find_first_not_of(" \t"));
        wxString cr = lines[i].EndsWith("\r") ? "\r" : "";
        lines[i] = indent + key + " = " + value + cr;
        // Removing from the back keeps the smaller indexes valid; with 3 and 5, removing 3 first
        // would shift 5 to 4.
        for (auto it = joined.rbegin(); it != joined.rend(); ++it)
            lines.RemoveAt(*it);
        found = true;
    }

    // The '\0' turns off wxJoin's escaping. An appended assignment gets its own line feed first,
    // as the text may not end in one; an extra empty line is dropped on loading.
    const wxString result =
        found ? wxJoin(lines, '\n', '\0') : text + "\n" + key + " = " + value;
    options_io::WriteTextFileAtomically(file, result);
    return found;
}

namespace options_io {

bool ReadTextFile(const wxString& path, wxString& text)
{
    text.clear();
    wxFFile in(path, "rb");
    if (!in.IsOpened())
        return false;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        size_t got = in.Read(buffer, sizeof buffer);
        bytes.append(buffer, got);
        // A short read means end of file or an error, which Error() tells apart below.
        if (got < sizeof buffer)
            break;
    }
    if (in.Error()) {
        wxLogError(_("Cannot read \"%s\"."), path);
        return false;
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    DetectedEncoding encoding = EncodingDetector::GetEncoding(raw, std::min<size_t>(bytes.size(), 4));
    size_t skip = EncodingDetector::MarkLength(encoding);

    wxMBConvUTF8 utf8;
    wxMBConvUTF16LE utf16le;
    wxMBConvUTF16BE utf16be;
    wxMBConvUTF32LE utf32le;
    wxMBConvUTF32BE utf32be;
    const wxMBConv* conv = &utf8;
    switch (encoding) {
    case ENCODING_UTF16LE: conv = &utf16le; break;
    case ENCODING_UTF16BE: conv = &utf16be; break;
    case ENCODING_UTF32LE: conv = &utf32le; break;
    case ENCODING_UTF32BE: conv = &utf32be; break;
    default: break;
    }
    const char* src = bytes.data() + skip;
    size_t srcLen = bytes.size() - skip;
    // An empty file, or one holding just a byte-order mark, is a success with empty text.
    if (srcLen == 0)
        return true;
    // The first call only measures and validates; the second fills a buffer of that size. Passing
    // the length means no terminator is counted.
    size_t wideLen = conv->ToWChar(nullptr, 0, src, srcLen);
    if (wideLen == wxCONV_FAILED) {
        wxLogError(_("\"%s\" is not valid text in its encoding."), path);
        return false;
    }
    wxWCharBuffer wide(wideLen);
    conv->ToWChar(wide.data(), wideLen, src, srcLen);
    text.assign(wide.data(), wideLen);
    return true;
}

bool WriteTextFileAtomically(const wxString& path, const wxString& text)
{
    // Write through a symbolic link to the file it names, not over the link.
    std::string target = path.fn_str().data();
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // Asked again because lstat may have described the link, while the mode wanted below is that
    // of the file itself.
    bool existed = stat(target.c_str(), &st) == 0;

    std::string temp = target + "." + std::to_string(getpid()) + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A leftover file of the same name, possible when a process number recurs, is removed and
    // creation tried once more.
    if (fd < 0 && errno == EEXIST) {
        unlink(temp.c_str());
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        wxLogSysError(_("Cannot write \"%s\""), path);
        return false;
    }
    // Keeps the old permissions: under a creation mask of 022, a file of mode 0600 would otherwise
    // come back as 0644.
    if (existed && S_ISREG(st.st_mode))
        (void)fchmod(fd, st.st_mode & 07777);

    wxScopedCharBuffer utf8 = text.utf8_str();
    bool ok = TransferAll(::write, fd, utf8.data(), utf8.length());
    // The data must reach the disk before the rename, or a system crash could leave the final name
    // on incomplete contents.
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(temp.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        // unlink may change errno, which wxLogSysError reads for its message.
        int saved = errno;
        unlink(temp.c_str());
        errno = saved;
        wxLogSysError(_("Cannot write \"%s\""), path);
    }
    return ok;
}

}  // namespace options_io
