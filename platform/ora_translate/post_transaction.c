/*
 * ALTER SYSTEM DISCONNECT SESSION ... POST_TRANSACTION: the session ends
 * when the transaction it is in ends, not before. The DBA's session asks
 * with a signal ("SYS".ora_disconnect_after_transaction); the session
 * itself notices the end of its transaction. Its commit or rollback still
 * answers the client; the session then ends as soon as it waits for the
 * client, and a statement the client sent meanwhile is refused.
 */
#include "postgres.h"

#include <signal.h>

#include "access/xact.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "storage/latch.h"
#include "storage/proc.h"
#include "storage/procarray.h"
#include "utils/backend_status.h"

#include "post_transaction.h"

PG_FUNCTION_INFO_V1(ora_disconnect_after_transaction);

static volatile sig_atomic_t asked = false;
static bool leaving = false;

static void
disconnect_asked(SIGNAL_ARGS)
{
	int			save_errno = errno;

	asked = true;
	SetLatch(MyLatch);
	errno = save_errno;
}

static void
transaction_ended(XactEvent event, void *arg pg_attribute_unused())
{
	if (!asked || leaving || (event != XACT_EVENT_COMMIT && event != XACT_EVENT_ABORT))
		return;
	leaving = true;
	/*
	 * The server ends a session that waits idle for longer than this: the
	 * wait starts after the answer to the commit or rollback went out. The
	 * variable, not the setting, as an aborting transaction would undo a
	 * setting made in it.
	 */
	IdleSessionTimeout = 1;
}

void
post_transaction_init(void)
{
	/* Only client sessions: the server ignores this signal in them. */
	if (MyBackendType != B_BACKEND)
		return;
	pqsignal(SIGUSR2, disconnect_asked);
	RegisterXactCallback(transaction_ended, NULL);
}

void
post_transaction_check(void)
{
	if (leaving)
		ereport(FATAL, (errcode(ERRCODE_ADMIN_SHUTDOWN),
						errmsg("terminating connection due to administrator command")));
}

/*
 * Asks the client session `pid` to end after its transaction; false when
 * no client session of this server has that process.
 */
Datum
ora_disconnect_after_transaction(PG_FUNCTION_ARGS)
{
	int			pid = PG_GETARG_INT32(0);
	PGPROC	   *proc = BackendPidGetProc(pid);

	if (proc == NULL || pid == MyProcPid)
		PG_RETURN_BOOL(false);
	PG_RETURN_BOOL(kill(pid, SIGUSR2) == 0);
}
