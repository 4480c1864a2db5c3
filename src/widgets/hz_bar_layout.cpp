/*
 * Computes the chart's geometry in pixels without drawing. CalculateHzBar places the axes, rounds
 * the maximum and picks a tick step; bar slots and bar lengths are then derived from that layout,
 * so it must be computed first.
 */
#include "widgets/hz_bar_layout.h"

#include <algorithm>
#include <cmath>

// Goes up to the next step of the second digit, even from an exact multiple: 1234 gives 1234 + 100
// - 34 = 1300, and 1200 gives 1300 too. Maxima up to 10 stay as they are.
double RoundHzBarMaximum(double maximum)
{
    if (maximum <= 0)
        return maximum;
    const int f = int(std::ceil(std::log10(maximum)));
    if (f > 1) {
        const double g = std::pow(10.0, f - 2);
        maximum = maximum + g - double(long(maximum) % long(g));
    }
    return maximum;
}

namespace {

void Ticks(HzBarLayout& l)
{
    l.tickCount = int(l.maximum / l.step + 1);
    l.tickSpacing = l.tickCount > 0 ? l.width / l.tickCount : l.width;
}

}  // namespace

HzBarLayout CalculateHzBar(int panelWidth, int panelHeight, int labelArea, double fixedMaximum,
                           const std::vector<double>& values)
{
    HzBarLayout l;
    l.x0 = kHzBarLeftMargin + labelArea;
    l.bottom = panelHeight - kHzBarBottomMargin - kHzBarTopMargin;
    l.width = panelWidth - l.x0 - kHzBarRightMargin;
    l.depth = std::min(15, int(l.bottom * 0.05 / std::sin(M_PI / 6)));
    l.dy = int(l.depth * std::sin(M_PI / 6));
    l.dx = int(l.depth * std::cos(M_PI / 6));

    double maximum = 0;
    if (fixedMaximum > 0)
        maximum = fixedMaximum;
    else
        for (double v : values)
            maximum = std::max(maximum, v);
    // Nothing above zero still gets a scale, of one unit.
    if (maximum <= 0)
        maximum = 1;
    l.maximum = RoundHzBarMaximum(maximum);

    l.drawable = panelWidth >= kHzBarLeftMargin + kHzBarRightMargin &&
                 panelHeight >= kHzBarTopMargin + kHzBarBottomMargin && l.width > 0 &&
                 l.bottom > 0;
    if (!l.drawable)
        return l;

    l.valuePerPixel = l.maximum / l.width;
    int p = int(std::ceil(std::log10((40 * l.valuePerPixel + 20 * l.valuePerPixel) * 0.5)));
    l.step = std::pow(10.0, p);
    Ticks(l);
    // Refines the step until ticks are at most 40 pixels apart. For a maximum of 410 over 600
    // pixels it goes 100 (120 apart), 50 (66), 10 (14, too close), 20 (28).
    while (l.tickSpacing > 40) {
        l.step /= 2;
        Ticks(l);
        if (l.tickSpacing > 40) {
            --p;
            l.step = std::pow(10.0, p);
            Ticks(l);
            if (l.tickSpacing <= 19) {
                l.step *= 2;
                Ticks(l);
            }
        }
    }
    return l;
}

wxString HzBarTickText(double value, double step)
{
    const double fraction = step - std::floor(step);
    if (fraction == 0)
        return wxString::Format("%d", int(value));
    // The comparisons are strict: a step of 0.5 shows one decimal, 0.1 shows two.
    if (fraction * 10 > 1)
        return wxString::Format("%4.1f", value);
    if (fraction * 100 > 1)
        return wxString::Format("%4.2f", value);
    return wxString::Format("%4.3f", value);
}

HzBarSlots HzBarBarSlots(const HzBarLayout& layout, size_t bars)
{
    HzBarSlots slots;
    if (bars == 0)
        return slots;
    const int s = layout.bottom / int(bars);
    // Five bars over 300 pixels get s = 60, thickness 30 and gap 15. The minimum of 8 holds even
    // when the bars do not fit; the loop then stops at the bottom and tops is shorter than bars.
    slots.thickness = s >= 202 ? 100 : std::max(8, s / 2);
    slots.gap = s / 4;
    int y = kHzBarTopMargin + s / 4;
    for (size_t i = 0; i < bars && y < layout.bottom; ++i) {
        slots.tops.push_back(y);
        y += slots.thickness + slots.gap;
    }
    return slots;
}

int HzBarLength(const HzBarLayout& layout, double value)
{
    if (layout.valuePerPixel <= 0 || int(value / layout.valuePerPixel) <= 0)
        return 3;
    // Scaled by the ticks, not by valuePerPixel, so that bar ends match the back wall's grid
    // lines, which are shifted by dx: 500 at step 100, spacing 28 and dx 12 is 140 + 12 = 152.
    return int(value / layout.step * layout.tickSpacing + layout.dx);
}
