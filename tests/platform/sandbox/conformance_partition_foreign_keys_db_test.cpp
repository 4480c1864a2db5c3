// Foreign keys of a partitioned table in each state Oracle's constraint
// clause offers (SQL Language Reference, constraint state): ENABLE VALIDATE
// checks the rows there are, ENABLE NOVALIDATE only new rows, DISABLE none.
// USER_CONSTRAINTS shows STATUS ENABLED / DISABLED and VALIDATED /
// NOT VALIDATED; a key is enabled and validated later with ALTER TABLE ...
// ENABLE VALIDATE or MODIFY CONSTRAINT ... VALIDATE (ORA-02298 while rows
// lack their parent), new and split partitions are checked as well, and
// DROP CONSTRAINT drops a key in any state.
#include <gtest/gtest.h>

#include <string>

#include "db_session.h"

TEST(ConformancePartitionForeignKeys, EachStateIsTakenShownEnforcedAndChangedLater)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_PART_FK");
    sbtest::Session s("vz_conf_part_fk", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    for (const char* sql : {"CREATE TABLE par (id NUMBER PRIMARY KEY)", "INSERT INTO par VALUES (1)",
                            "CREATE TABLE ch (id NUMBER, pid NUMBER) PARTITION BY RANGE (id) "
                            "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))",
                            "CREATE TABLE lc (id NUMBER, pid NUMBER) PARTITION BY LIST (id) "
                            "(PARTITION l1 VALUES (1, 2), PARTITION l2 VALUES (3))",
                            // an orphan row, which only an unvalidated key lets stay
                            "INSERT INTO ch VALUES (20, 9)", "INSERT INTO lc VALUES (3, 9)", "COMMIT"}) {
        auto r = s.Run(sql);
        ASSERT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
    }
    struct Case {
        const char* sql;
        const char* error;  // the start of its error, "" for none
        const char* keys;   // then: name:STATUS:VALIDATED of each key of CH and LC
    };
    const Case cases[] = {
        {"ALTER TABLE ch ADD CONSTRAINT ch_v FOREIGN KEY (pid) REFERENCES par (id) ENABLE VALIDATE", "ORA-02298", ""},
        // as the constraint editor writes it with Validate unticked
        {"ALTER TABLE ch ADD CONSTRAINT ch_nv\nFOREIGN KEY (\npid)\nREFERENCES vz_conf_part_fk.par\n(id)\nNOVALIDATE",
         "", "CH_NV:ENABLED:NOT VALIDATED"},
        {"ALTER TABLE ch ADD CONSTRAINT ch_d FOREIGN KEY (pid) REFERENCES par (id) ON DELETE CASCADE DISABLE", "",
         "CH_D:DISABLED:NOT VALIDATED;CH_NV:ENABLED:NOT VALIDATED"},
        {"ALTER TABLE lc ADD CONSTRAINT lc_nv FOREIGN KEY (pid) REFERENCES par (id) ENABLE NOVALIDATE", "",
         "CH_D:DISABLED:NOT VALIDATED;CH_NV:ENABLED:NOT VALIDATED;LC_NV:ENABLED:NOT VALIDATED"},
        // new rows are checked, in every partition, also one split off later
        {"INSERT INTO ch VALUES (1, 8)", "ORA-02291", ""},
        {"INSERT INTO lc VALUES (1, 8)", "ORA-02291", ""},
        {"ALTER TABLE ch SPLIT PARTITION p2 AT (100) INTO (PARTITION p2a, PARTITION p2b)", "", ""},
        {"INSERT INTO ch VALUES (500, 8)", "ORA-02291", ""},
        {"ALTER TABLE lc ADD PARTITION l3 VALUES (4)", "", ""},
        {"INSERT INTO lc VALUES (4, 8)", "ORA-02291", ""},
        {"INSERT INTO ch VALUES (2, 1)", "", ""},
        // validated while the orphan is there: refused, and the key stays as it was
        {"ALTER TABLE ch MODIFY CONSTRAINT ch_nv VALIDATE", "ORA-02298", ""},
        {"ALTER TABLE ch ENABLE NOVALIDATE CONSTRAINT ch_d", "",
         "CH_D:ENABLED:NOT VALIDATED;CH_NV:ENABLED:NOT VALIDATED;LC_NV:ENABLED:NOT VALIDATED"},
        {"ALTER TABLE ch DISABLE CONSTRAINT ch_nv", "",
         "CH_D:ENABLED:NOT VALIDATED;CH_NV:DISABLED:NOT VALIDATED;LC_NV:ENABLED:NOT VALIDATED"},
        {"DELETE FROM ch WHERE pid = 9", "", ""},
        {"ALTER TABLE ch MODIFY CONSTRAINT ch_nv ENABLE VALIDATE", "",
         "CH_D:ENABLED:NOT VALIDATED;CH_NV:ENABLED:VALIDATED;LC_NV:ENABLED:NOT VALIDATED"},
        {"ALTER TABLE ch MODIFY CONSTRAINT ch_d VALIDATE", "",
         "CH_D:ENABLED:VALIDATED;CH_NV:ENABLED:VALIDATED;LC_NV:ENABLED:NOT VALIDATED"},
        {"INSERT INTO ch VALUES (3, 7)", "ORA-02291", ""},
        {"ALTER TABLE ch DROP CONSTRAINT ch_nv", "", "CH_D:ENABLED:VALIDATED;LC_NV:ENABLED:NOT VALIDATED"},
        // ON DELETE CASCADE came along
        {"DELETE FROM par WHERE id = 1", "", ""},
        {"ALTER TABLE lc DROP CONSTRAINT lc_nv", "", "CH_D:ENABLED:VALIDATED"},
        {"INSERT INTO lc VALUES (4, 8)", "", ""},
    };
    const char* keys = "SELECT constraint_name || ':' || status || ':' || validated FROM user_constraints "
                       "WHERE table_name IN ('CH', 'LC') AND constraint_type = 'R' ORDER BY 1";
    for (const Case& c : cases) {
        auto r = s.Run(c.sql);
        if (*c.error) {
            EXPECT_EQ(r.error.message.rfind(c.error, 0), 0u) << c.sql << ": " << r.error.message;
        } else {
            EXPECT_FALSE(r.error.failed()) << c.sql << ": " << r.error.message;
        }
        if (*c.keys) {
            EXPECT_EQ(s.Rows(keys), c.keys) << c.sql;
        }
    }
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM ch"), "0");
    EXPECT_EQ(s.Rows("SELECT constraint_name || ':' || column_name || ':' || position FROM user_cons_columns "
                     "WHERE table_name = 'CH' AND constraint_name LIKE 'CH\\_%' ESCAPE '\\' ORDER BY 1"),
              "CH_D:PID:1");
}
