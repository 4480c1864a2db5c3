// A new element of a collection of t%ROWTYPE is a record with NULL fields,
// so its fields take values; one of a collection of objects holds no object,
// and setting its attribute is ORA-06530. Both element types are the
// server's composite types of the same shape.
#include <gtest/gtest.h>

#include "plsql_client.h"

TEST(ConformancePlsqlRowtypeElements, RecordsTakeFieldsObjectsDoNot)
{
    plsqltest::Client c("VZ_CONF_ROWELEM");
    ASSERT_TRUE(c.ok()) << plsqltest::LastError();
    for (const char* ddl : {"CREATE TABLE staff (id NUMBER, name VARCHAR2(20))",
                            "CREATE VIEW staff_v AS SELECT id, name FROM staff",
                            "CREATE TYPE pt_t AS OBJECT (x NUMBER, y NUMBER)"})
        ASSERT_EQ(c.Run(ddl), "") << ddl;
    struct Case {
        const char* decl;
        const char* body;
        const char* output;  // or the error's first line
    } cases[] = {
        {"TYPE t IS TABLE OF staff%ROWTYPE; l t := t();",
         "l.EXTEND; l(l.LAST).name := 'Ann'; l(1).id := 7;\n"
         "dbms_output.put_line(l(1).id || ' ' || l(1).name || ' ' || l.COUNT);",
         "7 Ann 1"},
        {"TYPE t IS VARRAY(3) OF staff_v%ROWTYPE; l t := t();",
         "l.EXTEND(2); l(2).name := 'Bo';\n"
         "dbms_output.put_line(NVL(l(1).name, 'null') || ' ' || l(2).name);",
         "null Bo"},
        {"TYPE t IS TABLE OF pt_t; l t := t();",
         "l.EXTEND; l(1).x := 1;",
         "ORA-06530: Reference to uninitialized composite"},
        {"TYPE t IS TABLE OF pt_t; l t := t(pt_t(1, 2));",
         "l(1).x := 5; dbms_output.put_line(l(1).x || ',' || l(1).y);",
         "5,2"},
    };
    for (const Case& k : cases) {
        std::string block = std::string("DECLARE ") + k.decl + "\nBEGIN\n" + k.body + "\nEND;";
        std::string err = c.Run(block);
        std::string got = err.empty() ? c.Output() : err.substr(0, err.find('\n'));
        EXPECT_EQ(got, k.output) << block;
    }
}
