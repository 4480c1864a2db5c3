#pragma once
// The small drawn windows of the compare viewer: the overview bar with its
// click event, the count indicator of the tool bar and the character strip
// under the panes.
#include <wx/control.h>
#include <wx/event.h>
#include <wx/panel.h>

#include <memory>

#include "diff/compare_engine.h"
#include "diff/compare_layout.h"

// Sent by the overview bar when it is clicked: the line to show and the
// frame's top in pixels.
class wxSidebarEvent : public wxNotifyEvent {
public:
    wxSidebarEvent(wxEventType eventType = wxEVT_NULL, int id = 0, int line = 0, int y = 0)
        : wxNotifyEvent(eventType, id), m_y(y), m_line(line)
    {
    }
    wxSidebarEvent(const wxSidebarEvent& other) = default;
    wxEvent* Clone() const override { return new wxSidebarEvent(*this); }

    int m_y;
    int m_line;

private:
    wxDECLARE_ABSTRACT_CLASS(wxSidebarEvent);
};

wxDECLARE_EVENT(wxEVT_COMMAND_SIDEBAR_LEFT_CLICK, wxSidebarEvent);

typedef void (wxEvtHandler::*wxSidebarEventFunction)(wxSidebarEvent&);
#define wxSidebarEventHandler(func) wxEVENT_HANDLER_CAST(wxSidebarEventFunction, func)
#define EVT_SIDEBAR_LEFT_CLICK(id, fn) \
    wx__DECLARE_EVT1(wxEVT_COMMAND_SIDEBAR_LEFT_CLICK, id, wxSidebarEventHandler(fn))

// The overview bar: one band per result row coloured by its kind, and a
// frame around the rows now visible.
class SideWidget : public wxPanel {
public:
    SideWidget(wxWindow* parent, int id);

    void SetScrollbar(int pos, int thumbSize, int range);
    // The engine whose left result list is drawn; not owned.
    void SetCmpMgr(const CmpMgr* cmp);
    const diff_layout::BarGeometry& Geometry() const { return m_geo; }

    int GetDrawAreaHeight() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);

    void DrawTopDownMargin(wxDC& dc, int width, int height);
    void DrawColumns(wxDC& dc, int width, int height);
    void DrawScrollBox(wxDC& dc, int width);

    const CmpMgr* m_cmpMgr = nullptr;
    diff_layout::BarGeometry m_geo;
    wxColour m_marginColour;

    wxDECLARE_ABSTRACT_CLASS(SideWidget);
};

// The three counts of the compare: deleted, added and changed rows.
class wxIndicatorWidget : public wxControl {
public:
    wxIndicatorWidget() = default;
    wxIndicatorWidget(wxWindow* parent, int id, const wxString& label,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& name = "wxIndicatorWidget");
    bool Create(wxWindow* parent, int id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxIndicatorWidget");

    void SetNumberLines(int added, int deleted, int changed);
    int GetAddedLines() const { return m_addedLines; }
    int GetDeletedLines() const { return m_deletedLines; }
    int GetChangedLines() const { return m_changedLines; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);

    int m_addedLines = 0;
    int m_deletedLines = 0;
    int m_changedLines = 0;

    wxDECLARE_DYNAMIC_CLASS(wxIndicatorWidget);
    wxDECLARE_EVENT_TABLE();
};

// The strip under the panes: the current left row above the current right
// row, compared character by character when the row is changed.
class StaticTextWidget : public wxPanel {
public:
    StaticTextWidget(wxWindow* parent, int id);

    void SetText(const wxString& left, const wxString& right, wxChar kind);
    const wxString& GetLeftText() const { return m_leftText; }
    const wxString& GetRightText() const { return m_rightText; }
    wxChar GetKind() const { return m_kind; }
    const CmpMgr& CharCompare() const { return *m_charCmp; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void DrawOutline(wxDC& dc, int width, int height);

    std::unique_ptr<CmpMgr> m_charCmp;
    wxString m_leftText;
    wxString m_rightText;
    wxChar m_kind = 0;
};

using diff_layout::SplitwxStringToLine;
