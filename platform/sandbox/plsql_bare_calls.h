#pragma once
// Bare names in PL/SQL expressions that are words of the language or
// functions the server knows without parentheses, never calls of a
// user's function without arguments.
#include <string>

namespace sandbox::plsql {

bool NotCalls(const std::string& upper_word);

}  // namespace sandbox::plsql
