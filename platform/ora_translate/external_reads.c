/* A query of an external table reads its files through directories its
 * owner may read: Oracle reads them at each query and refuses the read
 * ("ORA-29913 ... KUP-04080") once the owner's READ on the directory is
 * gone. The sandbox keeps the rows it read from the files in the table, so
 * the check comes before the statement runs: for each external table the
 * statement reads (marked by its row security policy "EXT$READ",
 * sql/external_tables.sql), "SYS".ora_external_readable(table) is asked,
 * which fails the statement when the owner may no longer read. (The policy
 * itself is a condition on each row, which a table without rows never
 * asks.) */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/pg_class.h"
#include "catalog/pg_type.h"
#include "executor/executor.h"
#include "fmgr.h"
#include "nodes/makefuncs.h"
#include "nodes/parsenodes.h"
#include "parser/parse_func.h"
#include "rewrite/rowsecurity.h"
#include "utils/rel.h"
#include "utils/relcache.h"
#pragma GCC diagnostic pop

void		external_reads_init(void);

static ExecutorStart_hook_type prev_executor_start = NULL;

static bool
marked_external(Oid relid)
{
	Relation	rel = RelationIdGetRelation(relid);
	bool		marked = false;
	ListCell   *lc;

	if (rel == NULL)
		return false;
	if (rel->rd_rel->relrowsecurity && rel->rd_rsdesc != NULL)
		foreach(lc, rel->rd_rsdesc->policies)
		{
			RowSecurityPolicy *policy = (RowSecurityPolicy *) lfirst(lc);

			if (policy->policy_name != NULL && strcmp(policy->policy_name, "EXT$READ") == 0)
				marked = true;
		}
	RelationClose(rel);
	return marked;
}

static void
check_reads(PlannedStmt *stmt)
{
	ListCell   *lc;
	Oid			check = InvalidOid;

	foreach(lc, stmt->rtable)
	{
		RangeTblEntry *rte = (RangeTblEntry *) lfirst(lc);

		if (rte->rtekind != RTE_RELATION || rte->relkind != RELKIND_RELATION ||
			(rte->requiredPerms & ACL_SELECT) == 0 || !marked_external(rte->relid))
			continue;
		if (!OidIsValid(check))
		{
			Oid			args[1] = {OIDOID};

			check = LookupFuncName(list_make2(makeString("SYS"), makeString("ora_external_readable")), 1, args,
								   true);
			if (!OidIsValid(check))
				return;
		}
		OidFunctionCall1(check, ObjectIdGetDatum(rte->relid));
	}
}

static void
executor_start(QueryDesc *queryDesc, int eflags)
{
	if ((eflags & EXEC_FLAG_EXPLAIN_ONLY) == 0 && queryDesc->plannedstmt != NULL)
		check_reads(queryDesc->plannedstmt);
	if (prev_executor_start)
		prev_executor_start(queryDesc, eflags);
	else
		standard_ExecutorStart(queryDesc, eflags);
}

void
external_reads_init(void)
{
	prev_executor_start = ExecutorStart_hook;
	ExecutorStart_hook = executor_start;
}
