/*
 * The length coercions of varchar(n) and char(n) as Oracle fits a value
 * into VARCHAR2(n) and CHAR(n): a value longer than n characters is refused
 * also when only trailing blanks are too many ('abc  ' into VARCHAR2(3)),
 * where the server would cut the blanks off silently. An explicit CAST
 * keeps the server's cut. Shorter values are left to the server's own
 * functions (char(n) pads them).
 */
#include "postgres.h"

#include "fmgr.h"
#include "mb/pg_wchar.h"
#include "utils/fmgrprotos.h"

PG_FUNCTION_INFO_V1(ora_varchar_fit);
PG_FUNCTION_INFO_V1(ora_bpchar_fit);

/* Refuses a value with more characters than the type modifier allows. */
static void
refuse_longer(struct varlena *value, int32 typmod, const char *type)
{
	int32		maxlen = typmod - VARHDRSZ;
	int			len = VARSIZE_ANY_EXHDR(value);

	if (maxlen < 0 || len <= maxlen)
		return;
	/*
	 * The length in bytes goes with the message: Oracle's ORA-12899 tells it
	 * ("actual: n", a VARCHAR2(n BYTE) column's measure), and a value
	 * computed by the statement has no text of its own to count later.
	 */
	if (pg_mbstrlen_with_len(VARDATA_ANY(value), len) > maxlen)
		ereport(ERROR,
				(errcode(ERRCODE_STRING_DATA_RIGHT_TRUNCATION),
				 errmsg("value too long for type %s(%d) (actual: %d)", type, maxlen, len)));
}

Datum
ora_varchar_fit(PG_FUNCTION_ARGS)
{
	if (!PG_GETARG_BOOL(2))
		refuse_longer(PG_GETARG_VARLENA_PP(0), PG_GETARG_INT32(1), "character varying");
	return varchar(fcinfo);
}

Datum
ora_bpchar_fit(PG_FUNCTION_ARGS)
{
	if (!PG_GETARG_BOOL(2))
		refuse_longer(PG_GETARG_VARLENA_PP(0), PG_GETARG_INT32(1), "character");
	return bpchar(fcinfo);
}
