/*
 * Character data where a RAW or BLOB is wanted is read as hexadecimal
 * digits, as Oracle converts it (HEXTORAW): 'DEADBEEF' stored into a RAW or
 * BLOB column is the four bytes DE AD BE EF, and text that is not hex is
 * ORA-01465. The server reads a quoted literal, and a bind sent as text, for
 * a bytea with its own input, which keeps the characters' bytes.
 *
 * So once a statement is analysed, a literal the server read as a bytea on
 * its own account is read again from the statement's text by HEXTORAW, and
 * a bind whose type the server took from a bytea becomes a text parameter
 * read by "SYS".ora_raw_bind, which also takes the server's \x form the
 * client sends binary values in. The server's own forms ('\x00'::bytea,
 * E'...', a '\x...' literal) keep the server's reading.
 */
#include "postgres.h"

#include "catalog/pg_collation.h"
#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_coerce.h"
#include "parser/parse_func.h"
#include "parser/parse_node.h"
#include "parser/parse_param.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"

#include "date_literals.h"
#include "raw_literals.h"

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

/*
 * What the server keeps of a statement whose parameters take the types they
 * are used as (parse_param.c's state): the types it hands back to the
 * client's Parse.
 */
typedef struct VariableParams
{
	Oid		  **paramTypes;
	int		   *numParams;
} VariableParams;

typedef struct RawLiterals
{
	const char *source;
	VariableParams *params;		/* NULL where the parameters' types were given */
	Oid			hextoraw;		/* "SYS"."HEXTORAW"(text) */
	Oid			raw_bind;		/* "SYS".ora_raw_bind(text) */
} RawLiterals;

/* The server's hook that types parameters as they are used, found once. */
void *
variable_params_hook(void)
{
	static void *hook = NULL;

	if (hook == NULL)
	{
		ParseState *probe = make_parsestate(NULL);
		Oid		   *types = NULL;
		int			n = 0;

		setup_parse_variable_parameters(probe, &types, &n);
		hook = (void *) probe->p_paramref_hook;
		free_parsestate(probe);
	}
	return hook;
}

/* The text of the literal the server read into `node`, a bytea constant. */
static char *
raw_literal(Node *node, RawLiterals *cx)
{
	Const	   *c = (Const *) node;
	MemoryContext mcx = CurrentMemoryContext;
	volatile bool same = false;
	char	   *text;

	if (node == NULL || !IsA(node, Const) || c->consttype != BYTEAOID || c->constisnull || c->location < 0)
		return NULL;
	text = ora_literal_at(cx->source, c->location);
	if (text == NULL || text[0] == '\\')
		return NULL;
	/* The location must have led to the literal the constant came from. */
	PG_TRY();
	{
		bytea	   *read = DatumGetByteaPP(DirectFunctionCall1(byteain, CStringGetDatum(text)));
		bytea	   *held = DatumGetByteaPP(c->constvalue);

		same = VARSIZE_ANY_EXHDR(read) == VARSIZE_ANY_EXHDR(held) &&
			memcmp(VARDATA_ANY(read), VARDATA_ANY(held), VARSIZE_ANY_EXHDR(held)) == 0;
	}
	PG_CATCH();
	{
		MemoryContextSwitchTo(mcx);
		FlushErrorState();
	}
	PG_END_TRY();
	return same ? text : NULL;
}

static bool
raw_param(Node *node, RawLiterals *cx)
{
	Param	   *p = (Param *) node;

	return cx->params != NULL && node != NULL && IsA(node, Param) && p->paramkind == PARAM_EXTERN &&
		p->paramid >= 1 && p->paramid <= *cx->params->numParams && OidIsValid(p->paramtype) &&
		getBaseType(p->paramtype) == BYTEAOID;
}

static bool
find(Node *node, RawLiterals *cx)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return query_tree_walker((Query *) node, find, cx, 0);
	if (raw_param(node, cx))
		return true;
	if (IsA(node, Const) && ((Const *) node)->consttype == BYTEAOID && raw_literal(node, cx) != NULL)
		return true;
	return expression_tree_walker(node, find, cx);
}

static Node *
mutate(Node *node, RawLiterals *cx)
{
	char	   *text;

	if (node == NULL)
		return NULL;
	if (IsA(node, Query))
		return (Node *) query_tree_mutator((Query *) node, mutate, cx, 0);
	if ((text = raw_literal(node, cx)) != NULL)
	{
		int			location = ((Const *) node)->location;
		Const	   *arg = makeConst(TEXTOID, -1, DEFAULT_COLLATION_OID, -1, PointerGetDatum(cstring_to_text(text)),
									false, false);
		FuncExpr   *call;

		arg->location = location;
		call = makeFuncExpr(cx->hextoraw, get_func_rettype(cx->hextoraw), list_make1(arg), InvalidOid,
							InvalidOid, COERCE_EXPLICIT_CALL);
		call->location = location;
		return (Node *) makeRelabelType((Expr *) call, BYTEAOID, -1, InvalidOid, COERCE_IMPLICIT_CAST);
	}
	if (raw_param(node, cx))
	{
		Param	   *p = (Param *) copyObject(node);
		Oid			type = p->paramtype;
		Node	   *read;

		(*cx->params->paramTypes)[p->paramid - 1] = TEXTOID;
		p->paramtype = TEXTOID;
		p->paramtypmod = -1;
		p->paramcollid = DEFAULT_COLLATION_OID;
		read = (Node *) makeFuncExpr(cx->raw_bind, BYTEAOID, list_make1(p), InvalidOid, InvalidOid,
									 COERCE_EXPLICIT_CALL);
		((FuncExpr *) read)->location = p->location;
		/* A RAW(n) keeps its domain's check. */
		if (type != BYTEAOID)
			read = coerce_to_domain(read, BYTEAOID, -1, type, COERCION_ASSIGNMENT, COERCE_IMPLICIT_CAST,
									p->location, false);
		return read;
	}
	return expression_tree_mutator(node, mutate, cx);
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	RawLiterals cx;
	Node	   *u = query->utilityStmt;
	Node	   *target = query->commandType != CMD_UTILITY ? (Node *) query
		: IsA(u, DeclareCursorStmt) ? ((DeclareCursorStmt *) u)->query
		: IsA(u, CreateTableAsStmt) ? ((CreateTableAsStmt *) u)->query
		: NULL;

	cx.source = pstate ? pstate->p_sourcetext : NULL;
	cx.params = pstate && pstate->p_ref_hook_state && (void *) pstate->p_paramref_hook == variable_params_hook()
		? (VariableParams *) pstate->p_ref_hook_state
		: NULL;
	cx.hextoraw = InvalidOid;
	cx.raw_bind = InvalidOid;
	/* Looked for first: most statements have no RAW at all. */
	if (cx.source && target && IsA(target, Query) && find(target, &cx))
	{
		Oid			argtype = TEXTOID;

		cx.hextoraw = LookupFuncName(list_make2(makeString("SYS"), makeString("HEXTORAW")), 1, &argtype, true);
		cx.raw_bind = LookupFuncName(list_make2(makeString("SYS"), makeString("ora_raw_bind")), 1, &argtype, true);
		if (OidIsValid(cx.hextoraw) && OidIsValid(cx.raw_bind))
			query_tree_mutator((Query *) target, mutate, &cx, QTW_DONT_COPY_QUERY);
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
raw_literals_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
