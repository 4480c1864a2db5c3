#pragma once
// Details of how the sandbox finds its scripts and maps libpq results; most
// callers need only endpoint.h.
#include <map>
#include <string>

#include "sandbox/oracle_error.h"
#include "sandbox/translator.h"

typedef struct pg_result PGresult;

namespace sandbox {

// Where private-instance.sh and the SQL scripts are. Found on its own from
// VZ_SANDBOX_DIR, VZ_SOURCE_DIR or share/vantrel/sandbox beside the running
// program's bin folder (the layout of a build folder and of an installation);
// the program sets it from its installation folder.
void SetScriptDir(const std::string& folder);

// Stops the private instance under `root` and deletes its data (for tests and
// a "start over" command). False with `why` set when the script failed.
bool DestroyPrivateInstance(const std::string& root, std::string& why);

// The key=value lines of a sandbox.conf (empty when the file is missing).
std::map<std::string, std::string> ReadConf(const std::string& file);

// True for the net service name of the private instance (SANDBOX, any case)
// and for a descriptor with the address (ADDRESS=(PROTOCOL=IPC)(KEY=SANDBOX)).
bool IsPrivateInstanceName(const std::string& connect_string);

// MapServerError with every field libpq gives for a failed result (null when
// the connection was lost before a result came).
OracleError MapResultError(const PGresult* res, const Translation* t);

}  // namespace sandbox
