#pragma once
// ALTER TABLE t ADD PARTITION, DROP PARTITION and SPLIT PARTITION: the
// server keeps a partitioned table's partitions as tables of their own, so
// SYS's functions (sql/partition_ddl.sql) change them; this finds the
// statement's parts.
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox {

// The server call for such a statement; "" for any other.
std::string PartitionDdlCall(const tok::Toks& t);

}  // namespace sandbox
