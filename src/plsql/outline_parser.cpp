/*
 * Turns the grammar's parse of a spec and a body into tokens under a root the caller supplies, and
 * can run that work on a joinable thread. The spec has to be built first, because subprograms of
 * the body are matched by name against the members already in the tree and then only get new
 * positions. The thread's entry runs the builder and reports success or the error text in one
 * event; the job object numbers the thread, starts it and joins it. Nothing locks the tree itself,
 * so other code has to wait for the event or the join before reading it.
 */
#include "plsql/outline_parser.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/event.h>

#include "db/statement_event.h"

#include <atomic>

using Additions::Token;
using TinyPLSQL::OutlineNode;

OutlineBuilder::OutlineBuilder(Token* root, const wxString& spec, const wxString& body)
    : m_root(root), m_spec(spec), m_body(body)
{
}

// Skips n - 1 line feeds and returns the text up to the next one. For "a\nb\n" and n = 2 the loop
// runs once, start becomes 2, the next line feed is at 3 and the result is "b". A line number past
// the end gives an empty string.
wxString OutlineBuilder::GetLine(const std::string& text, int n)
{
    std::size_t start = 0;
    for (int line = 1; line < n; ++line) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos)
            return wxString();
        start = lf + 1;
    }
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos)
        return wxString();
    return wxString::FromUTF8(text.data() + start, lf - start);
}

wxString OutlineBuilder::Parse()
{
    // Letters and digits of the grammar are ASCII, so UTF-8 keeps every name
    // it can recognise intact and never fails on characters a narrow locale
    // could not hold.
    const std::string spec(m_spec.utf8_str().data());
    TinyPLSQL::OutlineParseResult specParse = TinyPLSQL::ParseOutline(spec);
    // A spec that is not fully parsed ends the work before any token is added, and the body is not
    // looked at. The message holds fixed text besides the line, so it is not empty even when
    // GetLine finds nothing; Entry relies on that to tell failure from success.
    if (!specParse.full)
        return wxString::Format(wxGetTranslation("line : %d %s"), specParse.stop.line,
                                GetLine(spec, specParse.stop.line));
    BuildSubTree(specParse.trees, spec);

    if (m_body.empty())
        return wxString();
    const std::string body(m_body.utf8_str().data());
    TinyPLSQL::OutlineParseResult bodyParse = TinyPLSQL::ParseOutline(body);
    // At this point the root holds only what the spec declared, so this has to run before the
    // body's nodes are added: whatever the body adds to the root afterwards keeps tsPrivate.
    MakeTokenPublic();
    if (!bodyParse.full)
        return wxString::Format(wxGetTranslation("Parse Error >>line : %d %s"), bodyParse.stop.line,
                                GetLine(body, bodyParse.stop.line));
    BuildSubTree(bodyParse.trees, body);
    return wxString();
}

void OutlineBuilder::BuildSubTree(const std::vector<OutlineNode>& nodes, const std::string& text)
{
    // The subprogram met last in this list; later siblings are attached to it. It is local to the
    // call, so each nested list starts without one.
    Token* current = nullptr;
    for (const OutlineNode& node : nodes) {
        // Only the leaves' texts are names; a group may cover the whole text.
        const wxString name = node.children.empty() ? wxString::FromUTF8(node.Text(text).c_str()) : wxString();
        const int line = node.position.line;
        const int column = node.position.column;
        switch (node.id) {
        case TinyPLSQL::ridTypeSpecHeader:
        case TinyPLSQL::ridPackageSpecHeader:
        case TinyPLSQL::ridPackageBodyHeader:
        case TinyPLSQL::ridTypeBodyHeader: {
            // DoAddToken copies this flag into the page of every new token, so 0 marks a place in
            // the spec text and 1 a place in the body text.
            m_bodyFlag = (node.id == TinyPLSQL::ridPackageBodyHeader || node.id == TinyPLSQL::ridTypeBodyHeader) ? 1 : 0;
            m_unitKind = int(node.id);
            for (const OutlineNode& child : node.children) {
                // The first identifier names the unit. The name is then no longer empty, so
                // further identifiers and the body's own header leave the root alone.
                if (child.id != TinyPLSQL::ridIdentifier || !m_root->name.empty())
                    continue;
                m_root->name = wxString::FromUTF8(child.Text(text).c_str());
                bool package = node.id == TinyPLSQL::ridPackageSpecHeader || node.id == TinyPLSQL::ridPackageBodyHeader;
                m_root->kind = package ? Additions::tkPackage : Additions::tkObjType;
            }
            break;
        }
        case TinyPLSQL::ridProcedure:
        case TinyPLSQL::ridFunction:
            for (const OutlineNode& child : node.children) {
                if (child.id == TinyPLSQL::ridSubprogramName) {
                    const wxString subName = wxString::FromUTF8(child.Text(text).c_str());
                    Token* found = LookupToken(subName, m_root);
                    // A known subprogram is moved to the place just met and keeps its scope, so a
                    // spec member points into the body once its body is seen. Overloads share a
                    // name and therefore one token, which ends with the last position.
                    if (found) {
                        found->line = child.position.line;
                        found->column = child.position.column;
                        found->page = m_bodyFlag;
                        current = found;
                    } else {
                        Additions::TokenKind kind =
                            node.id == TinyPLSQL::ridProcedure ? Additions::tkProcedure : Additions::tkFunction;
                        current = DoAddToken(m_root, subName, Additions::tsPrivate, kind, child.position.line,
                                             child.position.column);
                    }
                } else if (child.id == TinyPLSQL::ridParameterList) {
                    Token* owner = current ? current : m_root;
                    for (const OutlineNode& param : child.children) {
                        if (param.id != TinyPLSQL::ridIdentifier)
                            continue;
                        const wxString paramName = wxString::FromUTF8(param.Text(text).c_str());
                        // A body repeats the parameters of its spec, so there a known name only
                        // gets its new position. In a spec the lookup is skipped and each
                        // parameter is added.
                        Token* known = m_bodyFlag == 1 ? LookupToken(paramName, owner) : nullptr;
                        if (known) {
                            known->line = param.position.line;
                            known->column = param.position.column;
                            known->page = m_bodyFlag;
                        } else {
                            DoAddToken(owner, paramName, Additions::tsPrivate, Additions::tkParameter,
                                       param.position.line, param.position.column);
                        }
                    }
                }
            }
            break;
        case TinyPLSQL::ridIdentifier:
            // After a subprogram a plain identifier counts as its local declaration. A package
            // spec has no local declarations, so there the identifier becomes a member of the
            // unit.
            if (current && m_unitKind != TinyPLSQL::ridPackageSpecHeader)
                DoAddToken(current, name, Additions::tsPublic, Additions::tkVariable, line, column);
            else
                DoAddToken(m_root, name, Additions::tsPrivate, Additions::tkVariable, line, column);
            break;
        case TinyPLSQL::ridCursorName:
        case TinyPLSQL::ridTableTypeName:
        case TinyPLSQL::ridRecordTypeName: {
            Additions::TokenKind kind = node.id == TinyPLSQL::ridCursorName      ? Additions::tkCursor
                                        : node.id == TinyPLSQL::ridTableTypeName ? Additions::tkTable
                                                                                 : Additions::tkRecord;
            if (current)
                DoAddToken(current, name, Additions::tsPublic, kind, line, column);
            else
                DoAddToken(m_root, name, Additions::tsPrivate, kind, line, column);
            break;
        }
        default:
            // Other rules only group nodes. The recursion reaches the names inside them.
            BuildSubTree(node.children, text);
            break;
        }
    }
}

Token* OutlineBuilder::DoAddToken(Token* parent, const wxString& name, Additions::TokenScope scope,
                                  Additions::TokenKind kind, int line, int column)
{
    if (name.empty())
        return nullptr;
    Token* token = new Token(name, unsigned(line));
    token->column = column;
    token->scope = scope;
    token->kind = kind;
    token->page = m_bodyFlag;
    Token* owner = parent;
    // Naming the root here also switches on LookupToken, which finds nothing while the root has no
    // name. It happens at most once per tree, for the first token of such a unit.
    if (m_root->name.empty()) {
        // A unit without header (a stand-alone procedure or function).
        m_root->name = "No_Package";
        m_root->kind = Additions::tkPackage;
        owner = m_root;
    }
    owner->AddChild(token);
    if (owner == m_root)
        m_members.emplace(std::string(name.Lower().utf8_str().data()), token);
    return token;
}

Token* OutlineBuilder::LookupToken(const wxString& name, Token* parent) const
{
    if (m_root->name.empty() || name.empty() || !parent)
        return nullptr;
    // Members of the unit come from the hash map, children of a subprogram from a scan of its
    // short list. Both ignore case: "Get_Name" and "GET_NAME" are the same name.
    if (parent == m_root) {
        auto it = m_members.find(std::string(name.Lower().utf8_str().data()));
        return it == m_members.end() ? nullptr : it->second;
    }
    for (Token* child : parent->children)
        if (child->name.IsSameAs(name, false))
            return child;
    return nullptr;
}

void OutlineBuilder::MakeTokenPublic()
{
    // DoAddToken gives the root a name before it adds anything, so a root without one has no
    // members to mark.
    if (m_root->name.empty())
        return;
    for (Token* child : m_root->children)
        child->scope = Additions::tsPublic;
}

void FreeTokenTree(Token* root)
{
    if (!root)
        return;
    for (Token* child : root->children)
        FreeTokenTree(child);
    // The list holds pointers to tokens deleted just above, so it is emptied before its owner
    // goes.
    root->children.Clear();
    delete root;
}

ParserThread::ParserThread(wxEvtHandler* window, Token* root, const wxString& spec, const wxString& body,
                           int eventId)
    : wxThread(wxTHREAD_JOINABLE), m_window(window), m_builder(root, spec, body), m_eventId(eventId)
{
}

void ParserThread::ForgetWindow()
{
    // Entry holds the same lock while it checks and posts. When this returns, the event is either
    // already queued or will not be sent.
    wxMutexLocker lock(m_windowLock);
    m_window = nullptr;
}

wxThread::ExitCode ParserThread::Entry()
{
    kxStatementEvent event(kxEVT_STATEMENT, m_eventId);
    const wxString message = m_builder.Parse();
    if (message.empty()) {
        event.SetStatementStatus(STATEMENT_FINISHED);
    } else {
        event.SetStatementStatus(STATEMENT_ERROR);
        event.SetMessage(message);
    }
    // The lock is taken only after the parse, so ForgetWindow need not wait for a long text, and
    // it covers both the check and the post.
    wxMutexLocker lock(m_windowLock);
    if (m_window)
        m_window->AddPendingEvent(event);
    return 0;
}

OutlineParseJob::OutlineParseJob(wxEvtHandler* window, Token* root, const wxString& spec, const wxString& body)
{
    // Thread ids come back after a join; a counter tells a stale report from
    // the one awaited.
    static std::atomic<int> serial{0};
    m_id = ++serial;
    m_thread = new ParserThread(window, root, spec, body, m_id);
}

OutlineParseJob::~OutlineParseJob()
{
    if (m_running) {
        // The window is forgotten before the wait, so a parse that ends meanwhile posts nothing. A
        // joinable thread needs the wait even when it has already finished, and its object is
        // deleted by the owner.
        m_thread->ForgetWindow();
        m_thread->Wait();
    }
    delete m_thread;
}

bool OutlineParseJob::Start()
{
    if (m_thread->Create() != wxTHREAD_NO_ERROR) {
        wxLogError(wxGetTranslation("Can't create download thread!"));
        return false;
    }
    if (m_thread->Run() != wxTHREAD_NO_ERROR)
        return false;
    // Set only once the thread really runs, because the destructor waits on this flag.
    m_running = true;
    return true;
}
