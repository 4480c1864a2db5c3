/* Statement-level rollback for a block that may commit.
 *
 * Such a block runs non-atomic in the client's transaction, without the
 * client's statement savepoint (transaction_block.c): its COMMIT must be able
 * to end that transaction. Oracle undoes only a failing statement's own work,
 * and the caller's earlier work stays, so a block that fails before its
 * first COMMIT must take back its own work alone.
 *
 * A savepoint begun before the CALL would do that, but the server cannot end
 * it under the running procedures: ending a subtransaction pops the SPI
 * connections and expression contexts of the procedures that started inside
 * it. So the procedures begin it themselves, as the first thing they do
 * (their translated declarations call plsql$statement_begins()), when none
 * is open and they run in no subtransaction. Their own connections are then
 * older than it, and it can end under them:
 *  - right before the block's COMMIT or ROLLBACK (plsql$statement_ends(),
 *    plsql$may_end_transaction()), which then ends the whole transaction;
 *  - before a procedure is called: a call that may commit must start
 *    outside it. Empty, it just ends (the procedure begins its own); when the
 *    block wrote in it, a procedure that cannot commit runs inside it, and
 *    before one that may, its work joins the caller's: from there a failure
 *    ends the whole transaction as before;
 *  - when the CALL returns: what the block wrote stays for the caller.
 * When the CALL fails while it is open, its work is undone with it and the
 * call's own state is put back as a statement's abort would (the
 * procedures' SPI connections, the portal's snapshot, the user and settings
 * the call switched to); the error then goes on inside a savepoint named as
 * the client's statement savepoint, which the client rolls back to after a
 * failed statement: the caller's work stays. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/xact.h"
#include "catalog/pg_language.h"
#include "catalog/pg_proc.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "tcop/pquery.h"
#include "utils/builtins.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#include "utils/portal.h"
#include "utils/resowner.h"
#include "utils/snapmgr.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

#include "statement_guard.h"

/* The client layer rolls back to its statement savepoint by this name after
 * a statement failed (platform/ocilib/pq_driver.cpp, Recover). */
#define CLIENT_STATEMENT_SAVEPOINT "vz_stmt"

static bool guard_wanted = false;	/* a named block runs, before its first COMMIT */
static SubTransactionId guard = InvalidSubTransactionId;
static ResourceOwner guard_owner = NULL;	/* the owner current when it began */
static int	calls_inside = 0;	/* procedure calls begun inside it, running */

static bool
guard_current(void)
{
	return guard != InvalidSubTransactionId && GetCurrentSubTransactionId() == guard;
}

static void
release_guard(void)
{
	MemoryContext caller = CurrentMemoryContext;

	ReleaseCurrentSubTransaction();
	MemoryContextSwitchTo(caller);
	CurrentResourceOwner = guard_owner;
	guard = InvalidSubTransactionId;
}

/* Whether the routine running now was called so that it may commit. The
 * server's own test (SPI_inside_nonatomic_context) answers no inside any
 * subtransaction, this savepoint included. SPI_commit refuses a routine
 * called atomic first and one inside a subtransaction second, both before
 * it changes anything: which refusal comes tells. */
static bool
routine_may_commit(void)
{
	MemoryContext caller = CurrentMemoryContext;
	volatile bool may = false;

	if (!IsSubTransaction())
		return SPI_inside_nonatomic_context();
	PG_TRY();
	{
		SPI_commit();
	}
	PG_CATCH();
	{
		ErrorData  *edata;

		MemoryContextSwitchTo(caller);
		edata = CopyErrorData();
		FlushErrorState();
		may = edata->message_id != NULL && strstr(edata->message_id, "subtransaction") != NULL;
		FreeErrorData(edata);
	}
	PG_END_TRY();
	return may;
}

/* Open here when the routine running now is older than it: one called
 * inside it would lose its server connection with its end. */
static bool
open_under_routine(void)
{
	return guard_current() && calls_inside == 0 && routine_may_commit();
}

bool
statement_guard_open(void)
{
	return guard_current();
}

void
statement_guard_call(CallStmt *stmt, ParamListInfo params, DestReceiver *dest,
					 void (*run) (CallStmt *, ParamListInfo, DestReceiver *))
{
	MemoryContext caller = CurrentMemoryContext;
	ResourceOwner owner = CurrentResourceOwner;
	int			settings = NewGUCNestLevel();
	Oid			user;
	int			context;

	GetUserIdAndSecContext(&user, &context);
	guard_wanted = true;
	guard = InvalidSubTransactionId;
	calls_inside = 0;
	PG_TRY();
	{
		run(stmt, params, dest);
	}
	PG_CATCH();
	{
		ErrorData  *edata;
		bool		guarded = guard_current();

		guard_wanted = false;
		guard = InvalidSubTransactionId;
		calls_inside = 0;
		if (!guarded)
			PG_RE_THROW();
		MemoryContextSwitchTo(caller);
		edata = CopyErrorData();
		FlushErrorState();
		RollbackAndReleaseCurrentSubTransaction();
		MemoryContextSwitchTo(caller);
		CurrentResourceOwner = owner;
		/* The call's procedures ended with the error: their connections,
		 * begun outside the savepoint, go as a transaction's abort would
		 * take them (a top-level CALL starts with none). */
		while (SPI_finish() == SPI_OK_FINISH)
			;
		MemoryContextSwitchTo(caller);
		SetUserIdAndSecContext(user, context);
		AtEOXact_GUC(false, settings);
		/* Only the portal's own snapshot may be left; anything else left
		 * half-done outside the savepoint takes the whole transaction, as
		 * before. */
		if (ActivePortal != NULL && ActivePortal->portalSnapshot != NULL && ActiveSnapshotSet() &&
			GetActiveSnapshot() == ActivePortal->portalSnapshot)
		{
			PopActiveSnapshot();
			ActivePortal->portalSnapshot = NULL;
		}
		if (!ActiveSnapshotSet())
		{
			BeginInternalSubTransaction(CLIENT_STATEMENT_SAVEPOINT);
			MemoryContextSwitchTo(caller);
		}
		ReThrowError(edata);
	}
	PG_END_TRY();
	if (guard_current())
		release_guard();
	guard_wanted = false;
	guard = InvalidSubTransactionId;
	AtEOXact_GUC(true, settings);
}

Datum		ora_may_commit_unit(PG_FUNCTION_ARGS);

/* Whether a procedure of the personality's own may commit: it does where
 * its text commits or calls another procedure (a job's text, say), and
 * where it is written in C. */
static bool
own_procedure_may_commit(Oid routine)
{
	HeapTuple	tuple = SearchSysCache1(PROCOID, ObjectIdGetDatum(routine));
	bool		isnull;
	Datum		source;
	char	   *body;
	bool		may = true;

	if (!HeapTupleIsValid(tuple))
		return true;
	/* The module's own (a dynamic block's call) run what they are given. */
	if (((Form_pg_proc) GETSTRUCT(tuple))->prolang == ClanguageId)
	{
		ReleaseSysCache(tuple);
		return true;
	}
	source = SysCacheGetAttr(PROCOID, tuple, Anum_pg_proc_prosrc, &isnull);
	if (!isnull)
	{
		body = TextDatumGetCString(source);
		for (char *c = body; *c != '\0'; c++)
			*c = pg_toupper((unsigned char) *c);
		may = strstr(body, "COMMIT") != NULL || strstr(body, "ROLLBACK") != NULL || strstr(body, "CALL ") != NULL;
		pfree(body);
	}
	ReleaseSysCache(tuple);
	return may;
}

/* Whether the procedure called may reach a COMMIT or ROLLBACK, as the
 * guarded calls ask (may_commit_cache.c). */
static bool
call_may_commit(CallStmt *stmt)
{
	Oid			routine = stmt->funcexpr != NULL ? stmt->funcexpr->funcid : InvalidOid;
	char	   *schema = OidIsValid(routine) ? get_namespace_name(get_func_namespace(routine)) : NULL;
	char	   *name = OidIsValid(routine) ? get_func_name(routine) : NULL;

	if (schema == NULL || name == NULL)
		return true;
	if (strcmp(schema, "SYS") == 0)
		return own_procedure_may_commit(routine);
	return DatumGetBool(DirectFunctionCall1(ora_may_commit_unit,
											PointerGetDatum(cstring_to_text(quote_qualified_identifier(schema, name)))));
}

bool
statement_guard_before_call(CallStmt *stmt)
{
	bool		wrote;

	if (!open_under_routine())
		return false;
	/* A procedure that cannot commit runs inside it, atomic: its
	 * connection is then newer than the savepoint, which must outlive the
	 * call. */
	wrote = TransactionIdIsValid(GetCurrentTransactionIdIfAny());
	if (wrote && !call_may_commit(stmt))
		return false;
	/* Before one that may, what the block wrote joins the caller's work:
	 * from there a failure takes the whole transaction, as it did before
	 * this savepoint existed. Empty, the procedure begins its own. */
	if (wrote)
		guard_wanted = false;
	release_guard();
	return true;
}

void
statement_guard_after_released_call(void)
{
	/* A callee that began no savepoint of its own (one of the personality's
	 * procedures) wrote outside any: a later savepoint would undo only part
	 * of the block's work, so a failure takes the whole transaction, as
	 * before this savepoint existed. */
	if (guard == InvalidSubTransactionId)
		guard_wanted = false;
}

void
statement_guard_call_inside(bool begins)
{
	if (begins)
		calls_inside++;
	else if (calls_inside > 0)
		calls_inside--;
}

bool
statement_guard_end(void)
{
	if (open_under_routine())
		release_guard();
	else if (guard_current() || !SPI_inside_nonatomic_context())
		return false;
	/* Outside any subtransaction the COMMIT or ROLLBACK that follows ends
	 * the transaction: the rest of the call needs no savepoint. */
	if (!IsSubTransaction())
		guard_wanted = false;
	return true;
}

PG_FUNCTION_INFO_V1(ora_statement_begins);

/* Evaluated as an expression (a declaration's default), never inside a
 * query: the savepoint begins between statements, as a block with handlers
 * begins its own. */
Datum
ora_statement_begins(PG_FUNCTION_ARGS)
{
	MemoryContext caller = CurrentMemoryContext;

	(void) fcinfo;
	if (!guard_wanted || guard != InvalidSubTransactionId || !IsTransactionBlock() || IsSubTransaction() ||
		!SPI_inside_nonatomic_context())
		PG_RETURN_BOOL(false);
	guard_owner = CurrentResourceOwner;
	BeginInternalSubTransaction(CLIENT_STATEMENT_SAVEPOINT);
	MemoryContextSwitchTo(caller);
	guard = GetCurrentSubTransactionId();
	PG_RETURN_BOOL(true);
}

PG_FUNCTION_INFO_V1(ora_statement_ends);

/* Right before a translated COMMIT or ROLLBACK, as an expression. */
Datum
ora_statement_ends(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	statement_guard_end();
	PG_RETURN_BOOL(true);
}
