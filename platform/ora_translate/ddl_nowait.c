/* DDL does not wait for a table another session holds: Oracle's DDL
 * (DDL_LOCK_TIMEOUT 0) answers at once "ORA-00054: resource busy and
 * acquire with NOWAIT specified or timeout expired" when another session
 * has uncommitted changes in the table, rows of it locked FOR UPDATE or the
 * table locked by LOCK TABLE, where the server's DDL would wait for as long
 * as that transaction lasts (and a window that sent it would hang).
 *
 * Every server statement of a DDL (the user's, or one the sandbox runs for
 * a user's DDL: the trigger switches of ALTER TRIGGER, the renames of a drop
 * into the recycle bin, the DROP SCHEMA of a DROP USER) is looked at before
 * it runs: whatever object it names is traced to the tables it changes (a
 * trigger, column, constraint, rule or policy to its table, an index to
 * itself and its table, a foreign key also to the table it refers to, a
 * schema to all of its tables), each with its partitions and subpartitions
 * (DML through a partition's own name locks that partition only, and the
 * server's DDL on the table waits for it). One of another session's locks
 * on them stronger than a reader's fails the statement with the server's
 * "lock not available" (55P03, which the client layer reports as
 * ORA-00054). A reader's lock (an open cursor; Oracle's readers hold none)
 * and an autovacuum's are waited for, as before; so is anything that is no
 * DDL (DML, LOCK TABLE, PL/SQL), and the trigger DDL that compiling a
 * trigger as it is about to fire runs.
 *
 * The rule is the users' DDL's. The personality's own install turns it off
 * for its session (sandbox.ddl_nowait, a superuser's setting): it runs while
 * the job queue's worker polls SYS's tables, and a step of it refused for
 * such a moment's lock failed the server's whole start. */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/index.h"
#include "catalog/namespace.h"
#include "catalog/pg_class.h"
#include "catalog/pg_inherits.h"
#include "miscadmin.h"
#include "nodes/makefuncs.h"
#include "nodes/parsenodes.h"
#include "storage/lock.h"
#include "tcop/utility.h"
#include "utils/elog.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#pragma GCC diagnostic pop

void		ddl_nowait_init(void);

static ProcessUtility_hook_type prev_process_utility = NULL;
static bool ddl_nowait = true;

/* The locks that only another session's transaction takes on a table and
 * that Oracle's DDL does not wait for. */
#define HELD_BY_WRITERS (LOCKBIT_ON(RowShareLock) | LOCKBIT_ON(RowExclusiveLock) | LOCKBIT_ON(ShareLock) | \
						 LOCKBIT_ON(ShareRowExclusiveLock) | LOCKBIT_ON(ExclusiveLock) | \
						 LOCKBIT_ON(AccessExclusiveLock))

/* What one statement changes: tables (each with its partitions at every
 * level) and whole schemas (a user dropped with his objects). */
typedef struct Targets
{
	List	   *rels;
	List	   *schemas;
} Targets;

static void
add_relid(Targets *targets, Oid relid)
{
	if (OidIsValid(relid))
		targets->rels = list_concat(targets->rels, find_all_inheritors(relid, NoLock, NULL));
}

static void
add_rangevar(Targets *targets, RangeVar *relation)
{
	if (relation != NULL)
		add_relid(targets, RangeVarGetRelid(relation, NoLock, true));
}

/* A relation named by a qualified name; an index goes with a lock on its
 * table. */
static void
add_relation_names(Targets *targets, List *names)
{
	Oid			relid;

	if (names == NIL || list_length(names) > 3)
		return;
	relid = RangeVarGetRelid(makeRangeVarFromNameList(names), NoLock, true);
	add_relid(targets, relid);
	if (OidIsValid(relid) &&
		(get_rel_relkind(relid) == RELKIND_INDEX || get_rel_relkind(relid) == RELKIND_PARTITIONED_INDEX))
		add_relid(targets, IndexGetRelation(relid, true));
}

/* An object of a statement that names objects (DROP, COMMENT ON, ALTER ...
 * SET SCHEMA): a relation, a part of one (column, trigger, constraint,
 * rule, policy: the relation is the name but its last part), or a schema. */
static void
add_object(Targets *targets, ObjectType type, Node *object)
{
	switch (type)
	{
		case OBJECT_TABLE:
		case OBJECT_VIEW:
		case OBJECT_MATVIEW:
		case OBJECT_SEQUENCE:
		case OBJECT_FOREIGN_TABLE:
		case OBJECT_INDEX:
			if (object != NULL && IsA(object, List))
				add_relation_names(targets, (List *) object);
			break;
		case OBJECT_COLUMN:
		case OBJECT_TRIGGER:
		case OBJECT_TABCONSTRAINT:
		case OBJECT_RULE:
		case OBJECT_POLICY:
			if (object != NULL && IsA(object, List) && list_length((List *) object) >= 2)
				add_relation_names(targets, list_truncate(list_copy((List *) object),
														  list_length((List *) object) - 1));
			break;
		case OBJECT_SCHEMA:
			if (object != NULL && IsA(object, String))
			{
				Oid			nsp = get_namespace_oid(strVal(object), true);

				if (OidIsValid(nsp))
					targets->schemas = lappend_oid(targets->schemas, nsp);
			}
			break;
		default:
			break;
	}
}

/* The table a foreign key refers to: making the key locks it against
 * writers. */
static void
add_constraint(Targets *targets, Node *node)
{
	if (node != NULL && IsA(node, Constraint) && ((Constraint *) node)->contype == CONSTR_FOREIGN)
		add_rangevar(targets, ((Constraint *) node)->pktable);
}

static void
add_column(Targets *targets, Node *node)
{
	ListCell   *lc;

	if (node == NULL || !IsA(node, ColumnDef))
		return;
	foreach(lc, ((ColumnDef *) node)->constraints)
		add_constraint(targets, lfirst(lc));
}

/* Whether the statement only switches triggers: what compiling one runs too. */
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

static bool
concurrently(List *params)
{
	ListCell   *lc;

	foreach(lc, params)
		if (strcmp(((DefElem *) lfirst(lc))->defname, "concurrently") == 0)
			return true;
	return false;
}

/* The tables and schemas the statement changes, for every statement that
 * takes a lock a writer's conflicts with (statements that change no table,
 * and the ones that wait only for other DDL, give none). Sets *trigger when
 * all it does is make, drop, rename or switch triggers. */
static void
statement_targets(Node *stmt, Targets *targets, bool *trigger)
{
	ListCell   *lc;

	*trigger = false;
	switch (nodeTag(stmt))
	{
		case T_AlterTableStmt:
			{
				AlterTableStmt *alter = (AlterTableStmt *) stmt;

				*trigger = switches_triggers(alter);
				add_rangevar(targets, alter->relation);
				foreach(lc, alter->cmds)
				{
					AlterTableCmd *cmd = (AlterTableCmd *) lfirst(lc);

					if (cmd->subtype == AT_AddConstraint)
						add_constraint(targets, cmd->def);
					else if (cmd->subtype == AT_AddColumn)
						add_column(targets, cmd->def);
					else if (cmd->subtype == AT_AttachPartition && cmd->def != NULL && IsA(cmd->def, PartitionCmd))
						add_rangevar(targets, ((PartitionCmd *) cmd->def)->name);
				}
				break;
			}
		case T_CreateStmt:
			{
				CreateStmt *create = (CreateStmt *) stmt;

				/* a partition made of a table, and the tables its keys refer to */
				foreach(lc, create->inhRelations)
					add_rangevar(targets, (RangeVar *) lfirst(lc));
				foreach(lc, create->tableElts)
				{
					add_column(targets, lfirst(lc));
					add_constraint(targets, lfirst(lc));
				}
				foreach(lc, create->constraints)
					add_constraint(targets, lfirst(lc));
				break;
			}
		case T_CreateTrigStmt:
			*trigger = true;
			add_rangevar(targets, ((CreateTrigStmt *) stmt)->relation);
			break;
		case T_RenameStmt:
			{
				RenameStmt *rename = (RenameStmt *) stmt;

				*trigger = rename->renameType == OBJECT_TRIGGER;
				if (rename->relation != NULL)
					add_rangevar(targets, rename->relation);
				else
					add_object(targets, rename->renameType, rename->object);
				break;
			}
		case T_AlterObjectSchemaStmt:
			{
				AlterObjectSchemaStmt *move = (AlterObjectSchemaStmt *) stmt;

				if (move->relation != NULL)
					add_rangevar(targets, move->relation);
				else
					add_object(targets, move->objectType, move->object);
				break;
			}
		case T_TruncateStmt:
			foreach(lc, ((TruncateStmt *) stmt)->relations)
				add_rangevar(targets, (RangeVar *) lfirst(lc));
			break;
		case T_IndexStmt:
			if (!((IndexStmt *) stmt)->concurrent)
				add_rangevar(targets, ((IndexStmt *) stmt)->relation);
			break;
		case T_ReindexStmt:
			{
				ReindexStmt *reindex = (ReindexStmt *) stmt;

				if (concurrently(reindex->params) || reindex->relation == NULL)
					break;
				if (reindex->kind == REINDEX_OBJECT_INDEX)
				{
					Oid			index = RangeVarGetRelid(reindex->relation, NoLock, true);

					add_relid(targets, index);
					if (OidIsValid(index))
						add_relid(targets, IndexGetRelation(index, true));
				}
				else if (reindex->kind == REINDEX_OBJECT_TABLE)
					add_rangevar(targets, reindex->relation);
				break;
			}
		case T_DropStmt:
			{
				DropStmt   *drop = (DropStmt *) stmt;

				if (drop->concurrent)
					break;
				*trigger = drop->removeType == OBJECT_TRIGGER;
				foreach(lc, drop->objects)
					add_object(targets, drop->removeType, lfirst(lc));
				break;
			}
		case T_CommentStmt:
			add_object(targets, ((CommentStmt *) stmt)->objtype, ((CommentStmt *) stmt)->object);
			break;
		case T_AlterSeqStmt:
			add_rangevar(targets, ((AlterSeqStmt *) stmt)->sequence);
			break;
		case T_ViewStmt:
			if (((ViewStmt *) stmt)->replace)
				add_rangevar(targets, ((ViewStmt *) stmt)->view);
			break;
		case T_RuleStmt:
			add_rangevar(targets, ((RuleStmt *) stmt)->relation);
			break;
		case T_CreatePolicyStmt:
			add_rangevar(targets, ((CreatePolicyStmt *) stmt)->table);
			break;
		case T_AlterPolicyStmt:
			add_rangevar(targets, ((AlterPolicyStmt *) stmt)->table);
			break;
		default:
			break;
	}
}

/* Whether this session is writing one of the tables: a trigger compiled
 * again as it is about to fire (Oracle compiles an INVALID one then) is no
 * user's DDL, and waits as the statement that fires it would. */
static bool
written_here(List *rels)
{
	ListCell   *lc;

	foreach(lc, rels)
	{
		LOCKTAG		tag;

		SET_LOCKTAG_RELATION(tag, MyDatabaseId, lfirst_oid(lc));
		if (LockHeldByMe(&tag, RowExclusiveLock))
			return true;
	}
	return false;
}

static void
refuse_if_held(Targets *targets)
{
	LockData   *locks;
	int			i;

	if (targets->rels == NIL && targets->schemas == NIL)
		return;
	locks = GetLockStatusData();
	for (i = 0; i < locks->nelements; i++)
	{
		LockInstanceData *lock = &locks->locks[i];
		Oid			relid = lock->locktag.locktag_field2;

		if (lock->locktag.locktag_type != LOCKTAG_RELATION || lock->locktag.locktag_field1 != MyDatabaseId)
			continue;
		if (lock->pid == MyProcPid || lock->leaderPid == MyProcPid || (lock->holdMask & HELD_BY_WRITERS) == 0)
			continue;
		if (!list_member_oid(targets->rels, relid) &&
			!(targets->schemas != NIL && list_member_oid(targets->schemas, get_rel_namespace(relid))))
			continue;
		ereport(ERROR, (errcode(ERRCODE_LOCK_NOT_AVAILABLE),
						errmsg("could not obtain lock on relation \"%s\"", get_rel_name(relid))));
	}
}

/*
 * A session that loads the module a second time, from the path it moved to,
 * finds the setting defined by the first copy: defining it again would fail
 * the load, so this copy reads the first one's value.
 */
static bool ddl_nowait_borrowed = false;

static bool
ddl_nowait_on(void)
{
	const char *value;

	if (!ddl_nowait_borrowed)
		return ddl_nowait;
	value = GetConfigOption("sandbox.ddl_nowait", true, false);
	return value == NULL || strcmp(value, "off") != 0;
}

static void
check_statement(Node *stmt)
{
	Targets		targets = {NIL, NIL};
	bool		trigger;

	if (!ddl_nowait_on())
		return;
	statement_targets(stmt, &targets, &trigger);
	if (trigger && written_here(targets.rels))
		return;
	refuse_if_held(&targets);
}

/* A unique key or index of a partitioned table without the partition key:
 * Oracle builds it as one global index, the server only one index per
 * partition, which cannot keep a key unique across partitions. The
 * refusal is said in Oracle's words for such an index (as if LOCAL), not
 * the server's, on every path the DDL takes (the client, PL/SQL's SQLCODE).
 * Called in the error's catch: it does not return. */
static void
rethrow_in_oracle_words(MemoryContext context)
{
	ErrorData  *edata;

	MemoryContextSwitchTo(context);
	edata = CopyErrorData();
	if (edata->sqlerrcode == ERRCODE_FEATURE_NOT_SUPPORTED && edata->message != NULL &&
		strcmp(edata->message, "unique constraint on partitioned table must include all partitioning columns") == 0)
	{
		FlushErrorState();
		edata->sqlerrcode = ERRCODE_RAISE_EXCEPTION;
		edata->message = pstrdup("ORA-14039: partitioning columns must form a subset of key columns of a UNIQUE index");
		edata->detail = NULL;
		ReThrowError(edata);
	}
	FreeErrorData(edata);
	PG_RE_THROW();
}

static void
process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *query_env, DestReceiver *dest, QueryCompletion *qc)
{
	MemoryContext caller = CurrentMemoryContext;

	if (pstmt->utilityStmt != NULL)
		check_statement(pstmt->utilityStmt);
	/* (only what makes keys or indexes: nothing of it commits) */
	if (pstmt->utilityStmt == NULL ||
		!((IsA(pstmt->utilityStmt, IndexStmt) && !((IndexStmt *) pstmt->utilityStmt)->concurrent) ||
		  IsA(pstmt->utilityStmt, AlterTableStmt) || IsA(pstmt->utilityStmt, CreateStmt)))
	{
		if (prev_process_utility)
			prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
		else
			standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
		return;
	}
	PG_TRY();
	{
		if (prev_process_utility)
			prev_process_utility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
		else
			standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
	}
	PG_CATCH();
	{
		rethrow_in_oracle_words(caller);
	}
	PG_END_TRY();
}

void
ddl_nowait_init(void)
{
	static bool installed = false;

	if (installed)
		return;
	installed = true;
	if (GetConfigOption("sandbox.ddl_nowait", true, false) != NULL &&
		!(GetConfigOptionFlags("sandbox.ddl_nowait", true) & GUC_CUSTOM_PLACEHOLDER))
		ddl_nowait_borrowed = true;
	else
		DefineCustomBoolVariable("sandbox.ddl_nowait", "DDL refuses a table another session writes.", NULL,
								 &ddl_nowait, true, PGC_SUSET, 0, NULL, NULL, NULL);
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}
