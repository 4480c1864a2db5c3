#pragma once
// Starting other programs from an argument list: never through a shell, so
// no text handed over can become a second command.
#include <wx/arrstr.h>

#include <vector>

// A path to an executable file, or a bare name found on PATH.
bool CanRunProgram(const wxString& program);
// Starts the program without waiting; false when it could not be started.
bool StartProgram(const std::vector<wxString>& argv);
// The same, giving the new process's id; 0 when it could not be started.
long StartProgramProcess(const std::vector<wxString>& argv);
// Runs the program to its end and collects its output and error lines;
// returns its exit code, -1 when it could not be started.
long RunProgram(const std::vector<wxString>& argv, wxArrayString& output, wxArrayString& errors);

// True for a net service name made only of letters, digits, ".", "_" and "-".
bool IsSafeNetServiceName(const wxString& name);
