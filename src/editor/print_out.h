#pragma once
// Printing and previewing an editor's text with the editor's own styles.
#include <wx/cmndata.h>
#include <wx/print.h>

#include <vector>

class TextCtrl;

class EditorPrintout : public wxPrintout {
public:
    EditorPrintout(TextCtrl* editor, const wxString& title);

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

    TextCtrl* m_editor;
    int m_savedEdgeMode = -1;
    std::vector<int> m_pageStarts;
    wxRect m_pageRect;
    wxRect m_printRect;
};
