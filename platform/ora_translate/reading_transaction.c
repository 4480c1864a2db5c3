/* A session that has only read holds nothing between its statements, as
 * Oracle's readers take no locks and start no transaction. The client runs
 * every statement inside a transaction block (an Oracle session is always
 * in a transaction), and the server's readers keep their share locks until
 * that block ends, so another session's DDL on a table read would wait.
 * The client therefore ends a statement with a call here that ends the
 * block when it has nothing to keep; the server commits it as the
 * statement's answer goes out, without a round trip of its own.
 *
 * Kept are: work written (a transaction id given to the client's statement
 * savepoints since the mark; the client's own set-up of a block, such as
 * its temporary procedure, comes before the mark), a savepoint of the
 * user's, SET TRANSACTION READ ONLY or a stricter isolation level, LOCK
 * TABLE, and any cursor opened in the transaction (a result still being
 * fetched, a REF CURSOR handed back, a package's open cursor): ending the
 * block would close it or copy all its remaining rows at once. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/xact.h"
#include "fmgr.h"
#include "nodes/parsenodes.h"
#include "tcop/utility.h"
#include "utils/guc.h"
#include "utils/portal.h"
#pragma GCC diagnostic pop

#include "reading_transaction.h"

/* The session's open cursors (cursor_hold.c). */
extern List *vz_open_cursor_names(void);

static ProcessUtility_hook_type prev_process_utility = NULL;
static bool table_locked = false;	/* LOCK TABLE ran in this transaction */
static int	children_at_mark = 0;

static void
process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	/* Oracle holds a table lock until the transaction ends; the server
	 * takes it without a transaction id. */
	if (pstmt->utilityStmt != NULL && IsA(pstmt->utilityStmt, LockStmt))
		table_locked = true;
	if (prev_process_utility)
		prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	else
		standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
}

static void
transaction_ended(XactEvent event, void *arg pg_attribute_unused())
{
	if (event == XACT_EVENT_COMMIT || event == XACT_EVENT_ABORT || event == XACT_EVENT_PREPARE ||
		event == XACT_EVENT_PARALLEL_COMMIT || event == XACT_EVENT_PARALLEL_ABORT)
	{
		table_locked = false;
		children_at_mark = 0;
	}
}

void
reading_transaction_init(void)
{
	static bool installed = false;

	if (installed)
		return;
	installed = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
	RegisterXactCallback(transaction_ended, NULL);
}

static int
committed_children(void)
{
	TransactionId *children;

	return xactGetCommittedChildren(&children);
}

/* A cursor opened in this transaction is still open (other than the
 * statement running now). Cursors held over from an earlier transaction
 * have their rows already and end with nothing. */
static bool
cursor_of_this_transaction(void)
{
	ListCell   *lc;

	foreach(lc, vz_open_cursor_names())
	{
		Portal		portal = GetPortalByName((const char *) lfirst(lc));

		if (PortalIsValid(portal) && portal->status != PORTAL_ACTIVE &&
			portal->createSubid != InvalidSubTransactionId)
			return true;
	}
	return false;
}

/* What a handler of the call that ended remembered of its error, for
 * DBMS_UTILITY.FORMAT_ERROR_STACK and _BACKTRACE, is no error of the next
 * call's; the end of the transaction used to take it back with it. */
static void
forget_handled_error(void)
{
	static const char *const names[] = {"vz_plsql.error_stack", "vz_plsql.error_backtrace"};
	int			k;

	for (k = 0; k < 2; k++)
	{
		const char *value = GetConfigOption(names[k], true, false);

		if (value != NULL && value[0] != '\0')
			(void) set_config_option(names[k], "", PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SET, true, 0, false);
	}
}

PG_FUNCTION_INFO_V1(ora_reading_mark);

/* What the transaction's statement savepoints wrote so far is the client's
 * own set-up (called right after it, in a transaction that wrote nothing
 * before). */
Datum
ora_reading_mark(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	children_at_mark = committed_children();
	PG_RETURN_VOID();
}

PG_FUNCTION_INFO_V1(ora_end_reading);

/* Ends the client's transaction block when it has nothing to keep: 0 ended
 * (or there was none), 1 written since the mark (or, without one, at all),
 * 2 kept for another reason. */
Datum
ora_end_reading(PG_FUNCTION_ARGS)
{
	int			children = committed_children();

	(void) fcinfo;
	if (!IsTransactionBlock())
		PG_RETURN_INT32(0);
	if (children != children_at_mark ||
		(children == 0 && TransactionIdIsValid(GetTopTransactionIdIfAny())))
		PG_RETURN_INT32(1);
	if (IsSubTransaction() || table_locked || XactReadOnly || IsolationUsesXactSnapshot() ||
		cursor_of_this_transaction())
		PG_RETURN_INT32(2);
	forget_handled_error();
	EndTransactionBlock(false);
	PG_RETURN_INT32(0);
}
