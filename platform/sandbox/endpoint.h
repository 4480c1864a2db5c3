#pragma once
// Reaching a server for an Oracle login. The net service name SANDBOX, and a
// descriptor whose address is (ADDRESS=(PROTOCOL=IPC)(KEY=SANDBOX)), mean the
// private instance, started on first use; an easy-connect string
// "//host:port/name" or a descriptor with HOST, PORT and SERVICE_NAME or SID
// means an existing server with the personality installed.
#include <string>

#include "sandbox/instance.h"
#include "sandbox/oracle_error.h"
#include "sandbox/translator.h"

typedef struct pg_conn PGconn;

namespace sandbox {

enum class LoginMode { Normal = 0, SysDba = 2, SysOper = 4 };

// Where the private instance keeps its data (the program sets it to its
// configuration folder at start-up; the default is $HOME/.vantrel).
void SetPrivateInstanceRoot(const std::string& folder);
std::string PrivateInstanceRoot();

// The program name the server shows for this process's sessions
// (V$SESSION.PROGRAM); "vantrel" unless the program names itself.
void SetClientProgram(const std::string& name);
std::string ClientProgram();

// Opens a server session for the login, ready for translated statements, and
// fills `state` for it. On failure returns null and sets `err` (ORA-12154 for
// a name that cannot be resolved, 1017 for a wrong password, 28001 for an
// expired one, a clear text when the private instance cannot start).
PGconn* Connect(const std::string& connect_string, const std::string& user,
                const std::string& password, LoginMode mode, SessionState& state,
                OracleError& err);

// Changes a user's password after checking the old one; works for an expired
// account. False with `err` set on failure.
bool ChangePassword(const std::string& connect_string, const std::string& user,
                    const std::string& old_password, const std::string& new_password,
                    OracleError& err);

// Asks the server an address names whether it takes connections, without
// logging in (and without starting the private instance). False with `err`
// set (ORA-12541 when nothing answers).
bool Ping(const std::string& connect_string, OracleError& err);

// Lets go of the private instances this process used. A private server stops
// a few seconds after no process uses it any more, however its users ended.
void ShutdownPrivateInstances();

// The banner and version the sandbox presents.
std::string VersionBanner(PGconn* conn);
inline int ServerMajorVersion() { return 11; }
inline int ServerMinorVersion() { return 2; }

}  // namespace sandbox
