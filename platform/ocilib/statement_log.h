#pragma once
// The statements the client layer sends, as they leave it: for tests that
// must see the exact text and values a component produced, and on which
// session. Nothing listens unless a listener is installed.
#include <functional>
#include <string>
#include <vector>

struct OCI_Connection;

namespace ocilib {

struct SentValue {
    bool null = true;
    std::string text;  // canonical text (see driver.h)
};

struct SentStatement {
    const OCI_Connection* connection = nullptr;
    std::wstring sql;  // as prepared, placeholders as written
    std::vector<SentValue> values;  // one per placeholder occurrence, in order
};

using StatementListener = std::function<void(const SentStatement&)>;

// Installs the listener (an empty one removes it). It is called on the
// executing thread just before the statement goes to the server.
void SetStatementListener(StatementListener listener);

// For the layer itself.
bool HasStatementListener();
void NotifyStatementListener(const SentStatement& statement);

}  // namespace ocilib
