#pragma once
// The segment clauses of CREATE TABLE and ALTER TABLE that the server has no
// place for (TABLESPACE, PCTFREE, PCTUSED, INITRANS, MAXTRANS, STORAGE (...),
// LOGGING, CACHE, PARALLEL, MONITORING and the LOB storage of columns): they
// are taken out of the statement and handed to the server in a comment
// (/*sandbox-storage:<hex of JSON>*/), which an event trigger keeps in
// "SYS".sandbox_storage for the catalog views (storage_objects.sql).
#include <string>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// Removes the table's own segment, option and LOB clauses from `t` and sets
// `marker` to the comment that carries them ("" when there are none). An
// ALTER TABLE of nothing but such clauses has no server statement left: it
// becomes the call that keeps them, `tr` is filled and the result is true.
bool TableStorageClauses(tok::Toks& t, std::string& marker, Translation& tr);

}  // namespace sandbox
