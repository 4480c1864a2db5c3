/* DBMS_SQL's work on the server: a statement whose placeholders are bound
 * by name and typed by the values bound, known only at run time. PL/pgSQL's
 * EXECUTE ... USING needs its arguments written out, so the personality
 * (sql/dbms_sql.sql) keeps each cursor's binds as texts with their types and
 * hands them here, where they become the statement's typed parameters.
 *
 *   ora_sql_check(query)                    parse only: the result columns
 *   ora_sql_error_position()                where the last check failed
 *   ora_sql_open(portal, query, types, vals) a query opened as a cursor
 *   ora_sql_fetch(portal)                   its next row as texts, or NULL
 *   ora_sql_exec(sql, types, vals)          anything else: rows processed,
 *                                           then the first row it returned
 *
 * Columns are described as JSON: [{"name":..., "type":oid, "typmod":n}]. */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/transam.h"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "lib/stringinfo.h"
#include "parser/parse_param.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/json.h"
#include "utils/lsyscache.h"
#include "utils/plancache.h"
#include "utils/portal.h"
#pragma GCC diagnostic pop

/* The parameters bound: types from an oid[] and values from a text[] of the
 * same length, converted by each type's input function. */
typedef struct Binds
{
	int			n;
	Oid		   *types;
	Datum	   *values;
	char	   *nulls;
} Binds;

static Binds
binds_of(ArrayType *types, ArrayType *vals)
{
	Binds		b = {0, NULL, NULL, NULL};
	Datum	   *type_items;
	bool	   *type_nulls;
	Datum	   *val_items;
	bool	   *val_nulls;
	int			ntypes;
	int			nvals;

	deconstruct_array(types, OIDOID, sizeof(Oid), true, TYPALIGN_INT, &type_items, &type_nulls, &ntypes);
	deconstruct_array(vals, TEXTOID, -1, false, TYPALIGN_INT, &val_items, &val_nulls, &nvals);
	if (ntypes != nvals)
		ereport(ERROR, (errmsg("bind types and values differ in number")));
	b.n = ntypes;
	b.types = palloc(sizeof(Oid) * (ntypes + 1));
	b.values = palloc(sizeof(Datum) * (ntypes + 1));
	b.nulls = palloc(ntypes + 1);
	for (int i = 0; i < ntypes; i++)
	{
		Oid			input;
		Oid			ioparam;

		b.types[i] = type_nulls[i] ? TEXTOID : DatumGetObjectId(type_items[i]);
		b.nulls[i] = val_nulls[i] ? 'n' : ' ';
		b.values[i] = (Datum) 0;
		if (!val_nulls[i])
		{
			getTypeInputInfo(b.types[i], &input, &ioparam);
			b.values[i] = OidInputFunctionCall(input, TextDatumGetCString(val_items[i]), ioparam, -1);
		}
	}
	return b;
}

static void
connect_spi(void)
{
	if (SPI_connect() != SPI_OK_CONNECT)
		ereport(ERROR, (errmsg("could not connect to the server's statement interface")));
}

/* The sandbox's row identity (a column of the domain SYS.ROWID every table
 * has) is no column of the user's: "*" reaches it, but Oracle's "*" lists
 * only the table's own columns, so it is neither described nor fetched. A
 * ROWID the statement names comes as text and stays. */
static bool
is_row_identity(Form_pg_attribute att)
{
	return att->atttypid >= FirstNormalObjectId && get_typtype(att->atttypid) == TYPTYPE_DOMAIN &&
		strcmp(format_type_be_qualified(att->atttypid), "\"SYS\".\"ROWID\"") == 0;
}

/* The columns as JSON text, made in the caller's memory (SPI's goes with
 * SPI_finish). */
static text *
describe(TupleDesc desc, MemoryContext caller)
{
	MemoryContext spi = MemoryContextSwitchTo(caller);
	StringInfoData out;
	text	   *answer;

	initStringInfo(&out);
	appendStringInfoChar(&out, '[');
	for (int i = 0, shown = 0; desc != NULL && i < desc->natts; i++)
	{
		Form_pg_attribute att = TupleDescAttr(desc, i);

		if (is_row_identity(att))
			continue;
		if (shown++ > 0)
			appendStringInfoChar(&out, ',');
		appendStringInfoString(&out, "{\"name\":");
		escape_json(&out, NameStr(att->attname));
		appendStringInfo(&out, ",\"type\":%u,\"typmod\":%d}", att->atttypid, att->atttypmod);
	}
	appendStringInfoChar(&out, ']');
	answer = cstring_to_text(out.data);
	MemoryContextSwitchTo(spi);
	return answer;
}

/* The row's columns as texts (their output forms), in the caller's memory. */
static Datum
row_texts(HeapTuple row, TupleDesc desc, int first, const char *leading, MemoryContext caller)
{
	int			n = desc->natts + (leading ? 1 : 0);
	Datum	   *items = palloc(sizeof(Datum) * (n + 1));
	bool	   *nulls = palloc(sizeof(bool) * (n + 1));
	int			k = 0;
	MemoryContext spi;
	ArrayType  *array;
	int			dims[1];
	int			lbs[1] = {1};

	if (leading)
	{
		items[k] = CStringGetTextDatum(leading);
		nulls[k++] = false;
	}
	for (int i = first; row != NULL && i <= desc->natts; i++)
	{
		char	   *value;

		if (is_row_identity(TupleDescAttr(desc, i - 1)))
			continue;
		value = SPI_getvalue(row, desc, i);

		nulls[k] = value == NULL;
		items[k++] = value ? CStringGetTextDatum(value) : (Datum) 0;
	}
	dims[0] = k;
	spi = MemoryContextSwitchTo(caller);
	array = construct_md_array(items, nulls, 1, dims, lbs, TEXTOID, -1, false, TYPALIGN_INT);
	MemoryContextSwitchTo(spi);
	return PointerGetDatum(array);
}

static void
variable_params(ParseState *pstate, void *arg)
{
	Oid		  **types = (Oid **) arg;
	static int	count;

	count = 0;
	*types = NULL;
	setup_parse_variable_parameters(pstate, types, &count);
}

/* Where in its text the last statement checked failed (1-based; 0: it did
 * not fail, or the server named no place). */
static int	last_error_position = 0;

PG_FUNCTION_INFO_V1(ora_sql_check);

/* Parsed and planned as Oracle parses at PARSE, with the placeholders' types
 * taken from where they stand; the query's columns are described. */
Datum
ora_sql_check(PG_FUNCTION_ARGS)
{
	char	   *query = text_to_cstring(PG_GETARG_TEXT_PP(0));
	MemoryContext caller = CurrentMemoryContext;
	Oid		   *types = NULL;
	SPIPlanPtr	plan = NULL;
	List	   *sources;
	TupleDesc	desc = NULL;
	text	   *answer;

	last_error_position = 0;
	connect_spi();
	PG_TRY();
	{
		plan = SPI_prepare_params(query, variable_params, &types, 0);
	}
	PG_CATCH();
	{
		MemoryContext error_context = MemoryContextSwitchTo(caller);
		ErrorData  *edata = CopyErrorData();

		MemoryContextSwitchTo(error_context);
		last_error_position = edata->internalpos > 0 ? edata->internalpos : edata->cursorpos;
		FreeErrorData(edata);
		PG_RE_THROW();
	}
	PG_END_TRY();
	if (plan == NULL)
		ereport(ERROR, (errmsg("could not parse the statement: %s", SPI_result_code_string(SPI_result))));
	sources = SPI_plan_get_plan_sources(plan);
	if (sources != NIL)
		desc = ((CachedPlanSource *) llast(sources))->resultDesc;
	answer = describe(desc, caller);
	SPI_finish();
	PG_RETURN_TEXT_P(answer);
}

PG_FUNCTION_INFO_V1(ora_sql_error_position);

Datum
ora_sql_error_position(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	PG_RETURN_INT32(last_error_position);
}

PG_FUNCTION_INFO_V1(ora_sql_open);

Datum
ora_sql_open(PG_FUNCTION_ARGS)
{
	char	   *name = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *query = text_to_cstring(PG_GETARG_TEXT_PP(1));
	MemoryContext caller = CurrentMemoryContext;
	Binds		b = binds_of(PG_GETARG_ARRAYTYPE_P(2), PG_GETARG_ARRAYTYPE_P(3));
	Portal		old = GetPortalByName(name);
	Portal		portal;
	text	   *answer;

	if (PortalIsValid(old))
		PortalDrop(old, false);
	connect_spi();
	portal = SPI_cursor_open_with_args(name, query, b.n, b.types, b.values, b.nulls, false, 0);
	answer = describe(portal->tupDesc, caller);
	SPI_finish();
	PG_RETURN_TEXT_P(answer);
}

PG_FUNCTION_INFO_V1(ora_sql_fetch);

Datum
ora_sql_fetch(PG_FUNCTION_ARGS)
{
	char	   *name = text_to_cstring(PG_GETARG_TEXT_PP(0));
	MemoryContext caller = CurrentMemoryContext;
	Portal		portal;
	Datum		row = (Datum) 0;

	connect_spi();
	portal = SPI_cursor_find(name);
	if (portal == NULL)
		ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("ORA-01002: fetch out of sequence")));
	SPI_cursor_fetch(portal, true, 1);
	if (SPI_processed > 0)
		row = row_texts(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, NULL, caller);
	SPI_finish();
	if (row == (Datum) 0)
		PG_RETURN_NULL();
	PG_RETURN_DATUM(row);
}

PG_FUNCTION_INFO_V1(ora_sql_exec);

Datum
ora_sql_exec(PG_FUNCTION_ARGS)
{
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(0));
	MemoryContext caller = CurrentMemoryContext;
	Binds		b = binds_of(PG_GETARG_ARRAYTYPE_P(1), PG_GETARG_ARRAYTYPE_P(2));
	Datum		answer;
	char		count[32];

	connect_spi();
	if (SPI_execute_with_args(sql, b.n, b.types, b.values, b.nulls, false, 0) < 0)
		ereport(ERROR, (errmsg("the statement failed: %s", SPI_result_code_string(SPI_result))));
	snprintf(count, sizeof(count), UINT64_FORMAT, SPI_processed);
	if (SPI_tuptable != NULL && SPI_processed > 0)
		answer = row_texts(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, count, caller);
	else
	{
		TupleDesc	none = CreateTemplateTupleDesc(0);

		answer = row_texts(NULL, none, 1, count, caller);
	}
	SPI_finish();
	PG_RETURN_DATUM(answer);
}
