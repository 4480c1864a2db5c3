// Synonyms for procedures, functions and packages, as Oracle's SQL Language
// Reference (CREATE SYNONYM, DROP SYNONYM) and Database Concepts (name
// resolution) document: a call through a synonym runs the unit it names,
// from PL/SQL, SQL and CALL; a schema's own object wins over a public
// synonym; the call still needs EXECUTE on the unit; a unit that calls
// through a synonym depends on it (and on the unit) and becomes INVALID when
// the synonym is dropped; a synonym may name a unit that does not exist yet.
#include <gtest/gtest.h>

#include "db_session.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

using plsqltest::Client;

constexpr char kOwner[] = "VZ_SYN_OWNER";
constexpr char kUser[] = "VZ_SYN_USER";

class PlsqlSynonyms : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        owner_ = new Client(kOwner);
        user_ = new Client(kUser);
        system_ = new sbtest::Session("SYSTEM", sandbox::test::SystemPassword());
        ASSERT_TRUE(owner_->ok() && user_->ok() && system_->ok());
        for (const char* who : {kOwner, kUser})
            ASSERT_EQ(system_->Run(std::string("GRANT CREATE SYNONYM TO ") + who).error.code, 0);
        for (const char* unit : {
                 "CREATE OR REPLACE PROCEDURE hello(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('hello ' || n); END;",
                 "CREATE OR REPLACE FUNCTION dbl(n NUMBER) RETURN NUMBER IS BEGIN RETURN n * 2; END;",
                 "CREATE OR REPLACE PROCEDURE swap(a IN OUT NUMBER, b IN OUT NUMBER) IS\n"
                 "  t NUMBER := a;\nBEGIN\n  a := b;\n  b := t;\nEND;",
                 "CREATE OR REPLACE PACKAGE util IS\n"
                 "  FUNCTION twice(n NUMBER) RETURN NUMBER;\n"
                 "  PROCEDURE say(s VARCHAR2);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY util IS\n"
                 "  FUNCTION twice(n NUMBER) RETURN NUMBER IS BEGIN RETURN n * 2; END;\n"
                 "  PROCEDURE say(s VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('say ' || s); END;\n"
                 "END;",
                 "CREATE SYNONYM s_hello FOR hello",
                 "CREATE SYNONYM s_dbl FOR vz_syn_owner.dbl",
                 "CREATE SYNONYM s_swap FOR swap",
                 "CREATE SYNONYM s_util FOR util",
                 "CREATE OR REPLACE FUNCTION with_out(a NUMBER, b OUT NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n  b := a + 1;\n  RETURN a;\nEND;",
                 "CREATE SYNONYM s_with_out FOR with_out"})
            ASSERT_EQ(owner_->Run(unit), "") << unit;
    }
    static void TearDownTestSuite()
    {
        system_->Run("DROP PUBLIC SYNONYM vz_syn_pub_util");
        system_->Run("DROP PUBLIC SYNONYM vz_syn_pub_hello");
        system_->Run("DROP PUBLIC SYNONYM vz_syn_pub_dbl");
        delete system_;
        delete user_;
        delete owner_;
    }
    static inline Client* owner_ = nullptr;
    static inline Client* user_ = nullptr;
    static inline sbtest::Session* system_ = nullptr;
};

TEST_F(PlsqlSynonyms, CallsThroughSynonymsRunTheUnit)
{
    plsqltest::ExpectBlocks(*owner_, {
        {"BEGIN s_hello(1); s_hello(n => 2); END;", "hello 1|hello 2"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(s_dbl(21) + s_util.twice(5)); s_util.say('x'); END;", "52|say x"},
        // IN OUT parameters come back through the synonym.
        {"DECLARE a NUMBER := 1; b NUMBER := 2; BEGIN s_swap(a, b); DBMS_OUTPUT.PUT_LINE(a || b); END;", "21"},
    });
    EXPECT_EQ(owner_->Rows("SELECT s_dbl(4) + s_util.twice(1) FROM dual"), "10");
    // SQL cannot take a function's OUT values, whatever name it is called by.
    std::string error = owner_->Rows("SELECT s_with_out(1, 2) FROM dual");
    EXPECT_NE(error.find("ORA-06572"), std::string::npos) << error;
    plsqltest::ExpectBlocks(*owner_, {{"DECLARE b NUMBER; BEGIN DBMS_OUTPUT.PUT_LINE(s_with_out(1, b) || b); END;", "12"}});
    owner_->Output();
    EXPECT_EQ(owner_->Run("CALL s_hello(3)"), "");
    EXPECT_EQ(owner_->Output(), "hello 3");
    // A stored unit calls through them too.
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE PROCEDURE via IS\nBEGIN\n  s_hello(s_dbl(s_util.twice(1)));\nEND;"), "");
    plsqltest::ExpectBlocks(*owner_, {{"BEGIN via; END;", "hello 4"}});
}

TEST_F(PlsqlSynonyms, PublicSynonymsNeedExecuteAndYieldToOwnObjects)
{
    ASSERT_EQ(system_->Run("CREATE PUBLIC SYNONYM vz_syn_pub_util FOR vz_syn_owner.util").error.code, 0);
    ASSERT_EQ(system_->Run("CREATE PUBLIC SYNONYM vz_syn_pub_hello FOR vz_syn_owner.hello").error.code, 0);
    // Only a DBA makes or drops public synonyms, also when the server's
    // helpers are called directly.
    EXPECT_NE(owner_->Run("CREATE PUBLIC SYNONYM vz_syn_pub_x FOR util").find("ORA-01031"), std::string::npos);
    {
        sbtest::Session raw(kOwner, "pw");
        ASSERT_TRUE(raw.ok());
        for (const char* sql : {"SELECT \"SYS\".plsql$unit_synonym('PUBLIC', 'VZ_SYN_PUB_UTIL', 'VZ_SYN_OWNER', "
                                "'HELLO', true)",
                                "SELECT \"SYS\".plsql$unit_synonym_drop('PUBLIC', 'VZ_SYN_PUB_UTIL')"}) {
            PGresult* r = PQexec(raw.conn(), sql);
            EXPECT_NE(std::string(PQresultErrorMessage(r)).find("ORA-01031"), std::string::npos) << sql;
            PQclear(r);
        }
    }
    EXPECT_EQ(system_->Rows("SELECT table_name FROM dba_synonyms WHERE owner = 'PUBLIC' "
                            "AND synonym_name = 'VZ_SYN_PUB_UTIL'"),
              "UTIL");

    // Without EXECUTE on the unit the call fails. (Oracle refuses it when
    // the block is compiled, PLS-00201; the sandbox refuses it when the call
    // is made, ORA-01031.)
    user_->Output();
    EXPECT_NE(user_->Run("BEGIN vz_syn_pub_hello(1); END;"), "");
    EXPECT_NE(user_->Run("SELECT vz_syn_pub_util.twice(1) FROM dual"), "");
    EXPECT_EQ(user_->Output(), "");

    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON util TO vz_syn_user"), "");
    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON hello TO vz_syn_user"), "");
    plsqltest::ExpectBlocks(*user_, {{"BEGIN vz_syn_pub_hello(1); vz_syn_pub_util.say('p'); END;", "hello 1|say p"}});
    EXPECT_EQ(user_->Rows("SELECT vz_syn_pub_util.twice(3) FROM dual"), "6");

    // The user's own procedure of that name comes before the public synonym.
    ASSERT_EQ(user_->Run("CREATE OR REPLACE PROCEDURE vz_syn_pub_hello(n NUMBER) IS\n"
                         "BEGIN DBMS_OUTPUT.PUT_LINE('own ' || n); END;"),
              "");
    plsqltest::ExpectBlocks(*user_, {{"BEGIN vz_syn_pub_hello(2); END;", "own 2"}});
    ASSERT_EQ(user_->Run("DROP PROCEDURE vz_syn_pub_hello"), "");
    plsqltest::ExpectBlocks(*user_, {{"BEGIN vz_syn_pub_hello(3); END;", "hello 3"}});

    // A private synonym for another schema's package.
    ASSERT_EQ(user_->Run("CREATE SYNONYM my_util FOR vz_syn_owner.util"), "");
    plsqltest::ExpectBlocks(*user_, {{"BEGIN my_util.say('mine'); END;", "say mine"}});
    EXPECT_EQ(user_->Rows("SELECT owner || ':' || table_owner || '.' || table_name FROM all_synonyms "
                          "WHERE synonym_name IN ('MY_UTIL', 'VZ_SYN_PUB_UTIL') ORDER BY owner"),
              "PUBLIC:VZ_SYN_OWNER.UTIL|VZ_SYN_USER:VZ_SYN_OWNER.UTIL");
    EXPECT_EQ(user_->Rows("SELECT owner || ':' || object_type FROM all_objects "
                          "WHERE object_name IN ('MY_UTIL', 'VZ_SYN_PUB_UTIL') ORDER BY owner"),
              "PUBLIC:SYNONYM|VZ_SYN_USER:SYNONYM");
}

TEST_F(PlsqlSynonyms, CallersDependOnTheSynonymAndItsUnit)
{
    ASSERT_EQ(owner_->Run("CREATE SYNONYM s_say FOR util"), "");
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE PROCEDURE speaker IS BEGIN s_say.say('dep'); END;"), "");
    EXPECT_EQ(owner_->Rows("SELECT referenced_name || ':' || referenced_type FROM user_dependencies "
                           "WHERE name = 'SPEAKER' AND referenced_owner = 'VZ_SYN_OWNER' ORDER BY 1"),
              "S_SAY:SYNONYM|UTIL:PACKAGE");
    EXPECT_EQ(owner_->Rows("SELECT object_type || ':' || status FROM user_objects WHERE object_name = 'S_SAY'"),
              "SYNONYM:VALID");
    EXPECT_EQ(owner_->Rows("SELECT table_name FROM user_synonyms WHERE synonym_name = 'S_SAY'"), "UTIL");

    ASSERT_EQ(owner_->Run("DROP SYNONYM s_say"), "");
    EXPECT_EQ(owner_->Rows("SELECT status FROM user_objects WHERE object_name = 'SPEAKER'"), "INVALID");
    EXPECT_EQ(owner_->Rows("SELECT count(*) FROM user_synonyms WHERE synonym_name = 'S_SAY'"), "0");
    // Compiled again on use, it no longer finds the name.
    std::string error = owner_->Run("BEGIN speaker; END;");
    EXPECT_NE(error.find("SPEAKER is invalid"), std::string::npos) << error;
}

// A synonym is one object of type SYNONYM: the catalog lists no procedure,
// function or source of its own for it in any form of any view, its
// dependency is on what it stands for, and a grant on it is a grant on its
// unit (Oracle's GRANT resolves the synonym).
TEST_F(PlsqlSynonyms, TheCatalogShowsTheSynonymAloneNotUnitsOfItsOwn)
{
    ASSERT_EQ(system_->Run("CREATE PUBLIC SYNONYM vz_syn_pub_dbl FOR vz_syn_owner.dbl").error.code, 0);
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE VIEW syn_v AS SELECT s_dbl(1) d FROM dual"), "");
    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON s_dbl TO vz_syn_user"), "");
    const std::string names = "IN ('S_HELLO', 'S_DBL', 'S_UTIL', 'VZ_SYN_PUB_DBL') OR {name} LIKE 'S\\_UTIL.%' "
                              "ESCAPE '\\'";
    struct Case {
        const char* view;  // {form} is USER, ALL or DBA
        const char* name;  // the name column
        const char* shown;
    };
    const Case cases[] = {
        {"SELECT object_name || ':' || object_type FROM {form}_objects WHERE ", "object_name",
         "S_DBL:SYNONYM|S_HELLO:SYNONYM|S_UTIL:SYNONYM"},
        {"SELECT DISTINCT name || ':' || type FROM {form}_source WHERE ", "name", ""},
        {"SELECT DISTINCT object_name || ':' || object_type FROM {form}_procedures WHERE ", "object_name", ""},
        {"SELECT DISTINCT object_name FROM {form}_arguments WHERE ", "object_name", ""},
        {"SELECT name || ':' || referenced_name || ':' || referenced_type FROM {form}_dependencies WHERE ", "name",
         "S_DBL:DBL:FUNCTION|S_HELLO:HELLO:PROCEDURE|S_UTIL:UTIL:PACKAGE"},
        {"SELECT DISTINCT table_name FROM {form}_tab_privs WHERE ", "table_name", ""},
    };
    auto with = [](std::string text, const std::string& key, const std::string& value) {
        for (size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, key.size(), value);
        return text;
    };
    for (const Case& c : cases) {
        for (const char* form : {"USER", "ALL", "DBA"}) {
            std::string sql = with(std::string(c.view) + "({name} " + names + ")", "{name}", c.name);
            sql = with(sql, "{form}", form);
            // (ALL_TAB_PRIVS calls the owner TABLE_SCHEMA)
            const std::string owner =
                std::string(form) == "ALL" && sql.find("_tab_privs") != std::string::npos ? "table_schema" : "owner";
            if (std::string(form) != "USER")
                sql += " AND " + owner + " = 'VZ_SYN_OWNER'";
            sql += " ORDER BY 1";
            if (std::string(form) == "DBA") {
                sbtest::Result r = system_->Run(sql);
                ASSERT_EQ(r.error.code, 0) << sql << ": " << r.error.message;
                std::string shown;
                for (const auto& row : r.rows)
                    shown += (shown.empty() ? "" : "|") + row[0];
                EXPECT_EQ(shown, c.shown) << sql;
            } else {
                EXPECT_EQ(owner_->Rows(sql), c.shown) << sql;
            }
        }
    }
    // The public one: a SYNONYM of PUBLIC's, on its function.
    EXPECT_EQ(system_->Rows("SELECT object_type FROM dba_objects WHERE owner = 'PUBLIC' "
                            "AND object_name = 'VZ_SYN_PUB_DBL'"),
              "SYNONYM");
    EXPECT_EQ(system_->Rows("SELECT COUNT(*) FROM dba_source WHERE owner = 'PUBLIC' AND name = 'VZ_SYN_PUB_DBL'"),
              "0");
    EXPECT_EQ(system_->Rows("SELECT referenced_owner || '.' || referenced_name || ':' || referenced_type "
                            "FROM dba_dependencies WHERE owner = 'PUBLIC' AND name = 'VZ_SYN_PUB_DBL'"),
              "VZ_SYN_OWNER.DBL:FUNCTION");
    // A view that calls through the synonym depends on it and on the function.
    EXPECT_EQ(owner_->Rows("SELECT referenced_name || ':' || referenced_type FROM user_dependencies "
                           "WHERE name = 'SYN_V' AND referenced_owner = 'VZ_SYN_OWNER' ORDER BY 1"),
              "DBL:FUNCTION|S_DBL:SYNONYM");
    // The grant on the synonym is the function's, and works through both names.
    EXPECT_EQ(owner_->Rows("SELECT table_name || ':' || grantee || ':' || privilege FROM user_tab_privs "
                           "WHERE grantee = 'VZ_SYN_USER' AND table_name IN ('DBL', 'S_DBL')"),
              "DBL:VZ_SYN_USER:EXECUTE");
    EXPECT_EQ(user_->Rows("SELECT vz_syn_pub_dbl(2) + vz_syn_owner.dbl(3) FROM dual"), "10");
}

TEST_F(PlsqlSynonyms, SynonymMayNameAUnitMadeLater)
{
    ASSERT_EQ(owner_->Run("CREATE SYNONYM s_later FOR later_proc"), "");
    EXPECT_EQ(owner_->Rows("SELECT object_type FROM user_objects WHERE object_name = 'S_LATER'"), "SYNONYM");
    std::string error = owner_->Run("BEGIN s_later; END;");
    EXPECT_NE(error.find("PLS-00201"), std::string::npos) << error;
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE PROCEDURE later_proc IS BEGIN DBMS_OUTPUT.PUT_LINE('later'); END;"), "");
    plsqltest::ExpectBlocks(*owner_, {{"BEGIN s_later; END;", "later"}});
    // Without OR REPLACE the name must be free; with it the synonym is
    // pointed elsewhere.
    EXPECT_NE(owner_->Run("CREATE SYNONYM s_later FOR hello").find("ORA-00955"), std::string::npos);
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE SYNONYM s_later FOR hello"), "");
    plsqltest::ExpectBlocks(*owner_, {{"BEGIN s_later(5); END;", "hello 5"}});

    // The same for a table. (Oracle's error for the dangling synonym is
    // ORA-00980; the sandbox's is ORA-00942.)
    ASSERT_EQ(owner_->Run("CREATE SYNONYM s_later_t FOR later_tab"), "");
    EXPECT_NE(owner_->Rows("SELECT * FROM s_later_t"), "");
    ASSERT_EQ(owner_->Run("CREATE TABLE later_tab (a NUMBER)"), "");
    ASSERT_EQ(owner_->Run("INSERT INTO s_later_t VALUES (7)"), "");
    EXPECT_EQ(owner_->Rows("SELECT a FROM s_later_t"), "7");
    EXPECT_EQ(owner_->Run("DROP SYNONYM s_later_t"), "");
}

// Another user calls a procedure or function through its owner's private
// synonym (owner.synonym) wherever it may call the unit itself: from a
// block, from SQL and from its own stored units, by position or by name.
TEST_F(PlsqlSynonyms, AnotherUserCallsThroughTheOwnersPrivateSynonym)
{
    for (const char* unit : {"dbl", "hello", "swap"})
        ASSERT_EQ(owner_->Run(std::string("GRANT EXECUTE ON ") + unit + " TO vz_syn_user"), "") << unit;
    user_->Output();
    plsqltest::ExpectBlocks(*user_, {
        {"BEGIN vz_syn_owner.s_hello(1); vz_syn_owner.s_hello(n => 2); END;", "hello 1|hello 2"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(vz_syn_owner.s_dbl(21)); END;", "42"},
        {"DECLARE a NUMBER := 1; b NUMBER := 2; BEGIN vz_syn_owner.s_swap(a, b); DBMS_OUTPUT.PUT_LINE(a || b); END;",
         "21"},
    });
    EXPECT_EQ(user_->Rows("SELECT vz_syn_owner.s_dbl(2) FROM dual"), "4");
    ASSERT_EQ(user_->Run("CREATE OR REPLACE PROCEDURE via_owner IS\nBEGIN\n"
                         "  vz_syn_owner.s_hello(vz_syn_owner.s_dbl(3));\nEND;"),
              "");
    plsqltest::ExpectBlocks(*user_, {{"BEGIN via_owner; END;", "hello 6"}});
    ASSERT_EQ(user_->Run("DROP PROCEDURE via_owner"), "");
}

}  // namespace
