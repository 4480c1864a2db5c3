#pragma once
// ALL_TRIGGER_COLS: the columns a trigger names in its UPDATE OF list and
// those its WHEN condition and body read or set through NEW and OLD, kept
// with the unit's settings for the catalog (sql/catalog_trigger_cols.sql).
#include <map>
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

// `"trigger_cols":{"COL":{"list":true,"usage":n},...}` for the header
// tokens [header, body) and the body's use of the row's columns (`used`,
// bits 1 NEW IN, 2 OLD IN, 4 NEW OUT); `aliases` are the REFERENCING names.
std::string TriggerColumnsJson(const tok::Toks& t, int header, int body,
                               const std::map<std::string, std::string>& aliases, std::map<std::string, int> used);

}  // namespace sandbox::plsql
