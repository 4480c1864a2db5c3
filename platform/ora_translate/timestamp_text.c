/*
 * An Oracle TIMESTAMP is the server's timestamp with fractions of a second
 * (a DATE is timestamp(0)), so where it becomes text without a model it
 * must be told from a DATE by its type modifier: NLS_TIMESTAMP_FORMAT with
 * as many digits as its precision, where a DATE takes NLS_DATE_FORMAT.
 *
 * TO_TIMESTAMP's result (the server's function has no modifier to give) is
 * a TIMESTAMP(9), as Oracle types it: a query's column that it makes
 * carries that precision, so the client and the variable a SELECT INTO
 * fills see a TIMESTAMP. The cast of a timestamp to VARCHAR2 (an
 * assignment, SELECT or FETCH INTO a VARCHAR2 variable, CAST) looks at the
 * type of what it converts, which the server's casts never see.
 */
#include "postgres.h"

#include "catalog/namespace.h"
#include "catalog/pg_type.h"
#include "fmgr.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_func.h"
#include "utils/lsyscache.h"

#include "timestamp_text.h"

#define ORACLE_TIMESTAMP_FUNCTION_DIGITS 9

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

static Oid
sys_function(const char *name, int nargs, Oid a, Oid b)
{
	Oid			types[2] = {a, b};

	return LookupFuncName(list_make2(makeString("SYS"), makeString(pstrdup(name))), nargs, types, true);
}

/* Whether `node` is a call of the personality's TO_TIMESTAMP. */
static bool
to_timestamp_call(Node *node)
{
	FuncExpr   *f;
	char	   *name;
	bool		is;

	while (node && IsA(node, RelabelType))
		node = (Node *) ((RelabelType *) node)->arg;
	if (node == NULL || !IsA(node, FuncExpr))
		return false;
	f = (FuncExpr *) node;
	name = get_func_name(f->funcid);
	is = name && strcmp(name, "to_timestamp") == 0 &&
		get_func_namespace(f->funcid) == get_namespace_oid("SYS", true);
	if (name)
		pfree(name);
	return is;
}

int
timestamp_digits(Node *node)
{
	int32		typmod;

	if (node == NULL || exprType(node) != TIMESTAMPOID)
		return 0;
	typmod = exprTypmod(node);
	if (typmod > 0)
		return typmod;
	return typmod < 0 && to_timestamp_call(node) ? ORACLE_TIMESTAMP_FUNCTION_DIGITS : 0;
}

/*
 * The cast of a timestamp to varchar: the text TO_CHAR without a model
 * gives, in the format of its type. The function it hands the value to is
 * chosen once for each place it stands.
 */
typedef struct CastTarget
{
	FmgrInfo	fn;
	int			digits;			/* 0: a DATE */
} CastTarget;

PG_FUNCTION_INFO_V1(ora_timestamp_cast);

Datum
ora_timestamp_cast(PG_FUNCTION_ARGS)
{
	CastTarget *target = (CastTarget *) fcinfo->flinfo->fn_extra;
	LOCAL_FCINFO(call, 2);
	Datum		result;

	if (target == NULL)
	{
		Node	   *expr = fcinfo->flinfo->fn_expr;
		Node	   *arg = expr && IsA(expr, FuncExpr) && ((FuncExpr *) expr)->args != NIL
			? (Node *) linitial(((FuncExpr *) expr)->args) : NULL;
		Oid			fn;

		target = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(CastTarget));
		target->digits = timestamp_digits(arg);
		fn = target->digits > 0 ? sys_function("ora_timestamp_text", 2, TIMESTAMPOID, INT4OID)
			: sys_function("to_char", 1, TIMESTAMPOID, InvalidOid);
		if (!OidIsValid(fn))
			ereport(ERROR, (errcode(ERRCODE_UNDEFINED_FUNCTION),
							errmsg("the sandbox personality lacks its timestamp text functions")));
		fmgr_info_cxt(fn, &target->fn, fcinfo->flinfo->fn_mcxt);
		fcinfo->flinfo->fn_extra = target;
	}
	InitFunctionCallInfoData(*call, &target->fn, target->digits > 0 ? 2 : 1, PG_GET_COLLATION(), NULL, NULL);
	call->args[0].value = PG_GETARG_DATUM(0);
	call->args[0].isnull = false;
	call->args[1].value = Int32GetDatum(target->digits);
	call->args[1].isnull = false;
	result = FunctionCallInvoke(call);
	if (call->isnull)
		PG_RETURN_NULL();
	return result;
}

/*
 * TO_TIMESTAMP(...) typed a TIMESTAMP(9) where its type shows: as a query's
 * column and as a function's argument (a cast, TO_CHAR). The server inlines
 * the personality's function when it plans the statement, and the call is
 * no longer to be seen there.
 */
static Expr *
typed_to_timestamp(Expr *e)
{
	if (exprType((Node *) e) != TIMESTAMPOID || exprTypmod((Node *) e) >= 0 || !to_timestamp_call((Node *) e))
		return e;
	return (Expr *) makeRelabelType(e, TIMESTAMPOID, ORACLE_TIMESTAMP_FUNCTION_DIGITS, InvalidOid,
									COERCE_IMPLICIT_CAST);
}

static bool
walk(Node *node, void *context)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
	{
		Query	   *q = (Query *) node;
		ListCell   *l;

		if (q->commandType == CMD_SELECT)
			foreach(l, q->targetList)
				((TargetEntry *) lfirst(l))->expr = typed_to_timestamp(((TargetEntry *) lfirst(l))->expr);
		return query_tree_walker(q, walk, context, 0);
	}
	if (IsA(node, FuncExpr))
	{
		ListCell   *a;

		foreach(a, ((FuncExpr *) node)->args)
			lfirst(a) = typed_to_timestamp((Expr *) lfirst(a));
	}
	return expression_tree_walker(node, walk, context);
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Node	   *u = query->utilityStmt;
	const char *text = pstate && pstate->p_sourcetext ? pstate->p_sourcetext : "";

	while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
		text++;

	/*
	 * Queries and cursors only: a table that CREATE TABLE AS makes, or one
	 * made so from a view's columns, keeps the server's precision, which
	 * goes no further than 6. (A view's query is analysed as a query of its
	 * own, under the CREATE VIEW text.)
	 */
	if (pg_strncasecmp(text, "create", 6) == 0)
		;
	else if (query->commandType == CMD_SELECT && u == NULL)
		walk((Node *) query, NULL);
	else if (u && IsA(u, DeclareCursorStmt) && ((DeclareCursorStmt *) u)->query &&
			 IsA(((DeclareCursorStmt *) u)->query, Query))
		walk(((DeclareCursorStmt *) u)->query, NULL);
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
timestamp_text_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
