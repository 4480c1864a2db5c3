#pragma once
// SYS's ready-made VARRAY types (sql/sys_collection_types.sql), which every
// user may name as SYS.<name>: a collection like any schema's, not a routine
// or table function of SYS's.
#include <string>

namespace sandbox {

// Whether `name` (upper case, unquoted) is one of them.
bool IsSysCollectionType(const std::string& name);

}  // namespace sandbox
