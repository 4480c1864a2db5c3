/* Autonomous transactions of translated PL/SQL: "SYS"."PLSQL$AUTONOMOUS"
 * runs one CALL of a unit's body in a session of its own, a dynamic
 * background worker that logs in as the caller's current role (by its
 * OID, so no password is needed and no superuser is ever involved), and
 * waits for it with the caller's interrupts served.
 *
 * What the two sessions share lives in one dynamic shared memory segment:
 * the call text, the caller's settings (so names, date formats and the like
 * resolve alike), its package state, and a message queue for the answer.
 * The answer carries the OUT values as texts, the DBMS_OUTPUT lines the
 * unit wrote, the package state as the unit left it, and the error the
 * unit ended with (its SQLSTATE, message and PL/pgSQL context, so the
 * client shows the ORA- error with the unit's own ORA-06512 lines).
 *
 * The worker's session sees only committed data, so the unit does not see
 * the caller's uncommitted rows. When it waits for a lock the caller holds,
 * neither side can go on, and the server's deadlock detector cannot see the
 * caller's wait on the queue: the caller notices that the worker is blocked
 * by it and then waits for an advisory lock the worker holds, which closes
 * the cycle for the detector; the worker's statement fails with a deadlock
 * error (ORA-00060) its unit may handle. Where the lock belongs to a session
 * further out (autonomous units calling autonomous units), the caller
 * cancels the worker's statement after deadlock_timeout and reports the
 * same error. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE /* dladdr */
#endif
#include "postgres.h"

#include <dlfcn.h>
#include <signal.h>
#include <string.h>

#include "access/xact.h"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "executor/tstoreReceiver.h"
#include "executor/tuptable.h"
#include "fmgr.h"
#include "lib/stringinfo.h"
#include "miscadmin.h"
#include "pgstat.h"
#include "port/atomics.h"
#include "postmaster/bgworker.h"
#include "storage/dsm.h"
#include "storage/ipc.h"
#include "storage/latch.h"
#include "storage/lock.h"
#include "storage/proc.h"
#include "storage/shm_mq.h"
#include "tcop/pquery.h"
#include "tcop/tcopprot.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/fmgrprotos.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
#include "utils/portal.h"
#include "utils/snapmgr.h"
#include "utils/timestamp.h"

/* Whether the client is still there (libpq/libpq.h, whose back-end
 * headers want GSSAPI's). */
extern bool pq_check_connection(void);

/* Package state of this session (session_state.c). */
extern void vz_state_each(void (*fn) (const char *key, const char *value, void *arg), void *arg);
extern void vz_state_put(const char *key, const char *value);
extern void vz_state_clear(void);

PGDLLEXPORT void ora_autonomous_main(Datum arg);

#define AUTONOMOUS_QUEUE_SIZE (64 * 1024)
/* How often the caller looks whether the worker waits for it. */
#define AUTONOMOUS_POLL_MS 100
/* Autonomous units calling autonomous units: how deep they may go. */
#define AUTONOMOUS_MAX_DEPTH 8

/* In a worker: the sessions waiting for this one (see AutonomousShared). */
static int	waiting_count = 0;
static int32 waiting_pids[AUTONOMOUS_MAX_DEPTH];

typedef struct AutonomousShared
{
	Oid			database;
	Oid			role;
	pg_atomic_uint32 deadlock;	/* set by the caller before it cancels the worker */
	/* The caller and the sessions it runs for (when it is itself an
	 * autonomous transaction's worker), innermost first: all of them wait
	 * for this worker, so its waiting for any of them is a deadlock. */
	int			nwaiting;
	int32		waiting[AUTONOMOUS_MAX_DEPTH];
	/* The worker holds this advisory lock while it runs the unit. */
	int64		lock_key;
	Size		call_offset;
	Size		guc_offset;
	Size		state_offset;
	Size		state_len;
	Size		queue_offset;
} AutonomousShared;

/* Strings on the wire: a 4-byte length (-1 for NULL), then the bytes. */
static void
put_str(StringInfo buf, const char *s)
{
	int32		len = s ? (int32) strlen(s) : -1;

	appendBinaryStringInfo(buf, (const char *) &len, sizeof len);
	if (s)
		appendBinaryStringInfo(buf, s, len);
}

static void
put_int(StringInfo buf, int32 v)
{
	appendBinaryStringInfo(buf, (const char *) &v, sizeof v);
}

typedef struct Reader
{
	const char *p;
	const char *end;
} Reader;

static int32
get_int(Reader *r)
{
	int32		v;

	if (r->end - r->p < (long) sizeof v)
		ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("autonomous transaction: truncated answer")));
	memcpy(&v, r->p, sizeof v);
	r->p += sizeof v;
	return v;
}

static char *
get_str(Reader *r)
{
	int32		len = get_int(r);
	char	   *s;

	if (len < 0)
		return NULL;
	if (r->end - r->p < len)
		ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("autonomous transaction: truncated answer")));
	s = palloc(len + 1);
	memcpy(s, r->p, len);
	s[len] = '\0';
	r->p += len;
	return s;
}

/* Package state as key/value pairs. */
static void
count_state(const char *key, const char *value, void *arg)
{
	(void) key;
	(void) value;
	++*(int32 *) arg;
}

static void
write_state_entry(const char *key, const char *value, void *arg)
{
	put_str((StringInfo) arg, key);
	put_str((StringInfo) arg, value);
}

static void
write_state(StringInfo buf)
{
	int32		n = 0;

	vz_state_each(count_state, &n);
	put_int(buf, n);
	vz_state_each(write_state_entry, buf);
}

static void
read_state(Reader *r)
{
	int32		n = get_int(r);
	int32		i;

	for (i = 0; i < n; i++)
	{
		char	   *key = get_str(r);
		char	   *value = get_str(r);

		if (key)
			vz_state_put(key, value);
	}
}

/* ---------------------------------------------------------------------
 * The worker
 * --------------------------------------------------------------------- */

/* The DBMS_OUTPUT lines the unit wrote, read in a transaction of their own
 * that first lets go of the lock a caller may wait on. */
static void
write_output_lines(StringInfo buf, int64 lock_key)
{
	MemoryContext caller = CurrentMemoryContext;
	StringInfoData lines;

	initStringInfo(&lines);
	put_int(&lines, 0);
	SetCurrentStatementStartTimestamp();
	StartTransactionCommand();
	PushActiveSnapshot(GetTransactionSnapshot());
	/* The unit is done: a caller waiting for it may go on. */
	(void) DirectFunctionCall1(pg_advisory_unlock_int8, Int64GetDatum(lock_key));
	PG_TRY();
	{
		if (SPI_connect() == SPI_OK_CONNECT &&
			SPI_execute("SELECT unnest(lines) FROM dbms_output.get_lines(2147483647)", true, 0) == SPI_OK_SELECT)
		{
			uint64		i;
			int32		n = 0;

			MemoryContextSwitchTo(caller);
			for (i = 0; i < SPI_processed; i++)
			{
				char	   *line = SPI_getvalue(SPI_tuptable->vals[i], SPI_tuptable->tupdesc, 1);

				put_str(&lines, line ? line : "");
				++n;
			}
			memcpy(lines.data, &n, sizeof n);
		}
		SPI_finish();
		PopActiveSnapshot();
		CommitTransactionCommand();
	}
	PG_CATCH();
	{
		/* Without DBMS_OUTPUT there are no lines to hand back. */
		MemoryContextSwitchTo(caller);
		FlushErrorState();
		AbortCurrentTransaction();
		resetStringInfo(&lines);
		put_int(&lines, 0);
	}
	PG_END_TRY();
	appendBinaryStringInfo(buf, lines.data, lines.len);
}

/* Runs the call as a top-level statement of its own portal, like a CALL a
 * client sends: the unit's COMMIT and ROLLBACK then end the worker's
 * transaction as they would end Oracle's autonomous one. Fills `outs` with
 * the OUT values as texts; `keep` outlives the unit's commits. */
static void
run_call(const char *call, StringInfo outs, MemoryContext keep)
{
	MemoryContext old;
	List	   *parsed;
	List	   *plans;
	Portal		portal;
	Tuplestorestate *store;
	DestReceiver *dest;
	QueryCompletion qc;
	TupleDesc	desc = NULL;

	SetCurrentStatementStartTimestamp();
	StartTransactionCommand();
	pgstat_report_activity(STATE_RUNNING, call);
	PushActiveSnapshot(GetTransactionSnapshot());
	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "autonomous transaction: SPI_connect failed");
	(void) SPI_execute("SELECT dbms_output.enable(NULL)", false, 0);
	SPI_finish();
	PopActiveSnapshot();

	old = MemoryContextSwitchTo(keep);
	parsed = pg_parse_query(call);
	if (list_length(parsed) != 1)
		ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("autonomous transaction: one CALL expected")));
	plans = pg_plan_queries(pg_analyze_and_rewrite_fixedparams(linitial_node(RawStmt, parsed), call, NULL, 0, NULL),
							call, CURSOR_OPT_PARALLEL_OK, NULL);
	portal = CreatePortal("", true, true);
	portal->visible = false;
	PortalDefineQuery(portal, NULL, call, CMDTAG_CALL, plans, NULL);
	PortalStart(portal, NULL, 0, InvalidSnapshot);
	if (portal->tupDesc)
		desc = CreateTupleDescCopy(portal->tupDesc);
	store = tuplestore_begin_heap(false, false, work_mem);
	dest = CreateDestReceiver(DestTuplestore);
	SetTuplestoreDestReceiverParams(dest, store, keep, false, NULL, NULL);
	(void) PortalRun(portal, FETCH_ALL, true, true, dest, dest, &qc);
	dest->rDestroy(dest);
	PortalDrop(portal, false);
	MemoryContextSwitchTo(old);

	if (desc != NULL)
	{
		TupleTableSlot *slot = MakeSingleTupleTableSlot(desc, &TTSOpsMinimalTuple);

		if (tuplestore_gettupleslot(store, true, false, slot))
		{
			int			k;

			slot_getallattrs(slot);
			put_int(outs, desc->natts);
			for (k = 0; k < desc->natts; k++)
			{
				Oid			output;
				bool		varlena;

				if (slot->tts_isnull[k])
				{
					put_str(outs, NULL);
					continue;
				}
				getTypeOutputInfo(TupleDescAttr(desc, k)->atttypid, &output, &varlena);
				put_str(outs, OidOutputFunctionCall(output, slot->tts_values[k]));
			}
		}
		else
			put_int(outs, 0);
		ExecDropSingleTupleTableSlot(slot);
	}
	else
		put_int(outs, 0);
	tuplestore_end(store);
	/* Work the unit neither committed nor rolled back: Oracle rolls it back
	 * and says so to the caller. */
	if (GetTopTransactionIdIfAny() != InvalidTransactionId)
		ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION),
						errmsg("ORA-06519: active autonomous transaction detected and rolled back")));
	CommitTransactionCommand();
	pgstat_report_activity(STATE_IDLE, NULL);
}

void
ora_autonomous_main(Datum arg)
{
	dsm_segment *seg;
	AutonomousShared *shared;
	char	   *base;
	shm_mq	   *mq;
	shm_mq_handle *mqh;
	StringInfoData answer;
	StringInfoData outs;
	MemoryContext worker_context;

	pqsignal(SIGTERM, die);
	BackgroundWorkerUnblockSignals();
	CurrentResourceOwner = ResourceOwnerCreate(NULL, "vantrel autonomous transaction");
	seg = dsm_attach(DatumGetUInt32(arg));
	if (seg == NULL)
		ereport(FATAL, (errmsg("autonomous transaction: the caller is gone")));
	base = dsm_segment_address(seg);
	shared = (AutonomousShared *) base;
	mq = (shm_mq *) (base + shared->queue_offset);
	shm_mq_set_sender(mq, MyProc);
	mqh = shm_mq_attach(mq, seg, NULL);
	/* The segment stays mapped through the unit's commits. */
	dsm_pin_mapping(seg);

	waiting_count = shared->nwaiting;
	memcpy(waiting_pids, shared->waiting, sizeof waiting_pids);
	BackgroundWorkerInitializeConnectionByOid(shared->database, shared->role, 0);
	if (superuser())
		ereport(FATAL, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
						errmsg("autonomous transaction: never runs as a superuser")));
	pgstat_report_appname("autonomous transaction");

	worker_context = AllocSetContextCreate(TopMemoryContext, "autonomous answer", ALLOCSET_DEFAULT_SIZES);
	MemoryContextSwitchTo(worker_context);
	initStringInfo(&answer);
	initStringInfo(&outs);

	PG_TRY();
	{
		Reader		r;

		StartTransactionCommand();
		RestoreGUCState(base + shared->guc_offset);
		(void) DirectFunctionCall1(pg_advisory_lock_int8, Int64GetDatum(shared->lock_key));
		CommitTransactionCommand();
		r.p = base + shared->state_offset;
		r.end = r.p + shared->state_len;
		read_state(&r);
		MemoryContextSwitchTo(worker_context);
		run_call(base + shared->call_offset, &outs, worker_context);
		MemoryContextSwitchTo(worker_context);
		appendStringInfoChar(&answer, 'R');
	}
	PG_CATCH();
	{
		ErrorData  *edata;
		char		state[6];
		char	   *message;

		MemoryContextSwitchTo(worker_context);
		edata = CopyErrorData();
		FlushErrorState();
		AbortCurrentTransaction();
		pgstat_report_activity(STATE_IDLE, NULL);
		strlcpy(state, unpack_sql_state(edata->sqlerrcode), sizeof state);
		message = edata->message;
		if (edata->sqlerrcode == ERRCODE_QUERY_CANCELED && pg_atomic_read_u32(&shared->deadlock) != 0)
		{
			strlcpy(state, "40P01", sizeof state);
			message = "deadlock detected";
		}
		else if (strncmp(state, "2D", 2) == 0)
		{
			/* The client takes this state for "the block commits" and runs
			 * the caller's block again outside its transaction: not so here. */
			strlcpy(state, "0A000", sizeof state);
		}
		resetStringInfo(&outs);
		put_int(&outs, 0);
		appendStringInfoChar(&answer, 'E');
		put_str(&answer, state);
		put_str(&answer, message);
		put_str(&answer, edata->detail);
		put_str(&answer, edata->hint);
		put_str(&answer, edata->context);
	}
	PG_END_TRY();
	MemoryContextSwitchTo(worker_context);
	appendBinaryStringInfo(&answer, outs.data, outs.len);
	write_output_lines(&answer, shared->lock_key);
	MemoryContextSwitchTo(worker_context);
	write_state(&answer);
	(void) shm_mq_send(mqh, answer.len, answer.data, false, true);
	proc_exit(0);
}

/* ---------------------------------------------------------------------
 * The caller
 * --------------------------------------------------------------------- */

/* Whom the worker `pid` waits for: this session (BLOCKED_BY_ME), one of
 * the sessions that wait for this one (BLOCKED_BY_WAITER), or neither. */
typedef enum Blocker
{
	BLOCKED_BY_NONE,
	BLOCKED_BY_ME,
	BLOCKED_BY_WAITER
} Blocker;

static Blocker
blocked_by(pid_t pid)
{
	ArrayType  *pids = DatumGetArrayTypeP(DirectFunctionCall1(pg_blocking_pids, Int32GetDatum(pid)));
	Datum	   *items;
	bool	   *nulls;
	int			n;
	int			i;
	Blocker		who = BLOCKED_BY_NONE;

	deconstruct_array(pids, INT4OID, sizeof(int32), true, TYPALIGN_INT, &items, &nulls, &n);
	for (i = 0; i < n; i++)
	{
		int			k;

		if (nulls[i])
			continue;
		if (DatumGetInt32(items[i]) == MyProcPid)
			return BLOCKED_BY_ME;
		for (k = 0; k < waiting_count; k++)
			if (DatumGetInt32(items[i]) == waiting_pids[k])
				who = BLOCKED_BY_WAITER;
	}
	return who;
}

/* Waits for the worker as for a lock: with the worker waiting for one of
 * ours, the server's deadlock detector sees the cycle and, the worker
 * having waited longer, ends the worker's wait with a deadlock error that
 * the unit may handle as Oracle's ORA-00060. This session's own detector
 * waits longer still, so it is the worker's statement that fails; and no
 * lock timeout of the caller's cuts the wait short. */
static void
wait_as_lock(AutonomousShared *shared)
{
	int			nest = NewGUCNestLevel();

	(void) set_config_option("deadlock_timeout", "60s", PGC_SUSET, PGC_S_SESSION, GUC_ACTION_SAVE, true, 0, false);
	(void) set_config_option("lock_timeout", "0", PGC_SUSET, PGC_S_SESSION, GUC_ACTION_SAVE, true, 0, false);
	(void) DirectFunctionCall1(pg_advisory_lock_int8, Int64GetDatum(shared->lock_key));
	(void) DirectFunctionCall1(pg_advisory_unlock_int8, Int64GetDatum(shared->lock_key));
	AtEOXact_GUC(true, nest);
}

/* Waits for the worker's answer; the caller's cancel and timeouts stay
 * served, and end the worker too. */
static void
wait_for_answer(shm_mq_handle *mqh, BackgroundWorkerHandle *handle, AutonomousShared *shared,
				Size *len, void **data)
{
	TimestampTz started = GetCurrentTimestamp();
	bool		cancelled = false;
	int			polls = 0;

	PG_TRY();
	{
		for (;;)
		{
			shm_mq_result res = shm_mq_receive(mqh, len, data, true);
			pid_t		pid;

			if (res == SHM_MQ_SUCCESS)
				break;
			if (res == SHM_MQ_DETACHED)
				ereport(ERROR,
						(errcode(ERRCODE_RAISE_EXCEPTION),
						 errmsg("ORA-00603: ORACLE server session terminated by fatal error"),
						 errdetail("The session of the autonomous transaction ended without an answer; "
								   "its role must be allowed to log in (see the server log).")));
			if (!cancelled && GetBackgroundWorkerPid(handle, &pid) == BGWH_STARTED)
			{
				Blocker		who = blocked_by(pid);

				if (who == BLOCKED_BY_ME)
				{
					/* Back once the worker let go of its lock: its unit ended. */
					wait_as_lock(shared);
					cancelled = true;
				}
				else if (who == BLOCKED_BY_WAITER &&
						 TimestampDifferenceExceeds(started, GetCurrentTimestamp(), DeadlockTimeout))
				{
					/* A session that waits for this one holds the lock: the
					 * detector cannot see through this wait, so say it here. */
					pg_atomic_write_u32(&shared->deadlock, 1);
					kill(pid, SIGINT);
					cancelled = true;
				}
			}
			/* A client that went away ends its session here, as the
			 * server would notice on its next read. */
			if (MyProcPort != NULL && ++polls % 10 == 0 && !pq_check_connection())
				ereport(FATAL, (errcode(ERRCODE_CONNECTION_FAILURE),
								errmsg("connection to client lost")));
			(void) WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH, AUTONOMOUS_POLL_MS,
							 PG_WAIT_EXTENSION);
			ResetLatch(MyLatch);
			CHECK_FOR_INTERRUPTS();
		}
	}
	PG_CATCH();
	{
		TerminateBackgroundWorker(handle);
		PG_RE_THROW();
	}
	PG_END_TRY();
}

static void
end_worker(dsm_segment *seg, Datum handle)
{
	(void) seg;
	TerminateBackgroundWorker((BackgroundWorkerHandle *) DatumGetPointer(handle));
}

static const char *
module_path(void)
{
	Dl_info		info;

	if (!dladdr((void *) &ora_autonomous_main, &info) || info.dli_fname == NULL ||
		strlen(info.dli_fname) >= BGW_MAXLEN)
		ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
						errmsg("ORA-00600: internal error code, arguments: [PLSQL$AUTONOMOUS], [module path]")));
	return info.dli_fname;
}

PG_FUNCTION_INFO_V1(ora_autonomous_call);

/* "SYS"."PLSQL$AUTONOMOUS"(call text) RETURNS text[]: the OUT values of the
 * CALL statement `call`, run as an autonomous transaction. */
Datum
ora_autonomous_call(PG_FUNCTION_ARGS)
{
	char	   *call = text_to_cstring(PG_GETARG_TEXT_PP(0));
	Oid			role = GetUserId();
	Size		guc_len;
	StringInfoData state;
	Size		size;
	dsm_segment *seg;
	char	   *base;
	AutonomousShared *shared;
	shm_mq	   *mq;
	shm_mq_handle *mqh;
	BackgroundWorker worker;
	BackgroundWorkerHandle *handle;
	Size		len;
	void	   *data;
	Reader		r;
	char		kind;
	char	   *err[5] = {NULL, NULL, NULL, NULL, NULL};
	int32		nouts;
	Datum	   *outs;
	bool	   *nulls;
	int32		i;
	int32		nlines;
	int			dims[1];
	int			lbs[1] = {1};

	if (pg_strncasecmp(call, "CALL ", 5) != 0)
		ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
						errmsg("ORA-06550: an autonomous transaction runs one CALL")));
	if (waiting_count + 1 >= AUTONOMOUS_MAX_DEPTH)
		ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
						errmsg("ORA-00018: maximum number of sessions exceeded"),
						errdetail("Autonomous transactions nest at most %d deep.", AUTONOMOUS_MAX_DEPTH - 1)));
	if (superuser_arg(role))
		ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
						errmsg("ORA-01031: insufficient privileges"),
						errdetail("An autonomous transaction does not run as a superuser role.")));

	guc_len = EstimateGUCStateSpace();
	initStringInfo(&state);
	write_state(&state);
	size = MAXALIGN(sizeof(AutonomousShared)) + MAXALIGN(strlen(call) + 1) + MAXALIGN(guc_len) +
		MAXALIGN(state.len) + AUTONOMOUS_QUEUE_SIZE;
	seg = dsm_create(size, 0);
	base = dsm_segment_address(seg);
	shared = (AutonomousShared *) base;
	shared->database = MyDatabaseId;
	shared->role = role;
	shared->lock_key = ((int64) 0x565A4154 << 32) | (uint32) MyProcPid;
	shared->nwaiting = 1 + waiting_count;
	shared->waiting[0] = MyProcPid;
	memcpy(shared->waiting + 1, waiting_pids, sizeof(int32) * waiting_count);
	pg_atomic_init_u32(&shared->deadlock, 0);
	shared->call_offset = MAXALIGN(sizeof(AutonomousShared));
	shared->guc_offset = shared->call_offset + MAXALIGN(strlen(call) + 1);
	shared->state_offset = shared->guc_offset + MAXALIGN(guc_len);
	shared->state_len = state.len;
	shared->queue_offset = shared->state_offset + MAXALIGN(state.len);
	strcpy(base + shared->call_offset, call);
	SerializeGUCState(guc_len, base + shared->guc_offset);
	memcpy(base + shared->state_offset, state.data, state.len);
	mq = shm_mq_create(base + shared->queue_offset, AUTONOMOUS_QUEUE_SIZE);
	shm_mq_set_receiver(mq, MyProc);
	mqh = shm_mq_attach(mq, seg, NULL);

	memset(&worker, 0, sizeof worker);
	worker.bgw_flags = BGWORKER_SHMEM_ACCESS | BGWORKER_BACKEND_DATABASE_CONNECTION;
	worker.bgw_start_time = BgWorkerStart_ConsistentState;
	worker.bgw_restart_time = BGW_NEVER_RESTART;
	strlcpy(worker.bgw_library_name, module_path(), BGW_MAXLEN);
	strlcpy(worker.bgw_function_name, "ora_autonomous_main", BGW_MAXLEN);
	strlcpy(worker.bgw_name, "vantrel autonomous transaction", BGW_MAXLEN);
	strlcpy(worker.bgw_type, "vantrel autonomous transaction", BGW_MAXLEN);
	worker.bgw_main_arg = UInt32GetDatum(dsm_segment_handle(seg));
	worker.bgw_notify_pid = MyProcPid;
	if (!RegisterDynamicBackgroundWorker(&worker, &handle))
		ereport(ERROR, (errcode(ERRCODE_CONFIGURATION_LIMIT_EXCEEDED),
						errmsg("ORA-00018: maximum number of sessions exceeded"),
						errhint("An autonomous transaction needs a free background worker (max_worker_processes).")));
	shm_mq_set_handle(mqh, handle);
	/* However the caller ends (error, cancel, lost client), the worker goes
	 * with the segment. */
	on_dsm_detach(seg, end_worker, PointerGetDatum(handle));

	wait_for_answer(mqh, handle, shared, &len, &data);

	r.p = data;
	r.end = r.p + len;
	if (r.end - r.p < 1)
		ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("autonomous transaction: empty answer")));
	kind = *r.p++;
	if (kind == 'E')
		for (i = 0; i < 5; i++)
			err[i] = get_str(&r);
	nouts = get_int(&r);
	outs = palloc0(sizeof(Datum) * (nouts + 1));
	nulls = palloc0(sizeof(bool) * (nouts + 1));
	for (i = 0; i < nouts; i++)
	{
		char	   *v = get_str(&r);

		nulls[i] = v == NULL;
		if (v)
			outs[i] = PointerGetDatum(cstring_to_text(v));
	}
	/* The unit's output and package state stay, also when it failed. */
	nlines = get_int(&r);
	if (nlines > 0 && SPI_connect() == SPI_OK_CONNECT)
	{
		for (i = 0; i < nlines; i++)
		{
			Oid			types[1] = {TEXTOID};
			Datum		values[1] = {PointerGetDatum(cstring_to_text(get_str(&r)))};

			(void) SPI_execute_with_args("SELECT dbms_output.put_line($1)", 1, types, values, NULL, false, 0);
		}
		SPI_finish();
	}
	/* The worker started with all of it: what it discarded is gone here too. */
	vz_state_clear();
	read_state(&r);
	dsm_detach(seg);

	if (kind == 'E')
		ereport(ERROR,
				(errcode(MAKE_SQLSTATE(err[0][0], err[0][1], err[0][2], err[0][3], err[0][4])),
				 errmsg_internal("%s", err[1] ? err[1] : "autonomous transaction failed"),
				 err[2] ? errdetail_internal("%s", err[2]) : 0,
				 err[3] ? errhint("%s", err[3]) : 0,
				 err[4] ? errcontext("%s", err[4]) : 0));
	dims[0] = nouts;
	PG_RETURN_ARRAYTYPE_P(construct_md_array(outs, nulls, 1, dims, lbs, TEXTOID, -1, false, TYPALIGN_INT));
}
