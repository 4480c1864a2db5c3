/*
 * Hands the base grid's scroll to m_aside as a callback.
 */
#include "core/scroll_safe_property_grid.h"

void ScrollSafePropertyGrid::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    m_aside.Scroll(this, dx, dy, [&] { wxPropertyGrid::ScrollWindow(dx, dy, rect); });
}
