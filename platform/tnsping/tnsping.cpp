// tnsping for the client layer: resolves a net service name, an easy-connect
// string or a descriptor the way a connect does, then asks the server behind
// it whether it answers, without logging in. Prints "OK (<n> msec)" per
// attempt and exits with 0, or prints the TNS- error and exits with 1.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ocilib/name_resolution.h"
#include "sandbox/endpoint.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// "ORA-12541: TNS:no listener" as the tool reports it: "TNS-12541: ...".
std::string AsTnsError(const std::string& message)
{
    return message.rfind("ORA-", 0) == 0 ? "TNS-" + message.substr(4) : message;
}

}  // namespace

int main(int argc, char** argv)
{
    char date[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%d-%b-%Y %H:%M:%S", std::localtime(&now));
    std::printf("\nTNS Ping Utility (client layer stand-in) on %s\n\n", date);
    if (argc < 2 || argc > 3) {
        std::printf("Usage: tnsping <address> [<count>]\n");
        return 1;
    }
    const std::string sqlnet = ocilib::NetConfigFile("sqlnet.ora");
    std::printf("Used parameter files:\n%s\n\n", Exists(sqlnet) ? sqlnet.c_str() : "");

    const ocilib::NameResolution r = ocilib::ResolveConnectName(argv[1]);
    switch (r.kind) {
    case ocilib::NameResolution::Unresolved:
        std::printf("TNS-03505: Failed to resolve name\n");
        return 1;
    case ocilib::NameResolution::NetServiceName:
        std::printf("Used TNSNAMES adapter to resolve the alias\n");
        break;
    case ocilib::NameResolution::EasyConnect:
        std::printf("Used EZCONNECT adapter to resolve the alias\n");
        break;
    case ocilib::NameResolution::PrivateSandbox:
        std::printf("Used the built-in name of the private sandbox server\n");
        break;
    case ocilib::NameResolution::Descriptor:
        break;
    }
    std::printf("Attempting to contact %s\n", r.target.c_str());

    const int count = argc == 3 ? std::max(1, std::atoi(argv[2])) : 1;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        sandbox::OracleError err;
        const bool ok = sandbox::Ping(r.target, err);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        if (!ok) {
            std::printf("%s\n", AsTnsError(err.message).c_str());
            return 1;
        }
        std::printf("OK (%lld msec)\n", static_cast<long long>(ms));
    }
    return 0;
}
