#pragma once
// The end of a session's transaction, told to whoever shows rows the
// session changed: a result grid keeps what its rows held before it wrote
// them until the session commits, and puts that back when it rolls back.
// The session's own commit and rollback tell it; so does a worksheet run
// that executes COMMIT, ROLLBACK or a statement that commits by itself.
#include <wx/string.h>

#include <functional>

class kxConnection;

enum class TransactionEnd {
    None,        // the statement leaves the transaction open
    Committed,   // COMMIT, or a DDL statement, which commits first
    RolledBack,  // ROLLBACK of the whole transaction (not to a savepoint)
};

namespace transaction_watch {

// Called on the thread that ended the transaction; the session is only
// compared, never used, by a watcher that defers its work.
using Watcher = std::function<void(kxConnection& session, TransactionEnd end)>;

// Watchers stay for the life of the process.
void Watch(Watcher watcher);
void Notify(kxConnection& session, TransactionEnd end);

// How a statement that ran successfully ended the transaction.
TransactionEnd EndOf(const wxString& sql);

}  // namespace transaction_watch
