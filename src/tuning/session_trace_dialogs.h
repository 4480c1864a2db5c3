#pragma once
// The dialogs of the session browser's trace and kill tools: TraceDlg picks
// the statistics settings of a trace (the server's values or the ones used
// last), SesKillDlg confirms ending a session.
#include <wx/dialog.h>

#include "tuning/session_trace.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;

class TraceDlg : public wxDialog {
public:
    enum { ID_SHOW_DEFAULT = 6000, ID_SHOW_LAST, ID_UNLIMITED, ID_LIMITED, ID_TIMED_OS };

    TraceDlg() = default;
    TraceDlg(wxWindow* parent, int id, const wxString& title);

    // What the dialog shows now.
    TraceSettings GetSettings() const;

    void PopulateDatabaseDefault();
    void PopulateFromIni();
    void WriteIni();

    void OnOKClick(wxCommandEvent& event);
    void OnCheckShow(wxCommandEvent& event);
    void OnCheckDump(wxCommandEvent& event);
    void OnTimeOsStatistics(wxCommandEvent& event);

    wxRadioButton* m_showDefault = nullptr;
    wxRadioButton* m_showLast = nullptr;
    wxRadioButton* m_unlimited = nullptr;
    wxRadioButton* m_limited = nullptr;
    wxSpinCtrl* m_dumpSize = nullptr;
    wxStaticText* m_blocksLabel = nullptr;
    wxCheckBox* m_timedStatistics = nullptr;
    wxCheckBox* m_timedOs = nullptr;
    wxSpinCtrl* m_interval = nullptr;
    wxStaticText* m_intervalLabel = nullptr;
    wxCheckBox* m_waits = nullptr;
    wxCheckBox* m_binds = nullptr;

private:
    void CreateControl();
    void SetDump(bool unlimited, int blocks, bool setBlocks);
    void SetOsInterval(long seconds);
};

class SesKillDlg : public wxDialog {
public:
    SesKillDlg() = default;
    SesKillDlg(wxWindow* parent, int id, const wxString& title);

    wxCheckBox* m_postTransaction = nullptr;
    wxCheckBox* m_immediate = nullptr;

private:
    void CreateControl();
};
