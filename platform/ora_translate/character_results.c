/*
 * Oracle types the character functions by their arguments: RPAD(x, 10) is a
 * VARCHAR2(10), SUBSTR, UPPER, TRIM and their kin of a VARCHAR2(k) are a
 * VARCHAR2 of at most k. The character expressions too: 'abc' is a
 * CHAR(3), a || b holds the sum of its sides' lengths, NULLIF its first
 * argument's, NVL, COALESCE, CASE and DECODE the longest of their results'.
 * The server's functions and operators return text without a length, which
 * a new table's or a view's column shows as a CLOB (and a table stores as
 * one, with a LOB segment of its own).
 *
 * Once the query of CREATE TABLE ... AS SELECT or CREATE VIEW is analysed,
 * a select item that is such an expression of VARCHAR2 (or CHAR) values is
 * given the type and length Oracle's column has: an assignment to
 * VARCHAR2(n) or CHAR(n) (see result_type), so a value that would not fit
 * is refused rather than stored past the length the catalog shows. Nothing else changes: plain queries, CLOB arguments
 * and calls whose length the text does not tell keep the server's text.
 *
 * A NUMBER or DATE side of ||, and TO_CHAR of one without a model, is the
 * text TO_CHAR makes of it: at most 40 characters for a number, and for a
 * date as many as the session's date format writes. The result of || is a
 * VARCHAR2 whatever its sides' types (a CLOB side aside).
 */
#include "postgres.h"

#include <math.h>

#include "catalog/namespace.h"
#include "catalog/pg_type.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_coerce.h"
#include "parser/parse_collate.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"
#include "utils/guc.h"
#include "utils/numeric.h"

#include "character_results.h"
#include "translate_bridge.h"

/* The longest VARCHAR2 of SQL. */
#define ORACLE_VARCHAR2_MAX 4000
/* The longest text TO_CHAR makes of a number without a model. */
#define ORACLE_NUMBER_TEXT_MAX 40
#define ORACLE_CHAR_MAX 2000

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

static Node *
strip_implicit(Node *node)
{
	for (;;)
	{
		if (node && IsA(node, RelabelType))
			node = (Node *) ((RelabelType *) node)->arg;
		else if (node && IsA(node, FuncExpr) && ((FuncExpr *) node)->funcformat == COERCE_IMPLICIT_CAST &&
				 list_length(((FuncExpr *) node)->args) >= 1 && !exprIsLengthCoercion(node, NULL))
			node = (Node *) linitial(((FuncExpr *) node)->args);
		else
			return node;
	}
}

/* The whole number a literal argument holds; false for anything else. */
static bool
literal_number(Node *node, double *value)
{
	Const	   *c;

	node = strip_implicit(node);
	if (node == NULL || !IsA(node, Const) || ((Const *) node)->constisnull)
		return false;
	c = (Const *) node;
	switch (c->consttype)
	{
		case INT2OID:
			*value = DatumGetInt16(c->constvalue);
			return true;
		case INT4OID:
			*value = DatumGetInt32(c->constvalue);
			return true;
		case INT8OID:
			*value = (double) DatumGetInt64(c->constvalue);
			return true;
		case NUMERICOID:
			*value = DatumGetFloat8(DirectFunctionCall1(numeric_float8_no_overflow, c->constvalue));
			return !isnan(*value);
		default:
			return false;
	}
}

/* Characters of a string literal; -1 for NULL, '' (Oracle's NULL) or no literal. */
static int
literal_length(Node *node)
{
	Const	   *c;
	text	   *t;
	int			n;

	node = strip_implicit(node);
	if (node == NULL || !IsA(node, Const) || ((Const *) node)->constisnull)
		return -1;
	c = (Const *) node;
	if (c->consttype != TEXTOID && c->consttype != VARCHAROID && c->consttype != BPCHAROID &&
		c->consttype != UNKNOWNOID)
		return -1;
	if (c->consttype == UNKNOWNOID)
	{
		const char *s = DatumGetCString(c->constvalue);

		n = pg_mbstrlen_with_len(s, strlen(s));
	}
	else
	{
		t = DatumGetTextPP(c->constvalue);
		n = pg_mbstrlen_with_len(VARDATA_ANY(t), VARSIZE_ANY_EXHDR(t));
	}
	return n > 0 ? n : -1;
}

typedef enum Kind
{
	NOT_ONE,
	PADDED,						/* RPAD, LPAD */
	PART,						/* SUBSTR */
	CASED,						/* UPPER, LOWER, INITCAP */
	SAME,						/* the TRIMs, TRANSLATE */
	REPLACED					/* REPLACE */
} Kind;

static Kind
kind_of(Oid funcid)
{
	char	   *name = get_func_name(funcid);
	char	   *schema = get_namespace_name(get_func_namespace(funcid));
	Kind		k = NOT_ONE;

	if (name == NULL || schema == NULL)
		return NOT_ONE;
	if (strcmp(schema, "pg_catalog") != 0 && strcmp(schema, "SYS") != 0 && strcmp(schema, "oracle") != 0)
		return NOT_ONE;
	if (pg_strcasecmp(name, "rpad") == 0 || pg_strcasecmp(name, "lpad") == 0)
		k = PADDED;
	else if (pg_strcasecmp(name, "substr") == 0)
		k = PART;
	else if (pg_strcasecmp(name, "upper") == 0 || pg_strcasecmp(name, "lower") == 0 ||
			 pg_strcasecmp(name, "initcap") == 0)
		k = CASED;
	else if (pg_strcasecmp(name, "btrim") == 0 || pg_strcasecmp(name, "ltrim") == 0 || pg_strcasecmp(name, "rtrim") == 0 ||
			 pg_strcasecmp(name, "trim") == 0 || pg_strcasecmp(name, "translate") == 0)
		k = SAME;
	else if (pg_strcasecmp(name, "replace") == 0)
		k = REPLACED;
	return k;
}

static bool
character_type(Oid type)
{
	return type == TEXTOID || type == VARCHAROID || type == BPCHAROID;
}

/* NULL, or '' (which the translator writes as NULL): a result that adds nothing. */
static bool
null_literal(Node *node)
{
	node = strip_implicit(node);
	return node && IsA(node, Const) && ((Const *) node)->constisnull;
}

/* Oracle's concatenation: the personality's || (its ora_concat). */
static bool
concatenation(Node *node)
{
	OpExpr	   *op;
	char	   *name;
	char	   *schema;

	if (!IsA(node, OpExpr) || list_length(((OpExpr *) node)->args) != 2)
		return false;
	op = (OpExpr *) node;
	if (!character_type(op->opresulttype))
		return false;
	name = get_opname(op->opno);
	schema = get_namespace_name(get_func_namespace(get_opcode(op->opno)));
	return name && schema && strcmp(name, "||") == 0 && strcmp(schema, "SYS") == 0;
}

/*
 * DECODE, which the translator writes as a CASE of IS NOT DISTINCT FROM
 * tests (no test Oracle's SQL can write).
 */
static bool
decode_case(CaseExpr *c)
{
	ListCell   *l;

	if (c->arg != NULL || c->args == NIL)
		return false;
	foreach(l, c->args)
	{
		Node	   *test = (Node *) lfirst_node(CaseWhen, l)->expr;

		if (!IsA(test, BoolExpr) || ((BoolExpr *) test)->boolop != NOT_EXPR ||
			!IsA(linitial(((BoolExpr *) test)->args), DistinctExpr))
			return false;
	}
	return true;
}

/* The results of a CASE (its ELSE too) and of NVL and COALESCE. */
static List *
results_of(Node *node)
{
	List	   *out = NIL;
	ListCell   *l;

	if (IsA(node, CoalesceExpr))
		return list_copy(((CoalesceExpr *) node)->args);
	if (!IsA(node, CaseExpr))
		return NIL;
	foreach(l, ((CaseExpr *) node)->args)
		out = lappend(out, lfirst_node(CaseWhen, l)->result);
	if (((CaseExpr *) node)->defresult)
		out = lappend(out, ((CaseExpr *) node)->defresult);
	return out;
}

/*
 * The characters TO_CHAR without a model makes of a number or a DATE (the
 * DATE domain, or a timestamp without fractions); -1 for any other type.
 * A timestamp of unknown precision may be a TIMESTAMP: its text is longer.
 */
static int
converted_length(Node *node)
{
	int32		typmod;
	Oid			type = getBaseTypeAndTypmod(exprType(node), &typmod);
	const char *model;
	int			n;

	switch (type)
	{
		case NUMERICOID:
		case INT2OID:
		case INT4OID:
		case INT8OID:
		case FLOAT4OID:
		case FLOAT8OID:
			return ORACLE_NUMBER_TEXT_MAX;
		case TIMESTAMPOID:
			if (typmod != 0 && exprTypmod(node) != 0)
				return -1;
			model = GetConfigOption("orafce.nls_date_format", true, false);
			n = vz_date_model_length(model);
			return n > 0 ? Min(n, ORACLE_VARCHAR2_MAX) : -1;
		default:
			return -1;
	}
}

/* TO_CHAR(x) without a model: the personality's, or the server's own. */
static bool
plain_to_char(FuncExpr *f)
{
	char	   *name = get_func_name(f->funcid);
	char	   *schema = get_namespace_name(get_func_namespace(f->funcid));

	return list_length(f->args) == 1 && name && schema && pg_strcasecmp(name, "to_char") == 0 &&
		(strcmp(schema, "SYS") == 0 || strcmp(schema, "pg_catalog") == 0);
}

/*
 * The most characters a VARCHAR2 (or CHAR) argument holds: its declared
 * length, a literal's own, or that of a call this file types; -1 for a
 * CLOB, for text of unknown length and for anything else.
 */
static int	result_length(Node *node);

static int
argument_length(Node *node)
{
	Node	   *base = strip_implicit(node);
	int32		typmod;
	Oid			type;
	int			n;

	if (base == NULL)
		return -1;
	if ((n = literal_length(base)) > 0)
		return n;
	if ((IsA(base, FuncExpr) || IsA(base, NullIfExpr) || IsA(base, OpExpr) || IsA(base, CoalesceExpr) ||
		 IsA(base, CaseExpr)) && (n = result_length(base)) > 0)
		return n;
	type = getBaseTypeAndTypmod(exprType(base), &typmod);
	if (type != VARCHAROID && type != BPCHAROID)
		return converted_length(base);
	typmod = exprTypmod(base) >= 0 ? exprTypmod(base) : typmod;
	return typmod > (int32) VARHDRSZ ? typmod - (int32) VARHDRSZ : -1;
}

/* The length Oracle gives the call, or -1 when it is not one of these or the text does not tell. */
static int
result_length(Node *node)
{
	FuncExpr   *f;
	Kind		kind;
	int			k;
	double		n;

	if (node == NULL)
		return -1;
	/* NULLIF (TRIM's '' made NULL too, as Oracle has no empty string) */
	if (IsA(node, NullIfExpr) && character_type(((NullIfExpr *) node)->opresulttype) &&
		list_length(((NullIfExpr *) node)->args) == 2)
		return argument_length(linitial(((NullIfExpr *) node)->args));
	if (concatenation(node))
	{
		int			sum = 0;
		ListCell   *l;

		foreach(l, ((OpExpr *) node)->args)
		{
			if (null_literal(lfirst(l)))
				continue;
			if ((k = argument_length(lfirst(l))) <= 0)
				return -1;
			sum += k;
		}
		if (sum == 0)
			return -1;
		return sum > ORACLE_VARCHAR2_MAX ? ORACLE_VARCHAR2_MAX : sum;
	}
	if ((IsA(node, CoalesceExpr) && character_type(((CoalesceExpr *) node)->coalescetype)) ||
		(IsA(node, CaseExpr) && character_type(((CaseExpr *) node)->casetype)))
	{
		List	   *results = results_of(node);
		int			most = -1;
		ListCell   *l;

		foreach(l, results)
		{
			if (null_literal(lfirst(l)))
				continue;
			if ((k = argument_length(lfirst(l))) <= 0)
				return -1;
			most = Max(most, k);
		}
		return most;
	}
	if (!IsA(node, FuncExpr))
		return -1;
	f = (FuncExpr *) node;
	if (f->funcformat == COERCE_IMPLICIT_CAST || list_length(f->args) < 1 || !character_type(f->funcresulttype))
		return -1;
	if (plain_to_char(f))
		return argument_length(linitial(f->args));
	kind = kind_of(f->funcid);
	if (kind == NOT_ONE)
		return -1;
	k = argument_length(linitial(f->args));
	if (k <= 0)
		return -1;
	switch (kind)
	{
		case PADDED:
			if (list_length(f->args) < 2 || !literal_number(lsecond(f->args), &n) || n < 1 ||
				n > ORACLE_VARCHAR2_MAX)
				return -1;
			return (int) floor(n);
		case PART:
			if (list_length(f->args) >= 3 && literal_number(lthird(f->args), &n) && n >= 1 && n < k)
				return (int) floor(n);
			return k;
		case CASED:
		case SAME:
			return k;
		case REPLACED:
			{
				int			from = list_length(f->args) >= 2 ? literal_length(lsecond(f->args)) : -1;
				int			to = list_length(f->args) >= 3 ? literal_length(lthird(f->args)) : 0;
				Node	   *third = list_length(f->args) >= 3 ? strip_implicit(lthird(f->args)) : NULL;
				double		most;

				/* A missing, NULL or '' (NULL to Oracle) replacement only removes. */
				if (third && IsA(third, Const) && to < 0 && character_type(((Const *) third)->consttype))
					to = 0;
				if (from <= 0 || to < 0)
					return ORACLE_VARCHAR2_MAX;
				if (to <= from)
					return k;
				most = (double) (k / from) * to + k % from;
				return most > ORACLE_VARCHAR2_MAX ? ORACLE_VARCHAR2_MAX : (int) most;
			}
		default:
			return -1;
	}
}

/*
 * Which of CHAR and VARCHAR2 an expression this file types is (or a value
 * the calls take as an argument). UPPER, LOWER and INITCAP of a CHAR are
 * CHARs, NULLIF is its first argument's type; || of CHARs alone (a
 * string literal is one) is a CHAR, and so is a CASE whose results are all
 * CHARs; NVL, COALESCE, DECODE and the other functions give VARCHAR2s.
 */
static Oid
result_type(Node *node)
{
	int32		typmod;
	List	   *parts = NIL;
	ListCell   *l;

	node = strip_implicit(node);
	if (IsA(node, Const))
	{
		Oid			type = ((Const *) node)->consttype;

		/* a literal as written, not one DECODE's results are cast from */
		return type == TEXTOID || type == UNKNOWNOID || type == BPCHAROID ? BPCHAROID : VARCHAROID;
	}
	if (IsA(node, NullIfExpr))
		return result_type(linitial(((NullIfExpr *) node)->args));
	if (concatenation(node))
		parts = ((OpExpr *) node)->args;
	else if (IsA(node, CaseExpr) && !decode_case((CaseExpr *) node))
		parts = results_of(node);
	else if (IsA(node, CoalesceExpr) || IsA(node, CaseExpr))
		return VARCHAROID;
	if (parts != NIL)
	{
		bool		any = false;

		foreach(l, parts)
		{
			if (null_literal(lfirst(l)))
				continue;
			if (result_type(lfirst(l)) != BPCHAROID)
				return VARCHAROID;
			any = true;
		}
		return any ? BPCHAROID : VARCHAROID;
	}
	if (IsA(node, FuncExpr) && result_length(node) > 0)
	{
		if (kind_of(((FuncExpr *) node)->funcid) != CASED)
			return VARCHAROID;
		return result_type(linitial(((FuncExpr *) node)->args));
	}
	return getBaseTypeAndTypmod(exprType(node), &typmod) == BPCHAROID ? BPCHAROID : VARCHAROID;
}

/* The select item as a VARCHAR2 (or CHAR) of Oracle's length, or as it was. */
static Expr *
typed_item(ParseState *pstate, Expr *expr)
{
	/* a string literal is a CHAR of its own length */
	int			n = IsA(strip_implicit((Node *) expr), Const) ? literal_length((Node *) expr)
		: result_length((Node *) expr);
	Oid			type;
	Node	   *typed;

	if (n <= 0)
		return expr;
	type = result_type((Node *) expr);
	/* a CHAR holds 2000 characters at most: a longer result is a VARCHAR2 */
	if (type == BPCHAROID && n > ORACLE_CHAR_MAX)
		type = VARCHAROID;
	typed = coerce_to_target_type(pstate, (Node *) expr, exprType((Node *) expr), type,
								  n + VARHDRSZ,
								  COERCION_ASSIGNMENT, COERCE_IMPLICIT_CAST, exprLocation((Node *) expr));
	if (typed == NULL)
		return expr;
	/* the new length coercion collates as its argument does */
	assign_expr_collations(pstate, typed);
	return (Expr *) typed;
}

static void
type_items(ParseState *pstate, Query *query)
{
	ListCell   *l;

	if (query == NULL || query->commandType != CMD_SELECT || query->setOperations != NULL)
		return;
	foreach(l, query->targetList)
	{
		TargetEntry *te = lfirst_node(TargetEntry, l);

		if (!te->resjunk)
			te->expr = typed_item(pstate, te->expr);
	}
}

/* A superuser, or the personality's owner installing it. */
static bool
personality_at_work(void)
{
	const char *user;

	if (superuser())
		return true;
	user = GetUserNameFromId(GetUserId(), true);
	return user && strcmp(user, "SYS") == 0;
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	const char *text = pstate && pstate->p_sourcetext ? pstate->p_sourcetext : "";

	while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
		text++;

	/*
	 * The personality's own views keep the server's types: they are made
	 * again over existing ones, which may not change a column's type.
	 */
	if (pg_strncasecmp(text, "create", 6) == 0 && !personality_at_work())
	{
		if (query->commandType == CMD_UTILITY && query->utilityStmt &&
			IsA(query->utilityStmt, CreateTableAsStmt) &&
			((CreateTableAsStmt *) query->utilityStmt)->objtype == OBJECT_TABLE &&
			IsA(((CreateTableAsStmt *) query->utilityStmt)->query, Query))
			type_items(pstate, (Query *) ((CreateTableAsStmt *) query->utilityStmt)->query);
		else if (query->commandType == CMD_SELECT && query->utilityStmt == NULL)
			type_items(pstate, query);	/* a view's query, analysed as the view is defined */
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
character_results_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
