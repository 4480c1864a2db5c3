/*
 * A CHAR value against an IN list whose items are VARCHAR2s (binds sent as
 * text, variables, VARCHAR2 columns) compares non-padded with each of them,
 * as `c = :v` already does through the personality's CHAR-with-text
 * operators. The server types a list of several items after the CHAR on
 * its left and so compares every item blank-padded: 'ab   ' IN ('ab', ...)
 * would hold where Oracle's does not. Once a statement is analysed, such a
 * list becomes the OR (NOT IN: the AND) of one comparison per item, each
 * with the operator Oracle's types call for; string literals, which are
 * CHARs to Oracle, keep the padded comparison.
 */
#include "postgres.h"

#include "catalog/pg_operator.h"
#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_coerce.h"
#include "parser/parse_oper.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"

#include "char_in_list.h"

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

/*
 * The item as it was before the server made it a CHAR for the list, when
 * it is another string type (a VARCHAR2 to Oracle); NULL otherwise.
 */
static Node *
varchar_item(Node *item)
{
	Node	   *inner = item;
	Oid			type;

	while (inner && IsA(inner, RelabelType) && ((RelabelType *) inner)->resulttype == BPCHAROID)
		inner = (Node *) ((RelabelType *) inner)->arg;
	if (inner == item || inner == NULL)
		return NULL;
	type = exprType(inner);
	if (type == BPCHAROID || type == UNKNOWNOID || TypeCategory(type) != TYPCATEGORY_STRING)
		return NULL;
	return inner;
}

/* The comparison `op` of two CHARs, whose items need another form. */
static bool
needs_split(ScalarArrayOpExpr *op)
{
	Node	   *items = list_length(op->args) == 2 ? (Node *) lsecond(op->args) : NULL;
	Oid			left,
				right;
	ListCell   *e;

	if (items == NULL || !IsA(items, ArrayExpr) || ((ArrayExpr *) items)->multidims)
		return false;
	op_input_types(op->opno, &left, &right);
	if (left != BPCHAROID || right != BPCHAROID)
		return false;
	foreach(e, ((ArrayExpr *) items)->elements)
		if (varchar_item((Node *) lfirst(e)))
			return true;
	return false;
}

static bool
any_split(Node *node, void *context)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return query_tree_walker((Query *) node, any_split, context, 0);
	if (IsA(node, ScalarArrayOpExpr) && needs_split((ScalarArrayOpExpr *) node))
		return true;
	return expression_tree_walker(node, any_split, context);
}

/* One comparison of `left` with `item` by the operator named `name`. */
static Node *
compare_item(const char *name, Node *left, Node *item, Oid padded, Oid collation, int location)
{
	Node	   *varchar = varchar_item(item);
	Oid			opno = padded;
	Node	   *right = item;
	OpExpr	   *cmp;

	if (varchar)
	{
		Oid			text_op = LookupOperName(NULL, list_make2(makeString("SYS"), makeString(pstrdup(name))),
											 BPCHAROID, TEXTOID, true, -1);

		if (OidIsValid(text_op))
		{
			opno = text_op;
			right = coerce_to_target_type(NULL, varchar, exprType(varchar), TEXTOID, -1, COERCION_IMPLICIT,
										  COERCE_IMPLICIT_CAST, -1);
			if (right == NULL)
			{
				opno = padded;
				right = item;
			}
		}
	}
	cmp = (OpExpr *) make_opclause(opno, BOOLOID, false, (Expr *) copyObject(left), (Expr *) right, InvalidOid,
								   collation);
	cmp->opfuncid = get_opcode(opno);
	cmp->location = location;
	return (Node *) cmp;
}

static Node *
split(Node *node, void *context)
{
	if (node == NULL)
		return NULL;
	if (IsA(node, Query))
		return (Node *) query_tree_mutator((Query *) node, split, context, QTW_DONT_COPY_QUERY);
	if (IsA(node, ScalarArrayOpExpr) && needs_split((ScalarArrayOpExpr *) node))
	{
		ScalarArrayOpExpr *op = (ScalarArrayOpExpr *) node;
		Node	   *left = split((Node *) linitial(op->args), context);
		char	   *name = get_opname(op->opno);
		List	   *each = NIL;
		ListCell   *e;

		foreach(e, ((ArrayExpr *) lsecond(op->args))->elements)
			each = lappend(each, compare_item(name, left, split((Node *) lfirst(e), context), op->opno,
											  op->inputcollid, op->location));
		return (Node *) makeBoolExpr(op->useOr ? OR_EXPR : AND_EXPR, each, op->location);
	}
	return expression_tree_mutator(node, split, context);
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Node	   *u = query->utilityStmt;
	Node	   *target = query->commandType != CMD_UTILITY ? (Node *) query
		: IsA(u, ExplainStmt) ? ((ExplainStmt *) u)->query
		: IsA(u, DeclareCursorStmt) ? ((DeclareCursorStmt *) u)->query
		: IsA(u, CreateTableAsStmt) ? ((CreateTableAsStmt *) u)->query
		: NULL;

	/* Looked for first: most statements have no such list at all. */
	if (target && IsA(target, Query) && any_split(target, NULL))
		split(target, NULL);
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
char_in_list_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
