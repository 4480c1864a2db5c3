/*
 * Gives the schema tree one access point to the program around it. TreeHost returns the installed
 * host or, while the pointer is null, a static fallback that logs messages and refuses panel
 * commands.
 */
#include "browser/tree_host.h"

#include <wx/log.h>
#include <wx/translation.h>

namespace {

// Until the application installs its host: lines go to the toolkit's log
// and the panels of other parts say that they are not there.
class FallbackHost : public kxTreeHost {
public:
    void AppendMsg(int kind, const wxString& text, const wxString& logName) override
    {
        // Kind 0 is an error; any other value is logged as information.
        if (kind == 0)
            wxLogError("%s: %s", logName, text);
        else
            wxLogMessage("%s: %s", logName, text);
    }
    kxConnection* CurrentSession() override { return nullptr; }
    void SwitchConnection(const wxString&) override {}
    wxMenu* ObjectMenu() override { return nullptr; }
    wxWindow* DialogParent() override { return nullptr; }
    void OpenObject(const COMMOM::kxObjectInfo&) override { Missing(); }
    void CreateObject(const COMMOM::kxObjectInfo&) override { Missing(); }
    void NewItems() override { Missing(); }
    void Describe(const COMMOM::kxObjectInfo&) override { Missing(); }
    void ExtractDdl(const COMMOM::kxObjectInfo&) override { Missing(); }
    void RunProgram(const COMMOM::kxObjectInfo&) override { Missing(); }
    void Analyze(const COMMOM::kxObjectInfo&) override { Missing(); }
    bool Grant(const COMMOM::kxObjectInfo&, bool) override
    {
        Missing();
        // False tells the tree that no grant was carried out.
        return false;
    }
    void BrowseData(const wxString&, bool) override { Missing(); }

private:
    static void Missing() { wxLogMessage(_("This command is not available here.")); }
};

FallbackHost g_fallback;
kxTreeHost* g_host = nullptr;

}  // namespace

kxTreeHost& TreeHost()
{
    // Chosen anew on each call, so a reference kept from before SetTreeHost still points to the
    // earlier host.
    return g_host ? *g_host : g_fallback;
}

void SetTreeHost(kxTreeHost* host)
{
    // Only the pointer is stored: the owner must install null or another host before destroying
    // this one.
    g_host = host;
}
