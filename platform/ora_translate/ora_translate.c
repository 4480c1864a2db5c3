/* The Oracle dialect translator inside the server, for the SQL texts PL/SQL
 * builds at run time (EXECUTE IMMEDIATE, DBMS_SQL, job texts): the same
 * translator the client layer runs on every statement. */
#include "postgres.h"

#include "fmgr.h"
#include "miscadmin.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "catalog/pg_type.h"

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

PG_FUNCTION_INFO_V1(ora_translate_script);

/* All statements of one Oracle statement as a text array: what a job runs. */
Datum
ora_translate_script(PG_FUNCTION_ARGS)
{
	char	   *sql = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *failure = NULL;
	char	  **statements = NULL;
	int			n = vz_translate_script(sql, GetUserNameFromId(GetUserId(), false), &statements, &failure);
	Datum	   *items;
	int			i;

	if (n < 0)
	{
		char	   *message = pstrdup(failure ? failure : "out of memory");

		free(failure);
		ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
						errmsg("ORA-00600: internal error code, arguments: [ORA$TRANSLATE], [%s]", message)));
	}
	items = palloc(sizeof(Datum) * (n > 0 ? n : 1));
	for (i = 0; i < n; i++)
	{
		items[i] = PointerGetDatum(cstring_to_text(statements[i]));
		free(statements[i]);
	}
	free(statements);
	PG_RETURN_ARRAYTYPE_P(construct_array(items, n, TEXTOID, -1, false, TYPALIGN_INT));
}
