#pragma once
// The outline of one PL/SQL unit: the spec text and the body text are run
// through the outline grammar and turned into a three-level token tree
// (the unit, its members, the parameters and local declarations of each
// subprogram). OutlineBuilder does the work without any window;
// ParserThread runs it off the GUI thread and reports with one
// kxStatementEvent (status 3 done, -1 failed with the message).
#include <wx/string.h>
#include <wx/thread.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/tokens.h"
#include "plsql/outline_grammar.h"

class wxEvtHandler;

class OutlineBuilder {
public:
    // Fills `root`, which the caller owns (free it with FreeTokenTree).
    OutlineBuilder(Additions::Token* root, const wxString& spec, const wxString& body);

    // Parses spec then body; empty on success, else the message to show.
    wxString Parse();

    // Text of line n (from 1) of `text`; a last line without a line feed
    // gives nothing.
    static wxString GetLine(const std::string& text, int n);

private:
    void BuildSubTree(const std::vector<TinyPLSQL::OutlineNode>& nodes, const std::string& text);
    Additions::Token* DoAddToken(Additions::Token* parent, const wxString& name, Additions::TokenScope scope,
                                 Additions::TokenKind kind, int line, int column);
    Additions::Token* LookupToken(const wxString& name, Additions::Token* parent) const;
    void MakeTokenPublic();

    Additions::Token* m_root;
    wxString m_spec;
    wxString m_body;
    // 1 while the last unit header met was a body header.
    int m_bodyFlag = 0;
    // Rule id of the last unit header met.
    int m_unitKind = 0;
    // The first member of each name (lower case): a body of a thousand
    // subprograms looks each one up.
    std::unordered_map<std::string, Additions::Token*> m_members;
};

// Frees a token tree level by level (the tokens do not own their children).
void FreeTokenTree(Additions::Token* root);

// The thread of one parse. It is joinable so that its owner can wait for it
// when it goes away first: the thread then posts to no one, and the owner
// frees the tree afterwards. Owners use it through OutlineParseJob.
class ParserThread : public wxThread {
public:
    // The end-of-parse event carries eventId as its id.
    ParserThread(wxEvtHandler* window, Additions::Token* root, const wxString& spec, const wxString& body,
                 int eventId);

    // After this the thread posts no event, even if it is about to.
    void ForgetWindow();

protected:
    ExitCode Entry() override;

private:
    wxMutex m_windowLock;
    wxEvtHandler* m_window;
    OutlineBuilder m_builder;
    int m_eventId;
};

// One outline parse started by a window. The event posted at its end has
// the id given by Id(); destroying the job waits for the parse, so it never
// outlives its owner and never posts to a destroyed window.
class OutlineParseJob {
public:
    OutlineParseJob(wxEvtHandler* window, Additions::Token* root, const wxString& spec, const wxString& body);
    ~OutlineParseJob();
    OutlineParseJob(const OutlineParseJob&) = delete;
    OutlineParseJob& operator=(const OutlineParseJob&) = delete;

    // False (with "Can't create download thread!" logged) when the thread
    // cannot be started; the tree is then untouched.
    bool Start();
    int Id() const { return m_id; }

private:
    ParserThread* m_thread = nullptr;
    bool m_running = false;
    int m_id = 0;
};
