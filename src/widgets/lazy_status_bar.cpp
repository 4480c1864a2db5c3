#include "widgets/lazy_status_bar.h"

#include <vector>

void LazyStatusBar::DoUpdateStatusText(int field)
{
    const int width = GetStatusWidth(field);
    if (width > 0) {
        // The widths were chosen for another desktop's font: a date with its
        // time would lose the AM/PM at the end.
        const int needed = GetTextExtent(GetStatusText(field)).x + 2 * GetBorderX() + GetCharWidth();
        if (needed > width) {
            std::vector<int> widths(static_cast<size_t>(GetFieldsCount()));
            for (int i = 0; i < GetFieldsCount(); ++i)
                widths[static_cast<size_t>(i)] = GetStatusWidth(i);
            widths[static_cast<size_t>(field)] = needed;
            SetStatusWidths(GetFieldsCount(), widths.data());
            Refresh();
            return;
        }
    }
    wxRect rect;
    if (GetFieldRect(field, rect))
        RefreshRect(rect);
}
