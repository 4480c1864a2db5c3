/*
 * The statement a session runs, or ran last, as the monitors see it
 * (pg_stat_activity.query_id, read by V$SESSION): the client layer wraps
 * the user's statements in bookkeeping of its own (savepoints around each
 * statement, cursors it fetches from and closes, transaction starts and
 * ends, and its questions to the server's own catalog about the types of
 * columns). Those report the query id of the user's statement they serve,
 * so that V$SESSION names the statement the user ran, as Oracle's does.
 * The module is loaded into every session (session_preload_libraries).
 *
 * The client layer sends the Oracle text a statement was translated from
 * in a comment on a line of its own after it: "vz:" and the text with every
 * "%", "*" and "/" written as "%25", "%2A" and "%2F", so nothing in it can
 * end the comment or open another.
 * Such a statement is filed under a query id made from that text, as
 * Oracle names a cursor by its text: two Oracle texts that translate alike
 * stay two cursors, and one text keeps its id whatever cursor or temporary
 * procedure name the translation carries.
 */
#include "postgres.h"

#include "catalog/pg_namespace_d.h"
#include "common/hashfn.h"
#include "executor/executor.h"
#include "fmgr.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "tcop/utility.h"
#include "utils/backend_status.h"
#include "utils/lsyscache.h"
#include "utils/portal.h"

#include "boolean_in_sql.h"
#include "nested_table_equality.h"
#include "number_range.h"
#include "char_in_list.h"
#include "character_results.h"
#include "ctas_rowids.h"
#include "date_literals.h"
#include "datetime_results.h"
#include "timestamp_text.h"
#include "post_transaction.h"
#include "raw_literals.h"
#include "reading_transaction.h"
#include "transaction_block.h"

void		_PG_init(void);
void		definer_rights_init(void);
void		any_privileges_init(void);
void		sequence_rights_init(void);
void		object_grants_init(void);
void		sequence_synonyms_init(void);
void		kept_constraint_drops_init(void);
void		join_view_dml_init(void);
void		external_reads_init(void);
void		ddl_nowait_init(void);
void		visible_tables_init(void);
void		statement_time_init(void);

static ExecutorStart_hook_type prev_executor_start = NULL;
static ExecutorRun_hook_type prev_executor_run = NULL;
static ExecutorFinish_hook_type prev_executor_finish = NULL;
static ProcessUtility_hook_type prev_process_utility = NULL;
static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

/* Depth of statements inside statements: only the outermost is the user's. */
static int	nesting = 0;
static uint64 user_statement = 0;

static bool
is_bookkeeping(Node *stmt)
{
	return IsA(stmt, TransactionStmt) || IsA(stmt, FetchStmt) || IsA(stmt, ClosePortalStmt);
}

/* A user's statement reads something outside the server's own catalog. */
static bool
reads_user_relation(PlannedStmt *plan)
{
	ListCell   *lc;

	foreach(lc, plan->rtable)
	{
		RangeTblEntry *rte = lfirst_node(RangeTblEntry, lc);

		if (rte->rtekind == RTE_RELATION && get_rel_namespace(rte->relid) != PG_CATALOG_NAMESPACE)
			return true;
	}
	return false;
}

static const char *oracle_text(const char *source, int location, int len, int *text_len);

/*
 * Called for the outermost statement as it starts and as it runs. Functions
 * the planner evaluates run their statements before the outermost one
 * starts, at the same depth: the outermost one, coming last, sets the id.
 * A statement the client sent with its Oracle text is the user's though it
 * reads no table: a block that only calls a function runs as a SELECT of
 * that call.
 */
static void
note_plan(QueryDesc *query)
{
	PlannedStmt *plan = query->plannedstmt;
	int			len;

	if (reads_user_relation(plan) ||
		(query->sourceText && oracle_text(query->sourceText, plan->stmt_location, plan->stmt_len, &len) != NULL))
	{
		if (plan->queryId != UINT64CONST(0))
		{
			user_statement = plan->queryId;
			pgstat_report_query_id(user_statement, true);
		}
	}
	else if (user_statement != UINT64CONST(0))
		pgstat_report_query_id(user_statement, true);
}

static void
executor_start(QueryDesc *query, int eflags)
{
	if (nesting == 0)
	{
		/* A statement prepared before is not parsed again. */
		post_transaction_check();
		note_plan(query);
	}
	if (prev_executor_start)
		prev_executor_start(query, eflags);
	else
		standard_ExecutorStart(query, eflags);
}

static void
executor_run(QueryDesc *query, ScanDirection direction, uint64 count, bool execute_once)
{
	/* The extended protocol reports a statement's id anew when it runs. */
	if (nesting == 0)
		note_plan(query);
	nesting++;
	PG_TRY();
	{
		if (prev_executor_run)
			prev_executor_run(query, direction, count, execute_once);
		else
			standard_ExecutorRun(query, direction, count, execute_once);
	}
	PG_FINALLY();
	{
		nesting--;
	}
	PG_END_TRY();
}

static void
executor_finish(QueryDesc *query)
{
	nesting++;
	PG_TRY();
	{
		if (prev_executor_finish)
			prev_executor_finish(query);
		else
			standard_ExecutorFinish(query);
	}
	PG_FINALLY();
	{
		nesting--;
	}
	PG_END_TRY();
}

static void
process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	volatile bool bookkeeping = nesting == 0 && is_bookkeeping(pstmt->utilityStmt);

	if (nesting == 0 && !bookkeeping && pstmt->queryId != UINT64CONST(0))
		user_statement = pstmt->queryId;
	if (bookkeeping && user_statement != UINT64CONST(0))
		pgstat_report_query_id(user_statement, true);
	nesting++;
	PG_TRY();
	{
		if (prev_process_utility)
			prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
		else
			standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	}
	PG_FINALLY();
	{
		nesting--;
	}
	PG_END_TRY();
	if (bookkeeping && user_statement != UINT64CONST(0))
		pgstat_report_query_id(user_statement, true);
}

/*
 * The Oracle text of the statement at `location` (length `len`, 0 for the
 * rest of the string): the escaped text of the comment that ends it, or NULL.
 * The escaped text holds no "*", so the last comment opener is the client's.
 */
static const char *
oracle_text(const char *source, int location, int len, int *text_len)
{
	const char *start = source + (location > 0 ? location : 0);
	const char *end = len > 0 ? start + len : start + strlen(start);
	const char *open;

	while (end > start && (end[-1] == ' ' || end[-1] == '\n' || end[-1] == '\t' || end[-1] == '\r' ||
						   end[-1] == ';'))
		end--;
	if (end - start < 8 || end[-1] != '/' || end[-2] != '*')
		return NULL;
	for (open = end - 3; open > start; open--)
		if (*open == '*')
			break;
	if (open - start < 2 || open[-1] != '/' || open[-2] != '\n' || end - open < 6 || strncmp(open, "*vz:", 4) != 0)
		return NULL;
	*text_len = (int) (end - 2 - (open + 4));
	return open + 4;
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	int			len;
	const char *text;

	post_transaction_check();
	if (query->queryId != UINT64CONST(0) && pstate->p_sourcetext &&
		(text = oracle_text(pstate->p_sourcetext, query->stmt_location, query->stmt_len, &len)) != NULL)
	{
		uint64		id = hash_bytes_extended((const unsigned char *) text, len, UINT64CONST(0x565a));

		query->queryId = id != UINT64CONST(0) ? id : UINT64CONST(1);
	}
	else if (query->queryId != UINT64CONST(0) && query->utilityStmt &&
			 (IsA(query->utilityStmt, FetchStmt) || IsA(query->utilityStmt, ClosePortalStmt)))
	{
		/*
		 * Fetching from and closing the cursor of a statement are filed under
		 * that statement's text too (apart from its executions), not under
		 * the cursor's name, which is new for every execution.
		 */
		bool		fetch = IsA(query->utilityStmt, FetchStmt);
		const char *name = fetch ? ((FetchStmt *) query->utilityStmt)->portalname
			: ((ClosePortalStmt *) query->utilityStmt)->portalname;
		Portal		portal = name ? GetPortalByName(name) : NULL;

		if (PortalIsValid(portal) && portal->sourceText &&
			(text = oracle_text(portal->sourceText, 0, 0, &len)) != NULL)
			query->queryId = hash_combine64(hash_bytes_extended((const unsigned char *) text, len, UINT64CONST(0x565a)),
											fetch ? UINT64CONST(1) : UINT64CONST(2));
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
_PG_init(void)
{
	/* First: its hook then wraps the server's own execution of a DDL. */
	ddl_nowait_init();
	transaction_block_init();
	prev_executor_start = ExecutorStart_hook;
	ExecutorStart_hook = executor_start;
	prev_executor_run = ExecutorRun_hook;
	ExecutorRun_hook = executor_run;
	prev_executor_finish = ExecutorFinish_hook;
	ExecutorFinish_hook = executor_finish;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
	post_transaction_init();
	date_literals_init();
	raw_literals_init();
	number_range_init();
	char_in_list_init();
	boolean_in_sql_init();
	nested_table_equality_init();
	timestamp_text_init();
	datetime_results_init();
	character_results_init();
	/* After the character results: its hook sees the query's own types. */
	ctas_rowids_init();
	definer_rights_init();
	/* Before the ANY privileges: its hook then runs inside theirs. */
	sequence_rights_init();
	any_privileges_init();
	/* After them: its hook names a synonym's object before theirs run. */
	object_grants_init();
	sequence_synonyms_init();
	kept_constraint_drops_init();
	reading_transaction_init();
	visible_tables_init();
	join_view_dml_init();
	external_reads_init();
	statement_time_init();
}
