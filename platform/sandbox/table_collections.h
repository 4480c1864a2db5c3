#pragma once
// TABLE(collection) in a FROM list: the rows of a nested table or VARRAY, as
// a function returns it (pipelined or not) or a PL/SQL variable holds it.
#include "sandbox/sql_tokens.h"

namespace sandbox {

// Whether TABLE(...) at i (the word TABLE) reads a server table function of
// a built-in package (DBMS_XPLAN.DISPLAY ...) rather than a collection.
bool ReadsBuiltinTableFunction(const tok::Toks& t, int i);

// FROM | JOIN | , TABLE(expr) [alias] -> LATERAL (SELECT * FROM unnest(expr)
// AS "COLUMN_VALUE") alias: elements of an object type give their
// attributes as columns, scalar elements one column COLUMN_VALUE, as
// Oracle names them. A missing alias is supplied (the server wants one).
tok::Toks TableCollections(const tok::Toks& t);

}  // namespace sandbox
