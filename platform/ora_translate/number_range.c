/*
 * A NUMBER's range: a result whose magnitude is 1E126 or more is ORA-01426,
 * and one below 1E-130, the smallest NUMBER, becomes 0. Every NUMBER sum,
 * difference and product passes through here, so it must cost about what
 * the arithmetic does: written in SQL, the planner inlined the check with
 * the argument repeated in each of its tests, and a PL/SQL loop's
 * arithmetic ran several times over.
 *
 * A value also arrives as a NUMBER from outside arithmetic, which the
 * server's numeric reads far beyond that range: a literal, a CAST of text
 * or of a binary number, a bind, and a value of another type stored into a
 * NUMBER column. Once a statement is analysed, a literal out of range is
 * refused there and then (a tiny one becomes 0), and the other roads get
 * the check around them: casts to NUMBER, the client's NUMBER binds, and
 * what an INSERT, UPDATE or MERGE stores into a NUMBER column from text, a
 * binary number or a parameter (a PL/SQL variable). An expression that is
 * a NUMBER already (a column, arithmetic) needs none, so a row written from
 * NUMBERs costs nothing more. TO_NUMBER and the implicit reading of text
 * check in their own functions (sql/functions.sql), and so does the cast
 * that stores character data into a NUMBER (ora_text_number below).
 */
#include "postgres.h"

#include "catalog/pg_type.h"
#include "fmgr.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_func.h"
#include "parser/parse_node.h"
#include "utils/builtins.h"
#include "utils/fmgroids.h"
#include "utils/fmgrprotos.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
#include "utils/numeric.h"

#include "number_range.h"
#include "raw_literals.h"

PG_FUNCTION_INFO_V1(ora_number_range);
PG_FUNCTION_INFO_V1(ora_sum_final);
PG_FUNCTION_INFO_V1(ora_text_number);

static Numeric
constant(const char *text)
{
	MemoryContext old = MemoryContextSwitchTo(TopMemoryContext);
	Numeric		n = DatumGetNumeric(DirectFunctionCall3(numeric_in, CStringGetDatum(text),
														ObjectIdGetDatum(InvalidOid),
														Int32GetDatum(-1)));

	MemoryContextSwitchTo(old);
	return n;
}

static int
compare(Numeric a, Numeric b)
{
	return DatumGetInt32(DirectFunctionCall2(numeric_cmp, NumericGetDatum(a), NumericGetDatum(b)));
}

typedef enum Fit
{
	FITS,
	TOO_LARGE,
	TOO_SMALL					/* nonzero, below 1E-130: becomes 0 */
} Fit;

/* Compared with both signs' bounds: no absolute value to allocate. */
static Fit
fit(Numeric x)
{
	static Numeric largest = NULL;	/* 1E126: the first magnitude too large */
	static Numeric least = NULL;	/* -1E126 */
	static Numeric smallest = NULL; /* 1E-130 */
	static Numeric least_small = NULL;	/* -1E-130 */
	static Numeric zero = NULL;
	int			above_small;

	if (largest == NULL)
	{
		largest = constant("1e126");
		least = constant("-1e126");
		smallest = constant("1e-130");
		least_small = constant("-1e-130");
		zero = constant("0");
	}
	if (numeric_is_nan(x) || numeric_is_inf(x))
		return FITS;
	above_small = compare(x, smallest);
	if (above_small >= 0)
		return compare(x, largest) >= 0 ? TOO_LARGE : FITS;
	if (compare(x, least_small) > 0)
		return compare(x, zero) != 0 ? TOO_SMALL : FITS;
	return compare(x, least) <= 0 ? TOO_LARGE : FITS;
}

static void
overflow(ParseState *pstate, int location)
{
	ereport(ERROR,
			(errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE),
			 errmsg("ORA-01426: numeric overflow"),
			 pstate ? parser_errposition(pstate, location) : 0));
}

static Numeric
numeric_zero(void)
{
	return DatumGetNumeric(DirectFunctionCall3(numeric_in, CStringGetDatum("0"), ObjectIdGetDatum(InvalidOid),
											   Int32GetDatum(-1)));
}

Datum
ora_number_range(PG_FUNCTION_ARGS)
{
	Numeric		x = PG_GETARG_NUMERIC(0);

	switch (fit(x))
	{
		case TOO_LARGE:
			overflow(NULL, -1);
			break;
		case TOO_SMALL:
			PG_RETURN_NUMERIC(numeric_zero());
		case FITS:
			break;
	}
	PG_RETURN_NUMERIC(x);
}

/*
 * SUM's final step, for its plain and its window form: the server's own
 * running sum (so SUM stays as fast as the server's), its range checked
 * once, on the total.
 */
Datum
ora_sum_final(PG_FUNCTION_ARGS)
{
	Datum		sum = numeric_sum(fcinfo);

	if (fcinfo->isnull)
		return sum;
	return DirectFunctionCall1(ora_number_range, sum);
}

/*
 * Character data stored into a NUMBER (a VARCHAR2 or CHAR column or
 * variable assigned to one): read as the server reads a number, so that a
 * bad one keeps the server's own error, which SQL reports as an invalid
 * number and PL/SQL as a conversion error; an empty string is NULL.
 */
Datum
ora_text_number(PG_FUNCTION_ARGS)
{
	char	   *s = text_to_cstring(PG_GETARG_TEXT_PP(0));
	const char *p = s;

	while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
		p++;
	if (*p == '\0')
		PG_RETURN_NULL();
	return DirectFunctionCall1(ora_number_range,
							   DirectFunctionCall3(numeric_in, CStringGetDatum(s), ObjectIdGetDatum(InvalidOid),
												   Int32GetDatum(-1)));
}

/* ------------------------------------------------ values arriving as NUMBERs */

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

typedef struct Arrivals
{
	ParseState *pstate;
	bool		binds;			/* the statement's parameters are the client's binds */
	Oid			range;			/* "SYS".ora_number_range(numeric) */
} Arrivals;

static bool
numeric_literal(Node *node)
{
	return node && IsA(node, Const) && ((Const *) node)->consttype == NUMERICOID && !((Const *) node)->constisnull;
}

/* A literal too large is refused at once; true for one that becomes 0. */
static bool
literal_to_zero(Node *node, Arrivals *cx)
{
	Const	   *c = (Const *) node;

	if (!numeric_literal(node))
		return false;
	switch (fit(DatumGetNumeric(c->constvalue)))
	{
		case TOO_LARGE:
			overflow(cx->pstate, c->location);
			break;
		case TOO_SMALL:
			return true;
		case FITS:
			break;
	}
	return false;
}

static bool
client_bind(Node *node, Arrivals *cx)
{
	Param	   *p = (Param *) node;

	return cx->binds && node && IsA(node, Param) && p->paramkind == PARAM_EXTERN && p->paramtype == NUMERICOID;
}

/* text or a binary number made a NUMBER, by CAST (explicit) or by storing it */
static bool
conversion(Node *node, bool explicit_only)
{
	if (node == NULL)
		return false;
	if (IsA(node, CoerceViaIO))
	{
		CoerceViaIO *io = (CoerceViaIO *) node;

		return io->resulttype == NUMERICOID && (!explicit_only || io->coerceformat == COERCE_EXPLICIT_CAST);
	}
	if (IsA(node, FuncExpr))
	{
		FuncExpr   *f = (FuncExpr *) node;

		return (f->funcid == F_NUMERIC_FLOAT8 || f->funcid == F_NUMERIC_FLOAT4) &&
			(!explicit_only || f->funcformat == COERCE_EXPLICIT_CAST);
	}
	return false;
}

static bool
assigns(Query *q)
{
	return q->commandType == CMD_INSERT || q->commandType == CMD_UPDATE || q->commandType == CMD_MERGE;
}

static bool
find(Node *node, Arrivals *cx)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return assigns((Query *) node) || query_tree_walker((Query *) node, find, cx, 0);
	if (literal_to_zero(node, cx) || client_bind(node, cx) || conversion(node, true))
		return true;
	return expression_tree_walker(node, find, cx);
}

static Node *
checked(Node *node, Arrivals *cx)
{
	FuncExpr   *call = makeFuncExpr(cx->range, NUMERICOID, list_make1(node), InvalidOid, InvalidOid,
									COERCE_EXPLICIT_CALL);

	call->location = exprLocation(node);
	return (Node *) call;
}

static Node *
mutate(Node *node, Arrivals *cx)
{
	if (node == NULL)
		return NULL;
	if (IsA(node, Query))
		return (Node *) query_tree_mutator((Query *) node, mutate, cx, 0);
	if (literal_to_zero(node, cx))
	{
		Const	   *c = (Const *) copyObject(node);

		c->constvalue = NumericGetDatum(numeric_zero());
		return (Node *) c;
	}
	if (client_bind(node, cx))
		return checked((Node *) copyObject(node), cx);
	if (conversion(node, true))
		return checked(expression_tree_mutator(node, mutate, cx), cx);
	return expression_tree_mutator(node, mutate, cx);
}

/*
 * What is stored into a NUMBER column from another type or from a
 * parameter; through the column's domain or a relabelling. A NUMBER(p,s)'s
 * own precision refuses what is too large for it already.
 */
static Expr *
stored(Expr *expr, Arrivals *cx)
{
	Node	   *node = (Node *) expr;

	if (node == NULL)
		return NULL;
	if (IsA(node, RelabelType))
	{
		((RelabelType *) node)->arg = stored(((RelabelType *) node)->arg, cx);
		return expr;
	}
	if (IsA(node, CoerceToDomain))
	{
		((CoerceToDomain *) node)->arg = stored(((CoerceToDomain *) node)->arg, cx);
		return expr;
	}
	if (exprType(node) != NUMERICOID)
		return expr;
	if (IsA(node, FuncExpr) && ((FuncExpr *) node)->funcid == cx->range)
		return expr;
	if (conversion(node, false) || (IsA(node, Param) && ((Param *) node)->paramkind == PARAM_EXTERN))
		return (Expr *) checked(node, cx);
	return expr;
}

static void
stored_by(List *targets, Arrivals *cx)
{
	ListCell   *l;

	foreach(l, targets)
	{
		TargetEntry *te = lfirst_node(TargetEntry, l);

		if (!te->resjunk)
			te->expr = stored(te->expr, cx);
	}
}

static void
assignments(Query *q, Arrivals *cx)
{
	ListCell   *l;

	if (q->commandType == CMD_INSERT || q->commandType == CMD_UPDATE)
		stored_by(q->targetList, cx);
	if (q->onConflict)
		stored_by(q->onConflict->onConflictSet, cx);
	foreach(l, q->mergeActionList)
		stored_by(lfirst_node(MergeAction, l)->targetList, cx);
	/* INSERT ... VALUES of several rows: the rows are a VALUES list. */
	if (q->commandType == CMD_INSERT)
		foreach(l, q->rtable)
		{
			RangeTblEntry *rte = lfirst_node(RangeTblEntry, l);
			ListCell   *row;

			if (rte->rtekind != RTE_VALUES)
				continue;
			foreach(row, rte->values_lists)
			{
				ListCell   *item;

				foreach(item, (List *) lfirst(row))
					lfirst(item) = stored((Expr *) lfirst(item), cx);
			}
		}
}

/* Every query of the statement, its subqueries and WITH queries first. */
static bool
each_query(Node *node, Arrivals *cx)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
	{
		bool		done = query_tree_walker((Query *) node, each_query, cx, 0);

		if (assigns((Query *) node))
			assignments((Query *) node, cx);
		return done;
	}
	return expression_tree_walker(node, each_query, cx);
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Arrivals	cx;
	Node	   *u = query->utilityStmt;
	Node	   *target = query->commandType != CMD_UTILITY ? (Node *) query
		: IsA(u, DeclareCursorStmt) ? ((DeclareCursorStmt *) u)->query
		: IsA(u, CreateTableAsStmt) ? ((CreateTableAsStmt *) u)->query
		: NULL;

	cx.pstate = pstate;
	cx.binds = pstate && pstate->p_ref_hook_state && (void *) pstate->p_paramref_hook == variable_params_hook();
	cx.range = InvalidOid;
	/* Looked for first: most statements read and write NUMBERs as they are. */
	if (target && IsA(target, Query) && find(target, &cx))
	{
		Oid			argtype = NUMERICOID;

		cx.range = LookupFuncName(list_make2(makeString("SYS"), makeString("ora_number_range")), 1, &argtype, true);
		if (OidIsValid(cx.range))
		{
			query_tree_mutator((Query *) target, mutate, &cx, QTW_DONT_COPY_QUERY);
			each_query(target, &cx);
		}
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
number_range_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
