/*
 * A string literal joined with a RAW by || is text in Oracle: 'id ' ||
 * HEXTORAW('FF') is 'id FF'. The server gives a quoted literal the type of
 * the other operand, so it would read the literal as bytes and write them as
 * hex digits too ('id ' becoming 696420). Once a statement is analysed,
 * such a literal is put back as text from the statement's own text, and the
 * join becomes the one of a RAW and a text.
 */
#include "postgres.h"

#include "catalog/namespace.h"
#include "catalog/pg_collation.h"
#include "catalog/pg_type.h"
#include "lib/stringinfo.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_func.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"

#include "raw_concat.h"

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

typedef struct Context
{
	const char *source;
	Oid			raw_raw;		/* "SYS".ora_concat(bytea, bytea) */
	Oid			raw_text;		/* "SYS".ora_concat(bytea, text) and its operator */
	Oid			raw_text_op;
	Oid			text_raw;		/* "SYS".ora_concat(text, bytea) and its operator */
	Oid			text_raw_op;
} Context;

static List *
sys_name(const char *name)
{
	return list_make2(makeString("SYS"), makeString(pstrdup(name)));
}

static bool
look_up(Context *cx)
{
	Oid			types[2];

	types[0] = types[1] = BYTEAOID;
	cx->raw_raw = LookupFuncName(sys_name("ora_concat"), 2, types, true);
	types[1] = TEXTOID;
	cx->raw_text = LookupFuncName(sys_name("ora_concat"), 2, types, true);
	cx->raw_text_op = OpernameGetOprid(sys_name("||"), BYTEAOID, TEXTOID);
	types[0] = TEXTOID;
	types[1] = BYTEAOID;
	cx->text_raw = LookupFuncName(sys_name("ora_concat"), 2, types, true);
	cx->text_raw_op = OpernameGetOprid(sys_name("||"), TEXTOID, BYTEAOID);
	return OidIsValid(cx->raw_raw) && OidIsValid(cx->raw_text) && OidIsValid(cx->text_raw) &&
		OidIsValid(cx->raw_text_op) && OidIsValid(cx->text_raw_op);
}

/* The text of a plain quoted literal written at `location`, or NULL for anything else. */
static char *
literal_text(const Const *c, const char *source)
{
	StringInfoData s;
	const char *p;
	int			before;

	if (c->consttype != BYTEAOID || c->constisnull || c->location < 0 || source == NULL ||
		c->location >= (int) strlen(source) || source[c->location] != '\'')
		return NULL;
	/* not a typed literal (bytea '...') nor E'...' */
	before = c->location;
	while (before > 0 && isspace((unsigned char) source[before - 1]))
		before--;
	if (before > 0 && (isalnum((unsigned char) source[before - 1]) || source[before - 1] == '_' ||
					   source[before - 1] == '"' || source[before - 1] == '$'))
		return NULL;
	initStringInfo(&s);
	for (p = source + c->location + 1; *p; p++)
	{
		if (*p == '\'')
		{
			if (p[1] != '\'')
				return s.data;
			p++;
		}
		appendStringInfoChar(&s, *p);
	}
	return NULL;
}

static Node *
mutate(Node *node, Context *cx)
{
	if (node == NULL)
		return NULL;
	if (IsA(node, Query))
		return (Node *) query_tree_mutator((Query *) node, mutate, cx, QTW_DONT_COPY_QUERY);
	node = expression_tree_mutator(node, mutate, cx);
	if (IsA(node, OpExpr) && ((OpExpr *) node)->opfuncid == cx->raw_raw && list_length(((OpExpr *) node)->args) == 2)
	{
		OpExpr	   *op = (OpExpr *) node;
		int			i;

		for (i = 0; i < 2; i++)
		{
			Node	   *arg = list_nth(op->args, i);
			char	   *text = IsA(arg, Const) ? literal_text((Const *) arg, cx->source) : NULL;

			if (text == NULL)
				continue;
			list_nth_cell(op->args, i)->ptr_value =
				makeConst(TEXTOID, -1, DEFAULT_COLLATION_OID, -1, CStringGetTextDatum(text), false, false);
			((Const *) list_nth(op->args, i))->location = ((Const *) arg)->location;
			op->opno = i == 0 ? cx->text_raw_op : cx->raw_text_op;
			op->opfuncid = i == 0 ? cx->text_raw : cx->raw_text;
			break;
		}
	}
	return node;
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Context		cx;

	memset(&cx, 0, sizeof(cx));
	cx.source = pstate ? pstate->p_sourcetext : NULL;
	if (cx.source && strstr(cx.source, "||") && look_up(&cx))
	{
		if (query->utilityStmt == NULL)
			query_tree_mutator(query, mutate, &cx, QTW_DONT_COPY_QUERY);
		else if (IsA(query->utilityStmt, DeclareCursorStmt) && ((DeclareCursorStmt *) query->utilityStmt)->query &&
				 IsA(((DeclareCursorStmt *) query->utilityStmt)->query, Query))
			query_tree_mutator((Query *) ((DeclareCursorStmt *) query->utilityStmt)->query, mutate, &cx,
							   QTW_DONT_COPY_QUERY);
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
raw_concat_init(void)
{
	static bool hooked = false;

	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
