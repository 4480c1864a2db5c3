// Conformance: object and collection types as Oracle documents them: the
// statements that make and drop them, their constructors in tables, and
// the dictionary views that describe them.
#include <gtest/gtest.h>

#include "db_session.h"

namespace {

// Object and collection types are created, stored in a table, described by the dictionary and
// dropped, each test working on its own session. SetUp runs before every test and makes the same
// four types, so the account must start without any: the dictionary test expects exactly these.
// Rows returns columns joined with "|", rows joined with ";" and nulls as <null>, while Run
// returns a result whose error holds a numeric code and a message.
class ConformanceTypes : public testing::Test {
protected:
    void SetUp() override
    {
        pw = sbtest::FreshUser("VZ_CONF_TYPES");
        // The session can only be opened once FreshUser has returned the password, which is why s
        // is a pointer filled here.
        s = std::make_unique<sbtest::Session>("vz_conf_types", pw);
        ASSERT_TRUE(s->ok()) << s->login_error().message;
        // addr_t comes first because addrs_t and person_t are built on it. This dependency is also
        // what the DROP TYPE test relies on.
        s->Rows("CREATE TYPE addr_t AS OBJECT (street VARCHAR2(30), city VARCHAR2(20), zip NUMBER(5))");
        s->Rows("CREATE OR REPLACE TYPE phones_t AS VARRAY(3) OF VARCHAR2(15)");
        s->Rows("CREATE TYPE addrs_t IS TABLE OF addr_t;");
        s->Rows("CREATE TYPE person_t AS OBJECT (name VARCHAR2(20), home addr_t) NOT FINAL");
    }
    std::string pw;
    std::unique_ptr<sbtest::Session> s;
};

TEST_F(ConformanceTypes, TheDictionaryDescribesObjectAndCollectionTypes)
{
    // The attribute count covers the top level only: person_t has 2, with home counting as one.
    // ADDRS_T sorts before ADDR_T because "S" comes before "_" in binary order.
    EXPECT_EQ(s->Rows("SELECT type_name, typecode, attributes, incomplete FROM user_types ORDER BY type_name"),
              "ADDRS_T|COLLECTION|0|NO;ADDR_T|OBJECT|3|NO;PERSON_T|OBJECT|2|NO;PHONES_T|COLLECTION|0|NO");
    // NUMBER(5) is shown as precision 5 and scale 0 with no length, VARCHAR2 by its length alone.
    // Built-in types have no owner, unlike HOME in the next query.
    EXPECT_EQ(s->Rows("SELECT attr_name, attr_type_owner, attr_type_name, length, precision, scale, attr_no "
                      "FROM user_type_attrs WHERE type_name = 'ADDR_T' ORDER BY attr_no"),
              "STREET|<null>|VARCHAR2|30|<null>|<null>|1;CITY|<null>|VARCHAR2|20|<null>|<null>|2;"
              "ZIP|<null>|NUMBER|<null>|5|0|3");
    EXPECT_EQ(s->Rows("SELECT attr_name, attr_type_owner, attr_type_name FROM user_type_attrs "
                      "WHERE type_name = 'PERSON_T' AND attr_no = 2"),
              "HOME|VZ_CONF_TYPES|ADDR_T");
    // A nested table has no upper bound, so the column is null for ADDRS_T, while the varray shows
    // its 3.
    EXPECT_EQ(s->Rows("SELECT type_name, coll_type, upper_bound, elem_type_owner, elem_type_name, length "
                      "FROM user_coll_types ORDER BY type_name"),
              "ADDRS_T|TABLE|<null>|VZ_CONF_TYPES|ADDR_T|<null>;PHONES_T|VARYING ARRAY|3|<null>|VARCHAR2|15");
    EXPECT_EQ(s->Rows("SELECT owner, type_name FROM all_types WHERE owner = 'VZ_CONF_TYPES' AND typecode = "
                      "'OBJECT' ORDER BY 2"),
              "VZ_CONF_TYPES|ADDR_T;VZ_CONF_TYPES|PERSON_T");
    // The query the data-type editor runs for its tree of user types.
    EXPECT_EQ(s->Rows("select NVL(t.owner,'DEFAULT'), t.type_name from SYS.all_types t where t.typecode IN "
                      "('OBJECT','COLLECTION') AND t.INCOMPLETE ='NO' AND t.owner = 'VZ_CONF_TYPES' ORDER BY 2"),
              "VZ_CONF_TYPES|ADDRS_T;VZ_CONF_TYPES|ADDR_T;VZ_CONF_TYPES|PERSON_T;VZ_CONF_TYPES|PHONES_T");
}

TEST_F(ConformanceTypes, TablesStoreValuesMadeByTheTypesConstructors)
{
    s->Rows("CREATE TABLE people (id NUMBER, who person_t, phones phones_t)");
    s->Rows("INSERT INTO people VALUES (1, person_t('Ann', addr_t('Main St 1', 'Springfield', 12345)), "
            "phones_t('555-1', '555-2'))");
    s->Rows("INSERT INTO people VALUES (2, NULL, phones_t())");
    EXPECT_EQ(s->Rows("SELECT data_type FROM user_tab_columns WHERE table_name = 'PEOPLE' ORDER BY column_id"),
              "NUMBER;PERSON_T;PHONES_T");
    EXPECT_EQ(s->Rows("SELECT id FROM people WHERE who IS NULL"), "2");
    // An object is NULL only when there is no object, whatever its attributes hold.
    s->Rows("INSERT INTO people VALUES (3, person_t(NULL, addr_t(NULL, NULL, NULL)), NULL)");
    s->Rows("INSERT INTO people VALUES (4, person_t('Bo', NULL), NULL)");
    // Row 1 is complete, row 2 has no person, row 3 has a person and a home whose attributes are
    // all null, and row 4 has a person without a home. So p.who.home IS NULL finds 2 and 4 but not
    // 3, and p.who.home.zip IS NULL finds 2, 3 and 4, since a path through a missing object gives
    // null.
    const struct {
        const char* where;
        const char* ids;
    } tests[] = {
        {"who IS NULL", "2"},
        {"who IS NOT NULL", "1;3;4"},
        {"p.who IS NULL", "2"},
        {"NOT p.who IS NULL", "1;3;4"},
        {"p.who.home IS NULL", "2;4"},
        {"p.who.home IS NOT NULL", "1;3"},
        {"p.who.home.zip IS NULL", "2;3;4"},
        {"CASE WHEN p.who IS NOT NULL THEN 1 ELSE 0 END = 1", "1;3;4"},
    };
    for (const auto& c : tests)
        EXPECT_EQ(s->Rows(std::string("SELECT id FROM people p WHERE ") + c.where + " ORDER BY id"), c.ids) << c.where;
    // phones_t is VARRAY(3), so a fourth element must make the insert fail.
    auto tooMany = s->Run("INSERT INTO people VALUES (3, NULL, phones_t('1', '2', '3', '4'))");
    EXPECT_TRUE(tooMany.error.failed());
}

TEST_F(ConformanceTypes, DropTypeRefusesDependentsUnlessForced)
{
    auto dependent = s->Run("DROP TYPE addr_t");
    // The code is the ORA number without its prefix, here ORA-02303 for a type that others depend
    // on.
    EXPECT_EQ(dependent.error.code, 2303) << dependent.error.message;
    auto missing = s->Run("DROP TYPE no_such_t");
    EXPECT_EQ(missing.error.code, 4043) << missing.error.message;
    // Nothing is built on phones_t or addrs_t, so a plain DROP is enough. addr_t is still used by
    // person_t, so it needs FORCE, and person_t stays listed afterwards.
    s->Rows("DROP TYPE phones_t");
    s->Rows("DROP TYPE addrs_t");
    s->Rows("DROP TYPE addr_t FORCE");
    EXPECT_EQ(s->Rows("SELECT type_name FROM user_types ORDER BY 1"), "PERSON_T");
    // The replacement has no home attribute, so the count falls from 2 to 1 and the dropped addr_t
    // is no longer needed.
    s->Rows("CREATE OR REPLACE TYPE person_t AS OBJECT (name VARCHAR2(40))");
    EXPECT_EQ(s->Rows("SELECT attributes FROM user_types WHERE type_name = 'PERSON_T'"), "1");
}

}  // namespace
