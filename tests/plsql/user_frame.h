#pragma once
// A main frame on a session of a test's own user (made afresh), with the
// statements the window tests of this folder run on that session.
#include <gtest/gtest.h>

#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "support/temp_dir.h"

class UserFrameTest : public testing::Test {
protected:
    void Open(const char* user)
    {
        dbtest::RecreateUser(user, "pw");
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect(user, "pw").release());
        SetObjectsFrame(frame->frame);
        vz::test::Pump(50);
    }
    void TearDown() override
    {
        // The frame deletes its sessions without ending them: an open
        // transaction would keep the next test from dropping the user.
        if (frame && frame->tab && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
        SetObjectsFrame(nullptr);
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    void Run(const wxString& sql)
    {
        std::vector<kxWValue> none;
        Session()->execute(sql, none);
    }
    // The first value of the first row, empty without one.
    wxString One(const wxString& sql)
    {
        kxQuery q(Session(), sql);
        return q.eof() ? wxString() : wxString(q.readValue());
    }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};
