#pragma once
// Names the sandbox makes from text (an unnamed select item's heading, a
// remote table's local name) are cut to a number of bytes; a cut inside a
// UTF-8 character would leave a name the server refuses as text.
#include <string>

namespace sandbox {

// The longest start of `text` of at most `max` bytes that ends on a whole
// UTF-8 character (a byte that continues a character never starts the rest).
inline std::string CutOnCharacter(const std::string& text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace sandbox
