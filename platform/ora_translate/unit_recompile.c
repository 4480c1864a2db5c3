/* "SYS"."ORA$TRANSLATE_UNIT"(create_sql, owner, name): ALTER ... COMPILE and the
 * compile on next use translate a stored unit's kept source again, so that
 * what the translator finds (syntax errors, wrong types, members a body
 * lacks) is found anew against what the unit uses now. */
#include "postgres.h"

#include "fmgr.h"
#include "utils/builtins.h"
#include "utils/guc.h"

#include "translate_bridge.h"

PG_FUNCTION_INFO_V1(ora_translate_unit);

Datum
ora_translate_unit(PG_FUNCTION_ARGS)
{
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *owner = text_to_cstring(PG_GETARG_TEXT_PP(1));
	char	   *name = text_to_cstring(PG_GETARG_TEXT_PP(2));
	char	   *failure = NULL;
	/* Set by the compile that found declarations of types nothing declares. */
	const char *untyped = GetConfigOption("vz_plsql.untyped", true, false);
	char	   *out = vz_translate_unit(sql, owner, name, untyped, &failure);
	text	   *result;

	if (out == NULL)
	{
		/* The bridge allocates with malloc: copied before it is freed. */
		char	   *message = pstrdup(failure ? failure : "out of memory");

		free(failure);
		ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
						errmsg("ORA-00600: internal error code, arguments: [ORA$TRANSLATE_UNIT], [%s]", message)));
	}
	if (*out == '\0')
	{
		free(out);
		PG_RETURN_NULL();
	}
	result = cstring_to_text(out);
	free(out);
	PG_RETURN_TEXT_P(result);
}
