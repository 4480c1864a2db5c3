// Index options, constraint states, ANALYZE and object grants through Oracle
// DDL: what the dictionary shows afterwards is what Oracle documents.
#include <gtest/gtest.h>

#include <string>

#include "db_session.h"

namespace {

// Oracle names a constraint written without a name SYS_Cn; its errors, the
// catalog and a key's index all carry that name.
TEST(SandboxConstraintNames, UnnamedConstraintsGetGeneratedNames)
{
    // FreshUser hands back the password the session logs in with. A user of its own per test keeps
    // the user_ catalog views free of other tests' objects.
    std::string pw = sbtest::FreshUser("VZ_CONNAMES");
    sbtest::Session s("VZ_CONNAMES", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // One table with a primary key, a unique and a check constraint, none of them named. Table c
    // adds the contrast: a named key, an unnamed reference and a unique constraint added later by
    // ALTER TABLE.
    s.Rows("CREATE TABLE p (id NUMBER PRIMARY KEY, code VARCHAR2(5) UNIQUE, n NUMBER CHECK (n > 0))");
    s.Rows("CREATE TABLE c (id NUMBER CONSTRAINT c_pk PRIMARY KEY, p_id NUMBER REFERENCES p)");
    s.Rows("ALTER TABLE c ADD UNIQUE (p_id)");
    // The number in a generated name differs from run to run, so the names are matched by pattern
    // and shown as the fixed text SYS_Cn.
    const std::string generated = "REGEXP_LIKE(constraint_name, '^SYS_C[0-9]+$')";
    // The filter on search_condition drops NOT NULL checks; keys and references come in through
    // the type list. In the result, columns are joined by | and rows by a semicolon.
    EXPECT_EQ(s.Rows("SELECT table_name, constraint_type, generated, CASE WHEN " + generated +
                     " THEN 'SYS_Cn' ELSE constraint_name END FROM user_constraints "
                     "WHERE constraint_type IN ('P', 'U', 'R') OR search_condition NOT LIKE '%NOT NULL' "
                     "ORDER BY 1, 2, 4"),
              "C|P|USER NAME|C_PK;C|R|GENERATED NAME|SYS_Cn;C|U|GENERATED NAME|SYS_Cn;"
              "P|C|GENERATED NAME|SYS_Cn;P|P|GENERATED NAME|SYS_Cn;P|U|GENERATED NAME|SYS_Cn");
    // The join is on equal names, so the count of 2 shows that the primary key and the unique
    // constraint of P each have an index called like the constraint.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_indexes i JOIN user_constraints k ON k.index_name = i.index_name "
                     "WHERE k.table_name = 'P' AND k.constraint_type IN ('P', 'U') AND " + generated),
              "2");

    // Looks up the generated name so that the expected messages can contain it. It relies on the
    // table having a single constraint of the given type, which holds for the four lookups below.
    auto name_of = [&](const std::string& table, const std::string& type) {
        return s.Rows("SELECT constraint_name FROM user_constraints WHERE table_name = '" + table +
                      "' AND constraint_type = '" + type + "'");
    };
    // The row the first two cases collide with, one on id and the other on code.
    s.Rows("INSERT INTO p VALUES (1, 'a', 1)");
    // Each statement breaks exactly one constraint, so the name in the message is unambiguous. For
    // example (2, 'a', 1) has a new id and a valid n but repeats the code. Parent 9 in the last
    // case does not exist in p.
    const struct {
        const char* sql;
        int code;
        std::string message;
    } cases[] = {
        {"INSERT INTO p VALUES (1, 'b', 1)", 1,
         "ORA-00001: unique constraint (VZ_CONNAMES." + name_of("P", "P") + ") violated"},
        {"INSERT INTO p VALUES (2, 'a', 1)", 1,
         "ORA-00001: unique constraint (VZ_CONNAMES." + name_of("P", "U") + ") violated"},
        {"INSERT INTO p VALUES (3, 'c', -1)", 2290,
         "ORA-02290: check constraint (VZ_CONNAMES." + name_of("P", "C") + ") violated"},
        {"INSERT INTO c VALUES (1, 9)", 2291,
         "ORA-02291: integrity constraint (VZ_CONNAMES." + name_of("C", "R") + ") violated - parent key not found"},
    };
    for (const auto& c : cases) {
        sbtest::Result r = s.Run(c.sql);
        EXPECT_EQ(r.error.code, c.code) << c.sql;
        // Only the start of the message is compared, so further text after it does not matter.
        EXPECT_EQ(r.error.message.substr(0, c.message.size()), c.message) << c.sql;
    }
}

TEST(SandboxIndexOptions, CreateAndRebuildKeepOraclesIndexValues)
{
    std::string pw = sbtest::FreshUser("VZ_IXOPT");
    sbtest::Session s("VZ_IXOPT", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE t (id NUMBER, name VARCHAR2(20), sal NUMBER, dept NUMBER)");
    // The options stand on lines of their own, in mixed order and mixed case over these
    // statements, because Oracle treats a line break like any other white space.
    s.Rows("CREATE UNIQUE INDEX t_id ON t (id)\nPARALLEL 4\nCOMPUTE STATISTICS\n");
    s.Rows("CREATE INDEX t_fx ON t (UPPER(name) Asc,sal Desc)\nNOSORT\nONLINE\n");
    s.Rows("CREATE INDEX t_rev ON t (dept, sal) REVERSE COMPRESS 1 NOPARALLEL");
    s.Rows("CREATE INDEX t_cmp ON t (dept, name) COMPRESS");
    // COMPRESS without a number takes the whole key of a nonunique index, so T_CMP over two
    // columns shows prefix length 2, while T_REV shows the 1 it was given. PARALLEL 4 appears as
    // degree 4; the others have degree 1.
    EXPECT_EQ(s.Rows("SELECT index_name, index_type, uniqueness, compression, prefix_length, degree "
                     "FROM user_indexes ORDER BY index_name"),
              "T_CMP|NORMAL|NONUNIQUE|ENABLED|2|1;"
              "T_FX|FUNCTION-BASED NORMAL|NONUNIQUE|DISABLED|<null>|1;"
              "T_ID|NORMAL|UNIQUE|DISABLED|<null>|4;"
              "T_REV|NORMAL/REV|NONUNIQUE|ENABLED|1|1");
    EXPECT_EQ(s.Rows("SELECT column_position, descend FROM user_ind_columns WHERE index_name = 'T_FX' "
                     "ORDER BY column_position"),
              "1|ASC;2|DESC");
    // Oracle keeps a descending column as an expression, so sal is listed here beside UPPER(name),
    // and the descending sort shows in user_ind_columns above.
    EXPECT_EQ(s.Rows("SELECT column_position, column_expression FROM user_ind_expressions "
                     "WHERE index_name = 'T_FX' ORDER BY column_position"),
              "1|UPPER(\"NAME\");2|\"SAL\"");
    // COMPUTE STATISTICS at creation analyzes the new (empty) index.
    EXPECT_EQ(s.Rows("SELECT num_rows, distinct_keys, NVL2(last_analyzed, 1, 0) FROM user_indexes "
                     "WHERE index_name = 'T_ID'"),
              "0|0|1");

    // PARALLEL without a number shows as degree DEFAULT instead of a figure. REVERSE is not
    // repeated, yet the index has to stay NORMAL/REV: a rebuild changes just the options it names.
    s.Rows("ALTER INDEX t_rev REBUILD\nNoCompress\nPARALLEL\n");
    s.Rows("ALTER INDEX t_id REBUILD NOPARALLEL");
    // Shortens the prefix from 2 to 1 and names the index with its schema, together with storage
    // options that the check below does not look at.
    s.Rows("ALTER INDEX vz_ixopt.t_cmp REBUILD COMPRESS 1 TABLESPACE users PCTFREE 20");
    EXPECT_EQ(s.Rows("SELECT index_name, index_type, compression, prefix_length, degree FROM user_indexes "
                     "WHERE index_name IN ('T_REV', 'T_ID', 'T_CMP') ORDER BY index_name"),
              "T_CMP|NORMAL|ENABLED|1|1;T_ID|NORMAL|DISABLED|<null>|1;T_REV|NORMAL/REV|DISABLED|<null>|DEFAULT");

    // Oracle's limits on the prefix length.
    EXPECT_EQ(s.Run("CREATE UNIQUE INDEX t_bad ON t (name) COMPRESS").error.code, 25193);
    // The prefix can't be longer than the key: 3 is refused for two columns with ORA-25194.
    EXPECT_EQ(s.Run("CREATE INDEX t_bad ON t (name, sal) COMPRESS 3").error.code, 25194);
    // t_id is a unique index on one column, which leaves no prefix to share between entries; a
    // rebuild is refused with the same ORA-25193 as a creation.
    EXPECT_EQ(s.Run("ALTER INDEX t_id REBUILD COMPRESS").error.code, 25193);
    EXPECT_EQ(s.Run("ALTER INDEX no_such REBUILD").error.code, 1418);
    // Neither refused CREATE INDEX may leave an entry in the catalog.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_indexes WHERE index_name = 'T_BAD'"), "0");
    // A dropped index leaves nothing behind for a new one of the same name.
    s.Rows("DROP INDEX t_rev");
    // The dropped T_REV was a reverse index. The new one asks for no options, so NORMAL here
    // proves that nothing was remembered under the name.
    s.Rows("CREATE INDEX t_rev ON t (dept)");
    EXPECT_EQ(s.Rows("SELECT index_type, compression FROM user_indexes WHERE index_name = 'T_REV'"),
              "NORMAL|DISABLED");
}

TEST(SandboxConstraintStates, DisabledCheckThenEnabledWithExceptionsListsTheOffendingRows)
{
    std::string pw = sbtest::FreshUser("VZ_CONSTATE");
    sbtest::Session s("VZ_CONSTATE", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE emp (empno NUMBER, sal NUMBER)");
    // The columns an EXCEPTIONS INTO table needs. CONSTRAINT is a reserved word, hence the quotes
    // here and in the query below.
    s.Rows("CREATE TABLE exceptions (row_id ROWID, owner VARCHAR2(30), table_name VARCHAR2(30), "
           "\"CONSTRAINT\" VARCHAR2(30))");
    // The one row that satisfies the check; it must not turn up among the exceptions later.
    s.Rows("INSERT INTO emp VALUES (1, 100)");
    // The line breaks around the condition must not reach the catalog: search_condition is
    // expected as plain sal > 0.
    s.Rows("ALTER TABLE VZ_CONSTATE.EMP ADD CONSTRAINT sal_ck\nCHECK (\nsal > 0)\nDISABLE");
    EXPECT_EQ(s.Rows("SELECT constraint_type, status, validated, search_condition FROM user_constraints "
                     "WHERE constraint_name = 'SAL_CK'"),
              "C|DISABLED|NOT VALIDATED|sal > 0");
    // A disabled constraint checks nothing.
    s.Rows("INSERT INTO emp VALUES (2, -5)");
    s.Rows("INSERT INTO emp VALUES (3, 0)");

    // Enabling also validates unless told otherwise, so the rows with -5 and 0 make it fail with
    // ORA-02293. The offending rows are recorded even though the statement fails.
    sbtest::Result enable = s.Run("ALTER TABLE emp ENABLE CONSTRAINT sal_ck EXCEPTIONS INTO exceptions");
    EXPECT_EQ(enable.error.code, 2293) << enable.error.message;
    EXPECT_NE(enable.error.message.find("VZ_CONSTATE.SAL_CK"), std::string::npos) << enable.error.message;
    // The exceptions table stores rowids, so joining on them leads back to the rows themselves.
    // Employees 2 and 3 are listed; 0 counts as an offender because the check asks for more than
    // 0.
    EXPECT_EQ(s.Rows("SELECT e.empno, x.owner, x.table_name, x.\"CONSTRAINT\" FROM exceptions x, emp e "
                     "WHERE e.rowid = x.row_id ORDER BY e.empno"),
              "2|VZ_CONSTATE|EMP|SAL_CK;3|VZ_CONSTATE|EMP|SAL_CK");
    // The failed attempt must leave the constraint as it was.
    EXPECT_EQ(s.Rows("SELECT status FROM user_constraints WHERE constraint_name = 'SAL_CK'"), "DISABLED");

    // NOVALIDATE leaves the old rows alone but checks new ones.
    s.Rows("ALTER TABLE emp ENABLE NOVALIDATE CONSTRAINT sal_ck");
    EXPECT_EQ(s.Rows("SELECT status, validated FROM user_constraints WHERE constraint_name = 'SAL_CK'"),
              "ENABLED|NOT VALIDATED");
    EXPECT_EQ(s.Run("INSERT INTO emp VALUES (4, -1)").error.code, 2290);
    // Repairs the rows with -5 and 0. The employee with -1 was refused above, so none is left to
    // break the check, and VALIDATE can succeed where the first ENABLE failed.
    s.Rows("UPDATE emp SET sal = 1 WHERE sal <= 0");
    s.Rows("ALTER TABLE emp ENABLE VALIDATE CONSTRAINT sal_ck");
    EXPECT_EQ(s.Rows("SELECT status, validated FROM user_constraints WHERE constraint_name = 'SAL_CK'"),
              "ENABLED|VALIDATED");
    s.Rows("ALTER TABLE emp DISABLE CONSTRAINT sal_ck");
    EXPECT_EQ(s.Rows("SELECT status FROM user_constraints WHERE constraint_name = 'SAL_CK'"), "DISABLED");
    EXPECT_EQ(s.Run("ALTER TABLE emp ENABLE CONSTRAINT no_such").error.code, 2431);
}

TEST(SandboxConstraintStates, KeysAndDeferrableChecks)
{
    std::string pw = sbtest::FreshUser("VZ_CONKEYS");
    sbtest::Session s("VZ_CONKEYS", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE t (id NUMBER, v NUMBER)");
    s.Rows("CREATE TABLE exc (row_id ROWID, owner VARCHAR2(30), table_name VARCHAR2(30), \"CONSTRAINT\" VARCHAR2(30))");
    s.Rows("INSERT INTO t VALUES (1, 1)");
    // Repeats id 1. The column v tells the two rows apart when the exceptions are listed.
    s.Rows("INSERT INTO t VALUES (1, 2)");
    s.Rows("INSERT INTO t VALUES (2, 3)");
    // A key over duplicate rows can be added disabled; enabling it lists them.
    s.Rows("ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (\nid)\nDISABLE");
    // The key's column and position are in the catalog even while the key is disabled.
    EXPECT_EQ(s.Rows("SELECT c.status, cc.column_name, cc.position FROM user_constraints c, user_cons_columns cc "
                     "WHERE c.constraint_name = 'T_PK' AND cc.constraint_name = c.constraint_name"),
              "DISABLED|ID|1");
    // The key is addressed as PRIMARY KEY and not by name, which is enough since a table can have
    // just one. Duplicates make validation fail with ORA-02437.
    EXPECT_EQ(s.Run("ALTER TABLE t ENABLE PRIMARY KEY EXCEPTIONS INTO exc").error.code, 2437);
    // Both rows of the duplicate pair are listed, not merely the second one; the row with v = 3
    // has a unique id and stays out.
    EXPECT_EQ(s.Rows("SELECT t.v FROM exc, t WHERE t.rowid = exc.row_id ORDER BY t.v"), "1;2");
    // With one row of the pair gone, id is unique and the key can be enabled and validated.
    s.Rows("DELETE FROM t WHERE v = 2");
    s.Rows("ALTER TABLE t ENABLE CONSTRAINT t_pk");
    EXPECT_EQ(s.Rows("SELECT status, validated FROM user_constraints WHERE constraint_name = 'T_PK'"),
              "ENABLED|VALIDATED");

    s.Rows("ALTER TABLE t ADD CONSTRAINT t_v_ck\nCHECK (\nv < 100)\nDEFERRABLE\nINITIALLY DEFERRED");
    // DEFERRABLE alone leaves checking at the end of each statement, so this constraint shows
    // IMMEDIATE, unlike the check above with INITIALLY DEFERRED.
    s.Rows("ALTER TABLE t ADD CONSTRAINT t_v_uk UNIQUE (v) DEFERRABLE");
    EXPECT_EQ(s.Rows("SELECT constraint_name, status, deferrable, deferred FROM user_constraints "
                     "WHERE constraint_name IN ('T_V_CK', 'T_V_UK') ORDER BY 1"),
              "T_V_CK|ENABLED|DEFERRABLE|DEFERRED;T_V_UK|ENABLED|DEFERRABLE|IMMEDIATE");
    // Disabling and enabling again keeps what the constraint was.
    s.Rows("ALTER TABLE t DISABLE CONSTRAINT t_v_ck");
    s.Rows("ALTER TABLE t ENABLE CONSTRAINT t_v_ck");
    EXPECT_EQ(s.Rows("SELECT status, deferrable, deferred, search_condition FROM user_constraints "
                     "WHERE constraint_name = 'T_V_CK'"),
              "ENABLED|DEFERRABLE|DEFERRED|v < 100");
}

TEST(SandboxAnalyze, StatisticsFillTheCatalogAndGoAgain)
{
    std::string pw = sbtest::FreshUser("VZ_ANALYZE");
    sbtest::Session s("VZ_ANALYZE", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE emp (empno NUMBER, ename VARCHAR2(10), deptno NUMBER)");
    // 14 rows with departments 10, 20 and 30: level 14 gives 2 * 10 + 10 = 30. The counts of 14
    // rows and 3 distinct keys below come from here.
    s.Rows("INSERT INTO emp SELECT LEVEL, 'E' || LEVEL, MOD(LEVEL, 3) * 10 + 10 FROM dual CONNECT BY LEVEL <= 14");
    s.Rows("CREATE INDEX emp_deptno ON emp (deptno)");
    // Never analyzed: Oracle shows no statistics at all.
    EXPECT_EQ(s.Rows("SELECT num_rows, blocks, avg_row_len, last_analyzed FROM user_tables WHERE table_name = 'EMP'"),
              "<null>|<null>|<null>|<null>");

    s.Rows("ANALYZE TABLE EMP COMPUTE STATISTICS");
    // Row counts are compared exactly. Blocks and average row length depend on how the server
    // stores the rows, so SIGN merely asks that they be above zero.
    EXPECT_EQ(s.Rows("SELECT num_rows, sample_size, SIGN(blocks), SIGN(avg_row_len), chain_cnt, "
                     "NVL2(last_analyzed, 1, 0) FROM all_tables WHERE owner = 'VZ_ANALYZE' AND table_name = 'EMP'"),
              "14|14|1|1|0|1");
    // Analyzing a table analyzes its indexes too.
    EXPECT_EQ(s.Rows("SELECT num_rows, distinct_keys, blevel, SIGN(leaf_blocks), LEAST(avg_leaf_blocks_per_key, 1) "
                     "FROM user_indexes WHERE index_name = 'EMP_DEPTNO'"),
              "14|3|0|1|1");

    // Sampling lowers sample_size to the 5 rows asked for, while num_rows is still expected to be
    // 14.
    s.Rows("Analyze table VZ_ANALYZE.EMP estimate statistics sample 5 ROWS");
    EXPECT_EQ(s.Rows("SELECT num_rows, sample_size FROM user_tables WHERE table_name = 'EMP'"), "14|5");
    // 50 percent of 14 rows is 7.
    s.Rows("Analyze table VZ_ANALYZE.EMP estimate statistics sample 50 PERCENT");
    EXPECT_EQ(s.Rows("SELECT sample_size FROM user_tables WHERE table_name = 'EMP'"), "7");

    // Deleting the table's statistics clears those of its index as well, which the two queries
    // below check.
    s.Rows("Analyze table VZ_ANALYZE.EMP delete statistics");
    EXPECT_EQ(s.Rows("SELECT num_rows, last_analyzed FROM user_tables WHERE table_name = 'EMP'"), "<null>|<null>");
    EXPECT_EQ(s.Rows("SELECT num_rows FROM user_indexes WHERE index_name = 'EMP_DEPTNO'"), "<null>");

    // The reverse does not hold: analyzing the index fills its own figures and leaves the table
    // without any.
    s.Rows("Analyze index VZ_ANALYZE.EMP_DEPTNO compute statistics");
    EXPECT_EQ(s.Rows("SELECT num_rows, distinct_keys FROM user_indexes WHERE index_name = 'EMP_DEPTNO'"), "14|3");
    EXPECT_EQ(s.Rows("SELECT num_rows FROM user_tables WHERE table_name = 'EMP'"), "<null>");

    s.Rows("Analyze table VZ_ANALYZE.EMP VALIDATE STRUCTURE CASCADE");
    s.Rows("Analyze index VZ_ANALYZE.EMP_DEPTNO VALIDATE STRUCTURE");
    // The target table does not exist yet, hence ORA-00942. The same statement is repeated once
    // the table has been created.
    EXPECT_EQ(s.Run("Analyze table VZ_ANALYZE.EMP list chained rows into CHAINED_ROWS").error.code, 942);
    s.Rows("CREATE TABLE CHAINED_ROWS (\nowner_name         varchar2(30),\ntable_name         varchar2(30),\n"
           "cluster_name       varchar2(30),\npartition_name     varchar2(30),\nsubpartition_name  varchar2(30),\n"
           "head_rowid         rowid,\nanalyze_timestamp  date)");
    s.Rows("Analyze table VZ_ANALYZE.EMP list chained rows into CHAINED_ROWS");
    // These short rows each fit in a block, so none is chained and the list stays empty.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM chained_rows"), "0");

    // A missing table and a missing index have different codes, 942 and 1418. Another user's table
    // gives 1031, insufficient privileges.
    EXPECT_EQ(s.Run("ANALYZE TABLE no_such COMPUTE STATISTICS").error.code, 942);
    EXPECT_EQ(s.Run("ANALYZE INDEX no_such COMPUTE STATISTICS").error.code, 1418);
    EXPECT_EQ(s.Run("ANALYZE TABLE scott.emp COMPUTE STATISTICS").error.code, 1031);
}

TEST(SandboxObjectGrants, GrantWithGrantOptionShowsAndRevokeTakesItAway)
{
    // Two users with a session each: the owner grants and revokes, and the other session shows
    // what the grants allow in practice.
    std::string owner_pw = sbtest::FreshUser("VZ_GRANT_OWN");
    std::string user_pw = sbtest::FreshUser("VZ_GRANT_TO");
    sbtest::Session owner("VZ_GRANT_OWN", owner_pw);
    sbtest::Session user("VZ_GRANT_TO", user_pw);
    ASSERT_TRUE(owner.ok() && user.ok());
    owner.Rows("CREATE TABLE emp (empno NUMBER, ename VARCHAR2(10), deptno NUMBER)");
    owner.Rows("INSERT INTO emp SELECT LEVEL, 'E' || LEVEL, MOD(LEVEL, 3) * 10 + 10 FROM dual CONNECT BY LEVEL <= 14");
    owner.Rows("GRANT SELECT,UPDATE ON VZ_GRANT_OWN.EMP TO VZ_GRANT_TO WITH GRANT OPTION");
    owner.Rows("GRANT SELECT ON VZ_GRANT_OWN.EMP TO PUBLIC");
    // The WITH GRANT OPTION shows as grantable YES for each of the two privileges; PUBLIC was
    // granted SELECT without it.
    EXPECT_EQ(owner.Rows("SELECT grantee, privilege, grantable FROM all_tab_privs "
                         "WHERE table_schema = 'VZ_GRANT_OWN' AND table_name = 'EMP' ORDER BY 1, 2"),
              "PUBLIC|SELECT|NO;VZ_GRANT_TO|SELECT|YES;VZ_GRANT_TO|UPDATE|YES");
    EXPECT_EQ(user.Rows("SELECT COUNT(*) FROM vz_grant_own.emp"), "14");

    // PUBLIC was granted SELECT alone: UPDATE from it too would be ORA-01927.
    EXPECT_EQ(owner.Run("REVOKE SELECT,UPDATE ON VZ_GRANT_OWN.EMP FROM VZ_GRANT_TO,PUBLIC").error.code, 1927);
    owner.Rows("REVOKE SELECT,UPDATE ON VZ_GRANT_OWN.EMP FROM VZ_GRANT_TO CASCADE CONSTRAINTS");
    owner.Rows("REVOKE SELECT ON VZ_GRANT_OWN.EMP FROM PUBLIC");
    EXPECT_EQ(owner.Rows("SELECT COUNT(*) FROM all_tab_privs WHERE table_schema = 'VZ_GRANT_OWN'"), "0");
    // Without a privilege the table looks absent to the other user: 942 and not 1031. The grant to
    // PUBLIC had to go as well, since it would have let the query through.
    EXPECT_EQ(user.Run("SELECT COUNT(*) FROM vz_grant_own.emp").error.code, 942);

    // ALTER and INDEX, which the server has no privilege for, alongside one it has.
    owner.Rows("GRANT ALTER,SELECT,INDEX ON VZ_GRANT_OWN.EMP TO VZ_GRANT_TO WITH GRANT OPTION");
    // The catalog must list ALTER and INDEX exactly like SELECT, so a grantee can't tell from it
    // how a privilege is kept.
    EXPECT_EQ(owner.Rows("SELECT privilege, grantable FROM all_tab_privs WHERE table_schema = 'VZ_GRANT_OWN' "
                         "AND grantee = 'VZ_GRANT_TO' ORDER BY 1"),
              "ALTER|YES;INDEX|YES;SELECT|YES");
    // SELECT works again, so it took effect although it was granted in one statement with the
    // other two.
    EXPECT_EQ(user.Rows("SELECT COUNT(*) FROM vz_grant_own.emp"), "14");
    EXPECT_EQ(user.Run("GRANT ALTER ON VZ_GRANT_OWN.EMP TO SCOTT").error.code, 1031);
    // ORA-01917 reports an unknown user or role as grantee.
    EXPECT_EQ(owner.Run("GRANT INDEX ON VZ_GRANT_OWN.EMP TO NO_SUCH_USER").error.code, 1917);
    // Takes the three privileges back in one statement; the count of 0 after it shows that no
    // entry remains for ALTER or INDEX either.
    owner.Rows("REVOKE ALTER,SELECT,INDEX ON VZ_GRANT_OWN.EMP FROM VZ_GRANT_TO");
    EXPECT_EQ(owner.Rows("SELECT COUNT(*) FROM all_tab_privs WHERE table_schema = 'VZ_GRANT_OWN'"), "0");
}

}  // namespace
