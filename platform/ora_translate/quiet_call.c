/*
 * vz_debug.quiet(query): runs one query and answers its first column of
 * its first row as text (NULL when it has no row), with the signals that
 * the server sends to any backend held back while it runs.
 *
 * The debugger's proxy reads the target's answers in select() and takes
 * any interruption of it for a broken connection: a cache catch-up
 * (SIGUSR1) sent while other sessions run DDL, a timer (SIGALRM) or a
 * configuration reload (SIGHUP) would end a wait for a breakpoint with
 * "select() failed waiting for target", and the debug session would take
 * the run for ended. Held back, those signals arrive as soon as the query
 * is done and are handled as usual. A cancel (SIGINT) and a termination
 * (SIGTERM, SIGQUIT) still end the wait: the debug session cancels a wait
 * it gives up, and a backend must stay stoppable.
 */
#include "postgres.h"

#include <signal.h>

#include "executor/spi.h"
#include "fmgr.h"
#include "utils/builtins.h"

PG_FUNCTION_INFO_V1(ora_quiet_call);

Datum
ora_quiet_call(PG_FUNCTION_ARGS)
{
	char	   *query = text_to_cstring(PG_GETARG_TEXT_PP(0));
	MemoryContext caller = CurrentMemoryContext;
	text	   *answer = NULL;
	sigset_t	held;
	sigset_t	saved;

	sigemptyset(&held);
	sigaddset(&held, SIGUSR1);
	sigaddset(&held, SIGUSR2);
	sigaddset(&held, SIGALRM);
	sigaddset(&held, SIGHUP);

	if (SPI_connect() != SPI_OK_CONNECT)
		ereport(ERROR, (errmsg("could not connect to the server's statement interface")));
	sigprocmask(SIG_BLOCK, &held, &saved);
	/* PG_TRY's jump keeps the mask: it is put back on every way out. */
	PG_TRY();
	{
		if (SPI_execute(query, false, 1) < 0)
			ereport(ERROR, (errmsg("the debugger's call failed: %s", query)));
		if (SPI_processed > 0 && SPI_tuptable != NULL)
		{
			char	   *value = SPI_getvalue(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1);

			if (value != NULL)
			{
				MemoryContext spi = MemoryContextSwitchTo(caller);

				answer = cstring_to_text(value);
				MemoryContextSwitchTo(spi);
			}
		}
	}
	PG_FINALLY();
	{
		sigprocmask(SIG_SETMASK, &saved, NULL);
	}
	PG_END_TRY();
	SPI_finish();

	if (answer == NULL)
		PG_RETURN_NULL();
	PG_RETURN_TEXT_P(answer);
}
