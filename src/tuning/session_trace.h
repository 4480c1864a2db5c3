#pragma once
// The session browser's actions on another session: an extended SQL trace
// (event 10046) through DBMS_SYSTEM, started with the chosen statistics
// settings and stopped again, and ALTER SYSTEM KILL / DISCONNECT SESSION.
// The last trace settings live in SESSION_FILTER.INI, group SessionTrace.
#include <wx/string.h>

#include <optional>

class kxConnection;

// Blocks of the dump file size that stand for "no limit".
constexpr int kUnlimitedDumpBlocks = 2147483647;

struct TraceSettings {
    bool unlimitedDump = true;
    int dumpBlocks = 10000;     // operating-system blocks, when limited
    bool timedStatistics = true;
    int osInterval = 0;         // seconds; 0 is off
    bool includeWaits = true;
    bool includeBinds = false;
};

// The settings of the file as far as it has them; a missing key is empty.
struct StoredTraceSettings {
    std::optional<wxString> dumpfile;  // "UNLIMITED" or a number of blocks
    std::optional<bool> timedStatistics;
    std::optional<long> osInterval;
    std::optional<bool> includeWaits;
    std::optional<bool> includeBinds;
};

StoredTraceSettings ReadTraceSettings(const wxString& file);
void WriteTraceSettings(const wxString& file, const TraceSettings& settings);

// 12 with waits and binds, 8 waits only, 4 binds only, 1 neither.
int TraceLevel(bool includeWaits, bool includeBinds);

// The anonymous blocks, each value a bind: :in_sid, :in_serial,
// :in_time_stat, :in_time_os, :in_dump_size, :in_trace_level for the start;
// :sid and :serial for the stop.
extern const char* const kStartTraceBlock;
extern const char* const kStopTraceBlock;

wxString KillSessionStatement(int sid, int serial, bool immediate);
wxString DisconnectSessionStatement(int sid, int serial, bool postTransaction, bool immediate);

// Run on `session`; raise kxConnection::exception.
void StartSessionTrace(kxConnection& session, int sid, int serial, const TraceSettings& settings);
void StopSessionTrace(kxConnection& session, int sid, int serial);
