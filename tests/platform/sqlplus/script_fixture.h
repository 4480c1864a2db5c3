// A line client logged in as a test's own user, running scripts through @
// and checking what it prints, piece by piece in order.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "sandbox/test_access.h"
#include "sqlplus/line_client.h"

namespace linetest {

class ScriptFixture : public testing::Test {
protected:
    ScriptFixture(const char* user, const char* password) : user_(user), password_(password) {}

    void SetUp() override
    {
        client_ = std::make_unique<sqlplus::LineClient>(out_, [](const std::string&, std::string&, bool) {
            return false;
        });
        ASSERT_TRUE(client_->Connect(user_, password_, sandbox::test::ConnectString())) << out_.str();
    }
    void TearDown() override { client_->Disconnect(false); }

    // Runs a script with @ and gives what the client printed.
    std::string Script(const std::string& text)
    {
        const std::string path = testing::TempDir() + "vz_" + user_ + "_" + std::to_string(::getpid()) + ".sql";
        std::ofstream(path) << text;
        out_.str("");
        client_->Line("@" + path);
        std::remove(path.c_str());
        return out_.str();
    }

    // Each case: a script and the pieces of its output, in this order.
    struct Case {
        const char* script;
        std::vector<std::string> printed;
    };
    void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            const std::string out = Script(c.script);
            size_t from = 0;
            for (const std::string& piece : c.printed) {
                const size_t at = out.find(piece, from);
                EXPECT_NE(at, std::string::npos) << "missing:\n" << piece << "\nin:\n" << out << "\nof:\n" << c.script;
                if (at == std::string::npos)
                    break;
                from = at + piece.size();
            }
        }
    }

    std::string user_;
    std::string password_;
    std::ostringstream out_;
    std::unique_ptr<sqlplus::LineClient> client_;
};

}  // namespace linetest
