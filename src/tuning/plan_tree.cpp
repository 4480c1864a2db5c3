/*
 * Shows an Oracle execution plan as a tree with columns, read from a plan table or from
 * v$sql_plan. Refresh clears the tree, runs the text of PlanQuery and passes each row to AddRow,
 * which labels it, picks its icon and hangs it under its parent; ExpandFromRoot then opens the
 * tree and widens the figure columns. AddRow finds parents through m_items, a map from plan id to
 * tree item, so rows must arrive with parents before children, which the queries' order by id is
 * there to give.
 */
#include "tuning/plan_tree.h"

#include <wx/dcclient.h>
#include <wx/translation.h>
#include <wx/wupdlock.h>

#include <algorithm>

#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxPlanTree, kxTreeListCtrl);

namespace {

// The images in icon-number order (see kxPlanTree::OptionsToId).
const char* const kPlanImages[] = {
    "planhome",    "planfull",      "planrowid", "planhash",  "planindex", "plannested", "planfilter",
    "planview",    "planrange",     "planmatview", "plansortunique", "planunion", "planfast", "plansort",
    "planselect",  "planinsert",    "planupdate", "plandelete", "planmerge",
};

// Refresh reads the result by position, so the order of these columns must match its readValue
// calls. The text stops inside an open decode, which kInOutPairs continues and the tail closes.
const char kSelectList[] =
    "SELECT id,options,operation,object_type,object_owner, object_name, parent_id, cost, cardinality, "
    "bytes, optimizer,object_node,partition_start,partition_stop, decode(other_tag,";
// A blank stands in for object_type, so that the later columns keep their positions.
const char kOldSelectList[] =
    "SELECT id,options,operation,' ' as object_type,object_owner, object_name, parent_id, cost, "
    "cardinality,bytes, optimizer,object_node,partition_start,partition_stop, decode(other_tag,";
// Search and result pairs for the decode. The tails add other_tag as its default, so a tag not
// listed here is shown as it is.
const char kInOutPairs[] =
    "'PARALLEL_TO_SERIAL','P->S','PARALLEL_TO_PARALLEL','P->P','SERIAL_TO_PARALLEL','S->P',"
    "'SERIAL_FROM_REMOTE','S->R','PARALLEL_FROM_SERIAL','S->P','PARALLEL_COMBINED_WITH_PARENT','PCWP',"
    "'PARALLEL_COMBINED_WITH_CHILD','PCWC'";
const char kSqlPlanTail[] =
    ",other_tag) IN_OUT  FROM v$sql_plan WHERE HASH_VALUE = :stmt_id<char[31]> AND child_number = 0 "
    "order by id";

void ExpandAll(kxTreeListCtrl& tree, const wxTreeItemId& item)
{
    tree.Expand(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        ExpandAll(tree, child);
}

}  // namespace

// The figure is kept as text, so a long one is not cut or rounded by a number type. Null and empty
// both become "0".
PlanFigure PlanFigure::FromValue(const kxWValue& value)
{
    PlanFigure figure;
    if (!value.isNull())
        figure.m_text = wxString(value);
    if (figure.m_text.empty())
        figure.m_text = "0";
    return figure;
}

// Looks for a nonzero digit instead of converting the text: "0.00" is not positive, "0.5" is, and
// a leading minus sign rules the figure out.
bool PlanFigure::IsPositive() const
{
    if (m_text.StartsWith("-"))
        return false;
    for (const wxUniChar c : m_text)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}

wxString PlanNodeLabel(const PlanRow& row)
{
    wxString label = row.objectType;
    if (!label.empty())
        label += " ";
    label += row.operation;
    if (!label.empty())
        label += " ";
    label += row.options;
    if (!label.empty())
        label += " ";
    if (!row.objectOwner.empty()) {
        if (!row.objectName.empty())
            label += wxString::Format(" %s.%s", row.objectOwner, row.objectName);
        else
            label += wxGetTranslation(" (Embedded SQL)");
    }
    if (!row.optimizer.empty())
        label += wxString::Format(" [%s]", row.optimizer);
    if (row.cost.IsPositive())
        label += wxString::Format(wxGetTranslation(" Cost: %s"), row.cost.Text());
    return label;
}

// Owner and table are identifiers, which SQL cannot bind, so they are formatted into the text,
// while the statement id stays a bind. With useSqlPlan both are ignored, the id is matched against
// HASH_VALUE, and only child cursor 0 is read.
wxString PlanQuery(bool useSqlPlan, double serverVersion, const wxString& owner, const wxString& table)
{
    if (!useSqlPlan)
        return wxString(kSelectList) + kInOutPairs +
               wxString::Format(",other_tag) IN_OUT FROM %s.%s where statement_id = :stmt_id<char[31]> "
                                "order by id",
                                owner, table);
    return wxString(serverVersion > 10.0 ? kSelectList : kOldSelectList) + kInOutPairs + kSqlPlanTail;
}

kxPlanTree::kxPlanTree(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
    : kxTreeListCtrl(parent, id, pos, size, style)
{
    // The column order below is a contract: AddRow fills columns 1 to 8 by number, and
    // FitFigureColumns measures 2, 3 and 4.
    CreateImageList(16);
    const struct {
        const char* caption;
        int width;
        int alignment;
    } columns[] = {
        {"Operation", 250, wxALIGN_LEFT}, {"Object Name", 150, wxALIGN_LEFT}, {"Rows", 50, wxALIGN_RIGHT},
        {"Bytes", 50, wxALIGN_RIGHT},     {"Costs", 50, wxALIGN_RIGHT},       {"Object Node", 150, wxALIGN_LEFT},
        {"In/Out", 100, wxALIGN_LEFT},    {"PStart", 150, wxALIGN_LEFT},      {"PStop", 150, wxALIGN_LEFT},
    };
    for (const auto& c : columns)
        AddColumn(wxGetTranslation(c.caption), c.width, c.alignment, -1, true, false);
}

void kxPlanTree::CreateImageList(int size)
{
    // A size of -1 takes the images away.
    if (size == -1) {
        AssignImageList(nullptr);
        return;
    }
    auto* images = new wxImageList(size, size, true);
    for (const char* name : kPlanImages) {
        wxBitmap bitmap = FrameBitmap(name, size);
        // A blank bitmap holds the place of an image that cannot be loaded; skipping it would
        // shift every later icon number.
        if (!bitmap.IsOk())
            bitmap = wxBitmap(size, size);
        images->Add(bitmap);
    }
    AssignImageList(images);
}

// Returns an index into kPlanImages. The first match wins, so the pairs of options and operation
// come before the rules that look at one alone: "BY INDEX ROWID" under "MAT_VIEW ACCESS" must give
// 9 before the options table gives 2. What no rule knows gets 0, the first image.
int kxPlanTree::OptionsToId(const wxString& options, const wxString& operation)
{
    if (options == "BY INDEX ROWID" && operation == "MAT_VIEW ACCESS")
        return 9;
    if ((options == "GROUP BY NOSORT" || options == "UNIQUE" || options == "JOIN") && operation == "SORT")
        return 10;
    if ((options == "ORDER BY" && operation == "SORT") || (options == "SORT" && operation == "BUFFER"))
        return 13;
    if (options == "GROUP BY" && operation == "HASH")
        return 9;
    if (options == "FULL SCAN" && operation == "INDEX")
        return 4;
    static const struct {
        const char* text;
        int icon;
    } byOptions[] = {{"FULL", 1}, {"BY INDEX ROWID", 2}, {"UNIQUE SCAN", 4}, {"RANGE SCAN", 8},
                     {"FAST FULL SCAN", 12}};
    for (const auto& rule : byOptions)
        if (options == rule.text)
            return rule.icon;
    static const struct {
        const char* text;
        int icon;
    } byOperation[] = {{"MERGE JOIN", 18},       {"VIEW", 7},
                       {"UNION-ALL", 11},        {"UNION ALL PUSHED PREDICATE", 11},
                       {"NESTED LOOPS", 5},      {"HASH JOIN", 3},
                       {"FILTER", 6},            {"SELECT STATEMENT", 14},
                       {"INSERT STATEMENT", 15}, {"UPDATE STATEMENT", 16},
                       {"UPDATE", 16},           {"DELETE STATEMENT", 17},
                       {"DELETE", 17}};
    for (const auto& rule : byOperation)
        if (operation == rule.text)
            return rule.icon;
    return 0;
}

// Both go together: the ids in m_items refer to items that DeleteRoot destroys.
void kxPlanTree::Clear()
{
    DeleteRoot();
    m_items.clear();
}

// Id 0 becomes the root. Another row needs its parent in m_items already; without it the row is
// not added and the result is false, and since it is not recorded, its own children are refused
// too.
bool kxPlanTree::AddRow(const PlanRow& row)
{
    const wxString label = PlanNodeLabel(row);
    const int icon = OptionsToId(row.options, row.operation);
    wxTreeItemId item;
    if (row.id == 0) {
        item = AddRoot(label, icon, -1, nullptr);
    } else {
        auto parent = row.parentId == 0 ? m_items.find(0) : m_items.find(row.parentId);
        if (parent == m_items.end() || !parent->second.IsOk())
            return false;
        // Items below the root carry their plan id as item data, while the root has none, so code
        // that reads the data must allow for null. Icon 1 comes only from the options "FULL"; an
        // index "FULL SCAN" has icon 4 and is not coloured.
        item = AppendItem(parent->second, label, icon, -1, new kxPlanItemData(row.id));
        // Full scans are what a reader of a plan looks for first.
        if (icon == 1)
            SetItemTextColour(item, *wxRED);
    }
    m_items[row.id] = item;
    SetItemText(item, 1, row.objectName);
    SetItemText(item, 2, row.cardinality.Text());
    SetItemText(item, 3, row.bytes.Text());
    SetItemText(item, 4, row.cost.Text());
    SetItemText(item, 5, row.objectNode);
    SetItemText(item, 6, row.inOut);
    SetItemText(item, 7, row.partitionStart);
    SetItemText(item, 8, row.partitionStop);
    return true;
}

void kxPlanTree::ExpandFromRoot()
{
    const wxTreeItemId root = GetRootItem();
    if (root.IsOk())
        ExpandAll(*this, root);
    FitFigureColumns();
}

void kxPlanTree::FitFigureColumns()
{
    // Rows, bytes and cost run to thirteen digits and more: their columns
    // widen to the widest figure, since a figure cut short cannot be read.
    wxClientDC dc(GetView());
    dc.SetFont(GetView()->GetFont());
    // Room for two digits plus 8 pixels, so that the widest figure does not touch the column's
    // edge.
    const int padding = dc.GetTextExtent("00").x + 8;
    for (const int column : {2, 3, 4}) {
        int widest = 0;
        for (const auto& entry : m_items)
            if (entry.second.IsOk())
                widest = std::max(widest, dc.GetTextExtent(GetItemText(entry.second, column)).x);
        // Columns only grow: a later plan with shorter figures keeps the width reached before.
        if (widest + padding > GetColumnWidth(column))
            SetColumnWidth(column, widest + padding);
    }
}

// An empty statement id returns before Clear, so the plan on screen stays; a missing session
// returns after it and leaves the tree empty.
void kxPlanTree::Refresh(const wxString& statementId, const wxString& owner, const wxString& table)
{
    if (statementId.empty())
        return;
    // Holds back repainting until the function returns, by whichever path, so the tree does not
    // flicker as rows are added.
    wxWindowUpdateLocker freeze(this);
    Clear();
    kxConnection* session = m_session ? m_session : CurrentSession();
    if (!session)
        return;
    try {
        kxValueList values{kxWValue(statementId)};
        kxQuery query(session, PlanQuery(m_useSqlPlan, session->GetVersion(), owner, table), values);
        while (!query.eof()) {
            PlanRow row;
            // Each readValue takes the next column, so these lines must keep the order of the
            // select list, including those whose value may be blank.
            row.id = query.readValue().toInt();
            row.options = query.readValue();
            row.operation = query.readValue();
            row.objectType = query.readValue();
            row.objectOwner = query.readValue();
            row.objectName = query.readValue();
            row.parentId = query.readValue().toInt();
            row.cost = PlanFigure::FromValue(query.readValue());
            row.cardinality = PlanFigure::FromValue(query.readValue());
            row.bytes = PlanFigure::FromValue(query.readValue());
            row.optimizer = query.readValue();
            row.objectNode = query.readValue();
            row.partitionStart = query.readValue();
            row.partitionStop = query.readValue();
            row.inOut = query.readValue();
            AddRow(row);
        }
    } catch (const kxConnection::exception& e) {
        // What was read stays on screen, as read.
        LogSessionError(e);
        // Leaving here skips ExpandFromRoot, so a partly read plan is neither expanded nor has its
        // columns widened.
        return;
    }
    ExpandFromRoot();
}
