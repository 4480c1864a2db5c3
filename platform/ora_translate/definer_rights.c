/*
 * Definer's rights of translated PL/SQL units. A stored unit (AUTHID
 * DEFINER, the default) runs as its owner and finds its plain names in its
 * owner's schema, whoever calls it; an AUTHID CURRENT_USER unit runs as its
 * caller.
 *
 * The server's SECURITY DEFINER and SET search_path would do this, but
 * both forbid COMMIT and ROLLBACK inside the routine, which units rely on.
 * So the function manager's hook switches the current user around each
 * call of a definer's rights unit instead. Sessions search
 * "$user", "PUBLIC", "SYS", ...: as the owner, "$user" is the owner's
 * schema, and the plan caches, which key plans on the schemas searched,
 * plan again for the owner. A session whose path names a schema of its own
 * (ALTER SESSION SET CURRENT_SCHEMA) gets the owner's path set for the call.
 * A function cannot end the transaction: it gets the owner's schemas as an
 * override of the path instead, which spares the server working the path
 * out again for every switch there and back (a function called in a loop
 * or for every row).
 *
 * A COMMIT or ROLLBACK inside the unit ends the transaction the switch was
 * made in. The user the server restores on a transaction's abort is the
 * one at its start, which may be the caller's (a ROLLBACK in the unit) or
 * the owner's (an error after a COMMIT in the unit): after an abort the
 * user is put back to what the calls running now say it is.
 *
 * Which routines belong to which unit is the sandbox's catalog
 * ("SYS".plsql$definer_of); the answer is kept per routine until the
 * routine changes.
 */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/htup_details.h"
#include "access/xact.h"
#include "catalog/namespace.h"
#include "catalog/pg_namespace_d.h"
#include "catalog/pg_proc.h"
#include "catalog/pg_type.h"
#include "commands/proclang.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "nodes/value.h"
#include "parser/parse_func.h"
#include "utils/acl.h"
#include "utils/builtins.h"
#include "utils/guc.h"
#include "utils/hsearch.h"
#include "utils/inval.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

void		definer_rights_init(void);

/* The session's path as every login has it: "$user" is the current user. */
#define DEFAULT_PATH "\"$user\", \"PUBLIC\", \"SYS\", oracle, pg_catalog, public"

typedef struct RoutineEntry
{
	Oid			routine;		/* hash key */
	uint32		hash;			/* its catalog cache hash, for invalidation */
	bool		candidate;		/* PL/pgSQL in a user's schema */
	bool		resolved;		/* owner looked up */
	bool		function;		/* not a procedure: it cannot commit */
	Oid			owner;			/* InvalidOid: runs as its caller */
	OverrideSearchPath *path;	/* a function's, the owner's schemas */
	uint64		path_generation;
} RoutineEntry;

/* One call through the hook, of ours or not: calls nest as frames. */
typedef struct Frame
{
	Oid			saved_user;
	int			saved_context;
	Oid			user;			/* who the call runs as */
	int			context;
	char	   *saved_path;		/* set when the call changed the path */
	int			override_level; /* transaction nesting of the override
								 * pushed, 0 for none */
} Frame;

static needs_fmgr_hook_type prev_needs_hook = NULL;
static fmgr_hook_type prev_hook = NULL;
static HTAB *routines = NULL;
static Oid	plpgsql_language = InvalidOid;
/* Schemas created, renamed or dropped: the owners' paths are made again. */
static uint64 schemas_generation = 1;

static Frame *frames = NULL;
static int	depth = 0;
static int	capacity = 0;

/* Set when a transaction ended inside a call that switched the user: the
 * transaction started since may restore the owner on its abort. */
static bool crossed = false;
static bool restore_pending = false;
static Oid	base_user = InvalidOid;
static int	base_context = 0;

static void
forget_routine(Datum arg, int cacheid, uint32 hashvalue)
{
	HASH_SEQ_STATUS scan;
	RoutineEntry *entry;

	(void) arg;
	(void) cacheid;
	if (routines == NULL)
		return;
	hash_seq_init(&scan, routines);
	while ((entry = hash_seq_search(&scan)) != NULL)
		if (hashvalue == 0 || entry->hash == hashvalue)
			(void) hash_search(routines, &entry->routine, HASH_REMOVE, NULL);
}

static void
forget_paths(Datum arg, int cacheid, uint32 hashvalue)
{
	(void) arg;
	(void) cacheid;
	(void) hashvalue;
	schemas_generation++;
}

static RoutineEntry *
routine_entry(Oid routine)
{
	RoutineEntry *entry;
	bool		found;

	if (routines == NULL)
	{
		HASHCTL		ctl;

		memset(&ctl, 0, sizeof(ctl));
		ctl.keysize = sizeof(Oid);
		ctl.entrysize = sizeof(RoutineEntry);
		ctl.hcxt = TopMemoryContext;
		routines = hash_create("definer's rights routines", 256, &ctl, HASH_ELEM | HASH_BLOBS | HASH_CONTEXT);
	}
	entry = hash_search(routines, &routine, HASH_ENTER, &found);
	if (!found)
	{
		entry->hash = GetSysCacheHashValue1(PROCOID, ObjectIdGetDatum(routine));
		entry->candidate = false;
		entry->resolved = false;
		entry->function = false;
		entry->owner = InvalidOid;
		entry->path = NULL;
		entry->path_generation = 0;
	}
	return entry;
}

/* Translated units are PL/pgSQL routines in their owner's schema, which is
 * named as the owner is; the personality's own schemas hold none. */
static bool
is_candidate(Oid routine)
{
	HeapTuple	tuple;
	Form_pg_proc proc;
	Oid			nsp;
	bool		result = false;

	if (!OidIsValid(plpgsql_language))
		plpgsql_language = get_language_oid("plpgsql", true);
	tuple = SearchSysCache1(PROCOID, ObjectIdGetDatum(routine));
	if (!HeapTupleIsValid(tuple))
		return false;
	proc = (Form_pg_proc) GETSTRUCT(tuple);
	nsp = proc->pronamespace;
	if (proc->prolang == plpgsql_language && !proc->prosecdef && nsp != PG_CATALOG_NAMESPACE &&
		nsp != PG_PUBLIC_NAMESPACE && !isAnyTempNamespace(nsp))
	{
		char	   *schema = get_namespace_name(nsp);

		result = schema != NULL && strcmp(schema, "SYS") != 0 && OidIsValid(get_role_oid(schema, true));
	}
	ReleaseSysCache(tuple);
	return result;
}

static bool
needs_hook(Oid routine)
{
	RoutineEntry *entry;

	if (prev_needs_hook && prev_needs_hook(routine))
		return true;
	entry = routine_entry(routine);
	if (!entry->resolved && !entry->candidate)
	{
		entry->candidate = is_candidate(routine);
		if (!entry->candidate)
			entry->resolved = true;
	}
	return entry->candidate;
}

/* The owner a routine runs as, InvalidOid when it runs as its caller. */
static Oid
owner_of(Oid routine)
{
	RoutineEntry *entry = routine_entry(routine);
	char	   *owner = NULL;
	Oid			role = InvalidOid;

	if (entry->resolved)
		return entry->owner;
	if (!entry->candidate && !(entry->candidate = is_candidate(routine)))
	{
		entry->resolved = true;
		return InvalidOid;
	}
	/* While the personality is installed the catalog may not answer yet. */
	{
		Oid			argtypes[1] = {OIDOID};

		if (!OidIsValid(LookupFuncName(list_make2(makeString("SYS"), makeString("plsql$definer_of")), 1, argtypes,
									   true)))
			return InvalidOid;
	}
	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	{
		Oid			types[1] = {OIDOID};
		Datum		values[1] = {ObjectIdGetDatum(routine)};

		if (SPI_execute_with_args("SELECT \"SYS\".plsql$definer_of($1)", 1, types, values, NULL, false, 1) !=
			SPI_OK_SELECT)
			elog(ERROR, "cannot look up the owner of routine %u", routine);
		if (SPI_processed == 1)
			owner = SPI_getvalue(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1);
		if (owner != NULL)
			role = get_role_oid(owner, true);
	}
	SPI_finish();
	/* The look-up may have processed invalidations: the entry is found anew. */
	entry = routine_entry(routine);
	entry->candidate = true;
	entry->resolved = true;
	entry->owner = role;
	entry->function = get_func_prokind(routine) != PROKIND_PROCEDURE;
	return role;
}

/* The path the owner's plain names are found by: "$user" when the
 * session's path already starts with the owner's schema, or is the
 * default. NULL when the session's path is right as it is. */
static const char *
path_for(Oid owner)
{
	char	   *name;
	char	   *own;

	if (namespace_search_path == NULL || strcmp(namespace_search_path, DEFAULT_PATH) == 0)
		return NULL;
	name = GetUserNameFromId(owner, false);
	own = psprintf("%s, \"PUBLIC\", \"SYS\", oracle, pg_catalog, public", quote_identifier(name));
	if (strcmp(namespace_search_path, own) == 0)
		return NULL;
	return DEFAULT_PATH;
}

/* The schemas "$user", "PUBLIC", "SYS", oracle, pg_catalog, public give the
 * owner, as the server works them out: those that exist and that the owner
 * may use, after the session's temporary schema. */
static OverrideSearchPath *
owner_schemas(Oid owner)
{
	const char *names[] = {NULL, "PUBLIC", "SYS", "oracle", "pg_catalog", "public"};
	OverrideSearchPath *path = MemoryContextAllocZero(TopMemoryContext, sizeof(OverrideSearchPath));
	MemoryContext old = MemoryContextSwitchTo(TopMemoryContext);
	int			k;

	names[0] = GetUserNameFromId(owner, false);
	for (k = 0; k < (int) lengthof(names); k++)
	{
		Oid			nsp = get_namespace_oid(names[k], true);

		if (OidIsValid(nsp) && !list_member_oid(path->schemas, nsp) &&
			pg_namespace_aclcheck(nsp, owner, ACL_USAGE) == ACLCHECK_OK)
			path->schemas = lappend_oid(path->schemas, nsp);
	}
	MemoryContextSwitchTo(old);
	path->addCatalog = !list_member_oid(path->schemas, PG_CATALOG_NAMESPACE);
	path->addTemp = true;
	return path;
}

/* A function's owner's schemas, NULL for a procedure or a routine that
 * runs as its caller. */
static OverrideSearchPath *
override_for(Oid routine)
{
	RoutineEntry *entry = routine_entry(routine);
	OverrideSearchPath *path;

	if (!entry->resolved || !entry->function || !OidIsValid(entry->owner))
		return NULL;
	if (entry->path != NULL && entry->path_generation == schemas_generation)
		return entry->path;
	path = owner_schemas(entry->owner);
	/* Working it out may have processed invalidations. */
	entry = routine_entry(routine);
	if (entry->path != NULL)
	{
		list_free(entry->path->schemas);
		pfree(entry->path);
	}
	entry->path = path;
	entry->path_generation = schemas_generation;
	return path;
}

static void
set_path(const char *path)
{
	(void) set_config_option("search_path", path, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SET, true, 0, false);
}

/* What a call needs, found before anything is changed: the look-ups may
 * fail, and a failure here has no end of the call to undo it. */
typedef struct Start
{
	Oid			owner;
	OverrideSearchPath *override;
	const char *path;
	char	   *saved_path;
} Start;

static void
call_prepare(Oid routine, Start *start)
{
	start->owner = owner_of(routine);
	start->override = OidIsValid(start->owner) ? override_for(routine) : NULL;
	start->path = OidIsValid(start->owner) && start->override == NULL ? path_for(start->owner) : NULL;
	start->saved_path = start->path ? MemoryContextStrdup(TopMemoryContext, namespace_search_path) : NULL;
	if (depth == capacity)
	{
		int			more = capacity == 0 ? 16 : capacity * 2;

		frames = frames == NULL ? MemoryContextAlloc(TopMemoryContext, sizeof(Frame) * more)
			: repalloc(frames, sizeof(Frame) * more);
		capacity = more;
	}
}

static void
call_start(const Start *start)
{
	Frame	   *frame = &frames[depth++];
	Oid			user;
	int			context;

	GetUserIdAndSecContext(&user, &context);
	frame->saved_user = user;
	frame->saved_context = context;
	frame->user = user;
	frame->context = context;
	frame->saved_path = start->saved_path;
	frame->override_level = 0;
	if (depth == 1)
	{
		base_user = user;
		base_context = context;
	}
	if (OidIsValid(start->owner) && start->owner != user)
	{
		frame->user = start->owner;
		frame->context = context | SECURITY_LOCAL_USERID_CHANGE;
		SetUserIdAndSecContext(frame->user, frame->context);
	}
	if (start->path != NULL)
		set_path(start->path);
	if (start->override != NULL)
	{
		PushOverrideSearchPath(start->override);
		frame->override_level = GetCurrentTransactionNestLevel();
	}
}

static void
call_end(bool failed)
{
	Frame		frame;

	if (depth == 0)
		return;
	frame = frames[--depth];
	/* An abort pops what it finds left at its own level. */
	if (frame.override_level != 0 && frame.override_level == GetCurrentTransactionNestLevel())
		PopOverrideSearchPath();
	if (frame.user != frame.saved_user || frame.context != frame.saved_context)
		SetUserIdAndSecContext(frame.saved_user, frame.saved_context);
	if (frame.saved_path != NULL)
	{
		/* On an error the abort takes the path back, unless a COMMIT in
		 * the unit made it the path of this transaction. */
		if (!failed || crossed)
			set_path(frame.saved_path);
		pfree(frame.saved_path);
	}
	if (depth == 0 && crossed)
	{
		restore_pending = true;
		crossed = false;
	}
}

static void
hook(FmgrHookEventType event, FmgrInfo *flinfo, Datum *arg)
{
	switch (event)
	{
		case FHET_START:
			{
				Start		start;

				call_prepare(flinfo->fn_oid, &start);
				if (prev_hook)
					prev_hook(event, flinfo, arg);
				call_start(&start);
			}
			break;
		case FHET_END:
			call_end(false);
			if (prev_hook)
				prev_hook(event, flinfo, arg);
			break;
		case FHET_ABORT:
			call_end(true);
			if (prev_hook)
				prev_hook(event, flinfo, arg);
			break;
	}
}

static void
transaction_end(XactEvent event, void *arg)
{
	bool		abort = event == XACT_EVENT_ABORT || event == XACT_EVENT_PARALLEL_ABORT;

	(void) arg;
	if (!abort && event != XACT_EVENT_COMMIT && event != XACT_EVENT_PARALLEL_COMMIT && event != XACT_EVENT_PREPARE)
		return;
	if (depth > 0)
	{
		Frame	   *top = &frames[depth - 1];
		int			k;
		bool		switched = false;

		for (k = 0; k < depth; k++)
			switched = switched || frames[k].user != frames[k].saved_user || frames[k].saved_path != NULL;
		if (switched)
			crossed = true;
		/* A ROLLBACK in the unit: it goes on as who it ran as. */
		if (abort)
			SetUserIdAndSecContext(top->user, top->context);
		return;
	}
	if (restore_pending && abort)
		SetUserIdAndSecContext(base_user, base_context);
	restore_pending = false;
}

void
definer_rights_init(void)
{
	prev_needs_hook = needs_fmgr_hook;
	needs_fmgr_hook = needs_hook;
	prev_hook = fmgr_hook;
	fmgr_hook = hook;
	CacheRegisterSyscacheCallback(PROCOID, forget_routine, (Datum) 0);
	CacheRegisterSyscacheCallback(NAMESPACEOID, forget_paths, (Datum) 0);
	CacheRegisterSyscacheCallback(AUTHOID, forget_paths, (Datum) 0);
	RegisterXactCallback(transaction_end, NULL);
}

PG_FUNCTION_INFO_V1(ora_login_user);

/* "SYS".ora_user(), Oracle's USER: who called the outermost unit that runs
 * as another user, else the current user. */
Datum
ora_login_user(PG_FUNCTION_ARGS)
{
	Oid			user = GetUserId();
	int			k;

	for (k = 0; k < depth; k++)
		if (frames[k].user != frames[k].saved_user)
		{
			user = frames[k].saved_user;
			break;
		}
	PG_RETURN_DATUM(DirectFunctionCall1(namein, CStringGetDatum(GetUserNameFromId(user, false))));
}
