#include "sandbox/float_conditions.h"

namespace sandbox::tok {

std::string FloatConditionText(const Toks& t, int word, int e, bool oracle)
{
    const bool negated = word < e && Is(t, word, "NOT");
    const int test = negated ? NextSig(t, word) : word;
    if (test >= e)
        return "";
    // IN keeps the precedence of IS: it binds after arithmetic and
    // concatenation, before NOT, AND and OR. A NUMBER, never NaN or
    // infinite, is compared as a double and is neither.
    const std::string in = negated ? " NOT IN (" : " IN (";
    if (Is(t, test, "NAN"))
        return in + (oracle ? "BINARY_DOUBLE_NAN)" : "'NaN'::float8)");
    if (Is(t, test, "INFINITE"))
        return in + (oracle ? "BINARY_DOUBLE_INFINITY, -BINARY_DOUBLE_INFINITY)"
                            : "'Infinity'::float8, '-Infinity'::float8)");
    return "";
}

}  // namespace sandbox::tok
