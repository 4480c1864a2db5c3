#pragma once
// The outline of one query block: where each of its clauses starts and ends
// in the token stream. Rewrites that need the shape of a query (hierarchical
// queries, ROWNUM, the select list) read it instead of hunting for keywords.
#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

struct Range {
    int b = -1, e = -1;  // tokens [b, e); b < 0 when the clause is absent
    bool present() const { return b >= 0; }
};

struct QueryOutline {
    int select_kw = -1;  // the SELECT keyword
    bool distinct = false;
    Range list;          // select list (after DISTINCT/UNIQUE/ALL)
    Range from, where, start_with, connect_by, group_by, having, order_by;
    bool nocycle = false;
    bool siblings = false;  // ORDER SIBLINGS BY
    int for_update = -1;    // FOR UPDATE keyword, -1 when none
    int end = 0;
};

// `t` runs from a block's SELECT keyword to its end; nested parentheses are
// skipped, so subqueries are not looked into.
QueryOutline Outline(const Toks& t);

// An aggregate call (COUNT(...), SUM(...), ... without OVER) at t[i] / in r.
bool IsAggregateCall(const Toks& t, int i);
bool HasAggregate(const Toks& t, Range r);

// The SELECT and FROM keywords of the query block in t[b, e), found at
// parenthesis depth 0; false when either is missing.
bool SelectAndFrom(const Toks& t, int b, int e, int& select, int& from);

// Appends the names the row sources of one FROM item t[b, e) go by (its table
// or alias; with explicit JOINs, every side's); false when a side has none.
bool JoinedNames(const Toks& t, int b, int e, std::vector<Tok>& names);

}  // namespace sandbox::tok
