#pragma once
#include <string>

namespace sandbox {

// An error as an Oracle client reports it.
struct OracleError {
    int code = 0;         // the ORA- number: 1017 for ORA-01017; 0 when there is no error
    std::string message;  // the whole text, "ORA-01017: invalid username/password; logon denied"
    int offset = 0;       // 0-based character offset of the fault in the caller's own SQL text

    bool failed() const { return code != 0 || !message.empty(); }

    // Builds "ORA-%05d: text".
    static OracleError Make(int code, const std::string& text, int offset = 0);
};

}  // namespace sandbox
