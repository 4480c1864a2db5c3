#pragma once
// A self-drawn text label that behaves as a link: underlined in the link
// colour, a hand cursor and the hover colour while the mouse is over it, the
// visited colour once clicked; a click opens its web or mail address with
// the desktop's handler for the scheme.
#include <wx/control.h>
#include <wx/cursor.h>

#include <functional>
#include <vector>

// The command that opens `address` with the desktop's handler, as an
// argument list; empty for addresses the link does not open (only
// "http://", "ftp://" and "mailto:" addresses are opened).
std::vector<wxString> LinkOpenCommand(const wxString& address);

class wxHyperLink : public wxControl {
public:
    wxHyperLink() = default;
    wxHyperLink(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxHyperLink")
    {
        Create(parent, id, label, pos, size, style, name);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                const wxSize& size, long style, const wxString& name);

    void SetURL(const wxString& url) { m_url = url; }
    const wxString& GetURL() const { return m_url; }
    bool IsVisited() const { return m_visited; }

    // Starts the desktop's handler without waiting; replaceable so tests
    // can see the command instead of launching a program.
    typedef std::function<void(const std::vector<wxString>&)> Launcher;
    static void SetLauncher(Launcher launcher);

    static const wxColour& LinkColour();
    static const wxColour& HoverColour();
    static const wxColour& VisitedColour();

protected:
    wxSize DoGetBestSize() const override { return m_bestSize; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLinkActivate(wxMouseEvent& event);
    void ExecuteLink(const wxString& address);

    wxString m_url;
    bool m_visited = false;
    wxCursor m_hoverCursor;
    wxColour m_background;
    wxSize m_bestSize;

    wxDECLARE_DYNAMIC_CLASS(wxHyperLink);
};
