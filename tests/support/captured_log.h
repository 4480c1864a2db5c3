#pragma once
#include <wx/log.h>

#include <vector>

namespace vz::test {

// Collects the warnings and errors logged while it lives, one entry each,
// instead of showing them.
class CapturedLog : public wxLog {
public:
    CapturedLog() : m_old(wxLog::SetActiveTarget(this)) {}
    ~CapturedLog() override { wxLog::SetActiveTarget(m_old); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // All of them, a line each, for failure messages.
    wxString All() const
    {
        wxString all;
        for (const wxString& m : messages)
            all << m << "\n";
        return all;
    }

    std::vector<wxString> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override
    {
        if (level <= wxLOG_Warning)
            messages.push_back(msg);
    }

private:
    wxLog* m_old;
};

}  // namespace vz::test
