/* Open cursors outlive COMMIT and ROLLBACK, as Oracle's do. The server
 * closes a cursor at the end of its transaction unless it was declared WITH
 * HOLD; translated PL/SQL asks here, right before it ends a transaction, to
 * hold the cursors open then (their remaining rows are kept as of the
 * cursor's own snapshot, which is Oracle's read consistency), and marks
 * package cursors when it opens them, so a commit of the client's keeps them
 * too (and lets the COMMIT end the client's transaction block where a block
 * that may commit runs inside one: transaction_block.c). Cursors that lock rows (FOR UPDATE) are left to close: fetching from
 * one after the transaction ended is Oracle's "fetch out of sequence". */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "executor/spi.h"
#include "fmgr.h"
#include "nodes/parsenodes.h"
#include "nodes/plannodes.h"
#include "utils/builtins.h"
#include "utils/memutils.h"
#include "utils/portal.h"
#pragma GCC diagnostic pop

#include "transaction_block.h"

/* An open cursor of this transaction that holding can keep. */
static bool
holdable(Portal portal)
{
	PlannedStmt *stmt;

	if (portal == NULL || portal->status != PORTAL_READY || portal->portalPinned ||
		portal->createSubid == InvalidSubTransactionId || portal->strategy != PORTAL_ONE_SELECT)
		return false;
	stmt = PortalGetPrimaryStmt(portal);
	return stmt != NULL && stmt->rowMarks == NIL;
}

/* The names of the session's open cursors, in the caller's memory. */
List	   *vz_open_cursor_names(void);

List *
vz_open_cursor_names(void)
{
	MemoryContext caller = CurrentMemoryContext;
	List	   *names = NIL;
	uint64		k;

	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	if (SPI_execute("SELECT name FROM pg_catalog.pg_cursors", true, 0) != SPI_OK_SELECT)
		elog(ERROR, "cannot list open cursors");
	for (k = 0; k < SPI_processed; k++)
	{
		char	   *name = SPI_getvalue(SPI_tuptable->vals[k], SPI_tuptable->tupdesc, 1);

		if (name != NULL)
		{
			MemoryContext spi = MemoryContextSwitchTo(caller);

			names = lappend(names, pstrdup(name));
			MemoryContextSwitchTo(spi);
		}
	}
	SPI_finish();
	return names;
}

PG_FUNCTION_INFO_V1(ora_hold_cursors);

Datum
ora_hold_cursors(PG_FUNCTION_ARGS)
{
	List	   *pinned = NIL;
	ListCell   *lc;

	(void) fcinfo;
	/* Where the server refuses to end the transaction (a procedure called
	 * inside the client's transaction block), the COMMIT fails and the call
	 * is made again: nothing may be held from the failed attempt. */
	if (!SPI_inside_nonatomic_context())
		PG_RETURN_VOID();
	foreach(lc, vz_open_cursor_names())
	{
		Portal		portal = GetPortalByName((const char *) lfirst(lc));

		if (holdable(portal))
		{
			MemoryContext old = MemoryContextSwitchTo(TopTransactionContext);

			pinned = lappend(pinned, portal);
			MemoryContextSwitchTo(old);
			PinPortal(portal);
		}
	}
	if (pinned == NIL)
	{
		transaction_block_end_here();
		PG_RETURN_VOID();
	}
	HoldPinnedPortals();
	/* Held now, they are ordinary cursors again: CLOSE may drop them, and an
	 * error later in the session leaves them open. */
	foreach(lc, pinned)
	{
		Portal		portal = (Portal) lfirst(lc);

		UnpinPortal(portal);
		portal->autoHeld = false;
	}
	list_free(pinned);
	transaction_block_end_here();
	PG_RETURN_VOID();
}

PG_FUNCTION_INFO_V1(ora_keep_cursor);

Datum
ora_keep_cursor(PG_FUNCTION_ARGS)
{
	char	   *name;
	Portal		portal;

	if (PG_ARGISNULL(0))
		PG_RETURN_VOID();
	name = text_to_cstring(PG_GETARG_TEXT_PP(0));
	portal = GetPortalByName(name);
	if (holdable(portal))
		portal->cursorOptions |= CURSOR_OPT_HOLD;
	pfree(name);
	PG_RETURN_VOID();
}
