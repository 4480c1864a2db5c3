/*
 * Puts the code, zero-padded to five digits, before the text: 942 gives "ORA-00942: ".
 */
#include "sandbox/oracle_error.h"

#include <cstdio>

namespace sandbox {

OracleError OracleError::Make(int code, const std::string& text, int offset)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return OracleError{code, prefix + text, offset};
}

}  // namespace sandbox
