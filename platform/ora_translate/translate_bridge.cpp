#include "translate_bridge.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "sandbox/translator.h"

namespace {

char* Copy(const std::string& s)
{
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out)
        std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

}  // namespace

// No C++ exception may unwind into the server: it would skip its error
// handling and take the backend down.
extern "C" char* vz_translate_statement(const char* oracle_sql, const char* user, char** failure)
{
    *failure = nullptr;
    try {
        sandbox::SessionState state;
        state.user = user ? user : "";
        std::string sql = oracle_sql;
        // Dynamic SQL is written without the statement terminator, but a
        // trailing one is forgiven as the client layer forgives it.
        while (!sql.empty() && (sql.back() == ' ' || sql.back() == '\n' || sql.back() == '\t' || sql.back() == '\r'))
            sql.pop_back();
        sandbox::Translation t = sandbox::Translate(sql, state);
        return Copy(t.text);
    } catch (const std::exception& e) {
        *failure = Copy(e.what());
    } catch (...) {
        *failure = Copy("unknown failure");
    }
    return nullptr;
}
