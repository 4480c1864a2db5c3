/*
 * Every table has a ROWID, one made by CREATE TABLE ... AS SELECT too, and
 * its rows are new rows with identities of their own: the event trigger of
 * sql/ctas_rowids.sql gives the table its ROWID column once it is made.
 *
 * What the query brings of other tables' row identities (`*` and `t.*`
 * expand to a table's ROWID column as well) is none of the new table's.
 * Once the query is analysed, such columns get names of their own
 * (ROWID$1, ROWID$2, ...), so that two of them (`e.*, s.*`) make no
 * duplicate column and the event trigger knows them to drop; and the names
 * of CREATE TABLE t (a, b) AS ... go to the query's own columns, which they
 * must count exactly, as Oracle has it (ORA-01730), not to those copies.
 * A ROWID the select list names itself needs a name of its own (ORA-00998).
 */
#include "postgres.h"

#include "access/table.h"
#include "catalog/namespace.h"
#include "catalog/pg_attribute.h"
#include "catalog/pg_class.h"
#include "catalog/pg_collation.h"
#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "parser/parsetree.h"
#include "lib/stringinfo.h"
#include "rewrite/rewriteHandler.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#include "utils/rel.h"
#include "utils/syscache.h"

#include "ctas_rowids.h"

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

static Oid
rowid_type(void)
{
	Oid			nsp = get_namespace_oid("SYS", true);

	return OidIsValid(nsp) ? GetSysCacheOid2(TYPENAMENSP, Anum_pg_type_oid, CStringGetDatum("ROWID"),
											 ObjectIdGetDatum(nsp))
		: InvalidOid;
}

static bool keeps_not_null(Query *query, Expr *expr, int depth);

static bool
column_not_null(Oid rel, AttrNumber attnum)
{
	HeapTuple	tup = SearchSysCache2(ATTNUM, ObjectIdGetDatum(rel), Int16GetDatum(attnum));
	bool		not_null = false;

	if (HeapTupleIsValid(tup))
	{
		Form_pg_attribute att = (Form_pg_attribute) GETSTRUCT(tup);

		not_null = att->attnotnull && !att->attisdropped;
		ReleaseSysCache(tup);
	}
	return not_null;
}

/* Whether range table entry rtindex is under the side of an outer join that
 * may bring no row, where its columns are NULL whatever they hold. */
static bool
on_null_side(Node *node, int rtindex, bool nullable, bool *found)
{
	if (node == NULL)
		return false;
	if (IsA(node, RangeTblRef))
	{
		if (((RangeTblRef *) node)->rtindex != rtindex)
			return false;
		*found = true;
		return nullable;
	}
	if (IsA(node, FromExpr))
	{
		ListCell   *l;

		foreach(l, ((FromExpr *) node)->fromlist)
		{
			bool		r = on_null_side(lfirst(l), rtindex, nullable, found);

			if (*found)
				return r;
		}
		return false;
	}
	if (IsA(node, JoinExpr))
	{
		JoinExpr   *j = (JoinExpr *) node;
		bool		r;

		if (j->rtindex == rtindex)
		{
			*found = true;
			return nullable;
		}
		r = on_null_side(j->larg, rtindex,
						 nullable || j->jointype == JOIN_RIGHT || j->jointype == JOIN_FULL, found);
		if (*found)
			return r;
		return on_null_side(j->rarg, rtindex, nullable || j->jointype == JOIN_LEFT || j->jointype == JOIN_FULL,
							found);
	}
	return false;
}

static bool
output_keeps_not_null(Query *query, AttrNumber resno, int depth)
{
	TargetEntry *te;

	if (query == NULL || query->setOperations != NULL)
		return false;
	te = get_tle_by_resno(query->targetList, resno);
	return te != NULL && !te->resjunk && keeps_not_null(query, te->expr, depth + 1);
}

/*
 * Oracle gives a column of a table made by a query the NOT NULL constraint
 * of the column it is selected from as it stands (through views and
 * subqueries too), and nothing of an expression's. A column an outer join
 * may leave empty keeps none: the statement would refuse its own rows.
 */
static bool
keeps_not_null(Query *query, Expr *expr, int depth)
{
	Var		   *var;
	RangeTblEntry *rte;
	bool		found = false;

	if (depth > 32 || expr == NULL || !IsA(expr, Var))
		return false;
	var = (Var *) expr;
	if (var->varlevelsup != 0 || var->varattno <= 0 || var->varno < 1 || var->varno > list_length(query->rtable))
		return false;
	if (on_null_side((Node *) query->jointree, var->varno, false, &found))
		return false;
	rte = rt_fetch(var->varno, query->rtable);
	switch (rte->rtekind)
	{
		case RTE_RELATION:
			if (rte->relkind == RELKIND_RELATION || rte->relkind == RELKIND_PARTITIONED_TABLE)
				return column_not_null(rte->relid, var->varattno);
			if (rte->relkind == RELKIND_VIEW)
			{
				Relation	view = table_open(rte->relid, AccessShareLock);
				bool		kept = output_keeps_not_null(get_view_query(view), var->varattno, depth);

				table_close(view, AccessShareLock);
				return kept;
			}
			return false;
		case RTE_SUBQUERY:
			return output_keeps_not_null(rte->subquery, var->varattno, depth);
		case RTE_JOIN:
			if (var->varattno > list_length(rte->joinaliasvars))
				return false;
			return keeps_not_null(query, list_nth(rte->joinaliasvars, var->varattno - 1), depth + 1);
		default:
			return false;
	}
}

static void
name_copies(CreateTableAsStmt *ctas, Query *query, Oid rowid)
{
	List	   *names = ctas->into->colNames;
	ListCell   *next_name = list_head(names);
	List	   *all = NIL;
	ListCell   *l;
	int			copies = 0;
	int			own = 0;
	StringInfoData not_null;

	/*
	 * Which of the table's own columns keep NOT NULL, by position, for the
	 * event trigger of sql/ctas_rowids.sql, which alone sees the table made:
	 * "1,3:NAME", local to the statement's transaction.
	 */
	initStringInfo(&not_null);

	foreach(l, query->targetList)
	{
		TargetEntry *te = (TargetEntry *) lfirst(l);

		if (te->resjunk)
			continue;
		if (exprType((Node *) te->expr) == rowid && te->resname && strcmp(te->resname, "ROWID") == 0)
		{
			char		name[NAMEDATALEN];

			snprintf(name, sizeof name, "ROWID$%d", ++copies);
			te->resname = pstrdup(name);
			all = lappend(all, makeString(te->resname));
			continue;
		}
		own++;
		if (!query->setOperations && keeps_not_null(query, te->expr, 0))
			appendStringInfo(&not_null, "%s%d", not_null.len ? "," : "", own);
		/*
		 * A row identity selected under a name of its own (ROWID r) is a
		 * column of the table: it keeps the text (Oracle's column would be
		 * of type ROWID), not the type that marks the table's own identity,
		 * which the dictionary and the client hide.
		 */
		if (exprType((Node *) te->expr) == rowid)
		{
			int32		typmod = -1;
			Oid			base = getBaseTypeAndTypmod(rowid, &typmod);

			te->expr = (Expr *) makeRelabelType(te->expr, base, typmod, DEFAULT_COLLATION_OID, COERCE_IMPLICIT_CAST);
		}
		if (names == NIL && te->resname && strcmp(te->resname, "ROWID") == 0)
			ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR),
							errmsg("ORA-00998: must name this expression with a column alias")));
		if (next_name)
		{
			all = lappend(all, lfirst(next_name));
			next_name = lnext(names, next_name);
		}
		else
			all = lappend(all, makeString(pstrdup(te->resname ? te->resname : "?column?")));
	}
	appendStringInfo(&not_null, ":%s", ctas->into->rel->relname);
	(void) set_config_option("sandbox.ctas_not_null", not_null.data, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_LOCAL,
							 true, 0, false);
	if (names == NIL)
		return;
	if (list_length(names) != own)
		ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("ORA-01730: invalid number of column names specified")));
	if (copies > 0)
	{
		IntoClause *into = copyObject(ctas->into);

		into->colNames = all;
		ctas->into = into;
	}
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	if (query->commandType == CMD_UTILITY && query->utilityStmt && IsA(query->utilityStmt, CreateTableAsStmt))
	{
		CreateTableAsStmt *ctas = (CreateTableAsStmt *) query->utilityStmt;

		/* (A temporary table is the personality's own: a cursor's row type.) */
		if (ctas->objtype == OBJECT_TABLE && !ctas->is_select_into && ctas->into && ctas->into->rel &&
			ctas->into->rel->relpersistence != RELPERSISTENCE_TEMP && ctas->query && IsA(ctas->query, Query))
		{
			Oid			rowid = rowid_type();

			if (OidIsValid(rowid))
				name_copies(ctas, (Query *) ctas->query, rowid);
		}
	}
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
ctas_rowids_init(void)
{
	static bool hooked = false;

	/* Once, as date_literals_init: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
