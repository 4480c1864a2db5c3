/* A CALL known only at run time (a dynamic PL/SQL block, a job's WHAT) that
 * may commit. PL/pgSQL's EXECUTE runs a CALL so that it cannot commit;
 * CALL "SYS".plsql$call(statement, values, types) runs it as a static CALL
 * would: able to commit when its own caller is, and never otherwise. The
 * values travel as texts of the types named (the statement's $1, $2, ...),
 * and come back as the texts of the CALL's output row, in place; a block's
 * procedure that hands its binds back through the session (one that may
 * end the transaction it was made in) leaves them as such texts. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "funcapi.h"
#include "nodes/params.h"
#include "nodes/parsenodes.h"
#include "parser/parse_type.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/fmgroids.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#pragma GCC diagnostic pop

/* The statement calls a block's procedure that hands its binds back
 * through the session (the translator names it "...$E"). */
static bool
hands_back(const char *statement)
{
	static const char head[] = "CALL pg_temp.\"";
	const char *name = statement + sizeof(head) - 1;
	const char *end;

	if (strncmp(statement, head, sizeof(head) - 1) != 0 || strncmp(name, "ANON$", 5) != 0)
		return false;
	end = strchr(name, '"');
	return end != NULL && end - name > 7 && end[-2] == '$' && end[-1] == 'E';
}

static void
texts_of(ArrayType *array, Datum **items, bool **nulls, int *n)
{
	if (array == NULL)
	{
		*items = NULL;
		*nulls = NULL;
		*n = 0;
		return;
	}
	deconstruct_array(array, TEXTOID, -1, false, TYPALIGN_INT, items, nulls, n);
}

PG_FUNCTION_INFO_V1(ora_nonatomic_call);

Datum
ora_nonatomic_call(PG_FUNCTION_ARGS)
{
	bool		nonatomic = fcinfo->context && IsA(fcinfo->context, CallContext) &&
		!((CallContext *) fcinfo->context)->atomic;
	MemoryContext caller = CurrentMemoryContext;
	char	   *statement;
	Datum	   *values;
	Datum	   *type_names;
	bool	   *value_nulls;
	bool	   *type_nulls;
	int			n;
	int			ntypes;
	ParamListInfo params = NULL;
	SPIExecuteOptions options;
	Datum		result = (Datum) 0;
	bool		result_null = true;
	TupleDesc	desc;
	int			k;

	if (PG_ARGISNULL(0))
		ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("no statement to call")));
	statement = text_to_cstring(PG_GETARG_TEXT_PP(0));
	texts_of(PG_ARGISNULL(1) ? NULL : PG_GETARG_ARRAYTYPE_P(1), &values, &value_nulls, &n);
	texts_of(PG_ARGISNULL(2) ? NULL : PG_GETARG_ARRAYTYPE_P(2), &type_names, &type_nulls, &ntypes);
	if (ntypes != n)
		ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("%d values for %d types", n, ntypes)));
	if (n > 0)
	{
		params = makeParamList(n);
		for (k = 0; k < n; k++)
		{
			ParamExternData *p = &params->params[k];
			Oid			type;
			int32		typmod;
			Oid			input;
			Oid			ioparam;

			if (type_nulls[k])
				ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("no type for value %d", k + 1)));
			parseTypeString(TextDatumGetCString(type_names[k]), &type, &typmod, false);
			getTypeInputInfo(type, &input, &ioparam);
			p->ptype = type;
			p->pflags = PARAM_FLAG_CONST;
			p->isnull = value_nulls[k];
			p->value = value_nulls[k] ? (Datum) 0
				: OidInputFunctionCall(input, TextDatumGetCString(values[k]), ioparam, typmod);
		}
	}

	if (SPI_connect_ext(nonatomic ? SPI_OPT_NONATOMIC : 0) != SPI_OK_CONNECT)
		elog(ERROR, "SPI_connect failed");
	memset(&options, 0, sizeof(options));
	options.params = params;
	options.allow_nonatomic = nonatomic;
	if (SPI_execute_extended(statement, &options) < 0)
		elog(ERROR, "cannot run %s", statement);
	if (n > 0 && hands_back(statement))
	{
		const char *handed = GetConfigOption("vz_block.out", true, false);
		MemoryContext old;

		if (handed == NULL)
			elog(ERROR, "the block handed no values back");
		old = MemoryContextSwitchTo(caller);
		result = OidInputFunctionCall(F_ARRAY_IN, pstrdup(handed), TEXTOID, -1);
		result_null = false;
		MemoryContextSwitchTo(old);
	}
	else if (n > 0 && SPI_tuptable != NULL && SPI_processed == 1)
	{
		TupleDesc	row = SPI_tuptable->tupdesc;
		Datum	   *texts;
		bool	   *nulls;
		int			dims[1];
		int			lbs[1] = {1};
		MemoryContext old;

		old = MemoryContextSwitchTo(caller);
		texts = palloc(sizeof(Datum) * n);
		nulls = palloc(sizeof(bool) * n);
		for (k = 0; k < n; k++)
		{
			char	   *text = k < row->natts ? SPI_getvalue(SPI_tuptable->vals[0], row, k + 1) : NULL;

			nulls[k] = text == NULL;
			texts[k] = text ? CStringGetTextDatum(text) : (Datum) 0;
		}
		dims[0] = n;
		result = PointerGetDatum(construct_md_array(texts, nulls, 1, dims, lbs, TEXTOID, -1, false, TYPALIGN_INT));
		result_null = false;
		MemoryContextSwitchTo(old);
	}
	else if (n > 0)
	{
		/* No row: the values go back as they came. */
		result = PG_GETARG_DATUM(1);
		result_null = false;
	}
	SPI_finish();

	/* A procedure's output parameters come back as one row. */
	if (get_call_result_type(fcinfo, NULL, &desc) == TYPEFUNC_COMPOSITE)
	{
		HeapTuple	tuple;
		Datum		cols[1];
		bool		col_nulls[1];

		desc = BlessTupleDesc(desc);
		cols[0] = result;
		col_nulls[0] = result_null;
		tuple = heap_form_tuple(desc, cols, col_nulls);
		PG_RETURN_DATUM(HeapTupleGetDatum(tuple));
	}
	if (result_null)
		PG_RETURN_NULL();
	PG_RETURN_DATUM(result);
}
