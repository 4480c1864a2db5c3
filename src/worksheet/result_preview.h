#pragma once
// The result tab used until the result grid registers its own: the query's
// columns and its first rows in a read-only list. It owns the query.
#include <wx/panel.h>

#include <memory>

class kxQuery;
class wxListView;

class ResultPreview : public wxPanel {
public:
    // Rows shown at most; the grid reads the rest.
    static constexpr int kMaxRows = 500;

    ResultPreview(wxWindow* parent, kxQuery* query);
    ~ResultPreview() override;

    kxQuery* GetQuery() const { return m_query.get(); }
    wxListView* GetList() const { return m_list; }

private:
    void Fill();

    std::unique_ptr<kxQuery> m_query;
    wxListView* m_list = nullptr;
};
