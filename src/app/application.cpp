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

#include "app/first_run_files.h"
#include "app/main_frame.h"
#include "app/options.h"
#include "app/preferences.h"
#include "app/recover_file.h"
#include "db/connection.h"
#include "db/date_text.h"
#include "sandbox/endpoint.h"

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
    Options::AddOption("BinPath", folder);
    return true;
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
    Options::AddOption("ConfigPath", configPath);
    // The writer makes only the subfolders, so a new user's folder is made here.
    if (!wxFileName::DirExists(configPath) &&
        !wxFileName::Mkdir(configPath, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        wxLogError(_("Cannot create the folder \"%s\"."), configPath);
    sandbox::SetPrivateInstanceRoot(configPath.ToStdString());

    CreateFirstTimeConfigFiles(configPath);
    if (!LoadConfigFiles(configPath))
        return nullptr;
    Options::LoadOptions(Options::GetOption("File.Prefs") + ".cfg");
    Options::LoadOptions(Options::GetOption("Dir.Highlighters") + "/SQL.cfg");
    // Date text shown before the first login (the login dialog's last login
    // time) follows the saved preferences too.
    SetDisplayDateTextFormat(LoadSavedDateTextFormat(configPath));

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
    // Unsaved text is written from pre-rendered bytes by handlers that do
    // only what is safe inside a signal handler.
    recovery::InstallSignalHandlers();
    wxInitAllImageHandlers();
    Options::Initialize();
    if (!startup::FindBinaryPath(wxString(argv[0]), wxGetCwd()))
        return false;
    m_frame = startup::StartInFolders(startup::DefaultSharePath(), startup::DefaultConfigPath(),
                                      title);
    if (!m_frame)
        return false;
    SetTopWindow(m_frame);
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
                 _("Unhandled exception"), wxOK | wxICON_ERROR);
}

void testapp::OnFatalException()
{
    // Runs inside a signal handler: no window, no allocation, only the
    // pre-rendered recovery files.
    recovery::WriteSnapshot();
}

mainFrame* MainFrame()
{
    auto* app = dynamic_cast<testapp*>(wxApp::GetInstance());
    return app ? app->GetMainFrame() : nullptr;
}
