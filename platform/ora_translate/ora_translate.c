/* The Oracle dialect translator inside the server, for the SQL texts PL/SQL
 * builds at run time (EXECUTE IMMEDIATE, DBMS_SQL, job texts): the same
 * translator the client layer runs on every statement. */
#include "postgres.h"

#include "fmgr.h"
#include "miscadmin.h"
#include "utils/builtins.h"

#include "translate_bridge.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(ora_translate);

Datum
ora_translate(PG_FUNCTION_ARGS)
{
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *failure = NULL;
	char	   *out = vz_translate_statement(sql, GetUserNameFromId(GetUserId(), false), &failure);
	text	   *result;

	if (out == NULL)
	{
		/* The bridge allocates with malloc: copy before freeing. */
		char	   *message = pstrdup(failure ? failure : "out of memory");

		free(failure);
		ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
						errmsg("ORA-00600: internal error code, arguments: [ORA$TRANSLATE], [%s]", message)));
	}
	result = cstring_to_text(out);
	free(out);
	PG_RETURN_TEXT_P(result);
}
