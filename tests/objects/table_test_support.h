#pragma once
// Helpers of the table editor's database window tests: a table's identity,
// statements run directly, and query results as text.
#include <wx/string.h>

#include <vector>

#include "core/object_info.h"
#include "db/connection.h"
#include "db/query.h"

namespace tabletest {

inline COMMOM::kxObjectInfo Info(const wxString& owner, const wxString& name, int status)
{
    COMMOM::kxObjectInfo info;
    info.owner = owner;
    info.name = name;
    info.type = COMMOM::OT_TABLE;
    info.status = status;
    return info;
}

inline void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// The rows of a query, cells joined by "|", rows by ";".
inline wxString Rows(kxConnection& session, const wxString& sql)
{
    kxValueList none;
    kxQuery query(&session, sql, none);
    const int columns = query.columns();
    wxString text;
    while (!query.eof()) {
        if (!text.empty())
            text += ";";
        for (int c = 0; c < columns; ++c)
            text += (c ? "|" : "") + wxString(query.readValue());
    }
    return text;
}

}  // namespace tabletest
