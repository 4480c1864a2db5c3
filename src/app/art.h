#pragma once
#include <wx/bitmap.h>
#include <wx/string.h>

// The picture of a menu item, tool or tab by its name ("new", "commit",
// "table" ...): the toolkit's stock art where it has a fitting picture, else a
// small glyph drawn here; no picture for an empty name.
wxBitmap FrameBitmap(const wxString& name, int size);

// A disabled tool's look of a picture: grey and faint, so it reads as off.
wxBitmap DisabledBitmap(const wxBitmap& bitmap);

// The program's logo, drawn.
wxBitmap LogoBitmap(int size);
