/*
 * A DATE minus a TIMESTAMP (or a TIMESTAMP minus a DATE) is an INTERVAL DAY
 * TO SECOND in Oracle, where DATE minus DATE is a number of days. To the
 * server a DATE that went through a polymorphic function (LAG, NVL,
 * GREATEST) is a timestamp without a type modifier, and a DATE minus such a
 * value must stay a number; so the operator the server chooses for a DATE
 * minus a timestamp gives days, and only the statement's analysis can tell
 * a TIMESTAMP of its own: a column or variable with a precision, a TIMESTAMP
 * literal, or such a value plus or minus an INTERVAL.
 *
 * The operator's result type decides how everything around it is analysed
 * (a concatenation, a comparison, a function's argument), so the type cannot
 * be changed afterwards. When a statement holds such a difference, it is
 * analysed again from its own text with the DATE operand cast to a
 * timestamp, which makes it a difference of two timestamps: an interval, as
 * everywhere else.
 */
#include "postgres.h"

#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_func.h"
#include "parser/parse_node.h"
#include "parser/parse_type.h"
#include "parser/parser.h"
#include "plpgsql.h"

#include "date_differences.h"

typedef struct Found
{
	const char *source;
	Oid			date_minus_timestamp;	/* "SYS".ora_days(oracle.date, timestamp) */
	Oid			timestamp_minus_date;	/* "SYS".ora_days(timestamp, oracle.date) */
	List	   *date_left;		/* locations of the differences whose DATE is the left operand */
	List	   *date_right;		/* ... and the right */
} Found;

/* Whether the constant at `location` was written as TIMESTAMP '...'. */
static bool
written_as_timestamp(const Const *c, const char *source)
{
	int			end = c->location;

	if (source == NULL || end < 9 || end >= (int) strlen(source) || source[end] != '\'')
		return false;
	while (end > 0 && isspace((unsigned char) source[end - 1]))
		end--;
	if (end < 9 || pg_strncasecmp(source + end - 9, "timestamp", 9) != 0)
		return false;
	return end == 9 || !(isalnum((unsigned char) source[end - 10]) || source[end - 10] == '_' ||
						 source[end - 10] == '$' || source[end - 10] == '"');
}

/* Whether a timestamp-valued expression is a TIMESTAMP of Oracle's rather than a DATE that lost its type. */
static bool
oracle_timestamp(Node *node, const char *source)
{
	while (node && IsA(node, RelabelType))
	{
		if (exprType(node) == TIMESTAMPOID && exprTypmod(node) >= 0)
			return true;
		node = (Node *) ((RelabelType *) node)->arg;
	}
	if (node == NULL || exprType(node) != TIMESTAMPOID)
		return false;
	if (exprTypmod(node) >= 0)
		return true;
	if (IsA(node, Const))
		return written_as_timestamp((Const *) node, source);
	if (IsA(node, OpExpr) && list_length(((OpExpr *) node)->args) == 2)
	{
		Node	   *a = linitial(((OpExpr *) node)->args);
		Node	   *b = lsecond(((OpExpr *) node)->args);

		if (exprType(a) == INTERVALOID)
			return oracle_timestamp(b, source);
		if (exprType(b) == INTERVALOID)
			return oracle_timestamp(a, source);
	}
	return false;
}

static bool
find(Node *node, Found *f)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return query_tree_walker((Query *) node, find, f, 0);
	if (IsA(node, OpExpr) && list_length(((OpExpr *) node)->args) == 2 && ((OpExpr *) node)->location >= 0)
	{
		OpExpr	   *op = (OpExpr *) node;

		if (op->opfuncid == f->date_minus_timestamp && oracle_timestamp(lsecond(op->args), f->source))
			f->date_left = lappend_int(f->date_left, op->location);
		else if (op->opfuncid == f->timestamp_minus_date && oracle_timestamp(linitial(op->args), f->source))
			f->date_right = lappend_int(f->date_right, op->location);
	}
	return expression_tree_walker(node, find, f);
}

static Node *
as_timestamp(Node *operand)
{
	TypeCast   *cast = makeNode(TypeCast);

	cast->arg = operand;
	cast->typeName = SystemTypeName("timestamp");
	cast->location = -1;
	return (Node *) cast;
}

/* Casts the DATE operand of each difference found, in the raw statement. */
static bool
cast_dates(Node *node, Found *f)
{
	if (node == NULL)
		return false;
	if (IsA(node, A_Expr) && ((A_Expr *) node)->kind == AEXPR_OP && list_length(((A_Expr *) node)->name) == 1 &&
		strcmp(strVal(linitial(((A_Expr *) node)->name)), "-") == 0)
	{
		A_Expr	   *e = (A_Expr *) node;

		if (list_member_int(f->date_left, e->location))
		{
			f->date_left = list_delete_int(f->date_left, e->location);
			e->lexpr = as_timestamp(e->lexpr);
		}
		else if (list_member_int(f->date_right, e->location))
		{
			f->date_right = list_delete_int(f->date_right, e->location);
			e->rexpr = as_timestamp(e->rexpr);
		}
	}
	return raw_expression_tree_walker(node, cast_dates, f);
}

/* The statement's raw tree (what `query` was analysed from), its DATEs cast; NULL when not found. */
static RawStmt *
raw_statement(ParseState *pstate, Query *query, Found *f)
{
	RawParseMode mode = RAW_PARSE_DEFAULT;
	List	   *raw;
	ListCell   *l;

	/*
	 * PL/pgSQL's expressions (`a - b`, `x := a - b`) are parsed in modes of
	 * their own; it alone sets a column reference hook that runs first, and
	 * its hook state is then the expression.
	 */
	if (pstate->p_pre_columnref_hook && pstate->p_ref_hook_state)
		mode = ((PLpgSQL_expr *) pstate->p_ref_hook_state)->parseMode;
	raw = raw_parser(pstate->p_sourcetext, mode);
	foreach(l, raw)
	{
		RawStmt    *r = lfirst_node(RawStmt, l);
		Node	   *stmt = r->stmt;

		if (mode == RAW_PARSE_DEFAULT && r->stmt_location != query->stmt_location)
			continue;
		/* A view's query is analysed on its own, from the CREATE VIEW text. */
		if (IsA(stmt, ViewStmt) && query->utilityStmt == NULL)
		{
			stmt = ((ViewStmt *) stmt)->query;
			r = makeNode(RawStmt);
			r->stmt = stmt;
			r->stmt_location = query->stmt_location;
			r->stmt_len = query->stmt_len;
		}
		else if (IsA(stmt, DeclareCursorStmt))
			stmt = ((DeclareCursorStmt *) stmt)->query;
		if (stmt == NULL || !(IsA(stmt, SelectStmt) || IsA(stmt, InsertStmt) || IsA(stmt, UpdateStmt) ||
							  IsA(stmt, DeleteStmt) || IsA(stmt, PLAssignStmt)))
			return NULL;
		cast_dates(stmt, f);
		return f->date_left == NIL && f->date_right == NIL ? r : NULL;
	}
	return NULL;
}

bool
date_differences_analyse_again(ParseState *pstate, Query *query)
{
	Found		f;
	Oid			date_type;
	Oid			types[2];
	const char *name = "ora_days";
	RawStmt    *raw;
	ParseState *again;
	Query	   *result;

	static Oid	date_minus_timestamp = InvalidOid;
	static Oid	timestamp_minus_date = InvalidOid;

	if (pstate == NULL || pstate->p_sourcetext == NULL)
		return false;
	/* looked up once found (not before the personality is installed) */
	if (!OidIsValid(date_minus_timestamp) || !OidIsValid(timestamp_minus_date))
	{
		date_type = LookupTypeNameOid(NULL, makeTypeNameFromNameList(list_make2(makeString("oracle"),
																				makeString("date"))), true);
		if (!OidIsValid(date_type))
			return false;
		types[0] = date_type;
		types[1] = TIMESTAMPOID;
		date_minus_timestamp = LookupFuncName(list_make2(makeString("SYS"), makeString((char *) name)), 2, types, true);
		types[0] = TIMESTAMPOID;
		types[1] = date_type;
		timestamp_minus_date = LookupFuncName(list_make2(makeString("SYS"), makeString((char *) name)), 2, types, true);
		if (!OidIsValid(date_minus_timestamp) || !OidIsValid(timestamp_minus_date))
			return false;
	}
	memset(&f, 0, sizeof(f));
	f.source = pstate->p_sourcetext;
	f.date_minus_timestamp = date_minus_timestamp;
	f.timestamp_minus_date = timestamp_minus_date;
	if (query->utilityStmt && IsA(query->utilityStmt, DeclareCursorStmt))
		find(((DeclareCursorStmt *) query->utilityStmt)->query, &f);
	else if (query->utilityStmt == NULL)
		find((Node *) query, &f);
	if (f.date_left == NIL && f.date_right == NIL)
		return false;
	raw = raw_statement(pstate, query, &f);
	if (raw == NULL)
		return false;

	again = make_parsestate(NULL);
	again->p_sourcetext = pstate->p_sourcetext;
	again->p_queryEnv = pstate->p_queryEnv;
	again->p_resolve_unknowns = pstate->p_resolve_unknowns;
	again->p_pre_columnref_hook = pstate->p_pre_columnref_hook;
	again->p_post_columnref_hook = pstate->p_post_columnref_hook;
	again->p_paramref_hook = pstate->p_paramref_hook;
	again->p_coerce_param_hook = pstate->p_coerce_param_hook;
	again->p_ref_hook_state = pstate->p_ref_hook_state;
	result = transformTopLevelStmt(again, raw);
	free_parsestate(again);
	result->queryId = query->queryId;
	*query = *result;
	return true;
}
