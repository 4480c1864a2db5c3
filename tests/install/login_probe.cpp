// Logs in to the private sandbox as the program does (net service name
// SANDBOX, settings folder ~/.vantrel) and prints what a query answers.
// The install test copies it beside an installed or moved program, so it
// finds the sandbox's files exactly as the program would from that place.
//   login_probe [--destroy]   --destroy deletes the instance afterwards
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ocilib/ocilib.h"
#include "ocilib/text.h"
#include "sandbox/endpoint.h"
#include "sandbox/instance.h"

int main(int argc, char** argv)
{
    const char* home = std::getenv("HOME");
    if (!home)
        return 2;
    const std::string root = std::string(home) + "/.vantrel";
    sandbox::SetPrivateInstanceRoot(root);

    OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
    int status = 1;
    if (OCI_Connection* con = OCI_ConnectionCreate(L"SANDBOX", L"SCOTT", L"tiger", OCI_SESSION_DEFAULT)) {
        OCI_Statement* st = OCI_StatementCreate(con);
        // The count only comes when the server also finds its translator
        // module where the installation put it.
        if (OCI_ExecuteStmt(st, L"select count(*) from emp where \"SYS\".\"ORA$TRANSLATE\"('select 1 from dual') "
                                L"is not null")) {
            OCI_Resultset* rs = OCI_GetResultset(st);
            if (rs && OCI_FetchNext(rs)) {
                std::printf("emp rows: %s\n", ocilib::Narrow(OCI_GetString(rs, 1)).c_str());
                status = 0;
            }
        }
        OCI_StatementFree(st);
    }
    if (status != 0) {
        OCI_Error* err = OCI_GetLastError();
        std::fprintf(stderr, "login failed: %s\n",
                     err ? ocilib::Narrow(OCI_ErrorGetString(err)).c_str() : "(no error text)");
    }
    OCI_Cleanup();
    if (argc > 1 && std::strcmp(argv[1], "--destroy") == 0) {
        std::string why;
        if (!sandbox::DestroyPrivateInstance(root, why)) {
            std::fprintf(stderr, "could not delete the instance: %s\n", why.c_str());
            status = 1;
        }
    }
    return status;
}
