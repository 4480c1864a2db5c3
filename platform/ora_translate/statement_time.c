/* SYSDATE, SYSTIMESTAMP, CURRENT_DATE, CURRENT_TIMESTAMP and LOCALTIMESTAMP
 * in SQL are the moment their statement began: Oracle evaluates them once
 * per statement. The server's current_timestamp is the moment the
 * transaction began, and its statement_timestamp() the moment the client's
 * statement came, which a statement run by a PL/SQL unit does not move.
 *
 * So every executor notes the moment it starts, and while it runs (or
 * finishes, which runs AFTER triggers) "SYS".ora_statement_time() gives
 * that moment. A statement that a function or trigger runs inside another
 * one has an executor of its own, and the outer statement's moment comes
 * back when it is done; a cursor keeps the moment it was opened at for
 * every fetch. PL/SQL's own expressions (an assignment, a condition) read
 * the clock instead: there each evaluation is a call of its own. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "executor/executor.h"
#include "fmgr.h"
#include "utils/memutils.h"
#include "utils/timestamp.h"
#pragma GCC diagnostic pop

void		statement_time_init(void);

typedef struct StartedStatement
{
	EState	   *estate;
	TimestampTz at;
	struct StartedStatement *next;
	MemoryContextCallback forget;
} StartedStatement;

static ExecutorStart_hook_type prev_executor_start = NULL;
static ExecutorRun_hook_type prev_executor_run = NULL;
static ExecutorFinish_hook_type prev_executor_finish = NULL;

/* Executors started and not yet freed, the latest first. */
static StartedStatement *started = NULL;

/* The moment of the statement running now, if one is. */
static bool running = false;
static TimestampTz running_at = 0;

/* An executor's memory goes (its end, or an error's clean-up): so does its note. */
static void
forget_statement(void *arg)
{
	StartedStatement **p;

	for (p = &started; *p != NULL; p = &(*p)->next)
		if (*p == (StartedStatement *) arg)
		{
			*p = (*p)->next;
			break;
		}
}

static void
executor_start(QueryDesc *query, int eflags)
{
	TimestampTz at = GetCurrentTimestamp();
	StartedStatement *s;

	if (prev_executor_start)
		prev_executor_start(query, eflags);
	else
		standard_ExecutorStart(query, eflags);
	if (query->estate == NULL)
		return;
	s = MemoryContextAllocZero(query->estate->es_query_cxt, sizeof(StartedStatement));
	s->estate = query->estate;
	s->at = at;
	s->next = started;
	s->forget.func = forget_statement;
	s->forget.arg = s;
	started = s;
	MemoryContextRegisterResetCallback(query->estate->es_query_cxt, &s->forget);
}

static const StartedStatement *
started_statement(const QueryDesc *query)
{
	const StartedStatement *s;

	for (s = started; s != NULL; s = s->next)
		if (s->estate == query->estate)
			return s;
	return NULL;
}

static void
executor_run(QueryDesc *query, ScanDirection direction, uint64 count, bool execute_once)
{
	const StartedStatement *s = started_statement(query);
	volatile bool was_running = running;
	volatile TimestampTz was_at = running_at;

	if (s != NULL)
	{
		running = true;
		running_at = s->at;
	}
	PG_TRY();
	{
		if (prev_executor_run)
			prev_executor_run(query, direction, count, execute_once);
		else
			standard_ExecutorRun(query, direction, count, execute_once);
	}
	PG_FINALLY();
	{
		running = was_running;
		running_at = was_at;
	}
	PG_END_TRY();
}

static void
executor_finish(QueryDesc *query)
{
	const StartedStatement *s = started_statement(query);
	volatile bool was_running = running;
	volatile TimestampTz was_at = running_at;

	if (s != NULL)
	{
		running = true;
		running_at = s->at;
	}
	PG_TRY();
	{
		if (prev_executor_finish)
			prev_executor_finish(query);
		else
			standard_ExecutorFinish(query);
	}
	PG_FINALLY();
	{
		running = was_running;
		running_at = was_at;
	}
	PG_END_TRY();
}

PG_FUNCTION_INFO_V1(ora_statement_time);

/* Outside any executor (a CALL's arguments) the clock is the statement's moment. */
Datum
ora_statement_time(PG_FUNCTION_ARGS)
{
	PG_RETURN_TIMESTAMPTZ(running ? running_at : GetCurrentTimestamp());
}

void
statement_time_init(void)
{
	prev_executor_start = ExecutorStart_hook;
	ExecutorStart_hook = executor_start;
	prev_executor_run = ExecutorRun_hook;
	ExecutorRun_hook = executor_run;
	prev_executor_finish = ExecutorFinish_hook;
	ExecutorFinish_hook = executor_finish;
}
