// Conformance: character functions and expressions of VARCHAR2 values are
// VARCHAR2s of the length Oracle gives them, in the columns CREATE TABLE ...
// AS SELECT and CREATE VIEW make; DBMS_LOB's reading functions take a BLOB as they take a
// CLOB.
#include <gtest/gtest.h>

#include "db_session.h"

namespace {

class ConformanceCharacterResults : public testing::Test {
protected:
    void SetUp() override
    {
        pw = sbtest::FreshUser("VZ_CONF_CHARS");
        s = std::make_unique<sbtest::Session>("vz_conf_chars", pw);
        ASSERT_TRUE(s->ok()) << s->login_error().message;
        s->Rows("CREATE TABLE src (v VARCHAR2(10), c CHAR(5), l CLOB, b BLOB)");
        s->Rows("INSERT INTO src VALUES ('abcabc', 'xy', 'long text', hextoraw('0102030402'))");
    }
    std::string pw;
    std::unique_ptr<sbtest::Session> s;
};

// Each select item, and the type and length its column gets (Oracle's
// lengths: a literal pad length, the argument's length for SUBSTR and the
// functions that never lengthen, room for every replacement for REPLACE).
const struct {
    const char* item;
    const char* column;  // DATA_TYPE|DATA_LENGTH
} kItems[] = {
    {"RPAD('x', 10, 'x')", "VARCHAR2|10"},
    {"SUBSTR('abc', 1, 2)", "VARCHAR2|2"},
    {"LPAD(v, 25)", "VARCHAR2|25"},
    {"RPAD(c, 3)", "VARCHAR2|3"},
    {"SUBSTR(v, 3)", "VARCHAR2|10"},
    {"SUBSTR(v, 2, 4)", "VARCHAR2|4"},
    {"UPPER(v)", "VARCHAR2|10"},
    {"LOWER(c)", "CHAR|5"},
    {"INITCAP(v)", "VARCHAR2|10"},
    {"TRIM(v)", "VARCHAR2|10"},
    {"LTRIM(v, 'a')", "VARCHAR2|10"},
    {"RTRIM(c)", "VARCHAR2|5"},
    {"TRANSLATE(v, 'abc', 'xy')", "VARCHAR2|10"},
    {"REPLACE(v, 'bc')", "VARCHAR2|10"},
    {"REPLACE(v, 'b', '')", "VARCHAR2|10"},
    {"REPLACE(v, 'abc', 'z')", "VARCHAR2|10"},
    {"REPLACE(v, 'a', 'xyz')", "VARCHAR2|30"},
    {"REPLACE(v, 'ab', 'xyz')", "VARCHAR2|15"},
    {"REPLACE(v, v, v)", "VARCHAR2|4000"},
    {"UPPER(SUBSTR(v, 1, 4))", "VARCHAR2|4"},
    {"UPPER(l)", "CLOB|4000"},
    // The character expressions: || the sum of its sides, NULLIF its first
    // argument, NVL, COALESCE, CASE and DECODE their longest result; a
    // literal, and || or CASE of CHARs alone, are CHARs.
    {"v || ', ' || c", "VARCHAR2|17"},
    {"v || ''", "VARCHAR2|10"},
    {"UPPER(v) || SUBSTR(v, 1, 2)", "VARCHAR2|12"},
    {"c || 'ab'", "CHAR|7"},
    {"'abc'", "CHAR|3"},
    {"NULLIF(v, 'abc')", "VARCHAR2|10"},
    {"NULLIF(c, 'xy')", "CHAR|5"},
    {"NVL(v, 'abcdefghijklmno')", "VARCHAR2|15"},
    {"NVL(c, v)", "VARCHAR2|10"},
    {"COALESCE(NULL, c, 'abcdefg')", "VARCHAR2|7"},
    {"CASE WHEN v > 'a' THEN v ELSE 'abc' END", "VARCHAR2|10"},
    {"CASE WHEN v > 'a' THEN 'yes' ELSE 'no' END", "CHAR|3"},
    {"DECODE(v, 'abcabc', 'one', 'x', v, 'other')", "VARCHAR2|10"},
    {"DECODE(v, 'abcabc', 'one', 'other')", "VARCHAR2|5"},
    {"v || l", "CLOB|4000"},
    // A NUMBER or DATE side is the text TO_CHAR makes of it: a number's is
    // at most 40 characters, a date's as long as the session's date format
    // (DD-MON-RR) writes. (Judgment: Oracle documents the 40 of a number's
    // text; the date's length is taken from the format, as Oracle sizes
    // TO_CHAR of a date by its model.) Either way || is a VARCHAR2.
    {"v || 1", "VARCHAR2|50"},
    {"v || SYSDATE", "VARCHAR2|19"},
    {"TO_CHAR(LENGTH(v)) || v", "VARCHAR2|50"},
    {"TO_CHAR(SYSDATE)", "VARCHAR2|9"},
};

TEST_F(ConformanceCharacterResults, CreateTableAsSelectAndViewsKeepVarchar2Columns)
{
    std::string items, expected;
    for (size_t i = 0; i < std::size(kItems); ++i) {
        items += std::string(i ? ", " : "") + kItems[i].item + " c" + std::to_string(i);
        expected += std::string(i ? ";" : "") + "C" + std::to_string(i) + "|" + kItems[i].column;
    }
    s->Rows("CREATE TABLE made AS SELECT " + items + " FROM src");
    s->Rows("CREATE VIEW seen AS SELECT " + items + " FROM src");
    for (const char* name : {"MADE", "SEEN"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s->Rows(std::string("SELECT column_name, data_type, data_length FROM user_tab_columns "
                                      "WHERE table_name = '") + name + "' ORDER BY column_id"),
                  expected);
    }
    // The values are those of the functions, whole.
    EXPECT_EQ(s->Rows("SELECT c0, c1, c3, c4, c5, c6, c12, c14, c16, c17, c19 FROM made"),
              "xxxxxxxxxx|ab|xy |cabc|bcab|ABCABC|xyxy|acac|xyzbcxyzbc|xyzcxyzc|ABCA");
    EXPECT_EQ(s->Rows("SELECT c0, c1, c3, c16 FROM seen"), "xxxxxxxxxx|ab|xy |xyzbcxyzbc");
    EXPECT_EQ(s->Rows("SELECT c21, c22, c23, c24, c25, c26, c31, c32, c33, c34 FROM made"),
              "abcabc, xy   |abcabc|ABCABCab|xy   ab|abc|abcabc|abcabc|yes|one|one");
    EXPECT_EQ(s->Rows("SELECT c21, c24, c32 FROM seen"), "abcabc, xy   |xy   ab|yes");
    EXPECT_EQ(s->Rows("SELECT c36, c38, LENGTH(c37) FROM made"), "abcabc1|6abcabc|15");
    EXPECT_EQ(s->Rows("SELECT c36, c38 FROM seen"), "abcabc1|6abcabc");
    // Only the CLOB columns have a LOB segment.
    EXPECT_EQ(s->Rows("SELECT column_name FROM user_lobs WHERE table_name = 'MADE' ORDER BY column_name"),
              "C20;C35");
}

TEST_F(ConformanceCharacterResults, DbmsLobReadsABlob)
{
    EXPECT_EQ(s->Rows("SELECT dbms_lob.getlength(b), rawtohex(dbms_lob.substr(b, 2, 1)), "
                      "rawtohex(dbms_lob.substr(b, 10, 4)) FROM src"),
              "5|0102|0402");
    // INSTR's pattern is a RAW: given as characters, they are its hex digits.
    EXPECT_EQ(s->Rows("SELECT dbms_lob.instr(b, hextoraw('02')), dbms_lob.instr(b, hextoraw('02'), 1, 2), "
                      "dbms_lob.instr(b, '0304'), dbms_lob.instr(b, hextoraw('05')), "
                      "dbms_lob.instr(b, hextoraw('02'), 3) FROM src"),
              "2|5|3|0|5");
    EXPECT_EQ(s->Rows("SELECT dbms_lob.compare(b, b), dbms_lob.compare(b, hextoraw('0103')), "
                      "dbms_lob.compare(b, hextoraw('01'), 1) FROM src"),
              "0|-1|0");
    // A NULL LOB on either side compares as NULL, not as a difference.
    EXPECT_EQ(s->Rows("SELECT nvl(to_char(dbms_lob.compare(b, (SELECT b FROM src WHERE 1 = 0))), 'null'), "
                      "nvl(to_char(dbms_lob.compare((SELECT b FROM src WHERE 1 = 0), "
                      "(SELECT b FROM src WHERE 1 = 0))), 'null'), "
                      "nvl(to_char(dbms_lob.compare((SELECT l FROM src WHERE 1 = 0), l)), 'null') FROM src"),
              "null|null|null");
    // The same calls of a CLOB read characters, as before.
    EXPECT_EQ(s->Rows("SELECT dbms_lob.getlength(l), dbms_lob.substr(l, 4, 6), dbms_lob.instr(l, 't', 1, 2) FROM src"),
              "9|text|9");
    // In PL/SQL too.
    auto r = s->Run("DECLARE b BLOB; n NUMBER; BEGIN SELECT b INTO b FROM src; n := dbms_lob.getlength(b); "
                    "IF n <> 5 THEN raise_application_error(-20001, 'length ' || n); END IF; END;");
    EXPECT_FALSE(r.error.failed()) << r.error.message;
}

// EMPTY_BLOB(), as EMPTY_CLOB(): a LOB of length 0, which is not NULL, in
// a column's default, INSERT, UPDATE and PL/SQL.
TEST_F(ConformanceCharacterResults, EmptyBlobIsALobOfNoBytes)
{
    s->Rows("CREATE TABLE eb (id NUMBER, b BLOB DEFAULT EMPTY_BLOB())");
    s->Rows("INSERT INTO eb (id) VALUES (1)");
    s->Rows("INSERT INTO eb VALUES (2, EMPTY_BLOB())");
    s->Rows("INSERT INTO eb VALUES (3, NULL)");
    s->Rows("UPDATE eb SET b = EMPTY_BLOB() WHERE id = 3");
    s->Rows("INSERT INTO eb VALUES (4, NULL)");
    auto r = s->Run("DECLARE b BLOB := EMPTY_BLOB(); BEGIN\n"
                    "  IF b IS NULL OR dbms_lob.getlength(b) <> 0 THEN raise_application_error(-20001, 'not empty'); "
                    "END IF;\n"
                    "  INSERT INTO eb VALUES (5, b);\n"
                    "  UPDATE eb SET b = EMPTY_BLOB() WHERE id = 4;\n"
                    "END;");
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    EXPECT_EQ(s->Rows("SELECT id, dbms_lob.getlength(b), NVL2(b, 'lob', 'null') FROM eb ORDER BY id"),
              "1|0|lob;2|0|lob;3|0|lob;4|0|lob;5|0|lob");
    EXPECT_EQ(s->Rows("SELECT dbms_lob.getlength(EMPTY_BLOB()), dbms_lob.getlength(EMPTY_CLOB()) FROM dual"), "0|0");
}

}  // namespace
