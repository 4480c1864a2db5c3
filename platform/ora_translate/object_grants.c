/*
 * GRANT and REVOKE of object privileges on tables, views and sequences as
 * Oracle has them, where the server would answer otherwise:
 *
 * - A synonym stands for the object it names. Here a synonym of a table,
 *   view or sequence is a view of its own: a privilege granted on it would
 *   stay on that view and let the grantee read neither name. The statement
 *   names the synonym's object instead, following a synonym of a synonym.
 * - A REVOKE takes the privilege also from whom the grantee passed it on
 *   to, where the server would refuse while such grants exist.
 * - A grantor who neither owns the object nor holds the privilege WITH
 *   GRANT OPTION is refused: ORA-01031 when it holds some privilege on the
 *   object, ORA-00942 when the object is not even visible to it. The server
 *   would only warn that it granted nothing.
 *
 * Only a user's statement, which the translator marks, is changed: the
 * personality's own grants (such as the one that opens a synonym's view to
 * everybody, whose rights the object then checks) mean the view itself.
 *
 * - A REVOKE takes back only what its user granted: the owner's grants
 *   when the owner or a DBA revokes, else the revoker's own. A privilege
 *   it did not grant (or that nobody granted) is refused with ORA-01927;
 *   the server would take nothing and answer as if it had.
 *
 * A DBA grants anything (Oracle's GRANT ANY OBJECT PRIVILEGE): the ANY
 * privileges' hook (any_privileges.c) runs its grant as the object's owner.
 * This hook runs outside that one, so the owner is the one of the object the
 * synonym names.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/htup_details.h"
#include "catalog/namespace.h"
#include "catalog/pg_class.h"
#include "catalog/pg_type.h"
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

void		object_grants_init(void);
RangeVar   *synonym_target(Oid rel, int location);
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

/* A copy of an SPI result's text that outlives SPI_finish. */
static char *
outer_copy(const char *text)
{
	return text != NULL ? strcpy(SPI_palloc(strlen(text) + 1), text) : NULL;
}

/* The object a synonym's view stands for, as a new name; NULL when the
 * relation is no synonym (or one through a database link: a column the
 * installation adds after its first grants). */
RangeVar *
synonym_target(Oid rel, int location)
{
	Oid			argtypes[2] = {NAMEOID, NAMEOID};
	Datum		values[2];
	char	   *schema;
	char	   *owner = NULL;
	char	   *name = NULL;

	if (get_rel_relkind(rel) != RELKIND_VIEW)
		return NULL;
	schema = get_namespace_name(get_rel_namespace(rel));
	if (schema == NULL)
		return NULL;
	values[0] = DirectFunctionCall1(namein, CStringGetDatum(schema));
	values[1] = DirectFunctionCall1(namein, CStringGetDatum(get_rel_name(rel)));
	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	if (SPI_execute_with_args("SELECT y.table_owner::text, y.table_name::text FROM \"SYS\".sandbox_synonyms y "
							  "WHERE y.owner = $1 AND y.synonym_name = $2 AND y.table_name <> '' "
							  "AND pg_catalog.to_jsonb(y) ->> 'db_link' IS NULL",
							  2, argtypes, values, NULL, true, 1) == SPI_OK_SELECT && SPI_processed == 1)
	{
		owner = outer_copy(SPI_getvalue(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1));
		name = outer_copy(SPI_getvalue(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 2));
	}
	SPI_finish();
	return name != NULL ? makeRangeVar(owner != NULL ? owner : schema, name, location) : NULL;
}

/* The statement's names with each synonym replaced by what it names; the
 * list itself when none is a synonym. */
static List *
resolved_objects(List *objects, bool *changed)
{
	List	   *out = NIL;
	ListCell   *lc;

	*changed = false;
	foreach(lc, objects)
	{
		RangeVar   *rv = lfirst_node(RangeVar, lc);
		int			depth;

		/* a synonym may name a synonym; a loop of them ends somewhere */
		for (depth = 0; depth < 16; depth++)
		{
			Oid			rel = RangeVarGetRelid(rv, NoLock, true);
			RangeVar   *target;

			if (!OidIsValid(rel) || (target = synonym_target(rel, rv->location)) == NULL)
				break;
			rv = target;
			*changed = true;
		}
		out = lappend(out, rv);
	}
	return *changed ? out : objects;
}

/* The server's privilege bit of a privilege's name; 0 for one it has not
 * (the server's own error then says so). */
static AclMode
privilege_bit(const char *name)
{
	static const struct
	{
		const char *name;
		AclMode		bit;
	}			bits[] = {
		{"select", ACL_SELECT}, {"insert", ACL_INSERT}, {"update", ACL_UPDATE}, {"delete", ACL_DELETE},
		{"references", ACL_REFERENCES}, {"trigger", ACL_TRIGGER}, {"truncate", ACL_TRUNCATE},
		{"usage", ACL_USAGE},
	};

	for (size_t i = 0; i < lengthof(bits); i++)
		if (strcmp(name, bits[i].name) == 0)
			return bits[i].bit;
	return 0;
}

/* Whether the user may pass a privilege of the statement on: it holds it
 * WITH GRANT OPTION on the table, or on each of the columns named. */
static bool
may_pass_on(Oid rel, Oid user, AccessPriv *priv)
{
	AclMode		bit = privilege_bit(priv->priv_name);
	ListCell   *lc;

	if (bit == 0)
		return true;
	if (pg_class_aclcheck(rel, user, ACL_GRANT_OPTION_FOR(bit)) == ACLCHECK_OK)
		return true;
	if (priv->cols == NIL)
		return false;
	foreach(lc, priv->cols)
	{
		AttrNumber	att = get_attnum(rel, strVal(lfirst(lc)));

		if (att == InvalidAttrNumber)
			return true;		/* the server says the column is not there */
		if (pg_attribute_aclcheck(rel, att, user, ACL_GRANT_OPTION_FOR(bit)) != ACLCHECK_OK)
			return false;
	}
	return true;
}

/* Whether the grant comes from whom Oracle lets grant it; else the error. */
static void
check_grantor(GrantStmt *stmt)
{
	Oid			user = GetUserId();
	Oid			dba = get_role_oid("DBA", true);
	Oid			unit_user;
	ListCell   *lc;

	if (superuser_arg(user) || user == get_role_oid("SYS", true))
		return;
	/* a DBA's grant is made as the owner (any_privileges.c) */
	if (OidIsValid(dba) && has_privs_of_role(user, dba) && !definer_rights_running(&unit_user))
		return;
	foreach(lc, stmt->objects)
	{
		Oid			rel = RangeVarGetRelid(lfirst_node(RangeVar, lc), NoLock, true);
		HeapTuple	tuple;
		Oid			owner;
		bool		may = true;
		ListCell   *p;

		if (!OidIsValid(rel))
			continue;			/* the server says it is not there */
		tuple = SearchSysCache1(RELOID, ObjectIdGetDatum(rel));
		if (!HeapTupleIsValid(tuple))
			continue;
		owner = ((Form_pg_class) GETSTRUCT(tuple))->relowner;
		ReleaseSysCache(tuple);
		if (has_privs_of_role(user, owner))
			continue;
		if (stmt->privileges == NIL)
			may = pg_class_aclmask(rel, user, ACL_GRANT_OPTION_FOR(ACL_ALL_RIGHTS_RELATION | ACL_USAGE),
								   ACLMASK_ANY) != 0;
		foreach(p, stmt->privileges)
			may = may && may_pass_on(rel, user, lfirst_node(AccessPriv, p));
		if (may)
			continue;
		if (pg_class_aclmask(rel, user, ACL_ALL_RIGHTS_RELATION | ACL_USAGE, ACLMASK_ANY) != 0 ||
			pg_attribute_aclcheck_all(rel, user, ACL_SELECT | ACL_INSERT | ACL_UPDATE | ACL_REFERENCES,
									  ACLMASK_ANY) == ACLCHECK_OK)
			ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
							errmsg("ORA-01031: insufficient privileges")));
		ereport(ERROR, (errcode(ERRCODE_UNDEFINED_TABLE), errmsg("ORA-00942: table or view does not exist")));
	}
}

/* Whether `grantor` gave `grantee` the privilege (NULL: any privilege) on
 * the relation, on the table or on one of its columns; for the owner also
 * the privileges the sandbox keeps itself (ALTER, INDEX). */
static bool
granted_by(Oid rel, Oid grantee, Oid grantor, const char *privilege)
{
	Oid			argtypes[4] = {OIDOID, OIDOID, OIDOID, TEXTOID};
	Datum		values[4];
	char		nulls[4] = {' ', ' ', ' ', privilege == NULL ? 'n' : ' '};
	bool		found;

	values[0] = ObjectIdGetDatum(rel);
	values[1] = ObjectIdGetDatum(grantee);
	values[2] = ObjectIdGetDatum(grantor);
	values[3] = privilege != NULL ? CStringGetTextDatum(privilege) : (Datum) 0;
	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	found = SPI_execute_with_args(
		"SELECT FROM pg_catalog.pg_class c, pg_catalog.aclexplode(c.relacl) a "
		"WHERE c.oid = $1 AND a.grantee = $2 AND a.grantor = $3 "
		"AND ($4 IS NULL OR a.privilege_type = pg_catalog.upper($4)) "
		"UNION ALL SELECT FROM pg_catalog.pg_attribute t, pg_catalog.aclexplode(t.attacl) a "
		"WHERE t.attrelid = $1 AND t.attnum > 0 AND a.grantee = $2 AND a.grantor = $3 "
		"AND ($4 IS NULL OR a.privilege_type = pg_catalog.upper($4)) "
		"UNION ALL SELECT FROM \"SYS\".sandbox_object_privs o JOIN pg_catalog.pg_class c ON c.oid = o.obj "
		"WHERE o.obj = $1 AND c.relowner = $3 "
		"AND o.grantee = CASE WHEN $2 = 0 THEN 'PUBLIC' ELSE pg_catalog.pg_get_userbyid($2) END "
		"AND ($4 IS NULL OR o.privilege = pg_catalog.upper($4))",
		4, argtypes, values, nulls, true, 1) == SPI_OK_SELECT && SPI_processed > 0;
	SPI_finish();
	return found;
}

/* Whether the revoke takes back only what its user granted; else the error. */
static void
check_revoker(GrantStmt *stmt)
{
	Oid			user = GetUserId();
	Oid			dba = get_role_oid("DBA", true);
	Oid			unit_user;
	bool		as_owner = superuser_arg(user) || user == get_role_oid("SYS", true) ||
		(OidIsValid(dba) && has_privs_of_role(user, dba) && !definer_rights_running(&unit_user));
	ListCell   *lc;

	foreach(lc, stmt->objects)
	{
		Oid			rel = RangeVarGetRelid(lfirst_node(RangeVar, lc), NoLock, true);
		HeapTuple	tuple;
		Oid			owner;
		Oid			grantor;
		ListCell   *g;

		if (!OidIsValid(rel))
			continue;			/* the server says it is not there */
		tuple = SearchSysCache1(RELOID, ObjectIdGetDatum(rel));
		if (!HeapTupleIsValid(tuple))
			continue;
		owner = ((Form_pg_class) GETSTRUCT(tuple))->relowner;
		ReleaseSysCache(tuple);
		if (as_owner || has_privs_of_role(user, owner))
			grantor = owner;
		else
		{
			grantor = user;
			if (pg_class_aclmask(rel, user, ACL_ALL_RIGHTS_RELATION | ACL_USAGE, ACLMASK_ANY) == 0 &&
				pg_attribute_aclcheck_all(rel, user, ACL_SELECT | ACL_INSERT | ACL_UPDATE | ACL_REFERENCES,
										  ACLMASK_ANY) != ACLCHECK_OK)
				ereport(ERROR, (errcode(ERRCODE_UNDEFINED_TABLE),
								errmsg("ORA-00942: table or view does not exist")));
		}
		foreach(g, stmt->grantees)
		{
			RoleSpec   *spec = lfirst_node(RoleSpec, g);
			Oid			grantee;
			ListCell   *p;
			bool		all_granted = true;

			if (spec->roletype == ROLESPEC_PUBLIC)
				grantee = InvalidOid;	/* PUBLIC's entries in an ACL */
			else if (spec->roletype == ROLESPEC_CSTRING)
			{
				grantee = get_role_oid(spec->rolename, true);
				if (!OidIsValid(grantee))
					continue;	/* the server names the missing user */
			}
			else
				continue;
			if (stmt->privileges == NIL)
				all_granted = granted_by(rel, grantee, grantor, NULL);
			foreach(p, stmt->privileges)
				all_granted = all_granted &&
					granted_by(rel, grantee, grantor, lfirst_node(AccessPriv, p)->priv_name);
			if (!all_granted)
				ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
								errmsg("ORA-01927: cannot REVOKE privileges you did not grant")));
		}
	}
}

static void
process_utility(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree, ProcessUtilityContext context,
				ParamListInfo params, QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	GrantStmt  *stmt = IsA(pstmt->utilityStmt, GrantStmt) ? (GrantStmt *) pstmt->utilityStmt : NULL;

	if (stmt != NULL && stmt->targtype == ACL_TARGET_OBJECT &&
		(stmt->objtype == OBJECT_TABLE || stmt->objtype == OBJECT_SEQUENCE) && queryString != NULL &&
		strstr(queryString, "/*sandbox-object-grant*/") != NULL)
	{
		bool		changed;
		List	   *objects = resolved_objects(stmt->objects, &changed);

		if (changed || (!stmt->is_grant && stmt->behavior != DROP_CASCADE))
		{
			/* the plan may be cached: the statement changes in a copy */
			PlannedStmt *copy = makeNode(PlannedStmt);

			memcpy(copy, pstmt, sizeof(PlannedStmt));
			stmt = copyObject(stmt);
			stmt->objects = objects;
			/* Oracle's REVOKE also takes what the grantee passed on */
			if (!stmt->is_grant)
				stmt->behavior = DROP_CASCADE;
			copy->utilityStmt = (Node *) stmt;
			pstmt = copy;
		}
		if (stmt->is_grant)
			check_grantor(stmt);
		else
			check_revoker(stmt);
	}
	call_next(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
}

void
object_grants_init(void)
{
	static bool hooked = false;

	if (hooked)
		return;
	hooked = true;
	prev_process_utility = ProcessUtility_hook;
	ProcessUtility_hook = process_utility;
}
