#pragma once
// UTF-8 <-> wide text, and the Oracle text of a decimal number.
#include <string>
#include <string_view>

namespace ocilib {

void WidenInto(std::string_view utf8, std::wstring& out);
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
std::string Narrow(const wchar_t* wide);  // null gives ""

// "1234.500" -> "1234.5", "-0.50" -> "-0.5", "3.00" -> "3", "1e+20" stays.
std::string NumberText(std::string_view decimal);

// Upper-case hexadecimal, two digits per byte.
std::wstring HexText(std::string_view bytes);

}  // namespace ocilib
