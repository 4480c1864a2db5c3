/*
 * Fetches the DDL of one schema object through Oracle's DBMS_METADATA and assembles a script from
 * it. ExtractDDL drives the run: it settles the settings, has InitialOptions set the session's
 * transform parameters, reads the object's own DDL, then appends dependent objects and grants
 * before delivering the text. The parameters must be set before the DDL is read, because they
 * shape what the server returns. The text builds up in m_ddl, which the caller can read
 * afterwards. Database errors are caught and logged here, so callers see only a bool or a shorter
 * text.
 */
#include "objects/extract.h"

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/preferences.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/worksheet_text.h"

using namespace COMMOM;

namespace {

// SESSION_TRANSFORM settings last for the session, so they also shape the dependent DDL read
// later. SQLTERMINATOR closes each statement, which lets the pieces be joined into one script. The
// flags arrive as integers and become PL/SQL BOOLEANs through "= 1"; the bind list in
// InitialOptions must keep the order of these placeholders.
const char* const kTransformBlock =
    "BEGIN\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'PRETTY', TRUE);\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'SQLTERMINATOR', TRUE);\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'TABLESPACE', "
    ":itablespace<int,in> = 1);\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'STORAGE', "
    ":istorage<int,in> = 1);\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'SEGMENT_ATTRIBUTES', "
    ":iattributes<int,in> = 1);\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'CONSTRAINTS_AS_ALTER', "
    "TRUE);\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'CONSTRAINTS', "
    ":iconstraint<int,in> = 1);\n"
    "  DBMS_METADATA.SET_TRANSFORM_PARAM(DBMS_METADATA.SESSION_TRANSFORM, 'REF_CONSTRAINTS', "
    ":irefconstraint<int,in> = 1);\n"
    "END;";

// Each row is a finished statement: SELECT on HR.EMP for REPORTING gives GRANT SELECT ON
// "HR"."EMP" TO REPORTING; while a grantable one ends in WITH GRANT OPTION; instead.
// RemoveSchemaPrefix relies on the quotes around the schema.
const char* const kGrantQuery =
    "SELECT 'GRANT ' || PRIVILEGE || ' ON \"' || TABLE_SCHEMA || '\".\"' || TABLE_NAME || "
    "'\" TO ' || GRANTEE || DECODE(GRANTABLE, 'NO', ';', ' WITH GRANT OPTION;') grant_sql "
    "FROM SYS.all_tab_privs WHERE grantor = :F1<CHAR[31]> AND TABLE_SCHEMA = :F2<CHAR[31]> "
    "AND TABLE_NAME = :F3<CHAR[31]>";

wxString TimeOfDay()
{
    return wxDateTime::Now().FormatISOTime();
}

// One part of a file name that cannot leave its folder: no separators, no
// control characters, no leading dots.
wxString SafeNamePart(const wxString& part)
{
    wxString out;
    // Stays true through replaced characters, so a whole run of dots at the start goes: "..a.b"
    // becomes "__a.b", where the later dot survives.
    bool leading = true;
    for (wxUniChar c : part) {
        const bool control = c < 0x20 || c == 0x7f;
        if (c == '/' || c == '\\' || control || (leading && c == '.')) {
            out += '_';
            continue;
        }
        leading = false;
        out += c;
    }
    return out;
}

// Prefers the log of the selected session, then that of the extracting connection, and falls back
// to the general log when there is neither.
wxString CurrentLogName(const kxConnection* fallback)
{
    const kxConnection* current = CurrentSession();
    if (current)
        return current->GetDisplayName();
    return fallback ? fallback->GetDisplayName() : GeneralLogName();
}

}  // namespace

ExtractSettings ExtractSettings::FromPreferences()
{
    ExtractSettings s;
    if (!OptManager)
        return s;
    s.showOptions = OptManager->GetValueBool(kxOptions::EXTRACT_SHOW_OPTIONS);
    s.comments = OptManager->GetValueBool(kxOptions::EXTRACT_COMMENTS);
    s.schemaPrefix = OptManager->GetValueBool(kxOptions::EXTRACT_SCHEMA_PREFIX);
    s.tablespace = OptManager->GetValueBool(kxOptions::EXTRACT_TABLESPACE);
    s.storage = OptManager->GetValueBool(kxOptions::EXTRACT_STORAGE);
    s.attributes = OptManager->GetValueBool(kxOptions::EXTRACT_PHYSICAL_ATTRIBUTES);
    s.grants = OptManager->GetValueBool(kxOptions::EXTRACT_GRANTS);
    s.constraints = OptManager->GetValueBool(kxOptions::EXTRACT_CONSTRAINTS);
    s.triggers = OptManager->GetValueBool(kxOptions::EXTRACT_TRIGGERS);
    s.indexes = OptManager->GetValueBool(kxOptions::EXTRACT_INDEXES);
    // The folder is shared with the COMPARE_FILE_PATH preference, so changing that one also moves
    // the extraction files. Left empty, it sends them to the temporary folder.
    s.folder = OptManager->GetValueString(kxOptions::COMPARE_FILE_PATH);
    return s;
}

wxString ExtractTypeName(ObjectType type)
{
    switch (type) {
    case OT_PACKAGE_BODY:
        return "PACKAGE"; // specification and body
    case OT_TYPE_BODY:
        return "TYPE_BODY";
    case OT_CONSTRAINT:
    case OT_PRIMARY_KEY:
    case OT_UNIQUE_KEY:
    case OT_CHECK_CONSTRAINT:
        return "CONSTRAINT";
    // DBMS_METADATA treats foreign keys as a type of their own, apart from the other constraints.
    case OT_FOREIGN_KEY:
        return "REF_CONSTRAINT";
    case OT_INDEX:
    case OT_UNIQUE_INDEX:
    case OT_BITMAP_INDEX:
        return "INDEX";
    case OT_DB_LINK:
        return "DB_LINK";
    case OT_MVIEW:
        return "MATERIALIZED_VIEW";
    case OT_USER:
        return "USER";
    case OT_MVIEW_LOG:
        return "MATERIALIZED_VIEW_LOG";
    case OT_JAVA_SOURCE:
        return "JAVA_SOURCE";
    case OT_DIRECTORY:
        return "DIRECTORY";
    case OT_QUEUE:
        return "AQ_QUEUE";
    case OT_JAVA_CLASS:
        return "JAVA_CLASS";
    case OT_JAVA_RESOURCE:
        return "JAVA_RESOURCE";
    default:
        // Other types go to the server under the program's own name for them; a type that
        // DBMS_METADATA calls differently needs a case above.
        return ObjectType2String(type);
    }
}

wxString ExtractFilePath(const wxString& folder, const wxString& objectName,
                         const wxString& sessionName, int method)
{
    const wxString base = folder.empty() ? wxFileName::GetTempDir() : folder;
    // Object EMP, session prod and method 1 give "EMP-prod-1.sql". The method number keeps
    // EXT_FILE and EXT_FILE2 from overwriting each other. Only the two names are filtered; the
    // folder is used as given.
    return base + "/" +
           wxString::Format("%s-%s-%d.sql", SafeNamePart(objectName), SafeNamePart(sessionName),
                            method);
}

wxString RemoveSchemaPrefix(const wxString& ddl, const wxString& owner)
{
    wxString out = ddl;
    // With owner HR, "HR"."EMP" becomes "EMP", while references to other schemas keep their
    // prefix. This is plain text replacement, not SQL parsing.
    out.Replace(wxString::Format("\"%s\".", owner), wxString(), true);
    return out;
}

kxExtract::kxExtract(kxConnection* connection) : m_connection(connection) {}

void kxExtract::SetSettings(const ExtractSettings& settings)
{
    // From here on the preferences are no longer read for this object; ExtractDDL and
    // InitialOptions both check the flag.
    m_settings = settings;
    m_ownSettings = true;
}

void kxExtract::LogError(const wxString& text, const wxString& log) const
{
    if (msgManager)
        msgManager->AppendMsg(Message::Error, text, log);
}

void kxExtract::InitialOptions()
{
    if (!m_ownSettings)
        m_settings = ExtractSettings::FromPreferences();
    try {
        // One constraints setting feeds two placeholders, so foreign keys are switched together
        // with the other constraints.
        kxValueList binds{
            kxWValue(m_settings.tablespace ? 1 : 0), kxWValue(m_settings.storage ? 1 : 0),
            kxWValue(m_settings.attributes ? 1 : 0), kxWValue(m_settings.constraints ? 1 : 0),
            kxWValue(m_settings.constraints ? 1 : 0)};
        // Constructing the query runs the block. A failure is only logged, and ExtractDDL then
        // carries on with whatever transform settings the session has.
        kxQuery block(m_connection, kTransformBlock, binds);
    } catch (const kxConnection::exception& e) {
        LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)), CurrentLogName(m_connection));
    }
}

// Returns an empty string on failure too, so a dependent part that cannot be read is left out and
// the object's own DDL is kept.
wxString kxExtract::GetDependentSQL(const wxString& kind, const kxObjectInfo& info)
{
    try {
        kxValueList binds{kxWValue(kind), kxWValue(info.name), kxWValue(info.owner)};
        kxQuery query(m_connection,
                      "SELECT DBMS_METADATA.GET_DEPENDENT_DDL(:kind<CHAR[31],in>, "
                      ":name<CHAR[129],in>, :owner<CHAR[129],in>) FROM DUAL",
                      binds);
        if (query.eof())
            return wxString();
        wxString text = query.readValue();
        return text.Trim(true);
    } catch (const kxConnection::exception& e) {
        // Nothing of that kind depends on the object.
        if (e.GetCode() != 31608)
            LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)), GeneralLogName());
        return wxString();
    }
}

wxString kxExtract::GetObjectGrantSQL(const kxObjectInfo& info)
{
    wxString out;
    try {
        // The owner is bound twice, as grantor and as schema, so only grants the owner made itself
        // are listed.
        kxValueList binds{kxWValue(info.owner), kxWValue(info.owner), kxWValue(info.name)};
        kxQuery query(m_connection, kGrantQuery, binds);
        while (!query.eof())
            out += wxString(query.readValue()) + "\n";
    } catch (const kxConnection::exception& e) {
        LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)), CurrentLogName(m_connection));
    }
    return out;
}

bool kxExtract::ExtractDDL(const kxObjectInfo& info, ExtMethod method)
{
    if (!m_connection)
        return false;
    m_method = method;
    if (!m_ownSettings)
        m_settings = ExtractSettings::FromPreferences();
    // Only the worksheet route asks the user; file and memory extraction run without a prompt.
    if (m_settings.showOptions && method == EXT_WORKSHEET && OptManager) {
        if (OptManager->ShowModal() != wxID_OK)
            return true;
        // The dialog may have changed the preferences, so they are read again.
        if (!m_ownSettings)
            m_settings = ExtractSettings::FromPreferences();
    }
    InitialOptions();

    // A user belongs to no schema, so no owner is passed with its name.
    const wxString schema = info.type == OT_USER ? wxString() : info.owner;
    try {
        kxValueList binds{kxWValue(ExtractTypeName(info.type)), kxWValue(info.name),
                          kxWValue(schema)};
        kxQuery query(m_connection,
                      "SELECT DBMS_METADATA.GET_DDL(:type<CHAR[31],in>, :name<CHAR[129],in>, "
                      ":owner<CHAR[129],in>) FROM DUAL",
                      binds);
        if (!query.eof())
            m_ddl = query.readValue();
    } catch (const kxConnection::exception& e) {
        LogError(wxString::Format("%s ERROR : %s", TimeOfDay(), wxString(e)),
                 CurrentLogName(m_connection));
        return false;
    }

    // Dependent statements follow the CREATE TABLE they refer to, so the script can be run from
    // top to bottom.
    if (info.type == OT_TABLE) {
        if (m_settings.indexes)
            m_ddl += GetDependentSQL("INDEX", info);
        if (m_settings.triggers)
            m_ddl += GetDependentSQL("TRIGGER", info);
        if (m_settings.comments)
            m_ddl += GetDependentSQL("COMMENT", info);
    } else if ((info.type == OT_VIEW || info.type == OT_TRIGGER) && m_settings.comments) {
        m_ddl += GetDependentSQL("COMMENT", info);
    }
    if (m_settings.grants)
        m_ddl += "\n" + GetObjectGrantSQL(info);
    // Has to come after every append, so that the prefix also goes from the index, trigger,
    // comment and grant statements.
    if (!m_settings.schemaPrefix)
        m_ddl = RemoveSchemaPrefix(m_ddl, info.owner);

    const wxString session = m_connection ? m_connection->GetDisplayName() : wxString();
    switch (method) {
    case EXT_WORKSHEET:
        m_ddl.Trim(false);
        OpenInNewWorksheet(m_ddl);
        break;
    case EXT_FILE:
    case EXT_FILE2: {
        m_target = ExtractFilePath(m_settings.folder, info.name, session, method);
        // Mode "w" replaces the file left by an earlier extraction with the same names and method.
        wxFFile file(m_target, "w");
        if (file.IsOpened()) {
            file.Write(m_ddl, wxConvAuto());
            file.Close();
        }
        break;
    }
    case EXT_MEMORY:
        // Here the target is a label, not a path: it ends in "HR.EMP ON prod" for that table in
        // session prod.
        m_target = wxString::Format("%s : %s.%s ON %s", ObjectType2String(info.type), info.owner,
                                    info.name, session);
        break;
    }
    return true;
}
