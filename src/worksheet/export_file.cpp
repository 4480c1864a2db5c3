/*
 * Wraps wxTempFile as a sink in which one failed write sticks: m_ok then makes later writes do
 * nothing and turns Commit into a discard.
 */
#include "worksheet/export_file.h"

#include <wx/filename.h>
#include <wx/log.h>

AtomicFileSink::AtomicFileSink() = default;

AtomicFileSink::~AtomicFileSink()
{
    Discard();
}

bool AtomicFileSink::Open(const wxString& path)
{
    // Opening again drops a file not yet committed.
    Discard();
    // The reasons go to the caller's message, not to a log box of their own.
    wxLogNull quiet;
    if (path.empty() || wxFileName::DirExists(path))
        return false;
    m_file = std::make_unique<wxTempFile>();
    m_ok = m_file->Open(path);
    if (!m_ok)
        m_file.reset();
    return m_ok;
}

bool AtomicFileSink::Write(const char* data, size_t size)
{
    wxLogNull quiet;
    if (m_ok && size)
        m_ok = m_file->Write(data, size);
    return m_ok;
}

bool AtomicFileSink::Commit()
{
    wxLogNull quiet;
    if (!m_file)
        return false;
    const bool done = m_ok && m_file->Commit();
    if (!done)
        m_file->Discard();
    // Back to the unopened state: a second Commit returns false and the destructor has nothing to
    // discard.
    m_file.reset();
    m_ok = false;
    return done;
}

void AtomicFileSink::Discard()
{
    if (m_file) {
        wxLogNull quiet;
        m_file->Discard();
        m_file.reset();
    }
    m_ok = false;
}
