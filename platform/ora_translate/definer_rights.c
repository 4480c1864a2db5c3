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
 * (ALTER SESSION SET CURRENT_SCHEMA, a job, a personality helper with a
 * path of its own that calls a unit) gets the default path set for the
 * call at a setting level of its own, as a routine's SET clause would: a
 * COMMIT in the unit then takes that path back for the rest of the unit.
 *
 * A COMMIT or ROLLBACK inside the unit ends the transaction the switch was
 * made in. The user the server restores on a transaction's abort is the
 * one at its start, which may be the caller's (a ROLLBACK in the unit) or
 * the owner's (an error after a COMMIT in the unit): after an abort the
 * user is put back to what the calls running now say it is.
 *
 * The error context names a PL/pgSQL function as it was visible when it was
 * compiled: compiled as its owner, a unit is named without its schema, and
 * the ORA-06512 lines would put the caller's name before it. A unit that
 * runs for another user is compiled at the start of the call and named
 * with its schema.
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
#include "lib/stringinfo.h"
#include "miscadmin.h"
#include "nodes/nodeFuncs.h"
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
#include "utils/regproc.h"
#include "plpgsql.h"
#pragma GCC diagnostic pop

void		definer_rights_init(void);
void		definer_roles_init(void);
bool		definer_rights_running(Oid *user);

/* The session's path as every login has it: "$user" is the current user. */
#define DEFAULT_PATH "\"$user\", \"PUBLIC\", \"SYS\", oracle, pg_catalog, public"

typedef struct RoutineEntry
{
	Oid			routine;		/* hash key */
	uint32		hash;			/* its catalog cache hash, for invalidation */
	bool		candidate;		/* PL/pgSQL in a user's schema */
	bool		resolved;		/* owner looked up */
	Oid			owner;			/* InvalidOid: runs as its caller */
	bool		trigger;		/* compiled for the trigger that fires it */
	bool		hand_on;		/* a synonym's routine handing its call on */
	char	   *signature;		/* its name with its schema */
	char	   *short_signature;	/* a trigger's: as it compiles for another user */
} RoutineEntry;

/* One call through the hook, of ours or not: calls nest as frames. */
typedef struct Frame
{
	Oid			saved_user;
	int			saved_context;
	Oid			user;			/* who the call runs as */
	int			context;
	int			guc_level;		/* the setting level of the call's path, or 0 */
	bool		definer;		/* a definer's rights unit: roles do not count */
} Frame;

static needs_fmgr_hook_type prev_needs_hook = NULL;
static fmgr_hook_type prev_hook = NULL;
static HTAB *routines = NULL;
static Oid	plpgsql_language = InvalidOid;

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
		entry->owner = InvalidOid;
		entry->trigger = false;
		entry->hand_on = false;
		entry->signature = NULL;
		entry->short_signature = NULL;
	}
	return entry;
}

/* Translated units are PL/pgSQL routines in their owner's schema, which is
 * named as the owner is; the personality's own schemas hold none. A
 * synonym's routine that hands its call on to the unit's (one line,
 * "BEGIN CALL ...; END", plsql$wrap_routine) is no unit: `hand_on`. */
static bool
is_candidate(Oid routine, bool *hand_on)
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
		bool		passes_on = false;
		bool		isnull;
		Datum		src = SysCacheGetAttr(PROCOID, tuple, Anum_pg_proc_prosrc, &isnull);

		if (!isnull)
		{
			char	   *body = TextDatumGetCString(src);

			passes_on = strncmp(body, "BEGIN CALL ", 11) == 0 && strchr(body, '\n') == NULL;
			pfree(body);
		}
		/* "PUBLIC" (no role) holds public synonyms' routines. */
		result = schema != NULL && strcmp(schema, "SYS") != 0 &&
			(strcmp(schema, "PUBLIC") == 0 ? passes_on : OidIsValid(get_role_oid(schema, true)));
		if (result && hand_on != NULL)
			*hand_on = passes_on;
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
		bool		hand_on = false;
		bool		candidate = is_candidate(routine, &hand_on);

		/* The look-up may have processed invalidations. */
		entry = routine_entry(routine);
		entry->candidate = candidate;
		entry->hand_on = hand_on;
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
	if (!entry->candidate && !(entry->candidate = is_candidate(routine, NULL)))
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
	entry->trigger = get_func_rettype(routine) == TRIGGEROID;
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

static void
set_path(const char *path)
{
	(void) set_config_option("search_path", path, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SAVE, true, 0, false);
}

/* Who called the outermost unit that runs as another user. */
static Oid
login_user(void)
{
	int			k;

	for (k = 0; k < depth; k++)
		if (frames[k].user != frames[k].saved_user)
			return frames[k].saved_user;
	return GetUserId();
}

typedef PLpgSQL_function *(*compile_function) (FunctionCallInfo fcinfo, bool forValidator);
static compile_function plpgsql_compiler = NULL;

/* Compiles the routine as it is about to run unless it is, and gives it the
 * name its error context lines show. The call finds it compiled through
 * the same function information. */
static void
name_compiled(FmgrInfo *flinfo, const char *signature)
{
	LOCAL_FCINFO(fcinfo, 0);
	PLpgSQL_function *function;

	if (plpgsql_compiler == NULL)
		plpgsql_compiler = (compile_function) load_external_function("$libdir/plpgsql", "plpgsql_compile", true, NULL);
	InitFunctionCallInfoData(*fcinfo, flinfo, 0, flinfo->fn_expr ? exprInputCollation(flinfo->fn_expr) : InvalidOid,
							 NULL, NULL);
	function = plpgsql_compiler(fcinfo, false);
	if (function != NULL && strcmp(function->fn_signature, signature) != 0)
		function->fn_signature = MemoryContextStrdup(function->fn_cxt, signature);
}

/* Compiles the unit as it is about to run (as its owner) unless it is, and
 * names it with its schema. A trigger is compiled for its table when it
 * fires, which only its call knows. */
static void
name_with_schema(FmgrInfo *flinfo)
{
	RoutineEntry *entry = routine_entry(flinfo->fn_oid);

	if (!entry->resolved)
		return;
	if (entry->signature == NULL)
		entry->signature = MemoryContextStrdup(TopMemoryContext, format_procedure_qualified(flinfo->fn_oid));
	/* How the trigger will be named, so that its errors can be named with
	 * its schema (rename_failed_trigger) without a catalog look-up then. */
	if (entry->trigger)
	{
		if (entry->short_signature == NULL)
			entry->short_signature = MemoryContextStrdup(TopMemoryContext, format_procedure(flinfo->fn_oid));
		return;
	}
	name_compiled(flinfo, entry->signature);
}

/* A synonym's routine is named as a personality helper in the error
 * context: Oracle's stack shows the unit the synonym stands for, not the
 * synonym. */
static void
name_hand_on(FmgrInfo *flinfo)
{
	if (routine_entry(flinfo->fn_oid)->hand_on)
		name_compiled(flinfo, "\"SYS\".\"plsql$hand_on\"()");
}

/* What a call needs, found before anything is changed: the look-ups may
 * fail, and a failure here has no end of the call to undo it. */
typedef struct Start
{
	Oid			owner;
	const char *path;
} Start;

static void
call_prepare(Oid routine, Start *start)
{
	start->owner = owner_of(routine);
	start->path = OidIsValid(start->owner) ? path_for(start->owner) : NULL;
	if (depth == capacity)
	{
		int			more = capacity == 0 ? 16 : capacity * 2;

		frames = frames == NULL ? MemoryContextAlloc(TopMemoryContext, sizeof(Frame) * more)
			: repalloc(frames, sizeof(Frame) * more);
		capacity = more;
	}
}

static void call_end(bool failed);

static void
call_start(const Start *start, FmgrInfo *flinfo)
{
	Frame	   *frame = &frames[depth++];
	Oid			user;
	int			context;

	GetUserIdAndSecContext(&user, &context);
	frame->saved_user = user;
	frame->saved_context = context;
	frame->user = user;
	frame->context = context;
	frame->guc_level = 0;
	frame->definer = OidIsValid(start->owner);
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
	{
		frame->guc_level = NewGUCNestLevel();
		set_path(start->path);
	}
	if (OidIsValid(start->owner) && start->owner != login_user())
	{
		/* A unit that does not compile fails before the call starts. */
		PG_TRY();
		{
			name_with_schema(flinfo);
		}
		PG_CATCH();
		{
			call_end(true);
			PG_RE_THROW();
		}
		PG_END_TRY();
	}
}

static void
call_end(bool failed)
{
	Frame		frame;

	if (depth == 0)
		return;
	frame = frames[--depth];
	if (frame.user != frame.saved_user || frame.context != frame.saved_context)
		SetUserIdAndSecContext(frame.saved_user, frame.saved_context);
	/* On an error the abort takes the path back. */
	if (frame.guc_level != 0 && !failed)
		AtEOXact_GUC(true, frame.guc_level);
	if (depth == 0 && crossed)
	{
		restore_pending = true;
		crossed = false;
	}
}

/* A trigger of another user's that fails: the error context named its
 * function as compiled (as its owner, so without its schema), and the
 * ORA-06512 and ORA-04088 lines would name the caller's schema. The error
 * goes on with the function named with its schema. Called in the error's
 * catch, after the call has ended: no catalog access, and it does not
 * return. */
static void
rename_failed_trigger(const RoutineEntry *entry)
{
	MemoryContext kept = MemoryContextSwitchTo(CurTransactionContext);
	ErrorData  *edata = CopyErrorData();
	char	   *from = psprintf("PL/pgSQL function %s line ", entry->short_signature);
	char	   *to = psprintf("PL/pgSQL function %s line ", entry->signature);
	StringInfoData out;
	const char *at;
	const char *found;

	FlushErrorState();
	if (edata->context != NULL)
	{
		initStringInfo(&out);
		for (at = edata->context; (found = strstr(at, from)) != NULL; at = found + strlen(from))
		{
			appendBinaryStringInfo(&out, at, found - at);
			appendStringInfoString(&out, to);
		}
		appendStringInfoString(&out, at);
		edata->context = out.data;
	}
	MemoryContextSwitchTo(kept);
	ReThrowError(edata);
}

static void
hook(FmgrHookEventType event, FmgrInfo *flinfo, Datum *arg)
{
	switch (event)
	{
		case FHET_START:
			{
				Start		start;

				name_hand_on(flinfo);
				call_prepare(flinfo->fn_oid, &start);
				call_start(&start, flinfo);
				if (prev_hook)
					prev_hook(event, flinfo, arg);
			}
			break;
		case FHET_END:
			call_end(false);
			if (prev_hook)
				prev_hook(event, flinfo, arg);
			break;
		case FHET_ABORT:
			{
				RoutineEntry *entry = routine_entry(flinfo->fn_oid);
				bool		foreign = depth > 0 && entry->trigger && entry->short_signature != NULL &&
					entry->signature != NULL && strcmp(entry->short_signature, entry->signature) != 0 &&
					OidIsValid(entry->owner) && entry->owner != login_user();

				call_end(true);
				if (prev_hook)
					prev_hook(event, flinfo, arg);
				if (foreign)
					rename_failed_trigger(entry);
			}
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
			switched = switched || frames[k].user != frames[k].saved_user || frames[k].guc_level != 0;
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
	/*
	 * A session may load a second copy of this module from another path (an
	 * installation registering its own copy while the build's is preloaded).
	 * Hooks of two copies would share one call's private slot and read each
	 * other's frames: the first copy keeps the switching to itself.
	 */
	void	  **installed = find_rendezvous_variable("vz_ora_translate.definer_rights");

	if (*installed)
		return;
	*installed = (void *) hook;
	prev_needs_hook = needs_fmgr_hook;
	needs_fmgr_hook = needs_hook;
	prev_hook = fmgr_hook;
	fmgr_hook = hook;
	CacheRegisterSyscacheCallback(PROCOID, forget_routine, (Datum) 0);
	definer_roles_init();

	RegisterXactCallback(transaction_end, NULL);
}

/* Whether a definer's rights unit is running (maybe calling others), and
 * whom the innermost call runs as. */
bool
definer_rights_running(Oid *user)
{
	int			k;

	for (k = 0; k < depth; k++)
		if (frames[k].definer)
		{
			*user = frames[depth - 1].user;
			return true;
		}
	return false;
}

PG_FUNCTION_INFO_V1(ora_login_user);

/* "SYS".ora_user(), Oracle's USER: who called the outermost unit that runs
 * as another user, else the current user. */
Datum
ora_login_user(PG_FUNCTION_ARGS)
{
	PG_RETURN_DATUM(DirectFunctionCall1(namein, CStringGetDatum(GetUserNameFromId(login_user(), false))));
}
