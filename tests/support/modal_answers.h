#pragma once
// For window tests: answers modal dialogs instead of showing them. Message
// boxes are recorded and answered with the next queued answer (OK when none
// is queued); other dialogs go to `other`, or are shown when it is empty or
// returns wxID_NONE. Errors logged meanwhile are recorded too.
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <deque>
#include <functional>
#include <vector>

namespace vz::test {

class ModalAnswers : public wxModalDialogHook, public wxLog {
public:
    ModalAnswers() : m_previous(wxLog::SetActiveTarget(this)) { Register(); }
    ~ModalAnswers() override
    {
        Unregister();
        wxLog::SetActiveTarget(m_previous);
    }

    std::vector<wxString> messages;  // texts of the message boxes, in order
    std::vector<wxString> captions;
    std::vector<wxWindow*> parents;  // the windows they open over
    std::vector<wxString> errors;    // texts logged as errors
    std::deque<int> answers;
    std::function<int(wxDialog*)> other;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            captions.push_back(box->GetTitle());
            parents.push_back(box->GetParent());
            if (answers.empty())
                return wxID_OK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return other ? other(dialog) : wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* m_previous;
};

}  // namespace vz::test
