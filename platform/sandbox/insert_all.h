#pragma once
// Multi-table INSERT ALL / INSERT FIRST as one server statement: the
// subquery once, each INTO an insert of the rows its WHEN lets through.
#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// `t` is a whole INSERT statement; returns it unchanged unless it is an
// INSERT ALL or INSERT FIRST of the shape Oracle documents.
Toks RewriteInsertAll(const Toks& t);

}  // namespace sandbox::tok
