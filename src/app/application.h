#pragma once
#include <wx/app.h>
#include <wx/string.h>

class mainFrame;

// The application object: start-up, the exception hooks and the main frame.
class testapp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;
    void OnFatalException() override;

    mainFrame* GetMainFrame() const { return m_frame; }

private:
    mainFrame* m_frame = nullptr;
};

wxDECLARE_APP(testapp);

// The main frame of the running program; null before start-up made it and in
// tests, whose application object is not a testapp.
mainFrame* MainFrame();

// Start-up steps, callable on their own so that they can be run against any
// folders (tests use temporary ones).
namespace startup {

// The title of the main frame: "Vantrel Zuzoridad - v2.17".
wxString WindowTitle();

// The folder of the program started as `program` from the working folder
// `cwd`: the program path's own folder when absolute, else the working
// folder's file, else the first match in the folders of `searchPath`
// (colon-separated, as PATH). Empty when nothing matches.
wxString GetPath(const wxString& program, const wxString& cwd, const wxString& searchPath);

// The installation folder of a program whose executable sits in `exeFolder`:
// the files it reads at run time (help archive, oerr.txt, sandbox scripts)
// live in "../share/vantrel" beside a bin folder, in a build folder as after
// installation; without that folder they sit beside the executable.
wxString InstallationFolder(const wxString& exeFolder);

// Stores the installation folder of the executable as BinPath, or shows
// "Executable Not Found" and fails.
bool FindBinaryPath(const wxString& program, const wxString& cwd);

// The shared-files folder and the per-user configuration folder.
wxString DefaultSharePath();
wxString DefaultConfigPath();

// Loads Config/Global.cfg (or Global.cfg directly in `configPath`), or shows
// "Invalid Path Detected" and fails.
bool LoadConfigFiles(const wxString& configPath);

// Everything after the executable's folder is known: stores SharePath and
// ConfigPath (creating the latter when missing), writes the first-run files,
// loads the option files and the SQL highlighter file, then creates,
// maximises and shows the main frame. Null (after the box) when the
// configuration cannot be loaded.
mainFrame* StartInFolders(const wxString& sharePath, const wxString& configPath,
                          const wxString& title);

}  // namespace startup
