/*
 * Keeps the one host pointer the tools ask for session, settings and programs, with a built-in
 * default object answering while none is installed.
 */
#include "tuning/dba_host.h"

void kxDbaHost::AddSessionPage(wxWindow*, const COMMOM::kxObjectInfo&) {}

wxString kxDbaHost::Option(const wxString&)
{
    return wxString();
}

void kxDbaHost::SaveOption(const wxString&, const wxString&) {}

namespace {

kxDbaHost g_defaults;
kxDbaHost* g_host = nullptr;

}  // namespace

kxDbaHost& DbaHost()
{
    return g_host ? *g_host : g_defaults;
}

void SetDbaHost(kxDbaHost* host)
{
    g_host = host;
}
