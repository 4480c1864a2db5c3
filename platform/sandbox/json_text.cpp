/*
 * Byte-level text encoders: JSON strings escape quotes, backslashes and bytes below 0x20 and copy
 * the rest unchanged, so UTF-8 sequences pass through intact.
 */
#include "sandbox/json_text.h"

namespace sandbox {

std::string JsonString(const std::string& v)
{
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : v) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Hex(const std::string& text)
{
    static const char* hex = "0123456789abcdef";
    std::string h;
    for (unsigned char c : text) {
        h += hex[c >> 4];
        h += hex[c & 15];
    }
    return h;
}

}  // namespace sandbox
