#include "plsql/describe_tree.h"

#include <wx/aui/framemanager.h>
#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "app/art.h"
#include "app/main_frame.h"
#include "app/message_manager.h"
#include "db/connection.h"
#include "editor/text_ctrl.h"
#include "metadict/dictionary.h"
#include "metadict/loader.h"
#include "plsql/plsql_editor.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxDescribe, kxTreeListCtrl);

DescribeWidths DescribeColumnWidths(int w)
{
    DescribeWidths widths;
    widths.name = (2 * w > 504 ? 2 * w / 5 : 100) - 32;
    widths.type = std::max(widths.name, 100);
    widths.null = w > 504 ? w / 5 : 100;
    return widths;
}

kxDescribe::kxDescribe(kxConnection* session, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : kxTreeListCtrl(parent, id, pos, size, style, wxDefaultValidator, name), m_session(session)
{
    CreateImageList(16);
    const DescribeWidths widths = DescribeColumnWidths(GetClientSize().GetWidth());
    AddColumn(wxGetTranslation("Name"), widths.name, wxALIGN_LEFT, -1, true, false);
    AddColumn(wxGetTranslation("Type"), widths.type, wxALIGN_LEFT, -1, true, false);
    AddColumn(wxGetTranslation("Null"), widths.null, wxALIGN_LEFT, -1, true, false);
    m_root = AddRoot(wxGetTranslation("Root"));
    EnableDragSource();
    Bind(wxEVT_TREE_BEGIN_DRAG, &kxDescribe::OnBeginDrag, this, GetId());
    Bind(wxEVT_TREE_END_DRAG, &kxDescribe::OnEndDrag, this, GetId());
}

void kxDescribe::CreateImageList(int size)
{
    if (size == -1) {
        SetImageList(nullptr);
        return;
    }
    wxBusyCursor busy;
    auto* images = new wxImageList(size, size, true);
    images->Add(FrameBitmap("table", size));
    images->Add(FrameBitmap("view", size));
    images->Add(FrameBitmap("column", size));
    AssignImageList(images);
}

bool kxDescribe::AppendObject(const wxString& owner, const wxString& name)
{
    if (!m_session)
        return false;
    // The session this tree describes from, and its own dictionary.
    OraMetaDict::Dictionary& dictionary = m_session->m_dictionary;
    OraMetaDict::Loader loader(*m_session, dictionary);
    const std::string o(owner.utf8_str().data()), n(name.utf8_str().data());
    const wxString text = wxString::Format("%s.%s", owner, name);

    auto add = [&](int image, const auto& columns) {
        const wxTreeItemId item = AppendItem(m_root, text, image);
        for (const auto& entry : columns) {
            const auto& column = *entry.second;
            const wxTreeItemId child = AppendItem(item, column.m_strColumnName, 2);
            wxString spec;
            column.GetSpecString(spec);
            SetItemText(child, 1, spec);
            SetItemText(child, 2, column.m_bNullable ? wxGetTranslation("Yes") : wxGetTranslation("No"));
        }
        Expand(item);
    };
    loader.LoadViews(o.c_str(), n.c_str(), false);
    try {
        add(1, dictionary.LookupView(o.c_str(), n.c_str()).m_mapColumns);
        return true;
    } catch (const OraMetaDict::XNotFound&) {
    }
    loader.LoadTables(o.c_str(), n.c_str(), false);
    try {
        add(0, dictionary.LookupTable(o.c_str(), n.c_str()).m_mapColumns);
        return true;
    } catch (const OraMetaDict::XNotFound&) {
    }
    if (msgManager)
        msgManager->AppendMsg(Message::Information,
                              wxString::Format(wxGetTranslation("%s Cound not find %s"),
                                               wxDateTime::Now().FormatISOTime(), text),
                              m_session->GetDisplayName());
    return false;
}

wxString kxDescribe::SelectedText() const
{
    wxArrayTreeItemIds selected;
    GetSelections(selected);
    wxString text;
    for (size_t i = 0; i < selected.size(); ++i) {
        const wxTreeItemId item = selected[i];
        if (item == m_root)
            continue;
        text += (text.empty() ? "" : ",") + GetItemText(item, 0);
    }
    return text;
}

void kxDescribe::OnBeginDrag(wxTreeEvent& event)
{
    if (event.GetItem() == m_root) {
        wxLogMessage(wxGetTranslation("OnBeginDrag: this item can't be dragged."));
        return;
    }
    const wxString text = SelectedText();
    if (text.empty())
        return;
    SetDragText(text);
    event.Allow();
    event.Skip();
}

void kxDescribe::OnEndDrag(wxTreeEvent& event)
{
    event.Skip();
}

namespace {

kxDescribe* DescribePaneOf(mainFrame* frame, kxConnection* session)
{
    wxAuiManager& manager = frame->GetAuiManager();
    const wxString paneName = "Describe " + session->GetDisplayName();
    wxAuiPaneInfo& pane = manager.GetPane(paneName);
    if (pane.IsOk() && pane.window) {
        pane.Show();
        return dynamic_cast<kxDescribe*>(pane.window);
    }
    auto* tree = new kxDescribe(session, frame, wxID_ANY, wxDefaultPosition, wxSize(420, 320),
                                wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_ROW_LINES, "describe");
    manager.AddPane(tree, wxAuiPaneInfo()
                              .Name(paneName)
                              .Caption(wxGetTranslation("Describe") + " - " + session->GetDisplayName())
                              .Float()
                              .FloatingSize(440, 360)
                              .Show());
    return tree;
}

}  // namespace

void DescribeObjectAtCursor(wxWindow* window)
{
    auto* frame = dynamic_cast<mainFrame*>(window);
    if (!frame)
        return;
    kxConnection* session = frame->CurrentConnection();
    TextCtrl* editor = frame->currentEditor();
    if (!editor)
        if (auto* code = dynamic_cast<kxPLSQLeditor*>(frame->Panel()))
            editor = code->GetEditor();
    if (!session || !editor)
        return;
    wxString word = editor->GetSelectedText();
    if (word.empty())
        word = editor->GetTextUnderCursor();
    word.Trim(true).Trim(false);
    if (word.empty())
        return;
    wxString owner = session->GetUser().Upper(), name = word;
    if (word.Contains(".")) {
        owner = word.BeforeFirst('.');
        name = word.AfterFirst('.');
    }
    // Typed names fold to upper case unless quoted, as the server reads them.
    auto fold = [](wxString s) {
        if (s.length() > 1 && s.StartsWith("\"") && s.EndsWith("\""))
            return s.Mid(1, s.length() - 2);
        return s.Upper();
    };
    kxDescribe* tree = DescribePaneOf(frame, session);
    tree->AppendObject(fold(owner), fold(name));
    frame->DoUpdate();
}
