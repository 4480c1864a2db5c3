#pragma once
// How a session's transaction ended, whatever ended it: OCI_Commit and
// OCI_Rollback, a COMMIT, ROLLBACK or DDL statement (DDL commits first, also
// when it then fails), a block that commits or rolls back, a transaction the
// library had to roll back, a lost connection. The library is the one place
// that knows; a caller that shows what the session changed installs a
// handler to hear it.
#include "ocilib/ocilib.h"

#define OCI_TRANSACTION_COMMITTED 1u
#define OCI_TRANSACTION_ROLLED_BACK 2u
// Ended, but whether committed or rolled back cannot be told.
#define OCI_TRANSACTION_ENDED 3u
// Rolled back to a savepoint: the transaction goes on.
#define OCI_TRANSACTION_TO_SAVEPOINT 4u

// Called on the thread of the call that ended the transaction, before that
// call returns and with the session held: it must not use the session.
typedef void (*POCI_TRANSACTION_END)(OCI_Connection* con, unsigned int how, void* context);

// Installs the session's handler (null removes it).
bool OCI_SetTransactionHandler(OCI_Connection* con, POCI_TRANSACTION_END handler, void* context);

// Whether the session's open transaction has written: what a commit would
// keep and a rollback undo. Asks the server only while a transaction is
// open; false (with the library's error) when it cannot be asked.
bool OCI_TransactionHoldsChanges(OCI_Connection* con, bool* holds);
