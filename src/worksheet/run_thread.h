#pragma once
// The worker of one worksheet run: feeds the script's lines to the script
// parser and runs every statement it completes on the worksheet's session,
// reporting each step to the worksheet as a kxStatementEvent. It works on a
// copy of the lines taken when the run started and never touches a window.
#include <wx/thread.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "db/command_performer.h"
#include "worksheet/bind_scanner.h"

class kxConnection;
class kxQuery;
class wxEvtHandler;

// The text a run executes: its lines, each with its line end, and the editor
// line of the first.
struct RunScript {
    std::vector<wxString> lines;
    int firstLine = 0;
};

struct RunSettings {
    bool stopOnError = false;
    // Rewrite single-table SELECTs so that their rows can be edited.
    bool editable = false;
    int fetchSize = 40;
};

// Where the time of a run went, for the benchmark.
struct RunTimings {
    double totalSeconds = 0;     // Entry from start to end
    double databaseSeconds = 0;  // inside the session's calls
    int statements = 0;
};

// The status messages of finished statements.
wxString SelectDoneMessage(int number, double seconds, bool editable, bool updatable);
wxString DmlDoneMessage(int number, int sqlType, unsigned rows, double seconds);
wxString OtherDoneMessage(int number, double seconds);
// The same for a statement the server ran with a warning: a stored unit is
// kept with compilation errors, which the user must not miss.
wxString WarningDoneMessage(int number, double seconds, const wxString& warning);

// The statement's bind variables with the values entered for them; a name
// that has no value is bound to the empty text (NULL). Throws BindNameError.
std::vector<std::pair<wxString, wxString>> BindsFor(const wxString& statement,
                                                     const MapParameters& values);

// Joinable: its owner stops it with CancelExecute and waits for it before it
// lets go of the session or the event target.
class kxThread : public wxThread, public SqlExecutor {
public:
    kxThread(wxEvtHandler* target, kxConnection* connection, RunScript script,
             const MapParameters& values, const RunSettings& settings);
    ~kxThread() override;

    // From the GUI thread: stops feeding lines and breaks the call running
    // on the session. Later statements of the script do not run.
    void CancelExecute();
    bool IsCancelled() const { return m_cancelled; }

    // After the thread has ended: the queries of the run's SELECTs in
    // execution order, handed over to the caller.
    std::vector<kxQuery*> TakeResults();
    RunTimings GetTimings() const { return m_timings; }

    void ExecuteSQL(const wxString& sql, int line) override;

protected:
    ExitCode Entry() override;

private:
    void Post(const class kxStatementEvent& event);

    wxEvtHandler* m_target;
    kxConnection* m_connection;
    RunScript m_script;
    MapParameters m_values;
    RunSettings m_settings;

    std::atomic<bool> m_running{true};
    std::atomic<bool> m_cancelled{false};
    std::mutex m_cancelLock;
    int m_counter = 0;
    std::vector<kxQuery*> m_results;
    RunTimings m_timings;
};
