#pragma once
// ASCII case folding for SQL names and keywords; bytes of UTF-8 sequences
// pass through unchanged.
#include <cctype>
#include <string>

namespace sandbox {

inline std::string Upper(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline std::string Lower(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace sandbox
