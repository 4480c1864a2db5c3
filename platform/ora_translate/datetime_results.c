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
 *
 * The difference of two TIMESTAMPs is an INTERVAL DAY(9) TO SECOND(9) in
 * Oracle, written with nine digits of days and of fractions; the server's
 * intervals go no further than six digits of fractions, so a modifier of
 * nine marks such a difference for the client, and its text in PL/SQL and
 * SQL (TO_CHAR, ||, DBMS_OUTPUT) is written with those digits.
 */
#include "postgres.h"

#include "catalog/pg_collation.h"
#include "catalog/pg_type.h"
#include "parser/parse_func.h"
#include "utils/datetime.h"
#include "utils/timestamp.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"

#include "date_differences.h"
#include "interval_operands.h"
#include "datetime_results.h"

#define ORACLE_DATETIME_RESULT_DIGITS 9
/* INTERVAL DAY(9) TO SECOND(9): the server's modifier of those fields, with nine digits */
#define ORACLE_DIFFERENCE_TYPMOD \
	INTERVAL_TYPMOD(ORACLE_DATETIME_RESULT_DIGITS, \
					INTERVAL_MASK(DAY) | INTERVAL_MASK(HOUR) | INTERVAL_MASK(MINUTE) | INTERVAL_MASK(SECOND))

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

typedef struct Context
{
	const char *source;
	bool		looked_up;		/* the functions below, once per statement */
	Oid			text_of;		/* "SYS".ora_interval_text(interval, integer) */
	Oid			plsql_text;		/* "SYS"."PLSQL$TEXT"(interval) */
	Oid			to_char;		/* "SYS".to_char(interval) */
	Oid			concat_left;	/* "SYS".ora_concat(interval, text) */
	Oid			concat_right;	/* "SYS".ora_concat(text, interval) */
	Oid			concat;			/* "SYS".ora_concat(text, text) */
} Context;

static Oid
sys_function(const char *name, int nargs, Oid a, Oid b)
{
	Oid			types[2] = {a, b};

	return LookupFuncName(list_make2(makeString("SYS"), makeString(pstrdup(name))), nargs, types, true);
}

static void
look_up(Context *cx)
{
	if (cx->looked_up)
		return;
	cx->looked_up = true;
	cx->text_of = sys_function("ora_interval_text", 2, INTERVALOID, INT4OID);
	cx->plsql_text = sys_function("PLSQL$TEXT", 1, INTERVALOID, InvalidOid);
	cx->to_char = sys_function("to_char", 1, INTERVALOID, InvalidOid);
	cx->concat_left = sys_function("ora_concat", 2, INTERVALOID, TEXTOID);
	cx->concat_right = sys_function("ora_concat", 2, TEXTOID, INTERVALOID);
	cx->concat = sys_function("ora_concat", 2, TEXTOID, TEXTOID);
}

static bool
datetime_type(Oid type)
{
	return type == TIMESTAMPOID || type == TIMESTAMPTZOID;
}

/* A difference of two TIMESTAMPs (with or without time zone). */
static bool
timestamp_difference(OpExpr *op)
{
	return op->opresulttype == INTERVALOID && list_length(op->args) == 2 &&
		datetime_type(exprType(linitial(op->args))) && datetime_type(exprType(lsecond(op->args)));
}

static bool
marked_difference(Node *node)
{
	return node && exprType(node) == INTERVALOID && exprTypmod(node) == ORACLE_DIFFERENCE_TYPMOD;
}

/* The text of a marked difference, with its nine digits. */
static Node *
difference_text(Node *node, Context *cx)
{
	return (Node *) makeFuncExpr(cx->text_of, TEXTOID,
								 list_make2(node, makeConst(INT4OID, -1, InvalidOid, sizeof(int32),
															Int32GetDatum(ORACLE_DATETIME_RESULT_DIGITS), false, true)),
								 InvalidOid, DEFAULT_COLLATION_OID, COERCE_EXPLICIT_CALL);
}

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
	if (IsA(node, OpExpr) && timestamp_difference((OpExpr *) node))
		return (Node *) makeRelabelType((Expr *) node, INTERVALOID, ORACLE_DIFFERENCE_TYPMOD, InvalidOid,
										COERCE_IMPLICIT_CAST);
	if (IsA(node, FuncExpr) && list_length(((FuncExpr *) node)->args) == 1 &&
		marked_difference(linitial(((FuncExpr *) node)->args)))
	{
		FuncExpr   *f = (FuncExpr *) node;

		look_up(cx);
		if (OidIsValid(cx->text_of) && (f->funcid == cx->plsql_text || f->funcid == cx->to_char))
			return difference_text(linitial(f->args), cx);
	}
	if (IsA(node, OpExpr) && list_length(((OpExpr *) node)->args) == 2 &&
		(marked_difference(linitial(((OpExpr *) node)->args)) || marked_difference(lsecond(((OpExpr *) node)->args))))
	{
		OpExpr	   *op = (OpExpr *) node;
		ListCell   *l;

		look_up(cx);
		if (OidIsValid(cx->text_of) && OidIsValid(cx->concat) &&
			(op->opfuncid == cx->concat_left || op->opfuncid == cx->concat_right))
		{
			foreach(l, op->args)
				if (marked_difference(lfirst(l)))
					lfirst(l) = difference_text(lfirst(l), cx);
			op->opfuncid = cx->concat;
		}
	}
	return node;
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Context		cx;
	const char *text = pstate && pstate->p_sourcetext ? pstate->p_sourcetext : "";

	while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
		text++;
	memset(&cx, 0, sizeof(cx));
	cx.source = pstate ? pstate->p_sourcetext : NULL;
	if (query->utilityStmt == NULL || IsA(query->utilityStmt, DeclareCursorStmt))
	{
		date_differences_analyse_again(pstate, query);
		interval_operands_check(query);
	}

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
