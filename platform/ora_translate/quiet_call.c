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
 *
 * "SYS"."DBMS_DEBUG$NODELAY"(): the debugger's proxy and target speak over a TCP
 * connection of their own and write each message in pieces (its length,
 * then its text). With the kernel's coalescing of small writes a piece
 * waits for the acknowledgement of the one before, which the reading side
 * holds back for 40 ms: every question and answer cost some 80 ms, and a
 * loop whose passes stop at a breakpoint (a condition evaluated on each)
 * crawled. Both ends switch it off on their TCP sockets: the proxy after
 * each call (it accepts the target's connection in one), the target when
 * its run starts.
 */
#include "postgres.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>

#include "executor/spi.h"
#include "fmgr.h"
#include "utils/builtins.h"

PG_FUNCTION_INFO_V1(ora_quiet_call);
PG_FUNCTION_INFO_V1(ora_debug_nodelay);

/*
 * Every TCP socket of this process sends its small writes at once. The
 * client's own connection already does (the server sets it on accept).
 */
static void
send_small_writes_at_once(void)
{
	DIR		   *dir = opendir("/proc/self/fd");
	struct dirent *entry;

	if (dir == NULL)
		return;
	while ((entry = readdir(dir)) != NULL)
	{
		char	   *end;
		long		fd = strtol(entry->d_name, &end, 10);
		struct sockaddr_storage address;
		socklen_t	length = sizeof(address);
		int			type = 0;
		socklen_t	type_length = sizeof(type);
		int			on = 1;

		if (*entry->d_name == '\0' || *end != '\0' || fd == dirfd(dir))
			continue;
		if (getsockname((int) fd, (struct sockaddr *) &address, &length) != 0 ||
			(address.ss_family != AF_INET && address.ss_family != AF_INET6))
			continue;
		if (getsockopt((int) fd, SOL_SOCKET, SO_TYPE, &type, &type_length) != 0 || type != SOCK_STREAM)
			continue;
		(void) setsockopt((int) fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
	}
	closedir(dir);
}

Datum
ora_debug_nodelay(PG_FUNCTION_ARGS)
{
	send_small_writes_at_once();
	PG_RETURN_VOID();
}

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
	send_small_writes_at_once();

	if (answer == NULL)
		PG_RETURN_NULL();
	PG_RETURN_TEXT_P(answer);
}
