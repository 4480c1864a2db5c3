#pragma once
// Running set-up statements of a benchmark straight through libpq.
#include <libpq-fe.h>

#include <cstdio>
#include <string>

namespace vzbench {

// Runs `sql` (one or more statements); a failure is printed and gives false.
inline bool Run(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

}  // namespace vzbench
