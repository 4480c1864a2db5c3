/*
 * Holds the DDL that sets up the profiler's storage and the consent question put to the user
 * first. The statements are plain data, each paired with a progress message, so the code that runs
 * them can walk the list from front to back.
 */
#include "plsql/profiler_tables.h"

#include <wx/translation.h>

// Built once on first use and handed out by reference, so callers can keep the reference but not
// change the list.
const std::vector<ProfilerObjectStatement>& ProfilerObjectStatements()
{
    // The order matters: plsql_profiler_units references plsql_profiler_runs and
    // plsql_profiler_data references plsql_profiler_units, so a foreign key would fail if its
    // parent table did not exist yet.
    static const std::vector<ProfilerObjectStatement> statements = {
        {"Create table plsql_profiler_runs ..",
         "create table plsql_profiler_runs\n"
         "(runid           number primary key,\n"
         "related_run     number,\n"
         "run_owner       varchar2(32),\n"
         "run_date        date,\n"
         "run_comment     varchar2(2047),\n"
         "run_total_time  number,\n"
         "run_system_info varchar2(2047),\n"
         "run_comment1    varchar2(2047),\n"
         "spare1          varchar2(256))"},
        {"Create table plsql_profiler_units ..",
         "create table plsql_profiler_units(\n"
         "runid              number references plsql_profiler_runs,\n"
         "unit_number        number,\n"
         "unit_type          varchar2(32),\n"
         "unit_owner         varchar2(32),\n"
         "unit_name          varchar2(32),\n"
         "unit_timestamp     date,\n"
         "total_time         number DEFAULT 0 NOT NULL,\n"
         "spare1             number,\n"
         "spare2             number,\n"
         "primary key (runid, unit_number))"},
        {"Create table plsql_profiler_data ..",
         "create table plsql_profiler_data(\n"
         "runid           number,\n"
         "unit_number     number,\n"
         "line#           number not null,\n"
         "total_occur     number,\n"
         "total_time      number,\n"
         "min_time        number,\n"
         "max_time        number,\n"
         "spare1          number,\n"
         "spare2          number,\n"
         "spare3          number,\n"
         "spare4          number,\n"
         "primary key (runid, unit_number, line#),\n"
         "foreign key (runid, unit_number) references plsql_profiler_units)"},
        {"create sequence plsql_profiler_runnumber ..",
         "create sequence plsql_profiler_runnumber start with 1 nocache"},
    };
    return statements;
}

// Only the second sentence is a format string and takes the user's name; the first is joined on as
// it is. Both are looked up as separate translation keys, so changing either text loses its
// translation.
wxString ProfilerSetupQuestion(const wxString& user)
{
    return wxGetTranslation(
               "Vantrel Zuzoridad Profiler requires that some database object be installed in ") +
           wxString::Format(wxGetTranslation("schema[%s]\nwhere you want to use the Profiler.Do you "
                                             "want to install the neccessary object to proceed?"),
                            user);
}
