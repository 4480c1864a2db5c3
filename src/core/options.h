#pragma once
// The process-wide store of text settings, filled at start-up from built-in
// keys, the program's folders and the .cfg option files, and read by name
// everywhere else.
//
// .cfg format: "key = value" lines, "#" comment lines, "$(Key)" references to
// keys set earlier, a trailing backslash joins the next line, and
// "import <path>" loads another option file (".cfg" appended) in place.
#include <wx/arrstr.h>
#include <wx/string.h>

class Options {
public:
    Options() = delete;

    // Empties the store and adds the built-in keys (screen size, platform).
    static void Initialize();

    // Sets a key; a later assignment replaces the value. An empty key is ignored.
    static void AddOption(const wxString& key, const wxString& value);
    static void AddOption(const wxString& key, long value);

    // The stored value, or an empty text when the key is missing.
    static const wxString& GetOption(const wxString& key);
    // Base-10 integer ("+"/"-" then digits only); 0 for anything else, the
    // nearest limit when out of range.
    static long GetIntOption(const wxString& key);
    // Only "false" and "0" read as false; everything else, a missing key
    // included, reads as true.
    static bool GetBoolOption(const wxString& key);

    // Expands the "$(Key)" references of one line in place.
    static void ExpandVariables(wxString& text);
    // Turns every backslash into "/".
    static void NormalizePath(wxString& text);

    // Loads one option file and, through its import lines, others. False when
    // the file could not be opened or decoded (the failure is logged).
    static bool LoadOptions(const wxString& path);

    // Sets `key` in the store and rewrites its assignment line in `file` (or
    // appends one). True when an existing line was rewritten, false when a line
    // was appended or the change was refused: a value holding a line break or
    // ending in a backslash would change what the file reads as at the next
    // start, and an existing file that cannot be read is never overwritten.
    static bool ChangeOption(const wxString& key, const wxString& value, const wxString& file);

private:
    static void AddDefaultOptions();
    static void AddPlatformOptions();
    static bool LoadOptionsFrom(const wxString& path, wxArrayString& loading);
    static int FindKey(const wxString& key);

    static wxArrayString keys;
    static wxArrayString values;
    static wxString empty;
};

namespace options_io {

// Reads a whole text file, choosing the encoding by its byte-order mark
// (UTF-32, UTF-16, UTF-8; none means UTF-8). False when the file cannot be
// read or its bytes are not valid text in that encoding.
bool ReadTextFile(const wxString& path, wxString& text);

// Writes `text` as UTF-8 without a byte-order mark into a temporary file in
// the same folder and renames it over `path`, so a failed write never leaves
// a half-written file behind. New files get mode 0666 less the creation mask.
bool WriteTextFileAtomically(const wxString& path, const wxString& text);

}  // namespace options_io
