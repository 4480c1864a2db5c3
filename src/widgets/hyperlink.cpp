/*
 * Draws a text label that acts as a link and hands its address to a replaceable launcher. Create
 * sets up colours, font, size and event bindings; the mouse handlers then change the foreground
 * colour and ask for a repaint, and OnPaint draws with what they left. A click marks the link
 * visited and goes through ExecuteLink, where LinkOpenCommand decides whether there is a command
 * to run.
 */
#include "widgets/hyperlink.h"

#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxHyperLink, wxControl);

namespace {

void LaunchAsync(const std::vector<wxString>& args)
{
    // An argument list, never a shell line: the address cannot become a
    // command of its own.
    std::vector<const wchar_t*> argv;
    // The pointers borrow from the strings in args, which must stay unchanged until wxExecute
    // returns.
    for (const wxString& a : args)
        argv.push_back(a.wc_str());
    argv.push_back(nullptr);
    wxExecute(argv.data(), wxEXEC_ASYNC);
}

wxHyperLink::Launcher& CurrentLauncher()
{
    static wxHyperLink::Launcher launcher = LaunchAsync;
    return launcher;
}

}  // namespace

std::vector<wxString> LinkOpenCommand(const wxString& address)
{
    // The prefixes are matched case-sensitively; any other address gives an empty list, which
    // ExecuteLink takes as nothing to launch.
    if (address.StartsWith("http://") || address.StartsWith("ftp://") ||
        address.StartsWith("mailto:"))
        return {"xdg-open", address};
    return {};
}

void wxHyperLink::SetLauncher(Launcher launcher)
{
    // An empty launcher brings back the default, so ExecuteLink can call the current one without a
    // check.
    CurrentLauncher() = launcher ? launcher : Launcher(LaunchAsync);
}

const wxColour& wxHyperLink::LinkColour()
{
    static const wxColour c(wxTheColourDatabase->Find("BLUE"));
    return c;
}

const wxColour& wxHyperLink::HoverColour()
{
    static const wxColour c(wxTheColourDatabase->Find("RED"));
    return c;
}

const wxColour& wxHyperLink::VisitedColour()
{
    static const wxColour c(wxTheColourDatabase->Find("PURPLE"));
    return c;
}

bool wxHyperLink::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                         const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style | wxNO_BORDER, wxDefaultValidator, name))
        return false;
    SetLabel(label);
    m_url.clear();
    m_visited = false;
    m_hoverCursor = wxCursor(wxCURSOR_HAND);
    SetForegroundColour(LinkColour());
    wxFont font = GetFont();
    font.SetUnderlined(true);
    SetFont(font);
    m_background = GetBackgroundColour();

    int w = 0, h = 0;
    GetTextExtent(label, &w, &h);
    m_bestSize = wxSize(w, h);
    // A size with either dimension left at its default is replaced whole by the text's extent:
    // (100, -1) does not keep the 100.
    SetInitialSize(size.IsFullySpecified() ? size : m_bestSize);

    Bind(wxEVT_PAINT, &wxHyperLink::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &wxHyperLink::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxHyperLink::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &wxHyperLink::OnLinkActivate, this);
    Bind(wxEVT_LEFT_DCLICK, &wxHyperLink::OnLinkActivate, this);
    return true;
}

void wxHyperLink::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(GetLabel(), 0, 0);
}

void wxHyperLink::OnEnter(wxMouseEvent&)
{
    SetCursor(m_hoverCursor);
    SetForegroundColour(HoverColour());
    Refresh();
}

void wxHyperLink::OnLeave(wxMouseEvent&)
{
    SetCursor(wxNullCursor);
    SetForegroundColour(m_visited ? VisitedColour() : LinkColour());
    Refresh();
}

void wxHyperLink::OnLinkActivate(wxMouseEvent&)
{
    // Set whether or not the address can be opened; OnLeave reads it to choose the resting colour.
    m_visited = true;
    SetForegroundColour(VisitedColour());
    SetBackgroundColour(m_background);
    Refresh();
    ExecuteLink(m_url.empty() ? GetLabel() : m_url);
}

void wxHyperLink::ExecuteLink(const wxString& address)
{
    const std::vector<wxString> command = LinkOpenCommand(address);
    if (!command.empty())
        CurrentLauncher()(command);
}
