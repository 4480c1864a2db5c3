/*
 * Lists a query's columns and first rows once, while the panel is being built. A database error
 * ends the filling and is shown in the list itself, in a column of its own below the rows already
 * read.
 */
#include "worksheet/result_preview.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "db/connection.h"
#include "db/query.h"

ResultPreview::ResultPreview(wxWindow* parent, kxQuery* query)
    : wxPanel(parent, wxID_ANY), m_query(query)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    Fill();
}

// Defined here because deleting the query needs the complete type of kxQuery.
ResultPreview::~ResultPreview() = default;

void ResultPreview::Fill()
{
    if (!m_query)
        return;
    try {
        const std::vector<kxQuery::queryDescribe> columns = m_query->describe();
        // An editable query's last column is kept out of the list: of 4 columns 3 are shown.
        const int shown = m_query->m_editable ? static_cast<int>(columns.size()) - 1
                                              : static_cast<int>(columns.size());
        for (int c = 0; c < shown; ++c)
            m_list->AppendColumn(columns[c].m_colName, wxLIST_FORMAT_LEFT, 120);
        m_list->Freeze();
        for (int row = 0; row < kMaxRows && !m_query->eof(); ++row) {
            long item = -1;
            for (int c = 0; c < m_query->columns(); ++c) {
                const wxString text = m_query->readValue();
                // The hidden value is still read, because readValue steps through the row and the
                // next row would otherwise start one value early.
                if (c >= shown)
                    continue;
                if (c == 0)
                    item = m_list->InsertItem(row, text);
                else
                    m_list->SetItem(item, c, text);
            }
        }
        m_list->Thaw();
    } catch (const kxConnection::exception& e) {
        // The error may come before or after Freeze, and Thaw must match it.
        if (m_list->IsFrozen())
            m_list->Thaw();
        m_list->AppendColumn(wxGetTranslation("Error"), wxLIST_FORMAT_LEFT, 600);
        m_list->InsertItem(m_list->GetItemCount(), wxString(e));
    }
}
