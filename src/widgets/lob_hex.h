#pragma once
// The hex dump of a large value's bytes: offset, 16 bytes in hex, the same
// bytes as characters. Long values show their first and last 2000 bytes.
#include <wx/string.h>

#include <cstddef>

// Values up to this many bytes are shown whole.
constexpr size_t kLobHexWhole = 4000;

wxString LobHexText(const unsigned char* data, size_t size);
