/*
 * Traces or ends another database session, and keeps the last trace settings in an ini file. A
 * start turns the settings into six integers, a stop needs two, and both then follow the same
 * path: parse the PL/SQL block, bind the integers by name, execute. That order is fixed, because
 * the binds attach to the statement that was just parsed. The kill and disconnect functions only
 * return SQL text and leave running it to the caller.
 */
#include "tuning/session_trace.h"

#include <wx/fileconf.h>

#include <memory>

#include "db/connection.h"
#include "tuning/session_filters.h"

// PL/SQL has to turn time_stat back into a boolean, since all six values arrive as integers;
// anything but 1 means false. The event is set last, so timing and dump size are already in force
// when tracing begins. The colon names must match those in StartSessionTrace.
const char* const kStartTraceBlock =
    "DECLARE\n"
    "sid INTEGER;\n"
    "serial INTEGER;\n"
    "time_stat INTEGER;\n"
    "time_os INTEGER;\n"
    "dump_size INTEGER;\n"
    "trace_level INTEGER;\n"
    "begin\n"
    "sid := :in_sid;\n"
    "serial := :in_serial;\n"
    "time_stat := :in_time_stat;\n"
    "time_os := :in_time_os;\n"
    "dump_size := :in_dump_size;\n"
    "trace_level := :in_trace_level;\n"
    "IF time_stat = 1 THEN\n"
    "sys.dbms_system.set_bool_param_in_session(sid, serial,'timed_statistics', true);\n"
    "ELSE\n"
    "sys.dbms_system.set_bool_param_in_session(sid, serial,'timed_statistics', false);\n"
    "END IF;\n"
    "sys.dbms_system.set_int_param_in_session(sid, serial,'timed_os_statistics', time_os);\n"
    "sys.dbms_system.set_int_param_in_session(sid, serial,'max_dump_file_size', dump_size);\n"
    "sys.dbms_system.set_ev(sid, serial, 10046, trace_level, '');\n"
    "end;";

// Level 0 switches event 10046 off. The parameters set by the start block are not touched.
const char* const kStopTraceBlock = "begin sys.dbms_system.set_ev(:sid, :serial, 10046, 0, ''); end;";

namespace {

// The leading slash makes the path absolute, so the keys are found whatever group the config
// object is in.
const char* const kGroup = "/SessionTrace/";

// Binds each value by its plain colon name on the session's default
// statement; the values must outlive the execution.
void BindInt(kxConnection& session, const wchar_t* name, int* value)
{
    if (!OCI_BindInt(session.GetStatement(), name, value))
        ThrowException();
}

}  // namespace

StoredTraceSettings ReadTraceSettings(const wxString& file)
{
    // Read returns false for a missing key and the optional then stays empty. The shared flag is
    // copied only after a successful read, so a value left from an earlier key cannot slip in.
    auto config = OpenBrowserSettings(file);
    StoredTraceSettings stored;
    wxString text;
    if (config->Read(wxString(kGroup) + "Dumpfile", &text))
        stored.dumpfile = text;
    bool flag = false;
    if (config->Read(wxString(kGroup) + "TimeStatistics", &flag))
        stored.timedStatistics = flag;
    long number = 0;
    if (config->Read(wxString(kGroup) + "TimeOSStatistics", &number))
        stored.osInterval = number;
    if (config->Read(wxString(kGroup) + "IncludeWaits", &flag))
        stored.includeWaits = flag;
    if (config->Read(wxString(kGroup) + "IncludeBinds", &flag))
        stored.includeBinds = flag;
    return stored;
}

void WriteTraceSettings(const wxString& file, const TraceSettings& settings)
{
    auto config = OpenBrowserSettings(file);
    // A limit of 5000 is stored as the text 5000; when unlimited, the block count is not saved.
    config->Write(wxString(kGroup) + "Dumpfile",
                  settings.unlimitedDump ? wxString("UNLIMITED") : wxString::Format("%d", settings.dumpBlocks));
    config->Write(wxString(kGroup) + "TimeStatistics", settings.timedStatistics);
    config->Write(wxString(kGroup) + "TimeOSStatistics", static_cast<long>(settings.osInterval));
    config->Write(wxString(kGroup) + "IncludeWaits", settings.includeWaits);
    config->Write(wxString(kGroup) + "IncludeBinds", settings.includeBinds);
    config->Flush();
}

int TraceLevel(bool includeWaits, bool includeBinds)
{
    // The combined case must come first, or waits with binds would return 8 and lose the binds.
    if (includeWaits && includeBinds)
        return 12;
    if (includeWaits)
        return 8;
    if (includeBinds)
        return 4;
    return 1;
}

wxString KillSessionStatement(int sid, int serial, bool immediate)
{
    // For sid 12, serial 345 and immediate this gives ALTER SYSTEM KILL SESSION '12,345'
    // IMMEDIATE.
    wxString sql = "ALTER SYSTEM KILL SESSION " + wxString::Format("'%d,%d'", sid, serial);
    if (immediate)
        sql += " IMMEDIATE";
    return sql;
}

wxString DisconnectSessionStatement(int sid, int serial, bool postTransaction, bool immediate)
{
    wxString sql = "ALTER SYSTEM DISCONNECT SESSION " + wxString::Format("'%d,%d'", sid, serial);
    if (postTransaction)
        sql += " POST_TRANSACTION";
    if (immediate)
        sql += " IMMEDIATE";
    return sql;
}

void StartSessionTrace(kxConnection& session, int sid, int serial, const TraceSettings& settings)
{
    // The binds hold addresses into this array, so it must live until executeStmt returns. Default
    // settings give 1, 0, 2147483647 and 8 after sid and serial.
    int values[] = {sid,
                    serial,
                    settings.timedStatistics ? 1 : 0,
                    settings.osInterval,
                    settings.unlimitedDump ? kUnlimitedDumpBlocks : settings.dumpBlocks,
                    TraceLevel(settings.includeWaits, settings.includeBinds)};
    session.parse(kStartTraceBlock);
    BindInt(session, L":in_sid", &values[0]);
    BindInt(session, L":in_serial", &values[1]);
    BindInt(session, L":in_time_stat", &values[2]);
    BindInt(session, L":in_time_os", &values[3]);
    BindInt(session, L":in_dump_size", &values[4]);
    BindInt(session, L":in_trace_level", &values[5]);
    session.executeStmt();
}

void StopSessionTrace(kxConnection& session, int sid, int serial)
{
    int values[] = {sid, serial};
    session.parse(kStopTraceBlock);
    BindInt(session, L":sid", &values[0]);
    BindInt(session, L":serial", &values[1]);
    session.executeStmt();
}
