#pragma once
#include <wx/dialog.h>

#include <memory>

class wxButton;
class wxStaticText;
class wxWindowDisabler;

// The "Fetch" box of a long fetch on the GUI thread: shows the count read so
// far and offers Cancel, which the fetch loop polls through Update. While it
// exists every other window of the program is disabled.
class kxProgressDialog : public wxDialog {
public:
    kxProgressDialog(wxWindow* parent, wxWindowID id);
    ~kxProgressDialog() override;

    bool Show(bool show = true) override;
    // Shows the count, lets pending events run, and tells whether Cancel was
    // pressed.
    virtual bool Update(int count);

    bool IsCancelled() const { return m_cancelled; }
    wxStaticText* GetStatusText() const { return m_status; }

private:
    void OnCancel(wxCommandEvent& event);

    wxButton* m_cancel = nullptr;
    wxStaticText* m_status = nullptr;
    bool m_cancelled = false;
    std::unique_ptr<wxWindowDisabler> m_disabler;

    wxDECLARE_CLASS(kxProgressDialog);
};
