#pragma once
// Oracle DDL about index options, constraint states and statistics, which
// the server either lacks or spells otherwise: the statements become calls of
// the personality's functions (sql/index_constraint_state.sql), which keep
// what Oracle shows in its dictionary.
#include <string>
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// CREATE [UNIQUE | BITMAP] INDEX: takes REVERSE, COMPRESS [n], NOCOMPRESS,
// PARALLEL [n], NOPARALLEL, NOSORT, ONLINE and COMPUTE STATISTICS out of the
// statement; `marker` is then the comment that hands them to the server, or
// empty when there were none.
tok::Toks IndexCreateOptions(const tok::Toks& t, std::string& marker);

// ANALYZE TABLE / INDEX / CLUSTER; ALTER INDEX ... REBUILD; ALTER TABLE ...
// ENABLE / DISABLE [NOVALIDATE] CONSTRAINT [EXCEPTIONS INTO]; ALTER TABLE
// ... ADD CONSTRAINT with DISABLE, NOVALIDATE, EXCEPTIONS INTO or a
// deferrable check; REVOKE ... CASCADE CONSTRAINTS / FORCE. True when `t`
// was one of them and `tr` holds its translation.
bool IndexConstraintStatement(const tok::Toks& t, const std::vector<int>& s, SessionState& session,
                              Translation& tr);

}  // namespace sandbox
