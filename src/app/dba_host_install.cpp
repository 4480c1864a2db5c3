/*
 * Connects the DBA tools to the main frame, the option store and the preferences through the
 * kxDbaHost interface. Window requests start from HostMainFrame at each call, so they follow the
 * current frame and selected tab, and they give null when there is no frame. Settings come from
 * two stores: Option and SaveOption use the option files, Program uses the preferences.
 */
#include "app/dba_host_install.h"

#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "core/options.h"
#include "core/preferences.h"
#include "core/settings_access.h"
#include "objects/frame_access.h"
#include "tuning/dba_host.h"

namespace {

class AppDbaHost : public kxDbaHost {
public:
    wxWindow* MainWindow() override { return HostMainFrame(); }

    wxWindow* SessionNotebook() override { return Notebook(); }

    void AddSessionPage(wxWindow* page, const COMMOM::kxObjectInfo& info) override
    {
        // Without a notebook the page is not added and the caller is not told.
        if (TabCtrl* tab = Notebook())
            tab->AddObjectPage(page, info);
    }

    wxWindow* SelectedPage() override
    {
        mainFrame* frame = HostMainFrame();
        return frame ? frame->Panel() : nullptr;
    }

    TextCtrl* SelectedEditor() override
    {
        mainFrame* frame = HostMainFrame();
        return frame ? frame->currentEditor() : nullptr;
    }

    // The two folders have their defaults before start-up has set them.
    wxString Option(const wxString& key) override
    {
        if (key == "ConfigPath")
            return ConfigPath();
        if (key == "BinPath")
            return BinPath();
        return Options::GetOption(key);
    }

    void SaveOption(const wxString& key, const wxString& value) override
    {
        // File.Prefs is stored without its extension, so it is added here, just as StartInFolders
        // does when loading the same file.
        Options::ChangeOption(key, value, Options::GetOption("File.Prefs") + ".cfg");
    }

    wxString Program(kxDbaProgram program) override
    {
        // Without preferences each program path is empty, so callers must be ready for an empty
        // string.
        if (!OptManager)
            return wxString();
        switch (program) {
        case kxDbaProgram::SqlPlus:
            return OptManager->GetValueString(kxOptions::SQLPLUS_PATH);
        case kxDbaProgram::Tkprof:
            return OptManager->GetValueString(kxOptions::TKPROF_PATH);
        case kxDbaProgram::FtpClient:
            return OptManager->GetValueString(kxOptions::FTP_CLIENT);
        case kxDbaProgram::TextEditor:
            return OptManager->GetValueString(kxOptions::TEXT_EDITOR);
        }
        // Reached only by a value outside the cases above; with no default label, a compiler can
        // warn when a new program lacks a case.
        return wxString();
    }

private:
    // The program's frame, or the one a test set up.
    static TabCtrl* Notebook()
    {
        // The result can be null even with a frame, if currentTab has no notebook to give.
        mainFrame* frame = HostMainFrame();
        return frame ? frame->currentTab() : nullptr;
    }
};

}  // namespace

void InstallDbaHost()
{
    // Static, because its address is handed to SetDbaHost and must outlive this call.
    static AppDbaHost host;
    SetDbaHost(&host);
}
