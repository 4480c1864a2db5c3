/*
 * Oracle types datetime arithmetic by its operands: a TIMESTAMP plus or
 * minus an INTERVAL is a TIMESTAMP (with fractions of a second), where a
 * DATE plus or minus one stays a DATE. The server gives both a timestamp
 * without a type modifier, which is what a DATE that went through a
 * polymorphic function (NVL, LAG) looks like too, so the client and the
 * text of such a value would take it for a DATE and drop its fractions.
 *
 * Once a statement is analysed, a TIMESTAMP literal (which the server
 * types without a modifier) and such a sum or difference with a TIMESTAMP
 * operand are marked TIMESTAMP(9), the precision Oracle gives both; a DATE
 * operand (the DATE domain relabelled, a value without a modifier) leaves
 * the sum a DATE. Only the modifier changes, never the type, so every
 * operator and function the server chose still applies.
 */
#include "postgres.h"

#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"

#include "datetime_results.h"

#define ORACLE_DATETIME_RESULT_DIGITS 9

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

typedef struct Context
{
	const char *source;
} Context;

/* Whether the literal at `location` was written as TIMESTAMP '...'. */
static bool
timestamp_literal(Const *c, Context *cx)
{
	int			end;

	if (c->consttype != TIMESTAMPOID || c->consttypmod >= 0 || c->location < 9 || cx->source == NULL ||
		c->location >= (int) strlen(cx->source) || cx->source[c->location] != '\'')
		return false;
	/* the server places the literal at its string, after the type's name */
	end = c->location;
	while (end > 0 && (cx->source[end - 1] == ' ' || cx->source[end - 1] == '\t' || cx->source[end - 1] == '\n' ||
					   cx->source[end - 1] == '\r'))
		end--;
	if (end < 9 || pg_strncasecmp(cx->source + end - 9, "timestamp", 9) != 0)
		return false;
	return end == 9 || !(isalnum((unsigned char) cx->source[end - 10]) || cx->source[end - 10] == '_' ||
						 cx->source[end - 10] == '$' || cx->source[end - 10] == '"');
}

static Node *
as_timestamp(Node *node)
{
	return (Node *) makeRelabelType((Expr *) node, TIMESTAMPOID, ORACLE_DATETIME_RESULT_DIGITS, InvalidOid,
									COERCE_IMPLICIT_CAST);
}

/* A TIMESTAMP ± INTERVAL (either order for +) whose timestamp keeps fractions. */
static bool
timestamp_with_interval(OpExpr *op)
{
	Node	   *a,
			   *b;

	if (op->opresulttype != TIMESTAMPOID || list_length(op->args) != 2)
		return false;
	a = linitial(op->args);
	b = lsecond(op->args);
	if (exprType(a) == INTERVALOID)
	{
		Node	   *t = a;

		a = b;
		b = t;
	}
	return exprType(b) == INTERVALOID && exprType(a) == TIMESTAMPOID && exprTypmod(a) > 0;
}

static Node *
mutate(Node *node, Context *cx)
{
	if (node == NULL)
		return NULL;
	if (IsA(node, Query))
		return (Node *) query_tree_mutator((Query *) node, mutate, cx, QTW_DONT_COPY_QUERY);
	if (IsA(node, Const))
		return timestamp_literal((Const *) node, cx) ? as_timestamp(node) : node;
	node = expression_tree_mutator(node, mutate, cx);
	if (IsA(node, OpExpr) && timestamp_with_interval((OpExpr *) node))
		return as_timestamp(node);
	return node;
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Context		cx;
	const char *text = pstate && pstate->p_sourcetext ? pstate->p_sourcetext : "";

	while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
		text++;
	cx.source = pstate ? pstate->p_sourcetext : NULL;

	/*
	 * Not in CREATE (a view's or a new table's columns keep the server's
	 * precision, which goes no further than 6), nor in utility statements.
	 */
	if (pg_strncasecmp(text, "create", 6) != 0 && query->utilityStmt == NULL)
		query_tree_mutator(query, mutate, &cx, QTW_DONT_COPY_QUERY);
	else if (query->utilityStmt && IsA(query->utilityStmt, DeclareCursorStmt) &&
			 ((DeclareCursorStmt *) query->utilityStmt)->query &&
			 IsA(((DeclareCursorStmt *) query->utilityStmt)->query, Query))
		query_tree_mutator((Query *) ((DeclareCursorStmt *) query->utilityStmt)->query, mutate, &cx,
						   QTW_DONT_COPY_QUERY);
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
datetime_results_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
