#pragma once
// The code snippet pane: the catalog of codesnippet.xml as a tree of groups,
// folders and snippets, the selected entry's description below it, pasting
// a snippet at the caret of the current editor or dragging it anywhere, and
// adding, editing and deleting entries (saved with Save, or when the pane
// goes with changes unsaved).
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "plsql/snippet_catalog.h"

class wxAuiNotebook;
class wxMenuToolBar;

class SnippetTreeData : public wxTreeItemData {
public:
    SnippetTreeData(const wxString& name_, const wxString& code_, const wxString& info_, int kind_)
        : name(name_), code(code_), info(info_), kind(kind_)
    {
    }
    wxString name;
    wxString code;
    wxString info;
    int kind;  // SnippetNode::Kind
};

class kxCodeSnippetPanel : public wxPanel {
public:
    enum { ID_NEW = 6000, ID_EDIT, ID_DELETE, ID_PASTE, ID_SAVE, ID_TREE };

    explicit kxCodeSnippetPanel(wxWindow* parent);
    ~kxCodeSnippetPanel() override;

    // Writes the tree to the catalog file; a failure is logged. True when
    // written.
    bool SaveToFile();
    void PasteToEditor();
    // The item's data as a catalog node, with everything below it.
    SnippetNode NodeOf(const wxTreeItemId& item) const;

    wxTreeCtrl* GetTree() const { return m_tree; }
    wxTextCtrl* GetInfoText() const { return m_infoText; }
    wxMenuToolBar* GetToolBar() const { return m_toolBar; }
    bool IsModified() const;
    wxString GetFilePath() const { return m_path; }

    // New, Edit and Delete; the dialog is shown unless a test answers it.
    void OnCatalog(wxCommandEvent& event);

private:
    void Init();
    void InitToolBar();
    void PopulateSnippet();
    void AddNode(const wxTreeItemId& parent, const SnippetNode& node);
    void SetModified(bool modified);
    void OnSize(wxSizeEvent& event);
    void OnToolEditUpdateUI(wxUpdateUIEvent& event);
    void OnItemSelectionChanged(wxTreeEvent& event);
    void OnTreeBeginDrag(wxTreeEvent& event);

    wxMenuToolBar* m_toolBar = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTextCtrl* m_infoText = nullptr;
    wxString m_path;
};

class SnippetCatalog : public wxDialog {
public:
    enum { ID_TYPE = 6000, ID_OK = 5100, ID_CANCEL = 5101 };

    SnippetCatalog(SnippetTreeData* data, wxWindow* parent, int id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(366, 348),
                   long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool IsDataModified() const;
    // The data edited, or made by OK for a new entry (the caller owns it
    // then).
    SnippetTreeData* GetData() const { return m_data; }

    wxTextCtrl* GetNameText() const { return m_nameText; }
    wxTextCtrl* GetCodeText() const { return m_codeText; }
    wxTextCtrl* GetInfoText() const { return m_infoText; }
    wxRadioBox* GetTypeRadio() const { return m_typeRadio; }
    wxAuiNotebook* GetPages() const { return m_pages; }
    // OK: refuses a blank name, else stores the texts and closes.
    void OnOK(wxCommandEvent& event);

private:
    void Init();
    void PopulateCatalog();
    void ReArrangePage();
    void OnTypeSelected(wxCommandEvent& event);

    SnippetTreeData* m_data;
    wxTextCtrl* m_nameText = nullptr;
    wxRadioBox* m_typeRadio = nullptr;
    wxAuiNotebook* m_pages = nullptr;
    wxTextCtrl* m_codeText = nullptr;
    wxTextCtrl* m_infoText = nullptr;
};

// The frame's Code Snippet command: shows or hides the "Code Snippet" pane.
void ToggleSnippetPane(wxWindow* frame);
// Lets the frame's command reach it.
void RegisterSnippetPane();
