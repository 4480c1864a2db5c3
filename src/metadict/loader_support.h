#pragma once
// What every catalog load shares: the switch to the DBA_ views, reading a
// row's values, and the error line in the Output pane.
#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "db/query.h"
#include "metadict/dictionary.h"

class kxConnection;

namespace OraMetaDict {

class StorageExt;

namespace loader_detail {

using ViewPair = std::pair<const char*, const char*>;

// With the session's DBA-views flag set, every occurrence of each ALL_ name
// is replaced by its DBA_ name, pair by pair, case-sensitively.
wxString SwitchViews(const kxConnection& session, const wxString& text,
                     std::initializer_list<ViewPair> pairs);

// "%s %s" (time of day, message) in the current session's log, or in the
// given session's when there is no current one.
void ReportError(const kxConnection& session, const wxString& message);
// The same line in the log named `log`.
void ReportErrorTo(const wxString& log, const wxString& message);

kxValueList Binds(std::initializer_list<const char*> values);

inline wxString Text(kxQuery& q) { return q.readValue(); }
inline int Int(kxQuery& q) { return q.readValue().toInt(); }
// Extent sizes and counts reach past 32 bits.
inline std::int64_t Long(kxQuery& q) { return q.readValue().toLong(); }
inline bool Is(kxQuery& q, const wxChar* text) { return Text(q) == text; }

// The five extent numbers, then FREELISTS, FREELIST_GROUPS, PCT_FREE,
// PCT_USED, INI_TRANS and MAX_TRANS, in that column order.
void ReadExtents(kxQuery& q, StorageExt& s);
void ReadSpace(kxQuery& q, StorageExt& s);

wxString TrimLeft(const wxString& text);

// Runs a DestroyX call; an object that was not loaded before is no error.
template <class Destroy>
void DestroyQuietly(Destroy destroy)
{
    try {
        destroy();
    } catch (const XNotFound&) {
    }
}

}  // namespace loader_detail
}  // namespace OraMetaDict
