/*
 * Reads the connected user's tablespaces and user record into the dictionary, and answers static
 * listing questions about schemas, objects and columns. The listings don't touch a dictionary:
 * they take a session, adapt the query's view names through SwitchViews, bind the values and
 * collect the rows into an array. Reading a value is what moves a query on, so each loop must read
 * its columns in the order of the select list.
 */
#include "metadict/loader.h"

#include <wx/log.h>

#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader_host.h"
#include "metadict/loader_support.h"

namespace OraMetaDict {

using namespace loader_detail;

const char* SQLTablespace =
    "SELECT /*+RULE*/ tablespace_name,initial_extent,next_extent,min_extents,max_extents,"
    "pct_increase FROM user_tablespaces";
const char* SQLUser = "select username,default_tablespace from user_users";

namespace {
kxConnection* g_listingSession = nullptr;
}

Loader::Loader(kxConnection& connection, Dictionary& dictionary)
    : m_Dictionary(dictionary), m_Connection(connection)
{
}

void Loader::Close(bool)
{
    m_bOpen = false;
}

// One try block covers both queries, so an error while reading tablespaces also skips the user
// record and leaves the current user unset. Each query has its own scope and is gone before the
// next one starts.
void Loader::Init()
{
    try {
        kxValueList none;
        {
            kxQuery q(m_Connection, SQLTablespace, none);
            while (!q.eof()) {
                const wxString name = q.readValue();
                Tablespace& ts = m_Dictionary.CreateTablespace(name.utf8_str());
                ts.m_strTablespaceName = name;
                ts.m_nInitialExtent = Long(q);
                ts.m_nNextExtent = Long(q);
                ts.m_nMinExtents = Long(q);
                ts.m_nMaxExtents = Long(q);
                ts.m_nPctIncrease = Long(q);
            }
        }
        {
            kxQuery q(m_Connection, SQLUser, none);
            while (!q.eof()) {
                const wxString name = q.readValue();
                User& user = m_Dictionary.CreateUser(name.utf8_str());
                user.m_strName = name;
                user.m_strDefTablespace = q.readValue();
                m_strCurrentUser = name;
            }
        }
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
}

// The host's current session wins over the one set by hand, which serves as fallback when the host
// has none.
kxConnection* Loader::ListingSession()
{
    if (kxConnection* current = GetLoaderHost().CurrentSession())
        return current;
    return g_listingSession;
}

void Loader::SetListingSession(kxConnection* connection)
{
    g_listingSession = connection;
}

// Columns come in table order, by column_id. Without a session the result is empty, and after an
// error it holds the names read so far.
wxArrayString Loader::ListColumns(const wxString& owner, const wxString& table)
{
    wxArrayString names;
    kxConnection* session = ListingSession();
    if (!session)
        return names;
    try {
        const wxString sql = SwitchViews(
            *session,
            "select a.COLUMN_NAME from sys.all_tab_columns  A where A.owner= :F1<CHAR[31]> AND "
            "a.table_name = :F2<CHAR[31]> order by a.column_id",
            {{"sys.all_tab_columns", "sys.dba_tab_columns"}});
        kxValueList binds{kxWValue(owner), kxWValue(table)};
        kxQuery q(session, sql, binds);
        while (!q.eof())
            names.Add(Text(q));
    } catch (const kxConnection::exception& e) {
        wxLogError("Loader::ListColumns : %s", wxString(e));
    }
    return names;
}

wxArrayString Loader::ListSchema(kxConnection* connection)
{
    wxArrayString names;
    if (!connection)
        return names;
    try {
        const wxString sql = SwitchViews(
            *connection,
            "select username from sys.all_users where exists (select 'x' from sys.all_objects "
            "where owner=username)  order by username",
            {{"sys.all_users", "sys.dba_users"}, {"sys.all_objects", "sys.dba_objects"}});
        kxQuery q(connection, sql);
        while (!q.eof())
            names.Add(Text(q));
    } catch (const kxConnection::exception& e) {
        wxLogError("ERROR : %s", wxString(e));
        return names;
    }
    // The query lists just users who own objects, so a session user who owns none is added here
    // and the list sorted again to put the name in its place. The comparison is case-sensitive.
    // After a query error this step is not reached.
    if (names.Index(connection->GetUser(), true) == wxNOT_FOUND) {
        names.Add(connection->GetUser());
        names.Sort();
    }
    return names;
}

wxArrayString Loader::ListDbObjects(const wxString& owner, COMMOM::ObjectType type)
{
    wxArrayString names;
    kxConnection* session = ListingSession();
    if (!session)
        return names;
    try {
        wxString sql;
        // From Oracle 10 on, dropped tables stay in the recycle bin under generated names and
        // would show up among the real ones, so they are filtered out. Older servers have no
        // recycle bin views, and naming one there would make the query fail.
        if (type == COMMOM::OT_TABLE && session->GetVersion() >= 10.0) {
            sql = "SELECT a.object_name from sys.all_objects A where A.owner= :F1<CHAR[35]> AND "
                  "a.OBJECT_TYPE = :F2<CHAR[19]> ";
            // USER_RECYCLEBIN covers just the connected user and has no owner column, so that
            // variant matches by object name alone, while DBA_RECYCLEBIN is matched by owner too.
            sql += session->UseDbaViews()
                       ? "AND NOT EXISTS ( SELECT NULL FROM DBA_RECYCLEBIN bin where a.owner = "
                         "bin.owner AND a.object_name = bin.object_name) "
                       : "AND NOT EXISTS ( SELECT NULL FROM USER_RECYCLEBIN bin where "
                         "a.object_name = bin.object_name) ";
            sql += "order by object_name";
        } else {
            sql = "SELECT a.object_name from sys.all_objects A where A.owner= :F1<CHAR[35]> AND "
                  "a.OBJECT_TYPE = :F2<CHAR[19]> order by object_name";
        }
        sql = SwitchViews(*session, sql, {{"sys.all_objects", "sys.dba_objects"}});
        kxValueList binds{kxWValue(owner), kxWValue(ObjectType2String(type))};
        kxQuery q(session, sql, binds);
        while (!q.eof())
            names.Add(Text(q));
    } catch (const kxConnection::exception& e) {
        wxLogError("ERROR : %s", wxString(e));
    }
    return names;
}

int Loader::GetObjectType(const wxString& owner, const wxString& name)
{
    kxConnection* session = ListingSession();
    if (!session)
        return 0;
    try {
        const wxString sql = SwitchViews(
            *session,
            "select object_type from sys.all_objects where owner= :F1<CHAR[35]> AND "
            "object_name = :F2<CHAR[35]>",
            {{"sys.all_objects", "sys.dba_objects"}});
        kxValueList binds{kxWValue(owner), kxWValue(name)};
        kxQuery q(session, sql, binds);
        // Just the first row counts, and the query sets no order. For a name shared by several
        // kinds, such as a package and its body, either type may be returned. The result is also 0
        // without a session or after an error.
        if (!q.eof())
            return String2ObjectType(Text(q));
    } catch (const kxConnection::exception& e) {
        wxLogError("Loader::GetObjectType ..ERROR : %s", wxString(e));
    }
    return 0;
}

}  // namespace OraMetaDict
