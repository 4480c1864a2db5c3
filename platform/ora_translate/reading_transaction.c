/* A session that has only read holds nothing between its statements, as
 * Oracle's readers take no locks and start no transaction. The client runs
 * every statement inside a transaction block (an Oracle session is always
 * in a transaction), and the server's readers keep their share locks until
 * that block ends, so another session's DDL on a table read would wait.
 * The client therefore ends a statement with a call here that ends the
 * block when it has nothing to keep; the server commits it as the
 * statement's answer goes out, without a round trip of its own.
 *
 * Kept are: rows written (by a statement that changed at least one row and
 * was not undone since; the client's own set-up of a block, such as its
 * temporary procedure, comes before the mark), rows locked by SELECT ... FOR
 * UPDATE, a savepoint of the user's, SET TRANSACTION READ ONLY or a
 * stricter isolation level, LOCK TABLE, and any cursor opened in the
 * transaction (a result still being fetched, a REF CURSOR handed back, a
 * package's open cursor): ending the block would close it or copy all its
 * remaining rows at once.
 *
 * Whether the server gave the transaction an id tells none of this: a
 * statement refused half-way (a duplicate key, a child row found) leaves
 * one behind although its rows are gone, so do a row lock and a sequence's
 * NEXTVAL, none of which a commit would keep. Rows written and rows locked
 * are therefore counted as the statements run, each at the (sub)transaction
 * that did it: what a rolled-back savepoint or a refused statement did is
 * forgotten with it, what a released one did passes to its parent. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/xact.h"
#include "executor/executor.h"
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
static ExecutorStart_hook_type prev_executor_start = NULL;
static ExecutorEnd_hook_type prev_executor_end = NULL;
static bool table_locked = false;	/* LOCK TABLE ran in this transaction */

/* The outermost nesting level (1 the transaction, 2 and up its
 * subtransactions) at which rows written, and rows locked, are still held;
 * 0 for none. One level is enough: a level ending in a rollback took along
 * everything done at it and below it, and anything done further out is held
 * at a smaller level. */
static int	written_level = 0;
static int	locked_level = 0;

static void
note_level(int *level)
{
	int			here = GetCurrentTransactionNestLevel();

	if (*level == 0 || here < *level)
		*level = here;
}

static void
executor_start(QueryDesc *query, int eflags)
{
	ListCell   *lc;

	/* A row lock of SELECT ... FOR UPDATE. The share locks a foreign key's
	 * check takes serve the statement that wrote. */
	if ((eflags & EXEC_FLAG_EXPLAIN_ONLY) == 0)
		foreach(lc, query->plannedstmt->rowMarks)
		{
			PlanRowMark *mark = lfirst_node(PlanRowMark, lc);

			if (mark->markType == ROW_MARK_EXCLUSIVE || mark->markType == ROW_MARK_NOKEYEXCLUSIVE)
			{
				note_level(&locked_level);
				break;
			}
		}
	if (prev_executor_start)
		prev_executor_start(query, eflags);
	else
		standard_ExecutorStart(query, eflags);
}

static void
executor_end(QueryDesc *query)
{
	/* Reached only by a statement that ran to its end: one refused on the
	 * way took its rows back with it. */
	if (query->estate != NULL &&
		(query->plannedstmt->hasModifyingCTE ||
		 ((query->operation == CMD_INSERT || query->operation == CMD_UPDATE || query->operation == CMD_DELETE ||
		   query->operation == CMD_MERGE) && query->estate->es_processed > 0)))
		note_level(&written_level);
	if (prev_executor_end)
		prev_executor_end(query);
	else
		standard_ExecutorEnd(query);
}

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
		written_level = 0;
		locked_level = 0;
	}
}

static void
subtransaction_ended(SubXactEvent event, SubTransactionId mine pg_attribute_unused(),
					 SubTransactionId parent pg_attribute_unused(), void *arg pg_attribute_unused())
{
	/* Called while the ending subtransaction is still the current one. */
	int			level = GetCurrentTransactionNestLevel();

	if (event == SUBXACT_EVENT_COMMIT_SUB)
	{
		if (written_level == level)
			written_level = level - 1;
		if (locked_level == level)
			locked_level = level - 1;
	}
	else if (event == SUBXACT_EVENT_ABORT_SUB)
	{
		if (written_level >= level)
			written_level = 0;
		if (locked_level >= level)
			locked_level = 0;
	}
}

bool
reading_transaction_holds(void)
{
	return written_level != 0 || locked_level != 0 || table_locked;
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
	prev_executor_start = ExecutorStart_hook;
	ExecutorStart_hook = executor_start;
	prev_executor_end = ExecutorEnd_hook;
	ExecutorEnd_hook = executor_end;
	RegisterXactCallback(transaction_ended, NULL);
	RegisterSubXactCallback(subtransaction_ended, NULL);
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

/* What the transaction wrote so far is the client's own set-up (called
 * right after it, in a transaction that wrote nothing before). */
Datum
ora_reading_mark(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	written_level = 0;
	PG_RETURN_VOID();
}

PG_FUNCTION_INFO_V1(ora_end_reading);

/* Ends the client's transaction block when it has nothing to keep: 0 ended
 * (or there was none), 1 written since the mark (or, without one, at all),
 * 2 kept for another reason. */
Datum
ora_end_reading(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	if (!IsTransactionBlock())
		PG_RETURN_INT32(0);
	if (written_level != 0)
		PG_RETURN_INT32(1);
	if (IsSubTransaction() || locked_level != 0 || table_locked || XactReadOnly || IsolationUsesXactSnapshot() ||
		cursor_of_this_transaction())
		PG_RETURN_INT32(2);
	forget_handled_error();
	EndTransactionBlock(false);
	PG_RETURN_INT32(0);
}

PG_FUNCTION_INFO_V1(ora_holds_written);

/* Whether the open transaction holds rows it wrote: what a commit would
 * keep and closing the session would lose. Rows it only locked, and the
 * client's own set-up, are not such work. */
Datum
ora_holds_written(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	PG_RETURN_BOOL(IsTransactionOrTransactionBlock() && written_level != 0);
}
