/*
 * Scans the text once from left to right, jumping over markup that cannot nest and keeping a
 * running depth and its maximum for the remaining tags. Element names are not compared, so an end
 * tag lowers the depth whatever it closes.
 */
#include "core/xml_nesting.h"

#include <cstring>

namespace {

// Position just after `end` searched from `from`, or the text's end.
size_t After(const std::string& text, size_t from, const char* end)
{
    const size_t at = text.find(end, from);
    // With no terminator the rest of the text is skipped, which ends the caller's loop.
    return at == std::string::npos ? text.size() : at + std::strlen(end);
}

}  // namespace

int XmlNestingDepth(const std::string& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            i = After(text, i + 4, "-->");
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = After(text, i + 9, "]]>");
            continue;
        }
        if (text.compare(i, 2, "<?") == 0) {
            i = After(text, i + 2, "?>");
            continue;
        }
        const bool closing = text.compare(i, 2, "</") == 0;
        const bool declaration = text.compare(i, 2, "<!") == 0;
        // To the end of the tag, passing over quoted attribute values.
        char quote = 0;
        size_t j = i + 1;
        for (; j < text.size(); ++j) {
            const char c = text[j];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // For "<a/>" at i = 0, j stops at 3 and text[2] is the slash, so the depth stays
        // unchanged.
        const bool selfClosing = j < text.size() && j > i + 1 && text[j - 1] == '/';
        if (closing) {
            if (depth > 0)
                --depth;
        } else if (!declaration && !selfClosing) {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
        }
        // An unterminated tag leaves j at text.size(), so i passes the end and the loop stops.
        i = j + 1;
    }
    return deepest;
}
