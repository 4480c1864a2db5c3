#pragma once
// ASCII case folding for SQL names and keywords; bytes of UTF-8 sequences
// pass through unchanged.
#include <string>

namespace sandbox {

// Plain arithmetic rather than std::toupper: called for nearly every token,
// and the result must not depend on the process locale.
inline std::string Upper(std::string s)
{
    for (auto& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

inline std::string Lower(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace sandbox
