// ALL_PROBE_OBJECTS.DEBUGINFO through the client layer, as Oracle documents
// it: 'T' once a unit was compiled with debug information (ALTER ...
// COMPILE DEBUG), 'F' for a unit compiled without it (a plain CREATE, or a
// COMPILE without DEBUG under the session's PLSQL_DEBUG = FALSE); a package
// or type specification and its body each keep their own flag.
#include <gtest/gtest.h>

#include <string>

#include "plsql_client.h"

namespace {

// "TYPE=flag" of each of the unit's rows, in type order.
std::string DebugInfo(plsqltest::Client& client, const char* name)
{
    return client.Rows(std::string("SELECT object_type || '=' || debuginfo FROM all_probe_objects "
                                   "WHERE owner = USER AND object_name = '") +
                       name + "' ORDER BY object_type");
}

}  // namespace

TEST(ProbeDebugInfo, FollowsEachUnitsCompileWithOrWithoutDebug)
{
    plsqltest::Client client("VZ_PROBE_DEBUGINFO");
    ASSERT_TRUE(client.ok());
    for (const char* ddl : {
             "CREATE OR REPLACE PROCEDURE dp IS BEGIN NULL; END;",
             "CREATE OR REPLACE FUNCTION df RETURN NUMBER IS BEGIN RETURN 1; END;",
             "CREATE OR REPLACE PACKAGE dk AS PROCEDURE p; END;",
             "CREATE OR REPLACE PACKAGE BODY dk AS PROCEDURE p IS BEGIN NULL; END; END;",
             "CREATE OR REPLACE TYPE dt AS OBJECT (n NUMBER, MEMBER FUNCTION get RETURN NUMBER);",
             "CREATE OR REPLACE TYPE BODY dt AS MEMBER FUNCTION get RETURN NUMBER IS BEGIN RETURN n; END; END;",
         })
        ASSERT_EQ(client.Run(ddl), "") << ddl;

    struct Step {
        const char* sql;  // empty: only look
        const char* name;
        const char* shown;
    } steps[] = {
        {"", "DP", "PROCEDURE=F"},
        {"", "DK", "PACKAGE=F|PACKAGE BODY=F"},
        {"", "DT", "TYPE=F|TYPE BODY=F"},
        {"ALTER PROCEDURE dp COMPILE DEBUG", "DP", "PROCEDURE=T"},
        {"ALTER FUNCTION df COMPILE DEBUG", "DF", "FUNCTION=T"},
        // The body alone, then specification and body together.
        {"ALTER PACKAGE dk COMPILE DEBUG BODY", "DK", "PACKAGE=F|PACKAGE BODY=T"},
        {"ALTER PACKAGE dk COMPILE DEBUG", "DK", "PACKAGE=T|PACKAGE BODY=T"},
        {"ALTER TYPE dt COMPILE DEBUG", "DT", "TYPE=T|TYPE BODY=T"},
        // A new CREATE compiles without debug information again.
        {"CREATE OR REPLACE PROCEDURE dp IS BEGIN NULL; END;", "DP", "PROCEDURE=F"},
        {"CREATE OR REPLACE PACKAGE BODY dk AS PROCEDURE p IS BEGIN NULL; END; END;", "DK",
         "PACKAGE=T|PACKAGE BODY=F"},
    };
    for (const Step& s : steps) {
        if (*s.sql) {
            ASSERT_EQ(client.Run(s.sql), "") << s.sql;
        }
        EXPECT_EQ(DebugInfo(client, s.name), s.shown) << s.sql;
    }
}
