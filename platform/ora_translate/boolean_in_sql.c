/*
 * A stored function returning BOOLEAN is PL/SQL's alone: SQL has no BOOLEAN,
 * so a statement of the user's that calls one is refused, as Oracle refuses
 * it, rather than answering with the server's true/false. Where SQL wants a
 * condition (WHERE f(x), CASE WHEN f(x)) Oracle's parser already fails:
 * ORA-00920. Elsewhere (SELECT f(x), SET c = f(x)) its compile of the
 * call does: ORA-06552 / ORA-06553 PLS-382.
 *
 * Only a statement sent by a client is looked at, and only its own
 * expressions: PL/pgSQL's and SQL functions' statements are parsed with
 * column hooks of theirs, and the statements the translator makes for a
 * block's calls hold them in subqueries of their FROM.
 */
#include "postgres.h"

#include "catalog/pg_type.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "utils/lsyscache.h"

#include "boolean_in_sql.h"

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

typedef struct Found
{
	bool		as_condition;
	bool		as_value;
} Found;

/* A function of a user's schema (upper-case names, SYS aside) giving BOOLEAN. */
static bool
user_boolean_function(Node *node)
{
	FuncExpr   *f;
	char	   *schema;
	const char *c;

	if (node == NULL || !IsA(node, FuncExpr))
		return false;
	f = (FuncExpr *) node;
	if (f->funcresulttype != BOOLOID)
		return false;
	schema = get_namespace_name(get_func_namespace(f->funcid));
	if (schema == NULL || strcmp(schema, "SYS") == 0 || strncmp(schema, "pg_", 3) == 0)
		return false;
	for (c = schema; *c; ++c)
		if (*c >= 'a' && *c <= 'z')
			return false;
	return true;
}

static bool walk_value(Node *node, Found *found);

/* An expression standing where SQL wants a condition. */
static void
walk_condition(Node *node, Found *found)
{
	if (node == NULL)
		return;
	if (user_boolean_function(node))
		found->as_condition = true;
	else if (IsA(node, BoolExpr))
	{
		ListCell   *a;

		foreach(a, ((BoolExpr *) node)->args)
			walk_condition((Node *) lfirst(a), found);
	}
	else if (IsA(node, List))
	{
		ListCell   *a;

		foreach(a, (List *) node)
			walk_condition((Node *) lfirst(a), found);
	}
	else
		walk_value(node, found);
}

static bool
walk_value(Node *node, Found *found)
{
	if (node == NULL || IsA(node, Query))
		return false;			/* a subquery is left alone */
	if (IsA(node, SubLink))
		return walk_value(((SubLink *) node)->testexpr, found);
	if (IsA(node, CaseExpr))
	{
		CaseExpr   *c = (CaseExpr *) node;
		ListCell   *w;

		walk_value((Node *) c->arg, found);
		foreach(w, c->args)
		{
			CaseWhen   *when = (CaseWhen *) lfirst(w);

			if (c->arg == NULL)
				walk_condition((Node *) when->expr, found);
			else
				walk_value((Node *) when->expr, found);
			walk_value((Node *) when->result, found);
		}
		walk_value((Node *) c->defresult, found);
		return false;
	}
	if (user_boolean_function(node))
		found->as_value = true;
	return expression_tree_walker(node, walk_value, (void *) found);
}

static void
check_query(Query *q)
{
	Found		found = {false, false};
	ListCell   *e;

	foreach(e, q->targetList)
		walk_value((Node *) ((TargetEntry *) lfirst(e))->expr, &found);
	foreach(e, q->returningList)
		walk_value((Node *) ((TargetEntry *) lfirst(e))->expr, &found);
	if (q->jointree)
	{
		walk_condition(q->jointree->quals, &found);
		foreach(e, q->jointree->fromlist)
			if (IsA(lfirst(e), JoinExpr))
				walk_condition(((JoinExpr *) lfirst(e))->quals, &found);
	}
	walk_condition(q->havingQual, &found);
	if (found.as_condition)
		ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("ORA-00920: invalid relational operator")));
	if (found.as_value)
		ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION),
						errmsg("ORA-06552: PL/SQL: Statement ignored\nORA-06553: PLS-382: expression is of wrong type")));
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Node	   *u = query->utilityStmt;
	Node	   *target = query->commandType != CMD_UTILITY ? (Node *) query
		: IsA(u, ExplainStmt) ? ((ExplainStmt *) u)->query
		: IsA(u, DeclareCursorStmt) ? ((DeclareCursorStmt *) u)->query
		: NULL;

	if (pstate->p_pre_columnref_hook == NULL && pstate->p_post_columnref_hook == NULL && target &&
		IsA(target, Query))
		check_query((Query *) target);
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
boolean_in_sql_init(void)
{
	static bool hooked = false;

	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
