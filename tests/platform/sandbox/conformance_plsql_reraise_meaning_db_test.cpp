// Conformance: an error a handler re-raises (RAISE;) keeps the meaning it
// had where it arose: a string put into a NUMBER variable is ORA-06502 in
// PL/SQL (ORA-01722 only in SQL), and so it stays for the caller and for
// the handlers further out.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

TEST(ConformancePlsqlReraise, ReraisedErrorsKeepTheirPlsqlMeaning)
{
    plsqltest::Client c("VZ_RERAISE");
    ASSERT_TRUE(c.ok());
    const struct {
        const char* block;
        const char* error;
    } cases[] = {
        {"DECLARE v NUMBER; BEGIN\n  v := 'abc';\nEXCEPTION WHEN VALUE_ERROR THEN\n  RAISE;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\n"
         "ORA-06512: at line 4"},
        {"DECLARE v VARCHAR2(2); BEGIN\n  v := 'abc';\nEXCEPTION WHEN OTHERS THEN\n  RAISE;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n"
         "ORA-06512: at line 4"},
        {"DECLARE v NUMBER(2); BEGIN\n  v := 123;\nEXCEPTION WHEN OTHERS THEN\n  RAISE;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: number precision too large\n"
         "ORA-06512: at line 4"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.Run(k.block), k.error) << k.block;

    // Handlers further out see the same error: VALUE_ERROR, not INVALID_NUMBER.
    plsqltest::ExpectBlocks(
        c, {{"DECLARE v NUMBER; BEGIN BEGIN v := 'abc'; EXCEPTION WHEN OTHERS THEN RAISE; END; "
             "EXCEPTION WHEN INVALID_NUMBER THEN DBMS_OUTPUT.PUT_LINE('invalid number'); "
             "WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('value error ' || SQLCODE); END;",
             "value error -6502"}});
}

}  // namespace
