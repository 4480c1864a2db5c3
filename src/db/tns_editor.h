#pragma once
// The network names editor: tnsnames.ora as editable text beside a tree of
// its net service names (by service or by host), the description of the
// selected name, save, open, refresh and tnsping for a name.
#include <wx/dialog.h>
#include <wx/treebase.h>

#include "db/tokens.h"

class wxNotebook;
class wxSplitterWindow;
class wxStyledTextCtrl;
class wxTextCtrl;
class wxToolBar;
class wxTreeCtrl;

// The description and line index of one net service entry of the tree.
class kxTextData : public wxTreeItemData {
public:
    kxTextData(const wxString& text, int line) : m_text(text), m_line(line) {}
    const wxString& GetText() const { return m_text; }
    int GetLine() const { return m_line; }

private:
    wxString m_text;
    int m_line;
};

class TnsEditor : public wxDialog {
public:
    enum {
        ID_OPEN = 6000,
        ID_SAVE,
        ID_SAVE_AS,
        ID_REFRESH,
        ID_PING,
        ID_VIEW,
        ID_TREE,
    };

    TnsEditor(const wxString& path, wxWindow* parent, wxWindowID id, const wxString& caption,
              const wxPoint& pos, const wxSize& size, long style);
    ~TnsEditor() override;

    // Reads the file into the text view and rebuilds the tokens.
    void ParseTNSFile(const wxString& path);
    void ViewByService();
    void ViewByHost();
    void RefreshTns();
    // Yes saves (and tells whether that worked), No discards, Cancel stops.
    bool AskSave();
    void ShowOutput(const wxString& title, const wxArrayString& lines);
    wxTreeItemId SearchTreeHost(const wxString& host);

    // Saves the text view's contents to `path`; false when that failed.
    bool SaveText(const wxString& path);
    // The command line of Ping for the selected item, as an argument list.
    std::vector<wxString> PingCommand() const;

    const wxString& GetPath() const { return m_path; }
    const Additions::TnsTokensArray& GetTokens() const { return m_tokens; }
    wxTreeCtrl* GetTree() const { return m_tree; }
    wxStyledTextCtrl* GetTextView() const { return m_text; }
    wxTextCtrl* GetTextField() const { return m_textField; }
    wxTextCtrl* GetMessageField() const { return m_messageField; }
    wxToolBar* GetToolBar() const { return m_toolbar; }
    wxNotebook* GetLowerBook() const { return m_lower; }

    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnPing(wxCommandEvent& event);
    void OnView(wxCommandEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnUpdatePing(wxUpdateUIEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void CreateLayout();
    void ShowTree();
    void FinishTree(int count);
    void AppendName(const wxTreeItemId& parent, const wxString& name, const wxString& description,
                    int line);

    wxString m_path;
    Additions::TnsTokensArray m_tokens;
    wxToolBar* m_toolbar = nullptr;
    wxNotebook* m_book = nullptr;
    wxNotebook* m_lower = nullptr;
    wxSplitterWindow* m_outer = nullptr;
    wxSplitterWindow* m_inner = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxStyledTextCtrl* m_text = nullptr;
    wxTextCtrl* m_textField = nullptr;
    wxTextCtrl* m_messageField = nullptr;
};
