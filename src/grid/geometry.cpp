// Row and column geometry without windows: sizes, running ends, searches
// from pixel positions, and the label text helpers.
#include "grid/grid.h"

#include <algorithm>

namespace vzgrid {

// Empty m_sizes and m_ends mean that all lines have the default size; both are filled or empty
// together.
int wxGridLineGeometry::GetSize(int i) const
{
    if (i < 0 || i >= m_count)
        return 0;
    return m_sizes.empty() ? m_default : m_sizes[i];
}

int wxGridLineGeometry::GetEnd(int i) const
{
    if (i < 0)
        return 0;
    if (i >= m_count)
        return GetTotal();
    return m_ends.empty() ? (i + 1) * m_default : m_ends[i];
}

int wxGridLineGeometry::GetStart(int i) const
{
    if (i < 0)
        return 0;
    if (i >= m_count)
        return GetTotal();
    return m_ends.empty() ? i * m_default : m_ends[i] - m_sizes[i];
}

int wxGridLineGeometry::GetTotal() const
{
    if (m_count <= 0)
        return 0;
    return m_ends.empty() ? m_count * m_default : m_ends.back();
}

int wxGridLineGeometry::PosToLine(int pos, bool clip) const
{
    return wxGrid::CoordToRowOrCol(pos, m_default, m_minAcceptable, m_ends, m_count, clip);
}

int wxGridLineGeometry::PosToEdge(int pos) const
{
    int i = PosToLine(pos, true);
    if (i < 0 || GetSize(i) <= 2)
        return -1;
    if (std::abs(GetEnd(i) - pos) < 2)
        return i;
    if (i > 0 && pos - GetStart(i) < 2)
        return i - 1;
    return -1;
}

void wxGridLineGeometry::Fill()
{
    if (!m_sizes.empty() || m_count <= 0)
        return;
    m_sizes.assign(m_count, m_default);
    m_ends.resize(m_count);
    RecalcEnds(0);
}

// Needs both arrays at full length and the end before "from" already right.
void wxGridLineGeometry::RecalcEnds(int from)
{
    if (from < 0)
        from = 0;
    int end = from > 0 ? m_ends[from - 1] : 0;
    for (int i = from; i < m_count; ++i) {
        end += m_sizes[i];
        m_ends[i] = end;
    }
}

void wxGridLineGeometry::SetSize(int i, int size)
{
    if (i < 0 || i >= m_count)
        return;
    Fill();
    int diff = size - m_sizes[i];
    m_sizes[i] = size;
    for (int j = i; j < m_count; ++j)
        m_ends[j] += diff;
}

void wxGridLineGeometry::SetDefault(int size, bool resizeExisting)
{
    m_default = size;
    if (resizeExisting) {
        m_sizes.clear();
        m_ends.clear();
    }
}

void wxGridLineGeometry::Insert(int pos, int n)
{
    if (n <= 0)
        return;
    if (pos < 0)
        pos = 0;
    if (pos > m_count)
        pos = m_count;
    m_count += n;
    if (!m_sizes.empty()) {
        m_sizes.insert(m_sizes.begin() + pos, n, m_default);
        // The zeros are placeholders that RecalcEnds overwrites.
        m_ends.insert(m_ends.begin() + pos, n, 0);
        RecalcEnds(pos);
    }
}

void wxGridLineGeometry::Append(int n)
{
    Insert(m_count, n);
}

void wxGridLineGeometry::Delete(int pos, int n)
{
    if (pos < 0 || pos >= m_count || n <= 0)
        return;
    n = std::min(n, m_count - pos);
    m_count -= n;
    if (!m_sizes.empty()) {
        m_sizes.erase(m_sizes.begin() + pos, m_sizes.begin() + pos + n);
        m_ends.erase(m_ends.begin() + pos, m_ends.begin() + pos + n);
        RecalcEnds(pos);
    }
}

void wxGridLineGeometry::Reset(int count)
{
    m_count = std::max(0, count);
    m_sizes.clear();
    m_ends.clear();
}

void wxGridLineGeometry::SetMinimal(int i, int size)
{
    // A minimum not above the general one is not stored.
    if (size > m_minAcceptable) {
        if (m_minimal.empty())
            m_minimal.reserve(100);
        m_minimal[i] = size;
    }
}

int wxGridLineGeometry::GetMinimal(int i) const
{
    auto it = m_minimal.find(i);
    return it == m_minimal.end() ? m_minAcceptable : it->second;
}

// ---------------------------------------------------------------------------

void GridStringToLines(const wxString& value, wxArrayString& lines)
{
    wxString text = value;
    // Pairs must go first, or each would count as two breaks.
    text.Replace(wxT("\r\n"), wxT("\n"));
    text.Replace(wxT("\r"), wxT("\n"));
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(wxT('\n'), start);
        if (pos == wxString::npos)
            break;
        if (pos == start)
            lines.Add(wxEmptyString);
        else
            lines.Add(text.substr(start, pos - start));
        start = pos + 1;
    }
    // A break at the end adds no empty line: "a\n" gives one line, "a\n\nb" three, and an empty
    // text none.
    if (start < text.length())
        lines.Add(text.substr(start));
}

}  // namespace vzgrid
