#pragma once
#include <wx/dialog.h>
#include <wx/string.h>

class wxRichTextCtrl;
class wxTextUrlEvent;

// The message of one error code as oerr.txt explains it.
struct OerrEntry {
    bool found = false;
    wxString heading;   // the code's first line followed by "\n"; the not-found text otherwise
    wxString cause;
    wxString action;
};

// The 9-character error code of a text: the first "ORA-" code, else the first
// "PLS-" code; empty when there is none or the text is 8 characters or fewer.
wxString FindErrorCode(const wxString& text);

// Looks the code up in the lines of an error-message file.
OerrEntry LookupErrorCode(const wxArrayString& lines, const wxString& code);

// Reads the error-message file (its encoding detected from its content) and
// looks the code up; a file that cannot be read gives the not-found entry.
OerrEntry LookupErrorCodeInFile(const wxString& path, const wxString& code);

// Where oerr.txt lives: beside the executable.
wxString OerrFilePath();

// The Oracle error help: the message of an error code with its cause and
// action, read from oerr.txt.
class oerrDlg : public wxDialog {
public:
    // Opens the help for the first error code in the text; does nothing for a
    // text without one.
    static void oerr(const wxString& text);

    oerrDlg(wxString& code, wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
            const wxSize& size, long style);

    void RetreiveFromFile(const wxString& code);
    void SetRichText(wxString& heading, wxString& cause, wxString& action, bool found);
    void OnUrl(wxTextUrlEvent& event);

    wxRichTextCtrl* GetTextCtrl() const { return m_text; }

private:
    wxRichTextCtrl* m_text = nullptr;

    wxDECLARE_CLASS(oerrDlg);
};
