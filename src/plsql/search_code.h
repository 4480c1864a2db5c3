#pragma once
// The "Source Code Search" tool tab: finds a text in the stored source of
// procedures, functions, packages, types and triggers, and optionally in
// view texts, in the user's schema or in schemas matching a pattern; each
// hit is one line, opened in the object's editor.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <memory>

#include "objects/search_thread.h"
#include "plsql/search_tab.h"
#include "widgets/my_list_ctrl.h"
#include "widgets/system_image_list.h"

class kxStatementEvent;

// What the form asks for.
struct SourceSearchForm {
    wxString text;
    bool wholeWord = false;
    bool caseSensitive = false;
    bool startWith = false;  // "Start With" instead of "Containing"
    bool allSchemas = false;
    wxString ownerPattern;
    // Procedure, Function, Package, Package Body, Type, Type Body, Trigger.
    bool types[7] = {true, true, true, true, true, true, false};
    bool views = false;
};

// The source query and, when views are searched, the view query; the texts
// the user typed travel as bind values.
kxSearchThread::Statement SourceSearchStatement(const SourceSearchForm& form, const wxString& user, bool dbaViews);
kxSearchThread::Statement ViewSearchStatement(const SourceSearchForm& form, const wxString& user, bool dbaViews);
wxString SourceTypeCondition(const SourceSearchForm& form);

// True when the word stands in the line with no letter or digit on either
// side, at any of its occurrences (underscore is no letter).
bool HasWholeWord(const wxString& line, const wxString& word, bool caseSensitive);

// The lines of a view's text that hold the text (as a whole word when
// asked): numbered from 1 over the lines that are not empty.
std::vector<std::pair<int, wxString>> ViewHits(const wxString& viewText, const wxString& text, bool caseSensitive,
                                               bool wholeWord = false);

class CodeListCtrl : public MyListCtrl, public CSystemImageList {
public:
    enum { ID_OPEN = 6000 };
    CodeListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, bool saveLayout);

    // Source rows (owner, name, type, line, text); the whole-word test is
    // made here. Returns the rows loaded.
    int LoadSearchCode(const kxSearchThread::Rows& rows, bool wholeWord, const wxString& text,
                       bool caseSensitive);
    // View rows (owner, view name, text); returns the rows added.
    int LoadViewSearchCode(const kxSearchThread::Rows& rows, bool wholeWord, const wxString& text,
                           bool caseSensitive);
    void OpenItem(long row);
    int OnGetItemImage(long item) const override;

private:
    wxString DisplayName(const wxString& owner, const wxString& name) const;
    void OnListDoubleClicked(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnOpen(wxCommandEvent& event);
};

class kxSearchCodePanel : public kxSearchTab {
public:
    enum { ID_LIST = 6000, ID_SEARCH = 6001, ID_USER_SCHEMA = 6002, ID_ALL_SCHEMAS = 6003 };

    kxSearchCodePanel() = default;
    kxSearchCodePanel(wxWindow* parent, int id);

    void init() override;
    TextCtrl* GetEditor() override { return nullptr; }

    SourceSearchForm Form() const;
    std::vector<kxSearchThread::Statement> BuildStatements() const;

    void OnSearch(wxCommandEvent& event);
    void OnStatementEvent(kxStatementEvent& event);
    void OnSchemaClicked(wxCommandEvent& event);

    CodeListCtrl* GetList() const { return m_list; }
    wxComboBox* GetTextBox() const { return m_text; }
    wxCheckBox* GetWholeWord() const { return m_wholeWord; }
    wxCheckBox* GetCaseSensitive() const { return m_caseSensitive; }
    wxRadioBox* GetMode() const { return m_mode; }
    wxRadioButton* GetAllSchemas() const { return m_allSchemas; }
    wxTextCtrl* GetOwnerPattern() const { return m_ownerPattern; }
    wxCheckBox* GetTypeBox(int i) const { return m_typeBoxes[i]; }

private:
    wxPanel* CreateWhatPanel();
    wxPanel* CreateWherePanel();

    wxNotebook* m_notebook = nullptr;
    wxComboBox* m_text = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    wxCheckBox* m_caseSensitive = nullptr;
    wxRadioBox* m_mode = nullptr;
    wxRadioButton* m_userSchema = nullptr;
    wxRadioButton* m_allSchemas = nullptr;
    wxTextCtrl* m_ownerPattern = nullptr;
    wxCheckBox* m_typeBoxes[8] = {};
    wxButton* m_search = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    CodeListCtrl* m_list = nullptr;

    void ClearResults() override;
    wxString LoadResults(std::vector<kxSearchThread::Rows>& rows) override;

    wxDECLARE_DYNAMIC_CLASS(kxSearchCodePanel);
    wxDECLARE_EVENT_TABLE();
};
