// The schema tree in a frame of its own, with a host that records what the
// tree hands to the program around it, for tests against the sandbox.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <memory>
#include <vector>

#include "browser/db_tree.h"
#include "browser/object_menu_rules.h"
#include "browser/tree_host.h"
#include "connection_sandbox.h"
#include "core/options.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/dictionary.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"

namespace treetest {

// Records what the tree hands to the program around it.
class RecordingHost : public kxTreeHost {
public:
    // In the tests, kind 0 holds errors and kind 1 information.
    struct Line {
        int kind;
        wxString text;
        wxString log;
    };
    std::vector<Line> lines;
    std::vector<wxString> browsed;
    // Not owned; Open sets it to the session of the tree it creates, and the fixture keeps that
    // session alive.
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
        // Cuts each text behind its first blank, so "10:15:00 Dropped successfully" becomes
        // "Dropped successfully". A text without a blank would come out empty.
        std::vector<wxString> out;
        for (const Line& line : lines)
            if (line.kind == kind)
                out.push_back(line.text.AfterFirst(' '));
        return out;
    }
};

class TreeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The options and the host have to be in place before a tree is created. ConfigPath points
        // to a temporary directory, which keeps the user's own settings out of the tests.
        Options::Initialize();
        Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
        SetTreeHost(&host);
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(420, 700));
        frame->Show();
    }

    void TearDown() override
    {
        // Destroy only schedules the deletion of a frame, so events are pumped to carry it out.
        // The tree goes with its frame while host and sessions still exist; after that the host is
        // withdrawn and the sessions are closed.
        frame->Destroy();
        vz::test::Pump(20);
        SetTreeHost(nullptr);
        for (auto& s : sessions)
            s->Disconnect();
    }

    kxDbTree* Open(std::unique_ptr<kxConnection> session)
    {
        // Host and tree get plain pointers, taken before the session moves into the list that owns
        // it. The tree itself belongs to the frame.
        host.session = session.get();
        auto* tree = new kxDbTree(session.get(), frame, 1000, wxDefaultPosition, wxSize(400, 680),
                                  wxTR_HAS_BUTTONS | wxNO_BORDER);
        sessions.push_back(std::move(session));
        frame->SendSizeEvent();
        return tree;
    }

    // Gives up after 20 seconds without reporting a failure; the caller's expectations then show
    // what is missing. The last pump handles events that the end of the load has queued.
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

    // Returns the first match, so a prefix shared by several children finds the topmost. A miss
    // fails the test but does not stop it, and the caller goes on with an invalid item.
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

    // Returns the node it was given, so that lookup and expansion fit into one expression.
    static wxTreeItemId Open(kxDbTree* tree, const wxTreeItemId& node)
    {
        tree->Expand(node);
        Settle(tree);
        return node;
    }

    // Runs a statement as the test's own user, outside the tree's session.
    static void RunAs(const char* user, const char* password, const wxString& sql)
    {
        // Oracle commits DDL by itself, so what a CREATE makes here is visible to the tree's
        // session without a commit.
        auto system = dbtest::Connect(user, password);
        std::vector<kxWValue> none;
        system->execute(sql, none);
        system->Disconnect();
    }

    vz::test::TempDir dir;
    RecordingHost host;
    wxFrame* frame = nullptr;
    std::vector<std::unique_ptr<kxConnection>> sessions;
};

}  // namespace treetest
