// Conformance: an unnamed select item is headed by its own text, cut to 30
// bytes; text of any script runs, whichever character the cut meets.
#include <gtest/gtest.h>

#include "db_session.h"

namespace {

class ConformanceDerivedNames : public testing::Test {
protected:
    void SetUp() override
    {
        pw = sbtest::FreshUser("VZ_CONF_NAMES");
        s = std::make_unique<sbtest::Session>("vz_conf_names", pw);
        ASSERT_TRUE(s->ok()) << s->login_error().message;
        s->Rows("CREATE TABLE texts (t VARCHAR2(200 CHAR))");
    }
    std::string pw;
    std::unique_ptr<sbtest::Session> s;
};

TEST_F(ConformanceDerivedNames, AHeadingIsCutOnAWholeCharacter)
{
    // The heading starts with the quote of the literal: a character after
    // `fill` letters takes bytes fill + 2 on, so the cases put one of 2, 3
    // and 4 bytes across the 30th byte at every place it can stand, and
    // one that ends right on it.
    const struct {
        int fill;
        const char* character;
        const char* kept;  // what of the character the heading keeps
    } cases[] = {
        {28, "\xC3\xAB", ""},                   // ë: bytes 30-31
        {27, "\xC3\xAB", "\xC3\xAB"},           // ë: bytes 29-30
        {28, "\xE5\x8C\x97", ""},               // 北: bytes 30-32
        {27, "\xE5\x8C\x97", ""},               // 北: bytes 29-31
        {26, "\xE5\x8C\x97", "\xE5\x8C\x97"},   // 北: bytes 28-30
        {28, "\xF0\x9F\x98\x80", ""},           // 😀: bytes 30-33
        {27, "\xF0\x9F\x98\x80", ""},           // 😀: bytes 29-32
        {26, "\xF0\x9F\x98\x80", ""},           // 😀: bytes 28-31
        {25, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // 😀: bytes 27-30
    };
    for (const auto& c : cases) {
        const std::string value = std::string(static_cast<size_t>(c.fill), 'a') + c.character + "z";
        const std::string item = "'" + value + " '||1";
        SCOPED_TRACE(item);
        const std::string heading = "'" + std::string(static_cast<size_t>(c.fill), 'A') + c.kept;
        auto r = s->Run("SELECT " + item + " FROM dual");
        ASSERT_FALSE(r.error.failed()) << r.error.message;
        ASSERT_EQ(r.columns.size(), 1u);
        EXPECT_EQ(r.columns[0], heading);
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0], value + " 1");

        auto inserted = s->Run("INSERT INTO texts SELECT " + item + " FROM dual");
        ASSERT_FALSE(inserted.error.failed()) << inserted.error.message;
        EXPECT_EQ(inserted.affected, 1);
    }
    EXPECT_EQ(s->Rows("SELECT count(*) FROM texts WHERE t LIKE '%z 1'"), "9");
}

TEST_F(ConformanceDerivedNames, TextOfManyScriptsRunsWithoutAnAlias)
{
    const std::string item = "'Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xC5\x81\xC3\xB3" "d\xC5\xBA \xE5\x8C\x97\xE4\xBA\xAC "
                             "\xC3\x91" "and\xC3\xBA '||1";
    auto r = s->Run("SELECT " + item + " FROM DUAL");
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    // The 30th byte falls inside the second of the two Chinese characters.
    EXPECT_EQ(r.columns.at(0), "'ZO\xC3\xAB \xC3\x85NGSTR\xC3\xB6M \xC5\x81\xC3\xB3" "D\xC5\xBA \xE5\x8C\x97");
    EXPECT_EQ(r.Text(), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xC5\x81\xC3\xB3" "d\xC5\xBA \xE5\x8C\x97\xE4\xBA\xAC "
                        "\xC3\x91" "and\xC3\xBA 1");
    s->Rows("INSERT INTO texts SELECT " + item + " FROM DUAL");
    EXPECT_EQ(s->Rows("SELECT count(*) FROM texts"), "1");
}

}  // namespace
