/* The ordering of an object type that has neither a MAP nor an ORDER
 * method. Oracle refuses to sort such values (ORDER BY, DISTINCT, GROUP BY,
 * UNION) with ORA-22950, while equality still compares them attribute by
 * attribute. The server would sort them silently by their attributes, so the
 * type gets a default B-tree ordering whose comparison refuses. ANALYZE
 * (also autovacuum's) sorts sample values with that same default ordering
 * and must not fail: while this backend analyzes, the comparison is the
 * server's own attribute-by-attribute one. */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "fmgr.h"
#include "utils/backend_progress.h"
#include "utils/backend_status.h"
#include "utils/fmgrprotos.h"
#pragma GCC diagnostic pop

static bool
analyzing(void)
{
	/* Without activity tracking there is no telling: sort as before. */
	if (MyBEEntry == NULL || !pgstat_track_activities)
		return true;
	return MyBEEntry->st_progress_command == PROGRESS_COMMAND_ANALYZE;
}

PG_FUNCTION_INFO_V1(ora_unordered_cmp);

Datum
ora_unordered_cmp(PG_FUNCTION_ARGS)
{
	if (analyzing())
		/* Same arguments, same call info: record_cmp keeps its cache there. */
		return btrecordcmp(fcinfo);
	ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION),
					errmsg("ORA-22950: cannot ORDER objects without MAP or ORDER method")));
	PG_RETURN_INT32(0);
}
