/*
 * Runs PL/SQL blocks through OCILIB with variables bound by address, so running a block again
 * needs no new bind. A DebugStatement works on one Call, either its own or one borrowed from
 * DebugCalls, and the Call owns the OCI statement together with the buffers bound to it. Callers
 * bind in and out values, call Execute, then read results from those same buffers with Int and
 * Text. A handle that differs from the session's current one marks a statement as already gone, so
 * it is never freed or run.
 */
#include "plsql/debug_statement.h"

#include <algorithm>

#include "db/connection.h"

namespace {

// Smallest buffer for an in text, counted with its terminator: after a first value of 2
// characters, a later one of up to 255 still fits without binding again.
constexpr size_t kInTextRoom = 256;

}  // namespace

DebugCalls::DebugCalls(kxConnection& session) : m_session(session) {}

DebugCalls::~DebugCalls()
{
    // A session connected again since has freed the older statements with
    // its old handle.
    OCI_Connection* now = m_session.GetHandle();
    for (auto& entry : m_calls)
        if (entry.second->stmt && entry.second->connection == now)
            OCI_StatementFree(entry.second->stmt);
}

DebugCalls::Call& DebugCalls::Get(const wxString& sql)
{
    // The lock guards only the map. The returned reference stays good after it is released,
    // because each Call sits on the heap and no entry is erased before the destructor.
    std::lock_guard<std::mutex> lock(m_lock);
    std::unique_ptr<Call>& call = m_calls[sql];
    if (!call) {
        call = std::make_unique<Call>();
        call->sql = sql;
    }
    return *call;
}

// ---------------------------------------------------------------------------

DebugStatement::DebugStatement(kxConnection& session, const wxString& sql)
    : m_session(session), m_own(std::make_unique<DebugCalls::Call>())
{
    m_call = m_own.get();
    m_call->sql = sql;
    MakeStatement();
}

DebugStatement::DebugStatement(DebugCalls& calls, const wxString& sql) : m_session(calls.Session())
{
    DebugCalls::Call& kept = calls.Get(sql);
    bool idle = false;
    // The exchange lets just one user take the kept call. A second one, even nested on the same
    // thread, would overwrite its variables, so it parses a private copy.
    if (!kept.inUse.compare_exchange_strong(idle, true)) {
        m_own = std::make_unique<DebugCalls::Call>();
        m_call = m_own.get();
        m_call->sql = sql;
        MakeStatement();
        return;
    }
    m_call = &kept;
    m_holds = true;
    // Its statement went with the session's old handle.
    if (m_call->stmt && m_call->connection != m_session.GetHandle())
        m_call->stmt = nullptr;
    if (!m_call->stmt) {
        // Made anew (or its last making failed): nothing is bound to it yet.
        m_call->intByName.clear();
        m_call->textByName.clear();
        m_call->ints.clear();
        m_call->texts.clear();
        try {
            MakeStatement();
        } catch (...) {
            // No destructor runs after a throw here.
            m_call->inUse = false;
            throw;
        }
    }
}

DebugStatement::~DebugStatement()
{
    if (m_own && m_own->stmt && m_own->connection == m_session.GetHandle())
        OCI_StatementFree(m_own->stmt);
    // The kept call stays parsed and bound for its next user, so its old values remain in the
    // buffers until they are set again.
    if (m_holds)
        m_call->inUse = false;
}

void DebugStatement::MakeStatement()
{
    OCI_Connection* connection = m_session.GetHandle();
    if (!connection)
        throw NotConnectedException();
    OCI_Statement* stmt = OCI_StatementCreate(connection);
    if (!stmt)
        ThrowException();
    try {
        m_session.parse(stmt, m_call->sql);
    } catch (...) {
        OCI_StatementFree(stmt);
        throw;
    }
    // Stored only after the parse succeeded: a kept call whose parse failed still has a null
    // statement and is made anew at its next use.
    m_call->stmt = stmt;
    m_call->connection = connection;
}

void DebugStatement::BindBuffer(const wxString& name, const DebugCalls::Call::Text& text)
{
    if (!OCI_BindString(m_call->stmt, name.wc_str(), text.buffer->data(), text.capacity))
        ThrowException();
}

void DebugStatement::Rebind()
{
    OCI_Statement* old = m_call->stmt;
    // Cleared before the new statement is made, so that a throw from there leaves no pointer to
    // the freed one.
    m_call->stmt = nullptr;
    if (old && m_call->connection == m_session.GetHandle())
        OCI_StatementFree(old);
    MakeStatement();
    for (auto& entry : m_call->intByName)
        if (!OCI_BindInt(m_call->stmt, entry.first.wc_str(), entry.second))
            ThrowException();
    for (auto& entry : m_call->textByName)
        BindBuffer(entry.first, entry.second);
}

void DebugStatement::BindInt(const wchar_t* name, int value)
{
    const wxString key = wxString(name).Upper();
    auto it = m_call->intByName.find(key);
    if (it != m_call->intByName.end()) {
        *it->second = value;
        return;
    }
    // A deque does not move its elements when it grows at the end, so addresses bound earlier stay
    // valid. A vector would break them.
    m_call->ints.push_back(value);
    m_call->intByName[key] = &m_call->ints.back();
    if (!OCI_BindInt(m_call->stmt, name, &m_call->ints.back()))
        ThrowException();
}

void DebugStatement::BindText(const wchar_t* name, const wxString& value)
{
    const wxString key = wxString(name).Upper();
    const std::wstring w = value.ToStdWstring();
    auto it = m_call->textByName.find(key);
    // Strictly greater leaves room for the terminator: 256 slots take 255 characters, while 256
    // characters need a new buffer of 257 and a rebind.
    if (it != m_call->textByName.end() && it->second.capacity == 0 && it->second.buffer->size() > w.size()) {
        std::vector<wchar_t>& buffer = *it->second.buffer;
        std::fill(std::copy(w.begin(), w.end(), buffer.begin()), buffer.end(), L'\0');
        return;
    }
    // The room is kept for the next values of the name.
    m_call->texts.emplace_back(std::max(w.size() + 1, kInTextRoom), L'\0');
    std::copy(w.begin(), w.end(), m_call->texts.back().begin());
    const bool bound = it != m_call->textByName.end();
    DebugCalls::Call::Text& text = m_call->textByName[key];
    text.buffer = &m_call->texts.back();
    text.capacity = 0;
    if (bound)
        Rebind();
    else
        BindBuffer(key, text);
}

void DebugStatement::OutText(const wchar_t* name, unsigned capacity)
{
    const wxString key = wxString(name).Upper();
    auto it = m_call->textByName.find(key);
    if (it != m_call->textByName.end() && it->second.capacity == capacity) {
        // Emptied so that the text of an earlier run cannot be read as the result of this one.
        std::fill(it->second.buffer->begin(), it->second.buffer->end(), L'\0');
        return;
    }
    // One more slot than the capacity holds the terminator: 201 characters get a buffer of 202.
    m_call->texts.emplace_back(capacity + 1, L'\0');
    const bool bound = it != m_call->textByName.end();
    DebugCalls::Call::Text& text = m_call->textByName[key];
    text.buffer = &m_call->texts.back();
    text.capacity = capacity;
    if (bound)
        Rebind();
    else
        BindBuffer(key, text);
}

void DebugStatement::Execute()
{
    m_session.executeStmt(m_call->stmt);
}

int DebugStatement::Int(const wchar_t* name) const
{
    // Names are compared in upper case. One that was never bound gives 0, which the caller cannot
    // tell from a real 0.
    auto it = m_call->intByName.find(wxString(name).Upper());
    return it == m_call->intByName.end() ? 0 : *it->second;
}

wxString DebugStatement::Text(const wchar_t* name) const
{
    auto it = m_call->textByName.find(wxString(name).Upper());
    return it == m_call->textByName.end() ? wxString() : wxString(it->second.buffer->data());
}
