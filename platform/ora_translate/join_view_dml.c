/*
 * INSERT, UPDATE and DELETE through a join view, as Oracle does them: the
 * change goes to the view's key-preserved table, a table whose rows each
 * appear at most once in the view because every other table is joined to
 * it by that table's whole unique key (an equality on each key column, to
 * a column of a table already joined so, or to a constant). The server
 * changes views of one table only, so the statement on such a view is
 * turned, right after its analysis, into the same statement on that table
 * joined to the view's other tables (UPDATE t ... FROM others, where the
 * view's conditions hold), with the view's owner's rights on its tables.
 *
 * Refused as in Oracle: a column of a table that is not key-preserved
 * (ORA-01779), columns of two tables in one statement (ORA-01776), DELETE
 * from a view without exactly one key-preserved table (ORA-01752), a column
 * that is an expression (ORA-01733). Views that are no plain inner join of
 * tables (DISTINCT, GROUP BY, outer joins, set operators, ...), views WITH
 * CHECK OPTION and views with INSTEAD OF triggers for the change are left
 * to the server and the translator's own refusals, as before.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/table.h"
#include "catalog/pg_class.h"
#include "catalog/pg_index.h"
#include "fmgr.h"
#include "funcapi.h"
#include "miscadmin.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "optimizer/optimizer.h"
#include "parser/analyze.h"
#include "parser/parsetree.h"
#include "rewrite/rewriteHandler.h"
#include "rewrite/rewriteManip.h"
#include "storage/lmgr.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"
#include "utils/rel.h"
#include "utils/relcache.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

void		join_view_dml_init(void);

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

/* What a join view is made of: its query (a copy) and which of its range
 * table entries are key-preserved tables. */
typedef struct JoinView
{
	Query	   *query;
	Bitmapset  *key_preserved;
	int			tables;
} JoinView;

/* A Var of the view's query down to a base table's column, through the
 * aliases of explicit joins; NULL for anything else. */
static Var *
base_var(Query *q, Node *expr)
{
	while (expr != NULL && IsA(expr, Var))
	{
		Var		   *var = (Var *) expr;
		RangeTblEntry *rte;

		if (var->varlevelsup != 0 || var->varattno <= 0)
			return NULL;
		rte = rt_fetch(var->varno, q->rtable);
		if (rte->rtekind == RTE_RELATION)
			return var;
		if (rte->rtekind != RTE_JOIN || var->varattno > list_length(rte->joinaliasvars))
			return NULL;
		expr = (Node *) list_nth(rte->joinaliasvars, var->varattno - 1);
		expr = strip_implicit_coercions(expr);
	}
	return NULL;
}

/* The conditions of the view's FROM and WHERE, when all its joins are inner
 * ones; false for any other join. */
static bool
inner_quals(Node *node, List **quals)
{
	if (node == NULL)
		return true;
	if (IsA(node, RangeTblRef))
		return true;
	if (IsA(node, FromExpr))
	{
		FromExpr   *from = (FromExpr *) node;
		ListCell   *lc;

		foreach(lc, from->fromlist)
			if (!inner_quals(lfirst(lc), quals))
				return false;
		*quals = list_concat(*quals, make_ands_implicit((Expr *) from->quals));
		return true;
	}
	if (IsA(node, JoinExpr))
	{
		JoinExpr   *join = (JoinExpr *) node;

		if (join->jointype != JOIN_INNER || !inner_quals(join->larg, quals) || !inner_quals(join->rarg, quals))
			return false;
		*quals = list_concat(*quals, make_ands_implicit((Expr *) join->quals));
		return true;
	}
	return false;
}

/* Whether a column of table rti is equated to a column of a table of
 * `determined` or to a constant. */
static bool
column_determined(Query *q, List *quals, int rti, AttrNumber attno, Bitmapset *determined)
{
	ListCell   *lc;

	foreach(lc, quals)
	{
		Node	   *qual = lfirst(lc);
		OpExpr	   *op;
		Node	   *l,
				   *r;
		int			side;

		if (!IsA(qual, OpExpr) || list_length(((OpExpr *) qual)->args) != 2)
			continue;
		op = (OpExpr *) qual;
		if (!op_mergejoinable(op->opno, exprType(linitial(op->args))))
			continue;
		l = strip_implicit_coercions(linitial(op->args));
		r = strip_implicit_coercions(lsecond(op->args));
		for (side = 0; side < 2; side++)
		{
			Var		   *mine = base_var(q, side == 0 ? l : r);
			Node	   *other = side == 0 ? r : l;
			Var		   *theirs;

			if (mine == NULL || mine->varno != rti || mine->varattno != attno)
				continue;
			if (IsA(other, Const))
				return true;
			theirs = base_var(q, other);
			if (theirs != NULL && theirs->varno != rti && bms_is_member(theirs->varno, determined))
				return true;
		}
	}
	return false;
}

/* Whether a unique key of table rti (a unique index on plain columns,
 * checked at once, for every row) has every column determined. With
 * determined NULL: whether the table has such a key at all. */
static bool
key_determined(Query *q, List *quals, int rti, Bitmapset *determined, bool any_key)
{
	RangeTblEntry *rte = rt_fetch(rti, q->rtable);
	Relation	rel = table_open(rte->relid, AccessShareLock);
	List	   *indexes = RelationGetIndexList(rel);
	ListCell   *lc;
	bool		found = false;

	foreach(lc, indexes)
	{
		HeapTuple	tuple = SearchSysCache1(INDEXRELID, ObjectIdGetDatum(lfirst_oid(lc)));
		Form_pg_index index;
		int			k;
		bool		all = true;

		if (!HeapTupleIsValid(tuple))
			continue;
		index = (Form_pg_index) GETSTRUCT(tuple);
		if (!index->indisunique || !index->indimmediate || !index->indisvalid ||
			!heap_attisnull(tuple, Anum_pg_index_indpred, NULL) ||
			!heap_attisnull(tuple, Anum_pg_index_indexprs, NULL))
		{
			ReleaseSysCache(tuple);
			continue;
		}
		for (k = 0; k < index->indnkeyatts && all; k++)
			all = index->indkey.values[k] > 0 &&
				(any_key || column_determined(q, quals, rti, index->indkey.values[k], determined));
		ReleaseSysCache(tuple);
		if (all)
		{
			found = true;
			break;
		}
	}
	list_free(indexes);
	table_close(rel, AccessShareLock);
	return found;
}

/* The view's shape when it is a plain inner join of two or more tables;
 * false for any other view. */
static bool
analyse(Relation view, JoinView *jv)
{
	Query	   *q = copyObject(get_view_query(view));
	List	   *quals = NIL;
	Bitmapset  *tables = NULL;
	ListCell   *lc;
	int			rti = 0;

	if (q->commandType != CMD_SELECT || q->setOperations != NULL || q->groupClause != NIL ||
		q->groupingSets != NIL || q->hasAggs || q->hasWindowFuncs || q->hasTargetSRFs ||
		q->distinctClause != NIL || q->havingQual != NULL || q->limitCount != NULL ||
		q->limitOffset != NULL || q->cteList != NIL || q->hasRecursive || q->rowMarks != NIL)
		return false;
	foreach(lc, q->rtable)
	{
		RangeTblEntry *rte = lfirst_node(RangeTblEntry, lc);

		rti++;
		/* What the FROM clause names (the stored query also lists the view
		 * itself twice, as OLD and NEW, named nowhere). */
		if (rte->rtekind == RTE_JOIN || !rangeTableEntry_used((Node *) q->jointree, rti, 0))
			continue;
		if (rte->rtekind != RTE_RELATION ||
			(rte->relkind != RELKIND_RELATION && rte->relkind != RELKIND_PARTITIONED_TABLE))
			return false;
		tables = bms_add_member(tables, rti);
	}
	if (bms_num_members(tables) < 2 || !inner_quals((Node *) q->jointree, &quals))
		return false;
	jv->query = q;
	jv->key_preserved = NULL;
	jv->tables = bms_num_members(tables);
	rti = -1;
	while ((rti = bms_next_member(tables, rti)) >= 0)
	{
		Bitmapset  *determined = bms_make_singleton(rti);
		bool		grew = true;

		if (!key_determined(q, quals, rti, NULL, true))
			continue;
		while (grew)
		{
			int			other = -1;

			grew = false;
			while ((other = bms_next_member(tables, other)) >= 0)
				if (!bms_is_member(other, determined) && key_determined(q, quals, other, determined, false))
				{
					determined = bms_add_member(determined, other);
					grew = true;
				}
		}
		if (bms_equal(determined, tables))
			jv->key_preserved = bms_add_member(jv->key_preserved, rti);
	}
	return true;
}

static void
refuse(const char *message)
{
	ereport(ERROR, (errcode(ERRCODE_OBJECT_NOT_IN_PREREQUISITE_STATE), errmsg("%s", message)));
}

/* The table the statement's columns (view column numbers) go to: one
 * key-preserved table, or Oracle's refusal. */
static int
target_of_columns(JoinView *jv, List *targetList)
{
	ListCell   *lc;
	int			target = 0;

	foreach(lc, targetList)
	{
		TargetEntry *tle = lfirst_node(TargetEntry, lc);
		TargetEntry *col;
		Var		   *var;

		if (tle->resjunk)
			continue;
		col = get_tle_by_resno(jv->query->targetList, tle->resno);
		var = col != NULL ? base_var(jv->query, (Node *) col->expr) : NULL;
		if (var == NULL)
			refuse("ORA-01733: virtual column not allowed here");
		if (target != 0 && target != var->varno)
			refuse("ORA-01776: cannot modify more than one base table through a join view");
		target = var->varno;
	}
	if (target != 0 && !bms_is_member(target, jv->key_preserved))
		refuse("ORA-01779: cannot modify a column which maps to a non key-preserved table");
	return target;
}

/* The statement's columns renumbered as the target table's. */
static Bitmapset *
renumber_columns(JoinView *jv, List *targetList)
{
	ListCell   *lc;
	Bitmapset  *cols = NULL;

	foreach(lc, targetList)
	{
		TargetEntry *tle = lfirst_node(TargetEntry, lc);
		Var		   *var;

		if (tle->resjunk)
			continue;
		var = base_var(jv->query, (Node *) get_tle_by_resno(jv->query->targetList, tle->resno)->expr);
		tle->resno = var->varattno;
		tle->resname = get_attname(rt_fetch(var->varno, jv->query->rtable)->relid, var->varattno, false);
		cols = bms_add_member(cols, var->varattno - FirstLowInvalidHeapAttributeNumber);
	}
	return cols;
}

static void
rewrite(Query *query)
{
	RangeTblEntry *view_rte = rt_fetch(query->resultRelation, query->rtable);
	Relation	view;
	TriggerDesc *trig;
	JoinView	jv;
	bool		handled;
	int			target = 0;
	int			offset;
	int			view_rti = query->resultRelation;
	Oid			owner;
	RangeTblEntry *target_rte;
	Bitmapset  *cols = NULL;
	ListCell   *lc;
	Query	   *out;

	view = table_open(view_rte->relid, AccessShareLock);
	trig = view->trigdesc;
	handled = !RelationHasCheckOption(view) &&
		!(trig != NULL && ((query->commandType == CMD_UPDATE && trig->trig_update_instead_row) ||
						   (query->commandType == CMD_DELETE && trig->trig_delete_instead_row) ||
						   (query->commandType == CMD_INSERT && trig->trig_insert_instead_row))) &&
		analyse(view, &jv);
	owner = view->rd_rel->relowner;
	table_close(view, AccessShareLock);
	if (!handled)
		return;
	if (query->commandType == CMD_INSERT && (query->onConflict != NULL || query->returningList != NIL))
		return;

	if (query->commandType == CMD_DELETE)
	{
		if (bms_num_members(jv.key_preserved) != 1)
			refuse("ORA-01752: cannot delete from view without exactly one key-preserved table");
		target = bms_singleton_member(jv.key_preserved);
	}
	else
		target = target_of_columns(&jv, query->targetList);
	if (target == 0)
		return;
	if (query->commandType != CMD_DELETE)
		cols = renumber_columns(&jv, query->targetList);
	/* Locked as the server locks what a statement names. */
	foreach(lc, jv.query->rtable)
	{
		RangeTblEntry *rte = lfirst_node(RangeTblEntry, lc);

		if (rte->rtekind == RTE_RELATION && foreach_current_index(lc) + 1 != target)
			LockRelationOid(rte->relid, rte->rellockmode);
	}
	rt_fetch(target, jv.query->rtable)->rellockmode = RowExclusiveLock;
	LockRelationOid(rt_fetch(target, jv.query->rtable)->relid, RowExclusiveLock);

	/* The view's tables are read and changed with its owner's rights. */
	foreach(lc, jv.query->rtable)
	{
		RangeTblEntry *rte = lfirst_node(RangeTblEntry, lc);

		if (rte->rtekind == RTE_RELATION)
			rte->checkAsUser = owner;
	}
	offset = list_length(query->rtable);

	if (query->commandType == CMD_INSERT)
	{
		/* Only the key-preserved table takes the row. */
		target_rte = copyObject(rt_fetch(target, jv.query->rtable));
		target_rte->requiredPerms = ACL_INSERT;
		target_rte->selectedCols = NULL;
		target_rte->insertedCols = cols;
		target_rte->inFromCl = false;
		query->rtable = lappend(query->rtable, target_rte);
		query->resultRelation = offset + 1;
		return;
	}

	OffsetVarNodes((Node *) jv.query, offset, 0);
	query->rtable = list_concat(query->rtable, jv.query->rtable);
	query->resultRelation = target + offset;
	target_rte = rt_fetch(query->resultRelation, query->rtable);
	if (query->commandType == CMD_UPDATE)
	{
		target_rte->requiredPerms |= ACL_UPDATE;
		target_rte->updatedCols = cols;
	}
	else
		target_rte->requiredPerms |= ACL_DELETE;

	/* The view's columns in the statement become its tables' columns, and
	 * its FROM and WHERE the statement's. */
	out = (Query *) ReplaceVarsFromTargetList((Node *) query, view_rti, 0, view_rte, jv.query->targetList,
											  REPLACEVARS_REPORT_ERROR, 0, &query->hasSubLinks);
	out->jointree->fromlist = list_delete_first(out->jointree->fromlist);
	out->jointree->fromlist = list_concat(out->jointree->fromlist, jv.query->jointree->fromlist);
	out->jointree->quals = make_and_qual(out->jointree->quals, jv.query->jointree->quals);
	out->hasSubLinks = out->hasSubLinks || jv.query->hasSubLinks;
	memcpy(query, out, sizeof(Query));
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
	if ((query->commandType == CMD_UPDATE || query->commandType == CMD_DELETE ||
		 query->commandType == CMD_INSERT) && query->resultRelation > 0 &&
		rt_fetch(query->resultRelation, query->rtable)->relkind == RELKIND_VIEW)
	{
		/* UPDATE and DELETE name only the view in their FROM. */
		if (query->commandType != CMD_INSERT &&
			!(list_length(query->jointree->fromlist) == 1 &&
			  IsA(linitial(query->jointree->fromlist), RangeTblRef) &&
			  ((RangeTblRef *) linitial(query->jointree->fromlist))->rtindex == query->resultRelation))
			return;
		rewrite(query);
	}
}

PG_FUNCTION_INFO_V1(join_view_column);

/* For USER_UPDATABLE_COLUMNS: of a join view's column, 1 when it maps to a
 * key-preserved table, 0 when not; NULL for any other relation. */
Datum
join_view_column(PG_FUNCTION_ARGS)
{
	Oid			relid = PG_GETARG_OID(0);
	int			attno = PG_GETARG_INT32(1);
	Relation	view;
	JoinView	jv;
	bool		join;
	TargetEntry *col;
	Var		   *var;

	if (get_rel_relkind(relid) != RELKIND_VIEW)
		PG_RETURN_NULL();
	view = table_open(relid, AccessShareLock);
	join = analyse(view, &jv);
	table_close(view, AccessShareLock);
	if (!join)
		PG_RETURN_NULL();
	if (attno == 0)
		PG_RETURN_INT32(bms_num_members(jv.key_preserved) == 1 ? 1 : 0);
	col = get_tle_by_resno(jv.query->targetList, attno);
	var = col != NULL ? base_var(jv.query, (Node *) col->expr) : NULL;
	PG_RETURN_INT32(var != NULL && bms_is_member(var->varno, jv.key_preserved) ? 1 : 0);
}

void
join_view_dml_init(void)
{
	static bool hooked = false;

	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
