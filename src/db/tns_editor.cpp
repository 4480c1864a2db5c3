/*
 * Shows a tnsnames.ora file as editable text beside a tree of its services or hosts, and runs
 * tnsping on the selected service. Loading puts the file at m_path into the text control and
 * parses it into m_tokens; both tree views are built from those tokens, not from the live text.
 * The modified flag of the text control decides when the user is asked to save and whether Save is
 * enabled. A service node carries its description and line, which link it to the text and mark it
 * as one that can be pinged.
 */
#include "db/tns_editor.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "db/db_host.h"
#include "db/net_names.h"
#include "db/run_program.h"

namespace {

// Indexes into the image list, so CreateLayout must add the pictures in this same order.
enum { IMAGE_FOLDER = 0, IMAGE_DATABASE = 1, IMAGE_COMPUTER = 2 };

// A theme icon by name, or the toolkit's own picture when the theme has none.
wxBitmap Picture(const char* themeName, const wxArtID& fallback, const wxArtClient& client, int size)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(wxString::FromAscii(themeName), client,
                                               wxSize(size, size));
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(fallback, client, wxSize(size, size));
    return bitmap;
}

wxString JoinCommand(const std::vector<wxString>& argv)
{
    // For display only: arguments are joined by single spaces without quoting, so "tnsping" and
    // "ORCL" give "tnsping ORCL". The program itself is started from the separate arguments.
    wxString line;
    for (const wxString& arg : argv)
        line << (line.empty() ? wxString() : wxString(wxS(" "))) << arg;
    return line;
}

}  // namespace

TnsEditor::TnsEditor(const wxString& path, wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style), m_path(path)
{
    // The controls must exist first, as loading writes to the text control. Handlers are bound
    // last, so selection events sent while the first tree is built do not reach OnSelChanged.
    CreateLayout();
    ParseTNSFile(m_path);
    ViewByService();

    Bind(wxEVT_TOOL, &TnsEditor::OnOpen, this, ID_OPEN);
    Bind(wxEVT_TOOL, &TnsEditor::OnSave, this, ID_SAVE);
    Bind(wxEVT_TOOL, &TnsEditor::OnSaveAs, this, ID_SAVE_AS);
    Bind(wxEVT_TOOL, &TnsEditor::OnRefresh, this, ID_REFRESH);
    Bind(wxEVT_TOOL, &TnsEditor::OnPing, this, ID_PING);
    Bind(wxEVT_TOOL, &TnsEditor::OnView, this, ID_VIEW);
    Bind(wxEVT_TREE_SEL_CHANGED, &TnsEditor::OnSelChanged, this, ID_TREE);
    Bind(wxEVT_UPDATE_UI, &TnsEditor::OnUpdateSave, this, ID_SAVE);
    Bind(wxEVT_UPDATE_UI, &TnsEditor::OnUpdatePing, this, ID_PING);
    Bind(wxEVT_BUTTON, &TnsEditor::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &TnsEditor::OnCancel, this, wxID_CANCEL);
}

TnsEditor::~TnsEditor()
{
    // Clears the status text a ping leaves behind. The token list holds plain pointers, so the
    // tokens must be released explicitly.
    wxLogStatus(wxEmptyString);
    ClearTnsTokens(m_tokens);
}

void TnsEditor::CreateLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT);
    m_toolbar->SetToolBitmapSize(wxSize(16, 16));
    const wxArtClient tb = wxART_TOOLBAR;
    m_toolbar->AddTool(ID_OPEN, _("open"), Picture("document-open", wxART_FILE_OPEN, tb, 16),
                       _("Open TnsNames.ora"));
    m_toolbar->AddTool(ID_SAVE, _("save"), Picture("document-save", wxART_FILE_SAVE, tb, 16),
                       _("Save"));
    m_toolbar->AddTool(ID_SAVE_AS, _("saveas"),
                       Picture("document-save-as", wxART_FILE_SAVE_AS, tb, 16), _("Save As.."));
    m_toolbar->AddSeparator();
    m_toolbar->AddTool(ID_PING, _("ping"),
                       Picture("network-transmit-receive", wxART_GO_FORWARD, tb, 16), _("Ping"));
    m_toolbar->AddTool(ID_REFRESH, _("refresh"), Picture("view-refresh", wxART_REDO, tb, 16),
                       _("Refresh"));
    m_toolbar->AddCheckTool(ID_VIEW, _("view"), Picture("view-list-tree", wxART_REPORT_VIEW, tb, 16),
                            wxNullBitmap, _("View by Service"));
    m_toolbar->Realize();
    top->Add(m_toolbar, 0, wxEXPAND);

    m_book = new wxNotebook(this, wxID_ANY);
    // The outer splitter has the tree and text in its upper pane and the output pages in its lower
    // one. With gravity 1.0 a change in height goes entirely to the upper pane.
    m_outer = new wxSplitterWindow(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_3D | wxSP_LIVE_UPDATE);
    m_outer->SetMinimumPaneSize(100);
    m_outer->SetSashGravity(1.0);

    m_inner = new wxSplitterWindow(m_outer, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_3D | wxSP_LIVE_UPDATE);
    m_inner->SetMinimumPaneSize(100);
    m_tree = new wxTreeCtrl(m_inner, ID_TREE, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_DEFAULT_STYLE);
    auto* images = new wxImageList(16, 16, true, 3);
    const wxArtClient other = wxART_OTHER;
    images->Add(Picture("folder-open", wxART_FOLDER_OPEN, other, 16));
    images->Add(Picture("network-server", wxART_HARDDISK, other, 16));
    images->Add(Picture("computer", wxART_HARDDISK, other, 16));
    // The tree takes ownership of the image list here.
    m_tree->AssignImageList(images);
    m_text = new wxStyledTextCtrl(m_inner, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_SUNKEN);
    m_text->SetCaretLineVisible(true);
    m_text->SetCaretLineBackground(wxColour(232, 242, 254));
    m_text->SetMarginWidth(0, m_text->TextWidth(wxSTC_STYLE_LINENUMBER, wxS("_9999")));
    m_inner->SplitVertically(m_tree, m_text, 250);

    m_lower = new wxNotebook(m_outer, wxID_ANY);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    for (wxTextCtrl** field : {&m_textField, &m_messageField}) {
        *field = new wxTextCtrl(m_lower, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY);
        (*field)->SetBackgroundColour(face);
    }
    // The page order matters: OnPing brings up the messages by selecting page 1.
    m_lower->AddPage(m_textField, _("Text"), true);
    m_lower->AddPage(m_messageField, _("Message"));
    m_outer->SplitHorizontally(m_inner, m_lower, -150);
    m_book->AddPage(m_outer, _("Info"), true);
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("&Ok")));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(top);
    Layout();
}

// Loads the text and tokens but leaves the tree to the caller. An empty path changes nothing.
void TnsEditor::ParseTNSFile(const wxString& path)
{
    if (path.empty())
        return;
    wxString text;
    ReadNetFile(path, text);
    m_text->SetText(text);
    // Setting the text counts as an edit. Emptying the history keeps undo from bringing back the
    // former content, and the save point makes GetModify false until the next change.
    m_text->EmptyUndoBuffer();
    m_text->SetSavePoint();
    ClearTnsTokens(m_tokens);
    ParseTnsTokens(text, m_tokens);
}

void TnsEditor::AppendName(const wxTreeItemId& parent, const wxString& name,
                           const wxString& description, int line)
{
    // The tree owns the data object and deletes it with the item. The -1 means no separate picture
    // for the selected state.
    m_tree->AppendItem(parent, name, IMAGE_DATABASE, -1, new kxTextData(description, line));
}

void TnsEditor::FinishTree(int count)
{
    const wxTreeItemId root = m_tree->GetRootItem();
    // Sorts only the direct children of the root; the level below keeps the order of the tokens.
    // With a count of 3 the root then reads "[3]" followed by the path.
    m_tree->SortChildren(root);
    m_tree->SetItemText(root, wxString::Format(wxS("[%d]%s"), count, m_path));
    m_tree->Expand(root);
}

void TnsEditor::ViewByService()
{
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot(m_path, IMAGE_FOLDER);
    wxTreeItemId last;
    int count = 0;
    // A host goes under the service name read last: the service ORCL followed by the tokens HOST
    // and db1 gives a node ORCL with the child db1. A HOST before the first service is skipped.
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const Additions::TnsToken* token = m_tokens[i];
        if (token->kind == Additions::tnsServiceName) {
            AppendName(root, token->text, token->description, token->line);
            // The new node is the last child only while the root is unsorted, which is why sorting
            // waits for FinishTree.
            last = m_tree->GetLastChild(root);
            ++count;
        } else if (token->text.Upper() == wxS("HOST") && i + 1 < m_tokens.size() && last.IsOk()) {
            // The item gets no data, so selecting it does not move the text and leaves ping
            // disabled.
            m_tree->AppendItem(last, m_tokens[i + 1]->text, IMAGE_COMPUTER);
        }
    }
    FinishTree(count);
}

wxTreeItemId TnsEditor::SearchTreeHost(const wxString& host)
{
    // Labels are compared exactly, so DB1 and db1 become two nodes. An invalid id means not found.
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = m_tree->GetRootItem();
    for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
         child = m_tree->GetNextChild(root, cookie))
        if (m_tree->GetItemText(child) == host)
            return child;
    return wxTreeItemId();
}

void TnsEditor::ViewByHost()
{
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot(m_path, IMAGE_FOLDER);
    // The latest service is remembered here and repeated under its hosts. If A lists h1 and B
    // lists h1 and h2, then h1 gets A and B, h2 gets B, and the count is 2, the number of distinct
    // hosts.
    wxString name, description;
    int line = 0;
    int count = 0;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const Additions::TnsToken* token = m_tokens[i];
        if (token->kind == Additions::tnsServiceName) {
            name = token->text;
            description = token->description;
            line = token->line;
        } else if (token->text.Upper() == wxS("HOST") && i + 1 < m_tokens.size()) {
            const wxString host = m_tokens[i + 1]->text;
            wxTreeItemId item = SearchTreeHost(host);
            if (!item.IsOk()) {
                item = m_tree->AppendItem(root, host, IMAGE_COMPUTER);
                ++count;
            }
            AppendName(item, name, description, line);
        }
    }
    FinishTree(count);
}

void TnsEditor::ShowTree()
{
    if (m_toolbar->GetToolState(ID_VIEW))
        ViewByHost();
    else
        ViewByService();
}

// Replaces the text with the content of the file, so the caller must have dealt with unsaved edits
// first.
void TnsEditor::RefreshTns()
{
    m_textField->Clear();
    ParseTNSFile(m_path);
    ShowTree();
}

bool TnsEditor::SaveText(const wxString& path)
{
    const std::string bytes = EncodeNetFileText(m_text->GetText());
    // Silences the toolkit's own error messages, so the return value is the caller's only sign of
    // failure. It is declared before the file so that it still holds while the file object is
    // destroyed.
    wxLogNull quiet;
    // Written beside the file and renamed over it: a failed save never
    // leaves a half-written tnsnames.ora.
    wxTempFile file(path);
    // The first step that fails ends the chain. Without Commit the temporary file is discarded and
    // the existing one stays as it was.
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

// True means the caller may go on: the user declined to save, or the save succeeded. Cancel and a
// failed write both give false.
bool TnsEditor::AskSave()
{
    const int answer =
        wxMessageBox(wxString::Format(_("%s had changed.Do you want to save the change?"), m_path),
                     _("Confirm"), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxNO)
        return true;
    return SaveText(m_path);
}

void TnsEditor::OnSave(wxCommandEvent&)
{
    if (!SaveText(m_path))
        return;
    m_text->EmptyUndoBuffer();
    m_text->SetSavePoint();
    RefreshTns();
}

void TnsEditor::OnSaveAs(wxCommandEvent&)
{
    wxFileName current(m_path);
    wxFileDialog dialog(this, _("Save File As"), current.GetPath(), m_path, wxS("*.*"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // m_path changes only after a successful write, so a failed attempt leaves later saves going
    // to the former file.
    if (SaveText(dialog.GetPath()))
        m_path = dialog.GetPath();
}

void TnsEditor::OnOpen(wxCommandEvent&)
{
    // The question comes before m_path changes, because AskSave writes to the current path.
    if (m_text->GetModify() && !AskSave())
        return;
    wxFileDialog dialog(this, _("Open File"), wxFileName(m_path).GetPath(), wxEmptyString,
                        wxS("TNS Files | *.ora"), wxFD_OPEN | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_path = dialog.GetPath();
    RefreshTns();
}

void TnsEditor::OnRefresh(wxCommandEvent&)
{
    if (m_text->GetModify() && AskSave())
        RefreshTns();
}

void TnsEditor::OnView(wxCommandEvent&)
{
    // The check state has already switched when this runs, and ShowTree reads it. The tree is
    // rebuilt from the tokens at hand, without reading the file again.
    m_textField->Clear();
    const bool byHost = m_toolbar->GetToolState(ID_VIEW);
    m_toolbar->SetToolShortHelp(ID_VIEW, byHost ? _("View by Host") : _("View by Service"));
    ShowTree();
}

void TnsEditor::OnSelChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk()) {
        if (auto* data = dynamic_cast<kxTextData*>(m_tree->GetItemData(item))) {
            m_textField->SetValue(data->GetText());
            m_text->GotoLine(data->GetLine());
            // Delayed until the tree has finished with the selection event, since the tree could
            // otherwise take the focus back.
            m_text->CallAfter([text = m_text] { text->SetFocus(); });
        }
    }
    event.Skip();
}

void TnsEditor::OnUpdateSave(wxUpdateUIEvent& event)
{
    event.Enable(m_text->GetModify());
}

void TnsEditor::OnUpdatePing(wxUpdateUIEvent& event)
{
    // Ping needs a net service name: one is selected in the tree.
    const wxTreeItemId item = m_tree->GetSelection();
    event.Enable(item.IsOk() && dynamic_cast<kxTextData*>(m_tree->GetItemData(item)) != nullptr);
}

std::vector<wxString> TnsEditor::PingCommand() const
{
    wxString program = DbHost().TnsPingPath();
    if (program.empty()) {
        // The stand-in beside the program's executable, else one found on PATH.
        const wxString beside =
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxS("/tnsping");
        program = wxFileName::IsFileExecutable(beside) ? beside : wxString(wxS("tnsping"));
    }
    std::vector<wxString> argv{program};
    // The label of the selected item becomes the only argument. With no selection the list holds
    // the program alone.
    const wxTreeItemId item = m_tree->GetSelection();
    if (item.IsOk())
        argv.push_back(m_tree->GetItemText(item));
    return argv;
}

void TnsEditor::ShowOutput(const wxString& title, const wxArrayString& lines)
{
    // A stream without output leaves no empty frame in the messages. The heading below builds the
    // command again from the current selection.
    if (lines.empty())
        return;
    wxString text = wxString::Format(wxS("--- %s of '%s' ---\n"), title,
                                     JoinCommand(PingCommand()));
    for (const wxString& line : lines)
        text << line << wxS("\n");
    text << wxString::Format(wxS("--- End of %s ---\n"), title.Lower());
    m_messageField->AppendText(text);
}

void TnsEditor::OnPing(wxCommandEvent&)
{
    const std::vector<wxString> argv = PingCommand();
    const wxString command = JoinCommand(argv);
    m_messageField->Clear();
    // The name goes to the program as one argument; only a plain name is
    // handed over at all.
    if (argv.size() > 1 && !IsSafeNetServiceName(argv[1])) {
        wxMessageBox(wxString::Format(_("\"%s\" is not a net service name that can be pinged."),
                                      argv[1]),
                     _("Message"), wxOK | wxCENTRE, this);
        return;
    }
    wxArrayString output, errors;
    const long code = RunProgram(argv, output, errors);
    const wxString status =
        wxString::Format(_("command '%s' terminated with exit code %ld."), command, code);
    // Passed through %s because percent signs in the command would otherwise be read as format
    // codes.
    wxLogStatus(wxS("%s"), status);
    // With -1 only the status is shown and both output lists are ignored. Other codes, zero or
    // not, go on to the output.
    if (code == -1) {
        wxMessageBox(status, _("Message"), wxOK | wxCENTRE, this);
    } else {
        ShowOutput(_("Output"), output);
        ShowOutput(_("Errors"), errors);
        wxString answer;
        // The last output line decides the message: if it contains OK the success text is shown,
        // otherwise the line itself. Without output the last error line is used, and failing that
        // the exit status.
        if (!output.empty())
            answer = output.Last().Contains(wxS("OK")) ? wxString(_("Tnsping Succefullly.."))
                                                       : output.Last();
        else
            answer = errors.empty() ? status : errors.Last();
        wxMessageBox(answer, _("Information"), wxOK | wxCENTRE, this);
    }
    m_lower->SetSelection(1);
}

void TnsEditor::OnOk(wxCommandEvent&)
{
    // Cancel in the question or a failed save keeps the dialog open.
    if (m_text->GetModify() && !AskSave())
        return;
    EndDialog(wxID_OK);
}

void TnsEditor::OnCancel(wxCommandEvent&)
{
    // Closes without asking, so unsaved edits are dropped.
    EndDialog(wxID_CANCEL);
}
