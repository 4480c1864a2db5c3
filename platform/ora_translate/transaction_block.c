/* Whether the statement running now belongs to a transaction block the
 * client opened. A procedure called there cannot commit, so a PL/SQL block
 * that may commit has to be called outside of one; knowing it before the
 * block starts lets it run once, never a second time after its first
 * attempt failed at the COMMIT.
 *
 * Called outside, the block's work after its last COMMIT would be committed
 * with the call. Oracle leaves it to the caller, so the client names the
 * block's procedure first, and when that CALL has run the transaction it
 * left, when it wrote anything, goes on as a transaction block, as after
 * BEGIN. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/xact.h"
#include "fmgr.h"
#include "nodes/parsenodes.h"
#include "tcop/utility.h"
#include "utils/builtins.h"
#pragma GCC diagnostic pop

#define BLOCK_NAME_SIZE NAMEDATALEN

PG_FUNCTION_INFO_V1(ora_in_transaction_block);

Datum
ora_in_transaction_block(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	PG_RETURN_BOOL(IsTransactionBlock());
}

static ProcessUtility_hook_type prev_process_utility = NULL;
static bool hooked = false;
static char kept_block[BLOCK_NAME_SIZE] = "";	/* "": none named */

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

static void
process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	const char *name = kept_block[0] != '\0' && context == PROCESS_UTILITY_TOPLEVEL
		? called_temp_procedure(pstmt->utilityStmt) : NULL;
	bool		keep = name != NULL && strcmp(name, kept_block) == 0 && !IsTransactionBlock();

	if (keep)
		kept_block[0] = '\0';
	if (prev_process_utility)
		prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	else
		standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	/* Reached only when the call succeeded: a failed one ends its
	 * transaction as any failed statement does. A transaction that wrote
	 * nothing since the block's last COMMIT has nothing to keep. */
	if (keep && !IsTransactionBlock() && TransactionIdIsValid(GetTopTransactionIdIfAny()))
		BeginTransactionBlock();
}

PG_FUNCTION_INFO_V1(ora_keep_transaction_after);

/* The next top-level CALL of the temporary procedure named leaves its
 * transaction open; a later name replaces an earlier one. */
Datum
ora_keep_transaction_after(PG_FUNCTION_ARGS)
{
	char	   *name = text_to_cstring(PG_GETARG_TEXT_PP(0));

	if (strlen(name) >= BLOCK_NAME_SIZE)
		ereport(ERROR, (errcode(ERRCODE_NAME_TOO_LONG), errmsg("block name too long: %s", name)));
	strcpy(kept_block, name);
	pfree(name);
	if (!hooked)
	{
		prev_process_utility = ProcessUtility_hook;
		ProcessUtility_hook = process_utility;
		hooked = true;
	}
	PG_RETURN_VOID();
}
