/*
 * Provides a benchmark's test table and a gauge of the process's memory. PrepareRows has to
 * succeed on a connection before kQuery is run, since it keeps a table of exactly kRows rows and
 * otherwise builds it anew. ResidentKb touches no connection and can be called while rows are
 * being read.
 */
#pragma once
// The benchmark table: 1,000,000 rows of NUMBER, VARCHAR2(30), DATE,
// NUMBER(10,2) and VARCHAR2(100) in the login's schema, made once.
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vzbench {

const long kRows = 1000000;
const char kTable[] = "\"VZ_BENCH_ROWS\"";
const char kQuery[] =
    "SELECT \"ID\", \"NAME\", \"CREATED\", \"AMOUNT\", \"NOTE\" FROM \"VZ_BENCH_ROWS\"";

inline long ResidentKb()
{
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    // The kernel counts in pages: with 4096-byte pages, 2560 resident pages give 10240 KB. An
    // unreadable file gives 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Creates the table unless it holds its rows already.
inline bool PrepareRows(PGconn* conn)
{
    PGresult* r = PQexec(conn, "SELECT count(*) FROM \"VZ_BENCH_ROWS\"");
    // A missing table gives an error result, so the status is tested before a value is read.
    bool ready = PQresultStatus(r) == PGRES_TUPLES_OK && std::atol(PQgetvalue(r, 0, 0)) == kRows;
    PQclear(r);
    if (ready)
        return true;
    std::printf("creating %s with %ld rows ...\n", kTable, kRows);
    // Sent as one string, the statements form one transaction, so a failure also undoes the DROP.
    // Row 16 gets 0.16 and 'note note 16'.
    std::string sql = std::string("DROP TABLE IF EXISTS ") + kTable + "; CREATE TABLE " + kTable +
                      " (\"ID\" numeric, \"NAME\" varchar(30), \"CREATED\" oracle.date, "
                      "\"AMOUNT\" numeric(10,2), \"NOTE\" varchar(100)); INSERT INTO " +
                      kTable +
                      " SELECT g, 'name ' || g, timestamp '2020-01-01' + g * interval '1 minute', "
                      "(g % 100000) / 100.0, repeat('note ', (1 + g % 15)::int) || g "
                      "FROM generate_series(1, " +
                      std::to_string(kRows) + ") g; ANALYZE " + kTable;
    r = PQexec(conn, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "cannot create the table: %s", PQerrorMessage(conn));
    PQclear(r);
    return ok;
}

}  // namespace vzbench
