/*
 * Puts menu buttons on a tool bar and drops a menu from them on a left press. The press handler
 * works out a position from the bar's measures and passes it, with the button's own menu, to
 * FillAndPopup, which has the menu filled before showing it. A button's menu is made on its first
 * press, reused after that and deleted with the button.
 */
#include "widgets/menu_tool_bar.h"

#include <wx/dcmemory.h>

wxDEFINE_EVENT(wxEVT_FILL_MENU, wxCommandEvent);

namespace {

// Sends the fill request through the tool, so it travels up to the panel,
// then shows the menu at `where`.
void FillAndPopup(wxWindow* tool, wxMenu*& menu, const wxPoint& where)
{
    // The menu pointer is taken by reference, so the new menu lands in the button's m_menu; until
    // the first press GetMenu() gives null.
    if (!menu)
        menu = new wxMenu;
    wxCommandEvent fill(wxEVT_FILL_MENU, tool->GetId());
    fill.SetEventObject(tool);
    fill.SetClientData(menu);
    // ProcessEvent returns after the handlers have run, so their items are in the menu before it
    // pops up.
    tool->GetEventHandler()->ProcessEvent(fill);
    tool->PopupMenu(menu, where);
}

}  // namespace

wxBitmap PulldownArrowBitmap()
{
    wxBitmap bitmap(16, 15);
    {
        // The inner block ends the DC's life, and with it its hold on the bitmap, before the mask
        // is made from the same bitmap.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        const wxPoint arrow[] = {wxPoint(4, 6), wxPoint(11, 6), wxPoint(7, 10)};
        dc.DrawPolygon(3, arrow);
    }
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}

wxPoint PulldownMenuPosition(int toolWidth, int toolSeparation, int barHeight, int arrowY)
{
    // A tool 24 wide with separation 0, a bar 30 high and an arrow at y 8 give (-24 - 5, 30 - 4) =
    // (-29, 26).
    return wxPoint(-toolWidth - (toolSeparation != 0 ? toolSeparation : 5),
                   barHeight - arrowY / 2);
}

wxPoint MenuToolMenuPosition(int pressX, int barHeight)
{
    return wxPoint(pressX - 20, barHeight - 1);
}

wxMenuToolBar::wxMenuToolBar(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                             long style, const wxString& name)
    : wxToolBar(parent, id, pos, size, style, name)
{
}

wxMenuButton* wxMenuToolBar::AddMenuPulldownTool(int id, const wxString&, const wxString&)
{
    wxMenuButton* button = new wxMenuButton(this, id);
    AddControl(button);
    return button;
}

wxMacMenuTool* wxMenuToolBar::AddMenuButtonTool(int id, const wxString&, const wxBitmap& bitmap,
                                                const wxString&)
{
    wxMacMenuTool* tool =
        new wxMacMenuTool(this, id, bitmap, wxDefaultPosition, GetToolSize(), 0);
    AddControl(tool);
    return tool;
}

bool wxMenuButton::Create(wxWindow* parent, wxToolBar* bar, int id)
{
    if (!wxBitmapButton::Create(parent, id, PulldownArrowBitmap(), wxDefaultPosition,
                                wxSize(16, 15), wxNO_BORDER, wxDefaultValidator, "button"))
        return false;
    m_toolBar = bar;
    // Bound after m_toolBar is set and only if the window was created, because the handler uses
    // m_toolBar without a test.
    Bind(wxEVT_LEFT_DOWN, &wxMenuButton::DoProcessLeftClick, this, id);
    return true;
}

wxMenuButton::~wxMenuButton()
{
    delete m_menu;
}

void wxMenuButton::DoProcessLeftClick(wxMouseEvent&)
{
    const wxSize tool = m_toolBar->GetToolSize();
    FillAndPopup(this, m_menu,
                 PulldownMenuPosition(tool.GetWidth(), m_toolBar->GetToolSeparation(),
                                      m_toolBar->GetSize().GetHeight(), GetPosition().y));
    // Not skipped: the button's own press handling must not follow.
}

wxMacMenuTool::wxMacMenuTool(wxMenuToolBar* bar, int id, const wxBitmap& bitmap,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxBitmapButton(bar, id, bitmap, pos, size, style, wxDefaultValidator, "button"),
      m_toolBar(bar)
{
    Bind(wxEVT_LEFT_DOWN, &wxMacMenuTool::DoProcessLeftClick, this, id);
}

wxMacMenuTool::~wxMacMenuTool()
{
    delete m_menu;
}

void wxMacMenuTool::DoProcessLeftClick(wxMouseEvent& event)
{
    FillAndPopup(this, m_menu,
                 MenuToolMenuPosition(event.GetX(), m_toolBar->GetSize().GetHeight()));
}
