/*
 * String literals that become DATEs are read as Oracle reads them: in the
 * session's NLS_DATE_FORMAT, with RR's two-digit years.
 *
 * The server turns a quoted literal into a date while it analyses the
 * statement, with its own date input (which reads '15-MAR-65' as 2065 and
 * knows nothing of NLS_DATE_FORMAT), and a DATE is a domain over timestamp,
 * to which no cast of ours applies. So once a statement is analysed, every
 * literal the server read for a DATE on its own account (a DATE column of
 * INSERT ... VALUES or UPDATE ... SET, a DATE parameter, a comparison with a
 * DATE) is read again, from the statement's text, by "SYS".ora_as_date when
 * the statement runs, so a later ALTER SESSION SET NLS_DATE_FORMAT counts as
 * well, and so is CAST('...' AS DATE). A typed literal (DATE '1965-03-15',
 * always in the ISO form) keeps the server's reading. A DATE column's
 * default string is read likewise, at each insert.
 *
 * The other way, a TIMESTAMP written as text without a model takes
 * NLS_TIMESTAMP_FORMAT where the server's types would give it the DATE's.
 */
#include "postgres.h"

#include "catalog/namespace.h"
#include "catalog/pg_collation.h"
#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parse_func.h"
#include "parser/parse_type.h"
#include "tcop/utility.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/fmgroids.h"
#include "utils/datetime.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"

#include "date_literals.h"
#include "timestamp_text.h"

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;
static ProcessUtility_hook_type prev_process_utility = NULL;

typedef struct DateLiterals
{
	const char *source;
	Oid			date_type;		/* oracle.date */
	Oid			as_date;		/* "SYS".ora_as_date(text), when found */
	Oid			sys_schema;		/* "SYS" and oracle, when asked */
	Oid			oracle_schema;
} DateLiterals;

static Oid
oracle_date_type(void)
{
	static Oid	cached = InvalidOid;

	if (!OidIsValid(cached))
	{
		Oid			nsp = get_namespace_oid("oracle", true);

		if (OidIsValid(nsp))
			cached = GetSysCacheOid2(TYPENAMENSP, Anum_pg_type_oid, CStringGetDatum("date"),
									 ObjectIdGetDatum(nsp));
	}
	return cached;
}

static const char *
skip_blanks(const char *p)
{
	while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
		p++;
	return p;
}

/*
 * Whether the literal at `location` has its type written before it
 * (DATE '1965-03-15', TIMESTAMP '...' as the translator writes them): Oracle
 * reads those in their fixed ISO form, not in the session's format.
 */
static bool
typed_literal(const char *source, int location)
{
	static const char *const types[] = {"date", "timestamp", "timestamptz", "zone"};
	int			end = location,
				start;
	int			i;

	while (end > 0 && (source[end - 1] == ' ' || source[end - 1] == '\t' || source[end - 1] == '\r' ||
					   source[end - 1] == '\n'))
		end--;
	for (start = end; start > 0 && (isalnum((unsigned char) source[start - 1]) || source[start - 1] == '_'); start--)
		;
	for (i = 0; i < (int) lengthof(types); i++)
		if (end - start == (int) strlen(types[i]) && pg_strncasecmp(source + start, types[i], end - start) == 0)
			return true;
	return false;
}

/*
 * The text of the plain quoted literal at `location` ('it''s' gives it's),
 * or NULL when something else stands there (a type name, E'...', U&'...',
 * a literal continued on the next line).
 */
char *
ora_literal_at(const char *source, int location)
{
	const char *p;
	StringInfoData out;

	if (source == NULL || location < 0 || (int) strlen(source) <= location)
		return NULL;
	/* CAST('15-MAR-65' AS DATE) is placed at CAST. */
	if (pg_strncasecmp(source + location, "CAST", 4) == 0)
	{
		p = skip_blanks(source + location + 4);
		if (*p++ != '(')
			return NULL;
		location = (int) (skip_blanks(p) - source);
	}
	if (source[location] != '\'' || typed_literal(source, location))
		return NULL;
	initStringInfo(&out);
	for (p = source + location + 1;; p++)
	{
		if (*p == '\0')
			return NULL;
		if (*p == '\'')
		{
			if (p[1] == '\'')
			{
				appendStringInfoChar(&out, '\'');
				p++;
				continue;
			}
			break;
		}
		appendStringInfoChar(&out, *p);
	}
	/* 'a' <newline> 'b' is one literal to the server. */
	for (p++; *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'; p++)
		if (*p == '\n')
		{
			p = skip_blanks(p);
			break;
		}
	if (*p == '\'')
		return NULL;
	/* '4000-01-01'::timestamp is the personality's own, typed, literal. */
	if (p[0] == ':' && p[1] == ':')
		return NULL;
	return out.data;
}

/* Whether `node` is a constant of one of the server's date types. */
static bool
is_datetime(Node *node)
{
	Oid			type = node && IsA(node, Const) ? ((Const *) node)->consttype : InvalidOid;

	return type == TIMESTAMPOID || type == DATEOID || type == TIMESTAMPTZOID;
}

/*
 * Whether `text` is what the server read into `c`: the location must have
 * led to the literal the constant came from.
 */
static bool
same_reading(const char *text, Const *c)
{
	MemoryContext mcx = CurrentMemoryContext;
	volatile bool same = false;

	PG_TRY();
	{
		if (c->consttype == DATEOID)
			same = DatumGetDateADT(DirectFunctionCall1(date_in, CStringGetDatum(text))) ==
				DatumGetDateADT(c->constvalue);
		else if (c->consttype == TIMESTAMPTZOID)
			same = DatumGetTimestampTz(DirectFunctionCall3(timestamptz_in, CStringGetDatum(text),
														   ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1))) ==
				DatumGetTimestampTz(c->constvalue);
		else
			same = DatumGetTimestamp(DirectFunctionCall3(timestamp_in, CStringGetDatum(text),
														 ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1))) ==
				DatumGetTimestamp(c->constvalue);
	}
	PG_CATCH();
	{
		MemoryContextSwitchTo(mcx);
		FlushErrorState();
	}
	PG_END_TRY();
	return same;
}

/*
 * `node` as Oracle reads it when it is a literal the server read as a
 * timestamp; otherwise `node` itself.
 */
static Node *
reread(Node *node, DateLiterals *cx)
{
	Const	   *c;
	char	   *text;
	FuncExpr   *call;
	Const	   *arg;

	if (node == NULL || !IsA(node, Const))
		return node;
	c = (Const *) node;
	if (!is_datetime(node) || c->constisnull || c->location < 0)
		return node;
	text = ora_literal_at(cx->source, c->location);
	if (text == NULL || !same_reading(text, c))
		return node;
	if (!OidIsValid(cx->as_date))
	{
		Oid			argtype = TEXTOID;

		cx->as_date = LookupFuncName(list_make2(makeString("SYS"), makeString("ora_as_date")), 1, &argtype, true);
		if (!OidIsValid(cx->as_date))
			return node;
	}
	arg = makeConst(TEXTOID, -1, DEFAULT_COLLATION_OID, -1, PointerGetDatum(cstring_to_text(text)), false, false);
	arg->location = c->location;
	call = makeFuncExpr(cx->as_date, cx->date_type, list_make1(arg), InvalidOid, DEFAULT_COLLATION_OID,
						COERCE_EXPLICIT_CALL);
	call->location = c->location;
	node = (Node *) makeRelabelType((Expr *) call, TIMESTAMPOID, c->consttypmod, InvalidOid, COERCE_IMPLICIT_CAST);
	/*
	 * Oracle's date functions, given an untyped literal, take the server's
	 * date (orafce's, without a time) or timestamptz (ours, for SYSTIMESTAMP).
	 */
	if (c->consttype != TIMESTAMPOID)
		node = (Node *) makeFuncExpr(c->consttype == DATEOID ? F_DATE_TIMESTAMP : F_TIMESTAMPTZ_TIMESTAMP,
									 c->consttype, list_make1(node), InvalidOid, InvalidOid, COERCE_IMPLICIT_CAST);
	return node;
}

/* Whether `node` is a DATE seen through the server's relabelling to timestamp. */
static bool
is_date(Node *node, DateLiterals *cx)
{
	while (node && IsA(node, RelabelType))
	{
		if (((RelabelType *) node)->resulttype == cx->date_type)
			return true;
		node = (Node *) ((RelabelType *) node)->arg;
	}
	return node && exprType(node) == cx->date_type;
}

/* Whether `fn` is one of the personality's functions (schema SYS or oracle). */
static bool
is_personality(Oid fn, DateLiterals *cx)
{
	Oid			nsp = get_func_namespace(fn);

	if (!OidIsValid(cx->sys_schema))
	{
		cx->sys_schema = get_namespace_oid("SYS", true);
		cx->oracle_schema = get_namespace_oid("oracle", true);
	}
	return OidIsValid(nsp) && (nsp == cx->sys_schema || nsp == cx->oracle_schema);
}

static Oid
sys_function(const char *name, int nargs, Oid a, Oid b)
{
	Oid			types[2] = {a, b};

	return LookupFuncName(list_make2(makeString("SYS"), makeString(pstrdup(name))), nargs, types, true);
}

/*
 * TO_CHAR(t), DBMS_OUTPUT.PUT_LINE(t) and t || '...': the function of `*args` (`fn`) in place of the
 * one that writes a DATE, for a TIMESTAMP (a timestamp with fractions of a
 * second, timestamp_digits; a DATE is a timestamp(0), and one that went
 * through a polymorphic function such as NVL or LAG has no modifier left).
 * Both are given the digits its type keeps; || concatenates the text
 * TO_CHAR(t) gives instead, as an operator takes no third argument.
 */
static void
timestamp_text(List **args, Oid *fn)
{
	int			n = list_length(*args);
	int			digits;
	Oid			to;

	if (n == 1 && (digits = timestamp_digits(linitial(*args))) > 0)
	{
		if ((*fn == sys_function("to_char", 1, TIMESTAMPOID, InvalidOid) ||
			 *fn == sys_function("PLSQL$TEXT", 1, TIMESTAMPOID, InvalidOid)) &&
			OidIsValid(to = sys_function("ora_timestamp_text", 2, TIMESTAMPOID, INT4OID)))
		{
			*fn = to;
			*args = lappend(*args, makeConst(INT4OID, -1, InvalidOid, sizeof(int32), Int32GetDatum(digits), false,
											 true));
		}
	}
	else if (n == 2 && (timestamp_digits(linitial(*args)) > 0 || timestamp_digits(lsecond(*args)) > 0))
	{
		Oid			a = exprType(linitial(*args)),
					b = exprType(lsecond(*args));
		Oid			text_of;
		ListCell   *l;

		if ((a == TEXTOID || b == TEXTOID) && *fn == sys_function("ora_concat", 2, a, b) &&
			OidIsValid(to = sys_function("ora_concat", 2, TEXTOID, TEXTOID)) &&
			OidIsValid(text_of = sys_function("ora_timestamp_text", 2, TIMESTAMPOID, INT4OID)))
		{
			foreach(l, *args)
				if ((digits = timestamp_digits(lfirst(l))) > 0)
					lfirst(l) = makeFuncExpr(text_of, TEXTOID,
											 list_make2(lfirst(l), makeConst(INT4OID, -1, InvalidOid, sizeof(int32),
																			 Int32GetDatum(digits), false, true)),
											 DEFAULT_COLLATION_OID, InvalidOid, COERCE_EXPLICIT_CALL);
			*fn = to;
		}
	}
}

static bool
walk(Node *node, DateLiterals *cx)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return query_tree_walker((Query *) node, walk, cx, 0);
	if (IsA(node, CoerceToDomain))
	{
		CoerceToDomain *d = (CoerceToDomain *) node;

		/*
		 * A DATE the column, parameter or variable decides, or a CAST. A
		 * typed literal (DATE '1965-03-15') is placed at its type's name.
		 */
		if (d->resulttype == cx->date_type)
		{
			if (d->arg && IsA(d->arg, FuncExpr) && ((FuncExpr *) d->arg)->funcformat == COERCE_IMPLICIT_CAST &&
				list_length(((FuncExpr *) d->arg)->args) == 2)
			{
				/* the length coercion to timestamp(0) */
				ListCell   *first = list_head(((FuncExpr *) d->arg)->args);

				lfirst(first) = reread((Node *) lfirst(first), cx);
			}
			else
				d->arg = (Expr *) reread((Node *) d->arg, cx);
		}
	}
	else if (IsA(node, FuncExpr))
	{
		FuncExpr   *f = (FuncExpr *) node;

		/*
		 * ADD_MONTHS('15-MAR-65', 1): Oracle's date functions take DATEs,
		 * which the personality declares as timestamps.
		 */
		ListCell   *a;
		bool		literal = false;

		foreach(a, f->args)
			literal = literal || is_datetime((Node *) lfirst(a));
		if (literal && f->funcformat == COERCE_EXPLICIT_CALL && is_personality(f->funcid, cx))
			foreach(a, f->args)
				lfirst(a) = reread((Node *) lfirst(a), cx);
		timestamp_text(&f->args, &f->funcid);
	}
	else if (IsA(node, OpExpr) && list_length(((OpExpr *) node)->args) == 2)
	{
		/* d > '...': the server typed the literal after the DATE. */
		OpExpr	   *op = (OpExpr *) node;
		ListCell   *l = list_nth_cell(op->args, 0),
				   *r = list_nth_cell(op->args, 1);

		if (is_date((Node *) lfirst(l), cx))
			lfirst(r) = reread((Node *) lfirst(r), cx);
		else if (is_date((Node *) lfirst(r), cx))
			lfirst(l) = reread((Node *) lfirst(l), cx);
		timestamp_text(&op->args, &op->opfuncid);
	}
	else if (IsA(node, CoalesceExpr) || IsA(node, MinMaxExpr))
	{
		/* NVL(d, '...'): the literal takes the DATE's type */
		List	   *args = IsA(node, CoalesceExpr) ? ((CoalesceExpr *) node)->args : ((MinMaxExpr *) node)->args;
		ListCell   *a;
		bool		date = false;

		foreach(a, args)
			date = date || is_date((Node *) lfirst(a), cx);
		if (date)
			foreach(a, args)
				lfirst(a) = reread((Node *) lfirst(a), cx);
	}
	else if (IsA(node, CaseExpr))
	{
		/* DECODE(x, 1, d, '...'), CASE ... THEN d ELSE '...' END */
		CaseExpr   *c = (CaseExpr *) node;
		ListCell   *w;
		bool		date = is_date((Node *) c->defresult, cx);

		foreach(w, c->args)
			date = date || is_date((Node *) ((CaseWhen *) lfirst(w))->result, cx);
		if (date)
		{
			c->defresult = (Expr *) reread((Node *) c->defresult, cx);
			foreach(w, c->args)
				((CaseWhen *) lfirst(w))->result = (Expr *) reread((Node *) ((CaseWhen *) lfirst(w))->result, cx);
		}
	}
	else if (IsA(node, ScalarArrayOpExpr) && list_length(((ScalarArrayOpExpr *) node)->args) == 2)
	{
		/* d IN ('...', '...') */
		ScalarArrayOpExpr *op = (ScalarArrayOpExpr *) node;
		Node	   *items = (Node *) lsecond(op->args);

		if (is_date((Node *) linitial(op->args), cx) && items && IsA(items, ArrayExpr))
		{
			ListCell   *e;

			foreach(e, ((ArrayExpr *) items)->elements)
				lfirst(e) = reread((Node *) lfirst(e), cx);
		}
	}
	return expression_tree_walker(node, walk, cx);
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	DateLiterals cx;

	cx.source = pstate ? pstate->p_sourcetext : NULL;
	cx.date_type = cx.source ? oracle_date_type() : InvalidOid;
	cx.as_date = InvalidOid;
	cx.sys_schema = InvalidOid;
	cx.oracle_schema = InvalidOid;
	if (OidIsValid(cx.date_type))
	{
		Node	   *u = query->utilityStmt;

		if (query->commandType != CMD_UTILITY)
			walk((Node *) query, &cx);
		else if (IsA(u, CallStmt))
			walk((Node *) ((CallStmt *) u)->funcexpr, &cx);
		else if (IsA(u, ExplainStmt))
			walk(((ExplainStmt *) u)->query, &cx);
		else if (IsA(u, CreateTableAsStmt))
			walk(((CreateTableAsStmt *) u)->query, &cx);
		else if (IsA(u, DeclareCursorStmt))
			walk(((DeclareCursorStmt *) u)->query, &cx);
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

/* Whether `tn` names the DATE type. */
static bool
names_date(TypeName *tn, Oid date_type)
{
	Type		t = tn ? LookupTypeName(NULL, tn, NULL, true) : NULL;
	bool		date;

	if (t == NULL)
		return false;
	date = typeTypeId(t) == date_type;
	ReleaseSysCache(t);
	return date;
}

/* A DATE's default written as a string, read when a row takes it. */
static Node *
default_read(Node *expr)
{
	A_Const    *c = (A_Const *) expr;

	if (expr == NULL || !IsA(expr, A_Const) || c->isnull || !IsA(&c->val, String))
		return expr;
	return (Node *) makeFuncCall(list_make2(makeString("SYS"), makeString("ora_as_date")), list_make1(expr),
								 COERCE_EXPLICIT_CALL, c->location);
}

/* The defaults among a column definition's constraints. */
static void
column_defaults(ColumnDef *col, Oid date_type)
{
	ListCell   *l;

	if (!names_date(col->typeName, date_type))
		return;
	foreach(l, col->constraints)
	{
		Constraint *con = (Constraint *) lfirst(l);

		if (IsA(con, Constraint) && con->contype == CONSTR_DEFAULT)
			con->raw_expr = default_read(con->raw_expr);
	}
}

/*
 * CREATE TABLE t (d DATE DEFAULT '15-MAR-65'), ALTER TABLE ... ADD or SET
 * DEFAULT: the server would read the string once, with its own date input;
 * Oracle reads it at each insert, in the session's date format.
 */
static void
process_utility(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	Node	   *u = pstmt->utilityStmt;
	Oid			date_type = (IsA(u, CreateStmt) || IsA(u, AlterTableStmt)) ? oracle_date_type() : InvalidOid;

	if (OidIsValid(date_type))
	{
		ListCell   *l;

		if (readOnlyTree)
		{
			pstmt = copyObject(pstmt);
			u = pstmt->utilityStmt;
			readOnlyTree = false;
		}
		if (IsA(u, CreateStmt))
		{
			foreach(l, ((CreateStmt *) u)->tableElts)
				if (IsA(lfirst(l), ColumnDef))
					column_defaults((ColumnDef *) lfirst(l), date_type);
		}
		else
		{
			AlterTableStmt *alter = (AlterTableStmt *) u;
			Oid			rel = RangeVarGetRelid(alter->relation, NoLock, true);

			foreach(l, alter->cmds)
			{
				AlterTableCmd *cmd = (AlterTableCmd *) lfirst(l);
				ListCell   *m;
				bool		date;

				if (cmd->subtype == AT_AddColumn && cmd->def && IsA(cmd->def, ColumnDef))
					column_defaults((ColumnDef *) cmd->def, date_type);
				if (cmd->subtype != AT_ColumnDefault || cmd->name == NULL)
					continue;
				/* the column's type, or the one the same statement gives it */
				date = OidIsValid(rel) && get_atttype(rel, get_attnum(rel, cmd->name)) == date_type;
				foreach(m, alter->cmds)
				{
					AlterTableCmd *other = (AlterTableCmd *) lfirst(m);

					if (other->subtype == AT_AlterColumnType && other->name && strcmp(other->name, cmd->name) == 0 &&
						other->def && IsA(other->def, ColumnDef))
						date = names_date(((ColumnDef *) other->def)->typeName, date_type);
				}
				if (date)
					cmd->def = default_read(cmd->def);
			}
		}
	}
	if (prev_process_utility)
		prev_process_utility(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
	else
		standard_ProcessUtility(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
}

void
date_literals_init(void)
{
	static bool hooked = false;

	/*
	 * Once: a session that loads the module again from another place (a
	 * moved installation) may reach this copy's function by its name, and a
	 * second hook here would call itself.
	 */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}
