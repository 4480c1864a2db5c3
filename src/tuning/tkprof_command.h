#pragma once
// The tkprof command lines the tkprof dialog builds, without its windows:
// each is an argument list (one element per argument, never through a
// shell), and the fields the user types can only fill in their own
// argument, never add another.
#include <wx/string.h>

#include "tuning/external_launch.h"

#include <vector>

// One tkprof sort key and what it sorts by.
struct SortInfo {
    const char* key;
    const char* description;
};
extern const SortInfo SortInfos[23];

struct TkprofSettings {
    wxString outputExt = "out";
    bool insertFile = false;
    wxString insertExt = "_ins.sql";
    bool recordFile = false;
    wxString recordExt = "_rec.sql";
    bool print = false;
    int printNum = 10;
    bool aggregate = false;
    bool sys = false;
    bool waits = false;
    bool explain = false;
    wxString user, database;
    bool useTable = false;
    wxString schema, table = "PLAN_TABLE";
    std::vector<bool> sorts = std::vector<bool>(23, false);
};

// The options as arguments, in the dialog's order: explain=user[@db]
// [table=schema.table], print=n, aggregate=yes, sys=yes, waits=yes,
// sort=(keys). The password is never among them.
std::vector<wxString> TkprofOptionArgs(const TkprofSettings& s);
// The same joined by blanks, as the options text shows them.
wxString BuildOptionsText(const TkprofSettings& s);

// The empty text when every field fits its argument, else what is wrong with
// the first that does not: names with blanks, "=", "(" or ")", extensions
// with a folder separator.
wxString CheckTkprofSettings(const TkprofSettings& s);

// base = the trace file's folder, "/" and its name without extension.
wxString TraceBase(const wxString& traceFile);
wxString TkprofOutputPath(const wxString& traceFile, const TkprofSettings& s);

// program, trace file, output file, [insert=...], [record=...], options.
std::vector<wxString> TkprofCommand(const wxString& program, const wxString& traceFile, const TkprofSettings& s);

