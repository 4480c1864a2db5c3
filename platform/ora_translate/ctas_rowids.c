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

#include "catalog/namespace.h"
#include "catalog/pg_class.h"
#include "catalog/pg_collation.h"
#include "catalog/pg_type.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "utils/lsyscache.h"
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

static void
name_copies(CreateTableAsStmt *ctas, Query *query, Oid rowid)
{
	List	   *names = ctas->into->colNames;
	ListCell   *next_name = list_head(names);
	List	   *all = NIL;
	ListCell   *l;
	int			copies = 0;
	int			own = 0;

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
