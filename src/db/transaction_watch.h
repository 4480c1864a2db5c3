#pragma once
// The end of a session's transaction, told to whoever shows rows the
// session changed: a result grid keeps what its rows held before it wrote
// them until the session commits, and shows what the database holds once
// the transaction ended otherwise. The client library tells the session
// whatever ended it (its own commit and rollback, a COMMIT, ROLLBACK or DDL
// statement from anywhere, a block that commits, a lost connection); the
// session adds its disconnect and reconnect.
#include <functional>

class kxConnection;

enum class TransactionEnd {
    Committed,    // COMMIT, or a DDL statement, which commits first
    RolledBack,   // ROLLBACK of the whole transaction
    Ended,        // committed or rolled back: which, nothing can tell
    ToSavepoint,  // rolled back to a savepoint: the transaction goes on
};

namespace transaction_watch {

// Called on the thread that ended the transaction, within the call that
// ended it: a watcher must not use the session, only compare it, and defer
// its work. `number` counts the session's ends (see Number): work done
// while it was lower is what this end concerns.
using Watcher =
    std::function<void(kxConnection& session, TransactionEnd end, unsigned long number)>;

// Watchers stay for the life of the process.
void Watch(Watcher watcher);

// How many times the session's transaction ended (or was rolled back to a
// savepoint) so far: work done under a number belongs to the transaction
// whose end raises it.
unsigned long Number(const kxConnection& session);
// Counts the end and tells the watchers.
void Ended(kxConnection& session, TransactionEnd end);
// The session goes: its count with it.
void Forget(const kxConnection& session);

}  // namespace transaction_watch
