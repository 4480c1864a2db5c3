#pragma once

#include <string>

namespace sandbox::plsql {

// The text on one line, or false when a newline stands inside a literal, a
// quoted name or a comment (joining lines there would change the statement).
// A statement copied onto one line keeps the lines of what follows it.
bool OnOneLine(const std::string& text, std::string& flat);

}  // namespace sandbox::plsql
