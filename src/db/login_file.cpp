/*
 * Enciphers text in 8-byte blocks and swaps the result into its file, or reads such a file back
 * and deciphers it. CipherToFile pads first, so what it writes passes the length check in
 * DecipherFromFile. Both directions need the same key, which LoginCipherKey takes from the host's
 * option or the built-in value. Failures come back as CipherResult values.
 */
#include "db/login_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/intl.h>

#include <cerrno>
#include <vector>

#include "core/transfer_all.h"
#include "db/db_host.h"
#include "db/triple_des.h"

const char* const kDefaultLoginKey = "vzLoginKey*2017#Zuzorid!";
const char* const kLoginKeyOption = "TRIPLEDES_PASSWORD";

namespace {

// Writes `bytes` to a new private file beside `path` and renames it over
// `path`, so the previous file stays whole until the new one is complete.
CipherResult ReplaceFile(const wxString& path, const std::string& bytes)
{
    const std::string target = path.utf8_string();
    // The temporary file shares the target's directory because rename cannot cross file systems.
    // mkostemp overwrites the six X's, hence the writable, null-terminated copy below.
    std::string temp = target + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0)
        return CipherResult::CannotOpen;
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete contents.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && TransferAll(::write, fd, bytes.data(), bytes.size()) &&
                    ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed;
    // rename runs only when everything before it succeeded.
    if (::close(fd) != 0 || !ok || ::rename(name.data(), target.c_str()) != 0) {
        ::unlink(name.data());
        return CipherResult::WriteError;
    }
    return CipherResult::Ok;
}

}  // namespace

wxString CipherMessage(CipherResult result)
{
    switch (result) {
    case CipherResult::BadLength:
        return _("File length is not multiple of 8 (required for Triple DES)");
    case CipherResult::ReadError:
        return _("Error reading file");
    case CipherResult::WriteError:
        return _("Error writing file");
    case CipherResult::Ok:
    case CipherResult::CannotOpen:
        break;
    }
    return wxString();
}

std::string LoginCipherKey(bool* fromSetting)
{
    const std::string setting = DbHost().Option(kLoginKeyOption).utf8_string();
    // Counts UTF-8 bytes, not characters: 22 ASCII characters and one two-byte letter qualify.
    const bool use = setting.size() == 24;
    if (fromSetting)
        *fromSetting = use;
    return use ? setting : std::string(kDefaultLoginKey);
}

std::string PadForTripleDes(const std::string& plain)
{
    std::string out(plain);
    if (out.size() % 8 != 0) {
        // Five bytes grow to (5 / 8 + 1) * 8 = 8, adding two zeros and a line feed; seven gain the
        // line feed alone.
        out.resize((out.size() / 8 + 1) * 8, '\0');
        out.back() = '\n';
    }
    return out;
}

CipherResult CipherToFile(const wxString& path, const std::string& plain, const std::string& key)
{
    std::string bytes = PadForTripleDes(plain);
    // No length goes with the key pointer, so callers must pass all 24 bytes.
    wxTripleDES cipher(reinterpret_cast<const unsigned char*>(key.data()), false);
    for (size_t at = 0; at < bytes.size(); at += 8) {
        auto* block = reinterpret_cast<unsigned char*>(&bytes[at]);
        cipher.ProcessBlock(block, block);
    }
    return ReplaceFile(path, bytes);
}

CipherResult DecipherFromFile(const wxString& path, std::string& plain, const std::string& key)
{
    plain.clear();
    const int fd = ::open(path.utf8_string().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return CipherResult::CannotOpen;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return CipherResult::CannotOpen;
    }
    // An empty file passes, as 0 % 8 is 0.
    if (st.st_size % 8 != 0) {
        ::close(fd);
        return CipherResult::BadLength;
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    const bool read = TransferAll(::read, fd, bytes.data(), bytes.size());
    ::close(fd);
    if (!read)
        return CipherResult::ReadError;
    wxTripleDES cipher(reinterpret_cast<const unsigned char*>(key.data()), true);
    for (size_t at = 0; at < bytes.size(); at += 8) {
        auto* block = reinterpret_cast<unsigned char*>(&bytes[at]);
        cipher.ProcessBlock(block, block);
    }
    // Set only on success; after any failure `plain` stays empty from the clear above.
    plain = std::move(bytes);
    return CipherResult::Ok;
}

bool SetAsideBadFile(const wxString& path, wxString& asidePath)
{
    const wxString base = path + wxS(".bad-") + wxDateTime::Now().Format(wxS("%Y%m%d-%H%M%S"));
    asidePath = base;
    // A hard link never replaces an existing file, so an earlier copy of the
    // same second survives; the name is then moved out of the way.
    for (int n = 2; n < 100; ++n) {
        if (::link(path.utf8_string().c_str(), asidePath.utf8_string().c_str()) == 0)
            return ::unlink(path.utf8_string().c_str()) == 0;
        if (errno != EEXIST)
            return false;
        // The plain name is tried first, then "-2" up to "-98".
        asidePath = base + wxString::Format(wxS("-%d"), n);
    }
    return false;
}
