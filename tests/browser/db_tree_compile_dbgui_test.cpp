// The schema tree's compile action on everyday units that do not compile:
// the Output pane lists each of Oracle's errors at its line and column
// (a trigger's lines counted from its block, a package body's with its
// specification's), and the count of errors closes the compile.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <memory>
#include <vector>

#include "app/options.h"
#include "browser/db_tree.h"
#include "browser/object_menu_rules.h"
#include "browser/tree_host.h"
#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"

// Readable texts in failure messages.
void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_str().data() << '"';
}

namespace {

// Records what the tree hands to the program around it.
class RecordingHost : public kxTreeHost {
public:
    struct Line {
        int kind;
        wxString text;
        wxString log;
    };
    std::vector<Line> lines;
    std::vector<wxString> browsed;
    kxConnection* session = nullptr;

    void AppendMsg(int kind, const wxString& text, const wxString& logName) override
    {
        lines.push_back({kind, text, logName});
    }
    kxConnection* CurrentSession() override { return session; }
    void SwitchConnection(const wxString&) override {}
    wxMenu* ObjectMenu() override { return nullptr; }
    wxWindow* DialogParent() override { return nullptr; }
    void OpenObject(const COMMOM::kxObjectInfo&) override {}
    void CreateObject(const COMMOM::kxObjectInfo&) override {}
    void NewItems() override {}
    void Describe(const COMMOM::kxObjectInfo&) override {}
    void ExtractDdl(const COMMOM::kxObjectInfo&) override {}
    void RunProgram(const COMMOM::kxObjectInfo&) override {}
    void Analyze(const COMMOM::kxObjectInfo&) override {}
    bool Grant(const COMMOM::kxObjectInfo&, bool) override { return false; }
    void BrowseData(const wxString& sql, bool) override { browsed.push_back(sql); }

    // The line texts without their time of day.
    std::vector<wxString> Texts(int kind) const
    {
        std::vector<wxString> out;
        for (const Line& line : lines)
            if (line.kind == kind)
                out.push_back(line.text.AfterFirst(' '));
        return out;
    }
};

class TreeCompileTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options::Initialize();
        Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
        SetTreeHost(&host);
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(420, 700));
        frame->Show();
    }

    void TearDown() override
    {
        frame->Destroy();
        vz::test::Pump(20);
        SetTreeHost(nullptr);
        for (auto& s : sessions)
            s->Disconnect();
    }

    kxDbTree* Open(std::unique_ptr<kxConnection> session)
    {
        host.session = session.get();
        auto* tree = new kxDbTree(session.get(), frame, 1000, wxDefaultPosition, wxSize(400, 680),
                                  wxTR_HAS_BUTTONS | wxNO_BORDER);
        sessions.push_back(std::move(session));
        frame->SendSizeEvent();
        return tree;
    }

    static void Settle(kxDbTree* tree)
    {
        wxStopWatch sw;
        while (tree->IsLoading() && sw.Time() < 20000)
            vz::test::Pump(10);
        vz::test::Pump(10);
    }

    static std::vector<wxString> Labels(kxDbTree* tree, const wxTreeItemId& node)
    {
        std::vector<wxString> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(node, cookie); c.IsOk();
             c = tree->GetNextChild(node, cookie))
            out.push_back(tree->GetItemText(c));
        return out;
    }

    static wxTreeItemId Child(kxDbTree* tree, const wxTreeItemId& node, const wxString& prefix)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(node, cookie); c.IsOk();
             c = tree->GetNextChild(node, cookie))
            if (tree->GetItemText(c).StartsWith(prefix))
                return c;
        ADD_FAILURE() << "no child " << prefix;
        return wxTreeItemId();
    }

    static wxTreeItemId Open(kxDbTree* tree, const wxTreeItemId& node)
    {
        tree->Expand(node);
        Settle(tree);
        return node;
    }

    static void Run(const wxString& sql)
    {
        auto system = dbtest::Connect("TREE_C", "tree_c");
        std::vector<kxWValue> none;
        system->execute(sql, none);
        system->Disconnect();
    }

    vz::test::TempDir dir;
    RecordingHost host;
    wxFrame* frame = nullptr;
    std::vector<std::unique_ptr<kxConnection>> sessions;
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
