// The schema tree's compile action on everyday units that do not compile:
// the Output pane lists each of Oracle's errors at its line and column
// (a trigger's lines counted from its block, a package body's with its
// specification's), and the count of errors closes the compile.
#include "tree_fixture.h"

// Readable texts in failure messages.
void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_str().data() << '"';
}

namespace {

using treetest::RecordingHost;

class TreeCompileTest : public treetest::TreeFixture {
protected:
    static void Run(const wxString& sql) { RunAs("TREE_C", "tree_c", sql); }
};

TEST_F(TreeCompileTest, ErrorsOfTriggersAndPackagesAtTheirLines)
{
    dbtest::RecreateUser("TREE_C", "tree_c");
    Run("CREATE TABLE orders (id NUMBER, amount NUMBER, note VARCHAR2(20))");
    Run("CREATE OR REPLACE TRIGGER orders_bi\n"
        "BEFORE INSERT ON orders\n"
        "FOR EACH ROW\n"
        "DECLARE\n"
        "  v_limit NUMBER := 100;\n"
        "BEGIN\n"
        "  IF :new.amount > v_limt THEN\n"
        "    :new.note := 'big';\n"
        "  END IF;\n"
        "END;");
    Run("CREATE OR REPLACE PACKAGE order_pkg AS\n"
        "  PROCEDURE add_order (p_id NUMBER);\n"
        "  FUNCTION total RETURN NUMBER;\n"
        "END order_pkg;");
    Run("CREATE OR REPLACE PACKAGE BODY order_pkg AS\n"
        "  PROCEDURE add_order (p_id NUMBER) IS\n"
        "  BEGIN\n"
        "    INSERT INTO orders (id) VALUES (p_id);\n"
        "  END add_order;\n"
        "END order_pkg;");
    kxDbTree* tree = Open(dbtest::Connect("TREE_C", "tree_c"));
    const wxTreeItemId mine = Open(tree, Child(tree, tree->GetRootItem(), "My Schema"));

    struct Case {
        const char* folder;
        const char* unit;
        std::vector<wxString> errors;  // the Output pane's error lines
        std::vector<wxString> lines;   // and its information lines
    };
    const Case cases[] = {
        {"Triggers", "ORDERS_BI",
         {"[1]: Error(4,3): PL/SQL: Statement ignored",
          "[2]: Error(4,20): PLS-00201: identifier 'V_LIMT' must be declared"},
         {"Start Compile object ..", "Executing ALTER TRIGGER \"TREE_C\".\"ORDERS_BI\" COMPILE ",
          "Compilation complete - 2 error(s) found"}},
        // The missing function is reported at its declaration in the
        // specification, under the body's name.
        {"Packages", "ORDER_PKG",
         {"[1]: Error(3,12): PLS-00323: subprogram or cursor 'TOTAL' is declared in a package specification "
          "and must be defined in the package body"},
         {"Start Compile object ..", "Executing ALTER PACKAGE \"TREE_C\".\"ORDER_PKG\" COMPILE ",
          "Compilation complete - 1 error(s) found"}},
    };
    for (const Case& k : cases) {
        const wxTreeItemId folder = Open(tree, Child(tree, mine, k.folder));
        tree->SelectItem(Child(tree, folder, k.unit));
        host.lines.clear();
        tree->HandleMenuEvent(CMD_COMPILE);
        Settle(tree);
        EXPECT_EQ(host.Texts(0), k.errors) << k.unit;
        EXPECT_EQ(host.Texts(1), k.lines) << k.unit;
    }
}

}  // namespace
