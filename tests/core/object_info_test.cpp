/*
 * Checks the two conversions between object type codes and their texts, and the copying of
 * kxObjectInfo with its parent. The conversions are not exact opposites: several codes share a
 * text, and some texts are not read back at all, so the table states the way back separately for
 * each code.
 */
#include <gtest/gtest.h>

#include "core/object_info.h"

#include <iterator>

using namespace COMMOM;

namespace {

// One row of the round trip from code to text to code; back differs from code where the text is
// shared or not recognised.
struct TypeCase {
    int code;
    const char* text;   // what ObjectType2String gives
    int back;           // what String2ObjectType gives for that text
};

// Every code, with the catalog text and where the text leads back to.
const TypeCase kTypes[] = {
    {0, "NONE", 0},                      {1, "TABLE", 1},
    {2, "CLUSTER", 2},                   {3, "VIEW", 3},
    {4, "PROCEDURE", 4},                 {5, "SEQUENCE", 5},
    {6, "PACKAGE", 6},                   {7, "PACKAGE BODY", 7},
    {8, "TYPE", 8},                      {9, "TYPE BODY", 9},
    {10, "TYPE", 8},                     {11, "FUNCTION", 11},
    {12, "TRIGGER", 12},                 {13, "CONSTRAINT", 13},
    {14, "Primary Key", 0},              {15, "Unique Key", 0},
    {16, "Foreign Key", 0},              {17, "Check Constraint", 0},
    {18, "INDEX", 18},                   {19, "INDEX", 18},
    {20, "INDEX", 18},                   {21, "SYNONYM", 21},
    {22, "NONE", 0},                     {23, "DATABASE LINK", 23},
    {24, "MATERIALIZED VIEW", 24},       {25, "USER", 0},
    {26, "MATERIALIZED VIEW LOG", 26},   {27, "JAVA SOURCE", 27},
    {28, "NONE", 0},                     {29, "LIBRARY", 29},
    {30, "QUEUE", 30},                   {31, "JAVA CLASS", 31},
    {32, "JAVA RESOURCE", 32},           {33, "TABLE", 1},
};

}  // namespace

TEST(ObjectType, EveryCodeHasItsCatalogTextAndLeadsBackWhereTheTextSays)
{
    // Codes 0 to 33 need one row each, so a new code without a row is noticed only if this number
    // is raised with it.
    ASSERT_EQ(std::size(kTypes), 34u);
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.code);
        const wxString text = ObjectType2String(static_cast<ObjectType>(c.code));
        EXPECT_EQ(text, c.text);
        // Shared texts lead to one code: 10 gives "TYPE" and comes back as 8, while 19 and 20 give
        // "INDEX" and come back as 18. "Primary Key", the text of 14, comes back as 0.
        EXPECT_EQ(String2ObjectType(text), c.back);
    }
}

TEST(ObjectType, CodesOutOfRangeGiveNone)
{
    // 34 is the first code past the table. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int before the minus is applied.
    for (int code : {-1, 34, 35, 1000, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ObjectType2String(static_cast<ObjectType>(code)), "NONE");
    }
}

TEST(ObjectType, TextsAreMatchedWholeAndCaseSensitively)
{
    // The key types are read in capitals, with or without the second word, though
    // ObjectType2String writes them in mixed case: "PRIMARY KEY" gives 14 and "Primary Key" gives
    // 0. Extra blanks are not removed.
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"PRIMARY", 14},        {"PRIMARY KEY", 14},  {"CHECK", 17},
        {"CHECK CONSTRAINT", 17}, {"FOREIGN", 16},    {"FOREIGN KEY", 16},
        {"UNIQUE", 15},         {"UNIQUE KEY", 15},   {"Primary Key", 0},
        {"USER", 0},            {"DIRECTORY", 0},     {"DATABASE", 0},
        {"table", 0},           {" TABLE", 0},        {"TABLE ", 0},
        {"", 0},                {"Table", 0},         {"PACKAGE  BODY", 0},
        {"MATERIALIZED", 0},    {"JAVA", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(String2ObjectType(c.text), c.code);
    }
}

TEST(ObjectInfo, ACopyCarriesItsOwnParent)
{
    kxObjectInfo info;
    EXPECT_TRUE(info.name.empty());
    EXPECT_TRUE(info.owner.empty());
    EXPECT_TRUE(info.parent.name.empty());
    EXPECT_TRUE(info.parent.owner.empty());

    info.name = "EMP_PK";
    info.owner = "SCOTT";
    info.type = OT_PRIMARY_KEY;
    info.status = 2;
    info.parent.name = "EMP";
    info.parent.owner = "SCOTT";
    info.parent.type = OT_TABLE;

    kxObjectInfo copy = info;
    EXPECT_EQ(copy.name, "EMP_PK");
    EXPECT_EQ(copy.type, OT_PRIMARY_KEY);
    EXPECT_EQ(copy.status, 2);
    EXPECT_EQ(copy.parent.name, "EMP");
    EXPECT_EQ(copy.parent.type, OT_TABLE);

    // Changing the copy's parent must leave the original's alone. A parent shared between the two
    // objects would fail the checks that follow.
    copy.parent.name = "DEPT";
    copy.parent.type = OT_VIEW;
    EXPECT_EQ(info.parent.name, "EMP");
    EXPECT_EQ(info.parent.type, OT_TABLE);

    // Assignment to an existing object is checked apart from copy construction, because C++ uses a
    // different member function for it.
    kxObjectInfo assigned;
    assigned = copy;
    EXPECT_EQ(assigned.parent.name, "DEPT");
    EXPECT_EQ(assigned.owner, "SCOTT");
}
