/*
 * "SYS".ora_plan_as(role, statement, search_path): the server's plan of a
 * statement, as EXPLAIN (FORMAT JSON, VERBOSE) gives it, made as the role
 * that ran the statement: with that role's rights and search path and in a
 * security-restricted context, so that nothing the planner evaluates (a
 * function folded into a constant) runs with the rights of whoever reads
 * the plan, nor leaves anything behind in the reader's session. Parameters
 * ($1, ...) get the types their use implies and no value: the plan is the
 * one the server would use for any value.
 */
#include "postgres.h"

#include "commands/explain.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "nodes/parsenodes.h"
#include "tcop/tcopprot.h"
#include "utils/builtins.h"
#include "utils/guc.h"
#include "utils/snapmgr.h"

PG_FUNCTION_INFO_V1(ora_plan_as);

Datum
ora_plan_as(PG_FUNCTION_ARGS)
{
	Oid			role = PG_GETARG_OID(0);
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(1));
	char	   *path = text_to_cstring(PG_GETARG_TEXT_PP(2));
	Oid			saved_user;
	int			saved_context;
	int			nest;
	List	   *raw;
	List	   *queries;
	ListCell   *lc;
	Oid		   *types = NULL;
	int			ntypes = 0;
	ExplainState *es;

	GetUserIdAndSecContext(&saved_user, &saved_context);
	SetUserIdAndSecContext(role, saved_context | SECURITY_LOCAL_USERID_CHANGE | SECURITY_RESTRICTED_OPERATION);
	nest = NewGUCNestLevel();
	(void) set_config_option("search_path", path, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SAVE, true, 0, false);

	/* On an error the (sub)transaction's abort restores user and settings. */
	raw = pg_parse_query(sql);
	if (list_length(raw) != 1)
		ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("a plan is made of one statement")));
	queries = pg_analyze_and_rewrite_varparams(linitial_node(RawStmt, raw), sql, &types, &ntypes, NULL);

	es = NewExplainState();
	es->format = EXPLAIN_FORMAT_JSON;
	es->verbose = true;
	es->costs = true;
	ExplainBeginOutput(es);
	foreach(lc, queries)
	{
		Query	   *query = lfirst_node(Query, lc);
		PlannedStmt *plan;

		if (query->commandType == CMD_UTILITY)
			ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("a utility statement has no plan")));
		plan = pg_plan_query(query, sql, CURSOR_OPT_PARALLEL_OK, NULL);
		ExplainOnePlan(plan, NULL, es, sql, NULL, NULL, NULL, NULL);
		if (lnext(queries, lc) != NULL)
			ExplainSeparatePlans(es);
	}
	ExplainEndOutput(es);

	AtEOXact_GUC(false, nest);
	SetUserIdAndSecContext(saved_user, saved_context);
	PG_RETURN_TEXT_P(cstring_to_text_with_len(es->str->data, es->str->len));
}
