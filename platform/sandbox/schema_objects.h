#pragma once
// Oracle DDL for what the server keeps differently (catalog_objects.sql):
// the recycle bin (DROP TABLE, FLASHBACK TABLE, PURGE), clusters, database
// links, directories and libraries, and the CREATE TABLE / CREATE INDEX
// clauses of index-organized, clustered, external and partitioned tables and
// bitmap indexes.
#include <string>
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// A statement run by one of SYS's functions: fills `tr` and returns true.
// `s` are the significant tokens of `t`, without a trailing ";".
bool SchemaObjectStatement(const tok::Toks& t, const std::vector<int>& s, Translation& tr);

// CREATE TABLE / CREATE CLUSTER / CREATE BITMAP INDEX: the statement without
// the clauses the server does not know (CREATE CLUSTER becomes CREATE TABLE
// of its key columns). `marker` gets the comment that carries those clauses
// to the server, "" when there are none; `partitioned` tells whether the
// table gets server partitions.
tok::Toks OracleKindClauses(const tok::Toks& t, std::string& marker, bool& partitioned);

// The row identity of a partitioned table cannot be unique on its own (the
// server wants the partition key in every unique index): the same column
// without the constraint.
tok::Toks PartitionedRowid(const tok::Toks& t);

// The bytes of a text as lower-case hex digits, as the marker comments
// carry their JSON.
std::string Hex(const std::string& text);

}  // namespace sandbox
