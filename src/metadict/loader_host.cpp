#include "metadict/loader_host.h"

#include "db/db_host.h"

namespace OraMetaDict {

namespace {
LoaderHost g_defaults;
LoaderHost* g_host = nullptr;
}  // namespace

void LoaderHost::AppendError(const wxString& text, const wxString& logName)
{
    DbHost().AppendMessage(0, text, logName);
}

LoaderHost& GetLoaderHost()
{
    return g_host ? *g_host : g_defaults;
}

void SetLoaderHost(LoaderHost* host)
{
    g_host = host;
}

}  // namespace OraMetaDict
