/*
 * Lets the user pick one object of a schema, then either opens it in an editor tab or leaves it in
 * m_info for the caller. Create builds the controls and runs the first listing; later filter
 * changes go through Reload to FillList, which gets its query from OpenDbListingSql and adds a
 * list row for each fetched record. The image index of a row doubles as its object type code, and
 * RowType reads it back when the choice needs an exact type. Switching between list and report
 * replaces the list control, so m_list must not be cached elsewhere.
 */
#include "objects/open_object_dialog.h"

#include <wx/artprov.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "core/art.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "objects/open_object.h"
#include "widgets/chooser_box.h"
#include "widgets/system_image_list.h"

using namespace COMMOM;

// Creation by class name uses the default constructor, which only runs Init, so Create has to
// follow before the dialog has any controls.
wxIMPLEMENT_DYNAMIC_CLASS(kxOpenDb, wxDialog);

namespace {

// Relies on the constraint kinds standing together in the enum; a kind added outside this range
// would be looked up as an ordinary object instead.
bool IsConstraintType(ObjectType type)
{
    return type >= OT_CONSTRAINT && type <= OT_CHECK_CONSTRAINT;
}

// Ends a listing by owner and name pattern: the list A to Z, the report Z to
// A, on the DBA view when the session uses those.
wxString OwnerAndPattern(const OpenDbFilter& f, wxString sql, const wxString& view,
                         kxValueList& binds)
{
    // The caller's text must end with the sort column, since the direction is simply appended to
    // it.
    sql += f.listView ? " asc" : " desc";
    // Owner goes before pattern because the placeholders stand in that order in both queries that
    // end here.
    binds.emplace_back(f.owner);
    binds.emplace_back(f.pattern);
    // Mid(4) cuts off "all_", so "all_objects" becomes "dba_objects" and the "sys." in front of it
    // stays.
    if (f.dbaViews)
        sql.Replace(view, "dba_" + view.Mid(4));
    return sql;
}

// Both styles allow a single selection, which lets Open take the first selected row as the choice.
const long kListStyle = wxLC_LIST | wxLC_SINGLE_SEL;
const long kReportStyle = wxLC_REPORT | wxLC_SINGLE_SEL;

}  // namespace

// Composes one of three queries: stored programs, constraints or objects of one type. Each yields
// name, type and status for the list, with the created and modified dates before the status for
// the report. FillList reads the values by position, so a change of columns here needs the same
// change there.
wxString OpenDbListingSql(const OpenDbFilter& f, kxValueList& binds)
{
    wxString sql;
    // Tested before the type, so a dialog that picks stored programs lists all six kinds whatever
    // f.type holds.
    if (f.use == USEBY_PROGRAM) {
        sql = f.listView ? "SELECT a.object_name,  a.object_type,a.status from sys.all_objects A "
                         : "SELECT a.object_name,  a.object_type,a.created,a.last_ddl_time,a.status"
                           "  from sys.all_objects A ";
        sql += "WHERE a.OBJECT_TYPE IN ('PROCEDURE','FUNCTION','PACKAGE','PACKAGE BODY','TYPE',"
               "'TYPE BODY')";
        sql += " AND A.owner= :F1<CHAR[35]> AND a.object_name like :F3<CHAR[31]> order by "
               "a.object_name ";
        return OwnerAndPattern(f, sql, "all_objects", binds);
    }
    if (IsConstraintType(f.type)) {
        sql = "select a.CONSTRAINT_NAME, DECODE(a.constraint_type,'P','Primary key','U','Unique "
              "Key','R','Foreign Key','C','Check Constraint'), ";
        // Constraints get 'N/A' in place of the dates and the status, which keeps the column count
        // equal to that of the object queries.
        sql += f.listView ? " 'N/A' status" : "'N/A' created,'N/A' last_ddl_time, 'N/A' status";
        // The V and O kinds are left out; the DECODE above has no label for them and would give
        // null as the type.
        sql += " FROM sys.all_constraints a where A.owner= :F1<CHAR[35]>  AND NOT "
               "a.constraint_type IN ('V','O') AND a.constraint_name like :F2<CHAR[31]> order by "
               "a.constraint_name ";
        return OwnerAndPattern(f, sql, "all_constraints", binds);
    }
    // Three placeholders here, owner, type and pattern; the binds at the end of the function are
    // added in the same order.
    const wxString where = "where A.owner= :F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> AND "
                           "a.object_name like :F3<CHAR[31]> ";
    sql = f.listView ? "SELECT a.object_name,  a.object_type,a.status from sys.all_objects A "
                     : "SELECT a.object_name,  a.object_type,a.created,a.last_ddl_time,a.status"
                       "   from sys.all_objects A ";
    sql += where;
    switch (f.type) {
    case OT_TABLE:
        // Narrows the catalog's tables to those that are neither nested nor dropped.
        sql += "AND EXISTS (SELECT NULL FROM sys.all_tables tbl   WHERE tbl.owner = a.owner AND "
               "tbl.table_name = a.object_name AND NESTED ='NO' AND DROPPED ='NO') ";
        break;
    case OT_MVIEW_LOG:
        // Keeps only the tables that all_mview_logs names as a log, because the type bound below
        // for a log is plain TABLE.
        sql += "AND EXISTS (SELECT NULL FROM sys.all_mview_logs mvl WHERE mvl.log_table = "
               "a.object_name AND a.owner = mvl.log_owner) ";
        break;
    case OT_TYPE:
        // The typecode separates collections from the other types; this case and the next are the
        // two halves of that split.
        sql += " AND EXISTS ( SELECT NULL FROM SYS.ALL_TYPES att where att.owner = a.owner and "
               "att.type_name = a.object_name and att.typecode !='COLLECTION')";
        break;
    case OT_COLLECTION:
        sql += " AND EXISTS ( SELECT NULL FROM SYS.ALL_TYPES att where att.owner = a.owner and "
               "att.type_name = a.object_name and att.typecode ='COLLECTION')";
        break;
    default:
        break;
    }
    // Unlike the two queries above, this one sorts A to Z in the report as well.
    sql += "order by a.object_name asc";
    binds.emplace_back(f.owner);
    // A log is a table in the catalog.
    binds.emplace_back(f.type == OT_MVIEW_LOG ? wxString("TABLE") : ObjectType2String(f.type));
    binds.emplace_back(f.pattern);
    if (f.dbaViews)
        sql.Replace("all_objects", "dba_objects");
    return sql;
}

kxOpenDb::kxOpenDb()
{
    Init();
}

kxOpenDb::kxOpenDb(kxConnection* connection, ObjectType type, wxWindow* parent, UseBy use,
                   wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                   long style)
{
    // The members are set before Create, because Create already runs the first query and that
    // reads the connection, the type and the use.
    Init();
    m_connection = connection;
    m_type = type;
    m_use = use;
    Create(parent, id, caption, pos, size, style);
}

// Defaulted here and not in the header, where CSystemImageList is only declared: the unique_ptr
// needs the full type to delete it.
kxOpenDb::~kxOpenDb() = default;

void kxOpenDb::Init()
{
    // A dialog that ends without a choice hands back no type.
    m_info = kxObjectInfo();
}

bool kxOpenDb::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style)
{
    // Keeps command events of the controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    // The icons come before the controls, since MakeList takes its image list from them.
    m_icons = std::make_unique<CSystemImageList>(16);
    CreateControls();
    Initial();
    Centre(wxBOTH);
    return true;
}

wxListCtrl* kxOpenDb::MakeList(bool listView)
{
    auto* list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(100, 100),
                                listView ? kListStyle : kReportStyle);
    // SetImageList leaves ownership with m_icons, so a replaced list control does not take the
    // images with it.
    list->SetImageList(m_icons->m_imageList, wxIMAGE_LIST_NORMAL);
    list->SetImageList(m_icons->m_imageList, wxIMAGE_LIST_SMALL);
    return list;
}

void kxOpenDb::CreateControls()
{
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(top, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Look In:")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_schema = new ChooserBox(this, ID_SCHEMA, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                              nullptr, wxCB_READONLY);
    top->Add(m_schema, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_toolBar->AddCheckTool(
        ID_LIST_VIEW, wxString(),
        wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_TOOLBAR, wxSize(16, 16)), wxNullBitmap,
        wxGetTranslation("Display objects in a list"));
    m_toolBar->AddCheckTool(
        ID_REPORT_VIEW, wxString(),
        wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR, wxSize(16, 16)), wxNullBitmap,
        wxGetTranslation("Display information about each object"));
    // The report tool starts pressed to match the report list built below; IsListView reads the
    // tools, not the list's style.
    m_toolBar->ToggleTool(ID_REPORT_VIEW, true);
    m_toolBar->Realize();
    top->Add(m_toolBar, 0, wxALIGN_CENTER_VERTICAL, 0);

    m_list = MakeList(false);
    m_mainSizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    auto* grid = new wxFlexGridSizer(2, 3, 0, 0);
    grid->AddGrowableCol(1);
    m_mainSizer->Add(grid, 0, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Object Name:")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // "%" matches every name. Without wxTE_PROCESS_ENTER the box would send no wxEVT_TEXT_ENTER,
    // and Enter would not list again.
    m_name =
        new wxTextCtrl(this, ID_NAME, "%", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    grid->Add(m_name, 1, wxEXPAND | wxALL, 5);
    m_open = new wxButton(this, ID_OPEN, wxGetTranslation("&Open"));
    grid->Add(m_open, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Object Type:")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_typeBox = new ChooserBox(this, ID_TYPE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               nullptr, wxCB_READONLY);
    grid->Add(m_typeBox, 1, wxEXPAND | wxALL, 5);
    m_cancel = new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel"));
    grid->Add(m_cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The handlers are bound on the dialog by control id, so a list made by RecreateList under the
    // same ID_LIST is served without binding again.
    Bind(wxEVT_COMBOBOX, &kxOpenDb::SchemaChanged, this, ID_SCHEMA);
    Bind(wxEVT_COMBOBOX, &kxOpenDb::OnTypeChanged, this, ID_TYPE);
    Bind(wxEVT_LIST_ITEM_SELECTED, &kxOpenDb::ListItemSelected, this, ID_LIST);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &kxOpenDb::ListItemActivated, this, ID_LIST);
    Bind(wxEVT_TOOL, &kxOpenDb::OnListView, this, ID_LIST_VIEW);
    Bind(wxEVT_TOOL, &kxOpenDb::OnReportView, this, ID_REPORT_VIEW);
    Bind(wxEVT_BUTTON, &kxOpenDb::Open, this, ID_OPEN);
    Bind(wxEVT_TEXT_ENTER, &kxOpenDb::OnNamePressEnter, this, ID_NAME);
}

void kxOpenDb::Initial()
{
    const wxBitmap schemaIcon = FrameBitmap("schema", 16);
    for (const wxString& schema : OraMetaDict::Loader::ListSchema(m_connection))
        m_schema->Append(schema, schemaIcon);
    // Starts on the session user's own schema, matched with case, or else on the first one. The
    // selection must be made before FillList, which uses it as the owner.
    int at = m_connection ? m_schema->FindString(m_connection->GetUser(), true) : wxNOT_FOUND;
    if (at == wxNOT_FOUND && !m_schema->IsListEmpty())
        at = 0;
    if (at != wxNOT_FOUND)
        m_schema->SetSelection(at);

    if (m_use == USEBY_SELECT && m_type == OT_NONE) {
        for (const char* group : {"All Data Objects(Tables and Views)", "All Store Program Objects",
                                  "All Jave Objects", "All Schema Objects"})
            m_typeBox->Append(wxGetTranslation(group));
        m_typeBox->Append(ObjectType2String(OT_NONE), ObjectTypeBitmap(OT_NONE));
    } else if (m_use == USEBY_PROGRAM && m_type == OT_NONE) {
        m_typeBox->Append(wxGetTranslation("All Store Program Objects"));
    } else if (IsConstraintType(m_type)) {
        m_typeBox->Append(wxGetTranslation("Constraint"), ObjectTypeBitmap(OT_CONSTRAINT));
    } else {
        // A type code beyond the icon table falls back to icon 0.
        const int icon = m_type < kObjectTypeIconCount ? m_type : 0;
        m_typeBox->Append(ObjectType2String(m_type), ObjectTypeBitmap(icon));
    }
    m_typeBox->SetSelection(0);
    FillList();
}

bool kxOpenDb::IsListView() const
{
    return m_toolBar->GetToolState(ID_LIST_VIEW);
}

wxString kxOpenDb::GetSQL(kxValueList& binds) const
{
    OpenDbFilter filter;
    filter.owner = m_schema->GetValue();
    // The pattern is upper-cased, so "emp%" finds EMPLOYEES.
    filter.pattern = m_name->GetValue().Upper();
    filter.listView = IsListView();
    filter.type = m_type;
    filter.use = m_use;
    filter.dbaViews = m_connection && m_connection->UseDbaViews();
    return OpenDbListingSql(filter, binds);
}

// Appends the rows of the current query without clearing the old ones; Reload empties the list
// first, and RecreateList starts from a new one.
void kxOpenDb::FillList()
{
    const bool listView = IsListView();
    // An empty pattern would match nothing, so it is put back to "%".
    if (m_name->GetValue().empty())
        m_name->ChangeValue("%");
    m_list->Freeze();
    // Clearing the rows keeps the columns, so they are added only to a report that has none yet.
    if (!listView && m_list->GetColumnCount() == 0) {
        const int unit = GetTextExtent("H").GetWidth();
        const char* headers[] = {"Name", "Type", "Created", "Modified", "Status"};
        for (int i = 0; i < 5; ++i)
            m_list->InsertColumn(i, wxGetTranslation(headers[i]), wxLIST_FORMAT_LEFT,
                                 unit * (i == 0 ? 30 : 15));
    }
    try {
        // Thrown to share the log path below. Errors thrown as wxString are caught inside this
        // method, so Thaw still runs and rows already added stay.
        if (!m_connection)
            throw wxString(wxGetTranslation("No session"));
        kxValueList binds;
        const wxString sql = GetSQL(binds);
        kxQuery query(m_connection, sql, binds);
        while (!query.eof()) {
            const wxString name = query.readValue();
            const wxString typeText = query.readValue();
            wxString created, modified;
            if (!listView) {
                created = query.readValue();
                modified = query.readValue();
            }
            const wxString status = query.readValue();
            // The query for logs reports them as TABLE, so their code comes from m_type and not
            // from the fetched text.
            int code = m_type == OT_MVIEW_LOG ? OT_MVIEW_LOG : String2ObjectType(typeText.Upper());
            const long row = m_list->GetItemCount();
            // The code is passed as the image index; RowType depends on this.
            m_list->InsertItem(row, name, code);
            if (!listView) {
                m_list->SetItem(row, 1, typeText);
                m_list->SetItem(row, 2, created);
                m_list->SetItem(row, 3, modified);
                m_list->SetItem(row, 4, status);
            }
            if (status == "INVALID")
                m_list->SetItemTextColour(row, *wxRED);
        }
    } catch (const wxString& error) {
        if (msgManager)
            msgManager->AppendMsg(
                Message::Error, wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), error),
                m_connection ? m_connection->GetDisplayName() : GeneralLogName());
    }
    m_list->Thaw();
}

void kxOpenDb::Reload()
{
    m_list->Freeze();
    m_list->DeleteAllItems();
    m_list->Thaw();
    FillList();
}

void kxOpenDb::SchemaChanged(wxCommandEvent&)
{
    Reload();
}

void kxOpenDb::OnTypeChanged(wxCommandEvent&)
{
    Reload();
}

void kxOpenDb::OnNamePressEnter(wxCommandEvent&)
{
    Reload();
}

// The new list has no columns, so FillList adds them when it is a report.
void kxOpenDb::RecreateList()
{
    const bool listView = IsListView();
    wxListCtrl* old = m_list;
    // Detaching frees position 1 of the main sizer, between the top row and the name grid, and the
    // new list goes back there.
    m_mainSizer->Detach(old);
    old->Destroy();
    m_list = MakeList(listView);
    m_mainSizer->Insert(1, m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_mainSizer->Layout();
    FillList();
}

void kxOpenDb::SwitchView(int pressed, int other)
{
    // A check tool has already flipped when its event arrives, so a tool that is now up was down
    // before the click.
    if (!m_toolBar->GetToolState(pressed)) {
        // It was pressed already: it stays so.
        m_toolBar->ToggleTool(pressed, true);
        return;
    }
    // The other tool is released before the rebuild: on a change to the report, IsListView would
    // otherwise still find the list tool pressed.
    m_toolBar->ToggleTool(other, false);
    RecreateList();
}

void kxOpenDb::OnListView(wxCommandEvent&)
{
    SwitchView(ID_LIST_VIEW, ID_REPORT_VIEW);
}

void kxOpenDb::OnReportView(wxCommandEvent&)
{
    SwitchView(ID_REPORT_VIEW, ID_LIST_VIEW);
}

ObjectType kxOpenDb::RowType(long row) const
{
    // Each row's icon is its object's type code.
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    m_list->GetItem(item);
    return static_cast<ObjectType>(item.GetImage());
}

void kxOpenDb::ListItemSelected(wxListEvent& event)
{
    // Open takes its name from this box, so a click on a row is enough to choose it.
    m_name->ChangeValue(m_list->GetItemText(event.GetIndex()));
}

void kxOpenDb::Open(wxCommandEvent&)
{
    const wxString name = m_name->GetValue();
    // With no name the dialog still ends with OK, and m_info keeps the blank record from Init.
    if (name.empty()) {
        EndModal(wxID_OK);
        return;
    }
    m_info.name = name;
    m_info.owner = m_schema->GetValue();
    m_info.type = m_type;
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // A constraint listing mixes several kinds, so the selected row gives the exact one. With no
    // row selected, the name in the box goes out with m_type.
    if ((m_type == OT_NONE || IsConstraintType(m_type)) && selected != -1)
        m_info.type = RowType(selected);
    OpenObject(m_info);
    EndModal(wxID_OK);
}

void kxOpenDb::ListItemActivated(wxListEvent& event)
{
    m_info.name = m_list->GetItemText(event.GetIndex());
    m_info.owner = m_schema->GetValue();
    m_info.type = m_type;
    // All constraint kinds share one listing, so the activated row decides which kind this is.
    if (IsConstraintType(m_type))
        m_info.type = RowType(event.GetIndex());
    OpenObject(m_info);
    EndModal(wxID_OK);
}

void kxOpenDb::OpenObject(const kxObjectInfo& info)
{
    // For the other uses the caller reads m_info once the dialog has ended.
    if (m_use != USEBY_OPEN)
        return;
    OpenObjectOnTab(info);
}
