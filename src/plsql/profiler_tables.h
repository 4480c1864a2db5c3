#pragma once
// The tables DBMS_PROFILER writes its runs into, in the user's own schema:
// looked for before the profiler is used and created with the user's
// consent.
#include <wx/string.h>

#include <vector>

struct ProfilerObjectStatement {
    const char* message;  // the Output line shown before it runs
    const char* sql;
};

// The three tables and the run-number sequence, in the order they are made.
const std::vector<ProfilerObjectStatement>& ProfilerObjectStatements();

// The question asked when the tables are missing, for this user.
wxString ProfilerSetupQuestion(const wxString& user);
