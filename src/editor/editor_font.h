#pragma once
// The editor's fonts: the font preference and the faces named by settings
// written for another desktop.
#include <wx/string.h>

namespace editor {

// The text of the editor font preference, or empty before the preferences
// exist (they are created at the first login).
wxString EditorFontPreference();

// Reads "size;family;face;..." as the preference stores a font: the first
// field is the point size (10 when missing or 4 or less), the third the face.
void ParseFontPreference(const wxString& text, int& size, wxString& face);

// The nearest installed face for a face name of the Mac desktop; other names
// are kept.
wxString LinuxFontFace(const wxString& face);
// The same substitution for the "font:" part of a style spec.
wxString LinuxStyleSpec(const wxString& spec);

}  // namespace editor
