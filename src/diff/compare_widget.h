/*
 * Joins the panes, bars and strip to one CmpMgr for the whole life of the frame. The constructor
 * fills everything, and no public method loads a second result, so a new comparison needs a new
 * frame. Public calls move between differences or set the bars, while the private handlers answer
 * events from the child windows and keep them on the same line.
 */
#pragma once
// The "Diff Viewer": a free-standing frame showing one compare result as two
// read-only panes side by side, with one scroll bar for both, an overview
// bar, the counts and next/previous difference tools, and a strip that
// compares the current pair of lines character by character.
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include "diff/compare_bars.h"
#include "diff/compare_engine.h"
#include "diff/compare_layout.h"
#include "diff/diff_text_ctrl.h"

class CompareWidget : public wxFrame {
public:
    // The event table and the Bind calls connect handlers by these ids, and OnTextUpdateUI tells
    // the panes apart by them, so they must stay distinct within the frame.
    enum {
        ID_PREVIOUS_DIFF = 6000,
        ID_NEXT_DIFF = 6001,
        ID_LINE_NUMBERS = 6002,
        ID_WHITE_SPACE = 6003,
        ID_SIDEBAR = 6004,
        ID_SCROLLBAR = 6005,
        ID_LEFT_PANE = 6006,
        ID_RIGHT_PANE = 6007,
    };

    // Takes ownership of `mgr` (compared and laid out), shows itself.
    CompareWidget(CmpMgr* mgr, wxWindow* parent, int id = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(600, 500),
                  long style = wxDEFAULT_FRAME_STYLE);
    ~CompareWidget() override;

    // Sets both bars and leaves the panes where they are.
    void SetScrollbar(int pos, int thumb, int range);
    void GotoNextDifference();
    void GotoPreviousDifference();

    // The child windows given out here and below belong to the frame and must not be deleted by
    // the caller.
    DiffTextCtrl* GetLeftPane() const { return m_leftPane; }
    DiffTextCtrl* GetRightPane() const { return m_rightPane; }
    wxScrollBar* GetScrollBar() const { return m_scrollBar; }
    SideWidget* GetSideBar() const { return m_sideBar; }
    wxIndicatorWidget* GetIndicator() const { return m_indicator; }
    StaticTextWidget* GetLineStrip() const { return m_lineStrip; }
    wxToolBar* GetCompareToolBar() const { return m_toolBar; }
    wxStaticText* GetLeftTitle() const { return m_leftTitle; }
    wxStaticText* GetRightTitle() const { return m_rightTitle; }
    // Stays owned by the frame and ends with it; null if the frame was made without one.
    const CmpMgr* GetCmpMgr() const { return m_cmpMgr; }

private:
    void Init();
    wxWindow* CreateLeftPanel();
    wxWindow* CreateRightPanel();
    wxWindow* CreatePanel(int paneId, wxStaticText*& title, DiffTextCtrl*& pane);
    void SetCmpMgr();
    void LoadDiffFile();
    void ShowRefusal(const wxString& message);
    void ShowRow(int line);
    void GotoDifference(int line);
    int LineNumberWidth(DiffTextCtrl* pane);

    void OnTool(wxCommandEvent& event);
    void CustomScroll(wxScrollEvent& event);
    void OnSideBarClicked(wxSidebarEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnTextUpdateUI(wxStyledTextEvent& event);

    DiffTextCtrl* m_leftPane = nullptr;
    DiffTextCtrl* m_rightPane = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxStaticText* m_leftTitle = nullptr;
    wxStaticText* m_rightTitle = nullptr;
    wxIndicatorWidget* m_indicator = nullptr;
    StaticTextWidget* m_lineStrip = nullptr;
    wxScrollBar* m_scrollBar = nullptr;
    SideWidget* m_sideBar = nullptr;
    // Owned, and deleted in the destructor after the overview bar has let go of it.
    CmpMgr* m_cmpMgr = nullptr;
    // Set when navigation reaches a difference, forgotten when the view moves in another way.
    diff_layout::NavigationAnchor m_anchor;
    // True while OnIdle is bound, between a resize and the next idle event.
    bool m_idleBound = false;

    wxDECLARE_EVENT_TABLE();
};
