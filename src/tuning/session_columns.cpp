/*
 * Holds the table of session columns and derives from it the tree's column order, the query and
 * the saved layout. A column's position in the table is its identity: the groupings and the
 * query's select list both depend on it, so the table and the query have to change together.
 * ColInfos() returns one shared table that can be modified, and loading a layout or editing the
 * visible columns changes it for every user of it. The layout file stores each column under its
 * name, not its position.
 */
#include "tuning/session_columns.h"

#include <wx/fileconf.h>

#include <memory>

#include "tuning/dba_host.h"
#include "tuning/session_filters.h"

const char* const SESSION_GUI_INI = "WIDGET_GUI.INI";

namespace {

const char* const kGroup = "/SessionManager/";

const std::vector<ColInfo>& BuiltInColumns()
{
    // The order here must match the select list in SessionQuery. The number inside an entry is not
    // its position: LOGON_TIME holds 39 but stands at position 35, because the numbers skip 23,
    // 24, 27 and 28.
    static const std::vector<ColInfo> columns = {
        {"USERNAME", "UserName", 0, true, 100},
        {"PROGRAM", "Program", 1, true, 100},
        {"MACHINE", "Machine", 2, false, 150},
        {"OSUSER", "OsUser", 3, false, 100},
        {"TERMINAL", "Terminal", 4, true, 100},
        {"STATUS", "Status", 5, true, 60},
        {"SID", "Sid", 6, true, 60},
        {"SERIAL#", "Serial#", 7, true, 50},
        {"SADDR", "SADDR", 8, false, 100},
        {"AUDSID", "AUDSID", 9, false, 100},
        {"PADDR", "PADDR", 10, false, 100},
        {"USER#", "USER#", 11, false, 100},
        {"COMMAND", "COMMAND", 12, false, 100},
        {"OWNERID", "OWNERID", 13, false, 100},
        {"TADDR", "TADDR", 14, false, 100},
        {"LOCKWAIT", "LOCKWAIT", 15, false, 100},
        {"SERVER", "SERVER", 16, false, 100},
        {"SCHEMA#", "SCHEMA#", 17, false, 100},
        {"SCHEMANAME", "SCHEMANAME", 18, false, 100},
        {"PROCESS", "PROCESS", 19, true, 70},
        {"TYPE", "TYPE", 20, false, 100},
        {"SQL_ADDRESS", "SQL_ADDRESS", 21, false, 100},
        {"SQL_HASH_VALUE", "SQL_HASH_VALUE", 22, false, 100},
        {"PREV_SQL_ADDR", "PREV_SQL_ADDR", 25, false, 100},
        {"PREV_HASH_VALUE", "PREV_HASH_VALUE", 26, false, 100},
        {"MODULE", "MODULE", 29, false, 100},
        {"MODULE_HASH", "MODULE_HASH", 30, false, 100},
        {"ACTION", "ACTION", 31, false, 100},
        {"ACTION_HASH", "ACTION_HASH", 32, false, 100},
        {"CLIENT_INFO", "CLIENT_INFO", 33, false, 100},
        {"FIXED_TABLE_SEQUENCE", "FIXED_TABLE_SEQUENCE", 34, false, 100},
        {"ROW_WAIT_OBJ#", "ROW_WAIT_OBJ#", 35, false, 100},
        {"ROW_WAIT_FILE#", "ROW_WAIT_FILE#", 36, false, 100},
        {"ROW_WAIT_BLOCK#", "ROW_WAIT_BLOCK#", 37, false, 100},
        {"ROW_WAIT_ROW#", "ROW_WAIT_ROW#", 38, false, 100},
        {"LOGON_TIME", "LOGON_TIME", 39, true, 100},
        {"LAST_CALL_ET", "LAST_CALL_ET", 40, false, 100},
        {"PDML_ENABLED", "PDML_ENABLED", 41, false, 100},
        {"FAILOVER_TYPE", "FAILOVER_TYPE", 42, false, 100},
        {"FAILOVER_METHOD", "FAILOVER_METHOD", 43, false, 100},
        {"FAILED_OVER", "FAILED_OVER", 44, false, 100},
        {"RESOURCE_CONSUMER_GROUP", "RESOURCE_CONSUMER_GROUP", 45, false, 100},
        {"PDML_STATUS", "PDML_STATUS", 46, false, 100},
        {"PDDL_STATUS", "PDDL_STATUS", 47, false, 100},
        {"PQ_STATUS", "PQ_STATUS", 48, false, 100},
    };
    return columns;
}

}  // namespace

std::vector<ColInfo>& ColInfos()
{
    // The working copy is made on first use. The built-in table stays constant, so ResetColInfos
    // can restore it later.
    static std::vector<ColInfo> columns = BuiltInColumns();
    return columns;
}

void ResetColInfos()
{
    ColInfos() = BuiltInColumns();
}

const std::vector<GroupInfo>& GroupInfos()
{
    // The numbers are positions in the column table, for example 16 for SERVER and 20 for TYPE.
    // Inserting a column before one of them means adjusting them here.
    static const std::vector<GroupInfo> groups = {
        {"<None>", kNoGroup}, {"Program", 1}, {"User", 0},    {"Status", 5},
        {"Server", 16},       {"Type", 20},   {"Machine", 2}, {"Os User", 3},
    };
    return groups;
}

int GetColumnPos(const wxString& name)
{
    const std::vector<ColInfo>& columns = ColInfos();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// An unknown caption gives -1, which TreeColumns treats as no grouping.
int GetGroupPos(const wxString& caption)
{
    for (const GroupInfo& group : GroupInfos())
        if (group.caption == caption)
            return group.column;
    return -1;
}

// Builds the statement from a fixed select list, an optional exclusion and an optional filter. The
// list has one expression per table entry in the same order, and the names inside the SQL comments
// are missing from both. NVL turns the null user name of a background session into a blank.
wxString SessionQuery(bool excludeSystem, const wxString& filter)
{
    wxString sql =
        "SELECT NVL(s.USERNAME,' '),s.PROGRAM,s.MACHINE,s.OSUSER,s.TERMINAL,s.STATUS,s.SID,s.SERIAL#,\n"
        "s.SADDR,s.AUDSID,s.PADDR,s.USER#,s.COMMAND,s.OWNERID,s.TADDR,s.LOCKWAIT,s.SERVER,\n"
        "s.SCHEMA#,s.SCHEMANAME,s.PROCESS,s.TYPE,s.SQL_ADDRESS,s.SQL_HASH_VALUE,\n"
        "/*s.SQL_ID,s.SQL_CHILD_NUMBER,*/s.PREV_SQL_ADDR,s.PREV_HASH_VALUE,/*s.PREV_SQL_ID,s.PREV_CHILD_NUMBER,*/\n"
        "s.MODULE,s.MODULE_HASH,s.ACTION,s.ACTION_HASH,s.CLIENT_INFO,s.FIXED_TABLE_SEQUENCE,\n"
        "s.ROW_WAIT_OBJ#,s.ROW_WAIT_FILE#,s.ROW_WAIT_BLOCK#,s.ROW_WAIT_ROW#,s.LOGON_TIME,\n"
        "s.LAST_CALL_ET,s.PDML_ENABLED,s.FAILOVER_TYPE,s.FAILOVER_METHOD,s.FAILED_OVER,\n"
        "s.RESOURCE_CONSUMER_GROUP,s.PDML_STATUS,s.PDDL_STATUS,s.PQ_STATUS\n"
        "from v$session s\n";
    // NVL is needed because comparing a null osuser with 'SYSTEM' yields null, not true, and would
    // drop the row.
    if (excludeSystem)
        sql += "WHERE  ( (USERNAME is not null) and (NVL(osuser,'x') <> 'SYSTEM') and (type <> 'BACKGROUND'))\n";
    // The filter is a bare condition without a leading keyword. For STATUS = 'ACTIVE' the text
    // added is " AND STATUS = 'ACTIVE'" after the exclusion and " WHERE STATUS = 'ACTIVE'" without
    // it.
    if (!filter.empty())
        sql += (excludeSystem ? " AND " : " WHERE ") + filter;
    return sql;
}

// Returns table positions in display order. The leading column is included whether or not it is
// marked visible: position 0 without grouping, the group's column otherwise. With the built-in
// table, no group gives 0, 1, 4, 5, 6, 7, 19, 35, and group 5 gives 5, 1, 4, 6, 7, 19, 35.
std::vector<int> TreeColumns(int group)
{
    const std::vector<ColInfo>& columns = ColInfos();
    std::vector<int> shown;
    if (group == kNoGroup || group < 0 || group >= static_cast<int>(columns.size())) {
        shown.push_back(0);
        for (int i = 1; i < static_cast<int>(columns.size()); ++i)
            if (columns[i].visible)
                shown.push_back(i);
        return shown;
    }
    shown.push_back(group);
    for (int i = 1; i < static_cast<int>(columns.size()); ++i)
        if (i != group && columns[i].visible)
            shown.push_back(i);
    return shown;
}

wxString SessionGuiFile()
{
    return DbaHost().Option("ConfigPath") + "/" + SESSION_GUI_INI;
}

// One caption key stands for the whole layout, since SaveSessionLayout writes the keys of all
// columns together.
bool HasSessionLayout(const wxString& file)
{
    return OpenBrowserSettings(file)->Exists(wxString(kGroup) + "Session.MACHINE.Caption");
}

// Returns the saved split mode, or -1 when the file has no layout, in which case the column table
// is left untouched. A mode missing from an existing layout reads as 0, which the session page
// treats as a horizontal split.
int LoadSessionLayout(const wxString& file)
{
    auto config = OpenBrowserSettings(file);
    if (!config->Exists(wxString(kGroup) + "Session.MACHINE.Caption"))
        return -1;
    for (ColInfo& column : ColInfos()) {
        // Keys look like /SessionManager/Session.SID.Width. A column without saved values takes
        // its name as caption, becomes hidden and gets width 100, whatever the built-in table
        // says.
        const wxString key = wxString(kGroup) + "Session." + column.name;
        column.caption = config->Read(key + ".Caption", column.name);
        column.visible = config->ReadBool(key + ".Visible", false);
        column.width = static_cast<int>(config->ReadLong(key + ".Width", 100));
    }
    return static_cast<int>(config->ReadLong(wxString(kGroup) + "Session.Splitter", 0));
}

void SaveSessionLayout(const wxString& file, int splitMode)
{
    auto config = OpenBrowserSettings(file);
    for (const ColInfo& column : ColInfos()) {
        const wxString key = wxString(kGroup) + "Session." + column.name;
        config->Write(key + ".Caption", column.caption);
        config->Write(key + ".Visible", column.visible);
        config->Write(key + ".Width", static_cast<long>(column.width));
    }
    config->Write(wxString(kGroup) + "Session.Splitter", static_cast<long>(splitMode));
    // Flush writes the changes to the file at once, without waiting for the settings object to be
    // destroyed.
    config->Flush();
}
