#pragma once
// A scrolled view of one image scaled to fit (wxImageBox), on a surface that
// draws one prepared bitmap centred on a plain background (wxPaintBox).
#include <wx/buffer.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>

// Sent through the view's own handler (so it reaches the parents) whenever
// its image changes.
wxDECLARE_EVENT(EVT_COMMAND_IMAGEBOX_IMAGE_CHANGED, wxCommandEvent);

// The scale code that fits an image into the view without enlarging it.
constexpr double kImageBoxFitShrink = -4;

// The scale shown for an image in a view: a requested scale of 0 or more as
// it is; -4 the smaller of the two fit ratios, at most 1. Returns false while
// the view has no area (nothing can be computed or drawn yet).
bool ImageBoxScale(double requested, int imageWidth, int imageHeight, int viewWidth,
                   int viewHeight, double& scale);

class wxPaintBox : public wxScrolledWindow {
public:
    wxPaintBox(wxWindow* parent, int id);
    ~wxPaintBox() override;

    virtual void OnPaint(wxPaintEvent& event);
    void Update() override {}

    const wxString& GetCaption() const { return m_caption; }
    wxSize GetScaledSize() const { return wxSize(m_scaledWidth, m_scaledHeight); }

protected:
    // Draws the prepared bitmap centred on the background.
    void PaintSurface(wxDC& dc);

    wxBitmap* m_bitmap;
    int m_originX = 0, m_originY = 0;
    int m_scaledWidth = 0, m_scaledHeight = 0;
    wxString m_caption;
};

class wxImageBox : public wxPaintBox {
public:
    wxImageBox(wxWindow* parent, int id);

    void SetScale(double scale);
    double GetScale() const { return m_scale; }
    bool LoadMemoryBuffer(wxMemoryBuffer& buffer);
    bool LoadFile(wxString path);
    bool SaveFile(const wxString& path, int type);
    const wxImage& GetImage() const { return m_image; }

    virtual void Clear();
    virtual bool IsEmpty();
    virtual void UpdatePaintBox();
    virtual void Paint();
    virtual void PaintImg(wxImage& scaled);
    virtual void OnMouseRightButton(wxMouseEvent& event);

    void OnPaint(wxPaintEvent& event) override;
    void Update() override;

private:
    bool UpdateScaleValue();
    void OnResize(wxSizeEvent& event);

    wxImage m_image;
    double m_scale = 1.0;
    double m_requestedScale = 1.0;
    bool m_dirty = false;
    bool m_scaleKnown = true;
    wxMenu* m_popupMenu = nullptr;
};
