/*
 * A DBA's ANY privileges. Oracle's DBA role holds CREATE ANY TABLE, CREATE
 * ANY PROCEDURE, INSERT / UPDATE / DELETE ANY TABLE, DROP ANY ... : a DBA
 * makes, changes and drops objects in every user's schema but SYS's, what
 * it makes there belongs to that schema's user, and it changes any user's
 * rows. The server gives such rights only to a table's owner or to members
 * of the owner's role, and a member also sees the text of the owner's
 * running statements, which no DBA here may. So the rights are lent per
 * statement instead:
 *
 * - DDL naming another user's schema runs as that user (the objects it
 *   makes are theirs, as in Oracle);
 * - INSERT, UPDATE, DELETE and MERGE check their target tables in users'
 *   schemas as those tables' owners.
 *
 * Only for a login holding the DBA role (or a superuser, who needs none),
 * never inside a definer's rights unit, where Oracle enables no role; never
 * for SYS's schema or the personality's.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/namespace.h"
#include "catalog/pg_authid.h"
#include "catalog/pg_class.h"
#include "executor/executor.h"
#include "miscadmin.h"
#include "nodes/parsenodes.h"
#include "tcop/utility.h"
#include "utils/acl.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

void		any_privileges_init(void);
bool		definer_rights_running(Oid *user);

static ProcessUtility_hook_type prev_process_utility = NULL;
static ExecutorStart_hook_type prev_executor_start = NULL;

/* Whether the current user lends ANY privileges: a DBA outside any
 * definer's rights unit. */
static bool
lends_any(void)
{
	Oid			user = GetUserId();
	Oid			dba;
	Oid			unit_user;

	if (superuser_arg(user) || definer_rights_running(&unit_user))
		return false;
	dba = get_role_oid("DBA", true);
	return OidIsValid(dba) && has_privs_of_role(user, dba);
}

/* Whether the current user holds one ANY privilege granted on its own (to
 * it or to a role of its): the personality keeps such a grant as a
 * membership of the role "SYS$<privilege>" (sql/schema_rights.sql). Not
 * inside a definer's rights unit, as for a DBA. */
static bool
holds_granted(const char *privilege)
{
	char		name[NAMEDATALEN];
	Oid			user = GetUserId();
	Oid			role;
	Oid			unit_user;

	snprintf(name, sizeof(name), "SYS$%s", privilege);
	role = get_role_oid(name, true);
	return OidIsValid(role) && !superuser_arg(user) && has_privs_of_role(user, role) &&
		!definer_rights_running(&unit_user);
}

/* The ANY privilege a statement in another user's schema needs when the
 * user is no DBA: NULL when only a DBA's lends it. */
static const char *
granted_privilege(Node *u)
{
	switch (nodeTag(u))
	{
		case T_CreateStmt:
		case T_CreateTableAsStmt:
			return "CREATE ANY TABLE";
		case T_ViewStmt:
			return "CREATE ANY VIEW";
		case T_CreateSeqStmt:
			return "CREATE ANY SEQUENCE";
		case T_IndexStmt:
			return "CREATE ANY INDEX";
		case T_AlterTableStmt:
			return "ALTER ANY TABLE";
		default:
			return NULL;
	}
}

/* The table privileges the user's ANY privileges lend to a statement that
 * only reads (a DBA reads every table anyway) or that changes rows: a DBA's
 * changes, or the ones granted on their own. */
static AclMode
lent_rights(bool reads)
{
	AclMode		rights = holds_granted("SELECT ANY TABLE") ? ACL_SELECT : 0;

	if (reads)
		return rights;
	if (lends_any())
		return rights | ACL_INSERT | ACL_UPDATE | ACL_DELETE;
	if (holds_granted("INSERT ANY TABLE"))
		rights |= ACL_INSERT;
	if (holds_granted("UPDATE ANY TABLE"))
		rights |= ACL_UPDATE;
	if (holds_granted("DELETE ANY TABLE"))
		rights |= ACL_DELETE;
	return rights;
}

/* The role of a user's schema: a login role named as the schema, no
 * superuser, not SYS; InvalidOid for any other schema. */
static Oid
schema_user(const char *schema)
{
	Oid			role;

	if (schema == NULL || strcmp(schema, "SYS") == 0 || strcmp(schema, "PUBLIC") == 0 ||
		!OidIsValid(get_namespace_oid(schema, true)))
		return InvalidOid;
	role = get_role_oid(schema, true);
	if (!OidIsValid(role) || superuser_arg(role))
		return InvalidOid;
	return role;
}

/* The schema unqualified names of DDL go to: the first of the session's
 * path, which ALTER SESSION SET CURRENT_SCHEMA sets (as in Oracle, the
 * objects then are that schema's, made with the login's rights). */
static const char *
current_schema_name(void)
{
	List	   *path = fetch_search_path(false);
	const char *name = path != NIL ? get_namespace_name(linitial_oid(path)) : NULL;

	list_free(path);
	return name;
}

/* A name's schema as written, else the current one. */
static const char *
or_current(const char *schema)
{
	return schema != NULL ? schema : current_schema_name();
}

/* The schema a new relation goes to: none of a user's for a temporary one,
 * which stays the session's own. */
static const char *
new_relation_schema(RangeVar *rel)
{
	return rel->relpersistence == RELPERSISTENCE_TEMP ? NULL : or_current(rel->schemaname);
}

/* The schema a name list names, the current one when it is not qualified. */
static const char *
list_schema(List *names)
{
	if (names == NIL)
		return NULL;
	if (list_length(names) < 2)
		return current_schema_name();
	return strVal(linitial(names));
}

/* The one schema all objects of a DROP name; NULL when they name none or
 * several. */
static const char *
drop_schema(DropStmt *stmt)
{
	const char *schema = NULL;
	ListCell   *lc;

	foreach(lc, stmt->objects)
	{
		Node	   *obj = lfirst(lc);
		const char *s = NULL;

		if (IsA(obj, List))
			s = list_schema((List *) obj);
		else if (IsA(obj, ObjectWithArgs))
			s = list_schema(((ObjectWithArgs *) obj)->objname);
		else if (IsA(obj, TypeName))
			s = list_schema(((TypeName *) obj)->names);
		if (s == NULL || (schema != NULL && strcmp(s, schema) != 0))
			return NULL;
		schema = s;
	}
	return schema;
}

static const char *
grant_schema(GrantStmt *stmt)
{
	const char *schema = NULL;
	ListCell   *lc;

	if (stmt->targtype != ACL_TARGET_OBJECT)
		return NULL;
	foreach(lc, stmt->objects)
	{
		Node	   *obj = lfirst(lc);
		const char *s = NULL;

		if (IsA(obj, RangeVar))
			s = or_current(((RangeVar *) obj)->schemaname);
		else if (IsA(obj, ObjectWithArgs))
			s = list_schema(((ObjectWithArgs *) obj)->objname);
		if (s == NULL || (schema != NULL && strcmp(s, schema) != 0))
			return NULL;
		schema = s;
	}
	return schema;
}

/* The schema whose objects a statement makes, changes or drops, as written;
 * NULL for statements that lend nothing. Triggers on other users' tables
 * of another schema's unit have a path of their own
 * (plsql_foreign_triggers.sql). */
static const char *
target_schema(Node *u)
{
	switch (nodeTag(u))
	{
		case T_CreateStmt:
			return new_relation_schema(((CreateStmt *) u)->relation);
		case T_CreateTableAsStmt:
			return new_relation_schema(((CreateTableAsStmt *) u)->into->rel);
		case T_ViewStmt:
			return new_relation_schema(((ViewStmt *) u)->view);
		case T_CreateSeqStmt:
			return new_relation_schema(((CreateSeqStmt *) u)->sequence);
		case T_AlterSeqStmt:
			return or_current(((AlterSeqStmt *) u)->sequence->schemaname);
		case T_IndexStmt:
			return or_current(((IndexStmt *) u)->relation->schemaname);
		case T_AlterTableStmt:
			return or_current(((AlterTableStmt *) u)->relation->schemaname);
		case T_CreateFunctionStmt:
			return list_schema(((CreateFunctionStmt *) u)->funcname);
		case T_CreateTrigStmt:
			{
				/* A trigger of the table's schema's own unit; one of another
				 * schema's on it goes through plsql$foreign_trigger_ddl. */
				CreateTrigStmt *stmt = (CreateTrigStmt *) u;
				const char *fn_schema = list_length(stmt->funcname) >= 2 ? list_schema(stmt->funcname) : NULL;

				if (stmt->relation->schemaname == NULL || fn_schema == NULL ||
					strcmp(stmt->relation->schemaname, fn_schema) != 0)
					return NULL;
				return fn_schema;
			}
		case T_RenameStmt:
			{
				/* A table's, index's, constraint's or trigger's new name (DROP
				 * TABLE's way into the recycle bin, FLASHBACK's way back). */
				RenameStmt *stmt = (RenameStmt *) u;

				return stmt->relation != NULL ? or_current(stmt->relation->schemaname) : NULL;
			}
		case T_CompositeTypeStmt:
			return or_current(((CompositeTypeStmt *) u)->typevar->schemaname);
		case T_DropStmt:
			return drop_schema((DropStmt *) u);
		case T_GrantStmt:
			return grant_schema((GrantStmt *) u);
		case T_TruncateStmt:
			{
				const char *schema = NULL;
				ListCell   *lc;

				foreach(lc, ((TruncateStmt *) u)->relations)
				{
					const char *s = or_current(lfirst_node(RangeVar, lc)->schemaname);

					if (s == NULL || (schema != NULL && strcmp(s, schema) != 0))
						return NULL;
					schema = s;
				}
				return schema;
			}
		default:
			return NULL;
	}
}

static void
call_next(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree, ProcessUtilityContext context,
		  ParamListInfo params, QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	if (prev_process_utility)
		prev_process_utility(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
	else
		standard_ProcessUtility(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
}

static void
process_utility(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	const char *schema = target_schema(pstmt->utilityStmt);
	Oid			owner = InvalidOid;
	Oid			saved_user;
	int			saved_context;

	if (schema != NULL && (owner = schema_user(schema)) != GetUserId() && OidIsValid(owner) &&
		(lends_any() || (granted_privilege(pstmt->utilityStmt) != NULL &&
						 holds_granted(granted_privilege(pstmt->utilityStmt)))))
	{
		GetUserIdAndSecContext(&saved_user, &saved_context);
		SetUserIdAndSecContext(owner, saved_context | SECURITY_LOCAL_USERID_CHANGE);
		PG_TRY();
		{
			call_next(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
		}
		PG_FINALLY();
		{
			SetUserIdAndSecContext(saved_user, saved_context);
		}
		PG_END_TRY();
		return;
	}
	call_next(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
}

/* The owner a table is checked as: a user's table (in that user's own
 * schema) whose changes, or for a plain read whose reading, the lent
 * rights cover; else InvalidOid. */
static Oid
lent_owner(RangeTblEntry *rte, AclMode rights)
{
	const AclMode changes = ACL_INSERT | ACL_UPDATE | ACL_DELETE;
	HeapTuple	tuple;
	Oid			owner = InvalidOid;
	Oid			nsp = InvalidOid;

	if (rte->rtekind != RTE_RELATION || OidIsValid(rte->checkAsUser))
		return InvalidOid;
	if ((rte->requiredPerms & changes) != 0 ? (rte->requiredPerms & changes & ~rights) != 0
		: rte->requiredPerms != ACL_SELECT || (rights & ACL_SELECT) == 0)
		return InvalidOid;
	tuple = SearchSysCache1(RELOID, ObjectIdGetDatum(rte->relid));
	if (HeapTupleIsValid(tuple))
	{
		owner = ((Form_pg_class) GETSTRUCT(tuple))->relowner;
		nsp = ((Form_pg_class) GETSTRUCT(tuple))->relnamespace;
		ReleaseSysCache(tuple);
	}
	if (!OidIsValid(owner) || owner == GetUserId())
		return InvalidOid;
	{
		char	   *schema = get_namespace_name(nsp);
		Oid			role = schema_user(schema);

		return role == owner ? owner : InvalidOid;
	}
}

static void
executor_start(QueryDesc *query, int eflags)
{
	PlannedStmt *stmt = query->plannedstmt;
	AclMode		rights = 0;

	if (stmt != NULL && stmt->commandType != CMD_UTILITY)
		rights = lent_rights(stmt->commandType == CMD_SELECT && stmt->rowMarks == NIL);
	if (rights != 0)
	{
		List	   *rtable = NIL;
		bool		lent = false;
		ListCell   *lc;

		/* The plan may be cached and run again by another user: the lent
		 * checks go into this run's copy of the range table only. */
		foreach(lc, stmt->rtable)
		{
			RangeTblEntry *rte = lfirst_node(RangeTblEntry, lc);
			Oid			owner = lent_owner(rte, rights);

			if (OidIsValid(owner))
			{
				rte = copyObject(rte);
				rte->checkAsUser = owner;
				lent = true;
			}
			rtable = lappend(rtable, rte);
		}
		if (lent)
		{
			PlannedStmt *copy = makeNode(PlannedStmt);

			memcpy(copy, stmt, sizeof(PlannedStmt));
			copy->rtable = rtable;
			query->plannedstmt = copy;
		}
	}
	if (prev_executor_start)
		prev_executor_start(query, eflags);
	else
		standard_ExecutorStart(query, eflags);
}

void
any_privileges_init(void)
{
	static bool hooked = false;

	/* Once, as the module's other hooks. */
	if (hooked)
		return;
	hooked = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
	prev_executor_start = ExecutorStart_hook;
	ExecutorStart_hook = executor_start;
}
