/*
 * `=` and `<>` between nested tables compare them as multisets, as Oracle
 * does: the same elements as often, in any order. A schema nested table type
 * is a domain over an array, which the server compares with the array's own
 * `=`, element by element in order. The PL/SQL translator makes the
 * comparison of the variables it knows; what only the server sees the type
 * of (two columns, a column and a constructor, a bind or a function's
 * result) is changed here, once a statement is analysed, into the
 * personality's "SYS"."ora$ms_equal". An operator of the domain's own would
 * do it too, but it would make every `=` of its base array type ambiguous.
 * VARRAYs (the domains with the VARRAY_LIMIT check) keep the array's `=`.
 *
 * The MULTISET operators take nested tables only: the SQL rewrite calls
 * "SYS"."ora$ms_union", "ora$ms_intersect" or "ora$ms_except" with any
 * arrays, so a VARRAY operand (a column, a constructor, a function's result)
 * is refused here, where its type is still known, with Oracle's ORA-00932.
 */
#include "postgres.h"

#include "access/genam.h"
#include "access/htup_details.h"
#include "access/table.h"
#include "catalog/indexing.h"
#include "catalog/pg_constraint.h"
#include "catalog/pg_operator.h"
#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_func.h"
#include "utils/fmgroids.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"

#include "nested_table_equality.h"

/* anyarray's `<>` (the server names only its `=`). */
#define NESTED_ARRAY_NE_OP 1071

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

/* Whether the domain has a CHECK of the given name (a VARRAY's limit). */
static bool
has_constraint(Oid domain, const char *name)
{
	Relation	rel = table_open(ConstraintRelationId, AccessShareLock);
	ScanKeyData key;
	SysScanDesc scan;
	HeapTuple	tup;
	bool		found = false;

	ScanKeyInit(&key, Anum_pg_constraint_contypid, BTEqualStrategyNumber, F_OIDEQ, ObjectIdGetDatum(domain));
	scan = systable_beginscan(rel, ConstraintTypidIndexId, true, NULL, 1, &key);
	while (!found && HeapTupleIsValid(tup = systable_getnext(scan)))
		found = strcmp(NameStr(((Form_pg_constraint) GETSTRUCT(tup))->conname), name) == 0;
	systable_endscan(scan);
	table_close(rel, AccessShareLock);
	return found;
}

/*
 * The type an operand was written with, under the relabelling the server
 * adds to bring a domain to the operator's array type.
 */
static Oid
written_type(Node *n)
{
	while (n && IsA(n, RelabelType))
		n = (Node *) ((RelabelType *) n)->arg;
	return n ? exprType(n) : InvalidOid;
}

/* Whether the type is a schema's nested table type. */
static bool
nested_table_type(Oid type)
{
	HeapTuple	tup;
	bool		domain;
	char	   *name;

	if (!OidIsValid(type) || type < FirstNormalObjectId)
		return false;
	tup = SearchSysCache1(TYPEOID, ObjectIdGetDatum(type));
	if (!HeapTupleIsValid(tup))
		return false;
	domain = ((Form_pg_type) GETSTRUCT(tup))->typtype == TYPTYPE_DOMAIN;
	name = pstrdup(NameStr(((Form_pg_type) GETSTRUCT(tup))->typname));
	ReleaseSysCache(tup);
	/* (Names with a "$" are the PL/SQL translator's own domains.) */
	if (!domain || strchr(name, '$') != NULL || !OidIsValid(get_element_type(getBaseType(type))))
		return false;
	return !has_constraint(type, "VARRAY_LIMIT");
}

static bool
is_nested_comparison(Node *node)
{
	OpExpr	   *op;

	if (!IsA(node, OpExpr))
		return false;
	op = (OpExpr *) node;
	if ((op->opno != ARRAY_EQ_OP && op->opno != NESTED_ARRAY_NE_OP) || list_length(op->args) != 2)
		return false;
	return nested_table_type(written_type(linitial(op->args))) ||
		nested_table_type(written_type(lsecond(op->args)));
}

/* The MULTISET operators' functions, looked up once they exist. */
static Oid	multiset_functions[3];

static void
find_multiset_functions(void)
{
	static const char *const names[3] = {"ora$ms_union", "ora$ms_intersect", "ora$ms_except"};
	Oid			types[3] = {ANYCOMPATIBLEARRAYOID, ANYCOMPATIBLEARRAYOID, BOOLOID};

	for (int k = 0; k < 3; ++k)
		if (!OidIsValid(multiset_functions[k]))
			multiset_functions[k] =
				LookupFuncName(list_make2(makeString("SYS"), makeString((char *) names[k])), 3, types, true);
}

/* A VARRAY given to a MULTISET operator: ORA-00932, as in Oracle. */
static void
refuse_varray_operand(Node *node)
{
	FuncExpr   *call;
	ListCell   *lc;
	bool		multiset = false;

	if (!IsA(node, FuncExpr))
		return;
	call = (FuncExpr *) node;
	for (int k = 0; k < 3; ++k)
		multiset = multiset || (OidIsValid(multiset_functions[k]) && call->funcid == multiset_functions[k]);
	if (!multiset)
		return;
	foreach(lc, call->args)
	{
		Oid			type = written_type((Node *) lfirst(lc));

		if (OidIsValid(type) && type >= FirstNormalObjectId && get_typtype(type) == TYPTYPE_DOMAIN &&
			has_constraint(type, "VARRAY_LIMIT"))
		{
			HeapTuple	tup = SearchSysCache1(TYPEOID, ObjectIdGetDatum(type));
			Form_pg_type form;
			char	   *schema;
			char	   *name;

			if (!HeapTupleIsValid(tup))
				continue;
			form = (Form_pg_type) GETSTRUCT(tup);
			schema = get_namespace_name(form->typnamespace);
			name = pstrdup(NameStr(form->typname));
			ReleaseSysCache(tup);
			/* judgment: Oracle's "expected" part for a collection operand is UDT. */
			ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
							errmsg("ORA-00932: inconsistent datatypes: expected UDT got %s.%s", schema ? schema : "",
								   name)));
		}
	}
}

/* Sets *found at a nested table comparison; walks the whole tree, refusing VARRAY operands on the way. */
static bool
any_comparison(Node *node, void *context)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return query_tree_walker((Query *) node, any_comparison, context, 0);
	refuse_varray_operand(node);
	if (is_nested_comparison(node))
		*(bool *) context = true;
	return expression_tree_walker(node, any_comparison, context);
}

/* The operand as its array type, which "ora$ms_equal" takes. */
static Node *
as_array(Node *n)
{
	Oid			type = exprType(n);
	Oid			base = getBaseType(type);

	if (base == type)
		return n;
	return (Node *) makeRelabelType((Expr *) n, base, -1, exprCollation(n), COERCE_IMPLICIT_CAST);
}

static Node *
rewrite(Node *node, void *context)
{
	Oid			equal = *(Oid *) context;

	if (node == NULL)
		return NULL;
	if (IsA(node, Query))
		return (Node *) query_tree_mutator((Query *) node, rewrite, context, QTW_DONT_COPY_QUERY);
	if (is_nested_comparison(node))
	{
		OpExpr	   *op = (OpExpr *) node;
		List	   *args = list_make2(as_array(rewrite(linitial(op->args), context)),
									  as_array(rewrite(lsecond(op->args), context)));
		FuncExpr   *call = makeFuncExpr(equal, BOOLOID, args, InvalidOid, op->inputcollid, COERCE_EXPLICIT_CALL);

		call->location = op->location;
		if (op->opno == NESTED_ARRAY_NE_OP)
			return (Node *) makeBoolExpr(NOT_EXPR, list_make1(call), op->location);
		return (Node *) call;
	}
	return expression_tree_mutator(node, rewrite, context);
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
	bool		found = false;

	find_multiset_functions();
	/* Looked for first: hardly any statement compares nested tables. */
	if (target && IsA(target, Query))
		any_comparison(target, &found);
	if (found)
	{
		Oid			types[2] = {ANYCOMPATIBLEARRAYOID, ANYCOMPATIBLEARRAYOID};
		Oid			equal = LookupFuncName(list_make2(makeString("SYS"), makeString("ora$ms_equal")), 2, types,
										   true);

		if (OidIsValid(equal))
			rewrite(target, &equal);
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
nested_table_equality_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
