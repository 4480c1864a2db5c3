/*
 * The subscript of a nested table's or VARRAY's element, checked as Oracle
 * checks it: every element a PL/SQL unit reads or writes passes through
 * here, so these must cost about what the server's own subscript does. They
 * used to be SQL functions, which the planner inlines only while each
 * argument is cheap and free of volatile calls: an element read from a
 * table with holes, or at `t.LAST`, ran as a separate SQL function call,
 * ten times slower than the read itself.
 *
 * The collection arrives as the server's expanded array where the caller
 * holds one, and is only asked for its length: it is never flattened.
 */
#include "postgres.h"

#include "fmgr.h"
#include "catalog/pg_type.h"
#include "utils/array.h"
#include "utils/arrayaccess.h"
#include "utils/builtins.h"
#include "utils/fmgrprotos.h"
#include "utils/numeric.h"

PG_FUNCTION_INFO_V1(ora_plsql_at);
PG_FUNCTION_INFO_V1(ora_plsql_at_nt);
PG_FUNCTION_INFO_V1(ora_plsql_at_varray);

static void
raise(const char *message)
{
	ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", message)));
}

static int64
element_count(AnyArrayType *arr)
{
	return AARR_NDIM(arr) == 0 ? 0 : ArrayGetNItems(AARR_NDIM(arr), AARR_DIMS(arr));
}

/* The subscript rounded as PL/SQL rounds it, or 0 when it lies outside
 * 1 .. 2147483647 (it cannot name an element then). */
static int64
rounded(Numeric i)
{
	double		d;

	if (numeric_is_nan(i) || numeric_is_inf(i))
		return 0;
	d = DatumGetFloat8(DirectFunctionCall1(numeric_float8_no_overflow, NumericGetDatum(i)));
	if (d < 0 || d > 2147483648.0)
		return 0;
	/* numeric_int8 rounds half away from zero, as ROUND does. */
	return DatumGetInt64(DirectFunctionCall1(numeric_int8, NumericGetDatum(i)));
}

/* Why subscript i names no element of the collection. */
static void
subscript_error(bool is_null, bool i_null, int64 k)
{
	if (is_null)
		raise("ORA-06531: Reference to uninitialized collection");
	if (i_null)
		raise("ORA-06502: PL/SQL: numeric or value error: NULL index table key value");
	if (k < 1 || k > PG_INT32_MAX)
		raise("ORA-06532: Subscript outside of limit");
	raise("ORA-06533: Subscript beyond count");
}

/* The element's position, or an error; k is filled in. */
static bool
within(FunctionCallInfo fcinfo, int arr_arg, int i_arg, int64 *k)
{
	bool		arr_null = PG_ARGISNULL(arr_arg);
	bool		i_null = PG_ARGISNULL(i_arg);

	*k = i_null ? 0 : rounded(PG_GETARG_NUMERIC(i_arg));
	if (arr_null || i_null)
		return false;
	return *k >= 1 && *k <= element_count(PG_GETARG_ANY_ARRAY_P(arr_arg));
}

Datum
ora_plsql_at(PG_FUNCTION_ARGS)
{
	int64		k;

	if (!within(fcinfo, 0, 1, &k))
		subscript_error(PG_ARGISNULL(0), PG_ARGISNULL(1), k);
	PG_RETURN_INT32((int32) k);
}

/* A nested table with holes: a deleted element is NO_DATA_FOUND, as in an
 * index-by table. */
Datum
ora_plsql_at_nt(PG_FUNCTION_ARGS)
{
	int64		k;

	if (!within(fcinfo, 0, 1, &k))
		subscript_error(PG_ARGISNULL(0), PG_ARGISNULL(1), k);
	if (!PG_ARGISNULL(2))
	{
		AnyArrayType *holes = PG_GETARG_ANY_ARRAY_P(2);
		array_iter	it;
		int64		n = element_count(holes);
		int64		h;

		array_iter_setup(&it, holes);
		for (h = 0; h < n; h++)
		{
			bool		isnull;
			Datum		d = array_iter_next(&it, &isnull, (int) h, sizeof(int32), true, TYPALIGN_INT);

			if (!isnull && DatumGetInt32(d) == k)
				ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("ORA-01403: no data found")));
		}
	}
	PG_RETURN_INT32((int32) k);
}

/* An element of a VARRAY of limit lim: a subscript past the limit is
 * outside it (ORA-06532), one past the count within it beyond the count. */
Datum
ora_plsql_at_varray(PG_FUNCTION_ARGS)
{
	int64		k;

	if (!within(fcinfo, 0, 2, &k))
	{
		if (!PG_ARGISNULL(0) && !PG_ARGISNULL(2) && !PG_ARGISNULL(1) && k > PG_GETARG_INT32(1))
			raise("ORA-06532: Subscript outside of limit");
		subscript_error(PG_ARGISNULL(0), PG_ARGISNULL(2), k);
	}
	PG_RETURN_INT32((int32) k);
}
