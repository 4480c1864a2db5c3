/* The Oracle dialect translator inside the server, for the SQL texts PL/SQL
 * builds at run time (EXECUTE IMMEDIATE, DBMS_SQL, job texts): the same
 * translator the client layer runs on every statement. */
#include "postgres.h"

#include "access/xact.h"
/* The server's inline helpers leave parameters unused. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/namespace.h"
#include "executor/spi.h"
#include "utils/acl.h"
#include "utils/lsyscache.h"
#pragma GCC diagnostic pop
#include "fmgr.h"
#include "miscadmin.h"
#include "utils/resowner.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "catalog/pg_type.h"

#include "translate_bridge.h"

PG_MODULE_MAGIC;

/* The bridge allocates with malloc: the text is copied before it is freed. */
static void
translate_failed(char *failure)
{
	char	   *message = pstrdup(failure ? failure : "out of memory");

	free(failure);
	ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
					errmsg("ORA-00600: internal error code, arguments: [ORA$TRANSLATE], [%s]", message)));
}

/* Whose plain names the text names, as the client translates with: the
 * current schema, which ALTER SESSION SET CURRENT_SCHEMA (or a job, for
 * its schema) puts first on the path, when it is a user's; else the
 * current user's. So EXECUTE IMMEDIATE 'CREATE PROCEDURE p ...' makes its
 * unit in the current schema, as Oracle does. */
static char *
translation_user(void)
{
	List	   *path = fetch_search_path(false);
	char	   *name = NULL;

	if (path != NIL)
	{
		char	   *schema = get_namespace_name(linitial_oid(path));
		Oid			role = schema != NULL ? get_role_oid(schema, true) : InvalidOid;

		if (OidIsValid(role) && strcmp(schema, "SYS") != 0 && strcmp(schema, "PUBLIC") != 0 &&
			!superuser_arg(role))
			name = schema;
	}
	list_free(path);
	return name != NULL ? name : GetUserNameFromId(GetUserId(), false);
}

PG_FUNCTION_INFO_V1(ora_translate);

Datum
ora_translate(PG_FUNCTION_ARGS)
{
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *failure = NULL;
	char	   *out = vz_translate_statement(sql, translation_user(), &failure);
	text	   *result;

	if (out == NULL)
		translate_failed(failure);
	result = cstring_to_text(out);
	free(out);
	PG_RETURN_TEXT_P(result);
}

PG_FUNCTION_INFO_V1(ora_translate_script);

/* All statements of one Oracle statement as a text array: what a job runs. */
Datum
ora_translate_script(PG_FUNCTION_ARGS)
{
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *failure = NULL;
	char	  **statements = NULL;
	int			n = vz_translate_script(sql, translation_user(), &statements, &failure);
	Datum	   *items;
	int			i;

	if (n < 0)
		translate_failed(failure);
	items = palloc(sizeof(Datum) * (n > 0 ? n : 1));
	for (i = 0; i < n; i++)
	{
		items[i] = PointerGetDatum(cstring_to_text(statements[i]));
		free(statements[i]);
	}
	free(statements);
	PG_RETURN_ARRAYTYPE_P(construct_array(items, n, TEXTOID, -1, false, TYPALIGN_INT));
}

/* The translator asks for unit specifications while it translates; a
 * failure here must not unwind through its C++ frames, so it is caught in a
 * subtransaction and handed back as text. */
static int
server_lookup(const char *query, const char *first, const char *second, char **spec)
{
	MemoryContext oldcontext = CurrentMemoryContext;
	ResourceOwner oldowner = CurrentResourceOwner;
	volatile int rc = 0;

	*spec = NULL;
	BeginInternalSubTransaction(NULL);
	MemoryContextSwitchTo(oldcontext);
	PG_TRY();
	{
		Oid			types[2] = {TEXTOID, TEXTOID};
		Datum		values[2];

		values[0] = CStringGetTextDatum(first);
		values[1] = CStringGetTextDatum(second ? second : "");
		if (SPI_connect() != SPI_OK_CONNECT)
			elog(ERROR, "SPI_connect failed");
		if (SPI_execute_with_args(query, second ? 2 : 1, types, values, NULL, false, 1) != SPI_OK_SELECT)
			elog(ERROR, "look-up failed");
		if (SPI_processed == 1)
		{
			bool		isnull;
			Datum		d = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull);

			if (!isnull)
			{
				char	   *s = TextDatumGetCString(d);

				*spec = strdup(s);
				pfree(s);
			}
		}
		SPI_finish();
		ReleaseCurrentSubTransaction();
		MemoryContextSwitchTo(oldcontext);
		CurrentResourceOwner = oldowner;
	}
	PG_CATCH();
	{
		ErrorData  *edata;

		MemoryContextSwitchTo(oldcontext);
		edata = CopyErrorData();
		FlushErrorState();
		RollbackAndReleaseCurrentSubTransaction();
		MemoryContextSwitchTo(oldcontext);
		CurrentResourceOwner = oldowner;
		free(*spec);
		*spec = strdup(edata->message ? edata->message : "look-up failed");
		FreeErrorData(edata);
		rc = -1;
	}
	PG_END_TRY();
	return rc;
}

int
vz_server_unit_spec(const char *owner, const char *name, char **spec)
{
	return server_lookup("SELECT \"SYS\".plsql$spec($1, $2)", owner, name, spec);
}

int
vz_server_table_columns(const char *name, char **columns)
{
	return server_lookup("SELECT pg_catalog.string_agg(attname::text, E'\\n' ORDER BY attnum) FROM pg_catalog.pg_attribute "
						 "WHERE attrelid = pg_catalog.to_regclass($1) AND attnum > 0 AND NOT attisdropped "
						 "AND attname <> 'ROWID'", name, NULL, columns);
}

int
vz_server_column_type(const char *name, const char *column, char **type)
{
	return server_lookup("SELECT pg_catalog.format_type(CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, NULL) "
						 "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
						 "WHERE a.attrelid = pg_catalog.to_regclass($1) AND a.attname = $2 AND a.attnum > 0 "
						 "AND NOT a.attisdropped "
						 /* An object table's type (kObjectTableType in translator.h). */
						 "UNION ALL SELECT pg_catalog.quote_ident(n.nspname) || '.' || pg_catalog.quote_ident(y.typname) "
						 "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_type y ON y.oid = c.reloftype "
						 "JOIN pg_catalog.pg_namespace n ON n.oid = y.typnamespace "
						 "WHERE c.oid = pg_catalog.to_regclass($1) AND $2 = E'\\001OF'", name, column, type);
}

int
vz_server_partition_table(const char *table, const char *partition, int sub, char **relation)
{
	return server_lookup(sub ? "SELECT \"SYS\".ora_partition_relation($1, $2, true)"
						 : "SELECT \"SYS\".ora_partition_relation($1, $2, false)", table, partition, relation);
}

PG_FUNCTION_INFO_V1(ora_translate_block);

/* A block PL/SQL runs dynamically, as its temporary procedure: the number of
 * its placeholders first (-1 when it does not compile), then its setup and
 * last its CALL. `ending`: the procedure hands its binds back through the
 * session, for a call that may end the transaction it is made in. */
static Datum
translated_block(FunctionCallInfo fcinfo, bool ending)
{
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *failure = NULL;
	char	  **statements = NULL;
	int			binds = 0;
	int			n = vz_translate_block(sql, translation_user(), ending, &statements, &binds, &failure);
	Datum	   *items;
	int			i;

	if (n < 0)
		translate_failed(failure);
	items = palloc(sizeof(Datum) * (n + 1));
	items[0] = PointerGetDatum(cstring_to_text(psprintf("%d", binds)));
	for (i = 0; i < n; i++)
	{
		items[i + 1] = PointerGetDatum(cstring_to_text(statements[i]));
		free(statements[i]);
	}
	free(statements);
	PG_RETURN_ARRAYTYPE_P(construct_array(items, n + 1, TEXTOID, -1, false, TYPALIGN_INT));
}

Datum
ora_translate_block(PG_FUNCTION_ARGS)
{
	return translated_block(fcinfo, false);
}

PG_FUNCTION_INFO_V1(ora_translate_ending_block);

Datum
ora_translate_ending_block(PG_FUNCTION_ARGS)
{
	return translated_block(fcinfo, true);
}
