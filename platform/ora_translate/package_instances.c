/* Instantiations of PL/SQL packages in a session. A package's state belongs
 * to the form of the package that was running when the session first used
 * it. When the package is compiled again (in another session, or implicitly
 * after what it uses changed), the session's next use discards the state
 * of all its packages and fails with ORA-04068, as Oracle does; the use
 * after that starts the package afresh. A package without state only starts
 * again. DBMS_SESSION.RESET_PACKAGE discards every package's state once the
 * client's call that asked for it has ended.
 *
 * The form of a package is the row version of its two initialisers in the
 * server's catalog ("PKG.$SPEC$INIT", "PKG.$BODY$INIT"): every compile
 * writes them again, and the catalog cache answers without a query. */
#include "postgres.h"

/* The server's headers are not written for -Wunused-parameter. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "access/htup_details.h"
#include "access/xact.h"
#include "catalog/namespace.h"
#include "fmgr.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"
#include "utils/portal.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"
#pragma GCC diagnostic pop

/* The session's package state (session_state.c). */
extern const char *vz_state_find(const char *key);
extern void vz_state_put(const char *key, const char *value);
extern void vz_state_each(void (*fn) (const char *key, const char *value, void *arg), void *arg);
extern void vz_state_remove(const char *key);
/* The session's open cursors (cursor_hold.c). */
extern List *vz_open_cursor_names(void);

/* A mark (the package's own key) holds how the package was instantiated,
 * the form it was instantiated from and its name:
 *   <kind><form>|<OWNER>.<PACKAGE>
 * kind: 'S' with state, 'L' without (constants of literals only), 'R'
 * serially reusable (the form carries the call it started in), 'T' a
 * compound trigger's state (started by each statement). */
#define MARK_STATEFUL 'S'
#define MARK_STATELESS 'L'

static bool reset_pending = false;
static TimestampTz reset_call = 0;

/* Version of the routine "<package>.<member>"() in the schema. */
static void
routine_version(Oid nsp, const char *package, const char *member, StringInfo out)
{
	char		name[2 * NAMEDATALEN + 2];
	int			len;
	oidvector  *none;
	HeapTuple	tup;

	snprintf(name, sizeof name, "%s.%s", package, member);
	/* As the server cut the name when it made the routine. */
	len = strlen(name);
	if (len >= NAMEDATALEN)
		name[pg_mbcliplen(name, len, NAMEDATALEN - 1)] = '\0';
	none = buildoidvector(NULL, 0);
	tup = SearchSysCache3(PROCNAMEARGSNSP, CStringGetDatum(name), PointerGetDatum(none), ObjectIdGetDatum(nsp));
	pfree(none);
	if (!HeapTupleIsValid(tup))
	{
		appendStringInfoChar(out, '-');
		return;
	}
	appendStringInfo(out, "%u.%u.%u", HeapTupleHeaderGetRawXmin(tup->t_data),
					 ItemPointerGetBlockNumber(&tup->t_self), ItemPointerGetOffsetNumber(&tup->t_self));
	ReleaseSysCache(tup);
}

/* "<specification>/<body>" as the catalog holds them now. */
static void
package_form(const char *owner, const char *package, StringInfo out)
{
	Oid			nsp = get_namespace_oid(owner, true);

	if (!OidIsValid(nsp))
	{
		appendStringInfoString(out, "-/-");
		return;
	}
	routine_version(nsp, package, "$SPEC$INIT", out);
	appendStringInfoChar(out, '/');
	routine_version(nsp, package, "$BODY$INIT", out);
}

/* The state of a package: "plsql.<owner>__<package>" and what follows it.
 * A compound trigger's ("<trigger>$CMP") starts with each statement and is
 * no package's. */
static bool
package_key(const char *key)
{
	const char *cmp;

	if (strncmp(key, "plsql.", 6) != 0)
		return false;
	cmp = strstr(key, "_24cmp");
	return cmp == NULL || (cmp[6] != '\0' && cmp[6] != '_');
}

typedef struct Discard
{
	List	   *keys;
	List	   *packages;		/* "OWNER.PACKAGE." of instantiated packages */
} Discard;

static void
collect(const char *key, const char *value, void *arg)
{
	Discard    *d = (Discard *) arg;
	const char *bar;

	if (!package_key(key))
		return;
	d->keys = lappend(d->keys, pstrdup(key));
	if (value != NULL && (bar = strchr(value, '|')) != NULL && strchr("SLR", value[0]) != NULL)
		d->packages = lappend(d->packages, psprintf("%s.", bar + 1));
}

/* Package cursors are portals named "OWNER.PACKAGE.CURSOR": discarded
 * state closes them, so the package can open them again. One that is
 * being read right now stays. */
static void
close_package_cursors(List *packages)
{
	ListCell   *lc;

	if (packages == NIL)
		return;
	foreach(lc, vz_open_cursor_names())
	{
		const char *name = (const char *) lfirst(lc);
		ListCell   *p;

		foreach(p, packages)
		{
			const char *prefix = (const char *) lfirst(p);
			size_t		n = strlen(prefix);
			Portal		portal;

			if (strncmp(name, prefix, n) != 0 || strchr(name + n, '.') != NULL)
				continue;
			portal = GetPortalByName(name);
			if (PortalIsValid(portal) && portal->status != PORTAL_ACTIVE && !portal->portalPinned)
				PortalDrop(portal, false);
			break;
		}
	}
}

/* Every package of the session starts afresh at its next use. */
static void
discard_all(void)
{
	Discard		d = {NIL, NIL};
	ListCell   *lc;

	vz_state_each(collect, &d);
	foreach(lc, d.keys)
		vz_state_remove((const char *) lfirst(lc));
	close_package_cursors(d.packages);
}

static void
apply_pending_reset(void)
{
	if (reset_pending && GetCurrentStatementStartTimestamp() != reset_call)
	{
		reset_pending = false;
		discard_all();
	}
}

/* Whether two marks speak of the same form (their kinds may differ: a body
 * with state makes a stateless specification's instantiation stateful). */
static bool
same_form(const char *mark, const char *form)
{
	const char *bar = strchr(mark, '|');
	size_t		n = bar ? (size_t) (bar - mark - 1) : strlen(mark + 1);

	return strlen(form) == n && strncmp(mark + 1, form, n) == 0;
}

/* Whether the specification part of the mark's form is the current one. */
static bool
same_specification(const char *mark, const char *form)
{
	const char *slash = strchr(form, '/');
	size_t		n = slash ? (size_t) (slash - form) : strlen(form);

	return strncmp(mark + 1, form, n) == 0 && mark[1 + n] == '/';
}

PG_FUNCTION_INFO_V1(ora_package_ready);

/* plsql$package_ready(key, owner, package, kind): true when the session's
 * instantiation of the package is current; false when the caller must
 * initialise it now (the mark is set already). Fails with ORA-04068 when
 * the session's instantiation with state belongs to an earlier form. */
Datum
ora_package_ready(PG_FUNCTION_ARGS)
{
	char	   *key;
	char	   *owner;
	char	   *package;
	char	   *kind;
	const char *mark;
	StringInfoData form;

	if (PG_ARGISNULL(0) || PG_ARGISNULL(1) || PG_ARGISNULL(2) || PG_ARGISNULL(3))
		PG_RETURN_BOOL(false);
	key = text_to_cstring(PG_GETARG_TEXT_PP(0));
	owner = text_to_cstring(PG_GETARG_TEXT_PP(1));
	package = text_to_cstring(PG_GETARG_TEXT_PP(2));
	kind = text_to_cstring(PG_GETARG_TEXT_PP(3));
	apply_pending_reset();
	initStringInfo(&form);
	package_form(owner, package, &form);
	if (kind[0] == 'R')
		appendStringInfo(&form, "@" INT64_FORMAT, (int64) GetCurrentStatementStartTimestamp());
	mark = vz_state_find(key);
	if (mark != NULL && same_form(mark, form.data))
		PG_RETURN_BOOL(true);
	if (mark != NULL && mark[0] == MARK_STATEFUL)
	{
		const char *what = same_specification(mark, form.data) ? "package body" : "package";

		discard_all();
		ereport(ERROR,
				(errcode(ERRCODE_RAISE_EXCEPTION),
				 errmsg("ORA-04068: existing state of packages has been discarded\n"
						"ORA-04061: existing state of %s \"%s.%s\" has been invalidated\n"
						"ORA-04065: not executed, altered or dropped %s \"%s.%s\"\n"
						"ORA-06508: PL/SQL: could not find program unit being called: \"%s.%s\"",
						what, owner, package, what, owner, package, owner, package)));
	}
	vz_state_put(key, psprintf("%c%s|%s.%s", kind[0], form.data, owner, package));
	PG_RETURN_BOOL(false);
}

PG_FUNCTION_INFO_V1(ora_package_current);

/* plsql$package_current(key, owner, package): whether the session's
 * instantiation of the package is current, so a member may run without
 * entering it (which a debugger would step through). */
Datum
ora_package_current(PG_FUNCTION_ARGS)
{
	char	   *owner;
	char	   *package;
	const char *mark;
	StringInfoData form;

	if (PG_ARGISNULL(0) || PG_ARGISNULL(1) || PG_ARGISNULL(2))
		PG_RETURN_BOOL(false);
	apply_pending_reset();
	mark = vz_state_find(text_to_cstring(PG_GETARG_TEXT_PP(0)));
	if (mark == NULL)
		PG_RETURN_BOOL(false);
	owner = text_to_cstring(PG_GETARG_TEXT_PP(1));
	package = text_to_cstring(PG_GETARG_TEXT_PP(2));
	initStringInfo(&form);
	package_form(owner, package, &form);
	if (mark[0] == 'R')
		appendStringInfo(&form, "@" INT64_FORMAT, (int64) GetCurrentStatementStartTimestamp());
	PG_RETURN_BOOL(same_form(mark, form.data));
}

PG_FUNCTION_INFO_V1(ora_package_stateful);

/* A package body with state: the instantiation that runs it has state. */
Datum
ora_package_stateful(PG_FUNCTION_ARGS)
{
	char	   *key;
	const char *mark;

	if (PG_ARGISNULL(0))
		PG_RETURN_VOID();
	key = text_to_cstring(PG_GETARG_TEXT_PP(0));
	mark = vz_state_find(key);
	if (mark != NULL && mark[0] == MARK_STATELESS)
	{
		char	   *copy = pstrdup(mark);

		copy[0] = MARK_STATEFUL;
		vz_state_put(key, copy);
	}
	PG_RETURN_VOID();
}

PG_FUNCTION_INFO_V1(ora_package_forget);

typedef struct Forget
{
	const char *name;			/* "|OWNER.PACKAGE" */
	char	   *mark;			/* the key of its mark, when instantiated */
} Forget;

static void
find_mark(const char *key, const char *value, void *arg)
{
	Forget	   *f = (Forget *) arg;
	size_t		n = value ? strlen(value) : 0;
	size_t		m = strlen(f->name);

	if (f->mark == NULL && package_key(key) && n > m && strcmp(value + n - m, f->name) == 0)
		f->mark = pstrdup(key);
}

/* plsql$package_forget(owner, package): the session compiled the package
 * itself; its own state of it goes quietly, and the next use starts the
 * new form. */
Datum
ora_package_forget(PG_FUNCTION_ARGS)
{
	char	   *owner;
	char	   *package;
	Forget		f = {NULL, NULL};
	Discard		d = {NIL, NIL};
	ListCell   *lc;
	size_t		n;

	if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
		PG_RETURN_VOID();
	owner = text_to_cstring(PG_GETARG_TEXT_PP(0));
	package = text_to_cstring(PG_GETARG_TEXT_PP(1));
	f.name = psprintf("|%s.%s", owner, package);
	vz_state_each(find_mark, &f);
	if (f.mark == NULL)
		PG_RETURN_VOID();
	n = strlen(f.mark);
	vz_state_each(collect, &d);
	foreach(lc, d.keys)
	{
		const char *key = (const char *) lfirst(lc);

		if (strncmp(key, f.mark, n) == 0 && (key[n] == '\0' || strncmp(key + n, "__", 2) == 0))
			vz_state_remove(key);
	}
	close_package_cursors(list_make1(psprintf("%s.%s.", owner, package)));
	PG_RETURN_VOID();
}

PG_FUNCTION_INFO_V1(ora_package_reset);

/* DBMS_SESSION.RESET_PACKAGE: the state goes when the client's call that
 * runs this has ended; until then the packages keep it. */
Datum
ora_package_reset(PG_FUNCTION_ARGS)
{
	(void) fcinfo;
	reset_pending = true;
	reset_call = GetCurrentStatementStartTimestamp();
	PG_RETURN_VOID();
}
