#pragma once
// Byte-level rules of the editor's files: how loaded bytes become text, how
// text is written, and the clean-up done before a save. No window needed.
#include <wx/string.h>

#include <string>

namespace editor {

// Byte-order-mark codes as the encoding detector gives them.
enum FileMark { MARK_UNDECIDED = 0, MARK_NONE = 1, MARK_UTF8 = 2 };

// The number of leading bytes the detector is shown: up to four, cut at the
// first zero byte.
size_t DetectorPrefixLength(const std::string& bytes);

bool IsValidUtf8(const char* data, size_t size);

// Converts file bytes to text for the detector's code. Returns false when the
// bytes cannot be read as text in the encoding their mark names.
bool DecodeFileText(const std::string& bytes, int detectedCode, wxString& text);

// UTF-8 byte-order mark followed by the text in UTF-8.
std::string EncodeFileText(const wxString& text);

// Line-end mode of the editor: 0 CR LF, 1 CR, 2 LF; anything above 2 is CR LF.
int NormalEolMode(long configured);

// Removes blanks and tabs before every line end and at the end of the text.
wxString RemoveTrailingBlanks(const wxString& text);
// Every CR LF, CR and LF becomes the line end of the mode.
wxString ConvertLineEnds(const wxString& text, int eolMode);

// Writes the bytes to a new file in the target's folder, flushes it to disk
// and renames it over the target, so the target is never left half-written.
// On failure nothing is left behind and `error` says what went wrong.
bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& error);

}  // namespace editor
