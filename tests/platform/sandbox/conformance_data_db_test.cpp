// Conformance: statements that change data or the dictionary, each in a user
// of the test's own, with the answers Oracle documents (MERGE, loops in
// hierarchical data, CHAR semantics, DDL as the dictionary shows it).
#include <gtest/gtest.h>

#include "db_session.h"
#include "sandbox/test_access.h"

// Runs DML and DDL against the sandbox and compares the data and the dictionary with the answers
// expected of Oracle. Each test makes a user with FreshUser and works in a Session of that user,
// and its later steps build on rows and tables left by earlier ones. Rows gives a result as one
// string, with "|" between columns, ";" between rows and "<null>" for NULL. Run gives the error,
// the affected count and the rows, and is used where a failure or a count matters.
TEST(ConformanceData, MergeBranchesWithTheirConditions)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_MERGE");
    sbtest::Session s("vz_conf_merge", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE bonuses (empno NUMBER PRIMARY KEY, bonus NUMBER)");
    s.Rows("CREATE TABLE staff (empno NUMBER, sal NUMBER, deptno NUMBER)");
    // 7499 is in department 30, which the first MERGE's source query leaves out, so it can be
    // neither matched nor inserted there. 7369 does reach the insert branch, but its salary of 800
    // fails that branch's WHERE.
    for (const char* row : {"7782, 2450, 10", "7839, 5000, 10", "7934, 1300, 10", "7369, 800, 20",
                            "7788, 3000, 20", "7902, 3000, 20", "7499, 1600, 30"})
        s.Rows(std::string("INSERT INTO staff VALUES (") + row + ")");
    s.Rows("INSERT INTO bonuses VALUES (7839, 100)");
    s.Rows("INSERT INTO bonuses VALUES (7782, 950)");
    s.Rows("INSERT INTO bonuses VALUES (7934, -1)");
    // MATCHED: 7839 gets 100 + 500; 7782 would get 950 + 245 > 1000 and is
    // deleted; 7934 fails the update's WHERE, so it is neither updated nor
    // deleted. NOT MATCHED: only rows passing the insert's WHERE come in.
    auto r = s.Run("MERGE INTO bonuses b USING (SELECT empno, sal FROM staff WHERE deptno IN (10, 20)) e "
                   "ON (b.empno = e.empno) "
                   "WHEN MATCHED THEN UPDATE SET b.bonus = b.bonus + e.sal * 0.1 WHERE b.bonus > 0 "
                   "DELETE WHERE b.bonus > 1000 "
                   "WHEN NOT MATCHED THEN INSERT (b.empno, b.bonus) VALUES (e.empno, 1) WHERE e.sal >= 3000");
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    EXPECT_EQ(s.Rows("SELECT empno FROM bonuses ORDER BY empno"), "7788;7839;7902;7934");
    // empno is the primary key, so the count reaches 4 only if each of the four remaining rows has
    // exactly its expected bonus. 7839 had 100 and gets 10 percent of 5000, which makes 600.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM bonuses WHERE (empno = 7839 AND bonus = 600) OR "
                     "(empno = 7934 AND bonus = -1) OR (empno IN (7788, 7902) AND bonus = 1)"),
              "4");
    // The ON condition names only a target column and a constant. No row has 7369 yet, so the
    // single row of dual counts as not matched and is inserted once.
    s.Rows("MERGE INTO bonuses USING dual ON (empno = 7369) WHEN NOT MATCHED THEN INSERT VALUES (7369, 0)");
    EXPECT_EQ(s.Rows("SELECT bonus FROM bonuses WHERE empno = 7369"), "0");
    // Without a WHERE of the update every matched row is updated; DELETE
    // WHERE then removes those it names. All of them count as merged.
    auto all = s.Run("MERGE INTO bonuses b USING staff e ON (b.empno = e.empno) "
                     "WHEN MATCHED THEN UPDATE SET b.bonus = 7 DELETE WHERE e.sal < 1000");
    ASSERT_FALSE(all.error.failed()) << all.error.message;
    // The five matches are 7369, 7788, 7839, 7902 and 7934. 7369 is updated and then deleted
    // because its source salary is 800, yet it is counted once, so 5 are affected and 4 remain.
    EXPECT_EQ(all.affected, 5);
    EXPECT_EQ(s.Rows("SELECT empno || ':' || bonus FROM bonuses ORDER BY empno"), "7788:7;7839:7;7902:7;7934:7");
}

TEST(ConformanceData, LoopsInHierarchicalData)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_LOOP");
    sbtest::Session s("vz_conf_loop", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE nodes (id NUMBER, parent NUMBER)");
    // The parents form the ring 1 -> 2 -> 3 -> 1, and node 4 hangs off 2 as a leaf outside the
    // ring.
    s.Rows("INSERT INTO nodes VALUES (1, 3)");
    s.Rows("INSERT INTO nodes VALUES (2, 1)");
    s.Rows("INSERT INTO nodes VALUES (3, 2)");
    s.Rows("INSERT INTO nodes VALUES (4, 2)");
    // Walking down from 1 reaches 2 and then 3, whose child is 1 again, an ancestor on the same
    // path. Without NOCYCLE that fails the whole query.
    auto loop = s.Run("SELECT id FROM nodes START WITH id = 1 CONNECT BY PRIOR id = parent");
    EXPECT_EQ(loop.error.code, 1436) << loop.error.message;
    EXPECT_EQ(loop.error.message, "ORA-01436: CONNECT BY loop in user data");
    // NOCYCLE drops the step back to 1 and flags the row where it would happen, which is 3 at
    // level 3. Node 4 is at the same level and comes after 3 through ORDER SIBLINGS BY, with no
    // flag.
    EXPECT_EQ(s.Rows("SELECT id, LEVEL, CONNECT_BY_ISCYCLE FROM nodes START WITH id = 1 "
                     "CONNECT BY NOCYCLE PRIOR id = parent ORDER SIBLINGS BY id"),
              "1|1|0;2|2|0;3|3|1;4|3|0");
}

TEST(ConformanceData, CharValuesAreBlankPadded)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_CHAR");
    sbtest::Session s("vz_conf_char", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE codes (c CHAR(5), v VARCHAR2(5))");
    s.Rows("INSERT INTO codes VALUES ('ab', 'ab')");
    // The brackets and the appended bar make trailing blanks visible. The bar at the end of the
    // last value comes from the query and is not a column separator. SUBSTR from 2 keeps the
    // padding, leaving b and three blanks.
    EXPECT_EQ(s.Rows("SELECT '[' || c || ']', c || v, LENGTH(c), LENGTH(v), SUBSTR(c, 2) || '|' FROM codes"),
              "[ab   ]|ab   ab|5|2|b   |");
    // The padding belongs to the value itself, so a plain select returns all five characters too.
    EXPECT_EQ(s.Rows("SELECT c FROM codes"), "ab   ");
    // a CHAR column compared with a literal: blank-padded comparison
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM codes WHERE c = 'ab'"), "1");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM codes WHERE c = 'ab   '"), "1");
}

TEST(ConformanceData, DdlAsTheDictionaryShowsIt)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_DDL");
    sbtest::Session s("vz_conf_ddl", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE nums (a INTEGER, b INT, c SMALLINT, d NUMBER(38), e NUMBER, f NUMBER(7,2))");
    // INTEGER, INT and SMALLINT show a null precision with scale 0, which sets them apart from
    // NUMBER(38) with precision 38 and from plain NUMBER, where both are null.
    EXPECT_EQ(s.Rows("SELECT column_name, data_type, data_length, data_precision, data_scale FROM user_tab_columns "
                     "WHERE table_name = 'NUMS' ORDER BY column_id"),
              "A|NUMBER|22|<null>|0;B|NUMBER|22|<null>|0;C|NUMBER|22|<null>|0;D|NUMBER|22|38|0;"
              "E|NUMBER|22|<null>|<null>;F|NUMBER|22|7|2");
    s.Rows("INSERT INTO nums VALUES (1, 2, 3, 4, 5, 6.5)");
    EXPECT_EQ(s.Rows("SELECT a + b + c FROM nums"), "6");

    // a positional INSERT after ALTER TABLE ADD fills the new column
    s.Rows("ALTER TABLE nums ADD (g VARCHAR2(10), h DATE)");
    s.Rows("INSERT INTO nums VALUES (7, 8, 9, 10, 11, 12, 'new', NULL)");
    // The row inserted before the ALTER reads NULL in the added column, while the new row has the
    // seventh value of its list.
    EXPECT_EQ(s.Rows("SELECT a, g FROM nums ORDER BY a"), "1|<null>;7|new");
    EXPECT_EQ(s.Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'NUMS' AND column_id > 6 "
                     "ORDER BY column_id"),
              "G;H");
    // A ROWID read in a subquery must find exactly its own row, also for a row older than the
    // added columns.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM nums WHERE ROWID = (SELECT ROWID FROM nums WHERE a = 1)"), "1");

    s.Rows("CREATE SEQUENCE plain_seq");
    s.Rows("CREATE SEQUENCE down_seq INCREMENT BY -1");
    s.Rows("CREATE SEQUENCE small_seq START WITH 5 MAXVALUE 100 NOCACHE CYCLE");
    // No number has been drawn, so last_number is still the start value: -1 for the descending
    // sequence, 1 by default and 5 as declared. A sequence without a cache clause shows 20 and
    // NOCACHE shows 0. SMALL_SEQ keeps the default minimum of 1 although it starts at 5.
    EXPECT_EQ(s.Rows("SELECT sequence_name, min_value, max_value, increment_by, cycle_flag, order_flag, cache_size, "
                     "last_number FROM user_sequences ORDER BY sequence_name"),
              "DOWN_SEQ|-999999999999999999999999999|-1|-1|N|N|20|-1;"
              "PLAIN_SEQ|1|9999999999999999999999999999|1|N|N|20|1;"
              "SMALL_SEQ|1|100|1|Y|N|0|5");
}

TEST(ConformanceData, MultiTableInserts)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_INSALL");
    sbtest::Session s("vz_conf_insall", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE staff (empno NUMBER, sal NUMBER, deptno NUMBER)");
    s.Rows("CREATE TABLE high (empno NUMBER, note VARCHAR2(10))");
    s.Rows("CREATE TABLE other (empno NUMBER)");
    // the everyday form: several rows in one statement
    auto all = s.Run("INSERT ALL INTO staff VALUES (7782, 2450, 10) "
                     "INTO staff (empno, sal, deptno) VALUES (7839, 5000, 10) INTO staff VALUES (7369, 800, 20) INTO staff VALUES (7566, 2975, 20) SELECT * FROM dual");
    ASSERT_FALSE(all.error.failed()) << all.error.message;
    EXPECT_EQ(all.affected, 4);  // the rows of all INTOs
    EXPECT_EQ(s.Rows("SELECT empno FROM staff ORDER BY empno"), "7369;7566;7782;7839");
    // FIRST: a row goes to the first branch whose condition holds, else to ELSE
    auto first = s.Run("INSERT FIRST WHEN sal > 2900 THEN INTO high VALUES (empno, 'top') "
                       "WHEN deptno = 10 THEN INTO other VALUES (empno) ELSE INTO other (empno) VALUES (-empno) "
                       "SELECT empno, sal, deptno FROM staff");
    // Each source row lands in one table, so 4 rows in give 4 affected. 7839 and 7566 earn more
    // than 2900 and go to high. 7839 is also in department 10 but does not reach the second
    // branch. 7782 takes that branch, and 7369 falls to ELSE, which stores it negated.
    EXPECT_EQ(first.affected, 4);
    EXPECT_EQ(s.Rows("SELECT empno || note FROM high ORDER BY empno"), "7566top;7839top");
    EXPECT_EQ(s.Rows("SELECT empno FROM other ORDER BY empno"), "-7369;7782");
    // ALL: every branch whose condition holds
    s.Rows("DELETE other");
    s.Rows("INSERT ALL WHEN deptno = 10 THEN INTO other VALUES (deptno) WHEN sal < 3000 THEN INTO other "
           "VALUES (sal) SELECT sal, deptno FROM staff");
    // Department 10 gives two rows of 10, from 7782 and 7839. Salaries below 3000 give 2450, 800
    // and 2975. 7782 satisfies both conditions and so adds two of the five rows.
    EXPECT_EQ(s.Rows("SELECT empno FROM other ORDER BY empno"), "10;10;800;2450;2975");
}

TEST(ConformanceData, CharacterLengthInBytesOrCharacters)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_LEN");
    sbtest::Session s("vz_conf_len", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE names (b VARCHAR2(4), bb VARCHAR2(4 BYTE), c VARCHAR2(4 CHAR), k CHAR(2 CHAR), "
           "kb CHAR(3), n NVARCHAR2(3))");
    // AL32UTF8: a CHAR-semantics column may need 4 bytes a character, NVARCHAR2 (AL16UTF16) 2.
    EXPECT_EQ(s.Rows("SELECT column_name, data_type, data_length, char_length, char_used FROM user_tab_columns "
                     "WHERE table_name = 'NAMES' ORDER BY column_id"),
              "B|VARCHAR2|4|4|B;BB|VARCHAR2|4|4|B;C|VARCHAR2|16|4|C;K|CHAR|8|2|C;KB|CHAR|3|3|B;N|NVARCHAR2|6|3|C");
    // Length limits belong to the column type and must not show up as check constraints on the
    // table.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_constraints WHERE table_name = 'NAMES'"), "0");
    // e-acute is two bytes in AL32UTF8
    s.Rows("INSERT INTO names (b, bb, c, k, kb) VALUES ('\xc3\xa9\xc3\xa9', 'ab\xc3\xa9', "
           "'\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9', '\xc3\xa9\xc3\xa9', 'a\xc3\xa9')");
    // Every statement listed has to fail with 12899. The message is given where the reported sizes
    // are checked as well.
    struct Case {
        const char* sql;
        const char* message;  // "" when only the code is checked
    } cases[] = {
        {"INSERT INTO names (b) VALUES ('a\xc3\xa9\xc3\xa9')",
         "ORA-12899: value too large for column \"VZ_CONF_LEN\".\"NAMES\".\"B\" (actual: 5, maximum: 4)"},
        {"UPDATE names SET bb = 'abc\xc3\xa9'",
         "ORA-12899: value too large for column \"VZ_CONF_LEN\".\"NAMES\".\"BB\" (actual: 5, maximum: 4)"},
        {"INSERT INTO names (kb) VALUES ('\xc3\xa9\xc3\xa9')",
         "ORA-12899: value too large for column \"VZ_CONF_LEN\".\"NAMES\".\"KB\" (actual: 4, maximum: 3)"},
        {"INSERT INTO names (c) VALUES ('\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9')", ""},
        {"INSERT INTO names (k) VALUES ('abc')", ""},
    };
    // The actual size in the messages is in bytes: one ASCII letter and two accented ones make 1 +
    // 2 * 2 = 5 against a limit of 4. The last two cases exceed a limit in characters, five
    // against 4 and three against 2.
    for (const auto& c : cases) {
        auto r = s.Run(c.sql);
        EXPECT_EQ(r.error.code, 12899) << c.sql << ": " << r.error.message;
        if (*c.message) {
            EXPECT_EQ(r.error.message, c.message) << c.sql;
        }
    }
    // The table still has its one row with the first values, so none of the refused statements
    // left a change. Column b holds 2 characters in 4 bytes.
    EXPECT_EQ(s.Rows("SELECT LENGTH(b), LENGTHB(b), LENGTH(k) FROM names"), "2|4|2");
    // MODIFY changes the semantics; ADD brings its own
    s.Rows("ALTER TABLE names MODIFY (b VARCHAR2(4 CHAR))");
    // The new column gives no unit and gets byte semantics, whatever b was just changed to.
    s.Rows("ALTER TABLE names ADD (d VARCHAR2(2))");
    EXPECT_EQ(s.Rows("SELECT column_name, data_length, char_used FROM user_tab_columns "
                     "WHERE table_name = 'NAMES' AND column_name IN ('B', 'D') ORDER BY column_id"),
              "B|16|C;D|2|B");
    // Four accented letters take 8 bytes, which the former limit of 4 bytes would have refused.
    // This update therefore depends on the MODIFY above.
    s.Rows("UPDATE names SET b = '\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9'");
    // Two accented letters need 4 bytes and d has room for 2. The single letter stored next fills
    // it exactly.
    EXPECT_EQ(s.Run("UPDATE names SET d = '\xc3\xa9\xc3\xa9'").error.code, 12899);
    s.Rows("UPDATE names SET d = '\xc3\xa9'");
    EXPECT_EQ(s.Rows("SELECT b, d FROM names"), "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9|\xc3\xa9");
}

// Every reader of a column's type agrees with its declaration: the
// dictionary (DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE,
// CHAR_LENGTH, CHAR_USED as Oracle documents them) and the table's DDL,
// which run again makes the same columns.
TEST(ConformanceData, ColumnTypesAsTheDictionaryAndTheDdlShowThem)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_COLTYPES");
    sbtest::Session s("vz_conf_coltypes", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    struct Case {
        const char* declared;
        const char* dictionary;  // type|length|precision|scale|char length|char used
        const char* ddl;         // as DBMS_METADATA writes it
    };
    // The position in this array becomes the column name, so the first entry is c0. Lengths are in
    // bytes: NVARCHAR2(10) shows 10 * 2 = 20 and CHAR(3 CHAR) shows 3 * 4 = 12. Timestamps report
    // their fractional digits as the scale. An interval has its leading precision in
    // data_precision, so DAY(3) TO SECOND(2) reads 3 and 2.
    const Case cases[] = {
        {"NUMBER", "NUMBER|22|<null>|<null>|0|<null>", "NUMBER"},
        {"NVARCHAR2(10)", "NVARCHAR2|20|<null>|<null>|10|C", "NVARCHAR2(10)"},
        {"CHAR(3 CHAR)", "CHAR|12|<null>|<null>|3|C", "CHAR(3 CHAR)"},
        {"NCHAR(3)", "NCHAR|6|<null>|<null>|3|C", "NCHAR(3)"},
        {"VARCHAR2(5 CHAR)", "VARCHAR2|20|<null>|<null>|5|C", "VARCHAR2(5 CHAR)"},
        {"VARCHAR2(5)", "VARCHAR2|5|<null>|<null>|5|B", "VARCHAR2(5)"},
        {"TIMESTAMP WITH LOCAL TIME ZONE", "TIMESTAMP(6) WITH LOCAL TIME ZONE|11|<null>|6|0|<null>",
         "TIMESTAMP (6) WITH LOCAL TIME ZONE"},
        {"TIMESTAMP(0) WITH LOCAL TIME ZONE", "TIMESTAMP(0) WITH LOCAL TIME ZONE|11|<null>|0|0|<null>",
         "TIMESTAMP (0) WITH LOCAL TIME ZONE"},
        {"TIMESTAMP(3) WITH TIME ZONE", "TIMESTAMP(3) WITH TIME ZONE|13|<null>|3|0|<null>",
         "TIMESTAMP (3) WITH TIME ZONE"},
        {"TIMESTAMP", "TIMESTAMP(6)|11|<null>|6|0|<null>", "TIMESTAMP (6)"},
        {"INTERVAL YEAR TO MONTH", "INTERVAL YEAR(2) TO MONTH|5|2|0|0|<null>", "INTERVAL YEAR (2) TO MONTH"},
        {"INTERVAL DAY(3) TO SECOND(2)", "INTERVAL DAY(3) TO SECOND(2)|11|3|2|0|<null>",
         "INTERVAL DAY (3) TO SECOND (2)"},
    };
    // One pass builds both the column list of the CREATE TABLE and the expected answer. After two
    // cases columns is "c0 NUMBER, c1 NVARCHAR2(10)", and want holds their dictionary strings
    // joined by ";", the row separator of Rows. The queries must therefore order by column_id.
    std::string columns, want;
    int n = 0;
    for (const Case& k : cases) {
        columns += std::string(n ? ", " : "") + "c" + std::to_string(n) + " " + k.declared;
        want += std::string(n ? ";" : "") + k.dictionary;
        ++n;
    }
    ASSERT_FALSE(s.Run("CREATE TABLE w1ty (" + columns + ")").error.failed()) << columns;
    // The text ends inside an open quote. Callers add the table name and the closing quote, which
    // lets the same query read W1TY and later W1TY2.
    const std::string read = "SELECT data_type, data_length, data_precision, data_scale, char_length, char_used "
                             "FROM user_tab_columns WHERE table_name = '";
    EXPECT_EQ(s.Rows(read + "W1TY' ORDER BY column_id"), want);
    const std::string columns_of = "SELECT data_type, data_length, data_precision, data_scale, char_length, "
                                   "char_used FROM ";
    EXPECT_EQ(s.Rows(columns_of + "all_tab_columns WHERE owner = 'VZ_CONF_COLTYPES' AND table_name = 'W1TY' "
                                  "ORDER BY column_id"),
              want);
    // The DBA view is read in a second session, as SYSTEM. It can see the table because CREATE
    // TABLE commits. Both wider views also filter by owner, since they cover other schemas.
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    EXPECT_EQ(system.Rows(columns_of + "dba_tab_columns WHERE owner = 'VZ_CONF_COLTYPES' AND table_name = 'W1TY' "
                                       "ORDER BY column_id"),
              want);
    // These settings hold for the session, so they have to be made in s and before GET_DDL.
    // Without them the DDL would also carry the owner's name and storage clauses.
    ASSERT_FALSE(
        s.Run("BEGIN DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'EMIT_SCHEMA', FALSE); "
              "DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'SEGMENT_ATTRIBUTES', FALSE); END;")
            .error.failed());
    auto got = s.Run("SELECT DBMS_METADATA.GET_DDL('TABLE', 'W1TY') FROM dual");
    ASSERT_FALSE(got.error.failed()) << got.error.message;
    std::string ddl = got.rows.at(0).at(0);
    for (int i = 0; i < n; ++i) {
        const std::string line = "\"C" + std::to_string(i) + "\" " + cases[i].ddl;
        const size_t at = ddl.find(line);
        // The character after the match must be a comma or a line break, so a type followed by
        // something more, such as NUMBER with a precision, does not pass for NUMBER. The npos test
        // comes first because the index is meaningless when nothing was found.
        EXPECT_TRUE(at != std::string::npos && std::string(",\n").find(ddl[at + line.size()]) != std::string::npos)
            << line << " in " << ddl;
    }
    // The DDL run again makes the same columns.
    ddl.replace(ddl.find("\"W1TY\""), 6, "\"W1TY2\"");
    // W1TY still exists, so the DDL can only run under the name just put in its place.
    auto again = s.Run(ddl);
    ASSERT_FALSE(again.error.failed()) << again.error.message << "\n" << ddl;
    EXPECT_EQ(s.Rows(read + "W1TY2' ORDER BY column_id"), want);
}

TEST(ConformanceData, DroppingAColumnAViewUsesLeavesTheViewInvalid)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_VIEWS");
    sbtest::Session s("vz_conf_views", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE t (a NUMBER, b VARCHAR2(10), c NUMBER)");
    s.Rows("INSERT INTO t VALUES (1, 'x', 2)");
    s.Rows("CREATE VIEW v AS SELECT a, b FROM t");
    s.Rows("CREATE VIEW vc AS SELECT a, c FROM t");
    auto dropped = s.Run("ALTER TABLE t DROP COLUMN b");
    ASSERT_FALSE(dropped.error.failed()) << dropped.error.message;
    const char* status = "SELECT object_name, status FROM user_objects WHERE object_type = 'VIEW' ORDER BY 1";
    // Only V selects b. VC reads a and c and must stay valid, so the invalidation goes by column
    // and not by table.
    EXPECT_EQ(s.Rows(status), "V|INVALID;VC|VALID");
    EXPECT_EQ(s.Run("SELECT * FROM v").error.message, "ORA-04063: view \"VZ_CONF_VIEWS.V\" has errors");
    EXPECT_EQ(s.Rows("SELECT * FROM vc"), "1|2");
    // the column is back: the next use recompiles the view
    s.Rows("ALTER TABLE t ADD (b VARCHAR2(10))");
    // The column comes back empty, as its old values went with the drop. The update gives it a
    // value for the view to return.
    s.Rows("UPDATE t SET b = 'y'");
    // This select is the use that recompiles V, so it has to come before the status check that
    // expects VALID.
    EXPECT_EQ(s.Rows("SELECT a, b FROM v"), "1|y");
    EXPECT_EQ(s.Rows(status), "V|VALID;VC|VALID");
    EXPECT_EQ(s.Rows("SELECT text FROM user_views WHERE view_name = 'V'"), "SELECT a, b FROM t");
    // One statement drops a column of each view, b for V and c for VC, so both turn invalid.
    s.Rows("ALTER TABLE t DROP (b, c)");
    EXPECT_EQ(s.Rows(status), "V|INVALID;VC|INVALID");
    // a view over a natural join has the common column once and no row identities
    s.Rows("CREATE TABLE e (empno NUMBER, deptno NUMBER)");
    s.Rows("CREATE TABLE d (deptno NUMBER, dname VARCHAR2(14))");
    s.Rows("INSERT INTO e VALUES (7839, 10)");
    s.Rows("INSERT INTO d VALUES (10, 'ACCOUNTING')");
    s.Rows("CREATE VIEW ed AS SELECT * FROM e NATURAL JOIN d");
    // The join column comes first, followed by the remaining columns of e and then those of d.
    EXPECT_EQ(s.Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'ED' ORDER BY column_id"),
              "DEPTNO;EMPNO;DNAME");
    EXPECT_EQ(s.Rows("SELECT * FROM ed"), "10|7839|ACCOUNTING");
}

// A table made by CREATE TABLE ... AS SELECT has rows of its own: every row
// has a ROWID, none of them another table's, whatever the query's select
// list, and a positional INSERT fills the columns the table shows.
TEST(ConformanceData, EveryTableMadeByAQueryHasRowidsOfItsOwn)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_CTAS");
    sbtest::Session s("vz_conf_ctas", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // Both tables hold the keys 1 to 3, so joining them on the key gives exactly three rows.
    for (const char* sql : {"CREATE TABLE src (id NUMBER, name VARCHAR2(10))",
                            "INSERT INTO src VALUES (1, 'one')", "INSERT INTO src VALUES (2, 'two')",
                            "INSERT INTO src VALUES (3, 'three')", "CREATE TABLE dep (d NUMBER, dname VARCHAR2(10))",
                            "INSERT INTO dep VALUES (1, 'd1')", "INSERT INTO dep VALUES (2, 'd2')",
                            "INSERT INTO dep VALUES (3, 'd3')", "CREATE VIEW src_v AS SELECT * FROM src", "COMMIT"})
        ASSERT_FALSE(s.Run(sql).error.failed()) << sql;
    struct Case {
        const char* create;
        const char* table;
        const char* columns;  // as USER_TAB_COLUMNS lists them
        const char* values;   // a row for INSERT INTO table VALUES
    };
    // The loop below uses fixed numbers, so every query here has to yield three rows with the keys
    // 1 to 3 in a numeric first column, and every values list has to start with 9. The second
    // branch of c8 adds no rows, because no d is above 99. c11 needs PRESERVE ROWS, as the commit
    // that ends its creation would otherwise empty it. Table names are in upper case to match the
    // dictionary.
    const Case cases[] = {
        {"CREATE TABLE c1 AS SELECT id FROM src", "C1", "ID", "9"},
        {"CREATE TABLE c2 AS SELECT id, name, id * 2 dbl FROM src", "C2", "ID,NAME,DBL", "9, 'x', 18"},
        {"CREATE TABLE c3 AS SELECT * FROM src", "C3", "ID,NAME", "9, 'x'"},
        {"CREATE TABLE c4 AS SELECT s.*, d.* FROM src s, dep d WHERE s.id = d.d", "C4", "ID,NAME,D,DNAME",
         "9, 'x', 9, 'y'"},
        {"CREATE TABLE c5 AS SELECT s.*, 0 extra FROM src s", "C5", "ID,NAME,EXTRA", "9, 'x', 1"},
        {"CREATE TABLE c6 AS SELECT * FROM src_v", "C6", "ID,NAME", "9, 'x'"},
        {"CREATE TABLE c7 (a, b) AS SELECT * FROM src", "C7", "A,B", "9, 'x'"},
        {"CREATE TABLE c8 AS SELECT id FROM src UNION ALL SELECT d FROM dep WHERE d > 99", "C8", "ID", "9"},
        {"CREATE TABLE c9 PARTITION BY RANGE (id) (PARTITION p1 VALUES LESS THAN (2), "
         "PARTITION p2 VALUES LESS THAN (MAXVALUE)) AS SELECT * FROM src",
         "C9", "ID,NAME", "9, 'x'"},
        {"CREATE TABLE c10 (a, b) PARTITION BY LIST (a) (PARTITION p1 VALUES (1, 2), PARTITION p2 VALUES (DEFAULT)) "
         "AS SELECT id, name FROM src",
         "C10", "A,B", "9, 'x'"},
        {"CREATE GLOBAL TEMPORARY TABLE c11 ON COMMIT PRESERVE ROWS AS SELECT * FROM src", "C11", "ID,NAME",
         "9, 'x'"},
    };
    for (const Case& k : cases) {
        const std::string t = k.table;
        auto made = s.Run(k.create);
        ASSERT_FALSE(made.error.failed()) << k.create << ": " << made.error.message;
        EXPECT_EQ(s.Rows("SELECT COUNT(*), COUNT(DISTINCT ROWID) FROM " + t), "3|3") << k.create;
        // No ROWID of the new table may be one of src, even where the query copies src row by row.
        EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM " + t + " WHERE ROWID IN (SELECT ROWID FROM src)"), "0") << k.create;
        EXPECT_EQ(s.Rows("SELECT LISTAGG(column_name, ',') WITHIN GROUP (ORDER BY column_id) FROM user_tab_columns "
                         "WHERE table_name = '" + t + "'"),
                  k.columns)
            << k.create;
        // A row read by its ROWID is the row changed by it.
        const std::string first = std::string(k.columns).substr(0, std::string(k.columns).find(','));
        // The first column name ends at the comma. C1 has no comma, so find gives npos and substr
        // keeps the whole name. MIN(ROWID) picks one row, which must be the only one changed.
        auto changed = s.Run("UPDATE " + t + " SET " + first + " = 7 WHERE ROWID = (SELECT MIN(ROWID) FROM " + t + ")");
        EXPECT_FALSE(changed.error.failed()) << k.create << ": " << changed.error.message;
        EXPECT_EQ(changed.affected, 1) << k.create;
        // The INSERT names no columns, so it fails if the table expects more or fewer values than
        // the columns it shows.
        auto inserted = s.Run("INSERT INTO " + t + " VALUES (" + k.values + ")");
        EXPECT_FALSE(inserted.error.failed()) << k.create << ": " << inserted.error.message;
        // 7 marks the updated row and 9 the inserted one. Neither value occurs in the copied keys,
        // so two distinct ROWIDs mean that the new row got its own.
        EXPECT_EQ(s.Rows("SELECT COUNT(DISTINCT ROWID) FROM " + t + " WHERE " + first + " IN (7, 9)"), "2")
            << k.create;
        s.Run("COMMIT");
    }
    EXPECT_EQ(s.Rows("SELECT partition_name FROM user_tab_partitions WHERE table_name = 'C9' ORDER BY 1"), "P1;P2");
    // Three copied rows and one inserted make 4, so the two partitions together hold every row of
    // the table.
    EXPECT_EQ(s.Rows("SELECT (SELECT COUNT(*) FROM c9 PARTITION (p1)) + (SELECT COUNT(*) FROM c9 PARTITION (p2)) "
                     "FROM dual"),
              "4");
    // p1 takes ids below 2, so neither the 7 nor the 9 written in the loop may be found there.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM c9 PARTITION (p1) WHERE id >= 2"), "0");
    // ON COMMIT PRESERVE ROWS shows as the duration SYS$SESSION.
    EXPECT_EQ(s.Rows("SELECT temporary, duration FROM user_tables WHERE table_name = 'C11'"), "Y|SYS$SESSION");
    // The names of the column list are the query's columns, one for one.
    EXPECT_EQ(s.Run("CREATE TABLE c12 (a) AS SELECT * FROM src").error.message,
              "ORA-01730: invalid number of column names specified");
    // src has two columns, so three names are refused just as one was. The failed attempt made no
    // table, which leaves the name c12 free for this one.
    EXPECT_EQ(s.Run("CREATE TABLE c12 (a, b, c) AS SELECT * FROM src").error.message,
              "ORA-01730: invalid number of column names specified");
    // A row no partition takes fails the statement, which makes no table.
    EXPECT_EQ(s.Run("CREATE TABLE c15 PARTITION BY RANGE (id) (PARTITION p1 VALUES LESS THAN (2)) "
                    "AS SELECT * FROM src").error.message,
              "ORA-14400: inserted partition key does not map to any partition");
    // The keys 2 and 3 have no partition. The row with key 1 would fit, but it must not leave a
    // table behind either.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables WHERE table_name = 'C15'"), "0");
    // The same rule is tried with a plain INSERT into an empty partitioned table, where 5 is not
    // below the only bound of 2.
    ASSERT_FALSE(
        s.Run("CREATE TABLE c16 (id NUMBER) PARTITION BY RANGE (id) (PARTITION p1 VALUES LESS THAN (2))").error.failed());
    EXPECT_EQ(s.Run("INSERT INTO c16 VALUES (5)").error.message,
              "ORA-14400: inserted partition key does not map to any partition");
    // A ROWID the select list names is a column of the table under its
    // alias, and needs one.
    EXPECT_EQ(s.Run("CREATE TABLE c13 AS SELECT ROWID FROM src").error.message,
              "ORA-00998: must name this expression with a column alias");
    ASSERT_FALSE(s.Run("CREATE TABLE c14 AS SELECT ROWID r, id FROM src").error.failed());
    EXPECT_EQ(s.Rows("SELECT LISTAGG(column_name, ',') WITHIN GROUP (ORDER BY column_id) FROM user_tab_columns "
                     "WHERE table_name = 'C14'"),
              "R,ID");
    // Column r holds the ROWIDs of src as data and so finds all three source rows, while the ROWID
    // of c14 itself differs from each of them.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM c14, src WHERE c14.r = src.ROWID AND c14.ROWID <> src.ROWID"), "3");
    // A column selected as it stands from a NOT NULL column keeps the NOT
    // NULL (through a view too), an expression or an outer join's empty side
    // does not; keys and checks stay behind.
    for (const char* sql : {"CREATE TABLE nn (a NUMBER NOT NULL PRIMARY KEY, b VARCHAR2(5) NOT NULL, c NUMBER)",
                            "INSERT INTO nn VALUES (1, 'x', 2)", "CREATE VIEW nn_v AS SELECT a, b, c + 0 c FROM nn"})
        ASSERT_FALSE(s.Run(sql).error.failed()) << sql;
    // The first string creates the table. The second is its name, a colon and the NULLABLE flags
    // in column order, where N means NOT NULL. For n1 the columns a and b keep N, c was nullable
    // already, and a + 1 is an expression, so the result is N,N,Y,Y. In n6 y.b comes from the
    // optional side of the join and turns to Y.
    const std::pair<const char*, const char*> kept[] = {
        {"CREATE TABLE n1 AS SELECT a, b, c, a + 1 e FROM nn", "N1:N,N,Y,Y"},
        {"CREATE TABLE n2 AS SELECT * FROM nn", "N2:N,N,Y"},
        {"CREATE TABLE n3 AS SELECT x.*, y.a ya FROM nn x, nn y", "N3:N,N,Y,N"},
        {"CREATE TABLE n4 (p, q) AS SELECT b, a FROM nn", "N4:N,N"},
        {"CREATE TABLE n5 AS SELECT a, b bb, c FROM nn_v", "N5:N,N,Y"},
        {"CREATE TABLE n6 AS SELECT x.a, y.b FROM nn x LEFT JOIN nn y ON y.a = x.c", "N6:N,Y"},
        {"CREATE TABLE n7 AS SELECT a FROM (SELECT a FROM nn) q UNION ALL SELECT 2 FROM dual", "N7:Y"},
        {"CREATE TABLE n8 PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN (MAXVALUE)) AS SELECT a, b FROM nn",
         "N8:N,N"},
    };
    for (const auto& k : kept) {
        ASSERT_FALSE(s.Run(k.first).error.failed()) << k.first;
        // The table name is taken as the first two characters, so names in this list must be
        // exactly two long.
        const std::string t = std::string(k.second).substr(0, 2);
        EXPECT_EQ(t + ":" + s.Rows("SELECT LISTAGG(nullable, ',') WITHIN GROUP (ORDER BY column_id) "
                                   "FROM user_tab_columns WHERE table_name = '" + t + "'"),
                  k.second);
    }
    // NOT NULL is itself recorded as a constraint of type C, so that type is left out. Any other
    // row would be a key carried over from nn.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_constraints WHERE table_name = 'N2' AND constraint_type <> 'C'"),
              "0");
    // Only the nine characters of the error code are compared, as the rest of the message names
    // the column.
    EXPECT_EQ(s.Run("INSERT INTO n1 (a, b) VALUES (NULL, NULL)").error.message.substr(0, 9), "ORA-01400");
    EXPECT_EQ(s.Run("INSERT INTO n8 (a, b) VALUES (5, NULL)").error.message.substr(0, 9), "ORA-01400");
    // The copied row already has a = 1. A second one is accepted because the primary key was not
    // copied, and c may be NULL as it was in nn.
    EXPECT_FALSE(s.Run("INSERT INTO n2 VALUES (1, 'x', NULL)").error.failed());
}
