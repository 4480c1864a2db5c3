#include "app/dba_host_install.h"

#include "app/main_frame.h"
#include "app/options.h"
#include "app/preferences.h"
#include "app/tab_ctrl.h"
#include "objects/frame_access.h"
#include "tuning/dba_host.h"

namespace {

class AppDbaHost : public kxDbaHost {
public:
    wxWindow* SessionNotebook() override { return Notebook(); }

    void AddSessionPage(wxWindow* page, const COMMOM::kxObjectInfo& info) override
    {
        if (TabCtrl* tab = Notebook())
            tab->AddObjectPage(page, info);
    }

    wxString Option(const wxString& key) override { return Options::GetOption(key); }

    wxString SqlPlusLauncher() override
    {
        return OptManager ? OptManager->GetValueString(kxOptions::SQLPLUS_PATH) : wxString();
    }

private:
    // The program's frame, or the one a test set up.
    static TabCtrl* Notebook()
    {
        mainFrame* frame = ObjectsFrame();
        return frame ? frame->currentTab() : nullptr;
    }
};

}  // namespace

void InstallDbaHost()
{
    static AppDbaHost host;
    SetDbaHost(&host);
}
