#include "editor/file_text.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace editor {

size_t DetectorPrefixLength(const std::string& bytes)
{
    size_t n = 0;
    while (n < 4 && n < bytes.size() && bytes[n] != '\0')
        ++n;
    return n;
}

bool IsValidUtf8(const char* data, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < size) {
        unsigned char c = p[i];
        size_t extra;
        unsigned long cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= size)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

wxString Latin1(const char* data, size_t size)
{
    return wxString(data, wxConvISO8859_1, size);
}

wxString Utf8(const char* data, size_t size)
{
    return wxString::FromUTF8(data, size);
}

}  // namespace

bool DecodeFileText(const std::string& bytes, int detectedCode, wxString& text)
{
    const char* data = bytes.data();
    const size_t size = bytes.size();
    if (size == 0) {
        text.clear();
        return true;
    }
    switch (detectedCode) {
    case MARK_NONE:
        // Files without a mark are far more often UTF-8 than Latin-1; only
        // bytes that cannot be UTF-8 are taken one byte per character.
        text = IsValidUtf8(data, size) ? Utf8(data, size) : Latin1(data, size);
        return true;
    case MARK_UTF8: {
        if (IsValidUtf8(data, size)) {
            text = Utf8(data, size);
            size_t mark = text.find(wxUniChar(0xFEFF));
            if (mark != wxString::npos)
                text.erase(mark, 1);
        } else {
            // A broken byte after the mark must not turn the whole file into
            // an empty document that the next save would write back.
            text = Latin1(data + 3, size - 3);
        }
        return true;
    }
    default: {
        wxConvAuto conv;
        wxString converted(data, conv, size);
        if (converted.empty())
            return false;
        text = converted;
        return true;
    }
    }
}

std::string EncodeFileText(const wxString& text)
{
    std::string bytes = "\xEF\xBB\xBF";
    wxScopedCharBuffer utf8 = text.utf8_str();
    bytes.append(utf8.data(), utf8.length());
    return bytes;
}

int NormalEolMode(long configured)
{
    return configured < 0 || configured > 2 ? 0 : static_cast<int>(configured);
}

wxString RemoveTrailingBlanks(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    wxString pending;  // blanks not yet known to be inside a line
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        wxUniChar c = *it;
        if (c == ' ' || c == '\t') {
            pending += c;
        } else if (c == '\r' || c == '\n') {
            pending.clear();
            out += c;
        } else {
            out += pending;
            pending.clear();
            out += c;
        }
    }
    return out;
}

wxString ConvertLineEnds(const wxString& text, int eolMode)
{
    const wxString eol = eolMode == 1 ? wxString("\r") : eolMode == 2 ? wxString("\n") : wxString("\r\n");
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        wxUniChar c = text[i];
        if (c == '\r') {
            if (i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
            out += eol;
        } else if (c == '\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& error)
{
    std::string target(path.fn_str());
    // Saving through a link writes the file it points at, as an in-place
    // write would have done.
    char resolved[PATH_MAX];
    struct stat linkInfo;
    if (lstat(target.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode) &&
        realpath(target.c_str(), resolved))
        target = resolved;

    mode_t mode;
    struct stat info;
    bool existing = false;
    uid_t owner = 0;
    gid_t group = 0;
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = "it is not a regular file";
            return false;
        }
        mode = info.st_mode & 07777;
        existing = true;
        owner = info.st_uid;
        group = info.st_gid;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    std::string folder = ".";
    size_t slash = target.rfind('/');
    if (slash != std::string::npos)
        folder = slash == 0 ? "/" : target.substr(0, slash);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmpl = folder + "/." + name + ".XXXXXX";
    std::vector<char> tmpPath(tmpl.begin(), tmpl.end());
    tmpPath.push_back('\0');

    int fd = mkstemp(tmpPath.data());
    if (fd < 0) {
        error = wxString::FromUTF8(strerror(errno));
        return false;
    }
    auto fail = [&](int err) {
        close(fd);
        unlink(tmpPath.data());
        error = wxString::FromUTF8(strerror(err));
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (fchmod(fd, mode) != 0)
        return fail(errno);
    // Root saving someone else's file keeps that file theirs; for anyone else
    // this fails harmlessly and the file stays the saver's, as a new file would.
    if (existing && fchown(fd, owner, group) != 0 && geteuid() == 0)
        return fail(errno);
    if (fsync(fd) != 0)
        return fail(errno);
    if (close(fd) != 0) {
        int err = errno;
        unlink(tmpPath.data());
        error = wxString::FromUTF8(strerror(err));
        return false;
    }
    if (rename(tmpPath.data(), target.c_str()) != 0) {
        int err = errno;
        unlink(tmpPath.data());
        error = wxString::FromUTF8(strerror(err));
        return false;
    }
    // The new name must reach the disk too, or a crash could bring back the
    // old file after the save was reported done.
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

}  // namespace editor
