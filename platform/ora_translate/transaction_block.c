/* Whether the statement running now belongs to a transaction block the
 * client opened, and PL/SQL blocks that may commit run inside one.
 *
 * Oracle's COMMIT inside a block ends the caller's transaction, with the
 * caller's earlier work; a block that does not reach its COMMIT leaves that
 * work uncommitted. The server calls a procedure inside a transaction block
 * so that it cannot commit, so the client names the block's procedure first
 * (knowing it before the block starts lets it run once, never a second time
 * after a first attempt failed at the COMMIT), and its top-level CALL then
 * runs as one outside a transaction block would, in the client's
 * transaction. Right before the block's COMMIT or ROLLBACK the transaction
 * block is ended, so that statement ends the whole transaction. When the
 * CALL has run, the transaction it left, when it wrote anything since, goes
 * on as a transaction block, as after BEGIN. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/xact.h"
#include "commands/defrem.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "nodes/parsenodes.h"
#include "tcop/pquery.h"
#include "tcop/utility.h"
#include "utils/builtins.h"
#include "utils/portal.h"
#include "utils/snapmgr.h"
#pragma GCC diagnostic pop

#include "reading_transaction.h"
#include "statement_guard.h"
#include "transaction_block.h"

#define BLOCK_NAME_SIZE NAMEDATALEN

PG_FUNCTION_INFO_V1(ora_in_transaction_block);

Datum
ora_in_transaction_block(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	PG_RETURN_BOOL(IsTransactionBlock());
}

static ProcessUtility_hook_type prev_process_utility = NULL;
static char kept_block[BLOCK_NAME_SIZE] = "";	/* "": none named */
static bool named_call_running = false;

/* The procedure a top-level CALL names, when it is a temporary one. */
static const char *
called_temp_procedure(Node *stmt)
{
	CallStmt   *call;
	List	   *names;

	if (stmt == NULL || !IsA(stmt, CallStmt))
		return NULL;
	call = (CallStmt *) stmt;
	if (call->funccall == NULL)
		return NULL;
	names = call->funccall->funcname;
	if (list_length(names) != 2 || strcmp(strVal(linitial(names)), "pg_temp") != 0)
		return NULL;
	return strVal(lsecond(names));
}

/* Whether a cursor ends with this transaction. */
static bool
cursor_open(void)
{
	bool		open;

	PushActiveSnapshot(GetTransactionSnapshot());
	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	if (SPI_execute("SELECT FROM pg_catalog.pg_cursors WHERE NOT is_holdable", true, 1) != SPI_OK_SELECT)
		elog(ERROR, "cannot list open cursors");
	open = SPI_processed > 0;
	SPI_finish();
	PopActiveSnapshot();
	return open;
}

static void
call_nonatomic(CallStmt *stmt, ParamListInfo params, DestReceiver *dest)
{
	bool		outer = named_call_running;

	named_call_running = true;
	PG_TRY();
	{
		ExecuteCallStmt(stmt, params, false, dest);
	}
	PG_FINALLY();
	{
		named_call_running = outer;
	}
	PG_END_TRY();
}

static void
utility_as_before(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				  ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	if (prev_process_utility)
		prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	else
		standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
}

/* A call the block's savepoint ended for. Inside a subtransaction the
 * server's SPI ran the CALL atomic, and pushed a snapshot of its own for it,
 * which a COMMIT of the callee would find unaccounted for: it stands aside
 * while the call runs non-atomic, as the portal's snapshot alone would. */
static void
call_released(CallStmt *stmt, ParamListInfo params, DestReceiver *dest)
{
	bool		popped = false;

	if (ActiveSnapshotSet() && (ActivePortal == NULL || GetActiveSnapshot() != ActivePortal->portalSnapshot))
	{
		PopActiveSnapshot();
		popped = true;
	}
	call_nonatomic(stmt, params, dest);
	if (popped)
		PushActiveSnapshot(GetTransactionSnapshot());
}

static void
process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	Node	   *stmt = pstmt->utilityStmt;
	const char *name = kept_block[0] != '\0' && context == PROCESS_UTILITY_TOPLEVEL
		? called_temp_procedure(stmt) : NULL;
	bool		keep = name != NULL && strcmp(name, kept_block) == 0;
	bool		nonatomic;

	if (keep)
		kept_block[0] = '\0';

	/*
	 * Inside a transaction block the server calls every procedure atomic,
	 * refusing its COMMIT: the named block and the procedures it calls from
	 * where they may commit are called as outside one. Inside a savepoint
	 * of the client's the block stays atomic: a COMMIT cannot end the
	 * savepoint's subtransaction under the running call, and fails.
	 */
	nonatomic = stmt != NULL && IsA(stmt, CallStmt) && IsTransactionBlock() &&
		(keep ? !IsSubTransaction() : named_call_running && context == PROCESS_UTILITY_QUERY_NONATOMIC);
	if (nonatomic && keep)
		statement_guard_call(castNode(CallStmt, stmt), params, dest, call_nonatomic);
	else if (stmt != NULL && IsA(stmt, CallStmt) && named_call_running && statement_guard_open())
	{
		if (statement_guard_before_call(castNode(CallStmt, stmt)))
		{
			call_released(castNode(CallStmt, stmt), params, dest);
			statement_guard_after_released_call();
		}
		else
		{
			statement_guard_call_inside(true);
			PG_TRY();
			{
				utility_as_before(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
			}
			PG_FINALLY();
			{
				statement_guard_call_inside(false);
			}
			PG_END_TRY();
		}
	}
	else if (nonatomic)
		call_nonatomic(castNode(CallStmt, stmt), params, dest);
	else
		utility_as_before(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	/* Reached only when the call succeeded: a failed one ends its
	 * transaction as any failed statement does. A transaction that wrote
	 * and locked nothing since the block's last COMMIT and holds no cursor
	 * it opened (for a REF CURSOR it hands back) has nothing to keep. */
	if (keep && !IsTransactionBlock() && (reading_transaction_holds() || cursor_open()))
		BeginTransactionBlock();
}

void
transaction_block_init(void)
{
	static bool installed = false;

	/* A second copy of the module loaded into the session (from another
	 * path, after the build moved) calls the first one's: the hook stands
	 * once. Next to the server's own, the hooks loaded before see the CALL
	 * as any other. */
	if (installed)
		return;
	installed = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}

void
transaction_block_end_here(void)
{
	/* Only a procedure the server lets commit gets here non-atomic, and
	 * inside a transaction block that is a block named above. Elsewhere the
	 * COMMIT fails as it would (a function, a subtransaction) and the
	 * transaction block must stay. Ended, the block's COMMIT commits and
	 * its ROLLBACK rolls back the whole transaction. */
	if (SPI_inside_nonatomic_context() && IsTransactionBlock() && !IsSubTransaction())
		EndTransactionBlock(false);
}

PG_FUNCTION_INFO_V1(ora_keep_transaction_after);

/* The next top-level CALL of the temporary procedure named may commit and
 * leaves its transaction open; a later name replaces an earlier one. */
Datum
ora_keep_transaction_after(PG_FUNCTION_ARGS)
{
	char	   *name = text_to_cstring(PG_GETARG_TEXT_PP(0));

	if (strlen(name) >= BLOCK_NAME_SIZE)
		ereport(ERROR, (errcode(ERRCODE_NAME_TOO_LONG), errmsg("block name too long: %s", name)));
	strcpy(kept_block, name);
	pfree(name);
	PG_RETURN_VOID();
}

PG_FUNCTION_INFO_V1(ora_block_named);

/* The temporary procedure named to run so that it may commit, or "". */
Datum
ora_block_named(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	PG_RETURN_TEXT_P(cstring_to_text(kept_block));
}

PG_FUNCTION_INFO_V1(ora_may_end_transaction);

/* Whether a COMMIT or ROLLBACK of the procedure calling this would end the
 * transaction: the server refuses one in a function, in a procedure called
 * atomic and inside a subtransaction. A built-in that commits where Oracle's
 * does (DBMS_JOB.RUN) asks first, and leaves the work uncommitted elsewhere. */
Datum
ora_may_end_transaction(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	/* Asked right before such a COMMIT: the block's own savepoint ends. */
	PG_RETURN_BOOL(statement_guard_end() && !IsSubTransaction());
}
