#pragma once
// A type's constructor given one string literal, names('a') or t('x'): the
// server reads a call of a type's name with one untyped literal as a cast
// of that text to the type, not as a call of the constructor. The literal
// given the type of the constructor's one parameter is a value the
// constructor takes.
#include <string>

#include "sandbox/translator.h"

namespace sandbox {

// The server type to give the literal of `owner.name('...')` when the name
// is a collection type (its element) or an object type of one attribute
// (that attribute's); "" for anything else.
std::string ConstructorTextType(const SessionState& session, const std::string& owner, const std::string& name);

}  // namespace sandbox
