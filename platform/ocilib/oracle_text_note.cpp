#include "ocilib/oracle_text_note.h"

#include <cctype>

namespace ocilib {

namespace {

bool MayHoldPassword(const std::string& sql)
{
    std::string upper;
    upper.reserve(sql.size());
    for (char c : sql)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("IDENTIFIED") != std::string::npos || upper.find("PASSWORD") != std::string::npos;
}

}  // namespace

std::string WithOracleText(const std::string& server_sql, const std::string& oracle_sql)
{
    if (oracle_sql.empty() || MayHoldPassword(oracle_sql))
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
