// Labelled blocks and loops, and the stack of an error that leaves a block
// of calls, as Oracle's PL/SQL language reference and its error messages
// document them.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

// Runs labelled and unlabelled PL/SQL blocks and compares their output, their bind values or their
// complete error text with the expected ones. Plain blocks go through the client's Run and Expect;
// blocks with bind variables are prepared and executed through OCILIB on the same connection. The
// error tests create procedures that succeed or fail at known lines, then vary the block around
// the calls and check which line ends the stack. The last suite, under its own user, runs
// unchanged block texts before and after the table and procedure they name are altered, so the
// order of its steps is essential.
constexpr char kUser[] = "VZ_PLSQL_LABELS";
// The user's name is also the schema in the expected stacks and in one qualified call, so changing
// it means changing those strings too.
class PlsqlLabels : public plsqltest::SampleTableSuite<kUser> {};

TEST_F(PlsqlLabels, LabelledBlocksNameTheirVariablesAndEndWithTheirLabel)
{
    // In the nested loops, i = 1 counts once and i = 2 twice before j > i moves on to the next
    // row; i = 3 leaves both loops at its first column, so n ends at 3. In the nested blocks a
    // bare x means the inner variable, and the outer one is reached only through its label.
    Expect({
        {"<<outer>> DECLARE x NUMBER := 1; BEGIN DBMS_OUTPUT.PUT_LINE(x); END outer;", "1"},
        {"<<l>> BEGIN DBMS_OUTPUT.PUT_LINE('l'); END;", "l"},
        {"<<l>>\nBEGIN\n  DBMS_OUTPUT.PUT_LINE('l');\nEND l;", "l"},
        {"<<a>> <<b>> BEGIN DBMS_OUTPUT.PUT_LINE('ab'); END b;", "ab"},
        {"<<outer>>\nDECLARE\n  x NUMBER := 1;\nBEGIN\n  <<inner>>\n  DECLARE\n    x NUMBER := 2;\n  BEGIN\n"
         "    DBMS_OUTPUT.PUT_LINE(outer.x || ' ' || inner.x || ' ' || x);\n    outer.x := 5;\n  END inner;\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\nEND outer;",
         "1 2 2|5"},
        {"<<outer>> DECLARE n NUMBER := 0; BEGIN\n"
         "  <<rows>> FOR i IN 1..3 LOOP\n"
         "    <<cols>> FOR j IN 1..3 LOOP\n"
         "      CONTINUE rows WHEN j > i;\n"
         "      EXIT rows WHEN i = 3;\n"
         "      n := n + 1;\n"
         "    END LOOP cols;\n"
         "  END LOOP rows;\n"
         "  DBMS_OUTPUT.PUT_LINE(outer.n);\nEND outer;",
         "3"},
    });
}

TEST_F(PlsqlLabels, LabelledBlocksRunInUnitsAndDynamically)
{
    // Both variables are called x. Inside the inner block the bare name and inner.x are the same
    // one, so labelled(3) prints 30 twice and never the outer 3.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE labelled(p NUMBER) IS\n  x NUMBER := p;\nBEGIN\n"
                           "  <<inner>>\n  DECLARE\n    x NUMBER := p * 10;\n  BEGIN\n"
                           "    DBMS_OUTPUT.PUT_LINE(x || ' ' || inner.x);\n  END inner;\nEND labelled;"),
              "");
    // In a dynamic block the USING arguments follow the order in which the placeholders first
    // appear. :r comes before :a in the text, so OUT r is given first: 21 * 2 = 42, and 43 with z
    // added.
    Expect({
        {"BEGIN labelled(3); END;", "30 30"},
        {"BEGIN EXECUTE IMMEDIATE '<<d>> DECLARE y NUMBER := 4; BEGIN DBMS_OUTPUT.PUT_LINE(d.y); END d;'; END;", "4"},
        {"DECLARE s VARCHAR2(200) := '<<d>> BEGIN :r := :a * 2; END d;'; r NUMBER; BEGIN\n"
         "  EXECUTE IMMEDIATE s USING OUT r, 21;\n  DBMS_OUTPUT.PUT_LINE(r);\nEND;",
         "42"},
        {"DECLARE s VARCHAR2(200) := 'DECLARE z NUMBER := 1; BEGIN :r := :a * 2 + z; END;'; r NUMBER; BEGIN\n"
         "  EXECUTE IMMEDIATE s USING OUT r, 21;\n  DBMS_OUTPUT.PUT_LINE(r);\nEND;",
         "43"},
    });
}

TEST_F(PlsqlLabels, ALabelledBlockWithBindsHandsThemBack)
{
    // OCILIB binds the addresses of a and r: a is read and r written when the statement executes,
    // so both must still exist then. v takes 20 from :a, and b.v + 1 hands back 21.
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    int a = 20, r = 0;
    ASSERT_TRUE(OCI_Prepare(st, L"<<b>> DECLARE v NUMBER := :a; BEGIN\n  :r := b.v + 1;\nEND b;"));
    ASSERT_TRUE(OCI_BindInt(st, L":a", &a));
    ASSERT_TRUE(OCI_BindInt(st, L":r", &r));
    ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    EXPECT_EQ(r, 21);
    OCI_StatementFree(st);
}

// The block's own line comes after the unit's lines, whatever the block's
// shape: the line of the call that failed.
TEST_F(PlsqlLabels, BlocksOfCallsEndTheStackWithTheirOwnLine)
{
    // Returns normally and so adds nothing to the stack; it only moves the failing call to another
    // line or place in the block.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE p_ok IS\nBEGIN\n  NULL;\nEND;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE p_fail IS\nBEGIN\n  NULL;\n"
                           "  RAISE_APPLICATION_ERROR(-20001, 'boom');\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION f_fail RETURN NUMBER IS\nBEGIN\n  p_fail;\n  RETURN 1;\nEND;"),
              "");
    // The stack runs from the innermost unit outwards, so this is the common beginning and each
    // case appends what lies further out.
    const std::string fail = "ORA-20001: boom\nORA-06512: at \"VZ_PLSQL_LABELS.P_FAIL\", line 4\n";
    struct Case {
        const char* block;
        std::string error;
    } cases[] = {
        {"BEGIN p_fail; END;", fail + "ORA-06512: at line 1"},
        {"begin p_ok; p_fail; end;", fail + "ORA-06512: at line 1"},
        {"BEGIN\n  p_ok;\n  p_fail;\nEND;", fail + "ORA-06512: at line 3"},
        {"BEGIN\n  p_fail;\n  p_ok;\nEND;", fail + "ORA-06512: at line 2"},
        {"DECLARE\n  x NUMBER;\nBEGIN\n  p_ok;\n  p_fail;\nEND;", fail + "ORA-06512: at line 5"},
        {"BEGIN\n  p_ok;\n  p_ok;\n  p_ok;\n  p_fail;\nEND;", fail + "ORA-06512: at line 5"},
        {"BEGIN\n  VZ_PLSQL_LABELS.p_fail;\nEND;", fail + "ORA-06512: at line 2"},
        {"BEGIN\n  p_ok();\n  p_fail();\nEND;", fail + "ORA-06512: at line 3"},
        {"<<l>> BEGIN\n  p_ok;\n  p_fail;\nEND l;", fail + "ORA-06512: at line 3"},
        {"DECLARE\n  n NUMBER;\nBEGIN\n  n := f_fail;\nEND;",
         fail + "ORA-06512: at \"VZ_PLSQL_LABELS.F_FAIL\", line 3\nORA-06512: at line 4"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE('a');\n  DBMS_OUTPUT.PUT_LINE(f_fail());\nEND;",
         fail + "ORA-06512: at \"VZ_PLSQL_LABELS.F_FAIL\", line 3\nORA-06512: at line 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;

    // With binds: the block's parameters change nothing of its lines.
    for (const wchar_t* block : {L"BEGIN\n  :n := 1;\n  p_fail;\nEND;", L"BEGIN :n := 1; p_ok; p_fail; END;",
                                 L"BEGIN\n  :n := 1;\n  :n := f_fail();\nEND;"}) {
        // A new statement for each block, so no bind or error state carries over from the one
        // before.
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        int n = 0;
        ASSERT_TRUE(OCI_Prepare(st, block));
        ASSERT_TRUE(OCI_BindInt(st, L":n", &n));
        EXPECT_FALSE(OCI_Execute(st));
        std::wstring text = block;
        // The blocks with line breaks have their failing call on the third line, the other has
        // everything on the first.
        std::string line = text.find(L'\n') != std::wstring::npos ? "3" : "1";
        // A call through f_fail puts that function's entry between p_fail's and the block's.
        std::string unit = text.find(L"f_fail") != std::wstring::npos
                               ? "ORA-06512: at \"VZ_PLSQL_LABELS.F_FAIL\", line 3\n"
                               : "";
        // The error is read before the statement is freed. The block is a wide string and has to
        // be narrowed for the failure message.
        EXPECT_EQ(plsqltest::LastError(), fail + unit + "ORA-06512: at line " + line) << ocilib::Narrow(block);
        OCI_StatementFree(st);
    }
}

}  // namespace

namespace {

constexpr char kCacheUser[] = "VZ_PLSQL_BLOCK_AGAIN";
class PlsqlBlockAgain : public plsqltest::SampleTableSuite<kCacheUser> {};

// A block run again is checked again when what it uses changed meanwhile,
// in this session or another.
TEST_F(PlsqlBlockAgain, IsCheckedAgainAfterWhatItUsesChanged)
{
    ASSERT_EQ(client_->Run("CREATE TABLE c1 (a NUMBER)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE p_ok IS\nBEGIN\n  NULL;\nEND;"), "");
    // The same two texts are used throughout, so a later run differs from an earlier one only in
    // the state of c1 and p_ok.
    const char* insert = "BEGIN\n  INSERT INTO c1 VALUES (1);\nEND;";
    const char* call = "BEGIN\n  p_ok;\nEND;";
    // Twice, so that each block has already been run again successfully before anything changes.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(client_->Run(insert), "");
        EXPECT_EQ(client_->Run(call), "");
    }
    // The inserted rows hold a lock on c1 until the transaction ends; without the commit the other
    // session could not drop the table.
    ASSERT_EQ(client_->Run("COMMIT"), "");
    {
        // A second session of the same user, which therefore sees the same c1. The braces end it
        // before the first session carries on.
        plsqltest::Client other(kCacheUser, plsqltest::Client::kExisting);
        ASSERT_TRUE(other.ok());
        EXPECT_EQ(other.Run("DROP TABLE c1"), "");
    }
    // Column 15 is where c1 stands in the INSERT line, column 3 where the statement begins.
    EXPECT_EQ(client_->Run(insert), "ORA-06550: line 2, column 15:\nPL/SQL: ORA-00942: table or view does not exist\n"
                                    "ORA-06550: line 2, column 3:\nPL/SQL: SQL Statement ignored");
    // Compiled with errors: the unit stays, INVALID.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE p_ok IS\nBEGIN\n  x := 1;\nEND;"), "");
    EXPECT_EQ(client_->Run(call), "ORA-06550: line 2, column 3:\nPLS-00905: object VZ_PLSQL_BLOCK_AGAIN.P_OK is invalid\n"
                                  "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored");
    ASSERT_EQ(client_->Run("CREATE TABLE c1 (a NUMBER)"), "");
    EXPECT_EQ(client_->Run(insert), "");
    // The two rows from the first rounds went with the dropped table, so only the insert into the
    // new one counts.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM c1"), "1");
}

}  // namespace
