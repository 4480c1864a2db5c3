// Statements copied onto one line, so that a second form of a statement
// can stand on its first line without moving the lines after it.
#include "sandbox/plsql_one_line.h"

#include <cctype>

namespace sandbox::plsql {

// Scans the text once, copying quoted stretches whole and turning each line break outside them
// into a space, so on success the result has the same length as the input. On false, flat holds
// only the part copied so far. The two arguments must be different strings, because flat is
// cleared before text is read.
bool OnOneLine(const std::string& text, std::string& flat)
{
    flat.clear();
    size_t n = text.size();
    for (size_t k = 0; k < n; ++k) {
        char c = text[k];
        if (c == '\'' || c == '"') {
            size_t e = k + 1;
            while (e < n) {
                if (text[e] == c) {
                    // A doubled quote stays inside: 'it''s' is one literal, not two.
                    if (e + 1 < n && text[e + 1] == c) {
                        e += 2;
                        continue;
                    }
                    break;
                }
                // In E'a\'b' the backslash takes the next quote with it, so the literal ends at
                // the last one.
                if (c == '\'' && text[e] == '\\' && k > 0 &&
                    (text[k - 1] == 'E' || text[k - 1] == 'e')) {
                    e += 2;
                    continue;
                }
                ++e;
            }
            if (e >= n)
                return false;
            std::string quoted = text.substr(k, e - k + 1);
            if (quoted.find('\n') != std::string::npos)
                return false;
            flat += quoted;
            k = e;
        } else if (c == '$') {
            // A dollar-quoted string: its tag up to the next '$'.
            size_t e = k + 1;
            while (e < n && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_'))
                ++e;
            // A letter or digit before the '$' makes it part of a name, as in plsql$self; $1 has
            // no closing '$' and is copied plainly too.
            if (e < n && text[e] == '$' &&
                (k == 0 || !std::isalnum(static_cast<unsigned char>(text[k - 1])))) {
                std::string tag = text.substr(k, e - k + 1);
                size_t close = text.find(tag, e + 1);
                if (close == std::string::npos)
                    return false;
                std::string quoted = text.substr(k, close + tag.size() - k);
                if (quoted.find('\n') != std::string::npos)
                    return false;
                flat += quoted;
                k = close + tag.size() - 1;
            } else {
                flat += c;
            }
        } else if ((c == '-' && k + 1 < n && text[k + 1] == '-') ||
                   (c == '/' && k + 1 < n && text[k + 1] == '*')) {
            // Even a one-line comment is refused: after joining, "--" would swallow the
            // statement's remaining lines.
            return false;
        } else {
            flat += c == '\n' || c == '\r' ? ' ' : c;
        }
    }
    return true;
}

}  // namespace sandbox::plsql
