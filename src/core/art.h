#pragma once
#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/string.h>

// The picture of a menu item, tool or tab by its name ("new", "commit",
// "table" ...), at `size` and crisp at any scale: the desktop theme's icon
// where a standard one exists, else the program's own drawing; an empty
// bundle for an empty or unknown name.
wxBitmapBundle FrameBitmapBundle(const wxString& name, const wxArtClient& client,
                                 const wxSize& size);

// The same picture as a bitmap of size x size pixels, or no bitmap.
wxBitmap FrameBitmap(const wxString& name, int size);

// Whether the program draws a picture of that name itself.
bool HasOwnIcon(const wxString& name);

// The program's logo, drawn.
wxBitmap LogoBitmap(int size);
