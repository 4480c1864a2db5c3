/*
 * ALTER TABLE t DROP CONSTRAINT c of a constraint the server does not hold:
 * a disabled one, or a partitioned table's foreign key that is enabled but
 * not validated, which the sandbox keeps ("SYS".sandbox_constraint_states,
 * sql/partition_foreign_keys.sql). Oracle drops it like any other; the
 * server would say there is no such constraint. "SYS".drop_kept_constraint
 * forgets it (and its partitions' copies); a statement that only drops such
 * constraints then has nothing left for the server to do.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/namespace.h"
#include "catalog/pg_constraint.h"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "nodes/parsenodes.h"
#include "tcop/utility.h"
#include "utils/builtins.h"
#pragma GCC diagnostic pop

void		kept_constraint_drops_init(void);

static ProcessUtility_hook_type prev_process_utility = NULL;

static void
call_next(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree, ProcessUtilityContext context,
		  ParamListInfo params, QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	if (prev_process_utility)
		prev_process_utility(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
	else
		standard_ProcessUtility(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
}

/* Whether the sandbox kept constraint `name` of `rel` and has now forgotten
 * it (with the caller's rights: only the table's owner may). */
static bool
drop_kept(Oid rel, const char *name)
{
	Oid			argtypes[2] = {OIDOID, TEXTOID};
	Datum		values[2] = {ObjectIdGetDatum(rel), CStringGetTextDatum(name)};
	bool		dropped = false;

	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	if (SPI_execute_with_args("SELECT \"SYS\".drop_kept_constraint($1, $2)", 2, argtypes, values, NULL, false, 1) ==
		SPI_OK_SELECT && SPI_processed == 1)
	{
		bool		isnull;
		Datum		d = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull);

		dropped = !isnull && DatumGetBool(d);
	}
	SPI_finish();
	return dropped;
}

static void
process_utility(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	AlterTableStmt *stmt = IsA(pstmt->utilityStmt, AlterTableStmt) ? (AlterTableStmt *) pstmt->utilityStmt : NULL;
	Oid			rel;
	List	   *rest = NIL;
	bool		any = false;
	ListCell   *lc;

	if (stmt == NULL || stmt->objtype != OBJECT_TABLE)
	{
		call_next(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
		return;
	}
	foreach(lc, stmt->cmds)
	{
		AlterTableCmd *cmd = lfirst_node(AlterTableCmd, lc);

		if (cmd->subtype == AT_DropConstraint)
			any = true;
	}
	rel = any ? RangeVarGetRelid(stmt->relation, NoLock, true) : InvalidOid;
	if (!OidIsValid(rel))
	{
		call_next(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
		return;
	}
	foreach(lc, stmt->cmds)
	{
		AlterTableCmd *cmd = lfirst_node(AlterTableCmd, lc);

		if (cmd->subtype == AT_DropConstraint && cmd->name != NULL &&
			!OidIsValid(get_relation_constraint_oid(rel, cmd->name, true)) && drop_kept(rel, cmd->name))
			continue;
		rest = lappend(rest, cmd);
	}
	if (rest == NIL)
		return;
	if (list_length(rest) != list_length(stmt->cmds))
	{
		/* the plan may be cached: the commands change in a copy */
		PlannedStmt *copy = makeNode(PlannedStmt);

		memcpy(copy, pstmt, sizeof(PlannedStmt));
		stmt = copyObject(stmt);
		stmt->cmds = rest;
		copy->utilityStmt = (Node *) stmt;
		pstmt = copy;
	}
	call_next(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
}

void
kept_constraint_drops_init(void)
{
	static bool hooked = false;

	if (hooked)
		return;
	hooked = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}
