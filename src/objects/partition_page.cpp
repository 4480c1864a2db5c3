/*
 * Shows a table's partitions and subpartitions as a two-level tree and gathers the input for its
 * PARTITION BY text. For a table being created (status 1), each dialog confirmed with OK stays
 * alive in its tree item, and Input later reads every specification straight from those dialogs.
 * For a loaded table, Assign fills the tree from the dictionary, ShowPartition builds a locked
 * dialog on demand, and GetSQL returns nothing. A dialog for a new item needs its columns and
 * partition type before Initialize builds the rows for its bounds.
 */
#include "objects/partition_page.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "grid/ez_grid.h"
#include "metadict/dictionary.h"
#include "metadict/objects.h"
#include "objects/frame_access.h"
#include "objects/storage_panel.h"
#include "treelist/tree_list_ctrl.h"

namespace {

const long kDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

// Gives null for an invalid item and for one without a dialog, such as the items Assign adds, so
// callers need a single test.
PartitionItemData* Payload(kxTreeListCtrl* tree, const wxTreeItemId& item)
{
    return item.IsOk() ? dynamic_cast<PartitionItemData*>(tree->GetItemData(item)) : nullptr;
}

// The map is walked in key order, so {1: ID, 2: REGION} gives "ID,REGION", the form that
// SetColumns and SetCheckColumns split again.
wxString Join(const std::map<int, wxString>& columns)
{
    wxString text;
    for (const auto& entry : columns)
        text += (text.empty() ? "" : ",") + entry.second;
    return text;
}

}  // namespace

// The dictionary keeps the partition and subpartition types apart, while the editor has one method
// for both. Range with hash subpartitions becomes composite here; range without subpartitions,
// hash and list come back unchanged.
int EditorPartitionType(const OraMetaDict::Table& table)
{
    if (table.m_nPartitionType == OraMetaDict::PARTITION_RANGE &&
        table.m_nSubpartitionType != OraMetaDict::PARTITION_NONE)
        return OraMetaDict::PARTITION_COMPOSITE;
    return table.m_nPartitionType;
}

// --- kxPartitionDlg

kxPartitionDlg::kxPartitionDlg(int status, const wxString& name, wxWindow* parent, int id,
                               const wxString& caption)
    : wxDialog(parent, id, caption, wxDefaultPosition, wxDefaultSize, kDialogStyle),
      m_status(status)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Partition Name:")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_name = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1));
    // A new partition gets a suggested name, selected as a whole so that typing replaces it.
    m_name->ChangeValue(name.empty() ? wxString("NewPartition_1") : name);
    m_name->SelectAll();
    m_name->SetFocus();
    nameRow->Add(m_name, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(nameRow, 0);
    m_bounds = new wxPropertyGrid(this, 6001, wxDefaultPosition, wxSize(-1, 250),
                                  wxPG_DEFAULT_STYLE);
    top->Add(m_bounds, 0, wxEXPAND | wxALL, 5);
    m_storagePanel = new kxStoragePanel(this, 6000, 0);
    try {
        m_storagePanel->InitialDict();
    } catch (const std::exception&) {
        // The tablespace list is filled; the user's defaults are unknown.
    }
    top->Add(m_storagePanel, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    cancel->SetDefault();
    buttons->Add(cancel, 0, wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->Add(ok, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
    // Fitting comes after all the children are added, because it takes the dialog's size from
    // them.
    SetSizerAndFit(top);
    ok->Bind(wxEVT_BUTTON, &kxPartitionDlg::OnOk, this);
    CentreOnScreen();
}

// Adds to the columns already held, so it is meant for one call on a fresh dialog, before
// Initialize. The escape character 0 turns escaping off, and a backslash in a name survives.
void kxPartitionDlg::SetColumns(const wxString& columns)
{
    for (const wxString& column : wxSplit(columns, ',', 0))
        m_columns.Add(column);
}

// Rebuilds the grid with one text row for each key column. Only range (1) and list (4) have
// bounds; for hash the grid stays empty, which makes GetColumnValues return an empty string.
void kxPartitionDlg::BuildBounds(const wxString& value)
{
    m_bounds->Clear();
    // No partition method at all: the whole grid disappears, and nothing in this class shows it
    // again.
    if (m_method == 0) {
        m_bounds->Hide();
        return;
    }
    if (m_method != 1 && m_method != 4)
        return;
    m_bounds->Append(new wxPropertyCategory(m_method == 4 ? _("Partition: List Values")
                                                          : _("Partition: Range Value(Less Than)")));
    // Empty names are passed over, and a repeated column keeps its first row, since the rows are
    // looked up by name.
    for (const wxString& column : m_columns)
        if (!column.empty() && !m_bounds->GetPropertyByName(column))
            m_bounds->Append(new wxStringProperty(column, column, value));
}

// Builds empty bounds for a new item from the columns and the method set before; Assign does the
// same work for an existing one.
void kxPartitionDlg::Initialize()
{
    BuildBounds(wxString());
}

// Loads the named partition or subpartition of a dictionary table into the controls. The method
// and the key columns are set even when the name is not found, so the dialog then shows empty
// bound rows; the result is false and the storage is left as it was.
bool kxPartitionDlg::Assign(const wxString& name, OraMetaDict::Table& table, bool subpartition)
{
    // Remembered for GetSQL, which words a subpartition differently from a partition through this
    // flag.
    m_subpartition = subpartition;
    m_name->ChangeValue(name);
    const OraMetaDict::Partition* found = nullptr;
    // The table's key columns replace any that were set earlier.
    m_columns.Clear();
    if (subpartition) {
        m_method = table.m_nSubpartitionType;
        // The caller passes only the subpartition's name, so the subpartitions of every partition
        // are searched.
        for (const auto& part : table.m_mapPartitions)
            for (const auto& sub : part.second->m_mapSubpartitions)
                if (sub.second->m_strName == name)
                    found = sub.second.get();
        for (const auto& column : table.m_mapSubpartKeyColumns)
            m_columns.Add(column.second);
    } else {
        // The partitions of a composite table are themselves range partitions, so their dialog
        // needs the range method to show bounds.
        m_method = EditorPartitionType(table) == OraMetaDict::PARTITION_COMPOSITE
                       ? int(OraMetaDict::PARTITION_RANGE)
                       : table.m_nPartitionType;
        for (const auto& part : table.m_mapPartitions)
            if (part.second->m_strName == name)
                found = part.second.get();
        for (const auto& column : table.m_mapPartKeyColumns)
            m_columns.Add(column.second);
    }
    if (!found) {
        BuildBounds(wxString());
        return false;
    }
    m_storagePanel->AssignStorage(const_cast<OraMetaDict::Partition&>(*found));
    BuildBounds(found->m_strHighValue);
    return true;
}

// Joins the bounds in row order: values 10 and 20 first make "10,20," and lose the last comma to
// become "10,20". The category heading is not visited by this iterator.
wxString kxPartitionDlg::GetColumnValues() const
{
    wxString values;
    for (wxPropertyGridIterator it = m_bounds->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd();
         ++it)
        values += (*it)->GetValueAsString() + ",";
    // With no rows there is no trailing comma to remove.
    if (!values.empty())
        values.RemoveLast();
    return values;
}

// Reads the controls at the time of the call, so the dialog must still exist when the statement is
// built. The subpartitions are left empty here; Input adds them from the tree.
PartitionSpec kxPartitionDlg::Spec() const
{
    PartitionSpec spec;
    spec.name = m_name->GetValue();
    spec.method = m_method;
    spec.values = GetColumnValues();
    spec.storage = m_storagePanel->GetPropertiesSql();
    return spec;
}

wxString kxPartitionDlg::GetSQL() const
{
    return PartitionItemSql(Spec(), m_subpartition);
}

wxString kxPartitionDlg::GetTablespace() const
{
    return m_storagePanel->m_tablespace->GetValue();
}

// Ends only the modal loop. The dialog object lives on, and the code that showed it decides
// whether to keep or destroy it. The event is not skipped, so wxDialog's own OK handling does not
// run as well.
void kxPartitionDlg::OnOk(wxCommandEvent&)
{
    Hide();
    EndModal(wxID_OK);
}

// --- kxPartitionColumnsDlg

kxPartitionColumnsDlg::kxPartitionColumnsDlg(const wxArrayString& columns, wxWindow* parent,
                                             int id, const wxString& caption)
    : wxDialog(parent, id, caption, wxDefaultPosition, wxDefaultSize, kDialogStyle)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Offers every column it is given: the check marks say which ones belong to the key, and the
    // order of the rows says in which sequence.
    m_list = new wxCheckListBox(this, 6000, wxDefaultPosition, wxSize(250, 200), columns,
                                wxLB_SINGLE);
    row->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    auto* up = new wxBitmapButton(this, 6001,
                                  wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON, wxSize(16, 16)));
    auto* down = new wxBitmapButton(
        this, 6002, wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_BUTTON, wxSize(16, 16)));
    moves->Add(up, 0, wxALL, 2);
    moves->Add(down, 0, wxALL, 2);
    row->Add(moves, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->Add(ok, 0, wxALL, 5);
    buttons->AddSpacer(25);
    top->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(top);
    ok->Bind(wxEVT_BUTTON, &kxPartitionColumnsDlg::OnOk, this);
    up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(-1); });
    down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(1); });
}

// Restores the check marks from the comma-separated text of the box. Names are compared without
// case, the first match is enough, and a name that is no longer in the list is ignored.
void kxPartitionColumnsDlg::SetCheckColumns(const wxString& columns)
{
    for (const wxString& column : wxSplit(columns, ',', 0)) {
        for (unsigned i = 0; i < m_list->GetCount(); ++i)
            if (!column.empty() && m_list->GetString(i).IsSameAs(column, false)) {
                m_list->Check(i);
                break;
            }
    }
}

// Moves the selected row by one place, up for -1 and down for 1; a move past either end does
// nothing.
void kxPartitionColumnsDlg::MoveSelected(int step)
{
    const int at = m_list->GetSelection();
    const int target = at + step;
    // The missing selection needs its own test: it is -1, and a step of 1 would turn it into the
    // valid target 0.
    if (at == wxNOT_FOUND || target < 0 || target >= static_cast<int>(m_list->GetCount()))
        return;
    const wxString text = m_list->GetString(at);
    // The text and the mark are read first, because Delete discards both.
    const bool checked = m_list->IsChecked(at);
    m_list->Delete(at);
    // The target index also holds after the deletion: moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    m_list->Insert(text, target);
    m_list->Check(target, checked);
    // The row stays selected, so repeated clicks carry it further.
    m_list->SetSelection(target);
}

// Returns the checked columns from top to bottom, which makes the row order the order of the
// partition key.
wxArrayString kxPartitionColumnsDlg::GetSelectColumns() const
{
    wxArrayString columns;
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        if (m_list->IsChecked(i))
            columns.Add(m_list->GetString(i));
    return columns;
}

void kxPartitionColumnsDlg::OnOk(wxCommandEvent&)
{
    Hide();
    EndModal(wxID_OK);
}

// --- kxPartitionPanel

kxPartitionPanel::kxPartitionPanel(vzgrid::EzGrid* columns, wxWindow* parent, int id,
                                   COMMOM::kxObjectInfo info, int method)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_info(std::move(info)),
      m_grid(columns),
      m_method(method)
{
    // Init creates the controls for every method; Initialize then hides or disables what this
    // table does not need, so it has to come second.
    Init();
    auto* images = new wxImageList(16, 16, true, 1);
    // The only image gets index 0, the number that each AppendItem in this class passes.
    images->Add(FrameBitmap("partition", 16));
    m_tree->AssignImageList(images);
    Initialize();
}

// Creates the full set of controls, including the subpartition row that only some tables use. The
// tree gets two columns here; the one for the bounds depends on the method and is left to
// AddValueColumn.
void kxPartitionPanel::Init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER);
    m_toolBar->SetToolBitmapSize(wxSize(22, 22));
    const wxSize size(22, 22);
    m_toolBar->AddTool(ID_ADD, _("insert"), wxArtProvider::GetBitmap(wxART_PLUS, wxART_TOOLBAR, size),
                       _("Add Partition"));
    m_toolBar->AddTool(ID_ADD_SUB, _("addsub"), FrameBitmap("partition", 22), _("Add SubPartition"));
    m_toolBar->AddTool(ID_DELETE, _("delete"),
                       wxArtProvider::GetBitmap(wxART_MINUS, wxART_TOOLBAR, size),
                       _("Delete Partition"));
    m_toolBar->AddTool(ID_SHOW, _("show"),
                       wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR, size),
                       _("Show Partition Detail.."));
    m_toolBar->Realize();
    top->Add(m_toolBar, 0, wxEXPAND);

    // Four columns in two rows: the partition key with row movement above, the subpartition key
    // with its method below.
    auto* keys = new wxFlexGridSizer(2, 4, 0, 0);
    keys->AddGrowableCol(1);
    keys->Add(new wxStaticText(this, 5105, _("Partition Columns:")), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_columns = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY);
    keys->Add(m_columns, 1, wxALL | wxEXPAND, 5);
    m_select = new wxButton(this, ID_SELECT, _("Select ..."));
    keys->Add(m_select, 0, wxALL, 5);
    m_rowMovement = new wxCheckBox(this, wxID_ANY, _("Row Movement"));
    keys->Add(m_rowMovement, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_subLabel = new wxStaticText(this, 5105, _("Sub Partition Columns:"));
    keys->Add(m_subLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_subColumns = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxTE_READONLY);
    keys->Add(m_subColumns, 1, wxALL | wxEXPAND, 5);
    m_selectSub = new wxButton(this, ID_SELECT_SUB, _("Select ..."));
    keys->Add(m_selectSub, 0, wxALL, 5);
    // The positions matter: Assign, InsertSubPartition and Input take 0 as hash and 1 as list.
    wxArrayString methods;
    methods.Add(_("Hash"));
    methods.Add(_("List"));
    m_subMethod = new wxComboBox(this, wxID_ANY, methods[0], wxDefaultPosition, wxSize(90, -1),
                                 methods, wxCB_READONLY);
    m_subMethod->SetSelection(0);
    keys->Add(m_subMethod, 0, wxALL, 5);
    top->Add(keys, 0, wxEXPAND);

    auto* book = new wxNotebook(this, wxID_ANY);
    m_tree = new kxTreeListCtrl(book, ID_TREE, wxDefaultPosition, wxSize(100, 100),
                                wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_FULL_ROW_HIGHLIGHT);
    m_tree->AddColumn(_("Partition"), 250);
    m_tree->AddColumn(_("Tablespace"), 200);
    // The root is hidden and serves as the parent of the partitions. Whether an item is a
    // partition or a subpartition is told only by its parent being this root.
    m_tree->AddRoot("Root");
    book->AddPage(m_tree, _("Partition"));
    top->Add(book, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);

    m_toolBar->Bind(wxEVT_TOOL, &kxPartitionPanel::InsertRecord, this, ID_ADD);
    m_toolBar->Bind(wxEVT_TOOL, &kxPartitionPanel::InsertSubPartition, this, ID_ADD_SUB);
    m_toolBar->Bind(wxEVT_TOOL, &kxPartitionPanel::DeleteRecord, this, ID_DELETE);
    m_toolBar->Bind(wxEVT_TOOL, &kxPartitionPanel::ShowPartition, this, ID_SHOW);
    m_select->Bind(wxEVT_BUTTON, &kxPartitionPanel::SelectPartitionColumns, this);
    m_selectSub->Bind(wxEVT_BUTTON, &kxPartitionPanel::SelectSubPartitionColumns, this);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &kxPartitionPanel::TreeItemSelectionChanged, this);
}

// The controls are only hidden, so Input can still read them; Layout then closes the gap they
// leave.
void kxPartitionPanel::HideSubpartitionRow()
{
    m_subLabel->Hide();
    m_subColumns->Hide();
    m_selectSub->Hide();
    m_subMethod->Hide();
    Layout();
}

// Adds tree column 2 according to m_method, which must be final by then. Each call would add
// another column, so a panel makes just one: from Initialize for a new table, from Assign for a
// loaded one. A hash table gets none, so texts for column 2 are written only after a test of the
// method.
void kxPartitionPanel::AddValueColumn()
{
    if (m_method == OraMetaDict::PARTITION_RANGE || m_method == OraMetaDict::PARTITION_COMPOSITE)
        m_tree->AddColumn(_("Range Values (Less Than)"), 150);
    else if (m_method == OraMetaDict::PARTITION_LIST)
        m_tree->AddColumn(_("List Values"), 150);
}

void kxPartitionPanel::Initialize()
{
    // Both tools need a selected item and are enabled by TreeItemSelectionChanged.
    m_toolBar->EnableTool(ID_DELETE, false);
    m_toolBar->EnableTool(ID_ADD_SUB, false);
    if (m_info.status != 1) {
        // Nothing done here would reach a statement for a loaded table.
        m_toolBar->EnableTool(ID_ADD, false);
        m_select->Disable();
        m_selectSub->Disable();
        // Leaves before the bounds column is added: a loaded table's real method is known only
        // once Assign has read it.
        return;
    }
    if (m_method != OraMetaDict::PARTITION_COMPOSITE)
        HideSubpartitionRow();
    AddValueColumn();
}

// Fills the panel from a dictionary table and locks the key fields. It replaces the method given
// to the constructor, and the tree items it makes carry no dialog; ShowPartition builds one when
// it is asked for.
void kxPartitionPanel::Assign(OraMetaDict::Table& table)
{
    m_columns->ChangeValue(Join(table.m_mapPartKeyColumns));
    m_columns->Disable();
    // Set before AddValueColumn and the loop below, which both depend on it.
    m_method = EditorPartitionType(table);
    AddValueColumn();
    if (table.m_nSubpartitionType != OraMetaDict::PARTITION_NONE) {
        m_subColumns->ChangeValue(Join(table.m_mapSubpartKeyColumns));
        m_subColumns->Disable();
        m_subMethod->SetSelection(table.m_nSubpartitionType == OraMetaDict::PARTITION_HASH ? 0 : 1);
        m_subMethod->Disable();
    } else {
        HideSubpartitionRow();
    }
    const bool bounds =
        m_method == OraMetaDict::PARTITION_RANGE || m_method == OraMetaDict::PARTITION_LIST;
    const wxTreeItemId root = m_tree->GetRootItem();
    for (const auto& entry : table.m_mapPartitions) {
        const OraMetaDict::Partition& part = *entry.second;
        const wxTreeItemId item = m_tree->AppendItem(root, part.m_strName, 0);
        m_tree->SetItemText(item, 1, part.m_strTablespaceName);
        if (bounds)
            m_tree->SetItemText(item, 2, part.m_strHighValue);
        for (const auto& subEntry : part.m_mapSubpartitions) {
            const OraMetaDict::Partition& sub = *subEntry.second;
            const wxTreeItemId child = m_tree->AppendItem(item, sub.m_strName, 0);
            m_tree->SetItemText(child, 1, sub.m_strTablespaceName);
            // Only list subpartitions have a bound of their own to show.
            if (table.m_nSubpartitionType == OraMetaDict::PARTITION_LIST)
                m_tree->SetItemText(child, 2, sub.m_strHighValue);
        }
    }
}

// The dialog is created on the heap because it outlives this method: after OK the new tree item
// holds it as the partition's data, and Input reads it later. After Cancel nothing refers to it,
// so it is destroyed at once.
void kxPartitionPanel::InsertRecord(wxCommandEvent&)
{
    auto* dialog = new kxPartitionDlg(1, wxString(), HostWindow(), -1, _("Partition"));
    dialog->SetColumns(m_columns->GetValue());
    // The upper level of a composite table is partitioned by range, so the dialog is told range
    // and asks for "less than" values.
    dialog->SetPartitionType(m_method == OraMetaDict::PARTITION_COMPOSITE
                                 ? int(OraMetaDict::PARTITION_RANGE)
                                 : m_method);
    // Must follow the two calls above, as the rows are built from the columns and the method they
    // set.
    dialog->Initialize();
    if (dialog->ShowModal() != wxID_OK) {
        dialog->Destroy();
        return;
    }
    const wxTreeItemId item = m_tree->AppendItem(m_tree->GetRootItem(), dialog->m_name->GetValue(),
                                                 0, -1, new PartitionItemData(dialog));
    m_tree->SetItemText(item, 1, dialog->GetTablespace());
    // Hash has no third tree column, hence the test.
    if (m_method == OraMetaDict::PARTITION_RANGE || m_method == OraMetaDict::PARTITION_LIST)
        m_tree->SetItemText(item, 2, dialog->GetColumnValues());
    m_tree->SelectItem(item);
    m_tree->SetFocus();
}

void kxPartitionPanel::InsertSubPartition(wxCommandEvent&)
{
    wxTreeItemId parent = m_tree->GetSelection();
    if (!parent.IsOk())
        return;
    // With a subpartition selected, its partition becomes the parent, so the new item is a sibling
    // and the tree never gets a third level.
    if (m_tree->GetItemParent(parent) != m_tree->GetRootItem())
        parent = m_tree->GetItemParent(parent);
    auto* dialog = new kxPartitionDlg(1, wxString(), HostWindow(), -1, _("Sub Partition"));
    dialog->SetColumns(m_subColumns->GetValue());
    // The method comes from the box beside the subpartition columns: list asks for values, hash
    // shows no bound rows.
    dialog->SetPartitionType(m_subMethod->GetSelection() == 1 ? int(OraMetaDict::PARTITION_LIST)
                                                              : int(OraMetaDict::PARTITION_HASH));
    dialog->Initialize();
    if (dialog->ShowModal() != wxID_OK) {
        dialog->Destroy();
        return;
    }
    const wxTreeItemId item = m_tree->AppendItem(parent, dialog->m_name->GetValue(), 0, -1,
                                                 new PartitionItemData(dialog));
    m_tree->SetItemText(item, 1, dialog->GetTablespace());
    m_tree->Expand(parent);
}

// Deletes only items whose dialog was made for a new partition (status 1); items from the
// dictionary have no such dialog and are left alone.
void kxPartitionPanel::DeleteRecord(wxCommandEvent&)
{
    const wxTreeItemId item = m_tree->GetSelection();
    PartitionItemData* data = Payload(m_tree, item);
    if (!data || data->m_dialog->Status() != 1)
        return;
    // The dialogs of the item and its children go with the item.
    std::vector<kxPartitionDlg*> dialogs{data->m_dialog};
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        if (PartitionItemData* sub = Payload(m_tree, child))
            dialogs.push_back(sub->m_dialog);
    // The pointers are collected first because the children and their data vanish with the item,
    // and the dialogs could then no longer be reached through the tree.
    m_tree->Delete(item);
    for (kxPartitionDlg* dialog : dialogs)
        dialog->Destroy();
    // Disabled until the next selection change enables it for a suitable item.
    m_toolBar->EnableTool(ID_DELETE, false);
}

// Reopens the dialog kept in the selected item, or builds one when the item has none. A loaded
// table's dialog is filled from the dictionary and its controls are locked, so it only displays.
void kxPartitionPanel::ShowPartition(wxCommandEvent&)
{
    const wxTreeItemId item = m_tree->GetSelection();
    if (!item.IsOk())
        return;
    const bool subpartition = m_tree->GetItemParent(item) != m_tree->GetRootItem();
    PartitionItemData* data = Payload(m_tree, item);
    kxPartitionDlg* dialog = data ? data->m_dialog : nullptr;
    if (!dialog) {
        dialog = new kxPartitionDlg(0, m_tree->GetItemText(item, 0), HostWindow(), -1,
                                    subpartition ? _("Sub Partition") : _("Partition"));
        kxConnection* session = CurrentSession();
        if (m_info.status != 1 && session) {
            try {
                // Throws XNotFound when the dictionary does not have the table; the new dialog
                // belongs to no item yet, so the handler has to destroy it.
                OraMetaDict::Table& table = session->m_dictionary->LookupTable(
                    m_info.owner.utf8_str(), m_info.name.utf8_str());
                dialog->Assign(m_tree->GetItemText(item, 0), table, subpartition);
            } catch (const OraMetaDict::XNotFound&) {
                if (msgManager)
                    msgManager->AppendMsg(
                        Message::Error,
                        wxString::Format(_("%s Object not found: %s"),
                                         wxDateTime::Now().FormatISOTime(), m_info.name),
                        "General");
                dialog->Destroy();
                return;
            }
        }
        if (m_info.status != 1) {
            dialog->m_name->Disable();
            dialog->m_bounds->Disable();
            dialog->m_storagePanel->EnableControls(false);
        }
    }
    if (dialog->ShowModal() != wxID_OK) {
        // On Cancel only a dialog built in this call is destroyed. One that came from the item
        // still belongs to it, and destroying it would leave the item with a dangling pointer.
        if (!data)
            dialog->Destroy();
        return;
    }
    m_tree->SetItemText(item, 0, dialog->m_name->GetValue());
    m_tree->SetItemText(item, 1, dialog->GetTablespace());
    if (m_method == OraMetaDict::PARTITION_RANGE || m_method == OraMetaDict::PARTITION_LIST)
        m_tree->SetItemText(item, 2, dialog->GetColumnValues());
    // A dialog built here passes to the item and is reused next time. It was made with status 0,
    // so its item still cannot be deleted.
    if (!data)
        m_tree->SetItemData(item, new PartitionItemData(dialog));
}

// Offers the names in the first column of the table's column grid as they are now, checks those
// already in the box and writes the new choice back; after Cancel the box keeps its text.
void kxPartitionPanel::SelectColumns(wxTextCtrl* box, const wxString& caption)
{
    wxArrayString columns;
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        columns.Add(m_grid->GetCellValue(row, 0));
    // This dialog can live on the stack, since only the text of its result is kept.
    kxPartitionColumnsDlg dialog(columns, HostWindow(), -1, caption);
    dialog.SetCheckColumns(box->GetValue());
    if (dialog.ShowModal() == wxID_OK)
        box->ChangeValue(wxJoin(dialog.GetSelectColumns(), ',', 0));
}

void kxPartitionPanel::SelectPartitionColumns(wxCommandEvent&)
{
    SelectColumns(m_columns, _("Partition Column Order"));
}

void kxPartitionPanel::SelectSubPartitionColumns(wxCommandEvent&)
{
    SelectColumns(m_subColumns, _("Sub Partition Column Order"));
}

// Decides what the toolbar allows for the new selection: Delete for items created in this panel,
// Add SubPartition for any item of a composite table being created.
void kxPartitionPanel::TreeItemSelectionChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    PartitionItemData* data = Payload(m_tree, item);
    m_toolBar->EnableTool(ID_DELETE, data && data->m_dialog->Status() == 1);
    if (m_method == OraMetaDict::PARTITION_COMPOSITE && m_info.status == 1)
        m_toolBar->EnableTool(ID_ADD_SUB, true);
}

// Collects the data for the PARTITION BY text from the boxes, the tree and the kept dialogs. A
// tree with P1 holding S1 and S2, followed by P2, gives two partitions in tree order, the first
// with two subpartitions.
PartitionByInput kxPartitionPanel::Input() const
{
    PartitionByInput in;
    in.method = m_method;
    in.columns = m_columns->GetValue();
    in.subpartitionList = m_subMethod->GetSelection() == 1;
    in.subColumns = m_subColumns->GetValue();
    const wxTreeItemId root = m_tree->GetRootItem();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_tree->GetFirstChild(root, cookie); item.IsOk();
         item = m_tree->GetNextChild(root, cookie)) {
        PartitionItemData* data = Payload(m_tree, item);
        // An item without a dialog has no specification to give and is left out together with its
        // children.
        if (!data)
            continue;
        PartitionSpec spec = data->m_dialog->Spec();
        // The inner walk has its own cookie, so the position of the outer one is not disturbed.
        wxTreeItemIdValue subCookie;
        for (wxTreeItemId sub = m_tree->GetFirstChild(item, subCookie); sub.IsOk();
             sub = m_tree->GetNextChild(item, subCookie))
            if (PartitionItemData* subData = Payload(m_tree, sub))
                spec.subpartitions.push_back(subData->m_dialog->Spec());
        // Added only after its subpartitions, because the vector stores a copy of the
        // specification.
        in.partitions.push_back(spec);
    }
    return in;
}

// Empty for a loaded table; only a table being created gets a partition clause.
wxString kxPartitionPanel::GetSQL() const
{
    if (m_info.status != 1)
        return wxString();
    return PartitionBySql(Input());
}
