// A run window test's session: the owner's units made once per suite, a
// sheet frame on a session of the owner per test, and the session's log.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "objects/frame_access.h"
#include "plsql/run_window.h"
#include "support/temp_dir.h"

namespace runtest {

// The owner made anew with these statements run and committed.
inline void CreateOwner(const char* user, std::initializer_list<const char*> statements)
{
    dbtest::RecreateUser(user, "pw");
    std::unique_ptr<kxConnection> owner = dbtest::Connect(user, "pw");
    std::vector<kxWValue> none;
    for (const char* sql : statements)
        owner->execute(sql, none);
    owner->commit();
}

class RunWindowFixture : public testing::Test {
protected:
    explicit RunWindowFixture(const char* user) : m_user(user) {}

    void SetUp() override
    {
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(m_user, "pw").release());
        SetObjectsFrame(frame->frame);
    }
    void TearDown() override
    {
        SetDebugRunStarter(nullptr);
        frame.reset();
        SetObjectsFrame(nullptr);
    }

    kxConnection* Session() const { return frame->tab->GetConnection(); }

    kxPLSQLrun* Open(const wxString& name, COMMOM::ObjectType type)
    {
        COMMOM::kxObjectInfo info;
        info.owner = m_user;
        info.name = name;
        info.type = type;
        auto* run = new kxPLSQLrun(frame->tab, -1, info);
        frame->tab->AddNewEditor(run);
        vz::test::Pump(50);
        return run;
    }

    wxArrayString Lines() const
    {
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(Session()->GetDisplayName()));
        return log ? log->GetLines() : wxArrayString();
    }
    // The session's log, one line each.
    wxString Log() const
    {
        wxString all;
        for (const wxString& l : Lines())
            all << l << "\n";
        return all;
    }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;

private:
    const char* m_user;
};

}  // namespace runtest
