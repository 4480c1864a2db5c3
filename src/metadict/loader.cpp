#include "metadict/loader.h"

#include <wx/datetime.h>

#include "app/message_manager.h"
#include "db/connection.h"
#include "db/query.h"

namespace OraMetaDict {

const char* SQLTablespace =
    "SELECT /*+RULE*/ tablespace_name,initial_extent,next_extent,min_extents,max_extents,"
    "pct_increase FROM user_tablespaces";
const char* SQLUser = "select username,default_tablespace from user_users";

Loader::Loader(kxConnection& connection, Dictionary& dictionary)
    : m_Dictionary(dictionary), m_Connection(connection)
{
}

void Loader::Close(bool)
{
    m_bOpen = false;
}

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
                // Extents of 2 GiB and more do not fit an int.
                ts.m_nInitialExtent = q.readValue().toLong();
                ts.m_nNextExtent = q.readValue().toLong();
                ts.m_nMinExtents = q.readValue().toLong();
                ts.m_nMaxExtents = q.readValue().toLong();
                ts.m_nPctIncrease = q.readValue().toLong();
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
        // Init runs right after the login, when this session is the current
        // one, so its log is the current session's log.
        if (msgManager)
            msgManager->AppendMsg(
                Message::Error,
                wxString::Format(wxS("%s %s"), wxDateTime::Now().FormatISOTime(), wxString(e)),
                m_Connection.GetDisplayName());
    }
}

}  // namespace OraMetaDict
