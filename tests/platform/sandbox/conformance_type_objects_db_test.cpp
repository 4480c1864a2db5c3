// A type is one object of the dictionary: USER_OBJECTS lists an object type
// and a collection type as TYPE, and their constructors are no functions of
// their own (neither in USER_OBJECTS nor in USER_SOURCE).
#include <gtest/gtest.h>

#include "db_session.h"

TEST(ConformanceTypeObjects, TypesAreListedAsTypesWithoutTheirConstructors)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_TYPEOBJ");
    sbtest::Session s("vz_conf_typeobj", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    for (const char* sql : {"CREATE TYPE num_list AS TABLE OF NUMBER",
                            "CREATE TYPE name_arr AS VARRAY(5) OF VARCHAR2(20)",
                            "CREATE TYPE pt AS OBJECT (x NUMBER, y NUMBER)",
                            "CREATE FUNCTION twice(n NUMBER) RETURN NUMBER IS BEGIN RETURN 2 * n; END;"}) {
        auto r = s.Run(sql);
        ASSERT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
    }
    EXPECT_EQ(s.Rows("SELECT object_name, object_type, status FROM user_objects ORDER BY 1, 2"),
              "NAME_ARR|TYPE|VALID;NUM_LIST|TYPE|VALID;PT|TYPE|VALID;TWICE|FUNCTION|VALID");
    EXPECT_EQ(s.Rows("SELECT DISTINCT name, type FROM user_source ORDER BY 1"),
              "NAME_ARR|TYPE;NUM_LIST|TYPE;PT|TYPE;TWICE|FUNCTION");
    // The constructors still construct.
    EXPECT_EQ(s.Rows("SELECT CARDINALITY(num_list(1, 2, 3)) FROM dual"), "3");
}
