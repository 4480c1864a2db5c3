/* Package state of translated PL/SQL: values kept in the session's own
 * memory, out of reach of transactions. Oracle's package variables keep
 * what they were given when the statement or transaction that gave it is
 * rolled back; the server's settings would take it back. */
#include "postgres.h"

#include "fmgr.h"
#include "utils/builtins.h"
#include "utils/hsearch.h"
#include "utils/memutils.h"

#define STATE_KEY_SIZE 512

typedef struct StateEntry
{
	char		key[STATE_KEY_SIZE];
	char	   *value;			/* NULL: the variable is NULL */
} StateEntry;

static HTAB *state = NULL;

static HTAB *
state_table(void)
{
	if (state == NULL)
	{
		HASHCTL		ctl;

		ctl.keysize = STATE_KEY_SIZE;
		ctl.entrysize = sizeof(StateEntry);
		state = hash_create("vantrel package state", 64, &ctl, HASH_ELEM | HASH_STRINGS);
	}
	return state;
}

static void
state_key(text *t, char *key)
{
	char	   *k = text_to_cstring(t);

	if (strlen(k) >= STATE_KEY_SIZE)
		ereport(ERROR, (errcode(ERRCODE_NAME_TOO_LONG), errmsg("package state name too long: %s", k)));
	memset(key, 0, STATE_KEY_SIZE);
	strcpy(key, k);
	pfree(k);
}

PG_FUNCTION_INFO_V1(ora_state_get);

Datum
ora_state_get(PG_FUNCTION_ARGS)
{
	char		key[STATE_KEY_SIZE];
	StateEntry *e;

	if (PG_ARGISNULL(0))
		PG_RETURN_NULL();
	state_key(PG_GETARG_TEXT_PP(0), key);
	e = hash_search(state_table(), key, HASH_FIND, NULL);
	if (e == NULL || e->value == NULL)
		PG_RETURN_NULL();
	PG_RETURN_TEXT_P(cstring_to_text(e->value));
}

PG_FUNCTION_INFO_V1(ora_state_set);

Datum
ora_state_set(PG_FUNCTION_ARGS)
{
	char		key[STATE_KEY_SIZE];
	char	   *value = NULL;
	StateEntry *e;
	bool		found;

	if (PG_ARGISNULL(0))
		PG_RETURN_VOID();
	state_key(PG_GETARG_TEXT_PP(0), key);
	/* Copied before the entry changes, so an error leaves the old value. */
	if (!PG_ARGISNULL(1))
	{
		char	   *v = text_to_cstring(PG_GETARG_TEXT_PP(1));

		value = MemoryContextStrdup(TopMemoryContext, v);
		pfree(v);
	}
	e = hash_search(state_table(), key, HASH_ENTER, &found);
	if (found && e->value != NULL)
		pfree(e->value);
	e->value = value;
	PG_RETURN_VOID();
}

/* The whole state, for an autonomous transaction's session: it starts with
 * the caller's and hands back what it left. */
void		vz_state_each(void (*fn) (const char *key, const char *value, void *arg), void *arg);
void		vz_state_put(const char *key, const char *value);
const char *vz_state_find(const char *key);
void		vz_state_remove(const char *key);
void		vz_state_clear(void);

void
vz_state_each(void (*fn) (const char *key, const char *value, void *arg), void *arg)
{
	HASH_SEQ_STATUS seq;
	StateEntry *e;

	hash_seq_init(&seq, state_table());
	while ((e = hash_seq_search(&seq)) != NULL)
		fn(e->key, e->value, arg);
}

void
vz_state_put(const char *key, const char *value)
{
	StateEntry *e;
	bool		found;
	char	   *copy = value ? MemoryContextStrdup(TopMemoryContext, value) : NULL;

	if (strlen(key) >= STATE_KEY_SIZE)
		return;
	e = hash_search(state_table(), key, HASH_ENTER, &found);
	if (found && e->value != NULL)
		pfree(e->value);
	e->value = copy;
}

/* The value of a key (NULL: none), for the package instantiations
 * (package_instances.c). */
const char *
vz_state_find(const char *key)
{
	char		k[STATE_KEY_SIZE];
	StateEntry *e;

	if (strlen(key) >= STATE_KEY_SIZE)
		return NULL;
	memset(k, 0, STATE_KEY_SIZE);
	strcpy(k, key);
	e = hash_search(state_table(), k, HASH_FIND, NULL);
	return e ? e->value : NULL;
}

void
vz_state_remove(const char *key)
{
	char		k[STATE_KEY_SIZE];
	StateEntry *e;

	if (strlen(key) >= STATE_KEY_SIZE)
		return;
	memset(k, 0, STATE_KEY_SIZE);
	strcpy(k, key);
	e = hash_search(state_table(), k, HASH_FIND, NULL);
	if (e == NULL)
		return;
	if (e->value != NULL)
		pfree(e->value);
	hash_search(state_table(), k, HASH_REMOVE, NULL);
}

void
vz_state_clear(void)
{
	HASH_SEQ_STATUS seq;
	StateEntry *e;

	hash_seq_init(&seq, state_table());
	while ((e = hash_seq_search(&seq)) != NULL)
	{
		if (e->value != NULL)
			pfree(e->value);
		hash_search(state_table(), e->key, HASH_REMOVE, NULL);
	}
}
