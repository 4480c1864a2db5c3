/*
 * Finds an Oracle error code in a text, looks it up in oerr.txt and shows its heading, cause and
 * action in a modal dialog. oerrDlg::oerr extracts the code and builds the dialog, whose
 * constructor must create the text control before RetreiveFromFile and SetRichText fill it. The
 * lookup works on plain lines and needs no window. An unreadable file and an unknown code give the
 * same not-found entry, for which the dialog adds a documentation link.
 */
#include "core/error_help.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/mimetype.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/button.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <memory>

#include "core/frame_host.h"
#include "core/settings_access.h"

wxIMPLEMENT_CLASS(oerrDlg, wxDialog);

namespace {

const char* const kNotFound =
    "The requested Oracle error message code could not be found within the provided error "
    "message file,which is base on the above document.";

const char* const kDocPath = "//docs//cd//B19306_01//server.102//b14219//toc.htm";

// Marks the border between entries: a lookup stops at such a line instead of running on into the
// next code's text.
bool IsCodeLine(const wxString& line)
{
    return line.StartsWith("ORA-") || line.StartsWith("PLS-");
}

OerrEntry NotFound()
{
    OerrEntry entry;
    entry.heading = wxGetTranslation(kNotFound);
    return entry;
}

}  // namespace

wxString FindErrorCode(const wxString& text)
{
    if (text.length() <= 8)
        return wxString();
    int at = text.Find("ORA-");
    if (at == wxNOT_FOUND)
        at = text.Find("PLS-");
    if (at == wxNOT_FOUND)
        return wxString();
    // Mid stops at the end of the text, so a code close to the end can come back with fewer than 9
    // characters; LookupErrorCode then matches it as a prefix.
    return text.Mid(at, 9);
}

OerrEntry LookupErrorCode(const wxArrayString& lines, const wxString& code)
{
    size_t i = 0;
    while (i < lines.size() && !lines[i].StartsWith(code))
        ++i;
    if (code.empty() || i == lines.size())
        return NotFound();

    OerrEntry entry;
    entry.found = true;
    entry.heading = lines[i] + "\n";
    // Only the first "Cause:" line opens the cause; lines outside it go to the action, labelled or
    // not. After the heading, the lines "Cause: a", "b", "Action: c", "d" give the cause " a\nb\n"
    // and the action " c\nd\n".
    bool causeTaken = false;
    size_t j = i + 1;
    while (j < lines.size() && !IsCodeLine(lines[j])) {
        const wxString& line = lines[j];
        wxString rest;
        if (!causeTaken && line.StartsWith("Cause:", &rest)) {
            causeTaken = true;
            entry.cause = rest + "\n";
            ++j;
            while (j < lines.size() && !lines[j].StartsWith("Action:") && !IsCodeLine(lines[j])) {
                entry.cause += lines[j] + "\n";
                ++j;
            }
            // j already stands on the "Action:" or code line that ended the cause, so the outer
            // loop must examine it before stepping on.
            continue;
        }
        if (line.StartsWith("Action:", &rest))
            entry.action += rest + "\n";
        else
            entry.action += line + "\n";
        ++j;
    }
    return entry;
}

OerrEntry LookupErrorCodeInFile(const wxString& path, const wxString& code)
{
    wxFFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
        return NotFound();
    wxString text;
    if (!file.ReadAll(&text, wxConvAuto()))
        return NotFound();
    // The file is opened in binary mode, so carriage returns are still there and would otherwise
    // end up in the heading, cause and action.
    text.Replace("\r\n", "\n");
    // The NUL turns off wxSplit's escape character, a backslash by default, so that backslashes in
    // the messages stay ordinary text.
    wxArrayString lines = wxSplit(text, '\n', '\0');
    // The line feed that ends the file starts no line of its own.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return LookupErrorCode(lines, code);
}

wxString OerrFilePath()
{
    return BinPath() + "//oerr.txt";
}

void oerrDlg::oerr(const wxString& text)
{
    wxString code = FindErrorCode(text);
    if (code.empty())
        return;
    oerrDlg dialog(code, HostWindow(), -1, wxGetTranslation("Oracle Error Information"),
                   wxDefaultPosition, wxSize(500, 400),
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    dialog.ShowModal();
}

oerrDlg::oerrDlg(wxString& code, wxWindow* parent, int id, const wxString& title,
                 const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_text = new wxRichTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxRE_READONLY | wxVSCROLL | wxHSCROLL | wxBORDER_NONE,
                                wxDefaultValidator, "text");
    sizer->Add(m_text, 1, wxEXPAND);
    sizer->Add(new wxButton(this, wxID_OK, wxGetTranslation("&Ok")), 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizer);
    SetMinSize(wxSize(500, 300));
    Layout();
    CentreOnParent();
    m_text->Bind(wxEVT_TEXT_URL, &oerrDlg::OnUrl, this);
    RetreiveFromFile(code);
}

void oerrDlg::RetreiveFromFile(const wxString& code)
{
    OerrEntry entry = LookupErrorCodeInFile(OerrFilePath(), code);
    SetRichText(entry.heading, entry.cause, entry.action, entry.found);
}

// Each Begin call pushes a style and each End call pops the latest one, so the pairs must stay
// nested; a missing End would carry its style into the text that follows. Freeze and Thaw must
// stay paired too, or the control stops repainting.
void oerrDlg::SetRichText(wxString& heading, wxString& cause, wxString& action, bool found)
{
    wxRichTextCtrl& r = *m_text;
    r.Freeze();
    r.BeginSuppressUndo();
    r.BeginParagraphSpacing(0, 15);

    r.BeginBold();
    r.BeginFontSize(10);
    r.BeginTextColour(*wxBLUE);
    r.WriteText(wxGetTranslation("Oracle Database Error Messages 10g Release 2 (10.2)"));
    r.LineBreak();
    r.WriteText(wxGetTranslation("Part Number B14219-01"));
    r.LineBreak();
    r.EndTextColour();
    r.Newline();
    r.BeginItalic();
    r.WriteText(heading);
    r.EndItalic();
    r.EndFontSize();
    r.EndBold();

    if (!found) {
        r.Newline();
        r.BeginTextColour(*wxBLUE);
        r.BeginUnderline();
        r.BeginURL(OptionOr("Help.ErrorBookSite", "https://docs.oracle.com") + kDocPath);
        r.WriteText(wxGetTranslation("Link to Part Number B14219-01"));
        r.EndURL();
        r.EndUnderline();
        r.EndTextColour();
    }

    r.BeginFontSize(10);
    r.Newline();
    r.BeginBold();
    r.WriteText("Cause:");
    r.EndBold();
    r.WriteText(cause);
    r.Newline();
    r.BeginBold();
    r.WriteText("Action:");
    r.EndBold();
    r.WriteText(action);
    r.Newline();
    r.EndFontSize();

    r.BeginBold();
    r.BeginItalic();
    r.BeginFontSize(8);
    r.BeginTextColour(wxColour(192, 192, 192));
    r.WriteText(wxGetTranslation(
        "Error texts written for Vantrel Zuzoridad in its own words; the server's own "
        "documentation is the authority.\n"));
    r.EndTextColour();
    r.EndFontSize();
    r.EndItalic();
    r.EndBold();

    r.EndParagraphSpacing();
    r.EndSuppressUndo();
    r.Thaw();
}

void oerrDlg::OnUrl(wxTextUrlEvent& event)
{
    const wxString url = event.GetString();
    // The caller owns the returned file type, hence the unique_ptr. It is null when nothing is
    // known for text/html, and the click then does nothing.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromMimeType("text/html"));
    if (!type)
        return;
    wxString command = type->GetOpenCommand(url);
    if (command.empty())
        return;
    command.Replace("file://", "");
    wxExecute(command, wxEXEC_ASYNC);
}
