/*
 * Lets the user pick sort columns on one page and compose a WHERE condition on the other, then
 * checks and saves both. The two list boxes of the sort page act as the model: adding a column
 * moves it from the left list to the right as a finished ORDER BY item, and removing it moves the
 * bare name back. The condition box holds the WHERE text itself, which the buttons extend and the
 * user may edit. GetCondition reads these controls directly, and OK passes its result through
 * ValidateSQL before anything is written to the file.
 */
#include "worksheet/table_filter_dialog.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "core/frame_host.h"
#include "core/settings_access.h"
#include "widgets/auto_combo_box.h"
#include "worksheet/table_filter.h"

kxTableFilterDlg::kxTableFilterDlg(const wxString& owner, const wxString& table, kxQuery* query,
                                   wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style | wxRESIZE_BORDER), m_owner(owner), m_table(table)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);
    m_book->AddPage(BuildSortPage(m_book), wxGetTranslation("Sort"), true);
    m_book->AddPage(BuildFilterPage(m_book), wxGetTranslation("Filter"));
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_CLEAR_SORT, wxGetTranslation("Clear Sort")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CLEAR_FILTER, wxGetTranslation("Clear Filter")), 0, wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, wxGetTranslation("&Ok"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel")), 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    Layout();

    // Button and combo box events are command events, which travel up from the pages to the
    // dialog, so binding here by id covers controls nested inside the notebook.
    Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnSortRemove, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnSortAdd, this, ID_ASC);
    Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnSortAdd, this, ID_DESC);
    Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnSortMove, this, ID_UP);
    Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnSortMove, this, ID_DOWN);
    Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnClearSort, this, ID_CLEAR_SORT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_condition->Clear(); }, ID_CLEAR_FILTER);
    for (int add : {ID_ADD_OPEN, ID_ADD_CLOSE, ID_ADD, ID_OR, ID_AND})
        Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnAddWhere, this, add);
    Bind(wxEVT_COMBOBOX, &kxTableFilterDlg::OnOperator, this, ID_OPERATOR);
    Bind(wxEVT_BUTTON, &kxTableFilterDlg::OnOK, this, wxID_OK);

    // The order matters: both calls fill controls made by the page builders, and LoadSaved takes
    // the columns already sorted by out of the list that FillColumns has filled.
    FillColumns(query);
    LoadSaved();
}

wxWindow* kxTableFilterDlg::BuildSortPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_columns = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    row->Add(m_columns, 1, wxEXPAND | wxALL, 5);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->Add(new wxButton(page, ID_REMOVE, "<--"), 0, wxEXPAND | wxALL, 3);
    middle->Add(new wxButton(page, ID_ASC, "Asc -->"), 0, wxEXPAND | wxALL, 3);
    middle->Add(new wxButton(page, ID_DESC, "Desc -->"), 0, wxEXPAND | wxALL, 3);
    const wxString nulls[] = {wxGetTranslation("First"), wxGetTranslation("Last")};
    m_nulls = new wxRadioBox(page, wxID_ANY, wxGetTranslation("Nulls"), wxDefaultPosition, wxDefaultSize, 2,
                             nulls, 0, wxRA_SPECIFY_ROWS);
    // Index 1 is Last; OnSortAdd tests for this index, so the order of the two labels must stay as
    // it is.
    m_nulls->SetSelection(1);
    middle->Add(m_nulls, 0, wxEXPAND | wxALL, 3);
    row->Add(middle, 0, wxALIGN_CENTER_VERTICAL);

    m_sort = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    row->Add(m_sort, 1, wxEXPAND | wxALL, 5);
    auto* arrows = new wxBoxSizer(wxVERTICAL);
    arrows->Add(new wxBitmapButton(page, ID_UP, wxArtProvider::GetBitmapBundle(wxART_GO_UP, wxART_BUTTON,
                                                                                  wxSize(16, 16))),
                0, wxALL, 3);
    arrows->Add(new wxBitmapButton(page, ID_DOWN, wxArtProvider::GetBitmapBundle(wxART_GO_DOWN, wxART_BUTTON,
                                                                                    wxSize(16, 16))),
                0, wxALL, 3);
    row->Add(arrows, 0, wxALIGN_CENTER_VERTICAL);
    page->SetSizer(row);
    return page;
}

wxWindow* kxTableFilterDlg::BuildFilterPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridBagSizer(3, 3);
    m_columnBox = new wxAutoComboBox(page, wxID_ANY);
    // ConditionLine and OnOperator compare these exact spellings to decide how many values are
    // needed, so a changed text here must change there too. The count passed below must match the
    // array.
    const wxString operators[] = {"=", "<>", ">", ">=", "<", "<=", "LIKE", "BETWEEN", "IS NOT NULL", "IS NULL"};
    m_operator = new wxComboBox(page, ID_OPERATOR, wxString(), wxDefaultPosition, wxDefaultSize, 10, operators,
                                wxCB_READONLY);
    m_value1 = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1));
    m_value2 = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1));
    grid->Add(m_columnBox, wxGBPosition(0, 0), wxGBSpan(1, 2), wxEXPAND);
    grid->Add(m_operator, wxGBPosition(0, 2), wxDefaultSpan, wxEXPAND);
    grid->Add(m_value1, wxGBPosition(0, 3), wxDefaultSpan, wxEXPAND);
    grid->Add(new wxButton(page, ID_ADD_OPEN, "Add ("), wxGBPosition(0, 4), wxDefaultSpan, wxEXPAND);
    grid->Add(new wxButton(page, ID_ADD, "Add to Filter"), wxGBPosition(1, 0), wxDefaultSpan, wxEXPAND);
    grid->Add(new wxButton(page, ID_AND, "AND to Filter"), wxGBPosition(1, 1), wxDefaultSpan, wxEXPAND);
    grid->Add(new wxButton(page, ID_OR, "OR to Filter"), wxGBPosition(1, 2), wxDefaultSpan, wxEXPAND);
    grid->Add(m_value2, wxGBPosition(1, 3), wxDefaultSpan, wxEXPAND);
    grid->Add(new wxButton(page, ID_ADD_CLOSE, "Add )"), wxGBPosition(1, 4), wxDefaultSpan, wxEXPAND);
    grid->AddGrowableCol(0);
    column->Add(grid, 0, wxEXPAND | wxALL, 5);
    m_condition = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    column->Add(m_condition, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    return page;
}

void kxTableFilterDlg::FillColumns(kxQuery* query)
{
    // Without a query there are no column names or types: IsNumeric then returns false for every
    // column, so values are written as text literals, and ValidateSQL has no second session to
    // fall back on.
    if (!query)
        return;
    m_querySession = query->GetConnection();
    m_describe = query->describe();
    wxArrayString names;
    // Bounded by both counts, so m_describe is never indexed past its end if it holds fewer
    // entries than the query reports columns.
    for (int c = 0; c < query->columns() && c < static_cast<int>(m_describe.size()); ++c)
        names.Add(m_describe[c].m_colName);
    // Only the displayed names are sorted; m_describe keeps the order of the query.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    for (const wxString& name : names) {
        m_columnBox->Append(name);
        m_columns->Append(name);
    }
}

void kxTableFilterDlg::LoadSaved()
{
    const TableFilter saved = TableFilterFile(ConfigPath()).Read(m_owner, m_table);
    if (!saved.where.empty())
        m_condition->SetValue(saved.where);
    for (const wxString& item : saved.sort) {
        m_sort->Append(item);
        // The search ignores case, so a saved item ename ASC NULLS LAST still takes ENAME out of
        // the left list. An item whose column is not found stays in the sort list all the same.
        const int at = m_columns->FindString(SortItemColumn(item), false);
        if (at != wxNOT_FOUND)
            m_columns->Delete(at);
    }
}

wxString kxTableFilterDlg::GetCondition() const
{
    // Built from the controls as they stand, saved or not, so the caller can ask for it after the
    // dialog has closed but before it is destroyed.
    return FilterCondition(m_condition->GetValue(), m_sort->GetStrings());
}

wxString kxTableFilterDlg::ReadInit(const wxString& owner, const wxString& table)
{
    // A null session needs no test here, as ReadCheckedFilter treats it as not connected and
    // withholds the text.
    return ReadInit(owner, table, Connection());
}

wxString kxTableFilterDlg::ReadInit(const wxString& owner, const wxString& table, kxConnection* session)
{
    return ReadCheckedFilter(TableFilterFile(ConfigPath()), owner, table, session);
}

void kxTableFilterDlg::OnSortAdd(wxCommandEvent& event)
{
    const bool descending = event.GetId() == ID_DESC;
    const bool nullsLast = m_nulls->GetSelection() == 1;
    wxArrayInt selected;
    m_columns->GetSelections(selected);
    // Ascending order makes the new items follow the order of the column list and lets the
    // deletion below run from the end.
    std::sort(selected.begin(), selected.end());
    for (int index : selected)
        m_sort->Append(SortItem(m_columns->GetString(index), descending, nullsLast));
    // Deleting shifts every later row up by one. With rows 1 and 3 selected, 3 goes first and then
    // 1; the other way round, row 3 would have become row 2 and the wrong column would vanish.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_columns->Delete(*it);
}

void kxTableFilterDlg::OnSortRemove(wxCommandEvent&)
{
    wxArrayInt selected;
    m_sort->GetSelections(selected);
    std::sort(selected.begin(), selected.end());
    // All names are read before any row is deleted, while the indexes still fit. Direction and
    // null placement are dropped, and the column joins the end of the left list rather than its
    // sorted place.
    for (int index : selected)
        m_columns->Append(SortItemColumn(m_sort->GetString(index)));
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_sort->Delete(*it);
}

void kxTableFilterDlg::OnSortMove(wxCommandEvent& event)
{
    wxArrayInt selected;
    // Moving is defined for exactly one selected row; with none or several the click does nothing.
    if (m_sort->GetSelections(selected) != 1)
        return;
    const int from = selected[0];
    const int to = event.GetId() == ID_UP ? from - 1 : from + 1;
    // The first row cannot go up nor the last one down.
    if (to < 0 || to >= static_cast<int>(m_sort->GetCount()))
        return;
    const wxString item = m_sort->GetString(from);
    m_sort->Delete(from);
    // The target index holds in both directions although the row is already gone. Moving row 1
    // down gives 2: the old row 2 has slipped to 1, so inserting at 2 lands just after it. For the
    // last place the index equals the shortened count, which appends.
    m_sort->Insert(item, to);
    m_sort->DeselectAll();
    // The moved row stays selected, so repeated clicks carry it further.
    m_sort->SetSelection(to);
}

void kxTableFilterDlg::OnClearSort(wxCommandEvent&)
{
    // The names must go back before Clear empties the list they are taken from. The saved file
    // keeps its sort until OK is pressed.
    for (unsigned i = 0; i < m_sort->GetCount(); ++i)
        m_columns->Append(SortItemColumn(m_sort->GetString(i)));
    m_sort->Clear();
}

bool kxTableFilterDlg::IsNumeric(const wxString& column) const
{
    // Typed text is compared in upper case, so ename finds ENAME. Text that matches no column,
    // such as an expression, counts as not numeric and its value gets quotes.
    const wxString upper = column.Upper();
    for (const kxQuery::queryDescribe& d : m_describe)
        if (d.m_colName == upper)
            return d.m_numeric;
    return false;
}

void kxTableFilterDlg::OnAddWhere(wxCommandEvent& event)
{
    const wxString op = m_operator->GetValue();
    const wxString column = m_columnBox->GetValue();
    wxString value1 = m_value1->GetValue();
    wxString value2 = m_value2->GetValue();
    wxArrayString names;
    for (const kxQuery::queryDescribe& d : m_describe)
        names.Add(d.m_colName);
    // Takes value1 and value2 by reference and may replace them with their SQL form, which is why
    // they are local copies written back to the boxes afterwards.
    const wxString line = ConditionLine(FilterColumn(column, names), op, IsNumeric(column), value1, value2);
    m_value1->ChangeValue(value1);
    m_value2->ChangeValue(value2);
    switch (event.GetId()) {
    case ID_ADD_OPEN: m_condition->AppendText("(\n"); break;
    case ID_ADD_CLOSE: m_condition->AppendText(")\n"); break;
    // ChangeValue replaces the text without sending a text event. With DEPTNO = 10 in the box and
    // SAL > 5 as the new line, OR gives DEPTNO = 10 OR SAL > 5.
    case ID_OR: m_condition->ChangeValue(JoinCondition(m_condition->GetValue(), " OR ", line)); break;
    // Reached by both ID_ADD and ID_AND, so a plain add also joins with AND once the box has text.
    default: m_condition->ChangeValue(JoinCondition(m_condition->GetValue(), " AND ", line));
    }
}

void kxTableFilterDlg::OnOperator(wxCommandEvent&)
{
    const wxString op = m_operator->GetValue();
    // Mirrors ConditionLine: the null tests take no value and BETWEEN alone takes two. Disabling a
    // box leaves its text in place for a later change of operator.
    m_value1->Enable(op != "IS NOT NULL" && op != "IS NULL");
    m_value2->Enable(op == "BETWEEN");
}

bool kxTableFilterDlg::ValidateSQL()
{
    const wxString condition = GetCondition();
    // Nothing to check, so clearing both sort and filter can be confirmed without a connection.
    if (condition.empty())
        return true;
    kxConnection* session = Connection();
    if (!session)
        session = m_querySession;
    try {
        // A missing session is thrown as the same exception type as a parse error, so both end in
        // the one message box below and keep the dialog open.
        if (!session)
            throw kxConnection::exception(wxGetTranslation("Not connected"), 0);
        session->parse(FilterCheckStatement(m_owner, m_table, condition));
    } catch (const kxConnection::exception& e) {
        wxMessageBox(wxString::Format("ERROR : %s", wxString(e)), "Invalid SQL", wxOK | wxICON_ERROR, this);
        return false;
    }
    return true;
}

void kxTableFilterDlg::OnOK(wxCommandEvent&)
{
    // Returning without EndModal leaves the dialog open with its contents, so the user can correct
    // the text.
    if (!ValidateSQL())
        return;
    TableFilter filter;
    filter.where = m_condition->GetValue();
    filter.sort = m_sort->GetStrings();
    // A failed save is only logged. The dialog still closes with wxID_OK, because the condition
    // has passed the check and GetCondition can supply it from the controls.
    if (!TableFilterFile(ConfigPath()).Write(m_owner, m_table, filter))
        wxLogError("Could not save the table filter to %s", TableFilterFile(ConfigPath()).path());
    EndModal(wxID_OK);
}
