/* Whether the statement running now belongs to a transaction block the
 * client opened. A procedure called there cannot commit, so a PL/SQL block
 * that may commit has to be called outside of one; knowing it before the
 * block starts lets it run once, never a second time after its first
 * attempt failed at the COMMIT. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/xact.h"
#include "fmgr.h"
#pragma GCC diagnostic pop

PG_FUNCTION_INFO_V1(ora_in_transaction_block);

Datum
ora_in_transaction_block(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	PG_RETURN_BOOL(IsTransactionBlock());
}
