/*
 * Sorts a connect name by its shape and looks up only plain names in a file. ResolveConnectName
 * tests the forms in a fixed order; for a plain name NetConfigFile gives the path and
 * FindNetServiceEntry scans the text read from it. Nothing is cached, so the environment and the
 * file are read anew at each lookup. A step that fails leaves the result Unresolved with an empty
 * target and no error text.
 */
#include "ocilib/name_resolution.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace ocilib {

namespace {

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    // A blank text must leave here, since there is no first character for substr to start from.
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string WithSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// The text without comments: "#" to the end of its line.
std::string WithoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool comment = false;
    // The line break that ends a comment is kept, so the names on the next line stay apart from
    // what stood before the "#".
    for (char c : text) {
        if (c == '\n')
            comment = false;
        else if (c == '#')
            comment = true;
        if (!comment)
            out += c;
    }
    return out;
}

}  // namespace

std::string NetConfigFile(const std::string& name)
{
    const char* admin = std::getenv("TNS_ADMIN");
    // A variable set to an empty text counts as unset. The choice rests on the variables alone:
    // whether the file exists is not looked at, and no second folder is tried.
    if (admin && *admin)
        return WithSlash(admin) + name;
    const char* home = std::getenv("ORACLE_HOME");
    if (home && *home)
        return WithSlash(home) + "network/admin/" + name;
    return std::string();
}

bool FindNetServiceEntry(const std::string& text, const std::string& alias, std::string& descriptor)
{
    const std::string body = WithoutComments(text);
    size_t at = 0;
    while (at < body.size()) {
        // Each round starts behind the previous entry's value, so this finds the "=" after a name
        // and not one nested in a descriptor.
        const size_t eq = body.find('=', at);
        if (eq == std::string::npos)
            return false;
        // The names before "=", separated by commas.
        std::vector<std::string> names;
        std::stringstream list(body.substr(at, eq - at));
        std::string name;
        while (std::getline(list, name, ','))
            names.push_back(Trim(name));
        // The value: one balanced parenthesised description.
        size_t start = body.find_first_not_of(" \t\r\n", eq + 1);
        if (start == std::string::npos || body[start] != '(')
            return false;
        // In "(A=(B=C))" the depth runs 1, 2, 1, 0 and the loop breaks with `end` on the last
        // parenthesis, which is why the length below adds one.
        int depth = 0;
        size_t end = start;
        for (; end < body.size(); ++end) {
            if (body[end] == '(')
                ++depth;
            else if (body[end] == ')' && --depth == 0)
                break;
        }
        // The text ran out before the parentheses closed, so there is no whole value to return.
        if (depth != 0)
            return false;
        for (const std::string& n : names) {
            // Empty names, as a trailing comma leaves, match nothing. The first entry that fits
            // wins over later ones of the same name.
            if (!n.empty() && EqualNoCase(n, alias)) {
                descriptor = body.substr(start, end - start + 1);
                for (char& c : descriptor)
                    if (c == '\r' || c == '\n' || c == '\t')
                        c = ' ';
                return true;
            }
        }
        // Passes over the closing parenthesis; the line break after it goes into the next name
        // list, where Trim removes it.
        at = end + 1;
    }
    return false;
}

NameResolution ResolveConnectName(const std::string& name)
{
    NameResolution r;
    const std::string trimmed = Trim(name);
    if (trimmed.empty())
        return r;
    // Tested before the search for "/" and ":", because a descriptor may contain either character.
    if (trimmed.front() == '(') {
        r.kind = NameResolution::Descriptor;
        r.target = trimmed;
        return r;
    }
    if (trimmed.find('/') != std::string::npos || trimmed.find(':') != std::string::npos) {
        r.kind = NameResolution::EasyConnect;
        r.target = trimmed;
        return r;
    }
    // Decided before the file is opened, so an entry of this name in tnsnames.ora is not
    // consulted.
    if (EqualNoCase(trimmed, "SANDBOX")) {
        r.kind = NameResolution::PrivateSandbox;
        r.target = trimmed;
        return r;
    }
    const std::string file = NetConfigFile("tnsnames.ora");
    if (file.empty())
        return r;
    // Binary mode leaves carriage returns in the text; Trim takes them off the names, and the
    // descriptor gets blanks in their place.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return r;
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    // The program's network names editor writes a file that needs more than
    // ISO-8859-1 as UTF-8 after a byte-order mark; the first name follows it.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::string descriptor;
    // The kind changes only on a match, so `file` is filled just for names that were really found
    // there.
    if (FindNetServiceEntry(text, trimmed, descriptor)) {
        r.kind = NameResolution::NetServiceName;
        r.target = descriptor;
        r.file = file;
    }
    return r;
}

}  // namespace ocilib
