/*
 * Keeps one host pointer for the whole process, read afresh by DbHost on each call, with inert
 * defaults when it is null.
 */
#include "db/db_host.h"

void kxDbHost::AppendMessage(int, const wxString&, const wxString&) {}

wxString kxDbHost::Option(const wxString&)
{
    return wxString();
}

void kxDbHost::ShowHelp(const wxString&, const wxString&, wxWindow*) {}

namespace {

kxDbHost g_defaults;
kxDbHost* g_host = nullptr;

}  // namespace

kxDbHost& DbHost()
{
    return g_host ? *g_host : g_defaults;
}

void SetDbHost(kxDbHost* host)
{
    g_host = host;
}
