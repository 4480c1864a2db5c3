/*
 * Holds one process-wide callback behind a mutex, with an atomic flag beside it so that asking
 * whether anyone listens costs no lock.
 */
#include "ocilib/statement_log.h"

#include <atomic>
#include <mutex>

namespace ocilib {
namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

StatementListener& Listener()
{
    static StatementListener listener;
    return listener;
}

// Read without the lock on every execution: most runs never listen.
std::atomic<bool> g_listening{false};

}  // namespace

void SetStatementListener(StatementListener listener)
{
    std::lock_guard<std::mutex> guard(Lock());
    Listener() = std::move(listener);
    g_listening = static_cast<bool>(Listener());
}

bool HasStatementListener()
{
    return g_listening;
}

void NotifyStatementListener(const SentStatement& statement)
{
    // Copied under the lock but called outside it, so a listener may itself replace or remove the
    // listener without deadlock.
    StatementListener listener;
    {
        std::lock_guard<std::mutex> guard(Lock());
        listener = Listener();
    }
    if (listener)
        listener(statement);
}

}  // namespace ocilib
