#pragma once
// Printing and previewing a styled text control's text with its own styles:
// the SQL editor and the read-only panes that show compared text.
#include <wx/cmndata.h>
#include <wx/print.h>

#include <vector>

class wxStyledTextCtrl;

class EditorPrintout : public wxPrintout {
public:
    EditorPrintout(wxStyledTextCtrl* editor, const wxString& title);

    bool OnBeginDocument(int startPage, int endPage) override;
    void OnEndDocument() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

    // The process-wide print settings (Letter paper, 20 mm margins), made on
    // first use when `create` is true.
    static wxPrintData* GetPrintData(bool create);
    static wxPageSetupDialogData* GetPageSetupData(bool create);

    const std::vector<int>& GetPageStarts() const { return m_pageStarts; }
    const wxRect& GetPrintRect() const { return m_printRect; }

private:
    void PrintScaling(wxDC* dc);

    wxStyledTextCtrl* m_editor;
    int m_savedEdgeMode = -1;
    int m_savedPhases = -1;
    std::vector<int> m_pageStarts;
    wxRect m_pageRect;
    wxRect m_printRect;
};

namespace editor {

// Shows `preview` in a preview frame floating on `owner` and centred on it
// (`rect` gives its size; an empty one the frame's own); when the frame
// closes, the keyboard goes back to `previewed`.
void ShowPreviewFrame(wxPrintPreview* preview, wxWindow* owner, wxWindow* previewed,
                      const wxString& title, const wxRect& rect = wxRect(),
                      long style = wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);

// Opens the print preview of `ctrl` in a preview frame floating on `owner`
// (the control's top-level window when null). When the preview cannot be set
// up, says so in a message box and returns false.
bool ShowPrintPreview(wxStyledTextCtrl* ctrl, wxWindow* owner);

}  // namespace editor
