/* The checks every PL/SQL call of a unit makes before it runs, remembered in
 * the session: whether the unit it names is INVALID or a package without its
 * body (PLSQL$VALIDATE_CALL, which compiles an INVALID unit again), and
 * whether the name is a function made on the server rather than a compiled
 * procedure (PLSQL$IS_FUNCTION). Each is a catalog query that costs many
 * times a small procedure's call, and its answer changes only when a
 * routine, a schema, a unit or a synonym does. A change of a routine or a
 * schema reaches every session through the server's own caches; a change of
 * the units' or synonyms' tables through a trigger on them
 * (ora_units_changed), which tells the tables' cache. Any of these forgets
 * every answer. An answer also depends on the search path and the user, both
 * part of its key. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/namespace.h"
#include "catalog/pg_type.h"
#include "commands/trigger.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "lib/stringinfo.h"
#include "miscadmin.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/hsearch.h"
#include "utils/inval.h"
#include "utils/rel.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

#define CHECK_KEY_SIZE 512

typedef struct Answer
{
	char		key[CHECK_KEY_SIZE];
	bool		value;
} Answer;

static HTAB *answers = NULL;
static bool watching = false;

static void
forget_all(void)
{
	if (answers != NULL)
	{
		hash_destroy(answers);
		answers = NULL;
	}
}

static void
forget_routines(Datum arg, int cacheid, uint32 hashvalue)
{
	(void) arg;
	(void) cacheid;
	(void) hashvalue;
	forget_all();
}

static void
forget_tables(Datum arg, Oid relid)
{
	(void) arg;
	(void) relid;
	forget_all();
}

/* Changes other sessions committed are taken in first, as a query's fresh
 * snapshot would see them: a long transaction takes in no others by itself
 * while it holds its locks already. */
static void
watch(void)
{
	AcceptInvalidationMessages();
	if (watching)
		return;
	CacheRegisterSyscacheCallback(PROCOID, forget_routines, (Datum) 0);
	CacheRegisterSyscacheCallback(NAMESPACEOID, forget_routines, (Datum) 0);
	CacheRegisterRelcacheCallback(forget_tables, (Datum) 0);
	watching = true;
}

/* kind, the name as the call wrote it, the search path and the user; false
 * when it does not fit (such a call is asked afresh each time). */
static bool
make_key(char *key, char kind, const char *name)
{
	int			n = snprintf(key, CHECK_KEY_SIZE, "%c%s\x01%s\x01%u", kind, name,
							 namespace_search_path ? namespace_search_path : "", GetUserId());

	return n > 0 && n < CHECK_KEY_SIZE;
}

static Answer *
known(const char *key)
{
	return answers != NULL ? hash_search(answers, key, HASH_FIND, NULL) : NULL;
}

static void
remember(const char *key, bool value)
{
	Answer	   *entry;

	/* Asking may have taken in changes that forgot the table. */
	if (answers == NULL)
	{
		HASHCTL		ctl;

		ctl.keysize = CHECK_KEY_SIZE;
		ctl.entrysize = sizeof(Answer);
		answers = hash_create("checks of called units", 64, &ctl, HASH_ELEM | HASH_STRINGS);
	}
	entry = hash_search(answers, key, HASH_ENTER, NULL);
	entry->value = value;
}

/* The SQL form's answer: one argument, a boolean result or none. */
static bool
ask(const char *query, Oid type, Datum arg, bool read_only)
{
	bool		value = false;

	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	if (SPI_execute_with_args(query, 1, &type, &arg, NULL, read_only, 1) != SPI_OK_SELECT)
		elog(ERROR, "cannot check a called unit");
	if (SPI_processed == 1)
	{
		bool		isnull;
		Datum		d = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull);

		value = !isnull && SPI_tuptable->tupdesc->attrs[0].atttypid == BOOLOID && DatumGetBool(d);
	}
	SPI_finish();
	return value;
}

PG_FUNCTION_INFO_V1(ora_is_function);

Datum
ora_is_function(PG_FUNCTION_ARGS)
{
	text	   *name = PG_GETARG_TEXT_PP(0);
	char		key[CHECK_KEY_SIZE];
	Answer	   *entry;
	bool		value;
	bool		keyed;

	watch();
	keyed = make_key(key, 'f', text_to_cstring(name));
	if (keyed && (entry = known(key)) != NULL)
		PG_RETURN_BOOL(entry->value);
	value = ask("SELECT \"SYS\".plsql$is_function_now($1)", TEXTOID, PointerGetDatum(name), true);
	if (keyed)
		remember(key, value);
	PG_RETURN_BOOL(value);
}

PG_FUNCTION_INFO_V1(ora_validate_call);

Datum
ora_validate_call(PG_FUNCTION_ARGS)
{
	ArrayType  *parts = PG_GETARG_ARRAYTYPE_P(0);
	char		key[CHECK_KEY_SIZE];
	StringInfoData written;
	Datum	   *elems;
	bool	   *nulls;
	int			count;
	bool		keyed;

	watch();
	deconstruct_array(parts, TEXTOID, -1, false, TYPALIGN_INT, &elems, &nulls, &count);
	initStringInfo(&written);
	for (int k = 0; k < count; ++k)
	{
		if (k > 0)
			appendStringInfoChar(&written, '\x02');
		if (!nulls[k])
			appendStringInfoString(&written, TextDatumGetCString(elems[k]));
	}
	keyed = make_key(key, 'v', written.data);
	if (keyed && known(key) != NULL)
		PG_RETURN_VOID();
	/* Fails when the unit cannot be called; a call that passed stays valid
	 * until something changes. */
	ask("SELECT \"SYS\".plsql$validate_call_now($1)", TEXTARRAYOID, PointerGetDatum(parts), false);
	if (keyed)
		remember(key, true);
	PG_RETURN_VOID();
}

PG_FUNCTION_INFO_V1(ora_units_changed);

Datum
ora_units_changed(PG_FUNCTION_ARGS)
{
	TriggerData *trigger = (TriggerData *) fcinfo->context;

	if (!CALLED_AS_TRIGGER(fcinfo))
		elog(ERROR, "ora_units_changed: not called as a trigger");
	/* Every session's cache of the table hears of it when this commits. */
	CacheInvalidateRelcacheByRelid(RelationGetRelid(trigger->tg_relation));
	return PointerGetDatum(NULL);
}
