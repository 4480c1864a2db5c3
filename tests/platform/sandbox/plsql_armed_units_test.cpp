// Which units are armed for their callers' handlers: a unit whose work a
// caller's handler must not lose (DML, dynamic SQL, transaction control,
// calls of other units) runs each statement guarded when armed; a unit that
// only computes is left as it is, without a test of its arm per statement.
#include <gtest/gtest.h>

#include "sandbox/translator.h"

namespace {

// Translates small PL/SQL units and checks whether the resulting text mentions vz.plsql_arm. Armed
// builds a new session state for each unit, so no case can influence the next, and the test
// compares its answer with the expectation stored beside the unit. The cases call the translator
// directly and run nothing in a database.
bool Armed(const std::string& unit)
{
    sandbox::SessionState st;
    st.user = "SCOTT";
    sandbox::Translation tr = sandbox::Translate(unit, st);
    // A unit translated as anything but a CREATE could lack the marker and pass for unarmed, so
    // the type is checked too. EXPECT is needed because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_EQ(tr.type, sandbox::StatementType::Create) << unit;
    return tr.text.find("vz.plsql_arm") != std::string::npos;
}

TEST(PlsqlArmedUnits, OnlyUnitsThatDoWorkAreArmed)
{
    struct Case {
        const char* what;
        const char* unit;
        bool armed;
    };
    // Several cases differ only slightly in form. v.DELETE on a local collection must stay
    // unarmed, while DELETE FROM emp arms the unit. v.EXTEND is a collection method, but
    // o.post(10) and pkg.run(a) look much the same and run other code, so they arm it.
    const Case cases[] = {
        {"declarations and assignments",
         "CREATE OR REPLACE FUNCTION f(p NUMBER) RETURN NUMBER IS\n  a NUMBER;\n  b NUMBER;\n  e EXCEPTION;\n"
         "  c CONSTANT NUMBER := 2;\nBEGIN\n  a := p * c;\n  b := a + 1;\n  RETURN b;\nEND;",
         false},
        {"an inner block's declarations",
         "CREATE OR REPLACE PROCEDURE p(x IN OUT NUMBER) IS\nBEGIN\n  DECLARE\n    a NUMBER;\n    b t_type;\n"
         "    c \"Mixed\";\n  BEGIN\n    a := x;\n    x := a * 2;\n  END;\nEND;",
         false},
        {"a collection's DELETE method",
         "CREATE OR REPLACE PROCEDURE p IS\n  TYPE t IS TABLE OF NUMBER;\n  v t := t(1, 2);\n  w t;\nBEGIN\n"
         "  v.DELETE;\n  v.DELETE(1);\nEND;",
         false},
        {"collection methods on a parameter and a record's field",
         "CREATE OR REPLACE PROCEDURE p(v IN OUT num_list, r IN OUT holder_t) IS\n  s emp.sal%TYPE;\nBEGIN\n"
         "  v.EXTEND;\n  v(v.LAST) := 1;\n  r.list.TRIM(1);\nEND;",
         false},
        {"an object's member procedure",
         "CREATE OR REPLACE PROCEDURE p IS\n  o account_t;\nBEGIN\n  o.post(10);\nEND;", true},
        {"a DELETE statement",
         "CREATE OR REPLACE PROCEDURE p IS\n  a NUMBER;\n  b NUMBER;\nBEGIN\n  DELETE FROM emp WHERE empno = a;\nEND;",
         true},
        {"a call of another unit",
         "CREATE OR REPLACE PROCEDURE p IS\n  a NUMBER;\n  b NUMBER;\nBEGIN\n  log_it(a);\nEND;", true},
        {"a call without arguments",
         "CREATE OR REPLACE PROCEDURE p IS\n  a NUMBER;\nBEGIN\n  a := 1;\n  other_p;\nEND;", true},
        {"a packaged call",
         "CREATE OR REPLACE PROCEDURE p IS\n  a NUMBER;\n  b NUMBER;\nBEGIN\n  pkg.run(a);\nEND;", true},
        {"dynamic SQL", "CREATE OR REPLACE PROCEDURE p IS\n  a NUMBER;\n  b NUMBER;\nBEGIN\n"
                        "  EXECUTE IMMEDIATE 'DELETE FROM emp';\nEND;",
         true},
        {"FORALL", "CREATE OR REPLACE PROCEDURE p IS\n  TYPE t IS TABLE OF NUMBER;\n  v t := t(1);\nBEGIN\n"
                   "  FORALL i IN v.FIRST..v.LAST DELETE FROM emp WHERE empno = v(i);\nEND;",
         true},
    };
    // A mismatch does not end the loop, so one run reports every failing case by its description.
    for (const Case& c : cases)
        EXPECT_EQ(Armed(c.unit), c.armed) << c.what;
}

}  // namespace
