/*
 * A NUMBER beside an INTERVAL (`n + INTERVAL '1' DAY`, `n > INTERVAL ...`)
 * and EXTRACT from a NUMBER are refused by Oracle when the statement is
 * compiled. The server's first analysis must let them pass (sql/
 * date_differences.sql): a DATE − TIMESTAMP is a number of days there and
 * becomes an interval only when date_differences.c analyses the statement
 * again. What is still a NUMBER after that is the user's own, and is
 * refused here, so a PL/SQL unit holding one does not compile, as in
 * Oracle, instead of failing when the statement runs.
 */
#include "postgres.h"

#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "parser/parse_func.h"

#include "interval_operands.h"

typedef struct Refused
{
	Oid			compared[2];	/* "SYS".ora_number_not_interval(numeric, interval), (interval, numeric) */
	Oid			added[2];		/* "SYS".ora_number_plus_interval(...) */
	Oid			extract;		/* pg_catalog.extract(text, numeric) */
} Refused;

static Oid
function(const char *schema, const char *name, Oid a, Oid b)
{
	Oid			types[2] = {a, b};

	return LookupFuncName(list_make2(makeString((char *) schema), makeString((char *) name)), 2, types, true);
}

static bool
refuse(Node *node, Refused *r)
{
	Oid			fn = InvalidOid;

	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return query_tree_walker((Query *) node, refuse, r, 0);
	if (IsA(node, OpExpr))
		fn = ((OpExpr *) node)->opfuncid;
	else if (IsA(node, FuncExpr))
		fn = ((FuncExpr *) node)->funcid;
	if (OidIsValid(fn))
	{
		if (fn == r->compared[0] || fn == r->compared[1])
			ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
							errmsg("ORA-00932: inconsistent datatypes: expected INTERVAL DAY TO SECOND got NUMBER")));
		if (fn == r->added[0] || fn == r->added[1])
			ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
							errmsg("ORA-30081: invalid data type for datetime/interval arithmetic")));
		if (fn == r->extract)
			ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
							errmsg("ORA-30076: invalid extract field for extract source")));
	}
	return expression_tree_walker(node, refuse, r);
}

void
interval_operands_check(Query *query)
{
	static Refused r;
	static bool found = false;

	/* looked up once they exist (not before the personality is installed) */
	if (!found)
	{
		r.compared[0] = function("SYS", "ora_number_not_interval", NUMERICOID, INTERVALOID);
		r.compared[1] = function("SYS", "ora_number_not_interval", INTERVALOID, NUMERICOID);
		r.added[0] = function("SYS", "ora_number_plus_interval", NUMERICOID, INTERVALOID);
		r.added[1] = function("SYS", "ora_number_plus_interval", INTERVALOID, NUMERICOID);
		r.extract = function("pg_catalog", "extract", TEXTOID, NUMERICOID);
		if (!OidIsValid(r.compared[0]) || !OidIsValid(r.compared[1]) || !OidIsValid(r.added[0]) ||
			!OidIsValid(r.added[1]) || !OidIsValid(r.extract))
			return;
		found = true;
	}
	if (query->utilityStmt && IsA(query->utilityStmt, DeclareCursorStmt))
		refuse(((DeclareCursorStmt *) query->utilityStmt)->query, &r);
	else if (query->utilityStmt == NULL)
		refuse((Node *) query, &r);
}
