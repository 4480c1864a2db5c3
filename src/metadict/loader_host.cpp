/*
 * Picks the host the loaders talk to: the calling thread's own, then the installed one, then the
 * defaults. ThreadLoaderHost restores the pointer it replaced, so nested ones must end in reverse
 * order.
 */
#include "metadict/loader_host.h"

#include "db/db_host.h"

namespace OraMetaDict {

namespace {
LoaderHost g_defaults;
LoaderHost* g_host = nullptr;
thread_local LoaderHost* t_host = nullptr;
}  // namespace

void LoaderHost::AppendError(const wxString& text, const wxString& logName)
{
    DbHost().AppendMessage(0, text, logName);
}

LoaderHost& GetLoaderHost()
{
    if (t_host)
        return *t_host;
    return g_host ? *g_host : g_defaults;
}

ThreadLoaderHost::ThreadLoaderHost(LoaderHost& host) : m_previous(t_host)
{
    t_host = &host;
}

ThreadLoaderHost::~ThreadLoaderHost()
{
    t_host = m_previous;
}

void SetLoaderHost(LoaderHost* host)
{
    g_host = host;
}

}  // namespace OraMetaDict
