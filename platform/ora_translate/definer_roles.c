/*
 * Roles do not count inside a definer's rights unit. Oracle enables no role
 * while a stored unit (or a trigger) runs with its owner's rights: what the
 * unit's SQL may touch in other users' schemas is what the owner was
 * granted directly, or PUBLIC was. The server counts the privileges of
 * every role its user belongs to, so the executor's permission check is
 * followed by one that looks at the direct grants only, for the tables and
 * views of other users' schemas a statement of such a unit uses as the
 * user the unit runs as.
 *
 * The personality's own schemas (SYS, PUBLIC, the server's) are not users'
 * schemas and are left to the server's check. SYSTEM holds SELECT ANY
 * TABLE directly in Oracle, not through DBA: its reading rights stay.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/htup_details.h"
#include "access/sysattr.h"
#include "catalog/objectaddress.h"
#include "catalog/pg_attribute.h"
#include "catalog/pg_authid.h"
#include "catalog/pg_class.h"
#include "executor/executor.h"
#include "miscadmin.h"
#include "nodes/bitmapset.h"
#include "nodes/parsenodes.h"
#include "utils/acl.h"
#include "utils/array.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

void		definer_roles_init(void);
bool		definer_rights_running(Oid *user);

static ExecutorCheckPerms_hook_type prev_check = NULL;

/* The privileges an ACL gives the user itself or PUBLIC. */
static AclMode
direct_privileges(Datum acl_datum, Oid user)
{
	Acl		   *acl = DatumGetAclP(acl_datum);
	AclItem    *items = ACL_DAT(acl);
	AclMode		mode = 0;
	int			k;

	for (k = 0; k < ACL_NUM(acl); k++)
		if (items[k].ai_grantee == user || items[k].ai_grantee == ACL_ID_PUBLIC)
			mode |= ACLITEM_GET_PRIVS(items[k]);
	if ((Pointer) acl != DatumGetPointer(acl_datum))
		pfree(acl);
	return mode;
}

static AclMode
column_privileges(Oid relid, AttrNumber attnum, Oid user)
{
	HeapTuple	tuple = SearchSysCache2(ATTNUM, ObjectIdGetDatum(relid), Int16GetDatum(attnum));
	AclMode		mode = 0;

	if (HeapTupleIsValid(tuple))
	{
		bool		isnull;
		Datum		acl = SysCacheGetAttr(ATTNUM, tuple, Anum_pg_attribute_attacl, &isnull);

		if (!isnull && !((Form_pg_attribute) GETSTRUCT(tuple))->attisdropped)
			mode = direct_privileges(acl, user);
		ReleaseSysCache(tuple);
	}
	return mode;
}

/* Whether the columns of `cols` all carry `priv` directly; with no column
 * named (SELECT COUNT(*)), whether any column does. */
static bool
columns_allow(Oid relid, AttrNumber natts, Bitmapset *cols, AclMode priv, Oid user)
{
	int			col = -1;

	if (bms_is_empty(cols))
	{
		AttrNumber	a;

		for (a = 1; a <= natts; a++)
			if (column_privileges(relid, a, user) & priv)
				return true;
		return false;
	}
	while ((col = bms_next_member(cols, col)) >= 0)
	{
		AttrNumber	attnum = col + FirstLowInvalidHeapAttributeNumber;

		/* The whole row: every column. */
		if (attnum == InvalidAttrNumber)
		{
			AttrNumber	a;

			for (a = 1; a <= natts; a++)
				if (!(column_privileges(relid, a, user) & priv))
					return false;
			continue;
		}
		if (attnum < 0)
			continue;			/* system columns need no right of their own */
		if (!(column_privileges(relid, attnum, user) & priv))
			return false;
	}
	return true;
}

/* A schema of an Oracle user (named as its role), not the personality's. */
static bool
user_schema(Oid nsp)
{
	char	   *name = get_namespace_name(nsp);

	return name != NULL && strcmp(name, "SYS") != 0 && strcmp(name, "PUBLIC") != 0 &&
		OidIsValid(get_role_oid(name, true));
}

static bool
reads_any_table(Oid user)
{
	char	   *name = GetUserNameFromId(user, true);

	return name != NULL && strcmp(name, "SYSTEM") == 0 && has_privs_of_role(user, ROLE_PG_READ_ALL_DATA);
}

static bool
allowed_directly(RangeTblEntry *rte, Oid user)
{
	HeapTuple	tuple;
	Form_pg_class rel;
	AclMode		required = rte->requiredPerms;
	AclMode		table = 0;
	AttrNumber	natts;
	bool		result = true;

	tuple = SearchSysCache1(RELOID, ObjectIdGetDatum(rte->relid));
	if (!HeapTupleIsValid(tuple))
		return true;
	rel = (Form_pg_class) GETSTRUCT(tuple);
	natts = rel->relnatts;
	if (rel->relowner == user || !user_schema(rel->relnamespace))
	{
		ReleaseSysCache(tuple);
		return true;
	}
	{
		bool		isnull;
		Datum		acl = SysCacheGetAttr(RELOID, tuple, Anum_pg_class_relacl, &isnull);

		if (!isnull)
			table = direct_privileges(acl, user);
	}
	ReleaseSysCache(tuple);
	if (reads_any_table(user))
		table |= ACL_SELECT;
	required &= ~table;
	if (required == 0)
		return true;
	/* What the table's grants lack the columns' may give. */
	if (required & ACL_SELECT)
		result = columns_allow(rte->relid, natts, rte->selectedCols, ACL_SELECT, user);
	if (result && (required & ACL_INSERT))
		result = columns_allow(rte->relid, natts, rte->insertedCols, ACL_INSERT, user);
	if (result && (required & ACL_UPDATE))
		result = columns_allow(rte->relid, natts, rte->updatedCols, ACL_UPDATE, user);
	if (result && (required & ~(ACL_SELECT | ACL_INSERT | ACL_UPDATE)))
		result = false;
	return result;
}

static bool
check_permissions(List *range_table, bool ereport_on_violation)
{
	Oid			unit_user;

	if (definer_rights_running(&unit_user) && GetUserId() == unit_user && !superuser_arg(unit_user))
	{
		ListCell   *lc;

		foreach(lc, range_table)
		{
			RangeTblEntry *rte = lfirst_node(RangeTblEntry, lc);

			if (rte->rtekind != RTE_RELATION || rte->requiredPerms == 0)
				continue;
			/* A view's tables are checked as its owner: only the unit's own
			 * user's checks are the unit's. */
			if (OidIsValid(rte->checkAsUser) && rte->checkAsUser != unit_user)
				continue;
			if (!allowed_directly(rte, unit_user))
			{
				if (ereport_on_violation)
					aclcheck_error(ACLCHECK_NO_PRIV, get_relkind_objtype(get_rel_relkind(rte->relid)),
								   get_rel_name(rte->relid));
				return false;
			}
		}
	}
	if (prev_check)
		return prev_check(range_table, ereport_on_violation);
	return true;
}

void
definer_roles_init(void)
{
	prev_check = ExecutorCheckPerms_hook;
	ExecutorCheckPerms_hook = check_permissions;
}
