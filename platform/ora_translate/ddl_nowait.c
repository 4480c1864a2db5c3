/* DDL does not wait for a table another session holds: Oracle's DDL
 * (DDL_LOCK_TIMEOUT 0) answers at once "ORA-00054: resource busy and
 * acquire with NOWAIT specified or timeout expired" when another session
 * has uncommitted changes in the table, rows of it locked FOR UPDATE or the
 * table locked by LOCK TABLE, where the server's DDL would wait for as long
 * as that transaction lasts (and a window that sent it would hang).
 *
 * Before a statement that drops, alters, renames, truncates or indexes a
 * table or creates a trigger on it (the user's, or one the sandbox runs for
 * a user's DDL, such as the renames of a drop into the recycle bin) the
 * locks on the table and on each of its partitions and subpartitions are
 * looked at: DML through a partition's own name (t PARTITION (p)) locks
 * that partition only, and the server's DDL on the table waits for it. One
 * of another session's stronger than a reader's fails the statement with
 * the server's "lock not available" (55P03, which the client layer reports
 * as ORA-00054). A reader's lock (an open cursor; Oracle's readers hold
 * none) and an autovacuum's are waited for, as before; so is anything that
 * is no DDL (DML, LOCK TABLE, PL/SQL), and the switching of triggers that
 * compiling one does. */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/index.h"
#include "catalog/namespace.h"
#include "catalog/pg_inherits.h"
#include "miscadmin.h"
#include "nodes/makefuncs.h"
#include "nodes/parsenodes.h"
#include "storage/lock.h"
#include "tcop/utility.h"
#include "utils/lsyscache.h"
#pragma GCC diagnostic pop

void		ddl_nowait_init(void);

static ProcessUtility_hook_type prev_process_utility = NULL;

/* The locks that only another session's transaction takes on a table and
 * that Oracle's DDL does not wait for. */
#define HELD_BY_WRITERS (LOCKBIT_ON(RowShareLock) | LOCKBIT_ON(RowExclusiveLock) | LOCKBIT_ON(ShareLock) | \
						 LOCKBIT_ON(ShareRowExclusiveLock) | LOCKBIT_ON(ExclusiveLock) | \
						 LOCKBIT_ON(AccessExclusiveLock))

static void
refuse_if_held(Oid relid)
{
	LockData   *locks;
	List	   *rels;
	int			i;

	if (!OidIsValid(relid))
		return;
	/* the table and its partitions, at every level (itself alone when it
	 * has none) */
	rels = find_all_inheritors(relid, NoLock, NULL);
	locks = GetLockStatusData();
	for (i = 0; i < locks->nelements; i++)
	{
		LockInstanceData *lock = &locks->locks[i];

		if (lock->locktag.locktag_type != LOCKTAG_RELATION || lock->locktag.locktag_field1 != MyDatabaseId ||
			!list_member_oid(rels, lock->locktag.locktag_field2))
			continue;
		if (lock->pid == MyProcPid || lock->leaderPid == MyProcPid || (lock->holdMask & HELD_BY_WRITERS) == 0)
			continue;
		ereport(ERROR, (errcode(ERRCODE_LOCK_NOT_AVAILABLE),
						errmsg("could not obtain lock on relation \"%s\"",
							   get_rel_name(relid))));
	}
}

static void
refuse_if_held_rangevar(RangeVar *relation)
{
	if (relation != NULL)
		refuse_if_held(RangeVarGetRelid(relation, NoLock, true));
}

/* Whether this session is writing the table or one of its partitions: a
 * trigger compiled again as it is about to fire (Oracle compiles an INVALID
 * one then) is no user's DDL, and waits as the statement that fires it
 * would. */
static bool
written_here(Oid relid)
{
	ListCell   *lc;

	foreach(lc, find_all_inheritors(relid, NoLock, NULL))
	{
		LOCKTAG		tag;

		SET_LOCKTAG_RELATION(tag, MyDatabaseId, lfirst_oid(lc));
		if (LockHeldByMe(&tag, RowExclusiveLock))
			return true;
	}
	return false;
}

/* Trigger switches only: what compiling a trigger runs. */
static bool
switches_triggers(AlterTableStmt *stmt)
{
	ListCell   *lc;

	foreach(lc, stmt->cmds)
	{
		AlterTableCmd *cmd = (AlterTableCmd *) lfirst(lc);

		switch (cmd->subtype)
		{
			case AT_EnableTrig:
			case AT_EnableAlwaysTrig:
			case AT_EnableReplicaTrig:
			case AT_EnableTrigAll:
			case AT_EnableTrigUser:
			case AT_DisableTrig:
			case AT_DisableTrigAll:
			case AT_DisableTrigUser:
				break;
			default:
				return false;
		}
	}
	return true;
}

static void
check_statement(Node *stmt)
{
	ListCell   *lc;

	switch (nodeTag(stmt))
	{
		case T_AlterTableStmt:
			if (!switches_triggers((AlterTableStmt *) stmt))
				refuse_if_held_rangevar(((AlterTableStmt *) stmt)->relation);
			break;
		case T_CreateTrigStmt:
			{
				RangeVar   *relation = ((CreateTrigStmt *) stmt)->relation;
				Oid			relid = relation ? RangeVarGetRelid(relation, NoLock, true) : InvalidOid;

				if (OidIsValid(relid) && !written_here(relid))
					refuse_if_held(relid);
				break;
			}
		case T_RenameStmt:
			refuse_if_held_rangevar(((RenameStmt *) stmt)->relation);
			break;
		case T_TruncateStmt:
			foreach(lc, ((TruncateStmt *) stmt)->relations)
				refuse_if_held_rangevar((RangeVar *) lfirst(lc));
			break;
		case T_IndexStmt:
			if (!((IndexStmt *) stmt)->concurrent)
				refuse_if_held_rangevar(((IndexStmt *) stmt)->relation);
			break;
		case T_DropStmt:
			{
				DropStmt   *drop = (DropStmt *) stmt;

				if (drop->concurrent ||
					(drop->removeType != OBJECT_TABLE && drop->removeType != OBJECT_INDEX &&
					 drop->removeType != OBJECT_VIEW && drop->removeType != OBJECT_MATVIEW &&
					 drop->removeType != OBJECT_SEQUENCE && drop->removeType != OBJECT_FOREIGN_TABLE))
					break;
				foreach(lc, drop->objects)
				{
					Oid			relid = RangeVarGetRelid(makeRangeVarFromNameList((List *) lfirst(lc)), NoLock, true);

					refuse_if_held(relid);
					/* an index goes with a lock on its table */
					if (drop->removeType == OBJECT_INDEX && OidIsValid(relid))
						refuse_if_held(IndexGetRelation(relid, true));
				}
				break;
			}
		default:
			break;
	}
}

static void
process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	if (pstmt->utilityStmt != NULL)
		check_statement(pstmt->utilityStmt);
	if (prev_process_utility)
		prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	else
		standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
}

void
ddl_nowait_init(void)
{
	static bool installed = false;

	if (installed)
		return;
	installed = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}
