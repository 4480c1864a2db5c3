#pragma once
// PL/SQL through the real client layer (the OCI_* calls the program makes)
// against the test instance: units, blocks, output and errors as a caller
// of the library sees them.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ocilib/ocilib.h"

namespace plsqltest {

class Client {
public:
    // A fresh user of the test's own, logged in, with DBMS_OUTPUT enabled.
    explicit Client(const std::string& user);
    // Another login of a user that exists (password "pw").
    enum Existing { kExisting };
    Client(const std::string& user, Existing);
    ~Client();
    bool ok() const { return con_ != nullptr; }
    OCI_Connection* con() const { return con_; }

    // Runs a statement; "" on success, else the whole error text.
    std::string Run(const std::string& sql);
    // The first column of every row, joined by "|"; the error text on failure.
    std::string Rows(const std::string& sql);
    // DBMS_OUTPUT lines written since the last call, joined by "|".
    std::string Output();

private:
    void Login(const std::string& user);
    OCI_Connection* con_ = nullptr;
};

std::string LastError();
// Runs statements as SYSTEM through the client layer; "" or the errors.
std::string RunAsSystem(const std::vector<std::string>& statements);

// A block and the DBMS_OUTPUT lines it prints, joined by "|".
struct BlockCase {
    const char* block;
    const char* output;
};
// Runs each block and checks that it succeeds with that output.
void ExpectBlocks(Client& client, const std::vector<BlockCase>& cases);
// "line/position text" of a unit's USER_ERRORS rows in SEQUENCE order, "|"-joined.
std::string UnitErrors(Client& client, const std::string& name, const std::string& type);

// A unit's DDL and the errors it compiles with.
struct UnitCase {
    const char* name;
    const char* type;    // USER_ERRORS.TYPE
    const char* ddl;
    const char* errors;  // as `errors(name, type)` gives them; "" for a VALID unit
};
// Compiles each unit and checks its errors and its status (INVALID when it has errors).
void CompileAndExpect(Client& client, const std::vector<UnitCase>& cases,
                      std::string (*errors)(const std::string&, const std::string&));

// A client of a fresh user with the table t (n, s, v) holding
// (1, 'one', 10), (2, 'two', 20), (3, 'three', 30).
Client* ClientWithSampleTable(const std::string& user);

// Polls `rows` until it gives `want`, for at most `seconds`; its last answer.
template <class F>
std::string WaitFor(F rows, const std::string& want, int seconds)
{
    std::string got;
    for (int i = 0; i < seconds * 5; ++i) {
        got = rows();
        if (got == want)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return got;
}

// A suite whose tests share one such client of the user `User`.
template <const char* User>
class SampleTableSuite : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = ClientWithSampleTable(User);
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    void Expect(const std::vector<BlockCase>& cases) { ExpectBlocks(*client_, cases); }
    static inline Client* client_ = nullptr;
};

}  // namespace plsqltest
