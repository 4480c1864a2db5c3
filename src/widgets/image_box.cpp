#include "widgets/image_box.h"

#include <wx/dcbuffer.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

wxDEFINE_EVENT(EVT_COMMAND_IMAGEBOX_IMAGE_CHANGED, wxCommandEvent);

bool ImageBoxScale(double requested, int imageWidth, int imageHeight, int viewWidth,
                   int viewHeight, double& scale)
{
    if (requested >= 0) {
        scale = requested;
        return true;
    }
    if (viewWidth <= 0 || viewHeight <= 0 || imageWidth <= 0 || imageHeight <= 0)
        return false;
    // Only the shrink-to-fit code is in use; other codes fit the same way.
    scale = std::min(double(viewWidth) / imageWidth, double(viewHeight) / imageHeight);
    if (scale > 1.0)
        scale = 1.0;
    return true;
}

// ---------------------------------------------------------------------------

wxPaintBox::wxPaintBox(wxWindow* parent, int id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                       "panel"),
      m_bitmap(new wxBitmap)
{
    SetScrollRate(1, 1);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) { OnPaint(e); });
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

wxPaintBox::~wxPaintBox()
{
    delete m_bitmap;
}

void wxPaintBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    PaintSurface(dc);
}

void wxPaintBox::PaintSurface(wxDC& dc)
{
    SetVirtualSize(m_scaledWidth, m_scaledHeight);
    const wxSize client = GetClientSize();
    const int areaW = std::max(m_scaledWidth, client.GetWidth());
    const int areaH = std::max(m_scaledHeight, client.GetHeight());
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, areaW, areaH);
    if (m_bitmap->IsOk()) {
        const int cx = std::max(0, (client.GetWidth() - m_scaledWidth) / 2);
        const int cy = std::max(0, (client.GetHeight() - m_scaledHeight) / 2);
        dc.DrawBitmap(*m_bitmap, cx + m_originX, cy + m_originY, false);
    }
    if (!m_caption.empty()) {
        dc.SetTextForeground(GetForegroundColour());
        dc.DrawText(m_caption, 10, areaH - 20);
    }
}

// ---------------------------------------------------------------------------

wxImageBox::wxImageBox(wxWindow* parent, int id) : wxPaintBox(parent, id)
{
    Bind(wxEVT_SIZE, &wxImageBox::OnResize, this);
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnMouseRightButton(e); });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { OnMouseRightButton(e); });
}

void wxImageBox::SetScale(double scale)
{
    m_requestedScale = scale;
    UpdatePaintBox();
}

bool wxImageBox::LoadMemoryBuffer(wxMemoryBuffer& buffer)
{
    wxImage image;
    {
        wxLogNull quiet;  // bytes that are no image are an answer, not an error
        wxMemoryInputStream in(buffer.GetData(), buffer.GetDataLen());
        if (buffer.GetDataLen() == 0 || !image.LoadFile(in, wxBITMAP_TYPE_ANY, -1))
            return false;
    }
    m_image = image;
    m_caption.clear();
    Update();
    return true;
}

bool wxImageBox::LoadFile(wxString path)
{
    wxImage image;
    {
        wxLogNull quiet;
        if (!image.LoadFile(path, wxBITMAP_TYPE_ANY, -1))
            return false;
    }
    m_image = image;
    m_caption.clear();
    Update();
    return true;
}

bool wxImageBox::SaveFile(const wxString& path, int type)
{
    return m_image.SaveFile(path, wxBitmapType(type));
}

void wxImageBox::Clear()
{
    m_image = wxImage();
    delete m_bitmap;
    m_bitmap = new wxBitmap;
    m_originX = m_originY = 0;
    m_scaledWidth = m_scaledHeight = 0;
    m_caption = "No Image";
    Update();
}

bool wxImageBox::IsEmpty()
{
    return !m_image.IsOk();
}

void wxImageBox::Update()
{
    wxCommandEvent changed(EVT_COMMAND_IMAGEBOX_IMAGE_CHANGED, GetId());
    changed.SetEventObject(this);
    GetEventHandler()->ProcessEvent(changed);
    UpdatePaintBox();
}

bool wxImageBox::UpdateScaleValue()
{
    if (!m_image.IsOk()) {
        m_scale = 1.0;
        return true;
    }
    const wxSize client = GetClientSize();
    return ImageBoxScale(m_requestedScale, m_image.GetWidth(), m_image.GetHeight(),
                         client.GetWidth(), client.GetHeight(), m_scale);
}

void wxImageBox::UpdatePaintBox()
{
    m_dirty = true;
    m_scaleKnown = UpdateScaleValue();
    Refresh(true);
}

void wxImageBox::PaintImg(wxImage&) {}

void wxImageBox::Paint()
{
    if (!m_image.IsOk() || !m_scaleKnown) {
        m_scaledWidth = m_scaledHeight = 0;
        delete m_bitmap;
        m_bitmap = new wxBitmap;
        return;
    }
    m_scaledWidth = int(m_image.GetWidth() * m_scale);
    m_scaledHeight = int(m_image.GetHeight() * m_scale);
    if (m_scaledWidth == 0 || m_scaledHeight == 0) {
        delete m_bitmap;
        m_bitmap = new wxBitmap;
        return;
    }
    // Only about twice the visible area is scaled, so a large image is never
    // scaled in full.
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    const wxSize client = GetClientSize();
    const int x = std::max(0, vx - client.GetWidth() / 2);
    const int y = std::max(0, vy - client.GetHeight() / 2);
    const int w = std::min(2 * client.GetWidth(), m_scaledWidth - x);
    const int h = std::min(2 * client.GetHeight(), m_scaledHeight - y);
    m_originX = x;
    m_originY = y;

    const int ix = int(x / m_scale), iy = int(y / m_scale);
    const int iw = int(w / m_scale), ih = int(h / m_scale);
    const int iwFull = m_image.GetWidth(), ihFull = m_image.GetHeight();
    const bool whole = std::abs(ix) * 100 / iwFull == 0 && std::abs(iy) * 100 / ihFull == 0 &&
                       std::abs(iw - iwFull) * 100 / iwFull == 0 &&
                       std::abs(ih - ihFull) * 100 / ihFull == 0;
    wxImage piece = whole ? m_image
                          : m_image.GetSubImage(wxRect(ix, iy, std::max(1, std::min(iw, iwFull - ix)),
                                                       std::max(1, std::min(ih, ihFull - iy))));
    wxImage scaled = piece.Scale(std::max(1, w), std::max(1, h), wxIMAGE_QUALITY_NORMAL);
    PaintImg(scaled);
    delete m_bitmap;
    m_bitmap = new wxBitmap(scaled);
}

void wxImageBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    const wxSize client = GetClientSize();
    const wxRect visible(vx, vy, std::min(client.GetWidth(), m_scaledWidth),
                         std::min(client.GetHeight(), m_scaledHeight));
    const wxRect prepared(m_originX, m_originY, m_bitmap->IsOk() ? m_bitmap->GetWidth() : 0,
                          m_bitmap->IsOk() ? m_bitmap->GetHeight() : 0);
    if (m_dirty || !prepared.Contains(visible)) {
        Paint();
        m_dirty = false;
    }
    PaintSurface(dc);
}

void wxImageBox::OnMouseRightButton(wxMouseEvent& event)
{
    if (event.RightUp() && m_popupMenu)
        PopupMenu(m_popupMenu, event.GetPosition());
}

void wxImageBox::OnResize(wxSizeEvent& event)
{
    UpdatePaintBox();
    event.Skip();
}
