#pragma once
// Which queries the layer keeps as prepared server statements: reads of the
// data dictionary that the catalog loaders and browsers send again and again
// with other binds. Planning the dictionary's views costs the server several
// times what running them does; a kept statement is planned once per session
// (the server plans it again by itself after a change to what it reads).
// Their results are bounded by the objects of the database and come back
// whole, where other queries are read through a cursor in batches.
#include <string>

namespace ocilib {

// Whether `oracle_sql` is one SELECT (no subquery, no set operator, no FOR
// UPDATE) whose FROM list names only views of SYS's data dictionary
// (SYS.ALL_*, SYS.USER_*, SYS.DBA_*), each written with its owner and
// joined by commas.
bool ReadsDictionaryOnly(const std::string& oracle_sql);

}  // namespace ocilib
