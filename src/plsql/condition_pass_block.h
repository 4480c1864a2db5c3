#pragma once
// Continue past the stops where a breakpoint's condition is plainly false,
// on the server. A loop whose breakpoint has a condition stops at every
// pass; asking from here at each stop what the variable holds and going on
// costs a round trip per pass, and a thousand passes took minutes. The
// block below goes on by itself while the stop is at such a breakpoint and
// its condition is false by the same reading the debugger gives it
// (kxConditionParser::Compare); at anything else (another stop, a value
// that is not a number, an error) it hands the stop back, and the debugger
// decides as it always does.
#include <wx/string.h>

#include <vector>

#include "objects/debug_records.h"

struct ServerCondition {
    int number = 0;
    wxString name;
    wxString op;  // as PL/SQL writes it: =, <>, >, >=, <, <=
    wxString value;
    bool text = false;
};

// The conditions of enabled breakpoints that the block can test.
std::vector<ServerCondition> ServerConditions(const std::vector<breakpoint_info>& breakpoints);

// The block for `conditions` (not empty). Its binds: :break (CONTINUE's
// flags), :most (passes it may go over), :b<k>, :n<k>, :v<k> (number,
// variable and value of the k-th condition, from 1); its outs are those of
// a plain Continue (:ret, :reason, :name, :owner, :line, :namespace,
// :breakpoint). The operators are written into the text, from a fixed set.
wxString ContinuePastFalseConditions(const std::vector<ServerCondition>& conditions);
