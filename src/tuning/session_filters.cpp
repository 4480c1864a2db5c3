/*
 * Keeps the named filters in a settings file as a count plus one numbered group for each filter,
 * starting at Filter1. Reading trusts the count and walks the groups in order; writing removes the
 * old groups, then stores the new count and groups. Seeding goes through the same writer, but only
 * when the file has no count yet. Every function opens the file for itself, so nothing is cached
 * between calls.
 */
#include "tuning/session_filters.h"

#include <wx/fileconf.h>

#include <memory>

#include "tuning/dba_host.h"

const char* const SESSION_INI_FILE = "SESSION_FILTER.INI";

std::unique_ptr<wxFileConfig> OpenBrowserSettings(const wxString& file)
{
    return std::make_unique<wxFileConfig>(wxString(), wxString(), file, wxString(), wxCONFIG_USE_LOCAL_FILE);
}

wxString SessionFilterFile()
{
    return DbaHost().Option("ConfigPath") + "/" + SESSION_INI_FILE;
}

std::vector<SessionFilter> ReadSessionFilters(const wxString& file)
{
    auto config = OpenBrowserSettings(file);
    // A missing file or count reads as 0 and gives an empty list.
    const long count = config->ReadLong("/Settings/FilterCount", 0);
    std::vector<SessionFilter> filters;
    for (long i = 1; i <= count; ++i) {
        const wxString group = wxString::Format("/Filter%ld/", i);
        filters.push_back({config->Read(group + "Name", wxString()), config->Read(group + "Expression", wxString())});
    }
    return filters;
}

void WriteSessionFilters(const wxString& file, const std::vector<SessionFilter>& filters)
{
    auto config = OpenBrowserSettings(file);
    const long old = config->ReadLong("/Settings/FilterCount", 0);
    // Without this, going from eight filters to three would leave Filter4 to Filter8 behind in the
    // file. Other groups are not touched.
    for (long i = 1; i <= old; ++i)
        config->DeleteGroup(wxString::Format("/Filter%ld", i));
    config->Write("/Settings/FilterCount", static_cast<long>(filters.size()));
    for (size_t i = 0; i < filters.size(); ++i) {
        const wxString group = wxString::Format("/Filter%zu/", i + 1);
        config->Write(group + "Name", filters[i].name);
        config->Write(group + "Expression", filters[i].expression);
    }
    // Written out at once, before the object is destroyed.
    config->Flush();
}

const std::vector<SessionFilter>& DefaultSessionFilters()
{
    static const std::vector<SessionFilter> defaults = {
        {"SAME USER", "s.USERNAME = USER"},
        {"WAIT FOR LOCK", "s.LOCKWAIT IS NOT NULL"},
        {"LOCK AND LOCK BY USER", "exists ( select null from v$lock l\nwhere  l.sid=s.sid and (l.request!=0 or l.block=1))"},
        {"LAST CALL > 10 MIN", "s.LAST_CALL_ET - ( 60 * 10 ) > 0"},
        {"DUPLICATE USERNAMES", "EXISTS (SELECT 1 FROM V$SESSION xxx WHERE s.USERNAME = xxx.USERNAME AND s.SID <> "
                                "xxx.SID AND s.SERIAL# <> xxx.SERIAL# )"},
        {"HIGH IO VS VALUES", "EXISTS ( SELECT NULL FROM V$SESS_IO IO WHERE   ( S.SID = IO.SID ) AND "
                              "(IO.PHYSICAL_READS >= 500 OR IO.BLOCK_CHANGES >= 100))"},
        {"STATUS - ACTIVE", "s.STATUS = 'ACTIVE'"},
        {"STATUS - INACTIVE", "s.STATUS = 'INACTIVE'"},
    };
    return defaults;
}

bool SeedSessionFilters(const wxString& file)
{
    {
        auto config = OpenBrowserSettings(file);
        // The entry's presence is tested, not its value, so a stored count of 0 still counts as
        // the user's list.
        if (config->Exists("/Settings/FilterCount"))
            return false;
    }
    WriteSessionFilters(file, DefaultSessionFilters());
    return true;
}
