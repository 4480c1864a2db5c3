/*
 * Compares a name exactly with four fixed list types; lower case never matches.
 */
#include "sandbox/sys_collection_types.h"

namespace sandbox {

bool IsSysCollectionType(const std::string& name)
{
    return name == "ODCIVARCHAR2LIST" || name == "ODCINUMBERLIST" || name == "ODCIDATELIST" ||
           name == "ODCIRAWLIST";
}

}  // namespace sandbox
