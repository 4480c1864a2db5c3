/* DDL does not wait for a lock another session holds: Oracle's DDL
 * (DDL_LOCK_TIMEOUT 0) answers at once "ORA-00054: resource busy and
 * acquire with NOWAIT specified or timeout expired", where the server's
 * would wait for as long as that session's transaction lasts (and a window
 * that sent it would hang). Each DDL statement, the user's or one the
 * sandbox runs on a session's behalf, runs under a short lock timeout
 * (55P03, which the client layer reports as ORA-00054); the settings are
 * the session's own again when the statement ends, so queries, DML, LOCK
 * TABLE and PL/SQL around it wait for row and table locks as Oracle's do.
 * (On an error the (sub)transaction's abort puts them back.)
 *
 * The deadlock check runs early in such a wait: an autovacuum of the table,
 * which Oracle does not have, is then cancelled for the DDL instead of
 * making it fail. */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "nodes/parsenodes.h"
#include "storage/proc.h"
#include "tcop/utility.h"
#include "utils/guc.h"
#pragma GCC diagnostic pop

void		ddl_nowait_init(void);

/* Long enough for a lock another statement holds for a moment, short
 * enough that the user sees no wait. */
#define DDL_LOCK_TIMEOUT_MS "300"
#define DDL_DEADLOCK_CHECK_MS "20"

static ProcessUtility_hook_type prev_process_utility = NULL;

/* Statements that are no DDL to Oracle, run other statements (whose own
 * DDL comes through here by itself), or commit on their own. */
static bool
is_ddl(Node *stmt)
{
	switch (nodeTag(stmt))
	{
		case T_TransactionStmt:
		case T_VariableSetStmt:
		case T_VariableShowStmt:
		case T_DiscardStmt:
		case T_DoStmt:
		case T_CallStmt:
		case T_LockStmt:
		case T_ExplainStmt:
		case T_CopyStmt:
		case T_PrepareStmt:
		case T_ExecuteStmt:
		case T_DeallocateStmt:
		case T_DeclareCursorStmt:
		case T_FetchStmt:
		case T_ClosePortalStmt:
		case T_CheckPointStmt:
		case T_VacuumStmt:
		case T_NotifyStmt:
		case T_ListenStmt:
		case T_UnlistenStmt:
		case T_LoadStmt:
		case T_ConstraintsSetStmt:
		case T_RefreshMatViewStmt:
		case T_CreatedbStmt:
		case T_DropdbStmt:
		case T_AlterSystemStmt:
			return false;
		case T_IndexStmt:
			return !((IndexStmt *) stmt)->concurrent;
		case T_DropStmt:
			return !((DropStmt *) stmt)->concurrent;
		case T_ReindexStmt:
			{
				ListCell   *lc;

				foreach(lc, ((ReindexStmt *) stmt)->params)
					if (strcmp(((DefElem *) lfirst(lc))->defname, "concurrently") == 0)
						return false;
				return true;
			}
		default:
			return true;
	}
}

static void
process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	int			nest_level = -1;

	/* A session that waits less already keeps its own. */
	if (pstmt->utilityStmt != NULL && is_ddl(pstmt->utilityStmt) &&
		(LockTimeout == 0 || LockTimeout > atoi(DDL_LOCK_TIMEOUT_MS)))
	{
		nest_level = NewGUCNestLevel();
		(void) set_config_option("lock_timeout", DDL_LOCK_TIMEOUT_MS, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SAVE,
								 true, 0, false);
		(void) set_config_option("deadlock_timeout", DDL_DEADLOCK_CHECK_MS, PGC_SUSET, PGC_S_SESSION,
								 GUC_ACTION_SAVE, true, 0, false);
	}
	if (prev_process_utility)
		prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	else
		standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	if (nest_level >= 0)
		AtEOXact_GUC(true, nest_level);
}

void
ddl_nowait_init(void)
{
	static bool installed = false;

	if (installed)
		return;
	installed = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}
