/*
 * Holds the helpers that the catalog loads share: they rewrite view names, build bind lists, copy
 * runs of storage columns and log errors. The readers take values from the query's current
 * position, so a SELECT list must name its columns in the order of the assignments here.
 * ReportError picks the log and hands the line to ReportErrorTo.
 */
#include "metadict/loader_support.h"

#include <wx/datetime.h>

#include "db/connection.h"
#include "metadict/loader_host.h"
#include "metadict/storage.h"

namespace OraMetaDict {
namespace loader_detail {

wxString SwitchViews(const kxConnection& session, const wxString& text,
                     std::initializer_list<ViewPair> pairs)
{
    wxString out = text;
    if (session.UseDbaViews())
        for (const ViewPair& p : pairs)
            out.Replace(p.first, p.second, true);
    return out;
}

void ReportErrorTo(const wxString& log, const wxString& message)
{
    GetLoaderHost().AppendError(wxString::Format(wxS("%s %s"), wxDateTime::Now().FormatISOTime(), message),
                                log);
}

void ReportError(const kxConnection& session, const wxString& message)
{
    const kxConnection* current = GetLoaderHost().CurrentSession();
    ReportErrorTo((current ? *current : session).GetDisplayName(), message);
}

kxValueList Binds(std::initializer_list<const char*> values)
{
    kxValueList list;
    // A null name is bound as an empty string, so FromUTF8 gets a valid pointer either way.
    for (const char* v : values)
        list.emplace_back(wxString::FromUTF8(v ? v : ""));
    return list;
}

void ReadExtents(kxQuery& q, StorageExt& s)
{
    s.m_nInitialExtent = Long(q);
    s.m_nNextExtent = Long(q);
    s.m_nMinExtents = Long(q);
    s.m_nMaxExtents = Long(q);
    s.m_nPctIncrease = Long(q);
}

void ReadSpace(kxQuery& q, StorageExt& s)
{
    s.m_nFreeLists = Int(q);
    s.m_nFreeListGroups = Int(q);
    s.m_nPctFree = Int(q);
    s.m_nPctUsed = Int(q);
    s.m_nIniTrans = Int(q);
    s.m_nMaxTrans = Int(q);
}

wxString TrimLeft(const wxString& text)
{
    // Trim changes the string it is called on, hence the copy; false selects the left end.
    wxString out = text;
    return out.Trim(false);
}

}  // namespace loader_detail
}  // namespace OraMetaDict
