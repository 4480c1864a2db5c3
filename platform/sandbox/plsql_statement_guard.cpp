// Statement-level rollback of a block that may commit. Such a block runs in
// the client's transaction without the client's statement savepoint, so
// that its COMMIT can end that transaction; the server module
// (platform/ora_translate/statement_guard.c) keeps a savepoint of its own for
// it. The procedures begin it as they start, before anything else they do
// (a declaration's default is evaluated between statements, never inside a
// query), and a COMMIT or ROLLBACK ends it first, so that it ends the whole
// transaction. Elsewhere (not called so that it may commit, or inside a
// savepoint or a block with handlers) both do nothing.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

std::string BodyTranslator::StatementBegins()
{
    return "\"SQL$STATEMENT\" boolean := \"SYS\".plsql$statement_begins(); ";
}

std::string BodyTranslator::StatementEnds()
{
    return "IF \"SYS\".plsql$statement_ends() THEN END IF; ";
}

}  // namespace sandbox::plsql
