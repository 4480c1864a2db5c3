#pragma once
// The tool bar of the program's panels. Besides ordinary tools it carries
// menu tools: small buttons that drop down a menu while pressed. The bar
// does not know what the menus hold: a press sends wxEVT_FILL_MENU (id =
// the tool's id, client data = the tool's wxMenu) up to the panel, which
// fills the menu on the first press only (it keeps its items), then the
// menu pops up under the tool. Chosen items arrive as menu commands.
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

wxDECLARE_EVENT(wxEVT_FILL_MENU, wxCommandEvent);

class wxMenuToolBar : public wxToolBar {
public:
    wxMenuToolBar(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize,
                  long style = wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER,
                  const wxString& name = wxToolBarNameStr);

    // A pull-down arrow for the ordinary tool added just before it. The
    // label and help texts are not shown.
    class wxMenuButton* AddMenuPulldownTool(int id, const wxString& label, const wxString& help);
    // A bitmap button that is itself the menu's button.
    class wxMacMenuTool* AddMenuButtonTool(int id, const wxString& label, const wxBitmap& bitmap,
                                           const wxString& help);
};

// The down arrow of a pull-down tool, 16 by 15, drawn for the program.
wxBitmap PulldownArrowBitmap();

// Where a menu tool pops its menu up, in the tool's client coordinates.
wxPoint PulldownMenuPosition(int toolWidth, int toolSeparation, int barHeight, int arrowY);
wxPoint MenuToolMenuPosition(int pressX, int barHeight);

class wxMenuButton : public wxBitmapButton {
public:
    wxMenuButton() = default;
    wxMenuButton(wxToolBar* bar, int id) { Create(bar, bar, id); }
    ~wxMenuButton() override;
    bool Create(wxWindow* parent, wxToolBar* bar, int id);

    wxMenu* GetMenu() const { return m_menu; }

protected:
    void DoProcessLeftClick(wxMouseEvent& event);

    wxMenu* m_menu = nullptr;
    wxToolBar* m_toolBar = nullptr;
};

class wxMacMenuTool : public wxBitmapButton {
public:
    wxMacMenuTool(wxMenuToolBar* bar, int id, const wxBitmap& bitmap,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = 0);
    ~wxMacMenuTool() override;

    wxMenu* GetMenu() const { return m_menu; }

protected:
    void DoProcessLeftClick(wxMouseEvent& event);

    wxMenu* m_menu = nullptr;
    wxToolBar* m_toolBar = nullptr;
};
