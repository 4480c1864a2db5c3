/*
 * Object privileges on a sequence as Oracle has them. SELECT on a sequence
 * lets the grantee take NEXTVAL as well as CURRVAL; the server's SELECT
 * gives only its current value and wants USAGE for the next one, so a
 * GRANT or REVOKE of SELECT (or ALL) on a sequence carries USAGE along.
 * ALTER on a sequence, which the server does not have (the sandbox keeps it
 * in "SYS".sandbox_object_privs), lets the grantee ALTER SEQUENCE: the
 * server lets only the owner, so such a statement runs as the owner.
 * ALL on a sequence is those two, and no other privilege is one of a
 * sequence's.
 *
 * Its hook runs inside the ANY privileges' one (any_privileges.c), so a
 * DBA's grant on another user's sequence is already made as that user.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/namespace.h"
#include "catalog/pg_class.h"
#include "catalog/pg_type.h"
#include "commands/sequence.h"
#include "executor/spi.h"
#include "miscadmin.h"
#include "nodes/makefuncs.h"
#include "nodes/parsenodes.h"
#include "tcop/utility.h"
#include "utils/acl.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

void		sequence_rights_init(void);
bool		definer_rights_running(Oid *user);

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

/* Whether a GRANT / REVOKE on relations names SELECT, or ALL. */
static bool
names_select(GrantStmt *stmt)
{
	ListCell   *lc;

	if (stmt->targtype != ACL_TARGET_OBJECT || stmt->objtype != OBJECT_TABLE)
		return false;
	if (stmt->privileges == NIL)
		return true;
	foreach(lc, stmt->privileges)
	{
		AccessPriv *priv = lfirst_node(AccessPriv, lc);

		if (priv->priv_name != NULL && strcmp(priv->priv_name, "select") == 0 && priv->cols == NIL)
			return true;
	}
	return false;
}

/* The statement's sequences, as the names it was given. */
static List *
named_sequences(GrantStmt *stmt)
{
	List	   *sequences = NIL;
	ListCell   *lc;

	foreach(lc, stmt->objects)
	{
		RangeVar   *rv = lfirst_node(RangeVar, lc);
		Oid			rel = RangeVarGetRelid(rv, NoLock, true);

		if (OidIsValid(rel) && get_rel_relkind(rel) == RELKIND_SEQUENCE)
			sequences = lappend(sequences, rv);
	}
	return sequences;
}

/* USAGE on the sequences a GRANT or REVOKE of SELECT named, to the same
 * grantees, with the same grant option. ALL already holds it. */
static void
carry_usage(GrantStmt *stmt)
{
	List	   *sequences;
	GrantStmt  *usage;
	AccessPriv *priv;

	if (!names_select(stmt) || stmt->privileges == NIL)
		return;
	sequences = named_sequences(stmt);
	if (sequences == NIL)
		return;
	usage = copyObject(stmt);
	usage->objtype = OBJECT_SEQUENCE;
	usage->objects = sequences;
	priv = makeNode(AccessPriv);
	priv->priv_name = pstrdup("usage");
	usage->privileges = list_make1(priv);
	ExecuteGrantStmt(usage);
}

/* A GRANT of anything but SELECT on a sequence (ALTER and INDEX do not come
 * here): Oracle's sequences have SELECT and ALTER only. */
static void
refuse_other_privileges(GrantStmt *stmt)
{
	ListCell   *lc;

	if (!stmt->is_grant || stmt->targtype != ACL_TARGET_OBJECT || stmt->objtype != OBJECT_TABLE ||
		stmt->privileges == NIL || named_sequences(stmt) == NIL)
		return;
	foreach(lc, stmt->privileges)
	{
		AccessPriv *priv = lfirst_node(AccessPriv, lc);

		if (priv->priv_name == NULL || strcmp(priv->priv_name, "select") != 0 || priv->cols != NIL)
			ereport(ERROR, (errcode(ERRCODE_INVALID_GRANT_OPERATION),
							errmsg("ORA-02205: only SELECT and ALTER privileges are valid for sequences")));
	}
}

/* GRANT / REVOKE ALL on a sequence is Oracle's SELECT and ALTER: the server's
 * ALL brought USAGE (NEXTVAL) along, but also UPDATE, which Oracle has not;
 * ALTER is kept in "SYS".sandbox_object_privs. */
static void
all_is_select_and_alter(GrantStmt *stmt)
{
	List	   *sequences;
	ListCell   *lc;

	if (stmt->targtype != ACL_TARGET_OBJECT || stmt->objtype != OBJECT_TABLE || stmt->privileges != NIL)
		return;
	sequences = named_sequences(stmt);
	if (sequences == NIL)
		return;
	if (stmt->is_grant)
	{
		GrantStmt  *update = copyObject(stmt);
		AccessPriv *priv = makeNode(AccessPriv);

		update->is_grant = false;
		update->grant_option = false;
		update->behavior = DROP_CASCADE;
		update->objtype = OBJECT_SEQUENCE;
		update->objects = sequences;
		priv->priv_name = pstrdup("update");
		update->privileges = list_make1(priv);
		ExecuteGrantStmt(update);
	}
	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	foreach(lc, sequences)
	{
		Oid			seq = RangeVarGetRelid(lfirst_node(RangeVar, lc), NoLock, false);
		ListCell   *g;

		foreach(g, stmt->grantees)
		{
			RoleSpec   *spec = lfirst_node(RoleSpec, g);
			const char *grantee = spec->roletype == ROLESPEC_PUBLIC ? "PUBLIC" : get_rolespec_name(spec);
			Oid			argtypes[3] = {OIDOID, TEXTOID, BOOLOID};
			Datum		values[3] = {ObjectIdGetDatum(seq), CStringGetTextDatum(grantee),
									 BoolGetDatum(stmt->grant_option)};

			if (SPI_execute_with_args(stmt->is_grant
									  ? "INSERT INTO \"SYS\".sandbox_object_privs AS o (obj, owner, grantee, privilege, grantable) "
									  "SELECT $1, n.nspname, $2, 'ALTER', $3 FROM pg_catalog.pg_class c "
									  "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = $1 "
									  "ON CONFLICT (obj, grantee, privilege) DO UPDATE SET grantable = o.grantable OR excluded.grantable"
									  : "DELETE FROM \"SYS\".sandbox_object_privs o "
									  "WHERE o.obj = $1 AND o.grantee = $2 AND o.privilege = 'ALTER'",
									  stmt->is_grant ? 3 : 2, argtypes, values, NULL, false, 0) < 0)
				elog(ERROR, "keeping ALTER on a sequence failed");
		}
	}
	SPI_finish();
}

/* Whether the current user holds ALTER on a sequence it does not own:
 * granted to it, to PUBLIC or, outside a definer's rights unit (where
 * Oracle enables no role), to a role of its. */
static bool
holds_alter(Oid seq)
{
	Oid			unit_user;
	bool		roles = !definer_rights_running(&unit_user);
	Oid			argtypes[2] = {OIDOID, BOOLOID};
	Datum		values[2] = {ObjectIdGetDatum(seq), BoolGetDatum(roles)};
	bool		held = false;

	if (SPI_connect() != SPI_OK_CONNECT)
		return false;
	if (SPI_execute_with_args("SELECT 1 FROM \"SYS\".sandbox_object_privs p "
							  "WHERE p.obj = $1 AND p.privilege = 'ALTER' "
							  "AND (p.grantee IN (current_user, 'PUBLIC') OR ($2 AND EXISTS ("
							  "SELECT FROM pg_catalog.pg_roles r WHERE r.rolname = p.grantee "
							  "AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER'))))",
							  2, argtypes, values, NULL, true, 1) == SPI_OK_SELECT)
		held = SPI_processed > 0;
	SPI_finish();
	return held;
}

static Oid
relation_owner(Oid rel)
{
	HeapTuple	tuple = SearchSysCache1(RELOID, ObjectIdGetDatum(rel));
	Oid			owner = InvalidOid;

	if (HeapTupleIsValid(tuple))
	{
		owner = ((Form_pg_class) GETSTRUCT(tuple))->relowner;
		ReleaseSysCache(tuple);
	}
	return owner;
}

/* The owner ALTER SEQUENCE runs as: the sequence's, when the user may
 * alter it without owning it; else InvalidOid. */
static Oid
alter_as(AlterSeqStmt *stmt)
{
	Oid			seq = RangeVarGetRelid(stmt->sequence, NoLock, true);
	Oid			owner;

	if (!OidIsValid(seq) || get_rel_relkind(seq) != RELKIND_SEQUENCE)
		return InvalidOid;
	owner = relation_owner(seq);
	if (!OidIsValid(owner) || has_privs_of_role(GetUserId(), owner) || !holds_alter(seq))
		return InvalidOid;
	return owner;
}

static void
process_utility(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	Node	   *u = pstmt->utilityStmt;

	if (IsA(u, AlterSeqStmt))
	{
		Oid			owner = alter_as((AlterSeqStmt *) u);
		Oid			saved_user;
		int			saved_context;

		if (OidIsValid(owner))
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
	}
	if (IsA(u, GrantStmt))
		refuse_other_privileges((GrantStmt *) u);
	call_next(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
	if (IsA(u, GrantStmt))
	{
		carry_usage((GrantStmt *) u);
		all_is_select_and_alter((GrantStmt *) u);
	}
}

void
sequence_rights_init(void)
{
	static bool hooked = false;

	if (hooked)
		return;
	hooked = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}
