/*
 * A NUMBER's range: a result whose magnitude is 1E126 or more is ORA-01426,
 * and one below 1E-130, the smallest NUMBER, becomes 0. Every NUMBER sum,
 * difference and product passes through here, so it must cost about what
 * the arithmetic does: written in SQL, the planner inlined the check with
 * the argument repeated in each of its tests, and a PL/SQL loop's
 * arithmetic ran several times over.
 */
#include "postgres.h"

#include "fmgr.h"
#include "utils/fmgrprotos.h"
#include "utils/memutils.h"
#include "utils/numeric.h"

PG_FUNCTION_INFO_V1(ora_number_range);
PG_FUNCTION_INFO_V1(ora_sum_final);

static Numeric
constant(const char *text)
{
	MemoryContext old = MemoryContextSwitchTo(TopMemoryContext);
	Numeric		n = DatumGetNumeric(DirectFunctionCall3(numeric_in, CStringGetDatum(text),
														ObjectIdGetDatum(InvalidOid),
														Int32GetDatum(-1)));

	MemoryContextSwitchTo(old);
	return n;
}

static int
compare(Numeric a, Numeric b)
{
	return DatumGetInt32(DirectFunctionCall2(numeric_cmp, NumericGetDatum(a), NumericGetDatum(b)));
}

Datum
ora_number_range(PG_FUNCTION_ARGS)
{
	static Numeric largest = NULL;	/* 1E126: the first magnitude too large */
	static Numeric smallest = NULL; /* 1E-130 */
	static Numeric zero = NULL;
	Numeric		x = PG_GETARG_NUMERIC(0);
	Numeric		magnitude;

	if (largest == NULL)
	{
		largest = constant("1e126");
		smallest = constant("1e-130");
		zero = constant("0");
	}
	if (numeric_is_nan(x) || numeric_is_inf(x))
		PG_RETURN_NUMERIC(x);
	magnitude = DatumGetNumeric(DirectFunctionCall1(numeric_abs, NumericGetDatum(x)));
	if (compare(magnitude, largest) >= 0)
		ereport(ERROR,
				(errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE),
				 errmsg("ORA-01426: numeric overflow")));
	if (compare(magnitude, smallest) < 0 && compare(magnitude, zero) != 0)
		PG_RETURN_NUMERIC(zero);
	PG_RETURN_NUMERIC(x);
}

/*
 * SUM's final step, for its plain and its window form: the server's own
 * running sum (so SUM stays as fast as the server's), its range checked
 * once, on the total.
 */
Datum
ora_sum_final(PG_FUNCTION_ARGS)
{
	Datum		sum = numeric_sum(fcinfo);

	if (fcinfo->isnull)
		return sum;
	return DirectFunctionCall1(ora_number_range, sum);
}
