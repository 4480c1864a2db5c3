// Everyday PL/SQL from a rehearsal, against Oracle's documented behaviour:
// SELECT * (and q.*) INTO a list of variables, a record of a declared type
// or a collection of such records takes each table's columns in FROM order,
// over one table or several, and so does FETCH from such a cursor; owner.type(...) builds a collection of a type
// of that owner's, for the owner and for a user granted EXECUTE on it.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class RehearsalE : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_REHEARSAL_E");
        ASSERT_TRUE(client_->ok());
        // Text columns only in re_a: a row identity taken for a column would
        // go unnoticed there instead of failing.
        for (const char* sql : {"CREATE TABLE re_a (id VARCHAR2(5), a1 VARCHAR2(10), a2 VARCHAR2(10))",
                                "CREATE TABLE re_b (id VARCHAR2(5), b1 VARCHAR2(10))",
                                "INSERT INTO re_a VALUES ('1', 'x', 'y')", "INSERT INTO re_b VALUES ('1', 'z')",
                                "COMMIT"})
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* RehearsalE::client_ = nullptr;

TEST_F(RehearsalE, StarIntoTakesEachTablesColumnsInOrder)
{
    const std::string decls =
        "DECLARE\n"
        "  TYPE r5_t IS RECORD (id VARCHAR2(5), a1 VARCHAR2(10), a2 VARCHAR2(10), bid VARCHAR2(5), b1 VARCHAR2(10));\n"
        "  TYPE r3_t IS RECORD (id VARCHAR2(5), a1 VARCHAR2(10), a2 VARCHAR2(10));\n"
        "  TYPE r5_tab IS TABLE OF r5_t;\n"
        "  r r5_t; q r3_t; rs r5_tab; ra re_a%ROWTYPE;\n"
        "  v1 VARCHAR2(10); v2 VARCHAR2(10); v3 VARCHAR2(10); v4 VARCHAR2(10); v5 VARCHAR2(10);\n"
        "BEGIN\n";
    const std::string show5 = "\n  DBMS_OUTPUT.PUT_LINE(v1 || '.' || v2 || '.' || v3 || '.' || v4 || '.' || v5);\nEND;";
    const std::string blocks[][2] = {
        {"  SELECT * INTO r FROM re_a, re_b WHERE re_a.id = re_b.id;\n"
         "  DBMS_OUTPUT.PUT_LINE(r.id || '.' || r.a1 || '.' || r.a2 || '.' || r.bid || '.' || r.b1);\nEND;",
         "1.x.y.1.z"},
        {"  SELECT * INTO v1, v2, v3, v4, v5 FROM re_a a JOIN re_b b ON a.id = b.id;" + show5, "1.x.y.1.z"},
        {"  SELECT * INTO v4, v5, v1, v2, v3 FROM re_b b, re_a a WHERE a.id = b.id;" + show5, "1.x.y.1.z"},
        {"  SELECT a.*, b.b1 INTO v1, v2, v3, v5 FROM re_a a, re_b b WHERE a.id = b.id;" + show5, "1.x.y..z"},
        {"  SELECT b.*, a.* INTO v4, v5, v1, v2, v3 FROM re_a a, re_b b WHERE a.id = b.id;" + show5, "1.x.y.1.z"},
        {"  SELECT re_b.* , 'k' INTO v4, v5, v1 FROM re_a, re_b WHERE re_a.id = re_b.id;" + show5, "k...1.z"},
        {"  SELECT * INTO v1, v2, v3 FROM re_a WHERE id = '1';" + show5, "1.x.y.."},
        {"  SELECT * INTO q FROM re_a;\n  DBMS_OUTPUT.PUT_LINE(q.id || '.' || q.a1 || '.' || q.a2);\nEND;", "1.x.y"},
        // A table's row record keeps taking a star over that table.
        {"  SELECT a.* INTO ra FROM re_a a, re_b b WHERE a.id = b.id;\n"
         "  DBMS_OUTPUT.PUT_LINE(ra.id || '.' || ra.a1 || '.' || ra.a2);\nEND;",
         "1.x.y"},
        {"  SELECT * BULK COLLECT INTO rs FROM re_a, re_b WHERE re_a.id = re_b.id;\n"
         "  DBMS_OUTPUT.PUT_LINE(rs.COUNT || ':' || rs(1).id || '.' || rs(1).a2 || '.' || rs(1).bid || '.' || rs(1).b1);\n"
         "END;",
         "1:1.y.1.z"},
    };
    // A cursor's rows, fetched into variables or a record of a declared type
    // (its own row record would have two fields ID: PLS-00402 in Oracle).
    const std::string cursors[][2] = {
        {"  OPEN c; FETCH c INTO v1, v2, v3, v4, v5; CLOSE c;" + show5, "1.x.y.1.z"},
        {"  OPEN c; FETCH c INTO r; CLOSE c;\n"
         "  DBMS_OUTPUT.PUT_LINE(r.id || '.' || r.a1 || '.' || r.a2 || '.' || r.bid || '.' || r.b1);\nEND;",
         "1.x.y.1.z"},
        {"  OPEN rc FOR SELECT a.*, b.b1 FROM re_a a, re_b b WHERE a.id = b.id;\n"
         "  FETCH rc INTO v1, v2, v3, v5; CLOSE rc;" + show5,
         "1.x.y..z"},
    };
    const std::string cursor_decls = "  CURSOR c IS SELECT * FROM re_a, re_b WHERE re_a.id = re_b.id;\n"
                                     "  rc SYS_REFCURSOR;\n";
    for (const auto& b : cursors) {
        const std::string block = decls.substr(0, decls.find("BEGIN\n")) + cursor_decls + "BEGIN\n" + b[0];
        plsqltest::ExpectBlocks(*client_, {{block.c_str(), b[1].c_str()}});
    }
    for (const auto& b : blocks) {
        const std::string block = decls + b[0];
        plsqltest::ExpectBlocks(*client_, {{block.c_str(), b[1].c_str()}});
    }
    // Stored, the unit compiles without errors and gives the same row.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE re_join (p_id VARCHAR2) IS\n"
                           "  v1 VARCHAR2(10); v2 VARCHAR2(10); v3 VARCHAR2(10); v4 VARCHAR2(10); v5 VARCHAR2(10);\n"
                           "BEGIN\n"
                           "  SELECT * INTO v1, v2, v3, v4, v5 FROM re_a a, re_b b WHERE a.id = b.id AND a.id = p_id;\n"
                           "  DBMS_OUTPUT.PUT_LINE(v2 || v3 || v5);\n"
                           "END;"),
              "");
    EXPECT_EQ(plsqltest::UnitErrors(*client_, "RE_JOIN", "PROCEDURE"), "");
    plsqltest::ExpectBlocks(*client_, {{"BEGIN re_join('1'); END;", "xyz"}});
}

TEST_F(RehearsalE, OwnerQualifiedCollectionConstructors)
{
    for (const char* ddl : {"CREATE OR REPLACE TYPE re_nums AS TABLE OF NUMBER",
                            "CREATE OR REPLACE TYPE re_strs AS TABLE OF VARCHAR2(20)",
                            "CREATE OR REPLACE TYPE re_pair AS VARRAY(2) OF NUMBER"})
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    const char* block =
        "DECLARE\n"
        "  n vz_plsql_rehearsal_e.re_nums := vz_plsql_rehearsal_e.re_nums(1, 2, 3);\n"
        "  s vz_plsql_rehearsal_e.re_strs := vz_plsql_rehearsal_e.re_strs('a');\n"
        "  p vz_plsql_rehearsal_e.re_pair;\n"
        "BEGIN\n"
        "  n.EXTEND; n(4) := 4;\n"
        "  p := vz_plsql_rehearsal_e.re_pair(7, 8);\n"
        "  DBMS_OUTPUT.PUT_LINE(n.COUNT || ' ' || n(4) || ' ' || s.COUNT || s(1) || ' ' || p(2));\n"
        "END;";
    const char* queries[][2] = {
        {"SELECT SUM(column_value) FROM TABLE(vz_plsql_rehearsal_e.re_nums(4, 5))", "9"},
        {"SELECT column_value FROM TABLE(vz_plsql_rehearsal_e.re_strs('x'))", "x"},
    };
    // The owner, then a user granted EXECUTE on the types.
    plsqltest::Client other("VZ_PLSQL_REHEARSAL_E2");
    ASSERT_TRUE(other.ok());
    ASSERT_EQ(plsqltest::RunAsSystem({"GRANT CREATE PROCEDURE TO VZ_PLSQL_REHEARSAL_E2"}), "");
    for (const char* ddl : {"GRANT EXECUTE ON re_nums TO VZ_PLSQL_REHEARSAL_E2",
                            "GRANT EXECUTE ON re_strs TO VZ_PLSQL_REHEARSAL_E2",
                            "GRANT EXECUTE ON re_pair TO VZ_PLSQL_REHEARSAL_E2"})
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    for (plsqltest::Client* c : {client_, &other}) {
        plsqltest::ExpectBlocks(*c, {{block, "4 4 1a 8"}});
        for (const auto& q : queries)
            EXPECT_EQ(c->Rows(q[0]), q[1]) << q[0];
    }
    ASSERT_EQ(other.Run("CREATE OR REPLACE PROCEDURE re_use IS\n"
                        "  v vz_plsql_rehearsal_e.re_nums := vz_plsql_rehearsal_e.re_nums(7);\n"
                        "BEGIN\n"
                        "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v(1));\n"
                        "END;"),
              "");
    EXPECT_EQ(plsqltest::UnitErrors(other, "RE_USE", "PROCEDURE"), "");
    plsqltest::ExpectBlocks(other, {{"BEGIN re_use; END;", "1 7"}});
}

}  // namespace
