#include "core/message_manager.h"

#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include "core/error_help.h"
#include "core/frame_host.h"
#include "core/output_policy.h"

MessageManager* msgManager = nullptr;

namespace {

enum { ID_LOG_CLEAR = 6000, ID_LOG_COPY = 6001, ID_LOG_SELECT_ALL = 6002 };

// Every log tree shares one window id, taken once from the toolkit.
wxWindowID LogTreeId()
{
    static const wxWindowID id = wxWindow::NewControlId();
    return id;
}

const char* const kRootLabel = "Messages";

}  // namespace

wxString GeneralLogName()
{
    return wxGetTranslation("General");
}

wxArrayString SplitMessageLines(const wxString& text)
{
    return wxStringTokenize(text, "\n", wxTOKEN_STRTOK);
}

MessageLog::MessageLog(wxNotebook* notebook)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxCLIP_CHILDREN, "panel"),
      m_notebook(notebook)
{
}

namespace {

// A session's log is named after its connect text, which may be a whole
// descriptor: GTK never lets a notebook be narrower than its tabs, so a
// tab that long would squeeze the pane's contents below their size. The
// middle goes; the user and the session's number stay readable.
wxString TabLabel(const wxString& name)
{
    const size_t kept = 20;
    if (name.length() <= 2 * kept + 1)
        return name;
    return name.Left(kept) + wxString::FromUTF8("\u2026") + name.Right(kept);
}

}  // namespace

void MessageLog::CreateLog(const wxString& name)
{
    // The page keeps this size until the pane is shown; a tab laid out at
    // the toolkit's tiny default size gives its scroll bars negative room.
    SetSize(m_notebook->GetClientSize());
    m_notebook->AddPage(this, TabLabel(name), false);
    m_pageIndex = static_cast<int>(m_notebook->GetPageCount()) - 1;
}

SimpleListLog::SimpleListLog(wxNotebook* notebook, const wxString& name) : MessageLog(notebook)
{
    Init(name);
}

void SimpleListLog::Init(const wxString& name)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_tree = new wxTreeCtrl(this, LogTreeId(), wxDefaultPosition, wxDefaultSize,
                            wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_NO_LINES | wxTR_NO_BUTTONS);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);

    const wxSize size(16, 16);
    auto* images = new wxImageList(16, 16, true, 3);
    images->Add(wxArtProvider::GetBitmap(wxART_ERROR, wxART_OTHER, size));
    images->Add(wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_OTHER, size));
    images->Add(wxArtProvider::GetBitmap(wxART_TIP, wxART_OTHER, size));
    m_tree->AssignImageList(images);
    m_tree->AddRoot(kRootLabel);

    wxAcceleratorEntry keys[3];
    keys[0].Set(wxACCEL_CTRL, WXK_DELETE, ID_LOG_CLEAR);
    keys[1].Set(wxACCEL_CTRL, 'C', ID_LOG_COPY);
    keys[2].Set(wxACCEL_CTRL, 'A', ID_LOG_SELECT_ALL);
    SetAcceleratorTable(wxAcceleratorTable(3, keys));

    Bind(wxEVT_MENU, &SimpleListLog::OnClear, this, ID_LOG_CLEAR);
    Bind(wxEVT_MENU, &SimpleListLog::OnCopy, this, ID_LOG_COPY);
    Bind(wxEVT_MENU, &SimpleListLog::OnSelectAll, this, ID_LOG_SELECT_ALL);
    m_tree->Bind(wxEVT_TREE_ITEM_MENU, &SimpleListLog::OnContextMenu, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &SimpleListLog::OnItemActivated, this);

    CreateLog(name);
}

void SimpleListLog::AddLog(Message::MessageType kind, const wxString& text, bool)
{
    const wxArrayString lines = SplitMessageLines(text);
    if (lines.empty())
        return;
    const int image = (kind >= Message::Error && kind <= Message::ServerOutput) ? kind : -1;
    wxTreeItemId last;
    m_tree->Freeze();
    for (const wxString& line : lines) {
        last = m_tree->AppendItem(m_tree->GetRootItem(), line, image, image);
        if (kind == Message::Error)
            m_tree->SetItemTextColour(last, *wxRED);
        else if (kind == Message::ServerOutput)
            m_tree->SetItemTextColour(last, *wxBLUE);
    }
    m_tree->Thaw();
    m_tree->EnsureVisible(last);
}

void SimpleListLog::RemoveTab(const wxString&)
{
    // Found by its window: the tab shows a shortened name.
    const int page = m_notebook->FindPage(this);
    if (page != wxNOT_FOUND)
        m_notebook->DeletePage(page);
}

void SimpleListLog::Clear()
{
    m_tree->Freeze();
    m_tree->DeleteAllItems();
    m_tree->AddRoot(kRootLabel);
    m_tree->Thaw();
}

wxArrayString SimpleListLog::GetLines() const
{
    wxArrayString lines;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_tree->GetFirstChild(m_tree->GetRootItem(), cookie); item.IsOk();
         item = m_tree->GetNextChild(m_tree->GetRootItem(), cookie))
        lines.Add(m_tree->GetItemText(item));
    return lines;
}

void SimpleListLog::OnClear(wxCommandEvent&)
{
    Clear();
}

void SimpleListLog::OnCopy(wxCommandEvent&)
{
    wxArrayTreeItemIds selected;
    if (m_tree->GetSelections(selected) == 0)
        return;
    wxString text;
    for (size_t i = 0; i < selected.size(); ++i)
        text << m_tree->GetItemText(selected[i]) << "\n";
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

void SimpleListLog::OnSelectAll(wxCommandEvent&)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_tree->GetFirstChild(m_tree->GetRootItem(), cookie); item.IsOk();
         item = m_tree->GetNextChild(m_tree->GetRootItem(), cookie))
        m_tree->SelectItem(item, true);
}

void SimpleListLog::OnContextMenu(wxTreeEvent&)
{
    wxMenu menu;
    auto* clear = new wxMenuItem(&menu, ID_LOG_CLEAR, wxGetTranslation("Clear All\tCtrl+Del"));
    clear->SetBitmap(wxArtProvider::GetBitmap(wxART_DELETE, wxART_MENU));
    menu.Append(clear);
    auto* copy = new wxMenuItem(&menu, ID_LOG_COPY, wxGetTranslation("Copy\tCtrl+C"));
    copy->SetBitmap(wxArtProvider::GetBitmap(wxART_COPY, wxART_MENU));
    menu.Append(copy);
    menu.Append(ID_LOG_SELECT_ALL, wxGetTranslation("Select All\tCtrl+A"));
    PopupMenu(&menu);
}

void SimpleListLog::OnItemActivated(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk())
        oerrDlg::oerr(m_tree->GetItemText(item));
    event.Skip();
}

MessageManager::MessageManager(wxWindow* parent)
    : wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM | wxCLIP_CHILDREN,
                 "notebook")
{
    // Room for the first tab's lines before the frame sizes the pane.
    SetSize(FromDIP(wxSize(600, 200)));
    const wxString general = GeneralLogName();
    DoAddLog(general, new SimpleListLog(this, general));
}

int MessageManager::DoAddLog(wxString name, MessageLog* log)
{
    m_logs[name] = log;
    return log->GetPageIndex();
}

MessageLog* MessageManager::FindLog(const wxString& logName) const
{
    auto it = m_logs.find(logName);
    return it == m_logs.end() ? nullptr : it->second;
}

void MessageManager::AppendMsg(Message::MessageType kind, const wxString& text,
                               const wxString& logName)
{
    // A message never takes the keyboard from where the user works. GTK
    // hands it to a notebook page it selects whenever it believes the focus
    // was on the page before, and that belief can outlive the focus (the
    // first log's list had it as the frame was built, before the pane was
    // hidden): the first error of a run then took the keyboard from the
    // editor, and the next keys went into the new log's list.
    wxWindow* const focused = wxWindow::FindFocus();
    const bool outside = !focused || !IsDescendant(focused);
    wxWeakRef<wxWindow> keep(outside ? focused : nullptr);

    // Shown before a new log's tab goes in: showing the pane lays the frame
    // out and paints it at once, before GTK has placed a tab added since.
    // A pane already shown stays as it is.
    if (ShowOutputOn(kind) && !IsShown()) {
        if (auto* frame = dynamic_cast<kxFrameHost*>(GetParent()))
            frame->ShowOutputWindow(true);
    }
    MessageLog* log = FindLog(logName);
    if (!log) {
        HoldPaintingUntilLaidOut();
        log = new SimpleListLog(this, logName);
        DoAddLog(logName, log);
    }
    // Earlier removals move pages, so the page is looked up by its window.
    const int page = FindPage(log);
    if (page != wxNOT_FOUND && page != GetSelection())
        SetSelection(page);
    log->AddLog(kind, text, true);
    if (keep && wxWindow::FindFocus() != keep)
        keep->SetFocus();
}

// A tab added while the caller is still building its window (a tool tab
// whose construction logs) would be drawn with no size by the first
// synchronous paint that comes before GTK's layout: the tab notebooks of
// the toolkit paint at once while they size themselves, in that very
// layout. Painting resumes once the event loop is idle again, after GTK has
// laid the window out.
void MessageManager::HoldPaintingUntilLaidOut()
{
    if (m_paintingHeld)
        return;
    m_paintingHeld = true;
    Freeze();
    CallAfter([this] {
        m_paintingHeld = false;
        Thaw();
    });
}

void MessageManager::RemoveLog(const wxString& logName)
{
    auto it = m_logs.find(logName);
    if (it == m_logs.end())
        return;
    MessageLog* log = it->second;
    m_logs.erase(it);
    log->RemoveTab(logName);
}
