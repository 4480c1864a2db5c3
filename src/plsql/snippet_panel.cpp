/*
 * Shows the snippet catalog as a dockable tree and lets the user change it. The tree is the
 * working copy: PopulateSnippet fills it from the file, OnCatalog changes it through the entry
 * dialog, and SaveToFile rebuilds the nodes from it with NodeOf. Each item carries a
 * SnippetTreeData that the tree owns and that the edit dialog writes into directly. Whether
 * changes are unsaved is held in the enabled state of the Save tool, which the destructor also
 * consults. ToggleSnippetPane builds the panel on first use and afterwards only shows or hides it.
 */
#include "plsql/snippet_panel.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/dnd.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "core/art.h"
#include "core/command_table.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/tool_tabs.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "widgets/menu_tool_bar.h"

namespace {

// The pane's lookup key in the AUI manager, kept untranslated so that it is the same in every
// language.
const char* const kPane = "Code Snippet";

// These are indexes into the image list, so their order must match the order of the Add calls in
// Init.
enum { IMG_BOOK, IMG_BOOK_OPEN, IMG_FOLDER, IMG_FOLDER_OPEN, IMG_CODE };

void LogGeneral(int kind, const wxString& text)
{
    // Without a message manager the text is dropped.
    if (msgManager)
        msgManager->AppendMsg(static_cast<Message::MessageType>(kind), text, "General");
}

// Picks the tree images for a kind. A selected index of -1 makes the tree use the normal image for
// a selected snippet as well.
void Images(int kind, int& normal, int& selected)
{
    switch (kind) {
    case SnippetNode::GROUP:
        normal = IMG_BOOK_OPEN;
        selected = IMG_BOOK;
        break;
    case SnippetNode::FOLDER:
        normal = IMG_FOLDER_OPEN;
        selected = IMG_FOLDER;
        break;
    default:
        normal = IMG_CODE;
        selected = -1;
        break;
    }
}

}  // namespace

// The order matters: Init creates the tree that PopulateSnippet fills, and CreateSnippetFile runs
// before the load so that a first start shows the built-in catalog. The handlers are bound last,
// so filling the tree does not reach them. A file that cannot be written is only logged, and the
// panel still opens.
kxCodeSnippetPanel::kxCodeSnippetPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(250, 400), wxTAB_TRAVERSAL | wxNO_BORDER)
{
    m_path = SnippetFilePath(Options::GetOption("ConfigPath"));
    Init();
    wxString error;
    if (!CreateSnippetFile(m_path, error))
        LogGeneral(Message::Error, wxString::Format(_("The code snippet file %s was not written: %s"),
                                                    m_path, error));
    PopulateSnippet();
    Bind(wxEVT_SIZE, &kxCodeSnippetPanel::OnSize, this);
    // The range also covers ID_EDIT, which lies between the two: 6000, 6001 and 6002. An id
    // inserted here would reach OnCatalog as well.
    Bind(wxEVT_TOOL, &kxCodeSnippetPanel::OnCatalog, this, ID_NEW, ID_DELETE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { PasteToEditor(); }, ID_PASTE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { SaveToFile(); }, ID_SAVE);
    Bind(wxEVT_UPDATE_UI, &kxCodeSnippetPanel::OnToolEditUpdateUI, this, ID_PASTE);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &kxCodeSnippetPanel::OnItemSelectionChanged, this);
    m_tree->Bind(wxEVT_TREE_BEGIN_DRAG, &kxCodeSnippetPanel::OnTreeBeginDrag, this);
}

// The child windows still exist while this body runs, so the tree can be read for the last save. A
// failure is logged, and the changes are then lost with the panel.
kxCodeSnippetPanel::~kxCodeSnippetPanel()
{
    if (IsModified())
        SaveToFile();
}

void kxCodeSnippetPanel::InitToolBar()
{
    m_toolBar = new wxMenuToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_FLAT | wxNO_BORDER | wxTB_HORIZONTAL);
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    m_toolBar->AddTool(ID_NEW, _("New"), FrameBitmap("new", 20), _("New"));
    m_toolBar->AddTool(ID_EDIT, _("Edit"), wxArtProvider::GetBitmap(wxART_EDIT, wxART_TOOLBAR, wxSize(20, 20)),
                       _("Edit"));
    m_toolBar->AddTool(ID_DELETE, _("Delete"), FrameBitmap("drop", 20), _("Delete"));
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_PASTE, _("paste"), FrameBitmap("paste", 20), _("Paste Snippet into Editor"));
    m_toolBar->AddTool(ID_SAVE, _("Save"), FrameBitmap("save", 20), _("Save to disk"));
    m_toolBar->Realize();
    // Relies on the tool ids being consecutive, 6000 to 6004. Later a selection enables New, Edit
    // and Delete, the update handler decides on Paste, and SetModified switches Save.
    for (int id = ID_NEW; id <= ID_SAVE; ++id)
        m_toolBar->EnableTool(id, false);
}

void kxCodeSnippetPanel::Init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    InitToolBar();
    sizer->Add(m_toolBar, 0, wxGROW);
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3DSASH | wxSP_LIVE_UPDATE);
    m_splitter->SetMinimumPaneSize(20);
    m_tree = new wxTreeCtrl(m_splitter, ID_TREE, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    auto* images = new wxImageList(16, 16);
    const wxSize s(16, 16);
    // Added in the order of the IMG_ constants: this one gets index 0, IMG_BOOK.
    images->Add(wxArtProvider::GetBitmap(wxART_HELP_BOOK, wxART_OTHER, s));
    images->Add(wxArtProvider::GetBitmap(wxART_HELP_PAGE, wxART_OTHER, s));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, s));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_OTHER, s));
    const wxBitmap code = FrameBitmap("sqleditor", 16);
    // The fallback keeps the IMG_CODE index filled when the frame's bitmap is not available.
    images->Add(code.IsOk() ? code : wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, s));
    // AssignImageList gives the list to the tree, which deletes it; SetImageList would leave it to
    // the panel.
    m_tree->AssignImageList(images);
    m_infoText = new wxTextCtrl(m_splitter, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    // A negative position counts from the bottom, so the description starts 50 pixels high. The
    // gravity of 1.0 gives any change in height to the tree.
    m_splitter->SplitHorizontally(m_tree, m_infoText, -50);
    m_splitter->SetSashGravity(1.0);
    sizer->Add(m_splitter, 1, wxGROW);
    SetSizer(sizer);
}

// Appends the node and then its subtree. The new SnippetTreeData belongs to the tree from here on
// and is deleted with its item.
void kxCodeSnippetPanel::AddNode(const wxTreeItemId& parent, const SnippetNode& node)
{
    int normal = 0, selected = 0;
    Images(node.kind, normal, selected);
    const wxTreeItemId item =
        m_tree->AppendItem(parent, node.name, normal, selected,
                           new SnippetTreeData(node.name, node.code, node.info, node.kind));
    for (const SnippetNode& child : node.children)
        AddNode(item, child);
    // Done after the children are added, since an item without children has nothing to expand.
    // Folders are left closed.
    if (node.kind == SnippetNode::GROUP)
        m_tree->Expand(item);
}

void kxCodeSnippetPanel::PopulateSnippet()
{
    m_tree->DeleteAllItems();
    // The root is hidden by wxTR_HIDE_ROOT and carries no SnippetTreeData, so the handlers that
    // look for data skip it.
    const wxTreeItemId root = m_tree->AddRoot("HOME");
    if (!wxFileExists(m_path)) {
        LogGeneral(Message::Information,
                   wxString::Format(_("Code Snippet file does not exists %s"), m_path));
        return;
    }
    std::vector<SnippetNode> groups;
    // A file that cannot be read or parsed leaves the tree with its root alone. This return comes
    // before Freeze, so no Thaw is owed.
    if (!LoadSnippetFile(m_path, groups))
        return;
    m_tree->Freeze();
    for (const SnippetNode& group : groups)
        AddNode(root, group);
    wxTreeItemIdValue cookie;
    // Groups are already open from AddNode; this also opens a folder that stands at the top level.
    for (wxTreeItemId item = m_tree->GetFirstChild(root, cookie); item.IsOk();
         item = m_tree->GetNextChild(root, cookie))
        m_tree->Expand(item);
    m_tree->Thaw();
}

// Rebuilds the node from the tree, the reverse of AddNode, so children come out in their present
// tree order. An item without data, such as the hidden root, keeps the defaults: an empty name and
// kind CODE.
SnippetNode kxCodeSnippetPanel::NodeOf(const wxTreeItemId& item) const
{
    SnippetNode node;
    if (auto* data = dynamic_cast<SnippetTreeData*>(m_tree->GetItemData(item))) {
        node.name = data->name;
        node.code = data->code;
        node.info = data->info;
        node.kind = data->kind;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        node.children.push_back(NodeOf(child));
    return node;
}

// The Save tool's state is the only record of unsaved changes. Enabling or disabling that tool for
// another reason would change what the destructor saves.
bool kxCodeSnippetPanel::IsModified() const
{
    return m_toolBar && m_toolBar->GetToolEnabled(ID_SAVE);
}

void kxCodeSnippetPanel::SetModified(bool modified)
{
    m_toolBar->EnableTool(ID_SAVE, modified);
}

bool kxCodeSnippetPanel::SaveToFile()
{
    // The root stands for no catalog entry, so only its children are written.
    const SnippetNode all = NodeOf(m_tree->GetRootItem());
    wxString error;
    if (!SaveSnippetFile(m_path, all.children, error)) {
        LogGeneral(Message::Error,
                   wxString::Format(_("The code snippets were not saved to %s: %s"), m_path, error));
        // Save stays enabled, so the user can try again, and the destructor will try once more.
        return false;
    }
    SetModified(false);
    return true;
}

void kxCodeSnippetPanel::PasteToEditor()
{
    const wxTreeItemId item = m_tree->GetSelection();
    auto* data = item.IsOk() ? dynamic_cast<SnippetTreeData*>(m_tree->GetItemData(item)) : nullptr;
    kxFrameHost* frame = ObjectsFrame();
    TextCtrl* editor = frame ? frame->currentEditor() : nullptr;
    // Checked here as well as in OnToolEditUpdateUI, because this method is public and can be
    // called whatever the tool's state.
    if (!data || data->kind != SnippetNode::CODE || !editor)
        return;
    editor->InsertText(editor->GetCurrentPos(), data->code);
}

void kxCodeSnippetPanel::OnToolEditUpdateUI(wxUpdateUIEvent& event)
{
    const wxTreeItemId item = m_tree->GetSelection();
    auto* data = item.IsOk() ? dynamic_cast<SnippetTreeData*>(m_tree->GetItemData(item)) : nullptr;
    kxFrameHost* frame = ObjectsFrame();
    // Paste depends on the current editor as well as on the selection, so it is worked out at each
    // update event instead of when the selection changes.
    event.Enable(data && data->kind == SnippetNode::CODE && frame && frame->currentEditor());
}

void kxCodeSnippetPanel::OnItemSelectionChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    auto* data = item.IsOk() ? dynamic_cast<SnippetTreeData*>(m_tree->GetItemData(item)) : nullptr;
    // Without an entry, the description and the tools stay as they are.
    if (!data)
        return;
    m_infoText->SetValue(data->info);
    // A group offers only New, while folders and snippets can also be edited and deleted.
    const bool editable = data->kind != SnippetNode::GROUP;
    m_toolBar->EnableTool(ID_EDIT, editable);
    m_toolBar->EnableTool(ID_DELETE, editable);
    m_toolBar->EnableTool(ID_NEW, true);
}

void kxCodeSnippetPanel::OnTreeBeginDrag(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    auto* data = item.IsOk() ? dynamic_cast<SnippetTreeData*>(m_tree->GetItemData(item)) : nullptr;
    if (!data || data->kind != SnippetNode::CODE)
        return;
    // The event is not allowed, so the tree starts no drag of its own; the snippet's code travels
    // as plain text instead. The result of the drop is ignored, so the item stays in the tree even
    // when the target reports a move.
    wxTextDataObject text(data->code);
    wxDropSource source(text, this);
    source.DoDragDrop(wxDrag_AllowMove);
}

// Handles New, Edit and Delete on the selected item. Each path changes the tree and marks it
// modified; the file stays as it was until SaveToFile runs.
void kxCodeSnippetPanel::OnCatalog(wxCommandEvent& event)
{
    const wxTreeItemId selected = m_tree->GetSelection();
    auto* data =
        selected.IsOk() ? dynamic_cast<SnippetTreeData*>(m_tree->GetItemData(selected)) : nullptr;
    switch (event.GetId()) {
    case ID_NEW: {
        SnippetCatalog dialog(nullptr, this, wxID_ANY, _("Add To Catalog"));
        if (dialog.ShowModal() != wxID_OK)
            return;
        // After OK the dialog has made this object and does not delete it. It must be either given
        // to the tree or deleted here, as happens when no entry is selected to place it by.
        SnippetTreeData* made = dialog.GetData();
        if (!data || !made) {
            delete made;
            return;
        }
        // A new entry goes into the selected group or folder, but beside a selected snippet. With
        // snippet A in folder F, selecting either A or F puts the entry in F.
        const wxTreeItemId parent =
            data->kind == SnippetNode::CODE ? m_tree->GetItemParent(selected) : selected;
        int normal = 0, chosen = 0;
        Images(made->kind, normal, chosen);
        const wxString name = made->name;
        // The tree owns the made data from this call on.
        const wxTreeItemId item = m_tree->AppendItem(parent, name, normal, chosen, made);
        // Sorting changes the saved file too, since NodeOf follows the tree's order.
        m_tree->SortChildren(parent);
        // Selecting the new item runs OnItemSelectionChanged, which shows its description and sets
        // the tools.
        m_tree->SelectItem(item);
        SetModified(true);
        break;
    }
    case ID_EDIT: {
        if (!data)
            return;
        // The dialog gets the tree's own data object and OnOK writes into it, so after OK only the
        // label and the description need refreshing. Cancel leaves the object untouched.
        SnippetCatalog dialog(data, this, wxID_ANY,
                              wxString::Format(_("Edit %s"), data->name));
        if (dialog.ShowModal() != wxID_OK || !dialog.IsDataModified())
            return;
        m_tree->SetItemText(selected, data->name);
        // Set directly, because selecting an item that is already selected need not raise a
        // selection event.
        m_infoText->SetValue(data->info);
        if (m_tree->GetItemParent(selected).IsOk())
            m_tree->SortChildren(m_tree->GetItemParent(selected));
        m_tree->SelectItem(selected);
        SetModified(true);
        break;
    }
    case ID_DELETE: {
        if (!selected.IsOk())
            return;
        wxString question = wxString::Format(_("Delete \"%s\""), m_tree->GetItemText(selected));
        // For a folder F with entries the question reads: Delete "F" and all it child items?
        if (m_tree->ItemHasChildren(selected))
            question += _(" and all it child items");
        question += "?";
        wxMessageDialog ask(this, question, _("Confirmation"),
                            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (ask.ShowModal() != wxID_YES)
            return;
        // Removes the whole subtree along with the data objects of its items.
        m_tree->Delete(selected);
        SetModified(true);
        break;
    }
    default:
        break;
    }
}

void kxCodeSnippetPanel::OnSize(wxSizeEvent& event)
{
    // Skipping lets the default handling lay out the sizer as well.
    event.Skip();
    // Puts the sash back 50 pixels above the bottom, undoing a position the user dragged it to. A
    // height of 400 gives 350; a height of 60 would give 10, so the minimum of 20 applies.
    if (m_splitter && m_splitter->IsSplit())
        m_splitter->SetSashPosition(std::max(20, m_splitter->GetSize().GetHeight() - 50));
}

// ---- the entry dialog ----------------------------------------------------------

SnippetCatalog::SnippetCatalog(SnippetTreeData* data, wxWindow* parent, int id,
                               const wxString& title, const wxPoint& pos, const wxSize& size,
                               long style)
    : wxDialog(parent, id, title, pos, size, style), m_data(data)
{
    // Init makes the controls, PopulateCatalog sets the type, and ReArrangePage reads it to choose
    // the pages. Setting the radio box in code raises no event, so the last call has to be made
    // here.
    Init();
    PopulateCatalog();
    ReArrangePage();
    Bind(wxEVT_BUTTON, &SnippetCatalog::OnOK, this, ID_OK);
    Bind(wxEVT_RADIOBOX, &SnippetCatalog::OnTypeSelected, this, ID_TYPE);
}

void SnippetCatalog::Init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_nameText = new wxTextCtrl(this, wxID_ANY);
    m_nameText->SetMaxLength(100);
    nameRow->Add(m_nameText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(nameRow, 0, wxGROW);
    const wxString choices[] = {_("Code Snippet"), _("Folder")};
    m_typeRadio = new wxRadioBox(this, ID_TYPE, _("Entry Type"), wxDefaultPosition, wxDefaultSize, 2,
                                 choices, 2, wxRA_SPECIFY_COLS);
    // Index 0 is a snippet and 1 a folder; PopulateCatalog, ReArrangePage and OnOK rely on this
    // order of choices.
    m_typeRadio->SetSelection(0);
    sizer->Add(m_typeRadio, 0, wxGROW | wxALL, 5);
    m_pages = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);
    m_codeText = new wxTextCtrl(m_pages, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_PROCESS_TAB);
    m_infoText = new wxTextCtrl(m_pages, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_PROCESS_TAB);
    sizer->Add(m_pages, 1, wxGROW | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_OK, _("&OK")), 0, wxALL, 5);
    auto* cancel = new wxButton(this, ID_CANCEL, _("&Cancel"));
    cancel->SetDefault();
    buttons->Add(cancel, 0, wxALL, 5);
    // With this id set, wxDialog itself ends the dialog for both Escape and the Cancel button, so
    // no handler is bound for them.
    SetEscapeId(ID_CANCEL);
    sizer->Add(buttons, 0, wxGROW);
    SetSizer(sizer);
}

void SnippetCatalog::PopulateCatalog()
{
    if (!m_data)
        return;
    // ChangeValue raises no text event and leaves the control unmodified, so IsDataModified
    // reports only what the user types afterwards.
    m_nameText->ChangeValue(m_data->name);
    m_codeText->ChangeValue(m_data->code);
    m_infoText->ChangeValue(m_data->info);
    m_typeRadio->SetSelection(m_data->kind == SnippetNode::FOLDER ? 1 : 0);
    // The type of an existing entry is fixed, and OnOK does not write the kind when editing.
    m_typeRadio->Enable(false);
}

void SnippetCatalog::ReArrangePage()
{
    // RemovePage, unlike DeletePage, keeps the window, so typed text survives a change of type and
    // the controls can be added again.
    while (m_pages->GetPageCount() > 0)
        m_pages->RemovePage(0);
    if (m_typeRadio->GetSelection() == 1) {
        // The code box is still a child of the notebook after its page is removed, so it must be
        // hidden for a folder.
        m_codeText->Hide();
        m_pages->AddPage(m_infoText, _("Information"), true);
    } else {
        m_codeText->Show();
        m_pages->AddPage(m_codeText, _("Snippet"), true);
        m_pages->AddPage(m_infoText, _("Information"));
    }
}

void SnippetCatalog::OnTypeSelected(wxCommandEvent&)
{
    ReArrangePage();
}

bool SnippetCatalog::IsDataModified() const
{
    return m_nameText->IsModified() || m_codeText->IsModified() || m_infoText->IsModified();
}

void SnippetCatalog::OnOK(wxCommandEvent&)
{
    // Only a trimmed copy is tested: three spaces are refused, while a name with trailing spaces
    // is stored as typed. Returning without Skip keeps wxDialog's own OK handling from closing the
    // dialog.
    if (wxString(m_nameText->GetValue()).Trim(true).empty()) {
        wxMessageDialog(this, _("Name field can not be blank"), _("Error"), wxOK | wxICON_WARNING)
            .ShowModal();
        return;
    }
    if (m_data) {
        m_data->name = m_nameText->GetValue();
        m_data->code = m_codeText->GetValue();
        m_data->info = m_infoText->GetValue();
    } else {
        const int kind = m_typeRadio->GetSelection() == 1 ? SnippetNode::FOLDER : SnippetNode::CODE;
        // Code typed before switching to Folder is still in the hidden box, so it is left out for
        // a folder.
        m_data = new SnippetTreeData(m_nameText->GetValue(),
                                     kind == SnippetNode::CODE ? m_codeText->GetValue() : wxString(),
                                     m_infoText->GetValue(), kind);
    }
    // EndModal is valid only while the dialog runs modally; otherwise just the result is recorded.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

// ---- the pane ----------------------------------------------------------------

void ToggleSnippetPane(wxWindow* window)
{
    // A window that is no frame host is ignored.
    auto* frame = dynamic_cast<kxFrameHost*>(window);
    if (!frame)
        return;
    wxAuiManager& manager = frame->GetAuiManager();
    bool show = true;
    // The panel is built only when the manager has no such pane, and a newly built one is always
    // shown.
    if (!manager.GetPane(kPane).IsOk()) {
        auto* panel = new kxCodeSnippetPanel(frame->FrameWindow());
        wxAuiPaneInfo info;
        wxString layout;
        if (wxConfigBase* config = frame->GetAppSettings()) {
            config->SetPath("/General");
            config->Read("SnippetLayout", &layout);
        }
        if (!layout.empty())
            manager.LoadPaneInfo(layout, info);
        else
            info.Name(kPane)
                .Caption(_("Code Snippet"))
                .Float()
                .FloatingPosition(150, 100)
                .FloatingSize(260, 420)
                .Layer(1)
                .Position(1)
                .CloseButton(true)
                .PinButton(true)
                .MaximizeButton(false);
        // A loaded layout brings its own name and visibility. Both are set again, so that later
        // lookups by kPane find the pane and it appears now.
        info.Name(kPane).Show();
        manager.AddPane(panel, info);
    } else {
        show = !manager.GetPane(kPane).IsShown();
    }
    manager.GetPane(kPane).Show(show);
    if (wxMenuBar* bar = frame->FrameWindow()->GetMenuBar())
        if (bar->FindItem(ID_CODE_SNIPPET))
            bar->Check(ID_CODE_SNIPPET, show);
    if (wxToolBar* tools = frame->GetToolbar("funcToolBar"))
        if (tools->FindById(ID_CODE_SNIPPET))
            tools->ToggleTool(ID_CODE_SNIPPET, show);
    // AUI applies the added pane and the changed visibility only on Update.
    manager.Update();
}

void RegisterSnippetPane()
{
    RegisterFrameCommand(ID_CODE_SNIPPET, &ToggleSnippetPane);
}
