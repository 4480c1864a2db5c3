#include "editor/print_out.h"

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stc/stc.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>

#include <memory>
#include <optional>

#include "core/frame_host.h"
#include "editor/layout_rules.h"
#include "editor/text_ctrl.h"
#include "widgets/frame_extents.h"
#include "widgets/keyboard_focus.h"
#include "widgets/window_fit.h"

EditorPrintout::EditorPrintout(wxStyledTextCtrl* editor, const wxString& title)
    : wxPrintout(title), m_editor(editor)
{
}

wxPrintData* EditorPrintout::GetPrintData(bool create)
{
    static std::unique_ptr<wxPrintData> data;
    if (!data && create) {
        data.reset(new wxPrintData);
        data->SetPaperId(wxPAPER_LETTER);
    }
    return data.get();
}

wxPageSetupDialogData* EditorPrintout::GetPageSetupData(bool create)
{
    static std::unique_ptr<wxPageSetupDialogData> data;
    if (!data && create) {
        data.reset(new wxPageSetupDialogData);
        data->SetPaperId(wxPAPER_LETTER);
        data->SetMarginTopLeft(wxPoint(20, 20));
        data->SetMarginBottomRight(wxPoint(20, 20));
    }
    return data.get();
}

void EditorPrintout::PrintScaling(wxDC* dc)
{
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0;
    GetPPIScreen(&screenX, &screenY);
    GetPPIPrinter(&printerX, &printerY);
    if (screenX <= 0 || screenY <= 0)
        screenX = screenY = 96;
    if (printerX <= 0 || printerY <= 0) {
        printerX = screenX;
        printerY = screenY;
    }
    int pageX = 0, pageY = 0, pageMmX = 0, pageMmY = 0, dcX = 0, dcY = 0;
    GetPageSizePixels(&pageX, &pageY);
    GetPageSizeMM(&pageMmX, &pageMmY);
    dc->GetSize(&dcX, &dcY);
    if (pageX <= 0 || pageY <= 0) {
        pageX = dcX > 0 ? dcX : 1;
        pageY = dcY > 0 ? dcY : 1;
    }
    const double scaleX = double(printerX) / screenX * (dcX > 0 ? double(dcX) / pageX : 1.0);
    const double scaleY = double(printerY) / screenY * (dcY > 0 ? double(dcY) / pageY : 1.0);

    const double mmX = screenX / 25.4;
    const double mmY = screenY / 25.4;
    m_pageRect = wxRect(0, 0, int(pageMmX * mmX), int(pageMmY * mmY));

    const wxPageSetupDialogData* setup = GetPageSetupData(true);
    const wxPoint topLeft = setup->GetMarginTopLeft();
    const wxPoint bottomRight = setup->GetMarginBottomRight();
    const int left = int(topLeft.x * mmX), top = int(topLeft.y * mmY);
    const int right = int(bottomRight.x * mmX), bottom = int(bottomRight.y * mmY);
    m_printRect = wxRect(left, top, m_pageRect.width - left - right,
                         m_pageRect.height - top - bottom);
    dc->SetUserScale(scaleX, scaleY);
}

void EditorPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    if (!m_editor || !minPage || !maxPage || !selPageFrom || !selPageTo)
        return;
    *minPage = *maxPage = *selPageFrom = *selPageTo = 0;
    wxDC* dc = GetDC();
    if (!dc)
        return;
    PrintScaling(dc);
    m_pageStarts.clear();
    const int length = m_editor->GetLength();
    const int lineCount = m_editor->GetLineCount();

    // In a preview this runs while the preview draws its first page into a
    // bitmap. The progress box lets the event loop run, and the preview's
    // window, painted meanwhile, took that bitmap in the middle of the
    // drawing and the page stayed blank: it holds its painting until the
    // pages are counted.
    std::optional<wxWindowUpdateLocker> holdPreview;
    wxTopLevelWindow* previewWindow = nullptr;
    wxWindow* canvas = nullptr;
    if (wxPrintPreview* preview = GetPreview()) {
        canvas = preview->GetCanvas();
        if (canvas)
            holdPreview.emplace(canvas);
        previewWindow = dynamic_cast<wxTopLevelWindow*>(preview->GetFrame());
    }
    {
        wxProgressDialog progress("Formatting printout", "Page 1 of ?", 100, previewWindow,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        int counted = 0;
        m_pageStarts = editor::PaginateDocument(length, [&](int from) {
            const int next = m_editor->FormatRange(false, from, length, dc, dc, m_printRect, m_pageRect);
            const int pages = ++counted;
            const int estimate = editor::EstimatePageCount(
                pages, lineCount, m_editor->LineFromPosition(std::max(from, next - 1)));
            progress.Update(length > 0 ? int(100.0 * std::min(next, length) / length) : 100,
                            wxString::Format("Page %d of %d", pages, estimate));
            return next;
        });
    }
    // The progress box took the activation from the preview, just opened,
    // and the window manager gave it back to the main window: the preview
    // ignored the keyboard until it was clicked.
    if (previewWindow && previewWindow->IsShown()) {
        previewWindow->Raise();
        if (canvas)
            GiveKeyboard(canvas);
    }
    const int pages = static_cast<int>(m_pageStarts.size());
    *minPage = pages > 0 ? 1 : 0;
    *maxPage = pages;
    *selPageFrom = *minPage;
    *selPageTo = pages;
}

bool EditorPrintout::HasPage(int page)
{
    return page >= 1 && page <= static_cast<int>(m_pageStarts.size());
}

bool EditorPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!m_editor || !dc || !HasPage(page))
        return false;
    PrintScaling(dc);
    const int from = m_pageStarts[page - 1];
    const int to = page < static_cast<int>(m_pageStarts.size()) ? m_pageStarts[page]
                                                               : m_editor->GetLength();
    m_editor->FormatRange(true, from, to, dc, dc, m_printRect, m_pageRect);
    return true;
}

bool EditorPrintout::OnBeginDocument(int startPage, int endPage)
{
    if (!m_editor)
        return false;
    if (!wxPrintout::OnBeginDocument(startPage, endPage))
        return false;
    // The long-line edge is a screen aid; keep it off the paper.
    m_savedEdgeMode = m_editor->GetEdgeMode();
    m_editor->SetEdgeMode(wxSTC_EDGE_NONE);
    // The toolkit's printer sets text drawn with a solid background at the
    // page's top-left corner, whatever position it is given. Drawn in two
    // phases, the text leaves the page in that mode after each line, so
    // every line number but the first overprinted the others there; drawn
    // in one phase, nothing switches the page to it.
    m_savedPhases = m_editor->GetPhasesDraw();
    m_editor->SetPhasesDraw(wxSTC_PHASES_ONE);
    return true;
}

void EditorPrintout::OnEndDocument()
{
    if (m_editor && m_savedEdgeMode != -1) {
        m_editor->SetEdgeMode(m_savedEdgeMode);
        m_savedEdgeMode = -1;
    }
    if (m_editor && m_savedPhases != -1) {
        m_editor->SetPhasesDraw(m_savedPhases);
        m_savedPhases = -1;
    }
    wxPrintout::OnEndDocument();
}

namespace editor {

void ShowPreviewFrame(wxPrintPreview* preview, wxWindow* owner, wxWindow* previewed,
                      const wxString& title, const wxRect& rect, long style)
{
    auto* frame = new wxPreviewFrame(preview, owner, title,
                                     rect.IsEmpty() ? wxDefaultPosition : rect.GetPosition(),
                                     rect.IsEmpty() ? wxDefaultSize : rect.GetSize(), style);
    // Closed, the frame is hidden at once and destroyed later: the frame
    // extents the window manager zeroes meanwhile must not reach the next
    // preview (sized for no frame, it opened in the corner with its tool
    // bar squeezed).
    wxWeakRef<wxWindow> back(previewed);
    frame->Bind(wxEVT_CLOSE_WINDOW, [frame, back](wxCloseEvent& event) {
        IgnoreFrameExtentsWhileHidden(frame);
        event.Skip();
        // The preview held every other window disabled, so the keyboard went
        // nowhere when it closed and the commands that follow the focus
        // (Save, Print) stayed greyed until the user clicked into the
        // previewed window again.
        if (back)
            back->CallAfter([back] {
                if (back)
                    back->SetFocus();
            });
    });
    frame->Initialize();
    // Its control bar may need more width than the rectangle gave.
    frame->SetSize(std::max(frame->GetSize().x, frame->GetMinSize().x), frame->GetSize().y);
    CentreOnParentWithin(frame);
    frame->Show();
    // Asked for, the window manager activates it: shown from a menu it
    // opened inactive behind the frame's keyboard, so Escape and Alt+F4
    // did nothing until it was clicked.
    frame->Raise();
    if (wxWindow* canvas = preview->GetCanvas())
        GiveKeyboard(canvas);
}

bool ShowPrintPreview(wxStyledTextCtrl* ctrl, wxWindow* owner)
{
    wxPrintDialogData data(*EditorPrintout::GetPrintData(true));
    auto* preview = new wxPrintPreview(new EditorPrintout(ctrl, wxEmptyString),
                                       new EditorPrintout(ctrl, wxEmptyString), &data);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox("A print error occurred, perhaps your printer is not correctly setup?",
                     "Print preview error", wxOK | wxICON_ERROR, ctrl);
        return false;
    }
    if (!owner)
        owner = wxGetTopLevelParent(ctrl);
    ShowPreviewFrame(preview, owner, ctrl, "Print Preview", PreviewFrameRect(wxGetClientDisplayRect()),
                     wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR);
    return true;
}

}  // namespace editor

bool TextCtrl::ShowPrintPreviewDialog()
{
    return editor::ShowPrintPreview(this, m_frame ? m_frame->FrameWindow() : nullptr);
}
