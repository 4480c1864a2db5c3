#pragma once
// The catalog texts of the storage monitor: the tablespace list in its two
// views and the statements of the six detail pages, each page statement
// with the tablespace name bound as :tname.
#include <wx/string.h>

namespace storage_sql {

// "Status": name, contents, status of every tablespace.
extern const char* const kTablespaceStatus;
// "Space Usage": allocated, free and used megabytes per tablespace. A data
// file without any free extent counts as full (free 0), so a full
// tablespace stays in the list.
extern const char* const kSpaceUsage;
extern const char* const kFullDetail;
extern const char* const kTables;
extern const char* const kIndexes;
extern const char* const kUserQuotas;
extern const char* const kFiles;
extern const char* const kSegments;

// The statement of detail page `page` (1 tables .. 5 segments); page 0, the
// full detail, has its own fill.
wxString PageQuery(int page);

}  // namespace storage_sql
