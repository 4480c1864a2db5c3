/*
 * ORA-01031 for a table the user sees. Oracle answers a statement on
 * another user's table that the user holds some privilege on (SELECT, say)
 * but not the one the statement needs (UPDATE) with ORA-01031
 * "insufficient privileges"; only a table the user holds no privilege on at
 * all is one that "does not exist" (ORA-00942). The server says "permission
 * denied" in both cases, which the client reads as ORA-00942; so the
 * executor's refusal of a table the user holds any privilege on (on the
 * table or on one of its columns) leaves here as ORA-01031.
 *
 * Not inside a definer's rights unit: there only the owner's direct grants
 * count (definer_roles.c), and a table it holds nothing on directly stays
 * ORA-00942.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "executor/executor.h"
#include "miscadmin.h"
#include "nodes/parsenodes.h"
#include "utils/acl.h"
#include "utils/lsyscache.h"
#pragma GCC diagnostic pop

void		visible_tables_init(void);
bool		definer_rights_running(Oid *user);

static ExecutorStart_hook_type prev_executor_start = NULL;

/* The relation name a refusal of the executor's permission check names:
 * "permission denied for table X" (or view, materialized view); NULL for
 * any other refusal. */
static const char *
refused_relation(const char *message)
{
	static const char *const heads[] = {"permission denied for table ", "permission denied for view ",
	"permission denied for materialized view "};
	size_t		k;

	if (message == NULL)
		return NULL;
	for (k = 0; k < lengthof(heads); k++)
		if (strncmp(message, heads[k], strlen(heads[k])) == 0)
			return message + strlen(heads[k]);
	return NULL;
}

/* Whether the relations of the range table named `name` that the check
 * refuses are all ones their user holds some privilege on. */
static bool
refused_but_visible(List *range_table, const char *name)
{
	const AclMode any_right = ACL_SELECT | ACL_INSERT | ACL_UPDATE | ACL_DELETE | ACL_REFERENCES | ACL_TRIGGER |
		ACL_TRUNCATE;
	/* SELECT ANY TABLE granted on its own (sql/schema_rights.sql) shows
	 * every user's table too. */
	Oid			reader = get_role_oid("SYS$SELECT ANY TABLE", true);
	bool		reads_any = OidIsValid(reader) && has_privs_of_role(GetUserId(), reader);
	bool		found = false;
	ListCell   *lc;

	foreach(lc, range_table)
	{
		RangeTblEntry *rte = lfirst_node(RangeTblEntry, lc);
		Oid			user;
		char	   *relname;
		AclMode		held;

		if (rte->rtekind != RTE_RELATION || rte->requiredPerms == 0)
			continue;
		relname = get_rel_name(rte->relid);
		if (relname == NULL || strcmp(relname, name) != 0)
			continue;
		user = OidIsValid(rte->checkAsUser) ? rte->checkAsUser : GetUserId();
		held = pg_class_aclmask(rte->relid, user, any_right, ACLMASK_ALL);
		if ((held & rte->requiredPerms) == rte->requiredPerms)
			continue;
		if (held == 0 && !reads_any &&
			pg_attribute_aclcheck_all(rte->relid, user, ACL_SELECT | ACL_INSERT | ACL_UPDATE | ACL_REFERENCES,
									  ACLMASK_ANY) != ACLCHECK_OK)
			return false;
		found = true;
	}
	return found;
}

static void
executor_start(QueryDesc *query, int eflags)
{
	MemoryContext context = CurrentMemoryContext;

	PG_TRY();
	{
		if (prev_executor_start)
			prev_executor_start(query, eflags);
		else
			standard_ExecutorStart(query, eflags);
	}
	PG_CATCH();
	{
		ErrorData  *edata;
		const char *name;
		Oid			unit_user;

		MemoryContextSwitchTo(context);
		edata = CopyErrorData();
		name = edata->sqlerrcode == ERRCODE_INSUFFICIENT_PRIVILEGE ? refused_relation(edata->message) : NULL;
		if (name == NULL || (definer_rights_running(&unit_user) && GetUserId() == unit_user))
		{
			FreeErrorData(edata);
			PG_RE_THROW();
		}
		FlushErrorState();
		/* (the range table as checked: the one the lent rights went into) */
		if (query->plannedstmt != NULL && refused_but_visible(query->plannedstmt->rtable, name))
			ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE), errmsg("ORA-01031: insufficient privileges")));
		ReThrowError(edata);
	}
	PG_END_TRY();
}

void
visible_tables_init(void)
{
	prev_executor_start = ExecutorStart_hook;
	ExecutorStart_hook = executor_start;
}
