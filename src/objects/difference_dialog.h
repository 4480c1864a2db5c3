#pragma once
// The "View Difference" dialog: compares the DDL of an object of an open
// session, or a script file, with another object's DDL or another script,
// in the built-in compare viewer or in the external compare program the
// preferences name. It stays open, so one comparison can follow another.
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <vector>

#include "core/object_info.h"

// "OWNER.NAME" as typed: upper-cased and split at the first dot; false when
// there is no dot or either part is empty.
bool SplitSchemaObjectName(const wxString& text, wxString& owner, wxString& name);

// The external compare program's argument list: the program, its switches
// split at blanks, then the two files; never one command line, so no path
// or switch can become a second command.
std::vector<wxString> CompareToolArguments(const wxString& program, const wxString& switches,
                                           const wxString& left, const wxString& right);

class kxDifferenceDlg : public wxDialog {
public:
    enum {
        ID_SEL_FILE = 6000,
        ID_SEL_OBJECT = 6001,
        ID_SEL_SESSION = 6002,
        ID_CMP_FILE = 6003,
        ID_CMP_OBJECT = 6004,
        ID_CMP_SESSION = 6005,
        ID_EXTERNAL = 6006,
    };

    kxDifferenceDlg();
    kxDifferenceDlg(wxWindow* parent, wxWindowID id, const wxString& title);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    void Init();
    // Runs the dialog; when it ends, the viewers it opened come back in
    // front.
    int ShowModal() override;
    // Fills both session boxes with the open sessions, the first selected.
    void Initialize();

    // Checks both sides, extracts what is needed and starts the viewer or
    // the external program; true when one was started.
    bool Comparison();
    bool ExecuteExternalTool(const wxString& left, const wxString& right);

    // One side of the dialog.
    struct Side {
        wxRadioButton* scriptRadio = nullptr;
        wxTextCtrl* scriptText = nullptr;
        wxRadioButton* objectRadio = nullptr;
        wxComboBox* sessionBox = nullptr;
        wxComboBox* typeBox = nullptr;
        wxTextCtrl* nameText = nullptr;
        // The object last picked through "..", kept with the text it put in
        // the name box: while that text stands, its names are used as they
        // are (a mixed-case name is not upper-cased).
        COMMOM::kxObjectInfo picked;
        wxString pickedText;
    };
    Side& Selected() { return m_sel; }
    Side& Against() { return m_cmp; }
    wxCheckBox* GetExternalCheck() const { return m_externalCheck; }
    wxStatusBar* GetStatusBar() const { return m_statusBar; }

    // The compare viewer's window of the last comparison (null after an
    // external one); the viewer owns itself.
    wxWindow* GetLastViewer() const { return m_lastViewer.get(); }

private:
    void BuildSide(wxSizer* sizer, const wxString& caption, Side& side, bool scriptOn, int fileId,
                   int objectId, int sessionId);
    // The file text and the DDL of one side; false (status set) when refused.
    bool ReadSide(Side& side, bool external, const wxString& emptyMessage, wxString& file,
                  wxString& ddl);
    void Status(const wxString& text);

    void OnOKClick(wxCommandEvent& event);
    void OnSelectFile(wxCommandEvent& event);
    void OnSelectObject(wxCommandEvent& event);
    void OnSelectSession(wxCommandEvent& event);
    void OnExternal(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    Side m_sel;
    Side m_cmp;
    wxCheckBox* m_externalCheck = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    wxWeakRef<wxWindow> m_lastViewer;
    // Every viewer of this run still open, the oldest first.
    std::vector<wxWeakRef<wxWindow>> m_viewers;

    wxDECLARE_DYNAMIC_CLASS(kxDifferenceDlg);
};
