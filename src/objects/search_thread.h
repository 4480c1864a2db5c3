#pragma once
// Runs the statements of one search off the GUI thread and reads their rows
// there too, so a slow catalog search or a result of tens of thousands of
// rows never holds up the window; Stop breaks the statement on the server.
//
// The thread belongs to the tab that started it: the tab keeps it until its
// status event has been handled, and deleting it (a tab closed, the program
// ending) breaks a search still running and waits for it. Stop may be
// pressed at any time, also after the search has ended.
#include <wx/arrstr.h>
#include <wx/thread.h>

#include <vector>

#include "db/query.h"

class kxPanelBase;
class kxConnection;

class kxSearchThread : public wxThread {
public:
    // One statement with the values of its typed placeholders, so what the
    // user typed never becomes part of the SQL text.
    struct Statement {
        wxString sql;
        kxValueList binds;
    };
    typedef std::vector<std::vector<wxString>> Rows;

    kxSearchThread(kxPanelBase* panel, kxConnection* connection, wxArrayString& statements);
    kxSearchThread(kxPanelBase* panel, kxConnection* connection, std::vector<Statement> statements);
    // Breaks a run that is still going and waits for its end.
    ~kxSearchThread() override;

    // Starts the run; false (logged "Can't run thread!") when it cannot.
    bool Start();
    // Asks the server to break the statement running now; nothing when the
    // run has ended or has not started a statement yet (it then starts none).
    void CancelExecute();
    // True from Start until the run has ended (its event is posted).
    bool IsRunning() const;

    // After the status event: the rows of each statement, in statement order
    // (empty after a failure). Hands them over once.
    std::vector<Rows> TakeRows();

protected:
    ExitCode Entry() override;
    void OnExit() override {}

private:
    kxPanelBase* m_panel;
    kxConnection* m_connection;
    std::vector<Statement> m_sqls;
    std::vector<Rows> m_rows;

    mutable wxMutex m_lock;
    // Guarded by m_lock: a statement is on the session now; a break was asked.
    bool m_executing = false;
    bool m_cancelled = false;
    bool m_running = false;
    bool m_started = false;
};
