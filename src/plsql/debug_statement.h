#pragma once
// One PL/SQL block with out-values on a session: the text is parsed, each
// placeholder bound directly by its colon name, then run.
//
// The debugger asks the server the same few things at every stop (where is
// the target, what does a variable hold, go on), and a loop whose
// breakpoint has a condition stops at every pass: parsing a block costs the
// client far more than running it. Those calls are kept parsed on their
// session (DebugCalls) and only run again with new values, as a cursor
// kept open is.
#include <wx/string.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class kxConnection;
struct OCI_Connection;
struct OCI_Statement;

// The kept calls of one session, by text. Freed before the session closes.
class DebugCalls {
public:
    explicit DebugCalls(kxConnection& session);
    ~DebugCalls();
    DebugCalls(const DebugCalls&) = delete;
    DebugCalls& operator=(const DebugCalls&) = delete;

    // A statement of its own with the variables bound to it; they live as
    // long as the statement.
    struct Call {
        wxString sql;
        OCI_Connection* connection = nullptr;
        OCI_Statement* stmt = nullptr;
        // Taken by the statement that runs it (any thread, nested uses too).
        std::atomic<bool> inUse{false};
        std::deque<int> ints;
        std::deque<std::vector<wchar_t>> texts;
        std::map<wxString, int*> intByName;
        struct Text {
            std::vector<wchar_t>* buffer = nullptr;
            // Out texts: the most characters they take; 0 for an in text.
            unsigned capacity = 0;
        };
        std::map<wxString, Text> textByName;
    };

    kxConnection& Session() const { return m_session; }
    // The kept call of `sql`, made now when it is new or its session was
    // connected again since.
    Call& Get(const wxString& sql);

private:
    kxConnection& m_session;
    std::mutex m_lock;
    std::map<wxString, std::unique_ptr<Call>> m_calls;
};

class DebugStatement {
public:
    // A call made once: parsed now, freed with this object. Raises
    // kxConnection::exception.
    DebugStatement(kxConnection& session, const wxString& sql);
    // The kept call of `sql`; while another thread runs it, a call of its
    // own instead.
    DebugStatement(DebugCalls& calls, const wxString& sql);
    ~DebugStatement();
    DebugStatement(const DebugStatement&) = delete;
    DebugStatement& operator=(const DebugStatement&) = delete;

    void BindInt(const wchar_t* name, int value);
    void BindText(const wchar_t* name, const wxString& value);
    // An out text of `capacity` characters.
    void OutText(const wchar_t* name, unsigned capacity);
    void OutInt(const wchar_t* name) { BindInt(name, 0); }

    void Execute();

    int Int(const wchar_t* name) const;
    wxString Text(const wchar_t* name) const;

private:
    void MakeStatement();
    // A buffer too small for a new value was replaced: the statement is
    // made again with every variable bound anew.
    void Rebind();
    void BindBuffer(const wxString& name, const DebugCalls::Call::Text& text);

    kxConnection& m_session;
    std::unique_ptr<DebugCalls::Call> m_own;
    DebugCalls::Call* m_call = nullptr;
    // The kept call is this statement's until it goes.
    bool m_holds = false;
};
