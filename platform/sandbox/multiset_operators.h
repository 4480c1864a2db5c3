#pragma once
// Nested tables as multisets, in SQL and in PL/SQL expressions: the
// MULTISET operators, SET and CARDINALITY, and the conditions IS [NOT] A
// SET, IS [NOT] EMPTY, [NOT] MEMBER [OF] and [NOT] SUBMULTISET [OF], as
// calls of the server's functions ("SYS"."ora$ms_...",
// sql/plsql_multisets.sql), which compare elements regardless of order.
#include "sandbox/sql_tokens.h"

namespace sandbox {

// Two nested tables compared as multisets: the PL/SQL translator puts these
// words in place of `=` and `<>` where it knows an operand is one.
inline const char* const kMultisetEqual = "MULTISET$EQUAL";
inline const char* const kMultisetNotEqual = "MULTISET$NOT_EQUAL";

// Whether t holds a word this rewrite is for (a cheap test).
bool HasMultisetWords(const tok::Toks& t);

tok::Toks MultisetOperators(tok::Toks t);

}  // namespace sandbox
