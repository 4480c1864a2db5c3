/*
 * Looks up a schema object's OBJECT_ID by owner, name and type on the current session. A panel's
 * GetObjectId passes its own object to LookUpObjectId, which answers -1 and writes a log line when
 * there is no session, no row or a database error.
 */
#include "db/object_id.h"

#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/panel_base.h"
#include "db/connection.h"
#include "db/query.h"

wxString ObjectIdStatement(bool dbaViews)
{
    wxString sql =
        "SELECT OBJECT_ID FROM all_objects\n"
        "WHERE owner = :own<CHAR[31],in> AND object_name = :nae<CHAR[31],in>\n"
        "AND object_type = :type<CHAR[20],in>";
    if (dbaViews)
        sql.Replace("all_objects", "dba_objects");
    return sql;
}

wxString ObjectIdTypeText(COMMOM::ObjectType type)
{
    return type == COMMOM::OT_PACKAGE_BODY ? wxString("PACKAGE") : ObjectType2String(type);
}

int kxPanelBase::GetObjectId()
{
    return LookUpObjectId(m_object, ObjectIdTypeText(m_object.type), "kxPanelBase:GetObjectId");
}

int LookUpObjectId(const COMMOM::kxObjectInfo& object, const wxString& typeText,
                   const wxString& caller)
{
    kxConnection* session = Connection();
    const wxString log = session ? session->GetDisplayName() : GeneralLogName();
    // Without a message manager the report is dropped, and the caller learns of the failure only
    // from the -1.
    auto report = [&log](const wxString& text) {
        if (msgManager)
            msgManager->AppendMsg(Message::Error, text, log);
    };
    if (!session) {
        report(caller + " NOT FOUND");
        return -1;
    }
    try {
        // Values are bound by position, so their order must stay that of the placeholders in
        // ObjectIdStatement: owner, name, type.
        kxValueList values{kxWValue(object.owner), kxWValue(object.name), kxWValue(typeText)};
        kxQuery query(session, ObjectIdStatement(session->UseDbaViews()), values);
        if (query.eof()) {
            report(caller + " NOT FOUND");
            return -1;
        }
        return static_cast<int>(query.readValue().toLong());
    } catch (const kxConnection::exception& e) {
        report(wxString("ERROR : ") + e);
        return -1;
    }
}
