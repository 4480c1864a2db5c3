#pragma once

// Installs the application's host of the DBA tools: the current session's
// notebook of the main frame, the option store and the preferences. Calling
// it again changes nothing.
void InstallDbaHost();
