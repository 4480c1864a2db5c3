/*
 * Checks the two text steps behind typed binds, without a database. FindBindPlaceholders takes a
 * placeholder such as :own<CHAR[31],in> apart, and OtlSqlToOciSQL cuts the annotation away so that
 * only :own is left in the statement.
 */
#include <gtest/gtest.h>

#include "db/bind_placeholder.h"
#include "db/query.h"

namespace {

TEST(QueryPlaceholderTest, FindsNameTypeSizeAndDirection)
{
    struct Case {
        const char* text;
        const char* name;
        const char* type;
        int size;
        bool out;
    };
    // A size of -1 means that none was given, and a placeholder without a direction counts as in.
    // The type keeps its spelling, while the direction is matched in either case. A missing
    // closing bracket, as in CHAR[31>, still yields 31.
    const Case cases[] = {
        {":own<CHAR[31],in>", ":own", "CHAR", 31, false},
        {":ID<int,in>", ":ID", "int", -1, false},
        {":jobid<int>", ":jobid", "int", -1, false},
        {":ndate<timestamp,in>", ":ndate", "timestamp", -1, false},
        {":comm<CHAR[1000]>", ":comm", "CHAR", 1000, false},
        {":F2<CHAR[31>", ":F2", "CHAR", 31, false},
        {":DEVL_ID<CHAR[25],out>", ":DEVL_ID", "CHAR", 25, true},
        {":x<char,OUT>", ":x", "char", -1, true},
        {":<int>", ":", "int", -1, false},
    };
    for (const Case& c : cases) {
        const std::vector<BindPlaceholder> found = FindBindPlaceholders(c.text);
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_EQ(found[0].name, c.name) << c.text;
        EXPECT_EQ(found[0].type, c.type) << c.text;
        EXPECT_EQ(found[0].Size(), c.size) << c.text;
        EXPECT_EQ(found[0].IsOut(), c.out) << c.text;
        // The length spans the whole annotated text, from the colon to the closing angle bracket.
        EXPECT_EQ(found[0].length, strlen(c.text)) << c.text;
    }
}

TEST(QueryPlaceholderTest, ReductionKeepsEverythingBetweenPlaceholders)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The annotation must follow the name directly and hold no blank, so ":c <d>" and ":a<in t>"
    // stay as they are. Only the bracket that closes the annotation goes: in "<:x<int>>:y<int>"
    // the outer pair survives as "<:x>:y". A repeated name is reduced at each place.
    const Case cases[] = {
        {"select object_type from sys.all_objects\nwhere owner = :own<char[31],in> AND "
         "object_name = :name<char[31],in>",
         "select object_type from sys.all_objects\nwhere owner = :own AND object_name = :name"},
        {"declare\ndoa__boolean1 boolean := sys.diutil.int_to_bool(:broken<int,in>);\nbegin\n"
         "sys.dbms_job.broken(:job<int,in>, broken => doa__boolean1, next_date => "
         ":next_date<timestamp,in>);\nend;\n",
         "declare\ndoa__boolean1 boolean := sys.diutil.int_to_bool(:broken);\nbegin\n"
         "sys.dbms_job.broken(:job, broken => doa__boolean1, next_date => :next_date);\nend;\n"},
        {"where a < :x<int> and b > 2", "where a < :x and b > 2"},
        {"where a <:x<int>>:y<int>", "where a <:x>:y"},
        {"no placeholders: a<b> :c <d>", "no placeholders: a<b> :c <d>"},
        {"x := :id<int,in>; y := :id<int,in>", "x := :id; y := :id"},
        {"insert into t values (:a<int>) RETURNING ROWID INTO :DEVL_ID<CHAR[25],out>",
         "insert into t values (:a) RETURNING ROWID INTO :DEVL_ID"},
        {"::a<int>", "::a"},
        {":a<in t>", ":a<in t>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kxQuery::OtlSqlToOciSQL(c.in), c.out) << c.in;
}

}  // namespace
