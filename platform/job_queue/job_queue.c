/* The job queue of the sandbox: a background worker of the server that
 * runs due DBMS_JOB jobs. Each second it asks SYS.job_queue_due() which
 * jobs are due, claims one at a time (SYS.job_queue_claim, committed, so
 * DBA_JOBS_RUNNING shows it) and runs it (SYS.job_queue_run, a procedure
 * called as a top-level CALL, so the job may commit, as the job's owner).
 * What a job does is the personality's SQL (dbms_job.sql); this process only
 * keeps time and transactions. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE /* dladdr */
#endif
#include "postgres.h"

#include <dlfcn.h>
#include <string.h>

#include "access/xact.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "pgstat.h"
#include "postmaster/bgworker.h"
#include "postmaster/interrupt.h"
#include "storage/ipc.h"
#include "storage/latch.h"
#include "storage/proc.h"
#include "tcop/pquery.h"
#include "tcop/tcopprot.h"
#include "tcop/utility.h"
#include "utils/builtins.h"
#include "utils/memutils.h"
#include "utils/portal.h"
#include "utils/snapmgr.h"

PG_MODULE_MAGIC;

void		_PG_init(void);
PGDLLEXPORT void vz_job_queue_main(Datum arg);

#define VZ_JOB_DATABASE "orcl"
#define VZ_MAX_BATCH 64

/* After an error: logs it and rolls its transaction back. */
static void
log_failure(MemoryContext caller)
{
	ErrorData  *edata;

	MemoryContextSwitchTo(caller);
	edata = CopyErrorData();
	FlushErrorState();
	AbortCurrentTransaction();
	ereport(LOG, (errmsg("job queue: %s", edata->message)));
	FreeErrorData(edata);
}

/* Runs one statement in a transaction of its own; false when it failed (the
 * failure is logged and the transaction rolled back). With `ids`, the first
 * column of every row (an integer) is copied into it. */
static bool
run_in_transaction(const char *sql, int64 *ids, int *count)
{
	MemoryContext caller = CurrentMemoryContext;
	volatile bool ok = true;

	SetCurrentStatementStartTimestamp();
	StartTransactionCommand();
	PushActiveSnapshot(GetTransactionSnapshot());
	pgstat_report_activity(STATE_RUNNING, sql);
	PG_TRY();
	{
		if (SPI_connect() != SPI_OK_CONNECT)
			elog(ERROR, "job queue: SPI_connect failed");
		if (SPI_execute(sql, false, ids ? VZ_MAX_BATCH : 0) < 0)
			elog(ERROR, "job queue: %s failed", sql);
		if (ids)
		{
			uint64		i;

			*count = 0;
			for (i = 0; i < SPI_processed && *count < VZ_MAX_BATCH; i++)
			{
				bool		isnull;
				Datum		d = SPI_getbinval(SPI_tuptable->vals[i], SPI_tuptable->tupdesc, 1, &isnull);

				if (!isnull)
					ids[(*count)++] = DatumGetInt64(d);
			}
		}
		SPI_finish();
		PopActiveSnapshot();
		CommitTransactionCommand();
	}
	PG_CATCH();
	{
		log_failure(caller);
		ok = false;
	}
	PG_END_TRY();
	pgstat_report_activity(STATE_IDLE, NULL);
	return ok;
}

/* Runs one CALL as a client's top-level CALL runs, so the procedure may
 * commit; false when it failed (logged, its transaction rolled back). */
static bool
run_procedure(const char *call)
{
	MemoryContext caller = CurrentMemoryContext;
	/* What the portal runs outlives the transactions the call ends. */
	MemoryContext run = AllocSetContextCreate(TopMemoryContext, "job queue call", ALLOCSET_DEFAULT_SIZES);
	volatile bool ok = true;

	SetCurrentStatementStartTimestamp();
	StartTransactionCommand();
	pgstat_report_activity(STATE_RUNNING, call);
	PG_TRY();
	{
		List	   *parsed;
		List	   *plans;
		Portal		portal;
		QueryCompletion qc;
		DestReceiver *dest = None_Receiver;

		MemoryContextSwitchTo(run);
		parsed = pg_parse_query(call);
		if (list_length(parsed) != 1)
			elog(ERROR, "job queue: one CALL expected");
		plans = pg_plan_queries(pg_analyze_and_rewrite_fixedparams(linitial_node(RawStmt, parsed), call, NULL, 0, NULL),
								call, CURSOR_OPT_PARALLEL_OK, NULL);
		portal = CreatePortal("", true, true);
		portal->visible = false;
		PortalDefineQuery(portal, NULL, call, CMDTAG_CALL, plans, NULL);
		PortalStart(portal, NULL, 0, InvalidSnapshot);
		(void) PortalRun(portal, FETCH_ALL, true, true, dest, dest, &qc);
		PortalDrop(portal, false);
		MemoryContextSwitchTo(caller);
		CommitTransactionCommand();
	}
	PG_CATCH();
	{
		log_failure(caller);
		ok = false;
	}
	PG_END_TRY();
	MemoryContextDelete(run);
	pgstat_report_activity(STATE_IDLE, NULL);
	return ok;
}

/* The personality installed (the comment on its schema names the version).
 * The server module that translates a job's text is loaded once into this
 * long-lived process: a new personality comes with a new module at the same
 * path, whose functions the old one lacks, so the worker then ends and the
 * server starts it afresh. */
#define VZ_PERSONALITY_SQL \
	"SELECT pg_catalog.hashtext(d.description)::pg_catalog.int8 FROM pg_catalog.pg_description d " \
	"JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) d.objoid " \
	"WHERE n.nspname OPERATOR(pg_catalog.=) 'SYS'::pg_catalog.name " \
	"AND d.classoid OPERATOR(pg_catalog.=) 'pg_catalog.pg_namespace'::pg_catalog.regclass"

static void
end_on_new_personality(void)
{
	static bool known = false;
	static int64 started_under = 0;
	int64		now[VZ_MAX_BATCH];
	int			n = 0;

	if (!run_in_transaction(VZ_PERSONALITY_SQL, now, &n) || n != 1)
		return;
	if (!known)
	{
		known = true;
		started_under = now[0];
	}
	else if (now[0] != started_under)
	{
		ereport(LOG, (errmsg("job queue: a new personality was installed; the worker starts again")));
		proc_exit(1);
	}
}

void
vz_job_queue_main(Datum arg)
{
	(void) arg;
	pqsignal(SIGTERM, SignalHandlerForShutdownRequest);
	pqsignal(SIGHUP, SignalHandlerForConfigReload);
	BackgroundWorkerUnblockSignals();
	/* Until the personality made the database, the worker ends and the
	 * server starts it again later. */
	BackgroundWorkerInitializeConnection(VZ_JOB_DATABASE, NULL, 0);
	pgstat_report_appname("Job Queue Coordinator");

	for (;;)
	{
		int64		due[VZ_MAX_BATCH];
		int			n = 0;
		int			i;

		(void) WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH, 1000L, PG_WAIT_EXTENSION);
		ResetLatch(MyLatch);
		CHECK_FOR_INTERRUPTS();
		if (ShutdownRequestPending)
			break;
		if (ConfigReloadPending)
		{
			ConfigReloadPending = false;
			ProcessConfigFile(PGC_SIGHUP);
		}
		end_on_new_personality();
		/* A personality without the job queue (yet): nothing to do. */
		if (!run_in_transaction("SELECT job FROM \"SYS\".job_queue_due() AS job", due, &n))
			continue;
		for (i = 0; i < n && !ShutdownRequestPending; i++)
		{
			char		sql[128];
			int64		claimed[1];
			int			got = 0;
			bool		ran;

			snprintf(sql, sizeof sql, "SELECT j FROM \"SYS\".job_queue_claim(" INT64_FORMAT ") AS j WHERE j IS NOT NULL",
					 due[i]);
			if (!run_in_transaction(sql, claimed, &got) || got == 0)
				continue;
			snprintf(sql, sizeof sql, "CALL \"SYS\".job_queue_run(" INT64_FORMAT ")", due[i]);
			ran = run_procedure(sql);
			/* The run takes the owner's role and search path for the
			 * session (its COMMIT would end them for the transaction). */
			(void) run_in_transaction("RESET ROLE; RESET search_path", NULL, NULL);
			if (!ran)
			{
				/* The run's own transaction failed beyond its handler:
				 * release the claim so the job is tried again. */
				snprintf(sql, sizeof sql, "SELECT \"SYS\".job_queue_failed(" INT64_FORMAT ")", due[i]);
				(void) run_in_transaction(sql, NULL, NULL);
			}
		}
	}
	proc_exit(0);
}

void
_PG_init(void)
{
	BackgroundWorker worker;
	Dl_info		info;

	if (!process_shared_preload_libraries_in_progress)
		return;
	/* The worker is found by the path this module was loaded from. */
	if (!dladdr((void *) &vz_job_queue_main, &info) || info.dli_fname == NULL ||
		strlen(info.dli_fname) >= BGW_MAXLEN)
	{
		ereport(WARNING, (errmsg("job queue: the module path is too long for a background worker; jobs will not run")));
		return;
	}
	memset(&worker, 0, sizeof worker);
	worker.bgw_flags = BGWORKER_SHMEM_ACCESS | BGWORKER_BACKEND_DATABASE_CONNECTION;
	worker.bgw_start_time = BgWorkerStart_RecoveryFinished;
	worker.bgw_restart_time = 5;
	strlcpy(worker.bgw_library_name, info.dli_fname, BGW_MAXLEN);
	strlcpy(worker.bgw_function_name, "vz_job_queue_main", BGW_MAXLEN);
	strlcpy(worker.bgw_name, "vantrel job queue", BGW_MAXLEN);
	strlcpy(worker.bgw_type, "vantrel job queue", BGW_MAXLEN);
	RegisterBackgroundWorker(&worker);
}
