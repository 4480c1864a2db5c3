#pragma once
// The editor of one large value (LOB, LONG, LONG RAW, BFILE): Text, Image
// and Hex pages, a file loaded as the new value, the value cleared to NULL,
// a page saved to a file.
#include <wx/buffer.h>
#include <wx/dialog.h>

#include "db/query.h"
#include "db/value.h"

class wxAuiNotebook;
class wxStatusBar;
class wxStyledTextCtrl;
class wxToolBar;
class wxImageBox;

class ImageEditor : public wxDialog {
public:
    enum { ID_LOAD = 5014, ID_SAVE = 5003, ID_CLEAR = 12048, ID_HELP = 5009, ID_BOOK = 12050 };
    enum Page { TextPage, ImagePage, HexPage };

    ImageEditor(kxQuery::queryDescribe& column, kxWValue* value, bool readOnly, wxWindow* parent,
                const wxString& title = wxS("Editor"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // After OK: NULL once cleared; the bytes of the file last loaded; the
    // text typed into the Text page of a text value (the Text page of bytes
    // takes no typing); otherwise the value the editor was opened with.
    kxWValue GetValue() const;
    bool IsChanged() const { return m_changed || TextEdited(); }

    // The pages, for the window tests.
    Page SelectedPage() const;
    bool HasImagePage() const;
    wxStyledTextCtrl* textPage() const { return m_text; }
    wxStyledTextCtrl* hexPage() const { return m_hex; }
    wxImageBox* imagePage() const { return m_image; }
    wxAuiNotebook* notebook() const { return m_book; }
    wxStatusBar* statusBar() const { return m_status; }
    wxToolBar* toolBar() const { return m_tools; }

    // Load and Save with the file already chosen.
    bool LoadFromFile(const wxString& path);
    bool SaveToFile(const wxString& path);
    void ClearValue();

private:
    enum Kind { Nothing, Bytes, Text };

    void CreateControls();
    void LoadValue(kxWValue* value);
    void LoadText(const wxString& text);
    void LoadMemoryBuffer(const wxMemoryBuffer& buffer);
    void ShowHex(const wxMemoryBuffer& buffer);
    void ShowSize(size_t bytes);
    bool TextEdited() const;
    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnWindowClose(wxCloseEvent& event);

    kxQuery::queryDescribe m_column;
    bool m_readOnly;
    bool m_changed = false;
    Kind m_kind = Nothing;
    // What the editor was opened with, returned while nothing changed.
    kxWValue m_original;
    wxMemoryBuffer m_data{1024};
    bool m_cleared = false;
    wxToolBar* m_tools = nullptr;
    wxAuiNotebook* m_book = nullptr;
    wxStyledTextCtrl* m_text = nullptr;
    wxImageBox* m_image = nullptr;
    wxStyledTextCtrl* m_hex = nullptr;
    wxStatusBar* m_status = nullptr;
};
