// Values a caller reads back after a statement that failed, and the DBMS_ASSERT
// quoting a caller builds SQL with: a wrong value here is a wrong answer
// without an error (Oracle's documented behaviour is the expectation).
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

const char kUser[] = "VZ_CONF_ANSWERS";

class ConformanceClientAnswers : public plsqltest::SampleTableSuite<kUser> {};

// SQL%ROWCOUNT refers to the most recently run SQL statement wherever it
// ran. A SELECT INTO that raises TOO_MANY_ROWS leaves it 1 ("not the actual
// number of rows that satisfy the query"), one that raises NO_DATA_FOUND 0;
// a RAISE of those exceptions is no SQL statement and leaves it alone.
TEST_F(ConformanceClientAnswers, RowcountAfterSelectIntoFails)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE pick(v OUT NUMBER) IS\n"
                           "BEGIN\n  SELECT n INTO v FROM t;\nEND;"),
              "");
    Expect({
        {"DECLARE v NUMBER; BEGIN UPDATE t SET v = v WHERE n < 3; SELECT n INTO v FROM t;\n"
         "EXCEPTION WHEN TOO_MANY_ROWS THEN dbms_output.put_line(SQL%ROWCOUNT); END;",
         "1"},
        {"DECLARE v NUMBER; BEGIN UPDATE t SET v = v; SELECT n INTO v FROM t WHERE n > 5;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN dbms_output.put_line(SQL%ROWCOUNT); END;",
         "0"},
        {"DECLARE v NUMBER; BEGIN UPDATE t SET v = v; EXECUTE IMMEDIATE 'SELECT n FROM t' INTO v;\n"
         "EXCEPTION WHEN OTHERS THEN dbms_output.put_line(SQLCODE || ' ' || SQL%ROWCOUNT); END;",
         "-1422 1"},
        // An enclosing block's handler reads the same attribute.
        {"DECLARE v NUMBER; BEGIN UPDATE t SET v = v;\n"
         "  BEGIN SELECT n INTO v FROM t WHERE n = 0; END;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN dbms_output.put_line(SQL%ROWCOUNT); END;",
         "0"},
        // The SELECT INTO of a called procedure is the latest statement too.
        {"DECLARE v NUMBER; BEGIN UPDATE t SET v = v WHERE n < 3; pick(v);\n"
         "EXCEPTION WHEN TOO_MANY_ROWS THEN dbms_output.put_line(SQL%ROWCOUNT); END;",
         "1"},
        {"BEGIN UPDATE t SET v = v; RAISE NO_DATA_FOUND;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN dbms_output.put_line(SQL%ROWCOUNT); END;",
         "3"},
        {"DECLARE v NUMBER; BEGIN SELECT n INTO v FROM t WHERE n = 2; dbms_output.put_line(SQL%ROWCOUNT); END;",
         "1"},
    });
}

// A change that failed changed no row: its handler reads SQL%ROWCOUNT 0,
// not the count of the statement before it (judgment: Oracle documents no
// value here; its implicit cursor is the failed statement's). Its
// ORA-12899 names the column and tells the value's length in bytes, for a
// value the statement computed too, in SQL, in SQLERRM and in a block's error.
TEST_F(ConformanceClientAnswers, FailedChangesCountNoRowsAndNameTheColumn)
{
    ASSERT_EQ(client_->Run("CREATE TABLE sized (id NUMBER, code VARCHAR2(5), note VARCHAR2(8))"), "");
    const std::string column = "ORA-12899: value too large for column \"VZ_CONF_ANSWERS\".\"SIZED\".\"CODE\" ";
    Expect({
        {"BEGIN UPDATE t SET v = v; INSERT INTO sized (id, code) VALUES (1, UPPER('toolongvalue'));\n"
         "EXCEPTION WHEN OTHERS THEN dbms_output.put_line(SQL%ROWCOUNT || ' ' || SQLERRM); END;",
         ("0 " + column + "(actual: 12, maximum: 5)").c_str()},
        {"BEGIN UPDATE t SET v = v; INSERT INTO sized VALUES (1, 'ok', 'ok');\n"
         "  UPDATE sized SET code = code || 'abcd';\n"
         "EXCEPTION WHEN OTHERS THEN dbms_output.put_line(SQL%ROWCOUNT || ' ' || SQLERRM); ROLLBACK; END;",
         ("0 " + column + "(actual: 6, maximum: 5)").c_str()},
    });
    struct Case {
        const char* sql;
        std::string error;  // how the error starts
    } cases[] = {
        {"INSERT INTO sized (id, code) VALUES (1, UPPER('toolongvalue'))", column + "(actual: 12, maximum: 5)"},
        // Bytes of the database character set: six two-byte letters.
        {"INSERT INTO sized (id, code) VALUES (1, UPPER('\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4'))",
         column + "(actual: 12, maximum: 5)"},
        {"BEGIN\n  INSERT INTO sized (id, code) VALUES (1, RPAD('x', 7, 'y'));\nEND;",
         column + "(actual: 7, maximum: 5)\nORA-06512: at line 2"},
    };
    for (const Case& k : cases) {
        std::string err = client_->Run(k.sql);
        EXPECT_EQ(err.substr(0, k.error.size()), k.error) << k.sql;
    }
}

// A function named with '$' that fails on a row of a later fetch batch is
// named in full in the error's stack, as on a row of the first batch.
TEST_F(ConformanceClientAnswers, LaterFetchBatchNamesDollarUnitsInFull)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION f$inverse(n NUMBER) RETURN NUMBER IS\n"
                           "BEGIN\n  RETURN 1 / n;\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE TABLE divisors (n NUMBER)"), "");
    for (int n : {4, 3, 2, 1, 0})
        ASSERT_EQ(client_->Run("INSERT INTO divisors VALUES (" + std::to_string(n) + ")"), "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    for (unsigned batch : {10u, 2u}) {
        SCOPED_TRACE(batch);
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        ASSERT_TRUE(st);
        OCI_SetFetchSize(st, batch);
        std::string error;
        int rows = 0;
        if (OCI_ExecuteStmt(st, L"SELECT f$inverse(n) FROM divisors")) {
            OCI_Resultset* rs = OCI_GetResultset(st);
            while (rs && OCI_FetchNext(rs))
                ++rows;
        }
        OCI_Error* err = OCI_GetLastError();
        error = err ? ocilib::Narrow(OCI_ErrorGetString(err)) : "";
        EXPECT_EQ(error.substr(0, error.find("\nORA-06512: at line")),
                  "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_CONF_ANSWERS.F$INVERSE\", line 3")
            << rows << " rows";
        OCI_StatementFree(st);
    }
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// ENQUOTE_LITERAL quotes text for a statement built from it: every single
// quote inside must already be doubled, or the text could end the literal
// (ORA-06502).
TEST_F(ConformanceClientAnswers, EnquoteLiteralRefusesALoneQuote)
{
    struct Case {
        const char* arg;
        const char* result;  // the value, or the error
    } cases[] = {
        {"'abc'", "'abc'"},
        {"'O''''Brien'", "'O''Brien'"},
        {"'O''Brien'", "ORA-06502: PL/SQL: numeric or value error"},
        {"'x'' OR ''1''=''1'", "ORA-06502: PL/SQL: numeric or value error"},
        {"''''", "ORA-06502: PL/SQL: numeric or value error"},
        // judgment: text already in quotes stays as it is (the leading and
        // trailing quotes are not checked), as ENQUOTE_NAME keeps a quoted name.
        {"'''abc'''", "'abc'"},
        {"'''it''''s'''", "'it''s'"},
        // judgment: NULL is the empty literal.
        {"NULL", "''"},
    };
    for (const Case& k : cases) {
        std::string block = std::string("BEGIN dbms_output.put_line(dbms_assert.enquote_literal(") + k.arg +
                            ")); EXCEPTION WHEN OTHERS THEN dbms_output.put_line(SQLERRM); END;";
        ASSERT_EQ(client_->Run(block), "") << k.arg;
        EXPECT_EQ(client_->Output(), k.result) << k.arg;
    }
    std::string err = client_->Rows("SELECT dbms_assert.enquote_literal('a''b') FROM dual");
    EXPECT_NE(err.find("ORA-06502: PL/SQL: numeric or value error"), std::string::npos) << err;
    EXPECT_EQ(client_->Rows("SELECT dbms_assert.enquote_literal('it''''s') FROM dual"), "'it''s'");
}

}  // namespace
