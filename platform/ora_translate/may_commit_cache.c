/* Whether a unit may commit, remembered in the session: a guarded call asks
 * before every call of a unit (the call runs outside its guard when the unit
 * may commit). Reading the routines' texts costs far more than a call, and
 * the answer changes only when a routine does: any change of a routine, in
 * any session, forgets every answer. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "utils/builtins.h"
#include "utils/hsearch.h"
#include "utils/inval.h"
#include "utils/syscache.h"
#pragma GCC diagnostic pop

#define UNIT_NAME_SIZE (2 * NAMEDATALEN + 8)

typedef struct Known
{
	char		name[UNIT_NAME_SIZE];
	bool		commits;
} Known;

static HTAB *known = NULL;
static bool watching = false;

static void
forget(Datum arg, int cacheid, uint32 hashvalue)
{
	(void) arg;
	(void) cacheid;
	(void) hashvalue;
	if (known != NULL)
	{
		hash_destroy(known);
		known = NULL;
	}
}

/* The answer read from the routines' texts. */
static bool
read_answer(text *name)
{
	Oid			type = TEXTOID;
	Datum		value = PointerGetDatum(name);
	bool		commits = false;

	if (SPI_connect() != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	if (SPI_execute_with_args("SELECT \"SYS\".plsql$may_commit_unit_now($1)", 1, &type, &value, NULL, true, 1) !=
		SPI_OK_SELECT)
		elog(ERROR, "cannot read whether a unit may commit");
	if (SPI_processed == 1)
	{
		bool		isnull;
		Datum		d = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull);

		commits = !isnull && DatumGetBool(d);
	}
	SPI_finish();
	return commits;
}

PG_FUNCTION_INFO_V1(ora_may_commit_unit);

Datum
ora_may_commit_unit(PG_FUNCTION_ARGS)
{
	text	   *name = PG_GETARG_TEXT_PP(0);
	char		key[UNIT_NAME_SIZE];
	Known	   *entry;
	bool		commits;

	if (VARSIZE_ANY_EXHDR(name) >= UNIT_NAME_SIZE)
		PG_RETURN_BOOL(read_answer(name));
	text_to_cstring_buffer(name, key, sizeof key);
	if (!watching)
	{
		CacheRegisterSyscacheCallback(PROCOID, forget, (Datum) 0);
		watching = true;
	}
	if (known != NULL && (entry = hash_search(known, key, HASH_FIND, NULL)) != NULL)
		PG_RETURN_BOOL(entry->commits);
	commits = read_answer(name);
	/* Reading may have taken in changes that forgot the table. */
	if (known == NULL)
	{
		HASHCTL		ctl;

		ctl.keysize = UNIT_NAME_SIZE;
		ctl.entrysize = sizeof(Known);
		known = hash_create("units that may commit", 64, &ctl, HASH_ELEM | HASH_STRINGS);
	}
	entry = hash_search(known, key, HASH_ENTER, NULL);
	entry->commits = commits;
	PG_RETURN_BOOL(commits);
}
