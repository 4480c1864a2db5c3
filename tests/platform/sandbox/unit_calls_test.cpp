// The names a SQL statement calls, which the client checks for INVALID
// stored units before the statement runs.
#include <gtest/gtest.h>

#include "sandbox/unit_calls.h"

namespace {

TEST(UnitCalls, NamesWrittenAsCallsWithTheirQualifiers)
{
    struct Case {
        const char* sql;
        const char* names;  // the value of CalledNamesArray
    } cases[] = {
        {"SELECT fee_of('A') FROM dual", "ARRAY['\"FEE_OF\"']::text[]"},
        {"SELECT pkg.f(1), scott.pkg.g(2), \"Mixed\"(3) FROM t WHERE pkg.f(1) > 0",
         "ARRAY['\"PKG\".\"F\"', '\"SCOTT\".\"PKG\".\"G\"', '\"Mixed\"']::text[]"},
        // Keywords and common built-ins before a parenthesis call nothing.
        {"SELECT COUNT(*), NVL(a, 0) FROM t WHERE a IN (1, 2) AND EXISTS (SELECT 1 FROM dual)", ""},
        {"INSERT INTO t (a) VALUES (f(1))", "ARRAY['\"T\"', '\"F\"']::text[]"},
        {"SELECT 'f(1)' FROM dual -- g(2)", ""},
        {"SELECT (a).b(1) FROM t", ""},
        // An outer join's mark is no call.
        {"SELECT 1 FROM t v1, u v2 WHERE v1.a = v2.a(+) AND v2.b (+) = 1 AND g(v1.a) > 0", "ARRAY['\"G\"']::text[]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sandbox::CalledNamesArray(c.sql), c.names) << c.sql;
}

}  // namespace
