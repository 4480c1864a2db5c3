#include "app/application.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "app/fatal_box.h"
#include "app/first_run_files.h"
#include "app/main_frame.h"
#include "app/settings_recovery.h"
#include "core/date_text.h"
#include "core/fatal_notice.h"
#include "core/frame_host.h"
#include "core/options.h"
#include "core/preferences.h"
#include "core/recover_file.h"
#include "db/connection.h"
#include "sandbox/endpoint.h"
#include "sandbox/instance.h"

namespace {

wxString SupportAddress()
{
    return Options::GetOption("Support.Email");
}

wxString FolderOf(const wxString& file)
{
    wxFileName name(file);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetPath();
}

}  // namespace

namespace startup {

wxString WindowTitle()
{
    return wxString::Format("%s - v%i.%i%i", "Vantrel Zuzoridad", 2, 1, 7);
}

wxString GetPath(const wxString& program, const wxString& cwd, const wxString& searchPath)
{
    if (program.empty())
        return wxString();
    if (wxFileName(program).IsAbsolute())
        return FolderOf(program);
    wxString joined = cwd + (cwd.EndsWith("/") ? "" : "/") + program;
    if (wxFileName::FileExists(joined))
        return FolderOf(joined);
    wxStringTokenizer folders(searchPath, ":", wxTOKEN_STRTOK);
    while (folders.HasMoreTokens()) {
        wxString candidate = folders.GetNextToken();
        candidate += (candidate.EndsWith("/") ? "" : "/") + program;
        if (wxFileName::FileExists(candidate))
            return FolderOf(candidate);
    }
    return wxString();
}

bool FindBinaryPath(const wxString& program, const wxString& cwd)
{
    wxString path;
    wxGetEnv("PATH", &path);
    wxString folder = GetPath(program, cwd, path);
    if (folder.empty()) {
        wxMessageBox(_("Unable to find the path to the Vantrel Zuzoridad executable."),
                     _("Executable Not Found"), wxOK | wxICON_ERROR);
        return false;
    }
    Options::AddOption("BinPath", InstallationFolder(folder));
    return true;
}

wxString InstallationFolder(const wxString& exeFolder)
{
    wxFileName data(exeFolder + "/../share/vantrel", "");
    data.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (data.DirExists())
        return data.GetPath();
    return exeFolder;
}

wxString DefaultSharePath()
{
    return "/usr/share/vantreldev";
}

wxString DefaultConfigPath()
{
    return wxStandardPaths::Get().GetUserDataDir();
}

bool LoadConfigFiles(const wxString& configPath)
{
    for (const wxString& candidate : {configPath + "/Config/Global.cfg", configPath + "/Global.cfg"}) {
        if (wxFileName::FileExists(candidate)) {
            Options::LoadOptions(candidate);
            return true;
        }
    }
    wxMessageBox(_("Invalid path detected. Please update your path to include the correct config "
                   "file directories."),
                 _("Invalid Path Detected"), wxOK);
    return false;
}

mainFrame* StartInFolders(const wxString& sharePath, const wxString& configPath,
                          const wxString& title)
{
    Options::AddOption("SharePath", sharePath);
    // The writer makes only the subfolders, so a new user's folder is made
    // here. When it cannot be (a home folder that is not writable), the user
    // is told which folder and why, and the program runs on default settings
    // in a private temporary folder rather than not at all.
    wxString folder = configPath;
    wxString reason;
    if (!settings_recovery::MakeFolder(configPath, reason)) {
        const wxString problem =
            wxString::Format(_("Cannot create the settings folder \"%s\": %s."), configPath, reason);
        folder = settings_recovery::MakeTemporarySettingsFolder();
        if (folder.empty()) {
            wxMessageBox(problem, _("Invalid Path Detected"), wxOK | wxICON_ERROR);
            return nullptr;
        }
        wxMessageBox(problem + "\n" +
                         wxString::Format(_("The program starts with the default settings in "
                                            "\"%s\"; they are not kept for the next start."),
                                          folder),
                     _("Invalid Path Detected"), wxOK | wxICON_WARNING);
    }
    Options::AddOption("ConfigPath", folder);
    sandbox::SetPrivateInstanceRoot(folder.ToStdString());

    // An emptied or unreadable global file would load no settings at every
    // start; it is rebuilt like a missing one (login.xml stays).
    settings_recovery::SetAsideBrokenGlobalFile(folder + "/Config/Global.cfg");
    CreateFirstTimeConfigFiles(folder);
    if (!LoadConfigFiles(folder))
        return nullptr;
    Options::LoadOptions(Options::GetOption("File.Prefs") + ".cfg");
    Options::LoadOptions(Options::GetOption("Dir.Highlighters") + "/SQL.cfg");
    // Date text shown before the first login (the login dialog's last login
    // time) follows the saved preferences too.
    SetDisplayDateTextFormat(LoadSavedDateTextFormat(folder));

    auto* frame = new mainFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_FRAME_STYLE | wxSUNKEN_BORDER);
    frame->Maximize(true);
    frame->Show(true);
    return frame;
}

}  // namespace startup

bool testapp::OnInit()
{
    // The configuration folder is named after the program, whatever the
    // executable file is called.
    SetAppName("vantrel");
    wxString title = startup::WindowTitle();
    wxFileSystem::AddHandler(new wxZipFSHandler);
    wxHandleFatalExceptions(true);
    wxInitAllImageHandlers();
    Options::Initialize();
    // Unsaved text is written from pre-rendered bytes by handlers that do
    // only what is safe inside a signal handler.
    recovery::InstallSignalHandlers();
    if (!startup::FindBinaryPath(wxString(argv[0]), wxGetCwd()))
        return false;
    // The sandbox's scripts are part of the installation, wherever it is.
    const wxString sandboxScripts = Options::GetOption("BinPath") + "/sandbox";
    if (wxFileName::DirExists(sandboxScripts))
        sandbox::SetScriptDir(sandboxScripts.ToStdString());
    m_frame = startup::StartInFolders(startup::DefaultSharePath(), startup::DefaultConfigPath(),
                                      title);
    if (!m_frame)
        return false;
    SetFrameHost(m_frame);
    SetTopWindow(m_frame);
    // Only now is the support address of the user's settings known.
    fatal_box::Arm(argv[0].utf8_str().data());
    return true;
}

int testapp::OnExit()
{
    kxConnection::CleanUp();
    return wxApp::OnExit();
}

bool testapp::OnExceptionInMainLoop()
{
    wxLogError("Catch exception: Please report to %s !Thank", SupportAddress());
    return true;
}

void testapp::OnUnhandledException()
{
    wxMessageBox(wxString::Format("Catch Unhandled Exception: Please report to %s.\nWe will fix it "
                                  "as soon as posible.!Thank",
                                  SupportAddress()),
                 _("Unhandled exception"), wxOK | wxICON_ERROR, GetTopWindow());
}

void testapp::OnFatalException()
{
    // Runs inside a signal handler: no window, no allocation, only the
    // pre-rendered recovery files, then the box in a process of its own.
    recovery::WriteSnapshot();
    fatal_notice::Tell(true);
}

mainFrame* MainFrame()
{
    auto* app = dynamic_cast<testapp*>(wxApp::GetInstance());
    return app ? app->GetMainFrame() : nullptr;
}
