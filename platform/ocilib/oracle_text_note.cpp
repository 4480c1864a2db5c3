#include "ocilib/oracle_text_note.h"

#include <cctype>

#include "ocilib/password_text.h"

namespace ocilib {

namespace {

// True when the text ends outside any string literal, quoted name, block
// comment or dollar-quoted body. A note after a text left open would be
// read into it, and the server would then complain about the note, not
// about what the user wrote.
bool EndsClosed(const std::string& sql)
{
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // E'...' strings take backslash escapes.
            const bool escapes = c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') &&
                                 (i == 1 || !(std::isalnum(static_cast<unsigned char>(sql[i - 2])) ||
                                              sql[i - 2] == '_'));
            size_t j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                if (escapes && sql[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const size_t end = sql.find('\n', i);
            if (end == std::string::npos)
                return true;  // the note starts on a line of its own
            i = end + 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            // The server's block comments nest.
            int depth = 1;
            size_t j = i + 2;
            while (depth > 0) {
                if (j + 1 >= n)
                    return false;
                if (sql[j] == '/' && sql[j + 1] == '*') {
                    ++depth;
                    j += 2;
                } else if (sql[j] == '*' && sql[j + 1] == '/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            i = j;
        } else if (c == '$' && (i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) ||
                                            sql[i - 1] == '_' || sql[i - 1] == '$'))) {
            size_t j = i + 1;
            while (j < n && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_'))
                ++j;
            if (j < n && sql[j] == '$' && !std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
                const std::string tag = sql.substr(i, j + 1 - i);
                const size_t end = sql.find(tag, j + 1);
                if (end == std::string::npos)
                    return false;
                i = end + tag.size();
            } else {
                i = j;
            }
        } else {
            ++i;
        }
    }
    return true;
}

}  // namespace

std::string WithOracleText(const std::string& server_sql, const std::string& oracle_sql)
{
    if (oracle_sql.empty() || MayCarryPassword(oracle_sql) || !EndsClosed(server_sql))
        return server_sql;
    std::string out;
    out.reserve(server_sql.size() + oracle_sql.size() + 16);
    // On a line of its own: the server text may end in a "--" comment.
    out += server_sql;
    out += "\n/*vz:";
    // Without any "*" or "/" the text can neither end the comment nor open
    // one nested in it, whatever it ends with.
    for (char c : oracle_sql) {
        if (c == '%')
            out += "%25";
        else if (c == '*')
            out += "%2A";
        else if (c == '/')
            out += "%2F";
        else
            out += c;
    }
    out += "*/";
    return out;
}

}  // namespace ocilib
