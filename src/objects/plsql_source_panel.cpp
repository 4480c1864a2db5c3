/*
 * Lists the compile errors of one stored unit in a tree and leads from an entry to its place in
 * the editor. ShowError stores line and position in each entry's item data, and the selection code
 * reads them back from there. The panel's event table and the handlers of ConnectErrorTree end in
 * the same two helpers, so both kinds of tree react alike. Filling the tree does not open the
 * error pane; that takes a call to ShowErrorPane.
 */
#include "objects/plsql_source_panel.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/tokenzr.h>

#include "core/error_help.h"
#include "core/frame_host.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"

// Creation by class name uses the default constructor, which leaves editor, tree and splitter null
// until Create runs.
wxIMPLEMENT_DYNAMIC_CLASS(kxPLSQLSourcePanel, wxPanel);

// The tree is a child of the splitter; its events reach the panel because command events climb the
// parent chain. The id here must match the one Create gives the tree.
wxBEGIN_EVENT_TABLE(kxPLSQLSourcePanel, wxPanel)
    EVT_TREE_ITEM_ACTIVATED(kxPLSQLSourcePanel::ID_ERRORS, kxPLSQLSourcePanel::OnItemActivated)
    EVT_TREE_SEL_CHANGED(kxPLSQLSourcePanel::ID_ERRORS, kxPLSQLSourcePanel::OnSelectionChanged)
wxEND_EVENT_TABLE()

namespace {

// The sash stands this far above the bottom while the error pane shows.
constexpr int kErrorPaneHeight = 100;

}  // namespace

wxString ErrorQuerySql(bool dbaViews, double serverVersion)
{
    // The fourth column exists only above 10, and ShowError uses the same test to decide whether
    // to read it. Change both together, or later reads slip into the wrong column.
    wxString sql = serverVersion > 10
                       ? "SELECT LINE,POSITION,TEXT,DECODE(attribute,'ERROR',0,1) attr FROM ALL_ERRORS "
                       : "SELECT LINE,POSITION,TEXT   FROM ALL_ERRORS ";
    sql += "WHERE OWNER = :a1<CHAR[31]> and NAME = :b1<CHAR[31]>  AND TYPE = :b2<CHAR[13]> ORDER BY SEQUENCE ";
    if (dbaViews)
        sql.Replace("ALL_ERRORS", "DBA_ERRORS");
    return sql;
}

void SetErrorTreeImages(wxTreeCtrl* tree)
{
    auto* images = new wxImageList(16, 16, true);
    images->Add(wxArtProvider::GetBitmap(wxART_ERROR, wxART_OTHER, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_WARNING, wxART_OTHER, wxSize(16, 16)));
    tree->AssignImageList(images);
}

void ShowError(const wxString& owner, const wxString& name, const wxString& type, wxTreeCtrl* tree)
{
    kxConnection* session = CurrentSession();
    if (!session || !tree)
        return;
    const bool warnings = session->GetVersion() > 10;
    kxValueList binds{kxWValue(owner), kxWValue(name), kxWValue(type)};
    kxQuery query(session, ErrorQuerySql(session->UseDbaViews(), session->GetVersion()), binds);
    wxTreeItemId root = tree->GetRootItem();
    if (!root.IsOk())
        root = tree->AddRoot("AA");
    // The query is built before this point, so an exception from its constructor leaves the old
    // entries in place and the tree unfrozen.
    tree->Freeze();
    tree->DeleteChildren(root);
    try {
        int n = 0;
        while (!query.eof()) {
            ++n;
            const int line = query.readValue().toInt();
            const int position = query.readValue().toInt();
            const wxString text = query.readValue();
            // Values are read in column order; without warnings the && skips the fourth read and
            // the entry gets image 0.
            const int image = warnings && query.readValue().toInt() != 0 ? 1 : 0;
            // A message of several lines becomes several entries with the same number and
            // position: if the second error reads "A\n\nB", the tree gets "[2]: A" and "[2]: B",
            // as STRTOK mode drops empty lines.
            wxStringTokenizer pieces(text, "\n", wxTOKEN_STRTOK);
            while (pieces.HasMoreTokens()) {
                const wxString piece = pieces.GetNextToken();
                tree->AppendItem(root, wxString::Format("[%d]: ", n) + piece, image, -1,
                                 new ErrMessageItemData(line, position));
            }
        }
    } catch (...) {
        // Freeze needs its matching Thaw on this way out too, or the tree would stop repainting.
        tree->Thaw();
        throw;
    }
    tree->Thaw();
}

kxPLSQLSourcePanel::kxPLSQLSourcePanel(wxWindow* parent, int id)
{
    Create(parent, id);
}

bool kxPLSQLSourcePanel::Create(wxWindow* parent, int id)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER))
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // Tall enough for the editor and the error pane before the panel has its
    // size: the errors of a loaded unit are shown that early, and a pane laid
    // out smaller than its scroll bars made GTK complain. The error pane
    // keeps its height as the panel grows.
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxSize(400, 4 * kErrorPaneHeight),
                                      wxSP_3D | wxNO_BORDER);
    m_splitter->SetSashGravity(1.0);
    m_splitter->SetMinimumPaneSize(50);
    sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 1);
    m_editor = new TextCtrl(m_splitter, ObjectsFrame(), 0, wxID_ANY, true);
    m_errors = new wxTreeCtrl(m_splitter, ID_ERRORS, wxDefaultPosition, wxDefaultSize,
                              wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_NO_LINES | wxTR_HAS_BUTTONS);
    m_errors->AddRoot("AA");
    SetErrorTreeImages(m_errors);
    m_errors->SetBackgroundColour(*wxLIGHT_GREY);
    // A negative sash position counts from the bottom: with a height of 400, -100 puts the sash at
    // about 300. Unsplit then hides the tree without deleting it, so ShowErrorPane can bring it
    // back.
    m_splitter->SplitHorizontally(m_editor, m_errors, -kErrorPaneHeight);
    m_splitter->Unsplit(m_errors);
    return true;
}

void kxPLSQLSourcePanel::ShowErrorPane()
{
    if (m_splitter->IsSplit())
        return;
    m_errors->Show();
    m_splitter->SplitHorizontally(m_editor, m_errors, -kErrorPaneHeight);
}

void kxPLSQLSourcePanel::HideErrorPane()
{
    if (m_splitter->IsSplit())
        m_splitter->Unsplit(m_errors);
}

bool kxPLSQLSourcePanel::IsErrorPaneShown() const
{
    return m_splitter->IsSplit();
}

void SelectErrorText(TextCtrl* editor, int line, int position)
{
    if (!editor || line < 1 || position < 1)
        return;
    editor->SelectText(line - 1, position, 5);
    if (editor->GetSelectionStart() == editor->GetSelectionEnd())
        editor->SelectText(line - 1, position, 3);
}

namespace {

void OpenErrorHelp(wxTreeCtrl* tree, wxTreeEvent& event)
{
    if (event.GetItem().IsOk())
        oerrDlg::oerr(tree->GetItemText(event.GetItem()));
    event.Skip();
}

// The focus request is queued on the editor, so it is dropped if the editor is destroyed first.
void SelectErrorOf(wxTreeCtrl* tree, TextCtrl* editor, wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk()) {
        if (auto* data = dynamic_cast<ErrMessageItemData*>(tree->GetItemData(item)))
            SelectErrorText(editor, data->line, data->position);
        // The caret goes back to the text once the tree has done its part.
        editor->CallAfter([editor] {
            if (editor->IsShownOnScreen())
                editor->SetFocus();
        });
    }
    event.Skip();
}

}  // namespace

// Call this once per tree: the handlers skip their events, so a second call would open the help
// twice. The lambdas hold bare pointers, so the editor must live as long as the tree sends events.
void ConnectErrorTree(wxTreeCtrl* tree, TextCtrl* editor)
{
    tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [tree](wxTreeEvent& event) { OpenErrorHelp(tree, event); });
    tree->Bind(wxEVT_TREE_SEL_CHANGED,
               [tree, editor](wxTreeEvent& event) { SelectErrorOf(tree, editor, event); });
}

void kxPLSQLSourcePanel::SelectErrorText(int line, int position)
{
    ::SelectErrorText(m_editor, line, position);
}

void kxPLSQLSourcePanel::HighLightError()
{
    wxTreeItemIdValue cookie;
    wxTreeItemId first = m_errors->GetFirstChild(m_errors->GetRootItem(), cookie);
    if (!first.IsOk())
        return;
    // In a multiple-selection tree SelectItem adds to the selection, so older entries would stay
    // marked without this.
    m_errors->UnselectAll();
    m_errors->SelectItem(first);
    if (auto* data = dynamic_cast<ErrMessageItemData*>(m_errors->GetItemData(first)))
        SelectErrorText(data->line, data->position);
}

void kxPLSQLSourcePanel::OnItemActivated(wxTreeEvent& event)
{
    OpenErrorHelp(m_errors, event);
}

void kxPLSQLSourcePanel::OnSelectionChanged(wxTreeEvent& event)
{
    SelectErrorOf(m_errors, m_editor, event);
}
