#pragma once
// A schema's nested table and VARRAY types (CREATE TYPE ... AS TABLE OF /
// VARRAY(n) OF) are server domains over arrays. PL/SQL that declares a
// variable of one needs the element type and the limit, as it has them for
// a package's or block's own collection types: the creation keeps them as
// the type's specification.
#include <string>

#include "sandbox/type_ddl.h"

namespace sandbox {

// The statement that keeps the specification of the collection type that
// `server_create` (the server's CREATE DOMAIN) makes, or "" when it makes
// none. This process knows it at once.
std::string CollectionTypeSpecStatement(const tok::TypeDdl& ddl, const std::string& server_create,
                                        const std::string& user);

}  // namespace sandbox
