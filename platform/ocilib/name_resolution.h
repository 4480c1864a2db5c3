#pragma once
// How the client layer turns what the user calls a database into an address,
// the way an Oracle client does: a descriptor "(DESCRIPTION=...)" and an
// easy-connect "//host:port/service" stand as written; SANDBOX (any case) is
// the private sandbox server; any other name is a net service name looked up
// in tnsnames.ora ($TNS_ADMIN, else $ORACLE_HOME/network/admin). In a
// descriptor, the address (ADDRESS=(PROTOCOL=IPC)(KEY=SANDBOX)) names the
// private sandbox server too.
#include <string>

namespace ocilib {

struct NameResolution {
    enum Kind { Descriptor, EasyConnect, PrivateSandbox, NetServiceName, Unresolved };
    Kind kind = Unresolved;
    std::string target;  // what the driver connects to
    std::string file;    // the tnsnames.ora a net service name was found in
};

// $TNS_ADMIN/<name>, else $ORACLE_HOME/network/admin/<name>, else empty.
std::string NetConfigFile(const std::string& name);

// The connect descriptor of `alias` in the text of a tnsnames.ora, with its
// line breaks turned into blanks; false when the file has no such entry.
// Names compare without regard to case; "A, B = (...)" defines both names.
bool FindNetServiceEntry(const std::string& text, const std::string& alias,
                         std::string& descriptor);

NameResolution ResolveConnectName(const std::string& name);

}  // namespace ocilib
