#ifndef VZ_STATEMENT_GUARD_H
#define VZ_STATEMENT_GUARD_H

#include "nodes/params.h"
#include "nodes/parsenodes.h"
#include "tcop/dest.h"

/* Runs the top-level CALL of a block that may commit (through `run`), so
 * that its failure before its first COMMIT undoes its own work alone. */
void		statement_guard_call(CallStmt *stmt, ParamListInfo params, DestReceiver *dest,
								 void (*run) (CallStmt *, ParamListInfo, DestReceiver *));

/* Whether the block's savepoint is the subtransaction open now. */
bool		statement_guard_open(void);

/* A procedure of such a block calls another while its savepoint is open:
 * true when the savepoint ended so that the call runs non-atomic outside it
 * (the callee may commit); false when the call must run inside it, atomic. */
bool		statement_guard_before_call(CallStmt *stmt);

/* The call the savepoint ended for has returned. */
void		statement_guard_after_released_call(void);

/* A call runs inside the savepoint (begins), or has ended (!begins). */
void		statement_guard_call_inside(bool begins);

/* Right before a COMMIT or ROLLBACK of a procedure: ends the savepoint so
 * that the statement ends the transaction. False where the procedure runs
 * atomic (it cannot commit). */
bool		statement_guard_end(void);

#endif
