#pragma once
// The saved-logins file on disk: always enciphered as a whole with Triple
// DES, written through a private temporary file that replaces it in one step.
#include <wx/string.h>

#include <string>

enum class CipherResult { Ok, CannotOpen, BadLength, ReadError, WriteError };

// The text a failure shows the user; empty for Ok and CannotOpen, which the
// caller handles without a message.
wxString CipherMessage(CipherResult result);

// The built-in value of the key setting.
extern const char* const kDefaultLoginKey;
// The option that holds the key of the saved-logins file.
extern const char* const kLoginKeyOption;

// The 24 key bytes: the option's text as UTF-8 when it has exactly 24 bytes,
// else the built-in value (`fromSetting` tells which).
std::string LoginCipherKey(bool* fromSetting = nullptr);

// `plain` extended to whole 8-byte blocks: zero bytes, the last one a line
// feed; nothing added when the length is already a multiple of 8.
std::string PadForTripleDes(const std::string& plain);

// Writes `plain` enciphered under `key` to `path`, created with mode 0600.
CipherResult CipherToFile(const wxString& path, const std::string& plain, const std::string& key);
// Reads and deciphers the file; the padding stays in `plain`.
CipherResult DecipherFromFile(const wxString& path, std::string& plain, const std::string& key);

// Moves an unusable file aside to "<name>.bad-<YYYYMMDD-HHMMSS>" (keeping
// its mode) and gives the new path; false when it could not be moved.
bool SetAsideBadFile(const wxString& path, wxString& asidePath);
