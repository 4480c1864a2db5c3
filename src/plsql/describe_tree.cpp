/*
 * Fills a three-column tree with the columns of database views and tables and lets its entries be
 * dragged out as text. A described name is loaded into the session's own dictionary, looked up
 * there and copied into tree items, first as a view and then as a table. The tree keeps only a
 * pointer to the session, which must outlive its use here. The root item is a mere parent for the
 * described objects, so selection and dragging leave it out.
 */
#include "plsql/describe_tree.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "core/art.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "metadict/dictionary.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "metadict/loader_support.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxDescribe, kxTreeListCtrl);

namespace {

// The names are compared exactly, so they must have the dictionary's own upper or lower case. A
// failed query counts as yes, which sends the caller on to the loader.
bool IsTable(kxConnection& session, const wxString& owner, const wxString& name)
{
    try {
        kxValueList binds{kxWValue(owner), kxWValue(name)};
        kxQuery q(&session,
                  OraMetaDict::loader_detail::SwitchViews(
                      session,
                      "SELECT 'X' FROM sys.all_all_tables WHERE OWNER = :F1<CHAR[129]> AND "
                      "TABLE_NAME = :F2<CHAR[129]>",
                      {{"sys.all_all_tables", "sys.dba_all_tables"}}),
                  binds);
        return !q.eof();
    } catch (const kxConnection::exception&) {
        // The loader reports the session's error itself.
        return true;
    }
}

}  // namespace

// Name starts to grow at a width of 253 and Null at 505, just where the computed share passes 100,
// so neither jumps. A width of 600 gives 208, 208 and 120; a width of 200 gives 68, 100 and 100.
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

// The order of the Add calls fixes the indexes AppendObject uses: 0 table, 1 view, 2 column.
// AssignImageList hands the list to the control, which deletes it, so it must not be deleted here.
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

// Nothing checks for an entry already there, so describing the same object twice shows it twice.
// Without a session the answer is false and no message is written. Exceptions other than XNotFound
// pass on to the caller.
bool kxDescribe::AppendObject(const wxString& owner, const wxString& name)
{
    if (!m_session)
        return false;
    // The session this tree describes from, and its own dictionary.
    OraMetaDict::Dictionary& dictionary = m_session->m_dictionary;
    OraMetaDict::Loader loader(*m_session, dictionary);
    const std::string o(owner.utf8_str().data()), n(name.utf8_str().data());
    const wxString text = wxString::Format("%s.%s", owner, name);

    // Runs only after the lookup has succeeded, since a failed lookup throws while the argument is
    // being evaluated. A missing object therefore leaves no empty entry behind.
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
    // Only a table is loaded as one: the loader takes a name it cannot find
    // as a broken dictionary and says so in the General log, while a package
    // or a misspelt word is just nothing to describe.
    if (IsTable(*m_session, owner, name)) {
        loader.LoadTables(o.c_str(), n.c_str(), false);
        try {
            add(0, dictionary.LookupTable(o.c_str(), n.c_str()).m_mapColumns);
            return true;
        } catch (const OraMetaDict::XNotFound&) {
        }
    }
    if (msgManager)
        msgManager->AppendMsg(Message::Information,
                              wxString::Format(wxGetTranslation("%s Cound not find %s"),
                                               wxDateTime::Now().FormatISOTime(), text),
                              m_session->GetDisplayName());
    return false;
}

// Takes column 0 only, so types and nullability never get into the dragged text. If the root alone
// is selected the result is empty, and OnBeginDrag then starts no drag.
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
    // wxWidgets refuses a tree drag unless the handler allows it, so the early returns above
    // cancel the drag. The text has to be set before this point.
    event.Allow();
    event.Skip();
}

void kxDescribe::OnEndDrag(wxTreeEvent& event)
{
    event.Skip();
}
