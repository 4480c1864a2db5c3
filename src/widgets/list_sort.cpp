#include "widgets/list_sort.h"

#include "core/date_text.h"

namespace {

const wxString& CellOf(const ListRow& row, int col)
{
    static const wxString empty;
    if (col < 0 || size_t(col) >= row.size())
        return empty;
    return row[size_t(col)];
}

int CompareDates(const wxString& row, const wxString& pivot)
{
    const DateTextFormat format = DisplayDateTextFormat();
    const wxDateTime a = ParseDateText(row, format);
    const wxDateTime b = ParseDateText(pivot, format);
    if (!a.IsValid() || !b.IsValid()) {
        if (a.IsValid() == b.IsValid())
            return 0;
        // Unreadable dates go with the oldest, so they gather at the end of
        // a newest-first list.
        return a.IsValid() ? -1 : 1;
    }
    if (a == b)
        return 0;
    return a.IsEarlierThan(b) ? 1 : -1;
}

class Sorter {
public:
    Sorter(const ListRows& rows, std::vector<unsigned>& order, int col, const wxString& type)
        : m_rows(rows), m_order(order), m_col(col), m_type(type)
    {
    }

    int Compare(unsigned pos, const ListRow& pivot) const
    {
        if (pos == unsigned(-1))
            return -1;
        return CompareListCells(m_type, CellOf(m_rows[m_order[pos]], m_col), CellOf(pivot, m_col));
    }

    // Quick sort of the display positions lo .. hi; the pivot is held as the
    // stored row, so swapping display entries does not move it.
    void Sort(int flag, unsigned lo, unsigned hi)
    {
        for (;;) {
            const ListRow& pivot = m_rows[m_order[(lo + hi) / 2]];
            unsigned i = lo, j = hi;
            do {
                if (flag == 0) {
                    while (Compare(i, pivot) < 0 && i < hi)
                        ++i;
                    while (Compare(j, pivot) > 0 && lo < j)
                        --j;
                } else {
                    while (Compare(i, pivot) > 0 && i < hi)
                        ++i;
                    while (Compare(j, pivot) < 0 && lo < j)
                        --j;
                }
                if (i <= j) {
                    std::swap(m_order[i], m_order[j]);
                    ++i;
                    --j;
                }
            } while (j != unsigned(-1) && i <= j);
            if (j != unsigned(-1) && lo < j)
                Sort(flag, lo, j);
            if (i < hi)
                lo = i;
            else
                return;
        }
    }

private:
    const ListRows& m_rows;
    std::vector<unsigned>& m_order;
    int m_col;
    wxString m_type;
};

}  // namespace

int CompareListCells(const wxString& type, const wxString& row, const wxString& pivot)
{
    if (type == "INT") {
        // Whatever part of the text reads as a number counts; the rest is
        // ignored, as a user sorting "12 MB" next to "3 MB" expects.
        double a = 0, b = 0;
        row.ToDouble(&a);
        pivot.ToDouble(&b);
        const double d = a - b;
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    if (type == "DATE")
        return CompareDates(row, pivot);
    return row.CmpNoCase(pivot);
}

void SortListOrder(const ListRows& rows, std::vector<unsigned>& order, int col,
                   const wxString& type, int flag)
{
    if (order.size() < 2)
        return;
    Sorter(rows, order, col, type).Sort(flag, 0, unsigned(order.size() - 1));
}
