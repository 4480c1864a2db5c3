/*
 * syn.NEXTVAL and syn.CURRVAL through a synonym of a sequence, as Oracle
 * has them: a synonym stands for the sequence it names, private or public,
 * for the owner and for whoever holds SELECT on the sequence.
 *
 * Here a synonym of a sequence is a view of its own, and the statement's
 * nextval('"SYN"') reads its name as that view, which is no sequence. So
 * once a statement is analysed (SQL and PL/SQL alike), a nextval or currval
 * of a view that is a synonym is made one of the sequence the synonym
 * names, following a synonym of a synonym. The sequence's own rights then
 * decide, as they do for its own name.
 */
#include "postgres.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "catalog/namespace.h"
#include "catalog/pg_class.h"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "utils/builtins.h"
#include "utils/fmgroids.h"
#include "utils/lsyscache.h"
#pragma GCC diagnostic pop

void		sequence_synonyms_init(void);
RangeVar   *synonym_target(Oid rel, int location);

static post_parse_analyze_hook_type prev_post_parse_analyze = NULL;

/* The relation the synonym whose view is `rel` names; InvalidOid when the
 * view is no synonym (or one through a database link). */
static Oid
synonym_object(Oid rel)
{
	RangeVar   *target = synonym_target(rel, -1);

	return target != NULL ? RangeVarGetRelid(target, NoLock, true) : InvalidOid;
}

/* The sequence a synonym's view stands for; InvalidOid for any other view. */
static Oid
synonym_sequence(Oid rel)
{
	/* a synonym may name a synonym; a loop of them ends somewhere */
	for (int depth = 0; depth < 16 && OidIsValid(rel); depth++)
	{
		char		kind = get_rel_relkind(rel);

		if (kind == RELKIND_SEQUENCE)
			return rel;
		if (kind != RELKIND_VIEW)
			break;
		rel = synonym_object(rel);
	}
	return InvalidOid;
}

static bool
mend(Node *node, void *context)
{
	if (node == NULL)
		return false;
	if (IsA(node, Query))
		return query_tree_walker((Query *) node, mend, context, 0);
	if (IsA(node, FuncExpr))
	{
		FuncExpr   *f = (FuncExpr *) node;
		Const	   *arg = list_length(f->args) == 1 ? (Const *) linitial(f->args) : NULL;

		if ((f->funcid == F_NEXTVAL || f->funcid == F_CURRVAL) && arg != NULL && IsA(arg, Const) &&
			arg->consttype == REGCLASSOID && !arg->constisnull &&
			get_rel_relkind(DatumGetObjectId(arg->constvalue)) == RELKIND_VIEW)
		{
			Oid			seq = synonym_sequence(DatumGetObjectId(arg->constvalue));

			if (OidIsValid(seq))
				arg->constvalue = ObjectIdGetDatum(seq);
		}
	}
	return expression_tree_walker(node, mend, context);
}

static void
post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
	Node	   *u = query->utilityStmt;
	Node	   *target = query->commandType != CMD_UTILITY ? (Node *) query
		: IsA(u, DeclareCursorStmt) ? ((DeclareCursorStmt *) u)->query
		: IsA(u, CreateTableAsStmt) ? ((CreateTableAsStmt *) u)->query
		: NULL;

	if (target != NULL && IsA(target, Query))
		mend(target, NULL);
	if (prev_post_parse_analyze)
		prev_post_parse_analyze(pstate, query, jstate);
}

void
sequence_synonyms_init(void)
{
	static bool hooked = false;

	/* Once: a second hook here would call itself. */
	if (hooked)
		return;
	hooked = true;
	prev_post_parse_analyze = post_parse_analyze_hook;
	post_parse_analyze_hook = post_parse_analyze;
}
