#pragma once
// UTF-8 <-> wide text, and the Oracle text of a decimal number.
#include <string>
#include <string_view>

namespace ocilib {

void WidenInto(std::string_view utf8, std::wstring& out);
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// One code point as UTF-8 (U+FFFD beyond the Unicode range).
void AppendUtf8(std::string& out, unsigned long code);
std::string Narrow(const wchar_t* wide);  // null gives ""

// "1234.500" -> "1234.5", "-0.50" -> "-0.5", "3.00" -> "3", "1e+20" stays;
// beyond a NUMBER's 20 base-100 digits rounded to them.
std::string NumberText(std::string_view decimal);

// A double as the shortest text that reads back as the same double ("19.99",
// "1e-07", "-0"); "NaN", "Infinity", "-Infinity" as the server writes them.
// Never depends on the locale's decimal separator.
std::string DoubleText(double v);

// A number as the server writes it, of any length ("19.99", "1e-07",
// "-Infinity", a 130-digit numeric); 0 for text that is no number. Never
// depends on the locale's decimal separator.
double ParseDouble(std::string_view text);

// Upper-case hexadecimal, two digits per byte.
std::wstring HexText(std::string_view bytes);

}  // namespace ocilib
