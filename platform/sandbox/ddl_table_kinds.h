#pragma once
// ALTER TABLE of the kinds of table the server has no counterpart for: the
// definition of an external table (DEFAULT DIRECTORY, ACCESS PARAMETERS,
// LOCATION, REJECT LIMIT) and the options of an index-organized one
// (PCTTHRESHOLD, ADD OVERFLOW, INCLUDING). They become calls of the
// personality's functions (sql/external_tables.sql), which keep what Oracle
// shows in its dictionary and read an external table's files again.
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// True when `t` is one of those statements and `tr` holds its translation.
bool TableKindAlter(const tok::Toks& t, const std::vector<int>& s, Translation& tr);

// Queries and DML naming "table PARTITION (p)" or "table SUBPARTITION (s)":
// the partition itself, which the server keeps as a table of its own
// (SessionState::partition_table names it; without that look-up, the table
// of the partition's name). False (and t untouched) when the statement names
// no partition; `missing` tells that the table has no such partition.
bool PartitionExtendedNames(tok::Toks& t, const SessionState& session, bool& missing);

}  // namespace sandbox
